#pragma once
// Stand-ins for framework pieces the shell builds on that have not landed
// yet (service kinds, the manager base, the document base). Each is as small
// as the shell needs and is replaced by the framework's own class once it is
// there; nothing outside shell/ should name these.
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace VORN {

// The kinds of service a build is made for.
enum class eAppServiceType : int32_t {
  UNKNOWN = -1,
  DEV = 0,
  TEST = 100,
  QA = 200,
  QA2 = 300,
  BIZ = 400,
  CBT = 500,
  REVIEW = 600,
  STAGING = 700,
  LIVE = 800,
  MAX = 801,
};

// Member name of a service kind; the decimal number for a value that is no member.
std::string AppServiceTypeName(eAppServiceType type);

struct ISingletonDestroyType {};
struct ISingletonDontDestroyable : ISingletonDestroyType {};
struct ISingletonDestroyable : ISingletonDestroyType {};

namespace seam {

// The part of the framework's manager base the shell's managers use: a
// component whose one live instance is found by class, with an initialisation
// routine and a termination operation.
template <class TInst, class TDestroy>
class Manager : public engine::Behaviour {
  VORN_ENGINE_TYPE_NAMED(Manager, engine::Behaviour, "Manager")

 public:
  // The live instance (found among the active scene objects), or nullptr.
  static TInst* inst() {
    if (TInst* cached = cachedInst_.Get()) return cached;
    cachedInst_ = engine::Object::FindObjectOfType<TInst>();
    return cachedInst_.Get();
  }
  static bool IsDestroy() { return !cachedInst_.IsAlive(); }

  virtual engine::Routine Initialize() = 0;
  virtual void Terminate() = 0;

 protected:
  void OnDestroy() override { cachedInst_.Reset(); }

 private:
  static inline engine::Ref<TInst> cachedInst_;
};

// The framework's base of settings documents: six hooks, empty here.
class Document {
 public:
  virtual ~Document() = default;
  virtual void OnLoad() {}
  virtual void OnEnable() {}
  virtual void Reset() {}
  virtual void OnValidate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
};

}  // namespace seam
}  // namespace VORN
