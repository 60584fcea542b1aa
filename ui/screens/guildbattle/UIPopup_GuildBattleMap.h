/*
 * Declares the battle map window and the state its timers, input handlers and position job share.
 * Open must come before Show, because it resets that state and loads the geometry Show places
 * icons with. Two id sets record which pawns have icons, while separate lists hold the icons
 * themselves. A copy of the moving icons is kept for the job, so the live list can change while a
 * job runs.
 */
#pragma once
// The full map of a guild battle: the own heroes, the team's pawns, the
// enemies the team can see, the monsters and the battle's structures, the
// leader's arrow, a point to walk to, and the team's pings (markers the
// server relays to the whole team and the notice strip announces). Icons are
// made and dropped once a second; their positions are computed every frame
// by a background job over buffers kept across frames.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "framework/UIButton.h"
#include "rx/Disposable.h"
#include "runtime/HashSet.h"
#include "state/models/cGuildBattleData.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/hud/minimap/MapIconPools.h"
#include "ui/screens/guildbattle/GuildBattlePosPass.h"
#include "ui/screens/map/ZoneBGclickEvents.h"

namespace engine {
template <class T>
class TemplateParts;
}

namespace VORN {

// Forward declarations suffice here, since these types are used only through shared pointers and
// references in this header.
class cBasePawnData;
class cUserPawnData;
class PlayerPawn;
namespace tbl {
struct cMonsterSpawnListTable_Record;
}

class UIPopup_GuildBattleMap : public UIPopup_Active,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UIPopup_GuildBattleMap, UIPopup_Active)

 public:
  // The radius of the walkable point a tap picks.
  static constexpr float kPickRadius = 50.0f;
  // Measured in real time by HoldTick, so a slow frame rate does not lengthen the hold.
  static constexpr float kHoldToRemoveSeconds = 2.0f;

  static void DeclareParts(engine::TemplateParts<UIPopup_GuildBattleMap>& p);
  // Tests run the position job on the main thread, at once.
  static void SetInlineJobs(bool inlineJobs) { GuildBattlePosPass::SetInline(inlineJobs); }

  void Show() override;
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  using UIPopup_Active::Init;
  // Would hide the base class's Init overloads by sharing their name; the using declaration above
  // keeps them callable.
  void Init();
  // Fills the geometry the two conversions use and hands the job its copy. Init zeroes the offsets
  // and scales, so this has to run after it.
  void SetMapOffsetValue();
  engine::Vector2 ChangeLocalPosition(float worldX, float worldY, float worldZ) const;
  engine::Vector2 ChangeLocalPosition(const engine::Vector3& w) const { return ChangeLocalPosition(w.x, w.y, w.z); }
  // Returns the zero vector while the map has no scale, and otherwise a point at height 0.
  engine::Vector3 ChangeWorldPosition(float uiX, float uiY) const;
  void CreateIcon(const std::shared_ptr<cBasePawnData>& pawnData);
  // Accepts an id that has no icon. It handles moving icons only; structures stay until all icons
  // are returned.
  void ReturnIcon(int32_t pawnId);
  void ChangeTowerDeadIcon(eNetInfluenceType teamType,
                           const std::vector<std::shared_ptr<tbl::cMonsterSpawnListTable_Record>>& records);
  void ShowClickPoint(const engine::Vector3& world);
  void ShowPingPoint(const engine::Vector3& world);
  // A zero position asks for the ping's removal.
  void SendPkt_Ping(int32_t index, const engine::Vector3& position);
  void OnClick_Ping(int32_t index);
  void IconPass();
  void PositionPass();
  void OnBackgroundClick(const engine::Vector2& point);
  void HoldTick();

  // The number of buttons the template made, which can differ from the model's count; ValidPing
  // checks both.
  int32_t PingCount() const { return static_cast<int32_t>(_btnPings.size()); }
  int32_t PingIndex() const { return _pingIndex; }
  bool IsUsePing() const { return _isUsePing; }
  const engine::Vector3& AutoMovePos() const { return _autoMovePos; }
  float DetectDistance() const { return _DETECHDISTANCE; }
  const runtime::HashSet<int32_t>& ShowPawnList() const { return _showPawnList; }
  const runtime::HashSet<int32_t>& ObjectPawnList() const { return _objectPawnList; }
  const std::vector<engine::Ref<MovingIconEntry>>& PawnIconList() const { return _pawnIconList; }
  const std::vector<engine::Ref<WorldIconEntry>>& WorldIconList() const { return _worldIconList; }
  bool IsJobInFlight() const { return _posPass.InFlight(); }
  size_t BufferLength() const { return _posPass.Length(); }

  engine::Ref<Arvelin::UIButton> _close;
  engine::Ref<Arvelin::UIButton> _btnMove;
  engine::Ref<engine::Slider> _opacity;
  engine::Ref<engine::CanvasGroup> _opacityGroup;
  std::vector<engine::Ref<Arvelin::UIButton>> _btnPings;
  std::vector<engine::Ref<engine::Image>> _imgPingSelect;
  std::vector<engine::Ref<engine::Image>> _imgPings;
  engine::Ref<engine::Image> _leaderIcon;
  engine::Ref<engine::Image> _clickPoint;
  engine::Ref<engine::GridLayoutGroup> _gridZoneMap;
  engine::Ref<engine::GridLayoutGroup> _gridZoneMapNavMesh;
  engine::Ref<MovingIconFactory> _iconFactory;
  engine::Ref<WorldIconFactory> _worldIconFactory;
  engine::Ref<ZoneBGclickEvents> _zoneClickEvent;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool ValidPing(int32_t index) const;
  void PlaceMarker(int32_t index, const engine::Vector3& world);
  void ShowMarker(int32_t index, bool show);
  void ShowSelect(int32_t index, bool show);
  void DropMovePoint();
  void ReturnAllIcons();
  void PlaceLeaderArrow();
  bool SampleWalkable(const engine::Vector3& world, engine::Vector3& point) const;


  // Both teams are borrowed from the battle model and set anew by Open; they are null when there
  // is no model.
  cGuildBattleData::cTeamInfo* _BTeamInfo = nullptr;
  cGuildBattleData::cTeamInfo* _ATeamInfo = nullptr;
  // Ids of heroes and team pawns that have an icon or have asked for one. An id goes in before its
  // icon is requested.
  runtime::HashSet<int32_t> _showPawnList;
  // The same for monsters, kept apart because their disappearance is checked against different
  // data.
  runtime::HashSet<int32_t> _objectPawnList;
  std::vector<int32_t> _passIds;
  // The live list of moving icons, changed by CreateIcon and ReturnIcon. Both also set the flag
  // below, and the next free position pass then copies the list.
  std::vector<engine::Ref<MovingIconEntry>> _pawnIconList;
  bool _isUpdatepawnIconList = true;
  // The copy the running job belongs to: entry i here matches input i and result i.
  std::vector<engine::Ref<MovingIconEntry>> _showIconList;
  // The pawn each entry of _showIconList followed when its position was sent.
  std::vector<int32_t> _showIconPawnIds;
  std::vector<engine::Ref<WorldIconEntry>> _worldIconList;
  // The hero the arrow follows. Open sets it, and IconPass renews it when the leadership changes.
  std::shared_ptr<cUserPawnData> _myLeaderPawnData;
  // Which ping a tap on the map will set. It has a meaning only while _isUsePing is true, because
  // sending a ping resets it to 0, which is itself a usable index.
  int32_t _pingIndex = -1;
  bool _isUsePing = false;
  float _mapFullSizeX = 0.0f;
  float _mapFullSizeY = 0.0f;
  float _mapOffsetX = 0.0f;
  float _mapOffsetY = 0.0f;
  float _mapScaleX = 0.0f;
  float _mapScaleY = 0.0f;
  float _mapImgOffset_Left_X = 0.0f;
  float _mapImgOffset_Left_Y = 0.0f;
  float _mapImgOffset_Right_X = 0.0f;
  float _mapImgOffset_Right_Y = 0.0f;
  // The range IconPass uses to decide whether a team pawn sees an enemy. Open replaces this
  // starting value with the one from the system table.
  float _DETECHDISTANCE = 50.0f;
  // The walkable point the move button sends the leader to; zero means none is picked.
  engine::Vector3 _autoMovePos{};
  GuildBattlePosPass _posPass;
  bool _isClickHold = false;
  // The marker being pressed. It is a Ref, so HoldTick's timer can tell when the object is gone.
  engine::Ref<engine::GameObject> _hidePing;
  float _holdingSec = 0.0f;
  double _holdLastRealtime = 0.0;
  // Kept as a member so that its storage can be reused from one press to the next.
  std::vector<engine::RaycastResult> _hits;
};

void RegisterGuildBattleMapTemplates();

}  // namespace VORN
