// The system windows of the booted client on the field, against the local
// server set: the field menu's quit asks first and its cancel keeps the game
// running; a leader standing below the low-HP share at the field's first
// showing has the warning drawn over the field; a service notice from the
// chat hub runs along the top of the field.
#include <gtest/gtest.h>

#include <string>

#include "framework/Utils.h"
#include "tables/TableManager.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_NoticeMessage.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/screens/death/UIPanel_Emergency.h"

namespace {

using vorn::client::LabelText;
using vorn::client::Live;
using vorn::e2e::ShownWindow;

TEST(e2e_system, TheFieldMenusQuitAsksFirstAndItsCancelKeepsTheGame) {
  vorn::e2e::PopupSteps road;
  std::string title;
  bool quitAfterCancel = true;
  road.FromMenu<VORN::UIPopup_EndGame>(VORN::runmain::eMenuButton::ExitGame, "the quit question");
  road.Then("the question's title", [&](double) {
    auto* ask = ShownWindow<VORN::UIPopup_EndGame>();
    return ask && !(title = LabelText(ask->_txtTitle.Get())).empty();
  });
  road.Close<VORN::UIPopup_EndGame>("the question cancelled",
                                    [](VORN::UIPopup_EndGame& w) { return w._btnAnswers[0].Get(); });
  road.Then("the game still running", [&](double) {
    quitAfterCancel = Arvelin::Utils::App::IsQuit;
    return true;
  });
  vorn::e2e::ScreenRoad quit{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = quit.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(quit.Done(run, road, road.Last())) << quit.Story(run, road);
  EXPECT_EQ(title, VORN::TableManager::GetLocalizeString("UI_GAME_QUIT_TITLE"));
  EXPECT_FALSE(quitAfterCancel);
}

TEST(e2e_system, ALeaderBelowTheLowHpShareHasTheWarningDrawnOverTheField) {
  vorn::e2e::PopupSteps road;
  bool effectShown = false;
  road.Then("the low-HP warning over the field", [&](double) {
    auto* warning = ShownWindow<VORN::UISystem_Emergency>();
    effectShown = warning && Live(warning->_effect.Get());
    return effectShown;
  });
  vorn::e2e::ScreenRoad low{.scenario = "low-hp", .content = VORN_CLIENT_CONTENT, .phaseLimit = 30};
  const vorn::e2e::RoadRun run = low.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(low.Done(run, road, road.Last())) << low.Story(run, road);
  EXPECT_TRUE(effectShown);
}

TEST(e2e_system, AServiceNoticeFromTheChatHubRunsOverTheField) {
  vorn::e2e::PopupSteps road;
  std::string said;
  road.Then("the notice over the field", [&](double) {
    auto* notice = ShownWindow<VORN::UISystem_NoticeMessage>();
    return notice && !(said = LabelText(notice->msgText.Get())).empty();
  });
  vorn::e2e::ScreenRoad hub{.scenario = "notice", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = hub.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(hub.Done(run, road, road.Last())) << hub.Story(run, road);
  EXPECT_EQ(said, "The bridge opens at noon");
}

}  // namespace
