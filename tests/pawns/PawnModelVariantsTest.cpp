// The hero model variants on a bare model object with two weapon slots and
// the pet model: the second weapon hidden once loaded and shown between the
// clip events, a model's own weapon, the weapon set, the stance tails, and
// the pet's render list, layers and light probes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Renderer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneDocument.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/HeroPawnModels.h"
#include "pawns/model/PetModel.h"
#include "shell/CustomLOD.h"
#include "state/cPetData.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

// Drives the model classes directly: each test builds or rents a model, feeds it stances, clip
// events or detail levels by hand, and reads back which objects are active, enabled or on which
// layer. Weapons and rented pets arrive later, so those tests call Tick between asking and
// checking. Make supplies a model with two hands and attach rows, Event stands in for the
// animator, and Shown turns the weapon list into strings. Mesh sets are different: the test zone
// records each request, and the test delivers or fails it itself, which fixes the order in which
// loads finish.
class pawn_model_variants : public pawntest::PawnTest {
 public:
  void SetUp() override {
    // Set ahead of the base set-up, so the flag is already false when that runs.
    withTrees = false;
    PawnTest::SetUp();
  }
  // A model with the hands for "Sword" (sword and shield) and "Bow" (one axe).
  template <class M>
  M* Make() {
    engine::GameObject* go = engine::GameObject::Create("PC_Variant");
    auto* model = go->AddComponent<M>();
    auto hand = [go](const char* name) {
      engine::GameObject* h = engine::GameObject::Create(name);
      h->transform()->SetParent(go->transform(), false);
      return h->transform();
    };
    engine::Transform* right = hand("WPN Hand R");
    engine::Transform* left = hand("WPN Hand L");
    using Info = VORN::sPawnWeaponAttachInfo;
    // The outer name is the stance, the inner one the set that the tests pass to
    // SetupStanceWeapon. Order within a set matters: the shield is second, which makes it the sub
    // weapon that the events hide and show.
    model->WeaponAttachInfos() = {
        Info{"Sword", {{"Common", {{"WPN_Sword", "Sword", right}, {"WPN_Shield", "Shield", left}}}}},
        Info{"Bow", {{"Common", {{"WPN_Axe", "Bow", right}}}}},
    };
    return model;
  }
  // Each loaded weapon as name:shown, in arrival order.
  static std::vector<std::string> Shown(VORN::PawnModel* model) {
    std::vector<std::string> out;
    for (VORN::WeaponEquipUnit* w : model->Weapons())
      out.push_back(w->WeaponKey() + (w->gameObject()->activeSelf() ? ":on" : ":off"));
    return out;
  }
  // Calls the model's handler directly, so no clip has to play. The function name is the same for
  // every event and the text alone tells them apart.
  static void Event(VORN::PawnModel* model, const char* text) {
    engine::AnimationEvent e;
    e.functionName = "CustomFunction";
    e.stringParameter = text;
    model->OnAnimatorEvent(e);
  }
};

TEST_F(pawn_model_variants, TheSubWeaponIsHiddenOnArrivalAndFollowsTheEvents) {
  auto* model = Make<VORN::SubWeaponPawnModel>();
  model->SetupStanceWeapon(10, 0, 0, "Common", nullptr);
  // The weapons are not in place when the set-up returns. These ticks let them arrive before the
  // list is read.
  Tick(8);
  ASSERT_EQ(Shown(model), (std::vector<std::string>{"WPN_Sword:on", "WPN_Shield:off"}));
  Event(model, "SHOW_SUB_WEAPON");
  EXPECT_EQ(Shown(model), (std::vector<std::string>{"WPN_Sword:on", "WPN_Shield:on"}));
  // Sent while the shield is shown, so a model that took unknown text as a hide would fail here.
  Event(model, "SOMETHING_ELSE");
  EXPECT_EQ(Shown(model), (std::vector<std::string>{"WPN_Sword:on", "WPN_Shield:on"}));
  Event(model, "HIDE_SUB_WEAPON");
  EXPECT_EQ(Shown(model), (std::vector<std::string>{"WPN_Sword:on", "WPN_Shield:off"}));

  // One weapon: nothing is hidden and the events do nothing.
  model->SetupStanceWeapon(11, 0, 0, "Common", nullptr);
  // The new stance replaces the list: going from 10 to 11 leaves the axe alone, with neither sword
  // nor shield remaining.
  Tick(8);
  ASSERT_EQ(Shown(model), (std::vector<std::string>{"WPN_Axe:on"}));
  Event(model, "HIDE_SUB_WEAPON");
  EXPECT_EQ(Shown(model), (std::vector<std::string>{"WPN_Axe:on"}));

  // The plain variant ignores the events like the common model.
  auto* plain = Make<VORN::PlainHeroPawnModel>();
  plain->SetupStanceWeapon(10, 0, 0, "Common", nullptr);
  Tick(8);
  // One check after the event covers two things: the shield was not hidden on arrival, and the
  // hide text did not touch it.
  Event(plain, "HIDE_SUB_WEAPON");
  EXPECT_EQ(Shown(plain), (std::vector<std::string>{"WPN_Sword:on", "WPN_Shield:on"}));
}

// Contrasts two scopes for the same event texts: one object handed to the model, and every weapon
// the stance loaded.
TEST_F(pawn_model_variants, TheModelsOwnWeaponAndTheWeaponSet) {
  auto* extra = Make<VORN::ExtraWeaponPawnModel>();
  engine::GameObject* own = engine::GameObject::Create("Spear");
  own->transform()->SetParent(extra->transform(), false);
  // The object is given directly, so this variant needs no stance and no ticks before it reacts to
  // events.
  extra->SetWeapon(own);
  Event(extra, "HIDE_SUB_WEAPON");
  EXPECT_FALSE(own->activeSelf());
  // Sent while the spear is hidden, so treating unknown text as a show would be caught. The weapon
  // set further down does exactly that.
  Event(extra, "OTHER");
  EXPECT_FALSE(own->activeSelf()) << "other texts do nothing";
  Event(extra, "SHOW_SUB_WEAPON");
  EXPECT_TRUE(own->activeSelf());

  auto* set = Make<VORN::WeaponSetPawnModel>();
  set->SetupStanceWeapon(10, 0, 0, "Common", nullptr);
  Tick(8);
  Event(set, "HIDE_SUB_WEAPON");
  EXPECT_EQ(Shown(set), (std::vector<std::string>{"WPN_Sword:off", "WPN_Shield:off"}));
  Event(set, "ANY_TEXT");
  EXPECT_EQ(Shown(set), (std::vector<std::string>{"WPN_Sword:on", "WPN_Shield:on"})) << "any other text shows all";
  // Hides again first, since the previous event left both weapons on and the show text would
  // otherwise have nothing to change.
  Event(set, "HIDE_SUB_WEAPON");
  Event(set, "SHOW_SUB_WEAPON");
  EXPECT_EQ(Shown(set), (std::vector<std::string>{"WPN_Sword:on", "WPN_Shield:on"}));
}

TEST_F(pawn_model_variants, ATailShowsOnlyInItsStance) {
  auto* fearless = Make<VORN::FearlessTailPawnModel>();
  // Both variants go through the same stances side by side, so each case also proves that one
  // tail's stance does not show the other's.
  auto* nine = Make<VORN::NineTailPawnModel>();
  engine::GameObject* tailA = engine::GameObject::Create("TailA");
  engine::GameObject* tailB = engine::GameObject::Create("TailB");
  fearless->SetTail(tailA);
  nine->SetTail(tailB);
  struct Case {
    int64_t stance;
    bool fearlessShown, nineShown;
  };
  // 13 "Fearless", 14 "NineTail", 10 "Sword", 0 no stance, 99 no row.
  for (const Case c : {Case{13, true, false}, Case{14, false, true}, Case{10, false, false}, Case{13, true, false},
                       Case{0, false, false}, Case{99, false, false}}) {
    // There is no Tick before the checks below: the tail must be switched within the set-up call
    // itself, unlike the weapons. The order of cases matters too, as 0 follows 13 and so has a
    // visible tail to hide.
    fearless->SetupStanceWeapon(c.stance, 0, 0, "Common", nullptr);
    nine->SetupStanceWeapon(c.stance, 0, 0, "Common", nullptr);
    EXPECT_EQ(tailA->activeSelf(), c.fearlessShown) << c.stance;
    EXPECT_EQ(tailB->activeSelf(), c.nineShown) << c.stance;
  }
  // The common set-up still ran first.
  fearless->SetupStanceWeapon(10, 0, 0, "Common", nullptr);
  Tick(8);
  // Two, for the sword and shield of stance 10.
  EXPECT_EQ(fearless->Weapons().size(), 2u);
}

// A hero template written as a scene document names its own weapon and its
// tail by their paths under the model: the events and the stance reach them.
TEST_F(pawn_model_variants, ASceneDocumentNamesTheModelsOwnWeaponAndTail) {
  VORN::RegisterPawnModelClasses();  // as the boot does
  // Each document builds into its own template root, as a catalogue template does.
  const auto build = [](const char* json) -> engine::GameObject* {
    // A failed parse is reported with EXPECT and a null return, because the ASSERT macros return
    // void and cannot be used in a lambda that returns a pointer. The caller's ASSERT_TRUE then
    // ends the test.
    std::string error;
    auto doc = engine::SceneDocument::Parse(json, error);
    EXPECT_TRUE(doc) << error;
    if (!doc) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("Template");
    doc->BuildInto(*root);
    return root;
  };
  // The path starts below the object that carries the component, so it names neither "Extra" nor
  // the template root.
  engine::GameObject* extraRoot = build(R"({"version": 1, "objects": [{"name": "Extra",
      "components": [{"type": "ExtraWeaponPawnModel", "fields": {"weapon": "Hands/Spear"}}],
      "children": [{"name": "Hands", "children": [{"name": "Spear"}]}]}]})");
  engine::GameObject* tailRoot = build(R"({"version": 1, "objects": [{"name": "Fearless",
      "components": [{"type": "FearlessTailPawnModel", "fields": {"tail": "Tail"}}],
      "children": [{"name": "Tail"}]}]})");
  ASSERT_TRUE(extraRoot && tailRoot);
  auto* extra = extraRoot->GetComponentInChildren<VORN::ExtraWeaponPawnModel>(true);
  auto* fearless = tailRoot->GetComponentInChildren<VORN::FearlessTailPawnModel>(true);
  ASSERT_TRUE(extra && fearless);
  ASSERT_NE(extra->Weapon(), nullptr);
  // Checking the name shows that the path was followed to its last part and did not stop at
  // "Hands".
  EXPECT_EQ(extra->Weapon()->name(), "Spear");
  Event(extra, "HIDE_SUB_WEAPON");
  EXPECT_FALSE(extra->Weapon()->activeSelf());
  Event(extra, "SHOW_SUB_WEAPON");
  EXPECT_TRUE(extra->Weapon()->activeSelf());
  ASSERT_NE(fearless->Tail(), nullptr);
  EXPECT_EQ(fearless->Tail()->name(), "Tail");
  // This model has no attach rows, so the tail has to follow the stance even where there are no
  // weapons to load.
  fearless->SetupStanceWeapon(13, 0, 0, "Common", nullptr);  // "Fearless"
  EXPECT_TRUE(fearless->Tail()->activeSelf());
  fearless->SetupStanceWeapon(0, 0, 0, "Common", nullptr);
  EXPECT_FALSE(fearless->Tail()->activeSelf());
}

TEST_F(pawn_model_variants, APetModelsRenderListLayersAndLightProbes) {
  engine::GameObject* go = engine::GameObject::Create("PET_Test_L1_Skin");
  auto* pet = go->AddComponent<VORN::PetModel>();
  auto child = [go](const char* name) {
    engine::GameObject* c = engine::GameObject::Create(name);
    c->transform()->SetParent(go->transform(), false);
    return c;
  };
  const int fx = engine::LayerMask::NameToLayer("Fx");
  const int character = engine::LayerMask::NameToLayer("Character");
  const int npc = engine::LayerMask::NameToLayer("Npc");
  auto* body = child("Body")->AddComponent<engine::SkinnedMeshRenderer>();
  auto* tail = child("Tail")->AddComponent<engine::SkinnedMeshRenderer>();
  auto* glow = child("Glow")->AddComponent<engine::MeshRenderer>();
  glow->gameObject()->SetLayer(fx);
  // A skinned mesh placed behind the plain one in the list below, to show that the walk stops
  // there and does not merely skip it.
  auto* after = child("After")->AddComponent<engine::SkinnedMeshRenderer>();

  // Without a level-of-detail list the light-probe switch does nothing.
  pet->SetSkinMeshRendererLightProbes(engine::Renderer::LightProbeUsage::Off);
  EXPECT_EQ(body->lightProbeUsage(), engine::Renderer::LightProbeUsage::BlendProbes);
  EXPECT_EQ(pet->SkinnedMeshRenderer(), nullptr);
  // Added after the model and after a first call without it, so the model must not settle on the
  // list being absent.
  auto* lod = go->AddComponent<VORN::CustomLOD>();
  pet->SetSkinMeshRendererLightProbes(engine::Renderer::LightProbeUsage::Off);
  EXPECT_EQ(body->lightProbeUsage(), engine::Renderer::LightProbeUsage::BlendProbes) << "an empty list";
  // The walk stops at the first entry that is no skinned mesh.
  lod->Renderers = {engine::Ref<engine::Renderer>(body), engine::Ref<engine::Renderer>(tail),
                    engine::Ref<engine::Renderer>(glow), engine::Ref<engine::Renderer>(after)};
  pet->SetSkinMeshRendererLightProbes(engine::Renderer::LightProbeUsage::Off);
  EXPECT_EQ(body->lightProbeUsage(), engine::Renderer::LightProbeUsage::Off);
  EXPECT_EQ(tail->lightProbeUsage(), engine::Renderer::LightProbeUsage::Off);
  EXPECT_EQ(after->lightProbeUsage(), engine::Renderer::LightProbeUsage::BlendProbes);
  // The last skinned mesh reached before the stop, not the first in the list.
  EXPECT_EQ(pet->SkinnedMeshRenderer(), tail);

  // The render list moves to the model's layer, effects excepted; visibility
  // is left alone until shown or hidden.
  pet->SetLayer(character);
  // Switched off beforehand, so that a SetRenderers that enabled its entries would be noticed.
  body->SetEnabled(false);
  pet->SetRenderers({body, tail, glow});
  EXPECT_EQ(body->gameObject()->layer(), character);
  EXPECT_FALSE(body->enabled()) << "SetRenderers does not show";
  // The list is already set, so this change has to reach the renderers through the model. Above,
  // the layer came first and the list took it on.
  pet->SetLayer(npc);
  EXPECT_EQ(body->gameObject()->layer(), npc);
  EXPECT_EQ(tail->gameObject()->layer(), npc);
  // Puts the effect on a known layer, so the check below depends on the next SetLayer alone.
  glow->gameObject()->SetLayer(fx);
  pet->SetLayer(character);
  EXPECT_EQ(glow->gameObject()->layer(), fx) << "the effect stays on its layer";
  pet->HideRenderer();
  EXPECT_FALSE(pet->IsShowRenderer());
  EXPECT_FALSE(tail->enabled());
  pet->ShowRenderer();
  EXPECT_TRUE(pet->IsShowRenderer());
  // The body was switched off by hand earlier; showing the model turns it on with the rest.
  EXPECT_TRUE(body->enabled());
  EXPECT_TRUE(glow->enabled());
}

TEST_F(pawn_model_variants, ThePetPawnLoadsAPetModelAndHangsItsGradeEffectOnIt) {
  VORN::PetPawn* got = nullptr;
  // The pet comes through the callback during the ticks, not from the call. The captured local
  // must outlive them, and stays null if nothing arrives.
  factory->RentPet(901, [&got](VORN::PetPawn* p) { got = p; }, 0);
  Tick(8);
  ASSERT_NE(got, nullptr);
  VORN::PetModel* model = got->Model();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(got->TmGradeFx(), got->Find("ETC/PAWN_GradeFx")) << "a model without its point";
  engine::GameObject* point = engine::GameObject::Create("GradePoint");
  point->transform()->SetParent(model->transform(), false);
  // Set after the pet was handed over, so the pawn must ask its model for the point on each call
  // and not keep the fallback found earlier.
  model->SetTmGradeFx(point->transform());
  EXPECT_EQ(got->TmGradeFx(), point->transform());
}

TEST_F(pawn_model_variants, TheBootRegistersTheModelClassesForTheSceneDocuments) {
  VORN::RegisterPawnModelClasses();
  for (const char* name : {"PetModel", "SubWeaponPawnModel", "PlainHeroPawnModel", "ExtraWeaponPawnModel",
                           "WeaponSetPawnModel", "FearlessTailPawnModel", "NineTailPawnModel"}) {
    const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
    ASSERT_NE(type, nullptr) << name;
    engine::GameObject* go = engine::GameObject::Create(name);
    // Creates the component from its registered name alone, as a scene document would. The cast
    // below then confirms that it is a model.
    engine::Component* made = type->add(*go);
    EXPECT_NE(made, nullptr) << name;
    EXPECT_NE(dynamic_cast<VORN::BaseModel*>(made), nullptr) << name;
  }
}

}  // namespace

namespace {

TEST_F(pawn_model_variants, APetTakesItsLevelOfDetailLayerAndScaleOnItsModel) {
  VORN::PetPawn* pet = nullptr;
  factory->RentPet(902, [&pet](VORN::PetPawn* p) { pet = p; }, 0);
  Tick(8);
  ASSERT_NE(pet, nullptr);
  // The data goes in before Init, and the layer and scale checked below are read after both.
  pet->ApplyPawnData(std::make_shared<VORN::cPetPawnData>(902, 1));
  pet->Init({});
  VORN::PetModel* model = pet->Model();
  ASSERT_NE(model, nullptr);
  const int character = engine::LayerMask::NameToLayer("Character");
  EXPECT_EQ(pet->gameObject()->layer(), character);
  EXPECT_EQ(model->Layer(), character);
  ASSERT_FALSE(model->Renderers().empty());
  EXPECT_EQ(model->Renderers()[0]->gameObject()->layer(), character);
  EXPECT_NEAR(model->transform()->localScale().x, 1.2f, 1e-6f) << "the resource row's scale";
  Tick(4);

  // Drops the requests recorded so far, so the indices used below count from the first step.
  zone.meshRents.clear();
  struct Step {
    int32_t lodType, level;
    bool ignoreDirty;
    const char* rents;  // the mesh set asked for, empty for none
    int32_t index;      // the level in use afterwards
  };
  // The steps run in order, each starting from the level the last one left. In the first, type 1
  // with level 0 gives level 1; the second then asks for level 1 again and so requests nothing.
  const Step steps[] = {
      {1, 0, false, "PET_Fox_LOD1", 1},  // the LOD type is the floor
      {1, 1, false, "", 1},              // the same level: nothing
      {1, 1, true, "PET_Fox_LOD1", 1},   // unless dirty
      {1, 2, false, "PET_Fox_LOD2", 2},
      {-1, 2, false, "PET_Fox_LOD0", 0},  // -1 pins level 0
      {0, 3, false, "", 3},               // beyond the last level: hidden
  };
  for (const Step& s : steps) {
    const size_t before = zone.meshRents.size();
    pet->SetLODType(s.lodType);
    pet->UpdateStateLOD(s.level, s.ignoreDirty);
    // The count is compared first, because the last recorded key may belong to an earlier step.
    const std::string asked = zone.meshRents.size() > before ? zone.meshRents.back().key : std::string();
    EXPECT_EQ(asked, s.rents) << s.lodType << " " << s.level;
    EXPECT_EQ(pet->CurLODIndex(), s.index) << s.lodType << " " << s.level;
    if (!asked.empty()) {
      // Nothing more is asked while a set loads.
      pet->UpdateStateLOD(s.level == 0 ? 1 : 0, true);
      EXPECT_EQ(zone.meshRents.size(), before + 1);
      // Ends the load, so the next step is free to ask again.
      zone.DeliverMesh(zone.meshRents.size() - 1);
      EXPECT_TRUE(model->IsShowRenderer());
    }
  }
  EXPECT_FALSE(model->IsShowRenderer()) << "level 3 hides the model";

  // A set that does not come hides the model; a set overtaken by a newer
  // request is dropped.
  pet->SetLODType(0);
  pet->UpdateStateLOD(1, false);
  // Four of the steps asked for a mesh, so this request has index 4. Toggling the object adds
  // index 5, which makes the size 6, or stale + 2.
  const size_t stale = zone.meshRents.size() - 1;
  pet->gameObject()->SetActive(false);
  pet->gameObject()->SetActive(true);  // asks again for its level
  ASSERT_EQ(zone.meshRents.size(), stale + 2);
  zone.DeliverMesh(stale);
  EXPECT_FALSE(model->IsShowRenderer()) << "the stale set is dropped";
  // Answers the newest request with its own ticket but no mesh, which stands for a failed load. It
  // counts as the current answer, unlike the stale one above.
  zone.meshRents[stale + 1].callback(zone.meshRents[stale + 1].ticket, nullptr);
  EXPECT_FALSE(model->IsShowRenderer());
  // A failed set must not block later ones: a change to level 0 asks again, and its delivery
  // brings the model back.
  pet->UpdateStateLOD(0, false);
  zone.DeliverMesh(zone.meshRents.size() - 1);
  EXPECT_TRUE(model->IsShowRenderer());
  EXPECT_EQ(pet->ObectSize(), 1.5f);
}

}  // namespace
