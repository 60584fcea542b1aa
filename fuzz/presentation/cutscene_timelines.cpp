// Cut-scene timelines in their authored form: any bytes, as the timeline of
// a boss script, are read or refused; a read one is bound to a test boss,
// played, stopped and destroyed without a fault, and the boss gets its model
// back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/BaseAssetManager.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "presentation/cutscene/BossCutSceneScripts.h"
#include "presentation/sound/SoundManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"

namespace {

// Adds nothing to its base; it gives AddComponent a concrete type to create.
class FuzzCutAssets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(FuzzCutAssets, Arvelin::BaseAssetManager)
};

// A boss that takes its anchor and model ready-made from the caller. Bind stores the anchor as the
// model parent first, then calls SetupModel.
class FuzzBoss : public VORN::PlayerPawn {
  VORN_ENGINE_TYPE(FuzzBoss, VORN::PlayerPawn)

 public:
  void Bind(engine::Transform* anchor, VORN::PawnModel* model) {
    _modelParent = anchor;
    SetupModel(model);
  }
};

// Names both the template to instantiate and, through CutSceneTimelineKey, the text asset that
// each input replaces.
constexpr const char* kScript = "CUT_VudaduzBoss_DoctorVudaduz_Intro";
FuzzBoss* g_boss = nullptr;
// Kept so that the end of each run can check by pointer that the boss has this very controller
// again.
engine::RuntimeAnimatorController* g_controller = nullptr;

bool SetUpCutWorld() {
  engine::Log::SetEnabled(false);
  VORN::RegisterCutSceneTemplates();
  VORN::SoundManager::RegisterEngineAssets();
  engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
  auto* updates = main->AddComponent<VORN::UpdateManager>();
  // Each manager's Initialize is started as a routine, so the setup finishes by running frames to
  // let them advance.
  updates->StartRoutine(updates->Initialize());
  auto* assets = main->AddComponent<FuzzCutAssets>();
  assets->StartRoutine(assets->Initialize());
  auto* events = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  events->StartRoutine(events->Initialize());
  auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<VORN::SoundManager>();
  sound->StartRoutine(sound->Initialize());
  engine::GameObject* go = engine::GameObject::Create("MON_Boss");
  g_boss = go->AddComponent<FuzzBoss>();
  engine::GameObject* anchor = engine::GameObject::Create("MODEL");
  anchor->transform()->SetParent(go->transform(), false);
  engine::GameObject* modelGo = engine::GameObject::Create("Model");
  modelGo->transform()->SetParent(anchor->transform(), false);
  g_controller = new engine::RuntimeAnimatorController("Boss");
  modelGo->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(g_controller);
  auto* model = modelGo->AddComponent<VORN::PawnModel>();
  model->SetupAnimator();
  // Direct children of the model, giving lookups by these names something to find.
  for (const char* part : {"Bip001 Head", "Bip001 R Hand", "Tentacle_L", "Boss"}) {
    engine::GameObject::Create(part)->transform()->SetParent(modelGo->transform(), false);
  }
  g_boss->Bind(anchor->transform(), model);
  engine::Engine::RunFrames(4, 1.0f / 60.0f);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = SetUpCutWorld();
  (void)ready;
  const std::string key = VORN::CutSceneTimelineKey(kScript);
  // The new text has to be registered before the script is instantiated, or the run would not
  // exercise this input.
  engine::AssetCatalogue::Unregister(key);
  engine::AssetCatalogue::RegisterText(key, std::string(reinterpret_cast<const char*>(data), size));
  engine::AssetHandle handle = engine::AssetCatalogue::InstantiateAsync(kScript);
  // Instantiation is asynchronous, so two frames pass before the result is taken. A missing script
  // traps even for refused bytes: a bad timeline must still yield a script object.
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  auto* scene = handle.ResultAs<VORN::BossCutSceneScript>();
  if (!scene) __builtin_trap();
  // The cast makes the Any hold a CharacterPawn pointer rather than a FuzzBoss pointer.
  scene->Setup(engine::AnyList{engine::Any(static_cast<VORN::CharacterPawn*>(g_boss))});
  scene->GetVoiceSoundName();
  scene->Play([] {});
  // Twenty frames of 0.25 advance five seconds of game time; Stop then follows whether or not the
  // timeline has ended.
  engine::Engine::RunFrames(20, 0.25f);
  scene->Stop();
  scene->Destroy();
  engine::Engine::RunFrames(1, 1.0f / 60.0f);
  // The boss outlives the run, so a controller left behind by one timeline would carry over into
  // the next input.
  if (g_boss->Animator()->runtimeAnimatorController() != g_controller) __builtin_trap();
  return 0;
}
