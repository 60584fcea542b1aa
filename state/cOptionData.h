#pragma once
// The player's options: seven categories of on/off choices kept as bit sets,
// three groups of sliders and the voice language, loaded from the settings
// store with defaults, repaired where an exclusive group has none or several
// choices, written through on change; the sound options applied to the
// device.
#include <cstdint>

#include "runtime/Dictionary.h"

namespace VORN {

enum class eOptionCategory : int32_t {
  GAMESETTING = 0,
  AUTO_MANUAL = 1,
  CONTROL_ACQUIRE = 2,
  GRAPHIC_1 = 3,
  GRAPHIC_2 = 4,
  SOUND = 5,
  NOTIFY = 6,
};
enum class eOptionSoundLanguage : int32_t { VOICE_KR = 0, VOICE_JP = 1 };
enum class eOptionControlAcquireSlider : int32_t {
  NONE = 0,
  AUTOBATTLE_SLIDER_USE_POTION = 1,
  AUTOBATTLE_SLIDER_PRIORITY_HP = 2,
  AUTOBATTLE_SLIDER_PRIORITY_SP = 3,
};
enum class eOptionSoundSlider : int32_t {
  NONE = 0,
  SOUND_SLIDER_MASTER = 1,
  SOUND_SLIDER_BGM = 2,
  SOUND_SLIDER_SE = 3,
  SOUND_SLIDER_BATTLE_SE = 4,
  SOUND_SLIDER_NOTIFY = 5,
  SOUND_SLIDER_VOICE = 6,
};
enum class eOptionNotificationSlider : int32_t {
  NONE = 0,
  NOTIFICATION_SLIDER_HP_POTION_SCARCE = 1,
  NOTIFICATION_SLIDER_HERO_HP_DANGER = 2,
  NOTIFICATION_SLIDER_INVENTORY_SLOT_SCARCE = 3,
};

class cOptionData {
 public:
  static constexpr int32_t GAMESETTING_DEFAULT = 22317736;
  static constexpr int32_t AUTOMANUAL_DEFAULT = 1398064;
  static constexpr int32_t CONTROLACQUIRE_DEFAULT = 645;
  static constexpr int32_t GRAPHIC_1_DEFAULT = 17473;
  static constexpr int32_t GRAPHIC_2_DEFAULT = 682052;
  static constexpr int32_t NOTIFICATION_DEFUALT = 5286566;
  static constexpr int32_t SOUND_DEFAULT = 80;

  void Init();
  void Clear();
  void SetTotalOptionsConfigDataStartGame();
  void SetCategoryConfigData(eOptionCategory category);
  // The bit set with its exclusive groups repaired, written back where the
  // category is written back.
  int32_t ResetDefaultValue(eOptionCategory category, int32_t value);
  void SetSoundVolume();
  // 0 gives -80 dB, else 20 log10(value / 100).
  static float VolumeToDecibel(int32_t value);

  int32_t GetOptionConfigCategory(eOptionCategory category) const;
  void SetConfigDataCategory(eOptionCategory category, int32_t value);
  // The category is loaded and every bit of the flag is set in it.
  bool CheckHaveOptionSetting(eOptionCategory category, int32_t flag) const;
  // The effect level of GRAPHIC_2: the lowest set, BEST without the category.
  int32_t GetOptionGraphicEffectSetting() const;
  void SetSliderOptionValue(eOptionSoundSlider slider, int32_t value);
  void SetSliderOptionValue(eOptionNotificationSlider slider, int32_t value);
  void SetSliderOptionValue(eOptionControlAcquireSlider slider, int32_t value);
  int32_t GetSliderOptionValue(eOptionSoundSlider slider) const;
  int32_t GetSliderOptionValue(eOptionNotificationSlider slider) const;
  int32_t GetSliderOptionValue(eOptionControlAcquireSlider slider) const;
  void SetSliderOptionEvent(eOptionNotificationSlider slider, bool value) { _notificationSliderEvent.Set(slider, value); }
  bool GetSliderOptionEvent(eOptionNotificationSlider slider) const;
  eOptionSoundLanguage SoundLanguage() const { return _soundLanguage; }
  void SetConfigDataSoundLanguage(eOptionSoundLanguage language);

 private:
  runtime::Dictionary<eOptionCategory, int32_t> _categoryConfigDic;
  runtime::Dictionary<eOptionControlAcquireSlider, int32_t> _controlAcquireSliderConfigDic;
  runtime::Dictionary<eOptionSoundSlider, int32_t> _soundSliderConfigDic;
  runtime::Dictionary<eOptionNotificationSlider, int32_t> _notifiCationSliderConfigDic;
  runtime::Dictionary<eOptionNotificationSlider, bool> _notificationSliderEvent;
  eOptionSoundLanguage _soundLanguage = eOptionSoundLanguage::VOICE_KR;
};

}  // namespace VORN
