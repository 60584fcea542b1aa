/*
 * Brings the cached bundles in line with a remote manifest. DownloadVerifyInfo picks this build's
 * entry, waits out maintenance and sets _remoteLoadPath; InitAssetManifest then loads the local
 * and remote manifests. CheckDownloadPatch refreshes the catalogue and totals the sizes, and
 * DownloadPatchDatas fetches the bundles and saves the local manifest. These steps are meant to
 * run in that order, since they share _remoteAssetManifest, the key list cached by
 * DownloadLocationKeys and the skip set filled while sizing. Failed manifest or bundle downloads
 * go through AskRetryOrQuit.
 */
#include "startup/PatchSystem.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Time.h"
#include "engine/content/BundleCache.h"
#include "engine/storage/ApplicationData.h"
#include "engine/web/WebRequest.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "framework/SecurityPlayerPrefs.h"
#include "framework/Utils.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "shell/BuildSettingDocument.h"
#include "shell/GameMain.h"
#include "shell/GameServices.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "startup/NoticeDocuments.h"
#include "tables/TableManager.h"
#include "runtime/Utf8.h"

namespace VORN {

namespace fs = std::filesystem;
using engine::AsyncOperationStatus;

namespace {

// Empty until SetMaintenanceSender is called; DownloadVerifyInfo tests for that and gives up the
// maintenance check. Being a function-local static, it exists from its first use, whatever the
// order of static initialization.
PatchSystem::MaintenanceSender& Sender() {
  static PatchSystem::MaintenanceSender sender;
  return sender;
}

std::string PatchText(std::string_view key, std::initializer_list<runtime::FormatArg> args = {}) {
  return TableManager::GetClientLocalizeString(key, args);
}

// Turns a server time in Unix seconds into the device's local time. On a device set to UTC, 0
// gives "1970-01-01 00:00:00"; such a text with a four-digit year takes 19 characters, well within
// the buffer.
std::string LocalText(int64_t unixSeconds) {
  const engine::LocalTime t =
      engine::Time::ToLocal(std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

// substr stops at the end of s, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Texts built outside the step routines (brace lists do not sit well in them).
std::string DisconnectText(const char* server) { return PatchText("ERRMSG_SERVER_DISCONNECT", {std::string(server)}); }

// The folder the remote manifest is read from, with the parts in the order address, build target,
// app version code, patch version. BundleUrl and CatalogHashUrl build the same order themselves,
// so a change of layout has to be made in all three.
std::string LoadPathOf(const cPatchVerifyInfo& e) {
  return runtime::Format("{0}/{1}/{2}/{3}", {e.CdnUrl, e.AppBuildTarget, e.AppVersionCode, e.PatchVersion});
}

}  // namespace

// Built once and kept for the whole run. App version 1.2.0 gives "manifest_v1.2.0.json", so each
// app version reads its own manifest within a patch folder.
const std::string& PatchSystem::REMOTE_MANIFEST_FILE_NAME() {
  static const std::string name = "manifest_v" + Arvelin::Utils::App::GetAppVersion() + ".json";
  return name;
}

const std::string& PatchSystem::WEB_PARAMETER_SEED() { return GameMain::WEB_PARAMETER_SEED(); }

std::string PatchSystem::PatchVerifyInfoUrl() { return GameMain::PatchVerifyInfoUrl(); }

void PatchSystem::SetMaintenanceSender(MaintenanceSender sender) { Sender() = std::move(sender); }

// _alive is a token for callbacks that may outlive this object: the maintenance dialog keeps a
// weak reference to it and touches no member once the destructor has run.
PatchSystem::PatchSystem() : _alive(std::make_shared<bool>(true)) {
  // The catalogue kept by the last run lists what its cached bundles hold.
  if (!engine::ContentSystem::isInitialized()) {
    engine::ContentSystem::Initialize({});
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
}

PatchSystem::~PatchSystem() { *_alive = false; }

bool PatchSystem::IsVerified() const { return BuildSettingDocument::isVerified(); }

std::string PatchSystem::LocalManifestPath() {
  return (engine::ApplicationData::persistentDataPath() / LOCAL_MANIFEST_FILE_NAME).string();
}

// ---- Build and maintenance check.

engine::Routine PatchSystem::DownloadVerifyInfo() {
  // Every early co_return from here to the choice of the entry leaves _remoteLoadPath as it was.
  // While that is empty, InitAssetManifest loads the local manifest and asks for no remote one.
  const std::string code = BuildSettingDocument::buildAppVersionCode();
  const auto infos = GameMain::patchVerifyInfos;
  // Without a document the main object has shown its failure already.
  if (!infos) co_return;
  std::shared_ptr<cPatchVerifyInfo> entry;
  if (!infos->TryGetValue(code, entry) || !entry) {
    Utils::OpenUIPopup_UpdateClient();
    co_return;
  }
  // A build with an entry of its own must still not be older than the live one. The first entry
  // marked "live" decides and the loop ends there, so further live entries are not looked at.
  for (const auto& e : *infos) {
    if (!e.value || e.value->VerifyServerType != "live") continue;
    if (CompareVersionCodes(code, e.value->AppVersionCode) < 0) {
      Utils::OpenUIPopup_UpdateClient();
      co_return;
    }
    break;
  }
  BuildSettingDocument::SetCurPatchVerifyInfo(*entry);
  // Goes on only if the settings now report this build's own version code; otherwise no load path
  // is set and no maintenance question is asked.
  if (BuildSettingDocument::appVersionCode() != code) co_return;
  _remoteLoadPath = LoadPathOf(*entry);
  _isCheckMaintenance = false;
  if (!entry->IsCheckMaintenance) co_return;
  // From here the flag means the login server's answer is still open. Every way out has to clear
  // it, because the wait at the end of this routine ends on nothing else.
  _isCheckMaintenance = true;
  if (!GameServices::Network().SetLoginAddress(entry->LoginServerIP, entry->LoginServerPort)) {
    _isCheckMaintenance = false;
    co_return;
  }
  co_await engine::NextFrame{};
  // A transport failure asks to retry or quit instead of waiting for ever.
  for (;;) {
    if (!Sender()) {
      MyDebug::LogError("[패치시스템] no way to ask the login server about maintenance");
      _isCheckMaintenance = false;
      co_return;
    }
    // Two layers of optional: the outer one is filled when the sender has called back, the inner
    // one is empty when the transport failed. The sender's callback shares ownership, so a late
    // answer still has a valid place to write to.
    auto answered = std::make_shared<std::optional<std::optional<MaintenanceList>>>();
    Sender()([answered](std::optional<MaintenanceList> list) { *answered = std::move(list); });
    const engine::WaitUntil reply{[answered] { return answered->has_value(); }};
    co_await reply;
    bool transportFailed = false;
    // Either clears the flag, opens the maintenance dialog and leaves the flag set, or reports a
    // transport failure, which leads to another round of the loop.
    OnMaintenanceReply(**answered, transportFailed);
    if (!transportFailed) break;
    bool retry = false;
    std::string text = DisconnectText("(LOGIN)");
    co_await AskRetryOrQuit(std::move(text), retry);
    if (!retry) {
      _isCheckMaintenance = false;
      Arvelin::Utils::App::QuitPlayer();
      co_return;
    }
  }
  // Passes at once when there is no maintenance. With the dialog open it holds the start-up here
  // until the button is pressed, and closing that dialog quits the player.
  const engine::WaitUntil cleared{[this] { return !_isCheckMaintenance; }};
  co_await cleared;
}

void PatchSystem::OnMaintenanceReply(const std::optional<MaintenanceList>& list, bool& transportFailed) {
  if (!list) {
    transportFailed = true;
    return;
  }
  if (list->empty()) {
    _isCheckMaintenance = false;
    return;
  }
  runtime::Dictionary<int32_t, std::shared_ptr<NetPacket::sNetMaintenanceT>> map;
  // TryAdd keeps the first entry of a world id, so a second one for the same world is ignored.
  // Only world id 0 stops the start-up: a list that names just worlds 3 and 5 clears the flag and
  // lets the player go on.
  for (const auto& m : *list) map.TryAdd(m.WorldId, std::make_shared<NetPacket::sNetMaintenanceT>(m));
  if (map.ContainsKey(0)) {
    OpenMaintenancePopup(map, 0);
  } else {
    _isCheckMaintenance = false;
  }
}

void PatchSystem::OpenMaintenancePopup(
    const runtime::Dictionary<int32_t, std::shared_ptr<NetPacket::sNetMaintenanceT>>& map, int32_t worldId) {
  // The map must hold a non-null entry for worldId. Returning here opens no dialog and leaves
  // _isCheckMaintenance set, and DownloadVerifyInfo would go on waiting for it.
  const auto* found = map.Find(worldId);
  if (!found || !*found) return;
  const NetPacket::sNetMaintenanceT& m = **found;
  const std::string start = LocalText(m.StartTime);
  const std::string end = LocalText(m.EndTime);
  std::string text;
  const std::string desc = m.Desc.value_or("");
  // Without a description the type picks the regular or the urgent text, filled with the start and
  // end times. Otherwise the description is a JSON document whose text serves as a localization
  // key; if it cannot be read, the urgent text is shown whatever the type.
  if (desc.empty()) {
    const char* key = m.Type == eNetMaintenanceType::REGULAR ? "UI_REGULAR_INSPECTION" : "UI_URGENT_INSPECTION";
    text = PatchText(key, {start, end});
  } else {
    if (const auto key = NoticeDocumentText(desc)) {
      text = PatchText(*key);
    } else {
      MyDebug::LogError("[패치시스템] maintenance text is no JSON object with a \"text\" member");
      text = PatchText("UI_URGENT_INSPECTION", {start, end});
    }
  }
  DialogSetup s;
  s.title = PatchText("UI_POPUP_NOTIFICATION_TOP");
  s.contents = text;
  s.buttonType = eDialogButtonType::MiddleButton;
  s.buttonTexts = {PatchText("UI_OK_BUTTON")};
  std::weak_ptr<bool> alive = _alive;
  // The dialog belongs to the popup service and can outlast this object, so the flag is written
  // only while the token is alive and still true.
  s.onClickAction = [this, alive](eDialogButtonType) {
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (auto a = alive.lock(); a && *a) _isCheckMaintenance = false;
  };
  s.onClosed = [] { Arvelin::Utils::App::QuitPlayer(); };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

// Suspends the caller until the player has decided. The contents are taken by value because the
// routine outlives the call expression, while retry is a reference and must stay valid until the
// routine ends.
engine::Routine PatchSystem::AskRetryOrQuit(std::string contents, bool& retry) {
  DialogSetup s;
  s.title = PatchText("POPUP_TITLE_NOTICE");
  s.contents = std::move(contents);
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // Texts run left to right, quit and then retry, and must match the click action, where the right
  // button stands for retry.
  s.buttonTexts = {PatchText("UI_BTN_STRING_QUIT"), PatchText("UI_BTN_STRING_RETRY")};
  auto answer = std::make_shared<int>(0);  // 0 none, 1 quit, 2 retry
  // The answer is stored before the dialog is closed, because onClosed turns a missing answer into
  // quit. A dialog closed without a button press therefore counts as quit, and the wait below
  // cannot hang on it.
  s.onClickAction = [answer](eDialogButtonType b) {
    *answer = b == eDialogButtonType::RightButton ? 2 : 1;
    Utils::Popups().CloseDialog(eDialogWindow::Common);
  };
  s.onClosed = [answer] {
    if (*answer == 0) *answer = 1;
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
  const engine::WaitUntil answered{[answer] { return *answer != 0; }};
  co_await answered;
  retry = *answer == 2;
}

// ---- Manifests.

engine::Routine PatchSystem::InitAssetManifest() {
  // The local manifest is loaded first and in every case, so it is there even when no remote path
  // is known or the player gives up on the download.
  LoadLocalAssetManifest();
  if (_remoteLoadPath.empty()) co_return;
  for (;;) {
    bool ok = false;
    std::string why;
    co_await DownloadRemoteManifest(ok, why);
    if (ok) co_return;
    // Going on with unknown content would pass for current content.
    bool retry = false;
    std::string text = DisconnectText("(PATCH)") + "\n" + why;
    co_await AskRetryOrQuit(std::move(text), retry);
    if (!retry) {
      Arvelin::Utils::App::QuitPlayer();
      co_return;
    }
  }
}

engine::Routine PatchSystem::DownloadRemoteManifest(bool& ok, std::string& why) {
  // The parameter after the question mark is not part of the file name; the manifest itself lies
  // directly in the load path's folder.
  const std::string url = _remoteLoadPath + "/" + REMOTE_MANIFEST_FILE_NAME() + "?" + WEB_PARAMETER_SEED();
  auto request = engine::WebRequest::Get(url);
  request->SendWebRequest();
  const engine::WaitUntil done{[request] { return request->isDone(); }};
  co_await done;
  // ok is set only after a successful parse, so the caller must pass it in as false. A failed
  // transfer leaves an earlier remote manifest in place, while an unreadable one drops it, and the
  // methods that need one then see that there is none.
  if (request->result() != engine::WebRequestResult::Success) {
    why = REMOTE_MANIFEST_FILE_NAME() + " not downloaded: " + request->error();
    MyDebug::LogError("[패치시스템] InitAssetManifest() >> " + why);
    co_return;
  }
  try {
    _remoteAssetManifest = AssetManifest::Parse(request->text());
    ok = true;
  } catch (const std::exception& e) {
    why = REMOTE_MANIFEST_FILE_NAME() + " is unreadable: " + e.what();
    MyDebug::LogError("[패치시스템] InitAssetManifest() >> " + why);
    _remoteAssetManifest.reset();
  }
}

// Loads on first use. LoadLocalAssetManifest ends with a manifest on each of its paths, if only a
// new one, which is what makes the dereference valid.
AssetManifest& PatchSystem::LocalAssetManifest() {
  if (!_localAssetManifest) LoadLocalAssetManifest();
  return *_localAssetManifest;
}

void PatchSystem::LoadLocalAssetManifest() {
  const std::string path = LocalManifestPath();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    _localAssetManifest = AssetManifest::New();
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string bytes = buffer.str();
  std::optional<std::string> text;
  // The setting must be the same as when WriteLocalManifest wrote the file. A file that does not
  // decipher leaves text empty and takes the same path as broken JSON: it is logged and a new
  // manifest takes its place.
  if (_isEncryptLocalManifest) {
    auto plain = Utility::SecurityPlayerPrefs::Decrypt(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (plain) text = std::string(plain->begin(), plain->end());
  } else {
    text = std::move(bytes);
  }
  try {
    if (!text) throw std::runtime_error("it does not decipher");
    _localAssetManifest = AssetManifest::Parse(*text);
  } catch (const std::exception& e) {
    // What was downloaded is found again through the bundle cache.
    MyDebug::LogError(std::string("[패치시스템] the local manifest is unreadable and starts empty: ") + e.what());
    _localAssetManifest = AssetManifest::New();
  }
}

void PatchSystem::SaveLocalAssetManifestFile() {
  // Without a remote manifest there is nothing new to record, and the file on disk stays as it is.
  // CleanUpAllCaches has to write regardless and so calls WriteLocalManifest directly.
  if (!_remoteAssetManifest) return;
  WriteLocalManifest(LocalAssetManifest());
}

void PatchSystem::WriteLocalManifest(const AssetManifest& manifest) const {
  const std::string json = manifest.ToJson();
  // Declared outside the branch because the view below points into it, or into json, until the
  // write is done.
  std::vector<uint8_t> cipher;
  if (_isEncryptLocalManifest) {
    cipher = Utility::SecurityPlayerPrefs::Encrypt(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
  }
  const std::string_view bytes = _isEncryptLocalManifest
                                     ? std::string_view(reinterpret_cast<const char*>(cipher.data()), cipher.size())
                                     : std::string_view(json);
  const fs::path path = LocalManifestPath();
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // A crash mid-write must leave the old file whole.
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a full disk or a refused write to light before the rename, so a partial
    // temporary file does not replace the good one.
    if (!out.flush()) {
      MyDebug::LogError("[패치시스템] cannot write " + tmp.string());
      return;
    }
  }
  // The stream's block has ended, so the file is closed by now; some platforms refuse to rename a
  // file that is still open.
  fs::rename(tmp, path, ec);
  if (ec) MyDebug::LogError("[패치시스템] cannot replace " + path.string() + ": " + ec.message());
}

// Builds the list once and hands out the same one until RemoveCachedDatas resets it or
// CheckLocalBundleCache replaces it. Without a remote manifest the result is empty and is not
// remembered, so a later call tries again.
const std::optional<std::vector<std::string>>& PatchSystem::DownloadLocationKeys() {
  if (_downloadLocationKeys) return _downloadLocationKeys;
  if (!_remoteAssetManifest) {
    MyDebug::LogError("[패치시스템] >> 리모트 에셋매니페스트 파일이 null 입니다!!");
    return _downloadLocationKeys;
  }
  LocalAssetManifest();
  std::vector<std::string> keys;
  for (const auto& e : _remoteAssetManifest->BundleInfos) {
    // Bundles marked "NONE" are not downloaded; their names are collected here for
    // DownloadPatchDatas to clear from the cache. The collection is thus a side effect of building
    // the list and has to come before that clearing.
    if (e.value.BuildResultType == "NONE") {
      _deleteInternalBundleNames.push_back(e.value.InternalBundleName);
    } else {
      keys.push_back(ConvertBundleLocationKey(e.value.FileName, e.value.Hash));
    }
  }
  _downloadLocationKeys = std::move(keys);
  return _downloadLocationKeys;
}

// ---- Addresses.

std::string PatchSystem::CatalogHashUrl() const {
  return runtime::Format("{0}/{1}/{2}/{3}/catalog_v{4}.hash?{5}",
                         {BuildSettingDocument::cdnUrl(), BuildSettingDocument::appBuildTarget(),
                          BuildSettingDocument::appVersionCode(), BuildSettingDocument::patchVersion(),
                          Arvelin::Utils::App::GetAppVersion(), WEB_PARAMETER_SEED()});
}

// Uses the version code and patch version of the bundle's own entry, not the current ones. If the
// current patch is 5 and an entry says 3, the bundle is fetched from the folder of patch 3, so
// unchanged bundles need not be copied into every patch.
std::string PatchSystem::BundleUrl(const std::string& bundleInfoKey, const BundleInfo& info) const {
  return runtime::Format("{0}/{1}/{2}/{3}/{4}{5}?{6}",
                         {BuildSettingDocument::cdnUrl(), BuildSettingDocument::appBuildTarget(), info.AppVersionCode,
                          info.PatchVersion, bundleInfoKey, std::string(BUNDLE_FILE_EXTENSION), WEB_PARAMETER_SEED()});
}

// Redirects just the catalogue's remote hash; every other location keeps its address.
std::string PatchSystem::InternalIdTransform_DownloadCatalog(const engine::ResourceLocation& location) const {
  if (location.primaryKey == engine::ContentSystem::kRemoteHashKey) return CatalogHashUrl();
  return location.internalId;
}

// The length test comes first because compare throws when its start lies past the end, and size()
// - 7 would wrap round for a shorter id. The 7 must equal the length of BUNDLE_FILE_EXTENSION.
bool PatchSystem::IsAssetBundleLocation(const engine::ResourceLocation& location) {
  const std::string& id = location.internalId;
  return location.resourceType == engine::ResourceType::Bundle && id.size() >= 7 &&
         id.compare(id.size() - 7, 7, BUNDLE_FILE_EXTENSION) == 0;
}

// Falls back to the location's own address when it is no bundle, when there is no remote manifest,
// or when the manifest does not list the key.
std::string PatchSystem::InternalIdTransform_DownloadBundle(const engine::ResourceLocation& location) const {
  if (!IsAssetBundleLocation(location)) return location.internalId;
  const std::string key = BundleInfoKeyOfInternalId(location.internalId);
  if (!_remoteAssetManifest) return location.internalId;
  const BundleInfo* info = _remoteAssetManifest->BundleInfos.Find(key);
  return info ? BundleUrl(key, *info) : location.internalId;
}

// ---- Catalogue and sizes.

engine::Routine PatchSystem::CheckDownloadPatch(std::function<void(int64_t, int32_t)> onComplete_) {
  // The transform captures this and is meant for the catalogue requests alone, so it is taken out
  // again before the sizes are worked out.
  engine::ContentSystem::SetInternalIdTransform(
      [this](const engine::ResourceLocation& l) { return InternalIdTransform_DownloadCatalog(l); });
  auto check = engine::ContentSystem::CheckForCatalogUpdates();
  co_await check;
  if (!check->Result.empty()) {
    auto update = engine::ContentSystem::UpdateCatalogs(check->Result);
    co_await update;
    if (update->Status() != AsyncOperationStatus::Succeeded) {
      MyDebug::LogError("[패치시스템] CheckDownloadPatch() >> catalogue update failed: " + update->error());
    }
    // Runs after a failed update too: the failure is logged and the start-up goes on with whatever
    // catalogue is loaded.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  } else if (check->Status() != AsyncOperationStatus::Succeeded) {
    MyDebug::LogError("[패치시스템] CheckDownloadPatch() >> catalogue check failed: " + check->error());
  }
  engine::ContentSystem::SetInternalIdTransform({});

  int64_t size = 0;
  int32_t count = 0;
  const auto& keys = DownloadLocationKeys();
  if (keys) {
    std::function<void(int64_t)> sized = [&size](int64_t s) { size = s; };
    engine::Routine sizing = GetDownloadSize(*keys, &_skipDownloadLocationKeys, sized);
    co_await sizing;
    // Counts all keys in the list, also those found to need no download, so a count above zero can
    // come with a size of 0.
    count = static_cast<int32_t>(keys->size());
  }
  if (onComplete_) onComplete_(size, count);
}

// Totals what is still to be fetched for the keys. Despite its const type, skip is written to: it
// receives the primary keys of locations with nothing to fetch, and the set passed in must not be
// a const object. Null means the caller does not want them.
engine::Routine PatchSystem::GetDownloadSize(std::vector<std::string> keys,
                                             const std::unordered_set<std::string>* skip,
                                             std::function<void(int64_t)> onComplete_) {
  if (keys.empty()) {
    if (onComplete_) onComplete_(0);
    co_return;
  }
  auto* skipSet = const_cast<std::unordered_set<std::string>*>(skip);
  int64_t own = 0;
  auto locations = engine::ContentSystem::LoadResourceLocations(keys);
  co_await locations;
  for (const auto& l : locations->Result) {
    int64_t s = 0;
    if (l.resourceType == engine::ResourceType::Bundle && l.data &&
        !engine::BundleCache::IsVersionCached(l.data->bundleName, l.data->hash)) {
      s = l.data->bundleSize;
    }
    if (s < 1 && skipSet) skipSet->insert(l.primaryKey);
    own += s;
  }
  // The keys' dependencies include the bundles counted above: each counts once.
  auto dependencies = engine::ContentSystem::GetDownloadSize(keys);
  co_await dependencies;
  int64_t total = own;
  if (dependencies->Status() == AsyncOperationStatus::Succeeded) {
    // Takes the larger sum, as adding them would count bundles twice: 30 bytes of own bundles and
    // 50 with dependencies give 50. If the dependency query fails, the own sum stands.
    total = std::max(own, dependencies->Result);
  } else {
    MyDebug::LogError("[패치시스템] GetDownloadSize() >> " + dependencies->error());
  }
  if (onComplete_) onComplete_(total);
}

// ---- Downloads.

engine::Routine PatchSystem::DownloadPatchDatas(HandleAction onHandleCreate_, HandleAction onHandleProgress_,
                                                HandleAction onHandleComplete_, std::function<void()> onDownloadDone_) {
  // Reads the list prepared by CheckDownloadPatch. When it is missing or empty, the routine ends
  // without calling any of the callbacks.
  const auto& keys = DownloadLocationKeys();
  if (!keys || keys->empty()) co_return;
  // A copy, because the routine suspends many times and the member can be replaced or reset
  // meanwhile.
  const std::vector<std::string> list = *keys;
  engine::ContentSystem::SetInternalIdTransform(
      [this](const engine::ResourceLocation& l) { return InternalIdTransform_DownloadBundle(l); });
  AssetManifest& local = LocalAssetManifest();
  local.AppVersionCode = _remoteAssetManifest->AppVersionCode;
  local.PatchVersion = _remoteAssetManifest->PatchVersion;
  local.LastestAppVersionCode = _remoteAssetManifest->LastestAppVersionCode;
  local.LastestPatchVersion = _remoteAssetManifest->LastestPatchVersion;
  for (const auto& name : _deleteInternalBundleNames) {
    if (!name.empty()) engine::BundleCache::ClearCache(name);
  }
  for (const std::string& key : list) {
    const std::string infoKey = ConvertBundleInfoKey(key);
    // Gives the key a blank record if it has none. The remote record takes its place only once the
    // bundle is known to be here, so the manifest does not claim a bundle that failed to arrive.
    if (!local.BundleInfos.ContainsKey(infoKey)) local.BundleInfos.Set(infoKey, BundleInfo{});
    const BundleInfo* remote = _remoteAssetManifest->BundleInfos.Find(infoKey);
    if (_skipDownloadLocationKeys.count(key)) {
      if (remote) local.BundleInfos.Set(infoKey, *remote);
      continue;
    }
    for (;;) {
      // Compression is switched off just while the request for a video bundle is created, then
      // switched back on, and only if it was on before. Other bundles keep the current setting.
      const bool videos = StartsWith(key, "remote_videos") && engine::BundleCache::compressionEnabled();
      if (videos) engine::BundleCache::SetCompressionEnabled(false);
      auto handle = engine::ContentSystem::DownloadDependencies(key);
      if (videos) engine::BundleCache::SetCompressionEnabled(true);
      if (onHandleCreate_) onHandleCreate_(*handle);
      while (!handle->isDone()) {
        if (onHandleProgress_) onHandleProgress_(*handle);
        co_await engine::NextFrame{};
      }
      if (handle->Status() == AsyncOperationStatus::Succeeded) {
        if (remote) local.BundleInfos.Set(infoKey, *remote);
        if (onHandleComplete_) onHandleComplete_(*handle);
        break;
      }
      MyDebug::LogError("[패치시스템] DownloadPatchDatas() >> " + handle->error());
      bool retry = false;
      std::string text = DisconnectText("(PATCH)") + "\n" + handle->error();
      // Retry goes round the inner loop again for the same key with a new handle, so
      // onHandleCreate_ can run several times for one key. Quit leaves without saving the local
      // manifest.
      co_await AskRetryOrQuit(std::move(text), retry);
      if (!retry) {
        engine::ContentSystem::SetInternalIdTransform({});
        Arvelin::Utils::App::QuitPlayer();
        co_return;
      }
    }
  }
  SaveLocalAssetManifestFile();
  engine::ContentSystem::SetInternalIdTransform({});
  if (onDownloadDone_) onDownloadDone_();
}

// ---- Cache operations.

engine::Routine PatchSystem::CheckBundleCache(std::function<void(const runtime::HashSet<std::string>&)> onComplete_,
                                              std::function<void(int32_t)> onProgress_) {
  runtime::HashSet<std::string> missing;
  if (_remoteAssetManifest) {
    // Copied because the loop gives up a frame after every entry, and the manifest could change in
    // between.
    std::vector<BundleInfo> entries;
    for (const auto& e : _remoteAssetManifest->BundleInfos) entries.push_back(e.value);
    const int32_t count = static_cast<int32_t>(entries.size());
    const int32_t per = count / 6;
    for (int32_t i = 0; i < count; ++i) {
      const BundleInfo& b = entries[static_cast<size_t>(i)];
      // Looks only at bundles marked "INTACT", those expected in the cache already. A hash that
      // does not parse counts as missing, so the bundle is downloaded again.
      if (b.BuildResultType == "INTACT") {
        const auto hash = engine::Hash128::Parse(b.Hash);
        if (!hash || !engine::BundleCache::IsVersionCached(b.InternalBundleName, *hash)) {
          missing.Add(ConvertBundleLocationKey(b.FileName, b.Hash));
        }
      }
      // Reports progress in steps of a sixth: 20 entries give per 3 and reports 1 to 6, after
      // entries 3, 6, 9, 12, 15 and 18. With fewer than six entries per is 0 and the test for it
      // prevents a division by zero.
      if (per > 0 && (i + 1) % per == 0 && onProgress_) onProgress_((i + 1) / per);
      co_await engine::NextFrame{};
    }
  }
  if (onComplete_) onComplete_(missing);
}

// Adds bundles that should be cached but are not to the pending download. size is the total known
// so far, and the result is that total plus what the missing bundles need.
engine::Routine PatchSystem::CheckLocalBundleCache(int64_t size, std::function<void(int64_t, int32_t)> onComplete_,
                                                   std::function<void(int32_t)> onProgress_) {
  runtime::HashSet<std::string> found;
  std::function<void(const runtime::HashSet<std::string>&)> take = [&found](const runtime::HashSet<std::string>& s) {
    found = s;
  };
  engine::Routine check = CheckBundleCache(take, onProgress_);
  co_await check;
  if (found.Count() > 0) {
    std::vector<std::string> keys;
    for (const auto& k : found) keys.push_back(k);
    int64_t extra = 0;
    std::function<void(int64_t)> sized = [&extra](int64_t s) { extra = s; };
    engine::Routine sizing = GetDownloadSize(keys, nullptr, sized);
    co_await sizing;
    size += extra;
    // Missing bundles go first and the rest follow without repeats: with b missing and a, b, c
    // listed, the new list is b, a, c.
    if (_downloadLocationKeys) {
      for (const auto& k : *_downloadLocationKeys) {
        if (!found.Contains(k)) keys.push_back(k);
      }
    }
    _downloadLocationKeys = std::move(keys);
  }
  if (onComplete_) onComplete_(size, _downloadLocationKeys ? static_cast<int32_t>(_downloadLocationKeys->size()) : 0);
}

// Clears nothing: it requests every bundle of the remote manifest, one after the other. A failure
// is logged and the next key follows, with no question to the player.
engine::Routine PatchSystem::FlushBundleCache(std::function<void(bool)> /*onComplete_ is not called*/) {
  if (!_remoteAssetManifest) co_return;
  std::vector<std::string> keys;
  for (const auto& e : _remoteAssetManifest->BundleInfos) keys.push_back(ConvertBundleLocationKey(e.value.FileName, e.value.Hash));
  for (const auto& key : keys) {
    auto handle = engine::ContentSystem::DownloadDependencies(key);
    co_await handle;
    if (handle->Status() == AsyncOperationStatus::Succeeded) {
      MyDebug::Log("[패치시스템] FlushBundleCache() >> " + key + " done");
    } else {
      MyDebug::LogError("[패치시스템] FlushBundleCache() >> " + runtime::QuotedText(key) + " failed: " + handle->error());
    }
  }
}

// Clears the cached bundles named in the local manifest, then deletes its file. onComplete_ runs
// before the file is deleted and the manifest reloaded, so it must not count on the new state.
// Resetting the key list makes the next DownloadLocationKeys build it afresh.
engine::Routine PatchSystem::RemoveCachedDatas(std::function<void(bool)> onComplete_) {
  std::vector<std::string> names;
  for (const auto& e : LocalAssetManifest().BundleInfos) names.push_back(e.value.FileName);
  auto clear = engine::ContentSystem::ClearDependencyCache(names);
  co_await clear;
  if (onComplete_) onComplete_(clear->Status() == AsyncOperationStatus::Succeeded && clear->Result);
  std::error_code ec;
  fs::remove(LocalManifestPath(), ec);
  LoadLocalAssetManifest();
  _downloadLocationKeys.reset();
}

void PatchSystem::CleanUpAllCaches() {
  engine::BundleCache::ClearCache();
  AssetManifest& local = LocalAssetManifest();
  local.BundleInfos.Clear();
  // Written whether or not a remote manifest is in: the bundles are gone either way.
  WriteLocalManifest(local);
}

// True only when name, hash, checksum and size all agree with the local record. It compares
// manifests and does not look into the bundle cache.
bool PatchSystem::IsExistsLocalBundle(const std::string& bundleInfoKey, const BundleInfo& info) {
  const BundleInfo* local = LocalAssetManifest().BundleInfos.Find(bundleInfoKey);
  return local && local->InternalBundleName == info.InternalBundleName && local->Hash == info.Hash &&
         local->Crc == info.Crc && local->Size == info.Size;
}

}  // namespace VORN
