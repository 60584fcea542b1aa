#pragma once
// A family's pet in its least form: bound to its pet record, with its model
// loaded by level of detail and a grade-effect point; pooled by pet index.
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "pawns/core/BasePawn.h"

namespace VORN {

class BaseModel;
class cPetPawnData;

class PetPawn : public BasePawn {
  VORN_ENGINE_TYPE(PetPawn, BasePawn)

 public:
  ePawnType PawnType() const override { return ePawnType::PET; }
  int64_t GetTableIndex() const override { return _tableIndex; }
  void UpdateStateLOD(int32_t /*lodLevel*/, bool /*ignoreDirty*/) override {}

  void ApplyPawnData(const std::shared_ptr<cPetPawnData>& petPawnData);
  const std::shared_ptr<cPetPawnData>& PetPawnData() const { return _petPawnData; }
  uint64_t FamilyUid() const;
  void ApplyTableIndex(int64_t tableIndex) { _tableIndex = tableIndex; }
  void SetLODType(int32_t lODType) { _lODType = lODType; }
  int32_t LODType() const { return _lODType; }
  // Makes the model from the asset; the callback gets the pet (none when it
  // was destroyed meanwhile).
  void SetLOD(const std::string& assetName, std::function<void(PetPawn*)> callback, int32_t lODType);
  BaseModel* Model() const { return _model.Get(); }
  // Where the grade effect hangs: "ETC/PAWN_GradeFx", else the pet itself.
  engine::Transform* TmGradeFx();
  void ResetPawn();

 private:
  std::shared_ptr<cPetPawnData> _petPawnData;
  int64_t _tableIndex = 0;
  int32_t _lODType = 0;
  engine::Ref<BaseModel> _model;
};

}  // namespace VORN
