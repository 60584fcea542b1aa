/*
 * Suspends a step until a screen check holds, in one of several polling orders. No form has a time
 * limit, so a check that never holds keeps the routine waiting.
 */
#include "ui/tutorial/TutorialWait.h"

#include "shell/Consts.h"
#include "ui/framework/UIManager.h"

namespace VORN::tutorial {

bool IsHomeNewest() { return UIManager::IsLastWindow(UIManager::ResolveWindowType(UIManager::_runMainType, Arvelin::UIPanel::StaticType())); }

engine::Routine Wait(eWait form, std::function<bool()> pred) {
  // An empty predicate falls back to the home check in every form, the plain ones included.
  if (!pred) pred = &IsHomeNewest;
  switch (form) {
    case eWait::Until:
      while (!pred()) co_await Consts::WAIT_FOR_100_MSEC;
      break;
    case eWait::UntilThen100:
      for (;;) {
        // The result is taken before the pause and not checked again: if it held at 0 s, the wait
        // ends at 0.1 s even when the screen has changed by then.
        const bool held = pred();
        co_await Consts::WAIT_FOR_100_MSEC;
        if (held) break;
      }
      break;
    case eWait::EachFrameUntil:
      while (!pred()) co_await engine::NextFrame{};
      break;
    case eWait::UntilThenFrame:
      for (;;) {
        if (pred()) {
          co_await engine::WaitForEndOfFrame{};
          break;
        }
        co_await Consts::WAIT_FOR_100_MSEC;
      }
      break;
    case eWait::Home:
      for (;;) {
        const bool held = pred();
        if (!held) UIManager::CloseWindowToHome(false);
        co_await Consts::WAIT_FOR_100_MSEC;
        if (held) break;
      }
      break;
    case eWait::HomeAtOnce:
      while (!pred()) {
        UIManager::CloseWindowToHome(false);
        co_await Consts::WAIT_FOR_100_MSEC;
      }
      break;
    case eWait::HomeEachFrame:
      while (!pred()) {
        UIManager::CloseWindowToHome(false);
        co_await engine::NextFrame{};
      }
      break;
  }
}

}  // namespace VORN::tutorial
