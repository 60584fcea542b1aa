#pragma once
// What the arena model asks of the arena screens above the state: the lobby
// and its ready panel, the season, skip and contribution popups, the cost
// confirmation and the loading panel. The UI layer registers one
// implementation (cArenaData::SetScreens); until then nothing opens and every
// question about a window answers "not there".
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VORN {

namespace NetPacket::C2ARS {
struct sNetRecv_ArenaMatchingT;
}
class cOtherPawnData;

// The side that won a round of the contribution window.
enum class eArenaTeamSide : int32_t { None = 0, Home = 1, Away = 2 };

// Round position to the heroes of one side.
using ArenaContributionSide = std::map<int32_t, std::vector<std::shared_ptr<cOtherPawnData>>>;
using ArenaRoundWinners = std::array<eArenaTeamSide, 3>;

class IArenaScreens {
 public:
  virtual ~IArenaScreens() = default;
  // UIPanel_PvPLobby exists; its Back.
  virtual bool HasLobby() { return false; }
  virtual void LobbyBack() {}
  // The match-information entry of the lobby's ready panel, set up and shown.
  virtual void ShowMatchInfo(const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& /*reply*/) {}
  // The click of the ready panel's battle-start button (UIEntry_PvpReady).
  virtual void ClickReadyBattleStart() {}
  virtual void OpenSeasonPopup() {}  // UIPopup_PvPSeason
  // UIPopup_PvPSkip is open and shown; hiding it.
  virtual bool IsSkipPopupShown() { return false; }
  virtual void CloseSkipPopup() {}
  virtual void OpenLoadingMain() {}  // UIPanel_LoadingMain
  // UIPopup_Common_Cost: the answer closes it and reaches `onAnswer`.
  virtual void OpenCostPopup(const std::string& /*title*/, const std::string& /*contents*/, int32_t /*currencyType*/,
                             int64_t /*amount*/, std::function<void(bool)> /*onAnswer*/) {}
  // UIPopup_PvPContribution.
  virtual void OpenContribution(const ArenaContributionSide& /*home*/, const ArenaContributionSide& /*away*/,
                                const ArenaRoundWinners& /*winners*/) {}
};

}  // namespace VORN
