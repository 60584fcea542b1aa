/*
 * Decides what the guild battle screens show from plain arguments: label keys, button and notice
 * looks, bracket marks, list order and formatted numbers. The functions keep no state between
 * calls and mostly stand alone; ParticipationButtonLook builds on IsLeaderOrSubLeader and
 * ParticipationTextKey, and TournamentBoxMarks finds the next round's place through
 * TournamentParent. An empty key means there is no label or, from DeckConfirmRefusal, no refusal.
 */
#include "ui/screens/guildbattle/GuildBattleRules.h"

#include "messages/common/GuildBattleRecords_records.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "runtime/TimeSpan.h"
#include "shell/UISettings.h"

namespace VORN::guild_battle {

using MS = cGuildBattleData::MATCHING_STATE;
using NT = cGuildBattleData::GuildBattleNoticeType;

std::string TwoDigits(int64_t value) { return runtime::ToString(value, "00"); }

std::string ClockText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // 125 seconds give 125 / 60 = 2 and 125 % 60 = 5, so "02:05"; 6000 seconds give "100:00".
  return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

float HpRatio(int64_t curHp, int64_t maxHp) {
  if (curHp == 0 || maxHp == 0) return 0.0f;
  const float r = static_cast<float>(curHp) / static_cast<float>(maxHp);
  // A negative quotient ends here as 0, and one above 1 is capped below: 150 of 100 gives 1.
  if (!(r > 0.0f)) return 0.0f;
  return r < 1.0f ? r : 1.0f;
}

std::string HpRatioText(float ratio) {
  // Only an exact zero takes the short form: a ratio of 0.00001 goes on to the two-decimal format
  // and reads "0.00%".
  if (ratio == 0.0f) return "0%";
  return runtime::ToString(ratio * 100.0f, "F2") + "%";
}

bool InSight(const engine::Vector3& own, const engine::Vector3& enemy, float range) {
  const float dx = own.x - enemy.x;
  const float dy = own.y - enemy.y;
  const float dz = own.z - enemy.z;
  return dx * dx + dy * dy + dz * dz <= range * range;
}

std::string_view BattleLabelKey(MS state) {
  switch (state) {
    case MS::MATCH_FAILD: return "UI_GUILDBATTLE_NOT_MATCHING";
    case MS::MATCH_FAILD_TARGET_GUILD_DISSOLUTION: return "UI_GUILDBATTLE_NOT_MATCHING_LOST_ENEMY";
    case MS::MATCH_WAIT: return "UI_GUILDBATTLE_MAIN_BATTLE_NOT_CONFIRMATION";
    case MS::MATCH_SUCCEEDED: break;
  }
  return {};
}

bool IsLeaderOrSubLeader(eNetGuildMemberPosition position) {
  return position == eNetGuildMemberPosition::LEADER || position == eNetGuildMemberPosition::SUBLEADER;
}

std::string_view ParticipationTextKey(bool registered, bool leaderOrSubLeader) {
  if (!registered) return "UI_GUILDBATTLE_PARTICIPATION_BUTTON";
  return leaderOrSubLeader ? "UI_GUILDBATTLE_MAIN_SCHEDULE_REGIST_CANCEL" : "UI_GUILDBATTLE_MAIN_SCHEDULE_REGIST_SUCCESS";
}

ParticipationButton ParticipationButtonLook(bool hasGuild, bool registTime, eNetGuildMemberPosition position,
                                            bool registered, MS state) {
  if (!hasGuild) return {true, "UI_GUILDBATTLE_PARTICIPATION_BUTTON"};
  // Inside the window only a leader or sub-leader gets the enabled look; the label still tells
  // other members whether the guild is registered.
  if (registTime) {
    const bool leading = IsLeaderOrSubLeader(position);
    return {!leading, ParticipationTextKey(registered, leading)};
  }
  if (state == MS::MATCH_SUCCEEDED) return {false, "UI_GUILDBATTLE_BUTTON_BATTLE_READY"};
  return {true, "UI_GUILDBATTLE_PARTICIPATION_BUTTON"};
}

NoticeLook FindNoticeLook(NT kind) {
  switch (kind) {
    case NT::PING_NOTICE_1:
      return {"MSG_GUILDBATTLE_PING_NOTICE_COMMON", "SPR_Icon_MiniMap_Quest01", UISettings::GVG_PING_1_COLOR()};
    case NT::PING_NOTICE_2:
      return {"MSG_GUILDBATTLE_PING_NOTICE_COMMON", "SPR_Icon_MiniMap_Quest01", UISettings::GVG_PING_2_COLOR()};
    case NT::PING_NOTICE_3:
      return {"MSG_GUILDBATTLE_PING_NOTICE_COMMON", "SPR_Icon_MiniMap_Quest01", UISettings::GVG_PING_3_COLOR()};
    case NT::PING_NOTICE_ATTACK: return {"MSG_GUILDBATTLE_PING_NOTICE_ATTACK", "SPR_Icon_MiniMap_Attack"};
    case NT::PING_NOTICE_DEFENSE: return {"MSG_GUILDBATTLE_PING_NOTICE_DEFENSE", "SPR_Icon_MiniMap_Guard"};
    case NT::PING_NOTICE_ASSEMBLE: return {"MSG_GUILDBATTLE_PING_NOTICE_ASSEMBLE", "SPR_Icon_MiniMap_Flag"};
    case NT::TAKE_ATTACK_NEXUS:
      return {"MSG_GUILDBATTLE_PING_NOTICE_ATTACK_TOWER", "SPR_Icon_MiniMap_Nuxus_Blue", {1, 1, 1, 1}, true};
    case NT::TAKE_ATTACK_TOWER:
      return {"MSG_GUILDBATTLE_PING_NOTICE_ATTACK_TOWER", "SPR_Icon_MiniMap_Tower_Blue", {1, 1, 1, 1}, true};
    case NT::SUMMON_BOSS: return {"MSG_GUILDBATTLE_PING_NOTICE_SUMMON_BOSS", "SPR_Icon_FieldBoss"};
  }
  return {};
}

// ---- Ready room, results, bracket, situation and observer ----

using DS = cGuildBattleData::DeckState;

std::string_view DeckConfirmRefusal(bool coolDownRuns, bool selected, bool hasState, DS state) {
  if (coolDownRuns) return "ERRMSG_GUILDBATTLE_NOT_RESURRECTION";
  if (!selected) return "MSG_GUILDBATTLE_NOT_SELECT_TEAM";
  if (hasState && state == DS::NOT_USEABLE) return "MSG_GUILDBATTLE_WAITING_TIME_SELECT";
  return {};
}

bool DeckConfirmLooksDisabled(bool hasState, DS state) { return !hasState || state == DS::NOT_USEABLE; }

int64_t BattleLengthSeconds(runtime::DateTime start, runtime::DateTime now, int64_t phasesSeconds) {
  // Integer division drops the part of a second: 90.9 seconds count as 90, and with phases of 60
  // the result is 60.
  const int64_t seconds = (now - start).Ticks() / runtime::TimeSpan::TicksPerSecond;
  return seconds < phasesSeconds ? seconds : phasesSeconds;
}

// The children of node n are 2n + 1 and 2n + 2, so 3 and 4 both lead to 1. The root is its own
// parent.
int32_t TournamentParent(int32_t node) { return node <= 0 ? 0 : (node - 1) / 2; }

bool TournamentStageFinished(const runtime::DateTime* firstBattleEnd, int32_t stage, runtime::DateTime now) {
  if (!firstBattleEnd) return false;
  // Stage 3 needs 28 - 21 = 7 days after the first battle's end, stage 4 none.
  return firstBattleEnd->AddDays(static_cast<double>(28 - 7 * stage)) < now;
}

TournamentMarks TournamentBoxMarks(const std::vector<uint64_t>& guilds, int32_t node, bool stageFinished) {
  TournamentMarks m;
  const auto at = [&](int32_t k) -> uint64_t {
    return k >= 0 && static_cast<size_t>(k) < guilds.size() ? guilds[static_cast<size_t>(k)] : 0;
  };
  const uint64_t own = at(node);
  m.named = own != 0;
  const uint64_t parent = at(TournamentParent(node));
  // Once both places are filled, the parent's guild decides: with guild 7 at node 3, 9 at node 4
  // and 7 at node 1, node 3 wins and node 4 loses. Node 0 is compared with itself, so a filled
  // root is marked as winner.
  if (own != 0 && parent != 0) {
    m.win = parent == own;
    m.lose = parent != own;
  } else {
    // With no guild in the parent's place, a filled place counts as beaten only after its stage is
    // over.
    m.lose = own != 0 && stageFinished;
  }
  return m;
}

std::vector<uint64_t> TournamentGuilds(const std::vector<std::shared_ptr<NetPacket::sNetGuildBattleTournamentInfoT>>& list) {
  std::vector<uint64_t> guilds(static_cast<size_t>(kTournamentNodes), 0);
  for (size_t k = 0; k < guilds.size() && k < list.size(); ++k) guilds[k] = list[k] ? list[k]->GuildUid : 0;
  return guilds;
}

void SortSituation(std::vector<cGuildBattleData::MemberPtr>& members) {
  // The comparison answers -1 when a goes first, 1 when b does and 0 for a tie on both map
  // presence and kills. It dereferences both pointers unchecked, so the list must hold no null
  // member.
  runtime::IntroSort(members, [](const cGuildBattleData::MemberPtr& a, const cGuildBattleData::MemberPtr& b) {
    if (a->IsInGvgMap() != b->IsInGvgMap()) return a->IsInGvgMap() ? -1 : 1;
    if (a->KillCount() != b->KillCount()) return a->KillCount() > b->KillCount() ? -1 : 1;
    return 0;
  });
}

int32_t CycleIndex(int32_t current, int32_t count, bool forward) {
  if (count <= 0) return 0;
  // The list shrinks as mates fall: an index past its end steps from the end.
  if (current >= count) current = count;
  // With count 3 and a current of 5 cut to 3, forward gives 0 and backward gives 2, the last
  // entry.
  if (forward) return current + 1 >= count ? 0 : current + 1;
  return current - 1 < 0 ? count - 1 : current - 1;
}

}  // namespace VORN::guild_battle
