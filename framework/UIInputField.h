#pragma once
// The engine's text input with typed characters appended so that a
// selection is deleted before the character limit is checked (the deletion
// makes room); halves of surrogate pairs are dropped.
#include "engine/ui/InputField.h"

namespace Arvelin {

class UIInputField : public engine::InputField {
  VORN_ENGINE_TYPE(UIInputField, engine::InputField)

 protected:
  void Append(char16_t c) override;
};

}  // namespace Arvelin
