#include "state/LocalSkillCaster.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "framework/MyDebug.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cTargetData.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "tables/TableGeneration.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cConstantTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

// One ability family: its X_IN member and the record's X and X_RATE fields.
template <class R>
struct Family {
  int32_t in;
  float R::*value;
  float R::*rate;
};

template <class R, size_t N>
void Fold(R& record, const Family<R> (&families)[N], eNetAbilityType type, float v) {
  const auto t = static_cast<int32_t>(type);
  for (const auto& f : families) {
    if (t < f.in || t > f.in + 3) continue;
    switch (t - f.in) {
      case 0: record.*f.value += v; break;
      case 1: record.*f.rate += v * 0.01f; break;
      case 2: record.*f.value -= v; break;
      default: record.*f.rate += v * -0.01f; break;
    }
    return;
  }
}

using Att = sAttackerValue;
constexpr Family<Att> kAttacker[] = {
    {9, &Att::HP_REGEN, &Att::HP_REGEN_RATE},     {13, &Att::SP_REGEN, &Att::SP_REGEN_RATE},
    {21, &Att::ATK, &Att::ATK_RATE},              {25, &Att::HIT, &Att::HIT_RATE},
    {29, &Att::IDEF, &Att::IDEF_RATE},            {33, &Att::FIRE_ATK, &Att::FIRE_ATK_RATE},
    {37, &Att::ICE_ATK, &Att::ICE_ATK_RATE},      {41, &Att::LIGHT_ATK, &Att::LIGHT_ATK_RATE},
    {45, &Att::PSY_ATK, &Att::PSY_ATK_RATE},      {49, &Att::CRI, &Att::CRI_RATE},
    {53, &Att::CRI_ATK, &Att::CRI_ATK_RATE},      {65, &Att::BOSS_ATK, &Att::BOSS_ATK_RATE},
    {69, &Att::PVP_ATK, &Att::PVP_ATK_RATE},      {73, &Att::CC_HIT, &Att::CC_HIT_RATE},
};

using Vic = sVictimValue;
constexpr Family<Vic> kVictim[] = {
    {77, &Vic::DEF, &Vic::DEF_RATE},          {81, &Vic::EVA, &Vic::EVA_RATE},          {85, &Vic::IDEF_DEF, &Vic::IDEF_DEF_RATE},
    {89, &Vic::BLK, &Vic::BLK_RATE},          {109, &Vic::CRI_RES, &Vic::CRI_RES_RATE}, {113, &Vic::BOSS_DEF, &Vic::BOSS_DEF_RATE},
    {117, &Vic::PVP_DEF, &Vic::PVP_DEF_RATE}, {121, &Vic::CC_RES, &Vic::CC_RES_RATE},
};

}  // namespace

void LocalSkillCaster::AddAttackerAbilityValue(sAttackerValue& value, eNetAbilityType type, float v) {
  Fold(value, kAttacker, type, v);
}

void LocalSkillCaster::AddVictimAbilityValue(sVictimValue& value, eNetAbilityType type, float v) {
  Fold(value, kVictim, type, v);
}

namespace {

// The rate factor R and flat bonus F of one family; a stance counts the
// first entry of each kind only and never its decreases.
struct CasterTerms {
  float R;
  float F;
};

template <class V>
CasterTerms CasterFamilyTerms(const V& item, const V& buff, float V::*value, float V::*rate, int32_t in,
                  std::span<const sSkillAbilityValue> stance) {
  float stanceFlat = 0.0f, stanceRate = 0.0f;
  const auto first = [&](int32_t kind) -> const sSkillAbilityValue* {
    for (const auto& e : stance)
      if (static_cast<int32_t>(e._skillAbilityType) == kind) return &e;
    return nullptr;
  };
  if (const auto* e = first(in)) stanceFlat = e->_value;
  if (const auto* e = first(in + 1)) stanceRate = 0.01f * e->_value;
  return {((item.*rate + 1.0f) + buff.*rate) + stanceRate, (item.*value + buff.*value) + stanceFlat};
}

using CasterKey = eConstantType;
// The constants the integration divides by, in the order of its formulas.
constexpr std::array kCasterConstants = {
    CasterKey::HIT_PROB_CONSTANT,       CasterKey::IDEF_CONSTANT,        CasterKey::FIRE_ATK_CONSTANT,     CasterKey::ICE_ATK_CONSTANT,
    CasterKey::LIGHT_ATK_CONSTANT,      CasterKey::PSY_ATK_CONSTANT,     CasterKey::CRI_PROB_CONSTANT,     CasterKey::BOSS_ATK_CONSTANT,
    CasterKey::PVP_ATK_CONSTANT,        CasterKey::CC_HIT_PROB_CONSTANT, CasterKey::DEF_CONSTANT,          CasterKey::EVA_PROB_LEVEL_CONSTANT,
    CasterKey::EVA_PROB_CONSTANT,       CasterKey::IDEF_DEF_CONSTANT,    CasterKey::BLK_PROB_LEVEL_CONSTANT, CasterKey::BLK_PROB_CONSTANT,
    CasterKey::CRI_RES_PROB_CONSTANT,   CasterKey::BOSS_DEF_CONSTANT,    CasterKey::PVP_DEF_CONSTANT,      CasterKey::CC_RES_PROB_CONSTANT,
};

// The constants as of the tables' current generation: every pawn's totals
// read them, so they are looked up once a table change, not once a formula.
struct CasterConstantCache {
  bool filled = false;
  uint64_t generation = 0;
  std::array<float, kCasterConstants.size()> values{};
  std::vector<std::string> missing;
};

CasterConstantCache& CasterConstants() {
  static CasterConstantCache c;
  const uint64_t now = Arvelin::TableGeneration();
  if (c.filled && c.generation == now) return c;
  c = {};
  c.filled = true;
  c.generation = now;
  for (size_t i = 0; i < kCasterConstants.size(); ++i) {
    const tbl::cConstantTable_Key key(kCasterConstants[i]);
    const auto row = detail::Row(TableManager::constantTable(), key);
    if (row) c.values[i] = row->VALUE;
    else c.missing.push_back(key.TYPE.value_or(""));
  }
  // Named once a load, not once a pawn: the totals then count the rows as 0.
  if (!c.missing.empty()) {
    std::string names;
    for (const std::string& n : c.missing) names += (names.empty() ? "" : ", ") + n;
    MyDebug::LogError("ConstantTable : Not find " + names);
  }
  return c;
}

float CasterConstant(eConstantType type) {
  const auto at = std::find(kCasterConstants.begin(), kCasterConstants.end(), type) - kCasterConstants.begin();
  return CasterConstants().values[static_cast<size_t>(at)];
}
// A NaN chance (zero constants and a zero stat) stands as computed.
float CasterAtLeastZero(float v) { return runtime::Math::Max(0.0f, v); }

}  // namespace

void LocalSkillCaster::IntegrateAttackerValue(sAttackerTotalValue& total, int32_t characterLv, float atkEquipItemValue,
                                              const tbl::cCharacterLevelTable_Record& level,
                                              const sAttackerValue& itemValue, const sAttackerValue& buffValue,
                                              std::span<const sSkillAbilityValue> stance) {
  const auto t = [&](float Att::*value, float Att::*rate, int32_t in) {
    return CasterFamilyTerms(itemValue, buffValue, value, rate, in, stance);
  };
  const auto lv = static_cast<float>(characterLv);
  auto x = t(&Att::HP_REGEN, &Att::HP_REGEN_RATE, 9);
  total.HP_REGEN = x.R * static_cast<float>(level.HP_REGEN) + x.F;
  x = t(&Att::SP_REGEN, &Att::SP_REGEN_RATE, 13);
  total.SP_REGEN = x.R * static_cast<float>(level.SP_REGEN) + x.F;
  x = t(&Att::ATK, &Att::ATK_RATE, 21);
  // The level part is an integer sum (in 64 bits: table values times a level).
  const int64_t atkLevel = int64_t{level.ATK} + int64_t{level.LEVELUP_ATK} * (int64_t{characterLv} - 1);
  total.ATK = x.R * (static_cast<float>(atkLevel) + atkEquipItemValue) + x.F;
  x = t(&Att::HIT, &Att::HIT_RATE, 25);
  const float h = x.R * static_cast<float>(level.HIT) + x.F;
  total.HIT = CasterAtLeastZero(h / (CasterConstant(CasterKey::HIT_PROB_CONSTANT) * lv + h) * 100.0f);
  x = t(&Att::IDEF, &Att::IDEF_RATE, 29);
  total.IDEF = x.R + x.F / CasterConstant(CasterKey::IDEF_CONSTANT);
  x = t(&Att::FIRE_ATK, &Att::FIRE_ATK_RATE, 33);
  total.FIRE_ATK = x.R + x.F / CasterConstant(CasterKey::FIRE_ATK_CONSTANT);
  x = t(&Att::ICE_ATK, &Att::ICE_ATK_RATE, 37);
  total.ICE_ATK = x.R + x.F / CasterConstant(CasterKey::ICE_ATK_CONSTANT);
  x = t(&Att::LIGHT_ATK, &Att::LIGHT_ATK_RATE, 41);
  total.LIGHT_ATK = x.R + x.F / CasterConstant(CasterKey::LIGHT_ATK_CONSTANT);
  x = t(&Att::PSY_ATK, &Att::PSY_ATK_RATE, 45);
  total.PSY_ATK = x.R + x.F / CasterConstant(CasterKey::PSY_ATK_CONSTANT);
  x = t(&Att::CRI, &Att::CRI_RATE, 49);
  const float c = x.R * static_cast<float>(level.CRI) + x.F;
  total.CRI = CasterAtLeastZero(c / (c + CasterConstant(CasterKey::CRI_PROB_CONSTANT)) * 100.0f);
  x = t(&Att::CRI_ATK, &Att::CRI_ATK_RATE, 53);
  total.CRI_ATK = x.R * 1.5f + x.F;
  x = t(&Att::BOSS_ATK, &Att::BOSS_ATK_RATE, 65);
  total.BOSS_ATK = x.R + x.F / CasterConstant(CasterKey::BOSS_ATK_CONSTANT);
  x = t(&Att::PVP_ATK, &Att::PVP_ATK_RATE, 69);
  total.PVP_ATK = x.R + x.F / CasterConstant(CasterKey::PVP_ATK_CONSTANT);
  x = t(&Att::CC_HIT, &Att::CC_HIT_RATE, 73);
  total.CC_HIT = x.R + x.F / CasterConstant(CasterKey::CC_HIT_PROB_CONSTANT);
}

void LocalSkillCaster::IntegrateVictimValue(sVictimTotalValue& total, int32_t characterLv, float defEquipItemValue,
                                            float blkEquipItemValue, const tbl::cCharacterLevelTable_Record& level,
                                            const sVictimValue& itemValue, const sVictimValue& buffValue,
                                            std::span<const sSkillAbilityValue> stance) {
  const auto t = [&](float Vic::*value, float Vic::*rate, int32_t in) {
    return CasterFamilyTerms(itemValue, buffValue, value, rate, in, stance);
  };
  const auto lv = static_cast<float>(characterLv);
  auto x = t(&Vic::DEF, &Vic::DEF_RATE, 77);
  const int64_t defLevel = int64_t{level.DEF} + int64_t{level.LEVELUP_DEF} * (int64_t{characterLv} - 1);
  const float d = x.R * (static_cast<float>(defLevel) + defEquipItemValue) + x.F;
  total.DEF = std::clamp(d / (d + CasterConstant(CasterKey::DEF_CONSTANT)) * 100.0f, 0.0f, 95.0f);
  x = t(&Vic::EVA, &Vic::EVA_RATE, 81);
  const float e = x.R * static_cast<float>(level.EVA) + x.F;
  total.EVA = CasterAtLeastZero(e / (CasterConstant(CasterKey::EVA_PROB_LEVEL_CONSTANT) * lv + CasterConstant(CasterKey::EVA_PROB_CONSTANT) + e) * 100.0f);
  x = t(&Vic::IDEF_DEF, &Vic::IDEF_DEF_RATE, 85);
  total.IDEF_DEF = x.R + x.F / CasterConstant(CasterKey::IDEF_DEF_CONSTANT);
  x = t(&Vic::BLK, &Vic::BLK_RATE, 89);
  const float b = x.R * blkEquipItemValue + x.F;
  total.BLK = CasterAtLeastZero(b / (CasterConstant(CasterKey::BLK_PROB_LEVEL_CONSTANT) * lv + CasterConstant(CasterKey::BLK_PROB_CONSTANT) + b) * 100.0f);
  x = t(&Vic::CRI_RES, &Vic::CRI_RES_RATE, 109);
  const float r = x.R * static_cast<float>(level.CRI_RES) + x.F;
  total.CRI_RES = r / (r + CasterConstant(CasterKey::CRI_RES_PROB_CONSTANT)) * 100.0f;
  x = t(&Vic::BOSS_DEF, &Vic::BOSS_DEF_RATE, 113);
  total.BOSS_DEF = x.R + x.F / CasterConstant(CasterKey::BOSS_DEF_CONSTANT);
  x = t(&Vic::PVP_DEF, &Vic::PVP_DEF_RATE, 117);
  total.PVP_DEF = x.R + x.F / CasterConstant(CasterKey::PVP_DEF_CONSTANT);
  x = t(&Vic::CC_RES, &Vic::CC_RES_RATE, 121);
  total.CC_RES = x.R + x.F / CasterConstant(CasterKey::CC_RES_PROB_CONSTANT);
}

namespace {

// A shown hit: the floating damage text follows.
constexpr int32_t kLocalHitFlags = 8;

}  // namespace

void LocalSkillCaster::SendPkt_CastSpellSkill(int32_t castPawnId, int64_t skillIndex, int16_t skillLevel,
                                              const engine::Vector3& start, float startDir,
                                              const engine::Vector3& end, float endDir, int16_t motionNo,
                                              int16_t comboNo, int16_t comboUseCount, int32_t targetActorId) {
  if (EventManager* bus = EventManager::inst())
    bus->OnBattleCastingSkillEvent(castPawnId, skillIndex, skillLevel, start, startDir, end, endDir, motionNo,
                                   comboNo, comboUseCount, targetActorId);
}

void LocalSkillCaster::SendPkt_CastSkill(int32_t castPawnId, int64_t skillIndex, int64_t skillLevel, int16_t comboNo,
                                         int16_t comboUseCount, std::span<const int32_t> targetPawnIds) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  std::vector<int64_t> abilityValues;
  if (const auto level = detail::Row(TableManager::skillLevelTable(), skillIndex, skillLevel))
    for (const int64_t v : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                            level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                            level->SKILL_ABILITYVALUE_INDEX_05})
      if (v != 0) abilityValues.push_back(v);
  const auto basic = detail::Row(TableManager::skillBasicTable(), tbl::cSkillBasicTable_Key(skillIndex));
  const bool isNormalAttack = !basic || basic->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL;
  // A least form: buffs, heals, knock-back and grab of a local hit: SendPkt_CastSkill
  for (const int32_t id : targetPawnIds) {
    std::shared_ptr<cBasePawnData> data;
    if (!dm->IsPawnInZone(id) || !dm->TryGetPawnData(id, data) || !data) continue;
    // A local hit is always 1, whatever the skill.
    const int32_t hp = data->Hp();
    auto target = std::make_shared<cTargetData>(kLocalHitFlags, castPawnId, id, data.get(),
                                                hp > INT32_MIN ? hp - 1 : hp, 1, skillIndex, abilityValues, 0,
                                                engine::Vector3::zero(), std::span<const sBuffData>{}, isNormalAttack,
                                                comboNo, comboUseCount);
    data->Hit(*target, castPawnId);
    if (EventManager* bus = EventManager::inst()) bus->OnBattleVictimEvent(target, true);
  }
}

void LocalSkillCaster::SendPkt_CastSpellSkillCancel(int32_t pawnId, int64_t skillIndex) {
  if (EventManager* bus = EventManager::inst()) bus->OnBattleCastingSkillStopEvent(pawnId, skillIndex);
}

const std::vector<std::string>& LocalSkillCaster::MissingConstants() { return CasterConstants().missing; }

namespace {
int32_t& NextLocalBuffId() {
  static int32_t next = 1;
  return next;
}
}  // namespace

int32_t LocalSkillCaster::NextBuffId() {
  int32_t& next = NextLocalBuffId();
  const int32_t id = next;
  next = id == INT32_MAX ? 1 : id + 1;
  return id;
}

void LocalSkillCaster::SetNextBuffIdForTests(int32_t next) { NextLocalBuffId() = next < 1 ? 1 : next; }

}  // namespace VORN
