/*
 * Finds the controls of one open window that a finger cannot use, and holds the result against a
 * written list of known exceptions. LookAtTaps gathers the parts that should answer a tap, asks
 * the event system who would take a press at each centre, and files a part as missed with a
 * reason, or as reached but unheard. TapFaults and UnheardFaults then compare those two results
 * with lists from ReadTapsUntakenList, in both directions: an unlisted finding is a fault, and so
 * is a listed one that no longer occurs. The paths made by PathUnder are the keys on both sides,
 * so a change in their form breaks the match with the lists.
 */
#include "tests/e2e/TapCensus.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITestDriver.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UIWindowKinds.h"

namespace vorn::e2e {

namespace {

using engine::ExecuteEvents;
using engine::GameObject;

bool TakesTaps(GameObject* go) {
  // Either handler is enough, so a part that acts on the press alone counts too.
  return !ExecuteEvents::Handlers<engine::IPointerDownHandler>(go).empty() ||
         !ExecuteEvents::Handlers<engine::IPointerClickHandler>(go).empty();
}

// A slider nothing listens to is a gauge that shows a value: no finger drags it.
bool Gauge(GameObject* go) {
  // The first slider found decides. One listener of either kind, added at run time or persistent,
  // makes it a control.
  for (engine::Selectable* s : ExecuteEvents::Handlers<engine::Selectable>(go))
    if (auto* slider = dynamic_cast<engine::Slider*>(s))
      return slider->onValueChanged().GetListenerCount() + slider->onValueChanged().GetPersistentEventCount() == 0;
  return false;
}

// A guide (a tutorial window) over the window: the finger follows it first.
bool InAGuide(const GameObject* go) {
  // Null is allowed and gives false, which LookAtTaps relies on when nothing lies under the point.
  for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (t->gameObject()->GetComponent<VORN::UITutorial>()) return true;
  return false;
}

// A press on it does nothing by its state: a dimmed control, or one a group
// over it has faded out of sight.
bool PressedInVain(GameObject* go) {
  for (engine::Selectable* s : ExecuteEvents::Handlers<engine::Selectable>(go))
    if (!s->IsInteractable()) return true;
  // Each group's alpha is judged alone and not multiplied: two nested groups at 0.5 do not count
  // as faded, one enabled group at 0 does.
  for (const engine::Transform* t = go->transform(); t; t = t->parent())
    if (const auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>())
      if (group->enabled() && group->alpha() <= 0.0f) return true;
  return false;
}

// Scrolled out of the list that holds it: no finger looks for it there.
bool ClippedAt(const GameObject* go, engine::Vector2 at) {
  // The point must lie inside every active mask from the part upward. Only the centre is tested,
  // so a row half scrolled out still counts while its centre shows.
  for (const engine::Transform* t = go->transform(); t; t = t->parent())
    if (const auto* mask = t->gameObject()->GetComponent<engine::Mask>())
      if (mask->isActiveAndEnabled() && !mask->Contains(at)) return true;
  return false;
}

std::string PathUnder(const GameObject* go, const GameObject& root) {
  std::string path;
  // Built from the leaf upward with the root's own name left out: Buy in Row in List gives
  // "List/Row/Buy". An object outside the root gets its path from the top of its hierarchy.
  for (const engine::Transform* t = go->transform(); t && t->gameObject() != &root; t = t->parent())
    path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
  return path.empty() ? "(root)" : path;
}

std::string Where(engine::Vector2 at) {
  char where[48];
  std::snprintf(where, sizeof where, "(%.0f, %.0f)", at.x, at.y);
  return where;
}

// Whether a click on the button is heard: a listener on its event, or another
// handler of the click on its object.
bool Heard(GameObject* go, const engine::Button& button) {
  auto& click = const_cast<engine::Button&>(button).onClick();
  if (click.GetListenerCount() + click.GetPersistentEventCount() + click.GetObserverCount() > 0) return true;
  // A press-and-hold button steps at the press and stops at the release, not at the click.
  if (const auto* held = dynamic_cast<const VORN::UIButtonObserver*>(&button); held && held->PressWatched()) return true;
  // The button is itself a click handler and must not count as its own listener. A handler that is
  // no Button casts to null, which differs from &button and so counts.
  for (engine::IPointerClickHandler* h : ExecuteEvents::Handlers<engine::IPointerClickHandler>(go))
    if (dynamic_cast<const engine::Button*>(h) != &button) return true;
  return false;
}

}  // namespace

TapLook LookAtTaps(GameObject& window) {
  TapLook look;
  if (!window.activeInHierarchy()) return look;
  const engine::Vector2 screen{static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())};
  for (engine::Transform* t : window.GetComponentsInChildren<engine::Transform>()) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || !TakesTaps(go) || PressedInVain(go) || Gauge(go)) continue;
    const auto* rect = go->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const engine::Vector2 at = engine::UITestDriver::ScreenCenter(go);
    if (ClippedAt(go, at)) continue;
    // Parts skipped above leave neither a miss nor an unheard click, so a list entry for a part
    // that is now dimmed or scrolled out is reported as stale.
    ++look.parts;
    const std::string path = PathUnder(go, window);
    const auto corners = rect->GetWorldCorners();
    std::string why;
    // Corners 0 and 2 are opposite, and the difference is signed: a part 0.5 wide and 40 high has
    // no size, nor has a mirrored one.
    if (corners[2].x - corners[0].x < 1.0f || corners[2].y - corners[0].y < 1.0f) {
      why = "it has no size";
    } else if (at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y) {
      why = "its centre " + Where(at) + " lies off the screen";
    } else {
      const engine::EventSystem::PressTarget target = engine::EventSystem::PressTargetAt(at);
      if (target.press == go) {
        // Only buttons are checked for a listener; another kind of control passes once it takes
        // the press.
        if (const auto* button = go->GetComponent<engine::Button>(); button && !Heard(go, *button))
          look.unbound.push_back(path);
        continue;
      }
      // A control of its own (a slot's button filling it) takes the tap on its behalf.
      if (target.press && target.press->transform()->IsChildOf(go->transform())) {
        ++look.takenInside;
        continue;
      }
      // Judged by what lies on top, not by what takes the press, so a guide that merely blocks the
      // part counts as well.
      if (InAGuide(target.top)) {
        ++look.underAGuide;
        continue;
      }
      const auto name = [&window](const GameObject* g) {
        return g->transform()->IsChildOf(window.transform()) ? PathUnder(g, window)
                                                             : engine::UITestDriver::PathOf(g);
      };
      // The order guards the pointers: top is named only once known to be set, and press only in
      // the last branch.
      if (!target.top)
        why = "nothing at its centre " + Where(at) + " takes a press";
      else if (!target.press)
        why = name(target.top) + " lies over its centre " + Where(at) + " and swallows the press";
      else
        why = name(target.press) + " takes the press at its centre " + Where(at) +
              (target.press == target.top ? "" : " (" + name(target.top) + " on top)");
    }
    look.misses.emplace(path, why);
  }
  return look;
}

// Each line is window, tab, part, tab, reason. A file that cannot be opened gives an empty list,
// so every miss then becomes a fault. A repeated window and part keeps the last reason.
TapsListed ReadTapsUntakenList(const std::filesystem::path& file) {
  TapsListed list;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    const size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
    // For "UIShop", "List/Buy" and a reason, the tabs are at 6 and 15, so the part is 15 - 6 - 1 =
    // 8 characters from 7. Without a second tab the length is huge and substr stops at the line's
    // end; the reason stays empty, which the fault checks report.
    list[{line.substr(0, tab), tab == std::string::npos ? std::string() : line.substr(tab + 1, second - tab - 1)}] =
        second == std::string::npos ? std::string() : line.substr(second + 1);
  }
  return list;
}

std::vector<std::string> TapFaults(const std::string& window, const TapLook& look, const TapsListed& listed) {
  std::vector<std::string> faults;
  for (const auto& [part, why] : look.misses) {
    const auto entry = listed.find({window, part});
    if (entry == listed.end())
      faults.push_back(window + " " + part + ": a tap at its centre misses it: " + why);
    else if (entry->second.empty())
      faults.push_back(window + " " + part + ": listed as taking no tap without a reason");
  }
  // Other windows' entries are passed over, so one list can serve many windows.
  for (const auto& [where, why] : listed)
    if (where.first == window && !look.misses.count(where.second))
      faults.push_back(window + " " + where.second +
                       ": listed as taking no tap, yet a tap reaches it (or it is gone): take it off the list");
  return faults;
}

// Needs a list apart from the one for TapFaults: a part is either missed or reached, so an entry
// that satisfies one check is stale in the other.
std::vector<std::string> UnheardFaults(const std::string& window, const TapLook& look, const TapsListed& listed) {
  std::vector<std::string> faults;
  for (const std::string& part : look.unbound) {
    const auto entry = listed.find({window, part});
    if (entry == listed.end())
      faults.push_back(window + " " + part + ": a tap reaches it and nothing hears its click");
    else if (entry->second.empty())
      faults.push_back(window + " " + part + ": listed as heard by nothing without a reason");
  }
  for (const auto& [where, why] : listed)
    if (where.first == window && std::find(look.unbound.begin(), look.unbound.end(), where.second) == look.unbound.end())
      faults.push_back(window + " " + where.second +
                       ": listed as heard by nothing, yet its click is heard (or no tap reaches it, or it is gone): "
                       "take it off the list");
  return faults;
}

}  // namespace vorn::e2e
