// The item book's filter popup as the page's filter button opens it: state,
// grade and ability choices that can never all be off, the refine handles,
// and apply handing the values to the page (whose rows show the result).
#include "tests/ui/screens/support/ScreenBed.h"

#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Collection_records.h"
#include "messages/common/ItemRecords_records.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "ui/framework/UISmallWidgets.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/UIPopup_CollectionBookItemFilter.h"

namespace screentest {
namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;

TEST(ItemFilterBitsTest, SwitchingOnNarrowsFromAllAndAddsOtherwise) {
  struct Case {
    const char* what;
    int32_t (*on)(int32_t, int32_t);
    int32_t current, clicked, expected;
  };
  // State bits are 1 for complete and 2 for not complete. From the full set a click means only
  // this one, so 3 with 1 gives 1; from a narrower set the bit is added, so 1 with 2 gives 3 and 8
  // with 16 gives 24.
  const Case cases[] = {
      {"COMPLETE from all", &itemfilter::StateOn, 3, 1, 1},
      {"then UNCOMPLETE", &itemfilter::StateOn, 1, 2, 3},
      {"all again", &itemfilter::StateOn, 2, 3, 3},
      {"RARE from all grades", &itemfilter::GradeOn, itemfilter::kGradeAll, 8, 8},
      {"then EPIC", &itemfilter::GradeOn, 8, 16, 24},
      {"NORMAL and MAGIC", &itemfilter::GradeOn, 2, 4, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(c.on(c.current, c.clicked), c.expected) << c.what;
  EXPECT_EQ(itemfilter::Without(24, 8), 16);
  // Without only clears bits and does not go back to all by itself. A result with nothing left
  // inside kGradeBits is the sign for the popup to do so.
  EXPECT_EQ(itemfilter::Without(16, 16) & itemfilter::kGradeBits, 0) << "no grade left: all again";
}

// Fixture for the popup over a page with one registered collection, 602, so that the complete and
// not complete states both have rows. Helpers return null on failure, and the tests assert on the
// page and the popup before using them.
class ui_screens_collection_filter : public ScreenBed {
 protected:
  std::string Pack() const override { return "itemcollection"; }
  void SetUp() override {
    ScreenBed::SetUp();
    dm->InitializeData();
    clocks.SetUtc(Arvelin::Extensions::ToDateTimeUtc("2026-12-01 10:00:00"));
    net();
    state.Hero(1, 1001).Apply();
    // Rings (603) complete.
    C2S::sNetRecv_NtfyCollectionListT list;
    auto e = std::make_shared<NetPacket::sNetCollectionInfoT>();
    e->CollectionIdx = 602;
    e->Data = {1};
    list.Data.push_back(e);
    net().Push(uint16_t(C2S::eNetRecvPID::NtfyCollectionList), list);
    Tick(2);
  }
  UIEntry_ItemCollectionPage* OpenPage() {
    auto* w = Open<UIPanel_CollectionBookMain>();
    if (!w || !Click(w->Books().at(1)->_btnCover.Get())) return nullptr;
    return w->_itemCollectionPage.Get();
  }
  // Presses the filter button directly and gives the ticks the popup needs to open. Each opening
  // loads the page's current values, so fetch the popup again through this helper after it was
  // closed.
  UIPopup_CollectionBookItemFilter* OpenFilter(UIEntry_ItemCollectionPage* page) {
    Advance(kClickGap);
    engine::UITestDriver::Press(page->_btnFillter->gameObject());
    Tick(3);
    return IsOpen<UIPopup_CollectionBookItemFilter>() ? UIManager::GetWindow<UIPopup_CollectionBookItemFilter>() : nullptr;
  }
  static void Toggle(engine::Component* toggle) {
    Advance(kClickGap);
    engine::UITestDriver::Press(toggle->gameObject());
    Tick();
  }
  static std::vector<int64_t> Order(UIEntry_ItemCollectionPage* page) {
    std::vector<int64_t> out;
    for (const auto& r : page->CurTapRecords()) out.push_back(r->COLLECTION_INDEX);
    return out;
  }
  // Reads the visible option cells as pairs of ability and on state. They are sorted by slot
  // index, because the view list's own order need not be the order on screen.
  static std::vector<std::pair<eNetAbilityType, bool>> Options(UIPopup_CollectionBookItemFilter* p) {
    std::vector<UISlot_FilterOptionItem*> cells;
    for (const auto& s : p->_optionTgls->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_FilterOptionItem*>(s.Get()); c && Shown(c)) cells.push_back(c);
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->_slotIdx < b->_slotIdx; });
    std::vector<std::pair<eNetAbilityType, bool>> out;
    for (auto* c : cells) out.emplace_back(c->_tglType, c->_tglBtn->isOn());
    return out;
  }
  // Finds a visible option by its slot: 0 is NONE, the choice for all abilities, 1 is MHP_IN and 2
  // is MHP_IN_RATE. Gives null when no visible cell has that slot.
  static UISlot_FilterOptionItem* Option(UIPopup_CollectionBookItemFilter* p, int32_t slot) {
    for (const auto& s : p->_optionTgls->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_FilterOptionItem*>(s.Get()); c && Shown(c) && c->_slotIdx == slot) return c;
    return nullptr;
  }
};

TEST_F(ui_screens_collection_filter, StateAndGradeTogglesNeverLeaveNothingChosen) {
  auto* page = OpenPage();
  ASSERT_TRUE(page);
  auto* p = OpenFilter(page);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->CurStateType(), 3);
  EXPECT_TRUE(p->_tglStateAll->isOn());
  // The state runs 3, 1, 3, 2 and back to 3. The value 3 occurs with two looks: both single
  // toggles on, or the all toggle on, so the test checks the toggles along with the value.
  Toggle(p->_tglComplete.Get());
  EXPECT_EQ(p->CurStateType(), 1);
  EXPECT_FALSE(p->_tglStateAll->isOn());
  Toggle(p->_tglUncomplete.Get());
  EXPECT_EQ(p->CurStateType(), 3);
  EXPECT_FALSE(p->_tglStateAll->isOn()) << "both bits, the all toggle still off";
  Toggle(p->_tglComplete.Get());
  Toggle(p->_tglUncomplete.Get());
  EXPECT_EQ(p->CurStateType(), 3);
  EXPECT_TRUE(p->_tglStateAll->isOn());
  EXPECT_FALSE(p->_tglComplete->isOn());
  // Grades: RARE (toggle 3) from all, then EPIC (4), then both off.
  Toggle(p->_tglGrades[3].Get());
  EXPECT_EQ(p->CurGradeType(), 8);
  EXPECT_FALSE(p->_tglGrades[0]->isOn());
  Toggle(p->_tglGrades[4].Get());
  EXPECT_EQ(p->CurGradeType(), 24);
  Toggle(p->_tglGrades[3].Get());
  Toggle(p->_tglGrades[4].Get());
  EXPECT_EQ(p->CurGradeType(), itemfilter::kGradeAll);
  EXPECT_TRUE(p->_tglGrades[0]->isOn());
}

TEST_F(ui_screens_collection_filter, TheAbilityOptionsListItemAbilitiesOnceAndAlwaysKeepOne) {
  auto* page = OpenPage();
  ASSERT_TRUE(page);
  auto* p = OpenFilter(page);
  ASSERT_TRUE(p);
  using A = eNetAbilityType;
  // The item collections' abilities in table order after "all".
  EXPECT_EQ(Options(p), (std::vector<std::pair<A, bool>>{{A::NONE, true}, {A::MHP_IN, false}, {A::MHP_IN_RATE, false}}));
  Toggle(Option(p, 2)->_tglBtn.Get());
  EXPECT_EQ(p->SelectAbilityTypes(), (std::vector<A>{A::MHP_IN_RATE}));
  EXPECT_EQ(Options(p), (std::vector<std::pair<A, bool>>{{A::NONE, false}, {A::MHP_IN, false}, {A::MHP_IN_RATE, true}}));
  // Pressing the only chosen ability again would leave none, so the choice falls back to NONE and
  // its toggle comes on. Pressing slot 0 further down reaches the same state by clearing the
  // others.
  Toggle(Option(p, 2)->_tglBtn.Get());
  EXPECT_EQ(p->SelectAbilityTypes(), (std::vector<A>{A::NONE}));
  EXPECT_EQ(Options(p), (std::vector<std::pair<A, bool>>{{A::NONE, true}, {A::MHP_IN, false}, {A::MHP_IN_RATE, false}}));
  Toggle(Option(p, 1)->_tglBtn.Get());
  Toggle(Option(p, 0)->_tglBtn.Get());
  EXPECT_EQ(p->SelectAbilityTypes(), (std::vector<A>{A::NONE})) << "all abilities again";
  EXPECT_EQ(Options(p), (std::vector<std::pair<A, bool>>{{A::NONE, true}, {A::MHP_IN, false}, {A::MHP_IN_RATE, false}}));
}

TEST_F(ui_screens_collection_filter, ApplyHandsTheValuesToThePageAndCloseLeavesItAsItWas) {
  auto* page = OpenPage();
  ASSERT_TRUE(page);
  const auto all = Order(page);
  ASSERT_EQ(all.size(), 3u);
  auto* p = OpenFilter(page);
  ASSERT_TRUE(p);
  // This leaves an unapplied change in the popup, so closing it has something to throw away.
  Toggle(p->_tglComplete.Get());
  Advance(kClickGap);
  engine::UITestDriver::Press(p->_btnClose->gameObject());
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_CollectionBookItemFilter>());
  EXPECT_EQ(Order(page), all) << "closed without apply";
  // Again: only the second ability, then the refine handles 5 and 9 (the
  // +12 slot of Blades falls out), then apply.
  p = OpenFilter(page);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->CurStateType(), 3) << "each opening starts from the page's values";
  Toggle(Option(p, 2)->_tglBtn.Get());
  Advance(kClickGap);
  engine::UITestDriver::Press(p->_btnApply->gameObject());
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_CollectionBookItemFilter>());
  // Only 603 and 602 have the second ability. 602 is complete and therefore stands behind 603.
  EXPECT_EQ(Order(page), (std::vector<int64_t>{603, 602}));
  p = OpenFilter(page);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->SelectAbilityTypes(), (std::vector<eNetAbilityType>{eNetAbilityType::MHP_IN_RATE}));
  // The handles are set by value here; dragging has a test of its own. Choosing all abilities
  // again leaves the refine range as the only filter, and 5 to 9 keeps just 601.
  p->_sliderRefineVal->SetMinGaugeVal(5.0f);
  p->_sliderRefineVal->SetMaxGaugeVal(9.0f);
  Toggle(Option(p, 0)->_tglBtn.Get());
  Advance(kClickGap);
  engine::UITestDriver::Press(p->_btnApply->gameObject());
  Tick(3);
  EXPECT_EQ(Order(page), (std::vector<int64_t>{601}));
  // Reset puts the handles on the range's ends: no refine filter.
  p = OpenFilter(page);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->_sliderRefineVal->MinGaugeVal(), 5.0f);
  Advance(kClickGap);
  // Reset works on the popup's own values. Apply is still pressed afterwards to hand the full
  // range to the page.
  engine::UITestDriver::Press(p->_btnReset->gameObject());
  Tick();
  EXPECT_FLOAT_EQ(p->_sliderRefineVal->MinGaugeVal(), 0.0f);
  EXPECT_FLOAT_EQ(p->_sliderRefineVal->MaxGaugeVal(), 10.0f);
  Advance(kClickGap);
  engine::UITestDriver::Press(p->_btnApply->gameObject());
  Tick(3);
  EXPECT_EQ(Order(page), all);
}

// The refine handles draw the fill between them: over the whole range as
// the filter opens, from handle to handle as they move.
TEST_F(ui_screens_collection_filter, TheRefineFillLiesBetweenTheHandles) {
  auto* page = OpenPage();
  ASSERT_TRUE(page);
  auto* p = OpenFilter(page);
  ASSERT_TRUE(p);
  UIDoubleSlider* range = p->_sliderRefineVal.Get();
  ASSERT_TRUE(range->_fill && range->_fillArea) << "the slider has no fill";
  ASSERT_TRUE(Shown(range->_fill.Get()));
  const float width = range->_fillArea->rect().width;
  ASSERT_GT(width, 0.0f);
  EXPECT_FLOAT_EQ(range->_fill->rect().width, width);
  // On the range of 0 to 10 the fill starts at 3 / 10 of the track and covers (8 - 3) / 10 of it,
  // hence 0.3 and 0.5 of the width.
  range->SetMinGaugeVal(3.0f);
  range->SetMaxGaugeVal(8.0f);
  Tick();
  EXPECT_FLOAT_EQ(range->_fill->offsetMin().x, 0.3f * width);
  EXPECT_FLOAT_EQ(range->_fill->rect().width, 0.5f * width);
}

// A finger on the track moves the handle nearest it: the lower one from the
// track's left end, the upper one from its right end, each keeping the other.
TEST_F(ui_screens_collection_filter, AFingerDragsTheRefineHandleNearestIt) {
  auto* page = OpenPage();
  ASSERT_TRUE(page);
  auto* p = OpenFilter(page);
  ASSERT_TRUE(p);
  UIDoubleSlider* range = p->_sliderRefineVal.Get();
  ASSERT_FLOAT_EQ(range->MinGaugeVal(), 0.0f);
  ASSERT_FLOAT_EQ(range->MaxGaugeVal(), 10.0f);
  // The corners of the lower slider's rect serve as the track's ends and are used directly as
  // finger positions. A tenth of the width is one refine step, so left + 3 * step is the place of
  // +3.
  const auto corners = range->_sliderMin->GetComponent<engine::RectTransform>()->GetWorldCorners();
  const float left = corners[0].x, right = corners[2].x, y = (corners[0].y + corners[2].y) * 0.5f;
  const float step = (right - left) / 10.0f;
  Advance(kClickGap);
  // The drag starts 0.2 steps inside the end, so it lands on the track and is clearly nearer to
  // the lower handle at 0 than to the upper one at 10.
  engine::UITestDriver::Drag(engine::Vector2(left + 0.2f * step, y), engine::Vector2(left + 3.0f * step, y));
  Tick();
  EXPECT_FLOAT_EQ(range->MinGaugeVal(), 3.0f) << "the lower handle follows the finger";
  EXPECT_FLOAT_EQ(range->MaxGaugeVal(), 10.0f) << "the upper handle stays";
  Advance(kClickGap);
  engine::UITestDriver::Drag(engine::Vector2(right - 0.2f * step, y), engine::Vector2(left + 8.0f * step, y));
  Tick();
  EXPECT_FLOAT_EQ(range->MinGaugeVal(), 3.0f) << "the lower handle stays";
  EXPECT_FLOAT_EQ(range->MaxGaugeVal(), 8.0f) << "the upper handle follows the finger";
  // Both handles at the top: the finger on them takes the one that can leave.
  range->SetMaxGaugeVal(10.0f);
  // The upper handle was raised first, so the lower one can follow to 10 without passing it. Both
  // are now equally near the finger, and since the upper one cannot go below the lower, only the
  // lower can move down to 6.
  range->SetMinGaugeVal(10.0f);
  ASSERT_FLOAT_EQ(range->MinGaugeVal(), 10.0f);
  Advance(kClickGap);
  engine::UITestDriver::Drag(engine::Vector2(right - 0.2f * step, y), engine::Vector2(left + 6.0f * step, y));
  Tick();
  EXPECT_FLOAT_EQ(range->MinGaugeVal(), 6.0f) << "the lower handle comes down";
  EXPECT_FLOAT_EQ(range->MaxGaugeVal(), 10.0f);
}

}  // namespace
}  // namespace screentest
