#pragma once
// The arithmetic of the lobby's members, dungeon, tax and achievement tabs
// over plain values, so that the rules read apart from the widgets.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/common/GuildRecords_generated.h"

namespace engine {
class Text;
}
namespace runtime {
class FormatArg;
}

namespace VORN {

struct cTaxMemBerData;
namespace NetPacket {
struct sNetApiGuildMemberInfoT;
}

namespace guildtab {

// ---- Members

// The member list's order: the online (last login below 1) before the
// offline whatever the buttons say, then position, then battle power, each
// falling when its direction is true. <0: a first, 0: a tie, >0: b first.
int32_t CompareMembers(const NetPacket::sNetApiGuildMemberInfoT& a, const NetPacket::sNetApiGuildMemberInfoT& b,
                       bool positionDescending, bool powerDescending);
using MemberPtr = std::shared_ptr<NetPacket::sNetApiGuildMemberInfoT>;
// In place, with the class library's unstable sort.
void SortMembers(std::vector<MemberPtr>& members, bool positionDescending, bool powerDescending);
// "UI_GUILD_" and the position's name in upper case.
std::string PositionKey(eNetGuildMemberPosition position);

// ---- Tax split

enum class eDistributionType : int32_t { ALL = 0, DESIGNATION = 1, POSITION = 2 };

// A percent per position; the leader's own rate plays no part in the split.
struct TaxRates {
  int32_t normal = 0;
  int32_t elite = 0;
  int32_t subLeader = 0;
  int32_t leader = 0;
};

// Writes every member's taxStack so that the shares add up to `stack`: the
// leader (else the first counted member, else the first member) receives
// what the others do not, and a single counted member receives it all.
void SplitTax(std::span<const std::shared_ptr<cTaxMemBerData>> members, eDistributionType mode, int64_t stack,
              const TaxRates& rates);

// ---- Achievements

// One achievement's shown step from the received steps r, its step count N
// and the targets of steps 1..N.
struct AchievementStep {
  int32_t shownStep = 1;   // r + 1, or N once every step is received
  int64_t target = 0;      // of the shown step
  int64_t shownScore = 0;  // the score cut at the final target
  bool allDone = false;
  bool receivable = false;
};
AchievementStep StepOf(int32_t received, std::span<const int64_t> targets, int64_t score);

// ---- Countdown labels

// A localised pattern a label is formatted with again every second: read
// once when its countdown starts, formatted into text the label keeps
// between ticks, so that a tick makes no heap call once that text fits.
struct TickingPattern {
  std::string text;
  int32_t placeholders = 0;  // "{0}" up to "{n-1}", as the string table counts them
  void Read(std::string_view key);
};
// Appends the pattern formatted with `args`, or the pattern as it stands
// where the string table would keep it (too few arguments, a bad format).
void AppendLocalized(std::string& out, const TickingPattern& pattern, std::span<const runtime::FormatArg> args);
// The label takes `text` into its own storage, only when it shows another.
void ShowTicking(engine::Text* label, const std::string& text);

// ---- Guild dungeon

// The minutes (0..59) and seconds components of a remaining time, clamped at
// zero; each written as the number above 9, else "0" and the digit.
struct TimerParts {
  std::string minutes;
  std::string seconds;
};
TimerParts DungeonTimerParts(double remainSeconds);

}  // namespace guildtab

}  // namespace VORN
