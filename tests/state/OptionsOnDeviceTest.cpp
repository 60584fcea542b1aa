// The options that act on the device and the field: graphics as stored, the
// field screen's run-time values and observers, the hero-danger notice and
// the voice suffix.
#include <functional>

#include "StateTestSupport.h"
#include "shell/events/EventRecords.h"
#include "tables/gen/cSystemValueTable.h"

using namespace VORN;
using namespace statetest;
using Cat = eOptionCategory;
using Key = eConfigKeyType;

namespace {

// Remembers the start positions handed to the field, in order, so a test can check how many came
// and what they held. The other overrides do nothing.
struct HuntZone final : IStateZoneWorld {
  std::vector<engine::Vector3> starts;
  std::span<IStatePlayerPawn* const> UserPawns() override { return {}; }
  void SetEquipBackCostume(uint64_t) override {}
  void SetAutoHuntRangeStartPosition(const engine::Vector3& p) override { starts.push_back(p); }
};

class DeviceOptions : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    dm->AppServiceType = Arvelin::eAppServiceType::DEV;
    // The ranges 13 and 24 deliberately differ from the 10M and 20M in the option names, so a
    // distance taken from the table can be told from one implied by the name. The potion value,
    // 35, is the expected slider default.
    Rows(TableManager::systemValueTable(), R"([
      {"SYSTEMVALUEKEY":"PLAY_CHARACTER_SIGHT_RANGE","VALUE":40},{"SYSTEMVALUEKEY":"PLAY_CHARACTER_SIGHT_RANGE_02","VALUE":50},
      {"SYSTEMVALUEKEY":"PLAY_CHARACTER_SIGHT_RANGE_03","VALUE":13},{"SYSTEMVALUEKEY":"PLAY_CHARACTER_SIGHT_RANGE_04","VALUE":24},
      {"SYSTEMVALUEKEY":"HP_POTION_DEFAULT_VALUE","VALUE":35}])");
  }
  cOptionData& opt() { return dm->OptionData(); }
  // Writes straight to the config store, past cOptionData, so a test must have the options load
  // the category before a stored value counts.
  static void Store(Key key, int32_t value) { ConfigManager::SetInt(eConfigCategoryType::OPTION, key, value); }
};

TEST_F(DeviceOptions, StoredGraphicsApplyExceptTheResolutionInStartMode) {
  using G1 = eOptionGraphic_1;
  using G2 = eOptionGraphic_2;
  // One stored number holds a choice from several groups, combined as flags.
  Store(Key::OPTION_GRAPHIC_1, static_cast<int32_t>(G1::GRAPHIC_SIZE_2) | static_cast<int32_t>(G1::GRAPHIC_RESOLUTION_LOW) |
                                   static_cast<int32_t>(G1::GRAPHIC_TEXTURE_LOW));
  Store(Key::OPTION_GRAPHIC_2, static_cast<int32_t>(G2::GRAPHIC_FRAME_NORMAL) | static_cast<int32_t>(G2::GRAPHIC_ANTIALIASING_ON));
  // The argument selects start mode, in which the stored resolution is left alone.
  opt().SetGraphicOptionConfigData(true);
  // Four calls for five stored choices: the low resolution is the one missing.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"uiSize 1.2", "mipmap 3", "fps 30", "aa 2"}));
  device.calls.clear();
  // 0.35 of 720 lines is below 720: the resolution stays 1280 x 720.
  opt().SetGraphicOption01(G1::GRAPHIC_RESOLUTION_LOW, false);
  // On a 2560 x 1440 screen HIGH gives 1920 x 1080, three quarters of each side, and BEST gives
  // the full size.
  device.width = 2560;
  device.height = 1440;
  opt().SetGraphicOption01(G1::GRAPHIC_RESOLUTION_HIGH, false);
  opt().SetGraphicOption01(G1::GRAPHIC_RESOLUTION_BEST, false);
  // Without a world camera the antialiasing change reaches no device call, so the list below ends
  // with the resolutions.
  device.worldCamera = false;
  opt().SetGraphicOption02(G2::GRAPHIC_ANTIALIASING_OFF);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"resolution 1280x720 full", "resolution 1920x1080 full",
                                                    "resolution 2560x1440 full"}));
  // No effect flag was stored or set, and the setting then reads as BEST.
  EXPECT_EQ(opt().GetOptionGraphicEffectSetting(), static_cast<int32_t>(G2::GRAPHIC_EFFECT_BEST));
}

TEST_F(DeviceOptions, TheFieldLoadSetsTheHuntDistanceAndSliderDefaults) {
  using M = eOptionAutoManual;
  // The order matters: FREE comes last and has no distance of its own, so it shows the 50 left by
  // the case before it.
  const std::pair<int32_t, float> cases[] = {{static_cast<int32_t>(M::AUTOBATTLE_TARGET_RANGE_10M), 10.0f},
                                             {static_cast<int32_t>(M::AUTOBATTLE_TARGET_RANGE_40M), 40.0f},
                                             {static_cast<int32_t>(M::AUTOBATTLE_TARGET_RANGE_50M), 50.0f},
                                             {static_cast<int32_t>(M::AUTOBATTLE_TARGET_RANGE_FREE), 50.0f}};
  for (auto [range, distance] : cases) {
    Store(Key::OPTION_AUTO_MANUAL, range);
    // Loads the range just stored; the next call then turns it into the hunt distance.
    opt().SetCategoryConfigData(Cat::AUTO_MANUAL);
    opt().SetTotalOptionsConfigDataRunGame();
    EXPECT_EQ(opt().AutoHuntLimitDistance(), distance) << range;  // FREE keeps the last one
  }
  // The potion slider takes its default from the system value row, while the SP priority, with no
  // such row here, stays at 0.
  EXPECT_EQ(opt().GetSliderOptionValue(eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_USE_POTION), 35);
  EXPECT_EQ(opt().GetSliderOptionValue(eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_SP), 0);
}

// A slider row left at NONE (or a value past its group) has no stored key:
// counted on from its group's base it would write the last key of the group
// before (the auto-battle SP priority, the last sound slider).
TEST_F(DeviceOptions, ASliderOrCategoryWithoutAKeyStoresNothingOverItsNeighbour) {
  // One setter call that has no key of its own, with the key it would hit if it were counted on
  // from the base.
  struct Case {
    const char* what;
    std::function<void(cOptionData&)> set;
    Key neighbour;
  };
  const Case cases[] = {
      {"sound NONE", [](cOptionData& o) { o.SetSliderOptionValue(eOptionSoundSlider::NONE, 7); },
       Key::OPTION_SLD_AUTOBATTLE_PRIORITY_SP},
      {"notification NONE", [](cOptionData& o) { o.SetSliderOptionValue(eOptionNotificationSlider::NONE, 7); },
       Key::OPTION_SLD_SOUND_VOICE},
      {"control NONE", [](cOptionData& o) { o.SetSliderOptionValue(eOptionControlAcquireSlider::NONE, 7); },
       Key::OPTION_NOTIFY},
      {"sound past the group",
       [](cOptionData& o) { o.SetSliderOptionValue(static_cast<eOptionSoundSlider>(7), 7); },
       Key::OPTION_SLD_NOTIFICATION_HP_POTION_SCARCE},
      {"category past the group",
       [](cOptionData& o) { o.SetConfigDataCategory(static_cast<Cat>(7), 7); }, Key::OPTION_SLD_AUTOBATTLE_USE_POTION},
  };
  for (const Case& c : cases) {
    // The neighbour starts at 55 and the setters try to write 7, so a stray write cannot go
    // unnoticed.
    Store(c.neighbour, 55);
    c.set(opt());
    EXPECT_EQ(ConfigManager::GetInt(eConfigCategoryType::OPTION, c.neighbour, 0), 55) << c.what;
  }
  // A slider with a key must still be stored. The voice key held 55 from the loop, so the 9 is
  // new.
  opt().SetSliderOptionValue(eOptionSoundSlider::SOUND_SLIDER_VOICE, 9);
  EXPECT_EQ(ConfigManager::GetInt(eConfigCategoryType::OPTION, Key::OPTION_SLD_SOUND_VOICE, 0), 9);
  EXPECT_EQ(opt().GetSliderOptionValue(eOptionSoundSlider::NONE), 0);
}

TEST_F(DeviceOptions, ObserversFollowRangeEventsAndAudioChangesUntilTheReset) {
  HuntZone zone;
  world.zone = &zone;
  Store(Key::OPTION_AUTO_MANUAL, static_cast<int32_t>(eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_20M));
  opt().SetCategoryConfigData(Cat::AUTO_MANUAL);
  // The options start listening to the bus and to the device's audio changes here; the events
  // below have no effect on them without it.
  opt().SetOptionObserve();
  bus->OnOptionAutoManual(eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_10M);
  // The distance comes from the sight range rows: 13 for 10M, and 24 for 20M below. The field load
  // in the earlier test gives 10 for 10M.
  EXPECT_EQ(opt().AutoHuntLimitDistance(), 13.0f);
  bus->OnOptionAutoManual(eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_20M);
  EXPECT_EQ(opt().AutoHuntLimitDistance(), 24.0f);
  bus->OnMinimapAutoHuntRange(true, {5, 0, 6});
  bus->OnMinimapAutoHuntRange(false, {5, 0, 6});
  bus->OnOptionAutoManual(eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_FREE);
  // Through the event FREE sets the distance to 0, whereas the field load keeps the last one.
  EXPECT_EQ(opt().AutoHuntLimitDistance(), 0.0f);
  // Three starts: the minimap range switched on, switched off, and FREE. The 10M and 20M events
  // send none.
  ASSERT_EQ(zone.starts.size(), 3u);
  EXPECT_EQ(zone.starts[0].z, 6.0f);
  // Switching off sends the zero position, although the event itself carried 5, 0, 6.
  EXPECT_EQ(zone.starts[1].z, 0.0f);
  EXPECT_EQ(zone.starts[2].x, 0.0f);

  ASSERT_TRUE(device.audioHandler);
  // Emptied first, so the count below covers just what the handler applies.
  sound.mixer.clear();
  device.audioHandler();
  EXPECT_EQ(sound.mixer.size(), 5u);  // the sound applied again
  // Init drops the audio handler and the bus subscription. The 10M event after it would otherwise
  // set 13 again, but the distance stays at 0.
  opt().Init();
  EXPECT_FALSE(device.audioHandler);
  bus->OnOptionAutoManual(eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_10M);
  EXPECT_EQ(opt().AutoHuntLimitDistance(), 0.0f);
}

TEST_F(DeviceOptions, TheHeroDangerNoticeIsRaisedOnceUntilCleared) {
  Record({eEventType::OPTION_HERO_HP_DANGER});
  opt().SetHeroDangerEvent(1001, true);
  // The second hero's danger is remembered but raises no event, because the notice is already up.
  opt().SetHeroDangerEvent(1002, true);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(opt().GetHeroDangerEvent(1002));
  EXPECT_FALSE(opt().GetHeroDangerEvent(1003));
  // Taking the notice down allows a new one. It leaves the heroes' own flags, and ending the
  // danger of 1001 raises nothing either.
  opt().SetHeroDangerNotification(false);
  opt().SetHeroDangerEvent(1001, false);
  EXPECT_EQ(events.size(), 1u);
  // Raises the second notice, although 1002 was never cleared in between.
  opt().SetHeroDangerEvent(1001, true);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(DeviceOptions, AJapaneseVoiceTakesItsSuffixOnlyWhenTheAssetExists) {
  // Just the first of the two voices has a Japanese asset.
  device.assets = {"VC_Hero_01_JP"};
  std::string known = "VC_Hero_01", unknown = "VC_Hero_02";
  opt().AttachVoiceLocaleSuffix(known);
  EXPECT_EQ(known, "VC_Hero_01");  // Korean voices
  opt().SetConfigDataSoundLanguage(eOptionSoundLanguage::VOICE_JP);
  // The name is changed in place. The first gains its suffix, while the second finds no
  // VC_Hero_02_JP and stays as it was.
  opt().AttachVoiceLocaleSuffix(known);
  opt().AttachVoiceLocaleSuffix(unknown);
  EXPECT_EQ(known, "VC_Hero_01_JP");
  EXPECT_EQ(unknown, "VC_Hero_02");
}

}  // namespace
