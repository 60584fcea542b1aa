#include "state/cOptionData.h"

#include <bit>
#include <cmath>
#include <initializer_list>

#include "shell/ConfigManager.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"

namespace VORN {

namespace {

using Cat = eConfigCategoryType;
using Key = eConfigKeyType;
constexpr Cat kOption = Cat::OPTION;

Key CategoryKey(eOptionCategory c) { return static_cast<Key>(static_cast<int32_t>(c) + 24); }
Key SliderKey(eOptionSoundSlider s) { return static_cast<Key>(static_cast<int32_t>(s) + 33); }
Key SliderKey(eOptionNotificationSlider s) { return static_cast<Key>(static_cast<int32_t>(s) + 39); }
Key SliderKey(eOptionControlAcquireSlider s) { return static_cast<Key>(static_cast<int32_t>(s) + 30); }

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
  const bool d = (v & def) != 0, o = (v & other) != 0;
  if (!d && !o) return v | def;
  if (d && o) return v & ~other;
  return v;
}

// A choice of several: anything but exactly one set becomes the default.
int32_t Choice(int32_t v, std::initializer_list<int32_t> flags, int32_t def) {
  int32_t all = 0;
  for (int32_t f : flags) all |= f;
  if (std::popcount(static_cast<uint32_t>(v & all)) == 1) return v;
  return (v & ~all) | def;
}

}  // namespace

void cOptionData::Init() {
  _soundLanguage = SystemSettingDocument::USE_SOUND_LANGUAGE()
                       ? static_cast<eOptionSoundLanguage>(ConfigManager::GetInt(kOption, Key::OPTION_SOUND_LANGUAGE, 0))
                       : eOptionSoundLanguage::VOICE_KR;
}

void cOptionData::Clear() {
  _categoryConfigDic.Clear();
  _controlAcquireSliderConfigDic.Clear();
  _soundSliderConfigDic.Clear();
  _notifiCationSliderConfigDic.Clear();
  _notificationSliderEvent.Clear();
}

void cOptionData::SetTotalOptionsConfigDataStartGame() {
  for (int32_t c = 0; c <= 6; ++c) {
    const auto cat = static_cast<eOptionCategory>(c);
    if (!_categoryConfigDic.ContainsKey(cat)) _categoryConfigDic.Add(cat, 0);
    SetCategoryConfigData(cat);
  }
  SetSoundVolume();
  for (int32_t s = 1; s <= 3; ++s) {
    const auto slider = static_cast<eOptionNotificationSlider>(s);
    if (!_notifiCationSliderConfigDic.ContainsKey(slider)) _notifiCationSliderConfigDic.Add(slider, 0);
    _notifiCationSliderConfigDic.Set(slider, ConfigManager::GetInt(kOption, SliderKey(slider), 10));
    if (slider != eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER &&
        !_notificationSliderEvent.ContainsKey(slider))
      _notificationSliderEvent.Add(slider, false);
  }
}

void cOptionData::SetCategoryConfigData(eOptionCategory category) {
  int32_t value = 0;
  if (category == eOptionCategory::NOTIFY) {
    value = ConfigManager::GetInt_Common(kOption, CategoryKey(category), DefaultOf(category));
    // Sets stored before the newer notices existed get them switched on.
    if (value <= 10) value |= 4237984;
  } else {
    value = ConfigManager::GetInt(kOption, CategoryKey(category), DefaultOf(category));
  }
  if (category != eOptionCategory::GRAPHIC_1 && category != eOptionCategory::SOUND)
    value = ResetDefaultValue(category, value);
  _categoryConfigDic.Set(category, value);
}

int32_t cOptionData::ResetDefaultValue(eOptionCategory category, int32_t v) {
  switch (category) {
    case eOptionCategory::GAMESETTING:
      v = Pair(v, 1048576, 524288);    // SHORTCUT_KEY_UI
      v = Pair(v, 4194304, 2097152);   // MINICHAT_UI
      v = Pair(v, 16777216, 8388608);  // CHAT_TIME
      ConfigManager::SetInt(kOption, CategoryKey(category), v);
      return v;
    case eOptionCategory::AUTO_MANUAL:
      v = Choice(v, {1, 2, 4, 8, 16}, 16);  // the target ranges, FREE
      v = Pair(v, 32, 64);                  // range mark, OFF
      for (int32_t on : {256, 1024, 4096, 262144, 65536, 16384, 1048576}) v = Pair(v, on, on >> 1);
      ConfigManager::SetInt(kOption, CategoryKey(category), v);
      return v;
    case eOptionCategory::CONTROL_ACQUIRE:
      return Pair(v, 128, 64);  // control pad, ON; not written back
    case eOptionCategory::GRAPHIC_2:
      v = Choice(v, {65536, 131072, 1048576}, 131072);  // user effects, ALL
      v = Choice(v, {262144, 524288, 2097152}, 524288);  // floating numbers, INDIVIDUAL
      ConfigManager::SetInt(kOption, CategoryKey(category), v);
      return v;
    case eOptionCategory::NOTIFY:
      v = Pair(v, 2, 1);  // push on weekdays, ON
      v = Pair(v, 4, 8);  // push at night, OFF
      for (int32_t on : {32, 128, 512, 2048, 8192, 32768, 1048576, 4194304}) v = Pair(v, on, on >> 1);
      ConfigManager::SetInt_Common(kOption, CategoryKey(category), v);
      return v;
    default:
      return v;
  }
}

float cOptionData::VolumeToDecibel(int32_t value) {
  if (value == 0) return -80.0f;
  return 20.0f * std::log10(static_cast<float>(value) * 0.01f);
}

void cOptionData::SetSoundVolume() {
  if (!_categoryConfigDic.ContainsKey(eOptionCategory::SOUND)) _categoryConfigDic.Add(eOptionCategory::SOUND, 0);
  const int32_t m = _categoryConfigDic.At(eOptionCategory::SOUND);
  auto* sound = DataManager::inst() ? DataManager::inst()->Services().sound : nullptr;
  using Src = eStateAudioSource;
  if (sound) {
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
  const Group groups[] = {{"masterVolume", 1}, {"bgmVolume", 2}, {"seVolume", 4}, {"seBattleVolume", 8},
                          {nullptr, 16},       {"voiceVolume", 32}};
  for (int32_t s = 1; s <= 6; ++s) {
    const auto slider = static_cast<eOptionSoundSlider>(s);
    const int32_t value = ConfigManager::GetInt(kOption, SliderKey(slider), SOUND_DEFAULT);
    _soundSliderConfigDic.Set(slider, value);
    const Group& g = groups[s - 1];
    if (g.parameter && sound) sound->SetMixerFloat(g.parameter, (m & g.muteBit) ? -80.0f : VolumeToDecibel(value));
  }
}

int32_t cOptionData::GetOptionConfigCategory(eOptionCategory category) const {
  int32_t v = 0;
  _categoryConfigDic.TryGetValue(category, v);
  return v;
}

void cOptionData::SetConfigDataCategory(eOptionCategory category, int32_t value) {
  _categoryConfigDic.Set(category, value);
  if (category == eOptionCategory::NOTIFY) {
    ConfigManager::SetInt_Common(kOption, CategoryKey(category), value);
  } else {
    ConfigManager::SetInt(kOption, CategoryKey(category), value);
  }
}

bool cOptionData::CheckHaveOptionSetting(eOptionCategory category, int32_t flag) const {
  int32_t v = 0;
  if (!_categoryConfigDic.TryGetValue(category, v)) return false;
  return (v & flag) == flag;
}

int32_t cOptionData::GetOptionGraphicEffectSetting() const {
  int32_t v = 0;
  if (!_categoryConfigDic.TryGetValue(eOptionCategory::GRAPHIC_2, v)) return 8;
  for (int32_t level : {1, 2, 4})
    if (v & level) return level;
  return 8;
}

void cOptionData::SetSliderOptionValue(eOptionSoundSlider slider, int32_t value) {
  _soundSliderConfigDic.Set(slider, value);
  ConfigManager::SetInt(kOption, SliderKey(slider), value);
}
void cOptionData::SetSliderOptionValue(eOptionNotificationSlider slider, int32_t value) {
  _notifiCationSliderConfigDic.Set(slider, value);
  ConfigManager::SetInt(kOption, SliderKey(slider), value);
}
void cOptionData::SetSliderOptionValue(eOptionControlAcquireSlider slider, int32_t value) {
  _controlAcquireSliderConfigDic.Set(slider, value);
  ConfigManager::SetInt(kOption, SliderKey(slider), value);
}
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

void cOptionData::SetConfigDataSoundLanguage(eOptionSoundLanguage language) {
  _soundLanguage = language;
  ConfigManager::SetInt(kOption, Key::OPTION_SOUND_LANGUAGE, static_cast<int32_t>(language));
}

}  // namespace VORN
