/*
 * Follows the reward choices the server runs: a start notice stores the boxes and the time limit,
 * a pick writes the chooser's name on a box, and the finish notice swaps in the final boxes.
 * Choices are found by id, while a second list remembers their order of arrival so the oldest can
 * be dropped when the limit is reached. The two containers must change together. Each notice
 * updates the stored data first and then raises its event, so listeners read the new state.
 */
#include "state/models/cRewardChoiceData.h"

#include <algorithm>
#include <utility>

#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Reward_records.h"
#include "messages/common/RewardRecords_records.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"

namespace VORN {

namespace {

EventManager* RewardChoiceBus() { return EventManager::inst(); }

}  // namespace

void cRewardChoiceData::Info::Set(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceStartT& start) {
  RewardChoiceId = start.RewardChoiceId;
  RewardBoxCount = start.RewardBoxCount;
  // Despite its name, the field holds the game time in seconds at which the choice ends. A limit
  // of 15000 milliseconds received at time 100 gives 115.
  LimitMSecond = engine::Time::time() + static_cast<float>(start.LimitMSecond) * 0.001f;
  RewardBoxInfoList.clear();
  for (const auto& box : start.RewardBoxInfoList.Items())
    if (box) RewardBoxInfoList.push_back(box);
}

// A start for a known id refreshes the existing entry, so it keeps its place in the arrival order
// and holders of the pointer see the new boxes.
void cRewardChoiceData::RecvPkt_NtfyRewardChoiceStart(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceStartT& start) {
  if (auto* known = _infos.Find(start.RewardChoiceId); known && *known) {
    (*known)->Set(start);
  } else {
    // Room is made before the insert, so adding the new choice does not push the count past the
    // limit.
    if (_infos.Count() >= kMaxInfos && !_arrival.empty()) {
      const int32_t dropped = _arrival.front();
      MyDebug::LogErrorFormat("cRewardChoiceData : more than {0} choices; choice {1} is forgotten",
                              {kMaxInfos, dropped});
      RemoveInfo(dropped);
    }
    _infos.Set(start.RewardChoiceId, std::make_shared<Info>(start));
    _arrival.push_back(start.RewardChoiceId);
  }
  if (auto* bus = RewardChoiceBus()) bus->OnRewardChoiceStartEvent(start.RewardChoiceId);
}

// Finds a box by its zero-based place in the stored list, not by the number the box carries. An
// unknown choice or a position outside the list gives null.
cRewardChoiceData::BoxPtr cRewardChoiceData::BoxAt(int32_t rewardChoiceId, int32_t position) const {
  const auto* info = _infos.Find(rewardChoiceId);
  if (!info || !*info || position < 0) return nullptr;
  const auto& boxes = (*info)->RewardBoxInfoList;
  return static_cast<size_t>(position) < boxes.size() ? boxes[static_cast<size_t>(position)] : nullptr;
}

void cRewardChoiceData::RecvPkt_NtfyRewardChoice(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceT& pick) {
  if (const BoxPtr box = BoxAt(pick.RewardChoiceId, pick.SelectRewardBoxNum))
    box->ChoiceUserName = pick.ChoiceUserName;
  else
    MyDebug::LogErrorFormat("cRewardChoiceData : no box {1} in choice {0}", {pick.RewardChoiceId, pick.SelectRewardBoxNum});
  // Sent even when no box was found. The false marks a pick that came by notice; the reply to this
  // player's own request passes true.
  if (auto* bus = RewardChoiceBus()) bus->OnRewardChoiceEvent(pick.RewardChoiceId, pick.SelectRewardBoxNum, false);
}

void cRewardChoiceData::RecvPkt_NtfyRewardChoiceFinish(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceFinishT& finish) {
  if (auto* info = _infos.Find(finish.RewardChoiceId); info && *info) {
    auto& boxes = (*info)->RewardBoxInfoList;
    boxes.clear();
    for (const auto& box : finish.RewardBoxInfoList.Items()) {
      if (!box) continue;
      // A box without items is logged and left out, so the final list holds only boxes with
      // something to show.
      if (box->ItemList.empty()) {
        MyDebug::LogErrorFormat("cRewardChoiceData : box {1} of choice {0} has no items",
                                {finish.RewardChoiceId, box->RewardBoxNum});
        continue;
      }
      boxes.push_back(box);
    }
  }
  if (auto* bus = RewardChoiceBus()) bus->OnRewardChoiceFinishEvent(finish.RewardChoiceId);
}

// Asks the server to take a box. Nothing is marked locally until the reply confirms it.
void cRewardChoiceData::SendPkt_RewardChoiceSelect(int32_t rewardChoiceId, int32_t selectRewardBoxNum,
                                                   OnSelect onSelect) {
  statedetail::SendOrRefuse<NetPacket::C2S::sNetRecv_RewardChoiceSelectT>(
      [rewardChoiceId, selectRewardBoxNum](NetworkManager& nm, auto cb) {
        nm.SendRewardChoiceSelect(rewardChoiceId, selectRewardBoxNum, std::move(cb));
      },
      [this, onSelect = std::move(onSelect)](std::shared_ptr<NetPacket::C2S::sNetRecv_RewardChoiceSelectT> reply) {
        RecvPkt_RewardChoiceSelect(std::move(reply), onSelect);
      });
}

void cRewardChoiceData::RecvPkt_RewardChoiceSelect(std::shared_ptr<NetPacket::C2S::sNetRecv_RewardChoiceSelectT> reply,
                                                   const OnSelect& onSelect) {
  // On failure the caller gets null, no box changes and no event is raised.
  if (!reply || reply->Result != eNetResultType::SUCCESS) {
    if (onSelect) onSelect(nullptr);
    return;
  }
  // The player's own family name is written on the box here, before the event, so listeners
  // already find it there.
  if (const BoxPtr box = BoxAt(reply->RewardChoiceId, reply->SelectRewardBoxNum))
    if (DataManager* dm = DataManager::inst()) box->ChoiceUserName = dm->FamilyName();
  if (auto* bus = RewardChoiceBus()) bus->OnRewardChoiceEvent(reply->RewardChoiceId, reply->SelectRewardBoxNum, true);
  if (onSelect) onSelect(std::move(reply));
}

// The id must leave both containers. One left in the arrival order would later be chosen as the
// oldest, and removing it would free no room.
void cRewardChoiceData::RemoveInfo(int32_t rewardChoiceId) {
  _infos.Remove(rewardChoiceId);
  std::erase(_arrival, rewardChoiceId);
}

void cRewardChoiceData::Clear() {
  _infos.Clear();
  _arrival.clear();
}

}  // namespace VORN
