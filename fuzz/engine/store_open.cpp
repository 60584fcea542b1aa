// The preference store opening a file of arbitrary bytes: it must report and
// set the file aside, or accept it, and never crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/storage/PreferenceStore.h"

namespace {

// A folder of its own for the run, removed when the run ends (libFuzzer ends
// a timed run through exit(), which destroys this).
struct WorkFolder {
  std::filesystem::path path;
  WorkFolder() {
    const std::string base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/vorn-fuzz-store-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~WorkFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& WorkDir() {
  static const WorkFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = WorkDir();
  if (dir.empty()) return 0;  // no folder of our own: never empty someone else's
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(entry.path(), ec);
  std::filesystem::path file = dir / "prefs.sqlite3";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::PreferenceStore store(file, [](const std::string&) {});
  (void)store.GetInt("VORN.common.play.PLAY_LAST_PLAYED_WORLD_SERVER_ID", 0);
  (void)store.GetString("PlayerPrefsKeysList", "");
  (void)store.HasKey("a");
  store.SetInt("a", 1);
  store.SetString("b", "text");
  store.DeleteKey("c");
  store.Save();
  return 0;
}
