// The barrack main screen: what it shows, the start button's road to the
// run scene against the set's game server, the refusals, the opening movie
// and its device check, and the way back to the title.
#include "BarrackTestSupport.h"

#include "engine/SystemInfo.h"
#include "framework/BaseAssetManager.h"
#include "engine/VideoPlayer.h"
#include "shell/ConfigManager.h"
#include "startup/UIPanel_BarrackMain.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"

namespace {

using namespace barracktest;
using VORN::BarrackRoad;
using VORN::UIPanel_BarrackMain;
using Stage = BarrackRoad::eStage;

// Adds the panel, the recorded road stages and the opening movie's stored flag to the shared
// fixture. Tests that press start call Connect first, because the road waits on the game server's
// answer to CharacterInit.
class BarrackMainTest : public BarrackTest {
 protected:
  UIPanel_BarrackMain* OpenPanel() {
    auto* panel = VORN::UIDriver::OpenWindow<UIPanel_BarrackMain>();
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  std::vector<Stage> stages;
  // Stages are recorded only from this call on. Called after OpenPanel, it leaves BarrackMain out
  // of the list and keeps just what the start button causes.
  void WatchStages() {
    BarrackRoad::SetListener([this](Stage s) { stages.push_back(s); });
  }
  // 1 means the movie is still to be shown at the next start, 0 that it is done with. The value
  // lives in the config store, so the tests read it back after the run scene is asked for.
  static int OpeningDue() {
    return VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::PLAY, VORN::eConfigKeyType::PLAY_START_SHOW_OPENING);
  }
  static void SetOpeningDue(int v) {
    VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::PLAY, VORN::eConfigKeyType::PLAY_START_SHOW_OPENING, v);
  }
};

TEST_F(BarrackMainTest, ShowsTheFamilyAndItsNameAsTypedNeverAsMarkup) {
  data->FamilyData().level = 12;
  // Each "<" is expected to come back wrapped in its own noparse pair, which leaves no tag for the
  // label to read. The name holds two of them, so two pairs appear in the text below.
  data->SetFamilyName("<b>Harrow</b>");
  data->GuildData()._name = "Ember";
  std::vector<std::string> cameras;
  // Subscribed before the panel opens, because the camera change is raised while it opens and
  // would otherwise be missed.
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cBarrackChangeCamera>(VORN::eEventType::BARRACK_CAMERA_CHANGE)
                 .Subscribe([&](const std::shared_ptr<VORN::cBarrackChangeCamera>& e) { cameras.push_back(e->_cameraName); });
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(VORN::UIDriver::Label(panel, "_goAccountRoot/_familyLevel"), "12");
  EXPECT_EQ(VORN::UIDriver::Label(panel, "_goAccountRoot/_accountName"),
            "<noparse><</noparse>b>Harrow<noparse><</noparse>/b>");
  EXPECT_EQ(VORN::UIDriver::Label(panel, "_goAccountRoot/_guildName"), "Ember");
  EXPECT_EQ(cameras, std::vector<std::string>{"BARRACK_MAIN"});
  EXPECT_EQ(BarrackRoad::Stage(), Stage::BarrackMain);
  EXPECT_EQ(VORN::UIManager::GetWindow<VORN::UIPopup_ChangeGroupName>(), nullptr) << "no '_' in the name";
  sub.Dispose();
}

TEST_F(BarrackMainTest, ARenameOfThisFamilyShowsAndOneOfAnotherDoesNot) {
  data->SetFamilyUid(5000001);
  data->SetFamilyName("Harrow");
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  // The uid decides, not the name: 5000002 is not this family's 5000001, so the label has to stay
  // as it was.
  bus->OnChangeFamilyNameEvent(5000002, "Other", "Stranger");
  EXPECT_EQ(VORN::UIDriver::Label(panel, "_goAccountRoot/_accountName"), "Harrow");
  bus->OnChangeFamilyNameEvent(5000001, "Harrow", "Hollow");
  EXPECT_EQ(VORN::UIDriver::Label(panel, "_goAccountRoot/_accountName"), "Hollow");
}

TEST_F(BarrackMainTest, AnUnderscoreNameAsksForARenameAndTheRenameIsSent) {
  Connect(vorn::test::Scenario::Named("existing-family"));
  data->SetFamilyUid(5000001);
  data->SetFamilyName("Harrow_1");
  // These rows give the name check its limits. "Harrow" has 6 ASCII letters, which lies between 2
  // and 12, so the typed name passes.
  LoadRows(VORN::TableManager::systemValueTable(), R"([
    {"SYSTEMVALUEKEY": "NICKNAME_MIN_LENGTH", "TYPE": "INT32", "VALUE": 2},
    {"SYSTEMVALUEKEY": "NICKNAME_MAX_LENGTH_ASCII", "TYPE": "INT32", "VALUE": 12},
    {"SYSTEMVALUEKEY": "NICKNAME_MAX_LENGTH_NOT_ASCII", "TYPE": "INT32", "VALUE": 6}])");
  OpenPanel();
  Tick(3);
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_ChangeGroupName>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsShow());
  EXPECT_EQ(popup->type(), VORN::eChangeGroupNameType::FAMILY_BARRACK);
  EXPECT_EQ(popup->currentName(), "Harrow_1");
  EXPECT_FALSE(popup->IsValidBackWindow()) << "only a rename closes it";
  engine::UITestDriver::Type(popup->_inputName.Get(), "Harrow");
  // The name is checked first; only the checked name is handed on.
  VORN::UIDriver::Press(popup, "_btnOverlap");
  // The answer comes from the server, so the test waits for isOverlap before pressing OK. Pressed
  // earlier, OK would have no checked name to send.
  auto checked = runner->RunUntil([&] { return popup->isOverlap(); }, "the name check");
  ASSERT_TRUE(checked) << checked.failure;
  VORN::UIDriver::Press(popup, "_btnOk");
  auto outcome = runner->RunUntil([&] { return !popup->IsShow(); }, "the rename");
  ASSERT_TRUE(outcome) << outcome.failure;
  EXPECT_EQ(data->FamilyName(), "Harrow");
  // The main screen stayed open beneath the popup and must follow the rename without being opened
  // again.
  EXPECT_EQ(VORN::UIDriver::Label(VORN::UIManager::GetWindow<UIPanel_BarrackMain>(), "_goAccountRoot/_accountName"),
            "Harrow");
  EXPECT_EQ(popups->messages.back(), "MSG_FAMILY_NICKNAME_CHANGE_SUCCESS");
  // Exactly two requests in this order: the check, then the change. A second check or a repeated
  // change would fail here.
  EXPECT_EQ(GameRequests(), (std::vector<std::string>{"FamilyNameDuplicateCheck", "ChangeFamilyNameInBarrack"}));
}

TEST_F(BarrackMainTest, StartGoesFromCharacterInitThroughTheLoadingScreenToTheRunScene) {
  Connect(vorn::test::Scenario::Named("existing-family"));
  // With the movie not due, the road has no movie stage to wait for and runs straight from the
  // snapshot to the loading screen.
  SetOpeningDue(0);
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  WatchStages();
  ASSERT_TRUE(BarrackRoad::PressStart());
  auto outcome = runner->RunUntil([] { return BarrackRoad::Stage() == Stage::RunSceneRequested; }, "the run scene");
  ASSERT_TRUE(outcome) << outcome.failure << log;
  // The whole list is compared, so a stage that is skipped, repeated or out of order fails, not
  // just a wrong last one.
  EXPECT_EQ(stages, (std::vector<Stage>{Stage::CharacterInitSent, Stage::SnapshotApplied, Stage::LoadingScreen,
                                        Stage::RunSceneRequested}));
  EXPECT_EQ(GameRequests(), std::vector<std::string>{"CharacterInit"});
  EXPECT_TRUE(data->IsCharacterInitComplete());
  EXPECT_EQ(data->FamilyName(), "Harrow");
  EXPECT_EQ(VORN::UIManager::GetWindow<UIPanel_BarrackMain>(), nullptr) << "destroyed on the way";
  EXPECT_NE(log.find("SendPkt_CharacterInit"), std::string::npos);
  EXPECT_NE(log.find("RecvtPkt_CharacterInit (SUCCESS)"), std::string::npos);
}

// One refusal: the Result the server sends back, and the message keys the player should then see.
// An empty list means that nothing is shown.
struct RefusalCase {
  const char* result;
  std::vector<std::string> messages;
};

TEST_F(BarrackMainTest, ARefusedStartKeepsTheScreenAndOnlyAFullChannelSaysTryAgain) {
  const RefusalCase cases[] = {{"CHANNEL_IS_FULL", {"ERRMSG_TRY_AGAIN"}}, {"FAIL", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // Each case needs a fresh client and server. The framework has already run SetUp once and will
    // run TearDown once more at the end, so this pair in the loop keeps the calls balanced.
    TearDown();
    SetUp();
    // Overrides only the CharacterInit reply of the base scenario. For the first case the reply
    // reads {"Result": "CHANNEL_IS_FULL"}.
    Connect(Over("existing-family",
                 std::string(R"({"game": {"CharacterInit": [{"reply": {"Result": ")") + c.result + R"("}}]}})"));
    auto* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // Drops whatever opening the screen may have shown, so that only messages caused by the
    // refusal are compared.
    popups->messages.clear();
    ASSERT_TRUE(BarrackRoad::PressStart());
    auto outcome = runner->RunUntil([] { return BarrackRoad::Stage() == Stage::CharacterInitRefused; }, "the refusal");
    ASSERT_TRUE(outcome) << outcome.failure;
    // Half a second more at 60 frames a second, so that a late message or a late closing of the
    // panel would still be caught.
    Tick(30);
    EXPECT_EQ(popups->messages, c.messages);
    EXPECT_NE(log.find(std::string("RecvtPkt_CharacterInit (") + c.result + ")"), std::string::npos) << log;
    // Compared with the pointer from before the start: the same panel must survive, not a new one
    // opened in its place.
    EXPECT_EQ(VORN::UIManager::GetWindow<UIPanel_BarrackMain>(), panel);
    EXPECT_TRUE(panel->IsShow());
    EXPECT_FALSE(data->IsCharacterInitComplete());
  }
}

// The version is read from the third word, up to its dot: "8.1.0" gives 8 and is refused unless
// the setting is on, while "9" plays. A system that is not Android, or a version that cannot be
// read, lets the movie play.
TEST_F(BarrackMainTest, TheDeviceCheckRefusesTheMovieOnlyOnOldAndroidWhenTheSettingSaysSo) {
  const struct {
    const char* os;
    bool setting;
    bool playable;
  } cases[] = {
      {"Android OS 8.1.0 / API-27", false, false},
      {"Android OS 8.1.0 / API-27", true, true},
      {"Android OS 9 / API-28", false, true},
      {"Android OS 7.0 / API-24", false, false},
      {"Linux 6.1.0 / x86_64", false, true},
      {"Android OS", false, true},                 // too few words
      {"Android OS Pie / API-28", false, true},    // not a number: let it play
      {"Android OS .1 / API-28", false, true},     // nothing before the dot
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UIPanel_BarrackMain::IsMoviePlayableOn(c.os, c.setting), c.playable) << c.os << " " << c.setting;
  }
}

TEST_F(BarrackMainTest, TheOpeningMoviePlaysOnceAndTheBackKeyOnlyEndsIt) {
  Connect(vorn::test::Scenario::Named("existing-family"));
  // Version 10 passes the device check whatever the setting is, so the check cannot be what stops
  // the movie here.
  engine::SystemInfo::Set({.operatingSystem = std::string("Android OS 10 / API-29")});
  // Three bytes are enough, since the movie only has to be found under its key. The locators are
  // updated afterwards so that the new entry can be looked up.
  engine::AssetCatalogue::RegisterBytes(std::string(UIPanel_BarrackMain::kOpeningMovieKey), {1, 2, 3});
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  SetOpeningDue(1);
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  // Held through a Ref because the panel may be destroyed during the wait. The wait then ends on
  // an empty player, and the assert after it reports that before anything reads through it.
  engine::Ref<engine::VideoPlayer> player(panel->gameObject()->AddComponent<engine::VideoPlayer>());
  player.Get()->length = 30.0f;
  ASSERT_TRUE(BarrackRoad::PressStart());
  auto playing = runner->RunUntil([&] { return !player || player.Get()->isPlaying(); }, "the movie");
  ASSERT_TRUE(player);
  ASSERT_TRUE(playing) << playing.failure << log;
  EXPECT_TRUE(VORN::UIDriver::Widget(panel, "_goOpeningVideoRoot")->activeSelf());
  EXPECT_FALSE(VORN::UIDriver::Widget(panel, "_goButtonRoot")->activeSelf());

  // While the movie plays, Back must end it and let the start go on. The run scene is still
  // reached, and the start mode is never told to return to the title.
  panel->Back(std::nullopt);
  auto outcome = runner->RunUntil([] { return BarrackRoad::Stage() == Stage::RunSceneRequested; }, "the run scene");
  ASSERT_TRUE(outcome) << outcome.failure << log;
  EXPECT_EQ(OpeningDue(), 0) << "the movie plays once per family";
  EXPECT_EQ(start->lastStep(), VORN::StartGameMode::eStep::NONE) << "back during the movie is not back to the title";
  EXPECT_EQ(GameRequests(), std::vector<std::string>{"CharacterInit"});
}

// Nothing is registered here under the movie's key, though the panel does have a player. The
// failed load must not block the start, and it uses up the flag just as a finished movie does.
TEST_F(BarrackMainTest, AMovieThatWillNotLoadIsSkippedAndNotAskedForAgain) {
  Connect(vorn::test::Scenario::Named("existing-family"));
  SetOpeningDue(1);
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  panel->gameObject()->AddComponent<engine::VideoPlayer>();
  ASSERT_TRUE(BarrackRoad::PressStart());
  auto outcome = runner->RunUntil([] { return BarrackRoad::Stage() == Stage::RunSceneRequested; }, "the run scene");
  ASSERT_TRUE(outcome) << outcome.failure << log;
  EXPECT_EQ(OpeningDue(), 0);
}

// No VideoPlayer is added to the panel, so no showing is tried at all. The run scene is reached
// all the same, and the flag keeps its 1, unlike after a failed load.
TEST_F(BarrackMainTest, WithoutAVideoPlayerTheMovieStaysDueForTheNextEntry) {
  Connect(vorn::test::Scenario::Named("existing-family"));
  SetOpeningDue(1);
  ASSERT_NE(OpenPanel(), nullptr);
  ASSERT_TRUE(BarrackRoad::PressStart());
  auto outcome = runner->RunUntil([] { return BarrackRoad::Stage() == Stage::RunSceneRequested; }, "the run scene");
  ASSERT_TRUE(outcome) << outcome.failure << log;
  EXPECT_EQ(OpeningDue(), 1);
}

TEST_F(BarrackMainTest, QuitClosesTheGameConnectionClearsTheHallAndGoesBackToTheTitle) {
  Connect(vorn::test::Scenario::Named("existing-family"));
  // Set by hand so that its return to false shows that quitting reset the client state.
  data->SetIsRecvBarrackInfo(true);
  OpenHall();
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  VORN::UIDriver::Press(panel, "_goQuitRoot/_btnQuit");
  Tick(3);
  EXPECT_FALSE(VORN::NetworkManager::inst().isConnectToGameServer());
  EXPECT_FALSE(panel->IsShow());
  EXPECT_FALSE(data->IsRecvBarrackInfo()) << "the client state is reset";
  // The hall hears one DESTROY and nothing else: quitting raises no CANCEL for single heroes and
  // no BACK.
  EXPECT_EQ(world->heard(), std::vector<std::string>{"DESTROY"});
  EXPECT_EQ(start->lastStep(), VORN::StartGameMode::eStep::Title);
}

}  // namespace
