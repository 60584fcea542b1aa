/*
 * Keeps the own guild's state in step with server messages and derives from it what the level
 * grants, using the data tables. The level has to be stored before SetTotalStat and
 * SetBenefitTickets run, and the uid before the mark is set up, because those steps read them.
 * Relations with other guilds are held twice, in a dictionary by guild uid for lookups and in an
 * optional array for counting and display, so a change to the dictionary is followed by a rebuild
 * or a new list. Request methods check local limits first. Their reply callbacks reach the guild
 * again through DataManager instead of holding `this`, then raise events or call the caller's
 * callback.
 */
#include "state/models/cGuildData.h"

#include <algorithm>

#include "engine/Any.h"
#include "engine/Time.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/TaxReward_records.h"
#include "messages/common/ChatRecords_generated.h"
#include "messages/common/GuildMark.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/TaxRewardRecords_records.h"
#include "net/chat/ChatLog.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Convert.h"
#include "runtime/DateTime.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/StateHelpers.h"
#include "state/models/GuildConstants.h"
#include "state/models/ModelServices.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGuildAchievementTable.h"
#include "tables/gen/cGuildBenefitTable.h"
#include "tables/gen/cGuildExpTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;

namespace {

// Handed to GuildConst::NumberOr as the default for both the friendly and the hostile maximum.
constexpr int32_t kDiplomacyListMax = 5;

// Relies on the numeric order of the enum: a kind added with a number above 1 counts as hostile
// here, in the counts and in the limits.
bool IsHostile(eNetGuildDiplomacy d) { return static_cast<int32_t>(d) > 1; }

std::shared_ptr<tbl::cGuildBenefitTable_Record> BenefitRow(int32_t level) {
  return detail::Row(TableManager::guildBenefitTable(), cGuildBenefitTable::Key(level));
}

}  // namespace

// --- Identity and settings ----------------------------------------------------------

void cGuildData::SetExp(int64_t v) {
  // Only the first row for the current level counts. With no such row the value is stored
  // uncapped, since a maxExp of 0 would otherwise wipe the bar. For example, with GUILD_EXP 1000
  // at the limit level, 1200 is stored as 1000; one level lower it stays 1200.
  int64_t maxExp = 0;
  bool hasExpRow = false;
  detail::ForEachRow(TableManager::guildExpTable(), [&](const auto& row) {
    if (!hasExpRow && row && row->GUILD_LEVEL == _level) {
      maxExp = row->GUILD_EXP;
      hasExpRow = true;
    }
  });
  // The INT32_MAX default puts the limit out of reach of ordinary levels, which leaves the cap
  // off.
  const int64_t limit = GuildConst::NumberOr(eGuildConst::GUILD_LIMIT_LEVEL, INT32_MAX);
  // At the limit level the bar stops at the level's full experience; the
  // full value itself is kept, not dropped.
  _exp = (hasExpRow && _level >= limit) ? std::min(v, maxExp) : v;
}

// Packs the four parts again instead of returning the stored markIdx, so the result follows the
// parts; a cleared mark is packed from four zeros.
int32_t cGuildData::_GuildMarkIdx() const {
  return Utils::PackGuildMark(_markData.iconIdx, _markData.iconColorIdx, _markData.bgIdx, _markData.bgColorIdx);
}

void cGuildData::SetupMarkIdx(int32_t markIdx) {
  // A mark is held only while there is a guild, so _uid must already be set when this is called.
  if (_uid == 0) {
    _markData.Clear();
    return;
  }
  // Zero and negative marks fall back to kDefaultMark, and it is that replaced value which is
  // split and stored.
  if (markIdx < 1) markIdx = kDefaultMark;
  const auto parts = NetPacket::SplitGuildMark(markIdx);
  _markData.markIdx = markIdx;
  _markData.iconIdx = static_cast<int32_t>(parts.icon.resourceKey);
  _markData.iconColorIdx = static_cast<int32_t>(parts.icon.colour);
  _markData.bgIdx = static_cast<int32_t>(parts.background.resourceKey);
  _markData.bgColorIdx = static_cast<int32_t>(parts.background.colour);
}

void cGuildData::Apply(const C2S::sNetRecv_NtfyGuildMyInfoT& info) {
  _joinTime = info.JoinTime;
  _rejoinTime = info.RejoinTime;
  _attendanceResetTime = info.AttendanceResetTime;
  _donationResetTIme = info.DonationResetTime;
  _positionType = info.Position;
  // A null list ends in ResetAchievementData, which keeps steps already held; a list that was sent
  // replaces them.
  SetupAchievement(info.AchievementReward);
  // This message carries no level, so the tickets are built from the level already held.
  SetBenefitTickets();
  // A reset time in the past means the count belongs to a finished period and restarts at 0. The
  // MinValue passed as the default lies in the past too, so it also leads to 0.
  const bool donationReset =
      UtcFromUnix(info.DonationResetTime, runtime::DateTime::MinValue()) < runtime::DateTime::UtcNow();
  _donationCnt = donationReset ? 0 : info.DonationCount;
  IsCompleteRegisterCraft = false;
  _todayCraftPoint = static_cast<int32_t>(info.GuildCraftPoint);
  _craftResetUnixTime = info.GuildCraftPointResetTime;
}

void cGuildData::Apply(const NetPacket::sNetGuildOptionT& option) {
  _joinType = option.JoinType;
  _passward = option.JoinPassword;
  _introduce = option.Announcement.value_or("");
  // A mark of 0 or less leaves the current mark as it is; it does not select the default.
  if (option.Mark > 0) {
    if (_uid != 0)
      SetupMarkIdx(option.Mark);
    else
      _markData.Clear();
  }
  if (auto* dm = DataManager::inst()) dm->RefreshUserPassive();
}

void cGuildData::Apply(const NetPacket::sNetGuildInfoT& info, bool isGuildCreate) {
  // The uid comes first because the option applied below sets up the mark, which is cleared while
  // _uid is 0.
  _uid = info.GuildUid;
  _level = info.Level;
  // Needs the new _level, which picks the benefit row.
  SetTotalStat();
  _exp = info.Exp;
  _name = info.GuildName.value_or("");
  // The message does not state the position, so it is inferred: the creator leads and anyone else
  // starts as a normal member. The overload for the family's own info later stores the position
  // the server sends.
  _positionType = isGuildCreate ? eNetGuildMemberPosition::LEADER : eNetGuildMemberPosition::NORMAL;
  if (info.Option) Apply(*info.Option);
  SetBenefitTickets();
  // Fills in entries at step 0 only when none are held, so steps received earlier survive.
  ResetAchievementData();
  if (auto* dm = DataManager::inst()) dm->RefreshUserPassive();
}

void cGuildData::Apply(const NetPacket::sNetApiGuildViewInfoT* info) {
  // A null view changes nothing; the guild held so far stays.
  if (!info) return;
  _uid = info->GuildUid;
  _level = info->Level;
  SetTotalStat();
  _exp = info->Exp;
  _name = info->GuildName.value_or("");
  _leader = info->LeaderName.value_or("");
  _Power = info->TotalBattlePower;
  // The limits are replaced as a whole, so a craft missing from the new list no longer has one.
  // Unlike the sNetGuildInfoT overload, this one also takes the leader and power and leaves the
  // position alone.
  _craftLimitItemDatas.Clear();
  for (const auto& limit : info->CraftLimits.Items())
    if (limit) _craftLimitItemDatas.Set(limit->CraftIdx, static_cast<int32_t>(limit->CraftCount));
  if (info->Option) Apply(*info->Option);
  SetBenefitTickets();
  ResetAchievementData();
  if (auto* dm = DataManager::inst()) dm->RefreshUserPassive();
}

void cGuildData::GuildLevelUp(int32_t level, int64_t exp) {
  // The level must be stored before the two calls below, as both look up the benefit row by
  // _level.
  _level = level;
  _exp = exp;
  SetTotalStat();
  SetBenefitTickets();
}

// The mapping is written out so that the selector's order does not depend on the enum's numbers;
// reordering the selector means changing it here.
int32_t cGuildData::GetJoinTypeToIdx() const {
  switch (_joinType) {
    case eNetGuildJoinType::APPROVAL: return 0;
    case eNetGuildJoinType::NONE: return 1;
    case eNetGuildJoinType::PRIVATE: return 2;
    case eNetGuildJoinType::PASSWORD: return 3;
    default: return -1;
  }
}

// --- Members ----------------------------------------------------------------------------

void cGuildData::SendPkt_GuildMemberData() {
  if (_uid == 0) return;
  // The callback captures nothing and looks the guild up when the reply arrives, so it does not
  // depend on this object still being there.
  NetworkManager::inst().SendHttp_GuildMemberList(
      _uid, [](const NetPacket::NetList<std::shared_ptr<NetPacket::sNetApiGuildMemberInfoT>>& list) {
        auto* dm = DataManager::inst();
        if (!dm) return;
        auto& guild = dm->GuildData();
        guild._memberUidList.clear();
        guild._membersData.assign(list.Items().begin(), list.Items().end());
        // Null entries must go before the loop below, which dereferences each member.
        std::erase(guild._membersData, nullptr);
        // Each uid is kept once even if the list repeats it: members 7, 9, 7 leave three records
        // but the uids 7 and 9.
        for (const auto& m : guild._membersData)
          if (std::find(guild._memberUidList.begin(), guild._memberUidList.end(), m->UserUid) ==
              guild._memberUidList.end())
            guild._memberUidList.push_back(m->UserUid);
      });
}

bool cGuildData::IsGuildMember(uint64_t familyUid) const {
  // Answers from the uids of the last member list reply, so it is false for everyone until one has
  // arrived. SetMemberDatas and MemberDatasRef do not touch these uids.
  return std::find(_memberUidList.begin(), _memberUidList.end(), familyUid) != _memberUidList.end();
}

std::string cGuildData::ConvertUnixTimeToDayTime(int64_t unixTime) {
  // A time below 1 is no point in the past to count from, so the connection text is shown instead
  // of an age.
  if (unixTime < 1) return TableManager::GetLocalizeString("UI_GUILD_CONNECTION");
  const runtime::TimeSpan elapsed =
      runtime::DateTime::UtcNow() - UtcFromUnix(unixTime, runtime::DateTime::UtcNow());
  // The largest unit that has reached 1 is used, and the casts cut off the fraction: 59.5 minutes
  // reads as 59 minutes, 90 minutes as 1 hour and 47 hours as 1 day.
  if (elapsed.TotalHours() < 1)
    return TableManager::GetLocalizeString("UI_TIME_MINUTE", {static_cast<int32_t>(elapsed.TotalMinutes())});
  if (elapsed.TotalDays() < 1)
    return TableManager::GetLocalizeString("UI_TIME_HOUR", {static_cast<int32_t>(elapsed.TotalHours())});
  return TableManager::GetLocalizeString("UI_TIME_DAY", {static_cast<int32_t>(elapsed.TotalDays())});
}

// --- Benefits, stats and achievements ------------------------------------------------

void cGuildData::SetBenefitTickets() {
  // Cleared before the lookup, so a level without a benefit row ends with no tickets instead of
  // those of the previous level.
  _benefitTickets.clear();
  const auto row = BenefitRow(_level);
  if (!row) return;
  SetBenefitTicket(row->GUILD_FUNCTION_TYPE_01, row->GUILD_FUNCTION_VALUE_01_01, row->GUILD_FUNCTION_VALUE_01_02);
  SetBenefitTicket(row->GUILD_FUNCTION_TYPE_02, row->GUILD_FUNCTION_VALUE_02_01, row->GUILD_FUNCTION_VALUE_02_02);
  SetBenefitTicket(row->GUILD_FUNCTION_TYPE_03, row->GUILD_FUNCTION_VALUE_03_01, row->GUILD_FUNCTION_VALUE_03_02);
  SetBenefitTicket(row->GUILD_FUNCTION_TYPE_04, row->GUILD_FUNCTION_VALUE_04_01, row->GUILD_FUNCTION_VALUE_04_02);
}

void cGuildData::SetBenefitTicket(eNetGuildFunctionType type, int64_t value1, int64_t value2) {
  // The four slots hold different kinds of function and only item tickets belong in this list. For
  // those, value1 is the item's index and value2 the count.
  if (type != eNetGuildFunctionType::GIVE_ITEM_TICKET) return;
  const auto item = detail::Row(TableManager::itemBasicTable(), cItemBasicTable::Key(value1));
  if (!item) {
    MyDebug::LogError(runtime::Format("cGuildData.SetBenefitTicket : Not find ItemBasicTable : {0}", {value1}));
    return;
  }
  _benefitTickets.push_back({item, value2});
}

int64_t cGuildData::GetBenefitTicketCount(eNetItemSubType subType) const {
  // The first ticket of the sub type decides; counts are not added up. With tickets of 3 and 2 for
  // the same sub type the result is 3.
  for (const auto& t : _benefitTickets)
    if (t.table && t.table->ITEM_TYPE_02 == subType) return t.count;
  return 0;
}

void cGuildData::SetTotalStat() {
  // Cleared before any early return, so no guild, or a level without a row or skill, leaves no
  // bonuses behind.
  _totalStat.Clear();
  if (_level < 1) return;
  const auto row = BenefitRow(_level);
  if (!row) return;
  // The second function slot always names the guild skill and its level.
  const auto skill = detail::Row(TableManager::skillLevelTable(), row->GUILD_FUNCTION_VALUE_02_01,
                                 row->GUILD_FUNCTION_VALUE_02_02);
  if (!skill) return;
  // A skill has up to five ability entries, and a value of 0 or less marks an unused one. Values
  // 501, 502, 0, 0, 0 therefore add two abilities to the total.
  for (const int64_t value : {skill->SKILL_ABILITYVALUE_INDEX_01, skill->SKILL_ABILITYVALUE_INDEX_02,
                              skill->SKILL_ABILITYVALUE_INDEX_03, skill->SKILL_ABILITYVALUE_INDEX_04,
                              skill->SKILL_ABILITYVALUE_INDEX_05})
    if (value > 0) Utils::SetGuildAbilityStat(_totalStat, true, value);
}

void cGuildData::SetupAchievement(const AchievementList& received) {
  // Null and empty differ: null keeps steps already held, while an empty list is an answer and
  // puts every achievement at step 0.
  if (received.IsNull()) {
    ResetAchievementData();
    return;
  }
  // An achievement the server did not mention gets step 0, so each one in the table still has an
  // entry.
  const auto stepOf = [&received](int64_t idx) {
    for (const auto& r : received.Items())
      if (r && r->Idx == idx) return r->Step;
    return 0;
  };
  _achievementRewardDatas.clear();
  const auto add = [this](int64_t idx, int32_t step) {
    auto e = std::make_shared<NetPacket::sNetGuildAchievementRewardT>();
    e->Idx = idx;
    e->Step = step;
    _achievementRewardDatas.push_back(std::move(e));
  };
  // Idx 0 stands for the reward of all achievements.
  add(0, stepOf(0));
  // The step 1 row stands for the whole achievement, which gives one entry however many steps it
  // has. If achievement 10 has rows for steps 1 to 3 and the server sent step 2, a single entry
  // with Idx 10 and Step 2 results. A received index without a step 1 row is dropped.
  detail::ForEachRow(TableManager::guildAchievementTable(), [&](const auto& row) {
    if (row && row->STEP == 1) add(row->GUILD_ACHIEVEMENT_INDEX, stepOf(row->GUILD_ACHIEVEMENT_INDEX));
  });
}

void cGuildData::ResetAchievementData() {
  // Despite the name, held entries are never cleared here; only an empty list is filled.
  if (!_achievementRewardDatas.empty()) return;
  // The list passed must read as empty and not as null, or SetupAchievement would call straight
  // back into this method without end.
  SetupAchievement(AchievementList(std::vector<std::shared_ptr<NetPacket::sNetGuildAchievementRewardT>>{}));
}

// --- Inventory ---------------------------------------------------------------------------

int32_t cGuildData::GetItemCount(uint64_t itemUid) const {
  // An unknown uid gives 0, so the caller cannot tell a missing item from an empty one.
  const auto* e = _inventoryDatas.Find(itemUid);
  return e ? e->count : 0;
}

bool cGuildData::GetItemCount(int64_t itemIdx, int64_t& count) const {
  // The count is -1 whenever the result is false. The search goes by item index and not by uid,
  // and stops at the first entry that matches; further entries of the same item are not added.
  count = -1;
  if (itemIdx == 0) return false;
  for (const auto& [uid, item] : _inventoryDatas)
    if (item.index == itemIdx) {
      count = item.count;
      return true;
    }
  return false;
}

// --- Diplomacy ---------------------------------------------------------------------------

int32_t cGuildData::CountDiplomacy(bool hostile) const {
  // Counts over the array and not the dictionary, so a relation put only into the dictionary is
  // not counted until the array is rebuilt.
  if (!_diplomacyDatas) return 0;
  int32_t n = 0;
  for (const auto& d : *_diplomacyDatas)
    if (d && (hostile ? IsHostile(d->Diplomacy) : d->Diplomacy == eNetGuildDiplomacy::FRIENDLY)) ++n;
  return n;
}

int32_t cGuildData::FriendlyDiplomacyCount() const { return CountDiplomacy(false); }
int32_t cGuildData::AntagonisticDiplomacyCount() const { return CountDiplomacy(true); }

bool cGuildData::TryGetDiplomacyData(uint64_t guildUid, DiplomacyPtr& out) const {
  // A null record held under the uid also yields false, so callers may dereference `out` whenever
  // the result is true.
  out.reset();
  return _diplomacyDataDic.TryGetValue(guildUid, out) && out;
}

bool cGuildData::IsFriendlyGuild(uint64_t guildUid) const {
  DiplomacyPtr d;
  return TryGetDiplomacyData(guildUid, d) && d->Diplomacy == eNetGuildDiplomacy::FRIENDLY;
}

bool cGuildData::IsAntagonisticGuild(uint64_t guildUid) const {
  DiplomacyPtr d;
  return TryGetDiplomacyData(guildUid, d) && IsHostile(d->Diplomacy);
}

// A list at its maximum takes no more: one more relation would pass it.
bool cGuildData::IsDiplomacyLimitReached(eNetGuildDiplomacy diplomacy) const {
  // With the default of 5, a fifth friendly guild is still accepted while four are held; with five
  // held the limit is reached.
  if (diplomacy == eNetGuildDiplomacy::FRIENDLY)
    return FriendlyDiplomacyCount() >= GuildConst::NumberOr(eGuildConst::GUILD_FRIENDLY_LIST_MAX_COUNT, kDiplomacyListMax);
  // Every kind other than friendly and NONE shares the antagonistic maximum. NONE is no relation
  // and is never limited.
  if (diplomacy != eNetGuildDiplomacy::NONE)
    return AntagonisticDiplomacyCount() >= GuildConst::NumberOr(eGuildConst::GUILD_ANTAGONISTIC_LIST_MAX_COUNT, kDiplomacyListMax);
  return false;
}

void cGuildData::RebuildDiplomacyDatas() {
  DiplomacyList list;
  // The array shares its records with the dictionary, so a later change inside a record shows in
  // both; only adding or removing one needs a rebuild. The order becomes the dictionary's, not the
  // server's.
  for (const auto& [uid, d] : _diplomacyDataDic) list.push_back(d);
  _diplomacyDatas = std::move(list);
}

void cGuildData::RebuildDiplomacyRequestDatas() {
  DiplomacyList list;
  for (const auto& [uid, d] : _diplomacyRequestDataDic) list.push_back(d);
  _diplomacyRequestDatas = std::move(list);
}

void cGuildData::SendHttp_GuildDiplomacyList(OnDiplomacyList onDone, bool force) {
  // From the first call on the array exists, if only as an empty one, even when there is no guild
  // to ask for.
  if (!_diplomacyDatas) _diplomacyDatas = DiplomacyList{};
  // Without a guild `onDone` is not called at all.
  if (_uid == 0) return;
  // A list fetched at 100 s answers a call at 103 s from memory, while a call at 105 s asks again,
  // as the comparison is strict. `force` skips this for callers that know the list has changed.
  if (!force && _diplomacyDataSetupTime &&
      engine::Time::realtimeSinceStartup() - *_diplomacyDataSetupTime < kDiplomacyCacheSeconds) {
    if (onDone) onDone(_diplomacyDatas);
    return;
  }
  NetworkManager::inst().SendHttp_GuildDiplomacyList(
      _uid, [onDone = std::move(onDone)](const NetPacket::NetList<DiplomacyPtr>& list) {
        auto* dm = DataManager::inst();
        if (!dm) return;
        auto& guild = dm->GuildData();
        // Dictionary and array are replaced in the same reply so that they agree. The array keeps
        // the server's order, which the dictionary does not promise.
        guild._diplomacyDataDic.Clear();
        DiplomacyList array;
        for (const auto& d : list.Items()) {
          if (!d) continue;
          guild._diplomacyDataDic.Set(d->GuildUid, d);
          array.push_back(d);
        }
        guild._diplomacyDatas = std::move(array);
        // Stamped when the reply arrives, so the waiting time runs from the age of the data and
        // not from the request.
        guild._diplomacyDataSetupTime = engine::Time::realtimeSinceStartup();
        if (onDone) onDone(guild._diplomacyDatas);
      });
}

void cGuildData::SendHttp_GuildDiplomacyRequestList(OnDiplomacyList onDone) {
  if (_uid == 0) return;
  // Has its own timestamp, so fetching relations does not hold back fetching requests. Here the
  // array stays absent until a reply, and HasDiplomacyRequestData is false until then.
  if (_diplomacyRequestDataSetupTime &&
      engine::Time::realtimeSinceStartup() - *_diplomacyRequestDataSetupTime < kDiplomacyCacheSeconds) {
    if (onDone) onDone(_diplomacyRequestDatas);
    return;
  }
  NetworkManager::inst().SendHttp_GuildDiplomacyRequestList(
      _uid, [onDone = std::move(onDone)](const NetPacket::NetList<DiplomacyPtr>& list) {
        auto* dm = DataManager::inst();
        if (!dm) return;
        auto& guild = dm->GuildData();
        guild._diplomacyRequestDataDic.Clear();
        DiplomacyList array;
        for (const auto& d : list.Items()) {
          if (!d) continue;
          guild._diplomacyRequestDataDic.Set(d->GuildUid, d);
          array.push_back(d);
        }
        guild._diplomacyRequestDatas = std::move(array);
        guild._diplomacyRequestDataSetupTime = engine::Time::realtimeSinceStartup();
        if (onDone) onDone(guild._diplomacyRequestDatas);
      });
}

void cGuildData::Send_GuildDiplomacyRequest(uint64_t guildUid, eNetGuildDiplomacy diplomacy,
                                            std::function<void()> onSent) {
  // Checked against the relations held locally, before anything is sent.
  if (IsDiplomacyLimitReached(diplomacy)) {
    Utils::OpenMsg(diplomacy == eNetGuildDiplomacy::FRIENDLY ? "ERRMSG_GUILD_FRIENDLY_MAX_COUNT"
                                                             : "ERRMSG_GUILD_ANTAGONISTIC_COUNT_MAX");
    return;
  }
  // The first lambda captures the parameters by reference, so it has to run before this method
  // returns. The reply lambda outlives the call and therefore owns its callback.
  SendOrRefuse<C2S::sNetRecv_GuildDiplomacyRequestT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGuildDiplomacyRequest(guildUid, diplomacy, std::move(cb)); },
      [onSent = std::move(onSent)](std::shared_ptr<C2S::sNetRecv_GuildDiplomacyRequestT> reply) {
        // OpenErrorMsg returns true when the result was an error, so `onSent` runs only for an
        // accepted request.
        if (!Utils::OpenErrorMsg(reply->Result) && onSent) onSent();
      });
}

void cGuildData::Send_GuildDiplomacy(uint64_t guildUid) {
  SendOrRefuse<C2S::sNetRecv_GuildDiplomacyT>(
      [&](NetworkManager& nm, auto cb) {
        // The kind is fixed: this call only declares hostility. An accepted reply does not change
        // the held relations here.
        nm.SendGuildDiplomacy(guildUid, eNetGuildDiplomacy::DECLARE_ANTAGONISTIC, std::move(cb));
      },
      [](std::shared_ptr<C2S::sNetRecv_GuildDiplomacyT> reply) { Utils::OpenErrorMsg(reply->Result); });
}

void cGuildData::Send_GuildDiplomacyCancel(uint64_t guildUid, std::function<void(bool)> onDone) {
  DiplomacyPtr relation;
  // Only declared hostilities, from either side, have a waiting time. Other relations, and guilds
  // not held here, go straight to the server.
  if (TryGetDiplomacyData(guildUid, relation) &&
      (relation->Diplomacy == eNetGuildDiplomacy::DECLARE_ANTAGONISTIC ||
       relation->Diplomacy == eNetGuildDiplomacy::DECLARED_ANTAGONISTIC)) {
    // The record's Time is the moment from which cancelling is allowed. If it lies 90 minutes
    // ahead, the message gets 0 days, 1 hour and 30 minutes and nothing is sent.
    const runtime::TimeSpan left =
        UtcFromUnix(relation->Time, runtime::DateTime::MinValue()) - runtime::DateTime::UtcNow();
    if (left > runtime::TimeSpan(0)) {
      Utils::OpenMsg("ERRMSG_NO_SURRENDER_TIME", {left.Days(), left.Hours(), left.Minutes()});
      if (onDone) onDone(false);
      return;
    }
  }
  SendOrRefuse<C2S::sNetRecv_GuildDiplomacyCancelT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGuildDiplomacyCancel(guildUid, std::move(cb)); },
      [onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildDiplomacyCancelT> reply) {
        const bool ok = !Utils::OpenErrorMsg(reply->Result);
        if (auto* dm = DataManager::inst(); dm && ok) {
          auto& guild = dm->GuildData();
          // The relation is dropped and the array rebuilt before `onDone` and the event, so both
          // find the new state.
          guild._diplomacyDataDic.Remove(reply->GuildUid);
          guild.RebuildDiplomacyDatas();
        }
        if (onDone) onDone(ok);
        // Raised after a refusal as well, not only when a relation was removed.
        if (auto* bus = Bus()) bus->OnCallEvent(eEventType::GUILD_DIPLOMACY_REFRESH_STATE);
      });
}

void cGuildData::Send_GuildDiplomacyResponse(uint64_t guildUid, bool approve, eNetGuildDiplomacy diplomacy) {
  // Only an approval adds a relation, so a request can be turned down even when the list is full.
  if (approve && IsDiplomacyLimitReached(diplomacy)) {
    Utils::OpenMsg("UI_GUILD_DIPLOMACY_INFORMATION_TEXT");
    return;
  }
  SendOrRefuse<C2S::sNetRecv_GuildDiplomacyResponseT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGuildDiplomacyResponse(guildUid, approve, std::move(cb)); },
      [](std::shared_ptr<C2S::sNetRecv_GuildDiplomacyResponseT> reply) {
        if (auto* dm = DataManager::inst(); dm && !Utils::OpenErrorMsg(reply->Result)) {
          auto& guild = dm->GuildData();
          // An answered request leaves the list whether it was approved or refused. The relation
          // that follows from an approval is not added here.
          guild._diplomacyRequestDataDic.Remove(reply->GuildUid);
          guild.RebuildDiplomacyRequestDatas();
        }
        if (auto* bus = Bus()) bus->OnCallEvent(eEventType::GUILD_DIPLOMACY_REFRESH_STATE);
      });
}

void cGuildData::RecvPkt_NtfyGuildDiplomacyList(const NetPacket::sNetGuildDiplomacyInfoT& info) {
  // A known record is changed in place, which keeps its name and time. A new one gets only the uid
  // and the kind, because nothing else is taken from the message.
  if (auto* held = _diplomacyDataDic.Find(info.GuildUid); held && *held) {
    (*held)->Diplomacy = info.Diplomacy;
  } else {
    auto d = std::make_shared<NetPacket::sNetGuildDiplomacyT>();
    d->GuildUid = info.GuildUid;
    d->Diplomacy = info.Diplomacy;
    _diplomacyDataDic.Set(info.GuildUid, std::move(d));
  }
  RebuildDiplomacyDatas();
}

void cGuildData::RecvPkt_NtfyGuildChangeDiplomacy(const C2S::sNetRecv_NtfyGuildChangeDiplomacyT& pkt) {
  const std::string name = pkt.DestGuildName.value_or("");
  // NONE announces the end of a relation; any other kind announces its start.
  if (pkt.Diplomacy != eNetGuildDiplomacy::NONE) {
    // Added at once so that lookups by uid know the guild before the list reply comes. A relation
    // already held keeps its old kind until that reply, and the array is not rebuilt here.
    if (!_diplomacyDataDic.ContainsKey(pkt.DestGuildUid)) {
      auto d = std::make_shared<NetPacket::sNetGuildDiplomacyT>();
      d->GuildUid = pkt.DestGuildUid;
      d->GuildName = name;
      d->Diplomacy = pkt.Diplomacy;
      _diplomacyDataDic.Set(pkt.DestGuildUid, std::move(d));
    }
    // Forced, because a list fetched within the last five seconds would be served from memory
    // without the new relation.
    SendHttp_GuildDiplomacyList(
        [](const DiplomacyArray&) {
          if (auto* bus = Bus()) bus->OnCallEvent(eEventType::GUILD_DIPLOMACY_REFRESH_STATE);
        },
        true);
    Announce(pkt.Diplomacy == eNetGuildDiplomacy::FRIENDLY ? "UI_GUILD_FRIENDLY_START_TEXT"
                                                            : "UI_GUILD_ANTAGONISTIC_START_TEXT",
             name);
    return;
  }
  // An ended relation is found by the guild's uid: names can repeat or change.
  DiplomacyPtr ended;
  if (!TryGetDiplomacyData(pkt.DestGuildUid, ended) || ended->Diplomacy == eNetGuildDiplomacy::NONE) {
    MyDebug::LogError(runtime::Format("RecvPkt_NtfyGuildChangeDiplomacy : no relation with guild {0}", {pkt.DestGuildUid}));
    return;
  }
  // The message itself only says NONE, so the old kind has to come from the held record to choose
  // the closing text.
  const bool wasFriendly = ended->Diplomacy == eNetGuildDiplomacy::FRIENDLY;
  _diplomacyDataDic.Remove(pkt.DestGuildUid);
  RebuildDiplomacyDatas();
  if (auto* bus = Bus()) bus->OnCallEvent(eEventType::GUILD_DIPLOMACY_REFRESH_STATE);
  Announce(wasFriendly ? "UI_GUILD_FRIENDLY_END_TEXT" : "UI_GUILD_ANTAGONISTIC_END_TEXT", name);
}

void cGuildData::Announce(const std::string& textKey, const std::string& guildName) {
  // Another guild's chosen name goes into rich text: it must not carry markup.
  const std::string shownName = ChatEscapeMarkup(guildName);
  // The name is escaped before it is inserted, so markup in the localized text itself keeps
  // working.
  const std::string message = TableManager::GetLocalizeString(textKey, {shownName});
  sChatPrintInfo line;
  line._chatType = eChatType::SYSTEM;
  line._name = shownName;
  line._message = message;
  line._chatTime = runtime::DateTime::Now();
  // The line is stored before the event, so listeners that read the log find it there.
  NetworkManager::inst().AddChatLogDic(line);
  if (auto* bus = Bus()) bus->OnChatUpdateLogEvent(true, eChatType::SYSTEM, false);
  ModelServices::Windows().OpenWindow(
      "UISystem_NoticeMessage",
      engine::AnyList{engine::Any(message), engine::Any(eNetIngameMsgType::IMPORTANT)});
}

// --- Tax reward ------------------------------------------------------------------------

void cGuildData::Send_TaxReawrdGuildMemberList(std::function<void(eNetResultType)> onDone) {
  SendOrRefuse<C2S::sNetRecv_TaxReawrdGuildMemberListT>(
      [&](NetworkManager& nm, auto cb) { nm.SendTaxReawrdGuildMemberList(std::move(cb)); },
      [onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_TaxReawrdGuildMemberListT> reply) {
        // After a refusal the held lines stay as they were and `onDone` is not called.
        if (Utils::OpenErrorMsg(reply->Result)) return;
        if (auto* dm = DataManager::inst()) {
          // Each line is copied, so the held list does not share records with the reply.
          TaxRewardList copy;
          for (const auto& line : reply->GuildMemberList.Items())
            if (line) copy.push_back(std::make_shared<NetPacket::sNetTaxRewardInfoT>(*line));
          dm->GuildData()._taxRewardInfo = std::move(copy);
        }
        if (onDone) onDone(reply->Result);
      });
}

void cGuildData::Send_TaxRewardGuildDistribute(eNetTaxRewardType type, int64_t itemIdx,
                                               const std::vector<std::shared_ptr<cTaxMemBerData>>& members) {
  std::vector<std::shared_ptr<NetPacket::sNetTaxRewardDistributeInfoT>> shares;
  for (const auto& m : members) {
    // A broken line is logged and left out; the others are still sent.
    if (!m || !m->memberInfoT) {
      MyDebug::LogError("Send_TaxRewardGuildDistribute : a member line without its member");
      continue;
    }
    auto share = std::make_shared<NetPacket::sNetTaxRewardDistributeInfoT>();
    share->UserUid = m->memberInfoT->UserUid;
    // taxInclude is not consulted: every valid line passed in is sent with its taxStack, so the
    // caller decides who takes part.
    share->Stack = m->taxStack;
    shares.push_back(std::move(share));
  }
  SendOrRefuse<C2S::sNetRecv_TaxRewardGuildDistributeT>(
      [&](NetworkManager& nm, auto cb) {
        // `shares` is moved into the request, so this lambda can deliver the list only once.
        nm.SendTaxRewardGuildDistribute(type, itemIdx, std::move(shares), std::move(cb));
      },
      [](std::shared_ptr<C2S::sNetRecv_TaxRewardGuildDistributeT> reply) {
        if (Utils::OpenErrorMsg(reply->Result)) return;
        auto& windows = ModelServices::Windows();
        // With the guild lobby closed there is no tax tab to reset, and the held lines stay too.
        if (!windows.HasOpenWindow("UIPanel_GuildLobby")) return;
        // Set to an empty list and not to absent, so it still reads as a list that has been
        // received.
        if (auto* dm = DataManager::inst()) dm->GuildData()._taxRewardInfo = TaxRewardList{};
        windows.ClearGuildTaxMemberInfo();
      });
}

// --- Clearing ------------------------------------------------------------------------------

void cGuildData::ClearData(bool isInit) {
  _uid = 0;
  _name.clear();
  _leader.clear();
  _introduce.clear();
  _joinType = eNetGuildJoinType::NONE;
  _positionType = eNetGuildMemberPosition::NORMAL;
  _exp = 0;
  _craftResetUnixTime = 0;
  _level = 0;
  _passward = 0;
  _markData.Clear();
  // The rejoin wait starts when the family leaves; a fresh login has none
  // until the server's status says otherwise.
  // A wait beyond the representable times reads as no time.
  int64_t rejoin = 0;
  // For an actual leave the wait is added to the current time: 1,700,000,000 plus a wait of 86,400
  // gives 1,700,086,400. On overflow the builtin returns true but still writes the wrapped result,
  // which is why it is set back to 0.
  if (!isInit && __builtin_add_overflow(runtime::DateTime::UtcNow().ToUnixSeconds(),
                                        GuildConst::NumberOr(eGuildConst::GUILD_REJOIN_TIME, 0), &rejoin))
    rejoin = 0;
  _rejoinTime = rejoin;
  _tradeCount = 0;
  _payTradeCount = 0;
  _benefitTickets.clear();
  _achievementRewardDatas.clear();
  _membersData.clear();
  _memberUidList.clear();
  // The dungeon object is emptied and not replaced, so references handed out by DungeonData stay
  // valid.
  _dungeonData->ClearData();
  _dungeonHighClearModes.Clear();
  _craftItemDatas.Clear();
  _inventoryDatas.Clear();
  _totalStat.Clear();
  SetBenefitTickets();
  ClearTradeData();
  // Before a login only the data is reset. Leaving the guild chat and refreshing the passives
  // apply when the family actually leaves, and they come last so that the refresh runs on the
  // cleared guild.
  if (!isInit) {
    NetworkManager::inst().ExitChatType(eNetChatType::GUILD);
    if (auto* dm = DataManager::inst()) dm->RefreshUserPassive();
    SetTotalStat();
  }
}

}  // namespace VORN
