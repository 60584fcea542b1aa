#pragma once
// A window manager for the typed window steps: windows register after a
// given number of frames, or never (a failing open); every open is counted.
#include <map>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/TypeInfo.h"

namespace shelltest {

class FakeWindows {
 public:
  int openFrames = 2;
  bool openFails = false;
  int opens = 0;

  template <class T>
  T* Loaded() {
    auto it = loaded_.find(&T::StaticType());
    return it == loaded_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  engine::Routine OpenWindowAsync() {
    ++opens;
    for (int i = 0; i < openFrames; ++i) co_await engine::NextFrame{};
    if (!openFails) loaded_[&T::StaticType()] = engine::GameObject::Create("window")->AddComponent<T>();
  }
  template <class T>
  void Forget() {
    loaded_.erase(&T::StaticType());
  }

 private:
  std::map<const engine::TypeInfo*, engine::Component*> loaded_;
};

}  // namespace shelltest
