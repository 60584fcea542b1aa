/*
 * Holds the cash shop's rules apart from its widgets: grouping records into cards, price and time
 * texts, purchase checks and limits, box contents with their odds, and the limits of the NPC shop
 * and the count popup. The functions read the static tables and the player's data, and answer
 * missing tables or rows with an empty, null or zero result instead of failing. Card data flows
 * from GroupCards, which builds cCashShopData objects through AddTable, to CardKindOf, which picks
 * their look. Small helpers such as AllRows, ItemOf and FunctionOf do the null checks for the
 * rest.
 */
#include "ui/screens/shop/ShopRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "tables/TableManager.h"
#include "tables/gen/cCashshopCategoryTable.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/cPackageBoxTable.h"
#include "tables/gen/cRandomboxCubeTable.h"
#include "tables/gen/cRandomboxOutputTable.h"
#include "tables/gen/cRandomboxTable.h"

namespace VORN {

// --- cCashShopData -------------------------------------------------------------------

cCashShopData::cCashShopData(ShopRecordPtr record, eCashShopUIType type) : uiType(type) {
  // The first list is filled from the start, so the card's leading product is the front of
  // tables[0].
  tables[0].push_back(std::move(record));
}

// Tries to take one more record into this card and returns false when it does not belong, which
// tells GroupCards to start a new card. Another step of the leading product joins the first list;
// a second small product may fill the second list.
bool cCashShopData::AddTable(const ShopRecordPtr& record, eCashShopUIType type) {
  if (!record || tables[0].empty() || !tables[0].front()) return false;
  if (record->PRODUCT_INDEX == tables[0].front()->PRODUCT_INDEX) {
    // The latest record of the leading product decides the card's type, which the pairing test
    // below and CardKindOf then read.
    uiType = type;
    tables[0].push_back(record);
    return true;
  }
  // Take small products A, B and C in that order: A opens the card, B starts the empty second
  // list, and C is refused because that list belongs to B. Further records of B are still
  // accepted.
  if (type == eCashShopUIType::SMALL && uiType == eCashShopUIType::SMALL &&
      (tables[1].empty() || (tables[1].front() && tables[1].front()->PRODUCT_INDEX == record->PRODUCT_INDEX))) {
    tables[1].push_back(record);
    return true;
  }
  return false;
}

// Answers for the first list alone, and falls back to CASH when the card has no leading record.
eShopType cCashShopData::ShopType1() const {
  return !tables[0].empty() && tables[0].front() ? tables[0].front()->SHOP_TYPE : eShopType::CASH;
}

// An index past the end gives null instead of reading outside the list.
const tbl::cShopBasicTable_Record* cCashShopData::GetTable1(size_t index) const {
  return index < tables[0].size() ? tables[0][index].get() : nullptr;
}
const tbl::cShopBasicTable_Record* cCashShopData::GetTable2(size_t index) const {
  return index < tables[1].size() ? tables[1][index].get() : nullptr;
}

namespace shop {

namespace {

// Copies the non-null rows of a table, so callers may dereference each row without a test. A
// missing or unloaded table gives an empty list, and their loops simply do not run.
template <class Table>
std::vector<typename Table::RecordPtr> AllRows(const Table* table) {
  if (!table || !table->Records()) return {};
  return table->FindAll([](const typename Table::RecordPtr& r) { return r != nullptr; });
}

// Charged and free FESO are separate currency types, and either one counts.
bool IsFesoIndex(int64_t index) {
  return index == static_cast<int64_t>(eNetCurrencyType::FESO_CHARGED) ||
         index == static_cast<int64_t>(eNetCurrencyType::FESO_FREE);
}

// Null stands for both a missing table and an unknown item; several callers use that to skip rows
// whose item does not exist.
std::shared_ptr<tbl::cItemBasicTable_Record> ItemOf(int64_t index) {
  std::shared_ptr<tbl::cItemBasicTable_Record> item;
  if (const auto* items = TableManager::itemBasicTable()) items->TryGetRecord(tbl::cItemBasicTable_Key(index), item);
  return item;
}

std::shared_ptr<tbl::cItemFunctionTable_Record> FunctionOf(int64_t index) {
  std::shared_ptr<tbl::cItemFunctionTable_Record> f;
  if (const auto* t = TableManager::itemFunctionTable()) t->TryGetRecord(tbl::cItemFunctionTable_Key(index), f);
  return f;
}

// An item that stacks to 1 takes a bag slot for each piece. UseMaximum looks for such outputs; an
// unknown item does not count as one.
bool SingleStackOutput(int64_t itemIndex) {
  const auto item = ItemOf(itemIndex);
  return item && item->MAXSTACK_COUNT == 1;
}

}  // namespace

// --- Tabs ------------------------------------------------------------------------------

std::vector<TabEntry> MainTabs(const cCashshopCategoryTable* table) {
  std::vector<TabEntry> out;
  for (const auto& r : AllRows(table)) {
    if (SubTabOf(r->CATEGORY_INDEX) != 1) continue;
    // Tab numbers start at 1 and toggles at 0, so tab 3 becomes toggle 2. Rows beyond the
    // available toggles are left out.
    const int64_t toggle = MainTabOf(r->CATEGORY_INDEX) - 1;
    if (toggle < 0 || toggle >= kMainTabCount) continue;
    out.push_back({static_cast<int>(toggle), std::string(r->MAIN_CATEGORY_NAME_STRKEY), r->CATEGORY});
  }
  return out;
}

// Lists the sub-tabs of one main tab. The argument is the tab number counted from 1, not the
// toggle index that MainTabs returns.
std::vector<TabEntry> SubTabs(const cCashshopCategoryTable* table, int64_t mainTab) {
  std::vector<TabEntry> out;
  for (const auto& r : AllRows(table)) {
    if (MainTabOf(r->CATEGORY_INDEX) != mainTab) continue;
    const int64_t toggle = SubTabOf(r->CATEGORY_INDEX) - 1;
    if (toggle < 0 || toggle >= kSubTabCount) continue;
    out.push_back({static_cast<int>(toggle), std::string(r->SUB_CATEGORY_NAME_STRKEY), r->CATEGORY});
  }
  return out;
}

// --- Cards -------------------------------------------------------------------------------

ShopRecordPtr RecordPtrOf(const tbl::cShopBasicTable_Record& record) {
  ShopRecordPtr r;
  if (const auto* t = TableManager::shopBasicTable()) t->TryGetRecord(record.PRODUCT_INDEX, record.PRODUCT_SUB_KEY, r);
  return r;
}

// Finds the step of a product that is now on offer. For a record that is not null the result is
// not null either: if the step cannot be looked up, the given record is returned.
ShopRecordPtr CurrentStepOf(const ShopRecordPtr& record) {
  if (!record) return nullptr;
  const tbl::cShopBasicTable_Record& step = record->CurrentStepTable();
  // Comparing addresses spares the lookup when the given record already is the current step.
  if (&step == record.get()) return record;
  ShopRecordPtr r = RecordPtrOf(step);
  return r ? r : record;
}

// Products without a display row get NONE, which CardKindOf shows as a common card unless the
// product is a draw.
eCashShopUIType UiSelectOf(const tbl::cShopBasicTable_Record& record) {
  std::shared_ptr<tbl::cCashshopTable_Record> p;
  if (const auto* t = TableManager::cashshopTable()) t->TryGetRecord(record.PRODUCT_INDEX, record.PRODUCT_SUB_KEY, p);
  return p ? p->UI_SELECT : eCashShopUIType::NONE;
}

// Builds the row's cards in the order of the records. Each record is offered to the last card
// alone, so records of one product must stand together; with another card in between, the product
// would get a second card.
std::vector<std::shared_ptr<cCashShopData>> GroupCards(const ShopRecordList& records) {
  std::vector<std::shared_ptr<cCashShopData>> cards;
  for (const auto& r : records) {
    if (!r || !r->CheckShowItem()) continue;
    const eCashShopUIType u = UiSelectOf(*r);
    // The emptiness test has to come first, since back() on an empty list is undefined.
    if (cards.empty() || !cards.back()->AddTable(r, u)) cards.push_back(std::make_shared<cCashShopData>(r, u));
  }
  return cards;
}

// The draw test comes first, so a draw gets the big draw card even when its display type is SMALL.
CardKind CardKindOf(const cCashShopData& card) {
  if (card.ShopType1() == eShopType::GACHA) return CardKind::Gacha;
  if (card.uiType == eCashShopUIType::SMALL) return CardKind::Small;
  return CardKind::Common;
}

// An empty text means that no date is set and passes silently, while an unreadable one is logged.
// Both give no date, so one bad table row does not stop the shop.
std::optional<runtime::DateTime> ShopDate(std::string_view text) {
  if (text.empty()) return std::nullopt;
  try {
    return Arvelin::Extensions::ToDateTimeUtc(text);
  } catch (const std::exception&) {
    MyDebug::LogError("cShopBasicTable: unreadable date " + std::string(text));
    return std::nullopt;
  }
}

// Chooses the time line of a card. A discount names its closing date and hour; a plain sale shows
// the time that remains until its end.
std::optional<std::string> CardEndTimeText(const tbl::cShopBasicTable_Record& record, bool discounted,
                                           runtime::DateTime nowUtc) {
  const auto end = ShopDate(discounted ? std::string_view(record.DATE_DISCOUNT_END) : std::string_view(record.DATE_SALE_END));
  // A year after 2999 counts as no end at all, so the card shows no time line.
  if (!end || end->Year() > 2999) return std::nullopt;
  if (discounted)
    return TableManager::GetLocalizeString("UI_CASH_SHOP_DISCOUNT_DATE",
                                           {end->Year(), end->Month(), end->Day(), end->Hour()});
  const double seconds = (*end - nowUtc).TotalSeconds();
  return Extensions::ToStringRemainTime(static_cast<int64_t>(seconds), eContentsType::CASH_SHOP);
}

// Returns the price and, for a discount, the old price. With a price of 1000 and a discount price
// of 700 the texts are 700 and 1000; with a discount price of 0 they are the free label and 1000.
PriceTexts PriceTextsOf(const tbl::cShopBasicTable_Record& record, bool discounted) {
  const auto freeLabel = [] { return TableManager::GetLocalizeString("UI_SHOP_FREE_PRODUCT"); };
  // A product with a price below 1 is free whether or not it is discounted, and it has no old
  // price to show.
  if (record.PRICE_VALUE < 1) return {freeLabel(), std::nullopt};
  if (!discounted) return {Arvelin::Extensions::ToStringMoney(record.PRICE_VALUE), std::nullopt};
  return {record.DISCOUNT_PRICE_VALUE > 0 ? Arvelin::Extensions::ToStringMoney(record.DISCOUNT_PRICE_VALUE) : freeLabel(),
          Arvelin::Extensions::ToStringMoney(record.PRICE_VALUE)};
}

// --- Detail and buying ------------------------------------------------------------------

SliderBound DetailSliderBound(int64_t held, int64_t price, int64_t onceLimit, int64_t systemCap, bool hasBuyLimit,
                              int64_t canBuyCount) {
  // The cap is the limit per purchase, or the system's cap where none is set, and is lowered to
  // what the player may still buy. With no limit per purchase, a system cap of 99 and 5 purchases
  // left, it is 5.
  int64_t cap = onceLimit > 0 ? onceLimit : systemCap;
  if (hasBuyLimit) cap = std::min(cap, canBuyCount);
  // A free product has no affordable bound: the cap alone.
  if (price <= 0) return {false, std::max<int64_t>(cap, 0)};
  // As the original: single precision, truncated.
  const float ratio = static_cast<float>(held) / static_cast<float>(price);
  // Converting a float beyond the range of int64_t is undefined, so a huge ratio is replaced by
  // the largest value before the cast. A negative balance is raised to 0.
  const int64_t affordable =
      ratio >= 9.2e18f ? INT64_MAX : static_cast<int64_t>(std::trunc(std::max(ratio, 0.0f)));
  // The flag is true just here, where the player cannot pay for even one piece.
  if (affordable < 1) return {true, 0};
  // With 1000 held at a price of 300 the ratio is 3.33, so 3 are affordable; a cap of 5 leaves 3,
  // and a cap of 2 gives 2. A negative cap ends at 0.
  return {false, std::max<int64_t>(std::min(affordable, cap), 0)};
}

// Runs the checks in a fixed order and stops at the first that fails, so one press brings up one
// message. Until the player's shop data has arrived the purchase is refused, since limits cannot
// be judged without it.
bool PassesBuyChecks(const tbl::cShopBasicTable_Record& record, int64_t buyLimitCount) {
  DataManager* dm = DataManager::inst();
  if (!dm || !dm->IsRecvShopUserInfoData()) {
    Utils::OpenMsg("ERRMSG_TRY_AGAIN");
    return false;
  }
  if (buyLimitCount <= 0) {
    Utils::OpenMsg("ERRMSG_CASH_SHOP_SOLD_OUT");
    return false;
  }
  // Both calls return true when they found a reason to refuse. The currency is not examined once
  // the conditions have failed.
  return !record.CheckConditionsErrorMsg() && !record.CheckLackCurrencyErrorMsg();
}

// Chooses the confirmation step by the currency that the product costs. CASH asks for none here;
// the three listed currencies get the count slider, but just for products of the CASH shop type;
// other prices get the plain question.
BuyConfirm BuyConfirmOf(const tbl::cShopBasicTable_Record& record) {
  switch (static_cast<eNetCurrencyType>(record.PRICE_ITEM_INDEX)) {
    case eNetCurrencyType::CASH:
      return BuyConfirm::None;
    case eNetCurrencyType::FESO:
    case eNetCurrencyType::VIS:
    case eNetCurrencyType::MILEAGE:
      return record.SHOP_TYPE == eShopType::CASH ? BuyConfirm::Slider : BuyConfirm::Plain;
    default:
      return BuyConfirm::Plain;
  }
}

StepRowLook StepRowLookOf(int64_t rowStep, int64_t currentStep, int64_t canBuyCount, int64_t buyLimitCount,
                          eNetShopBuylimitResetType resetType) {
  StepRowLook look;
  // The remaining count appears when a limit exists and also resets at some interval, for example
  // 2/5 with two of five purchases left.
  if (buyLimitCount >= 1 && resetType != eNetShopBuylimitResetType::NONE)
    look.count = runtime::Format("{0}/{1}", {canBuyCount, buyLimitCount});
  // If step 2 is current, step 1 is disabled as passed, step 2 is disabled once nothing can be
  // bought any more, and step 3 shows the lock.
  if (rowStep < currentStep) {
    look.disabled = true;
  } else if (rowStep == currentStep) {
    look.disabled = canBuyCount < 1;
  } else {
    look.lock = true;
  }
  return look;
}

// Tells whether a product delivers FESO, either directly or as one of the outputs of a package
// box.
bool CheckItemCatergory(const tbl::cShopBasicTable_Record& record) {
  if (IsFesoIndex(record.ITEM_INDEX)) return true;
  const auto item = ItemOf(record.ITEM_INDEX);
  if (!item || item->ITEM_TYPE_02 != eNetItemSubType::PACKAGE_BOX) return false;
  const auto function = FunctionOf(record.ITEM_INDEX);
  if (!function) return false;
  // The item names its package indirectly: the function row holds the box index under which the
  // outputs are listed.
  const int64_t box = function->ITEM_FUNCTION_VALUE_01;
  for (const auto& p : AllRows(TableManager::packageBoxTable()))
    if (p->PACKAGE_BOX_INDEX == box && IsFesoIndex(p->OUTPUT_INDEX)) return true;
  return false;
}

// Collects the FESO products of one catalogue category, one list per product. Unlike GroupCards it
// searches all lists so far, so records of one product meet even when others stand between them.
// Products keep the order in which they first appear.
std::vector<ShopRecordList> FesoProducts() {
  std::vector<ShopRecordList> out;
  auto& catalogue = TableManager::customCashShopBasicTable();
  const ShopRecordList* list = nullptr;
  if (catalogue.ContainsKey(eShopCategoryType::CASH_SHOP_03_01)) list = &catalogue[eShopCategoryType::CASH_SHOP_03_01];
  if (!list) return out;
  for (const auto& r : *list) {
    if (!r || !CheckItemCatergory(*r) || !r->CheckShowItem()) continue;
    // front() is valid here because a list is created together with its first record.
    auto same = std::find_if(out.begin(), out.end(), [&](const ShopRecordList& l) {
      return l.front()->PRODUCT_INDEX == r->PRODUCT_INDEX;
    });
    if (same == out.end())
      out.push_back({r});
    else
      same->push_back(r);
  }
  return out;
}

// --- Contents and odds ------------------------------------------------------------------------

std::string ProbabilityRow::ToString() const {
  if (!table) return {};
  std::string s = TableManager::GetLocalizeString(std::string(table->ITEM_NAME_STRKEY));
  if (table->BOUND_TYPE == eItemBoundType::BOUND) s += " " + TableManager::GetLocalizeString("ITEM_BOUND");
  if (count > 1)
    s = TableManager::GetLocalizeString("UI_CASH_SHOP_RANDOM_BOX_RATE", {s, Arvelin::Extensions::ToStringMoney(count)});
  auto& colours = TableManager::gradeColorString();
  if (colours.ContainsKey(table->ITEM_GRADE_TYPE)) s = runtime::Format(colours[table->ITEM_GRADE_TYPE], {s});
  if (functionType != eNetItemFunctionType::RANDOM_BOX) return s;
  // As the original: the odds in single precision, four decimals.
  const float percent = static_cast<float>(rate) * 0.0001f;
  return s + "  " + runtime::Format("{0:N4}", {percent}) + "%";
}

// Lists what an item can yield. A package lists its fixed outputs with rate 0, and ToString prints
// no odds for them; a random box lists its outputs according to the draw type. Any other item
// gives an empty list, as does missing data.
std::vector<ProbabilityRow> ProbabilityRows(int64_t itemIndex, eProbabilityType mode, const std::vector<int64_t>& exclude) {
  std::vector<ProbabilityRow> rows;
  const auto f = FunctionOf(itemIndex);
  if (!f) return rows;
  const auto row = [](int64_t index, int64_t rate, int32_t count, eNetItemFunctionType type) {
    return ProbabilityRow{index, rate, count, type, ItemOf(index)};
  };
  if (f->ITEM_FUNCTION_TYPE == eNetItemFunctionType::PACKAGE_BOX) {
    for (const auto& p : AllRows(TableManager::packageBoxTable()))
      if (p->PACKAGE_BOX_INDEX == f->ITEM_FUNCTION_VALUE_01 && ItemOf(p->OUTPUT_INDEX))
        rows.push_back(row(p->OUTPUT_INDEX, 0, p->OUTPUT_VALUE, eNetItemFunctionType::PACKAGE_BOX));
  } else if (f->ITEM_FUNCTION_TYPE == eNetItemFunctionType::RANDOM_BOX) {
    std::shared_ptr<tbl::cRandomboxTable_Record> box;
    const auto* boxes = TableManager::randomboxTable();
    if (!boxes || !boxes->TryGetRecord(f->ITEM_FUNCTION_VALUE_01, box) || !box) return rows;
    std::vector<std::shared_ptr<tbl::cRandomboxCubeTable_Record>> cubes;
    for (const auto& c : AllRows(TableManager::randomboxCubeTable()))
      if (c->CUBE_GROUP_INDEX == box->CUBE_GROUP_INDEX) cubes.push_back(c);
    if (cubes.empty()) return rows;
    const auto outputs = AllRows(TableManager::randomboxOutputTable());
    // Adds one output, skipping items that do not exist. With merge set, an equal item and count
    // adds its rate to the existing row: 20000 and 30000 become one row of 50000.
    const auto add = [&](const tbl::cRandomboxOutputTable_Record& o, bool merge) {
      if (!ItemOf(o.OUTPUT_INDEX)) return;
      if (merge)
        for (auto& r : rows)
          if (r.Equals(o.OUTPUT_INDEX, o.VALUE_MIN)) {
            // A sum that overflows is held at the largest value, so it cannot turn negative and
            // sort as the rarest.
            if (__builtin_add_overflow(r.rate, o.OUTPUT_RATE, &r.rate)) r.rate = INT64_MAX;
            return;
          }
      rows.push_back(row(o.OUTPUT_INDEX, o.OUTPUT_RATE, o.VALUE_MIN, eNetItemFunctionType::RANDOM_BOX));
    };
    // The first cube's draw type decides for the whole box.
    switch (cubes.front()->DRAW_TYPE) {
      case eRandomBoxDrawType::NORMAL:
        // A normal draw reads the output group of the first cube alone. The guarantee mode takes
        // the rows that carry a guarantee count, and the other modes take those with a count of 0.
        for (const auto& o : outputs)
          if (o->OUTPUT_GROUP_INDEX == cubes.front()->OUTPUT_GROUP_INDEX &&
              (mode == eProbabilityType::PET_MIX_GUARATEE ? o->GUARATEE_COUNT > 0 : o->GUARATEE_COUNT == 0))
            add(*o, true);
        break;
      case eRandomBoxDrawType::EXCLUSION: {
        // Keyed by item and count: an item seen again in another count gets
        // a row of its own.
        for (const auto& c : cubes)
          for (const auto& o : outputs)
            if (o->OUTPUT_GROUP_INDEX == c->OUTPUT_GROUP_INDEX && o->GUARATEE_COUNT < 1) add(*o, true);
        if (mode == eProbabilityType::PET_EXCEPTLIST && !exclude.empty()) {
          for (const int64_t x : exclude) {
            auto it = std::find_if(rows.begin(), rows.end(), [x](const ProbabilityRow& r) { return r.index == x; });
            if (it != rows.end()) rows.erase(it);
          }
          const auto n = static_cast<double>(rows.size());
          // The remaining rows share the odds evenly: four rows get 250000 each, shown as
          // 25.0000%, and three get 333333. With no rows left the loop does not run, so the
          // division by zero is not reached.
          for (auto& r : rows) r.rate = static_cast<int64_t>(100.0 / n * 10000.0);
        }
        break;
      }
      case eRandomBoxDrawType::EXCHANGE:
        // Lists one cube: the first whose outputs include none of the excluded items. With an
        // empty exclude list that is the first cube. Its rows are added without merging, so
        // repeated outputs stay separate.
        for (const auto& c : cubes) {
          const bool excluded = std::any_of(outputs.begin(), outputs.end(), [&](const auto& o) {
            return o->OUTPUT_GROUP_INDEX == c->OUTPUT_GROUP_INDEX &&
                   std::find(exclude.begin(), exclude.end(), o->OUTPUT_INDEX) != exclude.end();
          });
          if (excluded) continue;
          for (const auto& o : outputs)
            if (o->OUTPUT_GROUP_INDEX == c->OUTPUT_GROUP_INDEX) add(*o, false);
          break;
        }
        break;
    }
  }
  // Higher grades come first, and within a grade the rarer rows do. The sort is stable, so package
  // rows, whose rates are all 0, keep the table's order inside each grade.
  std::stable_sort(rows.begin(), rows.end(), [](const ProbabilityRow& a, const ProbabilityRow& b) {
    const int ga = a.table ? static_cast<int>(a.table->ITEM_GRADE_TYPE) : 0;
    const int gb = b.table ? static_cast<int>(b.table->ITEM_GRADE_TYPE) : 0;
    if (ga != gb) return ga > gb;
    return a.rate < b.rate;
  });
  return rows;
}

// Lists what a purchase delivers: the outputs of a package box, or the product's own item and
// count for anything else. An unknown item gives an empty list.
std::vector<ContentItem> ProductContents(const tbl::cShopBasicTable_Record& record) {
  std::vector<ContentItem> items;
  const auto item = ItemOf(record.ITEM_INDEX);
  if (!item) return items;
  const auto f = FunctionOf(record.ITEM_INDEX);
  if (item->ITEM_TYPE_02 == eNetItemSubType::PACKAGE_BOX && f) {
    for (const auto& p : AllRows(TableManager::packageBoxTable()))
      if (p->PACKAGE_BOX_INDEX == f->ITEM_FUNCTION_VALUE_01)
        items.push_back({p->OUTPUT_INDEX, p->OUTPUT_VALUE, p->REIN_VALUE > 0 ? p->REIN_VALUE : 0});
    return items;
  }
  items.push_back({record.ITEM_INDEX, record.ITEM_COUNT, 0});
  return items;
}

// --- Time sale --------------------------------------------------------------------------------

TimeSaleDigits TimeSaleDigitsOf(double seconds) {
  // Time that has run out counts as 0. The upper bound keeps the cast within the range of int64_t.
  const int64_t whole = seconds > 0 ? static_cast<int64_t>(std::min(seconds, 9.0e15)) : 0;
  const int64_t m = whole / 60;
  if (m >= 60)
    return {"UI_CASH_SHOP_TIME_SALE_NOTI_02", {m / 600, (m / 60) % 10}, "UI_CASH_SHOP_TIME_SALE_NOTI_03",
            {(m % 60) / 10, (m % 60) % 10}};
  const int64_t s = whole % 60;
  return {"UI_CASH_SHOP_TIME_SALE_NOTI_03", {m / 10, m % 10}, "UI_CASH_SHOP_TIME_SALE_NOTI_04", {s / 10, s % 10}};
}

// Short enough for the string's own buffer: a countdown allocates nothing per tick.
std::string TimeSaleRowText(double seconds) {
  const int64_t whole = seconds > 0 ? static_cast<int64_t>(std::min(seconds, 9.0e15)) : 0;
  const int64_t parts[] = {(whole / 3600) % 24, (whole / 60) % 60, whole % 60};
  // Eight characters leave no room for a terminator, so the string below is built with an explicit
  // length.
  char text[8];
  for (int i = 0; i < 3; ++i) {
    text[i * 3] = static_cast<char>('0' + parts[i] / 10);
    text[i * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
    if (i < 2) text[i * 3 + 2] = ':';
  }
  return std::string(text, 8);
}

std::string DigitText(int64_t value) {
  // The smallest int64_t has 19 digits and a sign, which fills these 20 characters exactly.
  char text[20];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// --- NPC shop ------------------------------------------------------------------------------

int64_t NpcAffordable(int64_t held, int64_t price, bool taxed, float taxRate) {
  if (price <= 0) return kUnlimited;
  if (held <= 0) return 0;
  // Written as a negated comparison so that a rate that is not a number also takes the untaxed
  // path.
  if (!taxed || !(taxRate > 0.0f)) return held / price;
  // Each unit costs the price with its tax.
  const long double unit = static_cast<long double>(price) * (1.0L + static_cast<long double>(taxRate));
  // Rounded down, since a part of a piece cannot be bought: 1000 held at a price of 100 and a tax
  // of 5 percent make 9, against 10 without tax.
  return static_cast<int64_t>(std::floor(static_cast<long double>(held) / unit));
}

// Tells how many more pieces fit. A stack size of 0 means no bound, a size of 1 needs one free
// slot per piece, and otherwise the stack's remaining space counts: 100 with 30 held leaves 70.
int64_t NpcBagRoom(int64_t maxStack, int64_t freeSlots, int64_t held) {
  if (maxStack == 0) return kUnlimited;
  if (maxStack == 1) return std::max<int64_t>(freeSlots, 0);
  return std::max<int64_t>(maxStack - held, 0);
}

// No family limit gives no result, which differs from a limit that is used up: a limit of 50 with
// 60 held returns 50 and a remainder of 0.
std::optional<PotionLimit> NpcPotionLimit(int64_t familyLimit, int64_t held) {
  if (familyLimit <= 0) return std::nullopt;
  return PotionLimit{familyLimit, std::max<int64_t>(familyLimit - held, 0)};
}

// --- Count popup ----------------------------------------------------------------------------

int64_t UseMaximum(int64_t itemIndex, int64_t stackCount, int64_t limitMapIndex) {
  const auto f = FunctionOf(itemIndex);
  if (!f) return 0;
  int64_t max = f->ITEM_FUNCTION_VALUE_03;
  switch (f->ITEM_FUNCTION_TYPE) {
    case eNetItemFunctionType::RANDOM_BOX: {
      std::shared_ptr<tbl::cRandomboxTable_Record> box;
      const auto* boxes = TableManager::randomboxTable();
      if (!boxes || !boxes->TryGetRecord(f->ITEM_FUNCTION_VALUE_01, box) || !box) {
        MyDebug::LogError(runtime::Format("UseMaximum : no random box {0}", {f->ITEM_FUNCTION_VALUE_01}));
        break;
      }
      if (box->SCENE_TYPE != eRandomBoxSceneType::NONE) {
        // A box that plays a scene opens at most 11 at a time, or fewer if its own value is lower.
        max = std::min<int64_t>(f->ITEM_FUNCTION_VALUE_03, 11);
        break;
      }
      // The first cube of the group stands for the box when its outputs are searched for items
      // that do not stack.
      std::shared_ptr<tbl::cRandomboxCubeTable_Record> cube;
      for (const auto& c : AllRows(TableManager::randomboxCubeTable()))
        if (c->CUBE_GROUP_INDEX == box->CUBE_GROUP_INDEX) {
          cube = c;
          break;
        }
      if (!cube) break;
      for (const auto& o : AllRows(TableManager::randomboxOutputTable()))
        if (o->OUTPUT_GROUP_INDEX == cube->OUTPUT_GROUP_INDEX && SingleStackOutput(o->OUTPUT_INDEX)) {
          max = 20;
          break;
        }
      break;
    }
    case eNetItemFunctionType::PACKAGE_BOX:
      for (const auto& p : AllRows(TableManager::packageBoxTable()))
        if (p->PACKAGE_BOX_INDEX == f->ITEM_FUNCTION_VALUE_01 && SingleStackOutput(p->OUTPUT_INDEX)) {
          max = 20;
          break;
        }
      break;
    case eNetItemFunctionType::LIMIT_MAP_CHARGE: {
      std::shared_ptr<tbl::cMapLimitTable_Record> limit;
      const auto* limits = TableManager::mapLimitTable();
      DataManager* dm = DataManager::inst();
      // Without the limit row or the player's data, the function row's own value stays in force.
      if (!limits || !dm || !limits->TryGetRecord(tbl::cMapLimitTable_Key(limitMapIndex), limit) || !limit) break;
      std::shared_ptr<cMapLimitTimeInfo> info;
      for (const auto& [group, i] : dm->MapLimitTimeInfoList())
        if (i && i->GroupIdx == limitMapIndex) info = i;
      if (!info) break;
      // The room left for charging, in whole hours: a maximum of 36000000 with 7200000 already
      // charged leaves 28800000, which makes 8.
      const int64_t hours = (limit->MAX_CHARGE_VALUE - info->ChargeLimitTime) / 3'600'000;
      max = hours >= 2 ? hours : 20;
      break;
    }
    default:
      break;
  }
  // The player cannot use more than the stack holds, whichever case set the value.
  return std::min(max, stackCount);
}

}  // namespace shop
}  // namespace VORN
