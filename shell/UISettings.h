/*
 * Sorts the tunable values into small structs whose member initialisers are the defaults, and
 * gathers them in one document class. The static properties all go through inst, so whichever is
 * read first loads the document and later reads share the cached object. The look-ups build on
 * those properties: a job, tier, level or step is mapped to a property, and the property to the
 * document's colour. A new value needs a field here, an entry in the matching
 * BOOST_DESCRIBE_STRUCT list in UISettings.cpp to be read from the document, and a property for
 * callers.
 */
#pragma once
// Presentation constants that designers tune: colours by group, two pawn
// effect curves and the see-through fading parameters. Built into the
// application and loaded on first use from the content folder
// ("Settings/UI/UISettings.json"); a missing or malformed document is reported
// (LoadError) and the defaults apply. Every value is read through a static
// property; five look-ups turn a game value into a colour.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "framework/Document.h"

namespace engine {
// A forward declaration is enough here, since the header only passes pointers to the image.
class Image;
}

namespace VORN {

// A designer curve, kept as its keys (time, value).
struct sUICurve {
  // Kept in the order of the document, neither sorted nor stripped of repeated times. May be
  // empty, so code that evaluates a curve has to handle having no keys.
  std::vector<std::pair<float, float>> keys;
};

// Six entries for the remainders 0 to 5 of GetBossHpColorFromStep. Adding a step means changing
// the divisor, the clamp and the switch there together.
struct sBossHpStepColor {
  engine::Color Step0{1, 1, 1, 1}, Step1{1, 1, 1, 1}, Step2{1, 1, 1, 1}, Step3{1, 1, 1, 1}, Step4{1, 1, 1, 1},
      Step5{1, 1, 1, 1};
};
// Starts at Step1: there is no colour for value 0, and ChangeColorFromBarometerStep leaves the
// image alone for it.
struct sCharacterBarometerStepColor {
  engine::Color Step1{1, 1, 1, 1}, Step2{1, 1, 1, 1}, Step3{1, 1, 1, 1}, Step4{1, 1, 1, 1}, Step5{1, 1, 1, 1};
};
// Chosen by job numbers 1 to 5 in the order written. The white for other jobs is fixed in
// GetColorFromJob and can't be tuned here.
struct sCharacterJobColor {
  engine::Color FIGHTER{1, 1, 1, 1}, WIZARD{1, 1, 1, 1}, SCOUT{1, 1, 1, 1}, MUSKETEER{1, 1, 1, 1}, WARLOCK{1, 1, 1, 1};
};
// Novice is both tier 0 and the fallback for numbers outside 1 to 7. The switch in
// GetColorFromTier ties numbers to names, so the order of the members does not matter to it.
struct sCharacterTierColor {
  engine::Color Novice{1, 1, 1, 1}, Page{1, 1, 1, 1}, Squire{1, 1, 1, 1}, Veteran{1, 1, 1, 1}, Expert{1, 1, 1, 1},
      Master{1, 1, 1, 1}, HighMaster{1, 1, 1, 1}, GrandMaster{1, 1, 1, 1};
};
struct sGvGMyPawnNameColor {
  engine::Color UserPawnColor{1, 1, 1, 1};
};
// Components are red, green, blue, alpha. The defaults are plain blue and plain red, so the two
// sides can be told apart even without a document.
struct sGvGGuildNameColor {
  engine::Color BlueTeamColor{0, 0, 1, 1}, RedTeamColor{1, 0, 0, 1};
};
// Without a document Alive is white and Dead is red.
struct sGvGGuildTowerResultColor {
  engine::Color Alive{1, 1, 1, 1}, Dead{1, 0, 0, 1};
};
struct sGvgPingColor {
  engine::Color Ping_1_Color{1, 1, 1, 1}, Ping_2_Color{1, 1, 1, 1}, Ping_3_Color{1, 1, 1, 1};
};
struct sGvgTournamentLineColor {
  engine::Color DefaultColor{1, 1, 1, 1}, WinColor{1, 1, 1, 1};
};
// Main and sub colours for basic and skill attacks of three sides: the user, others and enemies.
// All twelve default to white, so the sides look alike until a document sets them.
struct sIndicatorColor {
  engine::Color UserBasicAttackMain{1, 1, 1, 1}, UserBasicAttackSub{1, 1, 1, 1}, UserSkillAttackMain{1, 1, 1, 1},
      UserSkillAttackSub{1, 1, 1, 1}, OtherBasicAttackMain{1, 1, 1, 1}, OtherBasicAttackSub{1, 1, 1, 1},
      OtherSkillAttackMain{1, 1, 1, 1}, OtherSkillAttackSub{1, 1, 1, 1}, EnemyBasicAttackMain{1, 1, 1, 1},
      EnemyBasicAttackSub{1, 1, 1, 1}, EnemyBasicSkillMain{1, 1, 1, 1}, EnemyBasicSkillSub{1, 1, 1, 1};
};
struct sEnchantColor {
  engine::Color Gauge_Grade1{1, 1, 1, 1}, Gauge_Grade2{1, 1, 1, 1}, Gauge_Grade3{1, 1, 1, 1};
};
struct sArtifactColor {
  engine::Color Text_ArtifactSameChar{1, 1, 1, 1}, Text_ArtifactNonSameChar{1, 1, 1, 1},
      Text_ArtifactSameCharSkillTitle{1, 1, 1, 1}, Text_ArtifactNonSameCharSkillTitle{1, 1, 1, 1},
      Text_ArtifactSameCharSkillOption{1, 1, 1, 1}, Text_ArtifactNonSameCharSkillOption{1, 1, 1, 1};
};
struct sUpgradeColor {
  engine::Color Gauge_Grade{1, 1, 1, 1};
};
// The normal background has alpha 0 and is therefore fully transparent by default, while the
// run-out background is opaque. The fractions are bytes divided by 255: Normal_Text is 160, 215,
// 255, since 160 / 255 = 0.627451.
struct cRemainTimeColor {
  engine::Color Normal_BG{1, 1, 1, 0}, Normal_Text{0.627451f, 0.8431373f, 1, 1},
      RunOutOfTime_BG{0.3137255f, 0.172549f, 0.1686275f, 1}, RunOutOfTime_Text{1, 0.6862745f, 0.1960784f, 1};
};
struct sExpeditionTradeItemColor {
  engine::Color Price_Pro1{1, 1, 1, 1}, Price_Pro2{1, 1, 1, 1}, Price_Pro3{1, 1, 1, 1};
};
struct cUIColor {
  engine::Color Enable{1, 1, 1, 1}, Disable{1, 1, 1, 1};
};
// Upgrade and NoEquip share the same default, 125, 200, 25 in bytes, but are separate members, so
// a document can set them apart.
struct SetItemToolTipColor {
  engine::Color Upgrade{0.4901961f, 0.7843137f, 0.09803922f, 1}, Equiped{0.332687f, 0.5566038f, 0.3413138f, 1},
      NoEquip{0.4901961f, 0.7843137f, 0.09803922f, 1}, EquipedAbility{0.1473389f, 0.3955144f, 0.7264151f, 1},
      NoEquipAbility{0.3529412f, 0.5882353f, 0.9019608f, 1};
};
struct sUIRomanNumeralColor {
  engine::Color Numeral_One{1, 1, 1, 1}, Numeral_Ten{1, 1, 1, 1}, Numeral_Twenty{1, 1, 1, 1},
      Numeral_Thirty{1, 1, 1, 1}, Numeral_Forty{1, 1, 1, 1}, Numeral_Fifty{1, 1, 1, 1};
};
// The first member has the same name as its type, which is why the type is written with its
// namespace.
struct cCollectionItemGroupAbilityColor {
  engine::Color Color{1, 1, 1, 1}, Complete_Color{1, 1, 1, 1};
};
// Up defaults to the same blue as NoEquipAbility of the set item tooltip, and Down to a red; the
// two groups are tuned independently.
struct JobDamageResistanceColor {
  engine::Color Up{0.3529412f, 0.5882353f, 0.9019608f, 1}, Down{0.9019608f, 0.3529412f, 0.3792645f, 1};
};
struct ChannelCrowdStateColor {
  engine::Color Smooth{1, 1, 1, 1}, Normal{1, 1, 1, 1}, Congested{1, 1, 1, 1}, Saturated{1, 1, 1, 1};
};
// Mixes plain numbers with a curve. The numbers have working defaults, but AlphaCurve starts
// without keys and gets them only from the document.
struct cTransparentAlpha {
  int32_t DivideAlphaParts = 3;
  float ThresholdAlpha = 0.25f;
  sUICurve AlphaCurve;
  float MaintainTime = 0.2f;
  // Read through TRANSPARENT_INTERVAL_TIMER. By default half of OpaqueIntervalTime, 0.005 against
  // 0.01.
  float IntervalTime = 0.005f;
  float OpaqueIntervalTime = 0.01f;
};

// Holds the groups as public fields and offers them as static properties. An object from Parse is
// independent of the cached one: the properties do not see it.
class UISettings : public Arvelin::Document {
  VORN_ENGINE_TYPE(UISettings, Arvelin::Document)

 public:
  UISettings() : Arvelin::Document("UISettings") {}
  // The path has no extension; inst passes it to the built-in document loader.
  static constexpr const char* kResourcePath = "Settings/UI/UISettings";

  // Loads at the first call and answers the same object afterwards. Since a reference is returned,
  // callers need no null check, but must not keep it across ResetForTests.
  static UISettings& inst();
  // Throws DocumentFormatException.
  static std::shared_ptr<UISettings> Parse(std::string_view json);
  // Does not start a load itself, so before the first inst call or property read an empty text
  // says nothing about the document.
  static const std::string& LoadError();
  // Drops the document and the error, so the next property read loads again. Look-ups installed by
  // the two setters below stay in place.
  static void ResetForTests();

  // The job of a hero by character index and a level's tier. By default (and
  // when given none) the loaded character tables answer; tests install others.
  static void SetJobTypeLookup(std::function<std::optional<int32_t>(int64_t characterIndex)> lookup);
  // The function's result goes straight to GetColorFromTier, so it may return any number; those
  // outside 1 to 7 show as Novice.
  static void SetLevelToTier(std::function<int32_t(int32_t level)> levelToTier);

  // Like the other colour and curve properties, returns a reference into the cached document. Copy
  // the colour if it has to outlive a ResetForTests.
  static const engine::Color& COLOR_BOSS_HP_STEP0() { return inst()._bossHpStepStepColor.Step0; }
  static const engine::Color& COLOR_BOSS_HP_STEP1() { return inst()._bossHpStepStepColor.Step1; }
  static const engine::Color& COLOR_BOSS_HP_STEP2() { return inst()._bossHpStepStepColor.Step2; }
  static const engine::Color& COLOR_BOSS_HP_STEP3() { return inst()._bossHpStepStepColor.Step3; }
  static const engine::Color& COLOR_BOSS_HP_STEP4() { return inst()._bossHpStepStepColor.Step4; }
  static const engine::Color& COLOR_BOSS_HP_STEP5() { return inst()._bossHpStepStepColor.Step5; }
  // Five properties for values 1 to 5, used by ChangeColorFromBarometerStep.
  static const engine::Color& COLOR_BAROMETER_STEP1() { return inst()._characterBarometerStepColor.Step1; }
  static const engine::Color& COLOR_BAROMETER_STEP2() { return inst()._characterBarometerStepColor.Step2; }
  static const engine::Color& COLOR_BAROMETER_STEP3() { return inst()._characterBarometerStepColor.Step3; }
  static const engine::Color& COLOR_BAROMETER_STEP4() { return inst()._characterBarometerStepColor.Step4; }
  static const engine::Color& COLOR_BAROMETER_STEP5() { return inst()._characterBarometerStepColor.Step5; }
  // The job properties read fixed members; GetColorFromJob is the way in when only the job number
  // is known.
  static const engine::Color& COLOR_JOB_FIGTHER() { return inst()._characterJobColor.FIGHTER; }
  static const engine::Color& COLOR_JOB_WIZARD() { return inst()._characterJobColor.WIZARD; }
  static const engine::Color& COLOR_JOB_SCOUT() { return inst()._characterJobColor.SCOUT; }
  static const engine::Color& COLOR_JOB_MUSKETEER() { return inst()._characterJobColor.MUSKETEER; }
  static const engine::Color& COLOR_JOB_WARLOCK() { return inst()._characterJobColor.WARLOCK; }
  // Callers with a tier number use GetColorFromTier, and those with a level GetColorTierFromLevel;
  // both end in one of these eight.
  static const engine::Color& COLOR_TIER_NOVICE() { return inst()._characterTierColor.Novice; }
  static const engine::Color& COLOR_TIER_PAGE() { return inst()._characterTierColor.Page; }
  static const engine::Color& COLOR_TIER_SQUIRE() { return inst()._characterTierColor.Squire; }
  static const engine::Color& COLOR_TIER_VETERAN() { return inst()._characterTierColor.Veteran; }
  static const engine::Color& COLOR_TIER_EXPERT() { return inst()._characterTierColor.Expert; }
  static const engine::Color& COLOR_TIER_MASTER() { return inst()._characterTierColor.Master; }
  static const engine::Color& COLOR_TIER_HIGHMASTER() { return inst()._characterTierColor.HighMaster; }
  static const engine::Color& COLOR_TIER_GRANDMASTER() { return inst()._characterTierColor.GrandMaster; }
  static const engine::Color& GVG_MY_PAWN_NAME_COLOR() { return inst()._gvgUserPawnColor.UserPawnColor; }
  static const engine::Color& GVG_GUILD_NAME_COLOR_BLUE() { return inst()._gvgGuildNameColor.BlueTeamColor; }
  static const engine::Color& GVG_GUILD_NAME_COLOR_RED() { return inst()._gvgGuildNameColor.RedTeamColor; }
  static const engine::Color& GVG_GUILD_TOWER_RESULT_COLOR_ALIVE() { return inst()._gvgGuildTowerResultColor.Alive; }
  static const engine::Color& GVG_GUILD_TOWER_RESULT_COLOR_DEAD() { return inst()._gvgGuildTowerResultColor.Dead; }
  static const engine::Color& GVG_PING_1_COLOR() { return inst()._gvgPingColor.Ping_1_Color; }
  static const engine::Color& GVG_PING_2_COLOR() { return inst()._gvgPingColor.Ping_2_Color; }
  static const engine::Color& GVG_PING_3_COLOR() { return inst()._gvgPingColor.Ping_3_Color; }
  static const engine::Color& GVG_TOURNAMENT_DEFAULT_COLOR() { return inst()._gvgTournamentLineColor.DefaultColor; }
  static const engine::Color& GVG_TOURNAMENT_WIN_COLOR() { return inst()._gvgTournamentLineColor.WinColor; }
  static const engine::Color& COLOR_INDICATOR_USER_BASIC_ATTACK_MAIN() { return inst()._indicatorColor.UserBasicAttackMain; }
  static const engine::Color& COLOR_INDICATOR_USER_BASIC_ATTACK_SUB() { return inst()._indicatorColor.UserBasicAttackSub; }
  static const engine::Color& COLOR_INDICATOR_USER_SKILL_ATTACK_MAIN() { return inst()._indicatorColor.UserSkillAttackMain; }
  static const engine::Color& COLOR_INDICATOR_USER_SKILL_ATTACK_SUB() { return inst()._indicatorColor.UserSkillAttackSub; }
  static const engine::Color& COLOR_INDICATOR_OTHER_BASIC_ATTACK_MAIN() { return inst()._indicatorColor.OtherBasicAttackMain; }
  static const engine::Color& COLOR_INDICATOR_OTHER_BASIC_ATTACK_SUB() { return inst()._indicatorColor.OtherBasicAttackSub; }
  static const engine::Color& COLOR_INDICATOR_OTHER_SKILL_ATTACK_MAIN() { return inst()._indicatorColor.OtherSkillAttackMain; }
  static const engine::Color& COLOR_INDICATOR_OTHER_SKILL_ATTACK_SUB() { return inst()._indicatorColor.OtherSkillAttackSub; }
  static const engine::Color& COLOR_INDICATOR_ENEMY_BASIC_ATTACK_MAIN() { return inst()._indicatorColor.EnemyBasicAttackMain; }
  static const engine::Color& COLOR_INDICATOR_ENEMY_BASIC_ATTACK_SUB() { return inst()._indicatorColor.EnemyBasicAttackSub; }
  // The property says SKILL_ATTACK but the members of the enemy side are named EnemyBasicSkillMain
  // and EnemyBasicSkillSub; the user and other sides use SkillAttack in both places.
  static const engine::Color& COLOR_INDICATOR_ENEMY_SKILL_ATTACK_MAIN() { return inst()._indicatorColor.EnemyBasicSkillMain; }
  static const engine::Color& COLOR_INDICATOR_ENEMY_SKILL_ATTACK_SUB() { return inst()._indicatorColor.EnemyBasicSkillSub; }
  static const engine::Color& COLOR_ENCHANT_GAUGEGRADE1() { return inst()._enchantColor.Gauge_Grade1; }
  static const engine::Color& COLOR_ENCHANT_GAUGEGRADE2() { return inst()._enchantColor.Gauge_Grade2; }
  static const engine::Color& COLOR_ENCHANT_GAUGEGRADE3() { return inst()._enchantColor.Gauge_Grade3; }
  static const engine::Color& COLOR_ARTIFACT_SAMECHAR() { return inst()._artifactColor.Text_ArtifactSameChar; }
  static const engine::Color& COLOR_ARTIFACT_NONSAMECHAR() { return inst()._artifactColor.Text_ArtifactNonSameChar; }
  static const engine::Color& COLOR_ARTIFACT_SAMECHARSKILLTITLE() { return inst()._artifactColor.Text_ArtifactSameCharSkillTitle; }
  static const engine::Color& COLOR_ARTIFACT_NONSAMECHARSKILLTITLE() { return inst()._artifactColor.Text_ArtifactNonSameCharSkillTitle; }
  static const engine::Color& COLOR_ARTIFACT_SAMECHARSKILLOPTION() { return inst()._artifactColor.Text_ArtifactSameCharSkillOption; }
  static const engine::Color& COLOR_ARTIFACT_NONSAMECHARSKILLOPTION() { return inst()._artifactColor.Text_ArtifactNonSameCharSkillOption; }
  static const engine::Color& COLOR_UPGRADE_GAUGEGRADE() { return inst()._upgradeColor.Gauge_Grade; }
  static const engine::Color& COLOR_REMAIN_TIME_NORMAL_BG() { return inst()._remainTimeColor.Normal_BG; }
  static const engine::Color& COLOR_REMAIN_TIME_NORMAL_TEXT() { return inst()._remainTimeColor.Normal_Text; }
  static const engine::Color& COLOR_REMAIN_TIME_RUN_OUT_OF_TIME_BG() { return inst()._remainTimeColor.RunOutOfTime_BG; }
  static const engine::Color& COLOR_REMAIN_TIME_RUN_OUT_OF_TIME_TEXT() { return inst()._remainTimeColor.RunOutOfTime_Text; }
  // The three price colours live in _priceColor, whose type is sExpeditionTradeItemColor.
  static const engine::Color& COLOR_EXPEDITION_TRADEITEM_PRICEPRO1() { return inst()._priceColor.Price_Pro1; }
  static const engine::Color& COLOR_EXPEDITION_TRADEITEM_PRICEPRO2() { return inst()._priceColor.Price_Pro2; }
  static const engine::Color& COLOR_EXPEDITION_TRADEITEM_PRICEPRO3() { return inst()._priceColor.Price_Pro3; }
  static const engine::Color& COLOR_UI_ENABLE() { return inst()._uiColor.Enable; }
  static const engine::Color& COLOR_UI_DISABLE() { return inst()._uiColor.Disable; }
  static const engine::Color& SET_ITEM_TOOLTIP_COLOR_UPGRADE() { return inst()._setItemToolTipColor.Upgrade; }
  static const engine::Color& SET_ITEM_TOOLTIP_COLOR_EQUIPED() { return inst()._setItemToolTipColor.Equiped; }
  static const engine::Color& SET_ITEM_TOOLTIP_COLOR_NO_EQUIP() { return inst()._setItemToolTipColor.NoEquip; }
  static const engine::Color& SET_ITEM_TOOLTIP_COLOR_EQUIPED_ABILITY() { return inst()._setItemToolTipColor.EquipedAbility; }
  static const engine::Color& SET_ITEM_TOOLTIP_COLOR_NO_EQUIP_ABILITY() { return inst()._setItemToolTipColor.NoEquipAbility; }
  static const engine::Color& COLOR_ROMANNUMERAL_ONE() { return inst()._numeralColor.Numeral_One; }
  static const engine::Color& COLOR_ROMANNUMERAL_TEN() { return inst()._numeralColor.Numeral_Ten; }
  static const engine::Color& COLOR_ROMANNUMERAL_TWENTY() { return inst()._numeralColor.Numeral_Twenty; }
  static const engine::Color& COLOR_ROMANNUMERAL_THIRTY() { return inst()._numeralColor.Numeral_Thirty; }
  static const engine::Color& COLOR_ROMANNUMERAL_FORTY() { return inst()._numeralColor.Numeral_Forty; }
  static const engine::Color& COLOR_ROMANNUMERAL_FIFTY() { return inst()._numeralColor.Numeral_Fifty; }
  static const engine::Color& COLOR_COLLECTION_GROUP_ABILITY() { return inst()._abilityColor.Color; }
  static const engine::Color& COLOR_COLLECTION_COMPLETE_GROUP_ABILITY() { return inst()._abilityColor.Complete_Color; }
  static const engine::Color& COLOR_JOB_DAMAGE_RESISTANCE_UP() { return inst()._jobDamageResistanceColor.Up; }
  static const engine::Color& COLOR_JOB_DAMAGE_RESISTANCE_Down() { return inst()._jobDamageResistanceColor.Down; }
  static const engine::Color& COLOR_CHANNEL_CROWD_SMOOTH() { return inst()._ChannelCrowdStateColor.Smooth; }
  static const engine::Color& COLOR_CHANNEL_CROWD_NORMAL() { return inst()._ChannelCrowdStateColor.Normal; }
  static const engine::Color& COLOR_CHANNEL_CROWD_CONGESTED() { return inst()._ChannelCrowdStateColor.Congested; }
  static const engine::Color& COLOR_CHANNEL_CROWD_SATURATED() { return inst()._ChannelCrowdStateColor.Saturated; }
  // Hands out the raw keys; nothing in this class interpolates between them. Without a document
  // both effect curves are empty.
  static const sUICurve& HitFXCurve() { return inst()._hitFXCurve; }
  static const sUICurve& DeadFXCurve() { return inst()._DeadFXCurve; }
  // The numbers of this group are returned by value, so unlike the colours they can be kept
  // freely.
  static int32_t TRANSPARENT_DIVIDE_ALPHA_PARTS() { return inst()._transparentData.DivideAlphaParts; }
  static float TRANSPARENT_THRESHOLD_ALPHA() { return inst()._transparentData.ThresholdAlpha; }
  // Empty unless the document supplies keys, even though the numbers beside it have non-zero
  // defaults.
  static const sUICurve& TRANSPARENT_PROGRESS_ALPHA_CURVE() { return inst()._transparentData.AlphaCurve; }
  static float TRANSPARENT_THRESHOLD_MAINTAIN_TIME() { return inst()._transparentData.MaintainTime; }
  static float TRANSPARENT_INTERVAL_TIMER() { return inst()._transparentData.IntervalTime; }
  static float TRANSPARENT_OPAQUE_INTERVAL_TIME() { return inst()._transparentData.OpaqueIntervalTime; }

  // The colour of a boss HP line: the non-negative remainder of step by 6.
  static engine::Color GetBossHpColorFromStep(int32_t step);
  // Values 1 to 5 colour the image; any other value leaves it as it was.
  void ChangeColorFromBarometerStep(engine::Image* image, int32_t value) const;
  // eJobType FIGHTER 1 to WARLOCK 5; anything else is white.
  static engine::Color GetColorFromJob(int32_t jobType);
  // Character index 0 or -1, an unknown hero or no image leave it unchanged.
  void ChangeColorFromJob(engine::Image* image, int64_t characterIndex) const;
  // Two steps: the installed function turns the level into a tier, then GetColorFromTier picks the
  // colour. With the default function a level that has no row in the table counts as tier 0 and
  // gets the Novice colour.
  static engine::Color GetColorTierFromLevel(int32_t level);
  // eNetCharTierType PAGE 1 to GRANDMASTER 7; anything else is Novice.
  static engine::Color GetColorFromTier(int32_t tier);

  // The fields are public because the BOOST_DESCRIBE_STRUCT list at namespace scope has to name
  // them. Each group is default-built first, so a new UISettings object is already a complete set
  // of defaults.
  sBossHpStepColor _bossHpStepStepColor;
  sCharacterBarometerStepColor _characterBarometerStepColor;
  sCharacterJobColor _characterJobColor;
  sCharacterTierColor _characterTierColor;
  sGvGMyPawnNameColor _gvgUserPawnColor;
  sGvGGuildNameColor _gvgGuildNameColor;
  sGvGGuildTowerResultColor _gvgGuildTowerResultColor;
  sGvgPingColor _gvgPingColor;
  sGvgTournamentLineColor _gvgTournamentLineColor;
  sIndicatorColor _indicatorColor;
  sEnchantColor _enchantColor;
  sArtifactColor _artifactColor;
  sUpgradeColor _upgradeColor;
  cRemainTimeColor _remainTimeColor;
  sExpeditionTradeItemColor _priceColor;
  // The two curves and the transparency group stand in the middle here but come last in the
  // described list, and it is that list which sets the order of reading and checking.
  sUICurve _hitFXCurve;
  sUICurve _DeadFXCurve;
  cTransparentAlpha _transparentData;
  cUIColor _uiColor;
  SetItemToolTipColor _setItemToolTipColor;
  sUIRomanNumeralColor _numeralColor;
  cCollectionItemGroupAbilityColor _abilityColor;
  JobDamageResistanceColor _jobDamageResistanceColor;
  // Starts all white, so the four crowd states differ in colour only once a document sets them.
  ChannelCrowdStateColor _ChannelCrowdStateColor;
};

}  // namespace VORN
