/*
 * Keeps one picture of a map and the world behind it in step: a single _transform serves both
 * directions of position conversion, and the size and scale handed to callers come from it too.
 * Loading is split into routines that take the map as an argument, while icon lists, travel target
 * and load flags are kept as members between calls. The travel handlers take no arguments, so what
 * they act on has to be in the panel's state beforehand. Other screens read that state through
 * const getters, and the widget references are public.
 */
#pragma once
// The zone map: one map of the world as a picture with its icons (portals,
// shops, gadgets, waypoints, party members, the leader and the camera), its
// name and monster level range, and two ways to travel to a chosen point:
// auto-move (the heroes walk there, crossing maps through portals) and a
// paid warp to the nearest waypoint. The window stays loaded after closing;
// the map last shown keeps its pictures and fixed icons.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "runtime/Dictionary.h"
#include "state/models/cHotTimeBuffData.h"
#include "state/models/cZoneMapData.h"
#include "ui/hud/minimap/MapIconPools.h"
#include "ui/screens/map/Add_Popup_Zone_Mob.h"
#include "ui/screens/map/UIEntry_FieldBoss.h"
#include "ui/screens/map/UIEntry_JobDamageResistance.h"
#include "ui/screens/map/HotTimeRules.h"
#include "ui/screens/map/UIEntry_HudLocal.h"
#include "ui/screens/map/UIEntry_HudPortal.h"
#include "ui/screens/map/UIPopup_HotTime.h"
#include "ui/screens/map/ZoneBGclickEvents.h"
#include "ui/screens/map/ZoneMapRules.h"
#include "world/manager/WorldManager.h"
#include "ui/framework/UITabSet.h"

namespace engine {
// Both types appear below only by reference, so a declaration is enough here; code that uses their
// members must include the full definitions.
template <class T>
class WidgetFields;
class cQuestData;
}

namespace VORN {

// Which side list the zone map shows.
enum class eSetupScrollType : int32_t { NONE = 0, SECTOR_SCROLL = 1, PORTAL_SCROLL = 2 };

// One object serves successive openings, so a member keeps its value from one opening to the next
// unless something resets it. The initial values below apply only to a newly built panel.
class UIPanel_ZoneMap : public Arvelin::UIPanel {
  // The base named here has to stay the same as the one in the class declaration above.
  VORN_ENGINE_TYPE(UIPanel_ZoneMap, Arvelin::UIPanel)

 public:
  using AUTO_MOVE_TYPE = WorldManager::AUTO_MOVE_TYPE;
  // Static: it receives a field table typed on this class and no panel, so it cannot depend on the
  // state of a live window.
  static void DeclareFields(engine::WidgetFields<UIPanel_ZoneMap>& f);

  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;

  void SetupScroll(int64_t mapIndex, eSetupScrollType type, int64_t keyIndex, bool openItemList);
  void SelectSector(const SectorInfo& sectorInfo, bool isActive);
  void SelectPortal(const PortalInfo& portalInfo, bool isActive);
  void ShowItemDropInfo(const SectorInfo& sectorInfo);
  // The result holds for the current _transform only. A UI position kept while the transform
  // changes to another map or scale no longer matches the picture and has to be computed again.
  engine::Vector2 ChangeUIPosition(const engine::Vector3& worldPosition) const {
    return _transform.ChangeUIPosition(worldPosition);
  }
  // Goes the opposite way through the same _transform, so a point and its world position agree
  // only if the transform did not change between the two calls.
  engine::Vector3 ChangeWorldPosition(const engine::Vector2& uiLocalPosition) const {
    return _transform.ChangeWorldPosition(uiLocalPosition);
  }
  // Const, so it cannot update _wayPointIndex itself; the result reaches that field only if a
  // caller stores it.
  int64_t GetNearestWayPoint() const;
  // Depends on the quest state alone, so it can be called without a panel.
  static WorldEntry_PLACE GetWorldEntryPlaceType(int32_t questState);

  // Hot time.
  void CallWebApi();
  void SendHotTimeWebApi();
  void CurMapHotTimeInfoUpdate();
  // Returns a vector by value, which the caller may keep or change without touching the panel;
  // BuffMapList below gives a view of the live member instead.
  std::vector<HotTimeBuffMapList> GetHotTimeBuffInfo() const;
  const hottime::BuffDic& BuffMapList() const { return _buffMapList; }
  UIEntry_HotTimeList* PopupHotTime() const { return _popupBuffTime.Get(); }

  bool IsFieldBossEnable() const;
  int64_t InsertMapIndex() const { return _insertMapIndex; }
  int64_t WayPointIndex() const { return _wayPointIndex; }
  const engine::Vector3& AutoMoveTargetPos() const { return _autoMoveTargetPos; }
  AUTO_MOVE_TYPE AutoMove_type() const { return _autoMoveType; }
  float AutoMoveTargetDistance() const { return _autoMoveTargetDistance; }
  const engine::Vector2& WayPointsDistanceCalculPos() const { return _wayPointsDistanceCalculPos; }
  // False on a new panel. Because loading runs as routines, a caller should check this before
  // relying on what they fill in.
  bool IsLoadTotallyComplete() const { return _isLoadTotallyComplete; }
  eSetupScrollType SetupScrollType() const { return _setupScrollType; }
  const MapSizeInfo& mapSizeInfo() const { return _transform.info; }
  const engine::Vector2& Scale() const { return _transform.scale; }
  // This getter and the widget getters below return plain pointers out of a Ref, so a caller that
  // stores one holds no Ref of its own.
  engine::Image* ImgSectorPos() const { return _imgSectorPos.Get(); }
  engine::Image* ImgPointerPos() const { return _imgPointerPos.Get(); }
  Arvelin::UIButton* BtnAutoMove() const { return _btnAutoMove.Get(); }
  Arvelin::UIButton* BtnWarp() const { return _btnWarp.Get(); }
  Arvelin::UIToggle* TglZone() const { return _tglZone.Get(); }
  Arvelin::UIToggle* TglPortal() const { return _tglPortal.Get(); }
  ZoneBGclickEvents* ZoneMapBG() const { return _zoneMapBG.Get(); }
  Add_Popup_Zone_Mob* Add_Popup_ZoneMob() const { return _add_Popup_ZoneMob.Get(); }
  // The three list getters return references to the live vectors. Adding or removing icons can
  // invalidate iterators, so copy a list before a loop that may cause icons to be rented or
  // released.
  const std::vector<engine::Ref<WorldIconEntry>>& UsingIconObjectList() const { return _usingIconObjectList; }
  const std::vector<engine::Ref<WorldIconEntry>>& WarpObjectList() const { return _warpObjectList; }
  const std::vector<engine::Ref<MovingIconEntry>>& PartyIconList() const { return _partyIconList; }

  engine::Ref<WorldIconFactory> _worldIconFactory;
  engine::Ref<MovingIconFactory> _movingIconFactory;
  engine::Ref<engine::Image> _imgZoneMap;
  engine::Ref<engine::Image> _imgZoneMapNavMesh;
  engine::Ref<engine::Image> _imgSectorPos;
  engine::Ref<engine::Image> _imgPointerPos;
  engine::Ref<engine::Image> _imgCameraDirection;
  engine::Ref<engine::Image> _imgZoneMobIcon;
  engine::Ref<engine::Image> _goLeaderPos;
  engine::Ref<engine::Text> _txtZoneNameTitle;
  engine::Ref<engine::Text> _txtZoneName;
  engine::Ref<engine::Text> _txtZoneLevel;
  engine::Ref<Arvelin::UIButton> _btnBacktoTheContents;
  engine::Ref<Arvelin::UIButton> _btnBacktoTheHome;
  engine::Ref<Arvelin::UIButton> _btnAutoMove;
  engine::Ref<Arvelin::UIButton> _btnWarp;
  engine::Ref<Arvelin::UIButton> _btnFieldBoss;
  engine::Ref<Arvelin::UIButton> _btnWorldMap;
  engine::Ref<Arvelin::UIToggle> _tglZone;
  engine::Ref<Arvelin::UIToggle> _tglPortal;
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<engine::GridLayoutGroup> _gridZoneMap;
  engine::Ref<engine::GridLayoutGroup> _gridZoneMapNavMesh;
  engine::Ref<engine::HorizontalLayoutGroup> _horizonLayout;
  engine::Ref<Arvelin::UIButton> _hotTimeLabel;
  engine::Ref<engine::Text> _buffNameTmp;
  engine::Ref<engine::Text> _buffRemainTimeTmp;
  engine::Ref<Arvelin::UIButton> _hotTimeBtn;
  // The hot-time list box inside the panel; built hidden.
  engine::Ref<UIEntry_HotTimeList> _popupBuffTime;
  engine::Ref<ZoneBGclickEvents> _zoneMapBG;
  engine::Ref<UIEntry_HudPortal> _PortalScroll;
  engine::Ref<UIEntry_HudLocal> _ZoneScroll;
  engine::Ref<Add_Popup_Zone_Mob> _add_Popup_ZoneMob;
  engine::Ref<UIEntry_FieldBoss> _fieldBoss;
  engine::Ref<UIEntry_JobDamageResistance> _jobDamageResistance;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FirstRun();
  // The map is passed by value, so a routine that continues over later frames keeps the map it was
  // started for, even if _insertMapIndex changes meanwhile.
  engine::Routine LoadTotalSectorData(int64_t map);
  engine::Routine LoadZoneMapIcon(int64_t map);
  engine::Routine LoadZoneMapSprite(int64_t map);
  void InitOption(int64_t map);
  void ZoneMapSetting(int64_t map);
  void ToggleEnableData(int64_t map);
  // The point is two-dimensional while _autoMoveTargetPos is a Vector3, so a tap needs a
  // conversion such as ChangeWorldPosition before it can become a travel target.
  void OnClickPoint(const engine::Vector2& point);
  void UpdatePointerMark(const engine::Vector2& p);
  void UpdateSectorMark(const engine::Vector3& sectorPosition);
  void ShowPositionMark(const engine::Vector3& targetPos);
  // The target of a quest entry by the quest's state; none when its move key
  // is 0, `previous` when the state names no place.
  static std::optional<engine::Vector3> QuestTargetOf(int64_t questIndex, const engine::Vector3& previous);
  void ResetTap();
  void SetTravelButtons(bool interactable);
  void IconPosition(WorldIconEntry* entry, const engine::Vector3& worldPosition);
  // Leaving out `tappable` passes nullopt, which is distinct from an explicit false and lets the
  // body tell "not stated" from "not tappable".
  void RentPlaceIcon(WorldEntry_PLACE kind, const std::shared_ptr<PortalInfo>& info, bool warp,
                     std::optional<bool> tappable = std::nullopt);
  void LoadQuestIcons(int64_t map);
  bool SetQuestIcon(const cQuestData& quest, int64_t map);
  void RentQuestIcon(WorldEntry_PLACE kind, const engine::Vector3& worldPosition);
  void loadPartyMemberIcon(int64_t map);
  void UpdateLeaderIcon(int64_t map);
  engine::Routine LeaderIconMove(int64_t map);
  void OnAutoMove();
  void OnWarp();
  bool RefuseInInstance() const;
  void ShowHotTimeLabel(const HotTimeBuffMapList& bonus);

  // Belongs to the instance, not the class, so a panel that is built anew starts again with false.
  bool _firstRunDone = false;
  std::vector<engine::Ref<WorldIconEntry>> _usingIconObjectList;
  std::vector<engine::Ref<WorldIconEntry>> _warpObjectList;
  std::vector<engine::Ref<MovingIconEntry>> _partyIconList;
  std::vector<engine::Ref<MovingIconEntry>> _showIconList;
  eSetupScrollType _setupScrollType = eSetupScrollType::NONE;
  bool _isLoadTotallyComplete = false;
  bool _picturesSettled = false;
  bool _loggedUnsettled = false;
  float _autoMoveTargetDistance = 1.0f;
  int64_t _insertMapIndex = 0;
  // Held apart from _insertMapIndex, so the two can name different maps; both start at 0.
  int64_t _storedMapIndex = 0;
  int64_t _wayPointIndex = 0;
  int64_t _clickKeyIndex = 0;
  engine::Vector3 _autoMoveTargetPos{};
  engine::Vector2 _wayPointsDistanceCalculPos{};
  // The only source for ChangeUIPosition, ChangeWorldPosition, mapSizeInfo and Scale. Replace its
  // info and scale together, or positions will be computed from a mix of two maps.
  zonemap::Transform _transform;
  AUTO_MOVE_TYPE _autoMoveType = AUTO_MOVE_TYPE::None;
  eNetAreaType _areaType{};
  engine::RoutineHandle _loadTask;
  // A separate handle from _loadTask, so the routine held here can be tracked or stopped without
  // touching the load.
  engine::RoutineHandle CalculateLeaderIcon;
  // Starts with a single entry: key 53 gives 2000.0f. Look other keys up with find, since
  // operator[] on a missing key such as 54 would insert it and return 0.0f.
  std::map<int64_t, float> navDistance{{53, 2000.0f}};

  hottime::BuffDic _buffMapList;
  hottime::RequestThrottle _lastCallTime;
  rx::Disposable _hotTimerDisposable;
  // Empty means that no map is being watched, which stays distinct from a stored index of 0.
  std::optional<int64_t> _watchedMapIndex;
};

// The map screens' window templates (with the map icon templates).
void RegisterMapScreenTemplates();

}  // namespace VORN
