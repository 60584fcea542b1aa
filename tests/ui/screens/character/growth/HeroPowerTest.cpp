// The battle-power notices over the field screen (reached through the real
// field screen's event route) and the power window (reached through the
// client state's window seam): slots 0.25 s apart, the fourth dropped, the
// window destroyed at the end; a face that never arrives; stat pages.
#include "engine/Animation.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/character/growth/UISystem_CharacterLevelUpHud.h"
#include "ui/screens/character/growth/UISystem_CharacterPowerUpgrade.h"

namespace screentest {
namespace {

using VORN::UISlot_CharacterLevelUp;
using VORN::UISystem_CharacterLevelUpHud;
using VORN::UISystem_CharacterPowerUpgrade;
using Change = VORN::cUserCharacterChangeBattlePower;

// Builds the change from its two powers: from below to is a rise, the reverse a fall. The level is
// 10 whatever the level of the hero, and the checks below do not depend on it.
Change PowerChange(uint64_t uid, int64_t index, int32_t from, int32_t to) {
  Change e;
  e._charUid = uid;
  e._tableIndex = index;
  e._lv = 10;
  e._preBattlePower = from;
  e._curBattlePower = to;
  return e;
}

// Push returns the slot to start at once, or -1 when nothing starts now. That -1 covers both
// waiting and dropped notices, so dropped() is needed to tell them apart: here the second and
// third wait for slots 1 and 2, and only the fourth is counted.
TEST(HeroPowerNoticeScheduler, SlotsInOrderTheRestWaitsAndPastTheSlotsIsDropped) {
  VORN::NoticeScheduler s(3);
  EXPECT_EQ(s.Push(PowerChange(1, 101, 1, 2)), 0);
  EXPECT_EQ(s.Push(PowerChange(2, 102, 1, 2)), -1);
  EXPECT_EQ(s.Push(PowerChange(3, 103, 1, 2)), -1);
  EXPECT_EQ(s.Push(PowerChange(4, 104, 1, 2)), -1);
  EXPECT_EQ(s.dropped(), 1) << "no room is left for a fourth";
  // Each call stands for one elapsed gap and hands over the next waiting notice with its slot. The
  // third call finds nobody waiting, returns nothing, and with that the playing state ends.
  auto next = s.OnGap();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->slot, 1);
  EXPECT_EQ(next->event._charUid, 2u);
  next = s.OnGap();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->slot, 2);
  EXPECT_FALSE(s.OnGap());
  EXPECT_FALSE(s.isPlaying());
  // Every slot of this window is used: a later notice is dropped.
  EXPECT_EQ(s.Push(PowerChange(5, 105, 1, 2)), -1);
  EXPECT_EQ(s.dropped(), 2);
  s.Reset(3);
  EXPECT_EQ(s.Push(PowerChange(6, 106, 1, 2)), 0) << "a fresh window starts with every slot";
}

class HeroPowerTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "heroes"; }
  void SetUp() override {
    ScreenBed::SetUp();
    std::vector<std::string> faces;
    // The names run from SPR_Face_101 to SPR_Face_112 and so cover the table indices of the three
    // heroes, 105, 101 and 103. Atlas and heroes are in place before the field is entered.
    for (int i = 101; i <= 112; ++i) faces.push_back("SPR_Face_" + std::to_string(i));
    Atlas("UIAtlas_Icon_Character", faces);
    state.Hero(9001, 105, 30).Hero(9002, 101, 7).Hero(9003, 103, 20).Apply();
    EnterField();
  }
  void TearDown() override {
    // The time-out belongs to the class and not to one slot, so a changed value would carry over
    // into later tests unless the default is put back.
    UISlot_CharacterLevelUp::SetFaceTimeout(UISlot_CharacterLevelUp::kDefaultFaceTimeout);
    ScreenBed::TearDown();
  }
  // Goes through the event bus instead of calling the window, so the field screen's check of the
  // owner and its opening of the window are part of what is tested.
  void Raise(const Change& e) {
    bus->OnUserChangeBattlePower(e._charUid, e._tableIndex, e._lv, e._preBattlePower, e._curBattlePower);
  }
  static UISystem_CharacterLevelUpHud* Hud() { return VORN::UIManager::GetWindow<UISystem_CharacterLevelUpHud>(); }
  // An empty list means that there is no window at all, which is not the same as a window with
  // three inactive slots.
  static std::vector<bool> ActiveSlots() {
    std::vector<bool> out;
    if (auto* hud = Hud())
      for (const auto& s : hud->_slots) out.push_back(s && s->gameObject()->activeSelf());
    return out;
  }
  // Reads through the window without a check, so it may be used only once the test has asserted
  // that Hud() is not null.
  static UISlot_CharacterLevelUp& Slot(size_t i) { return *Hud()->_slots[i]; }
};

TEST_F(HeroPowerTest, ThreeNoticesStartAQuarterSecondApartAFourthIsDroppedAndTheWindowEnds) {
  // All are raised before the first tick. The fourth is for the same hero as the first, yet it is
  // not merged with it: slot 0 still shows +200 and stops at 1,200, not 1,300.
  Raise(PowerChange(9001, 105, 1000, 1200));
  Raise(PowerChange(9002, 101, 800, 750));
  Raise(PowerChange(9003, 103, 500, 600));
  Raise(PowerChange(9001, 105, 1200, 1300));
  Raise(PowerChange(777, 104, 1, 2));  // not the player's: the field screen keeps it out
  Tick(2);
  ASSERT_NE(Hud(), nullptr) << "the field screen opened the notice window";
  EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, false, false}));
  // The old power stands first and the difference, 1200 - 1000, beside it; the count up to the new
  // power comes later.
  EXPECT_EQ(Text(Slot(0)._txtCombatPower.Get()), "1,000");
  EXPECT_EQ(Text(Slot(0)._txtChangePower.Get()), "+200");
  EXPECT_EQ(Text(Slot(0)._txtBattlePoint.Get()), "UI_HUD_COMBATPOWER_UP");
  Advance(0.25f);
  EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, true, false}));
  // A fall: the down key and colour, the turned arrow, no plus sign.
  EXPECT_EQ(Text(Slot(1)._txtBattlePoint.Get()), "UI_HUD_COMBATPOWER_DOWN");
  EXPECT_EQ(Text(Slot(1)._txtChangePower.Get()), "-50");
  EXPECT_EQ(Slot(1)._txtChangePower->color(), Slot(1)._downColor);
  EXPECT_NEAR(Slot(1)._imgArrow->transform()->localEulerAngles().z, 180.0f, 0.01f);
  Advance(0.25f);
  EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, true, true}));
  // Just the fourth notice. Had the field screen passed on the one for uid 777, this would be 2.
  EXPECT_EQ(Hud()->scheduler().dropped(), 1);
  // The face arrived: one second later the power counts up over a second.
  EXPECT_NE(Slot(0)._imgFace->sprite(), nullptr);
  // With the two gaps of 0.25 s, slot 0 is now about 2.1 s old, just past its second of waiting
  // and its second of counting.
  Advance(1.6f);
  EXPECT_EQ(Text(Slot(0)._txtCombatPower.Get()), "1,200");
  // After each slot's clip the window is gone; the next change opens a
  // fresh one that starts at the first slot.
  Advance(2.0f);
  // The last slot started 0.5 s after the first and has now run for about 3.6 s, so its clip is
  // over too.
  EXPECT_EQ(Hud(), nullptr);
  Raise(PowerChange(9002, 101, 750, 900));
  Tick(2);
  ASSERT_NE(Hud(), nullptr);
  EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Text(Slot(0)._txtCombatPower.Get()), "750");
}

TEST_F(HeroPowerTest, AFaceThatNeverArrivesEndsByTimeOut) {
  // Keeps the atlas from being delivered, so the slot has only its time-out to go on.
  Assets::Hold("UIAtlas_Icon_Character");
  Raise(PowerChange(9001, 105, 1000, 1200));
  Tick(2);
  ASSERT_NE(Hud(), nullptr);
  Advance(4.5f);
  EXPECT_EQ(Text(Slot(0)._txtCombatPower.Get()), "1,000") << "nothing plays before the face or the time-out";
  // One part for each step to cover: 0.6 s takes the wait from 4.5 s past the time-out, 1.0 s is
  // the pause before the count and 1.1 s the count itself.
  Advance(0.6f + 1.0f + 1.1f);
  EXPECT_EQ(Slot(0)._imgFace->sprite(), nullptr);
  EXPECT_EQ(Text(Slot(0)._txtCombatPower.Get()), "1,200") << "counted on without the face";
  Advance(1.0f);
  EXPECT_EQ(Hud(), nullptr) << "the window ended";
  EXPECT_GE(CountErrors("did not arrive"), 1u);
  // The face that comes late goes nowhere.
  Assets::Release("UIAtlas_Icon_Character");
  // The window that asked for the face is gone by now. No check follows; the ticks let the late
  // delivery run, and it must not break anything.
  Tick(3);
}

class HeroPowerWindowTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "heroes"; }
  // Through the window seam the client state uses.
  void OpenPower(int32_t from, int32_t to, std::vector<std::pair<VORN::eNetAbilityType, float>> stats) {
    runtime::Dictionary<int32_t, float> changes;
    for (const auto& [type, value] : stats) changes.Add(static_cast<int32_t>(type), value);
    // A fatal check in a helper leaves only the helper and not the test that called it.
    ASSERT_NE(dm->Services().ui, nullptr);
    dm->Services().ui->OpenCharacterPowerUpgrade(from, to, changes);
    Tick(3);
  }
  // A window that does not exist and one that is merely inactive both count as not shown.
  static bool PowerShown() { return W() && W()->gameObject()->activeSelf(); }
  static UISystem_CharacterPowerUpgrade* W() { return VORN::UIManager::GetWindow<UISystem_CharacterPowerUpgrade>(); }
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& line : W()->_detailStatus)
      if (line._go->activeSelf()) out.push_back(Text(line._status.Get()) + " " + Text(line._value.Get()));
    return out;
  }
};

TEST_F(HeroPowerWindowTest, PagesThreeLinesTwoSecondsEachAndArrowsFollowTheSign) {
  // Five changes make two pages, three lines and then two. The order given here is the order on
  // the pages.
  OpenPower(12345, 13345, {{VORN::eNetAbilityType::ATK_IN, 1234.56f},
                           {VORN::eNetAbilityType::DEF_IN, -3.5f},
                           {VORN::eNetAbilityType::MHP_IN, 0.0f},
                           {VORN::eNetAbilityType::MSP_IN, 10.0f},
                           {VORN::eNetAbilityType::CRI_IN, 0.25f}});
  ASSERT_NE(W(), nullptr);
  EXPECT_TRUE(PowerShown());
  EXPECT_EQ(Text(W()->_preBattlePower.Get()), "12,345");
  EXPECT_EQ(Text(W()->_addBattlePower.Get()), "<color=green>+1,000</color>");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"UI_REIN_ENCH_ABILITY_ATK_IN 1,234.6"}));
  Advance(0.25f);
  Advance(0.25f);
  // A change above zero uses the key ending in _IN, anything else the one ending in _DE, so 0.0
  // falls on the _DE side. Values are cut to one decimal with rounding, 1234.56 to 1,234.6.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"UI_REIN_ENCH_ABILITY_ATK_IN 1,234.6",
                                               "UI_REIN_ENCH_ABILITY_DEF_DE -3.5", "UI_REIN_ENCH_ABILITY_MHP_DE 0.0"}));
  EXPECT_NEAR(W()->_detailStatus[0]._icon->localEulerAngles().z, 0.0f, 0.01f);
  EXPECT_NEAR(W()->_detailStatus[1]._icon->localEulerAngles().z, 180.0f, 0.01f);
  EXPECT_NEAR(W()->_detailStatus[2]._icon->localEulerAngles().z, 180.0f, 0.01f) << "a change of 0 reads as a fall";
  // The 2 s run from the page's last line, which came 0.5 s after the first: counted from the
  // first line, 2.4 s would already have turned the page.
  Advance(1.9f);
  EXPECT_EQ(Lines().size(), 3u) << "a page stays 2 s";
  Advance(0.2f);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"UI_REIN_ENCH_ABILITY_MSP_IN 10.0"}));
  Advance(0.25f);
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_TRUE(PowerShown());
  PressBackKey();
  EXPECT_TRUE(PowerShown()) << "the back key does not close it";
  Advance(2.3f);
  EXPECT_FALSE(PowerShown());
}

TEST_F(HeroPowerWindowTest, AFallShowsRedAndTheSamePowerClosesAtOnce) {
  // Text, colour and arrow follow the sign of 1500 - 2000 = -500. With no stats there are no pages
  // to wait for.
  OpenPower(2000, 1500, {});
  EXPECT_EQ(Text(W()->_addBattlePower.Get()), "<color=red>-500</color>");
  EXPECT_EQ(W()->_icon->color(), engine::Color(1, 0, 0, 1));
  EXPECT_NEAR(W()->_icon->transform()->localEulerAngles().z, 180.0f, 0.01f);
  Advance(1.1f);
  EXPECT_FALSE(PowerShown()) << "power only: closed after 1 s";
  OpenPower(1500, 1500, {{VORN::eNetAbilityType::ATK_IN, 5.0f}});
  Tick(2);
  EXPECT_FALSE(PowerShown()) << "no change of power: closed at once, stats or not";
}

TEST_F(HeroPowerWindowTest, WaitsForAPendingRefineBeforeItShows) {
  // Must be set before the opening. The window then exists, so W() can be read, but its content
  // stays hidden for as long as the flag is set.
  dm->IsWaitChangeCharStat = true;
  OpenPower(100, 200, {});
  EXPECT_FALSE(Shown(W()->_content.Get()));
  Advance(2.0f);
  EXPECT_FALSE(Shown(W()->_content.Get()));
  dm->IsWaitChangeCharStat = false;
  // The window is given a little over half a second to notice the cleared flag, and it still has
  // the powers it was opened with.
  Advance(0.55f);
  EXPECT_TRUE(Shown(W()->_content.Get()));
  EXPECT_EQ(Text(W()->_preBattlePower.Get()), "100");
}

}  // namespace
}  // namespace screentest
