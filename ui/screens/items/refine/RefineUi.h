#pragma once
// Small drawing helpers of the refine screens' widgets.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN::refine {

inline std::string Loc(std::string_view key) { return TableManager::GetLocalizeString(key, {}); }
inline int32_t SystemInt(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}
template <class T>
void SetText(const engine::Ref<T>& label, const std::string& text) {
  if (label) label->SetText(text);
}
inline void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
// Switches a widget's object; nothing for a missing one.
template <class C>
void SetShown(const engine::Ref<C>& c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// Whether a refine's reply can no longer come: the connection went or the
// reconnect window is up (logged as an error of `owner`). A reply that is
// only late is waited for: the request's own time-out ends it, shown.
bool ReplyLost(std::string_view owner);

// The item screens' common dialog with one "UI_OK_BUTTON" that closes it,
// after running `onOk` when given.
void OpenNotice(std::string text, std::function<void()> onOk = {});
// The VIS shortage question: its right button leads to the cash shop when
// that content is open.
void OpenVisShortage(std::string_view textKey);
// Cancel on the left and `okKey` on the right; either closes, the right one
// then runs `onOk`.
void OpenQuestion(std::string text, std::string_view okKey, std::function<void()> onOk);

}  // namespace VORN::refine
