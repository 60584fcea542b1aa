// Web reply texts as the hot-time and event-drop lists carry them, read and
// merged into the zone map's bonuses: never a crash, every bonus built
// whole (the merge's result is handed back complete or not at all), and the
// hot-time list wins over a drop of the same uid.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messages/c2wb/Ranking_records.h"
#include "messages/common/EventRecords_records.h"
#include "ui/screens/map/HotTimeRules.h"

namespace {

// Cuts the input into eight pieces and builds three event drops and three hot-time records from
// them, reusing some pieces in both. DropDicOf turns the drops into a dictionary, MergeBuffMapList
// lays the hot-time records over it, and the checks then walk the merged result. The uncut text
// also goes straight to the two list parsers.
void Require(bool ok) {
  if (!ok) __builtin_trap();
}

std::optional<VORN::hottime::AbilityLook> Look(int32_t ability) {
  // Multiples of 3, zero and negatives included, have no look, so the merge meets both outcomes.
  if (ability % 3 == 0) return std::nullopt;
  return VORN::hottime::AbilityLook{"ABILITY_" + std::to_string(ability), "UIAtlas_Icon_Buff", "ICON"};
}

// Pieces of the input separated by '|': terrains, abilities, then numbers.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> out;
  size_t at = 0;
  // Text after an eighth bar is dropped and absent pieces become empty, so indexes 0 to 7 are
  // valid: "a|b" gives "a", "b" and six empty views.
  while (out.size() < 8) {
    const size_t bar = text.find('|', at);
    out.push_back(text.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
    if (bar == std::string_view::npos) break;
    at = bar + 1;
  }
  while (out.size() < 8) out.emplace_back();
  return out;
}

int64_t Number(std::string_view piece) {
  int64_t v = 0;
  // The arithmetic is unsigned because signed overflow would be undefined; "12" gives 49 * 131 +
  // 50 = 6469, and an empty piece 0.
  for (char c : piece) v = static_cast<int64_t>(static_cast<uint64_t>(v) * 131u + static_cast<unsigned char>(c));
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace VORN;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> p = Split(text);
  // A negative number leaves a negative remainder, so hours run from -72 to 24.
  const int32_t hours = static_cast<int32_t>(Number(p[6]) % 49) - 24;

  std::vector<std::shared_ptr<NetPacket::sNetEventMonsterDropInfoT>> drops;
  std::vector<std::shared_ptr<NetPacket::sNetHotTimeBuffInfoT>> hot;
  for (int i = 0; i < 3; ++i) {
    auto d = std::make_shared<NetPacket::sNetEventMonsterDropInfoT>();
    // Uids are distinct within a list, as 3, 0, 1 from a start of 3; two such lists share at least
    // two of the four values.
    d->Uid = (static_cast<uint64_t>(Number(p[2])) + static_cast<uint64_t>(i)) % 4;
    d->Terrains = std::string(p[0]);
    d->AddDropRate = static_cast<uint16_t>(Number(p[3]));
    d->SpawnTickMax = static_cast<int64_t>(static_cast<uint64_t>(Number(p[4])) * static_cast<uint64_t>(i + 1));
    d->StartTimestamp = Number(p[5]);
    // The unsigned sum may wrap, so an end can precede its start.
    d->EndTimestamp = static_cast<int64_t>(static_cast<uint64_t>(Number(p[5])) + static_cast<uint64_t>(Number(p[7])));
    drops.push_back(d);
    auto h = std::make_shared<NetPacket::sNetHotTimeBuffInfoT>();
    h->Uid = (static_cast<uint64_t>(Number(p[3])) + static_cast<uint64_t>(i)) % 4;
    h->StrKey = "HOT";
    h->TerrainList = std::string(p[0]);
    h->AbilityList = std::string(p[1]);
    h->StartTimestamp = Number(p[7]);
    h->EndTimestamp = Number(p[4]);
    hot.push_back(h);
  }
  const std::optional<hottime::BuffDic> dropDic = hottime::DropDicOf(drops, hours);
  Require(dropDic.has_value());
  const hottime::BuffDic merged = hottime::MergeBuffMapList(hot, *dropDic, hours, &Look);
  for (const auto& h : hot) {
    const HotTimeBuffMapList* kept = merged.Find(h->Uid);
    // Only hot-time records were given this key, so finding it shows which list won a shared uid.
    Require(kept && kept->StrKey == "HOT");
  }
  for (const auto& [uid, bonus] : *dropDic) Require(merged.ContainsKey(uid));
  for (const auto& [uid, bonus] : merged) {
    for (const auto& effect : bonus.AbilityList) Require(!effect.NameStrKey.empty() || effect.Value == 0);
    (void)hottime::RemainTextOf(bonus.EndTimeStamp - bonus.StartTimeStamp);
  }
  (void)hottime::ParseStringToIntList(text);
  (void)hottime::ParseStringToDoubleIntList(text, &Look);
  return 0;
}
