#pragma once
// The game's extension operations beside the framework's own: Brotli packing
// of side-server byte arrays, currency and team-select tests, tier and
// remaining-time texts, NPC shop look-ups, index tests and the typed reading of
// a window's argument list.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Any.h"
#include "engine/math/Vector3.h"
#include "tables/gen/Enums.h"

namespace VORN::tbl {
struct cNPCBasicTable_Record;
}

namespace VORN {

enum class eTeamSelectMode : int32_t { SINGLE_SELECT = 0, ALL_SELECT = 1, SINGLE_SELECT_HOLDING = 2, ALL_SELECT_HOLDING = 3 };

class Extensions {
 public:
  // `quality` and `window` are accepted for the callers' sake; the library's
  // defaults apply. Unpacking is capped at runtime::kBrotliMaxDecodedBytes and
  // throws runtime::InvalidDataException for a corrupt or oversized stream.
  static std::vector<uint8_t> CompressToBrotli(std::span<const uint8_t> rawData, int quality = 1, int window = 22);
  static std::vector<uint8_t> DecompressFromBrotli(std::span<const uint8_t> rawData);

  // True when no character is above code 127 (also for the empty text).
  static bool ContainNoneASCII(std::string_view text);
  static bool IsVIS(int64_t itemIndex);
  static bool IsPeeragePoint(int64_t itemIndex);
  static bool IsCurrencyType(int64_t itemIndex);
  static bool IsAllSelectMode(eTeamSelectMode type_);
  static bool IsHoldingMode(eTeamSelectMode type_);
  static bool IsLessDistance(const engine::Vector3& from, const engine::Vector3& to, float distance);

  static std::string ToStringLevelTier(int level);
  static std::string ToStringRemainTime(int64_t seconds, eContentsType contentType_);
  static std::string ToStringRemainTime(float seconds);

  // "[1, 2,3]" and "1,2,3" give 1, 2, 3; a part that is no number throws
  // runtime::FormatException.
  static std::vector<int32_t> ToIntArrayCommaSplit(std::string_view value_);

  static eNpcFunctionType GetNpcShopType(const tbl::cNPCBasicTable_Record& npcTalbe_);
  static int64_t GetShopIndex(const tbl::cNPCBasicTable_Record& npcTalbe_);

  template <class T>
  static bool IsLastIndex(std::span<const T> array, int index_) {
    return static_cast<int64_t>(index_) + 1 == static_cast<int64_t>(array.size());
  }
  template <class T>
  static bool IsValidIndex(std::span<const T> array, int index_) {
    return index_ >= 0 && static_cast<size_t>(index_) < array.size();
  }

  // The next argument as T: a null argument is consumed and gives the
  // default; a mismatched one is left in place and gives the default.
  template <class T>
  static T ParseParameter(const engine::AnyArgs& args, int& index_, T defaultValue) {
    if (!args || index_ < 0 || static_cast<size_t>(index_) >= args->size()) return defaultValue;
    const engine::Any& a = (*args)[static_cast<size_t>(index_)];
    if (a.IsNull()) {
      ++index_;
      return defaultValue;
    }
    T out{};
    if (!a.TryGet(out)) return defaultValue;
    ++index_;
    return out;
  }
};

}  // namespace VORN
