/*
 * Shows the popup for a completed quest or for items received from an event or guild trade, and a
 * timed banner for a quest that has just been registered. Both panels hand an argument list to the
 * same kind of board, whose first element picks the reward rows or the scrolling item list. For a
 * quest, a slot click sets the panel's choice, the reward button sends it, and a successful reply
 * starts a timer that leads to NextStep. UI effects are stopped from the send until NextStep, a
 * failed reply or the panel's end, and _effectsStopped records that this panel stopped them.
 */
#include "ui/screens/quest/UIPanel_QuestComplete.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Quest_records.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "shell/ClientStateServices.h"
#include "shell/Consts.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cEventBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/quest/QuestLogRules.h"

namespace VORN {

namespace quest_complete_types {
VORN_REGISTER_TYPE(UISlot_Popup_QuestBoard_Item)
VORN_REGISTER_TYPE(UIEntry_Popup_QuestBoard)
VORN_REGISTER_TYPE(UIPanel_QuestComplete)
VORN_REGISTER_TYPE(UIPanel_QuestRegistTalk)
}  // namespace quest_complete_types

namespace quest_local_Complete {

// The loop list field and the template registration both use this name, and the list finds its
// cell only while the two agree.
constexpr const char* kBoardCell = "UISlot_Popup_QuestBoard_Item";

// A missing table and a missing row both come back as a null record, so callers need one test
// only.
template <class Table, class Key>
auto BoardRowOf(const Table* table, Key key) {
  typename Table::RecordPtr row;
  if (table) table->TryGetRecord(typename Table::Key(key), row);
  return row;
}

std::string BoardText(std::string_view key) { return TableManager::GetLocalizeString(key); }

// An index of 0 or less hides the slot. Otherwise Setup runs first, and it also resets the slot's
// choice index, so a caller that wants a selectable slot must set that index after this call.
void ShowSlot(UISlot_Popup_QuestBoard_Item* slot, int64_t itemIndex, int32_t count) {
  if (!slot) return;
  const bool on = itemIndex > 0;
  if (on) slot->Setup(engine::AnyList{engine::Any(itemIndex), engine::Any(count)});
  dungeon_ui::Show(slot, on);
}

void SetLabel(Arvelin::UITextTMP* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Quest callers pass string keys, while event and guild trade callers pass text that is already
// localized. Both go through SetStringKey.
void SetKeyOrText(UITextTMPEx* label, const std::string& keyOrText) {
  if (label) label->SetStringKey(keyOrText);
}

}  // namespace quest_local_Complete
using namespace quest_local_Complete;

// ---- item slot

void UISlot_Popup_QuestBoard_Item::DeclareFields(engine::WidgetFields<UISlot_Popup_QuestBoard_Item>& f) {
  // A tap on a board slot picks the choice; the board shows no tooltip.
  UIItemIcon::DeclareFields(f, false);
  f.Field("_btn", &UISlot_Popup_QuestBoard_Item::_btn);
  f.Field("_Icon_Select", &UISlot_Popup_QuestBoard_Item::_Icon_Select);
}

void UISlot_Popup_QuestBoard_Item::Setup(const engine::AnyArgs& args_) {
  // A slot starts out as not selectable. Only the board's choice row gives it an index again,
  // after this Setup has run.
  choiceRewardListIndex = -1;
  int64_t index = 0;
  int32_t count = 0;
  // The callers pack the item index first and the count second. A value that is absent stays 0.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(index);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(count);
  const auto record = BoardRowOf(TableManager::itemBasicTable(), index);
  if (record) {
    // Set clears the icon first when the item changes, then draws it.
    Set(record, count, false, nullptr);
    _shownItem = index;
    if (_txtValue) {
      // Currencies and ordinary items have separate display caps, and the cap is passed along in
      // 64 bits together with the widened count.
      const int64_t cap = record->ITEM_TYPE_01 == eItemType::CURRENCY ? kCurrencyCountCap : kItemCountCap;
      _txtValue->SetText(Arvelin::Extensions::ToStringItemCount(int64_t{count}, cap));
    }
  } else {
    // Without a table row the old sprite and item index are cleared, so a reused slot does not go
    // on showing its previous item.
    if (_imgItem) _imgItem->SetSprite(nullptr);
    _shownItem = 0;
    MyDebug::LogErrorFormat("UISlot_Popup_QuestBoard_Item.Setup : Not find itemBasicTable = {0}", {index});
  }
  dungeon_ui::Show(_Icon_Select.Get(), false);
}

// The selected index is compared with the slot's own. For value 2 the slot with index 2 shows its
// mark and the others hide theirs. A slot at -1 never shows one, even for value -1.
void UISlot_Popup_QuestBoard_Item::UpdateSelectedUI(int32_t value) {
  dungeon_ui::Show(_Icon_Select.Get(), choiceRewardListIndex >= 0 && choiceRewardListIndex == value);
}

engine::Routine UISlot_Popup_QuestBoard_Item::Start() {
  if (!_btn) _btn = gameObject()->GetComponent<Arvelin::UIButton>();
  engine::Ref<UISlot_Popup_QuestBoard_Item> self(this);
  // The index is read at the moment of the click, not captured here, so an index given after Start
  // still counts. Slots at -1 ignore the click, and so does any slot while no completion panel is
  // found.
  dungeon_ui::Click(_btn.Get(), [self] {
    if (!self || self->choiceRewardListIndex < 0) return;
    if (auto* panel = UIManager::GetWindow<UIPanel_QuestComplete>())
      panel->SelctedRewardItem(self->choiceRewardListIndex);
  });
  // The button lies over the icon: a currency's hold is read there.
  if (_btn && _btn->gameObject() != gameObject()) HearPressesOf(_btn->gameObject());
  // The base routine is returned so that the icon's own start steps still run.
  return UIItemIcon::Start();
}

// ---- board

void UIEntry_Popup_QuestBoard::DeclareFields(engine::WidgetFields<UIEntry_Popup_QuestBoard>& f) {
  using P = UIEntry_Popup_QuestBoard;
  f.Field("_QuestTitle", &P::_QuestTitle);
  f.Field("_QuestContent", &P::_QuestContent);
  f.Field("_parentFamilyExp", &P::_parentFamilyExp);
  f.Field("_parentCharExp", &P::_parentCharExp);
  f.Field("_parentVis", &P::_parentVis);
  f.Field("_txt_FamilyExp", &P::_txt_FamilyExp);
  f.Field("_txt_CharExp", &P::_txt_CharExp);
  f.Field("_txt_Vis", &P::_txt_Vis);
  f.Field("_parentRewardItems", &P::_parentRewardItems);
  f.Field("_parentSelectRewardItems", &P::_parentSelectRewardItems);
  f.Field("_parentRandomRewardItems", &P::_parentRandomRewardItems);
  f.Field("_RewardItems", &P::_RewardItems);
  f.Field("_SelectRewardItems", &P::_SelectRewardItems);
  f.Field("_RandomRewardItems", &P::_RandomRewardItems);
  LoopListField(f, "_loopScroll", &P::_loopScroll,
                {kBoardCell, {620.0f, 130.0f}, LoopScrollRectDirection::Horizontal, 10.0f});
  f.Field("_Btn_QuestReward", &P::_Btn_QuestReward);
}

// The kind in the first element decides how the rest of the list is read. Without it the board
// keeps what it shows, and every kind other than QUEST is treated as an item list.
void UIEntry_Popup_QuestBoard::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  eCompletePanel kind = eCompletePanel::QUEST;
  if (!(*args_)[0].TryGet(kind)) return;
  if (kind == eCompletePanel::QUEST)
    SetupQuest(*args_);
  else
    SetupItems(*args_);
}

// The list holds kind, quest, title, contents and the button flag, in that order. A shorter list
// is accepted: missing texts are empty and a missing flag hides the button.
void UIEntry_Popup_QuestBoard::SetupQuest(const engine::AnyList& args) {
  std::string title, contents;
  bool showButton = false;
  // Reset before the read, so a call without a quest does not show the rewards of the last one.
  Data.reset();
  if (args.size() > 1) args[1].TryGet(Data);
  if (args.size() > 2) args[2].TryGet(title);
  if (args.size() > 3) args[3].TryGet(contents);
  if (args.size() > 4) args[4].TryGet(showButton);
  SetKeyOrText(_QuestTitle.Get(), title);
  SetKeyOrText(_QuestContent.Get(), contents);
  dungeon_ui::Show(_Btn_QuestReward.Get(), showButton);

  const auto reward = Data ? Data->RewardTable() : nullptr;
  const int32_t familyExp = reward ? reward->FAMILY_EXP : 0;
  const int32_t heroExp = reward ? reward->CHARACTER_EXP : 0;
  const auto exp = [](engine::RectTransform* group, Arvelin::UITextTMP* label, int32_t amount) {
    if (amount > 0) {
      dungeon_ui::Show(group, true);
      dungeon_ui::Show(label, true);
      SetLabel(label, Arvelin::Extensions::ToStringMoney(amount));
    } else {
      dungeon_ui::Show(label, false);
    }
  };
  exp(_parentFamilyExp.Get(), _txt_FamilyExp.Get(), familyExp);
  exp(_parentCharExp.Get(), _txt_CharExp.Get(), heroExp);
  // These start hidden, and the blocks below turn on only what the reward row fills. The scroll
  // list belongs to the other layout and stays hidden for a quest.
  dungeon_ui::Show(_parentVis.Get(), false);
  dungeon_ui::Show(_parentRewardItems.Get(), false);
  dungeon_ui::Show(_loopScroll.Get(), false);

  if (reward && reward->ITEM_INDEX_01 > 0) {
    // VIS in the first position goes to its own text and leaves icon 0 hidden. The other rewards
    // keep their positions and do not move up, so the second reward is still drawn in icon 1.
    if (Extensions::IsVIS(reward->ITEM_INDEX_01)) {
      dungeon_ui::Show(_parentVis.Get(), true);
      SetLabel(_txt_Vis.Get(), Arvelin::Extensions::ToStringMoney(reward->ITEM_COUNT_01));
      dungeon_ui::Show(_RewardItems[0].Get(), false);
    } else {
      dungeon_ui::Show(_parentRewardItems.Get(), true);
      ShowSlot(_RewardItems[0].Get(), reward->ITEM_INDEX_01, reward->ITEM_COUNT_01);
    }
    const quest_log::RewardEntries fixed = quest_log::FixedRewards(*reward);
    // When the first reward was VIS the group is still hidden, so a second reward has to show it.
    // VIS followed by one item gives the money text plus the group with only icon 1 visible.
    if (fixed[1].index > 0) dungeon_ui::Show(_parentRewardItems.Get(), true);
    // The loop follows the list of fixed rewards, so the board needs at least as many reward slots
    // as that list has entries. Empty entries hide their slot.
    for (size_t i = 1; i < fixed.size(); ++i) ShowSlot(_RewardItems[i].Get(), fixed[i].index, fixed[i].count);
  }

  dungeon_ui::Show(_parentSelectRewardItems.Get(), false);
  if (reward && reward->ITEM_SELECT_INDEX_01 > 0) {
    dungeon_ui::Show(_parentSelectRewardItems.Get(), true);
    const quest_log::RewardEntries choices = quest_log::ChoiceRewards(*reward);
    for (size_t i = 0; i < _SelectRewardItems.size(); ++i) {
      UISlot_Popup_QuestBoard_Item* slot = _SelectRewardItems[i].Get();
      ShowSlot(slot, choices[i].index, choices[i].count);
      // This must follow ShowSlot, whose Setup puts the index back to -1. The position set here is
      // the number that a click passes to the panel and that is later sent as the choice.
      if (slot && choices[i].index > 0) slot->SetChoiceReward(static_cast<int32_t>(i));
    }
  }

  dungeon_ui::Show(_parentRandomRewardItems.Get(), false);
  if (reward && reward->ITEM_RANDOM_INDEX_01 > 0) {
    dungeon_ui::Show(_parentRandomRewardItems.Get(), true);
    // The row carries no count for random rewards, so each candidate is shown with 1. An empty
    // second candidate is hidden by ShowSlot.
    ShowSlot(_RandomRewardItems[0].Get(), reward->ITEM_RANDOM_INDEX_01, 1);
    ShowSlot(_RandomRewardItems[1].Get(), reward->ITEM_RANDOM_INDEX_02, 1);
  }
}

void UIEntry_Popup_QuestBoard::SetupItems(const engine::AnyList& args) {
  std::vector<std::shared_ptr<cItemData>> items;
  std::string title, contents;
  if (args.size() > 1) args[1].TryGet(items);
  if (args.size() > 2) args[2].TryGet(title);
  if (args.size() > 3) args[3].TryGet(contents);
  SetKeyOrText(_QuestTitle.Get(), title);
  SetKeyOrText(_QuestContent.Get(), contents);
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(items.size());
  for (const auto& item : items) {
    if (!item) continue;
    // Stack counts past the 32-bit range show the cap anyway.
    const int64_t stack = item->StackCount();
    // The cell takes a 32-bit count, so the stack is clamped first: 3,000,000,000 becomes
    // 2,147,483,647 and a negative stack becomes 0.
    const int32_t count = stack > INT32_MAX ? INT32_MAX : static_cast<int32_t>(stack < 0 ? 0 : stack);
    // Each row is the argument list that a cell's Setup reads, so the order must stay item index,
    // then count.
    rows.push_back(UILoopScrollRect::Row{engine::Any(item->Index()), engine::Any(count)});
  }
  dungeon_ui::Show(_loopScroll.Get(), true);
  if (_loopScroll) _loopScroll->InitItemSetupArguments(rows);
  // The same board may have shown a quest before, so all the quest's reward, experience and VIS
  // groups are hidden here.
  for (engine::Component* c : std::initializer_list<engine::Component*>{
           _parentRewardItems.Get(), _parentSelectRewardItems.Get(), _parentRandomRewardItems.Get(),
           _parentFamilyExp.Get(), _parentCharExp.Get(), _parentVis.Get()})
    dungeon_ui::Show(c, false);
  dungeon_ui::Show(_Btn_QuestReward.Get(), true);
}

// Each choice slot gets the selected index and decides for itself, so marking a new one also
// clears the old mark.
void UIEntry_Popup_QuestBoard::SelctedRewardItem(int32_t choiceItemListIndex) {
  for (auto& slot : _SelectRewardItems)
    if (slot) slot->UpdateSelectedUI(choiceItemListIndex);
}

// Replaces the random candidates with the one item the server picked: the first slot is redrawn
// with the result and the second is hidden. The count is clamped to 32 bits as in SetupItems.
void UIEntry_Popup_QuestBoard::OnSelectedRandomRewardItem(int64_t itemIdx, int64_t itemCnt) {
  dungeon_ui::Show(_parentRandomRewardItems.Get(), true);
  const int32_t count = itemCnt > INT32_MAX ? INT32_MAX : static_cast<int32_t>(itemCnt < 0 ? 0 : itemCnt);
  ShowSlot(_RandomRewardItems[0].Get(), itemIdx, count);
  dungeon_ui::Show(_RandomRewardItems[1].Get(), false);
}

// ---- completion panel

void UIPanel_QuestComplete::DeclareFields(engine::WidgetFields<UIPanel_QuestComplete>& f) {
  using P = UIPanel_QuestComplete;
  f.Field("_board", &P::_board);
  f.Field("_itemGroup", &P::_itemGroup);
  f.Field("_itemGroupLoopScroll", &P::_itemGroupLoopScroll);
  f.Field("_Btn_QuestReward", &P::_Btn_QuestReward);
}

void UIPanel_QuestComplete::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_QuestComplete> self(this);
  dungeon_ui::Click(_Btn_QuestReward.Get(), [self] {
    if (self) self->OnClickReward();
  });
}

// Covers a panel destroyed without being closed: the timer is cancelled and stopped effects are
// released. After a normal Close the release does nothing, because the flag is already down.
void UIPanel_QuestComplete::OnDestroy() {
  _disposable.Dispose();
  ReleaseEffects();
  Data.reset();
  Arvelin::UIPanel::OnDestroy();
}

// Accepts either no arguments or a kind, optionally followed by a quest or an item list and then a
// number. Open reads that number as the actor id for QUEST and as the event index for EVENT.
VORN_OPEN_SHAPE(UIPanel_QuestComplete,
                OneOf<Args<>, Args<eCompletePanel, Opt<Either<std::shared_ptr<cQuestData>, std::vector<std::shared_ptr<cItemData>>>>, Opt<Either<int32_t, int64_t>>>>)
void UIPanel_QuestComplete::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  if (!args_ || args_->empty()) return;
  const engine::AnyList& args = *args_;
  if (!args[0].TryGet(_completePanel)) return;
  dungeon_ui::Show(_Btn_QuestReward.Get(), true);
  dungeon_ui::Show(_board.Get(), true);
  const bool quest = _completePanel == eCompletePanel::QUEST;
  // Exactly one of the two layouts is visible at a time: the reward rows for a quest, the
  // scrolling list for the other kinds.
  dungeon_ui::Show(_itemGroup.Get(), quest);
  dungeon_ui::Show(_itemGroupLoopScroll.Get(), !quest);
  switch (_completePanel) {
    case eCompletePanel::QUEST: {
      if (args.size() > 1) args[1].TryGet(Data);
      if (args.size() > 2) args[2].TryGet(ActorID);
      // The quest title is passed on as its string key, unlike the event and guild trade titles
      // below, which are localized before they reach the board.
      const std::string title = Data && Data->BasicTable() ? Data->BasicTable()->QUEST_TITLE.str() : std::string();
      if (_board)
        _board->Setup(engine::AnyList{engine::Any(eCompletePanel::QUEST), engine::Any(Data),
                                      engine::Any(std::string("UI_STRING_QUEST_FINISH")), engine::Any(title),
                                      engine::Any(true)});
      // The first choice is preselected. This comes after the board's Setup, which hides every
      // selection mark, and it means a claim made without picking anything sends choice 0.
      SelctedRewardItem(0);
      break;
    }
    case eCompletePanel::EVENT: {
      std::vector<std::shared_ptr<cItemData>> items;
      int64_t eventIndex = 0;
      if (args.size() > 1) args[1].TryGet(items);
      if (args.size() > 2) args[2].TryGet(eventIndex);
      const auto event = BoardRowOf(TableManager::eventBasicTable(), eventIndex);
      // An event index without a table row gives an empty title, and the items are still listed.
      const std::string title = event ? BoardText(event->EVENT_TITLE_STRKEY.view()) : std::string();
      if (_board)
        _board->Setup(engine::AnyList{engine::Any(eCompletePanel::EVENT), engine::Any(items), engine::Any(title),
                                      engine::Any(BoardText("UI_EVENT_LOGINBONUS_REWARD_RECEIVE_TEXT"))});
      break;
    }
    case eCompletePanel::GUILDTRADE: {
      std::vector<std::shared_ptr<cItemData>> items;
      if (args.size() > 1) args[1].TryGet(items);
      if (_board)
        _board->Setup(engine::AnyList{engine::Any(eCompletePanel::GUILDTRADE), engine::Any(items),
                                      engine::Any(BoardText("GUILD_TRADE_REWARD_TITLE")),
                                      engine::Any(BoardText("GUILD_TRADE_REWARD_CONTENTS"))});
      break;
    }
  }
}

void UIPanel_QuestComplete::Close(engine::AnyArgs args_) {
  // Cancels the waiting NextStep, which would otherwise still run after the panel was closed.
  _disposable.Dispose();
  // Closed before its next step ran: nothing else would free the effect popups.
  ReleaseEffects();
  dungeon_ui::Show(_board.Get(), false);
  Arvelin::UIPanel::Close(std::move(args_));
}

// Keeps the number that will be sent and the mark on the board in step, so selections should go
// through here and not straight to the board.
void UIPanel_QuestComplete::SelctedRewardItem(int32_t choiceRewardListIndex) {
  _choiceReward = choiceRewardListIndex;
  if (_board) _board->SelctedRewardItem(choiceRewardListIndex);
}

// Returns the hero whose recruit cutscene should play before the claim, or 0 when the claim goes
// out directly. The player's setting, the quest type, the reward item, the character row and the
// scene asset must all agree.
int64_t UIPanel_QuestComplete::RecruitCutSceneHero() const {
  if (!SystemSettingDocument::IS_PLAYRECUIT_CHARACTER_CUTSCENE()) return 0;
  if (!Data || !Data->BasicTable() || Data->QuestType() != eQuestType::SCOUT || !Data->RewardTable()) return 0;
  // The hero comes from the second fixed reward: that item must have the function that gives a
  // character, and the function's first value is the character's index.
  const auto function = BoardRowOf(TableManager::itemFunctionTable(), Data->RewardTable()->ITEM_INDEX_02);
  if (!function || function->ITEM_FUNCTION_TYPE != eNetItemFunctionType::GIVE_CHAR_COMPLETION) return 0;
  const int64_t hero = function->ITEM_FUNCTION_VALUE_01;
  if (!BoardRowOf(TableManager::characterBasicTable(), hero)) return 0;
  // The scene's asset key is checked beforehand, so when it is absent the claim goes ahead without
  // a cutscene.
  if (!Arvelin::BaseAssetManager::ContainsAssetKey(CutsceneManager::kScoutResultScene)) return 0;
  return hero;
}

void UIPanel_QuestComplete::OnClickReward() {
  const float now = rx::MainThreadScheduler::Instance().Now(rx::TimeKind::Scaled);
  // A click before the time set by the last accepted one is ignored. If that click came at time
  // 20, clicks are dropped until 20 + kClaimGap. A negative value blocks nothing.
  if (_nextClaimAt >= 0.0f && now < _nextClaimAt) return;
  _nextClaimAt = now + kClaimGap;
  // The button is hidden as soon as a claim is accepted. Opening the panel again shows it.
  dungeon_ui::Show(_Btn_QuestReward.Get(), false);
  // Event and guild trade items are only being displayed, so the button just closes the panel and
  // sends nothing.
  if (_completePanel != eCompletePanel::QUEST) {
    UIManager::CloseWindow<UIPanel_QuestComplete>(false);
    return;
  }
  if (const int64_t hero = RecruitCutSceneHero(); hero > 0) {
    engine::Ref<UIPanel_QuestComplete> self(this);
    // The claim is sent from the cutscene's callback, so the request goes out only once the
    // callback is run, and only if the panel still exists.
    CutsceneManager::ShowCharacterGachaCutSceneNew(eScoutType::RECRUIT, hero, nullptr, [self] {
      if (self) self->SendPkt_QuestReward();
    });
    return;
  }
  SendPkt_QuestReward();
}

void UIPanel_QuestComplete::SendPkt_QuestReward() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Effects are stopped before the request leaves, so the stop is already in force when the answer
  // comes. From here on each way out has to lift it: NextStep, the failure branch, ReleaseEffects,
  // or the callback when the panel is gone.
  UIManager::SetIsStopedUIEffectEvent(true);
  _effectsStopped = true;
  engine::Ref<UIPanel_QuestComplete> self(this);
  dm->QuestDatas().SendPkt_QuestReward(Data, ActorID, _choiceReward,
                                       [self](std::shared_ptr<NetPacket::C2S::sNetRecv_QuestRewardT> reply) {
                                         if (self) {
                                           self->OnRewardReply(reply);
                                         } else {
                                           // The panel went before the answer: the queue must not stay stopped.
                                           UIManager::SetIsStopedUIEffectEvent(false);
                                         }
                                       });
}

void UIPanel_QuestComplete::OnRewardReply(const std::shared_ptr<NetPacket::C2S::sNetRecv_QuestRewardT>& reply) {
  if (!reply) return;
  if (reply->Result != eNetResultType::SUCCESS) {
    // The flag goes down together with the stop, so the Close that follows does not release it a
    // second time.
    _effectsStopped = false;
    UIManager::SetIsStopedUIEffectEvent(false);
    Utils::OpenErrorMsg(reply->Result);
    if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::SEMIGACHA_MAP_CLOSE);
    dungeon_ui::Show(_board.Get(), false);
    UIManager::CloseWindow<UIPanel_QuestComplete>(false);
    return;
  }
  ClientStateServices& state = ClientStateServices::Get();
  // The cutscene flags are cleared only on a successful reply, and only those that are set.
  if (state.IsCutSceneStart()) state.SetIsCutSceneStart(false);
  if (state.IsCutSceneLoad()) state.SetIsCutSceneLoad(false);
  // The server's random pick is drawn before the timer starts, so it is on view during the delay
  // ahead of NextStep.
  if (reply->RandomRewardInfo && reply->RandomRewardInfo->ItemIdx > 0 && _board)
    _board->OnSelectedRandomRewardItem(reply->RandomRewardInfo->ItemIdx, reply->RandomRewardInfo->ItemCnt);
  const auto* values = TableManager::systemValueTable();
  // The quest that triggers the review request is set by a system value. Without the table or the
  // value, 0 is used for the comparison.
  const int64_t reviewQuest = values ? values->TryGetInt64("REVIEW_OPEN_QUEST", 0) : 0;
  if (reply->QuestIdx == reviewQuest) GameServices::Startup().RequestReview();
  engine::Ref<UIPanel_QuestComplete> self(this);
  // Kept in _disposable so that Close and OnDestroy can cancel it. Effects stay stopped while it
  // runs.
  _disposable = rx::Timer(kNextStepDelay).Subscribe([self](int64_t) {
    if (self) self->NextStep();
  });
}

// Acts only when this panel did the stopping, so closing a panel that never sent a claim does not
// lift a stop set elsewhere. Calling it twice is harmless for the same reason.
void UIPanel_QuestComplete::ReleaseEffects() {
  if (!_effectsStopped) return;
  _effectsStopped = false;
  UIManager::SetIsStopedUIEffectEvent(false);
}

void UIPanel_QuestComplete::NextStep() {
  // Effects are released before anything else, so those held back since the claim are free to run
  // whether a next quest opens or not.
  _effectsStopped = false;
  UIManager::SetIsStopedUIEffectEvent(false);
  MyDebug::Log([&] { return runtime::Format("UIPanel_QuestComplete.NextStep : {0}", {Data ? Data->Index() : 0}); });
  DataManager* dm = DataManager::inst();
  const int64_t next = Data && Data->BasicTable() ? Data->BasicTable()->NEXT_QUEST_INDEX : 0;
  cQuestDatas::QuestPtr nextQuest;
  // The panel simply closes unless the chain has a next quest that is known and ready to accept.
  // The order of the tests matters: TryGetQuestData fills nextQuest, which is then checked for
  // null before its state is read.
  if (next <= 0 || !dm || !dm->QuestDatas().TryGetQuestData(next, nextQuest) || !nextQuest ||
      nextQuest->State() != cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT) {
    UIManager::CloseWindow<UIPanel_QuestComplete>(false);
    return;
  }
  // This panel stays open until the board calls back and then closes whatever the result was. The
  // callback finds the window by type and captures nothing, so it does not depend on this object
  // still existing.
  dm->OpenQuestBoard(next, [](bool) { UIManager::CloseWindow<UIPanel_QuestComplete>(false); });
}

// ---- registration banner

void UIPanel_QuestRegistTalk::DeclareFields(engine::WidgetFields<UIPanel_QuestRegistTalk>& f) {
  f.Field("_board", &UIPanel_QuestRegistTalk::_board);
}

void UIPanel_QuestRegistTalk::OnDestroy() {
  _disposable.Dispose();
  Data.reset();
  Arvelin::UIPanel::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_QuestRegistTalk, std::shared_ptr<cQuestData>)
void UIPanel_QuestRegistTalk::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  // Cleared before the read, so a failed opening leaves no quest behind and the Close it triggers
  // sends no quest events.
  Data.reset();
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(Data) || !Data) {
    UIManager::CloseWindow<UIPanel_QuestRegistTalk>(false);
    return;
  }
  dungeon_ui::Show(_board.Get(), true);
  const std::string title = Data->BasicTable() ? Data->BasicTable()->QUEST_TITLE.str() : std::string();
  const std::string desc = Data->TextTable() ? Data->TextTable()->DESC_STRKEY.str() : std::string();
  // Title and description are passed as string keys, and the final false hides the claim button,
  // since the banner only announces the quest.
  if (_board)
    _board->Setup(engine::AnyList{engine::Any(eCompletePanel::QUEST), engine::Any(Data), engine::Any(title),
                                  engine::Any(desc), engine::Any(false)});
  // A banner opened again while it is still showing would otherwise be closed early by the earlier
  // timer. Each opening gets its full 2500 ms, passed to the timer as 2.5 seconds.
  _disposable.Dispose();
  _disposable = rx::Timer(static_cast<float>(Consts::TIME_SPAN_2500_MSEC.TotalSeconds())).Subscribe([](int64_t) {
    UIManager::CloseWindow<UIPanel_QuestRegistTalk>(false);
  });
}

void UIPanel_QuestRegistTalk::Close(engine::AnyArgs args_) {
  // The events are sent when the banner closes, not when it opens, so the NPC talk ends and the
  // new quest effect starts only then. Without a quest or its table row neither is sent.
  if (Data && Data->BasicTable()) {
    const auto& basic = *Data->BasicTable();
    if (EventManager* bus = EventManager::inst()) {
      // Only a quest that starts from an NPC with a real index reports the end of a talk.
      if (basic.START_TYPE == eQuestStartType::NPC && basic.START_INDEX > 0)
        bus->OnTSEventNPCTalkEndEvent(basic.START_INDEX);
      bus->OnPlayNewQuestEffect(Data->Index());
    }
  }
  _disposable.Dispose();
  dungeon_ui::Show(_board.Get(), false);
  Arvelin::UIPanel::Close(std::move(args_));
}

// ---- templates

namespace quest_local_Complete {

// Lays out a board for both panels. The completion panel's template then moves the rows and the
// list into its two layout groups, so it must call this first.
void BuildBoard(UIEntry_Popup_QuestBoard& b) {
  const auto row = [](auto& slots, engine::RectTransform* group) {
    float x = 0.0f;
    for (auto& slot : slots) {
      if (!slot) continue;
      if (group) slot->transform()->SetParent(group->transform(), false);
      Place(slot.Get(), x, 0.0f, 100.0f, 100.0f);
      // The selection mark becomes a child of its slot, so it moves and hides with it. It stays
      // hidden until UpdateSelectedUI shows it.
      if (slot->_Icon_Select) slot->_Icon_Select->transform()->SetParent(slot->transform(), false);
      dungeon_ui::Show(slot->_Icon_Select.Get(), false);
      x += 110.0f;
    }
  };
  row(b._RewardItems, b._parentRewardItems.Get());
  row(b._SelectRewardItems, b._parentSelectRewardItems.Get());
  row(b._RandomRewardItems, b._parentRandomRewardItems.Get());
  Place(b._QuestTitle.Get(), 0.0f, 260.0f, 600.0f, 50.0f);
  Place(b._QuestContent.Get(), 0.0f, 200.0f, 600.0f, 60.0f);
  Place(b._parentFamilyExp.Get(), -200.0f, 130.0f, 180.0f, 40.0f);
  Place(b._parentCharExp.Get(), 0.0f, 130.0f, 180.0f, 40.0f);
  Place(b._parentVis.Get(), 200.0f, 130.0f, 180.0f, 40.0f);
  // Each amount label goes under its group, so hiding the group takes the label with it. A pair
  // with either part missing is left as it is.
  const std::pair<engine::Component*, engine::RectTransform*> labels[] = {
      {b._txt_FamilyExp.Get(), b._parentFamilyExp.Get()},
      {b._txt_CharExp.Get(), b._parentCharExp.Get()},
      {b._txt_Vis.Get(), b._parentVis.Get()}};
  for (const auto& [label, group] : labels)
    if (label && group) label->transform()->SetParent(group->transform(), false);
  // The reward rows sit 110 apart at 20, -90 and -200. The list at -40 covers part of the same
  // area, which is why rows and list are not shown together.
  Place(b._parentRewardItems.Get(), 0.0f, 20.0f, 560.0f, 100.0f);
  Place(b._parentSelectRewardItems.Get(), 0.0f, -90.0f, 560.0f, 100.0f);
  Place(b._parentRandomRewardItems.Get(), 0.0f, -200.0f, 560.0f, 100.0f);
  Place(b._loopScroll.Get(), 0.0f, -40.0f, 620.0f, 130.0f);
  Place(b._Btn_QuestReward.Get(), 0.0f, -300.0f, 200.0f, 60.0f);
}

}  // namespace quest_local_Complete

void RegisterQuestCompleteTemplates() {
  engine::Templates::Register(kBoardCell, [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({120.0f, 120.0f});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    // The preferred size repeats the size delta, so a layout group that sizes its children by
    // preference keeps the cell at 120 by 120.
    le->preferredWidth = 120.0f;
    le->preferredHeight = 120.0f;
    auto* slot = t.Widget<UISlot_Popup_QuestBoard_Item>("");
    dungeon_ui::Show(slot->_Icon_Select.Get(), false);
  });
  RegisterWindowTemplate<UIPanel_QuestComplete>([](engine::TemplateContext&, UIPanel_QuestComplete& p) {
    if (p._board) BuildBoard(*p._board);
    // The board's own claim button is the panel's.
    if (p._board && p._board->_Btn_QuestReward && !p._Btn_QuestReward) p._Btn_QuestReward = p._board->_Btn_QuestReward;
    // When both the panel and the board have a button, the board's is switched off and its
    // reference moved to the panel's. From then on the board's Setup and the panel's click handler
    // work on the same button.
    if (p._board && p._board->_Btn_QuestReward && p._Btn_QuestReward && p._board->_Btn_QuestReward != p._Btn_QuestReward) {
      p._board->_Btn_QuestReward->gameObject()->SetActive(false);
      p._board->_Btn_QuestReward = p._Btn_QuestReward;
    }
    Place(p._board.Get(), 0.0f, 0.0f, 700.0f, 640.0f);
    Place(p._Btn_QuestReward.Get(), 0.0f, -300.0f, 200.0f, 60.0f);
    // The two layouts: the quest's rows, or the list of received items.
    if (p._board && p._itemGroup) {
      // The three item rows move under one group, so Open can switch the whole quest layout with a
      // single call.
      for (engine::Component* c : std::initializer_list<engine::Component*>{
               p._board->_parentRewardItems.Get(), p._board->_parentSelectRewardItems.Get(),
               p._board->_parentRandomRewardItems.Get()})
        if (c) c->transform()->SetParent(p._itemGroup->transform(), false);
    }
    // The list gets its own group in the same way, as the counterpart that Open shows for received
    // items.
    if (p._board && p._board->_loopScroll && p._itemGroupLoopScroll)
      p._board->_loopScroll->transform()->SetParent(p._itemGroupLoopScroll->transform(), false);
    if (p._board) {
      Place(p._itemGroup.Get(), 0.0f, 0.0f, 620.0f, 400.0f);
      Place(p._itemGroupLoopScroll.Get(), 0.0f, 0.0f, 620.0f, 140.0f);
      // Both layout groups become children of the board, so hiding the board on Close hides them
      // too.
      if (p._itemGroup) p._itemGroup->transform()->SetParent(p._board->transform(), false);
      if (p._itemGroupLoopScroll) p._itemGroupLoopScroll->transform()->SetParent(p._board->transform(), false);
      // The quest's layout until an opening picks one: the list shares the rows' place.
      dungeon_ui::Show(p._itemGroupLoopScroll.Get(), false);
    }
  });
  RegisterWindowTemplate<UIPanel_QuestRegistTalk>([](engine::TemplateContext&, UIPanel_QuestRegistTalk& p) {
    // The banner uses the board as BuildBoard leaves it. It only ever shows a quest, so it needs
    // no layout groups to switch between.
    if (p._board) BuildBoard(*p._board);
    Place(p._board.Get(), 0.0f, 0.0f, 700.0f, 640.0f);
  });
}

}  // namespace VORN
