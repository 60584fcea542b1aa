// Family creation: the client's name checks in their order, the typed-length
// limit, the server's refusals, and the barrack reload after a success, a
// late one too, also when that reload is refused.
#include "BarrackTestSupport.h"

#include "engine/ui/EventSystem.h"
#include "runtime/Nrbf.h"
#include "shell/ConfigManager.h"
#include "startup/UIPopup_FamilyCreate.h"
#include "tables/gen/cSystemValueTable.h"

namespace {

using namespace barracktest;
using VORN::UIPopup_FamilyCreate;

// Fixture that puts the name limits into the system value table: at least 2, at most 12 for ASCII
// text and 6 for other text. Tests that need a server connect to a scripted one before opening the
// popup, and GameRequests then shows what was really sent.
class FamilyCreateTest : public BarrackTest {
 protected:
  void SetUp() override {
    BarrackTest::SetUp();
    for (const auto& [key, value] : {std::pair{"NICKNAME_MIN_LENGTH", 2}, std::pair{"NICKNAME_MAX_LENGTH_ASCII", 12},
                                     std::pair{"NICKNAME_MAX_LENGTH_NOT_ASCII", 6}}) {
      auto r = std::make_shared<VORN::tbl::cSystemValueTable_Record>();
      r->SYSTEMVALUEKEY = key;
      r->TYPE = "INT32";
      r->VALUE = runtime::NrbfValue::Int32(value);
      VORN::TableManager::systemValueTable()->AddRecord(r);
    }
  }
  UIPopup_FamilyCreate* Popup() {
    auto* popup = VORN::UIDriver::OpenWindow<UIPopup_FamilyCreate>();
    EXPECT_NE(popup, nullptr);
    // Drops whatever was shown while opening, so a test sees only the messages its own actions
    // cause.
    popups->messages.clear();
    return popup;
  }
  static void Type(UIPopup_FamilyCreate* popup, const std::string& text) {
    // Typing adds to what the field holds, so it is emptied first. Typed input passes through the
    // length limit.
    popup->_inputFamilyName.Get()->SetText("");
    engine::UITestDriver::Type(popup->_inputFamilyName.Get(), text);
  }
  static bool CreateOn(UIPopup_FamilyCreate* p) { return p->_btnCreateFamily.Get()->interactable(); }
  static bool CancelOn(UIPopup_FamilyCreate* p) { return p->_btnCancelFamily.Get()->interactable(); }
};

TEST_F(FamilyCreateTest, TheClientChecksRefuseInOrderAndSendNothing) {
  // Connected although nothing should be sent, so that a request that slipped past the checks
  // would show up in GameRequests.
  Connect(vorn::test::Scenario::Named("new-account"));
  auto* popup = Popup();
  ASSERT_NE(popup, nullptr);
  // In the last case the literal is split after \xB1 because a hex escape takes every hex digit
  // that follows, and the F of "Fen" would become part of it.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"a b", "LOBBY_FAMILYNAME_MSG_ERROR_001"},  // a space before any length check
      {" ", "LOBBY_FAMILYNAME_MSG_ERROR_001"},
      {"", "ERRMSG_TEXT_LENGTH_FAIL_CONDITION"},
      {"a", "ERRMSG_TEXT_LENGTH_FAIL_CONDITION"},
      {"Fennic!", "ERRMSG_NOT_USE_TEXT"},
      {"Fen_nic", "ERRMSG_NOT_USE_TEXT"},
      {"\xE3\x84\xB1" "Fen", "ERRMSG_NOT_USE_TEXT"},  // a lone Korean consonant
  };
  for (const auto& c : cases) {
    // Set directly rather than typed, so the name reaches the checks behind the button exactly as
    // written.
    popup->_inputFamilyName.Get()->SetTextWithoutNotify(c.name);
    popups->messages.clear();
    runner->RunFor(0.5);  // past the button's click interval
    VORN::UIDriver::Press(popup, "_btnCreateFamily");
    ASSERT_FALSE(popups->messages.empty()) << c.name;
    // Only the start is compared, since a message may carry more text after its key.
    EXPECT_EQ(popups->messages.back().rfind(c.message, 0), 0u) << c.name << ": " << popups->messages.back();
    EXPECT_TRUE(CreateOn(popup)) << c.name;
  }
  // Leaves time for a request sent late to be recorded before the list is checked.
  runner->RunFor(1);
  EXPECT_TRUE(GameRequests().empty());
}

TEST_F(FamilyCreateTest, TheTypedLimitFollowsTheTextsKind) {
  auto* popup = Popup();
  ASSERT_NE(popup, nullptr);
  Type(popup, "Abcdefghijklmn");
  EXPECT_EQ(popup->_inputFamilyName.Get()->text(), "Abcdefghijkl") << "twelve Latin letters";
  Type(popup, "Abcdefghijk");
  // Eleven Latin letters and one Korean letter make twelve units, which would still fit the ASCII
  // limit. The Korean letter switches the limit to 6 and the text is cut from the end, so that
  // very letter is lost and "Abcdef" remains.
  engine::UITestDriver::Type(popup->_inputFamilyName.Get(), "\xEA\xB0\x80");  // one Korean letter
  EXPECT_EQ(popup->_inputFamilyName.Get()->text(), "Abcdef") << "six units once any letter is not ASCII";
}

TEST_F(FamilyCreateTest, TheServersRefusalsShowTheirMessageAndReEnableBothButtons) {
  const struct {
    const char* result;
    const char* message;
  } cases[] = {
      {"INVALID_STRING_LENGTH", "ERRMSG_NAME_UNABLE"},
      {"ALREADY_USED_FAMAILY_NAME", "LOBBY_FAMILYNAME_MSG_ERROR_003"},
      {"NOT_EMPTY_FAMILY_NAME", "LOBBY_FAMILYNAME_MSG_ERROR_001"},
      {"NOT_CREATE_FAMILY_LIMIT", "ERRMSG_NOT_SERVER_CREATE_FAMILY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // Each case needs a fresh connection and popup, so the fixture is rebuilt by hand. Every
    // TearDown is paired with a SetUp, which leaves the framework's own final TearDown a live
    // fixture to take down.
    TearDown();
    SetUp();
    // The base scenario is kept and only the answer to FamilyCreate is replaced, for example with
    // a Result of INVALID_STRING_LENGTH.
    Connect(Over("new-account", std::string(R"({"game": {"FamilyCreate": [{"reply": {"Result": ")") + c.result +
                                    R"("}}]}})"));
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    Type(popup, "Fennic");
    VORN::UIDriver::Press(popup, "_btnCreateFamily");
    EXPECT_FALSE(CreateOn(popup)) << "off while the request is out";
    auto outcome = runner->RunUntil([&] { return !popups->messages.empty(); }, "the refusal");
    ASSERT_TRUE(outcome) << outcome.failure;
    EXPECT_EQ(popups->messages.back().rfind(c.message, 0), 0u) << popups->messages.back();
    EXPECT_TRUE(CreateOn(popup));
    EXPECT_TRUE(CancelOn(popup));
    // The name stays in the field so the player can correct it instead of typing it again.
    EXPECT_EQ(popup->_inputFamilyName.Get()->text(), "Fennic");
    EXPECT_FALSE(popup->IsDoneCreate());
    // A refusal must not be followed by the barrack reload, so the create request stands alone.
    EXPECT_EQ(GameRequests(), std::vector<std::string>{"FamilyCreate"});
  }
}

TEST_F(FamilyCreateTest, ASuccessReloadsTheBarrackAndADressRoomAnswerCompletesIt) {
  // Only the BarrackInfo answer is scripted here; FamilyCreate is answered by the base scenario.
  Connect(Over("new-account", R"({"game": {"BarrackInfo": [{"reply": {"Result": "GOTO_DRESSROOM",
      "UserUid": 5000002, "FamilyName": "Fennic"}}]}})"));
  auto* popup = Popup();
  ASSERT_NE(popup, nullptr);
  Type(popup, "Fennic");
  VORN::UIDriver::Press(popup, "_btnCreateFamily");
  // Calls the handler directly, past the disabled button, so the handler itself has to refuse a
  // second create while the first is out.
  popup->OnClickBtn_CreateFamily();
  auto outcome = runner->RunUntil([&] { return popup->IsDoneCreate() || GameRequests().size() >= 2; }, "the reload");
  ASSERT_TRUE(outcome) << outcome.failure;
  // The wait above can end as soon as the second request is out. The extra second lets the reload
  // finish and would reveal a duplicate create.
  outcome = runner->RunFor(1);
  EXPECT_TRUE(popup->IsDoneCreate());
  EXPECT_EQ(GameRequests(), (std::vector<std::string>{"FamilyCreate", "BarrackInfo"})) << "one create for two presses";
  EXPECT_EQ(data->FamilyName(), "Fennic");
  EXPECT_EQ(VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::PLAY, VORN::eConfigKeyType::PLAY_START_SHOW_OPENING), 1);
  EXPECT_FALSE(CreateOn(popup));
  EXPECT_FALSE(CancelOn(popup));
}

// The server may take long over the name: a success that comes late is a
// success, taken and followed by the reload, never a failure shown.
TEST_F(FamilyCreateTest, ALateSuccessIsTakenAndReloadsTheBarrack) {
  Connect(Over("new-account", R"({"game": {"FamilyCreate": [{"delay": 35, "reply": {"Result": "SUCCESS",
      "FamilyName": "Fennic"}}], "BarrackInfo": [{"reply": {"Result": "GOTO_DRESSROOM", "UserUid": 5000002,
      "FamilyName": "Fennic"}}]}})"));
  auto* popup = Popup();
  ASSERT_NE(popup, nullptr);
  Type(popup, "Fennic");
  VORN::UIDriver::Press(popup, "_btnCreateFamily");
  auto outcome = runner->RunUntil([&] { return popup->IsDoneCreate(); }, "the reload after the late success");
  ASSERT_TRUE(outcome) << outcome.failure;
  // Proves that the answer really came after the 35 second delay and the popup did not complete
  // early.
  EXPECT_GE(runner->now(), 35.0);
  EXPECT_EQ(data->FamilyName(), "Fennic");
  EXPECT_EQ(GameRequests(), (std::vector<std::string>{"FamilyCreate", "BarrackInfo"}));
  // The front() after the check is evaluated only when it fails, that is when the list has an
  // entry, so an empty list is never read.
  EXPECT_TRUE(popups->messages.empty()) << popups->messages.front();
  EXPECT_FALSE(CreateOn(popup));
  EXPECT_FALSE(CancelOn(popup));
}

TEST_F(FamilyCreateTest, ARefusedReloadAfterASuccessSaysSoLeavesBothButtonsOffAndTheBackKeyLeads) {
  // The create succeeds and only the reload fails, so the family exists on the server while the
  // client has no barrack data for it.
  Connect(Over("new-account", R"({"game": {"BarrackInfo": [{"reply": {"Result": "FAIL"}}]}})"));
  auto* popup = Popup();
  ASSERT_NE(popup, nullptr);
  Type(popup, "Fennic");
  VORN::UIDriver::Press(popup, "_btnCreateFamily");
  // Waits for both, since the second request goes out before its refusal can be shown.
  auto outcome = runner->RunUntil([&] { return GameRequests().size() >= 2 && !popups->messages.empty(); },
                                  "the refused reload");
  ASSERT_TRUE(outcome) << outcome.failure << log;
  outcome = runner->RunFor(1);
  EXPECT_FALSE(popup->IsDoneCreate());
  EXPECT_FALSE(CreateOn(popup)) << "the family exists: no second create";
  EXPECT_FALSE(CancelOn(popup));
  // With both buttons off the back key has to lead out: it drops the game server connection and
  // returns to the title step.
  VORN::UIDriver::Back();
  Tick(3);
  EXPECT_FALSE(VORN::NetworkManager::inst().isConnectToGameServer());
  EXPECT_EQ(start->lastStep(), VORN::StartGameMode::eStep::Title);
}

TEST_F(FamilyCreateTest, HidingThePopupTakesTheFocusFromTheNameField) {
  auto* popup = Popup();
  ASSERT_NE(popup, nullptr);
  // The focus is set by hand so the test does not depend on the popup selecting the field when it
  // opens.
  engine::EventSystem::SetSelectedGameObject(popup->_inputFamilyName.Get()->gameObject());
  popup->Hide();
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(), nullptr);
}

}  // namespace
