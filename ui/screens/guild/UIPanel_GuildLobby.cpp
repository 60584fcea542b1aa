/*
 * Runs the guild lobby panel: it switches between tab pages, sends the pages' requests to the
 * server and turns the replies into callbacks, messages and reward popups. A tab click goes to
 * OnTab, which applies the level and opening rules and picks the page's arguments, then to
 * OnClickTap, which hides the old page and sets up the new one. _prevUIEntry and _prevTapIdx
 * remember the last accepted page, and Open resets them before it picks the first. Flags hold back
 * a second send while a reply is due, and the list requests share one throttle timer.
 */
#include "ui/screens/guild/UIPanel_GuildLobby.h"

#include <algorithm>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/guild/GuildCraft.h"
#include "ui/screens/guild/GuildDiplomacy.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPopup_GuildReward.h"

namespace VORN {

namespace {

namespace C2S = NetPacket::C2S;

std::string LobbyResultName(eNetResultType r) { return EnumNameeNetResultType(r); }

// A game reply: its result on the network log, then the standard error
// message (unless `special` took the result) or the success action. A reply
// that never decoded counts as a failure.
template <class Reply>
std::function<void(std::shared_ptr<Reply>)> OnReply(std::string log, std::function<void(Reply&)> onSuccess,
                                                    std::function<bool(eNetResultType)> special = {},
                                                    std::function<void()> onFailure = {}) {
  // The callbacks are moved into the returned function because it runs when the reply arrives,
  // after the caller's own frame has ended.
  return [log = std::move(log), onSuccess = std::move(onSuccess), special = std::move(special),
          onFailure = std::move(onFailure)](std::shared_ptr<Reply> reply) {
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    MyDebug::LogNet(log + LobbyResultName(result));
    if (result != eNetResultType::SUCCESS) {
      // Runs on every failure, also one that `special` then takes, and before any message opens,
      // so a caller can undo its state here whatever the reason was.
      if (onFailure) onFailure();
      // `special` returns true when it has shown its own message; false lets the standard one
      // open.
      if (!special || !special(result)) Utils::OpenErrorMsg(result);
      return;
    }
    // The reply cannot be null here, since a null one was turned into FAIL above and has already
    // returned.
    if (onSuccess) onSuccess(*reply);
  };
}

}  // namespace

void UIPanel_GuildLobby::DeclareFields(engine::WidgetFields<UIPanel_GuildLobby>& f) {
  using L = UIPanel_GuildLobby;
  f.Field("_btnBack", &L::_btnBack);
  f.Field("_btnHome", &L::_btnHome);
  // The toggles are indexed by the tab constants (INFO, MEMBER and so on), so their order must
  // match those constants; Awake, OnTab and CheckPositionType rely on it.
  f.Field("_tglTaps", &L::_tglTaps);
  f.Field("_imgCraftAlarm", &L::_imgCraftAlarm);
  f.Field("_imgRequestAlarm", &L::_imgRequestAlarm);
  f.Field("_imgDiplomacyAlarm", &L::_imgDiplomacyAlarm);
  f.Field("_guildInfo", &L::_guildInfo);
  f.Field("_guildMemberInfo", &L::_guildMemberInfo);
  f.Field("_guildAchievementInfo", &L::_guildAchievementInfo);
  f.Field("_guildDungeonInfo", &L::_guildDungeonInfo);
  f.Field("_guildCraftInfo", &L::_guildCraftInfo);
  f.Field("_guildRequestListInfo", &L::_guildRequestListInfo);
  f.Field("_guildDiplomacyInfo", &L::_guildDiplomacyInfo);
  f.Field("_guildSettingInfo", &L::_guildSettingInfo);
  f.Field("_guildTradeInfo", &L::_guildTradeInfo);
}

// ---- Lifecycle -------------------------------------------------------------------

void UIPanel_GuildLobby::Awake() {
  Arvelin::UIPanel::Awake();
  // The callbacks below hold this reference and test it before they touch the panel, because
  // events and replies run long after Awake has returned.
  engine::Ref<UIPanel_GuildLobby> self(this);
  for (int32_t i = 0; i < static_cast<int32_t>(kTabs); ++i) {
    if (!_tglTaps[i]) continue;
    // The index is captured by value, so each toggle reports its own tab. Both on and off changes
    // reach OnTab, and the off ones end without effect in OnClickTap.
    _tglTaps[i]->onValueChanged().AddListener([self, i](bool on) {
      if (self) self->OnTab(i, on);
    });
  }
  if (_btnBack) _btnBack->onClick().AddListener([self] {
    if (self) self->Back(std::nullopt);
  });
  if (_btnHome) _btnHome->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  const auto* contents = TableManager::contentsOpenTable();
  // Only an answer of exactly 1 counts as open, and a missing table counts as closed. This decides
  // whether the toggle is visible; OnTab asks the table again on each click.
  _tradeOpen = contents && contents->IsOpenContents(eContentsType::GUILD_TRADE) == 1;
  if (_tglTaps[TRADE]) _tglTaps[TRADE]->gameObject()->SetActive(_tradeOpen);

  // If the guild mark changes while the setting page is on show, the panel goes back to the info
  // tab. SetIsOn notifies, so the switch takes the normal way through OnTab and the setting page
  // is hidden properly.
  _events.push_back(rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_GUILD_MARK_CHANGE)
                                  .Subscribe([self](const auto&) {
                                    if (self && self->_guildSettingInfo && self->_guildSettingInfo->IsShow() &&
                                        self->_guildSettingInfo->gameObject()->activeInHierarchy() &&
                                        self->_tglTaps[INFO])
                                      self->_tglTaps[INFO]->SetIsOn(true);
                                  }),
                              this));
  // A changed rank shows or hides the leaders' tabs at once. While the panel is closed the event
  // can be ignored, because Open runs the same check with the current rank.
  _events.push_back(rx::AddTo(
      EventManager::OnEventAsObservable<cGuildChangePositionEvent>(eEventType::USER_GUILD_POSITION_CHANGE)
          .Subscribe([self](const std::shared_ptr<cGuildChangePositionEvent>& e) {
            if (self && e && self->IsShow()) self->CheckPositionType(e->_changePosition);
          }),
      this));
  _events.push_back(rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_GUILD_CRAFTALLITEM_FINISH_REGISTER)
                                  .Subscribe([self](const auto&) {
                                    // An inactive panel may skip this, since Open sets the same
                                    // mark from IsCompleteRegisterCraft.
                                    if (self && self->gameObject()->activeInHierarchy() && self->_imgCraftAlarm)
                                      self->_imgCraftAlarm->gameObject()->SetActive(true);
                                  }),
                              this));
  // The trade tab's views switch from replies that come while it is hidden too.
  _events.push_back(rx::AddTo(
      EventManager::OnEventAsObservable<cGuildTradeChangeCategoryEvent>(eEventType::GUILD_TRADE_CHANGE_CATEGORY)
          .Subscribe([self](const std::shared_ptr<cGuildTradeChangeCategoryEvent>& e) {
            if (self && e && self->_guildTradeInfo) self->_guildTradeInfo->OnChangeCategory(e->_categoryChange, e->_shipData);
          }),
      this));
  _events.push_back(rx::AddTo(EventManager::OnEventAsObservable(eEventType::GUILD_DIPLOMACY_REFRESH_STATE)
                                  .Subscribe([self](const auto&) {
                                    // The guild is looked up when the event fires, not when the
                                    // listener is made, because the player may have joined or left
                                    // one since. Without a guild the mark goes off.
                                    cGuildData* g = guild::OwnGuild();
                                    if (self && self->_imgDiplomacyAlarm)
                                      self->_imgDiplomacyAlarm->gameObject()->SetActive(g && g->HasDiplomacyRequestData());
                                  }),
                              this));
}

void UIPanel_GuildLobby::OnDestroy() {
  // The throttle timer is stopped before the base class tears the panel down.
  DisposeInterval();
  Arvelin::UIPanel::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_GuildLobby, Args<>)
void UIPanel_GuildLobby::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  // Must be empty before the first page is picked below: OnClickTap returns early when the page it
  // is given is already the remembered one.
  _prevUIEntry = {};
  // The flags start clean on each opening, so a request from the last opening whose reply never
  // came cannot block new ones.
  _isSendPkt = false;
  _isSendChangeName = false;
  _isSendOption = false;
  _isAttendance = false;
  _prevTapIdx = 0;
  // Stays off until CheckPositionType at the end has fetched the join requests and found at least
  // one.
  if (_imgRequestAlarm) _imgRequestAlarm->gameObject()->SetActive(false);
  DisposeInterval();
  cGuildData* guild = guild::OwnGuild();
  if (_imgCraftAlarm) _imgCraftAlarm->gameObject()->SetActive(guild && guild->IsCompleteRegisterCraft);
  if (_imgDiplomacyAlarm) _imgDiplomacyAlarm->gameObject()->SetActive(guild && guild->HasDiplomacyRequestData());
  if (guild) {
    // Attendance is sent once the stored reset time has passed. Its success handler moves that
    // time on to the next reset, so opening the lobby again before then sends nothing.
    const runtime::DateTime reset =
        statedetail::UtcFromUnix(guild->AttendanceResultTime(), runtime::DateTime::MinValue());
    if (reset < runtime::DateTime::UtcNow()) SendPkt_GuildAttendance();
    guild->SendPkt_GuildMemberData();
  }
  // The page the last opening left shown.
  for (int32_t idx : {MEMBER, ACHIEVEMENT, DUNGEON, CRAFT, SETTING, REQUEST, DIPLOMACY, TRADE}) {
    UIEntry_GuildPage* page = PageOf(idx);
    if (page && page->gameObject()->activeSelf()) {
      HidePage(*page);
      break;
    }
  }
  // A toggle that is already on raises no change when set on again, so the info page is set up by
  // a direct call here. In the other branch the change event leads there through OnTab, which
  // passes false as the page's argument where this call passes true.
  if (_tglTaps[INFO] && _tglTaps[INFO]->isOn()) {
    _tglTaps[INFO]->SetIsOnWithoutNotify(true);
    OnClickTap(INFO, true, _guildInfo.Get(), engine::AnyList{engine::Any(true)});
  } else if (_tglTaps[INFO]) {
    _tglTaps[INFO]->SetIsOn(true);
  }
  // Comes last because it may have to leave a page, and so needs _prevUIEntry to be settled.
  // Without a guild the rank counts as NORMAL, which hides the request and setting tabs.
  CheckPositionType(guild ? guild->PositionType() : eNetGuildMemberPosition::NORMAL);
}

void UIPanel_GuildLobby::Close(engine::AnyArgs args_) {
  // The pages' data is dropped while the panel is still open, before the base class closes it.
  ClearGuildData();
  Arvelin::UIPanel::Close(std::move(args_));
}

// Drops what the lobby has loaded, so the next opening starts from fresh replies. The achievement
// page has its own clearing call, and the dungeon data lives in the guild model rather than in a
// page, so both are handled apart from the loop.
void UIPanel_GuildLobby::ClearGuildData() {
  _reqDatas.clear();
  // The casts give the list one element type; without them the braces would hold unrelated Ref
  // pointers and the loop would not compile.
  for (UIEntry_GuildPage* page : {static_cast<UIEntry_GuildPage*>(_guildInfo.Get()),
                                  static_cast<UIEntry_GuildPage*>(_guildMemberInfo.Get()),
                                  static_cast<UIEntry_GuildPage*>(_guildRequestListInfo.Get()),
                                  static_cast<UIEntry_GuildPage*>(_guildDiplomacyInfo.Get()),
                                  static_cast<UIEntry_GuildPage*>(_guildCraftInfo.Get())})
    if (page) page->ClearData();
  if (_guildAchievementInfo) _guildAchievementInfo->ClearDatas();
  if (cGuildData* guild = guild::OwnGuild()) guild->DungeonData().ClearData();
  DisposeInterval();
}

// ---- Tabs ------------------------------------------------------------------------

// Through the page's own hide, which also puts away what it has open.
void UIPanel_GuildLobby::HidePage(UIEntry_GuildPage& page) {
  page.Hide();
  page.gameObject()->SetActive(false);
}

// Maps a tab constant to its page. An unknown index gives null, which OnClickTap ignores, so a new
// tab needs a case here before it can show anything.
UIEntry_GuildPage* UIPanel_GuildLobby::PageOf(int32_t idx) const {
  switch (idx) {
    case INFO: return _guildInfo.Get();
    case MEMBER: return _guildMemberInfo.Get();
    case ACHIEVEMENT: return _guildAchievementInfo.Get();
    case DUNGEON: return _guildDungeonInfo.Get();
    case CRAFT: return _guildCraftInfo.Get();
    case REQUEST: return _guildRequestListInfo.Get();
    case DIPLOMACY: return _guildDiplomacyInfo.Get();
    case SETTING: return _guildSettingInfo.Get();
    case TRADE: return _guildTradeInfo.Get();
    default: return nullptr;
  }
}

// Undoes the toggle change of a refused tab. _prevTapIdx moves only when OnClickTap accepts a
// page: on MEMBER, a refused click on DUNGEON leaves it at MEMBER, and that toggle is marked
// again. The member page itself was never hidden, so the change is made without notifying and
// nothing is set up twice.
void UIPanel_GuildLobby::KeepPreviousTab() {
  if (_prevTapIdx >= 0 && _prevTapIdx < static_cast<int32_t>(kTabs) && _tglTaps[_prevTapIdx])
    _tglTaps[_prevTapIdx]->SetIsOnWithoutNotify(true);
}

void UIPanel_GuildLobby::OnTab(int32_t idx, bool isOn) {
  cGuildData* guild = guild::OwnGuild();
  // Without a guild the level counts as 0, which any positive requirement refuses.
  const int32_t level = guild ? guild->Level() : 0;
  if (isOn && idx == DUNGEON) {
    // The setting must exist: without it the tab refuses as at any level.
    const auto need = GuildConst::Number(eGuildConst::GUILD_DUNGEON_OPEN_GUILD_LEVEL);
    // With a required level of 5, a guild at level 4 is refused with 5 in the message and one at
    // level 5 gets in. When the setting is missing the message shows 0.
    if (!need || level < *need) {
      KeepPreviousTab();
      Utils::OpenMsg("ERRMSG_GUILD_DUNGEON_OPEN_LEVEL", {need.value_or(0)});
      return;
    }
  }
  if (isOn && idx == DIPLOMACY) {
    // Unlike the dungeon tab, a missing setting reads as 0 here, so a guild of level 0 or higher
    // passes.
    const int64_t need = GuildConst::NumberOr(eGuildConst::GUILD_DIPLOMACY_REQUIRE_GUILD_LEVEL, 0);
    if (level < need) {
      KeepPreviousTab();
      Utils::OpenMsg("ERRMSG_GUILD_DIPLOMACY_OPEN_LEVEL", {need});
      return;
    }
  }
  if (isOn && idx == TRADE) {
    const auto* contents = TableManager::contentsOpenTable();
    // Refused without a message. The toggle is normally hidden in this case, so this catches a
    // change to on that comes from elsewhere.
    if (!contents || contents->IsOpenContents(eContentsType::GUILD_TRADE) != 1) {
      KeepPreviousTab();
      return;
    }
  }
  // The default argument is a list with a single false; REQUEST and TRADE replace it with what
  // their pages expect.
  engine::AnyArgs args = engine::AnyList{engine::Any(false)};
  if (idx == REQUEST) {
    engine::Ref<UIPanel_GuildLobby> self(this);
    // The request page gets the list and a callback that takes one user out of the panel's own
    // list. Without it, leaving the tab and coming back would hand over a request that had already
    // been dealt with.
    args = engine::AnyList{engine::Any(_reqDatas), engine::Any(std::function<void(uint64_t)>([self](uint64_t uid) {
                             if (!self) return;
                             std::erase_if(self->_reqDatas, [uid](const auto& r) { return r && r->UserUid == uid; });
                           }))};
  } else if (idx == TRADE) {
    args = engine::AnyList{};
  }
  OnClickTap(idx, isOn, PageOf(idx), std::move(args));
}

void UIPanel_GuildLobby::OnClickTap(int32_t idx, bool isClick, UIEntry_GuildPage* infoView, engine::AnyArgs args) {
  // Off changes and tabs without a page end here, before any state is touched.
  if (!isClick || !infoView) return;
  // Compares types, so choosing the page already on show neither hides it nor runs its Setup
  // again. This must stand before HidePage.
  if (UIEntry_GuildPage* shown = _prevUIEntry.Get(); shown && infoView->GetType().IsA(shown->GetType())) return;
  if (UIEntry_GuildPage* shown = _prevUIEntry.Get()) HidePage(*shown);
  // The throttle timer belongs to the page being left; stopping it lets the new page's first list
  // request go out at once.
  DisposeInterval();
  _prevUIEntry = infoView;
  // Opening the tab counts as having seen its news, so the mark goes out.
  if (idx == CRAFT && _imgCraftAlarm) _imgCraftAlarm->gameObject()->SetActive(false);
  if (idx == REQUEST && _imgRequestAlarm) _imgRequestAlarm->gameObject()->SetActive(false);
  // Recorded only now that the page is accepted; KeepPreviousTab depends on this never naming a
  // refused tab.
  _prevTapIdx = idx;
  // The page is made active before Setup, so Setup works on a live object.
  infoView->gameObject()->SetActive(true);
  infoView->Setup(args);
}

// Leaders and subleaders get the request and setting tabs; other ranks lose them. For the first
// group the toggles are shown only when the request list has arrived, so until then they stay as
// they were.
void UIPanel_GuildLobby::CheckPositionType(eNetGuildMemberPosition position) {
  if (position == eNetGuildMemberPosition::LEADER || position == eNetGuildMemberPosition::SUBLEADER) {
    cGuildData* guild = guild::OwnGuild();
    engine::Ref<UIPanel_GuildLobby> self(this);
    SendPkt_GuestRequestInfo(guild ? guild->Uid() : 0, [self](const List<NetPacket::sNetApiGuildJoinReqInfoT>& list) {
      if (!self) return;
      self->_reqDatas.assign(list.Items().begin(), list.Items().end());
      // Null entries go out before the emptiness test, so a list of nothing but nulls does not
      // light the mark.
      std::erase(self->_reqDatas, nullptr);
      if (self->_imgRequestAlarm) self->_imgRequestAlarm->gameObject()->SetActive(!self->_reqDatas.empty());
      for (int32_t idx : {REQUEST, SETTING})
        if (self->_tglTaps[idx]) self->_tglTaps[idx]->gameObject()->SetActive(true);
    });
    return;
  }
  for (int32_t idx : {REQUEST, SETTING})
    if (_tglTaps[idx]) _tglTaps[idx]->gameObject()->SetActive(false);
  // A player who loses the rank while on one of the two hidden tabs would be left on a page with
  // no toggle, so the panel moves to the info tab.
  UIEntry_GuildPage* shown = _prevUIEntry.Get();
  if (shown && (shown == _guildSettingInfo.Get() || shown == _guildRequestListInfo.Get()) && _tglTaps[INFO])
    _tglTaps[INFO]->SetIsOn(true);
}

// ---- Throttle and waits ------------------------------------------------------------

void UIPanel_GuildLobby::DisposeInterval() {
  _sendPktInterval.Dispose();
  // The handle is emptied as well as disposed, because CheckSendPktInterval takes a set handle to
  // mean that the wait is still running.
  _sendPktInterval = {};
}

// Calls the function at once in either case: true when it may send, false while the wait runs.
// With an interval of 3 seconds, a call at 0 sends, a call at 1 gets false and does not lengthen
// the wait, and a call after 3 sends again. There is one timer for the whole panel, so different
// list requests hold each other back.
void UIPanel_GuildLobby::CheckSendPktInterval(float intervalVal, const std::function<void(bool)>& sendPktFunc) {
  if (_sendPktInterval) {
    if (sendPktFunc) sendPktFunc(false);
    return;
  }
  if (sendPktFunc) sendPktFunc(true);
  engine::Ref<UIPanel_GuildLobby> self(this);
  _sendPktInterval = rx::AddTo(rx::Timer(intervalVal).Subscribe([self](int64_t) {
                                 if (self) self->DisposeInterval();
                               }),
                               this);
}

// Tells whether the player has been in the guild long enough to claim rewards. It opens the
// message itself, so callers simply return on false. Without a guild the check passes.
bool UIPanel_GuildLobby::IsElapsedTime() const {
  cGuildData* guild = guild::OwnGuild();
  const int64_t limit = GuildConst::NumberOr(eGuildConst::GUILD_CONTENTS_REUSE_LIMIT_TIME, 0);
  if (guild && !guild::IsElapsedTime(guild->JoinTime(), runtime::DateTime::UtcNow(), limit)) {
    Utils::OpenMsg("GUILD_NOT_ENOUGH_ACHIEVEMENT_TIME");
    return false;
  }
  return true;
}

// Sends a list request through the shared throttle. onDone gets null when the request was held
// back, and otherwise a pointer to the list, which may be empty; callers must tell the two apart.
// The pointer refers to the reply's own list, so it must not be kept after the callback.
template <class T, class Send>
void UIPanel_GuildLobby::ThrottledRequest(bool isCallSetup, float intervalVal, ThrottledList<T> onDone, Send&& send) {
  // A page's first load must not be refused because of an earlier request, so it ends the running
  // wait.
  if (isCallSetup) DisposeInterval();
  // Capturing by reference works only because CheckSendPktInterval runs this function before it
  // returns. The inner callback copies onDone instead, as the reply comes later.
  CheckSendPktInterval(intervalVal, [&](bool now) {
    if (!now) {
      if (onDone) onDone(nullptr);
      return;
    }
    send([onDone](const List<T>& list) {
      if (onDone) onDone(&list);
    });
  });
}

// Callers wrap a shared pointer to their own reply type, so the popup receives different types
// here and has to tell them apart.
void UIPanel_GuildLobby::OpenReward(engine::Any reply) {
  UIManager::OpenWindow<UIPopup_GuildReward>(engine::AnyList{std::move(reply)});
}

// ---- Requests ----------------------------------------------------------------------

void UIPanel_GuildLobby::SendPkt_GuildAttendance() {
  // Stays true after a success; a failure clears it, and so does the next Open.
  _isAttendance = true;
  engine::Ref<UIPanel_GuildLobby> self(this);
  NetworkManager::inst().SendGuildAttendance(OnReply<C2S::sNetRecv_GuildAttendanceT>(
      "SendGuildAttendance // Result : ",
      [self](C2S::sNetRecv_GuildAttendanceT& r) {
        cGuildData* guild = guild::OwnGuild();
        const auto time = GuildConst::TimeOfDay(eGuildConst::GUILD_ATTEND_RESET_TIME);
        // Without a guild or a configured reset time the handler stops here: no points are shown,
        // no popup opens and the stored reset time is unchanged.
        if (!guild || !time) return;
        const int64_t next = guild::NextAttendanceReset(runtime::DateTime::UtcNow(), *time);
        guild->SetDonationCnt(0);
        if (self && self->_guildInfo) self->_guildInfo->AttendancePoint(r.GuildExp);
        guild->SetAttendanceResultTime(next);
        // OnReply hands over only a reference, so the reply is copied into a shared object that
        // the popup can hold.
        if (self) self->OpenReward(engine::Any(std::make_shared<C2S::sNetRecv_GuildAttendanceT>(r)));
      },
      {}, [self] {
        if (self) self->_isAttendance = false;
      }));
}

void UIPanel_GuildLobby::SendPkt_GuildInfo(
    std::function<void(const std::shared_ptr<NetPacket::sNetApiGuildViewInfoT>&)> onDone) {
  // Without a guild the request still goes out, with uid 0; the craft and inventory requests
  // further down do the same.
  cGuildData* guild = guild::OwnGuild();
  NetworkManager::inst().SendHttp_GuildData(guild ? guild->Uid() : 0, std::move(onDone));
}

void UIPanel_GuildLobby::SendPkt_GuildDonation(eNetGuildDonationType type,
                                               std::function<void(const C2S::sNetRecv_GuildDonationT&)> onDone) {
  // One donation at a time: further clicks are dropped without a message until the reply arrives.
  if (_isSendPkt) return;
  DataManager* dm = DataManager::inst();
  if (type == eNetGuildDonationType::NORMAL) {
    // A missing setting reads as the largest number, so the donation is refused instead of being
    // treated as free. Otherwise a balance equal to the price is enough: at a price of 1000, 999
    // is refused and 1000 passes.
    const int64_t need = GuildConst::NumberOr(eGuildConst::GUILD_DONATION_REQUIRE_VIS, INT64_MAX);
    if (!dm || dm->GetCurrencyCount(eNetCurrencyType::VIS) < need) {
      Utils::OpenMsg("ERRMSG_ENOUGH_VIS");
      return;
    }
  } else if (type == eNetGuildDonationType::PAID) {
    const int64_t need = GuildConst::NumberOr(eGuildConst::GUILD_DONATION_REQUIRE_FESO, INT64_MAX);
    if (!dm || dm->GetCurrencyCount(eNetCurrencyType::FESO) < need) {
      Utils::OpenMsg("ERRMSG_ENOUGH_FESO");
      return;
    }
  }
  // Set only after the currency checks, since their early returns would otherwise leave it set
  // with no reply to clear it.
  _isSendPkt = true;
  MyDebug::LogNet("SendPkt_GuildDonation // donationType : " + std::string(EnumNameeNetGuildDonationType(type)));
  engine::Ref<UIPanel_GuildLobby> self(this);
  NetworkManager::inst().SendGuildDonation(
      type, [self, type, onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildDonationT> reply) {
        // Cleared before the result is looked at, so a failed donation can be tried again.
        if (self) self->_isSendPkt = false;
        const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
        MyDebug::LogNet("SendPkt_GuildDonation Result : " + LobbyResultName(result) +
                        " , Type : " + EnumNameeNetGuildDonationType(type) +
                        ", Point : " + std::to_string(reply ? reply->GuildPoint : 0) +
                        ", Exp : " + std::to_string(reply ? reply->GuildExp : 0));
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        if (self) ++self->_donationCnt;
        // The caller's callback runs before the popup opens, so the page is up to date behind it.
        if (onDone) onDone(*reply);
        if (self) self->OpenReward(engine::Any(reply));
      });
}

void UIPanel_GuildLobby::SendPkt_GuildMemo(const std::string& memo) {
  // Takes no callback, so the caller learns no outcome here.
  NetworkManager::inst().SendNtfyGuildUpdateMemberMemo(memo);
}

void UIPanel_GuildLobby::SendPkt_GuildAchievementInfo(
    uint64_t guildUid, std::function<void(const List<NetPacket::sNetGuildAchievementT>&)> onDone) {
  NetworkManager::inst().SendHttp_GuildAchievementList(guildUid, std::move(onDone));
}

void UIPanel_GuildLobby::SendPkt_GuildSettingInfo(const NetPacket::sNetGuildOptionT& option) {
  if (_isSendOption) return;
  _isSendOption = true;
  MyDebug::LogNet("SendPkt_GuildSettingInfo");
  // The options are copied because the reply comes later. On success exactly the values that were
  // sent go into the guild model, even if the caller has changed its own since.
  auto sent = std::make_shared<NetPacket::sNetGuildOptionT>(option);
  engine::Ref<UIPanel_GuildLobby> self(this);
  auto onReply = OnReply<C2S::sNetRecv_GuildChangeOptionT>("SendPkt_GuildSettingInfo // Result : ",
                                                           [sent](C2S::sNetRecv_GuildChangeOptionT&) {
                                                             Utils::OpenMsg("GUILD_INFORMATION_CHANGE");
                                                             if (cGuildData* guild = guild::OwnGuild()) guild->Apply(*sent);
                                                           });
  NetworkManager::inst().SendGuildChangeOption(
      sent, [self, onReply = std::move(onReply)](std::shared_ptr<C2S::sNetRecv_GuildChangeOptionT> reply) {
        // The wrapper exists to clear the flag on success and failure alike before the common
        // handling runs.
        if (self) self->_isSendOption = false;
        onReply(std::move(reply));
      });
}

void UIPanel_GuildLobby::SendPkt_ChangeGuildName(const std::string& name, std::function<void()> onDone) {
  if (_isSendChangeName) return;
  _isSendChangeName = true;
  MyDebug::LogNet("SendPkt_ChangeGuildName");
  engine::Ref<UIPanel_GuildLobby> self(this);
  auto onReply = OnReply<C2S::sNetRecv_GuildChangeNameT>(
      "SendPkt_ChangeGuildName // Result : ",
      [onDone = std::move(onDone)](C2S::sNetRecv_GuildChangeNameT&) {
        if (onDone) onDone();
      },
      [](eNetResultType r) {
        // Only the currency shortage has a message of its own; every other failure falls through
        // to the standard one.
        if (r != eNetResultType::NOT_ENOUGH_CURRENCY) return false;
        Utils::OpenMsg("ERRMSG_ENOUGH_FESO");
        return true;
      });
  NetworkManager::inst().SendGuildChangeName(
      name, [self, onReply = std::move(onReply)](std::shared_ptr<C2S::sNetRecv_GuildChangeNameT> reply) {
        if (self) self->_isSendChangeName = false;
        onReply(std::move(reply));
      });
}

void UIPanel_GuildLobby::SendPkt_CheckOverlap(const std::string& name, std::function<void(bool)> onDone) {
  MyDebug::LogNet("SendPkt_CheckOverlap");
  NetworkManager::inst().SendHttp_GuildCheckOverlapName(
      name, [onDone](const std::optional<NetPacket::C2WB::sNetRecv_GuildCheckNameT>& reply) {
        // This reply comes as an optional instead of a shared pointer, so OnReply does not fit and
        // its steps are repeated here. An empty reply counts as a failure.
        const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
        MyDebug::LogNet("SendPkt_CheckOverlap // Result : " + LobbyResultName(result));
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          // false covers every failure, a lost reply as well as a refused name, so the caller
          // should not read it as proof that the name is taken.
          if (onDone) onDone(false);
          return;
        }
        if (onDone) onDone(true);
      });
}

void UIPanel_GuildLobby::SendPkt_GuestRequestInfo(
    uint64_t guildUid, std::function<void(const List<NetPacket::sNetApiGuildJoinReqInfoT>&)> onDone) {
  NetworkManager::inst().SendHttp_GuildJoinReqList(guildUid, std::move(onDone));
}

// Other families' details are not asked from here.
void UIPanel_GuildLobby::SendPkt_OtherFamilyInfo(uint64_t /*familyUid*/) {}

void UIPanel_GuildLobby::SendPkt_GuildDeportMember(uint64_t familyUid, std::function<void(uint64_t)> onDone) {
  MyDebug::LogNet("SendPkt_GuildDeportMember FamilyUid : " + std::to_string(familyUid));
  NetworkManager::inst().SendGuildDeportMember(
      familyUid, OnReply<C2S::sNetRecv_GuildDeportMemberT>("SendPkt_GuildDeportMember Result : ",
                                                            [familyUid, onDone = std::move(onDone)](auto&) {
                                                              // The reply's content is not used; the caller gets
                                                              // back the uid it asked to remove.
                                                              if (onDone) onDone(familyUid);
                                                            }));
}

void UIPanel_GuildLobby::SendPkt_GuildLeave() {
  engine::Ref<UIPanel_GuildLobby> self(this);
  NetworkManager::inst().SendGuildLeave(
      OnReply<C2S::sNetRecv_GuildLeaveT>("SendPkt_GuildLeave // Result : ", [self](C2S::sNetRecv_GuildLeaveT&) {
        // The event and the leaving of the guild chat must happen even if the panel is gone by
        // now; only going back needs it.
        if (EventManager* bus = EventManager::inst()) bus->OnGuildLeave();
        NetworkManager::inst().ExitChatType(eNetChatType::GUILD);
        if (self) self->Back(std::nullopt);
      }));
}

void UIPanel_GuildLobby::SendPkt_ChangePosition(uint64_t familyUid, eNetGuildMemberPosition position,
                                                std::function<void(eNetGuildMemberPosition)> onDone) {
  NetworkManager::inst().SendGuildChangeMemberPosition(
      familyUid, position,
      OnReply<C2S::sNetRecv_GuildChangeMemberPositionT>("SendPkt_ChangeResponsibility Result : ",
                                                         [onDone = std::move(onDone)](auto& r) {
                                                           // Passes on the position from the reply, not the one
                                                           // requested, so the caller shows what the server
                                                           // set.
                                                           if (onDone) onDone(r.Position);
                                                         }));
}

void UIPanel_GuildLobby::SendPkt_CompleteAchievementReward(
    std::function<void(const C2S::sNetRecv_GuildCompleteAchievementRewardT&)> onDone) {
  // When the player joined too recently, nothing is sent and onDone is never called.
  if (!IsElapsedTime()) return;
  engine::Ref<UIPanel_GuildLobby> self(this);
  NetworkManager::inst().SendGuildCompleteAchievementReward(
      [self, onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildCompleteAchievementRewardT> reply) {
        // The handler is built inside the reply callback so that the shared reply itself can go to
        // the popup without a copy. It is called on the spot, which is why it may capture by
        // reference.
        OnReply<C2S::sNetRecv_GuildCompleteAchievementRewardT>(
            "SendPkt_CompleteAchievementReward Result : ", [&](auto& r) {
              if (onDone) onDone(r);
              if (self) self->OpenReward(engine::Any(reply));
            })(reply);
      });
}

void UIPanel_GuildLobby::SendPkt_ReceiveAllAchievementReward(
    std::function<void(const C2S::sNetRecv_GuildAllAchievementRewardT&)> onDone) {
  if (!IsElapsedTime()) return;
  engine::Ref<UIPanel_GuildLobby> self(this);
  NetworkManager::inst().SendGuildAllAchievementReward(
      [self, onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildAllAchievementRewardT> reply) {
        // The same pattern for claiming all achievements at once: the page is updated first, then
        // the popup opens with the shared reply.
        OnReply<C2S::sNetRecv_GuildAllAchievementRewardT>("SendPkt_ReceiveAchievementReward Result : ",
                                                          [&](auto& r) {
                                                            if (onDone) onDone(r);
                                                            if (self) self->OpenReward(engine::Any(reply));
                                                          })(reply);
      });
}

void UIPanel_GuildLobby::SendPkt_ReceiveAchievementReward(
    int64_t achievementIdx, std::function<void(const C2S::sNetRecv_GuildAchievementRewardT&)> onDone) {
  if (!IsElapsedTime()) return;
  engine::Ref<UIPanel_GuildLobby> self(this);
  NetworkManager::inst().SendGuildAchievementReward(
      achievementIdx,
      [self, onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildAchievementRewardT> reply) {
        OnReply<C2S::sNetRecv_GuildAchievementRewardT>("SendPkt_ReceiveAchievementReward Result : ",
                                                       [&](auto& r) {
                                                         if (onDone) onDone(r);
                                                         if (self) self->OpenReward(engine::Any(reply));
                                                       })(reply);
      });
}

void UIPanel_GuildLobby::SendPkt_JoinResponse(uint64_t userUid, bool isApprove) {
  // Gets no reply here. The entry leaves _reqDatas through the callback that OnTab gives the
  // request page.
  NetworkManager::inst().SendNtfyGuildJoinRes(userUid, isApprove);
}

void UIPanel_GuildLobby::SendPkt_InstanceDungeonList(bool isCallSetup, uint64_t guildUid,
                                                     ThrottledList<NetPacket::sNetApiGuildInstanceInfoT> onDone,
                                                     float intervalVal) {
  // guildUid is captured by reference, which holds because the send step runs before this call
  // returns.
  ThrottledRequest<NetPacket::sNetApiGuildInstanceInfoT>(isCallSetup, intervalVal, std::move(onDone), [&](auto done) {
    MyDebug::LogNet("SendHttp_GuildInstanceDungeonList");
    NetworkManager::inst().SendHttp_GuildInstanceDungeonList(guildUid, std::move(done));
  });
}

void UIPanel_GuildLobby::SendPkt_OpenInstanceDungeon(
    int64_t dungeonIdx, eNetMapDifficulty difficulty,
    std::function<void(std::shared_ptr<C2S::sNetRecv_InstanceCreateT>)> onDone) {
  // The reply goes to the caller as it came: no result check and no error message here, so the
  // caller must handle a null reply and a failed result.
  NetworkManager::inst().SendInstanceCreate(dungeonIdx, difficulty, std::move(onDone));
}

void UIPanel_GuildLobby::SendPkt_EnterInstanceDungeon(int64_t dungeonIdx, eNetMapDifficulty difficulty,
                                                      std::function<void()> onDone) {
  // The row is found by dungeon and difficulty together. Without it there is nothing to enter, so
  // the call ends with a log entry and onDone is not run.
  const auto record = detail::Row(TableManager::instanceBasicTable(), dungeonIdx, difficulty);
  DataManager* dm = DataManager::inst();
  if (!record || !dm) {
    MyDebug::LogError("Not Found instanceBasicTable Key : " + std::to_string(dungeonIdx) +
                      ", Sub Key : " + EnumNameeNetMapDifficulty(difficulty));
    return;
  }
  dm->SendPkt_InstanceEnter(*record, [onDone = std::move(onDone)](eNetResultType result) {
    MyDebug::LogNet("SendPkt_InstanceEnter Result : " + LobbyResultName(result));
    if (result != eNetResultType::SUCCESS) {
      Utils::OpenErrorMsg(result);
      return;
    }
    if (onDone) onDone();
  });
}

void UIPanel_GuildLobby::SendPkt_CraftSlotDatas(
    std::function<void(const List<NetPacket::sNetApiGuildCraftSlotInfoT>&)> onDone) {
  cGuildData* guild = guild::OwnGuild();
  NetworkManager::inst().SendHttp_GuildCraftSlotList(guild ? guild->Uid() : 0, std::move(onDone));
}

void UIPanel_GuildLobby::SendPkt_CraftSlotData(
    int64_t slotIdx, std::function<void(const std::shared_ptr<NetPacket::sNetApiGuildCraftSlotInfoT>&)> onDone) {
  cGuildData* guild = guild::OwnGuild();
  NetworkManager::inst().SendHttp_GuildCraftSlotData(guild ? guild->Uid() : 0, slotIdx, std::move(onDone));
}

void UIPanel_GuildLobby::SendPkt_RegisterCraftItem(int64_t slotIdx, int64_t craftIdx, std::function<void()> onDone) {
  engine::Ref<UIPanel_GuildLobby> self(this);
  NetworkManager::inst().SendGuildCraftRegist(
      slotIdx, craftIdx,
      OnReply<C2S::sNetRecv_GuildCraftRegistT>(
          "SendGuildCraftRegist Result : ",
          [craftIdx, onDone](C2S::sNetRecv_GuildCraftRegistT&) {
            // Keeps the local count for this recipe in step without asking the server again. A
            // recipe not yet counted starts from 0 and becomes 1; one at 2 becomes 3.
            if (cGuildData* guild = guild::OwnGuild()) {
              auto& counts = guild->CraftLimitItemDatas();
              int32_t count = 0;
              counts.TryGetValue(craftIdx, count);
              counts.Set(craftIdx, count + 1);
            }
            if (onDone) onDone();
          },
          [self, slotIdx](eNetResultType r) {
            if (r == eNetResultType::GUILD_NOT_ENOUGH_USE_CONTENT_TIME) {
              Utils::OpenMsg("ERRMSG_GUILD_CONTENTS_USE_TIME");
              return true;
            }
            if (r != eNetResultType::GUILD_NOT_CRAFT_REGIST) return false;
            Utils::OpenMsg("GUILD_NOT_CRAFT_REGIST");
            // After this refusal the slot is fetched again and its current content is sent out as
            // an event, so listeners can show what it really holds. onDone is not called on this
            // path.
            if (self)
              self->SendPkt_CraftSlotData(slotIdx, [](const std::shared_ptr<NetPacket::sNetApiGuildCraftSlotInfoT>& s) {
                if (!s) return;
                // The event gets a vector of its own, so its list does not depend on how long the
                // reply object lives.
                auto resources = std::make_shared<std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>>(
                    s->Resource.Items().begin(), s->Resource.Items().end());
                if (EventManager* bus = EventManager::inst())
                  bus->OnGuildCraftItemRegisterEvent(s->SlotIdx, s->CraftIdx, resources);
              });
            return true;
          }));
}

void UIPanel_GuildLobby::SendPkt_RegisterCraftMaterial(
    int64_t slotIdx, int64_t craftIdx, std::shared_ptr<NetPacket::sNetItemUidCntT> material,
    std::shared_ptr<NetPacket::sNetItemUidCntT> commonMaterial,
    std::function<void(const C2S::sNetRecv_GuildCraftResourceAddT&)> onDone) {
  NetworkManager::inst().SendGuildCraftResourceAdd(
      slotIdx, craftIdx, std::move(material), std::move(commonMaterial),
      OnReply<C2S::sNetRecv_GuildCraftResourceAddT>(
          "SendGuildCraftResourceAdd Result : ",
          [onDone = std::move(onDone)](auto& r) {
            if (onDone) onDone(r);
          },
          [](eNetResultType r) {
            // Two refusals have their own wording; any other result returns false and gets the
            // standard message. onDone runs on success only.
            if (r == eNetResultType::GUILD_NOT_ENOUGH_USE_CONTENT_TIME) {
              Utils::OpenMsg("ERRMSG_GUILD_CONTENTS_USE_TIME");
              return true;
            }
            if (r == eNetResultType::GUILD_NOT_CRAFT_RESOURCE_CNT_OVER) {
              Utils::OpenMsg("ERRMSG_GUILD_CRAFT_ALREADY_INPUT_MATERIAL");
              return true;
            }
            return false;
          }));
}

void UIPanel_GuildLobby::SendPkt_RemoveCraftItem(
    int64_t slotIdx, int64_t craftIdx, std::function<void(std::shared_ptr<C2S::sNetRecv_GuildCraftCancelT>)> onDone) {
  // As with creating a dungeon, the raw reply is passed on, and the caller must deal with null and
  // failure.
  NetworkManager::inst().SendGuildCraftCancel(slotIdx, craftIdx, std::move(onDone));
}

void UIPanel_GuildLobby::SendPkt_GainCraftRegisterItem(int64_t slotIdx, int64_t craftIdx,
                                                       std::function<void()> onDone) {
  NetworkManager::inst().SendGuildCraftResult(
      slotIdx, craftIdx,
      OnReply<C2S::sNetRecv_GuildCraftResultT>(
          "SendGuildCraftResult Result : ",
          [onDone = std::move(onDone)](auto&) {
            if (onDone) onDone();
          },
          [](eNetResultType r) {
            // The reward was already collected: the player is told so, and onDone does not run, so
            // a caller that needs to refresh the slot cannot rely on it here.
            if (r != eNetResultType::GUILD_ALREADY_CRAFT_RESULT) return false;
            Utils::OpenMsg("ERRMSG_ALREADY_AQUIRED_ITEM");
            return true;
          }));
}

void UIPanel_GuildLobby::SendPkt_CraftHistoryData(bool isCallSetup, ThrottledList<NetPacket::sNetApiHistoryInfoT> onDone,
                                                  float intervalVal) {
  ThrottledRequest<NetPacket::sNetApiHistoryInfoT>(isCallSetup, intervalVal, std::move(onDone), [&](auto done) {
    MyDebug::LogNet("SendHttp_GuildCraftHistoryList");
    // The guild is looked up inside the send step, so a call that is held back does not touch it.
    cGuildData* guild = guild::OwnGuild();
    NetworkManager::inst().SendHttp_GuildCraftHistoryList(guild ? guild->Uid() : 0, std::move(done));
  });
}

void UIPanel_GuildLobby::SendPkt_InventoryData(bool isCallSetup, ThrottledList<NetPacket::sNetApiGuildItemInfoT> onDone,
                                               float intervalVal) {
  // Shares its wait with the craft history and dungeon lists: a history request just before makes
  // this one report null, unless isCallSetup is true.
  ThrottledRequest<NetPacket::sNetApiGuildItemInfoT>(isCallSetup, intervalVal, std::move(onDone), [&](auto done) {
    MyDebug::LogNet("SendHttp_GuildInventoryList");
    cGuildData* guild = guild::OwnGuild();
    NetworkManager::inst().SendHttp_GuildInventoryList(guild ? guild->Uid() : 0, std::move(done));
  });
}

}  // namespace VORN
