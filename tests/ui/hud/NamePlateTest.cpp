// Name plates over pawns: what the name line reads and in which colour for
// monsters, NPCs and players (outside names shown literally, the anonymous
// area), and the bars following their own pawn's status only.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "pawns/kinds/PawnKinds.h"
#include "state/cMonsterPawnData.h"
#include "state/cOptionData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "support/HudFixture.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cBaronRankTable.h"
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

class hud_plates : public HudFixture {
 protected:
  void SeedTables() override {
    SeedTable(VORN::TableManager::stringTable(), R"([
      {"STRKEY":"MON_WOLF","KO_KR":"Wolf","EN_US":"Wolf","ID_ID":"Wolf"},
      {"STRKEY":"NPC_SMITH","KO_KR":"Hald","EN_US":"Hald","ID_ID":"Hald"},
      {"STRKEY":"JOB_SMITH","KO_KR":"Smith","EN_US":"Smith","ID_ID":"Smith"},
      {"STRKEY":"ZONE_LIMIT_UNKNOWN_NAME","KO_KR":"???","EN_US":"???","ID_ID":"???"}])");
    SeedTable(VORN::TableManager::monsterBasicTable(),
              R"([{"MONSTER_INDEX":501,"MONSTER_NAME_STRKEY":"MON_WOLF","MONSTER_LV":30},
                  {"MONSTER_INDEX":502,"MONSTER_NAME_STRKEY":"MON_MISSING","MONSTER_LV":30}])");
    SeedTable(VORN::TableManager::baronRankTable(),
              R"([{"BARONRANK_INDEX":1,"FAMILY_BUFF_INDEX":11,"EFFECT_ASSETKEY":"FX_R1"},
                  {"BARONRANK_INDEX":2,"FAMILY_BUFF_INDEX":12,"EFFECT_ASSETKEY":"FX_R2"},
                  {"BARONRANK_INDEX":3,"FAMILY_BUFF_INDEX":13,"EFFECT_ASSETKEY":"FX_R3"}])");
    SeedTable(VORN::TableManager::familyBuffTable(),
              R"([{"FAMILY_BUFF_INDEX":11,"SKILL_INDEX":9001,"SKILL_LEVEL":1},
                  {"FAMILY_BUFF_INDEX":12,"SKILL_INDEX":9002,"SKILL_LEVEL":1},
                  {"FAMILY_BUFF_INDEX":13,"SKILL_INDEX":9003,"SKILL_LEVEL":1}])");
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
    for (int i = 0; i < 10 && !VORN::UISystem_Floating::Instance(); ++i) Tick();
    layer = VORN::UISystem_Floating::Instance();
    ASSERT_NE(layer, nullptr);
    dm->FamilyData().level = 30;
  }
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
  Plate* PlateOf(VORN::CharacterPawn* pawn) {
    bus->OnFloatingCharacterInfo(pawn, false);
    return layer->CharacterInfo(pawn->GetPawnID());
  }
  void SetPk(VORN::eNetAreaPkType pk) {
    VORN::tbl::cMapBasicTable_Record map;
    map.MAP_INDEX = ++mapIndex;
    map.PK_TYPE = pk;
    map.AREA_TYPE = VORN::eNetAreaType::ZONE_FIELD;
    dm->UpdateMapInfos(map);
  }
  static engine::Color Bytes(int r, int g, int b) {
    return engine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                         static_cast<float>(b) / 255.0f, 1.0f);
  }

  static void AddRankBuff(VORN::cBasePawnData& on, int32_t id, int64_t skill) {
    VORN::sBuffData b;
    b._buffId = id;
    b._skillTableIndex = skill;
    b._endSinceStartupSec = 1e9f;
    b._remainTime = 60000;
    on.AddBuff(b, false, 0);
  }

  VORN::UISystem_Floating* layer = nullptr;
  int64_t mapIndex = 0;
};

TEST_F(hud_plates, AMonsterIsNamedAndColouredByItsLevelGap) {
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
    Plate* plate = PlateOf(Npc<VORN::MonsterPawn>(++id, 501));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->_txtMainName->text(), "Wolf");
    EXPECT_EQ(plate->nameColor(), c.color);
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
  plate->RefreshName();
  EXPECT_EQ(plate->_txtMainName->text(), "???\nHald");
}

TEST_F(hud_plates, AGuildNameIsShownLiterallyAndTheAnonymousAreaShowsOnlyTheUnknownNameInWhite) {
  dm->GetUserPawnData(kLeaderPawnId)->GuildData(9, "<color=red>x</color>", 0);
  Plate* plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
  const std::string& shown = plate->_txtMainName->text();
  EXPECT_THAT(shown, ::testing::StartsWith("<noparse><</noparse>color=red>x<noparse><</noparse>/color>\n"));
  plate->Return();

  SetPk(VORN::eNetAreaPkType::FREE_PK_ALL);
  plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->_txtMainName->text(), "???");
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 1, 1, 1));
}

TEST_F(hud_plates, BarsFollowOnlyTheirOwnPawnsStatusAndAReturnedPlateListensNoMore) {
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                         static_cast<int32_t>(VORN::eOptionGameSetting::HERO_HPBAR_ON));
  Plate* plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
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
  EXPECT_FLOAT_EQ(plate->_sldSp->value(), 7.0f);

  plate->Return();
  EXPECT_EQ(plate->_txtMainName->text(), "");
  EXPECT_FALSE(plate->_sldHp->gameObject()->activeSelf());
  bus->OnPawnUpdateStatusEvent(kLeaderPawnId, 5, 100, 1, 50, 0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(plate->_sldHp->value(), 40.0f);
}

TEST_F(hud_plates, AFinishedGatheringShowsAFullBarForHalfASecondAndACancelledOneHidesAtOnce) {
  Plate* plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
  auto* group = plate->_sldGadget->gameObject()->transform()->parent()->gameObject();
  bus->OnGadgetInteractionStartEvent(kLeaderPawnId + 40, VORN::eGadgetGatherType::MINE, 3000);  // another pawn's
  EXPECT_FALSE(group->activeSelf());
  bus->OnGadgetInteractionStartEvent(kLeaderPawnId, VORN::eGadgetGatherType::MINE, 3000);
  EXPECT_TRUE(group->activeSelf());
  EXPECT_FLOAT_EQ(plate->_sldGadget->maxValue(), 4.0f);
  EXPECT_FLOAT_EQ(plate->_sldGadget->value(), 0.0f);
  EXPECT_TRUE(plate->_imgGadgetIcon->gameObject()->activeSelf());
  bus->OnGadgetInteractionTimerEvent(kLeaderPawnId, 1.5f);
  EXPECT_FLOAT_EQ(plate->_sldGadget->value(), 1.5f);

  bus->OnGadgetInteractionEndEvent(kLeaderPawnId);
  EXPECT_FLOAT_EQ(plate->_sldGadget->value(), 4.0f);
  EXPECT_FALSE(plate->_imgGadgetIcon->gameObject()->activeSelf());
  Advance(0.4f);
  EXPECT_TRUE(group->activeSelf());
  Advance(0.2f);
  EXPECT_FALSE(group->activeSelf());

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
  bus->OnPawnUpdateStatusEvent(320, 100, 100, 0, 0, 0, 0, 0, 0, 0);
  bus->OnPawnUpdateStatusEvent(321, 60, 100, 0, 0, 0, 0, 0, 0, 0);

  bus->OnInputPickingUpdateTarget(engine::Ref<VORN::CharacterPawn>(hurt));
  auto* marker = hurtPlate->_imgPicking->gameObject()->transform()->parent()->gameObject();
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(hurtPlate->_imgPicking->color(), engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(layer->HasCharacterFloating(320));

  bus->OnInputPickingUpdateTarget(engine::Ref<VORN::CharacterPawn>(world.leader.Get()));
  EXPECT_TRUE(layer->HasCharacterFloating(321));
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(hud_plates, TheOutlawEffectIsTheFirstRankInBuffOrderAndAFailedRentEndsTheLoad) {
  engine::AssetCatalogue::RegisterTemplate("FxPlateRank2", [](engine::GameObject&) {});
  engine::AssetCatalogue::RegisterTemplate("FxPlateRank1", [](engine::GameObject&) {});
  auto leader = dm->GetUserPawnData(kLeaderPawnId);
  AddRankBuff(*leader, 5, 9002);  // rank 2 first in the pawn's buff order
  AddRankBuff(*leader, 3, 9001);
  Plate* plate = PlateOf(world.leader.Get());
  ASSERT_NE(plate, nullptr);
  Tick(3);
  ASSERT_NE(plate->fxObject(), nullptr);
  EXPECT_EQ(plate->fxObject()->name(), "FxPlateRank2");
  EXPECT_EQ(plate->fxObject()->transform()->parent(), plate->_tfBaronFx.Get());
  EXPECT_TRUE(plate->_tfBaronFx->gameObject()->activeSelf());

  // An effect whose asset cannot be made: the load ends with nothing held.
  VORN::cUserPawnData other(1, kLeaderPawnId, 1, 1000);
  AddRankBuff(other, 1, 9003);
  plate->SetBaronRankFX(other);
  Tick(3);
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
      {"no mark", 0, VORN::eNetAreaPkType::NONE, false},
      {"below zero", -5, VORN::eNetAreaPkType::NONE, false},
      {"icon not in the guild table", pack(300, 3, 200, 5), VORN::eNetAreaPkType::NONE, false},
      {"colour outside its table", pack(100, 42, 200, 5), VORN::eNetAreaPkType::NONE, false},
      {"anonymous area", pack(100, 3, 200, 5), VORN::eNetAreaPkType::FREE_PK_ALL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetPk(c.pk);
    dm->GetUserPawnData(kLeaderPawnId)->GuildData(9, "Owls", c.packed);
    Plate* plate = PlateOf(world.leader.Get());
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->_imgGuildMarkIcon->gameObject()->activeSelf(), c.shown);
    EXPECT_EQ(plate->_imgGuildMarkBG->gameObject()->activeSelf(), c.shown);
    plate->Return();
  }
}

TEST_F(hud_plates, AnotherPlayersNameTakesItsOutlawColourAndAnUpdateRecoloursIt) {
  auto data = VORN::cOtherPawnData::New();
  data->SetPawnId(70);
  data->SetFamilyUid(7070);
  data->SetFamilyName("Kim");
  data->SetBaronState(VORN::eNetBaronStateType::BARON);
  dm->AddOtherDummyData(data);
  auto* pawn = MakePawn(70, engine::Vector3(0, 0, 12));
  Plate* plate = PlateOf(pawn);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(plate->_txtMainName->color(), engine::Color(1, 0, 0, 1));
  bus->OnBaronUpdateState(plate->TargetPawn()->FamilyUid(), VORN::eNetBaronStateType::WAIT);
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 0, 1, 1));
  bus->OnBaronUpdateState(plate->TargetPawn()->FamilyUid() + 1, VORN::eNetBaronStateType::BARON);  // someone else
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 0, 1, 1));
  plate->Return();

  SetPk(VORN::eNetAreaPkType::FREE_PK_ALL);
  plate = PlateOf(pawn);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->nameColor(), engine::Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace hudtest
