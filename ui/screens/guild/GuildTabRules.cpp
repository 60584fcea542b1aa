/*
 * Holds the rules behind the lobby's tabs: the order of members, the split of a tax stack, the
 * step an achievement shows and the text of countdowns. The functions keep no state of their own;
 * results are returned or written into the objects passed in, as SplitTax does with each member's
 * taxStack. A countdown reads its pattern once with TickingPattern::Read, then on each tick
 * formats it with AppendLocalized and hands the text to ShowTicking.
 */
#include "ui/screens/guild/GuildTabRules.h"

#include <algorithm>

#include "messages/common/GuildRecords_records.h"
#include "messages/common/TaxRewardRecords_records.h"
#include "engine/ui/Text.h"
#include "framework/Extensions.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "runtime/Numbers.h"
#include "runtime/TimeSpan.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"

namespace VORN::guildtab {

namespace {

// Compares instead of subtracting, so large values cannot overflow into the wrong sign.
int32_t ByDirection(int64_t a, int64_t b, bool descending) {
  if (a == b) return 0;
  const bool aFirst = descending ? a > b : a < b;
  return aFirst ? -1 : 1;
}

bool IsLeader(const cTaxMemBerData& m) {
  return m.memberInfoT && m.memberInfoT->Position == eNetGuildMemberPosition::LEADER;
}

bool IsReward(const cTaxMemBerData& m) { return m.memberInfoT && m.memberInfoT->IsReward; }

}  // namespace

int32_t CompareMembers(const NetPacket::sNetApiGuildMemberInfoT& a, const NetPacket::sNetApiGuildMemberInfoT& b,
                       bool positionDescending, bool powerDescending) {
  const bool aOnline = a.LastLoginTime < 1;
  const bool bOnline = b.LastLoginTime < 1;
  // Decided before the directions are looked at, so no button can put an offline member above an
  // online one.
  if (aOnline != bOnline) return aOnline ? -1 : 1;
  if (int32_t c = ByDirection(static_cast<int64_t>(a.Position), static_cast<int64_t>(b.Position), positionDescending))
    return c;
  return ByDirection(a.BattlePower, b.BattlePower, powerDescending);
}

void SortMembers(std::vector<MemberPtr>& members, bool positionDescending, bool powerDescending) {
  // A list from the web never holds a null row; one that did would sort last.
  runtime::IntroSort(std::span<MemberPtr>(members), [&](const MemberPtr& a, const MemberPtr& b) {
    if (!a || !b) return a ? -1 : (b ? 1 : 0);
    return CompareMembers(*a, *b, positionDescending, powerDescending);
  });
}

std::string PositionKey(eNetGuildMemberPosition position) {
  return std::string("UI_GUILD_") + EnumNameeNetGuildMemberPosition(position);
}

void SplitTax(std::span<const std::shared_ptr<cTaxMemBerData>> members, eDistributionType mode, int64_t stack,
              const TaxRates& rates) {
  if (members.empty()) return;
  // In ALL mode the server's reward flag counts and the page's picks are ignored; in the other
  // modes taxInclude counts.
  auto counted = [mode](const cTaxMemBerData& m) { return mode == eDistributionType::ALL ? IsReward(m) : m.taxInclude; };
  // Who takes the remainder: the leader, else the first counted member,
  // else the first member, so that nothing of the stack is lost.
  cTaxMemBerData* recipient = nullptr;
  for (const auto& m : members)
    if (m && IsLeader(*m)) {
      recipient = m.get();
      break;
    }
  if (!recipient)
    for (const auto& m : members)
      if (m && counted(*m)) {
        recipient = m.get();
        break;
      }
  if (!recipient)
    for (const auto& m : members)
      if (m) {
        recipient = m.get();
        break;
      }
  if (!recipient) return;

  int64_t n = 0;
  for (const auto& m : members) n += m && counted(*m);
  // Wrapping sums: the stack is the server's number.
  uint64_t given = 0;
  auto give = [&](cTaxMemBerData& m, int64_t share) {
    // Each share given is also added to `given`, which the recipient's part is worked out from at
    // the end. A share set without this would be paid out twice.
    m.taxStack = share;
    given += static_cast<uint64_t>(share);
  };

  // POSITION is left out because its shares come from the rates, not from the number of counted
  // members.
  if (mode != eDistributionType::POSITION && n == 1) {
    // With one counted member the leader hands the whole stack on.
    for (const auto& m : members)
      if (m) m->taxStack = m.get() == recipient ? stack : 0;
    return;
  }
  if (mode == eDistributionType::POSITION) {
    // One member's share of a position's percentage. With a rate of 10, two included members and a
    // stack of 1000, each gets 50. A position without included members gives 0, so its percentage
    // falls to the recipient.
    auto share = [&](eNetGuildMemberPosition p, int32_t rate) -> int64_t {
      int64_t c = 0;
      for (const auto& m : members) c += m && m->taxInclude && m->memberInfoT && m->memberInfoT->Position == p;
      if (c == 0) return 0;
      // In double, in this order: 29 % of 100 for one member is 28.
      return runtime::DoubleToInt64(((static_cast<double>(rate) * 0.01) / static_cast<double>(c)) *
                                    static_cast<double>(stack));
    };
    const int64_t normal = share(eNetGuildMemberPosition::NORMAL, rates.normal);
    const int64_t elite = share(eNetGuildMemberPosition::ELITE, rates.elite);
    const int64_t subLeader = share(eNetGuildMemberPosition::SUBLEADER, rates.subLeader);
    for (const auto& m : members) {
      // The recipient is passed over here and paid last, since its part depends on the others'.
      if (!m || m.get() == recipient) continue;
      int64_t s = 0;
      if (m->taxInclude && m->memberInfoT) switch (m->memberInfoT->Position) {
          case eNetGuildMemberPosition::NORMAL: s = normal; break;
          case eNetGuildMemberPosition::ELITE: s = elite; break;
          case eNetGuildMemberPosition::SUBLEADER: s = subLeader; break;
          default: break;
        }
      give(*m, s);
    }
  } else {
    // Whole division, with the rest left for the recipient: 100 over three counted members gives q
    // = 33, so two others take 66 and a counted leader ends with 34. With nobody counted q is 0
    // and the recipient takes the whole stack.
    const int64_t q = n > 0 ? stack / n : 0;
    for (const auto& m : members) {
      if (!m || m.get() == recipient) continue;
      const bool takes = mode == eDistributionType::ALL ? IsReward(*m) : IsReward(*m) && m->taxInclude;
      give(*m, takes ? q : 0);
    }
  }
  // Taking the rest, rather than computing a share, makes the parts add up to `stack` whatever was
  // lost in rounding.
  recipient->taxStack = static_cast<int64_t>(static_cast<uint64_t>(stack) - given);
}

// With targets 10, 30, 60, one step received and a score of 45, step 2 is shown with target 30 and
// can be received. With three received, step 3 stays shown with target 60 and nothing is
// receivable. Without targets the default step comes back.
AchievementStep StepOf(int32_t received, std::span<const int64_t> targets, int64_t score) {
  AchievementStep s;
  const int32_t n = static_cast<int32_t>(targets.size());
  if (n == 0) return s;
  // A negative count is read as 0, which keeps the index into `targets` valid.
  const int32_t r = std::max(received, 0);
  s.allDone = r >= n;
  s.shownStep = s.allDone ? n : r + 1;
  s.target = targets[static_cast<size_t>(s.shownStep - 1)];
  s.shownScore = std::min(score, targets.back());
  s.receivable = !s.allDone && s.shownScore >= s.target;
  return s;
}

TimerParts DungeonTimerParts(double remainSeconds) {
  // Whole hours are not part of the result: 3725 seconds, or 1 h 2 min 5 s, gives "02" and "05".
  const runtime::TimeSpan span = runtime::TimeSpan::FromSeconds(std::max(remainSeconds, 0.0));
  // Two digits at most: short enough to live inside the string itself.
  auto part = [](int32_t v) {
    std::string out(v > 9 ? 0 : 1, '0');
    return out += std::to_string(v);
  };
  return {part(span.Minutes()), part(span.Seconds())};
}

void TickingPattern::Read(std::string_view key) {
  text = TableManager::GetLocalizeString(key);
  placeholders = Arvelin::Extensions::FormatCount(text);
}

void AppendLocalized(std::string& out, const TickingPattern& pattern, std::span<const runtime::FormatArg> args) {
  // Remembered so that a format failing halfway can be cut off again, leaving what the caller had
  // in `out` before.
  const size_t start = out.size();
  if (!args.empty() && static_cast<int64_t>(args.size()) >= pattern.placeholders) {
    try {
      runtime::AppendFormat(out, pattern.text, args);
      return;
    } catch (const runtime::FormatException&) {
      out.resize(start);
    }
  }
  out += pattern.text;
}

void ShowTicking(engine::Text* label, const std::string& text) {
  // Comparing first spares the label a new assignment on ticks where the text stays the same.
  if (label && label->text() != text) label->AssignText(text);
}

}  // namespace VORN::guildtab
