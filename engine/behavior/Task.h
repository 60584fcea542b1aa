#pragma once
// The tasks a behaviour tree is made of. A tree runs one path of tasks at a
// time, from the root down to one running leaf; the runtime (BehaviorTree)
// calls the hooks below and nothing else does.
//
//   OnAwake   once per instantiation, every task in tree order, before the
//             root starts
//   OnStart   each time the task begins to run
//   OnUpdate  each tick while it runs (leaves only; composites pick children)
//   OnEnd     when it finishes or is cut short (innermost task first)
//
// A composite chooses its children: while CanExecute() holds, the child at
// CurrentChildIndex() runs; when it finishes, OnChildExecuted(result). A
// conditional abort ends the running part below the composite and calls
// OnConditionalAbort(child) before running resumes at that child. Every
// hook may be overridden.
#include <cstdint>

namespace engine {
class GameObject;
class Object;
}

namespace engine::behavior {

class BehaviorTree;

// A composite's status before any child has run is Inactive; leaves answer
// one of the other three.
enum class TaskStatus : uint8_t { Inactive, Failure, Success, Running };

// Which conditionals of a composite are looked at again while the tree runs:
// Self, those already run under it while it runs; LowerPriority, those of it
// once it has finished, while a later sibling branch runs; Both, both.
enum class AbortType : uint8_t { None, Self, LowerPriority, Both };

enum class TaskKind : uint8_t { Action, Conditional, Composite };

const char* TaskStatusName(TaskStatus status);
const char* AbortTypeName(AbortType type);

class Task {
 public:
  virtual ~Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
  virtual void OnEnd() {}

  TaskKind kind() const { return kind_; }
  // The component running this task's tree.
  BehaviorTree* Owner() const { return owner_; }
  GameObject* gameObject() const;
  // Position in the tree, depth first from the root (0).
  int nodeIndex() const { return nodeIndex_; }

 protected:
  explicit Task(TaskKind kind) : kind_(kind) {}

 private:
  friend struct TaskAccess;
  BehaviorTree* owner_ = nullptr;
  int nodeIndex_ = 0;
  TaskKind kind_;
};

// The objects a conditional's answer came from, by their wake slots.
class ReadSet {
 public:
  static constexpr int kMax = 4;
  // False for no object, a destroyed one, or one past kMax: the answer then
  // counts as read from something unnamed.
  bool Add(const Object* object);
  int size() const { return count_; }
  uint32_t slot(int i) const { return slots_[i]; }

 private:
  uint32_t slots_[kMax] = {};
  int count_ = 0;
};

class Action : public Task {
 protected:
  Action() : Task(TaskKind::Action) {}
};

class Conditional : public Task {
 public:
  // Names every object whose state alone decided the answer just given, and
  // answers true: a tree's tick that would repeat itself is then skipped
  // until one of them raises its wake mark (a change of what is read, its
  // destruction). False, the default, when the answer reads anything else:
  // time, a counter of its own, state that changes without a raise.
  virtual bool NameReads(ReadSet& /*reads*/) const { return false; }

 protected:
  Conditional() : Task(TaskKind::Conditional) {}
};

class Composite : public Task {
 public:
  int ChildCount() const { return childCount_; }
  AbortType abortType() const { return abortType_; }

  virtual int CurrentChildIndex() const { return currentChildIndex_; }
  // Whether another child may run now.
  virtual bool CanExecute() const { return currentChildIndex_ < childCount_; }
  virtual void OnChildExecuted(TaskStatus childStatus) {
    ++currentChildIndex_;
    executionStatus_ = childStatus;
  }
  virtual void OnConditionalAbort(int childIndex) {
    currentChildIndex_ = childIndex;
    executionStatus_ = TaskStatus::Inactive;
  }
  void OnEnd() override {
    currentChildIndex_ = 0;
    executionStatus_ = TaskStatus::Inactive;
  }

 protected:
  Composite() : Task(TaskKind::Composite) {}

  int currentChildIndex_ = 0;
  TaskStatus executionStatus_ = TaskStatus::Inactive;

 private:
  friend struct TaskAccess;
  int childCount_ = 0;
  AbortType abortType_ = AbortType::None;
};

// Runs its children in order while they succeed.
class Sequence final : public Composite {
 public:
  bool CanExecute() const override {
    return currentChildIndex_ < ChildCount() && executionStatus_ != TaskStatus::Failure;
  }
};

// Runs its children in order until one succeeds.
class Selector final : public Composite {
 public:
  bool CanExecute() const override {
    return currentChildIndex_ < ChildCount() && executionStatus_ != TaskStatus::Success;
  }
};

}  // namespace engine::behavior
