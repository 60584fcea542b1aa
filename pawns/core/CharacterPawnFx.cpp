// Where a character pawn's effects go: the attach point of each attach
// kind, and the attack, hit, buff, projectile, together-hit, meteor and
// barrack effects with the dependants their templates list. Every rent
// answers later; an answer for an object that meanwhile went back to its
// pool (another pawn id) returns the effect unplayed.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/math/Mathf.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "engine/Time.h"
#include "shell/BuffData.h"
#include "state/cTargetData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

FxFactory* ZoneFxFactory() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  return zone ? zone->fxFactory() : nullptr;
}

// An index past the end and an empty slot give the same null, so callers make one test for both.
engine::Transform* At(const std::vector<engine::Ref<engine::Transform>>& nodes, size_t index) {
  return index < nodes.size() ? nodes[index].Get() : nullptr;
}

// The bound is on the squared length, about 0.00001 in distance. Zero serves as the mark for "no
// fixed start", so a start at the exact world origin cannot be asked for.
bool IsZero(const engine::Vector3& v) { return v.sqrMagnitude() < 1e-10f; }

// These kinds start along with the effect that lists them, at once or after their delay.
// TogetherFxType turns the kind into an attach type.
bool IsTogether(eFxDependanceType t) {
  switch (t) {
    case eFxDependanceType::TOGETHER:
    case eFxDependanceType::TOGETHER_BINDING_INDEX_0:
    case eFxDependanceType::TOGETHER_BINDING_INDEX_1:
    case eFxDependanceType::TOGETHER_BINDING_INDEX_2:
    case eFxDependanceType::TOGETHER_BINDING_INDEX_3: return true;
    default: return false;
  }
}

// These kinds are not started with their parent. Their name is stored on the pawn until a hit, a
// throw or an animation event asks for it.
bool IsPending(eFxDependanceType t) {
  switch (t) {
    case eFxDependanceType::PROJECTILE:
    case eFxDependanceType::PROJECTILE_BINDING_INDEX_0:
    case eFxDependanceType::PROJECTILE_BINDING_INDEX_1:
    case eFxDependanceType::PROJECTILE_BINDING_INDEX_2:
    case eFxDependanceType::PROJECTILE_BINDING_INDEX_3:
    case eFxDependanceType::TIMING_HIT_TARGET:
    case eFxDependanceType::TIMING_ANIM_EVENT: return true;
    default: return false;
  }
}

// A template entry left at its defaults. One changed field among those tested is enough to make it
// count as filled.
bool IsEmptyDependant(const sFxDependanceData& d) {
  return d._dependanceType == eFxDependanceType::NONE && d._fxName.empty() && d._createDelay == 0.0f &&
         !d._isFixStartPos && !d._isInteraction;
}

// A delay from a template, divided by a speed: a value that is no number
// or not positive starts at once.
float DelaySeconds(float delay, float speed) {
  // A faster attack shortens the delay: 0.6 at speed 1.5 becomes 0.4. A speed of 0, or one that is
  // no number, leaves it undivided at 0.6.
  const float s = speed > 0.0f && std::isfinite(speed) ? delay / speed : delay;
  return std::isfinite(s) && s > 0.0f ? s : 0.0f;
}

// A dependant's delay: one call of its own, for the pawn object's life. A
// call keyed by the object would replace the pawn's other delayed calls
// (and each earlier dependant).
void DelayOnPawn(CharacterPawn* pawn, float sec, std::function<void()> act) {
  rx::AddTo(UpdateManager::OnDelayCall(sec, std::move(act)), pawn->gameObject());
}

}  // namespace

// With isHitFx this pawn is the one struck, so the target kinds resolve to its own points.
// Otherwise they go to the interaction target and fall back to the own model root. The result can
// be null, for instance for a binding the model does not have, so callers must test it.
engine::Transform* CharacterPawn::GetFxTarget(eFxType fxType, bool isHitFx) {
  PawnModel* model = Model();
  if (!model) return nullptr;
  engine::Transform* own = model->transform();
  CharacterPawn* target = InteractionTarget();
  const auto& points = model->TmWpnEffectPoints();
  // A barrack binding left empty takes the weapon point of its index.
  auto barrack = [&points](std::vector<engine::Ref<engine::Transform>>& bindings, size_t index) {
    // This writes to the model's own list, so the weapon point found once stays there for later
    // calls. Index 1 on an empty list grows it to two entries and leaves entry 0 empty until it is
    // asked for.
    if (bindings.size() <= index) bindings.resize(index + 1);
    if (!bindings[index]) bindings[index] = At(points, index);
    return bindings[index].Get();
  };
  switch (fxType) {
    case eFxType::ACTIVE_EFFECT_POINT_0:
    case eFxType::ACTIVE_PROJECTILE_EFFECT_POINT: return At(points, 0);
    case eFxType::ACTIVE_EFFECT_POINT_1: return At(points, 1);
    case eFxType::ACTIVE_BINDING_INDEX_0: return At(model->TmFxBindings(), 0);
    case eFxType::ACTIVE_BINDING_INDEX_1: return At(model->TmFxBindings(), 1);
    case eFxType::ACTIVE_BINDING_INDEX_2: return At(model->TmFxBindings(), 2);
    case eFxType::ACTIVE_BINDING_INDEX_3: return At(model->TmFxBindings(), 3);
    case eFxType::ACTIVE_TARGET:
      return !isHitFx && target && target->Model() ? target->Model()->transform() : own;
    case eFxType::ACTIVE_TARGET_HIT:
      if (isHitFx) return HitTarget();
      // A target without a hit point is treated like no target, and the effect goes to the own
      // model.
      return target && target->HitTarget() ? target->HitTarget() : own;
    case eFxType::ACTIVE_TARGET_BAR: return target && target->BarTarget() ? target->BarTarget() : own;
    case eFxType::ACTIVE_TARGET_BACK: {
      engine::Transform* back = model->BackCostumeAttachInfos().ParentTM.Get();
      return back ? back : own;
    }
    case eFxType::ACTIVE_BAR: return BarTarget();
    case eFxType::ACTIVE_BARRACK_SELECT_01_INDEX_0: return barrack(model->TmFxBindingsSelectMotion1(), 0);
    case eFxType::ACTIVE_BARRACK_SELECT_01_INDEX_1: return barrack(model->TmFxBindingsSelectMotion1(), 1);
    case eFxType::ACTIVE_BARRACK_SELECT_02_INDEX_0: return barrack(model->TmFxBindingsSelectMotion2(), 0);
    case eFxType::ACTIVE_BARRACK_SELECT_02_INDEX_1: return barrack(model->TmFxBindingsSelectMotion2(), 1);
    case eFxType::ACTIVE_BARRACK_BARRACK_01_INDEX_0: return barrack(model->TmFxBindingsBarrackMotion(), 0);
    case eFxType::ACTIVE_BARRACK_BARRACK_01_INDEX_1: return barrack(model->TmFxBindingsBarrackMotion(), 1);
    // Kinds without a case of their own attach to the model's root.
    default: return own;
  }
}

namespace {

// The placement rule: a fixed start that is not zero, else the point; the
// point's rotation; the model's scale unless the effect keeps its own.
void PlaceFxAt(FxEntry* entry, CharacterPawn* pawn, engine::Transform* point, const engine::Vector3& fixStartPos) {
  // The fixed start replaces only the position. The rotation comes from the point in both cases,
  // and the point stays registered as the effect point.
  entry->transform()->SetPositionAndRotation(IsZero(fixStartPos) ? point->position() : fixStartPos,
                                             point->rotation());
  if (!entry->IsFixScale())
    if (PawnModel* model = pawn->Model()) entry->transform()->SetLocalScale(model->transform()->localScale());
  entry->SetEffectPoint(point);
}

// The pawn an answer was asked for: none when the object went back to its
// pool (or was bound again) meanwhile.
CharacterPawn* Still(const engine::Ref<CharacterPawn>& self, int32_t pawnId) {
  CharacterPawn* p = self.Get();
  // Both tests are needed: the reference tells whether the object still exists, the id whether it
  // still stands for the same pawn. Asked as pawn 12 and now bound as 40, it gives null.
  return p && p->PawnId() == pawnId ? p : nullptr;
}

}  // namespace

// onDone runs only after the effect has been placed and started. It is not called when effects are
// off, when there is no factory, or when the pawn has changed in the meantime.
void CharacterPawn::PlayFx(const std::string& fxName, FxDone onDone, int32_t fxType,
                           const engine::Vector3& startPos) {
  if (fxName.empty() || IsEffectOff()) return;
  FxFactory* factory = ZoneFxFactory();
  if (!factory) return;
  // The values are captured by copy, because the answer may come after this call has returned. The
  // pawn is held as a reference plus its id, and Still checks both.
  factory->RentFx(fxName, [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId, onDone = std::move(onDone),
                           fxType, startPos](FxEntry* entry) {
    if (!entry) return;
    CharacterPawn* p = Still(self, pawnId);
    // An effect that will not be played must go back, or it would stay rented with nobody to
    // return it.
    if (!p) return entry->Return();
    entry->Initialized();
    entry->SetBindingPawnId(pawnId);
    entry->SetPawnControl(p);
    // NONE from the caller leaves the choice of attach point to the effect's own type.
    const eFxType kind = static_cast<eFxType>(fxType) == eFxType::NONE ? entry->FxType() : static_cast<eFxType>(fxType);
    if (engine::Transform* point = p->GetFxTarget(kind, false)) PlaceFxAt(entry, p, point, startPos);
    entry->Play(true);
    if (onDone) onDone(entry->gameObject());
  });
}

// Plays at a given place instead of an attach point. No pawn id is bound to the effect; the pawn
// only lends its scale.
void CharacterPawn::PlayFx(const std::string& fxName, const engine::Vector3& pos, const engine::Quaternion& dir,
                           float playTime) {
  if (IsEffectOff()) return;
  FxFactory* factory = ZoneFxFactory();
  if (!factory) return;
  factory->RentFx(fxName, [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId, pos, dir,
                           playTime](FxEntry* entry) {
    if (!entry) return;
    CharacterPawn* p = Still(self, pawnId);
    if (!p) return entry->Return();
    entry->Initialized();
    entry->transform()->SetPositionAndRotation(pos, dir);
    if (PawnModel* model = p->Model(); model && !entry->IsFixScale())
      entry->transform()->SetLocalScale(model->transform()->localScale());
    // 0 means that no play time was given, so the effect keeps its own.
    if (playTime != 0.0f) entry->SetPlayTime(playTime);
    entry->Play(true);
  });
}

FxEntry* CharacterPawn::CurAttackFx() const { return _curAttackFx.Get(); }

void CharacterPawn::RemoveCurAttackFx() {
  if (FxEntry* fx = _curAttackFx.Get()) fx->Return();
  // The handle is dropped too, so CurAttackFx no longer answers with an effect that was handed
  // back.
  _curAttackFx = FxHandle();
}

void CharacterPawn::SetCurAttackDependanceFxData(eFxDependanceType dependanceType, const std::string& fxName) {
  _curAttackDependanceFxType = dependanceType;
  _curAttackDependanceFxName = fxName;
  // The stamp records during which attack state the dependant was stored. LeaveAttackFxState
  // compares it to decide whether the dependant is outdated.
  _curAttackDependanceFxStamp = _attackFxStateStamp;
}

void CharacterPawn::ClearCurAttackDependanceFx() {
  _curAttackDependanceFxName.clear();
  _curAttackDependanceFxType = eFxDependanceType::NONE;
  _curAttackDependanceFxPenetratingDistance = 0.0f;
}

// Each entered attack state gets the next stamp, and the array holds the stamps of the states not
// yet left, oldest first. When it is full the oldest is dropped: with room for three, 7, 8, 9
// becomes 8, 9, 10.
void CharacterPawn::EnterAttackFxState() {
  constexpr size_t kLive = kLiveAttackFxStates;
  if (_liveAttackFxStateCount == kLive) {
    std::copy(_liveAttackFxStates + 1, _liveAttackFxStates + kLive, _liveAttackFxStates);
    --_liveAttackFxStateCount;
  }
  _liveAttackFxStates[_liveAttackFxStateCount++] = ++_attackFxStateStamp;
}

void CharacterPawn::LeaveAttackFxState() {
  // A leave with no enter seen (observers set up mid-state) is the latest's.
  uint64_t left = _attackFxStateStamp;
  if (_liveAttackFxStateCount > 0) {
    // A leave is matched with the oldest live state, because the next state can be entered before
    // the previous one is left.
    left = _liveAttackFxStates[0];
    std::copy(_liveAttackFxStates + 1, _liveAttackFxStates + _liveAttackFxStateCount, _liveAttackFxStates);
    --_liveAttackFxStateCount;
  }
  // Only a dependant of the left state or an earlier one is cleared. Enter 1, enter 2, store with
  // stamp 2: the first leave is for 1, and since 2 is greater the dependant stays; the second
  // leave is for 2 and clears it.
  if (_curAttackDependanceFxStamp <= left) ClearCurAttackDependanceFx();
}

// Builds the whole set-up as one callable and runs it at once on a pooled effect, or later on a
// newly made one. Dependants are handled inside that set-up, so they never start before their
// parent has arrived.
void CharacterPawn::PlayAttackFx(const std::string& fxName, float speed, float distance, float playTime,
                                 eFxType fixFxType, bool isPlayDependance, const engine::Vector3& fixStartPos,
                                 const engine::Quaternion& fixStartRot, int64_t interactionIdx) {
  if (fxName.empty() || IsEffectOff()) return;
  FxFactory* factory = ZoneFxFactory();
  if (!factory) return;
  auto assign = [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId, speed, distance, playTime, fixFxType,
                 isPlayDependance, fixStartPos, fixStartRot, interactionIdx](FxEntry* entry) {
    if (!entry) return;
    CharacterPawn* p = Still(self, pawnId);
    if (!p || !p->Model()) return entry->Return();
    entry->Initialized();
    // The handle follows the latest attack effect that was set up. Together dependants come
    // through here as well, so they replace the parent's handle.
    p->_curAttackFx = FxHandle(entry);
    entry->SetBindingPawnId(pawnId);
    entry->SetInteractionIndex(interactionIdx);
    entry->SetPawnControl(p);
    entry->SetFxSpeed(speed);
    entry->SetDistance(distance);
    if (CharacterPawn* target = p->InteractionTarget()) {
      entry->SetTarget(target->CachedTransform());
      entry->SetTargetPawnControl(target);
    }
    // A speed of 0 (or no number) leaves the authored play time.
    if (playTime != 0.0f) {
      // The play time shrinks as the speed grows: 1.2 at speed 1.5 becomes 0.8. At speed 0 the
      // quotient is infinite, and 1.2 is set unchanged.
      const float t = playTime / speed;
      entry->SetPlayTime(std::isfinite(t) ? t : playTime);
    }
    const eFxType kind = fixFxType == eFxType::NONE ? entry->FxType() : fixFxType;
    engine::Transform* point = p->GetFxTarget(kind, false);
    // Without an attach point the effect still plays, at whatever place its transform has.
    if (point) {
      entry->transform()->SetPositionAndRotation(IsZero(fixStartPos) ? point->position() : fixStartPos,
                                                 point->rotation());
      entry->SetEffectPoint(point);
    }
    if (!entry->IsFixScale()) entry->transform()->SetLocalScale(p->Model()->transform()->localScale());
    if (isPlayDependance) {
      // Cleared before the list is read, so that a dependant left from the previous attack is not
      // thrown with this one. Dependants pass false and skip this, which keeps what their parent
      // has just stored.
      p->ClearCurAttackDependanceFx();
      for (const sFxDependanceData& d : entry->GetDependences()) {
        if (d._isInteraction) continue;
        if (d._createDelay > 0.0f) {
          engine::Vector3 start = fixStartPos;
          engine::Quaternion rotation = fixStartRot;
          if (d._isFixStartPos) {
            // The start is read now, not when the delay ends, so a pawn that moves in the meantime
            // does not take the start point with it.
            engine::Transform* at = point ? point : p->CachedTransform();
            start = at->position();
            rotation = at->rotation();
          }
          DelayOnPawn(p, DelaySeconds(d._createDelay, speed),
                                     [self, pawnId, d, speed, distance, playTime, fixFxType, start, rotation] {
                                       // The pawn is looked up again after the delay, since its
                                       // object may have gone back to the pool by then.
                                       if (CharacterPawn* q = Still(self, pawnId))
                                         q->PlayAttackDependanceFx(d, speed, distance, playTime, fixFxType, start,
                                                                   rotation);
                                     });
        } else {
          p->PlayAttackDependanceFx(d, speed, distance, playTime, fixFxType, fixStartPos, fixStartRot);
        }
      }
    }
    // Reset before Play, so the flag speaks only of this attack. TargetHit and ThrowProjectile set
    // it again.
    p->_isHit = false;
    entry->Play(true);
  };
  // A pooled entry is handed at once, without wrapping the set-up in a callback.
  if (FxEntry* pooled = factory->RentPooledFx(fxName)) {
    assign(pooled);
    return;
  }
  factory->RentFx(fxName, std::move(assign));
}

void CharacterPawn::PlayAttackDependanceFx(const sFxDependanceData& d, float speed, float distance, float playTime,
                                           eFxType fixFxType, const engine::Vector3& fixStartPos,
                                           const engine::Quaternion& fixStartRot) {
  // A together dependant plays now; a pending one is only remembered. Other kinds are ignored.
  if (IsTogether(d._dependanceType)) {
    // Passing false ends the chain at one level: a dependant does not start dependants of its own.
    PlayAttackFx(d._fxName, speed, distance, playTime, TogetherFxType(d._dependanceType, fixFxType), false,
                 fixStartPos, fixStartRot, 0);
  } else if (IsPending(d._dependanceType)) {
    // There is a single slot, so of several pending dependants the last one stored wins. The
    // distance is kept beside it, because TargetHit passes it on to the projectile.
    _curAttackDependanceFxName = d._fxName;
    _curAttackDependanceFxType = d._dependanceType;
    _curAttackDependanceFxPenetratingDistance = distance;
    _curAttackDependanceFxStamp = _attackFxStateStamp;
  }
}

void CharacterPawn::TargetHit(int32_t /*hitCount*/) {
  _isHit = true;
  // The two timing kinds are not thrown as projectiles from here; PlayTimingEventFx handles the
  // animation event kind. An empty name means that no dependant is waiting.
  if (_curAttackDependanceFxType == eFxDependanceType::TIMING_HIT_TARGET ||
      _curAttackDependanceFxType == eFxDependanceType::TIMING_ANIM_EVENT || _curAttackDependanceFxName.empty())
    return;
  // Binding index 0 leaves the launch point to the stored dependant kind, and skill index 0 means
  // that no skill data is attached.
  PlayProjectileFx(_curAttackDependanceFxName, InteractionTarget(), 0, 0, nullptr, nullptr, 0,
                   _curAttackDependanceFxPenetratingDistance, 0, 0, nullptr);
}

// Takes its binding index and skill from the caller instead of only the stored kind. With nothing
// stored the name is empty, and PlayProjectileFx returns at once.
void CharacterPawn::ThrowProjectile(int32_t bindingIndex, int64_t skillIndex) {
  _isHit = true;
  PlayProjectileFx(_curAttackDependanceFxName, InteractionTarget(), bindingIndex, skillIndex, nullptr, nullptr, 0, 0.0f,
                   0, 0, nullptr);
}

void CharacterPawn::PlayTimingEventFx() {
  if (_curAttackDependanceFxType != eFxDependanceType::TIMING_ANIM_EVENT) return;
  // Dependants are switched on here, and setting the effect up clears the waiting slot. A second
  // event then finds nothing to play, unless the new effect has stored a dependant of its own.
  PlayAttackFx(_curAttackDependanceFxName, 1.0f, 0.0f, 0.0f, eFxType::NONE, true, engine::Vector3::zero(),
               engine::Quaternion(0, 0, 0, 0), 0);
}

// Chooses the launch point now and sets the projectile up when it arrives. Name, model, target,
// launch point and factory are all required; if one is missing, nothing is rented.
void CharacterPawn::PlayProjectileFx(const std::string& fxName, CharacterPawn* targetPawn, int32_t bindingIndex,
                                     int64_t skillIndex, const std::shared_ptr<tbl::cSkillBasicTable_Record>& basic,
                                     const std::shared_ptr<tbl::cSkillLevelTable_Record>& level,
                                     int16_t attackMotionNo, float distance, int16_t attackHitCount,
                                     int32_t createCount, CharacterPawn* fixTarget) {
  PawnModel* model = Model();
  if (fxName.empty() || !model || !targetPawn) return;
  engine::Transform* launch = nullptr;
  const auto& bindings = model->TmFxBindings();
  // The caller's binding index starts at 1, so 2 picks the second binding, entry 1 of the list. 0,
  // a negative value or one past the end falls back to the stored dependant kind.
  if (bindingIndex >= 1 && static_cast<size_t>(bindingIndex) <= bindings.size()) {
    launch = bindings[static_cast<size_t>(bindingIndex) - 1].Get();
  } else {
    switch (_curAttackDependanceFxType) {
      case eFxDependanceType::PROJECTILE: launch = At(model->TmWpnEffectPoints(), 0); break;
      case eFxDependanceType::PROJECTILE_BINDING_INDEX_0: launch = At(bindings, 0); break;
      case eFxDependanceType::PROJECTILE_BINDING_INDEX_1: launch = At(bindings, 1); break;
      case eFxDependanceType::PROJECTILE_BINDING_INDEX_2: launch = At(bindings, 2); break;
      case eFxDependanceType::PROJECTILE_BINDING_INDEX_3: launch = At(bindings, 3); break;
      default: break;
    }
  }
  FxFactory* factory = ZoneFxFactory();
  if (!launch || !factory) return;
  // The direction is fixed at the moment of the throw, while the position is read from the launch
  // point when the effect arrives. Turning meanwhile does not bend the shot; moving shifts its
  // start.
  const engine::Quaternion rotation = model->transform()->rotation();
  factory->RentFx(fxName, [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId,
                           launchRef = engine::Ref<engine::Transform>(launch), rotation,
                           targetRef = engine::Ref<CharacterPawn>(targetPawn),
                           fixRef = engine::Ref<CharacterPawn>(fixTarget), skillIndex, basic, level, attackMotionNo,
                           distance, attackHitCount, createCount](FxEntry* entry) {
    if (!entry) return;
    CharacterPawn* p = Still(self, pawnId);
    CharacterPawn* fix = fixRef.Get();
    // The fixed target goes first. If none was given, or it no longer exists, the ordinary target
    // is used.
    CharacterPawn* target = fix ? fix : targetRef.Get();
    engine::Transform* launchPoint = launchRef.Get();
    if (!p || !target || !launchPoint) return entry->Return();
    auto* projectile = dynamic_cast<FxEntry_Projectile*>(entry);
    // Some projectiles exist once however many are asked for. Those keep the request with
    // createCount 0, and the later ones go back. For an effect that is no projectile the cast
    // gives null, and the test is skipped.
    if (projectile && projectile->IsCreateOne() && createCount >= 1) return entry->Return();
    entry->Initialized();
    entry->SetBindingPawnId(pawnId);
    entry->SetPawnControl(p);
    entry->SetEffectPoint(launchPoint);
    entry->SetTarget(target->HitTarget());
    entry->SetTargetPawnControl(target);
    if (skillIndex != 0) {
      // Records from the caller are used even if only one of the two was given. The tables are
      // asked only when both are missing, and then for level 1.
      if (basic || level) {
        entry->SetupSkillData(skillIndex, basic, level, attackMotionNo, attackHitCount);
      } else {
        std::shared_ptr<tbl::cSkillBasicTable_Record> b;
        std::shared_ptr<tbl::cSkillLevelTable_Record> l;
        auto* basics = TableManager::skillBasicTable();
        auto* levels = TableManager::skillLevelTable();
        if (basics && levels && basics->TryGetRecord(skillIndex, b) && levels->TryGetRecord(skillIndex, 1, l))
          entry->SetupSkillData(skillIndex, b, l, attackMotionNo, attackHitCount);
      }
    }
    // 0 means that no distance was given, so none is set and the effect keeps the one it has.
    if (distance != 0.0f) entry->SetDistance(distance);
    entry->transform()->SetPositionAndRotation(launchPoint->position(), rotation);
    // A pawn that has lost its model by now gives a scale of one, so a reused effect does not keep
    // the scale of its last use.
    if (!entry->IsFixScale()) entry->transform()->SetLocalScale(p->Model() ? p->Model()->transform()->localScale()
                                                                           : engine::Vector3::one());
    entry->Play(true);
  });
}

// Rents one effect per target. The callback is copied into each request, so it runs once for every
// effect that is really played, and not for targets that are gone.
void CharacterPawn::PlayTogetherHitFx(const std::string& fxName, float speed, const std::vector<CharacterPawn*>* targets,
                                      std::function<void(FxEntry*)> callback) {
  if (!targets || fxName.empty() || targets->empty() || IsEffectOff()) return;
  FxFactory* factory = ZoneFxFactory();
  if (!factory) return;
  for (CharacterPawn* t : *targets) {
    // The target's id is captured beside its reference, so a target object that was bound again is
    // refused just like a changed owner. A null entry in the list gives an empty reference, and
    // its effect goes back unplayed.
    factory->RentFx(fxName, [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId,
                             targetRef = engine::Ref<CharacterPawn>(t), targetId = t ? t->PawnId() : 0, speed,
                             callback](FxEntry* entry) {
      if (!entry) return;
      CharacterPawn* p = Still(self, pawnId);
      CharacterPawn* target = Still(targetRef, targetId);
      if (!p || !target || !target->Model() || !target->HitTarget()) return entry->Return();
      entry->Initialized();
      entry->SetFxSpeed(speed);
      entry->SetBindingPawnId(pawnId);
      entry->SetPawnControl(p);
      // ACTIVE_TARGET means the target's hit point here, unlike in GetFxTarget, where it is the
      // model root. Every other type uses the target pawn's own transform.
      engine::Transform* point =
          entry->FxType() == eFxType::ACTIVE_TARGET ? target->HitTarget() : target->CachedTransform();
      entry->SetTarget(point);
      entry->SetEffectPoint(point);
      entry->transform()->SetPositionAndRotation(point->position(), point->rotation());
      if (!entry->IsFixScale())
        if (PawnModel* model = p->Model()) entry->transform()->SetLocalScale(model->transform()->localScale());
      entry->Play(true);
      if (callback) callback(entry);
    });
  }
}

void CharacterPawn::PlayMeteoFx(const std::string& fxName, const engine::Vector3& pos, float dir) {
  if (fxName.empty()) return;
  FxFactory* factory = ZoneFxFactory();
  if (!factory) return;
  factory->RentFx(fxName, [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId, pos, dir](FxEntry* entry) {
    if (!entry) return;
    CharacterPawn* p = Still(self, pawnId);
    if (!p) return entry->Return();
    entry->Initialized();
    entry->SetBindingPawnId(pawnId);
    entry->SetPawnControl(p);
    // The direction is a turn about the vertical axis only, so the effect stays upright. Position
    // and turn come from the caller, and no attach point is involved.
    entry->transform()->SetPositionAndRotation(pos, engine::Quaternion::Euler(0.0f, dir, 0.0f));
    entry->Play(true);
  });
}

// Finds the effect name, applies the lock between hit effects and then hands over to OnHitFxReady.
// A fixed name from the caller goes first, then the skill code, then the ability values.
void CharacterPawn::PlayHitFx(const std::shared_ptr<cTargetData>& targetData, const std::string& fixFxName,
                              eFxType fixFxType, bool isPlayDependance) {
  if (!targetData || IsEffectOff()) return;
  FxFactory* factory = ZoneFxFactory();
  if (!factory) return;
  const std::string* name = &fixFxName;
  if (name->empty()) name = &factory->GetHitFxName(targetData->SkillCode());
  if (name->empty()) name = &factory->GetHitFxName(targetData->AbilityValueIndexs());
  // The lock of 0.35 s between hit effects, on the game clock: the time
  // it opens again, rather than a delayed call per hit.
  const float now = engine::Time::time();
  // With the delay of 0.35, a hit at 10.0 opens the lock again at 10.35: a hit at 10.2 shows no
  // effect, one at 10.4 does.
  if (_isHitEffectLock && now >= _hitEffectUnlockAt) _isHitEffectLock = false;
  // A hit without a name leaves here before the lock is taken, so it does not block the next hit
  // that has one.
  if (name->empty() || _isHitEffectLock) return;
  _isHitEffectLock = true;
  _hitEffectUnlockAt = now + _hitEffectDelay;
  // Server text names the costume's hit: looked up exactly; an unknown
  // one plays the common hit.
  if (const std::string& weapon = targetData->CostumeWeaponType(); weapon != "None") {
    const std::string& costume = factory->FindName(FxFactory::eNameKind::COSTUME_HIT, weapon);
    name = costume.empty() ? &factory->GetHitFxName(std::span<const int64_t>{}) : &costume;
  }
  // A pool hit is set up at once; a miss waits for the made effect.
  if (FxEntry* pooled = factory->RentPooledFx(*name)) return OnHitFxReady(pooled, targetData, fixFxType, isPlayDependance);
  // The hit data is captured as a shared pointer, which keeps it alive until the effect has been
  // made.
  factory->RentFx(*name, [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId, targetData, fixFxType,
                          isPlayDependance](FxEntry* entry) {
    if (!entry) return;
    if (CharacterPawn* p = Still(self, pawnId)) return p->OnHitFxReady(entry, targetData, fixFxType, isPlayDependance);
    entry->Return();
  });
}

void CharacterPawn::OnHitFxReady(FxEntry* entry, const std::shared_ptr<cTargetData>& targetData, eFxType fixFxType,
                                 bool isPlayDependance) {
  const eFxType kind = fixFxType == eFxType::NONE ? entry->FxType() : fixFxType;
  // Passing true makes the attach point one of this pawn, the one struck, not of its interaction
  // target.
  engine::Transform* point = GetFxTarget(kind, true);
  if (!point || !Model()) return entry->Return();
  entry->Initialized();
  entry->SetBindingPawnId(_pawnId);
  entry->SetTarget(point);
  // A zero start means that no place is fixed, so the effect goes to the attach point.
  PlaceFxAt(entry, this, point, engine::Vector3::zero());
  if (isPlayDependance)
    for (const sFxDependanceData& d : entry->GetDependences()) {
      if (d._createDelay > 0.0f)
        DelayOnPawn(this, DelaySeconds(d._createDelay, 1.0f),
                                   [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId, d, targetData,
                                    fixFxType] {
                                     if (CharacterPawn* q = Still(self, pawnId))
                                       q->PlayHitDependanceFx(d, targetData, fixFxType);
                                   });
      else
        PlayHitDependanceFx(d, targetData, fixFxType);
    }
  entry->Play(true);
}

void CharacterPawn::PlayHitDependanceFx(const sFxDependanceData& d, const std::shared_ptr<cTargetData>& targetData,
                                        eFxType fixFxType) {
  if (IsEmptyDependant(d) || !IsTogether(d._dependanceType)) return;
  PlayHitFx(targetData, d._fxName, TogetherFxType(d._dependanceType, fixFxType), false);
}

// The names of running buff effects are kept in a list, one entry per request. Without
// isOverlapPlay, a name already in the list is not started again.
void CharacterPawn::PlayBuffFx(const std::string& fxName, const sBuffData& buffData, eFxType fixFxType,
                               bool isPlayDependance, bool isOverlapPlay) {
  if (fxName.empty() || IsEffectOff()) return;
  const bool playing =
      std::find(_playingBuffFxNames.begin(), _playingBuffFxNames.end(), fxName) != _playingBuffFxNames.end();
  if (playing && !isOverlapPlay) return;
  FxFactory* factory = ZoneFxFactory();
  if (!factory) return;
  // Entered before the effect arrives, so a second request made while the first is still waiting
  // is refused too.
  _playingBuffFxNames.push_back(fxName);
  factory->RentFx(fxName, [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId, buffData, fixFxType,
                           isPlayDependance](FxEntry* entry) {
    if (!entry) return;
    CharacterPawn* p = Still(self, pawnId);
    // The name goes with the effect: one occurrence, once.
    auto forget = [self, pawnId, name = entry->FxName()] {
      // This runs when the effect ends, which can be long after the request, so the pawn is
      // checked again. If it has changed, the list now belongs to another pawn and is left alone.
      CharacterPawn* q = Still(self, pawnId);
      if (!q) return;
      auto& names = q->_playingBuffFxNames;
      // Only one entry is removed: with two overlapping effects of the same name, the end of the
      // first leaves the name in place for the second.
      if (auto it = std::find(names.begin(), names.end(), name); it != names.end()) names.erase(it);
    };
    if (!p) return entry->Return();
    const eFxType kind = fixFxType == eFxType::NONE ? entry->FxType() : fixFxType;
    engine::Transform* point = p->GetFxTarget(kind, true);
    if (!point) {
      entry->Return();
      // The end callback is not registered yet at this point, so the name has to be removed by
      // hand. Otherwise it would block this buff effect from then on.
      return forget();
    }
    entry->Initialized();
    entry->SetTarget(point);
    // The order is pawn id, buff id, end time. Setup receives the values by position, so it must
    // not change here alone.
    const FxArg args[] = {pawnId, buffData._buffId, buffData._endSinceStartupSec};
    entry->Setup(args);
    entry->transform()->SetPositionAndRotation(point->position(), point->rotation());
    if (!entry->IsFixScale())
      if (PawnModel* model = p->Model()) entry->transform()->SetLocalScale(model->transform()->localScale());
    // Registered before Play, so an effect that ends at once still removes its name. The callable
    // is moved away here and must not be used below.
    entry->SetRegisterEndCallback(std::move(forget));
    if (isPlayDependance)
      for (const sFxDependanceData& d : entry->GetDependences()) {
        if (d._createDelay > 0.0f)
          DelayOnPawn(p, DelaySeconds(d._createDelay, 1.0f),
                                     [self, pawnId, d, buffData, fixFxType] {
                                       // The buff data was copied into the delayed call, so it
                                       // does not depend on the buff still being there; only the
                                       // pawn is checked.
                                       if (CharacterPawn* q = Still(self, pawnId))
                                         q->PlayBuffDependanceFx(d, buffData, fixFxType);
                                     });
        else
          p->PlayBuffDependanceFx(d, buffData, fixFxType);
      }
    entry->Play(true);
  });
}

void CharacterPawn::PlayBuffDependanceFx(const sFxDependanceData& d, const sBuffData& buffData, eFxType fixFxType) {
  if (IsEmptyDependant(d) || !IsTogether(d._dependanceType)) return;
  // Overlap is allowed, so a dependant plays even if an effect of its name is already running. Its
  // own dependants stay off, which ends the chain at one level.
  PlayBuffFx(d._fxName, buffData, TogetherFxType(d._dependanceType, fixFxType), false, true);
}

// Uses the barrack's own factory instead of the zone's, so it works without a zone. Only saving
// mode holds these effects back; the effect option is not asked.
void CharacterPawn::PlayBarrackFx(const std::string& fxName, bool storeFxEnable, eFxType fixFxType) {
  if (fxName.empty() || PawnServices::IsSavingMode()) return;
  FxFactory* factory = PawnServices::World().barrackFxFactory();
  if (!factory) return;
  factory->RentFx(fxName, [self = engine::Ref<CharacterPawn>(this), pawnId = _pawnId, storeFxEnable,
                           fixFxType](FxEntry* entry) {
    if (!entry) return;
    CharacterPawn* p = Still(self, pawnId);
    if (!p) return entry->Return();
    entry->Initialized();
    const eFxType kind = fixFxType == eFxType::NONE ? entry->FxType() : fixFxType;
    engine::Transform* point = p->GetFxTarget(kind, false);
    if (storeFxEnable) {
      auto& list = p->_barrackReturnFxList;
      // A pooled entry can come back as the same object, so the list is searched first. Each
      // stored effect is thus in it once.
      if (std::none_of(list.begin(), list.end(), [entry](const FxHandle& h) { return h.Get() == entry; }))
        list.emplace_back(entry);
    }
    if (point) {
      entry->transform()->SetPositionAndRotation(point->position(), point->rotation());
      entry->SetEffectPoint(point);
    }
    const auto dependants = entry->GetDependences();
    // Only pending dependants are stored, each overwriting the one before, so the last in the
    // template wins.
    for (const sFxDependanceData& d : dependants)
      if (IsPending(d._dependanceType)) p->SetCurAttackDependanceFxData(d._dependanceType, d._fxName);
    if (dependants.empty()) {
      // With no dependants listed, a name left by an earlier effect is emptied, so a later hit
      // does not throw it.
      p->SetCurAttackDependanceFxData(eFxDependanceType::NONE, std::string());
      p->_curAttackDependanceFxPenetratingDistance = 0.0f;
    }
    p->_isHit = false;
    entry->Play(true);
  });
}

// The pawn's own code goes first, then stance and skill: codes A, B and C give FX_Skill_PC_A_B_C.
std::string CharacterPawn::GetPCSkillFxName(std::string_view stanceCode, std::string_view skillCode) const {
  return runtime::Format("FX_Skill_PC_{0}_{1}_{2}", {_pawnCode, std::string(stanceCode), std::string(skillCode)});
}

// The monster code comes from the caller, not from a pawn, so a name can be built before any pawn
// exists: codes A and B give FX_Skill_Mon_A_B.
std::string CharacterPawn::GetMonsterSkillFxName(std::string_view monsterCode, std::string_view skillCode) {
  return runtime::Format("FX_Skill_Mon_{0}_{1}", {std::string(monsterCode), std::string(skillCode)});
}

std::string CharacterPawn::GetDeadFxName(std::string_view code) {
  return runtime::Format("FX_Dead_{0}", {std::string(code)});
}

}  // namespace VORN
