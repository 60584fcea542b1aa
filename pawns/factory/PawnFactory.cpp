/*
 * Turns appear, disappear, move and pet events into pawns on the map, and pools the pawns, pets,
 * weapons and back items it hands out. InitPawnFactory loads the shared assets and then
 * subscribes. Appear events go into two queues, and LoadNextAppearPawn builds one entry at a time:
 * a Start...Build method rents the pawn, and its On...Built method frees the slot, starts the next
 * build and then shows or pools the pawn. The own party, NPCs, costume changes and pets do not use
 * the queues. Completions may run inside the renting call or many frames later, so state is set
 * before a rent and checked again after it.
 */
#include "pawns/factory/PawnFactory.h"

#include <algorithm>
#include <array>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/behavior/ExternalBehavior.h"
#include "framework/BaseSoundManager.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PetPawn.h"
#include "pawns/model/BaseModel.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnModel.h"
#include "pawns/model/PetModel.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"

namespace VORN {

namespace {

// Zero means no override. It is shared by all factories in the process, so a test that sets it has
// to put it back to 0.
size_t g_appearQueueLimitForTests = 0;

std::string RentFailLine(const char* where, int64_t tableIndex, int64_t costumeIndex) {
  return runtime::Format("!!! {0} : RentPawn fail : tableIndex = {1}, costumeIndex = {2}",
                         {std::string(where), tableIndex, costumeIndex});
}

// A pawn of the map as the client state's pet placement reads it.
class PawnPlacementView final : public IStatePlayerPawn {
 public:
  explicit PawnPlacementView(CharacterPawn* pawn) : pawn_(pawn) {}
  int64_t TableIndex() const override { return pawn_->TableIndex(); }
  int32_t PawnId() const override { return pawn_->PawnId(); }
  engine::Vector3 WorldPosition() const override { return pawn_->transform()->position(); }
  float RotationY() const override { return pawn_->transform()->eulerAngles().y; }

 private:
  // Borrowed: each view is a local made from a summoner just found, and is used for one
  // AppearPetPawn call.
  CharacterPawn* pawn_;
};

// An entry without data counts as id 0. Queued entries do have data, since OnOtherAppear and
// OnMonsterAppear turn null away.
int32_t IdOf(const PawnFactory::sOtherAppearData& e) { return e._otherPawnData ? e._otherPawnData->PawnId() : 0; }
int32_t IdOf(const PawnFactory::sMonsterAppearData& e) {
  return e._monsterPawnData ? e._monsterPawnData->PawnId() : 0;
}

template <class Entry>
bool RemoveFirstWithId(AppearQueue<Entry>& queue, int32_t pawnId) {
  // IndexOf answers size() when nothing matches. Removing the first match is enough, because
  // Enqueue clears an id from its queue before adding it again.
  const size_t at = queue.IndexOf([pawnId](const Entry& e) { return IdOf(e) == pawnId; });
  if (at == queue.size()) return false;
  queue.EraseAt(at);
  return true;
}

}  // namespace

// ---- The shell's rent steps over this factory.

bool PawnRentOps::TryRent(int64_t key, CharacterPawn*& pawn) { return owner->TryRent(owner->_pawnStackDic, key, pawn); }
bool PawnRentOps::IsActive(CharacterPawn* pawn) { return pawn->gameObject()->activeSelf(); }
int32_t PawnRentOps::PawnId(CharacterPawn* pawn) { return pawn->PawnId(); }
// A pawn can be without a model, and then there is nothing to show.
void PawnRentOps::ShowRenderer(CharacterPawn* pawn) {
  if (PawnModel* model = pawn->Model()) model->ShowRenderer();
}
void PawnRentOps::ApplyTableIndex(CharacterPawn* pawn, int64_t index) { pawn->ApplyTableIndex(index); }
void PawnRentOps::SetParent(CharacterPawn* pawn, engine::Transform* parent) {
  pawn->transform()->SetParent(parent, true);
}
void PawnRentOps::SetLODType(CharacterPawn* pawn, int32_t lODType) { pawn->SetLODType(lODType); }
void PawnRentOps::AddLODGroup(CharacterPawn* pawn) {
  if (IPawnZoneWorld* world = owner->_world) world->AddLODGroup(pawn);
}
void PawnRentOps::SetLOD(CharacterPawn* pawn, const std::string& assetName, int32_t lODType, bool isUnderground,
                         std::function<void()> onSet) {
  // The model may finish loading after the factory is destroyed, so the callback holds a testable
  // reference instead of the raw owner.
  engine::Ref<PawnFactory> factory(owner);
  pawn->SetLOD(
      assetName,
      [factory, onSet = std::move(onSet)](CharacterPawn*) {
        if (factory && onSet) onSet();  // nobody is left to hand the pawn to
      },
      lODType, isUnderground);
}
void PawnRentOps::StartRoutine(engine::Routine routine) {
  // While the factory is inactive the routine is not started, so whatever it was to deliver does
  // not come.
  if (owner->isActiveAndEnabled()) owner->StartRoutine(std::move(routine));
}

// ---- Life.

PawnFactory::PawnFactory() { _rentOps.owner = this; }
PawnFactory::~PawnFactory() = default;

// Both numbers are padded to two digits: (2, 3) gives "Skill_02_03".
std::string PawnFactory::SkillStateName(int main, int sub) {
  return runtime::Format("Skill_{0:00}_{1:00}", {static_cast<int64_t>(main), static_cast<int64_t>(sub)});
}

void PawnFactory::Initialized() { _pawnStackDic.clear(); }

void PawnFactory::OnDestroy() {
  // Subscriptions go first, so no event can start a new build or pet wait while the rest is taken
  // down. The base class cleans up last.
  for (auto& d : _subscriptions) d.Dispose();
  _subscriptions.clear();
  _petWaits.clear();
  _petWaitRoutines.clear();
  BaseFactory::OnDestroy();
}

engine::Routine PawnFactory::InitPawnFactory() {
  // Tells the base factory which object is the model of a pooled element, and answers null for
  // other kinds or while no model is there. The function is set on the class and captures nothing,
  // so it does not depend on this factory staying alive.
  BaseFactory::SetModelObjectLookup([](engine::Component* element) -> engine::GameObject* {
    if (auto* pawn = dynamic_cast<CharacterPawn*>(element)) {
      PawnModel* model = pawn->Model();
      return model ? model->gameObject() : nullptr;
    }
    if (auto* pet = dynamic_cast<PetPawn*>(element)) {
      BaseModel* model = pet->Model();
      return model ? model->gameObject() : nullptr;
    }
    return nullptr;
  });

  // Each callback below can come after the factory is gone, so they test this reference instead of
  // using `this`.
  engine::Ref<PawnFactory> self(this);
  auto keepMask = [self](engine::Material* m) {
    if (PawnFactory* f = self.Get()) f->_silhouetteMaskMaterial = m;
  };
  co_await Arvelin::BaseAssetManager::LoadAssetAsync<engine::Material>("MAT_OUTLINE_MASK", std::move(keepMask));
  auto keepFill = [self](engine::Material* m) {
    if (PawnFactory* f = self.Get()) f->_silhouetteFillMaterial = m;
  };
  co_await Arvelin::BaseAssetManager::LoadAssetAsync<engine::Material>("MAT_OUTLINE_FILL", std::move(keepFill));
  // A material that did not load is left out, and start-up goes on without it.
  if (engine::Material* fill = _silhouetteFillMaterial.Get()) {
    fill->SetColor("_OutlineColor", _silhouetteColor);
    fill->SetFloat("_ZTest", 5.0f);
    fill->SetFloat("_OutlineWidth", 0.0f);
  }
  if (engine::Material* mask = _silhouetteMaskMaterial.Get()) mask->SetFloat("_ZTest", 4.0f);

  _pawnBehaviorTreeDic.clear();
  // Shared with the callbacks, because a tree may still answer after the wait has given up and
  // this routine has ended.
  auto loaded = std::make_shared<int>(0);
  for (const char* key : kBehaviorTreeAssets) {
    const std::string name = key;
    // The counter counts answers, not successes, and the wait ends at the sixth. With five answers
    // after 30 seconds the error is logged and start-up continues; a late tree is still stored
    // when it comes.
    engine::behavior::ExternalBehavior::LoadAsync(
        name, [self, loaded, name](std::shared_ptr<const engine::behavior::ExternalBehavior> tree) {
          ++*loaded;
          if (PawnFactory* f = self.Get()) f->_pawnBehaviorTreeDic[name] = std::move(tree);
        });
  }
  // A catalogue that never answers does not hold the field back for ever.
  const float giveUpAt = engine::Time::time() + 30.0f;
  // Named: the scheduler keeps a pointer to the predicate until the resume,
  // and clang's optimised build freed it as a temporary twice.
  const engine::WaitUntil treesLoaded{[loaded, giveUpAt] { return *loaded > 5 || engine::Time::time() >= giveUpAt; }};
  co_await treesLoaded;
  if (*loaded <= 5) MyDebug::LogError("PawnFactory : the pawn trees did not all load");

  using E = eEventType;
  // Each subscription is tied to this object's life and also listed, so that OnDestroy can end it
  // explicitly.
  auto keep = [this](rx::Disposable d) { _subscriptions.push_back(rx::AddTo(std::move(d), this)); };
  keep(EventManager::OnEventAsObservable<cOtherCharacterAppearEvent>(E::OTHER_CHARACTER_APPEAR)
           .Subscribe([self](const std::shared_ptr<cOtherCharacterAppearEvent>& e) {
             DataManager* dm = DataManager::inst();
             PawnFactory* f = self.Get();
             // In the arena world other characters are not built from this event.
             if (f && e && !(dm && dm->IsCurArenaWorld()))
               f->OnOtherAppear(e->_otherPawnData, e->_skillCastingData, e->_isPreferredAppear);
           }));
  keep(EventManager::OnEventAsObservable<cOtherCharacterDisappearEvent>(E::OTHER_CHARACTER_DISAPPEAR)
           .Subscribe([self](const std::shared_ptr<cOtherCharacterDisappearEvent>& e) {
             if (PawnFactory* f = self.Get(); f && e) f->OnDisappear(e->_pawnId, e->_skillCastingData, true);
           }));
  keep(EventManager::OnEventAsObservable<cOtherCharacterCostumeChangeEvent>(E::OTHER_CHARACTER_CHANGE_COSTUME)
           .Subscribe([self](const std::shared_ptr<cOtherCharacterCostumeChangeEvent>& e) {
             PawnFactory* f = self.Get();
             // Only a change of clothes needs another body, so other costume types are passed over
             // here.
             if (f && e && e->_costumeType == eNetCostumeType::CLOTHES)
               f->OnOtherCostumeChange(e->_pawnId, e->_otherPawnData, e->_costumeIndex);
           }));
  keep(EventManager::OnEventAsObservable<cMonsterAppearEvent>(E::MONSTER_APPEAR)
           .Subscribe([self](const std::shared_ptr<cMonsterAppearEvent>& e) {
             if (PawnFactory* f = self.Get(); f && e)
               f->OnMonsterAppear(e->_monsterPawnData, e->_skillCastingData, e->_isPreferredAppear);
           }));
  keep(EventManager::OnEventAsObservable<cMonsterDisappearEvent>(E::MONSTER_DISAPPEAR)
           .Subscribe([self](const std::shared_ptr<cMonsterDisappearEvent>& e) {
             if (PawnFactory* f = self.Get(); f && e) f->OnDisappear(e->_pawnId, e->_skillCastingData, false);
           }));
  keep(EventManager::OnEventAsObservable<cPetAppearEvent>(E::PET_APPEAR)
           .Subscribe([self](const std::shared_ptr<cPetAppearEvent>& e) {
             if (PawnFactory* f = self.Get(); f && e) f->OnPetAppear(e->_petPawnData, e->_summonPos);
           }));
  keep(EventManager::OnEventAsObservable<cPetDisappearEvent>(E::PET_DISAPPEAR)
           .Subscribe([self](const std::shared_ptr<cPetDisappearEvent>& e) {
             if (PawnFactory* f = self.Get(); f && e) f->OnPetDisappear(e->_familyUid);
           }));
  keep(EventManager::OnEventAsObservable<cOtherPetUpdateEvent>(E::OTHER_PET_UPDATE)
           .Subscribe([self](const std::shared_ptr<cOtherPetUpdateEvent>& e) {
             if (PawnFactory* f = self.Get(); f && e) f->OnOtherPetUpdate(e->_userUid, e->_petIdx);
           }));
  keep(EventManager::OnEventAsObservable<cOtherCharacterMoveEvent>(E::OTHER_CHARACTER_MOVE)
           .Subscribe([self](const std::shared_ptr<cOtherCharacterMoveEvent>& e) {
             PawnFactory* f = self.Get();
             CharacterPawn* pawn = f && e ? f->RoutedPawn(e->_pawnId) : nullptr;
             // Move events are looked up by id here and handed to one pawn. AcceptServerPosition
             // decides first; a position it turns down does not reach the pawn's move handling.
             if (pawn && pawn->AcceptServerPosition(e->_position, "OTHER_CHARACTER_MOVE")) pawn->OnOtherCharacterMove(*e);
           }));
  keep(EventManager::OnEventAsObservable<cMonsterMoveEvent>(E::MONSTER_MOVE)
           .Subscribe([self](const std::shared_ptr<cMonsterMoveEvent>& e) {
             PawnFactory* f = self.Get();
             CharacterPawn* pawn = f && e ? f->RoutedPawn(e->_pawnId) : nullptr;
             if (pawn && pawn->AcceptServerPosition(e->_position, "MONSTER_MOVE")) pawn->OnMonsterMove(*e);
           }));
  keep(EventManager::OnEventAsObservable<cCharacterFarAwayEvent>(E::CHARACTER_FAR_AWAY)
           .Subscribe([self](const std::shared_ptr<cCharacterFarAwayEvent>& e) {
             PawnFactory* f = self.Get();
             CharacterPawn* pawn = f && e ? f->RoutedPawn(e->_pawnId) : nullptr;
             if (pawn && pawn->AcceptServerPosition(e->_position, "CHARACTER_FAR_AWAY"))
               pawn->OnCharacterFarAway(e->_position, e->_direction);
           }));
  // The monsters' jump out of sight and their floating panel's end, by id.
  keep(EventManager::OnEventAsObservable<cMonsterFarAwayEvent>(E::MONSTER_FAR_AWAY)
           .Subscribe([self](const std::shared_ptr<cMonsterFarAwayEvent>& e) {
             PawnFactory* f = self.Get();
             // The cast lets through monster pawns only; another kind routed under the id is
             // ignored.
             auto* pawn = f && e ? dynamic_cast<MonsterPawn*>(f->RoutedPawn(e->_pawnId)) : nullptr;
             if (pawn && pawn->AcceptServerPosition(e->_position, "MONSTER_FAR_AWAY"))
               pawn->OnMonsterFarAway(e->_position, e->_direction);
           }));
  keep(EventManager::OnEventAsObservable<cFloatingCharacterInfoDisappearEvent>(E::FLOATING_CHARACTER_INFO_DISAPPEAR)
           .Subscribe([self](const std::shared_ptr<cFloatingCharacterInfoDisappearEvent>& e) {
             PawnFactory* f = self.Get();
             if (CharacterPawn* pawn = f && e ? f->RoutedPawn(e->_pawnId) : nullptr) pawn->OnFloatingPanelGone();
           }));
  // Switched on after all the subscriptions above exist, so that appear events find someone
  // listening.
  if (EventManager* bus = EventManager::inst()) bus->SetIsAppearEventObservable(true);
  _isAppearing = false;
  _appearingPawnId = 0;
  _appearingCancelled = false;
}

// Answers null for a name that has not been loaded, including a tree that is still on its way.
std::shared_ptr<const engine::behavior::ExternalBehavior> PawnFactory::GetPawnBehaviorTree(
    std::string_view name) const {
  auto it = _pawnBehaviorTreeDic.find(name);
  return it == _pawnBehaviorTreeDic.end() ? nullptr : it->second;
}

// ---- The appear queues.

size_t PawnFactory::AppearQueueLimit() const {
  if (g_appearQueueLimitForTests > 0) return g_appearQueueLimitForTests;
  const int32_t others = SystemSettingDocument::LIMIT_OTHER_PAWN_COUNT();
  // A setting of 0 or less falls back to the fixed floor; a limit of 0 would make Enqueue drop
  // each entry as soon as it was added.
  return others > 0 ? static_cast<size_t>(others) * kAppearQueueLimitFactor : kAppearQueueFloor;
}

void PawnFactory::SetAppearQueueLimitForTests(size_t limit) { g_appearQueueLimitForTests = limit; }

// Adds an entry, replacing one that waits under the same id, so a repeated appear shows the newest
// data once. Preferred entries go to the front, which means that of two preferred ones the later
// is built first.
template <class Entry>
void PawnFactory::Enqueue(AppearQueue<Entry>& queue, Entry entry, int32_t pawnId) {
  RemoveFirstWithId(queue, pawnId);
  if (entry._isPreferred) {
    queue.push_front(std::move(entry));
  } else {
    queue.push_back(std::move(entry));
  }
  const size_t limit = AppearQueueLimit();
  while (queue.size() > limit) {
    // Gives up the ordinary entry nearest the front, the one that has waited longest. With a limit
    // of 3 and the queue P2, P1, a, b, the entry a goes. An ordinary newcomer behind nothing but
    // preferred entries is itself the one dropped.
    size_t victim = queue.IndexOf([](const Entry& e) { return !e._isPreferred; });
    if (victim == queue.size()) victim = queue.size() - 1;  // all preferred: the oldest of them
    // Read before the erase, since the log line below needs the id of an entry that is then gone.
    const int32_t dropped = IdOf(queue.at(victim));
    queue.EraseAt(victim);
    // Once per doubling, so a flood does not flood the log as well.
    if (++_droppedAppears, (_droppedAppears & (_droppedAppears - 1)) == 0)
      MyDebug::LogError(runtime::Format("PawnFactory : the appear queue is full ({0}); pawn {1} is not shown ({2} so far)",
                                        {static_cast<int64_t>(limit), static_cast<int64_t>(dropped),
                                         static_cast<int64_t>(_droppedAppears)}));
  }
}

// Queues the pawn and starts the pump. If nothing is being built and the pool has a match, the
// pawn may be on the map before this returns.
void PawnFactory::OnOtherAppear(const std::shared_ptr<cOtherPawnData>& data, const CastingInfo& casting,
                                bool isPreferred) {
  if (!data) return;
  Enqueue(_otherAppearList, sOtherAppearData{data, casting, isPreferred}, data->PawnId());
  LoadNextAppearPawn();
}

// Monsters have their own queue, so the limit applies to each queue by itself.
void PawnFactory::OnMonsterAppear(const std::shared_ptr<cMonsterPawnData>& data, const CastingInfo& casting,
                                  bool isPreferred) {
  if (!data) return;
  Enqueue(_monsterAppearList, sMonsterAppearData{data, casting, isPreferred}, data->PawnId());
  LoadNextAppearPawn();
}

void PawnFactory::LoadNextAppearPawn() {
  // Builds that complete at once (pool hits, unknown keys) come back here
  // from inside the build: the outer loop takes the next entry instead, so a
  // long queue never nests.
  if (_isPumping) return;
  _isPumping = true;
  // One build is in flight at a time, and other players go first: monsters wait until no player
  // entry is left. When a build completes inside its own start, _isAppearing is false again here
  // and the loop goes on with the next entry; otherwise the loop ends and the completion calls
  // this method again.
  while (!_isAppearing) {
    if (!_otherAppearList.empty()) {
      _appearingOther = _otherAppearList.pop_front();
      // The in-flight state is set before the start, because a pool hit completes within the call
      // and FinishQueuedBuild then compares against it.
      _isAppearing = true;
      _appearingPawnId = IdOf(_appearingOther);
      _appearingCancelled = false;
      StartOtherBuild();
    } else if (!_monsterAppearList.empty()) {
      _appearingMonster = _monsterAppearList.pop_front();
      _isAppearing = true;
      _appearingPawnId = IdOf(_appearingMonster);
      _appearingCancelled = false;
      StartMonsterBuild();
    } else {
      break;
    }
  }
  // Cleared after the loop, so that a completion arriving in a later frame can pump again.
  _isPumping = false;
}

// Frees the build slot and tells whether the pawn is still wanted. If pawn 7 disappears during its
// build and appears again, the second entry waits in the queue: this build answers false and its
// pawn is pooled, then the new entry is built with a cleared flag.
bool PawnFactory::FinishQueuedBuild(int32_t pawnId) {
  if (!_isAppearing || _appearingPawnId != pawnId) return false;
  // Copied before the reset below wipes it.
  const bool cancelled = _appearingCancelled;
  _isAppearing = false;
  _appearingPawnId = 0;
  _appearingCancelled = false;
  return !cancelled;
}

// The completions capture the factory only (no allocation for the
// callback): the entry in flight is kept by the factory until they run.
void PawnFactory::StartOtherBuild() {
  const sOtherAppearData& entry = _appearingOther;
  // A pawn already shown under this id leaves first, so the id does not stand for two pawns.
  if (_world) _world->DisappearPawn(IdOf(entry));
  const auto& data = entry._otherPawnData;
  // The entry is read in full before the completion can run: OnOtherBuilt empties _appearingOther,
  // and a pool hit runs it inside this call. Nothing may read `entry` or `data` after this line.
  RentPawn<PlayerPawn>(data->GetTableIndex(), data->ClothesCostumeIndex(),
                       _world ? _world->tmCharRoot_OtherPC() : nullptr,
                       [this](PlayerPawn* pawn) { OnOtherBuilt(pawn); }, 0);
}

void PawnFactory::OnOtherBuilt(CharacterPawn* pawn) {
  // Moved out before LoadNextAppearPawn, which may put the next entry into the same member.
  const sOtherAppearData entry = std::move(_appearingOther);
  _appearingOther = {};
  const int32_t pawnId = IdOf(entry);
  const bool live = FinishQueuedBuild(pawnId);
  // The next build starts before the outcome of this one is looked at, so a failed or unwanted
  // pawn does not hold up the queue.
  LoadNextAppearPawn();
  if (!pawn) {
    MyDebug::LogError(RentFailLine("CreateOtherPlayerPawn", entry._otherPawnData->GetTableIndex(),
                                   entry._otherPawnData->ClothesCostumeIndex()));
    return;
  }
  DataManager* dm = DataManager::inst();
  // The player may have left during the build, or its data may be gone from the client state. The
  // finished pawn then goes to the pool without ever being initialised.
  if (!live || !dm || !dm->HasPawnData(pawnId)) {
    ReturnPawn(pawn);
    return;
  }
  pawn->InitPawn(entry._otherPawnData, entry._skillCastingData);
  if (_world) _world->AddOtherPawn(pawnId, pawn);
}

void PawnFactory::StartMonsterBuild() {
  const sMonsterAppearData& entry = _appearingMonster;
  if (_world) _world->ReturnPawn(IdOf(entry));
  const auto& data = entry._monsterPawnData;
  // Both indexes are copied, since a build that completes at once empties the entry that `data`
  // refers to.
  const int64_t tableIndex = data->GetTableIndex();
  const int64_t costumeIndex = data->ClothesCostumeIndex();
  engine::Transform* parent = _world ? _world->tmCharRoot_Monster() : nullptr;
  // The monster type picks the pawn class, and types not named here become mates. OnMonsterBuilt
  // sorts pawns into the world by the same types, so a new case has to be added in both places.
  switch (data->monsterType()) {
    case eMonsterType::MONSTER:
      RentPawn<MonsterPawn>(tableIndex, costumeIndex, parent, [this](MonsterPawn* p) { OnMonsterBuilt(p); }, 0);
      break;
    case eMonsterType::MONSTER_OBJECT:
      RentPawn<MonsterObjectPawn>(tableIndex, costumeIndex, parent,
                                  [this](MonsterObjectPawn* p) { OnMonsterBuilt(p); }, 0);
      break;
    default:
      RentPawn<MatePawn>(tableIndex, costumeIndex, parent, [this](MatePawn* p) { OnMonsterBuilt(p); }, 0);
      break;
  }
}

void PawnFactory::OnMonsterBuilt(CharacterPawn* pawn) {
  // As in OnOtherBuilt, the entry is taken out first because the next build reuses the member.
  const sMonsterAppearData entry = std::move(_appearingMonster);
  _appearingMonster = {};
  const int32_t pawnId = IdOf(entry);
  const bool live = FinishQueuedBuild(pawnId);
  LoadNextAppearPawn();
  const auto& data = entry._monsterPawnData;
  if (!pawn) {
    MyDebug::LogError(RentFailLine("CreateMonsterPawn", data->GetTableIndex(), data->ClothesCostumeIndex()));
    return;
  }
  DataManager* dm = DataManager::inst();
  // Beyond the checks made for players, a monster whose hit points are already 0 is not shown: it
  // can have died while its model was loading.
  if (!live || data->Hp() == 0 || !dm || !dm->HasPawnData(pawnId)) {
    ReturnPawn(pawn);
    return;
  }
  if (_world) {
    const eMonsterType type = data->monsterType();
    // Plain monsters and monster objects share one list in the world; the types that
    // StartMonsterBuild made into mates go to the other.
    if (type == eMonsterType::MONSTER || type == eMonsterType::MONSTER_OBJECT) {
      _world->AddMonsterPawn(pawnId, pawn);
    } else {
      _world->AddMatePawn(pawnId, pawn);
    }
  }
  pawn->InitPawn(data, entry._skillCastingData);
}

void PawnFactory::OnDisappear(int32_t pawnId, const CastingInfo& casting, bool isOtherEvent) {
  if (RemoveFirstWithId(_otherAppearList, pawnId) || RemoveFirstWithId(_monsterAppearList, pawnId)) return;
  if (_world) {
    // The id does not say which kind of pawn it belongs to, so the event that arrived chooses the
    // world's call.
    if (isOtherEvent) {
      _world->DisappearOtherPawn(pawnId, casting);
    } else {
      _world->DisappearMonsterPawn(pawnId, casting);
    }
  }
  // The build in flight is kept: only its completion lets the next start,
  // and it puts the pawn back in the pool.
  if (_isAppearing && _appearingPawnId == pawnId) _appearingCancelled = true;
}

// Swaps the body of a player whose clothes changed. The rent goes past the queue, so it can run
// beside a queued build.
void PawnFactory::OnOtherCostumeChange(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data,
                                       int64_t costumeIndex) {
  if (!data) return;
  // The old pawn leaves before the record changes: ReturnPawn takes the pool key from the record's
  // costume index, and in the reverse order the old body could be filed under the new costume.
  if (_world) _world->DisappearPawn(pawnId);
  data->SetClothesCostumeIndex(costumeIndex);
  engine::Ref<PawnFactory> self(this);
  RentPawn<PlayerPawn>(
      data->GetTableIndex(), costumeIndex, _world ? _world->tmCharRoot_OtherPC() : nullptr,
      [self, data](PlayerPawn* pawn) {
        PawnFactory* f = self.Get();
        if (!f || !pawn) return;
        // No casting data is handed on, so the new body starts without a skill in progress.
        pawn->InitPawn(data, nullptr);
        if (f->_world) f->_world->AddOtherPawn(pawn->PawnId(), pawn);
      },
      0);
}

// Id 0 stands for no pawn and gets no route. Binding an id again replaces the earlier pawn.
void PawnFactory::BindRoute(int32_t pawnId, CharacterPawn* pawn) {
  if (pawnId == 0 || !pawn) return;
  _pawnRoutes[pawnId] = pawn;
}

// Takes the pawn as well as the id, because pawns overlap: if A is dropped under id 7 after B was
// bound there, A does not match and the route to B stays. A route whose pawn was destroyed is
// removed for any caller.
void PawnFactory::DropRoute(int32_t pawnId, const CharacterPawn* pawn) {
  auto it = _pawnRoutes.find(pawnId);
  // A newer pawn bound under the id keeps its route.
  if (it != _pawnRoutes.end() && (!it->second || it->second.Get() == pawn)) _pawnRoutes.erase(it);
}

CharacterPawn* PawnFactory::RoutedPawn(int32_t pawnId) const {
  auto it = _pawnRoutes.find(pawnId);
  if (it == _pawnRoutes.end()) return nullptr;
  CharacterPawn* pawn = it->second.Get();
  // The pawn's own id is compared too, since a pawn reused from the pool may by now carry another
  // id than the one it was bound under.
  return pawn && pawn->PawnId() == pawnId ? pawn : nullptr;
}

// Ids in the order they will be built. The entry in flight has left the queue and is not listed.
std::vector<int32_t> PawnFactory::OtherAppearIds() const {
  std::vector<int32_t> ids;
  for (size_t i = 0; i < _otherAppearList.size(); ++i) ids.push_back(IdOf(_otherAppearList.at(i)));
  return ids;
}

std::vector<int32_t> PawnFactory::MonsterAppearIds() const {
  std::vector<int32_t> ids;
  for (size_t i = 0; i < _monsterAppearList.size(); ++i) ids.push_back(IdOf(_monsterAppearList.at(i)));
  return ids;
}

size_t PawnFactory::PooledPawnCount(int64_t key) const {
  auto it = _pawnStackDic.find(key);
  // Counts pawns that still exist; the pet and weapon counts below give the plain stack size,
  // destroyed entries included.
  return it == _pawnStackDic.end() ? 0
                                   : static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                                       [](const auto& r) { return r.IsAlive(); }));
}

size_t PawnFactory::PooledPetCount(int64_t petIndex) const {
  auto it = _petStackDic.find(petIndex);
  return it == _petStackDic.end() ? 0 : it->second.size();
}

size_t PawnFactory::PooledWeaponCount(const std::string& key) const {
  auto it = _weaponStackDic.find(key);
  return it == _weaponStackDic.end() ? 0 : it->second.size();
}

// ---- Return.

void PawnFactory::ReturnPawn(CharacterPawn* pawn) {
  if (engine::IsNull(pawn)) return;
  // Already waiting in a pool (under whichever key): never pushed twice.
  if (IsPooled(pawn->gameObject())) return;
  // Off the level-of-detail list before pooling, so that the world does not go on handling a
  // hidden pawn.
  if (_world) _world->RemoveLODGroup(pawn);
  if (auto* player = dynamic_cast<PlayerPawn*>(pawn)) {
    // A leader gives up the audio listener before it is pooled.
    if (player->IsLeader()) Arvelin::BaseSoundManager::RestoreAudioListener();
    player->ClearBackCostume();
  }
  // Weapons and the effect come off here, so the next user of this body does not start with them.
  if (PawnModel* model = pawn->Model()) {
    model->ClearWeapons();
    model->ReturnOraEffect();
  }
  const auto& data = pawn->PawnData();
  // The body is what gets reused, so a costume decides the key: costume 500 on table index 20 is
  // filed under 500, and without a costume under 20. The key is worked out before ResetPawn clears
  // the pawn's state.
  const int64_t key = data && data->ClothesCostumeIndex() > 0 ? data->ClothesCostumeIndex() : pawn->TableIndex();
  Return(_pawnStackDic, key, pawn, false, eFactoryPoolingCountType::DEFAULT);
  pawn->ResetPawn();
}

// ---- Own party and NPCs.

engine::Routine PawnFactory::CreateMyPawn() {
  DataManager* dm = DataManager::inst();
  if (!dm) co_return;
  // Shared counters, because a callback may run after this routine has been stopped and its locals
  // are gone.
  auto requested = std::make_shared<int>(0);
  auto delivered = std::make_shared<int>(0);
  engine::Ref<PawnFactory> self(this);
  const auto& records = dm->UserPawnDatas();
  for (size_t slot = 0; slot < records.size(); ++slot) {
    const auto& record = records[slot];
    // Empty and dead slots get no pawn, and the wait below does not count them.
    if (!record || record->IsCharacterEmpty() || record->IsDead()) continue;
    const auto character = record->CharacterData();
    if (!character) continue;
    // Counted before the rent, as the callback can run inside it. Failed rents count as delivered
    // too, so with three living members and one failure the wait still ends at 3 of 3. With no
    // living member it ends at once.
    ++*requested;
    const int64_t tableIndex = character->TableIndex();
    const int64_t costumeIndex = character->ClothesCostumeIndex();
    RentPawn<PlayerPawn>(
        tableIndex, costumeIndex, _world ? _world->tmCharRoot_TeamPC() : nullptr,
        [self, slot, delivered, tableIndex, costumeIndex](PlayerPawn* pawn) {
          ++*delivered;
          PawnFactory* f = self.Get();
          if (!pawn) {
            MyDebug::LogError(RentFailLine("CreateMyPawn", tableIndex, costumeIndex));
            return;
          }
          // The pawn is stored by its slot in the party, not by its pawn id, so skipped slots keep
          // their place.
          if (f && f->_world) f->_world->SetUserPawn(static_cast<int32_t>(slot), pawn);
          if (DataManager* d = DataManager::inst()) d->HpDangerousEmergency(false);
        },
        0);
  }
  // Named for the same reason as treesLoaded: the scheduler keeps a pointer to it until the
  // resume.
  const engine::WaitUntil waited{[requested, delivered] { return *delivered >= *requested; }};
  co_await waited;
}

// Ends once the NPC is on the map or its rent has failed. The record is taken by value because the
// routine's frame then keeps it alive across the wait, which a reference would not.
engine::Routine PawnFactory::CreateNpcPawnAsync(std::shared_ptr<cNonPlayerPawnData> npcPawnData) {
  if (!npcPawnData) co_return;
  auto done = std::make_shared<bool>(false);
  engine::Ref<PawnFactory> self(this);
  const int64_t tableIndex = npcPawnData->GetTableIndex();
  const int64_t costumeIndex = npcPawnData->ClothesCostumeIndex();
  RentPawn<NonPlayerPawn>(
      tableIndex, costumeIndex, _world ? _world->tmCharRoot_NPC() : nullptr,
      [self, done, npcPawnData, tableIndex, costumeIndex](NonPlayerPawn* pawn) {
        *done = true;
        // The flag is already set at this point, so a failed rent also releases the waiting
        // routine.
        if (!pawn) {
          MyDebug::LogError(RentFailLine("CreateNpcPawnAsync", tableIndex, costumeIndex));
          return;
        }
        pawn->InitPawn(npcPawnData, nullptr);
        if (PawnFactory* f = self.Get(); f && f->_world) f->_world->AddNpcPawn(npcPawnData->PawnId(), pawn);
      },
      0);
  const engine::WaitUntil waited2{[done] { return *done; }};
  co_await waited2;
}

// ---- Pets.

void PawnFactory::OnPetAppear(const std::shared_ptr<cPetPawnData>& data, const engine::Vector3& summonPos) {
  if (!data) return;
  const uint64_t family = data->FamilyUid();
  // The world holds one pet per family, so the former pet leaves before the new one is rented.
  if (_world) _world->DisappearPetPawn(family);
  engine::Ref<PawnFactory> self(this);
  RentPet(
      data->Index(),
      [self, data, summonPos, family](PetPawn* pet) {
        PawnFactory* f = self.Get();
        if (!f || !pet) return;
        // Position and data are in place before Init runs, and the world gets the pet last.
        pet->transform()->SetPosition(summonPos);
        pet->ApplyPawnData(data);
        pet->Init({});
        if (f->_world) f->_world->AppearPetPawn(family, pet);
      },
      0);
}

void PawnFactory::OnPetDisappear(uint64_t familyUid) {
  // A wait consists of an entry in each of two maps, the routine and its number. The routine is
  // stopped before both are erased, so it cannot bring the pet back later.
  if (auto it = _petWaitRoutines.find(familyUid); it != _petWaitRoutines.end()) StopRoutine(it->second);
  _petWaitRoutines.erase(familyUid);
  _petWaits.erase(familyUid);
  if (_world) _world->DisappearPetPawn(familyUid);
}

void PawnFactory::OnOtherPetUpdate(uint64_t familyUid, int64_t petIdx) {
  DataManager* dm = DataManager::inst();
  // The own family's pet is not handled through this event.
  if (!dm || familyUid == dm->FamilyUid()) return;
  // The newest update wins: a wait for an earlier pet of this family ends before the new one is
  // looked at.
  if (auto it = _petWaitRoutines.find(familyUid); it != _petWaitRoutines.end()) StopRoutine(it->second);
  _petWaitRoutines.erase(familyUid);
  _petWaits.erase(familyUid);
  // An index below 1 means that the family has no pet out.
  if (petIdx < 1) {
    dm->DisappearPetPawn(familyUid, true);
    return;
  }
  // With the owner on the map the pet can be placed now; otherwise a routine waits for the owner
  // to come into sight.
  if (CharacterPawn* summoner = _world ? _world->FindPawnFormFamilyUid(familyUid) : nullptr) {
    const PawnPlacementView view(summoner);
    dm->AppearPetPawn(familyUid, petIdx, &view);
    return;
  }
  if (!isActiveAndEnabled()) return;
  if (_petWaits.size() >= kMaxPetWaits) {
    // Wait numbers count up, so the smallest is the oldest: of the waits 4, 9 and 6, number 4
    // gives way. This family's own earlier wait is already gone, so it does not count towards the
    // limit.
    const auto oldest = std::min_element(_petWaits.begin(), _petWaits.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    MyDebug::LogError(runtime::Format("PawnFactory : the pet of family {0} no longer waits for its owner",
                                      {static_cast<int64_t>(oldest->first)}));
    if (auto it = _petWaitRoutines.find(oldest->first); it != _petWaitRoutines.end()) StopRoutine(it->second);
    _petWaitRoutines.erase(oldest->first);
    // Erased last, because the lines above still read the family id through this iterator.
    _petWaits.erase(oldest);
  }
  const uint32_t waitId = ++_nextPetWait;
  // Stored before the routine starts, since WaitLoadCharacter ends as soon as it does not find its
  // number here.
  _petWaits[familyUid] = waitId;
  _petWaitRoutines[familyUid] = StartRoutine(WaitLoadCharacter(familyUid, petIdx, waitId));
}

engine::Routine PawnFactory::WaitLoadCharacter(uint64_t familyUid, int64_t petIdx, uint32_t waitId) {
  // However late the owner comes into sight; the wait ends with the factory.
  while (true) {
    // Looked up afresh in each frame, because other events may change the map in between. A
    // routine with number 4 that finds 5 has been replaced, and leaves the entry to its successor.
    auto it = _petWaits.find(familyUid);
    if (it == _petWaits.end() || it->second != waitId) co_return;  // replaced or cancelled
    if (CharacterPawn* summoner = _world ? _world->FindPawnFormFamilyUid(familyUid) : nullptr) {
      // Both entries go before the pet is announced, so a pet event raised from that call finds no
      // wait and does not try to stop this running routine.
      _petWaits.erase(familyUid);
      _petWaitRoutines.erase(familyUid);
      if (DataManager* dm = DataManager::inst()) {
        const PawnPlacementView view(summoner);
        dm->AppearPetPawn(familyUid, petIdx, &view);
      }
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// Hands a pet to the callback, from the pool within this call or newly built later. A new pet
// passes through three steps: the base object, its model through SetLOD, and OnPetModelLoaded.
// Callers must expect null when the tables, the factory's state or the build do not allow a pet.
void PawnFactory::RentPet(int64_t tableIndex, std::function<void(PetPawn*)> callback, int32_t lODType) {
  PetPawn* pooled = nullptr;
  if (TryRent(_petStackDic, tableIndex, pooled)) {
    // The level of detail and the parent are set while the pooled pet is still hidden, and it is
    // shown last.
    pooled->SetLODType(lODType);
    if (_world) _world->AddLODGroup(pooled);
    pooled->transform()->SetParent(_world ? _world->tmEtcRoot() : nullptr, true);
    pooled->gameObject()->SetActive(true);
    if (callback) callback(pooled);
    return;
  }
  auto resource = detail::Row(TableManager::petResourceTable(), tableIndex);
  auto asset = resource ? detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(resource->MESH_ASSETKEY_01.str()))
                        : nullptr;
  // Starting a routine needs an active factory. Both failures are reported at once through the
  // callback, so the caller is not left waiting.
  if (!asset || !isActiveAndEnabled()) {
    if (callback) callback(nullptr);
    return;
  }
  engine::Ref<PawnFactory> self(this);
  const std::string assetName = asset->ASSET_NAME.str();
  StartRoutine(AssetManager::CreateBaseCharacterPawnAsync<PetPawn>(
      eCommonBaseAssetType::PET, resource->PAWN_NAME.str(),
      [self, assetName, lODType, callback, tableIndex](PetPawn* pet) {
        PawnFactory* f = self.Get();
        if (!pet || !f) {
          if (callback) callback(nullptr);
          return;
        }
        // Set before the model is requested, as OnPetModelLoaded finds the pet's basic row through
        // its table index.
        pet->ApplyTableIndex(tableIndex);
        pet->SetLOD(
            assetName,
            [self, callback](PetPawn* made) {
              PawnFactory* factory = self.Get();
              if (!factory) {
                if (callback) callback(nullptr);
                return;
              }
              factory->OnPetModelLoaded(made, callback);
            },
            lODType);
      },
      _world ? _world->tmEtcRoot() : nullptr, false, true));
}

void PawnFactory::OnPetModelLoaded(PetPawn* pet, std::function<void(PetPawn*)> callback) {
  auto basic = detail::Row(TableManager::petBasicTable(), pet->GetTableIndex());
  if (!basic) {
    if (callback) callback(nullptr);
    return;
  }
  // Only the two highest grades named here have an effect; null for the others skips the load.
  const char* grade = basic->PET_GRADE_TYPE == eNetGradeType::LEGENDARY ? "FX_PET_Grade_Legend"
                      : basic->PET_GRADE_TYPE == eNetGradeType::EPIC    ? "FX_PET_Grade_Hero"
                                                                         : nullptr;
  if (grade && pet->isActiveAndEnabled()) {
    // Runs on the pet, not on the factory, and nobody waits for it: the callback below gets the
    // pet while the effect may still be loading. RentPet's pool branch does not come here, so a
    // reused pet gets no second effect.
    pet->StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<engine::GameObject>(
        grade,
        [](engine::GameObject* fx) {
          if (!fx) return;
          Arvelin::Extensions::ResetLocalTM(fx->transform());
        },
        pet->TmGradeFx(), false, false));
  }
  if (_world) _world->AddLODGroup(pet);
  if (callback) callback(pet);
}

void PawnFactory::ReturnPet(PetPawn* petPawn) {
  if (engine::IsNull(petPawn)) {
    MyDebug::LogError("ReturnPet : petPawn_ == null");
    return;
  }
  // A pet already in the pool is not pushed again; otherwise two later rents could get the same
  // object.
  if (IsPooled(petPawn->gameObject())) return;
  // The key is read before ResetPawn, which may clear what it is taken from.
  const int64_t key = petPawn->GetTableIndex();
  petPawn->ResetPawn();
  if (_world) _world->RemoveLODGroup(petPawn);
  Return(_petStackDic, key, petPawn, false, eFactoryPoolingCountType::DEFAULT);
  // RentPet sets no scale on a pooled pet, so it is put back to 1 here for the next owner.
  petPawn->transform()->SetLocalScale(engine::Vector3::one());
}

// ---- Equipment units.

template <class T>
engine::RoutineHandle PawnFactory::RentUnit(FactoryPool<std::string, T>& pool, eCommonBaseAssetType kind,
                                            const std::string& key, const std::string& objName,
                                            engine::Transform* parent, std::function<void(T*)> callback,
                                            bool resetScale) {
  T* unit = nullptr;
  // A pooled unit is handed over within this call and the returned handle is empty. When a unit
  // has to be loaded, the handle stands for that routine, so the caller can stop it.
  if (TryRent(pool, key, unit)) {
    engine::Transform* tm = unit->transform();
    // The parent comes first, because the local position and rotation set below are relative to
    // it.
    tm->SetParent(parent, true);
    tm->SetLocalPosition(engine::Vector3::zero());
    tm->SetLocalRotation(engine::Quaternion::identity());
    // Left out for units that carry a scale of their own, which a reset to 1 would lose.
    if (resetScale) tm->SetLocalScale(engine::Vector3::one());
    unit->gameObject()->SetActive(true);
    if (callback) callback(unit);
    return {};
  }
  if (!isActiveAndEnabled()) {
    // An inactive factory cannot load, so the caller hears null at once along with an empty
    // handle.
    if (callback) callback(nullptr);
    return {};
  }
  return StartRoutine(AssetManager::CreateItemUnitAsync<T>(kind, objName, key, std::move(callback), parent, false));
}

engine::RoutineHandle PawnFactory::RentWeapon(const std::string& weaponKey, const std::string& objName,
                                              engine::Transform* parent,
                                              std::function<void(WeaponEquipUnit*)> callback) {
  // Weapons go back to scale 1 on reuse, whatever their last holder had set.
  return RentUnit(_weaponStackDic, eCommonBaseAssetType::WPN, weaponKey, objName, parent, std::move(callback), true);
}

// A back item keeps the scale it was made with.
engine::RoutineHandle PawnFactory::RentBackItem(const std::string& costumeKey, const std::string& objName,
                                                engine::Transform* parent,
                                                std::function<void(BackEquipUnit*)> callback) {
  return RentUnit(_backItemStackDic, eCommonBaseAssetType::BACK, costumeKey, objName, parent, std::move(callback),
                  false);
}

void PawnFactory::ReturnWeapon(WeaponEquipUnit* unit) {
  if (engine::IsNull(unit)) return;
  // The unit itself carries its pool key, which has to be the weaponKey it was rented with; under
  // another key RentWeapon would not find it again.
  Return(_weaponStackDic, unit->WeaponKey(), unit, false, eFactoryPoolingCountType::DEFAULT);
}

void PawnFactory::ReturnBackItem(BackEquipUnit* unit) {
  if (engine::IsNull(unit)) return;
  // Back items keep their key in the same WeaponKey field, here matching the costumeKey given to
  // RentBackItem, but they go to a pool of their own.
  Return(_backItemStackDic, unit->WeaponKey(), unit, false, eFactoryPoolingCountType::DEFAULT);
}

}  // namespace VORN
