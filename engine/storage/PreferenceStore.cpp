/*
 * Serves preferences from a map in memory and writes changes to a SQLite file in one transaction.
 * Opening checks the file's identity, integrity, schema and values, then merges its rows beneath
 * the entries already held. Setters and deleters touch memory and mark keys as changed or deleted;
 * Save replays those marks and clears them once the commit succeeds. A damaged or foreign file is
 * renamed aside and a new one is made, while a file that cannot be opened for another reason stays
 * in place and is tried again at the next Save with pending changes.
 */
#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// "VORN" in the database header marks the file as ours.
constexpr int32_t kApplicationId = 0x564F524E;
// Opening demands this exact number, so raising it without a migration would send existing files
// aside as foreign.
constexpr int32_t kSchemaVersion = 1;
// The database header; a shorter file cannot hold a store.
constexpr uintmax_t kHeaderSize = 100;
// SQLite's default limit on one text or blob.
constexpr size_t kMaxBytes = 1000000000;
// OpenExisting compares this text exactly with the SQL that SQLite stored at creation. Even one
// changed space would make existing files count as foreign.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";

// Owns one prepared statement and finalizes it on scope exit, early returns included. Copying is
// off because two owners would finalize the same handle.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  int prepareCode() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  int Step() { return sqlite3_step(stmt_); }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

bool IsCorruptCode(int rc) {
  // Extended codes carry the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xFF is 11,
  // SQLITE_CORRUPT.
  int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* detail = sqlite3_errmsg(db);
    if (detail != nullptr && text != detail) text += std::string(" (") + detail + ")";
  }
  return text;
}

// Runs a statement that returns nothing, or one integer in *out.
int Exec(sqlite3* db, const char* sql, int64_t* out = nullptr) {
  Statement st(db, sql);
  if (!st.ok()) return st.prepareCode();
  int rc = st.Step();
  if (rc == SQLITE_ROW && out != nullptr) *out = sqlite3_column_int64(st.get(), 0);
  while (rc == SQLITE_ROW) rc = st.Step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
  return std::filesystem::path(p.native() + suffix);
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Reporter reporter)
    : file_(std::move(file)), reporter_(std::move(reporter)) {
  // Opens and loads right away. A failed open is reported, not returned: the store goes on in
  // memory and Save tries to open the file again.
  EnsureOpen();
}

PreferenceStore::~PreferenceStore() {
  Save();
  CloseDb();
}

void PreferenceStore::Report(const std::string& message) {
  lastError_ = message;
  if (reporter_) {
    reporter_(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

void PreferenceStore::CloseDb() {
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

bool PreferenceStore::EnsureOpen() {
  if (db_ != nullptr || InMemory()) return true;
  std::error_code ec;
  // The store keeps sign-in data: a folder it makes is its owner's alone.
  if (file_.has_parent_path() && std::filesystem::create_directories(file_.parent_path(), ec))
    std::filesystem::permissions(file_.parent_path(), std::filesystem::perms::owner_all, ec);

  std::string problem;
  bool corrupt = false;
  // The engine opens a file of fewer bytes than a database header as a new,
  // empty database; a store file cut that short lost its content all the
  // same. With a journal beside it the engine can roll it back: leave it be.
  const auto size = std::filesystem::file_size(file_, ec);
  // A missing file sets ec and skips this test, to be created below; an empty file is set aside as
  // "truncated to 0 bytes".
  if (!ec && size < kHeaderSize && !std::filesystem::exists(WithSuffix(file_, "-journal"), ec)) {
    SetAside("truncated to " + std::to_string(size) + (size == 1 ? " byte" : " bytes"));
    if (std::filesystem::exists(file_, ec)) return false;  // could not move it; reported
  }
  if (OpenOrCreate(problem, corrupt)) {
    // SQLite may fall back to read-only access for a file it cannot write. The values are loaded
    // all the same, so this still counts as open.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      Report("Preference file \"" + file_.string() + "\" is read-only: changes cannot be saved to it");
    }
    return true;
  }
  if (!corrupt) {
    Report("Preference file \"" + file_.string() + "\" cannot be opened: " + problem +
           "; preferences are kept in memory until it can be written");
    return false;
  }
  SetAside(problem);
  if (std::filesystem::exists(file_, ec)) return false;  // could not move it; reported
  problem.clear();
  if (OpenOrCreate(problem, corrupt)) return true;
  Report("Preference file \"" + file_.string() + "\" cannot be created: " + problem);
  return false;
}

// A new file is made whole beside its place and renamed into it: a kill
// while the table is being made leaves no empty file that the next start
// would take for a damaged one, only a leftover that the next creation
// replaces.
bool PreferenceStore::CreateFile(std::string& problem) {
  const std::filesystem::path fresh = WithSuffix(file_, ".new");
  std::error_code ec;
  for (const char* tail : {"", "-journal"}) std::filesystem::remove(WithSuffix(fresh, tail), ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(fresh.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA journal_mode = DELETE");
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous = FULL");
  // Table, id and version are committed together, so the file holds all three or none.
  if (rc == SQLITE_OK) rc = Exec(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = Exec(db, kCreateTable);
  if (rc == SQLITE_OK) rc = Exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
  if (rc == SQLITE_OK) rc = Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    problem = ErrorText(db, rc);
    sqlite3_close_v2(db);
    std::filesystem::remove(fresh, ec);
    return false;
  }
  sqlite3_close_v2(db);
  // With the file gone, a journal left beside it belongs to nothing; kept, it
  // would be played back into the new file.
  std::filesystem::remove(WithSuffix(file_, "-journal"), ec);
  std::filesystem::rename(fresh, file_, ec);
  if (ec) {
    problem = ec.message();
    std::filesystem::remove(fresh, ec);
    return false;
  }
  return true;
}

bool PreferenceStore::OpenOrCreate(std::string& problem, bool& corrupt) {
  corrupt = false;
  std::error_code ec;
  // Creation runs only when the file is known to be absent. If the exists call itself fails,
  // nothing is replaced and OpenExisting gets to report the cause.
  if (!std::filesystem::exists(file_, ec) && !ec && !CreateFile(problem)) return false;
  return OpenExisting(problem, corrupt);
}

bool PreferenceStore::OpenExisting(std::string& problem, bool& corrupt) {
  corrupt = false;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc != SQLITE_OK) {
    problem = ErrorText(db, rc);
    corrupt = IsCorruptCode(rc);
    sqlite3_close_v2(db);
    return false;
  }
  // ErrorText needs the handle, so it comes before the close. A Statement may still be in scope
  // here: sqlite3_close_v2 keeps the connection alive until that statement is finalized.
  auto fail = [&](int code, const std::string& what) {
    problem = what.empty() ? ErrorText(db, code) : what;
    corrupt = IsCorruptCode(code);
    sqlite3_close_v2(db);
    return false;
  };
  // Marks a readable database with the wrong content as corrupt, so that EnsureOpen sets it aside
  // just as it does a damaged file.
  auto foreign = [&](const std::string& what) {
    problem = "not a preference file: " + what;
    corrupt = true;
    sqlite3_close_v2(db);
    return false;
  };

  // Waits up to 2000 ms, or 2 seconds, for another connection's lock before giving up with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db, 2000);
  // A file from outside must not run code or write through schema tricks.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  if ((rc = Exec(db, "PRAGMA cell_size_check = ON")) != SQLITE_OK) return fail(rc, "");

  // SQLite reads the file lazily, so one that is no database may be found out only at these first
  // statements. An id that was never set reads as 0.
  int64_t appId = 0;
  if ((rc = Exec(db, "PRAGMA application_id", &appId)) != SQLITE_OK) return fail(rc, "");
  {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return fail(check.prepareCode(), "");
    rc = check.Step();
    if (rc != SQLITE_ROW) return fail(rc, "");
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    std::string v = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
    if (v != "ok") {
      problem = "integrity check failed: " + v;
      corrupt = true;
      sqlite3_close_v2(db);
      return false;
    }
  }

  // The schema must be exactly ours: the table and its key index, nothing else.
  int objects = 0;
  bool haveTable = false;
  {
    Statement schema(db, "SELECT type, name, sql FROM sqlite_schema");
    if (!schema.ok()) return fail(schema.prepareCode(), "");
    while ((rc = schema.Step()) == SQLITE_ROW) {
      ++objects;
      auto col = [&](int i) {
        const unsigned char* t = sqlite3_column_text(schema.get(), i);
        return t != nullptr ? std::string(reinterpret_cast<const char*>(t)) : std::string();
      };
      // SQLite keeps a null sql for an index it made itself, which col turns into an empty string.
      // A view, a trigger or an extra table fails both tests.
      std::string type = col(0), name = col(1), sql = col(2);
      if (type == "table" && name == "prefs" && sql == kCreateTable) {
        haveTable = true;
      } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1" && sql.empty())) {
        return foreign("unexpected " + type + " \"" + name + "\"");
      }
    }
    if (rc != SQLITE_DONE) return fail(rc, "");
  }

  // Both must be zero. Tables without an id belong to some other program, and an id without tables
  // is not a new file, so neither is claimed here.
  if (objects == 0 && appId == 0) {
    // A new (or empty) database: make it ours.
    if ((rc = Exec(db, "PRAGMA journal_mode = DELETE")) != SQLITE_OK) return fail(rc, "");
    if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc, "");
    std::string setup = std::string(kCreateTable);
    if ((rc = Exec(db, setup.c_str())) != SQLITE_OK ||
        (rc = Exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str())) != SQLITE_OK ||
        (rc = Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str())) != SQLITE_OK ||
        (rc = Exec(db, "COMMIT")) != SQLITE_OK) {
      Exec(db, "ROLLBACK");
      return fail(rc, "");
    }
    haveTable = true;
    appId = kApplicationId;
  }
  if (appId != kApplicationId) return foreign("application id " + std::to_string(appId));
  if (!haveTable) return foreign("no preference table");
  int64_t version = 0;
  if ((rc = Exec(db, "PRAGMA user_version", &version)) != SQLITE_OK) return fail(rc, "");
  if (version != kSchemaVersion) return foreign("schema version " + std::to_string(version));
  // Rollback journal with a full sync at each commit: a commit is on disk when
  // it returns, and a torn write is rolled back at the next open.
  if ((rc = Exec(db, "PRAGMA journal_mode = DELETE")) != SQLITE_OK) return fail(rc, "");
  if ((rc = Exec(db, "PRAGMA synchronous = FULL")) != SQLITE_OK) return fail(rc, "");

  // Rows are gathered apart and merged after the last check, so a file refused halfway leaves
  // entries_ untouched.
  std::vector<std::pair<std::string, Entry>> rows;
  {
    Statement select(db, "SELECT key, type, value FROM prefs");
    if (!select.ok()) return fail(select.prepareCode(), "");
    while ((rc = select.Step()) == SQLITE_ROW) {
      sqlite3_stmt* s = select.get();
      if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return foreign("a key that is not text");
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      std::string key(k != nullptr ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      int64_t type = sqlite3_column_int64(s, 1);
      // The type is read before the value is fetched, because a fetch may convert the column and
      // leave its type undefined.
      int valueType = sqlite3_column_type(s, 2);
      Entry e;
      if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return foreign("a type that is not a number");
      if (type == static_cast<int64_t>(ValueType::Int) && valueType == SQLITE_INTEGER) {
        int64_t v = sqlite3_column_int64(s, 2);
        // 2147483647 passes and 2147483648 is refused; without the test the cast below would
        // quietly change the number.
        if (v < INT32_MIN || v > INT32_MAX) return foreign("an integer outside 32 bits");
        e.type = ValueType::Int;
        e.i = static_cast<int32_t>(v);
      } else if (type == static_cast<int64_t>(ValueType::Float) && valueType == SQLITE_INTEGER) {
        int64_t v = sqlite3_column_int64(s, 2);
        if (v < 0 || v > UINT32_MAX) return foreign("a float outside 32 bits");
        e.type = ValueType::Float;
        // Reverses the bit pattern that Save writes: 1065353216 (0x3F800000) becomes 1.0f.
        e.f = std::bit_cast<float>(static_cast<uint32_t>(v));
      } else if (type == static_cast<int64_t>(ValueType::String) && valueType == SQLITE_BLOB) {
        const void* blob = sqlite3_column_blob(s, 2);
        int n = sqlite3_column_bytes(s, 2);
        e.type = ValueType::String;
        if (blob != nullptr && n > 0) e.s.assign(static_cast<const char*>(blob), static_cast<size_t>(n));
      } else {
        return foreign("a value of unknown type");
      }
      rows.emplace_back(std::move(key), std::move(e));
    }
    if (rc != SQLITE_DONE) return fail(rc, "");
  }

  // Assigned after the whole file was read, so a non-null db_ tells DeleteKey that the file's keys
  // are known in memory.
  db_ = db;
  // Keys written or deleted in memory before the file could be opened win.
  for (auto& [key, entry] : rows) {
    // If "a" was set to 5 in memory and the file holds 3, the 5 stays. A pending DeleteAll keeps
    // out the file's rows altogether.
    if (deleteAll_ || deleted_.count(key) != 0 || entries_.count(key) != 0) continue;
    entries_.emplace(std::move(key), std::move(entry));
  }
  return true;
}

void PreferenceStore::SetAside(const std::string& problem) {
  CloseDb();
  std::string stamp = UtcStamp();
  std::filesystem::path aside = WithSuffix(file_, ".corrupt-" + stamp);
  std::error_code ec;
  // Two files set aside within the same second would share a stamp, so the second gets "-1" and
  // the next "-2"; a plain rename would replace the earlier one.
  for (int n = 1; std::filesystem::exists(aside, ec); ++n)
    aside = WithSuffix(file_, ".corrupt-" + stamp + "-" + std::to_string(n));
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    Report("Preference file \"" + file_.string() + "\" is unusable (" + problem +
           ") and could not be moved aside: " + ec.message() + "; preferences are kept in memory only");
    return;
  }
  // Its journals travel with it so nothing of it is replayed into the new file.
  for (const char* journal : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path j = WithSuffix(file_, journal);
    if (std::filesystem::exists(j, ec)) std::filesystem::rename(j, WithSuffix(aside, journal), ec);
  }
  setAside_ = aside;
  Report("Preference file \"" + file_.string() + "\" is unusable (" + problem + "); moved to \"" +
         aside.string() + "\" and starting with empty preferences");
}

void PreferenceStore::Set(const std::string& key, Entry entry) {
  // Keeps a key out of deleted_ once it is in changed_, and changed_ within entries_, which the
  // entries_.at call in Save relies on. deleteAll_ may stay set, because Save empties the table
  // before it inserts.
  entries_[key] = std::move(entry);
  deleted_.erase(key);
  changed_.insert(key);
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
  Entry e;
  e.type = ValueType::Int;
  e.i = value;
  Set(key, std::move(e));
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  Entry e;
  e.type = ValueType::Float;
  e.f = value;
  Set(key, std::move(e));
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Entry e;
  e.type = ValueType::String;
  e.s = value;
  Set(key, std::move(e));
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = entries_.find(key);
  // Types are not converted: a key that holds a float gives the default here, just as a missing
  // key does.
  return it != entries_.end() && it->second.type == ValueType::Int ? it->second.i : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.type == ValueType::Float ? it->second.f : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.type == ValueType::String ? it->second.s : defaultValue;
}

bool PreferenceStore::HasKey(const std::string& key) const { return entries_.count(key) != 0; }

std::optional<PreferenceStore::ValueType> PreferenceStore::TypeOf(const std::string& key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second.type;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (entries_.erase(key) == 0 && changed_.count(key) == 0) {
    // Nothing in memory; the file cannot hold it either (it was loaded).
    if (db_ != nullptr || InMemory()) return;
  }
  changed_.erase(key);
  // The file may still hold a row for this key, so the deletion is recorded for Save. Under a
  // pending DeleteAll no mark is needed, because the whole table is emptied anyway.
  if (!deleteAll_) deleted_.insert(key);
}

size_t PreferenceStore::DeleteKeysWithPrefix(std::string_view prefix) {
  // Keys are collected first because DeleteKey erases from entries_, which would break the loop's
  // iterator. An empty prefix matches every key held in memory.
  std::vector<std::string> doomed;
  for (const auto& [key, entry] : entries_)
    if (key.starts_with(prefix)) doomed.push_back(key);
  for (const auto& key : doomed) DeleteKey(key);
  return doomed.size();
}

void PreferenceStore::DeleteAll() {
  entries_.clear();
  changed_.clear();
  deleted_.clear();
  // Stands in for the marks just dropped. DeleteAll followed by SetInt("a", 1) is saved as an
  // emptied table and one insert.
  deleteAll_ = true;
}

bool PreferenceStore::Save() {
  if (!HasPendingChanges()) return true;
  if (InMemory()) {
    DiscardPendingChanges();
    return true;
  }
  // The second round is for a file found corrupt during the first; other errors return at once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!EnsureOpen()) return false;
    // Takes the write lock at the start, so a busy file shows before any row is changed. Deletions
    // then run before insertions, or a pending DeleteAll would wipe the new values.
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    std::string what;
    if (rc == SQLITE_OK && deleteAll_) rc = Exec(db_, "DELETE FROM prefs");
    if (rc == SQLITE_OK && !deleted_.empty()) {
      Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
      rc = del.ok() ? SQLITE_OK : del.prepareCode();
      for (auto it = deleted_.begin(); rc == SQLITE_OK && it != deleted_.end(); ++it) {
        // The limit also keeps the cast to int in range: 1000000000 against a maximum of
        // 2147483647.
        if (it->size() > kMaxBytes) {
          rc = SQLITE_TOOBIG;
          break;
        }
        rc = sqlite3_bind_text(del.get(), 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
        if (rc != SQLITE_OK) break;
        rc = del.Step();
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        del.Reset();
      }
    }
    if (rc == SQLITE_OK && !changed_.empty()) {
      Statement put(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
      rc = put.ok() ? SQLITE_OK : put.prepareCode();
      for (auto it = changed_.begin(); rc == SQLITE_OK && it != changed_.end(); ++it) {
        const Entry& e = entries_.at(*it);
        sqlite3_stmt* s = put.get();
        if (it->size() > kMaxBytes || e.s.size() > kMaxBytes) {
          rc = SQLITE_TOOBIG;
          break;
        }
        // SQLITE_STATIC makes SQLite read the bytes in place, so entries_ and changed_ must not
        // change until the row is stepped and the bindings are cleared.
        rc = sqlite3_bind_text(s, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, static_cast<int>(e.type));
        if (rc == SQLITE_OK) {
          switch (e.type) {
            case ValueType::Int: rc = sqlite3_bind_int64(s, 3, e.i); break;
            // Bit pattern: keeps NaN payloads and negative zero, which REAL would not.
            case ValueType::Float: rc = sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(e.f)); break;
            case ValueType::String:
              // A zero length with a non-null pointer binds an empty blob; a null pointer would
              // bind NULL, which the value column refuses.
              rc = sqlite3_bind_blob(s, 3, e.s.empty() ? "" : e.s.data(), static_cast<int>(e.s.size()),
                                     SQLITE_STATIC);
              break;
          }
        }
        if (rc != SQLITE_OK) break;
        rc = put.Step();
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        put.Reset();
      }
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc == SQLITE_OK) {
      // The marks are cleared after the commit, so a failed save leaves them for the next try.
      deleteAll_ = false;
      changed_.clear();
      deleted_.clear();
      return true;
    }
    // Read before ROLLBACK, which would replace the connection's message.
    std::string error = ErrorText(db_, rc);
    // Some errors make SQLite roll back by itself; autocommit is then on again and there is
    // nothing to undo.
    if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
    if (!IsCorruptCode(rc) || attempt == 1) {
      Report("Preferences could not be saved to \"" + file_.string() + "\": " + error);
      return false;
    }
    // The file went bad under us: move it aside and write everything afresh.
    SetAside(error);
    // The flag keeps the reopening from merging rows out of the file, and marking every entry as
    // changed rewrites the full set from memory. Deleted keys need no marks, since they are not in
    // entries_.
    deleteAll_ = true;
    deleted_.clear();
    for (const auto& [key, entry] : entries_) changed_.insert(key);
  }
  return false;
}

bool PreferenceStore::FlushIfDue(double nowSeconds) {
  // The first call just starts the clock, so changes made during startup wait for a full interval.
  if (!lastFlushAttempt_) {
    lastFlushAttempt_ = nowSeconds;
    return false;
  }
  if (!HasPendingChanges() || nowSeconds - *lastFlushAttempt_ < flushInterval_) return false;
  // Noted before the result is known, so a failing save also waits a full interval. With an
  // interval of 10 and an attempt at 100, the next one comes at 110 or later.
  lastFlushAttempt_ = nowSeconds;
  return Save();
}

}  // namespace engine
