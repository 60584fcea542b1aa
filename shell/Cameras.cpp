/*
 * Gives the rigless world camera its do-nothing defaults and sets up the UI and draw-shop cameras.
 * The draw-shop camera is readied in two steps: Awake adds the pipeline data and the brain, then
 * Init switches that brain off and sets parent, layers, lens and depth. Init tests each component
 * first, so a missing one only skips its own settings.
 */
#include "shell/Cameras.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/camera/CameraBrain.h"
#include "framework/WorldControl.h"

namespace VORN {

void WorldCamera::SetActiveRig(bool /*isActive_*/) {}

bool WorldCamera::GetActiveRig() const { return false; }

void WorldCamera::ResetTarget() {}

// The callback runs before this returns, so a caller must have its own state ready before asking
// for the fade.
void WorldCamera::FadeInOut(eUICanvasFadeType /*fadeType_*/, std::function<void()> completeCallback_,
                            bool /*isIncludeUI_*/) {
  engine::Log::Warning("FadeInOut: the world camera has no rig to fade with; done at once");
  if (completeCallback_) completeCallback_();
}

void UICamera::Awake() {
  BaseCamera::Awake();
  SetURPRenderType(engine::CameraRenderType::Overlay);
}

void GachaCamera::Awake() {
  if (!GetComponent<engine::CameraPipelineData>()) gameObject()->AddComponent<engine::CameraPipelineData>();
  _cinemaCam = gameObject()->AddComponent<engine::CameraBrain>();
  BaseCamera::Awake();
}

void GachaCamera::Init(engine::AnyArgs args_) {
  if (engine::CameraBrain* brain = _cinemaCam.Get()) {
    brain->SetEnabled(false);
    brain->defaultBlend() = {engine::BlendStyle::Cut, 0.0f};
  }
  if (engine::CameraPipelineData* data = URPCameraData()) data->SetRenderPostProcessing(true);
  Arvelin::WorldControl* world = nullptr;
  // Without a world control in entry 0, `world` stays null and the camera keeps its present
  // parent.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(world);
  if (world && world->TmCameraRoot()) SetParent(world->TmCameraRoot(), true);
  if (engine::Camera* camera = Camera()) {
    const int ui = engine::LayerMask::NameToLayer("UI");
    if (ui < 0) engine::Log::Warning("GachaCamera: no layer \"UI\"; the camera sees every layer");
    // If "UI" were layer 5, 1u << 5 is 32 and the mask ~32 = -33: every bit but that one. -1 has
    // all bits set.
    camera->SetCullingMask(ui < 0 ? -1 : ~static_cast<int32_t>(1u << ui));
    camera->SetFieldOfView(54.0f);
    camera->SetFarClipPlane(500.0f);
    camera->SetNearClipPlane(0.3f);
    camera->SetDepth(4);
  }
}

}  // namespace VORN
