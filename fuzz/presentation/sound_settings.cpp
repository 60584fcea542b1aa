// The sound settings document: any bytes parse or are refused with a reason;
// parsed settings load, and 100 requests of their names and of the entry
// points play, wait and end without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "framework/BaseAssetManager.h"
#include "presentation/sound/SoundController.h"
#include "presentation/sound/SoundManager.h"

namespace {

class FuzzSoundAssets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(FuzzSoundAssets, Arvelin::BaseAssetManager)
};

// The one transform that all requests play on, created once and kept across inputs.
engine::Transform* g_target = nullptr;

bool SetUpSoundWorld() {
  engine::Log::SetEnabled(false);
  VORN::SoundManager::RegisterEngineAssets();
  // Clips that exist for every input, whatever names its document holds.
  for (const char* name : {"SE_PC_Footstep_Common_01", "SE_MON_A_Attack_CommonBattle_01", "SE_Plain"})
    engine::AudioClip::Register(name, 0.25f);
  engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
  auto* assets = main->AddComponent<FuzzSoundAssets>();
  assets->StartRoutine(assets->Initialize());
  auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<VORN::SoundManager>();
  sound->StartRoutine(sound->Initialize());
  g_target = engine::GameObject::Create("Pawn")->transform();
  engine::Engine::RunFrames(4, 1.0f / 60.0f);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = SetUpSoundWorld();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  // Parsed directly first, so a refusal can be checked for its reason before the manager sees the
  // text.
  auto settings = VORN::SoundController::Parse(text, error);
  if (!settings) {
    if (error.empty()) std::abort();
    return 0;
  }
  settings->Load();
  // The document's own names become clips for this run.
  std::vector<std::string> names;
  // Groups may fill 16 places and units continue up to 24, so units always have at least 8 left.
  // Names already in the catalogue are skipped, which keeps the cleanup below from unregistering
  // the clips made at setup.
  for (const auto& g : settings->SoundControlGroupDatas())
    for (const auto& n : g._soundNames)
      if (names.size() < 16 && !n.empty() && !engine::AssetCatalogue::ContainsKey(n)) names.push_back(n);
  for (const auto& u : settings->SoundControlUnitDatas())
    if (names.size() < 24 && !u._soundName.empty() && !engine::AssetCatalogue::ContainsKey(u._soundName))
      names.push_back(u._soundName);
  for (const auto& n : names) engine::AudioClip::Register(n, 0.25f);
  // Run after the catalogue changes, here and again after the cleanup, so the asset manager's
  // locators follow the names added and removed.
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();

  engine::AssetCatalogue::RegisterText("SoundController", text);
  VORN::SoundManager::OnLoadSoundController();
  engine::Engine::RunFrames(3, 1.0f / 60.0f);
  // Text that parsed above must also load by way of the manager.
  if (!VORN::SoundManager::soundController()) std::abort();

  // Each of the five cases runs 20 times. With 24 names, i = 35 picks names[11]; in the last case
  // i = 4, 9, 14, 19 gives 0, 1, 2, 3, so all four values are used.
  for (int i = 0; i < 100; ++i) {
    switch (i % 5) {
      case 0:
        if (!names.empty()) VORN::SoundManager::TryPlaySound(g_target, names[i % names.size()], 0.0f, i % 2, 1.0f);
        break;
      case 1: VORN::SoundManager::PlaySE_CharacterFootstep(g_target); break;
      case 2: VORN::SoundManager::PlaySE_MonsterAttack(g_target, "A", 1); break;
      case 3:
        if (!names.empty()) VORN::SoundManager::PlaySE_CharacterSkill_Loop(g_target, names[i % names.size()]);
        break;
      default: VORN::SoundManager::PlayVoice_CharacterAttackShout(g_target, "A", i % 4); break;
    }
  }
  engine::Engine::RunFrames(3, 1.0f / 60.0f);
  // Clears the loops requested above, then ten frames of 0.1 give one second of game time before
  // the clips' names are unregistered.
  VORN::SoundManager::ClearLoopPlayList();
  engine::Engine::RunFrames(10, 0.1f);
  // Removes this document's names so that the next input can register its own afresh.
  for (const auto& n : names) engine::AssetCatalogue::Unregister(n);
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  return 0;
}
