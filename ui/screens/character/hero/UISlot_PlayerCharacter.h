#pragma once
// The hero list cell; a screen can make it behave as if tapped.
#include "ui/framework/UISlot_CharacterIcon.h"

namespace VORN {

class UISlot_PlayerCharacter : public UISlot_CharacterItem {
  VORN_ENGINE_TYPE(UISlot_PlayerCharacter, UISlot_CharacterItem)

 public:
  void EmitClickEvent() { OnClick_Selected(); }
};

}  // namespace VORN
