/*
 * Turns caller-supplied paths into paths inside one root folder and does whole-file reads, writes
 * and deletes there through the C++ file library and POSIX calls. File operations go through
 * Resolve first and give up if it returns nothing. The process-wide folder is an optional path
 * guarded by one mutex: it is taken from the environment on first use and kept until it is set or
 * reset.
 */
#include "engine/storage/ApplicationData.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
}

// Compares whole components, so "/data/app" does not contain "/data/apple", as a text prefix test
// would claim. Both paths should already be normalised, since ".." is compared like any other
// name.
bool IsWithin(const fs::path& root, const fs::path& candidate) {
  auto r = root.begin(), c = candidate.begin();
  for (; r != root.end(); ++r, ++c) {
    if (r->empty()) continue;  // trailing separator
    if (c == candidate.end() || *r != *c) return false;
  }
  return true;
}

// A rename or unlink changes the directory's own data, so the directory needs an fsync for the
// change to survive a power loss.
bool SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::mutex& PathMutex() {
  static std::mutex m;
  return m;
}

std::optional<fs::path>& ConfiguredPath() {
  static std::optional<fs::path> p;
  return p;
}

}  // namespace

std::optional<fs::path> DataFolder::Resolve(std::string_view path) const {
  // An embedded NUL is refused because calls that take c_str() would cut the path there and reach
  // a different file from the one checked.
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(root_, ec), ec);
  if (ec) return std::nullopt;
  fs::path p(path);
  fs::path full = p.is_absolute() ? p : root / p;
  // Lexically first ("a/../../x"), then with links resolved for the parts that exist.
  fs::path lexical = full.lexically_normal();
  // With root "/d", "a/../../x" becomes "/x" and is refused here. The root itself is refused too,
  // as it cannot be a file.
  if (!IsWithin(root, lexical) || lexical == root) return std::nullopt;
  fs::path real = fs::weakly_canonical(lexical, ec);
  // Checked again because a link inside the root may point elsewhere.
  if (ec || !IsWithin(root, real) || real == root) return std::nullopt;
  return real;
}

bool DataFolder::Exists(std::string_view path) const {
  auto full = Resolve(path);
  std::error_code ec;
  return full && fs::is_regular_file(*full, ec);
}

bool DataFolder::ReadAllBytes(std::string_view path, std::vector<uint8_t>& out, std::string* error) const {
  auto full = Resolve(path);
  if (!full) {
    SetError(error, "path \"" + std::string(path) + "\" is outside the data folder");
    return false;
  }
  std::ifstream in(*full, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open \"" + full->string() + "\": " + std::strerror(errno));
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    SetError(error, "cannot read \"" + full->string() + "\"");
    return false;
  }
  // The caller's buffer is replaced only after the whole read succeeded, so a failure leaves it as
  // it was.
  out = std::move(bytes);
  return true;
}

bool DataFolder::ReadAllText(std::string_view path, std::string& out, std::string* error) const {
  std::vector<uint8_t> bytes;
  if (!ReadAllBytes(path, bytes, error)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool DataFolder::WriteAllBytes(std::string_view path, std::span<const uint8_t> bytes, std::string* error) const {
  auto full = Resolve(path);
  if (!full) {
    SetError(error, "path \"" + std::string(path) + "\" is outside the data folder");
    return false;
  }
  std::error_code ec;
  fs::create_directories(full->parent_path(), ec);
  if (ec) {
    SetError(error, "cannot create \"" + full->parent_path().string() + "\": " + ec.message());
    return false;
  }
  static std::atomic<uint64_t> counter{0};
  // Being in the same folder keeps the rename within one file system; process id and counter keep
  // concurrent writers from sharing a name.
  fs::path temp = full->parent_path() /
                  ("." + full->filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1)));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    SetError(error, "cannot create \"" + temp.string() + "\": " + std::strerror(errno));
    return false;
  }
  const uint8_t* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  // A call may take fewer bytes than asked, so the loop advances by what was written. A signal
  // that arrives before any byte is written gives EINTR, and the call is repeated.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The reason is saved before close and unlink can overwrite errno.
  std::string reason = ok ? "" : std::strerror(errno);
  // The sync must come before the rename; otherwise a crash could leave the target name on content
  // not yet on disk.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (ok && ::rename(temp.c_str(), full->c_str()) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    SetError(error, "cannot write \"" + full->string() + "\": " + reason);
    return false;
  }
  SyncDirectory(full->parent_path());
  return true;
}

bool DataFolder::WriteAllText(std::string_view path, std::string_view text, std::string* error) const {
  return WriteAllBytes(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                       error);
}

bool DataFolder::Delete(std::string_view path, std::string* error) const {
  auto full = Resolve(path);
  if (!full) {
    SetError(error, "path \"" + std::string(path) + "\" is outside the data folder");
    return false;
  }
  if (::unlink(full->c_str()) != 0 && errno != ENOENT) {
    SetError(error, "cannot delete \"" + full->string() + "\": " + std::strerror(errno));
    return false;
  }
  SyncDirectory(full->parent_path());
  return true;
}

fs::path ApplicationData::DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is passed over, as is an unset or empty one.
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "vorn";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "share" / "vorn";
  return fs::current_path() / "vorn-data";
}

fs::path ApplicationData::persistentDataPath() {
  std::lock_guard lock(PathMutex());
  if (!ConfiguredPath()) ConfiguredPath() = DefaultDataPath();
  return *ConfiguredPath();
}

void ApplicationData::SetPersistentDataPath(fs::path path) {
  std::lock_guard lock(PathMutex());
  ConfiguredPath() = std::move(path);
}

void ApplicationData::ResetForTests() {
  std::lock_guard lock(PathMutex());
  ConfiguredPath().reset();
}

}  // namespace engine
