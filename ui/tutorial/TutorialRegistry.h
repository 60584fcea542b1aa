#pragma once
// The tutorial windows that are open, and the openers' one road to them. The
// window manager's tutorial flag means "at least one tutorial window is
// open", so that closing one while another runs leaves input blocked and the
// effect queue waiting.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Any.h"
#include "tables/TutorialSaveType.h"
#include "ui/framework/UIManager.h"

namespace VORN {

class UITutorial_Base;

namespace tutorial {

void NoteOpened(UITutorial_Base* window);
void NoteClosed(UITutorial_Base* window);
int OpenCount();
bool IsOpen(UIManager::WindowType type);
// The open tutorial windows, the first opened first.
std::vector<UITutorial_Base*> OpenWindows();

// The tutorial class of this name (a stand-in when this build has none).
UIManager::WindowType WindowType(std::string_view className);

// [save value, class name, extra...]: what every tutorial opens with.
engine::AnyList OpenArgs(Types::eTutorialSaveType saveType, std::string_view className, engine::AnyArgs extra = {});

// Queued through the effect queue, unless queued or opening already.
void Queue(std::string_view className, Types::eTutorialSaveType saveType, engine::AnyArgs extra = {});
// Opened at once, unless done, queued or opening; while another tutorial is
// open it waits in the effect queue instead.
void OpenAtOnce(std::string_view className, Types::eTutorialSaveType saveType, engine::AnyArgs extra = {});
// Queued in the effect queue, being opened, or open.
bool IsQueuedOrOpen(std::string_view className);

// Tests: forget every window.
void ResetForTests();

}  // namespace tutorial
}  // namespace VORN
