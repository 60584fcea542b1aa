#pragma once
// Producers on worker threads feeding both main-thread queues while the main
// thread runs frames: checks that no action is lost or run twice, that each
// producer's actions run in its order, and that no queue runs two actions in
// one frame. Shared by the regular tests and the ThreadSanitizer build.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "shell/MainThreadManager.h"
#include "shell/UpdateManager.h"

namespace shelltest {

struct StressResult {
  int64_t ran = 0;
  int64_t duplicates = 0;
  int64_t outOfOrder = 0;
  int64_t twoInOneFrame = 0;
  int64_t missing = 0;
  int frames = 0;
};

inline StressResult RunMainThreadStress(int producers, int perProducer) {
  using VORN::MainThreadManager;
  engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
  auto* um = main->AddComponent<VORN::UpdateManager>();
  um->StartRoutine(um->Initialize());
  auto* mtm = engine::GameObject::Create("MainThreadManager")->AddComponent<MainThreadManager>();
  mtm->StartRoutine(mtm->Initialize());

  StressResult r;
  std::vector<std::vector<int>> seen(static_cast<size_t>(producers));
  for (auto& s : seen) s.reserve(static_cast<size_t>(perProducer));
  int lastFrame[2] = {-1, -1};
  auto record = [&](int producer, int seq, int queue) {
    const int frame = engine::Time::frameCount();
    if (lastFrame[queue] == frame) ++r.twoInOneFrame;
    lastFrame[queue] = frame;
    seen[static_cast<size_t>(producer)].push_back(seq);
    ++r.ran;
  };

  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int p = 0; p < producers; ++p) {
    threads.emplace_back([&, p] {
      started.fetch_add(1);
      const int queue = p % 2;
      for (int i = 0; i < perProducer; ++i) {
        auto action = [&record, p, i, queue] { record(p, i, queue); };
        if (queue == 0) {
          MainThreadManager::GetAction(action);
        } else {
          MainThreadManager::GetTimerAction(action);
        }
      }
      finished.fetch_add(1);
    });
  }
  const int64_t total = static_cast<int64_t>(producers) * perProducer;
  // Serve while producing, then until both queues are empty. The frame limit
  // (against a hang) starts once production has ended: on a loaded machine
  // an empty frame is quick and a producer may wait long for its core.
  while (r.ran < total && finished.load() < producers) {
    engine::Engine::Tick(1.0f / 60.0f);
    ++r.frames;
  }
  for (auto& t : threads) t.join();
  const int limit = r.frames + static_cast<int>(total) + 1000;
  while (r.ran < total && r.frames < limit) {
    engine::Engine::Tick(1.0f / 60.0f);
    ++r.frames;
  }
  for (int p = 0; p < producers; ++p) {
    const auto& s = seen[static_cast<size_t>(p)];
    std::vector<int> count(static_cast<size_t>(perProducer), 0);
    for (size_t k = 0; k < s.size(); ++k) {
      if (s[k] < 0 || s[k] >= perProducer) continue;
      if (++count[static_cast<size_t>(s[k])] > 1) ++r.duplicates;
      if (k > 0 && s[k] < s[k - 1]) ++r.outOfOrder;
    }
    for (int c : count) r.missing += c == 0 ? 1 : 0;
  }
  return r;
}

}  // namespace shelltest
