// The status tab inside the hero panel as the boot builds it: the growth
// button the hero can use is the live one, the other shows its notice; a hero
// not owned cannot grow; the stance slots follow the table; the stat
// breakdown's groups and the whole-number stats.
#include <cmath>
#include <limits>

#include "engine/ui/UITestDriver.h"
#include "shell/UISettings.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "ui/screens/character/growth/CharacterInfoWidgets.h"
#include "ui/screens/character/growth/GrowthRules.h"
#include "ui/screens/character/growth/UIEntry_CharacterStatus.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"
#include "ui/screens/character/growth/UIPopup_TotalAbilityDetailInfo.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"

namespace screentest {
namespace growth_status {

using namespace VORN;
using Stat = eCharacterStatType;
using Group = eCharacterStatGroupType;

// TruncateStat drops the fraction toward zero, so -7.9 gives -7 where rounding down would give -8.
// Casting NaN, an infinity or 3e9 to int32_t is undefined in C++, so those inputs need answers of
// their own: 0 for the values that are not finite, the nearest int32_t limit for finite ones out
// of range.
TEST(HeroGrowthStatusRules, StatsTruncateTowardZeroAndSaturate) {
  const std::pair<float, int32_t> cases[] = {
      {123.9f, 123}, {-0.5f, 0}, {-7.9f, -7}, {std::nanf(""), 0}, {std::numeric_limits<float>::infinity(), 0},
      {-std::numeric_limits<float>::infinity(), 0}, {3e9f, std::numeric_limits<int32_t>::max()},
      {-3e9f, std::numeric_limits<int32_t>::min()}};
  // The comparison is between ints, so the NaN row can use EXPECT_EQ; two NaN floats would never
  // compare equal.
  for (const auto& [value, want] : cases) EXPECT_EQ(growth::TruncateStat(value), want) << value;
  // The ends are compared after truncation: 10.0 and 10.9 both become 10 and read as one number,
  // while 10.0 and 12.5 become 10 and 12 and are joined with a tilde.
  EXPECT_EQ(growth::RangeText(10.0f, 10.9f), "10") << "one value when both ends agree";
  EXPECT_EQ(growth::RangeText(10.0f, 12.5f), "10~12");
}

// The lambda stands in for the record table and returns no value for a stat without a record. A
// stat with a record goes to the group it names; one without goes to ETC or is left out. Of the
// five stats here ATK and DEF get a group each, VIS_RATE and HP_POTION_QUANTITY land in ETC, and
// EXP_RATE is dropped.
TEST(HeroGrowthStatusRules, TheBreakdownGroupsByRecordFamilyStatsGoToEtcOthersAreDropped) {
  runtime::Dictionary<Stat, float> stats;
  stats.Add(Stat::ATK, 100.0f);
  stats.Add(Stat::DEF, 50.0f);
  stats.Add(Stat::VIS_RATE, 5.0f);
  stats.Add(Stat::EXP_RATE, 3.0f);
  stats.Add(Stat::HP_POTION_QUANTITY, 2.0f);
  const auto groups = UIEntry_CharacterStatus::GroupDetail(stats, [](Stat s) -> std::optional<Group> {
    if (s == Stat::ATK) return Group::ATK;
    if (s == Stat::DEF) return Group::DEF;
    return std::nullopt;
  });
  // Max counts as one of the four entries although no stat belongs to it, so the lookups below
  // find a group even where there is nothing to show.
  EXPECT_EQ(groups.Count(), 4) << "every group, empty or not";
  EXPECT_EQ(groups.At(Group::ATK).Count(), 1);
  EXPECT_EQ(groups.At(Group::DEF).Count(), 1);
  EXPECT_TRUE(groups.At(Group::ETC).ContainsKey(Stat::VIS_RATE));
  EXPECT_TRUE(groups.At(Group::ETC).ContainsKey(Stat::HP_POTION_QUANTITY));
  EXPECT_FALSE(groups.At(Group::ETC).ContainsKey(Stat::EXP_RATE));
  EXPECT_EQ(groups.At(Group::Max).Count(), 0);
}

// Opens the hero panel on its character tab and works on the status entry found inside it, so the
// way the panel builds and shows the tab is covered together with the entry itself.
class HeroGrowthStatus : public growth_bed::GrowthBed {
 protected:
  using Tab = UIEntry_CharacterInfo::TYPE;

  // The EXPECT checks record a failure but do not stop the test, because the fatal ASSERT forms
  // need a function returning void. A null result is the sign to stop, so a caller must test it
  // before use. The result is also null when the tab holds an entry of another type, since the
  // cast then fails.
  UIEntry_CharacterStatus* OpenOn(const std::shared_ptr<cCharacterData>& hero) {
    auto* panel = Open<UIPanel_CharacterManage_New>(engine::AnyList{hero, Tab::Character}, 4);
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    auto* status = dynamic_cast<UIEntry_CharacterStatus*>(panel->_charInfo->_charStatus.Get());
    EXPECT_TRUE(status && Shown(status)) << "the character tab shows the status entry";
    return status;
  }
  // Moves time on by the click gap first, so that two presses in one test are kept apart, then
  // ticks so that the dialog or popup raised by the press is there when the test looks for it.
  static void Press(Arvelin::UIButton* b) {
    Advance(kClickGap);
    engine::UITestDriver::Press(b->gameObject());
    Tick(3);
  }
};

TEST_F(HeroGrowthStatus, TheLiveGrowthButtonFollowsWhetherTheHeroCanBePromoted) {
  // Level 30 is the case where the hero has no level left to gain: level-up answers with
  // ERRMSG_LIMIT_LEVEL and promotion opens. The next test uses level 28, where the two buttons
  // change roles.
  state.Hero(9001, 101, 30, 30000).Apply();
  auto* status = OpenOn(dm->GetHaveCharacterData(9001));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(Text(status->_txtLevel.Get()), "LV.30");
  EXPECT_EQ(Text(status->_txtPromotion.Get()), "PAGE");
  EXPECT_EQ(Text(status->_txtCharacterType.Get()), "UI_PILTER_NORMAL");
  EXPECT_TRUE(status->isPromotionLive());
  EXPECT_EQ(status->_txtCharPromotion->color(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(status->_txtCharLevelUp->color(), UISettings::COLOR_UI_DISABLE());
  // Only the colour marks the refused button. It has to stay interactable, because the press below
  // must still reach the code that tells the player why it is refused.
  EXPECT_TRUE(status->BtnLevelUp()->interactable()) << "the disabled-looking button still answers";
  // One stance slot: the second stance is not a VIEW stance.
  EXPECT_TRUE(Shown(status->_slotStancies[0].Get()));
  EXPECT_FALSE(Shown(status->_slotStancies[1].Get()));

  Press(status->BtnLevelUp());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_LIMIT_LEVEL");
  EXPECT_FALSE(IsOpen<UIPopup_CharacterLevelUP>());
  // The notice is answered before the other button is tried, so the promotion popup is opened from
  // a panel with no dialog left over it.
  Answer(1);
  Press(status->BtnPromotion());
  EXPECT_TRUE(IsOpen<UIPopup_CharacterPromotion>());
}

TEST_F(HeroGrowthStatus, BelowTheCapLevelUpIsLiveAndPromotionIsRefused) {
  state.Hero(9001, 101, 28, 27500).Apply();
  auto* status = OpenOn(dm->GetHaveCharacterData(9001));
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->isPromotionLive());
  EXPECT_EQ(status->_txtCharLevelUp->color(), engine::Color(1, 1, 1, 1));
  Press(status->BtnPromotion());
  ASSERT_NE(Dialog(), nullptr);
  // The refusal has a text of its own for each side: ERRMSG_SHORT_LEVEL when the level is too low
  // to promote, ERRMSG_LIMIT_LEVEL when it is too high to level up.
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_SHORT_LEVEL");
  EXPECT_FALSE(IsOpen<UIPopup_CharacterPromotion>());
  Answer(1);
  Press(status->BtnLevelUp());
  EXPECT_TRUE(IsOpen<UIPopup_CharacterLevelUP>());
}

TEST_F(HeroGrowthStatus, AHeroNotOwnedCannotGrowAndShowsBothStances) {
  state.Hero(9001, 101, 28, 27500).Apply();
  // This hero is made directly and never added to the player's state, where 9001 is the one hero
  // set up by this test. An owned hero's refused button still answers with a notice; here both
  // buttons are switched off, so a press has nothing to explain.
  auto* status = OpenOn(cCharacterData::Make(0, 1, 102));
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->isGrowthActive());
  EXPECT_FALSE(status->BtnLevelUp()->interactable());
  EXPECT_FALSE(status->BtnPromotion()->interactable());
  EXPECT_EQ(Text(status->_txtLevel.Get()), "LV.1");
  EXPECT_EQ(Text(status->_txtCharacterType.Get()), "UI_PILTER_RECRUIT");
  // The second slot is shown for table entry 102, while the first test finds it hidden for 101.
  // The number of slots therefore comes from the hero's table entry and not from owning the hero.
  EXPECT_TRUE(Shown(status->_slotStancies[1].Get()));
}

TEST_F(HeroGrowthStatus, TheStatLinesShowLevelAndPassiveWithTheRollAsARange) {
  // Level 28 is PAGE: ATK 300 + 12 x 28, and the stance passive rolls 30 to 45
  // attack and a flat 0 defence.
  state.Hero(9001, 101, 28, 27500).Apply();
  auto* status = OpenOn(dm->GetHaveCharacterData(9001));
  ASSERT_NE(status, nullptr);
  std::vector<std::string> names, values;
  // Names and values are collected in slot order, so the comparisons below check the order of the
  // lines as well as their texts. The ASSERT ends the test at a missing line before it is read
  // through.
  for (const auto& line : status->_slotStatus) {
    ASSERT_TRUE(line && Shown(line.Get()));
    names.push_back(Text(line->_txtStatusName.Get()));
    values.push_back(Text(line->_txtStatusValue.Get()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"UI_REIN_ENCH_ABILITY_ATK_IN", "UI_REIN_ENCH_ABILITY_DEF_IN",
                                             "UI_REIN_ENCH_ABILITY_MHP_IN", "UI_REIN_ENCH_ABILITY_MSP_IN"}));
  // Attack is 300 + 12 x 28 = 636, and adding the passive's 30 and 45 gives the ends 666 and 681.
  // Defence gains a flat 0, so its ends agree and the single number 318 is shown.
  EXPECT_EQ(values, (std::vector<std::string>{"666~681", "318", "3700", "100"}));
  // Switching off and on again gives a real turn to on, the change that calls the slot's owner and
  // refreshes the lines. If a refresh showed one rolled value between 30 and 45, this text could
  // differ from the first one.
  status->_slotStancies[0]->SetIsOn(false);
  status->_slotStancies[0]->SetIsOn(true);
  EXPECT_EQ(Text(status->_slotStatus[0]->_txtStatusValue.Get()), "666~681") << "the same on every refresh, no roll";
}

// The unit cannot be told from the value or from a name ending in _RATE. BLK and VIS_RATE already
// hold a percentage, so 5 reads as 5%, while MSPD and CRI_ATK_RATE hold a fraction that is
// multiplied by 100, so 0.155 reads as 15.5%. Plain values get no sign and at most two decimals
// here, as 12.345 becomes 12.35.
TEST(HeroGrowthTotalsRules, ValuesReadAsPercentOrPlainByTheirNames) {
  using Item = UISlot_SkillAbilityDetailGroupItem;
  // The text member owns the string a formatter returns, so it is still there when the loop reads
  // it; name and want point at literals and need no owner. The formatters run while the table is
  // being filled, before the first check.
  struct Case {
    const char* name;
    std::string text;
    const char* want;
  };
  const Case cases[] = {
      {"a family ATK_IN_RATE of 3.5", Item::GetSkillAbilityValueString(static_cast<int32_t>(eNetAbilityType::ATK_IN_RATE), 3.5f), "3.5%"},
      {"a family ATK_IN of 12.345", Item::GetSkillAbilityValueString(static_cast<int32_t>(eNetAbilityType::ATK_IN), 12.345f), "12.35"},
      {"a hero BLK of 12.5", Item::GetCharStatValueString(static_cast<int32_t>(Stat::BLK), 12.5f), "12.5%"},
      {"a hero MSPD of 0.05", Item::GetCharStatValueString(static_cast<int32_t>(Stat::MSPD), 0.05f), "5%"},
      {"a hero MHP of 1200", Item::GetCharStatValueString(static_cast<int32_t>(Stat::MHP), 1200.0f), "1200"},
      {"a hero VIS_RATE of 5", Item::GetCharStatValueString(static_cast<int32_t>(Stat::VIS_RATE), 5.0f), "5%"},
      {"a hero CRI_ATK_RATE of 0.155", Item::GetCharStatValueString(static_cast<int32_t>(Stat::CRI_ATK_RATE), 0.155f), "15.5%"},
  };
  // One side is a std::string, so the characters are compared and not the addresses.
  for (const Case& c : cases) EXPECT_EQ(c.text, c.want) << c.name;
  // Titles are found by an index counted from zero: 2 is the last of the three groups, and 3, the
  // first index past them, gives an empty title.
  EXPECT_EQ(Item::GetCharStatGroupTitle(2), "UI_CHARACTER_STAT_ETC");
  EXPECT_EQ(Item::GetSkillAbilityGroupTitle(1), "UI_FAMILY_ABILITY_DEFENSE_TITLE");
  EXPECT_EQ(Item::GetCharStatGroupTitle(3), "") << "past the three groups";
}

class HeroGrowthTotals : public growth_bed::GrowthBed {
 protected:
  // Asks whether the window is open before fetching it, so a closed popup reads as null. The tests
  // rely on this both to see that it opened and to see that it has closed.
  static UIPopup_TotalAbilityDetailInfo* Totals() {
    return VORN::UIManager::HasOpenWindow<UIPopup_TotalAbilityDetailInfo>()
               ? VORN::UIManager::GetWindow<UIPopup_TotalAbilityDetailInfo>()
               : nullptr;
  }
  // Joins name and value of the rows on show. Hidden rows are left out, so the result can be
  // shorter than _DetailItems, which also counts rows kept from an earlier opening.
  static std::vector<std::string> Rows(const UISlot_SkillAbilityDetailGroupItem& item) {
    std::vector<std::string> out;
    for (const auto& row : item._DetailItems)
      if (row && Shown(row.Get())) out.push_back(Text(row->_txtName.Get()) + " " + Text(row->_txtValue.Get()));
    return out;
  }
};

TEST_F(HeroGrowthTotals, TheDetailButtonOpensTheHerosStatsByBattlePowerGroup) {
  state.Hero(9001, 101, 28, 27500).Apply();
  auto* panel = Open<UIPanel_CharacterManage_New>(engine::AnyList{dm->GetHaveCharacterData(9001), UIEntry_CharacterInfo::TYPE::Character}, 4);
  ASSERT_NE(panel, nullptr);
  auto* status = dynamic_cast<UIEntry_CharacterStatus*>(panel->_charInfo->_charStatus.Get());
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(Click(status->_btnDetail.Get()));
  Tick(3);
  UIPopup_TotalAbilityDetailInfo* w = Totals();
  ASSERT_NE(w, nullptr) << "the status tab's detail button opens the totals";
  EXPECT_EQ(w->_type, eTotalAbilityDetailType::CharacterDetail);
  // A fatal check, because titles 0 and 2 are indexed right after it.
  ASSERT_EQ(w->_txtTitles.size(), 3u);
  EXPECT_EQ(Text(w->_txtTitles[0].Get()), "UI_CHARACTER_STAT_ATK");
  EXPECT_EQ(Text(w->_txtTitles[2].Get()), "UI_CHARACTER_STAT_ETC");
  // ATK and DEF have battle-power rows naming their groups.
  const auto atk = Rows(*w->_DetailGroupItems[0]);
  ASSERT_EQ(atk.size(), 1u);
  // Searching backwards from position 0 makes this a test of the beginning: the result is 0 only
  // if the row starts with the name. The space closes the name, so a longer key with the same
  // beginning does not match, and the value after it is left open.
  EXPECT_EQ(atk[0].rfind("UI_CHARACTER_ATK ", 0), 0u) << atk[0];
  const auto def = Rows(*w->_DetailGroupItems[1]);
  ASSERT_EQ(def.size(), 1u);
  EXPECT_EQ(def[0].rfind("UI_CHARACTER_DEF ", 0), 0u) << def[0];
  ASSERT_TRUE(Click(w->_btnClose.Get()));
  Tick(2);
  EXPECT_EQ(Totals(), nullptr);
}

TEST_F(HeroGrowthTotals, AGroupGrowsRowsFromItsFirstAndHidesTheSurplusWhenReopenedWithFewer) {
  using Groups = UIPopup_TotalAbilityDetailInfo::Groups;
  // Everything goes under group 0, even DEF_IN, and shows up there: the popup follows the map it
  // is handed and does not sort values into groups itself. The ticks give the window time to fill
  // its rows.
  auto open = [](std::vector<std::pair<eNetAbilityType, float>> attack) {
    auto groups = std::make_shared<Groups>();
    UISlot_SkillAbilityDetailGroupItem::Values values;
    for (const auto& [type, value] : attack) values.Add(static_cast<int32_t>(type), value);
    groups->Add(0, std::move(values));
    VORN::UIManager::OpenWindow<UIPopup_TotalAbilityDetailInfo>(
        engine::AnyList{engine::Any(eTotalAbilityDetailType::SkillAbilityDetail), engine::Any(groups)});
    Tick(3);
  };
  open({{eNetAbilityType::ATK_IN_RATE, 3.5f}, {eNetAbilityType::ATK_IN, 10.0f}, {eNetAbilityType::DEF_IN, 2.0f}});
  UIPopup_TotalAbilityDetailInfo* w = Totals();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->_txtTitles[0].Get()), "UI_FAMILY_ABILITY_ATTACK_TITLE");
  EXPECT_EQ(Rows(*w->_DetailGroupItems[0]),
            (std::vector<std::string>{"UI_FAMILY_ABILITY_ATK_IN_RATE 3.5%", "UI_FAMILY_ABILITY_ATK_IN 10",
                                      "UI_FAMILY_ABILITY_DEF_IN 2"}))
      << "in the map's order";
  EXPECT_EQ(w->_DetailGroupItems[0]->_DetailItems.size(), 3u) << "two rows copied from the first";
  EXPECT_TRUE(Rows(*w->_DetailGroupItems[1]).empty()) << "a group without values stays as it was";
  ASSERT_TRUE(Click(w->_btnClose.Get()));
  Tick(2);
  open({{eNetAbilityType::DEF_IN, 1.25f}});
  // Asked for again because the window was closed in between; a null here means that the second
  // opening failed.
  w = Totals();
  ASSERT_NE(w, nullptr);
  // One row is on show although three exist, so the two surplus rows were hidden and not
  // destroyed. Without the hiding, two old attack lines would still stand under the new one.
  EXPECT_EQ(Rows(*w->_DetailGroupItems[0]), (std::vector<std::string>{"UI_FAMILY_ABILITY_DEF_IN 1.25"}));
  EXPECT_EQ(w->_DetailGroupItems[0]->_DetailItems.size(), 3u) << "the copies are kept for later openings";
}

TEST_F(HeroGrowthStatus, AStanceToggleCallsItsOwnerOnlyWhenTurnedOn) {
  state.Hero(9001, 101, 28, 27500).Apply();
  auto* status = OpenOn(dm->GetHaveCharacterData(9001));
  ASSERT_NE(status, nullptr);
  auto* slot = status->_slotStancies[0].Get();
  // The callback writes here by reference, so it may run only while this test body does; the
  // toggles below all happen inside it.
  std::vector<int64_t> picked;
  slot->Setup(engine::AnyList{engine::Any(int64_t{10}),
                              engine::Any(UISlot_CharacterInfoStance::OnSelect([&](int64_t s) { picked.push_back(s); }))});
  // Whatever state the tab left the slot in, it now starts from off, so the next line is a true
  // change to on. Doing this without notice keeps the list empty until then.
  slot->SetIsOnWithoutNotify(false);
  slot->SetIsOn(true);
  EXPECT_EQ(picked, (std::vector<int64_t>{10})) << "on from code calls the owner";
  slot->SetIsOn(false);
  slot->SetIsOnWithoutNotify(true);
  EXPECT_EQ(picked.size(), 1u) << "off, and on without notice, call nothing";
  EXPECT_EQ(Text(slot->_txtStanceName.Get()), "STANCE_10");
  // Index 0 stands for an empty slot. This list carries no callback, so the slot must also cope
  // with having only an index.
  slot->Setup(engine::AnyList{engine::Any(int64_t{0})});
  EXPECT_FALSE(slot->_toggle->interactable()) << "no stance: not switchable";
  EXPECT_FALSE(Shown(slot->_txtStanceName.Get()));
  EXPECT_FALSE(Shown(slot->_imgStanceIcon.Get()));
  slot->Setup(engine::AnyList{});
  EXPECT_EQ(slot->StanceIndex(), 0) << "an empty list keeps the stance";
}

}  // namespace growth_status
}  // namespace screentest
