// One table over the request wrappers of the shop, item, channel, instance,
// guild, family and gadget glue: sent while disconnected, answered with
// success, answered with an error; the completion runs exactly once each time.
#include <functional>

#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Channel_records.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/c2s/Team_records.h"
#include "state/cInventoryData.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/state/GlueTestSupport.h"
#include "tests/state/LoopbackFixture.h"

namespace statetest {
namespace {

using namespace VORN;
using TM = TableManager;
namespace C2S = NetPacket::C2S;
using Pid = C2S::eNetSendPID;

// Sends the requests of one table in three phases, while disconnected, with success answers and
// with error answers, and counts how often each completion runs. A row pairs a scripted server
// answer with the call that sends the request. The test scripts the answers first, then makes the
// calls and pumps until the completions have come. The fixture holds what the rows share: the
// seeded shop and item tables and one item. The disconnected phase has to run before the
// connection is made.
class Wrappers : public Loopback<GlueTest> {
 public:
  using Done = std::function<void()>;
  // Both functions get the fixture as an argument, so a row holds nothing of a running test and
  // can sit in a static table.
  struct Row {
    const char* name;
    // Scripts the server's answer to this row's request with the given result; the disconnected
    // phase does not use it.
    std::function<void(Wrappers&, eNetResultType)> reply;
    // Sends the request and has Done run at its completion, whatever argument the wrapper's own
    // completion takes.
    std::function<void(Wrappers&, Done)> call;
  };

  // Makes a row's reply function from the answer record type R and the request id it belongs to.
  // The compiler does not check that the two match, so a new row must pair them correctly.
  template <class R>
  static std::function<void(Wrappers&, eNetResultType)> Answer(Pid pid) {
    return [pid](Wrappers& t, eNetResultType result) {
      // Apart from the result the record keeps its defaults, so a success answer made here names
      // no product, item or list.
      R record;
      record.Result = result;
      t.Reply(pid, record);
    };
  }

  void SetUp() override {
    Loopback<GlueTest>::SetUp();
    // The ShopBuy row and the last check dereference product 20 with sub key 1, so it must be in
    // the table before either runs.
    Rows(TM::shopBasicTable(), R"([{"PRODUCT_INDEX":20,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH"}])");
    // Item 3003 is a package box, so Check_ItemUse ends in the ItemUsePackageBox request, the one
    // the PackageBox row scripts an answer for.
    Rows(TM::itemFunctionTable(), R"([{"ITEM_INDEX":3003,"ITEM_FUNCTION_TYPE":"PACKAGE_BOX"}])");
    dm->inventoryData().UpdateInvenMaxCapacity(50);
  }
  // Five rows use this one item, in all three phases. It is made with the fixture, before SetUp
  // fills the tables, and its 3003 is the index seeded there.
  std::shared_ptr<cItemData> item = std::make_shared<cItemData>(uint64_t{1}, int64_t{3003}, int64_t{2});
};

// Built at the first call and the same object afterwards, so a row's position can serve as the
// index of its counter.
const std::vector<Wrappers::Row>& Table() {
  using W = Wrappers;
  // The lambdas drop the wrapper's argument, so all completions come down to one Done. EquipChange
  // takes two callbacks and gets the same Done for both: either one counts as the answer, and both
  // running would count 2 and fail. Answers are scripted by request id, so a new row needs an id
  // that no other row uses.
  static const std::vector<W::Row> rows = {
      {"ShopBuy", W::Answer<C2S::sNetRecv_ShopBuyT>(Pid::ShopBuy),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_ShopBuy(*TM::shopBasicTable()->Item(20, 1), 1, [d](auto) { d(); }, false); }},
      {"ShopAllBuy", W::Answer<C2S::sNetRecv_ShopBuyVisAllT>(Pid::ShopBuyVisAll),
       [](W&, W::Done d) { DataManager::inst()->SendShopAllBuy({}, [d](bool) { d(); }); }},
      {"ItemUse", W::Answer<C2S::sNetRecv_ItemUseT>(Pid::ItemUse),
       [](W& t, W::Done d) { DataManager::inst()->SendPkt_ItemUse(t.item, 1, [d](auto) { d(); }, true); }},
      {"PackageBox", W::Answer<C2S::sNetRecv_ItemUsePackageBoxT>(Pid::ItemUsePackageBox),
       [](W& t, W::Done d) { DataManager::inst()->Check_ItemUse(t.item, 1, [d](auto) { d(); }, true); }},
      {"ItemDestroy", W::Answer<C2S::sNetRecv_ItemDestroyT>(Pid::ItemDestroy),
       [](W& t, W::Done d) { DataManager::inst()->SendPkt_ItemDestroy(t.item, [d](auto) { d(); }); }},
      {"ItemDecomposition", W::Answer<C2S::sNetRecv_ItemExtractT>(Pid::ItemExtract),
       [](W& t, W::Done d) { DataManager::inst()->SendPkt_ItemDecomposition({t.item}, [d](auto) { d(); }); }},
      {"EquipChange", W::Answer<C2S::sNetRecv_EquipSwapT>(Pid::EquipSwap),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_EquipChange(0, {}, {}, d, d); }},
      {"AutoExtractOption", W::Answer<C2S::sNetRecv_AutoExtractOptionT>(Pid::AutoExtractOption),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_AutoExtractOption(nullptr, [d](auto) { d(); }); }},
      {"TerrainChannelInfo", W::Answer<C2S::sNetRecv_TerrainChannelInfoT>(Pid::TerrainChannelInfo),
       [](W&, W::Done d) { DataManager::inst()->SendTerrainChannelInfo(10, [d](auto) { d(); }); }},
      {"MoveChannel", W::Answer<C2S::sNetRecv_MoveChannelT>(Pid::MoveChannel),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_MoveChannel(10, 2, [d](auto) { d(); }); }},
      {"InstanceEnter", W::Answer<C2S::sNetRecv_InstanceEnterT>(Pid::InstanceEnter),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_InstanceEnter(tbl::cInstanceBasicTable_Record{}, [d](auto) { d(); }); }},
      {"InstanceLeave", W::Answer<C2S::sNetRecv_InstanceLeaveT>(Pid::InstanceLeave),
       [](W&, W::Done d) { DataManager::inst()->SendPK_InstanceLeave([d](auto) { d(); }); }},
      {"MapLimitLeave", W::Answer<C2S::sNetRecv_MapLimitLeaveT>(Pid::MapLimitLeave),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_MapLimitLeave([d](auto) { d(); }); }},
      {"DeckSave", W::Answer<C2S::sNetRecv_DeckSaveT>(Pid::DeckSave),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_DeckSave(1, nullptr, [d](auto) { d(); }); }},
      {"GuildBattleDeckSave", W::Answer<C2S::sNetRecv_GuildBattleDeckSaveT>(Pid::GuildBattleDeckSave),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_GuildBattleDeckSave(nullptr, [d](auto) { d(); }); }},
      {"GuildBattleParticipation", W::Answer<C2S::sNetRecv_GuildBattleRegistT>(Pid::GuildBattleRegist),
       [](W&, W::Done d) {
         // Applies false before each send, so this row starts from the same participation value in
         // each phase, also in the error phase that follows a success.
         DataManager::inst()->GuildBattleData().RecvPkt_GuildBattleParticipation(false);
         DataManager::inst()->SendPkt_GuildBattleParticipation([d](auto) { d(); });
       }},
      {"CheckDuplicateFamilyName", W::Answer<C2S::sNetRecv_FamilyNameDuplicateCheckT>(Pid::FamilyNameDuplicateCheck),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_CheckDuplicateFamilyName("Name", [d](auto) { d(); }); }},
      {"ChangeFamilyNameWithItem", W::Answer<C2S::sNetRecv_ItemUseChangeFamilyNameT>(Pid::ItemUseChangeFamilyName),
       [](W& t, W::Done d) { DataManager::inst()->SendPkt_ChangeFamilyName(t.item, "Name", [d](auto) { d(); }); }},
      {"ChangeFamilyNameInBarrack", W::Answer<C2S::sNetRecv_ChangeFamilyNameInBarrackT>(Pid::ChangeFamilyNameInBarrack),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_ChangeFamilyName(std::string("Name"), [d](auto) { d(); }); }},
      {"BattlePowerReward", W::Answer<C2S::sNetRecv_FamilyBattlePowerRewardT>(Pid::FamilyBattlePowerReward),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_BattlePowerReward([d](bool) { d(); }); }},
      {"PresetBuy", W::Answer<C2S::sNetRecv_FamilyAbilityPresetBuyT>(Pid::FamilyAbilityPresetBuy),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_FamilyAbilityPresetBuy([d](auto) { d(); }); }},
      {"PresetChange", W::Answer<C2S::sNetRecv_FamilyAbilityPresetChangeT>(Pid::FamilyAbilityPresetChange),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_FamilyAbilityPresetChange(1, [d](auto) { d(); }); }},
      {"PresetNameChange", W::Answer<C2S::sNetRecv_FamilyAbilityPresetNameChangeT>(Pid::FamilyAbilityPresetNameChange),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_FamilyAbilityPresetNameChange(1, "A", [d](auto) { d(); }); }},
      {"PresetReset", W::Answer<C2S::sNetRecv_FamilyAbilityPresetResetT>(Pid::FamilyAbilityPresetReset),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_FamilyAbilityPresetReset(1, [d](auto) { d(); }); }},
      {"PresetSave", W::Answer<C2S::sNetRecv_FamilyAbilityPresetSaveT>(Pid::FamilyAbilityPresetSave),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_FamilyAbilityPresetSave(nullptr, [d](auto) { d(); }); }},
      {"GadgetImmediateInteraction", W::Answer<C2S::sNetRecv_GadgetImmediateInteractionT>(Pid::GadgetImmediateInteraction),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_GadgetImmediateInteraction(5, 1000, [d](auto) { d(); }); }},
      {"Resurrect", W::Answer<C2S::sNetRecv_ResurrectT>(Pid::Resurrect),
       [](W&, W::Done d) { DataManager::inst()->SendPkt_Resurrect(eNetResurrectType::INSTANT, 0, [d](bool) { d(); }); }},
  };
  return rows;
}

TEST_F(Wrappers, EveryCompletionRunsExactlyOnce) {
  std::vector<int> calls(Table().size(), 0);
  const auto run = [&](const char* phase) {
    // Counts start from zero in each phase; a count left from the phase before would end the wait
    // below at once.
    std::fill(calls.begin(), calls.end(), 0);
    // The requests all go out before any waiting, so they are in flight together. The index is
    // captured by value because the completion may run after the loop has moved on.
    for (size_t i = 0; i < Table().size(); ++i) Table()[i].call(*this, [&calls, i] { ++calls[i]; });
    // Waits for at least one call rather than exactly one, so a completion that ran twice still
    // ends the wait and is reported by the check below.
    LoopbackGame::PumpUntil([&] { return std::all_of(calls.begin(), calls.end(), [](int n) { return n >= 1; }); });
    // Leaves time for a late second call, which would otherwise arrive unseen after the check.
    nettest::PumpFor(std::chrono::milliseconds(30));
    for (size_t i = 0; i < Table().size(); ++i) EXPECT_EQ(calls[i], 1) << phase << " " << Table()[i].name;
  };
  run("disconnected");
  // The completions ran without a request reaching the server.
  EXPECT_TRUE(server.Frames().empty());
  ASSERT_TRUE(ConnectGame());
  for (const auto& row : Table()) row.reply(*this, eNetResultType::SUCCESS);
  run("success");
  for (const auto& row : Table()) row.reply(*this, eNetResultType::FAIL);
  run("error");
  // a success whose product the table lacks still answers
  C2S::sNetRecv_ShopBuyT unknown;
  // The request below still asks for product 20; the answer alone names 999, which is not in the
  // seeded table.
  unknown.ProductIdx = 999;
  Reply(Pid::ShopBuy, unknown);
  int shop = 0;
  dm->SendPkt_ShopBuy(*TM::shopBasicTable()->Item(20, 1), 1, [&](auto) { ++shop; }, false);
  LoopbackGame::PumpUntil([&] { return shop > 0; });
  EXPECT_EQ(shop, 1);
}

}  // namespace
}  // namespace statetest
