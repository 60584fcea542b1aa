// The developer settings panel as the client's boot registers it: what a
// first start shows, the server list per kind and its addresses, the recent
// test ids in the store, and what pressing start applies (test login never
// for production kinds).
#include "startup/UIPanel_DebugMode.h"

#if VORN_DEVELOPER_BUILD
#include "shell/BuildSettingDocument.h"
#include "shell/ConfigManager.h"
#include "startup/StartupServices.h"
#include "tables/Table.h"
#include "tests/startup/BarrackTestSupport.h"

namespace {

using VORN::ConfigManager;
using VORN::UIDriver;
using VORN::UIPanel_DebugMode;
using Category = VORN::eConfigCategoryType;
using K = Arvelin::eAppServiceType;
using Servers = std::vector<UIPanel_DebugMode::sConnectServerInfo>;

// Fixture that swaps the panel's server list for four known entries, so names and indices in the
// tests are fixed: DEV has two servers, QA and LIVE have one each, and the other kinds have none.
class DebugModePanel : public barracktest::BarrackTest {
 protected:
  void SetUp() override {
    BarrackTest::SetUp();
    // The chosen kind, server and test login flag are static and outlive the window, so they are
    // reset both before and after a test; otherwise one test's choice would show up in the next
    // one's first start.
    UIPanel_DebugMode::ResetForTests();
    VORN::InstallStartupServices();
    // The override has to be in place before Open. The two DEV entries are deliberately apart:
    // DEV-B is third here but index 1 in the dropdown, since an index counts only the servers of
    // the chosen kind.
    engine::Templates::Override("UIPanel_DebugMode", "_connectServerInfos",
                                engine::Any(Servers{
                                    {K::DEV, "DEV-A", "first", true, "10.0.0.1", 7000},
                                    {K::QA, "QA-A", "qa", false, "10.0.0.2", 7100},
                                    {K::DEV, "DEV-B", "second", false, "10.0.0.3", 7200},
                                    {K::LIVE, "LIVE-A", "live", false, "10.0.0.4", 7300},
                                }));
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  void TearDown() override {
    UIPanel_DebugMode::ResetForTests();
    // The table encryption and log switches are process-wide and pressing start can change them,
    // so they are put back for the tests that follow.
    Arvelin::cBaseTable::useEncryptTable = false;
    engine::Log::SetEnabled(true);
    BarrackTest::TearDown();
  }
  // A failed open is recorded here but does not stop the test, so callers still assert that the
  // pointer is not null before using it.
  UIPanel_DebugMode* Open() {
    auto* panel = UIDriver::OpenWindow<UIPanel_DebugMode>(std::nullopt, 3);
    EXPECT_NE(panel, nullptr) << log;
    return panel;
  }
  static std::vector<std::string> Options(const engine::Dropdown* d) {
    std::vector<std::string> out;
    for (const auto& o : d->options()) out.push_back(o.text);
    return out;
  }
  static std::string StoredIds() { return ConfigManager::GetString_Common(Category::PLATFORM, "TEST_LOGIN_ID_LIST"); }
  // A press, then the button's click interval.
  static void Press(UIPanel_DebugMode* panel) {
    UIDriver::Press(panel, "_btnStartGame");
    // Several tests press start more than once; a press that fell inside the interval would not
    // count, and the checks after it would read the previous press's results.
    Tick(20);
  }
};

TEST_F(DebugModePanel, AFirstStartShowsTheFirstDevServerThroughItsVerifyDocument) {
  UIPanel_DebugMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(UIPanel_DebugMode::AppServiceType, K::DEV);
  ASSERT_FALSE(panel->_cmdAppServiceType->options().empty());
  // The selected text is looked up through the dropdown's own value, so this holds wherever DEV
  // stands in the list.
  EXPECT_EQ(panel->_cmdAppServiceType->options()[panel->_cmdAppServiceType->value()].text, "DEV");
  EXPECT_EQ(panel->_cmdAppServiceType->options().back().text, "UNKNOWN") << "-1 read unsigned comes last";
  EXPECT_EQ(Options(panel->_cmbLoginServer.Get()), (std::vector<std::string>{"DEV-A\nfirst", "DEV-B\nsecond"}));
  EXPECT_EQ(UIPanel_DebugMode::ConnectServerInfo.ServerName, "DEV-A");
  EXPECT_TRUE(panel->_tglUseConsoleDebugger->isOn());
  EXPECT_TRUE(panel->_tglUseEngineLogger->isOn());
  // With nothing stored, the console and the engine logger start on, and these four switches start
  // off.
  for (auto* off : {panel->_tglUseRenderDebugger.Get(), panel->_tglUseEncryptTable.Get(),
                    panel->_tglAllOpenContents.Get(), panel->_tglUseTestLogin.Get()})
    EXPECT_FALSE(off->isOn());
  EXPECT_FALSE(panel->_inputTestLogin->interactable()) << "the id is editable only with test login on";
  EXPECT_TRUE(panel->testLoginIDList().empty());
  // With no recent ids to offer, the id dropdown is hidden altogether.
  EXPECT_FALSE(panel->_uiDropdownTMP->gameObject()->activeSelf());

  EXPECT_EQ(panel->_txtUseVerify->text(), "True");
  EXPECT_TRUE(panel->_goPatchServerUrlGroup->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_goLoginServerUrlGroup->gameObject()->activeSelf());
  const std::string url = panel->_txtPatchServerURL->text();
  // The suffix below is 12 characters long. Without this guard a shorter address would make size()
  // - 12 wrap around, and substr would throw instead of the test failing plainly.
  ASSERT_GE(url.size(), 12u);
  EXPECT_EQ(url.substr(url.size() - 12), "/verify.json");

  // The second server has a fixed address; the QA kind lists only its own.
  panel->_cmbLoginServer->SetValue(1);
  // The flag in the server entry decides which address group shows. DEV-A has it set and shows a
  // patch address; DEV-B has it clear and shows its own address and port joined by a colon.
  EXPECT_EQ(panel->_txtUseVerify->text(), "False");
  EXPECT_EQ(panel->_txtLoginServerURL->text(), "10.0.0.3:7200");
  EXPECT_TRUE(panel->_goLoginServerUrlGroup->gameObject()->activeSelf());
  panel->_cmdAppServiceType->SetValue(2);  // DEV, TEST, QA, ...
  EXPECT_EQ(UIPanel_DebugMode::AppServiceType, K::QA);
  EXPECT_EQ(Options(panel->_cmbLoginServer.Get()), (std::vector<std::string>{"QA-A\nqa"}));
  // Changing the kind rebuilds the server list and picks its first entry, although index 1 was
  // selected under DEV.
  EXPECT_EQ(UIPanel_DebugMode::ConnectServerInfo.ServerName, "QA-A");

  // A kind without servers keeps the server chosen before.
  panel->_cmdAppServiceType->SetValue(1);  // TEST
  EXPECT_TRUE(panel->_cmbLoginServer->options().empty());
  EXPECT_EQ(UIPanel_DebugMode::ConnectServerInfo.ServerName, "QA-A");
}

TEST_F(DebugModePanel, StoredSettingsComeBackAndABadServerIndexFallsToTheFirst) {
  ConfigManager::SetInt_Common(Category::DEBUG, "patch_server_type", 0);
  // DEV has two servers, so 7 is out of range and must end at index 0, DEV-A. The settings are
  // written before Open because the panel takes them over as it opens.
  ConfigManager::SetInt_Common(Category::DEBUG, "patch_connect_server_idx", 7);
  ConfigManager::SetInt_Common(Category::DEBUG, "enable_console_debugger", 0);
  ConfigManager::SetInt_Common(Category::DEBUG, "All_OpenContents", 1);
  ConfigManager::SetString_Common(Category::PLATFORM, "TEST_LOGIN_ID_LIST", "older,newer");
  ConfigManager::SetString_Common(Category::PLATFORM, "TEST_LOGIN_ID", "newer");
  UIPanel_DebugMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(UIPanel_DebugMode::ConnectServerInfo.ServerName, "DEV-A");
  EXPECT_FALSE(panel->_tglUseConsoleDebugger->isOn());
  EXPECT_TRUE(panel->AllOpenContents());
  // The store keeps ids oldest first and the dropdown shows them newest first, so "older,newer" is
  // listed as newer, older.
  EXPECT_EQ(Options(panel->_uiDropdownTMP.Get()), (std::vector<std::string>{"newer", "older"}));
  EXPECT_TRUE(panel->_uiDropdownTMP->gameObject()->activeSelf());
  EXPECT_EQ(panel->_inputTestLogin->text(), "newer");
  // Row 1 of the reversed list is entry 0 of the stored one. Picking it must put "older" in the
  // field, so the row has to be read in display order and not as a position in the store.
  panel->_uiDropdownTMP->SetValue(1);
  EXPECT_EQ(panel->_inputTestLogin->text(), "older");
}

TEST_F(DebugModePanel, RecentIdsKeepElevenAndAKnownIdKeepsItsPlace) {
  // Eleven ids, a to k, fill the list exactly, so the next new id forces one out.
  ConfigManager::SetString_Common(Category::PLATFORM, "TEST_LOGIN_ID_LIST", "a,b,c,d,e,f,g,h,i,j,k");
  UIPanel_DebugMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Start records the typed id only while this switch is on, which also unlocks the field.
  panel->_tglUseTestLogin->SetIsOn(true);
  EXPECT_TRUE(panel->_inputTestLogin->interactable());

  panel->_inputTestLogin->SetText("l");
  Press(panel);
  EXPECT_EQ(StoredIds(), "b,c,d,e,f,g,h,i,j,k,l") << "the twelfth drops the oldest";
  EXPECT_EQ(ConfigManager::GetString_Common(Category::PLATFORM, "TEST_LOGIN_ID"), "l");

  // A known id is neither added again nor moved to the newest end; only the last used id changes
  // to "c".
  panel->_inputTestLogin->SetText("c");
  Press(panel);
  EXPECT_EQ(StoredIds(), "b,c,d,e,f,g,h,i,j,k,l");
  EXPECT_EQ(ConfigManager::GetString_Common(Category::PLATFORM, "TEST_LOGIN_ID"), "c");

  // With test login off nothing of the ids is touched, but the switch is stored.
  panel->_tglUseTestLogin->SetIsOn(false);
  panel->_inputTestLogin->SetText("zz");
  Press(panel);
  EXPECT_EQ(StoredIds(), "b,c,d,e,f,g,h,i,j,k,l");
  EXPECT_EQ(ConfigManager::GetString_Common(Category::PLATFORM, "TEST_LOGIN_ID"), "c");
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(ConfigManager::GetInt_Common(Category::DEBUG, "use_test_login", -1), 0);
  EXPECT_FALSE(UIPanel_DebugMode::UseTestLogin);

  // Empty entries between separators are ids of their own.
  ConfigManager::SetString_Common(Category::PLATFORM, "TEST_LOGIN_ID_LIST", "x,,y");
  // Loading replaces the list in memory and keeps the stored order; the reversal applies only to
  // the dropdown. Splitting "x,,y" at both commas gives three ids, the middle one empty.
  panel->LoadTestIDList();
  EXPECT_EQ(panel->testLoginIDList(), (std::vector<std::string>{"x", "", "y"}));
}

TEST_F(DebugModePanel, StartAppliesTheSwitchesAndStoresThem) {
  UIPanel_DebugMode* panel = Open();
  ASSERT_NE(panel, nullptr);
  bool waited = false;
  // The lambda captures nothing on purpose. It is a temporary that is gone after this statement
  // while its coroutine lives on, so captures would dangle; the parameters live in the coroutine
  // frame, and the flag they refer to is a local of the test.
  panel->StartRoutine([](UIPanel_DebugMode* p, bool& done) -> engine::Routine {
    co_await p->WaitUntilDebugSettingDone();
    done = true;
  }(panel, waited));
  // Gives the routine time to reach its wait, so the check shows that it is held until start is
  // pressed.
  Tick(2);
  EXPECT_FALSE(waited);

  panel->_cmbLoginServer->SetValue(1);
  panel->_tglUseConsoleDebugger->SetIsOn(false);
  panel->_tglUseEngineLogger->SetIsOn(false);
  panel->_tglUseEncryptTable->SetIsOn(true);
  panel->_tglAllOpenContents->SetIsOn(true);
  panel->_tglUseTestLogin->SetIsOn(true);
  panel->_inputTestLogin->SetText("tester01");
  Press(panel);
  Tick(2);
  EXPECT_TRUE(waited);
  // The logger state is saved and logging turned on again before the check, so the rest of the
  // test runs with the log enabled whatever the result.
  const bool loggerWasOn = engine::Log::IsEnabled();
  engine::Log::SetEnabled(true);
  EXPECT_FALSE(loggerWasOn);
  EXPECT_FALSE(VORN::DeveloperConsole::enabled);
  EXPECT_TRUE(Arvelin::cBaseTable::useEncryptTable);
  EXPECT_TRUE(UIPanel_DebugMode::UseTestLogin);
  EXPECT_EQ(data->AppServiceType, K::DEV);
  EXPECT_TRUE(data->IsAllOpenContents());
  // The stored index is the position among the DEV servers, 1 for DEV-B, and not its position 2 in
  // the full list.
  EXPECT_EQ(ConfigManager::GetInt_Common(Category::DEBUG, "patch_connect_server_idx", -1), 1);
  EXPECT_EQ(ConfigManager::GetInt_Common(Category::DEBUG, "enable_console_debugger", -1), 0);
  EXPECT_EQ(ConfigManager::GetInt_Common(Category::DEBUG, "use_encrypt_table", -1), 1);
  EXPECT_EQ(ConfigManager::GetInt_Common(Category::DEBUG, "use_test_login", -1), 1);
  // The list was empty before, so the first id is stored without a separator.
  EXPECT_EQ(StoredIds(), "tester01");

  // The console stays off for the run once switched off.
  panel->_tglUseConsoleDebugger->SetIsOn(true);
  Press(panel);
  EXPECT_FALSE(VORN::DeveloperConsole::enabled);
}

TEST_F(DebugModePanel, TestLoginStaysOffForProductionKinds) {
  // Replaces the fixture's list before any window opens. Each kind tested gets exactly one server,
  // so selecting the kind also settles the chosen server.
  engine::Templates::Override("UIPanel_DebugMode", "_connectServerInfos",
                              engine::Any(Servers{{K::LIVE, "L", "", false, "h", 1},
                                                  {K::STAGING, "S", "", false, "h", 2},
                                                  {K::REVIEW, "R", "", false, "h", 3},
                                                  {K::QA, "Q", "", false, "h", 4}}));
  // Test login is asked for in the store, so a false result below comes from the kind and not from
  // the switch being off.
  ConfigManager::SetInt_Common(Category::DEBUG, "use_test_login", 1);
  struct Case {
    int32_t kindIndex;  // in the kind list: DEV, TEST, QA, QA2, BIZ, CBT, REVIEW, STAGING, LIVE, UNKNOWN
    K kind;
    bool allowed;
  };
  // QA runs last on purpose: the three refused starts before it must not keep test login from
  // working for a kind that allows it.
  for (const Case& c : {Case{8, K::LIVE, false}, Case{7, K::STAGING, false}, Case{6, K::REVIEW, false},
                        Case{2, K::QA, true}}) {
    SCOPED_TRACE(std::string(Arvelin::EnumName(c.kind)));
    UIPanel_DebugMode* panel = Open();
    ASSERT_NE(panel, nullptr);
    panel->_cmdAppServiceType->SetValue(c.kindIndex);
    // Guards the hard-coded positions: if the order of the kind list changes, the test stops here
    // instead of judging the wrong kind.
    ASSERT_EQ(UIPanel_DebugMode::ConnectServerInfo.ServiceType, c.kind);
    Press(panel);
    EXPECT_EQ(UIPanel_DebugMode::UseTestLogin, c.allowed);
    EXPECT_EQ(data->AppServiceType, c.kind);
    VORN::UIManager::CloseWindow<UIPanel_DebugMode>(true);
    Tick(2);
  }
}

TEST_F(DebugModePanel, TheDebugPopupShowsTheLogLinesAndTheCommandWindowEchoesCommands) {
  using VORN::UIPopup_CustomDebugUI;
  // The log is static, so it is cleared here and again after the last case to keep lines from
  // leaking between tests.
  UIPopup_CustomDebugUI::CustomDebugLog.clear();
  auto* popup = UIDriver::OpenWindow<UIPopup_CustomDebugUI>(std::nullopt, 3);
  ASSERT_NE(popup, nullptr) << log;
  EXPECT_EQ(popup->_input->text(), "") << "an empty log shows nothing";
  VORN::UIManager::CloseWindow<UIPopup_CustomDebugUI>(false);
  Tick(3);
  UIPopup_CustomDebugUI::CustomDebugLog = {"first", "second"};
  popup = UIDriver::OpenWindow<UIPopup_CustomDebugUI>(std::nullopt, 3);
  ASSERT_NE(popup, nullptr);
  // A newline goes before each line rather than between lines, so a log that is not empty starts
  // with one.
  EXPECT_EQ(popup->_input->text(), "\nfirst\nsecond");
  ASSERT_TRUE(VORN::UIManager::HasOpenWindow<UIPopup_CustomDebugUI>());
  UIDriver::Press(popup, "_close");
  Tick(3);
  EXPECT_FALSE(VORN::UIManager::HasOpenWindow<UIPopup_CustomDebugUI>()) << "the close button closes it";

  // The secrets a line names are masked; the rest of it shows as written.
  const struct {
    // A value ends at a space, comma, semicolon or ampersand, and a quoted value is masked
    // together with its quotes. A name must stand as a whole word with a separator after it:
    // "token expired" has none, and "monkey" and "keypad" only contain "key". Bearer masks the
    // word after it, and after Authorization both words go.
    const char* line;
    const char* shown;
  } secrets[] = {
      {"AuthKey=9f8e7d, uid=42", "AuthKey=***, uid=42"},
      {"login token: \"abc.def\" ok", "login token: *** ok"},
      {"ConnectKey : 77aa; world 3", "ConnectKey : ***; world 3"},
      {"Authorization=Bearer eyJhbGci", "Authorization=*** ***"},
      {"header Bearer eyJhbGci", "header Bearer ***"},
      {"pwd=hunter2&id=dev01", "pwd=***&id=dev01"},
      {"DeviceUid=5c1e access_token=zz", "DeviceUid=*** access_token=***"},
      {"the token expired; monkey=5 keypad=3", "the token expired; monkey=5 keypad=3"},
  };
  for (const auto& c : secrets) {
    // The log is set while the popup is closed and read from a fresh opening, so the test does not
    // depend on an open popup following the log.
    UIPopup_CustomDebugUI::CustomDebugLog = {c.line};
    popup = UIDriver::OpenWindow<UIPopup_CustomDebugUI>(std::nullopt, 3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_input->text(), std::string("\n") + c.shown) << c.line;
    VORN::UIManager::CloseWindow<UIPopup_CustomDebugUI>(false);
    Tick(3);
  }
  UIPopup_CustomDebugUI::CustomDebugLog.clear();

  auto* command = UIDriver::OpenWindow<VORN::UISystem_Debug>(std::nullopt, 3);
  ASSERT_NE(command, nullptr) << log;
  EXPECT_TRUE(command->_ifpCommand->isFocused());
  command->_ifpCommand->SetTextWithoutNotify("kept");
  // An empty command is ignored: it neither clears the field nor adds a blank line to the history.
  command->EnterCommand("");
  EXPECT_EQ(command->_ifpCommand->text(), "kept");
  EXPECT_EQ(command->_txtCommandHistory->text(), "");
  command->_ifpCommand->SetTextWithoutNotify("help");
  // Goes through the field's end-edit event instead of EnterCommand, so the wiring between the two
  // is covered as well.
  command->_ifpCommand->onEndEdit().Invoke("help");
  EXPECT_EQ(command->_ifpCommand->text(), "");
  EXPECT_EQ(command->_txtCommandHistory->text(), "\nhelp");
  // The history area follows its text: preferred height plus a margin of 5.
  EXPECT_EQ(command->_commandHistoryRect->sizeDelta().y, command->_txtCommandHistory->preferredHeight() + 5.0f);
  EXPECT_EQ(command->_commandHistoryRect->anchoredPosition(), engine::Vector2(6.0f, 0.0f));

  // Past its height the history drops its oldest entry whole, one per command.
  int entries = 1;
  // The limit of 1000 ends the loop even if the height never grows, and the assertion after it
  // then reports that. "help" is the first entry, so the numbered ones start at line1.
  while (command->_txtCommandHistory->preferredHeight() <= VORN::UISystem_Debug::kMaxHistoryHeight && entries < 1000)
    command->EnterCommand("line" + std::to_string(entries++));
  ASSERT_GT(command->_txtCommandHistory->preferredHeight(), VORN::UISystem_Debug::kMaxHistoryHeight);
  // The height is over the limit only from the loop's last command on, so this is the first one to
  // drop anything. "help" goes and "line1" becomes the oldest.
  command->EnterCommand("last");
  const std::string history = command->_txtCommandHistory->text();
  // rfind from position 0 tests for a prefix, so "help" must be gone along with its newline.
  EXPECT_EQ(history.rfind("\nline1\nline2", 0), 0u) << history.substr(0, 40);
  EXPECT_EQ(history.substr(history.size() - 5), "\nlast");
}

}  // namespace
#endif
