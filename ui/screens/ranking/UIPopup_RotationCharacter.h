/*
 * Declares a popup with a period label and a loop scroll, and a slot that Setup fills from one
 * cRotationCharacter record. The slot has a fixed row of hero places beside a group label and an
 * ability label.
 */
#pragma once
// The current hero rotations: each group's heroes and the ability bonus they
// get during the rotation period. Table data only; nothing is sent.
#include <array>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace tbl {
struct cRotationCharacter_Record;
}
class UILoopScrollRect;
class UISlot_CharacterItem;

class UISlot_RotationCharacter : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_RotationCharacter, Arvelin::UISlot)

 public:
  // Sets the length of _charSlots at compile time, so a group with more than ten heroes has no
  // widget for the rest.
  static constexpr size_t kHeroes = 10;
  static void DeclareFields(engine::WidgetFields<UISlot_RotationCharacter>& f);
  // [cRotationCharacter record].
  void Setup(const engine::AnyArgs& args_) override;

  std::array<engine::Ref<UISlot_CharacterItem>, kHeroes> _charSlots;
  engine::Ref<Arvelin::UITextTMP> _txtCharGroup;
  engine::Ref<Arvelin::UITextTMP> _txtAbility;
};

class UIPopup_RotationCharacter : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_RotationCharacter, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_RotationCharacter>& f);
  void Open(engine::AnyArgs args_) override;

  // Widget references like these are tied to the layout through DeclareFields, so a new one needs
  // an entry there as well.
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UITextTMP> _txtRotationPeriod;
  engine::Ref<UILoopScrollRect> _scroll;

 protected:
  engine::Routine Start() override;
};

void RegisterRankingScreenTemplates();

}  // namespace VORN
