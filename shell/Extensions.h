#pragma once
// The game's extension operations beside the framework's own: Brotli packing
// of side-server byte arrays, currency and team-select tests, tier and
// remaining-time texts, NPC shop look-ups, index tests and the typed reading of
// a window's argument list.
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Any.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "messages/common/Enums_generated.h"
#include "tables/gen/Enums.h"

namespace engine {
class NavMeshAgent;
}
namespace VORN::tbl {
struct cNPCBasicTable_Record;
struct cItemBasicTable_Record;
}  // namespace VORN::tbl
namespace VORN::NetPacket {
struct sNetPositionT;
struct sNetPosition;
struct sNetVector3T;
}  // namespace VORN::NetPacket

namespace VORN {

enum class eTeamSelectMode : int32_t { SINGLE_SELECT = 0, ALL_SELECT = 1, SINGLE_SELECT_HOLDING = 2, ALL_SELECT_HOLDING = 3 };

class Extensions {
 public:
  // `quality` 0 to 11 and `window` 10 to 24 (bits); others are taken as the
  // nearest. Unpacking is capped at runtime::kBrotliMaxDecodedBytes and
  // throws runtime::InvalidDataException for a corrupt or oversized stream.
  static std::vector<uint8_t> CompressToBrotli(std::span<const uint8_t> rawData, int quality = 1, int window = 22);
  static std::vector<uint8_t> DecompressFromBrotli(std::span<const uint8_t> rawData);
  // The stream forms read the whole input first; an input stream longer than
  // the unpacking cap is refused with runtime::InvalidDataException.
  static std::vector<uint8_t> CompressToBrotli(std::istream& inStream, int quality = 1, int window = 22);
  static void CompressToBrotli(std::istream& inStream, std::ostream& destStream, int quality = 1, int window = 22);
  static std::vector<uint8_t> DecompressFromBrotli(std::istream& inStream);
  static void DecompressFromBrotli(std::istream& inStream, std::ostream& destStream);

  // True when no character is above code 127 (also for the empty text).
  static bool ContainNoneASCII(std::string_view text);
  static bool IsVIS(int64_t itemIndex);
  static bool IsPeeragePoint(int64_t itemIndex);
  static bool IsCurrencyType(int64_t itemIndex);
  static bool IsAllSelectMode(eTeamSelectMode type_);
  static bool IsHoldingMode(eTeamSelectMode type_);
  static bool IsLessDistance(const engine::Vector3& from, const engine::Vector3& to, float distance);
  static bool IsNaN(const engine::Vector3& v);

  // NORMAL to MYTHIC have their colours; any other grade is opaque white.
  static engine::Color GetItemGradeColor(eNetGradeType gradeType_);
  static engine::Color GetItemGradeColor(const tbl::cItemBasicTable_Record& itemBasicData_);
  // The game text of "ITEM_TYPE2_" and the currency's member name.
  static std::string ToLocalizeString(eNetCurrencyType type_);

  static eInventorySubFilterType ToFilterType(eNetItemSubType netItemSubType_);
  // Through the table manager's maps; a value they lack gives NONE.
  static eNetEquipType ToEquipType(eNetItemSubType netItemSubType_);
  static eNetItemSubType ToItemSubType(eNetEquipType equipType_);
  static eNetItemSubType ToItemSubType(std::string_view equipType_);

  // Snaps onto the navigation mesh (all areas): up to 100 raised and lowered
  // samples within 1, then 50 widening ones; the zero vector and a position
  // nothing reaches come back unchanged. Sampled through `agent` when given,
  // which keeps where its step landed (the answer is the same).
  static engine::Vector3 ToSamplePosition(const engine::Vector3& pos_, const engine::NavMeshAgent* agent = nullptr);
  // The same search; false (and `onMesh` untouched) when no point is found.
  static bool TryToSamplePosition(const engine::Vector3& pos_, engine::Vector3& onMesh,
                                  const engine::NavMeshAgent* agent = nullptr);
  static engine::Vector3 ToSamplePosition(const NetPacket::sNetPositionT& pos_);
  // One sample within 100 around (X, Y + 50, Z).
  static engine::Vector3 ToSamplePosition(const NetPacket::sNetPosition& pos_);

  static engine::Vector3 ToVector3(const NetPacket::sNetPositionT& pos_);
  static engine::Vector3 ToVector3(const NetPacket::sNetPosition& pos_);
  static engine::Vector3 ToVector3(const NetPacket::sNetVector3T& pos_);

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

  // The argument at a fixed position as T; the default when it is absent,
  // null or of another type.
  template <class T>
  static T ParameterAt(const engine::AnyArgs& args, size_t index_, T defaultValue = T{}) {
    T out{};
    if (!args || index_ >= args->size() || !(*args)[index_].TryGet(out)) return defaultValue;
    return out;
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
