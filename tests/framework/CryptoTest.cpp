// The primitives against their published test vectors.
#include "framework/detail/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Base64.h"

using namespace Arvelin::detail;

namespace {

// Turns each pair of hex digits into one byte. The loop needs two digits left, so an odd last
// digit is dropped: "abc" gives the single byte 0xab. std::stoi throws if a pair does not start
// with a hex digit.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

}  // namespace

TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
  struct Case {
    std::string password, salt;
    int iterations;
    size_t length;
    const char* hex;
  };
  // The lengths cover more than one block of the underlying 20-byte hash: 25 bytes need a second
  // block, cut after five. The last case gives its string lengths explicitly, because a plain
  // literal would end at the embedded zero byte.
  const std::vector<Case> cases{
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToHexLower(Pbkdf2HmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, c.length)), c.hex)
        << c.password << " " << c.iterations;
  }
  // Asking for 48 bytes reads one continuous output: its first 20 are the 20-byte result.
  const Bytes long48 = Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 2, 48);
  // 48 bytes span three hash blocks (20 + 20 + 8), so a longer request must extend the shorter
  // result and not change it.
  EXPECT_EQ(ToHexLower(std::span<const uint8_t>(long48).first(20)), "ea600e44311f192490414fa62d3027f05da0c066");
}

TEST(Crypto, Aes256CbcMatchesSp800_38a) {
  // NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt and F.2.6 Decrypt.
  const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string cipher =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
  // The false turns padding off. The input is exactly four blocks of 16 bytes, so the output has
  // the same 64 bytes as the published vector.
  EXPECT_EQ(ToHexLower(AesCbcEncrypt(key, iv, plain, false)), cipher);
  auto back = AesCbcDecrypt(key, iv, FromHex(cipher), false);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, plain);

  // With PKCS#7 a whole extra block of padding follows the same blocks.
  const Bytes padded = AesCbcEncrypt(key, iv, plain);
  // Input that already fills its blocks still gains one of padding, 64 + 16 = 80, so that
  // decryption can always tell padding from data.
  ASSERT_EQ(padded.size(), 80u);
  // In CBC a block depends only on those before it, so the extra block at the end leaves the first
  // 64 bytes unchanged.
  EXPECT_EQ(ToHexLower(std::span<const uint8_t>(padded).first(64)), cipher);
  EXPECT_EQ(AesCbcDecrypt(key, iv, padded), plain);
}

// The two directions report failure differently. Encryption throws on a wrong key, IV or input
// length, while decryption returns an empty optional, which callers have to test before using the
// result.
TEST(Crypto, AesFailuresAreAnswers) {
  const Bytes key(32, 7), iv(16, 1);
  EXPECT_THROW(AesCbcEncrypt(Bytes(31, 0), iv, AsBytes("x")), std::runtime_error);
  EXPECT_THROW(AesCbcEncrypt(key, Bytes(15, 0), AsBytes("x")), std::runtime_error);
  EXPECT_THROW(AesCbcEncrypt(key, iv, AsBytes("not whole"), false), std::runtime_error);
  // Ten bytes of text are padded to one block of 16, so taking the first 15 leaves no whole block.
  Bytes cipher = AesCbcEncrypt(key, iv, AsBytes("short text"));
  EXPECT_FALSE(AesCbcDecrypt(key, iv, std::span<const uint8_t>(cipher).first(15)));  // not whole blocks
  EXPECT_FALSE(AesCbcDecrypt(key, iv, Bytes{}));
  // Changing one cipher byte garbles the whole decrypted block, its padding included. Key and IV
  // are fixed, so the outcome is the same on every run.
  cipher.back() ^= 0x5A;  // the padding no longer checks
  EXPECT_FALSE(AesCbcDecrypt(key, iv, cipher));
  EXPECT_FALSE(AesCbcDecrypt(Bytes(5, 0), iv, cipher));
  // Key sizes 16 and 24 work too.
  for (size_t size : {16u, 24u}) {
    const Bytes k(size, 3);
    EXPECT_EQ(AesCbcDecrypt(k, iv, AesCbcEncrypt(k, iv, AsBytes("abc"))), Bytes({'a', 'b', 'c'}));
  }
}

// The last two inputs are 62 and 80 bytes long. With the padding and length that MD5 appends, both
// need a second 64-byte block, which the shorter ones do not.
TEST(Crypto, Md5MatchesRfc1321) {
  const std::vector<std::pair<std::string, const char*>> cases{
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, hex] : cases) EXPECT_EQ(ToHexLower(Md5(AsBytes(text))), hex) << text;
}

TEST(Crypto, Sha256AndBase64MatchTheirRfcs) {
  EXPECT_EQ(ToHexLower(Sha256(AsBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // RFC 4648 section 10.
  const std::vector<std::pair<std::string, const char*>> cases{
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  // Lengths 0 to 6 cover each remainder by three, and so two, one and no padding signs.
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(runtime::ToBase64(AsBytes(text)), encoded);
    const auto back = runtime::FromBase64(encoded);
    EXPECT_EQ(std::string(back.begin(), back.end()), text);
  }
}

TEST(Crypto, RandomBytesDiffer) {
  EXPECT_EQ(RandomBytes(0).size(), 0u);
  // Two independent draws of 32 bytes could be equal only with a chance of 1 in 2^256, so this
  // does not fail by luck.
  EXPECT_NE(RandomBytes(32), RandomBytes(32));
}
