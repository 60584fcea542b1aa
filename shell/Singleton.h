#pragma once
// The shell's own scene-object singleton: the instance registers itself when
// it is created, initialises once (InitSingleton), survives scene loads, and a
// second instance is destroyed on creation after the first is told through
// DuplicateDetection. Destruction is recorded (isDestroy) rather than
// forgotten: IsInstance stays false until InitMember clears the state.
// T is the concrete class itself.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace VORN {

template <class T>
class Singleton : public engine::Behaviour {
  VORN_ENGINE_TYPE_NAMED(Singleton, engine::Behaviour, "Singleton")

 public:
  // The instance, found, made or already known, initialised once.
  static T* Ins() {
    if (!instance_.IsAlive()) {
      instance_ = engine::Object::FindObjectOfType<T>();
      if (!instance_.IsAlive()) {
        engine::GameObject* go = engine::GameObject::Create(std::string(T::StaticType().name));
        // Adding the component runs its creation hook, which registers it.
        T* made = go->AddComponent<T>();
        if (!instance_.IsAlive()) instance_ = made;
      }
    }
    InitInstance();
    return instance_.Get();
  }
  static bool IsInstance() { return instance_.IsAlive() && !isDestroy_; }
  static bool isDestroy() { return isDestroy_; }
  static T* initInstance() { return initInstance_.Get(); }

 protected:
  Singleton() = default;

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!instance_.IsAlive()) {
      instance_ = self;
      InitInstance();
    } else if (instance_.Get() != self) {
      static_cast<Singleton*>(instance_.Get())->DuplicateDetection(self);
      engine::Object::Destroy(gameObject());
    }
  }
  void OnDestroy() override {
    if (instance_.Get() == static_cast<T*>(this)) isDestroy_ = true;
  }

  virtual void DuplicateDetection(T* /*duplicate*/) {}
  virtual void InitSingleton() = 0;

  static void InitMember() {
    if (T* done = initInstance_.Get()) engine::Object::Destroy(done);
    instance_.Reset();
    initInstance_.Reset();
    isDestroy_ = false;
  }

 private:
  static void InitInstance() {
    if (initInstance_.IsAlive() || !instance_.IsAlive()) return;
    T* inst = instance_.Get();
    engine::Object::DontDestroyOnLoad(inst);
    static_cast<Singleton*>(inst)->InitSingleton();
    initInstance_ = inst;
  }

  static inline engine::Ref<T> instance_;
  static inline engine::Ref<T> initInstance_;
  static inline bool isDestroy_ = false;
};

}  // namespace VORN
