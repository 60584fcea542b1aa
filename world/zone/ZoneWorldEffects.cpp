// The zone's effects: rentals from the world's effect pool, several at once,
// the factory's effect names, and the link beams drawn in a ring between the
// members of a link-damage group.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/fx/FxEntry_Beam.h"
#include "pawns/fx/FxFactory.h"
#include "runtime/Format.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

// A rental hook, when set, takes precedence over the factory. With neither, done is called with
// null before this function returns, so a caller that counts answers still gets one.
void RentThrough(ZoneWorld::FxRental& rental, FxFactory* factory, const std::string& fxName,
                 std::function<void(FxEntry*)> done) {
  if (rental) {
    rental(fxName, std::move(done));
    return;
  }
  if (!factory) {
    if (done) done(nullptr);
    return;
  }
  factory->RentFx(fxName, std::move(done));
}

}  // namespace

// Reports success only: a null answer is dropped and the callback never runs. Callers that must
// learn about a failed rental need SafeRentFx. The entry is initialized before the callback sees
// it.
void ZoneWorld::RentFx(const std::string& fxName, std::function<void(FxEntry*)> callback) {
  RentThrough(_fxRental, _fxFactory.Get(), fxName, [callback = std::move(callback)](FxEntry* entry) {
    if (!entry) return;
    entry->Initialized();
    if (callback) callback(entry);
  });
}

// Passes a null answer on to the callback, which RentFxEntries and the link beams rely on to count
// or react to failed rentals.
void ZoneWorld::SafeRentFx(const std::string& fxName, std::function<void(FxEntry*)> callback) {
  RentThrough(_fxRental, _fxFactory.Get(), fxName, [callback = std::move(callback)](FxEntry* entry) {
    if (entry) entry->Initialized();
    if (callback) callback(entry);
  });
}

// Without a factory there is no pool to go back to, so the entry is just switched off.
void ZoneWorld::ReturnFx(FxEntry* entry, eFactoryPoolingCountType poolingCountType) {
  if (!entry) return;
  if (FxFactory* factory = _fxFactory.Get())
    factory->ReturnFx(entry, poolingCountType);
  else
    entry->gameObject()->SetActive(false);
}

// The parent is held as a Ref and tested when the object arrives, because it may be gone by then.
// In that case, or if it was null from the start, the object goes back through ReturnObjectFx and
// the callback does not run.
void ZoneWorld::RentObjectFx(const std::string& name, engine::Transform* parent,
                             std::function<void(engine::GameObject*)> callback) {
  FxFactory* factory = _fxFactory.Get();
  if (!factory) return;
  factory->RentObjFx(name, [self = engine::Ref<ZoneWorld>(this), parent = engine::Ref<engine::Transform>(parent),
                            callback = std::move(callback)](engine::GameObject* fx) {
    if (!fx) return;
    if (!parent) {
      if (self) self->ReturnObjectFx(fx);
      return;
    }
    engine::Transform* t = fx->transform();
    t->SetParent(parent.Get(), false);
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    if (callback) callback(fx);
  });
}

// The object is not reparented here, so the position counts relative to whatever parent it arrives
// with. The callback is skipped when there is no factory or no object.
void ZoneWorld::RentObjectFx(const std::string& name, const engine::Vector3& position,
                             std::function<void(engine::GameObject*)> callback) {
  FxFactory* factory = _fxFactory.Get();
  if (!factory) return;
  factory->RentObjFx(name, [position, callback = std::move(callback)](engine::GameObject* fx) {
    if (!fx) return;
    engine::Transform* t = fx->transform();
    t->SetLocalPosition(position);
    t->SetLocalRotation(engine::Quaternion::identity());
    if (callback) callback(fx);
  });
}

void ZoneWorld::ReturnObjectFx(engine::GameObject* fx) {
  if (engine::IsNull(fx)) return;
  if (FxFactory* factory = _fxFactory.Get())
    factory->ReturnObjectFx(fx);
  else
    fx->SetActive(false);
}

void ZoneWorld::UnloadFx(const std::string& fxName) {
  if (FxFactory* factory = _fxFactory.Get(); factory && !fxName.empty()) factory->UnloadFx(fxName, true);
}

void ZoneWorld::DisablePickingFx() {
  if (FxFactory* factory = _fxFactory.Get()) factory->SetPickingFx(false, engine::Vector3::zero());
}

// Requests count entries at once and calls done a single time with those that are usable. For
// example, with count 3, one null answer and one entry refused by isKind, answered reaches 3 and
// the list holds one entry. A zero or negative count waits for nothing and yields an empty list.
void ZoneWorld::RentFxEntries(const std::string& fxName, int32_t count, std::function<bool(FxEntry*)> isKind,
                              std::function<void(const std::vector<FxEntry*>&)> done) {
  // Shared by the rental callbacks and the routine, since either side can outlive the other: a
  // rental may answer after the deadline, when the routine has already finished.
  struct Answers {
    int32_t answered = 0;
    bool handedOver = false;
    std::vector<engine::Ref<FxEntry>> entries;
  };
  auto answers = std::make_shared<Answers>();
  const int32_t wanted = std::max(count, 0);
  engine::Ref<ZoneWorld> self(this);
  for (int32_t i = 0; i < wanted; ++i)
    SafeRentFx(fxName, [self, answers, isKind](FxEntry* entry) {
      // Counted before the null test, so a failed rental also brings the wait to an end instead of
      // running it into the deadline.
      ++answers->answered;
      if (!entry) return;
      // After the handover nobody would take ownership of a late entry, so it is returned just
      // like one of the wrong kind.
      if (answers->handedOver || (isKind && !isKind(entry))) {
        if (self) self->ReturnFx(entry, eFactoryPoolingCountType{});
        return;
      }
      answers->entries.emplace_back(entry);
    });
  // The lambda captures nothing and takes everything as by-value parameters. Parameters are copied
  // into the coroutine frame, while captures would live in the temporary lambda object and dangle
  // after the first suspension.
  _linkFxCrt = StartRoutine([](engine::Ref<ZoneWorld> self, std::shared_ptr<Answers> answers, int32_t wanted,
                               std::string fxName,
                               std::function<void(const std::vector<FxEntry*>&)> done) -> engine::Routine {
    const float deadline = engine::Time::time() + kRentFxsSeconds;
    const engine::WaitUntil waited{
        [answers, wanted, deadline] { return answers->answered >= wanted || engine::Time::time() >= deadline; }};
    co_await waited;
    if (answers->answered < wanted)
      MyDebug::LogError(runtime::Format("RentFxs : {0} of {1} rentals of {2} answered",
                                        {answers->answered, wanted, fxName}));
    // Set before the list is built, so that entries arriving from here on are returned rather than
    // added unseen.
    answers->handedOver = true;
    std::vector<FxEntry*> list;
    for (const auto& ref : answers->entries)
      if (FxEntry* e = ref.Get()) list.push_back(e);
    // Cleared before done runs; if done starts another RentFxEntries, the new routine's handle
    // must not be wiped afterwards.
    if (self) self->_linkFxCrt = {};
    if (done) done(list);
  }(self, answers, wanted, fxName, std::move(done)));
}

// Like the other name lookups below, gives an empty string when there is no factory.
std::string ZoneWorld::GetSkillFxName(std::string_view skillCode) {
  FxFactory* factory = _fxFactory.Get();
  return factory ? factory->GetSkillFxName(skillCode) : std::string();
}

std::string ZoneWorld::GetHitFxName(std::string_view skillCode) {
  FxFactory* factory = _fxFactory.Get();
  return factory ? factory->GetHitFxName(skillCode) : std::string();
}

std::string ZoneWorld::GetHitFxName(std::span<const int64_t> abilityValueIndexs) {
  FxFactory* factory = _fxFactory.Get();
  return factory ? factory->GetHitFxName(abilityValueIndexs) : std::string();
}

std::string ZoneWorld::GetBuffFxNameFromSkillIndex(int64_t skillIndex) {
  FxFactory* factory = _fxFactory.Get();
  return factory ? factory->GetBuffFxNameFromSkillIndex(skillIndex) : std::string();
}

std::string ZoneWorld::GetBuffFxNameFromAbilityValueIndex(int64_t abilityValueIndex) {
  FxFactory* factory = _fxFactory.Get();
  return factory ? factory->GetBuffFxNameFromAbilityValueIndex(abilityValueIndex) : std::string();
}

std::string ZoneWorld::GetBuffFxNameFromAbilityIndex(int64_t abilityIndex) {
  FxFactory* factory = _fxFactory.Get();
  return factory ? factory->GetBuffFxNameFromAbilityIndex(abilityIndex) : std::string();
}

// A pawn is listed once per group, and the order of joining becomes the order of the ring. Adding
// a pawn that is already listed still triggers a rebuild.
void ZoneWorld::AddLinkFxPawn(int32_t buffId, int32_t groupId, const std::string& skillCode, int32_t pawnId) {
  std::vector<int32_t>* members = _linkFxGroupPawnIdDic.Find(groupId);
  if (!members) {
    _linkFxGroupPawnIdDic.Set(groupId, std::vector<int32_t>{});
    members = _linkFxGroupPawnIdDic.Find(groupId);
  }
  if (std::find(members->begin(), members->end(), pawnId) == members->end()) members->push_back(pawnId);
  // A copy, so the rebuild does not read from a list inside the dictionary that may change
  // meanwhile.
  const std::vector<int32_t> ids = *members;
  UpdateLinkFx(buffId, groupId, skillCode, ids, 0);
}

namespace {

// The living members of the group, in member order.
std::vector<BasePawn*> LinkMembers(ZoneWorld& zone, const std::vector<int32_t>& ids) {
  return zone.FindPawns(ids).value_or(std::vector<BasePawn*>{});
}

}  // namespace

// Entry i starts at pawn i and aims at the next one, with the last closing the ring. Pawns A, B, C
// give A to B, B to C, C to A; two pawns give A to B and B to A. The pawns must not be null. An
// empty list changes nothing.
void ZoneWorld::RefreshLinkFx(int32_t buffId, int32_t groupId, const std::vector<BasePawn*>& pawns) {
  std::vector<engine::Ref<FxEntry_Link>>* list = _linkFxGroupDic.Find(groupId);
  if (!list) return;
  std::vector<engine::Ref<FxEntry_Link>>& entries = *list;
  if (pawns.size() == 1) {
    // A lone member shows no beam.
    for (const auto& ref : entries)
      if (FxEntry_Link* e = ref.Get()) e->gameObject()->SetActive(false);
    return;
  }
  ZonePawnOps& ops = ZonePawnOps::Get();
  for (size_t i = 0; i < entries.size() && i < pawns.size(); ++i) {
    FxEntry_Link* e = entries[i].Get();
    if (!e) continue;
    BasePawn* from = pawns[i];
    BasePawn* to = i + 1 < entries.size() && i + 1 < pawns.size() ? pawns[i + 1] : pawns[0];
    e->Setup({});
    e->SetPawnControl(dynamic_cast<CharacterPawn*>(from));
    e->SetPawnId(from->GetPawnID());
    e->SetTarget(ops.HitTarget(*from));
    e->SetBuffId(buffId);
    e->SetSubTarget(ops.HitTarget(*to));
    e->Play(true);
  }
}

// Brings the number of beams in line with the living members, renting one beam per pass. Each
// answer starts the next pass with callCount + 1, so an empty group of three rents in passes 0, 1
// and 2. A fourth pass gives up and removes the group's beams.
void ZoneWorld::UpdateLinkFx(int32_t buffId, int32_t groupId, const std::string& skillCode,
                             const std::vector<int32_t>& memberIds, int32_t callCount) {
  if (callCount > 2 || memberIds.empty()) {
    RemoveLinkFx(groupId);
    return;
  }
  // Only pass 0 opens a new generation. Its follow-up passes keep the number, so their answers
  // stay valid while those of earlier rebuilds no longer match.
  if (callCount == 0) {
    uint32_t* generation = _linkFxGeneration.Find(groupId);
    _linkFxGeneration.Set(groupId, generation ? *generation + 1 : 1u);
  }
  const std::vector<BasePawn*> present = LinkMembers(*this, memberIds);
  engine::Ref<ZoneWorld> self(this);
  const uint32_t generation = *_linkFxGeneration.Find(groupId);
  const uint32_t epoch = _linkFxEpoch;
  auto next = [self, buffId, groupId, skillCode, memberIds, callCount, generation, epoch](FxEntry* entry) {
    ZoneWorld* zone = self.Get();
    const uint32_t* now = zone ? zone->_linkFxGeneration.Find(groupId) : nullptr;
    if (!zone || !now || *now != generation || zone->_linkFxEpoch != epoch) {
      // Asked for by a rebuild that is over.
      if (zone && entry) zone->ReturnFx(entry, eFactoryPoolingCountType{});
      return;
    }
    auto* link = dynamic_cast<FxEntry_Link*>(entry);
    if (link) {
      std::vector<engine::Ref<FxEntry_Link>>* list = zone->_linkFxGroupDic.Find(groupId);
      if (!list) {
        zone->_linkFxGroupDic.Set(groupId, std::vector<engine::Ref<FxEntry_Link>>{});
        list = zone->_linkFxGroupDic.Find(groupId);
      }
      list->emplace_back(link);
    } else if (entry) {
      zone->ReturnFx(entry, eFactoryPoolingCountType{});
    }
    std::vector<engine::Ref<FxEntry_Link>>* list = zone->_linkFxGroupDic.Find(groupId);
    // If the very first rental fails there is no beam to build on, and the rebuild ends here
    // without a retry.
    if (!list || list->empty()) return;
    // This compares with all member ids, while the next pass compares with the living ones. With
    // three ids and two living pawns, two beams do not match here, but the following pass finds 2
    // == 2 and refreshes.
    if (list->size() == memberIds.size()) {
      zone->RefreshLinkFx(buffId, groupId, LinkMembers(*zone, memberIds));
      return;
    }
    zone->UpdateLinkFx(buffId, groupId, skillCode, memberIds, callCount + 1);
  };
  std::vector<engine::Ref<FxEntry_Link>>* list = _linkFxGroupDic.Find(groupId);
  // The rental may answer before it returns and re-enter UpdateLinkFx, which can change or remove
  // the list. Nothing may use the list pointer after this call.
  auto rentOne = [&] { CreateLinkFx(buffId, groupId, skillCode, next); };
  if (!list) {
    if (!present.empty()) rentOne();
    return;
  }
  if (list->size() == present.size()) {
    RefreshLinkFx(buffId, groupId, present);
  } else if (present.size() < list->size()) {
    while (list->size() > present.size()) {
      if (FxEntry_Link* e = list->back().Get()) ReturnFx(e, eFactoryPoolingCountType{});
      list->pop_back();
    }
    RefreshLinkFx(buffId, groupId, present);
  } else {
    rentOne();
  }
}

// An empty skill code rents nothing and never runs completion. The first code seen for a group is
// kept, because RemoveLinkFxPawn has no code of its own to rebuild with.
void ZoneWorld::CreateLinkFx(int32_t /*buffId*/, int32_t groupId, const std::string& skillCode,
                             std::function<void(FxEntry*)> completion) {
  if (skillCode.empty()) return;
  if (!_linkFxGroupSkillCode.ContainsKey(groupId)) _linkFxGroupSkillCode.Set(groupId, skillCode);
  SafeRentFx("FX_Link_" + skillCode, std::move(completion));
}

void ZoneWorld::RemoveLinkFxPawn(int32_t pawnId) {
  for (auto& entry : _linkFxGroupPawnIdDic) {
    std::vector<int32_t>& members = entry.value;
    if (std::find(members.begin(), members.end(), pawnId) == members.end()) continue;
    const int32_t groupId = entry.key;
    const std::string* code = _linkFxGroupSkillCode.Find(groupId);
    if (!code) return;
    std::erase(members, pawnId);
    const std::vector<int32_t> ids = members;
    // Copied because removing the last member leads to RemoveLinkFx, which erases the stored
    // string that code points to.
    const std::string skillCode = *code;
    UpdateLinkFx(0, groupId, skillCode, ids, 0);
    return;
  }
}

// Drops the beams and the skill code but leaves the member ids, so a later AddLinkFxPawn extends
// the same member list.
void ZoneWorld::RemoveLinkFx(int32_t groupId) {
  if (std::vector<engine::Ref<FxEntry_Link>>* list = _linkFxGroupDic.Find(groupId)) {
    const std::vector<engine::Ref<FxEntry_Link>> entries = *list;
    for (const auto& ref : entries)
      if (FxEntry_Link* e = ref.Get()) ReturnFx(e, eFactoryPoolingCountType{});
  }
  _linkFxGroupDic.Remove(groupId);
  _linkFxGroupSkillCode.Remove(groupId);
  // Raised rather than erased: a rental pending from generation 1 finds 2 and is returned.
  // Starting over at 1 would let it match a later rebuild.
  if (uint32_t* generation = _linkFxGeneration.Find(groupId)) ++*generation;
}

void ZoneWorld::ClearLinkFx() {
  for (const auto& group : _linkFxGroupDic)
    for (const auto& ref : group.value)
      // A lone member's beam was switched off (which clears its pawn id) but
      // is still rented; one that ended by itself is back already.
      if (FxEntry_Link* e = ref.Get(); e && e->IsRented()) ReturnFx(e, eFactoryPoolingCountType{});
  _linkFxGroupPawnIdDic.Clear();
  _linkFxGroupDic.Clear();
  _linkFxGroupSkillCode.Clear();
  // Makes pending rentals of every group stale at once, without touching the generation of each.
  ++_linkFxEpoch;
}

// Entries that no longer exist are skipped, so a position in the result may differ from the one in
// the stored list.
std::vector<FxEntry_Link*> ZoneWorld::LinkFxEntries(int32_t groupId) const {
  std::vector<FxEntry_Link*> out;
  if (const auto* list = _linkFxGroupDic.Find(groupId))
    for (const auto& ref : *list)
      if (FxEntry_Link* e = ref.Get()) out.push_back(e);
  return out;
}

}  // namespace VORN
