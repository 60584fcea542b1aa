/*
 * Supplies the shared groundwork of instanced drawing: the play flag, cell indices, the camera
 * choice, matrices and probe positions, batched drawing, frustum tests and text parsing.
 * CameraView keeps the planes and position of its last Take, which must come before Sees.
 * InstanceBatcher cuts long lists into batches of limited size and reuses its probe buffers
 * between calls. The play flag is one value for the whole process; while it is set, materials
 * without instancing are passed over.
 */
#include "presentation/rendering/InstancingCore.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "presentation/camera/CMPawnCamera.h"
#include "runtime/Numbers.h"
#include "shell/CameraManager.h"

namespace VORN {

namespace {

bool& PlayingFlag() {
  // Never deleted, so the pointer held by the reset hook stays valid for the life of the process;
  // a reset puts the flag back to true.
  static bool* playing = [] {
    auto* p = new bool(true);
    engine::Engine::AddResetHook([p] { *p = true; });
    return p;
  }();
  return *playing;
}

}  // namespace

bool InstancingIsPlaying() { return PlayingFlag(); }
void SetInstancingIsPlaying(bool playing) { PlayingFlag() = playing; }

bool IsValidCellEdge(float edge) { return std::isfinite(edge) && edge > 0.0f; }

bool CellIndexOf(float prototypeCentre, float sourceCentre, float edge, int32_t& index) {
  // Centres 10 and 35 with an edge of 10 give -2.5. The edge has to pass IsValidCellEdge
  // beforehand, and `index` stays unwritten on failure.
  const float q = (prototypeCentre - sourceCentre) / edge;
  // 2^31 is exact in float; anything at or beyond it (or NaN) has no cell.
  if (!(q > -2147483648.0f && q < 2147483648.0f)) return false;
  index = runtime::FloatToInt32(q);
  return true;
}

engine::Camera* InstancingCamera(engine::Camera* stored) {
  if (CameraManager::IsCamera(CameraManager::kWorldMain)) {
    if (CMPawnCamera* pawnCamera = CameraManager::camWorldMain()) {
      if (engine::Camera* camera = pawnCamera->Camera()) return camera;
    }
  }
  return stored;
}

engine::Matrix4x4 LocalToWorld(const engine::Component& component) {
  const engine::Transform* t = component.transform();
  return engine::Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale());
}

engine::Vector3 ProbePosition(const engine::Renderer& renderer) {
  if (engine::Transform* anchor = renderer.probeAnchor()) return anchor->position();
  return renderer.transform()->position();
}

void InstanceBatcher::Draw(const engine::Mesh* mesh, std::span<const DrawSlot> slots,
                           std::span<const engine::Matrix4x4> matrices, std::span<const engine::Vector3> positions,
                           int layer, const engine::Camera* camera) {
  const size_t n = std::min(matrices.size(), positions.size());
  const bool playing = InstancingIsPlaying();
  for (size_t s = 0; s < n; s += engine::Graphics::kMaxInstances) {
    // The last batch takes the rest: with kMaxInstances + 5 instances, the second pass has m = 5.
    const size_t m = std::min(engine::Graphics::kMaxInstances, n - s);
    // Sized once for the largest batch; later frames reuse the storage.
    if (lightProbes_.size() < m) {
      lightProbes_.resize(engine::Graphics::kMaxInstances);
      occlusionProbes_.resize(engine::Graphics::kMaxInstances);
    }
    const std::span<engine::SphericalHarmonicsL2> sh(lightProbes_.data(), m);
    const std::span<engine::Vector4> occlusion(occlusionProbes_.data(), m);
    engine::LightProbes::CalculateInterpolatedLightAndOcclusionProbes(positions.subspan(s, m), sh, occlusion);
    // The probe arrays belong to the instances of one batch, so the property block is emptied and
    // refilled for each.
    properties_.Clear();
    properties_.CopySHCoefficientArraysFrom(sh);
    properties_.CopyProbeOcclusionArrayFrom(occlusion);
    for (const DrawSlot& slot : slots) {
      // Passing over a slot does not shift the others, as each carries its own sub-mesh index.
      if (!slot.material || (playing && !slot.material->enableInstancing())) continue;
      engine::Graphics::DrawMeshInstanced(mesh, slot.subMeshIndex, slot.material, matrices.subspan(s, m),
                                          &properties_, engine::ShadowCastingMode::On, true, layer, camera,
                                          engine::LightProbeUsage::CustomProvided);
    }
  }
}

void CameraView::Take(const engine::Camera& camera) {
  engine::GeometryUtility::CalculateFrustumPlanes(camera, std::span<engine::Plane, 6>(planes));
  position = camera.transform()->position();
}

bool CameraView::Sees(const engine::Bounds& box) const { return engine::GeometryUtility::TestPlanesAABB(planes, box); }

std::string ObjectPathOf(const engine::Component& component) {
  std::vector<const engine::Transform*> chain;
  // Collected from the object up to the root, then read backwards to give root/parent/object.
  for (const engine::Transform* t = component.transform(); t; t = t->parent()) chain.push_back(t);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->gameObject()->name();
  }
  return path;
}

std::vector<std::string> SplitPaths(const std::string& text) {
  std::vector<std::string> out;
  // Without this, empty text would give one empty path instead of none. Empty parts between bars
  // are kept, so a||b gives three entries.
  if (text.empty()) return out;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

bool ParseFloatList(const std::string& text, std::vector<float>& out) {
  out.clear();
  if (text.empty()) return true;
  const char* p = text.data();
  const char* end = p + text.size();
  for (;;) {
    while (p < end && *p == ' ') ++p;
    float v = 0.0f;
    const auto [next, ec] = std::from_chars(p, end, v);
    // from_chars accepts inf and nan, so finiteness is tested apart. A trailing comma as in "30,"
    // also fails here, since no number follows it. Numbers read before the failure stay in `out`.
    if (ec != std::errc() || !std::isfinite(v)) return false;
    out.push_back(v);
    p = next;
    while (p < end && *p == ' ') ++p;
    if (p == end) return true;
    if (*p != ',') return false;
    ++p;
  }
}

}  // namespace VORN
