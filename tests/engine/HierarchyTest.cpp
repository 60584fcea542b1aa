/*
 * Builds small object trees and checks lookups, activation, layers, sibling order and, above all,
 * the placement of transforms along their parent chain. World values are derived from the local
 * ones and kept once read, so many tests read a value, change something above or beside it, and
 * read again. The reference is either a twin chain built afresh from the same local values or the
 * parent's own point arithmetic, compared bit by bit where exactness matters. Placement watches
 * and wake marks are checked alongside: the first must end when a world placement may have
 * changed, the second must rise when a local position is written.
 */
#include "EngineTestSupport.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/Layers.h"
#include "engine/PlacementWatch.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Object;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Three behaviours that differ in type alone. A SubMark also answers a lookup for Mark, and
// OtherBehaviour is attached to nothing, so that a lookup for it has to come back null.
class Mark : public engine::Behaviour {};
class SubMark : public Mark {};
class OtherBehaviour : public engine::Behaviour {};

// Links the new object before setting its active state. Passing false to SetParent keeps the local
// placement, so the child starts from its parent's frame instead of being adjusted to hold its
// place in the world.
GameObject* Child(GameObject* parent, const char* name, bool active = true) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->SetActive(active);
  return go;
}

TEST_F(EngineTest, FindFollowsASlashPathAndFindsInactiveChildren) {
  GameObject* root = GameObject::Create("PAWN");
  GameObject* etc = Child(root, "ETC", false);
  GameObject* mark = Child(etc, "PAWN_ControlMark");
  Child(root, "MODEL");
  GameObject* bip = Child(Child(root->transform()->Find("MODEL")->gameObject(), "Root"), "Bip01");
  struct Case {
    const char* path;
    GameObject* expected;
  };
  // Each part of a path names a direct child of the one before, in full. "Bip01" alone fails
  // because it lies two levels below MODEL, "Bip001" fails because no name matches it, and the
  // empty path gives the starting object itself.
  const Case cases[] = {
      {"ETC/PAWN_ControlMark", mark}, {"ETC", etc},        {"MODEL/Root/Bip01", bip},
      {"", root},                     {"Bip01", nullptr}, {"ETC/Missing", nullptr},
      {"MODEL/Root/Bip001", nullptr},
  };
  for (const Case& c : cases) {
    Transform* t = root->transform()->Find(c.path);
    EXPECT_EQ(t ? t->gameObject() : nullptr, c.expected) << c.path;
  }
}

TEST_F(EngineTest, ComponentLookupsWithAndWithoutInactiveObjects) {
  GameObject* root = GameObject::Create("R");
  Mark* first = root->AddComponent<Mark>();
  SubMark* sub = root->AddComponent<SubMark>();
  // The inactive child is created before the active one, so its place in the full list below,
  // ahead of shownMark, proves that the search goes by sibling order and does not append inactive
  // objects at the end.
  GameObject* hidden = Child(root, "Hidden", false);
  SubMark* hiddenMark = hidden->AddComponent<SubMark>();
  GameObject* shown = Child(root, "Shown");
  Mark* shownMark = shown->AddComponent<Mark>();

  EXPECT_EQ(root->GetComponent<Mark>(), first);  // the first that is a Mark or derived
  EXPECT_EQ(root->GetComponent<SubMark>(), sub);
  EXPECT_EQ(root->GetComponent<OtherBehaviour>(), nullptr);
  EXPECT_EQ(root->GetComponents<Mark>(), (std::vector<Mark*>{first, sub}));
  EXPECT_EQ(root->GetComponentsInChildren<Mark>(), (std::vector<Mark*>{first, sub, shownMark}));
  EXPECT_EQ(root->GetComponentsInChildren<Mark>(true), (std::vector<Mark*>{first, sub, hiddenMark, shownMark}));
  EXPECT_EQ(root->GetComponentInChildren<SubMark>(), sub);
  // Being the starting point earns no exception: the inactive object's own component is found just
  // when inactive ones are asked for.
  EXPECT_EQ(hidden->GetComponentInChildren<SubMark>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<SubMark>(true), hiddenMark);
  // The object itself holds a plain Mark, which is not a SubMark, so the search climbs to the
  // root.
  EXPECT_EQ(shown->GetComponentInParent<SubMark>(), sub);
  EXPECT_EQ(shownMark->GetComponent<engine::Transform>(), shown->transform());
}

TEST_F(EngineTest, FindObjectOfTypeReturnsLiveActiveObjectsInCreationOrder) {
  GameObject* a = GameObject::Create("A");
  a->SetActive(false);
  // The oldest SubMark sits on an inactive object. It is passed over by default and comes first
  // once inactive objects are included, which tells the two searches apart.
  SubMark* inactive = a->AddComponent<SubMark>();
  GameObject* b = GameObject::Create("B");
  Mark* bm = b->AddComponent<Mark>();
  GameObject* c = GameObject::Create("C");
  SubMark* cm = c->AddComponent<SubMark>();
  cm->SetEnabled(false);  // disabled components still count
  EXPECT_EQ(Object::FindObjectOfType<Mark>(), bm);
  EXPECT_EQ(Object::FindObjectOfType<SubMark>(), cm);
  EXPECT_EQ(Object::FindObjectOfType<SubMark>(true), inactive);
  EXPECT_EQ(Object::FindObjectsOfType<Mark>(), (std::vector<Mark*>{bm, cm}));
  Object::Destroy(b);
  EXPECT_EQ(Object::FindObjectOfType<Mark>(), bm);  // alive until the end of the frame
  // Destroy is deferred, so the component on B can still be found until this frame has run.
  Tick();
  EXPECT_EQ(Object::FindObjectOfType<Mark>(), cm);
  // The persistent scene is searched too.
  Object::DontDestroyOnLoad(c);
  EXPECT_EQ(Object::FindObjectOfType<Mark>(), cm);
}

TEST_F(EngineTest, WorldPlacementAlongTheParentChain) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("C");
  child->transform()->SetPosition({0, 0, 5});

  // To stay at scale 1 in the world under a parent scaled by 2, the child's local scale has to
  // become 0.5.
  child->transform()->SetParent(parent->transform(), true);  // keeps its world placement
  EXPECT_EQ(child->transform()->position(), Vector3(0, 0, 5));
  EXPECT_EQ(child->transform()->lossyScale(), Vector3(1, 1, 1));
  EXPECT_EQ(child->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));

  // Detaches the child and gives it plain local values, so that the second attachment starts from
  // known numbers and not from those the first one worked out.
  child->transform()->SetParent(nullptr, false);
  child->transform()->SetLocalPosition({0, 0, 5});
  child->transform()->SetLocalRotation(Quaternion::identity());
  child->transform()->SetLocalScale({1, 1, 1});
  child->transform()->SetParent(parent->transform(), false);  // keeps its local placement
  EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 0, 5));
  // Local (0,0,5) scaled by 2 and turned 90 degrees about y: +x 10.
  EXPECT_EQ(child->transform()->position(), Vector3(20, 0, 0));
  // The quarter turn about y that takes the child's offset from +z to +x does the same to its
  // forward axis.
  EXPECT_EQ(child->transform()->forward(), Vector3(1, 0, 0));
  // The way back undoes the steps in reverse: (20, 0, 0) less the parent's (10, 0, 0) is (10, 0,
  // 0), turned back it is (0, 0, 10), and divided by the scale of 2 it is (0, 0, 5).
  EXPECT_EQ(parent->transform()->InverseTransformPoint(child->transform()->position()), Vector3(0, 0, 5));

  // A parent inside the subtree is refused.
  engine::LogCapture capture;
  // The child already hangs below this parent, so the link would close a loop, and a walk up the
  // parents would not end. The call logs one error and leaves the parent a root.
  parent->transform()->SetParent(child->transform());
  EXPECT_EQ(parent->transform()->parent(), nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
}

// The world placement of `t` derived afresh: a twin chain of new objects
// with the same local values, read once.
struct FreshPlacement {
  Vector3 position;
  Quaternion rotation;
};
// Walks from `t` up to its root, then builds the copy from the root down, since each twin needs
// its parent first. It reads nothing but local values from the original, so a stale world value
// kept there cannot leak into the result.
FreshPlacement PlacementOfATwin(const Transform* t) {
  std::vector<const Transform*> chain;
  // Inserting at the front turns the upward walk into root-first order.
  for (const Transform* at = t; at; at = at->parent()) chain.insert(chain.begin(), at);
  Transform* twinParent = nullptr;
  GameObject* twinRoot = nullptr;
  for (const Transform* at : chain) {
    GameObject* go = GameObject::Create("twin");
    if (!twinRoot) twinRoot = go;
    go->transform()->SetParent(twinParent, false);
    go->transform()->SetLocalPosition(at->localPosition());
    go->transform()->SetLocalRotation(at->localRotation());
    go->transform()->SetLocalScale(at->localScale());
    twinParent = go->transform();
  }
  // The values are copied out before the twins go, and destroying the topmost one takes the rest
  // of the chain with it.
  const FreshPlacement fresh{twinParent->position(), twinParent->rotation()};
  Object::DestroyImmediate(twinRoot);
  return fresh;
}

// World values are kept once read; every change above a kept value must
// reach it, leaving the very bits a fresh derivation gives.
TEST_F(EngineTest, KeptWorldPlacementFollowsEveryChangeAboveIt) {
  // The chain is root, mid, leaf, tip, with `other` as a separate root that mid moves to later.
  // Turns and uneven scales along the chain make the result depend on the order in which the
  // levels are combined.
  Transform* root = GameObject::Create("R")->transform();
  Transform* other = GameObject::Create("O")->transform();
  Transform* mid = Child(root->gameObject(), "M")->transform();
  Transform* leaf = Child(mid->gameObject(), "L")->transform();
  Transform* tip = Child(leaf->gameObject(), "T")->transform();
  root->SetLocalPosition({3, -1, 7});
  root->SetLocalRotation(Quaternion::Euler(10, 40, -5));
  root->SetLocalScale({2, 0.5f, 1.5f});
  mid->SetLocalPosition({1, 2, 3});
  mid->SetLocalRotation(Quaternion::Euler(0, -70, 20));
  leaf->SetLocalPosition({0.25f, 0, -4});
  tip->SetLocalPosition({1, 1, 1});
  other->SetLocalPosition({-20, 0, 5});
  other->SetLocalRotation(Quaternion::Euler(0, 15, 0));

  // The changes are lambdas without captures, which convert to plain function pointers; hence each
  // takes all five transforms, even where it uses one or none.
  struct Step {
    const char* what;
    void (*change)(Transform* root, Transform* other, Transform* mid, Transform* leaf, Transform* tip);
    // True also where the tip should stay in place, as when the middle changes root but keeps its
    // world placement: its local values are worked out anew, so the derived bits may differ and
    // the watch has to end.
    bool movesTheTip = true;
  };
  // The steps build on one another and cannot be reordered freely. Moving the old root leaves the
  // tip alone just because the middle went to the other root two steps earlier, and turning it
  // reaches the tip again because the leaf has come back under it.
  const Step steps[] = {
      {"read only", [](Transform*, Transform*, Transform*, Transform*, Transform*) {}, false},
      {"the root moved", [](Transform* r, Transform*, Transform*, Transform*, Transform*) { r->SetLocalPosition({4, 0, 0}); }},
      {"the root turned in world space",
       [](Transform* r, Transform*, Transform*, Transform*, Transform*) { r->SetRotation(Quaternion::Euler(0, 120, 0)); }},
      {"the root scaled unevenly",
       [](Transform* r, Transform*, Transform*, Transform*, Transform*) { r->SetLocalScale({1, 3, 0.25f}); }},
      {"the root translated along itself",
       [](Transform* r, Transform*, Transform*, Transform*, Transform*) { r->Translate({0, 0, 2}); }},
      {"the middle placed in world space",
       [](Transform*, Transform*, Transform* m, Transform*, Transform*) { m->SetPosition({9, 9, 9}); }},
      {"the middle turned about itself",
       [](Transform*, Transform*, Transform* m, Transform*, Transform*) { m->Rotate({0, 30, 0}, engine::Space::Self); }},
      {"the middle given euler angles",
       [](Transform*, Transform*, Transform* m, Transform*, Transform*) { m->SetLocalEulerAngles({5, 6, 7}); }},
      {"the middle turned about an axis in world space",
       [](Transform*, Transform*, Transform* m, Transform*, Transform*) {
         m->Rotate({1, 0, 0}, 25, engine::Space::World);
       }},
      {"the middle moved under another root, keeping its world placement",
       [](Transform*, Transform* o, Transform* m, Transform*, Transform*) { m->SetParent(o, true); }},
      {"the new root moved", [](Transform*, Transform* o, Transform*, Transform*, Transform*) { o->SetLocalPosition({1, 2, 3}); }},
      {"the old root moved", [](Transform* r, Transform*, Transform*, Transform*, Transform*) { r->SetLocalPosition({-8, 0, 1}); },
       false},
      {"the leaf moved", [](Transform*, Transform*, Transform*, Transform* l, Transform*) { l->SetLocalPosition({2, 0, 0}); }},
      {"the leaf placed and turned in world space at once",
       [](Transform*, Transform*, Transform*, Transform* l, Transform*) {
         l->SetPositionAndRotation({1, -2, 6}, Quaternion::Euler(15, 50, -30));
       }},
      {"the middle made a root, keeping its local placement",
       [](Transform*, Transform*, Transform* m, Transform*, Transform*) { m->SetParent(nullptr, false); }},
      {"the leaf moved under the old root",
       [](Transform* r, Transform*, Transform*, Transform* l, Transform*) { l->SetParent(r, false); }},
      {"the old root turned about itself",
       [](Transform* r, Transform*, Transform*, Transform*, Transform*) { r->Rotate({0, 0, 45}, engine::Space::Self); }},
  };
  // Every other step reads only the tip, so the ones above it keep nothing
  // of their own while the tip keeps its values.
  bool everyLevel = true;
  for (const Step& step : steps) {
    // A watch on the tip ends exactly when its world placement may change.
    ASSERT_TRUE(engine::WatchPlacement(tip));
    // Taken once the watch is set, so that the difference below counts what the change ended and
    // nothing from earlier steps.
    const uint64_t ended = engine::PlacementWatchesEnded();
    step.change(root, other, mid, leaf, tip);
    EXPECT_EQ(engine::PlacementWatched(tip), !step.movesTheTip) << step.what;
    EXPECT_EQ(engine::PlacementWatchesEnded() - ended, step.movesTheTip ? 1u : 0u) << step.what;
    const std::vector<Transform*> read =
        everyLevel ? std::vector<Transform*>{mid, leaf, tip} : std::vector<Transform*>{tip};
    // The first pass may have to derive the values, while the second reads what the first one left
    // behind; both must match the twin.
    for (int pass = 0; pass < 2; ++pass) {
      for (Transform* t : read) {
        const FreshPlacement fresh = PlacementOfATwin(t);
        EXPECT_TRUE(engine::ExactlyEqual(t->position(), fresh.position)) << step.what << ": " << t->name();
        EXPECT_TRUE(engine::ExactlyEqual(t->rotation(), fresh.rotation)) << step.what << ": " << t->name();
      }
    }
    // With this flipped at each step, a change meets in turn a chain whose levels were all read
    // and one where the tip alone was.
    everyLevel = !everyLevel;
  }
  // The tree ends in a different shape than it began: the leaf hangs directly under the root, and
  // the middle is a root of its own.
  EXPECT_EQ(tip->parent(), leaf);
  EXPECT_EQ(leaf->parent(), root);
}

// Placing and turning at once leaves the very local values of the two
// setters in turn, under a chain that turns and scales unevenly and as a root.
TEST_F(EngineTest, PlacingAndTurningAtOnceEqualsTheTwoSetters) {
  Transform* root = GameObject::Create("R")->transform();
  root->SetLocalPosition({3, -1, 7});
  root->SetLocalRotation(Quaternion::Euler(10, 40, -5));
  root->SetLocalScale({2, 0.5f, 1.5f});
  Transform* mid = Child(root->gameObject(), "M")->transform();
  mid->SetLocalPosition({1, 2, 3});
  mid->SetLocalRotation(Quaternion::Euler(0, -70, 20));
  const Vector3 position(-4.25f, 1.5f, 9.75f);
  const Quaternion rotation = Quaternion::Euler(33, -12, 71);
  // Two levels of parents, one level, and none. The cast gives the null the same type as the other
  // entries, without which the loop's list would have no single element type.
  for (Transform* parent : {mid, root, static_cast<Transform*>(nullptr)}) {
    Transform* once = GameObject::Create("Once")->transform();
    Transform* twice = GameObject::Create("Twice")->transform();
    once->SetParent(parent, false);
    twice->SetParent(parent, false);
    // Both objects start with the same parent and the same local values. The single call gets
    // world values and must arrive at the same local bits as the position setter followed by the
    // rotation setter.
    once->SetPositionAndRotation(position, rotation);
    twice->SetPosition(position);
    twice->SetRotation(rotation);
    const char* under = parent ? parent->name().c_str() : "none";
    EXPECT_TRUE(engine::ExactlyEqual(once->localPosition(), twice->localPosition())) << under;
    EXPECT_TRUE(engine::ExactlyEqual(once->localRotation(), twice->localRotation())) << under;
  }
}

// A step settled on a placement wakes on every write of its local position
// (whichever setter makes it, whatever was kept and dropped in between) and
// on nothing else; a mark never settled counts as raised.
TEST_F(EngineTest, WakeMarksFollowEveryWriteOfTheLocalPosition) {
  namespace wake = engine::wake;
  Transform* parent = GameObject::Create("P")->transform();
  Transform* watched = Child(parent->gameObject(), "W")->transform();
  // A slot belongs to the watching object, and the bits passed with it tell its steps apart, so
  // settling one step leaves the others raised.
  const uint32_t slot = wake::SlotOf(GameObject::Create("Watcher"));
  EXPECT_TRUE(wake::Raised(slot, 1)) << "never settled";
  wake::Settle(slot, 1);
  EXPECT_FALSE(wake::Raised(slot, 1));
  EXPECT_TRUE(wake::Raised(slot, 2)) << "a step's bit is its own";
  watched->WakeOnMove(slot);
  EXPECT_TRUE(wake::Raised(slot, 1)) << "a new watch wakes";
  // What counts is a write of the watched object's own local position. Re-parenting in place keeps
  // the world position but rewrites the local one, so it wakes; a move of the parent shifts the
  // world position and leaves the local one alone, so it does not.
  struct Case {
    const char* what;
    void (*write)(Transform*);
    bool wakes;
  } cases[] = {
      {"local position",
       [](Transform* t) {
         t->SetLocalPosition({1, 0, 0});
       },
       true},
      {"world position",
       [](Transform* t) {
         t->SetPosition({2, 0, 0});
       },
       true},
      {"placed and turned at once",
       [](Transform* t) {
         t->SetPositionAndRotation({3, 0, 0}, Quaternion::identity());
       },
       true},
      {"moved relative to itself",
       [](Transform* t) {
         t->Translate({0, 1, 0});
       },
       true},
      {"re-parented in place", [](Transform* t) { t->SetParent(nullptr, true); }, true},
      {"turned", [](Transform* t) { t->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, false},
      {"scaled",
       [](Transform* t) {
         t->SetLocalScale({2, 2, 2});
       },
       false},
      {"the parent moved",
       [](Transform* t) {
         t->parent()->SetLocalPosition({0, 0, 5});
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The re-parenting case leaves the object without a parent, and the last case goes through
    // t->parent(). Attaching it again writes the local position, so this has to come before the
    // mark is settled.
    if (!watched->parent()) watched->SetParent(parent, true);
    (void)watched->position();  // something kept, so that a move above drops it
    wake::Settle(slot, 1);
    c.write(watched);
    EXPECT_EQ(wake::Raised(slot, 1), c.wakes);
    // Step 2 was not settled at any point, so it stays raised whatever the case does.
    EXPECT_EQ(wake::Raised(slot, 2), true);
  }
  // The parent's move dropped what the child kept, not its watch.
  wake::Settle(slot, 1);
  watched->SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(wake::Raised(slot, 1));
  wake::Raise(slot);
  EXPECT_TRUE(wake::Raised(slot, 1) && wake::Raised(slot, 128));
}

// A parent's move reaches every child that keeps something, however often
// the children dropped and kept again on their own, and none that left it.
TEST_F(EngineTest, KeptPlacementOfSiblingsFollowsTheirParentOnly) {
  Transform* pawn = GameObject::Create("P")->transform();
  Transform* elsewhere = GameObject::Create("Q")->transform();
  pawn->SetLocalPosition({5, 0, -2});
  elsewhere->SetLocalPosition({-3, 1, 0});
  // A to D are the parent's children and A1 is a child of A. The values serve as array indexes,
  // and the loop that makes the children relies on A to D being consecutive; kCount, being last,
  // is the size of the array.
  enum { A, B, C, D, A1, kCount };
  Transform* t[kCount] = {};
  for (int i = A; i <= D; ++i) t[i] = Child(pawn->gameObject(), "child")->transform();
  t[A1] = Child(t[A]->gameObject(), "grandchild")->transform();
  // Different local positions, so that one sibling's value cannot pass for another's.
  for (int i = 0; i < kCount; ++i) t[i]->SetLocalPosition({static_cast<float>(i), 1, 0});

  struct Step {
    const char* what;
    void (*change)(Transform* pawn, Transform* elsewhere, Transform** t);
    std::vector<int> ends;  // the watches the change ends
  };
  // Each step starts from the tree the one before left. C, for instance, is missing from the old
  // parent's list while it hangs under the other one, and is back in it after its return.
  const Step steps[] = {
      {"one child moved on its own",
       [](Transform*, Transform*, Transform** c) {
         c[B]->SetLocalPosition({0, 2, 0});
       },
       {B}},
      {"the parent moved",
       [](Transform* p, Transform*, Transform**) {
         p->SetLocalPosition({6, 0, -2});
       },
       {A, B, C, D, A1}},
      {"a child moved twice, read between, then the parent turned",
       [](Transform* p, Transform*, Transform** c) {
         c[B]->SetLocalPosition({0, 3, 0});
         (void)c[B]->position();
         // The first move already ended B's watch. The reads keep its placement again but set no
         // new watch, so B counts once among the five, although it changes three times.
         c[B]->SetLocalPosition({0, 4, 0});
         (void)c[B]->position();
         p->Rotate({0, 30, 0});
       },
       {A, B, C, D, A1}},
      {"the grandchild's parent moved",
       [](Transform*, Transform*, Transform** c) {
         c[A]->SetLocalPosition({1, 0, 1});
       },
       {A, A1}},
      {"a child moved to another parent",
       [](Transform*, Transform* q, Transform** c) { c[C]->SetParent(q, true); },
       {C}},
      {"the old parent moved",
       [](Transform* p, Transform*, Transform**) {
         p->SetLocalPosition({7, 0, 0});
       },
       {A, B, D, A1}},
      {"the new parent moved",
       [](Transform*, Transform* q, Transform**) {
         q->SetLocalPosition({-4, 1, 0});
       },
       {C}},
      {"a child came back, then the parent moved",
       [](Transform* p, Transform*, Transform** c) {
         // Coming back ends C's watch. The read makes it keep a placement under its old parent
         // again, which the parent's next move must then reach.
         c[C]->SetParent(p, false);
         (void)c[C]->position();
         p->SetLocalPosition({8, 0, 0});
       },
       {A, B, C, D, A1}},
      {"a kept child destroyed, then the parent moved",
       [](Transform* p, Transform*, Transform** c) {
         // Destroying D ends its watch too, so D belongs in the list of this step. The parent
         // moves after the frame has run and must by then have let go of D.
         Object::DestroyImmediate(c[D]->gameObject());
         // The loops below skip null entries, which keeps them from touching an object that no
         // longer exists.
         c[D] = nullptr;
         engine::Engine::RunFrames(1, 0.25f);  // its memory goes
         p->SetLocalPosition({9, 0, 0});
       },
       {A, B, C, D, A1}},
  };
  for (const Step& step : steps) {
    // Watches ended by the previous step are set again here, so each step begins with one on every
    // transform that still exists.
    for (Transform* each : t)
      if (each) { ASSERT_TRUE(engine::WatchPlacement(each)) << step.what; }
    const uint64_t ended = engine::PlacementWatchesEnded();
    step.change(pawn, elsewhere, t);
    // The total catches what the loop below cannot see: a watch ended twice, or the one on a
    // destroyed child.
    EXPECT_EQ(engine::PlacementWatchesEnded() - ended, step.ends.size()) << step.what;
    for (int i = 0; i < kCount; ++i) {
      if (!t[i]) continue;
      const bool ends = std::find(step.ends.begin(), step.ends.end(), i) != step.ends.end();
      EXPECT_EQ(engine::PlacementWatched(t[i]), !ends) << step.what << ": " << i;
      const FreshPlacement fresh = PlacementOfATwin(t[i]);
      EXPECT_TRUE(engine::ExactlyEqual(t[i]->position(), fresh.position)) << step.what << ": " << i;
      EXPECT_TRUE(engine::ExactlyEqual(t[i]->rotation(), fresh.rotation)) << step.what << ": " << i;
    }
  }
}

// Under parents at the origin (unturned, unscaled) a child's world
// position, and the local one a world position sets, take a short way; they
// must give the very bits of the chain's arithmetic for any coordinates, and
// leave that way as soon as anything above moves, turns, scales or the child
// changes parent.
TEST_F(EngineTest, PositionsUnderParentsAtTheOriginHaveTheChainsBits) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // Compares bytes because == would not do: it holds -0 and +0 equal, and a NaN unequal even to
  // itself.
  auto sameBits = [](const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  Transform* root = GameObject::Create("R")->transform();
  Transform* mid = Child(root->gameObject(), "M")->transform();
  Transform* leaf = Child(mid->gameObject(), "L")->transform();
  Transform* away = GameObject::Create("A")->transform();
  away->SetLocalPosition({2, 0, -1});
  // Values on which a shortcut and the full arithmetic could part. Adding +0 to -0 gives +0, so
  // handing back a child's -0 unchanged may differ from the chain's sum; infinity times zero is
  // NaN, which can spread from one coordinate to others; and 1e-45 is about the smallest a float
  // can hold.
  const Vector3 locals[] = {
      {1.5f, -2.25f, 3.0f},    {-0.0f, 0.0f, -0.0f}, {-0.0f, -0.0f, -0.0f}, {-0.0f, -7.0f, -0.0f}, {0.0f, -7.0f, -0.0f},
      {1e-45f, -1e38f, -0.0f}, {kInf, 0.0f, 1.0f},   {-0.0f, -kInf, 5.0f},  {kNaN, 1.0f, 2.0f},    {-1.0f, -0.0f, kNaN},
  };
  struct Step {
    const char* what;
    void (*change)(Transform* root, Transform* mid, Transform* leaf, Transform* away);
  };
  // Most changes are undone by a later step, so the shortcut has to be given up and then taken up
  // again, and the bits must agree in both states.
  const Step steps[] = {
      {"every parent at the origin", [](Transform*, Transform*, Transform*, Transform*) {}},
      {"the middle at -0",
       [](Transform*, Transform* m, Transform*, Transform*) {
         m->SetLocalPosition({-0.0f, 0, 0});
       }},
      {"the middle back at +0", [](Transform*, Transform* m, Transform*, Transform*) { m->SetLocalPosition({}); }},
      {"the middle unturned with zeros of both signs",
       [](Transform*, Transform* m, Transform*, Transform*) {
         // These components compare equal to those of the identity, yet their sign bits differ,
         // and signs can carry through to a zero in the result.
         m->SetLocalRotation({-0.0f, 0.0f, -0.0f, 1.0f});
       }},
      {"the middle turned half a turn by w -1",
       [](Transform*, Transform* m, Transform*, Transform*) {
         // A quaternion and its negation describe the same orientation, so nothing turns here,
         // although the components are not those of the identity.
         m->SetLocalRotation({0, 0, 0, -1});
       }},
      {"the middle unturned again",
       [](Transform*, Transform* m, Transform*, Transform*) { m->SetLocalRotation(Quaternion::identity()); }},
      {"the root moved",
       [](Transform* r, Transform*, Transform*, Transform*) {
         r->SetLocalPosition({0, 0.5f, 0});
       }},
      {"the root at -0",
       [](Transform* r, Transform*, Transform*, Transform*) {
         r->SetLocalPosition({0, 0, -0.0f});
       }},
      {"the root back", [](Transform* r, Transform*, Transform*, Transform*) { r->SetLocalPosition({}); }},
      {"the root turned a little",
       [](Transform* r, Transform*, Transform*, Transform*) { r->SetLocalRotation(Quaternion::Euler(0, 1e-3f, 0)); }},
      {"the root unturned",
       [](Transform* r, Transform*, Transform*, Transform*) { r->SetLocalRotation(Quaternion::identity()); }},
      {"the root scaled",
       [](Transform* r, Transform*, Transform*, Transform*) {
         r->SetLocalScale({1, 2, 1});
       }},
      {"the root unscaled",
       [](Transform* r, Transform*, Transform*, Transform*) {
         r->SetLocalScale({1, 1, 1});
       }},
      {"the middle scaled by a hair",
       [](Transform*, Transform* m, Transform*, Transform*) {
         // The literal rounds to the next float above 1, as near to unscaled as a larger scale can
         // be. A test for "unscaled" that allowed a tolerance would let it through and lose the
         // difference.
         m->SetLocalScale({1, 1, 1.0000001f});
       }},
      {"the middle unscaled",
       [](Transform*, Transform* m, Transform*, Transform*) {
         m->SetLocalScale({1, 1, 1});
       }},
      {"the leaf moved under a parent away from the origin",
       [](Transform*, Transform*, Transform* l, Transform* a) { l->SetParent(a, false); }},
      {"the leaf back under the middle",
       [](Transform*, Transform* m, Transform* l, Transform*) { l->SetParent(m, false); }},
      {"the middle moved under the parent away, keeping its local placement",
       [](Transform*, Transform* m, Transform*, Transform* a) { m->SetParent(a, false); }},
      {"the parent away moved to the origin",
       [](Transform*, Transform*, Transform*, Transform* a) { a->SetLocalPosition({}); }},
      {"the parent away moved off it again",
       [](Transform*, Transform*, Transform*, Transform* a) {
         a->SetLocalPosition({0, 0, 3});
       }},
  };
  // The leaf holds this value while each step's change is made. Its -0 in x makes the sign of a
  // zero part of the first check too.
  const Vector3 kept(-0.0f, 4.0f, 1.25f);
  leaf->SetLocalPosition(kept);
  for (const Step& step : steps) {
    // What the leaf kept under the step before follows the change.
    (void)leaf->position();
    step.change(root, mid, leaf, away);
    // Checks the placement kept before the change, ahead of any new write to the leaf that would
    // drop it by itself. The parent's TransformPoint supplies the bits to match.
    EXPECT_TRUE(sameBits(leaf->position(), leaf->parent()->TransformPoint(kept))) << step.what;
    for (const Vector3& local : locals) {
      leaf->SetLocalPosition(local);
      const Vector3 derived = leaf->parent()->TransformPoint(local);
      // The first pass reads right after the write and the second reads again with nothing changed
      // between, so a derived value and a kept one are both compared.
      for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE(sameBits(leaf->position(), derived))
            << step.what << ": (" << local.x << ", " << local.y << ", " << local.z << ") pass " << pass;
      // The same coordinates as a world position to take the leaf to.
      const Vector3 into = leaf->parent()->InverseTransformPoint(local);
      // Now the same numbers go the other way, as a world position, and the local position written
      // must have the bits of the parent's InverseTransformPoint.
      leaf->SetPosition(local);
      EXPECT_TRUE(sameBits(leaf->localPosition(), into)) << step.what << ": set at " << local.x;
      // Moves the leaf away first, so that the combined setter has to write the position itself
      // and cannot pass on what SetPosition left there.
      leaf->SetLocalPosition({9, 9, 9});
      leaf->SetPositionAndRotation(local, Quaternion::Euler(0, 30, 0));
      EXPECT_TRUE(sameBits(leaf->localPosition(), into)) << step.what << ": placed at " << local.x;
    }
    // Puts the starting value back, so that the next change again meets a leaf with the same known
    // position.
    leaf->SetLocalPosition(kept);
  }
}

TEST_F(EngineTest, SiblingOrder) {
  GameObject* root = GameObject::Create("R");
  GameObject* a = Child(root, "a");
  GameObject* b = Child(root, "b");
  GameObject* c = Child(root, "c");
  // The order goes from a, b, c to c, a, b here, and then to c, b, a once a is sent to the end.
  c->transform()->SetAsFirstSibling();
  a->transform()->SetAsLastSibling();
  auto order = [&] {
    Strings names;
    for (Transform* t : root->transform()->children()) names.push_back(t->name());
    return names;
  };
  EXPECT_EQ(order(), (Strings{"c", "b", "a"}));
  // Takes b out of the middle and puts it in front; c and a move along but keep their order.
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(order(), (Strings{"b", "c", "a"}));
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
  // Three children have the indexes 0 to 2, so 3 is the first one that throws.
  EXPECT_THROW(root->transform()->GetChild(3), runtime::ArgumentOutOfRangeException);
}

TEST_F(EngineTest, LayersByName) {
  struct Case {
    const char* name;
    int layer;
  };
  // An unknown name and an empty one both give -1, which cannot be confused with layer 0, the one
  // "Default" has.
  for (const Case& c : {Case{"Default", 0}, Case{"UI", 5}, Case{"Npc", 8}, Case{"Character", 9}, Case{"Monster", 10},
                        Case{"Fx", 11}, Case{"NoSuchLayer", -1}, Case{"", -1}}) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
  }
  EXPECT_EQ(LayerMask::LayerToName(10), "Monster");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  GameObject* go = GameObject::Create("L");
  engine::LogCapture capture;
  // One past 31, the highest layer a 32-bit mask has a bit for; the object stays on layer 0.
  go->SetLayer(32);
  EXPECT_EQ(go->layer(), 0);
  go->SetLayer(LayerMask::NameToLayer("Fx"));
  EXPECT_EQ(go->layer(), 11);
  // Each layer sets the bit of its own number: bit 0 for Default and bit 5 for UI, 1 + 32 = 33.
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}), 0b100001);
}

TEST_F(EngineTest, ReparentingIntoAnInactiveParentDisablesAndBack) {
  GameObject* hiddenParent = GameObject::Create("HP");
  hiddenParent->SetActive(false);
  GameObject* go = GameObject::Create("X");
  go->AddComponent<Probe>();
  // Throws away the events from adding the probe, so that the lists below hold just what the
  // re-parenting causes.
  TakeEvents();
  // The object's own active flag is not touched. It goes inactive through its new parent, which is
  // why a single OnDisable comes, and a single OnEnable once it is a root again.
  go->transform()->SetParent(hiddenParent->transform());
  EXPECT_EQ(TakeEvents(), Strings{"X.OnDisable"});
  go->transform()->SetParent(nullptr);
  EXPECT_EQ(TakeEvents(), Strings{"X.OnEnable"});
  // Without a parent to take a scene from, the object has to be in the active one.
  EXPECT_EQ(go->scene(), engine::SceneManager::GetActiveScene());
}

}  // namespace
}  // namespace enginetest
