/*
 * Asks for two agreements and lets the player go on only when both toggles are on. A confirm with
 * both on stores the agreement and then runs onAgreed or, without one, opens the start scene. A
 * confirm with less goes back and restarts the logos, and the close button quits the application.
 */
#include "startup/UIPopup_TermsOfService.h"

#include "engine/Application.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/Utils.h"
#include "shell/ConfigManager.h"
#include "shell/Consts.h"
#include "shell/SceneManager.h"
#include "startup/UIPanel_InitMain.h"
#include "ui/framework/UIManager.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPopup_TermsOfService)
VORN_OPEN_SHAPE(UIPopup_TermsOfService, Args<>)

void UIPopup_TermsOfService::DeclareFields(engine::WidgetFields<UIPopup_TermsOfService>& f) {
  f.Field("_applicationUsingAgreeToggle", &UIPopup_TermsOfService::_applicationUsingAgreeToggle);
  f.Field("_informationAgreeToggle", &UIPopup_TermsOfService::_informationAgreeToggle);
  f.Field("_close", &UIPopup_TermsOfService::_close);
  f.Field("_confirmAndNext", &UIPopup_TermsOfService::_confirmAndNext);
  f.Field("_allAgree", &UIPopup_TermsOfService::_allAgree);
  f.Field("_appAgreePageOpen", &UIPopup_TermsOfService::_appAgreePageOpen);
  f.Field("_informationAgreePageOpen", &UIPopup_TermsOfService::_informationAgreePageOpen);
}

void UIPopup_TermsOfService::Awake() {
  Arvelin::UIPopup::Awake();
  if (auto* b = _close.Get()) b->onClick().AddListener([] { Arvelin::Utils::App::QuitPlayer(); });
  if (auto* b = _allAgree.Get()) b->onClick().AddListener([this] { OnAllAgree(); });
  if (auto* b = _appAgreePageOpen.Get())
    b->onClick().AddListener([] { engine::Application::OpenURL(Consts::KORDEN_ON_TERMS_OF_SERVICE_SERVICE); });
  if (auto* b = _informationAgreePageOpen.Get())
    b->onClick().AddListener([] { engine::Application::OpenURL(Consts::KORDEN_ON_TERMS_OF_SERVICE_PRIVACY); });
  if (auto* b = _confirmAndNext.Get()) b->onClick().AddListener([this] { OnConfirmNext(); });
}

void UIPopup_TermsOfService::OnAllAgree() {
  for (auto* t : {_applicationUsingAgreeToggle.Get(), _informationAgreeToggle.Get()}) {
    // Only turns the toggles on; the player still has to press confirm.
    if (t) t->SetIsOn(true);
  }
}

void UIPopup_TermsOfService::OnConfirmNext() {
  auto* app = _applicationUsingAgreeToggle.Get();
  auto* info = _informationAgreeToggle.Get();
  // A toggle that is not bound counts as not agreed, so an incomplete layout cannot store an
  // agreement.
  if (app && info && app->isOn() && info->isOn()) {
    ConfigManager::SetInt_Common(eConfigCategoryType::PLAY, eConfigKeyType::PLAY_START_AGREE_TERMS_OF_SERVICE, 1);
    // A set callback takes the place of the scene change; the agreement is already stored when it
    // runs.
    if (onAgreed) {
      onAgreed();
    } else if (SceneManager* scenes = SceneManager::inst()) {
      scenes->OpenScene(eSceneType::GAME_01_START, false);
    }
    return;
  }
  // The popup goes back first; nothing has been stored on this path.
  Back(engine::AnyList{});
  if (auto* init = UIManager::GetWindow<UIPanel_InitMain>()) init->StartLogo();
}

}  // namespace VORN
