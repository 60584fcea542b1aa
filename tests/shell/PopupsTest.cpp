// The message popups over a recording window fake: texts, flags and
// handlers per dialog, the error table, and the check box around the reset.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "runtime/DateTime.h"
#include "shell/BuildSettingDocument.h"
#include "shell/ConfigManager.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cStringTable.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/fakes/FakePopups.h"

namespace {

using VORN::eDialogButtonType;
using VORN::eDialogWindow;
using VORN::eNetResultType;
using Popups = VORN::Utils;

// Gives each test a small string table and a fake that records what the popup functions open. The
// fixture and the popup code share the fake, so a test reads the recorded panels and dialogs back
// from it, and plays the user by calling the handlers stored with the last dialog.
class PopupsTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The reset comes before the parse below, so the rows loaded here are the ones the test sees.
    VORN::TableManager::ResetForTests();
    Arvelin::Utils::App::ResetForTests();
    fake = std::make_shared<shelltest::FakePopups>();
    Popups::SetPopupServices(fake);
    // Game texts in brackets so an unlooked-up key shows as itself.
    const std::string json = R"([
      {"STRKEY":"ERRMSG_FAIL","ID_ID":"[fail]"},
      {"STRKEY":"ERRMSG_ON_EVENT_SUMMON","ID_ID":"[summon max {0}]"},
      {"STRKEY":"ERRMSG_WEB_ERROR","ID_ID":"[web {0}]"},
      {"STRKEY":"UI_POPUP_NOTIFICATION_TOP","ID_ID":"[top]"},
      {"STRKEY":"UI_OK_BUTTON","ID_ID":"[ok]"},
      {"STRKEY":"UI_CANCEL_BUTTON","ID_ID":"[cancel]"},
      {"STRKEY":"ASK","ID_ID":"[ask {0}]"}])";
    engine::TextAsset asset("strings", std::vector<uint8_t>(json.begin(), json.end()));
    // A fatal failure in SetUp keeps the test body from running, so a table that does not parse is
    // not reported as a row of wrong texts.
    ASSERT_TRUE(VORN::TableManager::stringTable()->Parse(&asset));
  }
  void TearDown() override {
    // The services, the clock and the debug switch are reached through static or free functions
    // and outlive the fixture, so they are put back after every test, also after one that did not
    // touch them.
    Popups::SetPopupServices(nullptr);
    runtime::ResetUtcClock();
    VORN::TableManager::ResetForTests();
    Arvelin::Utils::App::ResetForTests();
    VORN::MyDebug::SetVisible(false);
    ShellTest::TearDown();
  }
  // Freezes the clock: the text is turned into ticks once, and the closure returns that same value
  // until the next SetClock or the reset in TearDown.
  static void SetClock(const std::string& utc) {
    const int64_t ticks = Arvelin::Extensions::ToDateTimeUtc(utc).Ticks();
    runtime::SetUtcClock([ticks] { return ticks; });
  }
  std::shared_ptr<shelltest::FakePopups> fake;
};

// Three outcomes are told apart: SUCCESS answers false and does nothing, INVALID_PID answers true
// and logs but opens no panel, and the other results answer true, log and open one panel.
TEST_F(PopupsTest, ErrorMessagesByResult) {
  // Fills the {0} of the summon text, which is how the fourth case comes to show 30.
  fake->intValues["ON_EVENT_SUMMON"] = 30;
  struct Case {
    eNetResultType result;
    bool answer;
    const char* shown;  // nullptr: nothing shown
    bool logged;
  };
  const Case cases[] = {
      {eNetResultType::SUCCESS, false, nullptr, false},
      {eNetResultType::INVALID_PID, true, nullptr, true},
      {eNetResultType::FAIL, true, "[fail]", true},
      {eNetResultType::EVENT_SUMMON_MAX, true, "[summon max 30]", true},
      // A result without a string shows its key.
      {static_cast<eNetResultType>(11), true, "ERRMSG_11", true},
  };
  for (const Case& c : cases) {
    fake->panels.clear();
    // A new capture for each case, so that one case's errors do not count for the next.
    engine::LogCapture log;
    EXPECT_EQ(Popups::OpenErrorMsg(c.result), c.answer) << static_cast<int>(c.result);
    if (c.shown) {
      ASSERT_EQ(fake->panels.size(), 1u) << static_cast<int>(c.result);
      EXPECT_EQ(fake->panels[0].text, c.shown);
      // An empty optional means that no auto-close flag was passed at all, which differs from
      // passing false.
      EXPECT_FALSE(fake->panels[0].isAutoClose.has_value());
    } else {
      EXPECT_TRUE(fake->panels.empty()) << static_cast<int>(c.result);
    }
    EXPECT_EQ(log.Count(engine::LogType::Error) > 0, c.logged) << static_cast<int>(c.result);
  }
}

TEST_F(PopupsTest, WebErrorsNameTheArenaOnlyForArenaRequests) {
  using R = VORN::Utils::HttpResult;
  using S = VORN::eWebServerType;
  EXPECT_FALSE(Popups::OpenHttpErrorCode(R{200, true, S::WEB}));
  EXPECT_TRUE(fake->panels.empty());
  // A code of 200 is still an error when the second field is false. For ARENA that gives a key of
  // its own, shown bare because the table has no row for it; AUCTION with 200, and ARENA with 503,
  // get the general web text with the code filled in.
  EXPECT_TRUE(Popups::OpenHttpErrorCode(R{200, false, S::ARENA}));
  EXPECT_TRUE(Popups::OpenHttpErrorCode(R{200, false, S::AUCTION}));
  EXPECT_TRUE(Popups::OpenHttpErrorCode(R{503, false, S::ARENA}));
  ASSERT_EQ(fake->panels.size(), 3u);
  EXPECT_EQ(fake->panels[0].text, "ERRMSG_ARENA_NOT_EXISTS_GAMESERVER");
  EXPECT_EQ(fake->panels[1].text, "[web 200]");
  EXPECT_EQ(fake->panels[2].text, "[web 503]");
}

TEST_F(PopupsTest, MessagesSkipAnEmptyKeyAndPassTheAutoCloseFlag) {
  // With the debug output on, a missing log line below is due to the empty key and not to logging
  // being off.
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture log;
  Popups::OpenMsg("");
  Popups::OpenMsg(false, "");
  EXPECT_TRUE(fake->panels.empty());
  EXPECT_FALSE(log.Contains("OpenMsg"));

  Popups::OpenMsg("ASK", {7});
  EXPECT_TRUE(log.Contains("<color=#FF00FFFF>")) << "the log line's colour";
  EXPECT_TRUE(log.Contains("] OpenMsg : ASK</color>"));
  log.Clear();
  Popups::OpenMsg(false, "ASK", std::vector<runtime::FormatArg>{8});
  // The client string table has no rows in this test, so the key itself is shown.
  Popups::OpenClientMsg(true, "CLIENT_ONLY");
  EXPECT_FALSE(log.Contains("OpenMsg")) << "only the plain form logs";
  ASSERT_EQ(fake->panels.size(), 3u);
  EXPECT_EQ(fake->panels[0].text, "[ask 7]");
  EXPECT_FALSE(fake->panels[0].isAutoClose.has_value());
  EXPECT_EQ(fake->panels[1].text, "[ask 8]");
  EXPECT_EQ(fake->panels[1].isAutoClose, std::optional<bool>(false));
  EXPECT_EQ(fake->panels[2].text, "CLIENT_ONLY");
  EXPECT_EQ(fake->panels[2].isAutoClose, std::optional<bool>(true));
  Popups::CloseMsg();
  EXPECT_EQ(fake->panelCloses, 1);
}

// Opens each dialog once without clicking and checks what reached the window. The handlers passed
// here are null, so opening must not depend on having one.
TEST_F(PopupsTest, DialogFlagsAndTexts) {
  struct Case {
    const char* name;
    std::function<void()> open;
    eDialogWindow window;
    int flags;
    std::vector<std::string> buttons;
    std::string title;
  };
  // In this table the flag value 5 goes with two button texts, the cancelling one first, and 2
  // goes with a single button. Texts without brackets are keys that have no row in the table from
  // SetUp.
  const std::vector<Case> cases = {
      {"yes/no", [] { Popups::OpenUIPopup_YesNo(nullptr, "ASK", std::vector<runtime::FormatArg>{1}); },
       eDialogWindow::Common, 5, {"UI_POPUP_DUNGEON_CANCEL_BUTTON", "UI_POPUP_DUNGEON_CHECK_BUTTON"}, "[top]"},
      {"cancel/ok", [] { Popups::OpenUIPopUp_CancelOK("as given", nullptr, "UI_POPUP_NOTIFICATION_TOP"); },
       eDialogWindow::Common, 5, {"[cancel]", "[ok]"}, "[top]"},
      {"update", [] { Popups::OpenUIPopup_UpdateClient(); }, eDialogWindow::Common, 2, {"UI_BTN_STRING_OK"},
       "POPUP_TITLE_NOTICE"},
      {"maintenance", [] { Popups::OpenUIPopUp_MaintenanceNotice("ASK"); }, eDialogWindow::Common, 2, {"[ok]"},
       "[top]"},
      {"quit", [] { Popups::OpenUIPopup_GameQuit(); }, eDialogWindow::EndGame, 5,
       {"UI_BTN_STRING_CANCEL", "UI_BTN_STRING_OK"}, "UI_GAME_QUIT_TITLE"},
      {"check", [] { Popups::OpenUIPopup_Check("ASK", std::vector<runtime::FormatArg>{2}); }, eDialogWindow::Common,
       2, {"[ok]"}, "[top]"},
      {"move shop", [] { Popups::OpenUIPopup_MoveShop(0); }, eDialogWindow::Common, 5, {"[cancel]", "[ok]"},
       "[top]"},
  };
  for (const Case& c : cases) {
    fake->dialogs.clear();
    c.open();
    ASSERT_EQ(fake->dialogs.size(), 1u) << c.name;
    EXPECT_EQ(fake->dialogs[0].first, c.window) << c.name;
    EXPECT_EQ(static_cast<int>(fake->Last().buttonType), c.flags) << c.name;
    EXPECT_EQ(fake->Last().buttonTexts, c.buttons) << c.name;
    EXPECT_EQ(fake->Last().title, c.title) << c.name;
  }
  // No button has been clicked in this test, so the mark does not wait for the user's answer.
  EXPECT_TRUE(VORN::BuildSettingDocument::isUpdateClient()) << "the update dialog marks the client";
}

TEST_F(PopupsTest, YesNoIsTrueOnlyForTheRightButtonAndClosesFirst) {
  std::vector<bool> answers;
  for (eDialogButtonType b : {eDialogButtonType::LeftButton, eDialogButtonType::MiddleButton,
                              eDialogButtonType::RightButton}) {
    Popups::OpenUIPopup_YesNo([&](bool yes) { answers.push_back(yes); }, "ASK");
    // The handler is called directly, so the middle button can be tried although this dialog shows
    // only two. It must answer false like the left one.
    fake->Last().onClickAction(b);
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
  // One close for each click, whatever the answer was.
  EXPECT_EQ(fake->dialogCloses.size(), 3u);
}

TEST_F(PopupsTest, DisconnectBodyAndOnCloseOnce) {
  int closes = 0;
  Popups::OpenUIPopUp_WebServerDisconnect("https://hidden.example", VORN::eWebServerType::LOGIN, 2, 0, "E",
                                          [&] { ++closes; });
  // The client table has no row for this key, so the key stands in for the text. The second line
  // is built from the two numbers and the message: 2, 0 and "E" give "(2:0) E".
  EXPECT_EQ(fake->Last().contents, "ERRMSG_SERVER_DISCONNECT\n(2:0) E\n");
  // The address passed in must not reach the text shown to the user.
  EXPECT_EQ(fake->Last().contents.find("hidden"), std::string::npos);
  fake->Last().onClickAction(eDialogButtonType::MiddleButton);
  fake->CloseByButton();  // the window is already hidden: no second close
  EXPECT_EQ(closes, 1);

  Popups::OpenUIPopUp_WebServerDisconnect("", VORN::eWebServerType::PATCH, 1, 404, "x", [&] { ++closes; });
  // Here no button handler has run before the window closes, so the close alone must call the
  // callback. Together with the click above that makes two.
  fake->CloseByButton();
  EXPECT_EQ(closes, 2);
}

TEST_F(PopupsTest, DisconnectBodyFormatsTheServerIntoTheClientText) {
  // SetUp fills only the other string table. With this row in the client table the {0} takes the
  // server type's name, in brackets.
  const std::string json = R"([{"STRKEY":"ERRMSG_SERVER_DISCONNECT","ID_ID":"lost {0}"}])";
  engine::TextAsset asset("client", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(VORN::TableManager::clientStringTable()->Parse(&asset));
  Popups::OpenUIPopUp_WebServerDisconnect("https://hidden.example", VORN::eWebServerType::LOGIN, 2, 0, "E", nullptr);
  EXPECT_EQ(fake->Last().contents, "lost (LOGIN)\n(2:0) E\n");
  Popups::OpenUIPopUp_WebServerDisconnect("", VORN::eWebServerType::WORLD_QUEUE, -1, 404, "", nullptr);
  // An empty message still leaves the space before the line break, and a negative number is
  // printed as it is.
  EXPECT_EQ(fake->Last().contents, "lost (WORLD_QUEUE)\n(-1:404) \n");
}

TEST_F(PopupsTest, GameQuitSetsOrClearsTheQuitFlag) {
  Popups::OpenUIPopup_GameQuit();
  // Set by hand first, so the check below shows that the left button clears the flag and does not
  // merely leave it alone.
  Arvelin::Utils::App::IsQuit = true;
  fake->Last().onClickAction(eDialogButtonType::LeftButton);
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
  Popups::OpenUIPopup_GameQuit();
  fake->Last().onClickAction(eDialogButtonType::RightButton);
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
}

TEST_F(PopupsTest, MoveShopOpensTheShopOnlyWhenItIsOpen) {
  fake->itemNames[9001] = "Sword";
  Popups::OpenUIPopup_MoveShop(9001);
  // The text has no row here, so the key appears and the item's name cannot be seen in it.
  EXPECT_EQ(fake->Last().contents, "UI_POPUP_PIONEER_SLOT_PRICE_LACK_TEXT");
  fake->Last().onClickAction(eDialogButtonType::LeftButton);
  EXPECT_TRUE(fake->windows.empty());
  Popups::OpenUIPopup_MoveShop(0);
  // Changed after the dialog was opened: the shop's state must be read at the click. The same
  // dialog is clicked again below with the shop open, and only then does the window appear.
  fake->cashShopOpen = false;
  fake->Last().onClickAction(eDialogButtonType::RightButton);
  EXPECT_TRUE(fake->windows.empty());
  fake->cashShopOpen = true;
  fake->Last().onClickAction(eDialogButtonType::RightButton);
  EXPECT_EQ(fake->windows, (std::vector<std::string>{"UIPanel_CashShopMain"}));
}

// Follows one stored expiry through its life: ticking the box writes the next day's reset time,
// the dialog stays away while the clock is before it, and it returns when the clock reaches it.
// While silenced, opening runs the action directly, so the caller need not know whether a dialog
// was shown.
TEST_F(PopupsTest, CheckBoxSilencesTheDialogUntilTomorrowsReset) {
  using Category = VORN::ConfigManager::Category;
  // The spaces around the time must not spoil the stored text.
  fake->textValues["SYSTEM_RESET_TIME"] = " 05:00:00 ";
  int acts = 0;
  auto open = [&] { Popups::OpenCheckBoxPopup("CONSENT", "t", "c", eDialogButtonType::RightButton, [&] { ++acts; }); };

  SetClock("2026-12-27 23:30:00");
  open();
  ASSERT_EQ(fake->dialogs.size(), 1u);
  EXPECT_EQ(fake->dialogs[0].first, eDialogWindow::Consent);
  fake->Last().onClickCheckBoxFunc(true);
  // Ticked at 23:30 on the 27th, so tomorrow's reset is 05:00 on the 28th, five and a half hours
  // later.
  EXPECT_EQ(VORN::ConfigManager::GetString(Category::USER, "CONSENT"), "2026-12-28 05:00:00");
  fake->Last().onClickAction(eDialogButtonType::RightButton);
  EXPECT_EQ(acts, 1);

  SetClock("2026-12-28 04:59:59");
  open();
  EXPECT_EQ(fake->dialogs.size(), 1u) << "silenced: the action runs at once";
  EXPECT_EQ(acts, 2);

  // The limit itself counts as expired; one second earlier the dialog was still silenced.
  SetClock("2026-12-28 05:00:00");
  open();
  EXPECT_EQ(fake->dialogs.size(), 2u) << "at the reset the dialog is back";
  fake->Last().onClickCheckBoxFunc(false);
  fake->Last().onClickAction(eDialogButtonType::LeftButton);
  EXPECT_EQ(acts, 2) << "the left button does not act";
  // The clock still stands at 05:00 on the 28th. Had the unticked box stored the next reset, on
  // the 29th, this call would be silenced and run the action.
  open();
  EXPECT_EQ(fake->dialogs.size(), 3u) << "unchecked: it appears every time";
}

// The fake is given no reset time here, so the expiry falls back to the start of the next day; the
// date also shows that the month and the year roll over.
TEST_F(PopupsTest, CheckBoxWithoutAResetTimeStoresMidnightAndBadTextCountsAsExpired) {
  using Category = VORN::ConfigManager::Category;
  SetClock("2026-12-31 10:00:00");
  Popups::OpenCheckBoxPopup("K", "t", "c", eDialogButtonType::MiddleButton, nullptr);
  EXPECT_EQ(fake->Last().buttonTexts, (std::vector<std::string>{"[ok]"}));
  fake->Last().onClickCheckBoxFunc(true);
  EXPECT_EQ(VORN::ConfigManager::GetString(Category::USER, "K"), "2027-01-01 00:00:00");
  SetClock("2026-12-31 23:59:59");
  Popups::OpenCheckBoxPopup("K", "t", "c", eDialogButtonType::MiddleButton, nullptr);
  // One second before midnight the dialog is still silenced, and the null action must be tolerated
  // when it would have run at once.
  EXPECT_EQ(fake->dialogs.size(), 1u);

  // A date with its time cut off. The clock is still before that date, so if the text were
  // accepted as midnight the dialog would stay silenced; its return shows that the text was
  // rejected.
  VORN::ConfigManager::SetString(Category::USER, "K", "2027-01-01 ");
  Popups::OpenCheckBoxPopup("K", "t", "c", eDialogButtonType::MiddleButton, nullptr);
  EXPECT_EQ(fake->dialogs.size(), 2u) << "an unreadable text shows the dialog";
}

TEST_F(PopupsTest, NothingHappensBeforeServicesAreRegistered) {
  Popups::SetPopupServices(nullptr);
  // The answer tells the caller that the result is an error, and it stays true even when no panel
  // can be shown.
  EXPECT_TRUE(Popups::OpenErrorMsg(eNetResultType::FAIL));
  Popups::OpenUIPopup_GameQuit();
  // The fixture still holds the fake after it was unregistered, so anything sent to it by mistake
  // would be seen here.
  EXPECT_TRUE(fake->panels.empty());
  EXPECT_TRUE(fake->dialogs.empty());
}

}  // namespace
