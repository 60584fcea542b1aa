// The options in the booted client on the field: the sound page opened from
// the field menu mutes the master volume on the real sound manager (its
// mixer at silence, its sources muted); the choice is stored, and the next
// start in the same folder comes up silent before the player touches
// anything. The account page's coupon popup sends the code typed to the
// game server and closes on its yes; a test account's page opens the
// developers' debug log and their auction test panel in a developer build
// and offers neither in a shipped one. The radar's setting button opens its options, and
// its player row shows who that player is, its monster row that monster's
// health at the top of the field screen. The saving mode's key opens the
// power-saving screen. The game page's mini chat choice hides and shows the
// field screen's mini chat.
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputScript.h"
#include "engine/platform/PlatformFakes.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIInputField.h"
#include "startup/UIPanel_StartMain.h"
#include "framework/SecurityPlayerPrefs.h"
#include "messages/c2ls/Account_records.h"
#include "messages/common/Codec.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/CameraRigController.h"
#include "presentation/sound/SoundManager.h"
#include "runtime/DateTime.h"
#include "shell/CameraManager.h"
#include "shell/ConfigManager.h"
#include "startup/AccountManager.h"
#include "startup/SignInPopups.h"
#include "startup/WebViewManager.h"
#include "startup/UIPanel_DebugMode.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "tables/TableManager.h"
#include "tests/e2e/FacebookSignIn.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "state/models/cBaronData.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_PlayerData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/control/UIEntry_MonsterHp.h"
#include "ui/hud/panel/UIEntry_RunMain_TopArea.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"
#include "ui/hud/radar/RadarRules.h"
#include "ui/hud/radar/UIPopup_Option_Radar.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"
#include "ui/screens/options/OptionWindows.h"
#include "ui/screens/tests/Test_AuctionMain.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;

// The master volume's decibels on the real mixer, NaN without one.
float MasterDecibels() {
  // No mixer, or a GetFloat that returns false, gives NaN. NaN fails both EXPECT_NEAR and
  // EXPECT_FLOAT_EQ, so a missing mixer cannot pass for a volume, as the 0.0 that db starts from
  // could.
  SoundManager* m = SoundManager::inst();
  engine::AudioMixer* mixer = m ? m->audioMixer() : nullptr;
  float db = 0.0f;
  return mixer && mixer->GetFloat("masterVolume", db) ? db : std::numeric_limits<float>::quiet_NaN();
}
bool BgmMuted() {
  // Without a sound manager or a music source this is false, the same answer as an unmuted source,
  // so it proves something just where true is expected, as in both checks of the mute test.
  engine::AudioSource* bgm = SoundManager::inst() ? Arvelin::BaseSoundManager::audioSourceBGM() : nullptr;
  return bgm && bgm->mute();
}

// The options panel from the field menu, its drop menu opened first.
void OpenTheOptions(vorn::e2e::RoadPhases& road, UIPanel_RunMain* hud, UIPanel_OptionMain* options, double now) {
  using Menu = runmain::eMenuButton;
  // OpenFromMenu moves the road on by itself once its condition holds, so a caller may find
  // road.phase changed when this returns. `options` has to be null while the panel is closed, or
  // the phase would end before the panel is up.
  road.waited = "the options panel from the field menu";
  vorn::e2e::OpenFromMenu(road, Menu::OptionMain, hud && options, now);
}

// The first two phases of a road from the field to what a button of the
// options' account page opens: the options from the field menu, then the
// page's `button` pressed (the page picked first) until `opened` holds.
void ToWhatTheAccountPageOpens(vorn::e2e::RoadPhases& road, engine::Ref<Arvelin::UIButton> UIEntry_OptionAccount::*button,
                               const char* what, bool opened, double now) {
  // Windows are looked up anew at each call and no pointer is kept between steps, since a press
  // made here can open or close them.
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  auto* options = vorn::e2e::OpenWindow<UIPanel_OptionMain>();
  UIEntry_OptionAccount* page = options ? options->_entryOptionAccount.Get() : nullptr;
  // Phase 0 belongs to the field menu and phase 1 to the code below, which is why callers route
  // both of their first cases here and start their own work at phase 2.
  if (road.phase == 0) return OpenTheOptions(road, hud, options, now);
  road.waited = what;
  // Read from the goal backwards: what the button opens is up, else the button can be pressed,
  // else the account page has to be picked first. At most one control is pressed in a step, and
  // the button is left alone once `opened` holds.
  if (opened) road.Next(now);
  else if (page && vorn::client::Live((page->*button).Get())) road.Tapped((page->*button).Get(), now);
  else if (options) road.Tapped(options->_tglTitleAccount.Get(), now);
}

struct MuteRoad : vorn::e2e::RoadPhases {
  // Neither start value can pass: the test expects about -1.94 dB before the mute and -80 dB after
  // it, so a road that never measured is caught.
  float before = 1.0f, after = 1.0f;
  bool mutedAfter = false;
  // Called once per step from the script, with true meaning that the road has ended. Each phase
  // before the end sets `waited`, because the timeout message quotes it.
  bool Step(double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    // HasOpenWindow is asked first, so that `options` is null whenever the panel is closed. Phase
    // 2 relies on this to see the panel go.
    auto* options = UIManager::HasOpenWindow<UIPanel_OptionMain>() ? UIManager::GetWindow<UIPanel_OptionMain>() : nullptr;
    UIEntry_OptionBackGround* page = options ? options->_entryOptionBackGround.Get() : nullptr;
    switch (phase) {
      case 0:
        OpenTheOptions(*this, hud, options, now);
        // The phase can be 1 here just on the step in which OpenTheOptions advanced it; the next
        // step goes to case 1. The volume is thus measured once, with the panel open and nothing
        // on it pressed yet.
        if (phase == 1) before = MasterDecibels();
        return false;
      case 1:
        waited = "the sound page";
        // The sound tab lies on the page that the background title picks, so that title is pressed
        // until the tab is live.
        if (!page || !vorn::client::Live(page->_tglTabSound.Get())) {
          if (options) Tapped(options->_tglTitleBackGround.Get(), now);
          return false;
        }
        // The sound rows belong to the tab, so the tab is turned on in a step of its own before a
        // row is looked for.
        if (!page->_tglTabSound->isOn()) {
          Tapped(page->_tglTabSound.Get(), now);
          return false;
        }
        // Row 0 is the master volume's mute. The road advances on the very step that Tapped
        // reports the press, so the toggle is not pressed a second time, which would undo the
        // mute.
        if (vorn::client::Live(page->_tglProperty[0].Get()) && Tapped(page->_tglProperty[0].Get(), now)) Next(now);
        return false;
      case 2:
        waited = "the master muted and the panel closed";
        // Both lines return false while the panel is up: the first when the close button was
        // pressed in this step, the second when it was not. The volume below is therefore read on
        // a step that finds the panel gone.
        if (options && Tapped(options->_btnClose.Get(), now)) return false;
        if (options) return false;
        after = MasterDecibels();
        mutedAfter = BgmMuted();
        return true;
      default: return true;
    }
  }
};

TEST(e2e_field, AMutedMasterVolumeIsHeardAtOnceAndAgainAfterARestart) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder. What an earlier process with the same id left there is removed first, since a stored
  // option would spoil the check of the default volume.
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-options-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  MuteRoad road;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    // The timeout is asked before the step, so a stalled road ends the script with the phase and
    // the `waited` text of the last step instead of running until PlayRoad gives up.
    if (road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    return road.Step(now);
  };
  // This run and the one below share `dir`, which is how the stored choice reaches the second
  // start. The folder must not be removed between them.
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  ASSERT_TRUE(run.failure.empty() && failure.empty()) << run.failure << failure << "\n" << run.log;
  // 80 % is 20 * log10(0.8), about -1.94 dB. Measuring it first shows that the -80 dB below came
  // from the press and was not there from the start.
  EXPECT_NEAR(road.before, 20.0f * std::log10(0.8f), 1e-3f) << "no option stored: the default 80 %";
  EXPECT_FLOAT_EQ(road.after, -80.0f);
  EXPECT_TRUE(road.mutedAfter);

  // The next start applies the stored choice by itself.
  float restarted = 1.0f;
  // Starts at the value the last check refuses, as `restarted` does with 1.0, so a second run that
  // never reached the field cannot pass.
  bool restartedMuted = false;
  vorn::e2e::Script look;
  look.then = [&](double) {
    // This script presses nothing. It waits for the field to settle, reads the mixer and the music
    // source once and ends, so whatever is silent then was made silent by the start itself.
    if (!vorn::client::FieldSettled()) return false;
    restarted = MasterDecibels();
    restartedMuted = BgmMuted();
    return true;
  };
  const vorn::e2e::RoadRun again = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir,
                                                       VORN_CLIENT_CONTENT, 200, 0, look);
  // Removed before the assertion, because a failing ASSERT leaves the test at once and the folder
  // would stay behind.
  fs::remove_all(dir);
  ASSERT_TRUE(again.failure.empty()) << again.failure << "\n" << again.log;
  EXPECT_FLOAT_EQ(restarted, -80.0f);
  EXPECT_TRUE(restartedMuted);
}

// A mixer parameter's decibels, NaN without a mixer.
float MixerDecibels(const char* parameter) {
  // The same reading as MasterDecibels for a parameter of the caller's choice. A name for which
  // GetFloat returns false gives NaN as well, so a misspelt parameter fails the comparison.
  SoundManager* m = SoundManager::inst();
  engine::AudioMixer* mixer = m ? m->audioMixer() : nullptr;
  float db = 0.0f;
  return mixer && mixer->GetFloat(parameter, db) ? db : std::numeric_limits<float>::quiet_NaN();
}

// The sound page's music plus button pressed once, then the second voice
// language chosen, and the panel closed; what the page and the mixer show.
struct VolumeAndVoiceRoad : vorn::e2e::RoadPhases {
  // The label of row 1, the music. Phase 2 uses it to see that the press took effect, and phase 3
  // reads it again for the test to compare.
  std::string label;
  float bgm = 1.0f;
  // Both start as if the first voice were still chosen, the opposite of what the test expects, so
  // a page that was never read fails.
  bool secondVoiceOn = false, firstVoiceOn = true;
  // False for the second start, which has to look at what was stored and change nothing.
  bool pressPlus = true;
  bool Step(double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* options = UIManager::HasOpenWindow<UIPanel_OptionMain>() ? UIManager::GetWindow<UIPanel_OptionMain>() : nullptr;
    UIEntry_OptionBackGround* page = options ? options->_entryOptionBackGround.Get() : nullptr;
    switch (phase) {
      case 0:
        OpenTheOptions(*this, hud, options, now);
        return false;
      case 1:
        waited = "the sound page";
        if (!page || !vorn::client::Live(page->_tglTabSound.Get())) {
          if (options) Tapped(options->_tglTitleBackGround.Get(), now);
          return false;
        }
        if (!page->_tglTabSound->isOn()) {
          Tapped(page->_tglTabSound.Get(), now);
          return false;
        }
        // Button 3 is the plus of row 1: the row's label is _txtProperty[1], the one phase 2
        // watches. Liveness is waited for in both modes, so the reading road also knows that the
        // rows are up.
        if (!vorn::client::Live(page->_btnProperty[3].Get())) return false;
        if (!pressPlus) {
          // Jumps over phase 2, so that neither the plus button nor the voice toggle is pressed.
          // Phase 3 then shows the values that the first run left in the folder.
          phase = 3;
          return false;
        }
        // One press and on to the next phase. A second press would take the music from 81 % to 82
        // %, and phase 2, which waits for exactly 81 %, would never end.
        if (Tapped(page->_btnProperty[3].Get(), now)) Next(now);
        return false;
      case 2:
        waited = "the music's label moved and the second voice chosen";
        label = vorn::client::LabelText(page ? page->_txtProperty[1].Get() : nullptr);
        // The default 80 % plus one step. The voice is left alone until the label has moved, so
        // the two changes are made one after the other.
        if (label != "81%") return false;
        if (page && vorn::client::Live(page->_tglVoiceLanguage[1].Get()) && Tapped(page->_tglVoiceLanguage[1].Get(), now))
          Next(now);
        return false;
      case 3:
        waited = "the page read and the panel closed";
        // The values are read again on each step while the toggle is live and kept once the page
        // has gone, so what remains is the page's last state before it closed.
        if (page && vorn::client::Live(page->_tglVoiceLanguage[1].Get())) {
          label = vorn::client::LabelText(page->_txtProperty[1].Get());
          secondVoiceOn = page->_tglVoiceLanguage[1]->isOn();
          firstVoiceOn = page->_tglVoiceLanguage[0]->isOn();
        }
        if (options && Tapped(options->_btnClose.Get(), now)) return false;
        if (options) return false;
        // Read after the panel has gone, so the volume has to hold without the sound page being
        // open.
        bgm = MixerDecibels("bgmVolume");
        return true;
      default: return true;
    }
  }
};

// A volume button moves its slider by one at once, the mixer follows and the
// value is kept; the voice language chosen is kept: the next start shows
// both on the page.
TEST(e2e_field, TheSoundPagesVolumeButtonAndVoiceLanguageAreKeptForTheNextStart) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-voice-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // One complete start of the client in the shared folder. It returns an empty string on success
  // and otherwise the failure with the run's log, so a single ASSERT_EQ against "" both checks the
  // run and prints its story.
  const auto play = [&](VolumeAndVoiceRoad& road) {
    std::string failure;
    vorn::e2e::Script script;
    script.then = [&](double now) {
      if (road.Stalled(now, 20)) {
        failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
        return true;
      }
      return road.Step(now);
    };
    const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr},
                                                       dir, VORN_CLIENT_CONTENT, 200, 0, script);
    return run.failure + failure + (run.failure.empty() && failure.empty() ? "" : "\n" + run.log);
  };
  VolumeAndVoiceRoad first;
  ASSERT_EQ(play(first), "");
  EXPECT_EQ(first.label, "81%");
  // 81 % is 20 * log10(0.81), about -1.83 dB, against -1.94 dB at the default 80 %. The tolerance
  // of 0.001 dB is far below that difference, so an unmoved slider is told apart.
  EXPECT_NEAR(first.bgm, 20.0f * std::log10(0.81f), 1e-3f);
  EXPECT_TRUE(first.secondVoiceOn);
  EXPECT_FALSE(first.firstVoiceOn);

  VolumeAndVoiceRoad again;
  again.pressPlus = false;
  // The result is kept and the folder removed before the assertion on it, so that a failed second
  // start leaves nothing on the disk.
  const std::string restarted = play(again);
  fs::remove_all(dir);
  ASSERT_EQ(restarted, "");
  EXPECT_EQ(again.label, "81%");
  // The restarted mixer is compared as well as the label, because a page could show the stored
  // number without the sound following it.
  EXPECT_NEAR(again.bgm, 20.0f * std::log10(0.81f), 1e-3f);
  EXPECT_TRUE(again.secondVoiceOn);
  EXPECT_FALSE(again.firstVoiceOn);
}

TEST(e2e_field, TheAccountPageSendsACouponAndOffersTheDebugToolsToATestAccountInADeveloperBuildOnly) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string placeholder;
  bool debugShown = false, auctionShown = false;
  // Set and read just in the shipped branch, hence the attribute: a developer build would
  // otherwise warn about a variable it does not use.
  [[maybe_unused]] bool pageShown = false;
  vorn::e2e::ScreenRoad account{.scenario = "options-test-account", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* options = vorn::e2e::OpenWindow<UIPanel_OptionMain>();
    auto* coupon = vorn::e2e::OpenWindow<UIPopup_OptionCoupon>();
#if VORN_DEVELOPER_BUILD
    // Looked up just in a developer build, the build whose phases 3 to 6 walk through these two
    // windows.
    auto* debug = vorn::e2e::OpenWindow<UIPopup_CustomDebugUI>();
    auto* auction = vorn::e2e::OpenWindow<Tool::Test_AuctionMain>();
#endif
    UIEntry_OptionAccount* page = options ? options->_entryOptionAccount.Get() : nullptr;
    switch (road.phase) {
      case 0:
      case 1:
        ToWhatTheAccountPageOpens(road, &UIEntry_OptionAccount::_btnCoupon, "the account page's coupon button", coupon,
                                  now);
        return false;
      case 2:
        road.waited = "the code typed and sent";
        // The popup can be open before its field and button are there, so the phase waits for all
        // of them before it touches any.
        if (!coupon || !coupon->_CouponData || !coupon->_btnOk) return false;
        if (coupon->_PlaceHolder) placeholder = coupon->_PlaceHolder->text();
        // Typed once, after a tap has focused the field.
        if (coupon->_CouponData->text() != "SPRING-2027") {
          // Focus and typing take separate steps. One step taps the field; a later one finds it
          // focused, types, and goes on to the OK button. If OK is not pressed in that step, the
          // next one finds the code already in the field and does not type it again.
          if (!coupon->_CouponData->isFocused()) {
            road.Tapped(coupon->_CouponData.Get(), now);
            return false;
          }
          engine::UITestDriver::Type(coupon->_CouponData.Get(), "SPRING-2027");
        }
        if (road.Tapped(coupon->_btnOk.Get(), now)) road.Next(now);
        return false;
      case 3:
        road.waited = "the coupon popup closed on the server's yes, then the debug log";
        // The OK press has already been made, so the popup is still open here just until it is
        // closed in answer to the request. The developer tools are not tried before that.
        if (coupon) return false;
#if VORN_DEVELOPER_BUILD
        if (debug) {
          // Read before the press, while the window is certainly open. Case 4 then waits for it to
          // disappear.
          debugShown = vorn::client::Live(debug->_close.Get());
          if (road.Tapped(debug->_close.Get(), now)) road.Next(now);
        } else if (page) {
          road.Tapped(page->_btnCustomDebugUI.Get(), now);
        }
        return false;
#else
        // A shipped build carries no developer tools: the page shows, their buttons do not.
        if (page && vorn::client::Live(page->_btnCoupon.Get())) {
          // The coupon button being live shows that the page is really up. Without that, the two
          // tool buttons could count as hidden merely because the page was not there.
          pageShown = true;
          // In a shipped build the two flags tell whether the tools' buttons can be pressed; in a
          // developer build they tell whether the windows behind them came up. The expectations at
          // the end differ accordingly.
          debugShown = vorn::client::Live(page->_btnCustomDebugUI.Get());
          auctionShown = vorn::client::Live(page->_btnTestAuction.Get());
          road.Next(now);
        }
        return false;
      // The shipped road ends here: case 3 moved the phase to 4, the number its Done check asks
      // for.
      case 4: return true;
#endif
#if VORN_DEVELOPER_BUILD
      case 4:
        road.waited = "the debug log closed";
        // The press was made in phase 3. The auction button on the page is not tried until the
        // debug window has gone.
        if (!debug) road.Next(now);
        return false;
      case 5:
        road.waited = "the auction test panel from the account page";
        if (auction) {
          // The home button is also the way out in phase 6, so finding it live here tells both
          // that the panel came up and that it can be left.
          auctionShown = vorn::client::Live(auction->btnHome.Get());
          road.Next(now);
        } else if (page) {
          road.Tapped(page->_btnTestAuction.Get(), now);
        }
        return false;
      case 6:
        road.waited = "the auction test panel closed by its home button";
        // The panel gone is the end. No Next follows, so the road finishes at phase 6 itself,
        // which is what the developer build's Done check expects.
        if (!auction) return true;
        road.Tapped(auction->btnHome.Get(), now);
        return false;
#endif
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = account.Play(road, step);
  // Checked before the assertion on the road, so that it is reported even when the road stalled
  // later on.
  EXPECT_FALSE(placeholder.empty()) << "the field asks for the code";
#if VORN_DEVELOPER_BUILD
  ASSERT_TRUE(account.Done(run, road, 6)) << account.Story(run, road);
  EXPECT_TRUE(debugShown) << "a test account's page opens the debug log";
  EXPECT_TRUE(auctionShown) << "a test account's page opens the auction test panel";
#else
  ASSERT_TRUE(account.Done(run, road, 4)) << account.Story(run, road);
  EXPECT_TRUE(pageShown) << "the account page stays open after the coupon";
  EXPECT_FALSE(debugShown) << "a shipped build offers no debug log";
  EXPECT_FALSE(auctionShown) << "a shipped build offers no auction test panel";
#endif
  // Exactly one request is expected: none means that the OK button sent nothing, two that a single
  // code was sent twice.
  const auto heard = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "CouponRegister"; });
  ASSERT_EQ(heard.size(), 1u) << run.peers;
  // npos means that the word is absent from what the server peer recorded as the outcome, so the
  // request was not turned down.
  EXPECT_EQ(heard[0].outcome.find("refused"), std::string::npos) << heard[0].outcome;
}

// A guest links its account to another provider from the account page: the
// provider choice's sign-in goes to the login server as the account's link,
// and the server's yes tells the player the account is linked.
struct LinkCase {
  // A pointer to member picks the provider's button on whatever popup object is open at the time,
  // so the same road serves Google and Apple without holding a window pointer.
  engine::Ref<engine::Button> Experimental::UIPopup_AuthProviderSelect::*button;
  // Quoted by the timeout message while the road is in the phase that presses the provider's
  // button.
  const char* chosen;
  // The message key that has to appear in the message strip's text. Reaching it ends the road.
  const char* told;
  // The provider's name as it has to appear in the recorded fields of the SNSLinked request.
  const char* kind;
  // This and the two tokens below are compared with the decoded body of the request and have to
  // match what the caller's fake hands out.
  const char* snsId;
  const char* authToken;
  const char* idToken;
};

// The caller installs the provider's fake before the call and keeps it installed until the call
// returns, since the whole client run happens inside. An ASSERT in here leaves just this function;
// the caller goes on after it.
void LinkFromTheAccountPage(const LinkCase& c) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string told;
  vorn::e2e::ScreenRoad account{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* providers = UIManager::GetWindow<Experimental::UIPopup_AuthProviderSelect>();
    // A window the manager knows is not necessarily on the screen, so being shown and being active
    // in the hierarchy are asked as well. The road uses this both to see the choice come up and to
    // see it go.
    const bool choosing = providers && providers->IsShow() && providers->gameObject()->activeInHierarchy();
    switch (road.phase) {
      case 0:
      case 1:
        ToWhatTheAccountPageOpens(road, &UIEntry_OptionAccount::_btnLinkAccount,
                                  "the provider choice from the account page's link button", choosing, now);
        return false;
      case 2:
        road.waited = c.chosen;
        // Phase 2 is entered just when the choice is up, so its absence here means that the press
        // was taken and the popup has closed.
        if (!choosing) {
          road.Next(now);
          return false;
        }
        road.Tapped((providers->*c.button).Get(), now);
        return false;
      default:
        road.waited = "the word that the account is linked";
        told = vorn::e2e::StripText();
        if (told.find(c.told) == std::string::npos) return false;
        // Moves the phase to 4 before ending. Done asks for 4, which tells a finished road from
        // one that stopped while still waiting in phase 3.
        road.Next(now);
        return true;
    }
  };
  const vorn::e2e::RoadRun run = account.Play(road, step);
  ASSERT_TRUE(account.Done(run, road, 4)) << account.Story(run, road);
  const auto linked = vorn::e2e::Heard(run, "login", [](const std::string& r) { return r == "SNSLinked"; });
  // One press, one link request. The body is looked at below just after this count is known to be
  // right.
  ASSERT_EQ(linked.size(), 1u) << run.peers;
  EXPECT_NE(linked[0].fields.find(c.kind), std::string::npos) << linked[0].fields;
  // What was sent, unmasked: the provider's account and its tokens.
  std::shared_ptr<NetPacket::C2LS::sNetSend_SNSLinkedT> sent;
  // Requests to other servers and other requests to the login server are passed over. `sent` stays
  // null if no body matches, which the assertion after the loop catches before anything is read
  // through it.
  for (const auto& b : run.bodies)
    if (b.server == "login" && b.request == "SNSLinked")
      sent = NetPacket::Decode<NetPacket::C2LS::sNetSend_SNSLinked>(b.bytes);
  ASSERT_TRUE(sent);
  // The decoded fields are optional, so the expected text is wrapped too. A field that was left
  // out then fails, as would an empty one.
  EXPECT_EQ(sent->SnsId, std::optional<std::string>(c.snsId));
  EXPECT_EQ(sent->AuthToken, std::optional<std::string>(c.authToken));
  EXPECT_EQ(sent->IdToken, std::optional<std::string>(c.idToken));
}

TEST(e2e_field, AGuestLinksItsAccountToGoogleFromTheAccountPage) {
  auto google = std::make_shared<engine::GoogleSignInFake>();
  // One sign-in is queued, with the account id, the code and the id token that the call below
  // expects to find in the link request. The mail address is not compared with anything.
  google->signIns.push_back(
      {engine::TaskStatus::Ok, {"g-5120", "g-auth-code", "g-id-token", "fennic@example.com"}, ""});
  engine::PlatformServices::SetGoogleSignIn(google);
  // The fake is installed for the whole process. The destructor takes it out on any way out of the
  // test, so a later test does not meet it.
  struct Uninstall {
    ~Uninstall() { engine::PlatformServices::SetGoogleSignIn(nullptr); }
  } uninstall;
  // In the order of LinkCase: button, wait text, message, provider name, then account id, auth
  // token and id token. The last three repeat the queued sign-in.
  LinkFromTheAccountPage({&Experimental::UIPopup_AuthProviderSelect::_btnGoogle, "Google chosen",
                          "MSG_ACCOUNT_LINKED_GOOGLE", "GOOGLE", "g-5120", "g-auth-code", "g-id-token"});
}

// A guest that linked its account to Google withdraws it from the account
// page: once the login server says yes, the client is back at the start
// screen asking for a sign-in, and nothing of the account stays stored: not
// the guest id of before the link, nor the last world it played, which the
// next account's world list would pick.
TEST(e2e_field, ALinkedAccountWithdrawnFromTheAccountPageLeavesNothingStoredAndAsksForASignIn) {
  auto google = std::make_shared<engine::GoogleSignInFake>();
  google->signIns.push_back(
      {engine::TaskStatus::Ok, {"g-5120", "g-auth-code", "g-id-token", "fennic@example.com"}, ""});
  engine::PlatformServices::SetGoogleSignIn(google);
  struct Uninstall {
    ~Uninstall() { engine::PlatformServices::SetGoogleSignIn(nullptr); }
  } uninstall;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  // The question marks mean never read. guestAfter has to become an empty string, so it must not
  // start as one.
  std::string guestBefore = "?", guestAfter = "?";
  // The world list of the next sign-in picks the last world played.
  const auto LastPlayedWorldStored = [] {
    // Asks whether the key is there at all, not which world it names: a leftover value of any kind
    // counts as stored.
    return ConfigManager::HasKey_Common(eConfigCategoryType::PLAY, eConfigKeyType::PLAY_LAST_PLAYED_WORLD_SERVER_ID);
  };
  // Each flag starts at the value its check refuses: a world has to be stored before the
  // withdrawal and gone after it.
  bool lastWorldBefore = false, lastWorldAfter = true;
  vorn::e2e::ScreenRoad account{.scenario = "options-withdrawal", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* providers = UIManager::GetWindow<Experimental::UIPopup_AuthProviderSelect>();
    const bool choosing = providers && providers->IsShow() && providers->gameObject()->activeInHierarchy();
    auto* options = vorn::e2e::OpenWindow<UIPanel_OptionMain>();
    UIEntry_OptionAccount* page = options ? options->_entryOptionAccount.Get() : nullptr;
    auto* dialog = vorn::e2e::OpenWindow<UIPopup_Common>();
    Arvelin::UIButton* confirm = dialog ? dialog->BtnConfirm() : nullptr;
    auto* start = UIManager::GetWindow<UIPanel_StartMain>();
    switch (road.phase) {
      case 0:
      case 1:
        ToWhatTheAccountPageOpens(road, &UIEntry_OptionAccount::_btnLinkAccount,
                                  "the provider choice from the account page's link button", choosing, now);
        return false;
      case 2:
        road.waited = "Google chosen";
        if (!choosing) road.Next(now);
        else road.Tapped(providers->_btnGoogle.Get(), now);
        return false;
      case 3:
        road.waited = "the word that the account is linked";
        if (vorn::e2e::StripText().find("MSG_ACCOUNT_LINKED_GOOGLE") == std::string::npos) return false;
        // Read between the server's yes to the link and the withdrawal. This shows that there was
        // something to remove; without it the empty id at the end would prove nothing.
        guestBefore = Utility::SecurityPlayerPrefs::GetString("GUEST_LOGIN_ID", "");
        lastWorldBefore = LastPlayedWorldStored();
        road.Next(now);
        return false;
      case 4:
        road.waited = "the withdrawal and its confirmation";
        // The question is looked for first: once it is up its confirm button is pressed, and the
        // leave button under it is left alone. The road goes on after the confirmation, not after
        // the first press.
        if (confirm && vorn::client::Live(confirm)) {
          if (road.Tapped(confirm, now)) road.Next(now);
        } else if (page && vorn::client::Live(page->_btnLeaveMembership.Get())) {
          road.Tapped(page->_btnLeaveMembership.Get(), now);
        }
        return false;
      default:
        road.waited = "the start screen asking for a sign-in";
        // The start panel has to exist, be shown and stand in its LOGIN state. The panel merely
        // being up is not enough, as that would not show that it asks for a sign-in.
        if (!start || !start->IsShow() || start->uiType() != UIPanel_StartMain::eUiType::LOGIN) return false;
        // Read when the start screen already asks for a sign-in, so the clearing has to be
        // finished by the time the next player could act.
        guestAfter = Utility::SecurityPlayerPrefs::GetString("GUEST_LOGIN_ID", "");
        lastWorldAfter = LastPlayedWorldStored();
        road.Next(now);
        return true;
    }
  };
  const vorn::e2e::RoadRun run = account.Play(road, step);
  // Phases 0 to 5 plus the last Next make 6, so a road that never got back to the start screen
  // does not count as done.
  ASSERT_TRUE(account.Done(run, road, 6)) << account.Story(run, road);
  const auto leaves = vorn::e2e::Heard(run, "login", [](const std::string& r) { return r == "Leave"; });
  ASSERT_EQ(leaves.size(), 1u) << run.peers;
  EXPECT_FALSE(guestBefore.empty()) << "the linked account kept its guest id until the withdrawal";
  EXPECT_EQ(guestAfter, "") << "the withdrawn account's guest id stayed stored";
  EXPECT_TRUE(lastWorldBefore) << "the account played a world before it went";
  EXPECT_FALSE(lastWorldAfter) << "the next account's world list would pick the withdrawn account's last world";
}

// Apple signs in through the cloud service: its user and its id token, which
// is both tokens of the link.
TEST(e2e_field, AGuestLinksItsAccountToAppleFromTheAccountPage) {
  auto cloud = std::make_shared<engine::CloudAuthFake>();
  // Apple's sign-in draws on two queues, one for the user and one for the token. Each holds a
  // single answer, enough for one link.
  cloud->providerSignIns.push_back({engine::TaskStatus::Ok, {"apple-7731"}, ""});
  cloud->idTokens.push_back({engine::TaskStatus::Ok, "apple-id-token", ""});
  engine::PlatformServices::SetCloudAuth(cloud);
  struct Uninstall {
    ~Uninstall() { engine::PlatformServices::SetCloudAuth(nullptr); }
  } uninstall;
  LinkFromTheAccountPage({&Experimental::UIPopup_AuthProviderSelect::_btnApple, "Apple chosen",
                          "MSG_ACCOUNT_LINKED_APPLE", "APPLE", "apple-7731", "apple-id-token", "apple-id-token"});
  // The test keeps its own pointer to the fake, so the calls can still be counted after the run is
  // over.
  EXPECT_EQ(cloud->Count("SignOut"), 1u) << "the cloud session is let go once the token is read";
}

// Facebook signs in through its page in the in-app browser: the verifier
// goes to the login server first, the page hands a code to the login web
// host, which checks the verifier against the page's challenge and passes its
// own code back to the app, and that code is the link's token.
TEST(e2e_field, AGuestLinksItsAccountToFacebookThroughItsSignInPageFromTheAccountPage) {
  // Declared ahead of the road that captures it by reference, so it outlives the run and can be
  // questioned after it.
  vorn::e2e::FacebookSignIn facebook;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool pageShown = false;
  vorn::e2e::ScreenRoad account{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  // Installed by the hook that runs before the client boots, with the run's own peer set in hand,
  // so the page and the login web host are in place before the first step.
  account.script.beforeBoot = [&facebook](vorn::test::PeerSet& set) { facebook.Install(set); };
  const auto step = [&](double now) {
    auto* providers = UIManager::GetWindow<Experimental::UIPopup_AuthProviderSelect>();
    const bool choosing = providers && providers->IsShow() && providers->gameObject()->activeInHierarchy();
    switch (road.phase) {
      case 0:
      case 1:
        ToWhatTheAccountPageOpens(road, &UIEntry_OptionAccount::_btnLinkAccount,
                                  "the provider choice from the account page's link button", choosing, now);
        return false;
      case 2:
        road.waited = "Facebook chosen";
        if (choosing && road.Tapped(providers->_btnFacebook.Get(), now)) road.Next(now);
        return false;
      default:
        road.waited = "the sign-in page shown, then closed with the provider choice";
        // Latched, because a closed web view by itself could also mean that the page has not come
        // up yet. The end needs all three: the page seen, the view closed and the provider choice
        // gone.
        pageShown = pageShown || facebook.browser->shown;
        if (!pageShown || !WebViewManager::IsWebViewClosed() || choosing) return false;
        road.Next(now);
        return true;
    }
  };
  const vorn::e2e::RoadRun run = account.Play(road, step);
  ASSERT_TRUE(account.Done(run, road, 4)) << account.Story(run, road);
  // The page walked from the dialog to the app's scheme with the login web host's code.
  EXPECT_EQ(facebook.WalkFault(), "") << "the login web host checks the verifier the client sent under the page's state";
  EXPECT_EQ(facebook.browser->destroyed, 1) << "the page's view is let go once the code is in";
  const auto pkce = vorn::e2e::Heard(run, "login", [](const std::string& r) { return r == "PKCE"; });
  // The verifier is expected once for the one try. The test of the closed page expects two, one
  // per try.
  ASSERT_EQ(pkce.size(), 1u) << run.peers;
  std::shared_ptr<NetPacket::C2LS::sNetSend_SNSLinkedT> sent;
  for (const auto& b : run.bodies)
    if (b.server == "login" && b.request == "SNSLinked")
      sent = NetPacket::Decode<NetPacket::C2LS::sNetSend_SNSLinked>(b.bytes);
  ASSERT_TRUE(sent) << run.peers;
  EXPECT_EQ(sent->UserType, eNetSNSAccessType::FACEBOOK);
  EXPECT_EQ(sent->AuthToken, std::optional<std::string>(vorn::e2e::FacebookSignIn::kExchangedCode));
  // Here npos is the good answer: the code stands for the account's link and must not appear
  // anywhere in the client's log.
  EXPECT_EQ(run.log.find(vorn::e2e::FacebookSignIn::kExchangedCode), std::string::npos) << "the link's code was logged";
}

// The player closes Facebook's page with its done button: nothing is linked
// and the provider choice stays for another try, which signs in and links
// with its own verifier.
TEST(e2e_field, AFacebookPageClosedByThePlayerLinksNothingAndTheNextTryLinks) {
  vorn::e2e::FacebookSignIn facebook;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  // The three flags start at the values their checks refuse, so a road that skipped phase 4 or the
  // end cannot pass.
  bool linkedBeforeTheTry = true, choiceStayed = false, linkedAfter = false;
  vorn::e2e::ScreenRoad account{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  account.script.beforeBoot = [&facebook](vorn::test::PeerSet& set) {
    facebook.Install(set);
    // The first page stays up for phase 3 to press its done button. The last phase has no such
    // press: it waits for the second page to finish and close without the player.
    facebook.browser->held = 1;
  };
  const auto step = [&](double now) {
    auto* providers = UIManager::GetWindow<Experimental::UIPopup_AuthProviderSelect>();
    const bool choosing = providers && providers->IsShow() && providers->gameObject()->activeInHierarchy();
    switch (road.phase) {
      case 0:
      case 1:
        ToWhatTheAccountPageOpens(road, &UIEntry_OptionAccount::_btnLinkAccount,
                                  "the provider choice from the account page's link button", choosing, now);
        return false;
      case 2:
      // Both tries press the same button. Next takes the first from 2 to 3, where the page is
      // closed by hand, and the second from 5 to 6, where it runs to its end.
      case 5:
        road.waited = "Facebook chosen";
        if (choosing && road.Tapped(providers->_btnFacebook.Get(), now)) road.Next(now);
        return false;
      case 3:
        road.waited = "the sign-in page, closed by its done button";
        // A second on the page, as a player reads it.
        if (facebook.browser->shown && now > road.phaseAt + 1 && facebook.browser->PressDone()) road.Next(now);
        return false;
      case 4:
        road.waited = "the page gone and the provider choice still up";
        if (!WebViewManager::IsWebViewClosed()) return false;
        // The choice and the account type are taken on the first step that finds the page gone,
        // before the second try begins, so they show what closing the page did and nothing later.
        choiceStayed = choosing;
        linkedBeforeTheTry = Experimental::AccountManager::UserType() == eNetSNSAccessType::FACEBOOK;
        road.Next(now);
        return false;
      default:
        road.waited = "the second page closed with the provider choice";
        // The first page already accounts for one destroyed view, so two are needed. A count of
        // one would let this phase end on the state left by the first try.
        if (!WebViewManager::IsWebViewClosed() || choosing || facebook.browser->destroyed < 2) return false;
        linkedAfter = Experimental::AccountManager::UserType() == eNetSNSAccessType::FACEBOOK;
        road.Next(now);
        return true;
    }
  };
  const vorn::e2e::RoadRun run = account.Play(road, step);
  ASSERT_TRUE(account.Done(run, road, 7)) << account.Story(run, road);
  EXPECT_TRUE(choiceStayed) << "closing the page closed the provider choice";
  EXPECT_FALSE(linkedBeforeTheTry);
  EXPECT_EQ(facebook.WalkFault(), "");
  const auto pkce = vorn::e2e::Heard(run, "login", [](const std::string& r) { return r == "PKCE"; });
  // Two verifiers but a single link below: the first try told the login server that a sign-in was
  // starting, yet ended without linking anything.
  EXPECT_EQ(pkce.size(), 2u) << "each try sends its own verifier\n" << run.peers;
  const auto linked = vorn::e2e::Heard(run, "login", [](const std::string& r) { return r == "SNSLinked"; });
  ASSERT_EQ(linked.size(), 1u) << run.peers;
  EXPECT_TRUE(linkedAfter) << "the account is Facebook's once the server said yes";
}

// The radar from the field's sub-menu toggle, until `shown`, one of the
// radar's own controls, is live.
void ShowTheRadar(vorn::e2e::RoadPhases& road, UIPanel_RunMain* hud, const engine::Component* shown, double now) {
  // `shown` may be null while the field screen has no radar entry yet; callers look it up anew at
  // each step.
  road.waited = "the radar from the sub-menu's toggle";
  if (!vorn::client::FieldSettled() || !hud) return;
  // Asked before the press, so that a radar already up is not toggled once more.
  if (vorn::client::Live(shown)) road.Next(now);
  else road.Tapped(hud->TglSubMenuRadar(), now);
}

// The radar's list of one `kind` (its player or monster toggle, turned on
// first): a press on its first live row.
void TapTheRadarsFirstRow(vorn::e2e::RoadPhases& road, UIEntry_RunMainSubMenuRadar* entry,
                          Arvelin::UIToggle* kind, double now) {
  // Both pointers are used without a check: the caller makes sure that there is an entry, and an
  // earlier phase has waited for this very toggle to be live. Turning it on takes a step of its
  // own, so the list is read on a later one.
  if (!kind->isOn()) {
    road.Tapped(kind, now);
    return;
  }
  if (entry->_loopScroll)
    for (const auto& cell : entry->_loopScroll->ViewItemList())
      if (auto* row = dynamic_cast<Item_Hud_Search*>(cell.Get()); row && vorn::client::Live(row->_btnSelect.Get())) {
        // The first row with a live select button is pressed and the search ends. Cells of another
        // type and rows that cannot be pressed are passed over; if none is left nothing is
        // pressed, and the caller's phase tries again at its next step.
        road.Tapped(row->_btnSelect.Get(), now);
        return;
      }
}

// The field screen's radar: its sub-menu toggle shows it, its setting button
// opens the radar's options with one choice of the auto scan's pair lit; the
// auto scan on with the 30 s period, then off again, which keeps the period.
TEST(e2e_field, TheRadarsSettingButtonOpensItsOptions) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool scanChosen = false, cycleChosen = false;
  std::vector<size_t> litCycles;
  // The flags held in memory and the stored value are kept in pairs, once with the scan on and
  // once with it off, so the test can check that both move together.
  int32_t flags = 0, stored = 0, flagsAfterOff = 0, storedAfterOff = 0, litAfterOff = 0;
  vorn::e2e::ScreenRoad radar{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    UIEntry_RunMainSubMenuRadar* entry = hud ? hud->EntryRadar() : nullptr;
    switch (road.phase) {
      case 0:
        ShowTheRadar(road, hud, entry ? entry->_btnSetting.Get() : nullptr, now);
        return false;
      case 1:
        road.waited = "the radar's options";
        if (auto* options = vorn::e2e::OpenWindow<UIPopup_Option_Radar>()) {
          // Unequal means that exactly one of the two is lit: on and off give true, while both lit
          // or both dark give false.
          scanChosen = (options->_tglAutoScan_On && options->_tglAutoScan_On->isOn()) !=
                       (options->_tglAutoScan_Off && options->_tglAutoScan_Off->isOn());
          int cycles = 0;
          // Each lit toggle adds one. Up to one is accepted, because no period is lit while the
          // auto scan is off, and at this point it may be either.
          for (const auto& t : options->_tglAutoCycle) cycles += t && t->isOn();
          cycleChosen = cycles <= 1;
          road.Next(now);
        } else if (entry) {
          road.Tapped(entry->_btnSetting.Get(), now);
        }
        return false;
      case 2: {  // the auto scan on, then the 30 s period
        road.waited = "the auto scan on";
        auto* options = vorn::e2e::OpenWindow<UIPopup_Option_Radar>();
        if (!options || !options->_tglAutoScan_On) return false;
        if (options->_tglAutoScan_On->isOn()) road.Next(now);
        else road.Tapped(options->_tglAutoScan_On.Get(), now);
        return false;
      }
      case 3: {
        road.waited = "the 30 s period chosen";
        auto* options = vorn::e2e::OpenWindow<UIPopup_Option_Radar>();
        // Entry 1 is the 30 s period, so the list needs at least two entries before it is indexed.
        if (!options || options->_tglAutoCycle.size() < 2 || !options->_tglAutoCycle[1]) return false;
        if (!options->_tglAutoCycle[1]->isOn()) {
          road.Tapped(options->_tglAutoCycle[1].Get(), now);
          return false;
        }
        // Collected once, on the step that finds the 30 s period lit. The indices are gathered and
        // not just counted, so a failure names the periods that were lit beside it.
        for (size_t i = 0; i < options->_tglAutoCycle.size(); ++i)
          if (options->_tglAutoCycle[i] && options->_tglAutoCycle[i]->isOn()) litCycles.push_back(i);
        flags = DataManager::inst()->RadarSetFlag;
        // The -1 stands for nothing stored. It has all its bits set, so it cannot equal a flag
        // word in which the other periods are clear.
        stored = ConfigManager::GetInt_Common(eConfigCategoryType::OPTION, eConfigKeyType::RADAR_SETTING, -1);
        road.Next(now);
        return false;
      }
      case 4: {  // the auto scan off again: no period lit, the chosen one kept
        road.waited = "the auto scan off";
        auto* options = vorn::e2e::OpenWindow<UIPopup_Option_Radar>();
        if (!options || !options->_tglAutoScan_Off) return false;
        if (!options->_tglAutoScan_Off->isOn()) {
          road.Tapped(options->_tglAutoScan_Off.Get(), now);
          return false;
        }
        // Counted on the step that finds the off toggle lit: the periods have to go dark together
        // with the scan.
        for (const auto& t : options->_tglAutoCycle) litAfterOff += t && t->isOn();
        // The memory and the toggles are meant to differ here: no period is lit, yet its bit stays
        // set while the bit for the scan itself is cleared.
        flagsAfterOff = DataManager::inst()->RadarSetFlag;
        storedAfterOff = ConfigManager::GetInt_Common(eConfigCategoryType::OPTION, eConfigKeyType::RADAR_SETTING, -1);
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = radar.Play(road, step);
  ASSERT_TRUE(radar.Done(run, road, 5)) << radar.Story(run, road);
  EXPECT_TRUE(scanChosen) << "the auto scan is either on or off";
  EXPECT_TRUE(cycleChosen) << "the auto cycle's periods are one choice";
  EXPECT_EQ(litCycles, std::vector<size_t>{1}) << "the 30 s period alone is lit";
  // Every option is one bit of the flag word, so a choice is tested with a mask. Comparing the
  // whole word would tie the test to radar options it does not touch.
  const auto has = [&](eRadarSetType f) { return (flags & static_cast<int32_t>(f)) != 0; };
  EXPECT_TRUE(has(eRadarSetType::USING_AUTO) && has(eRadarSetType::AUTO_CYCLE_30SEC)) << flags;
  EXPECT_FALSE(has(eRadarSetType::AUTO_CYCLE_15SEC) || has(eRadarSetType::AUTO_CYCLE_1MIN) ||
               has(eRadarSetType::AUTO_CYCLE_5MIN))
      << "one period at a time: " << flags;
  EXPECT_EQ(stored, flags) << "the choice is kept in the options";
  EXPECT_EQ(litAfterOff, 0) << "with the auto scan off no period is lit";
  EXPECT_FALSE(flagsAfterOff & static_cast<int32_t>(eRadarSetType::USING_AUTO)) << flagsAfterOff;
  EXPECT_TRUE(flagsAfterOff & static_cast<int32_t>(eRadarSetType::AUTO_CYCLE_30SEC))
      << "the period is kept for the next time: " << flagsAfterOff;
  EXPECT_EQ(storedAfterOff, flagsAfterOff);
}

// The radar searching players lists the others on the field; a row picks
// that player and shows who it is. On a field that lets players fight, the
// card's menu offers the attack, whose question's OK asks the game server to
// turn the family outlaw against that player; granted, the family waits to
// turn outlaw.
TEST(e2e_field, TheRadarsPlayerRowShowsWhoThatPlayerIsAndTheCardsAttackAsksToTurnOutlaw) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string family;
  // The scenario is put together here: the field with other players, patched with the field that
  // allows fighting, plus the game server's answer to the outlaw request. Phase 4 waits for the
  // WAIT state that this answer carries.
  vorn::e2e::ScreenRoad radar{
      .scenario = "field-others-pk",
      .json = R"({"base": "field-others", "patch": "field-pk", "servers": {"game": {"ChangeBaronStateWait": [)"
              R"({"reply": {"Result": "SUCCESS", "BaronStateType": "WAIT", "RemainingTick": 30000}}]}}})",
      .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    UIEntry_RunMainSubMenuRadar* entry = hud ? hud->EntryRadar() : nullptr;
    auto* data = vorn::e2e::OpenWindow<UIPopup_PlayerData>();
    switch (road.phase) {
      case 0:
        ShowTheRadar(road, hud, entry ? entry->_tglPlayerType.Get() : nullptr, now);
        return false;
      case 1: {
        road.waited = "a player's row";
        // Once the card is open its family text is taken and no further row is pressed, which
        // could replace the card with another player's.
        if (data) {
          if (data->_txtFamilyInfo) family = data->_txtFamilyInfo->text();
          road.Next(now);
          return false;
        }
        if (entry) TapTheRadarsFirstRow(road, entry, entry->_tglPlayerType.Get(), now);
        return false;
      }
      case 2:
        road.waited = "the card's menu";
        if (data && data->_menu && data->_menu->activeSelf()) road.Next(now);
        else if (data) road.Tapped(data->_btnMenu.Get(), now);
        return false;
      case 3:
        road.waited = "the menu's attack";
        // Goes on at the press itself. Its effect, the question, is dealt with in the next phase.
        if (data && road.Tapped(data->_btnBaron.Get(), now)) road.Next(now);
        return false;
      case 4: {
        road.waited = "the attack's question answered and the outlaw's wait granted";
        VORN::DataManager* dm = VORN::DataManager::inst();
        // Ends on the state the client keeps and not on the press, so the server's grant has to
        // have arrived. The state is asked first; once it is WAIT no dialog is confirmed any more.
        if (dm && dm->BaronData().CurBaronState() == eNetBaronStateType::WAIT) road.Next(now);
        else if (auto* dialog = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) road.Tapped(dialog->BtnConfirm(), now);
        return false;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = radar.Play(road, step);
  ASSERT_TRUE(radar.Done(run, road, 5)) << radar.Story(run, road);
  EXPECT_FALSE(family.empty()) << "the picked player's family";
  // The search takes the first such request in the order recorded. The end iterator means that
  // none was sent, and it must not be read through.
  const auto wait = std::find_if(run.peerEntries.begin(), run.peerEntries.end(),
                                 [](const auto& e) { return e.server == "game" && e.request == "ChangeBaronStateWait"; });
  ASSERT_NE(wait, run.peerEntries.end()) << run.peers;
  EXPECT_NE(wait->fields.find("ActorId: 201"), std::string::npos) << "the picked player: " << wait->fields;
}

// The radar searching monsters lists the monster beside the team; its row
// makes it the target, and the field screen's top shows its health in place
// of the currencies: one bar for a common monster, a boss's health cut into
// stacked bars with the count of those behind the front one.
struct MonsterAtTheTop {
  const char* what;
  // The table id and the health written into the scenario in place of the fixture's own, so one
  // fixture serves both cases.
  int64_t monster, hp, hpMax;
  // At 2500 of 9000 with bars of 1000, two full bars lie behind and the front one stands at 500 of
  // 1000. The monster with 300 of 300 keeps a single bar of its whole health.
  float front, frontMax;  // the front bar
  const char* behind;     // the count of bars behind it, empty when hidden
};

std::string FieldHuntWith(const MonsterAtTheTop& c) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-hunt.json");
  // A missing or broken fixture makes parse throw, which ends the test as a failure instead of
  // running it with an empty scenario.
  nlohmann::json doc = nlohmann::json::parse(in);
  // Changes each actor in the pushes that answer the first NtfyMapLoadComPlete, so whichever row
  // is pressed first shows the wanted monster. A push without an AppearList gives a null value,
  // over which the inner loop runs zero times.
  for (auto& push : doc["servers"]["game"]["NtfyMapLoadComPlete"][0]["pushes"])
    for (auto& appear : push["message"]["AppearList"]) {
      nlohmann::json& base = appear["ActorInfo"]["ActorBaseInfo"];
      base["TableIdx"] = c.monster;
      base["Hp"] = c.hp;
      base["MaxHp"] = c.hpMax;
    }
  return doc.dump();
}

TEST(e2e_field, TheRadarsMonsterRowShowsThatMonstersHealthAtTheTop) {
  // The content cuts a boss's health every 1000.
  const MonsterAtTheTop cases[] = {
      {"a slime untouched", 500, 300, 300, 300.0f, 300.0f, ""},
      {"a field boss at 2500 of 9000", 540, 2500, 9000, 500.0f, 1000.0f, "x2"},
  };
  for (const MonsterAtTheTop& c : cases) {
    // Names the monster in any failure below, since both cases run the same lines.
    SCOPED_TRACE(c.what);
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    float front = 0, frontMax = 0;
    std::string info, behind;
    // A fresh road and a fresh client run for each case, so no bar or target is carried over from
    // the slime to the boss.
    vorn::e2e::ScreenRoad radar{.scenario = "field-hunt", .json = FieldHuntWith(c), .content = VORN_CLIENT_CONTENT};
    const auto step = [&](double now) {
      auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
      UIEntry_RunMainSubMenuRadar* entry = hud ? hud->EntryRadar() : nullptr;
      UIEntry_MonsterHp* bar = hud && hud->_topArea ? hud->_topArea->_MonsterHpHud.Get() : nullptr;
      switch (road.phase) {
        case 0:
          ShowTheRadar(road, hud, entry ? entry->_tglMonsterType.Get() : nullptr, now);
          return false;
        case 1:
          road.waited = "the monster's row, then its health at the top";
          // The bar in the field screen's top is checked before the list, so the row is not
          // pressed again once its monster is the target.
          if (bar && bar->gameObject()->activeInHierarchy()) {
            // The front bar is the one shown on top of its sibling.
            for (const auto& s : bar->_sldHpProgress)
              if (s && s->gameObject()->activeInHierarchy() && s->maxValue() != 1.0f) {
                // A later bar that qualifies overwrites an earlier one, so the last in the list
                // counts. A slider whose maximum is still 1 is passed over: the fronts expected
                // here have maxima of 300 and 1000.
                front = s->value();
                frontMax = s->maxValue();
              }
            if (bar->_txtHpLineCount && bar->_txtHpLineCount->gameObject()->activeInHierarchy())
              behind = bar->_txtHpLineCount->text();
            if (bar->_txtInfo) info = bar->_txtInfo->text();
            road.Next(now);
            return true;
          }
          // Reached while the health is not up yet: first the monster toggle is turned on, then a
          // row is pressed on a later step.
          if (entry) TapTheRadarsFirstRow(road, entry, entry->_tglMonsterType.Get(), now);
          return false;
        default: return true;
      }
    };
    const vorn::e2e::RoadRun run = radar.Play(road, step);
    ASSERT_TRUE(radar.Done(run, road, 2)) << radar.Story(run, road);
    EXPECT_FLOAT_EQ(frontMax, c.frontMax);
    EXPECT_FLOAT_EQ(front, c.front);
    // `behind` is filled just when the count is visible, so the empty string expected for the
    // slime means hidden and not merely blank.
    EXPECT_EQ(behind, c.behind);
    EXPECT_NE(info.find("LV."), std::string::npos) << info;
  }
}

// The saving mode's key on the field: the power-saving screen comes up and
// names the map the team stands on.
TEST(e2e_field, TheSavingModeKeyOpensThePowerSavingScreenOnTheField) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string area;
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    road.waited = "the power-saving screen from the Z key";
    if (!vorn::client::FieldSettled()) return false;
    if (auto* saving = vorn::e2e::OpenWindow<UIPanel_SavingMode>()) {
      // The screen can be open before its label is there, so the road waits and does not read
      // through a null pointer.
      if (!saving->_txtAreaName) return false;
      area = saving->_txtAreaName->text();
      road.Next(now);
      return true;
    }
    // The key goes through the input script and not through Tapped, so the one second between
    // presses is kept here by hand in pressedAt.
    if (now > road.pressedAt + 1.0) {
      road.pressedAt = now;
      engine::input::InputScript().Key(engine::KeyCode::Z, 0.05);
    }
    return false;
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  // The road has a single phase; the Next made when the screen was found takes it to 1.
  ASSERT_TRUE(field.Done(run, road, 1)) << field.Story(run, road);
  EXPECT_EQ(area, "MAP_TITLE_100") << "the map the team stands on";
}

// The game page's mini chat pair, chosen while the field's mini chat shows:
// off hides it at once, on brings it back.
TEST(e2e_field, TheGamePagesMiniChatChoiceHidesAndShowsTheFieldsMiniChat) {
  using Menu = runmain::eMenuButton;
  using G = eOptionGameSetting;
  vorn::e2e::RoadPhases road;
  // Quick presses: the mini chat shows for a while after the field comes up.
  road.PaceOfTheDay();
  road.waited = "the field";
  // Each flag starts at the value its check refuses, so a choice that was never made cannot pass.
  bool shownBefore = false, shownAfterOff = true, shownAfterOn = false;
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* options = vorn::e2e::OpenWindow<UIPanel_OptionMain>();
    UIEntry_OptionGame* page = options ? options->_entryOptionGame.Get() : nullptr;
    UIEntry_Community* community = hud ? hud->_communityUI.Get() : nullptr;
    engine::GameObject* chat = community && community->_entryAreaChat ? community->_entryAreaChat->gameObject() : nullptr;
    const auto choice = [&](G g) -> Arvelin::UIToggle* {
      // An option is a single bit and its toggle sits at that bit's position: the value 32 has
      // five zeros below its bit and gives index 5. A value with several bits would pick the
      // lowest one.
      return page ? page->_tglProperties[static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(g)))].Get()
                  : nullptr;
    };
    switch (road.phase) {
      case 0:
        road.waited = "the options' game page from the field menu";
        if (!vorn::client::FieldSettled() || !hud) return false;
        // The choices run from the goal backwards: the page's toggle is live, else the page is
        // picked, else the panel is opened from the menu.
        if (vorn::client::Live(choice(G::MINICHAT_UI_OFF))) road.Next(now);
        else if (options) road.Tapped(options->_tglTitleGame.Get(), now);
        else vorn::e2e::PressMenu(road, Menu::OptionMain, now);
        return false;
      case 1:
        road.waited = "the mini chat's off chosen";
        if (!chat) return false;
        // Written again on each step until the press lands, so it holds what the mini chat showed
        // right before off was chosen.
        shownBefore = chat->activeSelf();
        if (!road.Tapped(choice(G::MINICHAT_UI_OFF), now)) return false;
        // Read in the same step as the press. The mini chat has to be hidden at once; a change
        // that arrived a step later would fail.
        shownAfterOff = chat->activeSelf();
        road.Next(now);
        return false;
      case 2:
        road.waited = "the mini chat's on chosen";
        if (!chat || !road.Tapped(choice(G::MINICHAT_UI_ON), now)) return false;
        shownAfterOn = chat->activeSelf();
        road.Next(now);
        return true;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 3)) << field.Story(run, road);
  // An assertion and not an expectation: if the mini chat was already gone when off was chosen,
  // the two checks below would say nothing about the choice.
  ASSERT_TRUE(shownBefore) << "the mini chat shows when off is chosen";
  EXPECT_FALSE(shownAfterOff) << "off hides the mini chat";
  EXPECT_TRUE(shownAfterOn) << "on shows it again";
}

// The game page's name and bar choices, made while the field shows the
// leader's name plate: the heroes' bars off hides the plate's HP bar and on
// brings it back; every player's name off hides the plate's name, all
// names on brings it back.
TEST(e2e_field, TheGamePagesNameAndBarChoicesHideAndShowTheLeadersNamePlate) {
  using Menu = runmain::eMenuButton;
  using G = eOptionGameSetting;
  const auto plate = [] {
    // Asked anew at each use, because the plate is an object of the field and may not be there
    // yet. The first phase waits until it is.
    UISystem_Floating* floating = UISystem_Floating::Instance();
    return floating ? floating->CharacterInfo(1) : nullptr;
  };
  const auto bar = [](UIEntry_FloatingCharacterInfo& p) { return p._sldHp && p._sldHp->gameObject()->activeSelf(); };
  const auto name = [](UIEntry_FloatingCharacterInfo& p) {
    return p._txtMainName && p._txtMainName->gameObject()->activeSelf();
  };
  // One press with the part of the plate it is meant to change and the state that part must have
  // right after it.
  struct Choice {
    G choice;
    std::function<bool(UIEntry_FloatingCharacterInfo&)> shown;
    bool expected;
  };
  // The order matters: each off comes before its on, so the on has a hidden part to bring back.
  // Phase n plays entry n - 1.
  const std::vector<Choice> choices = {{G::HERO_HPBAR_OFF, bar, false},
                                       {G::HERO_HPBAR_ON, bar, true},
                                       {G::PLAYERINFO_ALLOFF, name, false},
                                       {G::PLAYERINFO_ALL, name, true}};
  // -1 stands for never pressed. The test expects 0 or 1, so a skipped choice fails whichever way
  // it was meant to go.
  std::vector<int> seen(choices.size(), -1);
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* options = vorn::e2e::OpenWindow<UIPanel_OptionMain>();
    UIEntry_OptionGame* page = options ? options->_entryOptionGame.Get() : nullptr;
    const auto toggle = [&](G g) -> Arvelin::UIToggle* {
      return page ? page->_tglProperties[static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(g)))].Get()
                  : nullptr;
    };
    if (road.phase == 0) {
      road.waited = "the options' game page from the field menu, over the leader's plate";
      if (!vorn::client::FieldSettled() || !hud || !plate()) return false;
      if (vorn::client::Live(toggle(G::HERO_HPBAR_OFF))) road.Next(now);
      else if (options) road.Tapped(options->_tglTitleGame.Get(), now);
      else road.Tapped(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::OptionMain : Menu::DropMenuOpen), now);
      return false;
    }
    const size_t at = static_cast<size_t>(road.phase - 1);
    // Keeps the index inside the list should a step still come after the last choice has moved the
    // phase on.
    if (at >= choices.size()) return true;
    road.waited = "choice " + std::to_string(at + 1);
    UIEntry_FloatingCharacterInfo* p = plate();
    // The plate is checked before the press, so a choice is not spent while there is nothing to
    // look at. The part is then read in the same step: it has to change at once.
    if (!p || !road.Tapped(toggle(choices[at].choice), now)) return false;
    seen[at] = choices[at].shown(*p) ? 1 : 0;
    road.Next(now);
    // With four choices the phase after the last is 5, which is more than 4 and ends the road. It
    // is also the number that Done asks for below.
    return road.phase > static_cast<int>(choices.size());
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, static_cast<int>(choices.size()) + 1)) << field.Story(run, road);
  for (size_t i = 0; i < choices.size(); ++i)
    EXPECT_EQ(seen[i], choices[i].expected ? 1 : 0) << "choice " << i + 1;
}

// The field camera's rig, once the field has one.
CameraRigController* FieldRig() {
  CMPawnCamera* cam = CameraManager::camWorldMain();
  // Null until the world camera is there. Callers check it before they read from the rig.
  return cam ? cam->GetRigController() : nullptr;
}

// The battle and notification pages on the field. Choosing the 10 m target
// range moves the field screen's range selector to it; the control sub-page
// shows the auto-battle thresholds, and its rotation-fix choice turned off
// stops the field camera turning after the auto-moving leader. With night
// push off by default, turning
// day push off turns pet hatching and trade completion off with it and says
// the refusal with today's date; plus on the hero danger threshold at 10
// stores 11.
TEST(e2e_field, TheBattleAndNotificationPagesMoveTheRangeSelectorAndTheLinkedRows) {
  using Menu = runmain::eMenuButton;
  using A = eOptionAutoManual;
  using N = eOptionNotification;
  // Turns a one-bit option into its place in the page's toggle list by counting the zeros below
  // the bit, so 8 becomes 3. The same helper serves the three option types used here.
  const auto at = [](auto v) { return static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(v))); };
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  // The range the selector shows, 0 while it shows none.
  int32_t rangeBefore = -1, rangeAfter = -1;
  std::string potionLabel, said, dangerLabel;
  bool padShownOn = false, petOffAfter = false, tradeOffAfter = false, weekOnBefore = false;
  // -1 stands for not measured. Phase 2 uses it to take its first reading just once.
  float smoothBefore = -1, smoothAfter = -1;
  int32_t storedNotify = 0, storedDanger = 0;
  float dangerValue = 0;
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* options = vorn::e2e::OpenWindow<UIPanel_OptionMain>();
    UIEntry_OptionBattle* battle = options ? options->_entryOptionBattle.Get() : nullptr;
    UIEntry_OptionNotify* notify = options ? options->_entryOptionNotify.Get() : nullptr;
    UIEntry_TargetRange* selector =
        hud && hud->UIMainMinimap() ? hud->UIMainMinimap()->TagerRangeList() : nullptr;
    const auto selected = [&] {
      // The range comes from the field screen's selector and not from the options page, so phase 1
      // can tell whether the selector followed the page's choice. No slot selected gives 0.
      UISlot_TargetRange* slot = selector ? selector->CurrentSelectTargetRange() : nullptr;
      return slot ? static_cast<int32_t>(slot->Flag()) : 0;
    };
    const auto live = [](const engine::Component* c) { return vorn::client::Live(c); };
    switch (road.phase) {
      case 0:
        road.waited = "the options' battle page from the field menu";
        if (!vorn::client::FieldSettled() || !hud) return false;
        if (battle && live(battle->_tglProperties[at(A::AUTOBATTLE_TARGET_RANGE_10M)].Get())) {
          // Taken before the page's toggle is pressed. The test requires it to differ from the 10
          // m range, or the later match would not show a move.
          rangeBefore = selected();
          road.Next(now);
        } else if (options) {
          road.Tapped(options->_tglTitleBattle.Get(), now);
        } else {
          vorn::e2e::PressMenu(road, Menu::OptionMain, now);
        }
        return false;
      case 1:
        road.waited = "the 10 m range chosen";
        // Ends on the selector's own state. Pressing the toggle alone is not enough; the field
        // screen has to take the range over.
        if (selected() == static_cast<int32_t>(A::AUTOBATTLE_TARGET_RANGE_10M)) {
          rangeAfter = selected();
          road.Next(now);
        } else if (battle) {
          road.Tapped(battle->_tglProperties[at(A::AUTOBATTLE_TARGET_RANGE_10M)].Get(), now);
        }
        return false;
      case 2: {
        road.waited = "the control sub-page";
        if (!battle) return false;
        // The control sub-page has its own toggle list and its own option type, so the position is
        // worked out from that type's bits.
        Arvelin::UIToggle* pad = battle->_tglProperties2[at(eOptionControlAcquire::CONTROL_PAD_SHOW_ON)].Get();
        Arvelin::UIToggle* fixOff =
            battle->_tglProperties2[at(eOptionControlAcquire::CAMERA_ROTATION_FIX_OFF)].Get();
        if (live(pad)) {
          // The first reading comes before the rotation fix is touched and is not repeated after
          // it. A second reading, made once the choice is off, would overwrite the turning value
          // with the stopped one.
          if (smoothBefore < 0) {
            padShownOn = pad->isOn();
            potionLabel = vorn::client::LabelText(battle->_txtHpPercent.Get());
            smoothBefore = FieldRig() ? FieldRig()->smoothValue() : -1;
          }
          // The camera's turn after the walking leader, switched off here.
          if (!fixOff->isOn()) {
            road.Tapped(fixOff, now);
            return false;
          }
          // Reached when the off toggle is lit, either in a later step after the press or at once
          // if it was lit already. The rig has to show 0 by then.
          smoothAfter = FieldRig() ? FieldRig()->smoothValue() : -1;
          road.Next(now);
        } else {
          road.Tapped(battle->_tglTabControl_Acquire.Get(), now);
        }
        return false;
      }
      case 3:
        road.waited = "the notification page";
        if (notify && live(notify->_tglNotifyGroup[at(N::NOTIFICATION_PUSH_WEEK_OFF)].Get())) {
          // Shows that day push was on before the press, so that the linked rows going off can be
          // put down to it.
          weekOnBefore = notify->_tglNotifyGroup[at(N::NOTIFICATION_PUSH_WEEK_ON)]->isOn();
          road.Next(now);
        } else if (options) {
          road.Tapped(options->_tglTitleNotify.Get(), now);
        }
        return false;
      case 4: {
        road.waited = "day push turned off";
        if (!notify) return false;
        auto* strip = UIManager::GetWindow<UISystem_MessagePanel>();
        // The linked rows, the message and the stored set are all read on the same step, the first
        // to find the off toggle lit. They must have followed by then.
        if (notify->_tglNotifyGroup[at(N::NOTIFICATION_PUSH_WEEK_OFF)]->isOn()) {
          petOffAfter = notify->_tglNotifyGroup[at(N::NOTIFICATION_PET_HATCHING_COMPLETE_OFF)]->isOn();
          tradeOffAfter = notify->_tglNotifyGroup[at(N::NOTIFICATION_TRADE_COMPLETE_OFF)]->isOn();
          said = strip ? strip->LastText() : "";
          storedNotify = DataManager::inst()->OptionData().GetOptionConfigCategory(eOptionCategory::NOTIFY);
          road.Next(now);
        } else {
          road.Tapped(notify->_tglNotifyGroup[at(N::NOTIFICATION_PUSH_WEEK_OFF)].Get(), now);
        }
        return false;
      }
      case 5: {
        road.waited = "plus on the hero danger threshold";
        // Button 2i + 1 raises slider i; the danger threshold is slider 1.
        if (!notify || !road.Tapped(notify->_btnNotifyCountGroup[3].Get(), now)) return false;
        // Read in the step of the press: 10 plus one is 11, and the slider, its label and the
        // stored value have to agree on it.
        dangerValue = notify->_sldNotifyGroup[1]->value();
        dangerLabel = vorn::client::LabelText(notify->_txtNotifyGroup[1].Get());
        storedDanger = DataManager::inst()->OptionData().GetSliderOptionValue(
            eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER);
        road.Next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 6)) << field.Story(run, road);
  EXPECT_NE(rangeBefore, static_cast<int32_t>(A::AUTOBATTLE_TARGET_RANGE_10M));
  EXPECT_EQ(rangeAfter, static_cast<int32_t>(A::AUTOBATTLE_TARGET_RANGE_10M));
  EXPECT_TRUE(padShownOn) << "the control pad shows by default";
  EXPECT_GT(smoothBefore, 0.0f) << "the field camera first turns after the auto-moving leader";
  EXPECT_EQ(smoothAfter, 0.0f) << "the rotation-fix choice turned off stops that turn";
  // The expected label is built from the stored potion threshold, so the check holds for whatever
  // default the option has.
  EXPECT_EQ(potionLabel, TableManager::GetLocalizeString(
                             "UI_OPTION_COMBAT_CONTROL_POTION_BARINFO",
                             {runtime::FormatArg(DataManager::inst()->OptionData().GetSliderOptionValue(
                                 eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_USE_POTION))}));
  EXPECT_TRUE(weekOnBefore);
  EXPECT_TRUE(petOffAfter);
  EXPECT_TRUE(tradeOffAfter);
  const auto has = [&](N n) { return (storedNotify & static_cast<int32_t>(n)) != 0; };
  // The two halves of a pair are separate bits, so both are checked: off has to be set and on has
  // to be cleared. The same goes for the trade row.
  EXPECT_TRUE(has(N::NOTIFICATION_PET_HATCHING_COMPLETE_OFF) && !has(N::NOTIFICATION_PET_HATCHING_COMPLETE_ON));
  EXPECT_TRUE(has(N::NOTIFICATION_TRADE_COMPLETE_OFF) && !has(N::NOTIFICATION_TRADE_COMPLETE_ON));
  const runtime::DateTime today = runtime::DateTime::Now();
  EXPECT_EQ(said, TableManager::GetLocalizeString("MSG_PUSH_RECEIVE_REFUSAL",
                                                  {runtime::FormatArg(today.ToString("yyyy")),
                                                   runtime::FormatArg(today.ToString("MM")),
                                                   runtime::FormatArg(today.ToString("dd"))}));
  EXPECT_FLOAT_EQ(dangerValue, 11.0f);
  EXPECT_EQ(storedDanger, 11);
  // Builds the text through the same localization call with 11, so the check does not depend on
  // the wording.
  EXPECT_EQ(dangerLabel, TableManager::GetLocalizeString("UI_OPTION_NOTIFICATION_NOTIFICATION_DANGER_BARINFO",
                                                         {runtime::FormatArg(11)}));
}

}  // namespace

namespace {

// A quality preset on the graphics page sets its five linked rows and stores
// both sets; a linked row moved off the preset makes the quality the
// player's own, and moved back, the preset again.
TEST(e2e_field, AGraphicsPresetSetsItsLinkedRowsAndALinkedRowMovedOffItMakesTheQualityThePlayersOwn) {
  using G1 = eOptionGraphic_1;
  using G2 = eOptionGraphic_2;
  const auto at = [](auto v) { return static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(v))); };
  vorn::e2e::RoadPhases road;
  struct Look {
    // One snapshot of the page's low rows, the player's-own toggle and the two stored sets. look()
    // fills it by position, so the order of the members here and of the values there has to stay
    // the same.
    bool quality = false, resolution = false, texture = false, effect = false, shadow = false, frame = false, user = false;
    int32_t stored1 = 0, stored2 = 0;
  };
  // Four moments of the same page: the low preset chosen, the texture moved off it, the texture
  // moved back, and the frame rate changed.
  Look preset, off, back, frame;
  int frameRate = -1;
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* options = vorn::e2e::OpenWindow<UIPanel_OptionMain>();
    UIEntry_OptionBackGround* page = options ? options->_entryOptionBackGround.Get() : nullptr;
    // The two graphics sets have separate option types and separate toggle lists. Both lookups
    // give null while the panel is closed.
    const auto t1 = [&](G1 v) { return page ? page->_tglGraphicProperty1[at(v)].Get() : nullptr; };
    const auto t2 = [&](G2 v) { return page ? page->_tglGraphicProperty2[at(v)].Get() : nullptr; };
    const auto on = [](Arvelin::UIToggle* t) { return t && t->isOn(); };
    const auto look = [&] {
      const cOptionData& o = DataManager::inst()->OptionData();
      // Both stored sets are taken together with the toggles in the same step, so a failure shows
      // whether the page and the store have drifted apart.
      return Look{on(t1(G1::GRAPHIC_QUALITY_LOW)), on(t1(G1::GRAPHIC_RESOLUTION_LOW)), on(t1(G1::GRAPHIC_TEXTURE_LOW)),
                  on(t2(G2::GRAPHIC_EFFECT_LOW)),  on(t2(G2::GRAPHIC_SHADOW_LOW)),     on(t2(G2::GRAPHIC_FRAME_LOW)),
                  on(t1(G1::GRAPHIC_QUALITY_USER)), o.GetOptionConfigCategory(eOptionCategory::GRAPHIC_1),
                  o.GetOptionConfigCategory(eOptionCategory::GRAPHIC_2)};
    };
    switch (road.phase) {
      case 0:
        road.waited = "the graphics page from the field menu";
        if (page && vorn::client::Live(t1(G1::GRAPHIC_QUALITY_LOW))) {
          road.Next(now);
        } else if (options) {
          road.Tapped(options->_tglTitleBackGround.Get(), now);
        } else {
          OpenTheOptions(road, hud, options, now);
          // OpenTheOptions may move the phase on as soon as the panel is up. It is put back to 0,
          // because this phase ends just when the graphics rows are live.
          road.phase = 0;
        }
        return false;
      case 1:
        road.waited = "the low preset chosen";
        // The texture row is asked along with the preset's own toggle, so the snapshot is taken
        // after the preset has reached its linked rows.
        if (on(t1(G1::GRAPHIC_QUALITY_LOW)) && on(t1(G1::GRAPHIC_TEXTURE_LOW))) {
          preset = look();
          road.Next(now);
        } else {
          road.Tapped(t1(G1::GRAPHIC_QUALITY_LOW), now);
        }
        return false;
      case 2:
        road.waited = "the texture moved off the preset";
        // From here the quality toggle is not pressed again: it has to change to the player's own,
        // and back, by itself as the texture moves.
        if (on(t1(G1::GRAPHIC_TEXTURE_NORMAL))) {
          off = look();
          road.Next(now);
        } else {
          road.Tapped(t1(G1::GRAPHIC_TEXTURE_NORMAL), now);
        }
        return false;
      case 3:
        road.waited = "the texture back on the preset";
        if (!on(t1(G1::GRAPHIC_TEXTURE_LOW))) {
          road.Tapped(t1(G1::GRAPHIC_TEXTURE_LOW), now);
          return false;
        }
        // Taken once the texture is low again. No quality button was pressed on the way, so a lit
        // low preset here means that the page recognised the five matching rows.
        back = look();
        road.Next(now);
        return false;
      case 4:
        // A row of the second set: the frame rate, applied at once.
        road.waited = "the best frame rate chosen";
        if (!on(t2(G2::GRAPHIC_FRAME_BEST))) {
          road.Tapped(t2(G2::GRAPHIC_FRAME_BEST), now);
          return false;
        }
        frame = look();
        // Read from the engine in the same step in which the toggle is seen lit, which checks that
        // the choice is applied and not just stored.
        frameRate = engine::Engine::targetFrameRate();
        road.Next(now);
        return true;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 5)) << field.Story(run, road);
  const auto has = [](int32_t set, auto v) { return (set & static_cast<int32_t>(v)) != 0; };
  EXPECT_TRUE(preset.quality && preset.resolution && preset.texture && preset.effect && preset.shadow && preset.frame)
      << "the preset's five linked rows on";
  // The first set holds the quality, resolution and texture bits, the second the effect, shadow
  // and frame bits, so a preset has to write to both.
  EXPECT_TRUE(has(preset.stored1, G1::GRAPHIC_QUALITY_LOW) && has(preset.stored1, G1::GRAPHIC_RESOLUTION_LOW) &&
              has(preset.stored1, G1::GRAPHIC_TEXTURE_LOW));
  EXPECT_TRUE(has(preset.stored2, G2::GRAPHIC_EFFECT_LOW) && has(preset.stored2, G2::GRAPHIC_SHADOW_LOW) &&
              has(preset.stored2, G2::GRAPHIC_FRAME_LOW));
  EXPECT_TRUE(off.user) << "a linked row off the preset: the player's own quality";
  // The quality options share one stored word, so the old choice's bit has to be cleared as the
  // new one is set. Checking the new bit alone would miss two qualities stored at once.
  EXPECT_TRUE(has(off.stored1, G1::GRAPHIC_QUALITY_USER) && !has(off.stored1, G1::GRAPHIC_QUALITY_LOW));
  EXPECT_TRUE(has(off.stored1, G1::GRAPHIC_TEXTURE_NORMAL) && !has(off.stored1, G1::GRAPHIC_TEXTURE_LOW));
  EXPECT_TRUE(back.quality) << "all five on the low values again: the low preset";
  EXPECT_TRUE(has(back.stored1, G1::GRAPHIC_QUALITY_LOW) && !has(back.stored1, G1::GRAPHIC_QUALITY_USER));
  EXPECT_EQ(frameRate, 60);
  // The frame row lies in the second set and the quality in the first, so this also shows that a
  // change in one set reaches the other.
  EXPECT_TRUE(frame.user) << "the frame rate off the low preset: the player's own quality";
  EXPECT_TRUE(has(frame.stored2, G2::GRAPHIC_FRAME_BEST) && !has(frame.stored2, G2::GRAPHIC_FRAME_LOW));
}

}  // namespace
