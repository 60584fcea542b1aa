#pragma once
// Drawing, headless: instanced draws are checked and written to the draw
// log instead of a screen; frustum planes and the box test are real; light
// probes answer a constant ambient unless a sampler is installed.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };

// Second-order spherical harmonics: 9 coefficients per colour channel.
struct SphericalHarmonicsL2 {
  std::array<float, 27> coefficients{};
  float& operator()(int channel, int coefficient) { return coefficients[static_cast<size_t>(channel * 9 + coefficient)]; }
  float operator()(int channel, int coefficient) const {
    return coefficients[static_cast<size_t>(channel * 9 + coefficient)];
  }
  bool operator==(const SphericalHarmonicsL2&) const = default;
};

class LightProbes {
 public:
  using Sampler = std::function<void(const Vector3& position, SphericalHarmonicsL2& sh, Vector4& occlusion)>;

  // The scene's light at each position, one entry per position (the outputs
  // are resized to the positions; their storage is reused).
  static void CalculateInterpolatedLightAndOcclusionProbes(std::span<const Vector3> positions,
                                                           std::vector<SphericalHarmonicsL2>& lightProbes,
                                                           std::vector<Vector4>& occlusionProbes);
  // The same into outputs at least as long as the positions.
  static void CalculateInterpolatedLightAndOcclusionProbes(std::span<const Vector3> positions,
                                                           std::span<SphericalHarmonicsL2> lightProbes,
                                                           std::span<Vector4> occlusionProbes);
  // Replaces the constant ambient (tests); none puts it back. Reset clears it.
  static void SetSampler(Sampler sampler);
  // The constant answered without a sampler: ambient in the first
  // coefficient of each channel, occlusion (1, 1, 1, 1).
  static SphericalHarmonicsL2 Ambient();
};

struct DrawRecord {
  const Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  const Material* material = nullptr;
  int instanceCount = 0;
  int layer = 0;
  const Camera* camera = nullptr;
  ShadowCastingMode castShadows = ShadowCastingMode::On;
  bool receiveShadows = true;
  LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
  bool withProperties = false;
  int frame = 0;
};

// The draws of the current frame (the log starts anew with the first draw
// of each frame); at most kMaxRecords are kept a frame, all are counted.
class DrawLog {
 public:
  static constexpr size_t kMaxRecords = 4096;
  static std::span<const DrawRecord> draws();
  static int drawCount();
  static int instanceCount();
  // Draws refused this frame (no mesh or material, a sub-mesh the mesh
  // lacks, more than 1,000 matrices).
  static int refusedCount();
  static void Clear();
};

class Graphics {
 public:
  static constexpr size_t kMaxInstances = 1000;
  // One draw of `matrices` (1 to 1,000) copies of the mesh's sub-mesh.
  static void DrawMeshInstanced(const Mesh* mesh, int subMeshIndex, const Material* material,
                                std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties = nullptr,
                                ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                int layer = 0, const Camera* camera = nullptr,
                                LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes);
};

class GeometryUtility {
 public:
  // The camera's planes, normals inward: left, right, bottom, top, near, far.
  static void CalculateFrustumPlanes(const Camera& camera, std::span<Plane, 6> planes);
  static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
  // False only when the box lies wholly outside one of the planes (so a box
  // near a corner may pass though it is out of view).
  static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
};

}  // namespace engine
