#pragma once
// The guild battle screens' rules over plain values: texts of countdowns,
// kill counts and HP bars, the lobby's labels and participation button, the
// notice strip's kinds and the map's sight test.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "runtime/DateTime.h"
#include "state/models/cGuildBattleData.h"

namespace VORN::NetPacket {
struct sNetGuildBattleTournamentInfoT;
}

namespace VORN::guild_battle {

// "mm:ss", each part at least two digits; minutes are not capped and a
// negative time reads "00:00".
std::string ClockText(int64_t seconds);
// A count with at least two digits ("05", "123").
std::string TwoDigits(int64_t value);

// Current over maximum in 0..1; 0 when either is 0.
float HpRatio(int64_t curHp, int64_t maxHp);
// "0%" for an empty bar, else the percentage with two decimals ("33.33%").
std::string HpRatioText(float ratio);

// An enemy is seen from an own pawn at most `range` away (3D, squared, in float).
bool InSight(const engine::Vector3& own, const engine::Vector3& enemy, float range);

// The battle label's key by matching state; empty for MATCH_SUCCEEDED (the
// battle's dates) and for unknown states.
std::string_view BattleLabelKey(cGuildBattleData::MATCHING_STATE state);
// The participation label inside the registration window.
std::string_view ParticipationTextKey(bool registered, bool leaderOrSubLeader);
bool IsLeaderOrSubLeader(eNetGuildMemberPosition position);

struct ParticipationButton {
  bool disabledLook = true;
  std::string_view labelKey;
};
ParticipationButton ParticipationButtonLook(bool hasGuild, bool registTime, eNetGuildMemberPosition position,
                                            bool registered, cGuildBattleData::MATCHING_STATE state);

// What a notice of one kind shows: its text key (filled with the name for
// the structure alarms), the map-mark sprite and the icon's colour.
struct NoticeLook {
  std::string_view textKey;
  std::string_view icon;
  engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool withName = false;
};
NoticeLook FindNoticeLook(cGuildBattleData::GuildBattleNoticeType kind);

// ---- Ready room, results, bracket, situation and observer ----

// The deck confirm's refusal while it looks disabled, in the order the room
// checks: a running cool-down, nothing chosen, a used-up deck; empty lets
// the exchange go on.
std::string_view DeckConfirmRefusal(bool coolDownRuns, bool selected, bool hasState, cGuildBattleData::DeckState state);
// The confirm looks disabled for a deck without a state or a used-up one.
bool DeckConfirmLooksDisabled(bool hasState, cGuildBattleData::DeckState state);

// Whole seconds from the battle's start to now, at most the two phases.
int64_t BattleLengthSeconds(runtime::DateTime start, runtime::DateTime now, int64_t phasesSeconds);

// The bracket as a complete two-way tree from the champion's node 0.
int32_t TournamentParent(int32_t node);
// Stage i of the bracket is over once 28 - 7i days have passed after the
// first battle's end (not at equality); without an end no stage is over.
bool TournamentStageFinished(const runtime::DateTime* firstBattleEnd, int32_t stage, runtime::DateTime now);
// What a box place shows for the guild at `node` (0 for an empty place):
// its name, and the win and defeat markers from the parent's guild.
struct TournamentMarks {
  bool named = false;
  bool win = false;
  bool lose = false;
};
TournamentMarks TournamentBoxMarks(const std::vector<uint64_t>& guilds, int32_t node, bool stageFinished);
// The places of a full bracket.
inline constexpr int32_t kTournamentNodes = 31;
// The guild at each of the 31 places of a bracket reply, checked once for
// its length: a missing place is empty, anything past a full bracket is
// left out.
std::vector<uint64_t> TournamentGuilds(const std::vector<std::shared_ptr<NetPacket::sNetGuildBattleTournamentInfoT>>& list);

// Members on the battle map first, then by kills, the unstable sort the
// situation board uses.
void SortSituation(std::vector<cGuildBattleData::MemberPtr>& members);
// The next (or previous) candidate after `current` among `count`, wrapping;
// always an index of the list, also when `current` is past its end.
int32_t CycleIndex(int32_t current, int32_t count, bool forward);

}  // namespace VORN::guild_battle
