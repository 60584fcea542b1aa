/*
 * Turns the patch-verify text into a dictionary of entries by reading it twice: one parse supplies
 * the values, the other only the order of the keys. The two are joined by key, so entries are
 * added to the result in the order the document lists them.
 */
#include "shell/PatchVerifyInfo.h"

#include "shell/detail/DocumentJson.h"

#include <vector>

namespace VORN {

runtime::Dictionary<std::string, std::shared_ptr<cPatchVerifyInfo>> cPatchVerifyInfo::ParseDocument(
    std::string_view json) {
  static const std::string kDoc = "patch-verify document";
  detail::DocReader doc(kDoc, json);
  runtime::Dictionary<std::string, std::shared_ptr<cPatchVerifyInfo>> out;
  // Entries keep document order: the first "live" one is the newest build.
  const auto ordered = nlohmann::ordered_json::parse(json.begin(), json.end(), nullptr, false);
  // A plain nlohmann::json object iterates sorted by key, which would put "100" before "99". Text
  // that fails the ordered parse gives a discarded value, not an object, so the list stays empty.
  std::vector<std::string> order;
  if (ordered.is_object()) {
    for (auto it = ordered.begin(); it != ordered.end(); ++it) order.push_back(it.key());
  }
  for (const std::string& key : order) {
    auto it = doc.json().find(key);
    if (it == doc.json().end()) continue;
    detail::DocReader r(kDoc, it.value(), it.key());
    // Covers the members of this entry only, so "cdnurl" fills CdnUrl; the entry's own key was
    // looked up exactly.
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
