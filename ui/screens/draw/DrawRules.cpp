/*
 * Turns shop, random-box and grade data into plain values for the draw screens, without holding
 * state. GachaProducts walks the shop table once and starts each new product through
 * GachaInfo::Of, which looks up the guarantee; later records of that product are only appended.
 * The remaining functions map one value to another: a sale period to yes or no, a currency or
 * language to a sprite name, a repeat count to a record and a grade to a card look.
 */
#include "ui/screens/draw/DrawRules.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cRandomboxCubeTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "tables/gen/cShopBasicTable.h"

namespace VORN::draw {

int64_t GachaInfo::productIdx() const { return Table.empty() || !Table.front() ? 0 : Table.front()->PRODUCT_INDEX; }

GachaInfo GachaInfo::Of(ShopRecordPtr first) {
  GachaInfo info;
  if (!first) return info;
  // Read before the pointer is moved into the list on the next line.
  const int64_t boxIndex = first->ITEM_INDEX;
  info.Table.push_back(std::move(first));
  const auto box = detail::Row(TableManager::randomboxTable(), boxIndex);
  // Without a box row the product is still returned, with both guarantee numbers at 0.
  if (!box) return info;
  bool found = false;
  detail::ForEachRow(TableManager::randomboxCubeTable(), [&](const auto& cube) {
    // The first cube of the box's group wins; the flag makes the walk pass over the rest.
    if (found || !cube || cube->CUBE_GROUP_INDEX != box->CUBE_GROUP_INDEX) return;
    found = true;
    info.maxRecruitPoint = cube->GUARATEE_COUNT;
    info.randomBoxIdx = cube->CUBE_INDEX;
  });
  return info;
}

std::vector<GachaInfo> GachaProducts(const cShopBasicTable* shop) {
  std::vector<GachaInfo> out;
  detail::ForEachRow(shop, [&](const auto& r) {
    if (!r || r->SHOP_TYPE != eShopType::GACHA) return;
    // Records keep their table order within a product, so the single draw has to come before the
    // multi draw in the table. The guarantee comes from the first record alone.
    auto same = std::find_if(out.begin(), out.end(), [&](const GachaInfo& g) { return g.productIdx() == r->PRODUCT_INDEX; });
    if (same != out.end())
      same->Table.push_back(r);
    else
      out.push_back(GachaInfo::Of(r));
  });
  std::stable_sort(out.begin(), out.end(),
                   [](const GachaInfo& a, const GachaInfo& b) { return a.productIdx() > b.productIdx(); });
  return out;
}

// The start counts as inside and the end as outside. Only the first record's dates are read, so
// they hold for the whole product.
bool InSalePeriod(const GachaInfo& product, runtime::DateTime utcNow) {
  if (product.Table.empty() || !product.Table.front()) return false;
  const auto& r = *product.Table.front();
  try {
    // An empty start or end leaves the period open on that side.
    const std::string start = r.DATE_SALE_START.str();
    const std::string end = r.DATE_SALE_END.str();
    if (!start.empty() && utcNow < Arvelin::Extensions::ToDateTimeUtc(start)) return false;
    return end.empty() || utcNow < Arvelin::Extensions::ToDateTimeUtc(end);
  } catch (const std::exception&) {
    MyDebug::LogError("UIPanel_GachaShop: unreadable sale period of product " + std::to_string(r.PRODUCT_INDEX));
    return false;
  }
}

std::string CurrencyWord(eNetCurrencyType currency) {
  std::string word = EnumNameeNetCurrencyType(currency);
  // Starts at 1 to keep the first capital. The cast to unsigned char matters because tolower is
  // undefined for negative values other than EOF.
  for (size_t i = 1; i < word.size(); ++i) word[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
  return word;
}

std::string_view BannerSuffix(eLanguageType language) {
  switch (language) {
    case eLanguageType::KO_KR: return "Kor";
    case eLanguageType::EN_US: return "Eng";
    default: return {};
  }
}

std::string TabImageKey(size_t tab, eLanguageType language) {
  if (tab != 0) return std::string(kLaterTabBanner);
  return "SPR_Gacha_Banner_A_" + std::string(BannerSuffix(language));
}

std::string BannerLanguageKey(size_t tab, eLanguageType language) {
  return (tab == 0 ? "SPR_Gacha_Banner_01B_" : "SPR_Gacha_Banner_02B_") + std::string(BannerSuffix(language));
}

// The result is an index into GachaInfo::Table: 1 gives 0, 10 gives 1, and zero or less gives
// none.
std::optional<size_t> AgainRecordOf(int32_t againRecruit) {
  if (againRecruit <= 0) return std::nullopt;
  return againRecruit == 1 ? 0u : 1u;
}

// Neighbouring grades share a look: MAGIC opens like NORMAL after 0.1 seconds, and MYTHIC like
// LEGENDARY after 2.
std::optional<CardLook> CardLookOf(eNetGradeType grade) {
  switch (grade) {
    case eNetGradeType::NORMAL:
    case eNetGradeType::MAGIC: return CardLook{false, false, eCardOpenFx::NORMAL, 0.1f};
    case eNetGradeType::RARE: return CardLook{true, true, eCardOpenFx::RARE, 1.0f};
    case eNetGradeType::EPIC: return CardLook{true, true, eCardOpenFx::EPIC, 1.0f};
    case eNetGradeType::LEGENDARY:
    case eNetGradeType::MYTHIC: return CardLook{true, true, eCardOpenFx::LEGEND, 2.0f};
    default: return std::nullopt;
  }
}

}  // namespace VORN::draw
