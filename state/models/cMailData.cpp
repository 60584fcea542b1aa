/*
 * Fetches mail page by page, merges it into a kept list per category, and sends the attach, delete
 * and lock requests. GetMailListInfo starts a refresh and sleeps; SendPage and OnPage then drive
 * each other through callbacks until an empty page sets the complete flag or FailPaging sets the
 * failed one, and MergeFetched runs. Page serials and the session number tell stale callbacks from
 * current ones. A refused token goes through one renewal shared by the waiting categories.
 * Game-server replies edit the kept lists directly, and removals raise MAIL_UI_UPDATE.
 */
#include "state/models/cMailData.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "framework/MyDebug.h"
#include "messages/c2s/Mail_records.h"
#include "messages/c2wb/Mail_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "net/http/NetHttpClients.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/models/ModelServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace NP = NetPacket;
namespace C2S = NetPacket::C2S;

namespace {

EventManager* MailBus() { return EventManager::inst(); }

void MailNetLog(const std::string& line) { MyDebug::Log(line); }

// These three results make OnPage renew the token and ask again; any other refusal ends the
// refresh.
bool IsTokenResult(eNetResultType r) {
  return r == eNetResultType::TOKEN_INVALID || r == eNetResultType::TOKEN_MISMATCH ||
         r == eNetResultType::TOKEN_EXPIRED;
}

// Item index -> total count, in first-seen order.
using MailRewardMap = std::vector<std::pair<int64_t, int64_t>>;
// A linear search keeps the order in which items first appeared: (5, 10), (7, 1), (5, 3) become
// (5, 13), (7, 1).
void AddMailReward(MailRewardMap& map, int64_t idx, int64_t cnt) {
  for (auto& [i, c] : map)
    if (i == idx) {
      c = runtime::WrapAdd(c, cnt);
      return;
    }
  map.emplace_back(idx, cnt);
}

void OpenMailReward(const MailRewardMap& map) {
  ModelServices::Windows().OpenWindow("UIPopup_Mail_Reward", engine::AnyList{engine::Any(map)});
}

}  // namespace

// The scheduled time-outs and back-offs capture this, so they are disposed before the members they
// use go away.
cMailData::~cMailData() {
  for (auto& [category, paging] : _paging) {
    paging.timeOut.Dispose();
    paging.backoff.Dispose();
  }
}

void cMailData::Init() {
  // Replies to requests sent before this point carry the old number and return without touching
  // the new state.
  ++_session;
  for (auto& [category, paging] : _paging) {
    paging.timeOut.Dispose();
    paging.backoff.Dispose();
    // SendPage never hands out 0, so no late page can match.
    paging.serial = 0;
    paging.failed = true;  // a refresh still running ends with nothing fetched
  }
  _tokenWaiters.clear();
  // Must be reset by hand: the reply that would clear it now fails the session check, and a flag
  // left true would keep RenewToken from ever asking again.
  _tokenInFlight = false;
  _mailListDic.clear();
  // Without a stored uid the next refresh starts from 0 and reads the mailbox from its beginning.
  _mailLastUidDic.clear();
  _getMailList.clear();
  _checkGetMailComplete.clear();
  _lockMailList.clear();
}

// Existing entries are left as they are. The last uid in particular survives, so a later refresh
// asks only for what follows the mails already seen.
void cMailData::SetupMailDictionary(eNetMailCategory category) {
  if (!_mailListDic.contains(category)) _mailListDic[category] = std::make_shared<cMailListInfo>();
  _mailLastUidDic.try_emplace(category, 0);
  _getMailList.try_emplace(category);
  _checkGetMailComplete.try_emplace(category, false);
}

// Creates the list when the entry is missing or holds null, so callers get a usable reference
// either way.
cMailData::cMailListInfo& cMailData::Kept(eNetMailCategory category) {
  auto& info = _mailListDic[category];
  if (!info) info = std::make_shared<cMailListInfo>();
  return *info;
}

// Three-way order with the larger uid first: 9 against 4 gives -1. It compares instead of
// subtracting, because an unsigned 64-bit difference would wrap and not fit an int.
int cMailData::SortUidList(uint64_t a, uint64_t b) {
  if (a == b) return 0;
  return a > b ? -1 : 1;
}

engine::Routine cMailData::GetMailListInfo(eNetMailCategory category) {
  // The pause comes before the check below, so a refresh that another caller starts meanwhile is
  // noticed and joined.
  co_await Consts::WAIT_FOR_1000_MSEC;
  if (IsRefreshing(category)) {
    // Join the running refresh instead of sharing its pages.
    auto running = [this, category] { return IsRefreshing(category); };
    const engine::WaitWhile waited{running};
    co_await waited;
    // The running refresh leaves _refreshing when its guard is destroyed, which is after its
    // merge, so a joined caller wakes to the finished list and has nothing to merge itself.
    _corGetMailList = {};
    co_return;
  }
  // Ends the refresh also when the routine is stopped with its host.
  struct RefreshGuard {
    cMailData* self;
    eNetMailCategory category;
    ~RefreshGuard() { self->EndRefresh(category); }
  } guard{this, category};
  // No co_await lies between the IsRefreshing check and this insert, so another routine on the
  // same thread can't slip in and start a second refresh.
  _refreshing.insert(category);
  const uint32_t session = _session;
  SetupMailDictionary(category);
  // MergeFetched leaves the fetched mails in place, so those of the previous refresh are dropped
  // here. The last uid is not reset; paging goes on from where it ended.
  _getMailList[category].clear();
  // A flag left over from an earlier failure would end the wait below at once.
  _paging[category].failed = false;
  _paging[category].tokenRenewals = 0;
  GetMailListOfPaging(category);
  // A token renewal sets neither flag, so the wait spans it. Init clears the complete flags but
  // sets failed, which wakes a refresh still waiting.
  auto settled = [this, category] { return _checkGetMailComplete[category] || _paging[category].failed; };
  const engine::WaitUntil waited2{settled};
  co_await waited2;
  // After an Init during the wait, the result belongs to the earlier session and must not enter
  // the new lists.
  if (session == _session) MergeFetched(category);
  _corGetMailList = {};
}

// Called by the guard in GetMailListInfo, on a normal end as well as when the routine is destroyed
// early. Serial 0 makes OnPage drop a reply still under way, and leaving the waiters keeps a later
// token result from restarting the paging.
void cMailData::EndRefresh(eNetMailCategory category) {
  _refreshing.erase(category);
  auto it = _paging.find(category);
  if (it == _paging.end()) return;
  it->second.timeOut.Dispose();
  it->second.backoff.Dispose();
  it->second.serial = 0;
  _tokenWaiters.erase(category);
}

void cMailData::MergeFetched(eNetMailCategory category) {
  auto& fetched = _getMailList[category];
  // With nothing fetched, the alarm, the trim and the sort are all skipped.
  if (fetched.empty()) return;
  auto& info = Kept(category);
  // Looks at the fetched mails before doubles are removed, so an unread mail that is already kept
  // raises the alarm too.
  if (std::any_of(fetched.begin(), fetched.end(), [](const MailPtr& m) { return m && !m->IsRead; })) {
    info._newMailUpdate = true;
    if (auto* dm = DataManager::inst()) dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::MAIL);
  }
  auto& kept = info._mailList;
  // Seeded with the kept uids, the set rejects mails already held as well as doubles among the
  // pages: kept 3, 5 and fetched 5, 8, 8 add a single 8. The kept list must hold no null, as its
  // entries are dereferenced unchecked from here on.
  std::unordered_set<uint64_t> uids;
  uids.reserve(kept.size() + fetched.size());
  for (const auto& m : kept) uids.insert(m->Uid);
  const size_t keptBefore = kept.size();
  for (const auto& m : fetched)
    if (m && uids.insert(m->Uid).second) kept.push_back(m);
  // Taken before the trim, so the redraw at the end depends on what was merged and not on the
  // final size.
  const bool added = kept.size() != keptBefore;

  const auto largestFirst = [](const MailPtr& a, const MailPtr& b) { return SortUidList(a->Uid, b->Uid) < 0; };
  const auto* values = TableManager::systemValueTable();
  const int32_t maxCount = values ? values->TryGetInt32("MAIL_GET_MAX_COUNT", 0) : 0;
  bool sorted = false;  // kept is largest uid first already
  // No limit set means no limit: a zero would hand every mail to the HUD's
  // attach-or-delete.
  if (maxCount > 0 && kept.size() >= static_cast<size_t>(maxCount)) {
    // Sorted first, the oldest are at the end, and the list is in the order
    // a sort after the trim would give (the sort is stable, so is erasing).
    std::stable_sort(kept.begin(), kept.end(), largestFirst);
    sorted = true;
    size_t lockedTail = 0;  // the locked mails at the end (the block removed is left of them)
    // One round per mail over the limit: 105 kept with a limit of 100 give at most 5. Fewer go
    // when locked mails are all that remains.
    for (size_t n = kept.size() - static_cast<size_t>(maxCount); n > 0; --n) {
      uint64_t uid = 0;
      if (sorted) {
        // Locked mails are the player's to keep: the trim passes over them.
        size_t last = kept.size() - std::min(lockedTail, kept.size());
        while (last > 0 && kept[last - 1]->IsLock) --last;
        // Remembering the tail spares later rounds the scan over the same locked mails. With uids
        // 9, 7, 5, 3 and the last two locked, it becomes 2 and uid 7 is chosen; after that removal
        // the next round starts directly at 9.
        lockedTail = kept.size() - last;
        // Everything left is locked, so the list stays above the limit.
        if (last == 0) break;
        // The first mail of the oldest unlocked one's uid goes, as a removal
        // by uid would take it.
        uid = kept[last - 1]->Uid;
        size_t first = last - 1;
        while (first > 0 && kept[first - 1]->Uid == uid) --first;
        // A copy of the pointer, not a reference into the list: it keeps the mail alive through
        // the handler, so the comparison below can't match a new mail at a reused address.
        const MailPtr mail = kept[first];
        const size_t size = kept.size();
        // Announced before the removal, so the handler still finds the mail in the list.
        if (auto* bus = MailBus()) bus->OnMailExcessAttach(uid, category);
        // Same size and same mail in place count as unchanged, so the position is still good for
        // erasing. The size is tested first, which keeps the index in range.
        if (kept.size() == size && kept[first] == mail) {
          kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(first));
          continue;
        }
        // The handler changed the list: search it from here on.
        sorted = false;
      } else {
        // The order is no longer known, so each further round searches the whole list for the
        // smallest unlocked uid.
        auto oldest = kept.end();
        for (auto it = kept.begin(); it != kept.end(); ++it)
          if (!(*it)->IsLock && (oldest == kept.end() || (*it)->Uid < (*oldest)->Uid)) oldest = it;
        if (oldest == kept.end()) break;
        uid = (*oldest)->Uid;
        if (auto* bus = MailBus()) bus->OnMailExcessAttach(uid, category);
      }
      // The handler may have changed the list; remove by uid.
      RemoveKept(category, uid);
    }
  }
  // Needed when no trim took place, or when a handler changed the list during it.
  if (!sorted) std::stable_sort(kept.begin(), kept.end(), largestFirst);
  // A mailbox open while the pages came in redraws with them.
  if (auto* bus = MailBus(); bus && added) bus->OnCallEvent(eEventType::MAIL_UI_UPDATE);
}

// Used for the first page, after each page that brought mails, and after a token renewal. In the
// last case the stored uid has not moved, so the same page is asked for again.
void cMailData::GetMailListOfPaging(eNetMailCategory category) {
  _checkGetMailComplete[category] = false;
  SendPage(category);
}

void cMailData::SendPage(eNetMailCategory category) {
  auto& paging = _paging[category];
  paging.timeOut.Dispose();
  // Skips 0, which stands for no page awaited: after 4294967295 the counter wraps to 0 and is
  // raised once more to 1. The counter is shared by the categories and not reset by Init.
  const uint32_t serial = ++_nextSerial == 0 ? ++_nextSerial : _nextSerial;
  paging.serial = serial;
  const uint32_t session = _session;
  paging.timeOut = rx::MainThreadScheduler::Instance().Schedule(
      kPageTimeOutSeconds, rx::TimeKind::Unscaled, [this, category, serial] {
        auto& p = _paging[category];
        if (p.serial != serial) return;
        // Drops the handle of the timer now firing, so FailPaging below doesn't dispose the
        // subscription it is called from.
        p.timeOut = {};
        MyDebug::LogError(runtime::Format("GetMailListOfPaging : page timed out ({0})", {EnumText(category)}));
        FailPaging(category);
      });
  // The last uid is the paging offset. Both callbacks lead to OnPage; the error one passes a null
  // reply, which is treated there as no page.
  NetworkManager::inst().Http().SendMailList(
      DataManager::inst() ? DataManager::inst()->WorldId() : 0, static_cast<int8_t>(category), _mailLastUidDic[category],
      [this, category, serial, session](const NP::BaseHttpClient::PPResult& result) {
        if (session != _session) return;
        OnPage(category, serial, result.ErrorCode, result.Get<NP::C2WB::sNetRecv_MailListT>());
      },
      [this, category, serial, session](const NP::BaseHttpClient::PPResult& result) {
        if (session != _session) return;
        OnPage(category, serial, result.ErrorCode, nullptr);
      });
}

// Only marks the paging as failed; GetMailListInfo sees the flag, merges the earlier pages and
// cleans up.
void cMailData::FailPaging(eNetMailCategory category) {
  auto& paging = _paging[category];
  paging.timeOut.Dispose();
  paging.backoff.Dispose();
  paging.serial = 0;
  paging.failed = true;
}

void cMailData::OnPage(eNetMailCategory category, uint32_t serial, int status,
                       const std::shared_ptr<NP::C2WB::sNetRecv_MailListT>& reply) {
  auto& paging = _paging[category];
  if (paging.serial != serial) return;  // timed out, or its refresh ended
  paging.timeOut.Dispose();
  // The reply is used up here: a second callback for the same page no longer matches.
  paging.serial = 0;
  if (status != 200 || !reply) {
    MyDebug::LogError(runtime::Format("GetMailListOfPaging : no page ({0})", {status}));
    // A failed exchange was told by its transport; a page that does not
    // decode is told here.
    if (status == 200) Utils::OpenHttpErrorCode({status, false, eWebServerType::WEB});
    FailPaging(category);
    return;
  }
  const eNetResultType result = reply->ResultType;
  // Tested ahead of the general refusal, which would end the refresh. The page is asked for again
  // once the token is renewed.
  if (IsTokenResult(result)) {
    RenewToken(category, result);
    return;
  }
  if (result != eNetResultType::SUCCESS) {
    Utils::OpenErrorMsg(result);
    FailPaging(category);
    return;
  }
  auto& fetched = _getMailList[category];
  size_t added = 0;
  for (const auto& m : reply->List.Items())
    if (m) {
      fetched.push_back(m);
      ++added;
    }
  // Counts real entries only, so a page holding nothing but nulls also ends the paging.
  if (added == 0) {
    _checkGetMailComplete[category] = true;
    return;
  }
  uint64_t largest = 0;
  // The mails need not arrive in order: uids 14, 11, 12 set the offset to 14.
  for (const auto& m : fetched) largest = std::max(largest, m->Uid);
  _mailLastUidDic[category] = largest;
  GetMailListOfPaging(category);
}

void cMailData::RenewToken(eNetMailCategory category, eNetResultType result) {
  auto& paging = _paging[category];
  // With a limit of 3, the fourth refusal within one refresh gives up. The count is not reset by a
  // successful renewal, so a token that is accepted and refused in turn can't loop forever.
  if (paging.tokenRenewals >= kMaxTokenRenewals) {
    MyDebug::LogError(runtime::Format("GetMailListOfPaging : token still refused ({0})", {EnumText(result)}));
    Utils::OpenErrorMsg(result);
    FailPaging(category);
    return;
  }
  const int renewal = paging.tokenRenewals++;
  // Runs at once for the first renewal and from the back-off timer for later ones; its first line
  // drops the handle of that timer.
  auto ask = [this, category] {
    _paging[category].backoff = {};
    // Joins the waiters before the in-flight check, so a category that arrives during a running
    // renewal is served by its result.
    _tokenWaiters.insert(category);
    if (_tokenInFlight) return;
    // Set before the request goes out, because OnTokenResult ignores a result while the flag is
    // false.
    _tokenInFlight = true;
    const uint32_t session = _session;
    auto* dm = DataManager::inst();
    NetworkManager::inst().HttpClients().SetHttpTokenRequest(
        dm && dm->AccountId() ? *dm->AccountId() : std::string(),
        dm && dm->MailAuthKey() ? *dm->MailAuthKey() : std::string(),
        [this, session](eNetResultType r) {
          if (session != _session) return;
          // A refusal the token client will ask again for is not final.
          OnTokenResult(r, r == eNetResultType::SUCCESS || !NetworkManager::inst().HttpClients().HasPendingTokenRetry());
        },
        true,
        [this, session](const NP::BaseHttpClient::PPResult&) {
          if (session != _session) return;
          OnTokenResult(eNetResultType::FAIL, true);
        });
  };
  if (renewal == 0) {
    ask();
    return;
  }
  // Renewal 1 waits 1 second and renewal 2 waits 2. Renewal 0 has returned above, which also keeps
  // the shift count from being negative.
  const float delay = kTokenRenewalBackoffSeconds * static_cast<float>(1 << (renewal - 1));
  paging.backoff = rx::MainThreadScheduler::Instance().Schedule(delay, rx::TimeKind::Unscaled, ask);
}

void cMailData::OnTokenResult(eNetResultType result, bool final) {
  // A result that comes after the final one finds the flag cleared and is ignored.
  if (!_tokenInFlight) return;
  if (!final) {
    // The token client asks again by itself; the player still hears each refusal.
    if (result != eNetResultType::SUCCESS) Utils::OpenErrorMsg(result);
    return;
  }
  _tokenInFlight = false;
  // The loop runs over a local set, so a category that starts waiting again meanwhile joins the
  // next renewal instead of changing the set being walked. The clear is needed because a
  // moved-from set has no specified content.
  auto waiters = std::move(_tokenWaiters);
  _tokenWaiters.clear();
  if (result != eNetResultType::SUCCESS) Utils::OpenErrorMsg(result);
  for (auto category : waiters) {
    if (!IsRefreshing(category)) continue;
    if (result == eNetResultType::SUCCESS)
      GetMailListOfPaging(category);
    else
      FailPaging(category);
  }
}

// Runs one refresh, not a repeating one. GetMailListInfo adds its own pause on top of the given
// seconds.
engine::Routine cMailData::IntervalGetMailInfo(float seconds, eNetMailCategory category) {
  const engine::WaitForSeconds wait{seconds};
  co_await wait;
  auto refresh = GetMailListInfo(category);
  co_await refresh;
}

// Erases the first mail with this uid and reports whether one was found, which callers use to
// decide on a redraw. Positions and iterators into the list are no longer valid after a true.
bool cMailData::RemoveKept(eNetMailCategory category, uint64_t uid) {
  auto it = _mailListDic.find(category);
  if (it == _mailListDic.end() || !it->second) return false;
  auto& list = it->second->_mailList;
  const auto m = std::find_if(list.begin(), list.end(), [uid](const MailPtr& p) { return p && p->Uid == uid; });
  if (m == list.end()) return false;
  list.erase(m);
  return true;
}

// ---- Game-server requests ------------------------------------------------------------

void cMailData::SendPkt_MailAttach(uint64_t mailUid, eNetMailCategory category, bool overLimit) {
  MailNetLog("SendPkt_MailAttach");
  // The sending lambda captures by reference and so must run before this method returns; the reply
  // lambda outlives the call and holds copies.
  statedetail::SendOrRefuse<C2S::sNetRecv_MailAttachT>(
      [&](NetworkManager& nm, auto cb) { nm.SendMailAttach(mailUid, category, overLimit, std::move(cb)); },
      [this, mailUid, category](std::shared_ptr<C2S::sNetRecv_MailAttachT> reply) {
        const auto line = runtime::Format("RecvPkt_MailAttach ({0})", {EnumText(reply->Result)});
        switch (reply->Result) {
          case eNetResultType::SUCCESS: {
            MailNetLog(line);
            // Removed before the event, so a screen that redraws on it no longer finds the mail.
            RemoveKept(category, mailUid);
            MailRewardMap rewards;
            for (const auto& item : reply->Items.Items())
              if (item) AddMailReward(rewards, item->ItemIdx, item->ItemCnt);
            if (auto* bus = MailBus()) bus->OnCallEvent(eEventType::MAIL_UI_UPDATE);
            OpenMailReward(rewards);
            break;
          }
          case eNetResultType::INVEN_FULL:
            Utils::OpenMsg("ERRMSG_MAIL_INVENTORY_MAX");
            break;
          case eNetResultType::MAIL_INVENTORY_MAX:
            Utils::OpenMsg("ERRMSG_INVEN_FULL_BAG");
            break;
          case eNetResultType::MAIL_ATTACH_NO_ITEM:
            Utils::OpenMsg("ERRMSG_MAIL_EMPTY");
            // The mail window closes only if the mail was still in the kept list; otherwise just
            // the message appears.
            if (RemoveKept(category, mailUid)) {
              ModelServices::Windows().CloseWindow("UIPopup_Mail_Message", false);
              if (auto* bus = MailBus()) bus->OnCallEvent(eEventType::MAIL_UI_UPDATE);
            }
            break;
          default:
            MyDebug::LogError(line);
        }
      });
}

void cMailData::SendPkt_MailAttachAll(eNetMailCategory category) {
  MailNetLog("SendPkt_MailAttachAll");
  statedetail::SendOrRefuse<C2S::sNetRecv_MailAttachAllT>(
      [&](NetworkManager& nm, auto cb) { nm.SendMailAttachAll(category, std::move(cb)); },
      [this](std::shared_ptr<C2S::sNetRecv_MailAttachAllT> reply) {
        const auto line = runtime::Format("RecvPkt_MailAttachAll ({0})", {EnumText(reply->Result)});
        MailNetLog(line);
        // Taken from the reply, so the lists edited are those of the category the server answered
        // for.
        const eNetMailCategory category = reply->MailCategory;
        MailRewardMap rewards;
        const auto& uids = reply->MailUids.Items();
        // Handled before the result is looked at, and for any result: a reply such as INVEN_FULL
        // that still names uids removes those mails and shows their items first, and its message
        // follows.
        if (!uids.empty()) {
          for (const uint64_t uid : uids) {
            MailNetLog(runtime::Format("RecvPkt_MailAttachAll, ItemUid : {0}", {uid}));
            RemoveKept(category, uid);
          }
          for (const auto& item : reply->Items.Items()) {
            if (!item) continue;
            MailNetLog(runtime::Format("RecvPkt_MailAttachAll, ItemIdx : {0}", {item->ItemIdx}));
            AddMailReward(rewards, item->ItemIdx, item->ItemCnt);
          }
          if (auto* bus = MailBus()) bus->OnCallEvent(eEventType::MAIL_UI_UPDATE);
          if (!rewards.empty()) OpenMailReward(rewards);
        }
        switch (reply->Result) {
          case eNetResultType::SUCCESS:
            if (uids.empty()) Utils::OpenMsg("ERRMSG_MAIL_EMPTY");
            break;
          case eNetResultType::INVEN_FULL:
            Utils::OpenMsg("ERRMSG_MAIL_INVENTORY_MAX");
            break;
          case eNetResultType::MAIL_INVENTORY_MAX:
            Utils::OpenMsg("ERRMSG_INVEN_FULL_BAG");
            break;
          case eNetResultType::MAIL_ATTACH_NO_ITEM: {
            Utils::OpenMsg("ERRMSG_MAIL_EMPTY");
            auto it = _mailListDic.find(category);
            if (it != _mailListDic.end() && it->second && !it->second->_mailList.empty()) {
              // Empties the whole category, locked mails included; the redraw is skipped if it was
              // empty already.
              it->second->_mailList.clear();
              if (auto* bus = MailBus()) bus->OnCallEvent(eEventType::MAIL_UI_UPDATE);
            }
            break;
          }
          // Ends without a message; the result was already logged above.
          case eNetResultType::MAIL_STILL_RECV_ITEM:
            break;
          default:
            MyDebug::LogError(line);
        }
      });
}

void cMailData::SendPkt_MailDelete(uint64_t mailUid, eNetMailCategory category) {
  MailNetLog("SendPkt_MailDelete");
  statedetail::SendOrRefuse<C2S::sNetRecv_MailDeleteT>(
      [&](NetworkManager& nm, auto cb) { nm.SendMailDelete(mailUid, category, std::move(cb)); },
      [this, category](std::shared_ptr<C2S::sNetRecv_MailDeleteT> reply) {
        const auto line = runtime::Format("RecvPkt_MailDelete ({0})", {EnumText(reply->Result)});
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogError(line);
          return;
        }
        MailNetLog(line);
        // Goes by the uid in the reply, not the requested one, and redraws only if that mail was
        // kept.
        if (RemoveKept(category, reply->MailUid))
          if (auto* bus = MailBus()) bus->OnCallEvent(eEventType::MAIL_UI_UPDATE);
      });
}

void cMailData::SendPkt_MailDeleteAll(eNetMailCategory category) {
  MailNetLog("SendPkt_MailDeleteAll");
  statedetail::SendOrRefuse<C2S::sNetRecv_MailDeleteAllT>(
      [&](NetworkManager& nm, auto cb) { nm.SendMailDeleteAll(category, std::move(cb)); },
      [this, category](std::shared_ptr<C2S::sNetRecv_MailDeleteAllT> reply) {
        const auto line = runtime::Format("RecvPkt_MailDeleteAll ({0})", {EnumText(reply->Result)});
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogError(line);
          return;
        }
        MailNetLog(line);
        // Removes just the mails the server lists, so any it left in place stay visible here. One
        // event after the loop covers them all.
        for (const uint64_t uid : reply->MailUids.Items()) RemoveKept(category, uid);
        if (auto* bus = MailBus()) bus->OnCallEvent(eEventType::MAIL_UI_UPDATE);
      });
}

void cMailData::SendPkt_MailLock(uint64_t mailUid, eNetMailCategory category, bool isLock) {
  MailNetLog("SendPkt_MailLock");
  statedetail::SendOrRefuse<C2S::sNetRecv_MailLockT>(
      [&](NetworkManager& nm, auto cb) { nm.SendMailLock(mailUid, category, isLock, std::move(cb)); },
      [this, category, isLock](std::shared_ptr<C2S::sNetRecv_MailLockT> reply) {
        const auto line = runtime::Format("RecvPkt_MailLock ({0})", {EnumText(reply->Result)});
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogError(line);
          return;
        }
        MailNetLog(line);
        auto it = _mailListDic.find(category);
        if (it == _mailListDic.end() || !it->second) return;
        for (auto& m : it->second->_mailList)
          if (m && m->Uid == reply->MailUid) {
            // The reply tells which mail; the new value is the one requested. MergeFetched reads
            // this flag to spare the mail from its trim. The mail object is shared, so other
            // holders see the change, but no MAIL_UI_UPDATE is raised here.
            m->IsLock = isLock;
            break;
          }
      });
}

}  // namespace VORN
