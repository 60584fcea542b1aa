#include "ui/hud/draw/UIPanel_GachaCutScene.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "runtime/Format.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_GachaCutScene)

void UIPanel_GachaCutScene::ActiveConfirmBtn(bool active, bool last) {
  if (_btnRecruitClose) _btnRecruitClose->gameObject()->SetActive(active);
  if (_btnRecruiAgaint) _btnRecruiAgaint->gameObject()->SetActive(last);
  if (_gachaResult) _gachaResult->SetEnabled(last);
  if (_timerTxt) _timerTxt->gameObject()->SetActive(!last);
  if (active && !last && !_countdown) _countdown = StartRoutine(Countdown(_timerSec));
}

void UIPanel_GachaCutScene::ShowCharCutScene(int64_t /*orgIdx*/) {
  ActiveGachaCutSceneBG(true);
  _isPlayCharCutscene = true;
}

void UIPanel_GachaCutScene::ActiveGachaCutSceneBG(bool active) {
  if (_background) _background->SetColor(engine::Color(0.0f, 0.0f, 0.0f, active ? 1.0f : 0.0f));
}

// Ticks at once, then every second: n, n - 1, ... 0; below 1 it presses next.
// A negative length shows nothing and never presses it.
engine::Routine UIPanel_GachaCutScene::Countdown(int32_t seconds) {
  engine::Ref<UIPanel_GachaCutScene> self(this);
  for (int32_t value = seconds; value >= 0; --value) {
    if (_timerTxt) _timerTxt->SetText(runtime::Format("({0})", {value}));
    if (value < 1) {
      _countdown = {};
      OnClickNext();
      co_return;
    }
    co_await engine::WaitForSeconds{1.0f};
    if (!self) co_return;
  }
}

void UIPanel_GachaCutScene::StopCountdown() {
  if (_countdown) StopRoutine(_countdown);
  _countdown = {};
}

void UIPanel_GachaCutScene::OnClickNext() {
  _isPlayCharCutscene = false;
  StopCountdown();
  if (UIEntry_GachaReward* reward = _gachaReward.Get()) reward->HideRewardChar(_allSkip);
}

// Each copy of the window answers its own result entry.
void UIPanel_GachaCutScene::Awake() {
  Arvelin::UIPanel::Awake();
  if (UIEntry_GachaReward* reward = _gachaReward.Get()) reward->SetWindow(this);
}

void UIPanel_GachaCutScene::OnDestroy() {
  if (UIEntry_GachaReward* reward = _gachaReward.Get()) reward->SetWindow(nullptr);
  StopCountdown();
  Arvelin::UIPanel::OnDestroy();
}

void UIPanel_GachaCutScene::RegisterTemplate() {
  RegisterWindowTemplate<UIPanel_GachaCutScene>([](engine::TemplateContext& t, UIPanel_GachaCutScene& p) {
    p._timerSec = t.Value("timerSec", kDefaultTimerSec);
    p._background = t.Widget<engine::Image>("_background");
    p._gachaResult = t.Widget<engine::Text>("_gachaResult");
    p._timerTxt = t.Widget<engine::Text>("_timerTxt");
    p._btnRecruitClose = t.Widget<Arvelin::UIButton>("_btnRecruitClose");
    p._btnRecruiAgaint = t.Widget<Arvelin::UIButton>("_btnRecruiAgaint");
    engine::Ref<UIPanel_GachaCutScene> self(&p);
    p._btnRecruitClose->onClick().AddListener([self] {
      if (self) self->OnClickNext();
    });
    const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_GachaReward"));
    engine::GameObject* reward = asset ? engine::GameObject::Instantiate(asset, t.root().transform()) : nullptr;
    p._gachaReward = reward ? reward->GetComponent<UIEntry_GachaReward>() : nullptr;
    p._btnRecruitClose->gameObject()->SetActive(false);
    p._btnRecruiAgaint->gameObject()->SetActive(false);
  });
}

}  // namespace VORN
