/*
 * Checks how TableManager registers its tables, against a list typed by hand. The first test walks
 * the patch registry, the catalog and that list side by side by index, so a table that is missing,
 * moved or renamed shows up at its row. The others cover the small client registry, the link
 * between the static properties and the registered objects, and the refusal of a second object of
 * one class. The registries are reached through static calls and are thus shared, which is why the
 * fixture resets them around each test. No test here loads any rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "tables/TableCatalog.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"
#include "tables/gen/SchemaInfo.h"

using namespace VORN;

namespace {

// One expected entry of the patch registry. The three names are kept apart because they cannot be
// derived from each other throughout: row 18 has class cGuildMarkColor, file GuildMarkColor and
// property guildMarkColorTable, and row 184 pairs ArenaRankTierTable with arenaRankTable. A new
// table needs a row at its exact place, and the later positions then move up by one.
struct RegistryRow {
  // Counts from 1, while the registries and the catalog are indexed from 0: position 47 is found
  // at index 46. The number is compared with the catalog's own, so rows must stay in ascending
  // order without gaps.
  int position;
  // Used twice: compared with the catalog's text and searched for in the run-time type name of the
  // registered object. It must therefore be the exact C++ class name, with its leading "c" and
  // without a namespace.
  const char* className;
  // Compared with what the table object itself reports. In this list it is the class name without
  // the leading "c".
  const char* fileName;
  // The spelling is checked letter by letter, and the list is not uniform: ChoiceBoxTable starts
  // with a capital, triggerBasicTables is a plural and eventExChangeTable has a capital in the
  // middle. Tidying such a name here alone makes the test fail.
  const char* property;
  // True for five rows: positions 7, 8, 59, 60 and 65. The first test checks that total as well,
  // so changing a flag means changing the count there.
  bool multiFile;
};

// The patch registry as the table definitions give it, typed independently of the schema.
const RegistryRow kPatchRegistry[] = {
    {1, "cSystemValueTable", "SystemValueTable", "systemValueTable", false},
    {2, "cStringTable", "StringTable", "stringTable", false},
    {3, "cServerNameTable", "ServerNameTable", "serverNameTable", false},
    {4, "cAssetTable", "AssetTable", "assetTable", false},
    {5, "cConstantTable", "ConstantTable", "constantTable", false},
    {6, "cWebUrlTable", "WebUrlTable", "webUrlTable", false},
    {7, "cBadWordNameTable", "BadWordNameTable", "badWordNameTable", true},
    {8, "cBadWordMessageTable", "BadWordMessageTable", "badWordMessageTable", true},
    {9, "cFamilyExpTable", "FamilyExpTable", "familyExpTable", false},
    {10, "cFamilyAbilityTable", "FamilyAbilityTable", "familyAbilityTable", false},
    {11, "cFamilyAbilityLevelTable", "FamilyAbilityLevelTable", "familyAbilityLevelTable", false},
    {12, "cFamilyAbilityPresetTable", "FamilyAbilityPresetTable", "familyAbilityPresetTable", false},
    {13, "cGuildBasicTable", "GuildBasicTable", "guildBasicTable", false},
    {14, "cGuildBenefitTable", "GuildBenefitTable", "guildBenefitTable", false},
    {15, "cGuildExpTable", "GuildExpTable", "guildExpTable", false},
    {16, "cGuildAchievementTable", "GuildAchievementTable", "guildAchievementTable", false},
    {17, "cGuildResourceTable", "GuildResourceTable", "guildResourceTable", false},
    {18, "cGuildMarkColor", "GuildMarkColor", "guildMarkColorTable", false},
    {19, "cGuildCraftTable", "GuildCraftTable", "guildCraftTable", false},
    {20, "cGuildCraftPointTable", "GuildCraftPointTable", "guildCraftPointTable", false},
    {21, "cTradeShipBasicTable", "TradeShipBasicTable", "tradeShipBasicTable", false},
    {22, "cDestinationTable", "DestinationTable", "destinationTable", false},
    {23, "cTradeShipConditionTypeTable", "TradeShipConditionTypeTable", "tradeShipConditionTypeTable", false},
    {24, "cGuildDockSlotTable", "GuildDockSlotTable", "guildDockSlotTable", false},
    {25, "cCharacterBasicTable", "CharacterBasicTable", "characterBasicTable", false},
    {26, "cCharacterResourceTable", "CharacterResourceTable", "characterResourceTable", false},
    {27, "cCharacterExpTable", "CharacterExpTable", "characterExpTable", false},
    {28, "cCharacterLevelTable", "CharacterLevelTable", "characterLevelTable", false},
    {29, "cBattlePowerTable", "BattlePowerTable", "battlePowerTable", false},
    {30, "cSkillBattlePowerTable", "SkillBattlePowerTable", "skillBattlePowerTable", false},
    {31, "cCharacterBasicStatus", "CharacterBasicStatus", "characterBasicStatus", false},
    {32, "cCharacterPromotionTable", "CharacterPromotionTable", "characterPromotionTable", false},
    {33, "cCharacterInitialTable", "CharacterInitialTable", "characterInitialTable", false},
    {34, "cCharacterCreationTable", "CharacterCreationTable", "characterCreationTable", false},
    {35, "cStanceBasicTable", "StanceBasicTable", "stanceBasicTable", false},
    {36, "cStanceResourceTable", "StanceResourceTable", "stanceResourceTable", false},
    {37, "cSkillBasicTable", "SkillBasicTable", "skillBasicTable", false},
    {38, "cSkillLevelTable", "SkillLevelTable", "skillLevelTable", false},
    {39, "cSkillResourceTable", "SkillResourceTable", "skillResourceTable", false},
    {40, "cSkillAbilityValueTable", "SkillAbilityValueTable", "skillAbilityValueTable", false},
    {41, "cSkillAbilityTable", "SkillAbilityTable", "skillAbilityTable", false},
    {42, "cBuffDebuffIconResourceTable", "BuffDebuffIconResourceTable", "buffDebuffIconResourceTable", false},
    {43, "cSkillUpgradeTable", "SkillUpgradeTable", "skillUpgradeTable", false},
    {44, "cFamilyBuffTable", "FamilyBuffTable", "familyBuffTable", false},
    {45, "cMonsterBasicTable", "MonsterBasicTable", "monsterBasicTable", false},
    {46, "cMonsterResourceTable", "MonsterResourceTable", "monsterResourceTable", false},
    {47, "cMonsterAITable", "MonsterAITable", "monsterAITable", false},
    {48, "cInfluenceConflictTable", "InfluenceConflictTable", "influenceConflictTable", false},
    {49, "cBossSkillTable", "BossSkillTable", "bossSkillTable", false},
    {50, "cAICommonTable", "AICommonTable", "aiCommonTable", false},
    {51, "cMapBasicTable", "MapBasicTable", "mapBasicTable", false},
    {52, "cMapPortalTable", "MapPortalTable", "mapPortalTable", false},
    {53, "cPortalLinkTable", "PortalLinkTable", "portalLinkTable", false},
    {54, "cMapSafeZone", "MapSafeZone", "mapSafeZoneTable", false},
    {55, "cMapSectorTable", "MapSectorTable", "mapSectorTable", false},
    {56, "cMapWorldTable", "MapWorldTable", "mapWorldTable", false},
    {57, "cDropTable", "DropTable", "dropTable", false},
    {58, "cLevelDropTable", "LevelDropTable", "levelDropTable", false},
    {59, "cMonsterSpawnTable", "MonsterSpawnTable", "monsterSpawnTable", true},
    {60, "cMonsterSpawnListTable", "MonsterSpawnListTable", "monsterSpawnListTable", true},
    {61, "cBossSpawnTable", "BossSpawnTable", "bossSpawnTable", false},
    {62, "cGadgetBasicTable", "GadgetBasicTable", "gadgetBasicTable", false},
    {63, "cGadgetMemorialTable", "GadgetMemorialTable", "gadgetMemorialTable", false},
    {64, "cGadgetResourceTable", "GadgetResourceTable", "gadgetResourceTable", false},
    {65, "cGadgetSpawnTable", "GadgetSpawnTable", "gadgetSpawnTable", true},
    {66, "cWaypointTable", "WaypointTable", "waypointTable", false},
    {67, "cWaypointResourceTable", "WaypointResourceTable", "waypointResourceTable", false},
    {68, "cItemBasicTable", "ItemBasicTable", "itemBasicTable", false},
    {69, "cItemPeriodTable", "ItemPeriodTable", "itemPeriodTable", false},
    {70, "cItemResourceTable", "ItemResourceTable", "itemResourceTable", false},
    {71, "cItemFilterTable", "ItemFilterTable", "itemFilterTable", false},
    {72, "cItemFunctionTable", "ItemFunctionTable", "itemFunctionTable", false},
    {73, "cItemEquipTable", "ItemEquipTable", "itemEquipTable", false},
    {74, "cItemSetEffectTable", "ItemSetEffectTable", "itemSetEffectTable", false},
    {75, "cItemExtractTable", "ItemExtractTable", "itemExtractTable", false},
    {76, "cItemAbilityTable", "ItemAbilityTable", "itemAbilityTable", false},
    {77, "cItemPriceTable", "ItemPriceTable", "itemPriceTable", false},
    {78, "cReinTable", "ReinTable", "itemReinTable", false},
    {79, "cReinAbilityTable", "ReinAbilityTable", "itemReinAbilityTable", false},
    {80, "cReinProTable", "ReinProTable", "itemReinProTable", false},
    {81, "cUpgradeTable", "UpgradeTable", "itemUpgradeTable", false},
    {82, "cPackageBoxTable", "PackageBoxTable", "packageBoxTable", false},
    {83, "cWeaponReinEffectTable", "WeaponReinEffectTable", "weaponReinEffectTable", false},
    {84, "cChoiceBoxTable", "ChoiceBoxTable", "ChoiceBoxTable", false},
    {85, "cCraftTable", "CraftTable", "CraftTable", false},
    {86, "cCraftListTable", "CraftListTable", "CraftListTable", false},
    {87, "cCraftResultTable", "CraftResultTable", "CraftResultTable", false},
    {88, "cNPCBasicTable", "NPCBasicTable", "npcBasicTable", false},
    {89, "cNPCResourceTable", "NPCResourceTable", "npcResourceTable", false},
    {90, "cNPCVisibleTable", "NPCVisibleTable", "npcVisibleTable", false},
    {91, "cNPCSpawnTable", "NPCSpawnTable", "npcSpawnTable", false},
    {92, "cViewCamTable", "ViewCamTable", "viewCamTable", false},
    {93, "cQuestBasicTable", "QuestBasicTable", "questBasicTable", false},
    {94, "cQuestAcquireTable", "QuestAcquireTable", "questAcquireTable", false},
    {95, "cQuestAutomoveTable", "QuestAutomoveTable", "questAutomoveTable", false},
    {96, "cQuestPlayHuntTable", "QuestPlayHuntTable", "questPlayHuntTable", false},
    {97, "cQuestPlayGatherTable", "QuestPlayGatherTable", "questPlayGatherTable", false},
    {98, "cQuestPlayTalkTable", "QuestPlayTalkTable", "questPlayTalkTable", false},
    {99, "cQuestPlayContentTable", "QuestPlayContentTable", "questPlayContentTable", false},
    {100, "cQuestTextTable", "QuestTextTable", "questTextTable", false},
    {101, "cQuestRewardTable", "QuestRewardTable", "questRewardTable", false},
    {102, "cQuestAreaLockTable", "QuestAreaLockTable", "questAreaLockTable", false},
    {103, "cMissionBasicTable", "MissionBasicTable", "missionBasicTable", false},
    {104, "cMissionCountTable", "MissionCountTable", "missionCountTable", false},
    {105, "cMissionRefreshCostTable", "MissionRefreshCostTable", "missionRefreshCostTable", false},
    {106, "cSoundTable", "SoundTable", "soundTable", false},
    {107, "cPlayListTable", "PlayListTable", "playListTable", false},
    {108, "cShopBasicTable", "ShopBasicTable", "shopBasicTable", false},
    {109, "cRandomboxTable", "RandomboxTable", "randomboxTable", false},
    {110, "cRandomboxCubeTable", "RandomboxCubeTable", "randomboxCubeTable", false},
    {111, "cRandomboxOutputTable", "RandomboxOutputTable", "randomboxOutputTable", false},
    {112, "cShopSemiGachaTable", "ShopSemiGachaTable", "shopSemiGachaTable", false},
    {113, "cCashshopTable", "CashshopTable", "cashshopTable", false},
    {114, "cCashshopCategoryTable", "CashshopCategoryTable", "cashshopCategoryTable", false},
    {115, "cNPCShopCategoryTable", "NPCShopCategoryTable", "npcShopCategoryTable", false},
    {116, "cCashPriceTable", "CashPriceTable", "cashPriceTable", false},
    {117, "cAuctionCategoryTable", "AuctionCategoryTable", "auctionCategoryTable", false},
    {118, "cAuctionCategoryIncludeTable", "AuctionCategoryIncludeTable", "auctionCategoryIncludeTable", false},
    {119, "cRewardTable", "RewardTable", "rewardTable", false},
    {120, "cRandomRewardItemTable", "RandomRewardItemTable", "randomRewardItemTable", false},
    {121, "cInstanceBasicTable", "InstanceBasicTable", "instanceBasicTable", false},
    {122, "cInstanceDungeonTable", "InstanceDungeonTable", "InstanceDungeonTable", false},
    {123, "cDungeonResourceTable", "DungeonResourceTable", "dungeonResourceTable", false},
    {124, "cBossSkillViewTable", "BossSkillViewTable", "bossSkillViewTable", false},
    {125, "cVevirureChallengeTable", "VevirureChallengeTable", "vevirureChallengeTable", false},
    {126, "cInstanceSpawnTable", "InstanceSpawnTable", "instanceSpawnTable", false},
    {127, "cBountyHunterListTable", "BountyHunterListTable", "bountyHunterListTable", false},
    {128, "cMapLimitTable", "MapLimitTable", "mapLimitTable", false},
    {129, "cMapLimitKeyTable", "MapLimitKeyTable", "mapLimitKeyTable", false},
    {130, "cCharLimitTable", "CharLimitTable", "charLimitTable", false},
    {131, "cWeeklyListTable", "WeeklyListTable", "weeklyListTable", false},
    {132, "cPartyPenaltyTable", "PartyPenaltyTable", "partyPenaltyTable", false},
    {133, "cPartyBonusTable", "PartyBonusTable", "partyBonusTable", false},
    {134, "cArenaNotUse", "ArenaNotUse", "arenaNotUse", false},
    {135, "cTempRankingInfo", "TempRankingInfo", "tempRankingInfo", false},
    {136, "cArenaFormationTable", "ArenaFormationTable", "arenaFormationTable", false},
    {137, "cCollectionBasicTable", "CollectionBasicTable", "collectionBasicTable", false},
    {138, "cHeroCollectionTable", "HeroCollectionTable", "heroCollectionTable", false},
    {139, "cHeroGrowTable", "HeroGrowTable", "heroGrowTable", false},
    {140, "cHeroArtifactGrowTable", "HeroArtifactGrowTable", "heroArtifactGrowTable", false},
    {141, "cItemCollectionTable", "ItemCollectionTable", "ItemCollectionTable", false},
    {142, "cPetCollectionTable", "PetCollectionTable", "PetCollectionTable", false},
    {143, "cMonsterCollectionTable", "MonsterCollectionTable", "MonsterCollectionTable", false},
    {144, "cMonsterGrowTable", "MonsterGrowTable", "MonsterGrowTable", false},
    {145, "cTriggerBasicTable", "TriggerBasicTable", "triggerBasicTables", false},
    {146, "cEventQuestTable", "EventQuestTable", "eventQuestTables", false},
    {147, "cEventGadgetTable", "EventGadgetTable", "eventGadgetTables", false},
    {148, "cEventNPCTable", "EventNPCTable", "eventNPCTables", false},
    {149, "cEventMonsterTable", "EventMonsterTable", "eventMonsterTables", false},
    {150, "cEventSpawnTable", "EventSpawnTable", "eventSpawnTables", false},
    {151, "cEventInstanceTable", "EventInstanceTable", "eventInstanceTables", false},
    {152, "cEventItemTable", "EventItemTable", "eventItemTables", false},
    {153, "cActionGadgetTable", "ActionGadgetTable", "actionGadgetTables", false},
    {154, "cActionTalkTable", "ActionTalkTable", "actionTalkTables", false},
    {155, "cActionOpenUITable", "ActionOpenUITable", "actionOpenUITables", false},
    {156, "cCostumeBasicTable", "CostumeBasicTable", "costumeBasicTable", false},
    {157, "cPioneerTable", "PioneerTable", "pioneerTable", false},
    {158, "cPioneerReinTable", "PioneerReinTable", "pioneerReinTable", false},
    {159, "cPioneerReinProTable", "PioneerReinProTable", "pioneerReinProTable", false},
    {160, "cPetBasicTable", "PetBasicTable", "petBasicTable", false},
    {161, "cPetExchangeTable", "PetExchangeTable", "petExchangeTable", false},
    {162, "cPetIncubationTable", "PetIncubationTable", "petIncubationTable", false},
    {163, "cPetResourceTable", "PetResourceTable", "petResourceTable", false},
    {164, "cPetSyntheticTable", "PetSyntheticTable", "petSyntheticTable", false},
    {165, "cPersuasionTable", "PersuasionTable", "persuasionTable", false},
    {166, "cBaronTable", "BaronTable", "baronTable", false},
    {167, "cBaronSeasonTable", "BaronSeasonTable", "baronSeasonTable", false},
    {168, "cBaronRankTable", "BaronRankTable", "baronRankTable", false},
    {169, "cAchievementBasicTable", "AchievementBasicTable", "achievementBasicTable", false},
    {170, "cAchievementDetailTable", "AchievementDetailTable", "achievementDetailTable", false},
    {171, "cAchievementResourceTable", "AchievementResourceTable", "achievementResourceTable", false},
    {172, "cPeerageTable", "PeerageTable", "peerageTable", false},
    {173, "cPeerageSeasonTable", "PeerageSeasonTable", "peerageSeasonTable", false},
    {174, "cPeerageSeasonRewardTable", "PeerageSeasonRewardTable", "peerageSeasonRewardTable", false},
    {175, "cExpeditionBasicTable", "ExpeditionBasicTable", "expeditionBasicTable", false},
    {176, "cExpeditionConditionTable", "ExpeditionConditionTable", "expeditionConditionTable", false},
    {177, "cExpeditionMarketTable", "ExpeditionMarketTable", "expeditionMarketTable", false},
    {178, "cConditionTypeTable", "ConditionTypeTable", "conditionTypeTable", false},
    {179, "cCompleteSlotTable", "CompleteSlotTable", "completeSlotTable", false},
    {180, "cArenaModeTable", "ArenaModeTable", "arenaModeTable", false},
    {181, "cArenaMatchTable", "ArenaMatchTable", "arenaMatchTable", false},
    {182, "cArenaSeasonTable", "ArenaSeasonTable", "arenaSeasonTable", false},
    {183, "cArenaSeasonRewardTable", "ArenaSeasonRewardTable", "arenaSeasonRewardTable", false},
    {184, "cArenaRankTierTable", "ArenaRankTierTable", "arenaRankTable", false},
    {185, "cArenaBotTable", "ArenaBotTable", "arenaBotTable", false},
    {186, "cArenaBotBasicTable", "ArenaBotBasicTable", "arenaBotBasicTable", false},
    {187, "cArenaTeamLocation", "ArenaTeamLocation", "arenaTeamLocation", false},
    {188, "cArenaPowerRankTable", "ArenaPowerRankTable", "arenaPowerRankTable", false},
    {189, "cContentsOpenTable", "ContentsOpenTable", "contentsOpenTable", false},
    {190, "cEventBasicTable", "EventBasicTable", "eventBasicTable", false},
    {191, "cLoginBonusTable", "LoginBonusTable", "loginBonusTable", false},
    {192, "cEventExchangeTable", "EventExchangeTable", "eventExChangeTable", false},
    {193, "cEventMissionTable", "EventMissionTable", "eventMissionTable", false},
    {194, "cEventPaymentTable", "EventPaymentTable", "eventPaymentTable", false},
    {195, "cPaymentDailyRefillTable", "PaymentDailyRefillTable", "paymentDailyRefillTable", false},
    {196, "cBattlePassBasicTable", "BattlePassBasicTable", "battlePassBasicTable", false},
    {197, "cBattlePassDetailTable", "BattlePassDetailTable", "battlePassDetailTable", false},
    {198, "cBattlePassMissionTable", "BattlePassMissionTable", "battlePassMissionTable", false},
    {199, "cLoadingPageTable", "LoadingPageTable", "loadingPageTable", false},
    {200, "cLoadingTooltipTable", "LoadingTooltipTable", "loadingTooltipTable", false},
    {201, "cInstanceGuildBattleTable", "InstanceGuildBattleTable", "instanceGuildBattleTable", false},
    {202, "cGuildBattleScheduleTable", "GuildBattleScheduleTable", "guildBattleScheduleTable", false},
    {203, "cGuildBattleScoreTable", "GuildBattleScoreTable", "guildBattleScoreTable", false},
    {204, "cGuildBattleSeasonRewardTable", "GuildBattleSeasonRewardTable", "guildBattleSeasonRewardTable", false},
    {205, "cGuildBattleSeasonTable", "GuildBattleSeasonTable", "guildBattleSeasonTable", false},
    {206, "cGuildBattleTierTable", "GuildBattleTierTable", "guildBattleTierTable", false},
    {207, "cGuildBattleSkillTable", "GuildBattleSkillTable", "guildBattleSkillTable", false},
    {208, "cTaxRewardTable", "TaxRewardTable", "taxRewardTable", false},
    {209, "cRotationBasicTable", "RotationBasicTable", "rotationBasicTable", false},
    {210, "cRotationCharacter", "RotationCharacter", "rotationCharacter", false},
};

// Gives each test a freshly reset TableManager. Unlike the fixture of the record rules it sets no
// services, since these tests ask tables for their identity and flags and not for rules that
// depend on the client state.
class Registry : public ::testing::Test {
 protected:
  // Needed before a test too, because tests of other suites in the same program may have used the
  // static registries, and the first test expects tables that are not loaded.
  void SetUp() override { TableManager::ResetForTests(); }
  // One test leaves the patch registry cleared, with its properties null. Resetting afterwards
  // keeps that state from reaching whatever test runs next.
  void TearDown() override { TableManager::ResetForTests(); }
};

// The names in the list are checked from two sides: the catalog supplies position, class and
// property, the live object supplies file name and flags. Agreement at the same index ties both to
// the same table.
TEST_F(Registry, PatchRegistryHoldsThe210TablesInOrderWithNamesAndFlags) {
  // A build with a reduced schema would hold fewer tables and fail on the counts, so the test
  // steps aside. GTEST_SKIP leaves the function at once, and nothing below runs in that case.
  if (!schema_info::kFullSchema) GTEST_SKIP() << "needs the full schema";
  // No InitPatchTables call is needed here: after the reset, PatchTables already yields a filled
  // registry. That differs from the state after ClearPatchTables, where it yields null and this
  // dereference would be invalid.
  const auto& registry = *TableManager::PatchTables();
  const auto catalog = PatchTableCatalog();
  // Both size checks are fatal because the loop runs to the length of the typed list and indexes
  // the registry and the catalog with the same counter. With a shorter registry, going on would
  // read past its end.
  ASSERT_EQ(registry.Count(), std::size(kPatchRegistry));
  ASSERT_EQ(catalog.size(), std::size(kPatchRegistry));
  // Adds up the flags of the typed list. A bool counts as 0 or 1 in the sum, so the result is the
  // number of tables spread over several files.
  int multi = 0;
  for (size_t i = 0; i < std::size(kPatchRegistry); ++i) {
    const RegistryRow& want = kPatchRegistry[i];
    // Adds the class name to each failure message of this pass. Without it, a failed comparison of
    // two flags would not tell which of the 210 rows it belongs to.
    SCOPED_TRACE(want.className);
    // As the typed positions run from 1 without gaps, this also proves that the catalog is in
    // registration order: index 0 must hold position 1 and index 209 position 210.
    EXPECT_EQ(catalog[i].position, want.position);
    // Both sides are C strings, so the macro that compares characters is needed; EXPECT_EQ would
    // compare the two addresses.
    EXPECT_STREQ(catalog[i].className, want.className);
    EXPECT_STREQ(catalog[i].property, want.property);
    EXPECT_EQ(registry[i].table->FileName(), want.fileName);
    EXPECT_EQ(registry[i].table->IsMultipleFile(), want.multiFile);
    // Registering a table creates the object but must not load it. A true value here would mean
    // that building the registry already reads table data.
    EXPECT_EQ(registry[i].table->IsLoaded(), false);
    // The object registered is of its class (the run-time type names it).
    const auto& table = *registry[i].table;
    // typeid applied to a reference to a polymorphic object gives the type of the object itself,
    // not of the pointer it is held by. The text of name() is up to the implementation and may
    // carry the namespace and length digits around the class name, so the test searches for the
    // name instead of comparing the whole text.
    EXPECT_NE(std::string(typeid(table).name()).find(want.className), std::string::npos);
    // Position 47, cMonsterAITable, is the single table expected to have no section. The exception
    // is tied to the number, so a table inserted before it shifts the row and this constant has to
    // follow.
    EXPECT_EQ(catalog[i].hasSection, want.position != 47);
    multi += want.multiFile;
  }
  // The loop has already matched each flag with its object. This total guards the typed list as
  // well: a flag changed in the list and in the table together would still be noticed here.
  EXPECT_EQ(multi, 5);
}

// The client tables sit in a registry of their own, apart from the 210 patch tables, and their
// order is part of the expectation. This test has no skip, so both tables must exist with a
// reduced schema too.
TEST_F(Registry, ClientRegistryHoldsTheStringThenTheWebAddressTable) {
  const auto& registry = *TableManager::ClientTables();
  // Fatal, because entries 0 and 1 are read straight after. The exact count also means that a
  // third client table has to be added to this test.
  ASSERT_EQ(registry.Count(), 2u);
  EXPECT_EQ(registry[0].table->FileName(), "ClientStringTable");
  EXPECT_EQ(registry[1].table->FileName(), "ClientWebUrlTable");
  // Compares addresses, not contents: the property must return the very object held by the
  // registry. A second object with the same file name would pass the two checks above but fail
  // here.
  EXPECT_EQ(registry[0].table.get(), TableManager::clientStringTable());
  EXPECT_EQ(registry[1].table.get(), TableManager::clientWebUrlTable());
}

// Covers the life of the properties in three stages: with the first registry, after a new one has
// taken its place, and after clearing. The order matters, because each stage changes the static
// state that the next one starts from.
TEST_F(Registry, PropertiesReturnTheRegisteredObjects) {
  const auto& registry = *TableManager::PatchTables();
  // Index 0 is the table at position 1. The address check shows that the property leads to the
  // registered object and not to a copy of it.
  EXPECT_EQ(TableManager::systemValueTable(), registry[0].table.get());
  // Four samples checked by file name, among them one whose property and file differ,
  // guildMarkColorTable with GuildMarkColor, and the last table of the registry,
  // rotationCharacter.
  EXPECT_EQ(TableManager::monsterAITable()->FileName(), "MonsterAITable");
  EXPECT_EQ(TableManager::itemBasicTable()->FileName(), "ItemBasicTable");
  EXPECT_EQ(TableManager::guildMarkColorTable()->FileName(), "GuildMarkColor");
  EXPECT_EQ(TableManager::rotationCharacter()->FileName(), "RotationCharacter");
  // A fresh registry replaces the objects; the properties follow it.
  auto* before = TableManager::itemBasicTable();
  // Called while a registry already exists, so it has to build new objects and not return early.
  // From here on the local reference "registry", taken from the earlier one, is not used again.
  TableManager::InitPatchTables();
  // A property that remembered its first result would still return the old address and fail here.
  // Code that stores such a pointer across a new initialisation has the same problem, so it should
  // ask the property again.
  EXPECT_NE(TableManager::itemBasicTable(), before);
  TableManager::ClearPatchTables();
  // Clearing leaves no registry at all, not an empty one, so a caller has to test the pointer
  // before reading a count or an entry.
  EXPECT_EQ(TableManager::PatchTables(), nullptr);
  // The property becomes null together with the registry and does not keep pointing at the last
  // object.
  EXPECT_EQ(TableManager::itemBasicTable(), nullptr);
  // With no registry to ask, the answer is a plain false and not an exception, so the question may
  // be put at any stage.
  EXPECT_FALSE(TableManager::IsLoadedPatchTables());
}

// The two objects are separate but share class and file name, so the refusal cannot rest on
// comparing pointers.
TEST_F(Registry, AClassIsRegisteredOnce) {
  // A local registry, independent of the ones held by TableManager. The failing Add therefore
  // cannot disturb the shared state, and the test does not depend on which tables the schema
  // registers.
  TableRegistry r;
  // The first Add stands outside any check on purpose: if it threw, the test would fail here with
  // an unexpected exception, so the EXPECT_THROW below can be satisfied by the repeat alone.
  r.Add(std::make_shared<cAssetTable>("AssetTable"));
  EXPECT_THROW(r.Add(std::make_shared<cAssetTable>("AssetTable")), runtime::ArgumentException);
}

}  // namespace
