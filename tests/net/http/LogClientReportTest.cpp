// The login server's client error report: which texts travel compressed,
// and at which Brotli settings, checked against independent decoders.
#include <gtest/gtest.h>

#include <brotli/decode.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "messages/c2ls/Service_generated.h"
#include "messages/common/Codec.h"
#include "net/http/LogClientReport.h"

namespace VORN::NetPacket {
namespace {

// Decodes in process with the Brotli library. The output is limited to 64 KiB, and a longer text
// comes back as "<invalid>", just like a damaged stream.
std::string Inflate(std::span<const uint8_t> data) {
  std::string out(1 << 16, '\0');
  // Passed in as the buffer's capacity and changed by the decoder to the number of bytes written,
  // which is why the string is resized to it afterwards.
  size_t size = out.size();
  if (BrotliDecoderDecompress(data.size(), data.data(), &size, reinterpret_cast<uint8_t*>(out.data())) !=
      BROTLI_DECODER_RESULT_SUCCESS) {
    return "<invalid>";
  }
  out.resize(size);
  return out;
}

// Decompresses with the brotli command line tool, an independent decoder.
std::string InflateWithCommand(std::span<const uint8_t> data) {
  // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/vorn_brotliXXXXXX";
  if (mkdtemp(dir) == nullptr) return "<no temp dir>";
  const std::string in = std::string(dir) + "/in.br";
  const std::string out = std::string(dir) + "/out.txt";
  // The temporary stream closes at the end of this statement, so the data is on disk before the
  // command opens the file.
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                            static_cast<std::streamsize>(data.size()));
  const std::string cmd = "brotli -d -f -o '" + out + "' '" + in + "'";
  const int rc = std::system(cmd.c_str());
  std::ifstream f(out, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  std::remove(in.c_str());
  std::remove(out.c_str());
  // rmdir removes only an empty directory, so both files have to go first.
  rmdir(dir);
  return rc == 0 ? text : "<brotli failed>";
}

TEST(LogClientReport, ThresholdIs100Utf8Bytes) {
  // 97 ASCII bytes and one two-byte character: 99 bytes, 98 characters
  const std::string t99 = std::string(97, 'a') + "\xc3\xa9";
  // This is 100 bytes but only 99 characters, so a threshold that counted characters would leave
  // it uncompressed.
  const std::string t100 = t99 + "b";
  const auto below = C2LS::MakeLogClientReport("T", t99, std::nullopt);
  EXPECT_FALSE(below.IsComp);
  EXPECT_EQ(std::string(below.Log.begin(), below.Log.end()), t99);
  const auto at = C2LS::MakeLogClientReport("T", t100, std::nullopt);
  EXPECT_TRUE(at.IsComp);
  EXPECT_EQ(Inflate(at.Log.Items()), t100);
  EXPECT_EQ(InflateWithCommand(at.Log.Items()), t100);
}

// The brotli command's stream of `text` with the given arguments.
std::vector<uint8_t> DeflateWithCommand(const std::string& text, const std::string& args) {
  char dir[] = "/tmp/vorn_brotliXXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  const std::string in = std::string(dir) + "/in.txt";
  const std::string out = std::string(dir) + "/out.br";
  std::ofstream(in, std::ios::binary) << text;
  const int rc = std::system(("brotli " + args + " -f -o '" + out + "' '" + in + "'").c_str());
  std::ifstream f(out, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  std::remove(in.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  // A failed command gives an empty vector. No valid stream is empty, so the caller can tell the
  // two apart.
  return rc == 0 ? bytes : std::vector<uint8_t>{};
}

TEST(LogClientReport, BothTextsArePackedAtQuality5WithA22BitWindow) {
  if (std::system("brotli --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "the brotli command is not installed";
  std::string text;
  // The map number jumps about instead of rising, for example i = 3 gives 111 % 101 = 10, which
  // keeps the lines from being plain repeats.
  for (int i = 0; i < 400; ++i) text += "MonsterErr map " + std::to_string(i * 37 % 101) + " pawn " + std::to_string(i) + "\n";
  const auto r = C2LS::MakeLogClientReport("MonsterErr", text, text);
  ASSERT_TRUE(r.IsComp);
  const auto expected = DeflateWithCommand(text, "-q 5 -w 22");
  ASSERT_FALSE(expected.empty());
  // Streams are compared byte for byte, which needs the installed command and the linked library
  // to encode alike. Decoding alone would not reveal the quality or the window used.
  EXPECT_EQ(r.Log.Items(), expected);
  EXPECT_EQ(r.Except.Items(), expected);
  EXPECT_NE(r.Log.Items(), DeflateWithCommand(text, "-q 11 -w 22")) << "the sample tells the qualities apart";
}

TEST(LogClientReport, ExceptionTextIsAlwaysCompressed) {
  const auto r = C2LS::MakeLogClientReport("CHAT", std::string("HResult:5"), std::string("x"));
  // IsComp describes the log text alone: its 9 bytes stay plain although the one-byte exception
  // text is compressed.
  EXPECT_FALSE(r.IsComp);
  EXPECT_EQ(InflateWithCommand(r.Except.Items()), "x");
  EXPECT_EQ(std::string(r.Log.begin(), r.Log.end()), "HResult:5");
}

TEST(LogClientReport, NoTextsStillWritesBothVectors) {
  // A missing text and an empty one must give the same report.
  for (const auto& text : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const auto r = C2LS::MakeLogClientReport("MonsterErr", text, text);
    // Null and empty are different states here: a null vector would be left out of the encoded
    // table, while an empty one is written with length zero.
    EXPECT_FALSE(r.Log.IsNull());
    EXPECT_TRUE(r.Log.empty());
    EXPECT_FALSE(r.Except.IsNull());
    EXPECT_FALSE(r.IsComp);
    const auto bytes = EncodeToVector(r);
    // GetRoot reads in place, so `bytes` must outlive the table pointer.
    const auto* t = flatbuffers::GetRoot<C2LS::sNetSend_LogClient>(bytes.data());
    ASSERT_NE(t->Log(), nullptr);
    ASSERT_NE(t->Except(), nullptr);
    EXPECT_EQ(t->Log()->size(), 0u);
  }
}

}  // namespace
}  // namespace VORN::NetPacket
