// The asset tester as the tool opens it: the start panel's button loads its
// scene, whose mode builds the presenter, the catalogue and the screen. The
// cases drive the screen's buttons and cells and watch what the tester shows:
// the lists, the pawn and its weapons, the gait and the animator's parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "engine/SceneManager.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/InputScript.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "framework/BaseAssetManager.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxEntry_Attack.h"
#include "pawns/fx/FxTypes.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundManager.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "tools/ToolMain.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/asset_tester/AssetTesterPawnController.h"
#include "tools/asset_tester/AssetTesterPresenter.h"
#include "tools/asset_tester/UIPanel_AssetTesterMain.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "world/manager/WorldManager.h"

namespace asset_tester_test {

using VORN::eAssetTesterAssetType;
using VORN::eAssetTesterPawnMoveType;
using VORN::Tool::AssetTesterPawnController;
using VORN::Tool::AssetTesterPresenter;
using VORN::Tool::UIPanel_AssetTesterMain;
using Kind = eAssetTesterAssetType;

// A monster's controller: skill 1 in three parts, skill 2 whose second part
// holds no animation, an attack and a looping idle.
constexpr const char* kMonsterController = R"({
 "kind": "AnimatorController", "name": "MON_TestController",
 "parameters": [
  {"name": "Stand", "type": "trigger"}, {"name": "Idle", "type": "bool"}, {"name": "Move", "type": "bool"},
  {"name": "MoveSpeed", "type": "float"}, {"name": "Fight", "type": "bool"}, {"name": "Attack_01", "type": "bool"},
  {"name": "Skill_01", "type": "bool"}, {"name": "Skill_02", "type": "bool"}, {"name": "SkillValue", "type": "int"},
  {"name": "Inability", "type": "trigger"}, {"name": "Knockback", "type": "bool"}
 ],
 "clips": [
  {"name": "Idle_01_01", "length": 2.0}, {"name": "Stand_01_01", "length": 1.0}, {"name": "Walk_01_01", "length": 1.0},
  {"name": "Run_01_01", "length": 0.8}, {"name": "Attack_01_01", "length": 0.9}, {"name": "Skill_01_01", "length": 0.5},
  {"name": "Skill_01_02", "length": 0.4}, {"name": "Skill_01_03", "length": 0.3}, {"name": "Skill_02_01", "length": 0.5},
  {"name": "Skill_02_02", "length": 0.4, "empty": true}
 ],
 "layers": [{"name": "Base Layer", "defaultState": "Idle_01_01", "behaviours": ["ObservableStateMachineTrigger"], "states": [
  {"name": "Idle_01_01", "clip": "Idle_01_01", "loop": true}, {"name": "Stand_01_01", "clip": "Stand_01_01"},
  {"name": "Walk_01_01", "clip": "Walk_01_01", "loop": true}, {"name": "Run_01_01", "clip": "Run_01_01", "loop": true},
  {"name": "Attack_01_01", "clip": "Attack_01_01"}, {"name": "Skill_01_01", "clip": "Skill_01_01"},
  {"name": "Skill_01_02", "clip": "Skill_01_02"}, {"name": "Skill_01_03", "clip": "Skill_01_03"},
  {"name": "Skill_02_01", "clip": "Skill_02_01"}, {"name": "Skill_02_02", "clip": "Skill_02_02"}
 ], "anyStateTransitions": [], "transitions": []}]
})";

// Serves two keys: the hero's own controller and the override for a stance. A controller answers
// to the key it is registered under, not to the name in this text, which is how the stance case
// tells the two apart.
constexpr const char* kHeroController = R"({
 "kind": "AnimatorController", "name": "PC_TestController",
 "parameters": [{"name": "Stand", "type": "trigger"}, {"name": "Move", "type": "bool"}, {"name": "MoveSpeed", "type": "float"}],
 "clips": [{"name": "Idle_01_01", "length": 2.0}, {"name": "Stand_01_01", "length": 1.0}],
 "layers": [{"name": "Base Layer", "defaultState": "Idle_01_01", "states": [
  {"name": "Idle_01_01", "clip": "Idle_01_01", "loop": true}, {"name": "Stand_01_01", "clip": "Stand_01_01"}
 ], "anyStateTransitions": [], "transitions": []}]
})";

// A pawn's common base: the model's parent, a shadow mark and an agent.
void PawnBase(engine::GameObject& root) {
  // SetParent with false keeps the child's local placement, so the part sits at its parent's
  // origin wherever the pawn stands.
  engine::GameObject::Create("MODEL")->transform()->SetParent(root.transform(), false);
  engine::GameObject* etc = engine::GameObject::Create("ETC");
  etc->transform()->SetParent(root.transform(), false);
  engine::GameObject* shadow = engine::GameObject::Create("PAWN_ShadowMark");
  shadow->transform()->SetParent(etc->transform(), false);
  shadow->SetActive(false);
  // The agent is what the movement case reads back through the pawn controller to see whether the
  // pawn walks or stands.
  root.AddComponent<engine::NavMeshAgent>();
}

// A skin with its animator and the attachment points of `points`.
engine::AssetCatalogue::TemplateBuilder Skin(std::string controller, std::vector<std::string> points) {
  // Returns a builder that runs later, when the template is needed. It owns its strings by move,
  // because the arguments are gone by then.
  return [controller = std::move(controller), points = std::move(points)](engine::GameObject& root) {
    auto* animator = root.AddComponent<engine::Animator>();
    // The controller is looked up when the builder runs, not when Skin is called. An asset of
    // another kind turns into null through the cast.
    animator->SetRuntimeAnimatorController(
        dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(controller)));
    root.AddComponent<VORN::PawnModel>();
    for (const std::string& point : points)
      engine::GameObject::Create(point)->transform()->SetParent(root.transform(), false);
  };
}

// The base shared by weapons and back items: an empty "MODEL" child and nothing else.
void WithModelChild(engine::GameObject& root) {
  engine::GameObject::Create("MODEL")->transform()->SetParent(root.transform(), false);
}

// A case starts where a user would stand after pressing the start panel's button, with nothing
// picked yet. The helpers below press buttons and cells instead of calling the presenter, so the
// screen's wiring is part of what is tested.
class AssetTester : public ::testing::Test {
 protected:
  // Content must be registered before the start scene is loaded, since the tester builds its
  // catalogue from the registered keys while it opens. The waits are ASSERTs, so a start that
  // hangs ends the case here and not at a null pointer later.
  void SetUp() override {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    VORN::SoundManager::ResetForTests();
    VORN::SoundManager::RegisterEngineAssets();
    VORN::InputManager::Register();
    VORN::Tool::RegisterToolBuild();
    RegisterContent();
    engine::SceneManager::LoadScene(VORN::Tool::Consts::SCENE_PATH_TOOL_INIT);
    ASSERT_TRUE(TickUntil([] { return VORN::UIManager::GetWindow<VORN::Tool::UIPanel_ToolInitMain>() != nullptr; }));
    // The click goes through the start panel, so its link to the tester's scene is covered in
    // every case.
    VORN::UIManager::GetWindow<VORN::Tool::UIPanel_ToolInitMain>()->_btnAssetTester->onClick().Invoke();
    ASSERT_TRUE(TickUntil([] { return VORN::UIManager::GetWindow<UIPanel_AssetTesterMain>() != nullptr; }));
    Tick(2);
    // Read after the window is up and two more frames have run; before that there is no screen to
    // find.
    screen = VORN::UIManager::GetWindow<UIPanel_AssetTesterMain>();
    presenter = AssetTesterPresenter::Live();
    ASSERT_NE(presenter, nullptr);
    controller = presenter->PawnController();
    ASSERT_NE(controller, nullptr);
  }
  void TearDown() override {
    // The case of the newer pick raises this process-wide latency to 4 frames; it is put back to 1
    // here so that it ends with that case, even if the case fails early.
    engine::AssetCatalogue::SetCompletionLatencyFrames(1);
    engine::Engine::Reset();
    // The tester's scene installs the tool's pawn seams for the process.
    VORN::PawnServices::Reset();
    VORN::SoundManager::ResetForTests();
    // The tool's start turns the engine log off for the process.
    engine::Log::Reset();
  }

  // What the tester's content would hold: worlds, pawns, weapons, a back item, a stance.
  static void RegisterContent() {
    // The test world carries the world camera with its rig, as its scene does.
    engine::SceneManager::RegisterScene(AssetTesterPresenter::kTestWorld, [](engine::Scene) {
      engine::GameObject::Create(AssetTesterPresenter::kTestWorld)->AddComponent<VORN::WORLD_AssetTester_01>();
      // The camera is set as the main world camera by hand. The viewer case fetches it from the
      // same slot through camWorldMain.
      auto* cam = engine::GameObject::Create("CAM_Pawn")->AddComponent<VORN::CMPawnCamera>();
      VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam);
    });
    // Three keys from two texts. The last key is the hero's name and level, then the stance code,
    // then a suffix; the stance list takes "Berserker" out of it.
    engine::AnimatorController::RegisterJson("MON_TestController", kMonsterController);
    engine::AnimatorController::RegisterJson("PC_TestController", kHeroController);
    engine::AnimatorController::RegisterJson("PC_Knight_01_L1_Berserker_OverrideController", kHeroController);
    // The worlds are listed but not opened by the cases, so an empty object is enough. Their order
    // here is the order the list is expected to show.
    for (const char* world : {"WORLD_Town_01", "WORLD_Field_02"}) engine::AssetCatalogue::RegisterText(world, "{}");
    engine::AssetCatalogue::RegisterTemplate("PC_CommonBase_00", PawnBase);
    engine::AssetCatalogue::RegisterTemplate("MON_CommonBase_00", PawnBase);
    engine::AssetCatalogue::RegisterTemplate("PET_CommonBase_00", PawnBase);
    // The two "WPN_" points are offered as weapon parents, in this order; "Dummy_BACK_SHLD" takes
    // the back item and is not offered. The other skins have no points.
    engine::AssetCatalogue::RegisterTemplate("PC_Knight_01_L1_Skin", Skin("PC_TestController", {"WPN_R", "WPN_L", "Dummy_BACK_SHLD"}));
    engine::AssetCatalogue::RegisterTemplate("MON_Goblin_01_L1_Skin", Skin("MON_TestController", {}));
    engine::AssetCatalogue::RegisterTemplate("MON_Orc_02_L1_Skin", Skin("MON_TestController", {}));
    engine::AssetCatalogue::RegisterTemplate("PET_Cat_01_L1_Skin", Skin("MON_TestController", {}));
    // A weapon is put together from this base, which carries the equip unit, and a mesh of its
    // own. The meshes below are therefore bare objects.
    engine::AssetCatalogue::RegisterTemplate(AssetTesterPresenter::kWeaponBase, [](engine::GameObject& root) {
      WithModelChild(root);
      root.AddComponent<VORN::WeaponEquipUnit>();
    });
    engine::AssetCatalogue::RegisterTemplate(AssetTesterPresenter::kBackBase, WithModelChild);
    for (const char* mesh : {"WPN_Sword_01_L1_Mesh", "WPN_Bow_01_L1_Mesh", "WPN_Sword_02_L1_Mesh"})
      engine::AssetCatalogue::RegisterTemplate(mesh, [](engine::GameObject&) {});
    engine::AssetCatalogue::RegisterTemplate("BACK_Cape_01_L1_Skin", [](engine::GameObject&) {});
    // The name is built from the monster's code and the attack number, so it fits "MON_Goblin_01"
    // playing "Attack_01_01". The Orc has no such effect.
    engine::AssetCatalogue::RegisterTemplate("FX_Attack_Mon_Goblin_01",
                                             [](engine::GameObject& root) { root.AddComponent<VORN::FxEntry_Attack>(); });
    // Effects the model's own events ask for; they last two seconds once played.
    engine::AssetCatalogue::RegisterTemplate("FX_Timed_Goblin_01", [](engine::GameObject& root) {
      // The two seconds matter to the case that counts these effects: the first must still be
      // rented when the second is made.
      root.AddComponent<VORN::FxEntry_Attack>()->SetPlayTime(2.0f);
    });
    // Placed at the first weapon's effect point.
    engine::AssetCatalogue::RegisterTemplate("FX_Blade_Knight_01", [](engine::GameObject& root) {
      auto* fx = root.AddComponent<VORN::FxEntry_Attack>();
      fx->SetPlayTime(2.0f);
      // This type ties the effect to the first weapon's point instead of the pawn, so its position
      // tells whether the model knows the weapon.
      fx->SetFxType(VORN::eFxType::ACTIVE_EFFECT_POINT_0);
    });
    // Comes last, after the keys above exist. Cases that replace a template later reuse one of
    // these keys.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }

  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, 1.0f / 60.0f); }
  template <class F>
  static bool TickUntil(F done, int limit = 240) {
    // Checks before running a frame and stops after 240 frames, 4 s of game time, by default.
    for (int i = 0; i < limit && !done(); ++i) Tick();
    return done();
  }
  // Clicks and then runs one frame, so what the click queued can take effect. A failed ASSERT
  // leaves this helper and not the calling case, which goes on with its next line.
  static void Press(Arvelin::UIButton* button) {
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
    Tick();
  }
  // Reads the object's own active flag and not its parents', and takes null as not shown.
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

  // The names the asset list holds, in its order.
  std::vector<std::string> Listed() const {
    // Reads the rows the list was set up with, not its cells, so names scrolled out of view are
    // included. The name is a row's second argument; a row without one still adds an empty string,
    // which keeps the count right.
    std::vector<std::string> out;
    for (const auto& row : screen->_assetScroll->ItemSetupArgList()) {
      std::string name;
      if (row.size() > 1) row[1].TryGet(name);
      out.push_back(name);
    }
    return out;
  }
  // Picks the listed name as its cell's click would.
  void Pick(const std::string& name) {
    // Separates two failures: a name missing from the list, and a name that is listed but has no
    // cell in view. It does not scroll, so the wanted row has to be among the visible ones.
    const auto names = Listed();
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end()) << name;
    // One frame for the list to build its cells after the screen has opened or changed.
    Tick();
    VORN::Tool::UISlot_AssetTesterAssetName* cell = nullptr;
    for (const auto& slot : screen->_assetScroll->ViewItemList())
      if (auto* c = dynamic_cast<VORN::Tool::UISlot_AssetTesterAssetName*>(slot.Get()); c && c->_fileName == name) cell = c;
    ASSERT_NE(cell, nullptr) << name << " has no cell in view";
    // Runs no frame after the click, unlike Press, so a case can choose how far a creation gets
    // before its next step.
    cell->_btnSelect->onClick().Invoke();
  }
  void OpenCategory(Arvelin::UIButton* category) {
    Press(screen->_btnAsset.Get());
    Press(category);
  }
  // Waits for a model whose object name contains the picked name, as the skin
  // "PC_Knight_01_L1_Skin" does for "PC_Knight_01". The model of an earlier pawn does not end the
  // wait.
  void ShowPawn(Arvelin::UIButton* category, const std::string& name) {
    OpenCategory(category);
    Pick(name);
    ASSERT_TRUE(TickUntil([this, &name] {
      return presenter->CurPawnModel() && presenter->CurPawnModel()->gameObject()->name().find(name) != std::string::npos;
    }));
    // Ten more frames for the screen to follow the new pawn before the case looks at it.
    Tick(10);
  }
  static std::string LastMessage() {
    const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
    return shown.empty() ? "" : shown.back();
  }
  // Which markers of a set are lit, in entry order.
  template <size_t N>
  static std::vector<bool> Lit(const std::array<engine::Ref<Arvelin::UIToggle>, N>& toggles) {
    // An entry that is null counts as unlit, so a marker that was not bound shows up as a wrong
    // pattern instead of a crash.
    std::vector<bool> out;
    for (const auto& t : toggles) out.push_back(t && t->isOn());
    return out;
  }
  // The model's animation event as its clip would raise it.
  void ModelEvent(const char* function, const std::string& parameter = "") const {
    // Hands the event straight to the model, so a case decides the moment and needs no clip with
    // events in it.
    auto* model = dynamic_cast<VORN::PawnModel*>(presenter->CurPawnModel());
    ASSERT_NE(model, nullptr);
    engine::AnimationEvent e;
    e.functionName = function;
    e.stringParameter = parameter;
    model->OnAnimatorEvent(e);
  }
  // The rented effects of a name, wherever their pool keeps them.
  static std::vector<VORN::FxEntry*> Rented(const std::string& name) {
    std::vector<VORN::FxEntry*> out;
    // The flag includes inactive objects. The rented check then drops those that merely wait in
    // the pool for their next use.
    for (auto* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>(true))
      if (fx->FxName() == name && fx->IsRented()) out.push_back(fx);
    return out;
  }
  int Parameter(const char* name) const {
    // Asks the animator itself, so the value is what the model plays by and not what the
    // controller meant to set.
    return presenter->CurPawnModel()->animator()->GetInteger(engine::Animator::StringToHash(name));
  }

  // Borrowed from the engine's objects and set by SetUp; a case must not delete them.
  UIPanel_AssetTesterMain* screen = nullptr;
  AssetTesterPresenter* presenter = nullptr;
  AssetTesterPawnController* controller = nullptr;
};

TEST_F(AssetTester, TheStartPanelOpensTheScreenWithEveryPartBuiltAndHidden) {
  // The start panel has to be gone: the tester replaces it and does not open on top of it.
  EXPECT_FALSE(VORN::UIManager::GetWindow<VORN::Tool::UIPanel_ToolInitMain>());
  EXPECT_NE(VORN::WorldManager::curZoneWorld(), nullptr);
  // The list's type is spelled out because the parts have different classes; they can share a list
  // as pointers to their common base.
  for (const engine::Component* part : std::initializer_list<const engine::Component*>{
           screen->_assetControl.Get(), screen->_btnCameraTarget.Get(), screen->_pawnController.Get(),
           screen->_btnStanceList.Get(), screen->_btnAnimationList.Get(), screen->_animationProgress.Get(),
           screen->_btnWeapons[0].Get(), screen->_btnDestroyBack.Get()})
    EXPECT_FALSE(Shown(part));
  EXPECT_NE(screen->_assetScroll, nullptr);
  EXPECT_NE(screen->_weaponParentScroll, nullptr);
  EXPECT_NE(screen->_drpWeaponFilter, nullptr);
}

TEST_F(AssetTester, CategoriesSearchAndWeaponKinds) {
  // The first press lists the worlds; later presses keep the last category.
  Press(screen->_btnAsset.Get());
  EXPECT_TRUE(Shown(screen->_assetControl.Get()));
  EXPECT_EQ(screen->_txtCurSelectAssetType->text(), "WORLD");
  // The registered order is kept: "WORLD_Town_01" stands before "WORLD_Field_02", which a sort by
  // name would turn round.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"WORLD_Town_01", "WORLD_Field_02"}));
  Press(screen->_btnMonster.Get());
  Press(screen->_btnAssetClose.Get());
  // Closing and opening again must bring back MONSTER; the fall-back to WORLD is for the first
  // press.
  Press(screen->_btnAsset.Get());
  EXPECT_EQ(screen->_txtCurSelectAssetType->text(), "MONSTER");

  // Searching ignores case and matches anywhere; another category clears it.
  screen->_inputSearchAsset->SetText("oRC");
  Tick(2);
  // "oRC" finds "MON_Orc_02", and the name is shown without the "_L1_Skin" of its key.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"MON_Orc_02"}));
  Press(screen->_btnWorld.Get());
  EXPECT_EQ(screen->_inputSearchAsset->text(), "");
  EXPECT_EQ(Listed().size(), 2u);
  screen->_inputSearchAsset->SetText("nothing");
  Tick(2);
  // An empty search may end in two ways: the list has no cells, or it keeps cells for reuse and
  // has them switched off. Both are accepted.
  EXPECT_TRUE(screen->_assetScroll->ViewItemList().empty() ||
              std::none_of(screen->_assetScroll->ViewItemList().begin(), screen->_assetScroll->ViewItemList().end(),
                           [](const auto& s) { return s && s->gameObject()->activeSelf(); }));

  // Weapons and back items want a hero shown first.
  Press(screen->_btnWeapon.Get());
  // The press is refused with a message, and the category stays what it was, so the list still
  // shows the worlds.
  EXPECT_EQ(LastMessage(), UIPanel_AssetTesterMain::kNoHeroMessage);
  EXPECT_EQ(screen->_txtCurSelectAssetType->text(), "WORLD");
  ShowPawn(screen->_btnPc.Get(), "PC_Knight_01");
  OpenCategory(screen->_btnWeapon.Get());
  // The kinds follow a leading "All" in the order they first appear, and the two swords share one
  // entry. The weapon base adds "CommonBase", since its key looks like a weapon's.
  std::vector<std::string> options;
  for (const auto& o : screen->_drpWeaponFilter->options()) options.push_back(o.text);
  // The common bases are catalogue keys like any other.
  EXPECT_EQ(options, (std::vector<std::string>{"All", "CommonBase", "Sword", "Bow"}));
  EXPECT_TRUE(Shown(screen->_weaponFilter.Get()));
  // Index 3 is "Bow" in the four options above; index 0 is "All" and brings back four rows: the
  // base and three weapons.
  screen->_drpWeaponFilter->SetValue(3);
  Tick(2);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"WPN_Bow_01"}));
  screen->_drpWeaponFilter->SetValue(0);
  Tick(2);
  EXPECT_EQ(Listed().size(), 4u);
}

TEST_F(AssetTester, AHeroTakesTwoWeaponsAndABackItem) {
  ShowPawn(screen->_btnPc.Get(), "PC_Knight_01");
  // Both names come from the points of the skin, and the back item's point is not among them.
  EXPECT_EQ(presenter->CurPawnWeaponParentNames(), (std::vector<std::string>{"WPN_R", "WPN_L"}));
  EXPECT_TRUE(Shown(screen->_btnStanceList.Get()));
  EXPECT_TRUE(Shown(screen->_pawnController.Get()));

  OpenCategory(screen->_btnWeapon.Get());
  Pick("WPN_Sword_01");
  // The button of the first slot appears once the weapon has been made, which takes some frames of
  // loading.
  ASSERT_TRUE(TickUntil([this] { return Shown(screen->_btnWeapons[0].Get()); }));
  // A new weapon is offered for attachment at once.
  EXPECT_TRUE(Shown(screen->_weaponSetting.Get()));
  EXPECT_EQ(screen->_txtWeaponNumber->text(), "WPN_Sword_01");
  EXPECT_EQ(screen->_weaponParentScroll->ItemSetupArgList().size(), 2u);
  // The list of points has its two rows already; the frame lets it build the cells that are
  // searched next.
  Tick();
  VORN::Tool::UISlot_AssetTesterWeaponParent* point = nullptr;
  for (const auto& slot : screen->_weaponParentScroll->ViewItemList())
    if (auto* c = dynamic_cast<VORN::Tool::UISlot_AssetTesterWeaponParent*>(slot.Get()); c && c->_weaponParentName == "WPN_L")
      point = c;
  ASSERT_NE(point, nullptr);
  Press(point->_btnSelect.Get());
  EXPECT_FALSE(Shown(screen->_weaponSetting.Get()));
  ASSERT_TRUE(presenter->CurWeapons()[0]);
  // The choice moves the weapon itself: its object now hangs below the hero's "WPN_L".
  EXPECT_EQ(presenter->CurWeapons()[0]->transform()->parent()->gameObject()->name(), "WPN_L");

  // Pressing the asset button alone is enough, because the screen reopens in the weapon category
  // used last.
  Press(screen->_btnAsset.Get());
  Pick("WPN_Bow_01");
  ASSERT_TRUE(TickUntil([this] { return Shown(screen->_btnWeapons[1].Get()); }));
  Press(screen->_btnAsset.Get());
  Pick("WPN_Sword_02");
  Tick();
  EXPECT_EQ(LastMessage(), UIPanel_AssetTesterMain::kNoFreeWeaponSlotMessage);
  // The message is not enough: the extra frames give a wrongly started creation time to land
  // before the two slots are compared.
  Tick(5);
  EXPECT_EQ(presenter->CurWeaponNames()[0], "WPN_Sword_01");
  EXPECT_EQ(presenter->CurWeaponNames()[1], "WPN_Bow_01");

  // Removing the first frees its slot for the next pick.
  Press(screen->_btnWeapons[0].Get());
  Press(screen->_btnWeaponDestroy.Get());
  EXPECT_FALSE(Shown(screen->_btnWeapons[0].Get()));
  Press(screen->_btnAsset.Get());
  Pick("WPN_Sword_02");
  // The freed first slot is filled again, so slots do not move up: the bow keeps the second one
  // throughout.
  ASSERT_TRUE(TickUntil([this] { return presenter->CurWeapons()[0] != nullptr; }));
  EXPECT_EQ(presenter->CurWeaponNames()[0], "WPN_Sword_02");

  OpenCategory(screen->_btnBack.Get());
  Pick("BACK_Cape_01");
  ASSERT_TRUE(TickUntil([this] { return Shown(screen->_btnDestroyBack.Get()); }));
  ASSERT_NE(presenter->CurBack(), nullptr);
  // A back item asks for no attachment point; it goes straight to the skin's back point.
  EXPECT_EQ(presenter->CurBack()->transform()->parent()->gameObject()->name(), "Dummy_BACK_SHLD");
  Press(screen->_btnDestroyBack.Get());
  EXPECT_EQ(presenter->CurBack(), nullptr);
  EXPECT_FALSE(Shown(screen->_btnDestroyBack.Get()));
}

TEST_F(AssetTester, GaitsFollowThePawnKindAndTheCameraMode) {
  struct Case {
    // A pointer to the screen's member, so the table can name a category button without holding
    // the button itself.
    engine::Ref<Arvelin::UIButton> UIPanel_AssetTesterMain::*category;
    const char* name;
    // The label seen when the pawn appears, then one after each of three presses, so the list
    // shows where the cycle wraps.
    std::vector<std::string> labels;
    float speedAfterFirst;
    bool walkToggle, sprintToggle;
  };
  // A hero goes through three gaits and is back at WALK on the third press, a monster alternates
  // between two, and a pet knows RUN alone. The first press ends at RUN for the three of them,
  // hence the same 6.5.
  const std::vector<Case> cases = {
      {&UIPanel_AssetTesterMain::_btnPc, "PC_Knight_01", {"WALK", "RUN", "SPRINT", "WALK"}, 6.5f, true, true},
      {&UIPanel_AssetTesterMain::_btnMonster, "MON_Goblin_01", {"WALK", "RUN", "WALK", "RUN"}, 6.5f, true, false},
      {&UIPanel_AssetTesterMain::_btnPet, "PET_Cat_01", {"RUN", "RUN", "RUN", "RUN"}, 6.5f, false, false},
  };
  // The pawns are shown one after another on the same screen, so a gait or marker left by the
  // previous kind would show in the next one's first label.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPawn((screen->*c.category).Get(), c.name);
    EXPECT_EQ(Shown(screen->_tglPawnMoveType[0].Get()), c.walkToggle);
    EXPECT_EQ(Shown(screen->_tglPawnMoveType[2].Get()), c.sprintToggle);
    // The gait shown is the one marker lit, however the screen got there.
    const auto expectMarked = [this] {
      const std::string shown = screen->_txtPawnMoveType->text();
      EXPECT_EQ(Lit(screen->_tglPawnMoveType),
                (std::vector<bool>{shown == "WALK", shown == "RUN", shown == "SPRINT"}))
          << shown;
    };
    expectMarked();
    std::vector<std::string> labels{screen->_txtPawnMoveType->text()};
    for (int i = 0; i < 3; ++i) {
      Press(screen->_btnPawnMoveType.Get());
      labels.push_back(screen->_txtPawnMoveType->text());
      expectMarked();
      // Checks that the gait reaches the controller as a speed and does not stop at the label.
      if (i == 0) {
        EXPECT_FLOAT_EQ(controller->MoveSpeed(), c.speedAfterFirst);
      }
    }
    EXPECT_EQ(labels, c.labels);
  }
  // The viewer hides the gait and shows the camera target, and turns direction input away.
  EXPECT_TRUE(Shown(screen->_pawnController.Get()));
  // The camera starts in the free mode with the head as its target: the first marker of both pairs
  // is lit.
  EXPECT_EQ(Lit(screen->_tglCameraMode), (std::vector<bool>{true, false}));
  EXPECT_EQ(Lit(screen->_tglCameraTarget), (std::vector<bool>{true, false}));
  // The two groups of controls trade places: the viewer takes the pawn controls away and brings
  // the target button, and the second press of the mode button undoes both.
  Press(screen->_btnCameraMode.Get());
  EXPECT_EQ(screen->_txtCameraMode->text(), "VIEWER");
  EXPECT_EQ(Lit(screen->_tglCameraMode), (std::vector<bool>{false, true}));
  EXPECT_FALSE(Shown(screen->_pawnController.Get()));
  EXPECT_TRUE(Shown(screen->_btnCameraTarget.Get()));
  EXPECT_EQ(presenter->CurCameraMode(), VORN::eAssetTesterCameraMode::VIEWER);
  Press(screen->_btnCameraTarget.Get());
  EXPECT_EQ(screen->_txtCameraTarget->text(), "BODY");
  EXPECT_EQ(Lit(screen->_tglCameraTarget), (std::vector<bool>{false, true}));
  Press(screen->_btnCameraTarget.Get());
  EXPECT_EQ(screen->_txtCameraTarget->text(), "HEAD");
  EXPECT_EQ(Lit(screen->_tglCameraTarget), (std::vector<bool>{true, false}));
  Press(screen->_btnCameraMode.Get());
  EXPECT_EQ(screen->_txtCameraMode->text(), "FREE");
  EXPECT_EQ(Lit(screen->_tglCameraMode), (std::vector<bool>{true, false}));
  EXPECT_TRUE(Shown(screen->_pawnController.Get()));
  EXPECT_FALSE(Shown(screen->_btnCameraTarget.Get()));
}

TEST_F(AssetTester, AMonsterSkillPlaysEachPartWhileTheNextClipHoldsAnimation) {
  ShowPawn(screen->_btnMonster.Get(), "MON_Goblin_01");
  EXPECT_EQ(controller->CurPawnCode(), "Goblin");
  ASSERT_TRUE(Shown(screen->_btnAnimationList.Get()));
  Press(screen->_btnAnimationList.Get());
  ASSERT_TRUE(Shown(screen->_animationScroll.Get()));
  // In this list the name is a row's first argument, while the asset list keeps it in the second.
  std::vector<std::string> offered;
  for (const auto& row : screen->_animationScroll->ItemSetupArgList()) {
    std::string name;
    if (!row.empty()) row[0].TryGet(name);
    offered.push_back(name);
  }
  // The later parts and the movement clips are the controller's own to play.
  EXPECT_EQ(offered, (std::vector<std::string>{"Attack_01_01", "Idle_01_01", "Skill_01_01", "Skill_02_01", "Stand_01_01"}));

  struct Case {
    const char* skill;
    std::vector<int> values;  // SkillValue as it changes, 0 when the chain ends
  };
  // Skill 1 has three parts with animation. Skill 2 has a second part marked empty, so its value
  // goes from 1 straight to 0.
  for (const Case& c : {Case{"Skill_01_01", {1, 2, 3, 0}}, Case{"Skill_02_01", {1, 0}}}) {
    SCOPED_TRACE(c.skill);
    // A pick starts paused at 0; the pause button resumes it.
    VORN::EventManager::inst()->OnAssetTester_PlayAnimation(c.skill);
    Tick(2);
    EXPECT_TRUE(screen->_isPause);
    EXPECT_EQ(screen->_txtAnimationName->text(), c.skill);
    EXPECT_EQ(screen->_imgAnimationPause->sprite(), screen->_sprAnimationPlaying[0].Get());
    // Taken while the pick is paused, so the list starts with part 1 already set; afterwards a
    // value is added when it differs from the last one.
    std::vector<int> seen{Parameter("SkillValue")};
    Press(screen->_btnAnimationPause.Get());
    EXPECT_EQ(screen->_imgAnimationPause->sprite(), screen->_sprAnimationPlaying[1].Get());
    // 180 frames are 3 s. The longer chain needs 0.5 + 0.4 + 0.3 = 1.2 s, so both end well within
    // the loop.
    for (int frame = 0; frame < 180; ++frame) {
      Tick();
      if (Parameter("SkillValue") != seen.back()) seen.push_back(Parameter("SkillValue"));
    }
    EXPECT_EQ(seen, c.values);
    EXPECT_FALSE(controller->IsPlayingSelectAnimation());
  }
}

TEST_F(AssetTester, ScrubbingWhilePausedMovesThePoseAndTheTime) {
  ShowPawn(screen->_btnMonster.Get(), "MON_Goblin_01");
  VORN::EventManager::inst()->OnAssetTester_PlayAnimation("Attack_01_01");
  Tick(2);
  ASSERT_TRUE(screen->_isPause);
  // The slider runs in seconds and not from 0 to 1: its upper end is the length of the attack
  // clip.
  EXPECT_FLOAT_EQ(screen->_sldAnimationProgress->maxValue(), 0.9f);
  screen->_sldAnimationProgress->SetValue(0.45f);
  Tick(2);
  EXPECT_EQ(screen->_txtAnimationTime->text(), "0.45/0.90");
  engine::Animator* animator = presenter->CurPawnModel()->animator();
  // The speed stays 0, so the pose was moved by the slider and not by time passing. 0.45 s of 0.9
  // s is the normalised time 0.5.
  EXPECT_FLOAT_EQ(animator->speed(), 0.0f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  // Resumed at the end: the stand plays and the pick is over.
  screen->_sldAnimationProgress->SetValue(0.9f);
  // At 0.9 s nothing of the clip is left, so the single frame Press runs is enough for the
  // controller to go on to the stand.
  Press(screen->_btnAnimationPause.Get());
  EXPECT_EQ(controller->CurAnimationName(), "Stand_01_01");
}

TEST_F(AssetTester, AStanceSwapsTheControllerAndANewPawnClearsTheOldOnesParts) {
  ShowPawn(screen->_btnPc.Get(), "PC_Knight_01");
  OpenCategory(screen->_btnWeapon.Get());
  Pick("WPN_Sword_01");
  ASSERT_TRUE(TickUntil([this] { return Shown(screen->_btnWeapons[0].Get()); }));
  // A new weapon opens its settings by itself; they are closed before the stance list is used.
  Press(screen->_btnWeaponSettingClose1.Get());

  // The stance list names each controller by its stance code.
  Press(screen->_btnStanceList.Get());
  ASSERT_TRUE(Shown(screen->_stanceScroll.Get()));
  Tick();
  // The hero has one override controller in the catalogue, hence one cell.
  ASSERT_EQ(screen->_stanceScroll->ViewItemList().size(), 1u);
  auto* stance = dynamic_cast<VORN::Tool::UISlot_AssetTesterStance*>(screen->_stanceScroll->ViewItemList()[0].Get());
  ASSERT_NE(stance, nullptr);
  EXPECT_EQ(stance->_txtName->text(), "Berserker");
  Press(stance->_btnSelect.Get());
  EXPECT_FALSE(Shown(screen->_stanceScroll.Get()));
  // The new controller is loaded over some frames, and the model may have none meanwhile, so the
  // check allows for null.
  ASSERT_TRUE(TickUntil([this] {
    const auto* c = presenter->CurPawnModel()->animator()->runtimeAnimatorController();
    return c && c->name() == "PC_Knight_01_L1_Berserker_OverrideController";
  }));
  Tick(2);
  // The names must still be readable after the swap, taken from the controller now in place.
  EXPECT_EQ(presenter->CurAnimtorAnimationNames(), (std::vector<std::string>{"Idle_01_01", "Stand_01_01"}));

  // Another pawn takes the hero's weapons and lists with it.
  ShowPawn(screen->_btnMonster.Get(), "MON_Goblin_01");
  EXPECT_FALSE(Shown(screen->_btnWeapons[0].Get()));
  EXPECT_EQ(presenter->CurWeaponNames()[0], "");
  EXPECT_TRUE(presenter->CurPawnStanceAnimatorNames().empty());
  EXPECT_FALSE(Shown(screen->_btnStanceList.Get()));
  // Searches inactive objects too: the hero's sword has to be destroyed, not hidden or left behind
  // in the scene.
  EXPECT_EQ(engine::Object::FindObjectsOfType<VORN::WeaponEquipUnit>(true).size(), 0u);
}

// The viewer camera sits 1.0 in front of the head, looking back, and turns
// and zooms from the input only while a pawn is shown in the viewer.
// The movement keys walk the shown pawn: while one is held its agent goes
// and its model plays the move; let go, it stops and the move ends.
TEST_F(AssetTester, AHeldMoveKeyWalksTheShownPawnAndItsReleaseStopsIt) {
  ShowPawn(screen->_btnMonster.Get(), "MON_Goblin_01");
  engine::NavMeshAgent* agent = controller->PawnAgent();
  ASSERT_NE(agent, nullptr);
  // Reads the parameter afresh on each call, so the same lambda serves while the key is held and
  // after its release.
  const auto moving = [this] {
    return presenter->CurPawnModel()->animator()->GetBool(engine::Animator::StringToHash("Move"));
  };
  // The keys are tried one at a time, and a key is released before the next goes down, so each
  // starts from a standing pawn.
  for (const engine::KeyCode key : {engine::KeyCode::D, engine::KeyCode::A, engine::KeyCode::W, engine::KeyCode::S}) {
    SCOPED_TRACE(static_cast<int>(key));
    engine::input::InputScript().KeyDown(key);
    // Ten frames with the key held: the pawn must keep going, not just react to the press.
    Tick(10);
    EXPECT_FALSE(agent->isStopped()) << "the held key does not move the pawn";
    EXPECT_TRUE(moving()) << "the held key plays no move";
    engine::input::InputScript().KeyUp(key);
    // The release has to undo both halves, the agent's walk and the model's move; otherwise the
    // pawn would slide on or step on the spot.
    Tick(10);
    EXPECT_TRUE(agent->isStopped()) << "the released key leaves the pawn walking";
    EXPECT_FALSE(moving()) << "the released key leaves the move playing";
  }
}

TEST_F(AssetTester, TheViewerCameraLooksAtTheModelAndFollowsTheInput) {
  auto* cam = VORN::CameraManager::camWorldMain<VORN::CMPawnCamera>();
  ASSERT_NE(cam, nullptr);
  engine::VirtualCamera* fix = cam->GetFixCamera();
  ASSERT_NE(fix, nullptr);
  // No pawn has been picked yet, so the rotation sent below must leave the camera where it is.
  const engine::Vector3 before = fix->transform()->position();
  VORN::EventManager::inst()->OnInputCameraRotation({100.0f, 0.0f});
  Tick();
  EXPECT_FLOAT_EQ(fix->transform()->position().x, before.x);

  // Replaces the goblin's skin before it is shown, with a head 2.0 above the root. The usual skin
  // sets no head, and the viewer needs one to aim at.
  engine::AssetCatalogue::RegisterTemplate("MON_Goblin_01_L1_Skin", [](engine::GameObject& root) {
    // Skin returns a builder, which is run at once on this root; the head is then looked up among
    // the points it made.
    Skin("MON_TestController", {"HEAD"})(root);
    auto* model = root.GetComponent<VORN::PawnModel>();
    engine::Transform* head = root.transform()->Find("HEAD");
    head->SetLocalPosition({0.0f, 2.0f, 0.0f});
    model->SetTmHead(head);
    model->SetTmHitTarget(root.transform());
  });
  ShowPawn(screen->_btnMonster.Get(), "MON_Goblin_01");
  Press(screen->_btnCameraMode.Get());
  Tick(2);
  // Head, camera and pawn direction are read from the scene, so the expected place is the head
  // plus one unit along the pawn's forward, whichever way the pawn faces.
  const engine::Vector3 head = presenter->CurPawnModel()->TmHead()->position();
  const engine::Vector3 at = fix->transform()->position();
  const engine::Vector3 ahead = presenter->CurPawn()->transform()->forward();
  EXPECT_NEAR(at.x, head.x + ahead.x, 1e-4f);
  EXPECT_NEAR(at.y, head.y + ahead.y, 1e-4f);
  EXPECT_NEAR(at.z, head.z + ahead.z, 1e-4f);
  // The camera faces the pawn, so its forward is the pawn's reversed. Height is left out of this
  // comparison.
  const engine::Vector3 look = fix->transform()->forward();
  EXPECT_NEAR(look.x, -ahead.x, 1e-4f);
  EXPECT_NEAR(look.z, -ahead.z, 1e-4f);

  const float yaw = fix->transform()->eulerAngles().y;
  VORN::EventManager::inst()->OnInputCameraRotation({100.0f, 0.0f});
  Tick();
  // An input of 100 turns the camera by 10 degrees. Adding 360 before the remainder keeps the
  // difference right across the full turn: from 355 to 5 gives -350 + 360 = 10.
  EXPECT_NEAR(std::fmod(fix->transform()->eulerAngles().y - yaw + 360.0f, 360.0f), 10.0f, 1e-3f);
  const engine::Vector3 p0 = fix->transform()->position();
  const engine::Vector3 forward = fix->transform()->forward();
  VORN::EventManager::inst()->OnInputCameraZoom(5.0f);
  Tick();
  const engine::Vector3 p1 = fix->transform()->position();
  // A zoom of 5 moves the camera 0.5 backwards along its own view, so the expected step is
  // measured against the forward read before the input.
  EXPECT_NEAR(p1.x - p0.x, -0.5f * forward.x, 1e-4f);
  EXPECT_NEAR(p1.z - p0.z, -0.5f * forward.z, 1e-4f);

  // Back in the free mode the input leaves the viewer alone.
  Press(screen->_btnCameraMode.Get());
  // Taken after the mode has changed, so a camera moved by the change itself would not count as a
  // reaction to the zoom.
  const engine::Vector3 p2 = fix->transform()->position();
  VORN::EventManager::inst()->OnInputCameraZoom(5.0f);
  Tick();
  EXPECT_FLOAT_EQ(fix->transform()->position().z, p2.z);
}

// Entering an attack state makes the monster's attack effect at the model, once.
TEST_F(AssetTester, AnEnteredAttackMakesItsEffectOnce) {
  ShowPawn(screen->_btnMonster.Get(), "MON_Goblin_01");
  // The pick is still paused when the effect is expected: entering the state is enough, the clip
  // need not run.
  VORN::EventManager::inst()->OnAssetTester_PlayAnimation("Attack_01_01");
  ASSERT_TRUE(TickUntil([this] { return !controller->PlayingFxs().empty(); }, 60));
  ASSERT_EQ(controller->PlayingFxs().size(), 1u);
  // Held as a Ref because the effect may be destroyed by the end of the case, where it is tested
  // once more.
  engine::Ref<VORN::FxEntry> fx = controller->PlayingFxs()[0];
  ASSERT_TRUE(fx);
  EXPECT_EQ(fx->FxName(), "FX_Attack_Mon_Goblin_01");
  EXPECT_TRUE(fx->IsRented());
  const engine::Vector3 at = presenter->CurPawnModel()->transform()->position();
  EXPECT_FLOAT_EQ(fx->transform()->position().x, at.x);
  EXPECT_FLOAT_EQ(fx->transform()->position().z, at.z);
  // Scrubbing enters the same state again: its effect is not made twice.
  screen->_sldAnimationProgress->SetValue(0.3f);
  Tick(5);
  EXPECT_EQ(controller->PlayingFxs().size(), 1u);
  // The stand ends the pick and takes its effects away.
  Press(screen->_btnAnimationPause.Get());
  ASSERT_TRUE(TickUntil([this] { return !controller->IsPlayingSelectAnimation(); }, 120));
  EXPECT_TRUE(controller->PlayingFxs().empty());
  // Either outcome is right: the effect is destroyed, or it is back in its pool and switched off.
  EXPECT_TRUE(!fx || !fx->gameObject()->activeSelf());
}

// The effects the model's own events ask its pawn for are made in the test
// world like the tester's own: the attack's timed dependant when the clip's
// timing event fires, and a named effect of a "PlayFx" event.
TEST_F(AssetTester, TheModelsOwnEventsPlayTheirEffectsAtThePawn) {
  // Replaces the goblin's attack effect before the pawn is shown. This one names a second effect
  // that is to follow at the clip's timing event and not at once.
  engine::AssetCatalogue::RegisterTemplate("FX_Attack_Mon_Goblin_01", [](engine::GameObject& root) {
    VORN::sFxDependanceData timed;
    timed._dependanceType = VORN::eFxDependanceType::TIMING_ANIM_EVENT;
    timed._fxName = "FX_Timed_Goblin_01";
    root.AddComponent<VORN::FxEntry_Attack_Dependance>()->SetDependences({timed});
  });
  ShowPawn(screen->_btnMonster.Get(), "MON_Goblin_01");
  auto* pawn = presenter->CurPawn()->GetComponent<VORN::CharacterPawn>();
  ASSERT_NE(pawn, nullptr);
  VORN::EventManager::inst()->OnAssetTester_PlayAnimation("Attack_01_01");
  ASSERT_TRUE(TickUntil([this] { return !controller->PlayingFxs().empty(); }, 60));
  // The dependant waits for the clip's event.
  EXPECT_EQ(pawn->CurAttackDependanceFxType(), VORN::eFxDependanceType::TIMING_ANIM_EVENT);
  EXPECT_TRUE(Rented("FX_Timed_Goblin_01").empty());

  const engine::Vector3 at = presenter->CurPawnModel()->transform()->position();
  // Both events ask for the same effect, so the number rented must go to 1 and then to 2. The
  // first one's two seconds keep it counted.
  size_t made = 0;
  // The timing event carries no name, because the effect comes from what the attack has noted;
  // "PlayFx" names its effect itself.
  for (const auto& [event, parameter] : {std::pair<const char*, const char*>{"PlayTimingEventFx", ""},
                                         std::pair<const char*, const char*>{"PlayFx", "FX_Timed_Goblin_01"}}) {
    SCOPED_TRACE(event);
    ModelEvent(event, parameter);
    ++made;
    ASSERT_TRUE(TickUntil([made] { return Rented("FX_Timed_Goblin_01").size() == made; }, 60));
    // After the second event this goes over both effects, so the first must also still stand at
    // the model.
    for (VORN::FxEntry* fx : Rented("FX_Timed_Goblin_01")) {
      EXPECT_FLOAT_EQ(fx->transform()->position().x, at.x);
      EXPECT_FLOAT_EQ(fx->transform()->position().z, at.z);
    }
  }
}

// The hero's model knows the weapons the tester gave it, so the model's own
// effects find the weapons' points.
TEST_F(AssetTester, TheHerosModelHoldsTheTestersWeaponsAndTheirEffectPoints) {
  // Gives the sword's mesh a point of its own before the weapon is made. The bow keeps its bare
  // mesh and has none.
  engine::AssetCatalogue::RegisterTemplate("WPN_Sword_01_L1_Mesh", [](engine::GameObject& root) {
    auto* unit = root.AddComponent<VORN::UnitModel>();
    engine::GameObject* point = engine::GameObject::Create("FX_Point");
    point->transform()->SetParent(root.transform(), false);
    // An offset in y and z, so an effect placed at the weapon's origin would not match by
    // accident.
    point->transform()->SetLocalPosition({0.0f, 1.5f, 0.8f});
    unit->SetEffectPoint(point->transform());
  });
  ShowPawn(screen->_btnPc.Get(), "PC_Knight_01");
  auto* model = dynamic_cast<VORN::PawnModel*>(presenter->CurPawnModel());
  ASSERT_NE(model, nullptr);
  OpenCategory(screen->_btnWeapon.Get());
  Pick("WPN_Sword_01");
  ASSERT_TRUE(TickUntil([this] { return Shown(screen->_btnWeapons[0].Get()); }));
  Press(screen->_btnWeaponSettingClose1.Get());
  VORN::WeaponEquipUnit* sword = presenter->CurWeapons()[0].Get();
  ASSERT_NE(sword, nullptr);
  // The point belongs to the mesh, yet it is read from the equip unit on the base: the unit passes
  // on what its mesh provides.
  ASSERT_NE(sword->TmEffectPoint(), nullptr);
  EXPECT_EQ(model->Weapons(), (std::vector<VORN::WeaponEquipUnit*>{sword}));
  ASSERT_EQ(model->TmWpnEffectPoints().size(), 1u);
  // Compares addresses: the model must hold the sword's own transform, not a copy of its place, so
  // the effect can follow the weapon.
  EXPECT_EQ(model->TmWpnEffectPoints()[0].Get(), sword->TmEffectPoint());

  // A second weapon joins in slot order; the model's effect of the first
  // point stands at the sword's.
  Press(screen->_btnAsset.Get());
  Pick("WPN_Bow_01");
  ASSERT_TRUE(TickUntil([this] { return Shown(screen->_btnWeapons[1].Get()); }));
  Tick(2);
  ASSERT_NE(presenter->CurWeapons()[1].Get(), nullptr);
  // The order has to match the slots, because an effect refers to a weapon's point by its number.
  EXPECT_EQ(model->Weapons(), (std::vector<VORN::WeaponEquipUnit*>{sword, presenter->CurWeapons()[1].Get()}));
  ModelEvent("PlayFx", "FX_Blade_Knight_01");
  ASSERT_TRUE(TickUntil([] { return !Rented("FX_Blade_Knight_01").empty(); }, 60));
  const engine::Vector3 blade = Rented("FX_Blade_Knight_01")[0]->transform()->position();
  const engine::Vector3 point = sword->TmEffectPoint()->position();
  // Compared with the point read from the sword now, so the check holds wherever the hand carries
  // the weapon.
  EXPECT_FLOAT_EQ(blade.y, point.y);
  EXPECT_FLOAT_EQ(blade.z, point.z);
}

// A newer pick while the older pawn still loads: only the newer one stays.
TEST_F(AssetTester, ANewerPickDropsTheOlderCreation) {
  // Slower completions leave the first pawn unfinished when the second pick comes two frames
  // later.
  engine::AssetCatalogue::SetCompletionLatencyFrames(4);
  OpenCategory(screen->_btnMonster.Get());
  Pick("MON_Goblin_01");
  Tick(2);
  Pick("MON_Orc_02");
  ASSERT_TRUE(TickUntil([this] { return presenter->CurPawnModel() != nullptr; }));
  // Time for a late completion of the older pick to arrive; it must neither replace the newer pawn
  // nor add a second one.
  Tick(30);
  EXPECT_NE(presenter->CurPawnModel()->gameObject()->name().find("MON_Orc_02"), std::string::npos);
  // Inactive pawns are searched too, so an older pawn that was built and hidden would still be
  // counted.
  std::vector<VORN::MonsterPawn*> pawns;
  for (auto* pawn : engine::Object::FindObjectsOfType<VORN::MonsterPawn>(true)) pawns.push_back(pawn);
  EXPECT_EQ(pawns.size(), 1u);
  EXPECT_EQ(engine::Object::FindObjectsOfType<VORN::PawnModel>(true).size(), 1u);
}

}  // namespace asset_tester_test
