// The guild trade tab as a leader and a member meet it: a ship docked,
// sent out, boarded, departed, arrived and its rewards collected against
// the scripted game server and web API; the countdown, price, travel time
// and stability numbers; the boarding picks; the refresh of a voyage the
// server keeps reporting after its end.
#include "tests/ui/screens/guild/GuildSupport.h"

#include "messages/c2s/TradeShip_records.h"
#include "messages/c2wb/TradeShip_records.h"
#include "messages/common/TradeShipRecords_records.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cDestinationTable.h"
#include "tables/gen/cTradeShipConditionTypeTable.h"
#include "state/cItemData.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISlot_TradeShipIcon.h"
#include "ui/screens/guild/GuildTrade.h"
#include "ui/screens/guild/GuildTradeRules.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"

namespace {

using namespace guildtest;
using namespace VORN;
using Tab = UIPanel_GuildLobby::eTab;
using ShipState = eNetTradeShipStatusType;

// Follows guild trade from the number rules to a whole voyage: docking, sending out, boarding,
// sailing, arrival and reward. The fixture opens the trade tab for a chosen position, level and
// set of ships. Web answers are scripted ahead of the action that fetches them, whereas game
// server requests are taken first and then answered. Ship states, voyages and passengers arrive
// separately, so a test has to script those that belong together. Time runs on a UTC clock, a
// real-time clock and frames, which the tests move separately.
constexpr uint64_t kShip = 41;

// The default durability of 700 is below the 1000 the screens show as full, so a docked ship from
// here has something to repair.
std::shared_ptr<NP::sNetTradeShipInfoT> TradeShipRow(uint64_t uid, ShipState state, int64_t durability = 700) {
  auto s = std::make_shared<NP::sNetTradeShipInfoT>();
  s->TradeShipUid = uid;
  s->TradeShipIndex = 10;
  s->TradeShipKey = 1;
  s->Status = state;
  s->Durability = durability;
  return s;
}

// Times are Unix seconds. The tests pass an end of 0 for a ship that still waits for boarding and
// has no arrival yet. The two conditions are the ones AnswerLoad lists for destination 500.
std::shared_ptr<NP::sNetGuildExpeditionInfoT> Voyage(uint64_t ship, int32_t slot, int64_t dest, int64_t start,
                                                     int64_t end) {
  auto v = std::make_shared<NP::sNetGuildExpeditionInfoT>();
  v->SlotIdx = slot;
  v->TradeShipUid = ship;
  v->DestinationIdx = dest;
  v->StartTime = start;
  v->EndTime = end;
  v->ConditionList = std::vector<int64_t>{1, 2};
  return v;
}

// The heroes are character indexes such as 300, not the uids such as 801 by which the boarding
// popup picks them.
std::shared_ptr<NP::sNetTradePassengerInfoT> Aboard(uint64_t family, std::vector<int64_t> heroes) {
  auto p = std::make_shared<NP::sNetTradePassengerInfoT>();
  p->UserUid = family;
  p->CharIdxList = std::move(heroes);
  return p;
}

class screens_guild_trade : public GuildBed {
 protected:
  void SetUp() override {
    // Must come first: it sets the clock to kNow, and the voyages in the tests are reckoned from
    // that moment.
    GuildBed::SetUp();
    // The number after each list is how many values the text takes. An echoed text shows as its
    // key with the values in brackets, as in UI_GUILD_PIER_SLOT_CLOSE[5], so the tests can check
    // the choice of text and the numbers in it together. With 0 values the bare key is shown.
    EchoStrings({"GUILD_TRADE_COMPLETE_SAILING", "UI_GUILD_TRADE_NO_MORE_TICKET", "GUILD_TRADE_SCARCE_TICKET",
                 "GUILD_TRADE_SHIP_WAIT", "GUILD_TRADE_SHIP_REWARD_NOT_GET", "GUILD_TRADE_SHIP_DAY_COUNT_END",
                 "UI_POPUP_GUILD_TRADE_DISPATCH_FULL", "ERRMSG_EXPEDITION_NONE_ORG_CHA", "SHIP_CARRACK", "DEST_PORT",
                 "DEST_ISLE", "UI_GUILD_TRADE_IMMEDIATE", "UIPOPUP_TRADE_SHIP_INFO", "SHIP_SPEED_FAST"},
                0);
    EchoStrings({"GUILD_TRADE_SHIP_START_DELAY_SECOND", "UI_EXPEDITION_REMAIN_TIME_02", "UI_GUILD_EXPEDITION_REMAIN_TIME_02",
                 "UI_GUILD_PIER_SLOT", "UI_GUILD_PIER_SLOT_CLOSE", "GUILD_TRADE_SET_DESTINATION",
                 "UIPOPUP_TRADE_SHIP_INFO_TIME", "UIPOPUP_TRADE_SHIP_INFO_DURABILITY", "UIPOPUP_TRADE_SHIP_INFO_SPEED",
                 "UIPOPUP_TRADE_SHIP_INFO_FAMILY", "UIPOPUP_TRADE_SHIP_INFO_DISPATCH",
                 "UI_POPUP_GUILD_TRADE_PRODUCT_CHAT_READY", "UI_IMMEDIATE_COMPLETION_POPUP_EXPEDITION_INFO_03"},
                1);
    EchoStrings({"GUILD_TRADE_SHIP_START_DELAY_HOUR", "GUILD_TRADE_SHIP_START_DELAY_MINUTE", "UI_EXPEDITION_REMAIN_TIME_01",
                 "UI_GUILD_EXPEDITION_REMAIN_TIME_01", "UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE",
                 "GUILD_TRADE_SHIP_JOIN_DISPATCH", "GUILD_TRADE_SHIP_DAY_NOT_COUNT"},
                2);
    EchoStrings({"UI_EXPEDITION_REMAIN_TIME", "UI_GUILD_EXPEDITION_REMAIN_TIME"}, 3);
    // The trade contents open (the pack keeps them closed for the other tabs).
    auto open = std::make_shared<tbl::cContentsOpenTable_Record>();
    open->CONTENTS_INDEX = static_cast<int64_t>(eContentsType::GUILD_TRADE);
    open->CONDITION_TYPE_01 = eContentsOpenType::FAMILY_LEVEL;
    TableManager::contentsOpenTable()->AddRecord(open);
    // Heroes 300 (fighter, melee), 301 (fighter), 302 (melee, recruit), 303 (neither).
    state.Hero(801, 300).Hero(802, 301).Hero(803, 302).Hero(804, 303).Apply();
  }

  // The guild's members as the web API lists them: the player first.
  void AnswerMembers(eNetGuildMemberPosition own) {
    C2WB::sNetRecv_GuildMemberListT members;
    // The first row carries the player's own family uid and the position the guild admitted them
    // with, so the member list and the pushed standing agree.
    for (auto [uid, name, pos] : {std::tuple<uint64_t, const char*, eNetGuildMemberPosition>{dm->FamilyUid(), "Me", own},
                                  {kOther, "Ally", eNetGuildMemberPosition::NORMAL}}) {
      auto m = std::make_shared<NP::sNetApiGuildMemberInfoT>();
      m->UserUid = uid;
      m->FamilyName = name;
      m->FamilyLevel = 30;
      m->Position = pos;
      members.List.Items().push_back(m);
    }
    web().Answer("GuildMemberList", members);
  }
  // One full load of the trade data: the ships, where they lie, their
  // voyages and passengers.
  void AnswerLoad(std::vector<std::shared_ptr<NP::sNetTradeShipInfoT>> ships,
                  std::vector<std::pair<int32_t, uint64_t>> docks = {},
                  std::vector<std::shared_ptr<NP::sNetGuildExpeditionInfoT>> voyages = {},
                  std::vector<std::shared_ptr<NP::sNetTradePassengerListInfoT>> passengers = {}) {
    // Five web answers make up one load, and all five are scripted even when a list is empty. A
    // test that makes the tab load again has to call this again before the action that triggers
    // it.
    C2WB::sNetRecv_TradeShipListT list;
    list.List = std::move(ships);
    web().Answer("TradeShipList", list);
    C2WB::sNetRecv_GuildDockListT dockList;
    // Pairs of pier number and ship uid. Pier numbers start at 1, while the vector from Piers
    // starts at 0.
    for (auto [slot, ship] : docks) {
      auto d = std::make_shared<NP::sNetGuildDockInfoT>();
      d->SlotIdx = slot;
      d->TradeShipUid = ship;
      dockList.List.Items().push_back(d);
    }
    web().Answer("GuildDockList", dockList);
    // The day's conditions: a fighter and a melee hero for the port.
    C2WB::sNetRecv_GuildExpeditionConditionListT conditions;
    // Both conditions belong to destination 500. Together they need 5 heroes, 2 fighters and 3
    // melee, which is the 5 in stability texts such as 3/5.
    for (int64_t type : {1, 2}) {
      auto c = std::make_shared<NP::sNetGuildExpeditionConditionlnfoT>();
      c->DestinationIdx = 500;
      c->ConditionTypeIdx = type;
      conditions.List.Items().push_back(c);
    }
    web().Answer("GuildExpeditionConditionList", conditions);
    C2WB::sNetRecv_GuildDestinationListT destinations;
    destinations.List = std::move(voyages);
    web().Answer("GuildDestinationList", destinations);
    C2WB::sNetRecv_GuildBoardingPassengerListT aboard;
    aboard.List = std::move(passengers);
    web().Answer("GuildBoardingPassengerList", aboard);
  }
  void AnswerTickets(int32_t left, int32_t bought = 0) {
    // Takes the request before answering, so the action that asks for the tickets must already
    // have run and its web requests must have settled.
    net().Expect<C2S::sNetSend_GuildTradeTicketInfoT>(uint16_t(Send::GuildTradeTicketInfo));
    C2S::sNetRecv_GuildTradeTicketInfoT t;
    t.Info = std::make_shared<NP::sNetGuildTradeTicketInfoT>();
    t.Info->TicketCount = left;
    t.Info->UsePayTicketCount = bought;
    net().Reply(uint16_t(Recv::GuildTradeTicketInfo), t);
  }
  // Answers the request for one ship, which the ship view and the pier cells make, as opposed to
  // the list of a full load.
  void AnswerShip(uint64_t uid, ShipState state, int64_t durability = 700) {
    C2WB::sNetRecv_TradeShipInfoT info;
    info.Info = TradeShipRow(uid, state, durability);
    web().Answer("TradeShipInfo", info);
  }
  void AnswerVoyage(std::shared_ptr<NP::sNetGuildExpeditionInfoT> v) {
    C2WB::sNetRecv_GuildDestinationInfoT info;
    info.Info = std::move(v);
    web().Answer("GuildDestinationInfo", info);
  }
  void AnswerPassengers(std::vector<std::shared_ptr<NP::sNetTradePassengerInfoT>> list) {
    C2WB::sNetRecv_GuildBoardingPassengerInfoT info;
    info.List = std::move(list);
    web().Answer("GuildBoardingPassengerInfo", info);
  }
  // For replies that carry no more than a result. The success may set off web requests, so these
  // are settled and two frames run before the caller checks anything. Answers to those requests
  // therefore have to be scripted before this call.
  template <class R>
  void ReplyOk(Recv id) {
    R r;
    r.Result = eNetResultType::SUCCESS;
    net().Reply(uint16_t(id), r);
    web().Settle();
    Tick(2);
  }
  // The lobby of a guild at `level`, the trade tab chosen with `ships` loaded.
  UIEntry_GuildTrade* OpenTrade(eNetGuildMemberPosition own, int16_t level,
                                std::vector<std::shared_ptr<NP::sNetTradeShipInfoT>> ships,
                                std::vector<std::pair<int32_t, uint64_t>> docks = {},
                                std::vector<std::shared_ptr<NP::sNetGuildExpeditionInfoT>> voyages = {},
                                std::vector<std::shared_ptr<NP::sNetTradePassengerListInfoT>> passengers = {},
                                int32_t tickets = 3, int32_t bought = 0) {
    // Comes before the lobby opens, because OpenLobby answers the guild view with the level this
    // push has set.
    Admit(own, level);
    AnswerMembers(own);
    lobby = OpenLobby();
    // Hands null to the test, whose own ASSERT then ends it; this function returns a value and
    // cannot use ASSERT itself.
    if (!lobby) return nullptr;
    // Scripted before the tab is chosen, since choosing it is what loads the trade data.
    AnswerLoad(std::move(ships), std::move(docks), std::move(voyages), std::move(passengers));
    Advance(kClickGap);
    lobby->_tglTaps[Tab::TRADE]->SetIsOn(true);
    Tick();
    web().Settle();
    // The tab also asks the game server for the tickets, and that request is answered once the web
    // load is through.
    AnswerTickets(tickets, bought);
    Tick(2);
    return lobby->_guildTradeInfo.Get();
  }
  // The guild's storage: `kits` of the first repair kit, two of the other, a rename ticket.
  static C2WB::sNetRecv_GuildInventoryListT Storage(int64_t kits) {
    C2WB::sNetRecv_GuildInventoryListT inv;
    // Each row is uid, item index and count. The tests look the first kit up in the guild's
    // storage by its uid, 61, while the repair request names it by its index, 7001.
    for (auto [uid, index, count] : {std::tuple<uint64_t, int64_t, int64_t>{61, 7001, kits}, {62, 7002, 2}, {63, 9001, 1}}) {
      auto item = std::make_shared<NP::sNetApiGuildItemInfoT>();
      item->ItemUid = uid;
      item->ItemIdx = index;
      item->ItemCnt = count;
      inv.List.Items().push_back(item);
    }
    return inv;
  }
  // A leader's trade tab on one docked ship at 700, the storage holding five
  // kits.
  UIEntry_GuildTrade* OpenLeadersTabOnADockedShip() {
    // Scripted first, because the pier view fetches the storage as soon as the tab opens.
    web().Answer("GuildInventoryList", Storage(5));
    return OpenTrade(eNetGuildMemberPosition::LEADER, 3, {TradeShipRow(kShip, ShipState::DOCK, 700)}, {{1, kShip}});
  }
  // The count confirmed, the ship and the storage answering as repaired (1000,
  // two kits left); `fetched` is how often the storage was asked for before.
  bool ConfirmRepair(UIPopup_NpcShop_Trade* count, size_t& fetched) {
    // Counted before the press, so that whatever is fetched from here on shows up as a difference.
    fetched = web().Requests("GuildInventoryList");
    // The new storage and the repaired ship are put in place now, while the repair's own reply
    // comes later, through ExpectTheRepairRefreshesTheStorage.
    web().Answer("GuildInventoryList", Storage(2));
    AnswerShip(kShip, ShipState::DOCK, 1000);
    return PressDirect(count->_btnConfirm.Get());
  }
  // The repair's reply fetches the storage once more, with the kits it left.
  void ExpectTheRepairRefreshesTheStorage(size_t fetched) {
    ReplyOk<C2S::sNetRecv_RepairGuildTradeShipT>(Recv::RepairGuildTradeShip);
    // Exactly one more: no fetch would leave the old five kits in place, and a second one would be
    // a wasted request.
    EXPECT_EQ(web().Requests("GuildInventoryList"), fetched + 1);
    const auto* kit = Guild().InventoryDatas().Find(61);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->count, 2);
  }
  // The first pier's repair pressed and the first kit picked: the count popup.
  UIPopup_NpcShop_Trade* PickRepairKit(UIEntry_GuildTrade* tab) {
    auto piers = Piers(tab);
    // A missing pier, a hidden repair button or a press that does not land ends in null, as do the
    // later steps, so the caller needs a single check.
    if (piers.empty() || !Shown(piers[0]->_btnRepair.Get()) || !PressDirect(piers[0]->_btnRepair.Get())) return nullptr;
    auto* kits = UIManager::GetWindow<UIPopup_Common_UISlot>();
    if (!kits || !kits->IsShow()) return nullptr;
    std::vector<UISlot_TradeShipIcon*> icons;
    for (auto* icon : kits->_tradeShip->gameObject()->GetComponentsInChildren<UISlot_TradeShipIcon>())
      if (Shown(icon)) icons.push_back(icon);
    // The storage holds three items, and the one that is not a repair kit must not be offered.
    EXPECT_EQ(icons.size(), 2u) << "both kinds of kit, not the rename ticket";
    if (icons.empty() || !PressDirect(icons[0]->_btnClick.Get())) return nullptr;
    Tick(2);
    auto* count = UIManager::GetWindow<UIPopup_NpcShop_Trade>();
    return count && count->IsShow() ? count : nullptr;
  }
  // Cells that are not shown are left out, so the index is the place on screen: 0 is pier 1.
  static std::vector<UISlot_GuildTradeShip*> Piers(UIEntry_GuildTrade* tab) {
    std::vector<UISlot_GuildTradeShip*> out;
    for (auto* c : tab->_uiEntryPier->_scroll->gameObject()->GetComponentsInChildren<UISlot_GuildTradeShip>())
      if (Shown(c)) out.push_back(c);
    return out;
  }
  static std::vector<UISlot_GuildTradeField*> Destinations(UIEntry_GuildTrade* tab) {
    std::vector<UISlot_GuildTradeField*> out;
    for (auto* c : tab->_uiEntryField->_scroll->gameObject()->GetComponentsInChildren<UISlot_GuildTradeField>())
      if (Shown(c)) out.push_back(c);
    return out;
  }
  // Joins the names of all views that are shown. Comparing with "pier" therefore also proves that
  // the field and ship views are hidden; two views at once would read "pierfield".
  std::string ShownView(UIEntry_GuildTrade* tab) const {
    std::string out;
    if (Shown(tab->_uiEntryPier.Get())) out += "pier";
    if (Shown(tab->_uiEntryField.Get())) out += "field";
    if (Shown(tab->_uiEntryShip.Get())) out += "ship";
    return out;
  }

  // Set by OpenTrade, and not to be used once a test has destroyed the lobby window.
  UIPanel_GuildLobby* lobby = nullptr;
};

// ---- The numbers ------------------------------------------------------------------

TEST_F(screens_guild_trade, CountdownPriceTravelTimeAndDiscountFollowTheirRules) {
  using guildtrade::CountdownText;
  // The time left is in seconds, and a case without a text expects none. The text depends on the
  // state and on the largest unit left: 90 s under way is [1|30], 59 s is [59], and 100000 s is 27
  // hours, 46 minutes and 40 seconds with no days split off.
  struct Case {
    ShipState state;
    double remain;
    std::optional<std::string> text;
  } cases[] = {
      {ShipState::SAILING, 3600, "UI_EXPEDITION_REMAIN_TIME[1|0|0]"},
      {ShipState::SAILING, 90, "UI_EXPEDITION_REMAIN_TIME_01[1|30]"},
      {ShipState::SAILING, 59, "UI_EXPEDITION_REMAIN_TIME_02[59]"},
      {ShipState::SAILING, 0, std::nullopt},
      {ShipState::SAILING, 100000, "UI_EXPEDITION_REMAIN_TIME[27|46|40]"},
      {ShipState::WAIT_BOARDING, 3660, "GUILD_TRADE_SHIP_START_DELAY_HOUR[1|1]"},
      {ShipState::WAIT_BOARDING, 600, "GUILD_TRADE_SHIP_START_DELAY_MINUTE[10|0]"},
      {ShipState::COMPLETE, 59, "GUILD_TRADE_COMPLETE_SAILING\nUI_GUILD_EXPEDITION_REMAIN_TIME_02[59]"},
      {ShipState::DOCK, 59, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CountdownText(c.state, c.remain), c.text) << c.remain;

  // The time left is in seconds but the unit is in milliseconds. Units are rounded up at 10
  // apiece: 601 s over units of 600 s is two units, so 20, while exactly 600 s is one. A unit
  // shorter than a second, such as 999 ms or 0, gives no price.
  struct Cost {
    double remain;
    int64_t unitMs;
    std::optional<int64_t> cost;
  } costs[] = {{601, 600000, 20}, {600, 600000, 10}, {0, 600000, 0}, {1, 600000, 10}, {601, 999, std::nullopt}, {601, 0, std::nullopt}};
  for (const auto& c : costs) EXPECT_EQ(guildtrade::InstantCost(c.remain, c.unitMs, 10), c.cost) << c.remain << " " << c.unitMs;

  EXPECT_EQ(guildtrade::TravelTimeText(5'400'000), "01:30:00");
  EXPECT_EQ(guildtrade::TravelTimeText(90'000'000), "25:00:00") << "total hours, not the hours of the day";
  // The discount comes as negative milliseconds and is shown as positive minutes: 300000 over
  // 60000 is 5. Uneven values keep 15 significant digits, as the last line shows.
  EXPECT_EQ(guildtrade::DiscountMinutesText(-300000), "5");
  EXPECT_EQ(guildtrade::DiscountMinutesText(-90000), "1.5");
  EXPECT_EQ(guildtrade::DiscountMinutesText(0), "0");
  EXPECT_EQ(guildtrade::DiscountMinutesText(-100000), "1.66666666666667");

  // A lagging server is asked at 1, 3, 7, 15 and 31 s, then every 30 s.
  std::vector<float> at;
  float t = 0;
  // Adds up the waits, which are 1, 2, 4, 8 and 16 s and then stay at 30 s. These sums are whole
  // numbers that a float holds exactly, so they can be compared for equality.
  for (int i = 0; i < 7; ++i) at.push_back(t += guildtrade::RefreshBackoff(i));
  EXPECT_EQ(at, (std::vector<float>{1, 3, 7, 15, 31, 61, 91}));
}

TEST_F(screens_guild_trade, StabilityCountsOtherFamiliesAndThePicksCappedAtTheNeed) {
  cGuildData_cGuildTradeShip ship;
  const std::vector<int64_t> conditions{1, 2};  // fighter (2), melee (3): need 5
  auto family = [](std::vector<int64_t> heroes) {
    auto j = std::make_shared<cGuildData_cGuildTradeJoinMemberInfo>();
    j->_charList = std::move(heroes);
    return j;
  };
  // With the next family, the fighters are 300 and 301, which fills their need of 2, and the melee
  // heroes are 300 and 302, which is 2 of 3. That makes 4 of 5. Hero 300 counts once for each
  // condition it meets.
  ship._otherChars.Set(kOther, family({300, 301}));  // 2 + 1
  ship._otherChars.Set(kOther + 1, family({302, 999}));  // 1, an unknown hero adds nothing
  ship._otherChars.Set(dm->FamilyUid(), family({300, 300, 300}));  // the own family counts through the picks only
  // Null for the picks means that the player has chosen nobody; heroes listed under the own family
  // still do not count.
  auto s = guildtrade::ComputeStability(conditions, ship, dm->FamilyUid(), nullptr);
  EXPECT_EQ(s.need, 5);
  EXPECT_EQ(s.have, 4);
  // Fighters rise to 3 and melee heroes to 4, but each condition is capped at its need, 2 and 3,
  // so the result is 5 and not 7.
  const std::vector<uint64_t> picks{801, 803};  // 2 + 1 more: 7 fits
  s = guildtrade::ComputeStability(conditions, ship, dm->FamilyUid(), &picks);
  EXPECT_EQ(s.have, 5);
  // The hero list of the fighter condition: the owned ones (301, 300) first,
  // the higher index first, then the one not owned (304).
  const auto fighter = detail::Row(TableManager::tradeShipConditionTypeTable(), cTradeShipConditionTypeTable::Key(1));
  ASSERT_NE(fighter, nullptr);
  std::vector<int64_t> order;
  for (const auto& hero : UISlot_GuildTradeField::FindChars(*fighter)) order.push_back(hero->CHARACTER_INDEX);
  EXPECT_EQ(order, (std::vector<int64_t>{301, 300, 304}));
  const std::vector<int64_t> withMissing{1, 2, 77};
  EXPECT_EQ(guildtrade::ComputeStability(withMissing, ship, dm->FamilyUid(), nullptr).need, 5)
      << "a condition without its row asks nothing";
}

// ---- The voyage, end to end -------------------------------------------------------

TEST_F(screens_guild_trade, ALeaderDocksSendsBoardsDepartsAndCollectsTheReward) {
  // The ship starts with the state NONE and at no pier, which makes it one the first pier can
  // offer.
  UIEntry_GuildTrade* tab = OpenTrade(eNetGuildMemberPosition::LEADER, 3, {TradeShipRow(kShip, ShipState::NONE)});
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(web().Requests("GuildInventoryList"), 1u) << "the pier fetches the storage";
  EXPECT_EQ(ShownView(tab), "pier");
  EXPECT_EQ(Text(tab->_uiEntryPier->_txtTradeNum.Get()), "UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE[3|5]");
  auto piers = Piers(tab);
  ASSERT_EQ(piers.size(), 3u);
  EXPECT_TRUE(Shown(piers[2]->_imgBlind.Get())) << "pier 3 opens at guild level 5";
  EXPECT_EQ(Text(piers[2]->_txtLevelLock.Get()), "UI_GUILD_PIER_SLOT_CLOSE[5]");

  // Dock: the empty pier offers the ships at no pier; the ship's popup docks it.
  ASSERT_TRUE(PressDirect(piers[0]->_btnShip.Get()));
  auto* chooser = UIManager::GetWindow<UIPopup_Common_UISlot>();
  ASSERT_TRUE(chooser && chooser->IsShow());
  auto icons = chooser->_tradeShip->gameObject()->GetComponentsInChildren<UISlot_TradeShipIcon>();
  ASSERT_FALSE(icons.empty());
  ASSERT_TRUE(PressDirect(icons[0]->_btnClick.Get()));
  // Picking the ship does not dock it yet: its popup opens over the chooser, and docking takes a
  // second press there.
  Tick(3);
  auto* info = UIManager::GetWindow<UIPopup_GuildShip>();
  ASSERT_TRUE(info && info->IsShow());
  EXPECT_TRUE(Shown(info->_btnEnter.Get())) << "opened from the pier: it docks";
  EXPECT_EQ(Text(info->_txtdetail4.Get()), "UIPOPUP_TRADE_SHIP_INFO_TIME[1.5]");
  EXPECT_EQ(Text(info->_txtDurability.Get()), "UIPOPUP_TRADE_SHIP_INFO_DURABILITY[700/1000]");
  ASSERT_TRUE(PressDirect(info->_btnEnter.Get()));
  auto dock = net().Expect<C2S::sNetSend_DockingTradeShipT>(uint16_t(Send::DockingTradeShip));
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->SlotIdx, 1);
  EXPECT_EQ(dock->TradeShipUid, kShip);
  // Success closes both the ship popup and the chooser, and the pier fills with the ship at the
  // durability it was loaded with.
  ReplyOk<C2S::sNetRecv_DockingTradeShipT>(Recv::DockingTradeShip);
  EXPECT_FALSE(info->IsShow());
  EXPECT_FALSE(chooser->IsShow());
  EXPECT_TRUE(Shown(piers[0]->_shipSlot.Get()));
  EXPECT_EQ(Text(piers[0]->_txtShipName.Get()), "SHIP_CARRACK");
  EXPECT_FLOAT_EQ(piers[0]->_sldDurability->value(), 700.0f);

  // Destination: the list with the day's departures, then the question.
  ASSERT_TRUE(PressDirect(piers[0]->_btnShip.Get()));
  net().Expect<C2S::sNetSend_GuildDestinationLimitInfoT>(uint16_t(Send::GuildDestinationLimitInfo));
  C2S::sNetRecv_GuildDestinationLimitInfoT limits;
  // Destination 500 has two departures left and 501 has none, so the two rows cover both the
  // allowed and the refused choice.
  for (auto [dest, left] : {std::pair<int64_t, int32_t>{500, 2}, {501, 0}}) {
    auto l = std::make_shared<NP::sNetGuildDestinationLimitInfoT>();
    l->DestinationIdx = dest;
    l->RemainCount = left;
    limits.List.Items().push_back(l);
  }
  net().Reply(uint16_t(Recv::GuildDestinationLimitInfo), limits);
  Tick(2);
  EXPECT_EQ(ShownView(tab), "field");
  auto destinations = Destinations(tab);
  ASSERT_EQ(destinations.size(), 2u);
  EXPECT_EQ(Text(destinations[0]->_txtTime.Get()), "01:30:00");
  EXPECT_EQ(Text(destinations[1]->_txtTime.Get()), "25:00:00");
  EXPECT_EQ(Text(destinations[0]->_txtLimit.Get()), "GUILD_TRADE_SHIP_DAY_NOT_COUNT[2|3]");
  EXPECT_EQ(Text(destinations[0]->_txtStability.Get()), "0/5");
  // With no departure left, the tap ends in a message before the question is asked.
  ASSERT_TRUE(PressDirect(destinations[1]->_btnConfirm.Get()));
  EXPECT_EQ(Said(), "GUILD_TRADE_SHIP_DAY_COUNT_END") << "no departure left today";
  EXPECT_EQ(Dialog(), nullptr);
  // The question's cancel sends no ship; its OK does.
  ASSERT_TRUE(PressDirect(destinations[0]->_btnConfirm.Get()));
  ASSERT_NE(Dialog(), nullptr);
  // Button 0 of the question cancels and button 2 confirms. The cancel comes first, to show that
  // the request further down stems from the confirmation.
  ASSERT_TRUE(PressDialog(0));
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
  ASSERT_TRUE(PressDirect(destinations[0]->_btnConfirm.Get()));
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_TRUE(PressDialog(2));
  auto regist = net().Expect<C2S::sNetSend_RegistGuildExpeditionT>(uint16_t(Send::RegistGuildExpedition));
  ASSERT_NE(regist, nullptr);
  EXPECT_EQ(regist->DestinationIdx, 500u);
  // The voyage and its empty passenger list are scripted before the reply, since the ship view
  // that opens on success reads them. The start is the present moment and the end is 0, so the
  // countdown shows the full boarding time of ten minutes.
  AnswerVoyage(Voyage(kShip, 1, 500, kNow, 0));
  AnswerPassengers({});
  ReplyOk<C2S::sNetRecv_RegistGuildExpeditionT>(Recv::RegistGuildExpedition);
  EXPECT_EQ(ShownView(tab), "ship");
  UIEntry_GuildTradeShip* view = tab->_uiEntryShip.Get();
  EXPECT_EQ(Text(view->_txtCountDown.Get()), "GUILD_TRADE_SHIP_START_DELAY_MINUTE[10|0]");
  EXPECT_TRUE(Shown(view->_btnTrade.Get()));
  EXPECT_FALSE(Shown(view->_btnTradeImmediate.Get()));
  EXPECT_EQ(Text(view->_txtJoinMemberCount.Get()), "GUILD_TRADE_SHIP_JOIN_DISPATCH[0|12]");

  // Board: two heroes through the boarding popup.
  ASSERT_TRUE(PressDirect(view->_fieldInfo->_btnConfirm.Get()));
  web().Settle();
  Tick(2);
  auto* select = UIManager::GetWindow<UIPopup_GuildTradeSelect>();
  ASSERT_TRUE(select && select->IsShow());
  // The list holds all the player's heroes, so two are picked by uid: 801 is hero 300 and 803 is
  // hero 302.
  for (auto* cell : select->_charScroll->gameObject()->GetComponentsInChildren<UISlot_GuildTradeCharacterSlot>())
    if (Shown(cell) && (cell->Uid() == 801 || cell->Uid() == 803)) {
      ASSERT_TRUE(PressDirect(cell->_btnSelected.Get()));
    }
  EXPECT_EQ(select->RegistChars().size(), 2u);
  // Hero 300 counts as fighter and as melee, hero 302 as melee: 1 of 2 and 2 of 3, which makes 3
  // of 5.
  EXPECT_EQ(Text(select->_slotField->_txtStability.Get()), "3/5");
  ASSERT_TRUE(PressDirect(select->_slotField->_btnConfirm.Get()));
  auto board = net().Expect<C2S::sNetSend_TradeShipBoardingT>(uint16_t(Send::TradeShipBoarding));
  ASSERT_TRUE(board && board->PassengerInfo);
  EXPECT_EQ(board->PassengerInfo->UserUid, dm->FamilyUid());
  EXPECT_EQ(board->PassengerInfo->CharIdxList.Items().size(), 2u);
  AnswerVoyage(Voyage(kShip, 1, 500, kNow, 0));
  // The server's list now has the player's two heroes and one from the other member, hence 3 of 12
  // in the count below. It is this answer, not the picks in the popup, that the view shows after
  // boarding.
  AnswerPassengers({Aboard(dm->FamilyUid(), {300, 302}), Aboard(kOther, {301})});
  ReplyOk<C2S::sNetRecv_TradeShipBoardingT>(Recv::TradeShipBoarding);
  EXPECT_FALSE(select->IsShow());
  EXPECT_EQ(Text(view->_txtJoinMemberCount.Get()), "GUILD_TRADE_SHIP_JOIN_DISPATCH[3|12]");
  EXPECT_FALSE(view->_fieldInfo->_btnConfirm->interactable()) << "the family is aboard";

  // Depart now: the voyage takes an hour and a half.
  ASSERT_TRUE(PressDirect(view->_btnTrade.Get()));
  net().Expect<C2S::sNetSend_TradeShipSailingT>(uint16_t(Send::TradeShipSailing));
  // The departure's reply makes the view read ship, voyage and passengers again, so all three are
  // scripted first. The new voyage ends 5400 s from now, which shows as one hour and thirty
  // minutes.
  AnswerShip(kShip, ShipState::SAILING);
  AnswerVoyage(Voyage(kShip, 1, 500, kNow, kNow + 5400));
  AnswerPassengers({Aboard(dm->FamilyUid(), {300, 302}), Aboard(kOther, {301})});
  ReplyOk<C2S::sNetRecv_TradeShipSailingT>(Recv::TradeShipSailing);
  EXPECT_EQ(view->ShipData()->_state, ShipState::SAILING);
  EXPECT_EQ(Text(view->_txtCountDown.Get()), "UI_EXPEDITION_REMAIN_TIME[1|30|0]");
  EXPECT_EQ(Text(view->_txtImmediateCost.Get()), "90") << "5400 s at 600 s a unit, 10 FESO a unit";
  EXPECT_FALSE(Shown(view->_btnTrade.Get()));

  // The clock passes the arrival: a second later the server says COMPLETE.
  AnswerShip(kShip, ShipState::COMPLETE);
  // Moves the clock past the arrival without running a frame. The view notices in the frames that
  // follow and waits a second before it asks, so after 1.1 s the count still stands at the one
  // request made on departure.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(5400));
  Advance(1.1f);
  EXPECT_EQ(web().Requests("TradeShipInfo"), 1u) << "the ship asked once, a second after the end";
  Advance(1.0f);
  web().Settle();
  Tick(2);
  EXPECT_EQ(web().Requests("TradeShipInfo"), 2u);
  // The hour shown is no longer travel time but the time left to collect the reward, counted from
  // the arrival.
  EXPECT_EQ(Text(view->_txtCountDown.Get()), "GUILD_TRADE_COMPLETE_SAILING\nUI_GUILD_EXPEDITION_REMAIN_TIME[1|0|0]");

  // Back at the pier: the full reload shows the reward; collect all.
  auto voyage = Voyage(kShip, 1, 500, kNow, kNow + 5400);
  auto onShip = std::make_shared<NP::sNetTradePassengerListInfoT>();
  onShip->TradeShipUid = kShip;
  onShip->List = {Aboard(dm->FamilyUid(), {300, 302}), Aboard(kOther, {301})};
  // Going back to the piers loads everything anew, so the load is scripted with the finished ship,
  // its voyage and its passengers. The player's heroes aboard are what makes the reward
  // collectable.
  AnswerLoad({TradeShipRow(kShip, ShipState::COMPLETE)}, {{1, kShip}}, {voyage}, {onShip});
  // The real-time clock is separate from the UTC clock that the arrival has moved, so it needs its
  // own step.
  clocks.AdvanceRealtime(6.0);
  ASSERT_TRUE(PressDirect(view->_btnBack.Get()));
  web().Settle();
  AnswerTickets(2);
  EXPECT_EQ(ShownView(tab), "pier");
  ASSERT_TRUE(tab->_uiEntryPier->_btnRewardAll->interactable());
  // The load after the reward differs in one point: nobody is aboard any more. The ship is still
  // COMPLETE, so it is the passenger list that turns the collect button off at the end.
  AnswerLoad({TradeShipRow(kShip, ShipState::COMPLETE)}, {{1, kShip}}, {voyage}, {});
  ASSERT_TRUE(PressDirect(tab->_uiEntryPier->_btnRewardAll.Get()));
  auto reward = net().Expect<C2S::sNetSend_RewardGuildTradeT>(uint16_t(Send::RewardGuildTrade));
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->SlotIdxList.Items(), (std::vector<int32_t>{1}));
  C2S::sNetRecv_RewardGuildTradeT got;
  auto r = std::make_shared<NP::sNetGuildTradeRewardInfoT>();
  r->SlotIdx = 1;
  got.RewardInfoList.Items().push_back(r);
  // Replied to directly instead of through ReplyOk, because this answer carries a list of rewards
  // by pier.
  net().Reply(uint16_t(Recv::RewardGuildTrade), got);
  web().Settle();
  AnswerTickets(2);
  EXPECT_FALSE(tab->_uiEntryPier->_btnRewardAll->interactable()) << "reloaded: nothing left to collect";
}

// ---- Ending a voyage now ----------------------------------------------------------

TEST_F(screens_guild_trade, ALeaderEndsAVoyageAtItsPriceAndTheViewFollowsTheArrival) {
  auto onShip = std::make_shared<NP::sNetTradePassengerListInfoT>();
  onShip->TradeShipUid = kShip;
  onShip->List = {Aboard(dm->FamilyUid(), {300})};
  // The voyage has 601 s to go, one second more than a whole unit, so the price shows the rounding
  // up and the pier shows ten minutes and one second.
  UIEntry_GuildTrade* tab = OpenTrade(eNetGuildMemberPosition::LEADER, 3, {TradeShipRow(kShip, ShipState::SAILING)},
                                      {{1, kShip}}, {Voyage(kShip, 1, 500, kNow - 100, kNow + 601)}, {onShip});
  ASSERT_NE(tab, nullptr);
  auto piers = Piers(tab);
  EXPECT_EQ(Text(piers[0]->_txtDepartureTime.Get()), "UI_EXPEDITION_REMAIN_TIME_01[10|1]");
  EXPECT_FALSE(Shown(piers[0]->_btnRepair.Get())) << "no repair while under way";
  // Opening the ship view reads this ship's voyage and passengers again, separately from the load,
  // so both are scripted before the press.
  AnswerVoyage(Voyage(kShip, 1, 500, kNow - 100, kNow + 601));
  AnswerPassengers({Aboard(dm->FamilyUid(), {300})});
  ASSERT_TRUE(PressDirect(piers[0]->_btnShip.Get()));
  web().Settle();
  Tick(2);
  EXPECT_EQ(ShownView(tab), "ship");
  UIEntry_GuildTradeShip* view = tab->_uiEntryShip.Get();
  EXPECT_EQ(Text(view->_txtImmediateCost.Get()), "20") << "601 s over 600 s units: two units";
  EXPECT_FALSE(view->_fieldInfo->_btnConfirm->interactable()) << "no boarding while under way";

  ASSERT_TRUE(PressDirect(view->_btnTradeImmediate.Get()));
  auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && cost->IsShow());
  // Searches for the line inside the text, because the popup's contents may hold more than the
  // remaining time.
  EXPECT_NE(Text(cost->_txtContents.Get()).find("UI_IMMEDIATE_COMPLETION_POPUP_EXPEDITION_INFO_03[00:10:01]"),
            std::string::npos)
      << Text(cost->_txtContents.Get());
  // Scripted before the price is confirmed. The voyage's end moves to the present moment, so the
  // view goes over to a full hour of reward time.
  AnswerShip(kShip, ShipState::COMPLETE);
  AnswerVoyage(Voyage(kShip, 1, 500, kNow - 100, kNow));
  ASSERT_TRUE(PressDirect(cost->BtnEnter()));
  auto now = net().Expect<C2S::sNetSend_InstantCompleteGuildTradeT>(uint16_t(Send::InstantCompleteGuildTrade));
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->SlotIdx, 1);
  ReplyOk<C2S::sNetRecv_InstantCompleteGuildTradeT>(Recv::InstantCompleteGuildTrade);
  EXPECT_EQ(view->ShipData()->_state, ShipState::COMPLETE);
  EXPECT_FALSE(Shown(view->_btnTradeImmediate.Get()));
  EXPECT_EQ(Text(view->_txtCountDown.Get()), "GUILD_TRADE_COMPLETE_SAILING\nUI_GUILD_EXPEDITION_REMAIN_TIME[1|0|0]");

  // The reward time runs out: back to the piers.
  AnswerLoad({TradeShipRow(kShip, ShipState::DOCK)}, {{1, kShip}});
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(3600));
  clocks.AdvanceRealtime(6.0);
  Advance(1.1f);
  web().Settle();
  AnswerTickets(3);
  EXPECT_EQ(ShownView(tab), "pier");
}

TEST_F(screens_guild_trade, AShipViewPutAwayWithItsTabCountsAndAsksNoMore) {
  // Thirty seconds are left on the voyage, few enough for the test to pass its end while the view
  // is hidden.
  UIEntry_GuildTrade* tab = OpenTrade(eNetGuildMemberPosition::LEADER, 3, {TradeShipRow(kShip, ShipState::SAILING)},
                                      {{1, kShip}}, {Voyage(kShip, 1, 500, kNow - 100, kNow + 30)});
  ASSERT_NE(tab, nullptr);
  AnswerVoyage(Voyage(kShip, 1, 500, kNow - 100, kNow + 30));
  ASSERT_TRUE(PressDirect(Piers(tab)[0]->_btnShip.Get()));
  web().Settle();
  Tick(2);
  ASSERT_EQ(ShownView(tab), "ship");
  UIEntry_GuildTradeShip* view = tab->_uiEntryShip.Get();
  // Checked first, as a clock that had never started would pass the later check for being stopped.
  ASSERT_FALSE(view->Clock()._disposeTime.IsDisposed()) << "counting down";
  Advance(kClickGap);
  lobby->_tglTaps[Tab::INFO]->SetIsOn(true);
  Tick();
  EXPECT_TRUE(view->Clock()._disposeTime.IsDisposed());
  // The text and the number of requests are kept from just after the tab change, to be compared
  // once the time has moved on.
  const std::string shown = Text(view->_txtCountDown.Get());
  const size_t asked = web().Requests("TradeShipInfo");
  // 40 s goes beyond the 30 s left, and 3 s of frames is longer than the one-second wait before
  // the first question. A clock still running would have changed the text and asked about the
  // ship.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(40));
  Advance(3.0f);
  web().Settle();
  EXPECT_EQ(Text(view->_txtCountDown.Get()), shown);
  EXPECT_EQ(web().Requests("TradeShipInfo"), asked) << "nobody asks about a ship nobody sees";
}

// ---- Who may act ------------------------------------------------------------------

TEST_F(screens_guild_trade, AMemberWaitsForTheLeaderAndALockedPierIgnoresTaps) {
  // No ticket left today, and both extra tickets bought.
  UIEntry_GuildTrade* tab = OpenTrade(eNetGuildMemberPosition::NORMAL, 3,
                                      {TradeShipRow(kShip, ShipState::DOCK), TradeShipRow(kShip + 1, ShipState::DOCK)},
                                      {{1, kShip}, {3, kShip + 1}}, {}, {}, 0, 2);
  ASSERT_NE(tab, nullptr);
  // The guild is at level 3, so pier 3 is locked although the server lists a ship there. Pier 2 is
  // open and empty, and pier 1 has a docked ship.
  auto piers = Piers(tab);
  ASSERT_EQ(piers.size(), 3u);
  EXPECT_FALSE(Shown(piers[0]->_btnCancel.Get())) << "a member sees no undock";
  ASSERT_TRUE(PressDirect(piers[0]->_btnShip.Get()));
  EXPECT_EQ(Said(), "GUILD_TRADE_SHIP_WAIT");
  ASSERT_TRUE(PressDirect(piers[1]->_btnShip.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_Common_UISlot>()) << "an empty pier offers a member nothing";
  ASSERT_TRUE(PressDirect(piers[2]->_btnShip.Get()));
  Tick(2);
  EXPECT_EQ(ShownView(tab), "pier") << "a locked pier ignores the tap, a ship or not";

  // The promotion arrives while the tab is open. The same tap on the same ship must now be judged
  // by the new position, which shows that it is read at the time of the tap.
  SetPosition(eNetGuildMemberPosition::LEADER);
  ASSERT_TRUE(PressDirect(piers[0]->_btnShip.Get()));
  // The leader gets past the check of position and meets the next one: there is no ticket left.
  EXPECT_EQ(Said(), "GUILD_TRADE_SCARCE_TICKET");
  EXPECT_EQ(ShownView(tab), "pier");
  ASSERT_TRUE(PressDirect(tab->_uiEntryPier->_btnTradeBuy.Get()));
  // Both extra tickets are bought, so the buy button answers with a message and the price is never
  // shown.
  EXPECT_EQ(Said(), "UI_GUILD_TRADE_NO_MORE_TICKET");
  EXPECT_FALSE(IsOpen<UIPopup_Common_Cost>());
  net().ExpectNothingMore();
}

// ---- The ship popup ---------------------------------------------------------------

TEST_F(screens_guild_trade, TheShipPopupOfAnItemInformsAndAGuildShipShowsItsDurability) {
  ASSERT_NE(OpenTrade(eNetGuildMemberPosition::LEADER, 3, {TradeShipRow(kShip, ShipState::NONE, 640)}), nullptr);
  // A ship item the guild does not own: the first grade, its full durability, no bar.
  auto* popup = Open<UIPopup_GuildShip>(engine::AnyList{engine::Any(std::make_shared<cItemData>(uint64_t{999}, int64_t{9100}, int64_t{1}))});
  ASSERT_TRUE(popup && popup->IsShow());
  EXPECT_FALSE(Shown(popup->_btnEnter.Get()));
  EXPECT_FALSE(Shown(popup->_sldDurability.Get()));
  EXPECT_FALSE(Shown(popup->_btnUpGrade.Get()));
  EXPECT_EQ(Text(popup->_txtDurability.Get()), "UIPOPUP_TRADE_SHIP_INFO_DURABILITY[1000]");
  EXPECT_EQ(Text(popup->_txtdetail2.Get()), "UIPOPUP_TRADE_SHIP_INFO_FAMILY[3]");
  EXPECT_EQ(Text(popup->_txtdetail4.Get()), "UIPOPUP_TRADE_SHIP_INFO_TIME[1.5]");
  UIManager::CloseWindow<UIPopup_GuildShip>(false);
  Tick(2);
  // The guild's own ship from an item icon: its durability and bar, still no docking.
  popup = Open<UIPopup_GuildShip>(engine::AnyList{engine::Any(std::make_shared<cItemData>(kShip, int64_t{9100}, int64_t{1}))});
  ASSERT_TRUE(popup && popup->IsShow());
  EXPECT_TRUE(Shown(popup->_sldDurability.Get()));
  EXPECT_FLOAT_EQ(popup->_sldDurability->value(), 640.0f);
  EXPECT_EQ(Text(popup->_txtDurability.Get()), "UIPOPUP_TRADE_SHIP_INFO_DURABILITY[640/1000]");
  EXPECT_FALSE(Shown(popup->_btnEnter.Get()));
}

// ---- Repair -----------------------------------------------------------------------

TEST_F(screens_guild_trade, RepairTakesAKitAndACountThenRefreshesTheStorageThroughTheLobbyGate) {
  UIEntry_GuildTrade* tab = OpenLeadersTabOnADockedShip();
  ASSERT_NE(tab, nullptr);
  auto piers = Piers(tab);
  auto* count = PickRepairKit(tab);
  ASSERT_TRUE(count);

  // The pier's storage fetch closed the lobby's gate for 5 s: the refresh
  // after the repair clears it.
  size_t fetched = 0;
  ASSERT_TRUE(ConfirmRepair(count, fetched));
  auto repair = net().Expect<C2S::sNetSend_RepairGuildTradeShipT>(uint16_t(Send::RepairGuildTradeShip));
  ASSERT_TRUE(repair && repair->ItemInfo);
  EXPECT_EQ(repair->ItemInfo->ItemIdx, 7001);
  EXPECT_GE(repair->ItemInfo->ItemCnt, 1);
  // One kit repairs 100, and the expected repair follows the number of kits sent. From 700 to 1000
  // that is three kits, which fits the five in the storage falling to two.
  EXPECT_EQ(repair->ExpectRepairValue, repair->ItemInfo->ItemCnt * 100);
  EXPECT_FALSE(count->IsShow());
  ExpectTheRepairRefreshesTheStorage(fetched);
  EXPECT_FLOAT_EQ(piers[0]->_sldDurability->value(), 1000.0f);
}

// The repair answered after a map move's loading destroyed the lobby (it
// destroys the windows opened less than most): no lobby gate to take the
// refresh, so the storage comes straight from the web server.
TEST_F(screens_guild_trade, ARepairAnsweredAfterAMapMoveFetchesTheStorageItself) {
  UIEntry_GuildTrade* tab = OpenLeadersTabOnADockedShip();
  ASSERT_NE(tab, nullptr);
  auto* count = PickRepairKit(tab);
  ASSERT_TRUE(count);
  size_t fetched = 0;
  ASSERT_TRUE(ConfirmRepair(count, fetched));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_RepairGuildTradeShipT>(uint16_t(Send::RepairGuildTradeShip)));
  // Done between the request and its reply, which is the case under test. From here on tab and the
  // fixture's lobby point to destroyed objects and must not be touched.
  UIManager::DestroyWindow(&UIPanel_GuildLobby::StaticType());  // as the loading's clean-up does
  Tick(2);
  ASSERT_EQ(UIManager::GetWindow<UIPanel_GuildLobby>(), nullptr);
  // This reads the guild's data and the request count, neither of which needs the window.
  ExpectTheRepairRefreshesTheStorage(fetched);
}

// ---- Boarding ---------------------------------------------------------------------

TEST_F(screens_guild_trade, PicksFillTheFirstFreeSlotStopAtTheFamilyLimitAndAutoPickTakesTheFree) {
  // Two ships wait for boarding. The second one is needed later, when some of the player's heroes
  // are already aboard it.
  UIEntry_GuildTrade* tab = OpenTrade(eNetGuildMemberPosition::NORMAL, 3,
                                      {TradeShipRow(kShip, ShipState::WAIT_BOARDING), TradeShipRow(kShip + 1, ShipState::WAIT_BOARDING)},
                                      {{1, kShip}, {2, kShip + 1}}, {Voyage(kShip, 1, 500, kNow, 0)});
  ASSERT_NE(tab, nullptr);
  auto ship = Guild().HaveShipList().front();
  // An empty answer for the passengers read on opening: no hero is taken yet, so all four can be
  // picked.
  web().Answer("GuildBoardingPassengerList", C2WB::sNetRecv_GuildBoardingPassengerListT{});
  auto* select = Open<UIPopup_GuildTradeSelect>(engine::AnyList{engine::Any(ship)});
  web().Settle();
  Tick(2);
  ASSERT_TRUE(select && select->IsShow());
  EXPECT_TRUE(select->_charSlots[3]->IsBlind()) << "slots past the family limit of 3 are covered";
  // Finds an owned hero by uid and follows the pointer at once, so the uid must be one of the four
  // that SetUp adds.
  auto hero = [&](uint64_t uid) { return *dm->HaveCharacterDatas().Find(uid); };
  select->ClickCharSlot(hero(801));
  select->ClickCharSlot(hero(802));
  select->ClickCharSlot(hero(803));
  // Taken from the middle on purpose. Slots do not close up, so 803 stays in the third slot and
  // the gap goes to the next pick.
  select->ClickRemoveChar(hero(802));
  EXPECT_EQ(select->_charSlots[1]->Uid(), 0u) << "the middle slot is empty, the others stay";
  EXPECT_EQ(select->_charSlots[2]->Uid(), 803u);
  select->ClickCharSlot(hero(804));
  EXPECT_EQ(select->_charSlots[1]->Uid(), 804u) << "the next pick fills it";
  // A fourth pick is refused with a message, and the three already chosen stay as they are.
  select->ClickCharSlot(hero(802));
  EXPECT_EQ(Said(), "UI_POPUP_GUILD_TRADE_DISPATCH_FULL");
  EXPECT_EQ(select->RegistChars().size(), 3u);
  select->RemoveAllSet();
  // Confirming with no hero chosen gives a message; the last line of the test makes sure that
  // nothing was sent.
  select->FieldInfoAct(ship);
  EXPECT_EQ(Said(), "ERRMSG_EXPEDITION_NONE_ORG_CHA");

  // Opened again, the passengers say two of the heroes sail on the other
  // ship: the auto pick takes the two free ones and the list covers the others.
  UIManager::CloseWindow<UIPopup_GuildTradeSelect>(false);
  Tick(2);
  C2WB::sNetRecv_GuildBoardingPassengerListT aboard;
  auto onOther = std::make_shared<NP::sNetTradePassengerListInfoT>();
  onOther->TradeShipUid = kShip + 1;
  // Passengers are named by character index: 300 and 301 are the heroes 801 and 802, which leaves
  // 803 and 804 free.
  onOther->List = {Aboard(dm->FamilyUid(), {300, 301})};
  aboard.List = {onOther};
  web().Answer("GuildBoardingPassengerList", aboard);
  select = Open<UIPopup_GuildTradeSelect>(engine::AnyList{engine::Any(ship)});
  web().Settle();
  Tick(2);
  EXPECT_TRUE(select->RegistChars().empty()) << "every opening starts empty";
  ASSERT_TRUE(PressDirect(select->_btnAutoSet.Get()));
  std::vector<uint64_t> picked = select->RegistChars();
  // Sorted before the comparison, as the order in which the auto pick fills the slots is not part
  // of the rule.
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(picked, (std::vector<uint64_t>{803, 804}));
  // All four heroes end up covered for one of two reasons: two sail on the other ship and two have
  // just been picked.
  for (auto* cell : select->_charScroll->gameObject()->GetComponentsInChildren<UISlot_GuildTradeCharacterSlot>())
    if (Shown(cell)) { EXPECT_TRUE(cell->IsBlind()) << cell->Uid() << ": aboard the other ship or picked"; }
  net().ExpectNothingMore();
}

// ---- A voyage the server reports after its end ------------------------------------

TEST_F(screens_guild_trade, ALaggingServerIsAskedLessAndLessOften) {
  // The voyage ended a second before the present moment while the ship is still SAILING, so the
  // cell starts asking as soon as it is shown.
  UIEntry_GuildTrade* tab = OpenTrade(eNetGuildMemberPosition::NORMAL, 3, {TradeShipRow(kShip, ShipState::SAILING)},
                                      {{1, kShip}}, {Voyage(kShip, 1, 500, kNow - 100, kNow - 1)});
  ASSERT_NE(tab, nullptr);
  // Eight answers, more than the five requests expected, each repeating that the ship is still
  // under way. That keeps the cell asking until the end of the test.
  for (int i = 0; i < 8; ++i) {
    AnswerShip(kShip, ShipState::SAILING);
    AnswerVoyage(Voyage(kShip, 1, 500, kNow - 100, kNow - 1));
  }
  // Seconds since the cell found the voyage over, and the asks by then.
  const std::pair<float, size_t> expected[] = {{0.5f, 0}, {1.5f, 1}, {2.5f, 1}, {3.5f, 2}, {6.5f, 2},
                                               {7.5f, 3}, {15.5f, 4}, {31.5f, 5}, {60.0f, 5}};
  float now = 0;
  for (auto [at, asks] : expected) {
    while (now < at) {
      // Steps of a quarter second add up exactly in a float, so the checkpoints do not drift.
      // Settling after each frame brings the answer in before the next one runs.
      engine::Engine::RunFrames(1, 0.25f);
      web().Settle();
      now += 0.25f;
    }
    // The count covers all requests so far. The checkpoints lie on both sides of the asks at 1, 3,
    // 7, 15 and 31 s: two by 3.5 s and still two at 6.5 s. The sixth is due at 61 s, so 60 s must
    // still show five.
    EXPECT_EQ(web().Requests("TradeShipInfo"), asks) << "at " << at << " s";
  }
}

}  // namespace
