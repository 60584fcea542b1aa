/*
 * Loads the player's options into dictionaries, repairs some exclusive groups, and applies
 * graphics and sound to the device and mixer. SetTotalOptionsConfigDataStartGame fills the
 * categories, volumes and notification sliders; SetTotalOptionsConfigDataRunGame then derives the
 * auto-hunt distance from those categories, so it must come second. SetOptionObserve keeps the
 * distance, the hunt start position and the volumes current through subscriptions that last until
 * they are disposed. Setters write both the dictionary and ConfigManager, while plain getters
 * answer from memory and give 0 or false for an entry that was never loaded.
 */
#include "state/cOptionData.h"

#include <bit>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <typeinfo>

#include "framework/MyDebug.h"
#include "shell/ConfigManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

using Cat = eConfigCategoryType;
using Key = eConfigKeyType;
constexpr Cat kOption = Cat::OPTION;

// The stored key of a category or a slider. Any other value (a slider row
// left at NONE) has none: counted on from the group's base, it would land on
// the last key of the group before.
template <class E>
std::optional<Key> KeyFrom(E value, int32_t first, int32_t last, int32_t base) {
  const int32_t v = static_cast<int32_t>(value);
  if (v < first || v > last) {
    MyDebug::LogErrorFormat("cOptionData : no stored key for {0} {1}", {typeid(E).name(), v});
    return std::nullopt;
  }
  return static_cast<Key>(v + base);
}
// Each base is chosen so that the four key ranges adjoin without overlap: categories 24 to 30,
// control sliders 31 to 33, sound sliders 34 to 39, notification sliders 40 to 42. Sliders count
// from 1, so SOUND_SLIDER_MASTER gives 1 + 33 = 34. A new member in one group needs its range
// widened here and must not run into the next group's keys.
std::optional<Key> ConvertKeyType(eOptionCategory c) { return KeyFrom(c, 0, 6, 24); }
std::optional<Key> ConvertKeyType(eOptionControlAcquireSlider s) { return KeyFrom(s, 1, 3, 30); }
std::optional<Key> ConvertKeyType(eOptionSoundSlider s) { return KeyFrom(s, 1, 6, 33); }
std::optional<Key> ConvertKeyType(eOptionNotificationSlider s) { return KeyFrom(s, 1, 3, 39); }

// SOUND has no case and takes 0, which means that nothing is muted.
int32_t DefaultOf(eOptionCategory c) {
  switch (c) {
    case eOptionCategory::GAMESETTING: return cOptionData::GAMESETTING_DEFAULT;
    case eOptionCategory::AUTO_MANUAL: return cOptionData::AUTOMANUAL_DEFAULT;
    case eOptionCategory::CONTROL_ACQUIRE: return cOptionData::CONTROLACQUIRE_DEFAULT;
    case eOptionCategory::GRAPHIC_1: return cOptionData::GRAPHIC_1_DEFAULT;
    case eOptionCategory::GRAPHIC_2: return cOptionData::GRAPHIC_2_DEFAULT;
    case eOptionCategory::NOTIFY: return cOptionData::NOTIFICATION_DEFUALT;
    default: return 0;
  }
}

// A pair: none set takes the default, both set keep only the default.
int32_t Pair(int32_t v, int32_t def, int32_t other) {
  // With def 32 and other 64, a value of 0 becomes 32, 96 (both set) becomes 32, and 64 alone
  // stays 64. Bits outside the pair pass through untouched.
  const bool d = (v & def) != 0, o = (v & other) != 0;
  if (!d && !o) return v | def;
  if (d && o) return v & ~other;
  return v;
}

// A choice of several: anything but exactly one set becomes the default.
int32_t Choice(int32_t v, std::initializer_list<int32_t> flags, int32_t def) {
  // The mask of the whole group lets the count ignore unrelated bits. For flags 1, 2, 4, 8, 16
  // with default 16, a value of 35 (32 + 2 + 1) has two group bits set, so both are cleared and
  // the result is 32 + 16 = 48.
  int32_t all = 0;
  for (int32_t f : flags) all |= f;
  if (std::popcount(static_cast<uint32_t>(v & all)) == 1) return v;
  return (v & ~all) | def;
}

}  // namespace

// The observer callbacks capture this, so they have to end before the object does.
cOptionData::~cOptionData() { DisposeObservers(); }

void cOptionData::DisposeObservers() {
  _disposeHuntRange.Dispose();
  _disposeHuntStartPos.Dispose();
  _audioConfiguration.Dispose();
}

// A null object leaves everything as it was, including running observers.
void cOptionData::Initialize(engine::GameObject* go) {
  if (!go) return;
  _go = go;
  _disposeHuntRange.Dispose();
  _disposeHuntStartPos.Dispose();
}

void cOptionData::Init() {
  DisposeObservers();
  InitOptionSoundLanguage();
}

// The stored language counts only while the system setting allows a choice; otherwise Korean is
// used whatever is stored. The fallback 0 is VOICE_KR as well.
void cOptionData::InitOptionSoundLanguage() {
  _soundLanguage = SystemSettingDocument::USE_SOUND_LANGUAGE()
                       ? static_cast<eOptionSoundLanguage>(ConfigManager::GetInt(kOption, Key::OPTION_SOUND_LANGUAGE, 0))
                       : eOptionSoundLanguage::VOICE_KR;
}

// Empties the dictionaries alone: the voice language, the hero-danger latch, the hunt distance and
// the observers stay. Until the next load, CheckHaveOptionSetting answers false and the integer
// getters answer 0.
void cOptionData::Clear() {
  _categoryConfigDic.Clear();
  _controlAcquireSliderConfigDic.Clear();
  _soundSliderConfigDic.Clear();
  _notifiCationSliderConfigDic.Clear();
  _notificationSliderEvent.Clear();
  _notificationHeroDangerEvent.Clear();
}

// --- Graphics ----------------------------------------------------------------------

void cOptionData::SetGraphicOptionConfigData(bool isStartMode) {
  // Reads the store directly and applies the bits as found, without going through
  // ResetDefaultValue.
  const int32_t g1 = ConfigManager::GetInt(kOption, Key::OPTION_GRAPHIC_1, GRAPHIC_1_DEFAULT);
  _categoryConfigDic.Set(eOptionCategory::GRAPHIC_1, g1);
  // Bits are applied from lowest to highest, so if two of one group are set the higher is applied
  // last and wins. The default 17473 is 1 + 64 + 1024 + 16384: UI size 1.0, a quality bit with no
  // device call, resolution factor 0.75 and mipmap limit 1. The bound 15 matches the highest flag,
  // 32768.
  for (int32_t k = 0; k <= 15; ++k)
    if (g1 & (1 << k)) SetGraphicOption01(static_cast<eOptionGraphic_1>(1 << k), isStartMode);
  const int32_t g2 = ConfigManager::GetInt(kOption, Key::OPTION_GRAPHIC_2, GRAPHIC_2_DEFAULT);
  _categoryConfigDic.Set(eOptionCategory::GRAPHIC_2, g2);
  // Bit 21 is the highest flag of this category, 2097152; a flag added above it would need a
  // larger bound to be applied.
  for (int32_t k = 0; k <= 21; ++k)
    if (g2 & (1 << k)) SetGraphicOption02(static_cast<eOptionGraphic_2>(1 << k));
}

// Applies one flag to the device. The GRAPHIC_QUALITY flags fall to the default branch and change
// nothing here.
void cOptionData::SetGraphicOption01(eOptionGraphic_1 flag, bool isStartMode) {
  auto* device = DataManager::inst() ? DataManager::inst()->Services().device : nullptr;
  if (!device) return;
  using G = eOptionGraphic_1;
  auto lowered = [device](float s) {
    // Scaling starts from the original screen size rather than the current one, so changing the
    // option repeatedly does not shrink the picture step by step.
    const int32_t W = device->OriginalScreenWidth(), H = device->OriginalScreenHeight();
    auto h = static_cast<int32_t>(static_cast<float>(H) * s);
    // The height is not allowed under 720, and the factor is recomputed so that the width keeps
    // the same proportion. On a 2560 x 1440 screen 0.75 gives 1920 x 1080, while 0.35 would give
    // 504 lines and is raised to 720, making the factor 0.5 and the result 1280 x 720.
    if (h <= 719) {
      h = 720;
      s = 720.0f / static_cast<float>(H);
    }
    device->SetResolution(static_cast<int32_t>(s * static_cast<float>(W)), h, true);
  };
  switch (flag) {
    case G::GRAPHIC_SIZE_1: device->SetUISize(1.0f); break;
    case G::GRAPHIC_SIZE_2: device->SetUISize(1.2f); break;
    case G::GRAPHIC_SIZE_3: device->SetUISize(1.4f); break;
    case G::GRAPHIC_RESOLUTION_LOW: if (!isStartMode) lowered(0.35f); break;
    case G::GRAPHIC_RESOLUTION_NORMAL: if (!isStartMode) lowered(0.5f); break;
    case G::GRAPHIC_RESOLUTION_HIGH: if (!isStartMode) lowered(0.75f); break;
    case G::GRAPHIC_RESOLUTION_BEST:
      if (!isStartMode) device->SetResolution(device->OriginalScreenWidth(), device->OriginalScreenHeight(), true);
      break;
    // The limit runs opposite to the quality: 3 for LOW down to 0 for BEST.
    case G::GRAPHIC_TEXTURE_LOW: device->SetTextureMipmapLimit(3); break;
    case G::GRAPHIC_TEXTURE_NORMAL: device->SetTextureMipmapLimit(2); break;
    case G::GRAPHIC_TEXTURE_HIGH: device->SetTextureMipmapLimit(1); break;
    case G::GRAPHIC_TEXTURE_BEST: device->SetTextureMipmapLimit(0); break;
    default: break;
  }
}

// Handles frame rate and antialiasing. Flags such as effects, shadows and floating numbers cause
// no device call; the effect level is read on demand through GetOptionGraphicEffectSetting.
void cOptionData::SetGraphicOption02(eOptionGraphic_2 flag) {
  auto* device = DataManager::inst() ? DataManager::inst()->Services().device : nullptr;
  if (!device) return;
  using G = eOptionGraphic_2;
  switch (flag) {
    case G::GRAPHIC_FRAME_LOW: device->SetTargetFrameRate(20); break;
    case G::GRAPHIC_FRAME_NORMAL: device->SetTargetFrameRate(30); break;
    case G::GRAPHIC_FRAME_HIGH: device->SetTargetFrameRate(45); break;
    case G::GRAPHIC_FRAME_BEST: device->SetTargetFrameRate(60); break;
    case G::GRAPHIC_ANTIALIASING_OFF:
      // Antialiasing is set only while the device reports the WorldMain camera, so the flag has to
      // be applied again once that camera is there.
      if (device->IsCamera("WorldMain")) device->SetWorldCameraAntiAliasing(0);
      break;
    case G::GRAPHIC_ANTIALIASING_ON:
      if (device->IsCamera("WorldMain")) device->SetWorldCameraAntiAliasing(2);
      break;
    default: break;
  }
}

// --- The field screen's load ---------------------------------------------------------

namespace {

// Gives 0 while the table is not loaded, the same number that the free hunting range uses as its
// distance.
int32_t SystemInt(const char* key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

}  // namespace

// Missing categories are added as 0 but not read from the store, so the real bits must already be
// there from SetTotalOptionsConfigDataStartGame. The control sliders, by contrast, are read from
// the store here.
void cOptionData::SetTotalOptionsConfigDataRunGame() {
  for (int32_t c = 0; c <= 6; ++c) {
    const auto cat = static_cast<eOptionCategory>(c);
    if (!_categoryConfigDic.ContainsKey(cat)) _categoryConfigDic.Add(cat, 0);
    SetExternalData(cat);
  }
  for (int32_t s = 1; s <= 3; ++s) {
    const auto slider = static_cast<eOptionControlAcquireSlider>(s);
    if (!_controlAcquireSliderConfigDic.ContainsKey(slider)) _controlAcquireSliderConfigDic.Add(slider, 0);
    SetDefaultCASliderConfigData(slider);
  }
}

void cOptionData::SetExternalData(eOptionCategory category) {
  if (category != eOptionCategory::AUTO_MANUAL) return;
  using M = eOptionAutoManual;
  // The checks are independent, so a later match would overwrite an earlier one; after
  // ResetDefaultValue exactly one range bit is set and at most one check applies.
  if (CheckHaveOptionSetting(category, M::AUTOBATTLE_TARGET_RANGE_10M)) _autoHuntLimitDistance = 10.0f;
  if (CheckHaveOptionSetting(category, M::AUTOBATTLE_TARGET_RANGE_20M)) _autoHuntLimitDistance = 20.0f;
  if (CheckHaveOptionSetting(category, M::AUTOBATTLE_TARGET_RANGE_40M))
    _autoHuntLimitDistance = static_cast<float>(SystemInt("PLAY_CHARACTER_SIGHT_RANGE"));
  if (CheckHaveOptionSetting(category, M::AUTOBATTLE_TARGET_RANGE_50M))
    _autoHuntLimitDistance = static_cast<float>(SystemInt("PLAY_CHARACTER_SIGHT_RANGE_02"));
}

// Loads one slider, taking the default from the system value table when the store has no value.
void cOptionData::SetDefaultCASliderConfigData(eOptionControlAcquireSlider slider) {
  const char* key = nullptr;
  switch (slider) {
    case eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_USE_POTION: key = "HP_POTION_DEFAULT_VALUE"; break;
    case eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_HP: key = "HP_HEAL_DEFAULT_VALUE"; break;
    case eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_SP: key = "SP_HEAL_DEFAULT_VALUE"; break;
    // Leaving here for any other slider is what makes the unchecked dereference of the key below
    // valid: the three cases are exactly the range 1 to 3 that ConvertKeyType accepts.
    default: return;
  }
  const auto* values = TableManager::systemValueTable();
  // An Int64 setting taken as Int32, as stored.
  const auto fallback = static_cast<int32_t>(values ? values->TryGetInt64(key, 0) : 0);
  _controlAcquireSliderConfigDic.Set(slider, ConfigManager::GetInt(kOption, *ConvertKeyType(slider), fallback));
}

void cOptionData::SetDefaultNotificationSliderConfigData(eOptionNotificationSlider slider) {
  const std::optional<Key> key = ConvertKeyType(slider);
  // NONE or an unknown slider is logged by KeyFrom and leaves the dictionary unchanged.
  if (!key) return;
  _notifiCationSliderConfigDic.Set(slider, ConfigManager::GetInt(kOption, *key, 10));
}

void cOptionData::SetOptionObserve() {
  // Ending the earlier subscriptions first keeps a repeated call from handling each event twice.
  _disposeHuntRange.Dispose();
  _disposeHuntStartPos.Dispose();
  // The zone is looked up each time an event arrives rather than captured once, because the
  // current zone can change or be absent during the life of the subscription.
  auto zone = [] {
    auto* world = DataManager::inst() ? DataManager::inst()->Services().world : nullptr;
    return world ? world->curZoneWorld() : nullptr;
  };
  _disposeHuntRange = EventManager::OnEventAsObservable<cOptionAutoManual>(eEventType::OPTION_AUTO_MANUAL)
                          .Subscribe([this, zone](const std::shared_ptr<cOptionAutoManual>& e) {
                            if (!e) return;
                            using M = eOptionAutoManual;
                            switch (e->_autoManual) {
                              case M::AUTOBATTLE_TARGET_RANGE_10M:
                                _autoHuntLimitDistance = static_cast<float>(SystemInt("PLAY_CHARACTER_SIGHT_RANGE_03"));
                                break;
                              case M::AUTOBATTLE_TARGET_RANGE_20M:
                                _autoHuntLimitDistance = static_cast<float>(SystemInt("PLAY_CHARACTER_SIGHT_RANGE_04"));
                                break;
                              case M::AUTOBATTLE_TARGET_RANGE_40M:
                                _autoHuntLimitDistance = static_cast<float>(SystemInt("PLAY_CHARACTER_SIGHT_RANGE"));
                                break;
                              case M::AUTOBATTLE_TARGET_RANGE_50M:
                                _autoHuntLimitDistance = static_cast<float>(SystemInt("PLAY_CHARACTER_SIGHT_RANGE_02"));
                                break;
                              case M::AUTOBATTLE_TARGET_RANGE_FREE:
                                // A free range has no limit distance and no centre, so the
                                // distance becomes 0 and the start position the zero vector.
                                _autoHuntLimitDistance = 0.0f;
                                if (auto* z = zone()) z->SetAutoHuntRangeStartPosition({});
                                break;
                              default:
                                break;
                            }
                          });
  _disposeHuntStartPos =
      EventManager::OnEventAsObservable<cMinimapAutoHuntRangeEvent>(eEventType::MINIMAP_AUTOHUNT_RANGE_UPDATE)
          .Subscribe([this, zone](const std::shared_ptr<cMinimapAutoHuntRangeEvent>& e) {
            auto* z = zone();
            if (!e || !z) return;
            // The choice is read from the category dictionary, so a change to or from the free
            // range counts here once SetConfigDataCategory has stored it.
            const bool free = CheckHaveOptionSetting(eOptionCategory::AUTO_MANUAL, eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_FREE);
            // The start position is passed on only for an active range that is not free; in the
            // other cases the zero vector clears it.
            z->SetAutoHuntRangeStartPosition(!e->_isActive || free ? engine::Vector3{} : e->_startWorldPos);
          });
  // A changed audio configuration sends all mutes and volumes to the sound service again. Without
  // a device the subscription simply stays ended.
  _audioConfiguration.Dispose();
  if (auto* device = DataManager::inst() ? DataManager::inst()->Services().device : nullptr)
    _audioConfiguration = device->OnAudioConfigurationChanged([this] { SetSoundVolume(); });
}

// --- Warnings and voices ---------------------------------------------------------

void cOptionData::SetHeroDangerEvent(int32_t pawnId, bool shown) {
  _notificationHeroDangerEvent.Set(pawnId, shown);
  // The state is kept per pawn but the notice is shared: if pawn 7 and then pawn 9 come into
  // danger, one event is raised. Passing false updates the pawn's entry and leaves the latch set,
  // so a new event needs SetHeroDangerNotification(false) first.
  if (shown && !_isHeroDangerNotification) {
    if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::OPTION_HERO_HP_DANGER);
    _isHeroDangerNotification = true;
  }
}

bool cOptionData::GetHeroDangerEvent(int32_t pawnId) const {
  bool v = false;
  _notificationHeroDangerEvent.TryGetValue(pawnId, v);
  return v;
}

void cOptionData::AttachVoiceLocaleSuffix(std::string& voiceAssetName) const {
  if (_soundLanguage != eOptionSoundLanguage::VOICE_JP) return;
  const std::string withSuffix = voiceAssetName + "_JP";
  // The name is changed in place only when the suffixed asset is known to exist. "hit" becomes
  // "hit_JP" if that key is found and otherwise stays "hit", so a missing Japanese voice falls
  // back to the plain asset.
  auto* device = DataManager::inst() ? DataManager::inst()->Services().device : nullptr;
  if (device && device->ContainsAssetKey(withSuffix)) voiceAssetName = withSuffix;
}

void cOptionData::SetTotalOptionsConfigDataStartGame() {
  for (int32_t c = 0; c <= 6; ++c) {
    const auto cat = static_cast<eOptionCategory>(c);
    if (!_categoryConfigDic.ContainsKey(cat)) _categoryConfigDic.Add(cat, 0);
    SetCategoryConfigData(cat);
  }
  // This has to follow the category loop, because the mute bits come from the SOUND entry loaded
  // there.
  SetSoundVolume();
  for (int32_t s = 1; s <= 3; ++s) {
    const auto slider = static_cast<eOptionNotificationSlider>(s);
    if (!_notifiCationSliderConfigDic.ContainsKey(slider)) _notifiCationSliderConfigDic.Add(slider, 0);
    SetDefaultNotificationSliderConfigData(slider);
    // Hero danger gets no flag here, since it is tracked per pawn in _notificationHeroDangerEvent.
    // For the other two an existing flag is kept, so loading again does not reset it.
    if (slider != eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER &&
        !_notificationSliderEvent.ContainsKey(slider))
      _notificationSliderEvent.Add(slider, false);
  }
}

// Loads one category from the store, repairs it and puts the result in the dictionary.
void cOptionData::SetCategoryConfigData(eOptionCategory category) {
  const std::optional<Key> key = ConvertKeyType(category);
  if (!key) return;
  int32_t value = 0;
  if (category == eOptionCategory::NOTIFY) {
    // NOTIFY is read and written through the _Common calls throughout, so all its accesses must
    // keep using them to reach the same entry.
    value = ConfigManager::GetInt_Common(kOption, *key, DefaultOf(category));
    // Sets stored before the newer notices existed get them switched on.
    if (value <= 10) value |= 4237984;
  } else {
    value = ConfigManager::GetInt(kOption, *key, DefaultOf(category));
  }
  // ResetDefaultValue has no case for these two categories, so they are kept exactly as stored.
  if (category != eOptionCategory::GRAPHIC_1 && category != eOptionCategory::SOUND)
    value = ResetDefaultValue(category, value);
  _categoryConfigDic.Set(category, value);
}

// Returns the repaired bits and, where the case says so, saves them, but does not touch the
// dictionary: the caller must store the result. Groups not listed, such as SAVEMODE or the frame
// rates, pass through unchanged.
int32_t cOptionData::ResetDefaultValue(eOptionCategory category, int32_t v) {
  const std::optional<Key> key = ConvertKeyType(category);
  if (!key) return v;
  switch (category) {
    case eOptionCategory::GAMESETTING:
      v = Pair(v, 1048576, 524288);    // SHORTCUT_KEY_UI
      v = Pair(v, 4194304, 2097152);   // MINICHAT_UI
      v = Pair(v, 16777216, 8388608);  // CHAT_TIME
      ConfigManager::SetInt(kOption, *key, v);
      return v;
    case eOptionCategory::AUTO_MANUAL:
      v = Choice(v, {1, 2, 4, 8, 16}, 16);  // the target ranges, FREE
      v = Pair(v, 32, 64);                  // range mark, OFF
      // In each of these pairs the OFF bit sits directly below the ON bit, so on >> 1 finds it:
      // 256 for ON gives 128 for OFF. ON is the default for all of them.
      for (int32_t on : {256, 1024, 4096, 262144, 65536, 16384, 1048576}) v = Pair(v, on, on >> 1);
      ConfigManager::SetInt(kOption, *key, v);
      return v;
    case eOptionCategory::CONTROL_ACQUIRE:
      return Pair(v, 128, 64);  // control pad, ON; not written back
    case eOptionCategory::GRAPHIC_2:
      // The third flag of each group was numbered apart from the other two, so the groups are
      // listed by value instead of by a range of bits.
      v = Choice(v, {65536, 131072, 1048576}, 131072);  // user effects, ALL
      v = Choice(v, {262144, 524288, 2097152}, 524288);  // floating numbers, INDIVIDUAL
      ConfigManager::SetInt(kOption, *key, v);
      return v;
    case eOptionCategory::NOTIFY:
      v = Pair(v, 2, 1);  // push on weekdays, ON
      v = Pair(v, 4, 8);  // push at night, OFF
      for (int32_t on : {32, 128, 512, 2048, 8192, 32768, 1048576, 4194304}) v = Pair(v, on, on >> 1);
      ConfigManager::SetInt_Common(kOption, *key, v);
      return v;
    default:
      return v;
  }
}

float cOptionData::VolumeToDecibel(int32_t value) {
  // Zero is handled apart because its logarithm is minus infinity. Otherwise 100 gives 0 dB, 80
  // about -1.9 dB and 1 gives -40 dB; negative input has no valid logarithm and must not be
  // passed.
  if (value == 0) return -80.0f;
  return 20.0f * std::log10(static_cast<float>(value) * 0.01f);
}

// Applies the mute bits and the six sliders together. The slider values are read from the store
// again, so a new value has to be written there before this call, as SetSliderOptionValue does.
void cOptionData::SetSoundVolume() {
  // Makes sure the entry exists before At reads it; 0 means nothing is muted.
  if (!_categoryConfigDic.ContainsKey(eOptionCategory::SOUND)) _categoryConfigDic.Add(eOptionCategory::SOUND, 0);
  const int32_t m = _categoryConfigDic.At(eOptionCategory::SOUND);
  auto* sound = DataManager::inst() ? DataManager::inst()->Services().sound : nullptr;
  using Src = eStateAudioSource;
  if (sound) {
    // The master bit overrides the separate bits without altering them, so clearing it later
    // brings the player's earlier choices back.
    if (m & 1) {
      for (Src s : {Src::Bgm, Src::Se, Src::BattleSe, Src::Voice}) sound->SetMute(s, true);
    } else {
      for (Src s : {Src::Bgm, Src::Se, Src::BattleSe, Src::Voice}) sound->SetMute(s, false);
      sound->SetMute(Src::Bgm, (m & 2) != 0);
      sound->SetMute(Src::Se, (m & 4) != 0);
      sound->SetMute(Src::BattleSe, (m & 8) != 0);
      sound->SetMute(Src::Voice, (m & 32) != 0);
    }
  }
  struct Group {
    const char* parameter;
    int32_t muteBit;
  };
  // The order follows the slider numbers, since slider s uses entry s - 1. The fifth entry has no
  // mixer parameter but must stay in place, or the voice slider would pick up the wrong one.
  const Group groups[] = {{"masterVolume", 1}, {"bgmVolume", 2}, {"seVolume", 4}, {"seBattleVolume", 8},
                          {nullptr, 16},       {"voiceVolume", 32}};
  for (int32_t s = 1; s <= 6; ++s) {
    const auto slider = static_cast<eOptionSoundSlider>(s);
    // The key always exists for 1 to 6. The value is kept in the dictionary even without a sound
    // service, so the getters still work.
    const int32_t value = ConfigManager::GetInt(kOption, *ConvertKeyType(slider), SOUND_DEFAULT);
    _soundSliderConfigDic.Set(slider, value);
    const Group& g = groups[s - 1];
    // With a mask of 2 and every slider at 80, bgmVolume goes to -80 dB and the other named
    // parameters to about -1.9 dB.
    if (g.parameter && sound) sound->SetMixerFloat(g.parameter, (m & g.muteBit) ? -80.0f : VolumeToDecibel(value));
  }
}

int32_t cOptionData::GetOptionConfigCategory(eOptionCategory category) const {
  int32_t v = 0;
  _categoryConfigDic.TryGetValue(category, v);
  return v;
}

// Saves the whole bit set as given: no group is repaired and nothing is applied to the device, so
// the caller passes a consistent value and applies the change itself.
void cOptionData::SetConfigDataCategory(eOptionCategory category, int32_t value) {
  const std::optional<Key> key = ConvertKeyType(category);
  if (!key) return;
  _categoryConfigDic.Set(category, value);
  if (category == eOptionCategory::NOTIFY) {
    ConfigManager::SetInt_Common(kOption, *key, value);
  } else {
    ConfigManager::SetInt(kOption, *key, value);
  }
}

bool cOptionData::CheckHaveOptionSetting(eOptionCategory category, int32_t flag) const {
  int32_t v = 0;
  if (!_categoryConfigDic.TryGetValue(category, v)) return false;
  // A flag of several bits needs all of them, and a flag of 0 is true for any loaded category.
  return (v & flag) == flag;
}

int32_t cOptionData::GetOptionGraphicEffectSetting() const {
  int32_t v = 0;
  if (!_categoryConfigDic.TryGetValue(eOptionCategory::GRAPHIC_2, v)) return 8;
  // Levels are tested from the lowest up, so 2 + 4 answers 2. The default 682052 contains 4 and
  // answers 4; with none of the three set the answer is 8.
  for (int32_t level : {1, 2, 4})
    if (v & level) return level;
  return 8;
}

// The value is saved without a range check, and the mixer changes only when SetSoundVolume runs
// afterwards.
void cOptionData::SetSliderOptionValue(eOptionSoundSlider slider, int32_t value) {
  const std::optional<Key> key = ConvertKeyType(slider);
  if (!key) return;
  _soundSliderConfigDic.Set(slider, value);
  ConfigManager::SetInt(kOption, *key, value);
}
void cOptionData::SetSliderOptionValue(eOptionNotificationSlider slider, int32_t value) {
  const std::optional<Key> key = ConvertKeyType(slider);
  if (!key) return;
  _notifiCationSliderConfigDic.Set(slider, value);
  ConfigManager::SetInt(kOption, *key, value);
}
void cOptionData::SetSliderOptionValue(eOptionControlAcquireSlider slider, int32_t value) {
  const std::optional<Key> key = ConvertKeyType(slider);
  if (!key) return;
  _controlAcquireSliderConfigDic.Set(slider, value);
  ConfigManager::SetInt(kOption, *key, value);
}
// An unloaded slider gives 0, which cannot be told apart from a stored 0.
int32_t cOptionData::GetSliderOptionValue(eOptionSoundSlider slider) const {
  int32_t v = 0;
  _soundSliderConfigDic.TryGetValue(slider, v);
  return v;
}
int32_t cOptionData::GetSliderOptionValue(eOptionNotificationSlider slider) const {
  int32_t v = 0;
  _notifiCationSliderConfigDic.TryGetValue(slider, v);
  return v;
}
int32_t cOptionData::GetSliderOptionValue(eOptionControlAcquireSlider slider) const {
  int32_t v = 0;
  _controlAcquireSliderConfigDic.TryGetValue(slider, v);
  return v;
}
bool cOptionData::GetSliderOptionEvent(eOptionNotificationSlider slider) const {
  bool v = false;
  _notificationSliderEvent.TryGetValue(slider, v);
  return v;
}

// Takes effect at once for later voice names, but InitOptionSoundLanguage reads it back only when
// the system setting allows a choice.
void cOptionData::SetConfigDataSoundLanguage(eOptionSoundLanguage language) {
  _soundLanguage = language;
  ConfigManager::SetInt(kOption, Key::OPTION_SOUND_LANGUAGE, static_cast<int32_t>(language));
}

}  // namespace VORN
