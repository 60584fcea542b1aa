#pragma once
// The visual model of a pet: the animator of BaseModel, its render list with
// visibility and layer, where the pet's grade effect hangs, and the switch
// of its skinned meshes' light-probe use that the pet screens flip.
#include <vector>

#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "pawns/model/BaseModel.h"

namespace VORN {

class PetModel : public BaseModel {
  VORN_ENGINE_TYPE(PetModel, BaseModel)

 public:
  engine::Transform* TmGradeFx() const { return _tmGradeFx.Get(); }
  // Template values.
  void SetTmGradeFx(engine::Transform* tm) { _tmGradeFx = tm; }

  // Moves every render component not on the effects' layer to the layer.
  void SetLayer(int layer);
  int Layer() const { return _layer; }
  // The list becomes the render list, each moved to the model's layer; their
  // visibility is left as it is.
  void SetRenderers(const std::vector<engine::Renderer*>& renderers);
  const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return _renderers; }
  void ShowRenderer();
  void HideRenderer();
  bool IsShowRenderer() const { return _isShowRenderer; }
  // Over the level-of-detail component's render list in order, up to the
  // first entry that is no skinned mesh; nothing without such a list.
  void SetSkinMeshRendererLightProbes(engine::Renderer::LightProbeUsage usage);
  engine::SkinnedMeshRenderer* SkinnedMeshRenderer() const { return _skinnedMeshRenderer.Get(); }

 private:
  void SetRendererEnabled(bool enabled);

  engine::Ref<engine::Transform> _tmGradeFx;
  std::vector<engine::Ref<engine::Renderer>> _renderers;
  engine::Ref<engine::SkinnedMeshRenderer> _skinnedMeshRenderer;
  int _layer = 0;
  bool _isShowRenderer = true;
};

}  // namespace VORN
