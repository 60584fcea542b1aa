#include "shell/PatchVerifyInfo.h"

#include "shell/detail/DocumentJson.h"

namespace VORN {

runtime::Dictionary<std::string, std::shared_ptr<cPatchVerifyInfo>> cPatchVerifyInfo::ParseDocument(
    std::string_view json) {
  static const std::string kDoc = "patch-verify document";
  detail::DocReader doc(kDoc, json);
  runtime::Dictionary<std::string, std::shared_ptr<cPatchVerifyInfo>> out;
  for (auto it = doc.json().begin(); it != doc.json().end(); ++it) {
    detail::DocReader r(kDoc, it.value(), it.key());
    r.SetCaseInsensitive(true);
    auto e = std::make_shared<cPatchVerifyInfo>();
    r.Read("VerifyServerType", e->VerifyServerType);
    r.Read("AppBuildTarget", e->AppBuildTarget);
    r.Read("AppVersionCode", e->AppVersionCode);
    r.Read("PatchVersion", e->PatchVersion);
    r.Read("LoginServerIP", e->LoginServerIP);
    r.Read("LoginServerPort", e->LoginServerPort);
    r.Read("CdnUrl", e->CdnUrl);
    r.Read("IsShowUseCoupon", e->IsShowUseCoupon);
    r.Read("IsShowGuestLogin", e->IsShowGuestLogin);
    r.Read("IsTestReviewServer", e->IsTestReviewServer);
    r.Read("IsCheckMaintenance", e->IsCheckMaintenance);
    out.Set(it.key(), std::move(e));
  }
  return out;
}

}  // namespace VORN
