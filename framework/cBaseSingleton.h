#pragma once
// Plain singletons: ordinary objects made on first use.
#include <memory>

#include "framework/internal/ResetHooks.h"

namespace Arvelin {

class cSingleton {};

template <class TInst>
class cBaseSingleton {
 public:
  virtual ~cBaseSingleton() = default;

  // Made with the parameterless constructor on first use; main thread only.
  static TInst* inst() {
    std::unique_ptr<TInst>& slot = Slot();
    if (!slot) {
      detail::HookReset<cBaseSingleton>([] { Slot().reset(); });
      slot.reset(new TInst());
    }
    return slot.get();
  }

 protected:
  cBaseSingleton() = default;

 private:
  static std::unique_ptr<TInst>& Slot() {
    static std::unique_ptr<TInst> instance;
    return instance;
  }
};

template <class TInst>
class cManager : public cBaseSingleton<TInst> {
 public:
  virtual void Initialize() = 0;
  virtual void Terminate() = 0;

 protected:
  cManager() = default;
};

}  // namespace Arvelin
