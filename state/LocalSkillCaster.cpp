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

using A = sAttackerValue;
constexpr Family<A> kAttacker[] = {
    {9, &A::HP_REGEN, &A::HP_REGEN_RATE},     {13, &A::SP_REGEN, &A::SP_REGEN_RATE},
    {21, &A::ATK, &A::ATK_RATE},              {25, &A::HIT, &A::HIT_RATE},
    {29, &A::IDEF, &A::IDEF_RATE},            {33, &A::FIRE_ATK, &A::FIRE_ATK_RATE},
    {37, &A::ICE_ATK, &A::ICE_ATK_RATE},      {41, &A::LIGHT_ATK, &A::LIGHT_ATK_RATE},
    {45, &A::PSY_ATK, &A::PSY_ATK_RATE},      {49, &A::CRI, &A::CRI_RATE},
    {53, &A::CRI_ATK, &A::CRI_ATK_RATE},      {65, &A::BOSS_ATK, &A::BOSS_ATK_RATE},
    {69, &A::PVP_ATK, &A::PVP_ATK_RATE},      {73, &A::CC_HIT, &A::CC_HIT_RATE},
};

using V = sVictimValue;
constexpr Family<V> kVictim[] = {
    {77, &V::DEF, &V::DEF_RATE},          {81, &V::EVA, &V::EVA_RATE},          {85, &V::IDEF_DEF, &V::IDEF_DEF_RATE},
    {89, &V::BLK, &V::BLK_RATE},          {109, &V::CRI_RES, &V::CRI_RES_RATE}, {113, &V::BOSS_DEF, &V::BOSS_DEF_RATE},
    {117, &V::PVP_DEF, &V::PVP_DEF_RATE}, {121, &V::CC_RES, &V::CC_RES_RATE},
};

}  // namespace

void LocalSkillCaster::AddAttackerAbilityValue(sAttackerValue& value, eNetAbilityType type, float v) {
  Fold(value, kAttacker, type, v);
}

void LocalSkillCaster::AddVictimAbilityValue(sVictimValue& value, eNetAbilityType type, float v) {
  Fold(value, kVictim, type, v);
}

}  // namespace VORN
