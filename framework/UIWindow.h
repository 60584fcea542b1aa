#pragma once
// Windows: scene objects with their own canvas, loaded once, hidden when
// closed and reused until destroyed. Each kind owns a band of canvas orders
// (eUISortingOrderType); a window that is shown goes on top of its band.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/UIControl.h"

namespace Arvelin {

class CameraControl;

enum class eUISortingOrderType : int {
  DEFALUT = 1,
  PANEL = 100,
  TOPMENU = 200,
  POPUP = 300,
  TUTORIAL = 400,
  SYSTEM = 500,
  WAIT = 600,
  SYSTEM_POPUP = 700,
};

// The highest canvas order in use in one band.
struct sUICanvasLayer {
  int SortingOrder = 0;
  sUICanvasLayer() = default;
  sUICanvasLayer(int order) : SortingOrder(order) {}  // NOLINT(google-explicit-constructor)
  operator int() const { return SortingOrder; }      // NOLINT(google-explicit-constructor)
};

// A renderer placed inside a window (an effect) that must draw over the
// window's canvas: the engine's renderers carry no UI order, so this holds it.
class UISortingRenderer : public engine::Behaviour {
  VORN_ENGINE_TYPE(UISortingRenderer, engine::Behaviour)

 public:
  int sortingOrder = 0;
};

class UIWindow : public UIControl {
  VORN_ENGINE_TYPE(UIWindow, UIControl)

 public:
  // Scale of the reference resolution (1280 x 720).
  static inline float uiSize = 1.0f;

  void Show() override;
  void Hide() override;

  virtual eUISortingOrderType SortingOrderType() const = 0;
  virtual void Open(engine::AnyArgs args_);
  virtual void Close(engine::AnyArgs args_);
  // Closes the current window (destroying it when the first argument is true)
  // unless this window does not allow the back key.
  virtual void Back(engine::AnyArgs args_);

  int OpenWindowCnt() const { return _openCnt; }
  void SetOpenWindowCnt(int count) { _openCnt = count; }
  bool IsValidBackWindow() const { return _isValidBackWindow; }
  void SetIsValidBackWindow(bool valid) { _isValidBackWindow = valid; }
  std::vector<engine::Ref<UISortingRenderer>>& sortingRenderers() { return _sortingRenderers; }
  void SetOpenSoundString(std::string key) { _uiOpenSoundString = std::move(key); }

  // The camera that renders the window's canvas.
  void SetCanvasCamera(CameraControl* cameraControl);
  void SetCanvasRaycaster(bool isEnable);
  void OpenUISound();
  bool IsSortingOrderType(eUISortingOrderType sortingOrderType) const { return SortingOrderType() == sortingOrderType; }
  void ResetCanvasLastLayers();
  int CurCanvasLastLayer() const;

  // The band's highest order (created at the band's base value).
  static sUICanvasLayer& CanvasLastLayer(eUISortingOrderType band);

 protected:
  UIWindow() = default;
  void Awake() override;

  int _openCnt = 0;
  bool _isValidBackWindow = true;
  engine::Ref<engine::Image> _imgBackground;
  engine::Ref<engine::GraphicRaycaster> _canvasRayCast;
  engine::Ref<engine::CanvasScaler> _canvasScaler;
  std::vector<engine::Ref<UISortingRenderer>> _sortingRenderers;
  std::string _uiOpenSoundString;
};

class UIPanel : public UIWindow {
  VORN_ENGINE_TYPE(UIPanel, UIWindow)

 public:
  eUISortingOrderType SortingOrderType() const override { return eUISortingOrderType::PANEL; }

 protected:
  UIPanel() = default;
};

class UIPopup : public UIWindow {
  VORN_ENGINE_TYPE(UIPopup, UIWindow)

 public:
  eUISortingOrderType SortingOrderType() const override { return eUISortingOrderType::POPUP; }

 protected:
  UIPopup() = default;
};

// The window opened first; it stays at the bottom of the back list.
class UIPanel_BaseMain : public UIPanel {
  VORN_ENGINE_TYPE(UIPanel_BaseMain, UIPanel)
};

}  // namespace Arvelin
