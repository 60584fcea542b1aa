#pragma once
// The init scene's panel: the logos one after another, each faded in, held
// and faded out, those of the current country mask only; then the start
// scene. Beside it the terms popup's rules and the terms in the web view
// stay unused by the init flow.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

// Countries a logo is shown in: a bit mask.
enum class eShowCountryType : int32_t { NONE = 0, KR = 1, SG = 2, TW = 4, JP = 8, ID = 16, TH = 32, ALL = -1 };

struct sLogoInfo {
  eShowCountryType ShowCountryType = eShowCountryType::NONE;
  engine::Ref<engine::Sprite> LogoSprite;
  int32_t Order = 0;
  float LogoDuration = 0;  // seconds, both fades together
  float LogoWidth = 0;
  float LogoHeight = 0;
  engine::Color BackgroundColor{0, 0, 0, 1};
};

class UIPanel_InitMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_InitMain, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_InitMain>& f);

  void StartLogo();
  bool CheckCurrentCountryType(eShowCountryType mask) const;
  // The terms in the in-app web view: agreed already, the start scene;
  // otherwise the page until the player closes it, then the logos again.
  engine::Routine ShowTermsOfService();
  // How long the web view may take to open before the logos go on without it.
  static constexpr float kWebViewOpenSeconds = 5.0f;

  float _waitFadeInOutTime = 1.0f;
  std::vector<sLogoInfo> _logoInfos;
  engine::Ref<Arvelin::UIImage> _imgLogo;
  engine::Ref<Arvelin::UIImage> _imgBackground;  // the window's background colour
  bool _isAgreeTerms = false;
  eShowCountryType _CurCountryType = eShowCountryType::ID;
  // What follows the last logo; the start scene without a loading screen.
  std::function<void()> onLogosEnd;
  // The logo on screen (tests and the run's stage lines).
  const sLogoInfo* currentLogo() const;

 protected:
  void Awake() override;

 private:
  engine::Routine LogoSequence();
  void EndLogos();
  void SetBackgroundColor(const engine::Color& color);

  int32_t _logoInfoIndex = 0;
  engine::Color _logoImageColor{1, 1, 1, 1};
  float _fadeTime = 0;
  float _elapseTime = 0;
  std::vector<sLogoInfo> _logoInfoSortList;
  engine::RoutineHandle _sequence;
};

}  // namespace VORN
