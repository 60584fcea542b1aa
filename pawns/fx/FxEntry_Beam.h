#pragma once
// Beams authored along their forward axis with a known length: they reach a
// point by facing it and scaling that axis by the distance over the length.
// The stretched strike, the connected ray, and the links between the pawns of a linked buff
// (a stretched effect, or a two-point line) that the world's link groups
// own: an invalid link hides instead of going back to its pool.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Vector3.h"
#include "pawns/fx/FxEntry.h"

namespace engine {
class LineRenderer;
}

namespace VORN {

class FxEntry_Attack_Stretch : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Attack_Stretch, FxEntry)
  friend struct FxContentFields;

 public:
  // Template values; the stretched part is the effect itself when none.
  void SetTemplate(engine::Transform* stretchTarget, const engine::Vector3& offset, float defaultZScale,
                   bool isRepeat) {
    _stretchTarget = stretchTarget;
    _offset = offset;
    _defaultZScale = defaultZScale;
    _isRepeat = isRepeat;
  }
  engine::Routine OnPlay() override;
  // Aims at the pawn's hit point.
  void SetTargetPawnControl(CharacterPawn* pawn) override;
  void SetTarget(engine::Transform* node) override { _target = node; }

 protected:
  void StretchOnce();
  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::Transform> _stretchTarget;
  std::string _stretchTargetPath;  // the template's stretched part
  engine::Vector3 _offset;
  float _defaultZScale = 1.0f;
  bool _isRepeat = false;
};

// Chain lightning: each link finds the next target on a hit and sends the
// cast with the targets known before that search; the links hang under
// the root, which ends the chain.
class FxEntry_Attack_Chain : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Attack_Chain, FxEntry)
  friend struct FxContentFields;

 public:
  void SetChainTemplate(float playTime, std::string dependanceChainFxName, float defaultZScale) {
    _playTime = playTime;
    _dependanceChainFxName = std::move(dependanceChainFxName);
    _defaultZScale = defaultZScale;
  }
  engine::Routine OnPlay() override;
  void Initialized() override;
  void SetPawnControl(CharacterPawn* pawn) override { _userPawnControl = pawn; }
  void SetTargetPawnControl(CharacterPawn* pawn) override;
  CharacterPawn* TargetPawnControl() const;
  void CastSkill_TargetSearch(int64_t skillIndex, const SkillBasicRecord& basic, const SkillLevelRecord& level,
                              int16_t motionNo, int16_t attackHitCount, const engine::Vector3& startPos) override;
  void SetParentFxEntry(FxEntry_Attack_Chain* link) { _parentFxEntry = link; }
  // This link and every link after it, in chain order.
  std::vector<FxEntry_Attack_Chain*> GetChilds();
  // The targets of every link from the root.
  std::vector<int32_t> GetChildTargetPawnIds();
  void SendPkt_CastSkill(int64_t skillIndex, int64_t skillLv, int16_t motionNo, int16_t attackHitCount,
                         const engine::Vector3& startPos, std::span<const int32_t> targetPawnsIds);

 protected:
  FxEntry_Attack_Chain* Root();
  engine::Ref<CharacterPawn> _userPawnControl;
  engine::Ref<CharacterPawn> _targetPawnControl;
  int32_t _targetPawnId = 0;
  engine::Ref<FxEntry_Attack_Chain> _parentFxEntry;
  engine::Ref<FxEntry_Attack_Chain> _childFxEntry;
  float _playTime = 0.0f;
  std::string _dependanceChainFxName;
  float _defaultZScale = 1.0f;
};

// A ray from the caster to its target, with extra rays between the further
// targets of the same cast; a target that dies or whose object carries
// another pawn hides the ray and drops the extra ones.
class FxEntry_Attack_Connect : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Attack_Connect, FxEntry)
  friend struct FxContentFields;

 public:
  void SetConnectTemplate(float playTime, std::string dependanceConnectFxName, std::string togetherHitFxName,
                          float defaultZScale, float adjustYValue) {
    _playTime = playTime;
    _dependanceConnectFxName = std::move(dependanceConnectFxName);
    _togetherHitFxName = std::move(togetherHitFxName);
    _defaultZScale = defaultZScale;
    _adjustYValue = adjustYValue;
  }
  engine::Routine OnPlay() override;
  void SetPawnControl(CharacterPawn* pawn) override { _userPawnControl = pawn; }
  void SetTargetPawnControl(CharacterPawn* pawn) override;
  void SetTargetPawnIds(std::span<const int32_t> pawnIds) override;
  using FxEntry::Return;
  void Return(eFactoryPoolingCountType poolingCountType) override;
  size_t ExtraRayCount() const { return _dependanceFxEntrys.size(); }

 protected:
  CharacterPawn* LiveTarget() const;
  void ReturnExtraRays();
  void RentExtraRay(CharacterPawn* from, CharacterPawn* to, bool needsFrom);
  engine::Ref<CharacterPawn> _userPawnControl;
  engine::Ref<CharacterPawn> _targetPawnControl;
  int32_t _targetPawnId = 0;
  FxHandle _togetherHixFx;
  std::vector<FxHandle> _dependanceFxEntrys;
  float _playTime = 0.0f;
  std::string _dependanceConnectFxName;
  std::string _togetherHitFxName;
  float _defaultZScale = 1.0f;
  float _adjustYValue = 0.0f;
  // The live pawns of the last target list (kept to spare a list a call).
  std::vector<CharacterPawn*> _rayPawns;
};

class FxEntry_Link : public FxEntry {
  VORN_ENGINE_TYPE(FxEntry_Link, FxEntry)
  friend struct FxContentFields;

 public:
  void SetLinkTemplate(float defaultZScale, float adjustYValue) {
    _defaultZScale = defaultZScale;
    _adjustYValue = adjustYValue;
  }
  int32_t PawnId() const { return _pawnId; }
  engine::Transform* Target() const { return _target.Get(); }
  engine::Transform* SubTarget() const { return _subTarget.Get(); }
  int32_t BuffId() const { return _buffId; }
  using FxEntry::Init;
  void Init();
  engine::Routine OnPlay() override;
  void SetPawnId(int32_t pawnId) override { _pawnId = pawnId; }
  void SetPawnControl(CharacterPawn* pawn) override;
  void SetTarget(engine::Transform* node) override { _target = node; }
  void SetSubTarget(engine::Transform* node) override { _subTarget = node; }
  // 0 keeps the buff id it has.
  void SetBuffId(int32_t buffId) override {
    if (buffId != 0) _buffId = buffId;
  }
  using FxEntry::Return;
  void Return(eFactoryPoolingCountType poolingCountType) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;
  // Its pawn is still the one it was set for, both ends are there.
  bool IsLinkValid() const;
  CharacterPawn* LinkedPawn() const;

  int32_t _pawnId = 0;
  engine::Ref<CharacterPawn> _targetPawn;
  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::Transform> _subTarget;
  int32_t _buffId = 0;
  float _defaultZScale = 1.0f;
  float _adjustYValue = 0.0f;
};

class FxEntry_Link_Line : public FxEntry_Link {
  VORN_ENGINE_TYPE(FxEntry_Link_Line, FxEntry_Link)
  friend struct FxContentFields;

 public:
  void SetLine(engine::LineRenderer* line);
  engine::Routine OnPlay() override;

 protected:
  engine::Ref<engine::LineRenderer> _line;
  std::string _linePath;  // the template's line; none: the one on the object
};

// Sizes the line on its object to its target nodes at its first run (the
// points themselves come with the template).
class VFXLine : public engine::Behaviour {
  VORN_ENGINE_TYPE(VFXLine, engine::Behaviour)
  friend struct FxContentFields;

 public:
  std::vector<engine::Ref<engine::Transform>> targetObjects;
  // The template's targets as paths, taken at the first run.
  std::string targetObjectPaths;
  engine::LineRenderer* Line() const { return lineRenderer.Get(); }

 protected:
  engine::Routine Start() override;
  engine::Ref<engine::LineRenderer> lineRenderer;
};

}  // namespace VORN
