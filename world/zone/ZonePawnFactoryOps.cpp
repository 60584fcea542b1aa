/*
 * Answers the zone's questions about a pawn and carries out its orders by casting the BasePawn it
 * is handed to the kind that knows the answer, then forwarding the call. A pawn of the wrong kind
 * is not an error: queries give false, 0, null or an empty optional, and orders change nothing.
 * Pawns are rented from and returned to the PawnFactory that CreatePawnFactory adds to the world,
 * so that call has to come before the first rent. AgentPathLength keeps its nav path in _path
 * between calls.
 */
#include "world/zone/ZonePawnFactoryOps.h"

#include <array>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/MemoCast.h"
#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "shell/Extensions.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/factory/PawnFormation.h"
#include "pawns/model/PawnModel.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "tables/gen/cSkillLevelTable.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

CharacterPawn* AsCharacter(BasePawn* pawn) { return engine::RememberedCast<CharacterPawn>(pawn); }
const CharacterPawn* AsCharacter(const BasePawn& pawn) { return engine::RememberedCast<const CharacterPawn>(&pawn); }

// The pool of the current field (none between worlds).
PawnFactory* CurrentFactory() {
  // Looked up on each call and not held, so a rent or return after a world change goes to the pool
  // of the world that is current by then.
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone ? zone->pawnFactory() : nullptr;
}

template <class T>
const T* Record(const cEventBase& record) {
  // The cast checks the record's real type against the one the event type promises. A mismatch
  // gives null, and OnPawnEvent then drops the event without a log.
  return engine::RememberedCast<const T>(&record);
}

}  // namespace

// Not a coroutine itself: the component is added and tied to the world in both directions as soon
// as this is called, and the caller gets the pool's own init routine to run. The pool therefore
// knows its world before InitPawnFactory is called.
engine::Routine FactoryZonePawnOps::CreatePawnFactory(ZoneWorld& world) {
  auto* factory = world.gameObject()->AddComponent<PawnFactory>();
  world.SetPawnFactory(factory);
  factory->SetWorld(&world);
  return factory->InitPawnFactory();
}

void FactoryZonePawnOps::ReturnPawn(BasePawn* pawn) {
  CharacterPawn* character = AsCharacter(pawn);
  PawnFactory* factory = CurrentFactory();
  // Between worlds there is no pool, and the pawn is then left as it is.
  if (character && factory) factory->ReturnPawn(character);
}

void FactoryZonePawnOps::ReturnPet(BasePawn* pet) {
  auto* petPawn = engine::RememberedCast<PetPawn>(pet);
  PawnFactory* factory = CurrentFactory();
  if (petPawn && factory) factory->ReturnPet(petPawn);
}

void FactoryZonePawnOps::RentPlayerPawn(int64_t tableIndex, int64_t costumeIndex, engine::Transform* parent,
                                        std::function<void(BasePawn*)> done) {
  PawnFactory* factory = CurrentFactory();
  // The callback is answered even without a pool, with null and before this returns, so a caller
  // waiting for it is not left hanging.
  if (!factory) {
    if (done) done(nullptr);
    return;
  }
  // The pool calls back with a PlayerPawn, so the lambda takes over done and passes the pawn on as
  // a BasePawn.
  factory->RentPawn<PlayerPawn>(tableIndex, costumeIndex, parent, [done = std::move(done)](PlayerPawn* pawn) {
    if (done) done(pawn);
  });
}

void FactoryZonePawnOps::RentMatePawn(int64_t tableIndex, int64_t costumeIndex, engine::Transform* parent,
                                      std::function<void(BasePawn*)> done) {
  PawnFactory* factory = CurrentFactory();
  if (!factory) {
    if (done) done(nullptr);
    return;
  }
  factory->RentPawn<MatePawn>(tableIndex, costumeIndex, parent, [done = std::move(done)](MatePawn* pawn) {
    if (done) done(pawn);
  });
}

bool FactoryZonePawnOps::IsDying(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character && character->IsDying();
}

// An NPC or mate with a function or a quest for the player.
bool FactoryZonePawnOps::IsInteraction(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character && character->IsInteraction();
}

// The group a quest's hunt names; none for what is not a monster.
std::optional<int64_t> FactoryZonePawnOps::MonsterPartyIndex(const BasePawn& pawn) {
  const auto* monster = engine::RememberedCast<const MonsterPawn>(&pawn);
  if (!monster) return std::nullopt;
  return monster->PartyIndex;
}

// A monster whose script lets it be fought off the walkable area.
bool FactoryZonePawnOps::CanAttackNavArea(const BasePawn& pawn) {
  const auto* monster = engine::RememberedCast<const MonsterPawn>(&pawn);
  const MonsterPawnExpansion* expansion = monster ? monster->GetMonsterPawnExpansion() : nullptr;
  return expansion && expansion->CanAttackNavArea();
}

uint64_t FactoryZonePawnOps::FamilyUid(const BasePawn& pawn) {
  if (const CharacterPawn* character = AsCharacter(pawn)) return character->FamilyUid();
  // Pets are asked through their own type once the character cast has failed. A pawn of neither
  // kind answers 0.
  if (const auto* pet = engine::RememberedCast<const PetPawn>(&pawn)) return pet->FamilyUid();
  return 0;
}

uint64_t FactoryZonePawnOps::CharUid(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character ? character->CharUid() : 0;
}

int32_t FactoryZonePawnOps::InteractionTargetPawnId(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character ? character->InteractionTargetPawnId() : 0;
}

BasePawn* FactoryZonePawnOps::InteractionTarget(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character ? character->InteractionTarget() : nullptr;
}

float FactoryZonePawnOps::AttackRange(const BasePawn& pawn) {
  // The const is cast away so that AttackRange is called on a non-const pawn from this const
  // query.
  auto* character = const_cast<CharacterPawn*>(AsCharacter(pawn));
  return character ? character->AttackRange() : 0.0f;
}

std::optional<float> FactoryZonePawnOps::CurUseSkillDistance(const BasePawn& pawn) {
  const auto* player = engine::RememberedCast<const PlayerPawn>(&pawn);
  // The const reference keeps the result of the conditional alive to the end of the function. A
  // pawn with no skill in use gives an empty optional, which a caller can tell from a skill whose
  // use distance is 0.
  const auto& level = player ? player->CurUseSkillLevelData() : nullptr;
  if (!level) return std::nullopt;
  return level->SKILL_USE_DISTANCE;
}

bool FactoryZonePawnOps::IsReturningToHuntStartPos(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character && character->IsReturningToHuntStartPos();
}

void FactoryZonePawnOps::ReturnToHuntStart(BasePawn& pawn, const engine::Vector3& position) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->SetDestination(position, true);
}

bool FactoryZonePawnOps::HasModel(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character && character->Model() != nullptr;
}

bool FactoryZonePawnOps::IsServerPlaceRefused(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character && character->IsServerPlaceRefused();
}

bool FactoryZonePawnOps::HasNavAgent(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character && character->Agent() != nullptr;
}

std::optional<bool> FactoryZonePawnOps::ModelIntersectsRay(const BasePawn& pawn, const engine::Ray& ray) {
  const CharacterPawn* character = AsCharacter(pawn);
  const PawnModel* model = character ? character->Model() : nullptr;
  // Three answers are possible: empty when there is no model to test, otherwise hit or miss. A
  // caller must not read empty as a miss.
  if (!model) return std::nullopt;
  return model->IntersectRay(ray);
}

engine::Transform* FactoryZonePawnOps::HitTarget(const BasePawn& pawn) {
  const CharacterPawn* character = AsCharacter(pawn);
  return character ? character->HitTarget() : nullptr;
}

bool FactoryZonePawnOps::IsInputMoving(const BasePawn& pawn) {
  const auto* player = engine::RememberedCast<const PlayerPawn>(&pawn);
  return player && player->IsInputMoving();
}

IStatePlayerPawn* FactoryZonePawnOps::StateView(BasePawn& pawn) {
  auto* player = engine::RememberedCast<PlayerPawn>(&pawn);
  return player ? player->StateView() : nullptr;
}

void FactoryZonePawnOps::ReturnOraEffect(BasePawn& pawn) {
  if (CharacterPawn* character = AsCharacter(&pawn))
    if (PawnModel* model = character->Model()) model->ReturnOraEffect();
}

void FactoryZonePawnOps::PlayAnimation(BasePawn& pawn, eCharacterAnimation animation) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->PlayAnimation(animation);
}

void FactoryZonePawnOps::PlayStand(BasePawn& pawn) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->PlayStand();
}

void FactoryZonePawnOps::StandToTalk(BasePawn& pawn) {
  CharacterPawn* character = AsCharacter(&pawn);
  if (!character) return;
  character->SetIsFightMode(false);
  character->ClearInteractionTargets();
  character->PlayStand();
  // Set last, so the pawn ends in the talk state whatever state PlayStand leaves it in.
  character->SetState(ePawnState::STATE_TALK);
}

void FactoryZonePawnOps::ForceStand(BasePawn& pawn) {
  auto* player = engine::RememberedCast<PlayerPawn>(&pawn);
  // A dead player pawn is left alone, since the stand would otherwise play over its death.
  if (!player || player->IsDead()) return;
  player->ClearAllBattleData();
  player->PlayStand();
}

void FactoryZonePawnOps::ResetFormationPosition(BasePawn& pawn, const engine::Quaternion& rotation) {
  auto* player = engine::RememberedCast<PlayerPawn>(&pawn);
  PawnFormation* formation = player ? player->Formation() : nullptr;
  DataManager* dm = DataManager::inst();
  // The leader is skipped because the formation points are asked for relative to its slot. With
  // the leader in slot 0, the pawn in slot 2 moves to GetFormation(2, 0), while the pawn in slot 0
  // stays where it is.
  if (!formation || !dm || player->SlotIndex() == dm->LeaderSlotIndex()) return;
  if (engine::Transform* point = formation->GetFormation(player->SlotIndex(), dm->LeaderSlotIndex()))
    player->ResetPosition(point->position(), rotation);
}

void FactoryZonePawnOps::DisappearSkillCastingData(BasePawn& pawn, const CastingInfo& casting) {
  if (CharacterPawn* character = AsCharacter(&pawn)) {
    character->DisappearSkillCastingData(casting);
    return;
  }
  ReturnPawn(&pawn);
}

void FactoryZonePawnOps::ClearInteractionTargets(BasePawn& pawn) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->ClearInteractionTargets();
}

void FactoryZonePawnOps::ClearAllBattleData(BasePawn& pawn) {
  // Only player pawns get the full clear. Other characters just lose their interaction targets.
  if (auto* player = engine::RememberedCast<PlayerPawn>(&pawn)) {
    player->ClearAllBattleData();
    return;
  }
  ClearInteractionTargets(pawn);
}

void FactoryZonePawnOps::ResetPosition(BasePawn& pawn, const engine::Vector3& position,
                                       const engine::Quaternion& rotation) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->ResetPosition(position, rotation);
}

void FactoryZonePawnOps::OnPawnEvent(BasePawn& pawn, eEventType type, const cEventBase& record) {
  CharacterPawn* character = AsCharacter(&pawn);
  // Leaving before the switch means the error in the default case is logged for characters only.
  if (!character) return;
  switch (type) {
    case eEventType::PAWN_UPDATE_STATUS:
      if (const auto* e = Record<cPawnUpdateStatusEvent>(record)) character->UpdateStatus(*e);
      break;
    case eEventType::BATTLE_CASTING_SKILL:
      if (const auto* e = Record<cBattleCastingSkillEvent>(record)) character->PlayBattleCastingSkill(*e);
      break;
    // The stop reads nothing from the record, so the record's type is not checked here.
    case eEventType::BATTLE_CASTING_SKILL_STOP: character->CastingSkillStop(); break;
    case eEventType::BATTLE_VICTIM:
      if (const auto* e = Record<cBattleVictimEvent>(record)) character->PlayBattleVictim(*e);
      break;
    case eEventType::BUFF_ADD:
      if (const auto* e = Record<cBuffAddEvent>(record)) character->UpdateBuffAdd(*e);
      break;
    case eEventType::GADGET_INTERACTION_CANCEL:
    case eEventType::GADGET_INTERACTION_END: character->UpdateGadgetInteraction(); break;
    // Stance changes apply to player pawns only. For another character the event is ignored
    // without a log, because its type does have a case.
    case eEventType::COMMON_CHARACTER_CHANGE_STANCE:
      if (auto* player = engine::RememberedCast<PlayerPawn>(character))
        if (const auto* e = Record<cPawnChangeStance>(record)) player->UpdateCaracterChangeStance(*e);
      break;
    default:
      // The zone routes it here: a routed event without its case is a fault.
      MyDebug::LogError("OnPawnEvent : no case for the routed " + std::string(EventTypeName(type)));
      break;
  }
}

void FactoryZonePawnOps::SetupUserPawn(BasePawn& pawn, int32_t slot, const std::shared_ptr<cUserPawnData>& data,
                                       ZoneWorld& world) {
  auto* player = engine::RememberedCast<PlayerPawn>(&pawn);
  if (!player || !data) return;
  // The data, slot, formation and camera are all handed over before Init, which runs last and can
  // therefore rely on them. A new setup step that Init depends on belongs above it.
  player->ApplyPawnData(data);
  player->SetInfo(slot, world.PawnFormationOf());
  WorldCamera* cam = world.PawnCam();
  // The world's own pawn camera comes first. The main camera stands in only when it is registered,
  // so cam can still be null when it reaches SetPawnCam.
  if (!cam && CameraManager::IsCamera(CameraManager::kWorldMain)) cam = CameraManager::camWorldMain();
  player->SetPawnCam(cam);
  player->Init({});
}

void FactoryZonePawnOps::SetPlayReviveAnim(BasePawn& pawn, bool isRevive) {
  if (auto* player = engine::RememberedCast<PlayerPawn>(&pawn)) player->SetIsPlayReviveAnim(isRevive);
}

void FactoryZonePawnOps::GotoPosition(BasePawn& pawn, const engine::Vector3& position) {
  if (auto* player = engine::RememberedCast<PlayerPawn>(&pawn)) player->GotoPosition(position);
}

void FactoryZonePawnOps::SetBattleState(BasePawn& pawn) {
  if (auto* player = engine::RememberedCast<PlayerPawn>(&pawn)) player->SetBattleState();
}

std::optional<float> FactoryZonePawnOps::NavDistanceTo(BasePawn& pawn, const engine::Vector3& position) {
  CharacterPawn* character = AsCharacter(&pawn);
  engine::NavMeshAgent* agent = character ? character->Agent() : nullptr;
  // An agent that is off the nav mesh counts as having no distance, so the caller gets an empty
  // optional and not the initial 0.
  if (!agent || !agent->isOnNavMesh()) return std::nullopt;
  // A local copy is passed, so the caller's position stays unchanged whatever the call does with
  // its argument.
  engine::Vector3 to = position;
  float distance = 0.0f;
  character->GetDistancePostion(to, distance);
  return distance;
}

void FactoryZonePawnOps::SkillAxes(const BasePawn& pawn, engine::Vector3& forward, engine::Vector3& right) {
  // For a pawn that is not a character both outputs keep the values they came in with, so the
  // caller has to initialise them.
  if (const auto* character = engine::RememberedCast<const CharacterPawn>(&pawn))
    character->GetNormalizeVector(forward, right);
}

float FactoryZonePawnOps::CollisionCircle(const BasePawn& pawn) {
  const auto* character = engine::RememberedCast<const CharacterPawn>(&pawn);
  return character ? character->CollisionCircle() : 0.0f;
}

bool FactoryZonePawnOps::IsAgentOnNavMesh(const BasePawn& pawn) {
  const auto* character = engine::RememberedCast<const CharacterPawn>(&pawn);
  const engine::NavMeshAgent* agent = character ? character->Agent() : nullptr;
  return agent && agent->isOnNavMesh();
}

std::optional<float> FactoryZonePawnOps::AgentPathLength(BasePawn& pawn, const engine::Vector3& to) {
  CharacterPawn* character = AsCharacter(&pawn);
  engine::NavMeshAgent* agent = character ? character->Agent() : nullptr;
  if (!agent) return std::nullopt;
  // Created on first use and then reused, so each call overwrites the path of the one before and
  // repeated queries do not allocate a new path object.
  if (!_path) _path = std::make_unique<engine::NavMeshPath>();
  // The exact point is tried first and its sampled position only if that fails. When both fail the
  // answer is the largest float, which makes the target lose any nearest comparison, while an
  // empty optional means the pawn has no agent.
  if (!agent->CalculatePath(to, *_path) && !agent->CalculatePath(Extensions::ToSamplePosition(to), *_path))
    return std::numeric_limits<float>::max();
  float total = 0.0f;
  const auto& corners = _path->corners();
  // Adds up the straight pieces between neighbouring corners. Corners (0,0,0), (3,0,4) and
  // (3,0,10) give 5 + 6 = 11. Starting at 1 keeps corners[i - 1] valid, and a path with fewer than
  // two corners gives 0.
  for (size_t i = 1; i < corners.size(); ++i) total += engine::Vector3::Distance(corners[i - 1], corners[i]);
  return total;
}

int32_t FactoryZonePawnOps::AttackType(const BasePawn& pawn) {
  const auto* character = engine::RememberedCast<const CharacterPawn>(&pawn);
  // The enum is handed out as a plain number, and 0 also stands for a pawn that is not a
  // character, so the two cannot be told apart if the enum has a value 0.
  return character ? static_cast<int32_t>(character->AttackType()) : 0;
}

int32_t FactoryZonePawnOps::JobType(const BasePawn& pawn) {
  const auto* character = engine::RememberedCast<const CharacterPawn>(&pawn);
  return character ? static_cast<int32_t>(character->JobType()) : 0;
}

int32_t FactoryZonePawnOps::Hp(const BasePawn& pawn) {
  const auto* character = engine::RememberedCast<const CharacterPawn>(&pawn);
  // A character without pawn data answers 0 as well, the same as one with no hit points left, so 0
  // alone does not prove a death.
  return character && character->PawnData() ? character->PawnData()->Hp() : 0;
}

int32_t FactoryZonePawnOps::BuffTypeCount(const BasePawn& pawn, int32_t buffType) {
  const auto* character = engine::RememberedCast<const CharacterPawn>(&pawn);
  // The number is cast to the enum without a range check, so the caller must pass a valid buff
  // type.
  return character && character->PawnData()
             ? character->PawnData()->IsContainsBuffType(static_cast<eNetBuffType>(buffType))
             : 0;
}

void FactoryZonePawnOps::CreateNpcPawn(ZoneWorld& world, const std::shared_ptr<cNonPlayerPawnData>& data,
                                       std::function<void()> done) {
  PawnFactory* factory = world.pawnFactory();
  // With no pool or no data nothing is created, but done is still called, at once, so a caller
  // counting finished spawns does not stall.
  if (!factory || !data) {
    if (done) done();
    return;
  }
  // The lambda captures nothing and takes the routine and the callback as parameters on purpose.
  // Parameters are moved into the coroutine's own frame, while captures would live in the lambda
  // object, which is destroyed at the end of this statement, before the routine has finished. The
  // callback runs once the creation has been awaited.
  world.StartRoutine([](engine::Routine create, std::function<void()> finished) -> engine::Routine {
    co_await std::move(create);
    if (finished) finished();
  }(factory->CreateNpcPawnAsync(data), std::move(done)));
}

bool FactoryZonePawnOps::IsDevNpcCreate(ZoneWorld& world) {
  // Asks the pool of the world passed in, as CreateNpcPawn does, and not the pool of the current
  // zone.
  PawnFactory* factory = world.pawnFactory();
  return factory && factory->IsDevNpcCreate();
}

void FactoryZonePawnOps::SetState(BasePawn& pawn, ePawnState state) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->SetState(state);
}

void FactoryZonePawnOps::SetupModelLayer(BasePawn& pawn, int layer) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->SetupModelLayer(layer);
}

void FactoryZonePawnOps::SetLODType(BasePawn& pawn, int32_t lodType) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->SetLODType(lodType);
}

void FactoryZonePawnOps::ShowRenderer(BasePawn& pawn) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->ShowRenderer();
}

void FactoryZonePawnOps::RefreshPawnData(BasePawn& pawn) {
  if (CharacterPawn* character = AsCharacter(&pawn)) character->RefreshPawnData();
}

void FactoryZonePawnOps::AttachCameraTarget(BasePawn* leader, ZoneWorld& world) {
  CMPawnCamera* camera = CameraManager::camWorldMain();
  if (!camera) return;
  std::array<PlayerPawn*, ZoneWorld::kPartySlots> team{};
  size_t count = 0;
  // Packs the living player pawns to the front in slot order. With slots living, dead, living,
  // team holds the first and third pawn and count is 2. The array has kPartySlots places, so
  // UserPawnSlots must not yield more living pawns than that.
  for (const auto& slot : world.UserPawnSlots())
    if (auto* player = engine::RememberedCast<PlayerPawn>(slot.Get()); player && !player->IsDead())
      team[count++] = player;
  // The span points into the local array and is valid only during this call. The leader is passed
  // separately and without the check for death.
  camera->AttachTarget(engine::RememberedCast<PlayerPawn>(leader), std::span<PlayerPawn* const>(team.data(), count));
}

void FactoryZonePawnOps::CreateFloating(BasePawn& pawn) {
  CharacterPawn* character = AsCharacter(&pawn);
  EventManager* bus = EventManager::inst();
  // The pawn travels in a Ref, and without an event manager the request is dropped.
  if (character && bus) bus->OnFloatingCharacterInfo(engine::Ref<CharacterPawn>(character), true);
}

}  // namespace VORN
