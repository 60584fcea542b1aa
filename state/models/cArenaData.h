#pragma once
// The player's arena standing and the arena requests: lobby entry, matching
// and history on the arena server, battle start and rematch on the game
// server, the result push; the stored battles and the Top-50 ranking; the
// arena battle power of the arena decks and their battle-start form; and
// what the arena world hands the battle simulation (seed, both sides' decks).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "messages/c2ars/Arena_records.h"
#include "messages/c2s/Arena_records.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "runtime/DateTime.h"
#include "state/cPetData.h"
#include "runtime/Dictionary.h"
#include "state/models/ArenaScreens.h"
#include "state/models/ModelServices.h"
#include "state/StatBucket.h"
#include "state/StatFormulas.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

class cCharacterData;
class cMatePawnData;
class cOtherPawnData;

// A battle's contribution, per side and per hero, as the report screens
// will show it.
struct sContributionCharacterData {
  int64_t _characterTableIndex = 0;
  int32_t _attackDamage = 0;
  int32_t _hitDamage = 0;
  int32_t _healValue = 0;
  sContributionCharacterData() = default;
  explicit sContributionCharacterData(int64_t characterTableIndex) : _characterTableIndex(characterTableIndex) {}
};
struct sContributionData {
  std::string _familyName;
  bool _isWinner = false;
  runtime::Dictionary<int32_t, sContributionCharacterData> _characterDatas;
  sContributionData() = default;
  explicit sContributionData(std::string familyName) : _familyName(std::move(familyName)) {}
};
// The other side's family in a ranking row.
struct sArenaAwayFamilyInfo {
  uint32_t _rankNo = 0;
  uint64_t _userUid = 0;
  uint16_t _rankPoint = 0;
  eNetArenaRankStep _rankStep{};
  std::string _familyName;
  int32_t _familyLevel = 0;
};
// A hero of the arena battle and its data: a player pawn, or a mate pawn.
class cArenaPawnData {
 public:
  ModelPawnRef _pawn;
  std::shared_ptr<cOtherPawnData> _pawnData;
};
class cArenaMateData {
 public:
  ModelPawnRef _pawn;
  std::shared_ptr<cMatePawnData> _pawnData;
};

class cArenaData {
 public:
  enum class RANK_TYPE : int32_t { Total = 0, Grade = 1, Friend = 2 };

  // One stored battle of the history.
  class BattleReport {
   public:
    explicit BattleReport(std::shared_ptr<NetPacket::sNetArenaHistoryT> data);
    bool IsAttack = true;
    // The opponent's heroes, only Idx and Level filled.
    std::vector<std::shared_ptr<NetPacket::sNetArenaCharacterBasicInfoT>> CharList;
    bool IsWin() const { return _data->WinOrLose; }
    uint64_t BattlePower() const { return _data->VsBattlePower; }
    std::string FamilyName() const { return _data->VsFamilyName.value_or(""); }
    void SetFamilyName(std::string name) { _data->VsFamilyName = std::move(name); }
    int32_t Point() const { return _data->GainRankPoint; }
    // How long ago the battle started, in the player's language.
    std::string PlayTimeString() const;
    const std::shared_ptr<NetPacket::sNetArenaHistoryT>& GetHistoryData() const { return _data; }

   private:
    std::shared_ptr<NetPacket::sNetArenaHistoryT> _data;
  };

  struct RankInfoDeckData {
    uint32_t BattlePower = 0;
    int64_t PetIndex = 0;
    int64_t FormationIndex = 0;
    int64_t FormationLevel = 0;
    std::vector<std::shared_ptr<NetPacket::sNetArenaCharacterBasicInfoT>> CharList;
  };

  class RankInfo {
   public:
    uint32_t Ranking = 0;
    int32_t RankPoint = 0;
    std::string FamilyName;
    std::vector<RankInfoDeckData> DeckData;
    // The name as a rich-text label shows it: another player's markup stays literal.
    std::string FamilyNameRichText() const;
  };

  cArenaData();

  // The arena lobby of the layer above (none: its parts do nothing).
  void SetScreens(IArenaScreens* screens) { _screens = screens; }

  // ---- Standing and season.
  float RefreshTotalRankTime = 0.0f;  // game clock
  float RefreshArenaInfo = 0.0f;      // real time since start-up
  float RefreshHistoryInfo = 0.0f;    // real time since start-up
  std::vector<std::shared_ptr<RankInfo>> TotalRankings, GradeRankings, FriendRankings;
  uint32_t RankNo = 0;
  float RankRate = 0.0f;
  eNetArenaRankStep RankStep = eNetArenaRankStep::NONE;
  int32_t RankPoint = 0;
  int32_t Win = 0, Lose = 0, Streak = 0;
  // The step shown before the latest result; the result screen compares and overwrites it.
  eNetArenaRankStep preRankStep = eNetArenaRankStep::NONE;
  int64_t SeasonUid = 1;
  std::shared_ptr<tbl::cArenaSeasonTable_Record> NextSeasonTableData;
  runtime::DateTime SeasonStartTime = runtime::DateTime::MinValue();
  runtime::DateTime SeasonEndTime = runtime::DateTime::MinValue();
  uint16_t EarnArenaPointDaily = 0;
  uint16_t FesoCount = 0;
  bool IsRecvResult = false;
  NetPacket::C2S::sNetRecv_NtfyArenaBattleResultT BattleResult;
  std::shared_ptr<tbl::cArenaRankTierTable_Record> CurrentRankTable;
  std::vector<std::shared_ptr<BattleReport>> BattleReports;

  // The daily rematch count; reading it applies the daily reset first.
  // The signed-out account's standing, reports, rankings and decks go, and
  // the next lobby, history or ranking is asked for afresh.
  void ForgetAccount();
  uint16_t RematchingCnt();
  void SetRematchingCnt(uint16_t value);
  int32_t _arenaBattleRematchCnt() const;
  std::shared_ptr<tbl::cArenaModeTable_Record> CurrentTable() const;
  // The time-charged free entry ticket (none without the mode record).
  std::shared_ptr<class INonItem> FreeTicket() const;
  bool IsPlayableArena() const;
  int32_t ARENA_POINT_MAX();
  int32_t SeasonResultCount() const;
  int32_t ARENA_RANKING_INFO_REFRESH_TIME() const;  // milliseconds
  double RemainTimeSec() const;
  double MaxRemainTimeSec() const;
  eNetArenaModeType CurArenaModeType() const { return _curArenaModeType; }
  const NetPacket::sNetArenaHistoryT& CurHistory() const { return _curHistory; }
  const std::shared_ptr<NetPacket::sNetArenaHistoryT>& CurReplayHistoryData() const { return _curReplayHistoryData; }
  void SetCurReplayHistoryData(std::shared_ptr<NetPacket::sNetArenaHistoryT> v) { _curReplayHistoryData = std::move(v); }
  int32_t ArenaRandomSeed() const { return _arenaRandomSeed; }
  void SetArenaRandomSeed(int32_t v) { _arenaRandomSeed = v; }
  const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& VSFamilyDeckInfo() const { return _vsDeckInfo; }
  void SetVSFamilyDeckInfo(NetPacket::C2ARS::sNetRecv_ArenaMatchingT v) { _vsDeckInfo = std::move(v); }
  using DeckList = std::vector<std::shared_ptr<NetPacket::sNetWebArenaDeckInfoT>>;
  const DeckList& MyFamilyDeckInfo() const { return _myDeckInfo; }
  void SetMyFamilyDeckInfo(DeckList v) { _myDeckInfo = std::move(v); }
  cPetData::sFilterOption& PvpTeamSettingPetFilterOption() { return _pvpTeamSettingPetFilterOption; }
  // The team setting's hero filter in plain values: its window is rebuilt
  // after every loading screen, the player's choice lasts the session.
  // Empty until first chosen, when the list's own defaults apply.
  struct sHeroFilter {
    std::vector<std::pair<eNetCharacterType, bool>> kinds;
    std::vector<std::pair<eJobType, bool>> jobs;
    bool useOwnCharacterTab = false;
    bool includeOwnedCharacters = true;
    bool includeUnOwnedCharacters = true;
    bool levelOrder = true;
    bool battlePowerOrder = false;
    bool ascending = false;
    bool dressroomSort = true;
    bool isEquipCharacterSorting = true;
  };
  std::optional<sHeroFilter>& PvpTeamSettingFilterOption() { return _pvpTeamSettingFilterOption; }

  // ---- Requests.
  void SendPK_ArenaLobbyEnter(bool isForce, bool autoSend_, std::function<void()> action_);
  void SendNetArenaMatching();
  // False in a time-limited zone that closes (or whose own time runs out) too soon.
  bool IsValidSendPktTime() const;
  void SendArenaRematching();
  void ShowPopupTargetChange(std::function<void(bool)> result_, const std::string& contents_);
  void ShowPopupUseFeso(std::function<void(bool)> result_, const std::string& contents_, int64_t feso_);
  void SendArenaBattleStart(bool isFeso, bool isSkip);
  void RecvPkt_ArenaBattleResult(const NetPacket::C2S::sNetRecv_NtfyArenaBattleResultT& recvPkt);
  // The game server's lobby push and battle-error push.
  void RecvPkt_NtfyArenaLobbyEnter(const NetPacket::C2S::sNetRecv_NtfyArenaLobbyEnterT& recvPkt);
  void RecvPkt_NtfyArenaBattleError(const NetPacket::C2S::sNetRecv_NtfyArenaBattleErrorT& recvPkt);
  // The loading window, then the instance scene of the current mode's map;
  // false, logged and shown, when the mode or its map has no row.
  bool OpenArenaWorld();
  void OpenArenaTutorial();
  // The replay of a stored battle: its seed and both sides' decks, then the arena world.
  bool PrepareReplay(const std::shared_ptr<NetPacket::sNetArenaHistoryT>& history);
  // A replay opened and the player has not left its arena map since.
  bool IsReplayUnderway() const;
  void UpdateRematchingResetTime();

  static std::shared_ptr<tbl::cArenaRankTierTable_Record> GetRankTable(int32_t point_, uint32_t ranking_);
  std::shared_ptr<tbl::cArenaRankTierTable_Record> GetNextRankData(int32_t point_, uint32_t ranking_) const;
  std::shared_ptr<tbl::cArenaSeasonTable_Record> GetNextValue() const;

  // ---- Battle reports and rankings.
  void SendPk_ArenaHistory(std::function<void()> action_);
  void AddResult(std::shared_ptr<NetPacket::sNetArenaHistoryT> battleReport_);
  void SendPK_Ranking(RANK_TYPE type_, std::function<void(RANK_TYPE)> action_);
  void OpenBattleReportWindow(const std::vector<std::shared_ptr<NetPacket::sNetArenaRoundInfoT>>& roundInfos_);
  void OpenBattleReportWindow(const NetPacket::sNetArenaHistoryT& historyData_);
  // A family rename reaches the first ranking entry and report of the old name.
  void ChangeFamilyName(const std::string& prevName, const std::string& newName);
  // The history reply's entries as reports; an entry that does not decode is
  // logged and left out.
  void ApplyHistory(const NetPacket::C2ARS::sNetRecv_ArenaHistoryT& reply);
  void ApplyRanking(const NetPacket::C2ARS::sNetRecv_ArenaRankingTop50T& reply);

  // ---- Arena battle power and the battle-start form of the decks.
  // Deck content type (100 + list position) to its power, computed afresh.
  std::map<eNetDeckContentType, int64_t> ArenaBattlePower() const { return _arenaBattlePower(); }
  static int64_t GetBattlePowerArena(cCharacterData* characterData_, int64_t stanceIndex_, int64_t petIndex_,
                                     int64_t formationIndex_);
  static int64_t GetStatBattlePower(cCharacterData* characterData_, int64_t stanceIndex_, int64_t petIndex_,
                                    int64_t formationIndex_);
  static std::optional<StatResult> GetDetailStat(cCharacterData* characterData_, int64_t stanceIndex_,
                                                 int64_t petIndex_, int64_t formationIndex_,
                                                 bool isCalculAspdPerValue_);
  static void MergePVPFormationStat(int64_t formationIndex_, cStatBucket& dictionary_, bool isEmptyCaseAdd_);
  std::vector<std::shared_ptr<NetPacket::sNetArenaDeckSaveInfoT>> DeckDataToRedisInfo() const;

 private:
  std::map<eNetDeckContentType, int64_t> _arenaBattlePower() const;
  void RefreshFreeTicket(int64_t ticketCount);
  void OpenCostPopup(std::string contents, int64_t amount, std::function<void(bool)> result);
  // The current mode's map; none, logged and shown, without the mode's or the map's row.
  std::shared_ptr<tbl::cMapBasicTable_Record> ArenaWorldMap() const;
  void OpenContribution(const std::vector<std::shared_ptr<NetPacket::sNetArenaRoundInfoT>>& rounds,
                        ArenaContributionSide home, ArenaContributionSide away);

  IArenaScreens* _screens = nullptr;
  int32_t _arenaPointMax = 0;
  uint16_t _rematchingCnt = 0;
  runtime::DateTime _rematchingCntResetTime = runtime::DateTime::MinValue();
  eNetArenaModeType _curArenaModeType = eNetArenaModeType::NORMAL;
  NetPacket::sNetArenaHistoryT _curHistory;
  std::shared_ptr<NetPacket::sNetArenaHistoryT> _curReplayHistoryData;
  int64_t _replayMapIndex = 0;
  int32_t _arenaRandomSeed = 0;
  NetPacket::C2ARS::sNetRecv_ArenaMatchingT _vsDeckInfo;
  DeckList _myDeckInfo;
  std::shared_ptr<tbl::cArenaSeasonTable_Record> _seasonTable;
  cPetData::sFilterOption _pvpTeamSettingPetFilterOption{eHaveStateFilterType::HAVE, eGradeFilterType::ALL};
  std::optional<sHeroFilter> _pvpTeamSettingFilterOption;
};

}  // namespace VORN
