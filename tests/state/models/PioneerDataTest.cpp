// The pioneer board: the summed abilities of the steps reached, each slot's
// state from its requirement, and a step-up answered by the game server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "messages/c2s/Family_records.h"
#include "messages/common/FamilyRecords_records.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/StatBucket.h"
#include "state/models/cPioneerData.h"
#include "tables/gen/cPioneerReinTable.h"
#include "tables/gen/cPioneerTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using PioneerTM = TableManager;
namespace PioneerC2S = NetPacket::C2S;
using PioneerA = eNetAbilityType;

// Slot 1 at step 2 grants HP 20 and SP 7 and an HP regen of 100 (not the
// step-1 row as well); slot 2 adds HP 3 to the same entry; slot 3's step 4
// has no row. A NONE type carries a value that must not count.
constexpr const char* kPioneerRein = R"([
  {"PIONEER_INDEX":1,"REIN_STEP":1,"MAIN_ABILITY_TYPE":"MHP_IN","MAIN_ABILITY_VALUE":10,
   "REIN_ABILITY_TYPE_01":"MSP_IN","REIN_ABILITY_VALUE_01":5},
  {"PIONEER_INDEX":1,"REIN_STEP":2,"MAIN_ABILITY_TYPE":"MHP_IN","MAIN_ABILITY_VALUE":20,
   "REIN_ABILITY_TYPE_01":"MSP_IN","REIN_ABILITY_VALUE_01":7,
   "REIN_ABILITY_TYPE_02":"NONE","REIN_ABILITY_VALUE_02":99,
   "REIN_ABILITY_TYPE_05":"HP_REGEN_IN","REIN_ABILITY_VALUE_05":100},
  {"PIONEER_INDEX":2,"REIN_STEP":1,"MAIN_ABILITY_TYPE":"MHP_IN","MAIN_ABILITY_VALUE":3}])";

// The fixture loads only the step rows, so the model starts with no slot opened and a test gives a
// slot its step through SetData or a reply.
class Pioneer : public ModelTest {
 public:
  void SetUp() override {
    ModelTest::SetUp();
    Rows(PioneerTM::pioneerReinTable(), kPioneerRein);
  }
  cPioneerData& model() { return dm->PioneerData(); }
  // An absent entry comes back as -1, which the rows above cannot sum to, so a test can tell an
  // entry that was removed from one that merely sums to zero.
  static float Sum(const cPioneerData& p, PioneerA type) {
    const float* v = p.TotalStat().Find(static_cast<int32_t>(type));
    return v ? *v : -1.0f;
  }
};

TEST_F(Pioneer, TheSumsHoldTheRowOfEachSlotsStepOnly) {
  model().SetData(1, 2, false);
  model().SetData(2, 1, false);
  model().SetData(3, 4, false);
  // With false as the last argument SetData stores the step and leaves the sums alone, so several
  // slots can be filled before one UpdateTotalStat call.
  EXPECT_EQ(model().TotalStat().Count(), 0) << "stale until recomputed";
  model().UpdateTotalStat();
  // 20 from slot 1 at step 2 plus 3 from slot 2 at step 1. If the step-1 row of slot 1 counted
  // too, the sum would be 33.
  EXPECT_EQ(Sum(model(), PioneerA::MHP_IN), 23.0f);
  EXPECT_EQ(Sum(model(), PioneerA::MSP_IN), 7.0f);
  EXPECT_EQ(Sum(model(), PioneerA::HP_REGEN_IN), 100.0f);
  EXPECT_EQ(model().TotalStat().Count(), 3) << "no NONE entry";
  tbl::cPioneerTable_Record slot3;
  slot3.PIONEER_INDEX = 3;
  // The level is the stored step and does not come from the step rows, so slot 3 reports 4
  // although it added nothing to the sums.
  EXPECT_EQ(model().GetLevel(slot3), 4) << "a step without a row is still opened";
  EXPECT_EQ(model().IsState(slot3), cPioneerData::STATE::Opened);

  // a step-up replaces the slot's step and recomputes at once
  model().SetData(1, 1, true);
  // Slot 1 is back on its step-1 row: 10 plus 3 from slot 2, and SP falls from 7 to 5. The regen
  // entry exists on the step-2 row alone, so it has to vanish instead of keeping its old 100.
  EXPECT_EQ(Sum(model(), PioneerA::MHP_IN), 13.0f);
  EXPECT_EQ(Sum(model(), PioneerA::MSP_IN), 5.0f);
  EXPECT_EQ(Sum(model(), PioneerA::HP_REGEN_IN), -1.0f);

  model().Clear();
  EXPECT_EQ(model().Data().Count(), 0);
  EXPECT_EQ(model().TotalStat().Count(), 0);
  EXPECT_EQ(model().GetLevel(slot3), 0);
}

// The reply handler recomputes the sums itself: the test calls no UpdateTotalStat before it reads
// 23.
TEST_F(Pioneer, TheListReplyFeedsTheFamilysStats) {
  PioneerC2S::sNetRecv_PioneerListT reply;
  for (const auto& [idx, step] : std::vector<std::pair<int64_t, int32_t>>{{1, 2}, {2, 1}}) {
    auto entry = std::make_shared<NetPacket::sNetPioneerInfoT>();
    entry->Idx = idx;
    entry->Step = step;
    reply.List.Items().push_back(entry);
  }
  dm->RecvPkt_PioneerList(reply);
  EXPECT_EQ(Sum(model(), PioneerA::MHP_IN), 23.0f);
  cStatBucket family;
  // The bucket holds HP 1 before the merge, so it ends at 1 + 23 = 24. SP 7 is left out because
  // the bucket had no such key.
  family.Set(static_cast<int32_t>(PioneerA::MHP_IN), 1.0f);
  dm->MergePioneerStat(family, false);
  EXPECT_EQ(family.Get(static_cast<int32_t>(PioneerA::MHP_IN)), 24.0f);
  EXPECT_FALSE(family.ContainsKey(static_cast<int32_t>(PioneerA::MSP_IN))) << "not added where the map lacks it";
}

TEST_F(Pioneer, ASlotsStateFollowsItsRequirement) {
  // Quest 401 exists but is not cleared, which is what keeps slot 54 shut, while slot 53 asks for
  // quest 0 and may open.
  Rows(PioneerTM::questBasicTable(), R"([{"QUEST_INDEX":401,"QUEST_TYPE":"MAIN"}])");
  // The hero is made with 105, the value the type 1 cases are set against: 105 is met, 106 is not.
  dm->HaveCharacterDatas().Add(9, cCharacterData::Make(9, 1, 105));
  model().SetData(50, 1, false);
  const struct {
    int64_t index;
    int32_t type;  // ePioneerRequireType, 7 is none of them
    int64_t value;
    cPioneerData::STATE state;
  } cases[] = {
      {50, 1, 106, cPioneerData::STATE::Opened},  // opened wins over an unmet requirement
      {51, 1, 105, cPioneerData::STATE::CanOpen},
      {52, 1, 106, cPioneerData::STATE::None},
      {53, 0, 0, cPioneerData::STATE::CanOpen},  // quest 0 counts as cleared
      {54, 0, 401, cPioneerData::STATE::None},
      {55, 7, 0, cPioneerData::STATE::None},
  };
  for (const auto& c : cases) {
    tbl::cPioneerTable_Record row;
    row.PIONEER_INDEX = c.index;
    // The cast lets 7 through although no enumerator has that value; a requirement of unknown type
    // leaves the slot at None.
    row.REQUIRE_TYPE = static_cast<ePioneerRequireType>(c.type);
    row.REQUIRE_VALUE = c.value;
    EXPECT_EQ(model().IsState(row), c.state) << c.index;
  }
}

class PioneerOnline : public statetest::Loopback<Pioneer> {};

TEST_F(PioneerOnline, AStepUpReplyAsThePioneerScreenAppliesIt) {
  ASSERT_TRUE(ConnectGame());
  PioneerC2S::sNetRecv_PioneerStepupT up;
  up.Result = eNetResultType::SUCCESS;
  up.Idx = 1;
  up.Step = 2;
  Reply(PioneerC2S::eNetSendPID::PioneerStepup, up);
  std::shared_ptr<PioneerC2S::sNetRecv_PioneerStepupT> got;
  nm->SendPioneerStepup(1, false, [&](std::shared_ptr<PioneerC2S::sNetRecv_PioneerStepupT> r) {
    got = r;
    // The test's own callback writes the step into the model, recomputing at once, and it does so
    // after checking both the pointer and the result.
    if (r && r->Result == eNetResultType::SUCCESS) model().SetData(r->Idx, r->Step, true);
  });
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return got != nullptr; }));
  EXPECT_EQ(model().Data().At(1), 2);
  // The regen of 100 stands on the step-2 row alone, so it proves that the step in the reply was
  // applied and the sums were refreshed.
  EXPECT_EQ(Sum(model(), PioneerA::HP_REGEN_IN), 100.0f);
}

}  // namespace
