#pragma once
// The buy-all popup's stored selection: the products and counts the player
// chose, kept per family in the settings store as Base64 of the runtime's
// binary serialization of the product list. The text is outside input: it
// is read strictly, and anything but the one list shape is no selection.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VORN {

// One listed product; also the unit of the stored selection.
class cAllBuyProductData {
 public:
  int64_t _ProductIndex = 0;
  int64_t _ProductSubKey = 0;
  bool _IsFree = false;
  int32_t _Price = 0;
  bool _IsCheck = false;
  int32_t _CanBuyCount = 0;
  int32_t _BuyCount = 0;
  bool operator==(const cAllBuyProductData&) const = default;
};

namespace allbuy {

// The most products a stored selection may hold.
constexpr int32_t kMaxStoredProducts = 4096;

// The settings-store key of a family's selection.
std::string SaveKey(uint64_t familyUid);

// The stored products in list order; none (with the reason in `error`) for
// text that is not exactly that list.
std::optional<std::vector<cAllBuyProductData>> ReadSelection(std::string_view base64, std::string* error = nullptr);

// The text the runtime's serializer and Base64 give for the list.
std::string WriteSelection(const std::vector<cAllBuyProductData>& products);

}  // namespace allbuy
}  // namespace VORN
