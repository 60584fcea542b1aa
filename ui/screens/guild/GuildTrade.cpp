// The trade tab, its pier view and pier cells, and the shared pieces of
// the ship screens: the delayed refresh and the repair flow.
#include "ui/screens/guild/GuildTrade.h"

#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/GuildRecords_records.h"
#include "runtime/DateTime.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cGuildDockSlotTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cTradeShipBasicTable.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guild/GuildTradeRules.h"
#include "ui/screens/guild/GuildTradeShared.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"

namespace VORN {

namespace guildtrade {

// Returns null while there is no DataManager, so callers test the result. Callbacks that run after
// a server reply call this again instead of keeping the pointer from before the request.
cGuildData* TradeGuild() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->GuildData() : nullptr;
}

// The result is looked up among a ship's _otherChars to tell whether the player takes part in its
// voyage; 0 means there is no DataManager.
uint64_t TradeOwnFamily() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->FamilyUid() : 0;
}

// Without guild data the answer is false, so the cells hide cancel and repair and refuse the taps
// reserved for the two leading positions.
bool TradeIsDecider() {
  const cGuildData* g = TradeGuild();
  return g && (g->PositionType() == eNetGuildMemberPosition::LEADER ||
               g->PositionType() == eNetGuildMemberPosition::SUBLEADER);
}

double TradeNow() { return static_cast<double>(runtime::DateTime::UtcNow().ToUnixSeconds()); }

// Accepts null, so callers can pass an unbound field's Get() directly. It switches the whole game
// object, children included, not just the component.
void TradeShow(const engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

void TradeText(engine::Text* t, const std::string& text) {
  if (t) t->SetText(text);
}

// Cells raise the view change on the event manager and need no pointer to the tab. Without an
// event manager the request is dropped.
void TradeSwitchView(UIEntry_GuildTrade::eCategoryChange category, const TradeShipPtr& ship) {
  if (EventManager* bus = EventManager::inst()) bus->OnGuildTradeChangeCategory(category, ship);
}

// Starts an asynchronous sprite load and adds its handle to loads, so that TradeStopLoads can
// cancel it later. A null image or a key with no asset row starts nothing and leaves the present
// picture.
void TradeLoadAsset(engine::Behaviour& owner, std::vector<engine::RoutineHandle>& loads, const std::string& key,
               engine::Image* image) {
  if (!image) return;
  const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(key));
  if (!asset) return;
  // The image may be gone by the time the load ends, so the callback holds a Ref and tests it. A
  // null sprite is ignored too.
  engine::Ref<engine::Image> target(image);
  loads.push_back(owner.StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(
      asset->ASSET_NAME.str(), [target](engine::Sprite* s) {
        if (target && s) target->SetSprite(s);
      })));
}

// Call this before loading pictures for a new state or ship: a slow load from the earlier one
// could otherwise finish last and overwrite the new picture.
void TradeStopLoads(engine::Behaviour& owner, std::vector<engine::RoutineHandle>& loads) {
  for (auto& h : loads) owner.StopRoutine(h);
  loads.clear();
}

// Shows the first grade stars and hides the rest: with five stars and grade 2, indexes 0 and 1 are
// on and 2 to 4 off. A grade of 0 or less hides them all, one above the count shows them all. The
// index is cast to signed so that a negative grade compares correctly.
void TradeStars(std::span<engine::Ref<engine::Image>> stars, int64_t grade) {
  for (size_t i = 0; i < stars.size(); ++i) TradeShow(stars[i].Get(), static_cast<int64_t>(i) < grade);
}

int64_t TradeStartDelay() { return GuildConst::NumberOr(eGuildConst::GUILD_TRADE_SHIP_START_TIME, 0); }
int64_t TradeRewardTime() { return GuildConst::NumberOr(eGuildConst::GUILD_TRADE_SHIP_REWARD_GET_TIME, 0); }

}  // namespace guildtrade

using namespace guildtrade;

// ---- The clock of a ship's countdown and refresh ----------------------------------

void GuildTradeClock::StopRefresh(engine::Behaviour& owner) {
  // Cancels a refresh that is still waiting, along with its callback. A request already handed to
  // the guild data is not called back. The handle is cleared so that a later IsRunning test starts
  // from an empty one.
  if (_corSendPacket) owner.StopRoutine(_corSendPacket);
  _corSendPacket = {};
}

namespace {

// Ship and callback are taken by value because the coroutine outlives its caller's arguments. The
// guild is looked up after the wait, not before it, as it could have gone in between.
engine::Routine TradeDelayedRefresh(float delay, TradeShipPtr ship, std::function<void()> done) {
  co_await engine::WaitForSeconds{delay};
  if (cGuildData* g = TradeGuild()) g->SendPkt_GuildTradeShipInfo(ship, std::move(done));
}

}  // namespace

void GuildTradeClock::StartRefresh(engine::Behaviour& owner, const TradeShipPtr& ship, std::function<void()> done) {
  // A server that still reports the voyage it should have ended is asked
  // less and less often; a redraw while a refresh waits takes its step.
  if (!_corSendPacket.IsRunning()) {
    // IsRunning must be read before StopRefresh clears the handle. Example: at attempt 0 the delay
    // is RefreshBackoff(0) and the counter becomes 1. A redraw during that wait keeps both and
    // restarts the same delay; only a call after the request has gone out takes RefreshBackoff(1).
    _pendingDelay = RefreshBackoff(_refreshAttempt);
    // Counting stops at 30, so a ship that stays expired for long cannot drive the argument of
    // RefreshBackoff any higher.
    if (_refreshAttempt < 30) ++_refreshAttempt;
  }
  // One refresh waits per clock. Replacing it also discards the earlier callback, so only the
  // latest done runs.
  StopRefresh(owner);
  _corSendPacket = owner.StartRoutine(TradeDelayedRefresh(_pendingDelay, ship, std::move(done)));
}

// ---- Repair -----------------------------------------------------------------------

void OpenGuildTradeRepair(const TradeShipPtr& ship, const TradeSlotPtr& slot, std::function<void()> done) {
  // The flow is a chain of callbacks: the list popup yields a kit, the count popup yields a
  // number, and only then is the repair sent. The caller's done is passed along the chain and
  // handed to that last request.
  cGuildData* g = TradeGuild();
  if (!ship || !g) return;
  std::vector<std::shared_ptr<cItemData>> kits;
  for (const auto& [uid, item] : g->InventoryDatas()) {
    // An item without a table row is skipped. The two refit sub types are the ones offered as
    // kits, and an empty result still opens the list.
    const auto record = detail::Row(TableManager::itemBasicTable(), cItemBasicTable::Key(item.index));
    if (record && (record->ITEM_TYPE_02 == eNetItemSubType::TRADE_SHIP_REFIT ||
                   record->ITEM_TYPE_02 == eNetItemSubType::TRADE_SHIP_REFIT_RATE))
      kits.push_back(std::make_shared<cItemData>(uid, item.index, item.count));
  }
  UIPopup_Common_UISlot::ItemAction onKit = [ship, done](std::shared_ptr<cItemData> kit) {
    if (!kit || !detail::Row(TableManager::itemBasicTable(), cItemBasicTable::Key(kit->Index()))) return;
    auto args = std::make_shared<UIPopup_NpcShop_Trade::SetupArgs>();
    args->Type = UIPopup_NpcShop_Trade::TYPE::GuildTradeRepairKit;
    args->ShipData = ship;
    args->UseItem = kit;
    const int64_t kitIndex = kit->Index();
    args->ActionCount = [ship, kitIndex, done](int32_t count) {
      if (cGuildData* guild = TradeGuild()) {
        // The expected repair is worked out at confirmation, from the count just chosen, and sent
        // along with the request.
        const int32_t expect = guild->GetTradeShipRePairExpectValue(ship, kitIndex, count);
        guild->SendPkt_GuildTradeShipRepair(ship, kitIndex, count, expect, done);
      }
      // The count popup closes at once, without waiting for the server's reply; the screen behind
      // it is updated later through done.
      UIManager::CloseWindow<UIPopup_NpcShop_Trade>(false);
    };
    UIManager::OpenWindow<UIPopup_NpcShop_Trade>(engine::AnyList{engine::Any(args)});
  };
  // The arguments go in the same order as for the ship list in OnClickShip: slot type, title,
  // items, pier, action.
  UIManager::OpenWindow<UIPopup_Common_UISlot>(engine::AnyList{
      engine::Any(UIPopup_Common_UISlot::eSlotType::TRADESHIP_REFAIR_KIT),
      engine::Any(TableManager::GetLocalizeString("UIPOPUP_CREATE_CATEGORY_TREAD_SHIP_ITEM")), engine::Any(kits),
      engine::Any(slot), engine::Any(onKit)});
}

// ---- The tab ----------------------------------------------------------------------

void UIEntry_GuildTrade::DeclareFields(engine::WidgetFields<UIEntry_GuildTrade>& f) {
  using T = UIEntry_GuildTrade;
  f.Field<UIEntry_GuildTradePier>("_uiEntryPier", &T::_uiEntryPier);
  f.Field<UIEntry_GuildTradeField>("_uiEntryField", &T::_uiEntryField);
  f.Field<UIEntry_GuildTradeShip>("_uiEntryShip", &T::_uiEntryShip);
}

// The tab opens on the pier view whatever was shown before, and its arguments are ignored.
void UIEntry_GuildTrade::Setup(const engine::AnyArgs&) { OnChangeCategory(eCategoryChange::PIER, nullptr); }

// Shows one of the three views: the other two are put away first, then the chosen one is switched
// on, and only after that does its Setup run. The ship is passed on to the field and ship views;
// the pier view needs none.
void UIEntry_GuildTrade::OnChangeCategory(eCategoryChange category, const TradeShipPtr& ship) {
  switch (category) {
    case eCategoryChange::PIER:
      TradeShow(_uiEntryField.Get(), false);
      // The ship view is left through its own Hide, while the other two are simply deactivated. A
      // new category has to keep to this.
      if (_uiEntryShip) _uiEntryShip->Hide();
      if (_uiEntryPier) {
        TradeShow(_uiEntryPier.Get(), true);
        _uiEntryPier->Setup(engine::AnyList{});
      }
      break;
    case eCategoryChange::FIELD:
      TradeShow(_uiEntryPier.Get(), false);
      if (_uiEntryShip) _uiEntryShip->Hide();
      if (_uiEntryField) {
        TradeShow(_uiEntryField.Get(), true);
        _uiEntryField->Setup(engine::AnyList{engine::Any(ship)});
      }
      break;
    case eCategoryChange::SHIP:
      TradeShow(_uiEntryPier.Get(), false);
      TradeShow(_uiEntryField.Get(), false);
      if (_uiEntryShip) {
        TradeShow(_uiEntryShip.Get(), true);
        _uiEntryShip->Setup(engine::AnyList{engine::Any(ship)});
      }
      break;
    default: break;
  }
}

// ---- The pier view ----------------------------------------------------------------

void UIEntry_GuildTradePier::DeclareFields(engine::WidgetFields<UIEntry_GuildTradePier>& f) {
  using P = UIEntry_GuildTradePier;
  f.Field("_btnTradeBuy", &P::_btnTradeBuy);
  f.Field("_btnRewardAll", &P::_btnRewardAll);
  f.Field("_txtTradeNum", &P::_txtTradeNum);
  f.Field("_txtError", &P::_txtError);
  LoopListField(f, "_scroll", &P::_scroll, {"UISlot_GuildTradeShip", {1200, 500}});
}

void UIEntry_GuildTradePier::Awake() {
  Arvelin::UIEntry::Awake();
  // The listeners capture a Ref and test it before use, so a call that comes after the view is
  // gone does nothing. The server callbacks below follow the same pattern.
  engine::Ref<UIEntry_GuildTradePier> self(this);
  if (_btnTradeBuy) _btnTradeBuy->onClick().AddListener([self] {
    if (self) self->OnClickTradeBuy();
  });
  if (_btnRewardAll) _btnRewardAll->onClick().AddListener([self] {
    if (self) self->OnClickRewardAll();
  });
}

void UIEntry_GuildTradePier::Setup(const engine::AnyArgs&) {
  // Until SetUI runs, the error text stands in for the list and the collect-all button is off. If
  // no data arrives, the view stays that way.
  TradeShow(_txtError.Get(), true);
  TradeShow(_scroll.Get(), false);
  if (_btnRewardAll) _btnRewardAll->SetInteractable(false);
  const float now = engine::Time::realtimeSinceStartup();
  // The first opening always fetches; later ones fetch only when more than _listCoolTime seconds
  // have passed. With a cool time of 10 and a fetch at second 100, opening at 105 redraws the held
  // data, while opening at 111 asks again.
  if (!_loaded || _listCoolTime < now - _realTime) {
    _loaded = true;
    // The time is taken when the request is made, not when it is answered, so reopening the view
    // before the reply does not send a second one.
    _realTime = now;
    SetGuildInventory();
    engine::Ref<UIEntry_GuildTradePier> self(this);
    if (cGuildData* g = TradeGuild()) g->SetGuildTradeData([self] {
      if (self) self->SetUI();
    });
    return;
  }
  SetUI();
}

// The inventory is fetched through the lobby window, so nothing is asked when that window is not
// found. The result feeds the kit list that OpenGuildTradeRepair builds.
void UIEntry_GuildTradePier::SetGuildInventory() {
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return;
  lobby->SendPkt_InventoryData(
      true,
      [](const UIPanel_GuildLobby::List<NetPacket::sNetApiGuildItemInfoT>* list) {
        if (cGuildData* g = TradeGuild(); g && list) g->ApplyInventoryList(*list);
      },
      5.0f);
}

// Draws from the guild data already held, then asks for the ticket count, which SetTicketUI writes
// when the reply comes.
void UIEntry_GuildTradePier::SetUI() {
  cGuildData* g = TradeGuild();
  if (!g) return;
  TradeShow(_txtError.Get(), false);
  TradeShow(_scroll.Get(), true);
  std::vector<engine::AnyList> rows;
  bool reward = false;
  for (const auto& slot : g->TradeShipSlotList()) {
    // Each pier becomes one argument list whose first element is what the cell's Setup reads.
    rows.push_back(engine::AnyList{engine::Any(slot)});
    // One pier with a reward to collect is enough to enable the button.
    reward = reward || (slot && slot->IsCheckReward());
  }
  if (_scroll) _scroll->InitItemSetupArguments(rows);
  if (_btnRewardAll) _btnRewardAll->SetInteractable(reward);
  engine::Ref<UIEntry_GuildTradePier> self(this);
  g->SendPkt_GuildTradeTicketInfo([self] {
    if (self) self->SetTicketUI();
  });
}

void UIEntry_GuildTradePier::SetTicketUI() {
  // The label is hidden when the table has no daily maximum. With 2 trades left of 3, the text
  // receives 2 and 3.
  const auto max = GuildConst::Number(eGuildConst::GUILD_TRADE_COUNT);
  TradeShow(_txtTradeNum.Get(), max.has_value());
  const cGuildData* g = TradeGuild();
  if (!max || !g) return;
  TradeText(_txtTradeNum.Get(),
          TableManager::GetLocalizeString("UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE", {g->TradeCount(), *max}));
}

void UIEntry_GuildTradePier::OnClickTradeBuy() {
  const cGuildData* g = TradeGuild();
  if (!g) return;
  // With a limit of 3, a guild that has bought 2 still gets the popup and one that has bought 3
  // gets the message. A missing limit reads as 0, which refuses every purchase.
  if (g->PayTradeCount() >= GuildConst::NumberOr(eGuildConst::GUILD_TRADE_ADD_COUNT, 0)) {
    Utils::OpenMsg("UI_GUILD_TRADE_NO_MORE_TICKET");
    return;
  }
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  args->contents = TableManager::GetLocalizeString("UI_GUILD_TRADE_CHARGE_TICKET");
  args->currencies.Add(static_cast<int64_t>(eNetCurrencyType::FESO),
                       GuildConst::NumberOr(eGuildConst::GUILD_TRADE_COUNT_FESO, 0));
  engine::Ref<UIEntry_GuildTradePier> self(this);
  // Either answer closes the popup, but only a confirmed one sends the charge. The count is
  // rewritten once the server has replied.
  args->onClickAction = [self](bool ok) {
    UIManager::CloseWindow<UIPopup_Common_Cost>(false);
    cGuildData* guild = TradeGuild();
    if (!ok || !guild) return;
    guild->SendPkt_GuildTradeTicketCharge([self] {
      if (self) self->SetTicketUI();
    });
  };
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

void UIEntry_GuildTradePier::OnClickRewardAll() {
  cGuildData* g = TradeGuild();
  if (!g) return;
  const uint64_t own = TradeOwnFamily();
  std::vector<int32_t> slots;
  for (const auto& slot : g->TradeShipSlotList()) {
    const auto& ship = slot ? slot->_registShipData : nullptr;
    // Only completed voyages that the player's own family took part in are collected. The number
    // sent is the ship's _slotIndex.
    if (ship && ship->_state == eNetTradeShipStatusType::COMPLETE && ship->_otherChars.ContainsKey(own))
      slots.push_back(ship->_slotIndex);
  }
  // Nothing to collect means no request at all.
  if (slots.empty()) return;
  engine::Ref<UIEntry_GuildTradePier> self(this);
  g->SendPkt_RewardGuildTrade(std::move(slots), [self] {
    // After the rewards, the trade data is fetched again directly, past the cool time that Setup
    // applies, so that the list shows the piers as they are after collection.
    if (cGuildData* guild = TradeGuild(); guild && self) guild->SetGuildTradeData([self] {
      if (self) self->SetUI();
    });
  });
}

// ---- The pier cell ----------------------------------------------------------------

void UISlot_GuildTradeShip::DeclareFields(engine::WidgetFields<UISlot_GuildTradeShip>& f) {
  using S = UISlot_GuildTradeShip;
  f.Field("_btnShip", &S::_btnShip);
  f.Field("_btnCancel", &S::_btnCancel);
  f.Field("_btnRepair", &S::_btnRepair);
  f.Field("_txtSlotNum", &S::_txtSlotNum);
  f.Field("_emptySlot", &S::_emptySlot);
  f.Field("_shipSlot", &S::_shipSlot);
  f.Field("_imgBlind", &S::_imgBlind);
  // A path with a slash names a widget beneath another one, so renaming or moving the parent in
  // the layout breaks these bindings as well.
  f.Field("_imgBlind/_txtLevelLock", &S::_txtLevelLock);
  f.Field("_shipSlot/_imgBG", &S::_imgBG);
  f.Field("_shipSlot/_imgShip", &S::_imgShip);
  f.Field("_shipSlot/_imgAreaGrades", &S::_imgAreaGrades);
  f.Field("_shipSlot/_txtShipName", &S::_txtShipName);
  f.Field("_shipSlot/_sldDurability", &S::_sldDurability);
  f.Field("_shipSlot/_objDeparting", &S::_objDeparting);
  f.Field("_shipSlot/_objDeparting/_txtDepartureTime", &S::_txtDepartureTime);
}

void UISlot_GuildTradeShip::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildTradeShip> self(this);
  if (_btnShip) _btnShip->onClick().AddListener([self] {
    if (self) self->OnClickShip();
  });
  if (_btnCancel) _btnCancel->onClick().AddListener([self] {
    if (self) self->OnClickCancel();
  });
  if (_btnRepair) _btnRepair->onClick().AddListener([self] {
    if (self) self->OnClickRepair();
  });
}

// A hidden cell drops its timer and any waiting refresh. Nothing restarts them until SetShipUI
// runs again.
void UISlot_GuildTradeShip::OnDisable() {
  _clock.StopTimer();
  _clock.StopRefresh(*this);
  Arvelin::UISlot::OnDisable();
}

void UISlot_GuildTradeShip::OnDestroy() {
  _clock.StopTimer();
  _clock.StopRefresh(*this);
  Arvelin::UISlot::OnDestroy();
}

void UISlot_GuildTradeShip::Setup(const engine::AnyArgs& args_) {
  TradeSlotPtr slot;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(slot);
  // Another pier in a reused cell starts its refreshes afresh.
  if (slot != _slotData) _clock.ResetBackoff();
  // The pier is stored only after the comparison above, which needs the old value. Setting up the
  // same pier again therefore keeps its refresh step.
  _slotData = std::move(slot);
  if (_slotData)
    TradeText(_txtSlotNum.Get(), TableManager::GetLocalizeString("UI_GUILD_PIER_SLOT", {_slotData->_slotNum}));
  SetShipUI();
}

namespace {

// The pier's unlock level, compared as the 32-bit number the screens take.
int32_t PierLevel(const cGuildData_cGuildTradeSlot& slot) {
  // A pier without dock data counts as level 0 and is not locked by its level.
  return slot._dockSlotData ? static_cast<int32_t>(static_cast<uint32_t>(slot._dockSlotData->CONDITION_VALUE_01)) : 0;
}

bool PierLocked(const cGuildData_cGuildTradeSlot& slot) {
  // Without guild data the level is taken as 0, so piers that ask for level 1 or more are locked.
  // A pier of level 5 is locked at guild level 4 and open at 5.
  const cGuildData* g = TradeGuild();
  return (g ? g->Level() : 0) < PierLevel(slot);
}

}  // namespace

void UISlot_GuildTradeShip::SetShipUI() {
  if (!_slotData) return;
  // A copy of the shared pointer keeps this ship alive through the drawing and in the countdown's
  // callbacks, even if the pier is given another ship meanwhile.
  const TradeShipPtr ship = _slotData->_registShipData;
  if (!ship) {
    // A cell reused for an empty pier stops counting its last ship.
    _clock.StopTimer();
    _clock.StopRefresh(*this);
    if (PierLocked(*_slotData)) {
      TradeShow(_imgBlind.Get(), true);
      TradeText(_txtLevelLock.Get(), TableManager::GetLocalizeString("UI_GUILD_PIER_SLOT_CLOSE", {PierLevel(*_slotData)}));
    } else {
      TradeShow(_imgBlind.Get(), false);
    }
    TradeShow(_shipSlot.Get(), false);
    TradeShow(_emptySlot.Get(), true);
    TradeShow(_btnCancel.Get(), false);
    TradeShow(_btnRepair.Get(), false);
    return;
  }
  // Only the timer stops here. A waiting refresh is left alone, so that StartRefresh can see it
  // running and keep its delay.
  _clock.StopTimer();
  TradeShow(_shipSlot.Get(), true);
  TradeShow(_emptySlot.Get(), false);
  const bool decider = TradeIsDecider();
  // These set the widest visibility, and the states below only narrow it: a docked ship keeps both
  // buttons, one waiting for boarding loses cancel, and a sailing or completed one loses both.
  // They must therefore come before the switch.
  TradeShow(_btnCancel.Get(), decider);
  TradeShow(_btnRepair.Get(), decider);
  TradeStars(_imgAreaGrades, ship->_grade);
  const auto& record = ship->_shipBasicRecord;
  // Picks the second pair of pictures for a ship that is away, which covers sailing and completed,
  // and the first pair otherwise. Without a table record, the old loads are stopped and no new
  // ones start.
  const auto images = [&](bool away) {
    TradeStopLoads(*this, _loads);
    if (!record) return;
    TradeLoadAsset(*this, _loads, (away ? record->BACK_ASSETKEY_02 : record->BACK_ASSETKEY_01).str(), _imgBG.Get());
    TradeLoadAsset(*this, _loads, (away ? record->SHIP_ASSETKEY_02 : record->SHIP_ASSETKEY_01).str(), _imgShip.Get());
  };
  // At most one of these is filled in: the start delay while boarding, the reward time once
  // completed. A sailing ship counts down with both at 0.
  int64_t startDelay = 0;
  int64_t rewardTime = 0;
  switch (ship->_state) {
    case eNetTradeShipStatusType::DOCK:
      images(false);
      TradeShow(_objDeparting.Get(), false);
      break;
    case eNetTradeShipStatusType::WAIT_BOARDING:
      images(false);
      TradeShow(_btnCancel.Get(), false);
      TradeShow(_objDeparting.Get(), true);
      startDelay = TradeStartDelay();
      StartCountdown(ship, startDelay, rewardTime);
      break;
    case eNetTradeShipStatusType::SAILING:
      images(true);
      TradeShow(_btnCancel.Get(), false);
      TradeShow(_btnRepair.Get(), false);
      TradeShow(_objDeparting.Get(), true);
      StartCountdown(ship, startDelay, rewardTime);
      break;
    case eNetTradeShipStatusType::COMPLETE:
      images(true);
      TradeShow(_btnCancel.Get(), false);
      TradeShow(_btnRepair.Get(), false);
      TradeShow(_objDeparting.Get(), true);
      rewardTime = TradeRewardTime();
      StartCountdown(ship, startDelay, rewardTime);
      break;
    default: break;
  }
  // A missing record writes an empty name, so a reused cell does not keep the name of its former
  // ship.
  TradeText(_txtShipName.Get(), record ? TableManager::GetLocalizeString(record->SHIP_NAME.str()) : std::string());
  SetShipDurabilityUI();
}

// Writes the label once at once, then every second, until the remaining time reaches 0 and
// OnExpired takes over.
void UISlot_GuildTradeShip::StartCountdown(const TradeShipPtr& ship, int64_t startDelay, int64_t rewardTime) {
  _patterns.Read(ship->_state);
  // Computes the remaining seconds afresh from the clock on each call, so a late tick does not add
  // drift. The label is touched only when WriteCountdown returns true. The lambda captures this as
  // a plain pointer, so callers must know that the cell still exists.
  const auto write = [this, ship, startDelay, rewardTime] {
    const double remain = RemainSeconds(*ship, TradeNow(), startDelay, rewardTime);
    if (WriteCountdown(_countdown, _patterns, remain)) guildtab::ShowTicking(_txtDepartureTime.Get(), _countdown);
    return remain;
  };
  // A ship that is already past its time starts no timer and does not reset the backoff. That is
  // what lets the delays grow: the refresh redraws the cell, the cell arrives here again, and the
  // next request waits for a later step.
  if (write() <= 0) {
    OnExpired(ship);
    return;
  }
  // Time left on the countdown means the server's data is current, so the next expiry starts again
  // from the first delay.
  _clock.ResetBackoff();
  engine::Ref<UISlot_GuildTradeShip> self(this);
  // Unscaled time keeps the ticks at real seconds whatever the game's time scale, and AddTo ends
  // the subscription together with the game object.
  _clock._disposeTime = rx::AddTo(
      rx::Interval(static_cast<float>(Consts::TIME_SPAN_1_SEC.TotalSeconds()), rx::TimeKind::Unscaled)
          .Subscribe([self, write, ship](const int64_t&) {
            // The test of self must stay first: write uses the captured this and may run only
            // while the cell exists.
            if (!self || write() > 0) return;
            // The timer stops before the expiry is handled, so that later ticks do not trigger it
            // again.
            self->_clock.StopTimer();
            self->OnExpired(ship);
          }),
      gameObject());
}

// Asks for the ship after the backoff delay, then for its destination, and redraws only when both
// have been answered. If the ship is still past its time, the redraw leads back here.
void UISlot_GuildTradeShip::OnExpired(const TradeShipPtr& ship) {
  engine::Ref<UISlot_GuildTradeShip> self(this);
  SendPkt_ChangeShipInfo(ship, [self, ship] {
    if (cGuildData* g = TradeGuild(); g && self) g->SendPkt_GuildDestinationInfo(ship, [self] {
      if (self) self->SetShipUI();
    });
  });
  // Replaces the spent countdown while the refresh is pending.
  if (ship->_state == eNetTradeShipStatusType::COMPLETE)
    TradeText(_txtDepartureTime.Get(), TableManager::GetLocalizeString("GUILD_TRADE_COMPLETE_SAILING"));
}

void UISlot_GuildTradeShip::SetShipDurabilityUI() {
  const TradeShipPtr ship = _slotData ? _slotData->_registShipData : nullptr;
  if (!ship || !_sldDurability) return;
  // The maximum is set before the value, so that the value is placed in this ship's range and not
  // in that of the cell's former ship. A durability of 300 out of 500 fills 0.6 of the bar.
  if (ship->_shipBasicRecord) _sldDurability->SetMaxValue(static_cast<float>(ship->_shipBasicRecord->DURABILITY_VALUE));
  _sldDurability->SetValue(static_cast<float>(ship->_durability));
}

void UISlot_GuildTradeShip::SendPkt_ChangeShipInfo(const TradeShipPtr& ship, std::function<void()> done) {
  _clock.StartRefresh(*this, ship, std::move(done));
}

// Collects the reward, then reads the ship again and redraws. The callback takes the pier from the
// cell anew, so it works on the one the cell holds when the reply arrives.
void UISlot_GuildTradeShip::SendPkt_ShipRewardInfo(std::vector<int32_t> slotNums) {
  cGuildData* g = TradeGuild();
  if (!g || !_slotData) return;
  engine::Ref<UISlot_GuildTradeShip> self(this);
  g->SendPkt_RewardGuildTrade(std::move(slotNums), [self] {
    cGuildData* guild = TradeGuild();
    if (!self || !guild || !self->_slotData) return;
    guild->SendPkt_GuildTradeShipInfo(self->_slotData->_registShipData, [self] {
      if (self) self->SetShipUI();
    });
  });
}

void UISlot_GuildTradeShip::OnClickShip() {
  cGuildData* g = TradeGuild();
  if (!_slotData || !g || PierLocked(*_slotData)) return;
  const TradeShipPtr ship = _slotData->_registShipData;
  if (ship) {
    switch (ship->_state) {
      case eNetTradeShipStatusType::DOCK:
        // The position is tested before the tickets, so an ordinary member is told to wait even
        // when no trades are left.
        if (!TradeIsDecider()) {
          Utils::OpenMsg("GUILD_TRADE_SHIP_WAIT");
        } else if (g->TradeCount() > 0) {
          TradeSwitchView(UIEntry_GuildTrade::eCategoryChange::FIELD, ship);
        } else {
          Utils::OpenMsg("GUILD_TRADE_SCARCE_TICKET");
        }
        break;
      case eNetTradeShipStatusType::WAIT_BOARDING:
      case eNetTradeShipStatusType::SAILING: TradeSwitchView(UIEntry_GuildTrade::eCategoryChange::SHIP, ship); break;
      case eNetTradeShipStatusType::COMPLETE:
        // A completed voyage pays only those who took part; others get a message and no request is
        // sent.
        if (ship->_otherChars.ContainsKey(TradeOwnFamily()))
          SendPkt_ShipRewardInfo({ship->_slotIndex});
        else
          Utils::OpenMsg("GUILD_TRADE_SHIP_REWARD_NOT_GET");
        break;
      default: break;
    }
    return;
  }
  // On an empty pier, a tap by anyone but a decider is ignored without a message.
  if (!TradeIsDecider()) return;
  std::vector<std::shared_ptr<cItemData>> ships;
  // Only ships in state NONE are offered for docking, each as a single item carrying the ship's
  // uid.
  for (const auto& owned : g->HaveShipList())
    if (owned && owned->_state == eNetTradeShipStatusType::NONE)
      ships.push_back(std::make_shared<cItemData>(owned->_uid, owned->_itemIndex, 1));
  engine::Ref<UISlot_GuildTradeShip> self(this);
  UIPopup_Common_UISlot::ShipAction done = [self] {
    if (self) self->SetShipUI();
    UIManager::CloseWindow<UIPopup_Common_UISlot>(false);
  };
  UIManager::OpenWindow<UIPopup_Common_UISlot>(
      engine::AnyList{engine::Any(UIPopup_Common_UISlot::eSlotType::TRADESHIP),
                      engine::Any(TableManager::GetLocalizeString("UI_GUILDSHIP_01")), engine::Any(ships),
                      engine::Any(_slotData), engine::Any(done)});
}

void UISlot_GuildTradeShip::OnClickCancel() {
  cGuildData* g = TradeGuild();
  // The right is tested again at the tap, because the player's position may have changed since the
  // button was drawn.
  if (!_slotData || !g || !TradeIsDecider() || !_slotData->_registShipData) return;
  engine::Ref<UISlot_GuildTradeShip> self(this);
  g->SendPkt_UnDockingTradeShip(_slotData->_registShipData, [self] {
    if (!self || !self->_slotData) return;
    // The ship must be cleared before the redraw; SetShipUI would otherwise find it still
    // registered and draw it instead of the empty pier.
    self->_slotData->_registShipData = nullptr;
    self->SetShipUI();
  });
}

void UISlot_GuildTradeShip::OnClickRepair() {
  if (!_slotData || !_slotData->_registShipData) return;
  engine::Ref<UISlot_GuildTradeShip> self(this);
  // A repair changes only the durability bar, so the callback redraws that alone and leaves the
  // pictures and countdown untouched.
  OpenGuildTradeRepair(_slotData->_registShipData, _slotData, [self] {
    if (self) self->SetShipDurabilityUI();
  });
}

}  // namespace VORN
