// The options in the booted client on the field: the sound page opened from
// the field menu mutes the master volume on the real sound manager (its
// mixer at silence, its sources muted); the choice is stored, and the next
// start in the same folder comes up silent before the player touches
// anything.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "presentation/sound/SoundManager.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/options/OptionWindows.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;

// The master volume's decibels on the real mixer, NaN without one.
float MasterDecibels() {
  SoundManager* m = SoundManager::inst();
  engine::AudioMixer* mixer = m ? m->audioMixer() : nullptr;
  float db = 0.0f;
  return mixer && mixer->GetFloat("masterVolume", db) ? db : std::numeric_limits<float>::quiet_NaN();
}
bool BgmMuted() {
  engine::AudioSource* bgm = SoundManager::inst() ? Arvelin::BaseSoundManager::audioSourceBGM() : nullptr;
  return bgm && bgm->mute();
}

struct MuteRoad : vorn::e2e::RoadPhases {
  float before = 1.0f, after = 1.0f;
  bool mutedAfter = false;
  bool Step(double now) {
    using Menu = runmain::eMenuButton;
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    auto* options = UIManager::HasOpenWindow<UIPanel_OptionMain>() ? UIManager::GetWindow<UIPanel_OptionMain>() : nullptr;
    UIEntry_OptionBackGround* page = options ? options->_entryOptionBackGround.Get() : nullptr;
    switch (phase) {
      case 0:
        waited = "the options panel from the field menu";
        if (!vorn::client::FieldSettled() || !hud) return false;
        if (options) {
          before = MasterDecibels();
          Next(now);
        } else {
          Tapped(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::OptionMain : Menu::DropMenuOpen), now);
        }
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
        if (vorn::client::Live(page->_tglProperty[0].Get()) && Tapped(page->_tglProperty[0].Get(), now)) Next(now);
        return false;
      case 2:
        waited = "the master muted and the panel closed";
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
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-options-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  MuteRoad road;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out waiting for " + road.waited;
      return true;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  ASSERT_TRUE(run.failure.empty() && failure.empty()) << run.failure << failure << "\n" << run.log;
  EXPECT_NEAR(road.before, 20.0f * std::log10(0.8f), 1e-3f) << "no option stored: the default 80 %";
  EXPECT_FLOAT_EQ(road.after, -80.0f);
  EXPECT_TRUE(road.mutedAfter);

  // The next start applies the stored choice by itself.
  float restarted = 1.0f;
  bool restartedMuted = false;
  vorn::e2e::Script look;
  look.then = [&](double) {
    if (!vorn::client::FieldSettled()) return false;
    restarted = MasterDecibels();
    restartedMuted = BgmMuted();
    return true;
  };
  const vorn::e2e::RoadRun again = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir,
                                                       VORN_CLIENT_CONTENT, 200, 0, look);
  fs::remove_all(dir);
  ASSERT_TRUE(again.failure.empty()) << again.failure << "\n" << again.log;
  EXPECT_FLOAT_EQ(restarted, -80.0f);
  EXPECT_TRUE(restartedMuted);
}

}  // namespace
