/*
 * Loads the presentation document once and turns game values into its colours. The first call of
 * inst parses the built-in file through the described member lists below and caches the result,
 * and the colour look-ups then read it through the static properties. Job and tier look-ups go
 * through two replaceable functions kept beside the cached document, which by default ask the
 * character tables. Parsing checks curve keys strictly, so a curve holds only finite float values.
 */
#include "shell/UISettings.h"

#include <cmath>
#include <string>
#include <type_traits>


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
  // Tables not loaded yet, a missing row and an empty record all give no answer, which
  // ChangeColorFromJob takes as leaving the image alone.
  if (!heroes || !heroes->Records() || !heroes->TryGetRecord(characterIndex, r) || !r) return std::nullopt;
  return static_cast<int32_t>(r->JOB_TYPE);
}
int32_t TableTier(int32_t level) {
  // A level without its row shows as the first tier rather than failing a screen.
  const cCharacterExpTable* levels = TableManager::characterExpTable();
  // The row is checked before LevelToTier is asked. The 0 returned here ends as the Novice colour
  // in GetColorFromTier.
  if (!levels || !levels->ContainsKey(level)) return 0;
  return static_cast<int32_t>(TableManager::Character::LevelToTier(level));
}

// One slot for the cached document, its load error and the two look-ups. ResetForTests clears the
// first two only, so installed look-ups stay until they are set again.
struct LoadedUI {
  std::shared_ptr<UISettings> doc;
  std::string error;
  std::function<std::optional<int32_t>(int64_t)> jobLookup = TableJobType;
  std::function<int32_t(int32_t)> levelToTier = TableTier;
};
// Kept for the process (never destroyed, so no engine object outlives the engine).
LoadedUI& LoadedUIDocs() {
  static LoadedUI* loaded = new LoadedUI();
  return *loaded;
}

void ReadCurve(const detail::DocReader& r, std::string_view name, sUICurve& out) {
  const auto* m = r.Member(name);
  // An absent curve is no error: the member keeps the keys it had.
  if (!m) return;
  if (!m->is_array()) r.Fail(name, "must be a list of [time, value] keys");
  // Keys are gathered in a local curve and moved out at the end, so a bad key halfway leaves the
  // target untouched. An empty list is valid and replaces the target with a curve without keys.
  sUICurve curve;
  for (const auto& k : *m) {
    // Accepts [0.5, 1] but refuses [0.5], [0.5, 1, 2] and [0.5, "1"]. The reads after this check
    // rely on Fail not returning.
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
      r.Fail(name, "must be a list of [time, value] keys");
    }
    const double t = k[0].get<double>(), v = k[1].get<double>();
    // The values are checked as doubles before the casts below. The bound lies just under the
    // largest float, about 3.4028e38, so 1e39 is refused here instead of overflowing in the
    // conversion.
    if (!std::isfinite(t) || !std::isfinite(v) || std::fabs(t) > 3.4e38 || std::fabs(v) > 3.4e38) {
      r.Fail(name, "has a key out of range");
    }
    curve.keys.emplace_back(static_cast<float>(t), static_cast<float>(v));
  }
  out = std::move(curve);
}
}  // namespace

// The document's groups and members, each described once (read by
// detail::ReadDescribed).
BOOST_DESCRIBE_STRUCT(sBossHpStepColor, (), (Step0, Step1, Step2, Step3, Step4, Step5))
BOOST_DESCRIBE_STRUCT(sCharacterBarometerStepColor, (), (Step1, Step2, Step3, Step4, Step5))
BOOST_DESCRIBE_STRUCT(sCharacterJobColor, (), (FIGHTER, WIZARD, SCOUT, MUSKETEER, WARLOCK))
BOOST_DESCRIBE_STRUCT(sCharacterTierColor, (), (Novice, Page, Squire, Veteran, Expert, Master, HighMaster, GrandMaster))
BOOST_DESCRIBE_STRUCT(sGvGMyPawnNameColor, (), (UserPawnColor))
BOOST_DESCRIBE_STRUCT(sGvGGuildNameColor, (), (BlueTeamColor, RedTeamColor))
BOOST_DESCRIBE_STRUCT(sGvGGuildTowerResultColor, (), (Alive, Dead))
BOOST_DESCRIBE_STRUCT(sGvgPingColor, (), (Ping_1_Color, Ping_2_Color, Ping_3_Color))
BOOST_DESCRIBE_STRUCT(sGvgTournamentLineColor, (), (DefaultColor, WinColor))
BOOST_DESCRIBE_STRUCT(sIndicatorColor, (), (UserBasicAttackMain, UserBasicAttackSub, UserSkillAttackMain, UserSkillAttackSub, OtherBasicAttackMain, OtherBasicAttackSub, OtherSkillAttackMain, OtherSkillAttackSub, EnemyBasicAttackMain, EnemyBasicAttackSub, EnemyBasicSkillMain, EnemyBasicSkillSub))
BOOST_DESCRIBE_STRUCT(sEnchantColor, (), (Gauge_Grade1, Gauge_Grade2, Gauge_Grade3))
BOOST_DESCRIBE_STRUCT(sArtifactColor, (), (Text_ArtifactSameChar, Text_ArtifactNonSameChar, Text_ArtifactSameCharSkillTitle, Text_ArtifactNonSameCharSkillTitle, Text_ArtifactSameCharSkillOption, Text_ArtifactNonSameCharSkillOption))
BOOST_DESCRIBE_STRUCT(sUpgradeColor, (), (Gauge_Grade))
BOOST_DESCRIBE_STRUCT(cRemainTimeColor, (), (Normal_BG, Normal_Text, RunOutOfTime_BG, RunOutOfTime_Text))
BOOST_DESCRIBE_STRUCT(sExpeditionTradeItemColor, (), (Price_Pro1, Price_Pro2, Price_Pro3))
BOOST_DESCRIBE_STRUCT(cUIColor, (), (Enable, Disable))
BOOST_DESCRIBE_STRUCT(SetItemToolTipColor, (), (Upgrade, Equiped, NoEquip, EquipedAbility, NoEquipAbility))
BOOST_DESCRIBE_STRUCT(sUIRomanNumeralColor, (), (Numeral_One, Numeral_Ten, Numeral_Twenty, Numeral_Thirty, Numeral_Forty, Numeral_Fifty))
BOOST_DESCRIBE_STRUCT(cCollectionItemGroupAbilityColor, (), (Color, Complete_Color))
BOOST_DESCRIBE_STRUCT(JobDamageResistanceColor, (), (Up, Down))
BOOST_DESCRIBE_STRUCT(ChannelCrowdStateColor, (), (Smooth, Normal, Congested, Saturated))
BOOST_DESCRIBE_STRUCT(cTransparentAlpha, (), (DivideAlphaParts, ThresholdAlpha, AlphaCurve, MaintainTime, IntervalTime, OpaqueIntervalTime))
// The document's members in the order they are read (and checked).
BOOST_DESCRIBE_STRUCT(UISettings, (), (_bossHpStepStepColor, _characterBarometerStepColor, _characterJobColor, _characterTierColor, _gvgUserPawnColor, _gvgGuildNameColor, _gvgGuildTowerResultColor, _gvgPingColor, _gvgTournamentLineColor, _indicatorColor, _enchantColor, _artifactColor, _upgradeColor, _remainTimeColor, _priceColor, _uiColor, _setItemToolTipColor, _numeralColor, _abilityColor, _jobDamageResistanceColor, _ChannelCrowdStateColor, _hitFXCurve, _DeadFXCurve, _transparentData))

// A curve member: its keys.
void ReadValue(const detail::DocReader& r, std::string_view name, sUICurve& out) { ReadCurve(r, name, out); }

void UISettings::SetJobTypeLookup(std::function<std::optional<int32_t>(int64_t)> lookup) {
  // An empty function puts the table look-up back, so the stored one can be called.
  LoadedUIDocs().jobLookup = lookup ? std::move(lookup) : TableJobType;
}
void UISettings::SetLevelToTier(std::function<int32_t(int32_t)> levelToTier) {
  LoadedUIDocs().levelToTier = levelToTier ? std::move(levelToTier) : TableTier;
}

std::shared_ptr<UISettings> UISettings::Parse(std::string_view json) {
  const detail::DocReader r("UISettings", json);
  auto d = std::make_shared<UISettings>();
  // Fills a new object, so a throw here loses only that object and never touches the cached
  // document.
  detail::ReadDescribed(r, *d);
  return d;
}

UISettings& UISettings::inst() {
  LoadedUI& l = LoadedUIDocs();
  // Runs again only after ResetForTests. When the file could not be used, the defaults are cached
  // too, so the load is not retried on each property read.
  if (!l.doc) l.doc = detail::LoadBuiltInDocument<UISettings>("UISettings", kResourcePath, l.error);
  return *l.doc;
}

const std::string& UISettings::LoadError() { return LoadedUIDocs().error; }
void UISettings::ResetForTests() {
  LoadedUIDocs().doc.reset();
  LoadedUIDocs().error.clear();
}

engine::Color UISettings::GetBossHpColorFromStep(int32_t step) {
  // Remainder in floating point, so negative steps wrap to 0..5.
  const float s = static_cast<float>(step);
  // Step 8 gives 8 - 1 * 6 = 2. Step -1 gives floor(-1 / 6) = -1 and so -1 + 6 = 5, where the
  // integer operator % would give -1 and fall to the default case.
  float r = s - std::floor(s / 6.0f) * 6.0f;
  // Keeps rounding in the float arithmetic inside 0 to 6; a 6 would take the default case, the
  // same colour as remainder 0.
  r = r < 0.0f ? 0.0f : (r > 6.0f ? 6.0f : r);
  switch (static_cast<int32_t>(r)) {
    case 1: return COLOR_BOSS_HP_STEP1();
    case 2: return COLOR_BOSS_HP_STEP2();
    case 3: return COLOR_BOSS_HP_STEP3();
    case 4: return COLOR_BOSS_HP_STEP4();
    case 5: return COLOR_BOSS_HP_STEP5();
    default: return COLOR_BOSS_HP_STEP0();
  }
}

// The colours come from the cached document through the static properties, not from the object
// this is called on.
void UISettings::ChangeColorFromBarometerStep(engine::Image* image, int32_t value) const {
  if (!image) return;
  switch (value) {
    case 1: image->SetColor(COLOR_BAROMETER_STEP1()); break;
    case 2: image->SetColor(COLOR_BAROMETER_STEP2()); break;
    case 3: image->SetColor(COLOR_BAROMETER_STEP3()); break;
    case 4: image->SetColor(COLOR_BAROMETER_STEP4()); break;
    case 5: image->SetColor(COLOR_BAROMETER_STEP5()); break;
    default: break;
  }
}

engine::Color UISettings::GetColorFromJob(int32_t jobType) {
  switch (jobType) {
    case 1: return COLOR_JOB_FIGTHER();
    case 2: return COLOR_JOB_WIZARD();
    case 3: return COLOR_JOB_SCOUT();
    case 4: return COLOR_JOB_MUSKETEER();
    case 5: return COLOR_JOB_WARLOCK();
    default: return engine::Color::white();
  }
}

void UISettings::ChangeColorFromJob(engine::Image* image, int64_t characterIndex) const {
  // These two indices are turned away before the look-up is asked.
  if (characterIndex == 0 || characterIndex == -1) return;
  auto& lookup = LoadedUIDocs().jobLookup;
  if (!lookup) return;
  const std::optional<int32_t> job = lookup(characterIndex);
  // An empty answer differs from an unknown job number: the first leaves the image as it is, the
  // second paints it white through GetColorFromJob.
  if (!job || !image) return;
  image->SetColor(GetColorFromJob(*job));
}

engine::Color UISettings::GetColorTierFromLevel(int32_t level) {
  auto& toTier = LoadedUIDocs().levelToTier;
  // A level whose tier is 3 gets COLOR_TIER_VETERAN; tier 0 gets COLOR_TIER_NOVICE.
  return GetColorFromTier(toTier ? toTier(level) : 0);
}

engine::Color UISettings::GetColorFromTier(int32_t tier) {
  switch (tier) {
    case 1: return COLOR_TIER_PAGE();
    case 2: return COLOR_TIER_SQUIRE();
    case 3: return COLOR_TIER_VETERAN();
    case 4: return COLOR_TIER_EXPERT();
    case 5: return COLOR_TIER_MASTER();
    case 6: return COLOR_TIER_HIGHMASTER();
    case 7: return COLOR_TIER_GRANDMASTER();
    default: return COLOR_TIER_NOVICE();
  }
}

}  // namespace VORN
