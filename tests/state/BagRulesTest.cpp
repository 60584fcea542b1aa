// The bag's rules around the requests: the few-free-slots warning, the sort
// order, the auto-equip button, auto-extract results and settings, the
// collection book following the bag and the lock, and item cool-downs.
#include "HeroFixture.h"
#include "LoopbackGame.h"
#include "messages/common/Codec.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "shell/CooltimeManager.h"
#include "shell/MainThreadManager.h"
#include "shell/events/EventRecords.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cItemFunctionTable.h"

using namespace VORN;
using namespace statetest;
namespace C2S = VORN::NetPacket::C2S;

namespace {

// Items go into the bag through Notice, which runs the item-modify notification handler, so the
// slot warning, the events and the collection book react as they do to a notice from the server.
class BagRules : public HeroTest {
 public:
  cInventoryData& inv() { return dm->inventoryData(); }
  void Notice(std::vector<std::shared_ptr<NP::sNetItemDetailInfoT>> items) { inv().SetupNtfyPkt_ItemModify(items); }
};

// The warning shows up here as one more pending timer action. It fires when fewer slots than the
// threshold are free, then stays quiet until more than the threshold are free, so bag sizes around
// that edge do not repeat it.
TEST_F(BagRules, TheSlotWarningOpensOnceUntilFreeSlotsExceedTheThresholdAgain) {
  auto& options = dm->OptionData();
  options.SetTotalOptionsConfigDataStartGame();  // notice on, threshold 10
  inv().MaxCapacity = 100;
  // Counted relative to this start value, since the setup may have left timer actions of its own
  // pending.
  const size_t before = MainThreadManager::PendingTimerActionCount();
  std::vector<std::shared_ptr<NP::sNetItemDetailInfoT>> items;
  // Every uid is different, so each item takes a slot of its own: 100 - 90 leaves 10 free, which
  // equals the threshold and does not warn yet.
  for (uint64_t uid = 1; uid <= 90; ++uid) items.push_back(Item(uid, 1002));
  Notice(items);
  EXPECT_EQ(MainThreadManager::PendingTimerActionCount(), before);  // 10 free
  // This leaves 9 free and opens the warning. The next notice leaves 8 and must not open another.
  Notice({Item(91, 1002)});
  Notice({Item(92, 1002)});
  EXPECT_EQ(MainThreadManager::PendingTimerActionCount(), before + 1);
  inv().PullOutItem(92, true);
  inv().PullOutItem(91, true);  // 10 free: still armed
  // 91 items again, so 9 free. No second warning comes, because the count rose only to 10 in
  // between and never above it.
  Notice({Item(93, 1002)});
  EXPECT_EQ(MainThreadManager::PendingTimerActionCount(), before + 1);
  inv().PullOutItem(93, true);
  inv().PullOutItem(90, true);  // 11 free: re-armed
  // Two notices are needed: from 89 items the first brings the bag back to exactly 10 free, and
  // only the second drops it to 9 and warns.
  Notice({Item(94, 1002)});
  Notice({Item(95, 1002)});
  EXPECT_EQ(MainThreadManager::PendingTimerActionCount(), before + 2);
}

TEST_F(BagRules, SortOrderByKindGradeFilterIndexAndUid) {
  // Items 1 and 2 differ only in their second type, so a pair of them isolates the index and
  // filter rules. Item 4 has the top grade but is a consumable, which shows that kind is compared
  // before grade.
  Rows(TM::itemBasicTable(), R"([
    {"ITEM_INDEX":1,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON","ITEM_GRADE_TYPE":"RARE"},
    {"ITEM_INDEX":2,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"ARMOR","ITEM_GRADE_TYPE":"RARE"},
    {"ITEM_INDEX":3,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"BELT","ITEM_GRADE_TYPE":"EPIC"},
    {"ITEM_INDEX":4,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"HP_POTION","ITEM_GRADE_TYPE":"MYTHIC"}])");
  auto item = [](uint64_t uid, int64_t index) { return std::make_shared<cItemData>(uid, index, int64_t{1}); };
  runtime::Dictionary<eInventorySubFilterType, int32_t> armourFirst;
  armourFirst.Add(eInventorySubFilterType::ARMOR, 0);
  // Armour is added first but has the larger value, so the result tells priority value from
  // insertion order.
  runtime::Dictionary<eInventorySubFilterType, int32_t> both;
  both.Add(eInventorySubFilterType::ARMOR, 5);
  both.Add(eInventorySubFilterType::WEAPON, 1);
  runtime::Dictionary<eInventorySubFilterType, int32_t> neither;
  // RING matches neither item. With a filter given, two unlisted types compare as equal and do not
  // fall back to index or uid, although both differ in that case.
  neither.Add(eInventorySubFilterType::RING, 0);
  // A negative result puts x before y. The exact values -1, 0 and 1 are compared, and a null
  // filter means the plain order.
  struct Case {
    uint64_t xu;
    int64_t xi;
    uint64_t yu;
    int64_t yi;
    const runtime::Dictionary<eInventorySubFilterType, int32_t>* filter;
    int32_t want;
  } cases[] = {
      {1, 4, 2, 1, nullptr, 1},       // equipment first, whatever the grade
      {1, 3, 2, 1, nullptr, -1},      // higher grade first
      {1, 1, 2, 2, nullptr, -1},      // lower index
      {1, 1, 2, 2, &armourFirst, 1},  // a listed filter type first
      {1, 1, 2, 2, &both, -1},        // the lower priority value first
      {1, 1, 2, 2, &neither, 0},      // neither listed: equal
      {9, 1, 2, 1, nullptr, 1},       // lower uid
      {2, 1, 2, 1, nullptr, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cInventoryData::CompareSort(*item(c.xu, c.xi), *item(c.yu, c.yi), c.filter), c.want)
        << c.xu << "/" << c.xi << " vs " << c.yu << "/" << c.yi;
}

// The button reads ALL_AUTO_EQUIP as soon as one bag item would improve the hero, and
// ALL_LIFT_EQUIP when none would. An improvement needs a wearable item that is stronger than the
// worn one, or an empty slot. For artifacts, belonging to the hero counts before strength.
TEST_F(BagRules, TheAutoEquipButtonOffersOnlyWhatWouldImprove) {
  // ATK alone has a battle power row, at multiplier 1, so the ATK_IN values in the equip rows rank
  // the items.
  Rows(TM::battlePowerTable(), R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1}])");
  // VARIABLE_VALUE 100 makes 1101 the artifact of the test heroes' own kind. 1102 has no such
  // value and stays foreign to them, however strong it is.
  Rows(TM::itemBasicTable(), R"([
    {"ITEM_INDEX":1001,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON"},
    {"ITEM_INDEX":1005,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON"},
    {"ITEM_INDEX":1007,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON","REQUIRE_LEVEL":50},
    {"ITEM_INDEX":1101,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"ARTIFACT","VARIABLE_VALUE":100},
    {"ITEM_INDEX":1102,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"ARTIFACT"}])");
  Rows(TM::itemEquipTable(), R"([
    {"ITEM_INDEX":1001,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":40},
    {"ITEM_INDEX":1005,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":90},
    {"ITEM_INDEX":1007,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":900},
    {"ITEM_INDEX":1101,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":1},
    {"ITEM_INDEX":1102,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":500}])");
  TM::CreateEnumDictionary();
  using B = eInvenAutoEquipBtnType;
  const auto strong = Hero(1, 5, {Item(11, 1005), Item(12, 1102)});
  // 1001 gives 40 against the worn 90. 1007 would give 900 but asks for level 50, and the hero is
  // level 5.
  Notice({Item(21, 1001), Item(22, 1007)});  // weaker, and a weapon the hero's level cannot wear
  EXPECT_EQ(inv().CheckAutoEquip(*strong), B::ALL_LIFT_EQUIP);
  // 1101 gives only 1 against the worn 500, so strength alone would never offer it.
  Notice({Item(23, 1101)});  // the hero's own artifact beats a stronger one
  EXPECT_EQ(inv().CheckAutoEquip(*strong), B::ALL_AUTO_EQUIP);

  // Without this the own artifact would stay in the bag, and the next checks would not rest on
  // 1102 alone.
  inv().PullOutItem(23, true);
  const auto weak = Hero(2, 5, {Item(31, 1001), Item(32, 1101)});
  // The bag also holds weapon 1001, the same as the worn one. Equal power, 40 against 40, is no
  // improvement either.
  Notice({Item(24, 1102)});  // a worn artifact of its own is never replaced
  EXPECT_EQ(inv().CheckAutoEquip(*weak), B::ALL_LIFT_EQUIP);
  Notice({Item(25, 1005)});  // a stronger weapon
  EXPECT_EQ(inv().CheckAutoEquip(*weak), B::ALL_AUTO_EQUIP);
  // With nothing worn, any wearable item fills a gap, so no comparison of power is needed.
  const auto bare = Hero(3, 5);
  EXPECT_EQ(inv().CheckAutoEquip(*bare), B::ALL_AUTO_EQUIP);  // an empty slot
}

TEST_F(BagRules, TheAutoEquipButtonWaitsForTheFamilyLevelAnItemAsksFor) {
  Rows(TM::battlePowerTable(), R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1}])");
  Rows(TM::itemBasicTable(), R"([
    {"ITEM_INDEX":1001,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON"},
    {"ITEM_INDEX":1008,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON","REQUIRE_FAMILY_LEVEL":20}])");
  Rows(TM::itemEquipTable(), R"([
    {"ITEM_INDEX":1001,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":40},
    {"ITEM_INDEX":1008,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":900}])");
  TM::CreateEnumDictionary();
  using B = eInvenAutoEquipBtnType;
  // Level 60 rules out the hero's own level as the reason for a refusal, and leaves the family
  // level as the only gate.
  const auto hero = Hero(1, 60, {Item(11, 1001)});
  Notice({Item(21, 1008)});  // far stronger, for a family of level 20
  VORN::NetPacket::C2S::sNetRecv_NtfyFamilyLevelUpT level;
  // 19 and 20 sit on either side of the required 20, which shows that reaching the level exactly
  // is enough.
  level.Level = 19;
  dm->SetupNtfyPkt_FamilyLevelUp(level);
  EXPECT_EQ(inv().CheckAutoEquip(*hero), B::ALL_LIFT_EQUIP);
  level.Level = 20;
  dm->SetupNtfyPkt_FamilyLevelUp(level);
  EXPECT_EQ(inv().CheckAutoEquip(*hero), B::ALL_AUTO_EQUIP);
}

// Each result entry carries the new total of a stack, not the amount gained. The handler has to
// subtract the old count itself before it reports the gain.
TEST_F(BagRules, AutoExtractResultsReplaceStacksAndReportTheirGains) {
  Notice({Item(1, 2001, 0, 3)});
  Record({eEventType::ITEM_REFRESH, eEventType::INVENTORY_ITEM_ACQUIRE, eEventType::COMMON_SAVINGMODE_EVENT,
          eEventType::INVENTORY_UPDATE});
  std::vector<std::pair<int64_t, int64_t>> gains;  // count, extract index
  subs.push_back(EventManager::OnEventAsObservable<cAcquireItemEvent>(eEventType::INVENTORY_ITEM_ACQUIRE)
                     .Subscribe([&](const std::shared_ptr<cAcquireItemEvent>& e) {
                       gains.emplace_back(e->stackCount, e->extractIndex);
                     }));
  C2S::sNetRecv_NtfyAutoExtractT pkt;
  pkt.Extract = 1002;
  auto entry = [](uint64_t uid, int64_t idx, int64_t count) {
    auto e = std::make_shared<NP::sNetItemInfo_BaseT>();
    e->ItemUid = uid;
    e->ItemIdx = idx;
    // SellCount holds the stack's whole count after the extraction.
    e->SellCount = count;
    return e;
  };
  // Uid 1 goes from 3 to 7, a gain of 4. Uid 2 is a new stack, so its whole count of 2 is the
  // gain. The entry with uid 0 names no stack in the bag and adds nothing to the gains.
  pkt.ResultList = std::vector<std::shared_ptr<NP::sNetItemInfo_BaseT>>{entry(1, 2001, 7), entry(0, 900, 5),
                                                                        entry(2, 2001, 2)};
  inv().SetupNtfyPkt_ExtractItemModify(pkt);
  // The pair 42, 143 comes once for each of the two gains, while 18 comes once at the start and
  // 142 once at the end.
  EXPECT_EQ(events, (std::vector<int>{18, 42, 143, 42, 143, 142}));
  EXPECT_EQ(gains, (std::vector<std::pair<int64_t, int64_t>>{{4, 1002}, {2, 1002}}));
  EXPECT_EQ(inv().GetInvenItem(1)->StackCount(), 7);
  // Two stacks of the same index are added together: 7 + 2.
  EXPECT_EQ(inv().GetInvenItemCnt(2001), 9);

  inv().SetAutoExtractData({true, false}, true);
  EXPECT_EQ(ui.autoExtractMarks, (std::vector<bool>{true}));
  NP::sNetAutoExtractT login;
  // The login list replaces the stored one whole, so two options become one, and with no option on
  // the auto-extract counts as inactive.
  login.Options = std::vector<bool>{false};
  inv().SetLoginAutoExtractData(login);
  EXPECT_FALSE(inv().IsActiveAutoExtract());
  EXPECT_EQ(inv().AutoExtractOptions(), (std::vector<bool>{false}));
}

TEST_F(BagRules, TheCollectionBookFollowsTheBag) {
  // COLLECTION_CONNECT_INDEX 1 ties this row to the item collection of that index, whose single
  // slot takes item 1002.
  Rows(TM::collectionBasicTable(), R"([{"COLLECTION_INDEX":11,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":1,
    "ITEM_COLLECTION_TYPE":"ATTACK"}])");
  Rows(TM::ItemCollectionTable(), R"([{"ITEM_COLLECTION_INDEX":1,"ITEM_COLLECTION_KEY":1,"ITEM_INDEX_01":1002}])");
  // The custom tables are built from the rows, so both calls have to come after Rows.
  TM::SetCustomCollectionBasicTable();
  TM::SetCustomItemCollectionTable();
  Notice({Item(5, 1002)});
  EXPECT_TRUE(dm->CollectionData().IsHaveRegistItem());
  EXPECT_TRUE(ui.alarmMarks[ePanelBtnType::COLLECTION]);
  inv().PullOutItem(5, true);
  EXPECT_FALSE(dm->CollectionData().IsHaveRegistItem());
  EXPECT_FALSE(ui.alarmMarks[ePanelBtnType::COLLECTION]);
  // A locked item is not offered.
  auto locked = Item(6, 1002);
  // Set before the notice, so the item enters the bag already locked and is never offered in
  // between.
  locked->ItemBaseInfo->IsLock = true;
  Notice({locked});
  EXPECT_FALSE(dm->CollectionData().IsHaveRegistItem());
}

TEST_F(BagRules, PotionsSharingAnAbilityShareTheirCooldown) {
  Rows(TM::itemBasicTable(), R"([{"ITEM_INDEX":2001,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"HP_POTION"},
    {"ITEM_INDEX":2002,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"HP_POTION"}])");
  Rows(TM::itemFunctionTable(), R"([{"ITEM_INDEX":2001,"ITEM_FUNCTION_TYPE":"CALL_SKILL","ITEM_FUNCTION_VALUE_01":501},
    {"ITEM_INDEX":2002,"ITEM_FUNCTION_TYPE":"CALL_SKILL","ITEM_FUNCTION_VALUE_01":502}])");
  // The potions call different skills, 501 and 502. What they share is ability value 9001, and
  // that is the link that passes the cool-down from one to the other.
  Rows(TM::skillLevelTable(), R"([{"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9001},
    {"SKILL_INDEX":502,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9001}])");
  cItemData small(uint64_t{1}, int64_t{2001}, int64_t{1});
  cItemData large(uint64_t{2}, int64_t{2002}, int64_t{1});
  cItemData none(uint64_t{3}, int64_t{1001}, int64_t{1});
  none.StartCooldown();  // no function row: nothing
  EXPECT_FALSE(none.IsCoolDown());
  small.StartCooldown();
  EXPECT_TRUE(small.IsCoolDown());
  // The timer is kept under the item index written as text, not under the uid.
  EXPECT_FLOAT_EQ(CooltimeManager::GetRemainTime(eCooltimeType::USE_ITEM, std::string("2001")), 5.0f);
  engine::Engine::RunFrames(3, 0.05f);  // the common timer publishes on its steps
  EXPECT_TRUE(large.IsCoolDown());
  // 120 frames of 0.05 are 6 seconds, beyond the 5 that the cool-down lasts.
  engine::Engine::RunFrames(120, 0.05f);
  EXPECT_FALSE(large.IsCoolDown());
}

}  // namespace

namespace {

// Adds a loopback server that answers lock requests, so the lock state changes through a real send
// and reply instead of a direct call to the handler.
class BagRulesOverTheWire : public BagRules {
 public:
  void SetUp() override {
    // The base setup comes first because Start needs its data manager. The responder is installed
    // before Connect, so no request can arrive without one.
    BagRules::SetUp();
    game.Start(dm);
    game.server.SetResponder([this](vorn::test::FrameServer& s, const vorn::test::ServerFrame& f) {
      if (f.pid != 707) return;
      const auto request = NP::Decode<C2S::sNetSend_ItemLock>(f.payload);
      C2S::sNetRecv_ItemLockT reply;
      // A payload that does not decode gives a null request and is answered as an unlock.
      reply.IsLock = request && request->IsLock;
      // The third request is refused.
      reply.Result = ++handled == 3 ? eNetResultType::FAIL : eNetResultType::SUCCESS;
      s.Send(613, LoopbackGame::Bytes(reply));
    });
    ASSERT_TRUE(game.Connect());
  }
  void TearDown() override {
    // Stopped before the base teardown, so the connection no longer runs when the state it was
    // started with goes away.
    game.Stop();
    BagRules::TearDown();
  }
  LoopbackGame game;
  int handled = 0;  // the server thread's alone
};

TEST_F(BagRulesOverTheWire, LockingTakesAnItemOutOfTheBookAndUnlockingPutsItBack) {
  Rows(TM::collectionBasicTable(), R"([{"COLLECTION_INDEX":11,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":1,
    "ITEM_COLLECTION_TYPE":"ATTACK"}])");
  Rows(TM::ItemCollectionTable(), R"([{"ITEM_COLLECTION_INDEX":1,"ITEM_COLLECTION_KEY":1,"ITEM_INDEX_01":1002}])");
  TM::SetCustomCollectionBasicTable();
  TM::SetCustomItemCollectionTable();
  Notice({Item(5, 1002)});
  auto& book = dm->CollectionData();
  // Locking can only be seen to remove the offer if the book made one first.
  ASSERT_TRUE(book.IsHaveRegistItem());
  // Recording starts after the notice, so events from adding the item are not counted.
  Record({eEventType::INVENTORY_UPDATE});
  const auto item = inv().GetInvenItem(5);
  item->SendPkt_ItemLock(true, 0);
  // The reply arrives over the connection, so the state is read only after pumping. A timeout ends
  // the test here, as the checks below would mean nothing.
  ASSERT_TRUE(LoopbackGame::PumpUntil([&] { return item->IsLocked(); }));
  EXPECT_EQ(item->ResultDiscomposition(), eDiscompositionResult::Locked) << "a locked item is not extracted";
  EXPECT_FALSE(book.IsHaveRegistItem());
  EXPECT_FALSE(ui.alarmMarks[ePanelBtnType::COLLECTION]);
  item->SendPkt_ItemLock(false, 0);
  ASSERT_TRUE(LoopbackGame::PumpUntil([&] { return !item->IsLocked(); }));
  EXPECT_EQ(item->ResultDiscomposition(), eDiscompositionResult::Success);
  EXPECT_TRUE(book.IsHaveRegistItem());
  EXPECT_TRUE(ui.alarmMarks[ePanelBtnType::COLLECTION]);
  // One update for each accepted reply, the lock and the unlock.
  EXPECT_EQ(events.size(), 2u);
  // A failed reply changes nothing; the next reply on the line shows it was handled.
  Notice({Item(6, 2001)});
  // Drops the update raised by adding item 6, so the count below starts from zero.
  events.clear();
  item->SendPkt_ItemLock(true, 0);
  inv().GetInvenItem(6)->SendPkt_ItemLock(true, 0);
  // The refused third request raises no event, so the single one belongs to item 6 and shows that
  // the earlier reply has been dealt with too.
  ASSERT_TRUE(LoopbackGame::PumpUntil([&] { return events.size() == 1; }));
  // The refused reply still carries IsLock true, so the result must be looked at before the flag.
  EXPECT_FALSE(item->IsLocked());
}

}  // namespace
