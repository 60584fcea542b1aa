/*
 * Gives the sound code its view of the game and its random numbers. Each getter returns the object
 * installed through the matching setter, or, when none is installed, a built-in one that forwards
 * to DataManager or engine::Random. The installed objects live in one static shared by setters and
 * getters, with no lock around it.
 */
#include "presentation/sound/SoundServices.h"

#include "engine/math/Random.h"
#include "state/DataManager.h"

namespace VORN {

namespace {

class EngineSoundRandom final : public ISoundRandom {
 public:
  float Value() override { return engine::Random::value(); }
  float Range(float min, float max) override { return engine::Random::Range(min, max); }
  int32_t Range(int32_t min, int32_t max) override { return engine::Random::Range(min, max); }
};

// DataManager::inst() is asked again in each call and may give null; the answer is then 0 or
// false, and a voice name stays unchanged.
class ClientSoundState final : public ISoundGameState {
 public:
  int32_t SoundOptionFlags() override {
    DataManager* dm = DataManager::inst();
    return dm ? dm->OptionData().GetOptionConfigCategory(eOptionCategory::SOUND) : 0;
  }
  int32_t SliderValue(eOptionSoundSlider slider) override {
    DataManager* dm = DataManager::inst();
    return dm ? dm->OptionData().GetSliderOptionValue(slider) : 0;
  }
  bool IsCurZoneGvg() override {
    DataManager* dm = DataManager::inst();
    return dm && dm->IsCurZoneGvg();
  }
  bool IsLeaderPawn(int32_t pawnId) override {
    DataManager* dm = DataManager::inst();
    return dm && dm->IsLeaderPawn(pawnId);
  }
  void AttachVoiceLocaleSuffix(std::string& voiceAssetName) override {
    if (DataManager* dm = DataManager::inst()) dm->OptionData().AttachVoiceLocaleSuffix(voiceAssetName);
  }
  int64_t curMapIndex() override {
    DataManager* dm = DataManager::inst();
    return dm ? dm->curMapIndex() : 0;
  }
};

struct SoundServiceSlots {
  std::shared_ptr<ISoundGameState> state;
  std::shared_ptr<ISoundRandom> random;
};

// Built on first use, so a setter that runs during static initialization elsewhere still finds
// constructed slots.
SoundServiceSlots& SoundSlots() {
  static SoundServiceSlots slots;
  return slots;
}

}  // namespace

// Replacing an object releases this share of it, so fetch GameState() again after a set instead of
// keeping the old reference.
void SoundServices::SetGameState(std::shared_ptr<ISoundGameState> state) { SoundSlots().state = std::move(state); }
void SoundServices::SetRandom(std::shared_ptr<ISoundRandom> random) { SoundSlots().random = std::move(random); }

ISoundGameState& SoundServices::GameState() {
  static ClientSoundState client;
  ISoundGameState* s = SoundSlots().state.get();
  return s ? *s : client;
}

ISoundRandom& SoundServices::Random() {
  static EngineSoundRandom engineRandom;
  ISoundRandom* r = SoundSlots().random.get();
  return r ? *r : engineRandom;
}

}  // namespace VORN
