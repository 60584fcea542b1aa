// The own party's three slots, the follow limits, and ground picking.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/ui/Screen.h"
#include "messages/c2s/ItemEquip_records.h"
#include "pawns/fx/FxEntry_Buff.h"
#include "pawns/fx/FxFactory.h"
#include "engine/camera/OrbitCamera.h"
#include "presentation/camera/CameraRigController.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "world/manager/WorldSeams.h"
#include "tests/world/WorldTestSupport.h"

namespace worldtest {
namespace {

using VORN::BasePawn;
using VORN::eEventType;
using VORN::ePawnType;
using VORN::eTeamSelectMode;
using VORN::ZoneWorld;

class Party : public WorldTest {
 protected:
  ZoneWorld* zone = nullptr;
  void Open(const std::vector<std::tuple<int32_t, int64_t, int32_t>>& slots, int32_t leader = 0) {
    SetParty(slots, leader);
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
  }
  // Runs the party creation, answering the pool's rents on a later frame.
  bool Create(std::function<bool(int64_t)> fail = {}) {
    auto done = std::make_shared<bool>(false);
    wm->StartRoutine([](engine::Routine r, std::shared_ptr<bool> d) -> engine::Routine {
      co_await std::move(r);
      *d = true;
    }(zone->CreateMyPawn(), done));
    Tick(2);
    pawns->AnswerRents(std::move(fail));
    return TickUntil([done] { return *done; });
  }
};

TEST_F(Party, APartyWithItsSecondHeroDeadGetsPawnsInTheFirstAndThirdSlots) {
  Open({{11, 1, 100}, {12, 2, 0}, {13, 3, 100}});
  ASSERT_TRUE(Create());
  EXPECT_NE(zone->UserSlotPawn(0), nullptr);
  EXPECT_EQ(zone->UserSlotPawn(1), nullptr);
  EXPECT_NE(zone->UserSlotPawn(2), nullptr);
  EXPECT_EQ(pawns->setUp, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(zone->UserSlotPawn(2)->GetPawnID(), 13);
  EXPECT_GE(pawns->cameraAttaches, 1);
  EXPECT_FALSE(zone->IsEmptyMyPawn());
}

TEST_F(Party, AFailedRentLeavesItsSlotEmptyAndTheRestSetUp) {
  Open({{11, 1, 100}, {12, 2, 100}});
  ASSERT_TRUE(Create([](int64_t table) { return table == 1; }));
  EXPECT_EQ(zone->UserSlotPawn(0), nullptr);
  EXPECT_NE(zone->UserSlotPawn(1), nullptr);
  BasePawn* leader = reinterpret_cast<BasePawn*>(1);
  EXPECT_TRUE(zone->TryGetLeaderPawn(leader));
  EXPECT_EQ(leader, nullptr) << "true with none when the leader's slot is empty";
}

TEST_F(Party, ADeadOwnPawnLeavesItsSlotButItsIdStaysForTheRevival) {
  Open({{11, 1, 100}, {12, 2, 100}});
  ASSERT_TRUE(Create());
  BasePawn* second = zone->UserSlotPawn(1);
  ASSERT_NE(second, nullptr);
  pawns->returned.clear();
  zone->DisappearMyPawn(second);
  EXPECT_EQ(zone->UserSlotPawn(1), nullptr);
  EXPECT_EQ(zone->DeadUserPawnId(1), 12);
  EXPECT_EQ(pawns->returned, (std::vector<int32_t>{12}));
  // Slot-wide operations and the routing no longer reach it.
  EXPECT_EQ(zone->RouteTarget(eEventType::PAWN_UPDATE_STATUS, 12), nullptr);
  EXPECT_FALSE(zone->IsMyPawn(12));
  // The revival takes the slot with a new pawn; the returned one is not given back twice.
  zone->AppearMyPawn(dm->UserPawnDatas()[1], true);
  pawns->AnswerRents();
  ASSERT_NE(zone->UserSlotPawn(1), nullptr);
  EXPECT_NE(zone->UserSlotPawn(1), second);
  EXPECT_EQ(zone->DeadUserPawnId(1), 0);
  EXPECT_EQ(pawns->returned, (std::vector<int32_t>{12}));
}

// Where the world camera's view of its current mode stands, as its rig holds it.
engine::Vector3 ViewCameraAt() {
  VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
  VORN::CameraRigController* rig = cam ? cam->GetRigController() : nullptr;
  if (!rig) return engine::Vector3(-1e9f, 0, 0);
  engine::VirtualCamera* view = nullptr;
  switch (rig->curCameraMode()) {
    case VORN::eCameraMode::QUARTER: view = rig->quaterModeCamera(); break;
    case VORN::eCameraMode::GROUP: view = rig->groupModeCamera(); break;
    case VORN::eCameraMode::FREE: view = rig->freeModeCamera(); break;
    case VORN::eCameraMode::DEFAULT: break;
  }
  return view ? view->transform()->position() : engine::Vector3(-1e9f, 0, 0);
}

// A revived hero plays its revival; the camera cuts to a revived leader,
// not to a revived follower nor to a hero made anew in new clothes; placing
// the party after a move cuts the camera to the arrival point.
TEST_F(Party, ARevivedLeaderPlaysItsRevivalAndTheCameraCutsToIt) {
  VORN::CameraRigController::RegisterAsset();  // the world camera's rig, as the boot registers it
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  Open({{11, 1, 100}, {12, 2, 100}});
  ASSERT_TRUE(Create());
  ASSERT_NE(VORN::CameraManager::camWorldMain()->GetRigController(), nullptr);
  const struct {
    const char* name;
    int32_t slot;
    bool revive;
    bool cameraCuts;
  } cases[] = {{"a revived follower", 1, true, false},
               {"the leader in new clothes", 0, false, false},
               {"the revived leader", 0, true, true}};
  const engine::Vector3 away(50, 0, 50);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zone->DisappearMyPawn(zone->UserSlotPawn(c.slot));
    VORN::CameraManager::camWorldMain()->ForceCameraPosition(away, engine::Quaternion::identity());
    zone->AppearMyPawn(dm->UserPawnDatas()[c.slot], c.revive);  // the slot data's request
    pawns->AnswerRents();
    BasePawn* made = zone->UserSlotPawn(c.slot);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dynamic_cast<FakePawn*>(made)->revive, c.revive);
    EXPECT_LT((ViewCameraAt() - (c.cameraCuts ? made->transform()->position() : away)).magnitude(), 1e-3f);
  }
  zone->ResetTeamPosition({2, 0, 3}, 90.0f);  // as a move within the map places the party
  const engine::Vector3 view = ViewCameraAt();
  EXPECT_LT(std::hypot(view.x - 2.0f, view.z - 3.0f), 1e-3f) << "placing the party cuts the camera to the arrival point";
}

TEST_F(Party, APawnThatArrivesAfterItsSlotChangedHeroGoesBack) {
  Open({{11, 1, 100}});
  ASSERT_TRUE(Create());
  zone->AppearMyPawn(dm->UserPawnDatas()[0], false);
  // The slot gets another hero while the pawn loads.
  auto other = std::make_shared<VORN::cUserPawnData>(7777, 11, 99, 100);
  other->SetSlot(0);
  dm->SetUserPawnData(0, other);
  const size_t before = pawns->returned.size();
  pawns->AnswerRents();
  ASSERT_EQ(pawns->returned.size(), before + 1);
  EXPECT_EQ(zone->UserSlotPawn(0)->GetTableIndex(), 1) << "the slot keeps its pawn";
}

TEST_F(Party, TheFollowersSidesFollowTheLeadersSlot) {
  Open({{11, 1, 100}, {12, 2, 100}, {13, 3, 100}});
  ASSERT_TRUE(Create());
  const struct {
    int32_t leader;
    int32_t left;
    int32_t right;
  } cases[] = {{0, 12, 13}, {1, 11, 13}, {2, 11, 12}};
  for (const auto& c : cases) {
    dm->SetLeaderUidProperty(static_cast<uint64_t>(11 + c.leader) + 5000);
    ASSERT_EQ(dm->LeaderSlotIndex(), c.leader);
    EXPECT_EQ(zone->GetLeftPawn()->GetPawnID(), c.left) << c.leader;
    EXPECT_EQ(zone->GetRightPawn()->GetPawnID(), c.right) << c.leader;
  }
  zone->UserSlotPawn(0)->transform()->SetPosition({0, 3, 0});
  EXPECT_EQ(zone->GetMyPawnHeight(), 3.0f) << "slot 0 whoever leads";
}

TEST_F(Party, AFollowerIsOverTheLimitOfItsModeOnlyBeyondIt) {
  Open({{11, 1, 100}});
  ASSERT_TRUE(Create());
  zone->UserSlotPawn(0)->transform()->SetPosition({0, 0, 0});
  const std::string key = std::to_string(dm->FamilyUid()) + "_USER_SELECT_MODE";
  Rows(VORN::TableManager::contentsOpenTable(),
       R"([{"CONTENTS_INDEX":28,"CONDITION_TYPE_01":"SERVER_INTEGRATION","CONDITION_VALUE_01":1}])");
  // Single-select modes use 8 (TEAM_DISTANCE_LIMITE), all-select modes 5 (TEAM_DISTANCE).
  const struct {
    eTeamSelectMode mode;
    float limit;
  } cases[] = {{eTeamSelectMode::SINGLE_SELECT, 8},
               {eTeamSelectMode::ALL_SELECT, 5},
               {eTeamSelectMode::SINGLE_SELECT_HOLDING, 8},
               {eTeamSelectMode::ALL_SELECT_HOLDING, 5}};
  for (const auto& c : cases) {
    VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::USER, key, static_cast<int32_t>(c.mode));
    ASSERT_TRUE(Run(zone->InitPawn()));
    ASSERT_EQ(zone->TeamSelectModeValue(), c.mode);
    EXPECT_FALSE(zone->IsMyFollowPawnDistanceLimitOver({c.limit, 0, 0})) << static_cast<int>(c.mode);
    EXPECT_TRUE(zone->IsMyFollowPawnDistanceLimitOver({std::nextafter(c.limit, 100.0f), 0, 0}))
        << static_cast<int>(c.mode);
  }
  // Without the system values both limits are 0: any distance above 0 is over.
  Rows(VORN::TableManager::systemValueTable(), "[]");
  ASSERT_TRUE(Run(zone->InitPawn()));
  EXPECT_FALSE(zone->IsMyFollowPawnDistanceLimitOver({0, 0, 0}));
  EXPECT_TRUE(zone->IsMyFollowPawnDistanceLimitOver({0.001f, 0, 0}));
  // No leader: never over.
  zone->ForceDisappearAllPawn(true);
  EXPECT_FALSE(zone->IsMyFollowPawnDistanceLimitOver({100, 0, 0}));
}

TEST(world_open_close_ground, TheNearestHitHorizontallyWinsTiesGoToTheFirstAndAMissIsZero) {
  // Rays straight down from (0, 10, 0) meet triangles under the origin at
  // several heights; a slanted ray meets them at several horizontal offsets.
  auto quad = [](engine::NavMeshTriangulation& m, float y, float x0) {
    const int32_t base = static_cast<int32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {{x0 - 5, y, -5}, {x0 - 5, y, 5}, {x0 + 5, y, 5}, {x0 + 5, y, -5}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  const engine::Ray down({0, 10, 0}, {0, -1, 0});
  engine::NavMeshTriangulation stacked;
  quad(stacked, 2, 0);
  quad(stacked, 1, 0);
  // Both are right under the origin (distance 0): the first triangle hit is kept.
  EXPECT_EQ(ZoneWorld::PickGroundPoint(stacked, down), engine::Vector3(0, 2, 0));

  const engine::Ray slanted({0, 10, 0}, {1, -1, 0});
  engine::NavMeshTriangulation steps;
  quad(steps, 2, 8);  // met at x = 8
  quad(steps, 5, 5);  // met at x = 5: nearer horizontally, listed second
  EXPECT_EQ(ZoneWorld::PickGroundPoint(steps, slanted), engine::Vector3(5, 5, 0));

  EXPECT_EQ(ZoneWorld::PickGroundPoint(steps, engine::Ray({100, 10, 100}, {0, -1, 0})), engine::Vector3::zero());
  // From below, the front faces turn away: no hit.
  EXPECT_EQ(ZoneWorld::PickGroundPoint(stacked, engine::Ray({0, -10, 0}, {0, 1, 0})), engine::Vector3::zero());
  // Indexes outside the vertices are skipped, not read.
  engine::NavMeshTriangulation broken = stacked;
  broken.indices = {0, 1, 99, 4, 5, 6};
  EXPECT_EQ(ZoneWorld::PickGroundPoint(broken, down), engine::Vector3(0, 1, 0));
}

// The client state's view of a party hero: what it was told to show.
class LooksView final : public VORN::IStatePlayerPawn {
 public:
  explicit LooksView(const BasePawn& pawn) : _pawn(&pawn) {}
  std::vector<std::string> looks;
  int64_t TableIndex() const override { return _pawn->GetTableIndex(); }
  void SetupBackCostume(int64_t index) override { looks.push_back("wear " + std::to_string(index)); }
  void ClearBackCostume(bool isUnEquip) override { looks.push_back(isUnEquip ? "take off" : "hide"); }
  void CreateWeaponRefineEffect() override { looks.push_back("refine shown"); }
  void ReturnWpnRefineEffect() override { looks.push_back("refine gone"); }

 private:
  const BasePawn* _pawn;
};

class OwnLooks : public Party {
 protected:
  static constexpr uint64_t kHero = 5011;  // the first slot's hero, table index 1
  std::shared_ptr<LooksView> views[2];
  std::shared_ptr<VORN::cCharacterData> hero;
  void SetUp() override {
    Party::SetUp();
    VORN::StateServices state = dm->Services();
    state.world = &VORN::StateWorld();  // as the boot installs it: the state finds the zone's pawns
    dm->SetServices(state);
    Open({{11, 1, 100}, {12, 2, 100}});
    ASSERT_TRUE(Create());
    for (int32_t slot = 0; slot < 2; ++slot) {
      views[slot] = std::make_shared<LooksView>(*zone->UserSlotPawn(slot));
      static_cast<FakePawn*>(zone->UserSlotPawn(slot))->stateView = views[slot];
    }
    hero = VORN::cCharacterData::Make(kHero, 1, 1);
    dm->HaveCharacterDatas().Add(kHero, hero);
  }
  void UnEquip(uint64_t uid) {
    VORN::NetPacket::C2S::sNetRecv_ItemUnEquipT reply;
    reply.CharUid = kHero;
    auto result = std::make_shared<VORN::NetPacket::sNetItemEquipResultT>();
    result->ItemUid = uid;
    result->Result = VORN::eNetResultType::SUCCESS;
    reply.Result.push_back(result);
    VORN::cInventoryData::RecvPkt_ItemUnEquip(kHero, reply, {});
  }
};

TEST_F(OwnLooks, AnUnequippedWeaponTakesItsRefineEffectOffTheHerosOwnPawnAndTheLeaderIsThatPawn) {
  hero->SetEquippedItem(VORN::eNetEquipType::WEAPON, std::make_shared<VORN::cItemData>(76, 1001, 1));
  UnEquip(76);
  ASSERT_FALSE(views[0]->looks.empty());
  EXPECT_EQ(views[0]->looks.front(), "refine gone");
  EXPECT_EQ(std::count(views[0]->looks.begin(), views[0]->looks.end(), "refine gone"), 1);
  EXPECT_TRUE(views[1]->looks.empty()) << "another hero's pawn";
  EXPECT_EQ(zone->LeaderPawn(), views[0].get()) << "the leader is read through its hero's own view";
}

TEST_F(OwnLooks, AnEquipmentReplyDressesTheHerosPawnInTheBackCostumeItStillWears) {
  using VORN::eNetEquipType;
  hero->SetEquippedItem(eNetEquipType::BACK, std::make_shared<VORN::cItemData>(77, 3000, 1));
  hero->SetEquippedItem(eNetEquipType::ARMOR, std::make_shared<VORN::cItemData>(78, 2001, 1));
  UnEquip(78);
  EXPECT_EQ(views[0]->looks, std::vector<std::string>{"wear 3000"}) << "the armour left, the back costume stays";
  EXPECT_TRUE(views[1]->looks.empty()) << "another hero's pawn";
  UnEquip(77);
  ASSERT_FALSE(views[0]->looks.empty());
  EXPECT_EQ(views[0]->looks.back(), "take off");
  EXPECT_EQ(std::count(views[0]->looks.begin(), views[0]->looks.end(), "wear 3000"), 1);

  const size_t before = views[0]->looks.size();
  zone->SetEquipBackCostume(kHero + 100);  // not an own hero
  EXPECT_EQ(views[0]->looks.size(), before);
  EXPECT_TRUE(views[1]->looks.empty());
}

class world_open_close_picking : public Party {};

TEST_F(world_open_close_picking, AMissDropsThePickedTargetOnlyWithGroundTouchOn) {
  Open({{11, 1, 100}});
  ASSERT_TRUE(Create());
  windows->loaded["UIPanel_RunMain"] = true;
  FakePawn* monster = MakePawn(30, ePawnType::MONSTER);
  zone->AddMonsterPawn(30, monster);
  using G = VORN::eOptionGameSetting;
  const struct {
    int32_t options;
    bool keepsTarget;
  } cases[] = {{0, true}, {static_cast<int32_t>(G::GROUND_TOUCH_ON), false}};
  for (const auto& c : cases) {
    dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING, c.options);
    zone->SetPickingTargetPawn(monster);
    // The screen's corner looks far past the field: no triangle is met.
    bus->OnInputPicking(engine::Vector2(0, 0));
    EXPECT_EQ(zone->PickingTargetPawn() == monster, c.keepsTarget) << c.options;
  }
}

TEST_F(world_open_close_picking, AGroundTapInATownStopsHuntingWhateverTheKeepOption) {
  Open({{11, 1, 100}});
  ASSERT_TRUE(Create());
  windows->loaded["UIPanel_RunMain"] = true;
  auto* cam = VORN::CameraManager::camWorldMain();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(cam->Camera(), nullptr);
  // The camera looks down at 45 degrees from (0, 30, -30): the screen's centre meets the origin.
  const engine::Vector2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
  using A = VORN::eOptionAutoManual;
  const struct {
    VORN::eNetAreaType area;
    bool keepOption;
    bool huntingAfter;
  } cases[] = {{VORN::eNetAreaType::ZONE_FIELD, false, false},
               {VORN::eNetAreaType::ZONE_FIELD, true, true},
               {VORN::eNetAreaType::ZONE_CITY, true, false}};
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                         static_cast<int32_t>(VORN::eOptionGameSetting::GROUND_TOUCH_ON));
  for (const auto& c : cases) {
    dm->SetCurMapAreaType(c.area);
    dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL,
                                           c.keepOption ? static_cast<int32_t>(A::MANUALMOVE_KEEP_AUTOSTATE_ON) : 0);
    dm->UserAutoHunting().SetValue(true);
    bus->OnInputPicking(engine::Vector2(centre.x, centre.y));
    EXPECT_EQ(dm->UserAutoHunting().Value(), c.huntingAfter) << static_cast<int>(c.area) << " " << c.keepOption;
  }
}

// The marker stands where the ground was tapped while the leader walks
// there and goes out when the walk ends; a tap at the leader's feet starts
// no walk and leaves no marker behind; a tap while the leader's pawn is
// being made is not taken: no marker, and no walk once the pawn is there.
TEST_F(world_open_close_picking, AGroundTapShowsTheMarkerAtThePointUntilTheWalkEnds) {
  engine::AssetCatalogue::RegisterTemplate("FX_UI_Picking", [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetMaxParticles(10);
    ps->emission().rateOverTime.constantMax = 10.0f;
    ps->SetDuration(0.5f);
    ps->SetStartLifetime(0.25f);
    ps->SetLoop(false);
    root.AddComponent<VORN::FxEntry_Picking>();
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  Open({{11, 1, 100}});
  ASSERT_TRUE(Create());
  windows->loaded["UIPanel_RunMain"] = true;
  zone->InitFx();
  ASSERT_TRUE(TickUntil([this] { return zone->fxFactory() && zone->fxFactory()->FloorPickingFx(); }));
  VORN::FxEntry* marker = zone->fxFactory()->FloorPickingFx();
  EXPECT_FALSE(marker->gameObject()->activeSelf()) << "hidden until a tap";
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                         static_cast<int32_t>(VORN::eOptionGameSetting::GROUND_TOUCH_ON));
  BasePawn* leader = zone->GetLeaderPawn();
  ASSERT_NE(leader, nullptr);
  engine::Camera* camera = VORN::CameraManager::camWorldMain()->Camera();
  // Where the screen shows a point of the ground.
  const auto tapAt = [this, camera](const engine::Vector3& ground) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(ground);
    bus->OnInputPicking(engine::Vector2(screen.x, screen.y));
  };
  const struct {
    const char* name;
    engine::Vector3 leaderAt, tapped;
    bool walks, leaderBeingMade;
  } cases[] = {{"a walk stopped", {0, 0, 0}, {4, 0, 3}, true, false},
               {"at the leader's feet", {2, 0, 2}, {2, 0, 2}, false, false},
               {"the leader being made", {0, 0, 0}, {4, 0, 3}, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.leaderBeingMade) {
      // The leader re-made (a change of clothes): its slot waits on the rent.
      zone->DisappearMyPawn(zone->GetLeaderPawn());
      zone->AppearMyPawn(dm->UserPawnDatas()[0], false);
      ASSERT_EQ(zone->GetLeaderPawn(), nullptr);
    } else {
      leader->transform()->SetPosition(c.leaderAt);
    }
    Tick();
    tapAt(c.tapped);
    Tick(2);
    if (c.leaderBeingMade) {
      EXPECT_FALSE(marker->gameObject()->activeSelf());
      pawns->AnswerRents();
      ASSERT_TRUE(TickUntil([this] { return zone->GetLeaderPawn() != nullptr; }));
      Tick(2);
      EXPECT_EQ(wm->IsAutoMoveTrigger(), VORN::WorldManager::AUTO_MOVE_TYPE::None) << "no late walk";
    }
    if (c.walks) {
      ASSERT_TRUE(marker->gameObject()->activeSelf());
      EXPECT_LT((marker->transform()->position() - c.tapped).magnitude(), 0.3f) << "at the tapped point";
      EXPECT_EQ(wm->IsAutoMoveTrigger(), VORN::WorldManager::AUTO_MOVE_TYPE::NoneTarget);
      Tick(60);
      EXPECT_TRUE(marker->gameObject()->activeSelf()) << "it loops while the walk goes on";
      wm->LeaderMoveStop();
    }
    EXPECT_TRUE(TickUntil([marker] { return !marker->gameObject()->activeSelf(); }, 120));
  }
}

}  // namespace
}  // namespace worldtest
