#include "tools/design/ToolCsv.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace VORN::Tool {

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

std::string WriteReportExclusive(const std::string& folder, const std::string& stem, const std::string& ext,
                                 const std::string& text, std::string& path) {
  // Enough for a folder a tool writes into all day; beyond it something is wrong.
  constexpr int kMaxSuffix = 10000;
  for (int n = 1; n <= kMaxSuffix; ++n) {
    path = folder + "/" + stem + (n == 1 ? "" : "_" + std::to_string(n)) + ext;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return "cannot create " + path + ": " + std::strerror(errno);
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return "cannot write " + path + ": " + why;
      }
      done += static_cast<size_t>(w);
    }
    if (::close(fd) != 0) return "cannot write " + path + ": " + std::strerror(errno);
    return {};
  }
  return "no free name for " + folder + "/" + stem + ext + " up to _" + std::to_string(kMaxSuffix);
}

}  // namespace VORN::Tool
