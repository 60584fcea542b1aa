// The quest board of the NPC the player talks to: whether it may open for a
// quest, and the talk or acceptance it starts.
#include <functional>
#include <memory>

#include "framework/MyDebug.h"
#include "messages/c2s/Quest_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/models/DoingQuests.h"
#include "state/models/ModelServices.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cQuestTextTable.h"

namespace VORN {

namespace {

using BoardState = cQuestData::E_QUEST_STATE;
using TalkStage = cQuestDatas::STATE;

// The interaction NPC's table index; none when no NPC is talked to or it is gone.
bool BoardNpcIndex(const ModelPawnRef& npc, int64_t& index) {
  // The index is written on both paths, and 0 only fills the gap when there is no NPC. Callers go
  // by the returned flag before comparing the index.
  index = npc ? ModelServices::Pawns().TableIndex(npc) : 0;
  return static_cast<bool>(npc);
}

// A quest without a text record yields 0, the same value as a quest with no playing talk, so
// callers need just one test for both.
int64_t PlayingTalkGroup(const cQuestData& quest) {
  return quest.TextTable() ? quest.TextTable()->PLAYING_TALK_GROUP_INDEX : 0;
}

// The first step of the quest's doing talk, when that step is the NPC's.
bool IsDoingTalkOfNpc(int64_t group, bool hasNpc, int64_t npcIndex) {
  // The order of the conditions matters: the row is read only after the table exists, the lookup
  // succeeded and the row is not null. With no NPC present the answer is false even when the row
  // exists.
  const auto* talks = TableManager::questPlayTalkTable();
  std::shared_ptr<tbl::cQuestPlayTalkTable_Record> row;
  return talks && talks->TryGetRecord(group, 1, row) && row && hasNpc && row->NPC_INDEX == npcIndex;
}

// The acceptance reply; the UI effect queue resumes either way.
void ApplyQuestBoardAccept(DataManager& dm, const NetPacket::C2S::sNetRecv_QuestAcceptT& reply,
                           const std::shared_ptr<cQuestData>& quest, const ModelPawnRef& npc) {
  IStateUI* ui = dm.Services().ui;
  // A refusal leaves the quest state and the selected quest as they were. OpenQuestBoard stopped
  // the UI effect queue before sending, so this branch has to release it before it returns.
  if (reply.Result != eNetResultType::SUCCESS) {
    MyDebug::LogErrorFormat("RecvPkt_QuestAccept ({0})", {EnumNameeNetResultType(reply.Result)});
    if (ui) ui->SetIsStopedUIEffectEvent(false);
    Utils::OpenErrorMsg(reply.Result);
    return;
  }
  auto& book = dm.QuestDatas();
  book.CurSelectedQuestIndex(0);
  // The quest is moved to doing before the queue resumes and the talk is set, so whatever those
  // two steps trigger already sees the accepted state.
  book.UpdateQuestState(reply.QuestIdx, BoardState::QUEST_DOING);
  if (ui) ui->SetIsStopedUIEffectEvent(false);
  const auto& text = quest->TextTable();
  book.SetTalk(TalkStage::RegistTalk, quest, text ? text->REGISTER_TALK_GROUP_INDEX : 0, 1, npc);
}

}  // namespace

// Changes no state, so it can be asked at any time. OpenQuestBoard runs it first and relies on it:
// once it returns true, the quest is known to exist and is used there without another null test.
bool DataManager::IsCanOpenQuestBoard(int64_t questIndex) const {
  if (questIndex <= 0) {
    MyDebug::LogError("IsCanOpenQuestBoard : questIndex_ <= 0");
    return false;
  }
  std::shared_ptr<cQuestData> quest;
  if (!_questDatas->TryGetQuestData(questIndex, quest)) {
    MyDebug::LogErrorFormat("IsCanOpenQuestBoard({0}) : Not find Quest Data", {questIndex});
    return false;
  }
  if (!quest) {
    MyDebug::LogErrorFormat("IsCanOpenQuestBoard({0}) : data == null", {questIndex});
    return false;
  }
  int64_t npcIndex = 0;
  const bool hasNpc = BoardNpcIndex(_questDatas->CurInteractionQuestPawn(), npcIndex);
  switch (quest->State()) {
    case BoardState::QUEST_NONE:
    case BoardState::QUEST_COMPLETE:
      return false;
    // Quests that do not start at an NPC may open from anywhere. For an NPC start the indexes must
    // match: with a StartIndex of 12, NPC 12 opens the board, while NPC 13 or no NPC does not.
    case BoardState::QUEST_CAN_ACCEPT:
      return quest->StartType() != eQuestStartType::NPC || (hasNpc && npcIndex == quest->StartIndex());
    case BoardState::QUEST_DOING: {
      // A talk objective takes precedence and decides alone. The playing talk group is consulted
      // only when the quest has no such objective.
      if (const auto* talk = quest->GetDoingTalkQuest()) return hasNpc && npcIndex == talk->GetNPCIndex();
      const int64_t group = PlayingTalkGroup(*quest);
      return group != 0 && IsDoingTalkOfNpc(group, hasNpc, npcIndex);
    }
    case BoardState::QUEST_CAN_COMPLETE:
      // Completion is turned down in a PvE world before the NPC is looked at, so even the right
      // NPC does not open the board there.
      if (IsCurPvEWorld()) {
        MyDebug::LogErrorFormat("IsCanOpenQuestBoard({0}) : curMapAreaType == eNetAreaType.INSTANCE_PVE", {questIndex});
        return false;
      }
      // A CompleteIndex below 1 means no particular NPC is needed. With 0 the board opens even
      // when nobody is talked to; with 40 only NPC 40 will do.
      if (quest->CompleteIndex() < 1 || (hasNpc && npcIndex == quest->CompleteIndex())) return true;
      MyDebug::LogErrorFormat("IsCanOpenQuestBoard({0}) : Not Find Complete Npc : {1}",
                              {questIndex, quest->CompleteIndex()});
      return false;
  }
  // A state without a case above passes this check, but OpenQuestBoard then answers false from its
  // default branch.
  return true;
}

// The callback runs before this returns in every state but QUEST_CAN_ACCEPT, where it waits for
// the reply. That branch moves onDone into the reply handler, so it must return without using
// done, which refers to the same variable.
void DataManager::OpenQuestBoard(int64_t questIndex, std::function<void(bool)> onDone) {
  const auto done = [&onDone](bool opened) {
    if (onDone) onDone(opened);
  };
  if (!IsCanOpenQuestBoard(questIndex)) return done(false);
  const auto quest = _questDatas->GetQuestData(questIndex);
  const ModelPawnRef npc = _questDatas->CurInteractionQuestPawn();
  const auto& text = quest->TextTable();
  switch (quest->State()) {
    case BoardState::QUEST_CAN_COMPLETE:
      _questDatas->SetTalk(TalkStage::CompletTalk, quest, text ? text->COMPLETE_TALK_GROUP_INDEX : 0, 1, npc);
      return done(true);
    case BoardState::QUEST_CAN_ACCEPT: {
      // Stopped before the request goes out, because the reply handler is what releases it, on
      // success and refusal alike.
      if (_services.ui) _services.ui->SetIsStopedUIEffectEvent(true);
      const bool atNpc = quest->StartType() == eQuestStartType::NPC && quest->StartIndex() > 0 && npc;
      // The pawn id is sent negated: pawn 57 goes out as -57. A quest that does not start at an
      // NPC, or has no NPC at hand, sends 0.
      const int64_t spawn = atNpc ? -static_cast<int64_t>(ModelServices::Pawns().PawnId(npc)) : 0;
      // The handler holds its own quest and npc, so the register talk uses the NPC from the time
      // of the request even if the player has since turned to another. The caller hears true once
      // a reply is handled, accepted or refused.
      statedetail::SendOrRefuse<NetPacket::C2S::sNetRecv_QuestAcceptT>(
          [&](NetworkManager& nm, auto cb) { nm.SendQuestAccept(questIndex, spawn, std::move(cb)); },
          [onDone = std::move(onDone), quest, npc](std::shared_ptr<NetPacket::C2S::sNetRecv_QuestAcceptT> reply) {
            if (auto* self = DataManager::inst()) ApplyQuestBoardAccept(*self, *reply, quest, npc);
            if (onDone) onDone(true);
          });
      return;
    }
    case BoardState::QUEST_DOING: {
      int64_t npcIndex = 0;
      const bool hasNpc = BoardNpcIndex(npc, npcIndex);
      // Follows the same precedence as IsCanOpenQuestBoard, talk objective first and playing talk
      // second. Change both together, or the board may open for one talk and start another.
      if (const auto* talk = quest->GetDoingTalkQuest()) {
        if (hasNpc && npcIndex == talk->GetNPCIndex())
          _questDatas->SetTalk(TalkStage::QuestTalk, quest, talk->GetTalkGroupIndex(), 1, npc);
        return done(true);
      }
      const int64_t group = PlayingTalkGroup(*quest);
      if (group <= 0) return done(true);
      if (!IsDoingTalkOfNpc(group, hasNpc, npcIndex)) return done(false);
      _questDatas->SetTalk(TalkStage::DoingTalk, quest, group, 1, npc);
      return done(true);
    }
    default:
      // A state the board has no action for still answers its caller.
      return done(false);
  }
}

}  // namespace VORN
