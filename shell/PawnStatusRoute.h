#pragma once
// Listeners of the pawn status event that each follow one pawn. Each
// subscribes on the event's own subject, so it hears the event in the bus's
// order and under the bus's rules (one that leaves during a delivery hears
// nothing more, one that joins during a delivery begins with the next
// event), behind a gate that is open only while the record names the pawn it
// follows. A raise opens the gates of the pawn it names through the map; a
// delivery passes every other listener by from its entry alone, so a hit
// costs the listeners of its own pawn, not those of every pawn in sight.
//
// The gate only saves the call: a handler still checks the record's pawn, as
// a record reaching it by another raise path names whatever it names.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "rx/Disposable.h"

namespace VORN {

class cPawnUpdateStatusEvent;
struct PawnStatusSeat;

class PawnStatusListener {
 public:
  PawnStatusListener() = default;
  // The pawn whose records it hears from now on, or none. Followed during a
  // delivery, its turn in that delivery comes as the record names the pawn.
  void Follow(std::optional<int32_t> pawnId);
  // The subscription, to tie to an object's life or to dispose; disposing it
  // gives the seat back.
  const rx::Disposable& subscription() const { return _subscription; }

 private:
  friend class PawnStatusRoute;
  std::shared_ptr<PawnStatusSeat> _seat;
  rx::Disposable _subscription;
};

class PawnStatusRoute {
 public:
  using Handler = std::function<void(const std::shared_ptr<cPawnUpdateStatusEvent>&)>;

  // `fn` hears the status records that name `pawnId` (none while it follows
  // no pawn). A listener that cannot subscribe (no bus) hears nothing.
  static PawnStatusListener Join(std::optional<int32_t> pawnId, Handler fn);
  // Before a status record goes out: the gates of the pawn it names open,
  // all others shut.
  static void Name(int32_t pawnId);
  // Seats taken (tests).
  static size_t SeatCount();
};

}  // namespace VORN
