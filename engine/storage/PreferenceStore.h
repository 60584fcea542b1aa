#pragma once
// Typed key-value preferences (int32, float32, string) kept in memory and
// persisted to one SQLite file. Writes stay in memory until Save/Flush, which
// commits every change since the last save in one synchronous transaction, so
// a crash loses at most the unsaved changes and never leaves a half-written
// file; a new file appears only once its table is in it. A file that is corrupt or not ours is reported, renamed aside with a
// ".corrupt-<UTC time>" suffix, and the store starts empty in its place.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;

namespace engine {

class PreferenceStore {
 public:
  enum class ValueType : int32_t { Int = 1, Float = 2, String = 3 };

  // Receives every problem the store reports (opening, set-aside, failed saves).
  using Reporter = std::function<void(const std::string& message)>;

  // Opens (or creates) the file; never throws for a bad file. Missing parent
  // folders are created. With no reporter, messages go to stderr. An empty
  // path makes a store that lives in memory only (for tests).
  explicit PreferenceStore(std::filesystem::path file, Reporter reporter = nullptr);
  // Saves pending changes.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  // The stored value, or the default when the key is missing or holds another type.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  std::optional<ValueType> TypeOf(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Deletes the entries whose key starts with `prefix`; answers how many.
  size_t DeleteKeysWithPrefix(std::string_view prefix);
  size_t Count() const { return entries_.size(); }

  // Writes every change since the last save in one transaction. False (and a
  // report) when the file cannot be written; the changes stay pending.
  bool Save();
  bool Flush() { return Save(); }
  void OnQuit() { Save(); }
  // Periodic flush for the frame loop: saves when there are pending changes
  // and at least FlushInterval seconds passed since the last save attempt.
  // `nowSeconds` is any monotonic clock (real time since start-up).
  bool FlushIfDue(double nowSeconds);
  void SetFlushInterval(double seconds) { flushInterval_ = seconds; }
  double FlushInterval() const { return flushInterval_; }

  // Forgets unsaved changes (the file keeps its last saved state); the
  // in-memory values are not rolled back. For closing without a save.
  void DiscardPendingChanges() {
    changed_.clear();
    deleted_.clear();
    deleteAll_ = false;
  }
  bool HasPendingChanges() const { return deleteAll_ || !changed_.empty() || !deleted_.empty(); }
  const std::filesystem::path& File() const { return file_; }
  bool InMemory() const { return file_.empty(); }
  // Where a bad file was moved at open, if one was.
  const std::optional<std::filesystem::path>& SetAsidePath() const { return setAside_; }
  // The last reported problem; empty when none.
  const std::string& LastError() const { return lastError_; }

 private:
  struct Entry {
    ValueType type = ValueType::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
  };

  void Set(const std::string& key, Entry entry);
  bool EnsureOpen();
  bool CreateFile(std::string& problem);
  bool OpenOrCreate(std::string& problem, bool& corrupt);
  bool OpenExisting(std::string& problem, bool& corrupt);
  void CloseDb();
  void SetAside(const std::string& problem);
  void Report(const std::string& message);

  std::filesystem::path file_;
  Reporter reporter_;
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_set<std::string> changed_;
  std::unordered_set<std::string> deleted_;
  bool deleteAll_ = false;
  double flushInterval_ = 2.0;
  std::optional<double> lastFlushAttempt_;
  std::optional<std::filesystem::path> setAside_;
  std::string lastError_;
};

}  // namespace engine
