#pragma once
// The build's own settings, built into the application, and the patch-verify
// entry applied to this client. Loaded on first use from the content folder
// ("Settings/Build/Document/BuildSettingDocument_Android.json"); a missing or
// malformed document is reported (LoadError) and the defaults apply.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/PatchVerifyInfo.h"
#include "framework/Document.h"

namespace VORN {

class BuildSettingDocument : public Arvelin::Document {
  VORN_ENGINE_TYPE(BuildSettingDocument, Arvelin::Document)

 public:
  BuildSettingDocument() : Arvelin::Document("BuildSettingDocument") {}
  static constexpr const char* kResourcePath = "Settings/Build/Document/BuildSettingDocument_Android";

  static BuildSettingDocument& inst();
  // Throws DocumentFormatException.
  static std::shared_ptr<BuildSettingDocument> Parse(std::string_view json);
  // Why the built-in document could not be read at first use; empty when it was.
  static const std::string& LoadError();
  // Forgets the loaded instance (tests).
  static void ResetForTests();

  static bool isForceUseVerify() { return inst()._isForceUseVerify; }
  static const std::string& verifyUrl() { return inst()._verifyUrl; }
  // A deployment's own verify address in place of the built-in one.
  static void SetVerifyUrl(std::string value) { inst()._verifyUrl = std::move(value); }
  static const std::string& patchVerifyType() { return inst()._patchVerifyType; }
  static const std::string& appBuildTarget() { return inst()._appBuildTarget; }
  static const std::string& appVersionCode() { return inst()._appVersionCode; }
  // The build's own code, as it was before an entry was applied (an entry
  // may name another code than the one it is listed under).
  static const std::string& buildAppVersionCode() {
    return inst()._buildAppVersionCode ? *inst()._buildAppVersionCode : inst()._appVersionCode;
  }
  static int32_t appBuildNumber() { return inst()._appBuildNumber; }
  static int32_t patchVersion() { return inst()._patchVersion; }
  static const std::string& loginServerIP() { return inst()._loginServerIP; }
  static void SetLoginServerIP(std::string value) { inst()._loginServerIP = std::move(value); }
  static int32_t loginServerPort() { return inst()._loginServerPort; }
  static void SetLoginServerPort(int32_t value) { inst()._loginServerPort = value; }
  static const std::string& cdnUrl() { return inst()._cdnUrl; }
  static bool isShowUseCoupon() { return inst()._isShowUseCoupon; }
  static void SetIsShowUseCoupon(bool value) { inst()._isShowUseCoupon = value; }
  static bool isShowGuestLogin() { return inst()._isShowGuestLogin; }
  static void SetIsShowGuestLogin(bool value) { inst()._isShowGuestLogin = value; }
  static bool isTestReviewServer() { return inst()._isTestReviewServer; }
  static bool isCheckMaintenance() { return inst()._isCheckMaintenance; }
  static bool isVerified() { return inst()._isVerified; }
  static void SetIsVerified(bool value) { inst()._isVerified = value; }
  static bool isUpdateClient() { return inst()._isUpdateClient; }
  static void SetIsUpdateClient(bool value) { inst()._isUpdateClient = value; }

  static void SetCurPatchVerifyInfo(const cPatchVerifyInfo& info);
  // The hosts whose https pages the HUD's guide buttons may open.
  static const std::vector<std::string>& guideWebHosts() { return inst()._guideWebHosts; }

  bool _isForceUseVerify = false;
  std::string _verifyUrl;
  std::string _patchVerifyType = "dev";
  std::string _appBuildTarget;
  std::string _appVersionCode;
  int32_t _appBuildNumber = 0;
  int32_t _patchVersion = 0;
  std::string _loginServerIP;
  int32_t _loginServerPort = 0;
  std::string _cdnUrl;
  bool _isShowUseCoupon = false;
  bool _isShowGuestLogin = false;
  bool _isTestReviewServer = false;
  bool _isCheckMaintenance = false;
  bool _isVerified = false;
  bool _isUpdateClient = false;
  std::optional<std::string> _buildAppVersionCode;
  std::vector<std::string> _guideWebHosts;
};

}  // namespace VORN
