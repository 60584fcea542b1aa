#pragma once
// A behaviour-tree asset, parsed once into an immutable description that any
// number of trees instantiate.
//
// JSON: {"variables": [{"name": "_pawn", "type": "SharedFloat"}, ...],
//        "root": {"type": "Selector", "abort": "LowerPriority",
//                 "fields": {"_length": 1.5, "_target": {"var": "_pawn"}},
//                 "children": [ ... ]}}
// Tree assets are downloaded data: every type, field and variable kind must
// be registered (TaskRegistry), values must fit their fields, and the sizes
// are bounded (kMax* below); anything else fails the load with an error.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behavior/TaskRegistry.h"

namespace engine::behavior {

class ExternalBehavior {
 public:
  static constexpr size_t kMaxTextBytes = 1 << 20;
  static constexpr int kMaxDepth = 32;  // levels, the root being the first
  static constexpr int kMaxNodes = 2048;
  static constexpr int kMaxFieldsPerNode = 32;
  static constexpr int kMaxVariables = 64;
  static constexpr size_t kMaxStringBytes = 256;

  // One line a node. What a tick asks of the type is copied in beside the
  // node: the types lie apart, and a tick in a crowd would wait on them.
  struct alignas(64) Node {
    const TaskType* type = nullptr;
    AbortType abort = AbortType::None;
    TaskKind kind = TaskKind::Action;
    bool startsNothing = false;
    bool endsNothing = false;
    bool plainSequence = false;
    bool plainSelector = false;
    size_t size = 0;       // of the task
    int parent = -1;       // -1: the root
    int childIndex = 0;    // among the parent's children
    int firstChild = 0;    // into children()
    int childCount = 0;
    int subtreeEnd = 0;    // one past the subtree's last node
    int depth = 1;         // root: 1
    size_t offset = 0;     // of the task in the tasks area of an instance
    int firstField = 0;    // into assignments()
    int fieldCount = 0;
  };
  struct Assignment {
    const FieldInfo* field = nullptr;
    FieldValue value;
  };
  struct Variable {
    std::string name;
    const VariableType* type = nullptr;
  };

  // The tree in `json`, or nullptr with the reason in `error`.
  static std::shared_ptr<const ExternalBehavior> Parse(std::string name, std::string_view json,
                                                       std::string* error = nullptr);
  // Loads the text asset under `key` through the asset catalogue and parses
  // it; `done` runs on the main thread with the tree, or with nullptr after
  // an error log. The catalogue's use of the text is given back at once.
  static void LoadAsync(std::string_view key, std::function<void(std::shared_ptr<const ExternalBehavior>)> done);

  const std::string& name() const { return name_; }
  // Depth first, the root at 0.
  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<int>& children() const { return children_; }
  // Of each node, 1 when it opens with a guard: the engine's Sequence whose
  // first child is a conditional with no start or end hook of its own. Bytes
  // side by side, so that choosing a child reads no node but the child's.
  const std::vector<uint8_t>& guarded() const { return guarded_; }
  const std::vector<Assignment>& assignments() const { return assignments_; }
  const std::vector<Variable>& variables() const { return variables_; }
  int maxDepth() const { return maxDepth_; }
  // Whether any composite has an abort type: without one no conditional is
  // ever looked at again, and the runner keeps no answers for them.
  bool watches() const { return watches_; }
  // Bytes and alignment of the tasks area.
  size_t tasksSize() const { return tasksSize_; }
  size_t tasksAlign() const { return tasksAlign_; }
  // The front of the tasks area that holds the composites and conditionals.
  size_t hotTasksSize() const { return hotTasksSize_; }
  // The index of a declared variable, or -1.
  int FindVariable(std::string_view variableName) const;

 private:
  friend class TreeParser;
  std::string name_;
  std::vector<Node> nodes_;
  std::vector<int> children_;
  std::vector<uint8_t> guarded_;
  std::vector<Assignment> assignments_;
  std::vector<Variable> variables_;
  int maxDepth_ = 0;
  bool watches_ = false;
  size_t tasksSize_ = 0;
  size_t hotTasksSize_ = 0;
  size_t tasksAlign_ = alignof(std::max_align_t);
};

}  // namespace engine::behavior
