#pragma once
// A stand-in for the barrack hall until the world subsystem exists: it lines
// the start heroes up by index only (no pawns), zooms in on a hero when one
// is "tapped", answers the first team screen's back and finish events, and
// opens the barrack main screen once the chosen heroes have walked to their
// places. It talks to the screens only through barrack events.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "rx/Disposable.h"
#include "shell/GameServices.h"

namespace VORN {

class EventManager;
class cCharacterData;

class BarrackTestWorld final : public IGameWorlds {
 public:
  // How long the chosen heroes take to walk to their places.
  static constexpr float kWalkSeconds = 0.5f;

  BarrackTestWorld();
  ~BarrackTestWorld() override;

  // The registered stand-in: the game's worlds themselves, or the barrack
  // the world manager's worlds hand the hall's operations to; none otherwise.
  static BarrackTestWorld* Registered();

  engine::Routine OpenBarrackHall() override;
  int32_t StartCharacterCount() override { return static_cast<int32_t>(_startHeroes.size()); }
  engine::Routine MakeDressRoomCharacter(std::string assetName, std::string pawnName, std::string characterCode,
                                         int64_t characterIndex, int32_t position) override;
  engine::Routine MakeBarrackHallTeamChar() override;

  // A tap on a lined-up hero's pawn: the zoom-in event with zoom number 1.
  // False when no such hero stands in the hall.
  bool TouchHero(int64_t characterIndex);

  const std::vector<int64_t>& startHeroes() const { return _startHeroes; }
  int64_t zoomedIndex() const { return _zoomedIndex; }
  // The hero placed in each team slot by the register and cancel events.
  const std::array<std::shared_ptr<cCharacterData>, 3>& placed() const { return _placed; }
  // The barrack events this world heard, in order ("REGISTER 1 7000001").
  const std::vector<std::string>& heard() const { return _heard; }

 private:
  void Subscribe();

  engine::Ref<EventManager> _bus;
  rx::CompositeDisposable _subscriptions;
  std::vector<int64_t> _startHeroes;
  int64_t _zoomedIndex = 0;
  std::array<std::shared_ptr<cCharacterData>, 3> _placed;
  std::vector<std::string> _heard;
};

}  // namespace VORN
