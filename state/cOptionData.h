/*
 * Defines the numbering shared by the code and the saved options, and the class that holds the
 * loaded values. An enum value is either a position from which a storage key is computed or a
 * single bit in a saved set, so changing one alters the meaning of saved data. Loading comes in
 * two stages, SetTotalOptionsConfigDataStartGame and later SetTotalOptionsConfigDataRunGame,
 * followed by SetOptionObserve. Changing an option saves it but does not by itself apply it to the
 * device.
 */
#pragma once
// The player's options: seven categories of on/off choices kept as bit sets,
// three groups of sliders and the voice language, loaded from the settings
// store with defaults, repaired where an exclusive group has none or several
// choices, written through on change; the sound options applied to the
// device.
#include <cstdint>
#include <string>
#include <type_traits>

#include "runtime/Dictionary.h"
#include "rx/Disposable.h"

namespace engine {
class GameObject;
}

namespace VORN {

// The storage key is this value plus 24, and the load loops run from 0 to 6, so a new category
// affects both the loops and the slider keys that follow.
enum class eOptionCategory : int32_t {
  GAMESETTING = 0,
  AUTO_MANUAL = 1,
  CONTROL_ACQUIRE = 2,
  GRAPHIC_1 = 3,
  GRAPHIC_2 = 4,
  SOUND = 5,
  NOTIFY = 6,
};
// Saved as its number. Japanese is the one language that changes asset names.
enum class eOptionSoundLanguage : int32_t { VOICE_KR = 0, VOICE_JP = 1 };
// NONE has no storage key; the real sliders must stay numbered from 1 without gaps, because they
// are loaded by counting.
enum class eOptionControlAcquireSlider : int32_t {
  NONE = 0,
  AUTOBATTLE_SLIDER_USE_POTION = 1,
  AUTOBATTLE_SLIDER_PRIORITY_HP = 2,
  AUTOBATTLE_SLIDER_PRIORITY_SP = 3,
};
// Slider n belongs to the mute bit 1 << (n - 1) in eOptionSoundMute, so BATTLE_SE = 4 goes with 8.
// The table in SetSoundVolume depends on the same order.
enum class eOptionSoundSlider : int32_t {
  NONE = 0,
  SOUND_SLIDER_MASTER = 1,
  SOUND_SLIDER_BGM = 2,
  SOUND_SLIDER_SE = 3,
  SOUND_SLIDER_BATTLE_SE = 4,
  SOUND_SLIDER_NOTIFY = 5,
  SOUND_SLIDER_VOICE = 6,
};
// The sound mute bits in eOptionNotification follow the same order from 65536: slider 2 goes with
// 65536 << 1 = 131072.
enum class eOptionNotificationSlider : int32_t {
  NONE = 0,
  NOTIFICATION_SLIDER_HP_POTION_SCARCE = 1,
  NOTIFICATION_SLIDER_HERO_HP_DANGER = 2,
  NOTIFICATION_SLIDER_INVENTORY_SLOT_SCARCE = 3,
};

// The on/off choices of each category, one bit each.
enum class eOptionGameSetting : int32_t {
  PLAYERINFO_ALLOFF = 1,
  PLAYERINFO_OTHER_USER = 2,
  PLAYERINFO_MY = 4,
  PLAYERINFO_ALL = 8,
  HERO_HPBAR_OFF = 16,
  HERO_HPBAR_ON = 32,
  CAMERA_SHAKE_OFF = 64,
  CAMERA_SHAKE_ON = 128,
  GROUND_TOUCH_OFF = 256,
  GROUND_TOUCH_ON = 512,
  TARGETING_OFF = 1024,
  TARGETING_ON = 2048,
  SAVEMODE_OFF = 4096,
  SAVEMODE_5M = 8192,
  SAVEMODE_10M = 16384,
  SAVEMODE_30M = 32768,
  PARTY_INVITE_OFF = 65536,
  PARTY_INVITE_FRIEND = 131072,
  PARTY_INVITE_ON = 262144,
  SHORTCUT_KEY_UI_OFF = 524288,
  SHORTCUT_KEY_UI_ON = 1048576,
  MINICHAT_UI_OFF = 2097152,
  MINICHAT_UI_ON = 4194304,
  CHAT_TIME_OFF = 8388608,
  CHAT_TIME_ON = 16777216,
};
// The first five flags form one choice of range, and OFF and ON pairs follow. ResetDefaultValue
// covers every group here, so each has exactly one bit set after a load.
enum class eOptionAutoManual : int32_t {
  AUTOBATTLE_TARGET_RANGE_10M = 1,
  AUTOBATTLE_TARGET_RANGE_20M = 2,
  AUTOBATTLE_TARGET_RANGE_40M = 4,
  AUTOBATTLE_TARGET_RANGE_50M = 8,
  AUTOBATTLE_TARGET_RANGE_FREE = 16,
  AUTOBATTLE_RANGE_MARK_OFF = 32,
  AUTOBATTLE_RANGE_MARK_ON = 64,
  MANUALBATTLE_AUTO_COUNTERATTACK_OFF = 128,
  MANUALBATTLE_AUTO_COUNTERATTACK_ON = 256,
  MANUALMOVE_KEEP_AUTOSTATE_OFF = 512,
  MANUALMOVE_KEEP_AUTOSTATE_ON = 1024,
  CHECK_PLAYERATTACK_OFF = 2048,
  CHECK_PLAYERATTACK_ON = 4096,
  AUTO_TARGET_AGGRESSIVE_MONSTER_OFF = 8192,
  AUTO_TARGET_AGGRESSIVE_MONSTER_ON = 16384,
  AUTO_TARGET_QUEST_MONSTER_OFF = 32768,
  AUTO_TARGET_QUEST_MONSTER_ON = 65536,
  AUTO_TARGET_HITME_MONSTER_OFF = 131072,
  AUTO_TARGET_HITME_MONSTER_ON = 262144,
  AUTO_TARGET_ENEMYGUILD_OFF = 524288,
  AUTO_TARGET_ENEMYGUILD_ON = 1048576,
};
// The control pad pair is the only group repaired on load.
enum class eOptionControlAcquire : int32_t {
  AUTO_POTION_REGIST_LOWGRADE_FIRST = 1,
  AUTO_POTION_REGIST_HIGHTGRADE_FIRST = 2,
  LIMIT_ACQUIRE_EQUIP_GRADE_NOTHING = 4,
  LIMIT_ACQUIRE_EQUIP_GRADE_MAGIC = 8,
  LIMIT_ACQUIRE_EQUIP_GRADE_RARE = 16,
  LIMIT_ACQUIRE_EQUIP_GRADE_EPIC = 32,
  CONTROL_PAD_SHOW_OFF = 64,
  CONTROL_PAD_SHOW_ON = 128,
  CAMERA_ROTATION_FIX_OFF = 256,
  CAMERA_ROTATION_FIX_ON = 512,
};
// Bits 0 to 15, applied one at a time by SetGraphicOptionConfigData. UI size, resolution and
// texture flags reach the device; the quality flags are just kept.
enum class eOptionGraphic_1 : int32_t {
  GRAPHIC_SIZE_1 = 1,
  GRAPHIC_SIZE_2 = 2,
  GRAPHIC_SIZE_3 = 4,
  GRAPHIC_QUALITY_USER = 8,
  GRAPHIC_QUALITY_LOW = 16,
  GRAPHIC_QUALITY_NORMAL = 32,
  GRAPHIC_QUALITY_HIGH = 64,
  GRAPHIC_QUALITY_BEST = 128,
  GRAPHIC_RESOLUTION_LOW = 256,
  GRAPHIC_RESOLUTION_NORMAL = 512,
  GRAPHIC_RESOLUTION_HIGH = 1024,
  GRAPHIC_RESOLUTION_BEST = 2048,
  GRAPHIC_TEXTURE_LOW = 4096,
  GRAPHIC_TEXTURE_NORMAL = 8192,
  GRAPHIC_TEXTURE_HIGH = 16384,
  GRAPHIC_TEXTURE_BEST = 32768,
};
// Values are not in group order: the third user effect choice is 1048576 and the third floating
// choice 2097152, both above the first two of each group.
enum class eOptionGraphic_2 : int32_t {
  GRAPHIC_EFFECT_LOW = 1,
  GRAPHIC_EFFECT_NORMAL = 2,
  GRAPHIC_EFFECT_HIGH = 4,
  GRAPHIC_EFFECT_BEST = 8,
  GRAPHIC_SHADOW_LOW = 16,
  GRAPHIC_SHADOW_NORMAL = 32,
  GRAPHIC_SHADOW_HIGH = 64,
  GRAPHIC_SHADOW_BEST = 128,
  GRAPHIC_FRAME_LOW = 256,
  GRAPHIC_FRAME_NORMAL = 512,
  GRAPHIC_FRAME_HIGH = 1024,
  GRAPHIC_FRAME_BEST = 2048,
  GRAPHIC_ANTIALIASING_OFF = 4096,
  GRAPHIC_ANTIALIASING_ON = 8192,
  GRAPHIC_SCREENSHOT_UI_OFF = 16384,
  GRAPHIC_SCREENSHOT_UI_ON = 32768,
  GRAPHIC_USER_EFFECT_MY = 65536,
  GRAPHIC_USER_EFFECT_ALL = 131072,
  GRAPHIC_FLOATING_OFF = 262144,
  GRAPHIC_FLOATING_INDIVIDUAL = 524288,
  GRAPHIC_USER_EFFECT_ALLOFF = 1048576,
  GRAPHIC_FLOATING_CONCURRENT = 2097152,
};
// A set bit means silent, so 0 leaves everything audible. The NOTIFY bit has no audio source or
// mixer parameter in SetSoundVolume.
enum class eOptionSoundMute : int32_t {
  SOUND_MUTE_MASTER = 1,
  SOUND_MUTE_BGM = 2,
  SOUND_MUTE_SE = 4,
  SOUND_MUTE_BATTLE_SE = 8,
  SOUND_MUTE_NOTIFY = 16,
  SOUND_MUTE_VOICE = 32,
};
// The three MUTE flags stand alone and are not half of an OFF and ON pair, so 0 is a valid state
// for them and the repair skips them.
enum class eOptionNotification : int32_t {
  NOTIFICATION_PUSH_WEEK_OFF = 1,
  NOTIFICATION_PUSH_WEEK_ON = 2,
  NOTIFICATION_PUSH_NIGHTTIME_OFF = 4,
  NOTIFICATION_PUSH_NIGHTTIME_ON = 8,
  NOTIFICATION_PET_HATCHING_COMPLETE_OFF = 16,
  NOTIFICATION_PET_HATCHING_COMPLETE_ON = 32,
  NOTIFICATION_TRADE_COMPLETE_OFF = 64,
  NOTIFICATION_TRADE_COMPLETE_ON = 128,
  NOTIFICATION_HIDENAME_ACQUIRE_MSG_OFF = 256,
  NOTIFICATION_HIDENAME_ACQUIRE_MSG_ON = 512,
  NOTIFICATION_HP_POTION_SCARCE_OFF = 1024,
  NOTIFICATION_HP_POTION_SCARCE_ON = 2048,
  NOTIFICATION_HERO_HP_DANGER_OFF = 4096,
  NOTIFICATION_HERO_HP_DANGER_ON = 8192,
  NOTIFICATION_INVENTORY_SLOT_SCARCE_OFF = 16384,
  NOTIFICATION_INVENTORY_SLOT_SCARCE_ON = 32768,
  NOTIFICATION_SOUND_HP_POTION_SCARCE_MUTE = 65536,
  NOTIFICATION_SOUND_HERO_HP_DANGER_MUTE = 131072,
  NOTIFICATION_SOUND_INVENTORY_SLOT_SCARCE_MUTE = 262144,
  NOTIFICATION_GET_EPIC_MESSAGE_OFF = 524288,
  NOTIFICATION_GET_EPIC_MESSAGE_ON = 1048576,
  NOTIFICATION_PLAYER_ATTACKED_OFF = 2097152,
  NOTIFICATION_PLAYER_ATTACKED_ON = 4194304,
};

class cOptionData {
 public:
  // All player info, thirty minutes for SAVEMODE, and ON for every other group: 8 + 32 + 128 + 512
  // + 2048 + 32768 + 262144 + 1048576 + 4194304 + 16777216.
  static constexpr int32_t GAMESETTING_DEFAULT = 22317736;
  // Free range (16), range mark off (32), and ON for the seven remaining pairs. These match the
  // defaults used in ResetDefaultValue, and the two should be changed together.
  static constexpr int32_t AUTOMANUAL_DEFAULT = 1398064;
  // 1 + 4 + 128 + 512: low-grade potions first, no equipment grade limit, control pad shown,
  // camera rotation fixed.
  static constexpr int32_t CONTROLACQUIRE_DEFAULT = 645;
  // 1 + 64 + 1024 + 16384: the smallest UI size, with quality, resolution and texture at HIGH.
  static constexpr int32_t GRAPHIC_1_DEFAULT = 17473;
  // 4 + 64 + 2048 + 8192 + 16384 + 131072 + 524288: effects and shadows HIGH, frame rate BEST,
  // antialiasing on, screenshot UI off, all user effects, individual floating numbers.
  static constexpr int32_t GRAPHIC_2_DEFAULT = 682052;
  // Weekday push on (2), night push off (4), every notice ON and no notice sound muted.
  static constexpr int32_t NOTIFICATION_DEFUALT = 5286566;
  // A slider value out of 100 used for each of the six sound sliders, not a bit set like the
  // constants above.
  static constexpr int32_t SOUND_DEFAULT = 80;

  cOptionData() = default;
  ~cOptionData();
  // Running subscriptions hold a pointer to this object, so a copy would not be the one they
  // update.
  cOptionData(const cOptionData&) = delete;
  cOptionData& operator=(const cOptionData&) = delete;

  // Once, with the main object the observers are tied to.
  void Initialize(engine::GameObject* go);
  // Before each login: ends the observers, re-reads the voice language.
  void Init();
  // Also run by Init; needs the system setting to be loaded already.
  void InitOptionSoundLanguage();
  void Clear();
  void SetTotalOptionsConfigDataStartGame();
  void SetCategoryConfigData(eOptionCategory category);
  // The bit set with its exclusive groups repaired, written back where the
  // category is written back.
  int32_t ResetDefaultValue(eOptionCategory category, int32_t value);
  void SetSoundVolume();
  void SetDefaultNotificationSliderConfigData(eOptionNotificationSlider slider);
  // Graphics as stored; in start mode the resolution waits for the field.
  void SetGraphicOptionConfigData(bool isStartMode);
  void SetGraphicOption01(eOptionGraphic_1 flag, bool isStartMode);
  void SetGraphicOption02(eOptionGraphic_2 flag);
  // The field screen's load: run-time values, then the observers.
  void SetTotalOptionsConfigDataRunGame();
  void SetExternalData(eOptionCategory category);
  void SetDefaultCASliderConfigData(eOptionControlAcquireSlider slider);
  // Safe to repeat, since earlier subscriptions are replaced. The callbacks use this object, so it
  // must stay at its address while they run.
  void SetOptionObserve();
  // 0 gives -80 dB, else 20 log10(value / 100).
  static float VolumeToDecibel(int32_t value);

  int32_t GetOptionConfigCategory(eOptionCategory category) const;
  void SetConfigDataCategory(eOptionCategory category, int32_t value);
  // The category is loaded and every bit of the flag is set in it.
  bool CheckHaveOptionSetting(eOptionCategory category, int32_t flag) const;
  // Lets callers pass a scoped enum, which does not convert to int32_t by itself. Any enum is
  // accepted, so the compiler will not notice a flag that belongs to a different category.
  template <class E>
    requires std::is_enum_v<E>
  bool CheckHaveOptionSetting(eOptionCategory category, E flag) const {
    return CheckHaveOptionSetting(category, static_cast<int32_t>(flag));
  }
  // The effect level of GRAPHIC_2: the lowest set, BEST without the category.
  int32_t GetOptionGraphicEffectSetting() const;
  void SetSliderOptionValue(eOptionSoundSlider slider, int32_t value);
  void SetSliderOptionValue(eOptionNotificationSlider slider, int32_t value);
  void SetSliderOptionValue(eOptionControlAcquireSlider slider, int32_t value);
  int32_t GetSliderOptionValue(eOptionSoundSlider slider) const;
  int32_t GetSliderOptionValue(eOptionNotificationSlider slider) const;
  int32_t GetSliderOptionValue(eOptionControlAcquireSlider slider) const;
  // Held in memory only: the flag is not saved, unlike the slider's value.
  void SetSliderOptionEvent(eOptionNotificationSlider slider, bool value) { _notificationSliderEvent.Set(slider, value); }
  bool GetSliderOptionEvent(eOptionNotificationSlider slider) const;
  // Korean until a load or SetConfigDataSoundLanguage says otherwise.
  eOptionSoundLanguage SoundLanguage() const { return _soundLanguage; }
  void SetConfigDataSoundLanguage(eOptionSoundLanguage language);
  // Raises the hero-danger notice once until the field screen clears it.
  void SetHeroDangerEvent(int32_t pawnId, bool shown);
  bool GetHeroDangerEvent(int32_t pawnId) const;
  bool HeroDangerNotification() const { return _isHeroDangerNotification; }
  // Passing false rearms the notice, so the next pawn reported in danger raises the event again.
  void SetHeroDangerNotification(bool v) { _isHeroDangerNotification = v; }
  // 0 stands for the free range, and is also the value before any range has been loaded.
  float AutoHuntLimitDistance() const { return _autoHuntLimitDistance; }
  // "_JP" for Japanese voices when that asset exists.
  void AttachVoiceLocaleSuffix(std::string& voiceAssetName) const;

 private:
  void DisposeObservers();

  // One bit set per category. It is the in-memory copy that CheckHaveOptionSetting tests, so code
  // that changes the store alone is not seen until the next load.
  runtime::Dictionary<eOptionCategory, int32_t> _categoryConfigDic;
  runtime::Dictionary<eOptionControlAcquireSlider, int32_t> _controlAcquireSliderConfigDic;
  runtime::Dictionary<eOptionSoundSlider, int32_t> _soundSliderConfigDic;
  runtime::Dictionary<eOptionNotificationSlider, int32_t> _notifiCationSliderConfigDic;
  runtime::Dictionary<eOptionNotificationSlider, bool> _notificationSliderEvent;
  // Keyed by pawn id; a pawn that was never reported counts as not in danger.
  runtime::Dictionary<int32_t, bool> _notificationHeroDangerEvent;
  eOptionSoundLanguage _soundLanguage = eOptionSoundLanguage::VOICE_KR;
  // The three subscriptions are members so that a new one can replace the old and the destructor
  // can end them.
  rx::Disposable _disposeHuntRange;
  rx::Disposable _disposeHuntStartPos;
  rx::Disposable _audioConfiguration;
  // Shared by all pawns, which is what limits the danger event to one until it is cleared.
  bool _isHeroDangerNotification = false;
  float _autoHuntLimitDistance = 0.0f;
  // Borrowed from the caller of Initialize; the destructor does not delete it.
  engine::GameObject* _go = nullptr;
};

}  // namespace VORN
