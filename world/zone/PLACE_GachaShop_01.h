/*
 * Declares the shop place, which borrows the field world and its camera from whoever calls Init or
 * InitAsync. One of these has to run before Active, which otherwise has no camera to pose and no
 * world to change. The pointer getters can return null.
 */
#pragma once
// The draw shop place: the shop camera under the field world's camera root,
// the shop's NPC and the draw cut scene ("CUT_GachaPlay_01"), loaded at
// every initialisation. Its scene marks the camera's place as "CamDummy".
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/MapControl.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
namespace Arvelin {
class WorldControl;
}
namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_ShopBuyT;
}
class GachaPlayCutscene;
class NonPlayerPawn;

class PLACE_GachaShop_01 final : public Arvelin::PlaceEnvironment {
  VORN_ENGINE_TYPE(PLACE_GachaShop_01, Arvelin::PlaceEnvironment)

 public:
  static constexpr const char* kCutscene = "CUT_GachaPlay_01";
  static constexpr const char* kCutSceneWindow = "UIPanel_GachaCutScene";
  // These three lens values are written to the camera again at each ResetObjectsPos, so changes
  // made to them elsewhere last only until the next Active.
  static constexpr float kFieldOfView = 54.0f;
  static constexpr float kFarClip = 500.0f;
  static constexpr float kNearClip = 0.3f;

  using Arvelin::PlaceEnvironment::Init;
  void Init(Arvelin::WorldControl* world, engine::Camera* camera);
  engine::Routine InitAsync(Arvelin::WorldControl* world, engine::Camera* camera);
  void Active();
  void InActive();
  void ResetObjectsPos();
  void ActiveObject(bool active);
  void RecruitCutScenePlay(const NetPacket::C2S::sNetRecv_ShopBuyT& reply);

  NonPlayerPawn* Zodedo() const;
  void SetZodedo(NonPlayerPawn* npc);
  GachaPlayCutscene* GachaCutscene() const;
  engine::Camera* ShopCam() const;
  engine::Transform* CamDummy() const;
  const engine::Vector3& ZodedoPos() const { return _zodedoPos; }
  void SetZodedoPos(const engine::Vector3& pos) { _zodedoPos = pos; }
  const engine::Vector3& ZodedoRot() const { return _zodedoRot; }
  void SetZodedoRot(const engine::Vector3& euler) { _zodedoRot = euler; }

 protected:
  void Awake() override;

 private:
  // Shared by both initialisers; it sets _gachaPlayCutscene when the load answers, to null if it
  // failed.
  engine::Routine LoadCutscene(engine::Camera* camera);

  engine::Ref<Arvelin::WorldControl> _world;
  engine::Ref<GachaPlayCutscene> _gachaPlayCutscene;
  engine::Ref<NonPlayerPawn> _zodedo;
  engine::Ref<engine::Camera> _shopCam;
  // Looked up once in Awake; while it is null the camera gets its lens values but keeps its
  // position.
  engine::Ref<engine::Transform> _camDummy;
  // Local to the NPC's parent, like the rotation below, which is kept as Euler angles and turned
  // into a quaternion when applied.
  engine::Vector3 _zodedoPos;
  engine::Vector3 _zodedoRot;
};

}  // namespace VORN
