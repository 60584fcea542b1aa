/*
 * Runs the window of a player without a guild, up to the change to the lobby. Open first asks for
 * the uids of guilds already requested, and the pages are filled only once that answer is in.
 * Callbacks given to the pages then keep these uids and the held rows in step with new and
 * cancelled requests. Creating and joining check the rejoin time first, and a flag blocks a second
 * send while a reply is out. Replies test a Ref to the panel, which may be gone when they arrive.
 */
#include "ui/screens/guild/UIPanel_GuildMatching.h"

#include <algorithm>

#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/ChatRecords_generated.h"
#include "messages/common/GuildRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPopup_PasswardPad.h"

namespace VORN {

namespace {

namespace C2S = NetPacket::C2S;

std::string MatchingResultName(eNetResultType r) { return EnumNameeNetResultType(r); }

// A missing reply counts as FAIL, so code that has seen SUCCESS may read the reply without a null
// test of its own.
eNetResultType MatchingResultOf(const auto& reply) { return reply ? reply->Result : eNetResultType::FAIL; }

}  // namespace

void UIPanel_GuildMatching::DeclareFields(engine::WidgetFields<UIPanel_GuildMatching>& f) {
  using M = UIPanel_GuildMatching;
  f.Field("_btnBack", &M::_btnBack);
  f.Field("_btnHome", &M::_btnHome);
  f.Field("_searchObj", &M::_searchObj);
  f.Field("_searchObj/_btnSearch", &M::_btnSearch);
  f.Field("_txtField", &M::_txtField);
  f.Field("_tapGroupTF", &M::_tapGroupTF);
  // The same toggle that TabToggle(1) looks up by name, so renaming the child "1" breaks both the
  // field and the tab.
  f.Field("_tapGroupTF/1", &M::_tglGuildListTap);
  f.Field<UIEntry_GuildList>("_guildList", &M::_guildList);
  f.Field<UIEntry_GuildManageMentInfo>("_createGuild", &M::_createGuild);
  f.Field<UIEntry_JoinRequestList>("_joinRequestList", &M::_joinRequestList);
}

// By name: the children are not in tab order (the bound list tab is made
// before the group's first child).
Arvelin::UIToggle* UIPanel_GuildMatching::TabToggle(int32_t tab) const {
  // Tabs count from 1, which leaves 0 free to mean no tab in _tglIdx. Callers have to expect null
  // for a missing group, child or toggle component.
  if (!_tapGroupTF || tab < 1 || tab > 3) return nullptr;
  engine::Transform* child = _tapGroupTF->transform()->Find(std::to_string(tab));
  return child ? child->gameObject()->GetComponent<Arvelin::UIToggle>() : nullptr;
}

void UIPanel_GuildMatching::Awake() {
  UIPanel_Active::Awake();
  // The page size of each guild list request, also passed to the helpers that shift rows. It is 0
  // if the constant is missing.
  _guildListMaxCnt = static_cast<int32_t>(GuildConst::NumberOr(eGuildConst::GUILD_LIST_MAX_COUNT, 0));
  engine::Ref<UIPanel_GuildMatching> self(this);
  for (int32_t tab = 1; tab <= 3; ++tab)
    if (Arvelin::UIToggle* t = TabToggle(tab))
      t->onValueChanged().AddListener([self, tab](bool on) {
        if (self) self->OnTab(tab, on);
      });
  if (_btnBack) _btnBack->onClick().AddListener([self] {
    if (self) self->Back(std::nullopt);
  });
  if (_btnHome) _btnHome->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  // The search reacts only to a text other than the last searched.
  if (_btnSearch) _btnSearch->onClick().AddListener([self] {
    // After a search for "Foo", a second tap does nothing until the text changes. Emptying the
    // field counts as a change and brings the full list back.
    if (self && self->_txtField && self->_txtField->text() != self->_prevTxt) self->OnClickSearch();
  });
  if (_txtField)
    _txtField->onValueChanged().AddListener([self](const std::string& text) {
      if (self && self->_txtField) Utils::TrimNameInputFieldString(text, *self->_txtField);
    });
}

// ---- Opening and tabs ------------------------------------------------------------

VORN_OPEN_SHAPE(UIPanel_GuildMatching, Args<>)
void UIPanel_GuildMatching::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(std::move(args_));
  _isSendRequest = false;
  // Stays false until the uid answer arrives. A tab chosen before then shows its page, but the
  // page is not set up yet.
  _isRecvPkt = false;
  _isSendCreate = _isSendJoin = _isSendJoinReq = false;
  AskJoinRequestUids(false);
}

void UIPanel_GuildMatching::Close(engine::AnyArgs args_) {
  ClearData();
  UIPanel_Active::Close(std::move(args_));
}

// An empty _joinReqGuildUids means there is nothing to clear, so a second call, such as Close
// after FinishJoin, returns at once.
void UIPanel_GuildMatching::ClearData() {
  if (!_joinReqGuildUids) return;
  _joinReqGuildUids.reset();
  if (_guildList) _guildList->ClearData();
  if (_joinRequestList) _joinRequestList->ClearData();
}

// Fetches the uids again and sets the list page up with force. Unlike Open, it leaves the search
// text and the toggles as they are.
void UIPanel_GuildMatching::ResetInfo() {
  _tglIdx = 1;
  AskJoinRequestUids(true);
}

void UIPanel_GuildMatching::AskJoinRequestUids(bool force) {
  engine::Ref<UIPanel_GuildMatching> self(this);
  SendPkt_JoinRequestUidList([self, force](const Uids& uids) {
    if (!self) return;
    self->_joinReqGuildUids = uids;
    if (!force) {
      // 0 matches no tab, so OnTab(1, true) gets past its same-tab test even if the list was the
      // last tab shown.
      self->_tglIdx = 0;
      self->_prevTxt.clear();
      if (self->_txtField) self->_txtField->SetTextWithoutNotify("");
      if (self->_tglGuildListTap) {
        // A toggle that is already on has no change to report, so OnTab is called directly to
        // switch the pages.
        if (self->_tglGuildListTap->isOn()) self->OnTab(1, true);
        else self->_tglGuildListTap->SetIsOn(true);
      }
    }
    // Set after the tab switch on purpose. On the first answer OnTab still sees false and only
    // switches the pages, so the list is set up once, by the call below, and not twice.
    self->_isRecvPkt = true;
    self->SetupListPage(force);
  });
}

void UIPanel_GuildMatching::SetupListPage(bool force) {
  if (!_guildList) return;
  engine::Ref<UIPanel_GuildMatching> self(this);
  // The arguments travel untyped, so the compiler does not notice a changed order or type:
  // fresh-rows callback, joined callback, refresh flag, requested uids. The flag stays true after
  // any request or cancellation since Open. The uids are a copy, empty if no answer has come.
  _guildList->Setup(engine::AnyList{
      engine::Any(UIEntry_GuildList::OnFresh([self](std::vector<GuildRow>& rows) {
        if (self) self->OnUpdateJoinReqDatas(rows);
      })),
      engine::Any(UIEntry_GuildList::OnJoined([self](uint64_t uid) {
        if (self) self->OnClickJoinRequest(uid);
      })),
      engine::Any(force || _isSendRequest), engine::Any(_joinReqGuildUids.value_or(Uids{}))});
}

// Called for the tab going off as well as the one coming on. Moving from 2 to 3, the off event of
// 2 hides the form but shows both lists, because false == false; the on event of 3 then leaves
// only the requests page. The on event therefore has to come last.
void UIPanel_GuildMatching::OnTab(int32_t tab, bool isOn) {
  if (isOn && _tglIdx == tab) return;
  if (isOn) _tglIdx = tab;
  const bool listTab = tab == 1, formTab = tab == 2, requestTab = tab == 3;
  auto show = [isOn](auto& part, bool mine) {
    if (part) part->gameObject()->SetActive(mine ? isOn : !isOn);
  };
  show(_searchObj, listTab || requestTab);
  if (_guildList) _guildList->gameObject()->SetActive(listTab == isOn);
  if (_createGuild) _createGuild->gameObject()->SetActive(formTab == isOn);
  if (_joinRequestList) _joinRequestList->gameObject()->SetActive(requestTab == isOn);
  // An off event ends here, as does a tab change before the uid answer. Only the tab coming on
  // resets the search and sets up its page.
  if (!isOn || !_isRecvPkt) return;
  if (listTab || requestTab) {
    // Field and last search are emptied together, so the search button stays idle until something
    // is typed on the new tab.
    _prevTxt.clear();
    if (_txtField) _txtField->SetTextWithoutNotify("");
  }
  if (listTab) {
    SetupListPage(false);
  } else if (formTab) {
    if (_createGuild) _createGuild->Setup(std::nullopt);
  } else if (_joinRequestList) {
    engine::Ref<UIPanel_GuildMatching> self(this);
    _joinRequestList->Setup(engine::AnyList{engine::Any(std::function<void(uint64_t)>([self](uint64_t uid) {
                                              if (self) self->OnClickCancelJoinRequest(uid);
                                            })),
                                            engine::Any(_isSendRequest)});
  }
}

// ---- Web requests ------------------------------------------------------------------

void UIPanel_GuildMatching::SendPkt_JoinRequestUidList(std::function<void(const Uids&)> onDone) {
  NetworkManager::inst().SendHttp_GuildMyJoinReqUidList(
      [onDone = std::move(onDone)](const NetPacket::NetList<uint64_t>& list) {
        // Copies the uids into a vector, which the panel can keep and edit after the web list is
        // gone.
        if (onDone) onDone(Uids(list.Items().begin(), list.Items().end()));
      });
}

void UIPanel_GuildMatching::SendPkt_JoinRequestList(std::function<void(const GuildRows&)> onDone) {
  NetworkManager::inst().SendHttp_GuildMyJoinReqList(std::move(onDone));
}

void UIPanel_GuildMatching::SendPkt_GuildList(int32_t offset, std::function<void(const GuildRows&)> onDone) {
  NetworkManager::inst().SendHttp_GuildList(offset, _guildListMaxCnt, std::move(onDone));
}

void UIPanel_GuildMatching::SendPkt_GuildSearch(const std::string& name, std::function<void(const GuildRows&)> onDone) {
  NetworkManager::inst().SendHttp_GuildSearch(name, std::move(onDone));
}

void UIPanel_GuildMatching::SendPkt_CheckOverlap(const std::string& name, std::function<void(bool)> onDone,
                                                 std::function<void()> onFail) {
  // Any answer ends in onDone, which gets true for SUCCESS alone; an empty answer counts as FAIL
  // and gives false after the error message. A failed exchange goes to onFail instead, so a caller
  // that waits must handle both.
  NetworkManager::inst().SendHttp_GuildCheckOverlapName(
      name, [onDone = std::move(onDone)](const std::optional<NetPacket::C2WB::sNetRecv_GuildCheckNameT>& reply) {
        const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
        MyDebug::LogNet("SendPkt_JoinRequest // Result : " + MatchingResultName(result));
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          if (onDone) onDone(false);
          return;
        }
        if (onDone) onDone(true);
      },
      [onFail = std::move(onFail)](const auto&) {
        if (onFail) onFail();
      });
}

// ---- Game requests -----------------------------------------------------------------

bool UIPanel_GuildMatching::IsValidJoinTime() const {
  cGuildData* guild = guild::OwnGuild();
  // Without guild data there is no rejoin time to compare, so the player passes.
  return !guild || guild::IsValidJoinTime(guild->ReJoinTime(), runtime::DateTime::UtcNow());
}

void UIPanel_GuildMatching::SendPkt_CreateGuild(const std::string& name, const NetPacket::sNetGuildOptionT& option,
                                                std::function<void(const C2S::sNetRecv_GuildCreateT&)> onDone) {
  if (!IsValidJoinTime()) {
    Utils::OpenMsg("ERRMSG_GUILD_NOT_JOIN_TIME");
    return;
  }
  // Tested after the time check, so a refusal there never leaves the flag set. Every reply clears
  // it, failed ones included; otherwise one error would block creation until the next Open.
  if (_isSendCreate) return;
  _isSendCreate = true;
  MyDebug::LogNet("SendPkt_CreateGuild // Name : " + name);
  engine::Ref<UIPanel_GuildMatching> self(this);
  NetworkManager::inst().SendGuildCreate(
      name, std::make_shared<NetPacket::sNetGuildOptionT>(option),
      [self, onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildCreateT> reply) {
        if (self) self->_isSendCreate = false;
        const eNetResultType result = MatchingResultOf(reply);
        MyDebug::LogNet("SendPkt_CreateGuild // Result : " + MatchingResultName(result));
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        // SUCCESS without Info is handled as a failure, since the uid and name needed for the
        // guild chat come from it.
        if (!reply->Info) {
          MyDebug::LogError("SendPkt_CreateGuild : no Info");
          Utils::OpenErrorMsg(eNetResultType::FAIL);
          return;
        }
        if (cGuildData* guild = guild::OwnGuild()) guild->SetJoinTime(runtime::DateTime::UtcNow().ToUnixSeconds());
        // The caller's completion runs before Back, while the window is still there. The
        // callback's own shared_ptr keeps Info valid for the chat calls after the window is gone.
        if (onDone) onDone(*reply);
        if (self) self->Back(engine::AnyList{engine::Any(true)});
        UIManager::OpenWindow<UIPanel_GuildLobby>();
        NetworkManager::inst().EnterChatType(eNetChatType::GUILD, 0, reply->Info->GuildUid);
        NetworkManager::inst().SystemChatGuild(eSystemChatType::MSG_GUILD_CREAT, reply->Info->GuildName.value_or(""),
                                               eNetLeaveType::NONE);
      });
}

// Picks the road by the guild's join type: password pad, immediate join, or a request the guild
// has to answer. onSuccess belongs to the last one only; the other two end in the join event.
void UIPanel_GuildMatching::SendPkt_JoinRequest(uint64_t guildUid, std::function<void(uint64_t)> onSuccess) {
  GuildRow row;
  if (_guildList)
    for (const auto& g : _guildList->HeldGuilds())
      if (g && g->GuildUid == guildUid) row = g;
  if (!IsValidJoinTime()) {
    Utils::OpenMsg("ERRMSG_GUILD_NOT_JOIN_TIME");
    return;
  }
  // Only guilds in the held list can be asked. A uid that is not there ends quietly, without a
  // message.
  if (!row) return;
  // A guild with 30 of 30 members is refused here, one with 29 of 30 goes on.
  if (row->CurMember >= row->MaxMember) {
    Utils::OpenMsg("ERRMSG_GUILD_CANT_JOIN_FULL");
    return;
  }
  engine::Ref<UIPanel_GuildMatching> self(this);
  switch (row->JoinType) {
    case eNetGuildJoinType::PASSWORD:
      // The pad hands back its six digits only.
      UIManager::OpenWindow<UIPopup_PasswardPad>(engine::AnyList{engine::Any(UIPopup_PasswardPad::OnSend(
                                [self, guildUid](const std::string& digits) {
                                  // Checked before std::stoi, which throws on text without a
                                  // number. Six digits give at most 999999, well within int32_t,
                                  // and leading zeros drop out: "012345" is sent as 12345.
                                  if (!self || digits.size() != 6 ||
                                      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                                    return;
                                  self->SendPkt_immediatelyJoin(guildUid, std::stoi(digits));
                                }))});
      return;
    // -1 stands for no password. The pad yields 0 to 999999, so the two cannot be confused.
    case eNetGuildJoinType::NONE: SendPkt_immediatelyJoin(guildUid, -1); return;
    default: break;
  }
  if (_isSendJoinReq) return;
  _isSendJoinReq = true;
  NetworkManager::inst().SendGuildJoinReq(
      guildUid, [self, onSuccess = std::move(onSuccess)](std::shared_ptr<C2S::sNetRecv_GuildJoinReqT> reply) {
        if (self) self->_isSendJoinReq = false;
        const eNetResultType result = MatchingResultOf(reply);
        MyDebug::LogNet("SendPkt_JoinRequest // Result : " + MatchingResultName(result));
        if (result == eNetResultType::SUCCESS) {
          if (self) self->ResetInfo();
          if (onSuccess) onSuccess(reply->GuildUid);
        } else if (result == eNetResultType::GUILD_MISMATCH_JOIN_PACKET) {
          // The list is refreshed as it is after a success, so the next tap works from new data
          // rather than from the row that was just turned down.
          Utils::OpenMsg("ERRMSG_TRY_AGAIN");
          if (self) self->ResetInfo();
        } else {
          Utils::OpenErrorMsg(result);
        }
      });
}

// The common end of the password, open and automatic joins. The time is checked again, because it
// may have been a while since the first check: the pad stays open until the player is done, and
// the automatic join waits for a web answer.
void UIPanel_GuildMatching::SendPkt_immediatelyJoin(uint64_t guildUid, int32_t password) {
  if (!IsValidJoinTime()) {
    Utils::OpenMsg("ERRMSG_GUILD_NOT_JOIN_TIME");
    return;
  }
  // The automatic join passes on whatever uid the web answer gave, and 0 is taken as no guild
  // found.
  if (guildUid == 0) {
    Utils::OpenMsg("ERRMSG_GUILD_NOT_FOUND_AUTO_SIGN_GUILD");
    return;
  }
  // Covers only guilds in the held list. An automatic join may name one that is not in it, and
  // that request goes out without this check.
  if (_guildList)
    for (const auto& g : _guildList->HeldGuilds())
      if (g && g->GuildUid == guildUid && g->CurMember >= g->MaxMember) {
        Utils::OpenMsg("ERRMSG_GUILD_CANT_JOIN_FULL");
        return;
      }
  if (_isSendJoin) return;
  _isSendJoin = true;
  MyDebug::LogNet("SendPkt_immediatelyJoin // guildUid : " + std::to_string(guildUid));
  engine::Ref<UIPanel_GuildMatching> self(this);
  NetworkManager::inst().SendGuildJoin(guildUid, password, [self](std::shared_ptr<C2S::sNetRecv_GuildJoinT> reply) {
    if (self) self->_isSendJoin = false;
    const eNetResultType result = MatchingResultOf(reply);
    MyDebug::LogNet("SendPkt_immediatelyJoin // Result : " + MatchingResultName(result));
    switch (result) {
      case eNetResultType::GUILD_MISMATCH_JOIN_PACKET:
        Utils::OpenMsg("ERRMSG_TRY_AGAIN");
        if (self) self->ResetInfo();
        return;
      case eNetResultType::GUILD_CANT_JOIN_PRIVATE:
        if (self) self->ResetInfo();
        Utils::OpenErrorMsg(result);
        return;
      case eNetResultType::SUCCESS:
        if (!reply->Info) {
          MyDebug::LogError("SendPkt_immediatelyJoin : no Info");
          Utils::OpenErrorMsg(eNetResultType::FAIL);
          return;
        }
        // A success only announces the admission. The window is closed by FinishJoin, which the
        // admission's owner calls while the window is on show.
        if (EventManager* bus = EventManager::inst()) bus->OnGuildJoinResEvent(reply->Info);
        return;
      default: Utils::OpenErrorMsg(result); return;
    }
  });
}

void UIPanel_GuildMatching::SendPkt_AutoJoinRequest() {
  if (!IsValidJoinTime()) {
    Utils::OpenMsg("ERRMSG_GUILD_NOT_JOIN_TIME");
    return;
  }
  engine::Ref<UIPanel_GuildMatching> self(this);
  NetworkManager::inst().SendHttp_GuildJoinableUid([self](uint64_t uid, int32_t) {
    // The uid is not checked here, since SendPkt_immediatelyJoin reports 0 itself. -1 is sent
    // because nobody has typed a password.
    if (self) self->SendPkt_immediatelyJoin(uid, -1);
  });
}

void UIPanel_GuildMatching::SendPkt_CanceljoinRequest(uint64_t guildUid, std::function<void(uint64_t)> onDone) {
  NetworkManager::inst().SendGuildJoinReqCancel(
      guildUid, [onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildJoinReqCancelT> reply) {
        const eNetResultType result = MatchingResultOf(reply);
        MyDebug::LogNet("SendPkt_JoinRequest // Result : " + MatchingResultName(result));
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        // Passes on the uid from the reply and leaves the panel's own lists alone; those are
        // updated in OnClickCancelJoinRequest.
        if (onDone) onDone(reply->GuildUid);
      });
}

void UIPanel_GuildMatching::FinishJoin(uint64_t guildUid) {
  // Clears before Back, while the pages are still there. The join time is then stored in Unix
  // seconds and the member data requested, before the lobby opens.
  ClearData();
  cGuildData* guild = guild::OwnGuild();
  if (guild) guild->SetJoinTime(runtime::DateTime::UtcNow().ToUnixSeconds());
  if (guild) guild->SendPkt_GuildMemberData();
  Back(engine::AnyList{engine::Any(true)});
  UIManager::OpenWindow<UIPanel_GuildLobby>();
  NetworkManager::inst().EnterChatType(eNetChatType::GUILD, 0, guildUid);
}

// ---- Completions given to the pages -------------------------------------------------

void UIPanel_GuildMatching::OnClickJoinRequest(uint64_t guildUid) {
  // Stays set until the next Open and tells the pages at their next Setup that requests have
  // changed. The uid is added only if the first answer has come, as there is no list to add to
  // before that.
  _isSendRequest = true;
  if (_joinReqGuildUids) _joinReqGuildUids->push_back(guildUid);
  if (_guildList) guild::ShiftRequested(_guildList->HeldGuilds(), guildUid, _guildListMaxCnt);
}

void UIPanel_GuildMatching::OnClickCancelJoinRequest(uint64_t guildUid) {
  _isSendRequest = true;
  if (_joinReqGuildUids) {
    auto& uids = *_joinReqGuildUids;
    // A uid that is not in the list is simply passed over; the rows are shifted back either way.
    if (auto it = std::find(uids.begin(), uids.end(), guildUid); it != uids.end()) uids.erase(it);
  }
  if (_guildList) guild::UnshiftRequested(_guildList->HeldGuilds(), guildUid, _guildListMaxCnt);
}

void UIPanel_GuildMatching::OnUpdateJoinReqDatas(std::vector<GuildRow>& list) {
  // Edits the caller's fresh rows in place. Until the uid answer has come they stay as they were
  // received.
  if (_joinReqGuildUids) guild::ShiftRequestedInFreshList(list, *_joinReqGuildUids, _guildListMaxCnt);
}

void UIPanel_GuildMatching::OnClickSearch() {
  const std::string text = _txtField ? _txtField->text() : std::string();
  // Remembered before any branch, so an empty or fruitless search also counts as the last one.
  _prevTxt = text;
  engine::Ref<UIPanel_GuildMatching> self(this);
  auto onJoined = UIEntry_GuildList::OnJoined([self](uint64_t uid) {
    if (self) self->OnClickJoinRequest(uid);
  });
  // The page on show decides what is searched: the guild list if it is active, otherwise the
  // player's own requests.
  if (_guildList && _guildList->gameObject()->activeInHierarchy()) {
    if (text.empty()) {
      _guildList->OnShowGuildList(
          [self](std::vector<GuildRow>& rows) {
            if (self) self->OnUpdateJoinReqDatas(rows);
          },
          onJoined, _isSendRequest);
      return;
    }
    std::vector<GuildRow> found;
    const Uids requested = _joinReqGuildUids.value_or(Uids{});
    // Held rows are tried first and must match the whole name exactly: "Foo" does not find
    // "Foobar". Guilds already requested are left out, so searching for one of them goes on to the
    // server.
    for (const auto& g : _guildList->HeldGuilds())
      if (g && g->GuildName.value_or("") == text &&
          std::find(requested.begin(), requested.end(), g->GuildUid) == requested.end())
        found.push_back(g);
    if (!found.empty()) {
      _guildList->OnSearchGuild(std::move(found), onJoined);
      return;
    }
    // The window or its list may be gone when the answer arrives, so both are tested before the
    // rows are copied over.
    SendPkt_GuildSearch(text, [self, onJoined](const GuildRows& rows) {
      if (self && self->_guildList)
        self->_guildList->OnSearchGuild(std::vector<GuildRow>(rows.Items().begin(), rows.Items().end()), onJoined);
    });
    return;
  }
  if (_joinRequestList) {
    if (text.empty()) _joinRequestList->OnShowGuildList();
    else _joinRequestList->OnSearchGuild(text);
  }
}

}  // namespace VORN
