// The skill, stance and ability cells over small skill, stance and family
// ability tables: levels, locks, selection, taps and the press-and-hold
// tooltips.
#include <memory>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/TextAsset.h"
#include "engine/ui/UITestDriver.h"
#include "messages/common/ContentRecords_records.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cFamilyAbilityLevelTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UIPopup_StanceTooltip.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UITextTMPEx.h"

namespace {

using TM = VORN::TableManager;
using VORN::cSkillData;
using VORN::cStanceData;
using Skill = std::shared_ptr<cSkillData>;

// Fixture that refills its tables before each test, so the expected numbers can be read off the
// rows below. A test makes one cell with Slot, hands it data and callbacks, then reads the cell's
// widgets back. Setup takes its arguments by position in an AnyList, and each cell type has its
// own order, so a list written for one cell does not fit another.
class ui_misc_SkillSlots : public uitest::UITest {
 protected:
  void SetUp() override {
    uitest::UITest::SetUp();
    // Slot asks the asset catalogue for a cell by its type name, so the templates are registered
    // before a test body runs.
    VORN::RegisterSkillSlotTemplates();
    Table(TM::skillBasicTable(), R"([{"SKILL_INDEX":10,"SKILL_CODE":"Slash"},{"SKILL_INDEX":11,"SKILL_CODE":"Wall"}])");
    // Skill 10 goes to level 3, skill 11 to level 5.
    Table(TM::skillLevelTable(), R"([{"SKILL_INDEX":10,"SKILL_LEVEL_INDEX":1},{"SKILL_INDEX":10,"SKILL_LEVEL_INDEX":2},
      {"SKILL_INDEX":10,"SKILL_LEVEL_INDEX":3},{"SKILL_INDEX":11,"SKILL_LEVEL_INDEX":3},{"SKILL_INDEX":11,"SKILL_LEVEL_INDEX":4}])");
    // Both stances of hero 5 start locked (they are earned with an item).
    Table(TM::stanceBasicTable(), R"([
      {"STANCE_INDEX":1,"STANCE_CODE":"Bow","STANCE_USE_TYPE":"VIEW","GET_TIER_LEVEL":10,"GET_ITEM_INDEX_01":9},
      {"STANCE_INDEX":2,"STANCE_CODE":"Axe","STANCE_USE_TYPE":"VIEW","GET_TIER_LEVEL":30,"GET_ITEM_INDEX_01":9}])");
    Table(TM::characterBasicTable(), R"([{"CHARACTER_INDEX":5,"STANCE_INDEX01":1,"STANCE_INDEX02":2}])");
    Table(TM::familyAbilityTable(), R"([
      {"FAMILY_ABILITY_INDEX":101,"FAMILY_ABILITY_CATEGORY":"ATTACK","STEP":1},
      {"FAMILY_ABILITY_INDEX":102,"FAMILY_ABILITY_CATEGORY":"ATTACK","STEP":2},
      {"FAMILY_ABILITY_INDEX":103,"FAMILY_ABILITY_CATEGORY":"ATTACK","STEP":3},
      {"FAMILY_ABILITY_INDEX":201,"FAMILY_ABILITY_CATEGORY":"DEFENSE","STEP":1}])");
    // Every ability has three levels.
    auto& levels = TM::customFamilyAbilityLevelTables();
    // These maps are built by hand, from ability index to level to row. The rows are null because
    // the tests need the level keys alone: keys 1 to 3 are what the ability test reads back as
    // MaxLevel() 3.
    levels.Clear();
    for (int64_t ability : {101, 102, 103, 201}) {
      levels.Add(ability, {});
      for (int16_t lv = 1; lv <= 3; ++lv) levels.Find(ability)->Add(lv, nullptr);
    }
  }
  // The level maps sit behind a static accessor, so entries left here would outlive this fixture.
  void TearDown() override {
    TM::customFamilyAbilityLevelTables().Clear();
    uitest::UITest::TearDown();
    VORN::DataManager::ResetForTests();
  }

  // Replaces a table's rows with the given JSON; clearing first keeps rows of an earlier test from
  // mixing in. A failed ASSERT leaves this helper only, so SetUp still goes on to the next table
  // after reporting it.
  template <class T>
  static void Table(T* table, const std::string& json) {
    ASSERT_NE(table, nullptr);
    table->Clear();
    engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  }
  // Instantiation is asynchronous, so two frames run before the result is read. The check is an
  // EXPECT because ASSERT needs a function returning void; after a failed load the null pointer is
  // returned to the test.
  template <class S>
  S* Slot() {
    auto handle = engine::AssetCatalogue::InstantiateAsync(S::StaticType().name);
    Tick(2);
    S* slot = handle.template ResultAs<S>();
    EXPECT_NE(slot, nullptr);
    return slot;
  }
  // A null component counts as not shown, so a false answer can mean a hidden object or a field
  // that was not bound.
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  template <class W>
  static std::string Text(const engine::Ref<W>& label) {
    return label ? label->text() : "<none>";
  }
  // True while the window is showing. HasWindow is the wider question: it stays true for a tooltip
  // that was loaded and then closed, and the tests below use the two together to tell these states
  // apart.
  static bool TooltipOpen() { return UIManager::HasOpenWindow<VORN::UIPopup_SkillTooltip>(); }
  static bool StanceTooltipOpen() { return UIManager::HasOpenWindow<VORN::UIPopup_StanceTooltip>(); }
};

// One cell goes through all the steps, and each builds on the state the last one left: the taps
// collected early on are counted again at the end to show that nothing was added.
TEST_F(ui_misc_SkillSlots, SkillCellShowsLevelSelectionAndLockAndATapReportsTheLock) {
  auto* slot = Slot<VORN::UISlot_SkillIcon>();
  const Skill skill = std::make_shared<cSkillData>(10, int16_t{3});
  std::vector<std::pair<Skill, bool>> taps;
  VORN::UISlot_SkillIcon::OnClick onClick = [&taps](Skill s, bool locked) { taps.emplace_back(s, locked); };
  slot->Setup(engine::AnyList{engine::Any(skill), engine::Any(onClick)});
  Tick(3);
  EXPECT_EQ(Text(slot->_txtLevel), "LV.3");
  EXPECT_FALSE(Shown(slot->_skillLock.Get()));
  // Selection follows the skill object, not its index.
  slot->ClearSelectItem(std::make_shared<cSkillData>(10, int16_t{3}));
  EXPECT_FALSE(Shown(slot->_select.Get()));
  slot->ClearSelectItem(skill);
  EXPECT_TRUE(Shown(slot->_select.Get()));

  // The first tap comes before the lock and the second after it. Both reach the callback, since
  // this cell reports its lock as the flag instead of swallowing the tap.
  engine::UITestDriver::Press(slot->GetButton()->gameObject());
  slot->RefreshSkillLock(true);
  EXPECT_TRUE(Shown(slot->_skillLock.Get()));
  Tick(10);  // past the button's click throttle
  engine::UITestDriver::Press(slot->GetButton()->gameObject());
  ASSERT_EQ(taps.size(), 2u);
  // Shared pointers compare by address, so this also checks that the callback gets the very object
  // given to Setup and not an equal copy.
  EXPECT_EQ(taps[0], std::make_pair(skill, false));
  EXPECT_EQ(taps[1], std::make_pair(skill, true));

  // A cell with a tap callback never opens the tooltip on a press.
  slot->OnPressStart();
  Tick(5);
  // HasWindow is stricter than TooltipOpen here: it shows that the press did not even load the
  // window, not just that it is closed.
  EXPECT_FALSE(UIManager::HasWindow<VORN::UIPopup_SkillTooltip>());
  slot->OnPressEnd();

  // An empty set-up clears the skill and the callback; the lock follows no skill.
  slot->Setup(engine::AnyList{});
  slot->RefreshSkillLock(true);
  EXPECT_EQ(Text(slot->_txtLevel), "");
  EXPECT_FALSE(Shown(slot->_skillLock.Get()));
  // Without this wait the throttle alone could swallow the press, and the unchanged count would
  // prove nothing about the cleared callback.
  Tick(10);
  engine::UITestDriver::Press(slot->GetButton()->gameObject());
  EXPECT_EQ(taps.size(), 2u);
}

// The cell is set up without a tap callback, which is what lets a press open the tooltip.
TEST_F(ui_misc_SkillSlots, SkillTooltipOpensOnPressAndAReleaseBeforeItLoadedStillClosesIt) {
  auto* slot = Slot<VORN::UISlot_SkillIcon>();
  slot->Setup(engine::AnyList{engine::Any(std::make_shared<cSkillData>(10, int16_t{2}))});
  // Released in the same frame: the window is still loading.
  slot->OnPressStart();
  slot->OnPressEnd();
  // Loading takes some frames, so nothing exists yet. Six frames later the window is there but
  // closed, which shows that the early release was not lost while it loaded.
  EXPECT_FALSE(UIManager::HasWindow<VORN::UIPopup_SkillTooltip>());
  Tick(6);
  ASSERT_TRUE(UIManager::HasWindow<VORN::UIPopup_SkillTooltip>());
  EXPECT_FALSE(TooltipOpen());

  // Held on the button that covers the icon: open until the release.
  engine::GameObject* target = slot->GetButton()->gameObject();
  // The pointer event goes to the button instead of calling OnPressStart, so this part also covers
  // the way from the button to the cell.
  engine::UITestDriver::PointerDown(target);
  Tick(4);
  EXPECT_TRUE(TooltipOpen());
  engine::UITestDriver::PointerUp(target);
  Tick(2);
  EXPECT_FALSE(TooltipOpen());
}

// A stance is open only if the hero has unlocked it and has reached its tier level. Stance 1 needs
// level 10: an unlocked hero passes at 10 and fails at 9. Stance 2 needs 30, and a hero of level
// 40 still finds it locked without the unlock.
TEST_F(ui_misc_SkillSlots, StanceCellLockFollowsUnlockAndTierLevel) {
  struct Case {
    const char* name;
    int64_t stance;
    int32_t heroLevel;
    bool unlock;
    // hasRecord tells whether the stance table has a row for the index. Without one the cell is
    // neither locked nor selectable, and its icon is hidden.
    bool hasRecord, locked;
  };
  const Case cases[] = {
      {"unlocked at the tier level", 1, 10, true, true, false},
      {"unlocked below the tier level", 1, 9, true, true, true},
      {"still locked", 2, 40, false, true, true},
      {"no stance", 0, 40, true, false, false},
      {"no record", 7, 40, true, false, false},
  };
  auto* slot = Slot<VORN::UISlot_StanceIcon>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new hero for each case, so an unlock does not carry over to the next one.
    auto hero = VORN::cCharacterData::Make(1, c.heroLevel, 5);
    if (c.unlock) hero->UnlockStance(c.stance);
    slot->Set(1, hero);  // a record first, so emptying shows
    slot->Set(c.stance, hero);
    EXPECT_EQ(slot->IsStanceLock(), c.locked);
    slot->ClearSelectItem(c.stance);
    EXPECT_EQ(Shown(slot->_select.Get()), c.hasRecord);
    if (!c.hasRecord) {
      // Gives an icon load begun for stance 1 two frames to land, so one that arrived late and
      // showed the icon again would be caught.
      Tick(2);
      EXPECT_FALSE(Shown(slot->_imgIcon.Get()));
    }
  }
  std::vector<int64_t> taps;
  VORN::UISlot_StanceIcon::OnClick onClick = [&taps](std::shared_ptr<const VORN::tbl::cStanceBasicTable_Record> r) {
    taps.push_back(r ? r->STANCE_INDEX : -1);
  };
  // This hero has level 1 and no unlock, so stance 2 is locked; the tap is reported all the same.
  slot->Setup(engine::AnyList{engine::Any(int64_t{2}), engine::Any(VORN::cCharacterData::Make(1, 1, 5)), engine::Any(onClick)});
  slot->ClearSelectItem(1);
  EXPECT_FALSE(Shown(slot->_select.Get()));
  engine::UITestDriver::Press(slot->Btn()->gameObject());
  EXPECT_EQ(taps, std::vector<int64_t>{2});
}

TEST_F(ui_misc_SkillSlots, StanceButtonShortPressSelectsAndSwitchesLongPressShowsTheTooltipOnly) {
  auto* slot = Slot<VORN::UISlot_NewStanceIcon>();
  // The tests tick 60 frames a second, so the limit of one second lies at 60 frames: 18 frames are
  // a short press and 70 a long one.
  slot->_pointerDownSecForShowTooltip = 1.0f;
  int selects = 0;
  std::vector<int32_t> switches;
  VORN::UISlot_NewStanceIcon::SelectCallback onSelect = [&selects] { ++selects; };
  VORN::UISlot_NewStanceIcon::ChangeStance onChange = [&switches](int32_t n) { switches.push_back(n); };
  // The int32_t 2 is the value handed back to the change callback, which is how it ends up in
  // switches.
  slot->Setup(engine::AnyList{engine::Any(std::make_shared<cStanceData>(1, false)), engine::Any(onSelect),
                              engine::Any(VORN::eAlignmentType::UpperCenter), engine::Any(int32_t{2}), engine::Any(onChange)});
  Tick(2);
  // The finger lands on the button that covers the icon; the click follows
  // the release. Long after start-up, as in play.
  engine::GameObject* target = slot->_btnSelect->gameObject();
  Tick(120);
  // Holds the button for the given number of frames and lets go. No frame runs after the release,
  // so the callbacks have to arrive within PointerUp itself.
  auto press = [&](int frames) {
    engine::UITestDriver::PointerDown(target);
    Tick(frames);
    engine::UITestDriver::PointerUp(target);
  };
  press(18);  // 0.3 s
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(switches, std::vector<int32_t>{2});
  EXPECT_FALSE(UIManager::HasWindow<VORN::UIPopup_StanceTooltip>());

  engine::UITestDriver::PointerDown(target);
  // The limit is passed at 60 frames; the other ten leave time for the tooltip window to load.
  Tick(70);
  EXPECT_TRUE(StanceTooltipOpen());
  Tick(50);  // 2 s in all
  engine::UITestDriver::PointerUp(target);
  Tick(2);
  EXPECT_FALSE(StanceTooltipOpen());
  // The release after a long press closes the tooltip, and the click that comes with it neither
  // selects nor switches.
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(switches.size(), 1u);

  // A stance without a table index takes no callbacks.
  slot->Setup(engine::AnyList{engine::Any(std::make_shared<cStanceData>(0, false)), engine::Any(onSelect),
                              engine::Any(VORN::eAlignmentType::UpperCenter), engine::Any(int32_t{3}), engine::Any(onChange)});
  press(6);
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(switches.size(), 1u);
}

TEST_F(ui_misc_SkillSlots, LevelUpAllRowShowsTheReachableLevelOrADashAndHonoursTheLock) {
  struct Case {
    const char* name;
    int64_t skill;
    int16_t level;
    int64_t reachable;
    const char* next;
  };
  // The dash needs both conditions: no level to gain and no higher level in the table. Skill 10
  // ends at level 3, so 3 with 3 reachable gives " -", leading space included. Skill 11 has a row
  // for level 4, so the same numbers give "Lv.3".
  const Case cases[] = {
      {"at the top with nothing to gain", 10, 3, 3, " -"},
      {"below the top with nothing to gain", 11, 3, 3, "Lv.3"},
      {"something to gain", 11, 3, 4, "Lv.4"},
  };
  auto* slot = Slot<VORN::UISlot_SkillLevelUpAll>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The empty third argument stands for no tap callback; the last one is the lock.
    slot->Setup(engine::AnyList{engine::Any(std::make_shared<cSkillData>(c.skill, c.level)), engine::Any(c.reachable),
                                engine::Any(), engine::Any(false)});
    EXPECT_EQ(Text(slot->_txtcurLevel), "Lv." + std::to_string(c.level));
    EXPECT_EQ(Text(slot->_txtnextLevel), c.next);
    EXPECT_EQ(slot->GetSkillIndex(), c.skill);
  }
  std::vector<int64_t> taps;
  VORN::UISlot_SkillLevelUpAll::ClickAct onClick = [&taps](VORN::UISlot_SkillLevelUpAll* s, Skill skill) {
    taps.push_back(s && skill ? skill->TableIndex() : -1);
  };
  // The locked round comes first, so the second round also shows that the lock comes off again.
  // Its press leaves no entry, which is why taps ends with a single 11.
  for (bool forced : {true, false}) {
    slot->Setup(engine::AnyList{engine::Any(std::make_shared<cSkillData>(11, int16_t{3})), engine::Any(int64_t{4}),
                                engine::Any(onClick), engine::Any(forced)});
    EXPECT_EQ(Shown(slot->_imgLock.Get()), forced);
    engine::UITestDriver::Press(slot->_btnClick->gameObject());
    // Keeps the second round's press clear of the button's click throttle.
    Tick(10);
  }
  EXPECT_EQ(taps, std::vector<int64_t>{11});
}

// The preset's list is read by position: entry 0 belongs to step 1, entry 1 to step 2. That is why
// ability 102 in first place takes the step of ability 101 and switches that cell to off.
TEST_F(ui_misc_SkillSlots, AbilityCellFollowsItsStepInThePresetChain) {
  using Info = VORN::NetPacket::sNetFamilyAbilityInfoT;
  auto entry = [](int64_t ability, int16_t level) {
    auto e = std::make_shared<Info>();
    e->FamilyAbilityIdx = ability;
    e->Level = level;
    return e;
  };
  struct Case {
    const char* name;
    int64_t ability;
    std::vector<std::pair<int64_t, int16_t>> attack;
    // lock: the step before is missing or below its top level. off: another ability holds this
    // step. on: this ability is chosen at its top level. In all cases but the last check below, at
    // most one of them is set.
    bool lock, off, on;
    std::string level;
  };
  // Step 3 looks at entry 1. With {102, 3} the step before is at its top of three and the cell is
  // open; with {102, 2}, or with no second entry, it is locked. Ability 201 belongs to DEFENSE, so
  // entries in the attack list count for nothing there.
  const std::vector<Case> cases = {
      {"step 3, the step before at its top", 103, {{101, 3}, {102, 3}}, false, false, false, "0"},
      {"step 3, the step before below its top", 103, {{101, 3}, {102, 2}}, true, false, false, "0"},
      {"step 3, one step chosen", 103, {{101, 3}}, true, false, false, "0"},
      {"step 1, nothing chosen", 101, {}, false, false, false, "0"},
      {"chosen at its top", 102, {{101, 3}, {102, 3}}, false, false, true, "3"},
      {"chosen below its top", 102, {{101, 3}, {102, 1}}, false, false, false, "1"},
      {"another ability at the step", 101, {{102, 2}}, false, true, false, "0"},
      {"another category's list", 201, {{101, 3}}, false, false, false, "0"},
  };
  auto* slot = Slot<VORN::UISlot_AbilityIcon>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto preset = std::make_shared<VORN::NetPacket::sNetFamilyAbilityPresetInfoT>();
    for (const auto& [ability, level] : c.attack) preset->AttackList.push_back(entry(ability, level));
    const auto record = VORN::detail::Row(TM::familyAbilityTable(), c.ability);
    ASSERT_NE(record, nullptr);
    slot->Setup(engine::AnyList{engine::Any(record), engine::Any(preset)});
    EXPECT_EQ(slot->MaxLevel(), 3);
    EXPECT_EQ(Shown(slot->_lock.Get()), c.lock);
    EXPECT_EQ(Shown(slot->_off.Get()), c.off);
    EXPECT_EQ(Shown(slot->_on.Get()), c.on);
    EXPECT_EQ(slot->_txtLevel->text(), c.level);
    EXPECT_FALSE(Shown(slot->_select.Get()));
  }
  // Without a preset: no level, shown as on.
  const auto record = VORN::detail::Row(TM::familyAbilityTable(), int64_t{102});
  std::vector<int64_t> taps;
  VORN::UISlot_AbilityIcon::OnClick onClick = [&taps](std::shared_ptr<const VORN::tbl::cFamilyAbilityTable_Record> r) {
    taps.push_back(r ? r->FAMILY_ABILITY_INDEX : -1);
  };
  // The empty second argument is the missing preset. The level is then blank and not "0", and the
  // step before is not asked for, so no lock shows although 102 is a second step.
  slot->Setup(engine::AnyList{engine::Any(record), engine::Any(), engine::Any(onClick)});
  EXPECT_EQ(slot->_txtLevel->text(), "");
  EXPECT_TRUE(Shown(slot->_on.Get()));
  EXPECT_FALSE(Shown(slot->_lock.Get()));
  // This cell is selected by ability index, unlike the skill cell, which compares objects.
  slot->ClearSelectItem(102);
  EXPECT_TRUE(Shown(slot->_select.Get()));
  slot->ClearSelectItem(101);
  EXPECT_FALSE(Shown(slot->_select.Get()));
  engine::UITestDriver::Press(slot->_btn->gameObject());
  EXPECT_EQ(taps, std::vector<int64_t>{102});
}

}  // namespace
