#pragma once
// What the client state asks of the layers built above it: the world and its
// pawns, the windows, the sound. Those layers register one implementation at
// start-up (DataManager::SetServices); until then there is no zone world, no
// window opens and no sound plays.
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/Dictionary.h"

namespace VORN {

// An own player pawn of the current zone world, as the state sees it.
class IStatePlayerPawn {
 public:
  virtual ~IStatePlayerPawn() = default;
  virtual int64_t TableIndex() const = 0;
  virtual void CreateWeaponRefineEffect() = 0;
  virtual void ReturnWpnRefineEffect() = 0;
  virtual void ClearBackCostume(bool value) = 0;
};

class IStateZoneWorld {
 public:
  virtual ~IStateZoneWorld() = default;
  // The own player pawns that are still present, in the world's order.
  virtual std::vector<IStatePlayerPawn*> UserPawns() = 0;
  virtual void SetEquipBackCostume(uint64_t heroUid) = 0;
};

class IStateWorld {
 public:
  virtual ~IStateWorld() = default;
  // None outside a field.
  virtual IStateZoneWorld* curZoneWorld() = 0;
  virtual void ClearAutoMoveDestination() = 0;
};

class IStateUI {
 public:
  virtual ~IStateUI() = default;
  // UISystem_CharacterPowerUpgrade with the old and new battle power and the
  // difference of the changed abilities.
  virtual void OpenCharacterPowerUpgrade(int32_t oldPower, int32_t newPower,
                                         const runtime::Dictionary<int32_t, float>& difference) = 0;
};

// The four audio sources the options mute.
enum class eStateAudioSource : int32_t { Bgm, Se, BattleSe, Voice };

class IStateSound {
 public:
  virtual ~IStateSound() = default;
  virtual void PlaySE(std::string_view key, bool loop) = 0;
  virtual void SetMute(eStateAudioSource source, bool mute) = 0;
  // An exposed mixer parameter ("masterVolume", "bgmVolume", ...) in decibels.
  virtual void SetMixerFloat(std::string_view parameter, float decibels) = 0;
};

struct StateServices {
  IStateWorld* world = nullptr;
  IStateUI* ui = nullptr;
  IStateSound* sound = nullptr;
};

}  // namespace VORN
