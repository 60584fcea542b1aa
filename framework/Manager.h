#pragma once
// Managers: scene-object singletons with an initialisation routine, which
// the main object runs to its end when it creates the manager, and a
// termination operation.
#include "engine/Routine.h"
#include "framework/BaseSingleton.h"

namespace Arvelin {

template <class TInst, class TDestroy>
class Manager : public BaseSingleton<TInst, TDestroy> {
  using Base = BaseSingleton<TInst, TDestroy>;
  VORN_ENGINE_TYPE_NAMED(Manager, Base, "Manager")

 public:
  virtual engine::Routine Initialize() = 0;
  virtual void Terminate() = 0;

 protected:
  Manager() = default;
};

}  // namespace Arvelin
