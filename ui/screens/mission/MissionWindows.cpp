/*
 * Runs the mission board with its city toggles and list cells, and the popup that draws a finished
 * mission's reward. Show works out which cities are open and which one starts selected; UpdateUI
 * then rebuilds list, counters and refresh cost for the current period and city, and ends in
 * SetMissionData, which picks the one button that fits the mission's state. Button handlers send
 * requests or walk the player off, and replies are written to the quest book. Two events
 * subscribed in Awake redraw the board. Callbacks hold their window through an engine::Ref and
 * test it, because the window may be gone when they run.
 */
#include "ui/screens/mission/MissionWindows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Mission_records.h"
#include "messages/c2s/Quest_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMissionBasicTable.h"
#include "tables/gen/cMissionCountTable.h"
#include "tables/gen/cMissionRefreshCostTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cRandomRewardItemTable.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/quest/UIEntry_QuestInfo.h"
#include "world/manager/WorldManager.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace mission_types {
VORN_REGISTER_TYPE(UIPopup_MissionComplete)
VORN_REGISTER_TYPE(UIToggle_MissionCity)
VORN_REGISTER_TYPE(UISlot_MissionListItem)
VORN_REGISTER_TYPE(UIPanel_MissionMain)
}  // namespace mission_types

namespace mission_local {

namespace C2S = NetPacket::C2S;
using QuestState = cQuestData::E_QUEST_STATE;
inline void ShowMissionPart(engine::Component* c, bool on) { dungeon_ui::Show(c, on); }
constexpr const char* kAtlas = "UIAtlas_Common_Frame";
constexpr const char* kListCell = "UISlot_MissionListItem";

// Saturates instead of wrapping: 3,000,000,000 becomes 2147483647 and a negative count 0.
int32_t Count32(int64_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n < 0 ? 0 : n); }

std::string Localized(std::string_view key) { return TableManager::GetLocalizeString(key); }

void SetMissionLabel(Arvelin::UITextTMP* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Null while there is no DataManager, so callers test the result. The book belongs to the data
// manager; handlers fetch it anew rather than keep the pointer.
cQuestDatas* Book() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->QuestDatas() : nullptr;
}

// The walk goes over the whole table, and the !found test keeps the first match. An empty result
// means the city has no mission record; Awake then leaves its toggle without a handler.
std::shared_ptr<tbl::cMissionCountTable_Record> CityRecord(int64_t mainMapIndex) {
  std::shared_ptr<tbl::cMissionCountTable_Record> found;
  detail::ForEachRow(TableManager::missionCountTable(), [&](const auto& row) {
    if (!found && row && row->QUEST_MAP_INDEX == mainMapIndex) found = row;
  });
  return found;
}

// The board closes first: the walk then runs on the field screen.
void WalkTo(int64_t questIndex) {
  UIManager::CloseWindow<UIPanel_MissionMain>(false);
  if (WorldManager* world = WorldManager::inst()) world->SetAutoMoveQuest(questIndex, false);
}

// At least two digits: 3 reads "03".
std::string TwoDigits(int32_t n) { return n >= 0 && n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

}  // namespace mission_local
using namespace mission_local;

// ---- completion popup

void UIPopup_MissionComplete::DeclareFields(engine::WidgetFields<UIPopup_MissionComplete>& f) {
  using P = UIPopup_MissionComplete;
  f.Field("_board", &P::_board);
  f.Field("_title", &P::_title);
  f.Field("_openAni", &P::_openAni);
  f.Field("_familyExp", &P::_familyExp);
  f.Field("_exp", &P::_exp);
  f.Field("_vis", &P::_vis);
  f.Field("_RewardItems", &P::_RewardItems);
  f.Field("_btnRewardItems", &P::_btnRewardItems);
  f.Field("_btnClose", &P::_btnClose);
}

void UIPopup_MissionComplete::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_MissionComplete> self(this);
  for (size_t i = 0; i < _btnRewardItems.size(); ++i)
    dungeon_ui::Click(_btnRewardItems[i].Get(), [self, i] {
      // The state guard lets one tap through: SendPkt_QuestReward moves the state on before the
      // request goes out, and the next Open sets it back to Complete. The index i is captured per
      // card so the reply can be shown on the tapped one.
      if (self && self->_State == STATE::Complete) self->SendPkt_QuestReward(static_cast<int32_t>(i));
    });
  dungeon_ui::Click(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_MissionComplete>(false); });
}

void UIPopup_MissionComplete::Update() {
  // The cards unlock each time the opening animation ends.
  const bool playing = _openAni && _openAni->isPlaying();
  // Acts on the change from playing to stopped, so the cards are switched once per run and not in
  // each frame.
  if (_aniWasPlaying && !playing) SetCardsInteractable(true);
  _aniWasPlaying = playing;
}

void UIPopup_MissionComplete::OnDisable() {
  ShowMissionPart(_board.Get(), false);
  Arvelin::UIPopup::OnDisable();
}

void UIPopup_MissionComplete::OnDestroy() {
  // Stops the pending close timer, which would otherwise go on running after the popup is gone.
  _disposable.Dispose();
  _data.reset();
  Arvelin::UIPopup::OnDestroy();
}

void UIPopup_MissionComplete::SetCardsInteractable(bool on) {
  for (auto& card : _btnRewardItems)
    if (card) card->SetInteractable(on);
}

// Takes the finished quest and an actor id, both optional. Without a quest the popup still opens,
// with an empty title and zero amounts, as the table records below are tested before use. The
// cards stay locked until the opening animation ends, and the close button stays hidden until a
// reply has come.
VORN_OPEN_SHAPE(UIPopup_MissionComplete, Opt<std::shared_ptr<cQuestData>>, Opt<int32_t>)
void UIPopup_MissionComplete::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Cleared before the arguments are read, so an opening with fewer arguments cannot inherit the
  // quest or actor of the one before.
  _data.reset();
  _actorID = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_data);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_actorID);
  // A close timer left from the last reward would shut this new opening.
  _disposable.Dispose();
  _State = STATE::Complete;
  ShowMissionPart(_btnClose.Get(), false);
  ShowMissionPart(_board.Get(), true);
  const auto* basic = _data ? _data->BasicTable().get() : nullptr;
  if (_title) _title->SetStringKey(basic ? basic->QUEST_TITLE.str() : std::string());
  const auto reward = _data ? _data->RewardTable() : nullptr;
  SetMissionLabel(_familyExp.Get(), Arvelin::Extensions::ToStringStat(reward ? reward->FAMILY_EXP : 0));
  SetMissionLabel(_exp.Get(), Arvelin::Extensions::ToStringStat(reward ? reward->CHARACTER_EXP : 0));
  // Only the first item slot of the reward is looked at. If it holds anything other than VIS, the
  // label reads 0.
  const bool vis = reward && reward->ITEM_INDEX_01 > 0 && Extensions::IsVIS(reward->ITEM_INDEX_01);
  SetMissionLabel(_vis.Get(), vis ? Arvelin::Extensions::ToStringMoney(reward->ITEM_COUNT_01) : std::string("0"));

  // Collects the rows that share the reward's drop index, in table order. They are what the draw
  // may give, not what it gave; the reply decides that.
  std::vector<std::shared_ptr<tbl::cRandomRewardItemTable_Record>> candidates;
  if (reward && reward->ITEM_RANDOM_DROP_INDEX > 0)
    detail::ForEachRow(TableManager::randomRewardItemTable(), [&](const auto& row) {
      if (row && row->REWARD_INDEX == reward->ITEM_RANDOM_DROP_INDEX) candidates.push_back(row);
    });
  // Candidates beyond the number of cards are not shown, and icons beyond the number of candidates
  // are hidden.
  for (size_t i = 0; i < _RewardItems.size(); ++i) {
    UIItemIcon* icon = _RewardItems[i].Get();
    if (i < candidates.size()) {
      // The card has to be shown again because the last reward may have turned it over, which
      // hides it.
      ShowMissionPart(_btnRewardItems[i].Get(), true);
      ShowMissionPart(icon, true);
      if (icon)
        icon->Setup(engine::AnyList{engine::Any(candidates[i]->REWARD_ITEM_INDEX),
                                    engine::Any(Count32(candidates[i]->REWARD_ITEM_STACK_COUNT))});
    } else {
      ShowMissionPart(icon, false);
    }
  }
  SetCardsInteractable(false);
  if (_openAni) {
    // Hide switches the animation's object off, so it is made active before the clip is rewound
    // and played.
    _openAni->gameObject()->SetActive(true);
    _openAni->Rewind();
    _openAni->Play();
  }
  // A popup without its animation is tappable at once.
  if (!_openAni || !_openAni->isPlaying()) SetCardsInteractable(true);
  // Gives Update its starting value. Without it, a clip that ends before the next Update would
  // never show as a change, and the cards would stay locked.
  _aniWasPlaying = _openAni && _openAni->isPlaying();
}

// Without a quest book nothing changes, so the state stays Complete and a later tap can try again.
// Otherwise the card and the new state are stored before the request goes out: OnReply reads the
// card, and the state blocks a second tap.
void UIPopup_MissionComplete::SendPkt_QuestReward(int32_t index) {
  cQuestDatas* book = Book();
  if (!book) return;
  _btnIndex = index;
  _State = STATE::SendPK_Complete;
  engine::Ref<UIPopup_MissionComplete> self(this);
  // The choice is always 0: the tapped card only shows where the draw lands.
  book->SendPkt_QuestReward(_data, _actorID, 0, [self](std::shared_ptr<C2S::sNetRecv_QuestRewardT> reply) {
    if (self) self->OnReply(reply);
  });
}

// A missing reply is treated as a failure. A failure shows the error and closes the popup at once;
// a success puts the drawn item on the tapped card and starts the delayed close.
void UIPopup_MissionComplete::OnReply(const std::shared_ptr<C2S::sNetRecv_QuestRewardT>& reply) {
  if (!reply || reply->Result != eNetResultType::SUCCESS) {
    Utils::OpenErrorMsg(reply ? reply->Result : eNetResultType::FAIL);
    ShowMissionPart(_board.Get(), false);
    UIManager::CloseWindow<UIPopup_MissionComplete>(false);
    return;
  }
  const size_t card = static_cast<size_t>(_btnIndex);
  // The reply may carry no random reward. The cards are then left as they are, but the popup still
  // goes on to its close button and timer.
  if (reply->RandomRewardInfo && reply->RandomRewardInfo->ItemIdx > 0 && card < _RewardItems.size() &&
      _RewardItems[card]) {
    engine::Ref<Arvelin::UIButton> back = _btnRewardItems[card];
    // The card's back is not hidden here: the icon gets this callback with the item. It holds the
    // button by Ref, so it does not depend on the popup still being there.
    const std::function<void()> turnOver = [back] { ShowMissionPart(back.Get(), false); };
    ShowMissionPart(_RewardItems[card].Get(), true);
    _RewardItems[card]->Setup(engine::AnyList{engine::Any(reply->RandomRewardInfo->ItemIdx),
                                              engine::Any(Count32(reply->RandomRewardInfo->ItemCnt)),
                                              engine::Any(turnOver)});
  }
  // From here the player can close the popup by hand; the timer below does it otherwise.
  ShowMissionPart(_btnClose.Get(), true);
  engine::Ref<UIPopup_MissionComplete> self(this);
  _disposable.Dispose();
  _disposable = rx::Timer(kCloseDelay).Subscribe([self](int64_t) {
    if (!self) return;
    // The handle is dropped before closing, so Close finds nothing to dispose while the timer's
    // own callback is still running.
    self->_disposable = {};
    UIManager::CloseWindow<UIPopup_MissionComplete>(false);
  });
}

void UIPopup_MissionComplete::Close(engine::AnyArgs args_) {
  // Closing by hand has to stop the timer as well, or it would fire later and could shut a popup
  // opened in the meantime.
  _disposable.Dispose();
  _disposable = {};
  ShowMissionPart(_board.Get(), false);
  Arvelin::UIPopup::Close(std::move(args_));
}

void UIPopup_MissionComplete::Hide() {
  // Open switches this object on again before it plays the clip.
  if (_openAni) _openAni->gameObject()->SetActive(false);
  ShowMissionPart(_board.Get(), false);
  Arvelin::UIPopup::Hide();
}

// ---- city toggle

void UIToggle_MissionCity::DeclareFields(engine::WidgetFields<UIToggle_MissionCity>& f) {
  f.Field("_icon", &UIToggle_MissionCity::_icon);
  f.Field("_title", &UIToggle_MissionCity::_title);
  f.Field("_redDots", &UIToggle_MissionCity::_redDots);
}

// Binds the toggle to a city and loads its icon. A city without a record keeps its present icon
// and title.
void UIToggle_MissionCity::SetMapIndex(int64_t index, ePeriodType mainTab) {
  mapIndex = index;
  _mainTab = mainTab;
  _table = CityRecord(index);
  if (!_table) return;
  // Sprites may arrive late and out of order. Setting city A and then B hands out tickets 1 and 2;
  // when A's sprite comes in after that, it finds 2 and is dropped, so B's icon is not
  // overwritten.
  const uint32_t ticket = ++_iconTicket;
  engine::Ref<UIToggle_MissionCity> self(this);
  UIManagerSprites::LoadSprite(kAtlas, _table->MISSION_TAP_ASSETKEY.str(), [self, ticket](engine::Sprite* sprite) {
    if (self && sprite && self->_iconTicket == ticket && self->_icon) self->_icon->SetSprite(sprite);
  });
  UpdateTitle();
}

// The title counts the accepted missions of the current period, so it has to be rewritten when the
// period changes.
void UIToggle_MissionCity::SetMainTabType(ePeriodType mainTab) {
  _mainTab = mainTab;
  UpdateTitle();
}

void UIToggle_MissionCity::UpdateTitle() {
  // Tries again when SetMapIndex found no record or has not run yet; without one the title stays
  // as it was.
  if (!_table) _table = CityRecord(mapIndex);
  if (!_table) return;
  const cQuestDatas* book = Book();
  const int32_t accepted = book ? book->GetAcceptedMissionCount(static_cast<int32_t>(_mainTab), mapIndex) : 0;
  SetMissionLabel(_title.Get(), dungeon_ui::Localized("UI_MISSION_TAP_CITY_NAME",
                                               {Localized(_table->MISSION_STRKEY.view()), TwoDigits(accepted)}));
}

void UIToggle_MissionCity::UpdateRedDot(const runtime::Dictionary<int64_t, int32_t>* counts) {
  // The dictionary is keyed by city. A null one, passed when the current period has no entry,
  // turns the dot off.
  ShowMissionPart(_redDots.Get(), counts && counts->ContainsKey(mapIndex));
}

// ---- list cell

void UISlot_MissionListItem::DeclareFields(engine::WidgetFields<UISlot_MissionListItem>& f) {
  using S = UISlot_MissionListItem;
  f.Field("_btn", &S::_btn);
  f.Field("_imgClass", &S::_imgClass);
  f.Field("_txtMain", &S::_txtMain);
  f.Field("_txtSub", &S::_txtSub);
  f.Field("_goCheck", &S::_goCheck);
  f.Field("_goDoing", &S::_goDoing);
  f.Field("_selected", &S::_selected);
}

void UISlot_MissionListItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_MissionListItem> self(this);
  // Wired once, while Setup replaces _data and _onClick. The handler reads both at the time of the
  // tap, so a cell that is set up again reports the mission it shows now.
  dungeon_ui::Click(_btn.Get(), [self] {
    if (self && self->_onClick) self->_onClick(self->_data);
  });
}

// The arguments are the quest, the selected quest and the click callback, in the order in which
// UpdateUI builds its rows. The old values are cleared first, since a cell can be set up more than
// once.
void UISlot_MissionListItem::Setup(const engine::AnyArgs& args_) {
  _data.reset();
  _onClick = nullptr;
  std::shared_ptr<cQuestData> selected;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_data);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(selected);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(_onClick);
  // Runs before the early return, so a cell left without a quest also loses its selection mark.
  SetSelcted(selected);
  if (!_data) return;
  const auto& mission = _data->MissionTable();
  if (mission) {
    // Works as in the city toggle: a sprite requested for the mission shown earlier is dropped
    // when it arrives late.
    const uint32_t ticket = ++_iconTicket;
    engine::Ref<UISlot_MissionListItem> self(this);
    UIManagerSprites::LoadSprite(kAtlas, mission->GetDifficultyTypeIcon(), [self, ticket](engine::Sprite* sprite) {
      if (self && sprite && self->_iconTicket == ticket && self->_imgClass) self->_imgClass->SetSprite(sprite);
    });
  }
  const auto& basic = _data->BasicTable();
  SetMissionLabel(_txtMain.Get(), basic ? Localized(basic->QUEST_TITLE.view()) : std::string());
  // Three cases: a mission without a map gets the "no position" text, a known map its title, and a
  // map index with no row an empty label.
  const int64_t place = mission ? mission->MISSION_MAP_INDEX : 0;
  std::string placeText = Localized("UI_MISSION_INFO_NOT_POSITION");
  if (place >= 1) {
    const auto map = detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(place));
    placeText = map ? Localized(map->MAP_TITLE_STRKEY.view()) : std::string();
  }
  SetMissionLabel(_txtSub.Get(), std::move(placeText));
  ShowMissionPart(_goDoing.Get(), _data->State() == QuestState::QUEST_DOING);
  ShowMissionPart(_goCheck.Get(), _data->State() == QuestState::QUEST_CAN_COMPLETE);
}

void UISlot_MissionListItem::SetSelcted(const std::shared_ptr<cQuestData>& value) {
  // Compares pointers, not quest indexes, so the selection has to be the same object as the cell's
  // quest. The _data test keeps an empty cell from matching an empty selection.
  ShowMissionPart(_selected.Get(), _data && value == _data);
}

// ---- mission screen

void UIPanel_MissionMain::DeclareFields(engine::WidgetFields<UIPanel_MissionMain>& f) {
  using P = UIPanel_MissionMain;
  // The city toggles have no entry here: the template at the end of the file creates them from the
  // map table and fills _tglCityTabs itself.
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_tglMain", &P::_tglMain);
  f.Field("_goMainRedDots", &P::_goMainRedDots);
  LoopListField(f, "_LoopScroll", &P::_LoopScroll, {kListCell, {420.0f, 480.0f}});
  f.Field("_Area_Info", &P::_Area_Info,
          std::function<UIEntry_QuestInfo*(engine::TemplateContext&, const std::string&)>(&QuestInfoAt));
  f.Field("_btnQuestAccept", &P::_btnQuestAccept);
  f.Field("_btnQuestCancel", &P::_btnQuestCancel);
  f.Field("_btnQuestReward", &P::_btnQuestReward);
  f.Field("_txtAcceptCount", &P::_txtAcceptCount);
  f.Field("_txtCompleteCount", &P::_txtCompleteCount);
  f.Field("_btnReflash", &P::_btnReflash);
  f.Field("_txtReflash", &P::_txtReflash);
  f.Field("_ReflashCost", &P::_ReflashCost);
  f.Field("_txtReflashNotice", &P::_txtReflashNotice);
}

void UIPanel_MissionMain::Awake() {
  UIPanel_Active::Awake();
  if (_LoopScroll) _LoopScroll->ClearCells();
  engine::Ref<UIPanel_MissionMain> self(this);
  dungeon_ui::Click(_btnHome.Get(), [] { UIManager::CloseWindowToHome(false); });
  dungeon_ui::Click(_btnBack.Get(), [] { UIManager::CloseWindow<UIPanel_MissionMain>(false); });
  // Toggle k stands for the period DAILY + k, so the toggles have to keep the order of the enum.
  // The handler also runs when a toggle goes off; only the one going on counts.
  for (size_t k = 0; k < _tglMain.size(); ++k)
    if (_tglMain[k])
      Arvelin::Extensions::SetEvent(_tglMain[k].Get(), std::function<void(bool)>([self, k](bool on) {
                                      if (self && on)
                                        self->SetMainTab(static_cast<ePeriodType>(
                                            static_cast<int32_t>(ePeriodType::DAILY) + static_cast<int32_t>(k)));
                                    }));
  const auto& cities = TableManager::mainMapIndexList();
  // Toggles and cities are paired by position. A city without a mission record gets no handler.
  for (size_t i = 0; i < _tglCityTabs.size() && i < cities.size(); ++i) {
    const int64_t city = cities[i];
    if (!_tglCityTabs[i] || !CityRecord(city)) continue;
    Arvelin::Extensions::SetEvent(static_cast<Arvelin::UIToggle*>(_tglCityTabs[i].Get()),
                                  std::function<void(bool)>([self, city](bool on) {
                                    if (self && on) self->SetCityTab(city);
                                  }));
  }
  dungeon_ui::Click(_btnQuestAccept.Get(), [self] {
    if (self) self->OnAccept();
  });
  dungeon_ui::Click(_btnQuestCancel.Get(), [self] {
    if (self) self->OnCancel();
  });
  dungeon_ui::Click(_btnQuestReward.Get(), [self] {
    if (self) self->OnReward();
  });
  dungeon_ui::Click(_btnReflash.Get(), [self] {
    if (self) self->OnReflash();
  });
  _subscriptions.push_back(
      EventManager::OnEventAsObservable(eEventType::MISSION_UPDATE_ACCEPT_DATA).Subscribe([self](const auto&) {
        if (self) self->UpdateUI();
      }));
  // A changed quest state touches the accepted counts in the city titles, the red dots and the
  // list, so all three are redrawn. Hidden toggles are passed over; Show sets a toggle's city when
  // it shows it.
  _subscriptions.push_back(EventManager::OnEventAsObservable(eEventType::QUEST_SET_STATE).Subscribe([self](const auto&) {
    if (!self) return;
    for (auto& city : self->_tglCityTabs)
      if (city && city->gameObject()->activeSelf()) city->UpdateTitle();
    self->UpdateRedDot();
    self->UpdateUI();
  }));
}

void UIPanel_MissionMain::OnDestroy() {
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  // The selection is shared rather than held per panel (the cancel callbacks use it without an
  // instance), so it has to be cleared here or it would outlive the board.
  SelectedQuestData.reset();
  UIPanel_Active::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_MissionMain, Args<>)
void UIPanel_MissionMain::Open(engine::AnyArgs args_) { UIPanel_Active::Open(std::move(args_)); }

// Starts the board on the daily period and walks the mission count table in row order to find the
// open cities. It does not call UpdateUI itself: the list is drawn when one of the events
// subscribed in Awake arrives, or on a change of city.
void UIPanel_MissionMain::Show() {
  UIPanel_Active::Show();
  _mainTab = ePeriodType::DAILY;
  // All toggles are hidden first, so that activeSelf below tells whether this walk has already set
  // one up.
  for (auto& city : _tglCityTabs) ShowMissionPart(city.Get(), false);
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const auto here = detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(dm->curMapIndex()));
  const int64_t hereCity = here ? here->MAIN_MAP_INDEX : 0;
  const auto& cities = TableManager::mainMapIndexList();
  int32_t chosen = -1;
  bool matched = false;
  bool locked = false;
  detail::ForEachRow(TableManager::missionCountTable(), [&](const auto& row) {
    if (locked || !row) return;
    // A locked city closes itself and every city after it.
    if (row->PRECEDE_QUEST_INDEX > 0 && !dm->IsHasClearQuest(row->PRECEDE_QUEST_INDEX)) {
      locked = true;
      return;
    }
    const auto at = std::find(cities.begin(), cities.end(), row->QUEST_MAP_INDEX);
    if (at != cities.end()) {
      const auto p = static_cast<size_t>(at - cities.begin());
      // Until the player's own city turns up, each open city replaces the choice before it. With A
      // and B open and C locked, a player in A starts on A, and a player in C or elsewhere starts
      // on B, the last open one.
      if (!matched) {
        chosen = static_cast<int32_t>(p);
        _curMapIndex = row->QUEST_MAP_INDEX;
        matched = hereCity == row->QUEST_MAP_INDEX;
      }
      if (p < _tglCityTabs.size() && _tglCityTabs[p] && !_tglCityTabs[p]->gameObject()->activeSelf()) {
        _tglCityTabs[p]->SetMapIndex(row->QUEST_MAP_INDEX, _mainTab);
        ShowMissionPart(_tglCityTabs[p].Get(), true);
      }
    }
    // Each open row overwrites the limits, so those of the last open row remain and apply to the
    // whole period, not to a single city.
    maxCounts[static_cast<int32_t>(ePeriodType::DAILY)] = row->DAILY_MAX;
    maxCounts[static_cast<int32_t>(ePeriodType::WEEKLY)] = row->WEEKLY_MAX;
    maxCounts[static_cast<int32_t>(ePeriodType::MONTHLY)] = row->MONTHLY_MAX;
  });
  // Set without notifying, as the handlers would otherwise run SetMainTab and SetCityTab while the
  // board is still being set up.
  for (size_t k = 0; k < _tglMain.size(); ++k)
    if (_tglMain[k]) _tglMain[k]->SetIsOnWithoutNotify(k == 0);
  // With no open city the first toggle is marked, although it is hidden.
  const size_t on = chosen < 0 ? 0 : static_cast<size_t>(chosen);
  for (size_t i = 0; i < _tglCityTabs.size(); ++i)
    if (_tglCityTabs[i]) _tglCityTabs[i]->SetIsOnWithoutNotify(i == on);
  UpdateRedDot();
  dm->RefreshMission(static_cast<int32_t>(_mainTab));
  // The daily tab comes on without its handler: its reset notice is written here.
  SetMainTab(_mainTab);
}

// Calling it with the current period skips the refresh and only rewrites the reset notice; Show
// relies on that. A real change also passes the period to the city toggles and asks for that
// period's missions.
void UIPanel_MissionMain::SetMainTab(ePeriodType mainTab) {
  if (mainTab != _mainTab) {
    _mainTab = mainTab;
    for (auto& city : _tglCityTabs)
      if (city) city->SetMainTabType(_mainTab);
    if (DataManager* dm = DataManager::inst()) dm->RefreshMission(static_cast<int32_t>(_mainTab));
  }
  const char* key = _mainTab == ePeriodType::WEEKLY    ? "UI_MISSION_RESET_WEEKLY"
                    : _mainTab == ePeriodType::MONTHLY ? "UI_MISSION_RESET_MONTHLY"
                                                       : "UI_MISSION_RESET_DAILY";
  // The hour is shown on the device's local clock. It stays 0 when the book has no refresh time
  // for the period.
  int32_t hour = 0;
  if (const cQuestDatas* book = Book())
    if (const auto* at = book->MissionRefreshCostTimes().Find(static_cast<int32_t>(_mainTab)))
      hour = at->ToLocalTime().Hour();
  if (_txtReflashNotice) _txtReflashNotice->SetText(dungeon_ui::Localized(key, {hour}));
}

void UIPanel_MissionMain::SetCityTab(int64_t index) {
  // Choosing the current city again would rebuild the list and throw the selection back to its
  // first row.
  if (index == _curMapIndex) return;
  _curMapIndex = index;
  // A city without missions keeps the earlier choice; its details show what the buttons act on.
  UpdateUI();
}

// Rebuilds the whole board from the quest book. It has to compute _acceptCount before it hands
// over to SetMissionData, which uses that number to enable or disable the accept button.
void UIPanel_MissionMain::UpdateUI() {
  cQuestDatas* book = Book();
  if (!book) return;
  const int32_t period = static_cast<int32_t>(_mainTab);
  const cQuestDatas::QuestList list = book->GetMissionList(period, _curMapIndex);
  // Each rebuild selects the first mission of the list, also after an accept, a cancel or a
  // refresh.
  if (!list.empty()) _selectedData = list.front();
  engine::Ref<UIPanel_MissionMain> self(this);
  const UISlot_MissionListItem::OnClick onClick = [self](std::shared_ptr<cQuestData> quest) {
    if (self) self->SetMissionData(std::move(quest));
  };
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(list.size());
  // The three values are the arguments of the cell's Setup, in its order. SetMissionData later
  // overwrites the second one, so its position matters there too.
  for (const auto& quest : list)
    rows.push_back(UILoopScrollRect::Row{engine::Any(quest), engine::Any(_selectedData), engine::Any(onClick)});
  if (_LoopScroll) _LoopScroll->InitItemSetupArguments(rows);

  const auto maxAt = maxCounts.find(period);
  // A period has no entry until Show has walked past an open city; the fallback is used until
  // then.
  const int32_t max = maxAt == maxCounts.end() ? kMaxWhenMissing : maxAt->second;
  const int32_t done = book->GetCompleteMissionCount(period);
  // With a limit of 10, 3 completed and 2 accepted, 5 remain. Map index 0 is passed instead of the
  // chosen city, as the limit belongs to the period. The result can fall below zero.
  _acceptCount = max - done - book->GetAcceptedMissionCount(period, 0);
  SetMissionLabel(_txtAcceptCount.Get(), dungeon_ui::Localized("UI_MISSION_ACCEPT_MAX", {_acceptCount}));
  SetMissionLabel(_txtCompleteCount.Get(), dungeon_ui::Localized("UI_MISSION_COMPLETE_MAX", {done, max}));

  std::shared_ptr<tbl::cMissionRefreshCostTable_Record> cost;
  // Fills `cost` as well. If it stays empty, the price is hidden, while the button depends only on
  // the number of refreshes left.
  const int32_t left = book->GetMissionRefreshCostCount(period, cost);
  if (_btnReflash) _btnReflash->SetIsDisabledState(left < 1);
  SetMissionLabel(_txtReflash.Get(), dungeon_ui::Localized("UI_MISSION_BUTTON_REFRESH", {left}));
  ShowMissionPart(_ReflashCost.Get(), static_cast<bool>(cost));
  if (cost && _ReflashCost) _ReflashCost->Set(cost->COST_TYPE, int64_t{cost->COST_VALUE}, false);
  SetMissionData(_selectedData);
}

// Moves the selection to a mission and sets details and buttons to match. It is both the cells'
// click handler and the last step of UpdateUI.
void UIPanel_MissionMain::SetMissionData(std::shared_ptr<cQuestData> questData) {
  _selectedData = questData;
  if (_LoopScroll) {
    // The stored arguments are changed as well as the visible cells: a cell scrolled in later is
    // set up from them and would otherwise mark the old choice.
    for (auto& row : _LoopScroll->ItemSetupArgList())
      if (row.size() > 1) row[1] = engine::Any(questData);
    for (const auto& cell : _LoopScroll->ViewItemList())
      if (auto* item = dynamic_cast<UISlot_MissionListItem*>(cell.Get())) item->SetSelcted(questData);
  }
  const auto hideAll = [this]() {
    for (auto* button : {_btnQuestAccept.Get(), _btnQuestCancel.Get(), _btnQuestReward.Get()})
      ShowMissionPart(button, false);
  };
  if (!questData) {
    SelectedQuestData.reset();
    hideAll();
    ShowMissionPart(_Area_Info.Get(), false);
    return;
  }
  cQuestDatas* book = Book();
  cQuestDatas::QuestPtr record;
  // The quest is looked up again by index, so the details and buttons work on the book's own
  // record and not on the object that the list row holds.
  if (!book || !book->TryGetQuestData(questData->Index(), record) || !record) {
    MyDebug::LogError(
        runtime::Format("UIPanel_MissionMain.SetMissionData : Not find TotalQuestList : {0}", {questData->Index()}));
    return;
  }
  SelectedQuestData = record;
  hideAll();
  // One button at most is shown. A completed mission can be accepted again, so it shares the
  // accept button with a new one; other states show none.
  switch (record->State()) {
    case QuestState::QUEST_CAN_ACCEPT:
    case QuestState::QUEST_COMPLETE:
      ShowMissionPart(_btnQuestAccept.Get(), true);
      // Below zero as well: more taken than the period allows.
      if (_btnQuestAccept) _btnQuestAccept->SetIsDisabledState(_acceptCount <= 0);
      break;
    case QuestState::QUEST_DOING: ShowMissionPart(_btnQuestCancel.Get(), true); break;
    case QuestState::QUEST_CAN_COMPLETE: ShowMissionPart(_btnQuestReward.Get(), true); break;
    default: break;
  }
  if (_Area_Info) _Area_Info->Setup(engine::AnyList{engine::Any(record)});
  ShowMissionPart(_Area_Info.Get(), true);
}

// The number left comes from the last UpdateUI. At zero or below, the player gets the limit
// message and nothing is sent.
void UIPanel_MissionMain::OnAccept() {
  if (_acceptCount < 1) {
    Utils::OpenMsg("ERRMSG_MISSION_LIST_MAX");
    return;
  }
  const auto quest = SelectedQuestData;
  if (!quest || (quest->State() != QuestState::QUEST_CAN_ACCEPT && quest->State() != QuestState::QUEST_COMPLETE))
    return;
  const int64_t index = quest->Index();
  // A remote mission is accepted by request from the board; any other one closes the board and
  // walks the player there.
  if (quest->IsRemote()) {
    engine::Ref<UIPanel_MissionMain> self(this);
    statedetail::SendOrRefuse<C2S::sNetRecv_QuestAcceptT>(
        [&](NetworkManager& nm, auto cb) { nm.SendQuestAccept(index, 0, std::move(cb)); },
        [self](std::shared_ptr<C2S::sNetRecv_QuestAcceptT> reply) {
          if (self) self->OnAcceptReply(*reply);
        });
    return;
  }
  WalkTo(index);
}

void UIPanel_MissionMain::OnAcceptReply(const C2S::sNetRecv_QuestAcceptT& reply) {
  if (reply.Result != eNetResultType::SUCCESS) {
    // A refused accept frees the held effect popups, as the quest board's refusal does.
    UIManager::SetIsStopedUIEffectEvent(false);
    Utils::OpenErrorMsg(reply.Result);
    return;
  }
  cQuestDatas* book = Book();
  if (!book) return;
  cQuestDatas::QuestPtr record;
  // Uses the index in the reply, not the current selection, which may have moved while the request
  // was under way.
  if (!book->TryGetQuestData(reply.QuestIdx, record) || !record) return;
  SelectedQuestData = record;
  // Taken off the list of offers before the state changes, so a redraw caused by the new state
  // already finds it gone.
  book->RemoveAcceptMission(record);
  book->UpdateQuestState(reply.QuestIdx, QuestState::QUEST_DOING);
}

void UIPanel_MissionMain::OnCancel() {
  if (!SelectedQuestData) return;
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = Localized("UI_POPUP_NOTIFICATION_TOP");
  params->contents = Localized("UI_POPUP_CANCEL_DESC");
  // The texts follow the buttons: the left one cancels the dialog and the right one confirms,
  // which is why the callback acts on RightButton alone.
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {Localized("UI_CANCEL_BUTTON"), Localized("UI_OK_BUTTON")};
  engine::Ref<UIPanel_MissionMain> self(this);
  params->onClickAction = [self](eDialogButtonType pressed) {
    UIManager::CloseWindow<UIPopup_Common>(false);
    cQuestDatas* book = Book();
    // The selection is read when the dialog is answered, not when it opened, so it can be empty by
    // now and is tested again.
    if (pressed != eDialogButtonType::RightButton || !self || !book || !SelectedQuestData) return;
    book->SendPkt_QuestCancel(SelectedQuestData, [self](int64_t index) {
      cQuestDatas* again = Book();
      if (!self || !again) return;
      // The answer names the cancelled quest. If the player has selected another one since, the
      // cancelled one is fetched from the book, so the right mission goes back among the offers.
      if (!SelectedQuestData || SelectedQuestData->Index() != index) SelectedQuestData = again->GetQuestData(index);
      again->AddAcceptMission(SelectedQuestData);
      self->UpdateUI();
    });
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

void UIPanel_MissionMain::OnReward() {
  const auto quest = SelectedQuestData;
  if (!quest || quest->State() != QuestState::QUEST_CAN_COMPLETE) return;
  // A remote mission is paid out through the popup, with 0 as the actor id; for any other the
  // player walks to where it ends.
  if (quest->IsRemote()) {
    UIManager::OpenWindow<UIPopup_MissionComplete>(engine::AnyList{engine::Any(quest), engine::Any(int32_t{0})});
    return;
  }
  WalkTo(quest->Index());
}

void UIPanel_MissionMain::OnReflash() {
  cQuestDatas* book = Book();
  if (!book) return;
  std::shared_ptr<tbl::cMissionRefreshCostTable_Record> cost;
  // Read afresh rather than taken from the label, so the check holds even if the board has not
  // been redrawn since the last refresh.
  const int32_t left = book->GetMissionRefreshCostCount(static_cast<int32_t>(_mainTab), cost);
  if (left < 1) {
    Utils::OpenMsg("ERRMSG_MISSION_REFRESH_MAX_FAIL");
    return;
  }
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = Localized("UI_POPUP_REFRESH");
  args->contents = Localized("UI_POPUP_DESC") + " \n\n " + dungeon_ui::Localized("UI_POPUP_REFRESH_COUNT", {left});
  if (cost) args->currencies.Add(static_cast<int64_t>(cost->COST_TYPE), int64_t{cost->COST_VALUE});
  engine::Ref<UIPanel_MissionMain> self(this);
  // Period and city are copied now, so the refresh applies to the list the player was looking at,
  // whatever tab is current when the dialog or the reply comes back.
  const ePeriodType period = _mainTab;
  const int64_t city = _curMapIndex;
  args->onClickAction = [self, period, city](bool ok) {
    UIManager::CloseWindow<UIPopup_Common_Cost>(false);
    if (!ok || !self) return;
    statedetail::SendOrRefuse<C2S::sNetRecv_MissionRefreshT>(
        [&](NetworkManager& nm, auto cb) {
          nm.SendMissionRefresh(static_cast<eNetQuestPeriodType>(period), city, std::move(cb));
        },
        [self, city](std::shared_ptr<C2S::sNetRecv_MissionRefreshT> reply) {
          if (self) self->OnRefreshReply(*reply, city);
        });
  };
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

void UIPanel_MissionMain::OnRefreshReply(const C2S::sNetRecv_MissionRefreshT& reply, int64_t city) {
  if (reply.Result != eNetResultType::SUCCESS) {
    Utils::OpenErrorMsg(reply.Result);
    return;
  }
  cQuestDatas* book = Book();
  if (!book) return;
  // The new offers are stored under the city the request was made for. UpdateUI then draws the
  // current city, which may be another one.
  book->SetMissionAcceptList(reply, city);
  UpdateUI();
}

void UIPanel_MissionMain::UpdateRedDot() {
  const cQuestDatas* book = Book();
  // Counts are held by period and, within it, by city. Emptying them first makes the dots go off
  // when there is no book.
  canCompleteCounts = {};
  if (book) book->TryGetCanCompleteMissionCount(canCompleteCounts);
  for (size_t k = 0; k < _goMainRedDots.size(); ++k)
    ShowMissionPart(_goMainRedDots[k].Get(), canCompleteCounts.ContainsKey(static_cast<int32_t>(ePeriodType::DAILY) +
                                                                 static_cast<int32_t>(k)));
  // The period dots cover all periods, but the city dots only the current one. Find gives null
  // when that period has nothing to claim, and the cities then turn their dots off.
  const auto* counts = canCompleteCounts.Find(static_cast<int32_t>(_mainTab));
  for (auto& city : _tglCityTabs)
    if (city && city->gameObject()->activeSelf()) city->UpdateRedDot(counts);
}

// ---- templates

void RegisterMissionScreenTemplates() {
  engine::Templates::RegisterDefault<UISlot_MissionListItem>(
      {}, [](engine::TemplateContext& t, UISlot_MissionListItem& s) {
        SizeCell(t, 420.0f, 90.0f);
        Place(s._btn.Get(), 0.0f, 0.0f, 420.0f, 90.0f);
        // The cell's texts and marks sit on its button, so a tap on them is the button's.
        for (engine::Component* part : std::initializer_list<engine::Component*>{
                 s._imgClass.Get(), s._txtMain.Get(), s._txtSub.Get(), s._goCheck.Get(), s._goDoing.Get(),
                 s._selected.Get()})
          if (part && s._btn) part->transform()->SetParent(s._btn->transform(), false);
        // The marks start hidden; Setup shows those that fit the mission.
        ShowMissionPart(s._goCheck.Get(), false);
        ShowMissionPart(s._goDoing.Get(), false);
        ShowMissionPart(s._selected.Get(), false);
      });
  RegisterWindowTemplate<UIPopup_MissionComplete>([](engine::TemplateContext& t, UIPopup_MissionComplete& p) {
    Place(p._board.Get(), 0.0f, 0.0f, 700.0f, 600.0f);
    Place(p._title.Get(), 0.0f, 240.0f, 600.0f, 50.0f);
    Place(p._familyExp.Get(), -200.0f, 160.0f, 180.0f, 40.0f);
    Place(p._exp.Get(), 0.0f, 160.0f, 180.0f, 40.0f);
    Place(p._vis.Get(), 200.0f, 160.0f, 180.0f, 40.0f);
    // Card i stands at x = -240 + 160 * i, so the third one is at 80. Icon and card share the same
    // place and size.
    float x = -240.0f;
    for (size_t i = 0; i < UIPopup_MissionComplete::kCards; ++i, x += 160.0f) {
      // The card's back lies over its icon until the drawn reward turns it.
      if (UIItemIcon* icon = p._RewardItems[i].Get()) {
        icon->transform()->SetParent(p._board->transform(), false);
        Place(icon, x, 0.0f, 140.0f, 180.0f);
      }
      // Parented after its icon, because later siblings are drawn on top.
      if (Arvelin::UIButton* card = p._btnRewardItems[i].Get()) {
        card->transform()->SetParent(p._board->transform(), false);
        Place(card, x, 0.0f, 140.0f, 180.0f);
      }
    }
    Place(p._btnClose.Get(), 0.0f, -240.0f, 200.0f, 60.0f);
    // These parts become children of the board, so hiding the board, as Close, Hide and a failed
    // reply do, hides them with it.
    for (engine::Component* part : std::initializer_list<engine::Component*>{
             p._title.Get(), p._familyExp.Get(), p._exp.Get(), p._vis.Get(), p._btnClose.Get()})
      if (part) part->transform()->SetParent(p._board->transform(), false);
    // The clip moves nothing, but its length matters: the cards unlock when it ends, after half a
    // second unless the template sets another value.
    if (p._openAni) p._openAni->AddClip(engine::AnimationClip{"Ani_MissionComplete", t.Value("openClipLength", 0.5f), {}});
  });
  RegisterWindowTemplate<UIPanel_MissionMain>([](engine::TemplateContext& t, UIPanel_MissionMain& p) {
    BuildTabSet(*p.gameObject(), p._tglMain, std::nullopt);
    // One toggle per city of the map table, in its order.
    const int cities = t.Value("cities", static_cast<int>(TableManager::mainMapIndexList().size()));
    std::vector<engine::Toggle*> cityTabs;
    for (int i = 0; i < cities; ++i) {
      auto* city = t.Widget<UIToggle_MissionCity>("_tglCityTabs/" + std::to_string(i));
      ShowMissionPart(city->_redDots.Get(), false);
      // Added in the order of the map table, since Awake and Show find a city's toggle by its
      // position in that list.
      p._tglCityTabs.emplace_back(city);
      cityTabs.push_back(city);
    }
    BuildTabSet(*t.Child("_tglCityTabs"), cityTabs, std::nullopt);
    LayOutPartsOnGrid(p.transform());
  });
}

}  // namespace VORN
