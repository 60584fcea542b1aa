// The death screen as the client state opens it when the team falls, over
// the field screen: its layout per map kind, the death titles, the nearest
// statue, the buttons' requests to the scripted game server and the
// countdowns; and the low-HP warning the state opens and the window closes.
#include <memory>
#include <string>
#include <vector>

#include "engine/TextAsset.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Party_records.h"
#include "messages/c2s/Team_records.h"
#include "state/cOptionData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGuildBasicTable.h"
#include "tables/TableManager.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/death/UIPanel_Emergency.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleReady.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldSeams.h"
#include "world/zone/ZoneWorld.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;

constexpr uint64_t kLeader = 31;
// SetUp adds a row for each of these map ids. Statue rows go to kFieldMap and kRespawn, so the
// other three stand for maps where no statue can be found.
constexpr int64_t kFieldMap = 9001, kBareField = 9002, kDungeon = 9003, kRespawn = 9004, kGuildWar = 9005;

// Leaves AREA_TYPE and PK_TYPE unset, because Fall writes both into the row before it enters the
// map.
void EmergencyMap(int64_t index, eEMERGENCEType type, bool revival) {
  auto map = std::make_shared<tbl::cMapBasicTable_Record>();
  map->MAP_INDEX = index;
  map->EMERGENCE_TYPE = type;
  map->AFTER_ANNIHILATION_REVIVAL = revival;
  TableManager::mapBasicTable()->AddRecord(map);
}

// A placement does not say what kind of gadget it holds: `gadget` must match a row of the gadget
// basic table, whose GADGET_TYPE decides whether it counts as a statue. `index` is the id a
// MEMORIAL request carries as SpawnIdx.
void EmergencyStatue(int64_t index, int64_t map, int64_t gadget, float x, float y, float z) {
  auto row = std::make_shared<tbl::cGadgetMemorialTable_Record>();
  row->GADGET_MEMORIAL_INDEX = index;
  row->MAP_INDEX = map;
  row->GADGET_INDEX = gadget;
  row->POS_X = x;
  row->POS_Y = y;
  row->POS_Z = z;
  TableManager::gadgetMemorialTable()->AddRecord(row);
}

// A test sets up the killer with Killed if it needs one, brings up the screen with Fall, presses
// buttons or lets time pass, and answers a request with ExpectResurrect. Killed has to come before
// the opening whose title is checked.
class ui_screens_death : public ScreenBed {
 protected:
  std::string Pack() const override { return "arena"; }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(runtime::DateTime(2026, 3, 10, 12, 0, 0));
    const std::string values = R"([{"SYSTEMVALUEKEY": "TEAM_RESURRECT_FESO", "TYPE": "INT", "VALUE": 12345},
      {"SYSTEMVALUEKEY": "GUILDBATTLE_DEAD_AFTER_TIME", "TYPE": "INT", "VALUE": 0}])";
    auto* table = TableManager::systemValueTable();
    // Cleared first, so the table holds just the two values above: the price, which the screen
    // shows as "12,345", and a guild battle wait of 0 s, which is over at the first tick.
    table->Clear();
    engine::TextAsset asset("values", std::vector<uint8_t>(values.begin(), values.end()));
    ASSERT_TRUE(table->Parse(&asset));
    // An echoed string comes back as its own key, with its arguments in brackets. The closing
    // number is how many arguments the keys take, so the groups must stay apart: a killer's title
    // reads "UI_DEATH_MESSAGE[Grim]".
    EchoStrings({"UI_HUD_IMMEDIATE_RESURRECTION", "UI_STRING_RESURRECT_GADGETOBJECT_BUTTON",
                 "UI_STRING_RESURRECT_CITY_BUTTON", "UI_DUNGEON_EXIT_BUTTON", "UI_STRING_BATTLE_POPUP_DEATH_TIME",
                 "UI_MSG_MEMORIAL_NOT_FOUND", "ZONE_LIMIT_UNKNOWN_NAME", "UI_DUNGEON_TIME_OVER_MESSAGE"},
                0);
    EchoStrings({"UI_DEATH_MESSAGE", "UI_DUNGEON_ELIMINATE_MESSAGE", "UI_RESURRECT_REMAIN_TIME",
                 "UI_GUILDBATTLE_DEAD_INFO"},
                1);
    EchoStrings({"UI_BATTLE_POPUP_DEATH_TIME"}, 4);
    // The two NORMAL maps differ in the revival flag, which decides whether a field offers the
    // main button. The dungeon shows that button with the flag off, as its way out.
    EmergencyMap(kFieldMap, eEMERGENCEType::NORMAL, true);
    EmergencyMap(kBareField, eEMERGENCEType::NORMAL, false);
    EmergencyMap(kDungeon, eEMERGENCEType::INSTANCE, false);
    EmergencyMap(kRespawn, eEMERGENCEType::RESPAWN, false);
    EmergencyMap(kGuildWar, eEMERGENCEType::GVG, false);
    // Gadget 700 is a statue and 701 a box. Both get placements on the field map, so a search that
    // ignored the gadget type would pick the wrong row.
    auto statue = std::make_shared<tbl::cGadgetBasicTable_Record>();
    statue->GADGET_INDEX = 700;
    statue->GADGET_TYPE = eGadgetType::RESURRECT;
    TableManager::gadgetBasicTable()->AddRecord(statue);
    auto chest = std::make_shared<tbl::cGadgetBasicTable_Record>();
    chest->GADGET_INDEX = 701;
    chest->GADGET_TYPE = eGadgetType::BOX;
    TableManager::gadgetBasicTable()->AddRecord(chest);
    // Of the field map's statues, 71 and 72 stand equally near; the box is nearer still.
    EmergencyStatue(70, kFieldMap, 700, 300, 0, 0);
    EmergencyStatue(73, kFieldMap, 701, 1, 0, 0);
    // Row 71 must be added before 72: both lie 50 units from the origin and the tie goes to the
    // earlier row. The tests that fall at the origin rely on 71.
    EmergencyStatue(71, kFieldMap, 700, 0, 0, 50);
    EmergencyStatue(72, kFieldMap, 700, 50, 0, 0);
    EmergencyStatue(74, kRespawn, 700, 10, 0, 0);
    state.Hero(kLeader, 101, 10).Apply();
  }
  // The team on `map` of `area`, all fallen: the client state opens the screen.
  UIPanel_Emergency* Fall(int64_t map, eNetAreaType area = eNetAreaType::ZONE_FIELD,
                          eNetAreaPkType pk = eNetAreaPkType::NONE) {
    net();
    // This is the shared table row, not a copy, so the area and PK type stay on the map after the
    // call. Writing both on every call keeps one case's values out of the next.
    auto record = detail::Row(TableManager::mapBasicTable(), map);
    record->AREA_TYPE = area;
    record->PK_TYPE = pk;
    // Index 0 is none of the test maps, so the update below starts from a different map even when
    // a test falls on the same one several times.
    dm->curMapIndexEvent().SetValue(0);
    dm->UpdateMapInfos(*record);
    EnterField(map, area);
    state.FieldTeam({{kLeader, 101}});
    dm->SetLeaderUid(kLeader);
    // The origin is the point the statue distances are laid out around. The pawn exists only once
    // FieldTeam has run.
    dm->UserPawnDatas()[0]->SetPosition({0, 0, 0});
    dm->OpenEmergencyPanel();
    Tick(3);
    // Null unless the window is really open, so a caller's null check also proves that the screen
    // came up.
    return IsOpen<UIPanel_Emergency>() ? UIManager::GetWindow<UIPanel_Emergency>() : nullptr;
  }
  // The last hit came from another family's pawn (none named: a pawn the state does not know).
  void Killed(const std::string& name, int32_t pawn = 300) {
    // The named pawn has to be known to the state before it is set as the killer, since the kill
    // passes only a pawn id.
    if (!name.empty()) {
      auto other = std::make_shared<cOtherPawnData>();
      other->SetPawnId(pawn);
      other->SetFamilyUid(77);
      other->SetFamilyName(name);
      dm->AddOtherDummyData(other);
    }
    // 9999 is an id no test registers. Using 300 for the nameless case would find the pawn an
    // earlier case of the same test had added.
    dm->SetupMyPawnKiller(name.empty() ? 9999 : pawn);
  }
  // Takes the request a press or a countdown has sent, answers it, and ticks so that the screen
  // can react. The answer goes out even if no request was found, so callers check the returned
  // pointer for null.
  std::shared_ptr<C2S::sNetSend_ResurrectT> ExpectResurrect(bool ok) {
    auto sent = net().Expect<C2S::sNetSend_ResurrectT>(uint16_t(C2S::eNetSendPID::Resurrect));
    C2S::sNetRecv_ResurrectT r;
    r.Result = ok ? eNetResultType::SUCCESS : eNetResultType::FAIL;
    net().Reply(uint16_t(C2S::eNetRecvPID::Resurrect), r);
    Tick(3);
    return sent;
  }
};

TEST_F(ui_screens_death, EachMapKindDrawsItsOwnWaysBack) {
  // `penalty` covers both the penalty info and the price, which appear together. `statueDisabled`
  // is compared only where the statue button shows, and an empty `mainLabel` leaves that text
  // unchecked.
  struct Case {
    const char* name;
    int64_t map;
    eNetAreaType area;
    bool main, statue, statueDisabled, home, penalty;
    std::string mainLabel, homeLabel;
  };
  const Case cases[] = {
      {"field with revival", kFieldMap, eNetAreaType::ZONE_FIELD, true, true, false, true, true,
       "UI_HUD_IMMEDIATE_RESURRECTION", "UI_STRING_RESURRECT_CITY_BUTTON"},
      {"field without revival or statue", kBareField, eNetAreaType::ZONE_FIELD, false, true, true, true, true,
       "UI_HUD_IMMEDIATE_RESURRECTION", "UI_STRING_RESURRECT_CITY_BUTTON"},
      {"dungeon", kDungeon, eNetAreaType::INSTANCE_PVE, true, false, false, false, false, "UI_DUNGEON_EXIT_BUTTON",
       "UI_STRING_RESURRECT_CITY_BUTTON"},
      // A fresh opening writes the city label over the layout's.
      {"respawn", kRespawn, eNetAreaType::ZONE_FIELD, false, false, false, true, false, "",
       "UI_STRING_RESURRECT_CITY_BUTTON"},
      {"guild battle", kGuildWar, eNetAreaType::INSTANCE_GVG, false, false, false, false, false, "",
       "UI_STRING_RESURRECT_CITY_BUTTON"},
  };
  // In a dungeon the screen waits for the team while a party member fights on.
  C2S::sNetRecv_NtfyPartyCreateT party;
  party.Result = eNetResultType::SUCCESS;
  party.PartyInfo = std::make_shared<sNetPartyInfoT>();
  party.PartyInfo->PartyId = 77;
  party.PartyInfo->LeaderUid = dm->FamilyUid();
  party.PartyInfo->MaxMemberCount = 4;
  party.PartyInfo->Option = std::make_shared<sNetPartyOptionT>();
  // The player's own hero has 0 HP and member 5001 has 500, so the party still counts as having
  // someone alive while the player's team is down.
  for (const uint64_t member : {dm->FamilyUid(), uint64_t{5001}}) {
    auto m = std::make_shared<sNetPartyMemberInfoT>();
    m->UserUid = member;
    auto hero = std::make_shared<sNetPartyCharacterInfoT>();
    hero->ActorId = member == 5001 ? 9001 : 9000;
    hero->CurHP = member == 5001 ? 500 : 0;
    hero->MaxHP = 500;
    m->CharacterInfo.push_back(hero);
    party.PartyInfo->MemberInfos.push_back(m);
  }
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyPartyCreate), party);
  // The push arrives over the connection some time later. Without this wait the dungeon case could
  // open the screen before the party is known.
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->PartyData().HasAlivePartyMember(); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* w = Fall(c.map, c.area);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Shown(w->_btnMain.Get()), c.main);
    EXPECT_EQ(Shown(w->_btnStatue.Get()), c.statue);
    if (c.statue) { EXPECT_EQ(w->_btnStatue->IsDisabledState(), c.statueDisabled); }
    EXPECT_EQ(Shown(w->_btnHome.Get()), c.home);
    EXPECT_EQ(Shown(w->_penaltyInfo.Get()), c.penalty);
    EXPECT_EQ(Shown(w->_price.Get()), c.penalty);
    if (!c.mainLabel.empty()) { EXPECT_EQ(Text(w->_txtMainButton.Get()), c.mainLabel); }
    EXPECT_EQ(Text(w->_txtBtnHome.Get()), c.homeLabel);
    // The price text is filled in on every map kind, also where the price itself is hidden.
    EXPECT_EQ(Text(w->_txtPrice.Get()), "12,345");
    EXPECT_TRUE(dm->IsNotUseSaveMode) << "no power saving while the team is dead";
    // Closing ends the case: the power saving flag must fall back, and the next Fall must open the
    // screen afresh instead of finding this one.
    UIManager::CloseWindow<UIPanel_Emergency>(false);
    Tick();
    EXPECT_FALSE(dm->IsNotUseSaveMode);
  }
}

// Opens through the window service instead of Fall, because this is the path taken after a map
// move. The map has revival on and would offer the main button after an ordinary fall, so its
// absence here comes from the path and not from the map.
TEST_F(ui_screens_death, AMapMoveWithTheTeamDeadOffersOnlyTheStatueAndTheCity) {
  net();
  EnterField(kFieldMap);
  state.FieldTeam({{kLeader, 101}});
  dm->SetLeaderUid(kLeader);
  Killed("Grim");
  GameServices::Windows().OpenEmergencyAfterMapMove();
  Tick(3);
  auto* w = UIManager::GetWindow<UIPanel_Emergency>();
  ASSERT_TRUE(IsOpen<UIPanel_Emergency>());
  EXPECT_FALSE(Shown(w->_btnMain.Get()));
  EXPECT_TRUE(Shown(w->_btnStatue.Get()));
  EXPECT_EQ(Text(w->_txtBtnHome.Get()), "UI_STRING_RESURRECT_CITY_BUTTON");
  EXPECT_FALSE(Shown(w->_price.Get()));
  EXPECT_EQ(Text(w->_txtTitle.Get()), "UI_DEATH_MESSAGE[Grim]");
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the four
  // time arguments open.
  EXPECT_EQ(Text(w->_timer.Get()).rfind("UI_STRING_BATTLE_POPUP_DEATH_TIME UI_BATTLE_POPUP_DEATH_TIME[", 0), 0u);
}

TEST_F(ui_screens_death, TheTitleNamesTheKiller) {
  struct Case {
    const char* name;
    eNetAreaPkType pk;
    std::string killer, title;
  };
  // In the last row the killer is known by name, but as another family's pawn and not a monster,
  // so the title uses the unknown-name string instead.
  const Case cases[] = {
      {"a named killer", eNetAreaPkType::NONE, "Grim", "UI_DEATH_MESSAGE[Grim]"},
      {"nobody named", eNetAreaPkType::NONE, "", ""},
      // In a free-for-all area only a monster is named.
      {"free-for-all, no monster", eNetAreaPkType::FREE_PK_ALL, "Grim", "UI_DEATH_MESSAGE[ZONE_LIMIT_UNKNOWN_NAME]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Killed(c.killer);
    auto* w = Fall(kFieldMap, eNetAreaType::ZONE_FIELD, c.pk);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w->_txtTitle.Get()), c.title);
    UIManager::CloseWindow<UIPanel_Emergency>(false);
    Tick();
  }
}

TEST_F(ui_screens_death, TheNearestStatueIsStrictlyNearerAndTheFirstOfATie) {
  struct Case {
    const char* name;
    int64_t map;
    engine::Vector3 from;
    int64_t statue;
  };
  // From x 290, statue 70 is 10 away and 72 is 240. From x 1 the box is at distance 0 yet is
  // passed over, and 72 at 49 beats 71 at just over 50. The 100,100 offset is on the y axis, so
  // height counts in the distance. A result of 0 means no statue.
  const Case cases[] = {
      {"the two equally near: the first in table order", kFieldMap, {0, 0, 0}, 71},
      {"nearer to the one at x 300", kFieldMap, {290, 0, 0}, 70},
      {"the box never counts", kFieldMap, {1, 0, 0}, 72},
      {"another map", kRespawn, {0, 0, 0}, 74},
      {"farther than 100,000 units", kFieldMap, {0, 100100, 0}, 0},
      {"no statue", kBareField, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(emergency::NearestStatue(c.map, c.from), c.statue) << c.name;
}

TEST_F(ui_screens_death, TheStatueButtonRaisesAtTheStatueOrSaysThereIsNone) {
  auto* w = Fall(kBareField);
  ASSERT_NE(w, nullptr);
  // The button is drawn disabled on this map but still takes the press, and answers with a message
  // instead of a request.
  ASSERT_TRUE(PressDirect(w->_btnStatue.Get()));
  EXPECT_EQ(Strip(), "UI_MSG_MEMORIAL_NOT_FOUND");
  net().ExpectNothingMore();
  UIManager::CloseWindow<UIPanel_Emergency>(false);
  Tick();

  w = Fall(kFieldMap);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(PressDirect(w->_btnStatue.Get()));
  // A refusal keeps the screen.
  auto sent = ExpectResurrect(false);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ResurrectType, eNetResurrectType::MEMORIAL);
  // The pawn stands at the origin, where 71 and 72 tie and the first row wins.
  EXPECT_EQ(sent->SpawnIdx, 71);
  EXPECT_TRUE(IsOpen<UIPanel_Emergency>());
  // Pressing another button after the refusal shows that the screen accepts a new request and is
  // not stuck on the refused one.
  ASSERT_TRUE(PressDirect(w->_btnHome.Get()));
  sent = ExpectResurrect(true);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ResurrectType, eNetResurrectType::CITY);
  EXPECT_FALSE(IsOpen<UIPanel_Emergency>());
  EXPECT_FALSE(dm->UserAutoHunting().Value());
}

TEST_F(ui_screens_death, AHeroRaisedByAnotherHandClosesTheScreen) {
  // The field the team fell on, as the world manager holds it, reached by
  // the client state through the world seam the boot installs.
  auto* zone = engine::GameObject::Create("WORLD_Field")->AddComponent<ZoneWorld>();
  Arvelin::BaseWorldManager::AddWorld(&ZoneWorld::StaticType(), zone);
  Arvelin::BaseWorldManager::SetCurWorld(&ZoneWorld::StaticType());
  const StateServices before = dm->Services();
  StateServices services = before;
  services.world = &StateWorld();
  dm->SetServices(services);
  // Undoes the set-up in reverse order from a destructor, because a failed ASSERT returns from the
  // test early. The state lets go of the world seam before the world is removed, and later tests
  // find the services as they were.
  struct Leave {
    DataManager* dm;
    StateServices before;
    ~Leave() {
      dm->SetServices(before);
      Arvelin::BaseWorldManager::ClearCurWorld();
      Arvelin::BaseWorldManager::RemoveWorld(&ZoneWorld::StaticType());
    }
  } leave{dm, before};
  auto* w = Fall(kFieldMap);
  ASSERT_NE(w, nullptr);
  const auto hp = [this](int32_t value) {
    C2S::sNetRecv_NtfyUpdateHpT update;
    update.Info = std::make_shared<sNetUpdateHpInfoT>();
    update.Info->ActorId = 100;  // the leader's pawn
    update.Info->Hp = value;
    update.Info->MaxHp = 1000;
    net().Push(uint16_t(C2S::eNetRecvPID::NtfyUpdateHp), update);
  };
  hp(0);
  // Waits for the value to reach the pawn before looking at the window. Otherwise "still fallen"
  // could pass merely because the update had not arrived.
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->UserPawnDatas()[0]->Hp() == 0; }));
  Tick(3);
  EXPECT_TRUE(IsOpen<UIPanel_Emergency>()) << "still fallen";
  // A party member's healing, or the server's own update: standing again.
  hp(400);
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->UserPawnDatas()[0]->Hp() == 400; }));
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_Emergency>());
  // The screen closes on the HP update alone, without asking the server for a resurrection.
  net().ExpectNothingMore();
}

TEST_F(ui_screens_death, TheMainButtonAfterTheMapChangedOnlyCloses) {
  auto* w = Fall(kFieldMap);
  ASSERT_NE(w, nullptr);
  // Changes just the current map index, while the screen still belongs to the map it was opened
  // on. The press then notices the difference and sends no request.
  dm->curMapIndexEvent().SetValue(kBareField);
  ASSERT_TRUE(PressDirect(w->_btnMain.Get()));
  EXPECT_FALSE(IsOpen<UIPanel_Emergency>());
  net().ExpectNothingMore();
}

TEST_F(ui_screens_death, TheRespawnCountdownRaisesAtTheStatueAtItsFirstNegativeSecond) {
  const std::string guild = R"([{"SYSTEMVALUEKEY": "GUILD_DUNGEON_RESURRECT_TIME", "TYPE": "INT64", "VALUE": 2500}])";
  engine::TextAsset asset("guild", std::vector<uint8_t>(guild.begin(), guild.end()));
  // The wait must be in the table before Fall, since the countdown is already on show when the
  // screen opens.
  ASSERT_TRUE(TableManager::guildBasicTable()->Parse(&asset));
  auto* w = Fall(kRespawn);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->_timer.Get()), "UI_RESURRECT_REMAIN_TIME[2]") << "2500 ms count as 2 s";
  // The seconds left are cut toward zero and a tick comes a frame after its
  // second at most: a tick just past the end still shows 0, and only the
  // third, three seconds on, counts below it.
  Advance(2.9f);
  // From 2 s, ticks a little after 1, 2 and 3 s leave about 0.98, -0.02 and -1.02, which cut to 0,
  // 0 and -1. At 2.9 s the second tick is the latest, so the text still reads 0.
  EXPECT_EQ(Text(w->_timer.Get()), "UI_RESURRECT_REMAIN_TIME[0]");
  EXPECT_TRUE(net().Sent().empty()) << "not before the count goes below 0";
  Advance(1.0f);
  // No button was pressed: the countdown itself sends the request, for 74, the one statue on this
  // map.
  const auto sent = ExpectResurrect(true);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->ResurrectType, eNetResurrectType::MEMORIAL);
  EXPECT_EQ(sent->SpawnIdx, 74);
  EXPECT_FALSE(IsOpen<UIPanel_Emergency>());
}

TEST_F(ui_screens_death, AGuildBattleWaitOfNothingOpensTheReadyRoomAtTheFirstTick) {
  auto* w = Fall(kGuildWar, eNetAreaType::INSTANCE_GVG);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->_timer.Get()), "UI_GUILDBATTLE_DEAD_INFO[0]");
  // Just over a second lets one tick pass, which is enough to take a wait of 0 below zero. Here
  // the end of the wait leads to the ready room, not to a statue.
  Advance(1.1f);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_Emergency>());
  EXPECT_TRUE(IsOpen<UIPanel_GuildBattleReady>());
}

TEST_F(ui_screens_death, TheLowHpRuleMultipliesInSixtyFourBits) {
  struct Case {
    const char* name;
    bool hero;
    int64_t hp, max, threshold;
    bool danger;
  };
  // The threshold is a percentage and is inclusive: 300 of 1000 is exactly 30 % and warns, 301
  // does not. A hero at 0 HP has fallen and is no longer in danger. The last row sits on the same
  // boundary, 9,000,000 being 30 % of 30,000,000.
  const Case cases[] = {
      {"exactly at the threshold", true, 300, 1000, 30, true},
      {"one above", true, 301, 1000, 30, false},
      {"fallen", true, 0, 1000, 30, false},
      {"no character", false, 100, 1000, 30, false},
      // 30,000,000 × 30 wraps in 32 bits.
      {"a maximum above 21 million", true, 9000000, 30000000, 30, true},
  };
  for (const Case& c : cases) EXPECT_EQ(emergency::IsInDanger(c.hero, c.hp, c.max, c.threshold), c.danger) << c.name;
}

TEST_F(ui_screens_death, TheLowHpWarningClosesOnceNoHeroIsInDanger) {
  EnterField(kFieldMap);
  state.FieldTeam({{kLeader, 101}});
  dm->OptionData().SetSliderOptionValue(eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER, 30);
  auto& hero = *dm->UserPawnDatas()[0];
  hero.SetHpMax(1000);
  hero.SetHp(300);
  // A system window: shown or not, it never stands in the window history.
  const auto shown = [] {
    auto* w = UIManager::GetWindow<UISystem_Emergency>();
    return w && w->IsShow();
  };
  dm->HpDangerousEmergency(true);
  Tick(3);
  ASSERT_TRUE(shown());
  // Long enough for the window's own periodic check to run once, so staying open here is a
  // decision and not just a check that has not come yet.
  Advance(1.1f);
  EXPECT_TRUE(shown()) << "300 HP of 1000 is at the threshold";
  // One point above the threshold is enough. The state is not called again, so only the window
  // itself can do the closing.
  hero.SetHp(301);
  Advance(1.1f);
  Tick();
  EXPECT_FALSE(shown()) << "its own check closes it";

  // Healed while it shows, the client state's next look hides it at once.
  hero.SetHp(1);
  dm->HpDangerousEmergency(true);
  Tick(3);
  ASSERT_TRUE(shown());
  hero.SetHp(1000);
  dm->HpDangerousEmergency(false);
  // Three frames are far less than the second or so the window's own check needs, so the hiding
  // here comes from the state's call.
  Tick(3);
  EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace screentest
