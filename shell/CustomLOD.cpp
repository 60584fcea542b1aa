#include "shell/CustomLOD.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"

namespace VORN {

void CustomLODRendererList::SetActive(bool active) { gameObject()->SetActive(active); }

void CustomLOD::Clear() {
  Cloths.clear();
  Renderers.clear();
  MeshPath.clear();
}

namespace {

void PutMesh(engine::Renderer& r, const std::shared_ptr<engine::Mesh>& mesh) {
  if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(&r)) {
    skinned->SetSharedMesh(mesh);
  } else if (dynamic_cast<engine::MeshRenderer*>(&r)) {
    if (auto* holder = r.gameObject()->GetComponent<engine::MeshFilter>()) holder->SetSharedMesh(mesh);
  }
}

void SetClothActive(const std::vector<engine::Ref<engine::Component>>& cloths, bool active) {
  for (const auto& c : cloths) {
    if (engine::Component* cloth = c.Get()) Arvelin::Extensions::SetActive(cloth, active);
  }
}

}  // namespace

void CustomLOD::SetMesh(int32_t level, const MeshList* meshes) {
  _lodIndex = level;
  SetClothActive(Cloths, false);
  if (!meshes) {
    _applied.clear();
    for (const auto& ref : Renderers) {
      if (engine::Renderer* r = ref.Get()) PutMesh(*r, nullptr);
    }
    return;
  }
  _applied = *meshes;
  bool shortList = false;
  for (size_t i = 0; i < Renderers.size(); ++i) {
    engine::Renderer* r = Renderers[i].Get();
    if (!r) continue;
    if (i >= meshes->size()) {
      shortList = true;
      continue;
    }
    PutMesh(*r, (*meshes)[i]);
  }
  if (shortList) {
    MyDebug::LogError("CustomLOD(" + gameObject()->name() + ") : the mesh set of level " + std::to_string(level) +
                      " holds fewer meshes than the model has renderers");
  }
  if (_lodIndex == 0) SetClothActive(Cloths, true);
}

engine::Bounds CustomLOD::GetBounds(const engine::Vector3& position) {
  bool any = false;
  for (const auto& ref : Renderers) {
    engine::Renderer* r = ref.Get();
    if (!r) continue;
    if (!any) {
      _bounds = r->bounds();
      any = true;
    } else {
      _bounds.Encapsulate(r->bounds());
    }
  }
  if (!any) _bounds = engine::Bounds(position, engine::Vector3::one());
  return _bounds;
}

void CustomLOD::SetBounds(std::span<const engine::Ref<engine::Renderer>> renderers) {
  if (renderers.empty()) {
    _bounds = engine::Bounds(engine::Vector3::zero(), engine::Vector3::one());
    _boundsCenter = engine::Vector3::zero();
    return;
  }
  bool any = false;
  engine::Bounds local;
  for (const auto& ref : renderers) {
    engine::Renderer* r = ref.Get();
    if (!r) continue;
    // The renderer's box in its own object's space.
    const engine::Transform* t = r->transform();
    const engine::Vector3 s = t->lossyScale();
    const auto back = [](float e, float k) { return k != 0.0f ? e / std::fabs(k) : e; };
    engine::Bounds own;
    own.center = t->InverseTransformPoint(r->bounds().center);
    own.extents = {back(r->bounds().extents.x, s.x), back(r->bounds().extents.y, s.y),
                   back(r->bounds().extents.z, s.z)};
    if (!any) {
      _bounds = r->bounds();
      local = own;
      any = true;
    } else {
      _bounds.Encapsulate(r->bounds());
      local.Encapsulate(own);
    }
  }
  _boundsCenter = any ? local.center : engine::Vector3::zero();
}

}  // namespace VORN
