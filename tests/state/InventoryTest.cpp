// The bag and the heroes' equipment: list pages, item notices and their
// gain events, taking items out and back, the capacity, the equip, unequip
// and swap replies, and one equip road over a loopback game server.
#include <chrono>
#include <limits>
#include <thread>

#include "HeroFixture.h"
#include "LoopbackGame.h"
#include "engine/Behaviour.h"
#include "flatbuffers/flatbuffers.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/common/Codec.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "shell/events/EventRecords.h"
#include "tests/fixtures/peers/FrameServer.h"

using namespace VORN;
using namespace statetest;
namespace C2S = VORN::NetPacket::C2S;

namespace {

// Feeds records straight into the inventory handlers, without a socket, so each effect has already
// happened when the helper returns.
class Bag : public HeroTest {
 public:
  cInventoryData& inv() { return dm->inventoryData(); }
  // The sequence decides between replacing and adding: the tests below show 0 and 1 starting a new
  // bag and 2 extending it.
  void List(int16_t sequence, std::vector<std::shared_ptr<NP::sNetItemDetailInfoT>> items) {
    C2S::sNetRecv_NtfyInventoryListT pkt;
    pkt.Sequence = sequence;
    for (auto& i : items) pkt.List.push_back(i);
    inv().SetupNtfyPkt_InventoryList(pkt);
  }
  void Notice(std::vector<std::shared_ptr<NP::sNetItemDetailInfoT>> items) { inv().SetupNtfyPkt_ItemModify(items); }
  static std::shared_ptr<NP::sNetItemEquipResultT> Result(uint64_t uid, eNetResultType r) {
    auto e = std::make_shared<NP::sNetItemEquipResultT>();
    e->ItemUid = uid;
    e->Result = r;
    return e;
  }
  // Called after a test has filled its bag, so the events list starts with the action under test
  // and not with the setup.
  void RecordInventoryEvents() {
    Record({eEventType::ITEM_REFRESH, eEventType::INVENTORY_ITEM_ACQUIRE, eEventType::COMMON_SAVINGMODE_EVENT,
            eEventType::INVENTORY_UPDATE, eEventType::USER_CHARACTER_EQUIP_DATA_UPDATE,
            eEventType::COMMON_AUTOEQUIP_CHECK});
  }
};

// Items 1, 2 and 3 make three entries but a capacity of 2, because the stack of 2001 is not
// equipment and takes no room. Sequence 0 then replaces all three with item 4.
TEST_F(Bag, AFirstPageReplacesTheBagAndALaterPageAddsToIt) {
  List(1, {Item(1, 1001), Item(2, 2001, 0, 5)});
  List(2, {Item(3, 1002)});
  EXPECT_EQ(inv().GetAllInvenItems().size(), 3u);
  EXPECT_EQ(inv().Capacity(), 2);
  List(0, {Item(4, 1003)});
  EXPECT_EQ(inv().GetAllInvenItems().size(), 1u);
  EXPECT_EQ(inv().Capacity(), 1);
  // The page still replaces the bag although its only item is dropped, which is why the bag ends
  // up empty and does not keep item 4.
  List(1, {Item(5, 424242)});  // no basic row: not added
  EXPECT_TRUE(inv().GetAllInvenItems().empty());
  // A good has no uid of its own, so it is looked up by index, here 900, and its count of 7 is
  // read as a total.
  List(1, {Item(0, 900, 0, 7)});  // uid 0: a good
  EXPECT_EQ(inv().GetTotalCount(900), 7);
}

// The gain is the difference between the old and the new stack: 3 to 5 reports 2. Going from 5 to
// 1 drops the events 143 and 18 and leaves only 42 and 142.
TEST_F(Bag, AStackGainRaisesTheAcquireEventsAndALossNone) {
  List(1, {Item(1, 2001, 0, 3)});
  RecordInventoryEvents();
  std::vector<int64_t> gains;
  // The recorded event numbers do not show the amount, so a second, typed subscription collects
  // it.
  subs.push_back(EventManager::OnEventAsObservable<cAcquireItemEvent>(eEventType::INVENTORY_ITEM_ACQUIRE)
                     .Subscribe([&](const std::shared_ptr<cAcquireItemEvent>& e) { gains.push_back(e->stackCount); }));
  Notice({Item(1, 2001, 0, 5)});
  EXPECT_EQ(events, (std::vector<int>{143, 18, 42, 142}));
  EXPECT_EQ(gains, (std::vector<int64_t>{2}));
  events.clear();
  Notice({Item(1, 2001, 0, 1)});
  EXPECT_EQ(events, (std::vector<int>{42, 142}));
  EXPECT_EQ(inv().GetInvenItem(1)->StackCount(), 1);
}

// The mark depends on the item's index and not its uid: uid 2 is a new object, but index 1001 is
// already held through uid 1.
TEST_F(Bag, ANewItemIsMarkedNewOnlyWhenItsIndexIsNotInTheBag) {
  Notice({Item(1, 1001)});
  Notice({Item(2, 1001)});
  Notice({Item(3, 1002)});
  EXPECT_TRUE(inv().GetInvenItem(1)->IsNewItem);
  EXPECT_FALSE(inv().GetInvenItem(2)->IsNewItem);
  // Asking uses up the mark, so the same question answers true once and false from then on.
  EXPECT_TRUE(inv().SearchNewItem(1001));
  EXPECT_FALSE(inv().SearchNewItem(1001));
}

// 40000 does not fit a signed 16-bit value and is held at its maximum of 32767, while 120 passes
// through unchanged.
TEST_F(Bag, TheBagSizeIsClampedToSixteenBits) {
  inv().UpdateInvenMaxCapacity(40000);
  EXPECT_EQ(inv().MaxCapacity, 32767);
  inv().UpdateInvenMaxCapacity(120);
  EXPECT_EQ(inv().MaxCapacity, 120);
  C2S::sNetRecv_InventoryExtensionT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.ExtensionCount = 5;
  reply.RemainCount = 125;
  int64_t told = 0;
  inv().RecvPkt_InventoryExtension(reply, [&](int64_t n) { told = n; });
  EXPECT_EQ(inv().MaxCapacity, 125);  // the reply's size, not old + count
  EXPECT_EQ(told, 5);
  reply.Result = eNetResultType::FAIL;
  reply.RemainCount = 1;
  // Had this callback run, told would be 105; its staying at 5 proves that a failed extension
  // calls nobody. Likewise a RemainCount of 1 would have shrunk the bag if it had been read.
  inv().RecvPkt_InventoryExtension(reply, [&](int64_t n) { told = n + 100; });
  EXPECT_EQ(inv().MaxCapacity, 125);
  EXPECT_EQ(told, 5);
}

// Item 11 leaves the bag as item 10 comes in, so the capacity is still 1 afterwards. Hero 7 is
// found through the uid in the call; the reply carries only the item and its result.
TEST_F(Bag, EquippingOverAWornItemPutsTheOldOneBackAndShowsTheDifference) {
  auto hero = Hero(7, 1, {Item(10, 1005)});
  List(1, {Item(11, 1001)});
  RecordInventoryEvents();
  C2S::sNetRecv_ItemEquipT reply;
  reply.CharUid = 7;
  reply.Result.push_back(Result(11, eNetResultType::SUCCESS));
  int succeeded = 0;
  cInventoryData::RecvPkt_ItemEquip(7, reply, [&] { ++succeeded; });
  EXPECT_EQ(hero->GetEquippedItem(eNetEquipType::WEAPON)->Uid(), 11u);
  // Stops the test here if item 10 is missing, since the next line dereferences it.
  ASSERT_NE(inv().GetInvenItem(10), nullptr);
  EXPECT_FALSE(inv().GetInvenItem(10)->IsEquipped);
  EXPECT_EQ(inv().Capacity(), 1);
  // The order is part of the contract: the bag's events 42 and 142 come before 75 and 19.
  EXPECT_EQ(events, (std::vector<int>{42, 142, 75, 19}));
  EXPECT_EQ(sound.played, std::vector<std::string>{"SE_UI_EQUIPMENT_EQUIP"});
  EXPECT_EQ(succeeded, 1);
  ASSERT_EQ(ui.opened.size(), 1u);
  // 45 ATK from the new weapon (its set is incomplete) against 90 of the old.
  EXPECT_EQ(ui.opened[0].difference, (std::vector<std::pair<int32_t, float>>{{21, -50.0f}}));
}

// No item in the reply succeeded, so the success callback must stay silent too, and item 11 is not
// put on.
TEST_F(Bag, AFullyFailedEquipChangesNothing) {
  auto hero = Hero(7, 1);
  List(1, {Item(11, 1001)});
  RecordInventoryEvents();
  C2S::sNetRecv_ItemEquipT reply;
  reply.CharUid = 7;
  reply.Result.push_back(Result(11, eNetResultType::FAIL));
  bool ran = false;
  cInventoryData::RecvPkt_ItemEquip(7, reply, [&] { ran = true; });
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ran);
  EXPECT_EQ(hero->GetEquippedItem(eNetEquipType::WEAPON), nullptr);
}

// The uids are handled one at a time, and one that cannot be worn does not end the loop. Uid 20
// stays in the bag and uid 21 lands in the armor slot.
TEST_F(Bag, ANonEquipmentUidIsSkippedAndTheRestStillEquips) {
  auto hero = Hero(7, 1);
  List(1, {Item(20, 2001), Item(21, 1002)});
  const uint64_t uids[] = {20, 21};
  hero->EquipItem(uids, 7, true);
  EXPECT_EQ(hero->GetEquippedItem(eNetEquipType::ARMOR)->Uid(), 21u);
  EXPECT_NE(inv().GetInvenItem(20), nullptr);
}

TEST_F(Bag, AnUnequipWithoutAZoneWorldStillTakesTheItemOff) {
  auto hero = Hero(7, 1, {Item(10, 1005)});
  // The whole first half rests on there being no zone world, so the test stops if the fixture ever
  // starts to provide one.
  ASSERT_EQ(world.curZoneWorld(), nullptr);
  C2S::sNetRecv_ItemUnEquipT reply;
  reply.CharUid = 7;
  reply.Result.push_back(Result(10, eNetResultType::SUCCESS));
  RecordInventoryEvents();
  // An empty callback is passed on purpose: the handler has to cope with a caller that wants no
  // answer.
  cInventoryData::RecvPkt_ItemUnEquip(7, reply, {});
  EXPECT_EQ(hero->GetEquippedItem(eNetEquipType::WEAPON), nullptr);
  EXPECT_NE(inv().GetInvenItem(10), nullptr);
  EXPECT_EQ(events, (std::vector<int>{142, 75, 19}));
  // With a world the pawn side follows too.
  FakeZone zone;
  FakePawn pawn;
  pawn.tableIndex = 100;
  zone.pawns.push_back(&pawn);
  world.zone = &zone;
  // Possible only because the unequip reply above put item 10 back into the bag.
  hero->EquipItem(std::vector<uint64_t>{10}, 7, false);
  PutInSlot(0, 7);
  // Called with these arguments the item is destroyed, whereas the unequip reply above returned it
  // to the bag. The pawn is told to drop its weapon effect either way the item goes, as the
  // recorded call shows for this one.
  hero->UnEquipItem(eNetEquipType::WEAPON, true, false);
  EXPECT_EQ(pawn.calls, std::vector<std::string>{"ReturnWpnRefineEffect"});
  EXPECT_EQ(inv().GetInvenItem(10), nullptr);  // deleted: not back in the bag
}

TEST_F(Bag, ASwapThatSwappedNothingReportsNothing) {
  Hero(7, 1, {Item(10, 1005)});
  List(1, {Item(11, 1001)});
  RecordInventoryEvents();
  C2S::sNetRecv_ItemSwapT reply;
  reply.CharUid = 7;
  auto e = std::make_shared<NP::sNetItemSwapResultT>();
  e->EquipUid = 11;
  e->UnEquipType = eNetEquipType::WEAPON;
  e->Result = eNetResultType::FAIL;
  reply.Result.push_back(e);
  bool ran = false;
  cInventoryData::RecvPkt_ItemSwap(7, reply, [&] { ran = true; });
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ran);
  // The reply holds the same shared record, so changing it here turns the failed reply into a
  // successful one without building another.
  e->Result = eNetResultType::SUCCESS;
  cInventoryData::RecvPkt_ItemSwap(7, reply, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(dm->GetHaveCharacterData(7)->GetEquippedItem(eNetEquipType::WEAPON)->Uid(), 11u);
}

// Unlike an unequip, a delete must not return the item to the bag, so both the slot and the bag
// are checked. A uid nobody holds, 999, raises no event at all.
TEST_F(Bag, ADeletedWornItemIsDestroyedAndTheHeroRefreshed) {
  auto hero = Hero(7, 1, {Item(10, 1005)});
  RecordInventoryEvents();
  dm->OnDeleteItem(10);
  EXPECT_EQ(hero->GetEquippedItem(eNetEquipType::WEAPON), nullptr);
  EXPECT_EQ(inv().GetInvenItem(10), nullptr);
  EXPECT_EQ(events, (std::vector<int>{42, 75}));
  events.clear();
  dm->OnDeleteItem(999);
  EXPECT_TRUE(events.empty());
}

// One equip road over real sockets: the list and the created item arrive as
// verified buffers, the equip request goes to a loopback game server whose
// reply completes it.
class BagOverTheWire : public Bag {
 public:
  // The game is started with dm, so the base fixture has to be set up first. TearDown goes in
  // reverse and stops the game while the base fixture is still standing.
  void SetUp() override {
    Bag::SetUp();
    game.Start(dm);
  }
  void TearDown() override {
    game.Stop();
    Bag::TearDown();
  }
  template <class T>
  static std::vector<uint8_t> Bytes(const T& record) {
    return LoopbackGame::Bytes(record);
  }
  static bool PumpUntil(const std::function<bool()>& done) { return LoopbackGame::PumpUntil(done); }
  LoopbackGame game;
  vorn::test::FrameServer& server = game.server;
};

// Only uid 12 goes through the request. The list and the create are decoded from bytes and handed
// over directly, so the server sees a single frame.
TEST_F(BagOverTheWire, ListCreateAndEquipRaiseTheirEventsInOrder) {
  Hero(7, 1);
  C2S::sNetRecv_ItemEquipT reply;
  reply.CharUid = 7;
  reply.Result.push_back(Result(12, eNetResultType::SUCCESS));
  const auto replyBytes = Bytes(reply);
  server.SetResponder([replyBytes](vorn::test::FrameServer& s, const vorn::test::ServerFrame& f) {
    // Answers only the equip request, pid 703, with the reply pid 609; other frames get no answer.
    if (f.pid == 703) s.Send(609, replyBytes);
  });
  ASSERT_TRUE(game.Connect());
  RecordInventoryEvents();

  C2S::sNetRecv_NtfyInventoryListT list;
  list.Sequence = 1;
  list.List.push_back(Item(11, 2001, 0, 2));
  const auto listBytes = Bytes(list);
  inv().SetupNtfyPkt_InventoryList(*NP::Decode<C2S::sNetRecv_NtfyInventoryList>(listBytes));
  C2S::sNetRecv_NtfyItemCreateT create;
  create.List.push_back(Item(12, 1001));
  const auto createBytes = Bytes(create);
  inv().SetupNtfyPkt_ItemModify(NP::Decode<C2S::sNetRecv_NtfyItemCreate>(createBytes)->List.Items());
  // The list raises the first 42 alone. The create then raises 143, 18, 42 and 142, the same four
  // as a growing stack.
  EXPECT_EQ(events, (std::vector<int>{42, 143, 18, 42, 142}));
  events.clear();

  bool equipped = false;
  // The callback waits for the server's reply, so the test has to pump until it has run before
  // looking at the events.
  cInventoryData::SendPkt_EquipItem(7, {12}, [&] { equipped = true; });
  ASSERT_TRUE(PumpUntil([&] { return equipped; }));
  // The same order as when the reply is handed in without a socket.
  EXPECT_EQ(events, (std::vector<int>{42, 142, 75, 19}));
  EXPECT_EQ(sound.played, std::vector<std::string>{"SE_UI_EQUIPMENT_EQUIP"});
  const auto frames = server.Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].pid, 703);
  const auto request = NP::Decode<C2S::sNetSend_ItemEquip>(frames[0].payload);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->CharUid, 7u);
  EXPECT_EQ(request->ItemUid.Items(), std::vector<uint64_t>{12});
}

// Pushes a hostile game server sends into a bag of 40 potions: each is
// refused with the bag as it was, and the limit itself and an empty stack
// are still taken.
TEST_F(BagOverTheWire, AStackOutsideTheItemsLimitAndACreateOverAnotherItemsUidAreRefused) {
  ASSERT_TRUE(game.Connect());
  C2S::sNetRecv_NtfyInventoryListT list;
  list.Sequence = 1;
  list.List.push_back(Item(1, 2002, 0, 40));
  server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyInventoryList), Bytes(list));
  // Item 1 must have arrived before the cases begin, as each of them is judged by what it does to
  // this stack.
  ASSERT_TRUE(PumpUntil([&] { return inv().GetInvenItem(1) != nullptr; }));
  struct Case {
    const char* what;
    std::shared_ptr<NP::sNetItemDetailInfoT> item;
    bool isCreate;
  };
  // The item's limit shows from both sides: 100 is refused here and 99 is accepted at the end. The
  // last case reuses uid 1 with another index, which only the check on Index would reveal.
  const Case cases[] = {
      {"a stack of -7", Item(1, 2002, 0, -7), false},
      {"a stack of INT64_MAX", Item(1, 2002, 0, std::numeric_limits<int64_t>::max()), false},
      {"a stack past the item's limit", Item(1, 2002, 0, 100), false},
      {"a new item's stack of -7", Item(2, 2002, 0, -7), true},
      {"a create of another item under the held uid", Item(1, 2003, 0, 3), true},
  };
  int pushed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.isCreate) {
      C2S::sNetRecv_NtfyItemCreateT create;
      create.List.push_back(c.item);
      server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyItemCreate), Bytes(create));
    } else {
      C2S::sNetRecv_NtfyItemModifyT modify;
      modify.List.push_back(c.item);
      server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyItemModify), Bytes(modify));
    }
    // A marker push after each: once it is in, the hostile one was handled.
    C2S::sNetRecv_NtfyItemModifyT marker;
    // Markers get the uids 100 to 104, one per case. A repeated uid would already be in the bag
    // and end the wait before the push had been handled.
    marker.List.push_back(Item(100 + pushed, 2002, 0, 1));
    server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyItemModify), Bytes(marker));
    const uint64_t markerUid = static_cast<uint64_t>(100 + pushed++);
    ASSERT_TRUE(PumpUntil([&] { return inv().GetInvenItem(markerUid) != nullptr; }));
    ASSERT_NE(inv().GetInvenItem(1), nullptr);
    EXPECT_EQ(inv().GetInvenItem(1)->Index(), 2002);
    EXPECT_EQ(inv().GetInvenItem(1)->StackCount(), 40);
    // Only the fourth case could create uid 2, but checking every time costs nothing and keeps the
    // loop uniform.
    EXPECT_EQ(inv().GetInvenItem(2), nullptr);
  }
  C2S::sNetRecv_NtfyItemModifyT full;
  full.List.push_back(Item(1, 2002, 0, 99));
  server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyItemModify), Bytes(full));
  EXPECT_TRUE(PumpUntil([&] { return inv().GetInvenItem(1)->StackCount() == 99; }));
  C2S::sNetRecv_NtfyItemModifyT empty;
  empty.List.push_back(Item(1, 2002, 0, 0));
  server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyItemModify), Bytes(empty));
  // An emptied stack stays in the bag as an item with count 0, so the lookup still finds something
  // to dereference.
  EXPECT_TRUE(PumpUntil([&] { return inv().GetInvenItem(1)->StackCount() == 0; }));
}

}  // namespace
