// The choices kept on the device: option bit sets loaded with defaults,
// repaired and written through, the sound options applied in decibels, and
// the quick slots per world and family.
#include <cmath>

#include "StateTestSupport.h"
#include "messages/common/Records_records.h"
#include "shell/ConfigManager.h"

using namespace VORN;
using namespace statetest;
using Cat = eOptionCategory;
using Key = eConfigKeyType;

namespace {

class Options : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    dm->AppServiceType = Arvelin::eAppServiceType::DEV;
  }
  cOptionData& opt() { return dm->OptionData(); }
  // -1 marks a key that was not written, since the option sets used here are not negative. The
  // per-service store and the common one are read separately to show where a set went.
  static int32_t Stored(Key k) { return ConfigManager::GetInt(eConfigCategoryType::OPTION, k, -1); }
  static int32_t StoredCommon(Key k) { return ConfigManager::GetInt_Common(eConfigCategoryType::OPTION, k, -1); }
};

TEST_F(Options, NothingStoredLoadsTheDefaultsAndWritesTheRepairedOnes) {
  // Loading fills gaps in the defaults and writes back the categories it had to change.
  // CONTROL_ACQUIRE and GRAPHIC_1 load unchanged, so their keys stay absent from the store.
  opt().SetTotalOptionsConfigDataStartGame();
  const struct {
    Cat cat;
    int32_t value;
  } defaults[] = {{Cat::GAMESETTING, 22317736}, {Cat::AUTO_MANUAL, 1398064}, {Cat::CONTROL_ACQUIRE, 645},
                  {Cat::GRAPHIC_1, 17473},      {Cat::GRAPHIC_2, 682052},   {Cat::SOUND, 0},
                  {Cat::NOTIFY, 5286566}};
  for (const auto& d : defaults) EXPECT_EQ(opt().GetOptionConfigCategory(d.cat), d.value) << static_cast<int>(d.cat);
  EXPECT_EQ(StoredCommon(Key::OPTION_NOTIFY), 5286566);
  EXPECT_EQ(Stored(Key::OPTION_NOTIFY), -1);  // the notices are shared by every service
  EXPECT_EQ(Stored(Key::OPTION_GAMESETTING), 22317736);
  EXPECT_EQ(Stored(Key::OPTION_AUTO_MANUAL), 1398064);
  EXPECT_EQ(Stored(Key::OPTION_GRAPHIC_2), 682052);
  EXPECT_EQ(Stored(Key::OPTION_CONTROL_ACQUIRE), -1);
  EXPECT_EQ(Stored(Key::OPTION_GRAPHIC_1), -1);
  EXPECT_EQ(opt().GetSliderOptionValue(eOptionNotificationSlider::NOTIFICATION_SLIDER_INVENTORY_SLOT_SCARCE), 10);
}

// Each case stores a raw bit set, loads that one category and compares the repaired set. For
// AUTO_MANUAL the stored 1 | 2 becomes 1398064, the same value an empty store gives.
TEST_F(Options, StoredSetsWithMissingOrDoubledChoicesAreRepaired) {
  const struct {
    Cat cat;
    Key key;
    bool common;
    int32_t stored, loaded;
  } cases[] = {
      // Two target ranges: only FREE of the five; the other pairs get their defaults.
      {Cat::AUTO_MANUAL, Key::OPTION_AUTO_MANUAL, false, 1 | 2, 16 | 32 | 256 | 1024 | 4096 | 262144 | 65536 | 16384 | 1048576},
      // Both chat-time choices: ON only; the two other pairs get ON.
      {Cat::GAMESETTING, Key::OPTION_GAMESETTING, false, 16777216 | 8388608, 16777216 | 1048576 | 4194304},
      // 6 predates the newer notices: the seven bits, then the repair adds the epic message.
      {Cat::NOTIFY, Key::OPTION_NOTIFY, true, 6, 2 | 4 | 4237984 | 1048576},
      // The pad pair repaired, the camera pair left as stored.
      {Cat::CONTROL_ACQUIRE, Key::OPTION_CONTROL_ACQUIRE, false, 64 | 128 | 256 | 512, 128 | 256 | 512},
      {Cat::GRAPHIC_2, Key::OPTION_GRAPHIC_2, false, 0, 131072 | 524288},
  };
  for (const auto& c : cases) {
    // The set has to go into the store its loader reads; in the other one the loader would not
    // find it.
    if (c.common) {
      ConfigManager::SetInt_Common(eConfigCategoryType::OPTION, c.key, c.stored);
    } else {
      ConfigManager::SetInt(eConfigCategoryType::OPTION, c.key, c.stored);
    }
    opt().SetCategoryConfigData(c.cat);
    EXPECT_EQ(opt().GetOptionConfigCategory(c.cat), c.loaded) << static_cast<int>(c.cat);
  }
  // 32768 is one of the seven bits added to the old notice set of 6, so the single-option query
  // sees the repaired set and not the stored one.
  EXPECT_TRUE(opt().CheckHaveOptionSetting(Cat::NOTIFY, 32768));
  EXPECT_FALSE(opt().CheckHaveOptionSetting(Cat::SOUND, 1));  // not loaded
}

TEST_F(Options, SoundSlidersBecomeDecibelsAndMasterMuteSilencesAll) {
  // The scale is 20 * log10(volume / 100), so 50 gives about -6.02 and 100 gives 0. Zero has no
  // logarithm and is pinned to -80.
  EXPECT_EQ(cOptionData::VolumeToDecibel(0), -80.0f);
  EXPECT_EQ(cOptionData::VolumeToDecibel(100), 0.0f);
  EXPECT_NEAR(cOptionData::VolumeToDecibel(50), -6.0206f, 1e-4f);
  ConfigManager::SetInt(eConfigCategoryType::OPTION, Key::OPTION_SLD_SOUND_BGM, 50);
  ConfigManager::SetInt(eConfigCategoryType::OPTION, Key::OPTION_SLD_SOUND_SE, 0);
  opt().SetConfigDataCategory(Cat::SOUND, 2);  // music muted
  opt().SetSoundVolume();
  EXPECT_TRUE(sound.muted.at(eStateAudioSource::Bgm));
  EXPECT_FALSE(sound.muted.at(eStateAudioSource::Se));
  // Both channels end at -80 for different reasons: music is muted although its slider is at 50,
  // while effects have a slider of 0 and no mute.
  EXPECT_EQ(sound.mixer.at("bgmVolume"), -80.0f);
  EXPECT_EQ(sound.mixer.at("seVolume"), -80.0f);
  EXPECT_NEAR(sound.mixer.at("masterVolume"), -1.9382f, 1e-4f);  // the default 80
  EXPECT_EQ(sound.mixer.count("notify"), 0u);
  opt().SetConfigDataCategory(Cat::SOUND, 1);  // master
  opt().SetSoundVolume();
  for (auto s : {eStateAudioSource::Bgm, eStateAudioSource::Se, eStateAudioSource::BattleSe, eStateAudioSource::Voice})
    EXPECT_TRUE(sound.muted.at(s));
  opt().SetConfigDataCategory(Cat::SOUND, 32);
  opt().SetSoundVolume();
  EXPECT_FALSE(sound.muted.at(eStateAudioSource::Bgm));
  EXPECT_TRUE(sound.muted.at(eStateAudioSource::Voice));
  // The music slider kept its 50 while muted, so clearing the mute bit brings the old level back.
  EXPECT_NEAR(sound.mixer.at("bgmVolume"), -6.0206f, 1e-4f);
}

TEST_F(Options, TheEffectLevelIsTheLowestSet) {
  // With nothing loaded the level falls back to 8; with 1 and 4 both set, the lower one wins.
  EXPECT_EQ(opt().GetOptionGraphicEffectSetting(), 8);
  opt().SetConfigDataCategory(Cat::GRAPHIC_2, 1 | 4);
  EXPECT_EQ(opt().GetOptionGraphicEffectSetting(), 1);
}

class QuickSlots : public StateTest {
 public:
  void Enter(int32_t world, uint64_t family) {
    // World and family must be set before Initialize, because both are part of the keys it loads
    // the slots with.
    auto server = std::make_shared<NetPacket::sNetServerInfoT>();
    server->WorldId = world;
    dm->SetConnetedChannelServerInfo(server);
    dm->SetFamilyUid(family);
    dm->QuickSlotData().Initialize();
  }
  cQuickSlotData& q() { return dm->QuickSlotData(); }
};

TEST_F(QuickSlots, EachFamilyOnEachWorldKeepsItsOwnSlots) {
  Enter(3, 77);
  EXPECT_EQ(q().HpPosionIndex(), cQuickSlotData::DEFAULT_HP_POTION_INDEX);
  ASSERT_EQ(q().SlotDatas().Count(), 4);
  for (const auto& [main, page] : q().SlotDatas())
    for (const auto& [sub, info] : page) EXPECT_EQ(info._itemIndex, 0) << main << "," << sub;
  // The key reads world 3, family 77, page 1, slot 2; changing this form would lose the slots
  // players have already stored.
  EXPECT_EQ(q().GetQuickSlotItemIndexConfigKey(1, 2), "QUICK_SLOT_ITEM_3_77_1_2_ITEM_INDEX");
  q().RegistItem(0, 1, 2001, true);
  q().RegistHpPotion(2002);
  Enter(4, 77);
  EXPECT_EQ(q().GetQuickSlotDataItemIndex(0, 1), 0);
  Enter(3, 78);
  EXPECT_EQ(q().GetQuickSlotDataItemIndex(0, 1), 0);
  // Each Enter loads the slots afresh, so finding 2001 again shows that RegistItem wrote it to the
  // configuration at once.
  Enter(3, 77);
  EXPECT_EQ(q().GetQuickSlotDataItemIndex(0, 1), 2001);
  EXPECT_TRUE(q().SlotDatas().At(0).At(1)._isAutoUse);
  EXPECT_EQ(q().HpPosionIndex(), 2002);
}

TEST_F(QuickSlots, AnItemStandsOncePerPage) {
  Enter(3, 77);
  Record({eEventType::QUICK_SLOT_REFRESH});
  q().RegistItem(0, 1, 2001, false);
  q().RegistItem(0, 3, 2001, false);
  EXPECT_EQ(q().GetQuickSlotDataItemIndex(0, 1), 0);
  // Moving the item to slot 3 also removes the stored entry of slot 1; otherwise the next load
  // would bring the duplicate back.
  EXPECT_EQ(ConfigManager::GetLong(eConfigCategoryType::USER, q().GetQuickSlotItemIndexConfigKey(0, 1), -1), -1);
  q().RegistItem(2, 0, 2001, false);
  EXPECT_EQ(q().GetQuickSlotDataItemIndex(0, 3), 2001);
  q().RegistItem(0, 3, 2001, true);  // the same slot: kept, with the new flag
  EXPECT_EQ(q().GetQuickSlotDataItemIndex(0, 3), 2001);
  EXPECT_TRUE(q().SlotDatas().At(0).At(3)._isAutoUse);
  // Four registrations raise four refreshes: the move from slot 1 to slot 3 counts once, not once
  // for each slot touched.
  EXPECT_EQ(events.size(), 4u);
  ConfigManager::SetInt(eConfigCategoryType::USER, q().GetQuickSlotAutoUseConfigKey(1, 1), 2);
  q().LoadQuickSlotData();
  EXPECT_FALSE(q().SlotDatas().At(1).At(1)._isAutoUse);  // 2 is not on
  q().RegistHpPotion(2002);
  q().ClearQuickSlotData();
  EXPECT_EQ(q().GetQuickSlotDataItemIndex(0, 3), 0);
  // Clearing empties the pages but spares the potion choice, which is kept apart from them.
  EXPECT_EQ(q().HpPosionIndex(), 2002);
  dm->InitializeData();
  // After the reset there are no pages at all, unlike the four empty ones that Initialize creates,
  // so a page must not be looked up before the next Initialize.
  EXPECT_EQ(q().SlotDatas().Count(), 0);
}

}  // namespace
