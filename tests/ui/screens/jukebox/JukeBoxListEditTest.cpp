// The play-list editor's list operations as one table.
#include <gtest/gtest.h>

#include "ui/screens/jukebox/JukeBoxListEdit.h"

namespace {

using VORN::ButtonMode;
using Idx = std::vector<int64_t>;

// MoveBGMItem edits both lists in place. ADD moves the default selection over in the order it was
// selected, so 5, 1 lands after 2, 4. REMOVE drops one entry per selected id and rebuilds the
// sound list from the tracks the custom list no longer holds: {2, 2, 3} less one 2 leaves {2, 3},
// and 2 stays out of the sound list.
TEST(JukeBoxListEdit, Operations) {
  const Idx tracks{1, 2, 3, 4, 5, 6};
  const struct {
    const char* name;
    ButtonMode mode;
    Idx soundList;
    Idx customList;
    // Read by ADD, while REMOVE goes by the custom selection; the TOP case fills both and still
    // changes nothing.
    Idx selectedDefault;
    Idx selectedCustom;
    Idx expectedSound;
    Idx expectedCustom;
  } cases[] = {
      {"add two: appended in list order", ButtonMode::ADD, {1, 3, 5, 6}, {2, 4}, {5, 1}, {}, {3, 6}, {2, 4, 5, 1}},
      {"add one already listed", ButtonMode::ADD, {1, 3}, {3}, {3}, {}, {1}, {3}},
      {"add nothing", ButtonMode::ADD, {1, 3}, {2}, {}, {}, {1, 3}, {2}},
      {"remove: the all-tracks list is rebuilt in table order", ButtonMode::REMOVE, {5}, {4, 1, 2, 3, 6}, {}, {1, 6}, {1, 5, 6}, {4, 2, 3}},
      {"remove the first of two", ButtonMode::REMOVE, {}, {2, 2, 3}, {}, {2}, {1, 4, 5, 6}, {2, 3}},
      {"clear all", ButtonMode::ALLDELETE, {5}, {4, 1}, {}, {1}, {1, 2, 3, 4, 5, 6}, {}},
      {"a move is no list change", ButtonMode::TOP, {5}, {4, 1}, {5}, {1}, {5}, {4, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VORN::JukeBoxEditLists lists{c.soundList, c.customList};
    VORN::MoveBGMItem(c.mode, lists, c.selectedDefault, c.selectedCustom, tracks);
    EXPECT_EQ(lists.soundList, c.expectedSound);
    EXPECT_EQ(lists.customList, c.expectedCustom);
  }
}

// UP and DOWN shift the selected entries one place, and an entry at the edge, or blocked by a
// selected one there, stays put. With 40 and 50 selected at the end, 50 cannot go down and so 40
// cannot either.
TEST(JukeBoxListEdit, Moves) {
  const struct {
    const char* name;
    ButtonMode mode;
    Idx list;
    // A set carries no click order, so TOP and BOT keep the selected entries in their list order.
    std::set<int64_t> selected;
    Idx expected;
  } cases[] = {
      {"up: 1st and 3rd, only the 3rd moves", ButtonMode::UP, {10, 20, 30, 40, 50}, {10, 30}, {10, 30, 20, 40, 50}},
      {"up: a block moves as a whole", ButtonMode::UP, {10, 20, 30, 40}, {30, 40}, {10, 30, 40, 20}},
      {"down: the last two stay", ButtonMode::DOWN, {10, 20, 30, 40, 50}, {40, 50}, {10, 20, 30, 40, 50}},
      {"down: a block moves as a whole", ButtonMode::DOWN, {10, 20, 30, 40}, {10, 20}, {30, 10, 20, 40}},
      {"down: 1st and 3rd", ButtonMode::DOWN, {10, 20, 30, 40}, {10, 30}, {20, 10, 40, 30}},
      {"top: 3rd and 5th first, in order", ButtonMode::TOP, {10, 20, 30, 40, 50}, {30, 50}, {30, 50, 10, 20, 40}},
      {"bottom: 1st and 3rd last, in order", ButtonMode::BOT, {10, 20, 30, 40, 50}, {10, 30}, {20, 40, 50, 10, 30}},
      {"nothing selected", ButtonMode::TOP, {10, 20, 30}, {}, {10, 20, 30}},
      {"an add is no move", ButtonMode::ADD, {10, 20, 30}, {30}, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ItemSort works in place and the cases are const, so each one sorts a copy.
    Idx list = c.list;
    VORN::ItemSort(c.mode, list, c.selected);
    EXPECT_EQ(list, c.expected);
  }
}

}  // namespace
