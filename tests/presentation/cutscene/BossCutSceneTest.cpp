// Boss and portal cut scenes made from their templates and timeline
// documents: the boss model borrowed and given back exactly, the end and
// stop paths with their character-rendering events, the effects fade in
// frames, the script table's additions and the portal outro's tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/PlayableDirector.h"
#include "engine/Renderer.h"
#include "engine/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseSoundManager.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "presentation/camera/CMPawnCamera.h"
#include "pawns/model/PawnModel.h"
#include "presentation/cutscene/BossCutSceneScripts.h"
#include "presentation/cutscene/CharGachaCutScene.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "presentation/cutscene/GachaBoxCutScene.h"
#include "presentation/cutscene/GachaPlayCutscene.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "tables/gen/cItemFunctionTable.h"
#include "shell/CutsceneManager.h"
#include "engine/SceneManager.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "tables/TableManager.h"
#include "engine/Camera.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "shell/CameraManager.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "presentation/sound/SoundManager.h"
#include "shell/ClientStateServices.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"

namespace cutscenetest {
namespace {

// Adds nothing to the base manager. It gives the fixture an engine type of its own to put on
// GAME_MAIN and start by its Initialize routine.
class CutSceneAssets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(CutSceneAssets, Arvelin::BaseAssetManager)
};

// A pawn whose model sits under its "MODEL" anchor.
class CutPawn : public VORN::PlayerPawn {
  VORN_ENGINE_TYPE(CutPawn, VORN::PlayerPawn)

 public:
  // Stands in for the normal spawn of a pawn. The parent is stored before SetupModel, so the pawn
  // already knows where its model belongs when the model is set up, and a cut scene that borrows
  // the model has a place to return it to.
  void Bind(engine::Transform* modelParent, VORN::PawnModel* model) {
    _modelParent = modelParent;
    SetupModel(model);
  }
};

// A boss monster, its model under its "MODEL" anchor; the attack sounds it
// asks for are what the player hears.
class CutMonster : public VORN::MonsterPawn {
  VORN_ENGINE_TYPE(CutMonster, VORN::MonsterPawn)

 public:
  // Same order as in CutPawn: the parent first, then the model, so that the anchor is known when
  // the model is set up.
  void Bind(engine::Transform* modelParent, VORN::PawnModel* model) {
    _modelParent = modelParent;
    SetupModel(model);
  }
  // Records the attack number and ignores the second argument. The tests compare the whole list,
  // so a sound asked for twice shows up as readily as one never asked for.
  void PlayAttackSound(int32_t attackStateNumber, float) override { attackSounds.push_back(attackStateNumber); }
  std::vector<int32_t> attackSounds;
};

// The state of a borrowed model that a cut scene changes and must put back. The defaulted
// comparison covers all four fields, so one wrong layer on one part is enough to make two
// snapshots differ.
struct Snapshot {
  engine::Transform* parent = nullptr;
  engine::Vector3 scale;
  // Layer by instance id, not by name. A part added or removed between two snapshots therefore
  // makes them unequal too, even when the layers of the other parts agree.
  std::map<int, int> layers;
  engine::RuntimeAnimatorController* controller = nullptr;
  bool operator==(const Snapshot&) const = default;
};

// Starts the engine and the managers a cut scene talks to, then records two side channels, the
// character-rendering events and the error lines. Nothing advances by itself: a test must call
// Tick for coroutines, timelines and deferred destruction to move on.
class BossCutSceneTest : public ::testing::Test {
 protected:
  // One frame at 60 per second, so the tests write times as frame counts: Tick(60 * 9) is nine
  // seconds and Tick(30) is half a second.
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    // Starts from an empty engine, so that objects of an earlier test cannot be found by type or
    // name in this one.
    engine::Engine::Reset();
    engine::AssetCatalogue::SetContentFolder(VORN_SOURCE_DIR "/tests/fixtures/client/content");
    // Each row's timeline goes in under the key the cut-scene code itself computes, pointing to
    // the file named after the class. For the class CUT_ZidozBoss_Mufasar_Intro the path is
    // Cutscene/CUT_ZidozBoss_Mufasar_Intro.json, below the content folder set above.
    for (const VORN::BossCutSceneRow& row : VORN::BossCutSceneRows()) {
      ASSERT_TRUE(engine::AssetCatalogue::RegisterFile(VORN::CutSceneTimelineKey(row.className),
                                                       std::string("Cutscene/") + row.className + ".json"));
    }
    // These timelines have no row in the script table, so they are registered by hand, and their
    // key is the path without the .json ending.
    for (const char* extra : {"CUT_Portal_Outtro", "Gacha_Box_Normal", "Gacha_Box_Rare", "Gacha_Box_Epic",
                              "Gacha_Egg_Normal", "Gacha_Egg_Rare", "Gacha_Egg_Epic"}) {
      ASSERT_TRUE(engine::AssetCatalogue::RegisterFile(std::string("Cutscene/") + extra,
                                                       std::string("Cutscene/") + extra + ".json"));
    }
    VORN::RegisterCutSceneTemplates();
    VORN::SoundManager::RegisterEngineAssets();
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    auto* updates = main->AddComponent<VORN::UpdateManager>();
    updates->StartRoutine(updates->Initialize());
    auto* assets = main->AddComponent<CutSceneAssets>();
    assets->StartRoutine(assets->Initialize());
    auto* events = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    events->StartRoutine(events->Initialize());
    auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<VORN::SoundManager>();
    sound->StartRoutine(sound->Initialize());
    // The Initialize calls above only start coroutines. These frames let them proceed before
    // anything subscribes to an event or makes a scene.
    Tick(4);
    // Keeps the flag of each rendering event in order: false when the characters are hidden, true
    // when they are shown again. An event without a payload is stored as false, since the pointer
    // is tested before it is read.
    rendering = VORN::EventManager::OnEventAsObservable<VORN::cCommonCharacterCutsceneHide>(
                    VORN::eEventType::COMMON_CHARACTER_CUTSCENE_HIDE)
                    .Subscribe([this](const auto& hide) { renderingEvents.push_back(hide && hide->_isActive); });
    // Only error lines are kept, so a test can require exactly one error or none. The sink is set
    // after the start-up frames, which keeps anything logged during them out of the list.
    engine::Log::SetSink([this](engine::LogType type, std::string_view line) {
      if (type == engine::LogType::Error) errors.emplace_back(line);
    });
  }
  // The subscription and the log sink both capture this fixture, so they are let go before its
  // members are destroyed. The engine is reset here as well, while the controller member that the
  // animators point to is still alive.
  void TearDown() override {
    rendering.Dispose();
    engine::Log::Reset();
    VORN::SoundManager::ResetForTests();
    engine::Engine::Reset();
  }
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kDt); }

  // A boss with a model tree: Root > Spine > (Bip001 Head, Bip001 R Hand,
  // Tentacle_L inactive), each on a layer of its own.
  CutPawn* Boss() {
    engine::GameObject* go = engine::GameObject::Create("MON_Boss");
    auto* pawn = go->AddComponent<CutPawn>();
    engine::GameObject* anchor = engine::GameObject::Create("MODEL");
    anchor->transform()->SetParent(go->transform(), false);
    engine::GameObject* modelGo = engine::GameObject::Create("Model");
    modelGo->transform()->SetParent(anchor->transform(), false);
    // A scale other than one, so that a script which resets the scale while it plays makes a
    // visible change, and giving back the old value can be told from leaving it at one.
    modelGo->transform()->SetLocalScale({2, 2, 2});
    controller = std::make_unique<engine::RuntimeAnimatorController>("BossController");
    // The animator gets a plain pointer. The fixture's controller member keeps the ownership and
    // has to outlive the animator's use of it.
    modelGo->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller.get());
    auto* model = modelGo->AddComponent<VORN::PawnModel>();
    model->SetupAnimator();
    const char* names[] = {"Root", "Spine", "Bip001 Head", "Bip001 R Hand", "Tentacle_L"};
    engine::Transform* parent = modelGo->transform();
    // Layers count up from 8: Root 8, Spine 9, Bip001 Head 10, Bip001 R Hand 11, Tentacle_L 12.
    // With a different value on each part, a restore that wrote one common layer everywhere could
    // not pass.
    int layer = 8;
    for (const char* name : names) {
      engine::GameObject* part = engine::GameObject::Create(name);
      // Only Root and Spine move the parent down a level: Root goes under the model, Spine under
      // Root. The other three are hung on Root/Spine by path, which works because both exist by
      // the time the loop reaches them.
      part->transform()->SetParent(std::string(name) == "Root" || std::string(name) == "Spine"
                                       ? parent
                                       : modelGo->transform()->Find("Root/Spine"),
                                   false);
      part->SetLayer(layer++);
      if (std::string(name) == "Root" || std::string(name) == "Spine") parent = part->transform();
    }
    // Switched off only after it has its parent and layer. It lets the tests tell lookups that
    // find inactive parts from those that see active ones only.
    modelGo->transform()->Find("Root/Spine/Tentacle_L")->gameObject()->SetActive(false);
    pawn->Bind(anchor->transform(), model);
    return pawn;
  }
  static Snapshot Take(VORN::CharacterPawn* pawn) {
    Snapshot s;
    engine::Transform* model = pawn->Model()->transform();
    s.parent = model->parent();
    s.scale = model->localScale();
    s.controller = pawn->Animator()->runtimeAnimatorController();
    // The walk is a std::function because it has to call itself by name. It starts at the model,
    // not at the pawn, and does not look at whether a part is active, so the pawn's own object is
    // outside the snapshot.
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
      s.layers[t->gameObject()->GetInstanceID()] = t->gameObject()->layer();
      for (engine::Transform* c : t->children()) walk(c);
    };
    walk(model);
    return s;
  }
  // The cut scene made from its asset, as the boss world makes it.
  template <class T = VORN::BossCutSceneScript>
  T* Make(const std::string& key) {
    // Loading is asynchronous even for registered files, so the handle is read only after two
    // frames.
    engine::AssetHandle handle = engine::AssetCatalogue::InstantiateAsync(key);
    Tick(2);
    T* scene = handle.ResultAs<T>();
    // ASSERT macros need a function returning void, so this one can only note the failure and
    // return the null. A test that wants to stop there has to assert on the result itself.
    EXPECT_NE(scene, nullptr) << key;
    return scene;
  }
  // The effects source is shared by all scenes and reached through a static call, so its volume
  // outlasts the scene that changed it. That is why the tests look at it after a scene is gone.
  static engine::AudioSource* Se() { return Arvelin::BaseSoundManager::audioSourceSE(); }

  rx::Disposable rendering;
  std::vector<bool> renderingEvents;
  std::vector<std::string> errors;
  std::unique_ptr<engine::RuntimeAnimatorController> controller;
};

// Follows the loan of the model step by step: Setup moves it under the scene and takes its
// controller off, Play changes scale and layers, and Stop with Destroy must undo all of it. What
// was recorded is what gets restored, so a part that joins after Setup keeps the layer Play gave
// it.
TEST_F(BossCutSceneTest, TheBorrowedModelIsGivenBackExactlyAndLaterPartsAreLeftAlone) {
  CutPawn* boss = Boss();
  const Snapshot before = Take(boss);
  auto* scene = Make("CUT_ZidozBoss_Mufasar_Intro");
  // The cast settles that the argument holds a CharacterPawn pointer, the type the boss scenes are
  // given throughout these tests, rather than a pointer to the test's own class.
  scene->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
  engine::Transform* model = boss->Model()->transform();
  EXPECT_EQ(model->parent(), scene->_bossParent.Get());
  EXPECT_EQ(boss->Animator()->runtimeAnimatorController(), nullptr) << "the timeline alone drives it";
  // Joins the model after Setup but before Play: too late to be recorded, early enough to be moved
  // from layer 5 to the character layer with the rest.
  engine::GameObject* late = engine::GameObject::Create("AddedLater");
  late->transform()->SetParent(model, false);
  late->SetLayer(5);
  scene->Play({});
  EXPECT_EQ(model->localScale(), engine::Vector3::one()) << "this script resets the scale while it plays";
  EXPECT_EQ(model->gameObject()->layer(), VORN::Consts::LAYER_INDEX_CHARACTER);
  Tick(10);
  scene->Stop();
  scene->Destroy();
  // Taken out before the comparison, because the snapshot walks all children and one extra
  // instance id would make the two differ whatever the state of the boss's own parts.
  late->transform()->SetParent(nullptr);
  EXPECT_EQ(Take(boss), before);
  EXPECT_EQ(late->layer(), VORN::Consts::LAYER_INDEX_CHARACTER) << "not recorded, so not restored";
  // Needs its own check, since the snapshot begins at the model and never looks at the pawn's
  // object above it.
  EXPECT_EQ(boss->gameObject()->layer(), VORN::Consts::LAYER_INDEX_CHARACTER);
  // Destroy takes effect with the frame, so the reference is taken now and tested after one tick.
  // A Ref turns false once its object is gone, where the raw pointer would tell nothing.
  engine::Ref<VORN::BossCutSceneScript> gone(scene);
  Tick();
  EXPECT_FALSE(gone) << "the cut-scene object is destroyed";
}

// Giving the controller back is not enough on its own: the attack sounds come through behaviours
// of the animator's states, and the boss must be tied to them again after the swap. The same
// attack is therefore played before and after the intro.
TEST_F(BossCutSceneTest, AfterTheIntroTheBossesAttackStatesStillSoundOnTheRestoredController) {
  ASSERT_TRUE(engine::AssetCatalogue::RegisterFile("MON_CommonController", "Controllers/MON_CommonController.json"));
  auto* common = dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset("MON_CommonController"));
  ASSERT_NE(common, nullptr);
  engine::GameObject* go = engine::GameObject::Create("MON_Boss");
  auto* boss = go->AddComponent<CutMonster>();
  engine::GameObject* anchor = engine::GameObject::Create("MODEL");
  anchor->transform()->SetParent(go->transform(), false);
  engine::GameObject* modelGo = engine::GameObject::Create("Model");
  modelGo->transform()->SetParent(anchor->transform(), false);
  modelGo->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(common);
  auto* model = modelGo->AddComponent<VORN::PawnModel>();
  model->SetupAnimator();
  boss->Bind(anchor->transform(), model);
  // Ties the boss to the state behaviours for the first attack. The test never calls it again, so
  // a sound after the intro proves that giving the model back made the connection anew.
  boss->ResetObservableStateMachine();
  // Goes to the attack state and back to idle, with two frames each for the animator to change
  // state. Without the return to idle the second call would ask for a state the animator is
  // already in, instead of entering it afresh.
  const auto attack = [&] {
    boss->Animator()->Play("Attack_01_01");
    Tick(2);
    boss->Animator()->Play("Idle_01_01");
    Tick(2);
  };
  attack();
  // One entry into Attack_01_01 gives one sound, numbered 1. It is asserted here so that a broken
  // set-up is not mistaken for a fault of the intro.
  ASSERT_EQ(boss->attackSounds, std::vector<int32_t>{1}) << "before the intro";
  auto* scene = Make("CUT_ZidozBoss_Mufasar_Intro");
  scene->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
  scene->Play({});
  Tick(10);
  scene->Stop();
  scene->Destroy();
  // Compares pointers: the animator must hold the very controller asset it had before, not merely
  // one that behaves alike.
  ASSERT_EQ(boss->Animator()->runtimeAnimatorController(), common);
  attack();
  // One sound from before and one from after. An empty second entry would mean the hook was lost,
  // and a third would mean it was made twice.
  EXPECT_EQ(boss->attackSounds, (std::vector<int32_t>{1, 1})) << "the boss hooked the new state behaviours";
}

// Sets the two ways out side by side. When the timeline runs out, the caller's callback runs once;
// after Stop it does not run at all, so whoever stops a scene must carry on by itself. Both ways
// bring the characters back.
TEST_F(BossCutSceneTest, ANaturalEndCallsBackOnceAtTheDurationAndAStopNever) {
  CutPawn* boss = Boss();
  auto* scene = Make("CUT_ZuvavovBoss_Uraeus_Intro");
  scene->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
  int ends = 0;
  double endedAt = -1;
  // Taken right before Play, so that the callback can measure how long the scene ran in engine
  // time.
  const double startedAt = engine::Time::timeAsDouble();
  scene->Play([&] {
    ++ends;
    endedAt = engine::Time::timeAsDouble() - startedAt;
  });
  // Checked before any frame has run: the characters are hidden within Play itself, so they are
  // not drawn over the scene's first frame.
  EXPECT_EQ(renderingEvents, std::vector<bool>{false});
  // Nine seconds of frames for a timeline of eight. The extra second gives a callback that would
  // run twice the time to do so.
  Tick(60 * 9);
  EXPECT_EQ(ends, 1);
  // Time moves in whole frames, so the end may be seen slightly late. Two frames, about 0.033
  // seconds, are allowed.
  EXPECT_NEAR(endedAt, 8.0, 2 * kDt) << "the timeline's duration";
  EXPECT_EQ(renderingEvents, (std::vector<bool>{false, true}));
  scene->Destroy();

  // Emptied so that the second half is judged on its own events alone.
  renderingEvents.clear();
  CutPawn* second = Boss();
  auto* stopped = Make("CUT_ZuvavovBoss_Uraeus_Outtro");
  stopped->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(second))});
  int stoppedEnds = 0;
  stopped->Play([&] { ++stoppedEnds; });
  Tick(30);
  stopped->Stop();
  // Many more frames pass after the stop, so that a callback which was merely put off, not
  // dropped, would still be counted.
  Tick(60 * 8);
  EXPECT_EQ(stoppedEnds, 0);
  // A stopped scene sends the event that shows the characters twice, a natural end once. Listeners
  // must therefore bear a repeated true and must not count hides against shows.
  EXPECT_EQ(renderingEvents, (std::vector<bool>{false, true, true})) << "from Stop and from the stopped director";
  stopped->Destroy();
}

// A hero on the map, drawn by its model's renderer.
CutPawn* DrawnHero() {
  engine::GameObject* go = engine::GameObject::Create("PC_Hero");
  auto* hero = go->AddComponent<CutPawn>();
  engine::GameObject* anchor = engine::GameObject::Create("MODEL");
  anchor->transform()->SetParent(go->transform(), false);
  engine::GameObject* modelGo = engine::GameObject::Create("Model");
  modelGo->transform()->SetParent(anchor->transform(), false);
  auto* model = modelGo->AddComponent<VORN::PawnModel>();
  engine::GameObject* body = engine::GameObject::Create("Body");
  body->transform()->SetParent(modelGo->transform(), false);
  body->AddComponent<engine::MeshRenderer>();
  // Called once Body is in place under the model, so that its renderer is there to be collected.
  // It also comes before Bind, which hands the pawn a model that is ready to draw.
  model->SetRenderers();
  hero->Bind(anchor->transform(), model);
  return hero;
}

// Heroes on the map are not drawn while a boss cut scene plays and are
// drawn again when it ends.
TEST_F(BossCutSceneTest, TheHeroesOnTheMapAreNotDrawnWhileABossCutScenePlays) {
  CutPawn* hero = DrawnHero();
  CutPawn* boss = Boss();
  Tick(2);  // the hero's first frame
  // Asks both the model's own flag and the renderer's enabled state. Changing one without the
  // other would leave the game's view of the hero at odds with what is on screen.
  auto drawn = [hero] {
    auto* renderer = hero->Model()->transform()->Find("Body")->GetComponent<engine::MeshRenderer>();
    return hero->Model()->IsShowRenderer() && renderer->enabled();
  };
  ASSERT_TRUE(drawn());
  auto* scene = Make("CUT_ZuvavovBoss_Uraeus_Intro");
  scene->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
  scene->Play({});
  Tick(30);
  EXPECT_FALSE(drawn()) << "hidden while the cut scene plays";
  // The intro lasts eight seconds and half a second has gone by, so nine more run well past its
  // end. No Stop is called: the hero must come back through the natural end.
  Tick(60 * 9);
  EXPECT_TRUE(drawn()) << "drawn again at its end";
  scene->Destroy();
}

// Pins the length of the fade to the frame: still below one after 50 frames and exactly one after
// the 51st. Counting from the tick after Play, a fade one frame shorter fails inside the loop and
// one frame longer fails at the last check.
TEST_F(BossCutSceneTest, TheEffectsVolumeFadesInByFramesAndReachesOneOnTheFiftyFirst) {
  CutPawn* boss = Boss();
  auto* scene = Make("CUT_TetraBoss_TreasureGolem_Intro");
  scene->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
  // The source is already silent after Setup, before Play, so no effect can be heard at full
  // volume ahead of the fade.
  EXPECT_EQ(Se()->volume(), 0.0f) << "its unbound audio tracks were given the effects source";
  scene->Play({});
  for (int frame = 1; frame <= 50; ++frame) {
    Tick();
    ASSERT_LT(Se()->volume(), 1.0f) << "frame " << frame;
  }
  Tick();
  EXPECT_EQ(Se()->volume(), 1.0f);
  // At any frame length: the fade counts frames, not seconds.
  scene->Destroy();
}

// Covers a boss that is not there from the start and one that vanishes halfway. In both cases the
// scene must let its caller continue and must not touch a pawn that is gone.
TEST_F(BossCutSceneTest, WithoutAPawnOrModelNothingIsBoundAndPlayEndsAtOnce) {
  auto* scene = Make("CUT_PortoBelloBoss_Chimera_Intro");
  // An empty value in the pawn's place. The list still has its one entry, so this tests a pawn
  // that is null and not a list that is too short.
  scene->Setup(engine::AnyList{engine::Any()});
  // Asserted, not just expected, because the next line reads the first entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("!!! BossCutScene.Setup : _cutscenePawn == null"), std::string::npos);
  int ends = 0;
  scene->Play([&] { ++ends; });
  // No frame has run between Play and this check, so the callback came from within Play. A caller
  // waiting for the end is released even though there was nothing to show.
  EXPECT_EQ(ends, 1);
  // The characters were never hidden, so no event to show them again may be sent either.
  EXPECT_TRUE(renderingEvents.empty());
  scene->Destroy();

  CutPawn* boss = Boss();
  auto* other = Make("CUT_PortoBelloBoss_Chimera_Outtro");
  other->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
  other->Play({});
  // The pawn is destroyed mid-scene: nothing is restored and nothing breaks.
  engine::Object::DestroyImmediate(boss->gameObject());
  Tick(5);
  other->Destroy();
  Tick();
  // Only six frames have run since Play, far fewer than a fade of 51 needs. A scene destroyed
  // early must not leave the shared source quiet, so the volume has to be back at one by now.
  EXPECT_EQ(Se()->volume(), 1.0f);
}

// Uses two scenes in turn on the same boss. The first covers items fastened to a bone and cameras
// aimed at one; the second covers parts bound to a track of the same name, and the difference
// between the two kinds of search for an inactive part.
TEST_F(BossCutSceneTest, ScriptsFastenItemsAimCamerasAndBindModelPartsByName) {
  CutPawn* boss = Boss();
  auto* chimera = Make("CUT_PortoBelloBoss_Chimera_Intro");
  chimera->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
  engine::Transform* hand = boss->Model()->transform()->Find("Root/Spine/Bip001 R Hand");
  ASSERT_EQ(chimera->_bindingItems.size(), 1u);
  EXPECT_EQ(chimera->_bindingItems[0]._item->parent(), hand);
  // Zero in the bone's own space: the item sits exactly on the hand and follows it, instead of
  // keeping the place it had in the scene.
  EXPECT_EQ(chimera->_bindingItems[0]._item->localPosition(), engine::Vector3::zero());
  ASSERT_EQ(chimera->_cameraLookAtDatas.size(), 1u);
  EXPECT_EQ(chimera->_cameraLookAtDatas[0]._camera->lookAt(), boss->Model()->transform()->Find("Root/Spine/Bip001 Head"));
  EXPECT_NE(chimera->LastActionCamera(), nullptr);
  // Kept from before Destroy, so that the check below looks at the same item whatever becomes of
  // the list it came from.
  engine::Transform* item = chimera->_bindingItems[0]._item.Get();
  chimera->Destroy();
  // The item belongs to the scene. Left on the hand, it would travel back to the map with the
  // model and stay on the boss.
  EXPECT_EQ(item->parent(), chimera->transform()) << "unfastened before the model goes back";
  EXPECT_EQ(hand->childCount(), 0);
  // Lets the first scene's destruction finish before the same boss is lent to the next one.
  Tick();

  auto* vudaduz = Make("CUT_VudaduzBoss_DoctorVudaduz_Intro");
  vudaduz->_cameraLookAtDatas[0]._modelName = "Tentacle_L";  // only on an inactive part
  vudaduz->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
  // Two things are shown by one count: the search for parts to bind reaches inactive objects, and
  // a track whose part this model lacks is passed over without an entry.
  ASSERT_EQ(vudaduz->_boundParts.size(), 1u) << "Tentacle_L is found though inactive; Tentacle_R is not there";
  engine::GameObject* tentacle = vudaduz->_boundParts[0].Get();
  // The track and the part go by the same name, which is how the scene pairs them. The binding is
  // read back from the director to prove that it got there.
  const auto* track = vudaduz->_timeline->playableAsset()->FindTrack("Tentacle_L");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(vudaduz->_timeline->GetGenericBinding(track), tentacle);
  EXPECT_EQ(vudaduz->_cameraLookAtDatas[0]._camera->lookAt(), nullptr) << "look-at sees active parts only";
  // Switched on by hand first. It has been inactive since Boss made it, so without this line the
  // check after Destroy would hold even if the scene did nothing.
  tentacle->SetActive(true);
  vudaduz->Destroy();
  EXPECT_FALSE(tentacle->activeSelf()) << "bound parts are switched off";
}

// Walks the whole script table, so a new row is covered without a new test as long as its template
// and timeline are there. The scenes are made and destroyed without Setup, hence no boss is
// needed.
TEST_F(BossCutSceneTest, EveryScriptHasATemplateAndATimelineWithTheBossAndVoiceTracks) {
  // A fixed count, so a row dropped by mistake is noticed. It has to be changed together with the
  // table.
  ASSERT_EQ(VORN::BossCutSceneRows().size(), 18u);
  for (const VORN::BossCutSceneRow& row : VORN::BossCutSceneRows()) {
    SCOPED_TRACE(row.className);
    auto* scene = Make(row.className);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->_timeline->playableAsset(), nullptr);
    EXPECT_NE(scene->_timeline->playableAsset()->FindTrack("Boss"), nullptr);
    // As long as no voice clip is bound, the name is formed from the class:
    // CUT_DozoviBoss_Boneless_Intro gives VOICE_CUT_DozoviBoss_Boneless_Intro.
    EXPECT_EQ(scene->GetVoiceSoundName(), std::string("VOICE_") + row.className);
    EXPECT_EQ(scene->LastActionCamera() != nullptr, row.lastActionCamera);
    scene->Destroy();
  }
  Tick();
  // The text after the check is only built when the check fails, so the first entry is read only
  // if there is one.
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(BossCutSceneTest, AVoiceClipTakesThePlaceholdersPlaceAndTracksMatchByExactName) {
  CutPawn* boss = Boss();
  auto* scene = Make("CUT_DozoviBoss_Boneless_Intro");
  scene->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(boss))});
  engine::AudioClip voice("VOICE_CUT_DozoviBoss_Boneless_Intro_KR", 3.0f);
  scene->BindingVoiceAudioClip(&voice);
  // From here on the name is that of the clip, here with a language ending, and no longer the one
  // formed from the class.
  EXPECT_EQ(scene->GetVoiceSoundName(), "VOICE_CUT_DozoviBoss_Boneless_Intro_KR");
  engine::TimelineAsset* timeline = scene->_timeline->playableAsset();
  EXPECT_EQ(scene->_timeline->GetGenericBinding(timeline->FindTrack("Boss")), boss->Model()->gameObject());
  engine::GameObject* other = engine::GameObject::Create("Other");
  // The attempt uses a lower-case name for the track called Boss. It must leave the binding to the
  // model as it was, so a wrongly spelled name has no effect on the track.
  scene->BindingObject("boss", other);
  EXPECT_EQ(scene->_timeline->GetGenericBinding(timeline->FindTrack("Boss")), boss->Model()->gameObject())
      << "names match case-sensitively";
  scene->Destroy();
}

// A party of one in a scene with three places. Each place pairs a parent object, a portal effect
// and an animation track, and the empty places must stay dark and unbound. Unlike a boss scene,
// this one moves the whole hero and not just the model.
TEST_F(BossCutSceneTest, ThePortalOuttroWithOneHeroBindsTrackOneAndShowsOnePortal) {
  engine::GameObject* go = engine::GameObject::Create("Leader");
  auto* hero = go->AddComponent<CutPawn>();
  engine::GameObject* modelGo = engine::GameObject::Create("Model");
  modelGo->transform()->SetParent(go->transform(), false);
  // Builds a controller in code that knows a single clip, Portal_Leave. The timeline's first track
  // is expected to look the clip up by that name, so the name has to agree with the one in the
  // timeline document.
  auto clipData = std::make_shared<engine::AnimatorControllerData>();
  auto leave = std::make_shared<engine::AnimationClip>();
  leave->name = "Portal_Leave";
  leave->length = 2.0f;
  clipData->clips.push_back(leave);
  auto heroController = std::make_unique<engine::RuntimeAnimatorController>("Hero", clipData);
  auto* animator = modelGo->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(heroController.get());
  auto* model = modelGo->AddComponent<VORN::PawnModel>();
  model->SetupAnimator();
  // The model hangs directly under the pawn here, so the pawn's own transform serves as the
  // model's parent.
  hero->Bind(go->transform(), model);

  auto* portal = Make<VORN::CUT_Portal_Outtro>("CUT_Portal_Outtro");
  // The order of the arguments matters: the place of the portal first, then the heroes. The two
  // nulls stand for places without a hero.
  portal->Setup(engine::AnyList{engine::Any(engine::Vector3(3, 0, 4)),
                                engine::Any(std::vector<engine::Ref<VORN::PlayerPawn>>{hero, nullptr, nullptr})});
  EXPECT_EQ(portal->transform()->position(), engine::Vector3(3, 0, 4));
  EXPECT_EQ(go->transform()->parent(), portal->_parentPawns[0].Get());
  EXPECT_TRUE(portal->_goPortalEFs[0]->activeSelf());
  EXPECT_FALSE(portal->_goPortalEFs[1]->activeSelf());
  EXPECT_FALSE(portal->_goPortalEFs[2]->activeSelf());
  engine::TimelineAsset* timeline = portal->_timeline->playableAsset();
  auto* track1 = timeline->FindTrack("Animation Track 1");
  EXPECT_EQ(portal->_timeline->GetGenericBinding(track1), animator);
  EXPECT_EQ(portal->_timeline->GetGenericBinding(timeline->FindTrack("Animation Track 2")), nullptr);
  // Compares the addresses of the clips: the track must play the hero's own clip object, so that
  // each hero leaves with its own animation.
  const auto* asset = track1->clips()[0].As<engine::AnimationPlayableAsset>();
  EXPECT_EQ(asset->clip().get(), leave.get()) << "the track takes the hero controller's clip of that name";
  portal->Play({});
  // A boss scene would have sent its first event within Play, so an empty list right after the
  // call is enough to show the difference.
  EXPECT_TRUE(renderingEvents.empty()) << "the portal outro leaves the characters drawn";
  portal->Stop();
  portal->Destroy();
  Tick();
}

// The draw windows as the cut scene reaches them, recorded.
class BoxWindows : public VORN::CutsceneServices {
 public:
  void ShowCanvas() override { calls.push_back("show canvas"); }
  // This and the two loaded checks below answer from plain fields, which lets a test hold a window
  // back and release it at a chosen moment.
  bool IsOpeningWindow() override { return opening; }
  // Records the scene type as its number and keeps the skip action for the test to call in the
  // player's place. The number passed between them is not recorded.
  void OpenCutSceneSkip(VORN::eCutSceneType type, int64_t, std::function<bool()> skip_) override {
    calls.push_back("skip " + std::to_string(static_cast<int>(type)));
    skip = std::move(skip_);
  }
  void CloseCutSceneSkip() override { calls.push_back("close skip"); }
  bool IsGachaBoxLoaded() override { return boxLoaded; }
  // Notes how many results arrive and whether they are to be shown, which is all the tests
  // compare. The shop record is ignored here.
  void OpenGachaBox(const std::vector<int64_t>& list, const VORN::ShopRecord&, bool show) override {
    calls.push_back("result " + std::to_string(list.size()) + (show ? " shown" : " hidden"));
  }
  bool IsPetRewardLoaded() override { return petRewardLoaded; }
  void OpenPetReward(const std::vector<int64_t>& list) override {
    calls.push_back("pet reward " + std::to_string(list.size()));
  }
  bool petRewardLoaded = true;
  std::vector<std::string> calls;
  // The action last handed over. Its return value says whether the skip was taken, so false means
  // that it may be tried again later.
  std::function<bool()> skip;
  bool boxLoaded = true;
  bool opening = false;
};

// The field world's switches, recorded.
class BoxWorld : public VORN::ICutSceneWorld {
 public:
  // All switches write to one list, so the tests can check their order across different calls and
  // not only that each was made.
  void SetFieldPostProcessing(bool on) override { calls.push_back(on ? "post on" : "post off"); }
  void SetSceneFog(bool on) override { calls.push_back(on ? "fog on" : "fog off"); }
  void SetFieldSceneActive() override { calls.push_back("scene active"); }
  void OpenScoutWorld(int64_t hero) override { calls.push_back("open scout world " + std::to_string(hero)); }
  void CloseScoutRoom() override { calls.push_back("close scout room"); }
  std::vector<std::string> calls;
};

// Adds recorded windows, a recorded world and a small item table to the boss fixture, then loads
// the box scene and finds its script. The scene reaches the recorders through static services, so
// they must be in place before it plays.
class GachaBoxTest : public BossCutSceneTest {
 protected:
  void SetUp() override {
    BossCutSceneTest::SetUp();
    // The services get a plain pointer to a fixture member, which is why TearDown takes it out
    // again before anything else.
    VORN::CutSceneServices::SetWorld(&world);
    windows = std::make_shared<BoxWindows>();
    VORN::CutsceneManager::SetServices(windows);
    auto* items = VORN::TableManager::itemBasicTable();
    ASSERT_NE(items, nullptr);
    // Here each item's index equals its grade, so a list such as {1, 4} can be read directly as
    // grades. Index 5 has no row.
    const std::string rows = R"([{"ITEM_INDEX":1,"ITEM_GRADE_TYPE":1},{"ITEM_INDEX":2,"ITEM_GRADE_TYPE":2},
        {"ITEM_INDEX":3,"ITEM_GRADE_TYPE":3},{"ITEM_INDEX":4,"ITEM_GRADE_TYPE":4},{"ITEM_INDEX":6,"ITEM_GRADE_TYPE":6}])";
    engine::TextAsset text("items", std::vector<uint8_t>(rows.begin(), rows.end()));
    ASSERT_TRUE(items->Parse(&text)) << items->ExceptionMessage();
    // Loaded next to what is already there, since replacing it would take the managers made by the
    // base fixture away.
    engine::SceneManager::LoadSceneAsync("Gacha_Scene", engine::LoadSceneMode::Additive);
    Tick(3);
    box = engine::Object::FindObjectOfType<VORN::GachaBoxCutScene>(true);
    ASSERT_NE(box, nullptr);
  }
  void TearDown() override {
    VORN::CutSceneServices::SetWorld(nullptr);
    VORN::CutsceneManager::ResetForTests();
    VORN::TableManager::ResetForTests();
    BossCutSceneTest::TearDown();
  }
  std::shared_ptr<BoxWindows> windows;
  BoxWorld world;
  VORN::GachaBoxCutScene* box = nullptr;
};

// The timelines stand in two groups of three: the first for boxes, the second for pets. Within a
// group the best grade decides: below 3 gives the first, 3 the second, 4 and above the third.
// Boxes with items {6, 1} have best grade 6 and take timeline 2; pets with {4, 3} take 3 + 2 = 5.
TEST_F(GachaBoxTest, TheKindAndTheBestKnownGradeChooseOneOfSixTimelines) {
  using K = VORN::eRandomBoxSceneType;
  struct Case {
    K kind;
    std::vector<int64_t> items;
    int index;
  };
  // The last three cases are the odd ones. Items without a row are passed over, so {999, 555}
  // falls to the lowest timeline just as an empty list does, and the kind NONE is treated like a
  // box.
  const Case cases[] = {{K::ETC, {1, 2}, 0},    {K::ETC, {1, 3}, 1}, {K::ETC, {6, 1}, 2},      {K::PET, {3}, 4},
                        {K::PET, {1}, 3},       {K::PET, {4, 3}, 5}, {K::ETC, {999, 555}, 0}, {K::NONE, {4}, 2},
                        {K::ETC, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " with " << c.items.size() << " items");
    box->Setup(c.items, c.kind, nullptr);
    EXPECT_EQ(box->director()->playableAsset(), box->_playableAsset[static_cast<size_t>(c.index)].Get());
    EXPECT_EQ(box->_egg[0]->activeSelf(), c.kind == K::PET);
    EXPECT_EQ(box->_box[0]->activeSelf(), c.kind != K::PET);
    // The scene's camera is raised to 11 while it is set up. InitCamera below puts the scene at
    // rest again, so that each case starts from the same state.
    EXPECT_EQ(box->_cutSceneCamera->priority(), 11);
    box->InitCamera();
  }
  EXPECT_FALSE(box->_cam) << "the editor camera is destroyed at the first set-up";
}

// Both ways out lead to the same result window, and taking one must close the other. After a skip
// the timeline's end has nothing left to do.
TEST_F(GachaBoxTest, SkipAndANaturalEndOpenTheResultsOnce) {
  box->Setup({1, 4}, VORN::eRandomBoxSceneType::ETC, nullptr);
  box->Play();
  Tick(2);
  ASSERT_TRUE(windows->skip) << "the skip window opens once the scene plays";
  EXPECT_EQ(windows->calls, (std::vector<std::string>{"show canvas", "skip 2"}));
  // A refused skip must leave the scene as it is. The full list of calls is compared further down,
  // so a window opened by this attempt would show there.
  windows->boxLoaded = false;
  EXPECT_FALSE(windows->skip()) << "not before the result window is loaded";
  windows->boxLoaded = true;
  EXPECT_TRUE(windows->skip());
  // Six seconds, in which a timeline left running would reach its end and open the results a
  // second time.
  Tick(60 * 6);  // past the timeline's end
  EXPECT_EQ(windows->calls, (std::vector<std::string>{"show canvas", "skip 2", "result 2 shown", "close skip"}));
  EXPECT_EQ(box->_cutSceneCamera->priority(), 0);

  // The second half uses the same scene object again, which shows that a finished run leaves it
  // ready for another Setup and Play.
  windows->calls.clear();
  box->Setup({1}, VORN::eRandomBoxSceneType::ETC, nullptr);
  box->Play();
  Tick(60 * 4);
  EXPECT_EQ(windows->calls, (std::vector<std::string>{"show canvas", "skip 2", "result 1 shown", "close skip"}))
      << "a natural end opens the results";
}

// Two things decide the window at the end of a pet draw: the kind, and whether a shop record came
// with it. Without a record the pet reward opens; with one the draw box does. The skip has to wait
// for the window that will really open.
TEST_F(GachaBoxTest, APetDrawEndsOnThePetRewardOnceItIsLoaded) {
  box->Setup({3, 1}, VORN::eRandomBoxSceneType::PET, nullptr);
  box->Play();
  Tick(2);
  ASSERT_TRUE(windows->skip);
  // The draw box counts as loaded throughout, so the refusal can only come from the pet reward.
  windows->petRewardLoaded = false;
  EXPECT_FALSE(windows->skip()) << "not before the pet reward is loaded, whatever the draw box";
  windows->petRewardLoaded = true;
  EXPECT_TRUE(windows->skip());
  EXPECT_EQ(windows->calls, (std::vector<std::string>{"show canvas", "skip 2", "pet reward 2", "close skip"}));
  EXPECT_EQ(box->_cutSceneCamera->priority(), 0);

  // A bought pet draw keeps the draw box and its buy-again.
  windows->calls.clear();
  // A record with default values is enough: its presence makes this a purchase, not its content.
  box->Setup({3}, VORN::eRandomBoxSceneType::PET, std::make_shared<const VORN::tbl::cShopBasicTable_Record>());
  box->Play();
  Tick(2);
  ASSERT_TRUE(windows->skip);
  EXPECT_TRUE(windows->skip());
  EXPECT_EQ(windows->calls, (std::vector<std::string>{"show canvas", "skip 2", "result 1 shown", "close skip"}));
}

// A scene can be put at rest from more than one place, so the second call has to find nothing to
// do. Otherwise fog and post-processing would be switched on again at a time when something else
// may have turned them off.
TEST_F(GachaBoxTest, PuttingTheSceneAtRestTwiceActsOnce) {
  box->Setup({1}, VORN::eRandomBoxSceneType::ETC, nullptr);
  box->Play();
  Tick(2);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"post off", "fog off"}));
  box->InitCamera();
  box->InitCamera();
  // The switches come back in the reverse order: post-processing went off first and comes on last.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"post off", "fog off", "fog on", "post on"}));
  EXPECT_EQ(box->director()->state(), engine::PlayState::Paused);
  // Longer than the draw takes to play, so an end that was still pending would have opened the
  // results by now.
  Tick(60 * 4);
  EXPECT_EQ(std::count(windows->calls.begin(), windows->calls.end(), "result 1 shown"), 0)
      << "a scene put at rest no longer opens the results";
}

// The recruit draw's side of an appearance scene it owns, recorded.
class RecruitOwner : public engine::Behaviour, public VORN::IRecruitDrawOwner {
  VORN_ENGINE_TYPE(RecruitOwner, engine::Behaviour)

 public:
  // Keeps the counted order along with the item, so a test can see both when the count starts over
  // and which item the signal was for.
  void OnCharCutSceneEvent(int32_t order, int64_t item) override { events.emplace_back(order, item); }
  void NullTrackCheck(engine::PlayableDirector* director) override { checked.push_back(director); }
  void OnCharCutSceneCancel() override { ++cancels; }
  std::vector<std::pair<int32_t, int64_t>> events;
  int cancels = 0;
  std::vector<engine::PlayableDirector*> checked;
};

// Adds what an appearance scene needs: its timeline, one effect template, the flags of the client
// state and a row for the hero. No pawn factory is set, so a scouting run gets as far as making
// the director and then ends by itself; several tests use that to obtain a director.
class CharGachaTest : public BossCutSceneTest {
 protected:
  static constexpr int64_t kHero = 1021101;
  void SetUp() override {
    BossCutSceneTest::SetUp();
    ASSERT_TRUE(engine::AssetCatalogue::RegisterFile("Cutscene/CUT_GachaResult_01", "Cutscene/CUT_GachaResult_01.json"));
    // Counts its own builds, which is how a test can prove that a later run takes the template
    // from the cache. It is the only effect template registered here.
    engine::AssetCatalogue::RegisterTemplate("FX_GachaResult_Env", [this](engine::GameObject&) { ++envBuilds; });
    VORN::CutSceneServices::SetWorld(&world);
    windows = std::make_shared<BoxWindows>();
    VORN::CutsceneManager::SetServices(windows);
    VORN::ClientStateServices::Set(std::make_shared<VORN::ClientStateServices>());
    auto* resources = VORN::TableManager::characterResourceTable();
    ASSERT_NE(resources, nullptr);
    // Ties the hero kHero to stance 11 and skill 22, the values the tests look for in the scene
    // and on the pawn.
    const std::string rows = R"([{"CHARACTER_INDEX":1021101,"PERSUASION_CUTSCENE_STANCE_INDEX":11,
                                  "PERSUASION_CUTSCENE_SKILL_INDEX":22}])";
    engine::TextAsset text("resources", std::vector<uint8_t>(rows.begin(), rows.end()));
    ASSERT_TRUE(resources->Parse(&text)) << resources->ExceptionMessage();
    engine::SceneManager::LoadSceneAsync("CUT_GachaResult_01", engine::LoadSceneMode::Additive);
    Tick(3);
    scene = engine::Object::FindObjectOfType<VORN::CharGachaCutScene>(true);
    ASSERT_NE(scene, nullptr);
  }
  void TearDown() override {
    // Failures and latency are set on the catalogue as a whole by individual cases. They are
    // cleared here so that the next test loads normally again, even if a case stopped halfway.
    engine::AssetCatalogue::ClearFailures();
    engine::AssetCatalogue::SetCompletionLatencyFrames(0);
    VORN::CutSceneServices::SetWorld(nullptr);
    VORN::CutsceneManager::ResetForTests();
    VORN::ClientStateServices::Set(nullptr);
    VORN::TableManager::ResetForTests();
    BossCutSceneTest::TearDown();
  }
  // As the cut-scene manager starts a scouting run.
  void Scout(VORN::eScoutType type = VORN::eScoutType::RECRUIT) {
    // Both flags are raised first, as at the start of a real run. Otherwise FlagsClear would be
    // true without the scene having cleared anything.
    VORN::ClientStateServices::Get().SetIsCutSceneStart(true);
    VORN::ClientStateServices::Get().SetIsCutSceneLoad(true);
    scene->SetActive(true);
    scene->InitCutSceneNew(type, kHero, [this] { calls.push_back("start"); }, [this] { calls.push_back("end"); });
  }
  static bool FlagsClear() {
    return !VORN::ClientStateServices::Get().IsCutSceneStart() && !VORN::ClientStateServices::Get().IsCutSceneLoad();
  }
  bool Logged(std::string_view text) const {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; });
  }
  std::shared_ptr<BoxWindows> windows;
  BoxWorld world;
  VORN::CharGachaCutScene* scene = nullptr;
  std::vector<std::string> calls;
  int envBuilds = 0;
};

// Without a director, a pawn factory, or a director in time, the scene ends
// through its skip path: the caller hears of its start (where it was
// promised) and its end once, and both cut-scene flags are clear again.
TEST_F(CharGachaTest, EveryFailureEndsTheRunAndClearsTheFlags) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int frames;
    std::vector<std::string> calls;
    const char* logged;
  };
  // The cases build on one another and must keep their order: the second removes the failure
  // injected by the first, and the third removes the latency set by the second. The last expects
  // only the end, since the run breaks off before its start is reported.
  const Case cases[] = {
      {"no director asset", [] { engine::AssetCatalogue::InjectFailure(std::string(VORN::CharGachaCutScene::kDirectorAsset)); },
       3, {"start", "end"}, "no director asset"},
      {"director late past the time-out",
       [] {
         engine::AssetCatalogue::ClearFailures();
         // 660 frames are 11 seconds, one more than the scene waits. The case first runs 630
         // frames, half a second past the time-out at 600.
         engine::AssetCatalogue::SetCompletionLatencyFrames(60 * 11);
       },
       60 * 10 + 30, {"start", "end"}, "the director did not come within 10 s"},
      {"no pawn factory", [] { engine::AssetCatalogue::SetCompletionLatencyFrames(0); }, 5, {"end"},
       "!!! CreateCutScenePawn : RentPawn fail : tableIndex = 1021101, costumeIndex = 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene and the recorders are shared by all cases, so whatever the case before left behind
    // is dropped first.
    calls.clear();
    errors.clear();
    windows->calls.clear();
    c.arrange();
    Scout();
    Tick(c.frames);
    EXPECT_EQ(calls, c.calls);
    EXPECT_TRUE(FlagsClear());
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_FALSE(scene->gameObject()->activeSelf()) << "the scene is switched off";
    EXPECT_FALSE(scene->_cutSceneStart);
    EXPECT_EQ(std::count(windows->calls.begin(), windows->calls.end(), "close skip"), 1);
    // Another 120 frames. For the late director this makes 750, so it does arrive at frame 660,
    // after the run has ended, and must not start it again.
    Tick(60 * 2);
    EXPECT_EQ(calls, c.calls) << "a late arrival changes nothing";
  }
}

// The director's tracks are bound as the scene set them, and the effect
// templates its control tracks name are loaded once and kept across runs.
TEST_F(CharGachaTest, TheDirectorIsBoundAndEffectTemplatesAreCachedAcrossRuns) {
  // The run ends early without a pawn factory, but the director it made stays on the scene and can
  // be examined.
  Scout();
  Tick(5);
  engine::PlayableDirector* director = scene->Director();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(scene->_stanceIndex, 11);
  EXPECT_EQ(scene->_skillIndex, 22);
  EXPECT_DOUBLE_EQ(scene->_cameraAnimEndSec, 1.5);
  engine::TimelineAsset* timeline = director->playableAsset();
  ASSERT_NE(timeline, nullptr);
  engine::GameObject* cam = director->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(director->GetGenericBinding(timeline->FindTrack("Cinemachine Track")), cam->GetComponent<engine::CameraBrain>());
  EXPECT_EQ(director->GetGenericBinding(timeline->FindTrack("CamPath")), cam->GetComponent<engine::Animator>());
  // The return type is written out because a plain auto would copy the list of clips. With the
  // reference, the assets are read from the timeline itself.
  const auto clipsOf = [&](const char* track) -> const std::vector<engine::TimelineClip>& {
    return timeline->FindTrack(track)->clips();
  };
  const auto* env0 = clipsOf("FX_ENV")[0].As<engine::ControlPlayableAsset>();
  const auto* env1 = clipsOf("FX_ENV")[1].As<engine::ControlPlayableAsset>();
  EXPECT_EQ(env0->sourceGameObject(), director->gameObject());
  EXPECT_NE(env0->prefabGameObject(), nullptr) << "the first clip names the template that is loaded";
  // The load starts with the first clip and is not repeated for the second. A clip met in the
  // meantime is not kept waiting for the result either, so it goes without its effect for this
  // run.
  EXPECT_EQ(env1->prefabGameObject(), nullptr) << "a clip met while the load runs gets none";
  EXPECT_EQ(clipsOf("FX_Screen")[0].As<engine::ControlPlayableAsset>()->prefabGameObject(), nullptr);
  EXPECT_EQ(scene->_fxDic.count("FX_ENV"), 1u);
  // Dropping the entry matters: an empty one left behind would look like a template that is
  // already cached.
  EXPECT_EQ(scene->_fxDic.count("FX_Screen"), 0u) << "a failed load leaves the dictionary";
  EXPECT_TRUE(FlagsClear()) << "no pawn factory: the run ended";

  Scout();
  Tick(5);
  EXPECT_EQ(env0->prefabGameObject(), env1->prefabGameObject());
  EXPECT_NE(env1->prefabGameObject(), nullptr) << "later runs take the cached template";
  // One build over two runs, though three clips named or took the template: the first run loaded
  // it and the second only looked it up.
  EXPECT_EQ(envBuilds, 1);
  EXPECT_EQ(scene->Director(), director) << "the director is made once";
}

// A recruit draw switches the scene on and plays it: the draw binds the
// camera tracks, hears the timeline's signals counted from each switch-on,
// and the skip window's action ends the run.
TEST_F(CharGachaTest, ARecruitRunCountsItsSignalsForTheDrawAndEndsOnSkip) {
  Scout();  // a director from an earlier scouting, which its cancel switched off
  Tick(5);
  ASSERT_FALSE(scene->Director()->gameObject()->activeSelf());
  auto* owner = engine::GameObject::Create("GachaPlay")->AddComponent<RecruitOwner>();
  // The same object is passed twice, once as a behaviour and once as the interface through which
  // the draw hears its signals.
  scene->Init(owner, owner, 4100001);
  scene->SetActive(true);
  // Drops what the scouting run recorded, so that the lists compared below hold this run alone.
  windows->calls.clear();
  world.calls.clear();
  scene->Play();
  EXPECT_EQ(owner->checked, std::vector<engine::PlayableDirector*>{scene->Director()});
  EXPECT_EQ(scene->_cutSceneCamera->priority(), 11);
  ASSERT_TRUE(windows->skip);
  EXPECT_EQ(windows->calls, std::vector<std::string>{"skip 1"});
  // Ten frames past the first second, by which time the timeline's first signal has been sent.
  Tick(60 + 10);
  EXPECT_TRUE(scene->Director()->gameObject()->activeSelf()) << "its own effect track leaves it on";
  // Asks the control clip for the object it made in this particular director, since the asset
  // itself only names the template.
  engine::GameObject* env = scene->Director()->playableAsset()->FindTrack("FX_ENV")->clips()[0]
                                .As<engine::ControlPlayableAsset>()->Resolve(*scene->Director());
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(env->transform()->parent(), scene->Director()->transform()) << "the template's instance, under the director";
  EXPECT_TRUE(env->activeSelf()) << "inside its clip";
  EXPECT_EQ(owner->events, (std::vector<std::pair<int32_t, int64_t>>{{0, 4100001}}));
  // Switching off and on starts the count afresh. The signal sent by hand right after must again
  // be numbered 0, where an unbroken count would give 1.
  scene->SetActive(false);
  scene->SetActive(true);
  scene->OnCutSceneEvent();
  EXPECT_EQ(owner->events.back(), (std::pair<int32_t, int64_t>{0, 4100001})) << "counted again from the switch-on";
  // Raised again so that the check after the skip shows the skip clearing it, and not the flag
  // having been clear all along.
  VORN::ClientStateServices::Get().SetIsCutSceneStart(true);
  EXPECT_EQ(owner->cancels, 0);
  EXPECT_TRUE(windows->skip());
  EXPECT_EQ(owner->cancels, 1) << "the draw hears the skip in place of the scene's end";
  EXPECT_TRUE(FlagsClear());
  EXPECT_EQ(scene->_cutSceneCamera->priority(), 0);
  EXPECT_FALSE(scene->gameObject()->activeSelf());
  // The order of the switches over the whole run: the two effects go off at the start, and at the
  // end the field scene becomes active before its post-processing returns.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"post off", "fog off", "scene active", "post on"}));
  EXPECT_EQ(std::count(windows->calls.begin(), windows->calls.end(), "close skip"), 1);
}

// A scouting run hands the player back to the scouting room when no other
// hero can be scouted.
TEST_F(CharGachaTest, AScoutingRunClosesTheScoutingRoomWithoutAnotherHero) {
  Scout(VORN::eScoutType::SCOUT);
  Tick(5);
  EXPECT_EQ(std::count(world.calls.begin(), world.calls.end(), "close scout room"), 1);
  // The two ends exclude each other: a run that closes the scouting room must not make the field
  // scene active as well.
  EXPECT_EQ(std::count(world.calls.begin(), world.calls.end(), "scene active"), 0);
}

// When the scene plays and the world camera has faded in, the drawn hero -
// bound without pawn data - takes its signature skill's stance and the
// skill itself before the skill's animation is asked for.
TEST_F(CharGachaTest, ThePlayedSceneGivesTheDrawnHeroItsSkillsStanceAndSkill) {
  // Fills a table from JSON. An ASSERT in here leaves only this lambda, so after a failed parse
  // the test goes on and fails at its later checks too.
  const auto rows = [](auto* table, const std::string& json) {
    engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  };
  // The two rows fit the character row of the fixture: stance 11 lists skill 22, so the scene can
  // find both from the hero's index.
  rows(VORN::TableManager::stanceBasicTable(), R"([{"STANCE_INDEX": 11, "STANCE_CODE": "Sword", "SKILL_INDEX_01": 22}])");
  rows(VORN::TableManager::skillBasicTable(), R"([{"SKILL_INDEX": 22, "SKILL_CODE": "Whirl", "SKILL_ATTACK_TYPE": "SKILL"}])");
  engine::GameObject* cam = engine::GameObject::Create("CAM_WorldMain");
  cam->AddComponent<engine::Camera>();
  // The scene waits for the world camera to fade in before it gives the hero its skill. Without a
  // camera registered under this key that step would have nothing to go by.
  VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam->AddComponent<VORN::CMPawnCamera>());
  Scout();  // a director from an earlier scouting
  Tick(5);
  ASSERT_NE(scene->Director(), nullptr);
  auto* owner = engine::GameObject::Create("GachaPlay")->AddComponent<RecruitOwner>();
  scene->Init(owner, owner, 4100001);
  scene->SetActive(true);
  // The earlier scouting run switched the director off when it ended, and it is switched on here
  // so that the scene has it running.
  scene->Director()->gameObject()->SetActive(true);
  // The hero the pawn pool hands the scene, bound without data.
  auto* hero = engine::GameObject::Create("Hero")->AddComponent<VORN::PlayerPawn>();
  hero->Init(std::nullopt);
  // Put in directly, since no factory is there to rent one. From here on the scene treats it as
  // the hero that was drawn.
  scene->_pawn = hero;
  errors.clear();
  scene->Play();
  // Enough frames for the fade and for the step after it, which does not happen within Play.
  Tick(10);
  ASSERT_NE(hero->StanceBasicTableRecord(), nullptr) << "the skill's stance";
  EXPECT_EQ(hero->StanceBasicTableRecord()->STANCE_INDEX, 11);
  ASSERT_NE(hero->CurUseSkillData(), nullptr) << "the skill in use";
  EXPECT_EQ(hero->CurUseSkillData()->SKILL_INDEX, 22);
  EXPECT_FALSE(Logged("_curUseSkillData is Null"));
  // The camera was registered through a static call and TearDown does not take it out, so the test
  // does.
  VORN::CameraManager::RemoveCamera(VORN::CameraManager::kWorldMain);
}

// The recruit draw's windows, recorded.
class DrawWindows : public VORN::IRecruitDrawWindows {
 public:
  // Always ready, so the draw never has to wait for its window in these tests.
  bool IsDrawWindowLoaded() override { return true; }
  void CutSceneSetup() override { calls.push_back("setup"); }
  void FindOverlapItem(std::span<const VORN::RecruitItemInfo> drawn) override {
    calls.push_back("overlap " + std::to_string(drawn.size()));
  }
  void ActiveSkipBtn(bool active, bool result) override {
    calls.push_back(std::string("skip button ") + (active ? "on" : "off") + (result ? " result" : ""));
  }
  void SetSkipButton(bool on) override { calls.push_back(on ? "btnSkip on" : "btnSkip off"); }
  // Counts only entries with an index above zero, so a place in the span that holds no result does
  // not add to the number.
  void ActiveGetItemResult(std::span<const VORN::RecruitItemInfo> items, int32_t order, engine::Transform*) override {
    int64_t results = 0;
    for (const auto& i : items) results += i.idx > 0 ? 1 : 0;
    calls.push_back("all results " + std::to_string(results) + " from " + std::to_string(order));
  }
  void ActiveGetItem(bool, int32_t order, const VORN::RecruitItemInfo& item, engine::Transform*) override {
    calls.push_back("card " + std::to_string(order) + " " + std::to_string(item.orgIdx));
  }
  void ActiveGachaCutSceneBG(bool on) override { calls.push_back(on ? "bg on" : "bg off"); }
  void SetIsPlayCharCutScene(bool playing) override { calls.push_back(playing ? "char playing" : "char done"); }
  void ShopReady() override { calls.push_back("shop ready"); }
  std::vector<std::string> calls;
};

// Puts the recruit draw on top of the appearance scene: both scenes are registered with the
// cut-scene manager, so the draw can find the appearance scene by its name. Windows, item tables
// and a shop camera are added, and Init is called once, as each test expects.
class GachaPlayTest : public CharGachaTest {
 protected:
  void SetUp() override {
    CharGachaTest::SetUp();
    ASSERT_TRUE(engine::AssetCatalogue::RegisterFile("Cutscene/CUT_GachaPlay_01", "Cutscene/CUT_GachaPlay_01.json"));
    VORN::CutSceneServices::SetRecruitWindows(&draw);
    // 100 normal, 101 rare, 200 an epic hero with an appearance scene, 201
    // an epic hero whose asset key is blank, 300 a pet of epic grade.
    Table(VORN::TableManager::itemBasicTable(), R"([{"ITEM_INDEX":100,"ITEM_GRADE_TYPE":1},
        {"ITEM_INDEX":101,"ITEM_GRADE_TYPE":3},
        {"ITEM_INDEX":200,"ITEM_GRADE_TYPE":4,"ITEM_TYPE_02":393217},
        {"ITEM_INDEX":201,"ITEM_GRADE_TYPE":4,"ITEM_TYPE_02":393217},
        {"ITEM_INDEX":300,"ITEM_GRADE_TYPE":4}])");
    // The way from an item to its hero: items 200 and 201 are looked up here to get the character
    // index, which then leads to the resource row below.
    Table(VORN::TableManager::itemFunctionTable(), R"([{"ITEM_INDEX":200,"ITEM_FUNCTION_VALUE_01":1021101},
        {"ITEM_INDEX":201,"ITEM_FUNCTION_VALUE_01":1021102}])");
    // Replaces the row of the base fixture. The spaces are deliberate: " Map_Hero " still counts
    // as a key, while a key of nothing but spaces counts as none, so hero 1021102 gets no
    // appearance scene.
    Table(VORN::TableManager::characterResourceTable(), R"([{"CHARACTER_INDEX":1021101,
        "PERSUASION_CUTSCENE_STANCE_INDEX":11,"PERSUASION_CUTSCENE_SKILL_INDEX":22,"GACHA_MAP_ASSETKEY":" Map_Hero "},
        {"CHARACTER_INDEX":1021102,"GACHA_MAP_ASSETKEY":"   "}])");
    auto* manager = engine::GameObject::Create("CutsceneManager")->AddComponent<VORN::CutsceneManager>();
    manager->StartRoutine(manager->Initialize());
    VORN::CutsceneManager::AddCutscene("CUT_GachaResult_01", scene);
    engine::SceneManager::LoadSceneAsync("CUT_GachaPlay_01", engine::LoadSceneMode::Additive);
    Tick(3);
    play = engine::Object::FindObjectOfType<VORN::GachaPlayCutscene>(true);
    ASSERT_NE(play, nullptr);
    VORN::CutsceneManager::AddCutscene("CUT_GachaPlay_01", play);
    engine::GameObject* shopCamera = engine::GameObject::Create("GachaCamera");
    brain = shopCamera->AddComponent<engine::CameraBrain>();
    // Off at first, so that a test can see the draw switch it on.
    brain->SetEnabled(false);
    play->Init(engine::AnyList{engine::Any(), engine::Any(shopCamera)});
  }
  // The windows are a member of this fixture and the services hold a plain pointer to it, so it is
  // withdrawn before the base classes take the engine down.
  void TearDown() override {
    VORN::CutSceneServices::SetRecruitWindows(nullptr);
    CharGachaTest::TearDown();
  }
  template <class T>
  static void Table(T* table, std::string_view json) {
    ASSERT_NE(table, nullptr);
    // Emptied first, because the base fixture has already filled the character table and rows with
    // the same index would meet.
    table->Clear();
    engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  }
  // Builds a shop reply from pairs of the original item and the item received, with a count of one
  // each. The two numbers may differ in principle; the tests here use the same one for both.
  static VORN::NetPacket::C2S::sNetRecv_ShopBuyT Reply(std::vector<std::array<int64_t, 2>> items) {
    VORN::NetPacket::C2S::sNetRecv_ShopBuyT reply;
    for (const auto& [org, idx] : items) {
      auto item = std::make_shared<VORN::NetPacket::sNetShopBuyItemInfoT>();
      item->OriginalItemIdx = org;
      item->ItemIdx = idx;
      item->ItemCnt = 1;
      reply.ItemList.push_back(item);
    }
    return reply;
  }
  // Gives null when the clip was not found, so a test fails on the comparison instead of reading
  // through an empty pointer.
  engine::GameObject* ShipEffect() const {
    return play->_shipEfcClip ? play->_shipEfcClip->sourceGameObject() : nullptr;
  }
  engine::GameObject* LandingEffect() const {
    return play->_landingEfcClip ? play->_landingEfcClip->sourceGameObject() : nullptr;
  }
  DrawWindows draw;
  VORN::GachaPlayCutscene* play = nullptr;
  engine::CameraBrain* brain = nullptr;
};

TEST_F(GachaPlayTest, InitFindsTheEffectClipsTheStatueAndTheSummonBoundary) {
  ASSERT_NE(play->_shipEfcClip, nullptr);
  ASSERT_NE(play->_landingEfcClip, nullptr);
  EXPECT_EQ(play->_shipSternEfcs[1].Get(), play->_cinemaMap->EagleStatue());
  // The sections end at 2.0, 4.0 and 6.99 seconds. The summon marker stands at 7.00, and staying
  // 0.01 below it lets a jump to the boundary land just before the signal, so that the signal
  // still fires.
  ASSERT_EQ(play->_playTimeSectionArr.size(), 3u);
  EXPECT_FLOAT_EQ(play->_playTimeSectionArr.back(), 6.99f) << "the summon marker's time less 0.01";
  EXPECT_FALSE(play->gameObject()->activeSelf());
  EXPECT_EQ(draw.calls, std::vector<std::string>{"shop ready"});
  EXPECT_EQ(play->_cinemaCam.Get(), brain);
}

// A draw of ten, then one: the one-result draw sees exactly its result
// (overlap count, arrival effect, cards and appearance scenes).
TEST_F(GachaPlayTest, TenThenOneResultsShowTheirCardsAndRegisterTheirHeroes) {
  play->CutScenePlay(Reply({{100, 100}, {200, 200}, {200, 200}, {201, 201}, {101, 101}, {300, 300}, {100, 100},
                            {100, 100}, {100, 100}, {100, 100}}));
  EXPECT_TRUE(brain->enabled());
  EXPECT_EQ(ShipEffect(), play->_cinemaMap->EagleStatue()) << "a complete hero drawn: the statue";
  // The two effects follow different rules. The ship looks through the whole draw for a hero with
  // an appearance scene, while the landing goes by entry 0 alone, here item 100 of the lowest
  // grade, although epic results follow.
  EXPECT_EQ(LandingEffect(), play->_itemGradeEfcs[0].Get()) << "entry 0 is below epic";
  engine::PlayableDirector* d = play->director();
  engine::TimelineAsset* timeline = d->playableAsset();
  EXPECT_EQ(d->GetGenericBinding(timeline->FindTrack("Ship")), play->_cinemaMap->TrackShipAnimator());
  EXPECT_EQ(d->GetGenericBinding(timeline->FindTrack("Ship Activation")), play->_cinemaMap->TrackShipAnimator()->gameObject());
  EXPECT_EQ(d->GetGenericBinding(timeline->FindTrack("Tree_B")), play->_cinemaMap->TrackTreeAnimatorB());
  EXPECT_EQ(d->GetGenericBinding(timeline->FindTrack("BrainCamera")), brain);
  EXPECT_EQ(d->GetGenericBinding(timeline->FindTrack("ShipStern")), nullptr) << "a control track named Ship is left";
  Tick(70);  // the first signal
  EXPECT_EQ(draw.calls, (std::vector<std::string>{"shop ready", "setup", "overlap 10"}));
  ASSERT_EQ(play->_gachaResultCutscenes.size(), 1u) << "two of one hero register once; a blank key none";
  EXPECT_EQ(play->_gachaResultCutscenes.begin()->first, 200);
  EXPECT_FALSE(scene->gameObject()->activeSelf()) << "registered hidden";
  // Played out in full, so that the second draw starts from whatever a finished one leaves behind.
  Tick(60 * 9);  // the draw plays to its end

  draw.calls.clear();
  // A single pet of epic grade: its grade raises the landing effect, but it is no hero, so the
  // statue must not appear again.
  play->CutScenePlay(Reply({{300, 300}}));
  EXPECT_EQ(ShipEffect(), play->_shipSternEfcs[0].Get()) << "no hero in this draw";
  EXPECT_EQ(LandingEffect(), play->_itemGradeEfcs[1].Get()) << "its only result is epic";
  // The first draw had ten results. Just one may be left now, or cards of the old draw would be
  // shown along with the new one.
  EXPECT_EQ(play->Drawn().size(), 1u);
  Tick(70);
  EXPECT_EQ(draw.calls, (std::vector<std::string>{"setup", "overlap 1"}));
  // With the 70 frames before, this makes 490, about 8.2 seconds, which is past the summon marker
  // at 7.
  Tick(60 * 7);  // through the summon signal
  EXPECT_EQ(draw.calls, (std::vector<std::string>{"setup", "overlap 1", "skip button off", "card 0 300",
                                                  "skip button on"}));
  EXPECT_EQ(play->_eventOrder, 3) << "the last result shown";
}

// Before the summon section a tap jumps to the next boundary; from it on
// the skip button jumps to just before the summon signal, which then fires
// on the next frame and shows every result.
TEST_F(GachaPlayTest, SkipsJumpToTheSectionBoundariesAndTheSummonShowsAll) {
  play->CutScenePlay(Reply({{100, 100}, {101, 101}, {300, 300}}));
  engine::PlayableDirector* d = play->director();
  Tick(1);
  play->SkipCutScenePlay(false);
  // A tap always goes to the next boundary after the current time: from the first frame to 2.0,
  // and from exactly 2.0 on to 4.0, not to the same place again.
  EXPECT_DOUBLE_EQ(d->time(), 2.0);
  play->SkipCutScenePlay(false);
  EXPECT_DOUBLE_EQ(d->time(), 4.0);
  // Moves into the summon section, where the skip button takes over from the tap. The recorded
  // calls are then cleared to leave only what the button does.
  d->SetTime(6.5);
  draw.calls.clear();
  play->SkipCutScenePlay(true);
  EXPECT_NEAR(d->time(), 6.99, 1e-6);
  EXPECT_TRUE(play->_result);
  EXPECT_EQ(draw.calls, std::vector<std::string>{"btnSkip off"});
  // One frame is about 0.017 seconds, so the time goes from 6.99 to roughly 7.007 and crosses the
  // marker at 7.
  Tick(1);
  EXPECT_EQ(draw.calls, (std::vector<std::string>{"btnSkip off", "all results 3 from 0"}));
}

// A hero's appearance scene: played for its item, its signals reach the
// window, and closing it hands the timeline back to the draw.
TEST_F(GachaPlayTest, AnAppearanceSceneTakesOverAndHandsBack) {
  play->CutScenePlay(Reply({{200, 200}}));
  Tick(70);
  ASSERT_EQ(play->_gachaResultCutscenes.count(200), 1u);
  // The draw registers the appearance scene but the director is made by a scouting run, so one is
  // run here before the scene is asked to play.
  Scout();  // the scene gets its director from a scouting run first
  Tick(5);
  draw.calls.clear();
  world.calls.clear();
  play->CharCutScenePlay(200);
  EXPECT_TRUE(play->IsShowCharCutScene());
  EXPECT_TRUE(scene->gameObject()->activeSelf());
  // Only one timeline may run at a time, so the draw's director is switched off while the hero's
  // scene is shown.
  EXPECT_FALSE(play->director()->gameObject()->activeSelf());
  EXPECT_EQ(scene->_characterIndex, 1021101) << "the hero of the item shown";
  // The signals are sent by hand in place of the timeline. After the second one the window has
  // been told to drop its background and that the hero's scene is done.
  scene->OnCutSceneEvent();
  scene->OnCutSceneEvent();
  EXPECT_EQ(draw.calls, (std::vector<std::string>{"bg off", "char done"}));
  play->ActiveCharCutScene(false);
  EXPECT_FALSE(play->IsShowCharCutScene());
  EXPECT_FALSE(scene->gameObject()->activeSelf());
  EXPECT_TRUE(play->director()->gameObject()->activeSelf());
  // The draw does not resume where it was left but at 9.99 seconds, past the summon marker, so the
  // summon signal is not crossed again.
  EXPECT_NEAR(play->director()->time(), 9.99, 1e-6);
  EXPECT_EQ(world.calls.back(), "fog on");
}

// Guards the limit of ten and the fallback for items without a row. Such items count neither as
// heroes nor as epic, so both effects stay at their plainest and no appearance scene is
// registered.
TEST_F(GachaPlayTest, ADrawOfMoreThanTenShowsTheFirstTenAndUnknownItemsCountAsNormal) {
  std::vector<std::array<int64_t, 2>> items(12, {999, 999});
  play->CutScenePlay(Reply(items));
  EXPECT_EQ(play->_recruitCnt, 10);
  // The cut is reported and the draw goes on with the first ten results, so a reply that is too
  // long does not keep the player from seeing a draw.
  EXPECT_TRUE(Logged("12 results, the first 10 are shown"));
  EXPECT_EQ(ShipEffect(), play->_shipSternEfcs[0].Get());
  EXPECT_EQ(LandingEffect(), play->_itemGradeEfcs[0].Get());
  Tick(70);
  EXPECT_TRUE(play->_gachaResultCutscenes.empty());
}

}  // namespace
}  // namespace cutscenetest
