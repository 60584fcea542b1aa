// Skill application and the link pass of AiActor.
#include "arena_sim/AiActor.h"
#include "arena_sim/AiLinkBuffGroupManager.h"
#include "arena_sim/AiObjectAreaManager.h"

namespace AiArenaLib {

// Runs a skill against a list of targets and gathers the outcome in one net cast record.
// onApplySkillF applies the skill to the given targets and, when the skill level has a damage
// ability, collects link-group members with findLinkTarget and runs a second, DD-only pass over
// them. Within a pass, onApplySkill resets each target's scratch members and then hands the
// abilities to OnApplySkill, which judges the hit and applies damage, buffs and movement. The
// scratch members carry state from one ability to the next on the same target, so the reset must
// come first and the abilities must run in list order.
void AiActor::initApplySkillValues() {
  m_pMezBuff = nullptr;
  m_FABILITY_DMG = 0;
  m_calcAbilityRealValue = 0.0f;
  m_abilityDurationTime = 0;
  m_evasionCount = 0;
  m_isAbilityChangePos = false;
  m_bDDHitCalc = false;
  m_bDDHitSucc = false;
  // One million is the full chance. It must not start at 0, because CalcHitJudgement takes a
  // stored 0 as a separate case.
  m_LEFTRATE_hitProb = 1000000;
  m_LEFTRATE_firstHitProb = 0;
  m_abilitySequence = 0;
}

void AiActor::applyAbility(const ActorList& targets, const ActorList&, const AbilityValueRecord*,
                           const SkillLevelRecord*) {
  for (AiActor* t : targets) (void)t->isDead();
}

// The link pass starts after the main pass has finished, so a group member that is dead by then is
// left out. The return is true whatever happened to the targets.
bool AiActor::onApplySkillF(int64_t playTicks, ActorList& targets, AiSkill* skill, Vec3 castPos, int16_t comboNo) {
  onApplySkill(playTicks, targets, skill, castPos, comboNo, 1);
  if (skill->SkillLevelRecord_->hasDamageAbility()) {
    // The list is a member reused between casts and findLinkTarget appends to it, so without the
    // clear the members of an earlier cast would be hit again.
    _linkTargetList.clear();
    findLinkTarget(targets, _linkTargetList);
    if (!_linkTargetList.empty()) onApplySkillLinkBuffActor(playTicks, _linkTargetList, skill, castPos, comboNo, 1);
  }
  return true;
}

// Takes the same path as the main pass with linkPass set. The combo gate still sees the real
// comboNo, but the event goes out with 1 in its place.
bool AiActor::onApplySkillLinkBuffActor(int64_t playTicks, ActorList& linkTargets, AiSkill* skill, Vec3 castPos,
                                        int16_t comboNo, int16_t comboUseCnt) {
  onApplySkill(playTicks, linkTargets, skill, castPos, comboNo, comboUseCnt, true);
  return true;
}

void AiActor::onApplySkill(int64_t playTicks, ActorList& targets, AiSkill* skill, Vec3 castPos, int16_t comboNo,
                           int16_t comboUseCnt, bool linkPass) {
  // An object area acts for its owner, so the record carries the owner's id, or 0 when it has
  // none.
  const int32_t castId = IsObjectArea() ? (Owner ? Owner->ActorId : 0) : ActorId;
  sNetCastSkillInfoT& cast = _aeSkillCast.CastInfo;
  // The record is a member, so the link pass refills the one the main pass used. It goes back to
  // its pool policy before any field is written.
  PoolPolicysNetCastSkillInfoT().Return(cast);
  cast.UseSkill.Idx = skill->SkillIdx;
  cast.UseSkill.Level = skill->SkillLevel;
  cast.CastActorId = castId;
  cast.ComboNo = comboNo;
  cast.ComboUseCnt = comboUseCnt;
  cast.MotionNo = 1;
  cast.TargetActerList.Reserve(targets.size());
  // The Change fields first hold the value before the skill; after the target loop they become
  // before minus after.
  cast.CurrReinHp = cast.ChangeReinHp = getCurrReinHp();
  cast.CurrHp = cast.ChangeHp = Hp;
  cast.CurrSp = cast.ChangeSp = Trunc(Sp);

  Vec3 movePos{};
  int32_t linkGroupId = 0;
  const int32_t comboMax = skill->getComboMaxNo();
  const bool deadmanUseable = skill->isDeadmanUseable();
  for (AiActor* t : targets) {
    sNetTargetInfoT& info = cast.TargetActerList.Add();
    info.ActorId = t->ActorId;
    info.Hp = t->Hp;
    info.MaxHp = t->getMaxHp();
    info.Sp = Trunc(t->Sp);
    info.MaxSp = t->getMaxSp();
    info.CurReinHp = t->getCurrReinHp();
    info.MaxReinHp = t->getMaxReinHp();
    info.ChangeReinHp = t->getCurrReinHp();
    info.ChangeHp = t->Hp;
    info.ChangeSp = Trunc(t->Sp);
    // OnApplySkill runs on the target and keeps its scratch values there, so it is the target that
    // is reset, not the caster.
    t->initApplySkillValues();
    const auto& abilities = skill->SkillAbilityValueRecords;
    for (size_t i = 0; i < abilities.size(); ++i) {
      const AbilityValueRecord* a = abilities[i];
      // A multi-stage skill applies only its first ability until its last stage.
      if (comboMax >= 2 && i > 0 && comboMax > comboNo) break;
      if (linkPass && I(a->getBuffType()) != BuffType::DD) continue;
      int32_t tDmg = 0, tCounter = 0, result = 0;
      // A follow-on skill is applied to the caster and comes before the dead test, so a dead
      // target does not hold it back. Its damage and result flags are not added to this target's
      // totals.
      if (I(a->getAbilityType()) == AbilityType::NEXT_SKILL) {
        OnApplySkill(playTicks, this, skill, a, info.AddBuffList, info.DelBuffList, tDmg, tCounter, result, castPos,
                     movePos, linkGroupId);
        continue;
      }
      result = 0;
      // Tested for each ability, not once per target: if the first ability kills, the later ones
      // are skipped. A skill meant for the dead skips the living in the same way.
      if (t->isDead() != deadmanUseable) continue;
      const SKILL_APPLY_RESULT r = t->OnApplySkill(playTicks, this, skill, a, info.AddBuffList, info.DelBuffList, tDmg,
                                                   tCounter, result, castPos, movePos, linkGroupId);
      // The flags are merged before the failure test, so an evasion set by the failing ability
      // still reaches the record.
      info.AttackResultBitFlag |= result;
      if (r == SKILL_APPLY_RESULT::FAIL) break;
      const int32_t type = I(a->getAbilityType());
      // Hp is read after the heal, so a heal that just filled the target also skips the copy
      // below. The differences after the loop use the live Hp and still count it.
      if ((type == AbilityType::HEAL || type == AbilityType::HEAL_RATE || type == AbilityType::HEAL_POTION ||
           type == AbilityType::HEAL_POTION_RATE) &&
          t->Hp == t->getMaxHp())
        continue;
      if ((type == AbilityType::SP_HEAL_POTION || type == AbilityType::SP_HEAL_POTION_RATE) && t->Hp == t->getMaxHp() &&
          t->Sp == static_cast<float>(t->getMaxSp()))
        continue;
      info.Hp = t->Hp;
      info.MaxHp = t->getMaxHp();
      info.Sp = Trunc(t->Sp);
      info.MaxSp = t->getMaxSp();
      // Damage and counter damage add up over the abilities, while the Hp and Sp fields around
      // them are overwritten with the latest state.
      info.Damage += tDmg;
      info.CounterDmg += tCounter;
      info.ChangePos = movePos;
      info.CurReinHp = t->getCurrReinHp();
      info.MaxReinHp = t->getMaxReinHp();
    }
    // Before minus after: a target that goes from 500 to 380 Hp gets a ChangeHp of 120, and a heal
    // gives a negative number.
    info.ChangeReinHp = info.ChangeReinHp - t->getCurrReinHp();
    info.ChangeHp = info.ChangeHp - t->Hp;
    info.ChangeSp = info.ChangeSp - Trunc(t->Sp);
  }
  // Read after the target loop, so that what the caster took during it, such as counter damage,
  // enters the difference.
  cast.CurrReinHp = getCurrReinHp();
  cast.CurrHp = Hp;
  cast.CurrSp = Trunc(Sp);
  cast.ChangeReinHp = cast.ChangeReinHp - cast.CurrReinHp;
  cast.ChangeHp = cast.ChangeHp - cast.CurrHp;
  cast.ChangeSp = cast.ChangeSp - cast.CurrSp;
  if (HasListener()) {
    if (linkPass)
      _aeSkillCast.From(playTicks, this, 1, 1);
    else
      _aeSkillCast.From(playTicks, this, comboNo, 1);
    Raise(eAiEventState::SkillCast, &_aeSkillCast);
  }
}

// Here this is the target and c the caster. The damage outputs are for one ability, so the caller
// has to add them up. FAIL tells the caller to drop the remaining abilities for this target.
SKILL_APPLY_RESULT AiActor::OnApplySkill(int64_t playTicks, AiActor* c, AiSkill* k, const AbilityValueRecord* a,
                                         RecycleList<sNetBuffInfoT, PoolPolicysNetBuffInfoT>& buffList,
                                         RecycleList<int32_t>& deleteBuffIdList,
                                         int32_t& tDmg, int32_t& tCounterDmg, int32_t& attackResult, Vec3 castPos,
                                         Vec3& movePos, int32_t& linkGroupId) {
  const AbilityRecord* b = a->AbilityRecord.get();
  const int32_t h = I(k->SkillBasicRecord_->SKILL_HIT_TYPE);
  const int32_t u = k->UseTargetType();
  int32_t rememberedBuffType = 0;
  bool interrupt = false;
  SKILL_APPLY_RESULT result = SKILL_APPLY_RESULT::SUCCESS;
  tDmg = 0;
  attackResult = 0;
  if ((isDead() || IsDeadReserve()) && !(k->HasAbilityGroupType & AbilityGroup::RESURRECT))
    return SKILL_APPLY_RESULT::FAIL;
  tCounterDmg = 0;
  // Counted before the immunity test, so a blocked ability still takes a place. If the first one
  // is blocked, the second arrives with sequence 2 and a first chance of 0, and misses.
  if (h == 3) m_abilitySequence += 1;
  if (CheckImmortal(b)) {
    // Immunity counts as an evasion, yet returns SUCCESS so the next abilities are still tried.
    // The remembered type becomes NONE, which keeps the target's current skill from being reset
    // below.
    m_evasionCount += 1;
    rememberedBuffType = BuffType::NONE;
    result = SKILL_APPLY_RESULT::SUCCESS;
  } else {
    rememberedBuffType = I(b->ABILITY_BUFF_TYPE);
    if (!CalcHitJudgement(c, this, a, h, rememberedBuffType, m_LEFTRATE_firstHitProb, m_LEFTRATE_hitProb,
                          m_abilitySequence)) {
      m_evasionCount += 1;
      // With hit type 1 a miss ends the skill for this target; with other hit types the next
      // ability gets its own judgement.
      result = h == 1 ? SKILL_APPLY_RESULT::FAIL : SKILL_APPLY_RESULT::SUCCESS;
      interrupt = true;
    } else {
      result = SKILL_APPLY_RESULT::SUCCESS;
      interrupt = true;
      bool done = false;
      // Range type 3 needs an object area. Without a manager, or when InitObjectArea answers
      // false, the ability has no further effect on the target.
      if (I(a->getAbilityRangeType()) == 3) {
        if (!_objManager || !_objManager->InitObjectArea(playTicks, this, k->SkillIdx, k->SkillLevelRecord_, a, castPos))
          done = true;
      }
      if (!done) {
        m_calcAbilityRealValue = calcAbilityValue(c, this, a);
        // Instant damage needs target type 1 and opposing sides. Everything else goes by buff
        // type, where DD has no case and so does nothing.
        if (u == 1 && c->TeamSide != TeamSide && IsCalcDamageByAbilityType(a)) {
          int32_t counter = 0;
          if (calcDamage(m_FABILITY_DMG, counter, attackResult, c, this, a, m_calcAbilityRealValue, k->isNormalAttack())) {
            tDmg += m_FABILITY_DMG;
            tCounterDmg += counter;
          }
        } else {
          switch (I(b->ABILITY_BUFF_TYPE)) {
            case BuffType::NONE:
              onApplyAbility(playTicks, c, a, m_calcAbilityRealValue, false);
              c->onApplySkillAbilityByCaster(a, castPos);
              // A DASH_PASS ability has already moved the caster to castPos, so the caster is
              // passed in at its new position.
              if (calcTargetMovePos(playTicks, c, a, m_calcAbilityRealValue, movePos, castPos, m_abilityDurationTime))
                Position = movePos;
              break;
            case BuffType::BUFF:
            case BuffType::DEBUFF:
            case BuffType::MEZ:
            case BuffType::MONSTER_COMBO: {
              const int32_t bt = I(b->ABILITY_BUFF_TYPE);
              // For target type 1 a mez needs an opponent, while a buff needs a target on the
              // caster's side.
              if (bt == BuffType::MEZ && (!IsMezable(I(b->ABILITY_TYPE)) || (u == 1 && c->TeamSide == TeamSide))) break;
              if (bt == BuffType::BUFF && c->TeamSide != TeamSide) break;
              m_isAbilityChangePos =
                  calcTargetMovePos(playTicks, c, a, m_calcAbilityRealValue, movePos, castPos, m_abilityDurationTime);
              AiBuff* nb = BuffManager->onApplyBuff(playTicks, c, castPos, k->SkillBasicRecord_, a, k->SkillLevelRecord_,
                                                    m_calcAbilityRealValue, linkGroupId, m_abilityDurationTime);
              if (!nb) {
                // The move was worked out before the buff was made. With no buff it is cleared and
                // Position stays as it was.
                movePos = {};
                break;
              }
              // The first mez of the skill is remembered and later buffs of other types are linked
              // to it. With MEZ, DEBUFF, DEBUFF both debuffs are linked; a debuff listed before
              // the mez is not.
              if (nb->getBuffType() == BuffType::MEZ && !m_pMezBuff) {
                m_pMezBuff = nb;
              } else if (m_pMezBuff && nb->getBuffType() != BuffType::MEZ && nb != m_pMezBuff) {
                m_pMezBuff->addLinkBuff(nb);
              }
              if (m_isAbilityChangePos) Position = movePos;
              // Leaves before the copy below, so in this case the new buff is not entered in
              // buffList.
              if (!curSkill() || curSkill()->SkillLevelRecord_->SKILL_DASH_DISTANCE != 0) {
                interrupt = false;
                break;
              }
              nb->copyToNetBuffInfo(this, buffList.Add());
              break;
            }
            case BuffType::BUFF_CLEAR: BuffManager->onBuffClear(playTicks, a, deleteBuffIdList); break;
            case BuffType::DEBUFF_CLEAR: BuffManager->onDebuffClear(playTicks, a, deleteBuffIdList); break;
            case BuffType::DEBUFF_CLEAR_ALL: BuffManager->onDebuffClearAll(playTicks, a, deleteBuffIdList); break;
            case BuffType::MEZ_CLEAR: BuffManager->onMezClear(playTicks, a, deleteBuffIdList); break;
            case BuffType::RELEASE: {
              AiBuff* rb = BuffManager->onApplyBuff_ReinForce(playTicks, c, castPos, k->SkillBasicRecord_, a,
                                                              k->SkillLevelRecord_, m_calcAbilityRealValue);
              if (rb) {
                onApplyAbility_REINFORCE(c, a);
                rb->copyToNetBuffInfo(this, buffList.Add());
              }
              break;
            }
            default:
              break;
          }
        }
      }
    }
  }
  // With two abilities, one evasion sets no flag; the second brings the count to 2 and does.
  if (static_cast<int32_t>(k->SkillAbilityValueRecords.size()) <= m_evasionCount) attackResult |= AttackResult::EVASION;
  if (tDmg > 0) {
    addDamage(playTicks, c, tDmg);
    if (tDmg >= 1) BuffManager->onMezSleepClear(playTicks, deleteBuffIdList);
  }
  if (c && tCounterDmg >= 1) c->addDamage(playTicks, this, tCounterDmg);
  if (rememberedBuffType == BuffType::MEZ && interrupt) {
    if (curSkill()) curSkill()->ResetCooltime();
    ActorStateType = eNetActorStateType::IDLE_SIGHT;
  }
  return result;
}

// Called on the caster. Its one effect is the DASH_PASS jump; OnApplySkill does not use the return
// value.
bool AiActor::onApplySkillAbilityByCaster(const AbilityValueRecord* a, Vec3 castPos) {
  const int32_t bt = I(a->getBuffType());
  if (bt == BuffType::MEZ) return true;
  if (bt == BuffType::DEBUFF) return getStatValue(eNetStatType::IMMUN) > 0.0f;
  if (I(a->getAbilityType()) == AbilityType::DASH_PASS) {
    Position = castPos;
    return true;
  }
  return false;
}

// Appends living group members that are not targets themselves. For targets A, A, B, with A, B and
// C in group 7, seen becomes A, B, the group is read once and C is added. The targets must not be
// null.
void AiActor::findLinkTarget(const ActorList& targets, ActorList& linkTargets) {
  // Small lists: linear membership keeps the target-list order.
  ActorList& seen = _recycleSeen;
  seen.clear();
  for (AiActor* t : targets) {
    bool dup = false;
    for (AiActor* s : seen) dup |= s == t;
    if (!dup) seen.push_back(t);
  }
  std::vector<int32_t>& ids = _recycleIds;
  ids.clear();
  for (AiActor* a : seen) {
    const int32_t g = a->getLinkBuffGroupId(AbilityType::LINK_DMG_RATE);
    if (g == 0) continue;
    bool known = false;
    for (int32_t x : ids) known |= x == g;
    if (known) continue;
    // Noted before the lookup, so a group that is not found is not looked up again for the next
    // target.
    ids.push_back(g);
    stLinkBuffGroupInfo* group = _linkBUffGroupManager->getLinkBuffGroupInfo(g);
    if (!group) continue;
    for (AiActor* m : group->actorList) {
      // The group's list alone is not enough: the member must be alive and still report this group
      // id itself.
      if (!m || m->isDead() || m->getLinkBuffGroupId(AbilityType::LINK_DMG_RATE) != g) continue;
      bool inSeen = false;
      for (AiActor* s : seen) inSeen |= s == m;
      if (!inSeen) linkTargets.push_back(m);
    }
  }
}

}  // namespace AiArenaLib
