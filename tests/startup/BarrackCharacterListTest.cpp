// The barrack hero list entry on a horizontal loop scroll list: filled from
// the cells' rows, refreshed, a hero brought into view and tapped, and drags
// passed on with the list held still while the finger is outside it.
#include "BarrackTestSupport.h"

#include "startup/UIEntry_BarrackCharacterList.h"
#include "state/cFamilyData.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"
#include "tests/ui/LoopListScene.h"

namespace {

using namespace barracktest;
using VORN::UIEntry_BarrackCharacterList;
using Hero = std::shared_ptr<VORN::cCharacterData>;

// Counts how often cells are set up, so a test can see a refresh reach them even when what they
// show stays the same.
class CountedHeroCell : public VORN::UISlot_PlayerCharacter {
  VORN_ENGINE_TYPE(CountedHeroCell, VORN::UISlot_PlayerCharacter)

 public:
  // Shared by every cell and not reset between tests, so a test compares it with a reading taken
  // earlier and not with a fixed number.
  static inline int setups = 0;
  void Setup(const engine::AnyArgs& args_) override {
    ++setups;
    VORN::UISlot_PlayerCharacter::Setup(args_);
  }

 protected:
  // The card's button, as its template gives it.
  void Awake() override {
    // The button has to exist before the base Awake runs, so that _btnClick is already filled in
    // when the card wakes.
    engine::GameObject* button = engine::GameObject::Create("_btnClick");
    button->transform()->SetParent(transform(), false);
    _btnClick = button->AddComponent<VORN::UIButton_PlayerCharacter>();
    VORN::UISlot_PlayerCharacter::Awake();
  }
};

class BarrackCharacterListTest : public BarrackTest {
 protected:
  void SetUp() override {
    BarrackTest::SetUp();
    looptest::LoopListLayout layout;
    layout.vertical = false;
    scene = looptest::BuildLoopListScene<CountedHeroCell>(layout);
    entry = scene.root->AddComponent<UIEntry_BarrackCharacterList>();
    Tick(2);
  }
  std::vector<VORN::UILoopScrollRect::Row> Rows(int count) {
    std::vector<VORN::UILoopScrollRect::Row> rows;
    // Row i carries index 100 + i and uid 8000000 + i, so a tap can be traced back to its row: row
    // 15 reports 8000015.
    for (int i = 0; i < count; ++i) {
      auto hero = std::make_shared<VORN::UISlot_PlayerCharacter::cPlayerChracterSetupParams>();
      hero->characterIndex = 100 + i;
      hero->characterUid = 8000000 + static_cast<uint64_t>(i);
      hero->characterSlotSyncData = std::make_shared<VORN::cCharacterSlotSyncData>(hero->characterIndex, hero->characterUid, i);
      // The uid is captured by value. Capturing hero instead would make a cycle, since hero owns
      // the sync data, which owns this callback, and none of them would be freed.
      hero->characterSlotSyncData->actClick = [this, uid = hero->characterUid](VORN::UISlot_PlayerCharacter*, int64_t,
                                                                                 const std::string&) { tapped.push_back(uid); };
      rows.push_back({engine::Any(hero)});
    }
    return rows;
  }

  looptest::LoopListScene scene;
  UIEntry_BarrackCharacterList* entry = nullptr;
  std::vector<uint64_t> tapped;
};

TEST_F(BarrackCharacterListTest, FillsFromTheRowsRefreshesAndTapsAHeroBroughtIntoView) {
  entry->Setup(engine::AnyList{Rows(20)});
  Tick(2);
  EXPECT_EQ(scene.list->totalCount, 20);
  // Taken after the first fill has settled, so only the refresh can raise the count.
  const int before = CountedHeroCell::setups;
  entry->RefreshCharacterList();
  EXPECT_GT(CountedHeroCell::setups, before) << "the visible cells set up again";
  // 15 is the row's position in the list, not its characterIndex, which is 115. The row starts out
  // of reach, and the tap must arrive once, from that row alone.
  entry->SetCharacterSlotItemAsClicked(15, 0.0f);
  Tick(2);
  EXPECT_EQ(tapped, std::vector<uint64_t>{8000015});
  EXPECT_TRUE(scene.list->IsIndexInViewRange(15));
}

TEST_F(BarrackCharacterListTest, DragsPassOnAndHoldTheListStillOutsideIt) {
  std::vector<std::string> seen;
  UIEntry_BarrackCharacterList::OnPointer begin = [&seen](engine::PointerEventData&) { seen.emplace_back("begin"); };
  UIEntry_BarrackCharacterList::OnPointer drag = [&seen](engine::PointerEventData&) { seen.emplace_back("drag"); };
  UIEntry_BarrackCharacterList::OnPointer end = [&seen](engine::PointerEventData&) { seen.emplace_back("end"); };
  entry->Setup(engine::AnyList{Rows(5), begin, drag, end});
  engine::PointerEventData pointer;
  pointer.position = engine::UITestDriver::ScreenCenter(scene.root);
  entry->OnBeginDrag(pointer);
  EXPECT_TRUE(entry->isDragging());
  entry->OnDrag(pointer);
  EXPECT_FALSE(scene.list->IgnoreDrag()) << "inside the list it scrolls";
  // Moving 1000 up from the centre leaves a list that scrolls sideways, so the next OnDrag sees
  // the finger outside.
  pointer.position = pointer.position + engine::Vector2{0, 1000};
  entry->OnDrag(pointer);
  EXPECT_TRUE(scene.list->IgnoreDrag()) << "dragged out of the list";
  entry->OnEndDrag(pointer);
  EXPECT_FALSE(entry->isDragging());
  EXPECT_FALSE(scene.list->IgnoreDrag());
  // Both drags are passed on, the one outside the list included: holding the list still does not
  // silence the callbacks.
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

}  // namespace
