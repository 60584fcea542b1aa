/*
 * Keeps the requested addresses in one process-wide queue that a reset hook empties.
 */
#include "engine/Application.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

std::deque<std::string>& Opened() {
  static std::deque<std::string>* opened = [] {
    auto* o = new std::deque<std::string>();
    Engine::AddResetHook([o] { o->clear(); });
    return o;
  }();
  return *opened;
}

}  // namespace

void Application::OpenURL(std::string url) {
  auto& opened = Opened();
  // The oldest entry goes once the limit is passed: a 65th address leaves numbers 2 to 65.
  opened.push_back(std::move(url));
  if (opened.size() > kOpenedURLsKept) opened.pop_front();
}

const std::deque<std::string>& Application::OpenedURLs() { return Opened(); }

}  // namespace engine
