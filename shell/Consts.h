/*
 * Gathers fixed values under one class, so callers write Consts::NAME and need no object. Members
 * marked constexpr carry their value here and can serve where the compiler needs a constant; those
 * declared static const without a value get it from a definition outside the class. Texts are
 * either finished keys or patterns whose numbered placeholders the caller fills before using the
 * result as a name. The nested classes only group further constants and hold no state of their
 * own.
 */
#pragma once
// The game's constants: sound keys, asset-name formats, string keys, colours,
// limits, and values made once on first use (animation parameter hashes,
// time spans, layer numbers, shared delays, the shared text builder, web
// addresses). Nothing writes them afterwards.
#include <cstdint>
#include <string>

#include "engine/Routine.h"
#include "framework/Consts.h"
#include "runtime/TimeSpan.h"

namespace VORN {

// Inherits the framework's constants, so both sets are reached through this one name. A member
// declared here hides an inherited one of the same name, and the language gives no error when that
// happens.
class Consts : public Arvelin::Consts {
 public:
  // These are plain pointers to literals. Comparing two of them with == compares addresses, not
  // characters, so match them with strcmp or by way of std::string or std::string_view.
  static constexpr const char* ADDR_SE_UI_BATTLE_POWER_CHANGE = "SE_UI_BATTLE_POWER_CHANGE";
  static constexpr const char* ADDR_SE_UI_BATTLE_POWER_CHANGE_ONCE = "SE_UI_BATTLE_POWER_CHANGE_ONCE";
  static constexpr const char* ADDR_SE_UI_CHARACTER_FORMATION = "SE_UI_CHARACTER_FORMATION";
  static constexpr const char* ADDR_SE_UI_CHARACTER_LVUP = "SE_UI_CHARACTER_LVUP";
  static constexpr const char* ADDR_SE_UI_CHARACTER_REMOVE = "SE_UI_CHARACTER_REMOVE";
  static constexpr const char* ADDR_SE_UI_CHARACTER_SELECT = "SE_UI_CHARACTER_SELECT";
  static constexpr const char* ADDR_SE_UI_EQUIPMENT_EQUIP = "SE_UI_EQUIPMENT_EQUIP";
  static constexpr const char* ADDR_SE_UI_EQUIPMENT_REMOVE = "SE_UI_EQUIPMENT_REMOVE";
  static constexpr const char* ADDR_SE_UI_FAMILY_LVUP = "SE_UI_FAMILY_LVUP";
  static constexpr const char* ADDR_SE_UI_GET_GOODS = "SE_UI_GET_GOODS";
  static constexpr const char* ADDR_SE_UI_GET_ITEM = "SE_UI_GET_ITEM";
  static constexpr const char* ADDR_SE_UI_GET_REWARD = "SE_UI_GET_REWARD";
  static constexpr const char* ADDR_SE_UI_QUEST_DIALOGUE = "SE_UI_QUEST_DIALOGUE";
  static constexpr const char* ADDR_SE_UI_SCENE_CHANGE = "SE_UI_SCENE_CHANGE";
  static constexpr const char* ADDR_SE_UI_SELECT_BOX = "SE_UI_SELECT_BOX";
  static constexpr const char* ADDR_SE_UI_USE_FOOD = "SE_UI_USE_FOOD";
  static constexpr const char* ADDR_SE_UI_USE_POTION = "SE_UI_USE_POTION";
  static constexpr const char* ADDR_SE_UI_REIN_SUCCESS_01 = "SE_UI_REIN_SUCCESS_01";
  static constexpr const char* ADDR_SE_UI_REIN_SUCCESS_02 = "SE_UI_REIN_SUCCESS_02";
  static constexpr const char* ADDR_SE_UI_REIN_READY = "SE_UI_REIN_READY";
  static constexpr const char* ADDR_SE_UI_REIN_FAIL_01 = "SE_UI_REIN_FAIL_01";
  static constexpr const char* ADDR_SE_UI_REIN_FAIL_02 = "SE_UI_REIN_FAIL_02";
  static constexpr const char* ADDR_SE_UI_REIN_FAIL_03 = "SE_UI_REIN_FAIL_03";
  static constexpr const char* ADDR_SE_UI_PIONEER_DEFENSE = "SE_UI_PIONEER_DEFENSE";
  static constexpr const char* ADDR_SE_UI_PIONEER_REIN_FAIL_01 = "SE_UI_PIONEER_REIN_FAIL_01";
  static constexpr const char* ADDR_SE_UI_PIONEER_REIN_FAIL_02 = "SE_UI_PIONEER_REIN_FAIL_02";
  static constexpr const char* ADDR_SE_UI_PIONEER_REIN_FAIL_03 = "SE_UI_PIONEER_REIN_FAIL_03";
  static constexpr const char* ADDR_SE_UI_PIONEER_REIN_SUCCESS = "SE_UI_PIONEER_REIN_SUCCESS";
  // Patterns follow the .NET style of numbered placeholders, not the rules of std::format. {0}
  // takes the caller's text unchanged and {1:00} takes a number padded to two digits: with A and 3
  // this one gives VOICE_PC_A_Common_Select_03.
  static constexpr const char* ADDR_VOICE_PC_SELECT = "VOICE_PC_{0}_Common_Select_{1:00}";
  static constexpr const char* ADDR_VOICE_PC_SELECTED = "VOICE_PC_{0}_Common_Selected_{1:00}";
  static constexpr const char* ADDR_VOICE_NPC_SHOP = "VOICE_NPC_{0}_Common_Shop_{1:00}";
  // The text does not follow the constant's name: the key is that of a skill sound, reused for
  // this UI event. Replacing or renaming that sound therefore affects this use too.
  static constexpr const char* ADDR_SE_UI_ITEM_ENCHANT = "SE_PC_Doduv_Skill_EnchantedArm_01";
  // The keys of this group are in mixed case, so they cannot be rebuilt from the constant names.
  // SE_UI_QUEST_SUCCESS and SE_UI_Quest_Success are different strings.
  static constexpr const char* ADDR_SE_UI_QUEST_SUCCESS = "SE_UI_Quest_Success";
  static constexpr const char* ADDR_SE_UI_QUEST_START = "SE_UI_Quest_Start";
  static constexpr const char* ADDR_SE_UI_QUEST_FAIL = "SE_UI_Quest_Fail";
  static constexpr const char* ADDR_SE_UI_QUEST_CLEAR = "SE_UI_Quest_Clear";
  // Takes one number with at least two digits: 4 gives SE_PC_Footstep_Common_04 and 12 gives
  // SE_PC_Footstep_Common_12.
  static constexpr const char* ADDR_SE_PC_FOOTSTEP_COMMON = "SE_PC_Footstep_Common_{0:00}";
  // The number inside each scene name is part of the name and runs from 00 to 04 in the order
  // declared. Renaming a scene means changing the text here as well.
  static constexpr const char* SCENE_PATH_GAME_INIT = "GAME_00_Init";
  static constexpr const char* SCENE_PATH_GAME_START = "GAME_01_Start";
  static constexpr const char* SCENE_PATH_GAME_LOAD = "GAME_02_Load";
  static constexpr const char* SCENE_PATH_GAME_RUN = "GAME_03_Run";
  static constexpr const char* SCENE_PATH_GAME_INSTANCE = "GAME_04_Instance";
  // Each colour is four pairs of hex digits, read as red, green, blue and alpha. #69af50ff is 105,
  // 175, 80 and 255; the last pair is ff in every grade and tier colour, so all of them are fully
  // opaque.
  static constexpr const char* ITEM_GRADE_HEX_COLOR_NORMAL = "#ffffffff";
  static constexpr const char* ITEM_GRADE_HEX_COLOR_MAGIC = "#69af50ff";
  static constexpr const char* ITEM_GRADE_HEX_COLOR_RARE = "#5a96e6ff";
  static constexpr const char* ITEM_GRADE_HEX_COLOR_EPIC = "#d7a0ffff";
  static constexpr const char* ITEM_GRADE_HEX_COLOR_LEGENDARY = "#fac337ff";
  static constexpr const char* ITEM_GRADE_HEX_COLOR_MYTHIC = "#f07319ff";
  // The first five tiers have the same colours as the first five item grades but are written in
  // capitals, so a text comparison between the two groups fails even where the colour is equal.
  // They are separate constants: changing a grade colour leaves the tier colour as it was.
  static constexpr const char* TIER_HEX_COLOR_NOVICE = "#FFFFFFFF";
  static constexpr const char* TIER_HEX_COLOR_PAGE = "#69AF50FF";
  static constexpr const char* TIER_HEX_COLOR_SQUIRE = "#5A96E6FF";
  static constexpr const char* TIER_HEX_COLOR_VETERAN = "#D7A0FFFF";
  static constexpr const char* TIER_HEX_COLOR_EXPERT = "#FAC337FF";
  static constexpr const char* TIER_HEX_COLOR_MASTER = "#A07319FF";
  static constexpr const char* TIER_HEX_COLOR_HIGHMASTER = "#F005F0FF";
  static constexpr const char* TIER_HEX_COLOR_GRANDMASTER = "#FF0000FF";
  // Needs three arguments, while the costume pattern below needs four. The two are not
  // interchangeable, since the fourth placeholder would have nothing to fill it.
  static constexpr const char* CHARACTER_STANCE_CONTROLLER_ASSET_NAME_FORMAT = "{0}_{1}_{2}_OverrideController";
  static constexpr const char* COSTUME_STANCE_CONTROLLER_ASSET_NAME_FORMAT = "{0}_{1}_{2}_{3}_OverrideController";
  // {2:0#} pads to two digits just as {2:00} does: 7 becomes 07, and 12 stays 12. The argument
  // must be a number for the padding to apply; a text argument is inserted as it stands.
  static constexpr const char* FX_PC_BASIC_ATTACK_ASSET_NAME_FORMAT = "FX_Attack_PC_{0}_{1}_{2:0#}";
  // Has one more part than the basic pattern, so the padded number moves from {2} to {3}. Code
  // that switches between the two must shift its arguments, not just swap the pattern.
  static constexpr const char* FX_PC_COSTUME_ATTACK_ASSET_NAME_FORMAT = "FX_Attack_PC_{0}_{1}_{2}_{3:0#}";
  // No placeholder here has a number format, so a number passed as {2} is not padded: 1 ends the
  // name in _1, not _01. A caller that wants 01 must pass it as text.
  static constexpr const char* FX_PC_SKILL_ASSET_NAME_FORMAT = "FX_Skill_PC_{0}_{1}_{2}";
  static constexpr const char* FX_MONSTER_BASIC_ATTACK_ASSET_NAME_FORMAT = "FX_Attack_Mon_{0}_{1:0#}";
  static constexpr const char* FX_MONSTER_SKILL_ASSET_NAME_FORMAT = "FX_Skill_Mon_{0}_{1}";
  static constexpr const char* FX_MONSTER_APPEAR_ASSET_NAME_FORMAT = "FX_Appear_Mon_{0}";
  static constexpr const char* FX_DIRECT_BUFF_ASSET_NAME_FORMAT = "FX_Buff_{0}";
  static constexpr const char* FX_DIRECT_DEBUFF_ASSET_NAME_FORMAT = "FX_Debuff_{0}";
  // The widest of the effect patterns: the argument carries everything after FX_. Passing Buff_A
  // gives FX_Buff_A, the same name that the direct buff pattern gives for A alone.
  static constexpr const char* FX_BUFF_ASSET_NAME_FORMAT = "FX_{0}";
  static constexpr const char* FX_HIT_ASSET_NAME_FORMAT = "FX_Hit_{0}";
  // Differs from the plain hit pattern only in the fixed _01 at the end, so the same argument
  // yields two different assets: FX_Hit_A and FX_Hit_A_01.
  static constexpr const char* FX_HIT_ASSET_NAME_FORMAT_COSTUME = "FX_Hit_{0}_01";
  static constexpr const char* FX_SKILL_ASSET_NAME_FORMAT = "FX_Skill_{0}";
  // The 01 in the middle is fixed text, not a placeholder. With A, B and 2 the result is
  // FX_Barrack_PC_A_01_B_Index_2.
  static constexpr const char* FX_BARRACK_ASSET_NAME_FORMAT = "FX_Barrack_PC_{0}_01_{1}_Index_{2}";
  static constexpr const char* FX_DEAD_ASSET_NAME_FORMAT = "FX_Dead_{0}";
  static constexpr const char* FX_LINK_ASSET_NAME_FORMAT = "FX_Link_{0}";
  static constexpr const char* FX_MATE_BASIC_ATTACK_ASSET_NAME_FORMAT = "FX_Attack_Mate_{0}_{1:0#}";
  static constexpr const char* FX_MATE_SKILL_ASSET_NAME_FORMAT = "FX_Skill_Mate_{0}_{1}";
  static constexpr const char* FX_MATE_APPEAR_ASSET_NAME_FORMAT = "FX_Appear_Mate_{0}";
  static constexpr const char* FX_MATE_TOGETHER_ASSET_NAME_FORMAT = "FX_Together_Mate_{0}";
  // The closing _01 is fixed, so the argument alone decides which icon is named; the other icon
  // patterns below have no such ending.
  static constexpr const char* CHARACTER_FACE_ICON_ASSET_NAME_FORMAT = "SPR_Icon_PC_{0}_01";
  static constexpr const char* CHARACTER_SKILL_ICON_ASSET_NAME_FORMAT = "SPR_Icon_Skill_{0}";
  static constexpr const char* CHARACTER_STANCE_ICON_ASSET_NAME_FORMAT = "SPR_Icon_Stance_{0}";
  static constexpr const char* CHARACTER_JOB_ICON_ASSET_NAME_FORMAT = "SPR_Icon_Job_{0}";
  static constexpr const char* MINIMAP_ASSET_NAME_FORMAT = "SPR_Minimap_{0}";
  static constexpr const char* EXPEDITION_CONDITION_ASSET_NAME_FORMAT = "SPR_Icon_Expedition_{0}";
  // The number is padded to two digits, so 5 gives SPR_Frame_GradeBG_05. Passing 5 to a pattern
  // with plain {0} would give a name without the zero.
  static constexpr const char* ITEM_BG_ASSET_NAME_FORMAT = "SPR_Frame_GradeBG_{0:00}";
  // The behaviour tree names are complete and have no placeholders, so they are used as they
  // stand. A new kind of actor needs its own constant here.
  static constexpr const char* VORN_BEHAVIOR_TREE_USER_ASSET_NAME = "VORN_BehaviorTree_User";
  static constexpr const char* VORN_BEHAVIOR_TREE_OTHER_ASSET_NAME = "VORN_BehaviorTree_Other";
  static constexpr const char* VORN_BEHAVIOR_TREE_MONSTER_ASSET_NAME = "VORN_BehaviorTree_Monster";
  static constexpr const char* VORN_BEHAVIOR_TREE_NPC_ASSET_NAME = "VORN_BehaviorTree_Npc";
  static constexpr const char* VORN_BEHAVIOR_TREE_PVP_ASSET_NAME = "VORN_BehaviorTree_Pvp";
  static constexpr const char* VORN_BEHAVIOR_TREE_PET_ASSET_NAME = "VORN_BehaviorTree_Pet";
  static constexpr const char* BOSS_CUTSCENE_VOICE_TRACK_NAME = "Voice_Audio";
  static constexpr const char* ITEM_MAIN_ABILITY_STRKEY_FORMAT = "UI_ITEM_EQUIP_{0}";
  static constexpr const char* ITEM_MINOR_OPTION_STRKEY_FORMAT = "UI_ITEM_MINER_ABILITY_{0}";
  static constexpr const char* ITEM_REINFORCE_COUNT_MAX_STRKEY = "UI_ITEMPOPUP_REIN_MAX";
  static constexpr const char* ITEM_REINFORCE_COUNT_FORMAT_STRKEY = "UI_ITEMPOPUP_REIN_INFO";
  static constexpr const char* ITEM_MAX_REINFORCE_COUNT_SYSTEM_KEY = "ITEM_REIN_MAX";
  static constexpr const char* JOB_NAME_STRKEY_FORMAT = "JOB_NAME_{0}";
  static constexpr const char* ITEM_BOUND_STRKEY = "ITEM_BOUND";
  // This group lists EXPERT ahead of VETERAN, while the tier colours list VETERAN first. Do not
  // take the rank of a tier from its place in either list.
  static constexpr const char* LEVEL_TIER_NOVICE_STRKEY = "UI_ITEM_LIMIT_LEVEL_NOVICE";
  static constexpr const char* LEVEL_TIER_PAGE_STRKEY = "UI_ITEM_LIMIT_LEVEL_PAGE";
  static constexpr const char* LEVEL_TIER_SQUIRE_STRKEY = "UI_ITEM_LIMIT_LEVEL_SQUIRE";
  static constexpr const char* LEVEL_TIER_EXPERT_STRKEY = "UI_ITEM_LIMIT_LEVEL_EXPERT";
  static constexpr const char* LEVEL_TIER_VETERAN_STRKEY = "UI_ITEM_LIMIT_LEVEL_VETERAN";
  static constexpr const char* LEVEL_TIER_MASTER_STRKEY = "UI_ITEM_LIMIT_LEVEL_MASTER";
  static constexpr const char* LEVEL_TIER_HIGHMASTER_STRKEY = "UI_ITEM_LIMIT_LEVEL_HIGHMASTER";
  static constexpr const char* LEVEL_TIER_GRANDMASTER_STRKEY = "UI_ITEM_LIMIT_LEVEL_GRANDMASTER";
  static constexpr const char* LIMIT_FAMILY_LEVEL_STRKEY = "UI_ITEM_LIMIT_FAMILY_LEVEL";
  static constexpr const char* SKILL_INFO_STR_KEY_FORMAT = "SKILL_INFO_{0}";
  static constexpr const char* LOBBY_DRESSROOM_TITLE_STRKEY = "LOBBY_DRESSROOM_TITLE_SELECTCHARARACTER";
  static constexpr const char* LOBBY_BARRACK_TITLE_STRKEY = "LOBBY_BARRACK_TITLE_BARRACK";
  static constexpr const char* SKILL_TOLLTIP_COOLDOWN_STRKEY = "SKILL_TOOLTIP_COOLDOWN";
  // In spite of the STRKEY ending, these hold sprite names of the SPR_Icon form, not keys of
  // displayed text. The suffix is the numeral in two digits, 01 to 10 in the order declared, so
  // the ninth ends in 09 and the tenth in 10.
  static constexpr const char* ICON_ROMAN_NUMERAL_ONE_STRKEY = "SPR_Icon_Achievement_01";
  static constexpr const char* ICON_ROMAN_NUMERAL_TWO_STRKEY = "SPR_Icon_Achievement_02";
  static constexpr const char* ICON_ROMAN_NUMERAL_THR_STRKEY = "SPR_Icon_Achievement_03";
  static constexpr const char* ICON_ROMAN_NUMERAL_FOR_STRKEY = "SPR_Icon_Achievement_04";
  static constexpr const char* ICON_ROMAN_NUMERAL_FIV_STRKEY = "SPR_Icon_Achievement_05";
  static constexpr const char* ICON_ROMAN_NUMERAL_SIX_STRKEY = "SPR_Icon_Achievement_06";
  static constexpr const char* ICON_ROMAN_NUMERAL_SVN_STRKEY = "SPR_Icon_Achievement_07";
  static constexpr const char* ICON_ROMAN_NUMERAL_EGT_STRKEY = "SPR_Icon_Achievement_08";
  static constexpr const char* ICON_ROMAN_NUMERAL_NIE_STRKEY = "SPR_Icon_Achievement_09";
  static constexpr const char* ICON_ROMAN_NUMERAL_TEN_STRKEY = "SPR_Icon_Achievement_10";

  static constexpr float QUEST_AUTO_MOVE_DISTANCE = 2.0f;
  static constexpr float NPC_DISTANCE = 1.0f;
  static constexpr float GATHER_DISTANCE = 0.5f;
  // The square of GATHER_DISTANCE: 0.5 * 0.5 = 0.25. It lets a range check compare squared lengths
  // and skip the square root: 0.4 away gives 0.16, in range, and 0.6 gives 0.36, out of range.
  // Nothing derives one from the other, so change both together.
  static constexpr float GATHER_SQR_DISTANCE = 0.25f;
  static constexpr float NONTARGET = 0.1f;
  static constexpr float PC_MELEE_ATTACK_DISTANCE = 1.0f;
  // X, Y and Z are separate floats rather than one vector, which lets them be constexpr without
  // relying on the engine's vector type. Take all five values of a set together, as a distance
  // from another set would not fit this view.
  static constexpr float PAWN_CAMERA_QUARTER_DEFAULT_X = 0.02f;
  static constexpr float PAWN_CAMERA_QUARTER_DEFAULT_Y = 0.65f;
  static constexpr float PAWN_CAMERA_QUARTER_DEFAULT_Z = -1.0f;
  static constexpr float PAWN_CAMERA_QUARTER_DEFAULT_DISTANCE = 7.87f;
  static constexpr float PAWN_CAMERA_QUARTER_DEFAULT_FOV = 60.0f;
  // Equal to the quarter view in all five values, yet kept as its own set. Tuning one view leaves
  // the other unchanged, so edit both if they are to stay alike.
  static constexpr float PAWN_CAMERA_GROUP_DEFAULT_X = 0.02f;
  static constexpr float PAWN_CAMERA_GROUP_DEFAULT_Y = 0.65f;
  static constexpr float PAWN_CAMERA_GROUP_DEFAULT_Z = -1.0f;
  static constexpr float PAWN_CAMERA_GROUP_DEFAULT_DISTANCE = 7.87f;
  static constexpr float PAWN_CAMERA_GROUP_DEFAULT_FOV = 60.0f;
  // Differs from the other two sets in X, which is -0.04 instead of 0.02, and in distance, which
  // is 6.29 instead of 7.87. Y, Z and the field of view are the same.
  static constexpr float PAWN_CAMERA_FREE_DEFAULT_X = -0.04f;
  static constexpr float PAWN_CAMERA_FREE_DEFAULT_Y = 0.65f;
  static constexpr float PAWN_CAMERA_FREE_DEFAULT_Z = -1.0f;
  static constexpr float PAWN_CAMERA_FREE_DEFAULT_DISTANCE = 6.29f;
  static constexpr float PAWN_CAMERA_FREE_DEFAULT_FOV = 60.0f;
  // Row numbers of the item table, so they must agree with the data. Each FREE entry is a row of
  // its own, one above its partner (101 and 102, 11 and 12); a test against one does not match the
  // other.
  static constexpr int64_t ITEM_TABLE_INDEX_VIS = 101;
  static constexpr int64_t ITEM_TABLE_INDEX_VIS_FREE = 102;
  static constexpr int64_t ITEM_TABLE_INDEX_FESO = 11;
  static constexpr int64_t ITEM_TABLE_INDEX_FESO_FREE = 12;
  static constexpr int64_t ITEM_TABLE_INDEX_CASH = 2;
  static constexpr int64_t ITEM_TABLE_INDEX_FRIEND_POINT = 125;
  static constexpr int64_t ITEM_TABLE_INDEX_GUILD_POINT = 126;
  static constexpr int64_t ITEM_TABLE_INDEX_MILEAGE = 127;
  static constexpr int64_t ITEM_TABLE_INDEX_ARENA_POINT = 128;
  // The five buff indices are negative, so they cannot collide with positive ones, and they lie
  // 100 apart. An offset taken from one must stay under 100 in size: -6900 - 99 = -6999 is still
  // free, but -6900 - 100 is already -7000, the next entry.
  static constexpr int64_t STANCE_BUFF_INDEX = -6900;
  static constexpr int64_t BARON_BUFF_INDEX = -7000;
  static constexpr int64_t PET_BUFF_INDEX = -7100;
  static constexpr int64_t GUILD_BUFF_INDEX = -7200;
  static constexpr int64_t PEERAGE_BUFF_INDEX = -7300;

  // The engine's hash of an animation parameter name.
  static int32_t AnimatorParameterHash(const std::string& name);

  // These hashes have no value in the class, so they are not constant expressions for code that
  // includes this header: they cannot be case labels or template arguments. Compare them with if,
  // or look them up in a table. Each name that is used also needs exactly one definition, or
  // linking fails.
  static const int32_t ANIM_PARAM_HASH_NONE;
  static const int32_t ANIM_PARAM_HASH_STAND;
  static const int32_t ANIM_PARAM_HASH_DIE;
  static const int32_t ANIM_PARAM_HASH_REVIVE;
  static const int32_t ANIM_PARAM_HASH_IDLE;
  static const int32_t ANIM_PARAM_HASH_MOVE;
  static const int32_t ANIM_PARAM_HASH_MOVESPEED;
  static const int32_t ANIM_PARAM_HASH_STAND_02;
  static const int32_t ANIM_PARAM_HASH_DISPLAY;
  static const int32_t ANIM_PARAM_HASH_DISPLAY_02;
  static const int32_t ANIM_PARAM_HASH_YES;
  static const int32_t ANIM_PARAM_HASH_NO;
  static const int32_t ANIM_PARAM_HASH_BARRACK;
  static const int32_t ANIM_PARAM_HASH_SELECT;
  static const int32_t ANIM_PARAM_HASH_CANCEL;
  static const int32_t ANIM_PARAM_HASH_JOIN;
  static const int32_t ANIM_PARAM_HASH_GATHER;
  static const int32_t ANIM_PARAM_HASH_KNOCKBACK;
  static const int32_t ANIM_PARAM_HASH_STUN;
  static const int32_t ANIM_PARAM_HASH_ATTACK;
  static const int32_t ANIM_PARAM_HASH_ATTACKCOUNT;
  // Hashes of numbered names do not run in sequence. Adding 1 to the hash of SKILL_01 does not
  // give that of SKILL_02, so picking one by number needs an explicit list or switch.
  static const int32_t ANIM_PARAM_HASH_SKILL_01;
  static const int32_t ANIM_PARAM_HASH_SKILL_02;
  static const int32_t ANIM_PARAM_HASH_SKILL_03;
  static const int32_t ANIM_PARAM_HASH_SKILL_04;
  static const int32_t ANIM_PARAM_HASH_FIGHT;
  static const int32_t ANIM_PARAM_HASH_INABILITY;
  // Separate from ANIM_PARAM_HASH_IDLE above: the numbered and the plain form are different
  // members, and setting one parameter does not set the other.
  static const int32_t ANIM_PARAM_HASH_IDLE_01;
  static const int32_t ANIM_PARAM_HASH_IDLE_02;
  static const int32_t ANIM_PARAM_HASH_IDLE_03;
  static const int32_t ANIM_PARAM_HASH_RUN;
  static const int32_t ANIM_PARAM_HASH_WALK;
  static const int32_t ANIM_PARAM_HASH_ATTACK_01;
  static const int32_t ANIM_PARAM_HASH_ATTACK_02;
  static const int32_t ANIM_PARAM_HASH_ATTACK_03;
  // Declared apart from the first four skill hashes, so a list built by copying that block misses
  // this one.
  static const int32_t ANIM_PARAM_HASH_SKILL_05;
  static const int32_t ANIM_PARAM_HASH_SKILLVALUE;
  static const int32_t ANIM_PARAM_HASH_QUEST_01;
  static const int32_t ANIM_PARAM_HASH_QUEST_02;
  // The unit is in each name and changes along the list from MSEC to SEC to MIN. Look for a length
  // under its own unit: 1500 milliseconds is here as MSEC, but 1000 is TIME_SPAN_1_SEC.
  static const runtime::TimeSpan TIME_SPAN_20_MSEC;
  static const runtime::TimeSpan TIME_SPAN_25_MSEC;
  static const runtime::TimeSpan TIME_SPAN_50_MSEC;
  static const runtime::TimeSpan TIME_SPAN_100_MSEC;
  static const runtime::TimeSpan TIME_SPAN_200_MSEC;
  static const runtime::TimeSpan TIME_SPAN_500_MSEC;
  static const runtime::TimeSpan TIME_SPAN_1500_MSEC;
  static const runtime::TimeSpan TIME_SPAN_2500_MSEC;
  static const runtime::TimeSpan TIME_SPAN_1_SEC;
  static const runtime::TimeSpan TIME_SPAN_2_SEC;
  static const runtime::TimeSpan TIME_SPAN_3_SEC;
  static const runtime::TimeSpan TIME_SPAN_5_SEC;
  static const runtime::TimeSpan TIME_SPAN_10_SEC;
  static const runtime::TimeSpan TIME_SPAN_30_SEC;
  static const runtime::TimeSpan TIME_SPAN_60_SEC;
  static const runtime::TimeSpan TIME_SPAN_10_MIN;
  // These are layer numbers, not bit masks. A layer with number 3 has the mask 1 << 3 = 8, so
  // passing the bare number where a mask is wanted would select other layers.
  static const int32_t LAYER_INDEX_DEFAULT;
  static const int32_t LAYER_INDEX_NPC;
  static const int32_t LAYER_INDEX_CHARACTER;
  static const int32_t LAYER_INDEX_MONSTER;
  static const int32_t LAYER_INDEX_FX;
  // Delays for routines, of another type than the time spans above and not interchangeable with
  // them. The names count milliseconds although the type is named for seconds, so 50 here means
  // 0.05 seconds. Being const and shared, one object can serve many waits, and no waiter can
  // change its length for the others.
  static const engine::WaitForSeconds WAIT_FOR_50_MSEC;
  static const engine::WaitForSeconds WAIT_FOR_100_MSEC;
  static const engine::WaitForSeconds WAIT_FOR_200_MSEC;
  static const engine::WaitForSeconds WAIT_FOR_500_MSEC;
  static const engine::WaitForSeconds WAIT_FOR_1000_MSEC;
  static const engine::WaitForSeconds WAIT_FOR_2000_MSEC;
  static const engine::WaitForSeconds WAIT_FOR_3000_MSEC;
  static const engine::WaitForSeconds WAIT_FOR_15000_MSEC;
  static const engine::WaitForSeconds WAIT_FOR_5_MIN;
  // One text builder for the process, main thread only; clear it before use.
  static std::string SB;

  // Deployment values (the publisher's address, the game's number there, the
  // store id and the sign-in identifiers); empty until a deployment sets them.
  static const std::string KORDEN_ON_WEB_API_DOMAIN;
  // The members of this group are const strings, so a deployment has to put its value into the
  // definition; assigning to them while the program runs does not compile.
  static const std::string KORDEN_ON_TERMS_OF_SERVICE;
  static const std::string KORDEN_ON_TERMS_OF_SERVICE_SERVICE;
  static const std::string KORDEN_ON_TERMS_OF_SERVICE_PRIVACY;
  static const std::string APPSTORE_URL;
  static const std::string FACEBOOK_APP_ID;
  static const std::string GOOGLE_OAUTH_CLIENT_ID;

  // Carries the same name as the enclosing namespace. Inside Consts and classes derived from it,
  // VORN:: therefore means this class, and the namespace has to be written ::VORN. From elsewhere
  // in the namespace the members are reached as Consts::VORN::NAME.
  class VORN {
   public:
    // The one member of this class without a value here, so unlike its neighbours it cannot be
    // used as an array size or case label.
    static const int32_t GAME_KEY;
    // The limits do not state their unit. std::string::size() counts bytes, not letters: 14 Hangul
    // syllables take 42 bytes in UTF-8 and would already exceed 40. Use the same way of counting
    // wherever a limit is checked.
    static constexpr int32_t MAX_LENGTH_ACCOUNT_ID = 40;
    static constexpr int32_t MAX_LENGTH_ACCOUNT_PASS = 40;
    static constexpr int32_t MAX_LENGTH_ACCOUNT_KEY = 40;
    static constexpr int32_t MAX_LENGTH_CHARACTER_NAME = 40;
    static constexpr int32_t MAX_LENGTH_FAMILY_NAME = 40;
    static constexpr int32_t MAX_CHATLOG_COUNT = 100;
    static constexpr int32_t MAX_COUNT_TEAM_MEMBER = 3;
    static constexpr int32_t MAX_COUNT_GUILDBATTLE_DECK_COUNT = 3;
    static constexpr int32_t MAX_COUNT_GUILDBATTLE_NOITCE_MESSAGE = 4;
    static constexpr int32_t MAX_COUNT_STANCE = 2;
    static constexpr int32_t MAX_COUNT_STANCE_ABILITY = 5;
    // Four, although the skill hashes above go up to 05. Do not use this count as the upper bound
    // when walking those hashes.
    static constexpr int32_t MAX_COUNT_SKILL = 4;
    static constexpr int32_t MAX_COUNT_FIRST_SELECT_CHARACTER = 10;
    static constexpr int32_t NON_FIGHT_STATE_RETURN_SEC = 5;
    static constexpr int32_t VORN_PVP_TEAMSLOT_CORRECT_VALUE = 100;
    // A power of two, so a knock-out draw halves evenly with no team left over: 16, 8, 4, 2, 1,
    // which is four rounds.
    static constexpr int32_t GUILDBATTLE_TOURNAMENT_MAX_TEAM = 16;
    static constexpr int32_t DEFAULT_GUILD_MARK = 3314669;
    // Both bounds have ten digits. The lower one still fits in 32 bits, but the upper one is above
    // 2147483647, so character indices must stay int64_t all the way; narrowing them would change
    // the larger ones.
    static constexpr int64_t MIN_CHARACTER_INDEX = 1000100100LL;
    static constexpr int64_t MAX_CHARACTER_INDEX = 9999999999LL;
    // The range covers 10000 values when both ends count. Integer division by 10000 gives 1 for
    // each of them, and 20000, the first value past the end, gives 2.
    static constexpr int64_t MIN_BASIC_ATTACK_INDEX = 10000LL;
    static constexpr int64_t MAX_BASIC_ATTACK_INDEX = 19999LL;
    static constexpr float DEFAULT_BLK_DEF_RATE_VALUE = 0.3f;
    // Upper bounds of rising crowd bands, to be tested from the lowest up: 55 is over 40 but not
    // over 60, so it is NORMAL. Testing from the top would put every value under 100 into the last
    // band. Keep the four in ascending order.
    static constexpr float CHANNEL_CROWD_SMOOTH_MAX = 40.0f;
    static constexpr float CHANNEL_CROWD_NORMAL_MAX = 60.0f;
    static constexpr float CHANNEL_CROWD_CONGESTED_MAX = 80.0f;
    static constexpr float CHANNEL_CROWD_SATURATED_MAX = 100.0f;
  };

  // Complete asset names grouped in a nested scope, reached as Consts::Temp::NAME. They have no
  // placeholders to fill.
  class Temp {
   public:
    static constexpr const char* CHARACTER_DUMMY_NAME = "PC_Dummy_01";
    static constexpr const char* WEAPON_DUMMY_NAME = "WPN_Shield_Dummy";
    static constexpr const char* UIATLAS_COMMON_FRAME = "UIAtlas_Common_Frame";
    static constexpr const char* UIATLAS_COMMON_HUD = "UIAtlas_Common_HUD";
    static constexpr const char* UIATLAS_COMMON_POPUP = "UIAtlas_Common_Popup";
    static constexpr const char* UIATLAS_COMMON_BUTTON = "UIAtlas_Common_Button";
    static constexpr const char* UIATLAS_CONTENT_DRAFTCITY = "UIAtlas_Content_DraftCity";
    static constexpr const char* UIATLAS_CONTENT_DUNGEON = "UIAtlas_Content_Dungeon";
    static constexpr const char* UIATLAS_CONTENT_DUNGEONBOSSSKILL = "UIAtlas_Content_DungeonBossSkill";
    static constexpr const char* UIATLAS_CONTENT_EXPEDITION = "UIAtlas_Content_Expedition";
    static constexpr const char* UIATLAS_CONTENT_GACHA = "UIAtlas_Content_Gacha";
    static constexpr const char* UIATLAS_CONTENT_GUILDBOSS = "UIAtlas_Content_GuildBoss";
    static constexpr const char* UIATLAS_CONTENT_MAPMARK = "UIAtlas_Content_MapMark";
    static constexpr const char* UIATLAS_CONTENT_QUESTMARK = "UIAtlas_Content_QuestMark";
    static constexpr const char* UIATLAS_ICON_BUFF = "UIAtlas_Icon_Buff";
    static constexpr const char* UIATLAS_ICON_CHARACTER = "UIAtlas_Icon_Character";
    static constexpr const char* UIATLAS_ICON_ITEM = "UIAtlas_Icon_Item";
    static constexpr const char* UIATLAS_ICON_JOB = "UIAtlas_Icon_Job";
    static constexpr const char* UIATLAS_ICON_PVP = "UIAtlas_Icon_PvP";
    static constexpr const char* UIATLAS_ICON_SKILL = "UIAtlas_Icon_Skill";
    static constexpr const char* UIATLAS_ICON_STANCE = "UIAtlas_Icon_Stance";
    static constexpr const char* UIATLAS_ICON_ABILITY = "UIAtlas_Icon_Ability";
    static constexpr const char* UIATLAS_ICON_ACHIEVEMENT = "UIAtlas_Icon_Achievement";
    static constexpr const char* UIATLAS_ICON_GOODS = "UIAtlas_Icon_Goods";
    static constexpr const char* UIATLAS_ICON_GUILDMARK = "UIAtlas_Icon_GuildMark";
    static constexpr const char* UIATLAS_ICON_PET = "UIAtlas_Icon_Pet";
    static constexpr const char* UIATLAS_ICON_MONSTER = "UIAtlas_Icon_Monster";
    static constexpr const char* UIATLAS_ICON_PEERAGE = "UIAtlas_Icon_Peerage";
    // The asset name joins the two words as TimeSale, so it cannot be derived from the constant by
    // changing case alone.
    static constexpr const char* UIATLAS_ICON_TIME_SALE = "UIAtlas_Icon_TimeSale";
    static constexpr const char* UIATLAS_ICON_EXPEDITION = "UIAtlas_Icon_Expedition";
  };
};

}  // namespace VORN
