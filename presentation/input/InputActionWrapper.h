#pragma once
// The common part of the action-map wrappers: each owns the action set made
// from its document and mirrors the document's maps and actions as typed
// members, found by name when it is made (a missing one fails the
// construction with engine::input::InputActionError).
//
// A wrapper class is declared with VORN_INPUT_WRAPPER(Class, MAPS), where
// MAPS(M, W) lists M(W, Map, ACTIONS) per map in document order and
// ACTIONS(A, Map) lists A(Map, Action) per action in action order. Per map
// it gets: the fields m_<Map>, m_<Map>ActionsCallbackInterfaces and
// m_<Map>_<Action>; a callback interface I<Map>Actions with On<Action>; a
// map view <Map>Actions (m_Wrapper, one property per action, Get, Enable,
// Disable, enabled, AddCallbacks, RemoveCallbacks, SetCallbacks); and a
// property <Map>() giving a fresh view.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputActions.h"

namespace VORN {

// The receivers registered on one map, each with the subscriptions it holds.
template <class I>
struct InputCallbackReceivers {
  std::vector<I*> receivers;
  std::vector<std::vector<int>> subscriptions;  // per receiver: started, performed, cancelled per action
};

class InputActionWrapper {
 public:
  InputActionWrapper(const InputActionWrapper&) = delete;
  InputActionWrapper& operator=(const InputActionWrapper&) = delete;
  virtual ~InputActionWrapper();

  // Destroys the action set; the wrapper is not used again.
  void Dispose();
  engine::input::InputActionAsset* asset() const { return m_asset.get(); }
  const std::vector<std::string>& controlSchemes() const;
  // Every binding of every map, in document order.
  std::vector<const engine::input::InputBinding*> bindings() const;
  bool Contains(const engine::input::InputAction* action) const;
  engine::input::InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  // Every action of every map, in document order.
  std::vector<engine::input::InputAction*> GetEnumerator() const;
  int FindBinding(const engine::input::InputBinding& mask, engine::input::InputAction*& action) const;
  std::optional<engine::input::InputBinding> bindingMask() const;
  void SetBindingMask(std::optional<engine::input::InputBinding> mask);
  std::optional<std::vector<engine::input::DeviceKind>> devices() const;
  void SetDevices(std::optional<std::vector<engine::input::DeviceKind>> devices);
  // Every map of the document.
  void Enable();
  void Disable();

 protected:
  explicit InputActionWrapper(std::string_view documentText);
  engine::input::InputActionMap* FindMapOrThrow(std::string_view name) const;
  static engine::input::InputAction* FindActionOrThrow(engine::input::InputActionMap* map, std::string_view name);

  template <class I>
  using Binding = std::pair<engine::input::InputAction*, void (I::*)(const engine::input::CallbackContext&)>;

  template <class I>
  static void AddReceiver(InputCallbackReceivers<I>& list, I* receiver, std::initializer_list<Binding<I>> actions) {
    if (!receiver) return;
    for (I* r : list.receivers)
      if (r == receiver) return;
    std::vector<int> ids;
    ids.reserve(actions.size() * 3);
    for (const auto& [action, method] : actions) {
      auto call = [receiver, m = method](const engine::input::CallbackContext& c) { (receiver->*m)(c); };
      ids.push_back(action->started.Add(call));
      ids.push_back(action->performed.Add(call));
      ids.push_back(action->canceled.Add(call));
    }
    list.receivers.push_back(receiver);
    list.subscriptions.push_back(std::move(ids));
  }

  template <class I>
  static void RemoveReceiver(InputCallbackReceivers<I>& list, I* receiver, std::initializer_list<Binding<I>> actions) {
    for (size_t i = 0; i < list.receivers.size(); ++i) {
      if (list.receivers[i] != receiver) continue;
      Unsubscribe(list.subscriptions[i], actions);
      list.receivers.erase(list.receivers.begin() + static_cast<std::ptrdiff_t>(i));
      list.subscriptions.erase(list.subscriptions.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }

  template <class I>
  static void SetReceiver(InputCallbackReceivers<I>& list, I* receiver, std::initializer_list<Binding<I>> actions) {
    for (auto& ids : list.subscriptions) Unsubscribe(ids, actions);
    list.receivers.clear();
    list.subscriptions.clear();
    AddReceiver(list, receiver, actions);
  }

  std::unique_ptr<engine::input::InputActionAsset> m_asset;

 private:
  template <class I>
  static void Unsubscribe(const std::vector<int>& ids, std::initializer_list<Binding<I>> actions) {
    size_t k = 0;
    for (const auto& binding : actions) {
      engine::input::InputAction* action = binding.first;
      if (k + 3 > ids.size()) break;
      action->started.Remove(ids[k]);
      action->performed.Remove(ids[k + 1]);
      action->canceled.Remove(ids[k + 2]);
      k += 3;
    }
  }
};

}  // namespace VORN

#define VORN_IA_ON(Map, Action) virtual void On##Action(const engine::input::CallbackContext& context) = 0;
#define VORN_IA_PROP(Map, Action) \
  engine::input::InputAction* Action() const { return m_Wrapper->m_##Map##_##Action; }
#define VORN_IA_FIELD(Map, Action) engine::input::InputAction* m_##Map##_##Action = nullptr;
#define VORN_IA_FIND(Map, Action) m_##Map##_##Action = FindActionOrThrow(m_##Map, #Action);
#define VORN_IA_BIND(Map, Action) Binding<I##Map##Actions>{m_Wrapper->m_##Map##_##Action, &I##Map##Actions::On##Action},

#define VORN_IA_MAP(W, Map, ACTIONS)                                                                      \
 public:                                                                                                  \
  class I##Map##Actions {                                                                                 \
   public:                                                                                                \
    virtual ~I##Map##Actions() = default;                                                                 \
    ACTIONS(VORN_IA_ON, Map)                                                                              \
  };                                                                                                      \
  struct Map##Actions {                                                                                   \
    W* m_Wrapper;                                                                                         \
    explicit Map##Actions(W* wrapper) : m_Wrapper(wrapper) {}                                             \
    ACTIONS(VORN_IA_PROP, Map)                                                                            \
    engine::input::InputActionMap* Get() const { return m_Wrapper->m_##Map; }                             \
    void Enable() const { Get()->Enable(); }                                                              \
    void Disable() const { Get()->Disable(); }                                                            \
    bool enabled() const { return Get()->enabled(); }                                                     \
    operator engine::input::InputActionMap*() const { return Get(); }                                     \
    void AddCallbacks(I##Map##Actions* receiver) const {                                                  \
      W::AddReceiver(m_Wrapper->m_##Map##ActionsCallbackInterfaces, receiver, {ACTIONS(VORN_IA_BIND, Map)}); \
    }                                                                                                     \
    void RemoveCallbacks(I##Map##Actions* receiver) const {                                               \
      W::RemoveReceiver(m_Wrapper->m_##Map##ActionsCallbackInterfaces, receiver, {ACTIONS(VORN_IA_BIND, Map)}); \
    }                                                                                                     \
    void SetCallbacks(I##Map##Actions* receiver) const {                                                  \
      W::SetReceiver(m_Wrapper->m_##Map##ActionsCallbackInterfaces, receiver, {ACTIONS(VORN_IA_BIND, Map)}); \
    }                                                                                                     \
  };                                                                                                      \
  Map##Actions Map() { return Map##Actions(this); }                                                       \
                                                                                                          \
 private:                                                                                                 \
  engine::input::InputActionMap* m_##Map = nullptr;                                                       \
  InputCallbackReceivers<I##Map##Actions> m_##Map##ActionsCallbackInterfaces;                             \
  ACTIONS(VORN_IA_FIELD, Map)

#define VORN_IA_INIT(W, Map, ACTIONS) \
  m_##Map = FindMapOrThrow(#Map);     \
  ACTIONS(VORN_IA_FIND, Map)

// The wrapper's body; the constructor runs after every field is declared.
#define VORN_INPUT_WRAPPER_BODY(W, MAPS)                                       \
 public:                                                                       \
  static std::string_view DocumentText();                                      \
  W() : W(DocumentText()) {}                                                   \
  /* Another text of the same shape (tests). */                                \
  explicit W(std::string_view documentText) : InputActionWrapper(documentText) { \
    MAPS(VORN_IA_INIT, W)                                                      \
  }                                                                            \
  MAPS(VORN_IA_MAP, W)                                                         \
 public:
