/*
 * Answers the input side's questions about windows by passing them to UIManager, the event system
 * and the inventory and tooltip helpers. It keeps no state of its own, so each answer reflects the
 * moment of the call.
 */
#include "ui/screens/ScreenInputWindows.h"

#include <utility>

#include "engine/ui/EventSystem.h"
#include "framework/UIInputField.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"

namespace VORN {

// A class this build has no window for is never loaded; opening it queues,
// logs and fails as a missing template does.
bool ScreenInputWindows::IsLoaded(std::string_view windowClass) { return UIManager::GetWindow(windowClass) != nullptr; }

// Stricter than IsLoaded: a loaded window whose canvas is missing or disabled is not shown.
bool ScreenInputWindows::IsShown(std::string_view windowClass) {
  Arvelin::UIWindow* window = UIManager::GetWindow(windowClass);
  return window && window->Canvas() && window->Canvas()->enabled();
}

bool ScreenInputWindows::HasOpenWindow(std::string_view windowClass) { return UIManager::HasOpenWindow(windowClass); }

bool ScreenInputWindows::IsCurrentWindow(std::string_view windowClass) {
  return UIManager::IsNamed(UIManager::CurWindowType(), windowClass);
}

// The name's prefix picks the base type used to resolve the class: UIPopup_InventoryMain_New
// resolves as a popup, UIPanel_ZoneMap as a panel. The match is case-sensitive, and a name with
// any other prefix is treated as a panel.
void ScreenInputWindows::OpenWindow(std::string_view windowClass, engine::AnyArgs args) {
  const auto& kind =
      windowClass.starts_with("UIPopup_") ? Arvelin::UIPopup::StaticType() : Arvelin::UIPanel::StaticType();
  UIManager::OpenWindow(UIManager::ResolveWindowType(windowClass, kind), std::move(args));
}

void ScreenInputWindows::CloseWindowToHome() { UIManager::CloseWindowToHome(false); }
bool ScreenInputWindows::IsOpenedTutorialUI() { return UIManager::IsOpenedTutorialUI(); }
bool ScreenInputWindows::IsStartCompleted() { return UIManager::IsCompleteOpenWindow(); }
bool ScreenInputWindows::IsWaitChannelMove() { return UIManager::_IsWaitChannelMove; }

// Either kind of input field counts, and both must be tested because they are separate components.
// With nothing selected the answer is false.
bool ScreenInputWindows::IsTextInputSelected() {
  engine::GameObject* selected = engine::EventSystem::currentSelectedGameObject();
  return selected &&
         (selected->GetComponent<Arvelin::UIInputField>() || selected->GetComponent<Arvelin::UIInputFieldTMP>());
}

// These calls reach the screens through free functions, so this class needs no pointer to a window
// that may not be loaded.
int32_t ScreenInputWindows::InventorySelectedCount() { return LoadedInventorySelectedCount(); }
void ScreenInputWindows::SetInventoryMultiSelect(bool on) { SetLoadedInventoryMultiSelect(on); }
int32_t ScreenInputWindows::CharacterInvenSelectedCount() { return LoadedCharacterInvenSelectedCount(); }
void ScreenInputWindows::SetCharacterInvenMultiSelect(bool on) { SetLoadedCharacterInvenMultiSelect(on); }
std::optional<int64_t> ScreenInputWindows::ItemTooltipItemIndex() { return OpenItemTooltipItemIndex(); }

}  // namespace VORN
