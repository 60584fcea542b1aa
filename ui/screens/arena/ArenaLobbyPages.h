#pragma once
// The lobby's other pages in the form the lobby needs of them now: the ready
// view with its decks, the match view over it and the battle report list.
#include <memory>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "messages/c2ars/Arena_records.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

// Decks, matching and the battle start come with the ready view; until then
// the page in its least form: UIEntry_PvpReady
class UIEntry_PvpReady : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PvpReady, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PvpReady>& f);
  // Shows the page.
  void Setup(const engine::AnyArgs& args_) override;
  // The deck backup taken before matching.
  bool HasDeckBackup() const { return false; }
  void SetOriginDeckData() {}
  void SetTuTorialTeamSetting() {}
  void ClickBattleStart() {}
  Arvelin::UIButton* BattleStartBtn() const { return _battleStartBtn.Get(); }

  engine::Ref<Arvelin::UIButton> _battleStartBtn;
};

// The opponent's groups and the start come with the match view; until then
// the page in its least form: UIEntry_MatchInfo
class UIEntry_MatchInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_MatchInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_MatchInfo>& f);
  // Shows the page over the ready view.
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& reply);
  const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& Match() const { return _match; }

  engine::Ref<Arvelin::UIButton> _skipStartBattleBtn;

 private:
  NetPacket::C2ARS::sNetRecv_ArenaMatchingT _match;
};

// The rows of the stored battles come with the battle reports; until then
// the list in its least form: UIEntry_PvpBattleReport
class UIEntry_PvpBattleReport : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PvpBattleReport, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PvpBattleReport>& f);
  // Asks the model for the history, then shows the list.
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIButton> _closeBtn;
};

}  // namespace VORN
