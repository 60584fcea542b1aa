// The answers the built UI installs for the lower layers, driven through the
// layer that asks: the effect queue reading the client state, the box draw
// hiding the windows, the message popups reading the tables, and the
// consent dialog that the popup services open.
#include <gmock/gmock.h>

#include "UITestSupport.h"
#include "engine/TypeInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UITestDriver.h"
#include "runtime/DateTime.h"
#include "shell/ConfigManager.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UIServices.h"

namespace uitest {
namespace {

using VORN::DataManager;
using VORN::eDialogButtonType;
using VORN::Types::eTutorialSaveType;

// Drives the lower layers and checks what the built UI does in answer. The first fixture makes a
// fresh client state and then installs the UI's seams; its tests act through the state's services,
// the state's data or the cut-scene manager and look at UIManager for the result. The effect queue
// and the window openings move on with ticks, so tests tick between an act and its outcome. The
// second fixture adds the popup services over small tables, filled by SeamRows, which replaces a
// table's rows with the given JSON and fails the test if they do not parse.
template <class T>
void SeamRows(T* table, std::string_view json) {
  ASSERT_NE(table, nullptr);
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
}

class ui_client_seams : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    DataManager::ResetForTests();
    DataManager::inst()->Initialize(engine::GameObject::Create("GAME_MAIN"));
    engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    VORN::InstallUISeams();
    // Known by name, as the windows of later layers are once they land.
    engine::TypeRegistry::Register<TutorialT>();
    engine::TypeRegistry::Register<UIPanel_CutSceneSkip>();
  }
  void TearDown() override {
    // Taken out before the state is reset, since the seams answer from that state.
    VORN::UninstallUISeams();
    DataManager::ResetForTests();
    // Done here rather than in the one test that sets a clock, so a failed assertion there cannot
    // leave it to the next test.
    runtime::SetUtcClock(nullptr);
    UITest::TearDown();
  }
  static DataManager& Dm() { return *DataManager::inst(); }
  // One 0.1 s check and the opening it starts.
  static void Check(int n = 1) { Tick(7 * n); }
};

TEST_F(ui_client_seams, TutorialsWaitForTheClientStatesTutorialDataWhilePopupsOpenOnTheFieldScreen) {
  Open<UIPanel_RunMain>();
  // Queued ahead of the popup, yet held back while the state has no tutorial data; the popup
  // behind it opens instead.
  Dm().Services().ui->SetTutorialUIEffectEvent("TutorialT", eTutorialSaveType::Pet);
  UIManager::SetUIEffectEvent<PopupP>();
  Check(3);
  ASSERT_TRUE(UIManager::HasWindow<PopupP>()) << "no tutorial data yet: the popup goes first";
  EXPECT_TRUE(UIManager::GetWindow<PopupP>()->IsShow());
  EXPECT_FALSE(UIManager::HasWindow<TutorialT>());
  UIManager::RemoveUIEffectEvent();
  Dm().SendPkt_TutorialData();  // a family not yet known: the progress starts empty
  Check(2);
  EXPECT_TRUE(UIManager::HasWindow<TutorialT>());
}

TEST_F(ui_client_seams, ATutorialTheClientStateRecordsIsDroppedAndAnotherOpens) {
  Open<UIPanel_RunMain>();
  Dm().SendPkt_TutorialData();
  // Recorded as done before it is queued. Queueing does not ask the state, so the entry is
  // accepted; a later check drops it without opening it.
  Dm().SetTutorialState(eTutorialSaveType::UnlockStance, true);
  VORN::IStateUI* ui = Dm().Services().ui;
  ASSERT_NE(ui, nullptr);
  ui->SetTutorialUIEffectEvent("TutorialT", eTutorialSaveType::UnlockStance);
  EXPECT_TRUE(ui->IsUIEffectEvent("TutorialT"));
  Check(2);
  EXPECT_FALSE(UIManager::HasWindow<TutorialT>()) << "already done";
  EXPECT_FALSE(UIManager::HasUIEffectEvent());
  ui->SetTutorialUIEffectEvent("TutorialT", eTutorialSaveType::Start_8th);
  Check();
  EXPECT_TRUE(UIManager::HasWindow<TutorialT>());
}

TEST_F(ui_client_seams, TheCollectionGrowthTheStateGathersBecomesOnePopupPerCollection) {
  // A reference into the client state, so the count at the end shows that the check emptied the
  // original.
  auto& pending = Dm().CollectionData().AchieveAbilityValues();
  runtime::Dictionary<VORN::eNetAbilityType, int32_t> first, second;
  first.Add(VORN::eNetAbilityType::MHP_IN, 30);
  second.Add(VORN::eNetAbilityType::MHP_IN, 50);
  second.Add(VORN::eNetAbilityType::MSP_IN, 5);
  pending.Add(600, first);
  pending.Add(601, second);
  Check();
  const auto& queue = UIManager::EffectQueue();
  ASSERT_EQ(queue.size(), 2u);
  int64_t id = 0;
  std::shared_ptr<VORN::Utils::StatMap> totals;
  (*queue[1].args)[0].TryGet(id);
  (*queue[1].args)[1].TryGet(totals);
  EXPECT_EQ(Name(queue[1].type), "UIPopup_CollectionGrowAchieve");
  EXPECT_EQ(id, 601);
  ASSERT_NE(totals, nullptr);
  // The second popup's totals take in both collections: 30 from 600 and 50 from 601 make 80.
  EXPECT_EQ(totals->At(static_cast<int32_t>(VORN::eNetAbilityType::MHP_IN)), 80.0f);
  EXPECT_EQ(totals->At(static_cast<int32_t>(VORN::eNetAbilityType::MSP_IN)), 5.0f);
  EXPECT_EQ(pending.Count(), 0) << "handed over once";
  Check();
  EXPECT_EQ(UIManager::EffectQueue().size(), 2u);
}

TEST_F(ui_client_seams, TheBoxDrawHidesEveryWindowAndLoadsItsSkipPanel) {
  auto* cutscenes = engine::GameObject::Create("CutsceneManager")->AddComponent<VORN::CutsceneManager>();
  cutscenes->StartRoutine(cutscenes->Initialize());
  Tick(1);
  // Shown beforehand, so the hidden canvas below is the draw's work.
  ASSERT_TRUE(UIManager::IsShowCanvas());
  VORN::CutsceneManager::ShowGachaCutScene(std::vector<int64_t>{100, 101}, VORN::eRandomBoxSceneType{}, nullptr,
                                           nullptr);
  Tick(30);
  EXPECT_FALSE(UIManager::IsShowCanvas());
  ASSERT_TRUE(UIManager::HasWindow<UIPanel_CutSceneSkip>());
  // HasWindow tells that the window has been made, IsShow that it is on screen; here the first
  // holds without the second.
  EXPECT_FALSE(UIManager::GetWindow<UIPanel_CutSceneSkip>()->IsShow()) << "loaded, not opened";
}

// The draw scenes reach their windows through the cut-scene services: the
// skip window opens with its kind, hero and action, and closes again.
TEST_F(ui_client_seams, TheDrawScenesOpenAndCloseTheSkipWindowByName) {
  VORN::CutsceneServices& windows = VORN::CutsceneManager::Services();
  EXPECT_FALSE(windows.IsGachaBoxLoaded()) << "no draw-box window in this build";
  windows.HideCanvas();
  EXPECT_FALSE(UIManager::IsShowCanvas());
  windows.ShowCanvas();
  EXPECT_TRUE(UIManager::IsShowCanvas());
  int skipped = 0;
  // The action counts its calls, so running the copy found in the window's arguments proves it is
  // this one.
  windows.OpenCutSceneSkip(VORN::eCutSceneType::SEMIGACHA, 1021101, [&skipped] { return ++skipped > 0; });
  Tick(10);
  EXPECT_FALSE(windows.IsOpeningWindow());
  ASSERT_TRUE(UIManager::HasOpenWindow(UIManager::kCutSceneSkip));
  const engine::AnyArgs& args = UIManager::GetWindow<UIPanel_CutSceneSkip>()->openedWith;
  ASSERT_TRUE(args.has_value());
  ASSERT_EQ(args->size(), 3u);
  // The fallbacks HIDE and 0 differ from the expected values, so an argument of the wrong type
  // fails the check.
  EXPECT_EQ((*args)[0].GetOr(VORN::eCutSceneType::HIDE), VORN::eCutSceneType::SEMIGACHA);
  EXPECT_EQ((*args)[1].GetOr(int64_t{0}), 1021101);
  std::function<bool()> skip;
  ASSERT_TRUE((*args)[2].TryGet(skip) && skip);
  EXPECT_TRUE(skip());
  EXPECT_EQ(skipped, 1);
  windows.CloseCutSceneSkip();
  Tick(10);
  EXPECT_FALSE(UIManager::HasOpenWindow(UIManager::kCutSceneSkip));
  windows.CloseCutSceneSkip();  // closed already: nothing to do
  Tick(2);
}

class ui_client_popups : public ui_client_seams {
 protected:
  void SetUp() override {
    ui_client_seams::SetUp();
    engine::PlayerPrefs::ResetForTests();
    VORN::Utils::SetPopupServices(
        std::make_shared<VORN::UIPopupServices>(std::make_shared<VORN::UITablePopupBackEnd>()));
    // Only the ID_ID text is filled in, and it is what the tests expect to see.
    SeamRows(VORN::TableManager::stringTable(), R"J([
      {"STRKEY":"ERRMSG_ON_EVENT_SUMMON","ID_ID":"at most {0} a day"},
      {"STRKEY":"UI_POPUP_PIONEER_SLOT_PRICE_LACK_TEXT","ID_ID":"not enough {0}"},
      {"STRKEY":"N_SWORD","ID_ID":"Sword"}])J");
    // The reset time is padded with blanks, yet the consent test expects a plain 05:00:00, so
    // reading it has to trim.
    SeamRows(VORN::TableManager::systemValueTable(), R"([
      {"SYSTEMVALUEKEY":"ON_EVENT_SUMMON","TYPE":"INT32","VALUE":"30"},
      {"SYSTEMVALUEKEY":"SYSTEM_RESET_TIME","TYPE":"STRING","VALUE":" 05:00:00 "}])");
    SeamRows(VORN::TableManager::itemBasicTable(),
             R"([{"ITEM_INDEX":100,"ITEM_TYPE_01":"CONSUME","ITEM_NAME_STRKEY":"N_SWORD"}])");
    VORN::TableManager::CreateStringDictionary();
  }
  // Gives an empty text when no strip was made, so a missing message fails the comparison and does
  // not crash.
  static std::string Strip() {
    auto* panel = UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    return panel ? panel->msgText->text() : std::string();
  }
  static void Press(Arvelin::UIButton* button) {
    Tick(10);
    engine::UITestDriver::Press(button->gameObject());
    Tick(3);
  }
};

TEST_F(ui_client_popups, TheMessagesReadTheirValuesAndNamesFromTheTables) {
  // The text's {0} takes the system value ON_EVENT_SUMMON, 30.
  VORN::Utils::OpenErrorMsg(VORN::eNetResultType::EVENT_SUMMON_MAX);
  Tick(3);
  EXPECT_EQ(Strip(), "at most 30 a day");

  // Item 100 leads to the name key N_SWORD and so to "Sword", which fills {0}.
  VORN::Utils::OpenUIPopup_MoveShop(100);
  Tick(3);
  auto* dialog = UIManager::GetWindow<VORN::UIPopup_Common>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->_txtContents->text(), "not enough Sword");
}

TEST_F(ui_client_popups, ATickedConsentBoxSilencesTheQuestionUntilTheNextReset) {
  using Category = VORN::ConfigManager::Category;
  using Consent = VORN::UIPopup_Common_Consent;
  // At 23:30 the day's 05:00 reset has passed, so the next one falls on the following date,
  // 2026-12-28.
  runtime::SetUtcClock([] { return Arvelin::Extensions::ToDateTimeUtc("2026-12-27 23:30:00").Ticks(); });
  int acts = 0;
  auto ask = [&acts] {
    VORN::Utils::OpenCheckBoxPopup("CONSENT_KEY", "title", "body",
                                   eDialogButtonType::LeftButton | eDialogButtonType::RightButton, [&acts] { ++acts; });
    Tick(3);
  };
  ask();
  Consent* consent = UIManager::GetWindow<Consent>();
  ASSERT_NE(consent, nullptr);
  ASSERT_TRUE(consent->IsShow());
  consent->_tglCheckBox->SetIsOn(true);
  // Index 2 is the right-hand button; the answer runs the action and, with the box ticked, stores
  // the time of the next reset under the key.
  Press(consent->_btnAnswers[2].Get());
  EXPECT_EQ(acts, 1);
  EXPECT_FALSE(consent->IsShow());
  EXPECT_EQ(VORN::ConfigManager::GetString(Category::USER, "CONSENT_KEY"), "2026-12-28 05:00:00");

  // The clock still stands before the stored time, so no button is pressed and the count goes from
  // 1 to 2.
  ask();
  EXPECT_EQ(acts, 2) << "silenced: the action runs at once";
  EXPECT_FALSE(consent->IsShow());
}

}  // namespace
}  // namespace uitest
