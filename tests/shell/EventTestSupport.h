#pragma once
// A running event bus on a fresh engine, with scripted services and a
// recorder of what subscribers see.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rx/Disposable.h"
#include "shell/EventManager.h"
#include "ShellTestSupport.h"
#include "fakes/FakeEventPeers.h"

namespace shelltest {

class EventBusTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    services = std::make_shared<FakeEventServices>();
    VORN::EventManager::SetServices(services);
    VORN::EventManager::SetPawnServices(services);
    bus = StartManager<VORN::EventManager>("EventManager");
  }
  void TearDown() override {
    for (auto& d : subs) d.Dispose();
    subs.clear();
    VORN::EventManager::SetServices(nullptr);
    VORN::EventManager::SetPawnServices(nullptr);
    ShellTest::TearDown();
  }
  // Subscribes to one type; each delivery runs `f`.
  template <class T = VORN::cEventBase, class F>
  void On(VORN::eEventType type, F f) {
    subs.push_back(VORN::EventManager::OnEventAsObservable<T>(type).Subscribe(
        [f](const std::shared_ptr<T>& r) { f(r); }));
  }
  // Records the type names delivered to a subscriber of each listed type.
  void Record(std::initializer_list<VORN::eEventType> types) {
    for (auto t : types) {
      On(t, [this](const std::shared_ptr<VORN::cEventBase>& r) {
        log.push_back(std::string(VORN::EventTypeName(r->_eventType)));
      });
    }
  }

  VORN::EventManager* bus = nullptr;
  std::shared_ptr<FakeEventServices> services;
  std::vector<rx::Disposable> subs;
  std::vector<std::string> log;
};

}  // namespace shelltest
