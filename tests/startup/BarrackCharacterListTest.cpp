// The barrack hero list entry on a horizontal loop scroll list: filled from
// the cells' rows, refreshed, a hero brought into view and tapped, and drags
// passed on with the list held still while the finger is outside it.
#include "BarrackTestSupport.h"

#include "startup/UIEntry_BarrackCharacterList.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "tests/ui/LoopListScene.h"

namespace {

using namespace barracktest;
using VORN::UIEntry_BarrackCharacterList;
using Hero = std::shared_ptr<VORN::cCharacterData>;

class CountedHeroCell : public VORN::UISlot_PlayerCharacter {
  VORN_ENGINE_TYPE(CountedHeroCell, VORN::UISlot_PlayerCharacter)

 public:
  static inline int setups = 0;
  void Setup(const engine::AnyArgs& args_) override {
    ++setups;
    VORN::UISlot_PlayerCharacter::Setup(args_);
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
    VORN::UISlot_CharacterIcon::OnClick tap = [this](Hero h) { tapped.push_back(h ? h->Uid() : 0); };
    for (int i = 0; i < count; ++i) {
      rows.push_back({VORN::cCharacterData::Make(8000000 + static_cast<uint64_t>(i), 1, 100), engine::Any(), tap});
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
  const int before = CountedHeroCell::setups;
  entry->RefreshCharacterList();
  EXPECT_GT(CountedHeroCell::setups, before) << "the visible cells set up again";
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
  pointer.position = pointer.position + engine::Vector2{0, 1000};
  entry->OnDrag(pointer);
  EXPECT_TRUE(scene.list->IgnoreDrag()) << "dragged out of the list";
  entry->OnEndDrag(pointer);
  EXPECT_FALSE(entry->isDragging());
  EXPECT_FALSE(scene.list->IgnoreDrag());
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

}  // namespace
