// The item name marquee, the reward icon, the tooltip rows and the list
// popups with the currency tooltip's placement.
#include <gmock/gmock.h>

#include "ItemTestSupport.h"
#include "UITestSupport.h"
#include "engine/ui/UITestDriver.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UIEntry_ItemName.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIItemTooltipRows.h"
#include "shell/UISettings.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UISlot_LoopScrollDemoItem.h"

namespace uitest {

namespace {

using ::testing::ElementsAre;
using VORN::cItemData;

// Builds small item widgets by hand, sets them up through positional argument lists and checks
// their texts, visibility, taps, holds and timing. The base fixture fills the string and item
// tables, then builds the dictionaries from them; the derived fixtures add a builder for the name
// label and one for the reward icon. Server replies and lock requests are replaced by hooks that
// record the call, so a test decides if and when an answer arrives. These hooks, the tables and
// the data manager are shared by the process, which is why the hooks are reset after each test.
template <class T>
void WidgetRows(T* table, std::string_view json) {
  ASSERT_NE(table, nullptr);
  // Several tests load further tables in their body, so a table may still hold another test's rows
  // at this point.
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
}

// A null parent leaves the object at the top level. The rect transform is ensured before the
// component is added.
template <class T>
T* Piece(const char* name, engine::Transform* parent = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  engine::EnsureRectTransform(go);
  return go->AddComponent<T>();
}

engine::GameObject* Empty(const char* name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  return go;
}

// Also the base of the label, icon and other-slot fixtures, so a row changed here affects all of
// their tests.
class ui_items_Widgets2 : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    VORN::DataManager::ResetForTests();
    VORN::DataManager::inst()->Initialize(engine::GameObject::Create("GAME_MAIN"));
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    // The raw string needs its own delimiter J, because the text (bound) followed by a quote would
    // end a plain raw string. Each key has the same text in all three languages, so the expected
    // texts do not depend on the language in use.
    WidgetRows(VORN::TableManager::stringTable(), R"J([
      {"STRKEY":"COLOR_RARE","KO_KR":"<color=#0000FF>{0}</color>","ID_ID":"<color=#0000FF>{0}</color>","EN_US":"<color=#0000FF>{0}</color>"},
      {"STRKEY":"N_SWORD","KO_KR":"Sword","ID_ID":"Sword","EN_US":"Sword"},
      {"STRKEY":"N_RING","KO_KR":"Ring","ID_ID":"Ring","EN_US":"Ring"},
      {"STRKEY":"N_ODD","KO_KR":"Odd {name","ID_ID":"Odd {name","EN_US":"Odd {name"},
      {"STRKEY":"ITEM_BOUND","KO_KR":"(bound)","ID_ID":"(bound)","EN_US":"(bound)"}])J");
    // Items 500 and 501 carry the same VARIABLE_VALUE 5 and differ only in type, so the hero badge
    // test can tell equipment from a piece. Item 102 has the name with the unclosed brace.
    WidgetRows(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":100,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON","ITEM_GRADE_TYPE":"RARE","ITEM_NAME_STRKEY":"N_SWORD"},
      {"ITEM_INDEX":101,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON","ITEM_GRADE_TYPE":"RARE","ITEM_NAME_STRKEY":"N_RING","BOUND_TYPE":"BOUND"},
      {"ITEM_INDEX":102,"ITEM_TYPE_01":"CONSUME","ITEM_GRADE_TYPE":"RARE","ITEM_NAME_STRKEY":"N_ODD"},
      {"ITEM_INDEX":200,"ITEM_TYPE_01":"CONSUME"},
      {"ITEM_INDEX":13,"ITEM_TYPE_01":"CURRENCY"},
      {"ITEM_INDEX":500,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"ARTIFACT","VARIABLE_VALUE":5},
      {"ITEM_INDEX":501,"ITEM_TYPE_01":"ETC","ITEM_TYPE_02":"ARTIFACT_RISE_PIECE","VARIABLE_VALUE":5}])");
    // Both dictionaries are created after the string and item rows above have been parsed, so that
    // they are built from this fixture's rows.
    VORN::TableManager::CreateEnumDictionary();
    VORN::TableManager::CreateStringDictionary();
    VORN::UIEntry_ItemName::ResetSharedWaitsForTests();
  }
  // The hooks set by tests capture local variables of the test body by reference. Those are gone
  // by now, so the hooks have to be dropped before anything can call them again.
  void TearDown() override {
    UITest::TearDown();
    VORN::DataManager::ResetForTests();
    VORN::ItemWidgetSeams::Set({});
    VORN::UIEntry_ItemName::ResetSharedWaitsForTests();
    VORN::UIEntry_Lock::SetLockSenderForTests(nullptr);
  }
  // Returns a null pointer when the index has no row, since r then stays as it was created.
  static std::shared_ptr<VORN::tbl::cItemBasicTable_Record> Record(int64_t index) {
    std::shared_ptr<VORN::tbl::cItemBasicTable_Record> r;
    VORN::TableManager::itemBasicTable()->TryGetRecord(index, r);
    return r;
  }
  engine::Ref<VORN::EventManager> bus;
};

// ---- Item name label.

class ui_items_ItemName : public ui_items_Widgets2 {
 protected:
  // The view is 100 wide and holds the content, so contentWidth decides the behaviour: 50 fits and
  // stands still, 200 overflows by 100 and scrolls.
  VORN::UIEntry_ItemName* Name(float contentWidth) {
    engine::GameObject* go = engine::GameObject::Create("Name");
    engine::EnsureRectTransform(go);
    go->SetActive(false);
    auto* name = go->AddComponent<VORN::UIEntry_ItemName>();
    auto* view = engine::EnsureRectTransform(Empty("View", go->transform()));
    view->SetSizeDelta({100, 30});
    auto* content = engine::EnsureRectTransform(Empty("Content", view->transform()));
    content->SetSizeDelta({contentWidth, 30});
    name->_rtmViewRect = view;
    name->_rtmContentRect = content;
    name->_txtItemName = Piece<Arvelin::UITextTMP>("_txtItemName", content->transform());
    go->SetActive(true);
    return name;
  }
  // Reads the local position, which is 50 at the start of a 200-wide pass, and not the anchored
  // position that the test of the fitting name reads.
  static float X(VORN::UIEntry_ItemName* n) { return n->_rtmContentRect->transform()->localPosition().x; }
};

TEST_F(ui_items_ItemName, TextsOfRecordAndCount) {
  auto* name = Name(50);
  struct Case {
    std::shared_ptr<VORN::tbl::cItemBasicTable_Record> record;
    int64_t count;
    std::string text;
  };
  // A count of 1 is left out, and a larger one follows the name outside the colour tag, whereas
  // the bound mark goes inside it. 100000000 is the first count above the eight-digit cap. Without
  // a record the count stands alone, with no leading space.
  const Case cases[] = {
      {Record(100), 1, "<color=#0000FF>Sword</color>"},
      {Record(100), 5, "<color=#0000FF>Sword</color> 5"},
      {Record(100), 100000000, "<color=#0000FF>Sword</color> 99999999+"},
      {Record(101), 1, "<color=#0000FF>Ring(bound)</color>"},
      {nullptr, 1, ""},
      {nullptr, 3, "3"},
  };
  for (const Case& c : cases) {
    // A missing record is passed as an empty value, not as a typed null pointer, so the count
    // keeps its second place.
    name->Setup(engine::AnyList{c.record ? engine::Any(c.record) : engine::Any(), engine::Any(c.count)});
    EXPECT_EQ(name->_txtItemName->text(), c.text);
  }
  EXPECT_FALSE(name->IsScrolling());
  EXPECT_EQ(name->_rtmContentRect->anchoredPosition().x, 0.0f) << "a fitting name stays put";
}

// At x = 50 the left edges meet: the content reaches 100 to each side of its centre, so its left
// edge is at 50 − 100 = −50, the view's own. At x = −50 the right edges meet at 50.
TEST_F(ui_items_ItemName, MarqueeTimeline) {
  // 100 units wider than the view, both centred: start at local x 50.
  auto* name = Name(200);
  name->Setup(engine::AnyList{engine::Any(Record(100)), engine::Any(int64_t{1})});
  ASSERT_TRUE(name->IsScrolling());
  EXPECT_FLOAT_EQ(X(name), 50.0f);
  constexpr float dt = 0.25f;
  engine::Engine::RunFrames(7, dt);  // 1.75 s: still waiting
  EXPECT_FLOAT_EQ(X(name), 50.0f);
  // Eleven frames of 0.25 s make 2.75 s. After a wait of 2 s, 0.75 s of movement at 0.5 units per
  // second gives about 49.625; the tolerance allows one frame more or less.
  engine::Engine::RunFrames(4, dt);  // 2.75 s: moving left at 0.5 units per second
  EXPECT_LT(X(name), 50.0f);
  EXPECT_NEAR(X(name), 50.0f - 0.5f * 0.75f, 0.5f * dt + 1e-3f);
  // The right edges meet after 200 s of scrolling; it rests 1 s and jumps back.
  float least = X(name);
  int frames = 0;
  // Runs while the content moves left or rests at its end, and stops at the first step to the
  // right, which is the jump back. The limit of 2000 frames, 500 s, ends the loop if the jump
  // never comes.
  while (X(name) <= least && frames < 2000) {
    least = std::min(least, X(name));
    engine::Engine::RunFrames(1, dt);
    ++frames;
  }
  EXPECT_NEAR(least, -50.0f, 0.5f * dt + 1e-3f);
  EXPECT_FLOAT_EQ(X(name), 50.0f) << "jumped back";
  // Counting starts 0.75 s into the pass, so about 200.25 s are expected instead of 201. The
  // tolerance of four frames, 1 s, covers that difference.
  EXPECT_NEAR(frames * dt, 200.0f + 1.0f, 4 * dt);

  // Disabling mid-pass puts the content back at once.
  engine::Engine::RunFrames(12, dt);
  // Makes sure the content has left its start, as the check after disabling would otherwise prove
  // nothing.
  ASSERT_LT(X(name), 50.0f);
  name->gameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(X(name), 50.0f);
}

// ---- Reward icon.

class ui_items_RewardIcon : public ui_items_Widgets2 {
 protected:
  // Same order as for the label: wire the parts on an inactive object, then activate it. One frame
  // runs before the icon is returned, so first-frame work is done before a test calls Setup.
  VORN::UIItemIcon* Icon() {
    engine::GameObject* go = engine::GameObject::Create("Icon");
    engine::EnsureRectTransform(go);
    go->SetActive(false);
    auto* icon = go->AddComponent<VORN::UIItemIcon>();
    icon->_imgItem = Piece<Arvelin::UIImage>("_imgItem", go->transform());
    icon->_imgBackground = Piece<Arvelin::UIImage>("_imgBackground", go->transform());
    icon->_txtValue = Piece<Arvelin::UITextTMP>("_txtValue", go->transform());
    icon->_toolipBtn = Piece<Arvelin::UIButton>("_toolipBtn", go->transform());
    // The icon has no field for this node; it is the parent of both hero images. Tests reach it
    // through their parent, and hiding it hides the two together.
    engine::GameObject* badge = Empty("Badge", go->transform());
    icon->_imgExclusiveCharIcon = Piece<Arvelin::UIImage>("_imgExclusiveCharIcon", badge->transform());
    icon->_imgCharIconBlind = Piece<Arvelin::UIImage>("_imgCharIconBlind", badge->transform());
    icon->_tfAreaComplete = Empty("_tfAreaComplete", go->transform());
    icon->_fxReward = Empty("_fxReward", go->transform());
    go->SetActive(true);
    Tick(1);
    return icon;
  }
  static void Tap(VORN::UIItemIcon* icon) {
    Tick(10);
    engine::UITestDriver::Press(icon->_toolipBtn->gameObject());
    Tick(3);
  }
};

TEST_F(ui_items_RewardIcon, CountTextsAndTheNameForm) {
  auto* icon = Icon();
  struct Case {
    int64_t index;
    int32_t count;
    std::string text;
  };
  // Item 200 shows nothing for a count of 1, while currency 13 shows the 1 and leaves out 0. The
  // caps differ too: eight nines for the item, seven for the currency.
  const Case cases[] = {
      {200, 1, ""}, {200, 2, "2"}, {200, 123456789, "99999999+"}, {13, 0, ""}, {13, 10000000, "9999999+"}, {13, 1, "1"},
  };
  for (const Case& c : cases) {
    icon->Setup(engine::AnyList{engine::Any(c.index), engine::Any(c.count)});
    EXPECT_EQ(icon->_txtValue->text(), c.text) << c.index << " x" << c.count;
  }
  // A true in third place switches from the plain count to the coloured name followed by the
  // count.
  icon->Setup(engine::AnyList{engine::Any(int64_t{100}), engine::Any(int32_t{3}), engine::Any(true)});
  EXPECT_EQ(icon->_txtValue->text(), "<color=#0000FF>Sword</color> 3");
  // A name the colour format cannot take is shown as it stands.
  icon->Setup(engine::AnyList{engine::Any(int64_t{102}), engine::Any(int32_t{3}), engine::Any(true)});
  EXPECT_THAT(icon->_txtValue->text(), ::testing::HasSubstr("Odd {name"));
}

// The leader is found by uid 77, but the comparison uses his table index 3 against the item's
// VARIABLE_VALUE 5. They differ, so the artifact's badge is dimmed.
TEST_F(ui_items_RewardIcon, HeroBadgeDimsForAnotherLeader) {
  auto hero = VORN::cCharacterData::New();
  hero->SetUid(77);
  hero->SetTableIndex(3);
  auto* dm = VORN::DataManager::inst();
  dm->HaveCharacterDatas().Add(77, hero);
  dm->SetLeaderUid(77);
  dm->SetUserPawnData(0, std::make_shared<VORN::cUserPawnData>(77, 1, 3, 100));
  auto* icon = Icon();
  icon->Setup(engine::AnyList{engine::Any(int64_t{500})});
  EXPECT_TRUE(icon->_imgExclusiveCharIcon->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(icon->_imgCharIconBlind->enabled()) << "equipment of hero 5 while hero 3 leads";
  icon->Setup(engine::AnyList{engine::Any(int64_t{501})});
  EXPECT_FALSE(icon->_imgCharIconBlind->enabled()) << "a rise piece is not equipment";
  // Item 200 names no hero. The icon is reused, so the badge shown for the two items before must
  // be hidden again.
  icon->Setup(engine::AnyList{engine::Any(int64_t{200})});
  EXPECT_FALSE(icon->_imgExclusiveCharIcon->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(ui_items_RewardIcon, SameItemIsNotReloadedAndAGivenSpriteIsKept) {
  VORN::UIManagerSprites::AttachSpriteHost(manager.Get());
  // The icon is found in three steps: item 200 gives the key K200, the asset table turns it into
  // SPR_Potion, and the atlas registered below holds a sprite of that name.
  WidgetRows(VORN::TableManager::itemResourceTable(), R"([{"ITEM_INDEX":200,"ITEM_ICON_ASSETKEY":"K200"}])");
  WidgetRows(VORN::TableManager::assetTable(), R"([{"ASSETKEY":"K200","ASSET_NAME":"SPR_Potion"}])");
  engine::AssetCatalogue::RegisterAsset("UIAtlas_Icon_Item", [] {
    auto atlas = std::make_unique<engine::SpriteAtlas>("UIAtlas_Icon_Item");
    atlas->Add("SPR_Potion");
    return atlas;
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  auto* icon = Icon();
  icon->Setup(engine::AnyList{engine::Any(int64_t{200})});
  EXPECT_FALSE(icon->_imgItem->gameObject()->activeSelf()) << "hidden while its icon loads";
  Tick(10);
  ASSERT_TRUE(icon->_imgItem->gameObject()->activeSelf());
  engine::Sprite* loaded = icon->_imgItem->sprite();
  ASSERT_NE(loaded, nullptr);
  // Only the count changes. The old sprite must stay visible, and the empty waiting queue checked
  // below shows that no new request was made.
  icon->Setup(engine::AnyList{engine::Any(int64_t{200}), engine::Any(int32_t{4})});
  EXPECT_TRUE(icon->_imgItem->gameObject()->activeSelf()) << "no reload for the same item";
  EXPECT_EQ(icon->_imgItem->sprite(), loaded);
  EXPECT_EQ(VORN::UIManagerSprites::WaitingCount(), 0u);

  engine::Sprite given("given", "UIAtlas_Test");
  // The third place takes a sprite as well as the name flag; the type of the value decides. The
  // icon receives a plain pointer to a local, so that sprite has to outlive the ticks below.
  icon->Setup(engine::AnyList{engine::Any(int64_t{100}), engine::Any(int32_t{1}), engine::Any(&given)});
  EXPECT_EQ(icon->_imgItem->sprite(), &given);
  // The sprite is checked again after these frames because a load started by mistake would finish
  // only now and overwrite it.
  Tick(10);
  EXPECT_EQ(icon->_imgItem->sprite(), &given) << "the icon is never loaded; the background is";
}

TEST_F(ui_items_RewardIcon, ADoubleTapClaimsOnceAndFirstPaymentOpensTheTooltip) {
  RegisterTestWindow<UIPopup_ItemTooltip_New>();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  bool noDelay = true;
  int32_t eventType = VORN::UIItemIcon::MISSION;
  std::vector<std::function<void()>> claims;
  VORN::ItemWidgetSeams seams;
  // Only index 9, the fourth setup argument, belongs to an event. The type is captured by
  // reference, so the second half of the test can change the answer without setting the hooks
  // again.
  seams.eventType = [&eventType](int64_t idx) { return idx == 9 ? std::optional<int32_t>(eventType) : std::nullopt; };
  seams.eventReward = [](int32_t, int64_t, int64_t) {
    return std::optional<VORN::ItemWidgetSeams::EventReward>({2, true, false});
  };
  // This hook and the next share one local flag, so the icon reads back whatever it stored there
  // itself.
  seams.noDelayReward = [&noDelay] { return noDelay; };
  seams.setNoDelayReward = [&noDelay](bool v) { noDelay = v; };
  // Stores the completion callback without calling it, so the claim is still unanswered when the
  // second tap comes. Day 2 comes from the reward hook, and sub 4 is the fifth setup argument.
  seams.sendEventReward = [&claims](int64_t, int32_t day, int32_t sub, auto items, std::function<void()> done) {
    EXPECT_EQ(day, 2);
    EXPECT_EQ(sub, 4);
    EXPECT_EQ(items.size(), 1u);
    claims.push_back(done);
  };
  VORN::ItemWidgetSeams::Set(seams);

  auto* icon = Icon();
  icon->Setup(engine::AnyList{engine::Any(int64_t{200}), engine::Any(int32_t{1}), engine::Any(), engine::Any(int64_t{9}),
                              engine::Any(int64_t{4})});
  EXPECT_TRUE(icon->_fxReward->activeSelf());
  Tap(icon);
  Tap(icon);
  EXPECT_EQ(claims.size(), 1u) << "one claim";
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>()) << "the second tap opens the tooltip";
  // Plays the server's reply. Only now does the completed mark appear and the reward effect go
  // out.
  claims[0]();
  EXPECT_TRUE(icon->_tfAreaComplete->activeSelf());
  EXPECT_FALSE(icon->_fxReward->activeSelf());
  // Closed here so that the open window checked at the end can only come from the first-payment
  // tap.
  Arvelin::BaseUIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  Tick(3);

  eventType = VORN::UIItemIcon::PAYMENT_FIRST;
  icon->Setup(engine::AnyList{engine::Any(int64_t{200}), engine::Any(int32_t{1}), engine::Any(), engine::Any(int64_t{9}),
                              engine::Any(int64_t{4})});
  Tap(icon);
  // The count is still the 1 from the first half, so a first-payment event sent no claim of its
  // own.
  EXPECT_EQ(claims.size(), 1u);
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>());
}

TEST_F(ui_items_RewardIcon, ACurrencyTapDoesNothingAndAHoldShowsItsTooltip) {
  auto* icon = Icon();
  icon->Setup(engine::AnyList{engine::Any(int64_t{13}), engine::Any(int32_t{5})});
  Tap(icon);
  EXPECT_FALSE(UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>());
  // The finger lands on the tap target that covers the icon.
  engine::GameObject* target = icon->_toolipBtn->gameObject();
  engine::UITestDriver::PointerDown(target);
  // At 60 frames per second the hold reaches 0.4 s here and 0.6 s after the next 12 frames, so the
  // hold time must lie between the two. The tooltip lasts only as long as the finger stays down.
  Tick(24);  // 0.4 s
  EXPECT_FALSE(UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>()) << "not held long enough yet";
  Tick(12);  // 0.6 s
  EXPECT_TRUE(UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>());
  engine::UITestDriver::PointerUp(target);
  Tick(3);
  EXPECT_FALSE(UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>());
}

// ---- Tooltip rows.

TEST_F(ui_items_Widgets2, OptionLineColourAndUpgradeButton) {
  RegisterTestWindow<UIPopup_ItemTooltip_New>();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  // Opened before the line is built, because the upgrade button sends its sub-tooltip request to
  // this window, which records it.
  auto* tooltip = Open<UIPopup_ItemTooltip_New>();
  ASSERT_NE(tooltip, nullptr);
  engine::GameObject* go = engine::GameObject::Create("Option");
  go->SetActive(false);
  auto* line = go->AddComponent<VORN::UISlot_ItemOption>();
  line->_imgDot = Piece<Arvelin::UIImage>("_imgDot", go->transform());
  line->_txtItemOption = Piece<Arvelin::UITextTMP>("_txtItemOption", go->transform());
  line->_btnUpgradeInfo = Piece<Arvelin::UIButton>("_btnUpgradeInfo", go->transform());
  go->SetActive(true);
  // As a 32-bit pattern −1 has all bits set, so each of the four colour bytes is 255 and the line
  // turns opaque white.
  line->Setup(engine::AnyList{engine::Any(int32_t{-1}), engine::Any(std::string("ATK +5")), engine::Any(int64_t{12})});
  EXPECT_EQ(line->_imgDot->color(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(line->_txtItemOption->color(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(line->_txtItemOption->text(), "ATK +5");
  EXPECT_FALSE(line->_btnUpgradeInfo->gameObject()->activeSelf());
  // Bytes red 0x20, green 0x40, blue 0x80, alpha 0xFF from the lowest up.
  line->Setup(engine::AnyList{engine::Any(static_cast<int32_t>(0xFF804020u)), engine::Any(std::string("x"))});
  EXPECT_EQ(line->_imgDot->color(), engine::Color(0x20 / 255.0f, 0x40 / 255.0f, 0x80 / 255.0f, 1));
  EXPECT_EQ(line->UpgradeVal(), 12) << "kept when not given";
  // The button is hidden after the setup, so the test shows it by hand to be able to press it.
  line->_btnUpgradeInfo->gameObject()->SetActive(true);
  Tick(10);
  engine::UITestDriver::Press(line->_btnUpgradeInfo->gameObject());
  // The recorder stores mode × 1000 + value, so 12 means a mode of 0 with the kept upgrade value
  // 12.
  EXPECT_THAT(tooltip->sub, ElementsAre(12));
}

TEST_F(ui_items_Widgets2, LockToggleFollowsTheItemAndSendsTheHeroUid) {
  std::vector<std::pair<bool, uint64_t>> sent;
  // Takes the place of the real request and never answers, which lets the test see that the icons
  // do not change by the tap alone.
  VORN::UIEntry_Lock::SetLockSenderForTests([&sent](cItemData&, bool lock, uint64_t hero) { sent.emplace_back(lock, hero); });
  engine::GameObject* go = engine::GameObject::Create("Lock");
  go->SetActive(false);
  auto* lock = go->AddComponent<VORN::UIEntry_Lock>();
  lock->_btnLock = Piece<Arvelin::UIButton>("_btnLock", go->transform());
  lock->_imgOnIcon = Piece<Arvelin::UIImage>("_imgOnIcon", go->transform());
  lock->_imgOffIcon = Piece<Arvelin::UIImage>("_imgOffIcon", go->transform());
  go->SetActive(true);
  const auto on = [lock] { return lock->_imgOnIcon->gameObject()->activeSelf(); };

  // Uid 0 marks a preview: the button and both icons are hidden, not only the button.
  lock->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(0, 200, 1))});
  EXPECT_FALSE(lock->_btnLock->gameObject()->activeSelf()) << "a preview has no server id";
  EXPECT_FALSE(on());
  EXPECT_FALSE(lock->_imgOffIcon->gameObject()->activeSelf());

  auto item = std::make_shared<cItemData>(5, 200, 1);
  auto hero = VORN::cCharacterData::New();
  hero->SetUid(44);
  lock->Setup(engine::AnyList{engine::Any(item), engine::Any(VORN::eInventoryMode::Refine)});
  EXPECT_FALSE(lock->_btnLock->gameObject()->activeSelf());
  item->SetLocked(true);
  EXPECT_TRUE(on()) << "icons still follow the item in Refine";

  // Unlocked again so that the press below asks for a lock; the request carries the wanted state,
  // true, and not the current one.
  item->SetLocked(false);
  lock->Setup(engine::AnyList{engine::Any(item), engine::Any(VORN::eInventoryMode::Character), engine::Any(hero)});
  EXPECT_TRUE(lock->_btnLock->gameObject()->activeSelf());
  Tick(10);
  engine::UITestDriver::Press(lock->_btnLock->gameObject());
  EXPECT_THAT(sent, ElementsAre(std::make_pair(true, uint64_t{44})));
  EXPECT_FALSE(on()) << "unchanged until the reply";
  // The mode may be left out: the hero is read next.
  lock->Setup(engine::AnyList{engine::Any(item), engine::Any(hero)});
  EXPECT_TRUE(lock->_btnLock->gameObject()->activeSelf());
}

TEST_F(ui_items_Widgets2, DynamicButtonReportsItsKind) {
  using Button = VORN::UISlot_ItemTooltipDynamicButton;
  engine::GameObject* go = engine::GameObject::Create("Dyn");
  go->SetActive(false);
  auto* b = go->AddComponent<Button>();
  b->_btnClick = Piece<Arvelin::UIButton>("_btnClick", go->transform());
  b->_txtButtonText = Piece<Arvelin::UITextTMP>("_txtButtonText", go->transform());
  go->SetActive(true);
  std::vector<Button::ButtonType> got;
  auto args = std::make_shared<Button::ItemTooltipDynamicButtonSetupArgs>();
  args->buttonString = "Use";
  args->buttonType = Button::ButtonType::Use;
  // The button hands its own kind to the action, so one handler can serve several buttons.
  args->onClickAction = [&got](Button::ButtonType t) { got.push_back(t); };
  b->Setup(engine::AnyList{engine::Any(args)});
  EXPECT_EQ(b->_txtButtonText->text(), "Use");
  Tick(10);
  engine::UITestDriver::Press(b->BtnClick()->gameObject());
  // The list must hold exactly one entry, so a press that reports twice fails as well.
  EXPECT_THAT(got, ElementsAre(Button::ButtonType::Use));
}

// ---- List popups and the currency tooltip.

TEST_F(ui_items_Widgets2, CurrencyTooltipGoesDiagonallyTowardTheCentre) {
  using VORN::UIPopup_CurrencyTooltip;
  const engine::Vector2 icon{80, 80}, body{200, 100};
  struct Case {
    engine::Vector2 at;
    std::optional<engine::Vector2> placed;
  };
  // The shift is half the icon plus half the body on each axis: (80 + 200) / 2 = 140 and (80 +
  // 100) / 2 = 90, with signs that point to the centre. When either coordinate is 0 there is no
  // diagonal to choose, and no position is returned.
  const Case cases[] = {
      {{-300, -200}, engine::Vector2{-300 + 140, -200 + 90}},
      {{-300, 200}, engine::Vector2{-300 + 140, 200 - 90}},
      {{300, -200}, engine::Vector2{300 - 140, -200 + 90}},
      {{300, 200}, engine::Vector2{300 - 140, 200 - 90}},
      {{0, 200}, std::nullopt},
      {{300, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = UIPopup_CurrencyTooltip::Place(c.at, icon, body);
    // Stops the test on a mismatch, before either value is read below.
    ASSERT_EQ(got.has_value(), c.placed.has_value()) << c.at.x << "," << c.at.y;
    if (got) {
      EXPECT_EQ(*got, *c.placed);
    }
  }
}

TEST_F(ui_items_Widgets2, SlotListPopupShowsTheListOfItsType) {
  using Popup = VORN::UIPopup_Common_UISlot;
  auto* popup = Open<Popup>(engine::AnyList{engine::Any(Popup::eSlotType::ITEM), engine::Any(std::string("t"))});
  ASSERT_NE(popup, nullptr);
  // Gives one digit per list in the order items, heroes, expedition, guild trade, trade ship. The
  // lambda keeps the pointer of the first opening, so it relies on a reopened popup being the same
  // object.
  const auto shown = [popup] {
    std::string s;
    for (auto* l : {popup->_items.Get(), popup->_chars.Get(), popup->_expeditionChar.Get(), popup->_guildTradeChar.Get(),
                    popup->_tradeShip.Get()})
      s += l->gameObject()->activeSelf() ? "1" : "0";
    return s;
  };
  Arvelin::BaseUIManager::CloseWindow<Popup>(false);
  Tick(3);
  // The popup was opened for items before, so this also shows that the earlier list is hidden
  // again. No entries are passed, which must leave the list empty and not fail.
  popup = Open<Popup>(engine::AnyList{engine::Any(Popup::eSlotType::EXPEDITION), engine::Any(std::string("Heroes"))});
  EXPECT_EQ(shown(), "00100");
  EXPECT_EQ(popup->_expeditionChar->ItemSetupArgList().size(), 0u);
  EXPECT_EQ(popup->_txtTitle->text(), "Heroes");
  Arvelin::BaseUIManager::CloseWindow<Popup>(false);
  Tick(3);

  std::vector<std::shared_ptr<cItemData>> ships{std::make_shared<cItemData>(1, 200, 1),
                                                std::make_shared<cItemData>(2, 200, 1)};
  int shipActs = 0;
  std::function<void()> act = [&shipActs] { ++shipActs; };
  // The arguments are type, title, items, trade slot and action. The action takes no parameter
  // here, while the repair kit's takes the chosen item.
  popup = Open<Popup>(engine::AnyList{engine::Any(Popup::eSlotType::TRADESHIP), engine::Any(std::string("Ships")),
                                      engine::Any(ships), engine::Any(int64_t{31}), engine::Any(act)});
  EXPECT_EQ(shown(), "00001");
  ASSERT_EQ(popup->_tradeShip->ItemSetupArgList().size(), 2u);
  const auto& row = popup->_tradeShip->ItemSetupArgList()[1];
  EXPECT_EQ(row[2].GetOr(int64_t{0}), 31) << "the trade slot travels with every row";
  EXPECT_TRUE(popup->_parentBtn->activeSelf());
  // One item is offered in place of two, but for this type the call must leave the rows as they
  // are. The repair kit popup at the end takes the same call and shrinks to one row.
  popup->RefeshUI({ships[0]});
  EXPECT_EQ(popup->_tradeShip->ItemSetupArgList().size(), 2u) << "no refill outside repair kits";
  Tick(10);
  engine::UITestDriver::Press(popup->_btnConfirm->gameObject());
  Tick(3);
  EXPECT_FALSE(UIManager::HasOpenWindow<Popup>());

  Popup::ItemAction kit = [](std::shared_ptr<cItemData>) {};
  popup = Open<Popup>(engine::AnyList{engine::Any(Popup::eSlotType::TRADESHIP_REFAIR_KIT), engine::Any(std::string("Kits")),
                                      engine::Any(ships), engine::Any(int64_t{31}), engine::Any(kit)});
  // The repair kit popup has no confirm area; its action receives an item instead.
  EXPECT_FALSE(popup->_parentBtn->activeSelf());
  popup->RefeshUI({ships[0]});
  EXPECT_EQ(popup->_tradeShip->ItemSetupArgList().size(), 1u);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class ui_misc_OtherSlots : public ui_items_Widgets2 {};

TEST_F(ui_misc_OtherSlots, NpcShopCountsAndRefineTexts) {
  WidgetRows(VORN::TableManager::systemValueTable(), R"([{"SYSTEMVALUEKEY":"ITEM_REIN_MAX","TYPE":"INT32","VALUE":"10"}])");
  // Each product isolates one rule: a single consumable has no text, 20 of them show the count,
  // and equipment shows its refine value, which at 10 reaches the limit set above and reads MAX.
  WidgetRows(VORN::TableManager::shopBasicTable(), R"([
    {"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":1,"ITEM_INDEX":200,"ITEM_COUNT":1},
    {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":1,"ITEM_INDEX":200,"ITEM_COUNT":20},
    {"PRODUCT_INDEX":3,"PRODUCT_SUB_KEY":1,"ITEM_INDEX":100,"ITEM_COUNT":1,"REIN_VALUE":5},
    {"PRODUCT_INDEX":4,"PRODUCT_SUB_KEY":1,"ITEM_INDEX":101,"ITEM_COUNT":1,"REIN_VALUE":10}])");
  engine::GameObject* go = engine::GameObject::Create("Npc");
  go->SetActive(false);
  auto* icon = go->AddComponent<VORN::UISlot_NpcShopIcon>();
  icon->_txtValue = Piece<Arvelin::UITextTMP>("_txtValue", go->transform());
  icon->_imgItem = Piece<Arvelin::UIImage>("_imgItem", go->transform());
  go->SetActive(true);
  // Products are found by two keys, so the sub key 1 used here must match PRODUCT_SUB_KEY in the
  // rows.
  const auto product = [](int64_t shop) {
    std::shared_ptr<VORN::tbl::cShopBasicTable_Record> r;
    r = VORN::detail::Row(VORN::TableManager::shopBasicTable(), shop, int64_t{1});
    return r;
  };
  // Taken from the settings and not written out, because this fixture provides no settings file
  // with a known colour.
  const std::string colour = engine::ColorUtility::ToHtmlStringRGBA(VORN::UISettings::COLOR_UPGRADE_GAUGEGRADE());
  const std::pair<int64_t, std::string> cases[] = {
      {1, ""}, {2, "20"}, {3, "<color=#" + colour + ">+5</color>"}, {4, "<color=#" + colour + ">MAX</color>"}};
  for (const auto& [shop, text] : cases) {
    icon->Setup(product(shop), true);
    EXPECT_EQ(icon->_txtValue->text(), text) << shop;
  }
  // The flag hides the whole text object, unlike product 1, whose text object is shown with
  // nothing in it.
  icon->Setup(product(2), false);
  EXPECT_FALSE(icon->_txtValue->gameObject()->activeSelf());
  // The explicit int64_t selects the form that takes an item index. It has no shop row behind it,
  // so there is no count to show.
  icon->Setup(int64_t{200}, true);
  EXPECT_TRUE(icon->_txtValue->gameObject()->activeSelf());
  EXPECT_EQ(icon->_txtValue->text(), "") << "a consumable by index: shown but empty";
}

TEST_F(ui_misc_OtherSlots, QuickSlotPagesStayBetweenOneAndFour) {
  // Records every page the row is asked to show, then calls the base version so that the behaviour
  // under test stays the real one.
  struct Row : VORN::UISlot_CharacterQuickSlot {
    std::vector<int32_t> filled;
    void SetSlotIndex(int32_t page) override {
      filled.push_back(page);
      VORN::UISlot_CharacterQuickSlot::SetSlotIndex(page);
    }
  };
  engine::GameObject* go = engine::GameObject::Create("Quick");
  go->SetActive(false);
  auto* row = go->AddComponent<Row>();
  row->_btnPrev = Piece<Arvelin::UIButton>("_btnPrev", go->transform());
  row->_btnNext = Piece<Arvelin::UIButton>("_btnNext", go->transform());
  row->_txtSlot = Piece<Arvelin::UITextTMP>("_txtSlot", go->transform());
  go->SetActive(true);
  Tick(1);
  const auto press = [](Arvelin::UIButton* b) {
    Tick(10);
    engine::UITestDriver::Press(b->gameObject());
  };
  // Already on the first page, so going back must neither wrap round to the last page nor drop
  // below 1.
  press(row->_btnPrev.Get());
  EXPECT_EQ(row->_txtSlot->text(), "1");
  // Five presses from page 1 pass 2, 3 and 4 and then have to stay there.
  for (int i = 0; i < 5; ++i) press(row->_btnNext.Get());
  EXPECT_EQ(row->_txtSlot->text(), "4");
  // The stored index counts from zero while the label counts from one, so label 4 belongs to index
  // 3.
  EXPECT_EQ(row->_slot.Value(), 3);
  EXPECT_EQ(row->filled.back(), 3);
}

}  // namespace
}  // namespace uitest
