#pragma once
// Fits a panel's anchors to the screen's safe area, re-applied whenever the
// safe area, the screen size or the orientation changes.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Arvelin {

class UISafeArea : public engine::Behaviour {
  VORN_ENGINE_TYPE(UISafeArea, engine::Behaviour)

 public:
  engine::Ref<engine::RectTransform> Panel;
  engine::Rect LastSafeArea{0, 0, 0, 0};
  engine::Vector2 LastScreenSize{0, 0};
  engine::ScreenOrientation LastOrientation = engine::ScreenOrientation::AutoRotation;

  bool conformX() const { return _conformX; }
  void SetConformX(bool value) { _conformX = value; }
  bool conformY() const { return _conformY; }
  void SetConformY(bool value) { _conformY = value; }

  void Refresh();

 protected:
  void Awake() override;
  void Update() override { Refresh(); }

 private:
  void ApplySafeArea(engine::Rect r);

  bool _conformX = true;
  bool _conformY = true;
};

}  // namespace Arvelin
