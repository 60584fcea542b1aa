#pragma once
// Input actions made from a JSON action-map document: an asset holds maps,
// a map holds actions and bindings. Actions start disabled. An enabled
// action follows the controls its bindings name and reports its phases
// (started, performed, cancelled) through its three notifications, with a
// context that gives the value, the action and the control.
//
// Phases by action type:
//   Value        started and performed when its value leaves zero, performed
//                on each change, cancelled when it returns to zero
//   Button       started and performed on press, cancelled on release; with
//                Hold(duration): started on press, performed once held for
//                the duration (real time), cancelled on release
//   PassThrough  performed on every change, zero included
// Several bindings on one action: the most actuated one drives it, so
// releasing one of two pressed buttons changes nothing. With the
// initial-state check, a control already actuated when the action is
// enabled reports at the next input update; without it, the action waits
// for the control's release first.
//
// Notifications go out as the input update applies each device event:
// assets in creation order, maps in document order, actions in action order.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputDevices.h"
#include "engine/math/Vector2.h"

namespace engine::input {

class InputAction;
class InputActionMap;
class InputActionAsset;

// A refused document or a name that is not there.
class InputActionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class InputActionType : uint8_t { Value, Button, PassThrough };
enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

struct CallbackContext {
  InputAction* action = nullptr;
  InputActionPhase phase = InputActionPhase::Waiting;
  InputControl control;
  Vector2 value;
  double time = 0.0;  // real time since start-up

  template <class T>
  T ReadValue() const;
};
template <>
inline Vector2 CallbackContext::ReadValue<Vector2>() const { return value; }
template <>
inline float CallbackContext::ReadValue<float>() const { return value.magnitude(); }

// One of an action's notifications. A handler added while it is being
// raised hears the next raise; one removed is not called again.
class ActionEvent {
 public:
  using Handler = std::function<void(const CallbackContext&)>;
  int Add(Handler handler);
  void Remove(int id);
  size_t count() const;
  void Raise(const CallbackContext& context);

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::deque<Entry> _entries;  // stays in place while a handler runs
  int _next = 1;
  int _raising = 0;
  bool _removed = false;
};

// A binding as the document states it.
struct InputBinding {
  std::string name;
  std::string id;
  std::string path;
  std::string interactions;
  std::string processors;
  std::vector<std::string> groups;
  std::string action;
  bool isComposite = false;
  bool isPartOfComposite = false;
};

// How one of an action's bindings reads its controls (made when parsed).
struct ActionBindingPlan {
  enum class Kind : uint8_t { Plain, Vector2D, OneModifier, ButtonWithOneModifier };
  Kind kind = Kind::Plain;
  ControlId main = control::kNone;  // the plain control, or the composite's button
  ControlId up = control::kNone, down = control::kNone, left = control::kNone, right = control::kNone;
  ControlId modifier = control::kNone;
  bool invertX = false;
  bool invertY = false;
  // Modifier composites: the button went down while the modifier was held.
  bool armed = false;
  bool mainWasDown = false;
  uint32_t binding = 0;  // the head's index among the map's bindings
  bool masked = false;   // left out by the set's binding mask or device list
};

class InputAction {
 public:
  const std::string& name() const { return _name; }
  const std::string& id() const { return _id; }
  InputActionType type() const { return _type; }
  const std::string& expectedControlType() const { return _expectedControlType; }
  const std::string& interactions() const { return _interactions; }
  bool initialStateCheck() const { return _initialStateCheck; }
  InputActionMap* actionMap() const { return _map; }
  // The document's bindings of this action (composite heads and parts), in
  // document order.
  std::vector<const InputBinding*> bindings() const;

  void Enable();
  void Disable();
  bool enabled() const { return _phase != InputActionPhase::Disabled; }
  InputActionPhase phase() const { return _phase; }
  bool IsPressed() const { return _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed; }
  // The value of the most actuated binding, read from the controls now
  // (zero while disabled).
  template <class T>
  T ReadValue() const;
  InputControl activeControl() const { return _control; }

  ActionEvent started;
  ActionEvent performed;
  ActionEvent canceled;

 private:
  friend class InputActionMap;
  friend class InputActionAsset;
  friend class ActionDispatch;
  InputAction() = default;

  void Evaluate(double now);
  void CheckHold(double now);
  void Raise(InputActionPhase phase, double now);

  std::string _name;
  std::string _id;
  InputActionType _type = InputActionType::Button;
  std::string _expectedControlType;
  std::string _interactions;
  bool _initialStateCheck = false;
  InputActionMap* _map = nullptr;
  uint64_t _order = 0;  // asset, map and action position, for dispatch order
  float _holdDuration = -1.0f;  // below 0: no hold
  std::vector<ActionBindingPlan> _plans;
  InputActionPhase _phase = InputActionPhase::Disabled;
  Vector2 _value;
  InputControl _control;
  double _holdStart = 0.0;
  bool _holdPerformed = false;
  bool _waitForRelease = false;
  bool _pendingInitialCheck = false;
};
template <>
Vector2 InputAction::ReadValue<Vector2>() const;
template <>
float InputAction::ReadValue<float>() const;

class InputActionMap {
 public:
  const std::string& name() const { return _name; }
  const std::string& id() const { return _id; }
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return _actions; }
  const std::vector<InputBinding>& bindings() const { return _bindings; }
  InputActionAsset* asset() const { return _asset; }
  // By name or id; nullptr (or InputActionError when asked to throw).
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  void Enable();
  void Disable();
  // Every action enabled.
  bool enabled() const;

 private:
  friend class InputActionAsset;
  std::string _name;
  std::string _id;
  std::vector<std::unique_ptr<InputAction>> _actions;
  std::vector<InputBinding> _bindings;
  InputActionAsset* _asset = nullptr;
};

class InputActionAsset {
 public:
  // Document limits.
  static constexpr size_t kMaxBytes = 256 * 1024;
  static constexpr size_t kMaxMaps = 64;
  static constexpr size_t kMaxActions = 512;
  static constexpr size_t kMaxBindings = 4096;
  static constexpr size_t kMaxNameBytes = 128;

  // Parses a document; InputActionError names what is wrong (and the map
  // and binding) when it is refused.
  static std::unique_ptr<InputActionAsset> FromJson(std::string_view text);
  ~InputActionAsset();
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  const std::string& name() const { return _name; }
  const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return _maps; }
  const std::vector<std::string>& controlSchemes() const { return _controlSchemes; }
  InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
  // "Map/Action", a bare action name (first match) or an action id.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  bool Contains(const InputAction* action) const;
  // Every action, map by map in document order.
  std::vector<InputAction*> GetEnumerator() const;
  // The first binding that matches every field the mask sets (id, name,
  // path without regard to case, action as "Map/Action" or a name, a group):
  // its index among its action's bindings, with the action; -1 and nullptr
  // when none does or the mask sets nothing.
  int FindBinding(const InputBinding& mask, InputAction*& action) const;
  // Only the bindings matching the mask act (a composite matches through its
  // head or a part; a field the mask leaves empty matches anything); none:
  // every binding.
  const std::optional<InputBinding>& bindingMask() const { return _bindingMask; }
  void SetBindingMask(std::optional<InputBinding> mask);
  // Only bindings whose controls all belong to these devices act; none: any.
  const std::optional<std::vector<DeviceKind>>& devices() const { return _devices; }
  void SetDevices(std::optional<std::vector<DeviceKind>> devices);
  void Enable();
  void Disable();

 private:
  InputActionAsset() = default;
  void ApplyMasks();
  std::optional<InputBinding> _bindingMask;
  std::optional<std::vector<DeviceKind>> _devices;
  std::string _name;
  std::vector<std::unique_ptr<InputActionMap>> _maps;
  std::vector<std::string> _controlSchemes;
};

}  // namespace engine::input
