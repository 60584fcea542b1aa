// The item book as the player meets it: the book opened from its template,
// the bag and the registrations coming through the game server's pushes.
#include "tests/ui/screens/support/ScreenBed.h"
#include <gmock/gmock.h>
#include "engine/storage/PlayerPrefs.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "messages/c2s/Collection_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/common/ItemRecords_records.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "runtime/IntroSort.h"
#include "shell/EventManager.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/ItemSearchRules.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/screens/collection/UIPopup_ItemSearch.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"

namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;

// Bag pushes its item list under this number. It is a plain literal, while the collection messages
// take their ids from Recv and Send, so a changed push id has to be followed here by hand.
constexpr uint16_t kItemBookInventoryPush = 600;

// Fixture for the item page. A test stages the server's state with Bag and Registered, usually
// before it opens the page, since the rows' order and marks follow from it. Register drives the
// taps and hands back the request the client sent; Accept answers that request with success.
class ui_screens_collection_items : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "itemcollection"; }
  void SetUp() override {
    ScreenBed::SetUp();
    dm->InitializeData();
    // Results hang on this fixed time: at it collection 605 has already ended, and the reset day
    // stored by the consent dialog is worked out from it.
    clocks.SetUtc(Arvelin::Extensions::ToDateTimeUtc("2026-12-01 10:00:00"));
    net();
    state.Hero(1, 1001).Apply();
  }

  // One held item, written by position, so the field order matters: {13, 5004} is uid 13 of item
  // 5004, one piece at +0 and unlocked, while {12, 5001, 1, 6, true} is a locked copy at +6.
  struct Held {
    uint64_t uid;
    int64_t index;
    int64_t stack = 1;
    int8_t refine = 0;
    bool locked = false;
  };
  // Builds one inventory list message and delivers it as a push, so the items take the client's
  // own receive path. The sequence is 1 on each call, also when a test calls it again to bring a
  // changed item.
  void Bag(std::initializer_list<Held> items) {
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    C2S::sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    for (const auto& h : items) {
      auto d = std::make_shared<NetPacket::sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = h.uid;
      d->ItemBaseInfo->Idx = h.index;
      d->ItemBaseInfo->Stack = h.stack;
      d->ItemBaseInfo->IsLock = h.locked;
      d->Refine = h.refine;
      list.List.push_back(d);
    }
    net().Push(kItemBookInventoryPush, list);
  }
  // The collection push: each slot's registration, in key order.
  void Registered(std::initializer_list<std::pair<int64_t, std::vector<uint16_t>>> collections) {
    // Each pair is a collection index and its slot values. {602, {1}} marks the one slot of 602 as
    // registered, which its row then shows as complete.
    C2S::sNetRecv_NtfyCollectionListT list;
    for (const auto& [index, slots] : collections) {
      auto e = std::make_shared<NetPacket::sNetCollectionInfoT>();
      e->CollectionIdx = index;
      e->Data = slots;
      list.Data.push_back(e);
    }
    net().Push(uint16_t(Recv::NtfyCollectionList), list);
  }

  // Opens the book and taps the cover of book 1, the item book. The checks are EXPECTs because the
  // ASSERT macros need a function returning void; the null return lets the caller stop with an
  // ASSERT of its own.
  UIEntry_ItemCollectionPage* OpenItemPage() {
    auto* w = Open<UIPanel_CollectionBookMain>();
    EXPECT_TRUE(w);
    if (!w) return nullptr;
    EXPECT_TRUE(Click(w->Books().at(1)->_btnCover.Get()));
    auto* page = w->_itemCollectionPage.Get();
    EXPECT_TRUE(Shown(page));
    return page;
  }
  // Gives the visible rows of the current page in layout order. Hidden cells are dropped, and the
  // sort by sibling index makes the result independent of the order in which the view list holds
  // its cells.
  static std::vector<UISlot_CollectionItemGroup*> Rows(UIEntry_ItemCollectionPage* page) {
    std::vector<UISlot_CollectionItemGroup*> out;
    for (const auto& s : page->_items->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_CollectionItemGroup*>(s.Get()); c && Shown(c)) out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](auto* a, auto* b) { return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex(); });
    return out;
  }
  // Searches the visible rows only, so a collection on another page gives null. Look the row up
  // again after the list is rebuilt, because a cell may then show another collection.
  static UISlot_CollectionItemGroup* RowOf(UIEntry_ItemCollectionPage* page, int64_t collection) {
    for (auto* r : Rows(page))
      if (r->CollectionIdx() == collection) return r;
    return nullptr;
  }
  // Covers the current page, while Order below covers the whole tab: with three collections at two
  // rows a page, this gives two entries and Order three.
  static std::vector<std::string> Names(UIEntry_ItemCollectionPage* page) {
    std::vector<std::string> out;
    for (auto* r : Rows(page)) out.push_back(Text(r->_txtName.Get()));
    return out;
  }
  static std::vector<int64_t> Order(UIEntry_ItemCollectionPage* page) {
    std::vector<int64_t> out;
    for (const auto& r : page->CurTapRecords()) out.push_back(r->COLLECTION_INDEX);
    return out;
  }
  static UIPopup_Common_Consent* Consent() {
    auto* c = UIManager::GetWindow<UIPopup_Common_Consent>();
    return c && c->IsShow() ? c : nullptr;
  }
  // The consent dialog's check box lies over its buttons in the headless
  // template: its buttons are pressed on.
  static void PressOn(engine::Component* button) {
    Advance(kClickGap);
    engine::UITestDriver::Press(button->gameObject());
    Tick();
  }
  // Taps the slot, then the pane's register button; the registration the
  // client sends.
  std::shared_ptr<C2S::sNetSend_CollectionItemRegistT> Register(UIEntry_ItemCollectionPage* page,
                                                                 UISlot_CollectionItemGroupItem* slot, bool tick) {
    if (!Click(slot->_btnSlot.Get())) return nullptr;
    auto* buttons = page->_itemTooltip->_groupBtn.Get();
    EXPECT_TRUE(Shown(buttons->_btnApply.Get()));
    EXPECT_FALSE(buttons->_btnApply->IsDisabledState());
    if (!Click(buttons->_btnApply.Get())) return nullptr;
    // The question is optional: once its box was ticked it stays away until the reset, and the
    // request is still expected below. Answer 2 goes on with the registration, answer 0 cancels
    // it.
    if (auto* notice = Consent()) {
      EXPECT_EQ(Text(notice->_txtContents.Get()), "UI_POPUP_ITEM_COLLECTION_REGISTER_DELETE_NOTI");
      notice->_tglCheckBox->SetIsOn(tick);
      PressOn(notice->_btnAnswers[2].Get());
    }
    return net().Expect<C2S::sNetSend_CollectionItemRegistT>(uint16_t(Send::CollectionItemRegist));
  }
  // Answers the registration sent last, so call it after the request was taken with Register or
  // Expect. The ticks let the page work off the reply before the test reads the row.
  void Accept() {
    C2S::sNetRecv_CollectionItemRegistT reply;
    reply.Result = eNetResultType::SUCCESS;
    net().Reply(uint16_t(Recv::CollectionItemRegist), reply);
    Tick(2);
  }
};

TEST_F(ui_screens_collection_items, RowsSortByWhatCanBeRegisteredAndPageByTheSystemValue) {
  // A sword at the +5 a slot asks for, three shards for a substitute slot,
  // and the bow collection complete.
  Bag({{11, 5001, 1, 5}, {12, 5009, 3}});
  Registered({{602, {1}}});
  auto* page = OpenItemPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->CurTapType(), eItemTapType::ATTACK);
  // Registrable now, then filled by substitutes, then the complete one,
  // whatever its order value.
  EXPECT_EQ(Order(page), (std::vector<int64_t>{601, 603, 602}));
  // Three rows at two a page make two pages. The gauge counts slots and not collections: two for
  // Blades, one for Rings and one for Bows make 4, and the one in Bows is registered.
  EXPECT_EQ(Text(page->_txtPage.Get()), "1/2");
  EXPECT_EQ(Names(page), (std::vector<std::string>{"Blades (0/2)", "Rings (0/1)"}));
  EXPECT_EQ(Text(page->_txtGaugeVal.Get()), "1/4");
  auto rows = Rows(page);
  ASSERT_EQ(rows.size(), 2u);
  // The row colour reads only the first items: NORMAL, though a second item is MAGIC.
  EXPECT_EQ(rows[0]->_txtName->color(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(Text(rows[0]->_txtStatus.Get()), "HP +10\n");
  // The +5 sword is held: its slot lights up; the ring slot has nothing.
  auto* sword = rows[0]->_itemIcons[0].Get();
  EXPECT_EQ(Text(sword->_txtRefine.Get()), "+5");
  // A slot that can be registered now has the alarm on and the blind off. A copy held at the wrong
  // step takes away only the alarm; holding nothing puts the blind on.
  EXPECT_TRUE(sword->_imgAlarmMark->enabled());
  EXPECT_FALSE(sword->_imgBlind->enabled());
  auto* ring = rows[0]->_itemIcons[1].Get();
  EXPECT_EQ(Text(ring->_txtRefine.Get()), "");
  EXPECT_TRUE(ring->_imgBlind->enabled());
  EXPECT_FALSE(Shown(rows[0]->_itemIcons[2].Get()));
  EXPECT_TRUE(Shown(rows[1]->_itemIcons[0]->_objSubstitutionFx.Get()));

  ASSERT_TRUE(Click(page->_btnNext.Get()));
  EXPECT_EQ(Text(page->_txtPage.Get()), "2/2");
  EXPECT_EQ(Names(page), (std::vector<std::string>{"Bows (complete)"}));
  // The press on the last page must leave 2/2 as it is. SlicePage would give an empty slice for a
  // number past the end, so the page has to keep the number in range.
  ASSERT_TRUE(Click(page->_btnNext.Get()));
  EXPECT_EQ(Text(page->_txtPage.Get()), "2/2") << "no page past the last";
  ASSERT_TRUE(Click(page->_btnPrev.Get()));
  EXPECT_EQ(Text(page->_txtPage.Get()), "1/2");

  ASSERT_TRUE(Click(page->_tglTaps[1].Get()));
  EXPECT_EQ(Order(page), (std::vector<int64_t>{604}));
  EXPECT_EQ(Text(page->_txtPage.Get()), "1/1");
  // The event tab's only collection ended: the notice, an empty list.
  ASSERT_TRUE(Click(page->_tglTaps[3].Get()));
  EXPECT_TRUE(page->CurTapRecords().empty());
  EXPECT_TRUE(Shown(page->_txtNotice.Get()));
  EXPECT_TRUE(Rows(page).empty());
  EXPECT_EQ(Text(page->_txtPage.Get()), "1/1");
}

// The first opening finds no fitting copy, and the alarm must not stay at that answer. The refine
// happens while the book is closed, so the news has to count without an open window.
TEST_F(ui_screens_collection_items, ASwordRefinedToTheAskedStepLightsTheItemBookWhenItOpensAgain) {
  Bag({{11, 5001, 1, 3}});
  auto* w = Open<UIPanel_CollectionBookMain>();
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->Books().at(1)->ShowAlarmMark()) << "+3 where +5 is asked";
  PressBackKey();
  ASSERT_FALSE(IsOpen<UIPanel_CollectionBookMain>());
  // A refine reply's item applied to the held sword, then told on the bus
  // as the refine window tells it.
  const auto sword = dm->inventoryData().GetInvenItem(11);
  ASSERT_TRUE(sword);
  NetPacket::sNetItemDetailInfoT refined;
  refined.ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
  refined.ItemBaseInfo->Uid = 11;
  refined.ItemBaseInfo->Idx = 5001;
  refined.ItemBaseInfo->Stack = 1;
  refined.Refine = 5;
  // Apply changes the item object taken from the inventory before the event goes out, so a
  // listener that looks at the sword finds +5 and not +3.
  sword->Apply(refined);
  EventManager::inst()->OnItemRefine(sword, true);
  w = Open<UIPanel_CollectionBookMain>();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Books().at(1)->ShowAlarmMark()) << "the refined sword fits the blades' slot";
}

// Without Bag and Registered nothing is registrable, held or complete, so the earlier sort rules
// tie. 601, which leads while a sword is held, falls to the end.
TEST_F(ui_screens_collection_items, WithoutStockTheOrderValueDecides) {
  auto* page = OpenItemPage();
  ASSERT_TRUE(page);
  EXPECT_EQ(Order(page), (std::vector<int64_t>{602, 603, 601}));
}

// Feeds the values straight to the page, without the popup. Each case passes all five values and
// so does not depend on the one before. 602 is registered throughout and comes last wherever it
// appears.
TEST_F(ui_screens_collection_items, TheFilterNarrowsByRefineRangeStateGradeAndAbility) {
  Registered({{602, {1}}});
  auto* page = OpenItemPage();
  ASSERT_TRUE(page);
  // State is a bit set, 1 for complete and 2 for not complete, so 3 lets both through. Grades are
  // bits too: 2 NORMAL, 4 MAGIC, 8 RARE, 16 EPIC. One matching bit is enough, so 8 | 16 finds the
  // RARE 602.
  struct Case {
    const char* name;
    int32_t state, min, max, grades;
    std::vector<eNetAbilityType> abilities;
    std::vector<int64_t> rows;
  };
  // In the refine cases 603 falls out at a minimum of 5, 601 passes with its +5 slot, and 602 asks
  // for +12. An upper value of 10 means no limit, so 12 passes at 10 but not at 9. NONE as the
  // ability lets every ability through.
  const std::vector<Case> cases = {
      {"a maximum of 10 has no upper bound: +12 passes", 3, 5, 10, collection::kGradeAll, {eNetAbilityType::NONE}, {601, 602}},
      {"5 to 9 leaves the +12 slot out", 3, 5, 9, collection::kGradeAll, {eNetAbilityType::NONE}, {601}},
      {"complete only", 1, 0, 10, collection::kGradeAll, {eNetAbilityType::NONE}, {602}},
      {"not complete only", 2, 0, 10, collection::kGradeAll, {eNetAbilityType::NONE}, {603, 601}},
      {"no state bit passes nothing", 0, 0, 10, collection::kGradeAll, {eNetAbilityType::NONE}, {}},
      // Blades holds a NORMAL and a MAGIC item: its grade is MAGIC.
      {"MAGIC", 3, 0, 10, 4, {eNetAbilityType::NONE}, {601}},
      {"NORMAL", 3, 0, 10, 2, {eNetAbilityType::NONE}, {603}},
      {"RARE and EPIC", 3, 0, 10, 8 | 16, {eNetAbilityType::NONE}, {602}},
      {"the second ability counts", 3, 0, 10, collection::kGradeAll, {eNetAbilityType::MHP_IN_RATE}, {603, 602}},
  };
  for (const auto& c : cases) {
    page->OnRefreshFilter(c.state, c.min, c.max, c.grades,
                          std::make_shared<std::vector<eNetAbilityType>>(c.abilities));
    EXPECT_EQ(Order(page), c.rows) << c.name;
  }
}

TEST_F(ui_screens_collection_items, ASlotTapShowsTheItemInThePaneAndTheBookAnswersForIt) {
  Bag({{11, 5001, 1, 3}});
  auto* page = OpenItemPage();
  ASSERT_TRUE(page);
  auto* book = UIManager::GetWindow<UIPanel_CollectionBookMain>();
  auto* pane = page->_itemTooltip.Get();
  ASSERT_TRUE(pane);
  EXPECT_FALSE(Shown(pane));
  std::vector<UISlot_CollectionItemGroup*> rows = Rows(page);
  ASSERT_EQ(rows.size(), 2u);
  // Holding a sword it asks for puts the blades first.
  ASSERT_EQ(Text(rows[0]->_txtName.Get()), "Blades (0/2)");
  auto* sword = rows[0]->_itemIcons[0].Get();
  // Held at +3 where +5 is asked: red, no alarm.
  EXPECT_EQ(sword->_txtRefine->color(), engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(sword->_imgAlarmMark->enabled());
  ASSERT_TRUE(Click(sword->_btnSlot.Get()));
  ASSERT_TRUE(Shown(pane));
  EXPECT_EQ(pane->Mode(), eInventoryMode::CollectionItem);
  // The book window holds the selection as two records: the tapped slot, key 1 of item collection
  // 61, and its row's collection 601. The ui service must answer with the very same slot record.
  ASSERT_TRUE(book->GetItemCollectionRecord());
  EXPECT_EQ(book->GetItemCollectionRecord()->ITEM_COLLECTION_INDEX, 61);
  EXPECT_EQ(book->GetItemCollectionRecord()->ITEM_COLLECTION_KEY, 1);
  ASSERT_TRUE(book->GetBasicCollectionRecord());
  EXPECT_EQ(book->GetBasicCollectionRecord()->COLLECTION_INDEX, 601);
  EXPECT_EQ(dm->Services().ui->ShownCollectionBookRecord(), book->GetItemCollectionRecord());

  // A tap on another collection's slot moves the selection.
  auto* bows = rows[1];
  ASSERT_EQ(Text(bows->_txtName.Get()), "Bows (0/1)");
  ASSERT_TRUE(Click(bows->_itemIcons[0]->_btnSlot.Get()));
  EXPECT_EQ(book->GetBasicCollectionRecord()->COLLECTION_INDEX, 602);
  // Turning the page hides the pane and drops the selection.
  ASSERT_TRUE(Click(page->_btnNext.Get()));
  EXPECT_FALSE(Shown(pane));
  EXPECT_EQ(book->GetItemCollectionRecord(), nullptr);
}

TEST_F(ui_screens_collection_items, ABookmarkBeyondTheLimitIsRefusedAndTheTabFollowsTheMarks) {
  auto* page = OpenItemPage();
  ASSERT_TRUE(page);
  auto rows = Rows(page);
  ASSERT_EQ(rows.size(), 2u);
  // Without stock the visible rows are 602 and 603. The refused toggle has to fall back to off by
  // itself, or it would show a mark the bookmark list does not hold.
  ASSERT_TRUE(Click(rows[0]->_tglBookmark.Get()));
  ASSERT_TRUE(Click(rows[1]->_tglBookmark.Get()));
  EXPECT_FALSE(rows[1]->_tglBookmark->isOn()) << "the limit is one";
  EXPECT_EQ(dm->CollectionData().ItemBookmarkIdxs(), (std::vector<int64_t>{602}));
  ASSERT_TRUE(Click(page->_tglTaps[4].Get()));
  EXPECT_EQ(Order(page), (std::vector<int64_t>{602}));
}

TEST_F(ui_screens_collection_items, TheExpiryPopupTakesTheEndedCollectionsOutOnceAndDeletesThem) {
  // Registered items are looked up by the item collection index, 65, while the push and the delete
  // request carry the collection index, 605.
  Registered({{605, {1}}});
  ASSERT_TRUE(dm->CollectionData().ItemCollectionRegistedItems().ContainsKey(65));
  auto* w = Open<UIPanel_CollectionBookMain>();
  ASSERT_TRUE(w);
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_CollectionBookItemLimit>();
  ASSERT_TRUE(popup && IsOpen<UIPopup_CollectionBookItemLimit>());
  ASSERT_EQ(popup->_itemGroups->ItemSetupArgList().size(), 1u);
  // Hidden and shown again before it goes: still one request.
  popup->gameObject()->SetActive(false);
  popup->gameObject()->SetActive(true);
  ASSERT_TRUE(Click(popup->_btnConfirm.Get()));
  Tick(3);
  EXPECT_FALSE(dm->CollectionData().ItemCollectionRegistedItems().ContainsKey(65));
  const auto sent = net().Expect<C2S::sNetSend_CollectionPeriodEndDelT>(uint16_t(Send::CollectionPeriodEndDel));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->CollectionType, eNetCollectionType::ITEM);
  EXPECT_EQ(sent->IdxList.Items(), (std::vector<int64_t>{605}));
  net().ExpectNothingMore();
}

TEST_F(ui_screens_collection_items, RegisteringEverySlotFromThePaneCompletesTheRowAndAnnouncesIt) {
  // Uid 11 is 2 steps from the asked +5 and uid 12 only 1, so uid 12 is the copy that is judged.
  // At +6 it still fails: being above the asked step is not enough. Uid 13 is the ring for the
  // second slot.
  Bag({{11, 5001, 1, 3}, {12, 5001, 1, 6}, {13, 5004}});
  auto* page = OpenItemPage();
  ASSERT_TRUE(page);
  auto* blades = RowOf(page, 601);
  ASSERT_TRUE(blades);
  ASSERT_EQ(Text(blades->_txtName.Get()), "Blades (0/2)");
  // Copies at +3 and +6 for a +5 slot: the closer one (+6) is the best, and
  // it does not fit.
  ASSERT_TRUE(Click(blades->_itemIcons[0]->_btnSlot.Get()));
  auto* buttons = page->_itemTooltip->_groupBtn.Get();
  EXPECT_TRUE(buttons->_btnApply->IsDisabledState());
  ASSERT_TRUE(Click(buttons->_btnApply.Get()));
  net().ExpectNothingMore();

  // The ring slot: asked at +0, held at +0; ticking the box skips the
  // question until the next daily reset. The question's cancel registers
  // nothing.
  ASSERT_TRUE(Click(blades->_itemIcons[1]->_btnSlot.Get()));
  ASSERT_TRUE(Click(buttons->_btnApply.Get()));
  ASSERT_TRUE(Consent());
  PressOn(Consent()->_btnAnswers[0].Get());
  EXPECT_FALSE(Consent());
  net().ExpectNothingMore();
  EXPECT_EQ(Text(blades->_txtName.Get()), "Blades (0/2)");
  EXPECT_FALSE(blades->_itemIcons[1]->_imgCompleteMark->enabled());
  const auto first = Register(page, blades->_itemIcons[1].Get(), true);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->CollectionIdx, 601);
  EXPECT_EQ(first->Seq, 1);
  EXPECT_EQ(first->ItemUid1, 13u);
  EXPECT_EQ(first->ItemUid2, 0u);
  EXPECT_EQ(first->SubItemIdx, 0);
  EXPECT_EQ(first->ItemCnt, 1);
  // The stored time is the next reset and not the moment of the tick: at 10:00 on the 1st, 05:00
  // of that day has passed, so the skip lasts until 05:00 on the 2nd.
  EXPECT_EQ(engine::PlayerPrefs::GetString("CollectionItemRegisterItemSkipDay"), "2026-12-02 05:00:00");
  Accept();
  EXPECT_EQ(Text(blades->_txtName.Get()), "Blades (1/2)");
  EXPECT_TRUE(blades->_itemIcons[1]->_imgCompleteMark->enabled());
  EXPECT_FALSE(blades->_itemIcons[0]->_imgCompleteMark->enabled()) << "only the registered slot";
  EXPECT_FALSE(blades->_itemIcons[0]->_imgBlind->enabled());
  EXPECT_EQ(std::count(sound->played.begin(), sound->played.end(), "SE SE_UI_ITEM_COLLECTION_REGIST"), 1);
  EXPECT_FALSE(Shown(page->_itemTooltip.Get())) << "a registration closes the pane";
  EXPECT_FALSE(UIManager::GetWindow<UIPopup_CollectionGrowAchieve>() && IsOpen<UIPopup_CollectionGrowAchieve>());

  // The sword refined to +5 elsewhere: the last slot, without a question.
  Bag({{12, 5001, 1, 5}});
  // Tapping the tab again lists the rows from the changed bag. The row is then looked up anew,
  // since the old cell may show another collection.
  ASSERT_TRUE(Click(page->_tglTaps[0].Get()));
  blades = RowOf(page, 601);
  ASSERT_TRUE(blades);
  ASSERT_TRUE(Click(blades->_itemIcons[0]->_btnSlot.Get()));
  ASSERT_TRUE(Click(page->_itemTooltip->_groupBtn->_btnApply.Get()));
  // The box ticked for the ring covers the sword too, so the request is taken directly, with no
  // dialog to answer.
  EXPECT_FALSE(Consent());
  const auto last = net().Expect<C2S::sNetSend_CollectionItemRegistT>(uint16_t(Send::CollectionItemRegist));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->Seq, 0);
  EXPECT_EQ(last->ItemUid1, 12u);
  Accept();
  EXPECT_EQ(Text(blades->_txtName.Get()), "Blades (complete)");
  Advance(0.3f);
  auto* popup = UIManager::GetWindow<UIPopup_CollectionGrowAchieve>();
  ASSERT_TRUE(popup && IsOpen<UIPopup_CollectionGrowAchieve>());
}

TEST_F(ui_screens_collection_items, EachSlotShowsTheGradeFrameOfItsItem) {
  Atlas("UIAtlas_Icon_Item", {"SPR_Frame_GradeBG_01", "SPR_Frame_GradeBG_02", "SPR_Frame_GradeBG_03"});
  // The ring slot takes a ring (NORMAL) or a shield (MAGIC); the shield is
  // held, and the bows' slot asks for a RARE bow.
  Bag({{13, 5002}});
  auto* page = OpenItemPage();
  ASSERT_TRUE(page);
  Tick(3);
  auto* blades = RowOf(page, 601);
  auto* bows = RowOf(page, 602);
  ASSERT_TRUE(blades && bows);
  // The frame follows the slot's first item. The held shield is MAGIC while the ring slot keeps
  // the NORMAL frame 01, so what the player holds does not change it.
  const struct {
    UISlot_CollectionItemGroupItem* slot;
    const char* frame;
    const char* effect;
  } cases[] = {{blades->_itemIcons[0].Get(), "SPR_Frame_GradeBG_01", "Fx_Grade_01_Normal"},
               {blades->_itemIcons[1].Get(), "SPR_Frame_GradeBG_01", "Fx_Grade_01_Normal"},
               {bows->_itemIcons[0].Get(), "SPR_Frame_GradeBG_03", "Fx_Grade_03_Epic"}};
  for (const auto& c : cases) {
    const engine::Sprite* s = c.slot->_imgGradeBG->sprite();
    // A slot without a sprite gives an empty name, so the case fails with a readable comparison
    // and not on a null pointer.
    EXPECT_EQ(s ? s->name() : std::string(), c.frame) << c.frame;
    ASSERT_TRUE(c.slot->_aniGradeBG);
    EXPECT_EQ(c.slot->_aniGradeBG->LastPlayed(0).state, c.effect);
  }
}

TEST_F(ui_screens_collection_items, ThePanesRefineButtonRefinesTheHeldCopyClosestToTheAskedStep) {
  // Copies at +3 and +6 for a +5 slot, the +6 one locked: the +3 copy is
  // the one to bring up.
  Bag({{11, 5001, 1, 3}, {12, 5001, 1, 6, true}});
  auto* page = OpenItemPage();
  ASSERT_TRUE(page);
  auto* blades = RowOf(page, 601);
  ASSERT_TRUE(blades);
  ASSERT_TRUE(Click(blades->_itemIcons[0]->_btnSlot.Get()));
  auto* buttons = page->_itemTooltip->_groupBtn.Get();
  ASSERT_TRUE(Shown(buttons->_btnRefine.Get()));
  EXPECT_FALSE(buttons->_btnRefine->IsDisabledState());
  ASSERT_TRUE(Click(buttons->_btnRefine.Get()));
  Tick(2);
  auto* refine = UIManager::GetWindow<UIPanel_RefineMain>();
  ASSERT_TRUE(refine && IsOpen<UIPanel_RefineMain>());
  ASSERT_TRUE(refine->_slotEquipItem->ItemData());
  // By distance alone uid 12 would win, 1 step against 2. Being locked it is passed over, which
  // leaves uid 11.
  EXPECT_EQ(refine->_slotEquipItem->ItemData()->Uid(), 11u);
  EXPECT_FALSE(Shown(page->_itemTooltip.Get()));
}

TEST_F(ui_screens_collection_items, ThePanesRefineButtonWithoutAHeldCopySaysSoAndOpensNothing) {
  auto* page = OpenItemPage();
  ASSERT_TRUE(page);
  auto* bows = RowOf(page, 602);
  ASSERT_TRUE(bows);
  ASSERT_TRUE(Click(bows->_itemIcons[0]->_btnSlot.Get()));
  auto* buttons = page->_itemTooltip->_groupBtn.Get();
  ASSERT_TRUE(Shown(buttons->_btnRefine.Get()));
  EXPECT_TRUE(buttons->_btnRefine->IsDisabledState());
  // The history is static and may hold messages from earlier steps. Emptied just before the tap,
  // it lets ElementsAre prove that the tap gave exactly one message, although the button is in its
  // disabled state.
  UISystem_MessagePanel::ShownHistory().clear();
  ASSERT_TRUE(Click(buttons->_btnRefine.Get()));
  Tick(2);
  EXPECT_THAT(UISystem_MessagePanel::ShownHistory(), ::testing::ElementsAre("ERRMSG_REIN_CANNOT_HAVE_ITEM"));
  EXPECT_FALSE(UIManager::GetWindow<UIPanel_RefineMain>() && IsOpen<UIPanel_RefineMain>());
  EXPECT_TRUE(Shown(page->_itemTooltip.Get()));
}

TEST(ui_screens_collection_item_rules, PagesSliceTheRowsAndASizeOfZeroOrLessIsOnePage) {
  struct Case {
    size_t rows;
    int32_t per, page;
    size_t first, count;
    int32_t pages;
  };
  // The page count rounds up: 5 rows at 2 make 3 pages, and page 3 starts at row 4 with 1 row
  // left. A page past the end is not pulled back: page 9 of 3 rows gives first 3 and count 0. No
  // rows still make one page.
  for (const Case& c : std::vector<Case>{{5, 2, 1, 0, 2, 3},
                                         {5, 2, 3, 4, 1, 3},
                                         {4, 2, 2, 2, 2, 2},
                                         {0, 2, 1, 0, 0, 1},
                                         {7, 0, 1, 0, 7, 1},
                                         {7, -3, 1, 0, 7, 1},
                                         {3, 2, 9, 3, 0, 2}}) {
    const auto s = collection::SlicePage(c.rows, c.per, c.page);
    EXPECT_EQ(s.first, c.first) << c.rows << "/" << c.per << " page " << c.page;
    EXPECT_EQ(s.count, c.count) << c.rows << "/" << c.per << " page " << c.page;
    EXPECT_EQ(s.pageCount, c.pages) << c.rows << "/" << c.per << " page " << c.page;
  }
}

TEST(ui_screens_collection_item_rules, TheOrderTakesTheFirstRuleThatSeparatesAndTiesOnlyOnTheIndex) {
  using K = collection::ItemOrderKey;
  const auto key = [](int64_t index) {
    K k;
    k.index = index;
    return k;
  };
  // lowGrade has index 7 and highGrade 6, so only the grade rule can put 7 ahead of 6. The
  // complete key is registrable as well and still must come last, so completeness has to be judged
  // first.
  K complete = key(1), registrable = key(2), substitutable = key(3), holds = key(4), ordered = key(5);
  complete.complete = true;
  complete.registrable = true;
  registrable.registrable = true;
  substitutable.substitutable = true;
  holds.holdsItem = true;
  ordered.orderValue = 9;
  K lowGrade = key(7), highGrade = key(6);
  lowGrade.hasRows = highGrade.hasRows = true;
  lowGrade.firstGrade = eNetGradeType::NORMAL;
  highGrade.firstGrade = eNetGradeType::RARE;
  std::vector<K> keys{complete, highGrade, ordered, lowGrade, holds, substitutable, registrable};
  // IntroSort does not keep equal elements in their input order. The compare function therefore
  // falls back on the index, or tied rows could change places between sorts.
  runtime::IntroSort(std::span<K>(keys), [](const K& a, const K& b) { return collection::CompareItemCollections(a, b); });
  std::vector<int64_t> order;
  for (const auto& k : keys) order.push_back(k.index);
  EXPECT_EQ(order, (std::vector<int64_t>{2, 3, 4, 5, 7, 6, 1}));
  EXPECT_EQ(collection::CompareItemCollections(key(8), key(8)), 0);
  // A grade only counts when both have rows: the index decides otherwise.
  K noRows = key(9);
  EXPECT_LT(collection::CompareItemCollections(highGrade, noRows), 0);
}

TEST(ui_screens_collection_item_rules, TheBestCopyIsTheClosestRefineAndTheEarlierOnATie) {
  const auto copy = [](int32_t refine) { return cItemData::WithRefine(5001, 1, refine); };
  // The results are compared as pointers, so one of the given copies must come back. For +5, the
  // steps 3 and 6 are 2 and 1 away; 4 and 6 are both 1 away, and then the place in the list
  // decides.
  const auto at3 = copy(3), at6 = copy(6), at4 = copy(4);
  EXPECT_EQ(collection::BestCopy({}, 5), nullptr);
  EXPECT_EQ(collection::BestCopy({at3}, 5), at3);
  EXPECT_EQ(collection::BestCopy({at3, at6}, 5), at6);
  EXPECT_EQ(collection::BestCopy({at4, at6}, 5), at4);
  EXPECT_EQ(collection::BestCopy({at6, at4}, 5), at6);
}

// ---- The item search -----------------------------------------------------------------

TEST(ui_screens_item_search_rules, TheHistoryReadsItemNumbersAndKeepsTheLatestChoiceLast) {
  using namespace item_search;
  const auto isItem = [](int64_t i) { return i == 7 || i == 12 || i == 30; };
  // A bad part is left out on its own and the good ones around it stay. Spaces are not trimmed: in
  // the last case each part carries one, so nothing is read.
  const std::vector<std::pair<std::string, std::vector<int64_t>>> reads{
      {"12,7", {12, 7}},
      {"", {}},
      {"7,,x,12,-3,99", {7, 12}},        // not numbers, no such item
      {"123456789012345678901,7", {7}},  // longer than a part may be
      {"12,7,", {12, 7}},
      {" 12,7 ", {}},
  };
  for (const auto& [stored, read] : reads) EXPECT_EQ(ParseHistory(stored, isItem), read) << stored;

  struct Rebuild {
    std::vector<int64_t> kept;
    int64_t choice;
    int32_t limit;
    std::string text;
  };
  // The choice ends up last and the front is cut to the limit: 1, 2, 3, 4 with choice 9 and limit
  // 3 becomes 3, 4, 9. A choice already kept appears once, so 12, 7 with choice 12 becomes 7, 12.
  for (const Rebuild& r : std::vector<Rebuild>{
           {{12, 7}, 12, 5, "7,12"},        // a repeated choice moves to the end
           {{}, 5, 5, "5"},
           {{1, 2, 3, 4}, 9, 3, "3,4,9"},   // the oldest go past the limit
           {{1, 2}, 9, 0, "9"},             // a missing limit keeps the choice
           {{1, 2}, 2, 1, "2"},
       })
    EXPECT_EQ(RebuildHistory(r.kept, r.choice, r.limit), r.text) << r.text;
  EXPECT_EQ(HistoryKey(eSearchPopupType::COLLECTION), "ItemSearchHistory");
  EXPECT_EQ(HistoryKey(eSearchPopupType::AUCTION), "ItemSearchHistoryAUCTION");
}

TEST_F(ui_screens_collection_items, TheSearchFindsEachSlotsFirstItemAndTheChoiceFillsThePage) {
  // The history lives in PlayerPrefs and can outlast a test, so it is removed here and again at
  // the end. A choice left over would fill the empty search checked first.
  engine::PlayerPrefs::DeleteKey("ItemSearchHistory");
  auto* page = OpenItemPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Click(page->_btnSearch.Get()));
  auto* popup = UIManager::GetWindow<UIPopup_ItemSearch>();
  ASSERT_TRUE(popup && popup->IsShow());
  EXPECT_EQ(popup->SearchPopupType(), eSearchPopupType::COLLECTION);
  EXPECT_EQ(Text(popup->_txtNotice.Get()), "UI_POPUP_ITEM_COLLECTION_NONE_SEARCH_TEXT") << "no choice yet";
  EXPECT_TRUE(popup->ShownItems().empty());

  const std::vector<std::pair<std::string, std::vector<int64_t>>> searches{
      {"o", {5001, 5003}},   // Sword, Bow: the slots' first items in table order
      {"R", {5004}},         // Ring; case counts
      {"Shield", {}},        // a slot's second item is not searched
  };
  for (const auto& [text, found] : searches) {
    popup->_itemSearchField->SetText(text);
    EXPECT_EQ(popup->ShownItems(), found) << text;
  }
  EXPECT_EQ(Text(popup->_txtNotice.Get()), "UI_COLLECTION_NOT_SEARCH_ITEM");

  popup->_itemSearchField->SetText("Bow");
  // The list of found items is ready as soon as the text is set, but its cells are given ticks to
  // appear before they are collected and clicked.
  Tick(2);
  std::vector<UISlot_ItemInfo*> cells;
  for (const auto& s : popup->_items->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_ItemInfo*>(s.Get()); c && Shown(c)) cells.push_back(c);
  ASSERT_EQ(cells.size(), 1u) << "the found item's cell";
  UISlot_ItemInfo* bow = cells[0];
  ASSERT_TRUE(Click(bow->_btnSelect.Get()));
  Tick(2);
  EXPECT_FALSE(popup->IsShow()) << "the page closes the popup on its choice";
  EXPECT_EQ(Text(page->_txtSearchItemName.Get()), "Bow");
  EXPECT_EQ(engine::PlayerPrefs::GetString("ItemSearchHistory"), "5003");

  // Opened again, the empty search shows the choice.
  ASSERT_TRUE(Click(page->_btnSearch.Get()));
  EXPECT_TRUE(popup->IsShow());
  EXPECT_EQ(Text(popup->_txtNotice.Get()), "");
  EXPECT_EQ(popup->ShownItems(), std::vector<int64_t>{5003});
  // The field takes another text first, so that emptying it is a real change and the search has to
  // go back to the history.
  popup->_itemSearchField->SetText("o");
  popup->_itemSearchField->SetText("");
  EXPECT_EQ(popup->ShownItems(), std::vector<int64_t>{5003}) << "an emptied search shows the history again";
  engine::PlayerPrefs::DeleteKey("ItemSearchHistory");
}

// A slot key the request cannot carry still ends the tap with a refusal.
TEST_F(ui_screens_collection_items, ASlotKeyBeyondTheRecordIsRefusedNotDropped) {
  // The callback must run inside the call, since the answers are read without a tick or a server
  // reply. A silent drop would leave the list empty, and a doubled answer would fail as well.
  std::vector<eNetResultType> answers;
  UIPanel_CollectionBookMain::SendPkt_RegisterCollectionItem(
      601, 300, 11, 0, 0, 1, [&](eNetResultType r) { answers.push_back(r); });
  EXPECT_EQ(answers, std::vector<eNetResultType>{eNetResultType::FAIL});
}

}  // namespace
