// The status tab inside the hero panel as the boot builds it: the growth
// button the hero can use is the live one, the other shows its notice; a hero
// not owned cannot grow; the stance slots follow the table; the stat
// breakdown's groups and the whole-number stats.
#include <cmath>
#include <limits>

#include "engine/ui/UITestDriver.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "ui/screens/character/growth/CharacterInfoWidgets.h"
#include "ui/screens/character/growth/GrowthRules.h"
#include "ui/screens/character/growth/UIEntry_CharacterStatus.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"

namespace screentest {
namespace growth_status {

using namespace VORN;
using Stat = eCharacterStatType;
using Group = eCharacterStatGroupType;

TEST(HeroGrowthStatusRules, StatsTruncateTowardZeroAndSaturate) {
  const std::pair<float, int32_t> cases[] = {
      {123.9f, 123}, {-0.5f, 0}, {-7.9f, -7}, {std::nanf(""), 0}, {std::numeric_limits<float>::infinity(), 0},
      {-std::numeric_limits<float>::infinity(), 0}, {3e9f, std::numeric_limits<int32_t>::max()},
      {-3e9f, std::numeric_limits<int32_t>::min()}};
  for (const auto& [value, want] : cases) EXPECT_EQ(growth::TruncateStat(value), want) << value;
  EXPECT_EQ(growth::RangeText(10.0f, 10.9f), "10") << "one value when both ends agree";
  EXPECT_EQ(growth::RangeText(10.0f, 12.5f), "10~12");
}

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
  EXPECT_EQ(groups.Count(), 4) << "every group, empty or not";
  EXPECT_EQ(groups.At(Group::ATK).Count(), 1);
  EXPECT_EQ(groups.At(Group::DEF).Count(), 1);
  EXPECT_TRUE(groups.At(Group::ETC).ContainsKey(Stat::VIS_RATE));
  EXPECT_TRUE(groups.At(Group::ETC).ContainsKey(Stat::HP_POTION_QUANTITY));
  EXPECT_FALSE(groups.At(Group::ETC).ContainsKey(Stat::EXP_RATE));
  EXPECT_EQ(groups.At(Group::Max).Count(), 0);
}

class HeroGrowthStatus : public growth_bed::GrowthBed {
 protected:
  using Tab = UIEntry_CharacterInfo::TYPE;

  UIEntry_CharacterStatus* OpenOn(const std::shared_ptr<cCharacterData>& hero) {
    auto* panel = Open<UIPanel_CharacterManage_New>(engine::AnyList{hero, Tab::Character}, 4);
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    auto* status = dynamic_cast<UIEntry_CharacterStatus*>(panel->_charInfo->_charStatus.Get());
    EXPECT_TRUE(status && Shown(status)) << "the character tab shows the status entry";
    return status;
  }
  static void Press(Arvelin::UIButton* b) {
    Advance(kClickGap);
    engine::UITestDriver::Press(b->gameObject());
    Tick(3);
  }
};

TEST_F(HeroGrowthStatus, TheLiveGrowthButtonFollowsWhetherTheHeroCanBePromoted) {
  state.Hero(9001, 101, 30, 30000).Apply();
  auto* status = OpenOn(dm->GetHaveCharacterData(9001));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(Text(status->_txtLevel.Get()), "LV.30");
  EXPECT_EQ(Text(status->_txtPromotion.Get()), "PAGE");
  EXPECT_EQ(Text(status->_txtCharacterType.Get()), "UI_PILTER_NORMAL");
  EXPECT_TRUE(status->isPromotionLive());
  EXPECT_EQ(status->_txtCharPromotion->color(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(status->_txtCharLevelUp->color(), UISettings::COLOR_UI_DISABLE());
  EXPECT_TRUE(status->BtnLevelUp()->interactable()) << "the disabled-looking button still answers";
  // One stance slot: the second stance is not a VIEW stance.
  EXPECT_TRUE(Shown(status->_slotStancies[0].Get()));
  EXPECT_FALSE(Shown(status->_slotStancies[1].Get()));

  Press(status->BtnLevelUp());
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_LIMIT_LEVEL");
  EXPECT_FALSE(IsOpen<UIPopup_CharacterLevelUP>());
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
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_SHORT_LEVEL");
  EXPECT_FALSE(IsOpen<UIPopup_CharacterPromotion>());
  Answer(1);
  Press(status->BtnLevelUp());
  EXPECT_TRUE(IsOpen<UIPopup_CharacterLevelUP>());
}

TEST_F(HeroGrowthStatus, AHeroNotOwnedCannotGrowAndShowsBothStances) {
  state.Hero(9001, 101, 28, 27500).Apply();
  auto* status = OpenOn(cCharacterData::Make(0, 1, 102));
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->isGrowthActive());
  EXPECT_FALSE(status->BtnLevelUp()->interactable());
  EXPECT_FALSE(status->BtnPromotion()->interactable());
  EXPECT_EQ(Text(status->_txtLevel.Get()), "LV.1");
  EXPECT_EQ(Text(status->_txtCharacterType.Get()), "UI_PILTER_RECRUIT");
  EXPECT_TRUE(Shown(status->_slotStancies[1].Get()));
}

TEST_F(HeroGrowthStatus, AStanceToggleCallsItsOwnerOnlyWhenTurnedOn) {
  state.Hero(9001, 101, 28, 27500).Apply();
  auto* status = OpenOn(dm->GetHaveCharacterData(9001));
  ASSERT_NE(status, nullptr);
  auto* slot = status->_slotStancies[0].Get();
  std::vector<int64_t> picked;
  slot->Setup(engine::AnyList{engine::Any(int64_t{10}),
                              engine::Any(UISlot_CharacterInfoStance::OnSelect([&](int64_t s) { picked.push_back(s); }))});
  slot->SetIsOnWithoutNotify(false);
  slot->SetIsOn(true);
  EXPECT_EQ(picked, (std::vector<int64_t>{10})) << "on from code calls the owner";
  slot->SetIsOn(false);
  slot->SetIsOnWithoutNotify(true);
  EXPECT_EQ(picked.size(), 1u) << "off, and on without notice, call nothing";
  EXPECT_EQ(Text(slot->_txtStanceName.Get()), "STANCE_10");
  slot->Setup(engine::AnyList{engine::Any(int64_t{0})});
  EXPECT_FALSE(slot->_toggle->interactable()) << "no stance: not switchable";
  EXPECT_FALSE(Shown(slot->_txtStanceName.Get()));
  EXPECT_FALSE(Shown(slot->_imgStanceIcon.Get()));
  slot->Setup(engine::AnyList{});
  EXPECT_EQ(slot->StanceIndex(), 0) << "an empty list keeps the stance";
}

}  // namespace growth_status
}  // namespace screentest
