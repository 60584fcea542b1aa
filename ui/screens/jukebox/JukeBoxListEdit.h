#pragma once
// The play-list editor's list operations on sound indexes, apart from the
// window: add, remove and clear all between the all-tracks list and the
// play list being edited, and the four moves of the selected tracks.
#include <cstdint>
#include <set>
#include <vector>

namespace VORN {

enum class ButtonMode : int32_t { ADD = 0, REMOVE = 1, ALLDELETE = 2, BOT = 3, DOWN = 4, UP = 5, TOP = 6 };

struct JukeBoxEditLists {
  // The all-tracks list: jukebox tracks not in the play list, table order.
  std::vector<int64_t> soundList;
  // The play list being edited.
  std::vector<int64_t> customList;
};

// ADD, REMOVE and ALLDELETE. `selectedDefault` and `selectedCustom` are the
// selected rows' indexes of each list in row order; `jukeboxTracks` every
// jukebox track of the sound table, in table order (the all-tracks list is
// rebuilt from it after a removal).
void MoveBGMItem(ButtonMode mode, JukeBoxEditLists& lists, const std::vector<int64_t>& selectedDefault,
                 const std::vector<int64_t>& selectedCustom, const std::vector<int64_t>& jukeboxTracks);
// The jukebox tracks that the play list does not hold, in table order.
std::vector<int64_t> TracksNotIn(const std::vector<int64_t>& customList, const std::vector<int64_t>& jukeboxTracks);
// BOT, DOWN, UP and TOP on the play list; nothing happens without a selection.
void ItemSort(ButtonMode mode, std::vector<int64_t>& customList, const std::set<int64_t>& selected);

}  // namespace VORN
