/*
 * Checks the Utils helpers against fixture lines, known vectors and small tables of cases, mostly
 * by direct calls that return a value. Stopwatches, the quit flag and the engine clock are static
 * state, so the tests that use them reset it first and again at the end. Time in those tests moves
 * only through Tick or RunFrames, which makes delays exact and keeps the tests from sleeping. The
 * small enums and the empty component exist to exercise the templates and the coroutine helper.
 */
#include "framework/Utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/Consts.h"
#include "tests/framework/TempDir.h"
#include "tests/support/Fixtures.h"

using vorn::test::SplitTabs;

using Arvelin::eAppServiceType;
using Arvelin::RuntimePlatform;
using Arvelin::Utils;

namespace {

// Reads two digits per byte, so "0f0e" gives 15 and 14. The input should have an even length: a
// last single digit would become a byte of its own. std::stoi throws on text that does not start
// with a hex digit.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Keeps the dictionary's iteration order, so comparing the result with a list also checks the
// order in which keys were added.
std::vector<std::pair<std::string, std::string>> Pairs(const runtime::Dictionary<std::string, std::string>& d) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : d) out.emplace_back(e.key, e.value);
  return out;
}

enum class eColor { None = 0, Red = 1, Green = 2 };
// A value outside the three enumerators falls through the switch and gives an empty view.
std::string_view EnumName(eColor c) {
  switch (c) {
    case eColor::None: return "None";
    case eColor::Red: return "Red";
    case eColor::Green: return "Green";
  }
  return {};
}
// The parameter has no name because only its type matters: it selects the overload for this enum.
// The array is static, so the returned span stays valid after the call.
std::span<const eColor> EnumMembers(eColor) {
  static const eColor all[] = {eColor::None, eColor::Red, eColor::Green};
  return all;
}
// Has neither an EnumName nor an EnumMembers overload, and its single value is not zero.
enum class eUnnamed { A = 3 };

}  // namespace

TEST(Utils, VersionTextsMatchTheRuntime) {
  int checked = 0;
  for (const std::string& line : vorn::test::FixtureLines("reference/framework/extensions_vectors.txt")) {
    const auto p = SplitTabs(line);
    if (p[0] != "version_text" && p[0] != "version_code") continue;
    // A line has three fields, or two when the input is empty. The expected text is the last field
    // in both forms.
    const std::string input = p.size() == 3 ? p[1] : "";
    const std::string& expected = p.back();
    std::string actual;
    try {
      actual = p[0] == "version_text" ? Utils::App::GetAppVersion(input) : Utils::App::GetAppVersionCode(input);
    } catch (const runtime::FormatException&) {
      actual = "!";
    }
    if (expected[0] == '!') {
      EXPECT_EQ(actual, "!") << line;  // any failure form (the runtime's types differ per case)
    } else {
      EXPECT_EQ(actual, expected) << line;
    }
    ++checked;
  }
  // Without this floor the test would also pass if the fixture held no matching lines.
  EXPECT_GE(checked, 20);
  EXPECT_EQ(Utils::App::GetAppVersionCode(), "010000");
  EXPECT_EQ(Utils::App::GetAppVersion(), "1.0.0");
}

TEST(Utils, AppFacts) {
  EXPECT_EQ(Utils::App::GetAppService(), eAppServiceType::DEV);
  EXPECT_EQ(Utils::App::GetAppCountryCode(), "ID");
  EXPECT_FALSE(Utils::App::GetAppIdentifier().empty());
  EXPECT_EQ(Utils::App::GetAppBuildTargetName(), "StandaloneLinux64");
  const std::vector<std::pair<RuntimePlatform, std::optional<std::string>>> table{
      {RuntimePlatform::OSXServer, "StandaloneOSX"},     {RuntimePlatform::WindowsEditor, "StandaloneWindows"},
      {RuntimePlatform::IPhonePlayer, "iOS"},            {RuntimePlatform::Android, "Android"},
      {RuntimePlatform::LinuxServer, "StandaloneLinux64"}, {RuntimePlatform::WebGLPlayer, "WebGL"},
      {RuntimePlatform::WSAPlayerARM, "WSAPlayer"},      {RuntimePlatform::PS4, "PS4"},
      {RuntimePlatform::XboxOne, "XboxOne"},             {RuntimePlatform::tvOS, "tvOS"},
      {RuntimePlatform::Switch, "Switch"},               {RuntimePlatform::Stadia, "Stadia"},
      {RuntimePlatform::GameCoreXboxSeries, "GameCoreXboxSeries"}, {RuntimePlatform::GameCoreXboxOne, "GameCoreXboxOne"},
      {RuntimePlatform::PS5, "PS5"},                     {RuntimePlatform::EmbeddedLinuxX86, "EmbeddedLinux"},
      {RuntimePlatform::QNXArm64, "QNX"},                {RuntimePlatform::VisionOS, "VisionOS"},
      {RuntimePlatform::LinuxHeadlessSimulation, std::nullopt}, {RuntimePlatform::Other, std::nullopt},
  };
  // An empty optional in the table means the platform has no build target name, which differs from
  // an empty string.
  for (const auto& [platform, name] : table) EXPECT_EQ(Utils::App::GetAppBuildTarget(platform), name);
  EXPECT_EQ(std::string(Arvelin::Consts::SCENE_PATH_GAME_MAIN_NAME), "GAME_MAIN");
  EXPECT_EQ(Arvelin::Consts::NET_PACKET_HEADER_SIZE,
            Arvelin::Consts::NET_PACKET_SIZE_T_SIZE + Arvelin::Consts::NET_PACKET_PID_SIZE +
                Arvelin::Consts::NET_ENCRYPT_PACKET_KEY_SIZE);
  EXPECT_EQ(static_cast<int>(eAppServiceType::MAX), 801);
  EXPECT_EQ(runtime::Format("{0}", {eAppServiceType::LIVE}), "LIVE");
}

TEST(Utils, PkceMatchesRfc7636) {
  const std::vector<uint8_t> octets{116, 24,  223, 180, 151, 153, 224, 37,  79, 250, 96,  125, 216, 173, 187, 186,
                                    22,  212, 37,  77,  105, 214, 191, 240, 91, 88,  5,   88,  83,  132, 141, 121};
  // 32 octets are 256 bits, which at 6 bits per character need 43 characters. The url form leaves
  // out the "=" padding.
  const std::string verifier = Utils::Base64UrlEncode(octets);
  EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
  EXPECT_EQ(Utils::GenerateCodeChallenge(verifier), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  EXPECT_EQ(Utils::Base64UrlEncode({}), "");
  // These bytes split into the 6-bit values 62, 63, 62, 63, 63 and 32. That covers both characters
  // that differ from plain Base64, "-" for 62 and "_" for 63, and a last group that would
  // otherwise need padding.
  const std::vector<uint8_t> awkward{0xFB, 0xFF, 0xBF, 0xFE};
  EXPECT_EQ(Utils::Base64UrlEncode(awkward), "-_-__g");

  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string v = Utils::GenerateCodeVerifier();
    ASSERT_EQ(v.size(), 43u);
    EXPECT_EQ(v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
    // insert reports false for a value already in the set, so a repeated verifier fails here.
    EXPECT_TRUE(seen.insert(v).second);
    EXPECT_EQ(Utils::GenerateCodeChallenge(v).size(), 43u);
  }
  // Characters outside ASCII count as "?", as the runtime's ASCII encoding does.
  EXPECT_EQ(Utils::GenerateCodeChallenge("\xC3\xA9"), Utils::GenerateCodeChallenge("?"));
  // The replacement counts UTF-16 units, not bytes or code points: this character takes four bytes
  // in UTF-8 but a surrogate pair in UTF-16, hence two question marks. The two-byte character
  // above is one unit and gives one.
  EXPECT_EQ(Utils::GenerateCodeChallenge("\xF0\x9F\x8E\xAE"), Utils::GenerateCodeChallenge("??"));
}

TEST(Utils, ParseQueryStringReadsQueryAndFragmentOnly) {
  struct Case {
    const char* url;
    std::vector<std::pair<std::string, std::string>> pairs;
  };
  const std::vector<Case> cases{
      {"vorn://auth?name=a%2Bb&page=2#_=_", {{"name", "a+b"}, {"page", "2"}, {"_", "_"}}},
      {"vorn://auth/callback", {}},
      {"", {}},
      // Keys in the scheme or the path are not parameters.
      {"https://x.test/code=evil/cb?state=s1&code=good", {{"state", "s1"}, {"code", "good"}}},
      {"https://x.test/a=1/b=2", {}},
      // Empty values, keys and bare words give no pair; "+" stays; bad escapes stay.
      {"vorn://cb?a=&=b&c&d=4&&e=%zz+1", {{"d", "4"}, {"e", "%zz+1"}}},
      // Only word characters make a key; a value keeps further "=" and "?".
      {"vorn://cb?a.b=1&ok_1=x=y?z", {{"ok_1", "x=y?z"}}},
      {"vorn://cb#access_token=t%20k&expires_in=3600", {{"access_token", "t k"}, {"expires_in", "3600"}}},
      {"vorn://cb?q=%E4%B8%96", {{"q", "\xE4\xB8\x96"}}},
  };
  for (const Case& c : cases) {
    const auto parsed = Utils::ParseQueryString(c.url);
    // An address without parameters must still give a dictionary, an empty one. A false result is
    // kept for a repeated key.
    ASSERT_TRUE(parsed) << c.url;
    EXPECT_EQ(Pairs(*parsed), c.pairs) << c.url;
  }
  // A key twice fails the address, across query and fragment too.
  for (const char* url : {"vorn://cb?code=first&code=second", "vorn://cb?code=q#code=f&x=1"}) {
    EXPECT_FALSE(Utils::ParseQueryString(url)) << url;
  }

  engine::LogCapture log;
  // The log may name the keys it found but must not show their values, since a code in a callback
  // address is a credential.
  Utils::ParseQueryString("vorn://cb?code=secretvalue&state=s");
  EXPECT_TRUE(log.Contains("####KEY ::====> code"));
  EXPECT_TRUE(log.Contains("####KEY ::====> state"));
  EXPECT_FALSE(log.Contains("secretvalue"));
}

TEST(Utils, DecryptBase64TextAgainstOpenssl) {
  const auto key128 = Hex("000102030405060708090a0b0c0d0e0f");
  const auto iv = Hex("0f0e0d0c0b0a09080706050403020100");
  // The plain text is 13 bytes, 7 of ASCII and two characters of 3 bytes each, so it fits one
  // 16-byte block with padding.
  EXPECT_EQ(Utils::DecryptBase64Text("soIZ2Fj3Ag1AV+OHD3wO9g==", key128, iv), "Hello, \xE4\xB8\x96\xE7\x95\x8C");
  // A UTF-16 byte-order mark selects that encoding.
  const auto key256 = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  EXPECT_EQ(Utils::DecryptBase64Text("h96wHLXwOcLYovDsDtn7PA==", key256, Hex("000102030405060708090a0b0c0d0e0f")), "Hi");

  EXPECT_THROW(Utils::DecryptBase64Text("not base64!", key128, iv), runtime::FormatException);
  // The same cipher text with a different key decrypts to bytes whose padding does not check out,
  // which must surface as an exception and not as garbage text.
  EXPECT_THROW(Utils::DecryptBase64Text("soIZ2Fj3Ag1AV+OHD3wO9g==", key256, iv), Arvelin::CryptographicException);
  EXPECT_THROW(Utils::DecryptBase64Text("soIZ2Fj3Ag1AV+OHD3wO9g==", Hex("0001"), iv), Arvelin::CryptographicException);
  // 20 Base64 characters decode to 15 bytes. The text is valid Base64 but not a whole 16-byte
  // block, so it fails later than the malformed text above.
  EXPECT_THROW(Utils::DecryptBase64Text("soIZ2Fj3Ag1AV+OHD3wO", key128, iv), runtime::Exception);
  EXPECT_THROW(Utils::DecryptBase64Text("soIZ2Fj3Ag1AV+OHD3wO9g==", key128, Hex("00")), Arvelin::CryptographicException);
}

TEST(Utils, EnumParseNeedsTheExactName) {
  EXPECT_EQ(Utils::Enum::Parse<eColor>("Red"), eColor::Red);
  // Parse hides a miss by returning the zero value, while ParseSafe returns an empty optional. A
  // caller that must tell "None" from a miss needs ParseSafe. Passing true as the second argument
  // does not make "red" match.
  EXPECT_EQ(Utils::Enum::Parse<eColor>("red", true), eColor::None);
  EXPECT_EQ(Utils::Enum::ParseSafe<eColor>("red", true), std::nullopt);
  EXPECT_EQ(Utils::Enum::ParseSafe<eColor>("Green"), eColor::Green);
  EXPECT_EQ(Utils::Enum::ParseSafe<eColor>("2"), std::nullopt);  // numbers are no names
  EXPECT_EQ(Utils::Enum::Parse<eColor>("Blue", false, true), eColor::None);
  EXPECT_EQ(Utils::Enum::Parse<int>("Red"), 0);
  EXPECT_EQ(Utils::Enum::ParseSafe<eUnnamed>("A"), std::nullopt);
  EXPECT_EQ(Utils::Enum::Parse<eAppServiceType>("STAGING"), eAppServiceType::STAGING);
  EXPECT_EQ(Utils::Enum::Parse<eAppServiceType>("Staging"), eAppServiceType::DEV);  // the zero value
}

TEST(Utils, CreateDirectoryAndStopwatches) {
  framework_test::TempDir dir;
  const std::string nested = dir / "a/b/c";
  Utils::IO::CreateDirectory(nested);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  // Creating a directory that already exists must not throw.
  Utils::IO::CreateDirectory(nested);

  engine::Engine::Reset();
  Utils::Time::ResetForTests();
  engine::Engine::Tick(0.5f);
  Utils::Time::BeginStopWatch("load");
  const float first = Utils::Time::stopWatches().At("load").BeginTime;
  EXPECT_EQ(Utils::Time::stopWatches().At("load").LogColorString, "FFFFFFFF");
  // The clock has to move between the two calls. Otherwise a restarted watch would have the same
  // BeginTime and the check below would prove nothing.
  engine::Engine::Tick(0.5f);
  Utils::Time::BeginStopWatch("load", engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Utils::Time::stopWatches().At("load").BeginTime, first);
  Utils::Time::BeginStopWatch("red", engine::Color(1, 0, 0, 1));
  // The colour is written as red, green, blue, alpha with two hex digits each, so (1, 0, 0, 1)
  // gives FF0000FF.
  EXPECT_EQ(Utils::Time::stopWatches().At("red").LogColorString, "FF0000FF");
  Utils::Time::EndStopWatch("load");
  EXPECT_FALSE(Utils::Time::stopWatches().ContainsKey("load"));
  // Ending a watch that was never begun must be harmless.
  Utils::Time::EndStopWatch("never");
  Utils::Time::ResetForTests();
}

TEST(Utils, DelayedQuitWaitsWithoutBlocking) {
  engine::Engine::Reset();
  Utils::App::ResetForTests();
  // The delay is in milliseconds while Tick takes seconds. The ticks add up to 0.05, 0.09 and 0.11
  // s, so the quit comes with the third one, the first to pass 0.1 s.
  Utils::App::QuitPlayer(100);
  EXPECT_FALSE(Utils::App::IsQuit);
  engine::Engine::Tick(0.05f);
  EXPECT_FALSE(Utils::App::IsQuit);
  EXPECT_FALSE(engine::Engine::IsQuitRequested());
  engine::Engine::Tick(0.04f);
  EXPECT_FALSE(Utils::App::IsQuit);
  engine::Engine::Tick(0.02f);
  EXPECT_TRUE(Utils::App::IsQuit);
  EXPECT_TRUE(engine::Engine::IsQuitRequested());
  Utils::App::ResetForTests();
  engine::Engine::Reset();

  // Without a delay the quit happens inside the call, with no tick needed.
  Utils::App::QuitPlayer();
  EXPECT_TRUE(Utils::App::IsQuit);
  EXPECT_TRUE(engine::Engine::IsQuitRequested());
  Utils::App::ResetForTests();
  engine::Engine::Reset();
}

namespace {
class UtilsRunner : public engine::Behaviour {
  VORN_ENGINE_TYPE(UtilsRunner, engine::Behaviour)
};
}  // namespace

TEST(Utils, CollectGCEndsOnALaterFrame) {
  engine::Engine::Reset();
  auto* go = engine::GameObject::Create("runner");
  auto* runner = go->AddComponent<UtilsRunner>();
  bool done = false;
  // The flag is passed as a parameter and not captured. A coroutine keeps its parameters in its
  // own frame, but captures live in the lambda object, a temporary that is gone once this
  // statement ends, before the routine resumes.
  runner->StartRoutine([](bool& flag) -> engine::Routine {
    co_await Utils::CollectGC();
    flag = true;
  }(done));
  // Still false, because CollectGC must suspend at least once and not finish within StartRoutine.
  EXPECT_FALSE(done);
  engine::Engine::RunFrames(3, 1.0f / 60);
  EXPECT_TRUE(done);
  engine::Engine::Reset();
}
