#pragma once
// One own party slot: the hero bound to it for the map. Holds what the hero,
// stat and battle-power code reads; the pawn side grows with the pawns.
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "messages/common/Enums_generated.h"

namespace VORN {

class cCharacterData;
namespace NetPacket {
struct sNetCharacterDetailInfoT;
}

class cUserPawnData {
 public:
  cUserPawnData() = default;
  cUserPawnData(uint64_t charUid, int32_t pawnId, int64_t tableIndex, int32_t hp)
      : _charUid(charUid), _pawnId(pawnId), _tableIndex(tableIndex), _hp(hp) {}
  uint64_t CharUid() const { return _charUid; }
  int32_t PawnId() const { return _pawnId; }
  int64_t TableIndex() const { return _tableIndex; }
  int32_t Hp() const { return _hp; }
  // No hero is bound to the slot.
  bool IsCharacterEmpty() const { return _charUid == 0; }

  // Binds the slot to an owned hero (0: none) and takes its table index.
  void SetBindingCharacter(uint64_t charUid);
  bool IsMatchCharUid(uint64_t charUid) const { return _charUid == charUid; }
  int32_t Slot() const { return _slot; }
  void SetSlot(int32_t slot) { _slot = slot; }
  bool IsDeadBarrackInfo() const { return _isDeadBarrackInfo; }
  void SetBarrackDeadCheck(bool dead) { _isDeadBarrackInfo = dead; }
  // The enter-world and team snapshot of the hero in `slot`.
  void Apply(int32_t slot, const NetPacket::sNetCharacterDetailInfoT& d);

  int32_t HpMax() const { return _hpMax; }
  int32_t Sp() const { return _sp; }
  int32_t SpMax() const { return _spMax; }
  int32_t Reinforce() const { return _reinforce; }
  int32_t ReinforceMax() const { return _reinforceMax; }
  eNetInfluenceType InfluenceType() const { return _influenceType; }
  const engine::Vector3& Position() const { return _position; }
  float Direction() const { return _direction; }
  uint64_t FamilyUid() const { return _familyUid; }
  int64_t StanceIndex() const { return _curStanceTableIndex; }
  int64_t ClothesCostumeIndex() const { return _clothesCostumeIndex; }
  int64_t WeaponCostumeIndex() const { return _weaponCostumeIndex; }
  int64_t BackCostumeIndex() const { return _backCostumeIndex; }

 private:
  void SetCharacterData();

  uint64_t _charUid = 0;
  int32_t _pawnId = 0;
  int64_t _tableIndex = 0;
  int32_t _hp = 0;
  int32_t _hpMax = 0;
  int32_t _sp = 0;
  int32_t _spMax = 0;
  int32_t _reinforce = 0;
  int32_t _reinforceMax = 0;
  int32_t _slot = 0;
  bool _isDeadBarrackInfo = false;
  eNetInfluenceType _influenceType = eNetInfluenceType::NONE;
  engine::Vector3 _position{};
  float _direction = 0.0f;
  uint64_t _familyUid = 0;
  int64_t _curStanceTableIndex = 0;
  int64_t _clothesCostumeIndex = 0;
  int64_t _weaponCostumeIndex = 0;
  int64_t _backCostumeIndex = 0;
  std::shared_ptr<cCharacterData> _characterData;
};

}  // namespace VORN
