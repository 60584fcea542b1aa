#pragma once
// Arvelin::Extensions, generic collection operations. A "sequence" is any
// range; the loops For and While, and IsNullOrEmpty, also take a pointer
// that may be null.
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Format.h"

namespace Arvelin::Extensions {

template <std::ranges::range R>
bool IsEmpty(const R& sequence) {
  return std::ranges::begin(sequence) == std::ranges::end(sequence);
}
template <std::ranges::range R>
bool IsNullOrEmpty(const R* sequence) {
  return sequence == nullptr || IsEmpty(*sequence);
}
template <std::ranges::range R>
bool IsNullOrEmpty(const R& sequence) {
  return IsEmpty(sequence);
}

// True at the first element that passes (later ones are not visited).
template <std::ranges::range R, class Pred>
bool IsCondition(const R& sequence, Pred&& test) {
  for (const auto& e : sequence) {
    if (test(e)) return true;
  }
  return false;
}

// Every element in order; an action taking (element, index) gets the index.
template <std::ranges::range R, class Action>
void Each(R&& sequence, Action&& action) {
  int index = 0;
  for (auto&& e : sequence) {
    if constexpr (std::is_invocable_v<Action&, decltype(e), int>) {
      action(e, index++);
    } else {
      action(e);
    }
  }
}

// Index loop that reads the count again before each step: elements the
// action appends are visited; a removal skips the element moving into the
// removed place. The action gets a copy of the element. Nothing for a null
// or empty list or a null action.
template <class T, class Action>
void For(std::vector<T>* list, const Action& action) {
  if (!list) return;
  if constexpr (requires { static_cast<bool>(action); }) {
    if (!static_cast<bool>(action)) return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    T element = (*list)[i];
    if constexpr (std::is_invocable_v<const Action&, T&, int>) {
      action(element, static_cast<int>(i));
    } else {
      action(element);
    }
  }
}
template <class T, class Action>
void For(std::vector<T>& list, const Action& action) {
  For(&list, action);
}
template <class T, class Action>
void For(std::span<T> array, const Action& action) {
  if constexpr (requires { static_cast<bool>(action); }) {
    if (!static_cast<bool>(action)) return;
  }
  for (size_t i = 0; i < array.size(); ++i) {
    if constexpr (std::is_invocable_v<const Action&, T&, int>) {
      action(array[i], static_cast<int>(i));
    } else {
      action(array[i]);
    }
  }
}

// Every pair in the dictionary's order; a change during the walk fails it
// (InvalidOperationException). Nothing for a null dictionary or action.
template <class K, class V, class H, class E, class Action>
void While(runtime::Dictionary<K, V, H, E>* dictionary, const Action& action) {
  if (!dictionary || dictionary->Count() == 0) return;
  if constexpr (requires { static_cast<bool>(action); }) {
    if (!static_cast<bool>(action)) return;
  }
  for (auto& entry : *dictionary) action(entry.key, entry.value);
}
template <class K, class V, class H, class E, class Action>
void While(runtime::Dictionary<K, V, H, E>& dictionary, const Action& action) {
  While(&dictionary, action);
}

// The first element that passes, or the type's default.
template <std::ranges::range R, class Pred>
  requires(!requires(R r) { r.ContainsKey(std::declval<typename R::key_type>()); })
auto Find(const R& sequence, Pred&& test) {
  using T = std::remove_cvref_t<std::ranges::range_value_t<R>>;
  for (const auto& e : sequence) {
    if (test(e)) return T(e);
  }
  return T{};
}
// Over a dictionary's pairs: the first (key, value) that passes, or an empty pair.
template <class K, class V, class H, class E, class Pred>
  requires(std::is_invocable_v<Pred&, const K&, const V&> ||
           std::is_invocable_v<Pred&, std::pair<const K&, const V&>>)
std::pair<K, V> Find(const runtime::Dictionary<K, V, H, E>& dictionary, Pred&& test) {
  for (const auto& entry : dictionary) {
    if constexpr (std::is_invocable_v<Pred&, const K&, const V&>) {
      if (test(entry.key, entry.value)) return {entry.key, entry.value};
    } else {
      if (test(std::pair<const K&, const V&>(entry.key, entry.value))) return {entry.key, entry.value};
    }
  }
  return {};
}
// The value under the key, or the value type's default.
template <class K, class V, class H, class E>
V Find(const runtime::Dictionary<K, V, H, E>& dictionary, const K& key) {
  const V* found = dictionary.Find(key);
  return found ? *found : V{};
}

template <std::ranges::range R, class Pred>
auto FindAll(const R& array, Pred&& test) {
  std::vector<std::remove_cvref_t<std::ranges::range_value_t<R>>> out;
  for (const auto& e : array) {
    if (test(e)) out.push_back(e);
  }
  return out;
}

template <std::ranges::range R, class Pred>
int FindIndex(const R& array, Pred&& test) {
  int index = 0;
  for (const auto& e : array) {
    if (test(e)) return index;
    ++index;
  }
  return -1;
}

// The elements' texts joined by the separator; a null element is "".
template <std::ranges::range R>
std::string ToJoinString(const R& sequence, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const auto& e : sequence) {
    if (!first) out += separator;
    first = false;
    using T = std::remove_cvref_t<decltype(e)>;
    if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, const char*> && !std::is_same_v<T, char*>) {
      if (e) runtime::AppendValue(out, runtime::FormatArg(*e));
    } else if constexpr (requires { e == nullptr; e->ToString(); }) {
      if (e) out += e->ToString();
    } else {
      runtime::AppendValue(out, runtime::FormatArg(e));
    }
  }
  return out;
}

}  // namespace Arvelin::Extensions
