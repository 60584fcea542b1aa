/*
 * Registers what the skill and target indicators are built from: one shader, the materials that
 * use it and one object template per indicator kind. The shader is registered first because the
 * material builders hold its pointer.
 */
#include "pawns/indicators/IndicatorAssets.h"

#include <memory>

#include "engine/AssetCatalogue.h"
#include "engine/Material.h"
#include "pawns/indicators/IndicatorFactory.h"
#include "pawns/indicators/SkillIndicator.h"
#include "pawns/indicators/TargetIndicator.h"

namespace VORN {

void RegisterIndicatorAssets() {
  using F = IndicatorFactory;
  using T = engine::ShaderPropertyType;
  // The property names are SkillIndicator's own constants, so renaming one there changes the
  // shader declaration with it.
  engine::Shader* shader = engine::Shader::Register(
      "VORN/SkillIndicator", {{SkillIndicator::MAIN_COLOR, T::Color, {}},
                              {SkillIndicator::SUB_COLOR, T::Color, {}},
                              {SkillIndicator::CHANGE_VALUE, T::Float, {}},
                              {SkillIndicator::BASE_CHANGE_VALUE, T::Float, {}},
                              {SkillIndicator::ANGLE, T::Float, {}}});
  // The target indicator's red and blue materials use this same shader, so a change to its
  // property list reaches them too.
  for (const char* key : {F::MAT_SKILL_INDICATOR_CIRCLE_ASSET_KEY, F::MAT_SKILL_INDICATOR_RECT_ASSET_KEY,
                          F::MAT_SKILL_INDICATOR_RECT_CENTER_ASSET_KEY, F::MAT_SKILL_INDICATOR_LINE_ASSET_KEY,
                          F::MAT_TARGET_INDICATOR_RED, F::MAT_TARGET_INDICATOR_BLUE}) {
    // Both captures are copies of pointers: shader and key are locals, and references to them
    // would dangle if the builder ran after this function returned.
    engine::AssetCatalogue::RegisterAsset(key, [shader, key] { return std::make_unique<engine::Material>(shader, key); });
  }
  // A further indicator kind needs its own row, pairing its key with a function that fills in the
  // given object.
  const struct {
    const char* key;
    void (*build)(engine::GameObject&);
  } templates[] = {
      {F::SKILL_INDICATOR_CIRCLE, &SkillIndicator_Circle::BuildTemplate},
      {F::SKILL_INDICATOR_CIRCLE_4, &SkillIndicator_Circle_4::BuildTemplate},
      {F::SKILL_INDICATOR_FANWISE, &SkillIndicator_Fanwise::BuildTemplate},
      {F::SKILL_INDICATOR_FANWISE_4, &SkillIndicator_Fanwise_4::BuildTemplate},
      {F::SKILL_INDICATOR_RECT, &SkillIndicator_Rect::BuildTemplate},
      {F::SKILL_INDICATOR_RECT_CENTER, &SkillIndicator_Rect_Center::BuildTemplate},
      {F::SKILL_INDICATOR_RECT_BOTHSIDE, &SkillIndicator_Rect_BothSide::BuildTemplate},
      {F::SKILL_INDICATOR_RECT_CROSS, &SkillIndicator_Rect_Cross::BuildTemplate},
      {F::SKILL_INDICATOR_DOUNUT, &SkillIndicator_Dounut::BuildTemplate},
      {F::TARGET_INDICATOR, &TargetIndicator::BuildTemplate},
  };
  for (const auto& t : templates) engine::AssetCatalogue::RegisterTemplate(t.key, t.build);
}

}  // namespace VORN
