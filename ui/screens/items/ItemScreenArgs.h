#pragma once
// Small shared pieces of the item screens: argument arrays (an entry of the
// expected type, or the fallback when the array is shorter or the entry is
// of another type), showing a part that may be missing, and the message
// strip with a localised key.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Any.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"


namespace VORN::items {

template <class T>
T ArgOr(const engine::AnyList& args, size_t i, T fallback) {
  if (i >= args.size()) return fallback;
  T out{};
  return args[i].TryGet(out) ? out : fallback;
}

template <class T>
T ArgOr(const engine::AnyArgs& args, size_t i, T fallback) {
  return args ? ArgOr(*args, i, std::move(fallback)) : fallback;
}

// Shows or hides a widget part; nothing for a missing one.
template <class W>
void ShowIf(const engine::Ref<W>& w, bool on) {
  if (!w) return;
  if (on)
    w->Show();
  else
    w->Hide();
}

// Activates or deactivates a component's object; nothing for a missing one.
template <class C>
void ActivateIf(const engine::Ref<C>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// UISystem_MessagePanel with the localised text of the key.
void PanelMessage(std::string_view key);

}  // namespace VORN::items
