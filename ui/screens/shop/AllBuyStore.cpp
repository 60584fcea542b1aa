/*
 * Converts the stored product list to Base64 text and back through the NRBF class-list codec. Both
 * directions share one Spec, so what WriteSelection writes has the shape ReadSelection expects.
 */
#include "ui/screens/shop/AllBuyStore.h"

#include <array>

#include "runtime/Base64.h"
#include "runtime/Exceptions.h"
#include "runtime/NrbfClassList.h"

namespace VORN::allbuy {
namespace {

using runtime::NrbfType;

// The order here is the order of the values in a row: position 0 is _ProductIndex and position 6
// is _BuyCount. A new or moved member means changing this table, ReadSelection and WriteSelection
// together, and text stored earlier would no longer fit the spec.
constexpr std::array<runtime::NrbfMemberSpec, 7> kMembers = {{
    {"_ProductIndex", NrbfType::Int64},
    {"_ProductSubKey", NrbfType::Int64},
    {"_IsFree", NrbfType::Boolean},
    {"_Price", NrbfType::Int32},
    {"_IsCheck", NrbfType::Boolean},
    {"_CanBuyCount", NrbfType::Int32},
    {"_BuyCount", NrbfType::Int32},
}};

const runtime::NrbfClassListSpec& Spec() {
  static const runtime::NrbfClassListSpec spec{"cAllBuyProductData", kMembers,
                                               "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                                               kMaxStoredProducts};
  return spec;
}

}  // namespace

std::string SaveKey(uint64_t familyUid) { return "CashShop_AllBuyItemData_" + std::to_string(familyUid); }

std::optional<std::vector<cAllBuyProductData>> ReadSelection(std::string_view base64, std::string* error) {
  try {
    const std::vector<uint8_t> bytes = runtime::FromBase64(base64);
    std::vector<cAllBuyProductData> out;
    for (const runtime::NrbfRow& row : runtime::NrbfDecodeClassList(bytes, Spec())) {
      cAllBuyProductData d;
      // Each Get must name the type that kMembers gives for that position.
      d._ProductIndex = row[0].Get<int64_t>();
      d._ProductSubKey = row[1].Get<int64_t>();
      d._IsFree = row[2].Get<bool>();
      d._Price = row[3].Get<int32_t>();
      d._IsCheck = row[4].Get<bool>();
      d._CanBuyCount = row[5].Get<int32_t>();
      d._BuyCount = row[6].Get<int32_t>();
      out.push_back(d);
    }
    return out;
  } catch (const runtime::Exception& e) {
    // A failure at any row drops the products read so far, so the caller gets the whole list or
    // none. The reason is copied only if the caller passed a string for it.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string WriteSelection(const std::vector<cAllBuyProductData>& products) {
  // An empty product list still gives a valid text, distinct from having no selection.
  std::vector<runtime::NrbfRow> rows;
  rows.reserve(products.size());
  for (const auto& d : products)
    rows.push_back({runtime::NrbfValue::Int64(d._ProductIndex), runtime::NrbfValue::Int64(d._ProductSubKey),
                    runtime::NrbfValue::Boolean(d._IsFree), runtime::NrbfValue::Int32(d._Price),
                    runtime::NrbfValue::Boolean(d._IsCheck), runtime::NrbfValue::Int32(d._CanBuyCount),
                    runtime::NrbfValue::Int32(d._BuyCount)});
  return runtime::ToBase64(runtime::NrbfEncodeClassList(rows, Spec()));
}

}  // namespace VORN::allbuy
