#include "shell/UISettings.h"

#include <cmath>

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/storage/ApplicationData.h"
#include "engine/ui/Image.h"
#include "shell/DocumentFormatException.h"
#include "shell/detail/DocumentJson.h"
#include "tables/TableQueries.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"

namespace VORN {

namespace {
// The tables' answers, read at each call so they follow every patch load.
std::optional<int32_t> TableJobType(int64_t characterIndex) {
  const cCharacterBasicTable* heroes = TableManager::characterBasicTable();
  cCharacterBasicTable::RecordPtr r;
  if (!heroes || !heroes->Records() || !heroes->TryGetRecord(characterIndex, r) || !r) return std::nullopt;
  return static_cast<int32_t>(r->JOB_TYPE);
}
int32_t TableTier(int32_t level) {
  // A level without its row shows as the first tier rather than failing a screen.
  const cCharacterExpTable* levels = TableManager::characterExpTable();
  if (!levels || !levels->ContainsKey(level)) return 0;
  return static_cast<int32_t>(TableManager::Character::LevelToTier(level));
}

struct Loaded {
  std::shared_ptr<UISettings> doc;
  std::string error;
  std::function<std::optional<int32_t>(int64_t)> jobLookup = TableJobType;
  std::function<int32_t(int32_t)> levelToTier = TableTier;
};
// Kept for the process (never destroyed, so no engine object outlives the engine).
Loaded& L() {
  static Loaded* loaded = new Loaded();
  return *loaded;
}

void ReadCurve(const detail::DocReader& r, std::string_view name, sUICurve& out) {
  const auto* m = r.Member(name);
  if (!m) return;
  if (!m->is_array()) r.Fail(name, "must be a list of [time, value] keys");
  sUICurve curve;
  for (const auto& k : *m) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
      r.Fail(name, "must be a list of [time, value] keys");
    }
    const double t = k[0].get<double>(), v = k[1].get<double>();
    if (!std::isfinite(t) || !std::isfinite(v) || std::fabs(t) > 3.4e38 || std::fabs(v) > 3.4e38) {
      r.Fail(name, "has a key out of range");
    }
    curve.keys.emplace_back(static_cast<float>(t), static_cast<float>(v));
  }
  out = std::move(curve);
}
}  // namespace

void UISettings::SetJobTypeLookup(std::function<std::optional<int32_t>(int64_t)> lookup) {
  L().jobLookup = lookup ? std::move(lookup) : TableJobType;
}
void UISettings::SetLevelToTier(std::function<int32_t(int32_t)> levelToTier) {
  L().levelToTier = levelToTier ? std::move(levelToTier) : TableTier;
}

std::shared_ptr<UISettings> UISettings::Parse(std::string_view json) {
  static const std::string kDoc = "UISettings";
  detail::DocReader r(kDoc, json);
  auto d = std::make_shared<UISettings>();
  const nlohmann::json* g = nullptr;
  if (r.Group("_bossHpStepStepColor", g)) {
    detail::DocReader gr(kDoc, *g, "_bossHpStepStepColor");
    gr.Read("Step0", d->_bossHpStepStepColor.Step0);
    gr.Read("Step1", d->_bossHpStepStepColor.Step1);
    gr.Read("Step2", d->_bossHpStepStepColor.Step2);
    gr.Read("Step3", d->_bossHpStepStepColor.Step3);
    gr.Read("Step4", d->_bossHpStepStepColor.Step4);
    gr.Read("Step5", d->_bossHpStepStepColor.Step5);
  }
  if (r.Group("_characterBarometerStepColor", g)) {
    detail::DocReader gr(kDoc, *g, "_characterBarometerStepColor");
    gr.Read("Step1", d->_characterBarometerStepColor.Step1);
    gr.Read("Step2", d->_characterBarometerStepColor.Step2);
    gr.Read("Step3", d->_characterBarometerStepColor.Step3);
    gr.Read("Step4", d->_characterBarometerStepColor.Step4);
    gr.Read("Step5", d->_characterBarometerStepColor.Step5);
  }
  if (r.Group("_characterJobColor", g)) {
    detail::DocReader gr(kDoc, *g, "_characterJobColor");
    gr.Read("FIGHTER", d->_characterJobColor.FIGHTER);
    gr.Read("WIZARD", d->_characterJobColor.WIZARD);
    gr.Read("SCOUT", d->_characterJobColor.SCOUT);
    gr.Read("MUSKETEER", d->_characterJobColor.MUSKETEER);
    gr.Read("WARLOCK", d->_characterJobColor.WARLOCK);
  }
  if (r.Group("_characterTierColor", g)) {
    detail::DocReader gr(kDoc, *g, "_characterTierColor");
    gr.Read("Novice", d->_characterTierColor.Novice);
    gr.Read("Page", d->_characterTierColor.Page);
    gr.Read("Squire", d->_characterTierColor.Squire);
    gr.Read("Veteran", d->_characterTierColor.Veteran);
    gr.Read("Expert", d->_characterTierColor.Expert);
    gr.Read("Master", d->_characterTierColor.Master);
    gr.Read("HighMaster", d->_characterTierColor.HighMaster);
    gr.Read("GrandMaster", d->_characterTierColor.GrandMaster);
  }
  if (r.Group("_gvgUserPawnColor", g)) {
    detail::DocReader gr(kDoc, *g, "_gvgUserPawnColor");
    gr.Read("UserPawnColor", d->_gvgUserPawnColor.UserPawnColor);
  }
  if (r.Group("_gvgGuildNameColor", g)) {
    detail::DocReader gr(kDoc, *g, "_gvgGuildNameColor");
    gr.Read("BlueTeamColor", d->_gvgGuildNameColor.BlueTeamColor);
    gr.Read("RedTeamColor", d->_gvgGuildNameColor.RedTeamColor);
  }
  if (r.Group("_gvgGuildTowerResultColor", g)) {
    detail::DocReader gr(kDoc, *g, "_gvgGuildTowerResultColor");
    gr.Read("Alive", d->_gvgGuildTowerResultColor.Alive);
    gr.Read("Dead", d->_gvgGuildTowerResultColor.Dead);
  }
  if (r.Group("_gvgPingColor", g)) {
    detail::DocReader gr(kDoc, *g, "_gvgPingColor");
    gr.Read("Ping_1_Color", d->_gvgPingColor.Ping_1_Color);
    gr.Read("Ping_2_Color", d->_gvgPingColor.Ping_2_Color);
    gr.Read("Ping_3_Color", d->_gvgPingColor.Ping_3_Color);
  }
  if (r.Group("_gvgTournamentLineColor", g)) {
    detail::DocReader gr(kDoc, *g, "_gvgTournamentLineColor");
    gr.Read("DefaultColor", d->_gvgTournamentLineColor.DefaultColor);
    gr.Read("WinColor", d->_gvgTournamentLineColor.WinColor);
  }
  if (r.Group("_indicatorColor", g)) {
    detail::DocReader gr(kDoc, *g, "_indicatorColor");
    gr.Read("UserBasicAttackMain", d->_indicatorColor.UserBasicAttackMain);
    gr.Read("UserBasicAttackSub", d->_indicatorColor.UserBasicAttackSub);
    gr.Read("UserSkillAttackMain", d->_indicatorColor.UserSkillAttackMain);
    gr.Read("UserSkillAttackSub", d->_indicatorColor.UserSkillAttackSub);
    gr.Read("OtherBasicAttackMain", d->_indicatorColor.OtherBasicAttackMain);
    gr.Read("OtherBasicAttackSub", d->_indicatorColor.OtherBasicAttackSub);
    gr.Read("OtherSkillAttackMain", d->_indicatorColor.OtherSkillAttackMain);
    gr.Read("OtherSkillAttackSub", d->_indicatorColor.OtherSkillAttackSub);
    gr.Read("EnemyBasicAttackMain", d->_indicatorColor.EnemyBasicAttackMain);
    gr.Read("EnemyBasicAttackSub", d->_indicatorColor.EnemyBasicAttackSub);
    gr.Read("EnemyBasicSkillMain", d->_indicatorColor.EnemyBasicSkillMain);
    gr.Read("EnemyBasicSkillSub", d->_indicatorColor.EnemyBasicSkillSub);
  }
  if (r.Group("_enchantColor", g)) {
    detail::DocReader gr(kDoc, *g, "_enchantColor");
    gr.Read("Gauge_Grade1", d->_enchantColor.Gauge_Grade1);
    gr.Read("Gauge_Grade2", d->_enchantColor.Gauge_Grade2);
    gr.Read("Gauge_Grade3", d->_enchantColor.Gauge_Grade3);
  }
  if (r.Group("_artifactColor", g)) {
    detail::DocReader gr(kDoc, *g, "_artifactColor");
    gr.Read("Text_ArtifactSameChar", d->_artifactColor.Text_ArtifactSameChar);
    gr.Read("Text_ArtifactNonSameChar", d->_artifactColor.Text_ArtifactNonSameChar);
    gr.Read("Text_ArtifactSameCharSkillTitle", d->_artifactColor.Text_ArtifactSameCharSkillTitle);
    gr.Read("Text_ArtifactNonSameCharSkillTitle", d->_artifactColor.Text_ArtifactNonSameCharSkillTitle);
    gr.Read("Text_ArtifactSameCharSkillOption", d->_artifactColor.Text_ArtifactSameCharSkillOption);
    gr.Read("Text_ArtifactNonSameCharSkillOption", d->_artifactColor.Text_ArtifactNonSameCharSkillOption);
  }
  if (r.Group("_upgradeColor", g)) {
    detail::DocReader gr(kDoc, *g, "_upgradeColor");
    gr.Read("Gauge_Grade", d->_upgradeColor.Gauge_Grade);
  }
  if (r.Group("_remainTimeColor", g)) {
    detail::DocReader gr(kDoc, *g, "_remainTimeColor");
    gr.Read("Normal_BG", d->_remainTimeColor.Normal_BG);
    gr.Read("Normal_Text", d->_remainTimeColor.Normal_Text);
    gr.Read("RunOutOfTime_BG", d->_remainTimeColor.RunOutOfTime_BG);
    gr.Read("RunOutOfTime_Text", d->_remainTimeColor.RunOutOfTime_Text);
  }
  if (r.Group("_priceColor", g)) {
    detail::DocReader gr(kDoc, *g, "_priceColor");
    gr.Read("Price_Pro1", d->_priceColor.Price_Pro1);
    gr.Read("Price_Pro2", d->_priceColor.Price_Pro2);
    gr.Read("Price_Pro3", d->_priceColor.Price_Pro3);
  }
  if (r.Group("_uiColor", g)) {
    detail::DocReader gr(kDoc, *g, "_uiColor");
    gr.Read("Enable", d->_uiColor.Enable);
    gr.Read("Disable", d->_uiColor.Disable);
  }
  if (r.Group("_setItemToolTipColor", g)) {
    detail::DocReader gr(kDoc, *g, "_setItemToolTipColor");
    gr.Read("Upgrade", d->_setItemToolTipColor.Upgrade);
    gr.Read("Equiped", d->_setItemToolTipColor.Equiped);
    gr.Read("NoEquip", d->_setItemToolTipColor.NoEquip);
    gr.Read("EquipedAbility", d->_setItemToolTipColor.EquipedAbility);
    gr.Read("NoEquipAbility", d->_setItemToolTipColor.NoEquipAbility);
  }
  if (r.Group("_numeralColor", g)) {
    detail::DocReader gr(kDoc, *g, "_numeralColor");
    gr.Read("Numeral_One", d->_numeralColor.Numeral_One);
    gr.Read("Numeral_Ten", d->_numeralColor.Numeral_Ten);
    gr.Read("Numeral_Twenty", d->_numeralColor.Numeral_Twenty);
    gr.Read("Numeral_Thirty", d->_numeralColor.Numeral_Thirty);
    gr.Read("Numeral_Forty", d->_numeralColor.Numeral_Forty);
    gr.Read("Numeral_Fifty", d->_numeralColor.Numeral_Fifty);
  }
  if (r.Group("_abilityColor", g)) {
    detail::DocReader gr(kDoc, *g, "_abilityColor");
    gr.Read("Color", d->_abilityColor.Color);
    gr.Read("Complete_Color", d->_abilityColor.Complete_Color);
  }
  if (r.Group("_jobDamageResistanceColor", g)) {
    detail::DocReader gr(kDoc, *g, "_jobDamageResistanceColor");
    gr.Read("Up", d->_jobDamageResistanceColor.Up);
    gr.Read("Down", d->_jobDamageResistanceColor.Down);
  }
  if (r.Group("_ChannelCrowdStateColor", g)) {
    detail::DocReader gr(kDoc, *g, "_ChannelCrowdStateColor");
    gr.Read("Smooth", d->_ChannelCrowdStateColor.Smooth);
    gr.Read("Normal", d->_ChannelCrowdStateColor.Normal);
    gr.Read("Congested", d->_ChannelCrowdStateColor.Congested);
    gr.Read("Saturated", d->_ChannelCrowdStateColor.Saturated);
  }
  ReadCurve(r, "_hitFXCurve", d->_hitFXCurve);
  ReadCurve(r, "_DeadFXCurve", d->_DeadFXCurve);
  if (r.Group("_transparentData", g)) {
    detail::DocReader gr(kDoc, *g, "_transparentData");
    gr.Read("DivideAlphaParts", d->_transparentData.DivideAlphaParts);
    gr.Read("ThresholdAlpha", d->_transparentData.ThresholdAlpha);
    ReadCurve(gr, "AlphaCurve", d->_transparentData.AlphaCurve);
    gr.Read("MaintainTime", d->_transparentData.MaintainTime);
    gr.Read("IntervalTime", d->_transparentData.IntervalTime);
    gr.Read("OpaqueIntervalTime", d->_transparentData.OpaqueIntervalTime);
  }
  return d;
}

UISettings& UISettings::inst() {
  Loaded& l = L();
  if (!l.doc) l.doc = detail::LoadBuiltInDocument<UISettings>("UISettings", kResourcePath, l.error);
  return *l.doc;
}

const std::string& UISettings::LoadError() { return L().error; }
void UISettings::ResetForTests() {
  L().doc.reset();
  L().error.clear();
}

engine::Color UISettings::GetBossHpColorFromStep(int32_t step) {
  // Remainder in floating point, so negative steps wrap to 0..5.
  const float s = static_cast<float>(step);
  float r = s - std::floor(s / 6.0f) * 6.0f;
  r = r < 0.0f ? 0.0f : (r > 6.0f ? 6.0f : r);
  const auto& c = inst()._bossHpStepStepColor;
  switch (static_cast<int32_t>(r)) {
    case 1: return c.Step1;
    case 2: return c.Step2;
    case 3: return c.Step3;
    case 4: return c.Step4;
    case 5: return c.Step5;
    default: return c.Step0;
  }
}

void UISettings::ChangeColorFromBarometerStep(engine::Image* image, int32_t value) const {
  if (!image) return;
  const auto& c = _characterBarometerStepColor;
  switch (value) {
    case 1: image->SetColor(c.Step1); break;
    case 2: image->SetColor(c.Step2); break;
    case 3: image->SetColor(c.Step3); break;
    case 4: image->SetColor(c.Step4); break;
    case 5: image->SetColor(c.Step5); break;
    default: break;
  }
}

engine::Color UISettings::GetColorFromJob(int32_t jobType) {
  const auto& c = inst()._characterJobColor;
  switch (jobType) {
    case 1: return c.FIGHTER;
    case 2: return c.WIZARD;
    case 3: return c.SCOUT;
    case 4: return c.MUSKETEER;
    case 5: return c.WARLOCK;
    default: return engine::Color::white();
  }
}

void UISettings::ChangeColorFromJob(engine::Image* image, int64_t characterIndex) const {
  if (characterIndex == 0 || characterIndex == -1) return;
  auto& lookup = L().jobLookup;
  if (!lookup) return;
  const std::optional<int32_t> job = lookup(characterIndex);
  if (!job || !image) return;
  image->SetColor(GetColorFromJob(*job));
}

engine::Color UISettings::GetColorTierFromLevel(int32_t level) {
  auto& toTier = L().levelToTier;
  return GetColorFromTier(toTier ? toTier(level) : 0);
}

engine::Color UISettings::GetColorFromTier(int32_t tier) {
  const auto& c = inst()._characterTierColor;
  switch (tier) {
    case 1: return c.Page;
    case 2: return c.Squire;
    case 3: return c.Veteran;
    case 4: return c.Expert;
    case 5: return c.Master;
    case 6: return c.HighMaster;
    case 7: return c.GrandMaster;
    default: return c.Novice;
  }
}

}  // namespace VORN
