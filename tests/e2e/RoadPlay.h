#pragma once
// One run of the start-up road in this process: the client booted as its
// entry boots it, played by the headless player against a fresh local
// server set on virtual time, with what the servers saw and what the client
// printed and logged. Shared by the end-to-end cases and the wall-time
// benchmark.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/vorn-client/Player.h"
#include "apps/vorn-client/PressPhases.h"
#include "tests/fixtures/peers/set/PeerLog.h"
#include "tests/fixtures/peers/set/Scenario.h"

namespace VORN {
class ZoneWorld;
}
namespace engine {
class Component;
}

namespace vorn::test {
class PeerSet;
}

namespace vorn::e2e {

struct RoadRun {
  bool finished = false;
  bool quit = false;  // the game quit by itself before the player's end
  bool quitAfter = false;  // ... or after it, ending the case's own steps
  std::string failure;
  double seconds = 0;  // virtual
  std::vector<std::string> requests;  // server/request, pings left out
  std::vector<std::string> fields;    // each request's masked fields, beside it
  std::vector<double> queueTimes;     // virtual, of each queue request
  std::vector<std::string> lines;     // what the client printed
  std::vector<double> lineTimes;      // virtual, of each line
  std::vector<std::string> heard;     // the barrack hall's events
  std::string log;                    // what the client logged
  std::string peers;                  // the servers' log
  std::vector<vorn::test::PeerLogEntry> peerEntries;  // the same, entry by entry
  std::vector<std::string> cdnGets;   // paths with queries
  // Each request to the login, queue, web, arena and auction servers as they received it,
  // unmasked: for checks of what was sent, never for output.
  struct Body {
    std::string server;
    std::string request;
    std::vector<uint8_t> bytes;
  };
  std::vector<Body> bodies;
  // Each frame the game server received, descrambled and unmasked, under the
  // same rule.
  struct Frame {
    uint16_t pid = 0;
    std::vector<uint8_t> payload;
  };
  std::vector<Frame> gameFrames;
};

// What a case does beside the player, on the same frames.
struct Script {
  std::function<void(double now)> each;  // every frame, before the player looks
  std::function<bool(double now)> then;  // after the player's end, until it holds
  std::function<void()> beforeTick, afterTick;  // around each engine tick
  // After the case's own end, until the servers' log holds it: what a peer
  // hears on another thread (the hub) may still be on its way.
  std::function<bool(const vorn::test::PeerLog&)> heard;
  double realSeconds = 0;  // the run's real-time limit, when it needs more than the runner's own
  // The road's wall clock at its start (the client's dates and the servers'
  // stamps); none: the machine's now.
  std::optional<std::chrono::system_clock::time_point> wallStart;
  // Before the client boots: what the case adds beside the server set (a
  // sign-in page the login server feeds) and the deployment settings naming it.
  std::function<void(vorn::test::PeerSet& set)> beforeBoot;
};

// Plays `scenario` to the player's end, then the script's own end, then
// `after` more virtual seconds. `dir` holds the run's stores: a second run
// in the same folder is a restart. `content` is the client's content folder.
RoadRun PlayRoad(vorn::test::Scenario scenario, vorn::client::Player::Options options, const std::filesystem::path& dir,
                 const std::string& content, double virtualLimit = 100, double after = 0, Script script = {});

// The requests of `server`, in order, without the server's name.
std::vector<std::string> RequestsTo(const RoadRun& run, const std::string& server);

// The field of `mapIndex` is standing: a zone world with its portals built, no
// move, no world load and no loading window under way; otherwise null.
VORN::ZoneWorld* SettledField(int64_t mapIndex);

// On the settled field of `mapIndex`, the team steps into the portal of
// `link`: waiting while the field is not settled, missing when it has no
// such portal.
enum class PortalStep { Waiting, Entered, Missing };
PortalStep IntoFieldPortal(int64_t mapIndex, int64_t link);

// The player's presses, shared with the headless player's day.
using vorn::client::Tap;
// A case played in phases on the booted client: presses a second apart, as
// buttons take them, and what the phase waits for, for its failure text.
using RoadPhases = vorn::client::PressPhases;

// Plays `scenario` with the client's `content` in a fresh folder of its own,
// then `step` each frame until it holds; a phase still waiting `phaseLimit`
// virtual seconds after it began ends the run, naming it, what it waited for
// and the message strip's last text in `failure`.
RoadRun PlayPhases(const std::string& scenario, const std::string& content, RoadPhases& phases,
                   const std::function<bool(double now)>& step, std::string& failure, double virtualLimit = 300,
                   double phaseLimit = 20, std::function<bool(const vorn::test::PeerLog&)> heard = {});

}  // namespace vorn::e2e
