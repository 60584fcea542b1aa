/*
 * These functions edit two lists of sound indexes for the play-list editor and touch neither
 * window nor sound. MoveBGMItem shifts tracks between the all-tracks list and the play list, and
 * ItemSort reorders the play list. After a removal the all-tracks list is rebuilt through
 * TracksNotIn instead of being patched, so it returns to table order.
 */
#include "ui/screens/jukebox/JukeBoxListEdit.h"

#include <algorithm>

namespace VORN {

std::vector<int64_t> TracksNotIn(const std::vector<int64_t>& customList, const std::vector<int64_t>& jukeboxTracks) {
  std::vector<int64_t> out;
  for (int64_t t : jukeboxTracks)
    if (std::find(customList.begin(), customList.end(), t) == customList.end()) out.push_back(t);
  return out;
}

void MoveBGMItem(ButtonMode mode, JukeBoxEditLists& lists, const std::vector<int64_t>& selectedDefault,
                 const std::vector<int64_t>& selectedCustom, const std::vector<int64_t>& jukeboxTracks) {
  switch (mode) {
    case ButtonMode::ADD:
      // An index missing from the all-tracks list is skipped here, and the second loop appends it
      // only if the play list lacks it, so adding a track twice leaves one entry.
      for (int64_t index : selectedDefault) {
        auto it = std::find(lists.soundList.begin(), lists.soundList.end(), index);
        if (it != lists.soundList.end()) lists.soundList.erase(it);
      }
      for (int64_t index : selectedDefault)
        if (std::find(lists.customList.begin(), lists.customList.end(), index) == lists.customList.end())
          lists.customList.push_back(index);
      break;
    case ButtonMode::REMOVE:
      for (int64_t index : selectedCustom) {
        auto it = std::find(lists.customList.begin(), lists.customList.end(), index);
        if (it != lists.customList.end()) lists.customList.erase(it);
      }
      // With tracks 1, 2, 3 and a play list of 2, 3, removing 2 leaves 3, and the all-tracks list
      // becomes 1, 2 and not 1 followed by a late 2.
      lists.soundList = TracksNotIn(lists.customList, jukeboxTracks);
      break;
    case ButtonMode::ALLDELETE:
      lists.customList.clear();
      lists.soundList = TracksNotIn(lists.customList, jukeboxTracks);
      break;
    default: break;
  }
}

void ItemSort(ButtonMode mode, std::vector<int64_t>& customList, const std::set<int64_t>& selected) {
  if (selected.empty()) return;
  const auto isSelected = [&selected](int64_t index) { return selected.count(index) > 0; };
  switch (mode) {
    case ButtonMode::BOT:
      // The stable partition keeps the order inside both groups: 1, 2, 3, 4 with 1 and 3 selected
      // becomes 2, 4, 1, 3.
      std::stable_partition(customList.begin(), customList.end(), [&](int64_t i) { return !isSelected(i); });
      break;
    case ButtonMode::TOP:
      std::stable_partition(customList.begin(), customList.end(), isSelected);
      break;
    case ButtonMode::DOWN:
      // From the last entry up: a selected block moves down by one as a whole.
      for (size_t i = customList.size(); i-- > 1;) {
        if (isSelected(customList[i - 1]) && !isSelected(customList[i])) std::swap(customList[i - 1], customList[i]);
      }
      break;
    case ButtonMode::UP:
      // Runs from the front so a selected block climbs as one: 1, 2, 3, 4 with 2 and 3 selected
      // becomes 2, 3, 1, 4. A selected entry already at the front stays there.
      for (size_t i = 1; i < customList.size(); ++i) {
        if (isSelected(customList[i]) && !isSelected(customList[i - 1])) std::swap(customList[i - 1], customList[i]);
      }
      break;
    default: break;
  }
}

}  // namespace VORN
