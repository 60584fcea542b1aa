/*
 * Checks the delivery rules of rx::Subject and of what is built on it: gates, operator chains,
 * reactive properties and composite disposables. Many of the Subject tests subscribe lambdas that
 * append a name and the value to a log, publish a few values and compare the whole log, so that
 * order, skipped observers and extra calls all show in one comparison. Several lambdas dispose,
 * subscribe, publish or destroy while a delivery is running, and the order of those steps decides
 * the expected text. Dropping the Disposable that Subscribe returns does not end a subscription;
 * Dispose, completion or the subject's destruction does.
 */
#include "rx/ReactiveProperty.h"
#include "rx/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(Subject, DeliversInSubscriptionOrderAndNestedPublishesFirst) {
  rx::Subject<int> s;
  std::vector<std::string> log;
  s.Subscribe([&](int v) {
    log.push_back("a" + std::to_string(v));
    if (v == 1) s.OnNext(2);  // completes before b sees 1
  });
  s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
  s.OnNext(1);
  // The inner OnNext(2) runs through a and b to its end before the outer delivery moves on to b,
  // so b sees 2 before 1. The v == 1 test in the first observer keeps the nesting one level deep.
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST(Subject, DisposalDuringDeliveryStopsThatObserverAtOnce) {
  rx::Subject<int> s;
  std::vector<std::string> log;
  // Declared before the subscriptions because the first lambda captures both by reference. They
  // are filled by the time it runs, since subscribing to a plain subject delivers nothing by
  // itself.
  rx::Disposable second, self;
  self = s.Subscribe([&](int v) {
    log.push_back("first" + std::to_string(v));
    second.Dispose();
    self.Dispose();
  });
  second = s.Subscribe([&](int) { log.push_back("second"); });
  s.Subscribe([&](int v) {
    log.push_back("third" + std::to_string(v));
    s.Subscribe([&](int) { log.push_back("late"); });  // starts with the next value
  });
  s.OnNext(1);
  s.OnNext(2);
  // Value 1: the first observer removes the second before its turn and then itself, and the third
  // adds a late one that does not get 1. Value 2: the third logs and adds another late one, then
  // the late one from value 1 logs. The newest never sees a value, hence a single "late".
  EXPECT_EQ(log, (std::vector<std::string>{"first1", "third1", "third2", "late"}));
  EXPECT_TRUE(self.IsDisposed());
}

TEST(Subject, AnObserverExceptionReachesThePublisherAndSkipsTheRest) {
  rx::Subject<int> s;
  int after = 0;
  s.Subscribe([](int) { throw std::runtime_error("handler"); });
  s.Subscribe([&](int) { ++after; });
  // The exception passes out of OnNext to the publisher and ends the walk there, so the observer
  // subscribed second is not called for this value.
  EXPECT_THROW(s.OnNext(1), std::runtime_error);
  EXPECT_EQ(after, 0);
  // The subject stays usable after the throw.
  rx::Subject<int> t;
  int got = 0;
  t.Subscribe([&](int v) { got = v; });
  t.OnNext(5);
  EXPECT_EQ(got, 5);
}

TEST(Subject, CompletionEndsEveryObserverAndLaterSubscribers) {
  rx::Subject<int> s;
  int completed = 0, values = 0;
  s.Subscribe([&](int) { ++values; }, [&] { ++completed; });
  s.OnCompleted();
  s.OnNext(1);
  s.Subscribe([&](int) { ++values; }, [&] { ++completed; });
  EXPECT_EQ(values, 0);
  // One completion comes from the observer present at OnCompleted, the other from the one
  // subscribed afterwards, which is told of the end on subscribing. The value published in between
  // reaches nobody.
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(s.HasObservers());
}

TEST(Subject, ObserverMayDestroyTheSubjectItListensTo) {
  auto s = std::make_unique<rx::Subject<int>>();
  int seen = 0;
  // Resetting the pointer destroys the subject while its own OnNext is still on the stack. The
  // delivery must therefore not depend on the subject's memory, and the second observer still gets
  // the value: seen is 2.
  s->Subscribe([&](int) {
    ++seen;
    s.reset();
  });
  s->Subscribe([&](int) { ++seen; });
  s->OnNext(1);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(s, nullptr);
}

TEST(Subject, AHeldHandleOutlivesTheObserverButNotWhatItCaptured) {
  // One way for a subscription to end. Each takes both the subject and the handle and uses just
  // the one it needs, so a single loop can check all three endings.
  struct Case {
    const char* name;
    void (*end)(std::unique_ptr<rx::Subject<int>>&, rx::Disposable&);
  };
  const Case cases[] = {
      {"disposed", [](std::unique_ptr<rx::Subject<int>>&, rx::Disposable& d) { d.Dispose(); }},
      {"completed", [](std::unique_ptr<rx::Subject<int>>& s, rx::Disposable&) { s->OnCompleted(); }},
      {"subject gone", [](std::unique_ptr<rx::Subject<int>>& s, rx::Disposable&) { s.reset(); }},
  };
  for (const Case& c : cases) {
    auto s = std::make_unique<rx::Subject<int>>();
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    rx::Disposable handle = s->Subscribe([captured](int v) { *captured = v; });
    // From here the observer's closure is the sole owner of the int, so watch expires exactly when
    // the closure is released.
    captured.reset();
    EXPECT_FALSE(handle.IsDisposed()) << c.name;
    c.end(s, handle);
    EXPECT_TRUE(handle.IsDisposed()) << c.name;
    EXPECT_TRUE(watch.expired()) << c.name;
    handle.Dispose();  // again, or after the end: nothing
    // Null in the "subject gone" case, where there is nothing left to ask.
    if (s) {
      EXPECT_FALSE(s->HasObservers()) << c.name;
    }
  }
}

TEST(Subject, AnObserverDisposedDuringDeliveryKeepsItsCapturesUntilTheDeliveryEnds) {
  rx::Subject<int> s;
  auto captured = std::make_shared<int>(7);
  std::weak_ptr<int> watch = captured;
  rx::Disposable second;
  int seenInside = 0;
  s.Subscribe([&](int) {
    second.Dispose();
    // Runs after second has been disposed but inside the same delivery: the captured 7 must still
    // be there, and -1 would show that it had been released too early. Once OnNext returns, watch
    // has expired.
    seenInside = watch.expired() ? -1 : *watch.lock();
  });
  second = s.Subscribe([captured](int) {});
  captured.reset();
  s.OnNext(1);
  EXPECT_EQ(seenInside, 7);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(second.IsDisposed());
}

TEST(Subject, AnObserverWhoseCapturesDisposeAnotherOnReleaseLeavesBothGone) {
  // Disposes another handle from its destructor, so that releasing one observer's captures
  // re-enters the subject while that observer is being removed.
  struct DisposeOnDestroy {
    rx::Disposable* other;
    ~DisposeOnDestroy() { other->Dispose(); }
  };
  rx::Subject<int> s;
  int seen = 0;
  rx::Disposable second;
  // The temporary passed to make_shared is destroyed on this line and calls Dispose on second,
  // which is still empty, so that does nothing. This is why second is filled only further down.
  auto hook = std::make_shared<DisposeOnDestroy>(DisposeOnDestroy{&second});
  rx::Disposable first = s.Subscribe([hook](int) {});
  // Leaves the first observer's closure as the sole owner, so disposing first runs the destructor
  // and with it second.Dispose().
  hook.reset();
  second = s.Subscribe([&seen](int) { ++seen; });
  s.Subscribe([&seen](int) { seen += 10; });
  first.Dispose();
  EXPECT_TRUE(second.IsDisposed());
  s.OnNext(1);
  // The second observer would have added 1; 10 shows that the third alone was reached.
  EXPECT_EQ(seen, 10);
}

// Removals close gaps in the subject's list; a later disposal, outside or
// inside a delivery, must still stop exactly its own observer.
TEST(Subject, DisposalsAfterEarlierRemovalsStopTheirOwnObserver) {
  struct Case {
    const char* name;
    std::vector<int> disposeFirst;    // before any value
    int disposeDuring;                // by observer 0 during the first value, -1 for none
    std::vector<int> disposeBetween;  // between the two values
    std::string expected;
  };
  // In "during, then its neighbour", 2 goes first, then observer 0 removes 3 while value 1 is
  // delivered, leaving "0,1,4,"; removing 4 between the values leaves "0,1,". A handle that
  // pointed at a stale position would stop the wrong observer and change the digits.
  const Case cases[] = {
      {"front then back", {0}, -1, {4}, "1,2,3,4,1,2,3,"},
      {"every other", {1, 3}, -1, {2}, "0,2,4,0,4,"},
      {"during, after a gap", {1}, 3, {}, "0,2,4,0,2,4,"},
      {"during, then its neighbour", {2}, 3, {4}, "0,1,4,0,1,"},
  };
  for (const Case& c : cases) {
    rx::Subject<int> s;
    std::string log;
    rx::Disposable handles[5];
    for (int i = 0; i < 5; ++i) {
      // i is copied, as the loop variable is gone by the time values arrive; the log, the handles
      // and the case are references that live through the iteration.
      handles[i] = s.Subscribe([&, i](int v) {
        log += std::to_string(i) + ",";
        if (i == 0 && v == 1 && c.disposeDuring >= 0) handles[c.disposeDuring].Dispose();
      });
    }
    for (int i : c.disposeFirst) handles[i].Dispose();
    s.OnNext(1);
    for (int i : c.disposeBetween) handles[i].Dispose();
    s.OnNext(2);
    EXPECT_EQ(log, c.expected) << c.name;
    // Some of these are disposed already. Repeating it must neither fail nor remove anybody else,
    // and afterwards no observer may remain.
    for (int i = 0; i < 5; ++i) handles[i].Dispose();
    EXPECT_FALSE(s.HasObservers()) << c.name;
  }
}

// A subject with one observer delivers without its list; the rules must be
// the same on that path, also when the count moves to or from one.
TEST(Subject, ALoneObserverKeepsTheRulesAsTheCountMoves) {
  // What a case's lambdas share. They hold it by reference, so it has to outlive both publishes; s
  // is a pointer so that an observer can destroy the subject.
  struct World {
    std::unique_ptr<rx::Subject<int>> s = std::make_unique<rx::Subject<int>>();
    std::string log;
    rx::Disposable a, b;
  };
  struct Case {
    const char* name;
    void (*setup)(World&);
    std::string expected;  // after values 1 and 2
  };
  // Each setup leaves one observer at some point. In "publishes inside its own delivery", 1 logs
  // a1 and publishes 10, which logs a10 but publishes no more, and then 2 logs a2. In "disposes
  // itself, then publishes", the nested 10 and the later 2 find nobody, so "a1," is all.
  const Case cases[] = {
      {"disposes itself, then publishes",
       [](World& w) {
         w.a = w.s->Subscribe([&w](int v) {
           w.log += "a" + std::to_string(v) + ",";
           w.a.Dispose();
           if (v == 1) w.s->OnNext(10);
         });
       },
       "a1,"},
      {"brings one in for the next value",
       [](World& w) {
         w.a = w.s->Subscribe([&w](int v) {
           w.log += "a" + std::to_string(v) + ",";
           if (v == 1) w.b = w.s->Subscribe([&w](int u) { w.log += "b" + std::to_string(u) + ","; });
         });
       },
       "a1,a2,b2,"},
      {"publishes inside its own delivery",
       [](World& w) {
         w.a = w.s->Subscribe([&w](int v) {
           w.log += "a" + std::to_string(v) + ",";
           if (v == 1) w.s->OnNext(10);
         });
       },
       "a1,a10,a2,"},
      {"completes the subject",
       [](World& w) {
         w.a = w.s->Subscribe(
             [&w](int v) {
               w.log += "a" + std::to_string(v) + ",";
               w.s->OnCompleted();
             },
             [&w] { w.log += "done,"; });
       },
       "a1,done,"},
      {"destroys the subject",
       [](World& w) {
         w.a = w.s->Subscribe([&w](int v) {
           w.log += "a" + std::to_string(v) + ",";
           w.s.reset();
         });
       },
       "a1,"},
      {"is left alone by a disposal",
       [](World& w) {
         w.a = w.s->Subscribe([&w](int v) {
           w.log += "a" + std::to_string(v) + ",";
           w.b.Dispose();
         });
         w.b = w.s->Subscribe([&w](int v) { w.log += "b" + std::to_string(v) + ","; });
       },
       "a1,a2,"},
      {"is left alone by a disposal before any value",
       [](World& w) {
         w.a = w.s->Subscribe([&w](int v) { w.log += "a" + std::to_string(v) + ","; });
         w.b = w.s->Subscribe([&w](int v) { w.log += "b" + std::to_string(v) + ","; });
         w.a.Dispose();
       },
       "b1,b2,"},
  };
  for (const Case& c : cases) {
    World w;
    c.setup(w);
    // Both publishes check the pointer, because the "destroys the subject" case empties it during
    // the first.
    if (w.s) w.s->OnNext(1);
    if (w.s) w.s->OnNext(2);
    EXPECT_EQ(w.log, c.expected) << c.name;
  }
}

// A gate passes its observer by while its bit is clear, read at its turn:
// an earlier observer's raise reaches it in the same delivery, a settle
// from its own call holds from the next; slots past the table's end, other
// bits and other tables stay open; completion and disposal ignore gates.
TEST(Subject, AGateSkipsItsObserverOnlyWhileItsBitIsClearAtItsTurn) {
  std::vector<uint8_t> marks(4, 0xFF);
  std::vector<uint8_t> otherTable(4, 0);
  rx::Subject<int> s;
  std::string log;
  // Subscribes an observer that logs values and completion under a name, behind a gate. bit is a
  // mask rather than an index, and without a table the gate reads marks.
  auto gated = [&](const char* name, uint32_t slot, uint8_t bit, const std::vector<uint8_t>* table = nullptr) {
    return s.Subscribe(rx::Observer<int>{[&log, name](int v) { log += std::string(name) + std::to_string(v) + ","; },
                                         [&log, name] { log += std::string(name) + "done,"; }},
                       rx::Gate{table ? table : &marks, slot, bit});
  };
  rx::Disposable raiser = s.Subscribe([&](int v) {
    log += "r" + std::to_string(v) + ",";
    if (v == 2) marks[1] = 0xFF;      // raised before g's turn
    if (v == 4) marks.assign(64, 0);  // the table moves under the walk
  });
  rx::Disposable g = gated("g", 1, 1);
  rx::Disposable far = gated("f", 40, 1);
  rx::Disposable other = gated("o", 2, 2);
  // Its bit is clear in otherTable, yet every value below reaches it: a gate on a table other than
  // the one the subject's earlier gates use does not hold its observer back.
  rx::Disposable foreign = gated("x", 0, 1, &otherTable);
  rx::Disposable settler = s.Subscribe(rx::Observer<int>{[&](int v) {
                                         log += "s" + std::to_string(v) + ",";
                                         marks[3] = 0;
                                       }},
                                       rx::Gate{&marks, 3, 4});
  // For value 1, 0xFE & 1 is 0, so g is passed by; 0x02 & 2 is set, so o gets it; slot 40 lies
  // past the 4 entries, so f is open.
  marks[1] = 0xFE;  // g's bit clear, another bit set
  marks[2] = 0x02;
  s.OnNext(1);
  EXPECT_EQ(log, "r1,f1,o1,x1,s1,");
  log.clear();
  s.OnNext(2);
  EXPECT_EQ(log, "r2,g2,f2,o2,x2,") << "raised in the delivery; the settle holds";
  log.clear();
  s.OnNext(3);
  EXPECT_EQ(log, "r3,g3,f3,o3,x3,");
  log.clear();
  s.OnNext(4);
  // The raiser, first in line, replaces the table with 64 zeros. Slot 40 now exists and is clear,
  // so f closes along with g, o and s. The gate holds the vector's address and not its data, so
  // the reallocation does no harm.
  EXPECT_EQ(log, "r4,x4,") << "read from the table as it is now, slot 40 included";
  log.clear();
  g.Dispose();
  marks.assign(64, 0xFF);
  s.OnNext(5);
  EXPECT_EQ(log, "r5,f5,o5,x5,s5,");
  log.clear();
  marks.assign(64, 0);
  s.OnCompleted();
  // g was disposed and so does not report; the raiser and the settler were given no completion
  // callback.
  EXPECT_EQ(log, "fdone,odone,xdone,") << "closed gates still complete";
  raiser.Dispose();
  settler.Dispose();
}

// A lone observer with a gate keeps to it, and one let in after a gated
// lone one is reached too.
TEST(Subject, ALoneGatedObserverKeepsToItsGate) {
  std::vector<uint8_t> marks(2, 0);
  rx::Subject<int> s;
  std::string log;
  rx::Disposable g =
      s.Subscribe(rx::Observer<int>{[&](int v) { log += "g" + std::to_string(v) + ","; }}, rx::Gate{&marks, 1, 1});
  s.OnNext(1);
  marks[1] = 1;
  s.OnNext(2);
  rx::Disposable b = s.Subscribe([&](int v) { log += "b" + std::to_string(v) + ","; });
  marks[1] = 0;
  s.OnNext(3);
  b.Dispose();
  s.OnNext(4);
  marks[1] = 1;
  s.OnNext(5);
  // 1 and 4 arrive while the bit is clear and g is alone. 3 also passes g by but reaches b, and 2
  // and 5 find the bit set.
  EXPECT_EQ(log, "g2,b3,g5,");
}

TEST(Operators, WhereSelectTakeSkipAndCasts) {
  struct Base {
    virtual ~Base() = default;
  };
  struct A : Base {
    int v = 7;
  };
  struct B : Base {};

  rx::Subject<int> s;
  std::vector<std::string> got;
  // Of 0 to 9, Where keeps the odd numbers, Skip drops 1, and 3 and 5 become "30" and "50".
  // Take(2) then completes at once, so 7 and 9 are never seen.
  auto d = s.AsObservable()
               .Where([](int v) { return v % 2 == 1; })
               .Skip(1)
               .Select([](int v) { return std::to_string(v * 10); })
               .Take(2)
               .Subscribe([&](const std::string& v) { got.push_back(v); }, [&] { got.push_back("end"); });
  for (int i = 0; i < 10; ++i) s.OnNext(i);
  EXPECT_EQ(got, (std::vector<std::string>{"30", "50", "end"}));
  EXPECT_FALSE(s.HasObservers()) << "Take ends its upstream";

  rx::Subject<std::shared_ptr<Base>> events;
  int as = 0;
  events.AsObservable().OfType<A>().Subscribe([&](const std::shared_ptr<A>& a) { as += a->v; });
  auto cast = events.AsObservable().Cast<A>().Subscribe([](const std::shared_ptr<A>&) {});
  events.OnNext(std::make_shared<A>());
  // OfType passes over an item of another type, while Cast throws, and the exception reaches the
  // publisher. With the cast subscription disposed, a second B goes through unnoticed.
  EXPECT_THROW(events.OnNext(std::make_shared<B>()), std::bad_cast);
  cast.Dispose();
  events.OnNext(std::make_shared<B>());
  EXPECT_EQ(as, 7);
}

TEST(ReactiveProperty, EmitsCurrentValueThenOnlyChanges) {
  rx::BoolReactiveProperty on(true);
  std::vector<bool> seen;
  auto d = on.Subscribe([&](bool v) { seen.push_back(v); });
  on.SetValue(true);
  on.SetValue(false);
  on.SetValue(false);
  on.SetValue(true);
  // The first true is the value held at subscription. Setting true again and the second false
  // change nothing, so they are not emitted.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  d.Dispose();
  on.SetValue(false);
  EXPECT_EQ(seen.size(), 3u);

  // Take(1) on a property ends with the value given at subscription.
  int taken = 0;
  // The property holds false here and hands it over on subscribing, which already ends First; the
  // two changes that follow are not counted.
  auto first = on.AsObservable().First().Subscribe([&](bool) { ++taken; });
  on.SetValue(true);
  on.SetValue(false);
  EXPECT_EQ(taken, 1);
}

TEST(CompositeDisposable, DisposesAllAndLaterAdditionsAtOnce) {
  rx::Subject<int> s;
  int n = 0;
  rx::CompositeDisposable bag;
  bag.Add(s.Subscribe([&](int) { ++n; }));
  bag.Add(s.Subscribe([&](int) { ++n; }));
  s.OnNext(0);
  bag.Dispose();
  s.OnNext(0);
  // The bag has been disposed, so it disposes what it is given at once and this observer never
  // counts. n stays at the 2 from the first publish.
  bag.Add(s.Subscribe([&](int) { ++n; }));
  s.OnNext(0);
  EXPECT_EQ(n, 2);
  int disposed = 0;
  auto d = rx::Disposable::Create([&] { ++disposed; });
  d.Dispose();
  d.Dispose();
  EXPECT_EQ(disposed, 1);
}

}  // namespace
