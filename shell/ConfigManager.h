#pragma once
// The client's small persistent settings in the engine's preference store,
// under dotted keys "VORN.<service>.<category>.<key>" so that one device holds
// the settings of several services side by side. The service part is
// "common" for the _Common forms and, for the per-service forms, the
// lower-cased name of the client state's service kind (which is itself
// "common" while that kind is still UNKNOWN). All operations are static.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/ConfigTypes.h"
#include "framework/ManagerShells.h"
#include "framework/Utils.h"

namespace VORN {

using Arvelin::eAppServiceType;

class ConfigManager final : public Arvelin::BaseConfigManager {
  VORN_ENGINE_TYPE(ConfigManager, Arvelin::BaseConfigManager)

 public:
  using Category = eConfigCategoryType;
  using Key = eConfigKeyType;

  // Where the per-service forms read the current service kind; the client
  // state installs its own at start-up. Empty: UNKNOWN.
  static void SetAppServiceTypeSource(std::function<eAppServiceType()> source);
  static eAppServiceType CurrentAppServiceType();
  // Member name of a service kind; the decimal number for a value that is no member.
  static std::string AppServiceTypeName(eAppServiceType type);

  // "VORN." + service + "." + category + "." + key; service -1 is "common".
  static std::string GetKey_Internal(const std::string& key, int32_t serviceType, Category category);

  // Per service.
  static void SetInt(Category c, const std::string& key, int32_t value);
  static void SetInt(Category c, Key key, int32_t value);
  static void SetFloat(Category c, const std::string& key, float value);
  static void SetFloat(Category c, Key key, float value);
  static void SetString(Category c, const std::string& key, const std::string& value);
  static void SetString(Category c, Key key, const std::string& value);
  static void SetLong(Category c, const std::string& key, int64_t value);
  static void SetLong(Category c, Key key, int64_t value);
  static int32_t GetInt(Category c, const std::string& key, int32_t defaultValue = 0);
  static int32_t GetInt(Category c, Key key, int32_t defaultValue = 0);
  static float GetFloat(Category c, const std::string& key, float defaultValue = 0.0f);
  static float GetFloat(Category c, Key key, float defaultValue = 0.0f);
  static std::string GetString(Category c, const std::string& key, const std::string& defaultValue = "");
  static std::string GetString(Category c, Key key, const std::string& defaultValue = "");
  static int64_t GetLong(Category c, const std::string& key, int64_t defaultValue = 0);
  static int64_t GetLong(Category c, Key key, int64_t defaultValue = 0);
  static void DeleteKey(Category c, const std::string& key);
  static void DeleteKey(Category c, Key key);
  static bool HasKey(Category c, const std::string& key);
  static bool HasKey(Category c, Key key);
  // Erases every setting of this installation ("VORN." keys, every service
  // and category); other entries of the device store stay.
  static size_t DeleteAllSettings();

  // Common to every service.
  static void SetInt_Common(Category c, const std::string& key, int32_t value);
  static void SetInt_Common(Category c, Key key, int32_t value);
  static void SetFloat_Common(Category c, const std::string& key, float value);
  static void SetFloat_Common(Category c, Key key, float value);
  static void SetString_Common(Category c, const std::string& key, const std::string& value);
  static void SetString_Common(Category c, Key key, const std::string& value);
  static void SetLong_Common(Category c, const std::string& key, int64_t value);
  static void SetLong_Common(Category c, Key key, int64_t value);
  static int32_t GetInt_Common(Category c, const std::string& key, int32_t defaultValue = 0);
  static int32_t GetInt_Common(Category c, Key key, int32_t defaultValue = 0);
  static float GetFloat_Common(Category c, const std::string& key, float defaultValue = 0.0f);
  static float GetFloat_Common(Category c, Key key, float defaultValue = 0.0f);
  static std::string GetString_Common(Category c, const std::string& key, const std::string& defaultValue = "");
  static std::string GetString_Common(Category c, Key key, const std::string& defaultValue = "");
  static int64_t GetLong_Common(Category c, const std::string& key, int64_t defaultValue = 0);
  // The named-key form takes a 32-bit default, widened on return.
  static int64_t GetLong_Common(Category c, Key key, int32_t defaultValue = 0);
  static void DeleteKey_Common(Category c, const std::string& key);
  static void DeleteKey_Common(Category c, Key key);
  static bool HasKey_Common(Category c, const std::string& key);
  static bool HasKey_Common(Category c, Key key);

  // Parses stored 64-bit text; anything but an optional sign and decimal
  // digits in range reads as the default, so a damaged entry cannot stop
  // the client.
  static int64_t ParseLong(const std::string& text, int64_t defaultValue);

  // Forces the language and font choices back to 2 and 0 on every start.
  engine::Routine Initialize() override;
  void Terminate() override {}
};

}  // namespace VORN
