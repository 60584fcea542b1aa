#include "shell/Extensions.h"

#include <array>
#include <cmath>

#include "runtime/Brotli.h"
#include "runtime/Convert.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/gen/cNPCBasicTable.h"

namespace VORN {

std::vector<uint8_t> Extensions::CompressToBrotli(std::span<const uint8_t> rawData, int, int) {
  return runtime::BrotliCompress(rawData);
}

std::vector<uint8_t> Extensions::DecompressFromBrotli(std::span<const uint8_t> rawData) {
  return runtime::BrotliDecompress(rawData);
}

bool Extensions::ContainNoneASCII(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) > 127) return false;
  return true;
}

// Currency items are indexed by their currency number.
bool Extensions::IsVIS(int64_t itemIndex) { return itemIndex >= 101 && itemIndex <= 103; }
bool Extensions::IsPeeragePoint(int64_t itemIndex) { return itemIndex == 401; }
bool Extensions::IsCurrencyType(int64_t itemIndex) { return (itemIndex >= 11 && itemIndex <= 13) || IsVIS(itemIndex); }

bool Extensions::IsAllSelectMode(eTeamSelectMode type_) {
  return type_ == eTeamSelectMode::ALL_SELECT || type_ == eTeamSelectMode::ALL_SELECT_HOLDING;
}
bool Extensions::IsHoldingMode(eTeamSelectMode type_) {
  return type_ == eTeamSelectMode::SINGLE_SELECT_HOLDING || type_ == eTeamSelectMode::ALL_SELECT_HOLDING;
}

bool Extensions::IsLessDistance(const engine::Vector3& from, const engine::Vector3& to, float distance) {
  const float dx = from.x - to.x, dy = from.y - to.y, dz = from.z - to.z;
  return dx * dx + dy * dy + dz * dz <= distance * distance;
}

std::string Extensions::ToStringLevelTier(int level) {
  struct Band {
    int below;  // first level of the next band
    const char* key;
  };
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
  return TableManager::GetLocalizeString("UI_ITEM_LIMIT_LEVEL_GRANDMASTER", {static_cast<int64_t>(level) - 180});
}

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
  if (std::isfinite(seconds) && seconds < 9.2e18f && seconds > -9.2e18f) s = static_cast<int64_t>(seconds);
  return ToStringRemainTime(s, eContentsType::CASH_SHOP);
}

std::vector<int32_t> Extensions::ToIntArrayCommaSplit(std::string_view value_) {
  while (!value_.empty() && (value_.front() == '[' || value_.front() == ']')) value_.remove_prefix(1);
  while (!value_.empty() && (value_.back() == '[' || value_.back() == ']')) value_.remove_suffix(1);
  std::vector<int32_t> out;
  size_t start = 0;
  while (start <= value_.size()) {
    size_t comma = value_.find(',', start);
    if (comma == std::string_view::npos) comma = value_.size();
    const std::string_view part = value_.substr(start, comma - start);
    if (!part.empty()) {
      const int64_t v = runtime::ParseInt64(std::string(part));
      if (v < INT32_MIN || v > INT32_MAX) throw runtime::OverflowException("value does not fit an int: " + std::string(part));
      out.push_back(static_cast<int32_t>(v));
    }
    start = comma + 1;
  }
  return out;
}

namespace {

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

eNpcFunctionType Extensions::GetNpcShopType(const tbl::cNPCBasicTable_Record& r) {
  for (const eNpcFunctionType t : {r.FUNCTION_TYPE_01, r.FUNCTION_TYPE_02, r.FUNCTION_TYPE_03})
    if (IsShopFunction(t, true)) return t;
  return eNpcFunctionType{};
}

int64_t Extensions::GetShopIndex(const tbl::cNPCBasicTable_Record& r) {
  const std::array<std::pair<eNpcFunctionType, int64_t>, 3> functions = {
      {{r.FUNCTION_TYPE_01, r.FUNCTION_VALUE_01}, {r.FUNCTION_TYPE_02, r.FUNCTION_VALUE_02}, {r.FUNCTION_TYPE_03, r.FUNCTION_VALUE_03}}};
  for (const auto& [type, value] : functions)
    if (IsShopFunction(type, false)) return value;
  return 0;
}

}  // namespace VORN
