/*
 * Parses a JSON scene document into plain data and builds game objects from that data in a
 * separate step. Parse checks size and nesting, then DocumentReader walks the tree and resolves
 * layers, component types and fields; the first fault is thrown by Fail and becomes Parse's error
 * text. Since all checks come before any object exists, a refused document leaves nothing behind.
 * Instantiate and BuildInto then share FillObject, which recurses through MakeObject for the
 * children.
 */
#include "engine/content/SceneDocument.h"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "runtime/JsonNesting.h"
#include "engine/Transform.h"
#include "runtime/Utf8.h"

namespace engine {

// Named, not anonymous: several files of the engine share a unit.
namespace scene_document {

using Json = nlohmann::ordered_json;

// JSON levels an object at the deepest allowed level reaches: two per object
// level (the children array and the object), then components, a component,
// its fields and a vector value.
constexpr int kMaxJsonDepth = 2 * SceneDocument::kMaxDepth + 6;

// Not derived from std::exception, so it needs the handler of its own in Parse; reader code called
// from elsewhere would let it escape.
struct DocumentFault {
  std::string message;
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw DocumentFault{(path.empty() ? std::string("document") : path) + ": " + what};
}

// The number is read as a double and compared with FLT_MAX before it is narrowed, because
// converting an out-of-range double to float is undefined. So 1e39 is refused instead of turning
// into something else.
bool AsFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
  out = static_cast<float>(d);
  return true;
}

bool AsVector(const Json& j, Vector3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  return AsFloat(j[0], out.x) && AsFloat(j[1], out.y) && AsFloat(j[2], out.z);
}

class DocumentReader {
 public:
  std::vector<SceneObjectData> ReadRoot(const Json& root) {
    if (!root.is_object()) Fail("", "the document is not a JSON object");
    for (const auto& [key, value] : root.items()) {
      if (key != "version" && key != "objects") Fail("", "unknown member " + runtime::QuotedText(key));
    }
    const auto version = root.find("version");
    // The integer test comes before the value, so 1.0 and "1" are refused along with 2.
    if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != 1) {
      Fail("", "\"version\" must be 1");
    }
    return ReadObjects(root, "objects", "", 1);
  }

  size_t count = 0;

 private:
  std::vector<SceneObjectData> ReadObjects(const Json& owner, const char* member, const std::string& path, int depth) {
    std::vector<SceneObjectData> out;
    const auto it = owner.find(member);
    if (it == owner.end()) return out;
    if (!it->is_array()) Fail(path, std::string("\"") + member + "\" must be an array");
    // Roots are level 1. An object on level 64 may still carry an empty "children" array; the
    // first child in it would be on level 65 and is refused.
    if (!it->empty() && depth > SceneDocument::kMaxDepth) {
      Fail(path, "objects nest deeper than " + std::to_string(SceneDocument::kMaxDepth) + " levels");
    }
    out.reserve(it->size());
    size_t index = 0;
    for (const Json& j : *it) out.push_back(ReadObject(j, path, index++, depth));
    return out;
  }

  SceneObjectData ReadObject(const Json& j, const std::string& parentPath, size_t index, int depth) {
    // Names the object by its place until its name has been read: the third child of WORLD is
    // "WORLD/#2".
    const std::string fallback = (parentPath.empty() ? "" : parentPath + "/") + "#" + std::to_string(index);
    // Counted before the children are read and across the whole document, so the limit stops the
    // walk at object 100001 wherever it sits.
    if (++count > SceneDocument::kMaxObjects) {
      Fail(fallback, "more than " + std::to_string(SceneDocument::kMaxObjects) + " objects");
    }
    if (!j.is_object()) Fail(fallback, "an object must be a JSON object");
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string()) Fail(fallback, "\"name\" must be a string");
    SceneObjectData desc;
    desc.name = name->get<std::string>();
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + desc.name;
    for (const auto& [key, value] : j.items()) {
      if (key == "name" || key == "children") continue;
      if (key == "layer") {
        if (!value.is_string()) Fail(path, "\"layer\" must be a layer name");
        desc.layer = LayerMask::NameToLayer(value.get<std::string>());
        if (desc.layer < 0) Fail(path, "layer " + runtime::QuotedText(value.get<std::string>()) + " is not defined");
      } else if (key == "active") {
        if (!value.is_boolean()) Fail(path, "\"active\" must be true or false");
        desc.active = value.get<bool>();
      } else if (key == "position" || key == "rotation" || key == "scale") {
        Vector3& v = key == "position" ? desc.position : (key == "rotation" ? desc.rotation : desc.scale);
        if (!AsVector(value, v)) Fail(path, "\"" + key + "\" must be 3 finite numbers");
      } else if (key == "components") {
        if (!value.is_array()) Fail(path, "\"components\" must be an array");
        for (const Json& c : value) desc.components.push_back(ReadComponent(c, path));
      } else {
        Fail(path, "unknown member " + runtime::QuotedText(key));
      }
    }
    // Children wait until the loop is done, so a fault in this object is reported before one in
    // its children, whatever the order of members in the text.
    desc.children = ReadObjects(j, "children", path, depth + 1);
    return desc;
  }

  SceneComponentData ReadComponent(const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "a component must be a JSON object");
    const auto typeName = j.find("type");
    if (typeName == j.end() || !typeName->is_string()) Fail(path, "a component needs a \"type\" name");
    SceneComponentData desc;
    const std::string name = typeName->get<std::string>();
    // The data keeps this pointer, and the field pointers below, into the registry; the component
    // type must stay registered for as long as the document is used.
    desc.type = ComponentRegistry::Find(name);
    if (!desc.type) Fail(path, "component type " + runtime::QuotedText(name) + " is not known");
    const std::string where = path + ": " + name;
    for (const auto& [key, value] : j.items()) {
      if (key != "type" && key != "fields") Fail(where, "unknown member " + runtime::QuotedText(key));
    }
    const auto fields = j.find("fields");
    if (fields == j.end()) return desc;
    if (!fields->is_object()) Fail(where, "\"fields\" must be a JSON object");
    // Json is nlohmann's ordered_json, which iterates in document order; the plain json type would
    // sort the keys and change the order in which the setters run.
    for (const auto& [key, value] : fields->items()) {
      const ComponentField* field = desc.type->FindField(key);
      if (!field) Fail(where, "field " + runtime::QuotedText(key) + " is not known");
      desc.fields.push_back({field, ReadValue(*field, value, where + "." + key)});
    }
    return desc;
  }

  static FieldValue ReadValue(const ComponentField& field, const Json& v, const std::string& where) {
    auto wrongType = [&]() -> FieldValue {
      Fail(where, std::string("expects a ") + FieldTypeName(field.type));
    };
    switch (field.type) {
      case FieldType::Bool:
        if (!v.is_boolean()) return wrongType();
        return v.get<bool>();
      case FieldType::Int: {
        if (!v.is_number_integer()) return wrongType();
        // The parser stores non-negative integers as unsigned. They are compared as uint64_t
        // first, because a value such as 9223372036854775808 would turn negative if it were read
        // as int64_t. What reaches the signed branch from a parsed document is negative.
        if (v.is_number_unsigned()) {
          const uint64_t u = v.get<uint64_t>();
          if (u > static_cast<uint64_t>(field.intMax)) Fail(where, "value out of range");
          return static_cast<int64_t>(u);
        }
        const int64_t i = v.get<int64_t>();
        if (i < field.intMin || i > field.intMax) Fail(where, "value out of range");
        return i;
      }
      case FieldType::Float: {
        float f = 0.0f;
        if (!AsFloat(v, f)) return wrongType();
        return f;
      }
      case FieldType::String:
        if (!v.is_string()) return wrongType();
        return v.get<std::string>();
      case FieldType::Vector3: {
        Vector3 vec;
        if (!AsVector(v, vec)) return wrongType();
        return vec;
      }
    }
    return wrongType();
  }
};

void FillObject(const SceneObjectData& desc, GameObject* go);

// An inactive object is switched off before FillObject runs, so its components and children are
// added while it is already inactive. The parent is set first too, so the local placement is
// applied under the final parent.
GameObject* MakeObject(const SceneObjectData& desc, Transform* parent) {
  GameObject* go = GameObject::Create(desc.name);
  if (!desc.active) go->SetActive(false);
  if (parent) go->transform()->SetParent(parent, false);
  FillObject(desc, go);
  return go;
}

// The order is placement, layer, components with their fields, then children. A component is
// therefore added to an object already in place, but before its children exist. Recursion is
// bounded by the depth limit that Parse enforced.
void FillObject(const SceneObjectData& desc, GameObject* go) {
  Transform* t = go->transform();
  t->SetLocalPosition(desc.position);
  t->SetLocalEulerAngles(desc.rotation);
  t->SetLocalScale(desc.scale);
  go->SetLayer(desc.layer);
  for (const SceneComponentData& c : desc.components) {
    Component* component = c.type->add(*go);
    // By now the document has been accepted, so a component that cannot be added costs only itself
    // and its fields.
    if (!component) {
      Log::Error("Scene: " + desc.name + ": " + c.type->name + " could not be added");
      continue;
    }
    for (const SceneFieldValue& f : c.fields) {
      // A throwing setter loses one field; the next fields of the same component are still set.
      try {
        f.field->set(*component, f.value);
      } catch (const std::exception& e) {
        Log::Exception("Scene: " + desc.name + ": " + c.type->name + "." + f.field->name + ": " + e.what());
      }
    }
  }
  for (const SceneObjectData& child : desc.children) MakeObject(child, t);
}

}  // namespace scene_document

std::optional<SceneDocument> SceneDocument::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "document: larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  try {
    // Runs on the raw text, so a document that nests too deep is refused before the parser builds
    // anything from it.
    if (!runtime::JsonNestingWithin(text, scene_document::kMaxJsonDepth)) {
      throw scene_document::DocumentFault{"document: nested deeper than the objects may be"};
    }
    const scene_document::Json root = scene_document::Json::parse(text.begin(), text.end());
    scene_document::DocumentReader reader;
    SceneDocument doc;
    doc.roots_ = reader.ReadRoot(root);
    doc.objectCount_ = reader.count;
    return doc;
  } catch (const scene_document::DocumentFault& f) {
    error = f.message;
  } catch (const scene_document::Json::exception& e) {
    error = std::string("document: not JSON: ") + e.what();
  }
  return std::nullopt;
}

std::vector<GameObject*> SceneDocument::Instantiate(Transform* parent) const {
  std::vector<GameObject*> made;
  made.reserve(roots_.size());
  for (const SceneObjectData& desc : roots_) made.push_back(scene_document::MakeObject(desc, parent));
  return made;
}

bool SceneDocument::BuildInto(GameObject& root) const {
  if (roots_.size() != 1) return false;
  const SceneObjectData& desc = roots_.front();
  // The flag can only switch the root off: an active root in the document does not activate a copy
  // that is inactive.
  if (!desc.active) root.SetActive(false);
  scene_document::FillObject(desc, &root);
  return true;
}

}  // namespace engine
