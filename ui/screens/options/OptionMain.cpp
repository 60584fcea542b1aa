// The options panel, its account page and the coupon popup.
#include <memory>
#include "engine/OpenShape.h"
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "framework/SecurityPlayerPrefs.h"
#include "framework/Utils.h"
#include "messages/c2s/ItemUse_records.h"
#include "net/tcp/NetworkManager.h"
#include "shell/BuildSettingDocument.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cServerNameTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/screens/options/OptionParts.h"
#include "ui/screens/options/OptionWindows.h"

namespace VORN {

namespace option_main_types {
// Runs the options panel with its five tabbed pages, the account page among them, and the coupon
// popup. The panel shows one page at a time and sets it up afresh when it is shown. On the account
// page, sign-out, withdrawal and account linking run as routines that wait for an answer held in
// shared state, then act through the installed IOptionAccount service or the network manager. Both
// sign-out and a successful withdrawal end at the start scene. The coupon popup sends the typed
// code and turns the reply into a message key.
VORN_REGISTER_TYPE(UIPanel_OptionMain)
VORN_REGISTER_TYPE(UIEntry_OptionAccount)
VORN_REGISTER_TYPE(UIPopup_OptionCoupon)
}  // namespace option_main_types

namespace {

// The one slot behind IOptionAccount::inst and Set. As a function-local static it is built on
// first use, so it is ready even for a caller that runs during static initialization.
std::shared_ptr<IOptionAccount>& OptionAccountSlot() {
  static std::shared_ptr<IOptionAccount> account;
  return account;
}

// The sign-out and withdrawal question. The answer is RightButton (OK) or
// cancel; closing the dialog any other way (its close button, the back key)
// is a cancel, so the waiting flow always ends.
struct OptionConfirmation {
  enum class State { Waiting, Confirmed, Cancelled };
  State state = State::Waiting;
};

// Returns at once, with the state still Waiting unless the dialog has already answered; the caller
// polls it. The two callbacks and the caller share ownership of the answer, so it lives on
// whichever of them goes first. The first answer wins, since both callbacks write only while the
// state is Waiting.
std::shared_ptr<OptionConfirmation> OpenOptionConfirmation(std::string_view contentsKey) {
  auto answer = std::make_shared<OptionConfirmation>();
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = options::L("UI_POPUP_NOTIFICATION_TOP");
  params->contents = options::L(contentsKey);
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // Texts follow the button order, left then right, so OK belongs to RightButton, the only press
  // that confirms.
  params->buttonTexts = {options::L("UI_CANCEL_BUTTON"), options::L("UI_OK_BUTTON")};
  params->onClickAction = [answer](eDialogButtonType pressed) {
    if (answer->state == OptionConfirmation::State::Waiting)
      answer->state = pressed == eDialogButtonType::RightButton ? OptionConfirmation::State::Confirmed
                                                               : OptionConfirmation::State::Cancelled;
    // Closed only after the answer is stored. The other way round, onClosed could find the state
    // still Waiting and turn an OK into a cancel.
    UIManager::CloseWindow<UIPopup_Common>(false);
  };
  params->onClosed = [answer] {
    if (answer->state == OptionConfirmation::State::Waiting) answer->state = OptionConfirmation::State::Cancelled;
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
  return answer;
}

// The debug popup and the auction test panel: developer builds, listed test accounts.
bool OptionSignedInAsTestAccount() {
  DataManager* dm = DataManager::inst();
  return VORN_DEVELOPER_BUILD && dm && dm->isUseCustomDebugUI();
}

}  // namespace

// The pointer is borrowed from the slot and is null until a service is set. A later Set can
// release the service, so fetch it again after a wait instead of keeping it.
IOptionAccount* IOptionAccount::inst() { return OptionAccountSlot().get(); }
void IOptionAccount::Set(std::shared_ptr<IOptionAccount> account) { OptionAccountSlot() = std::move(account); }

// The error code picks the message; the result flag matters only when the code reads SUCCESS. A
// refusal with code 4 gives ERRMSG_COUPON_ALREADY_USE, a refusal with SUCCESS gives
// ERRMSG_COUPON_FAIL, and a code not listed, such as 5, also falls to ERRMSG_COUPON_FAIL.
std::string CouponMessageKey(bool resultSuccess, int32_t errorCode) {
  using C = CouponResponseType;
  // A refused redemption whose code says nothing is a failure, never "success".
  if (!resultSuccess && errorCode == static_cast<int32_t>(C::SUCCESS)) return "ERRMSG_COUPON_FAIL";
  switch (errorCode) {
    case 0: return "MSG_COUPON_SUCCESS";
    case 1:
    case 2: return "ERRMSG_COUPON_UNCONFIRMED";
    case 3: return "ERRMSG_COUPON_NOT_PERIOD";
    case 4: return "ERRMSG_COUPON_ALREADY_USE";
    case 9: return "ERRMSG_COUPON_ALREADY_USE_FAMILY";
    default: return "ERRMSG_COUPON_FAIL";
  }
}

// ---- The panel ------------------------------------------------------------------

void UIPanel_OptionMain::DeclareFields(engine::WidgetFields<UIPanel_OptionMain>& f) {
  f.Field("_btnClose", &UIPanel_OptionMain::_btnClose);
  f.Field("_btnHome", &UIPanel_OptionMain::_btnHome);
  f.Field("_tabs/_tglTitleGame", &UIPanel_OptionMain::_tglTitleGame);
  f.Field("_tabs/_tglTitleBattle", &UIPanel_OptionMain::_tglTitleBattle);
  f.Field("_tabs/_tglTitleBackGround", &UIPanel_OptionMain::_tglTitleBackGround);
  f.Field("_tabs/_tglTitleNotify", &UIPanel_OptionMain::_tglTitleNotify);
  f.Field("_tabs/_tglTitleAccount", &UIPanel_OptionMain::_tglTitleAccount);
  f.Field("_entryOptionGame", &UIPanel_OptionMain::_entryOptionGame);
  f.Field("_entryOptionBattle", &UIPanel_OptionMain::_entryOptionBattle);
  f.Field("_entryOptionBackGround", &UIPanel_OptionMain::_entryOptionBackGround);
  f.Field("_entryOptionNotify", &UIPanel_OptionMain::_entryOptionNotify);
  f.Field("_entryOptionAccount", &UIPanel_OptionMain::_entryOptionAccount);
}

// The order is shared with the tabs array in Start: a tab's index is its page's index. Add or move
// a page in both places, and in the loops that count to 5. An entry may be null, so users of the
// array test it.
std::array<Arvelin::UIEntry*, 5> UIPanel_OptionMain::Pages() const {
  return {_entryOptionGame.Get(), _entryOptionBattle.Get(), _entryOptionBackGround.Get(), _entryOptionNotify.Get(),
          _entryOptionAccount.Get()};
}

engine::Routine UIPanel_OptionMain::Start() {
  engine::Ref<UIPanel_OptionMain> self(this);
  options::BindClick(_btnClose, [self] {
    if (self) self->Back(std::nullopt);
  });
  // Unlike the close button, which goes Back from this panel, this one closes windows down to the
  // home screen.
  options::BindClick(_btnHome, [] { UIManager::CloseWindowToHome(false); });
  const std::array<Arvelin::UIToggle*, 5> tabs = {_tglTitleGame.Get(), _tglTitleBattle.Get(),
                                                  _tglTitleBackGround.Get(), _tglTitleNotify.Get(),
                                                  _tglTitleAccount.Get()};
  for (int32_t page = 0; page < 5; ++page) {
    if (!tabs[page]) continue;
    // Runs for a change to off as well as to on, as the tabs always did.
    tabs[page]->onValueChanged().AddListener([self, page](bool) {
      // Changes that arrive before the first Open are ignored, as no page has been put in its
      // starting state yet.
      if (self && self->_isTglReady) self->ShowPage(page);
    });
  }
  return {};
}

// Hides the other pages before showing the chosen one, then runs Setup, so a page reads current
// data on each visit. The index isn't checked: page must be 0 to 4.
void UIPanel_OptionMain::ShowPage(int32_t page) {
  const auto pages = Pages();
  for (int32_t i = 0; i < 5; ++i)
    if (i != page && pages[i]) pages[i]->Hide();
  if (Arvelin::UIEntry* shown = pages[page]) {
    shown->Show();
    shown->Setup(std::nullopt);
  }
}

VORN_OPEN_SHAPE(UIPanel_OptionMain, Args<>)
void UIPanel_OptionMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  // Set silently, so the tab's listener doesn't run; the first page is shown directly below
  // instead.
  if (_tglTitleGame) _tglTitleGame->SetIsOnWithoutNotify(true);
  const auto pages = Pages();
  // Puts the pages in a known state whatever tab was open last time: the game page active, the
  // other four inactive.
  for (int32_t i = 0; i < 5; ++i)
    if (pages[i]) pages[i]->gameObject()->SetActive(i == 0);
  if (pages[0]) {
    pages[0]->Show();
    pages[0]->Setup(std::nullopt);
  }
  _isTglReady = true;
}

void UIPanel_OptionMain::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  // Sent on every close, whichever page was showing, so listeners don't stay in the touch control
  // state after the panel has gone.
  if (auto* bus = EventManager::inst()) bus->OnOptionTouchControlActive(false);
}

// ---- The account page -------------------------------------------------------------

void UIEntry_OptionAccount::DeclareFields(engine::WidgetFields<UIEntry_OptionAccount>& f) {
  f.Field("_txtUserId", &UIEntry_OptionAccount::_txtUserId);
  f.Field("_txtServerInfo", &UIEntry_OptionAccount::_txtServerInfo);
  f.Field("_txtAccountId", &UIEntry_OptionAccount::_txtAccountId);
  f.Field("_btnAccountIdCopy", &UIEntry_OptionAccount::_btnAccountIdCopy);
  f.Field("_imgPlatformIcon", &UIEntry_OptionAccount::_imgPlatformIcon);
  f.Field("_txtLoginId", &UIEntry_OptionAccount::_txtLoginId);
  f.Field("_txtVersionInfo", &UIEntry_OptionAccount::_txtVersionInfo);
  f.Field("_btnLinkAccount", &UIEntry_OptionAccount::_btnLinkAccount);
  f.Field("_btnCustomerServiceCenter", &UIEntry_OptionAccount::_btnCustomerServiceCenter);
  f.Field("_btnLogOut", &UIEntry_OptionAccount::_btnLogOut);
  f.Field("_btnLeaveMembership", &UIEntry_OptionAccount::_btnLeaveMembership);
  f.Field("_btnCustomDebugUI", &UIEntry_OptionAccount::_btnCustomDebugUI);
  f.Field("_btnTestAuction", &UIEntry_OptionAccount::_btnTestAuction);
  f.Field("_couponArea", &UIEntry_OptionAccount::_couponArea);
  f.Field("_couponArea/_btnCoupon", &UIEntry_OptionAccount::_btnCoupon);
}

// The listeners hold a Ref to the page and test it before use, because a click or reply may come
// when the page no longer exists. Anything that has to wait for an answer goes through StartFlow
// instead of running in the click itself.
void UIEntry_OptionAccount::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_OptionAccount> self(this);
  options::BindClick(_btnAccountIdCopy, [self] {
    if (self && self->_txtAccountId) engine::Clipboard::SetText(self->_txtAccountId->text());
  });
  options::BindClick(_btnLinkAccount, [self] {
    if (self) self->StartFlow(&UIEntry_OptionAccount::LinkAccountProcess);
  });
  options::BindClick(_btnLogOut, [self] {
    if (self) self->StartFlow(&UIEntry_OptionAccount::LogOutProcess);
  });
  // What customer service opens is not settled: the button does nothing.
  options::BindClick(_btnCustomerServiceCenter, [] {});
  options::BindClick(_btnLeaveMembership, [self] {
    if (!self) return;
    DataManager* dm = DataManager::inst();
    // Guests are turned away before a flow starts, so no question is asked and the running count
    // stays as it was.
    if (dm && dm->UserType() == eNetSNSAccessType::GUEST) {
      Utils::OpenMsg("ERRMSG_ACCOUNT_GUEST_NOT_USE");
      return;
    }
    self->StartFlow(&UIEntry_OptionAccount::LeaveMembershipProcess);
  });
  options::BindClick(_btnCoupon, [] { UIManager::OpenWindow<UIPopup_OptionCoupon>(std::nullopt); });
#if VORN_DEVELOPER_BUILD
  options::BindClick(_btnCustomDebugUI, [] {
    // Asked again at the click: the button's visibility dates from the last UpdateUI, and the
    // signed-in account may have changed since.
    if (!OptionSignedInAsTestAccount()) return;
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_CustomDebugUI", Arvelin::UIPopup::StaticType()),
                          std::nullopt);
  });
  // No game screen opens the auction test panel: it sends real register and
  // purchase requests, so only test accounts reach it.
  options::BindClick(_btnTestAuction, [] {
    if (!OptionSignedInAsTestAccount()) return;
    UIManager::OpenWindow(UIManager::ResolveWindowType("Test_AuctionMain", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
  });
#endif
}

// Counts the flow before its routine is created and started, because a flow can finish at once, as
// LinkAccountProcess does without an account service. Each flow must lower the count exactly once
// on every path out; an early co_return that forgets it leaves the count too high for good.
void UIEntry_OptionAccount::StartFlow(engine::Routine (UIEntry_OptionAccount::*flow)()) {
  ++_flowsRunning;
  StartRoutine((this->*flow)());
}

// Missing data shows as empty text, so values from an earlier account don't stay on the page.
void UIEntry_OptionAccount::Setup(const engine::AnyArgs&) {
  DataManager* dm = DataManager::inst();
  options::SetText(_txtAccountId.Get(), dm && dm->AccountId() ? *dm->AccountId() : std::string());
  options::SetText(_txtUserId.Get(), dm ? dm->FamilyName() : std::string());
  std::string server;
  if (const cServerNameTable* names = TableManager::serverNameTable(); names && dm && names->Records()) {
    // The name is asked for only when the table has a record for this world; otherwise the server
    // line stays empty.
    if (names->Records()->Find(cServerNameTable::Key(dm->WorldId()))) server = names->GetServerName(dm->WorldId());
  }
  options::SetText(_txtServerInfo.Get(), server);
  options::SetText(_txtVersionInfo.Get(), "v" + Arvelin::Utils::App::GetAppVersion());
  UpdateUI();
}

// Also called when a link attempt ends, so it reads the user type anew instead of relying on what
// Setup saw. A guest gets the link button and the fixed text GUEST; other types, including NONE
// when there is no DataManager, get the service's login id and no link button.
void UIEntry_OptionAccount::UpdateUI() {
  options::ShowPart(_couponArea, BuildSettingDocument::isShowUseCoupon());
  // The page outlives a sign-out: the test account's tools follow whoever is
  // signed in now (and exist in developer builds only).
  options::ShowPart(_btnCustomDebugUI, OptionSignedInAsTestAccount());
  options::ShowPart(_btnTestAuction, OptionSignedInAsTestAccount());
  DataManager* dm = DataManager::inst();
  const eNetSNSAccessType type = dm ? dm->UserType() : eNetSNSAccessType::NONE;
  if (type == eNetSNSAccessType::GUEST) {
    options::ShowPart(_imgPlatformIcon, false);
    options::SetText(_txtLoginId.Get(), "GUEST");
    options::ShowPart(_btnLinkAccount, true);
    return;
  }
  UpdatePlatformIcon();
  IOptionAccount* account = IOptionAccount::inst();
  options::SetText(_txtLoginId.Get(), account ? account->LoginId() : std::string());
  options::ShowPart(_btnLinkAccount, false);
}

void UIEntry_OptionAccount::UpdatePlatformIcon() {
  DataManager* dm = DataManager::inst();
  const eNetSNSAccessType type = dm ? dm->UserType() : eNetSNSAccessType::NONE;
  const char* sprite = type == eNetSNSAccessType::APPLE    ? "SPR_Icon_Apple"
                       : type == eNetSNSAccessType::GOOGLE ? "SPR_Icon_Google"
                                                           : nullptr;
  // Types other than APPLE and GOOGLE have no sprite here, and the image is left as it is.
  if (!sprite) return;
  engine::Ref<Arvelin::UIImage> icon = _imgPlatformIcon;
  // The callback keeps its own Ref to the image, not to the page, and does nothing if the image
  // has gone or no sprite was found.
  UIManagerSprites::LoadAtlasSprite("UIAtlas_Client_Common", sprite, [icon](engine::Sprite* s) {
    if (icon && s) icon->SetSprite(s);
  });
}

// Goes to the start scene even when no account service is installed; when there is one, it signs
// out first.
void UIEntry_OptionAccount::LogOut() {
  if (IOptionAccount* account = IOptionAccount::inst()) account->Logout();
  NetworkManager::inst().SendToStartScene(true);
}

// Suspends until the dialog is answered or closed. The count is lowered before LogOut, since that
// call leaves for the start scene.
engine::Routine UIEntry_OptionAccount::LogOutProcess() {
  auto answer = OpenOptionConfirmation("UI_ACCOUNT_LOGOUT");
  const engine::WaitUntil waited{[answer] { return answer->state != OptionConfirmation::State::Waiting; }};
  co_await waited;
  --_flowsRunning;
  if (answer->state == OptionConfirmation::State::Confirmed) LogOut();
}

engine::Routine UIEntry_OptionAccount::LinkAccountProcess() {
  IOptionAccount* account = IOptionAccount::inst();
  if (!account) {
    --_flowsRunning;
    co_return;
  }
  // The flow ends when the link ends, linked or not.
  auto done = std::make_shared<int32_t>(0);
  account->Link([done](bool linked) { *done = linked ? 1 : -1; });
  const engine::WaitUntil waited2{[done] { return *done != 0; }};
  co_await waited2;
  --_flowsRunning;
  // Runs for a failed link too; a player who is still a guest simply gets the guest view again.
  UpdateUI();
}

// Only an OK goes on to the request; a cancel leaves the account untouched. The flow counts as
// finished once the question is answered, so the request and its reply run outside the count.
engine::Routine UIEntry_OptionAccount::LeaveMembershipProcess() {
  auto answer = OpenOptionConfirmation("UI_ACCOUNT_WITHDRAWAL");
  const engine::WaitUntil waited3{[answer] { return answer->state != OptionConfirmation::State::Waiting; }};
  co_await waited3;
  --_flowsRunning;
  if (answer->state != OptionConfirmation::State::Confirmed) co_return;
  // Looked up after the wait, not before it: the question can stay open for long, and the service
  // may have been replaced meanwhile.
  IOptionAccount* account = IOptionAccount::inst();
  DataManager* dm = DataManager::inst();
  if (!account || !dm) co_return;
  // The login server deletes the account its token names; UserId only
  // repeats it (the server must not trust it).
  NetPacket::C2LS::sNetSend_LeaveT net;
  net.UserId = dm->AccountId().value_or(std::string());
  net.Pwd = std::string();
  engine::Ref<UIEntry_OptionAccount> self(this);
  account->SendLeave(
      std::move(net),
      [self](std::shared_ptr<NetPacket::C2LS::sNetRecv_LeaveT> reply) {
        if (self) self->RecvLeave(reply);
      },
      // Unsent, refused by HTTP or unreadable: the account stays, and the player hears so.
      [] { Utils::OpenMsg("ERRMSG_TRY_AGAIN"); });
}

// Three outcomes: a guild membership blocks the withdrawal and the message names the world
// concerned, success wipes local data and restarts, and any other result is logged and shown as an
// error. An empty reply is ignored.
void UIEntry_OptionAccount::RecvLeave(const std::shared_ptr<NetPacket::C2LS::sNetRecv_LeaveT>& reply) {
  if (!reply) return;
  if (reply->Result == eNetResultType::ACCOUNT_LEAVE_GUILD_JOIN) {
    const cServerNameTable* names = TableManager::serverNameTable();
    // Without the name table the world's number stands in, so world 3 appears as "3".
    const std::string world = names ? names->GetServerName(reply->WorldId) : std::to_string(reply->WorldId);
    MyDebug::LogNet("RecvtPkt_Leave (ACCOUNT_LEAVE_GUILD_JOIN - " + world + ")");
    const runtime::FormatArg name[] = {runtime::FormatArg(world)};
    Utils::OpenUIPopup_Check("ERRMSG_ACCOUNT_NOT_WITHDRAWAL_GUILD", name);
    return;
  }
  if (reply->Result == eNetResultType::SUCCESS) {
    // The service drops its own record of the account first, then the stored and in-memory
    // settings go, and the scene change comes last.
    if (IOptionAccount* account = IOptionAccount::inst()) account->ForgetWithdrawnAccount();
    // The whole store goes, and the copies held in memory with it, before
    // the start scene reads any: a key outside the settings (the item
    // search history, a skip-today mark) would show the deleted account's
    // traces to the next one.
    Utility::SecurityPlayerPrefs::DeleteAll();
    // Follows the deletion at once, so the emptied store is written out before the scene changes.
    engine::PlayerPrefs::Save();
    if (DataManager* dm = DataManager::inst()) dm->OptionData().Clear();
    NetworkManager::inst().SendToStartScene(true);
    return;
  }
  MyDebug::LogNet("RecvtPkt_Leave (" + std::string(EnumNameeNetResultType(reply->Result)) + ")");
  Utils::OpenErrorMsg(reply->Result);
}

// ---- The coupon popup --------------------------------------------------------------

void UIPopup_OptionCoupon::DeclareFields(engine::WidgetFields<UIPopup_OptionCoupon>& f) {
  f.Field("_btnCancel", &UIPopup_OptionCoupon::_btnCancel);
  f.Field("_btnOk", &UIPopup_OptionCoupon::_btnOk);
  f.Field("_CouponData", &UIPopup_OptionCoupon::_CouponData);
  f.Field("_CouponData/_PlaceHolder", &UIPopup_OptionCoupon::_PlaceHolder);
}

void UIPopup_OptionCoupon::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_OptionCoupon> self(this);
  options::BindClick(_btnOk, [self] {
    if (self) self->OnClick_OkButton();
  });
  options::BindClick(_btnCancel, [] { UIManager::CloseWindow<UIPopup_OptionCoupon>(false); });
}

VORN_OPEN_SHAPE(UIPopup_OptionCoupon, Args<>)
void UIPopup_OptionCoupon::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  if (_CouponData) _CouponData->SetText("");
  options::SetText(_PlaceHolder.Get(), options::L("UI_OPTION_COUPON_INPUT_TEXT"));
}

void UIPopup_OptionCoupon::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  if (_CouponData) _CouponData->SetText("");
}

void UIPopup_OptionCoupon::OnClick_OkButton() {
  const std::string code = _CouponData ? _CouponData->text() : std::string();
  // Only a completely empty field is stopped here. A single space counts as input and is sent,
  // leaving the verdict to the server.
  if (code.empty()) {
    Utils::OpenMsg("ERRMSG_COUPON_NOT_INPUT_TEXT");
    return;
  }
  // The code goes as typed and is never logged (its field is secret).
  engine::Ref<UIPopup_OptionCoupon> self(this);
  NetworkManager::inst().SendCouponRegister(
      code, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_CouponRegisterT> reply) {
        // If the popup has gone by the time the reply comes, neither the close nor the message
        // happens.
        if (self) self->RecvCouponRegister(reply);
      });
}

// Success closes the popup before the message opens. After a refusal it stays open with the typed
// code, so the player can correct it: a refusal with code 3 shows ERRMSG_COUPON_NOT_PERIOD over
// the open popup.
void UIPopup_OptionCoupon::RecvCouponRegister(const std::shared_ptr<NetPacket::C2S::sNetRecv_CouponRegisterT>& reply) {
  if (!reply) return;
  const bool ok = reply->Result == eNetResultType::SUCCESS;
  if (ok) UIManager::CloseWindow<UIPopup_OptionCoupon>(false);
  Utils::OpenMsg(CouponMessageKey(ok, reply->ErrorCode));
}

}  // namespace VORN
