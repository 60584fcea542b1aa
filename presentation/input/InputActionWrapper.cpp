/*
 * Forwards the wrapper's calls to the action set it owns and supplies the JSON text each concrete
 * wrapper is built from. The base constructor parses that text, then the derived constructor
 * resolves its typed maps and actions through the two OrThrow helpers. Dispose drops the set;
 * after it the public queries give empty results and the setters do nothing.
 */
#include "presentation/input/InputActionWrapper.h"

#include "presentation/input/BarrackInputManager.h"
#include "presentation/input/InputAction_VORN.h"
#include "presentation/input/WorldMapInputManager.h"

namespace VORN {

using engine::input::InputAction;
using engine::input::InputActionMap;

InputActionWrapper::InputActionWrapper(std::string_view documentText)
    : m_asset(engine::input::InputActionAsset::FromJson(documentText)) {}

InputActionWrapper::~InputActionWrapper() = default;

// The map and action pointers held by the derived class are not cleared here, so its map views
// must not be used afterwards.
void InputActionWrapper::Dispose() { m_asset.reset(); }

const std::vector<std::string>& InputActionWrapper::controlSchemes() const {
  // Static because the function returns a reference, which must outlive the call even when there
  // is no set.
  static const std::vector<std::string> none;
  return m_asset ? m_asset->controlSchemes() : none;
}

std::vector<const engine::input::InputBinding*> InputActionWrapper::bindings() const {
  std::vector<const engine::input::InputBinding*> out;
  if (!m_asset) return out;
  for (const auto& map : m_asset->actionMaps())
    for (const auto& b : map->bindings()) out.push_back(&b);
  return out;
}

bool InputActionWrapper::Contains(const InputAction* action) const { return m_asset && m_asset->Contains(action); }

InputAction* InputActionWrapper::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  if (!m_asset) {
    if (throwIfNotFound) throw engine::input::InputActionError("the action set is disposed");
    return nullptr;
  }
  return m_asset->FindAction(nameOrId, throwIfNotFound);
}

std::vector<InputAction*> InputActionWrapper::GetEnumerator() const {
  return m_asset ? m_asset->GetEnumerator() : std::vector<InputAction*>{};
}

int InputActionWrapper::FindBinding(const engine::input::InputBinding& mask, InputAction*& action) const {
  // Cleared first, so a caller sees null together with -1 once the set is gone.
  action = nullptr;
  return m_asset ? m_asset->FindBinding(mask, action) : -1;
}

std::optional<engine::input::InputBinding> InputActionWrapper::bindingMask() const {
  return m_asset ? m_asset->bindingMask() : std::nullopt;
}

void InputActionWrapper::SetBindingMask(std::optional<engine::input::InputBinding> mask) {
  if (m_asset) m_asset->SetBindingMask(std::move(mask));
}

std::optional<std::vector<engine::input::DeviceKind>> InputActionWrapper::devices() const {
  return m_asset ? m_asset->devices() : std::nullopt;
}

void InputActionWrapper::SetDevices(std::optional<std::vector<engine::input::DeviceKind>> devices) {
  if (m_asset) m_asset->SetDevices(std::move(devices));
}

void InputActionWrapper::Enable() {
  if (m_asset) m_asset->Enable();
}

void InputActionWrapper::Disable() {
  if (m_asset) m_asset->Disable();
}

// Used while a wrapper is being constructed, before Dispose can run, hence no check of m_asset.
// Passing true turns a missing map into an exception instead of a null pointer.
InputActionMap* InputActionWrapper::FindMapOrThrow(std::string_view name) const {
  return m_asset->FindActionMap(name, true);
}

InputAction* InputActionWrapper::FindActionOrThrow(InputActionMap* map, std::string_view name) {
  return map->FindAction(name, true);
}

std::string_view InputAction_VORN::DocumentText() {
  static constexpr const char kText[] =
#include "presentation/input/InputAction_VORN.json.inc"
      ;
  // sizeof counts the literal's terminating null, so one is taken off: a text of "{}" has size 3
  // and gives a view of length 2. The array is static, so the view stays valid after the return.
  return {kText, sizeof(kText) - 1};
}

std::string_view BarrackInputManager::DocumentText() {
  static constexpr const char kText[] =
#include "presentation/input/BarrackInputManager.json.inc"
      ;
  return {kText, sizeof(kText) - 1};
}

std::string_view WorldMapInputManager::DocumentText() {
  static constexpr const char kText[] =
#include "presentation/input/WorldMapInputManager.json.inc"
      ;
  return {kText, sizeof(kText) - 1};
}

}  // namespace VORN
