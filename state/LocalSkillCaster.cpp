#include "state/LocalSkillCaster.h"

#include <cstdint>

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

}  // namespace VORN
