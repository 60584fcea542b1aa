// The skill panel and tooltip, the stance panels and tooltip, over small
// skill, stance and string tables whose texts show their arguments.
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/TextAsset.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "tables/gen/cCharacterBasicStatus.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "ui/framework/UIEntry_StanceInfoBase.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UIPopup_StanceTooltip.h"

namespace {

using VORN::eAlignmentType;
using VORN::UIEntry_SkillInfoBase;
using TM = VORN::TableManager;
using Strings = std::vector<std::string>;

// A string-table row with one text in every language.
std::string SkillTextRow(const std::string& key, const std::string& text) {
  // The pieces are joined without escaping, so neither key nor text may hold a quote or a
  // backslash. With the same text in all three languages the tests do not depend on the one in
  // use.
  return R"({"STRKEY":")" + key + R"(","KO_KR":")" + text + R"(","ID_ID":")" + text + R"(","EN_US":")" + text + R"("})";
}

// Fixture with a small set of linked tables, two icon atlases and an event manager. The rows form
// chains: a skill's level row names an ability value row, which names an ability row, and a stance
// names its attack and passive skills. Some links lead nowhere on purpose, since the tests also
// check what a panel does when a row is missing. Changing an index here can therefore affect
// several tests.
class SkillStanceInfoTest : public uitest::UITest {
 protected:
  void SetUp() override {
    uitest::UITest::SetUp();
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    // The source is static and shared by all panels. It is cleared here and again in TearDown, or
    // the cooldown set in one test would show up in the next.
    UIEntry_SkillInfoBase::SetSkillCooltimeSource(nullptr);
    // Each text repeats its argument behind a short tag, so a wrong key or a wrong value shows in
    // the comparison. A key without a row comes back as the key itself, which is why names such as
    // "SK_RAIN" and "ST_BOW" are expected below.
    Table(TM::stringTable(), "[" + SkillTextRow("UI_CAHRACTER_SKILL_COOLTIME", "CD {0}") + "," +
                                 SkillTextRow("UI_CHARACTER_SKILL_DISTANCE", "DIST {0}") + "," +
                                 SkillTextRow("UI_CHARACTER_SKILL_WIDTH", "AREA {0}") + "," +
                                 SkillTextRow("UI_CHARACTER_SKILL_TARGET_COUNT", "TGT {0}") + "," +
                                 SkillTextRow("UI_CHARACTER_SKILL_USE_TARGET_TYPE", "USE {0}") + "," +
                                 SkillTextRow("UI_CHARACTER_SKILL_HIT_COUNT", "HIT {0}") + "," +
                                 SkillTextRow("UI_STRING_PVE_FDMG_FACTER", "PVE {0}") + "," +
                                 SkillTextRow("UI_STRING_PVP_FDMG_FACTER", "PVP {0}") + "," +
                                 SkillTextRow("UI_STRING_TARGETTYPE_ENEMY", "enemies") + "," +
                                 SkillTextRow("UI_SKILL_LIMIT_CONDITION", "Lv {0}") + "," +
                                 SkillTextRow("UI_STANCE_LIMIT_CONDITION", "get {0}") + "," +
                                 SkillTextRow("UI_CHARACTER_SKILL_ATK_FROM_TYPE_DESC", "form {0}") + "," +
                                 SkillTextRow("UI_STRING_ATK_FORM_TYPE_FORMAT_RANGE_ATK", "ranged") + "," +
                                 SkillTextRow("UI_CHARACTER_SKILL_NORMAL_HIT_DAMAGE", "dmg {0}") + "," +
                                 SkillTextRow("UI_CHARACTER_SKILL_NORMAL_HIT_COUNT", "hits {0}/{1}/{2}") + "," +
                                 SkillTextRow("UI_CHARACTER_SKILL_NORMAL_HIT_SPEED", "speed {0}") + "," +
                                 SkillTextRow("HUD_CRI", "crit +{0}") + "," + SkillTextRow("HUD_ATK", "atk +{0}") + "," +
                                 SkillTextRow("SK_NAME_10", "Slash") + "," + SkillTextRow("ITEM_BOOK", "Book") + "]");
    // Skill 20 is the one that links to 21, and 30 is the one whose link fails. Skills 900 and 901
    // are the attack and the passive of stance 1.
    Table(TM::skillBasicTable(), R"([
      {"SKILL_INDEX":10,"SKILL_CODE":"Slash","SKILL_NAME_STRKEY":"SK_NAME_10","SKILL_USE_TARGET_TYPE":"ENEMY","COMBO_MAX_COUNT_DESC":2,"COOL_TIME":5000},
      {"SKILL_INDEX":11,"SKILL_CODE":"Wall","SKILL_USE_TARGET_TYPE":"ENEMY"},
      {"SKILL_INDEX":20,"SKILL_CODE":"Rain","SKILL_NAME_STRKEY":"SK_RAIN","SKILL_USE_TARGET_TYPE":"ENEMY"},
      {"SKILL_INDEX":21,"SKILL_CODE":"RainArea","SKILL_USE_TARGET_TYPE":"ENEMY","COMBO_MAX_COUNT_DESC":7},
      {"SKILL_INDEX":30,"SKILL_CODE":"Broken","SKILL_USE_TARGET_TYPE":"ENEMY"},
      {"SKILL_INDEX":900,"SKILL_CODE":"Basic"},{"SKILL_INDEX":901,"SKILL_CODE":"Passive"}])");
    // Level 2 of skill 11 names ability value 999, which has no row; that is the case of the
    // missing factors.
    Table(TM::skillLevelTable(), R"([
      {"SKILL_INDEX":10,"SKILL_LEVEL_INDEX":3,"SPEND_SP":40,"SKILL_USE_DISTANCE":4.5,"TARGET_PATTERN_TYPE":"DOUNUT","SKILL_WIDTH":2,"SKILL_LENGTH":3,"SKILL_TARGET_COUNT":3,"SKILL_ABILITYVALUE_INDEX_01":100,"REQUIRE_CHARACTER_LEVEL":12},
      {"SKILL_INDEX":11,"SKILL_LEVEL_INDEX":1,"TARGET_PATTERN_TYPE":"RECT","SKILL_WIDTH":2,"SKILL_LENGTH":3,"SKILL_TARGET_COUNT":3,"SKILL_ABILITYVALUE_INDEX_01":400},
      {"SKILL_INDEX":11,"SKILL_LEVEL_INDEX":2,"TARGET_PATTERN_TYPE":"CIRCLE","SKILL_WIDTH":2,"SKILL_LENGTH":3,"SKILL_ABILITYVALUE_INDEX_01":999},
      {"SKILL_INDEX":20,"SKILL_LEVEL_INDEX":1,"SPEND_SP":9,"SKILL_ABILITYVALUE_INDEX_01":200},
      {"SKILL_INDEX":21,"SKILL_LEVEL_INDEX":1,"SKILL_USE_DISTANCE":8,"SKILL_ABILITYVALUE_INDEX_01":100},
      {"SKILL_INDEX":30,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":300},
      {"SKILL_INDEX":900,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":500},
      {"SKILL_INDEX":901,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":601,"SKILL_ABILITYVALUE_INDEX_02":602,"SKILL_ABILITYVALUE_INDEX_03":603}])");
    // For an AREA ability the first value is the index of a linked skill: 200 leads to skill 21,
    // while 300 leads to 31, which has no rows. Row 603 has ability index 0 and so adds no line to
    // a stance's options.
    Table(TM::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":100,"SKILL_ABILITY_INDEX":1,"PVE_FDMG_FACTER":150,"PVP_FDMG_FACTER":80},
      {"SKILL_ABILITYVALUE_INDEX":400,"SKILL_ABILITY_INDEX":400,"PVE_FDMG_FACTER":1,"PVP_FDMG_FACTER":2},
      {"SKILL_ABILITYVALUE_INDEX":200,"SKILL_ABILITY_INDEX":7,"ABILITY_TYPE_VALUE_01":21},
      {"SKILL_ABILITYVALUE_INDEX":300,"SKILL_ABILITY_INDEX":7,"ABILITY_TYPE_VALUE_01":31},
      {"SKILL_ABILITYVALUE_INDEX":500,"SKILL_ABILITY_INDEX":15,"ABILITY_TYPE_VALUE_01":120,"FORM_TYPE":"RANGE_ATK"},
      {"SKILL_ABILITYVALUE_INDEX":601,"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE_VALUE_01":5},
      {"SKILL_ABILITYVALUE_INDEX":602,"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE_VALUE_01":12},
      {"SKILL_ABILITYVALUE_INDEX":603,"SKILL_ABILITY_INDEX":0,"ABILITY_TYPE_VALUE_01":9}])");
    // The type decides how a stance's damage is written: DMG (15) gives the plain number, NONE
    // (16) adds a percent sign.
    Table(TM::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"NONE"},{"SKILL_ABILITY_INDEX":7,"ABILITY_TYPE":"AREA"},
      {"SKILL_ABILITY_INDEX":15,"ABILITY_TYPE":"DMG"},{"SKILL_ABILITY_INDEX":16,"ABILITY_TYPE":"NONE"},
      {"SKILL_ABILITY_INDEX":2,"HUD_NAME_STRKEY":"HUD_CRI"},{"SKILL_ABILITY_INDEX":3,"HUD_NAME_STRKEY":"HUD_ATK"}])");
    // The passive skill 555 of stance 2 has no row, so its option lines cannot be built.
    Table(TM::stanceBasicTable(), R"([
      {"STANCE_INDEX":1,"STANCE_CODE":"Bow","STANCE_NAME_STRKEY":"ST_BOW","STANCE_DESC_STRKEY":"ST_BOW_DESC","SKILL_INDEX":900,"PASSIVE_SKILL_INDEX":901,"COMBO_COUNT_01":1,"COMBO_COUNT_02":2,"COMBO_COUNT_03":3,"ASPD":1.2,"GET_ITEM_INDEX_01":77,"GET_ITEM_INDEX_02":78},
      {"STANCE_INDEX":2,"STANCE_CODE":"Gone","PASSIVE_SKILL_INDEX":555}])");
    // Both rows belong to stance 1, with attack 4 and 9, so the ratings test can tell which of
    // them was read.
    Table(TM::characterBasicStatus(), R"([
      {"CHARACTER_INDEX":5,"SKILL_INDEX_KEY":1,"STANCE_INDEX":1,"BASIC_ATK":4,"BASIC_DEF":3,"BASIC_ATKRANGE":5,"BASIC_SUPPORTABILITY":1,"BASIC_ENEMYCCABILITY":2},
      {"CHARACTER_INDEX":6,"SKILL_INDEX_KEY":1,"STANCE_INDEX":1,"BASIC_ATK":9}])");
    Table(TM::itemBasicTable(), R"([{"ITEM_INDEX":77,"ITEM_NAME_STRKEY":"ITEM_BOOK"}])");
    // A sprite's name is a fixed prefix followed by the row's code. RainArea has no sprite here,
    // so skill 20 can show an icon only by using its own code.
    Atlas(VORN::Consts::Temp::UIATLAS_ICON_SKILL, {"SPR_Icon_Skill_Slash", "SPR_Icon_Skill_Wall", "SPR_Icon_Skill_Rain"});
    Atlas(VORN::Consts::Temp::UIATLAS_ICON_STANCE, {"SPR_Icon_Stance_Bow"});
  }
  void TearDown() override {
    UIEntry_SkillInfoBase::SetSkillCooltimeSource(nullptr);
    uitest::UITest::TearDown();
  }

  // Clears before parsing, so a test can also call it halfway through to replace a table's rows,
  // as the stance tooltip test does. Rows not repeated in the new text are gone.
  template <class T>
  static void Table(T* table, const std::string& json) {
    ASSERT_NE(table, nullptr);
    table->Clear();
    engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  }
  static void Atlas(const std::string& name, std::vector<std::string> sprites) {
    // The factory runs when the atlas is asked for, after this function has returned, so the name
    // and the sprite list are captured by value.
    engine::AssetCatalogue::RegisterAsset(name, [name, sprites] {
      auto atlas = std::make_unique<engine::SpriteAtlas>(name);
      for (const auto& s : sprites) atlas->Add(s);
      return atlas;
    });
    // The locators are refreshed after the registration so that the asset manager can find the new
    // name.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }

  static std::string Text(const engine::Ref<Arvelin::UITextTMP>& label) { return label ? label->text() : "<none>"; }
  static bool Active(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  // The shown option lines, in order.
  static Strings Options(const UIEntry_SkillInfoBase& panel) {
    Strings out;
    for (const auto& label : panel._txtSkillOptions)
      if (Active(label.Get())) out.push_back(label->text());
    return out;
  }
  UIEntry_SkillInfoBase* Panel() {
    engine::GameObject* go = engine::GameObject::Create("Panel");
    return VORN::BuildSkillInfoPanel(*go);
  }
  // The four frames let the icon load, because the panel stays invisible until it has arrived.
  static void SetUpPanel(UIEntry_SkillInfoBase* panel, int64_t skill, int16_t level) {
    panel->Setup(engine::AnyList{engine::Any(skill), engine::Any(level)});
    Tick(4);
  }

  VORN::EventManager* bus = nullptr;
};

TEST_F(SkillStanceInfoTest, CooldownIsShownInTenthsWithHalvesToEven) {
  struct Case {
    float seconds;
    float shown;
  };
  // Tenths are rounded to the nearest, and a half goes to the even one: 12.25 is 122.5 tenths and
  // becomes 122, 12.35 is 123.5 and becomes 124, 2.05 is 20.5 and becomes 20. 12.26 is no half, so
  // it goes up to 12.3.
  for (const Case& c : {Case{12.25f, 12.2f}, Case{12.35f, 12.4f}, Case{0.0f, 0.0f}, Case{2.05f, 2.0f}, Case{7.0f, 7.0f},
                        Case{12.26f, 12.3f}}) {
    EXPECT_EQ(UIEntry_SkillInfoBase::ShownCooltime(c.seconds), c.shown) << c.seconds;
  }
  UIEntry_SkillInfoBase* panel = Panel();
  SetUpPanel(panel, 10, 3);
  EXPECT_EQ(Text(panel->_txtCoolDown), "CD 5") << "without the client state: the skill row's 5000 ms";
  // Once a source is set its seconds win over the row's 5000 ms, and they go through the same
  // rounding: 12.35 is shown as 12.4. Other skills get -1 from this source.
  UIEntry_SkillInfoBase::SetSkillCooltimeSource([](int64_t skill) { return skill == 10 ? 12.35f : -1.0f; });
  SetUpPanel(panel, 10, 3);
  EXPECT_EQ(Text(panel->_txtCoolDown), "CD 12.4");
}

TEST_F(SkillStanceInfoTest, PanelShowsHeadLinesFactorsAndOptions) {
  UIEntry_SkillInfoBase* panel = Panel();
  // Calls Setup directly, because SetUpPanel would run the frames after which the hidden state can
  // no longer be seen.
  panel->Setup(engine::AnyList{engine::Any(int64_t{10}), engine::Any(int16_t{3})});
  EXPECT_TRUE(Active(panel));
  EXPECT_FALSE(panel->IsRevealed()) << "hidden until the icon arrives";
  EXPECT_EQ(panel->_canvasGroup->alpha(), 0.0f);
  Tick(4);
  ASSERT_TRUE(panel->IsRevealed());
  EXPECT_EQ(panel->_canvasGroup->alpha(), 1.0f);
  ASSERT_NE(panel->_imgSkillIcon->sprite(), nullptr);
  EXPECT_EQ(panel->_imgSkillIcon->sprite()->name(), "SPR_Icon_Skill_Slash");
  EXPECT_EQ(Text(panel->_txtSkillName), "Slash");
  EXPECT_EQ(Text(panel->_txtSkillLevel), "LV.3");
  EXPECT_EQ(Text(panel->_txtSpValue), "SP 40");
  EXPECT_EQ(Text(panel->_txtRequireCharLv), "Lv 12");
  // Both factors come from ability value row 100, which the level row of skill 10 names.
  EXPECT_EQ(Text(panel->_txtSkillFacters[0]), "PVE 150");
  EXPECT_EQ(Text(panel->_txtSkillFacters[1]), "PVP 80");
  // DOUNUT: width 2 + length 3.
  EXPECT_EQ(Options(*panel), (Strings{"DIST 4.5", "AREA 5", "TGT 3", "USE enemies", "HIT 2"}));

  // Both cases reuse the panel that has just shown skill 10, so its five option lines and its
  // factors must be taken back where skill 11 has none.
  struct Case {
    int16_t level;
    Strings options;
    bool factors;
  };
  // RECT shows the length; ability 400 has no target lines; a missing
  // ability value row hides the factors of the skill shown before.
  for (const Case& c : {Case{1, {"AREA 3"}, true}, Case{2, {"AREA 2"}, false}}) {
    // A new capture for each case, so an error of one is not counted in the other.
    engine::LogCapture log;
    SetUpPanel(panel, 11, c.level);
    EXPECT_EQ(Options(*panel), c.options) << "level " << c.level;
    EXPECT_EQ(Active(panel->_txtSkillFacters[0].Get()), c.factors) << "level " << c.level;
    // The error has to appear in exactly the case where the factors are hidden.
    EXPECT_EQ(log.Count(engine::LogType::Error, "no ability value row") > 0, !c.factors);
  }
}

// Skill 20 leads through ability value 200 and the AREA ability 7 to skill 21. Name, SP and icon
// stay those of skill 20; the option lines and the factors come from 21, whose own ability value
// row is 100, hence "PVE 150".
TEST_F(SkillStanceInfoTest, LinkedAreaSkillGivesDescriptionAndOptions) {
  UIEntry_SkillInfoBase* panel = Panel();
  SetUpPanel(panel, 20, 1);
  EXPECT_EQ(Text(panel->_txtSkillName), "SK_RAIN") << "its own name";
  EXPECT_EQ(Text(panel->_txtSpValue), "SP 9") << "its own SP";
  ASSERT_NE(panel->_imgSkillIcon->sprite(), nullptr);
  EXPECT_EQ(panel->_imgSkillIcon->sprite()->name(), "SPR_Icon_Skill_Rain") << "its own icon";
  // The panel goes on naming the skill it was asked for, not the linked one.
  EXPECT_EQ(panel->_skillTableIndex, 20);
  EXPECT_EQ(Options(*panel), (Strings{"DIST 8", "USE enemies", "HIT 7"})) << "the linked skill's lines";
  EXPECT_EQ(Text(panel->_txtSkillFacters[0]), "PVE 150");
}

TEST_F(SkillStanceInfoTest, MissingRowsHideThePanelAndAreLogged) {
  struct Case {
    const char* what;
    int64_t skill;
    int16_t level;
  };
  for (const Case& c : {Case{"no level row", 10, 9}, Case{"no skill row", 77, 1},
                        Case{"linked skill without its level", 30, 1}}) {
    // A new panel each time, since a failed set-up leaves the panel inactive and would hide the
    // result of the next case.
    UIEntry_SkillInfoBase* panel = Panel();
    engine::LogCapture log;
    SetUpPanel(panel, c.skill, c.level);
    EXPECT_FALSE(Active(panel)) << c.what;
    // Exactly one error: the set-up stops at the first missing row and does not go on to report
    // others that depend on it.
    EXPECT_EQ(log.Count(engine::LogType::Error, "UIEntry_SkillInfoBase"), 1u) << c.what;
  }
  UIEntry_SkillInfoBase* panel = Panel();
  panel->Setup(engine::AnyList{});
  EXPECT_TRUE(Active(panel)) << "no arguments: nothing happens";
}

// The third argument is told apart by its type: an alignment, followed by a world position, sets
// the pivot, while a Vector2 is a screen point and centres the pivot on it. The cases run in order
// on a window that keeps its last placement.
TEST_F(SkillStanceInfoTest, SkillTooltipPlacement) {
  using V2 = engine::Vector2;
  using V3 = engine::Vector3;
  // The screen is 1280 x 720 with the window canvas centred on it; every
  // point below keeps the panel on screen.
  struct Case {
    const char* what;
    engine::AnyList args;
    V2 pivot;
    V3 at;
  };
  // The alignment names the panel's corner that lands on the point: LowerLeft gives pivot (0, 0),
  // UpperRight gives (1, 1).
  const std::vector<Case> cases = {
      {"alignment and world position", {int64_t{10}, int16_t{3}, eAlignmentType::LowerLeft, V3(700, 400, 0)}, {0, 0}, {700, 400, 0}},
      {"a screen point", {int64_t{10}, int16_t{3}, V2(600, 300)}, {0.5f, 0.5f}, {600, 300, 0}},
      {"upper right", {int64_t{10}, int16_t{3}, eAlignmentType::UpperRight, V3(900, 500, 0)}, {1, 1}, {900, 500, 0}},
  };
  for (const Case& c : cases) {
    auto* popup = Open<VORN::UIPopup_SkillTooltip>(c.args);
    ASSERT_NE(popup, nullptr);
    VORN::UIEntry_SkillInfoBase* info = popup->_info.Get();
    EXPECT_EQ(info->Rect()->pivot(), c.pivot) << c.what;
    EXPECT_EQ(info->CachedTransform()->position(), c.at) << c.what;
    UIManager::CloseWindow<VORN::UIPopup_SkillTooltip>(false);
    // Lets the closing finish before the tooltip is opened again.
    Tick(3);
  }
  // Another value places nothing; the panel stays where it was.
  auto* popup = Open<VORN::UIPopup_SkillTooltip>(engine::AnyList{int64_t{10}, int16_t{3}, std::string("x")});
  // (900, 500) is the position of the last case in the table above, so a case added after it
  // changes this number.
  EXPECT_EQ(popup->_info->CachedTransform()->position(), V3(900, 500, 0));
  UIManager::CloseWindow<VORN::UIPopup_SkillTooltip>(false);
  Tick(3);
  // Skill and level only: centred on the popup.
  popup = Open<VORN::UIPopup_SkillTooltip>(engine::AnyList{int64_t{10}, int16_t{3}});
  // Unlike an unknown third value, a missing one does reset the placement that was left over.
  EXPECT_EQ(popup->_info->Rect()->pivot(), V2(0.5f, 0.5f));
  EXPECT_EQ(popup->_info->Rect()->anchoredPosition(), V2(0, 0));
}

TEST_F(SkillStanceInfoTest, TooltipsStayOnScreenAndHideOnBarrackBack) {
  auto* skill = Open<VORN::UIPopup_SkillTooltip>(
      engine::AnyList{int64_t{10}, int16_t{3}, eAlignmentType::LowerLeft, engine::Vector3(5000, 400, 0)});
  ASSERT_NE(skill, nullptr);
  const float width = skill->_info->Rect()->rect().width;
  // The canvas is 1280 wide and centred, so its right edge is at local x 640. With the pivot at
  // the lower left, x is the panel's left edge, and the largest value that keeps all of it visible
  // is 640 minus its width.
  EXPECT_EQ(skill->_info->CachedTransform()->localPosition().x, 640.0f - width) << "pulled back to the right edge";
  auto* stance = Open<VORN::UIPopup_StanceTooltip>(engine::AnyList{int64_t{1}, engine::Vector3(640, 360, 0)});
  ASSERT_NE(stance, nullptr);
  EXPECT_TRUE(skill->IsShow());
  EXPECT_TRUE(stance->IsShow());
  // Both tooltips are open when the event is raised once on the shared event manager, so each of
  // them has to react to it by itself.
  bus->OnCallEvent(VORN::eEventType::BARRACK_START_UI_BACK);
  EXPECT_FALSE(skill->IsShow());
  EXPECT_FALSE(stance->IsShow());
}

TEST_F(SkillStanceInfoTest, StanceTooltipLinesAndCondition) {
  // Loaded once, so its root has taken its place on the screen.
  Open<VORN::UIPopup_StanceTooltip>(engine::AnyList{int64_t{1}});
  UIManager::CloseWindow<VORN::UIPopup_StanceTooltip>(false);
  Tick(3);
  // The alignment gives the corner at the point, here the lower right one, so the pivot is x 1 and
  // y 0.
  auto* popup = Open<VORN::UIPopup_StanceTooltip>(
      engine::AnyList{int64_t{1}, eAlignmentType::LowerRight, engine::Vector3(700, 400, 0)});
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_tooltipRect->pivot(), engine::Vector2(1, 0));
  EXPECT_EQ(popup->_tooltipRect->transform()->position(), engine::Vector3(700, 400, 0));
  // Ranged form, two passive abilities (the third has index 0), a flat
  // damage without "%", combo counts and speed; no break after the last.
  EXPECT_EQ(Text(popup->_txtStanceOption), "form ranged\ncrit +5\natk +12\ndmg 120\nhits 1/2/3\nspeed 1.2");
  EXPECT_EQ(Text(popup->_txtRequireCharLv), "get Book") << "item 78 is unknown: item 77 names the condition";
  Tick(4);
  ASSERT_TRUE(Active(popup->_imgStance.Get()));
  EXPECT_EQ(popup->_imgStance->sprite()->name(), "SPR_Icon_Stance_Bow");

  // A percentage ability shows the sign; a tier level is the condition.
  Table(TM::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":500,"SKILL_ABILITY_INDEX":16,"ABILITY_TYPE_VALUE_01":30}])");
  // The value table now holds row 500 alone. The form line goes because that row has no FORM_TYPE,
  // and the passive lines go because 601 to 603 are missing. Combo counts left out of the stance
  // row are written as 0, giving "1/0/0".
  Table(TM::stanceBasicTable(), R"([
      {"STANCE_INDEX":1,"STANCE_CODE":"Bow","SKILL_INDEX":900,"PASSIVE_SKILL_INDEX":901,"COMBO_COUNT_01":1,"ASPD":0.5,"GET_TIER_LEVEL":4}])");
  popup = Open<VORN::UIPopup_StanceTooltip>(engine::AnyList{int64_t{1}, engine::Vector2(600, 300)});
  EXPECT_EQ(Text(popup->_txtStanceOption), "dmg 30<color=#F07319>%</color>\nhits 1/0/0\nspeed 0.5");
  // With a tier level in the row and no item, the condition is the level text, not the "get" text
  // used for items.
  EXPECT_EQ(Text(popup->_txtRequireCharLv), "Lv 4");
  EXPECT_EQ(popup->_tooltipRect->transform()->position(), engine::Vector3(600, 300, 0)) << "the screen point in the popup's plane";

  // The capture starts only here, so errors logged by the openings above are not in the count.
  engine::LogCapture log;
  popup = Open<VORN::UIPopup_StanceTooltip>(engine::AnyList{int64_t{2}});
  EXPECT_EQ(Text(popup->_txtStanceOption), "") << "no passive row: cleared and left";
  EXPECT_EQ(log.Count(engine::LogType::Error, "UIPopup_StanceTooltip"), 1u);
}

// Covers two panels: the compact one, which lists the passive's abilities and hides itself by
// scale, and the ratings one, which hides parts of itself or its whole object.
TEST_F(SkillStanceInfoTest, StancePanels) {
  engine::GameObject* go = engine::GameObject::Create("Compact");
  engine::EnsureRectTransform(go);
  auto* compact = go->AddComponent<VORN::UIEntry_StanceTooltip>();
  for (size_t i = 0; i < compact->_txtStanceOptions.size(); ++i) {
    engine::GameObject* label = engine::GameObject::Create("opt");
    label->transform()->SetParent(go->transform(), false);
    compact->_txtStanceOptions[i] = label->AddComponent<Arvelin::UITextTMP>();
    // The old text makes it visible whether a set-up clears the labels it has no line for.
    compact->_txtStanceOptions[i]->SetText("old");
  }
  compact->Setup(engine::AnyList{int64_t{1}});
  EXPECT_EQ(compact->LocalScale(), engine::Vector3(0, 0, 0)) << "invisible until the icon arrives";
  Strings texts;
  for (const auto& l : compact->_txtStanceOptions) texts.push_back(l->text());
  // The passive's first two abilities fill the first labels in order. The third has index 0 and
  // gives no line, so three labels end up empty.
  EXPECT_EQ(texts, (Strings{"crit +5", "atk +12", "", "", ""}));
  Tick(4);
  EXPECT_EQ(compact->LocalScale(), engine::Vector3(1, 1, 1));

  engine::LogCapture log;
  compact->Setup(engine::AnyList{int64_t{2}});
  // The panel was at full scale a moment ago, so the set-up has to hide it first and bring it back
  // only on success.
  EXPECT_EQ(compact->LocalScale(), engine::Vector3(0, 0, 0)) << "a stance without its passive stays invisible";
  EXPECT_EQ(log.Count(engine::LogType::Error, "UIEntry_StanceTooltip"), 1u);

  engine::GameObject* rgo = engine::GameObject::Create("Ratings");
  // This panel is built without a registered template: DeclareFields lists the widgets and Bind
  // attaches them to the component. Both have to run before Setup, which writes into those labels.
  engine::TemplateContext t("ratings", *rgo);
  auto* ratings = rgo->AddComponent<VORN::UIEntry_StanceInfoBase>();
  engine::WidgetFields<VORN::UIEntry_StanceInfoBase> fields;
  VORN::UIEntry_StanceInfoBase::DeclareFields(fields);
  fields.Bind(t, *ratings);
  ratings->Setup(engine::AnyList{int64_t{1}});
  EXPECT_EQ(Text(ratings->_txtStanceName), "ST_BOW");
  // Each rating is written as its label key, a colon and the value from the status row; the second
  // row would have given 9.
  EXPECT_EQ(Text(ratings->_txtStanceAtk), "UI_CHARACTER_ATK : 4") << "the first status row of the stance";
  EXPECT_EQ(Text(ratings->_txtStanceEnemyCCability), "UI_CHARACTER_ENEMYCC : 2");
  Tick(4);
  ASSERT_NE(ratings->_imgStanceIcon->sprite(), nullptr);
  ratings->Setup(engine::AnyList{int64_t{2}});
  EXPECT_FALSE(Active(ratings->_txtStanceAtk.Get())) << "no status row: the ratings are hidden";
  // The same panel goes on from stance 2, which lacks only a status row, to stance 3, which has no
  // row at all; now the whole object is switched off and not just the ratings.
  ratings->Setup(engine::AnyList{int64_t{3}});
  EXPECT_FALSE(Active(ratings)) << "no stance row: the panel is hidden";
}

}  // namespace
