// The power-saving screen: the silence and the dark world while it is up and
// their return along every way out, the idle-play summary, the swipe that
// unlocks it and the return-city button by area.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/content/SceneContent.h"
#include "framework/BaseAssetManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "shell/ConfigManager.h"
#include "state/StateServices.h"
#include "state/cFamilyData.h"
#include "support/HudFixture.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cFamilyExpTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UIEntry_DeviceStatus.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/hud/saving/SavingModeRules.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"
#include "ui/hud/HudTemplates.h"
#include "ui/hud/feed/UIEntry_ItemAcquisitionHud.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"
#include "ui/framework/UILoopScrollRect.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/zone/SideMaps.h"

namespace hudtest {
namespace savinghome {
// The field screen as the window manager's home, nothing more.
class UIPanel_RunMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_RunMain, Arvelin::UIPanel)
};
}  // namespace savinghome
namespace {

using Saving = VORN::UIPanel_SavingMode;
using SavingKind = VORN::UIPanel_SavingMode::eSavingModeEventType;

// The level is 20 * log10(slider / 100): 50 gives -6.0206, 10 gives -20 and 1 gives -40. Zero and
// below have no logarithm, so they end at the floor of -80, and mute gives the same floor whatever
// the slider says.
TEST(hud_saving_rules, TheMasterVolumeComesBackFromTheSliderAndSilenceFromZeroOrMute) {
  const struct {
    int32_t slider;
    bool mute;
    float db;
  } cases[] = {{50, false, -6.0206f}, {100, false, 0.0f}, {0, false, -80.0f}, {-3, false, -80.0f},
               {50, true, -80.0f},    {1, false, -40.0f}, {10, false, -20.0f}};
  for (const auto& c : cases)
    EXPECT_NEAR(VORN::saving::MasterVolumeDecibel(c.slider, c.mute), c.db, 1e-4f) << c.slider << " " << c.mute;
}

// 3725 s is 1 h, 2 min and 5 s. 360000 s is exactly 100 hours, which takes three digits instead of
// starting again at a day, and a negative time counts as zero. The swipe needs more than 30 pixels
// in either direction; exactly 30 is not enough.
TEST(hud_saving_rules, OpenTimeHoursAreNotWrappedAndTheSwipeMustPassThirtyPixels) {
  const struct {
    int64_t s;
    const char* text;
  } times[] = {{3725, "01:02:05"}, {360000, "100:00:00"}, {0, "00:00:00"}, {-4, "00:00:00"}, {59, "00:00:59"}};
  for (const auto& c : times) EXPECT_EQ(VORN::saving::OpenTimeText(c.s), c.text) << c.s;
  EXPECT_FALSE(VORN::saving::IsUnlockSwipe(30.0f));
  EXPECT_FALSE(VORN::saving::IsUnlockSwipe(-30.0f));
  EXPECT_TRUE(VORN::saving::IsUnlockSwipe(30.1f));
  EXPECT_TRUE(VORN::saving::IsUnlockSwipe(-30.1f));
}

// Item 7 comes first and again last: its counts join to 5 and it keeps its first place, ahead of
// 9.
TEST(hud_saving_rules, PickedItemsSumInOrderOfFirstPickUpAndNeverWrap) {
  runtime::Dictionary<int64_t, int32_t> items;
  VORN::saving::AddPickedItem(items, 7, 3);
  VORN::saving::AddPickedItem(items, 9, 1);
  VORN::saving::AddPickedItem(items, 7, 2);
  std::vector<std::pair<int64_t, int32_t>> seen;
  for (const auto& [item, count] : items) seen.emplace_back(item, count);
  EXPECT_EQ(seen, (std::vector<std::pair<int64_t, int32_t>>{{7, 5}, {9, 1}}));
  // Item 9 already has 1, so adding the largest int64_t would overflow even a 64-bit sum. The
  // count must stop at the int32_t maximum and stay there when 5 more arrive.
  VORN::saving::AddPickedItem(items, 9, std::numeric_limits<int64_t>::max());
  VORN::saving::AddPickedItem(items, 9, 5);
  EXPECT_EQ(items[9], std::numeric_limits<int32_t>::max());
}

// Remembers the last level written for each mixer parameter, so a test can ask what the player
// would hear now without playing anything.
class SavingSoundSpy final : public VORN::IStateSound {
 public:
  std::map<std::string, float> mixer;
  int sets = 0;
  void PlaySE(std::string_view, bool) override {}
  void SetMute(VORN::eStateAudioSource, bool) override {}
  void SetMixerFloat(std::string_view parameter, float decibels) override {
    mixer[std::string(parameter)] = decibels;
    ++sets;
  }
};

// Collects the messages instead of opening a panel for them; the arena test counts them.
class SavingMessageSpy final : public VORN::UIPopupServices {
 public:
  std::vector<std::string> texts;
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { texts.push_back(text); }
};

// Opens the saving screen over a small home window, with spies in place of sound and messages.
// Tests choose the area through the current map index and read the world's state from the camera
// and the silence from the mixer.
class hud_saving : public HudFixture {
 protected:
  // These four match the MAP_INDEX values seeded below, one for each kind of area the return-city
  // button tells apart.
  static constexpr int64_t kField = 100;
  static constexpr int64_t kCity = 200;
  static constexpr int64_t kDungeon = 300;
  static constexpr int64_t kArena = 400;

  void RegisterTemplates() override {
    Saving::RegisterTemplate();
    engine::TypeRegistry::Register<savinghome::UIPanel_RunMain>();
    VORN::RegisterWindowTemplate<savinghome::UIPanel_RunMain>();
  }
  void SeedTables() override {
    SeedTable(VORN::TableManager::mapBasicTable(), R"([
      {"MAP_INDEX":100,"AREA_TYPE":"ZONE_FIELD","MAP_TITLE_STRKEY":"MAP_FIELD"},
      {"MAP_INDEX":200,"AREA_TYPE":"ZONE_CITY","MAP_TITLE_STRKEY":"MAP_CITY"},
      {"MAP_INDEX":300,"AREA_TYPE":"INSTANCE_PVE","MAP_TITLE_STRKEY":"MAP_DUNGEON"},
      {"MAP_INDEX":400,"AREA_TYPE":"INSTANCE_PVP","MAP_TITLE_STRKEY":"MAP_ARENA"}])");
    // The values are running totals, not amounts per level: level 2 spans 100 to 200. The summary
    // test depends on this for its 50%.
    SeedTable(VORN::TableManager::familyExpTable(),
              R"([{"FAMILY_LEVEL_INDEX":1,"FAMILY_EXP":100},{"FAMILY_LEVEL_INDEX":2,"FAMILY_EXP":200}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    // The services are copied, changed and set again, so that only the sound is replaced and the
    // others stay as the fixture made them.
    VORN::StateServices services = dm->Services();
    services.sound = &sound;
    dm->SetServices(services);
    messages = std::make_shared<SavingMessageSpy>();
    VORN::Utils::SetPopupServices(messages);
    dm->curMapIndexEvent().SetValue(kField);
    // Home is opened before any saving screen, so that CloseWindowToHome has a window to go back
    // to.
    VORN::UIManager::OpenWindow<savinghome::UIPanel_RunMain>();
    Tick(3);
  }
  // The data manager holds a plain pointer to sound, which is a member of this fixture. It is
  // taken out before the rest is torn down so that nothing calls the spy after it is destroyed.
  void TearDown() override {
    VORN::StateServices services = dm->Services();
    services.sound = nullptr;
    dm->SetServices(services);
    HudFixture::TearDown();
  }
  // Opens the screen and gives it three frames to come up. A failure is only recorded here,
  // because a function that returns a value cannot use ASSERT; callers must check for null
  // themselves.
  Saving* OpenSaving() {
    VORN::UIManager::OpenWindow<Saving>();
    Tick(3);
    Saving* panel = VORN::UIManager::GetWindow<Saving>();
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  bool WorldShown() const { return worldCamera && worldCamera->gameObject()->activeSelf(); }
  // Answers NaN when the master volume was never written. NaN equals nothing, so a missing write
  // fails each comparison instead of passing as some level.
  float Master() const {
    const auto it = sound.mixer.find("masterVolume");
    return it == sound.mixer.end() ? std::numeric_limits<float>::quiet_NaN() : it->second;
  }
  static std::string Label(const engine::Ref<engine::Text>& text) { return text ? text->text() : "<none>"; }

  SavingSoundSpy sound;
  std::shared_ptr<SavingMessageSpy> messages;
};

// Six ways out, each from a freshly opened screen, must all end with the same result. The last
// destroys the panel's object directly with no window being closed, so the restoring cannot depend
// on the window manager's close path alone.
TEST_F(hud_saving, EveryWayOutBringsTheWorldAndTheSoundBack) {
  // A slider of 50 gives the -6.0206 expected after each way out. It differs from both silence and
  // full volume, so a fixed level written back would be noticed.
  VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::OPTION, VORN::eConfigKeyType::OPTION_SLD_SOUND_MASTER, 50);
  const struct {
    const char* way;
    std::function<void(hud_saving&, Saving&)> leave;
  } ways[] = {
      {"home button", [](hud_saving&, Saving& p) { p._btnGotoHome->onClick().Invoke(); }},
      {"swipe",
       [](hud_saving&, Saving& p) {
         // A finger across the touch area, through the panel's hit test.
         engine::UITestDriver::Drag(p._rectTouchPoint->gameObject(), engine::Vector2(-124, 0), 4);
       }},
      {"outlaw push",
       [](hud_saving&, Saving&) { VORN::EventManager::inst()->OnSavingModeEvent(SavingKind::PVP, 0, 0); }},
      {"closed to home by another window (map move)", [](hud_saving&, Saving&) { VORN::UIManager::CloseWindowToHome(false); }},
      {"closed by its class (start scene, reconnect)",
       [](hud_saving&, Saving&) { VORN::UIManager::CloseWindow<Saving>(false); }},
      {"destroyed", [](hud_saving&, Saving& p) { engine::Object::DestroyImmediate(p.gameObject()); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    Saving* panel = OpenSaving();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(WorldShown());
    // Checked in each round, so the later rounds also prove that the screen goes silent again
    // after the sound was restored once.
    EXPECT_FLOAT_EQ(Master(), -80.0f);
    w.leave(*this, *panel);
    Tick(3);
    EXPECT_TRUE(WorldShown());
    EXPECT_NEAR(Master(), -6.0206f, 1e-4f);
  }
}

TEST_F(hud_saving, MasterMuteKeepsTheSilenceOnTheWayOut) {
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::SOUND,
                                         static_cast<int32_t>(VORN::eOptionSoundMute::SOUND_MUTE_MASTER));
  ASSERT_NE(OpenSaving(), nullptr);
  // Opening has already written -80. Emptying the record first means the -80 read below can only
  // come from the way out; with no write at all Master would answer NaN and fail.
  sound.mixer.clear();
  VORN::UIManager::CloseWindow<Saving>(false);
  Tick(3);
  EXPECT_FLOAT_EQ(Master(), -80.0f);
  EXPECT_TRUE(WorldShown());
}

TEST_F(hud_saving, ASwipeUnlocksOnlyFromTheTouchAreaAndPastThirtyPixels) {
  Saving* panel = OpenSaving();
  ASSERT_NE(panel, nullptr);
  engine::RectTransform* area = panel->_rectTouchPoint.Get();
  ASSERT_NE(area, nullptr);
  // Gives the touch area a known size of 100 by 100, so that a point 400 and 300 away is surely
  // outside it.
  area->SetSizeDelta(engine::Vector2(100, 100));
  const engine::Vector2 inside = engine::Vector2(area->transform()->position().x, area->transform()->position().y);
  const engine::Vector2 outside = inside + engine::Vector2(400, 300);

  engine::PointerEventData drag;
  drag.position = outside;
  panel->OnBeginDrag(drag);
  // Far more than 30 pixels, so the length cannot be why this swipe fails; the drag simply did not
  // begin in the area.
  drag.delta = engine::Vector2(200, 0);
  panel->OnDrag(drag);
  Tick(2);
  EXPECT_FALSE(panel->IsActiveTouch());
  EXPECT_TRUE(VORN::UIManager::IsEnableWindowType(&Saving::StaticType())) << "a swipe from outside unlocks nothing";

  drag.position = inside;
  panel->OnBeginDrag(drag);
  EXPECT_TRUE(panel->IsActiveTouch());
  // The touch has to survive a drag that is too short, since the next one of 30.1 continues it
  // without a new OnBeginDrag.
  drag.delta = engine::Vector2(30.0f, 0);
  panel->OnDrag(drag);
  Tick(2);
  EXPECT_TRUE(panel->IsActiveTouch()) << "exactly 30 px is not past the line";
  EXPECT_FALSE(WorldShown());
  drag.delta = engine::Vector2(30.1f, 0);
  panel->OnDrag(drag);
  Tick(3);
  EXPECT_FALSE(panel->IsActiveTouch());
  EXPECT_TRUE(WorldShown());
  EXPECT_FALSE(VORN::UIManager::IsEnableWindowType(&Saving::StaticType()));
}

TEST_F(hud_saving, TheSummaryCountsFromZeroAtEachOpening) {
  // Level 2 runs from 100 to 200, so 150 lies (150 - 100) / (200 - 100) = 50% of the way through.
  // The slider holds percent too, 50 and not 0.5.
  dm->FamilyData().level = 2;
  dm->FamilyData().exp = 150;
  Saving* panel = OpenSaving();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Label(panel->_txtExp), "50.00%");
  EXPECT_FLOAT_EQ(panel->_sldExpGage->value(), 50.0f);
  EXPECT_EQ(Label(panel->_txtLevel), "2");
  EXPECT_EQ(Label(panel->_txtOpenTime), "00:00:00");

  bus->OnSavingModeEvent(SavingKind::GET_VIS, 900, 0);
  bus->OnSavingModeEvent(SavingKind::GET_VIS, 300, 0);
  bus->OnSavingModeEvent(SavingKind::GET_EXP, 40, 0);
  bus->OnSavingModeEvent(SavingKind::GET_EXP, 0, 0);
  // Neither the zero nor the loss changes the sum: it stays 40, where counting the loss would give
  // 30.
  bus->OnSavingModeEvent(SavingKind::GET_EXP, -10, 0);
  // For items the count comes first and the item second: 3 and then 2 of item 7, followed by 1 of
  // item 9.
  bus->OnSavingModeEvent(SavingKind::GET_ITEM, 3, 7);
  bus->OnSavingModeEvent(SavingKind::GET_ITEM, 2, 7);
  bus->OnSavingModeEvent(SavingKind::GET_ITEM, 1, 9);
  bus->OnSavingModeEvent(SavingKind::MOVE_AREA, 0, kCity);
  EXPECT_EQ(Label(panel->_txtGetVis), "1,200");
  EXPECT_EQ(panel->GotExp(), 40);
  EXPECT_EQ(Label(panel->_txtGetExp), "40");
  std::vector<std::pair<int64_t, int32_t>> items;
  for (const auto& [item, count] : panel->GotItems()) items.emplace_back(item, count);
  EXPECT_EQ(items, (std::vector<std::pair<int64_t, int32_t>>{{7, 5}, {9, 1}}));
  EXPECT_NE(Label(panel->_txtAreaName), Label(engine::Ref<engine::Text>()));

  // The open-time clock runs on real time, whatever the game's pace.
  engine::Time::SetTimeScale(0.0f);
  // Game time stands still during these 65 s, so a clock that counted scaled time would still read
  // zero. The scale is put back at once because it is global and would freeze what follows.
  Advance(65.0f);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(Label(panel->_txtOpenTime), "00:01:05");

  VORN::UIManager::CloseWindow<Saving>(false);
  Tick(3);
  bus->OnSavingModeEvent(SavingKind::GET_VIS, 5, 0);
  // The closed panel still exists and keeps its old total of 1200: the event of 5 was not added,
  // and closing did not clear the sums. They go back to zero at the next opening.
  EXPECT_EQ(panel->GotVis(), 1200) << "a closed screen ignores its events";
  panel = OpenSaving();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GotVis(), 0);
  EXPECT_EQ(panel->GotItems().Count(), 0);
  EXPECT_EQ(Label(panel->_txtGetVis), "0");
  EXPECT_EQ(Label(panel->_txtOpenTime), "00:00:00");
}

// The map index is set before each opening. In the city the button cannot be pressed at all; in
// the arena it can, but yields one message and the screen stays; in the dungeon a dialog opens and
// the saving screen closes, so the world is visible behind it.
TEST_F(hud_saving, ReturnCityAsksInADungeonRefusesInTheArenaAndIsOffInACity) {
  dm->curMapIndexEvent().SetValue(kCity);
  Saving* panel = OpenSaving();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->_btnReturnCity->interactable());
  VORN::UIManager::CloseWindow<Saving>(false);
  Tick(3);

  dm->curMapIndexEvent().SetValue(kArena);
  panel = OpenSaving();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->_btnReturnCity->interactable());
  panel->_btnReturnCity->onClick().Invoke();
  Tick(3);
  EXPECT_EQ(messages->texts.size(), 1u);
  EXPECT_TRUE(VORN::UIManager::IsEnableWindowType(&Saving::StaticType())) << "the arena only says no";
  VORN::UIManager::CloseWindow<Saving>(false);
  Tick(3);

  dm->curMapIndexEvent().SetValue(kDungeon);
  panel = OpenSaving();
  ASSERT_NE(panel, nullptr);
  panel->_btnReturnCity->onClick().Invoke();
  Tick(3);
  EXPECT_NE(VORN::UIManager::GetWindow<VORN::UIPopup_Common>(), nullptr);
  EXPECT_TRUE(WorldShown());
  EXPECT_FALSE(VORN::UIManager::IsEnableWindowType(&Saving::StaticType())) << "the dialog asks over the world";
}

// Calls the same gain of 40 twice on one slot, changing only the save mode argument. Active
// children are counted, so inactive ones under the parent do not matter.
TEST_F(hud_saving, ItsHeroTeamIsSetUpInSaveModeAndShowsNoExperiencePopUps) {
  Saving* panel = OpenSaving();
  ASSERT_TRUE(panel && panel->_myTeamGroup && !panel->_myTeamGroup->_myTeamItem.empty());
  VORN::UIEntry_MyTeamCharacterGroup* team = panel->_myTeamGroup.Get();
  EXPECT_TRUE(team->IsSaveMode());
  VORN::UISlot_MyTeamCharacterSlot* slot = team->_myTeamItem[0].Get();
  EXPECT_TRUE(slot->gameObject()->activeSelf());
  Tick();
  slot->LookExpUI(slot->Uid(), 40, team->IsSaveMode());
  size_t shown = 0;
  for (engine::Transform* child : slot->_tfExpViewParent->children()) shown += child->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 0u);
  slot->LookExpUI(slot->Uid(), 40, false);
  shown = 0;
  for (engine::Transform* child : slot->_tfExpViewParent->children()) shown += child->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1u) << "outside save mode the same gain shows";
}

// Opening the saving screen must leave the dress room shown, while leaving to home must close it.
// The room is a minimal scene made from text, holding just the one component the world manager
// looks for.
TEST_F(hud_saving, LeavingItClosesTheDressRoomWithItsWindow) {
  VORN::RegisterWorldClasses();
  engine::AssetCatalogue::RegisterText("hudsaving/MAP_DressRoom_01", R"({"version": 1, "objects": [
      {"name": "MAP_DressRoom_01", "components": [{"type": "MAP_DressRoom_01"}]}]})");
  engine::SceneContent::Register("MAP_DressRoom_01", "hudsaving/MAP_DressRoom_01");
  // Run after the scene is registered, so that the new entry is among the locators when the room
  // is loaded.
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  SeedTable(VORN::TableManager::characterBasicTable(), R"([{"CHARACTER_INDEX": 1002, "CHARACTER_CODE": "Rakib"}])");
  engine::GameObject* host = engine::GameObject::Create("SAVING_WORLD");
  auto* wm = host->AddComponent<VORN::WorldManager>();
  wm->SetSideMapLoadSeconds(0.25f);
  wm->OpenDressRoomWorld(1002, 31002, nullptr);
  // The load is set to 0.25 s and waited for frame by frame. The limit of 120 frames turns a load
  // that never ends into a failed check below instead of a hang.
  for (int i = 0; i < 120 && wm->IsLoadingSideMap(); ++i) Tick();
  VORN::MAP_DressRoom_01* room = wm->DressRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->IsShown());
  ASSERT_NE(OpenSaving(), nullptr);
  EXPECT_TRUE(room->IsShown()) << "opening the screen leaves the room";
  VORN::UIManager::CloseWindowToHome(false);
  Tick(3);
  EXPECT_FALSE(room->IsShown());
  EXPECT_TRUE(room->LastCloseUI());
  engine::Object::DestroyImmediate(host);
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// The screen as the boot's templates build it, with the HUD's own entries.
class hud_saving_built : public hud_saving {
 protected:
  // Adds the HUD's entries and the acquisition rows to the two templates hud_saving registers, so
  // that the panel is built with its tracker, potion slot and item list in place.
  void RegisterTemplates() override {
    VORN::RegisterHudTemplates();
    VORN::UIEntry_ItemAcquisitionHud::RegisterTemplates();
    hud_saving::RegisterTemplates();
  }
};

TEST_F(hud_saving_built, ItListsThePickedUpItemsBesideItsQuestTrackerAndPotionSlot) {
  Saving* panel = OpenSaving();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->_quest) << "the quest tracker";
  ASSERT_TRUE(panel->_quickSlot) << "the potion slot";
  EXPECT_TRUE(panel->_quickSlot->gameObject()->activeInHierarchy());
  ASSERT_TRUE(panel->_itemListScroll) << "the picked-up item list";
  bus->OnSavingModeEvent(SavingKind::GET_ITEM, 3, 7);
  bus->OnSavingModeEvent(SavingKind::GET_ITEM, 2, 7);
  bus->OnSavingModeEvent(SavingKind::GET_ITEM, 1, 9);
  Tick(3);
  std::vector<std::pair<int64_t, int32_t>> rows;
  // Inactive children are skipped, as a scroll view may keep unused rows; each visible one must be
  // an acquisition slot.
  for (engine::Transform* child : panel->_itemListScroll->content()->transform()->children()) {
    if (!child->gameObject()->activeSelf()) continue;
    ASSERT_NE(child->gameObject()->GetComponent<VORN::UISlot_ItemAcquisition>(), nullptr);
  }
  // Each row's arguments are the item and then its count. A missing or differently typed argument
  // reads as 0 and would make the comparison fail. The two pick-ups of item 7 must appear as one
  // row of 5.
  for (const auto& row : panel->_itemListScroll->ItemSetupArgList())
    rows.emplace_back(row[0].GetOr(int64_t{0}), row[1].GetOr(int32_t{0}));
  EXPECT_EQ(rows, (std::vector<std::pair<int64_t, int32_t>>{{7, 5}, {9, 1}}));
  EXPECT_EQ(panel->_itemListScroll->ViewItemList().size(), 2u) << "two rows shown";
}

TEST_F(hud_saving_built, ItsStatusStripShowsTheClockWhileUpAndStopsItOnTheWayOut) {
  Saving* panel = OpenSaving();
  ASSERT_NE(panel, nullptr);
  VORN::UIEntry_DeviceStatus* device = panel->_deviceStatus.Get();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(device->_txtCurrentTime && device->BatterySlider && device->_obj_wifiGroup);
  // Only the shape of hours and minutes is checked, because the text follows the real clock and
  // differs from run to run.
  EXPECT_TRUE(std::regex_match(device->_txtCurrentTime->text(), std::regex("[0-2][0-9]:[0-5][0-9]")))
      << device->_txtCurrentTime->text();
  EXPECT_TRUE(device->HasClockTimer());
  VORN::UIManager::CloseWindow<Saving>(false);
  Tick(3);
  // The strip outlives the closing of its window, so its timer has to be stopped on the way out or
  // it would go on running behind the field screen.
  EXPECT_FALSE(device->HasClockTimer());
}

}  // namespace
}  // namespace hudtest
