/*
 * Decides what the radar lists and in what order, from values passed in and with no state kept
 * between calls. The filters judge one pawn's facts against the flag word, GroupAndNumber turns
 * the candidates into ordered groups and numbered rows, and the name and colour functions dress
 * those rows. The cycle functions read or edit the same flag word.
 */
#include "ui/hud/radar/RadarRules.h"

#include <algorithm>
#include <iterator>

#include "runtime/Format.h"
#include "shell/RichTextEscape.h"

namespace VORN::radar {
namespace {

bool Has(int32_t flags, eRadarSetType flag) { return (flags & static_cast<int32_t>(flag)) != 0; }

}  // namespace

// In a gvgInstance the flags are not read: whoever is outside the own guild passes. Elsewhere
// PRIORITY_PLAYER turns the narrowing on and one matching kind is enough, so flags 32 + 64 = 96
// pass just the players with attackedMe set.
bool FilterPlayer(int32_t flags, const PlayerFacts& f) {
  if (f.gvgInstance) return !f.ownGuildFamily;
  if (!Has(flags, eRadarSetType::PRIORITY_PLAYER)) return true;
  return (Has(flags, eRadarSetType::ATTACKING) && f.attackedMe) || Has(flags, eRadarSetType::REVENGE) ||
         (Has(flags, eRadarSetType::BARONWAIT) && f.baronState == 1) ||
         (Has(flags, eRadarSetType::ENEMYGUILD) && f.hostileGuild) ||
         (Has(flags, eRadarSetType::BARON) && f.baronState == 2) || Has(flags, eRadarSetType::NORMALPLAYER) ||
         (Has(flags, eRadarSetType::GUILD) && f.ownGuildFamily) || Has(flags, eRadarSetType::FRIEND);
}

// A monster without a table record passes while PRIORITY_MONSTER is off and fails once it is on.
bool FilterMonster(int32_t flags, const MonsterFacts& f) {
  if (!Has(flags, eRadarSetType::PRIORITY_MONSTER)) return true;
  if (!f.hasRecord) return false;
  return (Has(flags, eRadarSetType::NORMALMONSTER) && f.grade == 1) ||
         (Has(flags, eRadarSetType::ELITEMONSTER) && f.grade == 2) ||
         (Has(flags, eRadarSetType::BOSSMONSTER) && f.grade >= 3 && f.grade <= 5) ||
         (Has(flags, eRadarSetType::QUESTMONSTER) && f.questHunt);
}

void GroupAndNumber(std::span<const Candidate> candidates, int32_t maxCount, Numbering& out) {
  out.groups.clear();
  out.rows.clear();
  std::vector<float> distances;
  std::vector<char> grouped(candidates.size(), 0);
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    if (grouped[i] || !c.eligible) continue;
    std::vector<size_t> members;
    if (!c.player) {
      members.push_back(i);
    } else {
      // An ineligible player opens no group, yet is gathered here when an eligible one of the same
      // family does. Candidate i matches itself, so members is never empty below.
      for (size_t j = 0; j < candidates.size(); ++j)
        if (!grouped[j] && candidates[j].player && candidates[j].familyUid == c.familyUid) members.push_back(j);
      std::stable_sort(members.begin(), members.end(), [&](size_t a, size_t b) {
        return candidates[a].sqrDistance < candidates[b].sqrDistance;
      });
    }
    for (size_t m : members) grouped[m] = 1;
    const float d = candidates[members.front()].sqrDistance;
    // Before the first group that is farther: equal distances keep order.
    const auto at = std::upper_bound(distances.begin(), distances.end(), d);
    // distances mirrors out.groups index by index, so both inserts use one position. With 4 and 9
    // stored, a new 4 goes to position 1, behind its equal.
    const auto pos = at - distances.begin();
    distances.insert(at, d);
    out.groups.insert(out.groups.begin() + pos, std::move(members));
  }
  int32_t number = 0;
  for (size_t g = 0; g < out.groups.size() && number < maxCount; ++g)
    for (size_t m : out.groups[g]) {
      if (number >= maxCount) break;
      out.rows.push_back({++number, m, g});
    }
}

std::string_view LevelGapColour(int32_t gap) {
  // Each bound belongs to the band it closes: -10 gives #26FF00, -9 and 5 give #FFFFFF, 6 gives
  // #F07319.
  if (gap <= -20) return "#D2D2D2";
  if (gap <= -10) return "#26FF00";
  if (gap <= 5) return "#FFFFFF";
  if (gap <= 20) return "#F07319";
  return "#D21414";
}

std::string_view NameColour(bool hostile, int32_t rowLevel, int32_t bestLevel) {
  if (hostile) return "#D21414";
  // Both come from tables and the server; the gap is taken wide.
  const int64_t gap = static_cast<int64_t>(rowLevel) - static_cast<int64_t>(bestLevel);
  return LevelGapColour(static_cast<int32_t>(std::clamp<int64_t>(gap, -1000, 1000)));
}

std::string PlayerRowName(std::string_view familyName, int32_t level, std::string_view heroName) {
  return runtime::Format("{0}(LV.{1} {2})", {EscapeRichText(familyName), level, std::string(heroName)});
}

std::string MonsterRowName(int32_t level, std::string_view monsterName) {
  return runtime::Format("LV.{0} {1}", {level, std::string(monsterName)});
}

std::optional<float> AutoCycleSeconds(int32_t flags) {
  if (!Has(flags, eRadarSetType::USING_AUTO)) return std::nullopt;
  // A later flag overwrites an earlier one: flags 1 + 2 + 16 = 19 give 300 seconds, where
  // FirstSetCycle gives index 0. Without a cycle flag the result stays empty.
  std::optional<float> last;
  if (Has(flags, eRadarSetType::AUTO_CYCLE_15SEC)) last = 15.0f;
  if (Has(flags, eRadarSetType::AUTO_CYCLE_30SEC)) last = 30.0f;
  if (Has(flags, eRadarSetType::AUTO_CYCLE_1MIN)) last = 60.0f;
  if (Has(flags, eRadarSetType::AUTO_CYCLE_5MIN)) last = 300.0f;
  return last;
}

std::optional<size_t> FirstSetCycle(int32_t flags) {
  for (size_t i = 0; i < std::size(kCycles); ++i)
    if (Has(flags, kCycles[i].flag)) return i;
  return std::nullopt;
}

int32_t ChooseCycle(int32_t flags, eRadarSetType cycle) {
  if (Has(flags, cycle)) return flags;
  // At most one other cycle flag is cleared. Flags 3 with AUTO_CYCLE_1MIN chosen lose 2 and gain
  // 8, which makes 9.
  for (const CycleChoice& c : kCycles) {
    if (c.flag == cycle || !Has(flags, c.flag)) continue;
    flags &= ~static_cast<int32_t>(c.flag);
    break;
  }
  return flags | static_cast<int32_t>(cycle);
}

}  // namespace VORN::radar
