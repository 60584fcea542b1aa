/*
 * Stages a monster from its table rows. Setup drops what the previous spec left running, runs the
 * base set-up, then collects codes and skill indexes. Build turns them into _own, compiles it and
 * points the template's _spec and _compiled at the result, so it has to run last.
 */
#include "pawns/expansion/PlayerCharacterMonster.h"

#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBossSkillTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

void MonsterPawnExpansion_PlayerCharacter::Setup(IExpansionMonsterPawn* pawn) {
  // Handlers and steps point into the spec about to be rebuilt.
  ClearAnimatorSubscribers();
  CancelDelayCallAll();
  SetSpec(nullptr);
  MonsterPawnExpansion_Template::Setup(pawn);
  _characterCode.clear();
  _stanceCode.clear();
  _basicAttackIndex = 0;
  _skillIndexs.fill(0);
  for (std::string& code : _skillCodes) code.clear();
  if (pawn) {
    const int64_t table = pawn->ExpansionTableIndex();
    const auto monster = detail::Row(TableManager::monsterBasicTable(), table);
    // Each lookup runs only if the one before found a row, so a non-null stance also proves
    // monster and boss. If one row is missing, the codes stay empty and the indexes 0.
    const auto boss = monster ? detail::Row(TableManager::bossSkillTable(), table) : nullptr;
    const auto stance = boss ? detail::Row(TableManager::stanceBasicTable(), monster->STANCE_INDEX) : nullptr;
    if (stance) {
      _characterCode = monster->MONSTER_CODE;
      _stanceCode = stance->STANCE_CODE;
      _basicAttackIndex = monster->SKILL_INDEX_01;
      _skillIndexs = {monster->SKILL_INDEX_03, boss->SKILL_INDEX_04, boss->SKILL_INDEX_05, boss->SKILL_INDEX_06,
                      boss->SKILL_INDEX_07};
      for (size_t i = 0; i < 5; ++i)
        if (const auto skill = detail::Row(TableManager::skillBasicTable(), _skillIndexs[i]))
          _skillCodes[i] = skill->SKILL_CODE;
    }
  }
  Build();
}

void MonsterPawnExpansion_PlayerCharacter::Build() {
  using namespace expansion;
  // Effect rows are appended below, so keeping the old spec would add five more at each set-up.
  _own = TemplateSpec{};
  _own.className = "MonsterPawnExpansion_PlayerCharacter";
  _own.basic = {_basicAttackIndex, _basicAttackIndex};
  _own.skill = _skillIndexs;
  for (size_t i = 0; i < 5; ++i) {
    const int32_t n = int32_t(i) + 1;
    _own.use[i] = _skillIndexs[i] != 0;
    // The heroes' name form; an empty part adds nothing.
    _own.fx.push_back({SkillEv(n, 1), true, "FX_Skill_PC_" + _characterCode + "_" + _stanceCode + "_" + _skillCodes[i]});
    // Skill 5 gets a use flag and an effect row but no chain.
    if (n <= 4) _own.chains[i] = {AfterStage(n, 1, {{.verb = Verb::End}})};
  }
  CompileInto(_own, _ownCompiled);
  _spec = &_own;
  _compiled = &_ownCompiled;
}

}  // namespace VORN
