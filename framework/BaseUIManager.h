#pragma once
// The registry of loaded windows by class, the back list that the back key
// walks down (UIPanel_BaseMain at its bottom), the current and previous
// window and the queue of requests that arrive while a window opens. It
// closes and destroys windows; the game's window manager opens them and
// fills the same state.
#include <deque>
#include <functional>
#include <list>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Any.h"
#include "engine/TypeInfo.h"
#include "runtime/Dictionary.h"
#include "runtime/NodePool.h"
#include "framework/Manager.h"
#include "framework/UIWindow.h"

namespace Arvelin {

class BaseUIManager : public Manager<BaseUIManager, ISingletonDontDestroyable> {
  using Base = Manager<BaseUIManager, ISingletonDontDestroyable>;
  VORN_ENGINE_TYPE(BaseUIManager, Base)

 public:
  using WindowType = const engine::TypeInfo*;
  using BackAction = std::function<void(engine::AnyArgs)>;

  struct WaitData {
    WindowType type = nullptr;
    engine::AnyArgs args;
    bool isOpen = false;
    std::function<void()> waitAction;
  };

  static WindowType CurWindowType() { return S()._curWindowType; }
  static WindowType PrevWindowType() { return S()._prevWindowType; }
  static bool IsCompleteOpenWindow() { return S()._isComplete; }

  // Closes the current window; queued while an opening is in progress.
  static void CloseWindow(bool isDestroy_);
  // Closes the window of class T; queued while an opening is in progress.
  template <class T>
  static void CloseWindow(bool isDestroy_) {
    CloseWindowQueued(isDestroy_, &T::StaticType());
  }
  template <class T>
  static void CloseWindow(bool isDestroy_, engine::AnyArgs args_) {
    CloseWindowQueued(isDestroy_, &T::StaticType(), std::move(args_));
  }
  static void CloseWindowQueued(bool isDestroy_, WindowType type_);
  static void CloseWindowQueued(bool isDestroy_, WindowType type_, engine::AnyArgs args_);
  // Closes the window of the class at once.
  static void CloseWindow(bool isDestroy_, WindowType type_, engine::AnyArgs args_);
  static void CloseRealWindow(bool isDestroy_);
  static void DestroyWindow(WindowType type_, engine::AnyArgs args_ = engine::AnyList{});
  // Registers an unregistered window found by its exact name (without the
  // copy suffix) under the UI root; true when found.
  static bool FindWindowHierarchy(WindowType type_);

  static UIWindow* GetLoadedWindow(WindowType type_);
  // The back list, oldest first.
  static std::vector<WindowType> OpenedWindowTypes();
  // The registered classes in the registry's walk order.
  static std::vector<WindowType> LoadedWindowTypes();
  static size_t WaitCount() { return S()._waitWindow.size(); }
  static size_t BackActionCount() { return S()._openedWindowBacks.size(); }

 protected:
  BaseUIManager() = default;

  struct State {
    // Walked in the dictionary's order: a freed slot goes to the next window registered.
    runtime::Dictionary<WindowType, engine::Ref<UIWindow>> _loadedWindows;
    WindowType _curWindowType = nullptr;
    WindowType _prevWindowType = nullptr;
    // An open and its close take and give back a node each: from the
    // thread's node lists, not the heap.
    std::list<WindowType, runtime::NodeAllocator<WindowType>> _openedWindowTypes;
    std::list<BackAction, runtime::NodeAllocator<BackAction>> _openedWindowBacks;
    std::deque<WaitData> _waitWindow;
    bool _isComplete = true;
    bool _isClosingWindowToHome = false;
  };
  static State& S();

  static void RegisterWindow(WindowType type_, UIWindow* window_);
  static bool UnregisterWindow(WindowType type_);
  // Removes the first entry of the class from the back list and the action at the same position.
  static void RemoveFromBackList(WindowType type_);
  static void RemoveLastFromBackList();
  // The back list's second-to-last entry, or none.
  static WindowType SecondToLast();
  // Takes one queued request and runs it.
  static void ServeOneWaiting();
};

}  // namespace Arvelin
