/*
 * Holds the state set on renderers and derives the rest on request: own material copies, world
 * boxes, gradient colours. The shared slots are the source and the own copies follow from them:
 * either setter drops the copies, and materials() builds them anew. bounds() picks between a fixed
 * world box, a set local box and the mesh's box, which subclasses supply through MeshLocalBounds.
 * Gradient sorts its keys as they come in, because Evaluate relies on ascending times.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Mesh.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"

namespace engine {

Renderer::~Renderer() = default;

// Dropping the copies destroys them, so pointers taken from materials() earlier end here.
void Renderer::SetSharedMaterials(std::vector<Material*> materials) {
  shared_.assign(materials.begin(), materials.end());
  own_.clear();
}

void Renderer::SetSharedMaterial(Material* material) {
  // A renderer without slots gains one, so that index 0 exists.
  if (shared_.empty()) shared_.emplace_back();
  shared_[0] = material;
  own_.clear();
}

std::vector<Material*> Renderer::materials() {
  // Both setters clear own_, so equal sizes mean the copies are current; without slots both sizes
  // are 0 and the result is empty.
  if (own_.size() != shared_.size()) {
    own_.clear();
    for (size_t i = 0; i < shared_.size(); ++i) {
      Material* s = shared_[i].Get();
      // An empty slot gets an empty copy, which keeps the indices aligned: slots {A, none, B} give
      // {copy, null, copy}.
      own_.push_back(s ? std::make_unique<Material>(*s, s->name() + " (Instance)") : nullptr);
      // The shared slot now points at the copy, so sharedMaterial() returns the copy as well from
      // here on.
      shared_[i] = own_.back().get();
    }
  }
  std::vector<Material*> out;
  for (const auto& m : own_) out.push_back(m.get());
  return out;
}

// Copies the materials of every slot, though only the first is returned.
Material* Renderer::material() {
  const std::vector<Material*> all = materials();
  return all.empty() ? nullptr : all[0];
}

// Defined here because making a Ref converts the pointer to Object, which needs the full type; the
// header only forward-declares Transform and Sprite.
void Renderer::SetProbeAnchor(Transform* anchor) { probeAnchor_ = anchor; }
void SpriteRenderer::SetSprite(Sprite* sprite) { sprite_ = sprite; }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  block_ = block;
  ++blockWrites_;
}

Bounds Renderer::localBounds() const {
  Bounds local = localBounds_;
  // Without a mesh box the hook returns false and `local` keeps the stored box.
  if (box_ != Box::Local) MeshLocalBounds(local);
  return local;
}

Bounds Renderer::bounds() const {
  if (box_ == Box::World) return bounds_;
  Bounds local = localBounds_;
  // The hook runs only when no box was set, and fills `local` as a side effect.
  if (box_ != Box::Local && !MeshLocalBounds(local)) return bounds_;
  const Transform* t = transform();
  if (!t) return local;
  const Vector3 lo = local.min(), hi = local.max();
  // Starts as a zero-size box at corner 0, so the loop needs only corners 1 to 7.
  Bounds world(t->TransformPoint(lo), Vector3());
  // Under rotation any corner can become an extreme, so all eight are transformed. Bits 1, 2 and 4
  // pick the high x, y and z: corner 5 is (hi.x, lo.y, hi.z).
  for (int corner = 1; corner < 8; ++corner)
    world.Encapsulate(t->TransformPoint(
        Vector3((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z)));
  return world;
}

bool SkinnedMeshRenderer::MeshLocalBounds(Bounds& out) const {
  if (!mesh_ || mesh_->vertices().empty()) return false;
  // Seeded from the first vertex, since a default box could draw in a point the mesh does not
  // have. Nothing is cached: each call walks every vertex.
  out = Bounds(mesh_->vertices().front(), Vector3());
  for (const Vector3& v : mesh_->vertices()) out.Encapsulate(v);
  return true;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  weights_.assign(mesh_ ? static_cast<size_t>(mesh_->blendShapeCount()) : 0, 0.0f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  // The mesh may have gained shapes since it was put on.
  if (mesh_ && weights_.size() != static_cast<size_t>(mesh_->blendShapeCount())) {
    // Resizing keeps the weights already set and starts the added shapes at 0.
    weights_.resize(static_cast<size_t>(mesh_->blendShapeCount()), 0.0f);
  }
  // A refused write leaves the old weight and is not counted.
  if (index < 0 || static_cast<size_t>(index) >= weights_.size() || !std::isfinite(weight)) return;
  weights_[static_cast<size_t>(index)] = weight;
  ++blendShapeWrites_;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  // Cut before sorting, so the first eight keys as given survive, not the eight earliest: a ninth
  // key at time 0 is lost.
  if (colorKeys.size() > 8) colorKeys.resize(8);
  if (alphaKeys.size() > 8) alphaKeys.resize(8);
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

namespace {

// Insertion sort by time: stable, and no buffer for the few keys.
template <class Key>
void SortByTime(std::vector<Key>& keys) {
  for (size_t i = 1; i < keys.size(); ++i) {
    for (size_t j = i; j > 0 && keys[j].time < keys[j - 1].time; --j) std::swap(keys[j], keys[j - 1]);
  }
}

}  // namespace

// The spans must not view this gradient's own key vectors, as assign does not allow a source
// inside its destination.
void Gradient::AssignKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) {
  colorKeys_.assign(colorKeys.begin(), colorKeys.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(colorKeys.size(), 8)));
  alphaKeys_.assign(alphaKeys.begin(), alphaKeys.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(alphaKeys.size(), 8)));
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

namespace {

// Needs keys in ascending time. Two keys at one time make a step: at exactly that time the earlier
// one counts, just past it the later one.
template <class Key, class Get>
auto Blend(const std::vector<Key>& keys, float t, Get get) -> decltype(get(keys[0])) {
  using V = decltype(get(keys[0]));
  if (keys.empty()) return V{};
  // Written as a negation so that a NaN time also yields the first key.
  if (!(t > keys.front().time)) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25: three quarters of the first
      // key and one of the second.
      const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
      return get(keys[i - 1]) * (1.0f - f) + get(keys[i]) * f;
    }
  }
  return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  struct Rgb {
    float r = 0, g = 0, b = 0;
    Rgb operator*(float f) const { return {r * f, g * f, b * f}; }
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
  };
  const Rgb c = Blend(colorKeys_, time, [](const GradientColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; });
  // Alpha comes from the alpha keys alone; the alpha inside a colour key is ignored. No alpha keys
  // means opaque, no colour keys black.
  const float a = alphaKeys_.empty() ? 1.0f : Blend(alphaKeys_, time, [](const GradientAlphaKey& k) { return k.alpha; });
  return Color(c.r, c.g, c.b, a);
}

void LineRenderer::SetPositionCount(int count) {
  count = std::clamp(count, 0, kMaxPositions);
  positions_.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || static_cast<size_t>(index) >= positions_.size()) return;
  positions_[static_cast<size_t>(index)] = position;
  ++positionWrites_;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && static_cast<size_t>(index) < positions_.size() ? positions_[static_cast<size_t>(index)]
                                                                       : Vector3();
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  // The point count stays as it is: five points given to a line of three write three and count
  // three.
  const size_t n = std::min(positions.size(), positions_.size());
  std::copy_n(positions.begin(), n, positions_.begin());
  positionWrites_ += static_cast<int>(n);
}

}  // namespace engine
