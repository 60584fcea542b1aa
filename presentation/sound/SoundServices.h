#pragma once
// What the sounds ask of the rest of the game, and their randomness. The
// client reads the player's options and pawns from the client state; tests
// put in their own answers and scripted draws.
#include <cstdint>
#include <memory>
#include <string>

#include "state/cOptionData.h"

namespace VORN {

class ISoundRandom {
 public:
  virtual ~ISoundRandom() = default;
  // Uniform in [0, 1], both ends included.
  virtual float Value() = 0;
  // Uniform between min and max, both ends included.
  virtual float Range(float min, float max) = 0;
  // Uniform in [min, max): the upper end never comes.
  virtual int32_t Range(int32_t min, int32_t max) = 0;
};

class ISoundGameState {
 public:
  virtual ~ISoundGameState() = default;
  // The option category SOUND: the eOptionSoundMute bits.
  virtual int32_t SoundOptionFlags() = 0;
  // A slider of the sound options, 0 to 100.
  virtual int32_t SliderValue(eOptionSoundSlider slider) = 0;
  virtual bool IsCurZoneGvg() = 0;
  virtual bool IsLeaderPawn(int32_t pawnId) = 0;
  // "_JP" for Japanese voices when that asset exists.
  virtual void AttachVoiceLocaleSuffix(std::string& voiceAssetName) = 0;
  virtual int64_t curMapIndex() = 0;
};

class SoundServices {
 public:
  // Null restores the client state's answers or the engine's generator.
  static void SetGameState(std::shared_ptr<ISoundGameState> state);
  static void SetRandom(std::shared_ptr<ISoundRandom> random);
  static ISoundGameState& GameState();
  static ISoundRandom& Random();
};

}  // namespace VORN
