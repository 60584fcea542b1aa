// The photo zone map and the draw shop place from the client's scenes: the
// pet map's open makes the photo zone once and shows it over the field with
// the field's effects off, its close gives the field back; the draw shop
// sets its camera at every showing and marks its window ready only with its
// draw cut scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "framework/CutsceneControl.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "presentation/cutscene/GachaPlayCutscene.h"
#include "tests/world/WorldTestSupport.h"
#include "tests/world/fakes/SideMapWindows.h"
#include "world/manager/WorldSeams.h"
#include "world/zone/PLACE_GachaShop_01.h"
#include "world/zone/PhotoZone.h"

namespace {

// Throws when the file cannot be opened, so a missing fixture stops the test with its path in the
// message instead of passing empty text on to the parser.
std::string ReadSideSceneContent(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/client/content/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("missing client content " + relative);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Puts both side scenes and the photo zone's template in the catalogue, then opens a field for
// them to be shown over. The window fake is shared with the services, so a test can read what each
// window was opened with.
class SideScenes : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    VORN::GameServices services;
    services.windows = sideWindows;
    VORN::GameServices::Set(services);
    for (const char* scene : {"MAP_PhotoZone_01", "PLACE_GachaShop_01"}) {
      // One key serves twice: "Scenes/MAP_PhotoZone_01" names the text in the catalogue and, with
      // ".json" added, the file under the content folder.
      const std::string key = std::string("Scenes/") + scene;
      engine::AssetCatalogue::RegisterText(key, ReadSideSceneContent(key + ".json"));
      engine::SceneContent::Register(scene, key);
    }
    std::string error;
    auto stage = engine::SceneDocument::Parse(ReadSideSceneContent("Templates/PhotoZone.json"), error);
    // A fatal failure here leaves SetUp early with zone still null; gtest then skips the test body
    // but still runs TearDown.
    ASSERT_TRUE(stage) << error;
    // The lambda keeps its own copy of the parsed document, because stage ends with SetUp while
    // the template is built from later.
    engine::AssetCatalogue::RegisterTemplate("PhotoZone", [d = *stage](engine::GameObject& root) { d.BuildInto(root); });
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    VORN::AssetManager::SetServices(std::make_shared<VORN::WorldPhotoZones>());
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
  }
  void TearDown() override {
    VORN::AssetManager::SetServices(nullptr);
    // DrawShop registers the address of a local of its test body. That object is gone by now, so
    // the pointer is cleared before another test can reach it.
    VORN::CutSceneServices::SetRecruitWindows(nullptr);
    WorldTest::TearDown();
  }
  // Gives null when part map 1 has no "FX" child, so a test has to assert the result once before
  // it reads activeSelf from it.
  engine::GameObject* FieldFx() const {
    engine::Transform* fx = zone->coreMap()->GetPartMap(1)->transform()->Find("FX");
    return fx ? fx->gameObject() : nullptr;
  }

  std::shared_ptr<worldtest::SideMapWindows> sideWindows = std::make_shared<worldtest::SideMapWindows>();
  VORN::ZoneWorld* zone = nullptr;
};

TEST_F(SideScenes, ThePetMapShowsThePhotoZoneMadeOnceAndItsCloseGivesTheFieldBack) {
  engine::Ref<VORN::MAP_PhotoZone_01> map;
  ASSERT_TRUE(Run(VORN::WorldManager::LoadCoreMapSceneAsync("MAP_PhotoZone_01", [&map](Arvelin::CoreMap* loaded) {
    // The cast gives null for a map of another type, so the assertion on map below covers both a
    // load that brought nothing and a scene with the wrong script.
    map = dynamic_cast<VORN::MAP_PhotoZone_01*>(loaded);
  })));
  ASSERT_TRUE(map);
  ASSERT_NE(FieldFx(), nullptr);
  // Starts from a hidden map, so that IsShow further down is the result of the open event and not
  // left over from loading.
  map->HideAllMaps();
  for (int round = 0; round < 2; ++round) {
    bus->OnCallEvent(VORN::eEventType::PET_MAP_OPEN);
    // Making the stage may take some frames, hence the wait. In the second round the stage is
    // already there and the same condition tests that it was kept.
    ASSERT_TRUE(TickUntil([&map] { return map->PhotoZone() != nullptr; }, 60)) << round;
    VORN::PhotoZone* zoneStage = map->PhotoZone();
    EXPECT_EQ(wm->PhotoZone(), zoneStage) << "registered with the world manager";
    EXPECT_TRUE(zoneStage->IsStandingInit());
    EXPECT_TRUE(zoneStage->gameObject()->activeSelf());
    // The stage held from the first open on hands its cameras to the other
    // contents: neither stage camera is live.
    ASSERT_NE(zoneStage->PetCam(), nullptr);
    ASSERT_NE(zoneStage->CharCam(), nullptr);
    // The first round ends with the pet camera raised to kLivePriority by ActivePhotoZone. Finding
    // 0 here in the second round shows that closing and opening again took that priority back.
    if (round > 0) {
      EXPECT_EQ(zoneStage->PetCam()->priority(), 0);
      EXPECT_EQ(zoneStage->CharCam()->priority(), 0);
    }
    zoneStage->ActivePhotoZone(VORN::PhotoZone::ePhotoType::PET);
    EXPECT_EQ(zoneStage->PetCam()->priority(), VORN::PhotoZone::kLivePriority);
    EXPECT_TRUE(map->IsShow());
    EXPECT_FALSE(FieldFx()->activeSelf());
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), map->gameObject()->scene());
    EXPECT_EQ(engine::Object::FindObjectsOfType<VORN::PhotoZone>(true).size(), 1u) << "made once";

    bus->OnCallEvent(VORN::eEventType::PET_MAP_CLOSE);
    // No tick stands between the event and these checks: the close has to take effect within the
    // event call itself.
    EXPECT_FALSE(map->IsShow());
    EXPECT_TRUE(FieldFx()->activeSelf());
    EXPECT_NE(engine::SceneManager::GetActiveScene(), map->gameObject()->scene());
  }
}

class ShopReadyWindows final : public VORN::IRecruitDrawWindows {
 public:
  // Every call is kept in order, repeats included, so the test compares the whole sequence and an
  // extra call fails it too.
  std::vector<bool> ready;
  void SetShopReady(bool r) override { ready.push_back(r); }
};

// A stand-in draw scene that is no draw cut scene.
class NotADrawScene final : public Arvelin::CutsceneControl {
  VORN_ENGINE_TYPE(NotADrawScene, Arvelin::CutsceneControl)
};

// The shop's cut scene is loaded once per process run: one case a test.
class DrawShop : public SideScenes, public ::testing::WithParamInterface<bool> {};

TEST_P(DrawShop, SetsItsCameraAtEveryShowingAndIsReadyOnlyWithItsCutScene) {
  ASSERT_TRUE(Run(VORN::WorldManager::OpenPlaceAsync_OLD("PLACE_GachaShop_01")));
  auto* place = Arvelin::BaseWorldManager::GetPlace<VORN::PLACE_GachaShop_01>();
  ASSERT_NE(place, nullptr);
  ASSERT_NE(place->CamDummy(), nullptr);
  ShopReadyWindows readyWindows;
  VORN::CutSceneServices::SetRecruitWindows(&readyWindows);
  engine::GameObject* camObject = engine::GameObject::Create("CAM_Shop");
  // Parented without keeping the world pose. The position expected below is worked out in the
  // camera root's space and compared with this object's local position, so the parent must be this
  // root.
  camObject->transform()->SetParent(zone->TmCameraRoot(), false);
  auto* shopCam = camObject->AddComponent<engine::Camera>();
  auto* npc = engine::GameObject::Create("NPC_Zodedo")->AddComponent<VORN::NonPlayerPawn>();
  place->SetZodedo(npc);
  place->SetZodedoPos({1.0f, 0.0f, 2.0f});
  place->SetZodedoRot({0.0f, 180.0f, 0.0f});

  struct sShopCase {
    const char* name;
    bool drawScene;
  };
  const sShopCase c = GetParam() ? sShopCase{"a draw cut scene", true} : sShopCase{"another scene", false};
  {
    // The scene has to be registered before InitAsync, which looks for the cut scene; the second
    // case puts a scene under the same name whose script is of another type.
    if (c.drawScene) {
      VORN::RegisterGachaPlayScene();
    } else {
      engine::SceneManager::RegisterScene(VORN::PLACE_GachaShop_01::kCutscene, [](engine::Scene) {
        engine::GameObject::Create("CUT_NotADraw")->AddComponent<NotADrawScene>();
      });
    }
    // Cleared before InitAsync, not after it: the expected sequence holds entries for the showings
    // only, so a report made during InitAsync would fail the comparison.
    readyWindows.ready.clear();
    ASSERT_TRUE(Run(place->InitAsync(zone, shopCam))) << c.name;
    EXPECT_EQ(place->GachaCutscene() != nullptr, c.drawScene) << c.name;
    for (int showing = 0; showing < 2; ++showing) {
      // The field's camera work left other values.
      shopCam->SetFieldOfView(30.0f + 10.0f * showing);
      shopCam->SetFarClipPlane(100.0f);
      shopCam->SetNearClipPlane(1.0f);
      place->Active();
      EXPECT_FLOAT_EQ(shopCam->fieldOfView(), 54.0f) << c.name;
      EXPECT_FLOAT_EQ(shopCam->farClipPlane(), 500.0f);
      EXPECT_FLOAT_EQ(shopCam->nearClipPlane(), 0.3f);
      EXPECT_TRUE(camObject->activeSelf());
      EXPECT_TRUE(place->gameObject()->activeSelf());
      EXPECT_TRUE(npc->gameObject()->activeSelf());
      // The dummy's local position is read as a point in the place's space, taken to the world and
      // from there into the camera root's space.
      const engine::Vector3 expected =
          zone->TmCameraRoot()->InverseTransformPoint(place->transform()->TransformPoint(place->CamDummy()->localPosition()));
      EXPECT_LT(engine::Vector3::Distance(camObject->transform()->localPosition(), expected), 1e-4f);
      EXPECT_LT(engine::Vector3::Distance(npc->transform()->localPosition(), {1.0f, 0.0f, 2.0f}), 1e-5f);
      place->InActive();
      EXPECT_FALSE(camObject->activeSelf());
      EXPECT_FALSE(place->gameObject()->activeSelf());
    }
    // With the draw scene each showing reports true, then false on hiding, which makes four
    // entries for two showings. Without it true must not appear at all, and each showing leaves a
    // single false.
    const std::vector<bool> shown =
        c.drawScene ? std::vector<bool>{true, false, true, false} : std::vector<bool>{false, false};
    EXPECT_EQ(readyWindows.ready, shown) << c.name;
  }
}

// Bool() yields false and true, one test for each. The names returned here become part of the test
// names, where gtest accepts only letters, digits and underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(SideMaps, DrawShop, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("WithTheDrawCutScene") : std::string("WithAnotherScene");
                         });

TEST_F(SideScenes, ADrawPlaysInTheCutSceneWindowAndHidesTheShop) {
  ASSERT_TRUE(Run(VORN::WorldManager::OpenPlaceAsync_OLD("PLACE_GachaShop_01")));
  auto* place = Arvelin::BaseWorldManager::GetPlace<VORN::PLACE_GachaShop_01>();
  ASSERT_NE(place, nullptr);
  VORN::RegisterGachaPlayScene();
  engine::GameObject* camObject = engine::GameObject::Create("CAM_Shop");
  auto* shopCam = camObject->AddComponent<engine::Camera>();
  // Runs after the cut scene is registered and before Active, the same order as in DrawShop; the
  // draw below needs the cut scene found here.
  ASSERT_TRUE(Run(place->InitAsync(zone, shopCam)));
  place->Active();
  VORN::NetPacket::C2S::sNetRecv_ShopBuyT reply;
  for (int64_t idx : {1101, 1102, 1103}) {
    auto item = std::make_shared<VORN::NetPacket::sNetShopBuyItemInfoT>();
    item->OriginalItemIdx = item->ItemIdx = idx;
    item->ItemCnt = 1;
    // One entry per item, each with a count of 1, so the three indices make the 3 expected both as
    // the window's argument and in the cut scene.
    reply.ItemList.push_back(item);
  }
  place->RecruitCutScenePlay(reply);
  Tick(2);
  // Fatal on purpose: the argument read below indexes the first opening, which must exist.
  ASSERT_EQ(sideWindows->args["UIPanel_GachaCutScene"].size(), 1u);
  int32_t count = 0;
  EXPECT_TRUE((*sideWindows->args["UIPanel_GachaCutScene"][0])[0].TryGet(count));
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(place->gameObject()->activeSelf());
  EXPECT_EQ(place->GachaCutscene()->_recruitCnt, 3);
}

// A place scene without its place script: nothing is registered, and the scene
// is not left loaded beside the field with nobody to unload it.
TEST_F(SideScenes, APlaceSceneWithoutItsPlaceIsNotLeftLoaded) {
  engine::SceneManager::RegisterScene("PLACE_Bare_01", [](engine::Scene) { engine::GameObject::Create("NotAPlace"); });
  // The open itself must still run to its end; a missing place is no reason for it to hang or
  // fail.
  ASSERT_TRUE(Run(VORN::WorldManager::OpenPlaceAsync_OLD("PLACE_Bare_01")));
  // Gives an unload begun by the open a few frames to finish before the scene's state is read.
  Tick(3);
  EXPECT_EQ(Arvelin::BaseWorldManager::GetPlace("PLACE_Bare_01"), nullptr);
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("PLACE_Bare_01").isLoaded());
}

}  // namespace
