// Tree assets: typed fields, variables bound by name, the bounds and refusals
// of downloaded data, and loading through the asset catalogue.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "tests/engine/behavior/TreeTestSupport.h"

namespace treetest {
namespace {

using engine::behavior::BehaviorTree;
using engine::behavior::ExternalBehavior;

// Only these two variables are declared in a probe tree, so a binding to another name, such as
// "_other" among the refusals, makes the parse fail.
const char* kProbeVariables = R"([{"name":"_counter","type":"SharedCounter"},{"name":"_name","type":"SharedName"}])";

// Takes the inside of the fields object without its braces, so "_count":-7 becomes
// "fields":{"_count":-7}. The three closing braces end the fields, the root node and the document.
std::string ProbeTree(const std::string& fields) {
  return std::string(R"({"variables":)") + kProbeVariables + R"(,"root":{"type":"FieldProbe","fields":{)" + fields +
         "}}}";
}

class TreeAssets : public TreeTest {
 protected:
  // Builds a fresh object and tree on each call and returns the probe made by enabling it.
  // Variables go in before EnableBehavior because that is when fields are bound. Last() is cleared
  // first, so a probe from an earlier call can't pass for a new one; null means none was made,
  // which is why callers assert on the result.
  FieldProbe* Instantiate(const std::string& json) {
    auto* go = engine::GameObject::Create("Probe");
    bt_ = go->AddComponent<BehaviorTree>();
    bt_->SetExternalBehavior(ParseTree(json));
    for (auto& [name, value] : variables_) bt_->SetVariable(name, value);
    FieldProbe::Last() = nullptr;
    bt_->EnableBehavior();
    return FieldProbe::Last();
  }
  // The component of the latest Instantiate call, kept so that a test can change, restart or
  // disable it afterwards.
  BehaviorTree* bt_ = nullptr;
  // Handed to the component by Instantiate before it is enabled. These references keep the
  // variables alive as well, so a test about lifetime must clear them.
  std::vector<std::pair<std::string, engine::behavior::SharedVariablePtr>> variables_;
};

TEST_F(TreeAssets, FieldsTakeTheirTypedValues) {
  FieldProbe* p = Instantiate(ProbeTree(
      R"("_flag":true,"_count":-7,"_small":255,"_length":1.5,"_precise":0.25,"_text":"hello","_mood":"Angry")"));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->_flag);
  EXPECT_EQ(p->_count, -7);
  // 255 is the largest value this field takes; 256 is refused as out of range in the table below.
  EXPECT_EQ(p->_small, 255);
  EXPECT_FLOAT_EQ(p->_length, 1.5f);
  EXPECT_DOUBLE_EQ(p->_precise, 0.25);
  EXPECT_EQ(p->_text, "hello");
  EXPECT_EQ(p->_mood, Mood::Angry);
  // An enumeration may also be given by its value.
  p = Instantiate(ProbeTree(R"("_mood":4)"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->_mood, Mood::Angry);
}

TEST_F(TreeAssets, VariablesAreBoundByNameAndSharedWithTheCaller) {
  auto counter = std::make_shared<SharedCounter>();
  counter->Value = 7;
  variables_ = {{"_counter", counter}};
  FieldProbe* p = Instantiate(
      ProbeTree(R"("_counter":{"var":"_counter"},"_name":{"var":"_name"},"_counterAt":{"var":"_counter"})"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->_counter, counter) << "the very variable that was set";
  EXPECT_EQ(p->_counterAt, counter.get()) << "a plain pointer binding too";
  ASSERT_NE(p->_name, nullptr) << "a variable not set is made empty of its kind";
  EXPECT_EQ(p->_name->Value, "");
  // Task and caller share one object, so a write made after binding is seen through the field
  // without setting the variable again.
  counter->Value = 9;
  EXPECT_EQ(p->_counter->Value, 9);
}

TEST_F(TreeAssets, AKindMismatchLeavesTheBindingEmpty) {
  // Set with the wrong kind: the field of the declared kind stays empty.
  variables_ = {{"_counter", std::make_shared<SharedName>()}};
  FieldProbe* p = Instantiate(ProbeTree(R"("_counter":{"var":"_counter"},"_counterAt":{"var":"_counter"})"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->_counter, nullptr);
  EXPECT_EQ(p->_counterAt, nullptr);
  // A field bound to a variable declared of another kind stays empty too.
  variables_.clear();
  // The parser accepts this binding, since the variable is declared; the difference in kind ends
  // in a null field and not in a refused load.
  p = Instantiate(ProbeTree(R"("_name":{"var":"_counter"})"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->_name, nullptr);
}

TEST_F(TreeAssets, VariablesSetLaterReachOnlyTheNextInstantiation) {
  FieldProbe* p = Instantiate(ProbeTree(R"("_counter":{"var":"_counter"})"));
  ASSERT_NE(p, nullptr);
  auto later = std::make_shared<SharedCounter>();
  bt_->SetVariable("_counter", later);
  // The running probe keeps the empty counter made for it when it was instantiated.
  EXPECT_NE(p->_counter, later);
  // Disabling ends the instance and enabling makes a new one, which picks up the later variable.
  // The probe is therefore read from Last() again and not through p.
  bt_->DisableBehavior();
  FieldProbe::Last() = nullptr;
  bt_->EnableBehavior();
  ASSERT_NE(FieldProbe::Last(), nullptr);
  EXPECT_EQ(FieldProbe::Last()->_counter, later);
}

// A task's plain pointer stays good however the component's own reference
// changes, up to the instance's end, which lets the variable go.
TEST_F(TreeAssets, AnInstanceHoldsItsVariablesUntilItEnds) {
  auto counter = std::make_shared<SharedCounter>();
  counter->Value = 7;
  // A weak pointer watches the counter without keeping it alive, so expired() tells exactly when
  // the last owner lets go.
  const std::weak_ptr<SharedCounter> held = counter;
  // The counter is moved in, so that the test keeps no owning reference of its own.
  variables_ = {{"_counter", std::move(counter)}};
  FieldProbe* p = Instantiate(ProbeTree(R"("_counterAt":{"var":"_counter"},"_name":{"var":"_name"})"));
  ASSERT_NE(p, nullptr);
  variables_.clear();
  // With variables_ cleared and the component given another counter, the instance is the only
  // owner left of the first one, and the task's plain pointer depends on it.
  bt_->SetVariable("_counter", std::make_shared<SharedCounter>());
  Frame();
  ASSERT_FALSE(held.expired());
  EXPECT_EQ(p->_counterAt, held.lock().get());
  EXPECT_EQ(p->_counterAt->Value, 7);
  bt_->Restart();
  Frame();
  EXPECT_FALSE(held.expired()) << "a restart keeps the instance";
  bt_->DisableBehavior();
  EXPECT_TRUE(held.expired());
}

// Wraps one leaf in levels - 1 sequences. Chain(1) is the bare leaf, and Chain(32) is 31 sequences
// and a leaf, the deepest tree that loads.
std::string Chain(int levels) {
  std::string s = A("leaf");
  for (int i = 1; i < levels; ++i) s = Seq({s});
  return Root(s);
}

// One sequence over nodes - 1 leaves, so the total includes the root. It needs nodes to be at
// least 2, as a composite without children is refused.
std::string Wide(int nodes) {
  std::vector<std::string> kids(static_cast<size_t>(nodes - 1), A("k"));
  return Root(Seq(kids));
}

// One document that must not load. The text in what also becomes the test's name, so two entries
// must still differ once their punctuation and spaces are turned into underscores.
struct Refusal {
  const char* what;
  std::string json;
  const char* error;  // a fragment of the reason
};

// The entries on size go one past the limit: 33 levels, 2049 nodes, 33 fields, 257 bytes. The last
// entry meets a separate limit on JSON nesting, which has to be loose enough for a tree of 33
// levels to reach the tree's own depth check.
const Refusal kRefusals[] = {
    {"not JSON", "{\"root\":", "not valid JSON"},
    {"not an object", "[]", "not a JSON object"},
    {"no root", R"({"variables":[]})", "no root"},
    {"unknown member", R"({"root":{"type":"TestAction"},"extra":1})", "unknown member 'extra'"},
    {"unknown node member", R"({"root":{"type":"TestAction","code":"x"}})", "unknown member 'code'"},
    {"unknown type", R"({"root":{"type":"Parallel","children":[{"type":"TestAction"}]}})",
     "unknown task type 'Parallel'"},
    {"unknown field", R"({"root":{"type":"TestAction","fields":{"_speed":1}}})", "unknown field '_speed'"},
    {"field of the wrong kind", ProbeTree(R"("_length":"long")"), "not a number"},
    {"integer out of range", ProbeTree(R"("_small":256)"), "out of range"},
    {"integer as a fraction", ProbeTree(R"("_count":1.5)"), "not an integer"},
    {"float out of range", ProbeTree(R"("_length":1e300)"), "out of range"},
    {"unknown enumerator", ProbeTree(R"("_mood":"Sleepy")"), "unknown value 'Sleepy'"},
    {"unknown enumerator value", ProbeTree(R"("_mood":2)"), "unknown value 2"},
    {"undeclared variable", ProbeTree(R"("_counter":{"var":"_other"})"), "undeclared variable '_other'"},
    {"a value for a variable field", ProbeTree(R"("_counter":3)"), "not a variable binding"},
    {"unknown variable kind", R"({"variables":[{"name":"v","type":"SharedPawn"}],"root":{"type":"TestAction"}})",
     "unknown type 'SharedPawn'"},
    {"variable declared twice",
     R"({"variables":[{"name":"v","type":"SharedName"},{"name":"v","type":"SharedName"}],"root":{"type":"TestAction"}})",
     "declared twice"},
    {"composite without a child", R"({"root":{"type":"Sequence","children":[]}})", "a composite needs a child"},
    {"leaf with children", R"({"root":{"type":"Selector","children":[{"type":"TestAction","children":[{"type":"TestAction"}]}]}})",
     "an action has no children"},
    {"abort type on a leaf", R"({"root":{"type":"TestConditional","abort":"Self"}})", "only a composite"},
    {"unknown abort type", R"({"root":{"type":"Sequence","abort":"Everything","children":[{"type":"TestAction"}]}})",
     "unknown abort type"},
    {"33 levels", Chain(33), "deeper than 32"},
    {"2049 nodes", Wide(2049), "more than 2048 nodes"},
    {"33 fields", [] {
       // Joins "f0":1 to "f32":1, which is 33 fields, with no comma before the first. The
       // std::string is needed because two character pointers can't be added.
       std::string f;
       for (int i = 0; i < 33; ++i) f += (i ? "," : "") + std::string("\"f") + std::to_string(i) + "\":1";
       return R"({"root":{"type":"TestAction","fields":{)" + f + "}}}";
     }(),
     "more than 32 fields"},
    {"a 257-byte string", Root(A(std::string(257, 'x'))), "longer than 256 bytes"},
    {"deep JSON", std::string(200, '[') + std::string(200, ']'), "nested too deeply"},
};

class TreeRefusals : public TreeTest, public ::testing::WithParamInterface<Refusal> {};

// A refusal is reported by a null result and a filled error string. Only a fragment is compared,
// so the message may also say where in the tree the fault lies.
TEST_P(TreeRefusals, FailTheLoadWithAReason) {
  std::string error;
  EXPECT_EQ(ExternalBehavior::Parse("Bad", GetParam().json, &error), nullptr);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Trees, TreeRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so "33
                           // levels" becomes 33_levels.
                           for (const char* c = info.param.what; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

TEST_F(TreeAssets, TreesAtTheBoundsLoadAndRun) {
  // These are the largest sizes accepted, each one below its entry in the refusals: 32 levels,
  // 2048 nodes and a string of 256 bytes.
  for (const std::string& json : {Chain(32), Wide(2048), Root(A(std::string(256, 'x')))}) {
    std::string error;
    auto tree = ExternalBehavior::Parse("Edge", json, &error);
    ASSERT_NE(tree, nullptr) << error;
    auto* bt = engine::GameObject::Create("Edge")->AddComponent<BehaviorTree>();
    bt->SetExternalBehavior(tree);
    bt->EnableBehavior();
    Frame();
    EXPECT_TRUE(bt->IsRunning());
  }
}

// Each task gets its own aligned room in the instance, the composites and
// conditionals ahead of every action, whatever order the asset lists them in.
TEST_F(TreeAssets, TasksGetDisjointAlignedRoomCompositesAndConditionalsFirst) {
  // Probes stand among the other actions so that tasks of different types, with their own size and
  // alignment, share one layout.
  const std::string probe = R"({"type":"FieldProbe","fields":{"_text":"t"}})";
  for (const std::string& json :
       {Root(A("only")), Root(Seq({C("c"), A("a")})),
        Root(Sel({A("a1"), probe, L("l", {C("c1"), probe, A("a2")}), Seq({C("c2"), C("c3")}, "Self"), A("a3")})),
        Wide(40)}) {
    const auto tree = ParseTree(json);
    ASSERT_NE(tree, nullptr);
    const auto& nodes = tree->nodes();
    // Each room is the half-open byte range from a task's offset to its offset plus size.
    std::vector<std::pair<size_t, size_t>> rooms;
    for (const ExternalBehavior::Node& n : nodes) {
      EXPECT_EQ(n.offset % n.type->align, 0u) << json;
      EXPECT_LE(n.offset + n.type->size, tree->tasksSize()) << json;
      // hotTasksSize is the border between the two groups: actions start at or after it, and the
      // other tasks end at or before it.
      if (n.type->kind == engine::behavior::TaskKind::Action) {
        EXPECT_GE(n.offset, tree->hotTasksSize()) << json;
      } else {
        EXPECT_LE(n.offset + n.type->size, tree->hotTasksSize()) << json;
      }
      // An aligned offset gives an aligned address only if the block's own alignment is a multiple
      // of the type's.
      EXPECT_EQ(tree->tasksAlign() % n.type->align, 0u) << json;
      rooms.emplace_back(n.offset, n.offset + n.type->size);
    }
    // Once sorted by start, comparing neighbours is enough to rule out an overlap. Rooms may
    // touch, as 0 to 16 and 16 to 40 do.
    std::sort(rooms.begin(), rooms.end());
    for (size_t i = 1; i < rooms.size(); ++i) EXPECT_LE(rooms[i - 1].second, rooms[i].first) << json;
    // And they run from there.
    auto* bt = engine::GameObject::Create("Laid")->AddComponent<BehaviorTree>();
    bt->SetExternalBehavior(tree);
    bt->EnableBehavior();
    Frame();
    Frame();
    EXPECT_TRUE(bt->IsRunning()) << json;
  }
}

TEST_F(TreeAssets, AssetsLoadThroughTheCatalogueOnce) {
  engine::AssetCatalogue::RegisterText("Trees/Good", Root(A("g")));
  engine::AssetCatalogue::RegisterText("Trees/Bad", R"({"root":{"type":"Nope"}})");
  engine::LogCapture logs;
  std::map<std::string, std::shared_ptr<const ExternalBehavior>> got;
  int calls = 0;
  for (const char* key : {"Trees/Good", "Trees/Bad", "Trees/Missing"}) {
    // The callback takes its own copy of the key because it may run on a later frame, when the
    // loop's variable is gone. The counter and the map are held by reference and must outlive the
    // loads.
    ExternalBehavior::LoadAsync(key, [&, key = std::string(key)](std::shared_ptr<const ExternalBehavior> tree) {
      ++calls;
      got[key] = std::move(tree);
    });
  }
  EXPECT_EQ(calls, 1) << "an unlisted key answers at once";
  Frame();
  // The count matters as much as the map: indexing got with an absent key yields null too, so a
  // null entry alone would not prove that an answer came.
  EXPECT_EQ(calls, 3);
  ASSERT_NE(got["Trees/Good"], nullptr);
  EXPECT_EQ(got["Trees/Good"]->name(), "Trees/Good");
  EXPECT_EQ(got["Trees/Bad"], nullptr);
  EXPECT_EQ(got["Trees/Missing"], nullptr);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "'Trees/Bad' not loaded: node 0: unknown task type 'Nope'"), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "'Trees/Missing' not loaded"), 1u);
  // The parsed tree stands on its own and needs the catalogue's text no longer.
  EXPECT_EQ(engine::AssetCatalogue::UseCount("Trees/Good"), 0) << "the text is given back once parsed";

  // One description serves many trees.
  auto* bt = engine::GameObject::Create("User")->AddComponent<BehaviorTree>();
  bt->SetExternalBehavior(got["Trees/Good"]);
  bt->EnableBehavior();
  // Awake and start both run inside EnableBehavior, before a frame has passed.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"g.OnAwake", "g.OnStart"}));
}

}  // namespace
}  // namespace treetest
