#pragma once
// The window manager's typed steps that the shell fixes: creating a
// standing window, and opening a window once for every caller that asks for
// it at the same moment. They are templates over the owner, which the UI
// layer's window manager forwards to:
//   Windows::template Loaded<T>()          the registered window, or null
//   Windows::template OpenWindowAsync<T>() a routine that opens and registers it
//   Windows::template Register<T>(T*)      registers a created window
//   Windows::WindowRoot()                  the parent of every window
//   Windows::UICamera()                    the UI camera (a CameraControl)
#include <functional>
#include <map>
#include <memory>

#include "engine/Any.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "framework/Extensions.h"
#include "shell/AssetManager.h"

namespace VORN {

// UIManager::sWaitOpenPopupData. Waiters hold the entry itself, so an entry
// that the first opener gave up on still tells them so after it has left the
// map and a later caller has started a new one.
struct sWaitOpenPopupData {
  bool _isOpen = false;   // opened for the first waiter; later ones take it at once
  int _waitingCount = 0;  // waiters not yet answered
  bool _failed = false;   // the opener could not open the window
};
using WaitOpenPopupDataDic = std::map<const engine::TypeInfo*, std::shared_ptr<sWaitOpenPopupData>>;

// A new window takes the whole of its parent: pivot at the centre, anchors
// at the corners, no offsets, scale 1.
template <class TWindow>
void LayOutToFillParent(TWindow& window) {
  if (engine::RectTransform* rect = window.Rect()) {
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
  }
  window.transform()->SetLocalScale(engine::Vector3::one());
}

// Creates, loads, initialises and registers the window of class T unless it
// is registered already; a window that cannot be created leaves the
// registry as it was.
template <class T, class Windows>
engine::Routine CreateWindowAsync(Windows& windows, engine::AnyArgs args_) {
  if (windows.template Loaded<T>()) co_return;
  engine::Ref<T> window;
  co_await AssetManager::CreateUIWindowAsync<T>([&window](T* w) { window = w; });
  if (!window) co_return;
  co_await window->Load(args_);
  if (!window) co_return;
  window->Init(args_);
  LayOutToFillParent(*window);
  Arvelin::Extensions::RemoveCloneSuffix(window->gameObject());
  windows.template Register<T>(window.Get());
  window->transform()->SetParent(windows.WindowRoot(), true);
  window->SetCanvasCamera(windows.UICamera());
}

namespace detail {

inline void ForgetEntry(WaitOpenPopupDataDic& dic, const engine::TypeInfo* type,
                        const std::shared_ptr<sWaitOpenPopupData>& entry) {
  if (auto it = dic.find(type); it != dic.end() && it->second == entry) dic.erase(it);
}

// Held in the routine's frame, so that an opener or a waiter stopped on the
// way (its object destroyed) still leaves the entry as if it had answered:
// a stopped opener releases its waiters with none, a stopped waiter is no
// longer counted. The map must outlive the routines (the window manager's).
struct OpenerGuard {
  WaitOpenPopupDataDic& dic;
  const engine::TypeInfo* type;
  std::shared_ptr<sWaitOpenPopupData> entry;
  bool answered = false;
  ~OpenerGuard() {
    if (answered) return;
    entry->_failed = true;
    ForgetEntry(dic, type, entry);
  }
};
struct WaiterGuard {
  WaitOpenPopupDataDic& dic;
  const engine::TypeInfo* type;
  std::shared_ptr<sWaitOpenPopupData> entry;
  ~WaiterGuard() {
    if (--entry->_waitingCount <= 0) ForgetEntry(dic, type, entry);
  }
};

}  // namespace detail

// Opens the window of class T once and hands it to every waiter. When the
// opening fails the opener ends without a callback; when it fails or the
// opener is stopped, the entry is removed and every waiter is released with
// none.
template <class T, class Windows>
engine::Routine WaitForOpenWindowAsync(Windows& windows, WaitOpenPopupDataDic& dic, std::function<void(T*)> actAssign_) {
  const engine::TypeInfo* type = &T::StaticType();
  if (T* loaded = windows.template Loaded<T>()) {
    if (actAssign_) actAssign_(loaded);
    co_return;
  }
  auto found = dic.find(type);
  if (found == dic.end()) {
    auto entry = std::make_shared<sWaitOpenPopupData>();
    dic[type] = entry;
    detail::OpenerGuard guard{dic, type, entry};
    co_await windows.template OpenWindowAsync<T>();
    T* window = windows.template Loaded<T>();
    guard.answered = true;
    if (!window) {
      // Gone at once, so that a later caller opens anew.
      entry->_failed = true;
      detail::ForgetEntry(dic, type, entry);
      co_return;
    }
    if (actAssign_) actAssign_(window);
    if (entry->_waitingCount <= 0) {
      detail::ForgetEntry(dic, type, entry);
    } else {
      entry->_isOpen = true;
    }
    co_return;
  }
  std::shared_ptr<sWaitOpenPopupData> entry = found->second;
  ++entry->_waitingCount;
  detail::WaiterGuard guard{dic, type, entry};
  T* window = nullptr;
  if (!entry->_isOpen) {
    // Bounded by the opener: it either registers the window or gives up.
    while (!(window = windows.template Loaded<T>()) && !entry->_failed && !entry->_isOpen) co_await engine::NextFrame{};
  } else {
    window = windows.template Loaded<T>();
  }
  if (actAssign_) actAssign_(entry->_failed ? nullptr : window);
}

}  // namespace VORN
