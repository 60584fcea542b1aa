// Name plates over pawns: what the name line reads and in which colour for
// monsters, NPCs and players (outside names shown literally, the anonymous
// area), and the bars following their own pawn's status only.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>


#include "engine/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/common/Records_records.h"
#include "pawns/kinds/PawnKinds.h"
#include "shell/UISettings.h"
#include "state/models/cGuildData.h"
#include "state/cMonsterPawnData.h"
#include "state/StateRegistration.h"
#include "state/cOptionData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "support/HudFixture.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cBaronRankTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cFamilyBuffTable.h"
#include "tables/gen/cGuildMarkColor.h"
#include "tables/gen/cGuildResourceTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"
#include "ui/hud/floating/UISystem_Floating.h"

namespace hudtest {
namespace {

using Plate = VORN::UIEntry_FloatingCharacterInfo;

// Fixture for plates built by the real floating layer from seeded tables. A test sets up the area,
// options and pawn data first and then calls PlateOf, because a plate takes its name, colours and
// marks from the state it finds when it is requested.
class hud_plates : public HudFixture {
 protected:
  // Some rows are left incomplete on purpose: MON_MISSING has no string, and the guild tables hold
  // just crests 100 and 200 and colours 3 and 5. Filling these gaps would break the tests that
  // expect nothing to be shown.
  void SeedTables() override {
    SeedTable(VORN::TableManager::stringTable(), R"([
      {"STRKEY":"MON_WOLF","KO_KR":"Wolf","EN_US":"Wolf","ID_ID":"Wolf"},
      {"STRKEY":"NPC_SMITH","KO_KR":"Hald","EN_US":"Hald","ID_ID":"Hald"},
      {"STRKEY":"JOB_SMITH","KO_KR":"Smith","EN_US":"Smith","ID_ID":"Smith"},
      {"STRKEY":"ZONE_LIMIT_UNKNOWN_NAME","KO_KR":"???","EN_US":"???","ID_ID":"???"},
      {"STRKEY":"HERO_ARIN","KO_KR":"Arin","EN_US":"Arin","ID_ID":"Arin"}])");
    SeedTable(VORN::TableManager::characterBasicTable(),
              R"([{"CHARACTER_INDEX":1,"CHARACTER_NAME_STRKEY":"HERO_ARIN"}])");
    // Monster 502 points at a name key with no string row. 701 and 702 share a name and level and
    // differ in MONSTER_TYPE, which decides whether the mate's plate may show HP.
    SeedTable(VORN::TableManager::monsterBasicTable(),
              R"([{"MONSTER_INDEX":501,"MONSTER_NAME_STRKEY":"MON_WOLF","MONSTER_LV":30},
                  {"MONSTER_INDEX":502,"MONSTER_NAME_STRKEY":"MON_MISSING","MONSTER_LV":30},
                  {"MONSTER_INDEX":701,"MONSTER_NAME_STRKEY":"MON_WOLF","MONSTER_LV":1,"MONSTER_TYPE":"MATE_SUMMON"},
                  {"MONSTER_INDEX":702,"MONSTER_NAME_STRKEY":"MON_WOLF","MONSTER_LV":1,"MONSTER_TYPE":"MATE_TALK"}])");
    // A rank is found from a buff's skill through two tables: skill 9002 belongs to family buff
    // 12, which is rank 2, whose key FX_R2 leads to the asset FxPlateRank2.
    SeedTable(VORN::TableManager::baronRankTable(),
              R"([{"BARONRANK_INDEX":1,"FAMILY_BUFF_INDEX":11,"EFFECT_ASSETKEY":"FX_R1"},
                  {"BARONRANK_INDEX":2,"FAMILY_BUFF_INDEX":12,"EFFECT_ASSETKEY":"FX_R2"},
                  {"BARONRANK_INDEX":3,"FAMILY_BUFF_INDEX":13,"EFFECT_ASSETKEY":"FX_R3"}])");
    SeedTable(VORN::TableManager::familyBuffTable(),
              R"([{"FAMILY_BUFF_INDEX":11,"SKILL_INDEX":9001,"SKILL_LEVEL":1},
                  {"FAMILY_BUFF_INDEX":12,"SKILL_INDEX":9002,"SKILL_LEVEL":1},
                  {"FAMILY_BUFF_INDEX":13,"SKILL_INDEX":9003,"SKILL_LEVEL":1}])");
    // FX_R3 resolves to a name for which no template is registered in these tests, so loading the
    // rank 3 effect fails.
    SeedTable(VORN::TableManager::assetTable(),
              R"([{"ASSETKEY":"FX_R1","ASSET_NAME":"FxPlateRank1"},
                  {"ASSETKEY":"FX_R2","ASSET_NAME":"FxPlateRank2"},
                  {"ASSETKEY":"FX_R3","ASSET_NAME":"FxPlateMissing"},
                  {"ASSETKEY":"GM_100","ASSET_NAME":"Crest100"},
                  {"ASSETKEY":"GM_200","ASSET_NAME":"Crest200"}])");
    SeedTable(VORN::TableManager::guildResourceTable(),
              R"([{"GUILD_CREST_INDEX":100,"GUILD_IMAGE_ASSETKEY":"GM_100"},
                  {"GUILD_CREST_INDEX":200,"GUILD_IMAGE_ASSETKEY":"GM_200"}])");
    SeedTable(VORN::TableManager::guildMarkColorTable(),
              R"([{"GUILD_MARK_COLOR":3,"MARK_COLOR":"#FF0000"},{"GUILD_MARK_COLOR":5,"MARK_COLOR":"#00FF00"}])");
    SeedTable(VORN::TableManager::npcBasicTable(),
              R"([{"NPC_INDEX":601,"NPC_NAME_STRKEY":"NPC_SMITH","JOB_TITLE":"JOB_SMITH"}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    // The layer comes up during ticks, so wait up to ten of them. If it is still missing, the
    // fatal assertion below keeps the test body from running with a null layer.
    for (int i = 0; i < 10 && !VORN::UISystem_Floating::Instance(); ++i) Tick();
    layer = VORN::UISystem_Floating::Instance();
    ASSERT_NE(layer, nullptr);
    // This equals the wolf's level, a gap of 0, unless a test changes it.
    dm->FamilyData().level = 30;
  }
  // Builds a pawn with its own monster data, which is handed to the pawn directly and not
  // registered with dm. The data goes on before SetupBarTarget and before PlateOf, which looks the
  // plate up by the pawn's id.
  template <class P>
  P* Npc(int32_t pawnId, int64_t tableIndex) {
    auto* pawn = engine::GameObject::Create("P" + std::to_string(pawnId))->AddComponent<P>();
    auto data = VORN::cMonsterPawnData::New();
    data->SetTableIndex(tableIndex);
    data->SetPawnId(pawnId);
    pawn->ApplyPawnData(data);
    pawn->transform()->SetPosition(engine::Vector3(0, 0, 10));
    pawn->SetupBarTarget();
    return pawn;
  }
  // The layer handles the event before the call returns, so the plate can be looked up straight
  // away. The result is null when the layer made no plate, which is why the tests assert on it.
  Plate* PlateOf(VORN::CharacterPawn* pawn) {
    bus->OnFloatingCharacterInfo(pawn, false);
    return layer->CharacterInfo(pawn->GetPawnID());
  }
  void SetPk(VORN::eNetAreaPkType pk) {
    VORN::tbl::cMapBasicTable_Record map;
    // The counter is shared with SetArea, so every call to either helper enters a map with a new
    // index and never repeats the current one.
    map.MAP_INDEX = ++mapIndex;
    map.PK_TYPE = pk;
    map.AREA_TYPE = VORN::eNetAreaType::ZONE_FIELD;
    dm->UpdateMapInfos(map);
  }
  static engine::Color Bytes(int r, int g, int b) {
    return engine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                         static_cast<float>(b) / 255.0f, 1.0f);
  }

  // The end time of 1e9 seconds after startup keeps the buff from running out during a test. The
  // id and the skill are separate, so a test can make the order of ids differ from the order in
  // which buffs are added.
  static void AddRankBuff(VORN::cBasePawnData& on, int32_t id, int64_t skill) {
    VORN::sBuffData b;
    b._buffId = id;
    b._skillTableIndex = skill;
    b._endSinceStartupSec = 1e9f;
    b._remainTime = 60000;
    on.AddBuff(b, false, 0);
  }

  void SetArea(VORN::eNetAreaType area) {
    VORN::tbl::cMapBasicTable_Record map;
    map.MAP_INDEX = ++mapIndex;
    // With no PK type the area is not the anonymous one, so names and guild lines stay visible.
    map.PK_TYPE = VORN::eNetAreaPkType::NONE;
    map.AREA_TYPE = area;
    dm->UpdateMapInfos(map);
  }
  // A mate of the leader, appeared through the client state like the server's notice.
  VORN::MatePawn* Mate(int32_t pawnId, int64_t tableIndex, int32_t survivalMs, int32_t survivalMaxMs) {
    // Times are in milliseconds. The packet carries 80 of 100 HP, which the plate's HP bar later
    // shows.
    auto a = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
    a->ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
    a->ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
    a->ActorBaseInfo->ActorId = pawnId;
    a->ActorBaseInfo->TableIdx = tableIndex;
    a->ActorBaseInfo->Hp = 80;
    a->ActorBaseInfo->MaxHp = 100;
    a->ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    // The summoner id ties the monster to the leader, and the plate takes the family name in its
    // first line from that summoner.
    a->SummonInfo = std::make_shared<VORN::NetPacket::sNetSummonInfoT>();
    a->SummonInfo->SummonerId = kLeaderPawnId;
    a->SummonInfo->SurvivalTime = survivalMs;
    a->SummonInfo->SurvivalTimeMax = survivalMaxMs;
    dm->RecvPkt_Appear(a.get(), nullptr, false);
    // The appearance must have been stored as a mate. If it was not, there is no data to apply and
    // the result is null.
    const auto* data = dm->MatePawnDatas().Find(pawnId);
    if (!data) return nullptr;
    auto* pawn = engine::GameObject::Create("Mate" + std::to_string(pawnId))->AddComponent<VORN::MatePawn>();
    pawn->ApplyPawnData(*data);
    pawn->transform()->SetPosition(engine::Vector3(0, 0, 10));
    pawn->SetupBarTarget();
    return pawn;
  }
  // The family enters the world in this guild: the enter-world snapshot
  // binds the three own heroes (pawns 7, 8 and 9).
  void EnterInGuild(uint64_t guildUid, const std::string& name, int64_t mark) {
    // The three slot uids 100, 101 and 102 must match the CharUid values filled in below, and pawn
    // ids count up from kLeaderPawnId in the same order. Slot 0 is the leader.
    VORN::NetPacket::C2S::sNetRecv_CharacterInitT p;
    p.UserUid = kFamilyUid;
    p.GuildUid = guildUid;
    p.GuildName = name;
    p.GuildMark = static_cast<int32_t>(mark);
    p.LeaderCharUid = p.Slot1CharUid = 100;
    p.Slot2CharUid = 101;
    p.Slot3CharUid = 102;
    for (int32_t slot = 0; slot < 3; ++slot) {
      auto d = std::make_shared<VORN::NetPacket::sNetCharacterDetailInfoT>();
      d->CharUid = static_cast<uint64_t>(100 + slot);
      d->ActorId = kLeaderPawnId + slot;
      d->CurrHp = d->MaxHp = 1000;
      d->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
      p.Char.push_back(d);
    }
    dm->SetupRecvPkt_CharacterInit(p);
  }
  // Registers another player's data. Call it before MakePawn with the same id if the pawn is to
  // have data. The family uid is the pawn id times 100, so 71 gives 7100; a guild uid of 0 leaves
  // the player without a guild, and 55 gives the guild name "G55".
  std::shared_ptr<VORN::cOtherPawnData> Other(int32_t pawnId, const std::string& family, uint64_t guildUid) {
    auto data = VORN::cOtherPawnData::New();
    data->SetPawnId(pawnId);
    data->SetFamilyUid(static_cast<uint64_t>(pawnId) * 100);
    data->SetFamilyName(family);
    if (guildUid != 0) data->GuildData(guildUid, "G" + std::to_string(guildUid), 0);
    dm->AddOtherDummyData(data);
    return data;
  }

  // Found in SetUp and not owned by the fixture.
  VORN::UISystem_Floating* layer = nullptr;
  int64_t mapIndex = 0;
};

TEST_F(hud_plates, AMonsterIsNamedAndColouredByItsLevelGap) {
  // The gap is the monster's level minus the family's. Level 50 gives 30 - 50 = -20, grey; 49
  // gives -19, green; 25 gives 5, still white; 24 gives 6, orange; 9 gives 21, red.
  const struct {
    int16_t familyLevel;  // the monster is level 30
    engine::Color color;
  } cases[] = {{50, Bytes(210, 210, 210)}, {49, Bytes(38, 255, 0)},   {40, Bytes(38, 255, 0)},
               {39, engine::Color(1, 1, 1, 1)}, {25, engine::Color(1, 1, 1, 1)}, {24, Bytes(240, 115, 25)},
               {10, Bytes(240, 115, 25)},     {9, Bytes(210, 20, 20)}};
  int32_t id = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.familyLevel);
    dm->FamilyData().level = c.familyLevel;
    // A new pawn id per row gives a new plate, so no colour is carried over from the row before.
    Plate* plate = PlateOf(Npc<VORN::MonsterPawn>(++id, 501));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->_txtMainName->text(), "Wolf");
    EXPECT_EQ(plate->nameColor(), c.color);
    // nameColor() is what the plate reports and the text's colour is what is drawn; the two must
    // agree.
    EXPECT_EQ(plate->_txtMainName->color(), c.color);
  }
  // A name key the string table lacks leaves the line empty, never the key.
  Plate* unnamed = PlateOf(Npc<VORN::MonsterPawn>(400, 502));
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->_txtMainName->text(), "");
}

TEST_F(hud_plates, AnNpcShowsItsTitleAboveItsNameAndTheAnonymousAreaHidesTheTitle) {
  Plate* plate = PlateOf(Npc<VORN::NonPlayerPawn>(310, 601));
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->_txtMainName->text(), "Smith\nHald");
  SetPk(VORN::eNetAreaPkType::FREE_PK_ALL);
  // The plate is already up when the area changes, so the test refreshes the name itself. The
  // title turns into the string for ZONE_LIMIT_UNKNOWN_NAME while the NPC's own name stays.
  plate->RefreshName();
  EXPECT_EQ(plate->_txtMainName->text(), "???\nHald");
}

TEST_F(hud_plates, AGuildNameIsShownLiterallyAndTheAnonymousAreaShowsOnlyTheUnknownNameInWhite) {
  // The guild name arrives through the enter-world packet, as outside text does. Every "<" in it
  // must come out wrapped in noparse so that the text renderer does not read it as a tag.
  EnterInGuild(9, "<color=red>x</color>", 0);
  Plate* plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
  const std::string& shown = plate->_txtMainName->text();
  // The check covers the guild line up to the line break, because the player's name follows it. It
  // has to come before Return(), which empties the text.
  EXPECT_THAT(shown, ::testing::StartsWith("<noparse><</noparse>color=red>x<noparse><</noparse>/color>\n"));
  plate->Return();

  SetPk(VORN::eNetAreaPkType::FREE_PK_ALL);
  // The old plate was returned, so this request builds the name again under the new area's rules.
  plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->_txtMainName->text(), "???");
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 1, 1, 1));
}

TEST_F(hud_plates, BarsFollowOnlyTheirOwnPawnsStatusAndAReturnedPlateListensNoMore) {
  // The hero HP bar option is switched on because the test expects the leader's HP bar to be
  // visible.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                         static_cast<int32_t>(VORN::eOptionGameSetting::HERO_HPBAR_ON));
  Plate* plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
  // After the pawn id come pairs of value and maximum: HP 40 of 100, SP 7 of 50, reinforce 3 of 9.
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId, 40, 100, 7, 50, 3, 9, 0, 0, 0);
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId + 40, 1, 2, 1, 2, 1, 2, 0, 0, 0);  // another pawn's
  EXPECT_FLOAT_EQ(plate->_sldHp->value(), 40.0f);
  EXPECT_FLOAT_EQ(plate->_sldHp->maxValue(), 100.0f);
  EXPECT_TRUE(plate->_sldHp->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(plate->_sldSp->value(), 7.0f);
  EXPECT_FLOAT_EQ(plate->_sldReinforce->value(), 3.0f);
  EXPECT_FLOAT_EQ(plate->_sldReinforce->maxValue(), 9.0f);
  // An SP maximum of 0 leaves the SP bar as it was.
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId, 40, 100, 1, 0, 3, 9, 0, 0, 0);
  // The event carried an SP of 1, so a 7 here shows that the whole SP update was skipped, not just
  // its maximum.
  EXPECT_FLOAT_EQ(plate->_sldSp->value(), 7.0f);

  plate->Return();
  EXPECT_EQ(plate->_txtMainName->text(), "");
  EXPECT_FALSE(plate->_sldHp->gameObject()->activeSelf());
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId, 5, 100, 1, 50, 0, 0, 0, 0, 0);
  // Return() hides the bar but leaves its value, so the old 40 instead of 5 shows that the event
  // was not heard.
  EXPECT_FLOAT_EQ(plate->_sldHp->value(), 40.0f);
  // Nor to the bus's events it subscribed to itself.
  auto* gadget = plate->_sldGadget->gameObject()->transform()->parent()->gameObject();
  bus->OnGadgetInteractionStartEvent(kLeaderPawnId, VORN::eGadgetGatherType::MINE, 3000);
  EXPECT_FALSE(gadget->activeSelf());
}

TEST_F(hud_plates, AFinishedGatheringShowsAFullBarForHalfASecondAndACancelledOneHidesAtOnce) {
  Plate* plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
  // The gathering bar and its icon are shown and hidden through the slider's parent object, so
  // that parent is what the test watches.
  auto* group = plate->_sldGadget->gameObject()->transform()->parent()->gameObject();
  bus->OnGadgetInteractionStartEvent(kLeaderPawnId + 40, VORN::eGadgetGatherType::MINE, 3000);  // another pawn's
  EXPECT_FALSE(group->activeSelf());
  bus->OnGadgetInteractionStartEvent(kLeaderPawnId, VORN::eGadgetGatherType::MINE, 3000);
  EXPECT_TRUE(group->activeSelf());
  // For this 3000 ms gathering the slider's maximum is 4, and the end event later fills the bar to
  // that same 4.
  EXPECT_FLOAT_EQ(plate->_sldGadget->maxValue(), 4.0f);
  EXPECT_FLOAT_EQ(plate->_sldGadget->value(), 0.0f);
  EXPECT_TRUE(plate->_imgGadgetIcon->gameObject()->activeSelf());
  bus->OnGadgetInteractionTimerEvent(kLeaderPawnId, 1.5f);
  EXPECT_FLOAT_EQ(plate->_sldGadget->value(), 1.5f);

  bus->OnGadgetInteractionEndEvent(kLeaderPawnId);
  // The end event jumps the bar from 1.5 to its maximum and hides the icon at once, while the
  // group itself stays up for the hold.
  EXPECT_FLOAT_EQ(plate->_sldGadget->value(), 4.0f);
  EXPECT_FALSE(plate->_imgGadgetIcon->gameObject()->activeSelf());
  // The two steps fall on either side of the half second: at 0.4 s the group is still up, and by
  // 0.6 s it is gone.
  Advance(0.4f);
  EXPECT_TRUE(group->activeSelf());
  Advance(0.2f);
  EXPECT_FALSE(group->activeSelf());

  // Starting again after a finished run shows that the earlier hold leaves nothing behind. A
  // cancel skips the hold, so no time needs to pass.
  bus->OnGadgetInteractionStartEvent(kLeaderPawnId, VORN::eGadgetGatherType::DIG, 1000);
  bus->OnGadgetInteractionCancelEvent(kLeaderPawnId);
  EXPECT_FALSE(group->activeSelf());
}

TEST_F(hud_plates, PickingAnotherTargetReturnsAFullHpMonsterPlateAndAHurtOneKeepsItsPlate) {
  auto* full = Npc<VORN::MonsterPawn>(320, 501);
  auto* hurt = Npc<VORN::MonsterPawn>(321, 501);
  Plate* fullPlate = PlateOf(full);
  Plate* hurtPlate = PlateOf(hurt);
  ASSERT_NE(fullPlate, nullptr);
  ASSERT_NE(hurtPlate, nullptr);
  Tick();
  // Both plates are up; one monster gets full HP and the other 60 of 100, which is the sole
  // difference that decides who keeps a plate.
  bus->OnPawnUpdateStatusEvent(320, 100, 100, 0, 0, 0, 0, 0, 0, 0);
  bus->OnPawnUpdateStatusEvent(321, 60, 100, 0, 0, 0, 0, 0, 0, 0);

  bus->OnInputPickingUpdateTarget(engine::Ref<VORN::CharacterPawn>(hurt));
  auto* marker = hurtPlate->_imgPicking->gameObject()->transform()->parent()->gameObject();
  EXPECT_TRUE(marker->activeSelf());
  // Red is the picking colour for monsters.
  EXPECT_EQ(hurtPlate->_imgPicking->color(), engine::Color(1, 0, 0, 1));
  // Monster 320 is at full HP and is not the target, so the picking event sends its plate back.
  EXPECT_FALSE(layer->HasCharacterFloating(320));

  bus->OnInputPickingUpdateTarget(engine::Ref<VORN::CharacterPawn>(world.leader.Get()));
  // Monster 321 is no longer the target, but at 60 of 100 HP it keeps its plate and loses just the
  // marker.
  EXPECT_TRUE(layer->HasCharacterFloating(321));
  EXPECT_FALSE(marker->activeSelf());
}

// The layer hands every plate's events on from one subscription: plates that
// go back while a picking is handed on leave the rest hearing it, and a plate
// rented again hears its new pawn only.
TEST_F(hud_plates, PlatesReturnedWhileAPickingIsHandedOnLeaveTheOthersHearingAndAReusedPlateHearsItsNewPawn) {
  std::vector<VORN::MonsterPawn*> monsters;
  std::vector<Plate*> plates;
  for (int32_t i = 0; i < 7; ++i) {
    monsters.push_back(Npc<VORN::MonsterPawn>(330 + i, 501));
    plates.push_back(PlateOf(monsters.back()));
    ASSERT_NE(plates.back(), nullptr);
  }
  Tick();
  auto marker = [](Plate* plate) { return plate->_imgPicking->gameObject()->transform()->parent()->gameObject(); };
  // All seven are hurt first, so the first picking returns none of the plates and the later heal
  // decides which ones go.
  for (int32_t i = 0; i < 7; ++i) bus->OnPawnUpdateStatusEvent(330 + i, 60, 100, 0, 0, 0, 0, 0, 0, 0);
  bus->OnInputPickingUpdateTarget(engine::Ref<VORN::CharacterPawn>(monsters[5]));
  EXPECT_TRUE(marker(plates[5])->activeSelf());

  // Healed, the even ones go back as the next picking reaches them.
  for (int32_t i = 0; i < 7; i += 2) bus->OnPawnUpdateStatusEvent(330 + i, 100, 100, 0, 0, 0, 0, 0, 0, 0);
  bus->OnInputPickingUpdateTarget(engine::Ref<VORN::CharacterPawn>(monsters[1]));
  for (int32_t i = 0; i < 7; i += 2) EXPECT_FALSE(layer->HasCharacterFloating(330 + i)) << i;
  EXPECT_TRUE(marker(plates[1])->activeSelf());
  EXPECT_FALSE(marker(plates[5])->activeSelf());
  // CheckOwnership() describes what it finds wrong, so an empty string means that nothing was
  // reported.
  EXPECT_EQ(layer->CheckOwnership(), "");

  auto* fresh = Npc<VORN::MonsterPawn>(340, 501);
  // The layer is expected to rent out one of the four plates that just went back; the search in
  // plates below confirms it.
  Plate* reused = PlateOf(fresh);
  ASSERT_NE(reused, nullptr);
  bus->OnPawnUpdateStatusEvent(340, 60, 100, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(reused->_sldHp->value(), 60.0f);
  bus->OnPawnUpdateStatusEvent(330, 10, 100, 0, 0, 0, 0, 0, 0, 0);  // its former pawn's
  EXPECT_FLOAT_EQ(reused->_sldHp->value(), 60.0f);
  const auto was = std::find(plates.begin(), plates.end(), reused);
  ASSERT_NE(was, plates.end());
  // The position in plates gives the pawn the plate used to follow: index 2 means pawn 332.
  const auto former = static_cast<int32_t>(330 + (was - plates.begin()));
  auto* gadget = reused->_sldGadget->gameObject()->transform()->parent()->gameObject();
  // The reused plate must ignore the gathering of its former pawn and follow that of pawn 340, so
  // a subscription left over from the first rental would show here.
  bus->OnGadgetInteractionStartEvent(former, VORN::eGadgetGatherType::MINE, 3000);
  EXPECT_FALSE(gadget->activeSelf());
  bus->OnGadgetInteractionStartEvent(340, VORN::eGadgetGatherType::MINE, 3000);
  EXPECT_TRUE(gadget->activeSelf());

  // A plate going back after the others went leaves the later ones hearing.
  plates[1]->Return();
  bus->OnInputPickingUpdateTarget(engine::Ref<VORN::CharacterPawn>(monsters[3]));
  EXPECT_TRUE(marker(plates[3])->activeSelf());
  bus->OnInputPickingUpdateTarget(engine::Ref<VORN::CharacterPawn>(fresh));
  EXPECT_FALSE(marker(plates[3])->activeSelf());
  EXPECT_TRUE(marker(reused)->activeSelf());
  // The returned plate had the marker from the earlier picking, so its marker must have been
  // cleared by now.
  EXPECT_FALSE(marker(plates[1])->activeSelf());
  bus->OnGadgetInteractionStartEvent(331, VORN::eGadgetGatherType::MINE, 3000);
  EXPECT_FALSE(plates[1]->_sldGadget->gameObject()->transform()->parent()->gameObject()->activeSelf());
  EXPECT_EQ(layer->CheckOwnership(), "");
}

TEST_F(hud_plates, TheOutlawEffectIsTheFirstRankInBuffOrderAndAFailedRentEndsTheLoad) {
  // An effect can be made when a template is registered under its asset name. FxPlateMissing gets
  // none, which is what makes the rank 3 load fail below.
  engine::AssetCatalogue::RegisterTemplate("FxPlateRank2", [](engine::GameObject&) {});
  engine::AssetCatalogue::RegisterTemplate("FxPlateRank1", [](engine::GameObject&) {});
  auto leader = dm->GetUserPawnData(kLeaderPawnId);
  AddRankBuff(*leader, 5, 9002);  // rank 2 first in the pawn's buff order
  // This buff has both the lower id and the lower rank, so sorting by either would pick rank 1.
  // The expected result is still rank 2, because its buff was added first.
  AddRankBuff(*leader, 3, 9001);
  Plate* plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
  // The effect loads over several frames, so the object is not checked until a few ticks have
  // passed.
  Tick(3);
  ASSERT_NE(plate->fxObject(), nullptr);
  EXPECT_EQ(plate->fxObject()->name(), "FxPlateRank2");
  EXPECT_EQ(plate->fxObject()->transform()->parent(), plate->_tfBaronFx.Get());
  EXPECT_TRUE(plate->_tfBaronFx->gameObject()->activeSelf());

  // An effect whose asset cannot be made: the load ends with nothing held.
  VORN::cUserPawnData other(1, kLeaderPawnId, 1, 1000);
  // Skill 9003 leads to rank 3, whose asset cannot be made.
  AddRankBuff(other, 1, 9003);
  plate->SetBaronRankFX(other);
  Tick(3);
  // The load flag must drop even on failure, otherwise the plate would still count as loading. The
  // earlier rank 2 effect is gone as well, not kept in place of the missing one.
  EXPECT_FALSE(plate->isFxLoad());
  EXPECT_EQ(plate->fxObject(), nullptr);
  // ...so a later change still goes through.
  VORN::cUserPawnData rankOne(2, kLeaderPawnId, 1, 1000);
  AddRankBuff(rankOne, 1, 9001);
  plate->SetBaronRankFX(rankOne);
  Tick(3);
  ASSERT_NE(plate->fxObject(), nullptr);
  EXPECT_EQ(plate->fxObject()->name(), "FxPlateRank1");
}

TEST_F(hud_plates, AGuildMarkFromTheServerShowsOnlyWhenEveryPartIsKnown) {
  // The same layout as the wire's, but without range checks, so a test can also build marks with
  // parts that the tables lack. The known mark is 205 | (103 << 15) = 3375309.
  auto pack = [](int64_t icon, int64_t iconColor, int64_t bg, int64_t bgColor) {
    return (bg + bgColor) | ((icon + iconColor) << 15);
  };
  const struct {
    const char* what;
    int64_t packed;
    VORN::eNetAreaPkType pk;
    bool shown;
  } cases[] = {
      {"known mark", pack(100, 3, 200, 5), VORN::eNetAreaPkType::NONE, true},
      // none (below 1) is the guild's default mark, whose parts these tables lack
      {"no mark", 0, VORN::eNetAreaPkType::NONE, false},
      {"below zero", -5, VORN::eNetAreaPkType::NONE, false},
      {"icon not in the guild table", pack(300, 3, 200, 5), VORN::eNetAreaPkType::NONE, false},
      {"colour outside its table", pack(100, 42, 200, 5), VORN::eNetAreaPkType::NONE, false},
      {"anonymous area", pack(100, 3, 200, 5), VORN::eNetAreaPkType::FREE_PK_ALL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The area and the guild are set before the plate is requested. Icon 300 and colour 42 are
    // well-formed values that decode but have no table row.
    SetPk(c.pk);
    EnterInGuild(9, "Owls", c.packed);
    Plate* plate = PlateOf(world.leader.Get());
    ASSERT_NE(plate, nullptr);
    // Icon and background appear together or not at all; half a mark is never expected.
    EXPECT_EQ(plate->_imgGuildMarkIcon->gameObject()->activeSelf(), c.shown);
    EXPECT_EQ(plate->_imgGuildMarkBG->gameObject()->activeSelf(), c.shown);
    // Returning the plate lets the next row build it again from the new guild and area.
    plate->Return();
  }
}

TEST_F(hud_plates, AnotherPlayersNameTakesItsOutlawColourAndAnUpdateRecoloursIt) {
  auto data = VORN::cOtherPawnData::New();
  data->SetPawnId(70);
  // The family uid is unrelated to the pawn id here, so the outlaw update below can match by
  // family alone.
  data->SetFamilyUid(7070);
  data->SetFamilyName("Kim");
  data->SetBaronState(VORN::eNetBaronStateType::BARON);
  dm->AddOtherDummyData(data);
  // The id links this pawn to the data added just before it.
  auto* pawn = MakePawn(70, engine::Vector3(0, 0, 12));
  Plate* plate = PlateOf(pawn);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(plate->_txtMainName->color(), engine::Color(1, 0, 0, 1));
  // An outlaw update names a family and not a pawn. The name goes from red for BARON to magenta
  // for WAIT.
  bus->OnBaronUpdateState(plate->TargetPawn()->FamilyUid(), VORN::eNetBaronStateType::WAIT);
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 0, 1, 1));
  // The neighbouring uid belongs to nobody on this plate, so the name must stay magenta instead of
  // turning red.
  bus->OnBaronUpdateState(plate->TargetPawn()->FamilyUid() + 1, VORN::eNetBaronStateType::BARON);  // someone else
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 0, 1, 1));
  plate->Return();

  SetPk(VORN::eNetAreaPkType::FREE_PK_ALL);
  plate = PlateOf(pawn);
  ASSERT_NE(plate, nullptr);
  // In the anonymous area the name is white whatever the player's outlaw state, so the colour
  // gives nothing away.
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 1, 1, 1));
}

TEST_F(hud_plates, AMateShowsItsSummonersFamilyAndASurvivalBarThatRunsOutInRealTime) {
  // The family name holds tags to show that a mate's first line is escaped like other outside
  // text.
  dm->FamilyData().name = "<b>Me</b>";
  const struct {
    const char* what;
    int32_t pawnId;
    int32_t survivalMs, survivalMaxMs;
    bool counts;
    float barMax;
  } cases[] = {
      {"with a maximum", 81, 2000, 4000, true, 4.0f},
      {"without one: the time left is the maximum", 82, 3000, 0, true, 3.0f},
      {"no time left", 83, 0, 4000, false, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VORN::MatePawn* mate = Mate(c.pawnId, 701, c.survivalMs, c.survivalMaxMs);
    ASSERT_NE(mate, nullptr);
    Plate* plate = PlateOf(mate);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->summonerPawnId(), kLeaderPawnId);
    EXPECT_EQ(plate->_txtMainName->text(), "<noparse><</noparse>b>Me<noparse><</noparse>/b>\nWolf");
    // The slider group stays up even for the mate with no time left; just the survival bar inside
    // it is hidden.
    EXPECT_TRUE(plate->_goSliders->activeSelf());
    EXPECT_EQ(plate->_sldCool->gameObject()->activeSelf(), c.counts);
    if (!c.counts) continue;
    // The bar counts in seconds: 4000 ms gives 4, and with a maximum of 0 the 3000 ms left gives
    // 3. The tolerance allows for time that passes while the plate is made.
    EXPECT_NEAR(plate->_sldCool->maxValue(), c.barMax, 0.05f);
    const float start = plate->_sldCool->value();
    Advance(1.0f);
    EXPECT_NEAR(plate->_sldCool->value(), start - 1.0f, 0.15f);
    // One second has already gone by, so advancing the full survival time again runs past the end:
    // for the first mate 1 + 2 = 3 s against 2 s left.
    Advance(static_cast<float>(c.survivalMs) * 0.001f);
    EXPECT_FALSE(plate->_sldCool->gameObject()->activeSelf());
  }
  // A mate that only talks shows no HP, whatever the HP option does.
  Plate* talk = PlateOf(Mate(84, 702, 0, 0));
  ASSERT_NE(talk, nullptr);
  EXPECT_FALSE(talk->isShowHp());
  // Asking for the HP bar directly must not get round isShowHp().
  talk->ActiveHPBar(true);
  EXPECT_FALSE(talk->_sldHp->gameObject()->activeSelf());
  // Same name and level as the talking mate but of type MATE_SUMMON, so the same request shows the
  // bar, filled with the 80 HP from the appearance packet.
  Plate* fighter = PlateOf(Mate(85, 701, 0, 0));
  ASSERT_NE(fighter, nullptr);
  fighter->ActiveHPBar(true);
  EXPECT_TRUE(fighter->_sldHp->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(fighter->_sldHp->value(), 80.0f);
}

TEST_F(hud_plates, InAGuildBattleTheSidesAreToldByColourAndOnlyOwnHeroesShowSp) {
  // The own guild is 55, which makes the player in guild 55 an ally and the one in 66 an enemy.
  EnterInGuild(55, "Owls", 0);
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                         static_cast<int32_t>(VORN::eOptionGameSetting::HERO_HPBAR_ON));
  SetArea(VORN::eNetAreaType::INSTANCE_GVG);
  auto leader = dm->GetUserPawnData(kLeaderPawnId);
  // Leader and foe both get a real SP maximum, so a hidden SP bar on the foe comes from the side
  // it is on and not from missing SP.
  leader->SetSp(10);
  leader->SetSpMax(20);
  Other(71, "Ally", 55);
  auto foe = Other(72, "Foe", 66);
  foe->SetSp(5);
  foe->SetSpMax(20);
  const struct {
    const char* what;
    int32_t pawnId;
    engine::Color color;
    bool sp;
    const char* guildLine;
  } cases[] = {
      {"own hero", kLeaderPawnId, VORN::UISettings::GVG_MY_PAWN_NAME_COLOR(), true, "Owls"},
      {"same guild", 71, VORN::UISettings::GVG_GUILD_NAME_COLOR_BLUE(), false, "G55"},
      {"other guild", 72, VORN::UISettings::GVG_GUILD_NAME_COLOR_RED(), false, "G66"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VORN::CharacterPawn* pawn =
        c.pawnId == kLeaderPawnId ? world.leader.Get() : MakePawn(c.pawnId, engine::Vector3(0, 0, 12));
    Plate* plate = PlateOf(pawn);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->nameColor(), c.color);
    EXPECT_EQ(plate->_sldSp->gameObject()->activeSelf(), c.sp);
    EXPECT_TRUE(plate->_goSliders->activeSelf());
    // A plain guild line: no friend or foe tags in a battle.
    EXPECT_EQ(plate->subName(), c.guildLine);
  }
  // If both settings held the same colour, the rows above could not tell the two sides apart.
  EXPECT_NE(VORN::UISettings::GVG_GUILD_NAME_COLOR_BLUE(), VORN::UISettings::GVG_GUILD_NAME_COLOR_RED());
}

TEST_F(hud_plates, AnArenaFighterWithoutDataGetsAPlateThatListensToNothing) {
  SetArea(VORN::eNetAreaType::INSTANCE_PVP);
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                         static_cast<int32_t>(VORN::eOptionGameSetting::HERO_HPBAR_ON));
  // No data is registered for id 90, so the plate has a pawn but nothing to read from it.
  auto* pawn = MakePawn(90, engine::Vector3(0, 0, 12));
  Plate* plate = PlateOf(pawn);
  ASSERT_NE(plate, nullptr);
  bus->OnPawnUpdateStatusEvent(90, 40, 100, 7, 50, 3, 9, 0, 0, 0);
  // The option is on and the event carries this pawn's id, yet the bar stays hidden.
  EXPECT_FALSE(plate->_sldHp->gameObject()->activeSelf());
  EXPECT_EQ(plate->_txtMainName->text(), "");
}

TEST_F(hud_plates, GuildNewsChangesTheGuildLineAndMarkOfThePlatesItConcerns) {
  auto pack = [](int64_t icon, int64_t iconColor, int64_t bg, int64_t bgColor) {
    return (bg + bgColor) | ((icon + iconColor) << 15);
  };
  // The guild news read the account's guild as the running client does.
  VORN::RegisterStateServices(*dm);
  auto leader = dm->GetUserPawnData(kLeaderPawnId);
  // Kim starts with guild uid 0, so the first guild events must leave this plate alone.
  auto kim = Other(73, "Kim", 0);
  Plate* own = PlateOf(world.leader.Get());
  // Both plates are up before any news arrives, so the changes below come from the events and not
  // from building a plate.
  Plate* other = PlateOf(MakePawn(73, engine::Vector3(0, 0, 12)));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  auto markShown = [](Plate* p) { return p->_imgGuildMarkIcon->gameObject()->activeSelf(); };

  // Joining: the own plate and its data take the guild and the account's mark.
  auto join = std::make_shared<VORN::NetPacket::sNetGuildJoinRecvInfoT>();
  join->GuildUid = 77;
  join->GuildName = "Owls";
  join->GuildMark = static_cast<int32_t>(pack(100, 3, 200, 5));
  bus->OnGuildJoinResEvent(join);
  // The player's data is checked along with the plate, because a plate built later reads the guild
  // from that data.
  EXPECT_EQ(leader->GuildUid(), 77u);
  EXPECT_EQ(own->subName(), "Owls");
  EXPECT_TRUE(markShown(own));
  EXPECT_EQ(other->subName(), "");
  bus->OnChangeGuildNameEvent("Hawks");
  EXPECT_EQ(own->subName(), "Hawks");
  // Kim is not in the guild yet, so the rename passes this plate by.
  EXPECT_EQ(other->subName(), "");

  // A member joins under the name the plate shows.
  bus->OnGuildMemberJoinEvent("Kim");
  // The event carries just a name. The guild uid and mark given to Kim are the account's own,
  // taken from the join above.
  EXPECT_EQ(kim->GuildUid(), 77u);
  EXPECT_EQ(kim->GuildMarkIdx(), pack(100, 3, 200, 5));
  EXPECT_TRUE(markShown(other));
  // The exact text is left open, because outside a guild battle the line may carry a friend or foe
  // colour tag around the name.
  EXPECT_FALSE(other->subName().empty());
  bus->OnGuildMemberJoinEvent("Lee");  // nobody shown by that name
  // Leaving is matched by name as well, and it clears the line, the mark and the uid in Kim's
  // data.
  bus->OnGuildMemberLeaveEvent("Kim");
  EXPECT_EQ(other->subName(), "");
  EXPECT_FALSE(markShown(other));
  EXPECT_EQ(kim->GuildUid(), 0u);

  // Leaving clears the own plate and its data.
  own->SetPackedGuildMark(pack(100, 3, 200, 5));
  EXPECT_TRUE(markShown(own));
  bus->OnGuildLeave();
  EXPECT_EQ(own->subName(), "");
  EXPECT_FALSE(markShown(own));
  EXPECT_EQ(leader->GuildUid(), 0u);
}

TEST_F(hud_plates, TheLeaderShowsTheFamilyNameFollowersTheirHeroNamesAndAFamilyRenameIsFollowed) {
  // Uid 100 is kLeaderPawnId, so the pawn with the next id is a follower.
  dm->SetLeaderUid(100);  // the hero of slot 0
  dm->FamilyData().name = "Rowan";
  Plate* leaderPlate = PlateOf(world.leader.Get());
  ASSERT_NE(leaderPlate, nullptr);
  EXPECT_EQ(leaderPlate->mainName(), "Rowan");
  auto* follower = MakePawn(kLeaderPawnId + 1, engine::Vector3(1, 0, 20));
  Plate* followerPlate = PlateOf(follower);
  ASSERT_NE(followerPlate, nullptr);
  // The hero's name comes through the character table: index 1 has the key HERO_ARIN, which reads
  // "Arin".
  EXPECT_EQ(followerPlate->mainName(), "Arin");

  // The stored name changes before the event. The plate still reads "Rowan" after an event for
  // another family, so it does not pick up the new name without one meant for it.
  dm->FamilyData().name = "Ash";
  bus->OnChangeFamilyNameEvent(leaderPlate->TargetPawn()->FamilyUid() + 1, "Rowan", "Ash");  // someone else
  EXPECT_EQ(leaderPlate->mainName(), "Rowan");
  bus->OnChangeFamilyNameEvent(leaderPlate->TargetPawn()->FamilyUid(), "Rowan", "Ash");
  EXPECT_EQ(leaderPlate->mainName(), "Ash");
  // No rename event follows this change, so "Birch" can reach the plate just through the leader
  // event, which makes it read the family name again. The follower keeps its hero name.
  dm->FamilyData().name = "Birch";
  bus->OnUserChangeLeaderEvent(0, 100);
  EXPECT_EQ(leaderPlate->mainName(), "Birch");
  EXPECT_EQ(followerPlate->mainName(), "Arin");
}

}  // namespace
}  // namespace hudtest
