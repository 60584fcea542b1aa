#pragma once
// A family's pet: bound to its pet record, following its hero, with its model
// loaded by level of detail and a grade-effect point; pooled by pet index.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "pawns/core/BasePawn.h"
#include "rx/Disposable.h"

namespace engine::behavior {
class BehaviorTree;
}

namespace VORN {

class PetModel;
class CustomLOD;
class CustomLODRendererList;
class PlayerPawn;
class cPetPawnData;
class SharePawnControl;
enum class ePetAnimation : int32_t { NONE = 0, IDLE = 1, RUN = 2 };

class PetPawn : public BasePawn {
  VORN_ENGINE_TYPE(PetPawn, BasePawn)

 public:
  ePawnType PawnType() const override { return ePawnType::PET; }
  int64_t GetTableIndex() const override { return _tableIndex; }
  // The level of detail: at least the LOD type (level 0 for -1); a new
  // level rents its mesh set from the zone, above level 2 the model hides.
  void UpdateStateLOD(int32_t lodLevel, bool ignoreDirty) override;
  engine::Bounds Bounds() override;
  float ObectSize() override;
  int32_t CurLODIndex() const { return _curLODIndex; }

  void ApplyPawnData(const std::shared_ptr<cPetPawnData>& petPawnData);
  const std::shared_ptr<cPetPawnData>& PetPawnData() const { return _petPawnData; }
  uint64_t FamilyUid() const;
  void ApplyTableIndex(int64_t tableIndex) { _tableIndex = tableIndex; }
  void SetLODType(int32_t lODType) { _lODType = lODType; }
  int32_t LODType() const { return _lODType; }
  // Makes the model from the asset; the callback gets the pet (none when it
  // was destroyed meanwhile).
  void SetLOD(const std::string& assetName, std::function<void(PetPawn*)> callback, int32_t lODType);
  PetModel* Model() const { return _model.Get(); }
  // Where the grade effect hangs: the model's point; a model without one
  // (or none yet) falls back to "ETC/PAWN_GradeFx", else the pet itself.
  engine::Transform* TmGradeFx();
  void ResetPawn();

  static constexpr float FOLLOW_MIN_DISTANCE = 1.5f;
  static constexpr float FOLLOWING_DISTANCE = 2.5f;
  static constexpr float FOLLOW_MAX_DISNTACE = 10.0f;

  // No argument: the pet walks after its hero; any argument (a preview)
  // keeps its agent off. The pet tree runs either way.
  void Init(engine::AnyArgs args_) override;
  void SetState(ePawnState state) { SetCurStateValue(state); }

  // Following: every distance test counts as met without a follow target.
  void FindFollowTarget();
  bool TryHasFollowTarget();
  PlayerPawn* FollowTargetPawn() const;
  float FollowDistance();
  // The distance taken to one decimal, halves to the even digit.
  static double RoundedFollowDistance(float distance);
  bool IsDestinationMinDistanceArrive();
  bool IsDestinationFollowingDistanceArrive();
  bool IsDestinationMaxDistanceOver();
  // One step after the hero, at the hero's speed, never past it.
  void SetMove();
  // Jumps 1.5 behind the hero.
  void ForceMove();

  void PlayAnimation(ePetAnimation type);
  ePetAnimation CurAnimation() const { return _curAnimation; }
  bool IsPlayingIdleAnimation() const;
  std::string GetCurrAnimationName() const;
  void SetupRandomIdleRotationTime();
  bool IsRunningIdleRotationTime();
  float IdleMotionRotationTime() const { return _idleMotionRotationTime; }
  bool IsReservationIdleMotion() const { return _isReservationIdleMotion; }
  void SetIsReservationIdleMotion(bool v) { _isReservationIdleMotion = v; }

 private:
  void InitAnimatorParameter();
  void UpdateLOD();
  void SetMeshData(int32_t index, CustomLODRendererList* meshSet);

 protected:
  void OnEnable() override;

 private:

  std::shared_ptr<cPetPawnData> _petPawnData;
  int64_t _tableIndex = 0;
  int32_t _lODType = 0;
  engine::Ref<PetModel> _model;
  engine::Ref<engine::behavior::BehaviorTree> _behaviorTree;
  std::shared_ptr<SharePawnControl> _sharePawn;
  engine::Ref<PlayerPawn> _followTargetPawn;
  int32_t _followTargetId = 0;
  ePetAnimation _curAnimation = ePetAnimation::NONE;
  float _idleMotionRotationTime = 0.0f;
  bool _isReservationIdleMotion = false;
  std::vector<rx::Disposable> _subscribers;
  engine::Ref<CustomLOD> _customLOD;
  int32_t _curLODIndex = 0;
  bool _sLoadedMeshAsset = true;
  // The mesh rent's token: an arrival overtaken by a newer request is dropped.
  uint32_t _meshRequest = 0;
};

}  // namespace VORN
