/*
 * Turns the drop events and hot-time records of web replies into bonuses keyed by uid, and answers
 * which bonus a map has and how long it lasts. DropDicOf makes the event dictionary that
 * MergeBuffMapList joins with the hot-time list; FirstBonusOf and MsLeftOnMap then read the
 * result. Start and end times are shifted by `hours`, so they may be compared only with a
 * ServiceNow taken with the same shift. The functions keep no state; only RequestThrottle
 * remembers its last call.
 */
#include "ui/screens/map/HotTimeRules.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "messages/c2wb/Ranking_records.h"
#include "messages/common/EventRecords_records.h"
#include "messages/common/ListTexts.h"
#include "runtime/Format.h"

namespace VORN::hottime {

namespace {

constexpr std::string_view kBuffAtlas = "UIAtlas_Icon_Buff";

// The view points into the record's own string, so it must not outlive the record. An absent text
// reads as empty.
std::string_view TextOf(const std::optional<std::string>& text) { return text ? std::string_view(*text) : std::string_view(); }

}  // namespace

runtime::HashSet<int64_t> ParseStringToIntList(std::string_view text) {
  runtime::HashSet<int64_t> out;
  // Being a set, it holds a map listed twice only once.
  for (int64_t map : NetPacket::ReadMapList(text)) out.Add(map);
  return out;
}

std::vector<HotTimeBuffAbilityData> ParseStringToDoubleIntList(std::string_view text, const AbilityLookup& lookup) {
  std::vector<HotTimeBuffAbilityData> out;
  for (const NetPacket::AbilityListEntry& e : NetPacket::ReadAbilityList(text)) {
    HotTimeBuffAbilityData effect;
    // An empty look-up function is tested first, because calling it would throw. Without a record
    // the value is not copied either, yet the effect is still added, so positions match the text.
    if (const std::optional<AbilityLook> look = lookup ? lookup(e.ability) : std::nullopt) {
      effect.NameStrKey = look->nameStrKey;
      effect.Value = e.value;
      effect.UIAtlas = look->uiAtlas;
      effect.IconAssetKey = look->iconAssetKey;
    }
    out.push_back(std::move(effect));
  }
  return out;
}

// Both steps sit in the try: seconds that are valid by themselves can still leave the calendar
// once the hours are added.
runtime::DateTime ServiceTime(int64_t unixSeconds, int32_t hours) {
  try {
    return runtime::DateTime::FromUnixSeconds(unixSeconds).AddHours(hours);
  } catch (const std::exception&) {
    return runtime::DateTime::MinValue();
  }
}

runtime::DateTime ServiceNow(int32_t hours) {
  try {
    return runtime::DateTime::UtcNow().AddHours(hours);
  } catch (const std::exception&) {
    // Falls back to unshifted UTC, so a shift that cannot be applied still gives a current time.
    return runtime::DateTime::UtcNow();
  }
}

HotTimeBuffMapList BonusOfDrop(const NetPacket::sNetEventMonsterDropInfoT& drop, int32_t hours) {
  HotTimeBuffMapList b;
  b.TerrainList = ParseStringToIntList(TextOf(drop.Terrains));
  b.StrKey = TextOf(drop.NameKey);
  b.StartTimeStamp = ServiceTime(drop.StartTimestamp, hours);
  b.EndTimeStamp = ServiceTime(drop.EndTimestamp, hours);
  const auto effect = [&](std::string_view name, int32_t value, std::string_view icon) {
    // Filled by position: atlas, icon, name key, value. Reordering the struct's members would
    // silently swap these texts.
    b.AbilityList.push_back({std::string(kBuffAtlas), std::string(icon), std::string(name), value});
  };
  if (drop.AddDropRate != 0) effect("SKILL_HUD_BUFF_ITEM_RATE_IN_RATE", drop.AddDropRate, "UI_ICON_SKILL_BUFF_DROP");
  if (drop.AddVisDropRate != 0)
    effect("SKILL_HUD_BUFF_VIS_RATE_IN_RATE", drop.AddVisDropRate, "UI_ICON_SKILL_BUFF_VIS");
  if (drop.SpawnTickMin > 0 || drop.SpawnTickMax > 0) {
    // Milliseconds to whole seconds through a single, as the original does;
    // a value beyond 32 bits saturates instead of wrapping.
    const float seconds = static_cast<float>(drop.SpawnTickMax) * 0.001f;
    // The limit is the largest single below 2^31; casting anything greater to int32_t would be
    // undefined. The cast drops the fraction, so 45999 ms becomes 45 s.
    const int32_t whole = seconds >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(seconds);
    effect("SKILL_HUD_BUFF_SPAWN_TIME", whole, "BUFF_SPAWN_TIME");
  }
  return b;
}

HotTimeBuffMapList BonusOfHotTime(const NetPacket::sNetHotTimeBuffInfoT& info, int32_t hours,
                                  const AbilityLookup& lookup) {
  HotTimeBuffMapList b;
  b.TerrainList = ParseStringToIntList(TextOf(info.TerrainList));
  b.StrKey = TextOf(info.StrKey);
  b.StartTimeStamp = ServiceTime(info.StartTimestamp, hours);
  b.EndTimeStamp = ServiceTime(info.EndTimestamp, hours);
  b.AbilityList = ParseStringToDoubleIntList(TextOf(info.AbilityList), lookup);
  return b;
}

std::optional<BuffDic> DropDicOf(std::span<const std::shared_ptr<NetPacket::sNetEventMonsterDropInfoT>> list,
                                 int32_t hours) {
  // Nothing is not the same as an empty dictionary: a list holding only null entries gives the
  // latter.
  if (list.empty()) return std::nullopt;
  BuffDic out;
  for (const auto& drop : list)
    if (drop && !out.ContainsKey(drop->Uid)) out.Add(drop->Uid, BonusOfDrop(*drop, hours));
  return out;
}

BuffDic MergeBuffMapList(std::span<const std::shared_ptr<NetPacket::sNetHotTimeBuffInfoT>> list,
                         const BuffDic& drops, int32_t hours, const AbilityLookup& lookup) {
  // Hot-time entries go in first and win: with uid 5 in both sources, the drop event of uid 5 is
  // left out.
  BuffDic out;
  for (const auto& info : list)
    if (info && !out.ContainsKey(info->Uid)) out.Add(info->Uid, BonusOfHotTime(*info, hours, lookup));
  for (const auto& [uid, bonus] : drops)
    if (!out.ContainsKey(uid)) out.Add(uid, bonus);
  return out;
}

// The pointer refers into dic, so it ends with the dictionary or its next change; do not pass a
// temporary.
const HotTimeBuffMapList* FirstBonusOf(const BuffDic& dic, int64_t mapIndex) {
  for (const auto& [uid, bonus] : dic)
    if (bonus.TerrainList.Contains(mapIndex)) return &bonus;
  return nullptr;
}

std::optional<int64_t> MsLeftOnMap(const BuffDic& dic, int64_t mapIndex, const runtime::DateTime& serviceNow) {
  const HotTimeBuffMapList* bonus = FirstBonusOf(dic, mapIndex);
  if (!bonus || bonus->StartTimeStamp > serviceNow) return std::nullopt;
  // A "no time" end lies thousands of years back: the clamp keeps the cast defined.
  const double ms = std::trunc((bonus->EndTimeStamp - serviceNow).TotalMilliseconds());
  // The bounds lie below 2^53, where a double still holds whole numbers exactly, and far inside
  // the int64_t range.
  return static_cast<int64_t>(std::clamp(ms, -9.0e15, 9.0e15));
}

RemainText RemainTextOf(runtime::TimeSpan r) {
  const double totalHours = r.TotalHours();
  // Total hours, since Hours() starts again at 0 each day. For 49 h 30 min this is 49, giving the
  // numbers 2, 1 and 30; 23 h 59 min gives "23:59".
  const int64_t hours = static_cast<int64_t>(std::trunc(totalHours));
  if (hours < 24) return {runtime::Format("{0:D2}:{1:D2}", {hours, r.Minutes()}), {}, {}};
  return {{}, "UI_HOTTIME_REMAINING_TIME", {static_cast<int32_t>(hours / 24), r.Hours(), r.Minutes()}};
}

bool RequestThrottle::TryCall(double realtimeNow) {
  // A refused call does not move the mark. After a call at 0 s, one at 29 s is refused and one at
  // 30 s passes; the first ever passes as there is no mark yet.
  if (_lastCallTime && realtimeNow - *_lastCallTime < kGapSeconds) return false;
  _lastCallTime = realtimeNow;
  return true;
}

}  // namespace VORN::hottime
