#pragma once
// Test tasks for the behaviour-tree runtime: leaves whose answers come from a
// per-label table (or a scripted sequence), a composite that logs every hook,
// and a hook log shared by all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/TaskRegistration.h"

namespace treetest {

using engine::behavior::TaskStatus;

struct TreeWorld {
  std::vector<std::string> log;
  std::map<std::string, TaskStatus> answers;               // default Success
  std::map<std::string, std::function<void()>> onUpdate;   // side effects, before answering
  bool gatherFlag = true;                                  // what LoggingComposite runs under
  engine::Ref<engine::Object> watched;                     // what WatchGuard reads
  int level = 0;                                           // the watched object's state
};

inline TreeWorld& World() {
  static TreeWorld w;
  return w;
}

inline void Log(const std::string& line) { World().log.push_back(line); }

inline std::vector<std::string> TakeLog() {
  std::vector<std::string> out;
  out.swap(World().log);
  return out;
}

inline char Letter(TaskStatus s) {
  switch (s) {
    case TaskStatus::Success: return 'S';
    case TaskStatus::Failure: return 'F';
    case TaskStatus::Running: return 'R';
    case TaskStatus::Inactive: return 'I';
  }
  return '?';
}

inline TaskStatus FromLetter(char c) {
  return c == 'F' ? TaskStatus::Failure : c == 'R' ? TaskStatus::Running : TaskStatus::Success;
}

class SharedCounter : public engine::behavior::SharedVariable<int> {};
class SharedName : public engine::behavior::SharedVariable<std::string> {};

enum class Mood { Calm = 1, Angry = 4 };
BOOST_DESCRIBE_ENUM(Mood, Calm, Angry)

// The answer: the next letter of `_script` (the last one repeats), else the
// world's table for `_label`.
template <class Base>
class ScriptedLeaf : public Base {
 public:
  ~ScriptedLeaf() override { treetest::Log(_label + ".~"); }
  void OnAwake() override { treetest::Log(_label + ".OnAwake"); }
  void OnStart() override { treetest::Log(_label + ".OnStart"); }
  TaskStatus OnUpdate() override {
    auto& w = World();
    if (auto it = w.onUpdate.find(_label); it != w.onUpdate.end()) {
      auto effect = it->second;
      effect();
    }
    TaskStatus s = TaskStatus::Success;
    if (!_script.empty()) {
      s = FromLetter(_script[std::min(step_, _script.size() - 1)]);
      ++step_;
    } else if (auto a = w.answers.find(_label); a != w.answers.end()) {
      s = a->second;
    }
    treetest::Log(_label + ".OnUpdate=" + Letter(s));
    return s;
  }
  void OnEnd() override { treetest::Log(_label + ".OnEnd"); }

  std::string _label = "?";
  std::string _script;
  size_t step_ = 0;

 private:
  BOOST_DESCRIBE_CLASS(ScriptedLeaf, (Base), (_label, _script), (), ())
};

using TestAction = ScriptedLeaf<engine::behavior::Action>;
using TestConditional = ScriptedLeaf<engine::behavior::Conditional>;

// A conditional with an update only (no start or end of its own): the
// world's answer for `_label`, else success.
class TestGuard final : public engine::behavior::Conditional {
 public:
  TaskStatus OnUpdate() override {
    auto& w = World();
    if (auto it = w.onUpdate.find(_label); it != w.onUpdate.end()) {
      auto effect = it->second;
      effect();
    }
    auto a = w.answers.find(_label);
    const TaskStatus s = a != w.answers.end() ? a->second : TaskStatus::Success;
    treetest::Log(_label + ".OnUpdate=" + Letter(s));
    return s;
  }
  std::string _label = "?";

 private:
  BOOST_DESCRIBE_CLASS(TestGuard, (engine::behavior::Conditional), (_label), (), ())
};

// The watched object's state changes as a pawn's does: its mark is raised.
inline void SetLevel(int level) {
  World().level = level;
  engine::wake::Raise(engine::wake::SlotOf(World().watched.Get()));
}

// Reads the watched object alone and names it: while it lives, success at
// `_level`; once it is gone, `_whenGone`.
class WatchGuard final : public engine::behavior::Conditional {
 public:
  TaskStatus OnUpdate() override {
    const auto& w = World();
    const bool pass = w.watched.IsAlive() ? w.level == _level : _whenGone;
    const TaskStatus s = pass ? TaskStatus::Success : TaskStatus::Failure;
    treetest::Log(_label + ".OnUpdate=" + Letter(s));
    return s;
  }
  bool NameReads(engine::behavior::ReadSet& reads) const override { return reads.Add(World().watched.Get()); }
  std::string _label = "?";
  int32_t _level = 0;
  bool _whenGone = false;

 private:
  BOOST_DESCRIBE_CLASS(WatchGuard, (engine::behavior::Conditional), (_label, _level, _whenGone), (), ())
};

// Success once the clock has passed `_after` seconds; it names nothing.
class ClockGuard final : public engine::behavior::Conditional {
 public:
  TaskStatus OnUpdate() override {
    const TaskStatus s = engine::Time::time() >= _after ? TaskStatus::Success : TaskStatus::Failure;
    treetest::Log(_label + ".OnUpdate=" + Letter(s));
    return s;
  }
  std::string _label = "?";
  float _after = 0.0f;

 private:
  BOOST_DESCRIBE_CLASS(ClockGuard, (engine::behavior::Conditional), (_label, _after), (), ())
};

// Declares no hook of its own: every one comes from its base class.
class InheritingAction final : public TestAction {
  BOOST_DESCRIBE_CLASS(InheritingAction, (TestAction), (), (), ())
};

// An action with one field of every kind, and three variable bindings.
class FieldProbe : public engine::behavior::Action {
 public:
  bool _flag = false;
  int32_t _count = 0;
  uint8_t _small = 0;
  float _length = 0.0f;
  double _precise = 0.0;
  std::string _text;
  Mood _mood = Mood::Calm;
  std::shared_ptr<SharedCounter> _counter;
  std::shared_ptr<SharedName> _name;
  SharedCounter* _counterAt = nullptr;  // held by the instance, not the task

  static FieldProbe*& Last() {
    static FieldProbe* last = nullptr;
    return last;
  }
  void OnAwake() override { Last() = this; }

 private:
  BOOST_DESCRIBE_CLASS(FieldProbe, (engine::behavior::Action),
                       (_flag, _count, _small, _length, _precise, _text, _mood, _counter, _name, _counterAt), (), ())
};

// A composite overriding every hook: a sequence (a selector with `_selector`)
// that runs only while the world's gather flag holds; with `_loop` it starts
// over after its last child and never ends.
class LoggingComposite : public engine::behavior::Composite {
 public:
  void OnAwake() override { treetest::Log(_label + ".OnAwake"); }
  void OnStart() override { treetest::Log(_label + ".OnStart"); }
  int CurrentChildIndex() const override { return currentChildIndex; }
  bool CanExecute() const override {
    return World().gatherFlag && currentChildIndex < ChildCount() &&
           executionStatus != (_selector ? TaskStatus::Success : TaskStatus::Failure);
  }
  void OnChildExecuted(TaskStatus s) override {
    treetest::Log(_label + ".OnChildExecuted(" + Letter(s) + ")");
    ++currentChildIndex;
    executionStatus = s;
    if (_loop && currentChildIndex == ChildCount()) currentChildIndex = 0;
  }
  void OnConditionalAbort(int childIndex) override {
    treetest::Log(_label + ".OnConditionalAbort(" + std::to_string(childIndex) + ")");
    currentChildIndex = childIndex;
    executionStatus = TaskStatus::Inactive;
  }
  void OnEnd() override {
    treetest::Log(_label + ".OnEnd");
    currentChildIndex = 0;
    executionStatus = TaskStatus::Inactive;
  }

  std::string _label = "?";
  bool _selector = false;
  bool _loop = false;
  int currentChildIndex = 0;
  TaskStatus executionStatus = TaskStatus::Inactive;

 private:
  BOOST_DESCRIBE_CLASS(LoggingComposite, (engine::behavior::Composite), (_label, _selector, _loop), (), ())
};

inline void RegisterTestTasks() {
  using engine::behavior::TaskRegistry;
  TaskRegistry::Register<TestAction>("TestAction");
  TaskRegistry::Register<TestConditional>("TestConditional");
  TaskRegistry::Register<InheritingAction>("InheritingAction");
  TaskRegistry::Register<TestGuard>("TestGuard");
  TaskRegistry::Register<WatchGuard>("WatchGuard");
  TaskRegistry::Register<ClockGuard>("ClockGuard");
  TaskRegistry::Register<FieldProbe>("FieldProbe");
  TaskRegistry::Register<LoggingComposite>("LoggingComposite");
  TaskRegistry::RegisterVariable<SharedCounter>("SharedCounter");
  TaskRegistry::RegisterVariable<SharedName>("SharedName");
}

inline std::shared_ptr<const engine::behavior::ExternalBehavior> ParseTree(const std::string& json,
                                                                           const std::string& name = "Tree") {
  std::string error;
  auto tree = engine::behavior::ExternalBehavior::Parse(name, json, &error);
  EXPECT_TRUE(tree) << error << "\n" << json;
  return tree;
}

// A leaf node's JSON.
inline std::string A(const std::string& label, const std::string& script = {}) {
  return R"({"type":"TestAction","fields":{"_label":")" + label + R"(","_script":")" + script + R"("}})";
}
inline std::string C(const std::string& label, const std::string& script = {}) {
  return R"({"type":"TestConditional","fields":{"_label":")" + label + R"(","_script":")" + script + R"("}})";
}
inline std::string G(const std::string& label) {
  return R"({"type":"TestGuard","fields":{"_label":")" + label + R"("}})";
}
inline std::string W(const std::string& label, int level, bool whenGone = false) {
  return R"({"type":"WatchGuard","fields":{"_label":")" + label + R"(","_level":)" + std::to_string(level) +
         R"(,"_whenGone":)" + (whenGone ? "true" : "false") + "}}";
}
inline std::string Clock(const std::string& label, float after) {
  return R"({"type":"ClockGuard","fields":{"_label":")" + label + R"(","_after":)" + std::to_string(after) + "}}";
}
// A composite node's JSON.
inline std::string Node(const std::string& type, const std::string& abort, const std::vector<std::string>& kids,
                        const std::string& label = {}, const std::string& moreFields = {}) {
  std::string s = R"({"type":")" + type + R"(")";
  if (!abort.empty()) s += R"(,"abort":")" + abort + R"(")";
  if (!label.empty()) s += R"(,"fields":{"_label":")" + label + R"(")" + moreFields + "}";
  s += R"(,"children":[)";
  for (size_t i = 0; i < kids.size(); ++i) s += (i ? "," : "") + kids[i];
  return s + "]}";
}
inline std::string Seq(const std::vector<std::string>& kids, const std::string& abort = {}) {
  return Node("Sequence", abort, kids);
}
inline std::string Sel(const std::vector<std::string>& kids, const std::string& abort = {}) {
  return Node("Selector", abort, kids);
}
// The logging composite as a sequence (or selector).
inline std::string L(const std::string& label, const std::vector<std::string>& kids, const std::string& abort = {}) {
  return Node("LoggingComposite", abort, kids, label);
}
inline std::string LSel(const std::string& label, const std::vector<std::string>& kids,
                        const std::string& abort = {}) {
  return Node("LoggingComposite", abort, kids, label, R"(,"_selector":true)");
}
inline std::string Root(const std::string& node) { return R"({"root":)" + node + "}"; }

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    RegisterTestTasks();
    World() = TreeWorld{};
  }
  void TearDown() override {
    engine::Engine::Reset();
    World() = TreeWorld{};
  }

  // A tree component on a new active object, its start-when-enabled off.
  engine::behavior::BehaviorTree* MakeTree(const std::string& json, const std::string& objectName = "Pawn") {
    auto* go = engine::GameObject::Create(objectName);
    auto* bt = go->AddComponent<engine::behavior::BehaviorTree>();
    bt->SetStartWhenEnabled(false);
    bt->SetExternalBehavior(ParseTree(Root(json)));
    return bt;
  }

  static void Frame() { engine::Engine::Tick(1.0f / 60.0f); }
};

}  // namespace treetest
