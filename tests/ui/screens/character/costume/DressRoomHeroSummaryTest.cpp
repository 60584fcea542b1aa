// The costume screens' hero summaries as the boot's templates build them, on
// the "costume" tables: the ability view's stats and both stances' skill
// buttons with the tooltip, and the information card's stance toggles with
// their passive lines and skill icons.
#include "engine/AssetCatalogue.h"
#include "engine/ui/UITestDriver.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "ui/screens/character/costume/UIEntry_CostumeAbilityInfo.h"
#include "ui/screens/character/growth/UIEntry_CharacterSkillInfo.h"

namespace screentest {
namespace costume_summary {

using namespace VORN;

class DressRoomHeroSummary : public ScreenBed {
 protected:
  // The pack name picks the tables the fixture runs on, so the hero and skill numbers below are
  // rows of that pack.
  std::string Pack() const override { return "costume"; }

  // Loads the template registered under the type's own name and returns the component of a fresh
  // copy, so what a test does to it stays off the template. A missing template is reported with
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value; callers therefore check the result for null.
  template <class T>
  static T* Make() {
    auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(T::StaticType().name));
    EXPECT_NE(original, nullptr) << "the boot registers " << T::StaticType().name;
    return original ? engine::GameObject::Instantiate(original, nullptr)->GetComponent<T>() : nullptr;
  }
  // An unset reference counts as not shown, so a short or partly filled button list lowers the
  // count instead of crashing the test.
  static int ShownCount(const std::vector<engine::Ref<UISlot_SkillButton>>& buttons) {
    int n = 0;
    for (const auto& b : buttons) n += b && Shown(b.Get()) ? 1 : 0;
    return n;
  }
  // The level row comes first and the basic row second. The level row is the NOVICE one, which is
  // where the expected stats of both heroes come from.
  static engine::AnyList HeroArgs(int64_t hero) {
    return engine::AnyList{engine::Any(detail::Row(TableManager::characterLevelTable(), hero, eNetCharTierType::NOVICE)),
                           engine::Any(detail::Row(TableManager::characterBasicTable(), hero))};
  }
};

TEST_F(DressRoomHeroSummary, TheAbilityViewShowsTheLevelRecordAndEachStancesSkillsWithATooltip) {
  auto* view = Make<UIEntry_CostumeAbilityInfo>();
  ASSERT_NE(view, nullptr);
  // Fatal, because the fourth button is read by index further down.
  ASSERT_EQ(view->_skillA.size(), 4u);
  ASSERT_EQ(view->_skillB.size(), view->_skillA.size()) << "both slots hold as many buttons";
  view->Setup(HeroArgs(101));
  Tick(3);
  EXPECT_EQ(Text(view->_charAtk.Get()), "100");
  EXPECT_EQ(Text(view->_charDef.Get()), "50");
  EXPECT_EQ(Text(view->_charMaxHP.Get()), "1000");
  EXPECT_EQ(Text(view->_charMaxSP.Get()), "120");
  // Stance 10 lists 7001..7003 (its fourth index is 0), stance 11 one skill.
  EXPECT_EQ(view->charSkillInfo()[0].skillIndexs, (std::vector<int64_t>{7001, 7002, 7003}));
  EXPECT_EQ(ShownCount(view->_skillA), 3);
  EXPECT_FALSE(Shown(view->_skillA[3].Get()));
  EXPECT_EQ(ShownCount(view->_skillB), 1);
  EXPECT_EQ(Text(view->_skillA[1]->_txtLevel.Get()), "LV.1");

  // Fetched once before the tap, so the same object can be seen hidden first and shown afterwards.
  auto* tip = view->SkillToolTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(Shown(tip));
  // The view stands outside a window here: a press straight to the button.
  Advance(kClickGap);
  // The second button is pressed because its skill, 7002, differs from the first one's; a tooltip
  // that took the first skill would show 7001.
  engine::UITestDriver::Press(view->_skillA[1]->BtnSkill()->gameObject());
  Tick();
  EXPECT_TRUE(Shown(tip)) << "a tap shows the tooltip";
  EXPECT_EQ(tip->_skillTableIndex, 7002);
  EXPECT_EQ(tip->_skillLevel, 1);

  // A hero without a second stance: its icon's holder and every button go.
  view->Setup(HeroArgs(103));
  // The same view is set up twice without a new copy, so buttons left over from hero 101 would
  // show up in the counts: stance A has to drop from three to one and stance B from one to none.
  Tick(3);
  EXPECT_EQ(Text(view->_charAtk.Get()), "80");
  EXPECT_FALSE(view->_skillStanceArr[1]->gameObject()->activeInHierarchy());
  EXPECT_EQ(ShownCount(view->_skillB), 0);
  EXPECT_EQ(ShownCount(view->_skillA), 1);

  view->Hide();
  EXPECT_FALSE(Shown(view));
  // Hiding also resets the view's skill data: both the stance index and the skill numbers go back
  // to 0.
  for (const auto& slot : view->charSkillInfo()) {
    EXPECT_EQ(slot.stanceIndex, 0);
    for (int64_t skill : slot.skillIndexs) EXPECT_EQ(skill, 0) << "the list kept, zeroed";
  }
}

TEST_F(DressRoomHeroSummary, TheInfoCardShowsTheHeroAndEachStancesPassiveLinesAndSkills) {
  auto* card = Make<UIEntry_CostumeInfoPopup>();
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->_stanceArr.size(), 2u);
  ASSERT_EQ(card->_stanceNameArr.size(), 2u);
  ASSERT_TRUE(card->_stanceNameArr[0]) << "the toggle's child \"Name\"";
  ASSERT_TRUE(card->_stanceIconArr[0]) << "the toggle's child \"Icon\"";
  // Counts afresh at each call, so the same lambda serves after every toggle and set-up. Unset
  // icon references are skipped.
  auto icons = [card] {
    int n = 0;
    for (const auto& i : card->_skillIconArr) n += i && Shown(i.Get()) ? 1 : 0;
    return n;
  };
  card->_stanceArr[1]->SetIsOn(true);
  EXPECT_EQ(Text(card->_stanceInfo.Get()), "") << "before the first set-up a toggle changes nothing";
  // Puts the toggle back without raising its event, so the set-up that follows starts from an
  // untouched card.
  card->_stanceArr[1]->SetIsOnWithoutNotify(false);

  card->Setup(engine::AnyList{engine::Any(int64_t{101})});
  Tick(3);
  EXPECT_EQ(card->charIdx(), 101);
  EXPECT_EQ(Text(card->_illustName.Get()), "Aren");
  EXPECT_EQ(Text(card->_description.Get()), "A sword for hire");
  EXPECT_EQ(Text(card->_atkValue.Get()), "100") << "the novice tier's stats";
  EXPECT_EQ(Text(card->_maxSPValue.Get()), "120");
  EXPECT_TRUE(card->_stanceArr[0]->isOn());
  EXPECT_TRUE(Shown(card->_stanceArr[1].Get()));
  // Passive 900 has values at 01 and 03 (02 names no row): two lines, in order.
  EXPECT_EQ(Text(card->_stanceInfo.Get()), "ATK +30\nDEF +12\n");
  EXPECT_EQ(icons(), 3);

  // Switching stance replaces both parts of the card: the passive text is emptied rather than kept
  // from stance 10, and the icons go from three to one.
  card->_stanceArr[1]->SetIsOn(true);
  EXPECT_EQ(Text(card->_stanceInfo.Get()), "") << "stance 11's passive has no level-1 row";
  EXPECT_EQ(icons(), 1);

  // The card was left on its second stance, which hero 103 lacks, so this set-up also has to bring
  // it back to a stance that exists.
  card->Setup(engine::AnyList{engine::Any(int64_t{103})});
  Tick(3);
  EXPECT_FALSE(Shown(card->_stanceArr[1].Get())) << "no second stance, no second toggle";
  EXPECT_EQ(icons(), 1);
  card->Setup(engine::AnyList{engine::Any(int64_t{101})});
  Tick(3);
  EXPECT_EQ(Text(card->_stanceInfo.Get()), "ATK +30\nDEF +12\n") << "set up again on its first stance, it still shows";

  Advance(kClickGap);
  engine::UITestDriver::Press(card->_closeBtn->gameObject());
  Tick();
  EXPECT_FALSE(Shown(card));
}

}  // namespace costume_summary
}  // namespace screentest
