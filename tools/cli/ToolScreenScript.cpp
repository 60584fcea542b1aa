/*
 * Plays a text script of user actions against one tool screen and prints the screen as it goes.
 * ReadToolScreenOptions parses the whole script before the engine is touched, StartToolScreenRun
 * resets the engine and registers assets and types, and ToolScreenPlayer turns each step into
 * driver or input calls followed by frames. One frame count bounds the whole play, and reaching
 * its limit stops the script without an error. Play relies on checks made while parsing, so steps
 * must come from ParseToolScreenScript.
 */
#include "tools/cli/ToolScreenScript.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/content/SceneContent.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UITestDriver.h"
#include "framework/BaseAssetManager.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundManager.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "world/manager/WorldClasses.h"

namespace VORN::Tool {

// Named, not anonymous: the tool's files share compilation units.
namespace screen_script {

// 1048576 bytes. ReadCapped refuses only what is larger, so a file of exactly the cap is still
// read.
constexpr std::streamsize kMaxScriptBytes = 1 << 20;
// Counts steps, not lines: blank lines and '#' lines are free.
constexpr size_t kMaxSteps = 10000;
constexpr float kMaxWaitSeconds = 600.0f;
// For each file on its own, 67108864 bytes; there is no cap on their sum.
constexpr uintmax_t kMaxAssetBytes = 64u << 20;
// Counts each regular file under one --assets folder, also those that are skipped because of their
// place.
constexpr size_t kMaxAssetFiles = 20000;

ToolFailure ScreenBad(const std::string& what) { return {eToolExit::BadInput, what}; }

// The type and size are tested before the file is opened, so a folder, a pipe or an oversized file
// is never read. `out` is replaced, not appended to.
std::optional<ToolFailure> ReadCapped(const std::string& path, uintmax_t cap, std::string& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ScreenBad(path + " is not a file");
  if (static_cast<uintmax_t>(st.st_size) > cap) return ScreenBad(path + " is larger than " + std::to_string(cap) + " bytes");
  std::ifstream in(path, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), {});
  // A file that could not be opened leaves the stream failed without having met its end, which
  // gives this error rather than an empty text.
  if (!in && !in.eof()) return ScreenBad("cannot read " + path);
  return std::nullopt;
}

std::optional<engine::KeyCode> KeyNamed(std::string_view name) {
  using K = engine::KeyCode;
  // Relies on A to Z, Keypad0 to Keypad9 and F1 to F12 each being consecutive in KeyCode:
  // "Keypad7" is Keypad0 + 7.
  const auto offset = [](K first, int n) { return static_cast<K>(static_cast<int32_t>(first) + n); };
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return offset(K::A, name[0] - 'A');
  if (name.size() == 7 && name.substr(0, 6) == "Keypad" && name[6] >= '0' && name[6] <= '9')
    return offset(K::Keypad0, name[6] - '0');
  // At most two characters, all digits, reach stoi, so it cannot throw. "F12" gives F1 + 11, "F0"
  // and "F13" find no key, and a lone "F" was already taken as the letter above.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
      name.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    const int n = std::stoi(std::string(name.substr(1)));
    if (n >= 1 && n <= 12) return offset(K::F1, n - 1);
  }
  static const std::pair<const char*, K> kNamed[] = {{"Space", K::Space},
                                                     {"KeypadMinus", K::KeypadMinus},
                                                     {"LeftControl", K::LeftControl},
                                                     {"LeftShift", K::LeftShift},
                                                     {"Escape", K::Escape}};
  for (const auto& [n, k] : kNamed)
    if (name == n) return k;
  return std::nullopt;
}

}  // namespace screen_script

using screen_script::KeyNamed;
using screen_script::ReadCapped;
using screen_script::ScreenBad;
using screen_script::kMaxAssetBytes;
using screen_script::kMaxAssetFiles;
using screen_script::kMaxScriptBytes;
using screen_script::kMaxSteps;
using screen_script::kMaxWaitSeconds;

// Gives either all the steps or the text of the first error, never a part of the script.
std::variant<std::vector<ToolScreenStep>, std::string> ParseToolScreenScript(const std::string& script) {
  std::vector<ToolScreenStep> steps;
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Blank and '#' lines are counted too, so the number in an error is the line an editor shows.
    ++n;
    // getline leaves the '\r' of a Windows line ending, which would otherwise become part of the
    // last argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (steps.size() >= kMaxSteps) return "more than " + std::to_string(kMaxSteps) + " steps";
    ToolScreenStep s;
    s.line = n;
    // Leading blanks go, but trailing ones stay and belong to the argument.
    s.text = line.substr(start);
    const size_t space = s.text.find(' ');
    s.verb = s.text.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : s.text.substr(space + 1);
    const auto where = [n](const std::string& what) { return "line " + std::to_string(n) + ": " + what; };
    if (s.verb == "type") {
      // No text empties the field.
      const size_t gap = rest.find(' ');
      // "type Name hello world" has its gap at 4 and gives the part "Name" and the text "hello
      // world". A gap at 0 comes from two spaces after the verb, which leave the part empty.
      if (rest.empty() || gap == 0) return where("type needs a part");
      s.arg = rest.substr(0, gap);
      if (gap != std::string::npos) s.typed = rest.substr(gap + 1);
    } else if (s.verb == "choose") {
      const size_t gap = rest.find(' ');
      // Unlike "type", the second value is required here. The option's text may contain spaces,
      // the part may not.
      if (gap == std::string::npos || gap == 0) return where("choose needs a part and an option");
      s.arg = rest.substr(0, gap);
      s.typed = rest.substr(gap + 1);
    } else if (s.verb == "press" || s.verb == "pick" || s.verb == "key" || s.verb == "hold" ||
               s.verb == "release" || s.verb == "wait") {
      if (rest.empty()) return where(s.verb + " needs a value");
      s.arg = rest;
    } else {
      return where("unknown step " + s.verb);
    }
    // Play dereferences KeyNamed for these three verbs without a test of its own, so an unknown
    // key has to be stopped here.
    if ((s.verb == "key" || s.verb == "hold" || s.verb == "release") && !KeyNamed(s.arg))
      return where("no key named " + s.arg);
    if (s.verb == "wait") {
      float seconds = 0;
      if (const std::string e = ParseToolFloat("wait", s.arg, seconds); !e.empty()) return where(e);
      if (!(seconds > 0.0f) || seconds > kMaxWaitSeconds)
        return where("wait " + s.arg + " is not above 0 and at most " + std::to_string(static_cast<int>(kMaxWaitSeconds)));
    }
    steps.push_back(std::move(s));
  }
  if (steps.empty()) return std::string("the script has no steps");
  return steps;
}

std::optional<ToolFailure> RegisterToolAssetFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  if (!IsToolFolder(folder)) return ScreenBad("--assets " + folder + " is not a folder");
  std::error_code ec;
  size_t files = 0;
  // The error_code forms do not throw; a failure while walking ends the loop and is reported after
  // it.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (++files > kMaxAssetFiles) return ScreenBad("--assets " + folder + " holds more than " + std::to_string(kMaxAssetFiles) + " files");
    // Lexically: a linked file keeps the key of its place in the folder.
    fs::path key = it->path().lexically_relative(folder);
    // Drops only the last extension: "Scenes/Main.json" becomes the key "Scenes/Main".
    key.replace_extension();
    const std::string k = key.generic_string();
    // True for a direct child of the prefix only: "Scenes/Main" counts as under "Scenes/", while
    // "Scenes/Old/Main" and the bare prefix do not.
    const auto under = [&k](std::string_view prefix) {
      return k.size() > prefix.size() && k.compare(0, prefix.size(), prefix) == 0 &&
             k.find('/', prefix.size()) == std::string::npos;
    };
    const bool nav = under("NavMesh/");
    if (!under("Templates/") && !under("Controllers/") && !under("Scenes/") && !nav) continue;
    std::string text;
    if (auto f = ReadCapped(it->path().string(), kMaxAssetBytes, text)) return f;
    if (nav) {
      engine::AssetCatalogue::RegisterBytes(k, std::vector<uint8_t>(text.begin(), text.end()));
    } else if (under("Controllers/")) {
      // Controllers are registered by name without their folder, while the other kinds keep it in
      // the key.
      const std::string name = k.substr(std::string_view("Controllers/").size());
      // With exceptions off, a text that does not parse is no object, so it goes to
      // AnimatorController like any controller that is not marked as an override.
      const auto doc = nlohmann::json::parse(text, nullptr, false);
      if (doc.is_object() && doc.value("kind", "") == "AnimatorOverrideController")
        engine::AnimatorOverrideController::RegisterJson(name, std::move(text));
      else
        engine::AnimatorController::RegisterJson(name, std::move(text));
    } else {
      // The text goes in first, because RegisterTemplate is given only the key.
      engine::AssetCatalogue::RegisterText(k, std::move(text));
      engine::SceneContent::RegisterTemplate(k);
    }
  }
  if (ec) return ScreenBad("--assets " + folder + ": " + ec.message());
  return std::nullopt;
}

std::optional<ToolFailure> ReadToolScreenOptions(const std::vector<std::string>& args, ToolScreenOptions& out,
                                                 bool& help, std::vector<ToolOption> extra) {
  // The two options here are added behind the caller's. ReadToolOptions takes the last match, so
  // they win over an extra option of the same name.
  std::vector<ToolOption> own = std::move(extra);
  own.push_back({"--assets", true, [&out](const std::string& v) { out.assets.push_back(v); return std::string(); }});
  own.push_back({"--script", false, [&out](const std::string& v) { out.script = v; return std::string(); }});
  if (auto f = ReadToolOptions(args, out.common, own, help)) return f;
  if (help) return std::nullopt;
  if (out.script.empty()) return ScreenBad("--script is missing");
  if (out.assets.empty()) return ScreenBad("--assets is missing");
  if (out.common.dt > 1.0f) return ScreenBad("--dt must be at most 1");
  if (!out.common.dataDir.empty() && !IsToolFolder(out.common.dataDir))
    return ScreenBad("--data-dir " + out.common.dataDir + " is not a folder");
  std::string script;
  if (auto f = ReadCapped(out.script, kMaxScriptBytes, script)) return f;
  // The whole script is checked here, so a mistake in its last line is reported before the first
  // step is played.
  auto parsed = ParseToolScreenScript(script);
  if (auto* e = std::get_if<std::string>(&parsed)) return ScreenBad("--script " + out.script + ": " + *e);
  out.steps = std::move(std::get<std::vector<ToolScreenStep>>(parsed));
  return std::nullopt;
}

std::optional<ToolFailure> StartToolScreenRun(const ToolScreenOptions& o) {
  engine::Engine::Reset();
  engine::PlayerPrefs::ResetForTests();
  if (!o.common.dataDir.empty())
    engine::PlayerPrefs::Open(std::filesystem::path(o.common.dataDir) / engine::PlayerPrefs::kFileName);
  // Without --seed the generator starts from 1, so runs do not differ by a random start.
  engine::Random::InitState(o.common.seed.value_or(1));
  SoundManager::RegisterEngineAssets();
  InputManager::Register();
  RegisterSceneComponentTypes();
  for (const std::string& folder : o.assets)
    if (auto f = RegisterToolAssetFolder(folder)) return f;
  RegisterToolBuild();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  return std::nullopt;
}

// A null part counts as not shown, and so does an active part under an inactive parent.
bool ToolShown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool ToolShown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

std::string ToolNumber(float v) {
  char text[32];
  // Values that would round to zero are replaced by 0, so -0.04 prints as "0.0" and not as "-0.0".
  std::snprintf(text, sizeof text, "%.1f", std::abs(v) < 0.05f ? 0.0f : v);
  return text;
}

ToolScreenPlayer::ToolScreenPlayer(Screen screen, float dt, int64_t frameLimit)
    : _screen(std::move(screen)), _dt(dt), _limit(frameLimit) {}

// The limit is tested before each frame, so the count never passes it. With 2 frames left, Tick(5)
// steps 2 and returns false.
bool ToolScreenPlayer::Tick(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (_frames >= _limit) return false;
    engine::Engine::Tick(_dt);
    ++_frames;
  }
  return true;
}

bool ToolScreenPlayer::TickSeconds(float seconds) {
  // Rounds to the nearest whole frame but steps at least one: with a dt of 0.25, 1 second is 4
  // frames and 0.1 seconds is still 1.
  return Tick(std::max(1, static_cast<int>(std::lround(seconds / _dt))));
}

bool ToolScreenPlayer::TickUntil(const std::function<bool()>& done) {
  // The condition is tested before the limit, so it can still succeed when no frames are left.
  while (!done())
    if (!Tick()) return false;
  return true;
}

std::string ToolScreenPlayer::Play(const ToolScreenStep& s) {
// Asked for anew at each step, since the step before may have closed the screen.
engine::Component* screen = _screen.root();
if (!screen) return "the screen is closed";
const auto part = [screen](const std::string& path) { return engine::UITestDriver::Field(screen, path); };
  if (s.verb == "press") {
    engine::GameObject* at = part(s.arg);
    if (!at) return "the screen has no part " + s.arg;
    // A part that exists but is hidden gets an error of its own, as a user could not press it
    // either.
    if (!ToolShown(at)) return s.arg + " is not shown";
    engine::UITestDriver::Press(at);
    TickSeconds(kPressPause);
  } else if (s.verb == "pick") {
    // A frame passes before the row is looked up, so that changes the last step made to the list
    // can take effect.
    Tick();
    engine::GameObject* found = _screen.row(s.arg);
    if (!found) return s.arg + " is not listed";
    engine::UITestDriver::Press(found);
    TickSeconds(kPressPause);
  } else if (s.verb == "type") {
    engine::GameObject* at = part(s.arg);
    auto* field = at ? at->GetComponent<engine::InputField>() : nullptr;
    if (!field) return "the screen has no text field " + s.arg;
    if (!ToolShown(at)) return s.arg + " is not shown";
    // What the field held is replaced, as a developer selects it and types.
    field->SetText("");
    engine::UITestDriver::Type(field, s.typed);
    TickSeconds(kPressPause);
  } else if (s.verb == "choose") {
    // A drop-down's option by its text, as its list's press picks it.
    engine::GameObject* at = part(s.arg);
    auto* list = at ? at->GetComponent<engine::Dropdown>() : nullptr;
    if (!list) return "the screen has no drop-down " + s.arg;
    if (!ToolShown(at)) return s.arg + " is not shown";
    const auto& options = list->options();
    // The first option with exactly this text is chosen, and its place in the list is the value
    // set: the second option gives 1.
    const auto it = std::find_if(options.begin(), options.end(), [&s](const auto& o) { return o.text == s.typed; });
    if (it == options.end()) return s.arg + " has no option " + s.typed;
    list->SetValue(static_cast<int>(it - options.begin()));
    TickSeconds(kPressPause);
  } else if (s.verb == "key") {
    engine::Input::PressKey(*KeyNamed(s.arg));
    TickSeconds(kPressPause);
  } else if (s.verb == "hold" || s.verb == "release") {
    // The key stays down through the steps that follow until a "release" names it. One frame is
    // stepped so that the change is seen before the next step.
    if (s.verb == "hold") engine::input::InputScript().KeyDown(*KeyNamed(s.arg));
    else engine::input::InputScript().KeyUp(*KeyNamed(s.arg));
    Tick();
  } else {
    float seconds = 0;
    // The returned error is dropped because the parser has already accepted this text; "wait" is
    // the one verb left for this branch.
    ParseToolFloat("wait", s.arg, seconds);
    TickSeconds(seconds);
  }
  return {};
}

std::optional<ToolFailure> ToolScreenPlayer::PlayAll(const ToolScreenOptions& o) {
  // Shows the state the script starts from, before its first step.
  _screen.print();
  for (const ToolScreenStep& s : o.steps) {
    std::printf("step %d: %s\n", s.line, s.text.c_str());
    // The script's own line number is used, not the index of the step. A failed step returns at
    // once, without printing the screen or the end line.
    if (const std::string e = Play(s); !e.empty())
      return ScreenBad("--script " + o.script + ": line " + std::to_string(s.line) + ": " + e);
    _screen.print();
    // Play ignores the results of its ticks, so a step cut short by the limit is noticed here. The
    // remaining steps are dropped, and the run still counts as a success.
    if (AtLimit()) {
      std::printf("stopped at the frame limit\n");
      break;
    }
  }
  std::printf("end frames=%lld\n", static_cast<long long>(_frames));
  return std::nullopt;
}

}  // namespace VORN::Tool
