// The keyboard hot keys of the "UIControls" map: the key decides, not the
// action's name. One table of keys, the gates each passes in order, and
// the window it toggles or opens.
#include <array>
#include <string>

#include "engine/input/InputActions.h"
#include "engine/input/InputDevices.h"
#include "framework/MyDebug.h"
#include "presentation/input/InputManager.h"
#include "presentation/input/InputServices.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cInventoryData.h"
#include "state/cUserPawnData.h"
#include "state/models/cAuctionData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "messages/common/InstanceRecords_generated.h"
#include "net/chat/ChatLog.h"

namespace VORN {

using engine::KeyCode;

namespace {

IInputWindows& KeyWindows() { return InputServices::Windows(); }
IInputHud& Hud() { return InputServices::Hud(); }
// This is what "the field HUD is shown" means in the gates below; a panel that is loaded but
// hidden does not count.
bool HudShown() { return KeyWindows().IsShown("UIPanel_RunMain"); }

// What a window key checks, in the order its row lists them; the first
// that fails ends the key.
enum class Gate : uint8_t {
  // As the first enumerator it is zero, so gate slots a row leaves out are value-initialised to
  // End and stop the loop in PassGates.
  End,
  AuctionReceived,  // nothing until the auction model has its data
  Contents,         // the row's contents are open
  // The rows that have this gate list it before Hud. With the order reversed, a key could not
  // close its own window while the field HUD is hidden behind it.
  Toggle,           // the window is shown: close down to the field HUD
  InstanceMsg,      // in an instance: "ERRMSG_DUNGEON_PLAY_NOT_FUNCTION" (message)
  InstanceSystem,   // in an instance: the same text in the system message panel
  Hud,              // the field HUD is shown
  NoBlockingPopups, // none of the battle pass, event and party list popups open
  NotFighting,      // no own pawn in fight mode, else "ERRMSG_COMBAT_STATE_TEAMSETTING"
  NotGvg,           // not on a guild-battle map, else "UI_LIMIT_MAP_NOT_USE_CONTENT"
};

// What a window key hands the window, and what it does around the open.
enum class Extra : uint8_t { None, MailAction, LongZero, Whisper, GuildChoice, HideMenuFirst, LeaderInfo, MapIndex };

struct HotKeyRow {
  KeyCode key;
  const char* window;
  // There is room for five gates. A row that fills all five, like LeftBracket, has no End and
  // finishes by running off the array.
  std::array<Gate, 5> gates;
  // Read by the Contents gate alone, so a row with -1 must not list that gate, or -1 would be cast
  // to eContentsType and looked up.
  int32_t contents;  // eContentsType, -1 for none
  bool menu;         // then close the full-screen menu, keeping the right HUD
  Extra extra;
};

// Turns the scoped enum into a plain number, so that a row can also hold -1.
constexpr int32_t C(eContentsType t) { return static_cast<int32_t>(t); }
using G = Gate;

// Gate order decides what the player sees. In an instance with the HUD hidden, LeftBracket still
// shows its message because InstanceMsg precedes Hud, while B ends silently because Hud comes
// first. RunHotKey takes the first row that matches, so a second row for the same key would never
// run. The same goes for a row for Tab, F, H, R or Period, which its switch answers earlier.
constexpr HotKeyRow kHotKeys[] = {
    {KeyCode::Semicolon, "UIPanel_CollectionBookMain", {G::Toggle, G::Hud, G::Contents}, C(eContentsType::COLLECTION), true, Extra::None},
    {KeyCode::Comma, "UIPanel_Account_Info", {G::Toggle, G::Hud}, -1, false, Extra::None},
    {KeyCode::Slash, "UIPanel_MailMain", {G::Toggle, G::Hud, G::Contents}, C(eContentsType::MAIL), true, Extra::MailAction},
    {KeyCode::LeftBracket, "UIPanel_AuctionMain", {G::AuctionReceived, G::Toggle, G::InstanceMsg, G::Hud, G::Contents}, C(eContentsType::AUCTION), true, Extra::None},
    {KeyCode::RightBracket, "UIPanel_PvPLobby", {G::Contents, G::Toggle, G::InstanceSystem, G::Hud}, C(eContentsType::ARENA), true, Extra::None},
    {KeyCode::B, "UIPanel_Dungeon", {G::Toggle, G::Hud, G::InstanceMsg}, -1, true, Extra::LongZero},
    {KeyCode::C, "UIPopup_ChatMain", {G::Hud}, -1, false, Extra::Whisper},
    {KeyCode::G, "UIPanel_GuildLobby", {G::Hud, G::Contents, G::InstanceSystem}, C(eContentsType::GUILD), true, Extra::GuildChoice},
    {KeyCode::I, "UIPopup_InventoryMain_New", {G::Toggle, G::Hud, G::NoBlockingPopups}, -1, false, Extra::HideMenuFirst},
    {KeyCode::J, "UIPanel_MissionMain", {G::Toggle, G::Hud, G::Contents}, C(eContentsType::MISSION), true, Extra::None},
    {KeyCode::K, "UIPanel_CharacterManage_New", {G::Toggle, G::Hud}, -1, true, Extra::LeaderInfo},
    {KeyCode::L, "UIPanel_RankMain", {G::Toggle, G::Hud}, -1, true, Extra::None},
    {KeyCode::M, "UIPanel_ZoneMap", {G::Toggle, G::Hud}, -1, false, Extra::MapIndex},
    {KeyCode::O, "UIPanel_OptionMain", {G::Toggle, G::Hud}, -1, true, Extra::None},
    {KeyCode::P, "UIPanel_PetMain", {G::Toggle, G::Hud, G::Contents}, C(eContentsType::PET), true, Extra::None},
    {KeyCode::T, "UIPanel_TeamManage", {G::Toggle, G::Hud, G::Contents, G::NotFighting}, C(eContentsType::TEAM_SETTING), true, Extra::None},
    {KeyCode::U, "UIPanel_AchievementMain", {G::Toggle, G::Hud, G::Contents}, C(eContentsType::ACHIEVEMENT), true, Extra::None},
    {KeyCode::V, "UIPanel_EquipChange", {G::Toggle, G::Hud}, -1, true, Extra::None},
    {KeyCode::Z, "UIPanel_SavingMode", {G::NotGvg, G::Hud}, -1, true, Extra::None},
};

// Keys of this map left out here still reach RunHotKey on a guild-battle map: M has its own branch
// there, and Z gets as far as the NotGvg gate, which tells the player why nothing opens. Period
// and H are listed although they have no row, because the switch in RunHotKey would otherwise run
// them.
constexpr KeyCode kBlockedOnGvg[] = {KeyCode::Semicolon, KeyCode::Comma, KeyCode::Period, KeyCode::Slash,
                                     KeyCode::LeftBracket, KeyCode::RightBracket, KeyCode::B, KeyCode::G,
                                     KeyCode::H, KeyCode::I, KeyCode::J, KeyCode::K, KeyCode::L,
                                     KeyCode::P, KeyCode::T, KeyCode::U, KeyCode::V};

// The system message panel with the localised text.
void SystemMessage(std::string_view key) {
  // The same key goes in twice, once as the panel's key and once to look up the text it shows.
  Utils::Popups().OpenKeyedMessagePanel(key, TableManager::GetLocalizeString(key, {}), std::nullopt);
}

// The common dialog asking to use a soul crystal; OK uses one.
void SoulCrystalDialog(std::function<void()> onOk) {
  DialogSetup s;
  s.title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP", {});
  s.contents = TableManager::GetLocalizeString("SOULCRYSTAL_DIE_USE", {});
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // The texts stand in the order of the buttons, left then right, so OK is the right button that
  // the click handler below tests for.
  s.buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON", {}),
                   TableManager::GetLocalizeString("UI_OK_BUTTON", {})};
  // The callback is moved into the handler because the click comes after this function has
  // returned. Either button closes the dialog; the right one then runs onOk, after the close, so
  // that whatever onOk opens is not closed along with it.
  s.onClickAction = [onOk = std::move(onOk)](eDialogButtonType button) {
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (button == eDialogButtonType::RightButton && onOk) onOk();
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

// Without a DataManager the answer is no, so the instance gates let the key pass.
bool InInstance() {
  DataManager* dm = DataManager::inst();
  return dm && dm->IsCurInstanceMap();
}

bool OnGvg() {
  DataManager* dm = DataManager::inst();
  return dm && dm->IsCurZoneGvg();
}

// Fails closed: if the table is missing, the contents count as locked and the Contents gate ends
// the key without a message.
bool ContentsOpen(int32_t contents) {
  const auto* open = TableManager::contentsOpenTable();
  return open && open->CheckOpenContents(static_cast<eContentsType>(contents));
}

// May be null, so callers have to test the result before they use it.
std::shared_ptr<cUserPawnData> LeaderData() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->GetUserPawnData(dm->LeaderUid()) : nullptr;
}

// Runs the row's gates; false when one ended the key.
bool PassGates(const HotKeyRow& row) {
  IInputWindows& w = KeyWindows();
  for (Gate gate : row.gates) {
    switch (gate) {
      case Gate::End:
        return true;
      case Gate::AuctionReceived: {
        DataManager* dm = DataManager::inst();
        // Ends the key silently. It comes first in the auction row, so until the data is there the
        // key does not even close the window.
        if (!dm || !dm->AuctionData().IsRecvPkt) return false;
        break;
      }
      case Gate::Contents:
        if (!ContentsOpen(row.contents)) return false;
        break;
      case Gate::Toggle:
        // Closing is the whole effect of this press, so the gate reports false; true would let
        // OpenRow open the window again at once.
        if (w.IsShown(row.window)) {
          w.CloseWindowToHome();
          return false;
        }
        break;
      case Gate::InstanceMsg:
        if (InInstance()) {
          Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
          return false;
        }
        break;
      case Gate::InstanceSystem:
        if (InInstance()) {
          SystemMessage("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
          return false;
        }
        break;
      case Gate::Hud:
        if (!HudShown()) return false;
        break;
      case Gate::NoBlockingPopups:
        // Any one of the three popups being open is enough to end the key, and no message is
        // shown.
        if (w.HasOpenWindow("UIPopup_BattlePass") || w.HasOpenWindow("UIPopup_EventMain") ||
            w.HasOpenWindow("UIPopup_PartyList"))
          return false;
        break;
      case Gate::NotFighting: {
        DataManager* dm = DataManager::inst();
        // Without a DataManager no fight is assumed and the key goes on.
        if (dm && dm->IsMyPawnsAnyFightMode().Value()) {
          Utils::OpenMsg("ERRMSG_COMBAT_STATE_TEAMSETTING");
          return false;
        }
        break;
      }
      case Gate::NotGvg:
        if (OnGvg()) {
          Utils::OpenMsg("UI_LIMIT_MAP_NOT_USE_CONTENT");
          return false;
        }
        break;
    }
  }
  // Reached when all five slots held real gates and each of them passed.
  return true;
}

// Expects PassGates to have returned true for the row, as it tests none of the gates itself. The
// order is: prepare the arguments, open the window, then tidy up the HUD around it.
void OpenRow(const HotKeyRow& row) {
  IInputWindows& w = KeyWindows();
  // A copy, because GuildChoice may put another window name in place of the row's.
  std::string window = row.window;
  engine::AnyArgs args;
  switch (row.extra) {
    case Extra::None:
      break;
    case Extra::MailAction:
      // The call does its work on the HUD and its result becomes the window's single argument, so
      // it has to run before the open.
      args = engine::AnyList{Hud().MailRedDotOff()};
      break;
    case Extra::LongZero:
      // The braces fix the element type at 64 bits; a plain 0 would be stored as an int.
      args = engine::AnyList{int64_t{0}};
      break;
    case Extra::Whisper:
      // Sets the chat type before the popup opens. If no whisper chat is open, the type stays as
      // it was and the popup opens all the same.
      if (Hud().IsOpenWhisperChat())
        if (DataManager* dm = DataManager::inst()) dm->SetPrintChatType(eChatType::WHISPER);
      break;
    case Extra::GuildChoice: {
      DataManager* dm = DataManager::inst();
      // A guild uid of 0 means no guild and leads to the matching window, as does a missing
      // DataManager.
      window = dm && dm->GuildData().Uid() != 0 ? "UIPanel_GuildLobby" : "UIPanel_GuildMatching";
      break;
    }
    case Extra::HideMenuFirst:
      // The menu goes away before the open instead of after it, and the right HUD is not kept. The
      // row's menu flag is false, so the call at the end does not follow with other values.
      Hud().DisplayMainMenu(false, false);
      break;
    case Extra::LeaderInfo: {
      std::shared_ptr<cUserPawnData> leader = LeaderData();
      // UIEntry_CharacterInfo.TYPE.Character.
      args = engine::AnyList{leader ? leader->CharacterData() : nullptr, int32_t{1}};
      break;
    }
    case Extra::MapIndex: {
      DataManager* dm = DataManager::inst();
      args = engine::AnyList{int64_t{dm ? dm->curMapIndex() : 0}};
      break;
    }
  }
  w.OpenWindow(window, std::move(args));
  // The alarm on the hero button is cleared once the window has been opened, since the player is
  // now looking at what it announced.
  if (row.extra == Extra::LeaderInfo)
    if (DataManager* dm = DataManager::inst()) dm->HideRunMainPanelMenuAlarm(ePanelBtnType::HERO);
  if (row.menu) Hud().DisplayMainMenu(false, true);
}

// M on a guild-battle map: the battle map, while the battle waits or runs.
void GuildBattleMapKey() {
  IInputWindows& w = KeyWindows();
  // Closing is tested before the battle state, so the map can still be closed after the battle has
  // left the three running states.
  if (w.IsShown("UIPopup_GuildBattleMap")) {
    w.CloseWindowToHome();
    return;
  }
  // An empty state counts as not running, so the key then opens nothing.
  const std::optional<eNetInstanceState> state = InputServices::ZoneWorld().InstanceState();
  const bool running = state && (*state == eNetInstanceState::WAIT || *state == eNetInstanceState::START ||
                                 *state == eNetInstanceState::START_BOSS);
  // The ready panel has to be loaded but no longer shown; while it is on screen the map stays
  // closed.
  if (running && w.IsLoaded("UIPanel_GuildBattleReady") && !w.IsShown("UIPanel_GuildBattleReady"))
    w.OpenWindow("UIPopup_GuildBattleMap", std::nullopt);
}

}  // namespace

// Outside guild-battle maps no key is blocked, and the list is not consulted.
bool InputManager::IsNoUseKey(KeyCode key_) {
  if (!OnGvg()) return false;
  for (KeyCode k : kBlockedOnGvg)
    if (k == key_) return true;
  return false;
}

void InputManager::RunFieldKey(KeyCode key_, bool& handled_) {
  const auto code = static_cast<int32_t>(key_);
  // Set up front and taken back in the last branch. A key that belongs here counts as handled even
  // if no EventManager exists to hear it.
  handled_ = true;
  auto skill = [](int32_t main, int32_t sub) {
    if (EventManager* bus = EventManager::inst()) bus->OnInputHotKeySkill(main, sub);
  };
  // Relies on Alpha1 to Alpha8 having consecutive codes. They fill two groups of four: Alpha6
  // gives n = 5, so main 1 and sub 1.
  if (key_ >= KeyCode::Alpha1 && key_ <= KeyCode::Alpha8) {
    const int32_t n = code - static_cast<int32_t>(KeyCode::Alpha1);
    skill(n / 4, n % 4);
  } else if (key_ == KeyCode::Alpha9 || key_ == KeyCode::Alpha0 || key_ == KeyCode::Minus || key_ == KeyCode::Equals) {
    // The third group is spelled out key by key instead of by subtraction, because 9, 0, minus and
    // equals do not follow one another as codes: Alpha0 gives main 2, sub 1.
    skill(2, key_ == KeyCode::Alpha9 ? 0 : key_ == KeyCode::Alpha0 ? 1 : key_ == KeyCode::Minus ? 2 : 3);
  } else if (key_ >= KeyCode::F1 && key_ <= KeyCode::F3) {
    SelectCharacter(code - static_cast<int32_t>(KeyCode::F1));
  } else if (key_ >= KeyCode::F5 && key_ <= KeyCode::F8) {
    // F5 to F8 become slots 0 to 3, so F7 is slot 2. F4 falls between the two ranges and stays
    // unhandled.
    const int32_t slot = code - static_cast<int32_t>(KeyCode::F5);
    if (EventManager* bus = EventManager::inst()) bus->OnInputHotKeyQuickSlot(slot);
  } else {
    handled_ = false;
  }
}

// True means the key belongs to this map, even if a gate or the hidden HUD kept it from doing
// anything; false means no entry was found.
bool InputManager::RunHotKey(KeyCode key_) {
  switch (key_) {
    case KeyCode::Tab:
      if (HudShown()) Hud().PressChangeSelectModeButton();
      return true;
    case KeyCode::F:
      if (HudShown()) Hud().PressAutoButton();
      return true;
    case KeyCode::H:
      if (HudShown()) Hud().PressHomeButton();
      return true;
    case KeyCode::R:
      if (HudShown()) Hud().RadarKey();
      return true;
    case KeyCode::Period:
      if (HudShown()) Hud().OpenPartyUI();
      return true;
    case KeyCode::M:
      // On a guild-battle map M never reaches its table row; elsewhere it leaves the switch and
      // opens the zone map from the table.
      if (OnGvg()) {
        GuildBattleMapKey();
        return true;
      }
      break;
    default:
      break;
  }
  for (const HotKeyRow& row : kHotKeys)
    if (row.key == key_) {
      if (PassGates(row)) OpenRow(row);
      return true;
    }
  return false;
}

namespace {

// F1 to F3 with Ctrl held are the stance keys of the combined map, whose
// actions hear the key after this map's: the plain key is part of the
// combination and does nothing here.
bool IsStanceCombination(KeyCode key) {
  if (key != KeyCode::F1 && key != KeyCode::F2 && key != KeyCode::F3) return false;
  // Asks the devices for the state of both Ctrl keys, because the event itself carries just the
  // function key.
  return engine::input::InputDevices::IsKeyPressed(KeyCode::LeftControl) ||
         engine::input::InputDevices::IsKeyPressed(KeyCode::RightControl);
}

}  // namespace

void InputManager::PlayerControlsKey(const Context& context_) {
  if (!isUseInput()) return;
  // StartCombindedControlsKey sets this flag. It swallows one press and is cleared in doing so, so
  // the next press works normally.
  if (_isCombindedLeftShiftKey) {
    _isCombindedLeftShiftKey = false;
    return;
  }
  if (context_.control.device() == engine::input::DeviceKind::Keyboard && IsStanceCombination(context_.control.keyCode()))
    return;
  IInputWindows& w = KeyWindows();
  if (w.IsShown("UIPopup_PartyMain") || w.IsShown("UIPopup_ChatMain") || w.IsShown("UIPanel_CutSceneSkip")) return;
  // Loaded is enough here. Requiring the HUD to be shown would stop the Toggle gates from closing
  // a window that hides it.
  if (!w.IsLoaded("UIPanel_RunMain")) return;
  if (w.IsShown("UIPanel_SavingMode")) return;
  if (context_.control.device() != engine::input::DeviceKind::Keyboard) return;
  const KeyCode key = context_.control.keyCode();
  MyDebug::Log([&] { return "###Solo Controls keyCode :: " + context_.control.path(); });
  // Field keys come before the guild-battle block, so skills, character choice and quick slots
  // keep working there. With the HUD hidden, those keys fall through to RunHotKey and find no
  // entry.
  if (HudShown()) {
    bool handled = false;
    RunFieldKey(key, handled);
    if (handled) return;
  }
  if (IsNoUseKey(key)) {
    // Blocked keys leave the swallow flag alone.
    MyDebug::Log([&] { return "###Solo Controls keyCode :: " + context_.control.path(); });
    return;
  }
  RunHotKey(key);
}

void InputManager::SelectCharacter(int32_t slot_) {
  // Checked here as well as in PlayerControlsKey, so that a call from elsewhere meets the same
  // gate.
  if (!isUseInput()) return;
  DataManager* dm = DataManager::inst();
  if (!dm || slot_ < 0 || slot_ >= static_cast<int32_t>(dm->UserPawnDatas().size())) return;
  // Refuses while the HUD is loaded but hidden; if it is not loaded at all, the choice goes on.
  if (KeyWindows().IsLoaded("UIPanel_RunMain") && !HudShown()) return;
  const std::shared_ptr<cUserPawnData>& pawn = dm->UserPawnDatas()[static_cast<size_t>(slot_)];
  if (!pawn || pawn->IsCharacterEmpty()) return;
  // A living character is asked for as leader at once. The rest of the method deals with a dead
  // one, which needs a soul crystal first.
  if (pawn->Hp() > 0) {
    dm->SendPkt_ChangeLeader(pawn->CharUid(), false);
    return;
  }
  std::shared_ptr<cItemData> crystal;
  if (!dm->inventoryData().TryGetItemFromTableIndex(SystemSettingDocument::SOUL_CRYSTAL_TABLE_INDEX(), crystal)) {
    SystemMessage("ERRMSG_NOT_HERO_CHANGE");
    return;
  }
  // Tested after the crystal, so on a guild-battle map a player without one gets the panel about
  // the hero change, not this message.
  if (dm->IsCurZoneGvg()) {
    Utils::OpenMsg("ERRMSG_MAIL_NOT_USE_PLACE");
    return;
  }
  // The shared pointer keeps the item data alive while the dialog waits. The DataManager is
  // fetched again on the click, as it may be gone by then.
  SoulCrystalDialog([crystal] {
    if (DataManager* d = DataManager::inst()) d->Check_ItemUse(crystal, 1, nullptr, false);
  });
}

}  // namespace VORN
