// Other players' look notices over the shown and waiting registries, the
// rename of a family that waits behind the crowd limit, the menu alarms over
// locked contents, and the weapon kinds' model keys.
#include "InSightFixture.h"
#include "messages/c2s/Costume_records.h"
#include "tables/gen/cContentsOpenTable.h"

using namespace VORN;
using namespace statetest;

namespace {

// Drives the client state directly, without a network: notices and calls go straight into the data
// manager, and the tests read back its registries, the events it raises and the marks that reach
// the test UI. The look tests fill the shown registry first and the waiting one after it, then
// subscribe, then send notices, so the recorded list holds just the changes under test. The alarm
// test swaps a table row halfway through to open a content it had locked. The weapon tests need no
// fixture, since they call static conversions.
class LooksInSight : public InSightTest {
 public:
  // Three shown, the rest wait (crowd limit 2).
  void Crowd(uint64_t waitingFamily, int waiting) {
    // These must appear before the loop below, because the first arrivals take the shown places.
    // Each uses its own id as its family, so none belongs to the family 77 that the tests pass for
    // the waiting heroes.
    for (int32_t id : {11, 12, 13}) Appear(Hero(id, static_cast<uint64_t>(id), 100 + id));
    for (int32_t i = 0; i < waiting; ++i) Appear(Hero(20 + i, waitingFamily, 200 + i));
  }
  std::vector<std::pair<int32_t, int64_t>> looks;
  void RecordLooks() {
    // The subscription is kept in subs beyond the return of this method. Back and weapon changes
    // both arrive as this event type and land in one list, in the order they were raised.
    subs.push_back(EventManager::OnEventAsObservable(eEventType::OTHER_CHARACTER_CHANGE_COSTUME)
                       .Subscribe([this](const std::shared_ptr<cEventBase>& e) {
                         const auto& r = static_cast<const cOtherCharacterCostumeChangeEvent&>(*e);
                         looks.emplace_back(r._pawnId, r._costumeIndex);
                       }));
  }
};

TEST_F(LooksInSight, CostumeAndGearNoticesReachShownAndWaitingHeroesAndSkipUnknownIds) {
  Crowd(77, 1);
  ASSERT_EQ(Ids(dm->WaitAppearOtherPawnDatas()), (std::vector<int32_t>{20}));
  RecordLooks();
  // 12 is shown, 20 waits and 99 never appeared. Adding the id to 9000 ties each value to its
  // hero, so a notice applied to the wrong hero would show.
  for (int32_t id : {12, 20, 99}) {
    NetPacket::C2S::sNetRecv_NtfyCharacterCostumeUpdateT costume;
    costume.ActorId = id;
    costume.CostumeType = eNetCostumeType::BACK;
    costume.CostumeIdx = 9000 + id;
    dm->RecvPkt_CharacterCostumeUpdate(costume);
  }
  EXPECT_EQ(dm->GetOtherPawnData(12, false)->BackCostumeIndex(), 9012);
  EXPECT_EQ(dm->GetOtherPawnData(20, true)->BackCostumeIndex(), 9020);

  for (int32_t id : {13, 20, 99}) {
    NetPacket::C2S::sNetRecv_NtfyCharacterItemUpdateT gear;
    gear.ActorId = id;
    gear.ItemInfo = std::make_shared<NetPacket::sNetActorItemInfoT>();
    gear.ItemInfo->CostumeWeaponIdx = 7000 + id;
    // Carries over the back costume already worn, so that the weapon is the one look that differs.
    // For hero 20 the field would otherwise be 0 against the worn 9020. Id 99 has no pawn, hence
    // the null check.
    if (const auto other = dm->GetOtherPawnData(id, true)) gear.ItemInfo->EquipBackIdx = other->BackCostumeIndex();
    dm->RecvPkt_CharacterItemUpdate(gear);
  }
  EXPECT_EQ(dm->GetOtherPawnData(13, false)->WeaponCostumeIndex(), 7013);
  EXPECT_EQ(dm->GetOtherPawnData(20, true)->WeaponCostumeIndex(), 7020);
  // The costume loop gives the first two entries and the gear loop the last two. Id 99 leaves no
  // entry from either.
  EXPECT_EQ(looks, (std::vector<std::pair<int32_t, int64_t>>{{12, 9012}, {20, 9020}, {13, 7013}, {20, 7020}}));
}

TEST_F(LooksInSight, ARenameReachesOnlyTheFirstWaitingHeroOfTheFamily) {
  Crowd(77, 3);
  ASSERT_EQ(dm->WaitAppearOtherPawnDatas().Count(), 3);
  dm->ChangeFamilyName(77, "family77", "Queen", true);
  std::vector<std::string> names;
  // The comparison below depends on the iteration order of the registry: the renamed hero has to
  // come out first.
  for (const auto& [id, other] : dm->WaitAppearOtherPawnDatas()) names.push_back(other->FamilyName());
  EXPECT_EQ(names, (std::vector<std::string>{"Queen", "family77", "family77"}));
}

class MenuAlarms : public StateTest {
 public:
  // The collection content locked (0), the pet content absent (-1).
  void LockCollection(int open) {
    // Calling this again with another value changes the lock in the middle of a test: 0 keeps the
    // collection locked and 1 opens it.
    Rows(TableManager::contentsOpenTable(),
         R"([{"CONTENTS_INDEX":15,"CONDITION_TYPE_01":"SERVER_INTEGRATION","CONDITION_VALUE_01":)" +
             std::to_string(open) + "}]");
  }
};

TEST_F(MenuAlarms, ALockedContentKeepsItsAlarmWithoutARedDotUntilItOpens) {
  LockCollection(0);
  dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
  dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::PET);
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION));
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::PET));
  EXPECT_TRUE(ui.alarmMarks.empty());

  // Hiding has no effect while the content is closed. The alarm stays set and no false mark is
  // sent, so the map must still be empty rather than hold a false entry.
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::PET);
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION));
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::PET));
  EXPECT_TRUE(ui.alarmMarks.empty());

  LockCollection(1);
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
  EXPECT_FALSE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION));
  // Comparing the whole map also proves that the pet button got no mark. This has to come before
  // the subscript below, which would insert a false entry for a missing button.
  EXPECT_EQ(ui.alarmMarks, (std::map<ePanelBtnType, bool>{{ePanelBtnType::COLLECTION, false}}));
  dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
  EXPECT_TRUE(ui.alarmMarks[ePanelBtnType::COLLECTION]);
}

TEST(WeaponKinds, KnownKindsNameTheirDefaultModelAndTheRestAreEmpty) {
  const std::pair<eCostumeSubType, const char*> cases[] = {
      {eCostumeSubType::BLUNT, "WPN_Blunt"}, {eCostumeSubType::CANNON, "WPN_Cannon"},
      {eCostumeSubType::TONFA, "WPN_Tonfa"}, {eCostumeSubType::NONE, ""},
      {eCostumeSubType::ARMSHIELD, ""},      {static_cast<eCostumeSubType>(35), ""},
  };
  for (const auto& [type, key] : cases)
    EXPECT_EQ(DataManager::ConvertCostumeSubType(type), key) << static_cast<int>(type);
}

TEST(WeaponKinds, EveryKindByNameNamesItsDefaultModel) {
  // The keys follow no single casing rule: MAINGAUCHE gives WPN_MainGauche but LEGGUARD gives
  // WPN_Legguard, and ETC gives WPN_Etc_GiltineScythe. Each kind therefore needs its own row.
  const std::pair<const char*, const char*> cases[] = {
      {"BLUNT", "WPN_Blunt"},
      {"CANNON", "WPN_Cannon"},
      {"CROSSBOW", "WPN_Crossbow"},
      {"CRESCENT", "WPN_Crescent"},
      {"DAGGER", "WPN_Dagger"},
      {"ELEMENTBRACELET", "WPN_ElementBracelet"},
      {"ETC", "WPN_Etc_GiltineScythe"},
      {"FIREBRACELET", "WPN_FireBracelet"},
      {"ICEBRACELET", "WPN_IceBracelet"},
      {"KNUCKLE", "WPN_Knuckle"},
      {"LANCE", "WPN_Lance"},
      {"LEGGUARD", "WPN_Legguard"},
      {"LIGHTNINGBRACELET", "WPN_LightningBracelet"},
      {"LUTE", "WPN_Lute"},
      {"MAINGAUCHE", "WPN_MainGauche"},
      {"PENDANT", "WPN_Pendant"},
      {"PISTOL", "WPN_Pistol"},
      {"POLEARM", "WPN_Polearm"},
      {"RAPIER", "WPN_Rapier"},
      {"RIFLE", "WPN_Rifle"},
      {"ROD", "WPN_Rod"},
      {"ROSARIO", "WPN_Rosario"},
      {"SABRE", "WPN_Sabre"},
      {"SHIELD", "WPN_Shield"},
      {"SHOTGUN", "WPN_Shotgun"},
      {"STAFF", "WPN_Staff"},
      {"SWORD", "WPN_Sword"},
      {"THSWORD", "WPN_THSword"},
      {"TOOL", "WPN_Tool"},
      {"TONFA", "WPN_Tonfa"},
      // Kinds without a model, and names that are no kind.
      {"NONE", ""},
      {"ARMSHIELD", ""},
      {"CONTROLLER", ""},
      {"CUBE", ""},
      {"JAVELIN", ""},
      {"blunt", ""},
      {"", ""},
  };
  // Takes the overload for names. Matching is case-sensitive: blunt gives an empty key although
  // BLUNT gives WPN_Blunt.
  for (const auto& [kind, key] : cases) EXPECT_EQ(DataManager::ConvertCostumeSubType(std::string_view(kind)), key) << kind;
}

}  // namespace
