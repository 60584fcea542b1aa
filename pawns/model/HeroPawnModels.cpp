/*
 * Registers the model components by type name, with the fields a scene document may set, and gives
 * the hero variants their show and hide behaviour. Registration stores a setter for each field,
 * which later runs on a live component with a variant value. Path setters keep only the text;
 * NamedChild turns a weapon or tail path into an object when it is first needed. After that,
 * weapons follow the clip event text passed to CustomFunction, while tails follow the stance
 * passed to SetupStanceWeapon.
 */
#include "pawns/model/HeroPawnModels.h"

#include <type_traits>

#include "engine/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/model/EquipUnits.h"
#include "engine/content/DescribedComponent.h"
#include "pawns/model/Blink.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/RavevurirPawnModel.h"
#include "pawns/model/PetModel.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

// Boost.Describe makes these three setters enumerable at compile time. The macro has to stand in
// the namespace of Blink itself, so it stays outside the unnamed namespace below.
BOOST_DESCRIBE_STRUCT(Blink, (), (SetBlinkBlendShapeIndex, SetPatternChangeWaitTime, SetBlinkCurves))

namespace {

constexpr std::string_view kShowSubWeapon = "SHOW_SUB_WEAPON";
constexpr std::string_view kHideSubWeapon = "HIDE_SUB_WEAPON";

// Compares the STANCE_CODE of the stance's table row with the wanted code. With the code
// "Fearless", a row reading "NineTail" hides the tail and a row reading "Fearless" shows it.
void ShowTailInStance(engine::GameObject* tail, int64_t stanceIndex, std::string_view code) {
  if (!tail) return;
  // Index 0 hides the tail without asking the table.
  if (stanceIndex == 0) {
    tail->SetActive(false);
    return;
  }
  auto stance = detail::Row(TableManager::stanceBasicTable(), stanceIndex);
  // An index with no row gives a null stance, which hides the tail as well.
  tail->SetActive(stance && stance->STANCE_CODE.str() == code);
}

// An object the template names by its path under the model, found once the
// model's children are there.
engine::GameObject* NamedChild(const engine::Component& model, engine::Ref<engine::GameObject>& held,
                               const std::string& path) {
  // The search runs only while the reference is empty, so an object handed in through SetWeapon or
  // SetTail wins over the path. A failed search stores nothing and is tried again on the next
  // call, which covers children that arrive late.
  if (!held && !path.empty())
    if (engine::Transform* found = model.transform()->Find(path)) held = found->gameObject();
  return held.Get();
}

// Adds a string field whose setter calls the given member function. T is spelled out at each call,
// so a PawnModel setter converts to a member pointer of the derived class. The cast relies on the
// component really being a T, and std::get throws if the value is not a string.
template <class T>
void PathField(engine::ComponentType& type, const char* name, void (T::*set)(std::string)) {
  engine::ComponentField field;
  field.name = name;
  field.type = engine::FieldType::String;
  field.set = [set](engine::Component& c, const engine::FieldValue& v) {
    (static_cast<T&>(c).*set)(std::get<std::string>(v));
  };
  type.fields.push_back(std::move(field));
}

template <class T>
void RegisterModelType() {
  // The first registration of a name stands, so a repeated call adds no second entry.
  if (engine::ComponentRegistry::Find(T::StaticType().name)) return;
  engine::ComponentType type;
  type.name = T::StaticType().name;
  type.add = [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<T>(); };
  // Chosen at compile time: types that do not derive from PawnModel skip this whole block, and its
  // casts to PawnModel are never compiled for them.
  if constexpr (std::is_base_of_v<PawnModel, T>) {
    engine::ComponentField attach;
    attach.name = "weaponAttachInfos";
    attach.type = engine::FieldType::String;
    attach.set = [](engine::Component& c, const engine::FieldValue& v) {
      static_cast<PawnModel&>(c).SetWeaponAttachDescription(std::get<std::string>(v));
    };
    type.fields.push_back(std::move(attach));
    PathField<T>(type, "backAttachPoint", &PawnModel::SetBackAttachPath);
    PathField<T>(type, "head", &PawnModel::SetHeadPath);
    PathField<T>(type, "hitTarget", &PawnModel::SetHitTargetPath);
    PathField<T>(type, "lodRoot", &PawnModel::SetLODRootPath);
    PathField<T>(type, "blinkSkinnedMeshRenderer", &PawnModel::SetBlinkMeshPath);
    engine::ComponentField shape;
    shape.name = "blinkBlendShapeIndex";
    shape.type = engine::FieldType::Int;
    // Values within these bounds fit an int, so the narrowing cast in the setter loses nothing.
    shape.intMin = 0;
    shape.intMax = 1023;
    shape.set = [](engine::Component& c, const engine::FieldValue& v) {
      static_cast<PawnModel&>(c).SetBlinkBlendShapeIndex(static_cast<int>(std::get<int64_t>(v)));
    };
    type.fields.push_back(std::move(shape));
    engine::ComponentField pause;
    pause.name = "patternChangeWaitTime";
    pause.type = engine::FieldType::Float;
    pause.set = [](engine::Component& c, const engine::FieldValue& v) {
      static_cast<PawnModel&>(c).SetPatternChangeWaitTime(std::get<float>(v));
    };
    type.fields.push_back(std::move(pause));
    engine::ComponentField fixMove;
    fixMove.name = "isFixMoveMotionSpeed";
    fixMove.type = engine::FieldType::Bool;
    fixMove.set = [](engine::Component& c, const engine::FieldValue& v) {
      // The flag and the speed share one setter. Each of the two fields passes the other's present
      // value back, so a document can list them in either order without one undoing the other.
      auto& model = static_cast<PawnModel&>(c);
      model.SetFixMoveMotionSpeed(std::get<bool>(v), model.FixMoveMotionSpeed());
    };
    type.fields.push_back(std::move(fixMove));
    engine::ComponentField moveSpeed;
    moveSpeed.name = "fixMoveMotionSpeed";
    moveSpeed.type = engine::FieldType::Float;
    moveSpeed.set = [](engine::Component& c, const engine::FieldValue& v) {
      auto& model = static_cast<PawnModel&>(c);
      model.SetFixMoveMotionSpeed(model.IsFixMoveMotionSpeed(), std::get<float>(v));
    };
    type.fields.push_back(std::move(moveSpeed));
    engine::ComponentField curves;
    curves.name = "blinkCurves";
    curves.type = engine::FieldType::String;
    // The text is parsed when the field is set, so the model receives finished curves and does no
    // parsing while it blinks.
    curves.set = [](engine::Component& c, const engine::FieldValue& v) {
      static_cast<PawnModel&>(c).SetBlinkCurves(Blink::ParseCurves(std::get<std::string>(v)));
    };
    type.fields.push_back(std::move(curves));
  }
  // These tests match exact types, because the path setters belong to the subclasses and not to
  // PawnModel. A class derived from one of them would not get the field until it is named here.
  if constexpr (std::is_same_v<T, ExtraWeaponPawnModel> || std::is_same_v<T, RavevurirPawnModel>)
    PathField<T>(type, "weapon", &T::SetWeaponPath);
  if constexpr (std::is_same_v<T, FearlessTailPawnModel> || std::is_same_v<T, NineTailPawnModel>)
    PathField<T>(type, "tail", &T::SetTailPath);
  if constexpr (std::is_same_v<T, UnitModel>) {
    PathField<T>(type, "effectPoint", &T::SetEffectPointPath);
    PathField<T>(type, "refinePoint", &T::SetRefinePointPath);
  }
  engine::ComponentRegistry::Register(std::move(type));
}

}  // namespace

// Hides the unit at index 1 so that it starts out of sight; CustomFunction brings it back. With
// fewer than two units there is no second weapon to hide.
void SubWeaponPawnModel::WeaponLoadComplete() {
  if (_weaponUnits.size() < 2) return;
  if (WeaponEquipUnit* second = _weaponUnits[1].Get()) second->gameObject()->SetActive(false);
}

// Text other than the two event names leaves the second weapon as it is, and the first weapon is
// never touched.
void SubWeaponPawnModel::CustomFunction(const std::string& value) {
  if (_weaponUnits.size() < 2) return;
  WeaponEquipUnit* second = _weaponUnits[1].Get();
  if (!second) return;
  if (value == kShowSubWeapon)
    second->gameObject()->SetActive(true);
  else if (value == kHideSubWeapon)
    second->gameObject()->SetActive(false);
}

engine::GameObject* ExtraWeaponPawnModel::Weapon() const { return NamedChild(*this, _weapon, _weaponPath); }

// Looks the weapon up on each event through Weapon(), so a path that finds no object makes the
// event do nothing.
void ExtraWeaponPawnModel::CustomFunction(const std::string& value) {
  engine::GameObject* weapon = Weapon();
  if (!weapon) return;
  if (value == kShowSubWeapon)
    weapon->SetActive(true);
  else if (value == kHideSubWeapon)
    weapon->SetActive(false);
}

void WeaponSetPawnModel::CustomFunction(const std::string& value) {
  const bool show = value != kHideSubWeapon;
  // Runs over the whole list, first unit included, unlike SubWeaponPawnModel. References whose
  // unit is gone are skipped.
  for (const auto& ref : _weaponUnits)
    if (WeaponEquipUnit* unit = ref.Get()) unit->gameObject()->SetActive(show);
}

void FearlessTailPawnModel::SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                                              const std::string& motionCode, std::function<void()> completeAct) {
  // The tail is switched as soon as the base call returns and does not wait for completeAct. That
  // callback has been moved into the base call, so it must not be used after this line.
  PawnModel::SetupStanceWeapon(stanceIndex, weaponCostumeIndex, refineCount, motionCode, std::move(completeAct));
  ShowTailInStance(Tail(), stanceIndex, kStanceCode);
}

engine::GameObject* FearlessTailPawnModel::Tail() const { return NamedChild(*this, _tail, _tailPath); }

// Same steps as the Fearless tail; the two classes differ in kStanceCode.
void NineTailPawnModel::SetupStanceWeapon(int64_t stanceIndex, int64_t weaponCostumeIndex, int32_t refineCount,
                                          const std::string& motionCode, std::function<void()> completeAct) {
  PawnModel::SetupStanceWeapon(stanceIndex, weaponCostumeIndex, refineCount, motionCode, std::move(completeAct));
  ShowTailInStance(Tail(), stanceIndex, kStanceCode);
}

engine::GameObject* NineTailPawnModel::Tail() const { return NamedChild(*this, _tail, _tailPath); }

void RegisterPawnModelClasses() {
  RegisterModelType<PawnModel>();
  RegisterModelType<PetModel>();
  RegisterModelType<SubWeaponPawnModel>();
  RegisterModelType<PlainHeroPawnModel>();
  RegisterModelType<ExtraWeaponPawnModel>();
  RegisterModelType<WeaponSetPawnModel>();
  RegisterModelType<FearlessTailPawnModel>();
  RegisterModelType<NineTailPawnModel>();
  RegisterModelType<RavevurirPawnModel>();
  // The display model of a weapon or back item, with its effect points.
  RegisterModelType<UnitModel>();
  // The name plate a gadget model carries.
  RegisterModelType<GadgetMark>();
  // Whatever carries it sets it up; it takes its renderers and materials then.
  RegisterModelType<PawnSilhouette>();
  // Any object template can carry the blink of its face mesh.
  if (!engine::ComponentRegistry::Find("Blink")) engine::ComponentRegistry::Register<Blink>();
}

}  // namespace VORN
