/*
 * Runs the draw shop from loading to playback. Init or InitAsync stores the world and the camera
 * and loads the cut scene, whose callback keeps it and hands it the place and the camera. Active
 * then poses the camera and the NPC and turns the world's post-processing off; InActive turns it
 * on again and hides everything. RecruitCutScenePlay opens the window, starts the cut scene with
 * the shop's reply and hides the place. A missing world, camera or NPC only skips its own steps.
 */
#include "world/zone/PLACE_GachaShop_01.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "framework/MyDebug.h"
#include "framework/WorldControl.h"
#include "messages/c2s/Shop_records.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "presentation/cutscene/GachaPlayCutscene.h"
#include "shell/CutsceneManager.h"
#include "shell/GameServices.h"
#include "world/manager/WorldManager.h"

namespace VORN {

void PLACE_GachaShop_01::Awake() {
  Arvelin::PlaceEnvironment::Awake();
  _camDummy = transform()->Find("CamDummy");
}

NonPlayerPawn* PLACE_GachaShop_01::Zodedo() const { return _zodedo.Get(); }
void PLACE_GachaShop_01::SetZodedo(NonPlayerPawn* npc) { _zodedo = npc; }
GachaPlayCutscene* PLACE_GachaShop_01::GachaCutscene() const { return _gachaPlayCutscene.Get(); }
engine::Camera* PLACE_GachaShop_01::ShopCam() const { return _shopCam.Get(); }
engine::Transform* PLACE_GachaShop_01::CamDummy() const { return _camDummy.Get(); }

// Does not wait: the load runs as a routine on the place, so the cut scene may still be null when
// this returns.
void PLACE_GachaShop_01::Init(Arvelin::WorldControl* world, engine::Camera* camera) {
  _world = world;
  _shopCam = camera;
  if (NonPlayerPawn* npc = _zodedo.Get()) npc->InitModel();
  StartRoutine(LoadCutscene(camera));
}

// Finishes when the load does, so a caller can wait for it. Unlike Init it leaves the NPC's model
// alone.
engine::Routine PLACE_GachaShop_01::InitAsync(Arvelin::WorldControl* world, engine::Camera* camera) {
  _world = world;
  _shopCam = camera;
  co_await LoadCutscene(camera);
}

engine::Routine PLACE_GachaShop_01::LoadCutscene(engine::Camera* camera) {
  // The callback answers after the load, when the place or the camera may be gone, so it captures
  // Refs and not `this`.
  engine::Ref<PLACE_GachaShop_01> self(this);
  engine::Ref<engine::Camera> cam(camera);
  auto initCutscene = [self, cam](Arvelin::CutsceneControl* loaded) {
    PLACE_GachaShop_01* place = self.Get();
    if (!place) return;
    // The cast gives null both for a failed load and for a cut scene of another type, so one error
    // path covers both.
    auto* cutscene = dynamic_cast<GachaPlayCutscene*>(loaded);
    place->_gachaPlayCutscene = cutscene;
    if (!cutscene) {
      MyDebug::LogError("PLACE_GachaShop_01: the cut scene CUT_GachaPlay_01 did not load");
      CutSceneServices::RecruitWindows().DrawUnavailable();
      return;
    }
    engine::Component* camComponent = cam.Get();
    cutscene->Init(engine::AnyList{engine::Any(static_cast<engine::Component*>(place)), engine::Any(camComponent)});
  };
  co_await CutsceneManager::LoadCutsceneAsync(kCutscene, std::move(initCutscene));
}

void PLACE_GachaShop_01::ResetObjectsPos() {
  if (engine::Camera* cam = _shopCam.Get()) {
    cam->SetFieldOfView(kFieldOfView);
    cam->SetFarClipPlane(kFarClip);
    cam->SetNearClipPlane(kNearClip);
    Arvelin::WorldControl* world = _world.Get();
    engine::Transform* root = world ? world->TmCameraRoot() : nullptr;
    engine::Transform* dummy = _camDummy.Get();
    if (root && dummy) {
      engine::Transform* tm = cam->transform();
      // The marker's local position goes through the place's transform to world space, then into
      // the camera root's space. With the place at (10, 0, 0) and the root at (4, 0, 0), both
      // unrotated and unscaled, a marker at (0, 1, 0) gives (6, 1, 0).
      tm->SetLocalPosition(root->InverseTransformPoint(transform()->TransformPoint(dummy->localPosition())));
      const engine::Quaternion parent = dummy->parent() ? dummy->parent()->rotation() : engine::Quaternion::identity();
      tm->SetLocalEulerAngles((parent * dummy->localRotation()).eulerAngles() - root->eulerAngles());
    }
  }
  if (NonPlayerPawn* npc = _zodedo.Get()) {
    npc->transform()->SetLocalPosition(_zodedoPos);
    npc->transform()->SetLocalRotation(engine::Quaternion::Euler(_zodedoRot));
  }
}

void PLACE_GachaShop_01::ActiveObject(bool active) {
  if (NonPlayerPawn* npc = _zodedo.Get()) npc->gameObject()->SetActive(active);
  gameObject()->SetActive(active);
}

void PLACE_GachaShop_01::Active() {
  // Posed before the camera and the place are switched on, so neither appears in its old position.
  ResetObjectsPos();
  if (Arvelin::WorldControl* world = _world.Get()) world->DisablePostProcessing();
  if (engine::Camera* cam = _shopCam.Get()) cam->gameObject()->SetActive(true);
  GachaPlayCutscene* cutscene = _gachaPlayCutscene.Get();
  if (cutscene) cutscene->gameObject()->SetActive(false);
  ActiveObject(true);
  // Without a loaded cut scene the place is still shown, but the shop is not reported ready.
  if (cutscene) CutSceneServices::RecruitWindows().SetShopReady(true);
}

void PLACE_GachaShop_01::InActive() {
  if (Arvelin::WorldControl* world = _world.Get()) world->EnablePostProcessing();
  if (engine::Camera* cam = _shopCam.Get()) cam->gameObject()->SetActive(false);
  if (GachaPlayCutscene* cutscene = _gachaPlayCutscene.Get()) cutscene->gameObject()->SetActive(false);
  ActiveObject(false);
  CutSceneServices::RecruitWindows().SetShopReady(false);
}

void PLACE_GachaShop_01::RecruitCutScenePlay(const NetPacket::C2S::sNetRecv_ShopBuyT& reply) {
  GachaPlayCutscene* cutscene = _gachaPlayCutscene.Get();
  // May be null: the window is opened all the same, with the item count and a null component.
  engine::Component* shown = cutscene;
  // The place goes inactive below, which would end a routine of its own.
  engine::Behaviour* runner = WorldManager::inst();
  if (!runner) runner = this;
  runner->StartRoutine(GameServices::Windows().OpenWindowAsync(
      kCutSceneWindow, engine::AnyList{engine::Any(static_cast<int32_t>(reply.ItemList.size())), engine::Any(shown)}));
  if (cutscene) cutscene->CutScenePlay(reply);
  ActiveObject(false);
}

}  // namespace VORN
