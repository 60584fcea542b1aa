// The pet filter popup opened by its class name, as the pet tabs and the
// deck screens open it.
#include <gtest/gtest.h>

#include "state/cPetData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"

namespace screentest {
namespace {

using Have = VORN::eHaveStateFilterType;
using Grade = VORN::eGradeFilterType;

// Loads the "pets" pack and records what the popup's apply callback hands out, so a test can tell
// an apply from a plain close by the size of `applied`.
class screens_pet_filter : public ScreenBed {
 protected:
  std::string Pack() const override { return "pets"; }
  // The argument list is positional: hide flag, starting option, apply callback, then an
  // only-owned flag. That last one is added only when true, so the first test opens the popup with
  // three arguments and the second with four.
  VORN::UIPopup_PetFilter* OpenFilter(bool hideHave, VORN::cPetData::sFilterOption option, bool onlyHave = false) {
    engine::AnyList args{hideHave, option, VORN::UIPopup_PetFilter::OnApply([this](VORN::cPetData::sFilterOption o) {
                           applied.push_back(o);
                         })};
    if (onlyHave) args.emplace_back(true);
    VORN::UIManager::OpenWindow(
        VORN::UIManager::ResolveWindowType("UIPopup_PetFilter", Arvelin::UIPopup::StaticType()), std::move(args));
    Tick(3);
    auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_PetFilter>();
    // EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; callers must
    // test the returned pointer themselves.
    EXPECT_TRUE(popup && IsOpen<VORN::UIPopup_PetFilter>());
    return popup;
  }
  // Writes the toggles as two runs of 0 and 1, have states before the bar and grades after it.
  static std::string Toggles(const VORN::UIPopup_PetFilter& p) {
    std::string out;
    for (const auto& t : p._tglHaveStates) out += t->isOn() ? '1' : '0';
    out += '|';
    for (const auto& t : p._tglPetGrades) out += t->isOn() ? '1' : '0';
    return out;
  }
  std::vector<VORN::cPetData::sFilterOption> applied;
};

TEST_F(screens_pet_filter, TheStoredFilterSetsTheTogglesAndApplyHandsItBack) {
  auto* p = OpenFilter(false, {Have::HAVE, static_cast<Grade>(2 | 4)});
  ASSERT_TRUE(p);
  // Grade bits 2 | 4 light the first two grade toggles, so the toggle at position i edits bit 2 <<
  // i.
  EXPECT_EQ(Toggles(*p), "10|110000");
  ASSERT_TRUE(Click(p->_btnApply.Get()));
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(static_cast<int32_t>(applied[0].haveStateType), 1);
  EXPECT_EQ(static_cast<int32_t>(applied[0].gradeType), 6);
  EXPECT_FALSE(IsOpen<VORN::UIPopup_PetFilter>());
}

TEST_F(screens_pet_filter, TogglesEditTheBitsAndResetInOnlyOwnedModeKeepsTheHaveState) {
  auto* p = OpenFilter(true, {Have::HAVE, Grade::NORMAL}, true);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->_tfHaveArea->gameObject()->activeSelf()) << "only owned pets: no have-state choice";
  EXPECT_EQ(p->_tfGradeArea->anchoredPosition(), (engine::Vector2{20.0f, -100.0f}));
  // Position 2 is bit 8, added to the NORMAL bit 2 already set, which gives 10.
  ASSERT_TRUE(Click(p->_tglPetGrades[2].Get()));
  EXPECT_EQ(static_cast<int32_t>(p->Edited().gradeType), 2 | 8);
  ASSERT_TRUE(Click(p->_btnReset.Get()));
  EXPECT_EQ(p->Edited().haveStateType, Have::HAVE);
  // Reset turns on the 31 value bits of an int32_t, not just the bits that have a toggle.
  EXPECT_EQ(static_cast<int32_t>(p->Edited().gradeType), 2147483647);
  // Closing without apply hands nothing back.
  ASSERT_TRUE(Click(p->_btnClose.Get()));
  EXPECT_TRUE(applied.empty());
}

}  // namespace
}  // namespace screentest
