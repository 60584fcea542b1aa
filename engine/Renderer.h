#pragma once
// Renderers, headless: what code sets on them is kept (enabled, materials,
// bounds, property blocks, positions, blend-shape weights) and its writes
// counted; nothing is drawn.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Mesh;
class Sprite;
class Transform;

// Where a renderer samples its baked light map: the index into the global
// light-map list (-1: none) and its scale and offset there.
struct LightmapRendererState {
  int lightmapIndex = -1;
  Vector4 lightmapScaleOffset;
};

class Renderer : public Behaviour {
  VORN_ENGINE_TYPE(Renderer, Behaviour)

 public:
  ~Renderer() override;

  // Whether this draws particles (pickable meshes skip those).
  virtual bool isParticleRenderer() const { return false; }

  // The materials shared with other renderers, slot by slot (a slot may be
  // empty).
  const std::vector<Ref<Material>>& sharedMaterials() const { return shared_; }
  void SetSharedMaterials(std::vector<Material*> materials);
  Material* sharedMaterial() const { return shared_.empty() ? nullptr : shared_[0].Get(); }
  void SetSharedMaterial(Material* material);
  // This renderer's own copies of its materials, made on first use.
  std::vector<Material*> materials();
  Material* material();

  // The box the renderer covers in the world now. A box set here is fixed
  // (scenery, fitted where it stands); otherwise the local box follows the
  // object, as a pawn's body must for a tap to find it where it walks.
  Bounds bounds() const;
  void SetBounds(const Bounds& bounds) {
    bounds_ = bounds;
    box_ = Box::World;
  }
  // The box in the object's own space (none set: the mesh's, where the
  // renderer has one with vertices).
  Bounds localBounds() const;
  void SetLocalBounds(const Bounds& bounds) {
    localBounds_ = bounds;
    box_ = Box::Local;
  }

  void SetPropertyBlock(const MaterialPropertyBlock& block);
  // Copies the renderer's block into `out` (empty when none was set).
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  int propertyBlockWrites() const { return blockWrites_; }

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  // Where light probes are sampled (none: the renderer's own object).
  Transform* probeAnchor() const { return probeAnchor_.Get(); }
  void SetProbeAnchor(Transform* anchor);
  // How the renderer takes light from the light probes.
  enum class LightProbeUsage { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };
  LightProbeUsage lightProbeUsage() const { return lightProbeUsage_; }
  void SetLightProbeUsage(LightProbeUsage usage) { lightProbeUsage_ = usage; }
  // Its baked light map, as the map that carries it assigned it.
  LightmapRendererState& lightmapState() { return lightmap_; }
  int lightmapIndex() const { return lightmap_.lightmapIndex; }
  const Vector4& lightmapScaleOffset() const { return lightmap_.lightmapScaleOffset; }

 protected:
  Renderer() = default;
  // The local box of the renderer's mesh, if it has one with vertices.
  virtual bool MeshLocalBounds(Bounds&) const { return false; }

 private:
  enum class Box { None, World, Local };
  Box box_ = Box::None;
  Bounds localBounds_;
  std::vector<Ref<Material>> shared_;
  std::vector<std::unique_ptr<Material>> own_;
  Bounds bounds_;
  MaterialPropertyBlock block_;
  int blockWrites_ = 0;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
  Ref<Transform> probeAnchor_;
  LightProbeUsage lightProbeUsage_ = LightProbeUsage::BlendProbes;
  LightmapRendererState lightmap_;
};

class MeshRenderer final : public Renderer {
  VORN_ENGINE_TYPE(MeshRenderer, Renderer)

 public:
  MeshRenderer() = default;
};

class SkinnedMeshRenderer final : public Renderer {
  VORN_ENGINE_TYPE(SkinnedMeshRenderer, Renderer)

 public:
  SkinnedMeshRenderer() = default;
  Mesh* sharedMesh() const { return mesh_.get(); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  // Weights by blend shape of the mesh (0 each at first); an index the mesh
  // lacks reads 0 and is not written.
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);
  int blendShapeWrites() const { return blendShapeWrites_; }

 protected:
  bool MeshLocalBounds(Bounds& out) const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<float> weights_;
  int blendShapeWrites_ = 0;
};

class SpriteRenderer final : public Renderer {
  VORN_ENGINE_TYPE(SpriteRenderer, Renderer)

 public:
  SpriteRenderer() = default;
  Sprite* sprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* sprite);
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

 private:
  Ref<Sprite> sprite_;
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
};

struct GradientColorKey {
  Color color;
  float time = 0.0f;
};
struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

// Colour over 0..1 from colour and alpha keys (at most 8 of each), blended
// linearly between keys and held beyond the first and last.
class Gradient {
 public:
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  // The same into the storage the gradient has, allocating nothing once it
  // has held as many keys.
  void AssignKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colorKeys_{{Color(1, 1, 1, 1), 0.0f}, {Color(1, 1, 1, 1), 1.0f}};
  std::vector<GradientAlphaKey> alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

class LineRenderer final : public Renderer {
  VORN_ENGINE_TYPE(LineRenderer, Renderer)

 public:
  static constexpr int kMaxPositions = 65536;

  LineRenderer() = default;
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points are at the origin; negative counts are 0, counts beyond the
  // bound stop there.
  void SetPositionCount(int count);
  // An index outside the line is not written.
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::span<const Vector3> positions);
  const std::vector<Vector3>& positions() const { return positions_; }
  int positionWrites() const { return positionWrites_; }

  float startWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }
  const Gradient& colorGradient() const { return gradient_; }
  // Copied into the line's gradient (its storage reused).
  void SetColorGradient(const Gradient& gradient) { gradient_ = gradient; }

 private:
  std::vector<Vector3> positions_;
  int positionWrites_ = 0;
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  bool useWorldSpace_ = true;
  Gradient gradient_;
};

class TrailRenderer final : public Renderer {
  VORN_ENGINE_TYPE(TrailRenderer, Renderer)

 public:
  TrailRenderer() = default;
  bool emitting() const { return emitting_; }
  void SetEmitting(bool on) { emitting_ = on; }
  // How long a point of the trail lasts, in seconds.
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  void Clear() { ++clears_; }
  int clearCount() const { return clears_; }

 private:
  bool emitting_ = true;
  float time_ = 5.0f;
  int clears_ = 0;
};

}  // namespace engine
