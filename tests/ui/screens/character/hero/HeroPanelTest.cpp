// The hero panel opened by class name through the window manager: the tab
// and sub-window an opening leaves, an opening while shown, the costume
// button in a dungeon, the scout button, tab switches, and the 3D view on
// the world's preview stage made from the client's "PhotoZone" template.
#include <fstream>
#include <iterator>

#include "engine/content/SceneDocument.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Image.h"
#include "state/cCharacterData.h"
#include "state/cCollectionData.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "tests/ui/hud/support/TapReach.h"
#include "ui/screens/items/inventory/InventoryGroups.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/character/growth/UIEntry_CharacterPower.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/hero/UIEntry_CharacterCenterSkill.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PhotoZone.h"

namespace screentest {
namespace {

using VORN::UIEntry_CharacterInfo;
using VORN::UIPanel_CharacterManage_New;
using Tab = UIEntry_CharacterInfo::TYPE;
using Sub = UIEntry_CharacterInfo::eSubOpenType;
using Hero = std::shared_ptr<VORN::cCharacterData>;

// The layout is compared by value, so a flag moved to another place in the table fails here. None
// gives an empty result, and code that asks for a layout must test for that before it reads the
// flags.
TEST(HeroPanelTabTable, EachTabShowsItsEntries) {
  using L = VORN::HeroTabLayout;
  EXPECT_EQ(UIEntry_CharacterInfo::TabLayout(Tab::Character), (L{true, false, true, false, false, false}));
  EXPECT_EQ(UIEntry_CharacterInfo::TabLayout(Tab::Skill), (L{false, true, false, false, true, false}));
  EXPECT_EQ(UIEntry_CharacterInfo::TabLayout(Tab::Equip), (L{true, false, false, true, false, false}));
  EXPECT_FALSE(UIEntry_CharacterInfo::TabLayout(Tab::None)) << "None only stores the tab";
}

// Shared fixture for the panel tests: it fills the account with three owned heroes before a test
// runs, so a test can open the panel at once. The stage tests further down build on it and add a
// world.
class HeroPanelTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "heroes"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // Each call gives uid, table index and level. Tests fetch a hero by uid but the panel reports
    // the index, so opening with 9001 is checked as 105, 9002 as 101 and 9003 as 103.
    state.Hero(9001, 105, 30).Hero(9002, 101, 7).Hero(9003, 103, 20).Apply();
  }
  Hero Owned(uint64_t uid) { return dm->GetHaveCharacterData(uid); }
  UIPanel_CharacterManage_New* OpenPanel(engine::AnyArgs args) { return Open<UIPanel_CharacterManage_New>(std::move(args), 4); }
  static UIPanel_CharacterManage_New* Panel() { return VORN::UIManager::GetWindow<UIPanel_CharacterManage_New>(); }
};

// The cases run in order on one account and the last depends on the one before it: with no
// arguments the panel must come back with 103, the hero of the third opening. Moving or inserting
// a case changes what that last one should expect.
TEST_F(HeroPanelTest, OpeningsLeaveTheirTabAndSubWindow) {
  struct Case {
    const char* name;
    engine::AnyArgs args;
    Tab tab;
    Sub sub;
    int64_t hero;
    VORN::UISlot_CharacterItem::TYPE kind;
  };
  const Hero lead = Owned(9001);
  const Case cases[] = {
      {"hero", engine::AnyList{lead}, Tab::Character, Sub::None, 105, VORN::UISlot_CharacterItem::TYPE::Normal},
      {"hero and Equip", engine::AnyList{Owned(9002), Tab::Equip}, Tab::Equip, Sub::None, 101,
       VORN::UISlot_CharacterItem::TYPE::Equip},
      {"hero, Character, level-up", engine::AnyList{Owned(9003), Tab::Character, Sub::CharLevelUP}, Tab::Character,
       Sub::CharLevelUP, 103, VORN::UISlot_CharacterItem::TYPE::Normal},
      // No arguments: the hero of the last opening, the character tab.
      {"nothing", engine::AnyList{}, Tab::Character, Sub::None, 103, VORN::UISlot_CharacterItem::TYPE::Normal},
  };
  // The third opening asks for CharLevelUP and the fourth for nothing, so the fourth also shows
  // that a requested sub-window does not carry over to the next opening.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* panel = OpenPanel(c.args);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentTab(), c.tab);
    EXPECT_EQ(panel->currentOpenType(), c.sub);
    EXPECT_EQ(panel->CurrentSelectedCharacterIndex(), c.hero);
    // The panel and its tab host each hold a tab and a hero index. A fresh opening must set both
    // pairs alike; an opening while shown does not, which a later test relies on.
    EXPECT_EQ(panel->_charInfo->type(), c.tab);
    EXPECT_EQ(panel->_charInfo->currentIndex(), c.hero);
    // The hero list follows the tab: Equip turns its cards to the Equip kind, while the Character
    // openings leave them Normal.
    EXPECT_EQ(panel->CharacterList()->model().Type->Value(), c.kind);
    EXPECT_TRUE(panel->_tglCharacterTab->isOn() == (c.tab == Tab::Character));
    EXPECT_TRUE(panel->_tglEquipTab->isOn() == (c.tab == Tab::Equip));
    // The window has to be closed between cases. Otherwise the next OpenPanel would be an opening
    // while shown, which leaves the tab host on the old tab and hero, and the checks on _charInfo
    // would fail.
    VORN::UIManager::CloseWindow<UIPanel_CharacterManage_New>(false);
    Tick(3);
  }
}

// On each tab every control shown takes a finger's tap, the hero's pane and
// its back costume among them.
TEST_F(HeroPanelTest, EveryControlOfEachTabTakesAFingersTap) {
  // Each tab gets its own opening with the same hero, so the controls swept are those the tab
  // shows from the start, not what a switch from another tab leaves behind.
  for (Tab tab : {Tab::Character, Tab::Equip, Tab::Skill}) {
    SCOPED_TRACE(static_cast<int>(tab));
    auto* panel = OpenPanel(engine::AnyList{Owned(9001), tab});
    ASSERT_NE(panel, nullptr);
    Tick(3);
    size_t seen = 0;
    const auto misses = hudtest::tapreach::TapMisses({panel->gameObject()}, seen);
    EXPECT_TRUE(misses.empty()) << hudtest::tapreach::MissList(misses);
    // An empty list of misses also results when nothing was found to tap. The lower bound on the
    // controls seen keeps a blank panel from passing.
    EXPECT_GT(seen, 5u);
    VORN::UIManager::CloseWindow<UIPanel_CharacterManage_New>(false);
    Tick(3);
  }
  auto* panel = OpenPanel(engine::AnyList{Owned(9001), Tab::Equip});
  ASSERT_NE(panel, nullptr);
  Tick(3);
  // The two back costume buttons stand for the two states and take each other's place: a tap on
  // the inactive one must hide it and bring up the active one. The checks before the tap make sure
  // the pane starts from the inactive state.
  VORN::UIEntry_InventoryGroupWeapon* pane = panel->_charInfo->_charWeapon.Get();
  ASSERT_TRUE(Shown(pane->_btnInActiveBackCostume.Get()));
  ASSERT_TRUE(Click(pane->_btnInActiveBackCostume.Get()));
  EXPECT_TRUE(Shown(pane->_btnActiveBackCostume.Get()));
  EXPECT_FALSE(Shown(pane->_btnInActiveBackCostume.Get()));
}

TEST_F(HeroPanelTest, OpeningWhileShownRunsOpenOnly) {
  // The power label is compared with this key further down, so the key has to be set up as a
  // string before the panel writes the label.
  EchoStrings({"NAME_H105"}, 0);
  auto* panel = OpenPanel(engine::AnyList{Owned(9001)});
  ASSERT_NE(panel, nullptr);
  const int rowsBefore = panel->CharacterList()->totalCount;
  // The window manager is called directly, with no close before it, so this second request meets
  // the panel still on screen. It differs from the first in both hero and tab, which lets the
  // checks tell which of the two values moved.
  VORN::UIManager::OpenWindow<UIPanel_CharacterManage_New>(engine::AnyList{Owned(9002), Tab::Skill});
  Tick(4);
  EXPECT_EQ(panel->currentTab(), Tab::Skill) << "the stored tab changes";
  EXPECT_EQ(panel->CurrentSelectedCharacterIndex(), 101) << "and so does the selection";
  EXPECT_EQ(panel->_charInfo->type(), Tab::Character) << "the tab host waits for the next Show";
  // The panel now answers 101 while its tab host still shows 105. Code that reads the hero must
  // therefore choose its source with care, as the two agree again only after a later Show.
  EXPECT_EQ(panel->_charInfo->currentIndex(), 105);
  EXPECT_EQ(panel->CharacterList()->totalCount, rowsBefore);
  // The power label shows the owned hero, by name; a hero not owned has none.
  EXPECT_TRUE(panel->_charInfo->_charPower->IsShow());
  EXPECT_EQ(Text(panel->_charInfo->_charPower->_txtName.Get()), "NAME_H105");
}

TEST_F(HeroPanelTest, CostumeInADungeonSaysItDoesNotWork) {
  // The area is set before the opening here and again before the second one below. The test does
  // not change it under a shown panel, so it covers the button's look as found at an opening.
  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVE);
  auto* panel = OpenPanel(engine::AnyList{Owned(9001)});
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->_btnCostume->IsDisabledState());
  // The disabled look must not block input, because the message below comes from the button's own
  // handler. Making the button refuse taps would leave the player without a reason.
  EXPECT_TRUE(Click(panel->_btnCostume.Get())) << "a disabled look still takes the tap";
  Tick(3);
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
  // The refused tap must leave the panel's interaction flag on. A handler that turned it off
  // before the dungeon check and then returned early would fail here.
  EXPECT_TRUE(panel->uiInteractionActive());
  VORN::UIManager::CloseWindow<UIPanel_CharacterManage_New>(false);
  Tick(3);
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
  panel = OpenPanel(engine::AnyList{Owned(9001)});
  EXPECT_FALSE(panel->_btnCostume->IsDisabledState());
}

// The cases change one condition at a time against the first: an owned hero, a hero of another
// kind, and the same hero 106 in an instance. Each of the three alone is enough to hide the
// button.
TEST_F(HeroPanelTest, ScoutButtonOnlyForAScoutableHeroOutsideInstances) {
  struct Case {
    const char* name;
    Hero hero;
    VORN::eNetAreaType area;
    bool shown;
  };
  const Case cases[] = {
      {"collect hero sold for scouting", VORN::cCharacterData::Make(0, 1, 106), VORN::eNetAreaType::ZONE_FIELD, true},
      {"owned", Owned(9001), VORN::eNetAreaType::ZONE_FIELD, false},
      {"recruit hero", VORN::cCharacterData::Make(0, 1, 104), VORN::eNetAreaType::ZONE_FIELD, false},
      {"in a dungeon", VORN::cCharacterData::Make(0, 1, 106), VORN::eNetAreaType::INSTANCE_PVE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The area must be in place before OpenPanel, since the button is checked right after the
    // opening with no further event that would refresh it.
    dm->SetCurMapAreaType(c.area);
    auto* panel = OpenPanel(engine::AnyList{c.hero});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Shown(panel->_btnScout.Get()), c.shown);
    VORN::UIManager::CloseWindow<UIPanel_CharacterManage_New>(false);
    Tick(3);
  }
}

TEST_F(HeroPanelTest, TabTogglesSwitchOnlyToAnotherTabAndEquipRefusesAStranger) {
  auto* panel = OpenPanel(engine::AnyList{Owned(9001)});
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Click(panel->_tglSkillTab.Get()));
  EXPECT_EQ(panel->currentTab(), Tab::Skill);
  // A tap on a toggle moves the tab host together with the panel's stored tab, unlike an opening
  // while shown, where the host stays behind.
  EXPECT_EQ(panel->_charInfo->type(), Tab::Skill);
  ASSERT_TRUE(Click(panel->_tglEquipTab.Get()));
  EXPECT_EQ(panel->currentTab(), Tab::Equip);
  EXPECT_EQ(panel->CharacterList()->model().Type->Value(), VORN::UISlot_CharacterItem::TYPE::Equip);
  // On the equipment tab a tap without a hero only says so.
  panel->OnClick_Selected(nullptr);
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_HERO_NOT_HAVE");
  // The refusal must come before the hero is replaced: the tab host still holds 105, the hero of
  // the opening, after a tap that carried none.
  EXPECT_EQ(panel->_charInfo->currentIndex(), 105);
}

// Limited collections whose end passed lose their shown bonus when the panel
// opens, but only with every item registered; an end that does not read
// keeps it. The collections are registered through the collection model.
TEST_F(HeroPanelTest, ExpiredCompleteCollectionsLoseTheirShownBonusAtTheOpening) {
  auto& collections = dm->CollectionData();
  const auto* table = VORN::TableManager::collectionBasicTable();
  ASSERT_NE(table, nullptr);
  // Gives the table row of a collection, or a null pointer when the table has none. The loop below
  // asserts on it before it dereferences the row.
  const auto row = [table](int64_t index) {
    std::shared_ptr<VORN::tbl::cCollectionBasicTable_Record> r;
    table->TryGetRecord(VORN::tbl::cCollectionBasicTable_Key(index), r);
    return r;
  };
  // Pairs of collection index and number of item slots. They make 1 + 2 + 1 = 4 slots, and the
  // three registrations below fill three of them, so 502 is the one left incomplete.
  for (auto [index, slots] : {std::pair<int64_t, int32_t>{501, 1}, {502, 2}, {503, 1}}) {
    ASSERT_NE(row(index), nullptr) << index;
    collections.AddRegistItemData(*row(index), slots);
  }
  // Every item of 501 and 503 registered, one of the two of 502.
  for (int64_t connect : {601, 602, 603}) {
    VORN::tbl::cItemCollectionTable_Record item;
    item.ITEM_COLLECTION_INDEX = connect;
    item.ITEM_COLLECTION_KEY = 1;
    collections.RegistItemCollectionData(item);
  }
  // All three must be listed before the panel opens. Without this check a collection dropped
  // already at registration would look like one removed by the opening.
  ASSERT_EQ(collections.LimitCollectionIdxs(), (std::vector<int64_t>{501, 502, 503}));
  // The clock moves after the registrations and before the opening, so the expiry is judged
  // against this time at the opening. An earlier change could affect the set-up itself.
  clocks.SetUtc(runtime::DateTime(2027, 2, 1, 0, 0, 0, runtime::DateTimeKind::Utc));
  ASSERT_NE(OpenPanel(engine::AnyList{Owned(9001)}), nullptr);
  EXPECT_EQ(collections.LimitCollectionIdxs(), (std::vector<int64_t>{502, 503}))
      << "only the complete expired one goes; the incomplete and the unreadable stay";
  // A date that cannot be read keeps the bonus but must leave a trace in the log, so the bad table
  // entry can be found.
  EXPECT_GE(CountErrors("end date \"end of spring\" unreadable"), 1u);
}

// The skill tab's centre: each stance of the hero with the row of its owned
// skills; a locked stance locks its row; a skill change redraws it.
TEST_F(HeroPanelTest, TheSkillTabShowsEachStanceWithItsSkillRowAndFollowsSkillChanges) {
  namespace NP = VORN::NetPacket;
  // This hero is added to the three of the fixture. Last() below refers to the hero added most
  // recently, so its stances and skills must be filled in before another Hero call, and Apply has
  // to follow them.
  state.Hero(9004, 102, 12);
  auto stance = [](int64_t idx, bool locked) {
    auto s = std::make_shared<NP::sNetStanceInfoT>();
    s->StanceIdx = idx;
    s->IsLock = locked;
    return s;
  };
  auto skill = [](int64_t idx, int16_t level) {
    auto s = std::make_shared<NP::sNetSkillBaseT>();
    s->Idx = idx;
    s->Level = level;
    return s;
  };
  state.Last().StanceList = {stance(5001, false), stance(5002, true)};
  // The first two skills belong to stance 5001 and the third to 5002. So the first row reads LV.3
  // and LV.1 from here, then LV.1 for its third skill, which is not in this list; the second row
  // starts with LV.2.
  state.Last().ActiveSkillList = {skill(50011, 3), skill(50012, 1), skill(50021, 2)};
  state.Apply();
  auto* panel = OpenPanel(engine::AnyList{Owned(9004)});
  ASSERT_NE(panel, nullptr);
  VORN::UIEntry_CharacterCenterSkill* centre = panel->_charInfo->_charCenterSkill.Get();
  ASSERT_NE(centre, nullptr) << "the tab host's template builds the skill centre";
  EXPECT_FALSE(Shown(centre)) << "not on the character tab";
  ASSERT_TRUE(Click(panel->_tglSkillTab.Get()));
  EXPECT_TRUE(Shown(centre));
  // Turns a row of slots into strings so that level and lock are compared in one go: level 2 under
  // a shown lock gives "LV.2 locked", and an empty place without a lock gives an empty string.
  auto row = [](const auto& slots) {
    std::vector<std::string> out;
    for (const auto& slot : slots)
      out.push_back(Text(slot->_txtLevel.Get()) + (Shown(slot->_skillLock.Get()) ? " locked" : ""));
    return out;
  };
  // The first stance has three skills (the battle power gives a skill the
  // hero lacks level 1): the fourth place is empty.
  EXPECT_EQ(row(centre->_skillSlots01), (std::vector<std::string>{"LV.3", "LV.1", "LV.1", ""}));
  EXPECT_EQ(row(centre->_skillSlots02), (std::vector<std::string>{"LV.2 locked", "", "", ""}));
  EXPECT_FALSE(centre->_stanceIcon[0]->IsStanceLock());
  EXPECT_TRUE(centre->stanceIcon2()->IsStanceLock());
  EXPECT_EQ(centre->GetSkillSlotBtn(0), centre->_skillSlots01[0]->GetButton());
  // The level changes in the data first and nothing on screen follows by itself. The label redraws
  // on the update event, so code that sets a skill level must also raise that event.
  Owned(9004)->SetupSkillLevel(50012, 4);
  VORN::EventManager::inst()->OnSkillUpdateEvent(9003);  // another hero's
  Tick();
  // The new level 4 is already stored, so a redraw on the event of hero 9003 would show LV.4 here.
  // LV.1 proves that the centre compares the event's uid with its own hero.
  EXPECT_EQ(Text(centre->_skillSlots01[1]->_txtLevel.Get()), "LV.1");
  VORN::EventManager::inst()->OnSkillUpdateEvent(9004);
  Tick();
  EXPECT_EQ(Text(centre->_skillSlots01[1]->_txtLevel.Get()), "LV.4");
  ASSERT_TRUE(Click(panel->_tglCharacterTab.Get()));
  EXPECT_FALSE(Shown(centre));
}

// The 3D view: the world's preview stage from the client's template.
class HeroPanelStageTest : public HeroPanelTest {
 protected:
  void RegisterTemplates() override {
    HeroPanelTest::RegisterTemplates();
    // The world builds its preview stage from this template, so it has to be registered along with
    // those of the base, before a test asks for the 3D view.
    RegisterPhotoZoneTemplate();
  }
  void SetUp() override {
    HeroPanelTest::SetUp();
    engine::GameObject* main = engine::GameObject::Create("WORLD_MAIN");
    wm = main->AddComponent<VORN::WorldManager>();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    Tick();
  }
  // Null while the world holds no stage, or holds one of another type. It reads through wm, so it
  // may be called only after SetUp has made the world manager.
  VORN::PhotoZone* Stage() const { return dynamic_cast<VORN::PhotoZone*>(wm->PhotoZone()); }
  VORN::WorldManager* wm = nullptr;
};

TEST_F(HeroPanelStageTest, TheThreeDViewMakesOneStageAndAFailedRentLetsTheNextTry) {
  auto* panel = OpenPanel(engine::AnyList{Owned(9001)});
  ASSERT_NE(panel, nullptr);
  auto* info = panel->_charInfo.Get();
  ASSERT_TRUE(Click(info->_tgl3DCharacter.Get()));
  Tick(4);
  EXPECT_TRUE(info->isView3D());
  EXPECT_FALSE(Shown(info->_imgCharacter.Get()));
  EXPECT_TRUE(Shown(info->_imgRenderCharacter.Get()));
  ASSERT_NE(Stage(), nullptr) << "made from \"PhotoZone\" and kept by the world";
  // The panel uses the very stage the world keeps and not a copy. The world holds on to it, which
  // is why closing the panel later must not take the stage away.
  EXPECT_EQ(info->photoZone(), Stage());
  ASSERT_NE(Stage()->CharCam(), nullptr);
  EXPECT_TRUE(Stage()->IsStandingInit());
  // No field to rent from here: the failure is logged and a later try may rent.
  EXPECT_GE(CountErrors("!!! CreateCharacterPhotoZone : RentPawn fail : tableIndex = 105"), 1u);
  // The view counts as ready although no hero could be rented. If a failed rent left it waiting, a
  // later try for the same panel would be held up.
  EXPECT_TRUE(info->is3DCharacterReady());
  // The stage takes the hero camera when a hero stands on it.
  Stage()->ActivePhotoZone(VORN::PhotoZone::ePhotoType::CHARATER);
  EXPECT_EQ(Stage()->CharCam()->priority(), 11);
  // Activating the stage for a hero raises one camera and leaves the other at 0, so the pet camera
  // does not compete for the picture.
  EXPECT_EQ(Stage()->PetCam()->priority(), 0);
  // Back to 2D hands the picture back; a second opening uses the same stage.
  ASSERT_TRUE(Click(info->_tgl2DCharacter.Get()));
  EXPECT_EQ(Stage()->CharCam()->priority(), 0);
  // Kept before the close so that the stage found after the second opening can be compared with
  // this one by address.
  VORN::PhotoZone* first = Stage();
  VORN::UIManager::CloseWindow<UIPanel_CharacterManage_New>(false);
  Tick(3);
  panel = OpenPanel(engine::AnyList{Owned(9002)});
  ASSERT_TRUE(Click(panel->_charInfo->_tgl3DCharacter.Get()));
  Tick(4);
  EXPECT_EQ(Stage(), first);
  // The address check alone would miss a second stage that was created but not kept by the world.
  // Counting the objects in the scene finds it.
  EXPECT_EQ(engine::Object::FindObjectsOfType<VORN::PhotoZone>(true).size(), 1u) << "one stage over two openings";
}

TEST_F(HeroPanelStageTest, AFingerOnTheRenderImageTurnsTheHeroAMinusDegreePerSixUnits) {
  auto* panel = OpenPanel(engine::AnyList{Owned(9001)});
  ASSERT_NE(panel, nullptr);
  auto* info = panel->_charInfo.Get();
  ASSERT_TRUE(Click(info->_tgl3DCharacter.Get()));
  Tick(4);
  ASSERT_NE(Stage(), nullptr);
  // The hero the stage holds (the rent itself needs a field).
  VORN::CharacterPawn* hero = MakePawn(31, engine::Vector3(0, 0, 0), 105);
  // The pawn is put on the stage by hand because the rent fails without a field. Without a pawn
  // there would be nothing for the drag to turn.
  Stage()->SetPawn(hero);
  const engine::Vector2 at = engine::UITestDriver::ScreenCenter(info->_imgRenderCharacter->gameObject());
  const float start = hero->transform()->rotation().eulerAngles().y;
  engine::input::InputScript script;
  script.TouchBegin(0, at);
  engine::Vector2 p = at;
  // Ten moves of 6 units, one per frame, give 60 units in total. At a minus degree per six units
  // the hero should end 10 degrees below its starting angle.
  for (int i = 0; i < 10; ++i) {
    p.x += 6.0f;
    script.Wait(kDt).TouchMove(0, p);
  }
  script.Wait(kDt).TouchEnd(0, p);
  // The script contains eleven waits, ten for the moves and one for the release. The ticks go a
  // little beyond that so the last events are handled before the angle is read.
  Tick(14);
  float turned = hero->transform()->rotation().eulerAngles().y - start;
  // Angles may wrap round the full circle: from 0 the hero can end at 350, which reads as a turn
  // of 350. Taking 360 away gives the real -10.
  if (turned > 180.0f) turned -= 360.0f;
  EXPECT_NEAR(turned, -10.0f, 1.5f) << "about -1 degree a frame over ten frames";
  // A touch that starts elsewhere does not turn it.
  const float before = hero->transform()->rotation().eulerAngles().y;
  engine::input::InputScript away;
  away.TouchBegin(0, {5, 5});
  // Five moves from x = 5 to x = 35, the same step as above. Had the touch counted, the hero would
  // have turned about 5 degrees, far more than the 0.01 allowed below.
  for (int i = 0; i < 5; ++i) away.Wait(kDt).TouchMove(0, {5.0f + 6.0f * static_cast<float>(i + 1), 5});
  away.Wait(kDt).TouchEnd(0, {35, 5});
  Tick(8);
  EXPECT_NEAR(hero->transform()->rotation().eulerAngles().y, before, 0.01f);
}

}  // namespace
}  // namespace screentest
