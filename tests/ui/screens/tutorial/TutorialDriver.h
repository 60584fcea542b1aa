#pragma once
// Drives a tutorial as a player does: frames run until the current step is
// armed, the step is read off (its class, the control it hooked, the window
// it watches, where the pointer stands) and the pointer's spot is touched
// through the hit test, so that the touch must reach the control.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2wb/Player_records.h"
#include "state/DataManager.h"
#include "ui/tutorial/TutorialProgress.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/UITutorial_Base.h"

namespace screentest::tutorialdrive {

struct ArmedStep {
  std::string step;     // the step's class
  std::string control;  // the hooked control's path under its window
  std::string target;   // the window the step watches ("-" for none)
  int frame = 0;        // frames since the walk began
  engine::Vector2 pointer;
};

// The object's path below the root of its window ("Frame/_btnClose").
inline std::string PathUnderWindow(const engine::Component* c) {
  if (!c) return "-";
  std::vector<std::string> names;
  for (const engine::Transform* t = c->transform(); t; t = t->parent()) {
    if (t->gameObject()->GetComponent<Arvelin::UIWindow>()) {
      names.push_back(std::string(t->gameObject()->GetComponent<Arvelin::UIWindow>()->GetType().name));
      break;
    }
    names.push_back(t->gameObject()->name());
  }
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

class TutorialDriver {
 public:
  explicit TutorialDriver(const engine::TypeInfo& tutorial) : tutorial_(&tutorial) {}

  VORN::UITutorial_Base* Window() const {
    return dynamic_cast<VORN::UITutorial_Base*>(VORN::UIManager::GetWindow(tutorial_));
  }
  // Frames until a step is armed; none when the tutorial closed or the
  // frames ran out.
  VORN::UITutorial_BaseItem* UntilArmed(int maxFrames = 600) {
    for (int i = 0; i <= maxFrames; ++i) {
      VORN::UITutorial_Base* w = Window();
      if (!w || !w->IsShow()) return nullptr;
      if (VORN::UITutorial_BaseItem* s = w->CurrentStep(); s && s->IsArmed()) return s;
      Frame();
    }
    return nullptr;
  }
  ArmedStep Read(const VORN::UITutorial_BaseItem& s) const {
    ArmedStep a;
    a.step = s.GetType().name;
    const engine::Component* control = s._uiButton.Get();
    if (!control) control = s._uiToggle.Get();
    a.control = PathUnderWindow(control);
    a.target = s._targetWindowType ? s._targetWindowType->name : "-";
    a.frame = frames_;
    if (const engine::Transform* fx = s._transFx.Get()) a.pointer = {fx->position().x, fx->position().y};
    return a;
  }
  // A touch at the pointer, through the hit test; whether the topmost hit
  // there is the step's control (or lies in it), and a tap at the control's
  // own centre, where the road's finger taps it, lands there too.
  bool TouchPointer(const VORN::UITutorial_BaseItem& s) {
    const engine::Transform* fx = s._transFx.Get();
    if (!fx) return false;
    const engine::Component* control = s._uiButton.Get();
    if (!control) control = s._uiToggle.Get();
    const auto centre = control ? engine::UITestDriver::LandingOf(control->gameObject()) : engine::UITestDriver::Landing{};
    const bool reaches = TouchAt({fx->position().x, fx->position().y}, s);
    if (control && !centre.reaches)
      lastHit_ = "at the control's centre " + (centre.top ? PathUnderWindow(centre.top->transform()) : std::string("nothing"));
    return reaches && centre.reaches;
  }
  bool TouchAt(const engine::Vector2& p, const VORN::UITutorial_BaseItem& s) {
    const engine::Component* control = s._uiButton.Get();
    if (!control) control = s._uiToggle.Get();
    const engine::RaycastResult hit = engine::EventSystem::Raycast(p);
    lastHit_ = hit.gameObject.IsAlive() ? PathUnderWindow(hit.gameObject->transform()) : "nothing";
    const bool reaches = control && hit.gameObject.IsAlive() && hit.gameObject->transform()->IsChildOf(control->transform());
    engine::EventSystem::PointerDown(p);
    engine::EventSystem::PointerUp(p);
    return reaches;
  }
  void Frame() {
    engine::Engine::Tick(1.0f / 60.0f);
    ++frames_;
  }
  int frames() const { return frames_; }
  // What the last touch hit first.
  const std::string& LastHit() const { return lastHit_; }

  // The walk to the end: each armed step read and touched at its pointer;
  // stops when the tutorial is gone.
  std::vector<ArmedStep> Walk(int maxSteps = 32) {
    std::vector<ArmedStep> trace;
    for (int i = 0; i < maxSteps; ++i) {
      VORN::UITutorial_BaseItem* s = UntilArmed();
      if (!s) break;
      trace.push_back(Read(*s));
      EXPECT_TRUE(TouchPointer(*s)) << trace.back().step << ": the touch at the pointer does not reach " << trace.back().control
                                 << " but " << lastHit_;
      Frame();
    }
    return trace;
  }

 private:
  const engine::TypeInfo* tutorial_;
  int frames_ = 0;
  std::string lastHit_;
};

inline std::string Line(const ArmedStep& a) { return a.step + " | " + a.control + " | " + a.target; }

using Saves = std::vector<std::vector<int32_t>>;

// The committed walk of a tutorial (tests/fixtures/tutorial/<class>.trace).
inline std::vector<std::string> CommittedTrace(const std::string& tutorial) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/tutorial/" + tutorial + ".trace");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  EXPECT_FALSE(lines.empty()) << "no trace committed for " << tutorial;
  return lines;
}

// The save sender the boot installs, answering yes, with the words of each
// save; the flags loaded as the family's entry loads them.
class SaveLog {
 public:
  void Install(VORN::DataManager* dm) {
    VORN::tutorial::ResetForTests();
    progress_ = std::make_shared<VORN::TutorialProgress>(
        [this](std::vector<int32_t> words, VORN::TutorialProgress::Done done) {
          saves.push_back(words);
          done(VORN::eNetResultType::SUCCESS);
        });
    VORN::TutorialProgress::Install(progress_);
    VORN::NetPacket::C2WB::sNetRecv_TutorialListT list;
    list.Data = {0, 0};
    dm->RecvHttp_TutorialList(list);
  }
  void Uninstall() {
    VORN::TutorialProgress::Install(nullptr);
    VORN::tutorial::ResetForTests();
  }
  Saves saves;

 private:
  std::shared_ptr<VORN::TutorialProgress> progress_;
};

// Walked to its end at the pointers; the lines of the trace, and what each
// step marked for the player (the area its overlay leaves open, "-" for none).
inline std::vector<std::string> WalkLines(const engine::TypeInfo& tutorial, std::vector<std::string>* marked = nullptr) {
  TutorialDriver driver(tutorial);
  std::vector<std::string> walked;
  for (int i = 0; i < 32; ++i) {
    VORN::UITutorial_BaseItem* s = driver.UntilArmed();
    if (!s) break;
    walked.push_back(Line(driver.Read(*s)));
    if (marked) marked->push_back(PathUnderWindow(driver.Window()->Overlay()->Hole()));
    EXPECT_TRUE(driver.TouchPointer(*s)) << walked.back() << ": the touch reached " << driver.LastHit();
    driver.Frame();
  }
  return walked;
}

// Walks the armed steps. A step named in `watched` waits on the screen, not
// on a press, and is only read; one in `direct` has its control where the
// headless template stacks its widgets on one spot (or gives none a size),
// and is pressed straight;
// any other is touched at its pointer through the hit test. After each,
// `then` plays what the screen's peers and the player do next.
inline std::vector<std::string> WalkWith(TutorialDriver& driver, const std::function<void(const std::string&)>& then,
                                         const std::set<std::string>& watched = {},
                                         const std::set<std::string>& direct = {}) {
  std::vector<std::string> walked;
  for (int i = 0; i < 16; ++i) {
    VORN::UITutorial_BaseItem* s = driver.UntilArmed();
    if (!s) break;
    const engine::Ref<VORN::UITutorial_BaseItem> step(s);
    const auto read = driver.Read(*s);
    walked.push_back(Line(read));
    if (direct.count(read.step)) {
      EXPECT_NE(s->_uiButton.Get(), nullptr) << read.step;
      if (engine::Button* b = s->_uiButton.Get()) b->onClick().Invoke();
      driver.Frame();
    } else if (!watched.count(read.step)) {
      EXPECT_TRUE(driver.TouchPointer(*s)) << read.step << " hit " << driver.LastHit();
      driver.Frame();
    }
    if (then) then(read.step);
    // A watching step goes on by itself once its screen has moved on.
    for (int f = 0; f < 600 && watched.count(read.step) && step && driver.Window() && driver.Window()->CurrentStep() == step.Get(); ++f)
      driver.Frame();
  }
  return walked;
}

// After the walk: the window destroyed, the flag down, touch back.
inline void ExpectGone(const engine::TypeInfo& tutorial) {
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(VORN::UIManager::GetWindow(&tutorial), nullptr) << tutorial.name << " is destroyed";
  EXPECT_FALSE(VORN::UIManager::IsOpenedTutorialUI());
  EXPECT_EQ(VORN::tutorial::OpenCount(), 0);
}

}  // namespace screentest::tutorialdrive
