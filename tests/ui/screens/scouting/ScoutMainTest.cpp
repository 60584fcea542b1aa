// Hero scouting's entry as the field menu opens it (by class name, no
// arguments): the cities matched to the shop's categories by name, their
// counts and locks, a city's heroes, and the side worlds a hero tap opens.
#include "tests/ui/screens/support/ScreenBed.h"

#include "engine/content/SceneContent.h"
#include "tables/detail/Rows.h"
#include "messages/c2s/Quest_records.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/screens/scouting/UIPanel_SemiGachaHero.h"
#include "ui/screens/scouting/UIPanel_SemiGachaMain.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/common/ItemRecords_records.h"
#include "state/cInventoryData.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"
#include "messages/c2s/Shop_records.h"
#include "shell/EventManager.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "state/cItemData.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/BarrackHallScoutMap.h"
#include "world/zone/ZonePawnOps.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using List = UIPanel_SemiGachaMain::eShowListType;

class screens_scout : public ScreenBed {
 protected:
  std::string Pack() const override { return "scouting"; }
  void SetUp() override {
    ScreenBed::SetUp();
    EchoStrings({"COLLECT_HERO_OPEN_CONDITION2"}, 1);
    EchoStrings({"ERRMSG_DUNGEON_NOT_OPEN_MENU", "UI_CASHSHOP_PRODUCT_LOCK"}, 0);
    Atlas("UIAtlas_Content_DraftCity", {"IMG_City_Ardin"});
    engine::AssetCatalogue::RegisterAsset("IMG_Offer_7001", [] {
      return std::make_unique<engine::Sprite>("IMG_Offer_7001", "");
    });
    RegisterWorldClasses();
    for (const char* map : {"MAP_DressRoom_01", "MAP_BarrackHall_02"}) {
      engine::AssetCatalogue::RegisterText(std::string("scouting/") + map,
                                           std::string(R"({"version": 1, "objects": [{"name": ")") + map +
                                               R"(", "components": [{"type": ")" + map + R"("}]}]})");
      engine::SceneContent::Register(map, std::string("scouting/") + map);
    }
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    wm = engine::GameObject::Create("WORLD_MAIN")->AddComponent<WorldManager>();
    wm->SetSideMapLoadSeconds(0.25f);
    net();
    dm->InitializeData();
    state.Hero(70, 1001).Apply();
  }
  void ClearQuest(int64_t quest) {
    C2S::sNetRecv_NtfyQuestClearListT clear;
    auto info = std::make_shared<sNetQuestClearInfoT>();
    info->QuestType = eNetQuestType::MAIN;
    info->QuestIdx = quest;
    info->ClearCnt = 1;
    clear.QuestClearList.push_back(info);
    net().Push(uint16_t(C2S::eNetRecvPID::NtfyQuestClearList), clear);
    ASSERT_TRUE(dm->IsHasClearQuest(quest));
  }
  // The field menu's opener.
  UIPanel_SemiGachaMain* OpenScouting() {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_SemiGachaMain", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
    Tick(4);
    return UIManager::GetWindow<UIPanel_SemiGachaMain>();
  }
  template <class S>
  static std::vector<S*> Cells(UILoopScrollRect* scroll) {
    std::vector<S*> out;
    for (const auto& cell : scroll->ViewItemList())
      if (auto* slot = dynamic_cast<S*>(cell.Get()); slot && slot->gameObject()->activeInHierarchy())
        out.push_back(slot);
    return out;
  }
  static UISlot_SemiGachaSelectMap* City(UIPanel_SemiGachaMain* p, eCityType city) {
    for (auto* slot : Cells<UISlot_SemiGachaSelectMap>(p->_mapScroll.Get()))
      if (slot->MapSlotData()._cityType == city) return slot;
    return nullptr;
  }
  static UISlot_SemiGachaSelectHero* Hero(UIPanel_SemiGachaMain* p, int64_t hero) {
    for (auto* slot : Cells<UISlot_SemiGachaSelectHero>(p->_charScroll.Get()))
      if (slot->CharacterIndex() == hero) return slot;
    return nullptr;
  }
  static bool Tap(engine::Component* widget) {
    if (!widget) return false;
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick(3);
    return true;
  }
  UIPanel_SemiGachaMain* OpenCity(eCityType city) {
    auto* panel = OpenScouting();
    if (!panel) return nullptr;
    auto* slot = City(panel, city);
    if (!slot) return nullptr;
    Tap(slot->BtnSelect());
    return panel;
  }
  bool LoadSideWorld() {
    for (int i = 0; i < 120 && wm->IsLoadingSideMap(); ++i) Tick();
    return !wm->IsLoadingSideMap();
  }

  WorldManager* wm = nullptr;
};

// Cities come in city order, each with its first zone-city map and the shop's
// scouting rows of the category that bears the city's name: ZARO is the third
// city and the fourth category, VAVIREDIZ and DUNGEON have no category twin,
// a city without offers or without a zone city is left out.
TEST_F(screens_scout, TheCitiesAreTheZoneCitiesWhoseNameAShopCategoryShares) {
  UIPanel_SemiGachaMain* panel = OpenScouting();
  ASSERT_NE(panel, nullptr);
  struct Expect {
    eCityType city;
    int64_t map;
    std::vector<int64_t> products;
    int64_t lock;
  };
  const std::vector<Expect> expected = {
      {eCityType::VADIDUZADA, 100, {9001, 9002, 9003, 9004, 9005, 9006}, 0},
      {eCityType::ZADOZOR, 200, {9011}, 5002},
      {eCityType::ZARO, 300, {9021}, 0},
      {eCityType::DOZOVI, 500, {9041}, -1},
  };
  const auto& records = panel->MapScrollInitArgs();
  ASSERT_EQ(records.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i]._cityType, expected[i].city);
    ASSERT_NE(records[i]._mapBasicTableRecrod, nullptr);
    EXPECT_EQ(records[i]._mapBasicTableRecrod->MAP_INDEX, expected[i].map);
    std::vector<int64_t> products;
    for (const auto& r : records[i]._shopBasicTableRecords) products.push_back(r->PRODUCT_INDEX);
    EXPECT_EQ(products, expected[i].products);
    EXPECT_EQ(records[i]._lockQuestIndex, expected[i].lock);
  }
  EXPECT_EQ(Cells<UISlot_SemiGachaSelectMap>(panel->_mapScroll.Get()).size(), expected.size());
  EXPECT_TRUE(Shown(panel->_mapScroll.Get()));
  EXPECT_FALSE(Shown(panel->_charScroll.Get()));
  EXPECT_TRUE(IsOpen<UIPanel_SemiGachaMain>());
}

// A city cell counts the owned heroes of its offers; a quest lock names the
// quest and a -1 lock shows the closed text in the lock colour, both hiding
// the description and count and refusing taps; a cleared quest opens the
// city the next time the list is drawn.
TEST_F(screens_scout, CityCellsCountOwnedHeroesAndShowTheirLocks) {
  UIPanel_SemiGachaMain* panel = OpenScouting();
  ASSERT_NE(panel, nullptr);
  auto* first = City(panel, eCityType::VADIDUZADA);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Text(first->_txtName.Get()), "Ardin");
  EXPECT_EQ(Text(first->_txtCount.Get()), "1 / 6");
  EXPECT_FLOAT_EQ(first->_sldCount->maxValue(), 6.0f);
  EXPECT_FLOAT_EQ(first->_sldCount->value(), 1.0f);
  EXPECT_FALSE(first->IsDisabled());
  EXPECT_TRUE(Shown(first->_imgCity.Get())) << "the city image from the asset table";
  EXPECT_EQ(Cells<UISlot_SemiGachaSelectMap>(panel->_mapScroll.Get()).front(), first);
  EXPECT_EQ(panel->GetActiveViewMapSlot(), first);

  auto* quest = City(panel, eCityType::ZADOZOR);
  ASSERT_NE(quest, nullptr);
  EXPECT_TRUE(quest->IsDisabled());
  EXPECT_EQ(Text(quest->_txtDisable.Get()), "COLLECT_HERO_OPEN_CONDITION2[Q5002]");
  EXPECT_FALSE(Shown(quest->_txtDesc.Get()));
  EXPECT_FALSE(Shown(quest->_txtCount.Get()));
  auto* closed = City(panel, eCityType::DOZOVI);
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(closed->IsDisabled());
  EXPECT_EQ(Text(closed->_txtDisable.Get()), "<color=#FFE400ff>ERRMSG_DUNGEON_NOT_OPEN_MENU</color>");
  for (auto* locked : {quest, closed}) {
    Tap(locked->BtnSelect());
    EXPECT_EQ(panel->CurShowListType(), List::Map) << "a locked city ignores the tap";
  }

  ClearQuest(5002);
  UIManager::CloseWindow<UIPanel_SemiGachaMain>(false);
  Tick();
  panel = OpenScouting();
  quest = City(panel, eCityType::ZADOZOR);
  ASSERT_NE(quest, nullptr);
  EXPECT_FALSE(quest->IsDisabled());
  EXPECT_EQ(Text(quest->_txtCount.Get()), "0 / 1");
}

// A city's heroes keep the table's order without the negative conditions;
// owned, quest-locked and shop-locked heroes show as such, an offer without a
// hero row shows its own portrait, job and name; back (button or key) returns
// to the cities, and back from the cities closes the panel.
TEST_F(screens_scout, ACitysHeroesShowTheirMarksAndBackReturnsToTheCities) {
  UIPanel_SemiGachaMain* panel = OpenCity(eCityType::VADIDUZADA);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->CurShowListType(), List::Character);
  EXPECT_FALSE(Shown(panel->_mapScroll.Get()));
  std::vector<int64_t> heroes;
  for (auto* slot : Cells<UISlot_SemiGachaSelectHero>(panel->_charScroll.Get())) heroes.push_back(slot->CharacterIndex());
  EXPECT_EQ(heroes, (std::vector<int64_t>{1001, 1002, 1004, 7001, 1005})) << "1003's condition is negative";
  Tick(4);

  auto* owned = Hero(panel, 1001);
  ASSERT_NE(owned, nullptr);
  EXPECT_TRUE(Shown(owned->_has.Get()));
  EXPECT_FALSE(owned->IsDisabled());
  EXPECT_EQ(Text(owned->_txtName.Get()), "HERO_1001");
  EXPECT_EQ(panel->GetActiveViewHeroSlot(), owned);
  auto* quest = Hero(panel, 1002);
  ASSERT_NE(quest, nullptr);
  EXPECT_FALSE(Shown(quest->_has.Get()));
  EXPECT_TRUE(quest->IsDisabled());
  EXPECT_EQ(Text(quest->_txtDisable.Get()), "COLLECT_HERO_OPEN_CONDITION2[Q5001]");
  auto* shopLocked = Hero(panel, 1004);
  ASSERT_NE(shopLocked, nullptr);
  EXPECT_EQ(Text(shopLocked->_txtDisable.Get()), "<color=#FFE400ff>UI_CASHSHOP_PRODUCT_LOCK</color>");
  auto* offer = Hero(panel, 7001);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(Text(offer->_txtName.Get()), "OFFER_7001");
  ASSERT_NE(offer->_imgPortrait->sprite(), nullptr);
  EXPECT_EQ(offer->_imgPortrait->sprite()->name(), "IMG_Offer_7001");

  ASSERT_TRUE(Tap(panel->_btnBack.Get()));
  EXPECT_EQ(panel->CurShowListType(), List::Map);
  EXPECT_TRUE(Shown(panel->_mapScroll.Get()));
  EXPECT_FALSE(Shown(panel->_charScroll.Get()));
  Tap(City(panel, eCityType::VADIDUZADA)->BtnSelect());
  ASSERT_EQ(panel->CurShowListType(), List::Character);
  PressBackKey();
  EXPECT_EQ(panel->CurShowListType(), List::Map);
  EXPECT_TRUE(IsOpen<UIPanel_SemiGachaMain>());
  PressBackKey();
  EXPECT_FALSE(IsOpen<UIPanel_SemiGachaMain>());
}

// An owned hero opens the dress room in its default clothes; a hero not owned
// opens the scouting room; a second tap while a world loads starts nothing;
// a locked hero ignores taps. Shown again, the panel draws the city's heroes.
TEST_F(screens_scout, AHeroTapOpensOneSideWorldAndTheReturnKeepsTheList) {
  UIPanel_SemiGachaMain* panel = OpenCity(eCityType::VADIDUZADA);
  ASSERT_NE(panel, nullptr);
  Tap(Hero(panel, 1002)->BtnSelect());
  EXPECT_FALSE(panel->IsLoadingWorld()) << "a quest-locked hero ignores the tap";
  EXPECT_FALSE(wm->IsLoadingSideMap());

  Tap(Hero(panel, 1001)->BtnSelect());
  Tap(Hero(panel, 1005)->BtnSelect());
  ASSERT_TRUE(LoadSideWorld());
  ASSERT_NE(wm->DressRoom(), nullptr);
  EXPECT_EQ(wm->DressRoom()->CurCostumeIdx(), 31001);
  EXPECT_EQ(wm->ScoutBarrack(), nullptr) << "the second tap started nothing";
  wm->CloseDressRoom(true, false);
  Tick(2);

  // The side world hides the panel; showing it again keeps the hero list and
  // lets a tap through again.
  panel->Hide();
  panel->Show();
  Tick(2);
  EXPECT_EQ(panel->CurShowListType(), List::Character);
  EXPECT_FALSE(panel->IsLoadingWorld());
  ASSERT_NE(Hero(panel, 1005), nullptr);
  Tap(Hero(panel, 1005)->BtnSelect());
  ASSERT_TRUE(LoadSideWorld());
  ASSERT_NE(wm->ScoutBarrack(), nullptr);
  EXPECT_EQ(wm->ScoutBarrack()->CurCharIdx(), 1005);
  ASSERT_NE(wm->ScoutBarrack()->Shop(), nullptr);
  EXPECT_EQ(wm->ScoutBarrack()->Shop()->PRODUCT_INDEX, 9006);
  wm->CloseScoutRoom(true, false);
  Tick(2);
}

// The purchase's end: the hall (standing the hero tapped on the entry) opens
// the friend popup with the way of paying; the popup sends the purchase.
class screens_scout_buy : public screens_scout {
 protected:
  // Heroes asked of the pawn pool stay on the way: a persuasion that starts
  // keeps waiting for its relation hero.
  class HeldRents final : public ZonePawnOps {
   public:
    void RentPlayerPawn(int64_t tableIndex, int64_t, engine::Transform*, std::function<void(BasePawn*)>) override {
      rented.push_back(tableIndex);
    }
    std::vector<int64_t> rented;
  };
  void SetUp() override {
    screens_scout::SetUp();
    ZonePawnOps::Set(rents);
    EchoStrings({"UI_PERSUATION_HERO_START_LEVEL", "UI_PERSUATION_HERO_ADDITIONAL_RATE",
                 "UI_PERSUATION_HERO_BASIC_RATE"},
                1);
    EchoStrings({"UI_PERSUATION_HERO_CREATION_ITEM", "UI_PERSUASION_NOT_FUNCTION"}, 0);
    dm->SetLeaderUid(70);
    UIPanel_SemiGachaMain* panel = OpenCity(eCityType::VADIDUZADA);
    ASSERT_NE(panel, nullptr);
    Tap(Hero(panel, 1005)->BtnSelect());
    ASSERT_TRUE(LoadSideWorld());
    hall = wm->ScoutBarrack();
    ASSERT_NE(hall, nullptr);
  }
  void TearDown() override {
    if (wm && wm->ScoutBarrack()) wm->CloseScoutRoom(true, true);
    ZonePawnOps::Set(nullptr);
    screens_scout::TearDown();
  }
  // What the hero screen's buttons do: the hall opens the popup.
  UIPopup_SemiGachaFriend* Ask(eNetPriceFixBuyType kind, int32_t step = 0) {
    hall->SetupRelationData(kind, hall->Shop(), 1005, step, [this](bool on) { buttons.push_back(on); });
    Tick(4);
    auto* popup = UIManager::GetWindow<UIPopup_SemiGachaFriend>();
    return popup && popup->IsShow() ? popup : nullptr;
  }
  std::vector<UISlot_SemiGachaFriend*> Friends(UIPopup_SemiGachaFriend* popup) {
    return Cells<UISlot_SemiGachaFriend>(popup->_scroll.Get());
  }
  std::shared_ptr<C2S::sNetSend_ShopBuyT> ExpectBuy() {
    return net().Expect<C2S::sNetSend_ShopBuyT>(static_cast<uint16_t>(C2S::eNetSendPID::ShopBuy));
  }
  void ReplyBuy(eNetResultType result) {
    C2S::sNetRecv_ShopBuyT reply;
    reply.Result = result;
    reply.ProductIdx = 9006;
    net().Reply(static_cast<uint16_t>(C2S::eNetRecvPID::ShopBuy), reply);
    Tick(2);
  }

  std::shared_ptr<HeldRents> rents = std::make_shared<HeldRents>();
  MAP_BarrackHall_02* hall = nullptr;
  std::vector<bool> buttons;
};

// The related heroes in table order, then the leader (listed again although
// related); a relation shows its start level, extra rate and creation items,
// the leader the offer's basic rate of the first step; heroes not owned are
// covered and cannot be picked; the FESO employment leaves both rates out.
TEST_F(screens_scout_buy, TheFriendsAreTheRelatedHeroesThenTheLeaderWithWhatTheyBring) {
  UIPopup_SemiGachaFriend* popup = Ask(eNetPriceFixBuyType::PERSUASION_VIS);
  ASSERT_NE(popup, nullptr);
  auto cells = Friends(popup);
  std::vector<int64_t> heroes;
  for (auto* c : cells) heroes.push_back(c->CharIndex());
  ASSERT_EQ(heroes, (std::vector<int64_t>{1002, 1001, 1001}));
  EXPECT_EQ(Text(cells[0]->_txtOption.Get()),
            "UI_PERSUATION_HERO_START_LEVEL[5]\nUI_PERSUATION_HERO_ADDITIONAL_RATE[0.15]\n"
            "UI_PERSUATION_HERO_CREATION_ITEM");
  EXPECT_TRUE(Shown(cells[0]->_btnEquip.Get()));
  std::vector<int64_t> items;
  for (const auto& item : cells[0]->ItemList()) items.push_back(item->Index());
  EXPECT_EQ(items, (std::vector<int64_t>{3001, 3002}));
  EXPECT_TRUE(cells[0]->IsDisabled()) << "1002 is not owned";
  EXPECT_FALSE(cells[0]->BtnSelect()->interactable());
  EXPECT_EQ(Text(cells[1]->_txtOption.Get()), "UI_PERSUATION_HERO_ADDITIONAL_RATE[0.25]\n");
  EXPECT_FALSE(Shown(cells[1]->_btnEquip.Get()));
  EXPECT_EQ(Text(cells[2]->_txtOption.Get()), "UI_PERSUASION_NOT_FUNCTION\nUI_PERSUATION_HERO_BASIC_RATE[0.25]");
  EXPECT_FALSE(cells[2]->IsDisabled());
  EXPECT_EQ(popup->GetActiveViewFriendSlot(), cells[1]);

  ASSERT_TRUE(Tap(popup->_btnCancel.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_SemiGachaFriend>());
  EXPECT_EQ(buttons, (std::vector<bool>{true})) << "every close gives the hero screen its buttons";

  popup = Ask(eNetPriceFixBuyType::CONFIRMATION_FESO, 1);
  ASSERT_NE(popup, nullptr);
  cells = Friends(popup);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(Text(cells[0]->_txtOption.Get()),
            "UI_PERSUATION_HERO_START_LEVEL[5]\nUI_PERSUATION_HERO_CREATION_ITEM");
  EXPECT_EQ(Text(cells[1]->_txtOption.Get()), "");
  EXPECT_EQ(Text(cells[2]->_txtOption.Get()), "UI_PERSUASION_NOT_FUNCTION\n");
}

// A tap picks a hero, a second tap on it clears the pick while the hall is
// still told that hero; confirm sends the pick (0 without one) with the
// offer's ids, and takes the hero screen's buttons.
TEST_F(screens_scout_buy, ConfirmSendsThePickedHeroWithTheOffer) {
  UIPopup_SemiGachaFriend* popup = Ask(eNetPriceFixBuyType::PERSUASION_VIS);
  ASSERT_NE(popup, nullptr);
  auto* own = Friends(popup)[1];
  Tap(own->BtnSelect());
  EXPECT_EQ(popup->SelectedCharIndex(), 1001);
  EXPECT_TRUE(Shown(own->_imgSelect.Get()));
  Tap(own->BtnSelect());
  EXPECT_EQ(popup->SelectedCharIndex(), 0);
  EXPECT_FALSE(Shown(own->_imgSelect.Get()));
  EXPECT_EQ(hall->SelectMyCharacterIndex(), 1001) << "the hall hears the clearing tap too";
  Tap(Friends(popup)[2]->BtnSelect());

  ASSERT_TRUE(Tap(popup->_btnConfirm.Get()));
  auto sent = ExpectBuy();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ShopType, eNetShopType::SEMI_GACHA);
  EXPECT_EQ(sent->ShopIdx, 7);
  EXPECT_EQ(sent->ProductIdx, 9006);
  EXPECT_EQ(sent->StepIdx, 3);
  EXPECT_EQ(sent->Count, 1);
  EXPECT_EQ(sent->PriceFixBuyType, eNetPriceFixBuyType::PERSUASION_VIS);
  EXPECT_EQ(sent->RelationCharIdx, 1001);
  EXPECT_TRUE(sent->SelectList.empty());
  EXPECT_FALSE(IsOpen<UIPopup_SemiGachaFriend>());
  ASSERT_FALSE(buttons.empty());
  EXPECT_FALSE(buttons.back()) << "the buttons stay off while the purchase is out";
  ReplyBuy(eNetResultType::SUCCESS);

  popup = Ask(eNetPriceFixBuyType::PERSUASION_VIS);
  ASSERT_NE(popup, nullptr);
  Tap(popup->_btnConfirm.Get());
  sent = ExpectBuy();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->RelationCharIdx, 0) << "each opening starts without a pick";
}

// The reply: success and a loss by chance start the hall's persuasion, the
// loss adding a step unless a ticket paid; any other result gives the hero
// screen its buttons back and says why.
TEST_F(screens_scout_buy, TheReplyStartsThePersuasionOrGivesTheButtonsBack) {
  struct Case {
    eNetPriceFixBuyType kind;
    eNetResultType result;
    int16_t steps;
    bool persuades;
  };
  const Case cases[] = {
      {eNetPriceFixBuyType::PERSUASION_VIS, eNetResultType::SUCCESS, 0, true},
      {eNetPriceFixBuyType::PERSUASION_VIS, eNetResultType::SEMIGACHA_STEP_PROB, 1, true},
      {eNetPriceFixBuyType::PERSUASION_TICKET, eNetResultType::SEMIGACHA_STEP_PROB, 1, true},
      {eNetPriceFixBuyType::CONFIRMATION_FESO, eNetResultType::SEMIGACHA_STEP_PROB, 2, true},
      {eNetPriceFixBuyType::PERSUASION_VIS, eNetResultType::FAIL, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumNameeNetPriceFixBuyType(c.kind)) + " " + EnumNameeNetResultType(c.result));
    dm->IsScouting = false;
    buttons.clear();
    UIPopup_SemiGachaFriend* popup = Ask(c.kind);
    ASSERT_NE(popup, nullptr);
    Tap(popup->_btnConfirm.Get());
    ASSERT_NE(ExpectBuy(), nullptr);
    ReplyBuy(c.result);
    EXPECT_EQ(dm->GetSemiGachaStepCount(9006), c.steps);
    EXPECT_EQ(dm->IsScouting, c.persuades) << "the hall's persuasion starts";
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons.back(), !c.persuades);
    if (!c.persuades) {
      EXPECT_EQ(Strip(), TableManager::GetLocalizeString("ERRMSG_" + std::string(EnumNameeNetResultType(c.result))));
    }
    EXPECT_EQ(hall->IsPersuading(), c.persuades);
  }
}

// The payment choice shows its texts as given ("Trade" without a title
// key), runs the pressed side's action after closing, and closes at once on
// an empty record.
TEST_F(screens_scout_buy, ThePaymentChoiceRunsThePressedSide) {
  std::vector<std::string> ran;
  UIPopup_SemiGachaBuyConfirm::sBuyConfirmPopupData data;
  data._contentStrKey = "MSG_TRY_PERSUASION_HERO";
  data._leftCurrencyTableIndex = 101;
  data._leftName = "Persuade(1/3)";
  data._leftPrice = "1,000";
  data._leftCallback = [&ran] { ran.push_back(IsOpen<UIPopup_SemiGachaBuyConfirm>() ? "left open" : "left"); };
  data._rightName = "Reset";
  data._rightPrice = "2";
  data._rightCallback = [&ran] { ran.push_back("right"); };
  auto* popup = Open<UIPopup_SemiGachaBuyConfirm>(engine::AnyList{engine::Any(data)});
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsShow());
  EXPECT_EQ(Text(popup->_txtTitle.Get()), "Trade");
  EXPECT_EQ(Text(popup->_txtLeftName.Get()), "Persuade(1/3)");
  EXPECT_EQ(Text(popup->_txtLeftPrice.Get()), "1,000");
  EXPECT_EQ(Text(popup->_txtRightName.Get()), "Reset");
  EXPECT_EQ(popup->BtnPersuasion(), popup->_btnLeftButton.Get());
  Tap(popup->BtnPersuasion());
  EXPECT_EQ(ran, (std::vector<std::string>{"left"}));
  Open<UIPopup_SemiGachaBuyConfirm>(engine::AnyList{engine::Any(data)});
  Tap(popup->_btnRightButton.Get());
  Open<UIPopup_SemiGachaBuyConfirm>(engine::AnyList{engine::Any(data)});
  Tap(popup->_btnClose.Get());
  EXPECT_EQ(ran, (std::vector<std::string>{"left", "right"}));
  EXPECT_FALSE(IsOpen<UIPopup_SemiGachaBuyConfirm>());

  Open<UIPopup_SemiGachaBuyConfirm>(engine::AnyList{engine::Any(UIPopup_SemiGachaBuyConfirm::sBuyConfirmPopupData{})});
  EXPECT_FALSE(IsOpen<UIPopup_SemiGachaBuyConfirm>()) << "an empty record closes the popup";
}

// The scouting screen as the scouting room opens it (the offer, the hero, no
// action), with the bag and currencies as the server sends them.
class screens_scout_hero : public screens_scout_buy {
 protected:
  void SetUp() override {
    // The bed's pool never answers the hero on offer, and the hall gives up
    // on it after its wait; the screen is opened over it here as if the
    // hero had come, so the hall waits as long as a case runs.
    MAP_BarrackHall_02::SetWaitTimeoutSeconds(3600.0f);
    screens_scout_buy::SetUp();
    EchoStrings({"COLLECT_HERO_PERSUASION_BUTTON", "MSG_TRY_PERSUASION_HERO", "MSG_PERSUASION_COUNT_RESET",
                 "ERRMSG_HAVE_NOT_PERSUASION_COUNT", "ERRMSG_HAVE_NOT_VIS", "MSG_CONFIRMATION_OBTAIN_HERO",
                 "MSG_PERSUASION_CHOICE_TICKET"},
                0);
  }
  void TearDown() override {
    screens_scout_buy::TearDown();
    MAP_BarrackHall_02::SetWaitTimeoutSeconds(MAP_BarrackHall_02::kDefaultWaitTimeoutSeconds);
  }
  UIPanel_SemiGachaHero* OpenHero(int64_t product = 9006, int64_t hero = 1005) {
    std::shared_ptr<tbl::cShopBasicTable_Record> row;
    detail::ForEachRow(TableManager::shopBasicTable(), [&](const auto& r) {
      if (!row && r->PRODUCT_INDEX == product) row = r;
    });
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_SemiGachaHero", Arvelin::UIPanel::StaticType()),
                          engine::AnyList{engine::Any(row), engine::Any(hero), engine::Any(std::function<void()>{})});
    Tick(4);
    auto* panel = UIManager::GetWindow<UIPanel_SemiGachaHero>();
    return panel && panel->IsShow() ? panel : nullptr;
  }
  // Item stacks as the server changes them: (item, stack), one stack per item.
  void Bag(std::initializer_list<std::pair<int64_t, int64_t>> items) {
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    C2S::sNetRecv_NtfyItemModifyT modify;
    for (auto [index, stack] : items) {
      auto d = std::make_shared<sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = static_cast<uint64_t>(index);
      d->ItemBaseInfo->Idx = index;
      d->ItemBaseInfo->Stack = stack;
      modify.List.push_back(std::move(d));
    }
    net().Push(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyItemModify), modify);
    Tick();
  }
  static std::shared_ptr<tbl::cShopBasicTable_Record> OfferRow(int64_t product) {
    std::shared_ptr<tbl::cShopBasicTable_Record> row;
    detail::ForEachRow(TableManager::shopBasicTable(), [&](const auto& r) {
      if (!row && r->PRODUCT_INDEX == product) row = r;
    });
    return row;
  }
  static std::string DialogText() {
    auto* d = Dialog();
    return d ? Text(d->_txtContents.Get()) : std::string("<no dialog>");
  }
  static std::vector<float> Bars(UIPanel_SemiGachaHero* panel) {
    std::vector<float> bars;
    for (auto* bar : {panel->_sldAtk.Get(), panel->_sldDef.Get(), panel->_sldAtkRange.Get(),
                      panel->_sldSupportAbility.Get(), panel->_sldEnemyCCAbility.Get()}) {
      EXPECT_FLOAT_EQ(bar->maxValue(), 5.0f);
      bars.push_back(bar->value());
    }
    return bars;
  }
  static std::vector<int64_t> Skills(const UIPanel_SemiGachaHero::sStanceInfoUI& block) {
    std::vector<int64_t> shown;
    for (const auto& slot : block._skillSlots)
      if (slot && slot->gameObject()->activeSelf()) shown.push_back(slot->SkillIndex());
    return shown;
  }
  static std::vector<int64_t> ScoutList(UIPanel_SemiGachaHero* panel) {
    std::vector<int64_t> heroes;
    for (const auto& cell : panel->_scoutCharList->ViewItemList())
      if (auto* hero = dynamic_cast<UISlot_CharacterItem*>(cell.Get()); hero && hero->CharData() &&
                                                                          hero->gameObject()->activeInHierarchy())
        heroes.push_back(hero->CharData()->TableIndex());
    return heroes;
  }
  static bool TapScout(UIPanel_SemiGachaHero* panel, int64_t hero) {
    for (const auto& cell : panel->_scoutCharList->ViewItemList())
      if (auto* slot = dynamic_cast<UISlot_CharacterItem*>(cell.Get());
          slot && slot->CharData() && slot->CharData()->TableIndex() == hero)
        return Tap(slot->BtnSelected());
    return false;
  }
  // The friend popup's kind, read off the purchase its confirm sends.
  std::optional<eNetPriceFixBuyType> FriendKind() {
    Tick(3);
    auto* popup = UIManager::GetWindow<UIPopup_SemiGachaFriend>();
    if (!popup || !popup->IsShow()) {
      ADD_FAILURE() << "no friend popup";
      return std::nullopt;
    }
    Tap(popup->_btnConfirm.Get());
    auto sent = ExpectBuy();
    if (!sent) {
      ADD_FAILURE() << "no purchase";
      return std::nullopt;
    }
    ReplyBuy(eNetResultType::FAIL);
    return sent->PriceFixBuyType;
  }
};

TEST_F(screens_scout_hero, TheRowsWithoutTheirHeroCloseThePanelWithItsButtonsOn) {
  EXPECT_EQ(OpenHero(9006, 9999), nullptr);
  auto* panel = UIManager::GetWindow<UIPanel_SemiGachaHero>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->AbleBack()) << "a panel left with its buttons off could not close";
  EXPECT_FALSE(IsOpen<UIPanel_SemiGachaHero>());
}

// The tickets are found in the item table by kind, the first of each.
// The persuasion count never shows above the step rows, red once used up,
// with the last step's VIS price; a thousand tickets or more show "999+";
// the FESO price needs a hundredth in replace tickets, halves to even.
TEST_F(screens_scout_hero, TheBuyingTextsFollowTheStepsTicketsAndPrices) {
  UIPanel_SemiGachaHero* panel = OpenHero();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->EmploymentTicketTableIndex(), 4001);
  EXPECT_EQ(panel->PersuasionTicketTableIndex(), 4002);
  EXPECT_EQ(panel->PersuasionInitTicketTableIndex(), 4003);
  EXPECT_EQ(Text(panel->_txtName.Get()), "HERO_1005");
  EXPECT_EQ(Text(panel->_txtCityName.Get()), "Ardin");
  EXPECT_EQ(Text(panel->_txtPersuasionStep.Get()), "COLLECT_HERO_PERSUASION_BUTTON(0/2)");
  EXPECT_EQ(Text(panel->_txtPersuasionPrice.Get()), "100");
  EXPECT_EQ(Text(panel->_txtEmploymentPrice.Get()), "250") << "FESO without enough tickets";
  EXPECT_TRUE(Shown(panel->_relationCharacters[0].Get()));
  EXPECT_TRUE(Shown(panel->_imgRelationFriendLock01.Get())) << "1002 is not owned";
  EXPECT_FALSE(Shown(panel->_imgRelationFriendLock02.Get())) << "1001 is owned";
  EXPECT_FALSE(Shown(panel->_relationCharacters[2].Get()));
  EXPECT_EQ(Bars(panel), (std::vector<float>{4, 2, 5, 1, 3})) << "stance 1's abilities";
  const auto tickets = [panel] {
    std::vector<std::pair<int64_t, std::string>> shown;
    for (const auto& widget : panel->_ticketCurrency) shown.emplace_back(widget->itemIndex, widget->GetText());
    return shown;
  };
  using Tickets = std::vector<std::pair<int64_t, std::string>>;
  EXPECT_EQ(tickets(), (Tickets{{4001, "0"}, {4002, "0"}, {4003, "0"}})) << "replace, persuasion, count reset";

  dm->AddSemiGachaStep(9006);
  dm->AddSemiGachaStep(9006);
  dm->AddSemiGachaStep(9006);
  Bag({{4001, 2}});
  panel->SetBuyUI();
  EXPECT_EQ(Text(panel->_txtPersuasionStep.Get()), "COLLECT_HERO_PERSUASION_BUTTON<color=#FF0000>(2/2)</color>");
  EXPECT_EQ(Text(panel->_txtPersuasionPrice.Get()), "200");
  EXPECT_EQ(Text(panel->_txtEmploymentPrice.Get()), "2/2");
  Bag({{4002, 1000}});
  EXPECT_EQ(Text(panel->_txtPersuasionPrice.Get()), "999+") << "the bag's update redraws";
  EXPECT_EQ(tickets(), (Tickets{{4001, "2"}, {4002, "1,000"}, {4003, "0"}}));
  Bag({{4002, 999}});
  EXPECT_EQ(Text(panel->_txtPersuasionPrice.Get()), "999");

  tbl::cShopBasicTable_Record row;
  row.PRICE_ITEM_INDEX = 13;
  for (auto [price, need] : {std::pair<int64_t, int64_t>{250, 2}, {350, 4}, {149, 1}, {150, 2}}) {
    row.PRICE_VALUE = price;
    EXPECT_EQ(UIPanel_SemiGachaHero::EmploymentTicketNeed(row), need) << price;
  }
  row.PRICE_ITEM_INDEX = 4001;
  EXPECT_EQ(UIPanel_SemiGachaHero::EmploymentTicketNeed(row), 150) << "a ticket price counts tickets";
}

// Persuasion: tickets within the count ask ticket or VIS; tickets past it go
// straight to the ticket without a reset ticket; no ticket past the count
// offers the reset, or says there is no count; no ticket within it checks
// the VIS balance.
TEST_F(screens_scout_hero, PersuasionPicksThePaymentByTicketsAndCount) {
  UIPanel_SemiGachaHero* panel = OpenHero();
  ASSERT_NE(panel, nullptr);
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 50);
  Tap(panel->BtnPersuasion());
  EXPECT_EQ(DialogText(), "ERRMSG_HAVE_NOT_VIS");
  PressDialog(1);
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 100);
  Tap(panel->BtnPersuasion());
  EXPECT_EQ(FriendKind(), eNetPriceFixBuyType::PERSUASION_VIS) << "VIS within the count goes straight on";

  dm->AddSemiGachaStep(9006);
  dm->AddSemiGachaStep(9006);
  panel->SetBuyUI();
  Tap(panel->BtnPersuasion());
  EXPECT_EQ(DialogText(), "ERRMSG_HAVE_NOT_PERSUASION_COUNT");
  PressDialog(1);
  Bag({{4002, 3}});
  Tap(panel->BtnPersuasion());
  EXPECT_EQ(FriendKind(), eNetPriceFixBuyType::PERSUASION_TICKET) << "no reset ticket: no question";

  Bag({{4003, 1}});
  Tap(panel->BtnPersuasion());
  auto* choice = UIManager::GetWindow<UIPopup_SemiGachaBuyConfirm>();
  ASSERT_TRUE(choice && choice->IsShow());
  EXPECT_EQ(Text(choice->_txtContent.Get()), "MSG_PERSUASION_CHOICE_TICKET");
  EXPECT_EQ(Text(choice->_txtLeftPrice.Get()), "1");
  EXPECT_EQ(Text(choice->_txtRightPrice.Get()), "3");
  Tap(choice->BtnPersuasion());
  auto reset = net().Expect<C2S::sNetSend_SemiGachaStepInitT>(static_cast<uint16_t>(C2S::eNetSendPID::SemiGachaStepInit));
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->ProductIdx, 9006);
  EXPECT_EQ(reset->StepIdx, 3);
  C2S::sNetRecv_SemiGachaStepInitT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.ProductIdx = 9006;
  net().Reply(static_cast<uint16_t>(C2S::eNetRecvPID::SemiGachaStepInit), reply);
  Tick(2);
  EXPECT_EQ(dm->GetSemiGachaStepCount(9006), 0);
  EXPECT_EQ(Text(panel->_txtPersuasionStep.Get()), "COLLECT_HERO_PERSUASION_BUTTON(0/2)");

  Tap(panel->BtnPersuasion());
  choice = UIManager::GetWindow<UIPopup_SemiGachaBuyConfirm>();
  ASSERT_TRUE(choice && choice->IsShow());
  EXPECT_EQ(Text(choice->_txtContent.Get()), "MSG_TRY_PERSUASION_HERO");
  EXPECT_EQ(Text(choice->_txtLeftName.Get()), "COLLECT_HERO_PERSUASION_BUTTON(0/2)");
  EXPECT_EQ(Text(choice->_txtLeftPrice.Get()), "3");
  EXPECT_EQ(Text(choice->_txtRightPrice.Get()), "100");
  Tap(choice->_btnRightButton.Get());
  EXPECT_EQ(FriendKind(), eNetPriceFixBuyType::PERSUASION_VIS);
  Tap(panel->BtnPersuasion());
  Tap(UIManager::GetWindow<UIPopup_SemiGachaBuyConfirm>()->BtnPersuasion());
  EXPECT_EQ(FriendKind(), eNetPriceFixBuyType::PERSUASION_TICKET);

  Bag({{4002, 0}});
  dm->AddSemiGachaStep(9006);
  dm->AddSemiGachaStep(9006);
  panel->SetBuyUI();
  Tap(panel->BtnPersuasion());
  EXPECT_EQ(DialogText(), "MSG_PERSUASION_COUNT_RESET") << "no ticket past the count: the reset";
  PressDialog(0);
  Tap(panel->BtnPersuasion());
  ASSERT_TRUE(PressDialog(2));
  reset = net().Expect<C2S::sNetSend_SemiGachaStepInitT>(static_cast<uint16_t>(C2S::eNetSendPID::SemiGachaStepInit));
  ASSERT_NE(reset, nullptr);
  reply.Result = eNetResultType::FAIL;
  net().Reply(static_cast<uint16_t>(C2S::eNetRecvPID::SemiGachaStepInit), reply);
  Tick(2);
  EXPECT_EQ(dm->GetSemiGachaStepCount(9006), 2) << "a refused reset keeps the count";
  EXPECT_EQ(Strip(), TableManager::GetLocalizeString("ERRMSG_FAIL")) << "and says why";
}

// Employment: a FESO price with enough tickets and FESO asks which; enough
// tickets alone confirm the ticket; without tickets the FESO balance decides;
// a ticket price needs its tickets.
TEST_F(screens_scout_hero, EmploymentPicksThePaymentByTicketsAndFeso) {
  UIPanel_SemiGachaHero* panel = OpenHero();
  ASSERT_NE(panel, nullptr);
  Tap(panel->_btnEmployment.Get());
  EXPECT_EQ(DialogText(), "ERRMSG_HAVE_NOT_VIS");
  PressDialog(1);
  dm->SetCurrencyCount(eNetCurrencyType::FESO, 300);
  Tap(panel->_btnEmployment.Get());
  EXPECT_EQ(DialogText(), "MSG_CONFIRMATION_OBTAIN_HERO");
  PressDialog(2);
  EXPECT_EQ(FriendKind(), eNetPriceFixBuyType::CONFIRMATION_FESO);

  Bag({{4001, 2}});
  Tap(panel->_btnEmployment.Get());
  auto* choice = UIManager::GetWindow<UIPopup_SemiGachaBuyConfirm>();
  ASSERT_TRUE(choice && choice->IsShow());
  EXPECT_EQ(Text(choice->_txtLeftPrice.Get()), "2/2");
  EXPECT_EQ(Text(choice->_txtRightPrice.Get()), "250");
  Tap(choice->_btnRightButton.Get());
  EXPECT_EQ(DialogText(), "MSG_CONFIRMATION_OBTAIN_HERO");
  PressDialog(2);
  EXPECT_EQ(FriendKind(), eNetPriceFixBuyType::CONFIRMATION_FESO);
  Tap(panel->_btnEmployment.Get());
  Tap(UIManager::GetWindow<UIPopup_SemiGachaBuyConfirm>()->BtnPersuasion());
  EXPECT_EQ(FriendKind(), eNetPriceFixBuyType::REPLACE_TICKET);

  dm->SetCurrencyCount(eNetCurrencyType::FESO, 0);
  Tap(panel->_btnEmployment.Get());
  EXPECT_EQ(DialogText(), "MSG_CONFIRMATION_OBTAIN_HERO");
  PressDialog(0);
  EXPECT_FALSE(IsOpen<UIPopup_SemiGachaFriend>()) << "cancel runs nothing";
  Tap(panel->_btnEmployment.Get());
  PressDialog(2);
  EXPECT_EQ(FriendKind(), eNetPriceFixBuyType::REPLACE_TICKET);

  // Another hero of the list: a ticket price.
  ASSERT_TRUE(TapScout(panel, 1007));
  ASSERT_EQ(panel->CharacterIndex(), 1007);
  EXPECT_EQ(Text(panel->_txtEmploymentPrice.Get()), "2/3");
  Tap(panel->_btnEmployment.Get());
  EXPECT_EQ(DialogText(), "ERRMSG_HAVE_NOT_VIS");
  PressDialog(1);
  Bag({{4001, 3}});
  Tap(panel->_btnEmployment.Get());
  EXPECT_EQ(DialogText(), "MSG_CONFIRMATION_OBTAIN_HERO") << "enough tickets: confirm the ticket";
  PressDialog(0);
  EXPECT_FALSE(IsOpen<UIPopup_SemiGachaFriend>());
  Tap(panel->_btnEmployment.Get());
  PressDialog(2);
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_SemiGachaFriend>();
  ASSERT_TRUE(popup && popup->IsShow());
  Tap(popup->_btnConfirm.Get());
  const auto sent = ExpectBuy();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->PriceFixBuyType, eNetPriceFixBuyType::REPLACE_TICKET) << "a ticket price is paid in tickets";
  EXPECT_EQ(sent->ProductIdx, 9021);
  EXPECT_EQ(sent->StepIdx, 1);
  ReplyBuy(eNetResultType::FAIL);
}

// While the purchase is out the panel refuses the back key; a failed
// purchase gives them back.
TEST_F(screens_scout_hero, ThePanelHoldsWhileThePurchaseIsOut) {
  UIPanel_SemiGachaHero* panel = OpenHero();
  ASSERT_NE(panel, nullptr);
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 100);
  Tap(panel->BtnPersuasion());
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_SemiGachaFriend>();
  ASSERT_TRUE(popup && popup->IsShow());
  Tap(popup->_btnConfirm.Get());
  ASSERT_NE(ExpectBuy(), nullptr);
  EXPECT_FALSE(panel->AbleBack());
  EXPECT_FALSE(panel->BtnPersuasion()->interactable());
  PressBackKey();
  EXPECT_TRUE(IsOpen<UIPanel_SemiGachaHero>()) << "the back key waits for the reply";
  ReplyBuy(eNetResultType::FAIL);
  EXPECT_TRUE(panel->AbleBack());
  EXPECT_TRUE(panel->BtnPersuasion()->interactable());
}

// The stance blocks show the stances meant to be seen, each with its skills;
// a tap on the other stance moves the mark and shows its abilities; a skill
// shows its tooltip while pressed.
TEST_F(screens_scout_hero, TheStancesShowTheirSkillsAndTheTappedStancesAbilities) {
  UIPanel_SemiGachaHero* panel = OpenHero();
  ASSERT_NE(panel, nullptr);
  auto& a = panel->_aStanceInfo;
  auto& b = panel->_bStanceInfo;
  EXPECT_TRUE(Shown(a._stance.Get()));
  EXPECT_FALSE(Shown(b._stance.Get())) << "stance 12 is not one to view";
  EXPECT_EQ(Skills(a), (std::vector<int64_t>{7001, 7002, 7003}));
  EXPECT_TRUE(Shown(a._stanceSelect.Get()));
  EXPECT_FALSE(Shown(b._stanceSelect.Get()));

  panel->SetUI(1007, OfferRow(9021), true);
  ASSERT_TRUE(Shown(b._stance.Get()));
  EXPECT_EQ(Skills(a), (std::vector<int64_t>{7004}));
  EXPECT_EQ(Skills(b), (std::vector<int64_t>{7001, 7002, 7003}));
  EXPECT_EQ(Bars(panel), (std::vector<float>{2, 3, 2, 3, 2}));
  Tap(b._stanceIcon->_btnSelect.Get());
  EXPECT_TRUE(Shown(b._stanceSelect.Get()));
  EXPECT_FALSE(Shown(a._stanceSelect.Get()));
  EXPECT_EQ(Bars(panel), (std::vector<float>{5, 4, 3, 2, 1})) << "stance 2's abilities";
  Tap(a._stanceIcon->_btnSelect.Get());
  EXPECT_TRUE(Shown(a._stanceSelect.Get()));
  EXPECT_EQ(Bars(panel), (std::vector<float>{2, 3, 2, 3, 2}));
  panel->SetUI(1007, OfferRow(9021), true);
  EXPECT_TRUE(Shown(a._stanceSelect.Get())) << "each hero starts on its first stance";

  // A finger on the skill: the bed's content has no skill icons, and the
  // slot is there to touch all the same, its tooltip's detail in sight.
  ASSERT_TRUE(engine::UITestDriver::TouchDown(b._skillSlots[0]->gameObject()));
  Tick(2);
  auto* tooltip = UIManager::GetWindow<UIPopup_SkillTooltip>();
  ASSERT_TRUE(tooltip && IsOpen<UIPopup_SkillTooltip>());
  ASSERT_NE(tooltip->_info, nullptr);
  EXPECT_EQ(Text(tooltip->_info->_txtSkillName.Get()), "Bash");
  EXPECT_TRUE(tooltip->_info->IsRevealed());
  engine::UITestDriver::TouchUp();
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_SkillTooltip>());
}

// The scout list holds the heroes that can be scouted now, the one on offer
// chosen; a tap on another puts it on offer, unless a purchase is out. The
// end of the success scene moves to the first hero still to scout, or
// closes the screen when none is left.
TEST_F(screens_scout_hero, TheScoutListSwitchesTheHeroOnOffer) {
  UIPanel_SemiGachaHero* panel = OpenHero();
  ASSERT_NE(panel, nullptr);
  Tick(3);
  EXPECT_EQ(ScoutList(panel), (std::vector<int64_t>{1005, 1006, 1007})) << "by city, then index";
  EXPECT_EQ(panel->_scoutCharList->SelectedCharIndex(), 1005);
  ASSERT_TRUE(TapScout(panel, 1007));
  EXPECT_EQ(panel->CharacterIndex(), 1007);
  EXPECT_EQ(Text(panel->_txtName.Get()), "HERO_1007");
  EXPECT_EQ(Text(panel->_txtEmploymentPrice.Get()), "0/3");

  panel->ActiveBtn(false);
  ASSERT_TRUE(TapScout(panel, 1006));
  EXPECT_EQ(panel->CharacterIndex(), 1007) << "no switch while a purchase is out";
  panel->ActiveBtn(true);

  EventManager::inst()->OnCallEvent(eEventType::SEMIGACHA_CUTSCENE_END);
  Tick(2);
  EXPECT_EQ(panel->CharacterIndex(), 1005);
  EXPECT_EQ(panel->_scoutCharList->SelectedCharIndex(), 1005);
  state.Hero(71, 1005).Hero(72, 1006).Hero(73, 1007).Apply();
  EventManager::inst()->OnCallEvent(eEventType::SEMIGACHA_CUTSCENE_END);
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPanel_SemiGachaHero>()) << "nobody left to scout";
}

// The window's background is off over the hall and on while the dress room
// loads, the buttons off with it.
TEST_F(screens_scout_hero, TheDressRoomCoversTheHallWhileItLoads) {
  UIPanel_SemiGachaHero* panel = OpenHero();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsBackgroundOn());
  Tap(panel->_btnDressroom.Get());
  EXPECT_TRUE(panel->IsBackgroundOn());
  EXPECT_FALSE(panel->AbleBack());
}

}  // namespace
}  // namespace screentest
