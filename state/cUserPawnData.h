#pragma once
// One own party slot: the hero bound to it for the map. Holds what the hero,
// stat and battle-power code reads; the pawn side grows with the pawns.
#include <cstdint>
#include <memory>
#include <vector>

#include "state/cBasePawnData.h"
#include "tables/gen/Enums.h"

namespace VORN {

class cCharacterData;
class cSkillData;
namespace NetPacket {
struct sNetCharacterDetailInfoT;
struct sNetResurrectInfoT;
}

class cUserPawnData final : public cBasePawnData {
 public:
  cUserPawnData() = default;
  cUserPawnData(uint64_t charUid, int32_t pawnId, int64_t tableIndex, int32_t hp) {
    _charUid = charUid;
    _pawnId = pawnId;
    _tableIndex = tableIndex;
    _hp = hp;
  }
  int64_t TableIndex() const { return _tableIndex; }
  ePawnType GetPawnType() const override { return ePawnType::PLAYER; }

  // Binds the slot to an owned hero (0: none) and takes its table index.
  void SetBindingCharacter(uint64_t charUid);
  bool IsMatchCharUid(uint64_t charUid) const { return _charUid == charUid; }
  int32_t Slot() const { return _slot; }
  void SetSlot(int32_t slot) { _slot = slot; }
  bool IsDeadBarrackInfo() const { return isDeadBarrackInfo; }
  void SetBarrackDeadCheck(bool dead) { isDeadBarrackInfo = dead; }
  // The enter-world and team snapshot of the hero in `slot`.
  void Apply(int32_t slot, const NetPacket::sNetCharacterDetailInfoT& d);
  // The own hero in an appear notice; notified, its pawn is put on the map.
  void Apply(const NetPacket::sNetActorInfoT& a, const CastingInfo& castingInfo, bool isNotify,
             bool isPreferredAppear) override;
  void Apply(const NetPacket::sNetActorBaseInfoT& b);
  void AppearMyPawn(bool isRevive);
  // An accepted revival: status and place from the server, back on the map
  // unless a guild battle's deck exchange brings the team in.
  void Resurrect(const NetPacket::sNetResurrectInfoT& r);

  // The bound hero, looked up again when the cache was dropped.
  std::shared_ptr<cCharacterData> CharacterData();
  // One current stat with the active buffs, through the stat road; 0 without
  // a hero or a stance row.
  float CalculCurrentStat(eCharacterStatType statType);
  // The maxima the hero's stats give now, HP and SP lowered to them.
  using cBasePawnData::RefreshMaxStatus;
  void RefreshMaxStatus();
  // Rebuilds the pet, guild and peerage passives; stance entries stay.
  void RefreshPassive();
  void CalculSkillSpeed() override;
  void CalculAttackSpeed() override;
  void CalculMoveSpeed() override;
  // The stance with its skills and reach; drops the reserved skill.
  void SetupStanceIndex(int64_t stanceIndex) override;
  const std::vector<int64_t>& CurStanceBindingSkillIndexs() const { return _curStanceBindingSkillIndexs; }
  float MaxAttackRange() const { return _maxAttackRange; }
  bool IsLeader() const;
  int32_t GetLevel() const override;
  int32_t GetBestLevel() const;
  int64_t GetClothesCostumeIndex() const;
  int64_t GetWeaponCostumeIndex() const;
  int64_t GetBackItemIndex() const;

  // The skill the player asked for next, and the stance change asked for.
  enum class eSkillReservationResult : int32_t { Success = 0, HasCooltime = 1, NoneTarget = 2, LackSp = 3 };
  eSkillReservationResult SetReservationSkill(int64_t skillIndex, int64_t skillLv);
  void ForceReservationSkill(int64_t skillIndex) { _reservationUseSkillIndex = skillIndex; }
  void RemoveReservationSkill(int64_t skillIndex) {
    if (_reservationUseSkillIndex == skillIndex) _reservationUseSkillIndex = 0;
  }
  void ClearReservationSkill() { _reservationUseSkillIndex = 0; }
  bool HasReservationUseSkill() const { return _reservationUseSkillIndex != 0; }
  void SetSkillAutoUse(int64_t skillIndex, bool isEnable);
  // The next skill: the reserved one, or with auto-hunting the bound skill
  // of the lowest order type and use count.
  bool TryGetAvailableSkill(std::shared_ptr<cSkillData>& skill);
  void SetChangeStanceIndexReservation(int64_t stanceIndex) { _reservationChangeStanceIndex = stanceIndex; }
  // Once: a second call answers 0.
  int64_t GetChangeReservationStanceIndex() {
    const int64_t v = _reservationChangeStanceIndex;
    _reservationChangeStanceIndex = 0;
    return v;
  }
  bool HasReservationStanceChange() const { return _reservationChangeStanceIndex != 0; }

  sAttackerTotalValue GetAttackerTotalValue() override;
  sVictimTotalValue GetVictimTotalValue() override;

  int32_t Reinforce() const { return _reinforce; }
  int32_t ReinforceMax() const { return _reinforceMax; }
  int64_t StanceIndex() const { return _curStanceTableIndex; }
  // An accepted costume update changes the slot's look at once.
  void SetClothesCostumeIndex(int64_t v) { _clothesCostumeIndex = v; }
  void SetWeaponCostumeIndex(int64_t v) { _weaponCostumeIndex = v; }

 private:
  void SetCharacterData();
  // The level's ability-value rows of a skill as passive entries under
  // firstKey, firstKey + 1, ...; rows the tables lack are skipped.
  void AddPassiveEntries(int64_t skillIndex, int64_t level, int64_t firstKey, eBuffPassiveType type);

  int32_t _slot = 0;
  int64_t _reservationChangeStanceIndex = 0;
  int64_t _reservationUseSkillIndex = 0;
  std::vector<int64_t> _curStanceBindingSkillIndexs;
  float _maxAttackRange = 0.0f;
  bool isDeadBarrackInfo = false;
  std::shared_ptr<cCharacterData> _characterData;
};

}  // namespace VORN
