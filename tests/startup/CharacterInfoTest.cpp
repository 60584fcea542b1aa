// The character information popup over a small hero, stance and skill
// table: stance toggles, the stance lines, skill slots with their
// press-and-hold panel, the barrack hall's touch switch and missing rows.
#include <memory>
#include <string>
#include <vector>

#include "engine/TextAsset.h"
#include "framework/BaseAssetManager.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "startup/UIPopup_CharacterInfo.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tests/ui/UITestSupport.h"

namespace {

using VORN::UIPopup_CharacterInfo;
using TM = VORN::TableManager;
using Strings = std::vector<std::string>;

// The same text goes into all three language columns, so the expected strings hold whichever of
// them is active. Nothing is escaped, so key and text must not contain quotes or backslashes.
std::string InfoStringRow(const std::string& key, const std::string& text) {
  return R"({"STRKEY":")" + key + R"(","KO_KR":")" + text + R"(","ID_ID":")" + text + R"(","EN_US":")" + text + R"("})";
}

// Fills small tables whose rows point at each other: hero to stances, stance to skills, skill
// level to ability values, value to ability. The tests open the popup for one hero and read its
// widgets directly.
class character_info : public uitest::UITest {
 protected:
  void SetUp() override {
    uitest::UITest::SetUp();
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    touches = std::make_shared<std::vector<bool>>();
    // The handler holds its own share of the list and not the fixture, so it stays valid for as
    // long as the subscription, which is tied to bus.
    auto seen = touches;
    rx::AddTo(VORN::EventManager::OnEventAsObservable<VORN::cBarrackCharacterTouchActive>(
                  VORN::eEventType::BARRACK_CHARACTER_TOUCH)
                  .Subscribe([seen](const std::shared_ptr<VORN::cBarrackCharacterTouchActive>& e) {
                    if (e) seen->push_back(e->_active);
                  }),
              bus);
    VORN::RegisterCharacterInfoTemplates();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    std::string strings = "[";
    for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{
             {"UI_CHARACTER_SKILL_ATK_FROM_TYPE_DESC", "form {0}"},
             {"UI_STRING_ATK_FORM_TYPE_FORMAT_MELEE_ATK", "melee"},
             {"UI_CHARACTER_SKILL_NORMAL_HIT_DAMAGE", "dmg {0}"},
             {"UI_CHARACTER_SKILL_NORMAL_HIT_COUNT", "hits {0}/{1}/{2}"},
             {"UI_CHARACTER_SKILL_NORMAL_HIT_SPEED", "speed {0}"},
             {"UI_CHARACTER_SKILL_NORMAL_HIT_DISTANCE", "range {0}"},
             {"HUD_A", "a +{0}"}, {"HUD_B", "b +{0}"}, {"HUD_C", "c +{0}"}, {"HERO_100", "Aria"}}) {
      // The text starts as "[", one character long, so the first row gets no comma and each later
      // one does.
      strings += (strings.size() > 1 ? "," : "") + InfoStringRow(k, v);
    }
    Table(TM::stringTable(), strings + "]");
    uitest::RegisterAtlas(VORN::Consts::Temp::UIATLAS_ICON_SKILL,
                          {"SPR_Icon_Skill_A", "SPR_Icon_Skill_B", "SPR_Icon_Skill_C", "SPR_Icon_Skill_D"});
    uitest::RegisterAtlas(VORN::Consts::Temp::UIATLAS_ICON_STANCE, {"SPR_Icon_Stance_Sword", "SPR_Icon_Stance_Staff"});
    // Each hero stands for one case: 100 has two stances that can be viewed, 101 has no second
    // one, the first stance of 102 is hidden, and the first of 103 points at row 77, which is not
    // in the stance table.
    Table(TM::characterBasicTable(), R"([
      {"CHARACTER_INDEX":100,"CHARACTER_NAME_STRKEY":"HERO_100","CHARACTER_DESC_STRKEY":"HERO_100_DESC","STANCE_INDEX01":1,"STANCE_INDEX02":2},
      {"CHARACTER_INDEX":101,"STANCE_INDEX01":1,"STANCE_INDEX02":0},
      {"CHARACTER_INDEX":102,"STANCE_INDEX01":3,"STANCE_INDEX02":2},
      {"CHARACTER_INDEX":103,"STANCE_INDEX01":77,"STANCE_INDEX02":2}])");
    // Stance 2 lists its skills as 13, 12, 11, 10, the reverse of the table's order, so a test can
    // tell whether the slots follow the stance. It has no combo counts, which should then read as
    // 0.
    Table(TM::stanceBasicTable(), R"([
      {"STANCE_INDEX":1,"STANCE_CODE":"Sword","STANCE_USE_TYPE":"VIEW","STANCE_DESC_STRKEY":"ST_1_DESC","SKILL_INDEX":900,"PASSIVE_SKILL_INDEX":901,
       "COMBO_COUNT_01":1,"COMBO_COUNT_02":2,"COMBO_COUNT_03":3,"ASPD":1.2,"ATTACK_RANGE":3.5,"SKILL_INDEX_01":10,"SKILL_INIT_LEVEL_01":1,"SKILL_INDEX_02":11,"SKILL_INIT_LEVEL_02":2},
      {"STANCE_INDEX":2,"STANCE_CODE":"Staff","STANCE_USE_TYPE":"VIEW","SKILL_INDEX":910,"PASSIVE_SKILL_INDEX":911,"ASPD":0.8,"ATTACK_RANGE":9,
       "SKILL_INDEX_01":13,"SKILL_INDEX_02":12,"SKILL_INDEX_03":11,"SKILL_INDEX_04":10},
      {"STANCE_INDEX":3,"STANCE_CODE":"Hidden","STANCE_USE_TYPE":"HIDE","SKILL_INDEX":900,"PASSIVE_SKILL_INDEX":901}])");
    // The code ends the sprite's name: skill 10 has code A and is expected to show
    // SPR_Icon_Skill_A from the atlas registered above.
    Table(TM::skillBasicTable(), R"([{"SKILL_INDEX":10,"SKILL_CODE":"A"},{"SKILL_INDEX":11,"SKILL_CODE":"B"},
      {"SKILL_INDEX":12,"SKILL_CODE":"C"},{"SKILL_INDEX":13,"SKILL_CODE":"D"}])");
    // Stance 1 has skill 900, whose level 1 row names value 500, an amount of 120 on ability 15,
    // shown as "dmg 120". Stance 2 goes from 910 to value 510 and ability 16, shown as 40 with a
    // percent sign.
    Table(TM::skillLevelTable(), R"([
      {"SKILL_INDEX":900,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":500},
      {"SKILL_INDEX":901,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":601,"SKILL_ABILITYVALUE_INDEX_02":602,"SKILL_ABILITYVALUE_INDEX_03":603},
      {"SKILL_INDEX":910,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":510},
      {"SKILL_INDEX":911,"SKILL_LEVEL_INDEX":1},
      {"SKILL_INDEX":11,"SKILL_LEVEL_INDEX":2,"SPEND_SP":5}])");
    Table(TM::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":500,"SKILL_ABILITY_INDEX":15,"ABILITY_TYPE_VALUE_01":120,"FORM_TYPE":"MELEE_ATK"},
      {"SKILL_ABILITYVALUE_INDEX":510,"SKILL_ABILITY_INDEX":16,"ABILITY_TYPE_VALUE_01":40},
      {"SKILL_ABILITYVALUE_INDEX":601,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":5},
      {"SKILL_ABILITYVALUE_INDEX":602,"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE_VALUE_01":6},
      {"SKILL_ABILITYVALUE_INDEX":603,"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE_VALUE_01":7}])");
    Table(TM::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":15,"ABILITY_TYPE":"DMG"},{"SKILL_ABILITY_INDEX":16,"ABILITY_TYPE":"NONE"},
      {"SKILL_ABILITY_INDEX":1,"HUD_NAME_STRKEY":"HUD_A"},{"SKILL_ABILITY_INDEX":2,"HUD_NAME_STRKEY":"HUD_B"},
      {"SKILL_ABILITY_INDEX":3,"HUD_NAME_STRKEY":"HUD_C"}])");
  }

  template <class T>
  static void Table(T* table, const std::string& json) {
    ASSERT_NE(table, nullptr);
    // Rows left from an earlier fill are dropped first, so a lookup can only find what the test
    // wrote.
    table->Clear();
    engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  }
  // Looks at the object's own switch and not at its parents', and a missing component counts as
  // hidden.
  static bool Active(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  // The sprite each shown skill slot's icon carries.
  static Strings SkillIcons(const UIPopup_CharacterInfo& p) {
    Strings out;
    // Hidden slots are left out, so the list is as long as the number of skills shown. ShownSkills
    // keeps an entry for every slot instead.
    for (const auto& s : p._slotSkill)
      if (Active(s.Get())) out.push_back(IconOf(s->_imgSkillIcon.Get()));
    return out;
  }
  static std::string IconOf(const Arvelin::UIImage* image) {
    // A missing image or sprite becomes a word, so a comparison prints a readable difference and
    // does not crash.
    return image && image->sprite() ? image->sprite()->name() : "<none>";
  }
  static std::vector<bool> ShownSkills(const UIPopup_CharacterInfo& p) {
    std::vector<bool> out;
    for (const auto& s : p._slotSkill) out.push_back(Active(s.Get()));
    return out;
  }
  UIPopup_CharacterInfo* OpenHero(int64_t index) {
    // A popup still open from an earlier hero is closed first and given three frames, so each hero
    // is shown by a fresh opening and not by a window already on screen.
    if (auto* open = UIManager::GetWindow<UIPopup_CharacterInfo>(); open && open->IsShow()) {
      UIManager::CloseWindow<UIPopup_CharacterInfo>(false);
      Tick(3);
    }
    UIManager::OpenWindow<UIPopup_CharacterInfo>(engine::AnyList{index});
    // The popup is filled and its first frames run before it is handed back, so callers can read
    // its widgets at once.
    Tick(6);
    return UIManager::GetWindow<UIPopup_CharacterInfo>();
  }

  VORN::EventManager* bus = nullptr;
  std::shared_ptr<std::vector<bool>> touches;
};

TEST_F(character_info, FirstStanceLinesSkillsAndTheHallTouch) {
  UIPopup_CharacterInfo* p = OpenHero(100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->_txtCharacterName->text(), "Aria");
  EXPECT_EQ(p->_txtCharacterDesc->text(), "HERO_100_DESC");
  EXPECT_TRUE(Active(p->_slotStance[0].Get()));
  EXPECT_TRUE(Active(p->_slotStance[1].Get()));
  EXPECT_TRUE(p->_slotStance[0]->isOn());
  EXPECT_FALSE(p->_slotStance[1]->isOn());
  // Three passive values in order, a flat damage without "%", every line ending in a break.
  EXPECT_EQ(p->_txtStanceOption->text(), "form melee\na +5\nb +6\nc +7\ndmg 120\nhits 1/2/3\nspeed 1.2\nrange 3.5\n");
  EXPECT_EQ(p->_txtStanceDesc->text(), "ST_1_DESC");
  EXPECT_EQ(ShownSkills(*p), (std::vector<bool>{true, true, false, false}));
  // Level 2 comes from the stance row's SKILL_INIT_LEVEL_02, which goes with skill 11 in the
  // second slot.
  EXPECT_EQ(p->_slotSkill[1]->args().level, 2);
  EXPECT_EQ(SkillIcons(*p), (Strings{"SPR_Icon_Skill_A", "SPR_Icon_Skill_B"})) << "each skill's own icon";
  EXPECT_EQ(IconOf(p->_slotStance[0]->_imgStanceIcon.Get()), "SPR_Icon_Stance_Sword");
  EXPECT_EQ(IconOf(p->_slotStance[1]->_imgStanceIcon.Get()), "SPR_Icon_Stance_Staff");
  EXPECT_FALSE(Active(p->_entrySkillToolTip.Get())) << "hidden once the popup first runs";
  // The whole list is compared, so opening must send exactly one event, and that event must switch
  // the touches off.
  EXPECT_EQ(*touches, (std::vector<bool>{false})) << "the hall ignores hero taps while open";

  // The second toggle shows its stance: a percentage damage, four skills.
  p->_slotStance[1]->_toggle->SetIsOn(true);
  EXPECT_EQ(p->_stanceIndex, 2);
  EXPECT_FALSE(p->_slotStance[0]->isOn());
  // There is no form line, as value 510 has no FORM_TYPE, and no passive lines, as the level row
  // of skill 911 names no values. Such lines are left out, not shown empty.
  EXPECT_EQ(p->_txtStanceOption->text(), "dmg 40<color=#F07319>%</color>\nhits 0/0/0\nspeed 0.8\nrange 9\n");
  EXPECT_EQ(ShownSkills(*p), (std::vector<bool>{true, true, true, true}));
  // The slots are on or off as soon as the toggle changes; the icons are read a few frames later.
  Tick(3);
  EXPECT_EQ(SkillIcons(*p), (Strings{"SPR_Icon_Skill_D", "SPR_Icon_Skill_C", "SPR_Icon_Skill_B", "SPR_Icon_Skill_A"}))
      << "the slots' icons follow the stance shown";

  UIManager::CloseWindow<UIPopup_CharacterInfo>(false);
  Tick(3);
  EXPECT_EQ(touches->back(), true) << "closing gives the hall its taps back";
}

TEST_F(character_info, StanceTogglesShownOnlyForViewStances) {
  struct Case {
    int64_t hero;
    bool first, second;
    int64_t shownStance;
  };
  // Hero 102 is the odd case: its first stance is hidden, so only the second toggle shows, yet the
  // popup still describes stance 3.
  for (const Case& c : {Case{101, true, false, 1}, Case{102, false, true, 3}}) {
    UIPopup_CharacterInfo* p = OpenHero(c.hero);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Active(p->_slotStance[0].Get()), c.first) << c.hero;
    EXPECT_EQ(Active(p->_slotStance[1].Get()), c.second) << c.hero;
    EXPECT_EQ(p->_stanceIndex, c.shownStance) << "the first stance is shown all the same";
  }
}

TEST_F(character_info, PressedSkillShowsItsPanelAtTheSlotUntilReleased) {
  UIPopup_CharacterInfo* p = OpenHero(100);
  ASSERT_NE(p, nullptr);
  VORN::UISlot_CharacterInfoSkill* slot = p->_slotSkill[1].Get();
  // The slot is moved to a place of its own, so the position check below can only pass if the
  // panel was put there for this press.
  slot->SetWorldPos({700, 420, 0});
  // The finger on the slot, through the window's hit test.
  ASSERT_TRUE(engine::UITestDriver::TouchDown(slot->gameObject()));
  VORN::UIEntry_SkillInfoBase* info = p->_entrySkillToolTip.Get();
  EXPECT_TRUE(Active(info));
  // Skill 11 at level 2 is the second skill of stance 1, so the panel got its values from the slot
  // that was pressed.
  EXPECT_EQ(info->_skillTableIndex, 11);
  EXPECT_EQ(info->_skillLevel, 2);
  EXPECT_EQ(info->CachedTransform()->position(), engine::Vector3(700, 420, 0));
  // No frame runs between the release and the check, so the panel has to be hidden by the release
  // itself.
  engine::UITestDriver::TouchUp();
  EXPECT_FALSE(Active(info)) << "hidden at once";
}

TEST_F(character_info, MissingRowsAreLoggedAndHideWhatTheyWouldFill) {
  // Starts before the popup opens, because the missing rows are reported while it is being filled.
  engine::LogCapture log;
  UIPopup_CharacterInfo* p = OpenHero(103);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(Active(p->_txtStanceOption.Get())) << "no stance row: no stance lines";
  EXPECT_EQ(ShownSkills(*p), (std::vector<bool>{false, false, false, false}));
  // Exactly one line: the missing row must be reported, but not again for each widget that needed
  // it.
  EXPECT_EQ(log.Count(engine::LogType::Error, "no stance row 77"), 1u);
  // Stance 2 has its rows, so choosing it must bring back the text that the missing stance had
  // hidden.
  p->_slotStance[1]->_toggle->SetIsOn(true);
  EXPECT_TRUE(Active(p->_txtStanceOption.Get())) << "a stance with rows shows again";

  OpenHero(999);
  EXPECT_EQ(log.Count(engine::LogType::Error, "no character row 999"), 1u);
  // The window object can still be fetched after it closed itself, so the test asks whether it is
  // shown, not whether it exists.
  EXPECT_FALSE(UIManager::GetWindow<UIPopup_CharacterInfo>()->IsShow()) << "nothing to describe: closed";
}

}  // namespace
