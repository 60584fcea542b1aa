#pragma once
// The player's quest book: every quest of the quest table, the views the
// client needs of them (chains by type, acceptable, being played, last clear
// of each chain), the links between main and recruit quests, the answers
// chosen in quest talks, the tracked quest and the NPC being talked to. It
// applies the server's quest lists and pushes, runs the NPC talk sequence and
// sends the cancel, reward and talk-complete messages. The mission board
// lives in the same class (cQuestDatasMission.cpp).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "state/models/ModelServices.h"
#include "state/models/cQuestData.h"
#include "tables/gen/Enums.h"

namespace engine {
class GameObject;
}

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_NtfyQuestPlayInfoT;
struct sNetRecv_NtfyQuestPlayListT;
struct sNetRecv_NtfyQuestClearListT;
struct sNetRecv_QuestCancelT;
struct sNetRecv_QuestRewardT;
struct sNetRecv_NtfyMissionInfoT;
struct sNetRecv_MissionRefreshT;
}  // namespace NetPacket::C2S
namespace tbl {
struct cQuestPlayTalkTable_Record;
struct cMissionRefreshCostTable_Record;
}  // namespace tbl
class cQuestStateEvent;

// The talk windows' kind of talk (UIPanel_QuestTalkBox).
enum class eTalkType : int32_t { QUEST = 0, INTERACTION = 1, PERSUADE = 2, NORMALTALK = 3 };
// UIPanel_QuestComplete's mode.
enum class eCompletePanel : int32_t { QUEST = 0, EVENT = 1, GUILDTRADE = 2 };

class cQuestDatas {
 public:
  using QuestPtr = std::shared_ptr<cQuestData>;
  using QuestList = std::vector<QuestPtr>;
  using QuestMap = runtime::Dictionary<int64_t, QuestPtr>;
  using E_QUEST_STATE = cQuestData::E_QUEST_STATE;

  // The stage of a quest talk.
  enum class STATE : int32_t { None = 0, RegistTalk = 1, DoingTalk = 2, CompletTalk = 3, QuestTalk = 4, Complite = 5 };
  // What the talk windows call when a talk ends: the stage, the quest, the
  // group and the step after the last one shown, the NPC (none from a popup).
  using TalkEndAction = std::function<void(STATE, QuestPtr, int64_t, int32_t, ModelPawnRef)>;
  // UIPopup_QuestMessage's argument record, after the talk row.
  struct QuestMessageArgs {
    STATE _state = STATE::None;
    QuestPtr _questData;
    TalkEndAction _action;
  };
  // UIPanel_QuestTalkBox's one argument.
  struct QuestTalkBoxArgs {
    eTalkType type = eTalkType::QUEST;
    std::shared_ptr<tbl::cQuestPlayTalkTable_Record> row;
    ModelPawnRef npc;
    STATE stage = STATE::None;
    QuestPtr quest;
    TalkEndAction action;
  };

  cQuestDatas();
  ~cQuestDatas();
  cQuestDatas(const cQuestDatas&) = delete;
  cQuestDatas& operator=(const cQuestDatas&) = delete;

  // Subscribes to quest-state changes for the object's lifetime (none without one).
  void Initialize(engine::GameObject* gameObject);
  // Rebuilds every quest from the tables; the selection and the interaction
  // pawn stay.
  void InitializeQuestDatas();

  int64_t CurSelectedQuestIndex() const { return _curSelectedQuestIndex; }
  void CurSelectedQuestIndex(int64_t index);
  const ModelPawnRef& CurInteractionQuestPawn() const { return _curInteractionQuestPawn; }
  void CurInteractionQuestPawn(ModelPawnRef pawn) { _curInteractionQuestPawn = std::move(pawn); }
  QuestPtr TargetQuestData;
  const QuestMap& CurAcceptQuestList() const { return _curAcceptQuestList; }
  const QuestMap& CurPlayingQuestList() const { return _curPlayingQuestList; }
  // Quest index to the answer chosen at each question of its talks; the
  // talk-history reply fills it. Sent in its own order, so it keeps the
  // order quests were first answered in.
  using TalkAnswers = runtime::Dictionary<int64_t, std::vector<uint8_t>>;
  TalkAnswers& SelectTalkHistoryDatas() { return _selectTalkHistoryDatas; }
  const TalkAnswers& SelectTalkHistoryDatas() const { return _selectTalkHistoryDatas; }
  // Keeps an answer chosen in a quest's talk and sends the whole record. A
  // record that no longer fits one frame stays here and is not sent (false).
  bool AddTalkAnswer(int64_t questIndex, uint8_t answer);

  QuestPtr GetQuestData(int64_t index) const;
  bool TryGetQuestData(int64_t index, QuestPtr& out) const;
  // A chain; empty when there is none.
  const QuestList& GetQuestByTypeList(eQuestType type, int64_t typeValue) const;
  const QuestList& GetQuestByTypeList(int64_t questIndex) const;
  const QuestList& GetQuestByTypeList(const QuestPtr& quest) const;
  // Every chain of the type, joined in map order.
  QuestList GetQuestByTypeList(eQuestType type) const;

  // Files the quest into the acceptable and playing views; the quest's own
  // state is not changed.
  void SetQuestState(const QuestPtr& quest, E_QUEST_STATE state);
  // A state change ordered by a reply.
  void UpdateQuestState(int64_t index, E_QUEST_STATE state);
  void UpdateQuestStateByFamilyLevel(int32_t familyLevel);
  // The clear gate other features ask: cleared once the chain's recorded
  // last clear is this quest or a later one.
  bool IsHasClearQuest(int64_t index) const;
  bool IsCanCompleteQuest() const;

  void SetPlayInfo(const NetPacket::C2S::sNetRecv_NtfyQuestPlayInfoT& push);
  void RecvPkt_QuestPlayList(const NetPacket::C2S::sNetRecv_NtfyQuestPlayListT& push);
  void RecvPkt_QuestClearList(const NetPacket::C2S::sNetRecv_NtfyQuestClearListT& push);

  void SetTalk(STATE stage, const QuestPtr& quest, int64_t talkGroup, int32_t step, const ModelPawnRef& npc);
  void SetTalkEnd(STATE stage, const QuestPtr& quest, int64_t talkGroup, int32_t step, const ModelPawnRef& pawn);
  void SendPkt_QuestTalkComplete(const QuestPtr& quest, int64_t talkGroup, int32_t step);
  void OpenUIQuestComplete(const QuestPtr& quest, const ModelPawnRef& npc);
  // The NPC pawn the player talks to; answers the quest it has, or none.
  QuestPtr SetQuestInteractionPawn(const ModelPawnRef& pawn);

  void SendPkt_QuestCancel(const QuestPtr& quest, std::function<void(int64_t)> callback);
  void SendPkt_QuestReward(const QuestPtr& quest, int32_t actorId, int32_t choice,
                           std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_QuestRewardT>)> callback);
  // The replies of those two requests.
  void RecvPkt_QuestCancel(const NetPacket::C2S::sNetRecv_QuestCancelT& reply, const std::function<void(int64_t)>& callback);
  void RecvPkt_QuestReward(const std::shared_ptr<NetPacket::C2S::sNetRecv_QuestRewardT>& reply,
                           const std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_QuestRewardT>)>& callback);

  // The recruit quest offered beside a main quest.
  QuestPtr FindScoutQuest(const QuestPtr& quest) const;
  // Another playing quest on which the next quest of a playing main quest
  // also depends.
  QuestPtr LinkedQuest(const QuestPtr& quest) const;
  // The quest being played on the chain of first preceding quests that
  // starts at the index; -1 when the chain ends (or loops) first.
  int64_t IsFindQuest(int64_t index) const;

  // ---- the mission board
  // Per period (ePeriodType: DAILY, WEEKLY, MONTHLY as numbers) and city.
  using MissionOffers = runtime::Dictionary<int32_t, runtime::Dictionary<int64_t, QuestList>>;
  using MissionCounts = runtime::Dictionary<int32_t, runtime::Dictionary<int64_t, int32_t>>;
  void InitializeMission();
  bool IsOpenMissionPanel() const;
  void SetMissionData(const NetPacket::C2S::sNetRecv_NtfyMissionInfoT& info);
  void SetAcceptMissionList(int64_t mapIndex, int32_t period, const std::vector<int64_t>& list);
  void SetMissionAcceptList(const NetPacket::C2S::sNetRecv_MissionRefreshT& reply, int64_t mapIndex);
  void AddAcceptMission(const QuestPtr& quest);
  void RemoveAcceptMission(const QuestPtr& quest);
  // Renews a period's offer once its renewal time has passed.
  void RefreshMission(int32_t period);
  void ResendMissionRefresh(int32_t period);
  bool IsMissionRefresh(int32_t period) const;
  // The playing mission to go on with once the tracked one is completable; 0 for none.
  int64_t GetNextDoingMission() const;
  QuestList GetMissionList(int32_t period, int64_t mapIndex);
  int32_t GetCompleteMissionCount(int32_t period) const;
  bool IsCanCompleteMission() const;
  bool TryGetCanCompleteMissionCount(MissionCounts& counts) const;
  // Below 1 for every city.
  int32_t GetAcceptedMissionCount(int32_t period, int64_t mapIndex) const;
  int32_t GetAcceptMissionCount(int32_t period, int64_t mapIndex) const;
  void AddMissionClearCnts(int32_t period, int32_t value);
  // Paid refreshes left in the period, with the price row of the next one.
  int32_t GetMissionRefreshCostCount(int32_t period, std::shared_ptr<tbl::cMissionRefreshCostTable_Record>& row) const;
  const runtime::Dictionary<int32_t, runtime::DateTime>& MissionRefreshCostTimes() const {
    return _missionRefreshCostTimes;
  }
  int32_t _maxMissionRefreshCount = 15;
  int64_t _openMissionQuestIndex = 3040101010;
  MissionOffers _acceptMissionList;
  runtime::Dictionary<int32_t, runtime::DateTime> _missionRefreshCostTimes;
  runtime::Dictionary<int32_t, int32_t> _missionRefreshCnts;
  runtime::Dictionary<int32_t, int32_t> _missionClearCnts;
  bool _isSendMissionRefresh = false;
  rx::Disposable _disMissionRefresh;

 private:
  void OnQuestSetState(const cQuestStateEvent& e);
  void AddAcceptWhenAbsent(const QuestPtr& quest);
  // Runs the preceding-quest check of every quest with the cleared index and
  // files those it opens as acceptable.
  void OpenDependants(int64_t clearedIndex);
  void IndexDependant(const QuestPtr& quest);
  void LinkScoutQuests();
  // One renewal request; a failed first attempt is tried once more after 3 s.
  void SendMissionRefresh(int32_t period, bool retryOnError);
  TalkEndAction TalkEnd();

  QuestMap _totalQuestList;
  // The quests naming each quest among their preceding quests, in table
  // order: a clear asks only them (the others' answer cannot change).
  runtime::Dictionary<int64_t, QuestList> _dependants;
  runtime::Dictionary<eQuestType, runtime::Dictionary<int64_t, QuestList>> _questByTypeList;
  runtime::Dictionary<int64_t, int64_t> _scoutMainQuestIndexs;
  QuestMap _curAcceptQuestList;
  QuestMap _curPlayingQuestList;
  runtime::Dictionary<eQuestType, runtime::Dictionary<int64_t, int64_t>> _curClearQuestList;
  TalkAnswers _selectTalkHistoryDatas;
  int64_t _curSelectedQuestIndex = 0;
  ModelPawnRef _curInteractionQuestPawn;
  rx::Disposable _questStateSubscription;
  // Continuations handed to windows hold this weakly: a book gone before the
  // window calls back is a no-op.
  std::shared_ptr<cQuestDatas*> _self;
};

}  // namespace VORN
