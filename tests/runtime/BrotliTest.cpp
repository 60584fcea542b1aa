/*
 * Checks the Brotli functions from three sides: against the installed brotli command in both
 * directions, against each other, and with streams that must be refused. The command tests
 * exchange files in a scratch directory that the fixture creates and removes around the test, and
 * they are skipped where the command is not installed. The remaining tests work in memory and need
 * only the bomb fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

#include "runtime/Brotli.h"
#include "runtime/Exceptions.h"
#include "tests/support/Fixtures.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Sample() {
  // Text-like bytes with repeats, so the stream uses back references.
  std::mt19937 rng(7);
  std::vector<uint8_t> out;
  // The index picks one of the literal's 16 characters. At each multiple of 97 the comparison is 1
  // and flips the lowest bit, so a 'V' there becomes 'W'. The fixed seed gives the same bytes on
  // every run.
  for (int i = 0; i < 40000; ++i) out.push_back(static_cast<uint8_t>("VORN arena deck "[rng() % 16] ^ (i % 97 == 0)));
  return out;
}

void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary, so it is flushed and closed when this statement ends, before a
  // command opens the file.
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const fs::path& p) {
  // A file that cannot be opened reads as empty, which then shows up as a mismatch with the
  // expected bytes.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BrotliCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("brotli --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "the brotli command is not installed";
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("vorn-brotli-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of the teardown. This also runs
    // after a skip, when dir_ was never set.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // File names in args are relative to dir_. The result is 0 when both cd and brotli succeed.
  int Run(const std::string& args) { return std::system(("cd '" + dir_.string() + "' && brotli " + args).c_str()); }
  fs::path dir_;
};

TEST_F(BrotliCommand, OurStreamsDecodeWithTheCommandAndTheCommandsWithOurs) {
  const std::vector<uint8_t> raw = Sample();
  WriteFile(dir_ / "ours.br", runtime::BrotliCompress(raw));
  ASSERT_EQ(Run("-d -f -o ours.out ours.br"), 0);
  EXPECT_EQ(ReadFile(dir_ / "ours.out"), raw);

  // Each round writes the same names again, so the command needs -f to replace theirs.br.
  for (const char* quality : {"0", "5", "11"}) {
    WriteFile(dir_ / "raw", raw);
    ASSERT_EQ(Run(std::string("-f -q ") + quality + " -o theirs.br raw"), 0);
    EXPECT_EQ(runtime::BrotliDecompress(ReadFile(dir_ / "theirs.br")), raw) << "quality " << quality;
  }
}

TEST(Brotli, RoundTripsEmptyAndSmallInputs) {
  for (const std::string& s : {std::string(), std::string("a"), std::string(100000, 'z')})
    EXPECT_EQ(runtime::BrotliDecompress(runtime::BrotliCompress(Bytes(s))), Bytes(s)) << s.size();
}

TEST(Brotli, RefusesMalformedStreams) {
  const std::vector<uint8_t> good = runtime::BrotliCompress(Sample());
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> trailing = good;
  // The stream before the extra byte is complete, so the decoder must also insist that its input
  // is used up.
  trailing.push_back(0);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}}, {"truncated", truncated}, {"trailing byte", trailing}, {"garbage", Bytes("\xff\xff\xff\xffnot brotli")}};
  for (const auto& [name, bytes] : cases)
    EXPECT_THROW(runtime::BrotliDecompress(bytes), runtime::InvalidDataException) << name;
}

TEST(Brotli, ABombIsRefusedAtTheCapAndAStreamAtTheCapIsKept) {
  // 809 bytes that expand to 1 GiB of zeros.
  const std::string bomb = vorn::test::ReadFixture("runtime/zeros-1GiB.br");
  // No cap is passed, so it is the default one that has to stop this.
  EXPECT_THROW(runtime::BrotliDecompress(Bytes(bomb)), runtime::InvalidDataException);

  const std::vector<uint8_t> packed = runtime::BrotliCompress(std::vector<uint8_t>(1000, 1));
  // The cap is inclusive: 1000 bytes fit a cap of 1000 and fail at 999.
  EXPECT_EQ(runtime::BrotliDecompress(packed, 1000).size(), 1000u);
  EXPECT_THROW(runtime::BrotliDecompress(packed, 999), runtime::InvalidDataException);
}

}  // namespace
