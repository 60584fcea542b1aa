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
  // A device whose safe area is simulated on a desktop screen (developer
  // runs only; None uses the screen's own safe area).
  enum class SimDevice { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };
  static inline SimDevice Sim = SimDevice::None;

  // Safe areas as fractions of the screen (x, y, width, height): portrait first, then landscape.
  static constexpr engine::Rect NSA_iPhoneX[2] = {{0.0f, 0.0418719f, 1.0f, 0.9039409f},
                                                  {0.0541872f, 0.056f, 0.8916256f, 0.944f}};
  static constexpr engine::Rect NSA_iPhoneXsMax[2] = {{0.0f, 0.0379464f, 1.0f, 0.9129464f},
                                                      {0.0491071f, 0.0507246f, 0.9017857f, 0.9492754f}};
  static constexpr engine::Rect NSA_Pixel3XL_LSL[2] = {{0.0f, 0.0f, 1.0f, 0.9422297f},
                                                       {0.0f, 0.0f, 0.9422297f, 1.0f}};
  static constexpr engine::Rect NSA_Pixel3XL_LSR[2] = {{0.0f, 0.0f, 1.0f, 0.9422297f},
                                                       {0.0577703f, 0.0f, 0.9422297f, 1.0f}};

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
  // The screen's safe area in pixels, or the simulated device's.
  static engine::Rect GetSafeArea();
  void ApplySafeArea(engine::Rect r);

  bool _conformX = true;
  bool _conformY = true;
  bool _isLogging = false;  // set on templates; nothing reads it headless
};

}  // namespace Arvelin
