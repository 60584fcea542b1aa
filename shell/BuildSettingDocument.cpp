#include "shell/BuildSettingDocument.h"

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/storage/ApplicationData.h"
#include "shell/DocumentFormatException.h"
#include "shell/detail/DocumentJson.h"

namespace VORN {

namespace {
struct Loaded {
  std::shared_ptr<BuildSettingDocument> doc;
  std::string error;
};
// Kept for the process (never destroyed, so no engine object outlives the engine).
Loaded& L() {
  static Loaded* loaded = new Loaded();
  return *loaded;
}
}  // namespace

std::shared_ptr<BuildSettingDocument> BuildSettingDocument::Parse(std::string_view json) {
  detail::DocReader r("BuildSettingDocument", json);
  auto d = std::make_shared<BuildSettingDocument>();
  r.Read("_isForceUseVerify", d->_isForceUseVerify);
  r.Read("_verifyUrl", d->_verifyUrl);
  r.Read("_patchVerifyType", d->_patchVerifyType);
  r.Read("_appBuildTarget", d->_appBuildTarget);
  r.Read("_appVersionCode", d->_appVersionCode);
  r.Read("_appBuildNumber", d->_appBuildNumber);
  r.Read("_patchVersion", d->_patchVersion);
  r.Read("_loginServerIP", d->_loginServerIP);
  r.Read("_loginServerPort", d->_loginServerPort);
  r.Read("_cdnUrl", d->_cdnUrl);
  r.Read("_isShowUseCoupon", d->_isShowUseCoupon);
  r.Read("_isShowGuestLogin", d->_isShowGuestLogin);
  r.Read("_isTestReviewServer", d->_isTestReviewServer);
  r.Read("_isCheckMaintenance", d->_isCheckMaintenance);
  r.Read("_isVerified", d->_isVerified);
  r.Read("_isUpdateClient", d->_isUpdateClient);
  return d;
}

BuildSettingDocument& BuildSettingDocument::inst() {
  Loaded& l = L();
  if (!l.doc) l.doc = detail::LoadBuiltInDocument<BuildSettingDocument>("BuildSettingDocument", kResourcePath, l.error);
  return *l.doc;
}

const std::string& BuildSettingDocument::LoadError() { return L().error; }

void BuildSettingDocument::ResetForTests() {
  L().doc.reset();
  L().error.clear();
}

void BuildSettingDocument::SetCurPatchVerifyInfo(const cPatchVerifyInfo& info) {
  BuildSettingDocument& d = inst();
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
  d._isVerified = true;
}

}  // namespace VORN
