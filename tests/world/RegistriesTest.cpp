// The registries of the pawns in sight, the interaction list and the look-ups.
#include <functional>
#include <string>
#include <vector>

#include "messages/common/FieldRecords_records.h"
#include "tests/world/WorldTestSupport.h"

namespace worldtest {
namespace {

using VORN::BasePawn;
using VORN::eEventType;
using VORN::ePawnType;
using VORN::ZoneWorld;

// Drives a ZoneWorld's pawn registries with fake pawns and checks which pawn a look-up answers and
// which pawns are given back. The set-up opens the field of map 100 for a party of one, id 11, and
// runs InitPawn before a test body starts. Pawns go in by the Add and Appear calls and leave by
// the Return and Disappear calls. The shared pawns fake notes the ids in returned, petsReturned
// and castingLeaves; these lists grow through a test unless it clears them, so their order shows
// the order of the departures.
class Registries : public WorldTest {
 protected:
  ZoneWorld* zone = nullptr;
  // A failed ASSERT here ends the set-up and GoogleTest then skips the test body, so the tests use
  // zone without a null check of their own.
  void SetUp() override {
    WorldTest::SetUp();
    SetParty({{11, 1, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
  }
};

TEST_F(Registries, AnAddUnderATakenKeyGivesTheHeldPawnBackFirst) {
  const struct {
    const char* registry;
    ePawnType kind;
    std::function<void(ZoneWorld&, int32_t, BasePawn*)> add;
    std::function<BasePawn*(ZoneWorld&, int32_t)> get;
  } cases[] = {
      {"others", ePawnType::PLAYER, [](ZoneWorld& z, int32_t id, BasePawn* p) { z.AddOtherPawn(id, p); },
       [](ZoneWorld& z, int32_t id) { return z.GetOtherPawn(id); }},
      {"monsters", ePawnType::MONSTER, [](ZoneWorld& z, int32_t id, BasePawn* p) { z.AddMonsterPawn(id, p); },
       [](ZoneWorld& z, int32_t id) { return z.GetMonsterPawn(id); }},
      {"mates", ePawnType::MATE, [](ZoneWorld& z, int32_t id, BasePawn* p) { z.AddMatePawn(id, p); },
       [](ZoneWorld& z, int32_t id) { return z.GetMatePawn(id); }},
      {"npcs", ePawnType::NPC, [](ZoneWorld& z, int32_t id, BasePawn* p) { z.AddNpcPawn(id, p); },
       [](ZoneWorld& z, int32_t id) { return z.GetNpcPawn(id); }},
  };
  // Raised before use, so the four cases run under the keys 101 to 104 and no key meets a pawn
  // left by an earlier case.
  int32_t id = 100;
  for (const auto& c : cases) {
    pawns->returned.clear();
    ++id;
    FakePawn* first = MakePawn(id, c.kind);
    // The second pawn's own id differs from the key (1101 under key 101), so the returned list
    // tells which of the two came back.
    FakePawn* second = MakePawn(id + 1000, c.kind);
    c.add(*zone, id, first);
    c.add(*zone, id, first);  // the same pawn again is no replacement
    EXPECT_TRUE(pawns->returned.empty()) << c.registry;
    c.add(*zone, id, second);
    EXPECT_EQ(pawns->returned, (std::vector<int32_t>{id})) << c.registry;
    EXPECT_EQ(c.get(*zone, id), second) << c.registry;
  }
  FakePawn* pet = MakePawn(7, ePawnType::PET);
  FakePawn* newPet = MakePawn(8, ePawnType::PET);
  // The key 77 is neither pet's own id. The list below must name pawn 7, not 77, and pets are
  // noted apart from the other kinds.
  zone->AppearPetPawn(77, pet);
  zone->AppearPetPawn(77, newPet);
  EXPECT_EQ(pawns->petsReturned, (std::vector<int32_t>{7}));
  EXPECT_EQ(zone->GetPetPawn(77), newPet);
}

TEST_F(Registries, ADyingMateStaysForTheReturnButNotForTheDisappearance) {
  FakePawn* mate = MakePawn(40, ePawnType::MATE);
  mate->dying = true;
  zone->AddMatePawn(40, mate);
  // Picked so that the clean-up can be seen: the target must be dropped by DisappearMonsterPawn
  // even though the mate itself stays registered.
  zone->SetPickingTargetPawn(mate);
  zone->ReturnPawn(40);
  EXPECT_EQ(zone->GetMatePawn(40), mate);
  zone->DisappearMonsterPawn(40, nullptr);
  EXPECT_EQ(zone->GetMatePawn(40), mate) << "a dying mate plays its death to its end";
  EXPECT_EQ(zone->PickingTargetPawn(), nullptr) << "the target clean-up runs all the same";
  EXPECT_TRUE(pawns->returned.empty());
  // The same mate has now outlasted two calls; this one takes it out although it is still dying,
  // and gives the first entry in returned.
  zone->DisappearPawn(40);
  EXPECT_EQ(zone->GetMatePawn(40), nullptr);
  EXPECT_EQ(pawns->returned, (std::vector<int32_t>{40}));
  // A living mate leaves with the monster rules.
  FakePawn* living = MakePawn(41, ePawnType::MATE);
  zone->AddMatePawn(41, living);
  auto casting = std::make_shared<VORN::NetPacket::sNetCastingSkillInfoT>();
  // A skill index other than zero is what brings the casting leave; the mate is not dying, so this
  // time it goes at once.
  casting->SkillIdx = 9;
  zone->DisappearMonsterPawn(41, casting);
  EXPECT_EQ(pawns->castingLeaves, (std::vector<int32_t>{41}));
  EXPECT_EQ(zone->GetMatePawn(41), nullptr);
}

TEST_F(Registries, APlayerLeavingRaisesItsDeletionAndPlaysACastingLeaveOnlyForASkill) {
  Record({eEventType::OTHER_PAWN_DELETE});
  FakePawn* a = MakePawn(20, ePawnType::PLAYER);
  FakePawn* b = MakePawn(21, ePawnType::PLAYER);
  zone->AddOtherPawn(20, a);
  zone->AddOtherPawn(21, b);
  auto noSkill = std::make_shared<VORN::NetPacket::sNetCastingSkillInfoT>();
  auto skill = std::make_shared<VORN::NetPacket::sNetCastingSkillInfoT>();
  // The only difference between the two packets: pawn 20 leaves with the index untouched, pawn 21
  // with 3. Both are given back, but only 21 plays the casting leave.
  skill->SkillIdx = 3;
  zone->DisappearOtherPawn(20, noSkill);
  zone->DisappearOtherPawn(21, skill);
  zone->DisappearOtherPawn(22, nullptr);
  EXPECT_EQ(pawns->returned, (std::vector<int32_t>{20, 21}));
  EXPECT_EQ(pawns->castingLeaves, (std::vector<int32_t>{21}));
  EXPECT_EQ(events.size(), 2u) << "an id that was not there raises nothing";
  EXPECT_FALSE(zone->HasPawn(20));
}

TEST_F(Registries, TheFirstByTableIndexFollowsTheRuntimesOrderAfterRemovals) {
  // Insert 5, -3, 9, 1; remove -3 then 9; insert 42, 7: the walk gives 5, 7, 42, 1.
  for (int32_t id : {5, -3, 9, 1}) zone->AddMonsterPawn(id, MakePawn(id, ePawnType::MONSTER, {}, id == 5 ? 1 : 9));
  // The order of these two removals matters. The ids 5, -3, 9, 1 fill places 0 to 3, and the place
  // freed last is taken first: 42 goes to place 2, where 9 was, and 7 to place 1. Removing 9
  // before -3 would give 5, 42, 7, 1.
  zone->ReturnPawn(-3);
  zone->ReturnPawn(9);
  for (int32_t id : {42, 7}) zone->AddMonsterPawn(id, MakePawn(id, ePawnType::MONSTER, {}, 9));
  std::vector<int32_t> order;
  for (BasePawn* p : zone->MonsterPawns()) order.push_back(p->GetPawnID());
  EXPECT_EQ(order, (std::vector<int32_t>{5, 7, 42, 1}));
  ASSERT_NE(zone->GetMonsterPawnFromTableIndex(9), nullptr);
  // Pawns 7, 42 and 1 share table index 9. Pawn 7 answers because it comes first on the walk,
  // although 42 was added before it.
  EXPECT_EQ(zone->GetMonsterPawnFromTableIndex(9)->GetPawnID(), 7);
  // A mate of the index answers first; a destroyed pawn reads as absent.
  FakePawn* mate = MakePawn(60, ePawnType::MATE, {}, 9);
  zone->AddMatePawn(60, mate);
  EXPECT_EQ(zone->GetPawnFromTableIndex(9), mate);
  // Destroys the object without telling the registry, so the entry is still held and the look-up
  // has to pass over it to reach monster 7.
  engine::Object::DestroyImmediate(mate->gameObject());
  EXPECT_EQ(zone->GetPawnFromTableIndex(9)->GetPawnID(), 7);
  EXPECT_TRUE(zone->MatePawns().empty()) << "the gone pawn is pruned at the walk";
}

TEST_F(Registries, FindPawnLooksInSlotsOthersMonstersNpcsThenMates) {
  FakePawn* own = MakePawn(11, ePawnType::PLAYER);
  zone->AppearMyPawn(0, own);
  // Registered under id 0 on purpose: the look-up of 0 must still answer null, as 0 stands for no
  // pawn there.
  FakePawn* zero = MakePawn(0, ePawnType::MONSTER);
  zone->AddMonsterPawn(0, zero);
  FakePawn* npc = MakePawn(-5, ePawnType::NPC);
  zone->AddNpcPawn(-5, npc);
  // Shares id -5 with the NPC, so the look-up can only answer one of them and shows that NPCs come
  // before mates.
  FakePawn* mate = MakePawn(-5, ePawnType::MATE);
  zone->AddMatePawn(-5, mate);
  FakePawn* dead = MakePawn(30, ePawnType::MONSTER);
  dead->SetState(VORN::ePawnState::STATE_DEAD);
  zone->AddMonsterPawn(30, dead);
  EXPECT_EQ(zone->FindPawnBase(0), nullptr);
  EXPECT_EQ(zone->FindPawnBase(11), own);
  EXPECT_EQ(zone->FindPawnBase(-5), npc);
  // An empty request gives no value at all, which differs from a list that came out empty.
  EXPECT_FALSE(zone->FindPawns({}).has_value());
  const auto found = zone->FindPawns({30, -5, 11, 77});
  ASSERT_TRUE(found.has_value());
  // The result keeps the order of the ids asked for, -5 then 11, not the order in which the
  // registries are searched.
  EXPECT_EQ(*found, (std::vector<BasePawn*>{npc, own})) << "the dead and the absent are left out";
}

TEST_F(Registries, EmptyingTheMapKeepsTheOwnPartyAndNpcsUnlessTheWorldChanges) {
  FakePawn* own = MakePawn(11, ePawnType::PLAYER);
  zone->AppearMyPawn(0, own);
  zone->AddNpcPawn(-1, MakePawn(-1, ePawnType::NPC));
  zone->AddOtherPawn(20, MakePawn(20, ePawnType::PLAYER));
  zone->AddMonsterPawn(30, MakePawn(30, ePawnType::MONSTER));
  zone->AddMatePawn(40, MakePawn(40, ePawnType::MATE));
  zone->AppearPetPawn(5, MakePawn(50, ePawnType::PET));
  zone->ForceDisappearAllPawn(false);
  // Other players go first, then monsters, then mates; a change in that order fails here even if
  // the same pawns leave.
  EXPECT_EQ(pawns->returned, (std::vector<int32_t>{20, 30, 40}));
  EXPECT_EQ(pawns->petsReturned, (std::vector<int32_t>{50}));
  EXPECT_EQ(zone->GetLeaderPawn(), own);
  EXPECT_NE(zone->GetNpcPawn(-1), nullptr);
  // Cleared so that the second call shows only what the first one spared: the party slot, then the
  // NPC.
  pawns->returned.clear();
  zone->ForceDisappearAllPawn(true);
  EXPECT_EQ(pawns->returned, (std::vector<int32_t>{11, -1}));
  EXPECT_EQ(zone->GetLeaderPawn(), nullptr);
  EXPECT_EQ(zone->GetNpcPawn(-1), nullptr);
}

TEST_F(Registries, TheInteractionListHoldsTheFirstFourInRangeAndAnswersTheNearest) {
  // R is 4 (16 squared); the fifth NPC visited is the nearest of all.
  const struct {
    int32_t id;
    float x;
  } npcs[] = {{-1, 1.0f}, {-2, 2.0f}, {-3, 3.0f}, {-4, 3.5f}, {-5, 0.5f}, {-6, 9.0f}};
  for (const auto& n : npcs) {
    FakePawn* p = MakePawn(n.id, ePawnType::NPC, {n.x, 0, 0});
    p->interaction = true;
    zone->AddNpcPawn(n.id, p);
  }
  FakePawn* mute = MakePawn(-7, ePawnType::NPC, {0.1f, 0, 0});
  zone->AddNpcPawn(-7, mute);  // no interaction: never listed
  // Asked from a height of 5 while the NPCs stand at 0. If height counted, they would all be
  // beyond 4, so this also holds the distance to the ground plane.
  BasePawn* answer = zone->FindNearbyInteractionPawn({0, 5, 0});
  ASSERT_NE(answer, nullptr);
  // The cap of four limits the list, not the search: -5 at 0.5 beats -1 at 1.0 although it found
  // no place in the list.
  EXPECT_EQ(answer->GetPawnID(), -5);
  std::vector<int32_t> listed;
  for (const auto& r : zone->InteractionPawnList()) listed.push_back(r->GetPawnID());
  EXPECT_EQ(listed, (std::vector<int32_t>{-1, -2, -3, -4}));
  // One that walks out of range leaves the list.
  zone->GetNpcPawn(-2)->transform()->SetPosition({8, 0, 0});
  // At x = 8 the squared distance is 64, above 16, so -2 drops out and the free place goes to -5.
  // -6 at 9 stays out of range.
  zone->FindNearbyInteractionPawn({0, 0, 0});
  listed.clear();
  for (const auto& r : zone->InteractionPawnList()) listed.push_back(r->GetPawnID());
  EXPECT_EQ(listed, (std::vector<int32_t>{-1, -3, -4, -5}));
}

// At x = 4 the squared distance is exactly 16: the list takes a distance equal to the range, while
// the answer must be strictly nearer.
TEST_F(Registries, APawnExactlyAtTheRangeIsListedButIsNoAnswer) {
  FakePawn* edge = MakePawn(-1, ePawnType::NPC, {4, 0, 0});
  edge->interaction = true;
  zone->AddNpcPawn(-1, edge);
  EXPECT_EQ(zone->FindNearbyInteractionPawn({0, 0, 0}), nullptr);
  ASSERT_EQ(zone->InteractionPawnList().size(), 1u);
  EXPECT_EQ(zone->InteractionPawnList()[0].Get(), edge);
}

}  // namespace
}  // namespace worldtest
