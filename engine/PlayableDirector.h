#pragma once
// A timeline director, headless: the outputs of its timeline (track name and
// source object, in the timeline's order) and the object bound to each source.
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {

class PlayableDirector final : public Behaviour {
  VORN_ENGINE_TYPE(PlayableDirector, Behaviour)

 public:
  struct Output {
    std::string streamName;
    Ref<Object> sourceObject;
  };

  // The timeline's outputs (tests and scene builders set them).
  std::vector<Output>& outputs() { return outputs_; }
  void SetGenericBinding(Object* source, Object* value);
  // The object bound to the source, or nullptr.
  Object* GetGenericBinding(const Object* source) const;

 private:
  std::vector<Output> outputs_;
  std::vector<std::pair<Ref<Object>, Ref<Object>>> bindings_;
};

}  // namespace engine
