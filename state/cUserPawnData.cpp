#include "state/cUserPawnData.h"

#include "framework/MyDebug.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "state/DataManager.h"

namespace VORN {

void cUserPawnData::SetBindingCharacter(uint64_t charUid) {
  _charUid = charUid;
  SetCharacterData();
}

void cUserPawnData::SetCharacterData() {
  auto* dm = DataManager::inst();
  _characterData = dm ? dm->GetHaveCharacterData(_charUid) : nullptr;
  _tableIndex = _characterData ? _characterData->TableIndex() : 0;
}

void cUserPawnData::Apply(int32_t slot, const NetPacket::sNetCharacterDetailInfoT& d) {
  _slot = slot;
  _pawnId = d.ActorId;
  _charUid = d.CharUid;
  SetCharacterData();
  _hp = d.CurrHp;
  _hpMax = d.MaxHp;
  _sp = d.CurrSp;
  _spMax = d.MaxSp;
  _reinforce = d.CurrReinHp;
  _reinforceMax = d.MaxReinHp;
  _influenceType = d.InfluenceType;
  if (d.Pos) {
    _position = engine::Vector3(d.Pos->X, d.Pos->Y, d.Pos->Z);
    _direction = d.Pos->Direction;
  }
  auto* dm = DataManager::inst();
  _familyUid = dm ? dm->FamilyUid() : 0;
  if (_characterData) {
    _clothesCostumeIndex = _characterData->ClothesCostumeIndex();
    _weaponCostumeIndex = _characterData->WeaponCostumeIndex();
    _backCostumeIndex = _characterData->BackCostumeIndex();
  }
  MyDebug::Log(
      [&] {
        return runtime::Format(
            "[UserPawnData.Apply] _slot: {0} | _pawnId: {1} | _charUid: {2} | _hp: {3} | _hpMax: {4} | _sp: {5} | "
            "_spMax: {6} | _position: {7} | _direction: {8} | _influenceType: {9}",
            {_slot, _pawnId, _charUid, _hp, _hpMax, _sp, _spMax,
             runtime::Format("({0}, {1}, {2})", {_position.x, _position.y, _position.z}), _direction,
             EnumNameeNetInfluenceType(_influenceType)});
      },
      "#FF00FFFF");
  _curStanceTableIndex = d.StanceIdx;
}

}  // namespace VORN
