#include "apps/vorn-client/PressPhases.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace vorn::client {

bool Live(const engine::Component* widget) { return widget && widget->gameObject()->activeInHierarchy(); }

bool Tap(engine::Component* widget) {
  if (!Live(widget)) return false;
  engine::UITestDriver::Press(widget->gameObject());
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
    engine::UITestDriver::PointerDown(widget->gameObject());
    heldOn = widget;
    heldSince = pressedAt = now;
    pressedOn = widget;
    return false;
  }
  if (now < heldSince + seconds) return false;
  if (Live(widget)) engine::UITestDriver::PointerUp(widget->gameObject());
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
