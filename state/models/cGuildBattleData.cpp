// The guild battle model: lobby replies, schedule checks, rank tables, the
// block list and the battle's lifecycle.
#include "state/models/cGuildBattleData.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "framework/MyDebug.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/GuildBattlePast.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/models/ModelTables.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/gen/cGuildBattleScheduleTable.h"
#include "tables/gen/cGuildBattleSeasonRewardTable.h"
#include "tables/gen/cGuildBattleSeasonTable.h"
#include "tables/gen/cGuildBattleTierTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceGuildBattleTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace C2S = NetPacket::C2S;
namespace C2WB = NetPacket::C2WB;
using runtime::DateTime;
using statedetail::Bus;

namespace {

constexpr const char* kGuildBattleLogColor = "#FF00FFFF";

// A table that is not loaded reads as 0, which means no shift for the time zone and no length for
// the battle times.
int32_t GuildBattleSystemInt(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

DateTime WithServiceZone(DateTime utc) {
  const int32_t hours = GuildBattleSystemInt("SERVICE_TIME_ZONE");
  // An unset date with a negative shift would fall before the calendar begins, so it comes back as
  // it is. With +9 it becomes 09:00 on the first day, so compare the UTC dates, not the local
  // ones, to find an unset date.
  if (utc == DateTime::MinValue() && hours < 0) return utc;
  try {
    return utc.AddHours(hours);
  } catch (const std::exception&) {
    return utc;  // the calendar's edge: shown unshifted
  }
}

// The result is a view into the caller's text and must not outlive it. For two blanks, "12" and a
// blank, first is 2 and the last hit is 3, giving length 2.
std::string_view TrimBlank(std::string_view s) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  const size_t first = s.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

}  // namespace

// --- Records ---------------------------------------------------------------------------

cGuildBattleData::cMemberResult::cMemberResult(const NetPacket::sNetApiGuildBattleMemberStateT& s)
    : _UserUid(s.UserUid),
      _FamilyName(s.FamilyName.value_or("")),
      _FamilyLevel(s.FamilyLevel),
      _Position(s.Position),
      _Participation(s.Participation),
      _KillCount(s.Kill),
      _Point(s.Point) {}

// A guild without a mark, sent as 0, gets the default one.
cGuildBattleData::TargetGuildData::TargetGuildData(const C2WB::sNetRecv_GuildBattleTargetT& r)
    : _GuildUid(r.TargetUid),
      _GuildName(r.GuildName.value_or("")),
      _GuildMark(r.GuildMark == 0 ? cGuildData::kDefaultMark : r.GuildMark),
      _GuildBattleScore(r.BattleScore) {}

// --- Lifecycle -------------------------------------------------------------------------

cGuildBattleData::cGuildBattleData() : _InGameInfo(std::make_unique<cInGameInfo>(this)) {}
cGuildBattleData::~cGuildBattleData() = default;

void cGuildBattleData::Initialize(engine::GameObject* main) { _InGameInfo->Initialize(main); }

// Returns the model to having no lobby data; dropping the schedule also makes IsNeedUpdate ask
// again. The in-game object is emptied rather than replaced, so pointers to it stay valid.
void cGuildBattleData::Clear() {
  _PreGameResult.reset();
  _MyRankInfo.Clear();
  _InGameInfo->Clear();
  _SeasonMemberResultList.clear();
  _CurSeasonTable.reset();
  _CurScheduleTable.reset();
  _TargetGuildInfo.reset();
  _GuildBattleResultData.reset();
  _MatchingState = MATCHING_STATE::MATCH_WAIT;
  _CurrentGvgInstanceUid = 0;
  _CurBattleStartDate = DateTime::MinValue();
  _CurBattleEndDate = DateTime::MinValue();
  _IsParticipationRegist = false;
  _IsReadyDeckState = false;
  _IsGuildBattleLeave = true;
  _InstanceTableIdx = 0;
  _InstanceTable.reset();
  _InstanceGuildBattleTable.reset();
  _Difficulty = eNetMapDifficulty::NONE;
}

// Drops what belongs to one battle and keeps season, schedule, rank and battle dates, which the
// lobby still needs after the player leaves.
void cGuildBattleData::ClearGameResourceData() {
  _GuildBattleResultData.reset();
  _TargetGuildInfo.reset();
  _InGameInfo->ClearGameResourceData();
  _IsReadyDeckState = false;
  _IsGuildBattleLeave = true;
}

// --- Properties ------------------------------------------------------------------------

DateTime cGuildBattleData::CurBattleStartLocalDate() const { return WithServiceZone(_CurBattleStartDate); }
DateTime cGuildBattleData::CurBattleEndLocalDate() const { return WithServiceZone(_CurBattleEndDate); }

bool cGuildBattleData::IsUpdateGvgData() const {
  const auto* dm = DataManager::inst();
  return dm && dm->IsCurZoneGvg() && IsOpenBattle();
}

cGuildBattleData::cTeamInfo* cGuildBattleData::MyTeamInfo() {
  // Uid 0 is an unset team, never the own one.
  auto* dm = DataManager::inst();
  const uint64_t own = dm ? dm->GuildData().Uid() : 0;
  return own != 0 ? FindTeamInfo(own) : nullptr;
}

cGuildBattleData::cTeamInfo* cGuildBattleData::EnemyTeamInfo() {
  // Without a target there is no enemy team, not the unset one.
  const uint64_t target = _TargetGuildInfo ? _TargetGuildInfo->_GuildUid : 0;
  return target != 0 ? FindTeamInfo(target) : nullptr;
}

// No value means there is no own team; an empty list means the team exists but nobody in it is
// alive.
std::optional<std::vector<cGuildBattleData::MemberPtr>> cGuildBattleData::MyLiveMemberList() {
  const auto* team = MyTeamInfo();
  if (!team) return std::nullopt;
  return team->LiveMemberList();
}

// --- Replies ---------------------------------------------------------------------------

void cGuildBattleData::RecvHttp_GuildBattleInfo(const std::shared_ptr<C2WB::sNetRecv_GuildBattleInfoT>& reply) {
  // Everything is looked up before anything is kept, so a reply that cannot
  // be read leaves the model as it was (and asks again when next due).
  const DateTime now = DateTime::UtcNow();
  const auto* seasons = TableManager::guildBattleSeasonTable();
  // No season is a valid answer: the model then keeps null rows, and IsNeedUpdate stays true until
  // a season is found.
  const auto season = seasons ? seasons->GetTable(now) : nullptr;
  std::shared_ptr<tbl::cGuildBattleScheduleTable_Record> schedule;
  std::shared_ptr<tbl::cInstanceBasicTable_Record> instance;
  if (season) {
    const auto* schedules = TableManager::guildBattleScheduleTable();
    schedule = schedules ? schedules->GetTable(season->SeasonStartDate(), season->SeasonEndDate(), now) : nullptr;
    // The season names only an index, while the instance table is keyed by index and difficulty.
    // The first row with that index decides the difficulty.
    models::ForEachRow(TableManager::instanceBasicTable(), [&](const auto& row) {
      if (!instance && row->INSTANCE_INDEX == season->INSTANCE_INDEX) instance = row;
    });
    // The assignment of the difficulty further down reads instance without a check and relies on
    // this return.
    if (!instance) {
      MyDebug::LogErrorFormat("NotFind GuildBattleInstanceTable InstanceIndex = {0} ", {season->INSTANCE_INDEX});
      return;
    }
  }
  if (!reply || !reply->Info) {
    MyDebug::LogError("!!! sNetRecv_GuildBattleInfoT : Info  == null");
    return;
  }
  _CurSeasonTable = season;
  _CurScheduleTable = schedule;
  // Outside a season the instance index, difficulty and rows of the last season stay in place.
  if (season) {
    _InstanceTableIdx = season->INSTANCE_INDEX;
    _Difficulty = instance->DIFFICULTY_TYPE;
    SetTable();
  }
  ApplyBattleInfo(*reply);
}

// The caller must have checked Info; it is dereferenced at once.
void cGuildBattleData::ApplyBattleInfo(const C2WB::sNetRecv_GuildBattleInfoT& reply) {
  const auto& info = *reply.Info;
  _IsParticipationRegist = info.IsRegist;
  _IsGuildBattleLeave = info.IsLeave;
  _MyRankInfo.SetRankData(info.Ranking, info.Score, info.WinCount, info.LoseCount);
  _CurrentGvgInstanceUid = info.InstanceUid;

  // One field carries two meanings: -2, -1 and 0 are matching states, and other values are the
  // battle's start in Unix seconds.
  switch (info.BattleTime) {
    case -2:
    case -1:
    case 0:
      _MatchingState = info.BattleTime == -2   ? MATCHING_STATE::MATCH_FAILD_TARGET_GUILD_DISSOLUTION
                       : info.BattleTime == -1 ? MATCHING_STATE::MATCH_FAILD
                                               : MATCHING_STATE::MATCH_WAIT;
      _CurBattleStartDate = _CurBattleEndDate = DateTime::MinValue();
      break;
    default: {
      // A start or end the calendar cannot hold is refused: nothing changes.
      const int64_t length = static_cast<int64_t>(GuildBattleSystemInt("GUILDBATTLE_BATTLE_STATE_02_VALUE")) +
                             GuildBattleSystemInt("GUILDBATTLE_BATTLE_STATE_01_VALUE");
      // The earliest date doubles as the mark for a conversion that failed, so it can never be a
      // real start or end.
      constexpr DateTime kNone = DateTime::MinValue();
      const DateTime start = statedetail::UtcFromUnix(info.BattleTime, kNone);
      // The sum is tested before it is made, because signed overflow is undefined. With length 600
      // the start may be at most the maximum less 600; with length -600 it must be at least the
      // minimum plus 600.
      const bool endFits = info.BattleTime <= std::numeric_limits<int64_t>::max() - std::max<int64_t>(length, 0) &&
                           info.BattleTime >= std::numeric_limits<int64_t>::min() - std::min<int64_t>(length, 0);
      // A start of 1000 with length 600 ends at 1600.
      const DateTime end = endFits ? statedetail::UtcFromUnix(info.BattleTime + length, kNone) : kNone;
      if (start == kNone || end == kNone) {
        MyDebug::LogErrorFormat("GuildBattle BattleTime out of range : {0}", {info.BattleTime});
        // Keeps the former matching state and dates only. The flags, rank and instance uid above
        // are already written, and the past result and member list below still follow.
        break;
      }
      _MatchingState = MATCHING_STATE::MATCH_SUCCEEDED;
      _CurBattleStartDate = start;
      _CurBattleEndDate = end;
      // Raised once state and dates are set, so a listener reads the new ones. The past result and
      // the member list are filled later in this method.
      if (auto* bus = Bus()) bus->OnCallEvent(eEventType::GUILD_BATTLE_UPDATE_BUTTON_STATE);
      break;
    }
  }

  // A text the reader refuses keeps the previous result.
  if (auto past = NetPacket::ReadGuildBattlePast(info.Past)) {
    // Filled aside and swapped in whole, so a holder of the previous result keeps an unchanged
    // list.
    auto result = std::make_shared<cPreGameResult>();
    result->win = past->win;
    result->name = past->name.value_or("");
    result->list.reserve(past->list.size());
    for (const auto& m : past->list)
      result->list.push_back({m.FamilyName.value_or(""), m.position, m.join, m.kill, m.point});
    // Members who joined come first, then more kills, then more points; full ties keep the order
    // they were sent in. Joined with 2 kills and 50 points precedes joined with 2 and 30, and both
    // precede an absent member with 5 kills.
    std::stable_sort(result->list.begin(), result->list.end(), [](const auto& a, const auto& b) {
      if (a.join != b.join) return a.join;
      if (a.kill != b.kill) return a.kill > b.kill;
      return a.point > b.point;
    });
    _PreGameResult = std::move(result);
  }

  // Rebuilt from every reply that gets here, so an empty list from the server empties this one.
  _SeasonMemberResultList.clear();
  for (const auto& m : info.SeasonMemberList.Items())
    if (m) _SeasonMemberResultList.emplace_back(*m);
  // Here points outrank kills, the reverse of the past result: 30 points with 1 kill precedes 20
  // points with 9. The sort is not stable, so full ties have no promised order.
  runtime::IntroSort(std::span<cMemberResult>(_SeasonMemberResultList), [](const cMemberResult& a, const cMemberResult& b) {
    if (a._Point != b._Point) return a._Point > b._Point ? -1 : 1;
    if (a._KillCount != b._KillCount) return a._KillCount > b._KillCount ? -1 : 1;
    return 0;
  });
}

// A null reply keeps the previous target. A new one replaces the object instead of changing it, so
// earlier holders still see the old guild.
void cGuildBattleData::RecvHttp_GuildBattleTarget(const std::shared_ptr<C2WB::sNetRecv_GuildBattleTargetT>& reply) {
  if (reply) _TargetGuildInfo = std::make_shared<TargetGuildData>(*reply);
}

// Reads the stored index and difficulty, so both must be set first. Either row may end up null
// when the tables have no match.
void cGuildBattleData::SetTable() {
  _InstanceTable = models::Row(TableManager::instanceBasicTable(), _InstanceTableIdx, _Difficulty);
  _InstanceGuildBattleTable = models::Row(TableManager::instanceGuildBattleTable(), _InstanceTableIdx);
}

// --- Schedule checks -------------------------------------------------------------------

bool cGuildBattleData::IsRegistTime() const {
  // Works from the tables rather than the stored rows, so the answer holds before the first lobby
  // reply. One reading of the clock serves season, schedule and window alike.
  const DateTime now = DateTime::UtcNow();
  const auto* seasons = TableManager::guildBattleSeasonTable();
  const auto* schedules = TableManager::guildBattleScheduleTable();
  const auto season = seasons ? seasons->GetTable(now) : nullptr;
  if (!season || !schedules) return false;
  const auto schedule = schedules->GetTable(season->SeasonStartDate(), season->SeasonEndDate(), now);
  // The start belongs to the window and the end does not: for 10:00 to 18:00, exactly 10:00 counts
  // and exactly 18:00 does not.
  return schedule && schedule->RegistStartDate() <= now && now < schedule->RegistEndDate();
}

// Tells whether the lobby data must be requested again: nothing was kept yet, or the clock has
// moved into another season or schedule.
bool cGuildBattleData::IsNeedUpdate() const {
  if (!_CurScheduleTable) return true;
  const DateTime now = DateTime::UtcNow();
  const auto* seasons = TableManager::guildBattleSeasonTable();
  const auto* schedules = TableManager::guildBattleScheduleTable();
  // Compares pointers, not contents, so it relies on the table handing out the same record object
  // for the same season.
  if ((seasons ? seasons->GetTable(now) : nullptr) != _CurSeasonTable) return true;
  if (!_CurSeasonTable) return true;
  const auto schedule =
      schedules ? schedules->GetTable(_CurSeasonTable->SeasonStartDate(), _CurSeasonTable->SeasonEndDate(), now) : nullptr;
  // A gap without any schedule gives null, which differs from the kept row and also asks for an
  // update.
  return schedule != _CurScheduleTable;
}

// Negative once the battle is over, and hugely negative while no battle is set, since the end is
// then the earliest date.
double cGuildBattleData::GetRemainOpenBattleTime() const {
  return (_CurBattleEndDate - DateTime::UtcNow()).TotalSeconds();
}

// Matches by family name because the past result keeps no uid. An unknown name counts as not
// joined.
bool cGuildBattleData::IsParticipationPreGame(const std::string& familyName) const {
  if (!_PreGameResult) {
    MyDebug::LogError("!!! GuildBattle : PreGameResult.list == null");
    return false;
  }
  for (const auto& m : _PreGameResult->list)
    if (m.FamilyName == familyName) return m.join;
  return false;
}

// --- Rank tables -----------------------------------------------------------------------

std::shared_ptr<tbl::cGuildBattleSeasonRewardTable_Record> cGuildBattleData::GetRankTable(int64_t points,
                                                                                         int32_t ranking) {
  const auto* rewards = TableManager::guildBattleSeasonRewardTable();
  if (!rewards || !rewards->Records()) return nullptr;
  const int64_t count = rewards->Records()->Count();
  // Keys are tried from 1 up to the row count, so they must be numbered without gaps for the last
  // rows to be reached: 12 rows means keys 1 to 12. The lowest matching key wins, so table order
  // settles whether a tier row or a ranking row is chosen.
  for (int64_t key = 1; key <= count; ++key) {
    const auto r = models::Row(rewards, key);
    if (!r) continue;
    if (r->REWARD_TYPE == eRewardConditionType::TIER) {
      const auto tier = models::Row(TableManager::guildBattleTierTable(), r->CONDITION_TIER_TYPE);
      // Both ends belong to the tier: a range of 1000 to 1499 takes 1499, and 1500 needs the next
      // one.
      if (tier && tier->SCORE_MIN <= points && points <= tier->SCORE_MAX) return r;
    } else if (r->REWARD_TYPE == eRewardConditionType::RANKING) {
      if (r->CONDITION_RANKING_MIN <= ranking && ranking <= r->CONDITION_RANKING_MAX) return r;
    }
  }
  return nullptr;
}

// Finds the tier from points alone and then the first reward row for it; ranking rows are passed
// over, so the result can differ from the overload that also takes a ranking.
std::shared_ptr<tbl::cGuildBattleSeasonRewardTable_Record> cGuildBattleData::GetRankTable(int64_t points) const {
  std::optional<eNetGuildBattleTier> tier;
  models::ForEachRow(TableManager::guildBattleTierTable(), [&](const auto& row) {
    if (!tier && row->SCORE_MIN <= points && points <= row->SCORE_MAX) tier = row->TIER_INDEX;
  });
  if (!tier) return nullptr;
  std::shared_ptr<tbl::cGuildBattleSeasonRewardTable_Record> found;
  models::ForEachRow(TableManager::guildBattleSeasonRewardTable(), [&](const auto& row) {
    if (!found && row->REWARD_TYPE == eRewardConditionType::TIER && row->CONDITION_TIER_TYPE == *tier) found = row;
  });
  return found;
}

// A player whom no reward row matches is shown the name under RANK_NAME_01.
std::string cGuildBattleData::GetMyRankString() const {
  const auto r = GetRankTable(_MyRankInfo.RankPoint(), _MyRankInfo.RankNo());
  return TableManager::GetLocalizeString(r ? std::string_view(r->TIER_NAME_STRKEY) : std::string_view("RANK_NAME_01"));
}

// --- World block list ------------------------------------------------------------------

std::vector<int32_t> cGuildBattleData::ParseBlockServerList(std::string_view text) {
  // A text such as [101, 102,,x] gives 101 and 102: the empty entry is skipped silently, and x is
  // logged and left out without losing the others.
  std::vector<int32_t> out;
  // Brackets come off both ends only.
  while (!text.empty() && (text.front() == '[' || text.front() == ']')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '[' || text.back() == ']')) text.remove_suffix(1);
  if (TrimBlank(text).empty()) return out;
  while (true) {
    // Without a comma, substr takes the whole rest, which is how the last entry is read.
    const size_t comma = text.find(',');
    const std::string_view entry = TrimBlank(text.substr(0, comma));
    if (!entry.empty()) {
      int32_t id = 0;
      // from_chars accepts no leading blanks, hence the trim. The test on end refuses 12a, which
      // would otherwise pass as 12, and a number too large for int32_t is refused through ec.
      const auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
      if (ec == std::errc() && end == entry.data() + entry.size())
        out.push_back(id);
      else
        MyDebug::LogError("GUILDBATTLE_BLOCK_SERVER : not a world id : " + std::string(entry));
    }
    // Must come before the removal: npos + 1 wraps to 0, nothing would be cut, and the last entry
    // would repeat forever.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

// A world is open unless the list names it; a missing setting or no connected channel also counts
// as open.
bool cGuildBattleData::IsGuildBattleOpenWorld() const {
  const auto* values = TableManager::systemValueTable();
  if (!models::Row(values, std::string("GUILDBATTLE_BLOCK_SERVER"))) return true;
  const auto blocked = ParseBlockServerList(values->TryGetString("GUILDBATTLE_BLOCK_SERVER", std::string()));
  const auto* dm = DataManager::inst();
  if (!dm || !dm->ConnetedChannelServerInfo()) return true;
  return std::find(blocked.begin(), blocked.end(), dm->WorldId()) == blocked.end();
}

// --- Leave popup -----------------------------------------------------------------------

void cGuildBattleData::OpenPopupLeaveGuildBattle() {
  Utils::OpenUIPopUp_CancelOK(
      TableManager::GetLocalizeString("UI_GUILDBATTLE_EXIT_POPUP_TEXT"),
      [](eDialogButtonType answer) {
        if (answer == eDialogButtonType::RightButton) {
          if (auto* dm = DataManager::inst()) {
            // The battle data goes only after the server confirms the leave, so a refused request
            // keeps it. The dialog does not wait for that answer.
            dm->SendPK_InstanceLeave([](eNetResultType result) {
              if (result != eNetResultType::SUCCESS) return;
              // The manager is fetched again because the reply comes later, when the earlier
              // pointer may no longer hold.
              if (auto* self = DataManager::inst()) self->GuildBattleData().ClearGameResourceData();
            });
          }
          Utils::Popups().CloseDialog(eDialogWindow::Common);
        } else if (answer == eDialogButtonType::LeftButton) {
          Utils::Popups().CloseDialog(eDialogWindow::Common);
        }
      },
      "UI_GUILDBATTLE_EXIT_POPUP_TOP");
}

// --- Battle lifecycle ------------------------------------------------------------------

void cGuildBattleData::NtfyGuildBattleStart(const C2S::sNetRecv_NtfyGuildBattleStartT&) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  // The rest waits in the callback so that the popup opens on fresh lobby data. It captures
  // nothing and finds the model again through the manager.
  dm->SendHttp_GuildBattleInfo(false, [] {
    auto* self = DataManager::inst();
    if (!self) return;
    auto& model = self->GuildBattleData();
    // Set before the deck, the popup and the button event, so whatever they trigger already finds
    // the ready state.
    model._IsReadyDeckState = true;
    model._InGameInfo->ReadyGuildBattleDeckState();
    model.SetTable();
    self->OpenGuildBattleReadyPopup();
    if (auto* bus = Bus()) bus->OnCallEvent(eEventType::GUILD_BATTLE_UPDATE_BUTTON_STATE);
  });
}

void cGuildBattleData::NtfyGuildBattleEnd(const C2S::sNetRecv_NtfyGuildBattleEndT&) {
  // Cleared before the request, so the finished battle's target and result are gone while the
  // answer is pending.
  ClearGameResourceData();
  if (auto* dm = DataManager::inst()) dm->SendHttp_GuildBattleInfo(false, nullptr);
}

void cGuildBattleData::ChangeGvgGameState(eNetInstanceState state) {
  MyDebug::Log(runtime::Format("GuildBattle State : {0}", {EnumNameeNetInstanceState(state)}), kGuildBattleLogColor);
  // Defeating the boss ends the instance, and uid 0 stands for none, as after Clear. States other
  // than these two are just logged.
  if (state == eNetInstanceState::DIED_BOSS)
    _CurrentGvgInstanceUid = 0;
  else if (state == eNetInstanceState::WAIT)
    _IsReadyDeckState = true;
}

}  // namespace VORN
