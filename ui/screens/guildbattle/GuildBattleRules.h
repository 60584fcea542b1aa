#pragma once
// The guild battle screens' rules over plain values: texts of countdowns,
// kill counts and HP bars, the lobby's labels and participation button, the
// notice strip's kinds and the map's sight test.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "state/models/cGuildBattleData.h"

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

}  // namespace VORN::guild_battle
