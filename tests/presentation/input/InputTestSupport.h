/*
 * Gives each test a fresh engine with a running input manager and turns what the manager does into
 * plain strings. Steps queued through Script are played by Frames. The manager's requests to the
 * windows and the HUD then land in the fake's call list, and its bus events land in the fixture's
 * event list. Tests steer the manager by writing the fake's public fields. Both lists are emptied
 * when taken, so a check sees only what came since the last one. SetUp creates the bus and the
 * services before the manager and attaches the recorder last, which keeps start-up events out.
 */
#pragma once
// Shared pieces of the input tests: the input manager started with the bus
// and the update manager, windows and a HUD that record what the keys ask
// of them, and a recorder of the events the manager raises.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/storage/PlayerPrefs.h"
#include "presentation/input/InputManager.h"
#include "presentation/input/InputServices.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"

namespace inputtest {

// Windows by class: the test says which are loaded and shown; opens,
// closes and messages are recorded.
class FakeInputWindows : public VORN::IInputWindows, public VORN::IInputHud, public VORN::IInputZoneWorld {
 public:
  // A shown window counts as loaded, so tests need to fill the loaded set only for windows that
  // are loaded but hidden.
  bool IsLoaded(std::string_view c) override { return loaded.count(std::string(c)) || shown.count(std::string(c)); }
  bool IsShown(std::string_view c) override { return shown.count(std::string(c)) > 0; }
  // This is a separate set: putting a name in shown does not make it an open window here.
  bool HasOpenWindow(std::string_view c) override { return openList.count(std::string(c)) > 0; }
  bool IsCurrentWindow(std::string_view c) override { return current == c; }
  // Only the request is recorded. The window does not become shown, so a test that needs it up
  // afterwards must add it to the set itself.
  void OpenWindow(std::string_view c, engine::AnyArgs args) override {
    std::string line = "open " + std::string(c);
    // Null arguments add nothing to the line, while a list that is present but empty gives "(0
    // args)".
    if (args) line += " (" + std::to_string(args->size()) + " args)";
    calls.push_back(line);
  }
  void CloseWindowToHome() override { calls.push_back("close to home"); }
  bool IsOpenedTutorialUI() override { return tutorial; }
  bool IsTextInputSelected() override { return typing; }
  int32_t InventorySelectedCount() override { return inventorySelected; }
  void SetInventoryMultiSelect(bool on) override { calls.push_back(std::string("inventory multi ") + (on ? "on" : "off")); }
  // Fixed at 0, so the hero inventory looks as if nothing were selected, whatever
  // inventorySelected holds.
  int32_t CharacterInvenSelectedCount() override { return 0; }
  void SetCharacterInvenMultiSelect(bool on) override {
    calls.push_back(std::string("hero inventory multi ") + (on ? "on" : "off"));
  }
  // HUD
  bool PressAutoButton() override { return Press("auto"); }
  bool PressChangeSelectModeButton() override { return Press("select mode"); }
  bool PressHomeButton() override { return Press("home"); }
  void RadarKey() override { calls.push_back("radar"); }
  void OpenPartyUI() override { calls.push_back("party view"); }
  // Both flags end up in the text: (true, false) gives "main menu show hide right".
  void DisplayMainMenu(bool show, bool right) override {
    calls.push_back(std::string("main menu ") + (show ? "show" : "hide") + (right ? " keep right" : " hide right"));
  }
  bool IsOpenWhisperChat() override { return whisper; }
  void InvokeInteractionPawnList() override { calls.push_back("interaction"); }
  // Zone world
  std::optional<VORN::eNetInstanceState> InstanceState() override { return state; }

  // Reports every press as accepted, so the callers never see a refused button.
  bool Press(const char* what) {
    calls.push_back(std::string("press ") + what);
    return true;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  std::set<std::string> loaded, shown, openList;
  std::string current;
  bool tutorial = false, typing = false, whisper = false;
  int32_t inventorySelected = 0;
  // Empty until a test sets it, which stands for having no instance state at all.
  std::optional<VORN::eNetInstanceState> state;
  std::vector<std::string> calls;
};

class InputTest : public ::testing::Test {
 protected:
  // Sixteen frames make one second.
  static constexpr float kFrame = 0.0625f;

  void SetUp() override {
    Reset();
    auto* main = Start<VORN::UpdateManager>("GAME_MAIN");
    VORN::DataManager::inst()->Initialize(main->gameObject());
    bus = Start<VORN::EventManager>("EventManager");
    windows = std::make_shared<FakeInputWindows>();
    // One fake serves all three roles through raw pointers. The shared pointer in the fixture
    // keeps it alive until TearDown has reset the services.
    VORN::InputServices::Set({windows.get(), windows.get(), windows.get()});
    manager = engine::GameObject::Create("InputManager")->AddComponent<VORN::InputManager>();
    // These frames give the started routines time to run before anything is recorded.
    Frames(2);
    Record();
  }
  void TearDown() override { Reset(); }
  // This state is static and would carry over from one test to the next. It is cleared before each
  // test as well as after it, so a test does not depend on how the previous one ended.
  static void Reset() {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    VORN::TableManager::ResetForTests();
    VORN::DataManager::ResetForTests();
    VORN::SystemSettingDocument::ResetForTests();
    VORN::CameraManager::ResetForTests();
    VORN::InputServices::Reset();
    VORN::InputManager::ResetForTests();
  }
  // T needs an Initialize that returns a routine. The engine object owns the component, so the
  // returned pointer must not be deleted.
  template <class T>
  static T* Start(const char* name) {
    T* m = engine::GameObject::Create(name)->AddComponent<T>();
    m->StartRoutine(m->Initialize());
    return m;
  }
  static void Frames(int n = 1) { engine::Engine::RunFrames(n, kFrame); }
  // The queued steps do not depend on this object: most tests let the temporary go before they run
  // the frames.
  static engine::input::InputScript Script() { return engine::input::InputScript(); }

  // The %g format keeps six significant digits and drops trailing zeros, so 0.70710678 becomes
  // 0.707107 and 1.0 becomes 1. Expected strings have to be written the same way.
  static std::string V(const engine::Vector2& v) {
    char text[48];
    std::snprintf(text, sizeof text, "(%g,%g)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
  }
  // Every event the manager raises, as "NAME payload".
  void Record() {
    using VORN::eEventType;
    // Ties one event type to a label and a function that prints its payload. The label is kept as
    // a bare pointer, so it has to be a string literal or something that lives as long.
    auto on = [this](eEventType type, const char* name, auto payload) {
      // The subscription is bound to the manager, so the manager must exist before Record is
      // called.
      rx::AddTo(VORN::EventManager::OnEventAsObservable(type).Subscribe(
                    [this, name, payload](const std::shared_ptr<VORN::cEventBase>& e) {
                      events.push_back(std::string(name) + payload(e));
                    }),
                manager);
    };
    // The cast is unchecked, so this printer fits only event types that carry a direction event.
    auto dir = [](const std::shared_ptr<VORN::cEventBase>& e) {
      return " " + V(std::static_pointer_cast<VORN::cInputDirectionEvent>(e)->_dir);
    };
    auto none = [](const std::shared_ptr<VORN::cEventBase>&) { return std::string(); };
    on(eEventType::INPUT_CHARACTER_MOVE, "MOVE", dir);
    on(eEventType::INPUT_CAMERA_ROTATION, "ROTATION", dir);
    on(eEventType::INPUT_CAMERA_MOVE, "CAMERA_MOVE", dir);
    on(eEventType::INPUT_CAMERA_ZOOM, "ZOOM", [](const std::shared_ptr<VORN::cEventBase>& e) {
      char text[32];
      std::snprintf(text, sizeof text, " %g",
                    static_cast<double>(std::static_pointer_cast<VORN::cInputCameraZoomEvent>(e)->_distance));
      return std::string(text);
    });
    on(eEventType::INPUT_PICKING, "PICKING", [](const std::shared_ptr<VORN::cEventBase>& e) {
      return " " + V(std::static_pointer_cast<VORN::cInputPickingEvent>(e)->_pos);
    });
    on(eEventType::INPUT_CAMERA_TARGET, "TARGET", [](const std::shared_ptr<VORN::cEventBase>& e) {
      return " " + std::to_string(std::static_pointer_cast<VORN::cInputObserverEvent>(e)->Value);
    });
    // Main slot 1 with sub slot 2 is written as "SKILL 1,2".
    on(eEventType::INPUT_HOTKEY_SKILL, "SKILL", [](const std::shared_ptr<VORN::cEventBase>& e) {
      auto s = std::static_pointer_cast<VORN::cInputHotKeySkillEvent>(e);
      return " " + std::to_string(s->_mainSlot) + "," + std::to_string(s->_subSlot);
    });
    on(eEventType::INPUT_HOTKEY_QUICK_SLOT, "QUICK_SLOT", [](const std::shared_ptr<VORN::cEventBase>& e) {
      return " " + std::to_string(std::static_pointer_cast<VORN::cInputHotKeySlotEvent>(e)->_slot);
    });
    on(eEventType::INPUT_HOTKEY_STANCE, "STANCE", [](const std::shared_ptr<VORN::cEventBase>& e) {
      return " " + std::to_string(std::static_pointer_cast<VORN::cInputHotKeySlotEvent>(e)->_slot);
    });
    on(eEventType::GUILD_BATTLE_OBSERVER_TAB, "OBSERVER_TAB", none);
    on(eEventType::GUILD_BATTLE_RESET_INGAME_UI, "RESET_INGAME_UI", none);
    on(eEventType::OPTION_SET_SLDER_CONFIG, "SLIDER_CONFIG", none);
  }
  // Events come in the order raised, across all types. A type that Record does not subscribe to
  // never shows up, so an empty result speaks only for the subscribed ones.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }

  // Both pointers belong to engine objects and are usable from SetUp until the reset in TearDown.
  VORN::EventManager* bus = nullptr;
  VORN::InputManager* manager = nullptr;
  std::shared_ptr<FakeInputWindows> windows;
  std::vector<std::string> events;
};

}  // namespace inputtest
