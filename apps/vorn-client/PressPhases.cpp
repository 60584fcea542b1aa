#include "apps/vorn-client/PressPhases.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIWindow.h"
#include "framework/WorldControl.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/UITutorial_Base.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace vorn::client {

bool Live(const engine::Component* widget) { return widget && widget->gameObject()->activeInHierarchy(); }

namespace {

struct MissBook {
  std::string fault;
  // The widgets the taps have missed, each since a frame: a list still
  // settling, a notice passing over. A finger waits that out. A few at once.
  struct Missing {
    const engine::GameObject* widget;
    int since;
  };
  std::vector<Missing> missing;
  // The guide step the taps are getting past: since when it stands, the
  // finger's last tap on it, and why it holds the finger still.
  struct Guide {
    const VORN::UITutorial_Base* guide = nullptr;
    const engine::GameObject* step = nullptr;
    double since = -1, tappedAt = -1;
    std::string why;
  } guide;
};

MissBook& Book() {
  static MissBook book;
  return book;
}

// What a finger at the widget's centre touches instead of it: why it misses
// (empty when it touches the widget) and the object on top.
struct Touch {
  std::string why;
  engine::GameObject* top = nullptr;
};

Touch Misses(engine::GameObject* go) {
  const engine::Vector2 at = engine::UITestDriver::ScreenCenter(go);
  char where[64];
  std::snprintf(where, sizeof where, "%.0f, %.0f", at.x, at.y);
  if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(engine::Screen::width()) ||
      at.y > static_cast<float>(engine::Screen::height()))
    return {std::string("its centre lies off the screen at ") + where};
  const auto landing = engine::UITestDriver::LandingOf(go);
  if (landing.reaches) return {};
  if (!landing.top) return {std::string("nothing at its centre (") + where + ") takes a press"};
  return {engine::UITestDriver::PathOf(landing.top) + " lies over its centre (" + where + ")", landing.top};
}

// A tap that missed presses nothing; one that keeps missing the widget for
// `kSettleFrames` frames is the road's fault.
void Missed(const engine::GameObject* go, const std::string& why) {
  MissBook& book = Book();
  const int frame = engine::Time::frameCount();
  auto it = std::find_if(book.missing.begin(), book.missing.end(),
                         [go](const MissBook::Missing& m) { return m.widget == go; });
  if (it == book.missing.end()) {
    constexpr size_t kWaitedAtOnce = 16;
    if (book.missing.size() >= kWaitedAtOnce) book.missing.erase(book.missing.begin());
    it = book.missing.insert(book.missing.end(), {go, frame});
  }
  if (frame - it->since < PressMisses::kSettleFrames) return;
  if (book.fault.empty()) book.fault = "a tap on " + engine::UITestDriver::PathOf(go) + " misses it: " + why;
}

// A widget a tap reaches ends the wait for it.
void Reached(const engine::GameObject* go) {
  auto& missing = Book().missing;
  missing.erase(std::remove_if(missing.begin(), missing.end(), [go](const MissBook::Missing& m) { return m.widget == go; }),
                missing.end());
}

// The guide (a tutorial window) that holds a finger off the widget: the one
// the finger lands on, or, when nothing takes it, one between its steps
// (touch is off until the next step is ready).
VORN::UITutorial_Base* GuideOver(const engine::GameObject* top) {
  for (const engine::Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
    if (auto* guide = t->gameObject()->GetComponent<VORN::UITutorial_Base>()) return guide;
  if (top) return nullptr;
  for (VORN::UITutorial_Base* guide : VORN::tutorial::OpenWindows()) {
    const VORN::UITutorial_BaseItem* step = guide && guide->IsShow() ? guide->CurrentStep() : nullptr;
    if (step && !step->IsArmed()) return guide;
  }
  return nullptr;
}

// A guide whose overlay holds the whole screen but its hole.
VORN::UITutorial_Base* GuideHolding() {
  for (VORN::UITutorial_Base* guide : VORN::tutorial::OpenWindows()) {
    const VORN::TutorialOverlay* overlay = guide && guide->IsShow() ? guide->Overlay() : nullptr;
    if (overlay && overlay->gameObject()->activeInHierarchy()) return guide;
  }
  return nullptr;
}

// The object of the guide's step on show; none between steps.
engine::GameObject* GuideStep(const VORN::UITutorial_Base& guide) {
  if (guide._state < 0 || guide._state >= guide.StepCount()) return nullptr;
  engine::GameObject* step = guide._list[static_cast<size_t>(guide._state)].Get();
  return step && step->activeInHierarchy() ? step : nullptr;
}

// What a finger taps to move the guide on: the control the step hooked (its
// own next button, or the screen's control it points at through its hole);
// on a step that is the window's own page, its first button a tap reaches.
// None while the step gets ready; `why` says what holds the finger.
engine::GameObject* GuideControl(engine::GameObject* step, std::string& why) {
  const std::string name = step->name();
  if (const auto* item = step->GetComponent<VORN::UITutorial_BaseItem>()) {
    if (!item->IsArmed()) {
      why = "its step " + name + " is not ready";
      return nullptr;
    }
    if (engine::Button* button = item->_uiButton.Get()) return button->gameObject();
    if (engine::Toggle* toggle = item->_uiToggle.Get()) return toggle->gameObject();
    why = "its step " + name + " hooks no control to tap";
    return nullptr;
  }
  for (engine::Button* button : step->GetComponentsInChildren<engine::Button>())
    if (button->IsInteractable() && engine::UITestDriver::LandingOf(button->gameObject()).reaches)
      return button->gameObject();
  why = "its page " + name + " has no button a tap reaches";
  return nullptr;
}

// Under a guide a finger does what the guide shows: it taps the guide's
// control, a finger's pace apart, until the guide lets the tap through to the
// widget or closes. A guide that stands on one step through its own time to
// get ready and a few seconds more, taps and all, holds the player there:
// the road fails and names it.
void FollowGuide(engine::GameObject* go, VORN::UITutorial_Base& guide) {
  MissBook& book = Book();
  MissBook::Guide& held = book.guide;
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  engine::GameObject* step = GuideStep(guide);
  if (held.since < 0 || held.guide != &guide || held.step != step) held = {&guide, step, now, -1, {}};
  constexpr double kPatience = 5;
  if (now - held.since > static_cast<double>(VORN::UITutorial_BaseItem::PrepareTimeoutSeconds) + kPatience) {
    if (book.fault.empty())
      book.fault = "a tap on " + engine::UITestDriver::PathOf(go) + " lies under the guide " + guide.GetType().name +
                   ", which no tap gets past: " + (held.why.empty() ? "it stands on one step" : held.why);
    return;
  }
  constexpr double kFingerGap = 0.3;
  if (held.tappedAt >= 0 && now < held.tappedAt + kFingerGap) return;
  if (!step) {
    held.why = "it shows no step";
    return;
  }
  engine::GameObject* control = GuideControl(step, held.why);
  if (!control) return;
  if (control == go || go->transform()->IsChildOf(control->transform())) {
    held.why = "its step " + step->name() + " points at the widget but lies over it";
    return;
  }
  Touch touch = Misses(control);
  if (!touch.why.empty()) {
    held.why = "its control " + engine::UITestDriver::PathOf(control) + " misses a tap: " + touch.why;
    return;
  }
  held.tappedAt = now;
  engine::UITestDriver::Click(control);
}

}  // namespace

const std::string& PressMisses::Fault() { return Book().fault; }

void PressMisses::Reset() { Book() = MissBook(); }

bool Tap(engine::Component* widget) {
  if (!Live(widget)) {
    // A guide that moved the screen on from the widget holds the finger
    // still: it goes on with the guide.
    if (VORN::UITutorial_Base* guide = widget ? GuideHolding() : nullptr) FollowGuide(widget->gameObject(), *guide);
    return false;
  }
  engine::GameObject* go = widget->gameObject();
  Touch touch = Misses(go);
  if (touch.why.empty()) {
    Reached(go);
    engine::UITestDriver::Click(go);
    return true;
  }
  if (VORN::UITutorial_Base* guide = GuideOver(touch.top)) {
    FollowGuide(go, *guide);
    return false;
  }
  Missed(go, touch.why);
  return false;
}

std::string LabelText(const engine::Component* label) {
  if (const auto* text = dynamic_cast<const engine::Text*>(label)) return text->text();
  return {};
}

bool PressPhases::Tapped(engine::Component* widget, double now) {
  if (TooSoon(now, widget) || !Tap(widget)) return false;
  pressedAt = now;
  pressedOn = widget;
  return true;
}

bool PressPhases::Held(engine::Component* widget, double now, double seconds) {
  if (heldOn != widget) {
    if (TooSoon(now, widget) || !Live(widget)) return false;
    engine::GameObject* go = widget->gameObject();
    Touch touch = Misses(go);
    if (VORN::UITutorial_Base* guide = touch.why.empty() ? nullptr : GuideOver(touch.top)) {
      FollowGuide(go, *guide);
      return false;
    }
    if (!touch.why.empty()) {
      Missed(go, touch.why);
      return false;
    }
    Reached(go);
    engine::UITestDriver::TouchDown(go);
    heldOn = widget;
    heldSince = pressedAt = now;
    pressedOn = widget;
    return false;
  }
  if (now < heldSince + seconds) return false;
  // The finger lifts where it went down, whatever the hold did to the widget.
  engine::UITestDriver::TouchUp();
  heldOn = nullptr;
  pressedAt = now;
  return true;
}

namespace {
// What the back key stands for when no window is named.
constexpr char kPressPhasesBackKey = 0;
}  // namespace

void PressPhases::BackKey(double now, const void* on) {
  if (!on) on = &kPressPhasesBackKey;
  if (TooSoon(now, on)) return;
  pressedAt = now;
  pressedOn = on;
  // The window manager reads the back key from the key state, not the device events.
  engine::Input::PressKey(engine::KeyCode::Escape);
}

bool PressPhases::TakeRefusal(const std::string& text) {
  if (!awaiting || !refusal.empty()) return false;
  refusal = text;
  awaiting = false;
  return true;
}

void PressPhases::LoseReply() {
  if (!awaiting) return;
  awaiting = false;
  replyLost = true;
  ++lostReplies;
}

void PressPhases::Next(double now) {
  ++phase;
  phaseAt = now;
}

bool FieldSettled() {
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::WorldManager* wm = VORN::WorldManager::inst();
  return zone && wm && !wm->IsMoving() && !Arvelin::WorldControl::isLoadingWorld &&
         VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>() && zone->GetLeaderPawn();
}

}  // namespace vorn::client
