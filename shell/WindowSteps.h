#pragma once
// The window manager's typed steps that the shell fixes: opening a window
// once for every caller that asks for it at the same moment. They are
// templates over the owner, which the UI layer's window manager forwards to:
//   Windows::template Loaded<T>()          the registered window, or null
//   Windows::template OpenWindowAsync<T>() a routine that opens and registers it
#include <functional>
#include <map>
#include <memory>

#include "engine/Routine.h"
#include "engine/TypeInfo.h"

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

// Opens the window of class T once and hands it to every waiter. When the
// opening fails, the entry is removed and every waiter is released with none.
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
    co_await windows.template OpenWindowAsync<T>();
    T* window = windows.template Loaded<T>();
    if (!window) {
      entry->_failed = true;
      if (auto it = dic.find(type); it != dic.end() && it->second == entry) dic.erase(it);
      if (actAssign_) actAssign_(nullptr);
      co_return;
    }
    if (actAssign_) actAssign_(window);
    if (entry->_waitingCount <= 0) {
      if (auto it = dic.find(type); it != dic.end() && it->second == entry) dic.erase(it);
    } else {
      entry->_isOpen = true;
    }
    co_return;
  }
  std::shared_ptr<sWaitOpenPopupData> entry = found->second;
  ++entry->_waitingCount;
  T* window = nullptr;
  if (!entry->_isOpen) {
    // Bounded by the opener: it either registers the window or gives up.
    while (!(window = windows.template Loaded<T>()) && !entry->_failed && !entry->_isOpen) co_await engine::NextFrame{};
  } else {
    window = windows.template Loaded<T>();
  }
  if (actAssign_) actAssign_(entry->_failed ? nullptr : window);
  if (--entry->_waitingCount <= 0) {
    if (auto it = dic.find(type); it != dic.end() && it->second == entry) dic.erase(it);
  }
}

}  // namespace VORN
