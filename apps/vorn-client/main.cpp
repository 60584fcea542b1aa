// The game client's entry: runs the engine's frame loop from the wall clock
// at the target frame rate until a quit request (Ctrl-C, SIGTERM or the game
// itself) or the end of a bounded run, then reports what it did.
//
//   vorn-client [--seconds S] [--frames N]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <chrono>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

volatile std::sig_atomic_t g_signalled = 0;

void OnSignal(int) { g_signalled = 1; }

bool ParsePositive(const char* text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (!end || *end != '\0' || !(v > 0.0) || v > 1e9) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 2.0;
  double maxFrames = 0.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc && ParsePositive(argv[i + 1], seconds)) {
      ++i;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc && ParsePositive(argv[i + 1], maxFrames)) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: vorn-client [--seconds S] [--frames N]\n");
      return 2;
    }
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Until the game main object drives the loop, say plainly what this is.
  std::printf("vorn-client: runs the engine's frame loop only; the game (start scene, sign-in, servers)\n"
              "is not wired in yet, so nothing is shown or sent. Stops after the time or frame limit.\n");

  using Clock = std::chrono::steady_clock;
  const Clock::time_point origin = Clock::now();
  engine::Time::SetRealtimeSource(
      [origin] { return std::chrono::duration<double>(Clock::now() - origin).count(); });

  // Settings reach the disk periodically and at quit, so a crash loses at
  // most the last few seconds of changes.
  engine::Engine::AddFramePump(engine::FramePhase::EndOfFrame,
                               [] { engine::PlayerPrefs::FlushIfDue(engine::Time::realtimeSinceStartup()); });

  Clock::time_point last = Clock::now();
  Clock::time_point next = last;
  const Clock::time_point stopAt = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  long frames = 0;
  double busySeconds = 0.0;
  const char* reason = "time limit";
  for (;;) {
    const Clock::time_point now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine::Engine::Tick(dt);
    ++frames;
    busySeconds += std::chrono::duration<double>(Clock::now() - now).count();
    if (g_signalled) {
      engine::Engine::RequestQuit();
      reason = "signal";
    }
    if (engine::Engine::IsQuitRequested()) {
      if (!g_signalled) reason = "quit request";
      break;
    }
    if (maxFrames > 0.0 && static_cast<double>(frames) >= maxFrames) {
      reason = "frame limit";
      break;
    }
    if (Clock::now() >= stopAt) break;
    const int fps = engine::Engine::targetFrameRate();
    if (fps > 0) {
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      if (next < Clock::now()) next = Clock::now();  // late: do not try to catch up
      std::this_thread::sleep_until(next);
    }
  }
  engine::Engine::RaiseApplicationQuit();
  engine::PlayerPrefs::OnQuit();
  const double elapsed = std::chrono::duration<double>(Clock::now() - origin).count();
  engine::Engine::Reset();
  std::printf("vorn-client: ran %ld frames in %.2f s (target %d fps, engine time %.3f ms per frame); stopped by %s\n",
              frames, elapsed, engine::Engine::targetFrameRate(), frames ? busySeconds * 1000.0 / frames : 0.0, reason);
  return 0;
}
