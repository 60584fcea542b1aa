// The dress room on a field with the running client's pool: the hero it
// shows is rented from the field's pool and given back when replaced or
// closed (and stays pooled), the window gets the hero and a completion, the
// field's effects go off while it is shown, stances switch fight mode, and
// touches turn the hero and pinch the zoom within 0..1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Mathf.h"
#include "engine/input/InputScript.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnModel.h"
#include "shell/Cameras.h"
#include "shell/Consts.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tests/world/WorldTestSupport.h"
#include "tests/world/fakes/SideMapWindows.h"
#include "world/zone/SideMaps.h"
#include "world/zone/ZonePawnFactoryOps.h"

namespace {

using VORN::MAP_DressRoom_01;

std::string ReadDressRoomContent(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/client/content/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("missing client content " + relative);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stage stands far from the field at x = 100; the world camera looks at
// it from 4 m in front.
constexpr float kStageX = 100.0f;

class DressRoomStage : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    VORN::GameServices services;
    services.windows = sideWindows;
    VORN::GameServices::Set(services);
    VORN::ZonePawnOps::Set(std::make_shared<VORN::FactoryZonePawnOps>());
    Rows(VORN::TableManager::characterBasicTable(),
         R"([{"CHARACTER_INDEX":1001,"CLO_COSTUME_INDEX":11001,"CHARACTER_CODE":"Doduv"},
             {"CHARACTER_INDEX":1002,"CLO_COSTUME_INDEX":11002,"CHARACTER_CODE":"Nix"},
             {"CHARACTER_INDEX":1009,"CLO_COSTUME_INDEX":11009,"CHARACTER_CODE":"Echella"}])");
    Rows(VORN::TableManager::costumeBasicTable(),
         R"([{"COSTUME_INDEX":11001,"CHARACTER_INDEX":1001,"MESH_ASSETKEY_01":"MESH_DRESS_A","PAWN_NAME_01":"PC_CommonBase_00"},
             {"COSTUME_INDEX":11002,"CHARACTER_INDEX":1002,"MESH_ASSETKEY_01":"MESH_DRESS_A","PAWN_NAME_01":"PC_CommonBase_00"},
             {"COSTUME_INDEX":11009,"CHARACTER_INDEX":1009,"MESH_ASSETKEY_01":"MESH_DRESS_GONE","PAWN_NAME_01":"PC_CommonBase_00"},
             {"COSTUME_INDEX":21002,"CHARACTER_INDEX":1002,"MESH_ASSETKEY_01":"MESH_SWORD","PAWN_NAME_01":"Sword"}])");
    Rows(VORN::TableManager::assetTable(), R"([{"ASSETKEY":"MESH_DRESS_A","ASSET_NAME":"DressHero"},
                                               {"ASSETKEY":"MESH_SWORD","ASSET_NAME":"WPN_Sword_01"}])");
    Rows(VORN::TableManager::stanceBasicTable(), R"([{"STANCE_INDEX":5,"STANCE_CODE":"Sword"}])");
    std::string error;
    auto base = engine::SceneDocument::Parse(ReadDressRoomContent("Templates/PC_CommonBase_00.json"), error);
    ASSERT_TRUE(base) << error;
    engine::AssetCatalogue::RegisterTemplate("PC_CommonBase_00",
                                             [d = *base](engine::GameObject& root) { d.BuildInto(root); });
    engine::AssetCatalogue::RegisterTemplate("DressHero_L1_Skin", [](engine::GameObject& root) {
      root.AddComponent<engine::Animator>();
      auto* model = root.AddComponent<VORN::PawnModel>();
      engine::GameObject* neck = engine::GameObject::Create("Neck");
      neck->transform()->SetParent(root.transform(), false);
      neck->transform()->SetLocalPosition({0.0f, 1.6f, 0.0f});
      engine::GameObject* head = engine::GameObject::Create("Head");
      head->transform()->SetParent(neck->transform(), false);
      model->SetTmHead(head->transform());
      // The sword stance holds its weapon in the right hand.
      engine::GameObject* hand = engine::GameObject::Create("WPN Hand R");
      hand->transform()->SetParent(root.transform(), false);
      model->WeaponAttachInfos() = {
          VORN::sPawnWeaponAttachInfo{"Sword", {{"Common", {{"WPN_Sword_01", "Sword", hand->transform()}}}}}};
    });
    auto weapon = engine::SceneDocument::Parse(ReadDressRoomContent("Templates/WPN_CommonBase_00.json"), error);
    ASSERT_TRUE(weapon) << error;
    engine::AssetCatalogue::RegisterTemplate("WPN_CommonBase_00",
                                             [d = *weapon](engine::GameObject& root) { d.BuildInto(root); });
    engine::AssetCatalogue::RegisterTemplate("WPN_Sword_01_L1_Mesh", [](engine::GameObject& root) {
      root.AddComponent<engine::MeshRenderer>();
      root.AddComponent<VORN::UnitModel>();
    });
    // One controller for every stance of the heroes (it has "Fight").
    const std::string controller = ReadDressRoomContent("Controllers/PC_CommonController.json");
    for (int64_t costume : {11001, 11002})
      for (int64_t stance : {0, 5}) {
        const std::string name = VORN::AssetManager::AnimatorControllerName(costume, stance);
        ASSERT_FALSE(name.empty());
        engine::AnimatorController::RegisterJson(name, controller);
      }
    // The client's own scene of the room.
    engine::AssetCatalogue::RegisterText("Scenes/MAP_DressRoom_01", ReadDressRoomContent("Scenes/MAP_DressRoom_01.json"));
    engine::SceneContent::Register("MAP_DressRoom_01", "Scenes/MAP_DressRoom_01");
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    SetParty({{11, 1, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
    // The world camera, straight at the stage.
    engine::GameObject* cam = engine::GameObject::Create("CAM_DressRoomView");
    cam->AddComponent<engine::Camera>();
    auto* world = cam->AddComponent<VORN::WorldCamera>();
    cam->transform()->SetPosition({kStageX, 1.0f, -4.0f});
    VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, world);
    camera = cam->GetComponent<engine::Camera>();
    wm->SetSideMapLoadSeconds(0.5f);
  }
  void TearDown() override {
    engine::input::InputScript::Clear();
    WorldTest::TearDown();
  }

  MAP_DressRoom_01* Open(int64_t character, int64_t costume) {
    wm->OpenDressRoomWorld(character, costume, [this] { ++actions; });
    EXPECT_TRUE(TickUntil([this] { return !wm->IsLoadingSideMap(); }, 120));
    MAP_DressRoom_01* room = wm->DressRoom();
    EXPECT_NE(room, nullptr);
    if (room) { EXPECT_TRUE(TickUntil([room] { return room->CreateChar(); }, 120)); }
    Tick(3);
    return room;
  }
  VORN::PawnFactory* Pool() const { return zone->pawnFactory(); }
  engine::Vector2 HeroScreenPoint(const VORN::PlayerPawn* hero) const {
    const engine::Vector3 at = camera->WorldToScreenPoint(hero->transform()->position() + engine::Vector3{0.0f, 1.0f, 0.0f});
    return {at.x, at.y};
  }
  bool Fight(VORN::PlayerPawn* hero) const {
    engine::Animator* animator = hero->Model()->GetComponent<engine::Animator>();
    return animator->GetBool(VORN::Consts::ANIM_PARAM_HASH_FIGHT);
  }
  engine::GameObject* FieldFx() const {
    engine::Transform* fx = zone->coreMap()->GetPartMap(1)->transform()->Find("FX");
    return fx ? fx->gameObject() : nullptr;
  }

  std::shared_ptr<worldtest::SideMapWindows> sideWindows = std::make_shared<worldtest::SideMapWindows>();
  VORN::ZoneWorld* zone = nullptr;
  engine::Camera* camera = nullptr;
  int actions = 0;
};

TEST_F(DressRoomStage, TheHeroStandsOnTheStageTheWindowCompletesAndClosingGivesItBack) {
  ASSERT_NE(FieldFx(), nullptr);
  MAP_DressRoom_01* room = Open(1002, 11002);
  ASSERT_NE(room, nullptr);
  VORN::PlayerPawn* hero = room->CurChar();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->transform()->parent(), room->CharParent());
  EXPECT_EQ(room->CurCharIdx(), 1002);
  EXPECT_EQ(hero->TableIndex(), 1002);
  EXPECT_EQ(hero->PawnData()->ClothesCostumeIndex(), 11002);
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), room->gameObject()->scene());
  EXPECT_FALSE(FieldFx()->activeSelf()) << "the field's effects are off while the room shows";
  // The window: the hero's index and a completion that runs the action and
  // raises the room's camera.
  ASSERT_EQ(sideWindows->args["UIPanel_DressRoom"].size(), 1u);
  int64_t shown = 0;
  EXPECT_TRUE((*sideWindows->args["UIPanel_DressRoom"][0])[0].TryGet(shown));
  EXPECT_EQ(shown, 1002);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(room->DressRoomCamera()->priority(), MAP_DressRoom_01::kCameraPriority);
  // The track pitches at the hero's neck, 2 degrees above it.
  const engine::Vector3 toward = hero->Model()->TmHead()->parent()->position() - room->Track()->position();
  const float pitch = engine::Quaternion::LookRotation(toward).eulerAngles().x;
  EXPECT_NEAR(engine::Mathf::DeltaAngle(room->Track()->eulerAngles().x, pitch - 2.0f), 0.0f, 0.01f);

  engine::Ref<VORN::PlayerPawn> kept(hero);
  wm->CloseDressRoom(true, true);
  Tick(3);
  EXPECT_FALSE(room->IsShown());
  EXPECT_EQ(room->CurChar(), nullptr);
  EXPECT_TRUE(kept.IsAlive()) << "a hero given back stays in the pool";
  EXPECT_EQ(Pool()->PooledPawnCount(11002), 1u);
  EXPECT_TRUE(FieldFx()->activeSelf());
  EXPECT_NE(engine::SceneManager::GetActiveScene(), room->gameObject()->scene()) << "the field's scene is active again";
  EXPECT_EQ(sideWindows->closed, std::vector<std::string>{"UIPanel_DressRoom"});

  // Again: the pooled hero comes back on the stage.
  room = Open(1002, 11002);
  EXPECT_EQ(room->CurChar(), kept.Get());
  EXPECT_EQ(Pool()->PooledPawnCount(11002), 0u);
}

// Replaced heroes go back to the pool and survive the room; only a hero
// still on the stage when the room is switched off goes with it. Two heroes
// asked for in one frame leave one on the stage.
TEST_F(DressRoomStage, OnlyHeroesNotGivenBackAreDestroyed) {
  MAP_DressRoom_01* room = Open(1002, 11002);
  ASSERT_NE(room, nullptr);
  engine::Ref<VORN::PlayerPawn> first(room->CurChar());
  ASSERT_TRUE(first.IsAlive());
  room->CreateCharacterPawn(1001, 11001, 0);
  ASSERT_TRUE(TickUntil([room] { return room->CreateChar(); }, 120));
  engine::Ref<VORN::PlayerPawn> second(room->CurChar());
  ASSERT_TRUE(second.IsAlive());
  EXPECT_NE(second.Get(), first.Get());
  EXPECT_EQ(Pool()->PooledPawnCount(11002), 1u);

  room->gameObject()->SetActive(false);
  Tick(2);
  EXPECT_FALSE(second.IsAlive()) << "the hero on the stage goes with the room";
  EXPECT_TRUE(first.IsAlive()) << "the one given back stays pooled";
  EXPECT_EQ(Pool()->PooledPawnCount(11002), 1u);
  EXPECT_EQ(room->RentPawnCount(), 0u);

  room = Open(1002, 11002);
  ASSERT_NE(room, nullptr);
  room->CreateCharacterPawn(1001, 11001, 0);
  room->CreateCharacterPawn(1002, 11002, 0);
  ASSERT_TRUE(TickUntil([room] { return room->CreateChar(); }, 120));
  Tick(5);
  EXPECT_EQ(room->CurCharIdx(), 1002);
  int onStage = 0;
  for (engine::Transform* child : room->CharParent()->children())
    if (child->gameObject()->activeSelf() && child->GetComponent<VORN::PlayerPawn>()) ++onStage;
  EXPECT_EQ(onStage, 1) << "the earlier of two asks does not stand beside the later";
}

TEST_F(DressRoomStage, AFailedRentalLogsMarksTheRentalDoneAndStillOpensTheWindow) {
  std::vector<std::string> errors;
  engine::Log::SetSink([&errors](engine::LogType type, std::string_view message) {
    if (type == engine::LogType::Error) errors.emplace_back(message);
  });
  MAP_DressRoom_01* room = Open(1009, 11009);
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->CreateChar());
  EXPECT_EQ(room->CurChar(), nullptr);
  EXPECT_EQ(room->CurCharIdx(), 1009) << "the window opens for the hero asked for";
  EXPECT_EQ(actions, 1) << "the window opened";
  EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                         [](const std::string& e) {
                           return e.find("!!! CreateCharacterPawn : RentPawn fail : tableIndex = 1009, costumeIndex = "
                                         "11009") != std::string::npos;
                         }),
            errors.end());
  engine::Log::SetSink({});
}

TEST_F(DressRoomStage, StanceZeroIsIdleWithoutFightAndAPositiveStanceFights) {
  MAP_DressRoom_01* room = Open(1002, 11002);
  ASSERT_NE(room, nullptr);
  VORN::PlayerPawn* hero = room->CurChar();
  ASSERT_NE(hero, nullptr);
  struct sStanceCase {
    int64_t stance;
    bool fight;
  };
  for (const sStanceCase& c : {sStanceCase{5, true}, sStanceCase{0, false}, sStanceCase{5, true}}) {
    hero->SetIsFightMode(true);
    room->ChangeCharcaterStance(c.stance, 11002);
    Tick(3);
    EXPECT_EQ(Fight(hero), c.fight) << c.stance;
    if (!c.fight) { EXPECT_FALSE(hero->IsFightMode()) << "stance 0 leaves fight mode"; }
  }
  // A stance whose controller is missing leaves the last one.
  room->ChangeCharcaterStance(7, 11002);
  Tick(3);
  EXPECT_TRUE(Fight(hero));
}

// The weapons' tab arms the stage hero with the weapon picked: the weapon is
// drawn on the stage's character layer with the hero, and the hero wears
// that weapon from then on; the clothes' stance puts it away.
TEST_F(DressRoomStage, APickedWeaponIsHeldOnTheCharacterLayerAndWornByTheHero) {
  MAP_DressRoom_01* room = Open(1002, 11002);
  ASSERT_NE(room, nullptr);
  VORN::PlayerPawn* hero = room->CurChar();
  ASSERT_NE(hero, nullptr);
  room->SetupWeapon(21002, 5);
  ASSERT_TRUE(TickUntil([hero] { return !hero->Model()->Weapons().empty(); }, 120)) << "the sword never came";
  Tick(3);
  const auto weapons = hero->Model()->Weapons();
  ASSERT_EQ(weapons.size(), 1u);
  std::vector<int> layers;
  for (VORN::WeaponEquipUnit* w : weapons)
    for (engine::Renderer* r : w->gameObject()->GetComponentsInChildren<engine::Renderer>())
      layers.push_back(r->gameObject()->layer());
  EXPECT_EQ(layers, std::vector<int>{VORN::Consts::LAYER_INDEX_CHARACTER}) << "the stage's camera draws the sword";
  ASSERT_NE(hero->PawnData(), nullptr);
  EXPECT_EQ(hero->PawnData()->WeaponCostumeIndex(), 21002) << "the hero wears the weapon picked";

  room->SetupWeapon(21002, 0);
  Tick(3);
  EXPECT_TRUE(hero->Model()->Weapons().empty()) << "the clothes' stance holds no weapon";
}

// Touch: a finger on the hero turns it (to the left for a drag to the
// right); on the window's button, or beside the hero, it does not; a second
// finger stops the turning; a pinch moves the zoom, never past 0 or 1.
TEST_F(DressRoomStage, TouchesTurnTheHeroAndThePinchStaysWithinZeroAndOne) {
  MAP_DressRoom_01* room = Open(1002, 11002);
  ASSERT_NE(room, nullptr);
  VORN::PlayerPawn* hero = room->CurChar();
  ASSERT_NE(hero, nullptr);
  room->GetDressRoomUIGraphic();
  const engine::Vector2 at = HeroScreenPoint(hero);
  using engine::input::InputScript;

  struct sTouchCase {
    const char* name;
    engine::Vector2 start;
    bool turns;
  };
  const sTouchCase cases[] = {
      {"on the hero", at, true},
      {"beside the hero", {at.x + 300.0f, at.y}, false},
      {"on the window's button over the hero", at, false},
  };
  for (const sTouchCase& c : cases) {
    if (std::string(c.name).find("button") != std::string::npos) {
      sideWindows->PlaceButton(at);
    }
    hero->transform()->SetLocalRotation(engine::Quaternion::identity());
    InputScript().TouchBegin(0, c.start).Wait(0.05).TouchMove(0, {c.start.x + 40.0f, c.start.y}).Wait(0.1)
        .TouchMove(0, {c.start.x + 80.0f, c.start.y}).Wait(0.1).TouchEnd(0, {c.start.x + 80.0f, c.start.y});
    Tick(30);
    const float yaw = engine::Mathf::DeltaAngle(0.0f, hero->transform()->localEulerAngles().y);
    if (c.turns) {
      EXPECT_LT(yaw, -0.5f) << c.name;
    } else {
      EXPECT_NEAR(yaw, 0.0f, 1e-3f) << c.name;
    }
    EXPECT_FALSE(room->IsTouchRoutineRunning()) << c.name << ": lifting the finger ends it";
  }
  sideWindows->PlaceButton(sideWindows->buttonCenter);

  // Spreading two fingers zooms in up to 1; closing them back down to 0. The
  // first finger lands on the hero: only because the second stops its
  // turning can the zoom start.
  InputScript spreading;
  spreading.TouchBegin(0, {600, 360}).TouchBegin(1, {680, 360}).Wait(0.05);
  float spread = 80.0f;
  for (int i = 0; i < 30; ++i) {
    spread += 40.0f;
    spreading.TouchMove(1, {600 + spread, 360}).Wait(1.0 / 60.0);
  }
  Tick(40);
  EXPECT_FLOAT_EQ(room->PathPosition(), 1.0f);
  EXPECT_TRUE(room->IsTouchRoutineRunning());
  // The camera stands at the near end of the scene's dolly path.
  room->DressRoomCamera()->UpdateStateNow(kDt);
  EXPECT_LT(engine::Vector3::Distance(room->DressRoomCamera()->transform()->position(), {kStageX, 1.3f, -2.0f}), 1e-3f);
  InputScript closing;
  for (int i = 0; i < 40; ++i) {
    spread = std::max(1.0f, spread - 60.0f);
    closing.TouchMove(1, {600 + spread, 360}).Wait(1.0 / 60.0);
  }
  Tick(50);
  EXPECT_FLOAT_EQ(room->PathPosition(), 0.0f);
  InputScript().TouchEnd(1, {601, 360}).TouchEnd(0, {600, 360});
  Tick(5);
  EXPECT_FALSE(room->IsTouchRoutineRunning()) << "lifting the second finger ends the zoom";
}

}  // namespace
