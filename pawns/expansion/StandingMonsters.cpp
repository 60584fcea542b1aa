/*
 * Stages monsters that attack from the template but add steps of their own. The generic boss runs
 * the template's attack first and then a second pass that may put the pawn back to standing and
 * request the attack again. The towers lock their rotation, and their first basic attack plays an
 * effect and drops straight to idle, with the effect name chosen through a virtual call.
 * Constructors hand each class a static spec before Setup is called, and the nexus passes the
 * template by.
 */
#include "pawns/expansion/StandingMonsters.h"

#include "pawns/core/CharacterPawn.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"

namespace VORN {

namespace {

expansion::TemplateSpec BossSpec() {
  expansion::TemplateSpec s;
  s.className = "MonsterPawnExpansion_BossMonster";
  // Its own chains end in any case; no index reaches them.
  for (int32_t n = 1; n <= 5; ++n) s.chains[size_t(n - 1)] = expansion::EndingChain(n);
  return s;
}

expansion::TemplateSpec StationarySpec(std::string name, int64_t basic1) {
  // The second basic index stays 0, so a tower has one basic attack.
  expansion::TemplateSpec s;
  s.className = std::move(name);
  s.basic = {basic1, 0};
  s.use = expansion::kUse1;
  return s;
}

}  // namespace

// ---- Generic boss.

MonsterPawnExpansion_BossMonster::MonsterPawnExpansion_BossMonster() {
  // One spec serves every boss. It is static because SetSpec is given its address, which must
  // outlive the pawn.
  static const expansion::TemplateSpec spec = BossSpec();
  SetSpec(&spec);
}

void MonsterPawnExpansion_BossMonster::Setup(IExpansionMonsterPawn* pawn) {
  MonsterPawnExpansion_Template::Setup(pawn);
  // Runs after the base Setup has been given the pawn, since it returns early without a pawn or a
  // monster record.
  SkillAttackIndexSetup();
}

void MonsterPawnExpansion_BossMonster::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos,
                                                float startSkillDir, const engine::Vector3& endSkillPos,
                                                float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                                                int32_t targetPawnId) {
  MonsterPawnExpansion_Template::OnAttack(skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir,
                                          atkMotionNo, attackCount, targetPawnId);
  // The second pass, kept as the boss has always staged it: it stands the
  // pawn a second time and dispatches on its own (zero) indexes only.
  RemoveCastingFx();
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  // Read before the stand below changes the animation. A name such as FightIdle contains Fight and
  // skips the stand; the match is case-sensitive.
  const bool stood = pawn->ExpansionCurrAnimationName().find("Fight") == std::string::npos;
  if (stood) {
    CancelDelayCallAll();
    pawn->ExpansionPlayStand();
  }
  pawn->ExpansionSetState(ePawnState::STATE_BATTLE);
  if (!TrySetupSkillTable(skillIndex)) return;
  int32_t n = skillIndex == IDX_BASIC_ATTACK_1() ? 1 : skillIndex == IDX_BASIC_ATTACK_2() ? 2 : 0;
  // The stand cleared the record attack the first pass asked for: ask again,
  // past the pawn's check that drops a repeat of its last request.
  if (n == 0 && stood && _monsterBasicTableRecord) {
    n = skillIndex == _monsterBasicTableRecord->SKILL_INDEX_01   ? 1
        : skillIndex == _monsterBasicTableRecord->SKILL_INDEX_02 ? 2
                                                                 : 0;
    // The NONE request comes between two equal attack requests, so the second no longer counts as
    // a repeat.
    if (n != 0) pawn->ExpansionPlayAnimation(eCharacterAnimation::NONE, 0, 0);
  }
  if (n != 0) pawn->ExpansionPlayAnimation(eCharacterAnimation::ATTACK, n, 0);
}

void MonsterPawnExpansion_BossMonster::SkillAttackIndexSetup() {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn || pawn->ExpansionTableIndex() <= 0 || !_monsterBasicTableRecord) return;
  const std::string code = _monsterBasicTableRecord->MONSTER_CODE.str();
  detail::ForEachRow(TableManager::skillBasicTable(), [this, &code](const SkillRecord& r) {
    if (!r || r->CHARACTER_CODE.str() != code) return;
    // Integer division drops the last two digits: 3500011510 becomes 3500011500, so a skill and
    // its sub-skills share a group.
    const int64_t key = r->SKILL_INDEX / 100 * 100;
    auto it = std::find_if(groupSkillList.begin(), groupSkillList.end(), [key](auto& g) { return g.first == key; });
    if (it == groupSkillList.end()) it = groupSkillList.insert(groupSkillList.end(), {key, {}});
    it->second.push_back(r);
  });
  for (const auto& [key, records] : groupSkillList) {
    for (const SkillRecord& r : records) {
      // Records of any other attack type go into neither list.
      if (r->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL) {
        Basic_AttackList.push_back(r->SKILL_INDEX);
      } else if (r->SKILL_ATTACK_TYPE == eNetSkillAttackType::NONE || r->SKILL_ATTACK_TYPE == eNetSkillAttackType::SKILL) {
        Skill_AttackList.push_back(r->SKILL_INDEX);
      }
    }
  }
  // Overwrites at most two entries; later ones keep their table index.
  for (size_t i = 0; i < 2 && i < Basic_AttackList.size(); ++i)
    Basic_AttackList[i] = i == 0 ? IDX_BASIC_ATTACK_1() : IDX_BASIC_ATTACK_2();
  for (size_t i = 0; i < 5 && i < Skill_AttackList.size(); ++i)
    Skill_AttackList[i] = IDX_SKILL_ATTACK(static_cast<int32_t>(i) + 1);
}

// ---- Stationary towers.

void MonsterPawnExpansion_Stationary::Setup(IExpansionMonsterPawn* pawn) {
  // Set before the base Setup, so that it already sees the tower's values.
  _IsNotUseLOD = false;
  _isLockRotation = true;
  _isFixLockRotation = true;
  MonsterPawnExpansion_Template::Setup(pawn);
}

std::string MonsterPawnExpansion_Stationary::BasicAttackFxName() {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  return pawn ? pawn->ExpansionBasicAttackFxName(1) : std::string();
}

void MonsterPawnExpansion_Stationary::OnBasicAttack(int32_t n) {
  // Only the first basic attack is special; other numbers go to the template.
  if (n != 1) {
    MonsterPawnExpansion_Template::OnBasicAttack(n);
    return;
  }
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  PlayAttackFx(BasicAttackFxName(), engine::Vector3::zero());
  pawn->ExpansionSetState(ePawnState::STATE_IDLE);
  pawn->ExpansionSetFightMode(false);
}

MonsterPawnExpansion_GARGOYLE_L_01::MonsterPawnExpansion_GARGOYLE_L_01() {
  static const expansion::TemplateSpec spec = StationarySpec("MonsterPawnExpansion_GARGOYLE_L_01", 3600600100);
  SetSpec(&spec);
}

MonsterPawnExpansion_GuildBattleTower::MonsterPawnExpansion_GuildBattleTower() {
  // The index is 0 here because the override of IDX_BASIC_ATTACK_1 returns the one set at run
  // time.
  static const expansion::TemplateSpec spec = StationarySpec("MonsterPawnExpansion_GuildBattleTower", 0);
  SetSpec(&spec);
}

void MonsterPawnExpansion_GuildBattleTower::SetBasicAttackIdx(int64_t basicAttackIdx) {
  BasicAttackSkilIdx = basicAttackIdx;
  // An index of neither team is still stored, but the effect name stays as it was.
  if (basicAttackIdx == kRedTeamSkillIdx) {
    _FxName = _FxName_Red;
  } else if (basicAttackIdx == kBlueTeamSkillIdx) {
    _FxName = _FxName_Blue;
  }
}

std::string MonsterPawnExpansion_GuildBattleTower::BasicAttackFxName() {
  // Until a team colour is set, the name comes from the pawn.
  return _FxName.empty() ? MonsterPawnExpansion_Stationary::BasicAttackFxName() : _FxName;
}

// ---- Guild-battle nexus.

void MonsterPawnExpansion_GuildBattleNexus::Setup(IExpansionMonsterPawn* pawn) {
  _IsNotUseLOD = false;
  _isLockRotation = true;
  _isFixLockRotation = true;
  // Calls the plain base, not the template, so no chains are set up.
  MonsterPawnExpansion::Setup(pawn);
}

}  // namespace VORN
