/*
 * Builds the dotted preference keys and passes typed reads and writes on to PlayerPrefs. The
 * named-key forms turn the enum value into text and call the string-key forms, which get the full
 * key from GetKey_Internal. A 64-bit value is stored as decimal text and comes back through
 * ParseLong. The per-service forms ask the installed source for the service kind on each call, so
 * the same setting leads to another entry once that kind changes; install the source before using
 * them.
 */
#include "shell/ConfigManager.h"

#include <charconv>
#include <utility>

#include "engine/storage/PlayerPrefs.h"
#include "runtime/Text.h"

namespace VORN {

namespace {

// A function-local static is built on first use, so the source can be installed from another
// file's static initialiser whatever the initialisation order.
std::function<eAppServiceType()>& ServiceSource() {
  static std::function<eAppServiceType()> source;
  return source;
}

// The service number that selects "common"; with another number GetKey_Internal uses the name of
// the current kind.
constexpr int32_t kCommon = -1;

// The source is asked twice for each per-service key: here for the number, then in GetKey_Internal
// for the name. It should be cheap and give the same answer both times.
int32_t PerService() { return static_cast<int32_t>(ConfigManager::CurrentAppServiceType()); }

// A key outside the name table becomes its decimal number, so value 200 gives "200" and still has
// an entry of its own.
std::string NameOf(eConfigKeyType key) {
  std::string_view name = ConfigKeyName(key);
  return name.empty() ? std::to_string(static_cast<int32_t>(key)) : std::string(name);
}

std::string Build(const std::string& key, int32_t service, eConfigCategoryType c) {
  return ConfigManager::GetKey_Internal(key, service, c);
}

}  // namespace

void ConfigManager::SetAppServiceTypeSource(std::function<eAppServiceType()> source) {
  ServiceSource() = std::move(source);
}

std::string ConfigManager::AppServiceTypeName(eAppServiceType type) {
  std::string_view name = Arvelin::EnumName(type);
  return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}

eAppServiceType ConfigManager::CurrentAppServiceType() {
  auto& source = ServiceSource();
  // Calling an empty std::function throws std::bad_function_call, so the test must come first.
  return source ? source() : eAppServiceType::UNKNOWN;
}

// Key "USER_LV" in category USER with service -1 gives "VORN.common.user.USER_LV": service and
// category are lower-cased, the key keeps its case. Stored settings are found by this exact text,
// so a change to the layout or the casing leaves the existing entries behind under their old keys.
std::string ConfigManager::GetKey_Internal(const std::string& key, int32_t serviceType, Category category) {
  // Only -1 is tested here; the name always comes from the current kind.
  std::string service = serviceType == kCommon ? std::string("common")
                                               : runtime::ToLowerInvariant(AppServiceTypeName(CurrentAppServiceType()));
  std::string_view catName = ConfigCategoryName(category);
  // A category outside the table is written as its number: value 20 gives "20".
  std::string cat = catName.empty() ? std::to_string(static_cast<int32_t>(category))
                                    : runtime::ToLowerInvariant(std::string(catName));
  std::string out;
  out.reserve(6 + service.size() + 1 + cat.size() + 1 + key.size());
  out += "VORN.";
  out += service;
  out += '.';
  out += cat;
  out += '.';
  out += key;
  return out;
}

// Takes the whole text or none of it: "42" and "+42" give 42 and "-7" gives -7, while "12a", " 5"
// and a number beyond 64 bits give the default.
int64_t ConfigManager::ParseLong(const std::string& text, int64_t defaultValue) {
  if (text.empty()) return defaultValue;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
  if (*first == '+') ++first;
  if (first == last || (*first == '-' && first + 1 == last)) return defaultValue;
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // std::from_chars stops without an error at the first character it can't use, so the end pointer
  // must be checked too; otherwise "12a" would read as 12. The error code covers text without
  // digits and values out of range.
  if (ec != std::errc() || ptr != last) return defaultValue;
  return value;
}

// Defines the accessors of one scope: NAME is the method suffix and SERVICE an expression pasted
// into each body, so PerService() is evaluated anew on every call. SetLong stores text, 5000000000
// as "5000000000", so such an entry must be read with GetLong and not with GetInt. When the entry
// is missing, GetLong reaches its default through ParseLong. The named-key GetLong forms stand
// outside the macro because their default types differ between the two scopes.
#define VORN_CONFIG_FORMS(NAME, SERVICE)                                                                     \
  void ConfigManager::SetInt##NAME(Category c, const std::string& key, int32_t value) {                      \
    engine::PlayerPrefs::SetInt(Build(key, SERVICE, c), value);                                              \
  }                                                                                                          \
  void ConfigManager::SetInt##NAME(Category c, Key key, int32_t value) { SetInt##NAME(c, NameOf(key), value); } \
  void ConfigManager::SetFloat##NAME(Category c, const std::string& key, float value) {                      \
    engine::PlayerPrefs::SetFloat(Build(key, SERVICE, c), value);                                            \
  }                                                                                                          \
  void ConfigManager::SetFloat##NAME(Category c, Key key, float value) { SetFloat##NAME(c, NameOf(key), value); } \
  void ConfigManager::SetString##NAME(Category c, const std::string& key, const std::string& value) {        \
    engine::PlayerPrefs::SetString(Build(key, SERVICE, c), value);                                           \
  }                                                                                                          \
  void ConfigManager::SetString##NAME(Category c, Key key, const std::string& value) {                       \
    SetString##NAME(c, NameOf(key), value);                                                                  \
  }                                                                                                          \
  void ConfigManager::SetLong##NAME(Category c, const std::string& key, int64_t value) {                     \
    engine::PlayerPrefs::SetString(Build(key, SERVICE, c), std::to_string(value));                           \
  }                                                                                                          \
  void ConfigManager::SetLong##NAME(Category c, Key key, int64_t value) { SetLong##NAME(c, NameOf(key), value); } \
  int32_t ConfigManager::GetInt##NAME(Category c, const std::string& key, int32_t defaultValue) {            \
    return engine::PlayerPrefs::GetInt(Build(key, SERVICE, c), defaultValue);                               \
  }                                                                                                          \
  int32_t ConfigManager::GetInt##NAME(Category c, Key key, int32_t defaultValue) {                           \
    return GetInt##NAME(c, NameOf(key), defaultValue);                                                       \
  }                                                                                                          \
  float ConfigManager::GetFloat##NAME(Category c, const std::string& key, float defaultValue) {              \
    return engine::PlayerPrefs::GetFloat(Build(key, SERVICE, c), defaultValue);                             \
  }                                                                                                          \
  float ConfigManager::GetFloat##NAME(Category c, Key key, float defaultValue) {                             \
    return GetFloat##NAME(c, NameOf(key), defaultValue);                                                     \
  }                                                                                                          \
  std::string ConfigManager::GetString##NAME(Category c, const std::string& key, const std::string& defaultValue) { \
    return engine::PlayerPrefs::GetString(Build(key, SERVICE, c), defaultValue);                            \
  }                                                                                                          \
  std::string ConfigManager::GetString##NAME(Category c, Key key, const std::string& defaultValue) {         \
    return GetString##NAME(c, NameOf(key), defaultValue);                                                    \
  }                                                                                                          \
  int64_t ConfigManager::GetLong##NAME(Category c, const std::string& key, int64_t defaultValue) {           \
    return ParseLong(engine::PlayerPrefs::GetString(Build(key, SERVICE, c), ""), defaultValue);             \
  }                                                                                                          \
  void ConfigManager::DeleteKey##NAME(Category c, const std::string& key) {                                  \
    engine::PlayerPrefs::DeleteKey(Build(key, SERVICE, c));                                                  \
  }                                                                                                          \
  void ConfigManager::DeleteKey##NAME(Category c, Key key) { DeleteKey##NAME(c, NameOf(key)); }              \
  bool ConfigManager::HasKey##NAME(Category c, const std::string& key) {                                     \
    return engine::PlayerPrefs::HasKey(Build(key, SERVICE, c));                                              \
  }                                                                                                          \
  bool ConfigManager::HasKey##NAME(Category c, Key key) { return HasKey##NAME(c, NameOf(key)); }

// The empty first argument leaves the suffix blank and yields SetInt, GetInt and so on; the second
// expansion yields SetInt_Common and its siblings.
VORN_CONFIG_FORMS(, PerService())
VORN_CONFIG_FORMS(_Common, kCommon)
#undef VORN_CONFIG_FORMS

int64_t ConfigManager::GetLong(Category c, Key key, int64_t defaultValue) { return GetLong(c, NameOf(key), defaultValue); }
// NameOf returns a std::string, so the inner call picks the string-key overload and does not call
// itself.
int64_t ConfigManager::GetLong_Common(Category c, Key key, int32_t defaultValue) {
  return GetLong_Common(c, NameOf(key), static_cast<int64_t>(defaultValue));
}

// Both writes use the common forms, so they need no installed service source and hit the same two
// entries whatever the service kind. Whatever an earlier session stored there is overwritten, so
// code that reads these two keys must run after this routine to see the forced values.
engine::Routine ConfigManager::Initialize() {
  SetInt_Common(Category::TEMP, Key::TEMP_LOCAL_LAST_SELECT_LANGUAGE, 2);
  SetInt_Common(Category::TEMP, Key::TEMP_LOCAL_LAST_SELECT_FONT, 0);
  // Makes the function a coroutine, as the Routine return type needs; there is no wait between the
  // two writes.
  co_return;
}

}  // namespace VORN
