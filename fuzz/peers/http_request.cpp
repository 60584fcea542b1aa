// Arbitrary bytes as requests to the test HTTPS server, fed whole and in
// pieces of the first byte's size: no crash, every refusal a 4xx/5xx, every
// request taken well-formed and within bounds, and the same request either
// way whenever both readings take one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/fixtures/peers/HttpRequestParser.h"

namespace {

using vorn::test::HttpParseLimits;
using vorn::test::HttpRequest;
using vorn::test::HttpRequestParser;

// Small bounds, so the fuzzer reaches them.
constexpr HttpParseLimits kLimits{256, 1024, 8, 2048};

struct Reading {
  std::vector<HttpRequest> requests;
  bool refused = false;
};

void Check(const HttpRequest& r) {
  if (r.method.empty() || r.path.empty() || r.path[0] != '/') __builtin_trap();
  if (r.headers.size() > kLimits.maxHeaderCount || r.body.size() > kLimits.maxBodyBytes) __builtin_trap();
}

Reading Read(const std::string& input, size_t piece) {
  Reading out;
  HttpRequestParser parser(kLimits);
  std::string data;
  size_t fed = 0;
  for (int guard = 0; guard < 100000; ++guard) {
    auto status = parser.Parse(data);
    if (status == HttpRequestParser::Status::Refused) {
      if (parser.status() < 400 || parser.status() > 599) __builtin_trap();
      out.refused = true;
      return out;
    }
    if (status == HttpRequestParser::Status::Done) {
      if (parser.Parse(data) != HttpRequestParser::Status::Done) __builtin_trap();
      Check(parser.request());
      out.requests.push_back(parser.TakeRequest());
      parser.Reset();
      continue;
    }
    (void)parser.TakeContinue();
    if (fed >= input.size()) return out;
    const size_t n = std::min(piece, input.size() - fed);
    data.append(input, fed, n);
    fed += n;
  }
  __builtin_trap();  // a parser that neither takes bytes nor ends
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 17;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Reading whole = Read(input, input.size() + 1);
  const Reading pieces = Read(input, piece);
  const size_t both = std::min(whole.requests.size(), pieces.requests.size());
  for (size_t i = 0; i < both; ++i) {
    const auto& a = whole.requests[i];
    const auto& b = pieces.requests[i];
    if (a.method != b.method || a.path != b.path || a.headers != b.headers || a.body != b.body) __builtin_trap();
  }
  return 0;
}
