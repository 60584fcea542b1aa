#pragma once
// Named values of a behaviour tree that its tasks share. A tree asset
// declares its variables by name and kind; a component sets them by name
// (BehaviorTree::SetVariable) and every task field bound to the name gets the
// same variable object when the tree is instantiated. A field of another
// kind than the value stays empty.
//
//   class SharedFloat : public SharedVariable<float> { ... };
//   TaskRegistry::RegisterVariable<SharedFloat>("SharedFloat");
#include <memory>
#include <utility>

namespace engine::behavior {

template <class T = void>
class SharedVariable;

// The untyped base; the dynamic type is the variable's kind.
template <>
class SharedVariable<void> {
 public:
  virtual ~SharedVariable() = default;
  // Asks for the memory of what the value leads to, which the tree's tasks
  // read first: the tick calls it just before the tree's turn.
  virtual void FetchAhead() const {}
};

template <class T>
class SharedVariable : public SharedVariable<void> {
 public:
  SharedVariable() = default;
  explicit SharedVariable(T value) : Value(std::move(value)) {}

  T Value{};
};

using SharedVariablePtr = std::shared_ptr<SharedVariable<>>;

}  // namespace engine::behavior
