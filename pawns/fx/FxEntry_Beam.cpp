#include "pawns/fx/FxEntry_Beam.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "pawns/core/CharacterPawn.h"
#include "state/cBasePawnData.h"

namespace VORN {

namespace {

// Faces `to` and scales the forward axis to `distance` over the authored length.
void StretchTowards(engine::Transform* node, const engine::Vector3& to, float distance, float defaultZScale) {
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
  tm->SetPosition(tm->position() + tm->rotation() * _offset);
  PlayParticles();
  float waited = 0.0f;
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

// ---- The buff links.

void FxEntry_Link::Init() {
  _pawnId = 0;
  _targetPawn = nullptr;
  _target = nullptr;
  _subTarget = nullptr;
}

void FxEntry_Link::SetPawnControl(CharacterPawn* pawn) { _targetPawn = pawn; }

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

CharacterPawn* FxEntry_Link::LinkedPawn() const {
  CharacterPawn* p = _targetPawn.Get();
  return p && _pawnId != 0 && p->PawnId() == _pawnId ? p : nullptr;
}

bool FxEntry_Link::IsLinkValid() const { return LinkedPawn() && _target && _subTarget; }

engine::Routine FxEntry_Link::OnPlay() {
  PlayParticles();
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
  PlayParticles();
  while (IsLinkValid()) {
    engine::LineRenderer* line = _line.Get();
    const CharacterPawn* pawn = LinkedPawn();
    const auto& data = pawn->PawnData();
    if (!line || line->positionCount() < 2 || !data || !data->BuffDataDic().ContainsKey(_buffId)) break;
    const engine::Vector3 start = _target->position();
    transform()->SetPosition(start);
    line->SetPosition(0, start);
    line->SetPosition(1, _subTarget->position());
    co_await engine::NextFrame{};
  }
  gameObject()->SetActive(false);
}

}  // namespace VORN
