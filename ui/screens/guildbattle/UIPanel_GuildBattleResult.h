/*
 * Declares the widgets that turn a finished guild battle, or the season's standing, into text,
 * icons and bars. The panel holds one team state per side and one tower bar prototype; a side's
 * Set takes such a bar as its template, together with the net result. The lobby entry holds the
 * filter toggles, the scroll and the title block, and its stored type says which of its two lists
 * it stands for. Rows are told by a number in their arguments which kind of record comes with it,
 * so one row class serves the season, the previous battle and the running one.
 */
#pragma once
// The guild battle's results: the panel the world opens after the closing
// scene (victory or defeat, the battle's length, each side's name, mark,
// nexus, towers and kills, and the automatic way out), the lobby's lower
// half (the season's contribution and the previous battle), and the member
// row those and the situation board share.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "ui/framework/UITabSet.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "state/models/cGuildBattleData.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
// Declared without a body because the DeclareFields signatures below need it by reference only.
template <class T>
class WidgetFields;
}

namespace VORN {

namespace NetPacket {
// Also used by reference only, so the packet's own header does not reach whoever includes this
// one.
struct sNetGuildBattleResultT;
}
class UISlot_GuildBattleTowerHpBar;

// One row class for three record types. Setup receives the type and the record together; each
// setter below takes a different struct, so the number and the record must agree.
class UISlot_GuildBattleMemberResultItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildBattleMemberResultItem, Arvelin::UISlot)

 public:
  // Setup receives these as plain numbers, so changing a value here means changing the callers
  // that pass it. Season and PreviousGame share their numbers, 0 and 1, with
  // UIEntry_GuildBattleResultInfo::TYPE; InGame, 2, has no counterpart there.
  enum class TYPE : int32_t { Season = 0, PreviousGame = 1, InGame = 2 };
  using SeasonRow = std::shared_ptr<cGuildBattleData::cMemberResult>;
  using PreviousRow = std::shared_ptr<cGuildBattleData::cPreGameResult::cPreGameMemberInfo>;

  static void DeclareFields(engine::WidgetFields<UISlot_GuildBattleMemberResultItem>& f);
  // [row type as a number, the row of that type].
  void Setup(const engine::AnyArgs& args_) override;
  void SetSeasonUIData(const cGuildBattleData::cMemberResult& row);
  void SetPreGameResultUIData(const cGuildBattleData::cPreGameResult::cPreGameMemberInfo& row);
  void SetInGameUIData(const cGuildBattleData::cMemberInfo& row);

  engine::Ref<engine::Image> _imgMarkIcon;
  engine::Ref<engine::Image> _imgMarkBg;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UITextTMP> _txtResponsibility;
  engine::Ref<Arvelin::UITextTMP> _txtMemberName;
  engine::Ref<Arvelin::UITextTMP> _txtParticipationCount;
  engine::Ref<Arvelin::UITextTMP> _txtKillCount;
  engine::Ref<Arvelin::UITextTMP> _txtPoint;
  engine::Ref<engine::Image> Img_Blind;
  engine::Ref<engine::Image> TestObj;

 protected:
  void OnDestroy() override;

 private:
  // The mark comes as one packed integer, while the row has two images for it, icon and
  // background, each with a load handle of its own.
  void SetMark(int32_t packedMark);
  void StopMarkLoads();

  TYPE _type = TYPE::Season;
  // Kept as members so that a load still running can be stopped later; without the handle it could
  // not be reached again.
  engine::RoutineHandle _iconLoad;
  engine::RoutineHandle _bgLoad;
};

// One side of the result panel; its side is set in the template.
class UIGuildBattleGameResultTeamState : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIGuildBattleGameResultTeamState, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<UIGuildBattleGameResultTeamState>& f);
  // The team is passed as a raw pointer and the result by reference: neither is handed over to
  // this object.
  void Set(cGuildBattleData::cTeamInfo* team, const NetPacket::sNetGuildBattleResultT& result,
           UISlot_GuildBattleTowerHpBar* barTemplate, bool isWin);
  // Static, so the answer depends on the table index alone and not on which side asks.
  static bool ChcekSubTower(int64_t monsterTableIdx);

  engine::Ref<engine::Text> _guildName;
  engine::Ref<engine::Image> _guildMarkIcon;
  engine::Ref<engine::Image> _guildMarkBG;
  engine::Ref<engine::RectTransform> _HpBarRoot;
  engine::Ref<engine::Slider> _NexusHpSlider;
  engine::Ref<engine::Text> _txtNexusHpRatio;
  engine::Ref<engine::Text> _txtKillCount;
  // A side whose template leaves this unset counts as TEAM_A, so the other side has to be given
  // its own value.
  eNetInfluenceType _InfluenceType = eNetInfluenceType::TEAM_A;

 protected:
  void OnDestroy() override;

 private:
  void StopMarkLoads();

  engine::RoutineHandle _iconLoad;
  engine::RoutineHandle _bgLoad;
};

class UIPanel_GuildBattleResult : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_GuildBattleResult, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_GuildBattleResult>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void ShowResult();
  void Clear();
  // Static and given its target, so it can colour an object without a panel at hand.
  static void SetBgColor(engine::GameObject* target, const engine::Color& color);
  // Asks the subscription itself instead of a separate flag, so the answer cannot drift from
  // _disposable: once that is disposed, this is false.
  bool HasCountdown() const { return !_disposable.IsDisposed(); }

  engine::Ref<engine::Text> _progressTimer;
  engine::Ref<UIGuildBattleGameResultTeamState> _ATeamState;
  engine::Ref<UIGuildBattleGameResultTeamState> _BTeamState;
  engine::Ref<UISlot_GuildBattleTowerHpBar> _TowerHpBarPrototype;
  engine::Ref<engine::Text> _timer;
  engine::Ref<Arvelin::UIButton> _exitBtn;
  engine::Ref<engine::Image> _WinImg;
  engine::Ref<engine::Image> _LoseImg;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowCountdown();
  void OnLeft(eNetResultType result);
  // One leave on the way at a time, by the button or the countdown.
  void Leave();
  bool _leaving = false;

  float _exitTime = 0.0f;
  rx::Disposable _disposable;
};

// The title over the lobby's result list.
class UIPreGameResult : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIPreGameResult, engine::Behaviour)

 public:
  // The first two values are the indexes into _GuildTitleData, as the two accessors below use
  // them: MY_TEAM is entry 0 and ENEMY entry 1. MAX is the array's length and not a title.
  enum class GuildTitleType : int32_t { MY_TEAM = 0, ENEMY = 1, MAX = 2 };
  struct GuildTitleData {
    engine::Ref<engine::GameObject> _Root;
    engine::Ref<engine::Image> _ImgResultIcon;
    engine::Ref<engine::Text> _TxtGuildName;
  };
  static void DeclareFields(engine::WidgetFields<UIPreGameResult>& f);
  void Init();
  void SetSeasonDataTitle();
  void SetPreGameResultTitle(bool win, const std::string& enemyName);
  // Hands out a reference into the array, so changes made through it reach the widget's own entry,
  // and it is valid only as long as the widget lives.
  GuildTitleData& MyTeamTitleData() { return _GuildTitleData[0]; }
  GuildTitleData& EnemyTeamTitleData() { return _GuildTitleData[1]; }

  std::array<GuildTitleData, 2> _GuildTitleData;
  engine::Ref<engine::Image> _ImgvsIcon;
};

class UIEntry_GuildBattleResultInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildBattleResultInfo, Arvelin::UIEntry)

 public:
  // A separate enum from the row's TYPE; the compiler will not convert between them, so passing
  // one on as the other goes through the number.
  enum class TYPE : int32_t { Season = 0, PreviousGame = 1 };
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildBattleResultInfo>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void Refresh();
  void SetSeasonMemberResult();
  void SetPreviousGameMemberResult();
  TYPE Type() const { return _type; }

  // Two toggles for the two TYPE values; a third list would need the array to grow as well.
  std::array<engine::Ref<Arvelin::UIToggle>, 2> _tglFilters;
  // The two filters' group: one lit at a time.
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<UILoopVerticalScrollRect> _scroll;
  engine::Ref<engine::RectTransform> _goNotSeason;
  engine::Ref<UIPreGameResult> _preGameResult;
  engine::Ref<engine::Text> _txtTitleParticipation;

 protected:
  void Awake() override;

 private:
  // Season until something else is set, so an entry that has not been set up yet already reports a
  // valid type.
  TYPE _type = TYPE::Season;
};

void RegisterGuildBattleResultTemplates();

}  // namespace VORN
