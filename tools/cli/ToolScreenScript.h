#pragma once
// What the tool's screen commands share: their command line (tables, asset
// folders, a script), the asset folders registered as the client's content
// is, and a player of the script's steps on one open screen.
//
// A script has one step a line ("#" starts a comment): press PART, pick
// LABEL, type PART [TEXT], choose PART OPTION (a drop-down's), key NAME,
// hold NAME, release NAME, wait SECONDS, where PART is a path in the
// screen's template ("_btnCountUp").
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/cli/ToolCli.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace VORN::Tool {

struct ToolScreenStep {
  int line = 0;
  std::string text;   // the line as written
  std::string verb;
  std::string arg;    // part, label, key name or seconds
  std::string typed;  // what `type` types, the option `choose` picks
};

// The steps of a script, or the error of its first bad line.
std::variant<std::vector<ToolScreenStep>, std::string> ParseToolScreenScript(const std::string& script);

// The command line of a screen command: the common options, --assets
// (repeatable), --script, whose steps are read and checked, and the
// command's own `extra` options.
struct ToolScreenOptions {
  ToolCommonOptions common;
  std::vector<std::string> assets;
  std::string script;
  std::vector<ToolScreenStep> steps;
};
std::optional<ToolFailure> ReadToolScreenOptions(const std::vector<std::string>& args, ToolScreenOptions& out,
                                                 bool& help, std::vector<ToolOption> extra = {});

// An asset folder as the client's content folder holds it: "Templates/",
// "Controllers/", "Scenes/" and "NavMesh/", each file under its key (its
// path without the extension). Other files are left alone.
std::optional<ToolFailure> RegisterToolAssetFolder(const std::string& folder);

// The engine reset, the store of the data folder, the seed, and the tool
// build's registrations over the asset folders.
std::optional<ToolFailure> StartToolScreenRun(const ToolScreenOptions& o);

bool ToolShown(const engine::Component* c);
bool ToolShown(const engine::GameObject* g);
// One decimal, no negative zero.
std::string ToolNumber(float v);

class ToolScreenPlayer {
 public:
  struct Screen {
    std::function<engine::Component*()> root;  // the open screen, none when closed
    // The pressable object of a listed row of that label, none when unlisted.
    std::function<engine::GameObject*(const std::string& label)> row;
    std::function<void()> print;  // what the screen and the world show
  };
  // A person's pace between two presses: longer than the buttons' and
  // toggles' guards against a double press.
  static constexpr float kPressPause = 0.6f;

  ToolScreenPlayer(Screen screen, float dt, int64_t frameLimit);

  bool Tick(int frames = 1);
  bool TickSeconds(float seconds);
  bool TickUntil(const std::function<bool()>& done);
  int64_t Frames() const { return _frames; }
  bool AtLimit() const { return _frames >= _limit; }

  // Prints the screen, then plays each step and prints it again; the first
  // step that cannot be played ends the run, naming its line.
  std::optional<ToolFailure> PlayAll(const ToolScreenOptions& o);

 private:
  std::string Play(const ToolScreenStep& s);

  Screen _screen;
  float _dt;
  int64_t _limit;
  int64_t _frames = 0;
};

}  // namespace VORN::Tool
