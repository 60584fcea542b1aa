#pragma once
// The behaviour-tree component: runs one instance of a tree asset on its
// scene object.
//
// EnableBehavior instantiates the asset (one block holding every task, depth
// first), binds the task fields to the variables set so far, wakes every task
// in tree order and starts the root. Every enabled tree on an active object
// then ticks once per frame in the BehaviourTrees phase, in enable order; a
// tree enabled during that phase first ticks on the next frame. A tick
// allocates nothing:
//   1. conditional aborts: the conditionals that Self and LowerPriority
//      composites watch run again (OnUpdate only); the first whose answer
//      changed ends the running part below its composite, innermost first,
//      and running resumes at its branch;
//   2. the running leaf updates; a finished task ends and its parent is told;
//      the next task starts and updates in the same tick; on until a task
//      answers Running, the root ends (it starts again on the next tick) or
//      kMaxUpdatesPerTick task steps have run (the tick then ends where it
//      is, with one warning per instance).
// A hook may disable, restart or swap the tree, or destroy or deactivate its
// object: the tick then calls no other hook of that instance except the
// OnEnd of its still-running tasks, once each, after the hook has returned;
// the instance is freed when the tick has unwound. An exception escaping a
// task is logged once and disables the tree.
//
// Restart (the restart notice) ends every running task at once, innermost
// first, and the root starts again on the next tick, so a branch chosen by a
// state the pawn has just entered is taken at once.
//
// Tasks usually read the variables once, when they wake: a later SetVariable
// reaches a tree only when it is next instantiated, and a cache filled at
// wake keeps what it saw until then.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/behavior/ExternalBehavior.h"
#include "engine/behavior/SharedVariable.h"

namespace engine::behavior {

struct TreeInstance;
struct TreeRunner;

class BehaviorTree final : public Behaviour {
  VORN_ENGINE_TYPE(BehaviorTree, Behaviour)

 public:
  static constexpr int kMaxUpdatesPerTick = 1000;

  BehaviorTree();
  ~BehaviorTree() override;

  const std::string& behaviorName() const { return behaviorName_; }
  void SetBehaviorName(std::string name) { behaviorName_ = std::move(name); }

  // Whether the tree starts when the component becomes enabled on an active
  // object (true unless set false).
  bool startWhenEnabled() const { return startWhenEnabled_; }
  void SetStartWhenEnabled(bool start) { startWhenEnabled_ = start; }

  const std::shared_ptr<const ExternalBehavior>& externalBehavior() const { return external_; }
  // Discards any instance (as DisableBehavior); the new tree runs once enabled.
  void SetExternalBehavior(std::shared_ptr<const ExternalBehavior> tree);

  // The variable that fields bound to `name` get at the next instantiation.
  void SetVariable(std::string_view name, SharedVariablePtr value);
  SharedVariablePtr GetVariable(std::string_view name) const;

  // Instantiates and starts the tree; nothing when it runs already or there
  // is no tree (a warning).
  void EnableBehavior();
  // Ends the running tasks (OnEnd, innermost first) and frees the instance.
  void DisableBehavior();
  // Ends the running tasks; the root starts again on the next tick (no new
  // instance, no OnAwake).
  void Restart();

  // Whether an instance exists.
  bool IsRunning() const { return instance_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct TreeRunner;

  std::string Label() const;

  // What a tick reads, first, on the line of the base's enabled flag: a
  // tick and the prefetch ahead of it read this line and the object's first,
  // and nothing further in (the hint of the next tick is taken from the
  // instance block, which the tick has just read).
  uint32_t generation_ = 0;  // changes whenever the instance is ended, swapped or restarted
  TreeInstance* instance_ = nullptr;
  std::string behaviorName_;
  bool startWhenEnabled_ = true;
  bool enabling_ = false;  // inside the wake and start of a new instance
  std::shared_ptr<const ExternalBehavior> external_;
  std::vector<std::pair<std::string, SharedVariablePtr>> variables_;
  size_t tickIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine::behavior
