#pragma once
// A window refused for the shape of its arguments fails the test that opened
// it, unless the test holds an ExpectedRefusals while it opens on a list the
// window's Open cannot read: then the refusals are kept for it to check.
#include <string>
#include <vector>

namespace vorn::test {

class ExpectedRefusals {
 public:
  ExpectedRefusals();
  ~ExpectedRefusals();
  ExpectedRefusals(const ExpectedRefusals&) = delete;
  ExpectedRefusals& operator=(const ExpectedRefusals&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace vorn::test
