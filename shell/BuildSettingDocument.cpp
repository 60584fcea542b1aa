/*
 * Keeps one settings document for the process, loaded by whichever accessor first calls inst(),
 * and lays a patch-verify entry over it in place. The static getters read that same instance, so
 * they give the built-in values before SetCurPatchVerifyInfo and the entry's values after it.
 */
#include "shell/BuildSettingDocument.h"

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/storage/ApplicationData.h"
#include "shell/DocumentFormatException.h"
#include "shell/detail/DocumentJson.h"

namespace VORN {

namespace {
struct LoadedBuild {
  std::shared_ptr<BuildSettingDocument> doc;
  std::string error;
};
// Kept for the process (never destroyed, so no engine object outlives the engine).
LoadedBuild& LoadedBuildDocs() {
  static LoadedBuild* loaded = new LoadedBuild();
  return *loaded;
}
}  // namespace

// The document's members, described once in the order they are read.
BOOST_DESCRIBE_STRUCT(BuildSettingDocument, (), (_isForceUseVerify, _verifyUrl, _patchVerifyType, _appBuildTarget, _appVersionCode, _appBuildNumber, _patchVersion, _loginServerIP, _loginServerPort, _cdnUrl, _isShowUseCoupon, _isShowGuestLogin, _isTestReviewServer, _isCheckMaintenance, _isVerified, _isUpdateClient, _guideWebHosts))

std::shared_ptr<BuildSettingDocument> BuildSettingDocument::Parse(std::string_view json) {
  const detail::DocReader r("BuildSettingDocument", json);
  auto d = std::make_shared<BuildSettingDocument>();
  // Reads just the members in the describe list above, so a new setting must be added there too.
  // _buildAppVersionCode is not listed and stays unset until an entry is applied.
  detail::ReadDescribed(r, *d);
  return d;
}

BuildSettingDocument& BuildSettingDocument::inst() {
  LoadedBuild& l = LoadedBuildDocs();
  if (!l.doc) l.doc = detail::LoadBuiltInDocument<BuildSettingDocument>("BuildSettingDocument", kResourcePath, l.error);
  return *l.doc;
}

// Does not load the document itself, so it is also empty before the first inst() call.
const std::string& BuildSettingDocument::LoadError() { return LoadedBuildDocs().error; }

void BuildSettingDocument::ResetForTests() {
  LoadedBuildDocs().doc.reset();
  LoadedBuildDocs().error.clear();
}

void BuildSettingDocument::SetCurPatchVerifyInfo(const cPatchVerifyInfo& info) {
  BuildSettingDocument& d = inst();
  // Saved once, before the overwrite below. If the build has code "10" and entries bring "12" and
  // then "13", buildAppVersionCode() still gives "10".
  if (!d._buildAppVersionCode) d._buildAppVersionCode = d._appVersionCode;
  d._patchVerifyType = info.VerifyServerType;
  d._appBuildTarget = info.AppBuildTarget;
  d._appVersionCode = info.AppVersionCode;
  d._patchVersion = info.PatchVersion;
  d._loginServerIP = info.LoginServerIP;
  d._loginServerPort = info.LoginServerPort;
  d._cdnUrl = info.CdnUrl;
  d._isShowUseCoupon = info.IsShowUseCoupon;
  d._isShowGuestLogin = info.IsShowGuestLogin;
  d._isTestReviewServer = info.IsTestReviewServer;
  d._isCheckMaintenance = info.IsCheckMaintenance;
  // Members the entry does not carry, such as the verify address and the build number, keep their
  // present values.
  d._isVerified = true;
}

}  // namespace VORN
