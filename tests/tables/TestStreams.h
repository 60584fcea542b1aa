/*
 * Reads test data from the folder VORN_TABLE_STREAMS_DIR: a stream as raw bytes, and a
 * tab-separated listing of the sections and rows expected in it. A file that cannot be opened
 * throws, so a test cannot pass on empty data.
 */
#pragma once
// The patch streams that the independent writer made for these tests, and what
// the loader must keep of them.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vorn::test {

inline std::vector<uint8_t> ReadStream(const std::string& name) {
  // Binary mode, so that section offsets match the bytes on disk.
  std::ifstream in(std::string(VORN_TABLE_STREAMS_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing test stream " + name);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ExpectedTable {
  int position = 0;
  std::string className;
  size_t end = 0;  // first byte after the section
  std::vector<std::vector<std::string>> rows;
};

inline std::vector<ExpectedTable> ReadExpected(const std::string& name) {
  std::ifstream in(std::string(VORN_TABLE_STREAMS_DIR) + "/" + name);
  if (!in) throw std::runtime_error("missing test stream listing " + name);
  std::vector<ExpectedTable> out;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
    // A blank line yields no cells and is skipped.
    if (cells.empty()) continue;
    if (cells[0] == "T") {
      ExpectedTable t;
      t.position = std::stoi(cells[1]);
      t.className = cells[2];
      t.end = std::stoul(cells[3]);
      out.push_back(t);
    } else if (cells[0] == "R") {
      // An R line belongs to the last T line before it; its first cell is only the mark and is
      // left out.
      out.back().rows.emplace_back(cells.begin() + 1, cells.end());
    }
  }
  return out;
}

}  // namespace vorn::test
