/*
 * Checks how a boxed value gives back its content, how engine types are matched along their parent
 * chain, and that casts which remember their result per class agree with dynamic_cast. The Any
 * tests box plain values, shared pointers and engine references, then read them back as the same,
 * a base or an unrelated type. The cast tests build small class families with bases at different
 * places and repeat each cast over several rounds, so that later rounds can be answered from
 * memory. That memory serves one thread, so the tests outside the engine fixture first assert that
 * they run on it.
 */
#include <cstdint>
#include <memory>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Any.h"
#include "engine/MemoCast.h"
#include "engine/TypeInfo.h"
#include "engine/internal/InterfaceCast.h"

namespace enginetest {
namespace {

using engine::Any;
using engine::GameObject;

struct Model {
  virtual ~Model() = default;
  int id = 0;
};
struct HeroModel : Model {};
struct Other {
  virtual ~Other() = default;
};
enum class Color { Red, Blue };
struct Point {
  int x, y;
};

class Window : public engine::Behaviour {
  VORN_ENGINE_TYPE(Window, engine::Behaviour)
};
class Popup : public Window {
  VORN_ENGINE_TYPE(Popup, Window)
};
// The by-name test looks Popup up in the registry. Card and the other components below are added
// through their C++ type and have no such line.
VORN_REGISTER_TYPE(Window)
VORN_REGISTER_TYPE(Popup)

TEST(AnyTest, NullIsItsOwnValueAndDistinctFromAnEmptyList) {
  Any none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_TRUE(Any(nullptr).IsNull());
  // A typed null string counts as null too, not as an empty string.
  EXPECT_TRUE(Any(static_cast<const char*>(nullptr)).IsNull());
  // Arguments that were never given hold no list at all, while an empty list is present with no
  // elements; the two must not be mixed up.
  engine::AnyArgs missing;
  engine::AnyArgs empty = engine::AnyList{};
  EXPECT_FALSE(missing.has_value());
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  // Starts at a value no failed read would produce, to show that a failing TryGet leaves its
  // output untouched.
  int out = 7;
  EXPECT_FALSE(none.TryGet(out));
  EXPECT_EQ(out, 7);
}

TEST(AnyTest, ValueTypesMatchOnlyTheirExactType) {
  struct Case {
    Any value;
    bool isInt, isInt64, isFloat, isBool;
  };
  // The same 5 is boxed at two widths and answers only to its own. The enum row is false
  // throughout, as an enum is not read as its underlying integer.
  const Case cases[] = {
      {Any(int32_t{5}), true, false, false, false},
      {Any(int64_t{5}), false, true, false, false},
      {Any(5.0f), false, false, true, false},
      {Any(true), false, false, false, true},
      {Any(Color::Blue), false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.Is<int32_t>(), c.isInt) << c.value.type().name();
    EXPECT_EQ(c.value.Is<int64_t>(), c.isInt64) << c.value.type().name();
    EXPECT_EQ(c.value.Is<float>(), c.isFloat) << c.value.type().name();
    EXPECT_EQ(c.value.Is<bool>(), c.isBool) << c.value.type().name();
  }
  EXPECT_EQ(Any(Color::Blue).GetOr(Color::Red), Color::Blue);
  EXPECT_EQ(Any(Point{1, 2}).GetOr(Point{0, 0}).y, 2);
  EXPECT_EQ(Any(int64_t{9}).GetOr<int64_t>(0), 9);
  // The 9 would fit in 32 bits, but the types differ, so the fallback comes back and nothing is
  // narrowed.
  EXPECT_EQ(Any(int64_t{9}).GetOr<int32_t>(-1), -1);
}

TEST(AnyTest, StringsAndSharedObjectsByIsA) {
  // A literal is read back as std::string, so callers need not know that a character pointer went
  // in.
  EXPECT_EQ(Any("text").GetOr<std::string>(""), "text");
  EXPECT_FALSE(Any("text").Is<int>());
  auto hero = std::make_shared<HeroModel>();
  hero->id = 3;
  Any boxed(hero);
  std::shared_ptr<Model> asBase;
  ASSERT_TRUE(boxed.TryGet(asBase));
  EXPECT_EQ(asBase->id, 3);
  std::shared_ptr<HeroModel> exact;
  EXPECT_TRUE(boxed.TryGet(exact));
  std::shared_ptr<Other> other;
  EXPECT_FALSE(boxed.TryGet(other));
  std::shared_ptr<HeroModel> fromBase;
  // The match does not run from base to derived: this object really is a Model, so it cannot be
  // taken as a HeroModel.
  EXPECT_FALSE(Any(std::make_shared<Model>()).TryGet(fromBase));
}

TEST_F(EngineTest, AnyEngineObjectsMatchByIsA) {
  GameObject* go = GameObject::Create("W");
  Popup* popup = go->AddComponent<Popup>();
  Any boxed(popup);
  engine::Ref<Window> asWindow;
  EXPECT_TRUE(boxed.TryGet(asWindow));
  EXPECT_TRUE(boxed.Is<engine::Behaviour*>());
  EXPECT_FALSE(boxed.Is<engine::Transform*>());
  engine::Object::DestroyImmediate(go);
  // TryGet notices the destroyed object although the box still holds its reference, so IsNull
  // alone does not tell whether an object is alive.
  EXPECT_FALSE(boxed.TryGet(asWindow));
  EXPECT_FALSE(boxed.IsNull());  // still a reference, to a destroyed object
}

TEST_F(EngineTest, AnyKeepsARefAReferenceHoweverItIsPassed) {
  GameObject* go = GameObject::Create("W");
  Popup* popup = go->AddComponent<Popup>();
  engine::Ref<Popup> held(popup);
  const engine::Ref<Popup> constHeld(popup);
  // Covers a temporary, a plain handle, a const one, a moved one and one typed as the base. Braced
  // initialisers run left to right, so the copy of held is made before it is moved from.
  const Any boxes[] = {Any(engine::Ref<Popup>(popup)), Any(held), Any(constHeld), Any(std::move(held)),
                       Any(engine::Ref<Window>(popup))};
  for (const Any& boxed : boxes) {
    engine::Ref<Window> asWindow;
    ASSERT_TRUE(boxed.TryGet(asWindow)) << boxed.type().name();
    EXPECT_EQ(asWindow.Get(), popup);
    // Even the box made from a Window handle gives back a Popup, as the match goes by the object
    // itself and not by the handle's type.
    EXPECT_EQ(boxed.GetOr<Popup*>(nullptr), popup);
  }
  EXPECT_TRUE(Any(engine::Ref<Popup>()).IsNull());  // a never-set handle is null, as a null pointer is
  engine::Object::DestroyImmediate(go);
  for (const Any& boxed : boxes) {
    engine::Ref<Window> asWindow;
    EXPECT_FALSE(boxed.TryGet(asWindow));
    EXPECT_FALSE(boxed.IsNull());
  }
}

TEST_F(EngineTest, TypeNamesChainsAndFactories) {
  EXPECT_STREQ(Popup::StaticType().name, "Popup");
  EXPECT_TRUE(Popup::StaticType().IsA(Window::StaticType()));
  EXPECT_TRUE(Popup::StaticType().IsA(engine::Object::StaticType()));
  EXPECT_FALSE(Window::StaticType().IsA(Popup::StaticType()));
  std::vector<std::string> chain;
  for (auto* t : Popup::StaticType().Chain()) chain.push_back(t->name);
  // The chain starts at the class itself and ends at the root.
  EXPECT_EQ(chain, (Strings{"Popup", "Window", "Behaviour", "Component", "Object"}));
  EXPECT_TRUE(engine::IsKindOf(&Popup::StaticType(), &Window::StaticType()));
  // A null type is a kind of nothing, and asking is allowed.
  EXPECT_FALSE(engine::IsKindOf(nullptr, &Window::StaticType()));

  const engine::TypeInfo* found = engine::TypeRegistry::Find("Popup");
  // Each class has one type entry, so entries can be compared by address.
  ASSERT_EQ(found, &Popup::StaticType());
  EXPECT_EQ(engine::TypeRegistry::Find("NoSuchClass"), nullptr);
  GameObject* go = GameObject::Create("ByName");
  // Adds the component from its type entry alone, with no C++ type named at the call.
  engine::Component* c = go->AddComponent(*found);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(&c->GetType(), &Popup::StaticType());
  EXPECT_EQ(go->GetComponent(Window::StaticType()), c);
  EXPECT_EQ(go->GetComponent<Window>(), c);
}

// Interfaces behind other bases sit at an offset of their own in each class;
// the cast remembers it per class, so repeated casts of several classes must
// each land on their own interface.
struct Sized {
  virtual ~Sized() = default;
  virtual int Width() const = 0;
};
struct Named {
  virtual ~Named() = default;
  virtual const char* Label() const = 0;
};
// Here Sized comes after Named, while in Badge it follows Behaviour directly. An offset remembered
// for one class would therefore give a wrong pointer for the other.
class Card : public engine::Behaviour, public Named, public Sized {
  VORN_ENGINE_TYPE(Card, engine::Behaviour)
 public:
  int Width() const override { return width; }
  const char* Label() const override { return "card"; }
  int width = 7;
};
class WideCard : public Card {
  VORN_ENGINE_TYPE(WideCard, Card)
 public:
  double padding[3] = {};
};
class Badge : public engine::Behaviour, public Sized {
  VORN_ENGINE_TYPE(Badge, engine::Behaviour)
 public:
  int Width() const override { return 3; }
};

TEST_F(EngineTest, InterfaceCastsLandOnTheInterfaceOfEachClassAgainAndAgain) {
  GameObject* go = GameObject::Create("Casts");
  auto* card = go->AddComponent<Card>();
  auto* wide = go->AddComponent<WideCard>();
  auto* badge = go->AddComponent<Badge>();
  auto* window = go->AddComponent<Window>();
  wide->width = 11;
  for (int round = 0; round < 3; ++round) {
    for (auto [c, width] : {std::pair<engine::Component*, int>{card, 7}, {wide, 11}, {badge, 3}}) {
      Sized* sized = engine::detail::InterfaceCast<Sized>(c);
      // Asserted, not just expected, because the next line calls through the pointer.
      ASSERT_EQ(sized, dynamic_cast<Sized*>(c)) << c->GetType().name << " round " << round;
      EXPECT_EQ(sized->Width(), width);
      const engine::Component* constant = c;
      EXPECT_EQ(engine::detail::InterfaceCast<const Sized>(constant), sized);
    }
    // The casts to Component hide the static type, so the answer must come from the object. The
    // two misses below repeat each round as well, so a remembered "no" is checked like a "yes".
    EXPECT_EQ(engine::detail::InterfaceCast<Named>(static_cast<engine::Component*>(wide)), static_cast<Named*>(wide));
    EXPECT_EQ(engine::detail::InterfaceCast<Named>(static_cast<engine::Component*>(badge)), nullptr);
    EXPECT_EQ(engine::detail::InterfaceCast<Sized>(static_cast<engine::Component*>(window)), nullptr);
  }
}

// A class without a type entry of its own reads as its parent to the
// engine's type chain; a remembered cast must still tell them apart.
class PlainCard : public Card {};

// Remembered casts answer as dynamic_cast: a "no" for one class then a "yes"
// for another, a class known only to C++, a base at another offset, and a
// thread other than the first to ask, which casts without the memory.
TEST_F(EngineTest, RememberedCastsAnswerAsDynamicCastAcrossClassesAndThreads) {
  GameObject* go = GameObject::Create("Casts");
  // PlainCard and WideCard both derive from Card, yet only the first may pass the PlainCard cast.
  const std::vector<engine::Component*> components = {go->transform(), go->AddComponent<Badge>(),
                                                      go->AddComponent<PlainCard>(), go->AddComponent<WideCard>(),
                                                      go->AddComponent<Window>()};
  auto answers = [&] {
    // Results of different types are kept as plain addresses, four per component, in the same
    // order as the expected list below.
    std::vector<const void*> out;
    for (engine::Component* c : components) {
      out.push_back(engine::detail::MemoCast<engine::Behaviour>(c));
      out.push_back(engine::detail::MemoCast<PlainCard>(c));
      out.push_back(engine::detail::MemoCast<Named>(c));
      out.push_back(engine::detail::MemoCast<const Sized>(static_cast<const engine::Component*>(c)));
    }
    return out;
  };
  std::vector<const void*> expected;
  for (engine::Component* c : components) {
    expected.push_back(dynamic_cast<engine::Behaviour*>(c));
    expected.push_back(dynamic_cast<PlainCard*>(c));
    expected.push_back(dynamic_cast<Named*>(c));
    expected.push_back(dynamic_cast<const Sized*>(c));
  }
  // The first round can fill the memory and the later ones read it; all must give the same
  // addresses.
  for (int round = 0; round < 3; ++round) EXPECT_EQ(answers(), expected) << "round " << round;
  std::vector<const void*> elsewhere;
  // Joined at once, so the vectors are never used by two threads at the same time.
  std::thread([&] { elsewhere = answers(); }).join();
  EXPECT_EQ(elsewhere, expected);
}

// A class holding one base twice has two places that base sits at, and a
// cast from each lands at its own distance; the shared form keeps the
// owner alive and is empty, not a null alias, when the cast fails.
struct Root {
  virtual ~Root() = default;
  int tag = 0;
};
struct Left : Root {
  int left = 1;
};
struct Right : Root {
  int right = 2;
};
// Root is not a virtual base, so a Pair holds two of them and a direct conversion from Pair to
// Root would be ambiguous. That is why the test goes through Left or Right first.
struct Pair : Left, Right {};

TEST(RememberedCastTest, EachPlaceOfARepeatedBaseCastsFromItsOwnPlaceAndTheSharedFormOwnsOrIsEmpty) {
  // Another thread asking first would leave every cast here a plain one.
  ASSERT_TRUE(engine::detail::OwnsCastMemo());
  Pair pair;
  Left left;
  // The first two entries are the same object with the same dynamic type, but lie at different
  // distances from its Left. The class alone is therefore not enough to choose the offset. The
  // lone Left must fail as Right and as Pair, and null must stay null.
  const std::vector<Root*> roots = {static_cast<Left*>(&pair), static_cast<Right*>(&pair), &left, nullptr};
  auto answers = [&] {
    std::vector<const void*> out;
    for (Root* p : roots) {
      out.push_back(engine::RememberedCast<Left>(p));
      out.push_back(engine::RememberedCast<Right>(p));
      out.push_back(engine::RememberedCast<const Pair>(static_cast<const Root*>(p)));
    }
    return out;
  };
  std::vector<const void*> expected;
  for (Root* p : roots) {
    expected.push_back(dynamic_cast<Left*>(p));
    expected.push_back(dynamic_cast<Right*>(p));
    expected.push_back(dynamic_cast<const Pair*>(p));
  }
  for (int round = 0; round < 3; ++round) EXPECT_EQ(answers(), expected) << "round " << round;

  // Goes through Right to pick one of the two Roots, so the cast to Left below has to cross over
  // to the other half of the Pair.
  std::shared_ptr<Root> owner = std::shared_ptr<Right>(std::make_shared<Pair>());
  for (int round = 0; round < 2; ++round) {
    std::shared_ptr<Left> cross = engine::RememberedCast<Left>(owner);
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross.get(), dynamic_cast<Left*>(owner.get()));
    // The owner and the cast result make two; the result ends with each round, so the count does
    // not climb to three.
    EXPECT_EQ(owner.use_count(), 2) << "shares the owner";
  }
  std::shared_ptr<Root> single = std::make_shared<Left>();
  std::shared_ptr<Right> none = engine::RememberedCast<Right>(single);
  EXPECT_FALSE(none);
  // A null alias would also test false but would still count as an owner and keep the object
  // alive, so the counts are checked too.
  EXPECT_EQ(none.use_count(), 0) << "empty, not a null alias of the owner";
  EXPECT_EQ(single.use_count(), 1);
  EXPECT_FALSE(engine::RememberedCast<Left>(std::shared_ptr<Root>()));
}

// Many kinds through one cast site: its memory grows past its first size and
// every kind keeps its own answer; past the limit it answers unremembered.
struct Kin {
  virtual ~Kin() = default;
};
// Not derived from Kin, so a cast from Kin to it must cross between bases and depends on the
// object's real class.
struct KinMark {
  virtual ~KinMark() = default;
  int mark = 0;
};
struct NoMark {};
// Even numbers carry the mark and odd ones do not, so hits and misses alternate through the one
// cast site.
template <int N>
struct KinOf : Kin, std::conditional_t<N % 2 == 0, KinMark, NoMark> {};

// The comma fold runs left to right, so element i is a KinOf<i>.
template <int... N>
std::vector<std::unique_ptr<Kin>> EveryKin(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<Kin>> out;
  (out.push_back(std::make_unique<KinOf<N>>()), ...);
  return out;
}

TEST(RememberedCastTest, ASiteSeeingManyKindsAnswersEachAsDynamicCastAndStopsRememberingAtItsLimit) {
  ASSERT_TRUE(engine::detail::OwnsCastMemo());
  const auto kin = EveryKin(std::make_integer_sequence<int, 40>{});
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < kin.size(); ++i) {
      // Forty kinds pass a site limited to 24, so some answers must come without memory, and they
      // have to be just as right.
      KinMark* remembered = engine::detail::MemoCast<KinMark, Kin, 24>(kin[i].get());
      EXPECT_EQ(remembered, dynamic_cast<KinMark*>(kin[i].get())) << "kind " << i << ", round " << round;
    }
  }
  // Uses the memory directly, since a cast only shows its answer and not whether it was
  // remembered.
  engine::detail::TypeMemo<int> memo;
  const std::type_info* types[] = {&typeid(KinOf<0>), &typeid(KinOf<1>), &typeid(KinOf<2>), &typeid(KinOf<3>),
                                   &typeid(KinOf<4>), &typeid(KinOf<5>), &typeid(KinOf<6>), &typeid(KinOf<7>),
                                   &typeid(KinOf<8>), &typeid(KinOf<9>), &typeid(KinOf<10>)};
  for (int i = 0; i < 11; ++i) {
    auto* entry = memo.Add(types[i], 10);
    if (i < 10) {
      ASSERT_NE(entry, nullptr) << i;
      // Add makes the entry for a type and the caller fills in its value; the type at index 3 gets
      // 103.
      entry->value = 100 + i;
    } else {
      EXPECT_EQ(entry, nullptr) << "past the limit";
    }
  }
  // The refused eleventh type takes no place.
  EXPECT_EQ(memo.Size(), 10u);
  for (int i = 0; i < 10; ++i) {
    ASSERT_NE(memo.Find(types[i]), nullptr) << i;
    EXPECT_EQ(memo.Find(types[i])->value, 100 + i) << "kept across the growth";
  }
  EXPECT_EQ(memo.Find(types[10]), nullptr);
  memo.Free();
  // A freed memory can still be asked and simply finds nothing.
  EXPECT_EQ(memo.Find(types[0]), nullptr);
}

}  // namespace
}  // namespace enginetest
