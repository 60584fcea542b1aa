#pragma once
// One quest of the player: its table rows, its place in the quest cycle, the
// progress records of its goals and the acquire conditions met so far. The
// quest book makes one per quest-table row and owns them all.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/BitFlag.h"
#include "framework/cData.h"
#include "state/models/DoingQuests.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace NetPacket {
struct sNetQuestPlayInfoT;
}
namespace NetPacket::C2S {
struct sNetRecv_NtfyQuestPlayInfoT;
}
namespace tbl {
struct cQuestBasicTable_Record;
struct cQuestAcquireTable_Record;
struct cQuestTextTable_Record;
struct cQuestRewardTable_Record;
struct cMissionBasicTable_Record;
}  // namespace tbl

// Declared at namespace level so the event records can name it unseen.
enum class cQuestData_E_QUEST_STATE : int32_t {
  QUEST_NONE = 0,  // not yet available
  QUEST_CAN_ACCEPT = 1,
  QUEST_DOING = 2,
  QUEST_CAN_COMPLETE = 3,  // all goals reached, reward not taken
  QUEST_COMPLETE = 4,
};

class cQuestData : public Arvelin::cData, public std::enable_shared_from_this<cQuestData> {
 public:
  using E_QUEST_STATE = cQuestData_E_QUEST_STATE;
  using BasicRecord = std::shared_ptr<tbl::cQuestBasicTable_Record>;
  // Bits of acquireCheck.
  enum class ACQUIRE_TYPE : int32_t {
    FamilyLevel = 0, PrecedeQuest01 = 1, PrecedeQuest02 = 2, PrecedeQuest03 = 3, PrecedeQuest04 = 4,
    PrecedeQuest05 = 5, VolumeIndex = 6, ObjectIndex = 7, Max = 8, TotalFlag = 255,
  };

  // Builds the quest from its row; the records need the quest's own shared
  // handle (their goal-clear event carries it), so quests are made here only.
  static std::shared_ptr<cQuestData> Create(BasicRecord basic);
  struct Token {
   private:
    Token() = default;
    friend class cQuestData;
  };
  cQuestData(Token, BasicRecord basic);
  cQuestData(const cQuestData&) = delete;
  cQuestData& operator=(const cQuestData&) = delete;

  void Setup(const NetPacket::sNetQuestPlayInfoT& info);
  void SetPlayDatas(const NetPacket::C2S::sNetRecv_NtfyQuestPlayInfoT& push);
  void SetupClear(uint8_t clearCnt);
  // True when the state changed; raises nothing (the callers do).
  bool SetQuestState(E_QUEST_STATE s);
  bool CheckAcquirePrecedeFamilyLevel(int32_t familyLevel);
  bool CheckAcquirePrecedeQuest(int64_t questIndex);
  bool HaveAcquirePrecedeQuest(int64_t questIndex) const;
  void SetTalkComplete(int64_t playingTalkGroupIndex);

  IDoingQuest* GetDoingAutoMoveData() const;
  bool GetTargetPosMap(engine::Vector3& pos, int64_t& mapIndex) const;
  WaypointRecord GetWaypointTable() const;
  // Accepted or completed without visiting an NPC.
  bool IsRemote() const;
  bool IsStartNPCQuest(int64_t npcIndex) const;
  bool IsDoingTalkQuest(int64_t npcIndex) const;
  bool IsCompleteNPCQuest(int64_t npcIndex) const;
  IDoingTalkQuest* GetDoingTalkQuest() const;
  IDoingContentQuest* GetDoingContentQuest() const;
  bool GetDoingTarget(eQuestDoningTargetType& type, int64_t& index, bool isGadget) const;
  bool IsHuntingMonster(const tbl::cMonsterBasicTable_Record& monster) const;
  bool IsGatherMonster(const tbl::cMonsterBasicTable_Record& monster) const;
  bool IsGhatherGadget(const tbl::cGadgetBasicTable_Record& gadget) const;
  std::string GetQuestTypeAndName() const;

  int64_t Index() const { return _index; }
  int64_t MapIndex() const;
  int64_t MissionMapIndex() const;
  E_QUEST_STATE State() const { return _state; }
  int64_t CompleteIndex() const;
  eQuestStartType StartType() const;
  int64_t StartIndex() const;
  int64_t EndTime() const { return _endTime; }
  eQuestType QuestType() const;
  const BasicRecord& BasicTable() const { return _basicTable; }
  const std::shared_ptr<tbl::cQuestAcquireTable_Record>& AcquireTable() const { return _acquireTable; }
  const std::shared_ptr<tbl::cQuestTextTable_Record>& TextTable() const { return _textTable; }
  const std::shared_ptr<tbl::cQuestRewardTable_Record>& RewardTable() const { return _rewardTable; }
  const std::shared_ptr<tbl::cMissionBasicTable_Record>& MissionTable() const { return _missionTable; }
  uint8_t clearCnt() const { return _clearCnt; }
  void clearCnt(uint8_t v) { _clearCnt = v; }
  // Set when the quest has just become completable; the tracker plays its
  // animation once and clears it.
  bool isChangeState_CanComplete() const { return _isChangeDoingState; }
  void isChangeState_CanComplete(bool v) { _isChangeDoingState = v; }

  Utility::BitFlag acquireCheck = Utility::BitFlag(32);
  std::vector<std::shared_ptr<IDoingQuest>> DoingQuests;
  std::vector<std::shared_ptr<IDoingTalkQuest>> DoingTalkQuests;
  std::vector<std::shared_ptr<IDoingHuntQuest>> DoingHuntQuests;
  std::vector<std::shared_ptr<IDoingGatherQuest>> DoingGatherQuests;
  std::vector<std::shared_ptr<IDoingContentQuest>> DoingContentQuests;

 private:
  void Init();
  void SetDoingQeust();
  void InitAcquireQuest();
  void ApplyPlayData(std::span<const int32_t> values, bool isAcquireEvent);
  bool IsCanComplete() const;
  // Accepts the quest once every acquire bit is set; true when it did.
  bool AcceptWhenAllAcquired();
  void RaiseStateEvent() const;

  int64_t _index = 0;
  bool _isChangeDoingState = false;
  E_QUEST_STATE _state = E_QUEST_STATE::QUEST_NONE;
  int64_t _endTime = 0;
  uint8_t _clearCnt = 0;
  BasicRecord _basicTable;
  std::shared_ptr<tbl::cQuestAcquireTable_Record> _acquireTable;
  std::shared_ptr<tbl::cQuestTextTable_Record> _textTable;
  std::shared_ptr<tbl::cQuestRewardTable_Record> _rewardTable;
  WaypointRecord _completeWaypointTable;
  std::shared_ptr<tbl::cMissionBasicTable_Record> _missionTable;
};

}  // namespace VORN
