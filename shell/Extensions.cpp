/*
 * Stateless helpers that turn raw client, table and network values into forms other code can use:
 * compressed bytes, item categories, positions on the navigation mesh, localized texts and shop
 * lookups. Overloads funnel into one core each; the stream versions of the Brotli calls, for
 * instance, read everything into memory and then use the span versions. The enum conversions and
 * texts lean on TableManager, so its lookup maps and strings must be loaded before those helpers
 * give useful results. Inputs without a match mostly get a neutral value, while oversized streams
 * and integers out of range throw.
 */
#include "shell/Extensions.h"

#include <array>
#include <cmath>
#include <istream>
#include <iterator>
#include <ostream>

#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "runtime/Brotli.h"
#include "runtime/Convert.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "messages/common/Records_generated.h"
#include "messages/common/Records_records.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"

namespace VORN {

std::vector<uint8_t> Extensions::CompressToBrotli(std::span<const uint8_t> rawData, int quality, int window) {
  return runtime::BrotliCompress(rawData, quality, window);
}

std::vector<uint8_t> Extensions::DecompressFromBrotli(std::span<const uint8_t> rawData) {
  return runtime::BrotliDecompress(rawData);
}

namespace {

// Reads until the stream fails or ends. A stream that has already failed on entry gives an empty
// vector, not an exception.
std::vector<uint8_t> ReadAll(std::istream& in) {
  std::vector<uint8_t> bytes;
  char chunk[16384];
  while (in) {
    in.read(chunk, sizeof chunk);
    // The last read usually comes up short and sets the fail state, yet its bytes still count.
    // Taking gcount before the loop tests the stream again keeps that tail.
    const auto got = static_cast<size_t>(in.gcount());
    // Checked before the append, so bytes never grows past the limit and the subtraction cannot
    // wrap below zero. Input of exactly the limit passes. Both directions read through here, so
    // the cap applies to compressed input as well.
    if (got > runtime::kBrotliMaxDecodedBytes - bytes.size())
      throw runtime::InvalidDataException("input stream is longer than " +
                                          std::to_string(runtime::kBrotliMaxDecodedBytes) + " bytes");
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

void WriteAll(std::ostream& out, const std::vector<uint8_t>& bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

std::vector<uint8_t> Extensions::CompressToBrotli(std::istream& inStream, int quality, int window) {
  return CompressToBrotli(ReadAll(inStream), quality, window);
}

// The result is complete before the first byte is written, so an exception while reading or
// compressing leaves destStream untouched.
void Extensions::CompressToBrotli(std::istream& inStream, std::ostream& destStream, int quality, int window) {
  WriteAll(destStream, CompressToBrotli(inStream, quality, window));
}

std::vector<uint8_t> Extensions::DecompressFromBrotli(std::istream& inStream) {
  return DecompressFromBrotli(ReadAll(inStream));
}

void Extensions::DecompressFromBrotli(std::istream& inStream, std::ostream& destStream) {
  WriteAll(destStream, DecompressFromBrotli(inStream));
}

// True when every byte is in the 7-bit range 0 to 127, and so also for empty text. One byte of a
// multi-byte UTF-8 character is enough for false.
bool Extensions::ContainNoneASCII(std::string_view text) {
  // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and
  // pass as below 127.
  for (const char c : text)
    if (static_cast<unsigned char>(c) > 127) return false;
  return true;
}

// Currency items are indexed by their currency number.
bool Extensions::IsVIS(int64_t itemIndex) { return itemIndex >= 101 && itemIndex <= 103; }
bool Extensions::IsPeeragePoint(int64_t itemIndex) { return itemIndex == 401; }
// Covers 11 to 13 and 101 to 103. Index 401, which IsPeeragePoint tests, lies outside both ranges
// and gives false.
bool Extensions::IsCurrencyType(int64_t itemIndex) { return (itemIndex >= 11 && itemIndex <= 13) || IsVIS(itemIndex); }

bool Extensions::IsAllSelectMode(eTeamSelectMode type_) {
  return type_ == eTeamSelectMode::ALL_SELECT || type_ == eTeamSelectMode::ALL_SELECT_HOLDING;
}
// ALL_SELECT_HOLDING satisfies both this test and IsAllSelectMode, so the two are not
// alternatives.
bool Extensions::IsHoldingMode(eTeamSelectMode type_) {
  return type_ == eTeamSelectMode::SINGLE_SELECT_HOLDING || type_ == eTeamSelectMode::ALL_SELECT_HOLDING;
}

// Compares squares to spare the square root. The limit is inclusive: points exactly distance apart
// count as within it.
bool Extensions::IsLessDistance(const engine::Vector3& from, const engine::Vector3& to, float distance) {
  const float dx = from.x - to.x, dy = from.y - to.y, dz = from.z - to.z;
  return dx * dx + dy * dy + dz * dz <= distance * distance;
}

bool Extensions::IsNaN(const engine::Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// The strings are red, green, blue, alpha in hex. White serves both for a grade without a case and
// for a string that fails to parse.
engine::Color Extensions::GetItemGradeColor(eNetGradeType gradeType_) {
  const char* html = nullptr;
  switch (gradeType_) {
    case eNetGradeType::NORMAL: html = "#ffffffff"; break;
    case eNetGradeType::MAGIC: html = "#69af50ff"; break;
    case eNetGradeType::RARE: html = "#5a96e6ff"; break;
    case eNetGradeType::EPIC: html = "#d7a0ffff"; break;
    case eNetGradeType::LEGENDARY: html = "#fac337ff"; break;
    case eNetGradeType::MYTHIC: html = "#f07319ff"; break;
    default: return engine::Color::white();
  }
  engine::Color c;
  return engine::ColorUtility::TryParseHtmlString(html, c) ? c : engine::Color::white();
}

engine::Color Extensions::GetItemGradeColor(const tbl::cItemBasicTable_Record& itemBasicData_) {
  return GetItemGradeColor(itemBasicData_.ITEM_GRADE_TYPE);
}

std::string Extensions::ToLocalizeString(eNetCurrencyType type_) {
  // flatc's name table gives "" for a value without a member; the runtime wrote the number.
  std::string name = EnumNameeNetCurrencyType(type_);
  if (name.empty()) name = std::to_string(static_cast<int32_t>(type_));
  // A named value looks up its member name behind the prefix; a nameless 999 would look up
  // ITEM_TYPE2_999.
  return TableManager::GetLocalizeString("ITEM_TYPE2_" + name);
}

eInventorySubFilterType Extensions::ToFilterType(eNetItemSubType t) {
  using S = eNetItemSubType;
  using F = eInventorySubFilterType;
  switch (t) {
// Maps a sub type to the filter of the same name. Both enums must have the member, so renaming it
// in just one of them stops the build here.
#define VORN_SAME(name) \
  case S::name:         \
    return F::name;
    VORN_SAME(WEAPON) VORN_SAME(ARMOR) VORN_SAME(BELT) VORN_SAME(GLOVE) VORN_SAME(SHOES) VORN_SAME(EARRING)
    VORN_SAME(NECKLACE) VORN_SAME(RING) VORN_SAME(ARTIFACT) VORN_SAME(BACK) VORN_SAME(CHAR_GACHA) VORN_SAME(BUFF)
    VORN_SAME(FOOD) VORN_SAME(TELEPORT_SCROLL) VORN_SAME(RANDOM_BOX) VORN_SAME(PACKAGE_BOX) VORN_SAME(CHOICE_BOX)
    VORN_SAME(EXP_ITEM) VORN_SAME(ELEVATE_ITEM) VORN_SAME(REPLACE_TICKET) VORN_SAME(PERSUASION_TICKET)
    VORN_SAME(COUNTRESET_TICKET) VORN_SAME(STANCE_UNRESTRICTION_ITEM) VORN_SAME(TIME_CHARGE) VORN_SAME(REIN_SCROLL)
    VORN_SAME(ENCHANT_STONE) VORN_SAME(RAID_TICKET) VORN_SAME(ALL_BOSS_RAID_TICKET) VORN_SAME(SKILL_REIN_BOOK)
    VORN_SAME(WEAPON_REIN_STONE) VORN_SAME(DEFENSE_REIN_STONE) VORN_SAME(ACCESSARY_REIN_STONE)
    VORN_SAME(ARTIFACT_REIN_STONE) VORN_SAME(ARTIFACT_RISE_PIECE) VORN_SAME(ARTIFACT_RISE_DUST)
    VORN_SAME(PET_INCUBATION_EGG) VORN_SAME(MATERIAL) VORN_SAME(USE_QUEST)
#undef VORN_SAME
    case S::HP_POTION:
    case S::SP_POTION:
    case S::MIX_POTION:
    case S::CALL_MOB_SCROLL:
    case S::SOUL_CRYSTAL:
    case S::PET_SUMMON_TICKET:
    case S::BACK_SUMMON_TICKET:
    case S::BUFF_POTION:
    case S::FAMILY_NAME_CHANGE_ITEM:
      return F::POTION;
    default:
      return F::MISCELLANEOUS_ITEM;
  }
}

// A sub type missing from the map gives the enum's zero value, whereas the reverse lookups below
// give NONE.
eNetEquipType Extensions::ToEquipType(eNetItemSubType netItemSubType_) {
  const eNetEquipType* v = TableManager::itemSubTypeToEquipType().Find(netItemSubType_);
  return v ? *v : eNetEquipType{};
}

eNetItemSubType Extensions::ToItemSubType(eNetEquipType equipType_) {
  const eNetItemSubType* v = TableManager::equipTypeToItemSubType().Find(equipType_);
  return v ? *v : eNetItemSubType::NONE;
}

eNetItemSubType Extensions::ToItemSubType(std::string_view equipType_) {
  const eNetItemSubType* v = TableManager::stringToItemSubType().Find(std::string(equipType_));
  return v ? *v : eNetItemSubType::NONE;
}

// onMesh starts as the input because a failed search leaves it unwritten; the caller then gets the
// original position back.
engine::Vector3 Extensions::ToSamplePosition(const engine::Vector3& pos_, const engine::NavMeshAgent* agent) {
  engine::Vector3 onMesh = pos_;
  TryToSamplePosition(pos_, onMesh, agent);
  return onMesh;
}

// Searches straight up and down first, then widens around the point, so a spot above or below is
// preferred to one off to the side. With an agent the queries go through that agent. A total miss
// costs 250 queries, so avoid calling this every frame for points far from the mesh.
bool Extensions::TryToSamplePosition(const engine::Vector3& pos_, engine::Vector3& onMesh,
                                     const engine::NavMeshAgent* agent) {
  // A position at the origin is accepted as it stands, without asking the mesh.
  if (pos_.sqrMagnitude() < 1e-10f) {
    onMesh = pos_;
    return true;
  }
  engine::NavMeshHit hit;
  auto sample = [&hit, agent](const engine::Vector3& at, float distance) {
    return agent ? agent->SamplePosition(at, hit, distance, engine::NavMesh::AllAreas)
                 : engine::NavMesh::SamplePosition(at, hit, distance, engine::NavMesh::AllAreas);
  };
  // Each step probes i units up, then i units down, with radius 1. For a point 3.4 above the only
  // floor, i = 2 is still 1.4 away, and i = 3 finds it from 0.4 above.
  for (int i = 0; i < 100; ++i) {
    const engine::Vector3 step(0, static_cast<float>(i), 0);
    if (sample(pos_ + step, 1.0f) || sample(pos_ - step, 1.0f)) {
      // The || stops at the first success, so hit still holds that query's result.
      onMesh = hit.position;
      return true;
    }
  }
  for (int r = 0; r < 50; ++r)
    if (sample(pos_, static_cast<float>(r))) {
      onMesh = hit.position;
      return true;
    }
  return false;
}

engine::Vector3 Extensions::ToSamplePosition(const NetPacket::sNetPositionT& pos_) {
  return ToSamplePosition(engine::Vector3(pos_.X, pos_.Y, pos_.Z));
}

// Unlike the overload above, this makes a single query, centred 50 above the point with radius
// 100. It reaches 50 below the given height, and the mesh nearest the raised centre wins: a
// surface 30 above the point beats one level with it. On a miss the raw position is returned.
engine::Vector3 Extensions::ToSamplePosition(const NetPacket::sNetPosition& pos_) {
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition({pos_.X(), pos_.Y() + 50.0f, pos_.Z()}, hit, 100.0f, engine::NavMesh::AllAreas))
    return hit.position;
  return {pos_.X(), pos_.Y(), pos_.Z()};
}

engine::Vector3 Extensions::ToVector3(const NetPacket::sNetPositionT& p) { return {p.X, p.Y, p.Z}; }
engine::Vector3 Extensions::ToVector3(const NetPacket::sNetPosition& p) { return {p.X(), p.Y(), p.Z()}; }
engine::Vector3 Extensions::ToVector3(const NetPacket::sNetVector3T& p) { return {p.X, p.Y, p.Z}; }

// Shows the level counted from the start of its band. Level 75 is not below 61, so base becomes
// 60; it is below 81, giving the PAGE text with 15. Level 61 gives 1.
std::string Extensions::ToStringLevelTier(int level) {
  struct Band {
    int below;  // first level of the next band
    const char* key;
  };
  // Must stay in ascending order, since the first band whose limit exceeds the level is taken.
  static constexpr std::array<Band, 7> kBands = {{{61, "UI_ITEM_LIMIT_LEVEL_NOVICE"},
                                                  {81, "UI_ITEM_LIMIT_LEVEL_PAGE"},
                                                  {101, "UI_ITEM_LIMIT_LEVEL_SQUIRE"},
                                                  {121, "UI_ITEM_LIMIT_LEVEL_EXPERT"},
                                                  {141, "UI_ITEM_LIMIT_LEVEL_VETERAN"},
                                                  {161, "UI_ITEM_LIMIT_LEVEL_MASTER"},
                                                  {181, "UI_ITEM_LIMIT_LEVEL_HIGHMASTER"}}};
  int base = 0;
  for (const Band& b : kBands) {
    if (level < b.below) return TableManager::GetLocalizeString(b.key, {static_cast<int64_t>(level) - base});
    base = b.below - 1;
  }
  // 180 is the last band's limit minus one, so level 181 shows 1. Change it together with the
  // table.
  return TableManager::GetLocalizeString("UI_ITEM_LIMIT_LEVEL_GRANDMASTER", {static_cast<int64_t>(level) - 180});
}

// Shows the two largest units, each padded to two digits: key 1 is days and hours, 2 hours and
// minutes, 3 minutes and seconds, 4 seconds alone. For example, 3725 seconds gives key 2 with 01
// and 02, dropping the 5 seconds. Zero and negative times show 00.
std::string Extensions::ToStringRemainTime(int64_t s, eContentsType contentType_) {
  const bool arena = contentType_ == eContentsType::ARENA;
  auto key = [arena](int n) {
    return std::string(arena ? "UI_PVP_SEASEON_START_TIME0" : "UI_CASHSHOP_SEASEON_REMAIN_TIME_0") +
           static_cast<char>('0' + n);
  };
  auto two = [](int64_t v) { return runtime::Format("{0:00}", {v}); };
  if (s < 1) return TableManager::GetLocalizeString(key(4), {std::string("00")});
  if (s < 60) return TableManager::GetLocalizeString(key(4), {two(s)});
  if (s < 3600) return TableManager::GetLocalizeString(key(3), {two(s / 60), two(s % 60)});
  if (s < 86400) return TableManager::GetLocalizeString(key(2), {two(s / 3600), two((s / 60) % 60)});
  return TableManager::GetLocalizeString(key(1), {two(s / 86400), two((s / 3600) % 24)});
}

std::string Extensions::ToStringRemainTime(float seconds) {
  // Truncation; an infinite or unrepresentable value counts as below one second.
  int64_t s = 0;
  // The bounds sit just inside the int64 range, as converting a float beyond it is undefined. NaN
  // fails isfinite and stays 0.
  if (std::isfinite(seconds) && seconds < 9.2e18f && seconds > -9.2e18f) s = static_cast<int64_t>(seconds);
  return ToStringRemainTime(s, eContentsType::CASH_SHOP);
}

// Empty parts are skipped, so "[1,,2]" gives 1 and 2, and "[]" gives an empty vector.
std::vector<int32_t> Extensions::ToIntArrayCommaSplit(std::string_view value_) {
  while (!value_.empty() && (value_.front() == '[' || value_.front() == ']')) value_.remove_prefix(1);
  while (!value_.empty() && (value_.back() == '[' || value_.back() == ']')) value_.remove_suffix(1);
  std::vector<int32_t> out;
  size_t start = 0;
  // The <= lets start equal the size after a trailing comma; that last part is empty and adds
  // nothing, and the next step ends the loop.
  while (start <= value_.size()) {
    size_t comma = value_.find(',', start);
    if (comma == std::string_view::npos) comma = value_.size();
    const std::string_view part = value_.substr(start, comma - start);
    if (!part.empty()) {
      const int64_t v = runtime::ParseInt64(std::string(part));
      // Parsing in 64 bits first lets a value such as 3000000000 be caught here instead of being
      // cut to 32 bits.
      if (v < INT32_MIN || v > INT32_MAX) throw runtime::OverflowException("value does not fit an int: " + std::string(part));
      out.push_back(static_cast<int32_t>(v));
    }
    start = comma + 1;
  }
  return out;
}

namespace {

// warpCounts decides whether WARP is treated as a shop, the one point where the two callers below
// differ.
bool IsShopFunction(eNpcFunctionType t, bool warpCounts) {
  switch (t) {
    case eNpcFunctionType::CONSUME_SHOP:
    case eNpcFunctionType::CHARACTER_SHOP:
    case eNpcFunctionType::EQUIP_SHOP:
    case eNpcFunctionType::POINT_SHOP:
    case eNpcFunctionType::SOUL_SHOP:
    case eNpcFunctionType::SPECIAL_SHOP:
      return true;
    case eNpcFunctionType::WARP:
      return warpCounts;
    default:
      return false;
  }
}

}  // namespace

// The first matching slot wins, in the order 01, 02, 03; without a match the enum's zero value is
// returned.
eNpcFunctionType Extensions::GetNpcShopType(const tbl::cNPCBasicTable_Record& r) {
  for (const eNpcFunctionType t : {r.FUNCTION_TYPE_01, r.FUNCTION_TYPE_02, r.FUNCTION_TYPE_03})
    if (IsShopFunction(t, true)) return t;
  return eNpcFunctionType{};
}

// Skips WARP, so this may settle on a later slot than GetNpcShopType: with WARP in 01 and
// EQUIP_SHOP in 02, the type is WARP but the index is FUNCTION_VALUE_02. Zero means no shop slot
// was found.
int64_t Extensions::GetShopIndex(const tbl::cNPCBasicTable_Record& r) {
  const std::array<std::pair<eNpcFunctionType, int64_t>, 3> functions = {
      {{r.FUNCTION_TYPE_01, r.FUNCTION_VALUE_01}, {r.FUNCTION_TYPE_02, r.FUNCTION_VALUE_02}, {r.FUNCTION_TYPE_03, r.FUNCTION_VALUE_03}}};
  for (const auto& [type, value] : functions)
    if (IsShopFunction(type, false)) return value;
  return 0;
}

}  // namespace VORN
