#pragma once
// Base of the settings documents: data assets with six hooks, empty here.
#include <string>

#include "engine/Object.h"

namespace Arvelin {

class Document : public engine::Object {
  VORN_ENGINE_TYPE(Document, engine::Object)

 public:
  virtual void OnLoad() {}
  virtual void OnEnable() {}
  virtual void Reset() {}
  virtual void OnValidate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  explicit Document(std::string name = {}) : engine::Object(std::move(name)) {}
};

}  // namespace Arvelin
