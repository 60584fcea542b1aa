// The window manager's timed services (the back key, the UI-effect queue),
// the window layer controls and what the network layer asks of it.
#include <algorithm>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/Input.h"
#include "engine/OpenShape.h"
#include "engine/Route.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "shell/Consts.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "ui/framework/UIManager.h"

namespace VORN {


namespace {

using uidetail::NameOf;

// Any value other than UISystem_Reconnect maps to the wait-for-receive window, so a new eNetWindow
// value lands there until it gets its own branch.
std::string_view NetWindowName(eNetWindow window) {
  return window == eNetWindow::UISystem_Reconnect ? UIManager::kReconnect : UIManager::kWaitForReceive;
}

const engine::TypeInfo* ResolveType(std::string_view name, const engine::TypeInfo& kind) {
  return UIManager::ResolveWindowType(name, kind);
}

}  // namespace

// Turns a class name into a type pointer: a loaded window's type wins, then the registry, then a
// type made here over kind_ and kept for later calls. Made types are found again by name, so a
// repeated name gives the same pointer, which matters because the effect queue compares types by
// address. A made type stores the address of kind_, so kind_ must outlive it, and it keeps the
// kind_ of the first call.
UIManager::WindowType UIManager::ResolveWindowType(std::string_view className_, const engine::TypeInfo& kind_) {
  for (WindowType t : LoadedWindowTypes())
    if (IsNamed(t, className_)) return t;
  if (const engine::TypeInfo* found = engine::TypeRegistry::Find(className_)) return found;
  // Entries sit behind unique_ptr so that pointers already handed out stay valid when the vector
  // grows.
  static std::vector<std::unique_ptr<std::pair<std::string, engine::TypeInfo>>> standIns;
  for (auto& s : standIns)
    if (s->first == className_) return &s->second;
  auto made = std::make_unique<std::pair<std::string, engine::TypeInfo>>(std::string(className_),
                                                                         engine::TypeInfo{nullptr, &kind_});
  // The name is set only after the string has reached its final heap place. A c_str() taken from a
  // string that is moved afterwards could dangle, because short strings may keep their text inside
  // the object.
  made->second.name = made->first.c_str();
  standIns.push_back(std::move(made));
  return &standIns.back()->second;
}

// ---- Back key.

void UIManager::UpdateBackButton() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  State& s = S();
  // The checks from here on run from the most blocking state to the least, and the first that
  // applies uses up the key press. While windows or the game mode are still loading, the key does
  // nothing.
  if (!s._isComplete || !GameMode::IsCompleteLoad()) return;
  if (UIWindow* waiting = GetWindow(kWaitForReceive); waiting && waiting->IsShow()) return;
  if (IsOpenedTutorialUI()) {
    Utils::OpenMsg("MSG_TUTORIAL_PLAYING_NOT_EXIT");
    return;
  }
  const WindowType current = s._curWindowType;
  // On the main window the key peels off one layer per press: the drop menu first, then the
  // end-game window, and only with both shut the quit popup.
  if (IsRunMain(current)) {
    auto* menu = dynamic_cast<IRunMainMenu*>(GetLoadedWindow(current));
    if (menu && menu->IsOpenDropMenu()) {
      menu->DisplayMainMenu(false, true);
      return;
    }
    if (UIWindow* endGame = GetWindow(kEndGame); endGame && endGame->IsShow()) {
      CloseWindowQueued(false, &endGame->GetType());
      return;
    }
    Utils::OpenUIPopup_GameQuit();
    return;
  }
  if (IsNamed(current, kStartMain)) {
    Utils::OpenUIPopup_GameQuit();
    return;
  }
  // With no back action recorded, or with the main window as the last one, there is nothing to go
  // back to.
  if (s._openedWindowBacks.empty() || IsRunMain(GetLastWindowType())) return;
  if (HasOpenWindow(kCutSceneSkip)) {
    if (auto* skip = dynamic_cast<ICutSceneSkip*>(GetWindow(kCutSceneSkip))) skip->OnClick_Skip();
    return;
  }
  // The auction window ignores the key until IsAuctionRecvPkt reports true; otherwise its back
  // action would run too early.
  if (HasOpenWindow(kAuctionMain) && !Seams().IsAuctionRecvPkt()) return;
  // Copied before the call, because the action may close its window and so change the list that
  // holds it.
  BackAction back = s._openedWindowBacks.back();
  if (back) back(std::nullopt);
}

// ---- UI-effect queue.

void UIManager::SetIsUsedUIEffectEvent(bool value_) {
  U()._isUsedUIEffectEvent = value_;
  // Freeing the queue also forgets the entry being shown, so whoever needs its close action must
  // take it before this call.
  if (!value_) U()._curEventData.reset();
}

// Only queues: the window opens when UpdateUIEffectEvent reaches the entry. Both closures hold
// their own copies of the type and arguments, so the caller's may go away. Duplicates are not
// filtered out; IsUIEffectEvent tells whether a type is already waiting.
void UIManager::SetUIEffectEvent(WindowType type_, engine::AnyArgs args_) {
  // Refused when queued, where its opener is.
  if (!type_ || engine::OpenShapes::Refuses(type_, args_)) return;
  // Served later from the frame loop: under the route the effect was queued by.
  U()._queue.push_back(EventData{type_, args_,
                                 [type_, args_, route = engine::route::Current()] {
                                   const engine::route::Scope queued(route);
                                   OpenUIEffectWindow(type_, args_);
                                 },
                                 [type_, args_] { CloseUIEffectWindow(type_, false, args_); }});
  MyDebug::Log([&] { return std::string("*********** SetUIPopupEffectEvent : ") + type_->name + " ************"; });
}

void UIManager::OpenUIEffectWindow(WindowType type_, engine::AnyArgs args_) {
  MyDebug::Log([&] {
    return std::string(NameOf(type_)) + (args_ ? " : args Length = " + std::to_string(args_->size()) : " : null");
  });
  // A refused window holds no place: the queue goes on with the next.
  if (engine::OpenShapes::Refuses(type_, args_)) return;
  // Raised before the open routine starts, so the next tick on the main window does not serve a
  // second entry while this one is still opening. It stays up until SetIsUsedUIEffectEvent(false).
  U()._isUsedUIEffectEvent = true;
  StartCor(OpenWindowAsync(type_, std::move(args_)));
}

void UIManager::CloseUIEffectWindow(WindowType type_, bool isDestroy_, engine::AnyArgs args_) {
  MyDebug::Log([&] { return std::string("CloseUIEffectWindow : ") + NameOf(type_); });
  CloseWindowQueued(isDestroy_, type_, std::move(args_));
}

// Ends the entry being shown: runs its close action, forgets it and lowers the in-use flag so that
// the next tick may serve another. The flag is lowered even when there is no current entry.
void UIManager::RemoveUIEffectEvent() {
  UIState& u = U();
  if (u._curEventData) {
    // A copy, since the close action may lead back to SetIsUsedUIEffectEvent and reset the entry
    // while its function is still running.
    EventData current = *u._curEventData;
    MyDebug::Log([&] {
      return std::string("RemoveUIPopupEffectEvent : _curEventData Type = ") + NameOf(current.type) +
             ", _queue Count = " + std::to_string(u._queue.size());
    });
    if (current.close) {
      current.close();
    } else {
      MyDebug::LogError(std::string("RemoveUIPopupEffectEvent : _curEventData Type = ") + NameOf(current.type) +
                        ", _curEventData.close == null");
    }
    u._curEventData.reset();
  } else {
    MyDebug::Log([&] {
      return "RemoveUIEffectEvent : _curEventData Type = null, _queue Count = " + std::to_string(u._queue.size());
    });
  }
  SetIsUsedUIEffectEvent(false);
}

// Serves at most one queued entry per call, moving it into _curEventData and running its open
// action. When serving is not allowed, queue and current entry stay as they are.
void UIManager::UpdateUIEffectEvent() {
  UIState& u = U();
  const WindowType current = S()._curWindowType;
  bool serve = !u._isUsedUIEffectEvent && S()._isComplete && !u._isOpenedTutorialUI && IsRunMain(current);
  // On these three windows an entry is served whatever the in-use, completion and tutorial flags
  // say; they matter only on the main window.
  if (!serve) {
    serve = IsNamed(current, "UIPanel_CollectionBookMain") || IsNamed(current, "UIPopup_Toast_Rewad_Mini") ||
            IsNamed(current, "UIPopup_ChatMain");
  }
  if (!serve) return;
  if (u._queue.empty()) {
    u._curEventData.reset();
    return;
  }
  // Until the tutorial flags are in, only the tutorials wait: the first other
  // entry is served.
  auto next = u._queue.begin();
  // With a queue of tutorial, popup A, popup B, the search stops at index 1: A is served, and the
  // tutorial keeps its place at the front for a later tick.
  if (!Seams().IsInitTutorialData()) {
    next = std::find_if(u._queue.begin(), u._queue.end(),
                        [](const EventData& e) { return !IsKind(e.type, UITutorial::StaticType()); });
    if (next == u._queue.end()) return;
  }
  // Moved out before the erase, which destroys the element and invalidates the iterator.
  u._curEventData = std::move(*next);
  u._queue.erase(next);
  const EventData& entry = *u._curEventData;
  const bool isTutorial = IsKind(entry.type, UITutorial::StaticType());
  if (isTutorial && entry.args && !entry.args->empty() && Seams().IsTutorialState((*entry.args)[0])) {
    // Already done: dropped; the next check serves the next entry.
    u._curEventData.reset();
    return;
  }
  MyDebug::Log([&] { return std::string("UpdateUIPopupEffectEvent : ") + NameOf(entry.type); });
  if (entry.open) {
    // The open action can reset _curEventData, which would destroy the stored function in the
    // middle of its own call, so a copy runs. After the call the entry reference must not be used
    // either; isTutorial was worked out earlier for that reason.
    std::function<void()> open = entry.open;
    open();
  } else {
    MyDebug::LogError(std::string("UpdateUIPopupEffectEvent : ") + NameOf(entry.type) + " : _curEventData.item == null");
  }
  // A tutorial does not stay the current entry, so RemoveUIEffectEvent will not run its close
  // action.
  if (isTutorial) u._curEventData.reset();
}

bool UIManager::IsUIEffectEvent(WindowType type_) {
  for (const EventData& e : U()._queue)
    if (e.type == type_) return true;
  // The null test keeps a null type_ from matching when no window is opening.
  return type_ && CurOpeningWindowType() == type_;
}

void UIManager::QueueCollectionGrowth() {
  runtime::Dictionary<int64_t, Utils::StatMap> pending = Seams().TakeAchieveAbilityValues();
  if (pending.Count() == 0) return;
  // One totals table for every popup of this tick: each shows the sums of all.
  auto totals = std::make_shared<Utils::StatMap>();
  const WindowType popup = ResolveType(kCollectionGrowAchieve, Arvelin::UIPopup::StaticType());
  // If key 10 brings A +5 and key 11 brings A +3 and B +2, two popups are queued and both show A 8
  // and B 2. The first is queued while the table is still being filled, which works because they
  // share the pointer and open later.
  for (auto& entry : pending) {
    for (auto& value : entry.value) {
      if (float* sum = totals->Find(value.key)) {
        *sum += value.value;
      } else {
        totals->Add(value.key, value.value);
      }
    }
    SetUIEffectEvent(popup, engine::AnyList{engine::Any(entry.key), engine::Any(totals)});
  }
}

// Serving comes before queueing, so a growth popup queued in this tick is opened in the next one
// at the earliest.
void UIManager::TickUIEffect() {
  UpdateUIEffectEvent();
  QueueCollectionGrowth();
}

// ---- Window layer.

void UIManager::ShowCanvas() {
  if (engine::CanvasGroup* group = U()._windowCanvasGroup.Get()) group->SetAlpha(1.0f);
}

void UIManager::HideCanvas() {
  if (engine::CanvasGroup* group = U()._windowCanvasGroup.Get()) group->SetAlpha(0.0f);
}

// Without a canvas group the layer counts as fully visible.
float UIManager::CanvasAlpha() {
  engine::CanvasGroup* group = U()._windowCanvasGroup.Get();
  return group ? group->alpha() : 1.0f;
}

// Exact comparison: at alpha 0.5, in mid-fade, this is false, while IsEnableWindowType still
// accepts the layer because it refuses only 0.
bool UIManager::IsShowCanvas() { return CanvasAlpha() == 1.0f; }

// IN runs from 0 to 1 and OUT from 1 to 0; any other type runs from 0 to 0. The start does not
// depend on the current alpha, so an IN begun at 0.4 drops to 0 first.
void UIManager::FadeCanvas(eUICanvasFadeType fadeType_, float fadeTime_) {
  const float from = fadeType_ == eUICanvasFadeType::IN ? 0.0f : (fadeType_ == eUICanvasFadeType::OUT ? 1.0f : 0.0f);
  const float to = fadeType_ == eUICanvasFadeType::OUT ? 0.0f : (fadeType_ == eUICanvasFadeType::IN ? 1.0f : 0.0f);
  auto setAlpha = [](float a) {
    if (engine::CanvasGroup* group = U()._windowCanvasGroup.Get()) group->SetAlpha(a);
  };
  // The completion step sets the exact end value, which the equality tests on alpha rely on.
  UpdateManager::OnValueUpdate(inst(), from, to, fadeTime_).Subscribe(setAlpha, [setAlpha, to] { setAlpha(to); });
}

// The one time serves twice: 0.5 means a wait of 0.5 and then a fade lasting 0.5.
void UIManager::DelayFadeCanvas(float time_, eUICanvasFadeType fadeType_) {
  UpdateManager::OnDelayCall(static_cast<const engine::Component*>(inst()), time_,
                             [fadeType_, time_] { FadeCanvas(fadeType_, time_); });
}

bool UIManager::IsEnableWindowType(WindowType type_) {
  if (CanvasAlpha() == 0.0f) return false;
  UIWindow* window = GetLoadedWindow(type_);
  return window && window->Canvas() && window->Canvas()->enabled();
}

void UIManager::SetWindowGraphicRaycaster(WindowType type_, bool isEnable_) {
  if (UIWindow* window = GetLoadedWindow(type_)) window->SetCanvasRaycaster(isEnable_);
}

void UIManager::SetAllWindowGraphicRaycaster(bool isEnable_) {
  // Counts only the calls that switch touches off; switching them on again does not lower it.
  if (!isEnable_) ++U()._allTouchesOffCount;
  for (WindowType t : LoadedWindowTypes()) SetWindowGraphicRaycaster(t, isEnable_);
}

void UIManager::AppendUI(UIWindow* window_) {
  if (!window_) return;
  window_->transform()->SetParent(U()._tmWindowRoot.Get(), true);
  window_->SetCanvasCamera(U()._camUIMain.Get());
}

// Without a manager instance the routine is not started and the handle is empty, which StopCor
// accepts.
engine::RoutineHandle UIManager::StartCor(engine::Routine routine_) {
  UIManager* self = inst();
  return self ? self->StartRoutine(std::move(routine_)) : engine::RoutineHandle{};
}

void UIManager::StopCor(engine::RoutineHandle handle_) {
  if (UIManager* self = inst(); self && handle_) self->StopRoutine(handle_);
}

void UIManager::ReleaseAsset(std::string_view key_, bool immediate_) {
  Arvelin::BaseAssetManager::ReleaseAsset(key_, immediate_);
}

void UIManager::StartUpdateGCCollect() {
  MyDebug::Log("!!! StartUpdateGCCollect");
  _isUpdateGCCollect = true;
  // Makes a single pass: one wait, then one unload. The manager is passed as a parameter because
  // parameters are kept in the coroutine frame, while captures would die with the temporary
  // lambda.
  collectGC = StartRoutine([](UIManager* self) -> engine::Routine {
    engine::Ref<UIManager> live(self);
    co_await Consts::WAIT_FOR_200_MSEC;
    engine::AssetCatalogue::UnloadUnusedAssets();
    // The manager may be gone after the wait, hence the check. Clearing the handle keeps
    // StopUpdateGCCollect from stopping a routine that has ended.
    if (live) live->collectGC = {};
  }(this));
}

void UIManager::StopUpdateGCCollect() {
  MyDebug::Log("!!! StopUpdateGCCollect");
  _isUpdateGCCollect = false;
  if (collectGC) StopRoutine(collectGC);
  collectGC = {};
}

// ---- What the network layer asks.

INetWindow* UIManager::GetWindow(eNetWindow window) { return dynamic_cast<INetWindow*>(GetWindow(NetWindowName(window))); }

void UIManager::OpenWindow(eNetWindow window) {
  OpenWindow(ResolveType(NetWindowName(window), UISystem::StaticType()), std::nullopt);
}

void UIManager::OpenWindow(eNetWindow window, eNetServerType type, const std::string& host, int32_t port) {
  OpenWindow(ResolveType(NetWindowName(window), UISystem::StaticType()),
             engine::AnyList{engine::Any(type), engine::Any(host), engine::Any(port)});
}

void UIManager::CloseWindow(eNetWindow window) {
  CloseWindowQueued(false, ResolveType(NetWindowName(window), UISystem::StaticType()));
}

// The main window is closed and then destroyed, while the other two are only closed. Its type is
// resolved once, up front, so that both calls get the same pointer.
void UIManager::CloseWindowsForStartScene() {
  const WindowType runMain = ResolveType(_runMainType, Arvelin::UIPanel::StaticType());
  CloseWindowQueued(false, ResolveType(kReconnect, UISystem::StaticType()));
  CloseWindowQueued(false, ResolveType("UIPanel_SavingMode", Arvelin::UIPanel::StaticType()));
  CloseWindowQueued(false, runMain);
  DestroyWindow(runMain);
}

void UIManager::OpenWaitForReceive(bool showImmediately, bool reconnect, float shownSeconds) {
  OpenWindow(ResolveType(kWaitForReceive, UISystem::StaticType()),
             engine::AnyList{engine::Any(showImmediately), engine::Any(reconnect), engine::Any(shownSeconds)});
}

void UIManager::OpenUIPopUp_WebServerDisconnect(const std::string& url, Types::eWebServerType kind, int32_t resultKind,
                                                 int32_t status, const std::string& error,
                                                 std::function<void()> onClose) {
  // The two enums are converted by number, so their values must be kept in step.
  Utils::OpenUIPopUp_WebServerDisconnect(url, static_cast<eWebServerType>(static_cast<int32_t>(kind)), resultKind,
                                         status, error, std::move(onClose));
}

}  // namespace VORN
