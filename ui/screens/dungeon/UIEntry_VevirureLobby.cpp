/*
 * Shows the rounds of one tower as a scrolling ladder, opens a pane for the chosen round, and
 * sends the requests to enter a round or to sweep the cleared ones. The lobby collects the tower's
 * rounds from the tables and gives each row its record, a click callback and itself. A tap on a
 * row and the pane's previous and next buttons meet in OnClick_Item, which keeps the selection of
 * lobby, panel and pane in step. Entering and sweeping both pass the admission check first. A
 * successful sweep reply opens a popup that adds up the rewards of all rounds up to the last one.
 */
#include "ui/screens/dungeon/UIEntry_VevirureLobby.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Instance_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cDropTable.h"
#include "tables/gen/cDungeonResourceTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonModeRules.h"
#include "ui/screens/dungeon/DungeonModeTables.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"

namespace VORN {

namespace dungeon_vevirure_types {
VORN_REGISTER_TYPE(UISlot_VevirureItem)
VORN_REGISTER_TYPE(UIEntry_VevirureInfo)
VORN_REGISTER_TYPE(UIEntry_VevirureLobby)
VORN_REGISTER_TYPE(UIPopup_DungeonReward_Vevirure)
}  // namespace dungeon_vevirure_types

namespace dungeon_local_UIEntry_VevirureLobby {

// An instance index is tower times 10000 plus round: 30012 is round 12 of tower 3. Dividing gives
// the tower and the remainder gives the round, so a round number has to stay below 10000.
constexpr int64_t kTowerRounds = 10000;

int32_t TowerRoundOf(int64_t instanceIndex) { return static_cast<int32_t>(instanceIndex % kTowerRounds); }

// Gives null when the table has no such round at this difficulty. Step and the next button use
// that to find the end of the tower.
RoundRecord TowerRound(int64_t instanceIndex, eNetMapDifficulty difficulty) {
  return detail::Row(TableManager::InstanceDungeonTable(), instanceIndex, difficulty);
}

// The window is found by a string, so renaming a window type does not break the build here; the
// names in Awake must be changed by hand.
void TowerOpenByName(std::string_view name) {
  UIManager::OpenWindow(UIManager::ResolveWindowType(name, Arvelin::UIPanel::StaticType()), std::nullopt);
}

// With a free admission at once; else with a ticket after asking; else the
// refusal.
void TowerWithAdmission(const tbl::cInstanceDungeonTable_Record& round, std::function<void()> go) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (dm->inventoryData().GetNonInvenItemCnt(round.TICKET_ITEM_INDEX_01) > 0) {
    go();
    return;
  }
  if (!dm->IsHaveDungeonTicket(round)) {
    Utils::OpenErrorMsg(eNetResultType::INSTANCE_CHECK_NO_ITEM);
    return;
  }
  // The action is moved into the dialog and may run much later, so callers capture what they need
  // by value or through a checked reference.
  dungeon_ui::Confirm(dungeon_ui::Localized("UI_POPUP_VEVIRURE_USE_TICKET_CHECK_TEXT"), std::move(go));
}

}  // namespace dungeon_local_UIEntry_VevirureLobby
using namespace dungeon_local_UIEntry_VevirureLobby;

// --- A ladder row --------------------------------------------------------------------------------

void UISlot_VevirureItem::DeclareFields(engine::WidgetFields<UISlot_VevirureItem>& f) {
  using S = UISlot_VevirureItem;
  f.Field("_btn", &S::_btn);
  f.Field("_Open", &S::_Open);
  f.Field("_Reward", &S::_Reward);
  f.Field("_Lock", &S::_Lock);
  f.Field("_roundCount", &S::_roundCount);
  f.Field("_bg", &S::_bg);
}

void UISlot_VevirureItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_VevirureItem> self(this);
  // The record and callback are read at the moment of the tap, not when the button is wired. A
  // cell that is set up again for another round therefore reports the new one.
  dungeon_ui::Click(_btn.Get(), [self] {
    if (self && self->_onClick && self->_table) self->_onClick(self->_table);
  });
}

// Ends a background load that is still running when the row goes away.
void UISlot_VevirureItem::OnDestroy() { StopRoutine(_bgLoad); }

// Reads record, callback and lobby in the order in which the lobby's Setup packs them; changing
// one side means changing the other. Without a record the row keeps its looks, and a tap does
// nothing.
void UISlot_VevirureItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _table = Extensions::ParseParameter<RoundRecord>(args_, at, nullptr);
  _onClick = Extensions::ParseParameter<std::function<void(const RoundRecord&)>>(args_, at, nullptr);
  _parent = Extensions::ParseParameter<UIEntry_VevirureLobby*>(args_, at, nullptr);
  if (!_table) return;
  const auto& round = *_table;
  if (const auto res = detail::Row(TableManager::dungeonResourceTable(), round.RESOURCE_INDEX); res && _bg) {
    engine::Ref<engine::Image> bg = _bg;
    _bgLoad = UIManagerSprites::LoadSprite("UIAtlas_Common_Popup", res->IMAGE_ASSETKEY_02.str(),
                                           [bg](engine::Sprite* sprite) {
                                             // The load can finish after the image is gone, so the
                                             // reference is tested before use.
                                             if (bg) bg->SetSprite(sprite);
                                           },
                                           true);
  }
  const int32_t number = TowerRoundOf(round.INSTANCE_INDEX);
  dungeon_ui::Label(_roundCount.Get(), std::to_string(number));
  DataManager* dm = DataManager::inst();
  const int32_t cleared = dm ? dm->GetVevirureRound(round.INSTANCE_INDEX, round.DIFFICULTY_TYPE) : 0;
  // One mark is worked out from the row's round and the highest cleared round, and the three Show
  // calls each compare with it. At most one of the pictures is therefore visible.
  const eTowerRowMark mark = TowerRowMark(number, cleared);
  dungeon_ui::Show(_Open.Get(), mark == eTowerRowMark::Current);
  dungeon_ui::Show(_Reward.Get(), mark == eTowerRowMark::Cleared);
  dungeon_ui::Show(_Lock.Get(), mark == eTowerRowMark::Locked);
  // Only the current row sets its order here, taking the lobby's value, or 100 when it has no
  // lobby. Later changes reach the rows through the lobby's SetSortingOrder.
  if (mark == eTowerRowMark::Current) SetSortingOrder(_parent ? _parent->SortingOrder() : 100);
}

void UISlot_VevirureItem::SetSortingOrder(int32_t order_) {
  if (_Open) _Open->SetSortingOrder(order_);
}

// --- The round pane --------------------------------------------------------------------------------

void UIEntry_VevirureInfo::DeclareFields(engine::WidgetFields<UIEntry_VevirureInfo>& f) {
  using I = UIEntry_VevirureInfo;
  f.Field("_btnClose", &I::_btnClose);
  f.Field("_btnTeamManage", &I::_btnTeamManage);
  f.Field("_btnPetManage", &I::_btnPetManage);
  f.Field("_btnFamilyManage", &I::_btnFamilyManage);
  f.Field("_btnPrev", &I::_btnPrev);
  f.Field("_btnNext", &I::_btnNext);
  f.Field("_btnStart", &I::_btnStart);
  f.Field("_rewardItems", &I::_rewardItems);
  f.Field("_txtTitle", &I::_txtTitle);
  f.Field("_txtBossPower", &I::_txtBossPower);
  f.Field("_txtTimer", &I::_txtTimer);
  f.Field("_charItems", &I::_charItems);
  f.Field("_petItem", &I::_petItem, PetIconField());
  f.Field("_imgBoss", &I::_imgBoss);
  f.Field("_txtBossName", &I::_txtBossName);
  f.Field("_txtBossDesc", &I::_txtBossDesc);
}

// Wires the buttons and events once; every callback that needs the pane goes through a checked
// reference, since it may fire after the pane is destroyed.
void UIEntry_VevirureInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_VevirureInfo> self(this);
  dungeon_ui::Click(_btnClose.Get(), [self] {
    if (self) self->gameObject()->SetActive(false);
  });
  dungeon_ui::Click(_btnTeamManage.Get(), [] { TowerOpenByName("UIPanel_TeamManage"); });
  dungeon_ui::Click(_btnPetManage.Get(), [] { TowerOpenByName("UIPanel_PetMain"); });
  dungeon_ui::Click(_btnFamilyManage.Get(), [] { TowerOpenByName("UIPanel_Account_Abillty"); });
  dungeon_ui::Click(_btnPrev.Get(), [self] {
    if (self) self->Step(-1);
  });
  dungeon_ui::Click(_btnNext.Get(), [self] {
    if (self) self->Step(+1);
  });
  dungeon_ui::Click(_btnStart.Get(), [self] {
    if (!self) return;
    // The tap is judged here as well as by the button's disabled state, so a round out of turn is
    // answered with a message and never reaches the request.
    if (self->isCanStart)
      self->CheckSendPkt_InstanceEnter();
    else
      Utils::OpenMsg("MSG_VEVIRURE_ROUND_ERROR");
  });
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::COMMON_CHARACTER_CHANGE)
                .Subscribe([self](const EventManager::Record&) {
                  if (self) self->RefreshPartySlotUI();
                }),
            this);
  // Pet events are ignored while the pane is hidden. Nothing is lost by that, because Setup
  // refreshes the pet each time a round is shown.
  for (const eEventType pet : {eEventType::PET_APPEAR, eEventType::PET_DISAPPEAR})
    rx::AddTo(EventManager::OnEventAsObservable(pet).Subscribe([self](const EventManager::Record&) {
      if (self && self->gameObject()->activeInHierarchy()) self->RefreshPartyPetUI();
    }),
              this);
}

void UIEntry_VevirureInfo::OnDestroy() { StopRoutine(_bossLoad); }

// Moves to a neighbouring round through the lobby instead of calling Setup directly, so the
// lobby's and the panel's selection move too. Where there is no such round, the pane stays as it
// is.
void UIEntry_VevirureInfo::Step(int32_t by) {
  if (!_table || !_parent) return;
  if (const auto next = TowerRound(_table->INSTANCE_INDEX + by, _table->DIFFICULTY_TYPE)) _parent->OnClick_Item(next);
}

void UIEntry_VevirureInfo::Hide() { gameObject()->SetActive(false); }

void UIEntry_VevirureInfo::SetEnableCanvas(bool value_) {
  if (_canvas) _canvas->SetEnabled(value_);
}

void UIEntry_VevirureInfo::SetSortingOrder(int32_t order_) {
  if (_canvas) _canvas->SetSortingOrder(order_);
}

// Fills the pane for one round and is run again for each step or row tap, so everything shown has
// to be set anew here. Arguments are the record, then the lobby.
void UIEntry_VevirureInfo::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _table = Extensions::ParseParameter<RoundRecord>(args_, at, nullptr);
  _parent = Extensions::ParseParameter<UIEntry_VevirureLobby*>(args_, at, nullptr);
  if (!_table) return;
  const auto& round = *_table;
  const int32_t number = TowerRoundOf(round.INSTANCE_INDEX);
  dungeon_ui::Label(_txtTitle.Get(), dungeon_ui::Localized("UI_POPUP_VEVIRURE_TOP", {runtime::Format("{0:00}", {number})}));
  // Round 1 has nothing before it; its index less one would end in round 0.
  dungeon_ui::Show(_btnPrev.Get(), number >= 2);
  // The next button depends on the table and not on progress, so locked rounds can be looked at
  // too.
  dungeon_ui::Show(_btnNext.Get(), TowerRound(round.INSTANCE_INDEX + 1, round.DIFFICULTY_TYPE) != nullptr);
  DataManager* dm = DataManager::inst();
  const int32_t cleared = dm ? dm->GetClearVevirureRound(round) : 0;
  // Rounds are entered strictly in turn: with 12 cleared only round 13 can start, neither 12 again
  // nor 14. Both sides are widened to 64 bits so that adding one cannot overflow.
  isCanStart = int64_t{number} == int64_t{cleared} + 1;
  if (_btnStart) _btnStart->SetIsDisabledState(!isCanStart);
  // Rounds up to the cleared one show their rewards as complete; with 12 cleared that is 1 to 12.
  SetRewardItems(round.BASIC_REWARD_DROP_INDEX, _rewardItems, number <= cleared);
  RefreshPartySlotUI();
  RefreshPartyPetUI();
  LobbyStep("UIEntry_VevirureInfo.Setup", [&] {
    const auto res = TableAt(TableManager::dungeonResourceTable(), round.RESOURCE_INDEX);
    if (_imgBoss) {
      engine::Ref<engine::Image> boss = _imgBoss;
      // Stepping quickly starts one load after another. Stopping the earlier one first keeps a
      // late picture of the previous boss from replacing the new one.
      StopRoutine(_bossLoad);
      _bossLoad = UIManagerSprites::LoadSprite("UIAtlas_Icon_Monster", res->IMAGE_ASSETKEY_03.str(),
                                               [boss](engine::Sprite* sprite) {
                                                 if (boss) boss->SetSprite(sprite);
                                               },
                                               true);
    }
    dungeon_ui::Label(_txtBossPower.Get(), runtime::Format("{0:N0}", {round.ENCOURAGE_POWER}));
    dungeon_ui::Label(_txtBossName.Get(), dungeon_ui::Localized(res->BOSS_NAME_STRKEY.str()));
    dungeon_ui::Label(_txtBossDesc.Get(), dungeon_ui::Localized(res->DESC_STRKEY.str()));
    const auto instance = TableAt(TableManager::instanceBasicTable(), round.INSTANCE_INDEX, round.DIFFICULTY_TYPE);
    // Whole division drops the remainder: 180000 shows 3, and 90000 shows 1.
    dungeon_ui::Label(_txtTimer.Get(), dungeon_ui::Localized("UI_VEVIRURE_TIME_LIMIT", {instance->LIFE_TIME / 60000}));
  });
}

// Fills the slots from the left with the shown items of all rows that carry this drop index. Items
// past the last slot are left out, and a drop index with no rows leaves every slot hidden.
void UIEntry_VevirureInfo::SetRewardItems(int64_t dropIndex_,
                                          std::array<engine::Ref<UISlot_RewardIcon>, kRewardSlots>& uISlot_,
                                          bool isComplete_) {
  // Hiding all slots first clears what the previous round left when this one has fewer rewards.
  for (auto& slot : uISlot_) dungeon_ui::Show(slot.Get(), false);
  int32_t next = 0;
  const int32_t slots = static_cast<int32_t>(uISlot_.size());
  // The walk over the table is not broken off; once this is set, the remaining rows return at
  // once.
  bool full = false;
  detail::ForEachRow(TableManager::dropTable(), [&](const std::shared_ptr<tbl::cDropTable_Record>& r) {
    if (full || !r || r->DROP_INDEX != dropIndex_ || r->SHOW_ITEM_COUNT <= 0) return;
    const int64_t items[kRoundItems] = {r->DROP_ITEM_INDEX_01, r->DROP_ITEM_INDEX_02, r->DROP_ITEM_INDEX_03,
                                        r->DROP_ITEM_INDEX_04, r->DROP_ITEM_INDEX_05, r->DROP_ITEM_INDEX_06};
    // SHOW_ITEM_COUNT says how many of the row's leading items to show; the smaller value keeps
    // the loop inside the array whatever the table holds.
    const int32_t count = std::min(r->SHOW_ITEM_COUNT, kRoundItems);
    for (int32_t i = 0; i < count && !full; ++i) {
      // The next free slot comes back from SetUISlot, so an item that is skipped leaves no gap:
      // with an item, a monster piece and an item, slots 0 and 1 are filled.
      next = SetUISlot(next, items[i], r->DROP_MIN_STACK_COUNT, uISlot_, isComplete_);
      full = next >= slots;
    }
  });
}

// Puts one item into a slot and returns the slot for the next item. The same number comes back
// when the item is unknown, is a monster piece, or the slot is out of range.
int32_t UIEntry_VevirureInfo::SetUISlot(int32_t slot, int64_t itemIndex, int32_t itemCount,
                                        std::array<engine::Ref<UISlot_RewardIcon>, kRewardSlots>& uISlot_,
                                        bool isComplete_) {
  const auto item = detail::Row(TableManager::itemBasicTable(), itemIndex);
  if (!item || item->ITEM_TYPE_02 == eNetItemSubType::MONSTER_PIECE) return slot;
  if (slot < 0 || static_cast<size_t>(slot) >= uISlot_.size()) return slot;
  if (UISlot_RewardIcon* icon = uISlot_[static_cast<size_t>(slot)].Get()) {
    dungeon_ui::Show(icon, true);
    icon->Setup(engine::AnyList{std::make_shared<cItemData>(itemIndex, int64_t{itemCount}), isComplete_});
  }
  // A place without a widget is still counted as used, so the item meant for it is not shown in
  // the next one.
  return slot + 1;
}

// Each place is shown or hidden on its own, so a hero who left the team disappears at the next
// refresh.
void UIEntry_VevirureInfo::RefreshPartySlotUI() {
  for (size_t i = 0; i < _charItems.size(); ++i) {
    UISlot_CharacterIcon* slot = _charItems[i].Get();
    if (!slot) continue;
    const auto hero = TeamHeroAt(i);
    dungeon_ui::Show(slot, hero != nullptr);
    if (hero) slot->Setup(engine::AnyList{hero});
  }
}

// A pet index below 1 means that none is equipped, and the icon is then hidden. The same happens
// without a DataManager.
void UIEntry_VevirureInfo::RefreshPartyPetUI() {
  DataManager* dm = DataManager::inst();
  const int64_t pet = dm ? dm->PetData().EquipPetIdx() : 0;
  dungeon_ui::Show(_petItem.Get(), pet >= 1);
  if (pet < 1 || !_petItem) return;
  auto params = std::make_shared<cPetDataParams>(pet);
  // Both indexes are the equipped pet, so the icon is given it as the summoned one as well.
  params->summonPetIdx = pet;
  _petItem->Setup(engine::AnyList{params});
}

void UIEntry_VevirureInfo::CheckSendPkt_InstanceEnter() {
  if (!_table) return;
  // Keeps the round that was checked. The player may step on before answering the ticket question,
  // and _table would then be another round.
  const RoundRecord round = _table;
  TowerWithAdmission(*round, [round] {
    const auto instance = detail::Row(TableManager::instanceBasicTable(), round->INSTANCE_INDEX, round->DIFFICULTY_TYPE);
    DataManager* dm = DataManager::inst();
    if (instance && dm) dm->SendPkt_InstanceEnter(*instance, nullptr);
  });
}

// --- The lobby ---------------------------------------------------------------------------------------

void UIEntry_VevirureLobby::DeclareFields(engine::WidgetFields<UIEntry_VevirureLobby>& f) {
  using E = UIEntry_VevirureLobby;
  f.Field("_btnAutoReward", &E::_btnAutoReward);
  LoopListField(f, "_scroll", &E::_scroll, {"UISlot_VevirureItem", {500.0f, 560.0f}});
  f.Field("_info", &E::_info);
}

void UIEntry_VevirureLobby::Awake() {
  UIEntry_DungeonLobbyBase::Awake();
  engine::Ref<UIEntry_VevirureLobby> self(this);
  dungeon_ui::Click(_btnAutoReward.Get(), [self] {
    if (self) self->OnClick_AutoReward();
  });
  if (_info) _info->gameObject()->SetActive(false);
}

// Builds the ladder for the panel's tower and difficulty. The selected and starting rows are
// positions in the collected list, so they match round numbers only as long as the table lists the
// rounds in ascending order.
void UIEntry_VevirureLobby::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _panel = Extensions::ParseParameter<UIPanel_Dungeon*>(args_, at, nullptr);
  if (!_panel) return;
  // Any round of the tower will do as the panel's index: 30001 and 30012 both give tower 3.
  const int64_t tower = _panel->TableIndex() / kTowerRounds;
  const eNetMapDifficulty difficulty = _panel->Difficulty();
  std::vector<RoundRecord> rounds;
  detail::ForEachRow(TableManager::InstanceDungeonTable(), [&](const RoundRecord& r) {
    if (r && r->INSTANCE_INDEX / kTowerRounds == tower && r->DIFFICULTY_TYPE == difficulty) rounds.push_back(r);
  });
  // Must come before the row is picked below, which needs at least one round. Passing an empty
  // list clears the rows of the tower shown before.
  if (rounds.empty()) {
    if (_scroll) _scroll->InitItemSetupArguments(std::vector<engine::AnyList>{});
    MyDebug::LogError(runtime::Format("Not Find TableList : {0}, {1}", {EnumNameeNetMapDifficulty(difficulty), tower}));
    return;
  }
  DataManager* dm = DataManager::inst();
  const int32_t count = static_cast<int32_t>(std::min<size_t>(rounds.size(), INT32_MAX));
  const int32_t cleared = dm ? dm->GetVevirureRound(_panel->TableIndex(), difficulty) : 0;
  // The result is used as an index without a further check, so TowerSelectedRow must stay between
  // 0 and count - 1.
  _selectedTable = rounds[static_cast<size_t>(TowerSelectedRow(cleared, count))];
  engine::Ref<UIEntry_VevirureLobby> self(this);
  const std::function<void(const RoundRecord&)> click = [self](const RoundRecord& r) {
    if (self) self->OnClick_Item(r);
  };
  std::vector<engine::AnyList> rows;
  // The order of these three must match the reading order in UISlot_VevirureItem::Setup.
  for (const auto& r : rounds) rows.push_back(engine::AnyList{r, click, this});
  if (_scroll) _scroll->InitItemSetupArguments(rows, TowerStartRow(cleared, count));
}

// The one way to select a round, for row taps and for the pane's step buttons. It opens the pane
// if it is closed and refills it if it is open.
void UIEntry_VevirureLobby::OnClick_Item(const RoundRecord& table_) {
  if (!table_) return;
  _selectedTable = table_;
  if (_panel) _panel->SetSelected(eBountyHuterModeType::VEVIRURE, *table_);
  if (!_info) return;
  _info->gameObject()->SetActive(true);
  _info->Setup(engine::AnyList{table_, this});
}

// The pane is hidden before the lobby itself, so it is not still open when the lobby is shown
// again.
void UIEntry_VevirureLobby::Hide() {
  if (_info && _info->isActiveAndEnabled()) _info->Hide();
  UIEntry_DungeonLobbyBase::Hide();
}

void UIEntry_VevirureLobby::Close() {
  UIEntry_DungeonLobbyBase::Close();
  Hide();
}

// Closes the open pane and returns false, meaning the step back was used up here; true means that
// nothing was open and the caller may go on.
bool UIEntry_VevirureLobby::Back() {
  if (_info && _info->isActiveAndEnabled()) {
    _info->gameObject()->SetActive(false);
    return false;
  }
  return true;
}

// Passes the order on to the rows that exist now, while a current row set up later asks the lobby
// for it. The value is stored first for that reason.
void UIEntry_VevirureLobby::SetSortingOrder(int32_t order_) {
  _sortingOrder = order_;
  if (_scroll)
    for (const auto& cell : _scroll->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_VevirureItem*>(cell.Get())) row->SetSortingOrder(order_);
  // Five above the rows, so an order of 100 puts the pane on 105 and in front of the current row's
  // mark.
  if (_info) _info->SetSortingOrder(order_ + 5);
}

void UIEntry_VevirureLobby::SetEnableCanvas(bool value_) {
  if (_info) _info->SetEnableCanvas(value_);
}

// Needs at least one cleared round in the selected tower, then admission. A player who pays with a
// ticket is asked twice, first about the ticket and then about the sweep.
void UIEntry_VevirureLobby::OnClick_AutoReward() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_selectedTable) return;
  if (dm->GetClearVevirureRound(*_selectedTable) < 1) {
    Utils::OpenErrorMsg(eNetResultType::VEVIRURE_CAN_SWEEP_FIRST_ROUND);
    return;
  }
  // Taken by value now, so a later change of selection does not alter which difficulty is swept.
  const eNetMapDifficulty difficulty = _selectedTable->DIFFICULTY_TYPE;
  engine::Ref<UIEntry_VevirureLobby> self(this);
  TowerWithAdmission(*_selectedTable, [self, difficulty] {
    if (self) self->SendPkt_VevirureSweep(difficulty);
  });
}

void UIEntry_VevirureLobby::SendPkt_VevirureSweep(eNetMapDifficulty difficulty_) {
  // The tower the rewards are read for is the one selected now: the lobby may
  // have moved on when the reply comes.
  const int64_t sent = _selectedTable ? _selectedTable->INSTANCE_INDEX : 0;
  // The callbacks hold the panel and not the lobby, so the reply is still handled when the lobby
  // has gone.
  engine::Ref<UIPanel_Dungeon> panel(_panel);
  dungeon_ui::Confirm(dungeon_ui::Localized("UI_POPUP_VEVIRURE_SWEEP_CHECK_TEXT"), [difficulty_, sent, panel] {
    MyDebug::LogNet("SendPkt_VevirureSweep");
    NetworkManager::inst().SendVevirureSweep(
        difficulty_, [sent, panel](const std::shared_ptr<NetPacket::C2S::sNetRecv_VevirureSweepT>& reply) {
          if (reply) OnVevirureSweepReply(*reply, sent, panel);
        });
  });
}

// Handles the reply without any lobby state. On failure only the error is shown; on success the
// popup opens if the table has the last round, and the currency is updated either way.
void OnVevirureSweepReply(const NetPacket::C2S::sNetRecv_VevirureSweepT& reply, int64_t sentInstanceIndex,
                          engine::Ref<UIPanel_Dungeon> panel) {
  if (reply.Result != eNetResultType::SUCCESS) {
    MyDebug::LogError(runtime::Format("RecvPkt_VevirureSweep ({0})", {EnumNameeNetResultType(reply.Result)}));
    Utils::OpenErrorMsg(reply.Result);
    return;
  }
  MyDebug::LogNet(runtime::Format("RecvPkt_VevirureSweep (SUCCESS) : LastRound = {0}", {reply.LastRound}));
  // Swaps the round part of the sent index for the replied one: 30037 with a last round of 12
  // gives 30000 + 12 = 30012.
  const int64_t key = sentInstanceIndex / kTowerRounds * kTowerRounds + reply.LastRound;
  if (const auto challenge = detail::Row(TableManager::vevirureChallengeTable(), key, reply.Difficulty))
    UIManager::OpenWindow<UIPopup_DungeonReward_Vevirure>(engine::AnyList{challenge});
  if (panel) panel->UpdateUICurrency();
}

// --- The sweep reward popup ------------------------------------------------------------------------------

void UIPopup_DungeonReward_Vevirure::DeclareFields(engine::WidgetFields<UIPopup_DungeonReward_Vevirure>& f) {
  using P = UIPopup_DungeonReward_Vevirure;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_rewards", &P::_rewards);
}

void UIPopup_DungeonReward_Vevirure::Awake() {
  Arvelin::UIPopup::Awake();
  dungeon_ui::Click(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_DungeonReward_Vevirure>(false); });
}

// Takes the record of the last swept round and shows the sum for the whole sweep. When opened
// without arguments it uses the record it already has, and with none it stops after the base Open.
VORN_OPEN_SHAPE(UIPopup_DungeonReward_Vevirure, Opt<std::shared_ptr<tbl::cVevirureChallengeTable_Record>>)
void UIPopup_DungeonReward_Vevirure::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (args_ && !args_->empty()) {
    int at = 0;
    _table = Extensions::ParseParameter<std::shared_ptr<tbl::cVevirureChallengeTable_Record>>(args_, at, nullptr);
  }
  if (!_table) return;
  // The sums are members, so without this a second opening would add to the first one's counts.
  rewardItmes.Clear();
  SetRewardInfo(*_table);
  const int64_t base = _table->INSTANCE_INDEX / kTowerRounds * kTowerRounds;
  const int64_t last = _table->INSTANCE_INDEX % kTowerRounds;
  // The last round was added just above, so the loop stops before it: for 30012 it reads 30001 to
  // 30011, and each round counts once. Rounds missing from the table are skipped.
  for (int64_t r = 1; r < last; ++r)
    if (const auto round = detail::Row(TableManager::vevirureChallengeTable(), base + r, _table->DIFFICULTY_TYPE))
      SetRewardInfo(*round);
  std::vector<std::shared_ptr<cItemData>> sums;
  for (const auto& e : rewardItmes) sums.push_back(e.value);
  // Runs over every slot and not over the sums, so slots without an item get null and are hidden.
  // Sums beyond REWARD_COUNT have no slot.
  for (int32_t slot = 0; slot < REWARD_COUNT; ++slot)
    SetRewardItem(slot, static_cast<size_t>(slot) < sums.size() ? sums[static_cast<size_t>(slot)] : nullptr);
}

void UIPopup_DungeonReward_Vevirure::SetRewardInfo(const tbl::cVevirureChallengeTable_Record& t) {
  SetRewardItems(t.SWEEP_REWARD_ITEM_INDEX_01, t.SWEEP_REWARD_ITEM_VALUE_01);
  SetRewardItems(t.SWEEP_REWARD_ITEM_INDEX_02, t.SWEEP_REWARD_ITEM_VALUE_02);
  SetRewardItems(t.SWEEP_REWARD_ITEM_INDEX_03, t.SWEEP_REWARD_ITEM_VALUE_03);
  SetRewardItems(t.SWEEP_REWARD_ITEM_INDEX_04, t.SWEEP_REWARD_ITEM_VALUE_04);
  SetRewardItems(t.SWEEP_REWARD_ITEM_INDEX_05, t.SWEEP_REWARD_ITEM_VALUE_05);
}

// Merges by item index: 50 of an item in one round and 30 in another end up in one entry of 80.
// Unknown items are logged and left out.
void UIPopup_DungeonReward_Vevirure::SetRewardItems(int64_t index_, int32_t count_) {
  // An index below 1 marks an unused reward column and is passed over without a log entry.
  if (index_ < 1) return;
  const auto item = detail::Row(TableManager::itemBasicTable(), index_);
  if (!item) {
    MyDebug::LogError(runtime::Format("UIPopup_DungeonReward_Vevirure: Not find itemBasicTable = {0}", {index_}));
    return;
  }
  if (item->ITEM_TYPE_02 == eNetItemSubType::MONSTER_PIECE) return;
  if (std::shared_ptr<cItemData>* sum = rewardItmes.Find(index_))
    (*sum)->AddCount(count_);
  else
    rewardItmes.Add(index_, std::make_shared<cItemData>(index_, int64_t{count_}));
}

// Null data hides the slot; a number out of range or a missing widget is ignored.
void UIPopup_DungeonReward_Vevirure::SetRewardItem(int32_t slot_, const std::shared_ptr<cItemData>& data_) {
  if (slot_ < 0 || static_cast<size_t>(slot_) >= _rewards.size()) return;
  UISlot_ItemIcon* icon = _rewards[static_cast<size_t>(slot_)].Get();
  if (!icon) return;
  dungeon_ui::Show(icon, data_ != nullptr);
  if (data_) icon->Setup(engine::AnyList{data_});
}

// --- Templates ---------------------------------------------------------------------------------------------

void RegisterVevirureTemplates() {
  // The cell size and the button size are both 500 by 80 and have to change together, or part of
  // the row stops taking taps.
  engine::Templates::RegisterDefault<UISlot_VevirureItem>(
      [](engine::TemplateContext& t) { SizeCell(t, 500.0f, 80.0f); },
      [](engine::TemplateContext&, UISlot_VevirureItem& row) {
        Place(row._btn.Get(), 0.0f, 0.0f, 500.0f, 80.0f);
        // The row's tap covers its pictures and marks.
        if (row._btn) row._btn->transform()->SetAsLastSibling();
      });
  RegisterWindowTemplate<UIPopup_DungeonReward_Vevirure>([](engine::TemplateContext&, UIPopup_DungeonReward_Vevirure& p) {
    Place(p._btnClose.Get(), 280.0f, 200.0f, 60.0f, 60.0f);
    // Slots are 100 wide and 120 apart, starting at -240, so the third one sits at 0 and five of
    // them are centred.
    float x = -240.0f;
    for (auto& slot : p._rewards) {
      Place(slot.Get(), x, 0.0f, 100.0f, 100.0f);
      x += 120.0f;
    }
  });
}

void BuildVevirureLobbyParts(UIEntry_VevirureLobby& lobby) {
  Place(lobby._scroll.Get(), -300.0f, 0.0f, 500.0f, 540.0f);
  Place(lobby._btnAutoReward.Get(), -300.0f, -310.0f, 160.0f, 50.0f);
  UIEntry_VevirureInfo* info = lobby._info.Get();
  if (!info) return;
  // The pane lies over the lobby on a canvas of its own.
  info->gameObject()->AddComponent<engine::Canvas>();
  Place(info, 0.0f, 0.0f, 1000.0f, 640.0f);
  // Seven buttons, 130 apart, run from -390 to 390 and so lie centred on the pane. Their order in
  // the list is their order from left to right.
  int i = 0;
  for (engine::Component* b : std::initializer_list<engine::Component*>{
           info->_btnClose.Get(), info->_btnTeamManage.Get(), info->_btnPetManage.Get(), info->_btnFamilyManage.Get(),
           info->_btnPrev.Get(), info->_btnNext.Get(), info->_btnStart.Get()})
    Place(b, -390.0f + 130.0f * static_cast<float>(i++), -290.0f, 120.0f, 50.0f);
  // The pane starts hidden and is first shown by OnClick_Item, once there is a round to fill it
  // with.
  info->gameObject()->SetActive(false);
}

}  // namespace VORN
