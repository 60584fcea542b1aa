/*
 * Chooses the virtual camera to show, blends from the last one to it and writes the result to the
 * brain's transform and Camera. Each camera pump runs UpdateAll, which calls ManualUpdate on the
 * enabled brains: ChooseLive picks, a change cuts or calls StartBlend, and Apply writes output_.
 * The blend's source is either a camera that still updates or a frozen state with the shares of
 * the cameras in it. Brains are listed from Awake until they are destroyed.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

namespace {

std::vector<CameraBrain*>& BrainRegistry() {
  static std::vector<CameraBrain*>* live = new std::vector<CameraBrain*>();
  return *live;
}

void EnsureCameraPump() {
  // The static's initializer runs once, so the pump is added a single time however many brains
  // awake.
  static const int pump = Engine::AddFramePump(FramePhase::Camera, [] { CameraBrain::UpdateAll(); }, true);
  (void)pump;
}

// Higher priority wins, and on a tie the larger activation stamp: of two cameras at priority 10
// with stamps 3 and 7, the second is chosen. On a full tie the earlier one in the list stays.
bool Better(const VirtualCamera* candidate, const VirtualCamera* best) {
  if (!best) return true;
  if (candidate->priority() != best->priority()) return candidate->priority() > best->priority();
  return candidate->activationStamp() > best->activationStamp();
}

}  // namespace

CameraBrain::~CameraBrain() { Unregister(); }

BlendDefinition CameraBrain::BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const {
  if (from && to) {
    // The first match wins and an empty name matches any camera, so a specific entry has to stand
    // before a general one.
    for (const CustomBlend& entry : customBlends_)
      if ((entry.from.empty() || entry.from == from->cameraName()) &&
          (entry.to.empty() || entry.to == to->cameraName()))
        return entry.blend;
  }
  return defaultBlend_;
}

float CameraBrain::CameraWeight(const VirtualCamera* camera) const {
  if (!camera || !hasShown_) return 0.0f;
  const VirtualCamera* live = live_.Get();
  if (!blending_) return camera == live ? 1.0f : 0.0f;
  // A camera can be live and also part of the source, as when a blend from A to B is turned back
  // to A, so its shares add up. With blendWeight_ 0.25 and frozen parts of 0.6 and 0.4, the parts
  // count 0.45 and 0.3.
  float weight = camera == live ? blendWeight_ : 0.0f;
  const float rest = 1.0f - blendWeight_;
  if (fromFrozen_) {
    for (size_t i = 0; i < fromPartCount_; ++i)
      if (fromParts_[i].camera.Get() == camera) weight += fromParts_[i].weight * rest;
  } else if (fromCamera_.Get() == camera) {
    weight += rest;
  }
  return weight;
}

void CameraBrain::SetTimelineCamera(VirtualCamera* camera) { timelineCamera_ = camera; }
VirtualCamera* CameraBrain::timelineCamera() const { return timelineCamera_.Get(); }

void CameraBrain::OnTimelineCameraShot(PlayableDirector& director, const CameraTrack& /*track*/,
                                       const CameraShotAsset* shot) {
  Object* named = shot ? shot->Resolve(director) : nullptr;
  auto* camera = dynamic_cast<VirtualCamera*>(named);
  // The shot may name the camera itself or the game object that carries it. If neither is found
  // the timeline camera is cleared and the choice goes back to priority.
  if (!camera) {
    if (auto* go = dynamic_cast<GameObject*>(named)) camera = go->GetComponent<VirtualCamera>();
  }
  SetTimelineCamera(camera);
}

VirtualCamera* CameraBrain::ChooseLive() const {
  // An enabled timeline camera wins outright, without the layer and priority tests below.
  if (VirtualCamera* clip = timelineCamera_.Get(); clip && clip->isActiveAndEnabled()) return clip;
  const Camera* camera = gameObject()->GetComponent<Camera>();
  VirtualCamera* best = nullptr;
  const size_t n = VirtualCamera::liveCount();
  for (size_t i = 0; i < n; ++i) {
    VirtualCamera* candidate = VirtualCamera::liveAt(i);
    if (!candidate->isActiveAndEnabled()) continue;
    if (camera && !camera->SeesLayer(candidate->gameObject()->layer())) continue;
    if (Better(candidate, best)) best = candidate;
  }
  return best;
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* chosen = ChooseLive();
  VirtualCamera* previous = live_.Get();
  if (chosen != previous) {
    const BlendDefinition blend = BlendBetween(previous, chosen);
    // Cuts when nothing has been shown since enabling, when either side is missing, or when the
    // blend itself is a cut.
    if (!hasShown_ || !previous || !chosen || blend.IsCut()) {
      blending_ = false;
    } else {
      StartBlend(previous, blend);
    }
    live_ = chosen;
  } else if (blending_) {
    blendElapsed_ += static_cast<double>(dt);
    // Tested before the division below, so a blend time of zero ends the blend instead of dividing
    // by it. The frame that starts a blend adds no time: with a time of 0.5 and steps of 0.1,
    // Weight gets 0.2 on the next frame.
    if (blendElapsed_ >= static_cast<double>(blend_.time)) {
      blending_ = false;
    } else {
      blendWeight_ = blend_.Weight(static_cast<float>(blendElapsed_ / static_cast<double>(blend_.time)));
    }
  }

  VirtualCamera* live = live_.Get();
  // With no camera to show, Apply is not reached and the transform keeps its last pose.
  if (!live) return;
  hasShown_ = true;
  live->UpdateState(dt);
  if (!blending_) {
    blendWeight_ = 1.0f;
    output_ = live->state();
  } else {
    if (!fromFrozen_) {
      // The outgoing camera goes on moving during the blend; once it is gone, its last state in
      // fromState_ serves.
      if (VirtualCamera* from = fromCamera_.Get()) {
        from->UpdateState(dt);
        fromState_ = from->state();
      }
    }
    output_ = CameraState::Lerp(fromState_, live->state(), blendWeight_);
  }
  Apply();
}

// previous must not be null, which ManualUpdate ensures by cutting in that case.
void CameraBrain::StartBlend(VirtualCamera* previous, const BlendDefinition& blend) {
  if (blending_) {
    // Interrupted: go on from what is shown now, with the shares it had.
    std::array<Part, kMaxParts> parts{};
    size_t count = 0;
    auto add = [&](VirtualCamera* cam, float weight) {
      if (!cam || !(weight > 0.0f)) return;
      // A camera already listed gets the weight added to its entry. If A to B is interrupted at
      // 0.25, the parts are B 0.25 and A 0.75; if the blend to C that follows is interrupted at
      // 0.5, they are C 0.5, B 0.125 and A 0.375.
      for (size_t i = 0; i < count; ++i) {
        if (parts[i].camera.Get() == cam) {
          parts[i].weight += weight;
          return;
        }
      }
      // Shares beyond kMaxParts are dropped, which affects only CameraWeight; the picture comes
      // from fromState_.
      if (count < kMaxParts) parts[count++] = {cam, weight};
    };
    add(previous, blendWeight_);
    const float rest = 1.0f - blendWeight_;
    if (fromFrozen_) {
      for (size_t i = 0; i < fromPartCount_; ++i) add(fromParts_[i].camera.Get(), fromParts_[i].weight * rest);
    } else {
      add(fromCamera_.Get(), rest);
    }
    fromFrozen_ = true;
    fromState_ = output_;
    fromParts_ = parts;
    fromPartCount_ = count;
    fromCamera_ = nullptr;
  } else {
    fromFrozen_ = false;
    fromCamera_ = previous;
    fromState_ = previous->state();
    fromPartCount_ = 0;
  }
  blending_ = true;
  blend_ = blend;
  blendElapsed_ = 0.0;
  // Reset only now, because the shares above are worked out from the old weight.
  blendWeight_ = 0.0f;
}

void CameraBrain::Apply() {
  transform()->SetPositionAndRotation(output_.position, output_.rotation);
  if (Camera* camera = gameObject()->GetComponent<Camera>()) {
    camera->SetFieldOfView(output_.lens.fieldOfView);
    camera->SetFarClipPlane(output_.lens.farClipPlane);
  }
}

void CameraBrain::UpdateAll() {
  // Groups come first, so that cameras updated by the brains can read this frame's group state.
  TargetGroup::UpdateAll();
  const float dt = Time::deltaTime();
  auto& live = BrainRegistry();
  // Goes by index and reads the size anew each time, since a brain awaking during an update may
  // make the vector reallocate.
  for (size_t i = 0; i < live.size(); ++i)
    if (live[i]->isActiveAndEnabled()) live[i]->ManualUpdate(dt);
}

void CameraBrain::Awake() {
  EnsureCameraPump();
  // An index of -1 means not listed; a brain already listed is not added twice.
  if (registryIndex_ != static_cast<size_t>(-1)) return;
  registryIndex_ = BrainRegistry().size();
  BrainRegistry().push_back(this);
}

void CameraBrain::OnEnable() {
  // Shown again at once.
  hasShown_ = false;
  blending_ = false;
  live_ = nullptr;
}

void CameraBrain::OnDestroy() { Unregister(); }

// Fills the gap with the last brain, so removal takes constant time but changes the order. Of
// three brains, removing index 0 moves the one at 2 there and corrects its index. Both OnDestroy
// and the destructor call this; the second call finds -1 and returns.
void CameraBrain::Unregister() {
  if (registryIndex_ == static_cast<size_t>(-1)) return;
  auto& live = BrainRegistry();
  CameraBrain* last = live.back();
  live[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  live.pop_back();
  // Must come last: when this brain is itself the last entry, the line that corrects the moved
  // brain's index writes to this one.
  registryIndex_ = static_cast<size_t>(-1);
}

}  // namespace engine
