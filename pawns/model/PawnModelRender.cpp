// A pawn model's fades: the hit flash and the death dissolve, and the effect
// left where the pawn died.
#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "pawns/core/PawnServices.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/FadeCurve.h"
#include "pawns/model/PawnModel.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/UISettings.h"
#include "shell/UpdateManager.h"

namespace VORN {

// Takes the renderers found under the model and gathers their materials for the fades. Unlike the
// overload below, it leaves enabled state, layer and current fade values as they are.
void PawnModel::SetRenderers() {
  _renderers.clear();
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) _renderers.emplace_back(r);
  CollectMaterials();
}

// Replaces the list with the given renderers, skipping nulls, and brings each to the model's
// current state. Without this, parts added while the model is hidden or halfway through a fade
// would look different from the rest.
void PawnModel::SetRenderers(const std::vector<engine::Renderer*>& renderers) {
  _renderers.clear();
  for (engine::Renderer* r : renderers) {
    if (!r) continue;
    r->SetEnabled(_isShowRenderer);
    r->gameObject()->SetLayer(_layer);
    _renderers.emplace_back(r);
  }
  CollectMaterials();
  WriteFade(kDissovleValue, _dissovleValue);
  WriteFade(kHitBlending, _hitBlending);
}

// Must run after each change of _renderers, because WriteFade writes only to the materials
// gathered here.
void PawnModel::CollectMaterials() {
  _materials.clear();
  for (const auto& ref : _renderers) {
    if (engine::Renderer* r = ref.Get())
      for (engine::Material* m : r->materials()) _materials.emplace_back(m);
  }
}

void PawnModel::WriteFade(const char* property, float value) {
  for (const auto& ref : _materials) {
    if (engine::Material* m = ref.Get()) m->SetFloat(property, value);
  }
}

void PawnModel::SetAllLayer(int layer) { SetAllLayer(gameObject(), layer); }

// Walks the hierarchy depth first, inactive children included. It does not change _layer, which is
// what weapons and back items take when they arrive.
void PawnModel::SetAllLayer(engine::GameObject* go, int layer) {
  if (!go) return;
  go->SetLayer(layer);
  for (engine::Transform* child : go->transform()->children()) SetAllLayer(child->gameObject(), layer);
}

// Tests the bounds, not the mesh, so a ray passing close to the model can still count as a hit.
// Renderers that are switched off count too.
bool PawnModel::IntersectRay(const engine::Ray& ray) const {
  for (const auto& ref : _renderers) {
    engine::Renderer* r = ref.Get();
    if (r && !r->isParticleRenderer() && r->bounds().IntersectRay(ray)) return true;
  }
  return false;
}

void RegisterPawnModelShader() {
  using T = engine::ShaderPropertyType;
  engine::Shader::Register(kPawnModelShader, {{"_Color", T::Color, {1, 1, 1, 1}},
                                              {PawnModel::kHitBlending, T::Float, {}},
                                              {PawnModel::kDissovleValue, T::Float, {}}});
}

void PawnModel::WriteHitBlending() { WriteFade(kHitBlending, _hitBlending); }
void PawnModel::WriteDissovle() { WriteFade(kDissovleValue, _dissovleValue); }

// A new hit restarts the flash at the start of the curve, so two routines never write _hitBlending
// in turn.
void PawnModel::ShowHitFX() {
  StopRoutine(_hitFxRoutine);
  _hitFxRoutine = isActiveAndEnabled() ? StartRoutine(HitFxRoutine()) : engine::RoutineHandle{};
}

engine::Routine PawnModel::HitFxRoutine() {
  // Stepped in float as the curve's time is: 0, 0.1, ... 0.6 (seven steps).
  float t = 0.0f;
  // With hitFXSpeed at 2, each step adds 2 * 0.05 = 0.1, so seven steps of 0.05 seconds last about
  // 0.35 seconds.
  do {
    _hitBlending = EvaluateFadeCurve(UISettings::HitFXCurve(), t);
    WriteHitBlending();
    co_await engine::WaitForSeconds{0.05f};
    t += hitFXSpeed * 0.05f;
  } while (t <= 0.7f);
  // The last sample, near 0.6, need not be zero on the curve, so the flash is cleared explicitly.
  _hitBlending = 0.0f;
  WriteHitBlending();
  _hitFxRoutine = {};
}

void PawnModel::ShowDeadFX(std::function<void()> onDeadFinished) {
  _onDeadFinished = std::move(onDeadFinished);
  StopRoutine(_deadFxRoutine);
  _deadFxRoutine = isActiveAndEnabled() ? StartRoutine(DeadFxRoutine()) : engine::RoutineHandle{};
}

// Waits _deadFxDelayTime, then dissolves body and weapons together. With deadFXSpeed at 0.5 a step
// adds 0.025, so the forty-one steps take about two seconds after the delay.
engine::Routine PawnModel::DeadFxRoutine() {
  CreatDeadEffects();
  co_await engine::WaitForSeconds{_deadFxDelayTime};
  // 0, 0.025, ... 1 in float: forty-one steps.
  const float length = 1.0f;
  float t = 0.0f;
  do {
    _dissovleValue = EvaluateFadeCurve(UISettings::DeadFXCurve(), t / length);
    WriteDissovle();
    // The list is read anew at each step, so a weapon that arrives during the dissolve joins it.
    for (const auto& ref : _weaponUnits) {
      if (WeaponEquipUnit* w = ref.Get()) w->SetDissovle(_dissovleValue);
    }
    co_await engine::WaitForSeconds{0.05f};
    t += deadFXSpeed * 0.05f;
  } while (t <= 1.0f);
  _dissovleValue = 1.0f;
  WriteDissovle();
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) w->SetDissovle(1.0f);
  }
  // The callback is moved out and the handle cleared before the call, so the callback can start
  // another ShowDeadFX without its new state being overwritten here.
  auto finished = std::move(_onDeadFinished);
  _onDeadFinished = nullptr;
  _deadFxRoutine = {};
  if (finished) finished();
  HideRenderer();
}

void PawnModel::CreatDeadEffects() {
  if (_deadEffectAssetName.empty()) return;
  engine::Ref<PawnModel> self(this);
  const std::string name = _deadEffectAssetName;
  // The model may be destroyed or the zone replaced within this second, so both are looked up
  // again when the delay ends. The position is also read then.
  UpdateManager::OnDelayCall(gameObject(), 1.0f, [self, name] {
    PawnModel* model = self.Get();
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    if (!model || !zone) return;
    zone->RentObjectFx(name, model->transform()->position(), [](engine::GameObject* fx) {
      if (!fx) return;
      fx->SetActive(true);
      // Given back when its particles end, or after their longest duration
      // (at most a few seconds) when no end is ever reported.
      float limit = 0.0f;
      // For example, 2 seconds of duration plus 1.5 of lifetime give 3.5, while 8 plus 1 is cut to
      // 5. Without particle systems the limit stays 0 and the effect goes back at the first
      // update.
      for (engine::ParticleSystem* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true))
        limit = std::max(limit, ps->duration() + ps->startLifetime());
      limit = std::min(limit, kDeadEffectMaxSeconds);
      auto elapsed = std::make_shared<float>(0.0f);
      auto watch = std::make_shared<rx::Disposable>();
      engine::Ref<engine::GameObject> held(fx);
      *watch = rx::AddTo(UpdateManager::UpdateAsObservable(fx).Subscribe([held, elapsed, limit, watch](const rx::Unit&) {
        engine::GameObject* go = held.Get();
        if (!go) return;
        *elapsed += engine::Time::deltaTime();
        bool playing = false;
        for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true))
          playing = playing || ps->isPlaying();
        if (playing && *elapsed < limit) return;
        // Ends the watch before the object returns to the pool, so a later user of the same object
        // is not disturbed by it.
        watch->Dispose();
        if (IPawnZoneWorld* z = PawnServices::CurZoneWorld()) z->ReturnObjectFx(go);
      }),
                         fx);
    });
  });
}

}  // namespace VORN
