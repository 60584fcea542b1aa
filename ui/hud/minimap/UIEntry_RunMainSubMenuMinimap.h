#pragma once
// The minimap of the field screen: the current map's image kept centred on
// the leader, its title, PK badge, channel and range labels, the auto-hunt
// range marker, the two countdowns, and the pooled icons of pawns (placed by
// a background job a frame after it is scheduled) and of places and quests
// (placed on the main thread every frame).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "ui/hud/minimap/MapIconPools.h"
#include "ui/hud/minimap/MinimapRules.h"
#include "ui/hud/minimap/PawnIconJob.h"
#include "ui/hud/panel/HudPanelEntries.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace VORN {

class cMapLimitTimeInfo;

class CharacterPawn;
class CMPawnCamera;
class cQuestData;

class UIEntry_RunMainSubMenuMinimap : public UIEntry_HudCalls {
  VORN_ENGINE_TYPE(UIEntry_RunMainSubMenuMinimap, UIEntry_HudCalls)

 public:
  static void RegisterTemplates();

  void ReFreshSubMenuMinimapData();
  void Show() override;
  // Resets the pawn icons; the next sweep asks for every pawn again.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateMinimapData();
  engine::Vector2 ChangeWorldPosToMinimapPos(const engine::Vector3& world) const;
  void GetAreaSprite(int32_t pkType);
  static std::string GetAreaName(int32_t pkType);
  static engine::Color GetAreaColor(int32_t pkType);
  void CalculateAutoHuntScale(float fullW, float fullH);
  void UpdateRadarTabPos();

  // The two countdowns; a type that is neither does nothing (false).
  bool ShowTimeLimitCount(eTimeLimitCountType countType, float seconds, std::string atlas, std::string sprite,
                          eTimeLimitUIType type);
  bool HideTimeLimitCount(eTimeLimitUIType type);
  bool AddTimeLimitCount(float seconds, eTimeLimitUIType type);
  bool IsPlayTimeLimitCount(eTimeLimitUIType type);
  bool PlayTimeLimitCount(std::function<void()> onEnd, eTimeLimitUIType type);
  UIRunMainTimeLimitCount* TimeLimitCount() const { return _timeLimitCount.Get(); }
  UIRunMainTimeLimitCount* HotTimeLimitCount() const { return _hotTimeTimeLimitCount.Get(); }
  UIEntry_TargetRange* TagerRangeList() const { return _entryTargetRange.Get(); }
  engine::Text* TargetRangeTxt() const { return _TargetRangeTxt.Get(); }

  // Pawn and place icons.
  void CreatePawnIcon(MovingEntry_PAWN kind, CharacterPawn* pawn);
  void CreateMonsterIcon(CharacterPawn* pawn);
  void ReturnIcon(int32_t pawnId);
  void ReturnMobIcon(int32_t pawnId);
  void UpdateQuestIcon();
  void SetQuestIcon(const std::shared_ptr<cQuestData>& quest, int64_t mapIndex);
  void UpdatePortalIcon(int64_t mapIndex);
  void UpdateGVGMate(int64_t mapIndex);
  // One pass of the 1 s sweep and one frame's step of the position job.
  void SweepPawnIcons();
  void StepPawnIconJob();
  void UpdateWorldIcons();

  const std::vector<engine::Ref<MovingIconEntry>>& PawnIcons() const { return _pawnIconList; }
  const std::vector<engine::Ref<WorldIconEntry>>& WorldIcons() const { return _worldIconInfoList; }
  const MiniMapInfo& Info() const { return info; }
  const engine::Vector2& Scale() const { return _scale; }
  float AutoHuntScale() const { return _autoHuntScale; }
  const PawnIconJob& Job() const { return _job; }

  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Image> _imgMinimap;
  engine::Ref<engine::Transform> _imgPlayerPointer;
  engine::Ref<engine::Transform> _imgCameraDirection;
  engine::Ref<engine::Image> _imgAreaZone;
  engine::Ref<Arvelin::UIButton> _ZoneMapButton;
  engine::Ref<engine::Text> _ChannelTxt;
  engine::Ref<engine::Transform> _radarTab;
  engine::Ref<WorldIconEntry> _iconEntryTargetRangeLine;
  engine::Ref<MovingIconFactory> _MovingIconFactory;
  engine::Ref<WorldIconFactory> _WorldIconFactory;
  engine::Ref<UIRunMainTimeLimitCount> _timeLimitCount;
  engine::Ref<UIRunMainTimeLimitCount> _hotTimeTimeLimitCount;
  engine::Ref<UIEntry_ChannelList> _entryChannelList;
  engine::Ref<Arvelin::UIButton> _BtnChannel;
  engine::Ref<UIEntry_TargetRange> _entryTargetRange;
  engine::Ref<Arvelin::UIButton> _BtnTargetRange;
  engine::Ref<engine::Text> _TargetRangeTxt;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  UIRunMainTimeLimitCount* CountOf(eTimeLimitUIType type) const;
  bool Live() const;
  CharacterPawn* TargetPawn() const;
  void Centre();
  void ResetPawnIcons();
  void ApplyMarkerScale(float factor);
  void ShowHotTime();
  // The time-limit countdown from the allowance held for the current map's
  // group, started; nothing off a time-limited map or without one.
  void ShowHeldMapLimit();
  void OnLoadingClosed(bool proceed);
  void OnInstanceState(int32_t state);
  void OnMapLimitRefresh(const std::shared_ptr<cMapLimitTimeInfo>& info, int64_t addMs, bool isReset);
  void OnAutoManual(int32_t flag);
  void SubscribeFirstShow();
  void ShowChannel();

  MiniMapInfo info;
  engine::Vector2 _scale;
  engine::Vector2 _MNPos;
  engine::Vector2 _MNPlayerPos;
  float _autoHuntScale = 0.0f;
  engine::Ref<CMPawnCamera> _worldCamera;
  bool _isQuestDataReady = false;
  bool _isFirstShow = true;

  std::vector<engine::Ref<WorldIconEntry>> _worldIconInfoList;
  std::unordered_set<int32_t> _userPawnIdList;
  std::unordered_set<int32_t> _monsterPawnIdList;
  std::vector<engine::Ref<MovingIconEntry>> _pawnIconList;
  bool _isUpdatepawnIconList = true;
  std::vector<engine::Ref<MovingIconEntry>> _showIconList;
  std::vector<int32_t> _showPawnIds;
  PawnIconJob _job;
  float _sweepClock = 0.0f;
  // Reused by each sweep.
  std::vector<CharacterPawn*> _sweepPawns;
  std::vector<int32_t> _sweepIds;
  std::vector<int32_t> _sweepPresent;
};

}  // namespace VORN
