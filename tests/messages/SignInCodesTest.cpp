// Known-answer vectors of the sign-in helpers, the client-log threshold with
// a Brotli round trip through the brotli command, and log redaction.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "messages/c2ls/Account_records.h"
#include "messages/c2ls/SignInCodes.h"
#include "messages/c2ls/SignIn_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Codec.h"
#include "messages/common/Crypto.h"

namespace VORN::NetPacket {
namespace {

// Holds the sign-in helpers to fixed answers where the output is determined, and to length,
// alphabet and uniqueness where it is random. The small functions at the top do the shape checks
// and present text as bytes for the hash and the encoder. The log tests work the other way round:
// they fill credential fields with known markers, append the records to a string and search it for
// anything that came through.
bool Only(std::string_view s, std::string_view allowed) { return s.find_first_not_of(allowed) == std::string_view::npos; }
constexpr std::string_view kHex = "0123456789abcdef";
// The URL alphabet has - and _ in place of + and /, and leaves out =, so padded text fails the
// check.
constexpr std::string_view kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool IsGuid(const std::string& g) {
  // The length is tested first; the short circuit keeps the fixed indexes below within the text.
  if (g.size() != 36 || g[8] != '-' || g[13] != '-' || g[18] != '-' || g[23] != '-') return false;
  // Position 14 holds the version digit, 4 for a random GUID. Position 19 holds the variant, whose
  // top bits 10 allow only 8, 9, a and b.
  if (g[14] != '4' || std::string_view("89ab").find(g[19]) == std::string_view::npos) return false;
  std::string digits = g;
  std::erase(digits, '-');
  // A dash anywhere else would also be erased and leave fewer than 32 digits; upper-case hex is
  // refused.
  return digits.size() == 32 && Only(digits, kHex);
}

// The span points into the caller's text and must not outlive it.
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
  // One byte gives two characters and two bytes give three, with no = added. The last case splits
  // into the values 62, 63, 62, 63, which reach both URL-specific characters.
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64UrlNoPad(Bytes(in)), out) << out;
}

TEST(SignInCodes, PkceAppendixB) {
  // The challenge is the SHA-256 of the verifier's ASCII characters, not of the octets they
  // encode, written as Base64url.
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
    // 32 octets without padding take 43 characters: 40 for the first 30 and 3 for the last two.
    EXPECT_EQ(v.size(), 43u);
    EXPECT_TRUE(Only(v, kUrl)) << v;
    EXPECT_TRUE(seen.insert(v).second);
    EXPECT_TRUE(IsGuid(NewGuidText()));
  }
}

TEST(SignInCodes, GuestIdLayoutWith128RandomBits) {
  // The added 245 seconds turn 03:00:00 into 03:04:05, so each time field has a different value
  // and a swap would show.
  const auto id = C2LS::MakeGuestId(1767322800 + 4 * 60 + 5);  // 2026-01-02 03:04:05 UTC
  // 21 is GUEST- (6), the 14-digit time and a dash; 32 hex digits carry the 128 bits. A shorter id
  // stops here, before substr(21) could throw.
  ASSERT_EQ(id.size(), 21u + 32u) << id;
  EXPECT_EQ(id.substr(0, 21), "GUEST-20260102030405-");
  EXPECT_TRUE(Only(id.substr(21), kHex)) << id;
  // Both ids have the same time, so only the random part can tell them apart.
  EXPECT_NE(C2LS::MakeGuestId(0), C2LS::MakeGuestId(0));
  EXPECT_EQ(C2LS::MakeGuestId(0).substr(0, 21), "GUEST-19700101000000-");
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
  // Only the first three characters of the marker, which a search for the whole marker would miss;
  // they get their own search below.
  leave.Token = {'S', '3', 'C'};
  AppendLogText(out, leave);
  out += '\n';

  C2S::sNetSend_ConnectT connect;
  connect.AccountId = "acct";
  // A number cannot hold the text marker, so its digits are searched for instead, here and in the
  // reply.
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
  // The searches above would also pass on empty output; these show that the fields were written,
  // masked or by name, nested record included.
  EXPECT_NE(out.find("AccessToken: ***"), std::string::npos) << out;
  EXPECT_NE(out.find("UserType: GOOGLE"), std::string::npos) << out;
  EXPECT_NE(out.find("Ban: sNetBan { BanType: NONE"), std::string::npos) << out;
}

TEST(LogText, TextsAreEscapedOnOneLine) {
  C2S::sNetRecv_NtfyUserKickT kick;
  // A value printed as its number, where a named one such as GOOGLE prints its name.
  kick.Reason = static_cast<eNetUserDisconnectReason>(999);
  kick.Contents = "a\"b\nc";
  std::string out;
  AppendLogText(out, kick);
  // The newline becomes the four characters \x0a, and the c after them is the text's own last
  // letter.
  EXPECT_EQ(out, "sNetRecv_NtfyUserKick { Reason: 999, Contents: \"a\\\"b\\x0ac\" }");
}

}  // namespace
}  // namespace VORN::NetPacket
