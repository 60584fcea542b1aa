#pragma once
// The recruit draw screens' rules that need no window: the product list
// grouped from the shop table, the sale period, the names that pick sprites,
// the duplicate count of a draw and the card look by grade.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/cutscene/CutSceneServices.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"

namespace VORN {

class cShopBasicTable;
namespace tbl {
struct cShopBasicTable_Record;
}

namespace draw {

using ShopRecordPtr = std::shared_ptr<const tbl::cShopBasicTable_Record>;

// Data the shop's art was made for, kept in one place: this product has no
// multi draw, and every tab after the first shows one banner.
constexpr int64_t kNoMultiDrawProduct = 50002001;
constexpr std::string_view kLaterTabBanner = "SPR_Gacha_Banner_B_Kor";

// One draw product: its shop records (0 the single draw, 1 the multi draw)
// and the guarantee of its random box.
struct GachaInfo {
  std::vector<ShopRecordPtr> Table;
  int32_t maxRecruitPoint = 0;
  int64_t randomBoxIdx = 0;
  int64_t productIdx() const;
  // Fills the two guarantee numbers from the random-box tables.
  static GachaInfo Of(ShopRecordPtr first);
};

// The GACHA products in table order, grouped by product index, highest first.
std::vector<GachaInfo> GachaProducts(const cShopBasicTable* shop);
// [DATE_SALE_START, DATE_SALE_END) of the first record; an unreadable date
// counts as outside.
bool InSalePeriod(const GachaInfo& product, runtime::DateTime utcNow);
// "VIS" -> "Vis": the word the currency sprites carry in their names.
std::string CurrencyWord(eNetCurrencyType currency);
std::string_view BannerSuffix(eLanguageType language);
std::string TabImageKey(size_t tab, eLanguageType language);
std::string BannerLanguageKey(size_t tab, eLanguageType language);
// The record a draw again takes: none for 0, the single draw for 1, the
// multi draw for more.
std::optional<size_t> AgainRecordOf(int32_t againRecruit);

// How a face-down card shows and opens.
enum class eCardOpenFx : int32_t { NORMAL = 0, RARE = 1, EPIC = 2, LEGEND = 3 };
struct CardLook {
  bool rareBack = false;
  bool glow = false;
  eCardOpenFx fx = eCardOpenFx::NORMAL;
  float waitSeconds = 0.1f;
};
// None for a grade outside NORMAL..MYTHIC: the card keeps its back and glow.
std::optional<CardLook> CardLookOf(eNetGradeType grade);

}  // namespace draw
}  // namespace VORN
