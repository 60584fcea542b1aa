// Golden buffers of the shop, field, outlaw, growth, family and achievement
// pushes, mutated by the input; whatever passes the verifier is applied to
// the handlers, then the shop records' rules are read over the result.
// Nothing may throw out of a handler or crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "messages/c2s/Channel_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/Mission_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/Codec.h"
#include "messages/common/MissionRecords_records.h"
#include "messages/common/TableRegistry.h"
#include "rx/MainThreadScheduler.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"

namespace {

using namespace VORN;
namespace C2S = NetPacket::C2S;
using TM = TableManager;

// Fills a table from JSON written in this file. The clear comes first so that the rows parsed here
// are not mixed with rows the table held before.
template <class T>
void Rows(T* table, std::string_view json) {
  engine::TextAsset text("fuzz", std::vector<uint8_t>(json.begin(), json.end()));
  table->Clear();
  table->Parse(&text);
}

// The rows are chosen to differ where the shop and achievement rules branch: product 1 has two
// STEP_UP sub keys with limits 2 and 3, while product 2 is a CASH row with a weekly reset.
void SetUpTables() {
  Rows(TM::shopBasicTable(), R"([{"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":2},
    {"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":2,"SHOP_TYPE":"STEP_UP","BUY_LIMIT_COUNT":3},
    {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"CASH","BUY_LIMIT_COUNT":5,"BUY_LIMIT_RESET_TYPE":"WEEK"}])");
  // Just one of the three shop rows, product 1 with sub key 2, has a cash shop row, so lookups
  // from the shop side meet both a hit and a miss.
  Rows(TM::cashshopTable(), R"([{"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":2}])");
  Rows(TM::achievementBasicTable(), R"([{"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_RELATION":true,"ACHIEVEMENT_SHOW":true},
    {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_SHOW":true}])");
  // Group 2 jumps from step 1 to step 7, so code that expects steps to follow one another by 1
  // meets a gap.
  Rows(TM::achievementDetailTable(), R"([{"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":1,"ACHIEVEMENT_STEP":1,"TARGET_COUNT":1},
    {"ACHIEVEMENT_GROUP_INDEX":1,"ACHIEVEMENT_INDEX":2,"ACHIEVEMENT_STEP":2,"TARGET_COUNT":2},
    {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_INDEX":1,"ACHIEVEMENT_STEP":1,"TARGET_COUNT":1},
    {"ACHIEVEMENT_GROUP_INDEX":2,"ACHIEVEMENT_INDEX":2,"ACHIEVEMENT_STEP":7,"TARGET_COUNT":1}])");
  TM::CreateEnumDictionary();
}

// Ties a schema name, used to find the sample packer, to the function that decodes and applies
// bytes of that same table.
struct Kind {
  const char* table;
  void (*apply)(std::span<const uint8_t>);
};

// A buffer that does not decode is dropped here without a word, so f runs on a decoded record and
// needs no check of its own for that.
template <class Table, class F>
void With(std::span<const uint8_t> bytes, F&& f) {
  if (auto r = NetPacket::Decode<Table>(bytes)) f(*r);
}

DataManager& Dm() { return *DataManager::inst(); }

// The table name is both turned into the lookup string and used as the decoded type, so the two
// cannot drift apart. The lambdas capture nothing, which lets them convert to the plain function
// pointer in Kind; that is why the manager is reached through Dm(). The call argument is pasted in
// as a statement that may use r, so an if works too.
#define VORN_GLUE_KIND(Table, call) \
  {"VORN.NetPacket.C2S." #Table, [](auto b) { With<C2S::Table>(b, [](auto& r) { call; }); }}

// The first input byte selects by position, so inserting or reordering entries changes what a
// stored input does. The achievement entries test List first because the table inside the push may
// be absent.
const Kind kKinds[] = {
    VORN_GLUE_KIND(sNetRecv_NtfyShopTimeSale, Dm().SetupRecvPkt_NtfyShopTimeSale(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyShopUserBuyLimitInfo, Dm().SetupRecvPkt_NtfyBuyLimitList(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyShopUserSemiGachaStepInfo, Dm().SetupRecvPkt_NtfyShopUserSemiGachaStepInfo(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyShopUserStepUpStepInfo, Dm().SetupRecvPkt_NtfyShopUserStepUpStepInfo(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyShopUserTimeSaleInfo, Dm().SetupRecvPkt_NtfyShopUserTimeSaleInfo(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyUserRandomboxGuaranteeInfo, Dm().SetupRecvPkt_NtfyRandomboxGuaranteeList(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyRandomBoxGuaranteeCountUpdate, Dm().RecvPkt_RandomBoxGuarateeCountUpdate(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyMapLimitTimeInfo, Dm().RecvPkt_NtfyMapLimitTimeInfo(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyMapLimitTimeInfoList, Dm().RecvPkt_NtfyMapLimitTimeInfoList(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyChannelId, Dm().RecvPkt_NtfyNtfyChannelId(r)),
    VORN_GLUE_KIND(sNetRecv_CraftLimitInfo, Dm().SetupRecvPkt_CraftLimitInfo(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyBaronHistoryList, Dm().RecvPkt_NtfyBaronHistoryList(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyUpdateBaronLevel, Dm().RecvPkt_NtfyUpdateBaronLevel(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyUpdateBaronState, Dm().RecvPkt_NtfyUpdateBaronState(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyUpdateCharExp, Dm().SetupNtfyPkt_UpdateCharExp(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyCharLevelUpToMe, Dm().SetupNtfyPkt_CharLevelUpToMe(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyCharLevelUp, Dm().SetupNtfyPkt_CharLevelUp(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyUpdateCurrency, Dm().SetupNtfyPkt_UpdateCurrency(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyUpdateFamilyExp, Dm().SetupNtfyPkt_UpdateFamilyExp(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyFamilyLevelUp, Dm().SetupNtfyPkt_FamilyLevelUp(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyFieldBossList, Dm().SetupNtfyPkt_FieldBossList(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyFieldBossSpawn, Dm().SetupNtfyPkt_FieldBossSpawn(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyFieldBossDead, Dm().SetupNtfyPkt_FieldBossDead(r)),
    VORN_GLUE_KIND(sNetRecv_NtfyAchievementGroupList,
                   if (r.List) Dm().AchievementDataUpdate(std::span(r.List->GroupList.Items()))),
    VORN_GLUE_KIND(sNetRecv_NtfyAchievementList,
                   if (r.List) Dm().AchievementDataUpdate(std::span(r.List->AchievementList.Items()))),
    VORN_GLUE_KIND(sNetRecv_NtfyAchievementUpdate,
                   if (r.List) Dm().AchievementDataUpdate(std::span(r.List->GroupList.Items()),
                                                          std::span(r.List->AchievementList.Items()))),
};
#undef VORN_GLUE_KIND

// Returns null for a name that is not registered. The pointer refers to an element of AllTables(),
// so that storage has to outlive the call.
const NetPacket::Samples::TableInfo* InfoOf(const char* name) {
  for (const auto& t : NetPacket::Samples::AllTables())
    if (std::strcmp(t.fullName, name) == 0) return &t;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process: tables and manager setup are kept across inputs, and the resets further
  // down deal with what changes per input.
  static const bool ready = [] {
    NetPacket::SetDecodeLogSink([](std::string_view) {});
    engine::Log::SetEnabled(false);
    SetUpTables();
    DataManager::inst()->Initialize(nullptr);
    return true;
  }();
  (void)ready;
  // Byte 0 picks the kind and byte 1 seeds the sample; the size - 2 below also relies on this
  // check.
  if (size < 2) return 0;
  auto* dm = DataManager::inst();
  // The manager is one instance for the whole process, so what the previous input left behind is
  // reset before anything is applied.
  rx::MainThreadScheduler::Instance().Reset();
  dm->InitializeData();
  dm->ShopData().Init();
  // With 26 kinds, a first byte of 27 gives index 1, the buy limit push.
  const Kind& kind = kKinds[data[0] % std::size(kKinds)];
  const auto* info = InfoOf(kind.table);
  // A missing name is a mistake in kKinds, not a matter of input, so it stops the run instead of
  // quietly skipping a kind.
  if (!info) __builtin_trap();
  std::vector<uint8_t> golden = info->packSample(data[1]);
  // The rest of the input mutates the golden buffer: (position, xor) pairs.
  for (size_t i = 2; i + 2 < size; i += 3) {
    // An empty sample would make the modulo below divide by zero.
    if (golden.empty()) break;
    // The position is read high byte first: bytes 1 and 2 give 258, which in a 100-byte buffer
    // lands on offset 58.
    const size_t at = (static_cast<size_t>(data[i]) << 8 | data[i + 1]) % golden.size();
    golden[at] ^= data[i + 2];
  }
  kind.apply(golden);
  // The same input bytes are now tried as a whole buffer, on top of the state the golden one left.
  // With a two-byte input this span is empty.
  kind.apply(std::span<const uint8_t>(data + 2, size - 2));
  const auto* shop = TM::shopBasicTable();
  // Visits every shop row, not just those the push touched, so rows without purchase data are
  // asked too. The results are dropped; reaching the end is the test.
  for (const auto& entry : *shop->Records()) {
    const auto& r = *entry.value;
    (void)r.CanBuyCount();
    (void)r.CurrentStepTable();
    (void)r.GetLimitCountString(r.CanBuyCount());
  }
  dm->CheckCompleteAchievement();
  return 0;
}
