#include "ui/tutorial/UITutorial_Base.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "tables/TutorialSaveType.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/TutorialWait.h"
#include "world/manager/WorldManager.h"

namespace VORN {

std::string QualifiedWindowName(UIManager::WindowType type) {
  if (!type) return {};
  // The framework's own windows are Arvelin's; every game window is VORN's.
  const char* space = type == &Arvelin::UIPanel_BaseMain::StaticType() ? "Arvelin." : "VORN.";
  return std::string(space) + type->name;
}

// ---- The touch filter.

bool TutorialOverlay::IsRaycastLocationValid(const engine::Vector2& screenPoint) const {
  if (!engine::Image::IsRaycastLocationValid(screenPoint)) return false;
  const engine::RectTransform* hole = _hole.Get();
  return !(hole && hole->gameObject()->activeInHierarchy() &&
           engine::RectTransformUtility::RectangleContainsScreenPoint(hole, screenPoint));
}

// ---- A step.

void UITutorial_BaseItem::Awake() {
  if (engine::GameObject* bg = _disableBg.Get()) bg->SetActive(true);
  if (engine::Transform* fx = _transFx.Get()) fx->gameObject()->SetActive(false);
}

void UITutorial_BaseItem::OnEnable() {
  if (engine::GameObject* bg = _disableBg.Get()) bg->SetActive(true);
  if (engine::Transform* fx = _transFx.Get()) fx->gameObject()->SetActive(false);
  _isOnClick = false;
  _isArmed = false;
  _gaveUp = false;
  StartRoutine(Watchdog());
  StartRoutine(Prepare());
}

void UITutorial_BaseItem::OnDisable() {
  StopAllRoutines();
  Unhook();
  if (UITutorial_Base* w = Window(); w && w->Overlay() && w->Overlay()->Hole() == _targetRT.Get())
    w->Overlay()->SetHole(nullptr);
}

void UITutorial_BaseItem::Unhook() {
  if (engine::Button* b = _hookedButton.Get(); b && _clickObserver) b->onClick().RemoveObserver(_clickObserver);
  if (engine::Toggle* t = _hookedToggle.Get(); t && _toggleObserver) t->onValueChanged().RemoveObserver(_toggleObserver);
  _hookedButton = nullptr;
  _hookedToggle = nullptr;
  _clickObserver = _toggleObserver = 0;
}

engine::Routine UITutorial_BaseItem::Prepare() {
  co_await SetUI(nullptr);
  // A step that ended (or threw) without arming would leave the player stuck;
  // one that moved its tutorial on is hidden by then and has nothing to hold.
  if (!_isArmed && gameObject()->activeSelf()) GiveUp("ended before it was ready");
}

engine::Routine UITutorial_BaseItem::Watchdog() {
  // A map's loading is the move's to time, not the step's: the count starts
  // again once the loading is gone.
  double from = engine::Time::realtimeSinceStartupAsDouble();
  while (!_isArmed) {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (UIManager::HasWindow<UIPanel_LoadingMain>()) {
      from = now;
    } else if (now - from >= static_cast<double>(PrepareTimeoutSeconds)) {
      GiveUp("was not ready in time");
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void UITutorial_BaseItem::GiveUp(const char* why) {
  if (_gaveUp) return;
  MyDebug::LogError(runtime::Format("Tutorial {0} closes: step {1} {2}",
                                    {QualifiedWindowName(_tutorialWindowType), std::string(GetType().name), std::string(why)}));
  UIManager::SetAllWindowGraphicRaycaster(true);
  CloseTutorial();
}

engine::Routine UITutorial_BaseItem::SetUI(engine::RectTransform* targetRT_) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await engine::WaitForEndOfFrame{};
  // A control hidden or switched off cannot take the press the step asks
  // for, and the overlay would hold every touch with no way on: the step is
  // not ready until it can (the watchdog ends the wait).
  const auto refuses = [](const engine::Selectable* c) {
    return c && (!c->gameObject()->activeInHierarchy() || !c->IsInteractable());
  };
  while (refuses(_uiButton.Get()) || refuses(_uiToggle.Get())) co_await engine::NextFrame{};
  _targetRT = targetRT_;
  if (targetRT_) PlacePointer(targetRT_);
  SetShow();
  if (targetRT_) co_await UpdateUI(targetRT_);
}

engine::Routine UITutorial_BaseItem::UpdateUI(engine::RectTransform* targetRT_) {
  engine::Ref<engine::RectTransform> target(targetRT_);
  while (!_isOnClick) {
    PlacePointer(target.Get());
    if (_tutorialWindowType && _targetWindowType && !UIManager::IsLastWindow(_targetWindowType)) {
      MyDebug::LogError(runtime::Format("Close Tutorial type : {0}, targetWindow Type : {1}, LastWindow : {2}",
                                        {QualifiedWindowName(_tutorialWindowType), QualifiedWindowName(_targetWindowType),
                                         QualifiedWindowName(UIManager::GetLastWindowType())}));
      // The player's own move took the screen away: what is on top is theirs.
      CloseWindowOnly();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void UITutorial_BaseItem::SetShow() {
  Unhook();
  // Observers: a screen that binds its button again keeps the tutorial's hook,
  // and the control's own work runs first.
  if (engine::Button* b = _uiButton.Get()) {
    _hookedButton = b;
    _clickObserver = b->onClick().AddObserver([this] { OnClick_Next(); });
  }
  if (engine::Toggle* t = _uiToggle.Get()) {
    _hookedToggle = t;
    _toggleObserver = t->onValueChanged().AddObserver([this](bool v) { OnToggle_Next(v); });
  }
  UIManager::SetAllWindowGraphicRaycaster(true);
  if (engine::GameObject* bg = _disableBg.Get()) bg->SetActive(false);
  if (engine::Transform* fx = _transFx.Get()) fx->gameObject()->SetActive(true);
  if (UITutorial_Base* w = Window(); w && w->Overlay()) {
    w->Overlay()->SetHole(_targetRT.Get());
    // A step that only watches (no control, no area) hands the whole screen
    // back: the player's own taps close what it waits for.
    w->Overlay()->gameObject()->SetActive(_targetRT || _uiButton || _uiToggle);
  }
  _isArmed = true;
}

void UITutorial_BaseItem::OnClick_Next() {
  _isOnClick = true;
  if (_onNext) _onNext();
}

void UITutorial_BaseItem::OnToggle_Next(bool value_) {
  _isOnClick = true;
  if (value_ && _onNext) _onNext();
}

void UITutorial_BaseItem::Show(engine::AnyArgs args) {
  if (args) {
    std::string name;
    if (args->size() >= 2 && (*args)[1].TryGet(name)) {
      _tutorialWindowName = name;
    } else if (!args->empty() && (*args)[0].TryGet(name)) {
      _tutorialWindowName = name;
    }
    if (!_tutorialWindowName.empty()) _tutorialWindowType = tutorial::WindowType(_tutorialWindowName);
  }
  gameObject()->SetActive(true);
}

void UITutorial_BaseItem::Hide(engine::AnyArgs) { gameObject()->SetActive(false); }

void UITutorial_BaseItem::PlacePointer(engine::RectTransform* targetRT_) {
  engine::Transform* fx = _transFx.Get();
  if (!fx || !targetRT_) return;
  // The centre of the target's rectangle (its own rotation and scale left
  // out), taken into world space through its parent.
  const engine::Rect r = targetRT_->rect();
  const engine::Vector3 local = targetRT_->transform()->localPosition();
  const engine::Vector3 p{r.x + r.width / 2 + local.x, r.y + r.height / 2 + local.y, 0.0f};
  engine::Transform* parent = targetRT_->transform()->parent();
  fx->SetPosition(parent ? parent->TransformPoint(p) : p);
}

UITutorial_Base* UITutorial_BaseItem::Window() const {
  for (engine::Transform* t = transform(); t; t = t->parent())
    if (auto* w = t->gameObject()->GetComponent<UITutorial_Base>()) return w;
  return nullptr;
}

void UITutorial_BaseItem::CloseTutorial() {
  CloseWindowOnly();
  // The screens the tutorial led the player into go with it: without its
  // pointer nothing says how to leave them, and the field is the player's again.
  if (!tutorial::IsHomeNewest()) UIManager::CloseWindowToHome(false);
}

void UITutorial_BaseItem::CloseWindowOnly() {
  _gaveUp = true;
  UIManager::WindowType type = _tutorialWindowType;
  if (!type)
    if (UITutorial_Base* w = Window()) type = &w->GetType();
  if (type) Arvelin::BaseUIManager::CloseWindow(true, type, std::nullopt);
}

engine::Button* UITutorial_BaseItem::OwnButton() const {
  for (engine::Transform* child : transform()->children())
    if (auto* b = child->gameObject()->GetComponentInChildren<engine::Button>(true)) return b;
  return nullptr;
}

// ---- The window.

void UITutorial_Base::Open(engine::AnyArgs args_) {
  UITutorial::Open(args_);
  if (WorldManager* world = WorldManager::inst()) world->LeaderMoveStop();
  DataManager* dm = DataManager::inst();
  Types::eTutorialSaveType saveType{};
  if (args_ && !args_->empty() && (*args_)[0].TryGet(saveType)) {
    // A tutorial without a save value of its own has no bit to set.
    if (dm && saveType != Types::eTutorialSaveType::None) dm->SetTutorialState(saveType, true);
  } else {
    MyDebug::LogError(runtime::Format("Not Found Turorial // argsLength : {0}", {args_ ? static_cast<int32_t>(args_->size()) : 0}));
  }
  if (dm) dm->UserAutoHunting().SetValue(false);
  // The effect queue marked its window in use when it opened this one.
  _setEffectFlag = UIManager::IsUsedUIEffectEvent();
  tutorial::NoteOpened(this);
  _isRegistered = true;
  ReleaseSubscriber();
  for (const auto& step : _list)
    if (engine::GameObject* go = step.Get()) go->SetActive(false);
  _state = 0;
  if (!_list.empty()) ShowStep(0, std::move(args_));
}

void UITutorial_Base::OnClick_Next(int32_t state_) {
  Advance(state_, engine::AnyList{engine::Any(std::string(GetType().name))});
}

void UITutorial_Base::OnClick_NextHasParams(int32_t state_, engine::AnyList args_) { Advance(state_, std::move(args_)); }

void UITutorial_Base::Advance(int32_t state_, engine::AnyList args_) {
  // No window takes touches until the next step is ready for them.
  UIManager::SetAllWindowGraphicRaycaster(false);
  if (_state >= 0 && _state < StepCount())
    if (engine::GameObject* go = _list[static_cast<size_t>(_state)].Get()) go->SetActive(false);
  _state = state_;
  if (state_ < 0 || state_ >= StepCount()) return;
  ShowStep(state_, std::move(args_));
}

void UITutorial_Base::AdvanceOrClose(int32_t state_) {
  UITutorial_Base::OnClick_Next(state_);
  if (_state >= StepCount()) CloseSelf();
}

void UITutorial_Base::ShowStep(int32_t index, engine::AnyArgs args) {
  engine::GameObject* go = _list[static_cast<size_t>(index)].Get();
  if (!go) return;
  if (auto* item = go->GetComponent<UITutorial_BaseItem>()) {
    item->Show(std::move(args));
  } else {
    go->SetActive(true);
  }
}

UITutorial_BaseItem* UITutorial_Base::CurrentStep() const {
  if (_state < 0 || _state >= StepCount()) return nullptr;
  engine::GameObject* go = _list[static_cast<size_t>(_state)].Get();
  return go && go->activeSelf() ? go->GetComponent<UITutorial_BaseItem>() : nullptr;
}

void UITutorial_Base::CloseSelf() { Arvelin::BaseUIManager::CloseWindow(true, &GetType(), std::nullopt); }

void UITutorial_Base::Hide() {
  UITutorial::Hide();
  LeaveOpen();
}

void UITutorial_Base::Close(engine::AnyArgs args_) {
  UITutorial::Close(std::move(args_));
  LeaveOpen();
}

void UITutorial_Base::LeaveOpen() {
  if (_isRegistered) tutorial::NoteClosed(this);
  _isRegistered = false;
  // Only the window that held the effect queue frees it.
  if (_setEffectFlag) UIManager::SetIsUsedUIEffectEvent(false);
  _setEffectFlag = false;
  if (TutorialOverlay* overlay = _overlay.Get()) overlay->gameObject()->SetActive(false);
  UIManager::SetAllWindowGraphicRaycaster(true);
}

void UITutorial_Base::ReleaseSubscriber() {
  if (!_subscriber.IsDisposed()) _subscriber.Dispose();
  _subscriber = rx::Disposable();
}

void UITutorial_Base::OnDestroy() {
  UIManager::SetAllWindowGraphicRaycaster(true);
  ReleaseSubscriber();
  tutorial::NoteClosed(this);
  UITutorial::OnDestroy();
}

}  // namespace VORN
