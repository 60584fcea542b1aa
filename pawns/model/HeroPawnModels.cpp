#include "pawns/model/HeroPawnModels.h"

#include <type_traits>

#include "engine/content/ComponentRegistry.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PetModel.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

constexpr std::string_view kShowSubWeapon = "SHOW_SUB_WEAPON";
constexpr std::string_view kHideSubWeapon = "HIDE_SUB_WEAPON";

void ShowTailInStance(engine::GameObject* tail, int64_t stanceIndex, std::string_view code) {
  if (!tail) return;
  if (stanceIndex == 0) {
    tail->SetActive(false);
    return;
  }
  auto stance = detail::Row(TableManager::stanceBasicTable(), stanceIndex);
  tail->SetActive(stance && stance->STANCE_CODE.str() == code);
}

template <class T>
void RegisterModelType() {
  if (engine::ComponentRegistry::Find(T::StaticType().name)) return;
  engine::ComponentType type;
  type.name = T::StaticType().name;
  type.add = [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<T>(); };
  if constexpr (std::is_base_of_v<PawnModel, T>) {
    engine::ComponentField attach;
    attach.name = "weaponAttachInfos";
    attach.type = engine::FieldType::String;
    attach.set = [](engine::Component& c, const engine::FieldValue& v) {
      static_cast<PawnModel&>(c).SetWeaponAttachDescription(std::get<std::string>(v));
    };
    type.fields.push_back(std::move(attach));
  }
  engine::ComponentRegistry::Register(std::move(type));
}

}  // namespace

void SubWeaponPawnModel::WeaponLoadComplete() {
  if (_weaponUnits.size() < 2) return;
  if (WeaponEquipUnit* second = _weaponUnits[1].Get()) second->gameObject()->SetActive(false);
}

void SubWeaponPawnModel::CustomFunction(const std::string& value) {
  if (_weaponUnits.size() < 2) return;
  WeaponEquipUnit* second = _weaponUnits[1].Get();
  if (!second) return;
  if (value == kShowSubWeapon)
    second->gameObject()->SetActive(true);
  else if (value == kHideSubWeapon)
    second->gameObject()->SetActive(false);
}

void ExtraWeaponPawnModel::CustomFunction(const std::string& value) {
  engine::GameObject* weapon = _weapon.Get();
  if (!weapon) return;
  if (value == kShowSubWeapon)
    weapon->SetActive(true);
  else if (value == kHideSubWeapon)
    weapon->SetActive(false);
}

void WeaponSetPawnModel::CustomFunction(const std::string& value) {
  const bool show = value != kHideSubWeapon;
  for (const auto& ref : _weaponUnits)
    if (WeaponEquipUnit* unit = ref.Get()) unit->gameObject()->SetActive(show);
}

void FearlessTailPawnModel::SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                                              const std::string& motionCode, std::function<void()> completeAct) {
  PawnModel::SetupStanceWeapon(stanceIndex, weaponCostumeIndex, refineCount, motionCode, std::move(completeAct));
  ShowTailInStance(_tail.Get(), stanceIndex, kStanceCode);
}

void NineTailPawnModel::SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                                          const std::string& motionCode, std::function<void()> completeAct) {
  PawnModel::SetupStanceWeapon(stanceIndex, weaponCostumeIndex, refineCount, motionCode, std::move(completeAct));
  ShowTailInStance(_tail.Get(), stanceIndex, kStanceCode);
}

void RegisterPawnModelClasses() {
  RegisterModelType<PawnModel>();
  RegisterModelType<PetModel>();
  RegisterModelType<SubWeaponPawnModel>();
  RegisterModelType<PlainHeroPawnModel>();
  RegisterModelType<ExtraWeaponPawnModel>();
  RegisterModelType<WeaponSetPawnModel>();
  RegisterModelType<FearlessTailPawnModel>();
  RegisterModelType<NineTailPawnModel>();
  // The name plate a gadget model carries.
  RegisterModelType<GadgetMark>();
}

}  // namespace VORN
