#pragma once
// One own party slot: the hero bound to it for the map. Holds what the hero,
// stat, battle-power, costume, map and tutorial code reads; the pawn side
// grows with the pawns.
#include <cstdint>

#include "engine/math/Vector3.h"

namespace VORN {

class cUserPawnData {
 public:
  cUserPawnData() = default;
  cUserPawnData(uint64_t charUid, int32_t pawnId, int64_t tableIndex, int32_t hp)
      : _charUid(charUid), _pawnId(pawnId), _tableIndex(tableIndex), _hp(hp) {}
  uint64_t CharUid() const { return _charUid; }
  int32_t PawnId() const { return _pawnId; }
  int64_t TableIndex() const { return _tableIndex; }
  int32_t Hp() const { return _hp; }
  void SetHp(int32_t hp) { _hp = hp; }
  bool IsDead() const { return _hp < 1; }
  // No hero is bound to the slot.
  bool IsCharacterEmpty() const { return _charUid == 0; }

  const engine::Vector3& Position() const { return _position; }
  void SetPosition(const engine::Vector3& position) { _position = position; }
  float Direction() const { return _direction; }
  void SetDirection(float direction) { _direction = direction; }
  int64_t ClothesCostumeIndex() const { return _clothesCostumeIndex; }
  void SetClothesCostumeIndex(int64_t v) { _clothesCostumeIndex = v; }
  int64_t WeaponCostumeIndex() const { return _weaponCostumeIndex; }
  void SetWeaponCostumeIndex(int64_t v) { _weaponCostumeIndex = v; }
  int64_t CurStanceTableIndex() const { return _curStanceTableIndex; }
  void SetCurStanceTableIndex(int64_t v) { _curStanceTableIndex = v; }

 private:
  uint64_t _charUid = 0;
  int32_t _pawnId = 0;
  int64_t _tableIndex = 0;
  int32_t _hp = 0;
  engine::Vector3 _position;
  float _direction = 0.0f;
  int64_t _clothesCostumeIndex = 0;
  int64_t _weaponCostumeIndex = 0;
  int64_t _curStanceTableIndex = 0;
};

}  // namespace VORN
