// Item use and its checks, the random-box guard, destroy, decomposition,
// equipment swaps and craft limits over the loopback game server.
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/common/FieldRecords_records.h"
#include "shell/CooltimeManager.h"
#include "shell/UpdateManager.h"
#include "state/cInventoryData.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "tests/state/GlueTestSupport.h"
#include "tests/state/HeroFixture.h"
#include "tests/state/LoopbackFixture.h"

namespace statetest {
namespace {

using namespace VORN;
using TM = TableManager;
namespace NP = NetPacket;
namespace C2S = NetPacket::C2S;

// Each test scripts the server's replies, sends through the data manager and then reads the
// answers, the messages and the recorded events.
class ItemUse : public Loopback<GlueFixture<HeroTest>> {
 public:
  void SetUp() override {
    Loopback<GlueFixture<HeroTest>>::SetUp();
    Rows(TM::itemBasicTable(), R"([
      {"ITEM_INDEX":103,"ITEM_NAME_STRKEY":"ITEM_GOLD","ITEM_TYPE_01":"ETC"},
      {"ITEM_INDEX":1001,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON"},
      {"ITEM_INDEX":2001,"ITEM_NAME_STRKEY":"ITEM_POTION","ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"HP_POTION"},
      {"ITEM_INDEX":3001,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"RANDOM_BOX"},
      {"ITEM_INDEX":3002,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"RANDOM_BOX"},
      {"ITEM_INDEX":3003,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"PACKAGE_BOX"},
      {"ITEM_INDEX":3004,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"SOUL_CRYSTAL"},
      {"ITEM_INDEX":3005,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"FOOD"},
      {"ITEM_INDEX":3006,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"FOOD"}])");
    // The function row picks the path a use takes. Item 3001 leads to box 70, 3002 to box 71 and
    // 3006 to map limit 8, so these values must match the rows of the two tables below.
    Rows(TM::itemFunctionTable(), R"([
      {"ITEM_INDEX":3001,"ITEM_FUNCTION_TYPE":"RANDOM_BOX","ITEM_FUNCTION_VALUE_01":70},
      {"ITEM_INDEX":3002,"ITEM_FUNCTION_TYPE":"RANDOM_BOX","ITEM_FUNCTION_VALUE_01":71},
      {"ITEM_INDEX":3003,"ITEM_FUNCTION_TYPE":"PACKAGE_BOX"},
      {"ITEM_INDEX":3005,"ITEM_FUNCTION_TYPE":"CALL_SKILL","ITEM_FUNCTION_VALUE_01":501},
      {"ITEM_INDEX":3006,"ITEM_FUNCTION_TYPE":"LIMIT_MAP_CHARGE","ITEM_FUNCTION_VALUE_01":8}])");
    // The two boxes differ only in their scene: box 70 finishes as soon as the reply is in, while
    // box 71 leaves the ending to a cut scene.
    Rows(TM::randomboxTable(), R"([{"RANDOMBOX_INDEX":70,"SCENE_TYPE":"NONE"},{"RANDOMBOX_INDEX":71,"SCENE_TYPE":"PET"}])");
    Rows(TM::mapLimitTable(), R"([{"MAP_LIMIT_INDEX":8,"MAX_CHARGE_VALUE":1000,"LIMIT_MAP_NAME":"FIELD_8"}])");
    Strings(R"([{"STRKEY":"UI_GET_REWARD","ID_ID":"reward"},{"STRKEY":"ERRMSG_INVEN_FULL_BAG","ID_ID":"bag full"},
      {"STRKEY":"ERRMSG_SHORTAGE_POTION","ID_ID":"potions low"},{"STRKEY":"SOULCRYSTAL_NONDIE_USE","ID_ID":"nobody fell"},
      {"STRKEY":"ERRMSG_MAIL_NOT_USE_PLACE","ID_ID":"not here"},{"STRKEY":"ERRMSG_LIMIT_MAP_MAX_CHARGE","ID_ID":"{0} full"},
      {"STRKEY":"FIELD_8","ID_ID":"Dunes"},{"STRKEY":"ITEM_GOLD","ID_ID":"Gold"},
      {"STRKEY":"ITEM_POTION","ID_ID":"Potion"},{"STRKEY":"MSG_ITEM_GET_SEVERAL","ID_ID":"got{0} {1} {2}"},
      {"STRKEY":"MSG_ITEM_DELETE","ID_ID":"{0} destroyed"}])");
    dm->inventoryData().UpdateInvenMaxCapacity(50);
    Record({eEventType::ITEM_REFRESH, eEventType::QUICK_SLOT_REFRESH, eEventType::INVENTORY_UPDATE,
            eEventType::INVENTORY_DECOMPOSITION, eEventType::USER_CHARACTER_EQUIP_DATA_UPDATE});
  }
  // Sequence 2 adds to the bag, so several calls build it up without losing earlier items. The
  // events are cleared last, which keeps this setup out of what a test compares.
  std::shared_ptr<cItemData> Bag(uint64_t uid, int64_t index, int64_t stack = 1) {
    C2S::sNetRecv_NtfyInventoryListT pkt;
    pkt.Sequence = 2;
    pkt.List.push_back(Item(uid, index, 0, stack));
    dm->inventoryData().SetupNtfyPkt_InventoryList(pkt);
    events.clear();
    return dm->inventoryData().GetInvenItem(uid);
  }
  // The reward of 50 of item 103 is included whatever the result, so a refused box also carries a
  // list that must not be shown.
  static C2S::sNetRecv_ItemUseRandomBoxT BoxReply(eNetResultType result) {
    C2S::sNetRecv_ItemUseRandomBoxT reply;
    reply.Result = result;
    auto e = std::make_shared<NP::sNetItemIdxCntT>();
    e->ItemIdx = 103;
    e->ItemCnt = 50;
    reply.List = {e};
    return reply;
  }
  std::vector<eNetResultType> answers;
  // Codes are appended in the order the callbacks run, so a test can tell an immediate refusal
  // from a later reply.
  VORN::DataManager::OnItemResult Answer() {
    return [this](eNetResultType r) { answers.push_back(r); };
  }
  // The system chat's lines, colour tags left out.
  std::vector<std::string> SystemChat() {
    std::vector<std::string> lines;
    for (const auto& l : dm->ChatTypeLog()[eChatType::SYSTEM]) {
      std::string text = l._message.value_or("");
      // Each pass cuts one tag, both brackets included: a tag opening at 3 and closing at 7 loses
      // 7 - 3 + 1 = 5 characters. The search then starts again until no opening bracket is left.
      for (size_t at; (at = text.find('<')) != std::string::npos;) text.erase(at, text.find('>', at) - at + 1);
      lines.push_back(text);
    }
    return lines;
  }
  // n is the total since answers was last cleared, not the number still to come. The outcome of
  // the pump is dropped, so a reply that fails to arrive shows up in the expectations that follow.
  void WaitAnswers(size_t n) { LoopbackGame::PumpUntil([&] { return answers.size() >= n; }); }
};

// The first use takes the guard and sends. The second finds it taken and is answered FAIL on the
// spot, before anything has been pumped, which is why that code comes first in answers.
TEST_F(ItemUse, TwoQuickBoxUsesSendOneRequestAndTheReplyRestoresTheGuard) {
  ASSERT_TRUE(ConnectGame());
  const auto box = Bag(1, 3001, 2);
  Reply(C2S::eNetSendPID::ItemUseRandomBox, BoxReply(eNetResultType::SUCCESS));
  dm->Check_ItemUse(box, 1, Answer(), false);
  dm->Check_ItemUse(box, 1, Answer(), false);
  EXPECT_EQ(answers, std::vector<eNetResultType>{eNetResultType::FAIL});
  EXPECT_TRUE(dm->IsPauseingToast().Value());
  WaitAnswers(2);
  // Gives a second request time to reach the server; without the wait the check for a single pid
  // could pass too early.
  nettest::PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(Pids(), std::vector<uint16_t>{static_cast<uint16_t>(C2S::eNetSendPID::ItemUseRandomBox)});
  EXPECT_EQ(answers.back(), eNetResultType::SUCCESS);
  // a box without a scene restores everything and shows the reward
  EXPECT_TRUE(dm->AbleUseRandomBox);
  EXPECT_FALSE(dm->IsPauseingToast().Value());
  EXPECT_EQ(dm->PacketFunctionType(), eNetItemFunctionType{});
  EXPECT_EQ(glueUi.calls, (std::vector<std::string>{"toast reward 103x50"}));
  // The template "got{0} {1} {2}" becomes "got Gold x50": {0} leaves nothing once the tags are
  // cut, {1} is the name and {2} the amount.
  EXPECT_EQ(SystemChat(), std::vector<std::string>{"got Gold x50"});
}

TEST_F(ItemUse, ALostBoxReplyIsRecoveredByTheResetAndTheUseIsAnswered) {
  ASSERT_TRUE(ConnectGame());
  const auto box = Bag(1, 3002);
  dm->Check_ItemUse(box, 1, Answer(), false);
  // No reply is scripted yet. Waiting for the frame makes sure the request really left before the
  // clock is moved.
  ASSERT_TRUE(server.WaitForFrames(1));
  // The ticks bracket the reset: at 4.0 the guard is still held, and at 4.0 + 1.5 = 5.5 it has
  // been released and the use answered with FAIL.
  engine::Engine::Tick(4.0f);
  EXPECT_FALSE(dm->AbleUseRandomBox);
  engine::Engine::Tick(1.5f);
  EXPECT_EQ(answers, std::vector<eNetResultType>{eNetResultType::FAIL});
  EXPECT_TRUE(dm->AbleUseRandomBox);
  EXPECT_TRUE(dm->AcquireItemActive);
  EXPECT_FALSE(dm->IsPauseingToast().Value());

  // a box with a scene leaves the guard to the cut scene
  Reply(C2S::eNetSendPID::ItemUseRandomBox, BoxReply(eNetResultType::SUCCESS));
  // The lost use did not take the box out of the bag, so the same item can be used again.
  dm->Check_ItemUse(box, 1, Answer(), false);
  WaitAnswers(2);
  EXPECT_EQ(answers.back(), eNetResultType::SUCCESS);
  EXPECT_FALSE(dm->AbleUseRandomBox);
  EXPECT_TRUE(dm->IsPauseingToast().Value());
  EXPECT_EQ(glueUi.calls, std::vector<std::string>{"cut scene 1"});
  // the finished reset never fires for the answered use
  engine::Engine::Tick(6.0f);
  EXPECT_EQ(answers.size(), 2u);
}

// Each kind of use refused, and a refused destroy: the player sees the
// code's message, once (a box tells its caller the code first).
TEST_F(ItemUse, ARefusedUseReportsTheCodeBeforeTheMessage) {
  ASSERT_TRUE(ConnectGame());
  const eNetResultType refusal = eNetResultType::FAIL;
  using Answered = VORN::DataManager::OnItemResult;
  const auto use = [&](const std::shared_ptr<cItemData>& item, Answered a) { dm->Check_ItemUse(item, 1, std::move(a), false); };
  // Each row names the item, whether the code must come before the message, how to script the
  // refusal and how to send. The last row goes through destroy, not through a use.
  const struct {
    int64_t index;
    bool codeFirst;
    std::function<void()> script;
    std::function<void(const std::shared_ptr<cItemData>&, Answered)> send;
  } requests[] = {
      {3001, true, [&] { Reply(C2S::eNetSendPID::ItemUseRandomBox, BoxReply(refusal)); }, use},
      {3003, false, [&] { C2S::sNetRecv_ItemUsePackageBoxT r; r.Result = refusal; Reply(C2S::eNetSendPID::ItemUsePackageBox, r); }, use},
      {3005, false, [&] { C2S::sNetRecv_ItemUseT r; r.Result = refusal; Reply(C2S::eNetSendPID::ItemUse, r); }, use},
      {2001, false, [&] { C2S::sNetRecv_ItemDestroyT r; r.Result = refusal; Reply(C2S::eNetSendPID::ItemDestroy, r); },
       [&](const std::shared_ptr<cItemData>& item, Answered a) { dm->SendPkt_ItemDestroy(item, std::move(a)); }},
  };
  uint64_t uid = 0;
  for (const auto& r : requests) {
    SCOPED_TRACE(r.index);
    answers.clear();
    // Cleared for each request so that the final check counts the messages of this one alone and
    // catches a message shown twice.
    popups->panels.clear();
    const auto item = Bag(++uid, r.index);
    r.script();
    // 99 is a value no real count reaches here, so if the callback never ran the comparison with 0
    // would fail.
    size_t shownAtAnswer = 99;
    r.send(item, [&](eNetResultType code) { answers.push_back(code); shownAtAnswer = Messages().size(); });
    WaitAnswers(1);
    EXPECT_EQ(answers, std::vector<eNetResultType>{refusal});
    // Checked for the box only. The other requests have no fixed order between code and message,
    // just one of each.
    if (r.codeFirst) EXPECT_EQ(shownAtAnswer, 0u);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERRMSG_FAIL"});
  }
  EXPECT_TRUE(dm->AbleUseRandomBox);
}

// Six uses are refused but only five messages appear: the item that is not in the bag fails
// silently.
TEST_F(ItemUse, ChecksRefuseBeforeSending) {
  ASSERT_TRUE(ConnectGame());
  const auto box = Bag(1, 3001);
  const auto package = Bag(2, 3003);
  const auto crystal = Bag(3, 3004);
  const auto charge = Bag(4, 3006);
  dm->Check_ItemUse(int64_t{9999}, 1, Answer(), false);  // not in the bag
  // only equipment counts against the bag's size
  dm->inventoryData().UpdateInvenMaxCapacity(0);
  // The four items held are not equipment, so the count is 0, and against a size of 0 the bag is
  // already full. With the count at 0, any larger size would let the box through.
  dm->Check_ItemUse(box, 1, Answer(), false);
  dm->Check_ItemUse(package, 1, Answer(), false);
  // The bag check comes before the guard is taken, so a refused box does not block the next one.
  EXPECT_TRUE(dm->AbleUseRandomBox);
  dm->Check_ItemUse(crystal, 1, Answer(), false);  // every own hero alive
  dm->SetCurMapAreaType(eNetAreaType::INSTANCE_GVG);
  // No hero has fallen this time either, yet the message is now "not here", so the area is checked
  // before the heroes.
  dm->Check_ItemUse(crystal, 1, Answer(), false);
  NP::sNetMapLimitTimeInfoT limit;
  // The group matches the limit row 8, and a charge of 1000 equals its maximum of 1000. Reaching
  // the maximum is enough to refuse, and the row's map name gives "Dunes full".
  limit.GroupIdx = 8;
  limit.ChargeLimitTime = 1000;
  C2S::sNetRecv_NtfyMapLimitTimeInfoT push;
  push.List = std::make_shared<NP::sNetMapLimitTimeInfoT>(limit);
  dm->RecvPkt_NtfyMapLimitTimeInfo(push);
  dm->Check_ItemUse(charge, 1, Answer(), false);
  EXPECT_EQ(answers, std::vector<eNetResultType>(6, eNetResultType::FAIL));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"bag full", "bag full", "nobody fell", "not here", "Dunes full"}));
  nettest::PumpFor(std::chrono::milliseconds(30));
  EXPECT_TRUE(server.Frames().empty());
}

TEST_F(ItemUse, AUseStartsItsCooldownAndWarnsOfScarcePotions) {
  ASSERT_TRUE(ConnectGame());
  Reply(C2S::eNetSendPID::ItemUse, C2S::sNetRecv_ItemUseT{});
  const auto food = Bag(1, 3005);
  dm->Check_ItemUse(food, 1, Answer(), true);
  WaitAnswers(1);
  // The cooldown is kept under the item's second type and not its index, so items that share the
  // type FOOD share one cooldown.
  const auto cool = CooltimeManager::GetCooltime(eCooltimeType::USE_ITEM, std::string("FOOD"));
  EXPECT_FLOAT_EQ(cool._endTime - cool._startTime, 5.0f);
  EXPECT_EQ(sound.played, std::vector<std::string>{"SE_UI_USE_FOOD"});
  EXPECT_EQ(events, (std::vector<int>{42, 274}));

  // three potions left of a threshold of five, nobody warned yet
  auto& options = dm->OptionData();
  // Both flags are needed: the first turns the warning on, the second silences it, which separates
  // the message from the sound.
  const auto notify = static_cast<int32_t>(eOptionNotification::NOTIFICATION_HP_POTION_SCARCE_ON) |
                      static_cast<int32_t>(eOptionNotification::NOTIFICATION_SOUND_HP_POTION_SCARCE_MUTE);
  options.SetConfigDataCategory(eOptionCategory::NOTIFY, notify);
  options.SetSliderOptionValue(eOptionNotificationSlider::NOTIFICATION_SLIDER_HP_POTION_SCARCE, 5);
  const auto potion = Bag(2, 2001, 3);
  events.clear();
  dm->Check_ItemUse(potion, 1, Answer(), true);
  WaitAnswers(2);
  EXPECT_EQ(Messages(), std::vector<std::string>{"potions low"});
  // The flag records that the warning has been given, so a test that wants a second one has to
  // reset it first.
  EXPECT_TRUE(options.GetSliderOptionEvent(eOptionNotificationSlider::NOTIFICATION_SLIDER_HP_POTION_SCARCE));
  // muted: no sound and no quick-slot refresh
  EXPECT_EQ(sound.played.size(), 1u);
  EXPECT_EQ(events, std::vector<int>{42});
}

TEST_F(ItemUse, DecompositionLowersAPartStackAndUnequipsTheLeadersItem) {
  ASSERT_TRUE(ConnectGame());
  auto hero = Hero(7, 1, {Item(90, 1001)});
  dm->SetLeaderUid(7);
  const auto stack = Bag(1, 2001, 10);
  // A separate record with the uid of the bag's stack carries the amount to take, 4 of the 10.
  auto sold = std::make_shared<cItemData>(1, 2001, 4);
  C2S::sNetRecv_ItemExtractT reply;
  // The server names only the uid, without an amount. What is left comes from the request: 10 - 4
  // = 6, so a listed uid does not by itself mean the whole stack goes.
  reply.DelUidList = {uint64_t{1}};
  Reply(C2S::eNetSendPID::ItemExtract, reply);
  dm->SendPkt_ItemDecomposition({sold}, Answer());
  WaitAnswers(1);
  EXPECT_EQ(stack->StackCount(), 6);
  EXPECT_EQ(events, std::vector<int>{146});

  events.clear();
  reply.DelUidList = {uint64_t{1}, uint64_t{90}};
  Reply(C2S::eNetSendPID::ItemExtract, reply);
  // This time the bag's own object is handed over, so the amount equals all 6 that are left and
  // the entry disappears.
  dm->SendPkt_ItemDecomposition({stack, hero->GetEquippedItem(eNetEquipType::WEAPON)}, Answer());
  WaitAnswers(2);
  EXPECT_EQ(dm->inventoryData().GetInvenItem(1), nullptr);
  EXPECT_EQ(hero->GetEquippedItem(eNetEquipType::WEAPON), nullptr);
  EXPECT_EQ(events, (std::vector<int>{42, 142, 42, 75, 146}));
  // The calls are not cleared between the two rounds, so the list holds the same pair twice.
  EXPECT_EQ(glueUi.calls, (std::vector<std::string>{"close UIPopup_Decomposition", "decomposition reward 0",
                                                    "close UIPopup_Decomposition", "decomposition reward 0"}));
}

// The request asks for an empty weapon slot while the scripted list says uid 91 is worn. Ending
// with 91 proves that the equipment comes from the server's list and not from the request.
TEST_F(ItemUse, AnEquipSwapReadsTheHeroesEquipmentBack) {
  ASSERT_TRUE(ConnectGame());
  auto hero = Hero(7, 1, {Item(90, 1001)});
  Reply(C2S::eNetSendPID::EquipSwap, C2S::sNetRecv_EquipSwapT{});
  C2S::sNetRecv_EquipListT worn;
  worn.List = {Item(91, 1001)};
  Reply(C2S::eNetSendPID::EquipList, worn);
  DataManager::EquipChangeMap change;
  change.Set(7, {});
  change.Find(7)->Set(eNetEquipType::WEAPON, nullptr);
  int succeeded = 0;
  dm->SendPkt_EquipChange(1, {}, change, [&] { ++succeeded; }, [] { FAIL(); });
  // Waits for the weapon and not for the success callback, because the list is a second request
  // whose reply comes later.
  LoopbackGame::PumpUntil([&] {
    const auto weapon = hero->GetEquippedItem(eNetEquipType::WEAPON);
    return weapon && weapon->Uid() == 91u;
  });
  EXPECT_EQ(succeeded, 1);
  ASSERT_NE(hero->GetEquippedItem(eNetEquipType::WEAPON), nullptr);
  EXPECT_EQ(hero->GetEquippedItem(eNetEquipType::WEAPON)->Uid(), 91u);
  EXPECT_EQ(Pids(), (std::vector<uint16_t>{static_cast<uint16_t>(C2S::eNetSendPID::EquipSwap),
                                          static_cast<uint16_t>(C2S::eNetSendPID::EquipList)}));
}

TEST_F(ItemUse, DestroyAndCraftLimits) {
  ASSERT_TRUE(ConnectGame());
  Reply(C2S::eNetSendPID::ItemDestroy, C2S::sNetRecv_ItemDestroyT{});
  // The reply confirms the destroy and triggers the chat line, but it does not change the bag.
  dm->SendPkt_ItemDestroy(Bag(1, 2001, 3), Answer());
  WaitAnswers(1);
  EXPECT_EQ(SystemChat(), std::vector<std::string>{"Potion destroyed"});
  // the bag waits for the server's delete notice
  EXPECT_NE(dm->inventoryData().GetInvenItem(1), nullptr);

  // The three entries cover a reset time left unset, an ordinary one and one too large for a date.
  C2S::sNetRecv_CraftLimitInfoT limits;
  auto a = std::make_shared<NP::sNetCraftlimitInfoT>();
  a->CraftIdx = 1;
  a->CraftCount = 2;
  auto b = std::make_shared<NP::sNetCraftlimitInfoT>();
  b->CraftIdx = 2;
  b->ResetTime = 1772884800;
  auto c = std::make_shared<NP::sNetCraftlimitInfoT>();
  c->CraftIdx = 3;
  c->ResetTime = std::numeric_limits<int64_t>::max();
  limits.CraftLimitInfo = {a, b, c};
  dm->SetupRecvPkt_CraftLimitInfo(limits);
  EXPECT_EQ(dm->CraftLimitItemDatas().Find(1)->_resetTime, runtime::DateTime());
  EXPECT_EQ(dm->CraftLimitItemDatas().Find(2)->_resetTime.ToUnixSeconds(), 1772884800);
  // The largest 64-bit value lies beyond what a date can hold and falls back to the default, the
  // same result as for no reset time.
  EXPECT_EQ(dm->CraftLimitItemDatas().Find(3)->_resetTime, runtime::DateTime());
}

}  // namespace
}  // namespace statetest
