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

class Action : public Task {
 protected:
  Action() : Task(TaskKind::Action) {}
};

class Conditional : public Task {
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
