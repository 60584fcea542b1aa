#pragma once
// The records of the sound control settings: how each kind of effect and
// voice plays (volume and pitch, fixed or a random range), how often it may
// repeat or is dropped, what a new request does while it still plays, and
// which groups of sounds it ducks.
#include <cstdint>
#include <string>
#include <vector>

namespace VORN {

enum class eSoundGroupType : int32_t {
  NONE = 0,
  CHARACTER_SE_ATTACK = 10101,
  CHARACTER_SE_ATTACK_HIT = 10102,
  CHARACTER_SE_SKILL = 10103,
  CHARACTER_SE_SKILL_HIT = 10104,
  CHARACTER_SE_FOOTSTEP = 10105,
  CHARACTER_VOICE_ATTACK = 10201,
  CHARACTER_VOICE_SKILL = 10202,
  CHARACTER_VOICE = 10203,
  CHARACTER_VOICE_DIE = 10204,
  MONSTER_SE_ATTACK = 20101,
  MONSTER_VOICE_CUTSCENE = 20105,
  NPC_VOICE = 30203,
  ETC = 90101,
};

// What a new request of a name does while that name still plays.
enum class eSoundContinueOutputType : int32_t {
  NONE = 0,             // both play
  OVERRIDE_SOUND = 1,   // the playing ones are cut off
  BLOCK_NEW_SOUND = 2,  // the new request is dropped
};

class cSoundControlDuckingData {
 public:
  std::vector<eSoundGroupType> _duckingTypes;
  float _duckingVolume = 0.0f;
};

struct sSoundControlValueData {
  bool _isFixVolumeValue = false;
  float _fixVolumeValue = 1.0f;
  float _volumeLowValue = 1.0f;
  float _volumeHighValue = 1.0f;
  bool _isFixPitchValue = false;
  float _fixPitchValue = 1.0f;
  float _pitchLowValue = 1.0f;
  float _pitchHighValue = 1.0f;
  cSoundControlDuckingData _duckingData;
  float _muteRate = 0.0f;
  float _replayDelay = 0.0f;
  eSoundContinueOutputType _continueOutputType = eSoundContinueOutputType::NONE;
};

struct sSoundControlGroupData {
  eSoundGroupType _soundGroupType = eSoundGroupType::NONE;
  std::vector<std::string> _soundNames;
  sSoundControlValueData _valueData;
};

struct sSoundControlUnitData {
  std::string _soundName;
  sSoundControlValueData _valueData;
};

struct sLegacySoundControlData {
  int32_t _randomPlayCount = 0;
  float _pitchLowValue = 1.0f;
  float _pitchHighValue = 1.0f;
  float _muteRate = 0.0f;
  eSoundContinueOutputType _continueOutputType = eSoundContinueOutputType::NONE;
  float _replayDelay = 0.0f;
};

}  // namespace VORN
