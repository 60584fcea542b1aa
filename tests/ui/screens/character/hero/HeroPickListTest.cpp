// The hero-picking list as the boot's template builds it, over the twelve-hero
// table with five owned heroes: the cards' looks by ownership and list state,
// taps (shared selection, locks, drags), a destroyed card leaving the list's
// selection working, the entry's filter and order, a hero offered twice, and
// the axis of a drag on the list.
#include "engine/AssetCatalogue.h"
#include "state/cFamilyData.h"
#include "tests/ui/hud/support/TapReach.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/hero/UIEntry_CharacterList.h"

namespace screentest {
namespace {

using VORN::UIEntry_CharacterList;
using VORN::UISlot_PlayerCharacter;
using PickAxis = UIEntry_CharacterList::eDragAxis;
using PickIndexes = std::vector<int64_t>;
using PickRecord = UIEntry_CharacterList::Record;

// A bare panel that gives the list entry a window to live in. Its template adds nothing, so what
// the tests find under it comes from the entry's own template.
class PickListHost : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(PickListHost, Arvelin::UIPanel)
};
VORN_REGISTER_TYPE(PickListHost)

class HeroPickListTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "heroes"; }
  // Hero 112 is hidden by this setting although the account owns it as 9005. That makes it the
  // case of an owned hero that must still stay out of the list.
  std::string Settings() const override { return R"({"_invisibleCharacterIndex":[112]})"; }
  void RegisterTemplates() override {
    ScreenBed::RegisterTemplates();
    VORN::RegisterWindowTemplate<PickListHost>([](engine::TemplateContext&, PickListHost&) {});
  }
  void SetUp() override {
    ScreenBed::SetUp();
    state.Hero(9001, 105, 30).Hero(9002, 101, 7).Hero(9003, 103, 20).Hero(9004, 107, 12).Hero(9005, 112, 15).Apply();
    // Puts 101 in the team. It has the lowest level of the owned heroes listed, 7, so its first
    // place in the expected orders can only come from the team and not from its level.
    state.FieldTeam({{9002, 101}});
    host = Open<PickListHost>();
    ASSERT_NE(host, nullptr);
    auto* made = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_CharacterList"));
    ASSERT_NE(made, nullptr) << "the boot registers no template for the entry";
    // The loaded object serves as the template; the tests work on a copy of it placed under the
    // host. Destroying a card in a test therefore touches the copy.
    engine::GameObject* go = engine::GameObject::Instantiate(made, host->transform());
    entry = go->GetComponent<UIEntry_CharacterList>();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->ScrollRect(), nullptr);
  }
  // One record per table hero, owned ones with their uid.
  std::vector<PickRecord> Records(bool showLevel = true) {
    // Table index and owner uid, in index order, with uid 0 for a hero not owned. Tests address
    // records by position, so records[0] is 101 and records[4] is 105; keep the order when adding
    // heroes.
    const std::pair<int64_t, uint64_t> heroes[] = {{101, 9002}, {102, 0}, {103, 9003}, {104, 0}, {105, 9001}, {106, 0},
                                                   {107, 9004}, {108, 0}, {109, 0},    {110, 0}, {111, 0},    {112, 9005}};
    std::vector<PickRecord> out;
    for (const auto& [index, uid] : heroes) {
      auto r = std::make_shared<UISlot_PlayerCharacter::cPlayerChracterSetupParams>();
      r->characterIndex = index;
      r->characterUid = uid;
      r->characterSlotSyncData = std::make_shared<VORN::cCharacterSlotSyncData>(index, uid, 0);
      r->characterSlotSyncData->showLevel = showLevel;
      // The handler writes into the fixture, so the records must not be used after it is gone. It
      // logs the index for each click that gets through, which lets tests check that a refused tap
      // did not reach it.
      r->characterSlotSyncData->actClick = [this](UISlot_PlayerCharacter*, int64_t i, const std::string&) {
        clicked.push_back(i);
      };
      out.push_back(r);
    }
    return out;
  }
  void SetupList(std::vector<PickRecord> records, bool shareSelection = true, int64_t selected = 0) {
    auto params = std::make_shared<UIEntry_CharacterList::cCharacterListSetupParams>();
    params->slotInitDatas = std::move(records);
    // The three handlers append to one log, so a test can compare the order of begin, drag and end
    // as well as the axis passed with each.
    params->onBeginDrag = [this](engine::PointerEventData&, PickAxis a) { drags.push_back({"begin", a}); };
    params->onDrag = [this](engine::PointerEventData&, PickAxis a) { drags.push_back({"drag", a}); };
    params->onEndDrag = [this](engine::PointerEventData&, PickAxis a) { drags.push_back({"end", a}); };
    // The entry reads its arguments by position: parameters, a second value left empty here,
    // whether the cards share a selection, and the hero selected at first. The empty value must
    // stay in place or the last two would shift.
    entry->Setup(engine::AnyList{engine::Any(params), engine::Any(), shareSelection, selected});
    Tick(3);
  }
  // Reads the entry's filtered result and not the cards on screen, so the order can be checked for
  // heroes that have no card in view.
  PickIndexes Order() const {
    PickIndexes out;
    for (const auto& r : entry->FilterResult()) out.push_back(r->characterIndex);
    return out;
  }
  UISlot_PlayerCharacter* Cell(int64_t index) const { return entry->GetViewItem(index); }
  // Gives the first matching state by name. The two marker strings keep a missing animator apart
  // from an unexpected state when a check fails.
  static std::string AniState(UISlot_PlayerCharacter* cell) {
    auto* ani = cell->_aniButton.Get();
    if (!ani) return "<none>";
    for (const char* s : {"Normal", "Disabled", "Pressed", "Selected"})
      if (ani->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
    return "?";
  }

  PickListHost* host = nullptr;
  UIEntry_CharacterList* entry = nullptr;
  PickIndexes clicked;
  std::vector<std::pair<std::string, PickAxis>> drags;
};

TEST_F(HeroPickListTest, OwnedHeroesFirstThenTheOthersByKindAndIndex) {
  SetupList(Records());
  // 112 is invisible, 111's job has no filter entry; 101 is in the team.
  EXPECT_EQ(Order(), (PickIndexes{101, 105, 107, 103, 106, 108, 104, 110, 102, 109}));
  EXPECT_EQ(Text(entry->_txtCharacterListSize.Get()), "5/11");

  // The option starts from its defaults and changes two settings. With the other heroes not owned
  // left out, hiding fighters takes 101 away too, so team membership does not get a hero past the
  // job filter.
  entry->Filtering(std::make_shared<VORN::cFilterOption>([] {
                     VORN::cFilterOption o;
                     o.includeUnOwnedCharacters = false;
                     o.jobFilterOptions.Set(VORN::eJobType::FIGHTER, false);
                     return o;
                   }()),
                   false, false, 0);
  EXPECT_EQ(Order(), (PickIndexes{105, 107, 103})) << "owned only, fighters hidden";

  // A new option replaces the former one as a whole: fighters are allowed again because this one
  // does not exclude them, which is how the count returns to ten.
  entry->Filtering(std::make_shared<VORN::cFilterOption>([] {
                     VORN::cFilterOption o;
                     o.includeUnOwnedCharacters = false;
                     o.classificationFilterOptions.Set(VORN::eNetCharacterType::NONE, true);
                     return o;
                   }()),
                   false, false, 0);
  EXPECT_EQ(Order().size(), 10u) << "the no-kind entry lists the not owned despite the toggle";
}

// The filter button's popup with the no-kind entry on: the owned heroes stay
// grouped by kind (COLLECT 105 and 107 before RECRUIT 103), by level within.
TEST_F(HeroPickListTest, TheNoKindFilterKeepsTheOwnedHeroesGroupedByKind) {
  SetupList(Records());
  // The test host has no layout: a press straight to the button.
  ASSERT_TRUE(PressDirect(entry->_btnFilter.Get()));
  Tick(3);
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_CharacterListFilter>();
  ASSERT_TRUE(popup && IsOpen<VORN::UIPopup_CharacterListFilter>());
  // The expected order depends on this default: within a kind the higher level comes first, so 105
  // at level 30 stands before 107 at level 12.
  ASSERT_TRUE(popup->_tglLevelDescending->isOn());
  ASSERT_TRUE(Click(popup->_tglClassificationNone.Get()));
  ASSERT_TRUE(popup->_tglClassificationNone->isOn());
  ASSERT_TRUE(Click(popup->_btnApply.Get()));
  Tick(3);
  EXPECT_FALSE(IsOpen<VORN::UIPopup_CharacterListFilter>());
  const PickIndexes order = Order();
  // The next line takes an iterator four places in, which is undefined on a shorter list, so the
  // test must stop here if there are fewer.
  ASSERT_GE(order.size(), 4u);
  // Sorting by level alone would put 103 at level 20 before 107 at level 12. Its place after 107
  // shows that kind is compared first.
  EXPECT_EQ(PickIndexes(order.begin(), order.begin() + 4), (PickIndexes{101, 105, 107, 103}));
}

TEST_F(HeroPickListTest, AHeroOfferedTwiceKeepsTheFirstRecord) {
  auto records = Records();
  auto twice = std::make_shared<UISlot_PlayerCharacter::cPlayerChracterSetupParams>(*records[4]);
  // Copying the record copies just the pointer to its sync data. Without a new object here both
  // records would share one, and the check for the first record's data would pass whichever was
  // kept.
  twice->characterSlotSyncData = std::make_shared<VORN::cCharacterSlotSyncData>(105, 9001, 7);
  records.push_back(twice);
  // The list receives a copy of the vector, so records[4] can still be used below to compare
  // addresses.
  SetupList(records);
  ASSERT_NE(entry->SlotSyncDataTable().Find(105), nullptr);
  EXPECT_EQ(*entry->SlotSyncDataTable().Find(105), records[4]->characterSlotSyncData);
  const PickIndexes order = Order();
  EXPECT_EQ(std::count(order.begin(), order.end(), 105), 1);
}

TEST_F(HeroPickListTest, CardLooksFollowOwnershipAndTheSyncData) {
  auto records = Records();
  records[0]->characterSlotSyncData->isRegistried = true;    // 101
  SetupList(records);
  // A detail icon shown before a new set-up stays only on an owned hero.
  for (int64_t i : {105, 106}) Cell(i)->SetDetailIcon(true);
  // The same records are set up again, so the icons just turned on meet a list that reuses its
  // state. 105 is owned and keeps its icon, while 106 is not and must lose it.
  SetupList(records);
  struct Case {
    int64_t index;
    bool shadow;
    const char* state;
    const char* level;
    bool registered;
    bool detail;
  };
  const Case cases[] = {
      {101, false, "Normal", "LV.7", true, false},
      {105, false, "Normal", "LV.30", false, true},
      {106, true, "Disabled", "LV.1", false, false},
      {108, true, "Disabled", "LV.1", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    UISlot_PlayerCharacter* cell = Cell(c.index);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Shown(cell->_imgShadow.Get()), c.shadow);
    EXPECT_EQ(AniState(cell), c.state);
    EXPECT_EQ(Text(cell->_txtLevel.Get()), c.level);
    // One flag in the sync data drives both the selection image and the arrow. It was set on 101
    // alone, so the other cards must show neither.
    EXPECT_EQ(Shown(cell->_imgSelect.Get()), c.registered);
    EXPECT_EQ(Shown(cell->_btnArrow.Get()), c.registered);
    EXPECT_EQ(Shown(cell->_imgDetail.Get()), c.detail);
    EXPECT_TRUE(cell->IsSetupReady()) << "the face icon arrived";
  }
  SetupList(Records(false));
  EXPECT_FALSE(Shown(Cell(105)->_txtLevel.Get())) << "levels hidden unless the list asks";
}

TEST_F(HeroPickListTest, TapsSelectOneCardAndSkipLocksAndDrags) {
  SetupList(Records(), true, 105);
  EXPECT_TRUE(Cell(105)->IsSelectShown());
  // A finger reaches each shown card and its magnifier, neither over the other.
  size_t seen = 0;
  const std::vector<std::string> misses = hudtest::tapreach::TapMisses({entry->gameObject()}, seen);
  EXPECT_TRUE(misses.empty()) << misses.size() << " of " << seen
                              << " controls take no tap:" << hudtest::tapreach::MissList(misses);
  EXPECT_GE(seen, 4u);
  // The magnifier sits in the card's top right corner, clear of its centre.
  Cell(107)->SetDetailIcon(true);
  // Corner 2 is the top right one, so comparing it for card and magnifier checks that the two line
  // up there to within half a unit.
  const auto cornersOf = [](const engine::Component* c) {
    return c->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
  };
  const auto card = cornersOf(Cell(107)), magnifier = cornersOf(Cell(107)->_btnMagnifier.Get());
  EXPECT_NEAR(magnifier[2].x, card[2].x, 0.5f);
  EXPECT_NEAR(magnifier[2].y, card[2].y, 0.5f);
  engine::UITestDriver::Press(Cell(107)->BtnClick()->gameObject());
  Tick(1);
  EXPECT_EQ(clicked, PickIndexes{107});
  EXPECT_EQ(entry->SelectCharReactive()->Value(), 107);
  // 105 was selected at set-up, so this also checks that a tap removes the frame of the former
  // selection and does not merely add a new one.
  for (int64_t i : {101, 105, 103}) EXPECT_FALSE(Cell(i)->IsSelectShown()) << i;
  EXPECT_TRUE(Cell(107)->IsSelectShown());

  // A locked card (not owned) and a press that moved the pointer are no taps.
  entry->UpdateCharSlot(false, true);
  EXPECT_TRUE(Cell(106)->_objIconLock->gameObject()->activeSelf());
  EXPECT_FALSE(Cell(106)->BtnClick()->interactable());
  // The event is sent past the button, which is already not interactable. The card's own handler
  // must therefore check the lock as well.
  Cell(106)->EmitClickEvent();
  engine::PointerEventData moved;
  moved.delta = {12, 0};
  // A pointer that arrives with a movement, here 12 units sideways, marks the button as dragging.
  // Both ways of reporting a tap below must then be ignored.
  Cell(103)->BtnClick()->OnPointerDown(moved);
  EXPECT_TRUE(Cell(103)->BtnClick()->IsDragging());
  Cell(103)->EmitClickEvent();
  Cell(103)->OnClickCharSlot();
  EXPECT_EQ(clicked, PickIndexes{107});
  EXPECT_EQ(entry->SelectCharReactive()->Value(), 107);

  // Without a shared selection no card shows a frame and taps do not select.
  SetupList(Records(), false, 105);
  // The set-up still names 105 as selected. With sharing off that value must not draw a frame.
  EXPECT_FALSE(Cell(105)->IsSelectShown());
  Cell(101)->EmitClickEvent();
  EXPECT_FALSE(Cell(101)->IsSelectShown());
}

TEST_F(HeroPickListTest, ADestroyedCardLeavesTheSelectionWorking) {
  SetupList(Records());
  UISlot_PlayerCharacter* gone = Cell(105);
  ASSERT_NE(gone, nullptr);
  // The card goes away at once, without the list being told. The selection changes below are then
  // announced to the cards that remain, and a leftover handler of the lost card must not disturb
  // them.
  engine::Object::DestroyImmediate(gone->gameObject());
  Cell(107)->EmitClickEvent();
  EXPECT_EQ(entry->SelectCharReactive()->Value(), 107);
  EXPECT_TRUE(Cell(107)->IsSelectShown());
  Cell(103)->EmitClickEvent();
  EXPECT_FALSE(Cell(107)->IsSelectShown());
  EXPECT_TRUE(Cell(103)->IsSelectShown());
}

TEST_F(HeroPickListTest, DragsReachTheOwnerWithTheirAxis) {
  struct Case {
    engine::Vector2 to;
    PickAxis axis;
  };
  // The longer side decides and its sign does not matter: 30 against 5 is horizontal, 5 against
  // -30 is vertical. Equal sides, as in {10, 10}, give no axis.
  const Case cases[] = {{{30, 5}, PickAxis::Horizontal}, {{5, -30}, PickAxis::Vertical}, {{10, 10}, PickAxis::None}, {{0, 0}, PickAxis::None}};
  for (const auto& c : cases) EXPECT_EQ(UIEntry_CharacterList::DragAxisOf({0, 0}, c.to), c.axis);

  SetupList(Records());
  VORN::UILoopScrollRect* list = entry->ScrollRect();
  // The rest of the test takes vertical as the direction across the list, which holds only while
  // the list scrolls horizontally.
  ASSERT_TRUE(list->horizontal());
  engine::PointerEventData p;
  p.position = {100, 100};
  entry->OnBeginDrag(p);
  p.position = {100, 100};
  entry->OnDrag(p);
  EXPECT_EQ(entry->DragAxis(), PickAxis::None) << "undecided until the pointer leaves the start";
  // From the start at 100, 100 this is 4 across and 40 up, so the axis becomes Vertical and the
  // scroll is held back.
  p.position = {104, 140};
  entry->OnDrag(p);
  EXPECT_TRUE(list->IgnoreDrag()) << "a drag across the list does not scroll it";
  // Measured from the start this is 80 across and 40 up, which alone would be horizontal. The log
  // below still expects Vertical, because the axis stays fixed once it is decided.
  p.position = {180, 140};
  entry->OnDrag(p);
  entry->OnEndDrag(p);
  const std::vector<std::pair<std::string, PickAxis>> want = {
      {"begin", PickAxis::None}, {"drag", PickAxis::None}, {"drag", PickAxis::Vertical}, {"drag", PickAxis::Vertical}, {"end", PickAxis::Vertical}};
  EXPECT_EQ(drags, want);
  // A new drag must clear the block left by the one before it, or the list would not scroll again
  // after a single vertical drag.
  entry->OnBeginDrag(p);
  EXPECT_FALSE(list->IgnoreDrag());
}

}  // namespace
}  // namespace screentest
