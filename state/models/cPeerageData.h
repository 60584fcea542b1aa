#pragma once
// The own peerage title with the stat bonus it grants, the own ranking and
// points, the season the ranking screen shows, and the ranking list.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/cData.h"
#include "messages/common/NetList.h"
#include "net/http/BaseHttpClient.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace NetPacket {
struct sNetPeerageRankingInfoT;
namespace C2S {
struct sNetRecv_NtfyPeerageT;
}
}  // namespace NetPacket

class cPeerageData : public Arvelin::cData {
 public:
  using PeerageRankings = NetPacket::NetList<std::shared_ptr<NetPacket::sNetPeerageRankingInfoT>>;
  using OnHttp = std::function<void(const NetPacket::BaseHttpClient::PPResult&)>;

  cPeerageData();

  // An unreadable reply keeps what was held; the callback runs either way.
  void RequestHttpMyRanking(OnHttp action_);
  void RequestHttpRankingList(OnHttp action_);
  void RecvPkt_NtfyUpdatePeerageData(const NetPacket::C2S::sNetRecv_NtfyPeerageT& recvPkt);
  void AddTotalStat(int64_t index);
  // The running season, else the last ended one; index 0 before any ended.
  void SetSeasonIndex();
  // Whole seconds since 1970-01-01 00:00 in local time.
  static int64_t GetTotalSeconds(runtime::DateTime t);
  void Clear();

  bool IsSeasonProgress() const { return _isSeasonProgress; }
  eNetPeerage MyPeerage() const { return _myPeerage; }
  int32_t MyRank() const { return _myRank; }
  int64_t MyPeeragePoint() const { return _myPeeragePoint; }
  int64_t SeasonIndex() const { return _seasonIndex; }
  int64_t SeasonRewardIndex() const { return _seasonRewardIndex; }
  const PeerageRankings& RankingList() const { return _rankingList; }
  const runtime::Dictionary<int32_t, float>& TotalStat() const { return totalStat; }

  // The client state's stat road and hero passives read these directly.
  runtime::Dictionary<int32_t, float> totalStat;
  eNetPeerage _myPeerage = eNetPeerage::NONE;

 private:
  bool _isSeasonProgress = true;
  int32_t _myRank = 0;
  int64_t _myPeeragePoint = 0;
  int64_t _seasonIndex = 0;
  int64_t _seasonRewardIndex = 0;
  PeerageRankings _rankingList;
};

}  // namespace VORN
