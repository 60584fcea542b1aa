#pragma once
// The guild battle's ready room: before the battle the three decks are
// filled (with the countdown to the start and the way into the battle);
// during it the fallen team comes back with the deck chosen here, after the
// team-change cool-down. In the battle it cannot be left by back or home and
// closes itself once the exchange has gone through.
#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "ui/framework/UITabSet.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "state/models/cGuildBattleData.h"
#include "ui/screens/character/team/UIEntry_GuildBattleTeamManage.h"

namespace VORN {

enum class eNetInstanceState : int8_t;

class UIEntry_ParticipantManange : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ParticipantManange, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ParticipantManange>&) {}
  void Setup(const engine::AnyArgs&) override { gameObject()->SetActive(true); }
};

// The decks before the battle: the editor opens on a tap unless the battle
// has opened and the deck already holds heroes.
class UIEntry_GuildBattleReady_TeamManage : public UIEntry_GuildBattleTeamManage {
  VORN_ENGINE_TYPE(UIEntry_GuildBattleReady_TeamManage, UIEntry_GuildBattleTeamManage)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildBattleReady_TeamManage>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void ClickSlot(Deck deck) override;
  void UpdateGuildBattleEnterBtn();
  void OnClickGuildBattleEnter();

  engine::Ref<Arvelin::UIButton> _btnEnterGuildBattle;
  engine::Ref<Arvelin::UIButton> _btnEquipChange;

 protected:
  void Awake() override;
};

// The decks during the battle: which may bring the team back, the battle
// timer and the team-change cool-down on the confirm button.
class UIEntry_GuildBattlePlay_TeamManage : public UIEntry_GuildBattleTeamManage {
  VORN_ENGINE_TYPE(UIEntry_GuildBattlePlay_TeamManage, UIEntry_GuildBattleTeamManage)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildBattlePlay_TeamManage>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void ClickSlot(Deck deck) override;
  void InitPlayTeamManager();
  void SetTimer(const std::string& text, bool isInit);
  void SetTimerState(eNetInstanceState state);
  void OnClickConfirmDeck();
  void SendDeckChange();
  void ClearDeckSetCooltimeCo();
  bool IsDeckSetCoolTime() const { return _coolTimeRuns; }

  engine::Ref<Arvelin::UIButton> _BtnConfirmDeck;
  engine::Ref<Arvelin::UIButton> _BtnSurrender;
  engine::Ref<engine::Image> _ImgDeckSetCoolTime;
  engine::Ref<engine::RectTransform> _TimerRoot;
  engine::Ref<Arvelin::UITextTMP> _txtTimerStateName;
  engine::Ref<Arvelin::UITextTMP> _txtRemainTime;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Routine GvgAcceptButtonCacluator();
  void UpdateUseableLook();
  bool SelectedState(cGuildBattleData::DeckState& state) const;

  engine::RoutineHandle _CoDeckSetCoolTime;
  bool _coolTimeRuns = false;
};

class UIEntry_GuildBattleSetting : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildBattleSetting, Arvelin::UIEntry)

 public:
  enum class GuildBattleSettingType : int32_t { NONE = 0, TEAM_MANAGE = 1, PARTICIPANT_MANAGE = 2 };

  static void DeclareFields(engine::WidgetFields<UIEntry_GuildBattleSetting>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void SetEntry(bool isOn, GuildBattleSettingType type);
  void SetTimer();
  GuildBattleSettingType CurSettingType() const { return _CurSettingType; }
  bool HasTimer() const { return !_GuildBattleStartTimer.IsDisposed(); }

  engine::Ref<UIEntry_GuildBattleReady_TeamManage> _EntryGuildBattleReadyTeamManage;
  engine::Ref<UIEntry_ParticipantManange> _EntryParticiPantManage;
  engine::Ref<Arvelin::UIToggle> _tglTeamManage;
  engine::Ref<Arvelin::UIToggle> _tglParticipantManage;
  // The two tabs' group: one lit at a time.
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<Arvelin::UITextTMP> _txtRemainTime;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // False once the start has passed (the label then reads "00:00").
  bool ShowRemainTime();

  GuildBattleSettingType _CurSettingType = GuildBattleSettingType::NONE;
  rx::Disposable _GuildBattleStartTimer;
};

class UIPanel_GuildBattleReady final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_GuildBattleReady, Arvelin::UIPanel)

 public:
  enum class eOpenType : int32_t { NONE = 0, READY_GUILDBATTLE = 1, PLAY_GUILDBATTLE = 2 };

  static void DeclareFields(engine::WidgetFields<UIPanel_GuildBattleReady>& f);
  void Init(engine::AnyArgs args_) override;
  // [open type]: an eOpenType (or its number) replaces the kept one.
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void ClickDeckSlot() {}
  eOpenType OpenType() const { return _OpenType; }

  engine::Ref<Arvelin::UIButton> _BtnBack;
  engine::Ref<Arvelin::UIButton> _BtnHome;
  engine::Ref<UIEntry_GuildBattleSetting> _EntryGuildBattleSetting;
  engine::Ref<UIEntry_GuildBattlePlay_TeamManage> _EntryGuildBattlePlayTeamManage;

 protected:
  void Awake() override;

 private:
  void OnClickHome();

  eOpenType _OpenType = eOpenType::NONE;
};

void RegisterGuildBattleReadyTemplates();

}  // namespace VORN
