/*
 * Lists the maps and actions of the game's main action set and turns them into one typed wrapper
 * class. Each per-map list is a macro that takes another macro and applies it to every action, so
 * the same list yields fields, accessors, callback methods and name lookups. The map list at the
 * end ties these together, and the class body expands it.
 */
#pragma once
// The game's own action maps, owned by the input manager for the life of
// the process.
#include "presentation/input/InputActionWrapper.h"

// Each name becomes both an identifier and the string looked up in the document, so the spelling
// must match there exactly or construction throws.
#define VORN_IA_PLAYER_CONTROLS(A, Map) A(Map, Movement) A(Map, Action)
#define VORN_IA_CAMERA_CONTROLS(A, Map)                                                           \
  A(Map, PrimaryTouchContact) A(Map, PrimaryTouchPosition) A(Map, PrimaryTouchDelta)              \
  A(Map, SecondaryTouchContact) A(Map, SecondaryTouchPosition) A(Map, SecondaryTouchDelta)
// These names also occur in the camera list; the fields do not clash because the map name is part
// of each one.
#define VORN_IA_PICKING_CONTROLS(A, Map) A(Map, PrimaryTouchContact) A(Map, PrimaryTouchPosition)
#define VORN_IA_TOUCH_CONTROLS(A, Map) A(Map, TouchPoint)
// A receiver for this map must implement a handler for all 44 actions and holds 132 subscriptions,
// three per action. They are stored in list order, so Main_GoHome, the second entry, owns ids 3 to
// 5.
#define VORN_IA_UI_CONTROLS(A, Map)                                                                      \
  A(Map, Main_Party) A(Map, Main_GoHome) A(Map, Main_MiniMap) A(Map, Main_Account) A(Map, Main_ChatLog)  \
  A(Map, Main_Letter) A(Map, Main_Inven) A(Map, Main_Radar) A(Map, Main_BattleStatChange)                \
  A(Map, Main_TeamSeperate) A(Map, Main_ShortItem01) A(Map, Main_ShortItem02) A(Map, Main_ShortItem03)   \
  A(Map, Main_ShortItem04) A(Map, Menu_CharacterInfo) A(Map, Menu_TeamSetting) A(Map, Menu_TradeShop)    \
  A(Map, Menu_Mission) A(Map, Menu_Achievements) A(Map, Menu_Rank) A(Map, Menu_Guild) A(Map, Menu_Pet)   \
  A(Map, Menu_Collection) A(Map, Menu_EquipTrade) A(Map, Menu_Dungeon) A(Map, Menu_Setting)              \
  A(Map, Select_First_Character) A(Map, Select_Second_Character) A(Map, Select_Third_Character)          \
  A(Map, Fir_Skill01) A(Map, Fir_Skill02) A(Map, Fir_Skill03) A(Map, Fir_Skill04) A(Map, Sec_Skill01)    \
  A(Map, Sec_Skill02) A(Map, Sec_Skill03) A(Map, Sec_Skill04) A(Map, Thir_Skill01) A(Map, Thir_Skill02)  \
  A(Map, Thir_Skill03) A(Map, Thir_Skill04) A(Map, BindingKey) A(Map, SavingMode) A(Map, Menu_PVP)
#define VORN_IA_COMBINDED_CONTROLS(A, Map)                                                         \
  A(Map, Fir_Character_ChangeStance) A(Map, Sec_Character_ChangeStance)                           \
  A(Map, Thir_Character_ChangeStance) A(Map, RightShift)
#define VORN_IA_OBSERVER_CONTROLS(A, Map)                                                          \
  A(Map, TargetChange1) A(Map, TargetChange2) A(Map, TargetChange3) A(Map, TargetChange4)          \
  A(Map, TargetChange5) A(Map, TargetChange6) A(Map, TargetChange7) A(Map, ResetUI) A(Map, MemberUI)
#define VORN_IA_CHEAT_CONTROLS(A, Map) A(Map, CheatGetStringKey)

// Expanded twice by the class body: once to look up maps and actions in the constructor, once to
// declare the members. A new map needs its own action list and an entry here.
#define VORN_IA_VORN_MAPS(M, W)                                                                    \
  M(W, PlayerControls, VORN_IA_PLAYER_CONTROLS)                                                   \
  M(W, CameraControls, VORN_IA_CAMERA_CONTROLS)                                                   \
  M(W, PickingControls, VORN_IA_PICKING_CONTROLS)                                                 \
  M(W, TouchControls, VORN_IA_TOUCH_CONTROLS)                                                     \
  M(W, UIControls, VORN_IA_UI_CONTROLS)                                                           \
  M(W, ComBindedControls, VORN_IA_COMBINDED_CONTROLS)                                             \
  M(W, ObserverControls, VORN_IA_OBSERVER_CONTROLS)                                               \
  M(W, CheatControls, VORN_IA_CHEAT_CONTROLS)

namespace VORN {

class InputAction_VORN final : public InputActionWrapper {
  VORN_INPUT_WRAPPER_BODY(InputAction_VORN, VORN_IA_VORN_MAPS)
};

}  // namespace VORN
