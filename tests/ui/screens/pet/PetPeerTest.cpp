// The pet tabs against the local server set's game peer: the requests the
// tabs send go out on the client's own route, the peer answers them from its
// scenario, and its log shows each frame with its fields.
#include <gtest/gtest.h>

#include <filesystem>

#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "net/tcp/EncryptKeyTable.h"
#include "presentation/cutscene/BossCutSceneScripts.h"
#include "shell/CutsceneManager.h"
#include "state/DataManager.h"
#include "state/NetPushState.h"
#include "state/cInventoryData.h"
#include "state/cPetData.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/ui/screens/items/refine/RaiseBed.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/pet/UIEntry_PetFixation.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIEntry_PetIncubation.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetIncubationInfo.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;

// The answers are fixed and not computed by the peer, so they have to match what SetUp gives the
// client. Pushed counts are new totals: 502 goes from 10 to 2 after eight copies are spent, 503
// from 1 to 2 and later 3, and the purse from 5000 to 3500 and from 100 to 80. Changing a starting
// value means changing these as well.
constexpr const char* kPetPeerScenario = R"({
  "description": "A family with a pending pet, spare copies and an open incubator: the pet tabs' requests are answered.",
  "servers": {"game": {
    "PetEquip": [{"reply": {"Result": "SUCCESS"}}],
    "PetUnEquip": [{"reply": {"Result": "SUCCESS"}}],
    "PetSynthetic": [{"reply": {"Result": "SUCCESS", "ResultList": [{"PetItemIdx": 9503, "PetItemCnt": 1}]},
                      "pushes": [{"push": "NtfyPetCntModify", "message": {"PetIdx": 502, "StackCnt": 2}},
                                 {"push": "NtfyPetCntModify", "message": {"PetIdx": 503, "StackCnt": 2}}]}],
    "PetConfirmExchange": [{"reply": {"Result": "SUCCESS", "PetItemIdx": 9504, "ResultSeq": 7}}],
    "PetConfirm": [{"reply": {"Result": "SUCCESS", "OldPetIdx": 504, "OldSeq": 7}}],
    "PetIncubationRegist": [{"reply": {"Result": "SUCCESS"},
                             "pushes": [{"push": "NtfyItemModify",
                                         "message": {"List": [{"ItemBaseInfo": {"Uid": 1, "Idx": 7201, "Stack": 1}}]}},
                                        {"push": "NtfyUpdateCurrency",
                                         "message": {"PaidType": "VIS_CHARGED", "PaidValue": 3500,
                                                     "FreeType": "FESO_CHARGED", "FreeValue": 100}}]}],
    "PetIncubationFast": [{"reply": {"Result": "SUCCESS"},
                           "pushes": [{"push": "NtfyUpdateCurrency",
                                       "message": {"PaidType": "VIS_CHARGED", "PaidValue": 3500,
                                                   "FreeType": "FESO_CHARGED", "FreeValue": 80}}]}],
    "PetIncubationResult": [{"reply": {"Result": "SUCCESS", "PetItemIdx": [9503]},
                             "pushes": [{"push": "NtfyPetCntModify", "message": {"PetIdx": 503, "StackCnt": 3}}]}]
  }}
})";

// Runs the real client connection against a peer in the same process. Requests leave over the
// socket, the frame pump brings the answers in, and tests wait on both the peer's log and the
// client's data, since the two change at different moments.
class screens_pet_peer : public ScreenBed {
 protected:
  std::string Pack() const override { return "pettabs"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // The clock is fixed so that the pending pet's limit, set further down, lies exactly one hour
    // ahead and cannot run out during the test.
    clocks.SetUtc(runtime::DateTime(2026, 3, 10, 2, 0, 0, runtime::DateTimeKind::Utc));
    const auto folder = std::filesystem::path(::testing::TempDir()) / "screens-pet-peer";
    set = std::make_unique<vorn::test::PeerSet>(vorn::test::Scenario::Parse(kPetPeerScenario, "pet-peer"),
                                                folder.string());
    // The client takes its key table from the file belonging to this peer set, so both ends work
    // with the same keys. This has to happen before the connection is made.
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set->keyTableFile()));
    // Drops any manager left by an earlier test, so that Initialize and the handler registrations
    // below apply to a fresh one.
    VORN::NetworkManager::ResetInstance();
    driver = engine::GameObject::Create("GameMain")->AddComponent<ScreenDriver>();
    VORN::NetworkManager::inst().Initialize(dm, driver);
    VORN::RegisterNetPushState();
    VORN::RegisterNetPushUI();
    // The draws' cut scene, which lets the screen's wait cover go.
    VORN::RegisterCutSceneTemplates();
    auto* cutscenes = engine::GameObject::Create("CutsceneManager")->AddComponent<VORN::CutsceneManager>();
    cutscenes->StartRoutine(cutscenes->Initialize());
    // Network traffic is handled once per frame, early in the update. Waiting for an answer
    // therefore means running frames, which PumpUntil does.
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
    bool connected = false;
    // The callback writes to a local variable by reference, so the wait below has to stay in this
    // function.
    VORN::NetworkManager::inst().Connect(VORN::eNetServerType::GAME, "127.0.0.1", set->game().port(),
                                         [&connected](bool ok) { connected = ok; });
    ASSERT_TRUE(GameScript::PumpUntil([&] { return connected; }));
    // The pet state, bag and purse as the field start's pushes leave them.
    C2S::sNetRecv_NtfyPetInfoT pets;
    for (const auto& [index, count] : std::initializer_list<std::pair<int64_t, int64_t>>{{502, 10}, {503, 1}}) {
      auto pet = std::make_shared<NP::sNetPetInfoT>();
      pet->PetIdx = index;
      pet->StackCount = count;
      pets.PetList.push_back(pet);
    }
    auto pending = std::make_shared<NP::sNetPetConfirmInfoT>();
    pending->PetIdx = 504;
    pending->Seq = 1;
    pending->LimitTime = 1773108000 + 3600;
    pets.ConfirmList.push_back(pending);
    auto open = std::make_shared<NP::sNetIncubationInfoT>();
    open->IncubationIdx = 1;
    pets.IncubationList.push_back(open);
    // The starting state is applied directly to the client's data. The peer's log thus holds
    // nothing from the setup, and its entry count starts at zero for the test.
    dm->PetData().Apply(pets);
    dm->inventoryData().UpdateInvenMaxCapacity(100);
    // Unique id 1 and index 7201 are the ones the scripted item push names after the registration;
    // that push lowers this stack from 2 to 1.
    dm->inventoryData().SetItem(*raise::Item(1, 7201, 2), true);
    // The material the egg asks for.
    dm->inventoryData().SetItem(*raise::Item(5, 7203, 1), true);
    C2S::sNetRecv_NtfyUpdateCurrencyT purse;
    purse.PaidType = VORN::eNetCurrencyType::VIS_CHARGED;
    purse.PaidValue = 5000;
    purse.FreeType = VORN::eNetCurrencyType::FESO_CHARGED;
    purse.FreeValue = 100;
    dm->SetupNtfyPkt_UpdateCurrency(purse);
  }
  // The client's connection goes first and the peer set after it, so the client is not left
  // talking to a peer that is gone. The shared key table is reset too, so that it does not reach
  // the next test.
  void TearDown() override {
    VORN::NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
    set.reset();
    ScreenBed::TearDown();
  }
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    for (const auto& e : set->log().Entries("game")) out.push_back(e.request);
    return out;
  }
  // Returns the fields of the first logged frame with that name, or an empty string when there is
  // none. A second request of the same kind would not be seen here.
  std::string FieldsOf(const std::string& request) const {
    for (const auto& e : set->log().Entries("game"))
      if (e.request == request) return e.fields;
    return {};
  }
  // The peer logs an answer before it sends it: wait for `done` too.
  bool Answered(size_t n, const std::function<bool()>& done) {
    return GameScript::PumpUntil([&] { return set->log().Entries("game").size() >= n && done(); });
  }
  // Runs the button's click handler directly and gives it one frame. A missing button makes it
  // return false, so the caller's assertion reports it.
  bool Tap(Arvelin::UIButton* button) {
    if (!button) return false;
    button->onClick().Invoke();
    Tick();
    return true;
  }
  // A pet without an entry counts as 0, so waits can compare numbers before the first push for
  // that pet has arrived.
  int32_t PetCount(int64_t pet) const {
    const auto* have = dm->PetData().HavePetDatas().Find(pet);
    return have && *have ? (*have)->OverlapCnt() : 0;
  }

  std::unique_ptr<vorn::test::PeerSet> set;
  engine::Behaviour* driver = nullptr;
};

TEST_F(screens_pet_peer, TheTabsRequestsReachTheGamePeerAndItsAnswersComeBack) {
  VORN::UIManager::OpenWindow(VORN::UIManager::ResolveWindowType("UIPanel_PetMain", Arvelin::UIPanel::StaticType()),
                              std::nullopt);
  Tick(4);
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_PetMain>();
  ASSERT_TRUE(panel);

  // Management: summon, then release.
  VORN::UIEntry_PetManage* manage = panel->PetManage();
  manage->OnClickPetSlot(manage->GetScrollSlotIdx(503), 503);
  ASSERT_TRUE(Click(manage->BtnPetSummon()));
  ASSERT_TRUE(Answered(1, [&] { return dm->PetData().EquipPetIdx() == 503; })) << set->log().Text();
  ASSERT_TRUE(Click(manage->BtnPetSummon()));
  // An equipped index of 0 means that no pet is summoned.
  ASSERT_TRUE(Answered(2, [&] { return dm->PetData().EquipPetIdx() == 0; })) << set->log().Text();

  // Synthesis: auto registration, then the synthesis.
  ASSERT_TRUE(Click(panel->_tglTaps[1].Get()));
  VORN::UIEntry_PetMix* mix = panel->_petMix.Get();
  // Of the two owned pets only 502 has spare copies: nine, which fill the four slots with two
  // each. 503 has a single copy and stays out.
  ASSERT_TRUE(Click(mix->_btnAction.Get()));
  ASSERT_TRUE(Click(mix->_btnAction.Get()));
  ASSERT_TRUE(Answered(3, [&] { return mix->TotalSlotEquipCnt() == 0; })) << set->log().Text();
  EXPECT_NE(FieldsOf("PetSynthetic").find("502"), std::string::npos) << FieldsOf("PetSynthetic");
  EXPECT_EQ(mix->TotalSlotEquipCnt(), 0) << "answered: the tab starts over";
  // The count changes are separate pushes beside the reply, so the tab can be empty before they
  // arrive and they need a wait of their own.
  ASSERT_TRUE(GameScript::PumpUntil([&] { return PetCount(503) == 2; })) << set->log().Text();
  EXPECT_EQ(PetCount(502), 2) << "the eight spent copies";

  // Fixation: the exchange, then the fix of the exchanged pet.
  ASSERT_TRUE(Click(panel->_tglTaps[2].Get()));
  VORN::UIEntry_PetFixation* fixation = panel->_petFixation.Get();
  // One pending pet was set up, so its card is the first cell. The pointer is used again for the
  // fix after the exchange.
  auto* card = dynamic_cast<VORN::UISlot_PetFixation*>(fixation->_scrollRect->ViewItemList().at(0).Get());
  ASSERT_TRUE(card);
  ASSERT_TRUE(Tap(card->_btnExchange.Get()));
  ASSERT_TRUE(PressDialog(2));
  // The exchange puts sequence 7 from the reply in place of the starting 1. The size is tested
  // first so that the element is read only when there is one.
  ASSERT_TRUE(Answered(4, [&] { return dm->PetData().HavePetFixationDatas().size() == 1 && dm->PetData().HavePetFixationDatas()[0]->sequence == 7; })) << set->log().Text();
  EXPECT_NE(FieldsOf("PetConfirmExchange").find("9504"), std::string::npos) << FieldsOf("PetConfirmExchange");
  ASSERT_EQ(dm->PetData().HavePetFixationDatas().size(), 1u);
  EXPECT_EQ(dm->PetData().HavePetFixationDatas()[0]->sequence, 7);
  ASSERT_TRUE(Tap(card->_btnFixed.Get()));
  ASSERT_TRUE(PressDialog(2));
  // The scripted reply names 504 and sequence 7, the values the exchange has just left, and the
  // entry goes away. Starting from sequence 1 would not match it.
  ASSERT_TRUE(Answered(5, [&] { return dm->PetData().HavePetFixationDatas().empty(); })) << set->log().Text();
  EXPECT_TRUE(dm->PetData().HavePetFixationDatas().empty());
  EXPECT_TRUE(fixation->_scrollRect->ItemSetupArgList().empty());

  // Incubation: registration, fast hatch, hatch.
  ASSERT_TRUE(Click(panel->_tglTaps[3].Get()));
  VORN::UIEntry_PetIncubation* incubation = panel->_petIncubation.Get();
  auto* slot = dynamic_cast<VORN::UISlot_PetIncubation*>(incubation->_scrollRect->ViewItemList().at(0).Get());
  ASSERT_TRUE(slot && slot->IncubationIdx() == 1);
  ASSERT_TRUE(Click(slot->_btnSlot.Get()));
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_PetIncubationInfo>();
  ASSERT_TRUE(popup);
  VORN::UISlot_PetEggInfo* egg = nullptr;
  // The egg is looked up by its index and not by its position, so the order in which the popup
  // lists its cells does not matter.
  for (const auto& c : popup->_eggItems->ViewItemList())
    if (auto* cell = dynamic_cast<VORN::UISlot_PetEggInfo*>(c.Get()); cell && cell->EggIdx() == 7201) egg = cell;
  ASSERT_TRUE(egg);
  ASSERT_TRUE(Tap(egg->_btnEggIcon.Get()));
  ASSERT_TRUE(Click(popup->_btnRegistration.Get()));
  ASSERT_TRUE(Answered(6, [&] { return dm->PetData().HaveIncubationDatas()[0]->eggIndex == 7201; })) << set->log().Text();
  EXPECT_EQ(dm->PetData().HaveIncubationDatas()[0]->eggIndex, 7201);
  // The purse and the bag change through pushes and not through the reply. The item push is listed
  // ahead of the currency push, so once the purse reads 3500 the bag can be checked without
  // another wait.
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->GetCurrencyCount(VORN::eNetCurrencyType::VIS_CHARGED) == 3500; }))
      << set->log().Text();
  EXPECT_EQ(dm->inventoryData().GetInvenItemCnt(7201), 1) << "the egg left the bag";
  ASSERT_TRUE(Click(slot->_btnTimer.Get()));
  auto* cost = VORN::UIManager::GetWindow<VORN::UIPopup_Common_Cost>();
  ASSERT_TRUE(cost);
  // The fast hatch asks for its cost first; the request goes out from this confirmation and not
  // from the timer button.
  ASSERT_TRUE(Tap(cost->BtnEnter()));
  ASSERT_TRUE(Answered(7, [&] { return dm->PetData().IsCompleteHatchAlarm(); })) << set->log().Text();
  EXPECT_TRUE(dm->PetData().IsCompleteHatchAlarm());
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->GetCurrencyCount(VORN::eNetCurrencyType::FESO_CHARGED) == 80; }))
      << set->log().Text();
  // Lets a second of game time pass between the end of the hatch and the press that collects the
  // pet.
  Advance(1.0f);
  ASSERT_TRUE(Click(slot->_btnSlot.Get()));
  // An egg index of 0 marks the incubator as empty again, while the incubator's own entry stays in
  // the list.
  ASSERT_TRUE(Answered(8, [&] { return dm->PetData().HaveIncubationDatas()[0]->eggIndex == 0; })) << set->log().Text();
  EXPECT_EQ(dm->PetData().HaveIncubationDatas()[0]->eggIndex, 0);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return PetCount(503) == 3; })) << set->log().Text();

  // Comparing the whole list checks the order and also that no step sent a request twice or added
  // one of its own.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"PetEquip", "PetUnEquip", "PetSynthetic", "PetConfirmExchange",
                                                  "PetConfirm", "PetIncubationRegist", "PetIncubationFast",
                                                  "PetIncubationResult"}))
      << set->log().Text();
}

}  // namespace
}  // namespace screentest
