// The pawns' visual models on the test clock: the parameter vocabulary, the
// cached parameters and clips, the clip events relayed to the pawn, the
// weapons per stance, motion and costume, the level of detail, the fades, the
// head look-at and the pets waiting for their owners.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/behavior/BehaviorTree.h"
#include "pawns/model/LookAtIK.h"
#include "pawns/model/sPawnAnimationParameterNameHash.h"
#include "shell/Consts.h"
#include "state/cPetData.h"
#include "tables/gen/cWeaponReinEffectTable.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace pawntest {
namespace {

using VORN::ePawnState;

// A monster that keeps what its model relays.
class RelayPawn : public VORN::MonsterPawn {
  VORN_ENGINE_TYPE(RelayPawn, VORN::MonsterPawn)

 public:
  // What arrived, in order. The overrides do not call the base class, so a relayed event leaves a
  // line here and has no other effect on the pawn.
  std::vector<std::string> heard;
  void TargetHit(int32_t hitCount) override { heard.push_back("TargetHit " + std::to_string(hitCount)); }
  void PlayFootStep() override { heard.push_back("Footstep"); }
  // The completion callback and the position are dropped. The callback is not called, so nothing
  // that waits for the effect's end will go on in these tests.
  void PlayFx(const std::string& name, FxDone, int32_t fxType, const engine::Vector3&) override {
    heard.push_back("PlayFx " + name + " " + std::to_string(fxType));
  }
};

// Common ground for the model tests: rents heroes from the factory and condenses sampled material
// values. The weapon, level-of-detail and fade fixtures below derive from it.
class pawn_model : public PawnTest {
 public:
  // A bound pawn of table index 100 (hero) with its model.
  // Rented as the factory rents another player's hero: by its look.
  VORN::PlayerPawn* Hero(int32_t id = 30) {
    // The data comes first because the rent needs its costume index. The result is null when no
    // pawn was handed over, and then nothing is bound.
    const auto data = Other(id);
    VORN::PlayerPawn* pawn = RentNow<VORN::PlayerPawn>(100, data->ClothesCostumeIndex());
    if (pawn) pawn->InitPawn(data, nullptr);
    return pawn;
  }
  // The values in the order taken, each change once (exact float values).
  static std::vector<float> Distinct(const std::vector<float>& values) {
    // Compares with the last value kept, not with all of them, so a value that returns later is
    // listed again: 0, 0.1, 0.1, 0 gives 0, 0.1, 0. The fade tests need this to see the clearing
    // write.
    std::vector<float> out;
    for (float v : values)
      if (out.empty() || out.back() != v) out.push_back(v);
    return out;
  }
};

TEST_F(pawn_model, TheVocabularyAnswersBothWays) {
  const auto names = VORN::sPawnAnimationParameterNameHash::Names();
  // A change to the vocabulary must change this count too. The hero's controller below is expected
  // to carry 38 of these names.
  ASSERT_EQ(names.size(), 39u);
  for (std::string_view name : names) {
    int32_t hash = 0;
    std::string back;
    EXPECT_TRUE(VORN::sPawnAnimationParameterNameHash::TryGetParameterNameHash(name, hash)) << name;
    // Three sources must agree on the number: the vocabulary, the constants' helper and the
    // animator. The setters take the constants and hand them to the animator, so a difference
    // would address another parameter or none.
    EXPECT_EQ(hash, VORN::Consts::AnimatorParameterHash(std::string(name))) << name;
    EXPECT_EQ(hash, engine::Animator::StringToHash(name)) << "one hash function: " << name;
    EXPECT_TRUE(VORN::sPawnAnimationParameterNameHash::TryGetParameterName(hash, back));
    EXPECT_EQ(back, name);
  }
  // Spot checks that the hash constants equal what the animator computes from the text at run
  // time.
  EXPECT_EQ(engine::Animator::StringToHash("Attack_03"), VORN::Consts::ANIM_PARAM_HASH_ATTACK_03);
  EXPECT_EQ(engine::Animator::StringToHash("Quest_02"), VORN::Consts::ANIM_PARAM_HASH_QUEST_02);
  // Near misses: another letter case, a number past the range, an empty name, a name with a
  // suffix, and a parameter the controller has but the vocabulary lacks.
  for (const char* outside : {"attack", "Skill_06", "", "None2", "Blend_Custom"}) {
    // Preset to 1, so that the check below sees the failed lookup write its output and not just
    // leave it alone.
    int32_t hash = 1;
    std::string back;
    EXPECT_FALSE(VORN::sPawnAnimationParameterNameHash::TryGetParameterNameHash(outside, hash)) << outside;
    EXPECT_EQ(hash, VORN::Consts::ANIM_PARAM_HASH_NONE) << outside;
    // Flipping the lowest bit turns the hash into a number that no vocabulary name has, so the
    // reverse lookup must fail and fall back to the text "None".
    EXPECT_FALSE(VORN::sPawnAnimationParameterNameHash::TryGetParameterName(engine::Animator::StringToHash(outside) ^ 1, back));
    EXPECT_EQ(back, "None");
  }
}

TEST_F(pawn_model, ParametersAndClipsAreCachedFromTheController) {
  VORN::PlayerPawn* pawn = Hero();
  ASSERT_NE(pawn, nullptr);
  VORN::PawnModel* model = pawn->Model();
  ASSERT_NE(model, nullptr);
  // 38 vocabulary names of the controller; its two own names are not kept.
  EXPECT_EQ(model->AnimatorParameters().size(), 38u);
  EXPECT_TRUE(model->MatchAnimatorParameter(VORN::Consts::ANIM_PARAM_HASH_MOVESPEED,
                                            engine::AnimatorControllerParameterType::Float));
  EXPECT_TRUE(model->MatchAnimatorParameter(VORN::Consts::ANIM_PARAM_HASH_DIE,
                                            engine::AnimatorControllerParameterType::Trigger));
  // The controller does hold this parameter, but the model's table keeps vocabulary names alone,
  // so it is answered as not existing.
  EXPECT_FALSE(model->ExistsAnimatorParameter(engine::Animator::StringToHash("Blend_Custom")));
  const engine::AnimationClip* attack = model->GetClip("Attack_01_01");
  ASSERT_NE(attack, nullptr);
  EXPECT_FLOAT_EQ(attack->length, 0.9f);
  // The delay is derived from the clip: a death clip of 1.6 s gives 1.5 s.
  EXPECT_FLOAT_EQ(model->DeadFxDelayTime(), 1.5f) << "the death clip's length less 0.1 s";
  ASSERT_NE(model->TmCameraTarget(), nullptr) << "made at the hit target, Root/Bip01";
  EXPECT_EQ(model->TmCameraTarget()->position(), model->TmHitTarget()->position());
  EXPECT_EQ(model->TmHead()->name(), "Head");
  ASSERT_NE(pawn->BarTarget(), nullptr);
  // The bar hangs above the head bone by a fixed 0.35, so it follows the model's height and not
  // the pawn's root.
  EXPECT_NEAR(pawn->BarTarget()->position().y, model->TmHead()->position().y + 0.35f, 1e-4f);
}

// The parameter table is one for all models of a controller: a model that
// takes another controller must answer that one's parameters, and again the
// first one's when it takes that back.
TEST_F(pawn_model, AnotherControllerBringsItsOwnParameters) {
  VORN::PlayerPawn* pawn = Hero();
  ASSERT_NE(pawn, nullptr);
  VORN::PawnModel* model = pawn->Model();
  using C = VORN::Consts;
  using T = engine::AnimatorControllerParameterType;
  // One controller and what the model must answer for it: how many parameters are kept, and
  // whether MoveSpeed exists as a float and Run as a bool.
  struct Case {
    const char* controller;
    size_t count;
    bool moveSpeedFloat;
    bool runBool;
  };
  // The pet controller is taken twice with the hero's between them. The last row would fail if the
  // hero's 38 parameters were still answered after the change back.
  const Case cases[] = {
      {"PET_FollowController", 2, false, true},
      {"PC_CommonController", 38, true, true},
      {"PET_FollowController", 2, false, true},
  };
  for (const Case& c : cases) {
    model->SetupAnimatorController(controllers[c.controller]);
    EXPECT_EQ(model->AnimatorParameters().size(), c.count) << c.controller;
    EXPECT_EQ(model->MatchAnimatorParameter(C::ANIM_PARAM_HASH_MOVESPEED, T::Float), c.moveSpeedFloat) << c.controller;
    EXPECT_EQ(model->MatchAnimatorParameter(C::ANIM_PARAM_HASH_RUN, T::Bool), c.runBool) << c.controller;
    // Setting a parameter the controller lacks must do nothing. The animator is then read
    // directly: 3 under the hero's controller, 0 under the pet's, which has no MoveSpeed.
    model->SetAnimatorParameterFloat(C::ANIM_PARAM_HASH_MOVESPEED, 3.0f);
    EXPECT_EQ(model->animator()->GetFloat(C::ANIM_PARAM_HASH_MOVESPEED), c.moveSpeedFloat ? 3.0f : 0.0f)
        << c.controller;
  }
}

TEST_F(pawn_model, TypedSettersIgnoreParametersOfAnotherType) {
  VORN::PlayerPawn* pawn = Hero();
  ASSERT_NE(pawn, nullptr);
  VORN::PawnModel* model = pawn->Model();
  engine::Animator* a = model->animator();
  using C = VORN::Consts;
  // One call through the model and one look at the animator itself, so the check does not depend
  // on the model's own view of the parameter.
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<bool()> took;
  };
  // The rows share one animator and run in order, so a value stays for the rows after it. Refused
  // writes therefore use a new number: MoveSpeed still holds 2.5 when 7 is refused, and 4 when 9
  // is refused.
  const Case cases[] = {
      {"float on a float", [&] { model->SetAnimatorParameterFloat(C::ANIM_PARAM_HASH_MOVESPEED, 2.5f); },
       [&] { return a->GetFloat(C::ANIM_PARAM_HASH_MOVESPEED) == 2.5f; }},
      {"int on a float", [&] { model->SetAnimatorParameterInt(C::ANIM_PARAM_HASH_MOVESPEED, 7); },
       [&] { return a->GetFloat(C::ANIM_PARAM_HASH_MOVESPEED) == 7.0f; }},
      {"bool on a bool", [&] { model->SetAnimatorParameterBool(C::ANIM_PARAM_HASH_FIGHT, true); },
       [&] { return a->GetBool(C::ANIM_PARAM_HASH_FIGHT); }},
      {"trigger on a bool", [&] { model->SetAnimatorParameterTrigger(C::ANIM_PARAM_HASH_RUN); },
       [&] { return a->GetBool(C::ANIM_PARAM_HASH_RUN); }},
      {"int on an int", [&] { model->SetAnimatorParameterInt(C::ANIM_PARAM_HASH_ATTACKCOUNT, 3); },
       [&] { return a->GetInteger(C::ANIM_PARAM_HASH_ATTACKCOUNT) == 3; }},
      {"bool on an int", [&] { model->SetAnimatorParameterBool(C::ANIM_PARAM_HASH_SKILLVALUE, true); },
       [&] { return a->GetInteger(C::ANIM_PARAM_HASH_SKILLVALUE) != 0; }},
      {"trigger by name", [&] { model->SetAnimatorParameter(std::string_view("Die")); },
       [&] { return a->GetBool(C::ANIM_PARAM_HASH_DIE); }},
      {"a name outside the vocabulary", [&] { model->SetAnimatorParameter(std::string_view("LegacyFlag"), true); },
       [&] { return a->GetBool(engine::Animator::StringToHash("LegacyFlag")); }},
      {"PlayAnimation float", [&] { model->PlayAnimation("MoveSpeed", 4.0f); },
       [&] { return a->GetFloat(C::ANIM_PARAM_HASH_MOVESPEED) == 4.0f; }},
      {"PlayAnimation int on a float", [&] { model->PlayAnimation("MoveSpeed", int32_t{9}); },
       [&] { return a->GetFloat(C::ANIM_PARAM_HASH_MOVESPEED) == 9.0f; }},
      {"PlayAnimation trigger with any value", [&] { model->PlayAnimation("Revive", 1.0f); },
       [&] { return a->GetBool(C::ANIM_PARAM_HASH_REVIVE); }},
  };
  // Matched to the rows above by position, so a row added or moved there needs the same change
  // here. False marks a write that must be ignored: an int on a float, a trigger on a bool, a bool
  // on an int, a name outside the vocabulary.
  const bool expected[] = {true, false, true, false, true, false, true, false, true, false, true};
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].set();
    EXPECT_EQ(cases[i].took(), expected[i]) << cases[i].what;
  }
}

TEST_F(pawn_model, GetClipAnswersTheOverrideAtTheBasePosition) {
  VORN::PlayerPawn* pawn = Hero();
  VORN::PawnModel* model = pawn->Model();
  // Replaces the controller the hero was rented with; from here clips are asked for by the base
  // controller's names and answered from the override.
  model->SetupAnimatorController(controllers["PC_Knight_OverrideController"]);
  const engine::AnimationClip* idle = model->GetClip("Idle_01_01");
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->name, "Idle_Knight") << "the base's name, the override's clip";
  const engine::AnimationClip* cached = nullptr;
  // The lookups differ in their key. GetClip translates a base name to the clip at that position,
  // while TryGetClip knows a clip by its own name, so the replaced Idle_01_01 is not found and
  // Attack_Knight_01 is.
  EXPECT_FALSE(model->TryGetClip("Idle_01_01", cached)) << "the cache holds the clips played";
  EXPECT_TRUE(model->TryGetClip("Attack_Knight_01", cached));
  // A position the override leaves alone answers the base clip itself, and a name found nowhere
  // answers null.
  EXPECT_EQ(model->GetClip("Move_01_01")->name, "Move_01_01") << "kept by the override";
  EXPECT_EQ(model->GetClip("Nowhere_01_01"), nullptr);
}

TEST_F(pawn_model, ClipEventsReachThePawnAtTheirTimes) {
  auto* pawn = RentNow<RelayPawn>(500);
  ASSERT_NE(pawn, nullptr);
  pawn->InitPawn(Monster(70, 500), nullptr);
  // The clip alone: the monster tree's idle would take the attack back.
  pawn->BehaviorTree()->DisableBehavior();
  pawn->Model()->SetAnimatorParameterBool(VORN::Consts::ANIM_PARAM_HASH_ATTACK_01, true);
  // Stays at -1 when nothing is heard within 60 frames, one second of test time, and the range
  // check below then fails.
  int hitFrame = -1;
  for (int frame = 1; frame <= 60 && hitFrame < 0; ++frame) {
    Tick();
    if (!pawn->heard.empty()) hitFrame = frame;
  }
  // Entered on the first step, then 0.4 s of clip: the 25th frame at 60 fps.
  EXPECT_NEAR(hitFrame, 26, 1);
  // The whole list is compared, so a second hit or an early footstep in the same frame would show
  // as well.
  EXPECT_EQ(pawn->heard, (std::vector<std::string>{"TargetHit 1"}));
  // 13 frames are about 0.22 s more, which carries the clip past its footstep event.
  Tick(13);
  EXPECT_EQ(pawn->heard.back(), "Footstep");
  // Built by hand with a function name and a text but no number; the pawn must then hear -2 as the
  // effect type.
  engine::AnimationEvent fx;
  fx.functionName = "PlayFx";
  fx.stringParameter = "FX_Dust";
  pawn->Model()->OnAnimatorEvent(fx);
  EXPECT_EQ(pawn->heard.back(), "PlayFx FX_Dust -2");
  factory->ReturnPawn(pawn);
  // Counted and not compared by content: "TargetHit 1" is in the list already, so its presence
  // would prove nothing.
  const size_t before = pawn->heard.size();
  pawn->Model()->OnAnimationEvent("TargetHit");
  EXPECT_EQ(pawn->heard.size(), before + 1) << "the model keeps its owner while pooled";
}

// The weapons per stance, motion and costume on a hero model whose template
// holds: stance "Sword" twice (the later wins), "Lance" with four slots.
class pawn_model_weapons : public pawn_model {
 public:
  // A fatal failure in here keeps googletest from running the test body, so the tests may use pawn
  // and model without checking them for null.
  void SetUp() override {
    pawn_model::SetUp();
    pawn = Hero();
    ASSERT_NE(pawn, nullptr);
    model = pawn->Model();
    auto bone = [this](const char* name) { return model->transform()->Find(name); };
    using Info = VORN::sPawnWeaponAttachInfo;
    // The bone is looked up at once, so the model must already stand when a slot is built. The
    // bones named here are direct paths below the model's root.
    auto slot = [&](const char* key, const char* name, const char* parent) {
      return Info::sWeaponAttachment{key, name, bone(parent)};
    };
    // A reference to the model's own list: the assignment below replaces the template's data in
    // place, and the next stance set-up reads it.
    auto& infos = model->WeaponAttachInfos();
    // The order carries meaning. The first entry serves stance 0 and unknown stances, and the
    // third repeats the first one's code to show which wins. Lance has bones but no weapon keys,
    // so what it holds has to come from a costume.
    infos = {
        Info{"Sword",
             {{"Common", {slot("WPN_Sword", "Sword", "WPN Hand R")}},
              {"Barrack", {slot("WPN_Sword", "SwordBack", "WPN Spine")}}}},
        Info{"Bow", {{"Common", {slot("WPN_Axe", "Bow", "WPN Hand L")}}}},
        Info{"Sword",
             {{"Common", {slot("WPN_Sword", "Sword", "WPN Hand R"), slot("WPN_Shield", "Shield", "WPN Hand L")}}}},
        Info{"Lance",
             {{"Common",
               {slot("", "", "WPN Hand R"), slot("", "", "WPN Hand L"), slot("", "", "WPN Spine"),
                slot("", "", "Back")}}}},
    };
  }
  // The loaded weapons as "mesh@bone", sorted. (A pooled unit keeps the
  // object name it was made with.)
  std::vector<std::string> Loaded() {
    // Weapons arrive on later frames, so a list read straight after the set-up would be short.
    // Eight frames are enough for these loads.
    Tick(8);
    std::vector<std::string> out;
    for (VORN::WeaponEquipUnit* w : model->Weapons())
      out.push_back(w->WeaponKey() + "@" + w->transform()->parent()->name());
    // The order in which units arrive is not part of the rule under test; sorting keeps the
    // comparison free of it.
    std::sort(out.begin(), out.end());
    return out;
  }
  VORN::PlayerPawn* pawn = nullptr;
  VORN::PawnModel* model = nullptr;
};

TEST_F(pawn_model_weapons, StanceMotionAndCostumeChooseTheWeapons) {
  struct Case {
    // Stance codes are given by table index: the rows use 10 for Sword, 11 for Bow and 12 for
    // Lance. Costume 0 means none, so the template's own weapon keys apply.
    const char* what;
    int64_t stance, costume;
    const char* motion;
    std::vector<std::string> weapons;
  };
  // With three costume names, slot i takes name i modulo 3: slots 0, 1 and 2 get sword, shield and
  // axe, and slot 3 at "Back" gets the sword again. Under costume 2002 the spine slot stays bare
  // as well. The unknown stance 99 shows one sword and no shield, which tells the first Sword
  // entry from the later one.
  const Case cases[] = {
      {"stance 0 takes the first entry's barrack weapons", 0, 0, "Barrack", {"WPN_Sword@WPN Spine"}},
      {"the later entry of a code wins", 10, 0, "Common", {"WPN_Shield@WPN Hand L", "WPN_Sword@WPN Hand R"}},
      {"a costume names the weapons", 11, 2000, "Common", {"WPN_Sword@WPN Hand L"}},
      {"four slots repeat the costume's three", 12, 2001, "Common",
       {"WPN_Axe@WPN Spine", "WPN_Shield@WPN Hand L", "WPN_Sword@Back", "WPN_Sword@WPN Hand R"}},
      {"an empty second name leaves slot 1 bare; slot 3 repeats slot 0", 12, 2002, "Common",
       {"WPN_Sword@Back", "WPN_Sword@WPN Hand R"}},
      {"a stance the template lacks takes the first entry", 99, 0, "Common", {"WPN_Sword@WPN Hand R"}},
      {"a motion the entry lacks loads nothing", 10, 0, "Stand", {}},
  };
  // One model runs through the rows, so each set-up must also take away the weapons of the one
  // before. The last row expects an empty list though the row before it loaded a sword.
  for (const Case& c : cases) {
    model->SetupStanceWeapon(c.stance, c.costume, 0, c.motion, nullptr);
    EXPECT_EQ(Loaded(), c.weapons) << c.what;
  }
  model->SetupStanceWeapon(12, 2002, 0, "Common", nullptr);
  Tick(8);
  // One place per slot, kept for a bare slot too, so that an index here names the same slot as in
  // the attach data.
  ASSERT_EQ(model->TmWpnEffectPoints().size(), 4u);
  EXPECT_TRUE(model->TmWpnEffectPoints()[0]) << "slot 0's weapon has its effect point";
  EXPECT_FALSE(model->TmWpnEffectPoints()[1]) << "slot 1 has no weapon";
}

// The template's written attach data: entries of one stance and motion are
// its slots in order, the bones are found once the model stands, and a
// malformed description is refused whole, leaving the data it had.
TEST_F(pawn_model_weapons, TheTemplatesDescriptionHangsEachStancesWeaponsOnItsBones) {
  // An entry has five fields between commas: stance code, motion, weapon key, unit name and bone.
  // Entries are parted by semicolons, and the blank before "Bow" must be ignored. Sword's entries
  // are deliberately scattered, so they have to be gathered by code and not by neighbourhood.
  model->SetWeaponAttachDescription(
      "Sword,Common,WPN_Sword,Sword,WPN Hand R; Bow,Common,WPN_Axe,Bow,WPN Hand L;"
      "Sword,Common,WPN_Shield,Shield,WPN Hand L;Sword,Barrack,WPN_Sword,SwordBack,WPN Spine;"
      "Bow,Common,,,WPN Spine;Lance,Common,WPN_Sword,Lance,No Such Bone");
  // Six entries make three codes, listed in the order they first appear: Sword, Bow, Lance.
  ASSERT_EQ(model->WeaponAttachInfos().size(), 3u);
  struct Case {
    int64_t stance;
    const char* motion;
    std::vector<std::string> weapons;
  };
  // The shield, third in the text, becomes Sword's second Common slot, while the entry for Barrack
  // stays a motion of its own.
  const Case cases[] = {
      {10, "Common", {"WPN_Shield@WPN Hand L", "WPN_Sword@WPN Hand R"}},
      {10, "Barrack", {"WPN_Sword@WPN Spine"}},
      {11, "Common", {"WPN_Axe@WPN Hand L"}},  // its empty second slot stays bare
  };
  for (const Case& c : cases) {
    model->SetupStanceWeapon(c.stance, 0, 0, c.motion, nullptr);
    EXPECT_EQ(Loaded(), c.weapons) << c.stance << " " << c.motion;
  }
  // Still the set-up of the loop's last row. The second slot has neither key nor name, yet it
  // keeps its place.
  EXPECT_EQ(model->TmWpnEffectPoints().size(), 2u) << "the bow's two slots";
  // Index 2 is Lance, the third code to appear. Its slot is kept with an empty bone, so one
  // unknown bone does not refuse the whole description.
  const auto& lance = model->WeaponAttachInfos()[2].MotionAttachments[0].WeaponAttachments[0];
  EXPECT_FALSE(lance.ParentTM) << "a bone the model lacks is named in the log, not guessed";

  // In order: a field too few, a field too many, no code, no motion, no bone, and a good entry
  // followed by a broken one. An empty weapon key with an empty name is allowed, as the bow's
  // second slot shows; the other three fields must be filled.
  const char* malformed[] = {"Sword,Common,WPN_Sword,Sword", "Sword,Common,WPN_Sword,Sword,WPN Hand R,extra",
                             ",Common,WPN_Sword,Sword,WPN Hand R", "Sword,,WPN_Sword,Sword,WPN Hand R",
                             "Sword,Common,WPN_Sword,Sword,", "Sword,Common,A,B,WPN Hand R;Bow"};
  for (const char* text : malformed) {
    EXPECT_THROW(model->SetWeaponAttachDescription(text), std::invalid_argument) << text;
    // The last text holds one good entry before the broken one. Three codes still standing shows
    // that parsing finishes before the model's data is touched.
    EXPECT_EQ(model->WeaponAttachInfos().size(), 3u) << text;
  }
}

TEST_F(pawn_model_weapons, RefinedCostumeWeaponsAndTheGlow) {
  // Refine count 9 on a costume weapon that also has a glow. The glow's name stays known to the
  // unit while the effect itself is held back.
  model->SetupStanceWeapon(11, 2000, 9, "Common", nullptr);
  Tick(8);
  auto weapons = model->Weapons();
  ASSERT_EQ(weapons.size(), 1u);
  EXPECT_EQ(weapons[0]->RefineCount(), 9);
  EXPECT_FALSE(weapons[0]->IsCostumeEffectShown()) << "a refined weapon shows its refine effect";
  EXPECT_EQ(weapons[0]->CostumeEffectName(), "FX_Sword_Glow");
  // Stance, costume and motion are the same as before and the refine count alone differs, so the
  // set-up may not be skipped as unchanged.
  model->SetupStanceWeapon(11, 2000, 0, "Common", nullptr);
  Tick(8);
  // Read again, since the set-up replaces the model's weapons and the copied list would still name
  // the earlier unit.
  weapons = model->Weapons();
  ASSERT_EQ(weapons.size(), 1u);
  EXPECT_TRUE(weapons[0]->IsCostumeEffectShown());
}

// The refine effect's column by refine count, and a row for the weapon's own
// key winning over the kind's default name (the sword is a blunt here).
TEST_F(pawn_model_weapons, TheRefineEffectByCountAndWeaponKey) {
  // The default row fills the columns 07, 09, 12 and 15. The weapon's own row fills 07 and leaves
  // 09 empty, to show that an empty cell in a matching row is an answer and not a reason to go
  // back to the default.
  const auto rows = [](bool ownRow) {
    nlohmann::json r = nlohmann::json::array();
    r.push_back({{"WPN_TYPE", "BLUNT"}, {"PAWN_NAME", "WPN_Blunt"}, {"REIN_EFFECT_ASSETKEY_07", "K_REIN_07"},
                 {"REIN_EFFECT_ASSETKEY_09", "K_REIN_09"}, {"REIN_EFFECT_ASSETKEY_12", "K_REIN_12"},
                 {"REIN_EFFECT_ASSETKEY_15", "K_REIN_15"}});
    if (ownRow)
      r.push_back({{"WPN_TYPE", "BLUNT"}, {"PAWN_NAME", "WPN_Sword"}, {"REIN_EFFECT_ASSETKEY_07", "K_REIN_OWN"},
                   {"REIN_EFFECT_ASSETKEY_09", ""}});
    return r;
  };
  // The column is the highest step not above the refine count: 6 has none, 8 takes 07, 11 takes
  // 09, 14 takes 12, and 20 stays at 15. With the weapon's own row, 7 gives that row's effect and
  // 9 gives none.
  struct Case {
    int32_t refine;
    bool ownRow;
    const char* rented;  // "" none
  } cases[] = {{6, false, ""},           {7, false, "FX_Rein_07"},  {8, false, "FX_Rein_07"},
               {9, false, "FX_Rein_09"}, {11, false, "FX_Rein_09"}, {12, false, "FX_Rein_12"},
               {14, false, "FX_Rein_12"}, {15, false, "FX_Rein_15"}, {20, false, "FX_Rein_15"},
               {7, true, "FX_Rein_Own"}, {9, true, ""}};
  for (const Case& c : cases) {
    TableRows(VORN::TableManager::weaponReinEffectTable(), rows(c.ownRow));
    // Emptied per row, so that an effect rented for an earlier refine count is not taken for this
    // one's.
    zone.fxRented.clear();
    model->SetupStanceWeapon(11, 2000, c.refine, "Common", nullptr);
    Tick(8);
    auto weapons = model->Weapons();
    ASSERT_EQ(weapons.size(), 1u);
    VORN::WeaponEquipUnit* w = weapons[0];
    std::string rented;
    // The list also records other effects, so names are filtered: rfind with position 0 is a test
    // for the prefix. Effects already destroyed answer null and are skipped.
    for (const auto& fx : zone.fxRented)
      if (engine::GameObject* go = fx.Get(); go && go->name().rfind("FX_Rein", 0) == 0) rented = go->name();
    EXPECT_EQ(rented, c.rented) << "refine " << c.refine << (c.ownRow ? " own row" : "");
    // The first character of an empty text is 0, so this expects an effect exactly where the row
    // names one.
    EXPECT_EQ(w->EffectRefine() != nullptr, *c.rented != 0) << "refine " << c.refine;
    if (w->EffectRefine()) { EXPECT_TRUE(w->EffectRefine()->activeSelf()); }
    ASSERT_NE(w->EffectCostume(), nullptr);
    // Holds for refine 6 and for the empty cell as well, where no refine effect exists: the glow
    // gives way to the refine count, not to a loaded effect.
    EXPECT_FALSE(w->EffectCostume()->activeSelf()) << "a refined weapon hides its glow, refine " << c.refine;
  }
  // Back to unrefined: the refine effect goes to the pool and the glow shows.
  TableRows(VORN::TableManager::weaponReinEffectTable(), rows(false));
  model->SetupStanceWeapon(11, 2000, 15, "Common", nullptr);
  Tick(8);
  // Kept for comparison, because the unit forgets its effect when it is returned. The object in
  // the pool's list must be this very one.
  engine::GameObject* refine = model->Weapons()[0]->EffectRefine();
  ASSERT_NE(refine, nullptr);
  model->Weapons()[0]->ReturnRefineEffect();
  EXPECT_EQ(model->Weapons()[0]->EffectRefine(), nullptr);
  EXPECT_FALSE(zone.fxReturned.empty());
  EXPECT_EQ(zone.fxReturned.back().Get(), refine);
  EXPECT_TRUE(model->Weapons()[0]->EffectCostume()->activeSelf());
}

TEST_F(pawn_model_weapons, AWeaponOfAnEarlierSetUpGoesBackToItsPool) {
  // No frame passes between the two set-ups, so the first one's sword and shield arrive when they
  // are no longer wanted. They must go to the pool and not join the second one's sword, although
  // both use the same weapon key.
  model->SetupStanceWeapon(10, 0, 0, "Common", nullptr);  // loads on later frames
  model->SetupStanceWeapon(0, 0, 0, "Barrack", nullptr);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"WPN_Sword@WPN Spine"}));
  EXPECT_EQ(factory->PooledWeaponCount("WPN_Sword"), 1u) << "the stale sword was returned";
  EXPECT_EQ(factory->PooledWeaponCount("WPN_Shield"), 1u);
  // A pooled unit comes back at zero offset, no rotation and unit scale.
  VORN::WeaponEquipUnit* pooled = nullptr;
  // Scaled out of shape on purpose: a unit that came back from the pool without being reset would
  // show 3 and not 1.
  for (VORN::WeaponEquipUnit* w : model->Weapons()) w->transform()->SetLocalScale({3, 3, 3});
  model->ClearWeapons();
  // With a unit in the pool the callback runs inside this call, so no frame is ticked before the
  // check. A caller must be ready for that as well as for a later arrival.
  factory->RentWeapon("WPN_Sword", "Sword", model->transform()->Find("WPN Hand R"),
                      [&pooled](VORN::WeaponEquipUnit* w) { pooled = w; });
  ASSERT_NE(pooled, nullptr) << "handed over at once";
  EXPECT_EQ(pooled->transform()->localPosition(), engine::Vector3::zero());
  EXPECT_EQ(pooled->transform()->localScale(), engine::Vector3::one());
  // Returning the pawn returns its weapons.
  model->SetupStanceWeapon(10, 0, 0, "Common", nullptr);
  // The weapons must have arrived before the pawn goes back; the case of weapons still on their
  // way has its own test below.
  Tick(8);
  factory->ReturnPawn(pawn);
  EXPECT_TRUE(model->Weapons().empty());
  EXPECT_GE(factory->PooledWeaponCount("WPN_Shield"), 1u);
}

// The pawn goes back to its pool while its weapons still load: the units
// that arrive later never join the pooled model.
TEST_F(pawn_model_weapons, WeaponsStillLoadingWhenThePawnIsPooledNeverJoinTheModel) {
  model->SetupStanceWeapon(10, 0, 0, "Common", nullptr);  // loads on later frames
  // Makes sure the loads are really pending. With weapons already in place the rest would test the
  // ordinary return.
  ASSERT_TRUE(model->Weapons().empty());
  factory->ReturnPawn(pawn);
  // Loaded lets eight frames pass first, enough for the units to arrive, so the empty list is not
  // just an early look.
  EXPECT_EQ(Loaded(), std::vector<std::string>{});
}

TEST_F(pawn_model_weapons, TheBackItemAndItsHolders) {
  // A barrack set-up puts a sword on the spine, which gives the back item a weapon holder to
  // reckon with.
  model->SetupStanceWeapon(0, 0, 0, "Barrack", nullptr);
  Tick(8);
  // The back point has to be known before the costume is set up, since the unit is hung there.
  model->SetTmBack(model->transform()->Find("Back"));
  model->SetupBackCostume(3000, 0);
  Tick(8);
  VORN::BackEquipUnit* back = model->CurBackCostume();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->WeaponKey(), "BACK_Wing");
  EXPECT_EQ(back->EffectName(), "FX_Wing");
  EXPECT_EQ(back->transform()->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
  // The wing and its effect beat together; another effect name while one is
  // loaded only replays them.
  engine::GameObject* effect = back->Effect();
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(back->Model(), nullptr);
  engine::Animation* wing = back->Model()->AnimWing();
  engine::Animation* fxAnim = effect->GetComponent<engine::Animation>();
  ASSERT_NE(wing, nullptr);
  ASSERT_NE(fxAnim, nullptr);
  EXPECT_TRUE(wing->isPlaying());
  EXPECT_TRUE(fxAnim->isPlaying());
  // Both are stopped by hand, so that finding them playing again can come from nothing but the
  // call that follows.
  wing->Stop();
  fxAnim->Stop();
  back->SetBackUnitEffect("FX_Other");
  Tick(4);
  // The same object and the same name: the request for another effect does not replace the loaded
  // one and does not rename it.
  EXPECT_EQ(back->Effect(), effect);
  EXPECT_EQ(back->EffectName(), "FX_Wing");
  EXPECT_TRUE(wing->isPlaying());
  EXPECT_TRUE(fxAnim->isPlaying());
  ASSERT_EQ(model->BackCostumeAttachInfos().HideParentTM.size(), 1u) << "the spine holder joins the list";
  model->HideBackCostume();
  EXPECT_FALSE(back->gameObject()->activeSelf());
  // Clearing must leave the spine holder active, or the weapon hanging there would stay hidden
  // after the back item is gone.
  model->ClearBackCostume();
  EXPECT_EQ(model->CurBackCostume(), nullptr);
  EXPECT_TRUE(model->transform()->Find("WPN Spine")->gameObject()->activeSelf());
}

TEST_F(pawn_model, OutsideAFieldUnitsAreMadeAndDestroyedWithoutAPool) {
  VORN::PlayerPawn* pawn = Hero();
  VORN::PawnModel* model = pawn->Model();
  // Changed after the hero has been rented and set up, so that the back item alone is made without
  // a zone world.
  VORN::PawnServices::Set({nullptr, &windows, nullptr, nullptr});  // no zone world
  model->SetTmBack(model->transform()->Find("Back"));
  model->SetupBackCostume(3000, 0);
  Tick(8);
  // A Ref turns empty when its object is destroyed. The check after the clearing needs that, as a
  // plain pointer would then dangle.
  engine::Ref<VORN::BackEquipUnit> back(model->CurBackCostume());
  ASSERT_TRUE(back);
  // A unit left under the back point without being the model's own.
  engine::GameObject* stray = engine::GameObject::Create("Stray");
  stray->AddComponent<VORN::BackEquipUnit>();
  stray->transform()->SetParent(model->transform()->Find("Back"), false);
  // Put ahead of the model's own unit, so clearing just the first child, or just the unit the
  // model remembers, would leave one of the two behind.
  stray->transform()->SetAsFirstSibling();
  engine::Ref<engine::GameObject> strayRef(stray);
  model->ClearBackCostume();
  // Destruction is looked for a frame after it was asked for, not in the same one.
  Tick();
  EXPECT_FALSE(back) << "destroyed: no factory to pool it";
  EXPECT_FALSE(strayRef) << "the unit left under the point as well";
}

class pawn_model_lod : public pawn_model {
 public:
  void SetUp() override {
    pawn_model::SetUp();
    pawn = Hero();
    ASSERT_NE(pawn, nullptr);
    lod = pawn->CustomLod();
    ASSERT_NE(lod, nullptr);
  }
  // Applies the level and hands over every mesh asked for.
  void Apply(int32_t level) {
    // Delivering goes on from where the last call stopped, so a request is answered once and in
    // the order it was made. The stale-arrival test below delivers by hand instead, because it
    // needs another order.
    pawn->UpdateStateLOD(level, false);
    while (delivered < zone.meshRents.size()) zone.DeliverMesh(delivered++);
  }
  VORN::PlayerPawn* pawn = nullptr;
  VORN::CustomLOD* lod = nullptr;
  // Index of the first mesh request not yet answered.
  size_t delivered = 0;
};

TEST_F(pawn_model_lod, TheFloorAndCulling) {
  struct Case {
    int32_t type, level, applied;
    bool shown;
  };
  // The type is a floor for the level: the larger of the two is applied, so type 1 with level 0
  // gives 1 and type 2 with level 0 gives 2. Type -1 stays at level 0 whatever is asked. Level 3
  // is the culled one and hides renderers and shadow mark.
  const Case cases[] = {
      {1, 0, 1, true}, {1, 2, 2, true}, {0, 1, 1, true}, {0, 3, 3, false}, {-1, 2, 0, true}, {-1, 3, 0, true},
      {2, 0, 2, true},
  };
  for (const Case& c : cases) {
    pawn->SetLODType(c.type);
    // The row before may have culled the pawn; showing it again gives each row the same start.
    pawn->ShowRenderer();
    Apply(c.level);
    EXPECT_EQ(pawn->CurLODIndex(), c.applied) << c.type << "/" << c.level;
    EXPECT_EQ(pawn->Model()->IsShowRenderer(), c.shown) << c.type << "/" << c.level;
    EXPECT_EQ(pawn->transform()->Find("ETC/PAWN_ShadowMark")->gameObject()->activeSelf(), c.shown);
    // Level 3 has no mesh set of its own, so the meshes are compared for 0 to 2 only.
    if (c.applied <= 2) {
      EXPECT_EQ(lod->MeshLevel(), c.applied);
      ASSERT_FALSE(lod->Meshes().empty());
      EXPECT_EQ(lod->Meshes()[0]->name(), lod->MeshPath[static_cast<size_t>(c.applied)]);
    }
  }
  // Exactly one entry after many level changes: changing levels must not register the pawn again.
  EXPECT_EQ(zone.lodGroup.count(pawn), 1u) << "in the level-of-detail pass";
}

TEST_F(pawn_model_lod, LevelsWhileLoadingAndAStaleArrival) {
  // Request 0, left unanswered until later. The requests are numbered by their place in meshRents,
  // and the deliveries below use those numbers.
  pawn->UpdateStateLOD(1, false);
  ASSERT_EQ(zone.meshRents.size(), 1u);
  pawn->UpdateStateLOD(2, false);
  EXPECT_EQ(zone.meshRents.size(), 1u) << "ignored while a mesh set loads";
  // Enabled again: the current level is asked for anew; the first arrival,
  // overtaken, is dropped instead of going in under another level.
  pawn->gameObject()->SetActive(false);
  pawn->gameObject()->SetActive(true);
  ASSERT_EQ(zone.meshRents.size(), 2u);
  zone.DeliverMesh(1);
  EXPECT_EQ(lod->MeshLevel(), 1);
  // Request 2 is now open while request 0 is still unanswered. Accepting the latter here would put
  // an outdated set in and could pass for the answer to the new request.
  pawn->UpdateStateLOD(2, false);
  ASSERT_EQ(zone.meshRents.size(), 3u);
  zone.DeliverMesh(0);
  EXPECT_EQ(lod->MeshLevel(), 1) << "the stale set is dropped";
  EXPECT_EQ(lod->Meshes()[0]->name(), "PC_Knight_LOD1");
  zone.DeliverMesh(2);
  EXPECT_EQ(lod->MeshLevel(), 2);
  EXPECT_EQ(lod->Meshes()[0]->name(), "PC_Knight_LOD2");
  // A mesh list shorter than the level: logged, meshes kept.
  lod->MeshPath.resize(2);
  pawn->UpdateStateLOD(2, true);
  EXPECT_EQ(zone.meshRents.size(), 3u);
  EXPECT_EQ(lod->MeshLevel(), 2);
  // A pawn handed back and out again is another pawn: an arrival of the old
  // binding is dropped.
  lod->MeshPath.resize(3, "PC_Knight_LOD2");
  // Request 3 is made for the first binding and answered only after the second one exists.
  pawn->UpdateStateLOD(0, false);
  factory->ReturnPawn(pawn);
  VORN::PlayerPawn* again = Hero(31);
  // The pool hands out the same object, so the pointer cannot tell the two bindings apart; the
  // arrival has to be checked against something that changes with the binding.
  ASSERT_EQ(again, pawn);
  zone.DeliverMesh(3);
  EXPECT_EQ(lod->MeshLevel(), 2);
  EXPECT_FLOAT_EQ(pawn->ObectSize(), 1.5f);
}

class pawn_model_fades : public pawn_model {
 public:
  void SetUp() override {
    pawn_model::SetUp();
    // The settings document's curves read their own time.
    folder = engine::AssetCatalogue::contentFolder();
    // The folder is changed before the settings are reset, and both before the hero is rented, so
    // that settings loaded from then on come from the fixtures.
    engine::AssetCatalogue::SetContentFolder(std::string(VORN_FIXTURES_DIR) + "/pawns/content");
    VORN::UISettings::ResetForTests();
    pawn = Hero();
    ASSERT_NE(pawn, nullptr);
  }
  void TearDown() override {
    // The content folder is shared by the whole test program. Without putting it back, later tests
    // would read this fixture's documents.
    engine::AssetCatalogue::SetContentFolder(folder);
    pawn_model::TearDown();
  }
  VORN::PlayerPawn* pawn = nullptr;
  std::string folder;
};

TEST_F(pawn_model_fades, TheHitFlashTakesSevenStepsInFloat) {
  VORN::PawnModel* model = pawn->Model();
  ASSERT_EQ(model->Renderers().size(), 1u);
  engine::Material* material = model->Renderers()[0]->materials()[0];
  // A baseline, as setting up the pawn may have written to this material already.
  const int writes = material->floatWrites();
  model->ShowHitFX();
  // The first value is taken before a frame passes, since the flash writes its step 0 in the call
  // itself.
  std::vector<float> seen{material->GetFloat("_HitBlending")};
  for (int i = 0; i < 60 && model->IsHitFxRunning(); ++i) {
    Tick();
    seen.push_back(material->GetFloat("_HitBlending"));
  }
  std::vector<float> steps;
  // Adds 0.1f up the way the fade does, because the comparison is exact. After seven additions the
  // float sum lies just above 0.7f, so the steps are 0 to 0.6 and a step at 0.7 does not occur.
  for (float t = 0.0f; t <= 0.7f; t += 0.1f) steps.push_back(t);
  ASSERT_EQ(steps.size(), 7u) << "seven steps in float";
  steps.push_back(0.0f);
  EXPECT_EQ(Distinct(seen), steps);
  // Fewer writes than frames: between two steps the material is left alone.
  EXPECT_EQ(material->floatWrites() - writes, 8) << "a write a step, then the clearing one";
  // Restarted from t = 0.
  model->ShowHitFX();
  Tick(4);
  // The restart is checked without a tick, so the value must be back at 0 when the call returns.
  model->ShowHitFX();
  EXPECT_EQ(material->GetFloat("_HitBlending"), 0.0f);
}

TEST_F(pawn_model_fades, TheDissolveTakesFortyOneStepsThenHides) {
  VORN::PawnModel* model = pawn->Model();
  // A single sword for the first entry, which stance 0 takes, so that the dissolve has one weapon
  // to carry along.
  model->WeaponAttachInfos() = {VORN::sPawnWeaponAttachInfo{
      "Sword", {{"Common", {{"WPN_Sword", "Sword", model->transform()->Find("WPN Hand R")}}}}}};
  model->SetupStanceWeapon(0, 0, 0, "Common", nullptr);
  Tick(8);
  ASSERT_FALSE(model->Weapons().empty());
  engine::Material* material = model->Renderers()[0]->materials()[0];
  engine::Material* weapon = model->Weapons()[0]->Model()->gameObject()->GetComponent<engine::Renderer>()->materials()[0];
  const int writes = material->floatWrites();
  bool finished = false;
  // The callback is needed to see that the end is reported; a null one is accepted too, as the
  // later call shows.
  model->ShowDeadFX([&finished] { finished = true; });
  std::vector<float> seen, weaponSeen;
  // The limit of 400 frames ends the loop should the dissolve never finish; the step count below
  // would then be wrong.
  for (int i = 0; i < 400 && model->IsDeadFxRunning(); ++i) {
    Tick();
    seen.push_back(material->GetFloat("_DissovleValue"));
    weaponSeen.push_back(weapon->GetFloat("_DissovleValue"));
  }
  const auto steps = Distinct(seen);
  // 41 values from 0 to 40 times 0.025. The float sum ends a little below 1, so a last write of
  // exactly 1 follows as a 42nd value.
  ASSERT_EQ(steps.size(), 41u + 1u) << "0 .. 1 by 0.025 in float, then 1";
  EXPECT_EQ(steps[1], 0.025f);
  EXPECT_LT(steps[40], 1.0f) << "the forty-first step, just short of 1 in float";
  EXPECT_EQ(steps.back(), 1.0f);
  EXPECT_EQ(material->floatWrites() - writes, 42);
  // The weapons dissolve step by step with it; hidden at the end, in the
  // frame of the last step, a unit's dissolve is reset.
  const auto weaponSteps = Distinct(weaponSeen);
  ASSERT_EQ(weaponSteps.size(), 42u);
  // Exact equality over the first 41 steps. The 42nd differs by design: the body ends at 1, the
  // weapon at 0.
  EXPECT_TRUE(std::equal(steps.begin(), steps.begin() + 41, weaponSteps.begin()));
  EXPECT_EQ(weaponSteps.back(), 0.0f);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(model->IsShowRenderer());
  EXPECT_FALSE(model->Renderers()[0]->enabled()) << "hidden at the end";
  for (VORN::WeaponEquipUnit* w : model->Weapons()) {
    ASSERT_NE(w->Model(), nullptr);
    EXPECT_FALSE(w->Model()->IsShowRenderer());
  }
  // Shown again (rented out): both fades stop and clear.
  model->ShowHitFX();
  model->ShowDeadFX(nullptr);
  model->ShowRenderer();
  EXPECT_FALSE(model->IsHitFxRunning());
  EXPECT_FALSE(model->IsDeadFxRunning());
  EXPECT_EQ(material->GetFloat("_DissovleValue"), 0.0f);
  EXPECT_TRUE(model->Renderers()[0]->enabled());
}

TEST_F(pawn_model_fades, TheDeathEffectGoesBackWhenItsParticlesEndOrTheirTimeRunsOut) {
  struct Case {
    const char* what;
    bool loop;
    float duration, lifetime;
    // Looping effects go back after duration plus lifetime, with five seconds as the limit: 2 + 1
    // = 3, while 10 + 5 = 15 is cut to 5. The first row ends by itself after 0.5 + 0.5 = 1.
    float back;  // seconds after the rent
  };
  const Case cases[] = {
      {"particles that end", false, 0.5f, 0.5f, 1.0f},
      {"looping: duration and lifetime", true, 2.0f, 1.0f, 3.0f},
      {"looping and long: at most five seconds", true, 10.0f, 5.0f, 5.0f},
  };
  VORN::PawnModel* model = pawn->Model();
  model->SetDeadEffectAssetName("FX_Dead_Common");
  for (const Case& c : cases) {
    zone.fxRented.clear();
    zone.fxReturned.clear();
    // Dresses the effect as it is made, before the model looks at its particles to work out the
    // time of return.
    zone.onFxMade = [&c](engine::GameObject* fx) {
      auto* ps = fx->AddComponent<engine::ParticleSystem>();
      ps->SetLoop(c.loop);
      ps->SetDuration(c.duration);
      ps->SetStartLifetime(c.lifetime);
      ps->Play();
    };
    model->CreatDeadEffects();
    // The effect is rented one second after the call. At 60 frames a second, 59 frames must be too
    // few and 61 enough.
    Tick(59);
    EXPECT_TRUE(zone.fxRented.empty()) << c.what << ": a second later";
    Tick(2);
    ASSERT_EQ(zone.fxRented.size(), 1u) << c.what;
    // A window of a tenth of a second on either side: for 1.0 s nothing may be back after 54
    // frames, and the effect must be back after 66.
    const int before = static_cast<int>(c.back * 60) - 6;
    Tick(before);
    EXPECT_TRUE(zone.fxReturned.empty()) << c.what;
    Tick(12);
    ASSERT_EQ(zone.fxReturned.size(), 1u) << c.what;
    EXPECT_EQ(zone.fxReturned[0].Get(), zone.fxRented[0].Get());
  }
  model->SetDeadEffectAssetName("");
  zone.fxRented.clear();
  model->CreatDeadEffects();
  // Longer than the one-second delay, so a timer started in spite of the empty name would have
  // rented by now.
  Tick(70);
  EXPECT_TRUE(zone.fxRented.empty()) << "no effect name: no timer";
}

TEST_F(pawn_model, LayersAndPicking) {
  VORN::PlayerPawn* pawn = Hero();
  VORN::PawnModel* model = pawn->Model();
  const int fx = VORN::Consts::LAYER_INDEX_FX;
  // Added after the hero's model was set up, so the renderers have to be gathered again below
  // before the layer change and the ray can take it into account.
  engine::GameObject* glow = engine::GameObject::Create("Glow");
  glow->transform()->SetParent(model->transform(), false);
  glow->SetLayer(fx);
  auto* particles = glow->AddComponent<engine::ParticleSystemRenderer>();
  // The effect's bounds lie to the side, apart from the body. The second ray is aimed five units
  // off to show that particles do not widen the area that can be picked.
  particles->SetBounds(engine::Bounds({5, 1, 0}, {1, 1, 1}));
  model->SetRenderers();
  const int character = VORN::Consts::LAYER_INDEX_CHARACTER;
  pawn->SetupModelLayer(character);
  EXPECT_EQ(model->Renderers()[0]->gameObject()->layer(), character);
  EXPECT_EQ(glow->layer(), fx) << "effects keep their layer";
  EXPECT_EQ(pawn->gameObject()->layer(), character);
  const engine::Vector3 at = pawn->transform()->position();
  EXPECT_TRUE(model->IntersectRay(engine::Ray(at + engine::Vector3(0, 1, -10), engine::Vector3(0, 0, 1))));
  EXPECT_FALSE(model->IntersectRay(engine::Ray(at + engine::Vector3(5, 1, -10), engine::Vector3(0, 0, 1))))
      << "particle renderers do not make the pawn pickable";
  // Unlike the layer set-up above, this makes no exception for effects.
  model->SetAllLayer(character);
  EXPECT_EQ(glow->layer(), character);
}

TEST_F(pawn_model, TheHeadTurnsWithinItsLimits) {
  struct Case {
    float targetYaw;  // degrees from the body's forward, on the head's level
    float headYaw;    // the head's yaw after a snap
  };
  // Up to 30 degrees the head follows fully. Beyond, the angle is scaled by 1 - (angle - 30) / 30:
  // 45 gives 45 * 0.5 = 22.5, 59 gives about 2, and from 60 on the head looks straight ahead. Both
  // sides behave alike.
  const Case cases[] = {{0, 0}, {20, 20}, {45, 22.5f}, {-45, -22.5f}, {59, 59 * (1 - 29.0f / 30.0f)}, {80, 0}};
  for (const Case& c : cases) {
    engine::GameObject* body = engine::GameObject::Create("Body");
    engine::GameObject* head = engine::GameObject::Create("Head");
    head->transform()->SetParent(body->transform(), false);
    head->transform()->SetLocalPosition({0, 1.7f, 0});
    engine::GameObject* target = engine::GameObject::Create("Target");
    const float rad = c.targetYaw * 0.017453292f;
    // Ten units away on the head's own level, with yaw 0 along +z, so the whole angle is yaw and
    // no pitch comes in.
    target->transform()->SetPosition({10 * std::sin(rad), 1.7f, 10 * std::cos(rad)});
    auto* ik = body->AddComponent<VORN::LookAtIK>();
    ik->Set(target->transform(), head->transform(), nullptr);
    // The head is turned within this call; no frame is ticked before its yaw is read.
    ik->Init();
    float yaw = head->transform()->eulerAngles().y;
    // Euler angles are read back from 0 to 360, so a turn to the left arrives as 337.5 and becomes
    // -22.5 here.
    if (yaw > 180) yaw -= 360;
    EXPECT_NEAR(yaw, c.headYaw, 0.05f) << c.targetYaw;
    EXPECT_NEAR(ik->GetAngleZ(), 0.0f, 0.01f) << "level target: no pitch";
  }
  engine::GameObject* body = engine::GameObject::Create("Body");
  auto* ik = body->AddComponent<VORN::LookAtIK>();
  ik->Set(nullptr, nullptr, nullptr);
  EXPECT_FALSE(ik->enabled()) << "no target switches it off";
  // A target above: pitch only.
  engine::GameObject* head = engine::GameObject::Create("Head");
  head->transform()->SetParent(body->transform(), false);
  engine::GameObject* high = engine::GameObject::Create("High");
  high->transform()->SetPosition({0, 10, 10});
  ik->Set(high->transform(), head->transform(), nullptr);
  // Ten up and ten ahead make 45 degrees. The sign depends on the head bone's axes and is left
  // open.
  EXPECT_NEAR(std::fabs(ik->GetAngleZ()), 45.0f, 0.01f);
  // Paused: the head keeps its last local rotation.
  head->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 10, 0));
  ik->lastLocalRot = engine::Quaternion::Euler(0, 30, 0);
  ik->SetPauseIK(true);
  ik->Step(0.5f);
  EXPECT_NEAR(head->transform()->localEulerAngles().y, 30.0f, 0.01f);
}

// Pets of other families waiting for their owner's pawn.
TEST_F(pawn_model, APetWaitsForItsOwnerOncePerFamily) {
  constexpr uint64_t kFamily = 4000;
  factory->OnOtherPetUpdate(kFamily, 900);
  // A family has one pet at a time, so the second call overwrites the pet waited for and the count
  // stays at one.
  factory->OnOtherPetUpdate(kFamily, 901);  // replaces the first wait
  EXPECT_EQ(factory->PendingPetWaitCount(), 1u);
  factory->OnOtherPetUpdate(kOwnFamily, 900);
  EXPECT_EQ(factory->PendingPetWaitCount(), 1u) << "the own family is not waited for";
  // The owner's hero comes into sight.
  const auto owner = Other(41, 100, 0, kFamily);
  AppearOther(owner);
  // The pawn appears over some frames; the wait ends early once the zone lists it and gives up
  // after ten.
  for (int i = 0; i < 10 && !zone.others.count(41); ++i) Tick();
  // The zone stub does not link families to pawns by itself. Until this entry is made the wait
  // cannot find its owner, though his hero stands there already.
  zone.familyPawns[kFamily] = 41;
  Tick(12);
  EXPECT_EQ(factory->PendingPetWaitCount(), 0u);
  ASSERT_EQ(zone.pets.count(kFamily), 1u);
  EXPECT_EQ(zone.pets[kFamily]->GetTableIndex(), 901) << "the later pet";

  // A disappear ends the wait; nothing shows when the owner comes later.
  constexpr uint64_t kGone = 4001;
  factory->OnOtherPetUpdate(kGone, 900);
  factory->OnPetDisappear(kGone);
  EXPECT_EQ(factory->PendingPetWaitCount(), 0u);
  // And a wait has no time limit: an owner coming into sight late still
  // brings his pet.
  constexpr uint64_t kLate = 4002;
  factory->OnOtherPetUpdate(kLate, 900);
  // 1800 frames, half a minute on the test clock.
  Tick(60 * 30);
  EXPECT_EQ(factory->PendingPetWaitCount(), 1u);
  const auto late = Other(42, 100, 0, kLate);
  AppearOther(late);
  for (int i = 0; i < 10 && !zone.others.count(42); ++i) Tick();
  // The ended wait's family is given a pawn that is in sight. Had the wait survived, its pet would
  // show after the ticks below.
  zone.familyPawns[kGone] = 41;
  zone.familyPawns[kLate] = 42;
  Tick(12);
  EXPECT_EQ(zone.pets.count(kGone), 0u);
  ASSERT_EQ(zone.pets.count(kLate), 1u) << "the late owner's pet";
  EXPECT_EQ(zone.pets[kLate]->GetTableIndex(), 900);
  EXPECT_EQ(factory->PendingPetWaitCount(), 0u);

  // The waits are bounded in number: the longest-waiting gives way.
  for (uint64_t family = 5000; family < 5000 + VORN::PawnFactory::kMaxPetWaits + 10; ++family)
    factory->OnOtherPetUpdate(family, 900);
  // Ten more families than the limit were added, so the first ten must have been dropped.
  EXPECT_EQ(factory->PendingPetWaitCount(), VORN::PawnFactory::kMaxPetWaits);
  // The last family of the loop, 5000 + limit + 9. Refusing new waits once the list is full would
  // keep the count right but lose this one.
  const auto newest = Other(43, 100, 0, 5000 + VORN::PawnFactory::kMaxPetWaits + 9);
  AppearOther(newest);
  for (int i = 0; i < 10 && !zone.others.count(43); ++i) Tick();
  zone.familyPawns[5000 + VORN::PawnFactory::kMaxPetWaits + 9] = 43;
  Tick(12);
  EXPECT_EQ(zone.pets.count(5000 + VORN::PawnFactory::kMaxPetWaits + 9), 1u) << "the newest wait kept";
}

TEST_F(pawn_model, PetsArePooledByIndexWithTheirGradeEffect) {
  VORN::PetPawn* got = nullptr;
  factory->RentPet(901, [&got](VORN::PetPawn* p) { got = p; }, 0);
  // Nothing is pooled yet, so the first pet has to be loaded and arrives on a later frame.
  Tick(8);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetTableIndex(), 901);
  // The grade effect is loaded separately and needs a few frames after the pet itself.
  Tick(4);
  EXPECT_NE(got->transform()->Find("ETC/PAWN_GradeFx/FX_PET_Grade_Legend(Clone)"), nullptr);
  // Changed by hand to show that the return to the pool resets the scale.
  got->transform()->SetLocalScale({2, 2, 2});
  factory->ReturnPet(got);
  EXPECT_EQ(factory->PooledPetCount(901), 1u);
  EXPECT_EQ(got->transform()->localScale(), engine::Vector3::one());
  VORN::PetPawn* again = nullptr;
  // Level-of-detail type -1 where the first rent had 0: the type must come from this rent and not
  // stay from the earlier use.
  factory->RentPet(901, [&again](VORN::PetPawn* p) { again = p; }, -1);
  EXPECT_EQ(again, got) << "handed over at once from the pool";
  EXPECT_EQ(again->LODType(), -1);
  factory->ReturnPet(nullptr);  // logged, nothing else
  // Starts as a live pet, so that null afterwards proves the callback ran with null, and did so
  // within the call.
  VORN::PetPawn* none = got;
  factory->RentPet(12345, [&none](VORN::PetPawn* p) { none = p; }, 0);
  EXPECT_EQ(none, nullptr) << "no resource row";
  // A model that cannot be made hands out no pet and leaves none behind:
  // no invisible pet.
  bool called = false;
  const int before = zone.tmEtcRoot()->childCount();
  // Two failures, two answers: without a resource row the callback gets null at once, whereas a
  // pet whose model fails to load leaves the callback uncalled. A caller that waits for it must
  // not count on being told.
  factory->RentPet(903, [&called](VORN::PetPawn*) { called = true; }, 0);
  Tick(8);
  EXPECT_FALSE(called);
  Tick(2);
  // The pet's object is made before its model is known to fail, so the child count shows whether
  // it was cleared away again.
  EXPECT_EQ(zone.tmEtcRoot()->childCount(), before) << "the modelless pet is gone";
  EXPECT_EQ(factory->PooledPetCount(903), 0u);
}

}  // namespace
}  // namespace pawntest
