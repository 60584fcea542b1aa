#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/MapControl.h"

namespace shelltest {

// The world manager's scene loads: a core map of the class asked for, and
// the part maps whose names are listed; every load asked for is recorded.
class TestPartMap : public Arvelin::PartMap {
  VORN_ENGINE_TYPE(TestPartMap, Arvelin::PartMap)
};

class FakeWorlds {
 public:
  std::set<std::string> parts;
  std::vector<std::string> asked;
  bool core = true;
  template <class T>
  engine::Routine LoadCoreMapSceneAsync(std::function<void(Arvelin::CoreMap*)> cb) {
    asked.push_back(T::StaticType().name);
    co_await engine::NextFrame{};
    cb(core ? engine::GameObject::Create("core")->AddComponent<T>() : nullptr);
  }
  engine::Routine LoadPartMapSceneAsync(std::string name, std::function<void(Arvelin::PartMap*)> cb) {
    asked.push_back(name);
    co_await engine::NextFrame{};
    cb(parts.count(name) ? engine::GameObject::Create(name)->AddComponent<TestPartMap>() : nullptr);
  }
};

}  // namespace shelltest
