// The interaction buttons of the pawns next to the leader, the NPC's
// function list and the targeting range choice.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PawnKinds.h"
#include "shell/UpdateManager.h"
#include "state/models/cQuestDatas.h"
#include "state/models/ModelServices.h"
#include "state/cMonsterPawnData.h"
#include "messages/c2s/Ids_generated.h"
#include "support/HudFixture.h"
#include "tests/state/LoopbackFixture.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "world/manager/WorldManager.h"

namespace hudtest {

// The NPC talk window: keeps what each opening handed it.
class UIPanel_QuestTalkBox : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_QuestTalkBox, Arvelin::UIPanel)

 public:
  // Static, so that tests can read the openings without a pointer to the panel. It outlives a
  // single test, which is why the fixture clears it in its set-up.
  static inline std::vector<engine::AnyList> opens;
  void Open(engine::AnyArgs args_) override {
    // The copy has to come before the call to the base, which receives the arguments by move. An
    // opening without arguments is stored as an empty list, so it still counts as an opening.
    opens.push_back(args_ ? *args_ : engine::AnyList{});
    Arvelin::UIPanel::Open(std::move(args_));
  }
};

namespace {

using VORN::eGadgetGatherType;
using VORN::eGadgetType;
using VORN::ePawnType;
using VORN::UISlot_PawnListOption;

TEST(hud_interaction_rules, EachKindHasItsIconAndOtherGadgetsKeepTheirs) {
  const struct {
    UISlot_PawnListOption::IconKind kind;
    // No value means that the rule picks no icon. That differs from a gather gadget without a
    // gather type, which falls back to the talk icon.
    std::optional<std::string> icon;
  } cases[] = {
      {{ePawnType::NPC, eGadgetType::NONE, eGadgetGatherType::NONE}, "SPR_Icon_Target_Talk"},
      {{ePawnType::MATE, eGadgetType::NONE, eGadgetGatherType::NONE}, "SPR_Icon_Target_Talk"},
      {{ePawnType::GADGET, eGadgetType::GATE, eGadgetGatherType::NONE}, "SPR_Btn_Hud_Dungeon"},
      {{ePawnType::GADGET, eGadgetType::RESURRECT, eGadgetGatherType::NONE}, "SPR_Icon_HUD_Plus"},
      {{ePawnType::GADGET, eGadgetType::GATHER, eGadgetGatherType::DIG}, "SPR_Icon_Target_Garden"},
      {{ePawnType::GADGET, eGadgetType::GATHER, eGadgetGatherType::MINE}, "SPR_Icon_Target_Mining"},
      {{ePawnType::GADGET, eGadgetType::GATHER, eGadgetGatherType::COMMON}, "SPR_Icon_Target_Hand"},
      {{ePawnType::GADGET, eGadgetType::GATHER, eGadgetGatherType::NONE}, "SPR_Icon_Target_Talk"},
      {{ePawnType::GADGET, eGadgetType::BOX, eGadgetGatherType::NONE}, std::nullopt},
      {{ePawnType::MONSTER, eGadgetType::NONE, eGadgetGatherType::NONE}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(UISlot_PawnListOption::IconOf(c.kind), c.icon);
}

// With five slots the bits tested are 1, 2, 4, 8 and 16, from the lowest up. So 2 | 16 gives 2, 16
// | 256 gives 16, and 32 | 64 | 1024 gives nothing. With four slots the test ends at 8, and 16 is
// no longer found.
TEST(hud_interaction_rules, TheFirstRangeBitPicksTheSlotAndOtherBitsPickNone) {
  const struct {
    int32_t bits;
    std::optional<int32_t> flag;
  } cases[] = {{0, std::nullopt}, {32 | 64 | 1024, std::nullopt}, {4, 4}, {2 | 16, 2}, {16 | 256, 16}, {1 | 8, 1}};
  for (const auto& c : cases) EXPECT_EQ(VORN::UIEntry_TargetRange::FirstRangeBit(c.bits, 5), c.flag) << c.bits;
  // Only as many bits as there are slots are tested.
  EXPECT_EQ(VORN::UIEntry_TargetRange::FirstRangeBit(16, 4), std::nullopt);
}

// Stands in for the popups and records what would have been shown. A dialog's setup is kept whole,
// including its click action, so a test can answer the dialog later by calling that action with a
// button.
class InteractionDialogs final : public VORN::UIPopupServices {
 public:
  std::vector<std::string> messages;
  std::vector<VORN::DialogSetup> dialogs;
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { messages.push_back(text); }
  void OpenDialog(VORN::eDialogWindow, VORN::DialogSetup setup) override { dialogs.push_back(std::move(setup)); }
};

// The world's side of a talk: the triggers it was asked to register.
class InteractionTriggers final : public VORN::IModelWorld {
 public:
  std::vector<int64_t> added;
  void AddTrigger(int64_t triggerIndex) override { added.push_back(triggerIndex); }
};

// Builds the pawn list from its real asset over a few seeded table rows. A test makes pawns with
// Gadget or Npc, hands them to Show and presses the talk button of the first slot. The outcome is
// then read from the recorded messages, dialogs, triggers and panel openings.
class hud_interaction : public HudFixture {
 protected:
  void RegisterTemplates() override {
    engine::TypeRegistry::Register<UIPanel_QuestTalkBox>();
    // The recording panel is registered as a window, so that a talk opens it and leaves its
    // arguments behind.
    VORN::RegisterWindowTemplate<UIPanel_QuestTalkBox>();
  }
  void SeedTables() override {
    using TM = VORN::TableManager;
    // The smith has three functions, of which the trigger is not a button. The talk group 8000
    // ties this row to the talk row seeded next.
    SeedTable(TM::npcBasicTable(), R"([
      {"NPC_INDEX":500,"NPC_NAME_STRKEY":"NPC_SMITH","TALK_GROUP_INDEX":8000,
       "FUNCTION_TYPE_01":"CONSUME_SHOP","FUNCTION_VALUE_01":11,"FUNCTION_TYPE_02":"NORMAL_PVP","FUNCTION_VALUE_02":22,
       "FUNCTION_TYPE_03":"TRIGGER","FUNCTION_VALUE_03":3100}])");
    SeedTable(TM::questPlayTalkTable(), R"([{"TALK_GROUP_INDEX":8000,"TALK_STEP":1,"NPC_INDEX":500}])");
    // Gadget 61 is the life well of the tests, 62 the memorial, and 63 an ore whose gather type
    // selects the mining icon.
    SeedTable(TM::gadgetBasicTable(), R"([
      {"GADGET_INDEX":61,"GADGET_TYPE":"BOX","GADGET_NAME_STRKEY":"GADGET_WELL"},
      {"GADGET_INDEX":62,"GADGET_TYPE":"RESURRECT","GADGET_NAME_STRKEY":"GADGET_MEMORIAL"},
      {"GADGET_INDEX":63,"GADGET_TYPE":"GATHER","GADGET_GATHER_TYPE":"MINE","GADGET_NAME_STRKEY":"GADGET_ORE"}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    // The list is static and still holds what an earlier test opened.
    UIPanel_QuestTalkBox::opens.clear();
    dialogs = std::make_shared<InteractionDialogs>();
    VORN::Utils::SetPopupServices(dialogs);
    engine::GameObject* main = engine::GameObject::Create("WORLD_MAIN");
    main->AddComponent<VORN::UpdateManager>();
    main->AddComponent<VORN::WorldManager>();
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_PawnList"));
    ASSERT_NE(base, nullptr);
    list = engine::GameObject::Instantiate(base)->GetComponent<VORN::UIEntry_PawnList>();
    // All heroes start full, so the life well refuses by default and a test has to lower a value
    // to make it useful.
    for (const auto& hero : dm->UserPawnDatas()) Heal(*hero);
    VORN::ModelServices models;
    // The services hold a plain pointer to a member of this fixture, so they have to be reset
    // before the fixture is gone.
    models.world = &triggers;
    VORN::ModelServices::Set(models);
  }
  void TearDown() override {
    // Drops the pointer to the triggers member while that member still exists, and before the base
    // fixture is torn down.
    VORN::ModelServices::Reset();
    HudFixture::TearDown();
  }
  // Leaves the hero at 100 of 100 HP and 50 of 50 SP, so an SP of 49 is exactly one short.
  static void Heal(VORN::cUserPawnData& hero) {
    hero.SetHpMax(100);
    hero.SetHp(100);
    hero.SetSpMax(50);
    hero.SetSp(50);
  }
  VORN::GadgetPawn* Gadget(int64_t index) {
    auto* gadget = engine::GameObject::Create("Gadget" + std::to_string(index))->AddComponent<VORN::GadgetPawn>();
    VORN::cGadgetBasicTable::RecordPtr row;
    // The index must be one of the seeded gadget rows. Another one fails the test here, before the
    // gadget is set up from the row.
    EXPECT_TRUE(VORN::TableManager::gadgetBasicTable()->TryGetRecord(VORN::cGadgetBasicTable::Key(index), row));
    gadget->InitGadget(row);
    // Keeps spawn indexes apart for different gadgets: 61 becomes 961 and 62 becomes 962.
    gadget->SetSpawnIdx(900 + index);
    return gadget;
  }
  VORN::NonPlayerPawn* Npc(int64_t index) {
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<VORN::NonPlayerPawn>();
    // The index selects the seeded NPC row, which supplies the name, the talk group and the
    // functions.
    npc->InitPawn(std::make_shared<VORN::cNonPlayerPawnData>(-40, index, engine::Vector3{1, 0, 1}, 0.0f), nullptr);
    return npc;
  }
  // Returns the first slot even when no pawn is given, in which case nothing is shown. The slots
  // are reused between calls, so a pointer from an earlier Show stays usable.
  UISlot_PawnListOption* Show(std::vector<engine::Ref<VORN::BasePawn>> pawns) {
    list->ShowInteractionPawnList(pawns);
    return list->_pawnListOptions[0].Get();
  }

  std::shared_ptr<InteractionDialogs> dialogs;
  InteractionTriggers triggers;
  VORN::UIEntry_PawnList* list = nullptr;
};

TEST_F(hud_interaction, TheLifeWellRefusesWhenEveryHeroIsFull) {
  UISlot_PawnListOption* slot = Show({Gadget(61)});
  slot->BtnTalkActive()->onClick().Invoke();
  EXPECT_THAT(dialogs->messages, ::testing::ElementsAre(VORN::TableManager::GetLocalizeString("UI_ERRMSG_LIFEWELL_HP_SP_FULL", {})));
  EXPECT_TRUE(VORN::UIEntry_PawnList::IsLifeWellUseless(dm->UserPawnDatas()));
  // One hero short of SP is enough to use it.
  dm->UserPawnDatas()[2]->SetSp(49);
  EXPECT_FALSE(VORN::UIEntry_PawnList::IsLifeWellUseless(dm->UserPawnDatas()));
  // Clears the first refusal, so the next check sees just what the second press adds.
  dialogs->messages.clear();
  slot->BtnTalkActive()->onClick().Invoke();
  // Rules out this one refusal. Another message would still pass, and is printed if the check
  // fails.
  EXPECT_THAT(dialogs->messages, ::testing::Not(::testing::Contains(VORN::TableManager::GetLocalizeString(
                                     "UI_ERRMSG_LIFEWELL_HP_SP_FULL", {}))))
      << ::testing::PrintToString(dialogs->messages);
  // A gadget has no function list, so pressing its button leaves the list empty.
  EXPECT_TRUE(list->PawnFunctionList().empty());
}

TEST_F(hud_interaction, TheMemorialAsksOnlyWhileAHeroIsDown) {
  UISlot_PawnListOption* slot = Show({Gadget(62)});
  EXPECT_EQ(slot->IconName(), "SPR_Icon_HUD_Plus");
  slot->BtnTalkActive()->onClick().Invoke();
  // The heroes are all alive, so the press asks nothing.
  EXPECT_TRUE(dialogs->dialogs.empty());
  dm->UserPawnDatas()[1]->SetHp(0);
  ASSERT_TRUE(dm->IsAnyDeadMyPawn());
  // The slot is not shown again in between, so the press itself must look up whether a hero is
  // down.
  slot->BtnTalkActive()->onClick().Invoke();
  ASSERT_EQ(dialogs->dialogs.size(), 1u);
  const auto& d = dialogs->dialogs[0];
  EXPECT_EQ(d.contents, VORN::TableManager::GetLocalizeString("UI_MSG_MEMORIAL_RESURRECT_TEAM", {}));
  EXPECT_EQ(d.buttonType, VORN::eDialogButtonType::LeftButton | VORN::eDialogButtonType::RightButton);
  // The texts follow the order of the buttons: cancel on the left, resurrect on the right. The
  // request test further down answers with these two buttons.
  EXPECT_THAT(d.buttonTexts, ::testing::ElementsAre(VORN::TableManager::GetLocalizeString("UI_CANCEL_BUTTON", {}),
                                                    VORN::TableManager::GetLocalizeString("UI_BUTTON_MEMORIAL_RESURRECT", {})));
}

// Its trigger slot is registered by the talk and listed as no button.
TEST_F(hud_interaction, AnNpcWithTwoFunctionsOpensItsTalkWithBoth) {
  UISlot_PawnListOption* slot = Show({Npc(500)});
  EXPECT_EQ(slot->IconName(), "SPR_Icon_Target_Talk");
  EXPECT_EQ(slot->_replaceText(), VORN::TableManager::GetLocalizeString("NPC_SMITH", {}));
  // Turned on beforehand, so that the check below can see the talk switch it off.
  dm->UserAutoHunting().SetValue(true);
  slot->BtnTalkActive()->onClick().Invoke();
  Tick(3);
  EXPECT_FALSE(dm->UserAutoHunting().Value());
  EXPECT_EQ(triggers.added, std::vector<int64_t>{3100}) << "the talk registers the trigger";
  // Three functions are seeded and two are listed, because the trigger goes to the world instead
  // of the list.
  ASSERT_EQ(list->PawnFunctionList().size(), 2u);
  const auto& shop = *list->PawnFunctionList()[0];
  const auto& pvp = *list->PawnFunctionList()[1];
  EXPECT_EQ(shop.npcFunctionType, VORN::eNpcFunctionType::CONSUME_SHOP);
  EXPECT_EQ(shop.value, 11);
  EXPECT_TRUE(static_cast<bool>(shop.action));  // an NPC's shop
  // A function that cannot be used yet still has its entry, but with an empty action, so callers
  // must test the action before running it.
  EXPECT_FALSE(static_cast<bool>(pvp.action));  // the arena is not open
  ASSERT_EQ(UIPanel_QuestTalkBox::opens.size(), 1u);
  const auto& args = UIPanel_QuestTalkBox::opens[0];
  // The talk window gets two arguments in a fixed order, first the talk itself and then the
  // function list. Each must have the exact type read here, or TryGet fails.
  ASSERT_EQ(args.size(), 2u);
  VORN::cQuestDatas::QuestTalkBoxArgs box;
  ASSERT_TRUE(args[0].TryGet(box));
  EXPECT_EQ(box.type, VORN::eTalkType::INTERACTION);
  ASSERT_NE(box.row, nullptr);
  EXPECT_EQ(box.row->TALK_GROUP_INDEX, 8000);
  VORN::InteractionFunctionList functions;
  ASSERT_TRUE(args[1].TryGet(functions));
  EXPECT_EQ(functions.size(), 2u);
}

TEST_F(hud_interaction, ASlotAsksForAnIconOnlyWhenTheKindChanges) {
  auto* ore = Gadget(63);
  auto* npc = Npc(500);
  UISlot_PawnListOption* slot = Show({ore});
  EXPECT_EQ(slot->IconName(), "SPR_Icon_Target_Mining");
  // The result is not needed, since slot still points at the reused first slot. Going from ore to
  // NPC and back shows that the icon follows the pawn in both directions.
  Show({npc});
  EXPECT_EQ(slot->IconName(), "SPR_Icon_Target_Talk");
  Show({ore});
  EXPECT_EQ(slot->IconName(), "SPR_Icon_Target_Mining");
  // Slots beyond the pawns hide, and the hot key presses the first shown one.
  EXPECT_FALSE(list->_pawnListOptions[1]->gameObject()->activeSelf());
  Show({});
  // With no pawn shown the hot key has nothing to press, so no message appears.
  list->InvokeInteractionPawnList();
  EXPECT_TRUE(dialogs->messages.empty());
}

class hud_target_range : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_TargetRange"));
    ASSERT_NE(base, nullptr);
    ranges = engine::GameObject::Instantiate(base)->GetComponent<VORN::UIEntry_TargetRange>();
    label = engine::GameObject::Create("RangeLabel")->AddComponent<engine::Text>();
    // A marker text, which lets a test tell an untouched label from one that was rewritten.
    label->SetText("before");
    ranges->_TargetRangeTxt = label;
  }
  // Reads the bits back from the stored options, so the tests check what was saved and not what
  // the widget displays.
  int32_t Bits() { return dm->OptionData().GetOptionConfigCategory(VORN::eOptionCategory::AUTO_MANUAL); }
  VORN::UIEntry_TargetRange* ranges = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(hud_target_range, NoRangeBitSelectsNothingAndKeepsTheButtonsLabel) {
  // Neither 32 nor 256 is among the five range bits, so no slot matches.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL, 32 | 256);
  ranges->InitTargetRangeList(label);
  EXPECT_EQ(label->text(), "before");
  EXPECT_FALSE(ranges->gameObject()->activeSelf());
  ranges->OpenTargetRangeList();
  // The list stays open here because there is no stored range to select, and it is the selecting
  // that closes it.
  EXPECT_TRUE(ranges->gameObject()->activeSelf());
  EXPECT_EQ(ranges->CurrentSelectTargetRange(), nullptr);
}

TEST_F(hud_target_range, ChoosingARangeStoresItsBitKeepsTheOthersAndCloses) {
  // Bit 4 is the third range, the 40 metre one. Bit 256 belongs to no range and is there to show
  // that a choice leaves other bits alone.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL, 4 | 256);
  ranges->InitTargetRangeList(label);
  EXPECT_EQ(label->text(), ranges->_txtTargetRange40mHud->text());
  ranges->OpenTargetRangeList();
  // Opening selects the stored range and closes at once, as the choice does.
  ASSERT_NE(ranges->CurrentSelectTargetRange(), nullptr);
  EXPECT_EQ(ranges->CurrentSelectTargetRange()->Flag(), VORN::eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_40M);
  // Shown by hand, since calling the open method again would select the stored range and close the
  // list at once.
  ranges->gameObject()->SetActive(true);
  ranges->_rangeScrollList[0]->Btn()->onClick().Invoke();
  // The old range bit is cleared and the new one set, while 256 stays: 4 | 256, which is 260,
  // becomes 1 | 256, which is 257.
  EXPECT_EQ(Bits(), 1 | 256);
  EXPECT_FALSE(ranges->gameObject()->activeSelf());
  // Slot 2 belongs to bit 4 and slot 0 to bit 1, so the mark has moved from the old range to the
  // new one.
  EXPECT_FALSE(ranges->_rangeScrollList[2]->_SelectImgObj->activeSelf());
  EXPECT_TRUE(ranges->_rangeScrollList[0]->_SelectImgObj->activeSelf());
  EXPECT_EQ(label->text(), ranges->_txtTargetRange10mHud->text());
  // The same range again keeps the bits.
  ranges->gameObject()->SetActive(true);
  ranges->_rangeScrollList[0]->Btn()->onClick().Invoke();
  // Choosing the selected range again does not switch its bit off, and the list still closes.
  EXPECT_EQ(Bits(), 1 | 256);
  EXPECT_FALSE(ranges->gameObject()->activeSelf());
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

namespace IaC2S = VORN::NetPacket::C2S;

// Runs the same pawn list fixture against a loopback server, so a press can be checked by the
// frames that arrive there.
class hud_interaction_net : public statetest::Loopback<hud_interaction> {
 protected:
  size_t SentOf(IaC2S::eNetSendPID pid) const {
    size_t n = 0;
    for (const auto& f : server.Frames()) n += f.pid == static_cast<uint16_t>(pid) ? 1 : 0;
    return n;
  }
};

TEST_F(hud_interaction_net, TheLifeWellAndTheMemorialSendTheirRequests) {
  ASSERT_TRUE(ConnectGame());
  UISlot_PawnListOption* well = Show({Gadget(61)});
  // All heroes are full at this point, so this press must send nothing. The one after the SP drops
  // to 10 is the one counted below.
  well->BtnTalkActive()->onClick().Invoke();
  dm->UserPawnDatas()[0]->SetSp(10);
  well->BtnTalkActive()->onClick().Invoke();
  // The frame reaches the server after the press has returned, so the test pumps until it is there
  // instead of counting at once.
  EXPECT_TRUE(statetest::LoopbackGame::PumpUntil(
      [&] { return SentOf(IaC2S::eNetSendPID::GadgetImmediateInteraction) > 0; }));
  EXPECT_EQ(SentOf(IaC2S::eNetSendPID::GadgetImmediateInteraction), 1u);  // the full well sent nothing

  dm->UserPawnDatas()[1]->SetHp(0);
  UISlot_PawnListOption* memorial = Show({Gadget(62)});
  memorial->BtnTalkActive()->onClick().Invoke();
  ASSERT_EQ(dialogs->dialogs.size(), 1u);
  // The left button cancels and must send nothing. Answering with it first and then with the right
  // one has to leave exactly one request.
  dialogs->dialogs[0].onClickAction(VORN::eDialogButtonType::LeftButton);
  dialogs->dialogs[0].onClickAction(VORN::eDialogButtonType::RightButton);
  EXPECT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return SentOf(IaC2S::eNetSendPID::Resurrect) > 0; }));
  EXPECT_EQ(SentOf(IaC2S::eNetSendPID::Resurrect), 1u);
}

}  // namespace
}  // namespace hudtest
