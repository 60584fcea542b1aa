/*
 * Declares the model object that holds dungeon state, and the party entry and result types it
 * stores. The chosen instance is kept as three private table records and a private cutscene flag,
 * read through accessors. The instance state, party list, cleared maps and last result are public
 * members, so outside code can change them without passing through a method. The entry checks and
 * error displays are static and work from their arguments alone. The RecvPkt methods mostly take
 * decoded network records.
 */
#pragma once
// Instance dungeons: the instance the player or his dungeon party is set
// for, its state as the server announces it, the last run's result with each
// member's contribution, the cleared dungeons and tower rounds, the entry
// checks and error popups, and the lobby's dungeon party list.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Party_records.h"
#include "messages/common/InstanceRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/PartyRecords_records.h"
#include "messages/common/RewardRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

// A forward declaration is enough here, as the type is used by reference and pointer only; code
// that reads its members needs the full definition.
class cPartyInfo;

// One party of the dungeon lobby's list; the members leader first.
class InstancePartyListInfo : public NetPacket::sNetPartyListInfoT {
 public:
  InstancePartyListInfo() = default;
  // Explicit, so a plain network record never turns into a list entry unnoticed. The entry derives
  // from that record and adds the two table pointers.
  explicit InstancePartyListInfo(const NetPacket::sNetPartyListInfoT& info);
  // Rebuilds the entry from the player's own party.
  void SetInfo(const cPartyInfo& party);

  // Both records are null in a default-constructed entry, so test them before use.
  std::shared_ptr<tbl::cInstanceBasicTable_Record> instanceTable;
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> dungeonTable;

 private:
  void SortLeaderFirst();
};

class cInstanceDungeonData {
 public:
  struct ContributionCharInfo {
    int64_t CharIndex = 0;
    int32_t Atk = 0;
    int32_t Def = 0;
    int32_t Heal = 0;
  };
  struct ContributionInfo {
    int32_t number = 0;
    std::string UserName;
    std::vector<ContributionCharInfo> list;
  };
  class ResultInfo {
   public:
    void Init();
    // The difference of the two stored times: a start of 100.0 and an end of 160.5 give 60.5. It
    // has a meaning only once both are set; with the defaults it is 0.
    float InGameDuringTime() const { return InGameEndTime - InGameStartTime; }

    bool IsResultTSAction = false;
    // Starts as SUCCESS, so this value alone doesn't tell a run that succeeded from one with no
    // result yet.
    eNetInstanceResult ResultType = eNetInstanceResult::SUCCESS;
    float InGameStartTime = 0.0f;
    float InGameEndTime = 0.0f;
    std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>> Basic;
    // Null until a choice box is assigned, unlike Basic, which is then just an empty list.
    std::shared_ptr<NetPacket::sNetRewardChoiceBoxInfoT> RewardChoice;
    int32_t TotalAtk = 0;
    int32_t TotalDef = 0;
    int32_t TotalHeal = 0;
    std::vector<ContributionInfo> contributionInfos;
  };

  cInstanceDungeonData();

  // --- Properties
  int64_t InstanceIndex() const;
  eNetMapDifficulty Difficulty() const;
  // This and the next two accessors return a reference to the member itself. A caller that needs
  // the same record after the instance changes must copy the shared_ptr. The pointer is null until
  // a record is set.
  const std::shared_ptr<tbl::cInstanceBasicTable_Record>& InstanceTable() const { return _instanceTable; }
  const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& DungeonTable() const { return _dungeonTable; }
  const std::shared_ptr<tbl::cDungeonResourceTable_Record>& DungeonResourceTable() const {
    return _dungeonResourceTable;
  }
  bool IsSendSkipCutScene() const { return _isSendSkipCutScene; }
  bool IsInstanceResultTSAction() const { return ResultInstanceData.IsResultTSAction; }
  eNetInstanceResult InstanceResultType() const { return ResultInstanceData.ResultType; }
  bool IsDungeonFullParty() const;

  // --- Set-up and reset
  void InitDungeon();
  void Clear();
  void SetInstanceData(int64_t instanceIndex, eNetMapDifficulty difficulty);
  void SetInstanceTrigger();

  // --- Entry checks and error display
  static bool CheckOpenDungeonUI(int64_t dungeonIndex, eNetMapDifficulty difficulty);
  static bool OpenDungeonErrorPopup(int64_t instanceIndex, eNetMapDifficulty difficulty, eNetResultType result,
                                    bool isKick);
  static bool OpenDungeonErrorMsg(eNetResultType result);
  static void OpenDungeonErrorPopup_IncompleteQuest(int64_t questIndex);

  // --- Instance flow
  void RecvPkt_NtfyInstanceChangeState(eNetInstanceState state, bool isNtfyInstanceInfo);
  bool SendPK_InstanceSkipCutscene();
  void RecvPkt_NtfyInstanceResult(const NetPacket::C2S::sNetRecv_NtfyInstanceResultT& pkt);
  void RecvPkt_NtfyInstanceRewardInfo(const NetPacket::C2S::sNetRecv_NtfyInstanceRewardInfoT& pkt);
  void RecvPkt_NtfyInstanceClearCondtionMobKillInfo(
      const NetPacket::C2S::sNetRecv_NtfyInstanceClearCondtionMobKillInfoT& pkt);
  void RecvPkt_NtfyInstanceClearList(const NetPacket::C2S::sNetRecv_NtfyInstanceClearListT& pkt);
  void CalculBattleContribution();

  // --- Dungeon party list
  void SendPK_InstancePartyList(int64_t dungeonIndex, eNetMapDifficulty difficulty, std::function<void()> action);
  // Takes a pointer, so a call without a party can be expressed; InstancePartyListInfo::SetInfo
  // takes a reference and always needs one.
  void SetMyDungeonParty(const cPartyInfo* party);
  void RemoveDungeonPartyList(uint64_t partyId);
  // The member is named by family name here, while RecvPkt_NtfyInstanceEnterReady goes by family
  // uid.
  void RemoveDungeonPartyMember(uint64_t partyId, const std::string& familyName);
  void SendPkt_PartyChangeInstance(eNetPartyType type, int64_t instanceIndex, eNetMapDifficulty difficulty);
  void RecvPkt_NtfyPartyChangeInstance(const NetPacket::C2S::sNetRecv_NtfyPartyChangeInstanceT& pkt);
  void RecvPkt_NtfyInstanceEnterReady(uint64_t familyUid, bool isReady);

  int32_t BossPawnId = 0;
  int32_t ReflashPartyListCount = 30;
  runtime::Dictionary<int64_t, float> ReflashPartyListInfoTimeDic;
  float ReflashPartyListInfoTime = 0.0f;
  eNetInstanceState InstanceState = eNetInstanceState::NONE;
  runtime::DateTime LastFreeTime;
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> FirstDungeonTable;
  std::shared_ptr<tbl::cQuestBasicTable_Record> FirstOpenQuestTable;
  // Entries are shared: one held elsewhere stays alive after it leaves this list.
  std::vector<std::shared_ptr<InstancePartyListInfo>> PartyList;
  // Instance index to the difficulty cleared (the tower apart).
  runtime::Dictionary<int64_t, eNetMapDifficulty> ClearDungeonList;
  // Tower to the highest round cleared per difficulty.
  runtime::Dictionary<int64_t, runtime::Dictionary<eNetMapDifficulty, int32_t>> ClearVevirureList;
  // IsInstanceResultTSAction and InstanceResultType read straight from this object, so a change to
  // it shows through them at once.
  ResultInfo ResultInstanceData;

 private:
  bool _isSendSkipCutScene = false;
  std::shared_ptr<tbl::cInstanceBasicTable_Record> _instanceTable;
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> _dungeonTable;
  std::shared_ptr<tbl::cDungeonResourceTable_Record> _dungeonResourceTable;
};

}  // namespace VORN
