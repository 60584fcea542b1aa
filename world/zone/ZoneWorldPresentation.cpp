// The zone's answers to the presentation scripts and the gadget pawns: the
// skill-area warnings, effect preloads, pawn returns, the boss, the class
// name, the camera's view test and the gadget and mate look-ups.
#include <algorithm>
#include <array>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/NavMeshAgent.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "shell/AssetManager.h"
#include "shell/CustomLOD.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/indicators/IndicatorFactory.h"
#include "pawns/indicators/SkillIndicator.h"
#include "pawns/kinds/GadgetPawn.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "world/manager/WorldClasses.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

// Passes requests for skill areas, meshes, effects and pooled pawns on to their factories, and
// answers questions about the view and nearby gadgets from the zone's own state. The factory
// references may be empty, and a request made without its factory is dropped. Skill indicators and
// meshes arrive through routines started here, which hand the result to a callback, so a caller
// can't count on it when the call returns. Gadgets sit in two registries keyed by spawn index,
// memorial and spawned, which AddGadgetPawn fills and RandomFindNearByGadgetPawn searches.
IndicatorFactory* ZoneWorld::indicatorFactory() const { return _indicatorFactory.Get(); }
GadgetPawnFactory* ZoneWorld::gadgetFactory() { return _gadgetPawnFactory.Get(); }

void ZoneWorld::ShowSkillIndicator(int32_t bindingIndex, engine::Transform* user, const engine::Vector3& targetPos,
                                   const std::shared_ptr<tbl::cSkillLevelTable_Record>& skillLevelData, float time,
                                   eTeamTags useTeam) {
  IndicatorFactory* factory = _indicatorFactory.Get();
  if (!factory || !skillLevelData || PawnServices::IsSavingMode()) return;
  DataManager* dm = DataManager::inst();
  // A red-team area of a pawn that IsOtherPawn accepts is dropped unless that pawn is in the
  // party, and a party member's area is shown under None instead. Other teams pass unchanged.
  if (useTeam == eTeamTags::RedTeam && dm && dm->IsOtherPawn(bindingIndex)) {
    if (!dm->PartyData().IsPartyMemberPawn(bindingIndex)) return;
    useTeam = eTeamTags::None;
  }
  const auto skill = detail::Row(TableManager::skillBasicTable(), skillLevelData->SKILL_INDEX);
  const bool normalAttack = skill && skill->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL;
  // The callback can run after this call has ended, so it copies the position, shares ownership of
  // the level row and keeps the user as a Ref that is read when the indicator is there.
  engine::Ref<engine::Transform> userRef(user);
  StartRoutine(factory->RentSkillIndicator(
      skillLevelData->TARGET_PATTERN_TYPE, useTeam, normalAttack,
      [bindingIndex, userRef, targetPos, skillLevelData, time](ISkillIndicator* indicator) {
        if (indicator) indicator->ShowIndicator(bindingIndex, userRef.Get(), targetPos, *skillLevelData, time);
      }));
}

void ZoneWorld::RentSkillIndicator(eNetSkillTargetPatternType pattern, eTeamTags team,
                                   std::function<void(ISkillIndicator*)> callback) {
  IndicatorFactory* factory = _indicatorFactory.Get();
  if (!factory || PawnServices::IsSavingMode()) return;
  StartRoutine(factory->RentSkillIndicator(pattern, team, false, std::move(callback)));
}

void ZoneWorld::ReturnSkillIndicator(ISkillIndicator* indicator) {
  if (IndicatorFactory* factory = _indicatorFactory.Get(); factory && indicator) factory->ReturnSkillIndicator(indicator);
}

void ZoneWorld::ShowTargetIndicator(eTeamTags finderTeam, engine::Transform* finder, engine::Transform* target) {
  IndicatorFactory* factory = _indicatorFactory.Get();
  if (!factory || PawnServices::IsSavingMode()) return;
  StartRoutine(factory->ShowTargetIndicator(finderTeam, finder, target));
}

void ZoneWorld::ReturnTargetIndicator(TargetIndicator* indicator) {
  if (IndicatorFactory* factory = _indicatorFactory.Get(); factory && indicator) factory->ReturnTargetIndicator(indicator);
}

// The ticket comes back with the mesh, so a caller with several requests open can tell which one
// was answered.
void ZoneWorld::RentMesh(const std::string& key, uint64_t ticket, MeshCallback callback) {
  StartRoutine(CreateMeshAsyne(key, [ticket, callback = std::move(callback)](CustomLODRendererList* meshSet) {
    if (callback) callback(ticket, meshSet);
  }));
}

// Key and callback are taken by value because a coroutine keeps its parameters in its own frame; a
// reference could be left dangling while the load is suspended.
engine::Routine ZoneWorld::CreateMeshAsyne(std::string key, std::function<void(CustomLODRendererList*)> callback) {
  co_await AssetManager::CreateMeshAsync<CustomLODRendererList>(std::move(key), std::move(callback), nullptr);
}

void ZoneWorld::PreloadFx(const std::string& fxName) {
  if (FxFactory* factory = _fxFactory.Get(); factory && !fxName.empty()) factory->PreloadFx(fxName, true);
}

void ZoneWorld::ReturnPawnToPool(CharacterPawn* pawn) {
  if (PawnFactory* factory = _pawnFactory.Get(); factory && pawn) factory->ReturnPawn(pawn);
}

// The first boss wins: while one is held, a later call changes neither the reference nor the new
// pawn's rotation.
void ZoneWorld::ApplyBossMonsterPawn(CharacterPawn* bossMonsterPawn) {
  if (!bossMonsterPawn || _bossMonsterPawn) return;
  _bossMonsterPawn = bossMonsterPawn;
  bossMonsterPawn->transform()->SetRotation(engine::Quaternion::identity());
}

std::string_view ZoneWorld::CurZoneClassName() {
  const engine::TypeInfo& type = GetType();
  const std::string qualified = std::string(WorldClasses::kNamespace) + type.name;
  // The registered type must be this very object, so a zone class that WorldClasses does not know
  // yields an empty view. The view is taken from type.name and not from the local string, which is
  // gone after the return.
  return WorldClasses::Find(qualified) == &type ? std::string_view(type.name) : std::string_view();
}

void ZoneWorld::AddGadgetPawn(int64_t spawnIndex, GadgetPawn* pawn, bool memorial) {
  auto& registry = memorial ? _gadgetMemorialPawns : _gadgetSpawnPawns;
  // Whatever held the index leaves first and goes back to the factory, unless it is the same pawn
  // added again, which must not be pooled while in use. A null pawn therefore just empties the
  // index.
  if (engine::Ref<GadgetPawn>* held = registry.Find(spawnIndex)) {
    GadgetPawn* old = held->Get();
    registry.Remove(spawnIndex);
    if (GadgetPawnFactory* factory = _gadgetPawnFactory.Get(); factory && old && old != pawn) factory->Return(old);
  }
  if (!pawn) return;
  pawn->SetSpawnIdx(spawnIndex);
  registry.Set(spawnIndex, engine::Ref<GadgetPawn>(pawn));
}

// Tests a sphere against three of the six planes, so one beyond an untested plane can still count
// as inside. Without a camera the planes stay zero, and any radius of zero or more passes.
bool ZoneWorld::IsObjectInsideFrustum(const engine::Vector3& position, float radius) {
  auto* control = CameraManager::GetCamera<BaseCamera>(CameraManager::kWorldMain);
  const engine::Camera* camera = control ? control->Camera() : nullptr;
  std::array<engine::Plane, 6> planes{};
  if (camera) planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
  // The sphere is out once its centre lies further behind a plane than the radius plus a little
  // slack: with radius 1 the limit is -1.05, so -1.0 passes and -1.1 fails.
  const float margin = -(radius + 0.05f);
  for (const size_t i : {size_t{0}, size_t{1}, size_t{4}})
    if (engine::Vector3::Dot(planes[i].normal, position) + planes[i].distance < margin) return false;
  return true;
}

GadgetPawn* ZoneWorld::RandomFindNearByGadgetPawn(engine::NavMeshAgent* agent, int64_t gadgetIndex, int32_t count) {
  if (!agent || count <= 0) return nullptr;
  if (!_path) _path = std::make_unique<engine::NavMeshPath>();
  const engine::Vector3 from = agent->transform()->position();
  _gadgetOrder.clear();
  for (auto* registry : {&_gadgetMemorialPawns, &_gadgetSpawnPawns}) {
    for (const auto& entry : *registry) {
      GadgetPawn* gadget = entry.value.Get();
      if (!gadget || gadget->IsDead() || gadget->GetTableIndex() != gadgetIndex) continue;
      const engine::Vector3 to = Extensions::ToSamplePosition(gadget->transform()->position());
      float length = 0.0f;
      if (agent->CalculatePath(to, *_path)) {
        const auto& corners = _path->corners();
        // Walking length is the sum of the legs: corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7,
        // where the straight line is 5.
        for (size_t i = 1; i < corners.size(); ++i) length += engine::Vector3::Distance(corners[i - 1], corners[i]);
      }
      // No path, or one with fewer than two corners, leaves the length 0. The straight distance
      // stands in, or an unreachable gadget would sort as the nearest.
      if (length == 0.0f) length = engine::Vector3::Distance(from, to);
      _gadgetOrder.emplace_back(length, gadget);
    }
  }
  if (_gadgetOrder.empty()) return nullptr;
  std::stable_sort(_gadgetOrder.begin(), _gadgetOrder.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const int32_t kept = std::min(count, static_cast<int32_t>(_gadgetOrder.size()));
  // With count 3 and five gadgets, kept is 3 and the index runs from 0 to 2. Range must leave out
  // its upper bound, since kept may equal the list's size.
  return _gadgetOrder[static_cast<size_t>(engine::Random::Range(0, kept))].second;
}

CharacterPawn* ZoneWorld::MatePawnFromTableIndex(int64_t tableIndex) {
  return dynamic_cast<CharacterPawn*>(GetMatePawnFromTableIndex(tableIndex));
}

}  // namespace VORN
