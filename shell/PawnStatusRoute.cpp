#include "shell/PawnStatusRoute.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rx/Subject.h"
#include "shell/EventManager.h"

namespace VORN {

namespace {

constexpr uint8_t kOpen = 1;

// One mark a seat, shared by every status subject's gates; the table and the
// map live as long as the process, as the subjects' gates point at them.
struct Seats {
  std::vector<uint8_t> marks;
  std::vector<uint32_t> free;
  std::unordered_map<int32_t, std::vector<uint32_t>> byPawn;
  std::optional<int32_t> named;
  size_t taken = 0;
};

Seats& TheSeats() {
  static Seats* seats = new Seats();
  return *seats;
}

}  // namespace

// Held by the listener's handle and by its observer: the slot goes back
// once it is disposed, or once neither is left.
struct PawnStatusSeat {
  uint32_t slot = 0;
  std::optional<int32_t> pawn;
  bool held = true;

  PawnStatusSeat() = default;
  PawnStatusSeat(const PawnStatusSeat&) = delete;
  PawnStatusSeat& operator=(const PawnStatusSeat&) = delete;
  ~PawnStatusSeat() { Leave(); }

  void Sit(std::optional<int32_t> pawnId) {
    Seats& s = TheSeats();
    pawn = pawnId;
    if (pawn) s.byPawn[*pawn].push_back(slot);
    s.marks[slot] = pawn && pawn == s.named ? kOpen : 0;
  }
  void Stand() {
    Seats& s = TheSeats();
    s.marks[slot] = 0;
    if (!pawn) return;
    auto it = s.byPawn.find(*pawn);
    if (it != s.byPawn.end()) {
      std::vector<uint32_t>& slots = it->second;
      if (auto at = std::find(slots.begin(), slots.end(), slot); at != slots.end()) slots.erase(at);
      if (slots.empty()) s.byPawn.erase(it);
    }
    pawn.reset();
  }
  void Leave() {
    if (!held) return;
    held = false;
    Stand();
    TheSeats().free.push_back(slot);
    --TheSeats().taken;
  }
};

namespace {

// The subject's handle and the seat, given back together.
class SeatHold final : public rx::IDisposable {
 public:
  SeatHold(rx::Disposable subscription, std::shared_ptr<PawnStatusSeat> seat)
      : subscription_(std::move(subscription)), seat_(std::move(seat)) {}
  void Dispose() override {
    subscription_.Dispose();
    seat_->Leave();
  }
  bool IsDisposed() const override { return !seat_->held || subscription_.IsDisposed(); }

 private:
  rx::Disposable subscription_;
  std::shared_ptr<PawnStatusSeat> seat_;
};

}  // namespace

void PawnStatusListener::Follow(std::optional<int32_t> pawnId) {
  if (!_seat || !_seat->held || _seat->pawn == pawnId) return;
  _seat->Stand();
  _seat->Sit(pawnId);
}

PawnStatusListener PawnStatusRoute::Join(std::optional<int32_t> pawnId, Handler fn) {
  PawnStatusListener listener;
  constexpr eEventType type = eEventType::PAWN_UPDATE_STATUS;
  ObservableEventTrigger* trigger = EventManager::GetEventTrigger(type);
  if (!trigger) return listener;
  Seats& s = TheSeats();
  auto seat = std::make_shared<PawnStatusSeat>();
  if (!s.free.empty()) {
    seat->slot = s.free.back();
    s.free.pop_back();
  } else {
    seat->slot = static_cast<uint32_t>(s.marks.size());
    s.marks.push_back(0);  // before the gate is made: a slot past the table's end counts as open
  }
  ++s.taken;
  seat->Sit(pawnId);
  rx::Observer<EventManager::Record> observer{[held = seat, fn = std::move(fn)](const EventManager::Record& r) {
    if (EventManager::IsOfType(r, type)) fn(std::dynamic_pointer_cast<cPawnUpdateStatusEvent>(r));
  }};
  rx::Disposable subscription =
      trigger->Subscribe(static_cast<int32_t>(type), std::move(observer), rx::Gate{&s.marks, seat->slot, kOpen});
  listener._subscription = rx::Disposable(std::make_shared<SeatHold>(std::move(subscription), seat));
  listener._seat = std::move(seat);
  return listener;
}

void PawnStatusRoute::Name(int32_t pawnId) {
  Seats& s = TheSeats();
  if (s.named == pawnId) return;
  if (s.named)
    if (auto it = s.byPawn.find(*s.named); it != s.byPawn.end())
      for (uint32_t slot : it->second) s.marks[slot] = 0;
  s.named = pawnId;
  if (auto it = s.byPawn.find(pawnId); it != s.byPawn.end())
    for (uint32_t slot : it->second) s.marks[slot] = kOpen;
}

size_t PawnStatusRoute::SeatCount() { return TheSeats().taken; }

}  // namespace VORN
