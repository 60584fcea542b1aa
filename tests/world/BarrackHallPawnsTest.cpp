// The barrack hall as the running client has it: opened by the modes'
// worlds from the client content's scene, its start heroes and slot heroes
// built from the content's base pawn, and touched through the input system
// (a scripted finger on the hero's screen point: pick ray, click, zoom-in).
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/SceneDocument.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldSeams.h"
#include "world/worlds/BarrackHallWorld.h"

namespace {

using VORN::WORLD_BarrackHall_01;

// The whole file is read as raw bytes. A missing file throws with its relative path, so the set-up
// stops there and does not go on to parse empty text.
std::string ReadClientContent(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/client/content/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("missing client content " + relative);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each test starts with the hall open and no start heroes in it. Tests build the heroes they need
// with BuildStartHeroes, then speak to the hall through the bus, the scripted finger or the world
// calls, and read the result back from `hall`.
class HallPawns : public worldtest::WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    VORN::GameServices services;
    services.windows = windows;
    VORN::GameServices::Set(services);
    // The timeout is a static setting, shortened here so that a hero that cannot be built is given
    // up after half a second. TearDown puts the default back, or later tests would inherit the
    // short one.
    WORLD_BarrackHall_01::SetBuildTimeoutSeconds(0.5f);
    Rows(VORN::TableManager::characterBasicTable(),
         R"([{"CHARACTER_INDEX":1001,"CLO_COSTUME_INDEX":11001,"CHARACTER_CODE":"Doduv"},
             {"CHARACTER_INDEX":1002,"CLO_COSTUME_INDEX":11002,"CHARACTER_CODE":"Nix"},
             {"CHARACTER_INDEX":1003,"CLO_COSTUME_INDEX":11003,"CHARACTER_CODE":"Rakib"},
             {"CHARACTER_INDEX":1009,"CLO_COSTUME_INDEX":11009,"CHARACTER_CODE":"Echella"}])");
    // Each character leads to a costume row, its mesh key and then an asset name. 1001, 1002 and
    // 1003 all end at HallHero; 1009 ends at HallGone, for which no template is registered below,
    // so 1009 is the hero whose build fails.
    Rows(VORN::TableManager::costumeBasicTable(),
         R"([{"COSTUME_INDEX":11001,"CHARACTER_INDEX":1001,"MESH_ASSETKEY_01":"MESH_HALL_A","PAWN_NAME_01":"Pawn_A"},
             {"COSTUME_INDEX":11002,"CHARACTER_INDEX":1002,"MESH_ASSETKEY_01":"MESH_HALL_A","PAWN_NAME_01":"Pawn_A"},
             {"COSTUME_INDEX":11003,"CHARACTER_INDEX":1003,"MESH_ASSETKEY_01":"MESH_HALL_A","PAWN_NAME_01":"Pawn_A"},
             {"COSTUME_INDEX":11009,"CHARACTER_INDEX":1009,"MESH_ASSETKEY_01":"MESH_HALL_GONE","PAWN_NAME_01":"Pawn_A"}])");
    Rows(VORN::TableManager::assetTable(), R"([{"ASSETKEY":"MESH_HALL_A","ASSET_NAME":"HallHero"},
                                               {"ASSETKEY":"MESH_HALL_GONE","ASSET_NAME":"HallGone"}])");
    // The client's base pawn document; the model is a bare pawn model.
    std::string error;
    auto base = engine::SceneDocument::Parse(ReadClientContent("Templates/PC_CommonBase_00.json"), error);
    ASSERT_TRUE(base) << error;
    // The lambda holds its own copy of the parsed document, because `base` is gone when SetUp
    // returns while the template is built from for the rest of the test.
    engine::AssetCatalogue::RegisterTemplate("PC_CommonBase_00",
                                             [d = *base](engine::GameObject& root) { d.BuildInto(root); });
    engine::AssetCatalogue::RegisterTemplate("HallHero_L1_Skin", [](engine::GameObject& root) {
      root.AddComponent<VORN::PawnModel>();
    });
    for (const char* scene : {"WORLD_BarrackHall_01", "MAP_BarrackHall_01"}) {
      const std::string key = std::string("Scenes/") + scene;
      engine::AssetCatalogue::RegisterText(key, ReadClientContent(key + ".json"));
      engine::SceneContent::Register(scene, key);
    }
    // This comes after all the templates and scene texts are registered and before the hall opens,
    // which is the first thing here to load any of them.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    ASSERT_TRUE(Run(worlds.OpenBarrackHall()));
    // The world exists only once the opening has run to its end, so the pointer is fetched after
    // it and checked before a test can use it.
    hall = Arvelin::BaseWorldManager::GetWorld<WORLD_BarrackHall_01>();
    ASSERT_NE(hall, nullptr);
    Tick();
  }
  void TearDown() override {
    WORLD_BarrackHall_01::SetBuildTimeoutSeconds(WORLD_BarrackHall_01::kDefaultBuildTimeoutSeconds);
    // A script may still hold touches when a test ends early. Clearing it keeps a leftover finger
    // out of the next test.
    engine::input::InputScript::Clear();
    WorldTest::TearDown();
  }
  // The position counts up for every index, built or not. {1001, 1009, 1003} asks for positions 0,
  // 1 and 2, so 1003 stands at position 2 even though 1009 fails.
  void BuildStartHeroes(std::initializer_list<int64_t> indexes) {
    int32_t position = 0;
    for (int64_t index : indexes) {
      const std::string model = index == 1009 ? "HallGone" : "HallHero";
      ASSERT_TRUE(Run(worlds.MakeDressRoomCharacter(model, "Pawn_A", "", index, position++)));
    }
  }
  // The uid is the key in the owned heroes and the table index picks the rows. The returned record
  // is the stored one itself, so a test can hand it to a slot click.
  std::shared_ptr<VORN::cCharacterData> Hero(uint64_t uid, int64_t index) {
    auto hero = std::make_shared<VORN::cCharacterData>();
    hero->SetUid(uid);
    hero->SetTableIndex(index);
    dm->HaveCharacterDatas().Set(uid, hero);
    return hero;
  }
  // A finger on the screen for `hold` seconds at the hero's point.
  void Tap(int64_t index, double hold = 0.1) {
    // The point is asked for anew at each tap, because a zoom changes the view and with it the
    // place of the hero on the screen. An empty result means there is no point to touch.
    const auto at = hall->StartHeroScreenPoint(index);
    ASSERT_TRUE(at.has_value()) << index;
    engine::input::InputScript().TouchBegin(0, *at).Wait(hold).TouchEnd(0, *at);
    // The frames cover the hold, rounded down, and four more in which the lifted finger and the
    // click that follows are handled.
    Tick(static_cast<int>(hold / kDt) + 4);
  }
  std::vector<std::pair<int32_t, int64_t>> Zooms() const { return zooms; }
  // Only zooms after this call are recorded, so it belongs before the first tap. Each entry pairs
  // the hero's start position, counted from 0, with its table index: 1002 built second gives {1,
  // 1002}.
  void RecordZooms() {
    subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cBarrackCameraZoomIn>(
                       VORN::eEventType::BARRACK_CAMERA_ZOOMIN)
                       .Subscribe([this](const std::shared_ptr<VORN::cBarrackCameraZoomIn>& e) {
                         zooms.emplace_back(e->_zoomNumber, e->_characterIndex);
                       }));
  }

  VORN::WorldGameWorlds worlds;
  WORLD_BarrackHall_01* hall = nullptr;
  std::vector<std::pair<int32_t, int64_t>> zooms;
};

TEST_F(HallPawns, TheHallOpensFromItsSceneAndBuildsEachStartHeroUnderItsAnchorAFailedOneLeavesNothing) {
  EXPECT_NE(VORN::CameraManager::camBarrackMain(), nullptr) << "the hall's camera under the barrack name";
  EXPECT_EQ(hall->TmStartBarrackCharacterPositions().size(), 3u);
  EXPECT_EQ(hall->CharacterCameraList().size(), 3u);
  // The failing hero sits in the middle on purpose of the check: the list closes the gap, so 1003
  // is entry 1, while the anchors do not, so it stands under anchor 2. List index and anchor index
  // are therefore not interchangeable.
  BuildStartHeroes({1001, 1009, 1003});
  ASSERT_EQ(worlds.StartCharacterCount(), 2);
  const auto& list = hall->StartBarrackCharacterList();
  EXPECT_EQ(list[0]->TableIndex(), 1001);
  EXPECT_EQ(list[1]->TableIndex(), 1003);
  EXPECT_EQ(list[0]->transform()->parent(), hall->TmStartBarrackCharacterPositions()[0].Get());
  EXPECT_EQ(list[1]->transform()->parent(), hall->TmStartBarrackCharacterPositions()[2].Get());
  EXPECT_EQ(list[0]->gameObject()->layer(), VORN::Consts::LAYER_INDEX_CHARACTER);
  EXPECT_TRUE(hall->IsModelLoadComplete());
  EXPECT_EQ(hall->TmStartBarrackCharacterPositions()[1]->childCount(), 0) << "the failed hero was taken down";

  // The Ref reads false once its object is destroyed. With it the test tells a pawn that is really
  // gone from one that was merely dropped from the list.
  engine::Ref<VORN::PlayerPawn> first = list[0];
  worlds.InitStartBarrackCharacterList();
  Tick();
  EXPECT_EQ(worlds.StartCharacterCount(), 0);
  EXPECT_FALSE(first) << "the start heroes are destroyed";
}

TEST_F(HallPawns, TheTeamFillsItsSlotsAndASlotChangeReusesAHiddenHeroOrEmptiesTheSlot) {
  auto doduv = Hero(7001, 1001);
  auto nix = Hero(7002, 1002);
  // The first number is the uid by which a slot finds its hero. 7001 and 7002 were stored above;
  // 7777 was not, so slot 1 stays empty although its index 1003 has table rows.
  dm->SetUserPawnData(0, std::make_shared<VORN::cUserPawnData>(7001, 11, 1001, 100));
  dm->SetUserPawnData(1, std::make_shared<VORN::cUserPawnData>(7777, 12, 1003, 100));  // no such hero: skipped
  dm->SetUserPawnData(2, std::make_shared<VORN::cUserPawnData>(7002, 13, 1002, 100));
  ASSERT_TRUE(Run(worlds.MakeBarrackHallTeamChar()));
  // This is a reference to the hall's own slots, so the checks further down see each change
  // without asking again.
  const auto& slots = hall->BarrackCharacters();
  ASSERT_TRUE(slots[0] && slots[2]);
  EXPECT_FALSE(slots[1]);
  EXPECT_EQ(slots[0]->TableIndex(), 1001);
  EXPECT_EQ(slots[2]->TableIndex(), 1002);
  EXPECT_EQ(slots[2]->transform()->parent()->name(), "TM_BarrackCharacterPos_2");

  // Nix moves to slot 0: built anew, Doduv hidden for reuse.
  engine::Ref<VORN::PlayerPawn> doduvPawn = slots[0];
  bus->OnBarrackTeamSlotClick(0, nix);
  // A new pawn takes several frames to build, so the test waits for it. The slot is tested before
  // its index is read, as it may be empty meanwhile.
  ASSERT_TRUE(TickUntil([&] { return slots[0] && slots[0]->TableIndex() == 1002; }));
  ASSERT_TRUE(doduvPawn);
  EXPECT_FALSE(doduvPawn->gameObject()->activeSelf());
  // The hidden heroes are kept by table index. A count of 1 means the pawn is parked and can be
  // reused, 0 that it is out in a slot.
  EXPECT_EQ(hall->PawnFoctory().count(1001), 1u);
  // Doduv back into slot 1: the hidden pawn itself, on the slot's anchor.
  bus->OnBarrackTeamSlotClick(1, doduv);
  // There is no tick between the click and this check: a parked pawn returns within the call
  // itself, unlike a newly built one. Comparing the pointers shows that it is the same object and
  // not a second Doduv.
  ASSERT_EQ(slots[1].Get(), doduvPawn.Get());
  EXPECT_TRUE(doduvPawn->gameObject()->activeSelf());
  EXPECT_EQ(doduvPawn->transform()->parent()->name(), "TM_BarrackCharacterPos_1");
  EXPECT_EQ(doduvPawn->transform()->localPosition(), engine::Vector3{});
  EXPECT_EQ(hall->PawnFoctory().count(1001), 0u);
  // No hero: the slot empties into the hidden ones.
  bus->OnBarrackTeamSlotClick(1, nullptr);
  EXPECT_FALSE(slots[1]);
  EXPECT_EQ(hall->PawnFoctory().count(1001), 1u);
  // A hero that cannot be built empties its slot once the build gives up.
  auto gone = Hero(7009, 1009);
  bus->OnBarrackTeamSlotClick(0, gone);
  // Slot 0 held Nix until this click. The limit of 120 leaves room for the half-second build
  // timeout to run out.
  ASSERT_TRUE(TickUntil([&] { return !slots[0]; }, 120));
  bus->OnCallEvent(VORN::eEventType::BARRACK_CHARACTER_DESTROY);
  // The store is empty at once, but the pawns themselves are checked only after a further tick,
  // when their destruction has taken effect.
  EXPECT_TRUE(hall->PawnFoctory().empty());
  Tick();
  EXPECT_FALSE(doduvPawn) << "event 34 destroys the hidden heroes";
}

TEST_F(HallPawns, ATapZoomsInALongDragDoesNotAndATapOnAHeroNotStartingGivesNoZoom) {
  BuildStartHeroes({1001, 1002, 1003});
  RecordZooms();
  // Each test here that uses a finger switches the hall's touch on with this event before its
  // first touch.
  bus->OnBarrackCameraTouchActive(true);
  Tap(1002, 0.8);
  EXPECT_TRUE(Zooms().empty()) << "a drag over half a second is no tap";
  Tap(1002);
  ASSERT_EQ(Zooms(), (std::vector<std::pair<int32_t, int64_t>>{{1, 1002}}));
  EXPECT_EQ(hall->BarrackCameraState(), WORLD_BarrackHall_01::eCameraState::ZOOMIN);
  // The view is chosen by priority: the picked hero's camera is raised to 1 and the start camera
  // lies at 0. Camera 1 belongs to 1002 because it was built at position 1.
  EXPECT_EQ(hall->CharacterCameraList()[1]->priority(), 1);
  EXPECT_EQ(hall->BarrackStartCamera()->priority(), 0);
  // Zoomed in, the heroes turn under the finger; a tap on another moves the zoom.
  Tap(1003);
  EXPECT_EQ(Zooms().back(), (std::pair<int32_t, int64_t>{2, 1003}));
  EXPECT_EQ(hall->CurSelectedPawn()->TableIndex(), 1003);
  // The picked hero's index is not among the start heroes: ignored.
  bus->OnBarrackCharacterZoomIn(-1, 5555);
  EXPECT_EQ(hall->CurSelectedPawn()->TableIndex(), 1003);
  EXPECT_EQ(hall->CharacterCameraList()[2]->priority(), 1);
}

// Zoomed in, one finger turns the hero and leaves the camera; zoomed out it
// turns the camera again and leaves the hero.
TEST_F(HallPawns, AZoomedStartHeroTurnsUnderOneFingerAndTheZoomOutGivesTheFingerBackToTheCamera) {
  BuildStartHeroes({1001, 1002});
  bus->OnBarrackCameraTouchActive(true);
  Tap(1001);
  ASSERT_EQ(hall->BarrackCameraState(), WORLD_BarrackHall_01::eCameraState::ZOOMIN);
  VORN::PlayerPawn* hero = hall->CurSelectedPawn();
  ASSERT_TRUE(hero && hero->TableIndex() == 1001);
  // The finger goes down on the hero and moves by `dx` in each frame, so drag(3.0f, 6) covers 18
  // units. The script waits frames + 1 times; the other three ticks let the release be handled.
  const auto drag = [&](float dx, int frames) {
    const auto from = hall->StartHeroScreenPoint(1001);
    ASSERT_TRUE(from.has_value());
    engine::Vector2 at = *from;
    engine::input::InputScript script;
    script.TouchBegin(0, at);
    for (int i = 0; i < frames; ++i) {
      at.x += dx;
      script.Wait(kDt).TouchMove(0, at);
    }
    script.Wait(kDt).TouchEnd(0, at);
    Tick(frames + 4);
  };
  const auto yaw = [&] { return hero->transform()->rotation().eulerAngles().y; };
  const float heroBefore = yaw();
  // Both angles are read after the zoom-in, so a turn made by the tap or the zoom does not count
  // as the drag's.
  const float cameraBefore = hall->StoredCamAngle();
  drag(3.0f, 6);
  EXPECT_GT(std::abs(yaw() - heroBefore), 0.01f) << "the zoomed hero turns";
  EXPECT_FLOAT_EQ(hall->StoredCamAngle(), cameraBefore) << "the camera stays";

  bus->OnBarrackCharacterZoomOut();
  Tick(2);
  // The hero's angle is taken again once the zoom-out has had two frames, so that whatever the
  // zoom-out does to the hero is not blamed on the second drag.
  const float heroAfter = yaw();
  drag(3.0f, 6);
  EXPECT_FLOAT_EQ(yaw(), heroAfter) << "zoomed out, the hero stays";
  // The zoom-out resets the stored angle to 0, so any other value here comes from the drag just
  // made.
  EXPECT_NE(hall->StoredCamAngle(), 0.0f) << "zoomed out, the camera turns";
}

// A window over the hero takes the tap: a panel and its button both under
// the finger count as the UI, a single graphic does not.
TEST_F(HallPawns, ATapOnAWindowOverAHeroSelectsNothing) {
  BuildStartHeroes({1001, 1002});
  RecordZooms();
  bus->OnBarrackCameraTouchActive(true);
  const auto at = hall->StartHeroScreenPoint(1002);
  ASSERT_TRUE(at.has_value());
  engine::GameObject* canvasObject = engine::GameObject::Create("HallTestCanvas");
  canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(10);
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  const auto graphic = [&](engine::Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({300.0f, 300.0f});
    // The offset is the tap point minus the parent's position, which puts each graphic under the
    // finger. The button's parent is the panel, already at that point, so its own offset comes out
    // as about (0, 0).
    const engine::Vector3 base = parent->position();
    rect->SetAnchoredPosition({at->x - base.x, at->y - base.y});
    go->AddComponent<engine::Image>();
    return go;
  };
  engine::GameObject* panel = graphic(canvasObject->transform(), "Panel");
  engine::GameObject* button = graphic(panel->transform(), "Button");
  // Two hits must be there before the tap. Otherwise the tap could select nothing for another
  // reason, or the window rule would not be tried at all.
  ASSERT_EQ(engine::EventSystem::RaycastAll(*at).size(), 2u);
  Tap(1002);
  EXPECT_TRUE(Zooms().empty()) << "the window took the tap";
  EXPECT_EQ(hall->CurSelectedPawn(), nullptr);
  // The button has to be gone before the next tap begins. Its panel stays, which leaves exactly
  // one graphic over the hero.
  engine::Object::DestroyImmediate(button);
  Tap(1002);
  EXPECT_EQ(Zooms(), (std::vector<std::pair<int32_t, int64_t>>{{1, 1002}})) << "one graphic alone is no window";
}

TEST_F(HallPawns, DraggingTurnsTheStartViewWithinEightDegreesAndKeepsTheTurnBetweenDrags) {
  BuildStartHeroes({1001});
  bus->OnBarrackCameraTouchActive(true);
  auto drag = [](float dx, int frames) {
    engine::Vector2 at{100.0f, 100.0f};
    engine::input::InputScript script;
    script.TouchBegin(0, at);
    for (int i = 0; i < frames; ++i) {
      at.x += dx;
      script.Wait(kDt).TouchMove(0, at);
    }
    script.Wait(kDt).TouchEnd(0, at);
    Tick(frames + 4);
  };
  // Ten units to the right turn the view by a positive angle well short of the limit, which leaves
  // room for the second drag to add to it.
  drag(2.0f, 5);
  const float first = hall->StoredCamAngle();
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 8.0f);
  drag(2.0f, 5);
  EXPECT_GT(hall->StoredCamAngle(), first) << "the second drag goes on from the first";
  // 30 steps of 400 make 12000 units, far past the limit, so the angle must stop at exactly 8. The
  // way back has 60 steps, as it crosses the full range from 8 to -8.
  drag(400.0f, 30);
  EXPECT_FLOAT_EQ(hall->StoredCamAngle(), 8.0f);
  drag(-400.0f, 60);
  EXPECT_FLOAT_EQ(hall->StoredCamAngle(), -8.0f);
  bus->OnBarrackChangeCamera("BARRACK_START");
  EXPECT_FLOAT_EQ(hall->StoredCamAngle(), -8.0f) << "only the zoom-out resets the kept turn";
}

TEST_F(HallPawns, ClosingTwoFingersReturnsToTheStartViewAndSpreadingThemDoesNot) {
  BuildStartHeroes({1001});
  bus->OnBarrackCameraTouchActive(true);
  // The hall must leave the start view first, or a return to it could not be seen.
  bus->OnBarrackChangeCamera("BARRACK_MAIN");
  auto pinch = [](float from, float to) {
    engine::input::InputScript script;
    script.TouchBegin(0, {100.0f, 100.0f}).Wait(kDt).TouchBegin(1, {100.0f + from, 100.0f});
    // One finger rests and the other moves in four even steps. Closing from 300 to 100 gives
    // distances of 250, 200, 150 and 100, one per frame.
    for (int i = 1; i <= 4; ++i) script.Wait(kDt).TouchMove(1, {100.0f + from + (to - from) * i / 4, 100.0f});
    script.Wait(kDt).TouchEnd(1, {100.0f + to, 100.0f}).TouchEnd(0, {100.0f, 100.0f});
    Tick(10);
  };
  // Spreading is tried first because it must leave the state at MAIN; the closing pinch ends in
  // START, from where the check would prove nothing.
  pinch(100.0f, 300.0f);
  EXPECT_EQ(hall->BarrackState(), WORLD_BarrackHall_01::eBarrackState::MAIN);
  pinch(300.0f, 100.0f);
  EXPECT_EQ(hall->BarrackState(), WORLD_BarrackHall_01::eBarrackState::START);
}

}  // namespace
