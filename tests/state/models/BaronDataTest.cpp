// The outlaw model: when an attack on a player pursues, asks or sends; the
// penalty debuffs of the outlaw state; the pursued family; chases and the
// chase history.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/Outlaw_records.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cBaronData.h"
#include "tables/TableManager.h"
#include "tables/gen/cBaronTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tests/state/models/PartyFixture.h"

namespace {

using namespace partytest;
using VORN::eDialogButtonType;
using VORN::eEventType;
using VORN::eNetAreaPkType;
using VORN::eNetBaronStateType;
using BaronPid = C2S::eNetSendPID;

// Runs the outlaw model from two sides. The first fixture scripts the server's answer to
// ChangeBaronStateWait, starts an attack through TrySetupBaronTarget, then reads the outcome from
// the requests sent, the popups shown and the moves logged by the model world. The second fixture
// calls the model directly with state infos, pushes, target lists and history entries, using small
// hand-written penalty tables. In the request tests the reply has to be in place before the attack
// starts, because the pursuit depends on it. Rival families are numbered from this constant.
constexpr uint64_t kRivalFamily = 2000;

class BaronTest : public PartyNetTest {
 public:
  VORN::cBaronData& baron() { return dm->BaronData(); }
  // Another player's hero, in the pawn registry and on the map.
  VORN::CharacterPawn* Rival(int32_t pawnId, uint64_t family = kRivalFamily, int32_t hp = 100,
                             eNetBaronStateType state = eNetBaronStateType::NONE) {
    // Data and pawn share one id, which lets the model get from the pawn it is handed to the
    // family, level, health and outlaw state set here.
    auto data = VORN::cOtherPawnData::New();
    data->SetPawnId(pawnId);
    data->SetFamilyUid(family);
    data->SetFamilyName("rival");
    data->SetLevel(30);
    data->SetHp(hp);
    data->SetHpMax(100);
    data->SetBaronState(state);
    dm->AddOtherDummyData(data);
    auto* pawn = Pawn(pawnId, 0);
    modelWorld.onMap.push_back(pawn);
    return pawn;
  }
  // The map index is 4000 plus the enum value, so two fighting types never share a map row.
  void Area(eNetAreaPkType pk) {
    VORN::tbl::cMapBasicTable_Record map;
    map.MAP_INDEX = 4000 + static_cast<int64_t>(pk);
    map.PK_TYPE = pk;
    dm->UpdateMapInfos(map);
  }
  // With 4096 set an otherwise unlawful attack opens the dialog first; with 0 the request goes out
  // at once.
  void AskBeforeAttack(bool on) {
    dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL, on ? 4096 : 0);
  }
  // Only prepares the answer to a later request. The model stays out of WAIT until it has sent one
  // and the reply has come back.
  void AcceptWait(int64_t remainingMs = 60'000) {
    C2S::sNetRecv_ChangeBaronStateWaitT ok;
    ok.Result = VORN::eNetResultType::SUCCESS;
    ok.BaronStateType = eNetBaronStateType::WAIT;
    ok.RemainingTick = remainingMs;
    Reply(BaronPid::ChangeBaronStateWait, ok);
  }
  // The move log keeps its entries until a test clears it, so an earlier pursuit would still count
  // here.
  bool Pursuing() const { return !modelWorld.targetingMoves.empty(); }
};

TEST_F(BaronTest, AnAttackOnAPlayerPursuesAsksOrSendsByWhatMakesItLawful) {
  // sent, pursued, panel and dialogs are the expected outcome; the fields before them set the
  // scene. The free-fighting and outlaw rows switch the question on and still expect no dialog and
  // no request, since those attacks need no wait state.
  const struct {
    const char* name;
    eNetAreaPkType pk;
    eNetBaronStateType rivalState;
    bool ask;
    bool rivalInParty;
    size_t sent;
    bool pursued;
    std::vector<std::string> panel;
    size_t dialogs;
  } cases[] = {
      {"safe area", eNetAreaPkType::SAFE, eNetBaronStateType::NONE, false, false, 0, false, {}, 0},
      {"party member", eNetAreaPkType::NONE, eNetBaronStateType::NONE, false, true, 0, false,
       {"UI_BARON_IMPOSSIBLE_ATTACK_PARTY_MEMBER"}, 0},
      {"free fighting", eNetAreaPkType::FREE_PK, eNetBaronStateType::NONE, true, false, 0, true, {}, 0},
      {"target is an outlaw", eNetAreaPkType::NONE, eNetBaronStateType::BARON, true, false, 0, true, {}, 0},
      {"no question asked", eNetAreaPkType::NONE, eNetBaronStateType::NONE, false, false, 1, true, {}, 0},
      {"asked and cancelled", eNetAreaPkType::NONE, eNetBaronStateType::NONE, true, false, 0, false, {}, 1},
  };
  int32_t pawnId = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh rival, 301 to 306, because the earlier ones stay registered. The
    // family follows the id, for example 2000 + 301 = 2301, so no case inherits another's party or
    // outlaw state.
    ++pawnId;
    baron().Clear();
    party().ClearPartyInfo();
    popups->panels.clear();
    popups->dialogs.clear();
    modelWorld.targetingMoves.clear();
    // The request count runs on through the whole test, so each case compares the difference.
    const size_t sentBefore = Sent(BaronPid::ChangeBaronStateWait);
    Area(c.pk);
    AskBeforeAttack(c.ask);
    AcceptWait();
    const uint64_t family = kRivalFamily + static_cast<uint64_t>(pawnId);
    if (c.rivalInParty)
      party().SetupPartyInfo(*Party(77, {{kOwnFamily, "me", 10, true, {1}}, {family, "rival", 10, false, {}}}));
    auto* main = Rival(pawnId, family, 100, c.rivalState);
    baron().TrySetupBaronTarget(main);
    // The left button cancels; the right one, used in the next test, accepts.
    if (c.dialogs) popups->Press(eDialogButtonType::LeftButton);
    if (c.sent) {
      // The pursuit starts only after the reply arrives, so this case has to wait for it. The
      // cases without a request let 0.3 s pass instead, giving an unwanted pursuit time to show
      // up.
      ASSERT_TRUE(Until([&] { return Pursuing(); }));
    } else {
      clock->Advance(0.3);
    }
    EXPECT_EQ(Sent(BaronPid::ChangeBaronStateWait) - sentBefore, c.sent);
    EXPECT_EQ(Pursuing(), c.pursued);
    EXPECT_EQ(baron().HasTarget(pawnId), c.pursued);
    EXPECT_EQ(popups->Texts(), c.panel);
    EXPECT_EQ(popups->dialogs.size(), c.dialogs);
    if (c.sent) {
      EXPECT_EQ(baron().CurBaronState(), eNetBaronStateType::WAIT);
    }
  }
}

// Attacks the same rival twice, first with a refusal prepared and then with an acceptance. The
// refused attempt does send its request; what must not follow is the pursuit and the WAIT state.
TEST_F(BaronTest, AnAcceptedQuestionSendsAndPursuesAndARefusedRequestDoesNeither) {
  EchoStrings({"UI_BARON_PK"}, 1);
  AskBeforeAttack(true);
  auto* main = Rival(310);
  C2S::sNetRecv_ChangeBaronStateWaitT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  Reply(BaronPid::ChangeBaronStateWait, refused);
  baron().TrySetupBaronTarget(main);
  ASSERT_EQ(popups->dialogs.size(), 1u);
  // The string takes one argument that joins family name and level: "rival" and 30 from Rival()
  // become "rival(LV.30 )".
  EXPECT_EQ(popups->dialogs[0].second.contents, "UI_BARON_PK(rival(LV.30 ))");
  popups->Press(eDialogButtonType::RightButton);
  // Wait for the request first, or the checks below would pass simply because nothing had happened
  // yet.
  ASSERT_TRUE(Until([&] { return Sent(BaronPid::ChangeBaronStateWait) == 1; }));
  clock->Advance(0.3);
  EXPECT_FALSE(Pursuing());
  EXPECT_EQ(baron().CurBaronState(), eNetBaronStateType::NONE);
  EXPECT_TRUE(popups->panels.empty());

  AcceptWait();
  baron().TrySetupBaronTarget(main);
  popups->Press(eDialogButtonType::RightButton);
  ASSERT_TRUE(Until([&] { return Pursuing(); }));
  EXPECT_EQ(baron().CurBaronState(), eNetBaronStateType::WAIT);
  EXPECT_TRUE(baron().HasTarget(310));
}

class BaronPenaltyTest : public PartyTest {
 public:
  void SetUp() override {
    PartyTest::SetUp();
    // Level 2 names three ability rows, 81, 99 and 83, but the table below holds only 81 and 83.
    // The hole in the middle tests that a missing row is skipped without ending the list.
    Rows(VORN::TableManager::baronTable(),
         R"([{"BARON_LV_INDEX":2,"SKILL_ABILITYVALUE_INDEX_01":81,"SKILL_ABILITYVALUE_INDEX_02":99,
              "SKILL_ABILITYVALUE_INDEX_03":83}])");
    Rows(VORN::TableManager::skillAbilityValueTable(),
         R"([{"SKILL_ABILITYVALUE_INDEX":81,"SKILL_ABILITY_INDEX":501,"ABILITY_TYPE_VALUE_01":-20},
             {"SKILL_ABILITYVALUE_INDEX":83,"SKILL_ABILITY_INDEX":503,"ABILITY_TYPE_VALUE_01":-5}])");
    VORN::EventManager::inst()->SetIsBuffItemEventObservable(true);
    dm->SetUserPawnData(0, std::make_shared<VORN::cUserPawnData>(0, 11, 0, 900));
    dm->SetUserPawnData(1, std::make_shared<VORN::cUserPawnData>(0, 12, 0, 900));
  }
  static std::shared_ptr<NP::sNetBaronInfoT> Info(eNetBaronStateType state, int16_t level, int64_t remainingMs) {
    auto info = std::make_shared<NP::sNetBaronInfoT>();
    info->BaronState = state;
    info->BaronLevel = level;
    info->BaronRemainingTick = remainingMs;
    return info;
  }
  VORN::cBaronData& baron() { return dm->BaronData(); }
  // Empty slots are left out, so the expected number of buff events follows whatever pawns the
  // fixture has set up.
  size_t OwnPawnCount() const {
    size_t n = 0;
    for (const auto& slot : dm->UserPawnDatas()) n += slot != nullptr;
    return n;
  }
};

TEST_F(BaronPenaltyTest, TheOutlawStateCarriesTheLevelsDebuffsForItsTimeLeft) {
  recorder.Record(eEventType::BUFF_UPDATE);
  baron().Apply(Info(eNetBaronStateType::BARON, 2, 90'000));
  const auto& penalty = baron().BaronPenalty();
  ASSERT_EQ(penalty.size(), 2u);  // the second value row is missing
  // The list closes up over the missing row but the ids do not: -6998 stays unused between the two
  // entries.
  EXPECT_EQ(penalty[0]._buffId, -6999);
  EXPECT_EQ(penalty[1]._buffId, -6997);
  EXPECT_EQ(penalty[0]._skillTableIndex, -7000);
  EXPECT_EQ(penalty[1].AbilityIdx(), 503);
  EXPECT_FLOAT_EQ(penalty[0]._value, -20.0f);
  EXPECT_EQ(baron().PenaltyLevel(), 2);
  // Milliseconds from the server: the state ends in 90 s, not 25 hours.
  EXPECT_NEAR(baron().RemainingTick(), 90.0f, 0.5f);
  // One event per own pawn, not one per debuff: 46 is the number of the BUFF_UPDATE type recorded
  // above.
  const std::vector<int> everyOwnPawn(OwnPawnCount(), 46);
  EXPECT_EQ(recorder.Types(), everyOwnPawn);

  recorder.Clear();
  C2S::sNetRecv_NtfyUpdateBaronStateT wait;
  wait.BaronStateType = eNetBaronStateType::WAIT;
  // Level 2 does have penalty rows, so the empty list below comes from the state: only an outlaw
  // carries the debuffs.
  wait.Level = 2;
  wait.RemainingTick = 10'000;
  baron().UpdateBaronState(wait);
  EXPECT_TRUE(baron().BaronPenalty().empty());
  EXPECT_EQ(recorder.Types(), everyOwnPawn);  // the shown buffs are redrawn all the same

  recorder.Clear();
  baron().Apply(Info(eNetBaronStateType::BARON, 7, 1'000));  // no such level
  EXPECT_TRUE(baron().BaronPenalty().empty());
  EXPECT_TRUE(recorder.Types().empty());
  // The state is still BARON from the Apply above, so the level change alone brings both debuffs
  // back.
  baron().UpdateBaronLv(2);
  EXPECT_EQ(baron().BaronPenalty().size(), 2u);
  EXPECT_EQ(baron().Level(), 2);
  // A state push carries the level along: the penalty follows it.
  C2S::sNetRecv_NtfyUpdateBaronStateT lowered;
  lowered.BaronStateType = eNetBaronStateType::BARON;
  lowered.Level = 7;
  lowered.RemainingTick = 10'000;
  baron().UpdateBaronState(lowered);
  EXPECT_EQ(baron().Level(), 7);
  EXPECT_TRUE(baron().BaronPenalty().empty()) << "level 7 has no penalty rows";
}

TEST_F(BaronPenaltyTest, ThePursuedFamilyEndsWithItsLastLivingPawn) {
  auto add = [&](int32_t id, int32_t hp) {
    auto data = VORN::cOtherPawnData::New();
    data->SetPawnId(id);
    data->SetFamilyUid(kRivalFamily);
    data->SetHp(hp);
    dm->AddOtherDummyData(data);
    return Pawn(id, 0);
  };
  auto* alive = add(40, 50);
  auto* dead = add(41, 0);
  // A dead pawn is accepted into the list and keeps its position, but does not count as a target.
  baron().SetupBaronTarget({alive, dead});
  EXPECT_TRUE(baron().HasTarget());
  EXPECT_FALSE(baron().HasTarget(41));
  baron().CheckBaronTargetAttack({41});
  EXPECT_FALSE(baron().IsTargetAttack());
  // One living target among the attacked ids is enough; the unknown id 7 does no harm.
  baron().CheckBaronTargetAttack({7, 40});
  EXPECT_TRUE(baron().IsTargetAttack());
  VORN::ModelPawnRef first;
  ASSERT_TRUE(baron().TryGetBaronTarget(first));
  EXPECT_EQ(first.Get(), alive);

  // No call tells the model about this death. The answer changes because health is read again at
  // each query.
  dm->GetOtherPawnData(40, false)->SetHp(0);
  EXPECT_FALSE(baron().IsTargetAttack());  // nobody left to attack
  // Revived so that the next checks fail because of RemoveTarget and not because the pawn is dead.
  dm->GetOtherPawnData(40, false)->SetHp(50);
  baron().RemoveTarget(40);
  EXPECT_FALSE(baron().HasTarget());
  EXPECT_FALSE(baron().IsTargetAttack());
  EXPECT_EQ(baron().Targets().size(), 2u);  // the positions stay, emptied
  EXPECT_FALSE(baron().TryGetBaronTarget(first));
  // An empty list does not shrink the positions to zero; both remain.
  baron().SetupBaronTarget({});
  EXPECT_EQ(baron().TargetPawnDatas().size(), 2u);
}

TEST_F(BaronPenaltyTest, AChaseCountsTheHistoryEntryAndTheDaysFreeChases) {
  SystemValue("BARON_CHASE_FREE", "INT32", runtime::NrbfValue::Int32(1));
  // The clock's day is 2026-03-02, and the next reset lands on the following day at this hour:
  // midnight at 1,772,496,000 plus 18,000 seconds gives the 1,772,514,000 checked below.
  SystemValue("SYSTEM_RESET_TIME", "STRING", runtime::NrbfValue::String("05:00:00"));
  auto info = Info(eNetBaronStateType::NONE, 0, 0);
  // The count starts at the limit of 1. As the reset is due, it drops to 0 and this chase makes it
  // 1 again, so the moved reset time is what shows that a new day began.
  info->FreeChaseCount = 1;
  info->FreeChaseResetTime = static_cast<uint64_t>(clock->UnixNow());  // due now
  baron().Apply(info);
  NP::sNetBaronHistoryInfoT entry;
  entry.TargetUserUid = 9;
  // The largest value a byte holds: one more chase wraps it to 0.
  entry.TraceCnt = 255;
  baron().ModifyHistoryData(VORN::eNetBaronHistoryNtfyType::BARON_HISTORY_ADD, entry);

  baron().MoveTargetTrace(false, 9);
  EXPECT_EQ(baron().Histories()[9]->TraceCnt, 0);  // a byte on the wire
  EXPECT_EQ(baron().FreeTraceCnt(), 1);            // the new day's first free chase
  // Tomorrow (2026-03-03) at the reset time, UTC.
  EXPECT_EQ(baron().info->FreeChaseResetTime, 1'772'514'000u);

  baron().MoveTargetTrace(false, 12345);  // not in the history: nothing else changes
  // Still one entry, so looking up an unknown user does not create one.
  EXPECT_EQ(baron().Histories().Count(), 1);
  EXPECT_EQ(baron().FreeTraceCnt(), 1);
  EXPECT_TRUE(logs.Contains("MoveTargetTrace : no history of 12345"));
}

TEST_F(BaronPenaltyTest, HistoryChangesAddReplaceRemoveAndIgnoreUnknownKinds) {
  NP::sNetBaronHistoryInfoT entry;
  entry.TargetUserUid = 5;
  entry.TraceCnt = 1;
  using K = VORN::eNetBaronHistoryNtfyType;
  baron().ModifyHistoryData(K::BARON_HISTORY_ADD, entry);
  entry.TraceCnt = 3;
  // Same user id as the added entry, so the stored count goes from 1 to 3 in place.
  baron().ModifyHistoryData(K::BARON_HISTORY_UPDATE, entry);
  EXPECT_EQ(baron().Histories()[5]->TraceCnt, 3);
  baron().ModifyHistoryData(static_cast<K>(9), entry);
  EXPECT_TRUE(logs.Contains("InValid Modify Type : 9"));
  baron().ModifyHistoryData(K::BARON_HISTORY_DELETE, entry);
  // Deleting an entry that is already gone changes nothing.
  baron().ModifyHistoryData(K::BARON_HISTORY_DELETE, entry);
  EXPECT_EQ(baron().Histories().Count(), 0);
}

}  // namespace
