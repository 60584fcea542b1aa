// A hero's stance: the controller of its costume and stance, the weapons
// and fight flag it brings, the wait flag that every way out clears, and
// another player's weapon and back changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Renderer.h"
#include "pawns/core/PawnServices.h"
#include "shell/EventManager.h"
#include "engine/audio/AudioSource.h"
#include "framework/BaseSoundManager.h"
#include "shell/SystemSettingDocument.h"
#include "state/cSkillData.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnModel.h"
#include "shell/AssetManager.h"
#include "shell/Consts.h"
#include "shell/events/EventRecords.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "engine/physics/Colliders.h"
#include "framework/WorldControl.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

// The fixture registers one animator controller, under the name for costume 1000 and stance 10. A
// hero of that pair finds its controller, while stance 11 or another costume serves the tests as
// the case with none.
class pawn_stance : public pawntest::PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    // The Sword stance's controller of the Knight's costume.
    controllerName = VORN::AssetManager::AnimatorControllerName(1000, 10);
    ASSERT_FALSE(controllerName.empty());
    engine::AnimatorOverrideController::RegisterJson(controllerName,
                                                     pawntest::ReadFixture("controllers/PC_Knight_OverrideController.json"));
    // Has to follow the registration, so that the asset manager's locators are rebuilt with the
    // new controller name among them.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  // Rents an own hero with pawn id 61 and unique id 9061 into slot 0 and starts its set-up. The
  // controller load is still pending on return, so callers tick before they look at the stance.
  // Each call replaces `record`, which then belongs to the newest hero only.
  VORN::PlayerPawn* Hero(int64_t stance, int64_t clothes = 1000) {
    record = std::make_shared<VORN::cUserPawnData>(9061, 61, 100, 500);
    record->SetHpMax(1000);
    record->SetupStanceIndex(stance);
    record->SetClothesCostumeIndex(clothes);
    record->SetWeaponCostumeIndex(0);
    dm->SetUserPawnData(0, record);
    auto* pawn = RentNow<VORN::PlayerPawn>(100);
    if (!pawn) return nullptr;
    // The Sword stance holds a sword in the right hand.
    VORN::PawnModel* model = pawn->Model();
    using Info = VORN::sPawnWeaponAttachInfo;
    // Must be filled before InitPawn starts the stance change, which looks here for the weapons of
    // the stance.
    model->WeaponAttachInfos() = {
        Info{"Sword", {{"Common", {Info::sWeaponAttachment{"WPN_Sword", "Sword", model->transform()->Find("WPN Hand R")}}}}}};
    zone.SetUserPawn(0, pawn);
    pawn->InitPawn(record, nullptr);
    return pawn;
  }
  // Reads the flag on the animator itself, which can differ from the pawn's own IsFightMode until
  // a controller is there to take it.
  bool Fight(VORN::PlayerPawn* pawn) {
    return pawn->Model()->animator()->GetBool(VORN::Consts::ANIM_PARAM_HASH_FIGHT);
  }
  std::string controllerName;
  std::shared_ptr<VORN::cUserPawnData> record;
};

TEST_F(pawn_stance, AStanceControllerLoadSetsTheWeaponsAndFight) {
  VORN::PlayerPawn* pawn = Hero(10);
  ASSERT_NE(pawn, nullptr);
  // The party fights when the controller arrives.
  dm->IsMyPawnsAnyFightMode().SetValue(true);
  ASSERT_NE(pawn->StanceBasicTableRecord(), nullptr);
  EXPECT_EQ(pawn->StanceIndex(), 10);
  // The record and the index of the stance are known as soon as InitPawn returns; only the
  // controller has to be waited for.
  EXPECT_TRUE(pawn->IsWaitForStanceChange()) << "the load is pending";
  for (int i = 0; i < 20 && pawn->IsWaitForStanceChange(); ++i) Tick();
  EXPECT_FALSE(pawn->IsWaitForStanceChange());
  EXPECT_FALSE(pawn->IsNotStanceController());
  EXPECT_FALSE(pawn->IsNoWeapon());
  EXPECT_EQ(pawn->Model()->animator()->runtimeAnimatorController()->name(), controllerName);
  EXPECT_TRUE(pawn->IsFightMode());
  // Fight mode was switched on while the load was pending, so the arriving controller has to be
  // given a value that was set before it.
  EXPECT_TRUE(Fight(pawn));
  // The weapons are loaded on their own and may come some frames after the controller.
  Tick(10);
  EXPECT_FALSE(pawn->Model()->Weapons().empty()) << "the stance's weapons";
}

// Three ways for a change to end without a controller, then a change made in a town. Costume 0
// asks for none and so does not mark the hero as lacking one; the other two do.
TEST_F(pawn_stance, EveryEarlyExitOfAStanceChangeClearsTheWaitFlag) {
  struct Case {
    const char* what;
    int64_t stance, clothes;
    bool notController;
  } cases[] = {
      {"costume 0: nothing to load", 10, 0, false},
      {"no controller of that name", 11, 1000, true},
      {"a costume without a record", 10, 4242, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VORN::PlayerPawn* pawn = Hero(c.stance, c.clothes);
    ASSERT_NE(pawn, nullptr);
    // Leaves at once if the flag is already clear, so an exit inside InitPawn and one after a
    // failed load are both accepted, as long as it comes within 20 frames.
    for (int i = 0; i < 20 && pawn->IsWaitForStanceChange(); ++i) Tick();
    EXPECT_FALSE(pawn->IsWaitForStanceChange());
    EXPECT_EQ(pawn->IsNotStanceController(), c.notController);
    if (c.notController) {
      // Held idle and out of fight mode by its first-run stream.
      Tick(10);
      // Fight mode is asked for on purpose: the hero without a controller has to take it back by
      // itself within two frames.
      pawn->SetIsFightMode(true);
      Tick(2);
      EXPECT_FALSE(pawn->IsFightMode());
      EXPECT_EQ(pawn->CurState(), VORN::ePawnState::STATE_IDLE);
    }
    factory->ReturnPawn(pawn);
    // The pool keeps the object, so the pointer may still be read after the return.
    EXPECT_FALSE(pawn->IsWaitForStanceChange());
  }
  // A confirmed change in a town loads the controller without weapon.
  VORN::PlayerPawn* pawn = Hero(10);
  ASSERT_NE(pawn, nullptr);
  Tick(10);
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_CITY);
  VORN::cPawnChangeStance e;
  // The id of the hero that Hero() made, so the change is addressed to this pawn.
  e._pawnId = 61;
  e._stanceBasicTableRecord = VORN::detail::Row(VORN::TableManager::stanceBasicTable(), 11);
  pawn->UpdateCaracterChangeStance(e);
  EXPECT_EQ(pawn->StanceBasicTableRecord()->STANCE_INDEX, 11);
  // The record moves on to the confirmed stance 11 while the index drops to 0, the stance without
  // weapons. Code that needs the real stance in a town must read the record, not the index.
  EXPECT_EQ(pawn->StanceIndex(), 0);
  for (int i = 0; i < 20 && pawn->IsWaitForStanceChange(); ++i) Tick();
  EXPECT_FALSE(pawn->IsWaitForStanceChange());
}

TEST_F(pawn_stance, AnimationRequestsAreSetOnceAndADeadHeroStaysDead) {
  VORN::PlayerPawn* pawn = Hero(10);
  ASSERT_NE(pawn, nullptr);
  Tick(10);
  auto* animator = pawn->Model()->animator();
  using A = VORN::eCharacterAnimation;
  pawn->PlayAnimation(A::MOVE, 0, 0, false);
  EXPECT_TRUE(animator->GetBool(VORN::Consts::ANIM_PARAM_HASH_MOVE));
  // Cleared behind the pawn's back: if the repeated request got through to the animator, it would
  // set the flag to true again.
  animator->SetBool(VORN::Consts::ANIM_PARAM_HASH_MOVE, false);
  pawn->PlayAnimation(A::MOVE, 0, 0, false);
  EXPECT_FALSE(animator->GetBool(VORN::Consts::ANIM_PARAM_HASH_MOVE)) << "a repeat is ignored";
  pawn->PlayAnimation(A::ATTACK, 5, 1, false);
  EXPECT_EQ(animator->GetInteger(VORN::Consts::ANIM_PARAM_HASH_ATTACKCOUNT), 1);
  // The same animation and skill but another attack count is a new request, so the swings of a
  // combo are not swallowed as repeats.
  pawn->PlayAnimation(A::ATTACK, 5, 2, false);
  EXPECT_EQ(animator->GetInteger(VORN::Consts::ANIM_PARAM_HASH_ATTACKCOUNT), 2);
  EXPECT_TRUE(animator->GetBool(VORN::Consts::ANIM_PARAM_HASH_FIGHT));
  pawn->PlayAnimation(A::DEAD, 0, 0, false);
  pawn->PlayAnimation(A::REVIVE, 0, 0, false);
  // The refused revival must not replace the current animation either, or the next death request
  // would no longer count as a repeat.
  EXPECT_EQ(pawn->CurAnimationType(), A::DEAD);
}

// What a hero's sounds ask of the sound manager.
struct StanceSoundLog final : VORN::IPawnSound {
  // The calls in the order they came, each as one line of text, so a single comparison checks the
  // order, the arguments and that nothing else was played.
  std::vector<std::string> played;
  void PlaySE_CharacterAttack(engine::Transform*, std::string_view code, std::string_view stance, int32_t n,
                              float speed) override {
    // std::to_string writes six decimals, so 1.5 becomes 1.500000 and the first four characters
    // leave 1.50.
    played.push_back("attack " + std::string(code) + " " + std::string(stance) + " " + std::to_string(n) + " " +
                     std::to_string(speed).substr(0, 4));
  }
  void PlayVoice_CharacterAttackShout(engine::Transform*, std::string_view code, int32_t n) override {
    played.push_back("shout " + std::string(code) + " " + std::to_string(n));
  }
  void PlaySE_CharacterSkill(engine::Transform*, std::string_view code, std::string_view skill, float) override {
    played.push_back("skill " + std::string(code) + " " + std::string(skill));
  }
  void PlayVoice_CharacterSkill(engine::Transform*, std::string_view code, std::string_view skill) override {
    played.push_back("voice " + std::string(code) + " " + std::string(skill));
  }
  void PlayVoice_CharacterDeathShout(engine::Transform*, std::string_view code) override {
    played.push_back("death " + std::string(code));
  }
};

TEST_F(pawn_stance, ASkillAnimationTakesItsSlotAndItsSpeedFromTheCastTimeAndItsSoundsNeedTheSkillInUse) {
  StanceSoundLog sound;
  // The log takes the place of the sound service before the hero is rented, so that no sound of
  // its set-up is missed.
  VORN::PawnServices::Set({&pawnWorld, &windows, &sound, &camera, &floating});
  VORN::PlayerPawn* pawn = Hero(10);
  ASSERT_NE(pawn, nullptr);
  record->SetTotalSpeedsForTests(3.0f, 1.0f, 1.0f);
  pawn->ApplyTableIndex(100);
  pawn->Init({});
  Tick(10);
  ASSERT_EQ(pawn->PawnCode(), "Knight");
  auto* animator = pawn->Model()->animator();
  using A = VORN::eCharacterAnimation;
  // Skill 601 sits in the second slot of this hero and is played by that slot's parameter; 603 is
  // in none and gets the hash that stands for no parameter.
  EXPECT_EQ(pawn->GetUseSkillAnimatorParameterNameHash(601), VORN::Consts::ANIM_PARAM_HASH_SKILL_02);
  EXPECT_EQ(pawn->GetUseSkillAnimatorParameterNameHash(603), VORN::Consts::ANIM_PARAM_HASH_NONE) << "in no slot";
  // A skill is played as three clips in a row, so the length of a slot is their sum.
  const float slotOne = pawn->GetAnimationLength("Skill_01_01") + pawn->GetAnimationLength("Skill_01_02") +
                        pawn->GetAnimationLength("Skill_01_03");
  // Without this, clips that were not found would give 0 on both sides and the next comparison
  // would pass for nothing.
  EXPECT_GT(slotOne, 0.0f);
  EXPECT_FLOAT_EQ(pawn->GetUseSkillAnimationLength(603), slotOne) << "no slot: the clips of slot 1";
  // No skill in use: nothing beyond the reset, and no skill sound.
  pawn->PlaySkillSound(1.0f);
  pawn->PlayAnimation(A::SKILL, 601, 0, false);
  EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
  pawn->SetCurUseSkillData(VORN::detail::Row(VORN::TableManager::skillBasicTable(), int64_t{601}));
  // The last number differs from the request before, so this one is not dropped as a repeat and
  // can set the speed of the skill now in use.
  pawn->PlayAnimation(A::SKILL, 601, 1, false);
  const float expected = pawn->GetSkillSpeed(pawn->GetUseSkillAnimationLength(601), 1500.0f);
  // A speed of exactly 1 could not be told from the reset, and the next check would pass even if
  // the cast time were ignored.
  EXPECT_NE(expected, 1.0f);
  EXPECT_FLOAT_EQ(animator->speed(), expected);
  EXPECT_TRUE(animator->GetBool(VORN::Consts::ANIM_PARAM_HASH_FIGHT));
  pawn->PlaySkillSound(1.0f);
  pawn->PlayAttackSound(2, 1.5f);
  pawn->PlayDieSound();
  // One skill call gives an effect and a voice, one attack call an effect and a shout with the
  // same number 2. The silent call made before a skill was in use has left no entry.
  EXPECT_EQ(sound.played, (std::vector<std::string>{"skill Knight Guard", "voice Knight Guard", "attack Knight Sword 2 1.50",
                                                    "shout Knight 2", "death Knight"}));
}

TEST_F(pawn_stance, AnUnregisteredSkillDropsItsReservationAndTheLeaderMarksTheMapPortal) {
  VORN::PlayerPawn* pawn = Hero(10);
  ASSERT_NE(pawn, nullptr);
  pawn->Init({});
  Tick(10);
  // Only the leader is meant to mark the portal, so the second half of the test rests on this.
  ASSERT_TRUE(pawn->IsLeader());
  record->ForceReservationSkill(601);
  pawn->SetState(VORN::ePawnState::STATE_BATTLE);
  // The hero under test has id 61, so this event must leave its reservation alone.
  bus->OnSkillUnregistEvent(62, 601);
  EXPECT_TRUE(record->HasReservationUseSkill()) << "another pawn's";
  bus->OnSkillUnregistEvent(61, 602);
  EXPECT_TRUE(record->HasReservationUseSkill()) << "another skill keeps the reservation";
  EXPECT_EQ(pawn->CurState(), VORN::ePawnState::STATE_IDLE);
  // The hero has gone idle although its reservation was kept, so it is put back into battle;
  // otherwise the state check after the matching event would prove nothing.
  pawn->SetState(VORN::ePawnState::STATE_BATTLE);
  bus->OnSkillUnregistEvent(61, 601);
  EXPECT_FALSE(record->HasReservationUseSkill());
  EXPECT_EQ(pawn->CurState(), VORN::ePawnState::STATE_IDLE);

  // A static shared by the whole program. It is cleared here and again at the end, so that neither
  // an earlier test nor this one affects another.
  Arvelin::WorldControl::isTriggerLeader = false;
  // The plain trigger has to come first: once the portal has set the flag and the position, a
  // wrong collider could no longer be seen to leave them untouched.
  for (const char* name : {"GO_Other", "GO_MapPortalCollider"}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({7, 0, 3});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // The callback is called directly through its interface, so no physics step or real overlap is
    // needed.
    static_cast<engine::TriggerReceiver*>(pawn)->OnTriggerEnter(engine::Ref<engine::Collider>(box));
    const bool portal = std::string(name) == "GO_MapPortalCollider";
    EXPECT_EQ(Arvelin::WorldControl::isTriggerLeader, portal) << name;
    EXPECT_EQ(zone.portalPos, portal ? engine::Vector3(7, 0, 3) : engine::Vector3()) << name;
  }
  Arvelin::WorldControl::isTriggerLeader = false;
}

TEST_F(pawn_stance, AnOtherPlayersWeaponAndBackChangesRedressItsHeroWithoutStanceWeaponsInTown) {
  auto data = Other(71);
  data->SetupStanceIndex(10);
  auto* pawn = RentNow<VORN::PlayerPawn>(100);
  ASSERT_NE(pawn, nullptr);
  VORN::PawnModel* model = pawn->Model();
  // Stance 0 takes the first entry, which has nothing for the field motion.
  using Info = VORN::sPawnWeaponAttachInfo;
  // The two entries make a wrong lookup visible: a stance taken as 0 ends at the empty first one
  // and shows no weapon, while stance 10 finds the sword.
  model->WeaponAttachInfos() = {
      Info{"Fist", {}},
      Info{"Sword", {{"Common", {Info::sWeaponAttachment{"WPN_Sword", "Sword", model->transform()->Find("WPN Hand R")}}}}}};
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
  pawn->InitPawn(data, nullptr);
  zone.AddOtherPawn(71, pawn);
  for (int i = 0; i < 20 && pawn->IsWaitForStanceChange(); ++i) Tick();
  Tick(5);
  // Takes away the sword that came with the set-up, so a weapon seen later can come only from an
  // event.
  model->ClearWeapons();
  using T = VORN::eNetCostumeType;
  bus->OnOtherCharacterCostumeChangeEvent(72, data, 0, T::WEAPON);
  // Frames pass even though nothing is expected, so a weapon loaded late for the wrong player
  // would still be seen.
  Tick(5);
  EXPECT_TRUE(model->Weapons().empty()) << "another player's change";
  bus->OnOtherCharacterCostumeChangeEvent(71, data, 0, T::WEAPON);
  Tick(5);
  // The event carries weapon costume 0, so the hero falls back on the weapon of its stance.
  EXPECT_EQ(model->Weapons().size(), 1u) << "the stance's sword";
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_CITY);
  // The event is the same as in the field; only the area has changed, so the missing sword is due
  // to the town.
  bus->OnOtherCharacterCostumeChangeEvent(71, data, 0, T::WEAPON);
  Tick(5);
  EXPECT_TRUE(model->Weapons().empty()) << "a town shows no stance weapon";
  EXPECT_TRUE(model->BackCostumeAttachInfos().BackCostumeKey.empty());
  bus->OnOtherCharacterCostumeChangeEvent(71, data, 3000, T::BACK);
  // The key is set while the event is handled, so no frame is needed before it is read.
  EXPECT_EQ(model->BackCostumeAttachInfos().BackCostumeKey, "BACK_Wing");
}

}  // namespace

namespace {

// The field's answer to a resumed auto move.
struct StanceTestResumingWorld final : VORN::IPawnWorld {
  // Not owned, and null until the test points it at the fixture's zone, which has to happen before
  // a hero asks for the current zone.
  pawntest::FakePawnZone* zone = nullptr;
  bool resume = false;
  int asked = 0;
  VORN::IPawnZoneWorld* curZoneWorld() override { return zone; }
  // Counts each request and gives the prepared answer, so a test can tell a hero that never asked
  // from one that was refused.
  bool SetLastAutoMove() override {
    ++asked;
    return resume;
  }
};

using pawn_hero_life = pawn_stance;

// A confirmed stance change drops the skill of the old stance; a reset
// position clears the battle data; a pooled hero forgets its skill and its
// revival.
TEST_F(pawn_hero_life, AStanceChangeAResetPositionAndThePoolDropTheSkillInUse) {
  VORN::PlayerPawn* hero = Hero(10);
  ASSERT_NE(hero, nullptr);
  Tick(10);
  VORN::cPawnChangeStance e;
  e._pawnId = 61;
  e._stanceBasicTableRecord = VORN::detail::Row(VORN::TableManager::stanceBasicTable(), 11);
  using Info = VORN::sPawnWeaponAttachInfo;
  VORN::PawnModel* model = hero->Model();
  // Added after the sword stance has loaded. It has another key and the other hand, so the weapons
  // of the two stances cannot be mistaken for each other.
  model->WeaponAttachInfos().push_back(
      Info{"Bow", {{"Common", {Info::sWeaponAttachment{"WPN_Axe", "Bow", model->transform()->Find("WPN Hand L")}}}}});
  // Lists the keys of all weapons held, so comparing with a list of one also shows that the old
  // weapon is gone.
  auto weapons = [model] {
    std::vector<std::string> keys;
    for (VORN::WeaponEquipUnit* w : model->Weapons()) keys.push_back(w->WeaponKey());
    return keys;
  };
  ASSERT_EQ(weapons(), std::vector<std::string>{"WPN_Sword"});
  hero->ApplyUseSkill(VORN::cSkillData(601, 1));
  ASSERT_TRUE(hero->HasCurUseSkill());
  hero->UpdateCaracterChangeStance(e);
  // Checked before a frame passes: the skill has to go with the change itself and not when the new
  // stance has loaded.
  EXPECT_FALSE(hero->HasCurUseSkill()) << "the stance change";
  EXPECT_EQ(hero->StanceBasicTableRecord()->STANCE_INDEX, 11);
  Tick(10);
  // The fixture registers no controller for stance 11, yet its weapons have to come.
  EXPECT_EQ(weapons(), std::vector<std::string>{"WPN_Axe"}) << "the bow's weapons";
  // The skill is applied again before each of the next steps, since the step before has just
  // cleared it.
  hero->ApplyUseSkill(VORN::cSkillData(601, 1));
  hero->ResetPosition({3, 0, 3}, engine::Quaternion::identity());
  EXPECT_FALSE(hero->HasCurUseSkill()) << "the reset position";
  hero->ApplyUseSkill(VORN::cSkillData(601, 1));
  hero->SetIsPlayReviveAnim(true);
  factory->ReturnPawn(hero);
  // Read from the pooled object itself: whatever it still held here would pass to the next hero
  // rented from the pool.
  EXPECT_FALSE(hero->HasCurUseSkill()) << "the pool";
  EXPECT_FALSE(hero->IsPlayReviveAnim());
}

// A boss cut scene hides every hero's model and the own control mark and
// shows them again at its end; a hero whose table index is listed invisible
// has its model and marks switched off from its set-up.
TEST_F(pawn_hero_life, HeroesHideDuringACutSceneAndAnInvisibleIndexStaysHidden) {
  VORN::PlayerPawn* hero = Hero(10);
  ASSERT_NE(hero, nullptr);
  Tick(10);
  auto* mark = hero->ControlMark()->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(mark, nullptr) << "the hero template draws its control mark";
  ASSERT_TRUE(hero->Model()->IsShowRenderer());
  bus->OnCharacterActiveRendering(false);
  // The event acts at once, so no frame lies between sending it and looking.
  EXPECT_FALSE(hero->Model()->IsShowRenderer());
  EXPECT_FALSE(mark->enabled());
  bus->OnCharacterActiveRendering(true);
  EXPECT_TRUE(hero->Model()->IsShowRenderer());
  EXPECT_TRUE(mark->enabled());
  factory->ReturnPawn(hero);

  // Another player's observer hero, as it appears.
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex":[101]})"));
  // Index 101 is on the list and 100 is not. The second hero shows that being another player's
  // hero is not by itself a reason to be hidden.
  AppearOther(Other(91, 101));
  AppearOther(Other(92, 100));
  // Waits for the second hero only, for at most 40 frames; the assertion below then makes sure
  // that both have their models.
  for (int i = 0; i < 40 && !(zone.FindPawn(92) && zone.FindPawn(92)->Model()); ++i) Tick();
  auto* observer = dynamic_cast<VORN::PlayerPawn*>(zone.FindPawn(91));
  auto* seen = dynamic_cast<VORN::PlayerPawn*>(zone.FindPawn(92));
  ASSERT_TRUE(observer && seen && observer->Model() && seen->Model());
  Tick(10);
  EXPECT_FALSE(observer->Model()->gameObject()->activeInHierarchy());
  EXPECT_FALSE(observer->Find("ETC")->gameObject()->activeSelf());
  EXPECT_TRUE(seen->Model()->gameObject()->activeInHierarchy());
  EXPECT_TRUE(seen->Find("ETC")->gameObject()->activeSelf());
  // A cut scene's end shows the heroes again, never the observer.
  bus->OnCharacterActiveRendering(false);
  // Hiding and showing make one whole cut scene, and its end must not undo what the list of
  // invisible indexes has decided.
  bus->OnCharacterActiveRendering(true);
  EXPECT_FALSE(observer->Model()->gameObject()->activeInHierarchy());

  // Pooled and bound again for a hero no longer listed: it is seen.
  factory->ReturnPawn(observer);
  Tick();
  // The list is emptied before the hero appears again, because whether it is hidden is decided
  // during its set-up.
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex":[]})"));
  AppearOther(Other(93, 101));
  for (int i = 0; i < 40 && !(zone.FindPawn(93) && zone.FindPawn(93)->Model()); ++i) Tick();
  auto* reused = dynamic_cast<VORN::PlayerPawn*>(zone.FindPawn(93));
  ASSERT_TRUE(reused && reused->Model());
  // Without the same object the checks below would say nothing about a hidden state left over from
  // its former use.
  EXPECT_EQ(reused, observer) << "the pooled hero is reused";
  Tick(10);
  // The set-up has to switch the model and the marks on again, and not merely leave them as the
  // pool hands them over.
  EXPECT_TRUE(reused->Model()->gameObject()->activeInHierarchy());
  EXPECT_TRUE(reused->Find("ETC")->gameObject()->activeSelf());
}

// The sound manager as the boot makes it, with its listener.
class StanceTestSounds final : public Arvelin::BaseSoundManager {
  VORN_ENGINE_TYPE(StanceTestSounds, Arvelin::BaseSoundManager)
};

// A hidden hero gives the listener back to the sound manager only when it
// is an own hero: another player's hidden hero leaves it on the own leader.
TEST_F(pawn_hero_life, OnlyAnOwnHiddenHeroGivesTheListenerBack) {
  auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<StanceTestSounds>();
  // Initialize is a routine that runs on the manager itself, so it needs frames before the
  // listener can be asked for.
  sound->StartRoutine(sound->Initialize());
  Tick(2);
  engine::AudioListener* listener = Arvelin::BaseSoundManager::audioListener();
  ASSERT_NE(listener, nullptr);
  VORN::PlayerPawn* leader = Hero(10);
  ASSERT_NE(leader, nullptr);
  Tick(10);
  ASSERT_TRUE(leader->IsLeader());
  // The starting point: the listener hangs on the leader's transform, so any later change of
  // parent can be seen.
  ASSERT_EQ(listener->transform()->parent(), leader->transform()) << "the own leader hears";

  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex":[101]})"));
  AppearOther(Other(91, 101));
  for (int i = 0; i < 40 && !(zone.FindPawn(91) && zone.FindPawn(91)->Model()); ++i) Tick();
  ASSERT_TRUE(zone.FindPawn(91) && zone.FindPawn(91)->Model());
  Tick(10);
  ASSERT_FALSE(zone.FindPawn(91)->Model()->gameObject()->activeInHierarchy()) << "the other hero is hidden";
  EXPECT_EQ(listener->transform()->parent(), leader->transform()) << "another player's hidden hero";

  // The own leader of a hidden index holds it no longer.
  factory->ReturnPawn(leader);
  Tick();
  // This time the own hero's table index, 100, is listed, ahead of the set-up that reads the list.
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex":[100]})"));
  // Set up as the zone sets an own slot's hero up: its data, then its set-up.
  auto data = std::make_shared<VORN::cUserPawnData>(9062, 62, 100, 500);
  data->SetHpMax(1000);
  dm->SetUserPawnData(0, data);
  auto* hidden = RentNow<VORN::PlayerPawn>(100);
  ASSERT_NE(hidden, nullptr);
  zone.SetUserPawn(0, hidden);
  hidden->ApplyPawnData(data);
  hidden->Init({});
  Tick(10);
  // The hidden hero is the leader, who would otherwise carry the listener. Only then does its
  // absence show that hiding gave it back.
  ASSERT_TRUE(hidden->IsLeader());
  EXPECT_FALSE(hidden->Model()->gameObject()->activeInHierarchy());
  EXPECT_NE(listener->transform()->parent(), hidden->transform()) << "an own hidden hero gives it back";
  using Assets = Arvelin::BaseSingleton<Arvelin::BaseAssetManager, Arvelin::ISingletonDontDestroyable>;
  // The resting place of the listener is the transform of the asset manager's singleton, so it is
  // not left on the pooled leader either.
  EXPECT_EQ(listener->transform()->parent(), Assets::inst()->transform());
  // The document is shared by the program. Left as it is, heroes of index 100 would stay hidden in
  // the tests that follow.
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex":[]})"));
}

// The new leader takes up an interrupted auto move instead of standing idle.
TEST_F(pawn_hero_life, ANewLeaderResumesAnInterruptedAutoMoveBeforeIdling) {
  StanceTestResumingWorld world;
  world.zone = &zone;
  // The service keeps a pointer to this local world, which has its zone set already, so the hero
  // can find the zone from its first frame.
  VORN::PawnServices::Set({&world, &windows, nullptr, &camera, &floating});
  VORN::PlayerPawn* hero = Hero(10);
  ASSERT_NE(hero, nullptr);
  Tick(10);
  for (const bool resume : {true, false}) {
    SCOPED_TRACE(resume ? "a move to resume" : "none");
    world.resume = resume;
    // Counted afresh for each case, so that exactly one request per change of leader is demanded.
    world.asked = 0;
    // The hero starts out moving in both cases: a resumed move has to leave that state alone,
    // while a refused one has to end it.
    hero->SetState(VORN::ePawnState::STATE_MOVE);
    // Slot 0 and the unique id from the record name this very hero as the new leader.
    bus->OnUserChangeLeaderEvent(0, record->CharUid());
    EXPECT_EQ(world.asked, 1);
    EXPECT_EQ(hero->CurState(), resume ? VORN::ePawnState::STATE_MOVE : VORN::ePawnState::STATE_IDLE);
  }
}

}  // namespace
