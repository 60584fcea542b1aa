#pragma once
// Process-wide statics of the framework are cleared by engine::Engine::Reset
// (tests). Each owner registers its clearing once, on first use.
#include <functional>

#include "engine/Engine.h"

namespace Arvelin::detail {

// Registers `clear` once per `Owner` with the engine's reset hooks.
template <class Owner>
void HookReset(std::function<void()> clear) {
  static const bool hooked = (engine::Engine::AddResetHook(std::move(clear)), true);
  (void)hooked;
}

}  // namespace Arvelin::detail
