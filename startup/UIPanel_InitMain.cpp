/*
 * Plays the init panel's logos as a frame-by-frame routine and hands over once they run out.
 * StartLogo stops a running sequence before it starts another, because the index, fade clock and
 * image colour live in members that two runs would both write. ShowTermsOfService either ends the
 * logos at once or shows the terms page and then starts them anew. Both roads come to EndLogos.
 */
#include "startup/UIPanel_InitMain.h"

#include <algorithm>

#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "shell/ConfigManager.h"
#include "shell/Consts.h"
#include "shell/SceneManager.h"
#include "startup/WebViewManager.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_InitMain)
VORN_OPEN_SHAPE(UIPanel_InitMain, Args<>)

void UIPanel_InitMain::DeclareFields(engine::WidgetFields<UIPanel_InitMain>& f) {
  f.Field("_imgBackground", &UIPanel_InitMain::_imgBackground);
  f.Field("_imgLogo", &UIPanel_InitMain::_imgLogo);
}

void UIPanel_InitMain::Awake() {
  Arvelin::UIPanel::Awake();
  if (auto* logo = _imgLogo.Get()) logo->gameObject()->SetActive(false);
  _isAgreeTerms = ConfigManager::GetInt_Common(eConfigCategoryType::PLAY,
                                               eConfigKeyType::PLAY_START_AGREE_TERMS_OF_SERVICE) != 0;
}

// One shared bit is enough: with ID (16) current, a mask of KR and ID (17) passes, KR alone (1)
// does not, and ALL (-1) has each bit set.
bool UIPanel_InitMain::CheckCurrentCountryType(eShowCountryType mask) const {
  return (static_cast<int32_t>(mask) & static_cast<int32_t>(_CurCountryType)) != 0;
}

// Null before the first run, while the sorted list is empty, and after the last logo, when the
// index equals the size.
const sLogoInfo* UIPanel_InitMain::currentLogo() const {
  if (_logoInfoIndex < 0 || static_cast<size_t>(_logoInfoIndex) >= _logoInfoSortList.size()) return nullptr;
  return &_logoInfoSortList[static_cast<size_t>(_logoInfoIndex)];
}

void UIPanel_InitMain::StartLogo() {
  // A second start begins again from the first logo.
  if (_sequence) StopRoutine(_sequence);
  _sequence = StartRoutine(LogoSequence());
}

engine::Routine UIPanel_InitMain::ShowTermsOfService() {
  if (_isAgreeTerms) {
    EndLogos();
    WebViewManager::CloseWebView();
    co_return;
  }
  WebViewManager::CreateFullScreenWebView(true, true, WebViewManager::DefaultToolBarOption);
  WebViewManager::LoadWebView(nullptr, Consts::KORDEN_ON_TERMS_OF_SERVICE);
  WebViewManager::ShowWebView();
  // If the view is still closed when this time runs out, the second wait is met at once and the
  // logos start.
  const float giveUp = engine::Time::realtimeSinceStartup() + kWebViewOpenSeconds;
  const engine::WaitUntil opened{
      [giveUp] { return !WebViewManager::IsWebViewClosed() || engine::Time::realtimeSinceStartup() >= giveUp; }};
  co_await opened;
  // The player reads for as long as they like: the page ends when they close it.
  const engine::WaitUntil closed{[] { return WebViewManager::IsWebViewClosed(); }};
  co_await closed;
  StartLogo();
}

void UIPanel_InitMain::SetBackgroundColor(const engine::Color& color) {
  if (auto* bg = _imgBackground.Get()) bg->SetColor(color);
}

void UIPanel_InitMain::EndLogos() {
  // A set callback replaces the scene change.
  if (onLogosEnd) {
    onLogosEnd();
  } else if (SceneManager* scenes = SceneManager::inst()) {
    scenes->OpenScene(eSceneType::GAME_01_START, false);
  }
}

engine::Routine UIPanel_InitMain::LogoSequence() {
  SetBackgroundColor({1, 1, 1, 1});
  _logoImageColor = {1, 1, 1, 1};
  _logoInfoIndex = 0;
  if (auto* logo = _imgLogo.Get()) logo->gameObject()->SetActive(true);
  _CurCountryType = eShowCountryType::ID;
  // A copy is sorted, so _logoInfos keeps its order; the stable sort leaves logos of equal Order
  // as listed.
  _logoInfoSortList = _logoInfos;
  std::stable_sort(_logoInfoSortList.begin(), _logoInfoSortList.end(),
                   [](const sLogoInfo& a, const sLogoInfo& b) { return a.Order < b.Order; });
  for (;;) {
    while (static_cast<size_t>(_logoInfoIndex) < _logoInfoSortList.size()) {
      const sLogoInfo& e = _logoInfoSortList[static_cast<size_t>(_logoInfoIndex)];
      if (e.LogoSprite && e.ShowCountryType != eShowCountryType::NONE && CheckCurrentCountryType(e.ShowCountryType))
        break;
      ++_logoInfoIndex;
    }
    if (static_cast<size_t>(_logoInfoIndex) >= _logoInfoSortList.size()) {
      EndLogos();
      co_return;
    }
    // Copied, because the values are needed across the suspensions below.
    const sLogoInfo info = _logoInfoSortList[static_cast<size_t>(_logoInfoIndex)];
    SetBackgroundColor(info.BackgroundColor);
    auto* image = _imgLogo.Get();
    if (image) {
      image->SetSprite(info.LogoSprite.Get());
      image->rectTransform()->SetSizeDelta({info.LogoWidth, info.LogoHeight});
    }
    // A duration of 3 gives 1.5 seconds to each fade; the hold comes on top.
    _fadeTime = std::max(0.0f, info.LogoDuration * 0.5f);
    // _elapseTime counts fractions of a fade: a 0.03 second frame in a 1.5 second fade adds 0.02.
    const auto step = [this] {
      // A zero fade passes in one frame.
      _elapseTime += _fadeTime > 0 ? engine::Time::deltaTime() / _fadeTime : 1.0f;
    };
    _logoImageColor.a = 0;
    _elapseTime = 0;
    while (_logoImageColor.a < 1) {
      step();
      _logoImageColor.a = std::clamp(_elapseTime, 0.0f, 1.0f);
      if (image) image->SetColor(_logoImageColor);
      co_await engine::NextFrame{};
    }
    // A logo without a duration skips the hold as well.
    if (_fadeTime > 0) {
      const engine::WaitForSeconds hold{_waitFadeInOutTime};
      co_await hold;
    }
    _logoImageColor.a = 1;
    _elapseTime = 0;
    while (_logoImageColor.a > 0) {
      step();
      _logoImageColor.a = 1 - std::clamp(_elapseTime, 0.0f, 1.0f);
      if (image) image->SetColor(_logoImageColor);
      co_await engine::NextFrame{};
    }
    ++_logoInfoIndex;
  }
}

}  // namespace VORN
