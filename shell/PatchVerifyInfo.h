#pragma once
// One entry of the patch-verify document (JSON member names are the field
// names, matched without regard to case), and the document itself: a JSON
// object from application version code to entry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/Dictionary.h"

namespace VORN {

class cPatchVerifyInfo {
 public:
  std::string VerifyServerType;
  std::string AppBuildTarget;
  std::string AppVersionCode;
  int32_t PatchVersion = 0;
  std::string LoginServerIP;
  int32_t LoginServerPort = 0;
  std::string CdnUrl;
  bool IsShowUseCoupon = false;
  bool IsShowGuestLogin = false;
  bool IsTestReviewServer = false;
  bool IsCheckMaintenance = false;

  std::shared_ptr<cPatchVerifyInfo> DeepCopy() const { return std::make_shared<cPatchVerifyInfo>(*this); }

  // Throws DocumentFormatException for anything but a well-formed document.
  static runtime::Dictionary<std::string, std::shared_ptr<cPatchVerifyInfo>> ParseDocument(std::string_view json);
};

}  // namespace VORN
