/*
 * Closes and destroys windows while keeping three records in step: the registry of loaded windows,
 * the back list with its parallel list of back actions, and the current and previous window types.
 * Close requests made through the queueing entry points run at once while _isComplete is true and
 * otherwise wait in _waitWindow. Closing the current window goes through CloseRealWindow, which
 * also chooses the window to return to and shows it; closing another one only takes it out from
 * under the current window. A close that runs to its end then serves one waiting request, unless
 * _isClosingWindowToHome is set.
 */
#include "framework/BaseUIManager.h"

#include <iterator>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/BaseAssetManager.h"
#include "framework/internal/ResetHooks.h"

namespace Arvelin {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

// The object's name without every copy suffix.
std::string WithoutClone(std::string name) {
  // Each pass searches from the start again, so "Shop(Clone)(Clone)" becomes "Shop".
  for (size_t at; (at = name.find(kCloneSuffix)) != std::string::npos;) name.erase(at, kCloneSuffix.size());
  return name;
}

bool IsBaseMain(BaseUIManager::WindowType type) { return type == &UIPanel_BaseMain::StaticType(); }
bool IsPanelKind(BaseUIManager::WindowType type) { return type && type->IsA(UIPanel::StaticType()); }

}  // namespace

BaseUIManager::State& BaseUIManager::S() {
  static State state;
  detail::HookReset<State>([] { state = State{}; });
  return state;
}

UIWindow* BaseUIManager::GetLoadedWindow(WindowType type_) {
  if (!type_) return nullptr;
  const engine::Ref<UIWindow>* window = S()._loadedWindows.Find(type_);
  // Null means either that the class is not registered or that its reference yields no window.
  return window ? window->Get() : nullptr;
}

std::vector<BaseUIManager::WindowType> BaseUIManager::LoadedWindowTypes() {
  std::vector<WindowType> types;
  for (const auto& entry : S()._loadedWindows) types.push_back(entry.key);
  return types;
}

std::vector<BaseUIManager::WindowType> BaseUIManager::OpenedWindowTypes() {
  return {S()._openedWindowTypes.begin(), S()._openedWindowTypes.end()};
}

void BaseUIManager::RegisterWindow(WindowType type_, UIWindow* window_) {
  S()._loadedWindows.Set(type_, engine::Ref<UIWindow>(window_));
}

bool BaseUIManager::UnregisterWindow(WindowType type_) { return S()._loadedWindows.Remove(type_); }

// The lists are walked together because an action belongs to the type at the same position. The
// action list may be the shorter one: with types A, B, C and a single action, removing C leaves
// that action alone, since back has already reached the end.
void BaseUIManager::RemoveFromBackList(WindowType type_) {
  State& s = S();
  auto back = s._openedWindowBacks.begin();
  for (auto it = s._openedWindowTypes.begin(); it != s._openedWindowTypes.end(); ++it) {
    if (*it == type_) {
      s._openedWindowTypes.erase(it);
      if (back != s._openedWindowBacks.end()) s._openedWindowBacks.erase(back);
      return;
    }
    if (back != s._openedWindowBacks.end()) ++back;
  }
}

void BaseUIManager::RemoveLastFromBackList() {
  State& s = S();
  if (!s._openedWindowTypes.empty()) s._openedWindowTypes.pop_back();
  if (!s._openedWindowBacks.empty()) s._openedWindowBacks.pop_back();
}

BaseUIManager::WindowType BaseUIManager::SecondToLast() {
  const auto& types = S()._openedWindowTypes;
  if (types.size() < 2) return nullptr;
  return *std::prev(types.end(), 2);
}

void BaseUIManager::ServeOneWaiting() {
  State& s = S();
  if (s._waitWindow.empty()) return;
  WaitData wait = std::move(s._waitWindow.front());
  // The request leaves the queue before its action runs, because a close ends by coming back here
  // and would otherwise run the same request again.
  s._waitWindow.pop_front();
  if (wait.waitAction) wait.waitAction();
}

void BaseUIManager::CloseWindow(bool isDestroy_) {
  State& s = S();
  if (s._isComplete) {
    CloseRealWindow(isDestroy_);
    return;
  }
  // Runs against whatever window is current when its turn comes.
  s._waitWindow.push_back(WaitData{s._curWindowType, std::nullopt, false, [isDestroy_] { CloseRealWindow(isDestroy_); }});
}

void BaseUIManager::CloseWindowQueued(bool isDestroy_, WindowType type_) {
  CloseWindowQueued(isDestroy_, type_, std::nullopt);
}

void BaseUIManager::CloseWindowQueued(bool isDestroy_, WindowType type_, engine::AnyArgs args_) {
  State& s = S();
  if (s._isComplete) {
    CloseWindow(isDestroy_, type_, std::move(args_));
    return;
  }
  // The action keeps its own copy of the type and arguments, so it closes this class even if
  // another window is current by then.
  s._waitWindow.push_back(
      WaitData{type_, args_, false, [isDestroy_, type_, args_] { CloseWindow(isDestroy_, type_, args_); }});
}

void BaseUIManager::CloseWindow(bool isDestroy_, WindowType type_, engine::AnyArgs args_) {
  State& s = S();
  // The bottom window is never closed.
  if (!s._openedWindowTypes.empty() && s._openedWindowTypes.front() == type_) return;
  if (type_ == s._curWindowType) {
    CloseRealWindow(isDestroy_);
    return;
  }
  if (UIWindow* window = GetLoadedWindow(type_)) {
    // Hide is virtual and may lead to the window's destruction, so the reference is tested again
    // before Close.
    engine::Ref<UIWindow> live(window);
    if (window->IsShow()) window->Hide();
    if (live) live->Close(args_);
    RemoveFromBackList(type_);
    // The previous type must not go on naming a closed window. With [Main, Bag, Shop] and Shop
    // current, closing Bag leaves [Main, Shop], and Main becomes the previous type.
    if (type_ == s._prevWindowType) s._prevWindowType = SecondToLast();
    if (isDestroy_) DestroyWindow(type_);
  }
  if (!s._isClosingWindowToHome) ServeOneWaiting();
}

void BaseUIManager::CloseRealWindow(bool isDestroy_) {
  State& s = S();
  if (s._openedWindowTypes.size() < 2 || s._openedWindowTypes.front() == s._curWindowType) return;
  // From here on, queueing close requests made inside Hide, Close or Show wait until this close
  // has settled the current and previous types.
  s._isComplete = false;
  const WindowType closed = s._curWindowType;
  if (UIWindow* window = GetLoadedWindow(closed)) {
    engine::Ref<UIWindow> live(window);
    window->Hide();
    if (live) live->Close(engine::AnyList{});
  }
  if (isDestroy_) {
    // DestroyWindow takes the class of a window it finds out of the back list itself, so only the
    // other branch pops the entry.
    DestroyWindow(closed);
  } else {
    RemoveLastFromBackList();
  }

  // A previous window whose object went away without DestroyWindow: walk
  // back to the main window or to the first entry still loaded, dropping
  // the stale entries passed.
  UIWindow* prev = GetLoadedWindow(s._prevWindowType);
  if (!prev && !IsBaseMain(s._prevWindowType)) {
    s._prevWindowType = nullptr;
    while (!s._openedWindowTypes.empty()) {
      const WindowType last = s._openedWindowTypes.back();
      if (IsBaseMain(last) || GetLoadedWindow(last) || FindWindowHierarchy(last)) {
        s._prevWindowType = last;
        break;
      }
      RemoveLastFromBackList();
    }
    // The lookup is repeated because FindWindowHierarchy may just have registered the window.
    prev = GetLoadedWindow(s._prevWindowType);
  }

  bool toBaseMain = false;
  if (prev) {
    if (IsBaseMain(s._prevWindowType) || !IsPanelKind(closed)) {
      toBaseMain = IsBaseMain(s._prevWindowType);
      if (prev->IsHide()) prev->Show();
    } else {
      // A panel closed over another panel: that panel comes back with the
      // popups that were open over it, oldest first.
      std::vector<UIWindow*> collected;
      // With [Main, Bag, Tip] left after Shop closes, where Bag is a panel and Tip a popup, the
      // walk collects Tip, then Bag, and stops there. Showing them in reverse puts Bag back first
      // and Tip after it.
      for (auto it = s._openedWindowTypes.rbegin(); it != s._openedWindowTypes.rend(); ++it) {
        if (IsBaseMain(*it)) break;
        UIWindow* w = GetLoadedWindow(*it);
        if (w && w->IsHide()) collected.push_back(w);
        if (IsPanelKind(*it)) break;
      }
      for (auto it = collected.rbegin(); it != collected.rend(); ++it) (*it)->Show();
    }
  }
  s._curWindowType = s._prevWindowType;
  // The closed entry is already gone, so this names the window under the new current one: closing
  // Shop in [Main, Bag, Shop] makes Bag current and Main previous.
  s._prevWindowType = toBaseMain ? nullptr : SecondToLast();
  s._isComplete = true;
  if (!s._isClosingWindowToHome) ServeOneWaiting();
}

void BaseUIManager::DestroyWindow(WindowType type_, engine::AnyArgs args_) {
  UIWindow* window = GetLoadedWindow(type_);
  if (!window && FindWindowHierarchy(type_)) window = GetLoadedWindow(type_);
  if (!window) return;
  engine::Ref<UIWindow> live(window);
  window->Final(args_);
  // Final runs while the window is still registered; the entry goes before the object does, so no
  // lookup made during destruction finds it here.
  UnregisterWindow(type_);
  RemoveFromBackList(type_);
  if (live) engine::Object::DestroyImmediate(live->gameObject());
  BaseAssetManager::ReleaseAsset(type_->name, true);
}

bool BaseUIManager::FindWindowHierarchy(WindowType type_) {
  if (!type_) return false;
  State& s = S();
  UIWindow* first = nullptr;
  // Any window still alive will do, since only its parent is needed: the search covers that
  // parent's direct children. With no live window there is nowhere to start.
  for (auto& entry : s._loadedWindows) {
    if ((first = entry.value.Get())) break;
  }
  if (!first || !first->transform()->parent()) return false;
  for (engine::Transform* child : first->transform()->parent()->children()) {
    // Exact names: a class whose name is a prefix of another's must not match it.
    if (WithoutClone(child->gameObject()->name()) != type_->name) continue;
    if (auto* window = dynamic_cast<UIWindow*>(child->gameObject()->GetComponent(*type_))) {
      RegisterWindow(type_, window);
      return true;
    }
  }
  return false;
}

}  // namespace Arvelin
