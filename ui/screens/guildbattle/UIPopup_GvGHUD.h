#pragma once
// The heads-up display of a running guild battle over the field screen: the
// two guilds side by side (name, mark, kills, live towers, the nexus bar with
// its shield while towers stand, the tower bars), the time left and the
// phase, the targeted structure's bar, the buffs and the notice strip, a
// leave button and the situation button. It stays open for the whole battle:
// closing windows back to the field and the back key leave it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "state/models/cGuildBattleData.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class UIEntry_BuffItemFactory;
class UIEntry_GuildBattleNoticeMessage;
class UIEntry_MonsterHp;
class cPawnUpdateStatusEvent;
enum class eNetInstanceState : int8_t;

// One tower's HP row (the HUD's and the result screen's).
class UISlot_GuildBattleTowerHpBar : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildBattleTowerHpBar, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildBattleTowerHpBar>& f);
  void Setup(const engine::AnyArgs&) override {}
  void SetUpHpBar(int64_t curHp, int64_t maxHp);
  static float CaclHpRatio(int64_t curHp, int64_t maxHp);

  engine::Ref<engine::Slider> _Slider;
  // Optional in a template.
  engine::Ref<engine::Text> _txtHpRatio;
};

class UIEntry_GvGHUDTeamInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GvGHUDTeamInfo, Arvelin::UIEntry)

 public:
  // The team a panel shows, as its one argument.
  struct TeamArg {
    cGuildBattleData::cTeamInfo* team = nullptr;
  };
  struct TowerHpBar {
    int64_t _TableIndex = 0;
    engine::Ref<engine::Slider> _Slider;
  };
  static void DeclareFields(engine::WidgetFields<UIEntry_GvGHUDTeamInfo>& f);
  // [TeamArg]: no argument empties the kill count and the name.
  void Setup(const engine::AnyArgs& args_) override;
  void InItHudData();
  void SetTotalKillCount(int64_t count);
  void UpdateNexusHpBar(int64_t curHp, int64_t maxHp);
  static float CaclHpRatio(int64_t curHp, int64_t maxHp);
  void CheckAllDeadTower();
  void UpdateTowerHpBar(int64_t curHp, int64_t maxHp, int64_t tableIdx);
  uint64_t GuildUid() const { return _GuildUid; }
  // The bars of `team`'s towers, one per tower of the monster table.
  void BuildTowerBars(eNetInfluenceType team);

  engine::Ref<engine::Text> _txtCount;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtTowerCount;
  engine::Ref<engine::Image> _ImgHpBar;
  engine::Ref<engine::Slider> _ImgHpBarSlider;
  engine::Ref<engine::Image> _ImgGuildMarkBg;
  engine::Ref<engine::Image> _ImgGuildMark;
  engine::Ref<engine::Image> _NexusHpShieldObject;
  std::vector<TowerHpBar> _TowerHpBar;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StopMarkLoads();

  uint64_t _GuildUid = 0;
  engine::RoutineHandle _LoadGuildMarkCo;
  engine::RoutineHandle _LoadGuildMarkBgCo;
};

class UIPopup_GvGHUD : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GvGHUD, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_GvGHUD>& f);
  static void DeclareParts(engine::TemplateParts<UIPopup_GvGHUD>& p);

  void Init(engine::AnyArgs args_) override;
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs) override {}

  UIEntry_GvGHUDTeamInfo* GetTeamInfo(eNetInfluenceType type) const;
  void SetTimer(const std::string& text);
  void SetTimerState(eNetInstanceState state);
  static bool CheckTowerPawn(const CharacterPawn* pawn);
  static bool NeedUpdateMatePawn(const cPawnUpdateStatusEvent& e);
  void UpdateMatePawnHp(int32_t pawnId, int64_t curHp, int64_t maxHp);

  // True from opening to closing; read by the window manager's seams.
  static bool IsOpenedUI;
  static void ResetForTests() { IsOpenedUI = false; }

  engine::Ref<engine::RectTransform> _BaseImgRectTr;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<UIEntry_GvGHUDTeamInfo> _TeamA_Hud;
  engine::Ref<UIEntry_GvGHUDTeamInfo> _TeamB_Hud;
  engine::Ref<engine::Text> _txtTimerState;
  engine::Ref<engine::Text> _txtRemainTime;
  engine::Ref<Arvelin::UIButton> _btnDashboard;
  engine::Ref<UIEntry_MonsterHp> _entryMonsterHp;
  engine::Ref<UIEntry_GuildBattleNoticeMessage> _entryNoticeMessage;
  engine::Ref<UIEntry_BuffItemFactory> _buffItem_Factory;

 protected:
  void Awake() override;

 private:
  void RefreshTeams();
  void OnTarget(CharacterPawn* target);
};

void RegisterGvGHUDTemplates();

}  // namespace VORN
