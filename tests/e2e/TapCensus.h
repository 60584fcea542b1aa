#pragma once
// Whether a finger reaches each part of a window on screen that takes a tap:
// every live object that handles a press (a button, a toggle, a tab, an
// input field, a slot with its own press handler), asked of the event system
// as a finger's press is: its rectangle has a size and its centre lies on the
// screen, and a press there goes to that part, not to what is drawn over it.
// Parts a finger cannot press by their state are left out: switched off,
// dimmed (not interactable), faded out, scrolled out of their list, or a
// slider nothing listens to (a gauge). A part whose own inner control takes
// the tap, and one a guide over the window covers, are counted apart.
#include <cstddef>
#include <filesystem>
#include <utility>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace vorn::e2e {

struct TapLook {
  size_t parts = 0;  // the parts looked at
  // Per part that no tap reaches, by its path under the window: what the tap meets instead.
  std::map<std::string, std::string> misses;
  // Buttons a tap reaches whose click nothing listens to, by path.
  std::vector<std::string> unbound;
  size_t takenInside = 0;  // parts whose own inner control takes the tap at their centre
  size_t underAGuide = 0;  // parts a guide over the window stands on: the finger follows the guide first
};

TapLook LookAtTaps(engine::GameObject& window);

// Parts that take no tap by design (a decoration of a button type, a cover
// meant to swallow taps), read from a list of "window<TAB>part<TAB>why" lines.
using TapsListed = std::map<std::pair<std::string, std::string>, std::string>;
TapsListed ReadTapsUntakenList(const std::filesystem::path& file);

// What is wrong with a window's look: a part no tap reaches that is not
// listed, and a listed part of it that a tap reaches now (the list only
// shrinks) or that it no longer has.
std::vector<std::string> TapFaults(const std::string& window, const TapLook& look, const TapsListed& listed);

// What is wrong with the buttons of a window's look that nothing hears: one
// not listed (with its reason, in the same form), and a listed one that is
// heard now or gone: that list only shrinks too.
std::vector<std::string> UnheardFaults(const std::string& window, const TapLook& look, const TapsListed& listed);

}  // namespace vorn::e2e
