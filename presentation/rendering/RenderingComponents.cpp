/*
 * Resolves the light probe paths of CustomLightProbeGroup and makes the rendering components known
 * to the engine. Members are described by name through Boost.Describe, and
 * RegisterRenderingComponents adds each type to the component registry. The group's path text is
 * only stored when set; the first call of Poses after that turns it into references, and later
 * calls return the same list.
 */
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/content/DescribedComponent.h"
#include "presentation/rendering/CustomLightProbe.h"
#include "presentation/rendering/GpuInstancingForLODSceneObjects.h"
#include "presentation/rendering/GpuInstancingForSceneObjects.h"
#include "presentation/rendering/GpuLODDataSceneObjects.h"
#include "presentation/rendering/InstancingCore.h"

namespace VORN {

void CustomLightProbeGroup::SetList(std::string paths) {
  _pendingPaths = std::move(paths);
  _hasPendingPaths = true;
}

const std::vector<engine::Ref<CustomLightProbePos>>& CustomLightProbeGroup::Poses() {
  // Paths are looked up under this component's transform, so the objects must exist by this first
  // read; the flag is cleared, and a path that failed is not tried again until SetList runs.
  if (_hasPendingPaths) {
    _hasPendingPaths = false;
    list.clear();
    for (const std::string& path : SplitPaths(_pendingPaths)) {
      engine::Transform* t = transform()->Find(path);
      // A path that finds no object still takes a slot, as a null reference.
      list.emplace_back(t ? t->gameObject()->GetComponent<CustomLightProbePos>() : nullptr);
    }
  }
  return list;
}

BOOST_DESCRIBE_STRUCT(GpuInstancingForSceneObjects, (), (SetPerBoundSize, SetCullingDis, SetMeshRenderers))
BOOST_DESCRIBE_STRUCT(GpuLOD, (), (SetList))
BOOST_DESCRIBE_STRUCT(GpuInstancingForLODSceneObjects, (), (SetPerBoundSize, SetLODs, SetCullingDis))
BOOST_DESCRIBE_STRUCT(GpuLODDataSceneObjects, (), (SetBakedData))
BOOST_DESCRIBE_STRUCT(CustomLightProbePos, (), (IntervalPos, height))
BOOST_DESCRIBE_STRUCT(CustomLightProbeGroup, (), (SetList))

namespace {

template <class T>
void RegisterOnce() {
  // A type whose name is already in the registry is left alone, so calling the registration again
  // adds nothing twice.
  if (!engine::ComponentRegistry::Find(T::StaticType().name)) engine::ComponentRegistry::Register<T>();
}

}  // namespace

void RegisterRenderingComponents() {
  RegisterOnce<GpuInstancingForSceneObjects>();
  RegisterOnce<GpuLOD>();
  RegisterOnce<GpuInstancingForLODSceneObjects>();
  RegisterOnce<GpuLODDataSceneObjects>();
  RegisterOnce<CustomLightProbePos>();
  RegisterOnce<CustomLightProbeGroup>();
}

}  // namespace VORN
