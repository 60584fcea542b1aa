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

  // Each form by its name and by a named key, per service (no suffix) and
  // common to every service (_Common); GetLong's named-key forms follow.
#define VORN_CONFIG_FORMS(NAME)                                                                                    \
  static void SetInt##NAME(Category c, const std::string& key, int32_t value);                                     \
  static void SetInt##NAME(Category c, Key key, int32_t value);                                                    \
  static void SetFloat##NAME(Category c, const std::string& key, float value);                                     \
  static void SetFloat##NAME(Category c, Key key, float value);                                                    \
  static void SetString##NAME(Category c, const std::string& key, const std::string& value);                       \
  static void SetString##NAME(Category c, Key key, const std::string& value);                                      \
  static void SetLong##NAME(Category c, const std::string& key, int64_t value);                                    \
  static void SetLong##NAME(Category c, Key key, int64_t value);                                                   \
  static int32_t GetInt##NAME(Category c, const std::string& key, int32_t defaultValue = 0);                       \
  static int32_t GetInt##NAME(Category c, Key key, int32_t defaultValue = 0);                                      \
  static float GetFloat##NAME(Category c, const std::string& key, float defaultValue = 0.0f);                      \
  static float GetFloat##NAME(Category c, Key key, float defaultValue = 0.0f);                                     \
  static std::string GetString##NAME(Category c, const std::string& key, const std::string& defaultValue = "");    \
  static std::string GetString##NAME(Category c, Key key, const std::string& defaultValue = "");                   \
  static int64_t GetLong##NAME(Category c, const std::string& key, int64_t defaultValue = 0);                      \
  static void DeleteKey##NAME(Category c, const std::string& key);                                                 \
  static void DeleteKey##NAME(Category c, Key key);                                                                \
  static bool HasKey##NAME(Category c, const std::string& key);                                                    \
  static bool HasKey##NAME(Category c, Key key);
  VORN_CONFIG_FORMS()
  VORN_CONFIG_FORMS(_Common)
#undef VORN_CONFIG_FORMS
  static int64_t GetLong(Category c, Key key, int64_t defaultValue = 0);
  // The common named-key form takes a 32-bit default, widened on return.
  static int64_t GetLong_Common(Category c, Key key, int32_t defaultValue = 0);

  // Parses stored 64-bit text; anything but an optional sign and decimal
  // digits in range reads as the default, so a damaged entry cannot stop
  // the client.
  static int64_t ParseLong(const std::string& text, int64_t defaultValue);

  // Forces the language and font choices back to 2 and 0 on every start.
  engine::Routine Initialize() override;
  void Terminate() override {}
};

}  // namespace VORN
