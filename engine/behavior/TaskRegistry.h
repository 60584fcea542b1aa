#pragma once
// The closed set of task types and variable kinds a tree asset may name. A
// type is registered once with its name, how to make it in place and the
// fields an asset may set on it; an asset naming anything else fails to load.
// Registering uses TaskRegistration.h (Boost.Describe); looking up does not.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/behavior/SharedVariable.h"
#include "engine/behavior/Task.h"

namespace engine::behavior {

enum class FieldKind : uint8_t { Bool, Int, Float, String, Enum, Variable };

// A field value as an asset gives it, checked against its field at load.
struct FieldValue {
  bool b = false;
  int64_t i = 0;
  double d = 0.0;
  std::string s;
  int variable = -1;  // declared variable index; -1: bound to nothing
};

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  // Int, and Enum without listed enumerators: the type's range.
  int64_t minValue = 0;
  int64_t maxValue = 0;
  bool singlePrecision = false;  // Float
  // Enum: names and values an asset may give (by name or by value).
  std::vector<std::pair<std::string, int64_t>> enumerators;
  // Writes the value into the task; Variable fields get the variable as
  // their own kind, or nothing.
  void (*set)(Task&, const FieldValue&, const SharedVariablePtr&) = nullptr;
};

struct TaskType {
  std::string name;
  const std::type_info* id = nullptr;
  TaskKind kind = TaskKind::Action;
  size_t size = 0;
  size_t align = 0;
  Task* (*construct)(void* where) = nullptr;
  std::vector<FieldInfo> fields;
  // What the runner may leave out or make in line: an OnStart or OnEnd that
  // is still Task's empty one, and the choices of the engine's own Sequence
  // and Selector (final, so no task can change them).
  bool startsNothing = false;
  bool endsNothing = false;
  bool plainSequence = false;
  bool plainSelector = false;

  const FieldInfo* FindField(std::string_view fieldName) const;
};

struct VariableType {
  std::string name;
  const std::type_info* id = nullptr;
  SharedVariablePtr (*make)() = nullptr;
  // Whether the kind has a FetchAhead of its own (the runner asks only those).
  bool fetchesAhead = true;
};

class TaskRegistry {
 public:
  // Lists T under `name` (defined in TaskRegistration.h). Registering the
  // same type again is harmless; a name taken by another type is refused
  // with an error log (false).
  template <class T>
  static bool Register(std::string name);
  template <class V>
  static bool RegisterVariable(std::string name);

  static bool Add(TaskType type);
  static bool AddVariable(VariableType type);

  // nullptr when the name is not listed. Sequence and Selector always are.
  static const TaskType* Find(std::string_view name);
  static const VariableType* FindVariable(std::string_view name);
};

}  // namespace engine::behavior
