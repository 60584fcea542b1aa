#pragma once
// The player's mailbox: one kept list per mail category, refreshed page by
// page from the web server, and the game-server requests on mails. The HUD
// drives the refreshes; the mail screens read the lists.
//
// One refresh runs per category: a second one started while it runs joins
// it and ends with it, so two refreshes never share the fetched pages. Each
// page has a time-out, and a page that fails or times out ends the refresh
// with what arrived so far merged (the offset has already passed it).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/Routine.h"
#include "framework/cData.h"
#include "messages/common/MailRecords_records.h"
#include "rx/Disposable.h"

namespace VORN {

namespace NetPacket::C2WB {
struct sNetRecv_MailListT;
}

class cMailData : public Arvelin::cBaseData {
 public:
  using MailPtr = std::shared_ptr<NetPacket::sNetMailListT>;

  class cMailListInfo {
   public:
    bool _newMailUpdate = false;
    std::vector<MailPtr> _mailList;
  };

  // A page not answered within this ends its refresh.
  static constexpr float kPageTimeOutSeconds = 15.0f;
  // Token renewals one refresh may ask for, and the wait before the second
  // (doubled for each later one).
  static constexpr int kMaxTokenRenewals = 3;
  static constexpr float kTokenRenewalBackoffSeconds = 1.0f;

  cMailData() = default;
  ~cMailData() override;
  cMailData(const cMailData&) = delete;
  cMailData& operator=(const cMailData&) = delete;

  std::map<eNetMailCategory, std::shared_ptr<cMailListInfo>>& MailListDic() { return _mailListDic; }
  std::map<eNetMailCategory, uint64_t>& MailLastUidDic() { return _mailLastUidDic; }
  std::map<eNetMailCategory, std::vector<MailPtr>>& GetMailList() { return _getMailList; }
  std::map<eNetMailCategory, bool>& CheckGetMailComplete() { return _checkGetMailComplete; }
  std::vector<uint64_t>& LockMailList() { return _lockMailList; }
  engine::RoutineHandle& CorGetMailList() { return _corGetMailList; }
  void SetCorGetMailList(engine::RoutineHandle handle) { _corGetMailList = handle; }

  void Init();
  void SetupMailDictionary(eNetMailCategory category);
  engine::Routine GetMailListInfo(eNetMailCategory category);
  void GetMailListOfPaging(eNetMailCategory category);
  engine::Routine IntervalGetMailInfo(float seconds, eNetMailCategory category);
  static int SortUidList(uint64_t a, uint64_t b);
  bool IsRefreshing(eNetMailCategory category) const { return _refreshing.contains(category); }
  // The end of a refresh: the fetched pages join the kept list without
  // doubles, the oldest unlocked mails beyond the limit are announced and
  // dropped, and the list is sorted largest uid first.
  void MergeFetched(eNetMailCategory category);

  void SendPkt_MailAttach(uint64_t mailUid, eNetMailCategory category, bool overLimit);
  void SendPkt_MailAttachAll(eNetMailCategory category);
  void SendPkt_MailDelete(uint64_t mailUid, eNetMailCategory category);
  void SendPkt_MailDeleteAll(eNetMailCategory category);
  void SendPkt_MailLock(uint64_t mailUid, eNetMailCategory category, bool isLock);

 private:
  // The page in flight of a running refresh.
  struct Paging {
    uint32_t serial = 0;  // of the page awaited; 0 for none
    bool failed = false;
    int tokenRenewals = 0;
    rx::Disposable timeOut;
    rx::Disposable backoff;
  };
  void SendPage(eNetMailCategory category);
  void OnPage(eNetMailCategory category, uint32_t serial, int status, const std::shared_ptr<NetPacket::C2WB::sNetRecv_MailListT>& reply);
  void FailPaging(eNetMailCategory category);
  void RenewToken(eNetMailCategory category, eNetResultType result);
  void OnTokenResult(eNetResultType result, bool final);
  void EndRefresh(eNetMailCategory category);
  cMailListInfo& Kept(eNetMailCategory category);
  bool RemoveKept(eNetMailCategory category, uint64_t uid);

  std::map<eNetMailCategory, std::shared_ptr<cMailListInfo>> _mailListDic;
  std::map<eNetMailCategory, uint64_t> _mailLastUidDic;
  std::map<eNetMailCategory, std::vector<MailPtr>> _getMailList;
  std::map<eNetMailCategory, bool> _checkGetMailComplete;
  std::vector<uint64_t> _lockMailList;
  engine::RoutineHandle _corGetMailList;

  std::set<eNetMailCategory> _refreshing;
  std::map<eNetMailCategory, Paging> _paging;
  uint32_t _nextSerial = 0;
  // One token renewal for every category; the categories waiting on it.
  bool _tokenInFlight = false;
  std::set<eNetMailCategory> _tokenWaiters;
  // Bumped by Init so that replies of an earlier login are dropped.
  uint32_t _session = 0;
};

}  // namespace VORN
