/*
 * Exercises free helper functions in two groups: those that act on engine objects and those that
 * work on plain vectors and containers. The object tests build small hierarchies on a freshly
 * reset engine and run a Tick where destruction has to take effect. The vector and container tests
 * need no engine state. Throughout, null pointers, missing entries and empty input get a quiet
 * default instead of an error; changing a dictionary while walking it is the exception and throws.
 */
#include "framework/ExtensionsObjects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ExtensionsCollections.h"

namespace ext = Arvelin::Extensions;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

class Marker : public engine::Behaviour {
  VORN_ENGINE_TYPE(Marker, engine::Behaviour)
};
// Never attached to an object, so asking for it shows the answer for a missing component.
class Other : public engine::Behaviour {
  VORN_ENGINE_TYPE(Other, engine::Behaviour)
};

// Resets the engine on both sides of a test, so that objects left by one cannot be found by the
// next. Layer names have a reset call of their own, needed because one test registers a name.
class ObjectExtensions : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    engine::Engine::Reset();
    engine::LayerMask::ResetNames();
  }
  static GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
};

}  // namespace

TEST_F(ObjectExtensions, ShowAndHideChangeOnlyWhatDiffers) {
  GameObject* go = GameObject::Create("A");
  ext::Show(go);
  EXPECT_TRUE(go->activeSelf());
  ext::Hide(go);
  ext::Hide(go);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(ext::IsHide(go->transform()));
  Marker* marker = go->AddComponent<Marker>();
  ext::Show(marker);  // on an inactive object: makes it active
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(ext::IsShow(go->transform()));
  marker->SetEnabled(false);
  // The component form acts on the object that holds the component, not on the component's enabled
  // flag. The cast chooses the overload for the base type.
  ext::SetActive(static_cast<engine::Component*>(marker), false);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(marker->enabled());  // the component's own flag is left alone
  ext::SetActive(go->transform(), true);
  EXPECT_TRUE(go->activeSelf());
  ext::Hide(go->transform());
  EXPECT_FALSE(go->activeSelf());
  // Own flag, not the effective one.
  GameObject* parent = GameObject::Create("P");
  GameObject* child = Child(parent, "C");
  ext::Hide(parent);
  EXPECT_TRUE(ext::IsShow(child->transform()));
  // The cast gives the null pointer a type, which selects the GameObject form.
  ext::Show(static_cast<GameObject*>(nullptr));
  EXPECT_FALSE(ext::IsShow(nullptr));
  // Null is neither shown nor hidden, so IsHide cannot be replaced by the negation of IsShow.
  EXPECT_FALSE(ext::IsHide(nullptr));
}

TEST_F(ObjectExtensions, ARectangleTakesTheCanvasAwareFormWithoutTheUIHeader) {
  // This file does not include the UI half of the extensions; the overload
  // chosen must not depend on that.
  GameObject* go = GameObject::Create("Panel");
  engine::RectTransform* rect = engine::EnsureRectTransform(go);
  engine::Canvas* canvas = go->AddComponent<engine::Canvas>();
  // With a canvas on the object, hiding a rectangle switches the canvas off and leaves the object
  // active. Code that checks activeSelf afterwards would still see it as shown.
  ext::Hide(rect);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_TRUE(go->activeSelf());
  ext::Show(rect);
  EXPECT_TRUE(canvas->enabled());
}

TEST_F(ObjectExtensions, HierarchyPathAndChildren) {
  GameObject* root = GameObject::Create("Root");
  GameObject* panel = Child(root, "Panel");
  GameObject* button = Child(panel, "Button");
  // The path starts at the topmost parent and is joined with backslashes, whereas Find takes
  // forward slashes, so one cannot be passed to the other as it stands.
  EXPECT_EQ(ext::GetHierarchy(button), "Root\\Panel\\Button");
  EXPECT_EQ(ext::GetHierarchy(root), "Root");
  EXPECT_EQ(ext::GetHierarchy(nullptr), "");
  EXPECT_TRUE(ext::ExistsChild(root->transform()));
  EXPECT_FALSE(ext::ExistsChild(button->transform()));

  GameObject* a = Child(root, "Item");
  GameObject* b = Child(root, "Item");
  // Differs from the other two only in case, and has to survive the removal by name.
  GameObject* c = Child(root, "item");
  // Taken before the destruction, because the raw pointers may not be used to ask whether the
  // objects still exist.
  engine::Ref<GameObject> ra(a), rb(b), rc(c), rp(panel);
  ext::DestroyChildren(root->transform(), "Item");
  EXPECT_TRUE(ra);  // at the end of the frame
  engine::Engine::Tick(0.016f);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_TRUE(rc);
  ext::HideChildren(root->transform());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(c->activeSelf());
  // The list form skips null entries and handles the rest.
  ext::ShowChildren(std::vector<Transform*>{panel->transform(), nullptr});
  EXPECT_TRUE(panel->activeSelf());
  ext::HideChildren(std::vector<Transform*>{nullptr, c->transform()});
  EXPECT_FALSE(c->activeSelf());
  // Without a name every child goes, the hidden ones too.
  ext::DestroyChildren(root->transform());
  engine::Engine::Tick(0.016f);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(ObjectExtensions, FindComponentsByPath) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = Child(root, "A");
  GameObject* b = Child(a, "B");
  GameObject* deep = Child(b, "Deep");
  Marker* onB = b->AddComponent<Marker>();
  Marker* onDeep = deep->AddComponent<Marker>();
  Marker* onRoot = root->AddComponent<Marker>();
  // An empty path stands for the starting transform itself.
  EXPECT_EQ(ext::Find<Marker>(root->transform(), ""), onRoot);
  EXPECT_EQ(ext::Find<Marker>(root->transform(), "A/B"), onB);
  // Find looks only at the object the path names. A has no Marker, and the one on B below it is
  // not considered.
  EXPECT_EQ(ext::Find<Marker>(root->transform(), "A"), nullptr);
  EXPECT_EQ(ext::Find<Marker>(root->transform(), "Missing"), nullptr);
  EXPECT_EQ(ext::Find<Marker>(nullptr, "A"), nullptr);
  b->SetActive(false);
  EXPECT_EQ(ext::Find<Marker>(root->transform(), "A/B"), onB);  // inactive children are found
  // FindInChildren skips inactive objects.
  EXPECT_EQ(ext::FindInChildren<Marker>(root->transform(), "A"), nullptr);
  b->SetActive(true);
  // B and Deep both hold a Marker now; the one nearer the start is returned.
  EXPECT_EQ(ext::FindInChildren<Marker>(root->transform(), "A"), onB);
  onB->SetEnabled(false);
  // The search includes the object at the end of the path, as Deep holds the Marker itself.
  EXPECT_EQ(ext::FindInChildren<Marker>(root->transform(), "A/B/Deep"), onDeep);
  EXPECT_EQ(ext::FindInChildren<Marker>(root->transform(), "Nope"), nullptr);
  EXPECT_EQ(ext::GetSafeComponent<Marker>(deep), onDeep);
  EXPECT_EQ(ext::GetSafeComponent<Other>(deep), nullptr);
  EXPECT_EQ(ext::GetSafeComponent<Marker>(nullptr), nullptr);
}

TEST_F(ObjectExtensions, RecursiveLayerAndComponentRemoval) {
  // The helper takes a layer by name, so the name has to be registered before the call.
  engine::LayerMask::SetLayerName(9, "UI3D");
  GameObject* root = GameObject::Create("Root");
  GameObject* a = Child(root, "A");
  GameObject* b = Child(a, "B");
  // An inactive object in the middle of the work shows that both recursive helpers reach such
  // objects too.
  b->SetActive(false);
  ext::ChangeLayersRecursively(root->transform(), "UI3D");
  EXPECT_EQ(root->layer(), 9);
  EXPECT_EQ(a->layer(), 9);
  EXPECT_EQ(b->layer(), 9);

  root->AddComponent<Marker>();
  a->AddComponent<Marker>();
  a->AddComponent<Marker>();
  b->AddComponent<Marker>();
  ext::RemoveComponentRecursively<Marker>(root);
  EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
  // One component is removed per object, so A keeps the second of its two. No Tick is needed: the
  // removal shows at once, unlike the destruction of children.
  EXPECT_EQ(a->GetComponents<Marker>().size(), 1u);  // only the first one
  EXPECT_EQ(b->GetComponent<Marker>(), nullptr);
}

TEST_F(ObjectExtensions, TransformResetsAndCoordinates) {
  GameObject* parent = GameObject::Create("P");
  // The parent is moved away from the origin so that world and local positions differ and the
  // resets can be told apart.
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* go = Child(parent, "C");
  Transform* t = go->transform();
  t->SetPosition({1, 2, 3});
  ext::SetX(t, 9);
  EXPECT_EQ(t->position(), Vector3(9, 2, 3));
  ext::SetZ(t, 9);
  EXPECT_EQ(t->position(), Vector3(9, 2, 9));
  ext::SetY(t, -1);
  EXPECT_EQ(t->position(), Vector3(9, -1, 9));
  t->SetLocalScale({2, 2, 2});
  t->SetLocalRotation(engine::Quaternion::Euler({0, 90, 0}));
  ext::ResetWorldTM(t);
  EXPECT_EQ(t->position(), Vector3::zero());
  // The world position is zero under a parent at x = 10, so the local one is -10.
  EXPECT_EQ(t->localPosition(), Vector3(-10, 0, 0));
  EXPECT_EQ(t->localScale(), Vector3::one());
  t->SetLocalScale({3, 3, 3});
  ext::ResetTM(t);
  EXPECT_EQ(t->position(), Vector3::zero());
  EXPECT_EQ(t->localScale(), Vector3::one());
  ext::ResetLocalTM(t);
  EXPECT_EQ(t->localPosition(), Vector3::zero());
  EXPECT_EQ(t->localRotation(), engine::Quaternion::identity());
  ext::ResetTM(nullptr);
}

TEST(VectorExtensions, GroundPlaneHelpers) {
  // Distinct coordinates, so that a mixed-up axis shows in the results.
  const Vector3 v(3, 5, 4), t(1, 1, 1);
  // The result holds z and then y, so (3, 5, 4) becomes (4, 5, 0). With a second point the
  // difference is taken first: z is 4 - 1 = 3 and y is 5 - 1 = 4.
  EXPECT_EQ(ext::Vector2ToZY(v), Vector3(4, 5, 0));
  EXPECT_EQ(ext::Vector2ToZY(v, t), Vector3(3, 4, 0));
  EXPECT_EQ(ext::Vector2ToXZ(v), Vector3(3, 4, 0));
  EXPECT_EQ(ext::Vector2ToXZ(v, t), Vector3(2, 3, 0));
  EXPECT_EQ(ext::SqrDistanceToXZ(v), 25.0f);
  // Height is ignored: the differences are 2 in x and 3 in z, so 4 + 9 = 13. The full distance
  // below adds 4 in y, so 13 + 16 = 29.
  EXPECT_EQ(ext::SqrDistanceToXZ(v, t), 13.0f);
  // The two numbers are an x and a z: (3 - 3)² + (4 - 0)² = 16.
  EXPECT_EQ(ext::SqrDistanceToXZ(v, 3.0f, 0.0f), 16.0f);
  EXPECT_EQ(ext::DistanceToXZ(v), 5.0);
  EXPECT_EQ(ext::DistanceToXZ(v, t), std::sqrt(13.0));
  EXPECT_EQ(ext::SqrDistance(v, t), 29.0f);
  // The squares are summed in float before the root: a large coordinate
  // loses the small one.
  const Vector3 far(16777216.0f, 0, 1.0f);
  EXPECT_EQ(ext::DistanceToXZ(far), 16777216.0);
  const Vector3 bad(NAN, INFINITY, 2);
  const Vector3 a = ext::NaNorInfinityToZero(bad);
  // This form replaces both kinds of bad value; the two below each replace one and let the other
  // through.
  EXPECT_EQ(a, Vector3(0, 0, 2));
  const Vector3 b = ext::NaNToZero(bad);
  EXPECT_EQ(b.x, 0);
  EXPECT_TRUE(std::isinf(b.y));
  const Vector3 c = ext::InfinityToZero(bad);
  EXPECT_TRUE(std::isnan(c.x));
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(ext::InfinityToZero(Vector3(-INFINITY, 1, 1)), Vector3(0, 1, 1));
}

TEST(CollectionExtensions, SequencesAndArrays) {
  const std::vector<int> empty, nums{1, 2, 3, 4};
  EXPECT_TRUE(ext::IsEmpty(empty));
  EXPECT_FALSE(ext::IsEmpty(std::string("x")));
  EXPECT_TRUE(ext::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
  EXPECT_TRUE(ext::IsNullOrEmpty(&empty));
  EXPECT_FALSE(ext::IsNullOrEmpty(nums));
  // Asks whether any element matches, so an empty sequence gives false even for a condition that
  // is always true.
  EXPECT_FALSE(ext::IsCondition(empty, [](int) { return true; }));
  int visited = 0;
  EXPECT_TRUE(ext::IsCondition(nums, [&](int n) {
    ++visited;
    return n == 2;
  }));
  // The walk stops at the first match, after 1 and 2.
  EXPECT_EQ(visited, 2);
  std::vector<std::pair<int, int>> seen;
  ext::Each(nums, [&](int n, int i) { seen.emplace_back(n, i); });
  EXPECT_EQ(seen.back(), std::make_pair(4, 3));
  int sum = 0;
  ext::Each(nums, [&](int n) { sum += n; });
  EXPECT_EQ(sum, 10);
  EXPECT_EQ(ext::Find(nums, [](int n) { return n > 2; }), 3);
  // No match gives a default value, which here looks the same as finding a 0. Where that matters,
  // FindIndex tells them apart with -1.
  EXPECT_EQ(ext::Find(nums, [](int n) { return n > 9; }), 0);
  EXPECT_EQ(ext::FindAll(nums, [](int n) { return n % 2 == 0; }), (std::vector<int>{2, 4}));
  EXPECT_EQ(ext::FindIndex(nums, [](int n) { return n == 3; }), 2);
  EXPECT_EQ(ext::FindIndex(nums, [](int n) { return n == 7; }), -1);
  const std::vector<std::shared_ptr<std::string>> refs{nullptr, std::make_shared<std::string>("x")};
  // Null elements are handed to the condition like any other, so the condition has to check for
  // them.
  EXPECT_EQ(ext::Find(refs, [](const auto& p) { return p && *p == "y"; }), nullptr);
  EXPECT_EQ(ext::ToJoinString(nums, ", "), "1, 2, 3, 4");
  EXPECT_EQ(ext::ToJoinString(empty, ", "), "");
  EXPECT_EQ(ext::ToJoinString(std::vector<std::string>{"a", "b"}, "/"), "a/b");
  // An empty optional adds no text but keeps its separators, so positions in the joined text still
  // match the list.
  EXPECT_EQ(ext::ToJoinString(std::vector<std::optional<std::string>>{"a", std::nullopt, "c"}, "|"), "a||c");
  EXPECT_EQ(ext::ToJoinString(std::vector<double>{1.5, 2}, " "), "1.5 2");
}

TEST(CollectionExtensions, ForRereadsTheCount) {
  std::vector<int> list{1, 2, 3};
  std::vector<int> visited;
  // The callback takes its element by value, so it does not hold a reference into the list when
  // push_back moves the storage.
  ext::For(list, [&](int n) {
    visited.push_back(n);
    if (n == 1) list.push_back(4);  // appended: visited too
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
  visited.clear();
  list = {1, 2, 3, 4};
  ext::For(list, [&](int n, int i) {
    visited.push_back(n);
    if (i == 0) list.erase(list.begin());  // 2 moves into the removed place and is skipped
  });
  // Step 0 visits 1 and removes it, leaving {2, 3, 4}. Step 1 then reads 3 and step 2 reads 4, so
  // 2 is never seen.
  EXPECT_EQ(visited, (std::vector<int>{1, 3, 4}));
  std::function<void(int&)> none;
  // The list still has elements, so For has to notice that the function is empty; calling an empty
  // std::function would throw.
  ext::For(list, none);
  ext::For(static_cast<std::vector<int>*>(nullptr), [](int) { FAIL(); });
  int arr[] = {5, 6};
  int total = 0;
  ext::For(std::span<int>(arr), [&](int& n, int i) { total += n * (i + 1); });
  // Index-weighted sum: 5 * 1 + 6 * 2 = 17.
  EXPECT_EQ(total, 17);
}

TEST(CollectionExtensions, DictionaryWalkAndFind) {
  runtime::Dictionary<int64_t, std::string> d;
  d.Add(3, "c");
  d.Add(1, "a");
  d.Add(2, "b");
  d.Remove(1);
  d.Add(9, "z");  // takes the freed slot
  std::vector<int64_t> order;
  ext::While(d, [&](int64_t k, const std::string&) { order.push_back(k); });
  // The walk follows the slots, not the order of adding: 9 took the place of the removed 1,
  // between 3 and 2.
  EXPECT_EQ(order, (std::vector<int64_t>{3, 9, 2}));
  // Adding an entry during the walk makes it throw instead of carrying on over changed storage.
  // The added key 10 is not undone by that.
  EXPECT_THROW(ext::While(d, [&](int64_t k, const std::string&) {
                 if (k == 3) d.Add(10, "x");
               }),
               runtime::InvalidOperationException);
  ext::While(static_cast<runtime::Dictionary<int64_t, std::string>*>(nullptr), [](int64_t, const std::string&) {});
  EXPECT_EQ(ext::Find(d, int64_t{2}), "b");
  // A missing key gives an empty string, so the result does not show whether the key exists.
  EXPECT_EQ(ext::Find(d, int64_t{77}), "");
  const auto pair = ext::Find(d, [](int64_t, const std::string& v) { return v == "z"; });
  EXPECT_EQ(pair.first, 9);
  const auto none = ext::Find(d, [](int64_t, const std::string& v) { return v == "q"; });
  // Without a match the pair form returns a default pair, key 0 with empty text, which a caller
  // must not take for a real entry.
  EXPECT_EQ(none, (std::pair<int64_t, std::string>{}));
}
