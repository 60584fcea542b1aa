// The dress room as its side world opens it, on the "costume" tables: hero
// 101 (owned, two stances) and 103 (not owned, one stance); clothes 5101
// (default), 5102 (250 FESO), 5104 (3 gems), 5105 (not listed); weapons 6101
// (default) and 6102 (100 FESO); a ticket (7000) is worth 100 FESO. The
// purchases and costume changes go through the real network manager to the
// scripted game server.
#include "engine/AssetCatalogue.h"
#include "engine/content/SceneContent.h"
#include "engine/content/SceneDocument.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Shop_records.h"
#include "state/cCharacterData.h"
#include "state/cCostumeData.h"
#include "state/cInventoryData.h"
#include "tables/gen/cShopBasicTable.h"
#include "engine/Log.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/character/costume/UIEntry_CostumeAbilityInfo.h"
#include "ui/screens/character/costume/UIEntry_CostumeInfo.h"
#include "ui/screens/character/costume/UIPanel_DressRoom.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/zone/SideMaps.h"

namespace screentest {
namespace dressroom_test {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
using Cards = std::vector<int64_t>;

// The uid ties the model's hero 101 to the replies and requests below. Hero 103 gets no such
// entry, and the window reports uid 0 for it.
constexpr uint64_t kOwnedUid = 9001;

class DressRoom : public ScreenBed {
 protected:
  std::string Pack() const override { return "costume"; }
  // The order matters: the stage's text is registered before the scene that points to it, the
  // resource locators are refreshed after both, and the world manager that will load the scene
  // comes last. The hero is added once the data manager has been initialised.
  void SetUp() override {
    ScreenBed::SetUp();
    RegisterWorldClasses();
    engine::AssetCatalogue::RegisterText("dressroom/MAP_DressRoom_01",
                                         R"({"version": 1, "objects": [{"name": "MAP_DressRoom_01", "components": )"
                                         R"([{"type": "MAP_DressRoom_01"}]}]})");
    engine::SceneContent::Register("MAP_DressRoom_01", "dressroom/MAP_DressRoom_01");
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    wm = engine::GameObject::Create("WORLD_MAIN")->AddComponent<WorldManager>();
    // A short load time keeps the stage's loading within the ticks that Enter waits for.
    wm->SetSideMapLoadSeconds(0.25f);
    net();
    dm->InitializeData();
    state.Hero(kOwnedUid, 101, 10);
    // The worn costumes are written into the pending hero record, so they have to be set before
    // Apply hands it to the model.
    state.Last().CostumeClothesIdx = 5101;
    state.Last().CostumeWeaponIdx = 6101;
    state.Apply();
    Tick();
  }

  // The hero panel's way in: the world manager loads the stage, which opens
  // the window by its class name.
  UIPanel_DressRoom* Enter(int64_t hero, int64_t clothes) {
    // Loading takes several frames, so the wait is a bounded poll: it ends when the window opens
    // or after 120 ticks, and a stage that fails to load makes the test fail instead of hang. Four
    // more ticks let the opened window settle.
    wm->OpenDressRoomWorld(hero, clothes, nullptr);
    for (int i = 0; i < 120 && !IsOpen<UIPanel_DressRoom>(); ++i) Tick();
    Tick(4);
    // The result is kept in the member because the card and button helpers below read it; a test
    // has to enter, or set the member itself, before it uses them. Null is returned when the
    // window is missing or hidden, which the tests turn into a fatal failure.
    panel = UIManager::GetWindow<UIPanel_DressRoom>();
    return panel && panel->IsShow() ? panel : nullptr;
  }
  // Walks the scroll list's cells in their order and keeps the shown costume cards. The
  // comparisons on card lists below therefore check the order as well as the content.
  std::vector<UISlot_CostumeCard*> CardSlots() const {
    std::vector<UISlot_CostumeCard*> out;
    for (const auto& cell : panel->CostumeInfo()->ScrollRect()->ViewItemList())
      if (auto* card = dynamic_cast<UISlot_CostumeCard*>(cell.Get()); card && Shown(card)) out.push_back(card);
    return out;
  }
  Cards ShownCards() const {
    Cards out;
    for (auto* card : CardSlots()) out.push_back(card->CostumeIndex());
    return out;
  }
  // Null when no shown card carries this costume, for instance when the other category's tab is
  // open.
  UISlot_CostumeCard* Card(int64_t costume) const {
    for (auto* card : CardSlots())
      if (card->CostumeIndex() == costume) return card;
    return nullptr;
  }
  // Returns a list rather than one index, so two cards left selected at once, or none, fail the
  // comparison.
  Cards SelectedCards() const {
    Cards out;
    for (auto* card : CardSlots())
      if (card->TglCostumeSelect()->isOn()) out.push_back(card->CostumeIndex());
    return out;
  }
  // Checks that the card exists before it is pressed. A fatal assertion leaves just this helper,
  // not the test that called it.
  void TapCard(int64_t costume) {
    ASSERT_NE(Card(costume), nullptr) << costume;
    ASSERT_TRUE(PressDirect(Card(costume)->TglCostumeSelect()));
  }
  std::string ActionLabel() const { return Text(panel->CostumeInfo()->CostumeBtnLabel()); }
  bool ActionUsable() const { return panel->CostumeInfo()->CostumeStateBtn()->interactable(); }
  void PressAction() { ASSERT_TRUE(PressDirect(panel->CostumeInfo()->CostumeStateBtn())); }
  // Looks the hero up in the window's list by hero index, not by uid, so heroes that are not owned
  // can be found too.
  UISlot_PlayerCharacter* HeroCard(int64_t hero) const { return panel->EntryCharacterList()->GetViewItem(hero); }

  // What the game server reports the family holds.
  void Holds(int64_t feso, int64_t tickets, int64_t gems = 0) {
    // Two messages make up the holdings: one for the FESO, one for the tickets and gems. The whole
    // amount goes in as charged FESO, while the free kind is named without a value.
    C2S::sNetRecv_NtfyUpdateCurrencyT currency;
    currency.PaidType = eNetCurrencyType::FESO_CHARGED;
    currency.PaidValue = feso;
    currency.FreeType = eNetCurrencyType::FESO_FREE;
    net().Push(uint16_t(C2S::eNetRecvPID::NtfyUpdateCurrency), currency);
    // The bag gets its capacity before the items arrive in it.
    dm->inventoryData().UpdateInvenMaxCapacity(100);
    C2S::sNetRecv_NtfyItemModifyT modify;
    // Ticket and gem stacks are sent even when they are 0, so a later call replaces what an
    // earlier one gave. The index doubles as the uid, which makes the second message address the
    // same two items again instead of adding new ones.
    for (auto [index, stack] : {std::pair<int64_t, int64_t>{7000, tickets}, {7777, gems}}) {
      auto d = std::make_shared<NetPacket::sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = static_cast<uint64_t>(index);
      d->ItemBaseInfo->Idx = index;
      d->ItemBaseInfo->Stack = stack;
      modify.List.push_back(std::move(d));
    }
    net().Push(uint16_t(C2S::eNetRecvPID::NtfyItemModify), modify);
    // The messages are pushed, not applied directly, so ticks are needed before the model can be
    // read.
    Tick(2);
  }
  // A window that exists but is hidden counts as absent, so a popup closed earlier is not mistaken
  // for a new one.
  static UIPopup_Common_Cost* CostPopup() {
    auto* w = UIManager::GetWindow<UIPopup_Common_Cost>();
    return w && w->IsShow() ? w : nullptr;
  }
  static UIPopup_SemiGachaBuyConfirm* Choice() {
    auto* w = UIManager::GetWindow<UIPopup_SemiGachaBuyConfirm>();
    return w && w->IsShow() ? w : nullptr;
  }
  // The texts of the popup's price lines. An absent popup, a missing currency widget and an empty
  // optional all give an empty list, so a test compares lists without checking these cases itself.
  static std::vector<std::string> CostLines() {
    std::vector<std::string> out;
    if (auto* cost = CostPopup())
      if (auto lines = cost->_uiTotalCurrency ? cost->_uiTotalCurrency->ActvieCurrencylst() : std::nullopt)
        for (auto* line : *lines) out.push_back(line->GetText());
    return out;
  }
  // Takes the purchase request the client sent; the tests check the returned pointer before they
  // read its fields or answer it.
  std::shared_ptr<C2S::sNetSend_ShopBuyT> ExpectBuy() {
    return net().Expect<C2S::sNetSend_ShopBuyT>(uint16_t(C2S::eNetSendPID::ShopBuy));
  }
  // Answers a purchase the client has already sent, so it belongs after ExpectBuy. The ticks let
  // the window react before the test reads its state.
  void AnswerBuy(eNetResultType result, int64_t product) {
    C2S::sNetRecv_ShopBuyT reply;
    reply.Result = result;
    reply.ProductIdx = product;
    net().Reply(uint16_t(C2S::eNetRecvPID::ShopBuy), reply);
    Tick(3);
  }
  // The reply names the hero by uid but not the costume, so the costume that goes on comes from
  // the client's side, not from this message.
  void AnswerCostumeUpdate(eNetResultType result) {
    C2S::sNetRecv_CharacterCostumeUpdateT reply;
    reply.Result = result;
    reply.CharUid = kOwnedUid;
    net().Reply(uint16_t(C2S::eNetRecvPID::CharacterCostumeUpdate), reply);
    Tick(3);
  }
  // The first shown button of the common dialog.
  static bool AnswerDialog() {
    // False when no dialog is open or none of its buttons is shown. The buttons are searched
    // because the shown one need not stand at index 0.
    auto* d = Dialog();
    if (!d) return false;
    for (size_t i = 0; i < d->_btnAnswers.size(); ++i)
      if (Shown(d->_btnAnswers[i].Get())) return PressDialog(i);
    return false;
  }
  // Looked up again at each call, so a test reads the hero as the model holds it at that moment.
  std::shared_ptr<cCharacterData> Owned() const { return dm->GetHaveCharacterData(kOwnedUid); }

  WorldManager* wm = nullptr;
  // Set by Enter, or by the test that comes in through the hero panel. The window belongs to the
  // interface, so the fixture does not delete it.
  UIPanel_DressRoom* panel = nullptr;
};

// The rules are static functions that take their inputs as arguments, so this test needs neither
// the fixture nor the stage.
TEST(DressRoomRules, PaymentTicketsAndBanner) {
  auto currency = std::make_shared<tbl::cShopBasicTable_Record>();
  // The two records differ in the price's index alone: 13 is treated as a currency and 7777 as an
  // item, which decides which outcomes are possible.
  currency->PRICE_ITEM_INDEX = 13;
  auto item = std::make_shared<tbl::cShopBasicTable_Record>();
  item->PRICE_ITEM_INDEX = 7777;
  using Pay = Costume::ePayment;
  struct Case {
    std::shared_ptr<tbl::cShopBasicTable_Record> R;
    int64_t P, H, K, N;
    Pay expected;
  };
  // In the first row 300 covers 250 and 2 reaches 2, so both ways are open and the player chooses.
  // With 1 against 2 the price is what remains, with 249 against 250 the tickets, and with nothing
  // held the shop is offered. For the item record 2 against 3 is simply short, and the 99 does not
  // help. A price of 0 or a null record gives NONE.
  const Case cases[] = {
      {currency, 250, 300, 2, 2, Pay::CHOOSE},     {currency, 250, 300, 1, 2, Pay::PAY_PRICE},
      {currency, 250, 249, 2, 2, Pay::PAY_TICKETS}, {currency, 250, 0, 0, 2, Pay::MOVE_SHOP},
      {item, 3, 3, 0, 0, Pay::PAY_PRICE},          {item, 3, 2, 99, 0, Pay::SHORT_OF_ITEM},
      {currency, 0, 0, 0, 0, Pay::NONE},           {nullptr, 250, 300, 9, 2, Pay::NONE},
      {currency, 250, 250, 1, 2, Pay::PAY_PRICE},  // exactly the price held
  };
  // One call per row; the numbers are added to the message because the rows have no names.
  for (const auto& c : cases)
    EXPECT_EQ(Costume::PaymentChoice(c.R, c.P, c.H, c.K, c.N), c.expected) << c.P << " " << c.H << " " << c.K;
  // The remainder is dropped: 250 over 100 is 2.5 and counts as 2.
  EXPECT_EQ(Costume::TicketNeed(250, 100), 2);
  EXPECT_EQ(Costume::TicketNeed(250, 0), 0) << "a ticket worth nothing needs none";
  // The true quotient is one above the largest 64-bit value, and the plain division would be
  // undefined behaviour in C++. The expected answer is the largest value instead.
  EXPECT_EQ(Costume::TicketNeed(std::numeric_limits<int64_t>::min(), -1), std::numeric_limits<int64_t>::max());
  // The same height is expected below on the card whose name takes three lines.
  EXPECT_FLOAT_EQ(Costume::BannerHeight(3), 91.8f);
  EXPECT_TRUE(Costume::IsCurrencyIndex(103));
  EXPECT_FALSE(Costume::IsCurrencyIndex(7777));
}

TEST_F(DressRoom, AHeroNotOwnedShowsItsDefaultsUidZeroAndOneStance) {
  // Hero 103 is in the tables but not in the model, so what the window shows for it comes from its
  // defaults.
  ASSERT_NE(Enter(103, 5103), nullptr);
  EXPECT_EQ(panel->CurSelectCharacterIndex(), 103);
  EXPECT_EQ(panel->CurCharUid(), 0u);
  EXPECT_EQ(panel->CurClothesCostumeIdx(), 5103);
  EXPECT_EQ(panel->CurWpnCostumeIdx(), 6103);
  EXPECT_EQ(ShownCards(), (Cards{5103, 5107}));
  EXPECT_EQ(SelectedCards(), (Cards{5103}));
  // The price tag and the owned look go together: 5107 is for sale at 100 and has not been bought
  // yet.
  EXPECT_FALSE(Card(5107)->IsOwnedLook());
  EXPECT_EQ(Text(Card(5107)->_txtPriceValue.Get()), "100");
  // Checks the toggle's own switch, because its group is hidden on the clothes tab and would make
  // it invisible in any case.
  EXPECT_FALSE(panel->_tglCharacterStance02->gameObject()->activeSelf()) << "no second stance";
  EXPECT_FALSE(Shown(panel->_tfStanceTglGroup.Get())) << "the clothes tab shows no stances";
  // The hero list: every listed hero, the one shown without a uid.
  ASSERT_NE(HeroCard(103), nullptr);
  ASSERT_NE(HeroCard(101), nullptr);
  EXPECT_EQ(HeroCard(103)->CharacterUid(), 0u);
  EXPECT_EQ(HeroCard(101)->CharacterUid(), kOwnedUid);
  // The summary beside the stage: the first tier's stats.
  ASSERT_NE(panel->CostumeAbilityInfo(), nullptr);
  EXPECT_EQ(Text(panel->CostumeAbilityInfo()->_charAtk.Get()), "80");

  // Nothing owned and not for sale: the button offers no purchase.
  EXPECT_EQ(ActionLabel(), "UI_DRESSROOM_COSTUME_PURCHASE_BUTTON");
  EXPECT_FALSE(ActionUsable());
  TapCard(5107);
  // The costume and the item that stands for it have different numbers, 5107 and 8107, so mixing
  // up the two indices would show here.
  EXPECT_EQ(panel->CurSelectCostumeIndex(), 5107);
  EXPECT_EQ(panel->CurSelectItemIndex(), 8107);
  EXPECT_EQ(SelectedCards(), (Cards{5107}));
  EXPECT_TRUE(ActionUsable());
  // A tap on the selected card keeps it and raises nothing.
  EventSpy<cDressRoomCostumeCardClickEvent> taps(eEventType::DRESSROOM_CLICK_COSTUMECARD);
  TapCard(5107);
  EXPECT_EQ(SelectedCards(), (Cards{5107}));
  EXPECT_TRUE(taps.seen.empty());

  // A costume bought for a hero not owned is owned, and no change is sent.
  Holds(300, 0);
  // With 300 FESO against a price of 100 and no tickets, paying the price is the one way open, so
  // the cost popup comes without a choice before it.
  PressAction();
  ASSERT_NE(CostPopup(), nullptr);
  ASSERT_TRUE(PressDirect(CostPopup()->BtnEnter()));
  auto buy = ExpectBuy();
  ASSERT_NE(buy, nullptr);
  // The request carries the shop's product number, which is neither the costume's 5107 nor the
  // item's 8107.
  EXPECT_EQ(buy->ProductIdx, 907);
  AnswerBuy(eNetResultType::SUCCESS, 907);
  EXPECT_TRUE(dm->CostumeData().CheckHaveCostume(5107));
  EXPECT_TRUE(Card(5107)->IsOwnedLook());
  EXPECT_EQ(Strip(), "MSG_DRESSROOM_COSTUME_PURCHASE");
  EXPECT_EQ(ActionLabel(), "UI_DRESSROOM_COSTUME_WEAR");
  // For an owned hero a purchase is followed by a costume change request. Hero 103 has no uid to
  // send one for, so the server must see nothing after the purchase.
  net().ExpectNothingMore();
  // Wearing it needs the hero.
  PressAction();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_NOT_HAVE_HERO");
  net().ExpectNothingMore();
}

TEST_F(DressRoom, TabsStancesAndCardsFollowTheCategory) {
  ASSERT_NE(Enter(101, 5101), nullptr);
  EXPECT_EQ(panel->CurCharUid(), kOwnedUid);
  // Order counts in this comparison, so it also shows that the default leads the list.
  EXPECT_EQ(ShownCards(), (Cards{5101, 5102, 5104})) << "the default first; 5105 is not listed";
  EXPECT_EQ(SelectedCards(), (Cards{5101}));
  EXPECT_TRUE(Card(5101)->IsOwnedLook());
  EXPECT_FALSE(Card(5102)->IsOwnedLook());
  EXPECT_EQ(Text(Card(5102)->_txtPriceValue.Get()), "250");
  EXPECT_EQ(Text(Card(5102)->_txtCostumeName.Get()), "<nobr>Wide\nCloak\nOf Dawn");
  // The name has two line breaks and so three lines, which is the case BannerHeight(3) covers in
  // the rules test.
  EXPECT_FLOAT_EQ(Card(5102)->_imgAreaCostumeName->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta().y,
                  91.8f);
  EXPECT_EQ(ActionLabel(), "UI_DRESSROOM_COSTUME_WEARING");
  EXPECT_FALSE(ActionUsable());
  EXPECT_TRUE(panel->_tglCharacterStance02->gameObject()->activeSelf());
  // The selected card's info button shows its hero over the stage; another card's does nothing.
  UIEntry_CostumeInfoPopup* info = panel->CostumeInfoPopup();
  ASSERT_NE(info, nullptr) << "the window's template hosts the hero information";
  EXPECT_FALSE(Shown(info));
  // The card 5102 is not the selected one, so its button must leave the information hidden. The
  // same press on 5101 then proves that the button works at all.
  ASSERT_TRUE(PressDirect(Card(5102)->BtnCostumeInfo()));
  EXPECT_FALSE(Shown(info));
  ASSERT_TRUE(PressDirect(Card(5101)->BtnCostumeInfo()));
  Tick(3);
  ASSERT_TRUE(Shown(info));
  EXPECT_EQ(info->charIdx(), 101) << "the card's hero, not its costume";
  EXPECT_EQ(Text(info->_illustName.Get()), "Aren");
  EXPECT_TRUE(info->_stanceArr[0]->isOn());
  EXPECT_TRUE(Shown(info->_stanceArr[1].Get())) << "hero 101 has two stances";
  // The stance tabs take a player's tap each, through the hit test.
  for (int stance : {1, 0}) {
    // The loop starts with stance 1 because stance 0 is already on, so both taps are real changes.
    // The other toggle's index is 1 minus the tapped one, and it has to go off by itself.
    EXPECT_TRUE(Click(info->_stanceArr[static_cast<size_t>(stance)].Get())) << stance;
    EXPECT_TRUE(info->_stanceArr[static_cast<size_t>(stance)]->isOn()) << stance;
    EXPECT_FALSE(info->_stanceArr[static_cast<size_t>(1 - stance)]->isOn()) << stance;
  }
  ASSERT_TRUE(PressDirect(info->_closeBtn.Get()));
  EXPECT_FALSE(Shown(info));
  // Opened once more and left open on purpose: the change of hero further down has to close it,
  // which could not be seen on a hidden card.
  ASSERT_TRUE(PressDirect(Card(5101)->BtnCostumeInfo()));
  ASSERT_TRUE(Shown(info));

  ASSERT_TRUE(PressDirect(panel->_tglChangeType_Weapon.Get()));
  EXPECT_EQ(panel->CurCostumeType(), eNetCostumeType::WEAPON);
  EXPECT_EQ(ShownCards(), (Cards{6101, 6102}));
  // Changing the category also moves the selection, from the clothes to the weapon the hero
  // carries.
  EXPECT_EQ(panel->CurSelectCostumeIndex(), 6101);
  EXPECT_TRUE(Shown(panel->_tfStanceTglGroup.Get()));
  EXPECT_EQ(panel->CurStanceIndex(), 10) << "the first stance the first time";
  EXPECT_TRUE(panel->_tglCharacterStance01->isOn());
  // Moves off the first stance before the tab is left, so the later check can tell a kept stance
  // from one that was reset to 10.
  ASSERT_TRUE(PressDirect(panel->_tglCharacterStance02.Get()));
  EXPECT_EQ(panel->CurStanceIndex(), 11);
  // Previews a weapon that is neither owned nor worn. The preview has to survive the trip to the
  // clothes tab, while the clothes keep their own index.
  TapCard(6102);
  EXPECT_EQ(panel->CurWpnCostumeIdx(), 6102);
  EXPECT_EQ(panel->CurClothesCostumeIdx(), 5101) << "a weapon card leaves the clothes";

  ASSERT_TRUE(PressDirect(panel->_tglChangeType_Clothes.Get()));
  EXPECT_EQ(panel->CurCostumeType(), eNetCostumeType::CLOTHES);
  EXPECT_FALSE(Shown(panel->_tfStanceTglGroup.Get()));
  EXPECT_EQ(ShownCards(), (Cards{5101, 5102, 5104}));
  ASSERT_TRUE(PressDirect(panel->_tglChangeType_Weapon.Get()));
  EXPECT_EQ(panel->CurStanceIndex(), 11) << "the stance kept for the next visit";
  EXPECT_EQ(SelectedCards(), (Cards{6102})) << "the weapon previewed before";

  // Another hero from the list: its defaults, no uid, the first stance.
  ASSERT_NE(HeroCard(103), nullptr);
  // Lets the click interval pass, so the tap on the hero card is not dropped as a repeat of the
  // press before it.
  Advance(kClickGap);
  HeroCard(103)->EmitClickEvent();
  Tick(3);
  EXPECT_EQ(panel->CurSelectCharacterIndex(), 103);
  EXPECT_EQ(panel->CurCharUid(), 0u);
  EXPECT_FALSE(Shown(info)) << "the first hero's information goes with it";
  EXPECT_EQ(wm->DressRoom()->CurCharIdx(), 103) << "the stage asked for the new hero";
  EXPECT_EQ(panel->CurStanceIndex(), 11);
  // The weapon tab stays open across the change of hero, so the list now holds the weapon of hero
  // 103 instead of its clothes.
  EXPECT_EQ(ShownCards(), (Cards{6103}));
  EXPECT_FALSE(panel->_tglCharacterStance02->gameObject()->activeSelf());
}

// Each way to pay reaches the request with its buy type, or nothing is sent.
TEST_F(DressRoom, ThePaymentOffersLeadToTheirPurchase) {
  ASSERT_NE(Enter(101, 5101), nullptr);
  // One row holds what the family owns, what the action button then opens, and the request
  // expected at the end. A row that leads to a dialog has type NONE and product 0, because no
  // request follows.
  struct Offer {
    int64_t costume, feso, tickets, gems;
    const char* opens;  // "cost", "choice:left", "choice:right", or a dialog text
    std::vector<std::string> lines;
    eNetPriceFixBuyType type;
    int64_t product;
  };
  // The costume 5102 costs 250 FESO or 2 tickets. With 300 FESO and 1 ticket the popup asks for
  // 250, with 100 FESO and 5 tickets for 2, and with 300 and 5 the player chooses. The costume
  // 5104 costs 3 gems: 900 FESO and 9 tickets cannot make up for a missing one. Paying in gems is
  // sent with the same buy type as paying in FESO.
  const Offer offers[] = {
      {5102, 300, 1, 0, "cost", {"250"}, eNetPriceFixBuyType::CONFIRMATION_FESO, 902},
      {5102, 100, 5, 0, "cost", {"2"}, eNetPriceFixBuyType::REPLACE_TICKET, 902},
      {5102, 300, 5, 0, "choice:left", {}, eNetPriceFixBuyType::REPLACE_TICKET, 902},
      {5102, 300, 5, 0, "choice:right", {}, eNetPriceFixBuyType::CONFIRMATION_FESO, 902},
      {5104, 0, 0, 3, "cost", {"3"}, eNetPriceFixBuyType::CONFIRMATION_FESO, 904},
      {5104, 900, 9, 2, "ERRMSG_HAVE_NOT_VIS", {}, eNetPriceFixBuyType::NONE, 0},
      {5102, 0, 0, 0, "UI_MOVE_SHOP", {}, eNetPriceFixBuyType::NONE, 0},
  };
  engine::LogCapture log;
  for (const auto& o : offers) {
    SCOPED_TRACE(std::string(o.opens) + " " + std::to_string(o.costume));
    // Sets the holdings anew for each row, so no row depends on what the one before it left
    // behind.
    Holds(o.feso, o.tickets, o.gems);
    TapCard(o.costume);
    PressAction();
    // Copied into a string so that the comparisons below look at the text; comparing the raw
    // pointers would look at addresses.
    const std::string opens = o.opens;
    if (opens == "cost") {
      ASSERT_NE(CostPopup(), nullptr);
      // The popup's lines name the amount of whatever is paid, so 2 stands for tickets, 3 for gems
      // and 250 for FESO.
      EXPECT_EQ(CostLines(), o.lines);
      ASSERT_TRUE(PressDirect(CostPopup()->BtnEnter()));
    } else if (opens.starts_with("choice")) {
      ASSERT_NE(Choice(), nullptr);
      EXPECT_EQ(Text(Choice()->_txtLeftPrice.Get()), "2");
      EXPECT_EQ(Text(Choice()->_txtRightPrice.Get()), "250");
      // The left button pays with tickets and the right one with FESO. Either press closes the
      // choice and goes on to the request without a cost popup in between.
      ASSERT_TRUE(PressDirect(opens == "choice:left" ? Choice()->_btnLeftButton.Get() : Choice()->_btnRightButton.Get()));
      EXPECT_EQ(Choice(), nullptr);
    } else {
      ASSERT_NE(Dialog(), nullptr);
      EXPECT_EQ(Text(Dialog()->_txtContents.Get()), opens);
      // The shop offer's cancel leads nowhere.
      ASSERT_TRUE(opens == "UI_MOVE_SHOP" ? PressDialog(0) : AnswerDialog());
      EXPECT_EQ(Dialog(), nullptr);
      EXPECT_FALSE(UIManager::HasOpenWindow<UIPanel_CashShopMain>());
      // Leaves the row here, because the steps below wait for a purchase that a dialog row must
      // not send.
      net().ExpectNothingMore();
      continue;
    }
    auto buy = ExpectBuy();
    ASSERT_NE(buy, nullptr);
    // These fields are the same for both costumes; the product and the buy type are what changes
    // from row to row.
    EXPECT_EQ(buy->ShopType, eNetShopType::COSTUME);
    EXPECT_EQ(buy->ShopIdx, 30);
    EXPECT_EQ(buy->ProductIdx, o.product);
    EXPECT_EQ(buy->StepIdx, 1);
    EXPECT_EQ(buy->Count, 1);
    EXPECT_EQ(buy->PriceFixBuyType, o.type);
    // Refused either way: too little, with its notice, or another reason shown by its code.
    const bool shortOf = o.type == eNetPriceFixBuyType::REPLACE_TICKET;
    AnswerBuy(shortOf ? eNetResultType::NOT_ENOUGH_ITEM_COUNT : eNetResultType::ALREADY_HAVE_COSTUME, o.product);
    EXPECT_FALSE(dm->CostumeData().CheckHaveCostume(o.costume)) << "a refused purchase owns nothing";
    EXPECT_FALSE(Card(o.costume)->IsOwnedLook());
    if (shortOf) {
      ASSERT_NE(Dialog(), nullptr);
      EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_HAVE_NOT_VIS");
      // Closes the notice, so the next row does not find an old dialog in front of the window.
      AnswerDialog();
    } else {
      EXPECT_EQ(Strip(), "ERRMSG_ALREADY_HAVE_COSTUME");
      // The log line names the result and the product, which ties the notice to the purchase of
      // this row.
      EXPECT_TRUE(log.Contains("RecvPkt_ShopBuy (ALREADY_HAVE_COSTUME) : SEMI_GACHA : productIdx: " +
                               std::to_string(o.product)));
    }
  }
}

// The purchase marks the costume bought when the answer comes, whatever card
// the player tapped meanwhile; the hero wears it only once the server agrees.
TEST_F(DressRoom, APurchaseOwnsOnTheReplyAndTheHeroChangesOnlyWhenTheServerAgrees) {
  ASSERT_NE(Enter(101, 5101), nullptr);
  // 300 FESO cover the price of 250, and without tickets there is no choice to make, so the cost
  // popup opens directly.
  Holds(300, 0);
  TapCard(5102);
  PressAction();
  ASSERT_NE(CostPopup(), nullptr);
  ASSERT_TRUE(PressDirect(CostPopup()->BtnEnter()));
  auto buy = ExpectBuy();
  ASSERT_NE(buy, nullptr);
  EXPECT_FALSE(Card(5102)->IsOwnedLook()) << "nothing is owned before the answer";
  // The selection moves while the answer is on its way. A reply handled by the current selection
  // would mark 5104; the product number in the reply has to lead to 5102 instead.
  TapCard(5104);
  // Capturing starts before the answer, because the line checked next is written while the answer
  // is handled.
  ShownLog log;
  AnswerBuy(eNetResultType::SUCCESS, 902);
  EXPECT_TRUE(log.Contains("RecvPkt_ShopBuy (SUCCESS) : SEMI_GACHA : productIdx: 902"));
  EXPECT_TRUE(dm->CostumeData().CheckHaveCostume(5102));
  EXPECT_TRUE(Card(5102)->IsOwnedLook());
  EXPECT_FALSE(dm->CostumeData().CheckHaveCostume(5104)) << "the card tapped while pending";
  EXPECT_FALSE(Card(5104)->IsOwnedLook());

  // The bought costume goes on the owned hero: the change is asked for and
  // refused, and the hero keeps its clothes.
  auto change = net().Expect<C2S::sNetSend_CharacterCostumeUpdateT>(uint16_t(C2S::eNetSendPID::CharacterCostumeUpdate));
  // The change request follows the purchase without a press on the button. It names 5102, the
  // costume bought, although 5104 is the card selected now.
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->CharUid, kOwnedUid);
  EXPECT_EQ(change->CostumeType, eNetCostumeType::CLOTHES);
  EXPECT_EQ(change->CostumeIdx, 5102);
  AnswerCostumeUpdate(eNetResultType::INVALID_COSTUME_IDX);
  // The refusal touches neither the model's clothes nor the ownership, which is why the button can
  // offer 5102 again below.
  EXPECT_EQ(Owned()->ClothesCostumeIndex(), 5101);
  EXPECT_EQ(Strip(), "ERRMSG_INVALID_COSTUME_IDX");

  // Put on again from the button: the answer dresses the hero.
  TapCard(5102);
  EXPECT_EQ(ActionLabel(), "UI_DRESSROOM_COSTUME_WEAR");
  PressAction();
  // The same request as the one sent after the purchase, this time caused by the button.
  change = net().Expect<C2S::sNetSend_CharacterCostumeUpdateT>(uint16_t(C2S::eNetSendPID::CharacterCostumeUpdate));
  ASSERT_NE(change, nullptr);
  // The model has to wait for the server: it still holds 5101 while the request is pending.
  EXPECT_EQ(Owned()->ClothesCostumeIndex(), 5101) << "not before the answer";
  AnswerCostumeUpdate(eNetResultType::SUCCESS);
  EXPECT_EQ(Owned()->ClothesCostumeIndex(), 5102);
  EXPECT_EQ(ActionLabel(), "UI_DRESSROOM_COSTUME_WEARING");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "MSG_DRESSROOM_WEAR");
  // The dialog is closed first, so the next press reaches the window's button. The costume is worn
  // by then, and pressing again must not ask for a second change.
  AnswerDialog();
  PressAction();
  net().ExpectNothingMore();
}

// The bought costume is owned from the purchase's answer on: the button stops
// offering the purchase at once, and still offers to wear it when the change
// that followed is refused.
TEST_F(DressRoom, ABoughtCostumesButtonOffersToWearItWhateverTheChangeAnswers) {
  ASSERT_NE(Enter(101, 5101), nullptr);
  Holds(300, 0);
  TapCard(5102);
  // The label is read before the purchase as well, so the later check shows a change and not a
  // text that was there from the start.
  EXPECT_EQ(ActionLabel(), "UI_DRESSROOM_COSTUME_PURCHASE_BUTTON");
  PressAction();
  ASSERT_NE(CostPopup(), nullptr);
  ASSERT_TRUE(PressDirect(CostPopup()->BtnEnter()));
  ASSERT_NE(ExpectBuy(), nullptr);
  AnswerBuy(eNetResultType::SUCCESS, 902);
  // Read before the change request is answered: the label depends on ownership alone at this
  // point, not on whether the hero wears the costume yet.
  EXPECT_EQ(ActionLabel(), "UI_DRESSROOM_COSTUME_WEAR");
  EXPECT_TRUE(ActionUsable());
  ASSERT_NE(net().Expect<C2S::sNetSend_CharacterCostumeUpdateT>(uint16_t(C2S::eNetSendPID::CharacterCostumeUpdate)),
            nullptr);
  // The refusal goes through the same reply handling as a success, so the button's state is
  // refreshed once more and must not fall back to the purchase.
  AnswerCostumeUpdate(eNetResultType::INVALID_COSTUME_IDX);
  EXPECT_EQ(ActionLabel(), "UI_DRESSROOM_COSTUME_WEAR") << "owned, not worn";
  EXPECT_TRUE(ActionUsable());
}

// The hero panel's costume button sends its hero to the stage, which opens
// the dress room on that hero in the costume it wears.
TEST_F(DressRoom, TheHeroPanelsCostumeButtonOpensTheDressRoomOnItsHero) {
  // Opened with the model's own hero, as the window takes it, so the button has a real uid and
  // worn costume to pass on.
  auto* heroes = Open<UIPanel_CharacterManage_New>(engine::AnyList{Owned()}, 4);
  ASSERT_NE(heroes, nullptr);
  ASSERT_TRUE(PressDirect(heroes->_btnCostume.Get()));
  // The same bounded wait as in Enter, which cannot be used here because it would ask the world
  // manager for the stage itself and bypass the button.
  for (int i = 0; i < 120 && !IsOpen<UIPanel_DressRoom>(); ++i) Tick();
  Tick(4);
  // Stored in the member because ShownCards reads the panel from there.
  panel = UIManager::GetWindow<UIPanel_DressRoom>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsShow());
  EXPECT_EQ(panel->CurSelectCharacterIndex(), 101);
  EXPECT_EQ(panel->CurCharUid(), kOwnedUid);
  // 5101 is what the set-up dressed the hero in, so the costume travelled from the hero to the
  // stage.
  EXPECT_EQ(wm->DressRoom()->CurCostumeIdx(), 5101);
  EXPECT_EQ(ShownCards(), (Cards{5101, 5102, 5104}));
}

TEST_F(DressRoom, TheBackKeyFirstBringsTheInterfaceBackThenLeavesTheStage) {
  ASSERT_NE(Enter(101, 5101), nullptr);
  // Hiding the interface removes the costume list and the hero list but leaves the window open,
  // with the toggle's text now offering to show them again.
  ASSERT_TRUE(PressDirect(panel->_tglHideUI.Get()));
  EXPECT_TRUE(panel->IsInterfaceHidden());
  EXPECT_EQ(Text(panel->_hideUIStr.Get()), "UI_DRESSROOM_UI_DISPLAY_BUTTON");
  EXPECT_FALSE(Shown(panel->CostumeInfo()));
  EXPECT_FALSE(Shown(panel->EntryCharacterList()));
  // A single press is expected to do both things: restore the interface and then close the window
  // and hide the stage.
  PressBackKey();
  Tick(2);
  EXPECT_FALSE(panel->IsInterfaceHidden());
  // Asks for the object's own switch, since the window around it is closed by now and would make
  // the costume list count as not shown.
  EXPECT_TRUE(panel->CostumeInfo()->gameObject()->activeSelf()) << "the interface is back";
  EXPECT_FALSE(IsOpen<UIPanel_DressRoom>());
  // The stage object outlives the window; it is switched off, not destroyed.
  ASSERT_NE(wm->DressRoom(), nullptr);
  EXPECT_FALSE(wm->DressRoom()->IsActive()) << "the stage is hidden";
}

}  // namespace dressroom_test
}  // namespace screentest
