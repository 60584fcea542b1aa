#pragma once
// The lobby's other pages: the ready view with the decks and the matching,
// the match view over it with the opponent, the entry cost and the battle
// start.
#include <array>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/common/ContentRecords_records.h"
#include "rx/Disposable.h"
#include "ui/framework/UISmallComponents.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UICurrency;
class UIEntry_MatchInfo;
class UISlot_PVPItemDeckSlot;
class UISlot_PvpTeamInfo;

class UIEntry_PvpReady : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PvpReady, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PvpReady>& f);
  // Sets the three deck cards up again from the stored decks.
  void Setup(const engine::AnyArgs& args_) override;
  // The first deck card, for the tutorial's pointer.
  UISlot_PVPItemDeckSlot* UISlotFirst() const { return _deckSlots[0].Get(); }
  // Matching: the daily-point notice, the deck check, the backup, the request.
  void ClickBattleStart();
  bool CheckArenaDeck() const;
  void GetOriginDeckData();
  void SetOriginDeckData();
  void ClearOriginDeckData() { BackUpDeckData.clear(); }
  bool HasDeckBackup() const { return !BackUpDeckData.empty(); }
  // The tutorial's decks: the strongest heroes the arena allows, the pets in
  // reverse; nothing is sent.
  void SetTuTorialTeamSetting();
  UIEntry_MatchInfo* MatchInfo() const { return _matchInfo.Get(); }
  UIButtonColor* BattleStartBtn() const { return _battleStartBtn.Get(); }

  engine::Ref<UIButtonColor> _battleStartBtn;
  engine::Ref<UIButtonColor> _autoBtn;
  engine::Ref<UIButtonColor> _formationBtn;
  engine::Ref<UIButtonColor> _btnEquipChange;
  engine::Ref<engine::RectTransform> Layout_DeckSlot;
  std::array<engine::Ref<UISlot_PVPItemDeckSlot>, 3> _deckSlots;
  // The lobby's match view (bound by the lobby's template).
  engine::Ref<UIEntry_MatchInfo> _matchInfo;
  std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>> BackUpDeckData;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SendMatching();

  rx::Disposable _teamChange;
};

class UIEntry_MatchInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_MatchInfo, Arvelin::UIEntry)

 public:
  // One side of the match: its name and its decks' team cards.
  struct BattleGroup {
    engine::Ref<Arvelin::UITextTMP> _userNameText;
    std::array<engine::Ref<UISlot_PvpTeamInfo>, 3> _teamSlot;
  };
  static constexpr size_t kGroups = 2;
  // How long the start waits for the skip popup before the wait is logged.
  static constexpr float kSkipOpenLogSeconds = 5.0f;

  static void DeclareFields(engine::WidgetFields<UIEntry_MatchInfo>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& reply);
  void SetUIRefreshCurrency();
  bool _isStart() const;
  engine::Routine SendBattleStart(bool isFeso, bool isSkip);
  const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& Match() const { return _matchingInfo; }
  const std::array<BattleGroup, kGroups>& BattleGroups() const { return _battleGroup; }
  UIButtonColor* SkipStartBattleBtn() const { return _skipStartBattleBtn.Get(); }

  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<UIButtonColor> _changeTargetBtn;
  engine::Ref<UIButtonColor> _skipStartBattleBtn;
  engine::Ref<UICurrency> _skipStartBattleCost;
  engine::Ref<UICurrency> _changeCostUI;
  engine::Ref<engine::RectTransform> TutoralRect;
  // The ready view under it (bound by the lobby's template).
  engine::Ref<UIEntry_PvpReady> _PvpReady;
  std::array<BattleGroup, kGroups> _battleGroup;
  // The card that follows a drag of one of the player's team cards.
  engine::Ref<UISlot_PvpTeamInfo> CopyedPvpTeamInfoItem;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ClickChangeTarget();
  void ClickStartBattle();

  NetPacket::C2ARS::sNetRecv_ArenaMatchingT _matchingInfo;
  rx::Disposable _renamed;
  rx::Disposable _ticket;
};

// The match view's parts its template builds by hand: the two groups' name
// labels and the two currency widgets' parts.
void BuildMatchInfoParts(UIEntry_MatchInfo* match);

}  // namespace VORN
