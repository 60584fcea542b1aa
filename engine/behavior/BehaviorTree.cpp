#include "engine/behavior/BehaviorTree.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine::behavior {

struct TaskAccess {
  static void Bind(Task& t, BehaviorTree* owner, int index) {
    t.owner_ = owner;
    t.nodeIndex_ = index;
  }
  static void Shape(Composite& c, int childCount, AbortType abort) {
    c.childCount_ = childCount;
    c.abortType_ = abort;
  }
};

// The head of an instance's block; the run stack, the per-node arrays, the
// variables and the tasks follow it in the same block. What every tick reads
// comes first, so that a tick starts on as few lines as it can.
struct alignas(64) TreeInstance {
  // A tick that would repeat the last one is skipped, on this line alone:
  // the last tick started the root, ran no action and ended it, every
  // conditional it ran named what it read, and none of those has raised its
  // wake mark since (nor has the tree been restarted or swapped).
  bool settled = false;
  uint8_t readCount = 0;
  uint32_t settledGeneration = 0;
  uint32_t readSlot[ReadSet::kMax] = {};
  uint32_t readRaises[ReadSet::kMax] = {};
  const ExternalBehavior::Node* nodes = nullptr;
  const int* children = nullptr;
  const uint8_t* guarded = nullptr;
  // Where each node's task is, from the block's start (0: not made); half
  // the lines of pointers.
  uint32_t* taskAt = nullptr;
  int* stack = nullptr;  // the running path, root first: maxDepth entries
  // The last answer of each node in the current run of its parent
  // (Inactive: not run since); what conditional aborts compare against.
  TaskStatus* answered = nullptr;
  // Of each composite: the answer of its last finished child in its current run.
  TaskStatus* lastChild = nullptr;
  // The tree's variables, one reference each: the tasks' plain pointers to
  // them hold while the instance does.
  SharedVariablePtr* variables = nullptr;
  int count = 0;
  int depth = 0;
  int lastAction = -1;  // the last action updated (-1: none yet)
  // The first and last actions, in tree order, that the latest tick updated
  // (-1: none in that tick).
  int lowAction = -1;
  int highAction = -1;
  int uses = 0;         // runtime calls into this instance under way
  int variableCount = 0;
  int leadingVariables = 0;  // the first ones, whose kinds fetch what they lead to
  bool watches = false;      // the tree has aborts: `answered` is kept
  bool endPending = false;  // the running tasks end once the current hook returns
  bool retired = false;     // detached from its component; freed when unused
  bool faulted = false;     // a task threw (logged once)
  bool capLogged = false;
  bool settles = false;  // every composite is the engine's own: a run from the root has no hook to repeat
  // The conditionals the current tick has run, while it may settle
  // (kNoSettle: it may not).
  uint8_t ranCount = 0;
  static constexpr int kRan = 16;
  static constexpr uint8_t kNoSettle = 0xFF;
  int16_t ran[kRan] = {};
  // Before the tree's reference: the hint after each tick reads them, and
  // they stay on the header's second line.
  uint32_t bytes = 0;     // the whole block: header, arrays and tasks
  uint32_t hotBytes = 0;  // up to the end of the composites and conditionals
  uint32_t align = 0;
  std::shared_ptr<const ExternalBehavior> tree;

  Task* task(int node) const {
    return std::launder(
        reinterpret_cast<Task*>(reinterpret_cast<char*>(const_cast<TreeInstance*>(this)) + taskAt[node]));
  }
};

namespace {

bool HasSelf(AbortType t) { return t == AbortType::Self || t == AbortType::Both; }
bool HasLowerPriority(AbortType t) { return t == AbortType::LowerPriority || t == AbortType::Both; }

size_t AlignUp(size_t v, size_t a) { return (v + a - 1) / a * a; }

struct Layout {
  size_t stack, answered, lastChild, taskAt, variables, tasks, total;
};

Layout LayoutFor(const ExternalBehavior& tree) {
  const size_t n = tree.nodes().size();
  Layout l{};
  l.stack = AlignUp(sizeof(TreeInstance), alignof(int));
  l.answered = l.stack + static_cast<size_t>(tree.maxDepth()) * sizeof(int);
  l.lastChild = l.answered + n * sizeof(TaskStatus);
  l.taskAt = AlignUp(l.lastChild + n * sizeof(TaskStatus), alignof(uint32_t));
  l.variables = AlignUp(l.taskAt + n * sizeof(uint32_t), alignof(SharedVariablePtr));
  l.tasks = AlignUp(l.variables + tree.variables().size() * sizeof(SharedVariablePtr), tree.tasksAlign());
  l.total = l.tasks + tree.tasksSize();
  return l;
}

void FreeInstance(TreeInstance* in) {
  const size_t align = in->align;
  for (int i = in->count - 1; i >= 0; --i) {
    if (in->taskAt[i]) in->task(i)->~Task();
  }
  // After the tasks: a task's destructor may still read its variables.
  for (int i = in->variableCount - 1; i >= 0; --i) in->variables[i].~SharedVariablePtr();
  in->~TreeInstance();
  ::operator delete(static_cast<void*>(in), std::align_val_t(align));
}

// Where a tree's tick will read, kept beside the tick list: the prefetch
// ahead of a tick reads one line of a dense array instead of chasing the
// component, then its instance, then its variables, each a miss of its own.
// Only a hint: a stale one costs a wasted fetch, never a wrong read.
struct alignas(64) FetchHint {
  static constexpr int kVariables = 4;
  const void* object = nullptr;  // the line of the object's active flag
  const char* block = nullptr;
  uint32_t frontBytes = 0;  // from the block's start
  uint32_t leafAt = 0;      // 0: no action known
  uint32_t leafBytes = 0;
  uint16_t variableCount = 0;
  // A settled tree's reads as its instance keeps them: the pump passes it
  // by from this line and the raise counts, without its component, object
  // or instance. Cleared wherever the instance goes or restarts; a tree
  // made inactive or disabled leaves the list at once.
  uint8_t readCount = 0;
  bool settled = false;
  union {
    const void* variables[kVariables] = {};
    struct {
      uint32_t slot[kVariables];
      uint32_t raises[kVariables];
    } reads;
  };
};
static_assert(FetchHint::kVariables == ReadSet::kMax);
static_assert(sizeof(FetchHint) == 64);

// The trees that tick, in enable order; a disabled tree leaves a hole that
// the next pump closes.
struct TickList {
  std::vector<BehaviorTree*> trees;
  std::vector<FetchHint> hints;  // one a tree, in the same order
  bool holes = false;
  bool ticking = false;
  int pump = -1;
};

TickList& Ticks() {
  static TickList* list = new TickList();
  return *list;
}

}  // namespace

struct TreeRunner {
  // Keeps an instance alive while the runtime is inside it.
  struct Use {
    TreeInstance* in;
    explicit Use(TreeInstance* i) : in(i) { ++in->uses; }
    ~Use() {
      if (--in->uses == 0 && in->retired) FreeInstance(in);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
  };

  static void Register(BehaviorTree& bt) {
    TickList& l = Ticks();
    if (l.pump < 0) l.pump = Engine::AddFramePump(FramePhase::BehaviourTrees, [] { Pump(); }, true);
    bt.tickIndex_ = l.trees.size();
    l.trees.push_back(&bt);
    l.hints.emplace_back();
    Hint(l.hints.back(), bt);
  }

  // The hint of a tree's next tick, from its component's hot line and its
  // instance: what the tick has just read, so that writing it costs no miss.
  static void Hint(FetchHint& h, const BehaviorTree& bt) {
    const TreeInstance* in = bt.instance_;
    const GameObject* go = bt.gameObject();
    h.object = go ? go->ActiveFlagAddress() : nullptr;
    h.block = reinterpret_cast<const char*>(in);
    h.leafAt = h.leafBytes = h.frontBytes = h.variableCount = 0;
    h.settled = false;
    h.readCount = 0;
    if (!in) return;
    RememberLeaf(*in, h);
    h.frontBytes = static_cast<uint32_t>(std::min<size_t>(h.leafAt ? in->hotBytes : in->bytes, kFetchBytes));
    if (in->settled && in->settledGeneration == bt.generation_) {
      h.settled = true;
      h.readCount = in->readCount;
      for (int i = 0; i < in->readCount; ++i) {
        h.reads.slot[i] = in->readSlot[i];
        h.reads.raises[i] = in->readRaises[i];
      }
      return;
    }
    for (int i = 0; i < in->variableCount && i < FetchHint::kVariables; ++i)
      h.variables[h.variableCount++] = in->variables[i].get();
  }

  static void Unregister(BehaviorTree& bt) {
    TickList& l = Ticks();
    if (bt.tickIndex_ < l.trees.size() && l.trees[bt.tickIndex_] == &bt) {
      l.trees[bt.tickIndex_] = nullptr;
      l.hints[bt.tickIndex_] = FetchHint{};
      l.holes = true;
    }
    bt.tickIndex_ = static_cast<size_t>(-1);
  }

  // A crowd's trees each live in their own allocations, far apart: a tick
  // waits on memory more than it computes. The component is fetched
  // kAhead * 2 trees ahead, its object and instance block kAhead ahead,
  // so that both have arrived when their turn comes.
  static constexpr size_t kAhead = 4;
  static constexpr size_t kFetchBytes = 4096;  // a larger tree's first part only: more would push out the next

  static void FetchReads(const FetchHint& h) {
    const std::vector<uint32_t>& counts = wake::RaiseCounts();
    for (int i = 0; i < h.readCount; ++i)
      if (h.reads.slot[i] < counts.size()) __builtin_prefetch(&counts[h.reads.slot[i]]);
  }

  static void FetchAhead(const FetchHint& h) {
    if (h.object) __builtin_prefetch(h.object);
    const char* block = h.block;
    if (!block) return;
    // A tick reads the front and mostly the one action the last tick ended
    // on (still running, or where the root's run led the last time).
    for (size_t at = 0; at < h.frontBytes; at += 64) __builtin_prefetch(block + at);
    if (!h.leafAt) return;
    for (size_t at = 0; at < h.leafBytes; at += 64) __builtin_prefetch(block + h.leafAt + at);
    __builtin_prefetch(block + h.leafAt + h.leafBytes - 1);
  }

  // A branch's actions lie side by side in the block: a tick that updates
  // several (a move's steps) has them all fetched while they span no more
  // than this; past it, only the last one.
  static constexpr size_t kLeafSpanBytes = 512;

  // Where the next tick's prefetch finds the actions the last one updated
  // (leafAt 0: none known, the whole block is fetched).
  static void RememberLeaf(const TreeInstance& in, FetchHint& h) {
    if (in.lastAction < 0 || in.lastAction >= in.count) return;
    const int node = in.lastAction;
    const ExternalBehavior::Node& n = in.nodes[node];
    if (n.kind != TaskKind::Action) return;
    size_t at = in.taskAt[node];
    size_t end = at + n.size;
    if (n.size == 0 || end > in.bytes) return;
    if (in.lowAction >= 0 && in.lowAction <= in.highAction && in.highAction < in.count) {
      const size_t low = in.taskAt[in.lowAction];
      const size_t high = in.taskAt[in.highAction] + in.nodes[in.highAction].size;
      if (low < high && high <= in.bytes && high - low <= kLeafSpanBytes) {
        at = low;
        end = high;
      }
    }
    h.leafAt = static_cast<uint32_t>(at);
    h.leafBytes = static_cast<uint32_t>(end - at);
  }

  // Closer: the variables' objects, then what they lead to.
  static void FetchVariables(const FetchHint& h) {
    for (uint32_t i = 0; i < h.variableCount; ++i) __builtin_prefetch(h.variables[i]);
  }
  static void FetchReferents(const BehaviorTree* bt) {
    const TreeInstance* in = bt ? bt->instance_ : nullptr;
    if (!in || in->settled) return;
    for (int i = 0; i < in->leadingVariables; ++i) in->variables[i]->FetchAhead();
  }

  // Both lines of the component that a tick reads: the object's first
  // (its destroyed flag) and the one of the enabled flag and the instance.
  static void FetchComponent(const BehaviorTree* bt) {
    if (!bt) return;
    __builtin_prefetch(bt);
    __builtin_prefetch(&bt->instance_);
  }

  static void Pump() {
    TickList& l = Ticks();
    l.ticking = true;
    const size_t n = l.trees.size();  // trees enabled from here on tick next frame
    for (size_t i = 0; i < n; ++i) {
      // A settled tree's raise counts come first; once they have, one that
      // will wake is fetched like a running one: woken by its pawn's change,
      // its run from the root otherwise waits on every line it reads.
      if (i + 2 * kAhead < n) {
        if (l.hints[i + 2 * kAhead].settled) {
          FetchReads(l.hints[i + 2 * kAhead]);
        } else {
          FetchComponent(l.trees[i + 2 * kAhead]);
        }
      }
      if (i + kAhead < n) {
        const FetchHint& h = l.hints[i + kAhead];
        if (!h.settled) {
          FetchAhead(h);
        } else if (HintRaised(h)) {
          FetchComponent(l.trees[i + kAhead]);
          FetchAhead(h);
        }
      }
      if (i + 2 < n) FetchVariables(l.hints[i + 2]);
      if (i + 1 < n && !l.hints[i + 1].settled) FetchReferents(l.trees[i + 1]);
      if (l.hints[i].settled && !HintRaised(l.hints[i])) continue;
      BehaviorTree* bt = l.trees[i];
      if (!bt || !bt->isActiveAndEnabled()) continue;
      Tick(*bt);
      // Unless the tick took the tree off the list (it is then hinted where
      // it was put back, if anywhere).
      if (l.trees[i] == bt) Hint(l.hints[i], *bt);
    }
    l.ticking = false;
    if (l.holes) {
      size_t out = 0;
      for (BehaviorTree* bt : l.trees) {
        if (!bt) continue;
        l.hints[out] = l.hints[bt->tickIndex_];
        bt->tickIndex_ = out;
        l.trees[out++] = bt;
      }
      l.trees.resize(out);
      l.hints.resize(out);
      l.holes = false;
    }
  }

  static void Clear() {
    TickList& l = Ticks();
    for (BehaviorTree* bt : l.trees) {
      if (bt) bt->tickIndex_ = static_cast<size_t>(-1);
    }
    l.trees.clear();
    l.hints.clear();
    l.holes = false;
  }

  static TreeInstance* Instantiate(BehaviorTree& bt, const std::shared_ptr<const ExternalBehavior>& tree) {
    const ExternalBehavior& t = *tree;
    const Layout l = LayoutFor(t);
    if (l.total > std::numeric_limits<uint32_t>::max()) {
      Log::Error("behaviour tree " + bt.Label() + " not instantiated: its tasks take " + std::to_string(l.total) +
                 " bytes");
      return nullptr;
    }
    const size_t align = std::max(alignof(TreeInstance), t.tasksAlign());
    void* block = ::operator new(l.total, std::align_val_t(align));
    auto* base = static_cast<unsigned char*>(block);
    auto* in = new (block) TreeInstance();
    in->tree = tree;
    in->nodes = t.nodes().data();
    in->children = t.children().data();
    in->guarded = t.guarded().data();
    in->count = static_cast<int>(t.nodes().size());
    in->watches = t.watches();
    in->settles = std::all_of(t.nodes().begin(), t.nodes().end(), [](const ExternalBehavior::Node& n) {
      return n.kind != TaskKind::Composite || Plain(n);
    });
    in->bytes = static_cast<uint32_t>(l.total);
    in->hotBytes = static_cast<uint32_t>(l.tasks + t.hotTasksSize());
    in->align = static_cast<uint32_t>(align);
    in->stack = reinterpret_cast<int*>(base + l.stack);
    in->taskAt = reinterpret_cast<uint32_t*>(base + l.taskAt);
    in->answered = reinterpret_cast<TaskStatus*>(base + l.answered);
    in->lastChild = reinterpret_cast<TaskStatus*>(base + l.lastChild);
    in->variables = reinterpret_cast<SharedVariablePtr*>(base + l.variables);
    for (int i = 0; i < t.maxDepth(); ++i) in->stack[i] = 0;
    for (int i = 0; i < in->count; ++i) {
      in->taskAt[i] = 0;
      in->answered[i] = TaskStatus::Inactive;
      in->lastChild[i] = TaskStatus::Inactive;
    }
    for (size_t i = 0; i < t.variables().size(); ++i) new (&in->variables[in->variableCount++]) SharedVariablePtr();
    try {
      for (size_t i = 0; i < t.variables().size(); ++i) {
        const auto& v = t.variables()[i];
        SharedVariablePtr value = bt.GetVariable(v.name);
        in->variables[i] = value ? std::move(value) : v.type->make();
      }
      static const SharedVariablePtr kNone;
      for (int i = 0; i < in->count; ++i) {
        const ExternalBehavior::Node& node = in->nodes[i];
        Task* task = node.type->construct(base + l.tasks + node.offset);
        in->taskAt[i] = static_cast<uint32_t>(reinterpret_cast<unsigned char*>(task) - base);
        TaskAccess::Bind(*task, &bt, i);
        if (node.type->kind == TaskKind::Composite) {
          TaskAccess::Shape(static_cast<Composite&>(*task), node.childCount, node.abort);
        }
        for (int f = 0; f < node.fieldCount; ++f) {
          const auto& a = t.assignments()[static_cast<size_t>(node.firstField + f)];
          const int var = a.value.variable;
          a.field->set(*task, a.value, var >= 0 ? in->variables[var] : kNone);
        }
      }
      // Those whose kinds fetch what they lead to first: asking any other
      // would cost the tick its line for nothing.
      for (int i = 0; i < in->variableCount; ++i) {
        const SharedVariable<>* value = in->variables[i].get();
        const VariableType& kind = *t.variables()[static_cast<size_t>(i)].type;
        if (value && (typeid(*value) != *kind.id || kind.fetchesAhead)) {
          std::swap(in->variables[i], in->variables[in->leadingVariables++]);
        }
      }
    } catch (const std::exception& e) {
      Log::Error("behaviour tree " + bt.Label() + " not instantiated: " + e.what());
      FreeInstance(in);
      return nullptr;
    }
    return in;
  }

  static void Fault(BehaviorTree& bt, TreeInstance& in, int node, const char* hook, const char* what) {
    if (!in.faulted) {
      in.faulted = true;
      Log::Exception("behaviour tree " + bt.Label() + ": " + in.nodes[node].type->name + " (node " +
                     std::to_string(node) + ") threw from " + hook + ": " + what + "; the tree is disabled");
    }
    if (bt.instance_ == &in) bt.DisableBehavior();
  }

  // Runs one hook; false once the tree changed under it or it threw.
  template <class F>
  [[gnu::always_inline]] static bool Call(BehaviorTree& bt, TreeInstance& in, uint32_t gen, int node, const char* hook,
                                          F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      Fault(bt, in, node, hook, e.what());
    } catch (...) {
      Fault(bt, in, node, hook, "an unknown exception");
    }
    return bt.generation_ == gen;
  }

  // OnEnd of every running task, innermost first, each once.
  static void EndRunning(BehaviorTree& bt, TreeInstance& in) {
    Use use(&in);
    in.endPending = false;
    while (in.depth > 0) {
      const int node = in.stack[--in.depth];
      try {
        in.task(node)->OnEnd();
      } catch (const std::exception& e) {
        Fault(bt, in, node, "OnEnd", e.what());
      } catch (...) {
        Fault(bt, in, node, "OnEnd", "an unknown exception");
      }
    }
  }

  // After a hook changed the tree: the deferred ends run now.
  static void Unwind(BehaviorTree& bt, TreeInstance& in) {
    if (in.endPending) EndRunning(bt, in);
  }

  static void Push(TreeInstance& in, int node) {
    in.stack[in.depth++] = node;
    const ExternalBehavior::Node& n = in.nodes[node];
    if (n.kind == TaskKind::Composite) {
      in.lastChild[node] = TaskStatus::Inactive;
      if (in.watches) {
        for (int i = node + 1; i < n.subtreeEnd; ++i) in.answered[i] = TaskStatus::Inactive;
      }
    }
  }

  // Pushes `node` and starts it; false once the tree changed under it.
  [[gnu::always_inline]] static bool Start(BehaviorTree& bt, TreeInstance& in, uint32_t gen, int node) {
    Push(in, node);
    if (in.nodes[node].startsNothing) return true;
    return Call(bt, in, gen, node, "OnStart", [&] { in.task(node)->OnStart(); });
  }

  [[gnu::always_inline]] static bool CapReached(BehaviorTree& bt, TreeInstance& in, int& budget) {
    if (budget > 0) {
      --budget;
      return false;
    }
    return LogCap(bt, in);
  }

  [[gnu::noinline]] static bool LogCap(BehaviorTree& bt, TreeInstance& in) {
    if (!in.capLogged) {
      in.capLogged = true;
      Log::Warning("behaviour tree " + bt.Label() + ": " + std::to_string(BehaviorTree::kMaxUpdatesPerTick) +
                   " task updates in one tick; the tick ends");
    }
    return true;
  }

  // A watched conditional again; `changed` when its answer differs.
  static bool Reevaluate(BehaviorTree& bt, TreeInstance& in, uint32_t gen, int node, int& budget, bool& changed) {
    if (CapReached(bt, in, budget)) return false;
    TaskStatus s = TaskStatus::Running;
    if (!Call(bt, in, gen, node, "OnUpdate", [&] { s = in.task(node)->OnUpdate(); })) return false;
    if (s == TaskStatus::Inactive) s = TaskStatus::Failure;
    changed = s != TaskStatus::Running && s != in.answered[node];
    return true;
  }

  // The conditionals of a finished LowerPriority branch, and of its nested
  // LowerPriority composites.
  static bool ReevaluateBranch(BehaviorTree& bt, TreeInstance& in, uint32_t gen, int branch, int& budget,
                               bool& changed) {
    const ExternalBehavior::Node& b = in.nodes[branch];
    for (int k = 0; k < b.childCount && !changed; ++k) {
      const int c = in.children[b.firstChild + k];
      if (in.answered[c] == TaskStatus::Inactive) continue;
      const ExternalBehavior::Node& cn = in.nodes[c];
      if (cn.kind == TaskKind::Conditional) {
        if (!Reevaluate(bt, in, gen, c, budget, changed)) return false;
      } else if (cn.kind == TaskKind::Composite && HasLowerPriority(cn.abort)) {
        if (!ReevaluateBranch(bt, in, gen, c, budget, changed)) return false;
      }
    }
    return true;
  }

  // Ends what runs above `level` and resumes its composite at `childIndex`.
  static bool AbortTo(BehaviorTree& bt, TreeInstance& in, uint32_t gen, int level, int childIndex) {
    while (in.depth > level + 1) {
      const int node = in.stack[--in.depth];
      if (!Call(bt, in, gen, node, "OnEnd", [&] { in.task(node)->OnEnd(); })) return false;
    }
    const int a = in.stack[level];
    const ExternalBehavior::Node& an = in.nodes[a];
    in.lastChild[a] = TaskStatus::Inactive;
    for (int i = in.children[an.firstChild + childIndex]; i < an.subtreeEnd; ++i) in.answered[i] = TaskStatus::Inactive;
    auto* composite = static_cast<Composite*>(in.task(a));
    return Call(bt, in, gen, a, "OnConditionalAbort", [&] { composite->OnConditionalAbort(childIndex); });
  }

  static bool ConditionalAborts(BehaviorTree& bt, TreeInstance& in, uint32_t gen, int& budget) {
    for (int level = 0; level + 1 < in.depth; ++level) {
      const int a = in.stack[level];
      const ExternalBehavior::Node& an = in.nodes[a];
      const int active = in.nodes[in.stack[level + 1]].childIndex;
      const bool self = HasSelf(an.abort);
      for (int j = 0; j < active; ++j) {
        const int c = in.children[an.firstChild + j];
        if (in.answered[c] == TaskStatus::Inactive) continue;
        const ExternalBehavior::Node& cn = in.nodes[c];
        bool changed = false;
        if (cn.kind == TaskKind::Conditional) {
          if (!self) continue;
          if (!Reevaluate(bt, in, gen, c, budget, changed)) return false;
        } else if (cn.kind == TaskKind::Composite && HasLowerPriority(cn.abort)) {
          if (!ReevaluateBranch(bt, in, gen, c, budget, changed)) return false;
        }
        if (changed) return AbortTo(bt, in, gen, level, j);
      }
    }
    return true;
  }

  // The engine's Sequence and Selector: their hooks run in line (they
  // neither throw nor reach the tree).
  static bool Plain(const ExternalBehavior::Node& n) { return n.plainSequence || n.plainSelector; }

  // Ends the task on top with `status` and tells its parent.
  [[gnu::always_inline]] static bool Finish(BehaviorTree& bt, TreeInstance& in, uint32_t gen, int node,
                                            TaskStatus status) {
    --in.depth;
    if (in.watches) in.answered[node] = status;
    const ExternalBehavior::Node& n = in.nodes[node];
    if (Plain(n)) {
      static_cast<Composite*>(in.task(node))->Composite::OnEnd();
    } else if (!n.endsNothing && !Call(bt, in, gen, node, "OnEnd", [&] { in.task(node)->OnEnd(); })) {
      return false;
    }
    if (in.depth == 0) return true;
    const int parent = in.stack[in.depth - 1];
    in.lastChild[parent] = status;
    auto* composite = static_cast<Composite*>(in.task(parent));
    if (Plain(in.nodes[parent])) {
      composite->Composite::OnChildExecuted(status);
      return true;
    }
    return Call(bt, in, gen, parent, "OnChildExecuted", [&] { composite->OnChildExecuted(status); });
  }

  // A branch that opens with a guard: the engine's Sequence whose first
  // child is a conditional with no start or end hook of its own. Its only
  // hook until the guard has answered is the guard's update, so a guard
  // that fails settles the branch here, without the loop's three steps.
  // Only with room for those steps in the budget, so that the cap falls
  // where it would.
  static bool Guarded(const TreeInstance& in, int child, int budget) {
    if (!in.guarded[child] || budget < 3) return false;
    const auto* sequence = static_cast<const Sequence*>(in.task(child));
    return sequence->Sequence::CanExecute() && sequence->Composite::CurrentChildIndex() == 0;
  }

  enum class Step : uint8_t { Go, Running, Changed };

  // Starts the guarded branch `child` and updates its guard: Go when the
  // loop goes on (the branch failed, or the guard succeeded and the
  // sequence is on top), Running when the guard runs, Changed once the tree
  // changed under a hook.
  static Step RunGuard(BehaviorTree& bt, TreeInstance& in, uint32_t gen, int child, int& budget) {
    const int guard = in.children[in.nodes[child].firstChild];
    Push(in, child);
    in.stack[in.depth++] = guard;  // a conditional: nothing of its own to clear
    budget -= 2;  // the sequence's step and the guard's
    NoteConditional(in, guard);
    TaskStatus s = TaskStatus::Running;
    if (!Call(bt, in, gen, guard, "OnUpdate", [&] { s = in.task(guard)->OnUpdate(); })) return Step::Changed;
    if (s == TaskStatus::Running) return Step::Running;
    if (s == TaskStatus::Inactive) s = TaskStatus::Failure;
    if (s != TaskStatus::Failure) return Finish(bt, in, gen, guard, s) ? Step::Go : Step::Changed;
    // Both end as the loop would end them: the guard has no end of its own,
    // the sequence's leaves it as it started.
    in.depth -= 2;
    --budget;  // the sequence's last step
    in.lastChild[child] = TaskStatus::Failure;
    static_cast<Composite*>(in.task(child))->Composite::OnEnd();
    if (in.watches) {
      in.answered[guard] = TaskStatus::Failure;
      in.answered[child] = TaskStatus::Failure;
    }
    const int parent = in.stack[in.depth - 1];
    in.lastChild[parent] = TaskStatus::Failure;
    auto* composite = static_cast<Composite*>(in.task(parent));
    if (Plain(in.nodes[parent])) {
      composite->Composite::OnChildExecuted(TaskStatus::Failure);
      return Step::Go;
    }
    return Call(bt, in, gen, parent, "OnChildExecuted", [&] { composite->OnChildExecuted(TaskStatus::Failure); })
               ? Step::Go
               : Step::Changed;
  }

  static bool StartRoot(BehaviorTree& bt, TreeInstance& in, uint32_t gen) {
    in.endPending = false;
    // The root's start clears the answers below it; its own is never read.
    return Start(bt, in, gen, 0);
  }

  static void Tick(BehaviorTree& bt) {
    TreeInstance* inp = bt.instance_;
    if (!inp) return;
    TreeInstance& in = *inp;
    Use use(inp);
    const uint32_t gen = bt.generation_;
    int budget = BehaviorTree::kMaxUpdatesPerTick;
    if (in.settled) {
      if (gen == in.settledGeneration && !ReadsRaised(in)) return;
      in.settled = false;
    }
    in.lowAction = in.highAction = -1;
    const bool fromRoot = in.depth == 0;
    in.ranCount = fromRoot && in.settles ? 0 : TreeInstance::kNoSettle;
    const bool ok = fromRoot ? StartRoot(bt, in, gen) : !in.watches || ConditionalAborts(bt, in, gen, budget);
    if (!ok || !Run(bt, in, gen, budget)) {
      Unwind(bt, in);
      return;
    }
    // The root ended without an action: the same reads would give the same run.
    if (in.depth == 0 && in.lowAction < 0 && in.ranCount != TreeInstance::kNoSettle) Settle(bt, in, gen);
  }

  static void NoteConditional(TreeInstance& in, int node) {
    if (in.ranCount < TreeInstance::kRan) {
      in.ran[in.ranCount++] = static_cast<int16_t>(node);
    } else {
      in.ranCount = TreeInstance::kNoSettle;
    }
  }

  static void Settle(BehaviorTree& bt, TreeInstance& in, uint32_t gen) {
    ReadSet reads;
    for (int k = 0; k < in.ranCount; ++k) {
      const int node = in.ran[k];
      bool named = false;
      const auto* conditional = static_cast<const Conditional*>(in.task(node));
      if (!Call(bt, in, gen, node, "NameReads", [&] { named = conditional->NameReads(reads); }) || !named) return;
    }
    in.readCount = static_cast<uint8_t>(reads.size());
    for (int i = 0; i < reads.size(); ++i) {
      in.readSlot[i] = reads.slot(i);
      in.readRaises[i] = wake::Raises(reads.slot(i));
    }
    in.settledGeneration = gen;
    in.settled = true;
  }

  static bool HintRaised(const FetchHint& h) {
    const std::vector<uint32_t>& counts = wake::RaiseCounts();
    for (int i = 0; i < h.readCount; ++i) {
      const uint32_t slot = h.reads.slot[i];
      if (slot >= counts.size() || counts[slot] != h.reads.raises[i]) return true;
    }
    return false;
  }

  static bool ReadsRaised(const TreeInstance& in) {
    const std::vector<uint32_t>& counts = wake::RaiseCounts();
    for (int i = 0; i < in.readCount; ++i) {
      const uint32_t slot = in.readSlot[i];
      if (slot >= counts.size() || counts[slot] != in.readRaises[i]) return true;
    }
    return false;
  }

  // Runs until a task answers Running, the root ends or the budget is spent;
  // false once the tree changed under a hook.
  static bool Run(BehaviorTree& bt, TreeInstance& in, uint32_t gen, int& budget) {
    while (in.depth > 0) {
      if (CapReached(bt, in, budget)) return true;
      const int node = in.stack[in.depth - 1];
      const ExternalBehavior::Node& n = in.nodes[node];
      Task* task = in.task(node);
      if (n.kind == TaskKind::Composite) {
        auto* composite = static_cast<Composite*>(task);
        bool can = false;
        int index = -1;
        if (n.plainSequence) {
          auto* sequence = static_cast<Sequence*>(task);
          can = sequence->Sequence::CanExecute();
          if (can) index = sequence->Composite::CurrentChildIndex();
        } else if (n.plainSelector) {
          auto* selector = static_cast<Selector*>(task);
          can = selector->Selector::CanExecute();
          if (can) index = selector->Composite::CurrentChildIndex();
        } else {
          if (!Call(bt, in, gen, node, "CanExecute", [&] { can = composite->CanExecute(); })) return false;
          if (can && !Call(bt, in, gen, node, "CurrentChildIndex", [&] { index = composite->CurrentChildIndex(); })) {
            return false;
          }
        }
        if (can && index >= 0 && index < n.childCount) {
          const int child = in.children[n.firstChild + index];
          if (Guarded(in, child, budget)) {
            const Step step = RunGuard(bt, in, gen, child, budget);
            if (step != Step::Go) return step == Step::Running;
            continue;
          }
          if (!Start(bt, in, gen, child)) return false;
          continue;
        }
        const TaskStatus last = in.lastChild[node];
        if (!Finish(bt, in, gen, node, last == TaskStatus::Inactive ? TaskStatus::Failure : last)) return false;
      } else {
        TaskStatus s = TaskStatus::Running;
        if (n.kind == TaskKind::Action) {
          in.lastAction = node;
          if (in.lowAction < 0 || node < in.lowAction) in.lowAction = node;
          if (node > in.highAction) in.highAction = node;
        } else {
          NoteConditional(in, node);
        }
        if (!Call(bt, in, gen, node, "OnUpdate", [&] { s = task->OnUpdate(); })) return false;
        if (s == TaskStatus::Running) return true;
        if (!Finish(bt, in, gen, node, s == TaskStatus::Inactive ? TaskStatus::Failure : s)) return false;
      }
    }
    return true;  // the root ended: it starts again on the next tick
  }

  static void Enable(BehaviorTree& bt) {
    if (bt.enabling_) {
      // From the wake or start of the instance being made: each new one
      // would wake inside the last.
      Log::Error("behaviour tree " + bt.Label() + " enabled from inside its own start; refused");
      return;
    }
    TreeInstance* inp = Instantiate(bt, bt.external_);
    if (!inp) return;
    bt.instance_ = inp;
    const uint32_t gen = ++bt.generation_;
    Register(bt);
    TreeInstance& in = *inp;
    Use use(inp);
    bt.enabling_ = true;
    struct ClearOnExit {
      bool& flag;
      ~ClearOnExit() { flag = false; }
    } clearOnExit{bt.enabling_};
    for (int i = 0; i < in.count; ++i) {
      if (!Call(bt, in, gen, i, "OnAwake", [&] { in.task(i)->OnAwake(); })) {
        Unwind(bt, in);
        return;
      }
    }
    if (!StartRoot(bt, in, gen)) Unwind(bt, in);
  }

  static void Disable(BehaviorTree& bt) {
    TreeInstance* inp = bt.instance_;
    if (!inp) return;
    bt.instance_ = nullptr;
    ++bt.generation_;
    Unregister(bt);
    Use use(inp);
    inp->retired = true;
    if (inp->uses > 1) {
      inp->endPending = true;  // inside a hook of this instance
    } else {
      EndRunning(bt, *inp);
    }
  }

  static void Restart(BehaviorTree& bt) {
    TreeInstance* inp = bt.instance_;
    if (!inp) return;
    ++bt.generation_;
    inp->settled = false;
    TickList& l = Ticks();
    if (bt.tickIndex_ < l.hints.size() && l.trees[bt.tickIndex_] == &bt) l.hints[bt.tickIndex_].settled = false;
    if (inp->uses > 0) {
      inp->endPending = true;
    } else {
      EndRunning(bt, *inp);
    }
  }
};

namespace {
const int kBehaviorTreeResetHook = Engine::AddResetHook([] { TreeRunner::Clear(); });
}  // namespace

bool ReadSet::Add(const Object* object) {
  if (!object || object->IsDestroyed()) return false;
  const uint32_t slot = wake::SlotOf(object);
  for (int i = 0; i < count_; ++i)
    if (slots_[i] == slot) return true;
  if (count_ == kMax) return false;
  slots_[count_++] = slot;
  return true;
}

BehaviorTree::BehaviorTree() = default;

BehaviorTree::~BehaviorTree() {
  // Destroyed without its destruction hooks (never normally): free quietly.
  if (instance_) {
    TreeRunner::Unregister(*this);
    instance_->retired = true;
    if (instance_->uses == 0) FreeInstance(instance_);
    instance_ = nullptr;
  }
}

std::string BehaviorTree::Label() const {
  std::string label = "'" + (!behaviorName_.empty() ? behaviorName_ : external_ ? external_->name() : std::string()) + "'";
  if (gameObject()) label += " on '" + gameObject()->name() + "'";
  return label;
}

void BehaviorTree::SetExternalBehavior(std::shared_ptr<const ExternalBehavior> tree) {
  TreeRunner::Disable(*this);
  external_ = std::move(tree);
}

void BehaviorTree::SetVariable(std::string_view name, SharedVariablePtr value) {
  for (auto& [n, v] : variables_) {
    if (n == name) {
      v = std::move(value);
      return;
    }
  }
  variables_.emplace_back(std::string(name), std::move(value));
}

SharedVariablePtr BehaviorTree::GetVariable(std::string_view name) const {
  for (const auto& [n, v] : variables_) {
    if (n == name) return v;
  }
  return nullptr;
}

void BehaviorTree::EnableBehavior() {
  if (instance_) return;
  if (!external_) {
    Log::Warning("behaviour tree " + Label() + " has no tree to run");
    return;
  }
  TreeRunner::Enable(*this);
}

void BehaviorTree::DisableBehavior() { TreeRunner::Disable(*this); }

void BehaviorTree::Restart() { TreeRunner::Restart(*this); }

void BehaviorTree::OnEnable() {
  if (startWhenEnabled_ && external_ && !instance_) EnableBehavior();
}

void BehaviorTree::OnDisable() { DisableBehavior(); }

void BehaviorTree::OnDestroy() { DisableBehavior(); }

VORN_REGISTER_TYPE(BehaviorTree)

}  // namespace engine::behavior
