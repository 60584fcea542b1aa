#include "engine/content/ComponentRegistry.h"

#include <cctype>
#include <memory>
#include <type_traits>

#include <boost/describe/class.hpp>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/NavMeshAgent.h"
#include "engine/NavMeshData.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/PostProcessVolume.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/Log.h"
#include "engine/content/DescribedComponent.h"
#include "engine/physics/Colliders.h"
#include "runtime/Utf8.h"

namespace engine {

namespace content_detail {

std::string FieldNameOfSetter(const char* name) {
  const std::string_view n(name);
  if (n.size() < 4 || n.substr(0, 3) != "Set" || !std::isupper(static_cast<unsigned char>(n[3]))) return {};
  std::string field(n.substr(3));
  field[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(field[0])));
  return field;
}

void LogNoSetter(const std::string& type, const char* function) {
  Log::Error("ComponentRegistry: " + type + "::" + function + " is described but is no SetX(value) setter");
}

}  // namespace content_detail

// The engine's own components, described here to keep their headers light.
BOOST_DESCRIBE_STRUCT(Rigidbody, (), (SetIsKinematic, SetUseGravity))
BOOST_DESCRIBE_STRUCT(Collider, (), (SetIsTrigger))
BOOST_DESCRIBE_STRUCT(BoxCollider, (Collider), (SetCenter, SetSize))
BOOST_DESCRIBE_STRUCT(SphereCollider, (Collider), (SetCenter, SetRadius))
BOOST_DESCRIBE_STRUCT(CapsuleCollider, (Collider), (SetCenter, SetRadius, SetHeight, SetDirection))
BOOST_DESCRIBE_STRUCT(MeshCollider, (Collider), (SetMesh))
BOOST_DESCRIBE_STRUCT(LineRenderer, (), (SetPositionCount, SetStartWidth, SetEndWidth, SetUseWorldSpace))
BOOST_DESCRIBE_STRUCT(TrailRenderer, (), (SetEmitting, SetTime))
BOOST_DESCRIBE_STRUCT(ParticleSystem, (),
                      (SetLoop, SetDuration, SetStartLifetime, SetSimulationSpeed, SetMaxParticles))
BOOST_DESCRIBE_STRUCT(ParticleSystemRenderer, (), ())
BOOST_DESCRIBE_STRUCT(PostProcessVolume, (), ())
BOOST_DESCRIBE_STRUCT(Camera, (), (SetFieldOfView, SetDepth, SetNearClipPlane, SetFarClipPlane))
BOOST_DESCRIBE_STRUCT(Light, (), (SetType, SetIntensity))
BOOST_DESCRIBE_STRUCT(NavMeshData, (), (SetAssetKey))
BOOST_DESCRIBE_STRUCT(NavMeshAgent, (),
                      (SetSpeed, SetStoppingDistance, SetAreaMask, SetRadius, SetHeight, SetAvoidancePriority,
                       SetUpdateRotation))

namespace component_registry {

// A renderer's materials come by catalogue key, ';' between slots; a key
// that holds no material leaves its slot empty and says which. The material
// is shared per key: the renderer's own copy is what a fade changes.
constexpr size_t kMaxMaterialSlots = 64;

// A scenery renderer's box is its mesh's in the world: a scene's objects
// stand where the document put them before their components are made, and
// do not move. A holder and its renderer may come in either order.
void FitRendererToMesh(GameObject& go) {
  auto* holder = go.GetComponent<MeshFilter>();
  auto* renderer = go.GetComponent<MeshRenderer>();
  const Mesh* mesh = holder ? holder->sharedMesh() : nullptr;
  if (!renderer || !mesh || mesh->vertices().empty()) return;
  const Transform* t = go.transform();
  Bounds box(t->TransformPoint(mesh->vertices().front()), Vector3());
  for (const Vector3& v : mesh->vertices()) box.Encapsulate(t->TransformPoint(v));
  renderer->SetBounds(box);
}

// A skinned body's box comes with its template, in the body's own space:
// it follows the pawn, and a tap finds the pawn by it.
void AddLocalBoundsFields(ComponentType& type) {
  ComponentField center;
  center.name = "localBoundsCenter";
  center.type = FieldType::Vector3;
  center.set = [](Component& c, const FieldValue& v) {
    auto& r = static_cast<Renderer&>(c);
    Bounds box = r.localBounds();
    box.center = std::get<Vector3>(v);
    r.SetLocalBounds(box);
  };
  type.fields.push_back(std::move(center));
  ComponentField size;
  size.name = "localBoundsSize";
  size.type = FieldType::Vector3;
  size.set = [](Component& c, const FieldValue& v) {
    const Vector3& s = std::get<Vector3>(v);
    if (s.x < 0 || s.y < 0 || s.z < 0) {
      Log::Error("SkinnedMeshRenderer " + runtime::QuotedText(c.gameObject()->name()) +
                 ": a negative localBoundsSize; the box is left as it was");
      return;
    }
    auto& r = static_cast<Renderer&>(c);
    Bounds box = r.localBounds();
    box.size(s);
    r.SetLocalBounds(box);
  };
  type.fields.push_back(std::move(size));
}

template <class R>
void RegisterRendererWithMaterials() {
  ComponentType type;
  type.name = R::StaticType().name;
  type.add = [](GameObject& go) -> Component* {
    R* added = go.AddComponent<R>();
    if constexpr (std::is_same_v<R, MeshRenderer>) FitRendererToMesh(go);
    return added;
  };
  ComponentField materials;
  materials.name = "materials";
  materials.type = FieldType::String;
  materials.set = [](Component& c, const FieldValue& v) {
    std::vector<Material*> slots;
    const std::string& keys = std::get<std::string>(v);
    for (size_t from = 0; from <= keys.size();) {
      if (slots.size() == kMaxMaterialSlots) {
        Log::Error(std::string(R::StaticType().name) + ": more than " + std::to_string(kMaxMaterialSlots) +
                   " materials; the rest are left off");
        break;
      }
      size_t to = keys.find(';', from);
      if (to == std::string::npos) to = keys.size();
      const std::string key = keys.substr(from, to - from);
      from = to + 1;
      // A template is no material, and loading one while it is built (a
      // renderer naming its own template) would build it again without end.
      Object* asset = key.empty() || AssetCatalogue::IsTemplate(key) ? nullptr : AssetCatalogue::LoadAsset(key);
      auto* material = dynamic_cast<Material*>(asset);
      if (!material) {
        if (asset) AssetCatalogue::ReleaseAsset(key);
        Log::Error(std::string(R::StaticType().name) + ": no material " + runtime::QuotedText(key) + " in its materials");
      }
      slots.push_back(material);
    }
    static_cast<R&>(c).SetSharedMaterials(std::move(slots));
  };
  type.fields.push_back(std::move(materials));
  if constexpr (std::is_same_v<R, SkinnedMeshRenderer>) AddLocalBoundsFields(type);
  ComponentRegistry::Register(std::move(type));
}

// A mesh holder's mesh comes by catalogue key. The catalogue keeps it, as
// it keeps a collider's: holders naming one key share the one mesh, which
// is what lets instanced scenery group its copies.
void RegisterMeshFilter() {
  ComponentType type;
  type.name = MeshFilter::StaticType().name;
  type.add = [](GameObject& go) -> Component* { return go.AddComponent<MeshFilter>(); };
  ComponentField mesh;
  mesh.name = "mesh";
  mesh.type = FieldType::String;
  mesh.set = [](Component& c, const FieldValue& v) {
    const std::string& key = std::get<std::string>(v);
    Object* asset = key.empty() || AssetCatalogue::IsTemplate(key) || !AssetCatalogue::ContainsKey(key)
                        ? nullptr
                        : AssetCatalogue::LoadAsset(key);
    auto* found = dynamic_cast<Mesh*>(asset);
    if (!found) {
      if (asset) AssetCatalogue::ReleaseAsset(key);
      Log::Error("MeshFilter " + runtime::QuotedText(c.gameObject()->name()) + ": no mesh under the key " +
                 runtime::QuotedText(key));
    }
    static_cast<MeshFilter&>(c).SetSharedMesh(found ? std::shared_ptr<Mesh>(found, [](Mesh*) {}) : nullptr);
    FitRendererToMesh(*c.gameObject());
  };
  type.fields.push_back(std::move(mesh));
  ComponentRegistry::Register(std::move(type));
}

struct RegistryState {
  std::vector<std::unique_ptr<ComponentType>> types;  // stable addresses
  bool builtIns = false;
};

RegistryState& Types() {
  static RegistryState* state = new RegistryState();
  return *state;
}

void EnsureBuiltIns() {
  RegistryState& s = Types();
  if (s.builtIns) return;
  s.builtIns = true;
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<CapsuleCollider>();
  ComponentRegistry::Register<MeshCollider>();
  RegisterRendererWithMaterials<MeshRenderer>();
  RegisterRendererWithMaterials<SkinnedMeshRenderer>();
  RegisterMeshFilter();
  // Effect and scenery templates: particles, lines and trails.
  ComponentRegistry::Register<ParticleSystem>();
  ComponentRegistry::Register<ParticleSystemRenderer>();
  ComponentRegistry::Register<LineRenderer>();
  ComponentRegistry::Register<TrailRenderer>();
  // A map's post-processing, switched by its map root.
  ComponentRegistry::Register<PostProcessVolume>();
  ComponentRegistry::Register<Rigidbody>();
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<Light>();
  ComponentRegistry::Register<NavMeshData>();
  ComponentRegistry::Register<NavMeshAgent>();
}

}  // namespace component_registry

const char* FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Bool: return "bool";
    case FieldType::Int: return "integer";
    case FieldType::Float: return "number";
    case FieldType::String: return "string";
    case FieldType::Vector3: return "vector of 3 numbers";
  }
  return "?";
}

const ComponentField* ComponentType::FindField(std::string_view field) const {
  for (const ComponentField& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

bool ComponentRegistry::Register(ComponentType type) {
  component_registry::EnsureBuiltIns();
  auto refuse = [&](const std::string& why) {
    Log::Error("ComponentRegistry: '" + type.name + "' refused: " + why);
    return false;
  };
  if (type.name.empty()) return refuse("no name");
  if (!type.add) return refuse("no factory");
  if (Find(type.name)) return refuse("the name is taken");
  for (size_t i = 0; i < type.fields.size(); ++i) {
    if (!type.fields[i].set) return refuse("field '" + type.fields[i].name + "' has no setter");
    for (size_t j = 0; j < i; ++j) {
      if (type.fields[j].name == type.fields[i].name) return refuse("field '" + type.fields[i].name + "' named twice");
    }
  }
  component_registry::Types().types.push_back(std::make_unique<ComponentType>(std::move(type)));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  component_registry::EnsureBuiltIns();
  for (const auto& t : component_registry::Types().types) {
    if (t->name == name) return t.get();
  }
  return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
  component_registry::EnsureBuiltIns();
  std::vector<std::string> out;
  for (const auto& t : component_registry::Types().types) out.push_back(t->name);
  return out;
}

}  // namespace engine
