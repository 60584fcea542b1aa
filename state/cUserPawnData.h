#pragma once
// One own party slot: the hero bound to it for the map. Holds what the hero,
// stat and battle-power code reads; the pawn side grows with the pawns.
#include <cstdint>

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
  // No hero is bound to the slot.
  bool IsCharacterEmpty() const { return _charUid == 0; }

 private:
  uint64_t _charUid = 0;
  int32_t _pawnId = 0;
  int64_t _tableIndex = 0;
  int32_t _hp = 0;
};

}  // namespace VORN
