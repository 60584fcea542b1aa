/*
 * Builds one shared quest object per quest-table row and files those same objects into several
 * views: by index, by type chain, acceptable and playing, with the last clear of each chain kept
 * as an index. InitializeQuestDatas has to run before the server's lists arrive, because a list
 * entry for an unknown quest is logged and skipped. Pushes change the quest first and then refile
 * it, while replies go through UpdateQuestState, which refiles, changes the quest and raises the
 * state event. A completion also asks the quests that name it as a preceding quest whether they
 * open. Talk windows, requests and the event subscription reach the book through a weak handle, so
 * a late call after its destruction does nothing.
 */
#include "state/models/cQuestDatas.h"

#include <iterator>
#include <unordered_set>

#include "framework/MyDebug.h"
#include "messages/c2s/QuestTalkHistory.h"
#include "messages/c2s/Quest_records.h"
#include "net/tcp/NetConsts.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cQuestTextTable.h"

namespace VORN {

namespace {

using BookState = cQuestData::E_QUEST_STATE;
using NetPacket::C2S::sNetRecv_QuestCancelT;
using NetPacket::C2S::sNetRecv_QuestRewardT;

// Gives the look-ups that return a reference something to refer to when no chain exists. The
// static list lives until the program ends, so that reference does not dangle.
const cQuestDatas::QuestList& NoChain() {
  static const cQuestDatas::QuestList none;
  return none;
}

// Stays silent when there is no DataManager or it has no sound service, so callers need no check
// of their own.
void PlayQuestSound(const char* key) {
  auto* dm = DataManager::inst();
  if (auto* sound = dm ? dm->Services().sound : nullptr) sound->PlaySE(key, false);
}

}  // namespace

// The handle stores the book's own address and the book is its lasting owner; callbacks hold weak
// copies and lock them only for the length of a call. When the book goes, those copies expire.
cQuestDatas::cQuestDatas() : _self(std::make_shared<cQuestDatas*>(this)) {}

cQuestDatas::~cQuestDatas() { _questStateSubscription.Dispose(); }

// Leaves the book empty and subscribed; the quests come from InitializeQuestDatas. The old
// subscription is disposed first, since a second call would otherwise leave two handlers reacting
// to each state change. With a null object the method ends after the clearing, without a
// subscription.
void cQuestDatas::Initialize(engine::GameObject* gameObject) {
  _questStateSubscription.Dispose();
  _totalQuestList.Clear();
  _dependants.Clear();
  _questByTypeList.Clear();
  _scoutMainQuestIndexs.Clear();
  _curAcceptQuestList.Clear();
  _curPlayingQuestList.Clear();
  _curClearQuestList.Clear();
  _selectTalkHistoryDatas.Clear();
  if (!gameObject) return;
  std::weak_ptr<cQuestDatas*> self = _self;
  auto sub = EventManager::OnEventAsObservable<cQuestStateEvent>(eEventType::QUEST_SET_STATE)
                 .Subscribe([self](const std::shared_ptr<cQuestStateEvent>& e) {
                   if (const auto book = self.lock(); book && e) (*book)->OnQuestSetState(*e);
                 });
  _questStateSubscription = rx::AddTo(std::move(sub), gameObject);
}

// Reacts only to changes of the tracked quest. A mission that becomes completable passes play on
// to the next playing mission, if there is one, and leaves the selection alone. Any other change
// of the tracked quest, including a non-mission becoming completable, drops the selection and
// announces that.
void cQuestDatas::OnQuestSetState(const cQuestStateEvent& e) {
  if (!e.isCurSelectedQuestIndex) return;
  auto* bus = EventManager::inst();
  if (e.state == BookState::QUEST_CAN_COMPLETE && e.questType == eQuestType::MISSION) {
    const int64_t next = GetNextDoingMission();
    if (next > 0 && bus) bus->OnPlayNextMissionEvent(next);
    return;
  }
  CurSelectedQuestIndex(0);
  if (bus) bus->OnCallEvent(eEventType::QUEST_SELECT);
}

// Keeps TargetQuestData in step with the index, so the two should be changed only through here. An
// index of 0 or below clears the target; an unknown index is stored but leaves the target null.
void cQuestDatas::CurSelectedQuestIndex(int64_t index) {
  _curSelectedQuestIndex = index;
  TargetQuestData = index > 0 ? GetQuestData(index) : nullptr;
}

// ---- building

void cQuestDatas::InitializeQuestDatas() {
  MyDebug::Log("InitializeQuestDatas");
  _totalQuestList.Clear();
  _dependants.Clear();
  _questByTypeList.Clear();
  _curAcceptQuestList.Clear();
  _curPlayingQuestList.Clear();
  _curClearQuestList.Clear();
  _selectTalkHistoryDatas.Clear();
  _scoutMainQuestIndexs.Clear();
  const QuestTalkRows::Scope talkRows;
  models::ForEachRow(TableManager::questBasicTable(), [&](const auto& row) {
    // The first row of an index wins. A second quest with the same index would sit in a chain
    // while look-ups by index returned the first one.
    if (_totalQuestList.ContainsKey(row->QUEST_INDEX)) return;
    auto quest = cQuestData::Create(row);
    _totalQuestList.Add(row->QUEST_INDEX, quest);
    // Files the quest under the state its creation left it in; QUEST_NONE puts it in no view.
    SetQuestState(quest, quest->State());
    auto* byValue = _questByTypeList.Find(row->QUEST_TYPE);
    if (!byValue) {
      _questByTypeList.Add(row->QUEST_TYPE, runtime::Dictionary<int64_t, QuestList>());
      byValue = _questByTypeList.Find(row->QUEST_TYPE);
    }
    const int64_t value = row->QUEST_TYPE_VALUE();
    auto* chain = byValue->Find(value);
    if (!chain) {
      byValue->Add(value, QuestList());
      chain = byValue->Find(value);
    }
    // Has to run before the move below, which leaves the local pointer empty. Chains thus keep the
    // row order of the table, and LinkScoutQuests relies on that when it takes a chain's front as
    // its first quest.
    IndexDependant(quest);
    chain->push_back(std::move(quest));
  });
  // Needs the chains complete, so it runs after the whole table has been walked.
  LinkScoutQuests();
}

// Links main quests of type value 0 to scout chains. A chain matches when the main quest answers
// yes to HaveAcquirePrecedeQuest for the PRECEDE_QUEST_01 of the chain's first quest, and the
// first match in map order ends the search. What is stored is the chain's type value, not a quest
// index: a match with the chain of value 7 stores 7, and FindScoutQuest later fetches the SCOUT
// chain 7 with it.
void cQuestDatas::LinkScoutQuests() {
  const auto* scouts = _questByTypeList.Find(eQuestType::SCOUT);
  if (!scouts) return;
  for (const auto& main : GetQuestByTypeList(eQuestType::MAIN, 0)) {
    // Only a main quest whose first untargeted gather goal exists gets a link.
    bool hasGoal = false;
    for (const auto& g : main->DoingGatherQuests)
      if (g->GetTargetType() == eQuestDoningTargetType::NONE) {
        hasGoal = true;
        break;
      }
    if (!hasGoal) continue;
    for (const auto& [key, chain] : *scouts) {
      if (chain.empty()) {
        MyDebug::Log(runtime::Format("Not Found Value // Key : {0}", {key}));
        continue;
      }
      const auto& first = chain.front();
      if (!first->AcquireTable()) {
        MyDebug::Log(runtime::Format("Not Found AcquireTable // Key : {0}", {first->Index()}));
        continue;
      }
      if (!main->HaveAcquirePrecedeQuest(first->AcquireTable()->PRECEDE_QUEST_01)) continue;
      if (_scoutMainQuestIndexs.ContainsKey(main->Index())) continue;
      if (!first->BasicTable()) {
        MyDebug::Log(runtime::Format("Not Found cQuestBasicTable.Record // _scoutMainQuestIndexs Key : {0}",
                                     {main->Index()}));
        continue;
      }
      _scoutMainQuestIndexs.Add(main->Index(), first->BasicTable()->QUEST_TYPE_VALUE());
      break;
    }
  }
}

// ---- look-ups

cQuestDatas::QuestPtr cQuestDatas::GetQuestData(int64_t index) const {
  QuestPtr q;
  _totalQuestList.TryGetValue(index, q);
  return q;
}

// Resets the output first, so a miss cannot leave the caller holding an earlier quest. A null
// entry counts as a miss too.
bool cQuestDatas::TryGetQuestData(int64_t index, QuestPtr& out) const {
  out.reset();
  return _totalQuestList.TryGetValue(index, out) && out;
}

// The reference points into the book's own map and is good only until the chains are rebuilt. Code
// that may trigger a rebuild while walking a chain should take a copy.
const cQuestDatas::QuestList& cQuestDatas::GetQuestByTypeList(eQuestType type, int64_t typeValue) const {
  const auto* byValue = _questByTypeList.Find(type);
  const auto* chain = byValue ? byValue->Find(typeValue) : nullptr;
  return chain ? *chain : NoChain();
}

const cQuestDatas::QuestList& cQuestDatas::GetQuestByTypeList(int64_t questIndex) const {
  return GetQuestByTypeList(GetQuestData(questIndex));
}

// Answers the chain the quest itself belongs to, so the quest is among the results. A null quest
// or one without its table row gets the empty list.
const cQuestDatas::QuestList& cQuestDatas::GetQuestByTypeList(const QuestPtr& quest) const {
  if (!quest || !quest->BasicTable()) return NoChain();
  return GetQuestByTypeList(quest->QuestType(), quest->BasicTable()->QUEST_TYPE_VALUE());
}

cQuestDatas::QuestList cQuestDatas::GetQuestByTypeList(eQuestType type) const {
  QuestList out;
  if (const auto* byValue = _questByTypeList.Find(type))
    for (const auto& [value, chain] : *byValue) out.insert(out.end(), chain.begin(), chain.end());
  return out;
}

// ---- views and states

void cQuestDatas::AddAcceptWhenAbsent(const QuestPtr& quest) {
  if (!_curAcceptQuestList.ContainsKey(quest->Index())) _curAcceptQuestList.Add(quest->Index(), quest);
}

// Builds the reverse index that OpenDependants reads. Values are not filtered: a quest with the
// preceding quests 101, 0, 0, 0, 0 is filed once under 101 and once under 0.
void cQuestDatas::IndexDependant(const QuestPtr& quest) {
  const auto& acquire = quest->AcquireTable();
  if (!acquire) return;
  const int64_t precede[] = {acquire->PRECEDE_QUEST_01, acquire->PRECEDE_QUEST_02, acquire->PRECEDE_QUEST_03,
                             acquire->PRECEDE_QUEST_04, acquire->PRECEDE_QUEST_05};
  for (size_t n = 0; n < std::size(precede); ++n) {
    bool named = false;
    // Looks for the same value in the earlier slots. Without this, a quest naming one index twice
    // would be listed twice and checked twice on a single clear.
    for (size_t m = 0; m < n; ++m) named = named || precede[m] == precede[n];
    if (named) continue;
    auto* list = _dependants.Find(precede[n]);
    if (!list) {
      _dependants.Add(precede[n], QuestList());
      list = _dependants.Find(precede[n]);
    }
    list->push_back(quest);
  }
}

// Opened quests are only filed as acceptable, so the walk goes one step deep and does not cascade.
// A dependant still waiting for other conditions answers false and is not filed.
void cQuestDatas::OpenDependants(int64_t clearedIndex) {
  // A copy: opening a quest raises events, whose handlers may rebuild the book.
  const auto* list = _dependants.Find(clearedIndex);
  if (!list) return;
  // The copied shared pointers also keep the quests alive if a handler makes the book let go of
  // them during the loop.
  const QuestList dependants = *list;
  for (const auto& quest : dependants)
    if (quest->CheckAcquirePrecedeQuest(clearedIndex)) AddAcceptWhenAbsent(quest);
}

// Keeps the acceptable and playing views exclusive: entering one removes the quest from the other,
// and completion removes it from both. QUEST_NONE changes nothing, so it does not take a filed
// quest out of a view.
void cQuestDatas::SetQuestState(const QuestPtr& quest, E_QUEST_STATE state) {
  if (!quest) return;
  const int64_t index = quest->Index();
  switch (state) {
    case BookState::QUEST_DOING:
    case BookState::QUEST_CAN_COMPLETE:
      _curAcceptQuestList.Remove(index);
      // Going from doing to completable stays within this view, so the entry is often there
      // already.
      if (!_curPlayingQuestList.ContainsKey(index)) _curPlayingQuestList.Add(index, quest);
      break;
    case BookState::QUEST_CAN_ACCEPT:
      AddAcceptWhenAbsent(quest);
      _curPlayingQuestList.Remove(index);
      break;
    case BookState::QUEST_COMPLETE: {
      _curAcceptQuestList.Remove(index);
      _curPlayingQuestList.Remove(index);
      const eQuestType type = quest->QuestType();
      auto* byValue = _curClearQuestList.Find(type);
      if (!byValue) {
        _curClearQuestList.Add(type, runtime::Dictionary<int64_t, int64_t>());
        byValue = _curClearQuestList.Find(type);
      }
      // One index is kept per chain and a later filing overwrites it. After 101 and then 102 of a
      // chain are filed, the entry is 102, which is what IsHasClearQuest compares with.
      if (quest->BasicTable()) byValue->Set(quest->BasicTable()->QUEST_TYPE_VALUE(), index);
      // Comes after the view changes, so handlers of the events raised by opened quests already
      // find this quest out of the playing view.
      OpenDependants(index);
      break;
    }
    case BookState::QUEST_NONE:
      break;
  }
}

void cQuestDatas::UpdateQuestState(int64_t index, E_QUEST_STATE state) {
  const QuestPtr quest = GetQuestData(index);
  if (!quest) {
    MyDebug::Log(runtime::Format("UpdateQuestState : unknown quest {0}", {index}));
    return;
  }
  // Stops a repeated reply from raising the state event a second time.
  if (quest->State() == state) return;
  // The quests a completion opens raise their events before this one's.
  SetQuestState(quest, state);
  // The quest's own setter raises nothing, so the event is raised here, once both the views and
  // the quest hold the new state. During the refiling above, the quest still reports its old
  // state. The local shared pointer keeps it valid even if a handler rebuilds the book meanwhile.
  quest->SetQuestState(state);
  if (auto* bus = EventManager::inst()) bus->OnSetQuestStateEvent(index, state, quest->QuestType());
}

void cQuestDatas::UpdateQuestStateByFamilyLevel(int32_t familyLevel) {
  for (const auto& [index, quest] : _totalQuestList)
    if (quest->CheckAcquirePrecedeFamilyLevel(familyLevel)) AddAcceptWhenAbsent(quest);
}

// Index 0 and an index without a table row count as cleared, so a gate that names no quest is
// open. Otherwise the chain's last clear is compared by number, which relies on indices rising
// along a chain: with 102 recorded, 101 and 102 are cleared and 103 is not. A chain without a
// recorded clear answers false.
bool cQuestDatas::IsHasClearQuest(int64_t index) const {
  if (index == 0) return true;
  const auto basic = models::Row(TableManager::questBasicTable(), index);
  if (!basic) return true;
  const auto* byValue = _curClearQuestList.Find(basic->QUEST_TYPE);
  if (!byValue || byValue->Count() == 0) return false;
  const int64_t* last = byValue->Find(basic->QUEST_TYPE_VALUE());
  return last && *last >= index;
}

bool cQuestDatas::IsCanCompleteQuest() const {
  for (const auto& [index, quest] : _curPlayingQuestList)
    if (quest->State() == BookState::QUEST_CAN_COMPLETE) return true;
  return false;
}

// ---- pushes

void cQuestDatas::SetPlayInfo(const NetPacket::C2S::sNetRecv_NtfyQuestPlayInfoT& push) {
  const QuestPtr quest = GetQuestData(push.QuestIdx);
  if (!quest) {
    MyDebug::Log(runtime::Format("SetPlayInfo : unknown quest {0}", {push.QuestIdx}));
    return;
  }
  // The views are not refiled here. Doing and completable share the playing view, so reaching the
  // last goal needs no move.
  quest->SetPlayDatas(push);
}

void cQuestDatas::RecvPkt_QuestPlayList(const NetPacket::C2S::sNetRecv_NtfyQuestPlayListT& push) {
  for (const auto& entry : push.QuestPlayList) {
    if (!entry) continue;
    MyDebug::Log(runtime::Format("RecvPkt_QuestList : Playlist Index = {0}", {entry->QuestIdx}));
    const QuestPtr quest = GetQuestData(entry->QuestIdx);
    if (!quest) {
      MyDebug::Log(runtime::Format("RecvPkt_QuestList : unknown quest {0}", {entry->QuestIdx}));
      continue;
    }
    quest->Setup(*entry);
    // The state is read back from the quest, so this has to follow Setup.
    SetQuestState(quest, quest->State());
  }
}

// One entry stands for its chain up to that quest. With a chain of 101, 102, 103 and an entry for
// 102 with a count of 3, quest 101 is set up as cleared once, 102 as cleared three times, and 103
// is left alone.
void cQuestDatas::RecvPkt_QuestClearList(const NetPacket::C2S::sNetRecv_NtfyQuestClearListT& push) {
  for (const auto& entry : push.QuestClearList) {
    if (!entry) continue;
    MyDebug::Log(runtime::Format("RecvPkt_QuestList : Clearlist Index = {0}", {entry->QuestIdx}));
    const int64_t cleared = entry->QuestIdx;
    // A copy: applying a clear may not touch the chains, but the walk must not depend on it.
    const QuestList chain = GetQuestByTypeList(cleared);
    if (chain.empty()) MyDebug::Log(runtime::Format("RecvPkt_QuestList : unknown quest {0}", {cleared}));
    for (const auto& quest : chain) {
      const int64_t index = quest->Index();
      if (index > cleared) continue;
      if (index < cleared) {
        quest->SetupClear(1);
      } else {
        quest->SetupClear(entry->ClearCnt);
        SetQuestState(quest, quest->State());
      }
      // Earlier quests of the chain skip SetQuestState, where a completion otherwise opens its
      // dependants, so this call does it for them.
      OpenDependants(index);
    }
  }
}

// ---- talks

cQuestDatas::TalkEndAction cQuestDatas::TalkEnd() {
  // Makes the continuation that talk windows receive. It captures only the weak handle, so an open
  // window neither keeps the book alive nor calls into a destroyed one.
  std::weak_ptr<cQuestDatas*> self = _self;
  return [self](STATE stage, QuestPtr quest, int64_t group, int32_t step, ModelPawnRef pawn) {
    if (const auto book = self.lock()) (*book)->SetTalkEnd(stage, quest, group, step, pawn);
  };
}

// Shows one step of a talk group. A step without a row is the signal that the talk is over: for a
// group with steps 1 to 3, a call with step 4 goes straight to SetTalkEnd, still carrying 4.
// Remote quests talk through a popup without an NPC, others through the talk box after the open
// windows are closed.
void cQuestDatas::SetTalk(STATE stage, const QuestPtr& quest, int64_t talkGroup, int32_t step, const ModelPawnRef& npc) {
  const auto row = models::Row(TableManager::questPlayTalkTable(), talkGroup, step);
  const bool remote = quest && quest->IsRemote();
  if (!row) {
    if (remote) _curInteractionQuestPawn = nullptr;
    SetTalkEnd(stage, quest, talkGroup, step, npc);
    return;
  }
  auto& windows = ModelServices::Windows();
  if (remote) {
    windows.OpenWindow("UIPopup_QuestMessage", engine::AnyList{row, QuestMessageArgs{stage, quest, TalkEnd()}});
    return;
  }
  windows.CloseWindowToHome();
  windows.OpenWindow("UIPanel_QuestTalkBox",
                     engine::AnyList{QuestTalkBoxArgs{eTalkType::QUEST, row, npc, stage, quest, TalkEnd()}});
}

// Registration and completion talks end in a window and return without the pawn's talk-end event.
// A quest talk reports its progress first and raises that event only if the quest did not become
// completable. A null pawn, as from a popup, raises no event.
void cQuestDatas::SetTalkEnd(STATE stage, const QuestPtr& quest, int64_t talkGroup, int32_t step,
                             const ModelPawnRef& pawn) {
  switch (stage) {
    case STATE::RegistTalk:
      ModelServices::Windows().OpenWindow("UIPanel_QuestRegistTalk", engine::AnyList{quest});
      PlayQuestSound(Consts::ADDR_SE_UI_QUEST_START);
      return;
    case STATE::CompletTalk:
      OpenUIQuestComplete(quest, pawn);
      return;
    case STATE::QuestTalk:
      // The step received is one past the last one shown, so a talk that ended with 4 reports step
      // 3.
      SendPkt_QuestTalkComplete(quest, talkGroup, step - 1);
      if (quest) {
        quest->SetTalkComplete(talkGroup);
        // Read after SetTalkComplete, because finishing this talk can be the last goal; the
        // completion window then takes the place of the talk-end event.
        if (quest->State() == BookState::QUEST_CAN_COMPLETE) {
          OpenUIQuestComplete(quest, pawn);
          return;
        }
      }
      break;
    default:
      break;
  }
  if (pawn)
    if (auto* bus = EventManager::inst()) bus->OnTSEventPawnTalkEndEvent(pawn);
}

// The answer is appended before anything can fail, so it is kept even when the result is false.
// Because the whole record is sent each time, the next successful send carries it along.
bool cQuestDatas::AddTalkAnswer(int64_t questIndex, uint8_t answer) {
  if (auto* chosen = _selectTalkHistoryDatas.Find(questIndex)) {
    chosen->push_back(answer);
  } else {
    _selectTalkHistoryDatas.Add(questIndex, std::vector<uint8_t>{answer});
  }
  NetPacket::C2S::sNetSend_NtfyQuestTalkHistoryUpdateT request;
  NetPacket::C2S::FillTalkHistoryUpdate(_selectTalkHistoryDatas, request);
  // The record is re-sent whole and grows for the account's life: past one
  // frame the server would get a cut or wrapped message, so nothing goes.
  flatbuffers::FlatBufferBuilder fbb;
  // This buffer is only measured; the send below takes the history entries themselves.
  fbb.Finish(NetPacket::C2S::sNetSend_NtfyQuestTalkHistoryUpdateT::Pack(fbb, &request));
  if (fbb.GetSize() > static_cast<size_t>(Arvelin::NET_PACKET_MESSAGE_MAX_SIZE)) {
    MyDebug::LogError(runtime::Format("cQuestDatas.AddTalkAnswer : the talk record of {0} bytes does not fit a frame; not sent",
                                      {fbb.GetSize()}));
    return false;
  }
  auto& nm = NetworkManager::inst();
  if (!nm.isConnectToGameServer()) return false;
  nm.SendNtfyQuestTalkHistoryUpdate(std::move(request.History));
  return true;
}

// The message needs the NPC of the talk row, so a step without a row sends nothing. It is also
// dropped, not queued, while there is no game server connection.
void cQuestDatas::SendPkt_QuestTalkComplete(const QuestPtr& quest, int64_t talkGroup, int32_t step) {
  if (!quest) return;
  const auto row = models::Row(TableManager::questPlayTalkTable(), talkGroup, step);
  if (!row) return;
  auto& nm = NetworkManager::inst();
  if (!nm.isConnectToGameServer()) return;
  nm.SendNtfyQuestTalkComplete(quest->Index(), row->NPC_INDEX, step);
}

void cQuestDatas::OpenUIQuestComplete(const QuestPtr& quest, const ModelPawnRef& npc) {
  if (!quest) return;
  auto& pawns = ModelServices::Pawns();
  const int64_t completeIndex = quest->CompleteIndex();
  // The pawn's id is used only when the pawn is the NPC that completes this quest. A remote
  // completion, or a talk with some other NPC, gives 0.
  const int32_t actorId = completeIndex > 0 && npc && pawns.TableIndex(npc) == completeIndex ? pawns.PawnId(npc) : 0;
  auto& windows = ModelServices::Windows();
  if (quest->QuestType() == eQuestType::MISSION)
    windows.OpenWindow("UIPopup_MissionComplete", engine::AnyList{quest, actorId});
  else
    windows.OpenWindow("UIPanel_QuestComplete", engine::AnyList{eCompletePanel::QUEST, quest, actorId});
  PlayQuestSound(Consts::ADDR_SE_UI_QUEST_CLEAR);
}

// A null pawn clears the remembered one. A pawn without a quest returns null but leaves the
// earlier pawn remembered.
cQuestDatas::QuestPtr cQuestDatas::SetQuestInteractionPawn(const ModelPawnRef& pawn) {
  if (!pawn) {
    _curInteractionQuestPawn = nullptr;
    return nullptr;
  }
  QuestPtr quest = ModelServices::Pawns().GetHaveQuestData(pawn);
  if (quest) _curInteractionQuestPawn = pawn;
  return quest;
}

// ---- requests

void cQuestDatas::SendPkt_QuestCancel(const QuestPtr& quest, std::function<void(int64_t)> callback) {
  if (!quest) return;
  // Only a quest in the playing view can be cancelled; in any other state no request goes out and
  // the callback is not called.
  if (quest->State() != BookState::QUEST_DOING && quest->State() != BookState::QUEST_CAN_COMPLETE) return;
  std::weak_ptr<cQuestDatas*> self = _self;
  const int64_t index = quest->Index();
  statedetail::SendOrRefuse<sNetRecv_QuestCancelT>(
      [index](NetworkManager& nm, auto done) { nm.SendQuestCancel(index, std::move(done)); },
      [self, callback = std::move(callback)](std::shared_ptr<sNetRecv_QuestCancelT> reply) {
        if (const auto book = self.lock()) (*book)->RecvPkt_QuestCancel(*reply, callback);
      });
}

// On failure the error is shown and the callback is not run, unlike the reward reply. On success
// the selection is dropped whichever quest was tracked, and the quest goes back from playing to
// acceptable.
void cQuestDatas::RecvPkt_QuestCancel(const sNetRecv_QuestCancelT& reply, const std::function<void(int64_t)>& callback) {
  if (reply.Result != eNetResultType::SUCCESS) {
    MyDebug::LogErrorFormat("RecvPkt_QuestCancel ({0})", {EnumNameeNetResultType(reply.Result)});
    Utils::OpenErrorMsg(reply.Result);
    return;
  }
  CurSelectedQuestIndex(0);
  UpdateQuestState(reply.QuestIdx, BookState::QUEST_CAN_ACCEPT);
  if (callback) callback(reply.QuestIdx);
}

void cQuestDatas::SendPkt_QuestReward(const QuestPtr& quest, int32_t actorId, int32_t choice,
                                      std::function<void(std::shared_ptr<sNetRecv_QuestRewardT>)> callback) {
  if (!quest || !quest->BasicTable()) return;
  std::weak_ptr<cQuestDatas*> self = _self;
  const int64_t index = quest->BasicTable()->QUEST_INDEX;
  // The NPC's pawn id travels negated; negating the lowest id wraps as the server expects.
  const int64_t spawnIdx = runtime::WrapNeg(actorId);
  statedetail::SendOrRefuse<sNetRecv_QuestRewardT>(
      [index, choice, spawnIdx](NetworkManager& nm, auto done) {
        nm.SendQuestReward(index, choice, spawnIdx, std::move(done));
      },
      [self, callback = std::move(callback)](std::shared_ptr<sNetRecv_QuestRewardT> reply) {
        if (const auto book = self.lock()) (*book)->RecvPkt_QuestReward(reply, callback);
      });
}

// The callback runs on failure too, so the caller has to look at the reply's Result. No error
// window is opened here.
void cQuestDatas::RecvPkt_QuestReward(const std::shared_ptr<sNetRecv_QuestRewardT>& reply,
                                      const std::function<void(std::shared_ptr<sNetRecv_QuestRewardT>)>& callback) {
  if (reply->Result != eNetResultType::SUCCESS) {
    MyDebug::LogErrorFormat("RecvPkt_QuestReward ({0})", {EnumNameeNetResultType(reply->Result)});
  } else {
    // The mission count is raised before the state changes, so handlers of the state event already
    // read the new count.
    if (const QuestPtr quest = GetQuestData(reply->QuestIdx); quest && quest->QuestType() == eQuestType::MISSION)
      AddMissionClearCnts(static_cast<int32_t>(quest->BasicTable()->PERIOD_TYPE), 1);
    UpdateQuestState(reply->QuestIdx, BookState::QUEST_COMPLETE);
  }
  if (callback) callback(reply);
}

// ---- chains

cQuestDatas::QuestPtr cQuestDatas::FindScoutQuest(const QuestPtr& quest) const {
  if (!quest) return nullptr;
  const int64_t* scout = _scoutMainQuestIndexs.Find(quest->Index());
  if (!scout) return nullptr;
  for (const auto& q : GetQuestByTypeList(eQuestType::SCOUT, *scout))
    if (q->State() == BookState::QUEST_CAN_ACCEPT) return q;
  return nullptr;
}

cQuestDatas::QuestPtr cQuestDatas::LinkedQuest(const QuestPtr& quest) const {
  // The argument only has to be a main quest; the search runs over all playing main quests. With
  // fewer than two quests playing there is no other one to link to.
  if (!quest || quest->QuestType() != eQuestType::MAIN || _curPlayingQuestList.Count() < 2) return nullptr;
  for (const auto& [index, playing] : _curPlayingQuestList) {
    if (playing->QuestType() != eQuestType::MAIN || !playing->BasicTable()) continue;
    const auto next = models::Row(TableManager::questAcquireTable(), playing->BasicTable()->NEXT_QUEST_INDEX);
    if (!next) continue;
    // Example: a playing main quest has 102 as its next quest, and 102 names 205 in its second
    // slot. If 205 is not being played but its own first preceding quest 204 is, IsFindQuest(205)
    // gives 204 and that quest is returned.
    for (int64_t precede : {next->PRECEDE_QUEST_02, next->PRECEDE_QUEST_03, next->PRECEDE_QUEST_04, next->PRECEDE_QUEST_05}) {
      if (precede <= 0) continue;
      const int64_t found = IsFindQuest(precede);
      if (found > 0) {
        QuestPtr linked;
        _curPlayingQuestList.TryGetValue(found, linked);
        return linked;
      }
    }
  }
  return nullptr;
}

// Tests the starting index itself before stepping back through PRECEDE_QUEST_01. The walk ends
// with -1 at an index without an acquire row, which is why callers test for a result above 0.
int64_t cQuestDatas::IsFindQuest(int64_t index) const {
  // Walked, not recursed: table data may chain a quest back onto itself.
  std::unordered_set<int64_t> seen;
  for (int64_t at = index;;) {
    if (_curPlayingQuestList.ContainsKey(at)) return at;
    const auto acquire = models::Row(TableManager::questAcquireTable(), at);
    if (!acquire) return -1;
    // A failed insert means this index was visited before, so the table loops; without the check
    // the walk would never end.
    if (!seen.insert(at).second) {
      MyDebug::LogErrorFormat("IsFindQuest : the preceding quests of {0} loop at {1}", {index, at});
      return -1;
    }
    at = acquire->PRECEDE_QUEST_01;
  }
}

}  // namespace VORN
