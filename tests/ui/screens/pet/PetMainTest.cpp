// The pet panel opened by its class name from the boot's templates: its tabs,
// the alarm marks the state and the game server's pushes drive through the
// installed seams, and its requests and replies through the real network
// manager.
#include <gtest/gtest.h>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "state/DataManager.h"
#include "state/cPetData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "pawns/core/CharacterPawn.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PhotoZone.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;
using PetRecv = C2S::eNetRecvPID;
using PetSend = C2S::eNetSendPID;

// Drives the pet window from both ends: packets pushed or answered through net() on one side, tab
// clicks and the window's own SendPkt calls on the other. PushPetState loads the state behind the
// alarm marks, OpenPanel returns the window, and Mark reads a mark by its tab's number. A request
// is taken with Expect before its reply is given, and the tests then look at the callback, the
// wait cover, the sounds or the message strip. The stage fixture adds a world, so that the preview
// stage can be made, destroyed and made again.
class screens_pet_main : public ScreenBed {
 protected:
  std::string Pack() const override { return "pets"; }
  void SetUp() override {
    ScreenBed::SetUp();
    net();
  }
  // The pet state push: a waiting pet when `waiting`, an egg whose hatching
  // time has passed when `hatched`.
  void PushPetState(bool waiting, bool hatched) {
    C2S::sNetRecv_NtfyPetInfoT pets;
    auto owned = std::make_shared<NP::sNetPetInfoT>();
    owned->PetIdx = 503;
    owned->StackCount = 1;
    pets.PetList.push_back(owned);
    if (waiting) {
      auto wait = std::make_shared<NP::sNetPetConfirmInfoT>();
      wait->PetIdx = 504;
      wait->Seq = 1;
      // Far off, so that it is not confirmed on its own meanwhile.
      wait->LimitTime = 4102444800;
      pets.ConfirmList.push_back(wait);
    }
    auto egg = std::make_shared<NP::sNetIncubationInfoT>();
    egg->IncubationIdx = 1;
    // An item index of 0 means an empty incubator. The limit time of 1 has long passed in both
    // cases, so the egg alone decides whether the hatching counts as done.
    egg->ItemIdx = hatched ? 7001 : 0;
    egg->LimitTime = 1;
    pets.IncubationList.push_back(egg);
    net().Push(uint16_t(PetRecv::NtfyPetInfo), pets);
    Tick(2);
  }
  // A failed opening is only an EXPECT, so the test runs on and the result can be null: callers
  // assert it. Opening again after a close gives back the same window object.
  VORN::UIPanel_PetMain* OpenPanel() {
    VORN::UIManager::OpenWindow(
        VORN::UIManager::ResolveWindowType("UIPanel_PetMain", Arvelin::UIPanel::StaticType()), std::nullopt);
    Tick(4);
    auto* p = VORN::UIManager::GetWindow<VORN::UIPanel_PetMain>();
    EXPECT_TRUE(p && IsOpen<VORN::UIPanel_PetMain>()) << "the panel opens by its class name";
    return p;
  }
  // Marks share their numbers with the tabs: 2 is the fixation tab and 3 the incubation tab. Shown
  // also needs the window itself to be on screen, so a closed window reads false whatever the
  // mark's own flag says.
  static bool Mark(const VORN::UIPanel_PetMain& p, size_t i) { return Shown(p._imgAlarmMarks[i].Get()); }
};

TEST_F(screens_pet_main, EachOpenLandsOnTheManagementTabAndTheTabsSwapTheirEntries) {
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->PrevTapIdx(), 0);
  EXPECT_TRUE(Shown(p->PetManage()));
  // The count rises by one with each opening, so it tells a fresh set-up from a tab that was
  // merely left visible.
  EXPECT_EQ(p->PetManage()->SetupCount(), 1);
  EXPECT_TRUE(p->PetManage()->Raycaster()) << "the management tab hit-tests with the window's raycaster";
  EXPECT_FALSE(Shown(p->_petMix.Get()));

  ASSERT_TRUE(Click(p->_tglTaps[1].Get()));
  EXPECT_EQ(p->PrevTapIdx(), 1);
  EXPECT_TRUE(Shown(p->_petMix.Get()));
  EXPECT_FALSE(Shown(p->PetManage()));
  ASSERT_TRUE(Click(p->_tglTaps[2].Get()));
  EXPECT_TRUE(Shown(p->_petFixation.Get()));
  EXPECT_FALSE(Shown(p->_petMix.Get()));

  // Closed on another tab, it opens on the management tab again.
  VORN::UIManager::CloseWindow<VORN::UIPanel_PetMain>(false);
  Tick(2);
  // The window is the same object as before, so the tab chosen last time would still be selected
  // if the opening didn't reset it.
  ASSERT_EQ(OpenPanel(), p);
  EXPECT_EQ(p->PrevTapIdx(), 0);
  EXPECT_TRUE(Shown(p->PetManage()));
  EXPECT_FALSE(Shown(p->_petFixation.Get()));
  EXPECT_EQ(p->PetManage()->SetupCount(), 2);
  // The management toggle is already on: the set-up runs again all the same.
  VORN::UIManager::CloseWindow<VORN::UIPanel_PetMain>(false);
  Tick(2);
  // Confirmed before the opening, since the case depends on it: selecting a toggle that is on
  // already changes nothing, so the set-up can't be left to a change of the toggle.
  ASSERT_TRUE(p->_tglTaps[0]->isOn());
  ASSERT_EQ(OpenPanel(), p);
  EXPECT_EQ(p->PetManage()->SetupCount(), 3);
  EXPECT_TRUE(Shown(p->PetManage()));
}

// With the world's preview stage from the client's template.
class screens_pet_main_stage : public screens_pet_main {
 protected:
  // The base templates come first and the stage's is added to them, in time for the base SetUp to
  // find both.
  void RegisterTemplates() override {
    screens_pet_main::RegisterTemplates();
    RegisterPhotoZoneTemplate();
  }
  void SetUp() override {
    screens_pet_main::SetUp();
    // The world is added once the base bed stands. The locators are then refreshed, and a tick
    // passes before a test opens the panel.
    engine::GameObject::Create("WORLD_MAIN")->AddComponent<VORN::WorldManager>();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    Tick();
  }
};

TEST_F(screens_pet_main_stage, AStageDestroyedUnderThePanelIsForgottenAndTheNextOpenMakesAnother) {
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p);
  VORN::PhotoZone* stage = p->PetZone();
  ASSERT_TRUE(stage) << "the preview stage is made with the panel";
  // Panel and tab must point at one stage, or the tab would show its pet on another than the panel
  // owns.
  EXPECT_EQ(p->PetManage()->Stage(), stage) << "the management tab is set up with it";
  EXPECT_TRUE(stage->gameObject()->activeSelf()) << "the management tab shows it for its pet";
  // Destroyed at once and not at the end of the frame, so the local stage pointer is dead from
  // here on. The panel and its tab each have to answer null instead of handing out the old
  // address.
  engine::Object::DestroyImmediate(stage->gameObject());
  EXPECT_EQ(p->PetZone(), nullptr);
  EXPECT_EQ(p->PetManage()->Stage(), nullptr);
  VORN::UIManager::CloseWindow<VORN::UIPanel_PetMain>(false);
  Tick(2);
  ASSERT_EQ(OpenPanel(), p);
  // The replacement is made by the next opening, not at the moment the old stage goes.
  ASSERT_TRUE(p->PetZone());
  EXPECT_EQ(p->PetManage()->Stage(), p->PetZone());
}

TEST_F(screens_pet_main, TheHatchingMarkFollowsTheStateAndTheIncubationTabClearsItUntilClose) {
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p);
  EXPECT_FALSE(Mark(*p, 3));
  // Pushed while the panel is open, so the mark has to change in place without another opening.
  PushPetState(false, true);
  EXPECT_TRUE(dm->PetData().IsCompleteHatchAlarm());
  EXPECT_TRUE(Mark(*p, 3)) << "the state's setter reaches the panel";
  ASSERT_TRUE(Click(p->_tglTaps[3].Get()));
  EXPECT_TRUE(Shown(p->_petIncubation.Get()));
  EXPECT_FALSE(Mark(*p, 3)) << "seen on its tab";
  VORN::UIManager::CloseWindow<VORN::UIPanel_PetMain>(false);
  Tick(2);
  // Reads the mark's own flag, because Mark is false for anything in a closed window. Visiting the
  // tab only hid the mark for that visit: the egg is still waiting, so closing switches it on
  // again.
  EXPECT_TRUE(p->_imgAlarmMarks[3]->gameObject()->activeSelf()) << "still set in the state";
}

TEST_F(screens_pet_main, AWaitingPetLightsTheFixationMarkAndItsConfirmationReportsThePet) {
  // Pushed before the panel exists, so the mark has to be taken from the state when the panel
  // opens.
  PushPetState(true, false);
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p);
  EXPECT_TRUE(Mark(*p, 2)) << "one pet waits";

  // Confirming the last waiting pet takes the mark away.
  std::vector<int64_t> done;
  p->SendPkt_PetFixed(504, 1, [&](bool ok, int64_t pet, int32_t count) {
    if (ok && count == 1) done.push_back(pet);
  });
  const auto sent = net().Expect<C2S::sNetSend_PetConfirmT>(uint16_t(PetSend::PetConfirm));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->PetIndex, 504);
  EXPECT_EQ(sent->Seq, 1);
  EXPECT_EQ(sent->ItemIdx, 0) << "no pet row for 504";
  C2S::sNetRecv_PetConfirmT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  // The reply names the waiting entry by pet and sequence number, the same pair that was sent, so
  // the right one can be taken off the list.
  reply.OldPetIdx = 504;
  reply.OldSeq = 1;
  net().Reply(uint16_t(PetRecv::PetConfirm), reply);
  EXPECT_EQ(done, (std::vector<int64_t>{504}));
  // Compared with the list itself, so the check holds whether or not another pet is still waiting.
  EXPECT_EQ(Mark(*p, 2), !dm->PetData().HavePetFixationDatas().empty()) << "the mark follows the waiting list";

  // A refused confirmation calls nothing and shows its error.
  p->SendPkt_PetFixed(504, 1, [&](bool, int64_t pet, int32_t) { done.push_back(pet); });
  ASSERT_TRUE(net().Expect<C2S::sNetSend_PetConfirmT>(uint16_t(PetSend::PetConfirm)));
  reply.Result = VORN::eNetResultType::FAIL;
  net().Reply(uint16_t(PetRecv::PetConfirm), reply);
  EXPECT_EQ(done.size(), 1u);
  EXPECT_FALSE(Strip().empty());
}

TEST_F(screens_pet_main, AHighGradePetToConfirmLightsTheFixationMarkOfTheOpenPanel) {
  PushPetState(false, false);
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p);
  EXPECT_FALSE(Mark(*p, 2));
  // One drawn pet flagged for confirmation is enough; no new waiting list is pushed. The mark is
  // read without a tick in between, so it has to change while the push is handled.
  C2S::sNetRecv_NtfyPetCntModifyT drawn;
  drawn.PetIdx = 504;
  drawn.StackCnt = 1;
  drawn.IsConfirm = true;
  net().Push(uint16_t(PetRecv::NtfyPetCntModify), drawn);
  EXPECT_TRUE(Mark(*p, 2)) << "the push reaches the panel";
}

// The field's fog as the pet screen switches it.
class PetFogWorld : public VORN::ICutSceneWorld {
 public:
  // Keeps the switches in the order they came, so a test can tell which were made and clear those
  // it doesn't care about.
  void SetSceneFog(bool on) override { calls.push_back(on ? "fog on" : "fog off"); }
  std::vector<std::string> calls;
};

TEST_F(screens_pet_main_stage, AStageThatArrivesAfterThePanelClosedLeavesTheFieldsFogAlone) {
  PetFogWorld fog;
  VORN::CutSceneServices::SetWorld(&fog);
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p && p->PetZone());
  // With the old stage gone, the next opening has to make a new one, and that stage can arrive
  // after the window has closed.
  engine::Object::DestroyImmediate(p->PetZone()->gameObject());
  VORN::UIManager::CloseWindow<VORN::UIPanel_PetMain>(false);
  Tick(2);
  // Drops the switches made by the first opening and closing, so that only those of the late stage
  // are counted.
  fog.calls.clear();
  // Opened and closed again before the new stage is made.
  VORN::UIManager::OpenWindow(VORN::UIManager::ResolveWindowType("UIPanel_PetMain", Arvelin::UIPanel::StaticType()),
                              std::nullopt);
  // Closed with no tick after the opening; the ticks that follow are what let the stage arrive
  // with the window already shut.
  VORN::UIManager::CloseWindow<VORN::UIPanel_PetMain>(false);
  Tick(6);
  EXPECT_FALSE(IsOpen<VORN::UIPanel_PetMain>());
  ASSERT_TRUE(p->PetZone()) << "kept for the next opening";
  EXPECT_FALSE(p->PetZone()->gameObject()->activeSelf()) << "and hidden";
  // A stage arriving late must not switch the fog off: the window is closed, and its closing has
  // already run, so nothing here would switch it back on.
  EXPECT_EQ(std::count(fog.calls.begin(), fog.calls.end(), "fog off"), 0);
  // The services hold a pointer to the local fog, so it is taken out before fog goes out of scope.
  VORN::CutSceneServices::SetWorld(nullptr);
}

TEST_F(screens_pet_main, TheWaitCoverTakesEveryTapWhileTheDrawLoads) {
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p);
  // The point is taken and shown to answer a tap before the cover exists. The failure to answer
  // later can then only come from the cover.
  const engine::Vector2 tab = engine::UITestDriver::ScreenCenter(p->_tglTaps[1]->gameObject());
  EXPECT_TRUE(engine::EventSystem::InteractableAt(tab)) << "a tab answers a tap";
  // No callback is given, so nothing in the test receives the function that hides the cover, and
  // it stays up to be measured.
  p->SendPkt_PetHatch(1, nullptr);
  ASSERT_TRUE(net().Expect<C2S::sNetSend_PetIncubationResultT>(uint16_t(PetSend::PetIncubationResult)));
  C2S::sNetRecv_PetIncubationResultT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  reply.PetItemIdx = std::vector<int64_t>{9002};
  net().Reply(uint16_t(PetRecv::PetIncubationResult), reply);
  ASSERT_TRUE(Shown(p->_imgWaitGachaBG.Get()));
  EXPECT_EQ(engine::EventSystem::Raycast(tab).gameObject.Get(), p->_imgWaitGachaBG->gameObject()) << "on top";
  EXPECT_FALSE(engine::EventSystem::InteractableAt(tab));
  const auto* rt = p->_imgWaitGachaBG->gameObject()->GetComponent<engine::RectTransform>();
  ASSERT_TRUE(rt);
  // A direct child of the panel with anchors from 0,0 to 1,1 and no size of its own beyond them
  // has the panel's exact rectangle, whatever the resolution.
  EXPECT_EQ(p->_imgWaitGachaBG->transform()->parent(), p->transform());
  EXPECT_EQ(rt->anchorMin(), engine::Vector2(0, 0)) << "the whole screen";
  EXPECT_EQ(rt->anchorMax(), engine::Vector2(1, 1));
  EXPECT_EQ(rt->sizeDelta(), engine::Vector2(0, 0));
}

TEST_F(screens_pet_main, TheFixationSendsThePetRowsItemNotABoxWithTheSameNumber) {
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p);
  // The item comes from the pet's row: pet 503 belongs to item 9002. Sending 503 itself would name
  // an unrelated item, as the two number ranges overlap.
  EXPECT_EQ(VORN::UIPanel_PetMain::PetItemIndex(503), 9002);
  p->SendPkt_PetFixed(503, 2, nullptr);
  const auto sent = net().Expect<C2S::sNetSend_PetConfirmT>(uint16_t(PetSend::PetConfirm));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ItemIdx, 9002);
}

TEST_F(screens_pet_main, ASynthesisReplyCoversTheScreenPlaysItsSoundAndAnErrorShowsOnlyTheMessage) {
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p);
  int called = 0;
  VORN::UIPanel_PetMain::WaitHide hide;
  const auto onMix = [&](std::shared_ptr<C2S::sNetRecv_PetSyntheticT> r, VORN::UIPanel_PetMain::WaitHide h) {
    ++called;
    EXPECT_EQ(r->ResultList.Items().size(), 1u);
    // The function that takes the cover down is kept, so the test can look at the cover first and
    // lift it later.
    hide = std::move(h);
  };
  auto pet = std::make_shared<NP::sNetPetBaseInfoT>();
  pet->PetIdx = 503;
  pet->StackCount = 4;

  p->SendPkt_PetMix({pet}, onMix);
  ASSERT_TRUE(net().Expect<C2S::sNetSend_PetSyntheticT>(uint16_t(PetSend::PetSynthetic)));
  C2S::sNetRecv_PetSyntheticT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  net().Reply(uint16_t(PetRecv::PetSynthetic), refused);
  // A refusal stops before any of the three effects: no callback, no cover and no sound. The first
  // request is made for this alone.
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(Shown(p->_imgWaitGachaBG.Get()));
  EXPECT_TRUE(sound->played.empty());

  // The same request goes out again, which also shows that a refusal doesn't block the next
  // attempt.
  p->SendPkt_PetMix({pet}, onMix);
  const auto sent = net().Expect<C2S::sNetSend_PetSyntheticT>(uint16_t(PetSend::PetSynthetic));
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->PetList.Items().size(), 1u);
  EXPECT_EQ(sent->PetList.Items()[0]->PetIdx, 503);
  EXPECT_EQ(sent->PetList.Items()[0]->StackCount, 4);
  C2S::sNetRecv_PetSyntheticT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  auto out = std::make_shared<NP::sNetPetResultInfoT>();
  out->PetItemIdx = 9002;
  out->PetItemCnt = 1;
  reply.ResultList.push_back(out);
  net().Reply(uint16_t(PetRecv::PetSynthetic), reply);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(Shown(p->_imgWaitGachaBG.Get()));
  // Exactly one entry, so the refused attempt added none and the accepted one plays its sound
  // once.
  EXPECT_EQ(sound->played, (std::vector<std::string>{"SE SE_UI_PET_SYNTHETIC"}));
  ASSERT_TRUE(hide);
  // The panel doesn't lift the cover by itself when the reply is in. Whoever is given the function
  // has to call it, or the cover goes on taking the taps.
  hide();
  EXPECT_FALSE(Shown(p->_imgWaitGachaBG.Get())) << "the cut scene is up";
}

TEST_F(screens_pet_main, TheHatchHandsOnTheReplysPetsAndTheOtherRequestsCallOnlyOnSuccess) {
  VORN::UIPanel_PetMain* p = OpenPanel();
  ASSERT_TRUE(p);
  std::vector<int64_t> hatched;
  p->SendPkt_PetHatch(1, [&](std::vector<int64_t> pets, VORN::UIPanel_PetMain::WaitHide) { hatched = pets; });
  const auto hatch = net().Expect<C2S::sNetSend_PetIncubationResultT>(uint16_t(PetSend::PetIncubationResult));
  ASSERT_TRUE(hatch);
  EXPECT_EQ(hatch->IncubationIdx, 1);
  C2S::sNetRecv_PetIncubationResultT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  // The higher number comes first on purpose for the comparison: the pets must be handed on in the
  // reply's order, not sorted.
  reply.PetItemIdx = std::vector<int64_t>{9002, 9001};
  net().Reply(uint16_t(PetRecv::PetIncubationResult), reply);
  EXPECT_EQ(hatched, (std::vector<int64_t>{9002, 9001}));
  EXPECT_TRUE(Shown(p->_imgWaitGachaBG.Get()));
  EXPECT_TRUE(sound->played.empty()) << "a hatch plays no sound";

  // The cover from the hatch is still up, as its hide function was dropped. These requests are
  // called directly and not tapped, so it doesn't stand in their way.
  int registered = 0, fast = 0;
  p->SendPkt_PetEggRegistration(1, 7001, [&] { ++registered; });
  const auto regist = net().Expect<C2S::sNetSend_PetIncubationRegistT>(uint16_t(PetSend::PetIncubationRegist));
  ASSERT_TRUE(regist);
  EXPECT_EQ(regist->ItemIdx, 7001);
  C2S::sNetRecv_PetIncubationRegistT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  net().Reply(uint16_t(PetRecv::PetIncubationRegist), refused);
  // A refused registration must not reach the callback, since the caller would take the egg as
  // placed.
  EXPECT_EQ(registered, 0);

  p->SendPkt_PetHatchFast(1, [&] { ++fast; });
  ASSERT_TRUE(net().Expect<C2S::sNetSend_PetIncubationFastT>(uint16_t(PetSend::PetIncubationFast)));
  C2S::sNetRecv_PetIncubationFastT ok;
  ok.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(uint16_t(PetRecv::PetIncubationFast), ok);
  EXPECT_EQ(fast, 1);

  std::pair<int64_t, int32_t> exchanged;
  // 88 goes out as the cube's index and 2 as the sequence number. The callback gets the reply's
  // values instead, item 9001 and sequence 3, because the exchange puts a new entry in the old
  // one's place.
  p->SendPkt_PetExchange(503, 88, 2, [&](int64_t item, int32_t seq) { exchanged = {item, seq}; });
  const auto exchange = net().Expect<C2S::sNetSend_PetConfirmExchangeT>(uint16_t(PetSend::PetConfirmExchange));
  ASSERT_TRUE(exchange);
  EXPECT_EQ(exchange->ExclusionCubeIdx, 88);
  EXPECT_EQ(exchange->Seq, 2);
  C2S::sNetRecv_PetConfirmExchangeT swapped;
  swapped.Result = VORN::eNetResultType::SUCCESS;
  swapped.PetItemIdx = 9001;
  swapped.ResultSeq = 3;
  net().Reply(uint16_t(PetRecv::PetConfirmExchange), swapped);
  EXPECT_EQ(exchanged, (std::pair<int64_t, int32_t>{9001, 3}));
}

}  // namespace
}  // namespace screentest
