#pragma once
// Field markers that only change how the editor shows a field. Nothing in
// the client reads them; they keep the data classes' declarations whole.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/Any.h"
#include "engine/math/Color.h"

namespace Arvelin {

// A condition field and a background colour for the elements of an array field.
struct ArrayElementColorAttribute {
  std::string ConditionVariableName;
  engine::Color BackgroundColor;

  ArrayElementColorAttribute(std::string conditionVariableName, float r, float g, float b, float a)
      : ConditionVariableName(std::move(conditionVariableName)), BackgroundColor(r, g, b, a) {}
  ArrayElementColorAttribute(std::string conditionVariableName, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
      : ConditionVariableName(std::move(conditionVariableName)),
        BackgroundColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f) {}
};

// The field that titles each element of an array field.
struct ArrayElementTitleAttribute {
  std::string TitleVariableName;
  bool IsShowTypeName = false;

  explicit ArrayElementTitleAttribute(std::string titleVariableName, bool isShowTypeName = false)
      : TitleVariableName(std::move(titleVariableName)), IsShowTypeName(isShowTypeName) {}
};

struct NotEditableAttribute {};

enum class eComparisonType {
  Equals = 1,
  NotEqual = 2,
  GreaterThan = 3,
  SmallerThan = 4,
  SmallerOrEqual = 5,
  GreaterOrEqual = 6,
};

enum class eDisablingType { ReadOnly = 2, DontDraw = 3 };

// Draws a field only while another field holds a value.
struct DrawIfAttribute {
  std::string ComparedPropertyName;
  engine::Any ComparedValue;
  eDisablingType DisablingType = eDisablingType::DontDraw;

  DrawIfAttribute(std::string comparedPropertyName, engine::Any comparedValue,
                  eDisablingType disablingType = eDisablingType::DontDraw)
      : ComparedPropertyName(std::move(comparedPropertyName)),
        ComparedValue(std::move(comparedValue)),
        DisablingType(disablingType) {}
};

struct ReadOnlyAttribute {};
struct BeginReadOnlyGroupAttribute {};
struct EndReadOnlyGroupAttribute {};

}  // namespace Arvelin
