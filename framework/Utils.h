#pragma once
// Arvelin::Utils: facts about the running application and quitting it, enum
// parsing by member name, directory creation, named stopwatches, the memory
// clean-up after scene loads, sign-in redirect parameters, the PKCE values
// and a Base64 text decipher. The game's VORN::Utils derives from it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "runtime/Dictionary.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace Arvelin {

enum class eAppServiceType : int32_t {
  UNKNOWN = -1,
  DEV = 0,
  TEST = 100,
  QA = 200,
  QA2 = 300,
  BIZ = 400,
  CBT = 500,
  REVIEW = 600,
  STAGING = 700,
  LIVE = 800,
  MAX = 801,
};
std::string_view EnumName(eAppServiceType value);
std::span<const eAppServiceType> EnumMembers(eAppServiceType);

// The platforms a build can run on (the engine's platform list).
enum class RuntimePlatform {
  OSXEditor, OSXPlayer, OSXServer,
  WindowsPlayer, WindowsEditor, WindowsServer,
  IPhonePlayer, Android,
  LinuxPlayer, LinuxEditor, LinuxServer,
  WebGLPlayer,
  WSAPlayerX86, WSAPlayerX64, WSAPlayerARM,
  PS4, XboxOne, tvOS, Switch, Stadia,
  GameCoreXboxSeries, GameCoreXboxOne, PS5,
  EmbeddedLinuxArm64, EmbeddedLinuxArm32, EmbeddedLinuxX64, EmbeddedLinuxX86,
  QNXArm32, QNXArm64, QNXX64, QNXX86,
  VisionOS,
  LinuxHeadlessSimulation, Other,
};

// A deciphering failure (wrong key or vector, damaged cipher text).
class CryptographicException : public runtime::Exception {
 public:
  using runtime::Exception::Exception;
  ~CryptographicException() override;
};

// Enumerations opt in to Utils::Enum with two functions found by
// argument-dependent lookup in their own namespace:
//   std::string_view EnumName(E value);          // the member's name
//   std::span<const E> EnumMembers(E);           // every member
template <class E>
concept ParsableEnum = std::is_enum_v<E> && requires(E e) {
  { EnumName(e) } -> std::convertible_to<std::string_view>;
  { EnumMembers(e) } -> std::convertible_to<std::span<const E>>;
};

class Utils {
 public:
  // Unloads what nothing references and collects garbage, across frames.
  static engine::Routine CollectGC();

  // The key/value pairs of a sign-in redirect URL. Only the query and the
  // fragment are read (pairs separated by "&", a key of word characters, a
  // non-empty value, URL-unescaped). A key that comes again makes the whole
  // address fail (nothing): a second value could override the first. Keys
  // are logged, values never.
  static std::optional<runtime::Dictionary<std::string, std::string>> ParseQueryString(std::string_view url);

  // PKCE (S256): 43 characters from 32 random bytes; the challenge of a
  // verifier (its characters as ASCII, "?" for any other).
  static std::string GenerateCodeVerifier();
  static std::string GenerateCodeChallenge(std::string_view codeVerifier);
  // Base64 with "-" and "_", no "=".
  static std::string Base64UrlEncode(std::span<const uint8_t> bytes);

  // Base64 (FormatException), AES-CBC with PKCS#7 under a 16-, 24- or
  // 32-byte key and a 16-byte IV (CryptographicException), then the text
  // (a byte-order mark picks its encoding, else UTF-8).
  static std::string DecryptBase64Text(std::string_view text, std::span<const uint8_t> key,
                                       std::span<const uint8_t> iv);

  class App {
   public:
    static inline bool IsQuit = false;

    static eAppServiceType GetAppService() { return eAppServiceType::DEV; }
    static std::string GetAppVersion();
    // major.minor.patch of a version code; FormatException for no integer.
    static std::string GetAppVersion(std::string_view versionCode);
    static std::string GetAppVersionCode();
    // Each of the first three parts as at least two digits; FormatException
    // for fewer parts or a part that is no integer.
    static std::string GetAppVersionCode(std::string_view version);
    static std::string GetAppCountryCode() { return "ID"; }
    static std::string GetAppIdentifier();
    static std::optional<std::string> GetAppBuildTargetName();
    // Nothing for an unlisted platform.
    static std::optional<std::string> GetAppBuildTarget(RuntimePlatform platform);
    // The platform this client runs on.
    static RuntimePlatform CurrentPlatform() { return RuntimePlatform::LinuxPlayer; }
    // Sets IsQuit and asks the engine to quit.
    static void QuitPlayer();
    // The same once the real-time delay has passed, on the main thread;
    // returns at once.
    static void QuitPlayer(int32_t delayMilliseconds);

    static void ResetForTests();
  };

  class Enum {
   public:
    // The member whose name is exactly the text (letter case included: the
    // ignore-case flag finds the same member); the zero value otherwise.
    template <class T>
    static T Parse(std::string_view text, bool ignoreCase = false, bool logError = true) {
      (void)logError;
      return ParseSafe<T>(text, ignoreCase).value_or(T{});
    }
    template <class T>
    static std::optional<T> ParseSafe(std::string_view text, bool ignoreCase = false) {
      (void)ignoreCase;
      if constexpr (ParsableEnum<T>) {
        for (T member : EnumMembers(T{})) {
          if (EnumName(member) == text) return member;
        }
      }
      return std::nullopt;
    }
  };

  class IO {
   public:
    // Creates it with any missing parents; nothing when it exists.
    static void CreateDirectory(const std::string& path);
  };

  class Time {
   public:
    struct sStopWatchInfo {
      float BeginTime = 0;
      std::string LogColorString;
    };
    static runtime::Dictionary<std::string, sStopWatchInfo>& stopWatches();
    // Keeps the first start of a running key.
    static void BeginStopWatch(const std::string& key, const engine::Color& color = engine::Color::white());
    static void EndStopWatch(const std::string& key);
    static void ResetForTests();
  };

  class Native {};
};

}  // namespace Arvelin
