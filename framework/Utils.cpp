/*
 * Holds the helpers behind the Utils groups, mostly stateless text and number conversions. Sign-in
 * text goes through ParseQueryString and ReadPairs, the PKCE values end in Base64UrlEncode, and
 * version texts and codes convert both ways through ParseInt32. State that outlives a call is
 * limited to IsQuit, the id of the pending quit pump and the stopwatch table, and the
 * ResetForTests methods put these back.
 */
#include "framework/Utils.h"

#include <array>
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/AppBuildInfo.h"
#include "framework/detail/Crypto.h"
#include "framework/detail/NumberParse.h"
#include "framework/detail/TextDecode.h"
#include "runtime/Base64.h"
#include "runtime/Url.h"

namespace Arvelin {

// Defined out of line so that the class has one home for its virtual table.
CryptographicException::~CryptographicException() = default;

namespace {

// Utils::Enum finds members only through this list, so a new enumerator must be added here and in
// EnumName. Raise the array size with it: a size larger than the list would fill the rest with
// zero, which is DEV.
constexpr std::array<eAppServiceType, 11> kServiceTypes{
    eAppServiceType::UNKNOWN, eAppServiceType::DEV,    eAppServiceType::TEST,    eAppServiceType::QA,
    eAppServiceType::QA2,     eAppServiceType::BIZ,    eAppServiceType::CBT,     eAppServiceType::REVIEW,
    eAppServiceType::STAGING, eAppServiceType::LIVE,   eAppServiceType::MAX};

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Adds the pairs of one "&"-separated part; false for a key seen already.
bool ReadPairs(std::string_view part, runtime::Dictionary<std::string, std::string>& out) {
  // Each round cuts off the text before the next "&"; the last piece leaves part empty, which ends
  // the loop. Doubled or trailing separators give empty pairs, which are skipped below.
  while (!part.empty()) {
    const size_t amp = part.find('&');
    const std::string_view pair = part.substr(0, amp);
    part = amp == std::string_view::npos ? std::string_view() : part.substr(amp + 1);
    // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == pair.size()) continue;
    const std::string_view key = pair.substr(0, eq);
    bool word = true;
    for (char c : key) word = word && IsWordChar(c);
    // Keys are tested as they stand in the URL, not unescaped, so a key with "%" or "-" is skipped
    // without failing the whole parse.
    if (!word) continue;
    if (!out.TryAdd(std::string(key), runtime::UrlUnescape(pair.substr(eq + 1)))) {
      engine::Log::Warning("ParseQueryString: key " + std::string(key) + " occurs twice");
      return false;
    }
    engine::Log::Info("####KEY ::====> " + std::string(key));
  }
  return true;
}

// The bounds passed to ParseInteger keep the 64-bit result within int32_t, so the cast loses
// nothing; text out of range throws just like text that is no number.
int32_t ParseInt32(std::string_view text) {
  int64_t value = 0;
  if (!detail::ParseInteger(text, INT32_MIN, INT32_MAX, value)) {
    throw runtime::FormatException("Input string was not in a correct format.");
  }
  return static_cast<int32_t>(value);
}

// Id of the newest delayed-quit pump, or -1 when none is pending.
int g_quitPump = -1;

}  // namespace

// The switch has no default, so compilers can warn about an enumerator left out; a value outside
// the enumeration gives an empty view.
std::string_view EnumName(eAppServiceType value) {
  switch (value) {
    case eAppServiceType::UNKNOWN: return "UNKNOWN";
    case eAppServiceType::DEV: return "DEV";
    case eAppServiceType::TEST: return "TEST";
    case eAppServiceType::QA: return "QA";
    case eAppServiceType::QA2: return "QA2";
    case eAppServiceType::BIZ: return "BIZ";
    case eAppServiceType::CBT: return "CBT";
    case eAppServiceType::REVIEW: return "REVIEW";
    case eAppServiceType::STAGING: return "STAGING";
    case eAppServiceType::LIVE: return "LIVE";
    case eAppServiceType::MAX: return "MAX";
  }
  return {};
}

std::span<const eAppServiceType> EnumMembers(eAppServiceType) { return kServiceTypes; }

engine::Routine Utils::CollectGC() {
  // The engine frees an asset when its last use is given back, so nothing
  // unreferenced waits to be unloaded; the unloading step is one frame, and
  // there is no collected heap for the second step.
  co_await engine::NextFrame{};
}

std::optional<runtime::Dictionary<std::string, std::string>> Utils::ParseQueryString(std::string_view url) {
  runtime::Dictionary<std::string, std::string> result;
  const size_t hash = url.find('#');
  // The fragment is cut off first, so a "?" after "#" does not start a query. Both parts fill the
  // same dictionary: "?a=1#b=2" gives a and b, while "?a=1#a=2" counts as a repeated key and
  // returns nothing.
  const std::string_view beforeFragment = url.substr(0, hash);
  const size_t question = beforeFragment.find('?');
  if (question != std::string_view::npos && !ReadPairs(beforeFragment.substr(question + 1), result)) {
    return std::nullopt;
  }
  if (hash != std::string_view::npos && !ReadPairs(url.substr(hash + 1), result)) return std::nullopt;
  return result;
}

std::string Utils::GenerateCodeVerifier() { return Base64UrlEncode(detail::RandomBytes(32)); }

std::string Utils::GenerateCodeChallenge(std::string_view codeVerifier) {
  // ASCII bytes: every UTF-16 unit above 0x7F becomes "?".
  std::string ascii;
  for (size_t i = 0; i < codeVerifier.size();) {
    const auto b = static_cast<uint8_t>(codeVerifier[i]);
    if (b < 0x80) {
      ascii += static_cast<char>(b);
      ++i;
      continue;
    }
    // The lead byte gives the length of the UTF-8 sequence. A four-byte character is a surrogate
    // pair in UTF-16 and so becomes two question marks, while two- and three-byte ones become one.
    // A sequence cut short at the end moves i past the size, which ends the loop.
    const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    ascii += len == 4 ? "??" : "?";
    i += len;
  }
  return Base64UrlEncode(detail::Sha256(detail::AsBytes(ascii)));
}

std::string Utils::Base64UrlEncode(std::span<const uint8_t> bytes) {
  std::string text = runtime::ToBase64(bytes);
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

std::string Utils::DecryptBase64Text(std::string_view text, std::span<const uint8_t> key,
                                     std::span<const uint8_t> iv) {
  // Decoded before the key and IV are checked, so malformed Base64 raises its FormatException even
  // when the key size is wrong too.
  const std::vector<uint8_t> cipher = runtime::FromBase64(text);
  if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
    throw CryptographicException("Specified key is not a valid size for this algorithm.");
  }
  if (iv.size() != 16) throw CryptographicException("Specified initialization vector (IV) does not match the block size for this algorithm.");
  const auto plain = detail::AesCbcDecrypt(key, iv, cipher);
  if (!plain) throw CryptographicException("Padding is invalid and cannot be removed.");
  return detail::DecodeTextWithBom(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}

std::string Utils::App::GetAppVersion() { return build::kAppVersion; }

std::string Utils::App::GetAppVersion(std::string_view versionCode) {
  const int32_t n = ParseInt32(versionCode);
  // Two decimal digits per part, read from the right: 10203 gives 1.2.3. Digits above the sixth
  // are dropped by the last remainder, so 1020304 gives 2.3.4.
  return std::to_string(n / 10000 % 100) + "." + std::to_string(n / 100 % 100) + "." + std::to_string(n % 100);
}

std::string Utils::App::GetAppVersionCode() { return GetAppVersionCode(GetAppVersion()); }

// "1.2.3" becomes "010203", which GetAppVersion(versionCode) turns back into 1.2.3. The round trip
// needs parts from 0 to 99, since "D2" sets a minimum width and 100 would take three digits.
std::string Utils::App::GetAppVersionCode(std::string_view version) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t dot = version.find('.', start);
    // Without a further dot the count is huge and substr clamps it to the rest of the text.
    parts.push_back(version.substr(start, dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 3) throw runtime::FormatException("A version text needs three parts: " + std::string(version));
  std::string code;
  // Parts after the third are ignored and not even parsed, so "1.2.3.beta" still gives "010203".
  for (size_t i = 0; i < 3; ++i) code += runtime::ToString(ParseInt32(parts[i]), "D2");
  return code;
}

std::string Utils::App::GetAppIdentifier() { return build::kAppIdentifier; }

// CurrentPlatform is fixed to LinuxPlayer, so this yields "StandaloneLinux64".
std::optional<std::string> Utils::App::GetAppBuildTargetName() { return GetAppBuildTarget(CurrentPlatform()); }

std::optional<std::string> Utils::App::GetAppBuildTarget(RuntimePlatform platform) {
  using P = RuntimePlatform;
  switch (platform) {
    case P::OSXEditor: case P::OSXPlayer: case P::OSXServer: return "StandaloneOSX";
    case P::WindowsPlayer: case P::WindowsEditor: case P::WindowsServer: return "StandaloneWindows";
    case P::IPhonePlayer: return "iOS";
    case P::Android: return "Android";
    case P::LinuxPlayer: case P::LinuxEditor: case P::LinuxServer: return "StandaloneLinux64";
    case P::WebGLPlayer: return "WebGL";
    case P::WSAPlayerX86: case P::WSAPlayerX64: case P::WSAPlayerARM: return "WSAPlayer";
    case P::PS4: return "PS4";
    case P::XboxOne: return "XboxOne";
    case P::tvOS: return "tvOS";
    case P::Switch: return "Switch";
    case P::Stadia: return "Stadia";
    case P::GameCoreXboxSeries: return "GameCoreXboxSeries";
    case P::GameCoreXboxOne: return "GameCoreXboxOne";
    case P::PS5: return "PS5";
    case P::EmbeddedLinuxArm64: case P::EmbeddedLinuxArm32: case P::EmbeddedLinuxX64: case P::EmbeddedLinuxX86:
      return "EmbeddedLinux";
    case P::QNXArm32: case P::QNXArm64: case P::QNXX64: case P::QNXX86: return "QNX";
    case P::VisionOS: return "VisionOS";
    case P::LinuxHeadlessSimulation: case P::Other: return std::nullopt;
  }
  return std::nullopt;
}

void Utils::App::QuitPlayer() {
  // Set before the request, so code that runs during it already sees IsQuit as true.
  IsQuit = true;
  engine::Engine::RequestQuit();
}

void Utils::App::QuitPlayer(int32_t delayMilliseconds) {
  // Kept in double seconds: 1500 ms becomes 1.5. With a zero or negative delay the pump quits the
  // first time it runs.
  const double due = engine::Time::realtimeSinceStartupAsDouble() + delayMilliseconds / 1000.0;
  // A frame pump on the main thread waits for the moment without blocking.
  auto id = std::make_shared<int>(-1);
  *id = engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [due, id] {
    if (engine::Time::realtimeSinceStartupAsDouble() < due) return;
    engine::Engine::RemoveFramePump(*id);
    // A later delayed quit may have stored its own id by now; the comparison keeps this pump from
    // wiping it.
    if (g_quitPump == *id) g_quitPump = -1;
    QuitPlayer();
  });
  g_quitPump = *id;
}

void Utils::App::ResetForTests() {
  IsQuit = false;
  if (g_quitPump >= 0) engine::Engine::RemoveFramePump(g_quitPump);
  g_quitPump = -1;
}

void Utils::IO::CreateDirectory(const std::string& path) {
  // These overloads throw std::filesystem::filesystem_error on failure, for instance when a parent
  // cannot be created.
  if (!std::filesystem::is_directory(path)) std::filesystem::create_directories(path);
}

// The table is built on first use, which spares callers any dependence on static initialization
// order.
runtime::Dictionary<std::string, Utils::Time::sStopWatchInfo>& Utils::Time::stopWatches() {
  static runtime::Dictionary<std::string, sStopWatchInfo> watches;
  return watches;
}

void Utils::Time::BeginStopWatch(const std::string& key, const engine::Color& color) {
  // A running watch keeps its colour as well as its start time; EndStopWatch has to remove the key
  // before it can be started afresh.
  if (stopWatches().ContainsKey(key)) return;
  stopWatches().Add(key, sStopWatchInfo{engine::Time::realtimeSinceStartup(), engine::ColorUtility::ToHtmlStringRGBA(color)});
}

void Utils::Time::EndStopWatch(const std::string& key) { stopWatches().Remove(key); }

void Utils::Time::ResetForTests() { stopWatches().Clear(); }

}  // namespace Arvelin
