/*
 * Checks, counts and records instanced draws instead of rendering them, answers light probes from
 * a constant or an installed sampler, and computes frustum planes and box tests. The draw log and
 * the sampler each live in one heap object made on first use, whose reset hook empties it. Access
 * to the log goes through one accessor that starts it anew when the frame number has changed, so
 * draws and queries agree on the frame.
 */
#include "engine/Graphics.h"

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/MathConstants.h"
#include "engine/ui/Screen.h"

namespace engine {

float Camera::aspect() const {
  // A positive, finite aspect set on the camera wins. Otherwise a 1920 by 1080 screen gives 1.78,
  // and one without height gives 16:9 instead of a division by zero.
  if (aspect_ > 0.0f && std::isfinite(aspect_)) return aspect_;
  const int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 16.0f / 9.0f;
}

namespace {

struct LightState {
  LightProbes::Sampler sampler;
};

LightState& ProbeLight() {
  static LightState* s = [] {
    auto* state = new LightState();
    Engine::AddResetHook([state] { state->sampler = nullptr; });
    return state;
  }();
  return *s;
}

struct DrawState {
  std::vector<DrawRecord> records;
  int frame = -1;
  int draws = 0;
  int instances = 0;
  int refused = 0;
  bool loggedRefusal = false;
};

DrawState& Draws() {
  static DrawState* s = [] {
    auto* state = new DrawState();
    // With room for the full cap up front, adding records does not move them, so a span from
    // draws() is not left dangling by later draws.
    state->records.reserve(DrawLog::kMaxRecords);
    Engine::AddResetHook([state] {
      state->records.clear();
      state->frame = -1;
      state->draws = state->instances = state->refused = 0;
      state->loggedRefusal = false;
    });
    return state;
  }();
  return *s;
}

// The log of this frame: a draw of a new frame starts it anew.
DrawState& ThisFrame() {
  DrawState& s = Draws();
  // Queries come through here as well, so asking in a frame without draws gives zeros and an empty
  // list, not the last frame's.
  if (s.frame != Time::frameCount()) {
    s.records.clear();
    s.frame = Time::frameCount();
    s.draws = s.instances = s.refused = 0;
    s.loggedRefusal = false;
  }
  return s;
}

}  // namespace

SphericalHarmonicsL2 LightProbes::Ambient() {
  SphericalHarmonicsL2 sh;
  for (int c = 0; c < 3; ++c) sh(c, 0) = 0.5f;
  return sh;
}

void LightProbes::SetSampler(Sampler sampler) { ProbeLight().sampler = std::move(sampler); }

void LightProbes::CalculateInterpolatedLightAndOcclusionProbes(std::span<const Vector3> positions,
                                                               std::vector<SphericalHarmonicsL2>& lightProbes,
                                                               std::vector<Vector4>& occlusionProbes) {
  lightProbes.resize(positions.size());
  occlusionProbes.resize(positions.size());
  // The explicit spans select the other overload; passing the vectors themselves would call this
  // one again without end.
  CalculateInterpolatedLightAndOcclusionProbes(positions, std::span<SphericalHarmonicsL2>(lightProbes),
                                               std::span<Vector4>(occlusionProbes));
}

void LightProbes::CalculateInterpolatedLightAndOcclusionProbes(std::span<const Vector3> positions,
                                                               std::span<SphericalHarmonicsL2> lightProbes,
                                                               std::span<Vector4> occlusionProbes) {
  // Longer outputs are accepted and their extra entries left alone; shorter ones are refused
  // before anything is written.
  if (lightProbes.size() < positions.size() || occlusionProbes.size() < positions.size()) {
    Log::Error("light probes: the outputs are shorter than the positions");
    return;
  }
  const Sampler& sampler = ProbeLight().sampler;
  const SphericalHarmonicsL2 ambient = Ambient();
  for (size_t i = 0; i < positions.size(); ++i) {
    // Defaults go in first, so a sampler that sets just one of the two outputs leaves the other at
    // its constant.
    lightProbes[i] = ambient;
    occlusionProbes[i] = Vector4(1, 1, 1, 1);
    if (sampler) sampler(positions[i], lightProbes[i], occlusionProbes[i]);
  }
}

std::span<const DrawRecord> DrawLog::draws() {
  DrawState& s = ThisFrame();
  return s.records;
}
int DrawLog::drawCount() { return ThisFrame().draws; }
int DrawLog::instanceCount() { return ThisFrame().instances; }
int DrawLog::refusedCount() { return ThisFrame().refused; }
void DrawLog::Clear() {
  DrawState& s = ThisFrame();
  s.records.clear();
  s.draws = s.instances = s.refused = 0;
}

void Graphics::DrawMeshInstanced(const Mesh* mesh, int subMeshIndex, const Material* material,
                                 std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties,
                                 ShadowCastingMode castShadows, bool receiveShadows, int layer, const Camera* camera,
                                 LightProbeUsage lightProbeUsage) {
  DrawState& s = ThisFrame();
  const char* fault = nullptr;
  // Null is tested first because the next test reads the mesh. With 2 sub-meshes, index 1 passes
  // and 2 is refused; a mesh that reports none accepts any index from 0 up.
  if (!mesh || !material) {
    fault = "no mesh or material";
  } else if (subMeshIndex < 0 || (mesh->subMeshCount() > 0 && subMeshIndex >= mesh->subMeshCount())) {
    fault = "a sub-mesh the mesh lacks";
  } else if (matrices.empty() || matrices.size() > kMaxInstances) {
    fault = "not 1 to 1,000 matrices";
  }
  if (fault) {
    ++s.refused;
    if (!s.loggedRefusal) {
      // Once a frame: a scene that draws wrongly does so every frame.
      s.loggedRefusal = true;
      Log::Error(std::string("DrawMeshInstanced refused: ") + fault);
    }
    return;
  }
  ++s.draws;
  s.instances += static_cast<int>(matrices.size());
  // Counting goes on past the cap: 5,000 accepted draws in a frame give a drawCount of 5,000 but
  // 4,096 records.
  if (s.records.size() >= DrawLog::kMaxRecords) return;
  DrawRecord& r = s.records.emplace_back();
  // The record borrows these pointers and does not keep the objects alive; of the matrices just
  // the number is stored.
  r.mesh = mesh;
  r.subMeshIndex = subMeshIndex;
  r.material = material;
  r.instanceCount = static_cast<int>(matrices.size());
  r.layer = layer;
  r.camera = camera;
  r.castShadows = castShadows;
  r.receiveShadows = receiveShadows;
  r.lightProbeUsage = lightProbeUsage;
  r.withProperties = properties != nullptr;
  r.frame = s.frame;
}

void GeometryUtility::CalculateFrustumPlanes(const Camera& camera, std::span<Plane, 6> planes) {
  const Transform* tm = camera.transform();
  const Vector3 p = tm ? tm->position() : Vector3();
  const Vector3 f = tm ? tm->forward() : Vector3::forward();
  const Vector3 r = tm ? tm->right() : Vector3::right();
  const Vector3 u = tm ? tm->up() : Vector3::up();
  const float a = camera.fieldOfView() * 0.5f * math_detail::kDeg2Rad;
  // a is half the vertical angle and b half the horizontal one: 60 degrees at 16:9 gives a = 30
  // and b = atan(0.577 * 1.778), about 46 degrees.
  const float b = std::atan(std::tan(a) * camera.aspect());
  // Inward normals; the side planes pass through the eye.
  planes[0] = Plane(r * std::cos(b) + f * std::sin(b), p);
  planes[1] = Plane(r * -std::cos(b) + f * std::sin(b), p);
  planes[2] = Plane(u * std::cos(a) + f * std::sin(a), p);
  planes[3] = Plane(u * -std::cos(a) + f * std::sin(a), p);
  planes[4] = Plane(f, p + f * camera.nearClipPlane());
  planes[5] = Plane(-f, p + f * camera.farClipPlane());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
  std::array<Plane, 6> planes;
  CalculateFrustumPlanes(camera, std::span<Plane, 6>(planes));
  return planes;
}

bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
  for (const Plane& plane : planes) {
    const Vector3& n = plane.normal;
    // The box's half-size measured along the normal: extents (2, 1, 1) against normal (1, 0, 0)
    // reach 2, so a centre at distance -3 is outside (-1), while one at -1.5 still crosses the
    // plane (0.5).
    const float reach = std::fabs(n.x) * bounds.extents.x + std::fabs(n.y) * bounds.extents.y +
                        std::fabs(n.z) * bounds.extents.z;
    if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
