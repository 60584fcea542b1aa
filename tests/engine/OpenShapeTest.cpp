// Argument shapes: which lists a declared shape takes, how each element
// matches (as Any::TryGet reads it), and how a refusal names both shapes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/OpenShape.h"
#include "engine/TypeInfo.h"
#include "engine/Transform.h"

namespace enginetest {

// Stands outside the unnamed namespace, so its printed name is enginetest::ShapedRecord, as the
// expected refusal texts spell it; inside, the name would carry the unnamed namespace too.
struct ShapedRecord {
  int value = 0;
};

namespace {

using engine::Any;
using engine::AnyArgs;
using engine::AnyList;
using engine::ArgShape;

// Lets the Rest case show that a shared_ptr to a derived class matches an element declared as a
// shared_ptr to its base.
struct ShapedDerived : ShapedRecord {};

TEST(engine_OpenShape, EachFormTakesItsListsAndRefusesTheOthers) {
  using namespace engine::args;
  const auto record = std::make_shared<ShapedRecord>();
  const struct {
    const char* what;
    ArgShape shape;
    // Whole argument lists: std::nullopt is no list at all, AnyList{} a list of none, and Any() a
    // null element inside one. A shape without elements takes the first two alike. Types match
    // without widening: Any(7) holds an int, so the int64_t shape refuses it. An Opt group counts
    // as one unit, so a record followed by "no" alone is refused, while the record with "no" and
    // "yes" passes.
    std::vector<AnyArgs> takes, refuses;
  } cases[] = {
      {"nothing", ArgShape::Of<>(), {std::nullopt, AnyList{}}, {AnyList{Any(1)}}},
      {"one value, exact type",
       ArgShape::Of<int64_t>(),
       {AnyList{Any(int64_t{7})}},
       {std::nullopt, AnyList{Any(7)}, AnyList{Any(int64_t{1}), Any(int64_t{2})}, AnyList{Any()}}},
      {"trailing optional elements",
       ArgShape::Of<std::string, Opt<int32_t>, Opt<bool>>(),
       {AnyList{Any("a")}, AnyList{Any("a"), Any(int32_t{1})}, AnyList{Any("a"), Any(int32_t{1}), Any(true)}},
       {AnyList{}, AnyList{Any("a"), Any(true)}}},
      {"a group given whole",
       ArgShape::Of<std::shared_ptr<ShapedRecord>, Opt<std::string, std::string>>(),
       {AnyList{Any(record)}, AnyList{Any(record), Any("no"), Any("yes")}, AnyList{Any(std::shared_ptr<ShapedRecord>())}},
       {AnyList{Any(record), Any("no")}, AnyList{Any("title"), Any("body")}}},
      {"alternatives",
       ArgShape::Of<OneOf<Args<>, Args<int64_t, std::vector<int64_t>>>>(),
       {std::nullopt, AnyList{Any(int64_t{1}), Any(std::vector<int64_t>{2})}},
       {AnyList{Any(int64_t{1})}}},
      {"either type, null, anything",
       ArgShape::Of<Either<int32_t, int64_t>, Nullable<bool>, Anything>(),
       {AnyList{Any(int32_t{1}), Any(), Any("x")}, AnyList{Any(int64_t{1}), Any(false), Any()}},
       {AnyList{Any(1.0f), Any(true), Any()}}},
      {"any number of a kind",
       ArgShape::Of<std::function<void()>, Rest<std::shared_ptr<ShapedRecord>>>(),
       {AnyList{Any(std::function<void()>())},
        AnyList{Any(std::function<void()>()), Any(record), Any(std::make_shared<ShapedDerived>())}},
       {AnyList{}, AnyList{Any(std::function<void()>()), Any(int64_t{1})}}},
  };
  for (const auto& c : cases) {
    for (const AnyArgs& args : c.takes) EXPECT_TRUE(c.shape.Accepts(args)) << c.what << ": " << ArgShape::Describe(args);
    for (const AnyArgs& args : c.refuses)
      EXPECT_FALSE(c.shape.Accepts(args)) << c.what << ": " << ArgShape::Describe(args);
  }
}

TEST_F(EngineTest, OpenShapeEngineObjectsMatchByKindAndAGoneOneStillCountsAsTheOpeners) {
  const ArgShape shape = ArgShape::Of<engine::Ref<engine::Transform>>();
  engine::GameObject* go = engine::GameObject::Create("anchor");
  EXPECT_TRUE(shape.Accepts(AnyList{Any(engine::Ref<engine::Transform>(go->transform()))}));
  EXPECT_FALSE(shape.Accepts(AnyList{Any(go)})) << "a game object is not a transform";
  EXPECT_TRUE(shape.Accepts(AnyList{Any()}));
  // Filled before the destroy, so the list carries a reference that goes stale inside it. The
  // shape must still take it, because the element is of the declared kind even though its object
  // is gone.
  const AnyList gone{Any(engine::Ref<engine::Transform>(go->transform()))};
  engine::Object::DestroyImmediate(go);
  EXPECT_TRUE(shape.Accepts(gone));
}

TEST(engine_OpenShape, ARefusalNamesTheClassAndBothShapesAndIsCounted) {
  using engine::args::Opt;
  // Static storage keeps this address valid after the test returns; Find and Refuses look the
  // class up by that address.
  static const engine::TypeInfo window{"UIPopup_Shaped", nullptr};
  engine::OpenShapes::Declare(window, ArgShape::Of<std::shared_ptr<ShapedRecord>, Opt<std::string, std::string>>());
  EXPECT_EQ(engine::OpenShapes::Find(&window)->Describe(),
            "[std::shared_ptr<enginetest::ShapedRecord>] or [std::shared_ptr<enginetest::ShapedRecord>, std::string, "
            "std::string]");
  std::vector<std::string> heard;
  // The hook writes into the local heard by reference, so it must be taken down before heard goes
  // out of scope, as the empty hook set further on does.
  engine::OpenShapes::SetRefusalHook([&heard](const std::string& line) { heard.push_back(line); });
  engine::LogCapture capture;
  // Checked as a difference, since earlier refusals in the same process may already have raised
  // the total.
  const size_t before = engine::OpenShapes::RefusalCount();
  EXPECT_FALSE(engine::OpenShapes::Refuses(&window, AnyList{Any(std::make_shared<ShapedRecord>())}));
  // Four elements fit neither form, which have one or three, and "title" is no record. The list
  // also carries an int64_t, a function and a null, which pins how the message spells each of
  // them.
  EXPECT_TRUE(engine::OpenShapes::Refuses(
      &window, AnyList{Any("title"), Any(int64_t{300}), Any(std::function<void(bool)>()), Any()}));
  engine::OpenShapes::SetRefusalHook({});
  const std::string line =
      "UIPopup_Shaped opens on [std::shared_ptr<enginetest::ShapedRecord>] or [std::shared_ptr<enginetest::ShapedRecord>, "
      "std::string, std::string], not on [std::string, long, std::function<void (bool)>, null]: it stays shut";
  EXPECT_EQ(heard, std::vector<std::string>{line});
  EXPECT_EQ(capture.Count(engine::LogType::Error, line), 1u);
  EXPECT_EQ(engine::OpenShapes::RefusalCount(), before + 1);
  // A class that declared nothing is not judged here (its census names it).
  static const engine::TypeInfo undeclared{"UIPopup_Undeclared", nullptr};
  EXPECT_FALSE(engine::OpenShapes::Refuses(&undeclared, AnyList{Any(1)}));
  // A second declaration of a class is a fault the census reports.
  engine::OpenShapes::Declare(window, ArgShape::Of<>());
  // The whole list is compared, so another class declared twice in the same process would fail
  // this as well.
  EXPECT_EQ(engine::OpenShapes::DeclaredTwice(), std::vector<std::string>{"UIPopup_Shaped"});
}

}  // namespace
}  // namespace enginetest
