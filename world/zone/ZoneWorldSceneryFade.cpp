/*
 * Once per late update, casts a ray from the main world camera to each active player pawn in the
 * own team, and the scenery it strikes first is told to turn transparent for that pawn.
 */
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "world/zone/TransparentObject.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {
// The ray aims at the middle of the body, not the feet on the ground.
constexpr float kSceneryFadeAimHeight = 1.0f;
}  // namespace

void ZoneWorld::LateUpdate() { CastSceneryFadeRays(); }

void ZoneWorld::CastSceneryFadeRays() {
  CMPawnCamera* camera = CameraManager::camWorldMain();
  if (!camera) return;
  const engine::Vector3 from = camera->transform()->position();
  for (const PawnRef& ref : _userPawns) {
    auto* pawn = dynamic_cast<PlayerPawn*>(ref.Get());
    if (!pawn || !pawn->gameObject()->activeInHierarchy()) continue;
    const engine::Vector3 to = pawn->transform()->position() + engine::Vector3{0.0f, kSceneryFadeAimHeight, 0.0f};
    const engine::Vector3 line = to - from;
    const float distance = line.magnitude();
    // The negated test also skips a NaN length, so the division by distance below gets a positive
    // number.
    if (!(distance > 0.0f)) continue;
    engine::RaycastHit hit;
    // The ray is cut off at the aim point, so scenery standing behind the pawn is not faded.
    if (!engine::Physics::Raycast(from, line / distance, hit, distance) || !hit.collider) continue;
    if (auto* scenery = hit.collider->GetComponentInParent<TransparentObject>()) scenery->BecomeTransparent(pawn);
  }
}

}  // namespace VORN
