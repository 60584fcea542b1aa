// The tool build's developer command: Ctrl and the middle button copy the
// shown tooltip's item as a chat command; nothing without the tooltip.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Screen.h"
#include "presentation/input/InputManager.h"
#include "presentation/input/InputServices.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "tools/CheatControl.h"

namespace {

// The stub answers for one popup name only, and its item index does not depend on loaded. The test
// flips loaded between two identical chords.
class TooltipWindows : public VORN::IInputWindows {
 public:
  bool IsLoaded(std::string_view c) override { return loaded && c == "UIPopup_ItemTooltip_New"; }
  std::optional<int64_t> ItemTooltipItemIndex() override { return 41007; }
  bool loaded = false;
};

TEST(CheatControl, CtrlAndTheMiddleButtonCopyTheTooltipsItemAsAChatCommand) {
  engine::Engine::Reset();
  TooltipWindows windows;
  VORN::InputServices::Set({&windows, nullptr, nullptr});
  auto* manager = engine::GameObject::Create("InputManager")->AddComponent<VORN::InputManager>();
  VORN::Tool::BindCheatControl(*manager);
  engine::Clipboard::SetText("");
  // The waits keep the presses in separate steps. Four frames of 0.05 s outlast the script's 0.1
  // s, so the releases are played too and the next chord starts with nothing held.
  auto chord = [] {
    engine::input::InputScript()
        .KeyDown(engine::KeyCode::LeftControl)
        .Wait(0.05)
        .MouseDown(2)
        .Wait(0.05)
        .MouseUp(2)
        .KeyUp(engine::KeyCode::LeftControl);
    engine::Engine::RunFrames(4, 0.05f);
  };
  chord();
  // The stub offers 41007 even now, so an empty clipboard shows that the loaded check held the
  // copy back.
  EXPECT_EQ(engine::Clipboard::text(), "");
  windows.loaded = true;
  chord();
  EXPECT_EQ(engine::Clipboard::text(), "+item 41007 1");
  // windows is a local whose address InputServices was given, so the services are reset before the
  // test returns.
  VORN::InputServices::Reset();
  VORN::InputManager::ResetForTests();
  engine::Engine::Reset();
}

}  // namespace
