// The shop records' client-side rules: visibility, discount, buy limits,
// purchase conditions, payment and the limit texts.
#include <array>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/gen/cAchievementBasicTable.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN::tbl {

namespace {

using Record = cShopBasicTable_Record;

// One purchase condition of a record: its kind and the number that kind is checked against.
struct ShopCondition {
  eNetShopBuyConditionType type;
  int64_t value;
};

// Slot order matters: CheckConditions stops at the first condition that fails, so slot 1 is
// reported before slots 2 and 3.
std::array<ShopCondition, 3> ShopConditionsOf(const Record& r) {
  return {{{r.CONDITION_TYPE_1, r.CONDITION_VALUE_1},
           {r.CONDITION_TYPE_2, r.CONDITION_VALUE_2},
           {r.CONDITION_TYPE_3, r.CONDITION_VALUE_3}}};
}

// An empty column leaves its side of the period open.
bool ShopDateAfterNow(const std::string& text, const runtime::DateTime& now) {
  // The emptiness test comes first, so an empty column is never parsed. The comparison is strict
  // here and in ShopDateBeforeNow, which makes a moment equal to either bound part of the period.
  return !text.empty() && Arvelin::Extensions::ToDateTimeUtc(text) > now;
}
bool ShopDateBeforeNow(const std::string& text, const runtime::DateTime& now) {
  return !text.empty() && Arvelin::Extensions::ToDateTimeUtc(text) < now;
}

// The title a condition message names; a quest or achievement the tables
// lack leaves the text without it.
std::string ShopConditionTitle(eNetShopBuyConditionType type, int64_t value) {
  // Types other than QUEST are looked up as achievements, so only those two kinds may be passed
  // in, as ShopConditionTextOf does.
  if (type == eNetShopBuyConditionType::QUEST) {
    const auto* quests = TableManager::questBasicTable();
    std::shared_ptr<cQuestBasicTable_Record> quest;
    if (quests && quests->TryGetRecord(value, quest) && quest)
      return TableManager::GetLocalizeString(quest->QUEST_TITLE);
  } else {
    const auto* achievements = TableManager::achievementBasicTable();
    std::shared_ptr<cAchievementBasicTable_Record> achievement;
    if (achievements && achievements->TryGetRecord(value, achievement) && achievement)
      return TableManager::GetLocalizeString(achievement->ACHIEVEMENT_TITLE);
  }
  // Reached when the table is absent as well as when the record is, and the caller then gets an
  // empty title.
  MyDebug::LogError(runtime::Format("cShopBasicTable condition {0} names a missing record: {1}",
                                    {static_cast<int32_t>(type), value}));
  return {};
}

// Text keys for one failed condition: descKey is for the description on display, msgKey for the
// message that is opened. Both take the same args.
struct ShopConditionText {
  const char* descKey;
  const char* msgKey;
  std::vector<std::string> args;
};

// Pairs a condition type with its two keys and their argument: a title for quests and
// achievements, the plain number for rank and levels. Types without a case get the general refusal
// texts and no argument.
ShopConditionText ShopConditionTextOf(eNetShopBuyConditionType type, int64_t value) {
  using T = eNetShopBuyConditionType;
  switch (type) {
    case T::QUEST:
      return {"UI_CASH_SHOP_QUEST_LIMIT", "ERRMSG_CASH_SHOP_CONDITION_TYPE_QUEST", {ShopConditionTitle(type, value)}};
    case T::RANK:
      return {"UI_CASH_SHOP_RANK_LIMIT", "ERRMSG_CASH_SHOP_CONDITION_TYPE_RANK", {std::to_string(value)}};
    case T::FAMILY_LEVEL:
      return {"UI_CASH_SHOP_FAMILY_LEVEL_LIMIT", "ERRMSG_CASH_SHOP_CONDITION_TYPE_FAMILY_LEVEL",
              {std::to_string(value)}};
    case T::ACHENEMENT:
      return {"UI_CASH_SHOP_ACHIENEM_LIMIT", "ERRMSG_CASH_SHOP_CONDITION_TYPE_ACHIENEMENTRANK",
              {ShopConditionTitle(type, value)}};
    case T::GUILD_LEVEL:
      return {"UI_CASH_SHOP_GUILD_LEVEL_LIMIT", "ERRMSG_CASH_SHOP_CONDITION_TYPE_GUILD_LEVEL",
              {std::to_string(value)}};
    default:
      return {"UI_SHOP_BUY_IMPOSSIBILITY", "ERRMSG_SHOP_BUY_FAIL_CONDITION", {}};
  }
}

std::string ShopLocalize(const char* key, std::initializer_list<runtime::FormatArg> args) {
  return TableManager::GetLocalizeString(key, args);
}

}  // namespace

// Finds the record of the step the player is on now, which for a STEP_UP product may be a
// different row with the same PRODUCT_INDEX. If that row is missing, the error is logged and this
// record is used, so callers always get a usable reference. The reference owns nothing.
const Record& Record::CurrentStepTable() const {
  if (SHOP_TYPE != eShopType::STEP_UP) return *this;
  const int32_t step = TableManager::Services().CurrentStepUpItemStep(PRODUCT_INDEX, BUY_LIMIT_COUNT);
  if (step == PRODUCT_SUB_KEY) return *this;
  const auto* table = TableManager::shopBasicTable();
  std::shared_ptr<Record> other;
  if (table && table->TryGetRecord(PRODUCT_INDEX, step, other) && other) return *other;
  MyDebug::LogError(runtime::Format("cShopBasicTable lacks step {1} of product {0}", {PRODUCT_INDEX, step}));
  return *this;
}

// Highest sub key the cash shop table holds for this product. The search starts at the record's
// own sub key, so the result is never below it: own key 1 with rows 2 and 4 gives 4, and no table
// at all gives 1.
int64_t Record::MaxStep() const {
  int64_t max = PRODUCT_SUB_KEY;
  if (const auto* cash = TableManager::cashshopTable(); cash && cash->Records())
    for (const auto& entry : *cash->Records())
      if (entry.value && entry.value->PRODUCT_INDEX == PRODUCT_INDEX && entry.value->PRODUCT_SUB_KEY > max)
        max = entry.value->PRODUCT_SUB_KEY;
  return max;
}

int64_t Record::CanBuyCount() const {
  // A limit of 0 or less means unlimited, told as the largest int64, so callers should not add to
  // the result.
  if (BUY_LIMIT_COUNT < 1) return std::numeric_limits<int64_t>::max();
  TableServices& s = TableManager::Services();
  if (SHOP_TYPE == eShopType::STEP_UP) {
    // Step products count purchases per step. With progress at step 3, the step 2 record answers 0
    // because it is passed, and the step 4 record answers its full limit. The step 3 record with
    // limit 5 and 2 bought answers 3.
    const auto progress = s.ShopStepUpProgress(PRODUCT_INDEX);
    if (!progress || progress->step < PRODUCT_SUB_KEY) return BUY_LIMIT_COUNT;
    if (progress->step > PRODUCT_SUB_KEY) return 0;
    return progress->buyCount < BUY_LIMIT_COUNT ? BUY_LIMIT_COUNT - progress->buyCount : 0;
  }
  const auto bought = s.ShopBuyCount(PRODUCT_INDEX);
  if (!bought) return BUY_LIMIT_COUNT;
  // Clamped at 0, since the count bought can exceed the limit, for instance 7 bought against a
  // limit of 5.
  return *bought >= BUY_LIMIT_COUNT ? 0 : BUY_LIMIT_COUNT - *bought;
}

// Compares the two price columns only and does not ask whether the discount period is running;
// IsDiscount tells that. A price of 1000 with a discount price of 750 gives 25.
float Record::DiscountPercent() const {
  // A free product has no discount to tell.
  if (PRICE_VALUE == 0) return 0.0f;
  return (1.0f - static_cast<float>(DISCOUNT_PRICE_VALUE) / static_cast<float>(PRICE_VALUE)) * 100.0f;
}

bool Record::IsDiscount() const {
  const runtime::DateTime now = TableManager::Services().UtcNow();
  // The time is read once above, so both bounds are judged against the same moment.
  if (ShopDateAfterNow(DATE_DISCOUNT_START, now) || ShopDateBeforeNow(DATE_DISCOUNT_END, now)) return false;
  // With both dates empty there is no discount at all; a single date is enough and leaves the
  // other side open.
  return !DATE_DISCOUNT_START.empty() || !DATE_DISCOUNT_END.empty();
}

// Answers the currency the player is short of, or NONE when there is enough, with the missing
// amount in lack_. The price is the discounted one only while IsDiscount holds.
eNetCurrencyType Record::IsLackCurrency(int64_t& lack_) const {
  const auto currency = static_cast<eNetCurrencyType>(PRICE_ITEM_INDEX);
  const int64_t price = IsDiscount() ? DISCOUNT_PRICE_VALUE : PRICE_VALUE;
  // Cleared before the call, so the caller's earlier value cannot survive in it.
  lack_ = 0;
  return TableManager::Services().IsLackCurrency(currency, price, lack_) ? currency : eNetCurrencyType::NONE;
}

// Parses the sale dates on first use and keeps the result in salePeriod_, so later calls, and list
// filtering through CheckShowItem, do not parse again. A change to the date columns after that is
// not noticed.
const Record::SalePeriodTicks& Record::SalePeriod() const {
  if (salePeriod_) return *salePeriod_;
  auto period = std::make_shared<SalePeriodTicks>();
  const auto read = [&](std::string_view text, std::optional<int64_t>& ticks) {
    // An empty column leaves its ticks unset, which CheckShowItem takes as no bound on that side.
    if (text.empty()) return;
    try {
      ticks = Arvelin::Extensions::ToDateTimeUtc(text).Ticks();
    } catch (const std::exception&) {
      // The failure is cached with the period, so a bad date hides the item through CheckShowItem
      // and is not logged again at later calls.
      period->readable = false;
      MyDebug::LogError(runtime::Format("cShopBasicTable {0}/{1}: unreadable sale date", {PRODUCT_INDEX, PRODUCT_SUB_KEY}));
    }
  };
  read(DATE_SALE_START, period->start);
  read(DATE_SALE_END, period->end);
  salePeriod_ = std::move(period);
  return *salePeriod_;
}

// An item shows only if it is not reserved for PC or web, its dates could be read and the present
// lies in the sale period, both bounds included.
bool Record::CheckShowItem() const {
  if (ONLY_PC_FLAG || ONLY_WEB_FLAG) return false;
  const SalePeriodTicks& period = SalePeriod();
  if (!period.readable) return false;
  const int64_t now = TableManager::Services().UtcNow().Ticks();
  if (period.start && *period.start > now) return false;
  return !(period.end && *period.end < now);
}

// Tests one condition against the player's state. Types without a case count as met, so a slot set
// to NONE never blocks a purchase.
bool Record::CheckCondition(eNetShopBuyConditionType type_, int64_t value_) const {
  TableServices& s = TableManager::Services();
  switch (type_) {
    case eNetShopBuyConditionType::QUEST:
      return s.IsHasClearQuest(value_);
    case eNetShopBuyConditionType::FAMILY_LEVEL:
      return s.FamilyLevel() >= value_;
    case eNetShopBuyConditionType::ACHENEMENT:
      return s.HasAchievementData(value_);
    case eNetShopBuyConditionType::GUILD_LEVEL:
      // GuildLevel answers 0 without a guild.
      return s.GuildLevel() > 0 && s.GuildLevel() >= value_;
    default:
      return true;
  }
}

// Reports the first failed condition through the two out parameters. On success they are set to
// NONE and 0, so they are defined either way.
bool Record::CheckConditions(eNetShopBuyConditionType& type_, int64_t& value_) const {
  for (const auto& c : ShopConditionsOf(*this))
    if (!CheckCondition(c.type, c.value)) {
      type_ = c.type;
      value_ = c.value;
      return false;
    }
  type_ = eNetShopBuyConditionType::NONE;
  value_ = 0;
  return true;
}

// An empty result means that the conditions are met, not that a text is missing.
std::string Record::GetConditionDesc() const {
  eNetShopBuyConditionType type{};
  int64_t value = 0;
  if (CheckConditions(type, value)) return {};
  const ShopConditionText text = ShopConditionTextOf(type, value);
  std::vector<runtime::FormatArg> args(text.args.begin(), text.args.end());
  return TableManager::GetLocalizeString(text.descKey, args);
}

// The answer is the reverse of CheckConditions: true means a condition failed and its message has
// been opened, so the caller should stop the purchase.
bool Record::CheckConditionsErrorMsg() const {
  eNetShopBuyConditionType type{};
  int64_t value = 0;
  if (CheckConditions(type, value)) return false;
  const ShopConditionText text = ShopConditionTextOf(type, value);
  TableManager::Services().OpenMsg(text.msgKey, text.args);
  return true;
}

// True means the player cannot pay and has been told so. For the three FESO currencies the cash
// shop is opened with the missing amount; for others a message names the currency.
bool Record::CheckLackCurrencyErrorMsg() const {
  int64_t lack = 0;
  const eNetCurrencyType currency = IsLackCurrency(lack);
  if (currency == eNetCurrencyType::NONE) return false;
  TableServices& s = TableManager::Services();
  if (currency == eNetCurrencyType::FESO_CHARGED || currency == eNetCurrencyType::FESO_FREE ||
      currency == eNetCurrencyType::FESO)
    s.OpenCashShopFeso(lack);
  else
    s.OpenMsg("MSG_CASH_SHOP_SHORTAGE_FAIL", {s.CurrencyName(currency)});
  return true;
}

// Picks the limit text by reset type. TIME and DAY show the reset value as the table has it, while
// WEEK, MONTH and YEAR show parts of the computed reset date. Types without a case give an empty
// string.
std::string Record::GetLimitCountString(int64_t count_) const {
  using T = eNetShopBuylimitResetType;
  const int64_t limit = BUY_LIMIT_COUNT;
  // The reset moment as the service's zone reads it.
  const auto resetDate = [this] {
    const auto* values = TableManager::systemValueTable();
    const int32_t zone = values ? values->TryGetInt32("SERVICE_TIME_ZONE", 0) : 0;
    // The shift comes before the weekday, day or month is taken, because it can cross midnight:
    // 20:00 with a zone of 9 becomes 05:00 on the next day.
    return TableManager::Services().ShopResetTime(BUY_LIMIT_RESET_TYPE, BUY_LIMIT_RESET_VALUE).AddHours(zone);
  };
  switch (BUY_LIMIT_RESET_TYPE) {
    case T::TIME:
      return ShopLocalize("UI_CASH_SHOP_BUY_LIMIT_RESET_TIME", {BUY_LIMIT_RESET_VALUE, count_, limit});
    case T::DAY:
      return ShopLocalize("UI_CASH_SHOP_BUY_LIMIT_RESET_DAY", {BUY_LIMIT_RESET_VALUE, count_, limit});
    case T::WEEK:
      return ShopLocalize("UI_CASH_SHOP_BUY_LIMIT_RESET_WEEK", {GetWeekDayString(resetDate().DayOfWeek()), count_, limit});
    case T::MONTH:
      return ShopLocalize("UI_CASH_SHOP_BUY_LIMIT_RESET_MONTH", {resetDate().Day(), count_, limit});
    case T::YEAR: {
      const runtime::DateTime at = resetDate();
      return ShopLocalize("UI_CASH_SHOP_BUY_LIMIT_RESET_YEAR", {at.Month(), at.Day(), count_, limit});
    }
    case T::ACCOUNT:
      return ShopLocalize("UI_CASH_SHOP_BUY_LIMIT_RESET_ACCOUNT", {count_, limit});
    case T::ACCOUNT_SERVER:
    case T::SERVER:
      return ShopLocalize("UI_CASH_SHOP_BUY_LIMIT_RESET_SERVER", {count_, limit});
    default:
      return {};
  }
}

std::string Record::GetWeekDayString(runtime::DayOfWeek day_) { return GetWeekDayString(static_cast<int32_t>(day_)); }

// The day number ends the text key, so 3 looks up UI_CASH_SHOP_BUY_LIMIT_RESET_WEEK_3.
std::string Record::GetWeekDayString(int32_t day_) {
  return TableManager::GetLocalizeString(runtime::Format("UI_CASH_SHOP_BUY_LIMIT_RESET_WEEK_{0}", {day_}));
}

}  // namespace VORN::tbl
