// The hero level-up screen's experience card: counts, the minus button and
// presses reported to the screen.
#include <string>
#include <tuple>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/UITestDriver.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UISmallComponents.h"

namespace {

using Card = VORN::cExpCard;
using VORN::UISlot_LevelUpCard;

// Each test gets its own card, built from its registered template by type name and not constructed
// directly.
class ui_misc_LevelUpCard : public uitest::UITest {
 protected:
  void SetUp() override {
    uitest::UITest::SetUp();
    VORN::RegisterOtherSlotTemplates();
    auto handle = engine::AssetCatalogue::InstantiateAsync(UISlot_LevelUpCard::StaticType().name);
    // The instantiation is asynchronous, so frames have to run before the handle's result is read.
    Tick(2);
    card = handle.ResultAs<UISlot_LevelUpCard>();
    // A fatal failure here makes the test framework skip the test body, so the tests use the card
    // without checking it again.
    ASSERT_NE(card, nullptr);
  }
  // A null component counts as hidden, so an expected false alone does not prove that the button
  // exists.
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  UISlot_LevelUpCard* card = nullptr;
};

TEST_F(ui_misc_LevelUpCard, CountsInMoneyFormatAndTheMinusOnlyWithCardsInUse) {
  // Arguments go by position: slot index, card data, then optionally the down and up callbacks.
  // Here 1234567 is the count held and the last 0 the count in use.
  card->Setup(engine::AnyList{engine::Any(int32_t{2}), engine::Any(Card{7001, 500, 1234567, 0})});
  EXPECT_EQ(card->_txtHaveCount->text(), "x1,234,567");
  EXPECT_EQ(card->_txtUseCount->text(), "0");
  EXPECT_FALSE(Shown(card->_btnMinus.Get()));
  EXPECT_FALSE(Shown(card->ObjSelect()));
  EXPECT_EQ(card->ItemIdx(), 7001);
  card->UpdateUI(Card{7001, 500, 1234567, 1500});
  EXPECT_EQ(card->_txtUseCount->text(), "1,500");
  EXPECT_TRUE(Shown(card->_btnMinus.Get()));
  // A new set-up starts with the minus hidden again until the card says otherwise.
  card->Setup(engine::AnyList{engine::Any(int32_t{2}), engine::Any(Card{7001, 500, 3, 0})});
  EXPECT_FALSE(Shown(card->_btnMinus.Get()));
}

TEST_F(ui_misc_LevelUpCard, PressesOnPlusAndMinusReachTheScreenWithTheSlotIndex) {
  std::vector<std::tuple<UISlot_LevelUpCard*, bool, int32_t>> downs;
  int ups = 0;
  UISlot_LevelUpCard::PointerDown onDown = [&downs](UISlot_LevelUpCard* s, bool plus, int32_t i) {
    downs.emplace_back(s, plus, i);
  };
  UISlot_LevelUpCard::PointerUp onUp = [&ups] { ++ups; };
  // Two cards are in use, so the minus button is showing when it is pressed.
  card->Setup(engine::AnyList{engine::Any(int32_t{4}), engine::Any(Card{7001, 500, 9, 2}), engine::Any(onDown),
                              engine::Any(onUp)});
  engine::UITestDriver::Press(card->BtnPlus()->gameObject());
  engine::UITestDriver::Press(card->_btnMinus->gameObject());
  // Fatal on a mismatch, because the next lines index both entries.
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0], std::make_tuple(card, true, 4));
  EXPECT_EQ(downs[1], std::make_tuple(card, false, 4));
  EXPECT_EQ(ups, 2);
  // Without callbacks a press goes nowhere.
  card->Setup(engine::AnyList{engine::Any(int32_t{4}), engine::Any(Card{7001, 500, 9, 2})});
  // The count stays at 2 only if the second set-up dropped the earlier callback.
  engine::UITestDriver::Press(card->BtnPlus()->gameObject());
  EXPECT_EQ(downs.size(), 2u);
}

}  // namespace
