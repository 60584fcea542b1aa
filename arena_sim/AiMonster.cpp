#include "arena_sim/AiMonster.h"

#include "arena_sim/AiActorManager.h"
#include "arena_sim/AiCharacter.h"

namespace AiArenaLib {

AiMonster::AiMonster(runtime::Random* random, eTeamSideType side, const ParamCharacter& param, AiActorManager* manager,
                     AiObjectAreaManager* objManager, AiLinkBuffGroupManager* links,
                     std::shared_ptr<std::vector<sNetDBBuffInfoT>> startBuffs, float startHp, float startSp,
                     const AiEventCallback* callback)
    : AiActor(random, side, param, manager, objManager, links, stConfig(startHp, startSp), callback) {
  MonsterBasicRecord_ = TableManager::monsterBasicTable()->Item(Idx).get();
  const MonsterBasicRecord* m = MonsterBasicRecord_;
  Skills.push_back(std::make_unique<AiSkill>(m->SKILL_INDEX_01, 1, eSkillOrderType::Third, 0.0f));
  if (m->SKILL_INDEX_02 != 0) Skills.push_back(std::make_unique<AiSkill>(m->SKILL_INDEX_02, 1, eSkillOrderType::Third, 0.0f));
  if (m->SKILL_INDEX_03 != 0) Skills.push_back(std::make_unique<AiSkill>(m->SKILL_INDEX_03, 1, eSkillOrderType::Third, 0.0f));
  InitBenefit();
  Stats_ = std::make_shared<AiStats_Monster>(this, param.Stats);
  Stats_->Init(this);
  AiActor::initialize(std::move(startBuffs));
}

bool AiMonster::IsMoveable(int64_t playTicks) {
  if (isDead() || MonsterBasicRecord_->WALK_SPEED == 0.0f || BuffManager->isMezDontMove()) return false;
  return !IsMotionRecovery(playTicks);
}

bool AiMonster::IsMezable(int32_t abilityType) {
  if (isDead()) return false;
  if (MezImmunityBit(abilityType) & MonsterBasicRecord_->MEZ_IMMUNITY) return false;
  return !isDead();
}

bool AiMonster::IsApplyBeneficailEffects() const {
  if (IsTotem()) return false;
  return MonsterBasicRecord_ ? MonsterBasicRecord_->APPLY_BENEFICIAL_EFFECTS : false;
}

float AiMonster::getJobDamageRate(int32_t job) const {
  const auto& rates = MonsterBasicRecord_->JOB_DAMAGE_RATE;
  if (job < 1 || job > 5) return 1.0f;
  // A rate array shorter than five entries is a data fault: the missing jobs take 1.
  const size_t i = static_cast<size_t>(job - 1);
  return i < rates.size() ? rates[i] : 1.0f;
}

bool AiMonster::SelectSkill(int64_t t, AiActor*& target, AiSkill*& skill, ActorList& ownList) {
  target = nullptr;
  for (auto& s : Skills) {
    if (t < s->CoolTime) continue;
    AiActor* tg = nullptr;
    if (IsConditionBenefit(tg, s.get(), ownList)) {
      skill = s.get();
      return true;
    }
  }
  skill = nullptr;
  return false;
}

void AiMonster::Update(int64_t t, ActorList& ownList, ActorList& enemyList) {
  AiActor::Update(t, ownList, enemyList);
  if (IsSummonSurvivalTime(t)) {
    if (IsSuicideBombing())
      ActorStateType = eNetActorStateType::SKILL_PREPARE;
    else
      OnSuicide();
  }
}

bool AiMonster::onDead() {
  AiActor::onDead();
  if (!Owner && HasListener()) {
    _aeDisappear.From(_curTick, this);
    Raise(eAiEventState::Disappear, &_aeDisappear);
  }
  return true;
}

void AiMonster::OnSuicide() {
  onDead();
  if (HasListener()) {
    _aeDisappear.From(_curTick, this);
    Raise(eAiEventState::Disappear, &_aeDisappear);
  }
}

void AiMonster::SetSummonPosition(Vec3 s) {
  const int32_t k = _summonAngle++;
  const double rad = static_cast<double>(70.0f * static_cast<float>(k)) * 3.14159265358979323846 / 180.0;
  // The forward axis (0, 0, 1) turned about the up axis; k is 0 for every summon.
  const Vec3 dir{static_cast<float>(std::sin(rad)), 0.0f, static_cast<float>(std::cos(rad))};
  Position = s + dir * 2.0f;
}

// ---- summoning (on the summoner) ----

bool AiActor::onSummonMonster(int64_t monsterIdx, int32_t count, int32_t maxCount, int64_t survivalTime,
                              float startHp, float startSp) {
  if (maxCount < count) return false;
  if (!_summonList) _summonList = std::make_unique<std::vector<AiMonster*>>();
  const int32_t excess = count + static_cast<int32_t>(_summonList->size()) - maxCount;
  if (excess > 0) {
    const size_t n = std::min<size_t>(static_cast<size_t>(excess), _summonList->size());
    std::vector<AiMonster*> old(_summonList->begin(), _summonList->begin() + static_cast<std::ptrdiff_t>(n));
    for (AiMonster* m : old) m->OnSuicide();
    for (AiMonster* m : old) {
      auto it = std::find(_summonList->begin(), _summonList->end(), m);
      if (it != _summonList->end()) _summonList->erase(it);
    }
  }
  ParamCharacter p;
  p.ActorId = runtime::WrapAdd(runtime::WrapMul(ActorId, 1000), summonActorId);
  summonActorId += 1;
  p.CharIdx = monsterIdx;
  p.Lv = Lv;
  p.StartPos = {};
  p.Forward = Forward;
  p.Stats = Stats_->Stats;  // shared with the summoner
  AiActorManager* manager = _actorManager;
  AiMonster* m = manager->CreateMonster(_random, TeamSide, p, _objManager, _linkBUffGroupManager, _buffList,
                                        startHp, startSp, _onAiEvent);
  m->SetOwner(this);
  if (survivalTime > 0) m->SetSurvivalTime(_curTick + survivalTime);
  m->SetSummonPosition(Position);
  manager->AddSummon(m);
  _summonList->push_back(m);
  if (HasListener()) {
    _aeAppear.From(_curTick, m, survivalTime, ActorId, 0);
    Raise(eAiEventState::Appear, &_aeAppear);
  }
  return true;
}

void AiActor::RemoveSummonerList(int64_t idx) {
  if (!GetOwner() || !_summonList) return;
  for (auto it = _summonList->begin(); it != _summonList->end(); ++it)
    if ((*it)->Idx == idx) {
      _summonList->erase(it);
      return;
    }
}

void AiActor::RemoveSummonList() {
  if (!_summonList) return;
  while (!_summonList->empty()) {
    AiMonster* m = _summonList->front();
    m->OnSuicide();
    if (!_summonList->empty() && _summonList->front() == m) _summonList->erase(_summonList->begin());
  }
}

}  // namespace AiArenaLib
