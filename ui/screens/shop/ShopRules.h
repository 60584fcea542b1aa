#pragma once
// The shop screens' rules, apart from their widgets: the tab model, the
// grouping of shop records into product cards, the card texts, the detail
// popup's count bound and step rows, the shortage popup's product test, the
// NPC shop's counts and the count popup's use maximum.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "tables/gen/Enums.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"

namespace VORN {

class cCashshopCategoryTable;

using ShopRecordPtr = std::shared_ptr<tbl::cShopBasicTable_Record>;
using ShopRecordList = std::vector<ShopRecordPtr>;

// One product card of the shop's row: list 1 holds the records of its product
// (steps, or the single and the multi draw), list 2 the second product of a
// SMALL card's lower half.
class cCashShopData {
 public:
  cCashShopData(ShopRecordPtr record, eCashShopUIType uiType);
  // Takes the record when it belongs to this card; false when it starts another.
  bool AddTable(const ShopRecordPtr& record, eCashShopUIType uiType);
  eShopType ShopType1() const;
  const tbl::cShopBasicTable_Record* GetTable1(size_t index) const;
  const tbl::cShopBasicTable_Record* GetTable2(size_t index) const;
  bool IsSecondTable() const { return !tables[1].empty(); }

  eCashShopUIType uiType = eCashShopUIType::NONE;
  ShopRecordList tables[2];
};

namespace shop {

// --- Tabs --------------------------------------------------------------------------
constexpr int kMainTabCount = 6;
constexpr int kSubTabCount = 9;

inline int64_t MainTabOf(int64_t categoryIndex) { return categoryIndex / 100; }
inline int64_t SubTabOf(int64_t categoryIndex) { return categoryIndex % 100; }
inline int64_t CategoryKey(int64_t mainTab, int64_t subTab) { return subTab + mainTab * 100; }

// A toggle to show (0-based) with its label key and the category it lists.
struct TabEntry {
  int toggle = 0;
  std::string labelKey;
  eShopCategoryType category = eShopCategoryType::NONE;
};
// Main tabs: from the records whose sub-tab is 1, in table order; toggles out
// of range are dropped.
std::vector<TabEntry> MainTabs(const cCashshopCategoryTable* table);
// The sub-tabs of one main tab.
std::vector<TabEntry> SubTabs(const cCashshopCategoryTable* table, int64_t mainTab);

// --- Cards -------------------------------------------------------------------------
// The table's own record of a key (none when the tables lack it).
ShopRecordPtr RecordPtrOf(const tbl::cShopBasicTable_Record& record);
// The record of the player's current step of a step-up product, else the record.
ShopRecordPtr CurrentStepOf(const ShopRecordPtr& record);
// The UI_SELECT of the presentation record of a shop record (NONE without one).
eCashShopUIType UiSelectOf(const tbl::cShopBasicTable_Record& record);
// The shown records of a category list grouped into cards, in list order.
std::vector<std::shared_ptr<cCashShopData>> GroupCards(const ShopRecordList& records);

enum class CardKind { Gacha, Small, Common };
CardKind CardKindOf(const cCashShopData& card);

// The card's end line: the discount end as UTC components while discounted,
// else the time left to the sale end; none when the date is empty, unreadable
// or past the year 2999.
std::optional<std::string> CardEndTimeText(const tbl::cShopBasicTable_Record& record, bool discounted,
                                           runtime::DateTime nowUtc);

// A table date read as UTC; none for an empty or unreadable text.
std::optional<runtime::DateTime> ShopDate(std::string_view text);

// The price text of the cost widget: the shown price (or the free label) and
// the crossed-out old price while discounted.
struct PriceTexts {
  std::string price;
  std::optional<std::string> oldPrice;
};
PriceTexts PriceTextsOf(const tbl::cShopBasicTable_Record& record, bool discounted);

// --- Detail and buying -------------------------------------------------------------
// The count slider of a game-currency purchase. `affordable` follows the
// original's single-precision division (amounts above 2^24 lose units); a
// price 0 is bounded by the cap alone.
struct SliderBound {
  bool shortage = false;  // not even one affordable: no popup
  int64_t max = 0;
};
SliderBound DetailSliderBound(int64_t held, int64_t price, int64_t onceLimit, int64_t systemCap, bool hasBuyLimit,
                              int64_t canBuyCount);

// The buy checks every shop button runs, in order: the shop data arrived,
// something left to buy, the conditions met, the price paid; false after
// telling the player (a message, or the FESO shortage popup).
bool PassesBuyChecks(const tbl::cShopBasicTable_Record& record, int64_t buyLimitCount);

// Whether a purchase in this currency asks with a count slider.
enum class BuyConfirm { None, Plain, Slider };
BuyConfirm BuyConfirmOf(const tbl::cShopBasicTable_Record& record);

// A step row's covers and count text.
struct StepRowLook {
  bool disabled = false;
  bool lock = false;
  std::string count;
};
StepRowLook StepRowLookOf(int64_t rowStep, int64_t currentStep, int64_t canBuyCount, int64_t buyLimitCount,
                          eNetShopBuylimitResetType resetType);

// The shortage popup's test: the record sells a FESO currency, directly or in
// a package box.
bool CheckItemCatergory(const tbl::cShopBasicTable_Record& record);
// The shortage popup's rows: FESO products of category 1020 that show, one
// list per product in order of first appearance.
std::vector<ShopRecordList> FesoProducts();

// --- Contents and odds -------------------------------------------------------------
enum class eProbabilityType : int32_t { NONE = 0, PET_EXCEPTLIST = 1, PET_MIX_GUARATEE = 2 };
// One result of an item's box: its item, odds in 1/10000 of a percent and count.
struct ProbabilityRow {
  int64_t index = 0;
  int64_t rate = 0;
  int32_t count = 0;
  eNetItemFunctionType functionType{};
  std::shared_ptr<tbl::cItemBasicTable_Record> table;
  bool Equals(int64_t otherIndex, int32_t otherCount) const { return index == otherIndex && count == otherCount; }
  std::string ToString() const;
};
// The rows of an item's random or package box, sorted by grade (higher
// first) then rate (rarer first).
std::vector<ProbabilityRow> ProbabilityRows(int64_t itemIndex, eProbabilityType mode, const std::vector<int64_t>& exclude);
// What a shop product gives: its item, or every entry of its package box.
struct ContentItem {
  int64_t index = 0;
  int64_t count = 0;
  int32_t refine = 0;
};
std::vector<ContentItem> ProductContents(const tbl::cShopBasicTable_Record& record);

// --- Time sale ---------------------------------------------------------------------
// The large countdown: two digit pairs under their titles, hours and minutes
// from an hour up, else minutes and seconds.
struct TimeSaleDigits {
  const char* firstTitle;
  int64_t first[2];
  const char* secondTitle;
  int64_t second[2];
};
TimeSaleDigits TimeSaleDigitsOf(double seconds);
// A row's countdown, "hh:mm:ss" without whole days.
std::string TimeSaleRowText(double seconds);
// A countdown digit group as "{0:0}" writes it.
std::string DigitText(int64_t value);

// --- NPC shop ----------------------------------------------------------------------
constexpr int64_t kUnlimited = INT64_MAX;
// How many the held amount pays for; a taxed product pays price × (1 + tax)
// each. A price 0 is not a shortage: the limits alone bound it.
int64_t NpcAffordable(int64_t held, int64_t price, bool taxed, float taxRate);
// How many more the bag takes of an item.
int64_t NpcBagRoom(int64_t maxStack, int64_t freeSlots, int64_t held);
// A potion's holding limit: the buy limit and the count text arguments.
struct PotionLimit {
  int64_t limit = 0;
  int64_t canBuy = 0;
};
std::optional<PotionLimit> NpcPotionLimit(int64_t familyLimit, int64_t held);

// --- Count popup -------------------------------------------------------------------
// The largest count of one use of an item (never above its stack).
int64_t UseMaximum(int64_t itemIndex, int64_t stackCount, int64_t limitMapIndex);

}  // namespace shop
}  // namespace VORN
