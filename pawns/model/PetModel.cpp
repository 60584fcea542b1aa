/*
 * Passes layer, visibility and light-probe settings on to a pet's renderers, which are held as
 * Refs and checked for null at each use. The layer is remembered, so renderers handed over later
 * get it too.
 */
#include "pawns/model/PetModel.h"

#include "engine/GameObject.h"
#include "shell/Consts.h"
#include "shell/CustomLOD.h"

namespace VORN {

void PetModel::SetLayer(int layer) {
  _layer = layer;
  for (const auto& ref : _renderers)
    if (engine::Renderer* r = ref.Get(); r && r->gameObject()->layer() != Consts::LAYER_INDEX_FX)
      r->gameObject()->SetLayer(layer);
}

void PetModel::SetRenderers(const std::vector<engine::Renderer*>& renderers) {
  _renderers.clear();
  for (engine::Renderer* r : renderers) {
    // A null renderer is still stored, as an empty ref, so the list keeps the size and order of
    // the input.
    if (r) r->gameObject()->SetLayer(_layer);
    _renderers.emplace_back(r);
  }
}

void PetModel::SetRendererEnabled(bool enabled) {
  _isShowRenderer = enabled;
  for (const auto& ref : _renderers)
    if (engine::Renderer* r = ref.Get()) r->SetEnabled(enabled);
}

void PetModel::ShowRenderer() { SetRendererEnabled(true); }
void PetModel::HideRenderer() { SetRendererEnabled(false); }

void PetModel::SetSkinMeshRendererLightProbes(engine::Renderer::LightProbeUsage usage) {
  auto* lod = gameObject()->GetComponent<CustomLOD>();
  if (!lod) return;
  lod->Resolve();
  for (const auto& ref : lod->Renderers) {
    engine::Renderer* entry = ref.Get();
    auto* skin = dynamic_cast<engine::SkinnedMeshRenderer*>(entry);
    // An entry may be another kind of renderer, so its object is searched for a skinned mesh as
    // well.
    if (!skin && entry) skin = entry->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    if (!skin) return;
    // Overwritten on each pass, so the last skinned mesh reached is the one kept.
    _skinnedMeshRenderer = skin;
    skin->SetLightProbeUsage(usage);
  }
}

}  // namespace VORN
