#pragma once
// Our scene document: JSON, arrays where order counts.
//
//   {"version": 1,
//    "objects": [
//      {"name": "WORLD", "layer": "Default", "active": true,
//       "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [{"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}}],
//       "children": [ ...objects... ]}]}
//
// Only "name" is required of an object; the transform is local (rotation as
// Euler angles in degrees); fields are set in document order. A component
// type must be registered (ComponentRegistry), a field described, a value of
// the field's type and a layer named: anything else refuses the whole
// document, naming the object path and the field. Asset keys inside fields
// name catalogue entries and are never read as paths.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

struct SceneFieldValue {
  const ComponentField* field = nullptr;
  FieldValue value;
};

struct SceneComponentData {
  const ComponentType* type = nullptr;
  std::vector<SceneFieldValue> fields;
};

struct SceneObjectData {
  std::string name;
  int layer = 0;
  bool active = true;
  Vector3 position;
  Vector3 rotation;  // Euler degrees
  Vector3 scale = Vector3::one();
  std::vector<SceneComponentData> components;
  std::vector<SceneObjectData> children;
};

class SceneDocument {
 public:
  static constexpr size_t kMaxBytes = 16u << 20;
  static constexpr int kMaxDepth = 64;  // objects nested in objects
  static constexpr size_t kMaxObjects = 100000;

  // The document, or nullopt with `error` naming the first fault.
  static std::optional<SceneDocument> Parse(std::string_view text, std::string& error);

  const std::vector<SceneObjectData>& roots() const { return roots_; }
  size_t objectCount() const { return objectCount_; }

  // Creates the objects: roots under `parent`, or as roots of the active
  // scene (of the scene being built, inside a scene builder). Returns the
  // roots made.
  std::vector<GameObject*> Instantiate(Transform* parent = nullptr) const;
  // A template's tree: the one root's placement, layer, components and
  // children given to `root`, which keeps its own name. False, with nothing
  // made, for a document of more or fewer roots.
  bool BuildInto(GameObject& root) const;

 private:
  std::vector<SceneObjectData> roots_;
  size_t objectCount_ = 0;
};

}  // namespace engine
