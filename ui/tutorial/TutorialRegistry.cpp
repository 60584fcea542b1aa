/*
 * Keeps a list of the tutorial windows now open and decides how a request to open one is met.
 * NoteOpened and NoteClosed change the list and then tell UIManager whether it is non-empty; the
 * queries drop dead references first but publish nothing. Queue and OpenAtOnce build the same
 * argument list, and both ignore a request whose class is already queued or open.
 */
#include "ui/tutorial/TutorialRegistry.h"

#include <algorithm>
#include <vector>

#include "engine/Ref.h"
#include "framework/MyDebug.h"
#include "state/DataManager.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN::tutorial {

namespace {

std::vector<engine::Ref<UITutorial_Base>>& Open() {
  // A function-local static is built on the first call, so the list is ready whatever order other
  // files' statics are set up in.
  static std::vector<engine::Ref<UITutorial_Base>> open;
  return open;
}

// Destroyed windows count no more.
void Prune() {
  std::erase_if(Open(), [](const engine::Ref<UITutorial_Base>& w) { return !w.Get(); });
}

void Publish() { UIManager::SetIsOpenedTutorialUI(!Open().empty()); }

// Until the server's record is in, any tutorial may be done there: an at-once
// tutorial points at the screen the player has open, so it is not offered
// rather than kept for later; the screen's next opening asks again.
bool IsDone(Types::eTutorialSaveType saveType) {
  const DataManager* dm = DataManager::inst();
  // Without a DataManager, or for None, the answer is false, so this check never holds such a
  // tutorial back.
  if (!dm || saveType == Types::eTutorialSaveType::None) return false;
  return !dm->IsInitTutorialData() || dm->IsTutorialState(saveType);
}

}  // namespace

void NoteOpened(UITutorial_Base* window) {
  Prune();
  // A window noted twice is listed once; a second entry would make OpenCount report two for one
  // window.
  if (window && std::none_of(Open().begin(), Open().end(), [&](const auto& w) { return w.Get() == window; }))
    Open().emplace_back(window);
  Publish();
}

void NoteClosed(UITutorial_Base* window) {
  std::erase_if(Open(), [&](const engine::Ref<UITutorial_Base>& w) { return !w.Get() || w.Get() == window; });
  Publish();
}

int OpenCount() {
  Prune();
  return static_cast<int>(Open().size());
}

std::vector<UITutorial_Base*> OpenWindows() {
  Prune();
  std::vector<UITutorial_Base*> windows;
  for (const auto& w : Open()) windows.push_back(w.Get());
  return windows;
}

bool IsOpen(UIManager::WindowType type) {
  Prune();
  // Prune has just removed the dead references, so each w can be dereferenced here.
  return std::any_of(Open().begin(), Open().end(), [&](const auto& w) { return &w->GetType() == type; });
}

UIManager::WindowType WindowType(std::string_view className) {
  return UIManager::ResolveWindowType(className, UITutorial::StaticType());
}

engine::AnyList OpenArgs(Types::eTutorialSaveType saveType, std::string_view className, engine::AnyArgs extra) {
  engine::AnyList args{engine::Any(saveType), engine::Any(std::string(className))};
  // Extras start at index 2: with two of them the list has four entries.
  if (extra)
    for (engine::Any& a : *extra) args.push_back(std::move(a));
  return args;
}

bool IsQueuedOrOpen(std::string_view className) {
  const UIManager::WindowType type = WindowType(className);
  return UIManager::IsUIEffectEvent(type) || IsOpen(type);
}

void Queue(std::string_view className, Types::eTutorialSaveType saveType, engine::AnyArgs extra) {
  if (IsQueuedOrOpen(className)) return;
  UIManager::SetUIEffectEvent(WindowType(className), OpenArgs(saveType, className, std::move(extra)));
}

void OpenAtOnce(std::string_view className, Types::eTutorialSaveType saveType, engine::AnyArgs extra) {
  if (IsDone(saveType) || IsQueuedOrOpen(className)) return;
  // A window counted here belongs to another class, because an open one of this class has already
  // returned above.
  if (OpenCount() > 0) {
    // One tutorial at a time: this one follows the one that runs.
    MyDebug::Log([&] { return "tutorial " + std::string(className) + " waits for the one open"; });
    UIManager::SetUIEffectEvent(WindowType(className), OpenArgs(saveType, className, std::move(extra)));
    return;
  }
  UIManager::OpenUIEffectWindow(WindowType(className), OpenArgs(saveType, className, std::move(extra)));
}

void ResetForTests() {
  Open().clear();
  Publish();
}

}  // namespace VORN::tutorial
