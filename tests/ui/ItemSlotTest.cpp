// The item icon slot: counts and marks from the item and the tables, the
// shade and the tap per display mode, the currency hold, the shared
// cool-down shade and the reward variant.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "ItemTestSupport.h"
#include "UITestSupport.h"
#include "engine/ui/UITestDriver.h"
#include "runtime/DateTime.h"
#include "shell/EventManager.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/gen/cItemAbilityTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cItemPeriodTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace uitest {

// Feeds real item slot components with table rows parsed from inline JSON and checks the texts,
// marks, shades and windows that come out. The fixture writes a settings file, resets the shared
// singletons and fills the tables; each test then builds a slot, hands it an item through a
// positional argument list and reads its parts, with frames ticked where a tap, a hold or a
// countdown needs time. Tables, settings and data manager are shared by the whole process, so they
// must be filled before a slot is set up. Most tests reuse one slot for several items, so state
// left over from the previous item would show.
VORN_REGISTER_TYPE(UIPopup_ItemTooltip_New)

namespace {

using ::testing::ElementsAre;
using VORN::cItemData;
using VORN::eInventoryMode;
using VORN::UISlot_ItemIcon;

// Replaces a table's rows with the given JSON. The ASSERT macros need a void function and leave
// only this helper, so after a failed parse the failure is recorded but SetUp goes on with the
// next table.
template <class T>
void TableRows(T* table, std::string_view json) {
  ASSERT_NE(table, nullptr);
  // The table object outlives a test, so the rows of the previous one are dropped before parsing.
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
}

engine::GameObject* Node(const char* name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  return go;
}

// Differs from Node in that the object gets a rect transform before the component is added, and in
// that the component is returned instead of the object.
template <class T>
T* Part(const char* name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  engine::EnsureRectTransform(go);
  return go->AddComponent<T>();
}

// These ids repeat the ITEM_INDEX values in the JSON of SetUp; change both together. Id 999 must
// stay without a row, because a test uses it as the unknown item.
constexpr int64_t kSword = 100, kPotion = 200, kFeso = 13, kTimed = 300, kDated = 301, kScrollA = 400,
                  kScrollB = 401, kScrollC = 402;

class ui_items_Slot : public UITest {
 protected:
  // The order matters: the settings file and its folder come first, then the data manager, then
  // the table rows, so that everything a slot looks up is in place before a test body builds one.
  void SetUp() override {
    UITest::SetUp();
    // The process id keeps test processes that run at the same time from sharing a folder. Tests
    // within one process reuse the name one after the other.
    content = std::filesystem::temp_directory_path() / ("ui37-slot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "Settings/UI");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything can read it. The upgrade colour 1, 0.5, 0, 1 is what the refine texts show
    // as FF8000FF, 0.5 of 255 being rounded up to 0x80.
    std::ofstream(content / "Settings/UI/UISettings.json") << R"({
      "_enchantColor": {"Gauge_Grade1": [1, 0, 0, 1], "Gauge_Grade2": [0, 1, 0, 1], "Gauge_Grade3": [0, 0, 1, 1]},
      "_upgradeColor": {"Gauge_Grade": [1, 0.5, 0, 1]}})";
    engine::AssetCatalogue::SetContentFolder(content.string());
    VORN::UISettings::ResetForTests();
    RegisterTestWindow<UIPopup_ItemTooltip_New>();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    VORN::DataManager::ResetForTests();
    VORN::DataManager::inst()->Initialize(engine::GameObject::Create("GAME_MAIN"));
    TableRows(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":100,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON","ITEM_GRADE_TYPE":"RARE","SELL_ITEM_TYPE":"FESO"},
      {"ITEM_INDEX":200,"ITEM_TYPE_01":"CONSUME","SELL_ITEM_TYPE":"FESO"},
      {"ITEM_INDEX":13,"ITEM_TYPE_01":"CURRENCY"},
      {"ITEM_INDEX":300,"ITEM_TYPE_01":"CONSUME"},
      {"ITEM_INDEX":301,"ITEM_TYPE_01":"CONSUME"},
      {"ITEM_INDEX":400,"ITEM_TYPE_01":"CONSUME"},
      {"ITEM_INDEX":401,"ITEM_TYPE_01":"CONSUME"},
      {"ITEM_INDEX":402,"ITEM_TYPE_01":"CONSUME"}])");
    // With a limit of 10, refine 3 shows as +3, while 10 and 12 both show as MAX.
    TableRows(VORN::TableManager::systemValueTable(),
              R"([{"SYSTEMVALUEKEY":"ITEM_REIN_MAX","TYPE":"INT32","VALUE":"10"}])");
    // The duration is in milliseconds: 12 h × 3600 × 1000 = 43200000. The item's own period end,
    // set in the tests, is in seconds.
    TableRows(VORN::TableManager::itemPeriodTable(), R"([
      {"ITEM_INDEX":300,"PERIOD_TYPE":"DURATION_TIME","PERIOD_TIME":43200000},
      {"ITEM_INDEX":301,"PERIOD_TYPE":"EXPIRATION_DATE","DATE_PERIOD_START":""}])");
    // Scrolls A and B call skills that share ability 77; C another one.
    TableRows(VORN::TableManager::itemFunctionTable(), R"([
      {"ITEM_INDEX":400,"ITEM_FUNCTION_TYPE":"CALL_SKILL","ITEM_FUNCTION_VALUE_01":1},
      {"ITEM_INDEX":401,"ITEM_FUNCTION_TYPE":"CALL_SKILL","ITEM_FUNCTION_VALUE_01":2},
      {"ITEM_INDEX":402,"ITEM_FUNCTION_TYPE":"CALL_SKILL","ITEM_FUNCTION_VALUE_01":3}])");
    // Together with the next table this completes the chain from item to ability: 400 → skill 1 →
    // value 11 → ability 77, 401 → 2 → 12 → 77, and 402 → 3 → 13 → 78.
    TableRows(VORN::TableManager::skillLevelTable(), R"([
      {"SKILL_INDEX":1,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":11},
      {"SKILL_INDEX":2,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":12},
      {"SKILL_INDEX":3,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":13}])");
    TableRows(VORN::TableManager::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":11,"SKILL_ABILITY_INDEX":77},
      {"SKILL_ABILITYVALUE_INDEX":12,"SKILL_ABILITY_INDEX":77},
      {"SKILL_ABILITYVALUE_INDEX":13,"SKILL_ABILITY_INDEX":78}])");
    // Leads from the sword to ability index 9, whose two rows below hold the grade limits 10, 20
    // and 30 for ATK_IN and DEF_IN. An enchantment of another type finds no row there.
    TableRows(VORN::TableManager::itemEquipTable(), R"([{"ITEM_INDEX":100,"ENCHANT_ABILITY_INDEX_02":9}])");
    TableRows(VORN::TableManager::itemAbilityTable(), R"([
      {"ITEM_ABILITY_INDEX":9,"ITEM_ABILITY_KEY":1,"ABILITY_TYPE":"ATK_IN","ABILITY_RANGE_MAX_01":10,"ABILITY_RANGE_MAX_02":20,"ABILITY_RANGE_MAX_03":30},
      {"ITEM_ABILITY_INDEX":9,"ITEM_ABILITY_KEY":2,"ABILITY_TYPE":"DEF_IN","ABILITY_RANGE_MAX_01":10,"ABILITY_RANGE_MAX_02":20,"ABILITY_RANGE_MAX_03":30}])");
  }
  // The tables are left filled, since TableRows clears each one before parsing. The folder is
  // deleted last, after the settings read from it have been reset.
  void TearDown() override {
    UITest::TearDown();
    VORN::DataManager::ResetForTests();
    VORN::UISettings::ResetForTests();
    engine::AssetCatalogue::SetContentFolder("");
    std::filesystem::remove_all(content);
  }

  // Builds a slot with its parts wired by hand. The object is inactive while the component is
  // added and the fields are assigned, so whatever runs on activation finds the parts already
  // there.
  UISlot_ItemIcon* Slot() {
    engine::GameObject* go = engine::GameObject::Create("Slot");
    engine::EnsureRectTransform(go);
    go->SetActive(false);
    auto* slot = go->AddComponent<UISlot_ItemIcon>();
    engine::Transform* t = go->transform();
    slot->_txtCount = Part<Arvelin::UITextTMP>("_txtCount", t);
    slot->_imgLock = Part<Arvelin::UIImage>("_imgLock", t);
    slot->_imgCommonShadow = Part<Arvelin::UIImage>("_imgCommonShadow", t);
    slot->_imgCooltimeShadow = Part<Arvelin::UIImage>("_imgCooltimeShadow", t);
    slot->_imgEnchantIcon = Part<Arvelin::UIImage>("_imgEnchantIcon", t);
    slot->_imgPeriodCooltime = Part<Arvelin::UIImage>("_imgPeriodCooltime", t);
    slot->_imgRedDot = Part<Arvelin::UIImage>("_imgRedDot", t);
    slot->_btnSelect = Part<Arvelin::UIButton>("_btnSelect", t);
    slot->_btnNotSell = Part<Arvelin::UIButton>("_btnNotSell", t);
    slot->_select = Node("_select", t);
    slot->_fxReward = Node("_fxReward", t);
    go->SetActive(true);
    return slot;
  }
  // Packs the arguments by position: item, mode, a false, an empty value, callback. The two
  // fillers put the callback in fifth place. A callback passed without a mode is dropped, because
  // the later positions exist only once a mode is given.
  static void Setup(UISlot_ItemIcon* slot, std::shared_ptr<cItemData> item, std::optional<eInventoryMode> mode = {},
                    UISlot_ItemIcon::SelectCallback callback = {}) {
    engine::AnyList args{engine::Any(item)};
    if (mode) {
      args.push_back(engine::Any(*mode));
      args.push_back(engine::Any(false));
      args.push_back(engine::Any());
      if (callback) args.push_back(engine::Any(callback));
    }
    slot->Setup(args);
  }
  // Reads the object's own active flag, so a hidden parent does not change the answer.
  static bool On(engine::Component* c) { return c->gameObject()->activeSelf(); }
  // The ticks around the press keep two taps at least 13 frames apart and give a window opened by
  // the press three frames to appear before the test looks for it.
  static void Tap(UISlot_ItemIcon* slot) {
    Tick(10);
    engine::UITestDriver::Press(slot->_btnSelect->gameObject());
    Tick(3);
  }

  std::filesystem::path content;
  engine::Ref<VORN::EventManager> bus;
};

// Equipment shows its refine level and not its stack count, so a sword with refine 0 has no text.
// Other items show the count even when it is 1, capped at eight nines and a plus sign; currency
// gets thousands separators.
TEST_F(ui_items_Slot, CountTexts) {
  struct Case {
    std::shared_ptr<cItemData> item;
    std::string text;
  };
  const Case cases[] = {
      {cItemData::WithRefine(kSword, 1, 0), ""},
      {cItemData::WithRefine(kSword, 1, 3), "<color=#FF8000FF>+3</color>"},
      {cItemData::WithRefine(kSword, 1, 10), "<color=#FF8000FF>MAX</color>"},
      {cItemData::WithRefine(kSword, 1, 12), "<color=#FF8000FF>MAX</color>"},
      {std::make_shared<cItemData>(1, kPotion, 1), "1"},
      {std::make_shared<cItemData>(1, kPotion, 123456789), "99999999+"},
      {std::make_shared<cItemData>(1, kFeso, 1234567), "1,234,567"},
  };
  UISlot_ItemIcon* slot = Slot();
  for (const Case& c : cases) {
    Setup(slot, c.item);
    EXPECT_EQ(slot->_txtCount->text(), c.text) << c.item->Index() << " x" << c.item->StackCount();
  }
}

TEST_F(ui_items_Slot, SetupWithTheItemAloneIsATooltipSlot) {
  UISlot_ItemIcon* slot = Slot();
  auto item = std::make_shared<cItemData>(1, kPotion, 2);
  item->IsSelected = true;
  // The setup clears the item's own selection flag and leaves the highlight off, while the slot's
  // selection state becomes true. These are three separate states and must not be merged.
  Setup(slot, item);
  EXPECT_EQ(slot->Mode(), eInventoryMode::Tooltip);
  EXPECT_FALSE(item->IsSelected);
  EXPECT_FALSE(slot->_select->activeSelf());
  EXPECT_TRUE(slot->_isSelected());

  // An item without its table row hides the slot.
  Setup(slot, std::make_shared<cItemData>(1, 999, 1));
  EXPECT_FALSE(slot->gameObject()->activeSelf());
}

// The item is changed after Setup and the slot is read without another Setup, so the slot has to
// react to the item's change notices.
TEST_F(ui_items_Slot, LockAndCountChangesShowAtOnceAndNotForSaleOnlyInTheShop) {
  UISlot_ItemIcon* slot = Slot();
  auto item = std::make_shared<cItemData>(7, kPotion, 5);
  Setup(slot, item, eInventoryMode::ShopInven);
  EXPECT_FALSE(On(slot->_imgLock.Get()));
  EXPECT_FALSE(On(slot->_btnNotSell.Get()));
  item->SetLocked(true);
  EXPECT_TRUE(On(slot->_imgLock.Get()));
  EXPECT_TRUE(On(slot->_btnNotSell.Get())) << "a locked item cannot be sold";
  item->SetStackCount(42);
  EXPECT_EQ(slot->_txtCount->text(), "42");
  // The item is still locked here, so it is the mode alone that keeps the not-for-sale button
  // hidden.
  for (eInventoryMode mode : {eInventoryMode::Inventory, eInventoryMode::Tooltip, eInventoryMode::Auction}) {
    Setup(slot, item, mode);
    EXPECT_FALSE(On(slot->_btnNotSell.Get())) << static_cast<int>(mode);
  }
  item->SetLocked(false);
  EXPECT_FALSE(On(slot->_imgLock.Get()));
}

TEST_F(ui_items_Slot, AuctionRedDotFollowsTheAuctionModelsUnregisteredItems) {
  UISlot_ItemIcon* slot = Slot();
  auto listed = std::make_shared<cItemData>(7, kPotion, 1);
  auto other = std::make_shared<cItemData>(8, kPotion, 1);
  // The accessor hands out the model's own list, so this assignment changes what the slot will
  // look up. Uid 7 is in it and uid 8 is not.
  VORN::DataManager::inst()->AuctionData().UnRegistItemUids() = {3, 7};
  Setup(slot, listed, eInventoryMode::Auction);
  EXPECT_TRUE(On(slot->_imgRedDot.Get()));
  Setup(slot, other, eInventoryMode::Auction);
  EXPECT_FALSE(On(slot->_imgRedDot.Get()));
  Setup(slot, listed, eInventoryMode::Auction);
  // Emptying the list is followed by another Setup of the same item; the slot must look the uid up
  // again and not keep the earlier answer.
  VORN::DataManager::inst()->AuctionData().UnRegistItemUids().clear();
  Setup(slot, listed, eInventoryMode::Auction);
  EXPECT_FALSE(On(slot->_imgRedDot.Get())) << "registered since";
}

// The tint is one step behind the grade. Against the limits 10, 20 and 30, the value 15 is grade 2
// and takes Gauge_Grade1 (red), 25 is grade 3 and takes Gauge_Grade2 (green), and 31 lies past the
// last limit and takes Gauge_Grade3 (blue). Grade 1 has nothing below it and also takes red.
TEST_F(ui_items_Slot, EnchantMarkTakesTheHighestGradesTint) {
  struct Case {
    std::vector<std::pair<VORN::eNetAbilityType, int32_t>> enchants;
    engine::Color tint;
  };
  const Case cases[] = {
      {{{VORN::eNetAbilityType::ATK_IN, 25}, {VORN::eNetAbilityType::DEF_IN, 5}}, {0, 1, 0, 1}},  // 3 then 1
      {{{VORN::eNetAbilityType::ATK_IN, 31}}, {0, 0, 1, 1}},                                     // above max 03
      {{{VORN::eNetAbilityType::ATK_IN, 15}}, {1, 0, 0, 1}},                                     // grade 2
      {{{VORN::eNetAbilityType::MHP_IN, 99}}, {1, 0, 0, 1}},                                     // no row: grade 1
  };
  UISlot_ItemIcon* slot = Slot();
  for (const Case& c : cases) {
    auto item = cItemData::WithRefine(kSword, 1, 1);
    runtime::Dictionary<VORN::eNetAbilityType, int32_t> map;
    for (auto [t, v] : c.enchants) map.Add(t, v);
    item->Apply(map);
    Setup(slot, item);
    EXPECT_EQ(slot->_imgEnchantIcon->color(), c.tint);
  }
  Setup(slot, std::make_shared<cItemData>(1, kPotion, 1));
  EXPECT_FALSE(On(slot->_imgEnchantIcon.Get())) << "no enchantments, no mark";
}

TEST_F(ui_items_Slot, PeriodGaugeIsResetOnEverySetupAndNeverDividesByZero) {
  // Read once so that all period ends share one base. The tolerance of 0.001 on a twelve-hour
  // gauge allows about 43 seconds to pass before the slot computes its fill.
  const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
  UISlot_ItemIcon* slot = Slot();
  auto timed = std::make_shared<cItemData>(1, kTimed, 1);
  timed->SetPeriodTime(now + 3 * 3600);
  Setup(slot, timed);
  EXPECT_TRUE(On(slot->_imgPeriodCooltime.Get()));
  // The gauge shows the time used up: 3 of 12 hours are left, so (12 − 3) / 12 = 0.75.
  EXPECT_NEAR(slot->_imgPeriodCooltime->fillAmount(), 0.75f, 1e-3f);

  auto expired = std::make_shared<cItemData>(2, kTimed, 1);
  expired->SetPeriodTime(now - 60);
  Setup(slot, expired);
  // A minute past the end gives 43260 / 43200, a little above 1, so the exact comparison holds
  // only if the fill is clamped.
  EXPECT_FLOAT_EQ(slot->_imgPeriodCooltime->fillAmount(), 1.0f);

  // An end date without its start on the recycled cell: no gauge, not the
  // previous item's twelve hours.
  auto dated = std::make_shared<cItemData>(3, kDated, 1);
  dated->SetPeriodTime(now + 3600);
  Setup(slot, dated);
  EXPECT_FALSE(On(slot->_imgPeriodCooltime.Get()));
  // The total length is the divisor of the fill, so a length of 0 has to hide the gauge before any
  // division takes place.
  EXPECT_EQ(slot->PeriodDivideTime(), 0.0);

  Setup(slot, std::make_shared<cItemData>(4, kPotion, 1));
  EXPECT_FALSE(On(slot->_imgPeriodCooltime.Get())) << "no period end";
}

TEST_F(ui_items_Slot, ShadePerMode) {
  struct Case {
    eInventoryMode mode;
    bool locked;
    bool shade;
  };
  // Decomposition appears both locked and unlocked to show that the lock causes the shade and not
  // the mode alone. In ShopInven a locked item stays unshaded; there the not-for-sale button marks
  // it.
  const Case cases[] = {
      {eInventoryMode::None, true, false},
      {eInventoryMode::Tooltip, true, false},
      {eInventoryMode::Inventory, true, false},  // no hero given
      {eInventoryMode::Decomposition, true, true},
      {eInventoryMode::Decomposition, false, false},
      {eInventoryMode::Character_Decomposition, true, true},
      {eInventoryMode::Auction, true, true},
      {eInventoryMode::ShopInven, true, false},
  };
  UISlot_ItemIcon* slot = Slot();
  for (const Case& c : cases) {
    auto item = std::make_shared<cItemData>(1, kPotion, 1);
    item->SetLocked(c.locked);
    Setup(slot, item, c.mode);
    // The shade is switched through the image component's enabled flag and not through the
    // object's active flag, so the On helper would not see it.
    EXPECT_EQ(slot->_imgCommonShadow->enabled(), c.shade) << static_cast<int>(c.mode) << " locked " << c.locked;
  }
}

TEST_F(ui_items_Slot, TapsPerMode) {
  UISlot_ItemIcon* slot = Slot();
  std::vector<std::string> calls;
  // Keeps only the selection value the slot passes, T for true and F for false, so a list of calls
  // shows both their number and their order.
  auto record = [&calls](bool selected, std::shared_ptr<cItemData>) { calls.push_back(selected ? "T" : "F"); };

  // None: taps are filtered.
  auto item = std::make_shared<cItemData>(1, kPotion, 1);
  Setup(slot, item, eInventoryMode::None, record);
  Tap(slot);
  EXPECT_TRUE(calls.empty());

  // Craft hands the selection unchanged; CraftRegist the flipped one.
  Setup(slot, item, eInventoryMode::Craft, record);
  Tap(slot);
  Setup(slot, item, eInventoryMode::CraftRegist, record);
  Tap(slot);
  // The item is unselected both times and the list is not cleared in between: Craft passes that
  // false on, CraftRegist turns it into true.
  EXPECT_THAT(calls, ElementsAre("F", "T"));

  // Tooltip with a callback: the callback alone, with true; red dot and effect hidden.
  calls.clear();
  Setup(slot, item, eInventoryMode::Tooltip, record);
  Tap(slot);
  EXPECT_THAT(calls, ElementsAre("T"));
  EXPECT_FALSE(On(slot->_imgRedDot.Get()));
  EXPECT_FALSE(slot->_fxReward->activeSelf());
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>());

  // Without a callback: the item tooltip with the item, the mode and no hero.
  Setup(slot, item, eInventoryMode::Tooltip);
  Tap(slot);
  auto* tooltip = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  ASSERT_TRUE(UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>());
  ASSERT_TRUE(tooltip->lastArgs.has_value());
  EXPECT_EQ((*tooltip->lastArgs)[1].GetOr(eInventoryMode::None), eInventoryMode::Tooltip);
  // The window is closed before the currency case, which would otherwise find this one still open.
  Arvelin::BaseUIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  Tick(3);

  // A currency without a callback opens nothing.
  Setup(slot, std::make_shared<cItemData>(2, kFeso, 10), eInventoryMode::Tooltip);
  Tap(slot);
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>());

  // Decomposition of a locked item shows its tooltip instead of selecting it.
  auto locked = std::make_shared<cItemData>(3, kPotion, 1);
  locked->SetLocked(true);
  Setup(slot, locked, eInventoryMode::Decomposition);
  Tap(slot);
  EXPECT_FALSE(locked->IsSelected);
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>());
}

TEST_F(ui_items_Slot, CurrencyHoldOpensTheTooltipEvenInModeNone) {
  UISlot_ItemIcon* slot = Slot();
  Tick(1);
  // The finger lands on the select button that covers the slot.
  engine::GameObject* target = slot->_btnSelect->gameObject();
  // The potion is held for 40 frames, longer than the 34 that suffice for the currency below, so
  // the kind of item decides here and not the time.
  Setup(slot, std::make_shared<cItemData>(1, kPotion, 1), eInventoryMode::None);
  engine::UITestDriver::PointerDown(target);
  Tick(40);
  EXPECT_FALSE(UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>()) << "not a currency";
  engine::UITestDriver::PointerUp(target);

  Setup(slot, std::make_shared<cItemData>(2, kFeso, 1), eInventoryMode::None);
  engine::UITestDriver::PointerDown(target);
  // At 60 frames per second 28 frames are about 0.47 s and 34 are about 0.57 s. The hold time must
  // lie between them, so a changed hold time needs both numbers adjusted.
  Tick(28);
  EXPECT_FALSE(UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>());
  Tick(6);
  EXPECT_TRUE(UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>());
  engine::UITestDriver::PointerUp(target);
  Tick(3);
  EXPECT_FALSE(UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>());
}

TEST_F(ui_items_Slot, CooldownShadeIsSharedBySkillAbility) {
  UISlot_ItemIcon* a = Slot();
  UISlot_ItemIcon* b = Slot();
  UISlot_ItemIcon* c = Slot();
  Setup(a, std::make_shared<cItemData>(1, kScrollA, 1));
  Setup(b, std::make_shared<cItemData>(2, kScrollB, 1));
  Setup(c, std::make_shared<cItemData>(3, kScrollC, 1));
  // The timer is named by the item index of scroll A alone. Slot b reacts because its scroll leads
  // to the same ability 77; slot c leads to 78 and stays clear.
  bus->OnCommonTimerEvent(std::to_string(kScrollA), 1.0f);
  Tick(15);  // 0.25 s of the 1 s countdown
  EXPECT_GT(a->_imgCooltimeShadow->fillAmount(), 0.5f);
  EXPECT_EQ(a->_imgCooltimeShadow->fillAmount(), b->_imgCooltimeShadow->fillAmount());
  EXPECT_EQ(c->_imgCooltimeShadow->fillAmount(), 0.0f) << "another ability";
  // With the first 15 frames this makes 1.25 s, past the end of the one-second timer.
  Tick(60);
  EXPECT_EQ(a->_imgCooltimeShadow->fillAmount(), 0.0f);
  EXPECT_EQ(b->_imgCooltimeShadow->fillAmount(), 0.0f) << "the finished timer clears every sharing slot";
  // Timer names are free text. One that is no item index must be ignored without an error and
  // without touching the shades.
  bus->OnCommonTimerEvent("not-a-number", 1.0f);
  Tick(5);
  EXPECT_EQ(a->_imgCooltimeShadow->fillAmount(), 0.0f);
}

TEST_F(ui_items_Slot, RewardIconShowsItsCompletedMark) {
  engine::GameObject* go = engine::GameObject::Create("Reward");
  go->SetActive(false);
  // Only the completed mark is wired, so the setup must cope with every other part of the slot
  // being unassigned.
  auto* reward = go->AddComponent<VORN::UISlot_RewardIcon>();
  reward->_complete = Node("_complete", go->transform());
  go->SetActive(true);
  auto item = std::make_shared<cItemData>(1, kPotion, 1);
  reward->Setup(engine::AnyList{engine::Any(item), engine::Any(true)});
  EXPECT_TRUE(reward->_complete->activeSelf());
  EXPECT_EQ(reward->Mode(), eInventoryMode::Tooltip);
  // The same object is set up again without the flag; a missing flag counts as not completed and
  // must clear the mark.
  reward->Setup(engine::AnyList{engine::Any(item)});
  EXPECT_FALSE(reward->_complete->activeSelf());
}

}  // namespace
}  // namespace uitest
