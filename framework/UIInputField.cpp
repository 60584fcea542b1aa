#include "framework/UIInputField.h"

namespace Arvelin {

void UIInputField::Append(char16_t c) {
  if (readOnly()) return;
  if (c >= 0xD800 && c <= 0xDFFF) return;
  // The field's content validation still runs (a numeric field stays
  // numeric); the engine then deletes the selection before it applies the
  // character limit.
  engine::InputField::Append(c);
}

}  // namespace Arvelin
