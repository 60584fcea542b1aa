/*
 * Builds a hero from its deck parameters and table records, then answers the battle's questions
 * about it: which skill to use, whether control effects take hold, what its equipment adds. The
 * constructor leaves Skills filtered and sorted, and both SelectSkill forms walk that list in
 * order behind the shared Qualifies test. getEquipAllAbilityList sums item options and set bonuses
 * into the caller's list. It uses two member lists as work space, so calls on one character must
 * not overlap.
 */
#include "arena_sim/AiCharacter.h"

#include <algorithm>

#include "runtime/IntroSort.h"

namespace AiArenaLib {

AiCharacter::AiCharacter(runtime::Random* random, eTeamSideType side, const ParamCharacter& param,
                         AiActorManager* manager, AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
                         std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs, float startHp, float startSp,
                         const AiEventCallback* callback)
    : AiActor(random, side, param, manager, objManager, links, stConfig(startHp, startSp), callback) {
  kind_ = Kind::Character;
  _equipItems = std::make_unique<AiInventoryEquip>(this);
  _equipItems->InsertItems(*Equip);
  CharacterBasicRecord_ = NeedRecord(TableManager::characterBasicTable(), "CharacterBasicTable", Idx).get();
  CharacterExpRecord_ = NeedRecord(TableManager::characterExpTable(), "CharacterExpTable", Lv).get();
  // The tier in this key comes from the experience record, so that record has to be looked up
  // first.
  CharacterLevelRecord_ =
      NeedRecord(TableManager::characterLevelTable(), "CharacterLevelTable", Idx, CharacterExpRecord_->TIER_TYPE).get();
  StanceBasicRecord_ = NeedRecord(TableManager::stanceBasicTable(), "StanceBasicTable", StanceIdx).get();
  // Checked once at construction because ComboCnt later returns this count without a limit of its
  // own.
  if (StanceBasicRecord_->COMBO_COUNT_01 > kMaxComboCount)
    throw runtime::ArgumentOutOfRangeException("StanceBasicTable " + std::to_string(StanceIdx) + " COMBO_COUNT_01 " +
                                               std::to_string(StanceBasicRecord_->COMBO_COUNT_01) + " is above " +
                                               std::to_string(kMaxComboCount));
  const StanceBasicRecord* st = StanceBasicRecord_;
  const int64_t allowed[5] = {st->SKILL_INDEX_01, st->SKILL_INDEX_02, st->SKILL_INDEX_03, st->SKILL_INDEX_04,
                              st->SKILL_INDEX_05};
  for (const sNetArenaDeckSkillInfoT& s : param.Skills) {
    bool ok = false;
    for (int64_t a : allowed) ok |= a == s.SkillIdx;
    // Deck skills outside the stance's five are dropped. So is priority 3, the value of
    // eSkillOrderType::None, which is given to the stance's own SKILL_INDEX below.
    if (!ok || s.SkillPriority == 3) continue;
    Skills.push_back(std::make_unique<AiSkill>(s.SkillIdx, s.SkillLevel, static_cast<eSkillOrderType>(s.SkillPriority), 0.0f));
  }
  Skills.push_back(std::make_unique<AiSkill>(st->SKILL_INDEX, 1, eSkillOrderType::None, st->ATTACK_RANGE));
  // Lower order types go first, so First (0) is tried before Second (1), and the stance's own
  // skill with None (3) comes after them. SelectSkill takes the first match and relies on this
  // order.
  runtime::IntroSort(std::span<std::unique_ptr<AiSkill>>(Skills),
                     [](const std::unique_ptr<AiSkill>& a, const std::unique_ptr<AiSkill>& b) {
                       return I(a->SkillOrderType) < I(b->SkillOrderType) ? -10000 : 10000;
                     });
  InitBenefit();
  _passiveSkill = std::make_unique<AiSkill>(st->PASSIVE_SKILL_INDEX, 1, eSkillOrderType::Third, 0.0f);
  Stats_ = std::make_shared<AiStats_Character>(this, param.Stats);
  Stats_->Init(this);
  initialize(std::move(startBuffs));
}

void AiCharacter::initialize(std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs) {
  // Reads the list before the next line moves the shared pointer away. With a null pointer only
  // the base initialization runs.
  if (startBuffs) BuffManager->initBuffManager(*startBuffs);
  AiActor::initialize(std::move(startBuffs));
}

bool AiCharacter::IsMezable(int32_t abilityType) {
  if (isDead()) return false;
  const int32_t bit = MezImmunityBit(abilityType);
  // STUN maps to bit 4, so a passive mask of 6 (KNOCKDOWN 2 and STUN 4) refuses it. A type without
  // an immunity bit gives 0, never matches the mask, and is left to the buff manager.
  if (bit & static_cast<int32_t>(Stats_->getPassiveMezImmunValue())) return false;
  return BuffManager->isMezable(bit);
}

// Losses are ignored while the IMMUN stat is above 0, but gains still count; a dead character's
// value does not change. The current value is returned either way.
int32_t AiCharacter::calcCurrReinHp(int32_t change, bool) {
  if (!isDead() && !(change < 0 && getStatValue(eNetStatType::IMMUN) > 0.0f)) ReinHp = runtime::WrapAdd(change, ReinHp);
  return ReinHp;
}

bool AiCharacter::Qualifies(int64_t t, AiSkill* s) const {
  if (static_cast<int64_t>(Lv) < s->SkillLevelRecord_->REQUIRE_CHARACTER_LEVEL) return false;
  // Only attack type 2 is tested for cooldown and SP here. Other types pass on level alone, so
  // their cooldown is left to IsCastAble.
  if (s->AttackType() == 2 && (s->IsCooltime(t) || !s->isEnouphSp(Sp))) return false;
  return true;
}

bool AiCharacter::SelectSkill(int64_t t, AiActor*& target, AiSkill*& skill, ActorList& ownList) {
  for (auto& s : Skills) {
    if (!Qualifies(t, s.get())) continue;
    // A fresh pointer for each skill keeps a target found during a failed check from reaching the
    // caller.
    AiActor* tg = nullptr;
    if (IsConditionBenefit(tg, s.get(), ownList)) {
      target = tg;
      skill = s.get();
      return true;
    }
  }
  target = nullptr;
  skill = nullptr;
  return false;
}

// Picks by level, cooldown and SP alone, without looking for a target. The skill handed out stays
// owned by Skills.
bool AiCharacter::SelectSkill(int64_t t, AiSkill*& skill) {
  for (auto& s : Skills)
    if (Qualifies(t, s.get())) {
      skill = s.get();
      return true;
    }
  skill = nullptr;
  return false;
}

bool AiCharacter::IsCastAble(int64_t t, int32_t attackType, AiSkill* skill) {
  // Attack type 1 needs no SP. The type is the caller's argument and is not read from the skill.
  if (attackType == 1) return !skill->IsCooltime(t);
  return !skill->IsCooltime(t) && skill->isEnouphSp(Sp);
}

int32_t AiCharacter::ComboCnt(const SkillBasicRecord* basic) {
  const int32_t at = I(basic->SKILL_ATTACK_TYPE);
  // A table count of 0 or less still gives one hit.
  if (at == 2) return basic->COMBO_MAX_COUNT > 1 ? basic->COMBO_MAX_COUNT : 1;
  if (at == 1) return StanceBasicRecord_->COMBO_COUNT_01;
  return 1;
}

// Replaces the contents of map. Item options go in first while the pieces of each set are counted,
// then the bonuses of the sets are added.
void AiCharacter::getEquipAllAbilityList(std::vector<std::pair<int32_t, int32_t>>& map) {
  map.clear();
  _setIdxList.clear();
  _effectList.clear();
  if (!_equipItems) return;
  for (const auto& [idx, item] : _equipItems->GetItems()) {
    item.getAbilityList(map);
    const AiItemProperty& property = item.getProperty();
    if (!property.isSetItem() || property.getItemSetIdx() == 0) continue;
    const int64_t set = property.getItemSetIdx();
    auto it = std::find_if(_setIdxList.begin(), _setIdxList.end(), [set](const auto& e) { return e.first == set; });
    // The iterator is taken from insert because growing the vector invalidates the old one. The
    // new entry starts at 0 and the line below counts its first piece.
    if (it == _setIdxList.end()) it = _setIdxList.insert(_setIdxList.end(), {set, 0});
    it->second = runtime::WrapAdd(it->second, 1);
  }
  auto* setTable = TableManager::itemSetEffectTable();
  std::vector<VORN::cItemSetEffectTable::RecordPtr> records;
  // Sets come in the order their first piece was met. If the first set gives 10 and the second 5,
  // the map receives 10, then 10 and 5 again, 25 in all. A set without records skips the adding
  // step too.
  for (const auto& [set, count] : _setIdxList) {
    if (!setTable || !setTable->TryGetRecord(set, records)) continue;
    for (const auto& r : records) {
      // SET_KEY is the number of pieces needed: with 3 pieces the records for 2 and 3 both apply
      // and one for 4 does not.
      if (r->SET_KEY > count) continue;
      AiItemObject::stItemSetEffctKeyData data;
      data.itemSetKey = static_cast<int32_t>(r->SET_KEY);
      for (const auto& [type, value] : r->AbilityList)
        data.abilitys.push_back({static_cast<int16_t>(type), static_cast<int32_t>(value)});
      _effectList.push_back(std::move(data));
    }
    // Every bonus gathered so far counts again for each later set index.
    for (const auto& e : _effectList)
      for (const auto& a : e.abilitys) AddAbilityValue(map, a.type, a.value);
  }
}

}  // namespace AiArenaLib
