// The barrack hall's answers to its start heroes: the register and cancel
// events keep the slots (a slot outside the three ignored), a select motion
// moves the hero's turning axis by its code's offset (twice for two) while
// the model stays in place, and the select sound plays a voice only for a
// hero not registered, then the effect after the hero's delay. The pawns
// reach the hall through the world's boot-installed answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/camera/VirtualCamera.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/GameServices.h"
#include "shell/StartGameMode.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldSeams.h"
#include "world/worlds/BarrackHallWorld.h"

namespace VORN {
// Hands out a mutable reference to the hall's own start list, so a hero added through it is one
// the hall itself works on. The reference is good only while the hall lives.
struct BarrackHallTestAccess {
  static std::vector<engine::Ref<PlayerPawn>>& StartList(WORLD_BarrackHall_01& hall) {
    return hall._startCharacterList;
  }
};
}  // namespace VORN

namespace {

using VORN::WORLD_BarrackHall_01;

// Records the sounds in call order as plain strings, so a test can compare the whole sequence at
// once, including that nothing else was played.
struct HallSounds final : VORN::IGameSound {
  std::vector<std::string> played;  // "SE name" / "VOICE name"
  void PlaySE(std::string_view name) override { played.push_back("SE " + std::string(name)); }
  void PlayVoice(std::string_view name, bool oneShot) override {
    // The oneShot flag goes into the prefix, so a voice played with it set would read "ONESHOT
    // ..." and fail a check for "VOICE ...".
    played.push_back(std::string(oneShot ? "ONESHOT " : "VOICE ") + std::string(name));
  }
};

// Builds a small hall scene by hand and fills the start list with four heroes. Tests then speak to
// the hall through the bus or through PawnWorld(), and read the answer from its getters, the
// recorded sounds and the fake windows.
class BarrackHall : public worldtest::WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    VORN::GameServices services;
    services.windows = windows;
    services.sound = sounds;
    VORN::GameServices::Set(services);
    // Four heroes have records. Canabel, Rakib and Doduv have codes the hall knows offsets or
    // delays for, while Zed stands for a code it does not know. Indices such as 555 and 999 are
    // left out on purpose by the tests that need a hero without a record.
    Rows(VORN::TableManager::characterBasicTable(),
         R"([{"CHARACTER_INDEX":101,"CHARACTER_CODE":"Canabel"},{"CHARACTER_INDEX":102,"CHARACTER_CODE":"Rakib"},
             {"CHARACTER_INDEX":103,"CHARACTER_CODE":"Doduv"},{"CHARACTER_INDEX":104,"CHARACTER_CODE":"Zed"}])");
    // The hall's scene: its views, a zoom view per start hero and the
    // slots' arrows, bound when the hall is made.
    engine::GameObject* root = engine::GameObject::Create("WORLD_BarrackHall_01");
    engine::GameObject* cameras = engine::GameObject::Create("WORLD_CAMERA");
    cameras->transform()->SetParent(root->transform(), false);
    // The number at the end of a zoom view's name is the hero's place in the start list, not a
    // table index: CAM_Character_1 belongs to the second hero, 102.
    for (const char* name : {"CAM_BarrackStart", "CAM_BarrackMain", "CAM_BarrackMake", "CAM_Character_0",
                             "CAM_Character_1", "CAM_Character_2", "CAM_Character_3"}) {
      engine::GameObject* cam = engine::GameObject::Create(name);
      cam->transform()->SetParent(cameras->transform(), false);
      // The hall writes priorities of 0 and 1, so a view that still reads 5 in a test is one the
      // hall has not touched.
      cam->AddComponent<engine::VirtualCamera>()->SetPriority(5);
    }
    for (int i = 0; i < 3; ++i) {
      engine::GameObject::Create("FX_CharacterSelectArrow_" + std::to_string(i))
          ->transform()
          ->SetParent(root->transform(), false);
      engine::Transform* seat = engine::GameObject::Create("TM_BarrackCharacterPos_" + std::to_string(i))->transform();
      seat->SetParent(root->transform(), false);
      // The seats stand at x 0, 2 and 4 with z 5. The walk tests read these numbers back to tell
      // which seat a hero ended on.
      seat->SetLocalPosition({2.0f * static_cast<float>(i), 0.0f, 5.0f});
    }
    // The sun sits below a probe that comes first under the light root.
    engine::GameObject* lights = engine::GameObject::Create("WORLD_LIGHT");
    lights->transform()->SetParent(root->transform(), false);
    engine::GameObject::Create("LIGHT_Probe")->transform()->SetParent(lights->transform(), false);
    engine::GameObject* group = engine::GameObject::Create("LIGHT_Group");
    group->transform()->SetParent(lights->transform(), false);
    engine::GameObject* sun = engine::GameObject::Create("LIGHT_Main");
    sun->transform()->SetParent(group->transform(), false);
    light = sun->AddComponent<engine::Light>();
    engine::GameObject* pos = engine::GameObject::Create("TM_BarrackCameraPos");
    pos->transform()->SetParent(cameras->transform(), false);
    engine::GameObject* main = engine::GameObject::Create("CAM_WorldMain");
    main->transform()->SetParent(pos->transform(), false);
    main->AddComponent<engine::Camera>();
    barrackCamera = main->AddComponent<VORN::WorldCamera>();
    // The hall comes after the whole tree is built, because a view, seat or arrow created later
    // would miss the binding.
    hall = root->AddComponent<WORLD_BarrackHall_01>();
    Tick();  // the first frame subscribes
    // The order fixes the list positions used by Hero() and by the zoom views: 101 is 0, 102 is 1,
    // 103 is 2 and 104 is 3.
    for (int64_t index : {101, 102, 103, 104}) StartHero(index);
  }
  // Makes a hero under the hall with a separate model child, the pair the select motion needs: the
  // hero's transform is the turning axis, and the model can be shifted against it.
  VORN::PlayerPawn* StartHero(int64_t index) {
    engine::GameObject* go = engine::GameObject::Create("Hero_" + std::to_string(index));
    go->transform()->SetParent(hall->transform(), false);
    // The height is not zero so that a motion or reset that wrongly touched y would show.
    go->transform()->SetLocalPosition({0.0f, 0.25f, 0.0f});
    auto* pawn = go->AddComponent<VORN::PlayerPawn>();
    engine::GameObject* model = engine::GameObject::Create("MODEL");
    model->transform()->SetParent(go->transform(), false);
    // The model has a height of its own, so a reset that cleared its whole local position, rather
    // than the sideways part, would be noticed.
    model->transform()->SetLocalPosition({0.0f, 0.1f, 0.0f});
    pawn->SetupModel(model->AddComponent<VORN::PawnModel>());
    pawn->ApplyTableIndex(index);
    VORN::BarrackHallTestAccess::StartList(*hall).emplace_back(pawn);
    return pawn;
  }
  // Takes a position in the start list, not a table index, and n must be below the list's size.
  // BARRACK_START_FINISH empties the list, so a test that needs a hero afterwards has to fetch the
  // pointer first.
  VORN::PlayerPawn* Hero(size_t n) { return VORN::BarrackHallTestAccess::StartList(*hall)[n].Get(); }
  // Sends the event with fresh data that carries no more than the table index. The hall answers
  // within the call, so its slots can be read right after without a tick.
  void Register(int64_t index, int32_t slot, bool cancel = false) {
    auto data = std::make_shared<VORN::cCharacterData>();
    data->SetTableIndex(index);
    if (cancel) {
      bus->OnBarrackCharacterCancel(data, slot);
    } else {
      bus->OnBarrackCharacterRegister(data, slot);
    }
  }
  // Runs the select sound on a hero, as the hero does, for `frames` frames.
  void RunSelectSound(int64_t index, int frames) {
    // The first hero runs the routine whichever index is asked for; the index alone decides the
    // sound. Starting it already runs the part before the first wait, so with zero frames that
    // part has still happened.
    Hero(0)->StartRoutine(VORN::PawnWorld().PlaySelectSound(index));
    Tick(frames);
  }

  std::shared_ptr<HallSounds> sounds = std::make_shared<HallSounds>();
  // Not owned here: the component lives and dies with its game object, so a test that destroys the
  // hall must clear this pointer.
  WORLD_BarrackHall_01* hall = nullptr;
  VORN::WorldCamera* barrackCamera = nullptr;
  engine::Light* light = nullptr;
};

TEST_F(BarrackHall, RegisterAndCancelKeepTheSlotsAndIgnoreSlotsOutsideTheThree) {
  // All three slots exist from the start and 0 means empty, so a slot is emptied by writing 0 and
  // its key stays in the map.
  EXPECT_EQ(hall->RegistedPawn(), (std::map<int32_t, int64_t>{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(hall->BarrackCameraState(), WORLD_BarrackHall_01::eCameraState::ZOOMOUT);
  EXPECT_EQ(hall->RotateSpeed(), 20.0f);
  Register(101, 0);
  Register(101, 2);  // the same hero in another slot leaves slot 0 as it is
  Register(102, 1);
  // 3 and -1 lie just outside the valid slots 0 to 2 on either side. Had they been stored, the map
  // would hold extra keys and the comparison below would fail.
  Register(103, 3);
  Register(103, -1);
  EXPECT_EQ(hall->RegistedPawn(), (std::map<int32_t, int64_t>{{0, 101}, {1, 102}, {2, 101}}));
  Register(102, 1, true);
  Register(102, 7, true);
  EXPECT_EQ(hall->RegistedPawn(), (std::map<int32_t, int64_t>{{0, 101}, {1, 0}, {2, 101}}));
}

TEST_F(BarrackHall, TheSelectMotionMovesTheTurningAxisAndKeepsTheModelInPlace) {
  VORN::IPawnWorld& world = VORN::PawnWorld();
  // The pawns ask the world and not the hall, so both must give the same factory.
  EXPECT_EQ(world.barrackFxFactory(), hall->BarrackFxFactory());
  ASSERT_NE(hall->BarrackFxFactory(), nullptr);
  VORN::PlayerPawn* canabel = Hero(0);
  // The model is compared in world space, since its local position has to change for it to stay in
  // place while its parent moves.
  const engine::Vector3 modelAt = canabel->Model()->transform()->position();
  world.CharacterRotationOffset(101);
  EXPECT_NEAR(canabel->transform()->localPosition().x, 0.05f, 1e-5f);
  EXPECT_NEAR(canabel->transform()->localPosition().z, 0.631f, 1e-5f);
  EXPECT_NEAR(canabel->transform()->localPosition().y, 0.25f, 1e-5f);
  const engine::Vector3 after = canabel->Model()->transform()->position();
  EXPECT_NEAR(after.x, modelAt.x, 1e-5f);
  EXPECT_NEAR(after.z, modelAt.z, 1e-5f);
  world.CharacterRotationOffset(101);  // without a reset it adds again
  // The offsets add up on the axis: 0.631 after the first call, 1.262 after the second.
  EXPECT_NEAR(canabel->transform()->localPosition().z, 2 * 0.631f, 1e-5f);
  // A code outside the table, and an index of no start hero, leave all as is.
  world.CharacterRotationOffset(104);
  world.CharacterRotationOffset(999);
  EXPECT_NEAR(Hero(3)->transform()->localPosition().x, 0.0f, 1e-6f);
  // Registering resets the hero over its anchor, model too.
  Register(101, 0);
  // The two motions had left the axis at z 1.262 with the model shifted against it. Both shifts
  // have to go together; clearing the axis alone would leave the model behind its anchor. The
  // model's height of 0.1 from StartHero stays.
  EXPECT_NEAR(canabel->transform()->localPosition().z, 0.0f, 1e-6f);
  EXPECT_NEAR(canabel->Model()->transform()->localPosition().z, 0.0f, 1e-6f);
  EXPECT_NEAR(canabel->Model()->transform()->localPosition().y, 0.1f, 1e-6f);
}

TEST_F(BarrackHall, TheSelectSoundVoicesOnlyAnUnregisteredHeroThenPlaysTheEffectAfterItsDelay) {
  RunSelectSound(102, 1);  // Rakib: half a second
  ASSERT_EQ(sounds->played.size(), 1u);
  // rfind with position 0 matches at the start of the string only, so this is a prefix test. The
  // last digit is left out because it varies.
  EXPECT_TRUE(sounds->played[0].rfind("VOICE VOICE_PC_Rakib_Selected_0", 0) == 0) << sounds->played[0];
  // The voice is one of three takes, so the test accepts any last digit from 1 to 3 instead of a
  // fixed name.
  const char last = sounds->played[0].back();
  EXPECT_TRUE(last >= '1' && last <= '3') << sounds->played[0];
  // The half second is not over 21 frames in and is over by 41. The wide gap keeps the test from
  // depending on the exact frame the delay ends.
  Tick(20);
  EXPECT_EQ(sounds->played.size(), 1u) << "before the delay";
  Tick(20);
  ASSERT_EQ(sounds->played.size(), 2u);
  EXPECT_EQ(sounds->played[1], "SE SE_PC_Rakib_Barrack_Select_01");

  sounds->played.clear();
  // The slot does not matter here; being registered in any of the three is what silences the
  // voice.
  Register(103, 2);
  RunSelectSound(103, 0);  // registered: no voice; a zero delay still waits a frame
  EXPECT_TRUE(sounds->played.empty());
  Tick(1);
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"SE SE_PC_Doduv_Barrack_Select_01"}));

  sounds->played.clear();
  // Zed is registered so that no voice mixes in, and the effect is the one sound left to check.
  Register(104, 1);
  // There is no tick before the check: without a delay entry the effect plays before the routine's
  // first wait, unlike Doduv's zero delay, which costs a frame.
  Hero(0)->StartRoutine(VORN::PawnWorld().PlaySelectSound(104));  // outside the table: at once
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"SE SE_PC_Zed_Barrack_Select_01"}));
  sounds->played.clear();
  RunSelectSound(555, 5);  // no record: nothing
  EXPECT_TRUE(sounds->played.empty());
}

// The priorities of the views: start, make, main, then the zoom views.
std::vector<int> HallPriorities(const WORLD_BarrackHall_01& hall) {
  std::vector<int> out{hall.BarrackStartCamera()->priority(), hall.BarrackMakeCamera()->priority(),
                       hall.BarrackMainCamera()->priority()};
  // Zoom view n therefore stands at index 3 + n of the result.
  for (const auto& zoom : hall.CharacterCameraList()) out.push_back(zoom->priority());
  return out;
}
// A missing arrow reads as false, the same as a hidden one. A check that expects true is what
// proves that the arrow was bound.
std::vector<bool> HallArrows(const WORLD_BarrackHall_01& hall) {
  std::vector<bool> out;
  for (const auto& arrow : hall.CharacterSelectArrows()) out.push_back(arrow && arrow->activeSelf());
  return out;
}

TEST_F(BarrackHall, EachViewNameSetsThePrioritiesAndTheStateAndOnlyTheMainViewHidesTheArrows) {
  ASSERT_EQ(hall->CharacterCameraList().size(), 4u);
  using S = WORLD_BarrackHall_01::eBarrackState;
  bus->OnBarrackChangeCamera("BARRACK_MAKE");
  // The make and main views leave the zoom views alone, which is why they keep the 5 from SetUp.
  EXPECT_EQ(HallPriorities(*hall), (std::vector<int>{0, 1, 0, 5, 5, 5, 5}));
  EXPECT_EQ(hall->BarrackState(), S::MAKE);
  EXPECT_EQ(HallArrows(*hall), (std::vector<bool>{true, true, true}));
  bus->OnBarrackChangeCamera("BARRACK_MAIN");
  EXPECT_EQ(HallPriorities(*hall), (std::vector<int>{0, 0, 1, 5, 5, 5, 5}));
  EXPECT_EQ(hall->BarrackState(), S::MAIN);
  EXPECT_EQ(HallArrows(*hall), (std::vector<bool>{false, false, false}));
  bus->OnBarrackChangeCamera("BARRACK_SOMEWHERE");
  // An unknown name changes neither the priorities nor the state; the hall stays on the last valid
  // view.
  EXPECT_EQ(HallPriorities(*hall), (std::vector<int>{0, 0, 1, 5, 5, 5, 5}));
  EXPECT_EQ(hall->BarrackState(), S::MAIN);
  // Turns the start view away so that its reset can be seen. A yaw of -6 degrees gives w = cos(3
  // degrees), about 0.9986, which is well outside the 1e-5 tolerance around 1 checked below.
  hall->BarrackStartCamera()->transform()->SetRotation(engine::Quaternion::Euler(0, -6, 0));
  bus->OnBarrackChangeCamera("BARRACK_START");
  // The start view also drops the zoom views to 0, so none left raised can win over it.
  EXPECT_EQ(HallPriorities(*hall), (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(hall->BarrackState(), S::START);
  EXPECT_NEAR(hall->BarrackStartCamera()->transform()->rotation().w, 1.0f, 1e-5f);
}

// Angles of a rotation, compared by the direction it turns the forward axis.
engine::Vector3 Facing(const engine::Quaternion& q) { return q * engine::Vector3{0.0f, 0.0f, 1.0f}; }
// Compares where the forward axis ends up, because q and -q are the same rotation with different
// components. A roll about the forward axis goes unseen by this check.
void ExpectFacing(const engine::Quaternion& actual, const engine::Vector3& euler) {
  const engine::Vector3 a = Facing(actual), e = Facing(engine::Quaternion::Euler(euler));
  EXPECT_NEAR(a.x, e.x, 1e-4f);
  EXPECT_NEAR(a.y, e.y, 1e-4f);
  EXPECT_NEAR(a.z, e.z, 1e-4f);
}

TEST_F(BarrackHall, TheSunBelowTheLightRootTakesTheHallsAndTheDressRoomsAnglesAndNothingElseTurns) {
  // Nothing has been asked of the hall yet, so these angles were set while it was being made or in
  // its first frame.
  ExpectFacing(light->transform()->rotation(), {50.0f, -30.0f, 0.0f});
  const engine::Transform* probe = hall->TmLightRoot()->GetChild(0);
  EXPECT_NEAR(probe->rotation().w, 1.0f, 1e-6f) << "the first child is no light";
  hall->SetupDressRoomLight();
  // The dress room's yaw is the hall's turned by half a circle: -30 + 180 = 150.
  ExpectFacing(light->transform()->rotation(), {50.0f, 150.0f, 0.0f});
  // The finish event brings back the hall's angles, so the dress room's light does not stay on in
  // the main view.
  bus->OnCallEvent(VORN::eEventType::BARRACK_START_FINISH);
  ExpectFacing(light->transform()->rotation(), {50.0f, -30.0f, 0.0f});
  EXPECT_NEAR(probe->rotation().w, 1.0f, 1e-6f);
  // Without a light the hall turns nothing.
  engine::Object::DestroyImmediate(light->gameObject());
  // The light member points at a destroyed component from here on, so just the probe is read. Its
  // w staying at 1 shows that the hall does not fall back to the first child.
  hall->SetupDressRoomLight();
  EXPECT_NEAR(probe->rotation().w, 1.0f, 1e-6f);
}

TEST_F(BarrackHall, ZoomInOnAStartHeroThenBackZoomsOutAndBackAgainLeavesTheTeamScreen) {
  using C = WORLD_BarrackHall_01::eCameraState;
  // Marks the team screen as open, so that the second back has something to close.
  windows->loaded["UIPanel_BarrackStartTeam_New"] = true;
  // The network manager is shared between tests. It is reset here and again at the end, so the
  // disconnect checked below can come from this test alone and does not leak into the next.
  VORN::NetworkManager::ResetInstance();
  auto* start = engine::GameObject::Create("StartMode")->AddComponent<VORN::StartGameMode>();
  start->SetEnabled(false);
  ASSERT_EQ(VORN::GameMode::startMode(), start);
  // Brings the zoom views from 5 down to 0 first, so that the zoomed one stands out as the single
  // 1.
  bus->OnBarrackChangeCamera("BARRACK_START");
  bus->OnBarrackCharacterZoomIn(1, 102);
  EXPECT_EQ(hall->BarrackCameraState(), C::ZOOMIN);
  // Hero 1 raises index 3 + 1 = 4, and the start view gives up its priority in the same step.
  EXPECT_EQ(HallPriorities(*hall), (std::vector<int>{0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(hall->CurSelectedPawn(), Hero(1));
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"SE SE_UI__BARRACKS_CHARACTER_SELECT"}));
  // A tapped hero that is no start hero gives -1: nothing changes.
  for (int n : {-1, 4}) bus->OnBarrackCharacterZoomIn(n, 555);
  // The start heroes are numbered 0 to 3, so -1 and 4 are the nearest values outside on either
  // side. The view, the chosen hero and the sound count must all stay, so a refused tap makes no
  // click either.
  EXPECT_EQ(HallPriorities(*hall), (std::vector<int>{0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(hall->CurSelectedPawn(), Hero(1));
  EXPECT_EQ(sounds->played.size(), 1u);

  // The same event means two things, chosen by the camera state: from ZOOMIN it returns to the
  // start view, from ZOOMOUT it leaves the team screen.
  bus->OnCallEvent(VORN::eEventType::BARRACK_START_UI_BACK);
  EXPECT_EQ(hall->BarrackCameraState(), C::ZOOMOUT);
  EXPECT_EQ(HallPriorities(*hall), (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(hall->CurSelectedPawn(), nullptr);
  EXPECT_TRUE(windows->loaded["UIPanel_BarrackStartTeam_New"]) << "the first back only zooms out";
  bus->OnCallEvent(VORN::eEventType::BARRACK_START_UI_BACK);
  EXPECT_FALSE(windows->loaded["UIPanel_BarrackStartTeam_New"]);
  EXPECT_TRUE(VORN::NetworkManager::inst().IsDisconnectMe(VORN::eNetServerType::GAME)) << "the game server let go";
  EXPECT_TRUE(start->IsStepRunning()) << "the title step";
  VORN::NetworkManager::ResetInstance();
}

TEST_F(BarrackHall, TheFinishHidesTheUnpickedHeroesForReuseWalksThePickedOnesAndOpensTheBarrackMain) {
  // The limit is static and shared by every player pawn, so the old value is kept and put back
  // once the walks are done.
  const float walkLimit = VORN::PlayerPawn::BarrackWalkTimeoutSeconds();
  VORN::PlayerPawn::SetBarrackWalkTimeoutSeconds(0.2f);  // no agents here: the walks give up and seat the heroes
  // Recording starts before the finish event, or a touch event sent during it would be missed.
  Record({VORN::eEventType::BARRACK_CHARACTER_TOUCH});
  // The first number in a party row counts from 1 while the hall's slots count from 0: row 3 with
  // hero 103 goes with slot 2 below. The middle slot is left empty to show that the walk copes
  // with a gap.
  SetParty({{1, 101, 100}, {0, 0, 0}, {3, 103, 100}});
  Register(101, 0);
  Register(103, 2);
  VORN::PlayerPawn* canabel = Hero(0);
  VORN::PlayerPawn* doduv = Hero(2);
  // A Ref turns false once its object is destroyed, so it can be tested at the end, when the raw
  // pointer may no longer be used.
  const engine::Ref<VORN::PlayerPawn> canabelRef(canabel);
  bus->OnCallEvent(VORN::eEventType::BARRACK_START_FINISH);
  EXPECT_TRUE(hall->StartBarrackCharacterList().empty()) << "emptied once the walk begins";
  EXPECT_EQ(hall->BarrackState(), WORLD_BarrackHall_01::eBarrackState::MAIN);
  ASSERT_EQ(hall->PawnFoctory().size(), 2u);
  // The kept heroes are stored under their table index and switched off, ready to be found again
  // by index.
  for (int64_t unpicked : {102, 104}) {
    const auto it = hall->PawnFoctory().find(unpicked);
    ASSERT_NE(it, hall->PawnFoctory().end()) << unpicked;
    EXPECT_FALSE(it->second->gameObject()->activeSelf()) << unpicked;
  }
  // The slots hold the very objects from the start list, not new pawns, and the empty party row
  // leaves a null in slot 1.
  EXPECT_EQ(hall->BarrackCharacters()[0].Get(), canabel);
  EXPECT_EQ(hall->BarrackCharacters()[1].Get(), nullptr);
  EXPECT_EQ(hall->BarrackCharacters()[2].Get(), doduv);
  // Uses count and not operator[], which would insert the key and make the wait below succeed at
  // once.
  EXPECT_FALSE(windows->loaded.count("UIPanel_BarrackMain")) << "not before the walks end";
  ASSERT_TRUE(TickUntil([&] { return windows->loaded.count("UIPanel_BarrackMain") > 0; }, 120));
  EXPECT_EQ(events, (std::vector<VORN::eEventType>{VORN::eEventType::BARRACK_CHARACTER_TOUCH}));
  // Slot 2's seat is at x 4 and z 5, so a hero whose walk timed out is still placed exactly on it.
  EXPECT_NEAR(doduv->transform()->position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(doduv->transform()->position().z, 5.0f, 1e-4f);
  VORN::PlayerPawn::SetBarrackWalkTimeoutSeconds(walkLimit);

  // The team screen's arrows: none without a hero; the slot showing the hero
  // gets none, slot 2 stays shut while its content is closed.
  Rows(VORN::TableManager::contentsOpenTable(),
       R"([{"CONTENTS_INDEX":17},{"CONTENTS_INDEX":20,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":99}])");
  auto hero = std::make_shared<VORN::cCharacterData>();
  hero->SetTableIndex(101);
  bus->OnBarrackTeamSelectChar(hero);
  // Hero 101 already stands in slot 0, slot 1 is empty and open, and slot 2 is closed: false,
  // true, false.
  EXPECT_EQ(HallArrows(*hall), (std::vector<bool>{false, true, false}));
  hero->SetTableIndex(102);
  bus->OnBarrackTeamSelectChar(hero);
  // Hero 102 stands in no slot, so slot 0 gets an arrow as well, which offers a swap with the hero
  // there. The closed slot 2 stays off.
  EXPECT_EQ(HallArrows(*hall), (std::vector<bool>{true, true, false}));
  bus->OnBarrackTeamSelectChar(nullptr);
  EXPECT_EQ(HallArrows(*hall), (std::vector<bool>{false, false, false}));

  // Event 34: the slot heroes and the kept ones go.
  bus->OnCallEvent(VORN::eEventType::BARRACK_CHARACTER_DESTROY);
  // The checks come a frame after the event, so they do not claim that the heroes are gone within
  // the call itself.
  Tick();
  EXPECT_TRUE(hall->PawnFoctory().empty());
  EXPECT_EQ(hall->BarrackCharacters()[0].Get(), nullptr);
  EXPECT_FALSE(canabelRef) << "destroyed";
}

TEST_F(BarrackHall, AFullTeamWalksAllThreeHeroesToTheirSlotsThenTheMainScreenOpensWithTheTouchOn) {
  const float walkLimit = VORN::PlayerPawn::BarrackWalkTimeoutSeconds();
  VORN::PlayerPawn::SetBarrackWalkTimeoutSeconds(0.2f);
  std::vector<std::pair<bool, bool>> touches;
  // The subscription is kept in subs so that it outlasts this statement. Record notes just the
  // event types, and this test needs the two flags the event carries.
  subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cBarrackCharacterTouchActive>(
                     VORN::eEventType::BARRACK_CHARACTER_TOUCH)
                     .Subscribe([&touches](const std::shared_ptr<VORN::cBarrackCharacterTouchActive>& e) {
                       touches.emplace_back(e->_active, e->_optionalTouchActive);
                     }));
  // Every slot is filled and hero 103 is the one left over, so the kept map must hold a single
  // entry.
  SetParty({{1, 101, 100}, {2, 102, 100}, {3, 104, 100}});
  Register(101, 0);
  Register(102, 1);
  Register(104, 2);
  bus->OnCallEvent(VORN::eEventType::BARRACK_START_FINISH);
  EXPECT_EQ(hall->PawnFoctory().size(), 1u) << "only the unpicked hero is kept";
  ASSERT_TRUE(TickUntil([&] { return windows->loaded.count("UIPanel_BarrackMain") > 0; }, 120));
  VORN::PlayerPawn::SetBarrackWalkTimeoutSeconds(walkLimit);
  // Exactly one touch event with both flags set: a second one, or one sent per hero, would
  // lengthen the list.
  EXPECT_EQ(touches, (std::vector<std::pair<bool, bool>>{{true, true}}));
  for (int32_t slot = 0; slot < 3; ++slot) {
    VORN::PlayerPawn* hero = hall->BarrackCharacters()[static_cast<size_t>(slot)].Get();
    ASSERT_NE(hero, nullptr) << slot;
    // A seated hero hangs below its seat, so both the parent's name and the world x of 0, 2 or 4
    // must match the slot.
    EXPECT_EQ(hero->transform()->parent()->name(), "TM_BarrackCharacterPos_" + std::to_string(slot));
    EXPECT_NEAR(hero->transform()->position().x, 2.0f * static_cast<float>(slot), 1e-4f) << slot;
  }
}

// Before the finish the heroes are in the start list and not yet in the slots, so the destroy
// event finds none of them to remove.
TEST_F(BarrackHall, DestroyingTheSlotHeroesLeavesTheStartHeroes) {
  bus->OnCallEvent(VORN::eEventType::BARRACK_CHARACTER_DESTROY);
  Tick();
  EXPECT_EQ(hall->StartBarrackCharacterList().size(), 4u);
  // The size alone would not do, since a destroyed hero can leave its entry in the list with a Ref
  // that tests false.
  for (const auto& hero : hall->StartBarrackCharacterList()) EXPECT_TRUE(hero);
}

TEST_F(BarrackHall, WithoutTheHallThePawnsGetNoAnswer) {
  EXPECT_EQ(VORN::CameraManager::camBarrackMain(), barrackCamera) << "the hall's own camera is the barrack camera";
  // The start heroes and the barrack camera are below the hall's object, so they go with it, and
  // Hero() cannot be used after this.
  engine::Object::DestroyImmediate(hall->gameObject());
  hall = nullptr;
  EXPECT_FALSE(VORN::CameraManager::IsCamera(VORN::CameraManager::kBarrackMain));
  VORN::IPawnWorld& world = VORN::PawnWorld();
  EXPECT_EQ(world.barrackFxFactory(), nullptr);
  // With no hall to answer, the call has to return quietly; reaching the next line is the check.
  world.CharacterRotationOffset(101);
  engine::Routine none = world.PlaySelectSound(101);
  // The routine comes back already finished, so a pawn that waits on it goes on at once.
  EXPECT_TRUE(none.IsDone());
  EXPECT_TRUE(sounds->played.empty());
}

}  // namespace
