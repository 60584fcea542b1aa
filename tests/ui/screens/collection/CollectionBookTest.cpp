// The collection book as the player meets it: opened from its template on
// the "collection" pack, with the trophy stock and registrations coming
// through the game server's pushes and the registrations sent through the
// real network manager.
#include "tests/ui/screens/support/ScreenBed.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "messages/c2s/Collection_records.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/ItemRecords_records.h"
#include "state/cCollectionData.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"

namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;

// The fixture the tests below share. Server messages go in through its push helpers, the client's
// own requests are read back with net().Expect, and results are checked twice: in the model behind
// dm and in the texts, marks and gauges of the widgets. Googletest creates a fresh fixture and
// runs SetUp for every test.
class ui_screens_collection : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "collection"; }
  // The base SetUp has to run first, because dm, clocks and net() used after it come from the base
  // class.
  void SetUp() override {
    ScreenBed::SetUp();
    // As the start mode does once the tables are loaded: the collection
    // indexes are built with the client state's reset.
    dm->InitializeData();
    // Expected dates depend on this fixed moment: at 10:00 on 1 December the next 05:00 reset is
    // on 2 December, which is the skip date the register-all test reads back.
    clocks.SetUtc(Arvelin::Extensions::ToDateTimeUtc("2026-12-01 10:00:00"));
    net();
  }

  // The held trophies, as the server lists the goods outside the bag.
  void Trophies(std::initializer_list<std::pair<int64_t, int64_t>> counts) {
    // One entry is sent per pair, a count of zero included, so a test can state "none held"
    // explicitly instead of leaving the trophy out.
    C2S::sNetRecv_NtfyNonInventoryListT list;
    for (const auto& [item, count] : counts) {
      auto e = std::make_shared<NetPacket::sNetItemIdxCntT>();
      e->ItemIdx = item;
      e->ItemCnt = count;
      list.List.push_back(e);
    }
    // Push takes a plain number for the message id, so the compiler cannot check that the id and
    // the packet struct belong together. Keep the two in step when copying a helper.
    net().Push(uint16_t(Recv::NtfyNonInventoryList), list);
  }
  // The collection push: a collection's registered levels, one per trophy.
  void Registered(std::initializer_list<std::pair<int64_t, std::vector<uint16_t>>> collections) {
    // Levels are positional: {401, {1, 0}} puts the first trophy of collection 401, 9001, at level
    // 1 and its second at level 0. The vector therefore needs the collection's own trophy order.
    C2S::sNetRecv_NtfyCollectionListT list;
    for (const auto& [index, levels] : collections) {
      auto e = std::make_shared<NetPacket::sNetCollectionInfoT>();
      e->CollectionIdx = index;
      e->Data = levels;
      list.Data.push_back(e);
    }
    net().Push(uint16_t(Recv::NtfyCollectionList), list);
  }
  // R cannot be deduced from the arguments, so the caller names the reply struct and passes its id
  // separately; the two must match. Only Result is filled in, the other fields keep their
  // defaults. The two ticks let the client act on the reply before the caller checks anything.
  template <class R>
  void Answer(Recv id, eNetResultType result) {
    R reply;
    reply.Result = result;
    net().Reply(uint16_t(id), reply);
    Tick(2);
  }

  // A hero gained in play (the acquisition push), marked new for the book.
  void Acquire(uint64_t uid, int64_t index) {
    // Unlike a hero set up through state, one gained this way moves its group to the front of the
    // hero page, which is why the ordering test uses both.
    C2S::sNetRecv_NtfyCharacterAcquireT pkt;
    auto e = std::make_shared<NetPacket::sNetCharacterBaseInfoT>();
    e->Uid = uid;
    e->Idx = index;
    e->Level = 1;
    e->BestLevel = 1;
    pkt.CharList.push_back(e);
    net().Push(uint16_t(Recv::NtfyCharacterAcquire), pkt);
  }
  // A hero collection's growth total reported by the server.
  void Grown(int64_t collection, eNetCollectionGrowType type, int32_t point) {
    // Data is a single shared pointer, so it has to be allocated before its fields are set. The
    // point value is the total reached so far, not an increment: 20 means both LEVEL steps of
    // collection 101 are reached.
    C2S::sNetRecv_NtfyCollectionHeroGrowUpdateT pkt;
    pkt.Data = std::make_shared<NetPacket::sNetCollectionGrowInfoT>();
    pkt.Data->CollectionIdx = collection;
    pkt.Data->GrowType = type;
    pkt.Data->GrowPoint = point;
    net().Push(uint16_t(Recv::NtfyCollectionHeroGrowUpdate), pkt);
  }
  // Titles come back in display order, since Cells sorts by position; the ordering and filter
  // checks compare the whole vector.
  static std::vector<std::string> GroupTitles(UIEntry_HeroCollectionPage* page) {
    std::vector<std::string> out;
    for (auto* g : Cells<UISlot_CollectionHeroGroup>(page->_groupItems.Get())) out.push_back(Text(g->_txtTitle.Get()));
    return out;
  }

  UIPanel_CollectionBookMain* OpenBook() {
    // The ASSERT macros need a function returning void, so a failed opening is recorded with
    // EXPECT and the pointer, possibly null, still goes back to the caller.
    auto* w = Open<UIPanel_CollectionBookMain>();
    EXPECT_TRUE(w && IsOpen<UIPanel_CollectionBookMain>());
    return w;
  }
  static UIEntry_BookCoverInfo* Cover(UIPanel_CollectionBookMain* w, eCollectionType type) {
    // The covers lie in enum order and the enum's book types start at 1, hence the minus one: type
    // 1 is cover 0. A value of 0 would wrap to a huge size_t, and at() would throw rather than
    // read outside the vector.
    return w->Books().at(static_cast<size_t>(type) - 1).Get();
  }
  // Collects the cells of one type that are shown at the moment of the call. Cells of another type
  // fail the cast and hidden ones are skipped; a null list gives an empty vector. Fetch the cells
  // again after a list changes, since a widget may then stand for another row.
  template <class Cell>
  static std::vector<Cell*> Cells(UILoopScrollRect* list) {
    std::vector<Cell*> out;
    if (!list) return out;
    for (const auto& s : list->ViewItemList())
      if (auto* c = dynamic_cast<Cell*>(s.Get()); c && Shown(c)) out.push_back(c);
    // The view list's own order is not relied on: sibling index gives the order in the hierarchy,
    // so index 0 is the first row of the page.
    std::sort(out.begin(), out.end(),
              [](auto* a, auto* b) { return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex(); });
    return out;
  }
  // Finds the cell by the name it displays. Null means no shown cell carries that name, so callers
  // assert the result before using it.
  UISlot_CollectionMonsterItem* MonsterCell(UIPanel_CollectionBookMain* w, const std::string& name) {
    for (auto* c : Cells<UISlot_CollectionMonsterItem>(w->_monsterCollectionPage->_monsters.Get()))
      if (Text(c->_txtName.Get()) == name) return c;
    return nullptr;
  }
  // What a tap on the widget reaches instead, for a failed tap's message.
  static std::string Covering(const engine::Component* widget) {
    // Raycasts at the widget's centre and walks from the object hit up to the root, putting each
    // name in front. The result reads from the root down and ends in a slash, such as
    // "Root/Panel/Button/".
    const auto hit = engine::EventSystem::Raycast(engine::UITestDriver::ScreenCenter(widget->gameObject()));
    std::string path;
    for (auto* t = hit.gameObject.IsAlive() ? hit.gameObject->transform() : nullptr; t; t = t->parent())
      path = t->gameObject()->name() + "/" + path;
    return path.empty() ? "(nothing)" : path;
  }
  // The consent dialog's check box lies over its buttons in the headless
  // template: its buttons are pressed on.
  static void PressOn(engine::Component* button) {
    // The clock moves by kClickGap first, so that presses in a row are spaced apart. Press is
    // given the object itself, so what lies over the button at that point of the screen does not
    // matter.
    Advance(kClickGap);
    engine::UITestDriver::Press(button->gameObject());
    Tick();
  }
  // GetWindow can return a window that exists but is not showing, so visibility is tested as well.
  // Null therefore means "no consent dialog on screen", and the tests use it both ways.
  static UIPopup_Common_Consent* Consent() {
    auto* c = UIManager::GetWindow<UIPopup_Common_Consent>();
    return c && c->IsShow() ? c : nullptr;
  }
  static UIPopup_CollectionGrowAchieve* GrowPopup() {
    auto* p = UIManager::GetWindow<UIPopup_CollectionGrowAchieve>();
    return p && IsOpen<UIPopup_CollectionGrowAchieve>() ? p : nullptr;
  }
  // Reads the arguments the rows were set up with, not the cell widgets, so rows without a visible
  // cell are included. The first argument that converts to a string is taken; a row with none
  // still adds an entry, which keeps the result as long as the list.
  static std::vector<std::string> Lines(UILoopScrollRect* list) {
    std::vector<std::string> out;
    for (const auto& row : list->ItemSetupArgList()) {
      std::string text;
      for (const auto& a : row)
        if (a.TryGet(text)) break;
      out.push_back(text);
    }
    return out;
  }

  // One level of trophy 9001 registered, the collection push and the reply
  // in the given order.
  void RegisterOneLevel(bool pushFirst) {
    // An ASSERT that fails in here leaves only this helper, not the calling test. Both callers
    // consist of this one call, so nothing runs on with half-finished state.
    state.Hero(1, 1001).Apply();
    Trophies({{9001, 5}, {9002, 0}});
    auto* w = OpenBook();
    ASSERT_TRUE(Click(Cover(w, eCollectionType::MONSTER)->_btnCover.Get()));
    EXPECT_EQ(Text(w->_txtTitle.Get()), "Monster book");
    auto* page = w->_monsterCollectionPage.Get();
    ASSERT_TRUE(Shown(page));
    ASSERT_TRUE(page->CurBasicCollectionRecord());
    EXPECT_EQ(page->CurBasicCollectionRecord()->COLLECTION_INDEX, 401);
    auto* slot = MonsterCell(w, "MON_7001");
    ASSERT_TRUE(slot);
    // The text is stock over need: 5 held, 2 needed for level 1. The alarm mark is on because the
    // stock suffices.
    EXPECT_EQ(Text(slot->_txtRegistCnt.Get()), "5/2");
    EXPECT_EQ(Text(slot->_txtCurLv.Get()), "Lv.0");
    EXPECT_EQ(Text(slot->_txtNextLv.Get()), "Lv.1");
    EXPECT_TRUE(slot->_imgAlarmMark->enabled());

    // Worked out before the tap, because a tap that lands elsewhere may change what is on screen
    // and the message would then name the wrong object.
    const std::string reached = Covering(slot->_btnRegist.Get());
    ASSERT_TRUE(Click(slot->_btnRegist.Get())) << "the tap reaches " << reached;
    const auto sent = net().Expect<C2S::sNetSend_CollectionMonsterRegistT>(uint16_t(Send::CollectionMonsterRegist));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->CollectionIdx, 401);
    EXPECT_EQ(sent->ItemIdx, 9001);
    // Exactly one of the two Registered calls runs, so each order delivers the same push and the
    // same reply, and the checks below hold for both.
    if (pushFirst) Registered({{401, {1, 0}}});
    Answer<C2S::sNetRecv_CollectionMonsterRegistT>(Recv::CollectionMonsterRegist, eNetResultType::SUCCESS);
    if (!pushFirst) Registered({{401, {1, 0}}});
    Tick(2);

    // The model keys the registered levels by 41, while the messages and the page's record use
    // 401. Mixing up the two numbers would look up the wrong entry.
    const auto& levels = dm->CollectionData().MonsterCollectionRegisterItems().At(41);
    EXPECT_EQ(levels.At(9001), 1);
    // Trophy 9001 starts with three open levels and registration removes the reached one. Handling
    // both the push and the reply as a level gain would leave one record here instead of two.
    const auto& open = TableManager::monsterCollectionRecords().At(9001);
    ASSERT_EQ(open.size(), 2u) << "one remaining level dropped, not two";
    EXPECT_EQ(open.front()->MONSTER_COLLECTION_LEVEL, 2);
    slot = MonsterCell(w, "MON_7001");
    ASSERT_TRUE(slot);
    EXPECT_EQ(Text(slot->_txtCurLv.Get()), "Lv.1");
    // No new stock is pushed after the registration, so the client has taken the cost off itself:
    // 5 - 2 = 3 left, and level 2 needs 3.
    EXPECT_EQ(Text(slot->_txtRegistCnt.Get()), "3/3");
    // One level of 9001 plus none of the second trophy gives 1 of 4; the register-all test has
    // both at level 1 and reads 2/4.
    EXPECT_EQ(Text(page->_txtCompleteGaugeVal.Get()), "1/4");
    // Counting the sound catches a level-up handled twice even where the final numbers agree.
    EXPECT_EQ(std::count(sound->played.begin(), sound->played.end(), "SE SE_UI_MONSTER_COLLECTION_LEVEL_UP"), 1);
    // The region reached its first growth step: the book announces it.
    Advance(0.3f);
    auto* popup = GrowPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Text(popup->_txtTitle.Get()), "Monster book complete");
    EXPECT_EQ(Text(popup->_txtCollectionType.Get()), "Forest");
    // The popup's lines end in a line break, unlike those of the buff total popup, so the expected
    // strings differ between the two lists.
    EXPECT_EQ(Lines(popup->_abilityItems.Get()), (std::vector<std::string>{"HP +10\n"}));
  }
};

// Heroes 1001 and 1002 complete one group, and level 1 of trophy 9001 reaches the first growth
// step of region 401. These two feed the counts, the gauge and the stat total below.
TEST_F(ui_screens_collection, TheLobbyCountsEachBookAndTheGaugeAndTotalsFollowTheModel) {
  state.Hero(1, 1001).Hero(2, 1002).Apply();
  Registered({{401, {1, 0}}});
  auto* w = OpenBook();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->IsLobbyShown());
  EXPECT_EQ(Text(w->_txtTitle.Get()), "Collection");
  const auto counts = [&](eCollectionType t) {
    auto* c = Cover(w, t);
    return std::make_pair(c->HaveCnt(), c->TotalCnt());
  };
  EXPECT_EQ(counts(eCollectionType::HERO), std::make_pair(1, 3));
  // The period-limited collection ended: one item collection counts.
  EXPECT_EQ(counts(eCollectionType::ITEM), std::make_pair(0, 1));
  EXPECT_EQ(counts(eCollectionType::PET), std::make_pair(0, 15));
  // The region without growth rows counts as complete.
  EXPECT_EQ(counts(eCollectionType::MONSTER), std::make_pair(1, 3));
  // (1 hero + 1 monster growth level) over (3 + 15 + 1 + 4 growth rows).
  EXPECT_EQ(Text(w->_txtCollectionValue.Get()), "8.70%");
  // The text is rounded, 2 / 23 = 0.08696 shown as 8.70%, while the gauge keeps the plain ratio
  // and is compared with a tolerance.
  EXPECT_NEAR(w->_collectionGauge->value(), 2.0f / 23.0f, 1e-6f);

  ASSERT_TRUE(Click(w->_btnBuffTotalInfo.Get()));
  auto* stats = UIManager::GetWindow<UIPopup_CollectionBuffInfo>();
  ASSERT_TRUE(stats && IsOpen<UIPopup_CollectionBuffInfo>());
  EXPECT_EQ(Text(stats->_txtTitle.Get()), "UI_TOTAL_STATUS_EFFECT_TOP");
  // The HP +10 is the growth step of region 401, the same bonus RegisterOneLevel sees announced
  // for this registration.
  EXPECT_EQ(Lines(stats->_buffItems.Get()), (std::vector<std::string>{"HP +10"}));
  ASSERT_TRUE(Click(stats->_btnBG.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_CollectionBuffInfo>());
}

// Walks down from lobby to hero page to group detail and back up again, checking at every step
// that the level being left is hidden and the title is restored.
TEST_F(ui_screens_collection, BackStepsOneLevelPerPress) {
  state.Hero(1, 1001).Hero(2, 1002).Apply();
  auto* w = OpenBook();
  ASSERT_TRUE(w);
  ASSERT_TRUE(Click(Cover(w, eCollectionType::HERO)->_btnCover.Get()));
  auto* heroPage = w->_heroCollectionPage.Get();
  ASSERT_TRUE(Shown(heroPage));
  EXPECT_FALSE(w->IsLobbyShown());
  EXPECT_EQ(Text(heroPage->_txtItemCnt.Get()), "1 / 3");
  const auto groups = Cells<UISlot_CollectionHeroGroup>(heroPage->_groupItems.Get());
  ASSERT_EQ(groups.size(), 3u);
  // Plain order: the higher order value, then the lower index.
  EXPECT_EQ(Text(groups[0]->_txtTitle.Get()), "HG_3");
  EXPECT_EQ(Text(groups[1]->_txtTitle.Get()), "HG_1");
  EXPECT_TRUE(groups[1]->IsComplete());
  EXPECT_EQ(Text(groups[2]->_txtSliderVal.Get()), "0%");

  // The filter: complete groups only, then incomplete ones.
  heroPage->_btnFillter->SetValue(1);
  Tick();
  EXPECT_EQ(GroupTitles(heroPage), (std::vector<std::string>{"HG_1"}));
  heroPage->_btnFillter->SetValue(2);
  Tick();
  EXPECT_EQ(GroupTitles(heroPage), (std::vector<std::string>{"HG_3", "HG_2"}));
  heroPage->_btnFillter->SetValue(0);
  Tick();
  ASSERT_EQ(GroupTitles(heroPage), (std::vector<std::string>{"HG_3", "HG_1", "HG_2"}));
  // The cells are fetched again because the filter changed the list since groups was taken.
  // Position 1 is HG_1 in the order just asserted.
  auto* complete = Cells<UISlot_CollectionHeroGroup>(heroPage->_groupItems.Get()).at(1);
  // Here the streamed message is evaluated only when the tap has failed, so Covering costs nothing
  // on success.
  ASSERT_TRUE(Click(complete->_btnDetail.Get())) << "the tap reaches " << Covering(complete->_btnDetail.Get());
  auto* detail = w->_heroGroupDetailPage.Get();
  EXPECT_TRUE(Shown(detail));
  EXPECT_FALSE(Shown(heroPage));
  EXPECT_EQ(Text(detail->_txtTitle.Get()), "HG_1");

  PressBackKey();
  EXPECT_TRUE(Shown(heroPage));
  EXPECT_FALSE(Shown(detail));
  EXPECT_EQ(Text(w->_txtTitle.Get()), "Hero book");
  PressBackKey();
  EXPECT_TRUE(w->IsLobbyShown());
  EXPECT_FALSE(Shown(heroPage));
  EXPECT_EQ(Text(w->_txtTitle.Get()), "Collection");

  ASSERT_TRUE(Click(Cover(w, eCollectionType::MONSTER)->_btnCover.Get()));
  EXPECT_TRUE(Shown(w->_monsterCollectionPage.Get()));
  // The on-screen back button follows the same ladder as the key: from a page it returns to the
  // lobby and leaves the window open. The back key pressed in the lobby then closes the book.
  ASSERT_TRUE(Click(w->_btnBack.Get()));
  EXPECT_TRUE(w->IsLobbyShown());
  EXPECT_TRUE(IsOpen<UIPanel_CollectionBookMain>());
  PressBackKey();
  EXPECT_FALSE(IsOpen<UIPanel_CollectionBookMain>());
}

// The push already carries level 1 when the reply arrives, so the reply must not count the same
// registration again.
TEST_F(ui_screens_collection, ARegistrationRaisesTheLevelOnceWhenThePushComesFirst) { RegisterOneLevel(true); }

// The opposite order: the push arrives after the success reply and states level 1 as a total, so
// applying it must not add a second level or drop a second open record.
TEST_F(ui_screens_collection, ARegistrationRaisesTheLevelOnceWhenTheReplyComesFirst) { RegisterOneLevel(false); }

TEST_F(ui_screens_collection, ARefusedRegistrationShowsTheErrorAndChangesNothing) {
  // Trophy 9002 is left out of the list, so it has no stock; that is what disables its button
  // further down.
  Trophies({{9001, 5}});
  auto* w = OpenBook();
  ASSERT_TRUE(Click(Cover(w, eCollectionType::MONSTER)->_btnCover.Get()));
  auto* slot = MonsterCell(w, "MON_7001");
  ASSERT_TRUE(slot);
  ASSERT_TRUE(Click(slot->_btnRegist.Get()));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_CollectionMonsterRegistT>(uint16_t(Send::CollectionMonsterRegist)));
  Answer<C2S::sNetRecv_CollectionMonsterRegistT>(Recv::CollectionMonsterRegist, eNetResultType::NOT_ENOUGH_ITEM_COUNT);
  // The key itself must be absent: a refusal may not even create an entry for the collection, let
  // alone a level. The three open levels of 9001 stay as well, against two after a success.
  EXPECT_FALSE(dm->CollectionData().MonsterCollectionRegisterItems().ContainsKey(41));
  EXPECT_EQ(TableManager::monsterCollectionRecords().At(9001).size(), 3u);
  EXPECT_EQ(Text(slot->_txtCurLv.Get()), "Lv.0");

  // Not enough of the other trophy: the disabled-looking button explains.
  auto* other = MonsterCell(w, "MON_7002");
  ASSERT_TRUE(other);
  // The disabled state is one of looks only: the button still takes the tap, answers with a
  // message strip and sends no request.
  EXPECT_TRUE(other->_btnRegist->IsDisabledState());
  ASSERT_TRUE(Click(other->_btnRegist.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_MONSTER_COLLECTION_NOT_LEVEL_UP");
  // The first request was taken by Expect above, so anything found here would come from the tap on
  // the disabled button.
  net().ExpectNothingMore();
}

// Each stock just covers the first level of its trophy: 2 of 9001, 1 of 9002 and 1 of 9003. The
// first two belong to region 401 and the third to 402, so one press raises two regions.
TEST_F(ui_screens_collection, RegisterAllAsksOnceADayAndAnnouncesEveryRisenRegion) {
  Trophies({{9001, 2}, {9002, 1}, {9003, 1}});
  auto* w = OpenBook();
  EXPECT_TRUE(Cover(w, eCollectionType::MONSTER)->ShowAlarmMark());
  ASSERT_TRUE(Click(Cover(w, eCollectionType::MONSTER)->_btnCover.Get()));
  auto* page = w->_monsterCollectionPage.Get();
  EXPECT_FALSE(page->_btnAllLevelUP->IsDisabledState());
  EXPECT_TRUE(page->_imgLvUpAlarmMark->enabled());

  // Cancelling sends nothing; the dialog's left button closes without
  // reporting its box.
  ASSERT_TRUE(Click(page->_btnAllLevelUP.Get()));
  auto* notice = Consent();
  ASSERT_TRUE(notice);
  EXPECT_EQ(Text(notice->_txtContents.Get()), "UI_POPUP_MONSTER_COLLECTION_REGISTER_DELETE_NOTI");
  // The box is ticked on purpose before cancelling: no skip date may be stored unless the dialog
  // is confirmed.
  notice->_tglCheckBox->SetIsOn(true);
  PressOn(notice->_btnAnswers[0].Get());
  EXPECT_FALSE(Consent());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("CollectionItemRegisterMonsterItemSkipDay"));
  net().ExpectNothingMore();

  // Ticked and confirmed: skipped until the next daily reset.
  ASSERT_TRUE(Click(page->_btnAllLevelUP.Get()));
  notice = Consent();
  ASSERT_TRUE(notice);
  notice->_tglCheckBox->SetIsOn(true);
  // Answer 2 confirms, answer 0 cancels. The box has to be ticked before this press, because
  // confirming closes the dialog and stores the date.
  PressOn(notice->_btnAnswers[2].Get());
  EXPECT_FALSE(Consent());
  EXPECT_EQ(engine::PlayerPrefs::GetString("CollectionItemRegisterMonsterItemSkipDay"), "2026-12-02 05:00:00");
  const auto sent = net().Expect<C2S::sNetSend_CollectionMonsterRegistAllT>(uint16_t(Send::CollectionMonsterRegistAll));
  ASSERT_TRUE(sent);
  // One request carries the trophies of both regions, listed by trophy and not by collection.
  EXPECT_EQ(sent->IdxList.Items(), (std::vector<int64_t>{9001, 9002, 9003}));
  Registered({{401, {1, 1}}, {402, {1}}});
  Answer<C2S::sNetRecv_CollectionMonsterRegistAllT>(Recv::CollectionMonsterRegistAll, eNetResultType::SUCCESS);
  // The 2 held of trophy 9001 went into level 1, leaving 0 against the 3 needed next. With nothing
  // left to register, the button and its mark both turn off.
  EXPECT_TRUE(page->_btnAllLevelUP->IsDisabledState());
  EXPECT_FALSE(page->_imgLvUpAlarmMark->enabled());
  EXPECT_EQ(Text(page->_txtCompleteGaugeVal.Get()), "2/4");

  // The popup appears some frames later, so the wait is bounded: if it never comes, the assertion
  // below fails instead of the test hanging. The extra tick gives the popup a frame to fill its
  // list.
  for (int i = 0; i < 30 && !GrowPopup(); ++i) Tick();
  Tick();
  auto* popup = GrowPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Text(popup->_txtTitle.Get()), "Monster book complete");
  // One popup covers both regions: the first is named and the rest counted, and their HP gains are
  // merged into the single line checked next.
  EXPECT_EQ(Text(popup->_txtCollectionType.Get()), "Forest and 1 more");
  EXPECT_EQ(Lines(popup->_abilityItems.Get()), (std::vector<std::string>{"HP +15\n"}));
  // The first press ends the reveal, the second closes.
  ASSERT_TRUE(popup->_abilityItems->IsPlayAnim());
  // The animation must still be running at this press. Had it ended already, this press would
  // close the popup and the check that it is still open would fail.
  ASSERT_TRUE(engine::UITestDriver::Click(popup->_btnClose->gameObject()));
  Tick();
  EXPECT_TRUE(GrowPopup());
  EXPECT_FALSE(popup->_abilityItems->IsPlayAnim());
  ASSERT_TRUE(Click(popup->_btnClose.Get()));
  EXPECT_FALSE(GrowPopup());

  // More stock the same day: the press sends at once.
  Trophies({{9001, 5}});
  // The page is left and entered again so that the checks below read a page opened after the new
  // stock arrived.
  PressBackKey();
  ASSERT_TRUE(Click(Cover(w, eCollectionType::MONSTER)->_btnCover.Get()));
  EXPECT_FALSE(page->_btnAllLevelUP->IsDisabledState());
  ASSERT_TRUE(Click(page->_btnAllLevelUP.Get()));
  EXPECT_FALSE(Consent());
  const auto again = net().Expect<C2S::sNetSend_CollectionMonsterRegistAllT>(uint16_t(Send::CollectionMonsterRegistAll));
  ASSERT_TRUE(again);
  // Only 9001 qualifies now: it stands at level 1, and the 5 held cover the 3 needed for level 2.
  EXPECT_EQ(again->IdxList.Items(), (std::vector<int64_t>{9001}));
  Answer<C2S::sNetRecv_CollectionMonsterRegistAllT>(Recv::CollectionMonsterRegistAll, eNetResultType::NOT_ENOUGH_ITEM_COUNT);
  EXPECT_EQ(dm->CollectionData().MonsterCollectionRegisterItems().At(41).At(9001), 1) << "a refusal changes nothing";

  // A day later the reset time has passed: the question comes back.
  clocks.AdvanceUtc(runtime::TimeSpan::FromDays(1));
  ASSERT_TRUE(Click(page->_btnAllLevelUP.Get()));
  EXPECT_TRUE(Consent());
  net().ExpectNothingMore();
}

// Group 2 is completed by an acquired hero and group 1 has reached growth steps, so the two
// reasons for moving a group forward can be told apart in a single list.
TEST_F(ui_screens_collection, TheHeroPageOrdersNewHeroesThenAlarmsAndShowsGrowth) {
  state.Hero(1, 1001).Hero(2, 1002).Apply();
  Acquire(3, 1003);
  Grown(101, eNetCollectionGrowType::LEVEL, 20);
  auto* w = OpenBook();
  EXPECT_TRUE(Cover(w, eCollectionType::HERO)->ShowAlarmMark());
  // The growth reached two steps: the UI manager's check announces them.
  for (int i = 0; i < 30 && !GrowPopup(); ++i) Tick();
  auto* popup = GrowPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Text(popup->_txtTitle.Get()), "Hero book complete");
  EXPECT_EQ(Text(popup->_txtCollectionType.Get()), "HG_1");
  // The two steps are summed into one line. Ten points alone give HP +50 in the field test below,
  // so the second step adds 60.
  EXPECT_EQ(Lines(popup->_abilityItems.Get()), (std::vector<std::string>{"HP +110\n"}));
  // Time passes first so that the lines are fully revealed; otherwise a single click would end the
  // reveal and leave the popup open.
  Advance(1.0f);
  ASSERT_TRUE(Click(popup->_btnClose.Get()));
  EXPECT_FALSE(GrowPopup());

  ASSERT_TRUE(Click(Cover(w, eCollectionType::HERO)->_btnCover.Get()));
  auto* page = w->_heroCollectionPage.Get();
  EXPECT_EQ(Text(page->_txtItemCnt.Get()), "2 / 3");
  // The new hero 1003 completes group 2 and puts it first.
  EXPECT_EQ(GroupTitles(page), (std::vector<std::string>{"HG_2", "HG_3", "HG_1"}));
  const auto groups = Cells<UISlot_CollectionHeroGroup>(page->_groupItems.Get());
  ASSERT_EQ(groups.size(), 3u);
  // A complete group's dot follows its growth alarm only, not its new hero.
  EXPECT_FALSE(groups[0]->_imgRedDot->enabled());
  // Group 1: both LEVEL steps of 5 rows reached.
  EXPECT_EQ(Text(groups[2]->_txtSliderVal.Get()), "40%");
  EXPECT_NEAR(groups[2]->_sliderGauge->value(), 0.4f, 1e-6f);
  EXPECT_TRUE(groups[2]->_imgRedDot->enabled()) << "its growth alarm";

  // Leaving the page forgets the new heroes; the growth alarm orders the
  // next opening of the book.
  PressBackKey();
  // The new-hero list lives in the shared model, not in the page, so clearing it there is what
  // changes the order at the next opening.
  EXPECT_TRUE(dm->CollectionData().AcquireHeroIdxs().empty());
  PressBackKey();
  ASSERT_FALSE(IsOpen<UIPanel_CollectionBookMain>());
  w = OpenBook();
  ASSERT_TRUE(Click(Cover(w, eCollectionType::HERO)->_btnCover.Get()));
  // With no new heroes left, the growth alarm alone puts HG_1 first; the other two fall back to
  // the plain order, HG_3 before HG_2.
  EXPECT_EQ(GroupTitles(w->_heroCollectionPage.Get()), (std::vector<std::string>{"HG_1", "HG_3", "HG_2"}));

  // The detail page's level tab: the summed levels over the top step.
  const auto first = Cells<UISlot_CollectionHeroGroup>(w->_heroCollectionPage->_groupItems.Get());
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(Click(first[0]->_btnDetail.Get()));
  auto* detail = w->_heroGroupDetailPage.Get();
  // The two values agree by chance: 2 is the summed level of two level 1 heroes, and also the
  // number of growth steps reached.
  EXPECT_EQ(detail->TotalCurLv(), 2);
  EXPECT_EQ(detail->TotalGrowLvCnt(), 2);
  EXPECT_EQ(Lines(detail->_buffs.Get()), (std::vector<std::string>{"HP +110"}));
  EXPECT_TRUE(detail->_imgAlarmMarks[0]->enabled());
  // Alarm mark 0 belongs to tab 1, so the mark and tab indices are one apart: opening tab 1 is
  // what switches mark 0 off.
  PressOn(detail->_tglTaps[1].Get());
  EXPECT_EQ(Text(detail->_txtSliderGauge.Get()), "2/20");
  // The label and the gauge differ on purpose: the label adds up the heroes' present levels, 1 + 1
  // of 20, while the gauge is full because the reported total of 20 has reached the top step.
  EXPECT_NEAR(detail->_gaugeSlider->value(), 1.0f, 1e-6f);
  EXPECT_FALSE(detail->_imgAlarmMarks[0]->enabled());
  EXPECT_FALSE(dm->CollectionData().IsAcquireHeroAbility()) << "opening the tab marks the steps seen";
  EXPECT_EQ(detail->_statusItems->ItemSetupArgList().size(), 2u);
}

// Covers the skill sum: a repeated skill counts each time, while locked stances and skills above
// the hero's level do not count.
TEST_F(ui_screens_collection, TheDetailPageCountsASkillOncePerStanceSlotThatNamesIt) {
  // Hero 1001 at level 5: stance 501 names skill 601 twice and 602 once,
  // stance 502 names 601 once, the locked 503 counts nothing; 603 needs
  // level 50.
  state.Hero(1, 1001, 5);
  // Last() is the hero just added, so its stances and skills are filled in before hero 1002 is
  // added and before Apply passes the set on.
  auto& hero = state.Last();
  // Only the first element spells out the pair type; the braces after it take that type from the
  // deduced list.
  for (const auto& [stance, locked] : {std::pair<int64_t, bool>{501, false}, {502, false}, {503, true}}) {
    auto st = std::make_shared<NetPacket::sNetStanceInfoT>();
    st->StanceIdx = stance;
    st->IsLock = locked;
    hero.StanceList.push_back(st);
  }
  for (const auto& [skill, level] : {std::pair<int64_t, int16_t>{601, 3}, {602, 2}, {603, 4}}) {
    auto sk = std::make_shared<NetPacket::sNetSkillBaseT>();
    sk->Idx = skill;
    sk->Level = level;
    hero.ActiveSkillList.push_back(sk);
  }
  state.Hero(2, 1002, 7).Apply();
  auto* w = OpenBook();
  ASSERT_TRUE(Click(Cover(w, eCollectionType::HERO)->_btnCover.Get()));
  const auto groups = Cells<UISlot_CollectionHeroGroup>(w->_heroCollectionPage->_groupItems.Get());
  ASSERT_EQ(groups.size(), 3u);
  ASSERT_EQ(Text(groups[1]->_txtTitle.Get()), "HG_1");
  ASSERT_TRUE(Click(groups[1]->_btnDetail.Get()));
  auto* detail = w->_heroGroupDetailPage.Get();
  // The hero levels are simply added: 5 + 7.
  EXPECT_EQ(detail->TotalCurLv(), 12);
  // (3 + 3 + 2) + 3.
  EXPECT_EQ(detail->TotalSkillLv(), 11);
  PressOn(detail->_tglTaps[2].Get());
  // The sum is not cut off at the top step: 11 is shown against 5.
  EXPECT_EQ(Text(detail->_txtSliderGauge.Get()), "11/5");
  // The group has costume steps: its tab is there.
  EXPECT_TRUE(Shown(detail->_tglTaps[3].Get()));
  // The artifact tab shows each hero's own artifact on its card.
  PressOn(detail->_tglTaps[4].Get());
  const auto cards = Cells<UISlot_CollectionCharCardInfo>(detail->_heros.Get());
  ASSERT_EQ(cards.size(), 2u);
  // The cards follow the group's heroes, 1001 first. Only that one shows an artifact icon.
  EXPECT_EQ(cards[0]->CharIdx(), 1001);
  EXPECT_TRUE(Shown(cards[0]->_artifactItemIcon.Get()));
  EXPECT_FALSE(Shown(cards[1]->_artifactItemIcon.Get()));
  // Going back to the level tab has to hide the icon again, so the cards are fetched anew and the
  // first is checked once more.
  PressOn(detail->_tglTaps[1].Get());
  EXPECT_FALSE(Shown(Cells<UISlot_CollectionCharCardInfo>(detail->_heros.Get()).at(0)->_artifactItemIcon.Get()));
}

// Five costumes are pushed for 1001 but three count, two clothes and a weapon; less two defaults
// that is 1. Hero 1002 holds just two, so 2 - 2 = 0.
TEST_F(ui_screens_collection, TheCostumeTabsCardsCountEachHerosClothesAndWeaponsLessItsTwoDefaults) {
  state.Hero(1, 1001, 5).Hero(2, 1002, 7).Apply();
  // 1001 owns two clothes and a weapon of its first run, a back piece, and
  // clothes listed after another hero's rows; 1002 only its two defaults.
  C2S::sNetRecv_NtfyCostumeListT owned;
  for (const auto& [hero, costume] :
       {std::pair<int64_t, int64_t>{1001, 41001}, {1001, 41002}, {1001, 41003}, {1001, 41004}, {1001, 41005},
        {1002, 42001}, {1002, 42002}}) {
    auto e = std::make_shared<NetPacket::sNetCostumeInfoT>();
    e->CharIdx = hero;
    e->CostumeIdx = costume;
    owned.CostumeList.push_back(e);
  }
  net().Push(uint16_t(Recv::NtfyCostumeList), owned);
  auto* w = OpenBook();
  ASSERT_TRUE(Click(Cover(w, eCollectionType::HERO)->_btnCover.Get()));
  const auto groups = Cells<UISlot_CollectionHeroGroup>(w->_heroCollectionPage->_groupItems.Get());
  ASSERT_EQ(groups.size(), 3u);
  ASSERT_EQ(Text(groups[1]->_txtTitle.Get()), "HG_1");
  ASSERT_TRUE(Click(groups[1]->_btnDetail.Get()));
  auto* detail = w->_heroGroupDetailPage.Get();
  // The cards are collected on each call, so the same lambda reads whichever tab is open at that
  // moment.
  const auto cardTexts = [&] {
    std::vector<std::string> out;
    for (auto* c : Cells<UISlot_CollectionCharCardInfo>(detail->_heros.Get())) out.push_back(Text(c->_textLv.Get()));
    return out;
  };
  PressOn(detail->_tglTaps[3].Get());
  EXPECT_EQ(cardTexts(), (std::vector<std::string>{"1/1", "0/0"}));
  PressOn(detail->_tglTaps[1].Get());
  EXPECT_NE(cardTexts().at(0), "1/1") << "the level tab shows the level again";
}

// Uses the list form of the growth push, where Grown() sends a single update, and expects the
// popup that also shows the group's heroes.
TEST_F(ui_screens_collection, AHeroGroupGrownOnTheFieldQueuesItsCelebration) {
  state.Hero(1, 1001).Hero(2, 1002).Apply();
  // The player must be on the field before the push arrives, since the growth is meant to be met
  // there and not in an open book.
  EnterField();
  C2S::sNetRecv_NtfyCollectionHeroGrowListT pkt;
  auto grow = std::make_shared<NetPacket::sNetCollectionGrowInfoT>();
  grow->CollectionIdx = 101;
  grow->GrowType = eNetCollectionGrowType::LEVEL;
  grow->GrowPoint = 10;
  pkt.List.push_back(grow);
  net().Push(uint16_t(Recv::NtfyCollectionHeroGrowList), pkt);
  UIPopup_CollectionBookComplete* popup = nullptr;
  // Gives the field screen up to 60 frames to show the popup by itself; the loop ends as soon as
  // it is open.
  for (int i = 0; i < 60 && !popup; ++i) {
    Tick();
    if (IsOpen<UIPopup_CollectionBookComplete>()) popup = UIManager::GetWindow<UIPopup_CollectionBookComplete>();
  }
  if (!popup) {
    // Served when the field screen may show effects; the book serves it too.
    EXPECT_TRUE(UIManager::IsUIEffectEvent(&UIPopup_CollectionBookComplete::StaticType()));
    // The event is known to be waiting at this point, so opening the book gives it a second place
    // to be served. Either way the checks below see the same popup.
    OpenBook();
    for (int i = 0; i < 60 && !popup; ++i) {
      Tick();
      if (IsOpen<UIPopup_CollectionBookComplete>()) popup = UIManager::GetWindow<UIPopup_CollectionBookComplete>();
    }
  }
  ASSERT_TRUE(popup);
  Tick();
  EXPECT_EQ(Text(popup->_txtTitle.Get()), "Hero book complete");
  // Ten points reach just the first LEVEL step, worth HP +50.
  EXPECT_EQ(Lines(popup->_abilityItems.Get()), (std::vector<std::string>{"HP +50\n"}));
  std::vector<int64_t> heroes;
  for (const auto& row : popup->_heros->ItemSetupArgList()) {
    bool artifact = true;
    int64_t hero = 0;
    // Each row holds an artifact flag, which must be false for a level celebration, followed by
    // the hero's index. The size is tested first so that neither element is read from a shorter
    // row.
    EXPECT_TRUE(row.size() == 2 && row[0].TryGet(artifact) && !artifact && row[1].TryGet(hero));
    heroes.push_back(hero);
  }
  EXPECT_EQ(heroes, (std::vector<int64_t>{1001, 1002}));
  // The first press finishes the lines, the second closes.
  ASSERT_TRUE(popup->_abilityItems->IsPlayAnim());
  ASSERT_TRUE(engine::UITestDriver::Click(popup->_btnClose->gameObject()));
  Tick();
  EXPECT_TRUE(IsOpen<UIPopup_CollectionBookComplete>());
  ASSERT_TRUE(Click(popup->_btnClose.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_CollectionBookComplete>());
  // With the popup closed, its event must be finished too; one left in use would still count as
  // being served.
  EXPECT_FALSE(UIManager::IsUsedUIEffectEvent());
}

TEST_F(ui_screens_collection, ThePetPageShowsEachGradeAgainstItsTopStep) {
  auto* w = OpenBook();
  ASSERT_TRUE(Click(Cover(w, eCollectionType::PET)->_btnCover.Get()));
  auto* page = w->_petCollectionPage.Get();
  ASSERT_TRUE(Shown(page));
  // The counts and gauges run from the total at 0 down to the lowest grade at N - 1, while the
  // tabs run upwards from the total. MAGIC is therefore count N - 2 but tab 2, and the grade
  // without steps is count N - 3 but tab 3.
  constexpr size_t N = UIEntry_PetCollectionPage::kTabs;
  // The total is the sum of the grades that have steps: 5 + 10 = 15, the same 15 the lobby shows
  // for this book.
  EXPECT_EQ(Text(page->_txtHaveCnts[0].Get()), "0/15");
  EXPECT_EQ(Text(page->_txtHaveCnts[N - 1].Get()), "0/5");   // NORMAL
  EXPECT_EQ(Text(page->_txtHaveCnts[N - 2].Get()), "0/10");  // MAGIC
  EXPECT_EQ(page->_sliderGauges[0]->value(), 0.0f);
  // Grades without steps have no tab and no gauge.
  EXPECT_FALSE(Shown(page->_tglTaps[3].Get()));
  EXPECT_FALSE(Shown(page->_sliderGauges[N - 3].Get()));
  EXPECT_FALSE(Shown(page->_txtHaveCnts[N - 3].Get())) << "nor a count";
  EXPECT_TRUE(page->_tglTaps[0]->isOn());
  EXPECT_TRUE(Shown(page->_objAllStat.Get()));
  PressOn(page->_tglTaps[2].Get());
  // Tab 2 repeats the MAGIC count, 0/10, and replaces the overall stat block with that grade's own
  // rows.
  EXPECT_EQ(Text(page->_txtProgressVal.Get()), "0/10");
  EXPECT_EQ(page->_statusBuffs->ItemSetupArgList().size(), 2u);
  EXPECT_FALSE(Shown(page->_objAllStat.Get()));
}

TEST_F(ui_screens_collection, AnUnreadableSkipDateAsksAgain) {
  // The two spaces make the date unreadable while its year lies far ahead. If it were read after
  // all, the question would be skipped, so the dialog appearing shows that an unreadable date
  // counts as no date.
  engine::PlayerPrefs::SetString("CollectionItemRegisterMonsterItemSkipDay", "2099-01-01  00:00:00");
  Trophies({{9001, 2}});
  auto* w = OpenBook();
  ASSERT_TRUE(Click(Cover(w, eCollectionType::MONSTER)->_btnCover.Get()));
  ASSERT_TRUE(Click(w->_monsterCollectionPage->_btnAllLevelUP.Get()));
  EXPECT_TRUE(Consent());
  net().ExpectNothingMore();
}

TEST_F(ui_screens_collection, TheShownBookAnswersTheStateForItsItemRow) {
  auto* w = OpenBook();
  ASSERT_TRUE(w);
  ASSERT_TRUE(dm->Services().ui);
  // The lobby is showing and no item collection has been opened, so the answer is null although
  // the book itself is on screen.
  EXPECT_EQ(dm->Services().ui->ShownCollectionBookRecord(), nullptr);
  // The templates the boot registers build every page and list.
  for (auto* page : std::initializer_list<Arvelin::UIEntry*>{w->_heroCollectionPage.Get(), w->_heroGroupDetailPage.Get(),
                                                            w->_itemCollectionPage.Get(), w->_petCollectionPage.Get(),
                                                            w->_monsterCollectionPage.Get()})
    EXPECT_TRUE(page);
  // The number of covers must equal kBooks, because Cover() turns a book type straight into an
  // index.
  EXPECT_EQ(w->Books().size(), UIPanel_CollectionBookMain::kBooks);
}

// "Go to zone" opens the region's zone map scrolled to the sector the
// monster spawns in.
// With nothing to register, the monster book opens on the region of the map
// the player stands on, unless that map is a city; a registrable monster
// puts its region first instead.
TEST_F(ui_screens_collection, TheMonsterBookOpensOnTheRegionOfTheFieldThePlayerStandsOn) {
  // The hero is set up once, while stock, map and book are set anew for each case.
  state.Hero(1, 1001).Apply();
  // The first and third cases share map 30 and differ only in stock, so the change from 402 to 401
  // can come only from the registrable trophy.
  const struct {
    const char* where;
    int64_t map;
    eNetAreaType area;
    int64_t trophies;  // of the forest's monster, which registers at 2
    int64_t region;
  } cases[] = {
      {"on the cave's field: the cave", 30, eNetAreaType::ZONE_FIELD, 0, 402},
      {"in the cave's town: the first region", 20, eNetAreaType::ZONE_CITY, 0, 401},
      {"on the cave's field with the forest's monster registrable: the forest", 30, eNetAreaType::ZONE_FIELD, 5, 401},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // Both stocks are sent in every round, zeros included, so that a case does not lean on what an
    // earlier one left. Stock and map are in place before the book opens, because the page picks
    // its region then.
    Trophies({{9001, c.trophies}, {9002, 0}});
    EnterField(c.map, c.area);
    auto* w = OpenBook();
    ASSERT_TRUE(w);
    ASSERT_TRUE(Click(Cover(w, eCollectionType::MONSTER)->_btnCover.Get()));
    Tick(5);
    auto* page = w->_monsterCollectionPage.Get();
    ASSERT_TRUE(Shown(page));
    ASSERT_TRUE(page->CurBasicCollectionRecord());
    EXPECT_EQ(page->CurBasicCollectionRecord()->COLLECTION_INDEX, c.region);
    // The window is closed so that the next case opens the book afresh instead of finding it on
    // the region chosen before; the ticks let the closing finish.
    UIManager::CloseWindow<UIPanel_CollectionBookMain>(false);
    Tick(3);
  }
}

// Starts from a monster's cell and follows the jump into another window.
TEST_F(ui_screens_collection, GoToZoneOpensTheZoneMapAtTheMonstersSector) {
  state.Hero(1, 1001).Apply();
  Trophies({{9001, 5}, {9002, 0}});
  auto* w = OpenBook();
  ASSERT_TRUE(Click(Cover(w, eCollectionType::MONSTER)->_btnCover.Get()));
  auto* slot = MonsterCell(w, "MON_7001");
  ASSERT_TRUE(slot);
  ASSERT_TRUE(Click(slot->_btnGotoZone.Get()));
  Tick(3);
  auto* map = UIManager::GetWindow<UIPanel_ZoneMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->InsertMapIndex(), 10);
  // The scroll type shows that the map was opened aimed at a sector and not merely at the zone;
  // map 10 is the zone it was opened on.
  EXPECT_EQ(map->SetupScrollType(), eSetupScrollType::SECTOR_SCROLL);
}

}  // namespace
