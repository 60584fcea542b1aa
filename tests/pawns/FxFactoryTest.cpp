// The effect pool: renting, the common hit for a missing asset, returns,
// quality and speed scaling, the clear and remove events, the name cache,
// and the hit effect of a hit taken.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "engine/ParticleSystem.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxFactory.h"
#include "framework/BaseAssetManager.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/BaseFactory.h"
#include "state/cOptionData.h"
#include "state/cTargetData.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using pawntest::TestFx;

class pawn_fx : public pawntest::PawnTest {
 public:
  // Rents and waits for the hand-over; none after 10 frames.
  VORN::FxEntry* RentNowFx(const std::string& name) {
    engine::Ref<VORN::FxEntry> got;
    bool called = false;
    zone.fx->RentFx(name, [&](VORN::FxEntry* e) {
      got = e;
      called = true;
    });
    for (int i = 0; i < 10 && !called; ++i) Tick();
    return got.Get();
  }
  static engine::ParticleSystem* Main(VORN::FxEntry* e) { return e->GetComponent<engine::ParticleSystem>(); }
  void Graphic(int32_t setting) {
    dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GRAPHIC_2, setting);
  }
};

TEST_F(pawn_fx, AMissingAssetIsTheCommonHitUnderTheRequestedName) {
  VORN::FxEntry* fx = RentNowFx("FX_Not_There");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->FxName(), "FX_Not_There");
  EXPECT_FALSE(fx->gameObject()->activeSelf()) << "handed over inactive";
  EXPECT_NE(dynamic_cast<TestFx*>(fx), nullptr);
  fx->Return();
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Not_There"), 1u);
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Hit_Common_01"), 0u);
  EXPECT_TRUE(zone.fx->CheckContainsFx(fx));
  // A pool hit is handed over at once.
  VORN::FxEntry* again = nullptr;
  zone.fx->RentFx("FX_Not_There", [&again](VORN::FxEntry* e) { again = e; });
  EXPECT_EQ(again, fx);
  EXPECT_FALSE(zone.fx->CheckContainsFx(fx));
}

// Content without the common hit: a name the catalogue does not list is
// answered at once, logged once, and stood in for as soon as the catalogue
// lists the common hit.
class pawn_fx_bare : public pawn_fx {
 public:
  void SetUp() override {
    withCommonHit = false;
    pawn_fx::SetUp();
  }
};

TEST_F(pawn_fx_bare, AMissingNameIsDroppedAtOnceAndLoggedOnceUntilTheCatalogueListsTheCommonHit) {
  engine::LogCapture logs;
  const std::string unmade = "neither FX_Not_There nor the common hit";
  for (int ask = 0; ask < 3; ++ask) {
    int none = 0;
    zone.fx->RentFx("FX_Not_There", [&none](VORN::FxEntry* e) { none += e == nullptr; });
    EXPECT_EQ(none, 1) << "ask " << ask << ": answered with none before a frame has run";
    Tick(3);
  }
  EXPECT_EQ(logs.Count(engine::LogType::Error, unmade), 1u);
  // The record holds 4096 names: once that many distinct ones were logged it
  // starts anew, and the first is logged again.
  for (int i = 1; i < 4096; ++i) zone.fx->RentFx("FX_Gone_" + std::to_string(i), [](VORN::FxEntry*) {});
  EXPECT_EQ(logs.Count(engine::LogType::Error, unmade), 1u);
  zone.fx->RentFx("FX_Not_There", [](VORN::FxEntry*) {});
  EXPECT_EQ(logs.Count(engine::LogType::Error, unmade), 2u);
  zone.fx->RentFx("FX_Not_There", [](VORN::FxEntry*) {});
  EXPECT_EQ(logs.Count(engine::LogType::Error, unmade), 2u) << "once again a name";
  EXPECT_EQ(zone.fx->ActiveCount(), 0u);
  // A listed name is still made as before.
  VORN::FxEntry* slash = RentNowFx("FX_Skill_Slash");
  ASSERT_NE(slash, nullptr);
  EXPECT_EQ(slash->FxName(), "FX_Skill_Slash");

  engine::AssetCatalogue::RegisterTemplate("FX_Hit_Common_01", [](engine::GameObject& root) {
    root.AddComponent<TestFx>();
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  VORN::FxEntry* stand = RentNowFx("FX_Not_There");
  ASSERT_NE(stand, nullptr) << "the new catalogue is read";
  EXPECT_EQ(stand->FxName(), "FX_Not_There");
  EXPECT_EQ(logs.Count(engine::LogType::Error, unmade), 2u);
}

// A listed template that fails to load is tried again on the next rent,
// but its failure is logged once.
TEST_F(pawn_fx, AFailingListedLoadIsTriedAgainAndLoggedOnce) {
  engine::AssetCatalogue::InjectFailure("FX_Skill_Slash");
  engine::AssetCatalogue::InjectFailure("FX_Hit_Common_01");
  engine::LogCapture logs;
  for (int ask = 0; ask < 2; ++ask) {
    bool called = false;
    zone.fx->RentFx("FX_Skill_Slash", [&](VORN::FxEntry* e) {
      called = true;
      EXPECT_EQ(e, nullptr);
    });
    for (int i = 0; i < 10 && !called; ++i) Tick();
    EXPECT_TRUE(called) << "ask " << ask;
  }
  EXPECT_EQ(logs.Count(engine::LogType::Error, "neither FX_Skill_Slash nor the common hit"), 1u);
  engine::AssetCatalogue::ClearFailures();
  VORN::FxEntry* slash = RentNowFx("FX_Skill_Slash");
  ASSERT_NE(slash, nullptr) << "tried again once the load works";
  EXPECT_EQ(slash->FxName(), "FX_Skill_Slash");
}

TEST_F(pawn_fx, AReturnTwiceEndsAndPoolsOnceAndAnOldHandleReadsAsGone) {
  VORN::FxEntry* fx = RentNowFx("FX_Hit_Common_01");
  ASSERT_NE(fx, nullptr);
  VORN::FxHandle handle(fx);
  EXPECT_EQ(handle.Get(), fx);
  int ended = 0;
  fx->SetRegisterEndCallback([&ended] { ++ended; });
  fx->Initialized();
  fx->Play(true);
  fx->Return();
  fx->Return();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Hit_Common_01"), 1u);
  EXPECT_EQ(handle.Get(), nullptr);
  // Rented again: the old handle stays stale, a new one holds.
  VORN::FxEntry* next = RentNowFx("FX_Hit_Common_01");
  ASSERT_EQ(next, fx);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(VORN::FxHandle(next).Get(), next);
  // A return with no current zone world still finds its pool.
  pawnWorld.zone = nullptr;
  next->Return();
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Hit_Common_01"), 1u);
  EXPECT_FALSE(next->gameObject()->activeSelf());
}

TEST_F(pawn_fx, AnEntryOutWhileItsNameIsUnloadedGoesBackToANewPoolOfTheName) {
  VORN::FxEntry* fx = RentNowFx("FX_Skill_Slash");
  VORN::FxEntry* other = RentNowFx("FX_Buff_Heal");
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(other, nullptr);
  fx->Return();
  other->Return();
  ASSERT_EQ(RentNowFx("FX_Skill_Slash"), fx);
  ASSERT_EQ(RentNowFx("FX_Buff_Heal"), other);
  zone.fx->UnloadFx("FX_Skill_Slash", false);
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Skill_Slash"), 0u);
  fx->Return();
  other->Return();
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Skill_Slash"), 1u);
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Buff_Heal"), 1u);
  EXPECT_TRUE(zone.fx->CheckContainsFx(fx));
  EXPECT_EQ(RentNowFx("FX_Skill_Slash"), fx);
  EXPECT_EQ(RentNowFx("FX_Buff_Heal"), other);
}

// Wakes with its object: an effect's own script may act on its factory then.
class OnWake : public engine::Behaviour {
 public:
  std::function<void()> hook;

 protected:
  void OnEnable() override {
    if (hook) hook();
  }
};

TEST_F(pawn_fx, AnEntryWhoseWakingUnloadsItsNameGoesBackToANewPoolOfTheName) {
  VORN::FxEntry* fx = RentNowFx("FX_Skill_Slash");
  ASSERT_NE(fx, nullptr);
  auto* wake = fx->gameObject()->AddComponent<OnWake>();
  fx->Return();
  ASSERT_EQ(zone.fx->PooledFxCount("FX_Skill_Slash"), 1u);
  int unloads = 0;
  wake->hook = [&] {
    ++unloads;
    zone.fx->UnloadFx("FX_Skill_Slash", false);
  };
  ASSERT_EQ(RentNowFx("FX_Skill_Slash"), fx);
  wake->hook = nullptr;
  EXPECT_GE(unloads, 1);
  // Its old stack went with the unload: the return makes a new one.
  fx->Return();
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Skill_Slash"), 1u);
  EXPECT_EQ(RentNowFx("FX_Skill_Slash"), fx);
}

TEST_F(pawn_fx, QualityScalesTheAuthoredCountsRoundingHalvesToEvenAndSpeedNeverCompounds) {
  VORN::FxEntry* fx = RentNowFx("FX_Hit_Common_01");
  ASSERT_NE(fx, nullptr);
  fx->Initialized();
  struct Case {
    int32_t setting;
    int expected;
  } cases[] = {{1, 10}, {2, 40}, {4, 70}, {8, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Graphic(c.setting);
    fx->Play(true);
    EXPECT_EQ(Main(fx)->maxParticles(), c.expected);
  }
  auto* glow = fx->transform()->Find("Glow")->gameObject()->GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(glow->maxParticles(), 0) << "authored with none: left alone";
  // 25 x 0.1 = 2.5 -> 2; 35 x 0.1 = 3.5 -> 4.
  fx->SetQualities(0.1f, 0.4f, 0.7f, 1.0f);
  for (auto [authored, expected] : {std::pair{25, 2}, std::pair{35, 4}}) {
    VORN::FxEntry* other = RentNowFx("FX_Skill_Slash");
    ASSERT_NE(other, nullptr);
    Main(other)->SetMaxParticles(authored);
    other->Initialized();
    Graphic(1);
    other->Play(true);
    EXPECT_EQ(Main(other)->maxParticles(), expected) << authored;
    other->Return();
    zone.fx->UnloadFx("FX_Skill_Slash", false);
    Tick();
  }
  const float authored = Main(fx)->simulationSpeed();
  fx->SetFxSpeed(2.0f);
  fx->SetFxSpeed(2.0f);
  EXPECT_FLOAT_EQ(Main(fx)->simulationSpeed(), authored * 2.0f);
  fx->ResetFxSpeed();
  EXPECT_FLOAT_EQ(Main(fx)->simulationSpeed(), authored);
}

TEST_F(pawn_fx, ClearAndRemoveEventsReturnTheRentedEntriesOnly) {
  VORN::FxEntry* a = RentNowFx("FX_Hit_Common_01");
  VORN::FxEntry* b = RentNowFx("FX_Hit_Common_01");
  VORN::FxEntry* c = RentNowFx("FX_Skill_Slash");
  ASSERT_TRUE(a && b && c);
  a->SetBindingPawnId(7);
  b->SetBindingPawnId(8);
  for (auto* e : {a, b, c}) e->Play(true);
  EXPECT_EQ(zone.fx->ActiveCount(), 3u);
  bus->OnRemoveFxEvent(0, false);
  EXPECT_EQ(zone.fx->ActiveCount(), 3u) << "pawn 0: none";
  bus->OnRemoveFxEvent(7, true);
  EXPECT_FALSE(a->IsRented());
  EXPECT_TRUE(b->IsRented());
  bus->OnCallEvent(VORN::eEventType::CLEAR_FX);
  EXPECT_EQ(zone.fx->ActiveCount(), 0u);
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Hit_Common_01"), 2u);
  EXPECT_EQ(zone.fx->PooledFxCount("FX_Skill_Slash"), 1u);
  // An effect plays to its end and returns by itself.
  VORN::FxEntry* d = RentNowFx("FX_Skill_Slash");
  ASSERT_EQ(d, c);
  d->Play(true);
  Tick(62);
  EXPECT_FALSE(d->IsRented());
}

// Returns out of rent order, enough of them to close the gaps they leave: the count follows, and a clear reaches
// the entries still rented in the order they were rented, the ones rented again from the pool last.
TEST_F(pawn_fx, ManyReturnsOutOfOrderKeepTheRentOrderOfTheRest) {
  std::vector<VORN::FxEntry*> rented;
  for (int i = 0; i < 48; ++i) {
    rented.push_back(RentNowFx(i % 2 ? "FX_Skill_Slash" : "FX_Hit_Common_01"));
    ASSERT_NE(rented.back(), nullptr);
  }
  std::vector<std::string> ended;
  const auto mark = [&ended](VORN::FxEntry* e, std::string tag) {
    e->SetRegisterEndCallback([&ended, tag] { ended.push_back(tag); });
  };
  for (size_t i = 0; i < rented.size(); ++i) mark(rented[i], std::to_string(i));
  // Back to front, all but every fifth: 38 returns.
  std::vector<std::string> kept;
  for (size_t i = rented.size(); i-- > 0;)
    if (i % 5 != 0) rented[i]->Return();
  for (size_t i = 0; i < rented.size(); i += 5) kept.push_back(std::to_string(i));
  ended.clear();
  EXPECT_EQ(zone.fx->ActiveCount(), kept.size());
  for (const char* tag : {"again1", "again2"}) {
    VORN::FxEntry* again = RentNowFx("FX_Skill_Slash");
    ASSERT_NE(again, nullptr);
    mark(again, tag);
    kept.push_back(tag);
  }
  rented[10]->Return();
  kept.erase(kept.begin() + 2);
  ASSERT_EQ(ended, std::vector<std::string>{"10"});
  ended.clear();
  EXPECT_EQ(zone.fx->ActiveCount(), kept.size());
  bus->OnCallEvent(VORN::eEventType::CLEAR_FX);
  EXPECT_EQ(ended, kept);
  EXPECT_EQ(zone.fx->ActiveCount(), 0u);
}

TEST_F(pawn_fx, NamesAreLookedUpOnceAndOnlyAsBuilt) {
  const std::string& first = zone.fx->FindName(VORN::FxFactory::eNameKind::COSTUME_HIT, "Sword");
  EXPECT_EQ(first, "FX_Hit_Sword_01");
  const std::string& second = zone.fx->FindName(VORN::FxFactory::eNameKind::COSTUME_HIT, "Sword");
  EXPECT_EQ(&first, &second) << "cached";
  EXPECT_EQ(zone.fx->FindName(VORN::FxFactory::eNameKind::COSTUME_HIT, "../Sword"), "");
  EXPECT_EQ(zone.fx->GetSkillFxName("Slash"), "FX_Skill_Slash");
  EXPECT_EQ(zone.fx->GetSkillFxName("Nothing"), "FX_Hit_Common_01");
  EXPECT_EQ(zone.fx->GetHitFxName("Nothing"), "");
  EXPECT_EQ(zone.fx->GetHitFxName(std::vector<int64_t>{}), "FX_Hit_Common_01");
}

TEST_F(pawn_fx, AHitShowsOneHitEffectPer350MillisecondsAndAnUnknownCostumeTheCommonHit) {
  auto record = Other(501);
  record->SetPosition({1, 0, 1});
  auto* pawn = RentNow<VORN::PlayerPawn>(100);
  ASSERT_NE(pawn, nullptr);
  pawn->InitPawn(record, nullptr);
  auto hit = [] {
    return std::make_shared<VORN::cTargetData>(static_cast<int32_t>(VORN::eNetAttackResultType::DAMAGE), 900, 501,
                                               nullptr, 400, 10, 0, std::vector<int64_t>{}, 0, engine::Vector3{},
                                               std::span<const VORN::sBuffData>{}, false, int16_t{1}, int16_t{1});
  };
  pawn->AttackHit(hit(), true);
  Tick(3);
  EXPECT_EQ(zone.fx->ActiveCount(), 1u);
  Tick(9);  // 0.2 s
  pawn->AttackHit(hit(), true);
  Tick(3);
  EXPECT_EQ(zone.fx->ActiveCount(), 1u) << "locked";
  Tick(12);  // 0.45 s after the first
  pawn->AttackHit(hit(), true);
  Tick(3);
  EXPECT_EQ(zone.fx->ActiveCount(), 2u);
}

}  // namespace
