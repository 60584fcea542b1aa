#pragma once
// A window manager for the typed window steps: windows register after a
// given number of frames, or never (a failing open); every open and every
// registration is counted.
#include <map>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/TypeInfo.h"
#include "framework/CameraControl.h"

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
  void Register(T* window) {
    ++registrations;
    loaded_[&T::StaticType()] = window;
  }
  engine::Transform* WindowRoot() { return root; }
  Arvelin::CameraControl* UICamera() { return camera; }
  int registrations = 0;
  engine::Transform* root = nullptr;
  Arvelin::CameraControl* camera = nullptr;

  template <class T>
  void Forget() {
    loaded_.erase(&T::StaticType());
  }

 private:
  std::map<const engine::TypeInfo*, engine::Component*> loaded_;
};

}  // namespace shelltest
