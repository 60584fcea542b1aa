/*
 * Turns the JSON text of a behaviour tree into an immutable ExternalBehavior, either directly from
 * a string or after an asynchronous asset load. Size and nesting are checked on the raw text
 * first, then the parsed document is walked once, depth first, filling flat lists of variables,
 * nodes, child indices and field assignments that refer to each other by index. A last pass gives
 * each node's task its offset in one memory block. The first rule broken throws, and Parse turns
 * that into an error text and a null result, so a caller never receives a half-built tree.
 */
#include "engine/behavior/ExternalBehavior.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "runtime/JsonNesting.h"
#include "runtime/Utf8.h"

namespace engine::behavior {

namespace {

using Json = nlohmann::json;

// JSON nesting allowed: two levels per tree level (node, children array),
// the fields object and a variable binding, and the top level.
constexpr int kMaxJsonNesting = 2 * ExternalBehavior::kMaxDepth + 6;

// Carries the reason for a refusal up through the recursive walk; Parse catches it and hands the
// text on as its error.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn, it lets callers use an iterator or pointer right after the check that would have
// failed.
[[noreturn]] void Fail(const std::string& what) { throw ParseError(what); }

// Searches by comparing with AbortTypeName, so the spelling of each name is kept in one place. The
// match is exact, and an unknown name gives nullopt for the caller to report.
std::optional<AbortType> AbortFromName(std::string_view name) {
  for (AbortType t : {AbortType::None, AbortType::Self, AbortType::LowerPriority, AbortType::Both}) {
    if (name == AbortTypeName(t)) return t;
  }
  return std::nullopt;
}

}  // namespace

// Fills one freshly made tree and is used for a single Run. A failure leaves the tree partly
// filled, so it must then be dropped.
class TreeParser {
 public:
  explicit TreeParser(ExternalBehavior& out) : out_(out) {}

  void Run(const Json& doc) {
    if (!doc.is_object()) Fail("the tree is not a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      // Unknown members are refused at this level, in variables and in nodes, so a misspelt
      // optional member fails loudly instead of being ignored.
      if (it.key() != "variables" && it.key() != "root") Fail("unknown member " + runtime::QuotedText(it.key(), 40));
    }
    // Variables come before the nodes because a field binding is resolved to a variable index
    // while its node is being read.
    if (auto v = doc.find("variables"); v != doc.end()) Variables(*v);
    auto root = doc.find("root");
    if (root == doc.end()) Fail("the tree has no root");
    // The root has parent -1 and child index 0, and depth counts from 1.
    Node(*root, -1, 0, 1);
    // Needs the complete node list, since offsets are given out in two passes over it.
    Layout();
  }

 private:
  static std::string Short(const std::string& s) {
    return s.size() <= 40 ? s : s.substr(0, 40) + "...";
  }

  // Returns a reference into the JSON document, valid only while that document lives. The limit
  // counts bytes, not characters.
  static const std::string& Text(const Json& j, const std::string& what) {
    if (!j.is_string()) Fail(what + " is not a string");
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() > ExternalBehavior::kMaxStringBytes) Fail(what + " is longer than 256 bytes");
    return s;
  }

  void Variables(const Json& list) {
    if (!list.is_array()) Fail("'variables' is not an array");
    if (list.size() > static_cast<size_t>(ExternalBehavior::kMaxVariables)) Fail("more than 64 variables");
    for (const Json& v : list) {
      if (!v.is_object()) Fail("a variable is not an object");
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() != "name" && it.key() != "type") Fail("unknown variable member " +
            runtime::QuotedText(it.key(), 40));
      }
      auto n = v.find("name");
      auto t = v.find("type");
      if (n == v.end() || t == v.end()) Fail("a variable needs a name and a type");
      const std::string& name = Text(*n, "a variable name");
      if (name.empty()) Fail("a variable name is empty");
      // Looks only at the variables stored so far, so the second of two equal names is the one
      // refused.
      if (out_.FindVariable(name) >= 0) Fail("variable " + runtime::QuotedText(name) + " is declared twice");
      const std::string& typeName = Text(*t, "a variable type");
      const VariableType* type = TaskRegistry::FindVariable(typeName);
      if (!type) Fail("variable " + runtime::QuotedText(name) + " has the unknown type " +
          runtime::QuotedText(typeName));
      out_.variables_.push_back({name, type});
    }
  }

  // Appends the node and then its whole subtree, and returns the node's index. For a root with
  // children A and B, where A has a child C, the order is root 0, A 1, C 2, B 3; A's subtreeEnd is
  // 3 and the root's is 4, so a subtree is always the range from its index up to subtreeEnd.
  int Node(const Json& j, int parent, int childIndex, int depth) {
    if (depth > ExternalBehavior::kMaxDepth) Fail("the tree is deeper than 32 levels");
    if (static_cast<int>(out_.nodes_.size()) >= ExternalBehavior::kMaxNodes) Fail("more than 2048 nodes");
    const int index = static_cast<int>(out_.nodes_.size());
    if (!j.is_object()) Fail("node " + std::to_string(index) + " is not an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k != "type" && k != "abort" && k != "fields" && k != "children") {
        Fail("node " + std::to_string(index) + ": unknown member " + runtime::QuotedText(k, 40));
      }
    }
    auto t = j.find("type");
    if (t == j.end()) Fail("node " + std::to_string(index) + " has no type");
    const std::string& typeName = Text(*t, "a node type");
    const TaskType* type = TaskRegistry::Find(typeName);
    if (!type) Fail("node " + std::to_string(index) + ": unknown task type " + runtime::QuotedText(typeName));
    const std::string where = "node " + std::to_string(index) + " (" + typeName + ")";

    // The node is stored before its children are read, which puts a parent ahead of its
    // descendants. The guarded_ list grows in step, so both share one index.
    out_.nodes_.emplace_back();
    out_.guarded_.push_back(0);
    {
      // This reference stays inside the block: the recursion below appends to the same list, which
      // may move its elements.
      ExternalBehavior::Node& n = out_.nodes_.back();
      n.type = type;
      n.kind = type->kind;
      n.startsNothing = type->startsNothing;
      n.endsNothing = type->endsNothing;
      n.plainSequence = type->plainSequence;
      n.plainSelector = type->plainSelector;
      n.size = type->size;
      n.parent = parent;
      n.childIndex = childIndex;
      n.depth = depth;
    }
    if (depth > out_.maxDepth_) out_.maxDepth_ = depth;

    const bool composite = type->kind == TaskKind::Composite;
    AbortType abort = AbortType::None;
    if (auto a = j.find("abort"); a != j.end()) {
      if (!composite) Fail(where + ": only a composite has an abort type");
      auto parsed = AbortFromName(Text(*a, where + ": the abort type"));
      if (!parsed) Fail(where + ": unknown abort type");
      abort = *parsed;
    }
    out_.nodes_[index].abort = abort;
    // One flag for the whole tree, set as soon as a single composite has an abort type.
    if (abort != AbortType::None) out_.watches_ = true;

    if (auto f = j.find("fields"); f != j.end()) Fields(*f, *type, index, where);

    const Json* kids = nullptr;
    if (auto c = j.find("children"); c != j.end()) {
      if (!c->is_array()) Fail(where + ": 'children' is not an array");
      kids = &*c;
    }
    const size_t count = kids ? kids->size() : 0;
    if (composite && count == 0) Fail(where + ": a composite needs a child");
    if (!composite && count > 0) Fail(where + (type->kind == TaskKind::Action ? ": an action" : ": a conditional") +
                                      " has no children");
    // Checked before the reserve, so an oversized array is refused without allocating for it.
    if (count > static_cast<size_t>(ExternalBehavior::kMaxNodes)) Fail("more than 2048 nodes");
    // Children are listed together; each child's subtree follows it.
    std::vector<int> childNodes;
    childNodes.reserve(count);
    // Indices are collected locally because each call appends its own children to children_. In
    // the example above A adds 2 first, then the root adds 1 and 3 as one unbroken run, giving 2,
    // 1, 3 with the root's firstChild at 1.
    for (size_t i = 0; i < count; ++i) childNodes.push_back(Node((*kids)[i], index, static_cast<int>(i), depth + 1));
    // Looked up afresh, since the recursion may have moved the nodes.
    ExternalBehavior::Node& n = out_.nodes_[index];
    n.firstChild = static_cast<int>(out_.children_.size());
    n.childCount = static_cast<int>(count);
    out_.children_.insert(out_.children_.end(), childNodes.begin(), childNodes.end());
    n.subtreeEnd = static_cast<int>(out_.nodes_.size());
    if (count > 0) {
      const ExternalBehavior::Node& g = out_.nodes_[static_cast<size_t>(childNodes[0])];
      // Marks a plain sequence whose first child is a conditional that neither starts nor ends
      // anything; other nodes keep 0.
      out_.guarded_[index] =
          n.plainSequence && g.kind == TaskKind::Conditional && g.startsNothing && g.endsNothing ? 1 : 0;
    }
    return index;
  }

  // Stores a node's assignments as one run, given by firstField and fieldCount; this holds because
  // nothing here recurses into another node. The JSON library iterates an object by sorted key, so
  // the run is in key order, not in the order of the text.
  void Fields(const Json& fields, const TaskType& type, int index, const std::string& where) {
    if (!fields.is_object()) Fail(where + ": 'fields' is not an object");
    if (fields.size() > static_cast<size_t>(ExternalBehavior::kMaxFieldsPerNode)) {
      Fail(where + ": more than 32 fields");
    }
    ExternalBehavior::Node& n = out_.nodes_[index];
    n.firstField = static_cast<int>(out_.assignments_.size());
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const FieldInfo* field = type.FindField(it.key());
      if (!field) Fail(where + ": unknown field " + runtime::QuotedText(it.key(), 40));
      out_.assignments_.push_back({field, Value(*field, it.value(), where + "." + field->name)});
    }
    out_.nodes_[index].fieldCount = static_cast<int>(out_.assignments_.size()) - out_.nodes_[index].firstField;
  }

  static int64_t Integer(const Json& v, const std::string& where) {
    // The library keeps non-negative integers as unsigned, so they are tested first:
    // 9223372036854775808 is refused here instead of wrapping to a negative number. A value
    // written as 1.0 is a float and is refused below.
    if (v.is_number_unsigned()) {
      const uint64_t u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail(where + " is out of range");
      return static_cast<int64_t>(u);
    }
    if (!v.is_number_integer()) Fail(where + " is not an integer");
    return v.get<int64_t>();
  }

  FieldValue Value(const FieldInfo& f, const Json& v, const std::string& where) {
    FieldValue out;
    switch (f.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) Fail(where + " is not a boolean");
        out.b = v.get<bool>();
        break;
      case FieldKind::Int:
        out.i = Integer(v, where);
        if (out.i < f.minValue || out.i > f.maxValue) Fail(where + " is out of range");
        break;
      case FieldKind::Float: {
        if (!v.is_number()) Fail(where + " is not a number");
        out.d = v.get<double>();
        // The value is held as a double, so a single-precision field needs its own bound: 1e39 is
        // finite but above FLT_MAX, and fails there while a double field takes it.
        if (!std::isfinite(out.d) || (f.singlePrecision && std::fabs(out.d) > FLT_MAX)) {
          Fail(where + " is out of range");
        }
        break;
      }
      case FieldKind::String:
        out.s = Text(v, where);
        break;
      case FieldKind::Enum:
        // Without listed enumerators only the numeric range can be checked. With them, a value may
        // be given by name or by number, but must be one of those listed.
        if (f.enumerators.empty()) {
          out.i = Integer(v, where);
          if (out.i < f.minValue || out.i > f.maxValue) Fail(where + " is out of range");
        } else if (v.is_string()) {
          const std::string& name = Text(v, where);
          bool found = false;
          for (const auto& [n, value] : f.enumerators) {
            if (n == name) {
              out.i = value;
              found = true;
              break;
            }
          }
          if (!found) Fail(where + ": unknown value " + runtime::QuotedText(name, 40));
        } else {
          out.i = Integer(v, where);
          bool found = false;
          for (const auto& e : f.enumerators) found = found || e.second == out.i;
          if (!found) Fail(where + ": unknown value " + std::to_string(out.i));
        }
        break;
      case FieldKind::Variable: {
        // Null is accepted as a field left unbound: no variable is looked up and the result stays
        // as constructed.
        if (v.is_null()) break;
        if (!v.is_object() || v.size() != 1 || !v.contains("var")) Fail(where + " is not a variable binding");
        const std::string& name = Text(v["var"], where + ": the variable name");
        out.variable = out_.FindVariable(name);
        if (out.variable < 0) Fail(where + ": undeclared variable " + runtime::QuotedText(name, 40));
        break;
      }
    }
    return out;
  }

  // Composites and conditionals first, actions after: every tick walks the
  // one part (aborts, the running path) and of the other mostly one leaf.
  void Layout() {
    size_t offset = 0;
    size_t align = alignof(std::max_align_t);
    // Places either the actions or everything else, continuing from the offset where the previous
    // pass stopped.
    const auto place = [&](bool actions) {
      for (ExternalBehavior::Node& n : out_.nodes_) {
        if ((n.type->kind == TaskKind::Action) != actions) continue;
        const size_t a = n.type->align;
        if (a > align) align = a;
        // Rounds up to the next multiple of the task's alignment: offset 20 with alignment 8 gives
        // 27 / 8 * 8 = 24.
        offset = (offset + a - 1) / a * a;
        n.offset = offset;
        offset += n.type->size;
      }
    };
    place(false);
    // The end of the last non-action task, before any padding that the first action may need.
    out_.hotTasksSize_ = offset;
    place(true);
    out_.tasksSize_ = offset;
    out_.tasksAlign_ = align;
  }

  ExternalBehavior& out_;
};

// Linear search returning the index that bindings store, or -1 when the name is not declared.
int ExternalBehavior::FindVariable(std::string_view variableName) const {
  for (size_t i = 0; i < variables_.size(); ++i) {
    if (variables_[i].name == variableName) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<const ExternalBehavior> ExternalBehavior::Parse(std::string name, std::string_view json,
                                                                std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<const ExternalBehavior> {
    if (error) *error = why;
    return nullptr;
  };
  if (json.size() > kMaxTextBytes) return fail("the tree is larger than 1 MiB");
  if (!runtime::JsonNestingWithin(json, kMaxJsonNesting)) return fail("the tree is nested too deeply");
  // With exceptions turned off here, malformed text comes back as a discarded value, which the
  // next line tests.
  Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded()) return fail("the tree is not valid JSON");
  auto tree = std::make_shared<ExternalBehavior>();
  tree->name_ = std::move(name);
  try {
    TreeParser(*tree).Run(doc);
  } catch (const ParseError& e) {
    return fail(e.what());
  }
  return tree;
}

// The callback runs on failure too, with a null tree, after the reason has been logged.
void ExternalBehavior::LoadAsync(std::string_view key,
                                 std::function<void(std::shared_ptr<const ExternalBehavior>)> done) {
  AssetHandle handle = AssetCatalogue::LoadAssetAsync(key);
  // The key is copied into the closure because the caller's view may be gone when the load
  // completes.
  handle.OnCompleted([key = std::string(key), done = std::move(done)](const AssetHandle& h) {
    std::shared_ptr<const ExternalBehavior> tree;
    std::string error;
    if (auto* text = h.ResultAs<TextAsset>()) {
      const auto& bytes = text->bytes();
      tree = Parse(key, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
    } else if (h.Status() == AsyncOperationStatus::Succeeded) {
      error = "it is no text asset";
    } else {
      error = h.operation() ? h.operation()->error() : "not loaded";
    }
    // Released only after Parse has returned, since the text was read in place from the asset's
    // bytes.
    if (h.Status() == AsyncOperationStatus::Succeeded) AssetCatalogue::Release(h);
    if (!tree) Log::Error("behaviour tree " + runtime::QuotedText(key) + " not loaded: " + error);
    if (done) done(std::move(tree));
  });
}

}  // namespace engine::behavior
