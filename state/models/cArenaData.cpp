/*
 * Keeps the player's arena state on the client and sends the requests that change it, from
 * entering the lobby to battle start, replays, history and rankings. Replies and server notices
 * are copied into fields first, and then the event bus or the attached screens are told, so
 * listeners read finished values. The lobby reply picks the season row on which season dates and
 * the ranking refresh time depend. A matching reply or a replay fills `_vsDeckInfo`, which the
 * live battle report later reads for the opponent's name. Refresh times hold back repeated lobby,
 * history and ranking requests, and callers then get their callback over the data already held.
 * The last part computes arena battle power, which goes out with the decks at battle start.
 */
#include "state/models/cArenaData.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/Time.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/common/Codec.h"
#include "messages/common/NestedBuffer.h"
#include "net/http/NetHttpArenaClientC2ARS.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/SceneManager.h"
#include "shell/Utils.h"
#include "state/BattlePowerRows.h"
#include "state/DataManager.h"
#include "state/NonItems.h"
#include "state/RequestGlue.h"
#include "state/StatFormulas.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cOptionData.h"
#include "state/cOtherPawnData.h"
#include "state/cSkillData.h"
#include "state/models/ModelServices.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaFormationTable.h"
#include "tables/gen/cArenaModeTable.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

namespace NP = NetPacket;
namespace C2ARS = NetPacket::C2ARS;
namespace C2S = NetPacket::C2S;
using TM = TableManager;
using detail::Row;

constexpr const char* kArenaLogColor = "#FF00FFFF";
constexpr const char* kPopupTitle = "UI_POPUP_NOTIFICATION_TOP";
constexpr int32_t kFesoCurrency = 13;
// Shortest wait between two unforced lobby requests; the history list has its own, shorter wait
// below.
constexpr float kLobbyRefreshSeconds = 60.0f;
constexpr float kHistoryRefreshSeconds = 10.0f;
// In milliseconds, 600 seconds in all; used as long as no season row has been picked.
constexpr int32_t kDefaultRankingRefreshMs = 600000;
// A DateTime tick is 100 nanoseconds, so tick differences are divided by this to get seconds.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr const char* kLobbyWindow = "UIPanel_PvPLobby";
constexpr const char* kSkipWindow = "UIPopup_PvPSkip";

// The fallback also answers when there is no system value table, so callers need no null check of
// their own.
int32_t ArenaSystemInt(std::string_view key, int32_t fallback) {
  const auto* values = TM::systemValueTable();
  return values ? values->TryGetInt32(key, fallback) : fallback;
}

int64_t ArenaSystemLong(std::string_view key, int64_t fallback) {
  const auto* values = TM::systemValueTable();
  return values ? values->TryGetInt64(key, fallback) : fallback;
}

// May be null, so callers test the pointer before raising an event.
EventManager* ArenaBus() { return EventManager::inst(); }

// The season dates are texts; a date without a time of day starts at midnight.
runtime::DateTime SeasonDate(const std::string& text) {
  std::string full = text;
  // "2030-01-05" becomes "2030-01-05 00:00:00"; a text that already holds a space is parsed as it
  // stands.
  if (full.find(' ') == std::string::npos) full += " 00:00:00";
  try {
    return Arvelin::Extensions::ToDateTimeUtc(full);
  } catch (const std::exception& e) {
    MyDebug::LogErrorFormat("Arena season date '{0}' is not a date: {1}", {text, std::string(e.what())});
    // A bad table date must not throw into a reply handler. The minimum date makes a season with a
    // bad end date look long over.
    return runtime::DateTime::MinValue();
  }
}

// Seconds from a Unix moment to now without overflow for any server value.
int64_t SecondsSince(int64_t unixSeconds) {
  // The product of a 64-bit second count and ten million can pass 64 bits, so the sum is done in
  // 128 bits and clamped only at the end.
  const __int128 nowTicks = static_cast<__int128>(runtime::DateTime::UtcNow().Ticks()) - runtime::DateTime::UnixEpochTicks;
  const __int128 diff = nowTicks - static_cast<__int128>(unixSeconds) * kTicksPerSecond;
  // Division drops the fraction toward zero: 1.9 seconds ago gives 1, and half a second ahead
  // gives 0.
  const __int128 seconds = diff / kTicksPerSecond;
  if (seconds > INT64_MAX) return INT64_MAX;
  if (seconds < INT64_MIN) return INT64_MIN;
  return static_cast<int64_t>(seconds);
}

template <class Table>
std::shared_ptr<typename NP::RecordTraits<Table>::Record> DecodeNested(const NP::NetList<uint8_t>& bytes,
                                                                       const char* what) {
  // A null result means the bytes did not decode. Callers skip that one record and go on with the
  // rest of the list.
  auto record = NP::Decode<Table>(bytes.Items());
  if (!record) MyDebug::LogErrorFormat("Arena {0} dropped: not a valid buffer", {std::string(what)});
  return record;
}

// A round report: a capped Brotli stream of one buffer; a bad one is logged and dropped.
std::shared_ptr<NP::sNetArenaRoundInfoT> DecodeRound(const NP::sNetWebArenaRoundInfoT& round) {
  try {
    // The reader reports a bad stream by throwing; the catch below turns that into the same null
    // that DecodeNested gives.
    return NP::ReadCompressedNestedBuffer<NP::sNetArenaRoundInfo>(round.ReportInfoCompress.Items(),
                                                                  NP::kMaxNestedBufferBytes);
  } catch (const std::exception& e) {
    MyDebug::LogErrorFormat("Arena round report dropped: {0}", {std::string(e.what())});
    return nullptr;
  }
}

}  // namespace

// ---- Construction and properties ----------------------------------------------------------

cArenaData::cArenaData() = default;

// Reading the count also rolls the day over, so the getter changes state. With 3 rematches used
// and the reset time just passed, the first read sets the count to 0, moves the reset time on and
// returns 0.
uint16_t cArenaData::RematchingCnt() {
  // The minimum date marks a reset time not yet set. Without this step the check below would be
  // true on the first read and would wipe a count already stored.
  if (_rematchingCntResetTime == runtime::DateTime::MinValue())
    _rematchingCntResetTime = Utils::SetResetTime(eNetShopBuylimitResetType::DAY, 1);
  if (runtime::DateTime::UtcNow() >= _rematchingCntResetTime) {
    // Logged before the reset, so the line shows the old time and the old count.
    MyDebug::Log(
        [&] {
          return runtime::Format("Arena rematch reset: {0} count {1}",
                                 {_rematchingCntResetTime.ToString("yyyy-MM-dd HH:mm:ss"), _rematchingCnt});
        },
        kArenaLogColor);
    UpdateRematchingResetTime();
  }
  return _rematchingCnt;
}

// Leaves the reset time alone; a stored count lasts until RematchingCnt sees that time pass.
void cArenaData::SetRematchingCnt(uint16_t value) {
  _rematchingCnt = value;
  MyDebug::Log([&] { return runtime::Format("Arena RematchingCnt = {0}", {value}); }, kArenaLogColor);
}

// Count and reset time change together. Clearing only the count would leave a past reset time, and
// each later read would clear it again.
void cArenaData::UpdateRematchingResetTime() {
  _rematchingCnt = 0;
  _rematchingCntResetTime = Utils::SetResetTime(eNetShopBuylimitResetType::DAY, 1);
}

int32_t cArenaData::_arenaBattleRematchCnt() const { return ArenaSystemInt("ARENA_BATTLE_REMATCH_MAX", 5); }

std::shared_ptr<tbl::cArenaModeTable_Record> cArenaData::CurrentTable() const {
  std::shared_ptr<tbl::cArenaModeTable_Record> found;
  // The walk does not stop at a match, so the test on `found` is what keeps the first NORMAL row
  // rather than the last.
  detail::ForEachRow(TM::arenaModeTable(), [&](const auto& r) {
    if (!found && r && r->ARENA_MODE_TYPE == eNetArenaModeType::NORMAL) found = r;
  });
  return found;
}

// Null without a NORMAL mode row or a data manager; RefreshFreeTicket leaves everything as it is
// in that case.
std::shared_ptr<INonItem> cArenaData::FreeTicket() const {
  const auto mode = CurrentTable();
  auto* dm = DataManager::inst();
  if (!mode || !dm) return nullptr;
  return dm->inventoryData().GetNonInvenItem(mode->TICKET_ITEM_INDEX);
}

// Being in a party is what rules the arena out; without a data manager the answer is yes.
bool cArenaData::IsPlayableArena() const {
  auto* dm = DataManager::inst();
  return !dm || !dm->PartyData().HasParty();
}

int32_t cArenaData::ARENA_POINT_MAX() {
  // Zero stands for "not read yet". A value found once is kept for the life of the model, while a
  // missing key is looked up again on the next call.
  if (_arenaPointMax == 0) _arenaPointMax = ArenaSystemInt("ARENA_POINT_DAILY_MAX", 0);
  return _arenaPointMax;
}

int32_t cArenaData::SeasonResultCount() const { return ArenaSystemInt("ARENA_RESULT_COUNT", 0); }

int32_t cArenaData::ARENA_RANKING_INFO_REFRESH_TIME() const {
  // Milliseconds in both cases; SendPK_Ranking turns them into seconds.
  return _seasonTable ? _seasonTable->ARENA_RANKING_INFO_REFRESH_TIME : kDefaultRankingRefreshMs;
}

// Keeps the fraction and goes negative once the season has ended, so callers must expect values
// below zero.
double cArenaData::RemainTimeSec() const {
  return static_cast<double>((SeasonEndTime - runtime::DateTime::UtcNow()).Ticks()) / kTicksPerSecond;
}

double cArenaData::MaxRemainTimeSec() const {
  return static_cast<double>((SeasonEndTime - SeasonStartTime).Ticks()) / kTicksPerSecond;
}

void cArenaData::ForgetAccount() {
  // Clearing the refresh times matters as much as clearing the lists: with the old times kept, the
  // next account would be held back from asking and would be shown the emptied data.
  RefreshTotalRankTime = 0.0f;
  RefreshArenaInfo = 0.0f;
  RefreshHistoryInfo = 0.0f;
  TotalRankings.clear();
  GradeRankings.clear();
  FriendRankings.clear();
  RankNo = 0;
  RankRate = 0.0f;
  RankStep = eNetArenaRankStep::NONE;
  // NONE lets the next battle result fill this field again, as RecvPkt_ArenaBattleResult writes it
  // only then.
  preRankStep = eNetArenaRankStep::NONE;
  RankPoint = 0;
  Win = Lose = Streak = 0;
  EarnArenaPointDaily = 0;
  FesoCount = 0;
  BattleReports.clear();
  _myDeckInfo.clear();
}

// ---- Lobby, matching, rematch and battle start ---------------------------------------------

void cArenaData::SendPK_ArenaLobbyEnter(bool isForce, bool autoSend_, std::function<void()> action_) {
  const float now = engine::Time::realtimeSinceStartup();
  // Held back, the caller still gets its callback at once, over the data from the last reply.
  // After a request at 100 s, an unforced call goes out again only past 160 s.
  if (!isForce && RefreshArenaInfo >= now) {
    if (action_) action_();
    return;
  }
  // Set before sending, so a second call made while the reply is under way does not send another
  // request.
  RefreshArenaInfo = now + kLobbyRefreshSeconds;
  auto* dm = DataManager::inst();
  const uint32_t serverId = dm ? static_cast<uint32_t>(dm->ServerId()) : 0;
  NetworkManager::inst().HttpArena().SendArenaLobbyEnter(
      serverId, [this, autoSend_, action_ = std::move(action_)](const NP::BaseHttpClient::PPResult& result) {
        const auto reply = result.Get<C2ARS::sNetRecv_ArenaLobbyEnterT>();
        // Captures by reference, which holds because it is called only inside this handler. The
        // callback runs on each way out but one, the refusal with the lobby open.
        const auto finish = [&] {
          if (action_) action_();
        };
        // A body that did not decode is passed in as an error too. The code below uses the reply
        // without a null check and relies on this return.
        if (Utils::OpenHttpErrorCode({result.ErrorCode, reply != nullptr, eWebServerType::ARENA})) return finish();
        MyDebug::Log(
            [&] {
              std::string text = "RecvPk_ArenaLobbyEnter : ";
              C2ARS::AppendLogText(text, *reply);
              return text;
            },
            kArenaLogColor);
        if (reply->ResultType != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->ResultType);
          if (ModelServices::Windows().HasOpenWindow(kLobbyWindow)) {
            // With the lobby open, a refusal sends the player back out instead of running the
            // callback. Clearing the time lets the next entry ask the server at once.
            RefreshArenaInfo = 0.0f;
            if (_screens) _screens->LobbyBack();
            return;
          }
          return finish();
        }
        SeasonUid = reply->SeasonUid;
        _seasonTable = Row(TM::arenaSeasonTable(), SeasonUid);
        // With an unknown season the first table row stands in, so that dates and refresh time
        // have a source. SeasonUid keeps the server's value.
        if (!_seasonTable) {
          detail::ForEachRow(TM::arenaSeasonTable(), [&](const auto& r) {
            if (!_seasonTable) _seasonTable = r;
          });
          MyDebug::LogErrorFormat("RecvPk_ArenaLobbyEnter : Not find SeasonTable : {0}", {SeasonUid});
        }
        // Compares rows with SeasonUid, so it has to come after that is set. It gives null when
        // the uid is not in the table.
        NextSeasonTableData = GetNextValue();
        RankNo = reply->RankNo;
        RankStep = reply->RankStep;
        RankRate = reply->RankRate;
        RankPoint = reply->RankPoint;
        Win = reply->Win;
        Lose = reply->Lose;
        Streak = reply->Streak;
        // Without any season row the dates held before stay in place.
        if (_seasonTable) {
          SeasonEndTime = SeasonDate(_seasonTable->DATE_SEASON_END);
          SeasonStartTime = SeasonDate(_seasonTable->DATE_SEASON_START);
        }
        // Looks the tier up from the points and rank stored just above, and before the event, so
        // that the screens redraw with the new tier.
        CurrentRankTable = GetRankTable(RankPoint, RankNo);
        if (auto* bus = ArenaBus()) bus->OnCallEvent(eEventType::ARENA_UI_UPDATE);
        // An automatic entry does not open the season popup, even on the first visit; it goes to
        // the tutorial check like a normal one.
        if (reply->IsSeasonFirstEnter && !autoSend_) {
          ModelServices::Windows().OpenWindow("UIPopup_PvPSeason", engine::AnyList{});
        } else {
          OpenArenaTutorial();
        }
        finish();
      });
}

// Tells whether the player has enough time left in a time-limited map to start matching. Outside
// such a map the answer is yes, and a missing table row gives no.
bool cArenaData::IsValidSendPktTime() const {
  auto* dm = DataManager::inst();
  if (!dm || !dm->IsCurZoneLimit()) return true;
  const int64_t limitMinutes = ArenaSystemInt("ARENA_CANNOT_USE_TIME_INSTANCE", 1);
  const int64_t mapIndex = dm->CurMapIndex();
  const auto map = Row(TM::mapBasicTable(), mapIndex);
  if (!map) {
    MyDebug::LogErrorFormat("Not Found MapBasicTable Index : {0}", {mapIndex});
    return false;
  }
  const int64_t limitIndex = map->mapLimitIndex;
  const auto now = runtime::DateTime::UtcNow();
  // The remaining time held for this map limit is used first; the opening hours further down serve
  // only when there is no entry for it.
  if (const auto* info = dm->MapLimitTimeInfoList().Find(limitIndex); info && *info) {
    // Seconds against minutes: with a limit of 1 minute, 60 seconds left is refused and 61 goes on
    // to the next check.
    if ((*info)->RemainLimitTimeSec <= limitMinutes * 60) return false;
    const auto limit = Row(TM::mapLimitTable(), limitIndex);
    if (!limit) {
      MyDebug::LogErrorFormat("Not Found mapLimitTable Index : {0}", {mapIndex});
      return false;
    }
    // A weekly limit must also stay clear of the daily reset time; for other types the remaining
    // time alone decides.
    if (limit->MAP_LIMIT_TYPE != eNetMapLimitType::WEEKLY_LIMIT) return true;
    const auto reset = Utils::SetResetTime(eNetShopBuylimitResetType::DAY, 1);
    const double minutes = static_cast<double>((reset - now).Ticks()) / (60.0 * kTicksPerSecond);
    return !(minutes < static_cast<double>(limitMinutes));
  }
  // No time entry is held, so the closing time is worked out from the map's opening hours.
  const auto key = Row(TM::mapLimitKeyTable(), limitIndex, int64_t{1});
  if (!key) {
    MyDebug::LogErrorFormat("Not Found mapLimitKeyTable Key : {0}", {limitIndex});
    return false;
  }
  // A window may run past midnight: the hours count on from today's date.
  int64_t closeHour = static_cast<int64_t>(key->OPEN_TIME_01) + key->KEEP_HOUR_01;
  // The first window is over, so the second counts. Opening at 20 for 6 hours gives 26, which
  // AddHours below turns into 02:00 of the next day.
  if (closeHour < now.Hour()) closeHour = static_cast<int64_t>(key->OPEN_TIME_02) + key->KEEP_HOUR_02;
  const auto close = now.Date().AddHours(static_cast<double>(closeHour));
  const double minutes = static_cast<double>((close - now).Ticks()) / (60.0 * kTicksPerSecond);
  // Here the limit itself is not enough: with a limit of 1, exactly one minute to closing is
  // refused.
  if (minutes > static_cast<double>(limitMinutes)) return true;
  MyDebug::LogErrorFormat("Not Found MapLimitTimeInfoList Key : {0}", {limitIndex});
  return false;
}

void cArenaData::SendNetArenaMatching() {
  // Checked on the client before anything is sent; the message names the limit in minutes.
  if (!IsValidSendPktTime()) {
    Utils::OpenMsg("MSG_ARENA_CANNOT_USE_TIME_INSTANCE", {ArenaSystemInt("ARENA_CANNOT_USE_TIME_INSTANCE", 0)});
    return;
  }
  auto* dm = DataManager::inst();
  const uint32_t serverId = dm ? static_cast<uint32_t>(dm->ServerId()) : 0;
  NetworkManager::inst().HttpArena().SendArenaMatching(serverId, [this](const NP::BaseHttpClient::PPResult& result) {
    const auto reply = result.Get<C2ARS::sNetRecv_ArenaMatchingT>();
    if (Utils::OpenHttpErrorCode({result.ErrorCode, reply != nullptr, eWebServerType::ARENA})) return;
    if (Utils::OpenErrorMsg(reply->ResultType)) return;
    // Stored even if the lobby has been closed meanwhile. ShowMatchInfo gets the stored copy, so
    // the assignment has to come first.
    _vsDeckInfo = *reply;
    if (_screens && ModelServices::Windows().HasOpenWindow(kLobbyWindow)) _screens->ShowMatchInfo(_vsDeckInfo);
  });
}

void cArenaData::SendArenaRematching() {
  // The count rises only after the server has accepted the rematch; an error reply shows its
  // message and leaves both the count and the screen alone.
  statedetail::SendOrRefuse<C2S::sNetRecv_ArenaRematchingT>(
      [](NetworkManager& nm, auto cb) { nm.SendArenaRematching(std::move(cb)); },
      [this](std::shared_ptr<C2S::sNetRecv_ArenaRematchingT> reply) {
        if (Utils::OpenErrorMsg(reply->Result)) return;
        if (_screens) _screens->ClickReadyBattleStart();
        // Goes through the getter so that a reset that fell due since the last read is applied
        // first: 4 used before the reset becomes 1, not 5.
        SetRematchingCnt(static_cast<uint16_t>(RematchingCnt() + 1));
      });
}

// Offers another opponent for a price while rematches are left. Once the limit is reached it shows
// a plain dialog instead, and `result_` is never called.
void cArenaData::ShowPopupTargetChange(std::function<void(bool)> result_, const std::string& contents_) {
  const int32_t used = RematchingCnt();
  const int32_t limit = _arenaBattleRematchCnt();
  if (used >= limit) {
    DialogSetup setup;
    setup.title = TM::GetLocalizeString(kPopupTitle);
    setup.contents = TM::GetLocalizeString(contents_);
    setup.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
    setup.buttonTexts = {TM::GetLocalizeString("UI_CANCEL_BUTTON"), TM::GetLocalizeString("UI_OK_BUTTON")};
    // Both buttons do the same here: they close the dialog.
    setup.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
    Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));
    return;
  }
  // The text is given the number left: 2 used out of 5 shows 3.
  OpenCostPopup(TM::GetLocalizeString(contents_, {limit - used}),
                ArenaSystemLong("ARENA_BATTLE_REMATCH_REQUIRE_VALUE", 0), std::move(result_));
}

void cArenaData::ShowPopupUseFeso(std::function<void(bool)> result_, const std::string& contents_, int64_t feso_) {
  OpenCostPopup(TM::GetLocalizeString(contents_), feso_, std::move(result_));
}

void cArenaData::RefreshFreeTicket(int64_t ticketCount) {
  const auto ticket = FreeTicket();
  if (!ticket) return;
  // The charge countdown goes on where it was: now plus what was left of it.
  const int64_t remain = runtime::FloatToInt64(ticket->GetRemainTime());
  // The wrapping add keeps an extreme remaining time from being a signed overflow, which C++
  // leaves undefined.
  const int64_t chargeAt = runtime::WrapAdd(runtime::DateTime::UtcNow().ToUnixSeconds(), remain);
  ticket->Apply(ticket->GetIndex(), ticketCount, chargeAt);
}

void cArenaData::SendArenaBattleStart(bool isFeso, bool isSkip) {
  auto* dm = DataManager::inst();
  float healPer = 0.0f, spPer = 0.0f;
  if (dm) {
    // The sliders hold whole numbers and the request takes fractions: 70 is sent as 0.7. Without a
    // data manager both go out as 0.
    healPer = static_cast<float>(dm->OptionData().GetSliderOptionValue(eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_HP)) * 0.01f;
    spPer = static_cast<float>(dm->OptionData().GetSliderOptionValue(eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_SP)) * 0.01f;
  }
  NP::NetList<std::shared_ptr<NP::sNetArenaDeckSaveInfoT>> decks;
  decks.AssignEmpty();
  // DeckDataToRedisInfo builds new records, so they can be moved into the request without touching
  // the player's own decks.
  for (auto& d : DeckDataToRedisInfo()) decks.push_back(std::move(d));
  // The sending lambda captures the locals by reference and moves the decks out, so it must run
  // before this method returns, and once at most. The reply lambda runs later and therefore takes
  // its values by copy.
  statedetail::SendOrRefuse<C2S::sNetRecv_ArenaBattleStartT>(
      [&](NetworkManager& nm, auto cb) { nm.SendArenaBattleStart(isFeso, healPer, spPer, std::move(decks), std::move(cb)); },
      [this, isSkip](std::shared_ptr<C2S::sNetRecv_ArenaBattleStartT> reply) {
        if (reply->Result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->Result);
          // The skip popup was waiting for this battle, which will not take place.
          if (ModelServices::Windows().HasOpenWindow(kSkipWindow)) ModelServices::Windows().CloseWindow(kSkipWindow, false);
          // A refusal in place of the reply, the server's or the client's,
          // carries no counts.
          if (IsRefusal()) return;
          // A refusal that is the server's own reply still carries the current counts, so ticket
          // and Feso are brought up to date here too.
          FesoCount = reply->DailyFesoCnt;
          RefreshFreeTicket(reply->ArenaTicketCnt);
          return;
        }
        // Marks the new battle as having no result yet; RecvPkt_ArenaBattleResult sets it again.
        // It is cleared before the arena opens, so the scene does not start with the last battle's
        // flag.
        IsRecvResult = false;
        FesoCount = reply->DailyFesoCnt;
        RefreshFreeTicket(reply->ArenaTicketCnt);
        // A skipped battle loads no scene; its result comes in through RecvPkt_ArenaBattleResult
        // as for a played one.
        if (!isSkip) OpenArenaWorld();
      });
}

void cArenaData::RecvPkt_ArenaBattleResult(const C2S::sNetRecv_NtfyArenaBattleResultT& recvPkt) {
  if (preRankStep == eNetArenaRankStep::NONE) preRankStep = recvPkt.RankStep;
  // The whole packet is kept for the result screen, while the single fields below update what the
  // lobby reads.
  BattleResult = recvPkt;
  IsRecvResult = true;
  RankPoint = recvPkt.RankPoint;
  RankNo = recvPkt.RankNo;
  RankRate = recvPkt.RankRate;
  RankStep = recvPkt.RankStep;
  Win = recvPkt.Win;
  Lose = recvPkt.Lose;
  Streak = recvPkt.Streak;
  EarnArenaPointDaily = recvPkt.DailyPoint;
  // ArenaPoint goes to the currency balance; DailyPoint above is what was earned today, a separate
  // number.
  if (auto* dm = DataManager::inst()) dm->SetServerCurrencyCount(eNetCurrencyType::ARENA_POINT, recvPkt.ArenaPoint);
  // Raised last, since listeners may read the rank, the score and the currency at once.
  if (auto* bus = ArenaBus()) bus->OnCallEvent(eEventType::ARENA_RECV_RESULT);
}

void cArenaData::RecvPkt_NtfyArenaLobbyEnter(const C2S::sNetRecv_NtfyArenaLobbyEnterT& recvPkt) {
  EarnArenaPointDaily = recvPkt.DailyPoint;
  if (auto* bus = ArenaBus()) bus->OnCallEvent(eEventType::ARENA_UI_UPDATE);
}

void cArenaData::RecvPkt_NtfyArenaBattleError(const C2S::sNetRecv_NtfyArenaBattleErrorT& recvPkt) {
  // The battle did not go through, so the server's counts replace those taken over at battle
  // start.
  RefreshFreeTicket(recvPkt.ArenaTicketCnt);
  FesoCount = recvPkt.DailyFesoCnt;
}

std::shared_ptr<tbl::cMapBasicTable_Record> cArenaData::ArenaWorldMap() const {
  // Two steps, from the mode row to its map row. The log tells which of the two is missing, and
  // the player gets a message, so callers need not show one.
  const auto mode = Row(TM::arenaModeTable(), _curArenaModeType);
  const auto map = mode ? Row(TM::mapBasicTable(), mode->MAP_INDEX) : nullptr;
  if (map) return map;
  MyDebug::LogErrorFormat("Arena world not opened: no {0} row for mode {1}",
                          {std::string(mode ? "map" : "mode"), static_cast<int>(_curArenaModeType)});
  Utils::OpenErrorMsg(eNetResultType::NOT_FOUND_TABLE);
  return nullptr;
}

bool cArenaData::OpenArenaWorld() {
  // A battle of the player's own is not a replay.
  _replayMapIndex = 0;
  const auto map = ArenaWorldMap();
  if (!map) return false;
  // The loading window goes up before events are muted and the map is switched, so the change
  // happens behind it.
  ModelServices::Windows().OpenWindow("UIPanel_LoadingMain", engine::AnyList{});
  if (auto* bus = ArenaBus()) {
    bus->SetIsAppearEventObservable(false);
    bus->SetIsBuffItemEventObservable(false);
  }
  // Must run before the scene is opened and before the return: PrepareReplay reads the current map
  // index right after this call.
  if (auto* dm = DataManager::inst()) dm->UpdateMapInfos(*map);
  if (auto* scenes = SceneManager::inst())
    scenes->OpenScene(eSceneType::GAME_04_INSTANCE, true, engine::AnyList{engine::Any(map->MAP_INDEX)});
  return true;
}

void cArenaData::OpenArenaTutorial() {
  auto* dm = DataManager::inst();
  // Shown only until the tutorial is saved as done, so calling this on each lobby entry is
  // harmless.
  if (!dm || dm->IsTutorialState(Types::eTutorialSaveType::Arena)) return;
  // At once: the queue serves only over the field HUD, and the tutorial
  // points at the lobby.
  if (auto* ui = dm->Services().ui) ui->OpenTutorialUIEffectWindow("UITutorial_Quest_19_Pvp", Types::eTutorialSaveType::Arena);
}

bool cArenaData::PrepareReplay(const std::shared_ptr<NP::sNetArenaHistoryT>& history) {
  // Without the arena's map the model keeps what it held: no half-prepared replay.
  if (!history || !ArenaWorldMap()) return false;
  // Shares the record with the caller rather than copying it.
  _curReplayHistoryData = history;
  _arenaRandomSeed = history->RandomSeed;
  // The stored opponent is put into the shape of a matching reply, so code that reads
  // `_vsDeckInfo` works the same for a replay and a live battle.
  C2ARS::sNetRecv_ArenaMatchingT vs;
  vs.VsUserUid = history->VsUserUid;
  vs.VsFamilyName = history->VsFamilyName;
  vs.VsFamilyLevel = history->VsFamilyLevel;
  vs.VsRankStep = history->VsRankStep;
  vs.VsUserDeckInfo = history->VsUserDeckInfo;
  _vsDeckInfo = std::move(vs);
  _myDeckInfo = history->UserDeckInfo.ToVector();
  // OpenArenaWorld clears `_replayMapIndex`, so the index can only be set after it; the other way
  // round IsReplayUnderway would say no.
  if (!OpenArenaWorld()) return false;
  if (auto* dm = DataManager::inst()) _replayMapIndex = dm->CurMapIndex();
  return true;
}

// Zero means no replay. Nothing has to end a replay by hand: once the player is on another map,
// the indexes differ and the answer turns to no.
bool cArenaData::IsReplayUnderway() const {
  const auto* dm = DataManager::inst();
  return _replayMapIndex != 0 && dm && dm->CurMapIndex() == _replayMapIndex;
}

// ---- Seasons and tiers --------------------------------------------------------------------

std::shared_ptr<tbl::cArenaRankTierTable_Record> cArenaData::GetRankTable(int32_t point_, uint32_t ranking_) {
  // Gathered into a list first, because the search below goes through the rows from both ends.
  std::vector<std::shared_ptr<tbl::cArenaRankTierTable_Record>> rows;
  detail::ForEachRow(TM::arenaRankTable(), [&](const auto& r) {
    if (r) rows.push_back(r);
  });
  // The tiers given by ranking are looked for from the table's end, and the walk stops at the
  // first row of another kind or with too high a point minimum. With rows for ranks 11 to 100 and
  // then 1 to 10, both from 3000 points, rank 50 with 3200 points skips the last row and takes the
  // one before it.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const auto& r = *it;
    if (r->RANK_JUDGE_TYPE != eNetArenaRankJudgeType::USER_RANKING || r->RANK_MIN_VALUE > point_) break;
    const int64_t ranking = ranking_;
    if (r->RANKING_MIN_VALUE <= ranking && ranking <= r->RANKING_MAX_VALUE) return r;
  }
  // Otherwise the points decide, and this needs the rows sorted by rising maximum. With maxima 999
  // and 1999, 1200 points passes the first row and takes the second.
  for (const auto& r : rows) {
    // The point tiers must come first in the table; meeting another kind of row here means no tier
    // fits.
    if (r->RANK_JUDGE_TYPE != eNetArenaRankJudgeType::RANK_POINT) return nullptr;
    if (r->RANK_MAX_VALUE < point_) continue;
    return r;
  }
  return nullptr;
}

std::shared_ptr<tbl::cArenaRankTierTable_Record> cArenaData::GetNextRankData(int32_t point_, uint32_t ranking_) const {
  const auto current = GetRankTable(point_, ranking_);
  const auto* table = TM::arenaRankTable();
  // No current tier means there is no place in the table from which to look for the next.
  if (!current || !table) return nullptr;
  return table->GetNextTableData(current->RANK_INDEX);
}

std::shared_ptr<tbl::cArenaSeasonTable_Record> cArenaData::GetNextValue() const {
  // "Next" means the row after the current season in table order; dates are not compared. Null
  // when the current season is the last row or is not found.
  bool foundCurrent = false;
  std::shared_ptr<tbl::cArenaSeasonTable_Record> next;
  detail::ForEachRow(TM::arenaSeasonTable(), [&](const auto& r) {
    if (next || !r) return;
    if (foundCurrent) {
      next = r;
    } else if (r->SEASON_INDEX == SeasonUid) {
      foundCurrent = true;
    }
  });
  return next;
}

// ---- Battle reports -----------------------------------------------------------------------

cArenaData::BattleReport::BattleReport(std::shared_ptr<NP::sNetArenaHistoryT> data) : _data(std::move(data)) {
  // An empty record takes the place of null, so the report's other methods can use `_data` without
  // a check.
  if (!_data) _data = std::make_shared<NP::sNetArenaHistoryT>();
  for (const auto& deck : _data->VsUserDeckInfo.Items()) {
    if (!deck) continue;
    const auto basic = DecodeNested<NP::sNetArenaDeckBasicInfo>(deck->DeckBasicInfo, "opponent deck");
    if (!basic) continue;
    for (const auto& hero : basic->Chars.Items()) {
      if (!hero) continue;
      // Only the index and the level are carried over; the other fields of the entry keep their
      // defaults.
      auto entry = std::make_shared<NP::sNetArenaCharacterBasicInfoT>();
      entry->Idx = hero->Idx;
      entry->Level = hero->Level;
      CharList.push_back(std::move(entry));
    }
  }
}

std::string cArenaData::BattleReport::PlayTimeString() const {
  const int64_t s = SecondsSince(_data->StartDate);
  const char* key = "UI_PVP_BATTLE_RECORD_PASS_TIME1";
  int64_t value = s;
  // Picks the largest unit that fits, and the ranges reach below zero because the server's clock
  // may be ahead. 3725 seconds are 62 minutes, too many, so it shows 1 hour as "01"; 90000 seconds
  // are 25 hours, so it shows 1 day.
  if (s < -59 || s > 59) {
    const int64_t m = s / 60;
    if (m >= -59 && m <= 59) {
      key = "UI_PVP_BATTLE_RECORD_PASS_TIME2";
      value = m;
    } else if (const int64_t h = s / 3600; h >= -23 && h <= 23) {
      key = "UI_PVP_BATTLE_RECORD_PASS_TIME3";
      value = h;
    } else {
      key = "UI_PVP_BATTLE_RECORD_PASS_TIME4";
      value = s / 86400;
    }
  }
  return TM::GetLocalizeString(key, {runtime::Format("{0:00}", {value})});
}

// Escaped only for display. FamilyName itself stays raw, because ChangeFamilyName compares it with
// the plain name.
std::string cArenaData::RankInfo::FamilyNameRichText() const { return EscapeRichText(FamilyName); }

void cArenaData::AddResult(std::shared_ptr<NP::sNetArenaHistoryT> battleReport_) {
  BattleReports.push_back(std::make_shared<BattleReport>(std::move(battleReport_)));
}

void cArenaData::ApplyHistory(const C2ARS::sNetRecv_ArenaHistoryT& reply) {
  // The reply replaces the whole list. Stored battles that do not decode are left out, so there
  // may be fewer reports than entries sent.
  BattleReports.clear();
  for (const auto& entry : reply.Historys.Items()) {
    if (!entry) continue;
    if (auto history = DecodeNested<NP::sNetArenaHistory>(entry->Compressed, "stored battle")) AddResult(std::move(history));
  }
}

void cArenaData::SendPk_ArenaHistory(std::function<void()> action_) {
  const float now = engine::Time::realtimeSinceStartup();
  // The same hold-back as for the lobby, with 10 seconds; the exact moment itself still counts as
  // too early.
  if (!(RefreshHistoryInfo < now)) {
    if (action_) action_();
    return;
  }
  RefreshHistoryInfo = now + kHistoryRefreshSeconds;
  MyDebug::Log("SendPk_ArenaHistory", kArenaLogColor);
  NetworkManager::inst().HttpArena().SendArenaHistory(
      [this, action_ = std::move(action_)](const NP::BaseHttpClient::PPResult& result) {
        MyDebug::Log([&] { return runtime::Format("RecvPk_ArenaHistory : {0}", {result.ErrorCode}); }, kArenaLogColor);
        const auto reply = result.Get<C2ARS::sNetRecv_ArenaHistoryT>();
        if (!Utils::OpenHttpErrorCode({result.ErrorCode, reply != nullptr, eWebServerType::ARENA})) {
          MyDebug::Log(
              [&] {
                return runtime::Format("RecvPk_ArenaHistory result:{0} Historys count:{1}",
                                       {EnumNameeNetResultType(reply->ResultType), reply->Historys.size()});
              },
              kArenaLogColor);
          // On an error result the reports already held stay; the callback below runs either way.
          if (!Utils::OpenErrorMsg(reply->ResultType)) ApplyHistory(*reply);
        }
        if (action_) action_();
      });
}

// ---- Rankings -----------------------------------------------------------------------------

void cArenaData::ApplyRanking(const C2ARS::sNetRecv_ArenaRankingTop50T& reply) {
  // Replaces the list as a whole, in the order in which the server sent the rankers.
  TotalRankings.clear();
  for (const auto& ranker : reply.RankerList.Items()) {
    if (!ranker) continue;
    auto info = std::make_shared<RankInfo>();
    info->Ranking = ranker->RankNo;
    info->RankPoint = ranker->RankPoint;
    info->FamilyName = ranker->FamilyName.value_or("");
    for (const auto& deck : ranker->RankDeckInfo.Items()) {
      if (!deck) continue;
      const auto basic = DecodeNested<NP::sNetArenaDeckBasicInfo>(deck->DeckBasicInfo, "ranking deck");
      // A deck that does not decode is dropped, so a position in DeckData need not be the deck's
      // position in the reply.
      if (!basic) continue;
      RankInfoDeckData data;
      for (const auto& hero : basic->Chars.Items()) {
        if (!hero) continue;
        data.BattlePower += hero->BattlePower;  // unsigned: wraps as the server's sum does
        // Shares the decoded hero record instead of copying it, which keeps the record alive after
        // the reply is gone.
        data.CharList.push_back(hero);
      }
      data.PetIndex = basic->PetIndex;
      data.FormationIndex = basic->FormationIndex;
      data.FormationLevel = basic->FormationLevel;
      info->DeckData.push_back(std::move(data));
    }
    TotalRankings.push_back(std::move(info));
  }
}

void cArenaData::SendPK_Ranking(RANK_TYPE type_, std::function<void(RANK_TYPE)> action_) {
  // This refresh time is kept on a different clock from those of lobby and history, so it must not
  // be compared with them.
  const float now = engine::Time::time();
  // Only the total ranking has a request here; the other types are answered at once with what the
  // model holds.
  if (type_ != RANK_TYPE::Total || !(RefreshTotalRankTime < now)) {
    if (action_) action_(type_);
    return;
  }
  // Milliseconds to seconds: 600000 gives a wait of 600.
  RefreshTotalRankTime = now + static_cast<float>(ARENA_RANKING_INFO_REFRESH_TIME()) * 0.001f;
  // Both handlers need the callback, so each takes its own copy; moving it into the first would
  // leave the second with none.
  NetworkManager::inst().HttpArena().SendArenaRankingTop50(
      [this, type_, action_](const NP::BaseHttpClient::PPResult& result) {
        const auto reply = result.Get<C2ARS::sNetRecv_ArenaRankingTop50T>();
        // A reply that does not decode says so as an empty one does; the
        // rankings shown stay, and the next look asks again.
        if (!reply) RefreshTotalRankTime = 0.0f;
        // The order matters: the HTTP check must have turned a missing reply away before the last
        // test reads its ResultType.
        if (result.ErrorCode == 200 && !Utils::OpenHttpErrorCode({result.ErrorCode, reply != nullptr, eWebServerType::ARENA}) &&
            !Utils::OpenErrorMsg(reply->ResultType))
          ApplyRanking(*reply);
        if (action_) action_(type_);
      },
      // Not answered: told by its transport; the next look asks again.
      [this, type_, action_](const NP::BaseHttpClient::PPResult&) {
        RefreshTotalRankTime = 0.0f;
        if (action_) action_(type_);
      });
}

void cArenaData::ChangeFamilyName(const std::string& prevName, const std::string& newName) {
  for (const auto& r : GradeRankings)
    if (r && r->FamilyName == prevName) {
      r->FamilyName = newName;
      break;
    }
  for (const auto& r : BattleReports)
    if (r && r->FamilyName() == prevName) {
      r->SetFamilyName(newName);
      break;
    }
}

// ---- Contribution window ------------------------------------------------------------------

void cArenaData::OpenContribution(const std::vector<std::shared_ptr<NP::sNetArenaRoundInfoT>>& rounds,
                                  ArenaContributionSide home, ArenaContributionSide away) {
  // A round without a report keeps None, so the window can tell it from a lost one.
  ArenaRoundWinners winners{eArenaTeamSide::None, eArenaTeamSide::None, eArenaTeamSide::None};
  for (const auto& round : rounds) {
    if (!round) continue;
    for (const auto& report : round->ReportInfo.Items()) {
      if (!report) continue;
      // Team 1 is the player's side; any other value counts as the opponent's.
      auto& side = report->TeamType == 1 ? home : away;
      // The lists are keyed by round number from 0. A report for a round without a list is passed
      // over, and `find` makes sure that no empty one is created.
      const auto list = side.find(round->Round);
      if (list == side.end()) continue;
      for (const auto& pawn : list->second) {
        // Pawns are matched by hero table index, and the first match takes the report.
        if (!pawn || pawn->GetTableIndex() != report->CharIdx) continue;
        pawn->SetLevel(report->CharLevel);
        // Values are added, not set, so the pawns handed in must be new ones; using them a second
        // time would count the damage twice.
        pawn->AddContributionValue(eContributionType::AttackDamage, report->DamagePoint);
        pawn->AddContributionValue(eContributionType::HealValue, report->HealPoint);
        pawn->AddContributionValue(eContributionType::HitDamage, report->HitPoint);
        break;
      }
    }
    // Three rounds at most; a round number past them has no winner slot.
    if (round->Round < winners.size()) winners[round->Round] = round->IsWin ? eArenaTeamSide::Home : eArenaTeamSide::Away;
  }
  // The window gets its arguments by position: home, away, winners.
  ModelServices::Windows().OpenWindow("UIPopup_PvPContribution",
                                      engine::AnyList{engine::Any(std::move(home)), engine::Any(std::move(away)),
                                                      engine::Any(winners)});
}

// The cost prompt closes itself before it answers.
void cArenaData::OpenCostPopup(std::string contents, int64_t amount, std::function<void(bool)> result) {
  CostPopupSetup setup;
  setup.title = TM::GetLocalizeString(kPopupTitle);
  setup.contents = std::move(contents);
  setup.currencyType = kFesoCurrency;
  setup.amount = amount;
  setup.onClickAction = std::move(result);
  Utils::Popups().OpenCostPopup(std::move(setup));
}

namespace {
// The family uid lets the popup redraw a side whose family is renamed.
std::shared_ptr<cOtherPawnData> ContributionPawn(int64_t tableIndex, uint64_t familyUid, const std::string& familyName,
                                                 int32_t level) {
  // A new pawn for each hero and round, so that what is added in one round does not show up in
  // another.
  auto pawn = cOtherPawnData::New();
  // OpenContribution finds the pawn again by this index, so it must be the hero's table index and
  // not its uid.
  pawn->SetDymmyTableIndex(tableIndex);
  pawn->SetFamilyUid(familyUid);
  pawn->SetFamilyName(familyName);
  pawn->SetLevel(level);
  return pawn;
}
}  // namespace

// The report right after a battle: the player's side comes from the current decks, the opponent's
// from the round reports themselves.
void cArenaData::OpenBattleReportWindow(const std::vector<std::shared_ptr<NP::sNetArenaRoundInfoT>>& roundInfos_) {
  auto* dm = DataManager::inst();
  ArenaContributionSide home, away;
  if (dm) {
    const auto decks = dm->ArenaDeckInfo();
    for (size_t i = 0; i < decks.size(); ++i) {
      std::vector<std::shared_ptr<cOtherPawnData>> list;
      if (decks[i])
        for (const auto& entry : decks[i]->CharInfo.Items()) {
          const auto hero = entry ? dm->GetHaveCharacterData(entry->CharUid) : nullptr;
          if (hero) list.push_back(ContributionPawn(hero->TableIndex(), dm->FamilyUid(), dm->FamilyName(), hero->Level()));
        }
      // Decks past the last round fought are dropped: three decks and two rounds fill keys 0 and
      // 1.
      if (i < roundInfos_.size()) home[static_cast<int32_t>(i)] = std::move(list);
    }
  }
  // Set by the last matching reply or replay, so this must run before another match overwrites it.
  const std::string vsName = _vsDeckInfo.VsFamilyName.value_or("");
  const uint64_t vsUid = _vsDeckInfo.VsUserUid;
  for (size_t i = 0; i < roundInfos_.size(); ++i) {
    std::vector<std::shared_ptr<cOtherPawnData>> list;
    if (roundInfos_[i])
      for (const auto& report : roundInfos_[i]->ReportInfo.Items())
        if (report && report->TeamType == 2 && report->CharIdx > 0)
          list.push_back(ContributionPawn(report->CharIdx, vsUid, vsName, report->CharLevel));
    // Stored even when empty, so each round has an entry on the opponent's side.
    away[static_cast<int32_t>(i)] = std::move(list);
  }
  OpenContribution(roundInfos_, std::move(home), std::move(away));
}

// The same window for a stored battle, where both sides come from the decks saved in the history.
void cArenaData::OpenBattleReportWindow(const NP::sNetArenaHistoryT& historyData_) {
  std::vector<std::shared_ptr<NP::sNetArenaRoundInfoT>> rounds;
  for (const auto& round : historyData_.RoundInfo.Items())
    if (round)
      if (auto r = DecodeRound(*round)) rounds.push_back(std::move(r));
  auto* dm = DataManager::inst();
  ArenaContributionSide home, away;
  const auto& myDecks = historyData_.UserDeckInfo.Items();
  for (size_t i = 0; i < myDecks.size(); ++i) {
    std::vector<std::shared_ptr<cOtherPawnData>> list;
    const auto basic = myDecks[i] ? DecodeNested<NP::sNetArenaDeckBasicInfo>(myDecks[i]->DeckBasicInfo, "own deck") : nullptr;
    if (basic && dm)
      for (const auto& hero : basic->Chars.Items()) {
        // The saved deck names the player's heroes by uid, so the table index is taken from the
        // hero owned now; a hero no longer owned is left out. The level shown is the saved one, as
        // it was in that battle.
        const auto owned = hero ? dm->GetHaveCharacterData(hero->Uid) : nullptr;
        if (owned) list.push_back(ContributionPawn(owned->TableIndex(), dm->FamilyUid(), dm->FamilyName(), hero->Level));
      }
    if (i < rounds.size()) home[static_cast<int32_t>(i)] = std::move(list);
  }
  const std::string vsName = historyData_.VsFamilyName.value_or("");
  const auto& vsDecks = historyData_.VsUserDeckInfo.Items();
  for (size_t i = 0; i < vsDecks.size(); ++i) {
    std::vector<std::shared_ptr<cOtherPawnData>> list;
    // The opponent's heroes carry their table index in the saved deck, so no look-up among owned
    // heroes is needed.
    const auto basic = vsDecks[i] ? DecodeNested<NP::sNetArenaDeckBasicInfo>(vsDecks[i]->DeckBasicInfo, "opponent deck") : nullptr;
    if (basic)
      for (const auto& hero : basic->Chars.Items())
        if (hero && hero->Idx >= 1) list.push_back(ContributionPawn(hero->Idx, historyData_.VsUserUid, vsName, hero->Level));
    if (i < rounds.size()) away[static_cast<int32_t>(i)] = std::move(list);
  }
  OpenContribution(rounds, std::move(home), std::move(away));
}

// ---- Arena battle power and the battle-start form ------------------------------------------

void cArenaData::MergePVPFormationStat(int64_t formationIndex_, cStatBucket& dictionary_, bool isEmptyCaseAdd_) {
  auto* dm = DataManager::inst();
  // Without a data manager the formation counts as level 1. The level both picks the table row and
  // sets the strength of its passive skills.
  const int32_t level = dm ? dm->FormationData().CurFormationLevel(formationIndex_) : 1;
  const auto formation = Row(TM::arenaFormationTable(), formationIndex_, static_cast<int64_t>(level));
  if (!formation) return;
  // The skills are summed here first, so each stat type reaches the target bucket once, with its
  // total.
  Utils::StatMap scratch;
  for (const int64_t skill : formation->FORMATION_PASSIVE_SKILL_INDEXS) Utils::AddSkillStat(scratch, true, skill, level);
  for (const auto& [type, value] : scratch) dictionary_.Merge(type, value, isEmptyCaseAdd_);
}

std::optional<StatResult> cArenaData::GetDetailStat(cCharacterData* characterData_, int64_t stanceIndex_,
                                                    int64_t petIndex_, int64_t formationIndex_,
                                                    bool isCalculAspdPerValue_) {
  // Stats are worked out for a stance, so a hero without any gives no result rather than a zero
  // one.
  if (!characterData_ || characterData_->StanceDatas().empty()) return std::nullopt;
  cStatBucket character, itemBasic, itemUpgrade, sub;
  characterData_->MergeStat(character, itemBasic, itemUpgrade, sub, stanceIndex_, true, false, true);
  // Pet and formation both go into the `sub` bucket, and they must be in before the total below is
  // calculated.
  DataManager::MergePetStat(petIndex_, sub, true);
  MergePVPFormationStat(formationIndex_, sub, true);
  return DataManager::CalculTotalStatValue(&character, &itemBasic, &itemUpgrade, &sub, stanceIndex_,
                                           characterData_->Level(), cCharacterData::DetailStatTypes(),
                                           isCalculAspdPerValue_);
}

int64_t cArenaData::GetStatBattlePower(cCharacterData* characterData_, int64_t stanceIndex_, int64_t petIndex_,
                                       int64_t formationIndex_) {
  if (!characterData_) {
    MyDebug::LogError("GetStatBattlePower : no character");
    return 0;
  }
  // A hero without stances has no arena stats, so no stat part.
  const auto stats = GetDetailStat(characterData_, stanceIndex_, petIndex_, formationIndex_, true);
  if (!stats) return 0;
  // Scores the finished stats by the battle power table; skills are not part of this number.
  return statroad::HeroStatPart(*stats, statroad::TableBattlePowerRows());
}

int64_t cArenaData::GetBattlePowerArena(cCharacterData* characterData_, int64_t stanceIndex_, int64_t petIndex_,
                                        int64_t formationIndex_) {
  if (!characterData_) {
    MyDebug::LogError("GetBattlePowerArena : no character");
    return 0;
  }
  // The skill part takes no stance, pet or formation, so changing those moves only the stat part.
  return GetStatBattlePower(characterData_, stanceIndex_, petIndex_, formationIndex_) +
         characterData_->GetSkillBattlePower();
}

std::map<eNetDeckContentType, int64_t> cArenaData::_arenaBattlePower() const {
  std::map<eNetDeckContentType, int64_t> table;
  auto* dm = DataManager::inst();
  if (!dm) return table;
  // Decks are numbered by position, starting at ARENA_1. An empty deck still takes its number,
  // with power 0, so later decks keep theirs.
  int32_t key = static_cast<int32_t>(eNetDeckContentType::ARENA_1);
  for (const auto& deck : dm->ArenaDeckInfo()) {
    int64_t sum = 0;
    if (deck)
      for (const auto& entry : deck->CharInfo.Items()) {
        // Deck entries hold only the uid; a hero that is no longer owned adds nothing to the sum.
        const auto hero = entry ? dm->GetHaveCharacterData(entry->CharUid) : nullptr;
        if (hero) sum += GetBattlePowerArena(hero.get(), entry->SkillStance, deck->PetIndex, deck->FormationIndex);
      }
    table[static_cast<eNetDeckContentType>(key)] = sum;
    ++key;
  }
  return table;
}

std::vector<std::shared_ptr<NP::sNetArenaDeckSaveInfoT>> cArenaData::DeckDataToRedisInfo() const {
  std::vector<std::shared_ptr<NP::sNetArenaDeckSaveInfoT>> out;
  auto* dm = DataManager::inst();
  if (!dm) return out;
  for (const auto& deck : dm->ArenaDeckInfo()) {
    // Empty decks are not sent, so the receiver must go by Slot and not by position in the list.
    if (!deck) continue;
    auto save = std::make_shared<NP::sNetArenaDeckSaveInfoT>();
    save->Slot = deck->Slot;
    save->PetIndex = deck->PetIndex;
    save->FormationIndex = deck->FormationIndex;
    const auto powers = _arenaBattlePower();
    // The powers are keyed by deck content type, so the look-up works as long as Slot holds the
    // same number; otherwise 0 is sent.
    const auto power = powers.find(static_cast<eNetDeckContentType>(deck->Slot));
    // The wire field is 32 bits: the low half of the sum, as the original cast gives it.
    save->BattlePower = power == powers.end() ? 0 : static_cast<int32_t>(static_cast<uint32_t>(power->second));
    save->CharInfo.AssignEmpty();
    for (const auto& entry : deck->CharInfo.Items()) {
      if (!entry) continue;
      auto hero = std::make_shared<NP::sNetArenaDeckCharInfoT>();
      hero->CharUid = entry->CharUid;
      hero->SkillStance = entry->SkillStance;
      if (entry->SkillStance == 0)
        MyDebug::Log([&] { return runtime::Format("PVP CHARACTERINFO SKILL STANCE ::: {0}", {entry->SkillStance}); },
                     kArenaLogColor);
      // A hero that is not found among the owned ones is still sent, but without skill priorities.
      if (const auto owned = dm->GetHaveCharacterData(entry->CharUid)) {
        hero->SkillPriorityInfoList.AssignEmpty();
        for (const auto& skill : owned->GetSkillDatas(owned->CurStanceIndex())) {
          if (!skill) continue;
          auto priority = std::make_shared<NP::sNetArenaSkillPriorityInfoT>();
          priority->SkillIdx = skill->TableIndex();
          // Sent as a single byte, so the order values have to stay below 256.
          priority->SkillPriority = static_cast<uint8_t>(skill->SkillPvpOrderType());
          hero->SkillPriorityInfoList.push_back(std::move(priority));
        }
      }
      save->CharInfo.push_back(std::move(hero));
    }
    out.push_back(std::move(save));
  }
  return out;
}

}  // namespace VORN
