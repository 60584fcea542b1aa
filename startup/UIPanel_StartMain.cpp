/*
 * Runs the title screen: patch progress, sign-in, server choice and the background video. Init
 * calls BindRoad to build a login helper and a connect helper, which hold the sign-in and
 * connection state; clicks are passed on to them, and they reach the panel's widgets and popups
 * through hooks. SetUI moves between the stages by showing and hiding groups of widgets.
 * OpenPatchDialog asks the player, runs the download and feeds _patchPercent, from which the bar
 * and its label are drawn. The video is prepared in Load, played in Show and stopped in Hide.
 */
#include "startup/UIPanel_StartMain.h"

#include <algorithm>
#include <charconv>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/SystemInfo.h"
#include "engine/VideoPlayer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/Utils.h"
#include "runtime/Format.h"
#include "shell/BuildSettingDocument.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/Log.h"
#include "shell/ConfigManager.h"
#include "shell/GameMain.h"
#include "shell/GameMode.h"
#include "shell/SceneManager.h"
#include "shell/StartGameMode.h"
#include "startup/PatchSystem.h"
#include "startup/StartMainConnect.h"
#include "startup/StartMainLogin.h"
#include "startup/UIPopup_Queue.h"
#include "startup/UIPopup_ServerSelect.h"
#include "startup/UIPanel_DebugMode.h"
#include "startup/WebViewManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cWebUrlTable.h"
#include "ui/framework/UIEntry_FontAssetChange.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/hud/merge/UIPopup_ServerMerge.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_StartMain)
VORN_REGISTER_TYPE(UIEntry_LoginUid)

namespace {

std::string Client(std::string_view key, std::span<const runtime::FormatArg> args = {}) {
  return TableManager::GetClientLocalizeString(key, args);
}

template <class W>
void SetShown(const engine::Ref<W>& widget, bool shown) {
  // An unbound widget is passed over, so callers need not check for parts that are absent.
  if (W* w = widget.Get()) w->gameObject()->SetActive(shown);
}

// Whether a content of the content-open table is open: a record that is
// not marked for a coming update and whose condition holds.
bool IsContentOpen(eContentsType type) {
  cContentsOpenTable* table = TableManager::contentsOpenTable();
  // With no table or no row the content counts as closed, which keeps its button hidden.
  if (!table || !table->Records()) return false;
  const auto* row = table->Records()->Find(cContentsOpenTable::Key(static_cast<int64_t>(type)));
  if (!row) return false;
  return row->VIEW_TYPE != eViewType::UPDATE && row->IsOpenContents();
}

// The title video is never played on these graphics devices.
bool IsMaliDevice() { return engine::SystemInfo::graphicsDeviceName().find("Mali") != std::string::npos; }

// Multiplies the current size in place, so the calls add up: at a uiSize of 1.2 a width of 100
// becomes 120, and a second call on the same widget would make it 144.
template <class W>
void ScaleByUiSize(const engine::Ref<W>& widget) {
  W* w = widget.Get();
  if (!w) return;
  if (auto* rect = w->gameObject()->template GetComponent<engine::RectTransform>()) {
    rect->SetSizeDelta(rect->sizeDelta() * Arvelin::UIWindow::uiSize);
  }
}

// The main rich-text kind under `root` is redrawn in the current font; the
// other kinds keep theirs.
template <class T>
void ChangeTextAndFont(engine::Transform* root) {
  if constexpr (std::is_same_v<T, Arvelin::UITextTMP>) {
    engine::Font* font = Arvelin::UIControl::curFontAsset.Get();
    if (!root || !font) return;
    for (T* label : root->gameObject()->GetComponentsInChildren<T>(true)) {
      if (!label->IsKeepFontAsset()) label->SetFont(font);
    }
  } else {
    (void)root;
  }
}

// The key carries the account id, so one account's stored mark does not count for another: id 123
// gives ServerMerge_123. Without an account the bare prefix is used.
std::string ServerMergeKey() {
  auto* data = DataManager::inst();
  return "ServerMerge_" + (data && data->AccountId() ? *data->AccountId() : std::string());
}

}  // namespace

void UIEntry_LoginUid::DeclareFields(engine::WidgetFields<UIEntry_LoginUid>& f) {
  f.Field("_btnShow", &UIEntry_LoginUid::_btnShow);
  f.Field("_btnHide", &UIEntry_LoginUid::_btnHide);
  f.Field("_btnCopy", &UIEntry_LoginUid::_btnCopy);
  f.Field("_goUid", &UIEntry_LoginUid::_goUid);
  f.Field("_goUid/_txtUid", &UIEntry_LoginUid::_txtUid);
}

engine::Routine UIEntry_LoginUid::Start() {
  if (auto* b = _btnShow.Get()) {
    b->onClick().AddListener([this] {
      // The label is filled on each press, before its group is shown.
      if (auto* t = _txtUid.Get()) t->SetText(engine::SystemInfo::deviceUniqueIdentifier());
      SetShown(_goUid, true);
      SetShown(_btnShow, false);
    });
  }
  if (auto* b = _btnHide.Get()) {
    b->onClick().AddListener([this] {
      SetShown(_goUid, false);
      SetShown(_btnShow, true);
    });
  }
  if (auto* b = _btnCopy.Get()) {
    b->onClick().AddListener([this] {
      // Copies whatever the label holds, which is the device id once the show button has been
      // pressed.
      if (auto* t = _txtUid.Get()) engine::Clipboard::SetText(t->text());
    });
  }
  co_return;
}

void UIPanel_StartMain::RegisterTemplate() {
  RegisterWindowTemplate<UIPanel_StartMain>([](engine::TemplateContext& t, UIPanel_StartMain& panel) {
#if VORN_DEVELOPER_BUILD
    t.Widget<UIEntry_LoginUid>("_devUid");
#endif
    // The player is added to the panel's own object, where Load looks for it. Without this value
    // there is no player, and Load falls back to the still picture.
    if (t.Value("videoPlayer", false)) {
      auto* player = t.root().AddComponent<engine::VideoPlayer>();
      player->clip = t.Value("videoClip", "MOV_Title");
      player->length = t.Value("videoLength", 10.0f);
      player->isLooping = true;
    }
    // Each part on a place of its own: the patch buttons, declared last, stood over the sign-in and the title touch.
    LayOutPartsOnGrid(panel.transform());
  });
}

// Constructor and destructor are defined here, where the login and connect types are complete, as
// their unique_ptr members need for deletion.
UIPanel_StartMain::UIPanel_StartMain() = default;
UIPanel_StartMain::~UIPanel_StartMain() = default;

// The flag lives in the login helper. Until BindRoad has built that helper, reading gives false
// and setting does nothing.
bool UIPanel_StartMain::IsCompleteLogin() const { return _login && _login->_isCompleteLogin; }
void UIPanel_StartMain::SetIsCompleteLogin(bool value) {
  if (_login) _login->_isCompleteLogin = value;
}
bool UIPanel_StartMain::IsCreatedFamily() const { return _connect && _connect->IsCreatedFamily(); }
bool UIPanel_StartMain::IsSelectedCharacter() const { return _connect && _connect->IsSelectedCharacter(); }
engine::WaitUntil UIPanel_StartMain::WaitUntil_CompleteLogin() const {
  // The wait holds a reference that can turn empty, not a bare pointer, and a panel that is gone
  // ends it too. A caller that resumes must therefore not take the login as complete without
  // looking.
  return engine::WaitUntil{[self = engine::Ref<const UIPanel_StartMain>(this)] {
    return !self || self.Get()->IsCompleteLogin();
  }};
}

engine::WaitUntil UIPanel_StartMain::WaitUntil_RecvCharacterList() const {
  return engine::WaitUntil{[] {
    // Asks the data manager and not the panel; while there is no manager the wait simply goes on.
    DataManager* data = DataManager::inst();
    return data && data->IsRecvBarrackInfo();
  }};
}

engine::WaitUntil UIPanel_StartMain::WaitUntil_HasLoginInfo() const {
  return engine::WaitUntil{[] {
    // A stored id is not enough while test login is on: the wait then holds until the switch is
    // off.
    return ConfigManager::HasKey_Common(eConfigCategoryType::PLATFORM, "LOGIN_ID") && !UIPanel_DebugMode::UseTestLogin;
  }};
}

void UIPanel_StartMain::ChangeFontAsset(engine::GameObject* go) {
  // Starts from the top of the hierarchy that go belongs to, so labels beside and above it change
  // as well. A null go gives a null root, which the helper ignores.
  engine::Transform* root = go ? go->transform()->root() : nullptr;
  ChangeTextAndFont<Arvelin::UITextTMP>(root);
  ChangeTextAndFont<UITextMeshPro>(root);
  ChangeTextAndFont<Arvelin::UIText>(root);
}

bool UIPanel_StartMain::isBlockLogin() const { return _login && _login->_isBlockLogin; }

// Builds both helpers and hands them their callbacks. The login helper comes first because the
// connect helper is given a reference to it, so the two must be replaced as a pair. Some hooks
// capture this, which relies on the panel owning the helpers that receive them.
void UIPanel_StartMain::BindRoad() {
  Experimental::StartMainLogin::Hooks login;
  login.showLoginGroup = [this] { SetShown(_goAuthLogin, true); };
  login.testLoginId = [this] {
    auto* input = _inpInputLoginId.Get();
    return input ? input->text() : std::string();
  };
  login.setTestLoginId = [this](const std::string& id) {
    if (auto* input = _inpInputLoginId.Get()) input->SetText(id);
  };
  login.openServerMerge = [](auto reply) { OpenServerMergePopup(std::move(reply)); };
  _login = std::make_unique<Experimental::StartMainLogin>(std::move(login));
  // Starts as true; ShowUI_ServerSelection clears it for an account without a stored merge mark.
  _login->_isSelectServer = true;

  Experimental::StartMainConnect::Hooks road;
  road.openQueuePopup = [](int32_t n) { UIManager::OpenWindow<UIPopup_Queue>(engine::AnyList{engine::Any(n)}); };
  road.updateQueuePopup = [](int32_t n) {
    auto* popup = UIManager::GetWindow<UIPopup_Queue>();
    // A queue number that arrives after the popup has closed is dropped.
    if (popup && popup->IsShow()) popup->UpdateContent(n);
  };
  road.closeQueuePopup = [] {
    auto* popup = UIManager::GetWindow<UIPopup_Queue>();
    // Closing only a shown popup lets the hook be called whether or not a queue was ever opened.
    if (popup && popup->IsShow()) UIManager::CloseWindow<UIPopup_Queue>(false);
  };
  road.closeServerSelect = [] {
    auto* popup = UIManager::GetWindow<UIPopup_ServerSelect>();
    if (popup && popup->IsShow()) UIManager::CloseWindow<UIPopup_ServerSelect>(false);
  };
  road.openServerSelect = [this] { OnClickBtn_SelectServer(); };
  road.startLoginStep = [] {
    if (StartGameMode* mode = GameMode::startMode()) mode->StartStepSequence(StartGameMode::eStep::Login);
  };
  road.languageValue = [] {
    auto* data = DataManager::inst();
    // The language goes out as its enum number in text form, with KO_KR standing in when there is
    // no data manager.
    return std::to_string(static_cast<int32_t>(data ? data->languageType() : eLanguageType::KO_KR));
  };
  _connect = std::make_unique<Experimental::StartMainConnect>(*this, *_login, std::move(road));
}

// The names are paths into the template: _goPatchProgress/_goInPatchProgress/_sldrProgress is the
// bar two groups down. Hiding either group hides the bar with it, which is why the stage methods
// mostly switch groups and not single parts. A renamed or moved part needs its path changed here.
void UIPanel_StartMain::DeclareFields(engine::WidgetFields<UIPanel_StartMain>& f) {
  f.Field("_goTitleVideoRoot", &UIPanel_StartMain::_goTitleVideoRoot);
  f.Field("_goTitleVideoRoot/_rimgTitleVideo", &UIPanel_StartMain::_rimgTitleVideo);
  f.Field("_goTitleVideoRoot/_imgTitleVideo", &UIPanel_StartMain::_imgTitleVideo);
  f.Field("_goAuthLogin", &UIPanel_StartMain::_goAuthLogin);
  f.Field("_goAuthLogin/_btn_StartLogin", &UIPanel_StartMain::_btn_StartLogin);
  f.Field("_goAuthLogin/_inpInputLoginId", &UIPanel_StartMain::_inpInputLoginId);
  f.Field("_goServerSelection", &UIPanel_StartMain::_goServerSelection);
  f.Field("_goServerSelection/_txtServerName", &UIPanel_StartMain::_txtServerName);
  f.Field("_goServerSelection/_btnServerSelect", &UIPanel_StartMain::_btnServerSelect);
  f.Field("_goServerSelection/_btn_TouchScreen", &UIPanel_StartMain::_btn_TouchScreen);
  f.Field("_drpLanguage", &UIPanel_StartMain::_drpLanguage);
  f.Field("_devUid", &UIPanel_StartMain::_devUid);
  f.Field("_goPatchProgress", &UIPanel_StartMain::_goPatchProgress);
  f.Field("_goPatchProgress/_goBeforePatchProgress", &UIPanel_StartMain::_goBeforePatchProgress);
  f.Field("_goPatchProgress/_goBeforePatchProgress/_txtCheckUpdate", &UIPanel_StartMain::_txtCheckUpdate);
  f.Field("_goPatchProgress/_goInPatchProgress", &UIPanel_StartMain::_goInPatchProgress);
  f.Field("_goPatchProgress/_goInPatchProgress/_sldrProgress", &UIPanel_StartMain::_sldrProgress);
  f.Field("_goPatchProgress/_goInPatchProgress/_txtPercent", &UIPanel_StartMain::_txtPercent);
  f.Field("_txtVersion", &UIPanel_StartMain::_txtVersion);
  f.Field("_goCopyright", &UIPanel_StartMain::_goCopyright);
  f.Field("_btnAccount", &UIPanel_StartMain::_btnAccount);
  f.Field("_btnOpenCommunity", &UIPanel_StartMain::_btnOpenCommunity);
  f.Field("_btnExit", &UIPanel_StartMain::_btnExit);
  f.Field("_btnServerMerge", &UIPanel_StartMain::_btnServerMerge);
  f.Field("_btnPatchCheck", &UIPanel_StartMain::_btnPatchCheck);
  f.Field("_btnPatchDownload", &UIPanel_StartMain::_btnPatchDownload);
}

void UIPanel_StartMain::Init(engine::AnyArgs args_) {
  Arvelin::UIPanel::Init(std::move(args_));
  // Must come before any click can arrive: the handlers bound below use _login and _connect
  // without a null check.
  BindRoad();
  HideUI_All();
  SetShown(_btnExit, false);
  if (auto* exit = _btnExit.Get()) exit->onClick().AddListener([this] { OnClickBtn_Exit(); });
  if (auto* b = _btn_TouchScreen.Get()) b->onClick().AddListener([this] { OnClickBtn_TouchToScreen(); });
  if (auto* b = _btn_StartLogin.Get()) b->onClick().AddListener([this] { OnClickBtn_StartLogin(); });
  if (auto* b = _btnServerSelect.Get()) b->onClick().AddListener([this] { OnClickBtn_SelectServer(); });
  if (auto* b = _btnAccount.Get()) b->onClick().AddListener([this] { _login->OnClickBtn_Account(); });
  if (auto* b = _btnServerMerge.Get()) b->onClick().AddListener([this] { OnClickBtn_ServerMerge(); });
  if (auto* b = _btnOpenCommunity.Get()) b->onClick().AddListener([this] { StartRoutine(OpenCommunityWebView()); });
  if (auto* b = _btnPatchCheck.Get()) {
    b->onClick().AddListener([] {
      if (SceneManager* scenes = SceneManager::inst()) scenes->StartPatchCheck();
    });
  }
  if (auto* b = _btnPatchDownload.Get()) {
    b->onClick().AddListener([] {
      if (SceneManager* scenes = SceneManager::inst()) scenes->StartPatchDownload();
    });
  }
  // The bar and label are drawn here alone; other methods just set the value. It is a fraction
  // from 0 to 1, so 0.4567 moves the bar to 0.4567 and reads 45.67%. Subscribing comes before the
  // first SetValue below.
  _patchPercent.Subscribe([this](const float& x) {
    if (auto* s = _sldrProgress.Get()) s->SetValue(x);
    if (auto* t = _txtPercent.Get()) t->SetText(runtime::Format("{0:F2}%", {x * 100.0f}));
  });
  if (auto* input = _inpInputLoginId.Get()) input->SetText("");
  UpdateText_Version();
  HideUI_All();
  _patchPercent.SetValue(0.0f);
  SetShown(_goCopyright, IsCompleteLogin());
  if (auto* d = _drpLanguage.Get()) {
    // The option's index is taken as the language's enum value, so the dropdown must list the
    // languages in the order of eLanguageType, counted from 0.
    d->onValueChanged().AddListener([](int index) {
      if (DataManager* data = DataManager::inst()) data->SetLanguageType(static_cast<eLanguageType>(index));
    });
  }
}

engine::Routine UIPanel_StartMain::Load(engine::AnyArgs args_) {
  engine::Routine base = Arvelin::UIPanel::Load(std::move(args_));
  co_await base;
  // A player that is already set is kept; otherwise the one added by the template is looked up.
  if (!videoPlayer) videoPlayer = gameObject()->GetComponent<engine::VideoPlayer>();
  engine::VideoPlayer* player = videoPlayer.Get();
  if (player) player->ReleaseTargetTexture();
  if (player && !IsMaliDevice()) {
    player->SetEnabled(true);
    SetShown(_imgTitleVideo, false);
    SetShown(_rimgTitleVideo, true);
    ScaleByUiSize(_rimgTitleVideo);
    player->Prepare();
    // The wait also ends if the player is destroyed meanwhile. That is why the reference is read
    // again after it, and the local pointer from before the suspension is not used.
    const engine::WaitUntil prepared{[this] { return !videoPlayer || videoPlayer.Get()->isPrepared(); }};
    co_await prepared;
    // Playback starts when the panel is shown.
    if (engine::VideoPlayer* p = videoPlayer.Get()) p->Stop();
  } else {
    // No player, or a device that does not play the video: the still picture takes its place.
    if (player) player->Stop();
    SetShown(_rimgTitleVideo, false);
    SetShown(_imgTitleVideo, true);
    ScaleByUiSize(_imgTitleVideo);
  }
}

// Asks the same question as Load, so Show does not start a player that Load left unprepared.
// Before Load has found a player this is normally false.
bool UIPanel_StartMain::PlaysTitleVideo() const { return videoPlayer && !IsMaliDevice(); }

void UIPanel_StartMain::Show() {
  Arvelin::UIPanel::Show();
  if (PlaysTitleVideo()) videoPlayer.Get()->Play();
}

void UIPanel_StartMain::Hide() {
  Arvelin::UIPanel::Hide();
  if (PlaysTitleVideo()) videoPlayer.Get()->Stop();
}

// Drops the clip, the target texture and the pictures before the base class takes the window down.
void UIPanel_StartMain::OnDestroy() {
  if (engine::VideoPlayer* p = videoPlayer.Get()) {
    p->clip.clear();
    p->ReleaseTargetTexture();
  }
  if (auto* raw = _rimgTitleVideo.Get()) raw->SetTexture(nullptr);
  if (auto* still = _imgTitleVideo.Get()) still->SetSprite(nullptr);
  Arvelin::UIPanel::OnDestroy();
}

// Hides the still picture along with the video, as both sit under the root. isFinishLoad then
// reports true, because the video image is no longer active.
void UIPanel_StartMain::HideTitleVideo() {
  if (engine::VideoPlayer* p = videoPlayer.Get()) p->SetEnabled(false);
  SetShown(_goTitleVideoRoot, false);
}

// The flags are tested from high to low, so the highest wins if several are set. NORMAL turns 1920
// by 1080 into 960 by 540, and an option with none of the three bits keeps the full size.
float UIPanel_StartMain::ResolutionScale(int32_t graphicOption1) {
  auto has = [graphicOption1](eOptionGraphic_1 flag) { return (graphicOption1 & static_cast<int32_t>(flag)) != 0; };
  if (has(eOptionGraphic_1::GRAPHIC_RESOLUTION_HIGH)) return 0.75f;
  if (has(eOptionGraphic_1::GRAPHIC_RESOLUTION_NORMAL)) return 0.5f;
  if (has(eOptionGraphic_1::GRAPHIC_RESOLUTION_LOW)) return 0.35f;
  return 1.0f;
}

engine::Routine UIPanel_StartMain::OpenCommunityWebView() {
  static constexpr std::string_view kKey = "URL_OFFICIAL_CAFE_NOTICE";
  cWebUrlTable* urls = TableManager::webUrlTable();
  const std::string url = urls ? urls->GetLocalizeUrl(kKey) : std::string(kKey);
  // Getting the key itself back means no address was found, which is also the result without a
  // table. Nothing has been changed by then, so leaving here needs no clean-up.
  if (url == kKey) co_return;
  const int width = GameMain::originalScreenWidth;
  const int height = GameMain::originalScreenHeight;
  // The page is shown at the original screen size, not the reduced one used for rendering. The
  // resolution is set a frame before the web view is created.
  engine::Screen::SetResolution(width, height, true);
  co_await engine::NextFrame{};
  WebViewManager::CreateFullScreenWebView(true, true, WebViewManager::DefaultToolBarOption);
  WebViewManager::LoadWebView({}, url);
  WebViewManager::ShowWebView();
  const engine::WaitUntil closed{[] { return WebViewManager::IsWebViewClosed(); }};
  co_await closed;
  DataManager* data = DataManager::inst();
  // The option is read after the page has closed, so the size follows the setting in force now.
  // Without a data manager the option counts as 0, which gives the full size.
  const float scale =
      ResolutionScale(data ? data->OptionData().GetOptionConfigCategory(eOptionCategory::GRAPHIC_1) : 0);
  engine::Screen::SetResolution(static_cast<int>(static_cast<float>(width) * scale),
                                static_cast<int>(static_cast<float>(height) * scale), true);
}

VORN_OPEN_SHAPE(UIPanel_StartMain, Args<>)
void UIPanel_StartMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  // Clears the block flags with the rest of the connection state.
  if (_connect) _connect->InitConnect();
  HideUI_All();
}

void UIPanel_StartMain::OnClickBtn_StartLogin() { _login->OnClickBtn_StartLogin(); }

void UIPanel_StartMain::OnClickBtn_TouchToScreen() { _connect->OnClickBtn_TouchToScreen(); }

void UIPanel_StartMain::OnClickBtn_SelectServer() {
  if (_connect->IsBlockServerSelect()) {
    engine::Log::Info("UIPanel_StartMain.OnClickBtn_SelectServer() >> action is blocked.");
    return;
  }
  UIManager::OpenWindow<UIPopup_ServerSelect>(engine::AnyList{engine::Any(_login->_worldQueueServerList)});
}

void UIPanel_StartMain::OnClickBtn_ServerMerge() {
  // False means this account has no stored merge mark; the login helper then takes over the
  // opening.
  if (!_login->_isSelectServer) {
    _login->OpenWindowServerMerge();
    return;
  }
  // The popup with no arguments asks for the families itself.
  UIManager::OpenWindow<UIPopup_ServerMerge>(engine::AnyList{});
}

void UIPanel_StartMain::SetWorldQueueServer(const Types::sGameServerInfo& world) {
  if (auto* t = _txtServerName.Get()) t->SetText(world.ServerName);
  // Compared before the new world is stored below, since the old id is gone afterwards. Going from
  // world 3 to world 5 is a change; the first choice, with nothing stored, is not, and neither is
  // choosing the same world again.
  const bool changed = _login->_worldQueueServerInfo && _login->_worldQueueServerInfo->WorldID != world.WorldID;
  _connect->OnWorldChosen(changed);
  _login->_worldQueueServerInfo = world;
}

void UIPanel_StartMain::OpenMaintenancePopup(int32_t worldId) { _login->OpenMaintenancePopup(worldId, nullptr); }

void UIPanel_StartMain::UpdateConfigLastSelectLanguage() {
  using Category = eConfigCategoryType;
  if (!ConfigManager::HasKey_Common(Category::TEMP, eConfigKeyType::TEMP_LOCAL_LAST_SELECT_LANGUAGE)) return;
  const std::string text = ConfigManager::GetString_Common(Category::TEMP, eConfigKeyType::TEMP_LOCAL_LAST_SELECT_LANGUAGE);
  int32_t value = 0;
  // Empty text, text that does not begin with a number, or a number too large for int32_t leaves
  // the dropdown as it is. Anything after the digits is ignored, so 3x counts as 3.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{}) return;
  // As a choice of the player's: the language follows.
  if (auto* d = _drpLanguage.Get()) d->SetValue(value);
}

void UIPanel_StartMain::ShowUI_ServerSelection() {
  SetShown(_goAuthLogin, false);
  SetShown(_goPatchProgress, false);
  SetShown(_goServerSelection, true);
  if (IsContentOpen(eContentsType::SERVER_INTEGRATION)) {
    SetShown(_btnServerMerge, true);
    // Only an account without the mark clears the flag; nothing here sets it back to true.
    if (!engine::PlayerPrefs::HasKey(ServerMergeKey())) _login->_isSelectServer = false;
  } else {
    SetShown(_btnServerMerge, false);
  }
  // This placeholder stands until SetWorldQueueServer writes a world's name over it.
  if (auto* t = _txtServerName.Get()) t->SetText(Client("UI_NOT_SERVER_SELECTION"));
  SetShown(_btnAccount, false);
  SetShown(_btnOpenCommunity, false);
  // With no last played world on record the method ends here, and the account and community
  // buttons stay hidden as set just above.
  if (!ConfigManager::HasKey_Common(eConfigCategoryType::PLAY, eConfigKeyType::PLAY_LAST_PLAYED_WORLD_SERVER_ID)) return;
  // A world already chosen in this run goes before the stored one.
  if (_login->_worldQueueServerInfo) {
    SetWorldQueueServer(*_login->_worldQueueServerInfo);
  } else {
    const int32_t last =
        ConfigManager::GetInt_Common(eConfigCategoryType::PLAY, eConfigKeyType::PLAY_LAST_PLAYED_WORLD_SERVER_ID);
    // If the last world is no longer in the list, no world is chosen and the placeholder name
    // stays, but the two buttons below still appear.
    for (const auto& w : _login->_worldQueueServerList) {
      if (w.WorldID == last) {
        SetWorldQueueServer(w);
        break;
      }
    }
  }
  SetShown(_btnAccount, true);
  SetShown(_btnOpenCommunity, true);
}

// With no active video image there is nothing to wait for, so the panel counts as loaded.
// Otherwise it counts only once the video plays, and since Load leaves the player stopped, that
// takes a call to Show.
bool UIPanel_StartMain::isFinishLoad() const {
  const auto* raw = _rimgTitleVideo.Get();
  if (!raw || !raw->isActiveAndEnabled()) return true;
  const engine::VideoPlayer* p = videoPlayer.Get();
  return p && p->isPlaying();
}

void UIPanel_StartMain::UpdateText_Version() {
  if (auto* t = _txtVersion.Get()) {
    t->SetText(runtime::Format("v{0} p{1} {2} {3} {4}",
                               {Arvelin::Utils::App::GetAppVersion(), BuildSettingDocument::patchVersion(),
                                BuildSettingDocument::patchVerifyType(), BuildSettingDocument::appBuildTarget(),
                                Arvelin::Utils::App::GetAppCountryCode()}));
  }
}

void UIPanel_StartMain::HideUI_All() {
  SetShown(_goAuthLogin, false);
  SetShown(_goServerSelection, false);
  SetShown(_goPatchProgress, false);
  SetShown(_drpLanguage, false);
  SetShown(_devUid, false);
}

void UIPanel_StartMain::ShowUI_CheckUpdate(int32_t step) {
  SetShown(_goBeforePatchProgress, true);
  SetShown(_goInPatchProgress, false);
  std::string key = "MSG_CHECK_PATCH";
  // Steps 1 to 8 have texts of their own: step 3 gives MSG_CHECK_PATCH_03, while 0 or 9 falls back
  // to the plain key.
  if (step >= 1 && step <= 8) key += runtime::Format("_{0:00}", {step});
  if (auto* t = _txtCheckUpdate.Get()) t->SetText(Client(key));
}

void UIPanel_StartMain::SetUI(eUiType type_) {
  _uiType = type_;
  switch (type_) {
    case eUiType::NONE:
      HideUI_All();
      break;
    case eUiType::PATCH_CHECK:
      SetShown(_goAuthLogin, false);
      SetShown(_goServerSelection, false);
      SetShown(_goPatchProgress, true);
      ShowUI_CheckUpdate(0);
      break;
    // The sign-in and server groups are not touched here; PATCH_CHECK is the stage that hides
    // them.
    case eUiType::PATCH_IN_PROGRESS:
      SetShown(_goPatchProgress, true);
      SetShown(_goBeforePatchProgress, false);
      SetShown(_goInPatchProgress, true);
      break;
    case eUiType::LOGIN:
      SetShown(_goAuthLogin, true);
      SetShown(_goCopyright, true);
      SetShown(_goServerSelection, false);
      SetShown(_goPatchProgress, false);
      SetShown(_btnAccount, false);
      SetShown(_btnOpenCommunity, false);
      SetShown(_inpInputLoginId, false);
      // Returning to this stage lifts the block, so the player can sign in again. This stage and
      // TITLE use _login directly and so need Init to have run.
      _login->_isBlockLogin = false;
      break;
    case eUiType::TITLE:
      ShowUI_ServerSelection();
      break;
  }
  // Hidden whatever the stage is. The language dropdown still works unseen:
  // UpdateConfigLastSelectLanguage sets its value to change the language.
  SetShown(_drpLanguage, false);
  SetShown(_devUid, false);
}

double UIPanel_StartMain::DownloadMegabytes(int64_t totalSize_) {
  // The floor keeps a very small patch from being announced as 0 megabytes.
  return std::max(0.01, static_cast<double>(totalSize_) / kBytesPerMegabyte);
}

void UIPanel_StartMain::SetPercent(int64_t done, int64_t total) {
  // An empty total counts as complete, which also avoids dividing by zero. 30 of 120 bytes gives
  // 0.25; the clamp below holds the bar at full if more bytes arrive than were announced.
  const double p = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  _patchPercent.SetValue(static_cast<float>(std::clamp(p, 0.0, 1.0)));
}

engine::Routine UIPanel_StartMain::OpenPatchDialog(PatchSystem& patch, int64_t totalSize_, int32_t totalCount_) {
  _patchPercent.SetValue(0.0f);
  struct Progress {
    int64_t completedBytes = 0;
    int32_t completed = 0;
    bool done = false;
    int answer = 0;  // 1 cancel, 2 OK
  };
  // Shared with the dialog's and the download's callbacks, which may still hold it after this
  // routine's own locals are gone.
  auto state = std::make_shared<Progress>();
  DialogSetup s;
  s.title = Client("POPUP_TITLE_NOTICE");
  const runtime::FormatArg mb[] = {DownloadMegabytes(totalSize_)};
  s.contents = Client("NOTICE_DOWNLOAD_PATCH") + "\n" + Client("NOTICE_DOWNLOAD_PATCH2", mb);
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  s.buttonTexts = {"Cancel", "OK"};
  s.onClickAction = [state](eDialogButtonType b) {
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    // Any button but the right one counts as cancel. The answer stays 0 until a click, and that is
    // what the wait below looks for.
    state->answer = b == eDialogButtonType::RightButton ? 2 : 1;
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
  const engine::WaitUntil answered{[state] { return state->answer != 0; }};
  co_await answered;
  // Refusing the patch quits the game, and no download is started.
  if (state->answer == 1) {
    Arvelin::Utils::App::QuitPlayer();
    co_return;
  }
  SetUI(eUiType::PATCH_IN_PROGRESS);
  // The callbacks check this reference before they draw, so a panel destroyed during the download
  // is left alone while the counting goes on.
  engine::Ref<UIPanel_StartMain> self(this);
  // Named handlers: temporaries inside a co_await expression do not live long enough here.
  PatchSystem::HandleAction onProgress = [self, state, totalSize_](const engine::DownloadOperation& h) {
    // Bytes of the running file plus those of the finished ones: 10 on top of 40 finished, out of
    // 100, shows 50%.
    if (self) self->SetPercent(h.DownloadedBytes() + state->completedBytes, totalSize_);
  };
  PatchSystem::HandleAction onComplete = [self, state, totalSize_, totalCount_](const engine::DownloadOperation& h) {
    ++state->completed;
    // The finished file's whole size joins the sum before the bar is redrawn, so later progress
    // counts on from there.
    state->completedBytes += h.TotalBytes();
    if (self) self->SetPercent(state->completedBytes, totalSize_);
    // Either the last file or onDone can end the wait. With no files at all this handler has
    // nothing to count, and onDone has to do it.
    if (state->completed >= totalCount_) state->done = true;
  };
  std::function<void()> onDone = [state] { state->done = true; };
  engine::Routine download = patch.DownloadPatchDatas({}, onProgress, onComplete, onDone);
  co_await download;
  // Quitting also ends the wait, as the download may then never report that it is done.
  const engine::WaitUntil finished{[state] { return state->done || Arvelin::Utils::App::IsQuit; }};
  co_await finished;
}

void UIPanel_StartMain::OnClickBtn_Exit() { Utils::OpenUIPopup_GameQuit(); }

}  // namespace VORN
