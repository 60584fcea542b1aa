// The pet screen's management tab as the panel opens it from the boot's
// templates, over pets the game server pushed: its list, filter, texts and
// the summon and release requests through the real network manager.
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "state/DataManager.h"
#include "state/cPetData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;
using ManageRecv = C2S::eNetRecvPID;
using ManageSend = C2S::eNetSendPID;

// Tests push the pets first and open the tab afterwards, because the tab picks its starting pet
// and builds its rows from the pet data it finds on opening. From then on they act on the tab
// itself and compare the row data, the shown texts and the requests on the wire.
class screens_pet_manage : public ScreenBed {
 protected:
  std::string Pack() const override { return "pettabs"; }
  void SetUp() override {
    ScreenBed::SetUp();
    net();
    // Echoed keys come out as the key with its value in brackets, such as SKILL_DESC_ATK[15], so
    // an expected text pins both the chosen string and the number put into it. Pet and skill names
    // are not in this list and read as the bare key.
    EchoStrings({"SKILL_DESC_ATK", "SKILL_DESC_DEF", "SKILL_DESC_HIT", "COLOR_RARE"}, 1);
  }
  // Takes pairs of pet index and copy count. A pet left out of the list counts as not owned, and
  // an equipped index of 0 means no pet is summoned. The ticks let the push reach the pet data
  // before the caller goes on.
  void PushPets(std::initializer_list<std::pair<int64_t, int64_t>> owned, int64_t equipped) {
    C2S::sNetRecv_NtfyPetInfoT pets;
    pets.EquipIdx = equipped;
    for (const auto& [index, count] : owned) {
      auto pet = std::make_shared<NP::sNetPetInfoT>();
      pet->PetIdx = index;
      pet->StackCount = count;
      pets.PetList.push_back(pet);
    }
    net().Push(uint16_t(ManageRecv::NtfyPetInfo), pets);
    Tick(2);
  }
  // Returns null when the panel did not open, and the failed expectation does not end the test by
  // itself, so callers assert on the pointer before they use it.
  VORN::UIEntry_PetManage* OpenTab() {
    VORN::UIManager::OpenWindow(
        VORN::UIManager::ResolveWindowType("UIPanel_PetMain", Arvelin::UIPanel::StaticType()), std::nullopt);
    Tick(4);
    auto* p = VORN::UIManager::GetWindow<VORN::UIPanel_PetMain>();
    EXPECT_TRUE(p && p->PetManage() && Shown(p->PetManage()));
    return p ? p->PetManage() : nullptr;
  }
  // The list's pets in row order.
  static std::vector<int64_t> Rows(VORN::UIEntry_PetManage& tab) {
    std::vector<int64_t> out;
    // Reads the setup data behind the scroll list and not its visible cells, so rows scrolled out
    // of view are included. A row without pet parameters is skipped and shows up as a missing
    // index in the comparison.
    for (auto& row : tab._scrollRect->ItemSetupArgList()) {
      std::shared_ptr<VORN::cUISlot_PetDataParams> params;
      if (!row.empty() && row[0].TryGet(params) && params) out.push_back(params->petIdx);
    }
    return out;
  }
  // Gives the shared parameters of the pet's row in the list as it stands now, or null when the
  // filter or the pet table leaves the pet without a row. The tests dereference the result at
  // once, so ask only for pets that are listed.
  static std::shared_ptr<VORN::cUISlot_PetDataParams> RowOf(VORN::UIEntry_PetManage& tab, int64_t pet) {
    const int32_t at = tab.GetScrollSlotIdx(pet);
    if (at < 0) return nullptr;
    std::shared_ptr<VORN::cUISlot_PetDataParams> params;
    tab._scrollRect->ItemSetupArgList()[at][0].TryGet(params);
    return params;
  }
  static size_t SkillIconsShown(const VORN::UIEntry_PetManage& tab) {
    size_t n = 0;
    for (const auto& cell : tab._slotSkillIcons) n += Shown(cell.Get()) ? 1 : 0;
    return n;
  }
};

TEST_F(screens_pet_manage, TheListPutsOwnedPetsFirstByGradeAndTheFilterPopupRebuildsIt) {
  PushPets({{503, 1}, {505, 1}}, 0);
  VORN::UIEntry_PetManage* tab = OpenTab();
  ASSERT_TRUE(tab);
  EXPECT_EQ(Rows(*tab), (std::vector<int64_t>{505, 503, 501, 502, 504, 507})) << "506 is not viewable";
  // Two owned pets out of the six listed; 506, which has no row, is not part of the total.
  EXPECT_EQ(Text(tab->_txtPetCnt.Get()), "2/6");
  EXPECT_EQ(tab->CurPetIdx(), 505) << "no pet summoned: the first row";

  // The tab's own filter button opens the popup with the stored filter.
  ASSERT_TRUE(Click(tab->_btnFilter.Get()));
  auto* filter = VORN::UIManager::GetWindow<VORN::UIPopup_PetFilter>();
  ASSERT_TRUE(filter && IsOpen<VORN::UIPopup_PetFilter>());
  EXPECT_TRUE(Shown(filter->_tglHaveStates[0].Get())) << "the management tab offers the have states";
  ASSERT_TRUE(Click(filter->_tglHaveStates[0].Get()));  // owned off: only pets not owned
  ASSERT_TRUE(Click(filter->_tglPetGrades[0].Get()));   // NORMAL off
  ASSERT_TRUE(Click(filter->_btnApply.Get()));
  // The two filters add up: switching owned off drops 505 and 503, switching NORMAL off drops 501,
  // and the three others keep their order.
  EXPECT_EQ(Rows(*tab), (std::vector<int64_t>{502, 504, 507}));
  // The mask keeps the two have-state bits. Switching owned off cleared the bit of value 1 and
  // left the bit of value 2, hence 2.
  EXPECT_EQ(static_cast<int32_t>(dm->PetData().ManageTapFilterOption().haveStateType) & 3, 2) << "kept for the next open";

  // Every toggle takes its own press (twice: left as it was), and the close
  // button leaves without applying what was changed.
  ASSERT_TRUE(Click(tab->_btnFilter.Get()));
  filter = VORN::UIManager::GetWindow<VORN::UIPopup_PetFilter>();
  ASSERT_TRUE(filter && IsOpen<VORN::UIPopup_PetFilter>());
  std::vector<Arvelin::UIToggle*> toggles;
  for (auto& t : filter->_tglHaveStates) toggles.push_back(t.Get());
  for (auto& t : filter->_tglPetGrades) toggles.push_back(t.Get());
  for (auto* t : toggles)
    if (Shown(t)) EXPECT_TRUE(Click(t) && Click(t)) << t->gameObject()->name();
  // One change is left standing on purpose: if closing applied it, the owned pets would come back
  // and the row check below would fail.
  ASSERT_TRUE(Click(filter->_tglHaveStates[0].Get()));
  ASSERT_TRUE(Click(filter->_btnClose.Get()));
  EXPECT_FALSE(IsOpen<VORN::UIPopup_PetFilter>());
  EXPECT_EQ(Rows(*tab), (std::vector<int64_t>{502, 504, 507}));

  // Neither owned nor not owned: an empty list, the count still shown.
  tab->UpdateFilterOption({VORN::eHaveStateFilterType::NONE, VORN::eGradeFilterType::ALL});
  EXPECT_TRUE(Rows(*tab).empty());
  EXPECT_EQ(Text(tab->_txtPetCnt.Get()), "2/6");
}

TEST_F(screens_pet_manage, TheSummonedPetIsChosenWithItsSkillTextsAndIconsAndTheNewMarksShowOnce) {
  PushPets({{503, 1}, {505, 1}}, 503);
  // A count change for 504, which the first push did not contain, makes it a newly gained pet. It
  // has to arrive before the tab opens, since building the list uses up the new marks.
  C2S::sNetRecv_NtfyPetCntModifyT drawn;
  drawn.PetIdx = 504;
  drawn.StackCnt = 1;
  net().Push(uint16_t(ManageRecv::NtfyPetCntModify), drawn);
  Tick(2);
  ASSERT_FALSE(dm->PetData().NewPetIdxs().empty());
  VORN::UIEntry_PetManage* tab = OpenTab();
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->CurPetIdx(), 503);
  EXPECT_EQ(tab->CurSlotIdx(), tab->GetScrollSlotIdx(503));
  EXPECT_TRUE(RowOf(*tab, 503)->isSelect);
  EXPECT_TRUE(RowOf(*tab, 504)->isNewPet);
  // The row keeps its own copy of the mark, so 504 still shows as new although the pet data has
  // already forgotten it. Check the row and the pet data separately when changing this.
  EXPECT_TRUE(dm->PetData().NewPetIdxs().empty()) << "shown once, in the list just built";
  EXPECT_EQ(Text(tab->_txtPetName.Get()), "PET_NAME_503");
  EXPECT_EQ(Text(tab->_txtPetGrade.Get()), "COLOR_RARE[ITEM_GRADE_RARE]");
  // The passive skill fills its first, second and fourth value: a line each,
  // in order, the empty third skipped.
  EXPECT_EQ(Text(tab->_txtPassiveOption.Get()), "SKILL_DESC_ATK[15]\nSKILL_DESC_DEF[7]\nSKILL_DESC_HIT[40]\n");
  EXPECT_EQ(Text(tab->_txtActiveOption[0].Get()), "SKILL_NAME_920\nSKILL_DESC_HIT[300]\n");
  EXPECT_EQ(SkillIconsShown(*tab), 2u) << "one passive and one active skill";
  EXPECT_FALSE(Shown(tab->_imgActionBlind.Get()));

  // An event pet's passive and active lines carry the event note; another
  // choice moves the selection mark.
  tab->OnClickPetSlot(tab->GetScrollSlotIdx(505), 505);
  EXPECT_EQ(Text(tab->_txtPassiveOption.Get()),
            "[event] SKILL_DESC_ATK[15]\n[event] SKILL_DESC_DEF[7]\n[event] SKILL_DESC_HIT[40]\n");
  EXPECT_EQ(Text(tab->_txtActiveOption[0].Get()), "SKILL_NAME_920\n[event] SKILL_DESC_HIT[300]\n");
  EXPECT_EQ(SkillIconsShown(*tab), 2u);
  EXPECT_FALSE(RowOf(*tab, 503)->isSelect);
  EXPECT_TRUE(RowOf(*tab, 505)->isSelect);
}

TEST_F(screens_pet_manage, APetNotOwnedIsBlindedAndItsSummonIsRefusedWithoutARequest) {
  PushPets({{503, 1}}, 0);
  VORN::UIEntry_PetManage* tab = OpenTab();
  ASSERT_TRUE(tab);
  tab->OnClickPetSlot(tab->GetScrollSlotIdx(501), 501);
  EXPECT_TRUE(Shown(tab->_imgActionBlind.Get()));
  // The blind does not stop the press: the button still takes it, and the refusal comes from the
  // handler as a message strip. The check after it shows that no request went out.
  ASSERT_TRUE(Click(tab->BtnPetSummon()));
  EXPECT_EQ(Strip(), "ERRMSG_PET_NOT_HAVE");
  net().ExpectNothingMore();
}

TEST_F(screens_pet_manage, SummonAndReleaseGoThroughThePetModelAndARefusalChangesNothing) {
  PushPets({{503, 1}, {505, 1}}, 0);
  VORN::UIEntry_PetManage* tab = OpenTab();
  ASSERT_TRUE(tab);
  // The tab opens on 505, the first row, so 503 is chosen explicitly; the index in the request
  // then proves that the choice, and not the default, is what gets summoned.
  tab->OnClickPetSlot(tab->GetScrollSlotIdx(503), 503);
  ASSERT_TRUE(Click(tab->BtnPetSummon()));
  const auto equip = net().Expect<C2S::sNetSend_PetEquipT>(uint16_t(ManageSend::PetEquip));
  ASSERT_TRUE(equip);
  EXPECT_EQ(equip->PetIndex, 503);
  C2S::sNetRecv_PetEquipT ok;
  ok.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(uint16_t(ManageRecv::PetEquip), ok);
  EXPECT_EQ(dm->PetData().EquipPetIdx(), 503);
  // No leader on a map: the label and the marks stay as they were.
  EXPECT_EQ(Text(tab->_txtActionBtn.Get()), "UI_PET_CALL_BUTTON");

  // The summoned pet's button releases it.
  ASSERT_TRUE(Click(tab->BtnPetSummon()));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_PetUnEquipT>(uint16_t(ManageSend::PetUnEquip)));
  C2S::sNetRecv_PetUnEquipT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  net().Reply(uint16_t(ManageRecv::PetUnEquip), refused);
  EXPECT_EQ(dm->PetData().EquipPetIdx(), 503) << "a refused release keeps the pet";
  // Checks that the player is told something, without pinning which message a plain FAIL produces.
  EXPECT_FALSE(Strip().empty());
}

TEST_F(screens_pet_manage, WithoutAPawnFactoryNoModelIsRentedAndTheListKeepsAnswering) {
  PushPets({{503, 1}, {505, 1}}, 0);
  VORN::UIEntry_PetManage* tab = OpenTab();
  ASSERT_TRUE(tab);
  EXPECT_FALSE(tab->IsLoadPet());
  EXPECT_TRUE(tab->_tgl3DSwap->isOn());
  EXPECT_TRUE(Shown(tab->_rawImg3DTexture.Get()));
  EXPECT_EQ(tab->_rawImg3DTexture->gameObject()->name(), "Icon_3D_Pet") << "touches are hit-tested by this name";
  // Choosing a pet must still move the selection when no model can be loaded for it, and must not
  // leave the tab marked as loading, which the last check covers.
  tab->OnClickPetSlot(tab->GetScrollSlotIdx(503), 503);
  EXPECT_EQ(tab->CurPetIdx(), 503);
  EXPECT_FALSE(tab->IsLoadPet());
}

TEST_F(screens_pet_manage, AFingerLiftedStopsOnlyTheTurnNotTheTabsOwnLoads) {
  engine::AssetCatalogue::RegisterAsset("IMG_Pet_503", [] { return std::make_unique<engine::Sprite>("IMG_Pet_503", ""); });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  // The hold keeps the portrait's load pending until the test releases it. It has to be in place
  // before the tab asks for the picture, or the load could finish before the finger is lifted.
  engine::AssetCatalogue::Hold("IMG_Pet_503");
  PushPets({{503, 1}, {505, 1}}, 0);
  VORN::UIEntry_PetManage* tab = OpenTab();
  ASSERT_TRUE(tab);
  // The tab starts in its 3D view, so it is switched to 2D first; the portrait is what the rest of
  // the test waits for.
  tab->_tgl2DSwap->SetIsOn(true);
  tab->OnClickPetSlot(tab->GetScrollSlotIdx(503), 503);
  Tick();
  ASSERT_EQ(tab->CurPetIdx(), 503);
  ASSERT_EQ(engine::AssetCatalogue::PendingCount("IMG_Pet_503"), 1) << "the portrait is on its way";
  engine::input::InputScript script;
  script.TouchBegin(0, {5, 5});
  // The touch lasts one frame at sixty frames a second, and the ticks after it play both halves
  // while the portrait is still held. Releasing the hold earlier would let the load finish without
  // testing the lift.
  script.Wait(1.0f / 60.0f).TouchEnd(0, {5, 5});
  Tick(4);
  engine::AssetCatalogue::ReleaseHeld("IMG_Pet_503");
  Tick(3);
  ASSERT_TRUE(tab->_imgPortrait->sprite()) << "the lifted finger left the load running";
  EXPECT_EQ(tab->_imgPortrait->sprite()->name(), "IMG_Pet_503");
}

}  // namespace
}  // namespace screentest
