// The registries of the pawns in sight, the look-ups and the interaction list.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/MemoCast.h"
#include "engine/Transform.h"
#include "framework/ExtensionsObjects.h"
#include "messages/common/FieldRecords_records.h"
#include "pawns/core/BasePawn.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/indicators/IndicatorFactory.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PetPawn.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

// Keeps pawns in registries keyed by pawn id, pets by family uid and the party's own pawns in
// fixed slots, and decides when a pawn is handed back. A reference can go empty while its entry
// stays, so look-ups answer null for it and LiveOf prunes before listing. Pawns enter through the
// Add methods, which send back whoever held the id, and leave through the Disappear and Return
// methods, which differ over a running cast or a dying mate. The interaction search walks the same
// registries and maintains a short list of pawns in reach.
BasePawn* ZoneWorld::Live(const Registry& registry, int32_t pawnId) {
  const PawnRef* ref = registry.Find(pawnId);
  return ref ? ref->Get() : nullptr;
}

void ZoneWorld::Prune(Registry& registry) {
  // The ids are gathered first, as removing an entry would disturb the dictionary being walked.
  std::vector<int32_t> gone;
  for (const auto& entry : registry)
    if (!entry.value) gone.push_back(entry.key);
  for (int32_t id : gone) registry.Remove(id);
}

std::vector<BasePawn*> ZoneWorld::LiveOf(Registry& registry) {
  // Pruning first keeps nulls away from callers, which use the pointers unchecked. The answer is a
  // copy, so the registry may change while a caller walks it.
  Prune(registry);
  std::vector<BasePawn*> pawns;
  pawns.reserve(static_cast<size_t>(registry.Count()));
  for (const auto& entry : registry) pawns.push_back(entry.value.Get());
  return pawns;
}

// Adds to what out already holds, so several registries can be gathered into one list.
void ZoneWorld::AppendLiveOf(Registry& registry, std::vector<BasePawn*>& out) {
  Prune(registry);
  for (const auto& entry : registry) out.push_back(entry.value.Get());
}

void ZoneWorld::AddTo(Registry& registry, int32_t pawnId, BasePawn* pawn) {
  if (PawnRef* held = registry.Find(pawnId)) {
    // The same pawn added again must not be handed back, as it stays in use. The old entry goes
    // even when the new pawn is null, so adding null amounts to a removal.
    if (BasePawn* old = held->Get(); old && old != pawn) ZonePawnOps::Get().ReturnPawn(old);
    registry.Remove(pawnId);
  }
  if (pawn) registry.Set(pawnId, PawnRef(pawn));
}

// True means the id had an entry, even one whose pawn was already gone, so callers that chain
// these calls with || stop at the first registry that knew the id.
bool ZoneWorld::ReturnFrom(Registry& registry, int32_t pawnId) {
  PawnRef* held = registry.Find(pawnId);
  if (!held) return false;
  if (BasePawn* pawn = held->Get()) ZonePawnOps::Get().ReturnPawn(pawn);
  registry.Remove(pawnId);
  return true;
}

void ZoneWorld::AddOtherPawn(int32_t pawnId, BasePawn* pawn) { AddTo(_otherPawns, pawnId, pawn); }
void ZoneWorld::AddMonsterPawn(int32_t pawnId, BasePawn* pawn) { AddTo(_monsterPawns, pawnId, pawn); }
void ZoneWorld::AddMatePawn(int32_t pawnId, BasePawn* pawn) { AddTo(_matePawns, pawnId, pawn); }
void ZoneWorld::AddNpcPawn(int32_t pawnId, BasePawn* pawn) { AddTo(_npcPawns, pawnId, pawn); }

// Follows the replacement rule of AddTo, but hands the old pet to ReturnPet, and the family uid as
// key leaves a family one pet at most.
void ZoneWorld::AppearPetPawn(uint64_t familyUid, BasePawn* pet) {
  if (PawnRef* held = _petPawns.Find(familyUid)) {
    if (BasePawn* old = held->Get(); old && old != pet) ZonePawnOps::Get().ReturnPet(old);
    _petPawns.Remove(familyUid);
  }
  if (pet) _petPawns.Set(familyUid, PawnRef(pet));
}

BasePawn* ZoneWorld::GetOtherPawn(int32_t pawnId) const { return Live(_otherPawns, pawnId); }
BasePawn* ZoneWorld::GetMonsterPawn(int32_t pawnId) const { return Live(_monsterPawns, pawnId); }
BasePawn* ZoneWorld::GetMatePawn(int32_t pawnId) const { return Live(_matePawns, pawnId); }
BasePawn* ZoneWorld::GetNpcPawn(int32_t pawnId) const { return Live(_npcPawns, pawnId); }
BasePawn* ZoneWorld::GetPetPawn(uint64_t familyUid) const {
  const PawnRef* ref = _petPawns.Find(familyUid);
  return ref ? ref->Get() : nullptr;
}

void ZoneWorld::DisappearOtherPawn(int32_t pawnId, const CastingInfo& casting) {
  // Targets are cleared even when the id turns out not to be registered, and before the pawn is
  // handed back, while its id can still be matched.
  RemoveTargetData(pawnId);
  PawnRef* held = _otherPawns.Find(pawnId);
  if (!held) return;
  ZonePawnOps& ops = ZonePawnOps::Get();
  if (BasePawn* pawn = held->Get()) {
    ops.ReturnOraEffect(*pawn);
    // The pet leaves with its owner. The family uid is read from the pawn, so this has to come
    // before the pawn is handed back.
    if (DataManager* dm = DataManager::inst()) dm->DisappearPetPawn(ops.FamilyUid(*pawn));
    // A pawn that leaves during a cast goes to DisappearSkillCastingData in place of the plain
    // return; SkillIdx 0 counts as no cast. Either way the registry forgets it at once.
    if (casting && casting->SkillIdx != 0) {
      ops.DisappearSkillCastingData(*pawn, casting);
    } else {
      ops.ReturnPawn(pawn);
    }
  }
  _otherPawns.Remove(pawnId);
  // Listeners are told after the entry has gone, so a look-up from a handler no longer finds the
  // pawn here. An id without an entry raises no event.
  if (EventManager* bus = EventManager::inst()) bus->OnOtherPawnDeleteEvent(pawnId);
}

// Serves monsters and mates alike. A live monster ends the search; an emptied monster entry is
// dropped and the mates are then tried under the same id.
void ZoneWorld::DisappearMonsterPawn(int32_t pawnId, const CastingInfo& casting) {
  RemoveTargetData(pawnId);
  ZonePawnOps& ops = ZonePawnOps::Get();
  auto leave = [&](Registry& registry, BasePawn* pawn) {
    if (casting && casting->SkillIdx != 0) {
      ops.DisappearSkillCastingData(*pawn, casting);
    } else {
      ops.ReturnPawn(pawn);
    }
    registry.Remove(pawnId);
  };
  if (PawnRef* held = _monsterPawns.Find(pawnId)) {
    if (BasePawn* pawn = held->Get()) {
      leave(_monsterPawns, pawn);
      return;
    }
    _monsterPawns.Remove(pawnId);
  }
  if (PawnRef* held = _matePawns.Find(pawnId)) {
    // An emptied mate entry is dropped, a dying mate keeps both entry and pawn, and any other mate
    // leaves the way a monster does.
    BasePawn* pawn = held->Get();
    if (!pawn) {
      _matePawns.Remove(pawnId);
    } else if (!ops.IsDying(*pawn)) {
      leave(_matePawns, pawn);
    }
  }
}

void ZoneWorld::DisappearNpcPawn(int32_t pawnId) { ReturnFrom(_npcPawns, pawnId); }

void ZoneWorld::DisappearPetPawn(uint64_t familyUid) {
  PawnRef* held = _petPawns.Find(familyUid);
  if (!held) return;
  if (BasePawn* pet = held->Get()) ZonePawnOps::Get().ReturnPet(pet);
  _petPawns.Remove(familyUid);
}

// A live monster goes before a mate with the same id, and an id unknown to both is ignored. The
// direction is a turn in degrees about the up axis, so 90 is a quarter turn.
void ZoneWorld::ResetPositionMonsterPawn(int32_t pawnId, const engine::Vector3& position, float directionDeg) {
  BasePawn* pawn = Live(_monsterPawns, pawnId);
  if (!pawn) pawn = Live(_matePawns, pawnId);
  if (pawn)
    ZonePawnOps::Get().ResetPosition(*pawn, position,
                                     engine::Quaternion::AngleAxis(directionDeg, engine::Vector3::up()));
}

void ZoneWorld::ReturnPawn(int32_t pawnId) {
  for (int32_t slot = 0; slot < kPartySlots; ++slot) {
    BasePawn* pawn = _userPawns[slot].Get();
    if (pawn && pawn->GetPawnID() == pawnId) {
      ZonePawnOps::Get().ReturnPawn(pawn);
      _userPawns[slot] = nullptr;
      return;
    }
  }
  if (ReturnFrom(_otherPawns, pawnId) || ReturnFrom(_monsterPawns, pawnId)) return;
  if (PawnRef* mate = _matePawns.Find(pawnId)) {
    // A dying mate plays its death to its end.
    if (BasePawn* pawn = mate->Get(); pawn && ZonePawnOps::Get().IsDying(*pawn)) return;
    // Also reached when the mate's reference is empty, in which case just the entry is removed.
    ReturnFrom(_matePawns, pawnId);
    return;
  }
  ReturnFrom(_npcPawns, pawnId);
}

// Searches in the same order as ReturnPawn, but takes a dying mate away too.
void ZoneWorld::DisappearPawn(int32_t pawnId) {
  for (int32_t slot = 0; slot < kPartySlots; ++slot) {
    BasePawn* pawn = _userPawns[slot].Get();
    if (pawn && pawn->GetPawnID() == pawnId) {
      ZonePawnOps::Get().ReturnPawn(pawn);
      _userPawns[slot] = nullptr;
      return;
    }
  }
  if (ReturnFrom(_otherPawns, pawnId) || ReturnFrom(_monsterPawns, pawnId) || ReturnFrom(_matePawns, pawnId)) return;
  ReturnFrom(_npcPawns, pawnId);
}

// Others, monsters, mates and pets go in both cases; the party's own pawns, the NPCs and the
// spawned gadgets go only when the world changes.
void ZoneWorld::ForceDisappearAllPawn(bool changeWorld) {
  // Pawns are collected and their registries emptied before the first one is returned, so nothing
  // that a return sets off can meet a half-cleared registry.
  std::vector<BasePawn*> collected;
  if (changeWorld) {
    for (PawnRef& slot : _userPawns) {
      // An empty slot adds a null here, which the return loop below skips.
      collected.push_back(slot.Get());
      slot = nullptr;
    }
    _deadUserPawnIds = {};
    for (BasePawn* npc : LiveOf(_npcPawns)) collected.push_back(npc);
    _npcPawns.Clear();
  }
  for (Registry* registry : {&_otherPawns, &_monsterPawns, &_matePawns})
    for (BasePawn* pawn : LiveOf(*registry)) collected.push_back(pawn);
  _otherPawns.Clear();
  _monsterPawns.Clear();
  _matePawns.Clear();
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (BasePawn* pawn : collected)
    if (pawn) ops.ReturnPawn(pawn);
  if (changeWorld) {
    std::vector<GadgetPawn*> gadgets;
    for (const auto& entry : _gadgetSpawnPawns)
      if (GadgetPawn* gadget = entry.value.Get()) gadgets.push_back(gadget);
    _gadgetSpawnPawns.Clear();
    if (GadgetPawnFactory* factory = _gadgetPawnFactory.Get())
      for (GadgetPawn* gadget : gadgets) factory->Return(gadget);
  }
  std::vector<BasePawn*> pets;
  for (const auto& entry : _petPawns)
    if (BasePawn* pet = entry.value.Get()) pets.push_back(pet);
  _petPawns.Clear();
  for (BasePawn* pet : pets) ops.ReturnPet(pet);
}

void ZoneWorld::RemoveTargetData(int32_t pawnId) {
  if (BasePawn* first = _firstPriorityTarget.Get(); first && first->GetPawnID() == pawnId) _firstPriorityTarget = nullptr;
  if (BasePawn* picked = _pickingTargetPawn.Get(); picked && picked->GetPawnID() == pawnId) RemovePickingTargetPawn();
  RemoveHitMePawnId(pawnId);
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (const PawnRef& slot : _userPawns) {
    BasePawn* pawn = slot.Get();
    // Id 0 stands for no pawn, as in FindPawnBase. Without the check, a call with 0 would match
    // heroes whose interaction target id is 0.
    if (pawn && pawnId != 0 && ops.InteractionTargetPawnId(*pawn) == pawnId) ops.ClearInteractionTargets(*pawn);
  }
}

bool ZoneWorld::HasPawn(int32_t pawnId) {
  if (IsMyPawn(pawnId)) return true;
  return Live(_otherPawns, pawnId) || Live(_monsterPawns, pawnId) || Live(_npcPawns, pawnId) ||
         Live(_matePawns, pawnId);
}

std::optional<IStateZoneWorld::PawnPlace> ZoneWorld::LivePawnPlace(int32_t pawnId) {
  // The same pawns the finders give: the registries, then the world's own.
  BasePawn* pawn = FindPawnBase(pawnId);
  if (!pawn) pawn = FindPawn(pawnId);
  // A dead pawn has no place, just like an unknown id.
  if (!pawn || pawn->IsDead()) return std::nullopt;
  PawnPlace place;
  place.position = pawn->transform()->position();
  // A pawn that is not a CharacterPawn gives its position alone; the cast start and the radius
  // keep the defaults of PawnPlace.
  if (const auto* character = dynamic_cast<const CharacterPawn*>(pawn)) {
    place.castStart = character->CastSkillStartPos();
    place.collisionRadius = character->CollisionCircle();
  }
  return place;
}

// The casts in these overloads pick the BasePawn version. Without them the call would resolve to
// the same overload again and never end.
void ZoneWorld::AddOtherPawn(int32_t pawnId, CharacterPawn* pawn) { AddOtherPawn(pawnId, static_cast<BasePawn*>(pawn)); }
void ZoneWorld::AddMonsterPawn(int32_t pawnId, CharacterPawn* pawn) {
  AddMonsterPawn(pawnId, static_cast<BasePawn*>(pawn));
}
void ZoneWorld::AddMatePawn(int32_t pawnId, CharacterPawn* pawn) { AddMatePawn(pawnId, static_cast<BasePawn*>(pawn)); }
void ZoneWorld::AddNpcPawn(int32_t pawnId, CharacterPawn* pawn) { AddNpcPawn(pawnId, static_cast<BasePawn*>(pawn)); }
void ZoneWorld::AppearPetPawn(uint64_t familyUid, PetPawn* pet) {
  AppearPetPawn(familyUid, static_cast<BasePawn*>(pet));
}
PawnFactory* ZoneWorld::pawnFactory() { return _pawnFactory.Get(); }
void ZoneWorld::SetPawnFactory(PawnFactory* factory) { _pawnFactory = factory; }
FxFactory* ZoneWorld::fxFactory() { return _fxFactory.Get(); }

void ZoneWorld::InitFx() {
  engine::GameObject* go = gameObject();
  if (!go) return;
  // A component already on the object is reused, so a second run does not stack another factory on
  // it.
  FxFactory* factory = go->GetComponent<FxFactory>();
  _fxFactory = factory ? factory : go->AddComponent<FxFactory>();
  IndicatorFactory* indicators = go->GetComponent<IndicatorFactory>();
  _indicatorFactory = indicators ? indicators : go->AddComponent<IndicatorFactory>();
  _linkFxGroupPawnIdDic.Clear();
  _linkFxGroupDic.Clear();
  _linkFxGroupSkillCode.Clear();
  // The epoch moves on with each clearing of the link maps, so a number noted before it no longer
  // matches.
  ++_linkFxEpoch;
}

// A dead target does not count, though the reference itself stays set.
bool ZoneWorld::HasFirstPriorityTarget() {
  BasePawn* target = _firstPriorityTarget.Get();
  return target && !target->IsDead();
}

void ZoneWorld::AddAttackMeMonsterId(int32_t pawnId) {
  if (std::find(_attackMeMonsterIdList.begin(), _attackMeMonsterIdList.end(), pawnId) == _attackMeMonsterIdList.end())
    _attackMeMonsterIdList.push_back(pawnId);
}

void ZoneWorld::RemoveAttackMeMonsterId(int32_t pawnId) {
  std::erase(_attackMeMonsterIdList, pawnId);
}
void ZoneWorld::SetUserPawn(int32_t slot, PlayerPawn* pawn) { StoreUserPawn(slot, pawn); }
CharacterPawn* ZoneWorld::FindPawn(int32_t pawnId) {
  return engine::RememberedCast<CharacterPawn>(FindPawnBase(pawnId));
}

BasePawn* ZoneWorld::FindPawnBaseFormFamilyUid(uint64_t familyUid) {
  DataManager* dm = DataManager::inst();
  if (!dm) return nullptr;
  // The own family is answered with the leader. Another family gives its first listed pawn that is
  // live among the other pawns, so those out of sight are passed over.
  if (familyUid == dm->FamilyUid()) return GetLeaderPawn();
  for (const auto& data : dm->GetPawnDatas(familyUid))
    if (BasePawn* pawn = data ? Live(_otherPawns, data->PawnId()) : nullptr) return pawn;
  return nullptr;
}

CharacterPawn* ZoneWorld::FindPawnFormFamilyUid(uint64_t familyUid) {
  return engine::RememberedCast<CharacterPawn>(FindPawnBaseFormFamilyUid(familyUid));
}

// The party slots are asked before the registries, so an own pawn wins should an id occur in both.
BasePawn* ZoneWorld::FindPawnBase(int32_t pawnId) {
  if (pawnId == 0) return nullptr;
  for (const PawnRef& slot : _userPawns)
    if (BasePawn* pawn = slot.Get(); pawn && pawn->GetPawnID() == pawnId) return pawn;
  for (const Registry* registry : {&_otherPawns, &_monsterPawns, &_npcPawns, &_matePawns})
    if (BasePawn* pawn = Live(*registry, pawnId)) return pawn;
  return nullptr;
}

std::optional<std::vector<BasePawn*>> ZoneWorld::FindPawns(const std::vector<int32_t>& pawnIds) {
  // Nullopt says that no ids were given; ids that match nothing alive give an empty list instead.
  // Order and repeats are kept, so {5, 5} gives the same live pawn twice.
  if (pawnIds.empty()) return std::nullopt;
  std::vector<BasePawn*> found;
  for (int32_t id : pawnIds) {
    // The world's own look-up after the registries: the arena's pawns.
    BasePawn* pawn = FindPawnBase(id);
    if (!pawn) pawn = FindPawn(id);
    if (pawn && !pawn->IsDead()) found.push_back(pawn);
  }
  return found;
}

BasePawn* ZoneWorld::GetMatePawnFromTableIndex(int64_t tableIndex) {
  for (BasePawn* pawn : LiveOf(_matePawns))
    if (pawn->GetTableIndex() == tableIndex) return pawn;
  return nullptr;
}

BasePawn* ZoneWorld::GetMonsterPawnFromTableIndex(int64_t tableIndex) {
  for (BasePawn* pawn : LiveOf(_monsterPawns))
    if (pawn->GetTableIndex() == tableIndex) return pawn;
  return nullptr;
}

BasePawn* ZoneWorld::GetPawnFromTableIndex(int64_t tableIndex) {
  // A mate wins over a monster with the same table index.
  if (BasePawn* mate = GetMatePawnFromTableIndex(tableIndex)) return mate;
  return GetMonsterPawnFromTableIndex(tableIndex);
}

std::vector<BasePawn*> ZoneWorld::OtherPawns() { return LiveOf(_otherPawns); }
std::vector<BasePawn*> ZoneWorld::MonsterPawns() { return LiveOf(_monsterPawns); }
std::vector<BasePawn*> ZoneWorld::MatePawns() { return LiveOf(_matePawns); }
std::vector<BasePawn*> ZoneWorld::NpcPawns() { return LiveOf(_npcPawns); }

// Does two jobs with one distance: it keeps the nearest pawn so far in best and answer, and it
// updates the pawn's place in the interaction list. The result is true in every case.
bool ZoneWorld::ConsiderInteraction(BasePawn* pawn, float& best, BasePawn*& answer, const engine::Vector3& finderPos) {
  // The distance is squared and ignores height: 3 along X and 4 along Z give 25, not 5. Both best
  // and the icon limit are therefore read on the squared scale.
  const float d = Arvelin::Extensions::SqrDistanceToXZ(finderPos, pawn->transform()->position());
  // Strictly less, so the first pawn found keeps a tie. As the search starts best at the icon
  // limit, a pawn exactly on the limit is listed but cannot be the answer.
  if (d < best) {
    best = d;
    answer = pawn;
  }
  const auto listed = std::find_if(_interactionPawnList.begin(), _interactionPawnList.end(),
                                   [pawn](const PawnRef& r) { return r.Get() == pawn; });
  if (d <= _uiInteractionIconOutPut) {
    // A full list takes no more pawns, yet one left out can still be the answer.
    if (listed == _interactionPawnList.end() &&
        _interactionPawnList.size() < static_cast<size_t>(kInteractionListMax))
      _interactionPawnList.emplace_back(pawn);
  } else if (listed != _interactionPawnList.end()) {
    _interactionPawnList.erase(listed);
  }
  return true;
}

void ZoneWorld::DropInteraction(BasePawn* pawn) {
  std::erase_if(_interactionPawnList, [pawn](const PawnRef& r) { return r.Get() == pawn; });
}

BasePawn* ZoneWorld::FindNearbyInteractionPawn(const engine::Vector3& finderPos) {
  // Emptied references go first, since they would otherwise use up room in the capped list.
  std::erase_if(_interactionPawnList, [](const PawnRef& r) { return !r; });
  BasePawn* answer = nullptr;
  float best = _uiInteractionIconOutPut;
  ZonePawnOps& ops = ZonePawnOps::Get();
  // Every 10th frame: walked in place, no list of its own.
  for (Registry* registry : {&_npcPawns, &_matePawns}) {
    Prune(*registry);
    for (const auto& entry : *registry) {
      BasePawn* pawn = entry.value.Get();
      // A pawn that no longer offers an interaction leaves the list even while it is still near.
      if (ops.IsInteraction(*pawn)) {
        ConsiderInteraction(pawn, best, answer, finderPos);
      } else {
        DropInteraction(pawn);
      }
    }
  }
  // The gadgets: a resurrection only while an own hero is down; triggers
  // are never listed here, their areas act by themselves.
  DataManager* dm = DataManager::inst();
  const bool anyDead = dm && dm->IsAnyDeadMyPawn();
  // Consider measures the gadget, Drop takes it off the list, and Keep leaves its entry as it was
  // without letting it become the answer.
  enum class Visit { Consider, Drop, Keep };
  const auto visitGadgets = [&](runtime::Dictionary<int64_t, engine::Ref<GadgetPawn>>& gadgets, bool spawned) {
    std::vector<GadgetPawn*> live;
    for (const auto& entry : gadgets)
      if (GadgetPawn* gadget = entry.value.Get()) live.push_back(gadget);
    for (GadgetPawn* gadget : live) {
      const eGadgetType kind = gadget->GadgetType();
      const eTalkListType talk = gadget->TalkListType();
      Visit visit = Visit::Keep;
      if (kind == eGadgetType::TRIGGER || kind == eGadgetType::TRIGGER_OBJECT) {
        visit = Visit::Keep;
      } else if (kind == eGadgetType::RESURRECT && !spawned) {
        // A memorial resurrection gadget depends on the dead alone. A spawned one, while somebody
        // is down, goes on to the quest and talk tests below.
        visit = anyDead ? Visit::Consider : Visit::Drop;
      } else if (kind == eGadgetType::RESURRECT && !anyDead) {
        visit = Visit::Keep;
      } else if (gadget->IsDoingQuest()) {
        visit = talk == eTalkListType::QUEST_ON || talk == eTalkListType::QUEST_ON_OFF || talk == eTalkListType::ON
                    ? Visit::Consider
                    : Visit::Keep;
      } else {
        // DISTANCE_ON is enough for a spawned gadget; a memorial one with it is dropped.
        visit = talk == eTalkListType::ON || (spawned && talk == eTalkListType::DISTANCE_ON) ? Visit::Consider
                                                                                              : Visit::Drop;
      }
      if (visit == Visit::Consider) ConsiderInteraction(gadget, best, answer, finderPos);
      if (visit == Visit::Drop) DropInteraction(gadget);
    }
  };
  // The order settles ties: at equal distance an NPC or mate stands before a memorial gadget, and
  // that before a spawned one.
  visitGadgets(_gadgetMemorialPawns, false);
  visitGadgets(_gadgetSpawnPawns, true);
  return answer;
}

// Refreshes the quest state of live NPCs, monsters and mates whatever their kind, but of gadgets
// only when their talk type is one of the two quest types. Both parts walk copied lists, so a
// registry changed during UpdateHaveQuests does not break the loop.
void ZoneWorld::UpdateInteractionPawn() {
  for (Registry* registry : {&_npcPawns, &_monsterPawns, &_matePawns})
    for (BasePawn* pawn : LiveOf(*registry)) pawn->UpdateHaveQuests();
  const auto questGadgets = [](runtime::Dictionary<int64_t, engine::Ref<GadgetPawn>>& gadgets) {
    std::vector<GadgetPawn*> live;
    for (const auto& entry : gadgets)
      if (GadgetPawn* gadget = entry.value.Get()) live.push_back(gadget);
    for (GadgetPawn* gadget : live) {
      const eTalkListType talk = gadget->TalkListType();
      if (talk == eTalkListType::QUEST_ON || talk == eTalkListType::QUEST_ON_OFF) gadget->UpdateHaveQuests();
    }
  };
  questGadgets(_gadgetSpawnPawns);
  questGadgets(_gadgetMemorialPawns);
}

}  // namespace VORN
