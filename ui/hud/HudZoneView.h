#pragma once
// What the minimap and the radar read of the current zone world: the party,
// the pawns in sight in the registries' order, and the auto-hunt range's
// start. The client's zone world answers by default; tests set a fake.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace VORN {

class CharacterPawn;
class ISkillIndicator;

class IHudZoneView {
 public:
  virtual ~IHudZoneView() = default;
  virtual bool Exists() = 0;
  virtual CharacterPawn* Leader() = 0;
  // The own party slot (0 to 2); none for an empty one.
  virtual CharacterPawn* UserPawn(int32_t slot) = 0;
  // Living pawns, in registry order, appended to `out`.
  virtual void AppendOtherPawns(std::vector<CharacterPawn*>& out) = 0;
  virtual void AppendMonsterPawns(std::vector<CharacterPawn*>& out) = 0;
  virtual void AppendMatePawns(std::vector<CharacterPawn*>& out) = 0;
  // The pawn's model exists and is being drawn.
  virtual bool IsRendered(CharacterPawn& pawn) = 0;
  virtual engine::Vector3 AutoHuntRangeStart() = 0;
  virtual void SetAutoHuntRangeStart(const engine::Vector3& position) = 0;
  virtual void SetPickingTargetPawn(CharacterPawn* pawn) = 0;
  // A circle warning of the zone's pool, on arrival (never without a pool
  // or behind the power-saving screen), and its way back.
  virtual void RentCircleIndicator(std::function<void(ISkillIndicator*)> callback) = 0;
  virtual void ReturnIndicator(ISkillIndicator* indicator) = 0;
  // The player may attack the pawn (no outlaw attempt).
  virtual bool MayAttack(int32_t pawnId) = 0;

  static IHudZoneView& Current();
  // None puts the client's zone world back.
  static void Set(std::shared_ptr<IHudZoneView> view);
};

}  // namespace VORN
