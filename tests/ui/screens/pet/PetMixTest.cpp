// The pet screen's synthesis tab as the panel opens it from the boot's
// templates, over pets the game server pushed: taps on the list's cells fill
// the slots, auto registration picks a grade, and the synthesis goes out
// through the panel's request on the real network manager.
#include <gtest/gtest.h>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "presentation/cutscene/BossCutSceneScripts.h"
#include "presentation/cutscene/GachaBoxCutScene.h"
#include "shell/CutsceneManager.h"
#include "state/DataManager.h"
#include "state/cPetData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "ui/screens/pet/UIPopup_PetReward.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;
using MixRecv = C2S::eNetRecvPID;
using MixSend = C2S::eNetSendPID;

// Every test starts from the same pushed pets, whose counts are chosen so that each limit can be
// hit alone. One copy of a pet is kept back, so 14 copies of 503 give 13 spare ones, 10 of 502
// give 9, and 505 with its single copy has none to offer.
class screens_pet_mix : public ScreenBed {
 protected:
  std::string Pack() const override { return "pettabs"; }
  void SetUp() override {
    ScreenBed::SetUp();
    net();
    // These two texts take a pair of values and read as KEY[first|second], such as
    // UI_PET_SYNTHETIC_RARE_COUNT[0|49].
    EchoStrings({"UI_PET_SYNTHETIC_RARE_COUNT", "UI_PET_SYNTHETIC_EPIC_COUNT"}, 2);
    // 501 NORMAL, 502 MAGIC, 503 RARE, 504 EPIC, 507 LEGENDARY.
    C2S::sNetRecv_NtfyPetInfoT pets;
    for (const auto& [index, count] : std::initializer_list<std::pair<int64_t, int64_t>>{
             {501, 4}, {502, 10}, {503, 14}, {504, 2}, {505, 1}, {507, 2}}) {
      auto pet = std::make_shared<NP::sNetPetInfoT>();
      pet->PetIdx = index;
      pet->StackCount = count;
      pets.PetList.push_back(pet);
    }
    net().Push(uint16_t(MixRecv::NtfyPetInfo), pets);
    Tick(2);
  }
  // Opens the panel and switches to its second tab. It also fills the panel member, which tests
  // need for parts outside the tab such as the wait cover. Null means the panel or its tab button
  // could not be used.
  VORN::UIEntry_PetMix* OpenTab() {
    VORN::UIManager::OpenWindow(
        VORN::UIManager::ResolveWindowType("UIPanel_PetMain", Arvelin::UIPanel::StaticType()), std::nullopt);
    Tick(4);
    panel = VORN::UIManager::GetWindow<VORN::UIPanel_PetMain>();
    if (!panel || !Click(panel->_tglTaps[1].Get())) return nullptr;
    Tick(2);
    EXPECT_TRUE(Shown(panel->_petMix.Get()));
    return panel->_petMix.Get();
  }
  // A tap on the list cell showing `pet`, through the cell's own handler.
  bool Tap(VORN::UIEntry_PetMix& tab, int64_t pet) {
    for (const auto& c : tab._scrollRect->ViewItemList()) {
      auto* cell = dynamic_cast<VORN::UISlot_PetIconMix*>(c.Get());
      if (cell && Shown(cell) && cell->Index() == pet) {
        cell->_petIcon->BtnSelect()->onClick().Invoke();
        Tick();
        return true;
      }
    }
    ADD_FAILURE() << "no cell shows " << pet;
    return false;
  }
  // Lists how many copies lie in each slot of one set, in slot order, so that uneven filling shows
  // up: {2, 1, 1, 1} is five copies with the fifth in the first slot.
  static std::vector<size_t> Sizes(const VORN::UIEntry_PetMix& tab, int set) {
    std::vector<size_t> out;
    for (const auto& slot : tab.SlotEquipIdxs(set)) out.push_back(slot.size());
    return out;
  }
  static std::vector<int64_t> Rows(VORN::UIEntry_PetMix& tab) {
    std::vector<int64_t> out;
    for (auto& row : tab._scrollRect->ItemSetupArgList()) {
      std::shared_ptr<VORN::cUISlot_MixPetDataParams> params;
      if (!row.empty() && row[0].TryGet(params) && params) out.push_back(params->petIdx);
    }
    return out;
  }
  // Returns -1 when the pet has no row, which keeps a filtered-out pet apart from a listed pet
  // with no copy in use, which gives 0.
  static int32_t UseOf(VORN::UIEntry_PetMix& tab, int64_t pet) {
    for (auto& row : tab._scrollRect->ItemSetupArgList()) {
      std::shared_ptr<VORN::cUISlot_MixPetDataParams> params;
      if (!row.empty() && row[0].TryGet(params) && params && params->petIdx == pet) return params->useMixCnt;
    }
    return -1;
  }
  // Null until OpenTab has run.
  VORN::UIPanel_PetMain* panel = nullptr;
};

TEST_F(screens_pet_mix, TapsFillTheSlotsInTurnUpToTheLimitAndRefuseOtherGrades) {
  VORN::UIEntry_PetMix* tab = OpenTab();
  ASSERT_TRUE(tab);
  // 505 is owned but missing here, because its single copy is not spare. The count below still
  // includes it among the six owned pets.
  EXPECT_EQ(Rows(*tab), (std::vector<int64_t>{501, 502, 503, 504, 507})) << "pets with a spare copy, lower grade first";
  EXPECT_EQ(Text(tab->_txtPetCnt.Get()), "6/7");
  EXPECT_EQ(Text(tab->_txtActionBtnName.Get()), "UI_PET_SYNTHETIC_AUTO_REGISTRATION");
  EXPECT_EQ(Text(tab->_txtCurGauges[0].Get()), "UI_PET_SYNTHETIC_RARE_COUNT[0|49]");
  EXPECT_FALSE(Shown(tab->_gaugeSliders[2].Get())) << "no LEGENDARY synthesis";
  EXPECT_FALSE(Shown(tab->_tfProbability.Get()));

  ASSERT_TRUE(Tap(*tab, 503));
  EXPECT_EQ(Text(tab->_txtActionBtnName.Get()), "UI_PET_SYNTHETIC_BUTTON");
  ASSERT_TRUE(Shown(tab->_tfProbability.Get()));
  const std::string odds = Text(tab->_txtProbability.Get());
  // The odds are searched for and not compared whole, so the text's other lines may change; a
  // failure prints the full text.
  EXPECT_NE(odds.find("UI_PET_SYNTHETIC_CONFIRMATION_RARE_RATE : 70%"), std::string::npos) << odds;
  EXPECT_NE(odds.find("UI_PET_SYNTHETIC_CONFIRMATION_EPIC_RATE : 30%"), std::string::npos) << "guaranteed rows left out";
  // Starts at 1 because one copy is already in. Four more taps make five: one for each of the four
  // slots, and the fifth goes back to the first.
  for (int i = 1; i < 5; ++i) ASSERT_TRUE(Tap(*tab, 503));
  EXPECT_EQ(Sizes(*tab, 0), (std::vector<size_t>{2, 1, 1, 1})) << "the slots take turns";
  // Taps six to twelve bring every slot to three copies. One synthesis takes a copy from each of
  // the four slots, so the possible count is 3 as well.
  for (int i = 5; i < 12; ++i) ASSERT_TRUE(Tap(*tab, 503));
  EXPECT_EQ(Sizes(*tab, 0), (std::vector<size_t>{3, 3, 3, 3}));
  EXPECT_EQ(Text(tab->_txtEquipCnt_1[0].Get()), "x3");
  EXPECT_EQ(Text(tab->_txtPossibleMixCnt.Get()), "3");
  // The thirteenth tap still has a spare copy to give, since 503 has 13 of them, so the refusal
  // can come only from the full slots.
  ASSERT_TRUE(Tap(*tab, 503));
  EXPECT_EQ(Strip(), "ERRMSG_PET_SYNTHETIC_SLOT_FULL");
  EXPECT_EQ(tab->TotalSlotEquipCnt(), 12);

  // Frees one place first. With the slots still full, the two taps below could be refused for that
  // reason and would say nothing about grades.
  ASSERT_TRUE(Click(tab->_btnReleases_1[3].Get()));
  ASSERT_TRUE(Tap(*tab, 504));
  EXPECT_EQ(Strip(), "ERRMSG_PET_NOT_SAME_GRADE");
  // 507 differs from the registered grade too, yet it gets the message about the highest grade, so
  // that check comes before the same-grade check.
  ASSERT_TRUE(Tap(*tab, 507));
  EXPECT_EQ(Strip(), "ERRMSG_PET_SYNTHETIC_NOT_MATCH_GRADE") << "above the highest synthesis grade";
  EXPECT_EQ(tab->TotalSlotEquipCnt(), 11);
}

TEST_F(screens_pet_mix, ReleasingTheLastCopyEmptiesTheTabAndUseCountsOutliveAFilterChange) {
  VORN::UIEntry_PetMix* tab = OpenTab();
  ASSERT_TRUE(tab);
  ASSERT_TRUE(Tap(*tab, 503));
  ASSERT_TRUE(Tap(*tab, 503));
  EXPECT_EQ(UseOf(*tab, 503), 2);

  // The filter hides the registered pet's row; the copies stay registered.
  tab->UpdateFilterOption({VORN::eHaveStateFilterType::ALL, VORN::eGradeFilterType::NORMAL});
  EXPECT_EQ(Rows(*tab), (std::vector<int64_t>{501}));
  // The two copies went into the first and second slot in turn. This empties the second while no
  // row of 503 exists that could be updated.
  ASSERT_TRUE(Click(tab->_btnReleases_1[1].Get())) << "a release without its row";
  EXPECT_EQ(tab->TotalSlotEquipCnt(), 1);
  tab->UpdateFilterOption({VORN::eHaveStateFilterType::ALL, VORN::eGradeFilterType::ALL});
  EXPECT_EQ(UseOf(*tab, 503), 1) << "the rebuilt row counts the copy still in a slot";

  ASSERT_TRUE(Click(tab->_btnReleases_1[0].Get()));
  EXPECT_EQ(tab->TotalSlotEquipCnt(), 0);
  EXPECT_EQ(UseOf(*tab, 503), 0);
  // The grade is cleared together with the last copy, so the next tap may start with another
  // grade.
  EXPECT_EQ(tab->CurEquipPetGradeType(), VORN::eNetGradeType::NONE);
  EXPECT_EQ(Text(tab->_txtActionBtnName.Get()), "UI_PET_SYNTHETIC_AUTO_REGISTRATION");
  EXPECT_FALSE(Shown(tab->_tfProbability.Get()));
  EXPECT_FALSE(Shown(tab->_imgPetIcons_1[0].Get()));
}

TEST_F(screens_pet_mix, AutoRegistrationTakesTheLowestGradeThatFillsEverySlotAndTheSynthesisSendsItsCounts) {
  VORN::UIEntry_PetMix* tab = OpenTab();
  ASSERT_TRUE(tab);
  // 3 spare NORMAL copies do not reach 4 slots; 9 spare MAGIC copies give 2 a slot.
  ASSERT_TRUE(Click(tab->_btnAction.Get()));
  EXPECT_EQ(tab->CurEquipPetGradeType(), VORN::eNetGradeType::MAGIC);
  EXPECT_EQ(Sizes(*tab, 0), (std::vector<size_t>{2, 2, 2, 2}));
  EXPECT_EQ(tab->SlotEquipIdxs(0)[3], (std::vector<int64_t>{502, 502}));
  EXPECT_EQ(Text(tab->_txtPossibleMixCnt.Get()), "2");
  EXPECT_EQ(Text(tab->_txtEquipCnt_1[2].Get()), "x2");
  // The row counts the 8 copies: a tap adds the ninth and last spare one,
  // and the cell takes no tap past it.
  EXPECT_EQ(UseOf(*tab, 502), 8);
  ASSERT_TRUE(Tap(*tab, 502));
  // This tap has no spare copy left to add. Tap still returns true since the cell was found, and
  // the unchanged total of 9 is the real check.
  ASSERT_TRUE(Tap(*tab, 502));
  EXPECT_EQ(tab->TotalSlotEquipCnt(), 9);
  EXPECT_EQ(UseOf(*tab, 502), 9);
  // The ninth copy had gone into the first slot, so releasing one there brings all four back to
  // two copies, 8 in total, before the request is sent.
  ASSERT_TRUE(Click(tab->_btnReleases_1[0].Get()));
  EXPECT_EQ(tab->TotalSlotEquipCnt(), 8);

  ASSERT_TRUE(Click(tab->_btnAction.Get()));
  const auto sent = net().Expect<C2S::sNetSend_PetSyntheticT>(uint16_t(MixSend::PetSynthetic));
  ASSERT_TRUE(sent);
  // The request groups copies by pet instead of listing the slots: four slots with two copies of
  // 502 become one entry with a count of 8.
  ASSERT_EQ(sent->PetList.Items().size(), 1u);
  EXPECT_EQ(sent->PetList.Items()[0]->PetIdx, 502);
  EXPECT_EQ(sent->PetList.Items()[0]->StackCount, 8);

  // A refusal keeps the slots.
  C2S::sNetRecv_PetSyntheticT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  net().Reply(uint16_t(MixRecv::PetSynthetic), refused);
  EXPECT_EQ(tab->TotalSlotEquipCnt(), 8);

  // Sends again without registering anything, which works only because the refusal left the slots
  // filled.
  ASSERT_TRUE(Click(tab->_btnAction.Get()));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_PetSyntheticT>(uint16_t(MixSend::PetSynthetic)));
  C2S::sNetRecv_PetSyntheticT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  auto out = std::make_shared<NP::sNetPetResultInfoT>();
  // Results carry the item index of the drawn pet and not its pet index.
  out->PetItemIdx = 9503;
  out->PetItemCnt = 2;
  reply.ResultList.push_back(out);
  net().Reply(uint16_t(MixRecv::PetSynthetic), reply);
  // This fixture starts no cut scene host, so nothing takes the cover away and it can be checked
  // right after the reply.
  EXPECT_TRUE(Shown(panel->_imgWaitGachaBG.Get())) << "covered until the draw's cut scene is up";
  EXPECT_EQ(tab->TotalSlotEquipCnt(), 0) << "the tab starts over";
  EXPECT_EQ(Text(tab->_txtActionBtnName.Get()), "UI_PET_SYNTHETIC_AUTO_REGISTRATION");
}

TEST_F(screens_pet_mix, TheFilterButtonOffersOnlyGradesAndAnEmptyListBlindsTheMainButton) {
  VORN::UIEntry_PetMix* tab = OpenTab();
  ASSERT_TRUE(tab);
  ASSERT_TRUE(Click(tab->_btnFilter.Get()));
  auto* filter = VORN::UIManager::GetWindow<VORN::UIPopup_PetFilter>();
  ASSERT_TRUE(filter && IsOpen<VORN::UIPopup_PetFilter>());
  EXPECT_FALSE(Shown(filter->_tglHaveStates[0].Get())) << "the synthesis lists owned pets only";
  // Switches off every grade on offer, so no pet passes the filter and the list ends up empty
  // although spare copies exist.
  for (auto& grade : filter->_tglPetGrades)
    if (Shown(grade.Get())) { ASSERT_TRUE(Click(grade.Get())); }
  ASSERT_TRUE(Click(filter->_btnApply.Get()));
  EXPECT_TRUE(Rows(*tab).empty());
  EXPECT_TRUE(Shown(tab->_imgActionBlind.Get()));
  ASSERT_TRUE(Click(tab->_btnAction.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_PET_SYNTHETIC_NOT_HAVE_PET");
  net().ExpectNothingMore();
}

// With the draw's cut scene as the client boots it: its host and its scene.
class screens_pet_mix_draw : public screens_pet_mix {
 protected:
  void SetUp() override {
    screens_pet_mix::SetUp();
    VORN::RegisterCutSceneTemplates();
    auto* host = engine::GameObject::Create("CutsceneManager")->AddComponent<VORN::CutsceneManager>();
    host->StartRoutine(host->Initialize());
    Tick(2);
  }
};

TEST_F(screens_pet_mix_draw, ASynthesisEndsOnTheRewardPopupWithTheDrawnPetsNotTheItemDrawBox) {
  VORN::UIEntry_PetMix* tab = OpenTab();
  ASSERT_TRUE(tab);
  ASSERT_TRUE(Click(tab->_btnAction.Get()));
  // The first press filled the slots by auto registration; this one sends them.
  ASSERT_TRUE(Click(tab->_btnAction.Get()));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_PetSyntheticT>(uint16_t(MixSend::PetSynthetic)));
  C2S::sNetRecv_PetSyntheticT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  for (const auto& [item, count] : std::initializer_list<std::pair<int64_t, int32_t>>{{9503, 2}, {9501, 1}}) {
    auto out = std::make_shared<NP::sNetPetResultInfoT>();
    out->PetItemIdx = item;
    out->PetItemCnt = count;
    reply.ResultList.push_back(out);
  }
  net().Reply(uint16_t(MixRecv::PetSynthetic), reply);
  Tick(10);
  auto* scene = engine::Object::FindObjectOfType<VORN::GachaBoxCutScene>(true);
  ASSERT_TRUE(scene) << "the draw's scene is up";
  // The scene gets one entry per drawn copy in reply order, so a count of 2 for 9503 and 1 for
  // 9501 becomes three entries.
  EXPECT_EQ(scene->_gachaResultsList, (std::vector<int64_t>{9503, 9503, 9501}));
  EXPECT_FALSE(VORN::UIManager::GetWindow("UIPanel_GachaBox")) << "a pet draw does not end on the item draw box";
  EXPECT_FALSE(IsOpen<VORN::UIPopup_PetReward>()) << "not before the scene ends";
  // Ends the scene by hand instead of waiting for it to play out; the reward popup opens only
  // after this.
  ASSERT_TRUE(scene->DoStopPlayScene()) << "the scene's end";
  Tick(3);
  auto* reward = VORN::UIManager::GetWindow<VORN::UIPopup_PetReward>();
  ASSERT_TRUE(reward && IsOpen<VORN::UIPopup_PetReward>());
  std::vector<std::string> names;
  // Hidden cards are passed over, so the list holds what the player sees: one card per drawn copy.
  for (const auto& card : reward->PetCards())
    if (Shown(card->Object())) names.push_back(Text(card->txtName.Get()));
  EXPECT_EQ(names, (std::vector<std::string>{"PET_NAME_503", "PET_NAME_503", "PET_NAME_501"}));
  EXPECT_FALSE(VORN::UIManager::GetWindow("UIPanel_GachaBox"));
}

}  // namespace
}  // namespace screentest
