/*
 * Swaps the meshes of a model by level and measures its bounds. Renderer and cloth paths are only
 * stored when set; SetMesh and GetBounds first call Resolve, which turns them into references.
 * Position ties the data together: renderer i takes mesh i of the given list.
 * CustomLODRendererList builds such meshes and their blend-shape counts from text.
 */
#include "shell/CustomLOD.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/content/DescribedComponent.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "runtime/Utf8.h"

namespace VORN {

namespace {

// Entries split by ';', empty ones dropped.
std::vector<std::string> Entries(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    // find returns npos when no separator is left, and min turns that into the text's end. For
    // "a;;b" the result is a and b; spaces are not trimmed.
    const size_t end = std::min(text.find(';', start), text.size());
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

void CustomLODRendererList::SetActive(bool active) { gameObject()->SetActive(active); }

void CustomLODRendererList::SetMeshes(std::string names) {
  // One mesh per renderer of a model: a few dozen at most.
  constexpr size_t kMaxMeshes = 1024;
  std::vector<std::string> entries = Entries(names);
  if (entries.size() > kMaxMeshes) {
    MyDebug::LogError("CustomLODRendererList(" + gameObject()->name() + ") : more than 1024 meshes named");
    entries.resize(kMaxMeshes);
  }
  _meshes.clear();
  for (std::string& name : entries) _meshes.push_back(std::make_shared<engine::Mesh>(std::move(name)));
  // Both setters end with this call, so meshes and counts may arrive in either order.
  ApplyBlendShapes();
}

void CustomLODRendererList::SetBlendShapes(std::string counts) {
  constexpr int kMaxShapes = 1024;
  _blendShapes.clear();
  for (const std::string& entry : Entries(counts)) {
    int n = -1;
    const auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), n);
    // from_chars stops at the first character it cannot use, so "3x" would pass as 3 without the
    // check on end.
    if (ec != std::errc() || end != entry.data() + entry.size() || n < 0 || n > kMaxShapes)
      throw std::invalid_argument("blendShapes: not a count from 0 to 1024 in " + runtime::QuotedText(counts));
    _blendShapes.push_back(n);
  }
  ApplyBlendShapes();
}

void CustomLODRendererList::ApplyBlendShapes() {
  // Pairs by position and stops at the shorter list; meshes without a count are left alone.
  for (size_t i = 0; i < _meshes.size() && i < _blendShapes.size(); ++i)
    if (_meshes[i]) _meshes[i]->SetBlendShapeCount(_blendShapes[i]);
}

void CustomLOD::Clear() {
  Cloths.clear();
  Renderers.clear();
  MeshPath.clear();
  _pendingPaths = false;
}

void CustomLOD::SetRenderers(std::string paths) {
  _rendererPaths = std::move(paths);
  // The lookup waits for Resolve, so child objects may still be added after this call.
  _pendingPaths = true;
}

void CustomLOD::SetCloths(std::string paths) {
  _clothPaths = std::move(paths);
  _pendingPaths = true;
}

void CustomLOD::SetMeshPath(std::string keys) { MeshPath = Entries(keys); }

void CustomLOD::Resolve() {
  if (!_pendingPaths) return;
  // Cleared before the lookup, so a missing path is reported once and not retried until paths are
  // set again.
  _pendingPaths = false;
  auto find = [this](const std::string& path) -> engine::Transform* {
    engine::Transform* t = transform()->Find(path);
    if (!t) MyDebug::LogError("CustomLOD(" + gameObject()->name() + ") : nothing at " + runtime::QuotedText(path));
    return t;
  };
  // With no renderer paths given, a list filled by other means stays as it is.
  if (!_rendererPaths.empty()) {
    Renderers.clear();
    for (const std::string& path : Entries(_rendererPaths)) {
      engine::Transform* t = find(path);
      // A failed lookup still adds an empty reference. Skipping it would shift later renderers
      // onto the wrong meshes.
      Renderers.emplace_back(t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr);
    }
  }
  if (!_clothPaths.empty()) {
    Cloths.clear();
    for (const std::string& path : Entries(_clothPaths)) Cloths.emplace_back(find(path));
  }
}

namespace {

// A skinned renderer holds its mesh itself, while a plain one draws the mesh of the MeshFilter
// beside it. Other kinds are ignored.
void PutMesh(engine::Renderer& r, const std::shared_ptr<engine::Mesh>& mesh) {
  if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(&r)) {
    skinned->SetSharedMesh(mesh);
  } else if (dynamic_cast<engine::MeshRenderer*>(&r)) {
    if (auto* holder = r.gameObject()->GetComponent<engine::MeshFilter>()) holder->SetSharedMesh(mesh);
  }
}

void SetClothActive(const std::vector<engine::Ref<engine::Component>>& cloths, bool active) {
  for (const auto& c : cloths) {
    if (engine::Component* cloth = c.Get()) Arvelin::Extensions::SetActive(cloth, active);
  }
}

}  // namespace

void CustomLOD::SetMesh(int32_t level, const MeshList* meshes) {
  Resolve();
  _lodIndex = level;
  // Cloth goes off before any mesh changes and comes back only at level 0 with a mesh list; the
  // null-list path returns with it off.
  SetClothActive(Cloths, false);
  if (!meshes) {
    _applied.clear();
    for (const auto& ref : Renderers) {
      if (engine::Renderer* r = ref.Get()) PutMesh(*r, nullptr);
    }
    return;
  }
  _applied = *meshes;
  bool shortList = false;
  for (size_t i = 0; i < Renderers.size(); ++i) {
    engine::Renderer* r = Renderers[i].Get();
    if (!r) continue;
    // Renderers past the end of the list keep their previous mesh, and one error covers them all.
    if (i >= meshes->size()) {
      shortList = true;
      continue;
    }
    PutMesh(*r, (*meshes)[i]);
  }
  if (shortList) {
    MyDebug::LogError("CustomLOD(" + gameObject()->name() + ") : the mesh set of level " + std::to_string(level) +
                      " holds fewer meshes than the model has renderers");
  }
  if (_lodIndex == 0) SetClothActive(Cloths, true);
}

engine::Bounds CustomLOD::GetBounds(const engine::Vector3& position) {
  Resolve();
  bool any = false;
  for (const auto& ref : Renderers) {
    engine::Renderer* r = ref.Get();
    if (!r) continue;
    if (!any) {
      // The first live renderer replaces the old box. Merging into it instead could only ever grow
      // it.
      _bounds = r->bounds();
      any = true;
    } else {
      _bounds.Encapsulate(r->bounds());
    }
  }
  // The position matters only here, as the centre of a unit-sized box when no renderer is alive.
  if (!any) _bounds = engine::Bounds(position, engine::Vector3::one());
  return _bounds;
}

void CustomLOD::SetBounds(std::span<const engine::Ref<engine::Renderer>> renderers) {
  if (renderers.empty()) {
    _bounds = engine::Bounds(engine::Vector3::zero(), engine::Vector3::one());
    _boundsCenter = engine::Vector3::zero();
    return;
  }
  bool any = false;
  engine::Bounds local;
  for (const auto& ref : renderers) {
    engine::Renderer* r = ref.Get();
    if (!r) continue;
    // The renderer's box in its own object's space.
    const engine::Transform* t = r->transform();
    const engine::Vector3 s = t->lossyScale();
    // Undoes the object's scale. An extent of 2 at scale -0.5 becomes 4, since a negative scale
    // must not give a negative extent; a zero scale leaves the value undivided.
    const auto back = [](float e, float k) { return k != 0.0f ? e / std::fabs(k) : e; };
    engine::Bounds own;
    own.center = t->InverseTransformPoint(r->bounds().center);
    own.extents = {back(r->bounds().extents.x, s.x), back(r->bounds().extents.y, s.y),
                   back(r->bounds().extents.z, s.z)};
    if (!any) {
      _bounds = r->bounds();
      local = own;
      any = true;
    } else {
      _bounds.Encapsulate(r->bounds());
      // Merges boxes that are each in their own renderer's space, so the centre stored below is
      // relative to the objects, not the world.
      local.Encapsulate(own);
    }
  }
  _boundsCenter = any ? local.center : engine::Vector3::zero();
}

BOOST_DESCRIBE_STRUCT(CustomLOD, (), (_objectSize, SetRenderers, SetCloths, SetMeshPath))
BOOST_DESCRIBE_STRUCT(CustomLODRendererList, (), (SetMeshes, SetBlendShapes))

void RegisterCustomLODComponents() {
  // The Find checks let this function run more than once without registering a type twice.
  if (!engine::ComponentRegistry::Find("CustomLOD")) engine::ComponentRegistry::Register<CustomLOD>();
  if (!engine::ComponentRegistry::Find("CustomLODRendererList")) engine::ComponentRegistry::Register<CustomLODRendererList>();
}

}  // namespace VORN
