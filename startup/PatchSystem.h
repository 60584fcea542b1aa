#pragma once
// Brings the downloadable content up to date before sign-in: the build check
// against the patch-verify document, the whole-service maintenance check,
// the remote asset manifest, the catalogue update and download size, and the
// bundle downloads, keeping the local manifest file in step. A plain object:
// the start mode makes one with its scene object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Routine.h"
#include "engine/content/ContentSystem.h"
#include "runtime/Dictionary.h"
#include "runtime/HashSet.h"
#include "startup/AssetManifest.h"

namespace VORN::NetPacket {
struct sNetMaintenanceT;
}

namespace VORN {

class PatchSystem {
 public:
  static constexpr const char* PATCH_VERIFY_FILE_NAME_BASE = "verify";
  static constexpr const char* PATCH_VERIFY_FILE_EXTENSION = ".json";
  static constexpr const char* PATCH_VERIFY_FILE_NAME = "verify.json";
  static constexpr const char* REMOTE_MANIFEST_FILE_NAME_BASE = "manifest";
  static constexpr const char* REMOTE_MANIFEST_FILE_EXTENSION = ".json";
  static constexpr const char* LOCAL_MANIFEST_FILE_NAME_BASE = "manifest";
  static constexpr const char* LOCAL_MANIFEST_FILE_EXTENSION = ".local";
  static constexpr const char* LOCAL_MANIFEST_FILE_NAME = "manifest.local";
  static constexpr const char* BUNDLE_FILE_EXTENSION = ".bundle";
  // "manifest_v" + the application version + ".json".
  static const std::string& REMOTE_MANIFEST_FILE_NAME();
  static const std::string& WEB_PARAMETER_SEED();
  static std::string PatchVerifyInfoUrl();

  using MaintenanceList = std::vector<NetPacket::sNetMaintenanceT>;
  // Sends the login server's Maintenance request; the answer is the reply's
  // list (empty when it has none), or nothing after a transport failure.
  using MaintenanceSender = std::function<void(std::function<void(std::optional<MaintenanceList>)>)>;
  // Empty: the network manager's login client.
  static void SetMaintenanceSender(MaintenanceSender sender);

  using HandleAction = std::function<void(const engine::DownloadOperation&)>;

  PatchSystem();
  ~PatchSystem();

  engine::Routine DownloadVerifyInfo();
  engine::Routine InitAssetManifest();
  engine::Routine CheckDownloadPatch(std::function<void(int64_t, int32_t)> onComplete_);
  engine::Routine DownloadPatchDatas(HandleAction onHandleCreate_, HandleAction onHandleProgress_,
                                     HandleAction onHandleComplete_, std::function<void()> onDownloadDone_);
  void SaveLocalAssetManifestFile();
  // The file as the mode chosen stores it, written atomically.
  void WriteLocalManifest(const AssetManifest& manifest) const;
  void LoadLocalAssetManifest();
  const std::optional<std::vector<std::string>>& DownloadLocationKeys();
  engine::Routine GetDownloadSize(std::vector<std::string> keys, const std::unordered_set<std::string>* skip,
                                  std::function<void(int64_t)> onComplete_);
  void OpenMaintenancePopup(const runtime::Dictionary<int32_t, std::shared_ptr<NetPacket::sNetMaintenanceT>>& map,
                            int32_t worldId);
  engine::Routine CheckBundleCache(std::function<void(const runtime::HashSet<std::string>&)> onComplete_,
                                   std::function<void(int32_t)> onProgress_);
  engine::Routine CheckLocalBundleCache(int64_t size, std::function<void(int64_t, int32_t)> onComplete_,
                                        std::function<void(int32_t)> onProgress_);
  engine::Routine FlushBundleCache(std::function<void(bool)> onComplete_);
  engine::Routine RemoveCachedDatas(std::function<void(bool)> onComplete_);
  void CleanUpAllCaches();
  bool IsExistsLocalBundle(const std::string& bundleInfoKey, const BundleInfo& info);

  std::string InternalIdTransform_DownloadCatalog(const engine::ResourceLocation& location) const;
  std::string InternalIdTransform_DownloadBundle(const engine::ResourceLocation& location) const;
  static bool IsAssetBundleLocation(const engine::ResourceLocation& location);

  bool IsVerified() const;
  AssetManifest& LocalAssetManifest();
  const std::optional<AssetManifest>& remoteAssetManifest() const { return _remoteAssetManifest; }
  const std::string& remoteLoadPath() const { return _remoteLoadPath; }
  const std::unordered_set<std::string>& skipDownloadLocationKeys() const { return _skipDownloadLocationKeys; }
  const std::vector<std::string>& deleteInternalBundleNames() const { return _deleteInternalBundleNames; }
  bool isCheckMaintenance() const { return _isCheckMaintenance; }
  void SetEncryptLocalManifest(bool value) { _isEncryptLocalManifest = value; }
  static std::string LocalManifestPath();
  // The main catalogue hash address of the applied entry.
  std::string CatalogHashUrl() const;
  std::string BundleUrl(const std::string& bundleInfoKey, const BundleInfo& info) const;

 private:
  engine::Routine AskRetryOrQuit(std::string contents, bool& retry);
  // `why` names the file and what was wrong with it when it failed.
  engine::Routine DownloadRemoteManifest(bool& ok, std::string& why);
  void OnMaintenanceReply(const std::optional<MaintenanceList>& list, bool& transportFailed);

  std::string _remoteLoadPath;
  std::optional<AssetManifest> _remoteAssetManifest;
  std::optional<AssetManifest> _localAssetManifest;
  std::optional<std::vector<std::string>> _downloadLocationKeys;
  std::unordered_set<std::string> _skipDownloadLocationKeys;
  std::vector<std::string> _deleteInternalBundleNames;
  bool _isEncryptLocalManifest = true;
  bool _isCheckMaintenance = false;
  std::shared_ptr<bool> _alive;
};

}  // namespace VORN
