#pragma once
// What the client state asks of the layers built above it: the world and its
// pawns, the windows, the sound. Those layers register one implementation at
// start-up (DataManager::SetServices); until then there is no zone world, no
// window opens and no sound plays.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "runtime/Dictionary.h"

namespace VORN {

namespace NetPacket {
struct sNetCastingSkillInfoT;
}

// An own player pawn of the current zone world, as the state sees it.
class IStatePlayerPawn {
 public:
  virtual ~IStatePlayerPawn() = default;
  virtual int64_t TableIndex() const = 0;
  virtual void CreateWeaponRefineEffect() = 0;
  virtual void ReturnWpnRefineEffect() = 0;
  virtual void ClearBackCostume(bool value) = 0;

  // Movement, for the throttled move batch.
  virtual int32_t PawnId() const { return 0; }
  virtual bool IsMoving() const { return false; }
  virtual void SetMoving(bool /*moving*/) {}
  virtual bool IsDead() const { return false; }
  virtual engine::Vector3 WorldPosition() const { return {}; }
  virtual float RotationY() const { return 0.0f; }  // degrees
  virtual float TotalMoveSpeed() const { return 0.0f; }
  // Where the server puts the hero back; the yaw in radians.
  virtual void ResetPosition(const engine::Vector3& /*pos*/, float /*yawRadians*/) {}
};

class IStateZoneWorld {
 public:
  virtual ~IStateZoneWorld() = default;
  // The own player pawns that are still present, in the world's order.
  virtual std::vector<IStatePlayerPawn*> UserPawns() = 0;
  virtual void SetEquipBackCostume(uint64_t heroUid) = 0;

  // The pawns in sight, for the appear and disappear notices.
  using CastingInfo = std::shared_ptr<NetPacket::sNetCastingSkillInfoT>;
  virtual void RemoveTargetData(int32_t /*pawnId*/) {}
  virtual bool HasPawn(int32_t /*pawnId*/) { return false; }
  virtual void DisappearOtherPawn(int32_t /*pawnId*/, const CastingInfo& /*casting*/) {}
  virtual void DisappearMonsterPawn(int32_t /*pawnId*/, const CastingInfo& /*casting*/) {}
  // Puts a monster pawn where its data now says.
  virtual void ResetPositionMonsterPawn(int32_t /*pawnId*/) {}
  // Back to the pool the pawn came from.
  virtual void ReturnPawn(int32_t /*pawnId*/) {}
  virtual void ForceDisappearAllPawn(bool /*includeUser*/) {}
  virtual void AddLinkFxPawn(int32_t /*buffId*/, int32_t /*linkGroupId*/, const std::string& /*skillCode*/,
                             int32_t /*pawnId*/) {}
  virtual void RemoveLinkFxPawn(int32_t /*pawnId*/) {}
  virtual float pcSightRange() { return 0.0f; }
  // The instance's state as its number (DIED_BOSS is 4); 0 outside one.
  virtual int32_t InstanceStateValue() { return 0; }
  // Takes the hero of an own party slot off the map.
  virtual void DisappearMyPawn(int32_t /*slot*/) {}
  // Puts the hero of an own party slot on the map.
  virtual void AppearMyPawn(int32_t /*slot*/, bool /*isRevive*/) {}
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

  // The field screen and its red danger overlay, for the low-HP warning.
  virtual bool IsRunMainCreated() { return false; }
  virtual bool IsRunMainShown() { return false; }
  // UIPanel_SemiGachaMain or UIPanel_SemiGachaHero is open.
  virtual bool IsScoutingScreenOpen() { return false; }
  virtual bool IsEmergencyOverlayShown() { return false; }
  virtual void OpenEmergencyOverlay() {}
  virtual void HideEmergencyOverlay() {}
  // UIPanel_Emergency with every other window closed, when all own heroes fell.
  virtual void OpenEmergencyPanel() {}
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
