/*
 * Builds the game's messages and popups from string-table keys and hands them to a registered
 * popup service. Keyed messages pass one gate, which drops them while a hold is alive or while the
 * running routine is watched with a hold in this frame. Dialogs skip that gate: each fills a
 * DialogSetup with texts, buttons and closures and opens it in a named window. The closures run
 * later, so they ask for the service again instead of keeping a reference. The hold count and the
 * watch list are plain globals for the main thread. The end of the code binds a button to the
 * items that recharge a limited map.
 */
#include "shell/Utils.h"

#include <array>
#include <cstdint>
#include <vector>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/common/ErrorMessage.h"
#include "runtime/DateTime.h"
#include "runtime/Exceptions.h"
#include "shell/BuildSettingDocument.h"
#include "shell/ConfigManager.h"
#include "shell/MessagesShown.h"
#include "engine/CurrentRoutine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "shell/ClientStateServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapLimitTable.h"

namespace VORN {

namespace {

// Null until SetPopupServices fills it. Popups() tests for that, so other code should go through
// Popups() and not dereference this.
std::shared_ptr<PopupServices>& Registered() {
  static std::shared_ptr<PopupServices> services;
  return services;
}

std::string Game(std::string_view key, std::span<const runtime::FormatArg> args = {}) {
  return TableManager::GetLocalizeString(key, args);
}
std::string Client(std::string_view key, std::span<const runtime::FormatArg> args = {}) {
  return TableManager::GetClientLocalizeString(key, args);
}
// Lets a caller write Game(key, {name}). A call with no arguments goes to the span form through
// its default.
std::string Game(std::string_view key, std::initializer_list<runtime::FormatArg> args) {
  return TableManager::GetLocalizeString(key, args);
}
std::string Client(std::string_view key, std::initializer_list<runtime::FormatArg> args) {
  return TableManager::GetClientLocalizeString(key, args);
}

// A table key, not display text: it has to go through Game() before it becomes a title.
constexpr std::string_view kNotificationTitle = "UI_POPUP_NOTIFICATION_TOP";

// The reset moment the check-box text names; a blank reset time keeps the
// text readable as midnight.
std::string ResetTimeText(PopupServices& p) {
  // A setting that does not exist becomes an empty string here, so it takes the same midnight path
  // as one made of blanks.
  const std::string raw = p.SystemValueText("SYSTEM_RESET_TIME").value_or("");
  const size_t first = raw.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return "00:00:00";
  // The length counts both ends: for " 05:00:00 " first is 1 and the last kept position is 8, so 8
  // - 1 + 1 = 8 characters remain.
  return raw.substr(first, raw.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

using ChargeRecords = std::vector<std::shared_ptr<tbl::cItemFunctionTable_Record>>;

// The charge items of a map limit, in table order; none without the limit record.
std::optional<ChargeRecords> ChargeItems(int64_t limitMapIndex) {
  const cMapLimitTable* limits = TableManager::mapLimitTable();
  cMapLimitTable::RecordPtr limit;
  // TryGetRecord may succeed with a null record, so the pointer is tested as well before its index
  // is read below.
  if (!limits || !limits->TryGetRecord(cMapLimitTable::Key(limitMapIndex), limit) || !limit) return std::nullopt;
  ChargeRecords found;
  const cItemFunctionTable* functions = TableManager::itemFunctionTable();
  // Without the function table the result is an empty list, not nullopt: nullopt stands for an
  // unknown limit alone.
  if (functions && functions->Records())
    for (const auto& entry : *functions->Records())
      if (entry.value->ITEM_FUNCTION_TYPE == eNetItemFunctionType::LIMIT_MAP_CHARGE &&
          entry.value->ITEM_FUNCTION_VALUE_01 == limit->MAP_LIMIT_INDEX)
        found.push_back(entry.value);
  return found;
}

// The records are shared pointers moved into the listener, so they stay alive as long as the
// button holds it, whatever becomes of the table.
void BindClick(engine::Button& button, int64_t limitMapIndex, ChargeRecords records, std::function<void()> action) {
  // The button does only this afterwards; its listeners go with it.
  button.onClick().RemoveAllListeners();
  // The closure is not mutable, so a click passes its captures on as const and cannot empty them;
  // the next click finds the same records and action.
  button.onClick().AddListener([limitMapIndex, records = std::move(records), action = std::move(action)] {
    ClientStateServices::Get().UseChargeItem(limitMapIndex, records, action);
  });
}

}  // namespace

// The value is used as a position, so the names must stay in the enum's numeric order. 8 gives
// "ARENA"; 9 or a negative value gives an empty view.
std::string_view EnumName(eWebServerType value) {
  static constexpr std::array<std::string_view, 9> kNames = {"NONE", "RERAZOVE", "PATCH", "LOGIN", "WORLD_QUEUE",
                                                             "CHAT", "WEB",      "AUCTION", "ARENA"};
  const auto i = static_cast<int32_t>(value);
  return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)] : std::string_view();
}

// Passing null takes the service away again, and Popups() falls back to its neutral one.
void Utils::SetPopupServices(std::shared_ptr<PopupServices> services) { Registered() = std::move(services); }

// The reference does not share ownership: replacing the service can destroy the object behind it.
// Use it within the call and ask again in anything that runs later.
PopupServices& Utils::Popups() {
  static PopupServices neutral;
  return Registered() ? *Registered() : neutral;
}

namespace {

// Raised by CountMessageShown alone. ShowKeyed does not touch it when it passes a message on.
uint64_t g_messagesShown = 0;
int g_messagesHeld = 0;  // holds alive; main thread only

// Routines answering a refusal in the frame it came in; main thread only.
struct AnswerWatch {
  // Never 0, which WatchAnswerOf returns when it has set no watch.
  uint32_t id;
  engine::RoutineHandle routine;
  int frame;
  // hold drops the routine's keyed messages for the frame; shown starts false and is set by
  // CountMessageShown.
  bool hold, shown;
};
std::vector<AnswerWatch> g_answerWatches;
uint32_t g_lastWatch = 0;
constexpr size_t kAnswerWatchLimit = 256;

// The watches of the routine running now in this frame.
template <class F>
void ForCurrentWatches(F&& f) {
  // The usual case is no watch at all, and it ends here without asking for the routine or the
  // frame.
  if (g_answerWatches.empty()) return;
  const engine::RoutineHandle current = engine::CurrentRoutine();
  if (!current) return;
  const int frame = engine::Time::frameCount();
  for (AnswerWatch& w : g_answerWatches)
    if (w.frame == frame && w.routine == current) f(w);
}

// The one way to OpenKeyedMessagePanel. A held message is logged by its key and dropped, not
// queued for later. An empty isAutoClose leaves the choice to the service.
void ShowKeyed(PopupServices& p, std::string_view key, const std::string& text, std::optional<bool> isAutoClose) {
  if (MessagesAreHeld()) {
    MyDebug::Log("Message held back (already told, or a close the player chose): " + std::string(key));
    return;
  }
  p.OpenKeyedMessagePanel(key, text, isAutoClose);
}

}  // namespace

uint64_t MessagesShown() { return g_messagesShown; }
void CountMessageShown() {
  ++g_messagesShown;
  // Credits the message to the routine running at this moment, so this must be called from within
  // that routine. If it has several watches, all of them are marked.
  ForCurrentWatches([](AnswerWatch& w) { w.shown = true; });
}

// A MessagesHeld object holds back every caller, while a watch holds back just its own routine and
// only in the frame it was set.
bool MessagesAreHeld() {
  if (g_messagesHeld > 0) return true;
  bool held = false;
  ForCurrentWatches([&held](const AnswerWatch& w) { held = held || w.hold; });
  return held;
}

uint32_t WatchAnswerOf(engine::RoutineHandle routine, bool hold) {
  const int frame = engine::Time::frameCount();
  // Done before the size test, so the limit counts this frame's watches and old ones cannot use it
  // up.
  std::erase_if(g_answerWatches, [frame](const AnswerWatch& w) { return w.frame != frame; });
  if (!routine || g_answerWatches.size() >= kAnswerWatchLimit) return 0;
  // Skips 0 when the counter wraps: after 4294967295 the first step gives 0 and the second gives
  // 1.
  if (++g_lastWatch == 0) ++g_lastWatch;
  g_answerWatches.push_back({g_lastWatch, routine, frame, hold, false});
  return g_lastWatch;
}

// Must be asked in the frame the watch was set. A watch marked in frame 100 reads as false in
// frame 101, even if it is still in the list.
bool AnswerShown(uint32_t watch) {
  if (watch == 0) return false;
  const int frame = engine::Time::frameCount();
  for (const AnswerWatch& w : g_answerWatches)
    if (w.id == watch) return w.frame == frame && w.shown;
  return false;
}

// Holds nest by counting: with two alive, ending one leaves 1 and messages stay held until the
// second ends too.
MessagesHeld::MessagesHeld() { ++g_messagesHeld; }
MessagesHeld::~MessagesHeld() { --g_messagesHeld; }

// True means the result was recognised, not that the player saw something: the message may be
// log-only or held back. False means nothing was logged or opened here.
bool Utils::OpenErrorMsg(eNetResultType result_) {
  PopupServices& p = Popups();
  const NetPacket::ErrorMessage m = NetPacket::ResolveErrorMessage(
      result_, nullptr, [&p](std::string_view key) { return p.SystemValueInt(key); });
  if (!m.handled) return false;
  MyDebug::LogError(m.logName);
  const std::string text = m.formatArgument ? Game(m.key, {*m.formatArgument}) : Game(m.key);
  if (m.show) ShowKeyed(p, m.key, text, std::nullopt);
  return true;
}

// Returns false only for a 200 that carries a protocol body. A 200 without one from WEB opens the
// general error with 200 as its argument, and a 500 from ARENA opens the same one with 500.
bool Utils::OpenHttpErrorCode(const HttpResult& r) {
  if (r.ErrorCode == 200 && r.hasProtocol) return false;
  // A 200 without a body means no game server only for the arena's requests.
  if (r.ErrorCode == 200 && r.serverType == eWebServerType::ARENA)
    OpenMsg("ERRMSG_ARENA_NOT_EXISTS_GAMESERVER");
  else
    OpenMsg("ERRMSG_WEB_ERROR", {r.ErrorCode});
  return true;
}

void Utils::OpenMsg(std::string_view strKey_, std::span<const runtime::FormatArg> args) {
  if (strKey_.empty()) return;
  // Logged before the gate, so a message that is then held leaves two lines in the log.
  MyDebug::Log("OpenMsg : " + std::string(strKey_), "#FF00FFFF");
  ShowKeyed(Popups(), strKey_, Game(strKey_, args), std::nullopt);
}

void Utils::OpenMsg(bool isAutoClose, std::string_view strKey_, std::span<const runtime::FormatArg> args) {
  if (strKey_.empty()) return;
  ShowKeyed(Popups(), strKey_, Game(strKey_, args), isAutoClose);
}

// Differs from OpenMsg in its source of text: the key is looked up among the client strings.
void Utils::OpenClientMsg(bool isAutoClose, std::string_view strKey_, std::span<const runtime::FormatArg> args) {
  if (strKey_.empty()) return;
  ShowKeyed(Popups(), strKey_, Client(strKey_, args), isAutoClose);
}

void Utils::CloseMsg() { Popups().CloseMessagePanel(); }

void Utils::OpenUIPopup_YesNo(std::function<void(bool)> result_, std::string_view contents_,
                              std::span<const runtime::FormatArg> args) {
  DialogSetup s;
  s.title = Game(kNotificationTitle);
  s.contents = Game(contents_, args);
  s.contentsKey = contents_;
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  s.buttonTexts = {Game("UI_POPUP_DUNGEON_CANCEL_BUTTON"), Game("UI_POPUP_DUNGEON_CHECK_BUTTON")};
  // Right answers true and any other button false. The dialog closes first, so result_ may open
  // another one in the Common window without having it closed by this handler. No onClosed is set,
  // so closing by other means does not reach result_ from here.
  s.onClickAction = [result_ = std::move(result_)](eDialogButtonType b) {
    Popups().CloseDialog(eDialogWindow::Common);
    if (result_) result_(b == eDialogButtonType::RightButton);
  };
  Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

// contents_ is finished text and is shown as given, while title is a key to look up.
void Utils::OpenUIPopUp_CancelOK(std::string contents_, std::function<void(eDialogButtonType)> onAnswer_,
                                 std::string_view title) {
  DialogSetup s;
  s.title = Game(title);
  s.contents = std::move(contents_);
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  s.buttonTexts = {Game("UI_CANCEL_BUTTON"), Game("UI_OK_BUTTON")};
  s.onClickAction = [onAnswer_ = std::move(onAnswer_)](eDialogButtonType b) {
    if (onAnswer_) onAnswer_(b);  // the caller closes
  };
  Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

void Utils::OpenUIPopUp_WebServerDisconnect(std::string_view /*address_ is not shown*/, eWebServerType serverType_,
                                            int32_t uwrResult_, int32_t httpResponseCode_, std::string_view error_,
                                            std::function<void()> onClose_) {
  DialogSetup s;
  s.title = Client("POPUP_TITLE_NOTICE");
  // A server type without a name shows as "()".
  const std::string server = "(" + std::string(EnumName(serverType_)) + ")";
  // The second line carries the raw codes: result 2, response 503 and error "timeout" read
  // "(2:503) timeout".
  s.contents = Client("ERRMSG_SERVER_DISCONNECT", {server}) + "\n" +
               runtime::Format("({0}:{1}) {2}", {uwrResult_, httpResponseCode_, error_}) + "\n";
  s.contentsKey = "ERRMSG_SERVER_DISCONNECT";
  s.buttonType = eDialogButtonType::MiddleButton;
  s.buttonTexts = {Client("UI_BTN_STRING_OK")};
  s.onClickAction = [](eDialogButtonType) { Popups().CloseDialog(eDialogWindow::Common); };
  // onClose_ hangs on the closing, not on the click, whose handler merely asks for the close.
  s.onClosed = [onClose_ = std::move(onClose_)] {
    if (onClose_) onClose_();
  };
  Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

void Utils::OpenUIPopup_UpdateClient() {
  // Set before the dialog opens, so the flag stands whichever way the player leaves it.
  BuildSettingDocument::SetIsUpdateClient(true);
  DialogSetup s;
  s.title = Client("POPUP_TITLE_NOTICE");
  s.contents = Client("UI_UPDATE_TEXT");
  s.buttonType = eDialogButtonType::MiddleButton;
  s.buttonTexts = {Client("UI_BTN_STRING_OK")};
  // AppUpdate has to come before the quit. Closing the dialog quits as well, so neither way leads
  // back into the game.
  s.onClickAction = [](eDialogButtonType) {
    Popups().AppUpdate();
    App::QuitPlayer(100);
  };
  s.onClosed = [] { App::QuitPlayer(); };
  Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

void Utils::OpenUIPopUp_RODOZONotice() { Popups().OpenWindow("UIPopup_CashShop_RodoZO"); }

void Utils::OpenUIPopUp_MaintenanceNotice(std::string_view contents_) {
  DialogSetup s;
  s.title = Game(kNotificationTitle);
  s.contents = Game(contents_);
  s.contentsKey = contents_;
  s.buttonType = eDialogButtonType::MiddleButton;
  s.buttonTexts = {Game("UI_OK_BUTTON")};
  // The button only closes; the quit sits in onClosed, so it follows from the closing itself.
  s.onClickAction = [](eDialogButtonType) { Popups().CloseDialog(eDialogWindow::Common); };
  s.onClosed = [] { App::QuitPlayer(); };
  Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

void Utils::OpenUIPopup_GameQuit() {
  DialogSetup s;
  s.title = Client("UI_GAME_QUIT_TITLE");
  s.contents = Client("UI_GAME_QUIT_TEXT");
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  s.buttonTexts = {Client("UI_BTN_STRING_CANCEL"), Client("UI_BTN_STRING_OK")};
  s.onClickAction = [](eDialogButtonType b) {
    // This dialog lives in its own EndGame window, so the close must name that one and not Common.
    Popups().CloseDialog(eDialogWindow::EndGame);
    if (b == eDialogButtonType::RightButton) {
      // Set before QuitPlayer, so code that runs during the quit already sees it. Cancelling puts
      // it back to false.
      App::IsQuit = true;
      App::QuitPlayer();
    } else {
      App::IsQuit = false;
    }
  };
  Popups().OpenDialog(eDialogWindow::EndGame, std::move(s));
}

void Utils::OpenUIPopup_Check(std::string_view contents_, std::span<const runtime::FormatArg> args) {
  DialogSetup s;
  s.title = Game(kNotificationTitle);
  s.contents = Game(contents_, args);
  s.contentsKey = contents_;
  s.buttonType = eDialogButtonType::MiddleButton;
  s.buttonTexts = {Game("UI_OK_BUTTON")};
  s.onClickAction = [](eDialogButtonType) { Popups().CloseDialog(eDialogWindow::Common); };
  Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

void Utils::OpenUIPopup_MoveShop(int64_t itemIndex_) {
  PopupServices& p = Popups();
  DialogSetup s;
  s.title = Game(kNotificationTitle);
  // Index 0 means no particular item and picks the general text.
  if (itemIndex_ != 0) {
    // An item the table lacks shows its number in place of its name.
    const std::string name = p.ItemName(itemIndex_).value_or(std::to_string(itemIndex_));
    s.contents = Game("UI_POPUP_PIONEER_SLOT_PRICE_LACK_TEXT", {name});
  } else {
    s.contents = Game("UI_MOVE_SHOP");
  }
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  s.buttonTexts = {Game("UI_CANCEL_BUTTON"), Game("UI_OK_BUTTON")};
  // Does not capture p: the service may be replaced while the dialog is open, which would leave
  // the reference dangling.
  s.onClickAction = [](eDialogButtonType b) {
    Popups().CloseDialog(eDialogWindow::Common);
    if (b == eDialogButtonType::RightButton && Popups().CheckCashShopOpen()) Popups().OpenWindow("UIPanel_CashShopMain");
  };
  p.OpenDialog(eDialogWindow::Common, std::move(s));
}

void Utils::OpenCheckBoxPopup(const std::string& configKey_, std::string title_, std::string contents_,
                              eDialogButtonType buttonType_, std::function<void()> clickAct_) {
  using Category = ConfigManager::Category;
  if (ConfigManager::HasKey(Category::USER, configKey_)) {
    // A text that no longer reads as a time counts as expired.
    bool silenced = false;
    try {
      // The stored text is the moment the silence ends, so the popup stays away only while that
      // lies in the future.
      silenced = Arvelin::Extensions::ToDateTimeUtc(ConfigManager::GetString(Category::USER, configKey_)) >
                 runtime::DateTime::UtcNow();
    } catch (const runtime::Exception&) {
    }
    if (silenced) {
      // A silenced popup counts as agreed: the action runs at once, before this function returns.
      if (clickAct_) clickAct_();
      return;
    }
  }
  DialogSetup s;
  s.title = std::move(title_);
  s.contents = std::move(contents_);
  s.buttonType = buttonType_;
  if (buttonType_ == eDialogButtonType::MiddleButton)
    s.buttonTexts = {Game("UI_OK_BUTTON")};
  else
    s.buttonTexts = {Game("UI_CANCEL_BUTTON"), Game("UI_OK_BUTTON")};
  // The left button just closes. The middle one counts as consent because it is the only button in
  // the single-button layout.
  s.onClickAction = [clickAct_](eDialogButtonType b) {
    Popups().CloseDialog(eDialogWindow::Consent);
    if ((b == eDialogButtonType::RightButton || b == eDialogButtonType::MiddleButton) && clickAct_) clickAct_();
  };
  s.onClickCheckBoxFunc = [configKey_](bool checked) {
    if (!checked) return;
    // The silence ends at the reset time on the next UTC date, not after 24 hours. With a reset of
    // 05:00:00, ticking at 22:10 gives 6 h 50 min and ticking at 01:00 gives 28 h. The space that
    // ends the format separates date and time.
    const runtime::DateTime tomorrow = runtime::DateTime::UtcNow().AddDays(1);
    ConfigManager::SetString(Category::USER, configKey_, tomorrow.ToString("yyyy-MM-dd ") + ResetTimeText(Popups()));
  };
  s.onClosed = [] { Popups().CloseDialog(eDialogWindow::Consent); };
  Popups().OpenDialog(eDialogWindow::Consent, std::move(s));
}

void Utils::OpenPopup_DugeonChargeTicket(engine::Button& uibutton_, int64_t limitMapIndex_,
                                         std::function<void()> action_) {
  // A given limit binds the button and leaves its visibility alone. With 0 the current map's limit
  // is used, and the button is also shown or hidden.
  if (limitMapIndex_ != 0) {
    std::optional<ChargeRecords> records = ChargeItems(limitMapIndex_);
    // With nothing to charge the button keeps the listeners it had.
    if (!records || records->empty()) return;
    BindClick(uibutton_, limitMapIndex_, std::move(*records), std::move(action_));
    return;
  }
  const cMapBasicTable* maps = TableManager::mapBasicTable();
  cMapBasicTable::RecordPtr map;
  if (!maps || !maps->TryGetRecord(cMapBasicTable::Key(ClientStateServices::Get().curMapIndex()), map) || !map) return;
  std::optional<ChargeRecords> records = ChargeItems(map->mapLimitIndex);
  // An unknown limit and an empty list both hide the button. A hidden button is not rebound.
  const bool show = records && !records->empty();
  if (uibutton_.gameObject()) uibutton_.gameObject()->SetActive(show);
  if (show) BindClick(uibutton_, map->mapLimitIndex, std::move(*records), std::move(action_));
}

}  // namespace VORN
