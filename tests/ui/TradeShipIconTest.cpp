// The trade-ship list cell: a repair-kit row hands its kit to the popup's
// choice (until the cell is disabled), a ship row opens the ship popup with
// its registration slot and action; images follow the row's kind.
#include <memory>
#include <string_view>

#include "UITestSupport.h"
#include "engine/ui/UITestDriver.h"
#include "framework/BaseAssetManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/models/cGuildData.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UISlot_TradeShipIcon.h"
#include "ui/screens/guild/GuildTrade.h"

namespace uitest {

namespace {

using VORN::cItemData;
using VORN::UISlot_TradeShipIcon;
using SlotType = VORN::UIPopup_Common_UISlot::eSlotType;
using TradeSlot = VORN::cGuildData::cGuildTradeSlot;

// Replaces the table's content with the rows of a JSON array. Clear comes first so that rows left
// by an earlier fill cannot mix with the new ones. A failed ASSERT leaves only this helper, so the
// calling SetUp would still run on.
template <class T>
void TradeIconRows(T* table, std::string_view json) {
  ASSERT_NE(table, nullptr);
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
}

// Makes a named child under the parent and returns the component added to it. The RectTransform is
// ensured before the component is added, and SetParent with false keeps the child's local
// placement.
template <class T>
T* TradeIconPart(const char* name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  engine::EnsureRectTransform(go);
  return go->AddComponent<T>();
}

class ui_misc_TradeShipIcon : public UITest {
 protected:
  // The base SetUp resets the engine and the tables, so it has to run before any object or row of
  // this fixture is made.
  void SetUp() override {
    UITest::SetUp();
    VORN::RegisterGuildTradeTemplates();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    VORN::DataManager::ResetForTests();
    VORN::DataManager::inst()->Initialize(engine::GameObject::Create("GAME_MAIN"));
    TradeIconRows(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":9001,"ITEM_TYPE_01":"TRADE_SHIP","ITEM_TYPE_02":"TRADE_SHIP_COMPLETION"},
      {"ITEM_INDEX":7001,"ITEM_TYPE_02":"TRADE_SHIP_REFIT","VARIABLE_VALUE":100}])");
    engine::GameObject* go = engine::GameObject::Create("TradeShipIcon");
    engine::EnsureRectTransform(go);
    // The object stays inactive while the slot is added and its parts are assigned, so that
    // activation finds all four fields set.
    go->SetActive(false);
    slot = go->AddComponent<UISlot_TradeShipIcon>();
    engine::Transform* t = go->transform();
    slot->_btnClick = TradeIconPart<Arvelin::UIButton>("_btnClick", t);
    slot->_imgBG = TradeIconPart<Arvelin::UIImage>("_imgBG", t);
    slot->_imgShip = TradeIconPart<Arvelin::UIImage>("_imgShip", t);
    slot->_imgSelect = TradeIconPart<Arvelin::UIImage>("_imgSelect", t);
    go->SetActive(true);
    Tick(2);
  }
  void TearDown() override {
    UITest::TearDown();
    VORN::DataManager::ResetForTests();
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  // Goes through the UI driver to the button's object instead of calling the slot, so the slot's
  // own click wiring is tested too. The three frames give a popup time to open.
  void Press() {
    engine::UITestDriver::Press(slot->_btnClick->gameObject());
    Tick(3);
  }

  UISlot_TradeShipIcon* slot = nullptr;
};

TEST_F(ui_misc_TradeShipIcon, ARepairKitRowHandsItsKitToTheChoiceUntilTheCellIsDisabled) {
  auto kit = std::make_shared<cItemData>(uint64_t{61}, int64_t{7001}, int64_t{4});
  std::vector<std::shared_ptr<cItemData>> chosen;
  VORN::UIPopup_Common_UISlot::ItemAction choose = [&chosen](std::shared_ptr<cItemData> item) {
    chosen.push_back(std::move(item));
  };
  // Switched on beforehand, so the later check proves that Setup hides the mark and not that it
  // merely started hidden.
  slot->_imgSelect->gameObject()->SetActive(true);
  // The list is positional: kind, item, registration slot, action. For a kit the action takes the
  // item; for a ship, as in the next test, it takes nothing.
  slot->Setup(engine::AnyList{engine::Any(SlotType::TRADESHIP_REFAIR_KIT), engine::Any(kit),
                              engine::Any(std::make_shared<TradeSlot>()), engine::Any(choose)});
  EXPECT_FALSE(Shown(slot->_imgBG.Get()));
  EXPECT_TRUE(Shown(slot->_imgShip.Get()));
  EXPECT_FALSE(Shown(slot->_imgSelect.Get()));
  Press();
  ASSERT_EQ(chosen.size(), 1u);
  // Compares shared pointers, so the choice must receive the very object given to Setup and not an
  // equal copy.
  EXPECT_EQ(chosen[0], kit);
  EXPECT_FALSE(UIManager::HasOpenWindow<VORN::UIPopup_GuildShip>());

  // A kit without an item record hides its icon.
  slot->Setup(engine::AnyList{engine::Any(SlotType::TRADESHIP_REFAIR_KIT),
                              engine::Any(std::make_shared<cItemData>(int64_t{12345}, int64_t{1})),
                              engine::Any(std::make_shared<TradeSlot>()), engine::Any(choose)});
  // Item 12345 has no row in the JSON of SetUp, which holds only 9001 and 7001.
  EXPECT_FALSE(Shown(slot->_imgShip.Get()));

  // Disabled, the cell forgets the choice: a later press reaches nobody.
  slot->Setup(engine::AnyList{engine::Any(SlotType::TRADESHIP_REFAIR_KIT), engine::Any(kit),
                              engine::Any(std::make_shared<TradeSlot>()), engine::Any(choose)});
  // No Setup follows the re-enabling, so a count still at 1 shows that disabling dropped the
  // action for good.
  slot->gameObject()->SetActive(false);
  slot->gameObject()->SetActive(true);
  Press();
  EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(ui_misc_TradeShipIcon, AShipRowOpensTheShipPopupWithItsSlotAndAction) {
  auto ship = std::make_shared<cItemData>(int64_t{9001}, int64_t{1});
  auto registration = std::make_shared<TradeSlot>();
  registration->_slotNum = 3;
  int acted = 0;
  VORN::UIPopup_Common_UISlot::ShipAction act = [&acted] { ++acted; };
  slot->Setup(engine::AnyList{engine::Any(SlotType::TRADESHIP), engine::Any(ship), engine::Any(registration),
                              engine::Any(act)});
  EXPECT_TRUE(Shown(slot->_imgBG.Get()));
  EXPECT_TRUE(Shown(slot->_imgShip.Get()));
  Press();
  auto* popup = UIManager::GetWindow<VORN::UIPopup_GuildShip>();
  ASSERT_TRUE(popup && popup->IsShow()) << "the guild ship window the boot registers";
  // Item and registration are compared by pointer: the popup works on the caller's own objects.
  EXPECT_EQ(popup->ItemData(), ship);
  EXPECT_EQ(popup->RegistSlotData(), registration);
  ASSERT_TRUE(popup->Act());
  // Act() returns the stored action and the second pair of parentheses runs it, which raises acted
  // from 0 to 1.
  popup->Act()();
  EXPECT_EQ(acted, 1);
}

TEST_F(ui_misc_TradeShipIcon, WithoutAnItemNothingIsDrawnOrOpened) {
  // A newly made part is active, so it is hidden first; a Setup that touched the images without an
  // item would show up here.
  slot->_imgBG->gameObject()->SetActive(false);
  slot->Setup(engine::AnyList{engine::Any(SlotType::TRADESHIP)});
  EXPECT_FALSE(Shown(slot->_imgBG.Get())) << "images stay as they were";
  Press();
  EXPECT_FALSE(UIManager::HasOpenWindow<VORN::UIPopup_GuildShip>());
}

}  // namespace
}  // namespace uitest
