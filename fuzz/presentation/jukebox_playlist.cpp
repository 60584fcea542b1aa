// The jukebox's play-list file: any bytes either load as a list or are
// refused, and a loaded list saves to a text that loads as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/sound/JukeBoxSoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<int64_t> list;
  std::string error;
  if (!VORN::JukeBoxSoundManager::ParsePlayList(text, list, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (list.size() > VORN::JukeBoxSoundManager::kMaxEntries) std::abort();
  const std::string saved = VORN::JukeBoxSoundManager::SerializePlayList(list);
  std::vector<int64_t> again;
  if (!VORN::JukeBoxSoundManager::ParsePlayList(saved, again, error) || again != list) std::abort();
  if (VORN::JukeBoxSoundManager::SerializePlayList(again) != saved) std::abort();
  return 0;
}
