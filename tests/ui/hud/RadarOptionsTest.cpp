// The radar options: the cycle choice keeps one cycle flag, the automatic
// search announces its cycle (or 0) to the radar and keeps the cycle while
// off, the filters keep their flags while switched off; every change is saved
// where the client state reads it back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/ConfigManager.h"
#include "engine/ui/UITestDriver.h"
#include "support/HudFixture.h"
#include "ui/hud/radar/RadarRules.h"
#include "ui/hud/radar/UIPopup_Option_Radar.h"

namespace hudtest {
namespace {

using VORN::eRadarSetType;
using Options = VORN::UIPopup_Option_Radar;

// Gives the flag's value for use in a combined int32_t set.
constexpr int32_t Bit(eRadarSetType f) { return static_cast<int32_t>(f); }

// ChooseCycle takes out the first cycle flag it finds and adds the chosen one, leaving other flags
// such as GUILD alone. With both 15 and 30 seconds set, 15 goes and 30 stays, so the rule of one
// cycle rests on starting with at most one. Choosing the current cycle again, or choosing from 0,
// is fine.
TEST(hud_radar_options_rules, ChoosingACycleLeavesOneCycleFlag) {
  const int32_t k15 = Bit(eRadarSetType::AUTO_CYCLE_15SEC), k30 = Bit(eRadarSetType::AUTO_CYCLE_30SEC),
                k60 = Bit(eRadarSetType::AUTO_CYCLE_1MIN), k300 = Bit(eRadarSetType::AUTO_CYCLE_5MIN),
                kAuto = Bit(eRadarSetType::USING_AUTO), kGuild = Bit(eRadarSetType::GUILD);
  const struct {
    int32_t flags;
    eRadarSetType cycle;
    int32_t after;
  } cases[] = {{k15, eRadarSetType::AUTO_CYCLE_1MIN, k60},
               {kAuto | k15 | kGuild, eRadarSetType::AUTO_CYCLE_5MIN, kAuto | k300 | kGuild},
               {k60, eRadarSetType::AUTO_CYCLE_1MIN, k60},
               {0, eRadarSetType::AUTO_CYCLE_30SEC, k30},
               {k15 | k30, eRadarSetType::AUTO_CYCLE_5MIN, k30 | k300}};
  for (const auto& c : cases) EXPECT_EQ(VORN::radar::ChooseCycle(c.flags, c.cycle), c.after) << c.flags;
  // The result is a position from 0 in the order 15, 30, 60 and 300 seconds, so 30 seconds is 1.
  // Flags that are not cycles give nullopt.
  EXPECT_EQ(VORN::radar::FirstSetCycle(k30 | k300), 1u);
  EXPECT_EQ(VORN::radar::FirstSetCycle(kAuto | kGuild), std::nullopt);
}

class hud_radar_options : public HudFixture {
 protected:
  void RegisterTemplates() override { Options::RegisterTemplate(); }
  void SetUp() override {
    HudFixture::SetUp();
    // This start value has the 15-second cycle chosen and automatic search off; switching it on in
    // the first test gives 3 and announces 15.
    dm->RadarSetFlag = 2;
    // The list is shared with the subscriber, which holds its own copy of the pointer, so a late
    // event never writes to a list that is gone.
    announced = std::make_shared<std::vector<float>>();
    auto seen = announced;
    radarAuto = VORN::EventManager::OnEventAsObservable<VORN::cCommonRadarAuto>(VORN::eEventType::COMMON_RADAR_AUTO)
                    .Subscribe([seen](const std::shared_ptr<VORN::cCommonRadarAuto>& e) {
                      if (e) seen->push_back(e->_coolTime);
                    });
  }
  // The subscription ends before the base fixture is taken down, so no event of the shutdown is
  // recorded.
  void TearDown() override {
    radarAuto.Dispose();
    HudFixture::TearDown();
  }
  // Lets three frames pass before asking for the window. The result can be null, so callers assert
  // on it.
  Options* Open() {
    VORN::UIManager::OpenWindow<Options>();
    Tick(3);
    return VORN::UIManager::GetWindow<Options>();
  }
  // The default of -1 tells "nothing saved" apart from a saved set of flags, including 0.
  static int32_t Saved() {
    return VORN::ConfigManager::GetInt_Common(VORN::eConfigCategoryType::OPTION, VORN::eConfigKeyType::RADAR_SETTING,
                                              -1);
  }
  static std::vector<bool> Interactable(const std::array<engine::Ref<Arvelin::UIToggle>, 4>& toggles) {
    std::vector<bool> out;
    for (const auto& t : toggles) out.push_back(t->interactable());
    return out;
  }
  static std::vector<bool> On(const std::array<engine::Ref<Arvelin::UIToggle>, 4>& toggles) {
    std::vector<bool> out;
    for (const auto& t : toggles) out.push_back(t->isOn());
    return out;
  }

  std::shared_ptr<std::vector<float>> announced;
  rx::Disposable radarAuto;
};

// Walks through on, change of cycle, off and on again, checking flags, saved value, announcements
// and toggles after the steps. While the search is off the toggles all look unset, although the
// flags still hold the cycle.
TEST_F(hud_radar_options, AutomaticSearchAnnouncesItsCycleAndKeepsItWhileOff) {
  Options* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->_tglAutoScan_Off->isOn());
  EXPECT_EQ(On(p->_tglAutoCycle), (std::vector<bool>{false, false, false, false}));

  p->_tglAutoScan_On->SetIsOn(true);
  EXPECT_EQ(dm->RadarSetFlag, 3);
  EXPECT_EQ(Saved(), 3) << "the default with automatic search on";
  EXPECT_EQ(*announced, std::vector<float>{15.0f});
  EXPECT_TRUE(p->_tglAutoCycle[0]->isOn());

  // Toggle 2 is the one-minute cycle. Two toggles change here, the old going off and the new going
  // on, yet just one announcement may follow.
  engine::UITestDriver::Press(p->_tglAutoCycle[2]->gameObject());
  EXPECT_EQ(*announced, (std::vector<float>{15.0f, 60.0f})) << "the cycle going dark announces nothing";
  EXPECT_EQ(dm->RadarSetFlag, Bit(eRadarSetType::USING_AUTO) | Bit(eRadarSetType::AUTO_CYCLE_1MIN));
  EXPECT_EQ(Saved(), dm->RadarSetFlag);
  // The chosen cycle's toggle cannot be pressed, so the player cannot switch it off and leave no
  // cycle set.
  EXPECT_EQ(Interactable(p->_tglAutoCycle), (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(On(p->_tglAutoCycle), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(announced->back(), 60.0f);

  p->_tglAutoScan_Off->SetIsOn(true);
  EXPECT_EQ(announced->back(), 0.0f) << "the radar stops searching";
  EXPECT_EQ(dm->RadarSetFlag, Bit(eRadarSetType::AUTO_CYCLE_1MIN)) << "the cycle stays chosen";
  EXPECT_EQ(Saved(), dm->RadarSetFlag);
  EXPECT_EQ(Interactable(p->_tglAutoCycle), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(On(p->_tglAutoCycle), (std::vector<bool>{false, false, false, false}));

  p->_tglAutoScan_On->SetIsOn(true);
  EXPECT_EQ(announced->back(), 60.0f);
  EXPECT_EQ(dm->RadarSetFlag, Bit(eRadarSetType::USING_AUTO) | Bit(eRadarSetType::AUTO_CYCLE_1MIN));
  EXPECT_EQ(On(p->_tglAutoCycle), (std::vector<bool>{false, false, true, false}));

  // The client state reads back what the popup saved.
  dm->RadarSetFlag = 0;
  dm->Initialize(engine::GameObject::Create("GAME_MAIN_AGAIN"));
  EXPECT_EQ(dm->RadarSetFlag, Bit(eRadarSetType::USING_AUTO) | Bit(eRadarSetType::AUTO_CYCLE_1MIN));
}

// Switching a filter off clears its priority flag alone; the choices under it stay in the flags
// and in the saved value, ready to return.
TEST_F(hud_radar_options, FiltersKeepTheirFlagsWhileSwitchedOff) {
  Options* p = Open();
  ASSERT_NE(p, nullptr);
  // The filter goes on before its choices, since they cannot be pressed while it is off.
  p->_tglPlayerPriority_On->SetIsOn(true);
  p->_tglPlayer[0]->SetIsOn(true);  // attacking
  p->_tglPlayer[6]->SetIsOn(true);  // guild
  p->_tglMonsterPriority_On->SetIsOn(true);
  p->_tglMonster[2]->SetIsOn(true);  // boss
  // The 2 is the fixture's start value, which the filters must leave in place.
  const int32_t chosen = 2 | Bit(eRadarSetType::PRIORITY_PLAYER) | Bit(eRadarSetType::ATTACKING) |
                         Bit(eRadarSetType::GUILD) | Bit(eRadarSetType::PRIORITY_MONSTER) |
                         Bit(eRadarSetType::BOSSMONSTER);
  EXPECT_EQ(dm->RadarSetFlag, chosen);
  EXPECT_EQ(Saved(), chosen);

  p->_tglPlayerPriority_Off->SetIsOn(true);
  p->_tglMonsterPriority_Off->SetIsOn(true);
  EXPECT_EQ(dm->RadarSetFlag, chosen & ~Bit(eRadarSetType::PRIORITY_PLAYER) & ~Bit(eRadarSetType::PRIORITY_MONSTER));
  EXPECT_EQ(Saved(), dm->RadarSetFlag);
  EXPECT_FALSE(p->_tglPlayer[0]->interactable());
  EXPECT_FALSE(p->_tglMonster[2]->interactable());

  // The window is closed and opened again so that its toggles are set from the flags and not left
  // from the first use.
  VORN::UIManager::CloseWindow<Options>(false);
  Tick(3);
  p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->_tglPlayerPriority_Off->isOn());
  EXPECT_FALSE(p->_tglPlayer[0]->isOn()) << "a switched-off filter shows its toggles off";
  p->_tglPlayerPriority_On->SetIsOn(true);
  EXPECT_TRUE(p->_tglPlayer[0]->isOn());
  EXPECT_TRUE(p->_tglPlayer[6]->isOn());
  // Toggle 1 was never chosen: it comes back available but off, which shows that the filter
  // restores the stored choices and does not set them all.
  EXPECT_FALSE(p->_tglPlayer[1]->isOn());
  EXPECT_TRUE(p->_tglPlayer[1]->interactable());
  EXPECT_EQ(dm->RadarSetFlag & Bit(eRadarSetType::PRIORITY_PLAYER), Bit(eRadarSetType::PRIORITY_PLAYER));
}

}  // namespace
}  // namespace hudtest
