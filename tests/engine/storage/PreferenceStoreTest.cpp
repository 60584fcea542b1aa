/*
 * Tests the SQLite-backed preference store at the level of its file: exact round trips, types,
 * pending changes against committed ones, and what happens when the file is damaged, read-only or
 * cannot be made. Most tests write through one store, let it go out of scope and open a second on
 * the same path, so the results come from disk. Reports from a store opened through the fixture
 * collect in a shared list, and an empty list stands for a clean open. Two tests fork a child and
 * kill it to check that an interrupted save or creation leaves a usable file.
 */
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include "tests/engine/storage/StorageTestSupport.h"

namespace engine {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The members are public because the damage lambdas further down reach them through a
// PreferenceStoreTest reference, which protected access from the classes TEST_F derives would not
// allow.
class PreferenceStoreTest : public ::testing::Test {
 public:
  // The callback captures this, so a store must not outlive the fixture. Messages add up over
  // several opens until a test clears them.
  std::unique_ptr<PreferenceStore> Open() {
    return std::make_unique<PreferenceStore>(file_, [this](const std::string& m) { messages_.push_back(m); });
  }
  // Runs SQL straight on the file, as another program would.
  void RawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The text is copied before sqlite3_free releases it, and the connection is closed before the
    // assertion, which returns from this helper on failure and would otherwise leave the file
    // open.
    std::string text = err != nullptr ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
  }

  // Must be declared before file_, whose initializer uses it; members are initialized in
  // declaration order.
  TempFolder dir_;
  std::filesystem::path file_ = dir_ / "prefs.sqlite3";
  std::vector<std::string> messages_;
};

TEST_F(PreferenceStoreTest, EveryTypeRoundTripsThroughTheFile) {
  const int32_t ints[] = {0, -5, 1, INT32_MIN, INT32_MAX, 22317736};
  // Covers the edges of the format: both zeros, a subnormal that rounds to the smallest float
  // step, the largest finite value, both infinities and NaN.
  const float floats[] = {0.0f, -0.0f, 0.7f, -1.5e-45f, 3.4028235e38f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  // Covers an empty string, multi-byte UTF-8, a NUL in the middle (3 + 1 + 6 = 10 bytes, hence the
  // explicit length) and a value of 100000 bytes.
  const std::string strings[] = {"", "plain", "n\xC3\xA4me \xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x98\x80",
                                 std::string("nul\0inside", 10), std::string(100000, 'x'), "{\"keys\":[]}"};
  {
    auto store = Open();
    for (size_t i = 0; i < std::size(ints); ++i) store->SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i) store->SetString("s" + std::to_string(i), strings[i]);
    ASSERT_TRUE(store->Save());
  }
  auto store = Open();
  EXPECT_TRUE(messages_.empty());
  // The default 99 is not among the stored values, so a lost key cannot pass for a stored one.
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store->GetInt("i" + std::to_string(i), 99), ints[i]);
  // An ordinary comparison would fail for NaN, which never equals itself, and would accept 0.0f in
  // place of -0.0f.
  for (size_t i = 0; i < std::size(floats); ++i) {
    // Bit for bit: negative zero and NaN too.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("f" + std::to_string(i), 99.0f)),
              std::bit_cast<uint32_t>(floats[i]))
        << i;
  }
  for (size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(store->GetString("s" + std::to_string(i), "?"), strings[i]);
  // 6 ints, 8 floats and 6 strings make 20 keys, so nothing extra was stored beside them.
  EXPECT_EQ(store->Count(), std::size(ints) + std::size(floats) + std::size(strings));
}

TEST_F(PreferenceStoreTest, AFolderTheStoreMakesIsItsOwnersAloneAndAGivenOneKeepsItsMode) {
  namespace fs = std::filesystem;
  const fs::path made = dir_ / "made" / "here";
  {
    PreferenceStore store(made / "prefs.sqlite3", nullptr);
    store.SetString("TEST_LOGIN_ID_LIST", "a,b");
    ASSERT_TRUE(store.Save());
  }
  // Exactly 0700: group and others get no access to a folder the store had to create.
  EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
  const fs::path given = file_.parent_path();
  // Mode 0750 is set before the store opens, so a store that forced its own 0700 on an existing
  // folder would be caught.
  fs::permissions(given, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  {
    auto store = Open();
    store->SetInt("k", 1);
    ASSERT_TRUE(store->Save());
  }
  EXPECT_EQ(fs::status(given).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefault) {
  auto store = Open();
  store->SetString("text", "12");
  store->SetInt("int", 7);
  store->SetFloat("float", 2.5f);
  // Expected results per getter; -1, -1.0f and "dflt" are the defaults passed in, so they mean "no
  // value of this type". The string "12" is not parsed into the number 12.
  struct Case {
    const char* key;
    int32_t asInt;
    float asFloat;
    std::string asString;
  };
  const Case cases[] = {
      {"text", -1, -1.0f, "12"},
      {"int", 7, -1.0f, "dflt"},
      {"float", -1, 2.5f, "dflt"},
      {"missing", -1, -1.0f, "dflt"},
  };
  // The first pass reads values as they were set in memory, the second reads them back from the
  // file, so the types have to be stored along with the values.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : cases) {
      EXPECT_EQ(store->GetInt(c.key, -1), c.asInt) << c.key;
      EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.asFloat) << c.key;
      EXPECT_EQ(store->GetString(c.key, "dflt"), c.asString) << c.key;
      EXPECT_EQ(store->HasKey(c.key), std::string(c.key) != "missing");
    }
    ASSERT_TRUE(store->Save());
    // The new store is built before the assignment destroys the old one, so the Save above must
    // already have committed the values.
    store = Open();  // the same after a reopen
  }
  // A new type replaces the old one.
  store->SetString("int", "now text");
  EXPECT_EQ(store->GetInt("int", -1), -1);
  EXPECT_EQ(store->TypeOf("int"), PreferenceStore::ValueType::String);
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllPersist) {
  {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "3");
    ASSERT_TRUE(store->Save());
    store->DeleteKey("a");
    // Deleting a key that was never set is harmless and does not spoil the next save.
    store->DeleteKey("never");
    EXPECT_FALSE(store->HasKey("a"));
    ASSERT_TRUE(store->Save());
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    // The wipe and the new key go out in one Save, so the wipe has to take effect first; the other
    // way round "after" would be lost and the count below would be 0.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->Count(), 0u);
    store->SetInt("after", 5);  // written after the wipe, kept
    ASSERT_TRUE(store->Save());
  }
  auto store = Open();
  EXPECT_EQ(store->Count(), 1u);
  EXPECT_EQ(store->GetInt("after"), 5);
  EXPECT_FALSE(store->HasKey("c"));
}

TEST_F(PreferenceStoreTest, UnsavedChangesStayOutOfTheFile) {
  {
    auto store = Open();
    store->SetInt("saved", 1);
    ASSERT_TRUE(store->Save());
    store->SetInt("saved", 2);
    store->SetInt("unsaved", 3);
    EXPECT_TRUE(store->HasPendingChanges());
    // A second reader sees only what was committed.
    PreferenceStore reader(file_, [](const std::string&) {});
    EXPECT_EQ(reader.GetInt("saved"), 1);
    EXPECT_FALSE(reader.HasKey("unsaved"));
    // Without this the destructor would save the pending values at the end of the scope and the
    // checks below would fail.
    store->DiscardPendingChanges();  // as if the process died here
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("saved"), 1);
  EXPECT_FALSE(store->HasKey("unsaved"));
}

TEST_F(PreferenceStoreTest, DestructionSavesPendingChanges) {
  { Open()->SetInt("k", 42); }
  // The temporary store above died at the end of its statement with no call to Save, so 42 can
  // only come from its destructor.
  EXPECT_EQ(Open()->GetInt("k"), 42);
  {
    auto store = Open();
    store->SetInt("q", 1);
    // OnQuit commits by itself; the check runs before the destructor could do so.
    store->OnQuit();
    EXPECT_FALSE(store->HasPendingChanges());
  }
}

TEST_F(PreferenceStoreTest, PeriodicFlushHonoursTheInterval) {
  auto store = Open();
  // With an interval of 2.0 and a baseline of 0.0, the call at 1.0 is too early and the one at 2.5
  // writes. Then 3.0 is only 0.5 after that write, while 4.5 is exactly 2.0 after it, so reaching
  // the interval is enough.
  store->SetFlushInterval(2.0);
  EXPECT_FALSE(store->FlushIfDue(0.0));  // first call sets the baseline
  store->SetInt("k", 1);
  EXPECT_FALSE(store->FlushIfDue(1.0));
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_TRUE(store->FlushIfDue(2.5));
  EXPECT_FALSE(store->HasPendingChanges());
  store->SetInt("k", 2);
  EXPECT_FALSE(store->FlushIfDue(3.0));
  EXPECT_TRUE(store->FlushIfDue(4.5));
  EXPECT_FALSE(store->FlushIfDue(10.0));  // nothing pending
  PreferenceStore reader(file_, [](const std::string&) {});
  EXPECT_EQ(reader.GetInt("k"), 2);
}

// A child process writes and saves in a loop and reports each completed save
// through a pipe; it is killed with SIGKILL mid-run. Every reported save must
// be in the file, and the file must open cleanly.
TEST_F(PreferenceStoreTest, KillBetweenWritesLosesNothingSaved) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    PreferenceStore store(file_, [](const std::string&) {});
    for (int32_t i = 0;; ++i) {
      store.SetInt("count", i);
      // Lengths run from 200 to 249, so rows differ in size from one save to the next.
      store.SetString("item" + std::to_string(i), std::string(static_cast<size_t>(200 + i % 50), 'v'));
      store.SetFloat("ratio", static_cast<float>(i) / 7.0f);
      // Every third round removes the item of the round before: round 3 deletes item2, round 6
      // deletes item5. Round 0 names item-1, which does not exist.
      if (i % 3 == 0) store.DeleteKey("item" + std::to_string(i - 1));
      if (!store.Save()) ::_exit(2);
      store.SetInt("unsaved", i);  // pending when the kill comes
      // Sent only after Save returned true, so a number in the pipe stands for a finished commit.
      // A write this small to a pipe is not split, so the parent reads whole numbers.
      if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
    }
  }
  ::close(fds[1]);
  int32_t lastSaved = -1;
  // The child counts from 0, so after 60 reads lastSaved is 59 and at least 60 saves are complete.
  for (int n = 0; n < 60; ++n) {
    int32_t v;
    ASSERT_EQ(::read(fds[0], &v, sizeof v), static_cast<ssize_t>(sizeof v));
    lastSaved = v;
  }
  ::kill(child, SIGKILL);
  // Waiting comes before draining the pipe: once the child is gone no write end is open, so the
  // loop below ends at end-of-file instead of blocking.
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child may have run ahead of our reads; its reports still in the pipe
  // name later saves.
  for (int32_t v; ::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) lastSaved = v;
  ::close(fds[0]);
  // Shows that the child died by a signal and did not leave through _exit after a failed save or
  // pipe write.
  ASSERT_TRUE(WIFSIGNALED(status));

  auto store = Open();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_FALSE(store->SetAsidePath().has_value());
  // The save after the last report may also have landed.
  int32_t count = store->GetInt("count", -1);
  // With 75 as the last report the file may hold 75 or 76: the child can be killed after
  // committing save 76 but before reporting it.
  EXPECT_GE(count, lastSaved);
  EXPECT_LE(count, lastSaved + 1);
  // ratio is set in the same round as count, so a mismatch would mean that a save was applied only
  // in part.
  EXPECT_EQ(store->GetFloat("ratio", -1), static_cast<float>(count) / 7.0f);
  for (int32_t i = 0; i <= count; ++i) {
    // With count 7, item2 and item5 are gone, deleted in rounds 3 and 6. With count 8, item8 is
    // still there, because round 9 never committed.
    bool deletedLater = (i + 1) % 3 == 0 && i + 1 <= count;
    EXPECT_EQ(store->HasKey("item" + std::to_string(i)), !deletedLater) << i;
  }
  // Set after save n, committed by save n + 1: the last one is lost, no more.
  EXPECT_EQ(store->GetInt("unsaved", -1), count - 1);
}

// A first start killed while it makes its file. The moment a file shows at
// the store's place this process takes its write lock, so a child that has
// yet to write its table waits for it, and is killed there. The next start
// opens cleanly, with nothing set aside and nothing reported.
TEST_F(PreferenceStoreTest, KillWhileTheFileIsMadeLeavesNothingToSetAside) {
  bool held = false;
  // Taking the lock is a race with the child, so a failed attempt starts over in an emptied
  // folder, up to 50 times.
  for (int round = 0; round < 50 && !held; ++round) {
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove(f.path(), ec);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      { PreferenceStore store(file_, [](const std::string&) {}); }
      // The child stays alive until it is killed, so it never returns into the test runner or
      // destroys its copy of the fixture.
      for (;;) ::pause();
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Spins without sleeping to catch the file as soon as it appears; the 20 second limit keeps a
    // child that never makes it from hanging the test.
    while (!std::filesystem::exists(file_, ec) && std::chrono::steady_clock::now() < until) {
    }
    sqlite3* lock = nullptr;
    // Opening without the create flag means this process never makes the file itself. BEGIN
    // IMMEDIATE asks for the write lock at once, and with no busy timeout set it fails straight
    // away if the child has it, which leaves held false.
    held = sqlite3_open_v2(file_.c_str(), &lock, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
           sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The lock is let go only after the child has been killed and reaped, so a child waiting for
    // it never gets to go on.
    if (held) sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);
  }
  ASSERT_TRUE(held) << "the file's lock was never free";

  messages_.clear();
  {
    auto store = Open();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_FALSE(store->SetAsidePath().has_value());
    store->SetInt("after", 5);
    ASSERT_TRUE(store->Save());
  }
  EXPECT_EQ(Open()->GetInt("after"), 5);
  EXPECT_TRUE(messages_.empty());
}

// What a creation killed half way leaves beside the store is replaced.
TEST_F(PreferenceStoreTest, ALeftoverOfAKilledCreationIsReplaced) {
  // The store's own name plus ".new" is where a creation in progress keeps its file.
  const std::filesystem::path fresh = file_.string() + ".new";
  WriteFile(fresh, "");
  // SQLite looks for a rollback journal under the database name plus "-journal", so a stale one
  // left here would be tied to the next database of that name.
  WriteFile(fresh.string() + "-journal", std::string(512, '\x7F'));
  {
    auto store = Open();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    store->SetString("s", "kept");
  }
  EXPECT_EQ(Open()->GetString("s"), "kept");
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_FALSE(std::filesystem::exists(fresh.string() + "-journal"));
}

TEST_F(PreferenceStoreTest, CorruptFileIsSetAsideWithAClearMessage) {
  const std::string garbage = "this is not a database, just some bytes that happen to be here\n";
  WriteFile(file_, garbage + std::string(4096, '\x5A'));
  auto store = Open();
  // One problem gives one report, not one for each step of the recovery.
  ASSERT_EQ(messages_.size(), 1u);
  // This refers into messages_, so it must not be used after the clear further down.
  const std::string& m = messages_[0];
  EXPECT_NE(m.find(file_.string()), std::string::npos) << m;
  EXPECT_NE(m.find("unusable"), std::string::npos) << m;
  EXPECT_NE(m.find("moved to"), std::string::npos) << m;
  ASSERT_TRUE(store->SetAsidePath().has_value());
  const auto& aside = *store->SetAsidePath();
  EXPECT_NE(aside.filename().string().find("prefs.sqlite3.corrupt-"), std::string::npos);
  EXPECT_EQ(ReadFile(aside).substr(0, garbage.size()), garbage);  // kept, untouched
  // The store works on a fresh file.
  EXPECT_EQ(store->Count(), 0u);
  store->SetInt("fresh", 1);
  ASSERT_TRUE(store->Save());
  messages_.clear();
  // The second open finds the replacement file in order, so the damage is reported once and not at
  // every start.
  EXPECT_EQ(Open()->GetInt("fresh"), 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PreferenceStoreTest, DamagedOrForeignDatabasesAreSetAside) {
  struct Case {
    const char* name;
    // Leaves a damaged file at file_ before the open under test; expectInMessage is the part of
    // the report that names the cause.
    std::function<void(PreferenceStoreTest&)> damage;
    const char* expectInMessage;
  };
  const Case cases[] = {
      {"foreign table",
       [](PreferenceStoreTest& t) { t.RawSql("CREATE TABLE other (x); INSERT INTO other VALUES (1);"); },
       "not a preference file"},
      {"foreign application id",
       [](PreferenceStoreTest& t) {
         { t.Open()->SetInt("a", 1); }
         t.RawSql("PRAGMA application_id = 1234;");
       },
       "application id 1234"},
      {"bad row type",
       [](PreferenceStoreTest& t) {
         { t.Open()->SetInt("a", 1); }
         // The row is well-formed SQL with a type number the store does not know, so the rows
         // themselves have to be checked, not just the table layout.
         t.RawSql("INSERT INTO prefs VALUES ('b', 9, 1);");
       },
       "unknown type"},
      {"int out of range",
       [](PreferenceStoreTest& t) {
         { t.Open()->SetInt("a", 1); }
         // 5000000000 fits SQLite's 64-bit integers but exceeds INT32_MAX, 2147483647; it has to
         // be refused rather than cut down to 32 bits.
         t.RawSql("INSERT INTO prefs VALUES ('b', 1, 5000000000);");
       },
       "outside 32 bits"},
      {"trigger added",
       [](PreferenceStoreTest& t) {
         { t.Open()->SetInt("a", 1); }
         // This trigger would empty the table after every insert, so rows saved later would vanish
         // although the table itself looks right.
         t.RawSql("CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
       },
       "unexpected trigger"},
      {"truncated",
       [](PreferenceStoreTest& t) {
         {
           auto s = t.Open();
           // 2000 values of 100 bytes make the file at least 200000 bytes long, so halving it
           // leaves the header in place but loses later pages.
           for (int i = 0; i < 2000; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'z'));
         }
         std::filesystem::resize_file(t.file_, std::filesystem::file_size(t.file_) / 2);
       },
       "unusable"},
      // The engine itself takes a file this short for a new database.
      {"truncated to no byte",
       [](PreferenceStoreTest& t) {
         { t.Open()->SetInt("a", 1); }
         std::filesystem::resize_file(t.file_, 0);
       },
       "truncated to 0 bytes"},
      {"truncated to one byte",
       [](PreferenceStoreTest& t) {
         { t.Open()->SetInt("a", 1); }
         std::filesystem::resize_file(t.file_, 1);
       },
       "truncated to 1 byte"},
      {"truncated to two bytes",
       [](PreferenceStoreTest& t) {
         { t.Open()->SetInt("a", 1); }
         std::filesystem::resize_file(t.file_, 2);
       },
       "unusable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Removes the files of the previous case, including the one set aside, so each case starts
    // from an empty folder. The previous store is already destroyed by then.
    for (const auto& f : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove(f.path(), ec);
    c.damage(*this);
    messages_.clear();
    auto store = Open();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(c.expectInMessage), std::string::npos) << messages_[0];
    ASSERT_TRUE(store->SetAsidePath().has_value());
    EXPECT_TRUE(std::filesystem::exists(*store->SetAsidePath()));
    // Nothing is salvaged: keys that were valid before the damage stay in the file set aside, and
    // the store starts empty.
    EXPECT_EQ(store->Count(), 0u);
    store->SetInt("fresh", 2);
    EXPECT_TRUE(store->Save());
  }
}

TEST_F(PreferenceStoreTest, ReadOnlyFileIsReportedWhenOpened) {
  {
    auto s = Open();
    s->SetInt("kept", 7);
  }
  std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  // The folder is opened to everyone so that the unprivileged user below can reach the file and
  // only the file's own mode stands in the way. The check runs in a child process, so its setuid
  // does not affect later tests. Its exit code tells the failures apart: 1 for no proper report, 2
  // for a lost value, 3 for a failed user switch.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
  // A superuser writes any file; the check runs as an ordinary user then.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(3);
        auto store = Open();
        const bool reported = messages_.size() == 1 && messages_[0].find("read-only") != std::string::npos &&
                              messages_[0].find(file_.string()) != std::string::npos;
        std::_Exit(!reported ? 1 : store->GetInt("kept") != 7 ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PreferenceStoreTest, UnwritablePlaceKeepsValuesInMemory) {
  WriteFile(dir_ / "plainfile", "x");
  // The parent of this path is a regular file, so neither the folder nor the database can be
  // created, whatever rights the user has.
  PreferenceStore store(dir_ / "plainfile" / "prefs.sqlite3", [this](const std::string& m) { messages_.push_back(m); });
  ASSERT_FALSE(messages_.empty());
  EXPECT_NE(messages_[0].find("cannot be opened"), std::string::npos) << messages_[0];
  store.SetInt("k", 3);
  EXPECT_EQ(store.GetInt("k"), 3);
  // A failed save keeps the changes pending, so the values stay readable and a later save can try
  // again.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_FALSE(store.LastError().empty());
  // Leaves the destructor with nothing to save to a place that cannot be written.
  store.DiscardPendingChanges();
}

}  // namespace
}  // namespace engine
