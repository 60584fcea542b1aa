/*
 * Writes each cut-scene step as a line of text into a log, so a test can compare the whole
 * sequence. The windows fake gets its log through the constructor, while the draw scenes, which
 * are engine components, reach theirs through DrawLog(). A test that wants one sequence must give
 * both the same log.
 */
#pragma once
// The cut-scene manager's windows and draw cut scenes, recording into one
// shared log so that tests can check the order of the steps.
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "shell/CutsceneServices.h"

namespace shelltest {

using CutsceneLog = std::vector<std::string>;

// Joins with commas and no spaces: 3 and 5 give "3,5", and an empty list gives an empty string.
inline std::string JoinItems(const std::vector<int64_t>& list) {
  std::string out;
  for (const int64_t i : list) out += (out.empty() ? "" : ",") + std::to_string(i);
  return out;
}

class FakeCutsceneWindows : public VORN::CutsceneServices {
 public:
  explicit FakeCutsceneWindows(std::shared_ptr<CutsceneLog> log) : log_(std::move(log)) {}
  int windowFrames = 1;  // frames a window takes to load

  engine::Routine LoadCutSceneSkip(VORN::eCutSceneType type) override {
    log_->push_back("skip " + std::to_string(static_cast<int>(type)));
    for (int i = 0; i < windowFrames; ++i) co_await engine::NextFrame{};
  }
  engine::Routine LoadGachaBox(std::vector<int64_t> list, VORN::ShopRecord info) override {
    log_->push_back("result " + JoinItems(list) + (info ? " with product" : ""));
    // The two log lines stand on either side of the wait, so a step that fails to wait for the
    // window shows up between them.
    for (int i = 0; i < windowFrames; ++i) co_await engine::NextFrame{};
    log_->push_back("result loaded");
  }
  void HideCanvas() override { log_->push_back("hide windows"); }

 private:
  std::shared_ptr<CutsceneLog> log_;
};

// The draw cut scenes put on the scenes' roots; they log into `log`.
inline std::shared_ptr<CutsceneLog>& DrawLog() {
  // Empty until a test sets it, which is why the draw scenes check it before writing. Being
  // static, it keeps its value between tests until it is set again.
  static std::shared_ptr<CutsceneLog> log;
  return log;
}

class FakeGachaBox : public Arvelin::CutsceneControl, public VORN::IBoxDrawCutScene {
  VORN_ENGINE_TYPE(FakeGachaBox, Arvelin::CutsceneControl)

 public:
  void Setup(const std::vector<int64_t>& list, VORN::eRandomBoxSceneType type, const VORN::ShopRecord& info) override {
    if (DrawLog())
      DrawLog()->push_back("setup " + JoinItems(list) + " type " + std::to_string(static_cast<int>(type)) +
                           (info ? " with product" : ""));
  }
  void Play() override {
    if (DrawLog()) DrawLog()->push_back("play box");
  }
};

class FakeCharGacha : public Arvelin::CutsceneControl, public VORN::IHeroAppearanceCutScene {
  VORN_ENGINE_TYPE(FakeCharGacha, Arvelin::CutsceneControl)

 public:
  void InitCutSceneNew(VORN::eScoutType type, int64_t charIndex, std::function<void()> startAct,
                       std::function<void()> endAct) override {
    if (DrawLog())
      DrawLog()->push_back("scout " + std::to_string(static_cast<int>(type)) + " hero " + std::to_string(charIndex) +
                           (IsShow() ? " shown" : " hidden"));
    // The callbacks are kept, not called: the test decides when the scene starts and ends by
    // calling them itself.
    start = std::move(startAct);
    end = std::move(endAct);
  }
  std::function<void()> start, end;
};

}  // namespace shelltest
