// A display hero in a stand-in barrack hall on the flat test mesh: the
// select motion's observers set the flags and play the barrack effects
// (kept ones back to the hall's factory when their state ends), the walk to
// the seat ends within a tenth of a unit snapped onto the seat or gives up
// on time; and the costume operations of a hero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/NavMeshAgent.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnModel.h"
#include "state/cUserPawnData.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using VORN::PlayerPawn;

// The barrack hall as the hero sees it: its own effect factory, the turns
// and select sounds asked for.
struct BarrackHall final : VORN::IPawnWorld {
  VORN::IPawnZoneWorld* zone = nullptr;
  VORN::FxFactory* fx = nullptr;
  std::vector<int64_t> turns, sounds;
  int soundsEnded = 0;
  VORN::IPawnZoneWorld* curZoneWorld() override { return zone; }
  VORN::FxFactory* barrackFxFactory() override { return fx; }
  void CharacterRotationOffset(int64_t tableIndex) override { turns.push_back(tableIndex); }
  engine::Routine PlaySelectSound(int64_t characterIndex) override {
    sounds.push_back(characterIndex);
    co_await engine::WaitForSeconds{0.2f};
    ++soundsEnded;
  }
};

class pawn_barrack : public pawntest::PawnTest {
 public:
  void SetUp() override {
    withTrees = false;
    PawnTest::SetUp();
    navtest::PlaceMesh("flat");
    hall.zone = &zone;
    hall.fx = engine::GameObject::Create("BarrackFx")->AddComponent<VORN::FxFactory>();
    VORN::PawnServices::Set({&hall, &windows, nullptr, &camera, &floating});
    // The hall loads its effects beforehand, so a state's effects are
    // handed over in the frame it begins.
    for (const char* motion : {"Barrack_01_01", "Select_01_01", "Select_01_02"})
      for (int i = 0; i < 2; ++i) {
        const std::string name = std::string("FX_Barrack_PC_Knight_01_") + motion + "_Index_" + std::to_string(i);
        pawntest::TestFx::Stays().insert(name);
        hall.fx->PreloadFx(name, false);
      }
    engine::AnimatorController::RegisterJson("PC_BarrackController",
                                             pawntest::ReadFixture("controllers/PC_BarrackController.json"));
    Tick(5);
  }
  // A hero with no pawn data, as the hall shows it, with its attach points.
  PlayerPawn* Hero(const engine::Vector3& at) {
    PlayerPawn* pawn = RentNow<PlayerPawn>(100);
    if (!pawn) return nullptr;
    pawn->transform()->SetParent(nullptr, true);
    pawn->transform()->SetPosition(at);
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    pawn->Init({});
    VORN::PawnModel* model = pawn->Model();
    engine::Transform* point = model->transform();
    model->TmFxBindingsBarrackMotion() = {point, point};
    model->TmFxBindingsSelectMotion1() = {point};
    model->TmFxBindingsSelectMotion2() = {point, point};
    model->WeaponAttachInfos() = {VORN::sPawnWeaponAttachInfo{
        "Sword", {{"Barrack", {{"WPN_Sword", "SwordBack", model->transform()->Find("WPN Spine")}}}}}};
    model->SetupAnimatorController(dynamic_cast<engine::RuntimeAnimatorController*>(
        engine::AssetCatalogue::LoadAsset("PC_BarrackController")));
    return pawn;
  }
  static std::vector<std::string> Kept(PlayerPawn* hero) {
    std::vector<std::string> out;
    for (const auto& h : hero->BarrackReturnFxList())
      if (VORN::FxEntry* e = h.Get()) out.push_back(e->FxName());
    return out;
  }
  size_t Pooled(const char* motion, int index) const {
    return hall.fx->PooledFxCount(std::string("FX_Barrack_PC_Knight_01_") + motion + "_Index_" + std::to_string(index));
  }
  BarrackHall hall;
};

TEST_F(pawn_barrack, TheSelectMotionSetsTheFlagsPlaysTheEffectsAndWalksToTheSeat) {
  PlayerPawn* hero = Hero({0, 0, 0.5f});
  ASSERT_NE(hero, nullptr);
  hero->SetupBarrackWeaponData(100);
  EXPECT_EQ(hero->Model()->BarrackCharIndex(), 100);
  EXPECT_EQ(hero->GetBarrackFxName(1, "Select_01_02"), "FX_Barrack_PC_Knight_01_Select_01_02_Index_1");
  hero->ObservableStateMachineBarrackMotion();
  // The seat on the mesh's surface, where the agent walks.
  const float surface = hero->transform()->position().y;
  engine::GameObject* seat = engine::GameObject::Create("Seat");
  seat->transform()->SetPosition({3.0f, surface, 0.5f});
  seat->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  hero->StartRoutine(hero->GotoBarrackPosition({3.0f, surface, 0.5f}, seat->transform()));
  Tick(8);
  ASSERT_EQ(hero->Model()->Weapons().size(), 1u) << "the barrack weapons";
  // The hall's idle pose: its two kept effects.
  const std::vector<std::string> idle{"FX_Barrack_PC_Knight_01_Barrack_01_01_Index_0",
                                      "FX_Barrack_PC_Knight_01_Barrack_01_01_Index_1"};
  EXPECT_EQ(Kept(hero), idle);
  EXPECT_EQ(hall.fx->ActiveCount(), 2u);
  EXPECT_FALSE(hero->CheckSelectMotion());

  hero->PlayAnimation(VORN::eCharacterAnimation::SELECT);
  Tick(3);
  EXPECT_TRUE(hero->CheckSelectMotion());
  EXPECT_FALSE(hero->FinishSelectMotion());
  EXPECT_EQ(hall.turns, (std::vector<int64_t>{100}));
  EXPECT_EQ(hall.sounds, (std::vector<int64_t>{100}));
  EXPECT_EQ(Pooled("Barrack_01_01", 0) + Pooled("Barrack_01_01", 1), 2u) << "back when the idle pose ended";
  EXPECT_EQ(hall.fx->ActiveCount(), 1u) << "the first part's one effect";
  EXPECT_EQ(Kept(hero), idle) << "the first part's effect is not kept; the list is not emptied";
  EXPECT_EQ(hero->transform()->position(), engine::Vector3(0, surface, 0.5f)) << "no walk before the second part";

  Tick(30);  // the first part lasts half a second
  EXPECT_TRUE(hero->FinishSelectMotion());
  EXPECT_EQ(hall.soundsEnded, 1) << "the select sound ran on the hero";
  EXPECT_EQ(Kept(hero).size(), 4u);
  // The walk's join ends the second part: its kept effects are back.
  EXPECT_EQ(Pooled("Select_01_02", 0) + Pooled("Select_01_02", 1), 2u);
  EXPECT_EQ(hall.fx->ActiveCount(), 1u);
  int frames = 0;
  while (!hero->ArriveBarrackPos() && frames < 600) {
    Tick();
    ++frames;
  }
  ASSERT_TRUE(hero->ArriveBarrackPos());
  EXPECT_NEAR(frames / 60.0f, 2.0f, 0.25f) << "3 units at 1.5 a second";
  EXPECT_EQ(hero->transform()->parent(), seat->transform());
  EXPECT_EQ(hero->transform()->localPosition().x, 0.0f);
  EXPECT_EQ(hero->transform()->localPosition().z, 0.0f);
  EXPECT_EQ(hero->transform()->localRotation(), engine::Quaternion::identity());
  for (VORN::WeaponEquipUnit* w : hero->Model()->Weapons()) EXPECT_FALSE(w->gameObject()->activeSelf());
  Tick(2);
  EXPECT_EQ(Pooled("Barrack_01_01", 0) + Pooled("Barrack_01_01", 1), 2u) << "none returned twice";

  // A deselect drops both flags; the arrival stays.
  hero->PlayAnimation(VORN::eCharacterAnimation::CANCEL);
  Tick(3);
  EXPECT_FALSE(hero->CheckSelectMotion());
  EXPECT_FALSE(hero->FinishSelectMotion());
  EXPECT_TRUE(hero->ArriveBarrackPos());
}

TEST_F(pawn_barrack, AWalkThatCannotEndIsPutOnTheSeatAfterItsTimeOut) {
  PlayerPawn* hero = Hero({0, 0, 0.5f});
  ASSERT_NE(hero, nullptr);
  hero->ObservableStateMachineBarrackMotion();
  engine::GameObject* seat = engine::GameObject::Create("Seat");
  seat->transform()->SetPosition({60.0f, 0.0f, 0.5f});
  // Off the mesh: the agent finds no way there.
  hero->StartRoutine(hero->GotoBarrackPosition({60.0f, 0.0f, 0.5f}, seat->transform()));
  bool waited = false;
  hero->StartRoutine([](PlayerPawn* h, bool* done) -> engine::Routine {
    co_await h->WaitUntil_ArriveBarrackPos();
    *done = true;
  }(hero, &waited));
  hero->PlayAnimation(VORN::eCharacterAnimation::SELECT);
  Tick(9 * 60);
  EXPECT_FALSE(hero->ArriveBarrackPos());
  Tick(60 + 2);
  EXPECT_TRUE(hero->ArriveBarrackPos()) << "ten seconds";
  EXPECT_TRUE(waited);
  EXPECT_EQ(hero->transform()->parent(), seat->transform());
  EXPECT_EQ(hero->transform()->position(), engine::Vector3(60.0f, 0.0f, 0.5f));

  // A select motion that never finishes: the walk gives up too (no seat:
  // it stays where it was put).
  PlayerPawn* idle = Hero({1, 0, 1});
  ASSERT_NE(idle, nullptr);
  idle->StartRoutine(idle->GotoBarrackPosition({2.0f, 0.0f, 1.0f}, nullptr));
  Tick(10 * 60 + 2);
  EXPECT_TRUE(idle->ArriveBarrackPos());
  EXPECT_EQ(idle->transform()->position(), engine::Vector3(2.0f, 0.0f, 1.0f));
}

TEST_F(pawn_barrack, CostumeOperationsKeepOrDropTheBackCostumeIndex) {
  auto record = std::make_shared<VORN::cUserPawnData>(9061, 61, 100, 500);
  dm->SetUserPawnData(0, record);
  PlayerPawn* hero = RentNow<PlayerPawn>(100);
  ASSERT_NE(hero, nullptr);
  hero->ApplyPawnData(record);
  hero->Init({});
  EXPECT_EQ(hero->AttackType(), VORN::TableManager::characterBasicTable()->GetRecord(100)->ATTACK_TYPE);
  VORN::PawnModel* model = hero->Model();
  ASSERT_NE(model, nullptr);
  model->SetTmBack(model->transform()->Find("Back"));
  hero->SetupBackCostume(5001);
  EXPECT_EQ(record->BackCostumeIndex(), 5001);
  Tick(8);
  hero->ClearBackCostume(false);
  EXPECT_EQ(record->BackCostumeIndex(), 5001) << "removed, index kept";
  hero->ShowBackCostume(5001, 0);
  EXPECT_EQ(record->BackCostumeIndex(), 5001);
  hero->ClearBackCostume(true);
  EXPECT_EQ(record->BackCostumeIndex(), 0) << "unequipped";

  // The stance weapon's completion runs once the model has set it up.
  int done = 0;
  model->WeaponAttachInfos() = {VORN::sPawnWeaponAttachInfo{
      "Sword", {{"Common", {{"WPN_Sword", "Sword", model->transform()->Find("WPN Hand R")}}}}}};
  hero->SetupStanceWeapon(10, 0, [&done] { ++done; });
  Tick(8);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(model->Weapons().size(), 1u);
}

}  // namespace
