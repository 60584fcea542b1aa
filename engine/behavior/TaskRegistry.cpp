/*
 * Keeps the process-wide tables of task types and variable kinds, and looks them up by name. Every
 * access goes through R(), which builds the tables on first use and lists the engine's own
 * composites. No lock is taken, so an addition must not run alongside another call.
 */
#include "engine/behavior/TaskRegistry.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/TaskRegistration.h"

namespace engine::behavior {

const char* TaskStatusName(TaskStatus status) {
  switch (status) {
    case TaskStatus::Inactive: return "Inactive";
    case TaskStatus::Failure: return "Failure";
    case TaskStatus::Success: return "Success";
    case TaskStatus::Running: return "Running";
  }
  // Reached only by a value outside the enumerators, such as one cast from a stray integer.
  return "?";
}

const char* AbortTypeName(AbortType type) {
  switch (type) {
    case AbortType::None: return "None";
    case AbortType::Self: return "Self";
    case AbortType::LowerPriority: return "LowerPriority";
    case AbortType::Both: return "Both";
  }
  return "?";
}

GameObject* Task::gameObject() const { return owner_ ? owner_->gameObject() : nullptr; }

const FieldInfo* TaskType::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

namespace {

// Entries never move: descriptions point at them for the life of the process.
struct RegistryState {
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, std::unique_ptr<TaskType>, std::less<>> tasks;
  std::map<std::string, std::unique_ptr<VariableType>, std::less<>> variables;
  bool builtIns = false;
};

RegistryState& R() {
  // Never deleted, so descriptions stay valid even while static objects are destroyed at exit.
  static RegistryState* state = new RegistryState();
  if (!state->builtIns) {
    // Set before registering, because Register calls Add, which comes back into R(); set
    // afterwards, the calls would recurse without end.
    state->builtIns = true;
    TaskRegistry::Register<Sequence>("Sequence");
    TaskRegistry::Register<Selector>("Selector");
  }
  return *state;
}

template <class Map, class Entry>
bool AddEntry(Map& map, Entry entry, const char* what) {
  auto it = map.find(entry.name);
  if (it != map.end()) {
    // Compares the type_info objects, not their addresses, which may differ for one type across
    // shared libraries. The first record stays and the new one is dropped.
    if (*it->second->id == *entry.id) return true;
    Log::Error(std::string("behaviour trees: the ") + what + " name '" + entry.name + "' is taken by another type");
    return false;
  }
  // Copied first: entry is moved from within the emplace call, whose arguments have no fixed order
  // of evaluation.
  std::string key = entry.name;
  map.emplace(std::move(key), std::make_unique<Entry>(std::move(entry)));
  return true;
}

}  // namespace

bool TaskRegistry::Add(TaskType type) { return AddEntry(R().tasks, std::move(type), "task"); }

bool TaskRegistry::AddVariable(VariableType type) { return AddEntry(R().variables, std::move(type), "variable"); }

const TaskType* TaskRegistry::Find(std::string_view name) {
  auto& tasks = R().tasks;
  auto it = tasks.find(name);
  return it == tasks.end() ? nullptr : it->second.get();
}

const VariableType* TaskRegistry::FindVariable(std::string_view name) {
  auto& variables = R().variables;
  auto it = variables.find(name);
  return it == variables.end() ? nullptr : it->second.get();
}

}  // namespace engine::behavior
