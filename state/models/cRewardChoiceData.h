#pragma once
// The party's reward choices after a dungeon: a row of closed boxes that the
// members pick from within a time limit. One record per running choice; the
// pushes fill in who took which box and, at the end, what each box held.
// The dungeon's reward box sends the player's own pick.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "framework/cData.h"
#include "runtime/Dictionary.h"

namespace VORN {

namespace NetPacket {
struct sNetRewardChoiceBoxInfoT;
namespace C2S {
struct sNetRecv_NtfyRewardChoiceStartT;
struct sNetRecv_NtfyRewardChoiceT;
struct sNetRecv_NtfyRewardChoiceFinishT;
struct sNetRecv_RewardChoiceSelectT;
}  // namespace C2S
}  // namespace NetPacket

class cRewardChoiceData : public Arvelin::cData {
 public:
  using BoxPtr = std::shared_ptr<NetPacket::sNetRewardChoiceBoxInfoT>;
  using OnSelect = std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_RewardChoiceSelectT>)>;
  // Choices kept at most; a new one beyond it forgets the oldest. The clear
  // screen removes each finished one, so only a misbehaving server fills it.
  static constexpr int32_t kMaxInfos = 16;

  class Info {
   public:
    explicit Info(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceStartT& start) { Set(start); }
    void Set(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceStartT& start);
    int32_t RewardChoiceId = 0;
    int32_t RewardBoxCount = 0;
    // The deadline on the game clock, in seconds.
    float LimitMSecond = 0;
    // As received: the pushes' own records.
    std::vector<BoxPtr> RewardBoxInfoList;
  };
  using InfoMap = runtime::Dictionary<int32_t, std::shared_ptr<Info>>;

  InfoMap& Infos() { return _infos; }

  void RecvPkt_NtfyRewardChoiceStart(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceStartT& start);
  // Another member's pick.
  void RecvPkt_NtfyRewardChoice(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceT& pick);
  void RecvPkt_NtfyRewardChoiceFinish(const NetPacket::C2S::sNetRecv_NtfyRewardChoiceFinishT& finish);
  // `onSelect` gets the reply, or none when the pick was refused.
  void SendPkt_RewardChoiceSelect(int32_t rewardChoiceId, int32_t selectRewardBoxNum, OnSelect onSelect = {});
  void RecvPkt_RewardChoiceSelect(std::shared_ptr<NetPacket::C2S::sNetRecv_RewardChoiceSelectT> reply,
                                  const OnSelect& onSelect);
  void RemoveInfo(int32_t rewardChoiceId);
  void Clear();

 private:
  // The box at a position of the choice's list, none when out of range.
  BoxPtr BoxAt(int32_t rewardChoiceId, int32_t position) const;

  InfoMap _infos;
  // The kept choice ids, oldest first.
  std::deque<int32_t> _arrival;
};

}  // namespace VORN
