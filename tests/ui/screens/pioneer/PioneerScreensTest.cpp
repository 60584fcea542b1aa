// The pioneer screen as the player meets it: the rules behind the odds,
// effects, board and upgrade popup, and the panel built by its registered
// template, opened and stepped up through the real network manager.
#include <gmock/gmock.h>

#include "tests/ui/screens/support/ScreenBed.h"

#include "messages/c2s/Family_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/common/Records_records.h"
#include "state/cInventoryData.h"
#include "state/models/cPioneerData.h"
#include "tables/TableManager.h"
#include "tables/gen/cPioneerTable.h"
#include "ui/framework/UIListPopups.h"
#include "ui/screens/pioneer/PioneerRules.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/pioneer/PioneerWindows.h"

namespace {

using namespace VORN;
namespace C2S = NetPacket::C2S;
using Send = C2S::eNetSendPID;
using Recv = C2S::eNetRecvPID;

// ---- Rules ------------------------------------------------------------------------

TEST(screens_pioneer_rules, OddsSplitTheJumpFromTheSingleStepAndHideWhatCannotHappen) {
  // Rates are parts per million, and the second one is the share of successes that jump: 40% x 50%
  // = 20% jump, which leaves 20% for the single step. Drop shares of zero come back empty, so
  // their lines can be hidden.
  const pioneer::Odds odds = pioneer::ReinOdds(400000, 500000, 0, 0);
  ASSERT_TRUE(odds.jump.has_value());
  EXPECT_EQ(*odds.jump, 20);
  EXPECT_DOUBLE_EQ(odds.single, 20.0);
  EXPECT_FALSE(odds.drop.has_value());
  EXPECT_FALSE(odds.doubleDrop.has_value());
  // Jump and single step are both 20 here, so the two calls give the same text.
  EXPECT_EQ(pioneer::OddsText("RATE", odds, 0), "RATE : 20%");
  EXPECT_EQ(pioneer::OddsText("RATE", odds, 1), "RATE : 20%");

  // Without a jump share the single step keeps the whole 40%. The drop shares both apply to the
  // 60% that fail: 60 x 0.5 = 30 and 60 x 0.25 = 15, the second not being taken out of the first.
  const pioneer::Odds noJump = pioneer::ReinOdds(400000, 0, 500000, 250000);
  EXPECT_FALSE(noJump.jump.has_value());
  EXPECT_DOUBLE_EQ(noJump.single, 40.0);
  ASSERT_TRUE(noJump.drop && noJump.doubleDrop);
  EXPECT_FLOAT_EQ(*noJump.drop, 30.0f);
  EXPECT_FLOAT_EQ(*noJump.doubleDrop, 15.0f);
  // 2.5 % jump rounds half to even.
  EXPECT_EQ(*pioneer::ReinOdds(50000, 500000, 0, 0).jump, 2);
}

TEST(screens_pioneer_rules, LevelEffectThresholds) {
  using E = pioneer::LevelEffect;
  // The effects begin at 7, 9 and 12, and the cases stand on both sides of each of these levels to
  // catch a limit that is off by one.
  const std::pair<int, E> cases[] = {{0, E::None}, {6, E::None}, {7, E::Low}, {8, E::Low}, {9, E::Middle},
                                     {11, E::Middle}, {12, E::High}, {15, E::High}};
  for (const auto& [level, effect] : cases) EXPECT_EQ(pioneer::LevelEffectOf(level), effect) << level;
}

TEST(screens_pioneer_rules, ReplyOutcomesPickEffectSoundAndWhetherTheLevelIsKept) {
  using R = pioneer::ResultEffect;
  struct Case {
    int result, from, to;
    R effect;
    std::string sound;
    bool stored, held;
  };
  // With result 122 the distance fallen picks the sound: two levels 03, one level 02, none 01. A
  // success sounds the same for one level or two. Result 126 is the only case here that is held
  // and not stored.
  const Case cases[] = {
      {122, 5, 3, R::GradeDown, "SE_UI_PIONEER_REIN_FAIL_03", true, false},
      {122, 5, 4, R::GradeDown, "SE_UI_PIONEER_REIN_FAIL_02", true, false},
      {122, 5, 5, R::Fail, "SE_UI_PIONEER_REIN_FAIL_01", true, false},
      {0, 5, 6, R::Success, "SE_UI_PIONEER_REIN_SUCCESS", true, false},
      {0, 5, 7, R::Success, "SE_UI_PIONEER_REIN_SUCCESS", true, false},
      {126, 5, 5, R::NoFail, "SE_UI_PIONEER_DEFENSE", false, true},
  };
  for (const Case& c : cases) {
    const auto o = pioneer::StepOutcomeOf(c.result, c.from, c.to);
    ASSERT_TRUE(o) << c.result << " " << c.to;
    EXPECT_EQ(o->effect, c.effect) << c.to;
    EXPECT_EQ(o->sound, c.sound) << c.to;
    EXPECT_EQ(o->stored, c.stored);
    EXPECT_EQ(o->held, c.held);
  }
  // The levels given would make a success, so it is the result code alone that leaves the outcome
  // empty.
  EXPECT_FALSE(pioneer::StepOutcomeOf(1, 5, 6)) << "an error result changes nothing";
}

TEST(screens_pioneer_rules, StampLinksStatesAndLevelChangeEffects) {
  // A second point straight to the right gives 180 degrees, and the length is measured in units of
  // 100: a distance of 200 gives a scale of 2.
  const pioneer::StampLink right = pioneer::LinkBetween(0.0f, 0.0f, 100.0f, 0.0f);
  EXPECT_FLOAT_EQ(right.rotation, 180.0f);
  EXPECT_FLOAT_EQ(right.scaleX, 1.0f);
  EXPECT_FLOAT_EQ(pioneer::LinkBetween(0.0f, 0.0f, 0.0f, 200.0f).scaleX, 2.0f);

  // The first number is the stamp and the second the level: at level 3, stamp 3 is reached, 4 is
  // next and 5 comes later.
  EXPECT_EQ(pioneer::StampStateOf(3, 3), pioneer::StampState::Reached);
  EXPECT_EQ(pioneer::StampStateOf(4, 3), pioneer::StampState::Next);
  EXPECT_EQ(pioneer::StampStateOf(5, 3), pioneer::StampState::Later);

  using F = pioneer::StampEffect;
  struct Case {
    int from, to;
    bool held;
    std::vector<F> stamps;  // stamps 1..6
  };
  // A try that leaves level 4 marks stamp 5, the one it aimed at. A rise from 3 to 5 opens stamps
  // 4 and 5, and a fall from 5 to 3 marks the same two, the lost ones, but not stamp 3, which is
  // still reached.
  const Case cases[] = {
      {4, 4, false, {F::None, F::None, F::None, F::None, F::Fail1, F::None}},
      {4, 4, true, {F::None, F::None, F::None, F::None, F::FailStepHold, F::None}},
      {3, 5, false, {F::None, F::None, F::None, F::Open, F::Open, F::None}},
      {5, 3, false, {F::None, F::None, F::None, F::Fail2, F::Fail2, F::None}},
  };
  for (const Case& c : cases)
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(pioneer::StampEffectOf(i, c.from, c.to, c.held), c.stamps[i - 1]) << c.from << "->" << c.to << " #" << i;
}

TEST(screens_pioneer_rules, UpgradePopupStepsStayBetweenTheLowestAndTheHighestLevel) {
  using S = pioneer::UpgradeStep;
  // The arguments are the button, the current level and the lowest level allowed. Minus at 3 and
  // Plus at 15 stay where they are instead of leaving the range.
  EXPECT_EQ(pioneer::StepUpgradeLevel(S::Minus, 3, 3), 3);
  EXPECT_EQ(pioneer::StepUpgradeLevel(S::Plus, 15, 3), 15);
  EXPECT_EQ(pioneer::StepUpgradeLevel(S::Max, 4, 3), 15);
  EXPECT_EQ(pioneer::StepUpgradeLevel(S::Min, 9, 3), 3);
  // Each pair of buttons goes dark only at its own end: the lower pair at 3, the upper pair at 15.
  EXPECT_FALSE(pioneer::UpgradeButtonsOf(3, 3).minMinus);
  EXPECT_TRUE(pioneer::UpgradeButtonsOf(4, 3).minMinus);
  EXPECT_FALSE(pioneer::UpgradeButtonsOf(15, 3).plusMax);
  EXPECT_TRUE(pioneer::UpgradeButtonsOf(15, 3).minMinus);
}

TEST(screens_pioneer_rules, TheDropWarningIsSilencedUntilTheStoredInstant) {
  // At 02:00 the reset time of 05:00 is still ahead today, yet the skip runs to tomorrow's. The
  // last day of December makes the date roll over month and year, and the blanks around the time
  // must be ignored.
  const runtime::DateTime now(2026, 12, 31, 2, 0, 0);
  const std::string until = pioneer::NoticeSkipUntil(now, " 05:00:00 ");
  EXPECT_EQ(until, "2027-01-01 05:00:00");
  EXPECT_TRUE(pioneer::IsNoticeSkipped(until, now));
  // The stored instant still belongs to the skip; one second later the warning is back.
  EXPECT_TRUE(pioneer::IsNoticeSkipped(until, runtime::DateTime(2027, 1, 1, 5, 0, 0)));
  EXPECT_FALSE(pioneer::IsNoticeSkipped(until, runtime::DateTime(2027, 1, 1, 5, 0, 1)));
  EXPECT_TRUE(pioneer::IsNoticeSkipped("2026-12-31", runtime::DateTime(2026, 12, 31, 0, 0, 0))) << "a bare date is midnight";
  // Text that does not read as a date skips nothing, so the warning is shown.
  EXPECT_FALSE(pioneer::IsNoticeSkipped("garbage", now));
}

TEST(screens_pioneer_rules, TheAutomaticRunStopsQuietlyWhenTheAntiDropItemRunsOut) {
  // The first two calls differ only in the flag for using the anti-drop item. With it, a count of
  // 0 ends the run quietly; without it, the same 0 does not matter and the step is sent.
  EXPECT_EQ(pioneer::AutoStepOf(true, 0, 1, 0), pioneer::AutoStep::StopQuietly);
  EXPECT_EQ(pioneer::AutoStepOf(false, 0, 1, 0), pioneer::AutoStep::Send);
  EXPECT_EQ(pioneer::AutoStepOf(false, 0, 0, 2), pioneer::AutoStep::StopLacking);
}

// ---- The panel --------------------------------------------------------------------

class screens_pioneer : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "pioneer"; }

  // The levels as the enter-world list reply hands them over.
  void Levels(std::initializer_list<std::pair<int64_t, int32_t>> levels) {
    // The reply is handed straight to the data manager without passing the network. A pioneer in
    // the list is opened even at step 0, while one left out is not opened at all, so level 0 and
    // absence are different states.
    C2S::sNetRecv_PioneerListT list;
    for (const auto& [index, step] : levels) {
      auto e = std::make_shared<NetPacket::sNetPioneerInfoT>();
      e->Idx = index;
      e->Step = step;
      list.List.push_back(std::move(e));
    }
    dm->RecvPkt_PioneerList(list);
  }
  UIPanel_PioneerMain* OpenPanel() {
    net();
    auto* w = Open<UIPanel_PioneerMain>();
    // This only records a failure, as the function returns a value; a test that goes on to use the
    // panel should check the pointer first.
    EXPECT_NE(w, nullptr);
    return w;
  }
  UISlot_PioneerListItem* Card(UIPanel_PioneerMain* w, int64_t index) {
    // Only the slots the list currently holds are searched, so a pioneer without one gives null. A
    // slot may have no table row yet, which is why the row is tested before its index is read.
    for (const auto& slot : w->List()->ViewItemList())
      if (auto* card = dynamic_cast<UISlot_PioneerListItem*>(slot.Get()); card && card->Table() &&
                                                                           card->Table()->PIONEER_INDEX == index)
        return card;
    return nullptr;
  }
  void ReplyStep(int result, int64_t index, int32_t step) {
    C2S::sNetRecv_PioneerStepupT r;
    // The cast lets the tests pass raw result codes such as 122 and 126. The step is the level
    // after the try, not the change in level.
    r.Result = static_cast<eNetResultType>(result);
    r.Idx = index;
    r.Step = step;
    net().Reply(uint16_t(Recv::PioneerStepup), r);
  }
  static bool Shown(const engine::Component* c) { return ScreenBed::Shown(c); }
  static UIPopup_Common_Consent* Consent() {
    auto* c = UIManager::GetWindow<UIPopup_Common_Consent>();
    // The manager can return a window that is closed, so only a shown one counts as an open
    // warning.
    return c && c->IsShow() ? c : nullptr;
  }
  // The warning's step-up button, with its box ticked or not.
  static bool Confirm(bool tick) {
    // The answers are indexed: 2 goes on with the step-up and 0 cancels.
    auto* c = Consent();
    if (!c) return false;
    // The box has to be ticked before the answer is pressed, since the press settles the warning.
    if (tick) c->_tglCheckBox->SetIsOn(true);
    Advance(kClickGap);
    engine::UITestDriver::Press(c->_btnAnswers[2]->gameObject());
    Tick();
    return true;
  }
  // A tap on a shown button of the detail or popup (their widgets carry no
  // layout of their own), after the buttons' least interval.
  static bool Press(Arvelin::UIButton* b) {
    // A hidden button gives false, so a test that requires a press to succeed also proves that the
    // button was showing.
    if (!b || !Shown(b)) return false;
    Advance(kClickGap);
    b->onClick().Invoke();
    Tick();
    return true;
  }
};

TEST_F(screens_pioneer, TheFieldMenusPioneerButtonOpensThePanelOnItsList) {
  Levels({{1, 2}});
  net();
  EnterField();
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  ASSERT_NE(hud, nullptr);
  // The menu is refreshed before its button is looked up and pressed.
  hud->UpdateOpenContentsBtn();
  Arvelin::UIButton* button = hud->MenuButton(runmain::eMenuButton::PioneerMain);
  ASSERT_NE(button, nullptr);
  Advance(kClickGap);
  button->onClick().Invoke();
  Tick(3);
  auto* w = UIManager::GetWindow<UIPanel_PioneerMain>();
  ASSERT_TRUE(w && w->IsShow()) << "the menu reaches the real panel";
  // Only pioneer 1 was given a level, but the list counts three: unopened pioneers have cards too.
  EXPECT_EQ(w->List()->totalCount, 3);
  // The panel starts on its list, with no pioneer chosen for the detail.
  EXPECT_FALSE(w->Entry()->IsTable());
}

TEST_F(screens_pioneer, TheListShowsACardPerPioneerAndAnOpenedCardOpensItsDetail) {
  Levels({{1, 2}});
  auto* w = OpenPanel();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->List()->totalCount, 3);
  ASSERT_NE(w->FirstSlot(), nullptr) << "the tutorial's first card";
  EXPECT_EQ(w->FirstSlot()->Table()->PIONEER_INDEX, 1);
  UISlot_PioneerListItem* opened = Card(w, 1);
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->IsOpen());
  EXPECT_EQ(Text(opened->_level.Get()), "UI_PIONEER_REIN_LEVEL");
  // Pioneer 3 was not in the level list, so its card is locked and has no level text.
  UISlot_PioneerListItem* locked = Card(w, 3);
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->IsOpen());
  EXPECT_FALSE(Shown(locked->_level.Get()));

  EXPECT_EQ(opened->PictureKey(), "TEX_Pioneer_1");
  EXPECT_EQ(locked->PictureKey(), "") << "no asset row, no picture";
  ASSERT_TRUE(Click(opened->SlotBtn()));
  UIEntry_PioneerMain* e = w->Entry();
  ASSERT_TRUE(e->IsTable());
  EXPECT_EQ(e->PictureKey(), "TEX_Pioneer_1");
  // List and detail take turns: choosing a card shows one and hides the other.
  EXPECT_TRUE(Shown(e));
  EXPECT_FALSE(Shown(w->List()));
  EXPECT_EQ(w->PioneerIconTF(), e->IconTF());
  EXPECT_EQ(w->InfoGroupTF(), e->_infoGroupTF.Get());
  EXPECT_EQ(w->FirstSlot(), nullptr) << "no card while the detail shows";
  // Level 2 aims at 3: 40 % with a 50 % jump.
  EXPECT_EQ(Text(e->_txtDoubleReinPro.Get()), "UI_PIONEER_REIN_SUCCESS_RATE_02 : 20%");
  EXPECT_EQ(Text(e->_txtReinPro.Get()), "UI_PIONEER_REIN_SUCCESS_RATE_01 : 20%");
  // At this level a failure can cost one level but not two, so only the single drop line shows.
  EXPECT_TRUE(Shown(e->_txtDeclinePro.Get()));
  EXPECT_FALSE(Shown(e->_txtDoubleDeclinePro.Get()));
  // Stamps 1 and 2 reached, 3 next; the refine ability first comes at 3.
  EXPECT_TRUE(Shown(e->_stemps[1]->_Opened.Get()));
  // The array counts from 0 and the stamps from 1, so index 2 is stamp 3, the next one after level
  // 2.
  EXPECT_TRUE(Shown(e->_stemps[2]->_nextEF.Get()));
  EXPECT_FALSE(Shown(e->_stemps[0]->_line.Get())) << "the first stamp has no line";
  EXPECT_TRUE(Shown(e->_Status[1].Get()));
  EXPECT_TRUE(Shown(e->_Status[1]->_lock.Get())) << "locked until level 3";
  EXPECT_EQ(Text(e->_Status[1]->_name.Get()), "UI_DEACTIV_PIONEER_ABILITY_MHP_IN_RATE");
  // The ability has no value at level 2, so there is no earlier number to show beside the coming
  // one.
  EXPECT_FALSE(Shown(e->_Status[1]->_before.Get()));
  // The pair shows the value at the present level and at the next, 200 at level 2 and 300 at level
  // 3.
  EXPECT_EQ(Text(e->_Status[0]->_before.Get()), "200");
  EXPECT_EQ(Text(e->_Status[0]->_after.Get()), "300");
  EXPECT_FALSE(Shown(e->_Status[2].Get())) << "an ability no level has";
  EXPECT_EQ(Text(e->_level.Get()), "UI_PIONEER_REIN_LEVEL_NUMBER");

  // The first back press is used up by the detail, so the panel itself must still be open at the
  // end.
  PressBackKey();
  EXPECT_FALSE(e->IsTable()) << "back returns to the list";
  EXPECT_EQ(e->PictureKey(), "") << "the hidden detail released its picture";
  EXPECT_TRUE(Shown(w->List()));
  EXPECT_TRUE(IsOpen<UIPanel_PioneerMain>());
}

// A card's price shows its currency's tooltip while held, though the card's
// button lies over it.
TEST_F(screens_pioneer, HoldingACardsPriceShowsItsCurrencyTooltipUntilTheFingerLifts) {
  Levels({{1, 2}});
  auto* w = OpenPanel();
  ASSERT_NE(w, nullptr);
  // Pioneer 3 is not opened, and its card therefore carries a price.
  UISlot_PioneerListItem* priced = Card(w, 3);
  ASSERT_NE(priced, nullptr);
  ASSERT_TRUE(Shown(priced->_price.Get()));
  const auto tooltip = [] { return UIManager::HasOpenWindow<UIPopup_CurrencyTooltip>(); };
  ASSERT_TRUE(engine::UITestDriver::TouchDown(priced->SlotBtn()->gameObject()));
  // The two waits add up to 0.6 s, so the hold time must lie between 0.4 and 0.6 s.
  Advance(0.4f);
  EXPECT_FALSE(tooltip()) << "not held long enough yet";
  Advance(0.2f);
  EXPECT_TRUE(tooltip());
  // Lifting the finger is what closes the tooltip; a few frames are given for it to go.
  engine::UITestDriver::TouchUp();
  Tick(3);
  EXPECT_FALSE(tooltip());
}

TEST_F(screens_pioneer, AStepUpGoesOutOnceAndItsReplyMovesTheLevelBoardAndSound) {
  Levels({{1, 0}});
  auto* w = OpenPanel();
  ASSERT_TRUE(Click(Card(w, 1)->SlotBtn()));
  UIEntry_PioneerMain* e = w->Entry();
  ASSERT_TRUE(e->IsTable());

  // At level 0 the request leaves with the first tap, without a question.
  ASSERT_TRUE(Press(e->_btnUp.Get()));
  auto sent = net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->Idx, 1);
  EXPECT_FALSE(sent->IsHold);
  EXPECT_FALSE(Consent()) << "level 0 never warns";
  // The result is not checked because the button may still be pressed; what counts is that no
  // second request leaves.
  Press(e->_btnUp.Get());
  net().ExpectNothingMore();  // the second tap waits for the answer

  // The reply jumps from 0 to 2, so stamps 1 and 2, at indexes 0 and 1, both play their opening
  // and stamp 3 does not.
  ReplyStep(0, 1, 2);
  // Find returns a pointer that is null for an unknown pioneer; -1 stands for that case, as 0 is a
  // real level.
  EXPECT_EQ(dm->PioneerData().Data().Find(1) ? *dm->PioneerData().Data().Find(1) : -1, 2);
  EXPECT_EQ(e->Level(), 2);
  EXPECT_FALSE(e->IsSendStepup());
  ASSERT_FALSE(sound->played.empty());
  // The sound log puts the kind of sound before its name, hence the SE at the front.
  EXPECT_EQ(sound->played.back(), "SE SE_UI_PIONEER_REIN_SUCCESS");
  EXPECT_TRUE(Shown(e->_efSuccess.Get()));
  EXPECT_TRUE(Shown(e->_stemps[0]->_Open.Get()));
  EXPECT_TRUE(Shown(e->_stemps[1]->_Open.Get()));
  EXPECT_FALSE(Shown(e->_stemps[2]->_Open.Get()));
  EXPECT_TRUE(Shown(e->_stemps[1]->_Opened.Get()));

  // From level 2 the step can drop: the warning asks first; its cancel
  // sends nothing.
  ASSERT_TRUE(Press(e->_btnUp.Get()));
  ASSERT_TRUE(Consent());
  Advance(kClickGap);
  engine::UITestDriver::Press(Consent()->_btnAnswers[0]->gameObject());
  Tick();
  EXPECT_FALSE(Consent());
  net().ExpectNothingMore();
  // After a cancel the button must not be left waiting: the press brings the warning back, and the
  // request goes out only on its confirmation.
  ASSERT_TRUE(Press(e->_btnUp.Get()));
  net().ExpectNothingMore();
  ASSERT_TRUE(Confirm(false));
  net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup));
  // Result 126 reports a failure that cost no level. The effect lands on index 2, stamp 3, which
  // the try aimed at.
  ReplyStep(126, 1, 2);
  EXPECT_EQ(e->Level(), 2) << "the anti-drop item held the level";
  EXPECT_EQ(sound->played.back(), "SE SE_UI_PIONEER_DEFENSE");
  EXPECT_TRUE(Shown(e->_efNoFail.Get()));
  EXPECT_TRUE(Shown(e->_stemps[2]->_FailStepHold.Get()));

  // Ticked: no warning again until the next daily reset.
  Press(e->_btnUp.Get());
  ASSERT_TRUE(Confirm(true));
  net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup));
  // The reply carries level 9 with an error result, so a handler that stored the level without
  // looking at the result would be caught here.
  ReplyStep(1, 1, 9);
  EXPECT_EQ(e->Level(), 2) << "an error result leaves the level";
  // This press sends at once, which shows two things: the ticked box silences the warning, and the
  // error reply ended the wait for an answer.
  Press(e->_btnUp.Get());
  EXPECT_FALSE(Consent());
  net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup));
  ReplyStep(1, 1, 9);
  EXPECT_EQ(e->Level(), 2) << "an error result leaves the level";
  EXPECT_FALSE(e->IsSendStepup());
}

TEST_F(screens_pioneer, AFreePioneerOpensWithOneTapAndAnUnmetOneSaysWhy) {
  // No levels are handed over, so pioneer 1 starts unopened; with this hero in place its card
  // offers it for free.
  state.Hero(7001, 101).Apply();
  auto* w = OpenPanel();
  UISlot_PioneerListItem* free = Card(w, 1);
  ASSERT_NE(free, nullptr);
  EXPECT_FALSE(free->IsOpen());
  EXPECT_EQ(Text(free->_level.Get()), "UI_PIONEER_PRICE_FREE");
  ASSERT_TRUE(Click(free->SlotBtn()));
  EXPECT_FALSE(Consent());
  auto sent = net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->Idx, 1);
  // Opening uses the same request as a step-up, and its success brings level 0, which is enough to
  // make the card count as opened.
  ReplyStep(0, 1, 0);
  EXPECT_TRUE(free->IsOpen());
  EXPECT_TRUE(Shown(free->_openEffect.Get()));
  EXPECT_EQ(dm->PioneerData().IsState(*free->Table()), cPioneerData::STATE::Opened);

  // Pioneer 3's condition is not met, so the tap is refused on the client: nothing is sent and the
  // message strip gives the reason.
  ASSERT_TRUE(Click(Card(w, 3)->SlotBtn()));
  net().ExpectNothingMore();
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_PIONEER_REQUIRE_CHAR_NOT_CLEAR");
}

TEST_F(screens_pioneer, MaterialsCountBothIndexesAndAMissingOneStopsTheStepUp) {
  Levels({{2, 0}});
  dm->inventoryData().UpdateInvenMaxCapacity(300);
  // Items the server adds to the bag (the first list replaces it).
  auto put = [&](int32_t sequence, std::initializer_list<std::tuple<uint64_t, int64_t, int64_t>> items) {
    C2S::sNetRecv_NtfyInventoryListT bag;
    bag.Sequence = sequence;
    for (const auto& [uid, index, stack] : items) {
      auto d = std::make_shared<NetPacket::sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = uid;
      d->ItemBaseInfo->Idx = index;
      d->ItemBaseInfo->Stack = stack;
      bag.List.push_back(std::move(d));
    }
    net().Push(600, bag);
  };
  // The two item indexes count as one material: 1000 + 234 = 1234 held of the 2000 needed.
  put(1, {{11, 5001, 1000}, {12, 5002, 234}});
  // The sprites are set up before the panel opens, so the slots have pictures to find when they
  // are filled.
  Atlas("UIAtlas_Icon_Item", {"SPR_Item_5001", "SPR_Item_5002", "SPR_Frame_GradeBG_00", "SPR_Frame_GradeBG_01",
                              "SPR_Frame_GradeBG_02", "SPR_Frame_GradeBG_03"});
  auto* w = OpenPanel();
  ASSERT_TRUE(Click(Card(w, 2)->SlotBtn()));
  UIEntry_PioneerMain* e = w->Entry();
  UISlot_MaterialItem* m = e->_materials[0].Get();
  ASSERT_TRUE(Shown(m));
  // The slot is an item icon: its picture and its grade frame show.
  ASSERT_TRUE(m->_imgIcon && m->_imgIcon->sprite()) << "the material slot shows no picture";
  EXPECT_TRUE(Shown(m->_imgIcon.Get()));
  EXPECT_EQ(m->_imgIcon->sprite()->name(), "SPR_Item_5001") << "the first material's own item";
  ASSERT_TRUE(m->_imgGradeBG && m->_imgGradeBG->sprite()) << "the material slot shows no frame";
  EXPECT_TRUE(Shown(m->_imgGradeBG.Get()));
  // The held amount is red while it falls short and has a thousands separator; the needed amount
  // has none.
  EXPECT_EQ(Text(m->_txtCount.Get()), "<color=#FF1919>1,234</color>/2000");
  // A full fill keeps the whole slot shaded while the material is lacking.
  EXPECT_FLOAT_EQ(m->_imgCooltimeShadow->fillAmount(), 1.0f);
  EXPECT_FALSE(Shown(e->_materials[1].Get()));
  // The anti-drop item is held too rarely: a tap shows it and leaves it unused.
  UISlot_MaterialItem* hold = e->_antiDropMaterial.Get();
  ASSERT_TRUE(Shown(hold));
  // A tap on an anti-drop item held in too small a number opens its tooltip instead of selecting
  // it, so the next step-up would go out without it.
  hold->OnClick_Select();
  Tick(2);
  EXPECT_FALSE(hold->IsSelected());
  EXPECT_FALSE(e->isUseAntiDropItem());
  const auto opened = History();
  EXPECT_NE(std::find(opened.begin(), opened.end(), "UIPopup_ItemTooltip_New"), opened.end());

  // The button takes the press even though material is lacking; the refusal comes before anything
  // is sent.
  ASSERT_TRUE(Press(e->_btnUp.Get()));
  net().ExpectNothingMore();
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_PIONEER_REIN_MATERIAL_LACK");

  // Exactly what the step needs is enough.
  put(2, {{13, 5002, 766}});
  ASSERT_TRUE(Press(e->_btnUp.Get()));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup)));
  ReplyStep(0, 2, 1);
  ASSERT_EQ(e->Level(), 1);
  // The next step needs one of an item not held, in its second slot.
  EXPECT_FALSE(Shown(e->_materials[0].Get()));
  ASSERT_TRUE(Shown(e->_materials[1].Get()));
  EXPECT_EQ(Text(e->_materials[1]->_txtCount.Get()), "<color=#FF1919>0</color>/1");
  // The earlier refusal left the same message in the history. Without clearing it, the check below
  // could not tell that this press showed exactly one.
  UISystem_MessagePanel::ShownHistory().clear();
  ASSERT_TRUE(Press(e->_btnUp.Get()));
  net().ExpectNothingMore();
  EXPECT_FALSE(Consent());
  EXPECT_THAT(UISystem_MessagePanel::ShownHistory(), ::testing::ElementsAre("ERRMSG_PIONEER_REIN_MATERIAL_LACK"));
}

TEST_F(screens_pioneer, AnAutomaticRunStepsUntilTheTargetLevel) {
  Levels({{1, 0}});
  auto* w = OpenPanel();
  ASSERT_TRUE(Click(Card(w, 1)->SlotBtn()));
  UIEntry_PioneerMain* e = w->Entry();
  ASSERT_TRUE(Press(e->_btnAutoUp.Get()));
  auto* popup = UIManager::GetWindow<UIPopup_Pioneer_Upgrade>();
  ASSERT_TRUE(popup && popup->IsShow());
  // The popup offers the level after the present one, written with two digits.
  EXPECT_EQ(Text(popup->_txtLevel.Get()), "01");
  ASSERT_TRUE(Press(popup->_btnEnter.Get()));
  EXPECT_FALSE(Consent()) << "a target of 1 starts at once";
  EXPECT_TRUE(e->IsPlayAutoUp());
  EXPECT_TRUE(Shown(e->_ingAutoUp.Get()));
  net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup));
  // A failed try does not end the run. It stays at level 0 and sends again by itself within the
  // 1.2 s allowed here.
  ReplyStep(122, 1, 0);
  Advance(1.2f);
  Tick(2);
  net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup));
  // Level 1 is the target, so this reply must end the run and hide its sign.
  ReplyStep(0, 1, 1);
  Advance(0.3f);
  Tick(2);
  EXPECT_FALSE(e->IsPlayAutoUp()) << "the target is reached";
  EXPECT_FALSE(Shown(e->_ingAutoUp.Get()));
  // This is longer than the pause after the failed try, so a run that had not really stopped would
  // have sent another request by now.
  Advance(2.0f);
  net().ExpectNothingMore();
}

TEST_F(screens_pioneer, AnUnansweredAutomaticStepEndsTheRun) {
  Levels({{1, 0}});
  auto* w = OpenPanel();
  ASSERT_TRUE(Click(Card(w, 1)->SlotBtn()));
  UIEntry_PioneerMain* e = w->Entry();
  // The run is started directly, without the popup, and its first request leaves at once.
  e->StartAutoUp(3);
  net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup));
  // The request is left without a reply, so only the run's own time limit can end it.
  net().Withhold();
  // Twelve steps of one second carry the clock past that limit while the screen keeps updating in
  // between.
  for (int i = 0; i < 12; ++i) Advance(1.0f);
  EXPECT_FALSE(e->IsPlayAutoUp());
  EXPECT_EQ(Strip(), "ERRMSG_TRY_AGAIN");
  net().ExpectNothingMore();
  // The step-up button answers again.
  ASSERT_TRUE(Press(e->_btnUp.Get()));
  net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(Send::PioneerStepup));
}

}  // namespace
