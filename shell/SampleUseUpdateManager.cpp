/*
 * Two behaviours that work on transforms frame by frame: one through subscriptions made once in
 * its start routine, the other through its own late update, which relies on the position taken in
 * OnEnable.
 */
#include "shell/SampleUseUpdateManager.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "rx/ObservableTriggers.h"
#include "shell/UpdateManager.h"

namespace VORN {

engine::Routine SampleUseUpdateManager::Start() {
  // The callbacks hold this reference instead of a bare pointer, so they can tell when the
  // component is gone.
  engine::Ref<SampleUseUpdateManager> self(this);
  rx::AddTo(UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
    if (auto* s = self.Get()) s->_time += engine::Time::deltaTime();
  }),
            this);
  // Where tests both the component and its transform just before Subscribe's callback runs, which
  // is why that callback uses them unchecked.
  rx::AddTo(UpdateManager::UpdateAsObservable(this)
                .Where([self](const rx::Unit&) { return self.Get() && self.Get()->_tm.IsAlive(); })
                .Subscribe([self](const rx::Unit&) {
                  engine::Transform* tm = self.Get()->_tm.Get();
                  tm->SetPosition(tm->position() + tm->forward());
                }),
            this);
  rx::AddTo(UpdateManager::LateUpdateAsObservable(this).Subscribe([](const rx::Unit&) {}), this);
  rx::AddTo(UpdateManager::FixedUpdateAsObservable(this).Subscribe([](const rx::Unit&) {}), this);
  co_return;
}

namespace {

// Tries both root bone names; null when the model has neither.
engine::Transform* FindBip(engine::Transform* model) {
  engine::Transform* bip = model->Find("Root/Bip01");
  return bip ? bip : model->Find("Root/Bip001");
}

}  // namespace

void IgnoreRootMotionEditor::OnEnable() {
  _initPos = transform()->position();
  _bipTransform = FindBip(transform());
}

void IgnoreRootMotionEditor::LateUpdate() {
  transform()->SetPosition(_initPos);
  if (_isBipRootFix) {
    // A template's children come after its root's components.
    if (!_bipTransform) _bipTransform = FindBip(transform());
    if (engine::Transform* bip = _bipTransform.Get()) {
      // Only the height along local z survives: (0.3, -0.1, 0.9) becomes (0, 0, 0.9).
      bip->SetLocalPosition(engine::Vector3(0.0f, 0.0f, bip->localPosition().z));
    }
  }
}

}  // namespace VORN
