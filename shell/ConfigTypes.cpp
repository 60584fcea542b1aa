/*
 * Turns config categories and keys into text by using the enum value as an index into a fixed
 * table. ConfigManager builds its stored keys from this text, so an entry's position must match
 * its enumerator and its spelling must stay as it is, or saved settings are no longer found.
 */
#include "shell/ConfigTypes.h"

#include <array>

namespace VORN {

namespace {
// ConfigManager lower-cases these, so index 5, "USER", appears as "user". An entry too many fails
// to compile, but one too few leaves an empty name at the end.
constexpr std::array<std::string_view, 11> kCategoryNames{
    "TEMP",
    "DEBUG",
    "SYSTEM",
    "PLATFORM",
    "PLAY",
    "USER",
    "OPTION",
    "TUTORIAL",
    "REVISION",
    "PVP",
    "MAX",
};
// These go into the stored key with their case kept. Index 17 is "USER_LV"; a name inserted before
// it would shift it and all later names by one.
constexpr std::array<std::string_view, 55> kKeyNames{
    "TEMP_LOCAL_LAST_SELECT_LANGUAGE",
    "TEMP_LOCAL_LAST_SELECT_FONT",
    "TEMP_LOCAL_CAMERA_MODE",
    "TEMP_DB_LAST_MAP_INDEX",
    "TEMP_DB_LAST_PC_POS_X",
    "TEMP_DB_LAST_PC_POS_Y",
    "TEMP_DB_LAST_PC_POS_Z",
    "TEMP_DB_LAST_PC_POS_DIR",
    "SYSTEM_PATCH_CLEAR_CACHE",
    "PLATFORM_SNS_TYPE",
    "PLATFORM_ACCOUNT_ID",
    "PLATFORM_AUTH_TOKEN",
    "PLATFORM_USER_TYPE",
    "PLAY_START_SHOW_OPENING",
    "PLAY_LAST_PLAYED_WORLD_SERVER_ID",
    "PLAY_START_AGREE_TERMS_OF_SERVICE",
    "USER_SELECT_MODE",
    "USER_LV",
    "USER_EXP",
    "USER_SUMMON_PET_INDEX",
    "USER_PROFILE_INDEX",
    "ITEM_QUICK_SLOT",
    "OPTION_GRAPHIC_FRAMERATE_STEP",
    "OPTION_GRAPHIC_RESOLUTION_STEP",
    "OPTION_GAMESETTING",
    "OPTION_AUTO_MANUAL",
    "OPTION_CONTROL_ACQUIRE",
    "OPTION_GRAPHIC_1",
    "OPTION_GRAPHIC_2",
    "OPTION_SOUND",
    "OPTION_NOTIFY",
    "OPTION_SLD_AUTOBATTLE_USE_POTION",
    "OPTION_SLD_AUTOBATTLE_PRIORITY_HP",
    "OPTION_SLD_AUTOBATTLE_PRIORITY_SP",
    "OPTION_SLD_SOUND_MASTER",
    "OPTION_SLD_SOUND_BGM",
    "OPTION_SLD_SOUND_SE",
    "OPTION_SLD_SOUND_BATTLE_SE",
    "OPTION_SLD_SOUND_NOTIFY",
    "OPTION_SLD_SOUND_VOICE",
    "OPTION_SLD_NOTIFICATION_HP_POTION_SCARCE",
    "OPTION_SLD_NOTIFICATION_HERO_HP_DANGER",
    "OPTION_SLD_NOTIFICATION_INVENTORY_SLOT_SCARCE",
    "RADAR_SETTING",
    "REVISION_NOTICE",
    "REVISION_WHISPER",
    "CHAT_PRINTTYPE",
    "CHAT_TRANSPARENCY",
    "QUICK_SLOT_ITEM",
    "CAMERA_SAVE_DIR_X",
    "CAMERA_SAVE_DIR_Y",
    "CAMERA_SAVE_DIR_DISTANCE_PROGRESS",
    "OPTION_SOUND_LANGUAGE",
    "ARENA_PLAY_SPEED",
    "MAX",
};
}  // namespace

// The test is made on the signed value, since -1 cast to size_t would be a huge index. Value 10
// gives "MAX"; 11 and -1 give an empty view. The views point at string literals and stay valid for
// the whole run.
std::string_view ConfigCategoryName(eConfigCategoryType type) {
  const auto i = static_cast<int32_t>(type);
  return i >= 0 && i < static_cast<int32_t>(kCategoryNames.size()) ? kCategoryNames[static_cast<size_t>(i)] : std::string_view{};
}

// Same bounds rule: 54 is the last index with a name, and 55 gives an empty view.
std::string_view ConfigKeyName(eConfigKeyType key) {
  const auto i = static_cast<int32_t>(key);
  return i >= 0 && i < static_cast<int32_t>(kKeyNames.size()) ? kKeyNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace VORN
