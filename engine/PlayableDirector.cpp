#include "engine/PlayableDirector.h"

namespace engine {

void PlayableDirector::SetGenericBinding(Object* source, Object* value) {
  for (auto& [key, bound] : bindings_) {
    if (key.Get() == source) {
      bound = value;
      return;
    }
  }
  bindings_.emplace_back(source, value);
}

Object* PlayableDirector::GetGenericBinding(const Object* source) const {
  for (const auto& [key, bound] : bindings_) {
    if (key.Get() == source) return bound.Get();
  }
  return nullptr;
}

}  // namespace engine
