// The pet icon and its two cells as the loop lists make them from the boot's
// templates, over pets the game server pushed.
#include <gtest/gtest.h>

#include "engine/AssetCatalogue.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/PetRecords_records.h"
#include "state/DataManager.h"
#include "state/cPetData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;
// The message id under which PushPets sends its pet info.
constexpr uint16_t kPetIconPetInfoPush = 2100;

// Supplies the atlases the icons draw from, pushes owned pets as a server message and builds cells
// from their registered templates. Tests then call Setup on a cell or on its inner icon with a
// parameter record and read back sprites, marks and taps.
class screens_pet_icon : public ScreenBed {
 protected:
  std::string Pack() const override { return "pets"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // Pet 504 has no sprite in this list; a later test relies on that to show what an icon does
    // when its picture cannot be loaded.
    Atlas("UIAtlas_Icon_Pet", {"SPR_Pet_501", "SPR_Pet_503"});
    Atlas("UIAtlas_Icon_Item", {"SPR_Frame_GradeBG_01", "SPR_Frame_GradeBG_03", "SPR_Frame_GradeBG_04"});
    Atlas("UIAtlas_Common_Frame", {"SPR_Frame_Base_01"});
  }
  // The family's pets as the game server pushes them: index -> copies.
  void PushPets(std::initializer_list<std::pair<int64_t, int64_t>> owned, int64_t equipped) {
    // `equipped` is the summoned pet's index, and tests that need no summoned pet pass 0. Nothing
    // is ticked here; the Cell call that follows runs the frames.
    C2S::sNetRecv_NtfyPetInfoT pets;
    pets.EquipIdx = equipped;
    for (const auto& [index, count] : owned) {
      auto pet = std::make_shared<NP::sNetPetInfoT>();
      pet->PetIdx = index;
      pet->StackCount = count;
      pets.PetList.push_back(pet);
    }
    net().Push(kPetIconPetInfoPush, pets);
  }
  // A cell made from its registered template, as a loop list makes it.
  template <class T>
  T* Cell() {
    // The template is found by the type's own name and made asynchronously, so the result is read
    // after two ticks. A missing template gives a failed expectation and a null return, which
    // callers must check.
    auto handle = engine::AssetCatalogue::InstantiateAsync(T::StaticType().name);
    Tick(2);
    T* cell = handle.template ResultAs<T>();
    EXPECT_NE(cell, nullptr) << T::StaticType().name << " has no template";
    return cell;
  }
  // Gives an empty string for a null image as well as for an image with no sprite, so "nothing
  // drawn" can be compared like a name.
  static std::string SpriteOf(const Arvelin::UIImage* image) {
    return image && image->sprite() ? std::string(image->sprite()->name()) : std::string();
  }
};

TEST_F(screens_pet_icon, ACellDrawsThePetWithItsGradeMarksAndReportsItsRow) {
  PushPets({{503, 1}}, 503);
  auto* cell = Cell<VORN::UISlot_PetIcon>();
  ASSERT_TRUE(cell && cell->_petIcon);
  VORN::UIEntry_PetIcon& icon = *cell->_petIcon;
  std::vector<std::pair<int32_t, int64_t>> taps;
  auto owned = std::make_shared<VORN::cUISlot_PetDataParams>(503);
  // The row number is chosen to differ from the pet index, so the tap {7, 503} shows that both
  // values arrive and in which order.
  owned->slotIdx = 7;
  owned->isSelect = true;
  owned->onClickFunc = [&](int32_t slot, int64_t pet) { taps.emplace_back(slot, pet); };
  cell->Setup(engine::AnyList{owned});
  // Sprites are loaded asynchronously, so frames must run between Setup and the checks on
  // pictures.
  Tick(3);
  EXPECT_EQ(icon.Index(), 503);
  EXPECT_EQ(SpriteOf(icon._imgIcon.Get()), "SPR_Pet_503");
  EXPECT_EQ(SpriteOf(icon._imgBG.Get()), "SPR_Frame_GradeBG_03");
  EXPECT_EQ(icon._imgBG->GetComponent<engine::Animator>()->LastPlayed(0).state, "Fx_Grade_03_Epic");
  EXPECT_TRUE(Shown(icon._imgSummonMark.Get())) << "the summoned pet";
  EXPECT_FALSE(Shown(icon._imgBlind.Get())) << "owned";
  EXPECT_TRUE(Shown(icon._objSelect.Get()));
  EXPECT_FALSE(Shown(icon._imgNewMark.Get()));
  icon.BtnSelect()->onClick().Invoke();
  EXPECT_EQ(taps, (std::vector<std::pair<int32_t, int64_t>>{{7, 503}})) << "the row and the pet, not the icon's own action";

  // Reused for a pet not owned: every mark follows the new record.
  auto other = std::make_shared<VORN::cUISlot_PetDataParams>(501);
  // Pet 501 was not in the push, so it counts as not owned. This record leaves isSelect unset, and
  // the selection mark of the previous pet must go out.
  other->slotIdx = 2;
  other->isNewPet = true;
  cell->Setup(engine::AnyList{other});
  Tick(3);
  EXPECT_EQ(SpriteOf(icon._imgIcon.Get()), "SPR_Pet_501");
  EXPECT_EQ(icon._imgBG->GetComponent<engine::Animator>()->LastPlayed(0).state, "Fx_Grade_01_Normal");
  EXPECT_FALSE(Shown(icon._imgSummonMark.Get()));
  EXPECT_TRUE(Shown(icon._imgBlind.Get())) << "not owned";
  EXPECT_FALSE(Shown(icon._objSelect.Get()));
  EXPECT_TRUE(Shown(icon._imgNewMark.Get()));

  // Leaving the view forgets the binding.
  cell->Hide();
  taps.clear();
  icon.BtnSelect()->onClick().Invoke();
  EXPECT_TRUE(taps.empty());
}

TEST_F(screens_pet_icon, AHiddenIconDrawsNothingAndAnEmptyRecordShowsTheBaseFrameKeepingItsMarks) {
  PushPets({{503, 1}}, 503);
  auto* cell = Cell<VORN::UISlot_PetIcon>();
  ASSERT_TRUE(cell && cell->_petIcon);
  VORN::UIEntry_PetIcon& icon = *cell->_petIcon;
  // Setup on an inactive icon is ignored and not remembered: the index stays 0, and the same
  // record has to be passed again after activation.
  icon.gameObject()->SetActive(false);
  icon.Setup(engine::AnyList{std::make_shared<VORN::cPetDataParams>(503)});
  Tick(3);
  EXPECT_EQ(icon.Index(), 0) << "callers show it first";
  icon.gameObject()->SetActive(true);
  icon.Setup(engine::AnyList{std::make_shared<VORN::cPetDataParams>(503)});
  Tick(3);
  EXPECT_EQ(icon.Index(), 503);
  ASSERT_TRUE(Shown(icon._imgSummonMark.Get()));

  // A record made without a pet index hides the picture and puts the base frame behind it, but
  // returns before touching the marks, so the summon mark of 503 remains.
  icon.Setup(engine::AnyList{std::make_shared<VORN::cPetDataParams>()});
  Tick(3);
  EXPECT_FALSE(Shown(icon._imgIcon.Get()));
  EXPECT_EQ(SpriteOf(icon._imgBG.Get()), "SPR_Frame_Base_01");
  EXPECT_TRUE(Shown(icon._imgSummonMark.Get())) << "earlier marks stay";

  // A key the asset table lacks loads nothing: the previous picture stays.
  icon.Setup(engine::AnyList{std::make_shared<VORN::cPetDataParams>(503)});
  Tick(3);
  icon.Setup(engine::AnyList{std::make_shared<VORN::cPetDataParams>(504)});
  Tick(3);
  EXPECT_EQ(icon.Index(), 504);
  EXPECT_EQ(SpriteOf(icon._imgIcon.Get()), "SPR_Pet_503");
  // The index and the grade animation already belong to 504 although the picture is still 503's; a
  // failed picture load does not hold back the rest of the icon.
  EXPECT_EQ(icon._imgBG->GetComponent<engine::Animator>()->LastPlayed(0).state, "Fx_Grade_04_Hero");
}

TEST_F(screens_pet_icon, DisablingAnIconStopsItsLoadsAndALateFrameIsNotDrawn) {
  PushPets({{503, 1}}, 0);
  // Held before the cell is made, so the load of the grade frame is still pending when the icon is
  // disabled.
  Assets::Hold("UIAtlas_Icon_Item");
  auto* cell = Cell<VORN::UISlot_PetIcon>();
  ASSERT_TRUE(cell && cell->_petIcon);
  VORN::UIEntry_PetIcon& icon = *cell->_petIcon;
  icon.Setup(engine::AnyList{std::make_shared<VORN::cPetDataParams>(503)});
  Tick(2);
  EXPECT_TRUE(icon.IsLoading());
  icon.gameObject()->SetActive(false);
  // Checked with no tick in between: disabling ends the loading state at once, not on the next
  // frame.
  EXPECT_FALSE(icon.IsLoading());
  // Releasing the atlas now gives the old load its chance to finish late; the ticks would let it
  // draw the frame if it were still attached.
  Assets::Release("UIAtlas_Icon_Item");
  Tick(3);
  EXPECT_EQ(SpriteOf(icon._imgBG.Get()), "") << "the stopped load draws nothing";
}

TEST_F(screens_pet_icon, AGuildDeckListBlindsPetsSetInTheOtherGuildDecks) {
  PushPets({{501, 1}, {503, 1}}, 0);
  // The guild decks as the field entry's deck list hands them to the state:
  // 110 has 501, 111 has 503.
  for (const auto& [slot, pet] : {std::pair<uint8_t, int64_t>{110, 501}, {111, 503}}) {
    auto deck = std::make_shared<NP::sNetDeckInfoT>();
    deck->Slot = slot;
    deck->PetIndex = pet;
    dm->ApplySlotDeck(deck);
  }
  auto* cell = Cell<VORN::UISlot_PetIcon>();
  ASSERT_TRUE(cell && cell->_petIcon);
  // A pet is blinded when the list is for a guild deck and the pet sits in a different guild deck.
  // 501 is in 110, so it is blind for 111 but not for 110 itself; 503 is in 111, so it is blind
  // for 112. Deck 1 is no guild deck, so 501 stays clear there.
  const struct {
    uint8_t deck;
    int64_t pet;
    bool blind;
  } cases[] = {{111, 501, true}, {111, 503, false}, {112, 503, true}, {110, 501, false}, {1, 501, false}};
  for (const auto& c : cases) {
    auto params = std::make_shared<VORN::cUISlot_PetDataParams>(c.pet);
    params->deckType = static_cast<VORN::eNetDeckContentType>(c.deck);
    cell->Setup(engine::AnyList{params});
    // No tick is needed here, since the blind mark is set within Setup and does not wait for a
    // sprite.
    EXPECT_EQ(Shown(cell->_petIcon->_imgBlind.Get()), c.blind) << "deck " << int(c.deck) << " pet " << c.pet;
  }
}

TEST_F(screens_pet_icon, ASynthesisCellCountsSpareCopiesAndRefusesTapsWhenAllAreInUse) {
  PushPets({{503, 3}, {501, 1}}, 0);
  auto* cell = Cell<VORN::UISlot_PetIconMix>();
  ASSERT_TRUE(cell && cell->_petIcon && cell->_txtHaveCnt);
  int asked = 0;
  auto params = std::make_shared<VORN::cUISlot_MixPetDataParams>(503);
  // Spare copies are the owned count less one kept and less those in use: 3 - 1 - 2 = 0 here, and
  // 3 - 1 - 1 = 1 once this is lowered.
  params->useMixCnt = 2;
  // Unlike the plain list cell's callback, this one returns a bool; ++asked > 0 counts the call
  // and answers true.
  params->onClickFunc = [&](int32_t, int64_t) { return ++asked > 0; };
  cell->Setup(engine::AnyList{params});
  EXPECT_EQ(Text(cell->_txtHaveCnt.Get()), "0") << "3 copies, one kept, 2 in use";
  cell->_petIcon->BtnSelect()->onClick().Invoke();
  // The cell refuses the tap itself, before the callback is asked.
  EXPECT_EQ(asked, 0) << "no spare copy left";

  // The same shared record is changed and handed over again; the count on screen is worked out
  // anew by Setup.
  params->useMixCnt = 1;
  cell->Setup(engine::AnyList{params});
  EXPECT_EQ(Text(cell->_txtHaveCnt.Get()), "1");
  cell->_petIcon->BtnSelect()->onClick().Invoke();
  EXPECT_EQ(asked, 1);

  // With one copy owned and useMixCnt left alone, the kept copy uses up the stack, so this tap is
  // refused too and asked stays at 1.
  auto single = std::make_shared<VORN::cUISlot_MixPetDataParams>(501);
  single->onClickFunc = [&](int32_t, int64_t) { return ++asked > 0; };
  cell->Setup(engine::AnyList{single});
  EXPECT_EQ(Text(cell->_txtHaveCnt.Get()), "0") << "the one copy stays with the player";
  cell->_petIcon->BtnSelect()->onClick().Invoke();
  EXPECT_EQ(asked, 1);

  // A plain icon record: the count's plate goes.
  cell->Setup(engine::AnyList{std::make_shared<VORN::cPetDataParams>(501)});
  EXPECT_FALSE(Shown(cell->_txtHaveCnt.Get()));
}

}  // namespace
}  // namespace screentest
