/*
 * Starts the client: it downloads the verify document, then builds the managers row by row from a
 * fixed table, waiting for each before the next. A registered maker builds a row if there is one,
 * else the row's own function; a row with neither is reported as not built. Download failures
 * become popups, held in a static list until the UIManager row has been passed. The object also
 * forwards frames, pause, quit and destruction to the shared services.
 */
#include "shell/GameMain.h"

#include <array>
#include <cstdio>
#include <exception>
#include <map>
#include <vector>

#include "engine/Time.h"
#include "engine/web/WebRequest.h"
#include "framework/ManagerShells.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/BuildSettingDocument.h"
#include "shell/CameraManager.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/MainThreadManager.h"
#include "shell/SceneManager.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"

namespace VORN {

namespace {

using Place = GameMain::eManagerPlace;

// A function-local static exists from its first use, so makers can be registered while other
// statics are still being initialised. The transparent std::less<> lets FindManagerMaker search by
// string_view without building a string.
std::map<std::string, GameMain::ManagerMaker, std::less<>>& Makers() {
  static std::map<std::string, GameMain::ManagerMaker, std::less<>> makers;
  return makers;
}

// Popups asked for before the window manager exists, shown once it does.
std::vector<std::function<void()>>& HeldPopups() {
  static std::vector<std::function<void()>> held;
  return held;
}

// Percent-encodes each byte except letters, digits and - _ . ~, so a multi-byte character becomes
// several escapes. In 07:08 the colon is byte 0x3A: its high half gives 3, its low half A, and the
// result is 07%3A08.
std::string EscapeQueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // unsigned char keeps bytes above 127 positive; a negative value would index outside kHex.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsHttpsAddress(std::string_view url) {
  if (url.size() < 8) return false;
  std::string scheme(url.substr(0, 8));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "https://";
}

}  // namespace

// CreateManagers walks the rows as written and does not sort by step; steps 6 and 10 each cover
// two rows. The names are also keys: makers are looked up by them, and UIManager, DataManager,
// CutsceneManager and MainThreadManager are compared as literal text elsewhere, so a rename must
// be carried through.
std::span<const GameMain::ManagerStep> GameMain::ManagerSteps() {
  using namespace Arvelin;
  static const std::array<ManagerStep, 23> steps = {{
      {1, "ConfigManager", "BaseConfigManager", Place::MainObject, &OnMainObject<ConfigManager, BaseConfigManager>},
      {2, "AssetManager", "BaseAssetManager", Place::MainObject, &OnMainObject<AssetManager, BaseAssetManager>},
      {3, "EventManager", "BaseEventManager", Place::MainObject, &OnMainObject<EventManager, BaseEventManager>},
      {4, "TriggerSystemManager", "BaseTriggerSystemManager", Place::MainObject, nullptr},
      {5, "TableManager", "BaseTableManager", Place::MainObject, &OnMainObject<TableManager, BaseTableManager>},
      {6, "DataManager", "", Place::PlainObject, &InitDataManager},
      {6, "UpdateManager", "BaseUpdateManager", Place::MainObject, &OnMainObject<UpdateManager, BaseUpdateManager>},
      {7, "CameraManager", "BaseCameraManager", Place::MainObject, &OnMainObject<CameraManager, BaseCameraManager>},
      {8, "UIManager", "BaseUIManager", Place::OwnObject, nullptr},
      {9, "WorldManager", "BaseWorldManager", Place::MainObject, nullptr},
      {10, "NetworkManager", "", Place::PlainObject, &InitNetworkManager},
      {10, "PlatformManager", "BasePlatformManager", Place::MainObject, nullptr},
      {11, "SceneManager", "BaseSceneManager", Place::MainObject, &OnMainObject<SceneManager, BaseSceneManager>},
      {12, "SoundManager", "BaseSoundManager", Place::OwnObject, nullptr},
      {13, "InputManager", "BaseInputManager", Place::MainObject, nullptr},
      {14, "CooltimeManager", "BaseCooltimeManager", Place::MainObject,
       &OnMainObject<CooltimeManager, BaseCooltimeManager>},
      {15, "CutsceneManager", "BaseCutsceneManager", Place::OwnObject,
       &OnOwnObject<CutsceneManager, BaseCutsceneManager>},
      {16, "FirebaseManager", "BaseFirebaseManager", Place::MainObject, nullptr},
      {17, "AccountManager", "BaseAccountManager", Place::MainObject, nullptr},
      {18, "NotificationManager", "BaseNotificationManager", Place::MainObject, nullptr},
      {19, "WebViewManager", "BaseWebViewManager", Place::MainObject, nullptr},
      {20, "MainThreadManager", "BaseMainThreadManager", Place::OwnObject,
       &OnOwnObject<MainThreadManager, BaseMainThreadManager>},
      {21, "AnalyticsManager", "BaseAnalyticsManager", Place::MainObject, nullptr},
  }};
  return steps;
}

// A second maker under the same name replaces the first. It takes effect only if registered before
// CreateManagers reaches the row, and for placeInInitScene before the init scene is filled.
void GameMain::SetManagerMaker(std::string_view name, ManagerMaker maker) {
  Makers().insert_or_assign(std::string(name), std::move(maker));
}

// The pointer aims into the map and holds until the makers are cleared; adding other names does
// not move it.
const GameMain::ManagerMaker* GameMain::FindManagerMaker(std::string_view name) {
  auto it = Makers().find(name);
  return it == Makers().end() ? nullptr : &it->second;
}

void GameMain::ClearManagerMakers() { Makers().clear(); }

// The flag is set and the list swapped out before the first popup opens, so a failure reported
// from within a held popup is shown at once and cannot change the vector being walked.
void GameMain::SetWindowManagerReady() {
  _isWindowManagerReady = true;
  std::vector<std::function<void()>> held;
  held.swap(HeldPopups());
  for (auto& open : held) open();
}

void GameMain::ResetForTests() {
  patchVerifyInfos.reset();
  _isWindowManagerReady = false;
  _verifyTimeoutSeconds = kVerifyTimeoutSeconds;
  HeldPopups().clear();
  ClearManagerMakers();
}

// A failed download does not stop the start: DownloadVerifyInfo reports it and returns, and
// CreateManagers still runs, which lets the held popup appear.
engine::Routine GameMain::Initialize() {
  co_await Base::Initialize();
  MyDebug::SetVisible(false);
  co_await DownloadVerifyInfo();
  co_await CreateManagers();
}

engine::Routine GameMain::CreateManagers() {
  co_await Base::CreateManagers();
  // The object can be destroyed while a manager initialises, so self is tested after the waits,
  // before its members are used again.
  engine::Ref<GameMain> self(this);
  for (const ManagerStep& row : ManagerSteps()) {
    if (!self) co_return;
    bool built = true;
    // A maker that carries only placeInInitScene does not count here; the row's own function is
    // then used.
    if (const ManagerMaker* maker = FindManagerMaker(row.name); maker && maker->make) {
      engine::Transform* parent = row.place == Place::OwnObject ? transform() : nullptr;
      co_await maker->make(gameObject(), parent);
    } else if (row.make) {
      co_await row.make(*this);
      if (row.place == Place::PlainObject) {
        const GameServices& registered = GameServices::Registered();
        // Success is read from the registered services. A plain-object name other than DataManager
        // is taken to be the network, so a further such row needs its own test here.
        built = std::string_view(row.name) == "DataManager" ? registered.clientState != nullptr
                                                            : registered.network != nullptr;
      }
    } else {
      built = false;
      MyDebug::Log([&] { return std::string(row.name) + ": not built"; });
    }
    if (!self) co_return;
    GameServices::Progress().OnManagerStep(row.step, row.name, built);
    if (std::string_view(row.name) == "UIManager") SetWindowManagerReady();
  }
}

// Works synchronously and returns an empty routine, just to fit the row's function type.
engine::Routine GameMain::InitDataManager(GameMain& main) {
  GameServices::ClientState().Initialize(main.gameObject());
  return {};
}

engine::Routine GameMain::InitNetworkManager(GameMain& main) {
  GameServices::Network().Initialize(&main);
  return {};
}

std::string GameMain::PatchVerifyInfoUrl() {
  return BuildSettingDocument::verifyUrl() + "/" + BuildSettingDocument::appBuildTarget() + "/verify.json";
}

const std::string& GameMain::WEB_PARAMETER_SEED() {
  static const std::string seed = [] {
    const engine::LocalTime t = engine::Time::LocalNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    // Only the value is escaped; the equals sign must stay literal to separate name and value.
    return "t=" + EscapeQueryValue(text);
  }();
  return seed;
}

// The lambda owns the error text, since it may run long after the caller has ended. The callback
// it hands to the popup quits the player.
void GameMain::OpenVerifyFailure(int32_t responseCode, std::string error) {
  auto open = [responseCode, error = std::move(error)] {
    Utils::OpenUIPopUp_WebServerDisconnect("", eWebServerType::PATCH, -1, responseCode, error,
                                           [] { Arvelin::Utils::App::QuitPlayer(); });
  };
  if (_isWindowManagerReady) {
    open();
  } else {
    HeldPopups().push_back(std::move(open));
  }
}

engine::Routine GameMain::DownloadVerifyInfo() {
  const std::string url = PatchVerifyInfoUrl() + "?" + WEB_PARAMETER_SEED();
  MyDebug::Log([&] { return "[패치시스템] DownloadVerifyInfo() >> Start send web request; url: " + url; });
  // The document picks the servers this client talks to: never take it in the clear.
  if (!IsHttpsAddress(url)) {
    MyDebug::LogError("[패치시스템] DownloadVerifyInfo() >> refused: the verify address is not an HTTPS one: " + url);
    OpenVerifyFailure(0, "not an HTTPS address");
    co_return;
  }
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  // Disposes the request on every way out, including destruction of the routine while it is
  // suspended in the wait below.
  struct Release {
    std::shared_ptr<engine::WebRequest> request;
    ~Release() { request->Dispose(); }
  } release{request};
  request->SetTimeout(_verifyTimeoutSeconds);
  request->SendWebRequest();
  const engine::WaitUntil wait1{[request] { return request->isDone(); }};
  co_await wait1;
  MyDebug::Log("[패치시스템] DownloadVerifyInfo() << DONE.");
  FinishVerifyDownload(*request);
}

void GameMain::FinishVerifyDownload(engine::WebRequest& request) {
  if (request.result() != engine::WebRequestResult::Success) {
    MyDebug::LogErrorFormat("[패치시스템] DownloadVerifyInfo() >> SEND WEB REQUEST FAILED; request result: {0}",
                            {std::string(engine::ToString(request.result()))});
    OpenVerifyFailure(static_cast<int32_t>(request.responseCode()), request.error());
    return;
  }
  const std::string text = request.text();
  MyDebug::Log([&] { return "[패치시스템] DownloadVerifyInfo() verifyInfoText: " + text; });
  // Parsing fills a local first, so an unreadable document leaves the earlier patchVerifyInfos in
  // place.
  PatchVerifyInfos infos;
  try {
    infos = cPatchVerifyInfo::ParseDocument(text);
  } catch (const std::exception& e) {
    MyDebug::LogError(std::string("[패치시스템] DownloadVerifyInfo() >> unreadable verify document: ") + e.what());
    OpenVerifyFailure(static_cast<int32_t>(request.responseCode()), std::string("unreadable verify document: ") + e.what());
    return;
  }
  patchVerifyInfos = std::make_shared<PatchVerifyInfos>(std::move(infos));

  // Copied before SetCurPatchVerifyInfo because appVersionCode is read again afterwards: the
  // comparison below shows whether applying the entry changed it.
  const std::string versionCode = BuildSettingDocument::appVersionCode();
  std::shared_ptr<cPatchVerifyInfo> entry;
  // A key present with a null pointer counts as missing, since the entry is dereferenced below.
  if (!patchVerifyInfos->TryGetValue(versionCode, entry) || !entry) {
    MyDebug::LogErrorFormat("[패치시스템] DownloadVerifyInfo() >> the verify document has no entry for this client's "
                            "version code: {0}",
                            {versionCode});
    return;
  }
  BuildSettingDocument::SetCurPatchVerifyInfo(*entry);
  if (BuildSettingDocument::appVersionCode() == versionCode) {
    MyDebug::Log([] {
      return runtime::Format("[패치시스템] DownloadVerifyInfo() 로그인서버 ip:{0} // port:{1}",
                             {BuildSettingDocument::loginServerIP(), BuildSettingDocument::loginServerPort()});
    });
  } else {
    MyDebug::LogErrorFormat("[패치시스템] DownloadVerifyInfo() >> the client's version code {0} differs from the "
                            "entry's version code {1}",
                            {versionCode, BuildSettingDocument::appVersionCode()});
  }
}

// A request made before App::IsQuit is set opens the quit popup and is refused; once it is set,
// the request goes through.
bool GameMain::WantsToQuit() {
  if (Arvelin::Utils::App::IsQuit) return true;
  Utils::OpenUIPopup_GameQuit();
  return false;
}

void GameMain::Update() { GameServices::Network().Update(); }

// This object's routines are stopped before client state and network are shut down, so none
// resumes in between.
void GameMain::OnDestroy() {
  Base::OnDestroy();
  StopAllRoutines();
  GameServices::ClientState().OnDestroy();
  GameServices::Network().AllDisconnect();
}

void GameMain::OnApplicationPause(bool pause_) { GameServices::Network().OnApplicationPause(pause_); }

void GameMain::OnApplicationQuit() {
  // Only a quit the client asked for itself.
  if (!Arvelin::Utils::App::IsQuit) return;
  GameServices::Analytics().LogOut();
  GameServices::Network().OnApplicationQuit();
}

}  // namespace VORN
