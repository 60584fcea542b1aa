#pragma once
// The two variables every pawn tree shares: "_pawn", the pawn, and "_data",
// its bound record.
#include <memory>

#include "engine/Ref.h"
#include "engine/behavior/SharedVariable.h"

namespace VORN {

class BasePawn;
class cBasePawnData;

class SharePawnControl final : public engine::behavior::SharedVariable<engine::Ref<BasePawn>> {
 public:
  using SharedVariable::SharedVariable;
};

class ShareBaseData final : public engine::behavior::SharedVariable<std::shared_ptr<cBasePawnData>> {
 public:
  using SharedVariable::SharedVariable;
};

}  // namespace VORN
