/*
 * Formats rows as CSV and puts reports on disk. Both writers go through CreateWhole, which only
 * makes new files, and differ in what a taken name means: one moves on to the next report name,
 * the other to the next partial name before renaming over the target. Errors come back as text,
 * and an empty string means success.
 */
#include "tools/design/ToolCsv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Time.h"

namespace VORN::Tool {

// The prefix goes in before the quoting, so it ends up inside the quotes: =A1,"x" becomes
// "'=A1,""x""". A negative number is prefixed too, -5 becoming '-5.
std::string CsvField(const std::string& text) {
  std::string s = text;
  if (!s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@')) s.insert(0, 1, '\'');
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string CsvText(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
  std::string out = "\xEF\xBB\xBF";
  const auto line = [&out](const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + CsvField(fields[i]);
    out += "\n";
  };
  line(header);
  for (const auto& r : rows) line(r);
  return out;
}

namespace {

// Creates `path`, never an existing file, holding `text`; errors name `shown`.
// `taken` tells that the name exists.
std::string CreateWhole(const std::string& path, const std::string& text, const std::string& shown, bool& taken) {
  taken = false;
  // O_EXCL makes the test for an existing name and the creation one step, so two writers cannot
  // both get the same name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    taken = true;
    return "cannot create " + shown + ": " + std::strerror(errno);
  }
  if (fd < 0) return "cannot create " + shown + ": " + std::strerror(errno);
  size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text, so the loop goes on from `done`; an interrupted call
    // is simply repeated.
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // Copied first, since close and unlink may change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(path.c_str());
      return "cannot write " + shown + ": " + why;
    }
    done += static_cast<size_t>(w);
  }
  if (::close(fd) != 0) return "cannot write " + shown + ": " + std::strerror(errno);
  return {};
}

// Enough for a folder a tool writes into all day; beyond it something is wrong.
constexpr int kMaxSuffix = 10000;

}  // namespace

std::string WriteReportExclusive(const std::string& folder, const std::string& stem, const std::string& ext,
                                 const std::string& text, std::string& path) {
  for (int n = 1; n <= kMaxSuffix; ++n) {
    path = folder + "/" + stem + (n == 1 ? "" : "_" + std::to_string(n)) + ext;
    bool taken = false;
    std::string error = CreateWhole(path, text, path, taken);
    // Only a taken name leads to another try; success and any other error end the search at once.
    if (!taken) return error;
  }
  return "no free name for " + folder + "/" + stem + ext + " up to _" + std::to_string(kMaxSuffix);
}

std::string WriteReportReplacing(const std::string& folder, const std::string& name, const std::string& text,
                                 std::string& path) {
  path = folder + "/" + name;
  // A partial file left by a run that stopped midway is passed over.
  for (int n = 1; n <= kMaxSuffix; ++n) {
    // Kept in the target's own folder because rename does not work across file systems.
    const std::string partial = folder + "/." + name + "." + std::to_string(n) + ".partial";
    bool taken = false;
    const std::string error = CreateWhole(partial, text, path, taken);
    if (taken) continue;
    if (!error.empty()) return error;
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
      const std::string why = std::strerror(errno);
      ::unlink(partial.c_str());
      return "cannot replace " + path + ": " + why;
    }
    return {};
  }
  return "no free partial name for " + path + " up to " + std::to_string(kMaxSuffix);
}

std::string EnsureReportFolder(const std::string& folder) {
  struct stat st {};
  // lstat looks at the name itself; stat would follow a link and the test below could never be
  // true.
  if (::lstat(folder.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return folder + " is a symbolic link, not a folder";
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    return {};
  }
  if (errno != ENOENT) return "cannot read " + folder + ": " + std::strerror(errno);
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    return "cannot make " + folder + ": " + std::strerror(errno);
  return {};
}

std::string ReportStamp() {
  const engine::LocalTime t = engine::Time::LocalNow();
  char text[32];
  // Zero-padded from year down to second, so names sorted as text are also in order of time.
  std::snprintf(text, sizeof text, "%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

}  // namespace VORN::Tool
