/*
 * Loads input action assets from JSON and turns the state of the input controls into started,
 * performed and canceled notifications. FromJson compiles each map's bindings into
 * ActionBindingPlans, one per plain binding or whole composite. Enable attaches an action to
 * ActionDispatch; Evaluate then reads all its plans through Read, lets the strongest reading win
 * and moves the action's phase on, while CheckHold completes a hold. Binding masks and device
 * lists only mark plans as masked, so they can change without the asset being parsed again.
 */
#include "engine/input/InputActions.h"

#include <algorithm>
#include <cctype>
#include <atomic>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "runtime/Format.h"
#include "engine/input/InputInternal.h"

namespace engine::input {

// --- notifications ----------------------------------------------------------

int ActionEvent::Add(Handler handler) {
  const int id = _next++;
  _entries.push_back({id, std::move(handler)});
  return id;
}

// An entry is first only marked with id 0, because a running Raise walks the list by index and an
// erase would shift the handlers it has yet to reach. An unknown id changes nothing.
void ActionEvent::Remove(int id) {
  for (auto& e : _entries)
    if (e.id == id && id != 0) {
      e.id = 0;  // dropped once no raise is running: it may be running now
      _removed = true;
    }
  if (_raising == 0 && _removed) {
    std::erase_if(_entries, [](const Entry& e) { return e.id == 0; });
    _removed = false;
  }
}

// Entries marked as dropped but not yet erased are left out.
size_t ActionEvent::count() const {
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.id != 0; }));
}

void ActionEvent::Raise(const CallbackContext& context) {
  ++_raising;
  const size_t n = _entries.size();  // handlers added now hear the next raise
  for (size_t i = 0; i < n; ++i) {
    // A handler removed by an earlier handler of the same raise is no longer called.
    if (_entries[i].id == 0) continue;
    const Handler& h = _entries[i].handler;
    if (h) h(context);
  }
  // A handler may cause the same event to be raised again. The counter lets only the outermost
  // raise erase, when no loop is left on the list.
  if (--_raising == 0 && _removed) {
    std::erase_if(_entries, [](const Entry& e) { return e.id == 0; });
    _removed = false;
  }
}

// --- actions ----------------------------------------------------------------

namespace {

// The same 0.5 threshold that Evaluate uses for actions of type Button.
bool Pressed(ControlId id) { return InputDevices::ReadButton(id) >= 0.5f; }

struct Reading {
  Vector2 value;
  float magnitude = 0.0f;
  ControlId control = control::kNone;
};

// The binding's value now; `advance` moves a modifier composite's state on
// (only the evaluation does that, a plain read does not).
Reading Read(ActionBindingPlan& p, bool advance = true) {
  Reading r;
  // A masked plan reads as zero with no control, so it can't beat a plan that is actuated.
  if (p.masked) return r;
  switch (p.kind) {
    case ActionBindingPlan::Kind::Plain: {
      InputControl c{p.main};
      // A button fills only x. Inversion turns a pressed button into -1 but leaves the magnitude
      // at 1, so the action still counts as actuated.
      r.value = c.isButton() ? Vector2(InputDevices::ReadButton(p.main), 0.0f) : InputDevices::ReadVector(p.main);
      if (p.invertX) r.value.x = -r.value.x;
      if (p.invertY) r.value.y = -r.value.y;
      r.magnitude = r.value.magnitude();
      r.control = p.main;
      return r;
    }
    case ActionBindingPlan::Kind::Vector2D: {
      Vector2 v(InputDevices::ReadButton(p.right) - InputDevices::ReadButton(p.left),
                InputDevices::ReadButton(p.up) - InputDevices::ReadButton(p.down));
      // Opposite parts cancel, and normalising keeps diagonals no longer than straight directions:
      // up and right held give about (0.71, 0.71), not (1, 1).
      r.value = v.normalized();
      r.magnitude = r.value.magnitude();
      // The control reported is the first pressed part in the order up, down, left, right. With
      // none pressed it is the up part, which may itself be kNone, since a 2DVector needs only one
      // part.
      for (ControlId id : {p.up, p.down, p.left, p.right})
        if (id != control::kNone && Pressed(id)) {
          r.control = id;
          break;
        }
      if (r.control == control::kNone) r.control = p.up;
      return r;
    }
    case ActionBindingPlan::Kind::OneModifier:
    case ActionBindingPlan::Kind::ButtonWithOneModifier: {
      // The modifier must be held before the button goes down.
      const bool mainDown = Pressed(p.main);
      const bool modifierDown = Pressed(p.modifier);
      bool armed = p.armed;
      if (mainDown && !p.mainWasDown) armed = modifierDown;
      if (!mainDown) armed = false;
      // Without advance the result still counts a fresh press, but the plan keeps its old state,
      // so the next evaluation sees the same press edge.
      if (advance) {
        p.armed = armed;
        p.mainWasDown = mainDown;
      }
      const float v = armed && modifierDown ? InputDevices::ReadButton(p.main) : 0.0f;
      r.value = Vector2(v, 0.0f);
      r.magnitude = v;
      r.control = p.main;
      return r;
    }
  }
  return r;
}

}  // namespace

// Read from the controls as they are now, so that a callback of one action
// sees the value another action's control took in the same event.
template <>
Vector2 InputAction::ReadValue<Vector2>() const {
  if (!enabled()) return Vector2();
  Reading best;
  best.magnitude = -1.0f;
  for (const ActionBindingPlan& plan : _plans) {
    // Read takes a plan it may change, so this const method hands it a copy.
    ActionBindingPlan p = plan;
    const Reading r = Read(p, false);
    // The comparison is strict, so of two equally strong bindings the earlier one wins. The start
    // value of -1 lets the first plan in even when it reads 0.
    if (r.magnitude > best.magnitude) best = r;
  }
  return best.magnitude > 0.0f ? best.value : Vector2();
}
// This is a length, so it is never negative: a 2DVector held left gives 1, just as it does held
// right.
template <>
float InputAction::ReadValue<float>() const { return ReadValue<Vector2>().magnitude(); }

// Lists a composite followed by its parts, in map order. Parts are taken through their composite
// and their own action name is not consulted. Positions in this list are the indices FindBinding
// returns, and the pointers point into the map's binding list.
std::vector<const InputBinding*> InputAction::bindings() const {
  std::vector<const InputBinding*> out;
  if (!_map) return out;
  const auto& all = _map->bindings();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].isPartOfComposite) continue;
    if (all[i].action != _name && all[i].action != _id) continue;
    out.push_back(&all[i]);
    if (all[i].isComposite)
      for (size_t k = i + 1; k < all.size() && all[k].isPartOfComposite; ++k) out.push_back(&all[k]);
  }
  return out;
}

void InputAction::Enable() {
  if (enabled()) return;
  _phase = InputActionPhase::Waiting;
  _value = Vector2();
  _control = {};
  _holdPerformed = false;
  // A main button already held now is recorded as down, so it is no fresh press and can't arm a
  // modifier composite until it has been released and pressed again.
  for (ActionBindingPlan& p : _plans) {
    p.mainWasDown = p.main != control::kNone && Pressed(p.main);
    p.armed = false;
  }
  ActionDispatch::Attach(*this);
  bool actuated = false;
  for (ActionBindingPlan& p : _plans) actuated = actuated || Read(p).magnitude > 0.0f;
  // Decides what a control held at this moment means. With the initial state check an evaluation
  // is requested, so the action can start at once; without it Evaluate ignores the control until
  // it has been released.
  if (_initialStateCheck) {
    _waitForRelease = false;
    if (actuated) ActionDispatch::RequestCheck(*this);
  } else {
    _waitForRelease = actuated;
  }
}

// Whether the action was in progress is asked before anything changes. The value is zeroed before
// the raise, so canceled handlers get zero, and the phase becomes Disabled only after they have
// run.
void InputAction::Disable() {
  if (!enabled()) return;
  const bool inProgress = IsPressed();
  ActionDispatch::Detach(*this);
  if (inProgress) {
    _value = Vector2();
    Raise(InputActionPhase::Canceled, Time::realtimeSinceStartupAsDouble());
  }
  _phase = InputActionPhase::Disabled;
  _value = Vector2();
}

// The phase is stored before the handlers run, so a handler asking the action sees the new one. A
// cancel is stored as Waiting, ready for the next press, while the context still says Canceled.
void InputAction::Raise(InputActionPhase phase, double now) {
  _phase = phase == InputActionPhase::Canceled ? InputActionPhase::Waiting : phase;
  CallbackContext ctx{this, phase, _control, _value, now};
  switch (phase) {
    case InputActionPhase::Started: started.Raise(ctx); break;
    case InputActionPhase::Performed: performed.Raise(ctx); break;
    case InputActionPhase::Canceled: canceled.Raise(ctx); break;
    default: break;
  }
}

void InputAction::Evaluate(double now) {
  Reading best;
  best.magnitude = -1.0f;
  // Every plan is read, even after a strong one is found, because Read also moves the press state
  // of modifier composites on.
  for (ActionBindingPlan& p : _plans) {
    const Reading r = Read(p);
    if (r.magnitude > best.magnitude) best = r;
  }
  // Only an action without plans still has the -1 here.
  if (best.magnitude < 0.0f) best = Reading{};
  const bool buttonLike = _type == InputActionType::Button;
  // A trigger pulled to 0.3 actuates a Value action but not a Button action.
  const bool actuated = buttonLike ? best.magnitude >= 0.5f : best.magnitude > 0.0f;
  // Set by Enable for a control that was already held: nothing is raised until one evaluation
  // finds the action at rest.
  if (_waitForRelease) {
    if (actuated) return;
    _waitForRelease = false;
  }
  const Vector2 previous = _value;
  switch (_type) {
    case InputActionType::PassThrough:
      // PassThrough has no start or cancel: each change of value is one performed, the return to
      // zero included.
      if (best.value.x == previous.x && best.value.y == previous.y) return;
      _value = best.value;
      _control = {best.control};
      Raise(InputActionPhase::Performed, now);
      _phase = InputActionPhase::Waiting;
      return;
    // A stick going from rest to (0.5, 0) raises started and performed, moving on to (0.8, 0)
    // raises performed, and returning to rest raises canceled. Evaluations with an unchanged value
    // raise nothing.
    case InputActionType::Value:
      if (!actuated) {
        if (!IsPressed()) return;
        _value = Vector2();
        Raise(InputActionPhase::Canceled, now);
        return;
      }
      _value = best.value;
      _control = {best.control};
      if (!IsPressed()) {
        Raise(InputActionPhase::Started, now);
        // A started handler may have disabled the action, and performed must not follow then.
        if (enabled()) Raise(InputActionPhase::Performed, now);
      } else if (previous.x != _value.x || previous.y != _value.y) {
        Raise(InputActionPhase::Performed, now);
      }
      return;
    case InputActionType::Button:
      if (!actuated) {
        if (!IsPressed()) return;
        _value = Vector2();
        Raise(InputActionPhase::Canceled, now);
        return;
      }
      // The value follows the control while the button is held, but raises nothing; the control
      // reported stays the one that began the press.
      _value = best.value;
      if (IsPressed()) return;
      _control = {best.control};
      // With a hold the press raises only started, and performed is left to CheckHold. The phase
      // is tested after the raise because a handler may have disabled the action, which then must
      // not be watched.
      if (_holdDuration >= 0.0f) {
        _holdStart = now;
        _holdPerformed = false;
        Raise(InputActionPhase::Started, now);
        if (_phase == InputActionPhase::Started) ActionDispatch::WatchHold(*this);
        return;
      }
      Raise(InputActionPhase::Started, now);
      if (enabled()) Raise(InputActionPhase::Performed, now);
      return;
  }
}

void InputAction::CheckHold(double now) {
  if (_phase != InputActionPhase::Started || _holdDuration < 0.0f || _holdPerformed) return;
  if (now - _holdStart < static_cast<double>(_holdDuration)) return;
  _holdPerformed = true;
  Raise(InputActionPhase::Performed, now);
}

// --- maps and assets --------------------------------------------------------

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  for (const auto& a : _actions)
    if (a->name() == nameOrId || a->id() == nameOrId) return a.get();
  if (throwIfNotFound)
    throw InputActionError(runtime::Format("Cannot find action '{0}' in map '{1}'", {nameOrId, _name}));
  return nullptr;
}

void InputActionMap::Enable() {
  for (const auto& a : _actions) a->Enable();
}

void InputActionMap::Disable() {
  for (const auto& a : _actions) a->Disable();
}

// True only when every action is enabled. The empty test is needed because std::all_of is true for
// an empty range, which would make a map without actions count as enabled.
bool InputActionMap::enabled() const {
  return !_actions.empty() &&
         std::all_of(_actions.begin(), _actions.end(), [](const auto& a) { return a->enabled(); });
}

// Enabled actions are taken out of the dispatch before their memory goes. No canceled is raised
// here, unlike in Disable.
InputActionAsset::~InputActionAsset() {
  for (const auto& m : _maps)
    for (const auto& a : m->_actions)
      if (a->enabled()) ActionDispatch::Detach(*a);
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
  for (const auto& m : _maps)
    if (m->name() == nameOrId || m->id() == nameOrId) return m.get();
  if (throwIfNotFound) throw InputActionError(runtime::Format("Cannot find action map '{0}' in '{1}'", {nameOrId, _name}));
  return nullptr;
}

// With a slash the part before the first one picks the map, by name or id, and there is no
// fallback to a search by plain name. Without a slash the first map holding a match wins, so equal
// action names in two maps need the "map/action" form.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  if (const size_t slash = nameOrId.find('/'); slash != std::string_view::npos) {
    if (InputActionMap* m = FindActionMap(nameOrId.substr(0, slash)))
      if (InputAction* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
  } else {
    for (const auto& m : _maps)
      if (InputAction* a = m->FindAction(nameOrId)) return a;
  }
  if (throwIfNotFound) throw InputActionError(runtime::Format("Cannot find action '{0}' in '{1}'", {nameOrId, _name}));
  return nullptr;
}

bool InputActionAsset::Contains(const InputAction* action) const {
  return action && action->actionMap() && action->actionMap()->asset() == this;
}

std::vector<InputAction*> InputActionAsset::GetEnumerator() const {
  std::vector<InputAction*> out;
  for (const auto& m : _maps)
    for (const auto& a : m->_actions) out.push_back(a.get());
  return out;
}

namespace {

// The casts to unsigned char matter: std::tolower is undefined for a negative char, which a byte
// above 127 can be.
bool SamePathIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Empty members of the mask put no condition on the binding, and those that are set must all
// match. The action may be given as a name, an id or "map/action", where the last form compares
// names only. Every group of the mask must be among the binding's groups; the binding may have
// more.
bool BindingMatchesMask(const InputBinding& mask, const InputBinding& b, const InputAction& owner) {
  if (!mask.id.empty() && mask.id != b.id) return false;
  if (!mask.name.empty() && mask.name != b.name) return false;
  if (!mask.path.empty() && !SamePathIgnoringCase(mask.path, b.path)) return false;
  if (!mask.action.empty()) {
    const std::string_view want = mask.action;
    const size_t slash = want.find('/');
    const bool same = slash == std::string_view::npos
                          ? want == owner.name() || want == owner.id()
                          : want.substr(0, slash) == owner.actionMap()->name() && want.substr(slash + 1) == owner.name();
    if (!same) return false;
  }
  for (const std::string& g : mask.groups)
    if (std::find(b.groups.begin(), b.groups.end(), g) == b.groups.end()) return false;
  return true;
}

}  // namespace

// A mask with nothing set would match the first binding of all, so it finds nothing instead. The
// index counts within the action's own list: for a 2DVector with four parts followed by a plain
// binding, the composite is 0, its parts 1 to 4 and the plain binding 5.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
  action = nullptr;
  if (mask.id.empty() && mask.name.empty() && mask.path.empty() && mask.action.empty() && mask.groups.empty())
    return -1;
  for (const auto& m : _maps)
    for (const auto& a : m->_actions) {
      const std::vector<const InputBinding*> own = a->bindings();
      for (size_t i = 0; i < own.size(); ++i)
        if (BindingMatchesMask(mask, *own[i], *a)) {
          action = a.get();
          return static_cast<int>(i);
        }
    }
  return -1;
}

void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
  _bindingMask = std::move(mask);
  ApplyMasks();
}

void InputActionAsset::SetDevices(std::optional<std::vector<DeviceKind>> devices) {
  _devices = std::move(devices);
  ApplyMasks();
}

// Recomputes every plan from both restrictions, so the order in which mask and devices were set
// makes no difference and clearing one leaves the other in force. Nothing is raised here; an
// action in progress takes notice at its next evaluation.
void InputActionAsset::ApplyMasks() {
  for (const auto& m : _maps) {
    const std::vector<InputBinding>& all = m->_bindings;
    for (const auto& a : m->_actions)
      for (ActionBindingPlan& p : a->_plans) {
        bool keep = true;
        if (_bindingMask && p.binding < all.size()) {
          bool matched = BindingMatchesMask(*_bindingMask, all[p.binding], *a);
          // A plan stands for the whole composite, so a match on any one of its parts keeps all of
          // it.
          for (size_t k = p.binding + 1; !matched && k < all.size() && all[k].isPartOfComposite; ++k)
            matched = BindingMatchesMask(*_bindingMask, all[k], *a);
          keep = matched;
        }
        if (keep && _devices) {
          // Every control in use must belong to a listed device: a mouse button with a keyboard
          // modifier needs both kinds in the list. An empty list masks everything.
          for (ControlId c : {p.main, p.up, p.down, p.left, p.right, p.modifier})
            if (c != control::kNone &&
                std::find(_devices->begin(), _devices->end(), InputControl{c}.device()) == _devices->end())
              keep = false;
        }
        p.masked = !keep;
      }
  }
}

void InputActionAsset::Enable() {
  for (const auto& m : _maps) m->Enable();
}

void InputActionAsset::Disable() {
  for (const auto& m : _maps) m->Disable();
}

// --- parsing ----------------------------------------------------------------

namespace {

using Json = nlohmann::json;

constexpr int kMaxDepth = 16;

[[noreturn]] void Refuse(std::string_view what) { throw InputActionError(std::string(what)); }

std::string Where(std::string_view map, std::string_view binding) {
  return runtime::Format("map '{0}', binding '{1}'", {map, binding});
}

const Json& Member(const Json& object, const char* key, std::string_view where) {
  if (!object.is_object()) Refuse(runtime::Format("{0}: not an object", {where}));
  auto it = object.find(key);
  if (it == object.end()) Refuse(runtime::Format("{0}: missing \"{1}\"", {where, key}));
  return *it;
}

// Absence is fine for an optional member and gives an empty string, but a member that is present
// must be a string, so null is refused. The limit here is four times that of a name, for paths and
// for processor and interaction lists.
std::string Text(const Json& object, const char* key, std::string_view where, bool required = true) {
  if (!object.is_object()) Refuse(runtime::Format("{0}: not an object", {where}));
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) Refuse(runtime::Format("{0}: missing \"{1}\"", {where, key}));
    return {};
  }
  if (!it->is_string()) Refuse(runtime::Format("{0}: \"{1}\" is not a string", {where, key}));
  std::string s = it->get<std::string>();
  if (s.size() > InputActionAsset::kMaxNameBytes * 4)
    Refuse(runtime::Format("{0}: \"{1}\" is longer than {2} bytes", {where, key, InputActionAsset::kMaxNameBytes * 4}));
  return s;
}

std::string Name(const Json& object, const char* key, std::string_view where, bool required = true) {
  std::string s = Text(object, key, where, required);
  if (s.size() > InputActionAsset::kMaxNameBytes)
    Refuse(runtime::Format("{0}: \"{1}\" is longer than {2} bytes", {where, key, InputActionAsset::kMaxNameBytes}));
  return s;
}

bool Flag(const Json& object, const char* key, std::string_view where) {
  auto it = object.find(key);
  if (it == object.end()) return false;
  if (!it->is_boolean()) Refuse(runtime::Format("{0}: \"{1}\" is not true or false", {where, key}));
  return it->get<bool>();
}

const Json& Array(const Json& object, const char* key, std::string_view where) {
  const Json& a = Member(object, key, where);
  if (!a.is_array()) Refuse(runtime::Format("{0}: \"{1}\" is not a list", {where, key}));
  return a;
}

// "Name(a=1,b=false);Other" -> entries of name and parameters.
struct Call {
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;
};

// Empty items are skipped, so a trailing semicolon does no harm. Names and values are only split
// and trimmed here; the callers decide which ones they know.
std::vector<Call> ParseCalls(std::string_view text, std::string_view where) {
  std::vector<Call> calls;
  auto trim = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  while (!text.empty()) {
    const size_t semi = text.find(';');
    std::string_view item = trim(text.substr(0, semi));
    text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
    if (item.empty()) continue;
    Call c;
    const size_t open = item.find('(');
    if (open == std::string_view::npos) {
      c.name = std::string(item);
    } else {
      if (item.back() != ')') Refuse(runtime::Format("{0}: malformed \"{1}\"", {where, item}));
      c.name = std::string(trim(item.substr(0, open)));
      // The last character is ")" and so can't be the "(" at open, which keeps the length from
      // going below zero. For "Hold(duration=0.2)" the size is 18 and open is 4, so 12 characters
      // are taken: "duration=0.2".
      std::string_view args = item.substr(open + 1, item.size() - open - 2);
      while (!args.empty()) {
        const size_t comma = args.find(',');
        std::string_view arg = trim(args.substr(0, comma));
        args = comma == std::string_view::npos ? std::string_view() : args.substr(comma + 1);
        const size_t eq = arg.find('=');
        if (eq == std::string_view::npos) Refuse(runtime::Format("{0}: malformed parameter \"{1}\"", {where, arg}));
        c.params.emplace_back(std::string(trim(arg.substr(0, eq))), std::string(trim(arg.substr(eq + 1))));
      }
    }
    calls.push_back(std::move(c));
  }
  return calls;
}

bool BoolParam(const std::string& value, std::string_view where) {
  if (value == "true") return true;
  if (value == "false") return false;
  Refuse(runtime::Format("{0}: \"{1}\" is not true or false", {where, value}));
}

// Processors of a plain binding.
void ApplyProcessors(ActionBindingPlan& plan, std::string_view text, std::string_view where) {
  for (const Call& c : ParseCalls(text, where)) {
    if (c.name != "InvertVector2") Refuse(runtime::Format("{0}: unknown processor \"{1}\"", {where, c.name}));
    bool invertX = true;
    bool invertY = true;
    for (const auto& [key, value] : c.params) {
      if (key == "invertX") invertX = BoolParam(value, where);
      else if (key == "invertY") invertY = BoolParam(value, where);
      else Refuse(runtime::Format("{0}: unknown parameter \"{1}\" of InvertVector2", {where, key}));
    }
    // Each inversion toggles the plan's flag, so two on the same axis cancel out. Without
    // parameters both axes flip; "InvertVector2(invertY=false)" flips x only.
    plan.invertX = plan.invertX != invertX;
    plan.invertY = plan.invertY != invertY;
  }
}

// The hold duration an interaction list asks for; below 0 for none.
float HoldDuration(std::string_view text, std::string_view where) {
  float duration = -1.0f;
  for (const Call& c : ParseCalls(text, where)) {
    if (c.name != "Hold") Refuse(runtime::Format("{0}: unknown interaction \"{1}\"", {where, c.name}));
    // A plain "Hold" means 0.4 seconds. Zero is a valid duration, which is why "no hold" has to be
    // a negative number.
    duration = 0.4f;
    for (const auto& [key, value] : c.params) {
      if (key == "duration" || key == "pressPoint") {
        float v = 0.0f;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // The end test refuses trailing text such as "0.4s", and the negated comparison also
        // catches NaN, which std::from_chars accepts.
        if (ec != std::errc() || end != value.data() + value.size() || !(v >= 0.0f) || v > 3600.0f)
          Refuse(runtime::Format("{0}: bad {1} \"{2}\" of Hold", {where, key, value}));
        if (key == "duration") duration = v;
      } else {
        Refuse(runtime::Format("{0}: unknown parameter \"{1}\" of Hold", {where, key}));
      }
    }
  }
  return duration;
}

ControlId PathControl(const std::string& path, std::string_view where) {
  const ControlId id = ControlFromPath(path);
  if (id == control::kNone) Refuse(runtime::Format("{0}: unknown control path \"{1}\"", {where, path}));
  return id;
}

std::atomic<uint64_t> g_assetSequence{0};

}  // namespace

// Any fault in the document throws InputActionError, and the half-built asset is freed by its
// unique_ptr. Within a map the actions are read first, then all bindings, then the plans are
// compiled, because a plan needs its action and the parts that follow its composite.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
  if (text.size() > kMaxBytes) Refuse(runtime::Format("input actions: the document is larger than {0} bytes", {kMaxBytes}));
  Json doc;
  try {
    // The depth is checked during parsing, so nesting past 16 levels stops the parser early.
    // Returning true keeps the element.
    doc = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDepth) throw InputActionError("input actions: the document nests too deep");
      return true;
    });
  } catch (const Json::exception& e) {
    Refuse(runtime::Format("input actions: not JSON: {0}", {e.what()}));
  }
  if (!doc.is_object()) Refuse("input actions: the document is not an object");

  std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
  asset->_name = Name(doc, "name", "document");
  const uint64_t sequence = g_assetSequence.fetch_add(1) + 1;
  if (auto it = doc.find("controlSchemes"); it != doc.end()) {
    if (!it->is_array()) Refuse("document: \"controlSchemes\" is not a list");
    for (const Json& scheme : *it) asset->_controlSchemes.push_back(Name(scheme, "name", "control scheme"));
  }
  const Json& maps = Array(doc, "maps", "document");
  if (maps.size() > kMaxMaps) Refuse(runtime::Format("document: more than {0} maps", {kMaxMaps}));
  size_t actionTotal = 0;
  size_t bindingTotal = 0;
  for (size_t mi = 0; mi < maps.size(); ++mi) {
    const Json& jm = maps[mi];
    auto map = std::make_unique<InputActionMap>();
    map->_asset = asset.get();
    map->_name = Name(jm, "name", runtime::Format("map {0}", {mi}));
    const std::string mapWhere = runtime::Format("map '{0}'", {map->_name});
    map->_id = Name(jm, "id", mapWhere, false);
    // The new map is not in the asset yet, so this compares it with the earlier maps only. The
    // search covers ids too: a name equal to an earlier map's id is also refused.
    if (asset->FindActionMap(map->_name)) Refuse(runtime::Format("{0}: named twice", {mapWhere}));

    const Json& actions = Array(jm, "actions", mapWhere);
    actionTotal += actions.size();
    if (actionTotal > kMaxActions) Refuse(runtime::Format("{0}: more than {1} actions in the document", {mapWhere, kMaxActions}));
    for (size_t ai = 0; ai < actions.size(); ++ai) {
      const Json& ja = actions[ai];
      std::unique_ptr<InputAction> action(new InputAction());
      action->_map = map.get();
      action->_name = Name(ja, "name", runtime::Format("{0}, action {1}", {mapWhere, ai}));
      const std::string where = runtime::Format("{0}, action '{1}'", {mapWhere, action->_name});
      if (map->FindAction(action->_name)) Refuse(runtime::Format("{0}: named twice", {where}));
      action->_id = Name(ja, "id", where, false);
      const std::string type = Name(ja, "type", where);
      if (type == "Value") action->_type = InputActionType::Value;
      else if (type == "Button") action->_type = InputActionType::Button;
      else if (type == "PassThrough") action->_type = InputActionType::PassThrough;
      else Refuse(runtime::Format("{0}: unknown action type \"{1}\"", {where, type}));
      action->_expectedControlType = Name(ja, "expectedControlType", where, false);
      const std::string processors = Text(ja, "processors", where, false);
      if (!processors.empty()) Refuse(runtime::Format("{0}: unknown processor \"{1}\" on an action", {where, processors}));
      action->_interactions = Text(ja, "interactions", where, false);
      action->_holdDuration = HoldDuration(action->_interactions, where);
      action->_initialStateCheck = Flag(ja, "initialStateCheck", where);
      // Sorts by asset load, then map, then action. The second asset loaded, map 1, action 3 gives
      // (2 << 32) | (1 << 16) | 3 = 8590000131. Map and action indices must stay below 65536, or
      // they would spill into the field above.
      action->_order = (sequence << 32) | (static_cast<uint64_t>(mi) << 16) | static_cast<uint64_t>(ai);
      map->_actions.push_back(std::move(action));
    }

    const Json& bindings = Array(jm, "bindings", mapWhere);
    bindingTotal += bindings.size();
    if (bindingTotal > kMaxBindings)
      Refuse(runtime::Format("{0}: more than {1} bindings in the document", {mapWhere, kMaxBindings}));
    for (size_t bi = 0; bi < bindings.size(); ++bi) {
      const Json& jb = bindings[bi];
      InputBinding b;
      const std::string at = runtime::Format("{0}, binding {1}", {mapWhere, bi});
      b.name = Name(jb, "name", at, false);
      b.id = Name(jb, "id", at, false);
      b.path = Text(jb, "path", at);
      b.interactions = Text(jb, "interactions", at, false);
      b.processors = Text(jb, "processors", at, false);
      // A single string makes one group, an empty one none, and a list one group per entry.
      if (auto it = jb.find("groups"); it != jb.end()) {
        if (it->is_string()) {
          if (!it->get<std::string>().empty()) b.groups.push_back(it->get<std::string>());
        } else if (it->is_array()) {
          for (const Json& g : *it) {
            if (!g.is_string()) Refuse(runtime::Format("{0}: a group is not a string", {at}));
            b.groups.push_back(g.get<std::string>());
          }
        } else {
          Refuse(runtime::Format("{0}: \"groups\" is neither a string nor a list", {at}));
        }
      }
      b.action = Name(jb, "action", at, false);
      b.isComposite = Flag(jb, "isComposite", at);
      b.isPartOfComposite = Flag(jb, "isPartOfComposite", at);
      map->_bindings.push_back(std::move(b));
    }

    // Compile the bindings into their actions' plans.
    const auto& all = map->_bindings;
    // A composite takes the parts right behind it and moves the index past them, so a part met at
    // the top of the loop has no composite before it.
    for (size_t bi = 0; bi < all.size();) {
      const InputBinding& b = all[bi];
      const std::string where = Where(map->_name, b.name.empty() ? b.path : b.name);
      if (b.isPartOfComposite) Refuse(runtime::Format("{0}: a composite part without its composite", {where}));
      InputAction* action = map->FindAction(b.action);
      if (!action) Refuse(runtime::Format("{0}: no action \"{1}\"", {where, b.action}));
      float hold = HoldDuration(b.interactions, where);
      // The hold belongs to the action, not to the plan: a binding that asks for one replaces the
      // action's duration for all its bindings, and the last such binding wins.
      if (hold >= 0.0f) action->_holdDuration = hold;
      ActionBindingPlan plan;
      plan.binding = static_cast<uint32_t>(bi);
      size_t next = bi + 1;
      if (!b.isComposite) {
        plan.main = PathControl(b.path, where);
        ApplyProcessors(plan, b.processors, where);
      } else {
        if (!b.processors.empty()) Refuse(runtime::Format("{0}: unknown processor \"{1}\" on a composite", {where, b.processors}));
        std::string kind = b.path;
        // Only the text before the parenthesis picks the kind, so "2DVector(mode=1)" is taken as
        // "2DVector".
        if (const size_t open = kind.find('('); open != std::string::npos) kind.resize(open);
        if (kind == "2DVector") plan.kind = ActionBindingPlan::Kind::Vector2D;
        else if (kind == "OneModifier") plan.kind = ActionBindingPlan::Kind::OneModifier;
        else if (kind == "ButtonWithOneModifier") plan.kind = ActionBindingPlan::Kind::ButtonWithOneModifier;
        else Refuse(runtime::Format("{0}: unknown composite kind \"{1}\"", {where, b.path}));
        for (; next < all.size() && all[next].isPartOfComposite; ++next) {
          const InputBinding& part = all[next];
          const std::string partWhere = Where(map->_name, runtime::Format("{0}/{1}", {b.name, part.name}));
          if (!part.processors.empty())
            Refuse(runtime::Format("{0}: unknown processor \"{1}\" on a composite part", {partWhere, part.processors}));
          if (!part.interactions.empty())
            Refuse(runtime::Format("{0}: unknown interaction \"{1}\" on a composite part", {partWhere, part.interactions}));
          const ControlId id = PathControl(part.path, partWhere);
          std::string p = part.name;
          // Part names are compared in lower case, so "Up" and "up" fill the same slot, and giving
          // both is refused as a repeat.
          std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
          ControlId* slot = nullptr;
          if (plan.kind == ActionBindingPlan::Kind::Vector2D) {
            if (p == "up") slot = &plan.up;
            else if (p == "down") slot = &plan.down;
            else if (p == "left") slot = &plan.left;
            else if (p == "right") slot = &plan.right;
          } else if (p == "modifier") {
            slot = &plan.modifier;
          } else if (p == (plan.kind == ActionBindingPlan::Kind::OneModifier ? "binding" : "button")) {
            slot = &plan.main;
          }
          if (!slot) Refuse(runtime::Format("{0}: unknown part \"{1}\" of {2}", {partWhere, part.name, kind}));
          if (*slot != control::kNone) Refuse(runtime::Format("{0}: part \"{1}\" given twice", {partWhere, part.name}));
          *slot = id;
        }
        // One direction is enough for a 2DVector, while a modifier composite needs both its main
        // control and its modifier.
        const bool complete = plan.kind == ActionBindingPlan::Kind::Vector2D
                                  ? (plan.up != control::kNone || plan.down != control::kNone ||
                                     plan.left != control::kNone || plan.right != control::kNone)
                                  : (plan.main != control::kNone && plan.modifier != control::kNone);
        if (!complete) Refuse(runtime::Format("{0}: the composite lacks a part", {where}));
        // Read asks both controls of a modifier composite for their pressed state, so sticks and
        // other vector controls are refused here.
        if (plan.kind != ActionBindingPlan::Kind::Vector2D) {
          if (!InputControl{plan.main}.isButton() || !InputControl{plan.modifier}.isButton())
            Refuse(runtime::Format("{0}: a modifier composite of a control that is no button", {where}));
        }
      }
      action->_plans.push_back(plan);
      bi = next;
    }
    asset->_maps.push_back(std::move(map));
  }
  return asset;
}

}  // namespace engine::input
