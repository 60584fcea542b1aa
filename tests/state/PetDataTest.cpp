// The pet model: the pet push with its daily reset moment, waiting pets and
// their confirmation at the deadline, incubators and hatching, the book's pet
// counts, and summon and release over a loopback game server.
#include "HeroFixture.h"
#include "LoopbackGame.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/Codec.h"
#include "messages/common/PetRecords_records.h"
#include "rx/MainThreadScheduler.h"
#include "shell/events/EventRecords.h"
#include "state/cPetData.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetIncubationTable.h"
#include "tables/gen/cSystemValueTable.h"

using namespace VORN;
using namespace statetest;
namespace C2S = VORN::NetPacket::C2S;

namespace {

// Times in these tests are this midnight plus an offset in seconds, so kDay0 + 6 * 3600 is 06:00
// UTC on the same day.
constexpr int64_t kDay0 = 1735689600;  // 2025-01-01 00:00:00 UTC

// Each test starts at 06:00 UTC with pets 40 to 42 in the tables. It drives cPetData with
// hand-built packets or direct calls and reads the result back through the data manager and the
// fixture's UI record.
class Pets : public HeroTest {
 public:
  void SetUp() override {
    HeroTest::SetUp();
    // One hour past the 05:00 reset set below, so the next reset from here is tomorrow's.
    // Deadlines at kDay0 itself are already six hours old.
    SetClock(kDay0 + 6 * 3600);
    Rows(TM::systemValueTable(), R"([{"SYSTEMVALUEKEY":"PET_INCUBATION_MAX_COUNT_RESET_TIME","VALUE":"05:00:00"}])");
    Rows(TM::petBasicTable(), R"([{"PET_INDEX":40,"PET_GRADE_TYPE":"RARE"},{"PET_INDEX":41,"PET_GRADE_TYPE":"RARE"},
      {"PET_INDEX":42,"PET_GRADE_TYPE":"EPIC"}])");
    // Both items carry the value 41, but 8001 is of type CALL_SKILL, where 41 means a skill. The
    // wire test relies on this pair to show that the lookup goes by type as well as by value.
    Rows(TM::itemFunctionTable(), R"([{"ITEM_INDEX":8001,"ITEM_FUNCTION_TYPE":"CALL_SKILL","ITEM_FUNCTION_VALUE_01":41},
      {"ITEM_INDEX":8002,"ITEM_FUNCTION_VALUE_01":41}])");
    // Incubators 3 and 4 ask for the same family level, so one level matches two rows at once. The
    // hatching test counts how many incubators that opens.
    Rows(TM::petIncubationTable(), R"([{"PET_INCUBATION_INDEX":3,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":10},
      {"PET_INCUBATION_INDEX":4,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":10}])");
    // The scheduler is a single instance shared by the tests of this process, so it is reset
    // before each one.
    rx::MainThreadScheduler::Instance().Reset();
  }
  static void SetClock(int64_t unix) { SetUtcNow(unix); }
  cPetData& pets() { return dm->PetData(); }
  // Builds a pet push from pairs of pet index and stack count. The count stays 64 bits wide so
  // that a test can pass more than an int32 holds. An empty argument still sets an empty list, and
  // the caller fills in other fields, such as EquipIdx, afterwards.
  static C2S::sNetRecv_NtfyPetInfoT Info(std::vector<std::pair<int64_t, int64_t>> owned) {
    C2S::sNetRecv_NtfyPetInfoT pkt;
    std::vector<std::shared_ptr<NP::sNetPetInfoT>> list;
    for (auto [idx, count] : owned) {
      auto p = std::make_shared<NP::sNetPetInfoT>();
      p->PetIdx = idx;
      p->StackCount = count;
      list.push_back(p);
    }
    pkt.PetList = list;
    return pkt;
  }
  // A waiting pet is identified by its index together with its sequence number, and limit is its
  // deadline in unix seconds.
  static std::shared_ptr<NP::sNetPetConfirmInfoT> Confirm(int64_t pet, int32_t seq, int64_t limit) {
    auto c = std::make_shared<NP::sNetPetConfirmInfoT>();
    c->PetIdx = pet;
    c->Seq = seq;
    c->LimitTime = limit;
    return c;
  }
  // Moves the engine on by n times dt seconds, so at the default step two frames make one second
  // of timer time.
  static void Frames(int n, float dt = 0.5f) { engine::Engine::RunFrames(n, dt); }
};

TEST_F(Pets, AnAbilityWithoutAStatPairAddsNothingToThePetsBattlePower) {
  // The rows chain from skill 920 to values 9201 and 9202, then to abilities 21 and 22, and from
  // there to a stat. Ability 21 ends at ATK_IN, which is weighed by the ATK row, while 22 ends at
  // NONE.
  Rows(TableManager::skillLevelTable(),
       R"([{"SKILL_INDEX":920,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9201,"SKILL_ABILITYVALUE_INDEX_02":9202}])");
  Rows(TableManager::skillAbilityValueTable(), R"([
    {"SKILL_ABILITYVALUE_INDEX":9201,"SKILL_ABILITY_INDEX":21,"ABILITY_TYPE_VALUE_01":50},
    {"SKILL_ABILITYVALUE_INDEX":9202,"SKILL_ABILITY_INDEX":22,"ABILITY_TYPE_VALUE_01":7}])");
  Rows(TableManager::skillAbilityTable(),
       R"([{"SKILL_ABILITY_INDEX":21,"ABILITY_TYPE":"ATK_IN"},{"SKILL_ABILITY_INDEX":22,"ABILITY_TYPE":"NONE"}])");
  // A row keyed NONE must not weigh the unpaired ability.
  Rows(TableManager::battlePowerTable(), R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":2},
    {"STAT_TYPE":"NONE","BATTLEPOWER_MULTIPLICATION":1000}])");
  Rows(TableManager::petBasicTable(), R"([{"PET_INDEX":41,"PASSIVE_SKILL_INDEX_01":920}])");
  const VORN::cPetPawnData pet(41, 1);
  // The ATK ability gives 50 * 2 = 100. If the NONE row were applied too, 7 * 1000 would be added
  // and the result would be 7100.
  EXPECT_EQ(pet.BattlePower(), 100);
}

TEST_F(Pets, TheDailyResetFallsOnTheNextResetTimeOfDay) {
  // At 06:00 today's 05:00 has passed, so the reset is tomorrow's, 1735794000. At 04:00 it is
  // still ahead, so it is today's, 1735707600.
  const std::pair<int64_t, int64_t> cases[] = {{6 * 3600, kDay0 + 86400 + 5 * 3600}, {4 * 3600, kDay0 + 5 * 3600}};
  for (auto [now, reset] : cases) {
    SetClock(kDay0 + now);
    // The reset moment is worked out when a push is applied, so the clock has to be set first. A
    // push without pets is enough.
    pets().Apply(Info({}));
    EXPECT_EQ(pets().ResetUnixTime(), reset) << now;
  }
}

TEST_F(Pets, ThePushRebuildsPetsAndTheBooksGradeCounts) {
  auto& grades = dm->CollectionData().PetCollectionValues();
  // Both grades start with a count that differs from the number of pets pushed, so an overwritten
  // count can be told from a kept one: RARE goes from 9 to 2, EPIC stays at 5.
  grades.Add(eNetGradeType::EPIC, cCollectionData::cPetCollectionData{5, 0});
  grades.Add(eNetGradeType::RARE, cCollectionData::cPetCollectionData{9, 0});
  // 2^40 does not fit the int32 overlap count and has to be capped at INT32_MAX. A plain cast
  // would keep the low 32 bits, which are all zero, and show the pet as having no copies.
  auto pkt = Info({{40, 2}, {41, int64_t{1} << 40}});
  pkt.EquipIdx = 40;
  pkt.DailyIncubationCnt = 3;
  pets().Apply(pkt);
  EXPECT_EQ(pets().HavePetDatas().Count(), 2);
  EXPECT_EQ(pets().HavePetDatas().At(41)->OverlapCnt(), INT32_MAX);
  EXPECT_EQ(pets().TodayHatchCnt(), 3);
  // The book counts different pets, not copies: 40 and 41 make 2, whatever their stacks are.
  EXPECT_EQ(grades.At(eNetGradeType::RARE).havePetCnt, 2);
  EXPECT_EQ(grades.At(eNetGradeType::EPIC).havePetCnt, 5);  // no epic pet owned: kept

  pets().ModifyPetData(false, 40, 5);  // below 0: kept at 0
  // 2 - 5 is held at 0, and the pet keeps its entry, since At(40) still has to find it.
  EXPECT_EQ(pets().HavePetDatas().At(40)->OverlapCnt(), 0);
  pets().ModifyPetData(true, 42, 1);
  // Asking uses up the new mark, so the first call answers true and the second false. The
  // collection alarm is expected to stay on even after that.
  EXPECT_TRUE(pets().CheckNewPet(42));
  EXPECT_FALSE(pets().CheckNewPet(42));
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION));

  pets().TeamSettingOption().gradeType = eGradeFilterType::EPIC;
  pets().ManageTapFilterOption().gradeType = eGradeFilterType::RARE;
  // Init drops the pets and sets the manage tab's filter back to ALL, but the team setting's
  // filter has to survive it.
  pets().Init();
  EXPECT_EQ(pets().TeamSettingOption().gradeType, eGradeFilterType::EPIC);
  EXPECT_EQ(pets().ManageTapFilterOption().gradeType, eGradeFilterType::ALL);
  EXPECT_EQ(pets().HavePetDatas().Count(), 0);
}

TEST_F(Pets, EggsHatchOnTheirTimerOrAtOnceWhenHurried) {
  auto pkt = Info({});
  auto egg = [](int64_t incubator, int64_t item, int64_t limit) {
    auto i = std::make_shared<NP::sNetIncubationInfoT>();
    i->IncubationIdx = incubator;
    i->ItemIdx = item;
    i->LimitTime = limit;
    return i;
  };
  const int64_t now = kDay0 + 6 * 3600;
  // Incubator 1 holds an egg due in two seconds. Incubator 2 has item 0 and no deadline, and it
  // takes an egg later in the test.
  pkt.IncubationList = std::vector<std::shared_ptr<NP::sNetIncubationInfoT>>{egg(1, 9001, now + 2), egg(2, 0, 0)};
  pets().Apply(pkt);
  ASSERT_EQ(pets().HaveIncubationDatas().size(), 2u);
  EXPECT_EQ(pets().HaveIncubationDatas()[0]->remainTimeSec, 2.0);
  // Two frames are one second, one short of the deadline. The four frames after them bring the
  // total to three seconds, past it.
  Frames(2);
  EXPECT_FALSE(pets().IsCompleteHatchAlarm());
  Frames(4);
  EXPECT_TRUE(pets().IsCompleteHatchAlarm());
  EXPECT_EQ(ui.hatchAlarms, (std::vector<bool>{true}));
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::PET));

  // Switching the alarm off also reaches the UI, which accounts for the false in the middle of the
  // recorded list {true, false, true}.
  pets().SetIsCompleteHatchAlarm(false);
  pets().AddPetEggHatching(cPetData::cPetIncubationData(2, 9002, static_cast<double>(now + 100)));
  // Hurrying completes the egg within the call, before another frame runs, and moves its hatch
  // time from now + 100 to now.
  pets().FastHatchingTime(2);
  EXPECT_TRUE(pets().IsCompleteHatchAlarm());
  EXPECT_EQ(pets().HaveIncubationDatas()[1]->hatchUnixTime, static_cast<double>(now));
  // 400 frames are 200 seconds, well past the 100 the egg first had. A timer still running would
  // raise the alarm again and add a fourth entry to the list.
  Frames(400);  // the hurried egg's timer was ended
  EXPECT_EQ(ui.hatchAlarms, (std::vector<bool>{true, false, true}));

  // Two rows match level 10 and the call is made twice, yet a single incubator is expected to be
  // added, number 3, the first of the two.
  pets().CheckFamilyLevel(10);
  pets().CheckFamilyLevel(10);
  EXPECT_EQ(pets().HaveIncubationDatas().size(), 3u);
  EXPECT_EQ(pets().HaveIncubationDatas()[2]->index, 3);
}

TEST_F(Pets, AConfirmedPetLeavesTheWaitingListAndItsCompletionRuns) {
  // Both deadlines lie 18 hours ahead of the clock, so neither pet is confirmed on its own while
  // the test runs.
  auto a = std::make_shared<cPetData::cPetFixationData>(*Confirm(40, 1, kDay0 + 86400));
  auto b = std::make_shared<cPetData::cPetFixationData>(*Confirm(41, 2, kDay0 + 86400));
  int done = 0;
  a->onCompleteFunc = [&] { ++done; };
  pets().AddPetFixation(a);
  pets().AddPetFixation(b);
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::PET));
  C2S::sNetRecv_PetConfirmT reply;
  reply.OldPetIdx = 40;
  reply.OldSeq = 1;
  // A failed reply must change nothing, so both pets still wait. The same reply with SUCCESS then
  // removes pet 40 and runs its completion once.
  reply.Result = eNetResultType::FAIL;
  pets().RecvPkt_PetConfirm(reply);
  EXPECT_EQ(pets().HavePetFixationDatas().size(), 2u);
  reply.Result = eNetResultType::SUCCESS;
  pets().RecvPkt_PetConfirm(reply);
  EXPECT_EQ(done, 1);
  ASSERT_EQ(pets().HavePetFixationDatas().size(), 1u);
  // The waiting entry (41, 2) becomes (42, 5) in its place, and its exchange count goes up to 1.
  pets().ModifyPetFixationCnt(41, 2, 42, 5);
  EXPECT_EQ(pets().HavePetFixationDatas()[0]->index, 42);
  EXPECT_EQ(pets().HavePetFixationDatas()[0]->exchangeCnt, 1);
  // A new pet index of -1 removes the entry instead of replacing it. With the last one gone, the
  // pet menu's alarm goes out.
  pets().ModifyPetFixationCnt(42, 5, -1, 0);
  EXPECT_TRUE(pets().HavePetFixationDatas().empty());
  EXPECT_FALSE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::PET));
}

TEST_F(Pets, APetOnTheMapAnnouncesItselfWithItsOwner) {
  std::vector<std::pair<uint64_t, float>> appeared;
  subs.push_back(EventManager::OnEventAsObservable<cPetAppearEvent>(eEventType::PET_APPEAR)
                     .Subscribe([&](const std::shared_ptr<cPetAppearEvent>& e) {
                       appeared.emplace_back(e->_petPawnData->FamilyUid(), e->_summonPos.x);
                     }));
  // No frame runs between this call and the checks, so the event has to be published inside
  // AppearOnMap. It carries owner 77 and x = 3, and the grade comes from the table row of pet 42.
  const auto pet = cPetPawnData::AppearOnMap(77, 42, {3, 0, 0});
  EXPECT_EQ(pet->OverlapCnt(), 1);
  EXPECT_EQ(pet->PetGrade(), eNetGradeType::EPIC);
  EXPECT_EQ(appeared, (std::vector<std::pair<uint64_t, float>>{{77, 3.0f}}));
}

class PetsOverTheWire : public Pets {
 public:
  void SetUp() override {
    Pets::SetUp();
    game.Start(dm);
    // The server answers equip requests (2002) with a default reply, which the test expects to
    // count as success, and swap requests (2004) with FAIL. Other requests get no answer. The
    // responder is in place before Connect, so the first request already meets it.
    game.server.SetResponder([](vorn::test::FrameServer& s, const vorn::test::ServerFrame& f) {
      if (f.pid == 2002) s.Send(2103, LoopbackGame::Bytes(C2S::sNetRecv_PetEquipT{}));
      if (f.pid == 2004) {
        C2S::sNetRecv_PetSwapT r;
        r.Result = eNetResultType::FAIL;
        s.Send(2105, LoopbackGame::Bytes(r));
      }
    });
    // A fatal failure here makes the test framework skip the test body, so no test runs without a
    // connection.
    ASSERT_TRUE(game.Connect());
  }
  void TearDown() override {
    // The game was started on this fixture's data manager, so it is stopped before the base class
    // tears down.
    game.Stop();
    Pets::TearDown();
  }
  static bool PumpUntil(const std::function<bool()>& done) { return LoopbackGame::PumpUntil(done); }
  LoopbackGame game;
  vorn::test::FrameServer& server = game.server;
};

TEST_F(PetsOverTheWire, SummonEquipsOrSwapsAndAPastDeadlineConfirmsAtOnce) {
  std::vector<std::pair<int64_t, bool>> summoned;
  // No pet is out yet, so this goes as an equip, 2002. The next summon finds pet 40 out and goes
  // as a swap, 2004, which the server refuses: its callback gets (0, false) and pet 40 stays.
  pets().SendPkt_PetSummon(40, [&](int64_t pet, bool ok) { summoned.emplace_back(pet, ok); });
  ASSERT_TRUE(PumpUntil([&] { return summoned.size() == 1; }));
  EXPECT_EQ(pets().EquipPetIdx(), 40);
  pets().SendPkt_PetSummon(41, [&](int64_t pet, bool ok) { summoned.emplace_back(pet, ok); });
  ASSERT_TRUE(PumpUntil([&] { return summoned.size() == 2; }));
  EXPECT_EQ(summoned, (std::vector<std::pair<int64_t, bool>>{{40, true}, {0, false}}));
  EXPECT_EQ(pets().EquipPetIdx(), 40);
  bool released = false;
  // Pet 0 stands for no pet, so no frame is sent and the callback does not run. The third frame
  // below is therefore the confirmation, not a release.
  pets().SendPkt_PetRelease(0, [&](bool) { released = true; });

  auto pkt = Info({});
  // The deadline is six hours before the clock, so applying the push sends the confirmation by
  // itself, with no timer to wait for.
  pkt.ConfirmList = std::vector<std::shared_ptr<NP::sNetPetConfirmInfoT>>{Confirm(41, 3, kDay0)};
  pets().Apply(pkt);
  ASSERT_TRUE(PumpUntil([&] { return server.Frames().size() == 3; }));
  const auto frames = server.Frames();
  EXPECT_EQ(frames[0].pid, 2002);
  EXPECT_EQ(frames[1].pid, 2004);
  EXPECT_EQ(frames[2].pid, 2000);
  const auto confirm = NP::Decode<C2S::sNetSend_PetConfirm>(frames[2].payload);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->PetIndex, 41);
  EXPECT_EQ(confirm->Seq, 3);
  EXPECT_EQ(confirm->ItemIdx, 8002) << "the first pet item: 8001 casts skill 41, it gives no pet";
  EXPECT_FALSE(released);
}

}  // namespace
