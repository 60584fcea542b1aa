#pragma once
// Stance descriptions. UIEntry_StanceInfoBase rates a stance (attack,
// defence, range, support, crowd control) beside its name and description;
// UIEntry_StanceTooltip lists the abilities its passive skill brings and
// appears once its icon has arrived. A stance row, status row or passive row
// that is missing hides what it would fill, and is logged.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/framework/UIAlignment.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_StanceInfoBase : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_StanceInfoBase, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_StanceInfoBase>& f);
  // [stance index (64-bit)].
  void Setup(const engine::AnyArgs& args_) override;

  std::string BASICATK = "UI_CHARACTER_ATK";
  std::string BASICDEF = "UI_CHARACTER_DEF";
  std::string BASICATKRANGE = "UI_CHARACTER_ATKRANGE";
  std::string BASICSUPPORTAB = "UI_CHARACTER_SUPPORT";
  std::string BASICCCAB = "UI_CHARACTER_ENEMYCC";

  engine::Ref<Arvelin::UIImage> _imgStanceIcon;
  engine::Ref<Arvelin::UITextTMP> _txtStanceName;
  engine::Ref<Arvelin::UITextTMP> _txtStanceDesc;
  engine::Ref<Arvelin::UITextTMP> _txtStanceAtk;
  engine::Ref<Arvelin::UITextTMP> _txtStanceDef;
  engine::Ref<Arvelin::UITextTMP> _txtStanceAtkRange;
  engine::Ref<Arvelin::UITextTMP> _txtStanceSupportAbility;
  engine::Ref<Arvelin::UITextTMP> _txtStanceEnemyCCability;

 private:
  // An icon of an earlier set-up that arrives late is dropped.
  uint64_t _iconGeneration = 0;
};

class UIEntry_StanceTooltip : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_StanceTooltip, Arvelin::UIEntry)

 public:
  static constexpr size_t kOptionLabelCount = kStancePassiveCount;

  static void DeclareFields(engine::WidgetFields<UIEntry_StanceTooltip>& f);
  // [stance index (64-bit)].
  void Setup(const engine::AnyArgs& args_) override;
  using Arvelin::UIEntry::Init;
  // Invisible and empty.
  void Init();
  void SetAlignment(eAlignmentType alignment);

  engine::Ref<Arvelin::UIImage> _imgStance;
  engine::Ref<Arvelin::UITextTMP> _txtStanceName;
  engine::Ref<Arvelin::UITextTMP> _txtStanceInfo;
  std::array<engine::Ref<Arvelin::UITextTMP>, kOptionLabelCount> _txtStanceOptions;

 private:
  engine::RoutineHandle _iconLoad;
};

}  // namespace VORN
