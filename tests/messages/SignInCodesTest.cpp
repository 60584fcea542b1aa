// Known-answer vectors of the sign-in helpers, the client-log threshold with
// a Brotli round trip through the brotli command, and log redaction.
#include <gtest/gtest.h>

#include <brotli/decode.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "messages/c2ls/Account_records.h"
#include "messages/c2ls/LogClientReport.h"
#include "messages/c2ls/SignInCodes.h"
#include "messages/c2ls/SignIn_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Codec.h"
#include "messages/common/Crypto.h"

namespace VORN::NetPacket {
namespace {

bool Only(std::string_view s, std::string_view allowed) { return s.find_first_not_of(allowed) == std::string_view::npos; }
constexpr std::string_view kHex = "0123456789abcdef";
constexpr std::string_view kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool IsGuid(const std::string& g) {
  if (g.size() != 36 || g[8] != '-' || g[13] != '-' || g[18] != '-' || g[23] != '-') return false;
  if (g[14] != '4' || std::string_view("89ab").find(g[19]) == std::string_view::npos) return false;
  std::string digits = g;
  std::erase(digits, '-');
  return digits.size() == 32 && Only(digits, kHex);
}

std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(SignInCodes, Sha256Abc) {
  EXPECT_EQ(HexLower(Sha256(Bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HexLower(Sha256(Bytes(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(SignInCodes, Base64UrlVectors) {
  // RFC 4648 section 10, padding removed
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"},
      {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\xbf", 3), "-_-_"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64UrlNoPad(Bytes(in)), out) << out;
}

TEST(SignInCodes, PkceAppendixB) {
  EXPECT_EQ(C2LS::GenerateCodeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // the appendix's verifier is the Base64url of these 32 octets
  const std::vector<uint8_t> octets = {116, 24, 223, 180, 151, 153, 224, 37, 79, 250, 96, 125, 216, 173, 187, 186,
                                       22, 212, 37, 77, 105, 214, 191, 240, 91, 88, 5, 88, 83, 132, 141, 121};
  EXPECT_EQ(Base64UrlNoPad(octets), "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
}

TEST(SignInCodes, FreshVerifiersAndStates) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const auto v = C2LS::GenerateCodeVerifier();
    EXPECT_EQ(v.size(), 43u);
    EXPECT_TRUE(Only(v, kUrl)) << v;
    EXPECT_TRUE(seen.insert(v).second);
    EXPECT_TRUE(IsGuid(NewGuidText()));
  }
}

TEST(SignInCodes, GuestIdLayoutWith128RandomBits) {
  const auto id = C2LS::MakeGuestId(1767322800 + 4 * 60 + 5);  // 2026-01-02 03:04:05 UTC
  ASSERT_EQ(id.size(), 21u + 32u) << id;
  EXPECT_EQ(id.substr(0, 21), "GUEST-20260102030405-");
  EXPECT_TRUE(Only(id.substr(21), kHex)) << id;
  EXPECT_NE(C2LS::MakeGuestId(0), C2LS::MakeGuestId(0));
  EXPECT_EQ(C2LS::MakeGuestId(0).substr(0, 21), "GUEST-19700101000000-");
}

std::string Inflate(std::span<const uint8_t> data) {
  std::string out(1 << 16, '\0');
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
  char dir[] = "/tmp/vorn_brotliXXXXXX";
  if (mkdtemp(dir) == nullptr) return "<no temp dir>";
  const std::string in = std::string(dir) + "/in.br";
  const std::string out = std::string(dir) + "/out.txt";
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                            static_cast<std::streamsize>(data.size()));
  const std::string cmd = "brotli -d -f -o '" + out + "' '" + in + "'";
  const int rc = std::system(cmd.c_str());
  std::ifstream f(out, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  std::remove(in.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  return rc == 0 ? text : "<brotli failed>";
}

TEST(LogClientReport, ThresholdIs100Utf8Bytes) {
  // 97 ASCII bytes and one two-byte character: 99 bytes, 98 characters
  const std::string t99 = std::string(97, 'a') + "\xc3\xa9";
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
  return rc == 0 ? bytes : std::vector<uint8_t>{};
}

TEST(LogClientReport, BothTextsArePackedAtQuality5WithA22BitWindow) {
  if (std::system("brotli --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "the brotli command is not installed";
  std::string text;
  for (int i = 0; i < 400; ++i) text += "MonsterErr map " + std::to_string(i * 37 % 101) + " pawn " + std::to_string(i) + "\n";
  const auto r = C2LS::MakeLogClientReport("MonsterErr", text, text);
  ASSERT_TRUE(r.IsComp);
  const auto expected = DeflateWithCommand(text, "-q 5 -w 22");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(r.Log.Items(), expected);
  EXPECT_EQ(r.Except.Items(), expected);
  EXPECT_NE(r.Log.Items(), DeflateWithCommand(text, "-q 11 -w 22")) << "the sample tells the qualities apart";
}

TEST(LogClientReport, ExceptionTextIsAlwaysCompressed) {
  const auto r = C2LS::MakeLogClientReport("CHAT", std::string("HResult:5"), std::string("x"));
  EXPECT_FALSE(r.IsComp);
  EXPECT_EQ(InflateWithCommand(r.Except.Items()), "x");
  EXPECT_EQ(std::string(r.Log.begin(), r.Log.end()), "HResult:5");
}

TEST(LogClientReport, NoTextsStillWritesBothVectors) {
  for (const auto& text : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const auto r = C2LS::MakeLogClientReport("MonsterErr", text, text);
    EXPECT_FALSE(r.Log.IsNull());
    EXPECT_TRUE(r.Log.empty());
    EXPECT_FALSE(r.Except.IsNull());
    EXPECT_FALSE(r.IsComp);
    const auto bytes = EncodeToVector(r);
    const auto* t = flatbuffers::GetRoot<C2LS::sNetSend_LogClient>(bytes.data());
    ASSERT_NE(t->Log(), nullptr);
    ASSERT_NE(t->Except(), nullptr);
    EXPECT_EQ(t->Log()->size(), 0u);
  }
}

TEST(LogText, CredentialsNeverReachTheText) {
  const std::string secret = "S3CR3T";
  std::string out;

  C2LS::sNetSend_Login_IDT login;
  login.UserType = eNetSNSAccessType::GOOGLE;
  login.UserId = "user-1";
  login.AuthCode = secret;
  login.AccessToken = secret;
  login.IdToken = secret;
  login.Pwd = secret;
  login.Email = "a@b.c";
  AppendLogText(out, login);
  out += '\n';

  C2LS::sNetSend_LeaveT leave;
  leave.Pwd = secret;
  leave.Token = {'S', '3', 'C'};
  AppendLogText(out, leave);
  out += '\n';

  C2S::sNetSend_ConnectT connect;
  connect.AccountId = "acct";
  connect.ConnectKey = 987654321;
  connect.DeviceUid = secret;
  AppendLogText(out, connect);
  out += '\n';

  C2S::sNetSend_CheckAuthT auth;
  auth.AuthKey = secret;
  AppendLogText(out, auth);
  out += '\n';

  C2S::sNetRecv_CheckAuthT reply;
  reply.ConnectKey = 987654321;
  AppendLogText(out, reply);
  out += '\n';

  C2LS::sNetRecv_Login_IDT result;
  result.AuthToken = secret;
  result.FirebaseCustomToken = secret;
  result.Ban = std::make_shared<sNetBanT>();
  AppendLogText(out, result);

  EXPECT_EQ(out.find(secret), std::string::npos) << out;
  EXPECT_EQ(out.find("987654321"), std::string::npos) << out;
  EXPECT_EQ(out.find("S3C"), std::string::npos) << out;
  EXPECT_EQ(out.find("user-1"), std::string::npos) << out;  // may be a guest id
  C2LS::sNetSend_TokenT token;
  token.UserId = "acct-9";
  token.Authkey = secret;
  std::string tokenText;
  AppendLogText(tokenText, token);
  EXPECT_EQ(tokenText, "sNetSend_Token { UserId: ***, Authkey: *** }");
  EXPECT_NE(out.find("AccessToken: ***"), std::string::npos) << out;
  EXPECT_NE(out.find("UserType: GOOGLE"), std::string::npos) << out;
  EXPECT_NE(out.find("Ban: sNetBan { BanType: NONE"), std::string::npos) << out;
}

TEST(LogText, TextsAreEscapedOnOneLine) {
  C2S::sNetRecv_NtfyUserKickT kick;
  kick.Reason = static_cast<eNetUserDisconnectReason>(999);
  kick.Contents = "a\"b\nc";
  std::string out;
  AppendLogText(out, kick);
  EXPECT_EQ(out, "sNetRecv_NtfyUserKick { Reason: 999, Contents: \"a\\\"b\\x0ac\" }");
}

}  // namespace
}  // namespace VORN::NetPacket
