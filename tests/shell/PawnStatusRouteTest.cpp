// Status listeners that follow one pawn each: they hear what a subscriber
// that checks the record's pawn would hear, in the bus's order, also while
// pawns change and listeners come and go during a delivery.
#include <optional>
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "shell/PawnStatusRoute.h"

namespace shelltest {
namespace {

using VORN::eEventType;
using VORN::PawnStatusListener;
using VORN::PawnStatusRoute;

class PawnStatusRouteTest : public EventBusTest {
 protected:
  void TearDown() override {
    for (auto& l : listeners) l.subscription().Dispose();
    listeners.clear();
    EventBusTest::TearDown();
  }
  // A listener that logs every record it is handed, whatever pawn it names:
  // a gate left open or shut shows as a line too many or too few.
  PawnStatusListener& Follow(const std::string& name, std::optional<int32_t> pawn,
                             std::function<void(int32_t)> also = {}) {
    listeners.push_back(PawnStatusRoute::Join(pawn, [this, name, also](const auto& e) {
      log.push_back(name + ":" + std::to_string(e->_pawnId));
      if (also) also(e->_pawnId);
    }));
    return listeners.back();
  }
  // A subscriber of every pawn's status, as the bus had them all.
  void Every(const std::string& name) {
    On<VORN::cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS,
                                     [this, name](auto& e) { log.push_back(name + ":" + std::to_string(e->_pawnId)); });
  }
  void Raise(int32_t pawn) { bus->OnPawnUpdateStatusEvent(pawn, 10, 100, 5, 50, 0, 0); }
  std::vector<std::string> Heard(int32_t pawn) {
    log.clear();
    Raise(pawn);
    return log;
  }

  std::vector<PawnStatusListener> listeners;
};

using Lines = std::vector<std::string>;

TEST_F(PawnStatusRouteTest, ListenersHearTheirOwnPawnInTheBusOrderAndFollowTheNextOne) {
  listeners.reserve(8);
  Follow("a", 7);
  Every("all");
  Follow("b", 7);
  PawnStatusListener& c = Follow("c", 8);
  PawnStatusListener& d = Follow("d", std::nullopt);
  Follow("zero", 0);

  struct Step {
    const char* what;
    std::function<void()> change;
    int32_t raised;
    Lines heard;
  };
  const Step steps[] = {
      {"the two of 7, around the one of every pawn", {}, 7, {"a:7", "all:7", "b:7"}},
      {"the one of 8 only", {}, 8, {"all:8", "c:8"}},
      {"nobody follows 9", {}, 9, {"all:9"}},
      {"pawn 0 is a pawn like another", {}, 0, {"all:0", "zero:0"}},
      {"d takes 8, c moves on to 9", [&] { d.Follow(8); c.Follow(9); }, 8, {"all:8", "d:8"}},
      {"c hears 9 now", {}, 9, {"all:9", "c:9"}},
      {"9 is still named: d, taking it, hears it at once", [&] { d.Follow(9); }, 9, {"all:9", "c:9", "d:9"}},
      {"following none shuts it while its pawn is named", [&] { d.Follow(std::nullopt); }, 9, {"all:9", "c:9"}},
      {"leaving the named pawn for another shuts it too", [&] { c.Follow(8); }, 9, {"all:9"}},
      {"and it hears the other", {}, 8, {"all:8", "c:8"}},
  };
  for (const Step& step : steps) {
    if (step.change) step.change();
    EXPECT_EQ(Heard(step.raised), step.heard) << step.what;
  }
}

TEST_F(PawnStatusRouteTest, DuringADeliveryNestedRaisesLeavingJoiningAndAReusedSeatKeepTheBusRules) {
  listeners.reserve(16);
  bool nest = false, drop = false, join = false;
  PawnStatusListener* b = nullptr;
  Follow("a", 7, [&](int32_t pawn) {
    if (pawn != 7) return;
    if (nest) {
      nest = false;
      Raise(8);  // the record now names 8 for the rest of this delivery
    }
    if (drop) {
      drop = false;
      b->subscription().Dispose();
    }
    if (join) {
      join = false;
      Follow("late", 7);
    }
  });
  Every("all");
  b = &Follow("b", 7);
  Follow("c", 8);

  nest = true;
  // As a subscriber that checks the record: b's turn comes with 8 named, and
  // c hears 8 a second time in the rest of the outer delivery.
  EXPECT_EQ(Heard(7), (Lines{"a:7", "all:8", "c:8", "all:8", "c:8"}));

  drop = true;
  EXPECT_EQ(Heard(7), (Lines{"a:7", "all:7"})) << "one that leaves during a delivery hears nothing more";
  EXPECT_EQ(Heard(7), (Lines{"a:7", "all:7"}));

  join = true;
  EXPECT_EQ(Heard(7), (Lines{"a:7", "all:7"})) << "one that joins during a delivery begins with the next";
  EXPECT_EQ(Heard(7), (Lines{"a:7", "all:7", "late:7"}));

  // The late one's seat goes to a listener of another pawn: 7 no longer reaches it.
  const size_t seats = PawnStatusRoute::SeatCount();
  listeners.back().subscription().Dispose();
  EXPECT_EQ(PawnStatusRoute::SeatCount(), seats - 1);
  Follow("reused", 10);
  EXPECT_EQ(PawnStatusRoute::SeatCount(), seats);
  EXPECT_EQ(Heard(7), (Lines{"a:7", "all:7"}));
  EXPECT_EQ(Heard(10), (Lines{"all:10", "reused:10"}));
}

}  // namespace
}  // namespace shelltest
