#include "apps/vorn-client/PressPhases.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIWindow.h"
#include "framework/WorldControl.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace vorn::client {

bool Live(const engine::Component* widget) { return widget && widget->gameObject()->activeInHierarchy(); }

namespace {

struct MissBook {
  std::vector<PressMisses::Miss> stacked;
  std::string fault;
  // The widgets the taps have missed, each since a frame: a list still
  // settling, a notice passing over. A finger waits that out. A few at once.
  struct Missing {
    const engine::GameObject* widget;
    int since;
  };
  std::vector<Missing> missing;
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

// The window an object lies in; empty for none.
std::string WindowOf(const engine::GameObject* go) {
  for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (const auto* window = t->gameObject()->GetComponent<Arvelin::UIWindow>()) return window->GetType().name;
  return {};
}

// The windows listed here still stack some of their widgets, their layout
// still to mend. A miss on a widget of theirs, or under one of theirs, is
// kept for the run's end and the widget pressed straight, so the day still
// plays: each goes from this list once its layout lets a finger reach it.
// So is a miss under a guide's step (a tutorial window), which a player taps
// through first and the road does not yet. Every other miss fails the road.
// True when the press goes on straight.
constexpr std::string_view kStackedLayouts[] = {
    "UIPanel_GachaCutScene",
    // Cells of a list that lie on one another.
    "UIPanel_GuildLobby", "UIPopup_HotTime", "UIPanel_ExpeditionTradeMain",
    // A skill's slots and its detail, folded to nothing until the skill's icon is in.
    "UIPanel_SemiGachaHero", "UIPanel_CharacterManage_New"};

bool Missed(engine::GameObject* go, engine::GameObject* top, std::string why) {
  std::string widget = engine::UITestDriver::PathOf(go);
  const auto stacked = [](const std::string& window) {
    return std::find(std::begin(kStackedLayouts), std::end(kStackedLayouts), window) != std::end(kStackedLayouts);
  };
  const std::string over = WindowOf(top);
  const bool kept = stacked(WindowOf(go)) || stacked(over) || over.rfind("UITutorial_", 0) == 0;
  if (kept) {
    auto& book = Book().stacked;
    auto it = std::find_if(book.begin(), book.end(),
                           [&](const PressMisses::Miss& m) { return m.widget == widget && m.why == why; });
    if (it == book.end()) it = book.insert(book.end(), {std::move(widget), std::move(why), 0});
    ++it->count;
    return true;
  }
  MissBook& book = Book();
  const int frame = engine::Time::frameCount();
  auto it = std::find_if(book.missing.begin(), book.missing.end(),
                         [go](const MissBook::Missing& m) { return m.widget == go; });
  if (it == book.missing.end()) {
    constexpr size_t kWaitedAtOnce = 16;
    if (book.missing.size() >= kWaitedAtOnce) book.missing.erase(book.missing.begin());
    it = book.missing.insert(book.missing.end(), {go, frame});
  }
  if (frame - it->since < PressMisses::kSettleFrames) return false;
  if (book.fault.empty()) book.fault = "a tap on " + widget + " misses it: " + why;
  return false;
}

// A widget a tap reaches ends the wait for it.
void Reached(const engine::GameObject* go) {
  auto& missing = Book().missing;
  missing.erase(std::remove_if(missing.begin(), missing.end(), [go](const MissBook::Missing& m) { return m.widget == go; }),
                missing.end());
}

}  // namespace

const std::vector<PressMisses::Miss>& PressMisses::Stacked() { return Book().stacked; }

const std::string& PressMisses::Fault() { return Book().fault; }

std::vector<std::string> PressMisses::Lines() {
  std::vector<std::string> lines;
  const auto& kept = Book().stacked;
  if (kept.empty()) return lines;
  lines.push_back("vorn: " + std::to_string(kept.size()) +
                  " widgets a tap misses on layouts that still stack them, pressed straight until they are laid out:");
  for (const auto& m : kept)
    lines.push_back("vorn:   " + m.widget + ": " + m.why + " (" + std::to_string(m.count) + (m.count == 1 ? " tap)" : " taps)"));
  return lines;
}

void PressMisses::Reset() { Book() = MissBook(); }

bool Tap(engine::Component* widget) {
  if (!Live(widget)) return false;
  engine::GameObject* go = widget->gameObject();
  Touch touch = Misses(go);
  if (touch.why.empty()) {
    Reached(go);
    engine::UITestDriver::Click(go);
    return true;
  }
  if (!Missed(go, touch.top, std::move(touch.why))) return false;
  engine::UITestDriver::Press(go);
  return true;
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
    heldStraight = !touch.why.empty();
    if (heldStraight && !Missed(go, touch.top, std::move(touch.why))) return false;
    if (!heldStraight) Reached(go);
    if (heldStraight) {
      engine::UITestDriver::PointerDown(go);
    } else {
      engine::UITestDriver::TouchDown(go);
    }
    heldOn = widget;
    heldSince = pressedAt = now;
    pressedOn = widget;
    return false;
  }
  if (now < heldSince + seconds) return false;
  if (!heldStraight) {
    // The finger lifts where it went down, whatever the hold did to the widget.
    engine::UITestDriver::TouchUp();
  } else if (Live(widget)) {
    engine::UITestDriver::PointerUp(widget->gameObject());
  }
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
