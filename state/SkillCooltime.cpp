/*
 * Answers a skill's cooldown by trying, for each owned hero, the team slot bound to that hero and
 * then the hero's own figure, and falls back to the skill table when no hero gives one.
 */
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSkillBasicTable.h"

namespace VORN {

float DataManager::GetSkillCooltime(int64_t skillIndex) {
  for (const auto& e : _haveCharacterDatas) {
    const std::shared_ptr<cCharacterData>& hero = e.value;
    if (!hero) continue;
    // A hero in the team: its slot's current rate, buffs included.
    for (const auto& slot : userPawnDatas) {
      if (!slot) continue;
      const std::shared_ptr<cCharacterData> bound = slot->CharacterData();
      std::shared_ptr<cSkillData> skill;
      if (!bound || bound->TableIndex() != hero->TableIndex() || !bound->TryGetSkillData(skillIndex, skill) || !skill ||
          !skill->SkillBasicTableRecord()) {
        continue;
      }
      const float c = static_cast<float>(skill->SkillBasicTableRecord()->COOL_TIME);
      const float r = slot->CalculCurrentStat(eCharacterStatType::COOL_TIME_RATE);
      // The table counts in thousandths: 8000 at a rate of 0.25 gives (8000 - 2000) * 0.001 = 6.
      return (c - c * r) * 0.001f;
    }
    const float own = hero->GetSkillCooltime(skillIndex);
    // Zero or less counts as no answer, so the next hero is tried.
    if (own > 0.0f) return own;
  }
  const auto* skills = TableManager::skillBasicTable();
  cSkillBasicTable::RecordPtr record;
  if (!skills || !skills->TryGetRecord(skillIndex, record) || !record) return 0.0f;
  return static_cast<float>(record->COOL_TIME) * 0.001f;
}

}  // namespace VORN
