// Tree assets are downloaded data: any bytes must load or be refused, and a
// loaded tree must run without fault whatever its tasks answer and however
// its hooks disable, restart, swap or deactivate it.
//
// Input: the tree's JSON, a NUL, then control bytes that decide the tasks'
// answers and side effects and what happens between the 100 frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/TaskRegistration.h"

namespace {

using namespace engine::behavior;

struct Controls {
  std::string_view bytes;
  size_t at = 0;
  uint8_t Next() { return bytes.empty() ? 0 : static_cast<uint8_t>(bytes[at++ % bytes.size()]); }
};

Controls g_controls;
BehaviorTree* g_tree = nullptr;
std::shared_ptr<const ExternalBehavior> g_asset;
int g_hooks = 0;

enum class FuzzKind { First, Second, Third };
BOOST_DESCRIBE_ENUM(FuzzKind, First, Second, Third)

class FuzzValue : public SharedVariable<int> {};

// A side effect on the tree, now and then, from inside a hook.
void MaybeMeddle() {
  ++g_hooks;
  const uint8_t c = g_controls.Next();
  if (c < 240 || !g_tree) return;
  switch (c) {
    case 240: g_tree->DisableBehavior(); break;
    case 241: g_tree->Restart(); break;
    case 242: g_tree->EnableBehavior(); break;
    case 243: g_tree->SetExternalBehavior(g_asset); break;
    case 244: g_tree->gameObject()->SetActive(false); break;
    case 245: g_tree->gameObject()->SetActive(true); break;
    case 246: throw std::runtime_error("fuzz task fault");
    default: break;
  }
}

TaskStatus Answer() {
  switch (g_controls.Next() % 3) {
    case 0: return TaskStatus::Success;
    case 1: return TaskStatus::Failure;
    default: return TaskStatus::Running;
  }
}

template <class Base>
class FuzzLeaf : public Base {
 public:
  void OnAwake() override { MaybeMeddle(); }
  void OnStart() override { MaybeMeddle(); }
  TaskStatus OnUpdate() override {
    MaybeMeddle();
    return Answer();
  }
  void OnEnd() override { MaybeMeddle(); }

  bool _flag = false;
  int32_t _count = 0;
  float _length = 0.0f;
  std::string _text;
  FuzzKind _kind = FuzzKind::First;
  std::shared_ptr<FuzzValue> _value;

 private:
  BOOST_DESCRIBE_CLASS(FuzzLeaf, (Base), (_flag, _count, _length, _text, _kind, _value), (), ())
};

// A composite whose every hook answers from the input.
class FuzzComposite : public Composite {
 public:
  int CurrentChildIndex() const override {
    return static_cast<int>(g_controls.Next() % 8) - 1;  // sometimes out of range
  }
  bool CanExecute() const override { return g_controls.Next() % 4 != 0; }
  void OnChildExecuted(TaskStatus s) override {
    MaybeMeddle();
    Composite::OnChildExecuted(s);
  }
  void OnConditionalAbort(int childIndex) override {
    MaybeMeddle();
    Composite::OnConditionalAbort(childIndex);
  }
};

void RegisterOnce() {
  static const bool done = [] {
    TaskRegistry::Register<FuzzLeaf<Action>>("FuzzAction");
    TaskRegistry::Register<FuzzLeaf<Conditional>>("FuzzConditional");
    TaskRegistry::Register<FuzzComposite>("FuzzComposite");
    TaskRegistry::RegisterVariable<FuzzValue>("FuzzValue");
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RegisterOnce();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string_view json = input.substr(0, nul);
  g_controls = Controls{nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1)};

  std::string error;
  g_asset = ExternalBehavior::Parse("Fuzz", json, &error);
  if (!g_asset) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  engine::Engine::Reset();
  auto* go = engine::GameObject::Create("FuzzPawn");
  g_tree = go->AddComponent<BehaviorTree>();
  g_tree->SetStartWhenEnabled(g_controls.Next() & 1);
  g_tree->SetVariable("v", std::make_shared<FuzzValue>());
  g_tree->SetExternalBehavior(g_asset);
  g_tree->EnableBehavior();
  g_hooks = 0;
  for (int frame = 0; frame < 100; ++frame) {
    switch (g_controls.Next() % 16) {
      case 0: g_tree->DisableBehavior(); break;
      case 1: g_tree->Restart(); break;
      case 2: g_tree->EnableBehavior(); break;
      case 3: go->SetActive(!go->activeSelf()); break;
      default: break;
    }
    engine::Engine::Tick(1.0f / 60.0f);
    // A frame is bounded: the update cap holds even for a composite that
    // never lets go, and a tree cannot re-enable itself from its own wake.
    if (g_hooks > (frame + 1) * 50000) std::abort();
  }
  g_tree = nullptr;
  engine::Engine::Reset();
  g_asset.reset();
  return 0;
}
