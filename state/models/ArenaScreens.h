#pragma once
// What the arena model asks of the arena lobby beyond opening and closing
// windows (those go through ModelServices::Windows): the lobby's back step,
// its ready panel's match information and battle-start button. The lobby
// registers itself (cArenaData::SetScreens); until then these do nothing.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace VORN {

namespace NetPacket::C2ARS {
struct sNetRecv_ArenaMatchingT;
}
class cOtherPawnData;

// The side that won a round of the contribution window.
enum class eArenaTeamSide : int32_t { None = 0, Home = 1, Away = 2 };

// The contribution window's arguments: round position to the heroes of one
// side, and the winner of each of the three rounds.
using ArenaContributionSide = std::map<int32_t, std::vector<std::shared_ptr<cOtherPawnData>>>;
using ArenaRoundWinners = std::array<eArenaTeamSide, 3>;

class IArenaScreens {
 public:
  virtual ~IArenaScreens() = default;
  // UIPanel_PvPLobby's Back.
  virtual void LobbyBack() {}
  // The ready panel's match-information entry, set up with the reply and shown.
  virtual void ShowMatchInfo(const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& /*reply*/) {}
  // The click of the ready panel's battle-start button (UIEntry_PvpReady).
  virtual void ClickReadyBattleStart() {}
};

}  // namespace VORN
