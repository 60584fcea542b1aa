// The zone's effects: the link beams' ring as members join and leave, the
// bounded rebuild, rentals that answer later or never, several rentals at
// once.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "pawns/core/CharacterPawn.h"
#include "engine/AssetCatalogue.h"
#include "engine/ParticleSystem.h"
#include "framework/BaseAssetManager.h"
#include "pawns/fx/FxEntry_Beam.h"
#include "pawns/fx/FxEntry_Buff.h"
#include "pawns/fx/FxFactory.h"
#include "shell/SystemSettingDocument.h"
#include "tests/world/WorldTestSupport.h"

namespace worldtest {
namespace {

using VORN::FxEntry;
using VORN::FxEntry_Link;
using VORN::ZoneWorld;

// The fake pawns are no characters, so a real link would end at once and
// clear itself; the ring is the world's, so its links just hold what they got.
class HeldLink final : public FxEntry_Link {
  VORN_ENGINE_TYPE(HeldLink, FxEntry_Link)

 public:
  engine::Routine OnPlay() override { co_return; }
};

// An effect of another kind than a link.
class PlainFx final : public FxEntry {
  VORN_ENGINE_TYPE(PlainFx, FxEntry)

 public:
  engine::Routine OnPlay() override { co_return; }
};

class Effects : public WorldTest {
 public:
  ZoneWorld* zone = nullptr;
  std::vector<FakePawn*> members;
  bool answerAtOnce = true;
  std::vector<std::string> failing;  // names whose rentals fail
  std::vector<std::string> asked;
  std::vector<FxEntry*> made;
  std::deque<std::pair<std::string, std::function<void(FxEntry*)>>> waiting;

  void SetUp() override {
    WorldTest::SetUp();
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    for (int32_t id = 1; id <= 4; ++id) {
      members.push_back(MakePawn(id, VORN::ePawnType::MONSTER, {static_cast<float>(id), 0, 0}));
      zone->AddMonsterPawn(id, static_cast<VORN::BasePawn*>(members.back()));
    }
    zone->SetFxRental([this](const std::string& name, std::function<void(FxEntry*)> done) {
      asked.push_back(name);
      if (answerAtOnce)
        done(Make(name));
      else
        waiting.emplace_back(name, std::move(done));
    });
  }
  FxEntry* Make(const std::string& name) {
    if (std::find(failing.begin(), failing.end(), name) != failing.end()) return nullptr;
    made.push_back(engine::GameObject::Create(name)->AddComponent<HeldLink>());
    made.back()->SetFxName(name);
    return made.back();
  }
  void AnswerOne() {
    auto [name, done] = std::move(waiting.front());
    waiting.pop_front();
    done(Make(name));
  }
  // Each beam as (from, to) pawn ids by where its two ends are.
  std::vector<std::pair<int32_t, int32_t>> Beams(int32_t group) {
    std::vector<std::pair<int32_t, int32_t>> beams;
    for (FxEntry_Link* e : zone->LinkFxEntries(group)) {
      auto idAt = [](engine::Transform* t) { return t ? static_cast<int32_t>(t->position().x) : 0; };
      beams.emplace_back(idAt(e->Target()), idAt(e->SubTarget()));
    }
    return beams;
  }
  using Ring = std::vector<std::pair<int32_t, int32_t>>;
  // Puts the zone on its own pool, made from the templates registered so far,
  // and lets its factory come up; null where there is none.
  VORN::FxFactory* OwnPool() {
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_factoryCountLimitValue":4})"));
    zone->SetFxRental({});
    zone->InitFx();
    VORN::FxFactory* fx = zone->fxFactory();
    if (fx) Tick(3);
    return fx;
  }
};

TEST_F(Effects, MembersJoiningOneByOneMakeARingThatClosesAgainWhenOneLeaves) {
  for (int32_t id : {1, 2, 3}) zone->AddLinkFxPawn(70, 7, "Chain", id);
  EXPECT_EQ(Beams(7), (Ring{{1, 2}, {2, 3}, {3, 1}}));
  EXPECT_EQ(asked, (std::vector<std::string>{"FX_Link_Chain", "FX_Link_Chain", "FX_Link_Chain"}));
  EXPECT_EQ(zone->LinkFxEntries(7)[0]->BuffId(), 70);
  EXPECT_EQ(zone->LinkFxEntries(7)[1]->PawnId(), 2);

  zone->RemoveLinkFxPawn(2);
  EXPECT_EQ(Beams(7), (Ring{{1, 3}, {3, 1}})) << "two members: two opposite beams";
  EXPECT_EQ(zone->LinkFxEntries(7)[0]->BuffId(), 70) << "a rebuild after a leave sets 0, which a link ignores";

  zone->RemoveLinkFxPawn(3);
  ASSERT_EQ(zone->LinkFxEntries(7).size(), 1u);
  EXPECT_FALSE(zone->LinkFxEntries(7)[0]->gameObject()->activeSelf()) << "a lone member shows no beam";
}

// The arena clears the links when a round ends, their beams back in the
// pool; the next round's group rents them again, and a late end of the old
// round's group leaves the new beams alone.
TEST_F(Effects, AfterTheLinksAreClearedAnOldGroupsEndLeavesTheNextRoundsBeams) {
  engine::AssetCatalogue::RegisterTemplate("FX_Link_Chain", [](engine::GameObject& go) { go.AddComponent<HeldLink>(); });
  VORN::FxFactory* fx = OwnPool();
  ASSERT_NE(fx, nullptr);
  for (int32_t id : {1, 2}) zone->AddLinkFxPawn(70, 7, "Chain", id);
  Tick(10);
  ASSERT_EQ(Beams(7), (Ring{{1, 2}, {2, 1}}));
  zone->ClearLinkFx();
  EXPECT_EQ(fx->PooledFxCount("FX_Link_Chain"), 2u) << "both beams back";

  for (int32_t id : {3, 4}) zone->AddLinkFxPawn(71, 8, "Chain", id);
  Tick(10);
  ASSERT_EQ(Beams(8), (Ring{{3, 4}, {4, 3}}));
  zone->RemoveLinkFx(7);
  Tick(2);
  EXPECT_EQ(Beams(8), (Ring{{3, 4}, {4, 3}}));
  for (FxEntry_Link* e : zone->LinkFxEntries(8)) EXPECT_TRUE(e->gameObject()->activeSelf()) << "still shown";
  EXPECT_EQ(fx->PooledFxCount("FX_Link_Chain"), 0u);
}

TEST_F(Effects, FourMembersAtOnceUseUpTheRebuildAndTheGroupGoes) {
  zone->UpdateLinkFx(70, 8, "Chain", {1, 2, 3, 4}, 0);
  EXPECT_EQ(asked.size(), 3u) << "one entry a call, three calls";
  EXPECT_TRUE(zone->LinkFxEntries(8).empty()) << "the group is removed";
  ASSERT_EQ(made.size(), 3u);
  for (FxEntry* e : made) EXPECT_FALSE(e->gameObject()->activeSelf()) << "its entries given back";
}

TEST_F(Effects, AnEmptySkillCodeListsTheMemberButRentsNothing) {
  zone->AddLinkFxPawn(70, 9, "", 1);
  zone->AddLinkFxPawn(70, 9, "", 2);
  ASSERT_NE(zone->LinkFxMembers(9), nullptr);
  EXPECT_EQ(*zone->LinkFxMembers(9), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(asked.empty());
  zone->RemoveLinkFxPawn(1);
  EXPECT_EQ(*zone->LinkFxMembers(9), (std::vector<int32_t>{1, 2})) << "no recorded skill code: left as it is";
}

TEST_F(Effects, ALateRentalOfAnOlderRebuildGoesBackAndTheNewerOneFinishes) {
  answerAtOnce = false;
  zone->AddLinkFxPawn(70, 7, "Chain", 1);
  zone->AddLinkFxPawn(70, 7, "Chain", 2);
  ASSERT_EQ(waiting.size(), 2u);
  AnswerOne();  // the first rebuild's: stale
  EXPECT_TRUE(zone->LinkFxEntries(7).empty());
  AnswerOne();  // the second's first entry, then it asks for the next
  ASSERT_EQ(waiting.size(), 1u);
  AnswerOne();
  EXPECT_EQ(Beams(7), (Ring{{1, 2}, {2, 1}}));

  zone->AddLinkFxPawn(70, 7, "Chain", 3);
  zone->RemoveLinkFx(7);
  ASSERT_EQ(waiting.size(), 1u);
  AnswerOne();
  EXPECT_TRUE(zone->LinkFxEntries(7).empty()) << "a rental for a removed group goes back";
}

TEST_F(Effects, AFailedRentalUsesUpACallAndAFirstOneStopsTheRebuild) {
  failing = {"FX_Link_Broken"};
  zone->AddLinkFxPawn(70, 7, "Broken", 1);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(zone->LinkFxEntries(7).empty());
  zone->ClearLinkFx();
  EXPECT_EQ(zone->LinkFxMembers(7), nullptr) << "clearing empties the member lists too";
}

TEST_F(Effects, SeveralRentalsGoTogetherOnceAllAnsweredOrAfterTenSeconds) {
  answerAtOnce = false;
  std::vector<std::vector<FxEntry_Link*>> handed;
  zone->RentFxs<FxEntry_Link>("FX_Many", 3, [&](std::vector<FxEntry_Link*> list) { handed.push_back(list); });
  EXPECT_TRUE(zone->IsRentingFxs());
  failing = {"FX_Many"};
  AnswerOne();
  failing.clear();
  AnswerOne();
  Tick(2);
  EXPECT_TRUE(handed.empty()) << "two of three answered";
  AnswerOne();
  Tick(2);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].size(), 2u) << "the failure counts as an answer and brings nothing";
  EXPECT_FALSE(zone->IsRentingFxs());

  zone->RentFxs<FxEntry_Link>("FX_Many", 2, [&](std::vector<FxEntry_Link*> list) { handed.push_back(list); });
  AnswerOne();
  Tick(60 * 9);
  EXPECT_EQ(handed.size(), 1u);
  Tick(60 * 2);
  ASSERT_EQ(handed.size(), 2u) << "after 10 s with what came";
  EXPECT_EQ(handed[1].size(), 1u);
  waiting.clear();
}

// What no list or group keeps goes back: entries of another kind than the
// one asked for, an entry answering after its list went, and a lone member's
// switched-off beam when the links are cleared.
TEST_F(Effects, WrongKindAndLateEntriesAndALoneMembersBeamGoBackToTheirPools) {
  engine::AssetCatalogue::RegisterTemplate("FX_Link_Chain", [](engine::GameObject& go) { go.AddComponent<HeldLink>(); });
  engine::AssetCatalogue::RegisterTemplate("FX_Plain", [](engine::GameObject& go) { go.AddComponent<PlainFx>(); });
  VORN::FxFactory* fx = OwnPool();
  ASSERT_NE(fx, nullptr);

  std::vector<std::vector<FxEntry_Link*>> handed;
  zone->RentFxs<FxEntry_Link>("FX_Plain", 2, [&](std::vector<FxEntry_Link*> list) { handed.push_back(list); });
  Tick(10);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_TRUE(handed[0].empty()) << "no link among them";
  EXPECT_EQ(fx->PooledFxCount("FX_Plain"), 2u) << "both back in their pool";

  zone->AddLinkFxPawn(70, 5, "Chain", 1);
  Tick(10);
  ASSERT_EQ(zone->LinkFxEntries(5).size(), 1u);
  FxEntry_Link* lone = zone->LinkFxEntries(5)[0];
  EXPECT_FALSE(lone->gameObject()->activeSelf()) << "a lone member shows no beam";
  zone->ClearLinkFx();
  EXPECT_EQ(fx->PooledFxCount("FX_Link_Chain"), 1u) << "the lone member's beam is back";

  // A rental answering after the ten seconds (the test's own rental).
  answerAtOnce = false;
  zone->SetFxRental([this](const std::string& name, std::function<void(FxEntry*)> done) {
    waiting.emplace_back(name, std::move(done));
  });
  zone->RentFxs<FxEntry_Link>("FX_Late", 2, [&](std::vector<FxEntry_Link*> list) { handed.push_back(list); });
  AnswerOne();
  Tick(60 * 11);
  ASSERT_EQ(handed.size(), 2u);
  ASSERT_EQ(handed[1].size(), 1u);
  AnswerOne();
  ASSERT_FALSE(made.empty());
  EXPECT_NE(made.back(), handed[1][0]);
  EXPECT_FALSE(made.back()->gameObject()->activeSelf()) << "the late entry is given back, not kept";
  EXPECT_EQ(fx->PooledFxCount("FX_Late"), 1u);
}

// A hero's level-up plays the level-up effect at the hero, once, and the
// effect goes back to its pool when it has played.
TEST_F(Effects, ALevelUpPlaysItsEffectAtTheHeroAndGivesItBack) {
  engine::AssetCatalogue::RegisterTemplate("FX_PC_LevelUp", [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetDuration(0.5f);
    ps->SetStartLifetime(0.25f);
    ps->SetLoop(false);
    root.AddComponent<VORN::FxEntry_Effect>()->SetTemplate(0.0f, true);
  });
  VORN::FxFactory* fx = OwnPool();
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(Run(zone->InitPawn()));  // the zone routes the pawns' events from here on
  FakePawn* hero = MakePawn(21, VORN::ePawnType::PLAYER, {5, 0, 2});
  zone->AddOtherPawn(21, static_cast<VORN::BasePawn*>(hero));
  bus->OnUserCharacterLvUpEvent(21, 0, 12);
  Tick(3);
  std::vector<FxEntry*> playing;
  for (auto* e : engine::Object::FindObjectsOfType<VORN::FxEntry_Effect>(false))
    if (e->FxName() == "FX_PC_LevelUp" && e->IsRented()) playing.push_back(e);
  ASSERT_EQ(playing.size(), 1u) << "one effect, playing";
  EXPECT_LT(engine::Vector3::Distance(playing[0]->transform()->position(), hero->transform()->position()), 1e-4f);
  EXPECT_TRUE(TickUntil([&] { return !playing[0]->IsRented(); }, 120));
  EXPECT_EQ(fx->PooledFxCount("FX_PC_LevelUp"), 1u) << "back in its pool";
}

TEST_F(Effects, AMeshSetOfAKeyOutsideTheCatalogueIsNoneWithItsTicket) {
  std::vector<std::pair<uint64_t, VORN::CustomLODRendererList*>> handed;
  zone->RentMesh("MESH_NOT_THERE", 7, [&](uint64_t ticket, VORN::CustomLODRendererList* meshSet) {
    handed.emplace_back(ticket, meshSet);
  });
  Tick(2);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].first, 7u);
  EXPECT_EQ(handed[0].second, nullptr);
}

}  // namespace
}  // namespace worldtest
