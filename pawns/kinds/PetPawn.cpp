#include "pawns/kinds/PetPawn.h"

#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/model/BaseModel.h"
#include "state/cPetData.h"

namespace VORN {

void PetPawn::ApplyPawnData(const std::shared_ptr<cPetPawnData>& petPawnData) {
  _petPawnData = petPawnData;
  if (_petPawnData) _tableIndex = _petPawnData->Index();
}

uint64_t PetPawn::FamilyUid() const { return _petPawnData ? _petPawnData->FamilyUid() : 0; }

void PetPawn::SetLOD(const std::string& assetName, std::function<void(PetPawn*)> callback, int32_t lODType) {
  _lODType = lODType;
  gameObject()->SetName(assetName);
  const std::string key = assetName + "_L1_Skin";
  engine::Ref<PetPawn> self(this);
  auto arrived = [self, key, callback = std::move(callback)](BaseModel* model) {
    PetPawn* pet = self.Get();
    if (!pet) {
      MyDebug::LogError("!!! PetPawn is Destroyed : this == null");
      return;
    }
    if (model) {
      pet->_model = model;
      model->gameObject()->SetName(key);
    }
    if (callback) callback(pet);
  };
  if (!isActiveAndEnabled()) {
    arrived(nullptr);
    return;
  }
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<BaseModel>(key, std::move(arrived), Find("MODEL"), false,
                                                                       true));
}

engine::Transform* PetPawn::TmGradeFx() {
  engine::Transform* point = Find("ETC/PAWN_GradeFx");
  return point ? point : CachedTransform();
}

void PetPawn::ResetPawn() {
  _petPawnData.reset();
  SetCurStateValue(ePawnState::NONE);
  StopAllRoutines();
}

}  // namespace VORN
