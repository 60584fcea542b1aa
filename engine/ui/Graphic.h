#pragma once
// Something drawn on a canvas: the base of images and text labels. A graphic
// with raycastTarget set is what the pointer hits (see EventSystem).
#include <string>

#include "engine/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

// Where content sits in its box (labels, layout groups).
enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class Graphic : public Behaviour {
  VORN_ENGINE_TYPE(Graphic, Behaviour)

 public:
  const Color& color() const { return color_; }
  virtual void SetColor(const Color& color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  // Material by name (materials carry no data headless).
  const std::string& materialName() const { return materialName_; }
  void SetMaterialName(std::string name) { materialName_ = std::move(name); }

  // The nearest canvas on this object or above it.
  Canvas* canvas() const;
  RectTransform* rectTransform() const;
  // Whether a hit at this screen point counts; the default takes the whole rectangle.
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint) const;

  // Preferred layout size; -1 when the graphic has none of its own.
  virtual float preferredWidth() const { return -1.0f; }
  virtual float preferredHeight() const { return -1.0f; }

  void SetAllDirty() {}
  void SetNativeSize();

 protected:
  Graphic();
  void Awake() override;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  std::string materialName_;
};

}  // namespace engine
