// The pet reward popup opened by its class name with the pets to reveal.
#include <gtest/gtest.h>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Pet_records.h"
#include "state/DataManager.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/pet/UIPopup_PetReward.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;

// OpenReward shows the popup and hands it back, Covered and CardsShown count its cards, and Tap
// presses a button and lets a frame pass.
class screens_pet_reward : public ScreenBed {
 protected:
  std::string Pack() const override { return "pettabs"; }
  VORN::UIPopup_PetReward* OpenReward(std::vector<int64_t> pets) {
    // The pet list travels as the single element of the argument list, typed std::vector of
    // int64_t.
    VORN::UIManager::OpenWindow(VORN::UIManager::ResolveWindowType("UIPopup_PetReward", Arvelin::UIPopup::StaticType()),
                                engine::AnyList{std::move(pets)});
    Tick(3);
    auto* p = VORN::UIManager::GetWindow<VORN::UIPopup_PetReward>();
    // A failed check here does not stop the test, because gtest's ASSERT macros need a void
    // function; callers must check the returned pointer themselves.
    EXPECT_TRUE(p && IsOpen<VORN::UIPopup_PetReward>());
    return p;
  }
  static size_t Covered(const VORN::UIPopup_PetReward& p) {
    size_t n = 0;
    // The card itself must show too, so a hidden card whose blind is still on does not count as
    // covered.
    for (const auto& card : p.PetCards()) n += Shown(card->Object()) && Shown(card->btnBlind.Get()) ? 1 : 0;
    return n;
  }
  static size_t CardsShown(const VORN::UIPopup_PetReward& p) {
    size_t n = 0;
    for (const auto& card : p.PetCards()) n += Shown(card->Object()) ? 1 : 0;
    return n;
  }
  bool Tap(Arvelin::UIButton* button) {
    if (!button) return false;
    // The click is invoked directly, so a hidden button would answer as well; only a null one
    // gives false.
    button->onClick().Invoke();
    Tick();
    return true;
  }
};

TEST_F(screens_pet_reward, CardsTurnOneByOneThenTheButtonClosesAndAllAtOnceWithOnePress) {
  net();
  C2S::sNetRecv_NtfyPetCntModifyT drawn;
  drawn.PetIdx = 504;
  drawn.StackCnt = 1;
  // The count message for 504 has to arrive before the popup opens, since the new mark is expected
  // on its card alone.
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyPetCntModify), drawn);
  Tick(2);
  auto* p = OpenReward({501, 502, 503, 504, 507});
  ASSERT_TRUE(p);
  ASSERT_EQ(p->PetCards().size(), 5u) << "the template's card copied for every pet";
  EXPECT_EQ(Covered(*p), 5u);
  EXPECT_EQ(Text(p->PetCards()[2]->txtName.Get()), "PET_NAME_503");
  EXPECT_TRUE(Shown(p->PetCards()[3]->imgNew.Get())) << "504 is new to the collection";
  EXPECT_FALSE(Shown(p->PetCards()[0]->imgNew.Get()));
  EXPECT_EQ(Text(p->_txtBtnName.Get()), "UI_ALL_OPEN_BUTTON");
  // Four of the five cards are turned singly, and the button must still offer to open all.
  for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(Tap(p->PetCards()[i]->btnBlind.Get()));
  EXPECT_EQ(Text(p->_txtBtnName.Get()), "UI_ALL_OPEN_BUTTON");
  ASSERT_TRUE(Tap(p->PetCards()[4]->btnBlind.Get()));
  EXPECT_EQ(Text(p->_txtBtnName.Get()), "UI_OK_BUTTON") << "the last card turned";
  ASSERT_TRUE(Tap(p->_btnAction.Get()));
  EXPECT_FALSE(IsOpen<VORN::UIPopup_PetReward>());

  // A second showing with fewer pets: extra cards hidden, the others covered.
  p = OpenReward({503, 501});
  ASSERT_TRUE(p);
  EXPECT_EQ(CardsShown(*p), 2u);
  EXPECT_EQ(Covered(*p), 2u);
  // The same button has two roles: with covered cards it turns them and the popup stays open, and
  // with none left it closes the popup.
  ASSERT_TRUE(Tap(p->_btnAction.Get()));
  EXPECT_EQ(Covered(*p), 0u) << "one press turns them all";
  EXPECT_EQ(Text(p->_txtBtnName.Get()), "UI_OK_BUTTON");
  EXPECT_TRUE(IsOpen<VORN::UIPopup_PetReward>());
  ASSERT_TRUE(Tap(p->_btnAction.Get()));
  EXPECT_FALSE(IsOpen<VORN::UIPopup_PetReward>());
}

TEST_F(screens_pet_reward, APetWithoutRecordsShowsNoCardAndIsNotWaitedFor) {
  auto* p = OpenReward({501, 502, 503});
  ASSERT_TRUE(p);
  ASSERT_TRUE(Tap(p->_btnAction.Get()));
  ASSERT_TRUE(Tap(p->_btnAction.Get()));
  // Pet 999 keeps its place in the list, so card 1, which showed 502 before, must hide while 503
  // stays on card 2.
  p = OpenReward({501, 999, 503});
  ASSERT_TRUE(p);
  EXPECT_FALSE(Shown(p->PetCards()[1]->Object())) << "not the pet of the last showing";
  EXPECT_EQ(CardsShown(*p), 2u);
  ASSERT_TRUE(Tap(p->PetCards()[0]->btnBlind.Get()));
  ASSERT_TRUE(Tap(p->PetCards()[2]->btnBlind.Get()));
  EXPECT_EQ(Text(p->_txtBtnName.Get()), "UI_OK_BUTTON") << "every drawn card turned";
  ASSERT_TRUE(Tap(p->_btnAction.Get()));
  EXPECT_FALSE(IsOpen<VORN::UIPopup_PetReward>());
}

}  // namespace
}  // namespace screentest
