#pragma once
// The closed set of component types a scene document may name: per type a
// factory and typed field setters. The engine registers its own (colliders,
// Rigidbody, Camera); higher layers register theirs at start-up, most simply
// from a Boost.Describe description (engine/content/DescribedComponent.h),
// inside the class or, to keep its header light, beside the registration:
//
//   class PortalMark : public engine::Behaviour {
//     VORN_ENGINE_TYPE(PortalMark, engine::Behaviour)
//    public:
//     int index = 0;                            // field "index"
//     void SetRadius(float r);                  // field "radius"
//   };
//   BOOST_DESCRIBE_STRUCT(PortalMark, (), (index, SetRadius))  // in its namespace
//   engine::ComponentRegistry::Register<PortalMark>();
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Component;
class GameObject;

enum class FieldType { Bool, Int, Float, String, Vector3 };
const char* FieldTypeName(FieldType type);

// A field's value as the document gave it, already of the field's type:
// Int as int64_t within the field's range, Float as a finite float.
using FieldValue = std::variant<bool, int64_t, float, std::string, Vector3>;

struct ComponentField {
  std::string name;
  FieldType type = FieldType::Int;
  int64_t intMin = 0;  // Int fields: the setter's range
  int64_t intMax = 0;
  std::function<void(Component&, const FieldValue&)> set;
};

struct ComponentType {
  std::string name;
  std::function<Component*(GameObject&)> add;
  std::vector<ComponentField> fields;  // in description order

  const ComponentField* FindField(std::string_view field) const;
};

class ComponentRegistry {
 public:
  // Adds a type; false (logged) for an empty or taken name, a missing
  // factory or a field named twice.
  static bool Register(ComponentType type);
  // A class described with BOOST_DESCRIBE_CLASS (bases described too, when
  // listed): each described public data member `x` is the field "x", each
  // described public member function `SetX(value)` the field "x". Defined in
  // engine/content/DescribedComponent.h.
  template <class T>
  static bool Register(std::string name = {});

  // The registered type, or nullptr; the pointer stays valid for the process.
  static const ComponentType* Find(std::string_view name);
  // Registered names in registration order.
  static std::vector<std::string> Names();
};

}  // namespace engine
