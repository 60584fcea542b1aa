/*
 * Draws effects that span two places by turning a node towards its end and scaling its z axis, or
 * by setting the points of a line renderer. The strike, chain, ray and link routines repeat this
 * per frame while their ends are valid, apart from a strike that does not repeat, which stretches
 * once. Chains and rays grow by renting further entries, whose callbacks check the rent generation
 * before they touch the entry that asked. Pawns are kept with their ids, because a pawn object can
 * be bound to another id while a reference to it is still held. Chains and rays go back to the
 * pool, while links are only hidden when they end.
 */
#include "pawns/fx/FxEntry_Beam.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/core/TargetOrderCondition.h"
#include "state/cBasePawnData.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

// Faces `to` and scales the forward axis to `distance` over the authored length.
void StretchTowards(engine::Transform* node, const engine::Vector3& to, float distance, float defaultZScale) {
  // Distance 12 over an authored length of 4 gives a z scale of 3. When both places coincide there
  // is no direction to look in, so the node keeps its old rotation.
  const engine::Vector3 look = to - node->position();
  if (look.sqrMagnitude() > 1e-10f) node->SetRotation(engine::Quaternion::LookRotation(look.normalized()));
  // An authored length of 0 would scale without bound.
  const float z = defaultZScale > 0.0f ? distance / defaultZScale : 1.0f;
  node->SetLocalScale({1.0f, 1.0f, z});
}

}  // namespace

// ---- The stretched strike.

void FxEntry_Attack_Stretch::SetTargetPawnControl(CharacterPawn* pawn) { _target = pawn ? pawn->HitTarget() : nullptr; }

void FxEntry_Attack_Stretch::StretchOnce() {
  // Looked up on first use and then kept. With no path, or one that names no node, the whole
  // effect is stretched instead.
  if (!_stretchTarget && !_stretchTargetPath.empty()) _stretchTarget = FxNodeAt(transform(), _stretchTargetPath);
  engine::Transform* target = _target.Get();
  engine::Transform* part = _stretchTarget ? _stretchTarget.Get() : transform();
  if (!target || !part) return;
  StretchTowards(part, target->position(), engine::Vector3::Distance(transform()->position(), target->position()),
                 _defaultZScale);
}

engine::Routine FxEntry_Attack_Stretch::OnPlay() {
  if (!_target) {
    Return();
    co_return;
  }
  engine::Transform* tm = transform();
  // The offset is in the effect's own axes, so it turns with the rotation the renter gave. It is
  // added to the current position, which therefore has to be set anew before each play.
  tm->SetPosition(tm->position() + tm->rotation() * _offset);
  PlayParticles();
  float waited = 0.0f;
  // Without repeat the stretch is fixed at the start, and the particles play out even if the
  // target goes. With repeat it follows the target each frame, and losing the target ends the
  // effect.
  if (!_isRepeat) {
    StretchOnce();
    while (AnyParticlePlaying() && waited < kLongestWaitSeconds) {
      co_await engine::NextFrame{};
      waited += engine::Time::deltaTime();
    }
  } else {
    while (AnyParticlePlaying() && _target && waited < kLongestWaitSeconds) {
      StretchOnce();
      co_await engine::NextFrame{};
      waited += engine::Time::deltaTime();
    }
  }
  Return();
}

// ---- Chain lightning.

void FxEntry_Attack_Chain::Initialized() {
  FxEntry::Initialized();
  _userPawnControl = nullptr;
  _targetPawnControl = nullptr;
  _targetPawnId = 0;
  _parentFxEntry = nullptr;
  _childFxEntry = nullptr;
}

void FxEntry_Attack_Chain::SetTargetPawnControl(CharacterPawn* pawn) {
  _targetPawnControl = pawn;
  _targetPawnId = pawn ? pawn->PawnId() : 0;
}

// The target counts only while its object still carries the id noted when it was set; a pawn
// object since bound to another id reads as none.
CharacterPawn* FxEntry_Attack_Chain::TargetPawnControl() const {
  CharacterPawn* t = _targetPawnControl.Get();
  return t && t->PawnId() == _targetPawnId ? t : nullptr;
}

// One step is enough, because a new link gets the root as its parent and not the link before it:
// in A, B, C both B and C point to A. Only the child references run link by link.
FxEntry_Attack_Chain* FxEntry_Attack_Chain::Root() {
  FxEntry_Attack_Chain* parent = _parentFxEntry.Get();
  return parent ? parent : this;
}

// Lists this link first, then those after it; to get the whole chain, call it on the root.
std::vector<FxEntry_Attack_Chain*> FxEntry_Attack_Chain::GetChilds() {
  std::vector<FxEntry_Attack_Chain*> links;
  // A chain is short (its skill's target count); the bound guards a loop.
  for (FxEntry_Attack_Chain* link = this; link && links.size() < 64; link = link->_childFxEntry.Get())
    links.push_back(link);
  return links;
}

// Starts at the root whichever link asks, in chain order, and leaves out links whose target is
// gone or bound to another id.
std::vector<int32_t> FxEntry_Attack_Chain::GetChildTargetPawnIds() {
  std::vector<int32_t> ids;
  for (FxEntry_Attack_Chain* link : Root()->GetChilds())
    if (CharacterPawn* t = link->TargetPawnControl()) ids.push_back(t->PawnId());
  return ids;
}

void FxEntry_Attack_Chain::SendPkt_CastSkill(int64_t skillIndex, int64_t skillLv, int16_t motionNo,
                                             int16_t attackHitCount, const engine::Vector3& startPos,
                                             std::span<const int32_t> targetPawnsIds) {
  // Only the root's caster is used for sending; once it is gone, nothing is sent.
  if (CharacterPawn* caster = Root()->_userPawnControl.Get())
    caster->SendPkt_CastSkill(skillIndex, skillLv, motionNo, attackHitCount, 1, startPos, targetPawnsIds);
}

// Passes the call down to the last link, which looks for the next target near itself and then
// reports the targets hit so far. With SKILL_TARGET_COUNT 3 and links on pawns 100 and 101, the
// second link sends {100, 101} and may rent a third. Once that one holds 102, the next call sends
// {100, 101, 102} and searches no more, as 3 < 3 fails.
void FxEntry_Attack_Chain::CastSkill_TargetSearch(int64_t skillIndex, const SkillBasicRecord& basic,
                                                  const SkillLevelRecord& level, int16_t motionNo,
                                                  int16_t attackHitCount, const engine::Vector3& startPos) {
  if (!basic || !level) return;
  if (FxEntry_Attack_Chain* child = _childFxEntry.Get()) {
    child->CastSkill_TargetSearch(skillIndex, basic, level, motionNo, attackHitCount, startPos);
    return;
  }
  // Taken before the rent, so a link added by the callback cannot slip into this packet.
  const std::vector<int32_t> ids = GetChildTargetPawnIds();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  FxFactory* factory = zone ? zone->fxFactory() : nullptr;
  CharacterPawn* from = TargetPawnControl();
  if (zone && factory && from && !_dependanceChainFxName.empty() &&
      static_cast<int64_t>(ids.size()) < static_cast<int64_t>(level->SKILL_TARGET_COUNT)) {
    CharacterPawn* next = zone->FindNearbyTarget(transform()->position(), from, level->SKILL_USE_DISTANCE, ids,
                                                 eQuestDoningTargetType::MONSTER, 0, sTargetOrderCondition::New(*basic),
                                                 false);
    if (next) {
      engine::Ref<FxEntry_Attack_Chain> self(this);
      const uint32_t generation = RentGeneration();
      // The callback holds references and ids, not bare pointers, since the link, its target and
      // the next pawn can all change before the entry arrives.
      factory->RentFx(_dependanceChainFxName, [self, generation, nextRef = engine::Ref<CharacterPawn>(next),
                                               nextId = next->PawnId()](FxEntry* entry) {
        if (!entry) return;
        FxEntry_Attack_Chain* link = self.Get();
        auto* chained = dynamic_cast<FxEntry_Attack_Chain*>(entry);
        CharacterPawn* target = nextRef.Get();
        CharacterPawn* at = link ? link->TargetPawnControl() : nullptr;
        // If any part of the joint is gone or reused, the rented entry goes back unplayed; without
        // that it would stay rented with nobody to end it.
        if (!link || !link->IsRented() || link->RentGeneration() != generation || !chained || !target ||
            target->PawnId() != nextId || !at || !at->HitTarget()) {
          entry->Return();
          return;
        }
        // Initialized comes first because it clears the fields set below.
        chained->Initialized();
        link->_childFxEntry = chained;
        chained->SetBindingPawnId(link->BindingPawnId());
        chained->SetPawnControl(link->Root()->_userPawnControl.Get());
        chained->SetTargetPawnControl(target);
        chained->SetFxSpeed(link->FxPlaySpeed());
        chained->SetParentFxEntry(link->Root());
        // The new link starts at the hit point of the previous target and stretches from there to
        // its own.
        chained->transform()->SetPositionAndRotation(at->HitTarget()->position(), at->CachedTransform()->rotation());
        chained->Play(true);
      });
    }
  }
  // The targets known before this search.
  SendPkt_CastSkill(skillIndex, level->SKILL_LEVEL_INDEX, motionNo, attackHitCount, startPos, ids);
}

engine::Routine FxEntry_Attack_Chain::OnPlay() {
  _isSelfSkillCastFx = true;
  PlayParticles();
  float elapsed = 0.0f;
  // Runs on plain game time: the play speed does not shorten _playTime here.
  while (elapsed < _playTime) {
    CharacterPawn* target = TargetPawnControl();
    if (!target || !target->HitTarget()) {
      Return();
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    engine::Transform* tm = transform();
    const float z = _defaultZScale > 0.0f
                        ? engine::Vector3::Distance(tm->position(), target->HitTarget()->position()) / _defaultZScale
                        : 1.0f;
    tm->SetLocalScale({1.0f, 1.0f, z});
    // The height is dropped, so the link only turns about the vertical axis, although its length
    // above is the full distance to the hit point.
    engine::Vector3 flat = target->CachedTransform()->position() - tm->position();
    flat.y = 0.0f;
    if (flat.sqrMagnitude() > 1e-10f) tm->SetRotation(engine::Quaternion::LookRotation(flat.normalized()));
    co_await engine::NextFrame{};
  }
  // A root with children takes the whole chain back when its time is up. GetChilds has copied the
  // links into a list beforehand, so returning one cannot cut the walk short. Other links return
  // only themselves.
  if (!_parentFxEntry && _childFxEntry) {
    for (FxEntry_Attack_Chain* link : GetChilds()) link->Return();
  } else {
    Return();
  }
}

// ---- The connected ray.

void FxEntry_Attack_Connect::SetTargetPawnControl(CharacterPawn* pawn) {
  _targetPawnControl = pawn;
  _targetPawnId = pawn ? pawn->PawnId() : 0;
}

// Stricter than the stored reference: the pawn must be alive, have a hit node and still carry the
// noted id.
CharacterPawn* FxEntry_Attack_Connect::LiveTarget() const {
  CharacterPawn* t = _targetPawnControl.Get();
  return t && t->HitTarget() && !t->IsDead() && t->PawnId() == _targetPawnId ? t : nullptr;
}

// The handles read as none for rays that have already gone back, so a ray now rented by someone
// else is not returned by mistake.
void FxEntry_Attack_Connect::ReturnExtraRays() {
  for (const FxHandle& ray : _dependanceFxEntrys)
    if (FxEntry* e = ray.Get()) e->Return();
  _dependanceFxEntrys.clear();
}

// Rents one ray from one pawn to another and adds it to the list when it arrives. With needsFrom,
// the start pawn must still carry the id it had at the call; without it, its object and hit node
// are enough.
void FxEntry_Attack_Connect::RentExtraRay(CharacterPawn* from, CharacterPawn* to, bool needsFrom) {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  FxFactory* factory = zone ? zone->fxFactory() : nullptr;
  if (!factory || _dependanceConnectFxName.empty()) return;
  engine::Ref<FxEntry_Attack_Connect> self(this);
  const uint32_t generation = RentGeneration();
  factory->RentFx(_dependanceConnectFxName, [self, generation, fromRef = engine::Ref<CharacterPawn>(from),
                                             fromId = from ? from->PawnId() : 0, toRef = engine::Ref<CharacterPawn>(to),
                                             needsFrom](FxEntry* ray) {
    if (!ray) return;
    FxEntry_Attack_Connect* main = self.Get();
    CharacterPawn* start = fromRef.Get();
    const bool startThere = start && start->PawnId() == fromId && start->HitTarget();
    if (!main || !main->IsRented() || main->RentGeneration() != generation || (needsFrom && !startThere) ||
        !start || !start->HitTarget()) {
      ray->Return();
      return;
    }
    main->_dependanceFxEntrys.emplace_back(ray);
    ray->Initialized();
    ray->SetBindingPawnId(main->BindingPawnId());
    ray->SetPawnControl(main->_userPawnControl.Get());
    ray->SetTargetPawnControl(toRef.Get());
    ray->SetFxSpeed(main->FxPlaySpeed());
    ray->transform()->SetPositionAndRotation(start->HitTarget()->position(), start->CachedTransform()->rotation());
    ray->Play(true);
  });
}

// Joins neighbouring pawns of the list: ids {10, 11, 12} need two rays, 10 to 11 and 11 to 12. Ids
// the zone does not know are dropped, so without 11 a single ray joins 10 to 12. The main beam's
// own target is not changed here.
void FxEntry_Attack_Connect::SetTargetPawnIds(std::span<const int32_t> pawnIds) {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  _rayPawns.clear();
  if (zone)
    for (const int32_t id : pawnIds)
      if (CharacterPawn* p = zone->FindPawn(id)) _rayPawns.push_back(p);
  // The sizes are unsigned, so an empty list minus 1 would wrap to a huge count.
  const size_t rays = _rayPawns.size() > 1 ? _rayPawns.size() - 1 : 0;
  if (_dependanceFxEntrys.empty()) {
    for (size_t i = 0; i < rays; ++i) RentExtraRay(_rayPawns[i], _rayPawns[i + 1], true);
    return;
  }
  // With four rays held and two needed, the first two go back. Which ones stay does not matter, as
  // the loop below gives the rest new ends.
  if (_dependanceFxEntrys.size() > rays) {
    const size_t surplus = _dependanceFxEntrys.size() - rays;
    for (size_t i = 0; i < surplus; ++i)
      if (FxEntry* e = _dependanceFxEntrys[i].Get()) e->Return();
    _dependanceFxEntrys.erase(_dependanceFxEntrys.begin(), _dependanceFxEntrys.begin() + static_cast<std::ptrdiff_t>(surplus));
  }
  for (size_t i = 0; i < rays; ++i) {
    FxEntry* ray = i < _dependanceFxEntrys.size() ? _dependanceFxEntrys[i].Get() : nullptr;
    if (!ray) {
      RentExtraRay(_rayPawns[i], _rayPawns[i + 1], false);
      continue;
    }
    ray->SetTargetPawnControl(_rayPawns[i + 1]);
    if (engine::Transform* at = _rayPawns[i]->HitTarget()) ray->transform()->SetPosition(at->position());
    // Measured after the move above, so the ray faces its target from its new start.
    const engine::Vector3 look = _rayPawns[i + 1]->CachedTransform()->position() - ray->transform()->position();
    if (look.sqrMagnitude() > 1e-10f) ray->transform()->SetRotation(engine::Quaternion::LookRotation(look.normalized()));
  }
}

engine::Routine FxEntry_Attack_Connect::OnPlay() {
  PlayParticles();
  CharacterPawn* caster = _userPawnControl.Get();
  CharacterPawn* target = _targetPawnControl.Get();
  if (!caster || !target) {
    ReturnExtraRays();
    Return();
    co_return;
  }
  if (!_togetherHitFxName.empty()) {
    const std::vector<CharacterPawn*> on{target};
    engine::Ref<FxEntry_Attack_Connect> self(this);
    const uint32_t generation = RentGeneration();
    // The hit effect may arrive after the beam has ended or lost its target, and is then returned
    // at once. Otherwise the beam keeps a handle, through which Return ends it together with the
    // beam.
    caster->PlayTogetherHitFx(_togetherHitFxName, _fxPlaySpeed, &on, [self, generation](FxEntry* hit) {
      FxEntry_Attack_Connect* ray = self.Get();
      if (!hit) return;
      if (!ray || !ray->IsRented() || ray->RentGeneration() != generation || !ray->LiveTarget()) {
        hit->Return();
        return;
      }
      ray->_togetherHixFx = FxHandle(hit);
    });
  }
  // A play time of 2 at speed 2 lasts 1 s; a speed of 0 or less leaves the time undivided.
  const float total = _fxPlaySpeed > 0.0f ? _playTime / _fxPlaySpeed : _playTime;
  float elapsed = 0.0f;
  while (elapsed < total) {
    elapsed += engine::Time::deltaTime();
    if (CharacterPawn* live = LiveTarget()) {
      // The branch below stops the particles when the target is lost; this starts them again if a
      // live target is set before the time is up.
      if (!AnyParticlePlaying()) PlayParticles();
      const engine::Vector3 hit = live->HitTarget()->position();
      // The beam aims at the raised or lowered point, but its length is the distance to the
      // unshifted hit point.
      StretchTowards(transform(), hit + engine::Vector3(0.0f, _adjustYValue, 0.0f),
                     engine::Vector3::Distance(transform()->position(), hit), _defaultZScale);
    } else {
      // Losing the target hides the beam without ending it: the routine runs on until its time is
      // up.
      ReturnExtraRays();
      StopParticles();
    }
    co_await engine::NextFrame{};
  }
  ReturnExtraRays();
  Return();
}

// Ends the hit effect first, then drops both pawns so that the pooled entry holds nothing of this
// rent. The pooling type passed in is ignored.
void FxEntry_Attack_Connect::Return(eFactoryPoolingCountType /*poolingCountType*/) {
  if (FxEntry* hit = _togetherHixFx.Get()) hit->Return();
  _togetherHixFx = FxHandle();
  _userPawnControl = nullptr;
  _targetPawnControl = nullptr;
  FxEntry::Return(eFactoryPoolingCountType::DEFAULT);
}

// ---- The buff links.

void FxEntry_Link::Init() {
  _pawnId = 0;
  _targetPawn = nullptr;
  _target = nullptr;
  _subTarget = nullptr;
}

void FxEntry_Link::SetPawnControl(CharacterPawn* pawn) { _targetPawn = pawn; }

// The ends are cleared only after the base has taken the entry back, and also on disable and
// destroy, so a reused link needs its pawn and both nodes set again.
void FxEntry_Link::Return(eFactoryPoolingCountType poolingCountType) {
  FxEntry::Return(poolingCountType);
  Init();
}

void FxEntry_Link::OnDisable() {
  FxEntry::OnDisable();
  Init();
}

void FxEntry_Link::OnDestroy() {
  Init();
  FxEntry::OnDestroy();
}

// Id 0 means not linked, so a link that was cleared is invalid even if a pawn is set without its
// id.
CharacterPawn* FxEntry_Link::LinkedPawn() const {
  CharacterPawn* p = _targetPawn.Get();
  return p && _pawnId != 0 && p->PawnId() == _pawnId ? p : nullptr;
}

bool FxEntry_Link::IsLinkValid() const { return LinkedPawn() && _target && _subTarget; }

engine::Routine FxEntry_Link::OnPlay() {
  PlayParticles();
  // Checked anew each frame before the nodes are used, since either end can go between two frames.
  while (IsLinkValid()) {
    engine::Transform* tm = transform();
    const engine::Vector3 end = _subTarget->position();
    const float distance = engine::Vector3::Distance(tm->position(), end);
    tm->SetPosition(_target->position());
    StretchTowards(tm, end + engine::Vector3(0.0f, _adjustYValue, 0.0f), distance, _defaultZScale);
    co_await engine::NextFrame{};
  }
  // The link group keeps the object: hidden, not pooled.
  gameObject()->SetActive(false);
}

void FxEntry_Link_Line::SetLine(engine::LineRenderer* line) { _line = line; }

engine::Routine FxEntry_Link_Line::OnPlay() {
  // Found on the first play and kept for later ones; with no path the renderer is expected on the
  // effect's own object.
  if (!_line) {
    engine::Transform* node = _linePath.empty() ? transform() : FxNodeAt(transform(), _linePath);
    if (node) _line = node->gameObject()->GetComponent<engine::LineRenderer>();
  }
  PlayParticles();
  while (IsLinkValid()) {
    engine::LineRenderer* line = _line.Get();
    const CharacterPawn* pawn = LinkedPawn();
    const auto& data = pawn->PawnData();
    // Points 0 and 1 are written below, so the line needs at least two. The link also ends as soon
    // as the pawn no longer has the buff; pawn itself is not null here, because IsLinkValid has
    // just found it.
    if (!line || line->positionCount() < 2 || !data || !data->BuffDataDic().ContainsKey(_buffId)) break;
    const engine::Vector3 start = _target->position();
    transform()->SetPosition(start);
    line->SetPosition(0, start);
    line->SetPosition(1, _subTarget->position());
    co_await engine::NextFrame{};
  }
  gameObject()->SetActive(false);
}

engine::Routine VFXLine::Start() {
  // Targets that are already set win over the paths.
  if (targetObjects.empty()) targetObjects = FxNodesAt(transform(), targetObjectPaths);
  lineRenderer = GetComponent<engine::LineRenderer>();
  // One point per target; with fewer than two targets the renderer keeps the count it has.
  if (engine::LineRenderer* line = lineRenderer.Get(); line && targetObjects.size() > 1)
    line->SetPositionCount(static_cast<int>(targetObjects.size()));
  co_return;
}

}  // namespace VORN
