#pragma once
// The per-application data folder and whole-file access inside it. Writes are
// atomic: the bytes go to a temporary file in the same folder, are synced, and
// the temporary file is renamed over the target (the folder is synced too), so
// a reader sees the old file or the new one, never a part.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A folder; paths given to it are relative to it, or absolute inside it. A
// path that leads outside (through "..", an absolute path elsewhere, or a
// symbolic link) is refused.
class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }
  // The full path for `path`, or nothing when it would leave the folder.
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;

  bool Exists(std::string_view path) const;
  // False (with the reason in *error) when missing, unreadable or outside.
  bool ReadAllBytes(std::string_view path, std::vector<uint8_t>& out, std::string* error = nullptr) const;
  bool ReadAllText(std::string_view path, std::string& out, std::string* error = nullptr) const;
  // Creates missing folders below the root.
  bool WriteAllBytes(std::string_view path, std::span<const uint8_t> bytes, std::string* error = nullptr) const;
  bool WriteAllText(std::string_view path, std::string_view text, std::string* error = nullptr) const;
  // True when the file is gone afterwards (also when it never existed).
  bool Delete(std::string_view path, std::string* error = nullptr) const;

 private:
  std::filesystem::path root_;
};

// The process-wide data folder: $XDG_DATA_HOME/vorn, else ~/.local/share/vorn,
// unless set with SetPersistentDataPath.
class ApplicationData {
 public:
  static std::filesystem::path persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);
  static DataFolder Folder() { return DataFolder(persistentDataPath()); }
  // The default folder from the environment (falls back to ./vorn-data).
  static std::filesystem::path DefaultDataPath();
  static void ResetForTests();
};

}  // namespace engine
