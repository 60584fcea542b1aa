/*
 * Checks file access under a root folder on real temporary directories: whole-file reads and
 * writes, refusal of paths that lead out of the root, and a writer killed by SIGKILL. The last
 * test covers how the default data path is derived from the environment and how an explicit path
 * overrides it. DataFolder objects are local to a test, while ApplicationData and the environment
 * are process-wide, so the test that changes them puts them back.
 */
#include "engine/storage/ApplicationData.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "tests/engine/storage/StorageTestSupport.h"

namespace engine {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The span does not own the bytes, so the string has to outlive it; a temporary string lasts only
// until the end of the full expression.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(DataFolderTest, WholeFileRoundTrip) {
  TempFolder dir;
  DataFolder folder(dir.path() / "data");  // created on first write
  std::string error;
  // The explicit length of 17 keeps the bytes after the embedded NUL; built from the bare literal,
  // the string would stop after 9 characters.
  const std::string payload("manifest \0 bytes\xFF", 17);
  ASSERT_TRUE(folder.WriteAllBytes("manifest.local", Bytes(payload), &error)) << error;
  std::vector<uint8_t> back;
  ASSERT_TRUE(folder.ReadAllBytes("manifest.local", back, &error)) << error;
  EXPECT_EQ(std::string(back.begin(), back.end()), payload);

  ASSERT_TRUE(folder.WriteAllText("sub/dir/UserJukeBoxPlayList.json", "[1,2]"));
  std::string text;
  ASSERT_TRUE(folder.ReadAllText("sub/dir/UserJukeBoxPlayList.json", text));
  EXPECT_EQ(text, "[1,2]");
  ASSERT_TRUE(folder.WriteAllText("sub/dir/UserJukeBoxPlayList.json", "[]"));  // replaces
  EXPECT_EQ(ReadFile(dir.path() / "data/sub/dir/UserJukeBoxPlayList.json"), "[]");
  // An absolute path inside the folder is the same file.
  EXPECT_TRUE(folder.Exists((dir.path() / "data" / "manifest.local").string()));
  // An empty file reads back as success, not failure. text still holds "[1,2]" here, so the check
  // also shows that a read replaces old content.
  ASSERT_TRUE(folder.WriteAllText("empty", ""));
  ASSERT_TRUE(folder.ReadAllText("empty", text));
  EXPECT_EQ(text, "");

  EXPECT_TRUE(folder.Delete("manifest.local"));
  EXPECT_FALSE(folder.Exists("manifest.local"));
  EXPECT_TRUE(folder.Delete("manifest.local"));  // already gone
  EXPECT_FALSE(folder.ReadAllBytes("manifest.local", back, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

  // No temporary files are left behind.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(DataFolderTest, PathsLeavingTheFolderAreRefused) {
  TempFolder dir;
  std::filesystem::create_directories(dir.path() / "data" / "inner");
  WriteFile(dir.path() / "outside.txt", "secret");
  // Both links lie inside the folder by name but lead out of it on disk, so a check of the path
  // text alone would let them through.
  std::filesystem::create_symlink(dir.path(), dir.path() / "data" / "link-out");
  std::filesystem::create_symlink(dir.path() / "outside.txt", dir.path() / "data" / "file-link-out");
  DataFolder folder(dir.path() / "data");
  // "", "." and "inner/.." name the root itself rather than a file in it, and are refused just
  // like real escapes.
  const char* refused[] = {
      "../outside.txt", "inner/../../outside.txt", "/etc/passwd", "link-out/outside.txt", "file-link-out",
      "", ".", "inner/..", "..",
  };
  for (const char* p : refused) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(folder.Resolve(p).has_value());
    std::string error;
    EXPECT_FALSE(folder.WriteAllText(p, "overwritten", &error));
    std::vector<uint8_t> out;
    EXPECT_FALSE(folder.ReadAllBytes(p, out));
    EXPECT_FALSE(folder.Delete(p));
  }
  // Unchanged text shows that no write or delete reached the outside file, through ".." or through
  // a link.
  EXPECT_EQ(ReadFile(dir.path() / "outside.txt"), "secret");
  std::string withNul("a\0b", 3);
  EXPECT_FALSE(folder.Resolve(withNul).has_value());
  // Inside, even through "..".
  EXPECT_TRUE(folder.Resolve("inner/../x.txt").has_value());
  EXPECT_TRUE(folder.Resolve("./inner/x.txt").has_value());
}

// A child rewrites one file over and over with two different contents and is
// killed mid-run: the file holds one of them whole, never a mix or a part.
TEST(DataFolderTest, KillDuringWritesLeavesAWholeFile) {
  TempFolder dir;
  DataFolder folder(dir.path());
  // Different letters and lengths (262144 and 307200 bytes) make a mixed or cut file match neither
  // string.
  const std::string a(256 * 1024, 'A');
  const std::string b(300 * 1024, 'B');
  ASSERT_TRUE(folder.WriteAllText("state.bin", a));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    // Even rounds write b and odd rounds a, until the kill. A failure leaves through _exit, which
    // skips the destructors of objects copied by fork, dir among them.
    for (int i = 0;; ++i) {
      if (!folder.WriteAllText("state.bin", i % 2 ? a : b)) ::_exit(2);
      char c = 1;
      if (::write(fds[1], &c, 1) != 1) ::_exit(3);
    }
  }
  ::close(fds[1]);
  // Twenty bytes mean twenty finished replacements before the kill. With the parent's write end
  // closed, a child that dies early gives a read of 0 here instead of a hang.
  for (int n = 0; n < 20; ++n) {
    char c;
    ASSERT_EQ(::read(fds[0], &c, 1), 1);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  std::string content = ReadFile(dir.path() / "state.bin");
  EXPECT_TRUE(content == a || content == b) << content.size();
}

TEST(ApplicationDataTest, DefaultFolderFollowsTheEnvironment) {
  // Restores a variable when the test ends. The optional tells an unset variable from an empty
  // one, and the value is copied because setenv may invalidate the pointer getenv gave.
  struct SavedEnv {
    const char* name;
    std::optional<std::string> value;
    explicit SavedEnv(const char* n) : name(n) {
      if (const char* v = std::getenv(n)) value = v;
    }
    ~SavedEnv() {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  } xdg("XDG_DATA_HOME"), home("HOME");

  ::setenv("XDG_DATA_HOME", "/srv/xdg", 1);
  EXPECT_EQ(ApplicationData::DefaultDataPath(), "/srv/xdg/vorn");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/player", 1);
  // A relative XDG_DATA_HOME counts as unset, so the path falls back to HOME.
  EXPECT_EQ(ApplicationData::DefaultDataPath(), "/home/player/.local/share/vorn");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ApplicationData::DefaultDataPath(), "/home/player/.local/share/vorn");

  ApplicationData::ResetForTests();
  EXPECT_EQ(ApplicationData::persistentDataPath(), "/home/player/.local/share/vorn");
  ApplicationData::SetPersistentDataPath("/tmp/elsewhere");
  EXPECT_EQ(ApplicationData::persistentDataPath(), "/tmp/elsewhere");
  EXPECT_EQ(ApplicationData::Folder().Root(), "/tmp/elsewhere");
  // Drops the override so that later tests in this process do not inherit it.
  ApplicationData::ResetForTests();
}

}  // namespace
}  // namespace engine
