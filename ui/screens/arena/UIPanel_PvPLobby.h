#pragma once
// The arena's one panel: the season standing, the top ranking and the entry
// tickets on its lobby page, the ready view with the decks and the match view
// over it, and the battle reports over any of them. It answers the arena
// model's questions about the lobby while it exists.
#include <memory>

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "state/models/ArenaScreens.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/arena/ArenaBattleReports.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaRankWidgets.h"

namespace engine {
template <class T>
class WidgetFields;
class GameObject;
}  // namespace engine

namespace VORN {

class INonItem;
class UICurrency;

// A banned hero of the standing's list (one display-only hero record).
class UISlot_PvPNotUseCharacter : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PvPNotUseCharacter, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PvPNotUseCharacter>& f);
  // [0] the hero's cCharacterData.
  void Setup(const engine::AnyArgs& args_) override;
  int64_t CharacterIndex() const { return _characterIndex; }

  engine::Ref<Arvelin::UIImage> _imgCharacter;

 private:
  int64_t _characterIndex = 0;
};

class UIEntry_PvPLobbyInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PvPLobbyInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PvPLobbyInfo>& f);
  // Arguments are ignored.
  void Setup(const engine::AnyArgs& args_) override;
  void SetUpSeasonTime();
  void UpdateSeasonTime();
  Arvelin::UIButton* BattleReportBtn() const { return _pvpBattleReportBtn.Get(); }
  UIRankMark* RankMark() const { return _rankMark.Get(); }
  bool IsSeasonTimerRunning() const { return !_disposable.IsDisposed(); }

  engine::Ref<Arvelin::UITextTMP> _totalRankText;
  engine::Ref<Arvelin::UITextTMP> _rankClassText;
  engine::Ref<Arvelin::UITextTMP> _rankClassPointText;
  engine::Ref<Arvelin::UITextTMP> _recordText;
  engine::Ref<UIRankMark> _rankMark;
  engine::Ref<Arvelin::UITextTMP> _seasonText;
  engine::Ref<Arvelin::UISlider> _seasonSlider;
  engine::Ref<Arvelin::UITextTMP> _arenaDailyPointText;
  engine::Ref<UITextTMPEx> _notUseCharText;
  engine::Ref<UILoopHorizontalScrollRect> _loopHorizontalScrollRect;
  // The panel's report list (one object, bound by the panel's template).
  engine::Ref<UIEntry_PvpBattleReport> _pvpBattleReport;
  engine::Ref<Arvelin::UIButton> _pvpBattleReportBtn;
  engine::Ref<Arvelin::UIButton> _rankInfoBtn;
  // Places the arena tutorial points at.
  engine::Ref<engine::RectTransform> Area_RankInfo;
  engine::Ref<engine::RectTransform> Area_BanCharacter;
  engine::Ref<engine::RectTransform> Area_SeasonTime;
  engine::Ref<engine::RectTransform> Area_ArenaTicket;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetUpBannedHeroes();
  // The countdown's text and slider; the whole seconds left.
  int64_t WriteSeasonTime();

  rx::Disposable _disposable;
  rx::Disposable _uiUpdate;
  // An automatic season re-entry is on its way; cleared when set up again.
  bool _reentryAsked = false;
};

class UIPanel_PvPLobby : public UIPanel_Active, public IArenaScreens {
  VORN_ENGINE_TYPE(UIPanel_PvPLobby, UIPanel_Active)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_PvPLobby>& f);
  // [isForce] as a Boolean; any other argument is ignored.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void Show() override;
  void UpdateUI();
  void PVPCurrencyUIRefresh();
  void OpenBattleReport();
  void SetTutorialSequeens();

  // IArenaScreens.
  void LobbyBack() override;
  void ShowMatchInfo(const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& reply) override;
  void ClickReadyBattleStart() override;

  // What the arena tutorial reads.
  UIEntry_PvpReady* PvpReady() const { return _pvpReady.Get(); }
  UIButtonColor* BattleBtn() const { return _battleBtn.Get(); }
  UIEntry_PvPLobbyInfo* GroupInfo() const { return _info.Get(); }

  engine::Ref<Arvelin::UIButton> _backBtn;
  engine::Ref<Arvelin::UIButton> _homeBtn;
  engine::Ref<Arvelin::UITextTMP> _contents;
  engine::Ref<UICurrency> _ticketCout;
  engine::Ref<Arvelin::UITextTMP> _ticketRemainTime;
  engine::Ref<engine::RectTransform> _topBarRect;
  engine::Ref<UIEntry_PvpBattleReport> _pvpBattleReport;
  engine::Ref<UIEntry_MatchInfo> _entryMatchInfo;
  engine::Ref<engine::RectTransform> _lobby;
  engine::Ref<UIEntry_PvPLobbyInfo> _info;
  engine::Ref<UIPvPRankingList> _rankingList;
  engine::Ref<UIButtonColor> _battleBtn;
  engine::Ref<UIEntry_PvpReady> _pvpReady;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void TicketTick(bool writeAtZero);
  void EnterReady();

  std::shared_ptr<INonItem> _ticket;
  rx::Disposable _disposable;
  rx::Disposable _uiUpdate;
};

void RegisterArenaScreenTemplates();

}  // namespace VORN
