#pragma once
// The base of the developer build's scene modes: a mode placed in a
// developer scene runs its own step routine when the scene starts.
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace VORN {

class ToolMode : public engine::Behaviour {
  VORN_ENGINE_TYPE(ToolMode, engine::Behaviour)

 public:
  // The mode's routine has run to its end.
  bool isToolStarted() const { return _isToolStarted; }

 protected:
  ToolMode() = default;
  virtual engine::Routine OnToolStart() = 0;

 private:
  engine::Routine Start() final;
  bool _isToolStarted = false;
};

}  // namespace VORN
