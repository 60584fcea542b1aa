#pragma once
// Paths and readers for files under tests/fixtures/.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::test {

inline std::string FixturePath(const std::string& relative) {
  return std::string(VORN_FIXTURES_DIR) + "/" + relative;
}

inline std::string ReadFixture(const std::string& relative) {
  std::ifstream in(FixturePath(relative), std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture: " + relative);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Lines of a text fixture, without line ends; '#' lines and blank lines skipped.
inline std::vector<std::string> FixtureLines(const std::string& relative) {
  std::istringstream in(ReadFixture(relative));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace vorn::test
