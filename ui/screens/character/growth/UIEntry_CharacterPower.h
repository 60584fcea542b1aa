#pragma once
// The battle power and the name of the hero shown on the hero screen. Its
// refresh computes the power again, which also records the previous one on
// the hero (the power window reads it).
#include <memory>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;

class UIEntry_CharacterPower : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterPower, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterPower>& f);

  // [cCharacterData or none].
  void Setup(const engine::AnyArgs& args_) override;
  void Refresh();

  engine::Ref<Arvelin::UITextTMP> _txtPower;
  engine::Ref<Arvelin::UITextTMP> _txtName;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<cCharacterData> _currentCharacterData;
};

}  // namespace VORN
