/*
 * Exercises an enciphered key-value layer on top of engine::PlayerPrefs, and file encryption with
 * FileSecurity. An entry is stored under MakeHash(key + SaltForKey()), and its text is
 * Encrypt(value + MakeHash(value)), so a read can check the digest before returning the value. The
 * tests write through one layer and look through the other: golden rows pin the exact stored text,
 * and altered rows placed directly in PlayerPrefs must read as missing. Key material and the open
 * store are static state shared by all tests, so the fixture installs them before each test and
 * resets them afterwards.
 */
#include "framework/SecurityPlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/storage/PlayerPrefs.h"
#include "framework/FileSecurity.h"
#include "framework/detail/Crypto.h"
#include "runtime/Base64.h"
#include "tests/framework/TempDir.h"
#include "tests/support/Fixtures.h"

using vorn::test::SplitTabs;

using Utility::FileSecurity;
using Utility::SecurityKeyMaterial;
using Utility::SecurityPlayerPrefs;
using vorn::test::FixtureLines;
using vorn::test::FixturePath;
using vorn::test::ReadFixture;

namespace {

// Reads name and value pairs separated by a tab; a repeated name keeps its last value. Callers
// look names up with at(), so a name absent from the fixture throws and fails the test instead of
// supplying an empty passphrase. Each line needs two fields because they are indexed without a
// check.
std::map<std::string, std::string> Material() {
  std::map<std::string, std::string> out;
  for (const auto& line : FixtureLines("framework/prefs/material.txt")) {
    const auto parts = SplitTabs(line);
    out[parts[0]] = parts[1];
  }
  return out;
}

// One golden row: the key and value as a caller sees them, then the key and text expected in
// PlayerPrefs.
struct Entry {
  std::string key, value, storeKey, storeValue;
};

// The four columns are taken by position, so their order in the fixture matters. The tests also
// depend on some rows: "Int", "Bool" and "EMAIL" must exist, and the first row must have a
// non-empty value, because the tampering test first checks that it reads back intact.
std::vector<Entry> Entries() {
  std::vector<Entry> out;
  for (const auto& line : FixtureLines("framework/prefs/entries.txt")) {
    const auto p = SplitTabs(line);
    out.push_back({p[0], p[1], p[2], p[3]});
  }
  return out;
}

// Gives each test its own store file in a temporary directory and the fixture's key material,
// without which the golden texts could not match.
class SecurityPlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::Open(dir_.path() / "prefs.sqlite3");
    const auto m = Material();
    SecurityKeyMaterial material;
    material.keySuffixPassphrase = m.at("suffix");
    material.cipherPassphrase = m.at("cipher");
    // Sixteen hex digits fill eight bytes: byte i comes from the two characters at 2 * i, so byte
    // 7 uses characters 14 and 15. A pair such as "1f" becomes 31.
    for (size_t i = 0; i < 8; ++i) material.salt[i] = static_cast<uint8_t>(std::stoi(m.at("salt").substr(2 * i, 2), nullptr, 16));
    SecurityPlayerPrefs::SetKeyMaterialForTests(material);
  }
  // Runs before dir_ is destroyed, so both layers are reset while the directory holding the store
  // still exists.
  void TearDown() override {
    SecurityPlayerPrefs::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
  }

  framework_test::TempDir dir_;
};

}  // namespace

// The expected suffix comes from the fixture, not from the class under test. It is part of every
// hashed key, so a change in its derivation would leave existing entries unreachable; this test
// catches that.
TEST_F(SecurityPlayerPrefsTest, DerivedSuffixMatchesIndependentDerivation) {
  EXPECT_EQ(SecurityPlayerPrefs::SaltForKey(), Material().at("saltForKey"));
  EXPECT_EQ(SecurityPlayerPrefs::SaltForKey().size(), 24u);
}

// Comparing the stored text exactly requires encryption to be repeatable: the same value and key
// material must give the same text on every write.
TEST_F(SecurityPlayerPrefsTest, WritesTheGoldenEntries) {
  for (const Entry& e : Entries()) {
    SecurityPlayerPrefs::SetString(e.key, e.value);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(e.storeKey)) << e.key;
    EXPECT_EQ(engine::PlayerPrefs::GetString(e.storeKey), e.storeValue) << e.key;
  }
}

TEST_F(SecurityPlayerPrefsTest, ReadsTheGoldenEntries) {
  for (const Entry& e : Entries()) {
    // Placing the golden text directly in the lower layer tests reading alone, so a matching error
    // in writing and reading cannot hide.
    engine::PlayerPrefs::SetString(e.storeKey, e.storeValue);
    // GetSecurityValue hands back an empty value as it is, while GetString replaces it with the
    // default.
    EXPECT_EQ(SecurityPlayerPrefs::GetSecurityValue(e.key), e.value) << e.key;
    // An empty value reads as missing.
    EXPECT_EQ(SecurityPlayerPrefs::GetString(e.key, "dflt"), e.value.empty() ? "dflt" : e.value);
  }
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("Int", 0), -5);
  EXPECT_TRUE(SecurityPlayerPrefs::GetBool("Bool", false));
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("EMAIL", 42), 42);  // not a number
}

// The key affects only where an entry is stored, not how its value is enciphered, so equal values
// have equal text under different hashed keys.
TEST_F(SecurityPlayerPrefsTest, SameValueUnderTwoKeysGivesSameText) {
  SecurityPlayerPrefs::SetString("a", "same");
  SecurityPlayerPrefs::SetString("b", "same");
  const std::string ka = SecurityPlayerPrefs::MakeHash("a" + SecurityPlayerPrefs::SaltForKey());
  const std::string kb = SecurityPlayerPrefs::MakeHash("b" + SecurityPlayerPrefs::SaltForKey());
  EXPECT_NE(ka, kb);
  EXPECT_EQ(engine::PlayerPrefs::GetString(ka), engine::PlayerPrefs::GetString(kb));
  // Whatever the key's length or bytes, including an empty key and one with non-ASCII text, the
  // stored key is 32 lower-case hex digits.
  for (const std::string& key : {std::string("a"), std::string(""), std::string("\xED\x95\x9C long key ") + std::string(300, 'k')}) {
    const std::string storeKey = SecurityPlayerPrefs::MakeHash(key + SecurityPlayerPrefs::SaltForKey());
    ASSERT_EQ(storeKey.size(), 32u);
    EXPECT_EQ(storeKey.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

// Values are kept as text and parsed by the getter that is called, so an entry may be written as
// one type and read as another. Text that does not parse, or a number that does not fit, gives the
// caller's default.
TEST_F(SecurityPlayerPrefsTest, TypedValuesRoundTrip) {
  SecurityPlayerPrefs::SetInt("i", -5);
  SecurityPlayerPrefs::SetShort("s", -32768);
  SecurityPlayerPrefs::SetLong("l", INT64_MIN);
  SecurityPlayerPrefs::SetBool("b", true);
  SecurityPlayerPrefs::SetBool("f", false);
  // The three floats are compared exactly, so their text must carry enough digits to restore the
  // same bits. The second is the largest finite float and the third the smallest normal one.
  SecurityPlayerPrefs::SetFloat("x", 0.1f);
  SecurityPlayerPrefs::SetFloat("y", 3.4028235e38f);
  SecurityPlayerPrefs::SetFloat("z", 1.17549435e-38f);
  SecurityPlayerPrefs::SetString("t", "not a number");
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("i", 0), -5);
  EXPECT_EQ(SecurityPlayerPrefs::GetShort("s", 0), -32768);
  EXPECT_EQ(SecurityPlayerPrefs::GetLong("l", 0), INT64_MIN);
  // Booleans are stored as words, not as 0 or 1, so the string getter sees "True".
  EXPECT_EQ(SecurityPlayerPrefs::GetString("b"), "True");
  EXPECT_TRUE(SecurityPlayerPrefs::GetBool("b", false));
  EXPECT_FALSE(SecurityPlayerPrefs::GetBool("f", true));
  EXPECT_EQ(SecurityPlayerPrefs::GetFloat("x", 0), 0.1f);
  EXPECT_EQ(SecurityPlayerPrefs::GetFloat("y", 0), 3.4028235e38f);
  EXPECT_EQ(SecurityPlayerPrefs::GetFloat("z", 0), 1.17549435e-38f);
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("t", 7), 7);
  EXPECT_EQ(SecurityPlayerPrefs::GetFloat("t", 2.5f), 2.5f);
  EXPECT_TRUE(SecurityPlayerPrefs::GetBool("t", true));
  // Out of the type's range reads as the default.
  SecurityPlayerPrefs::SetInt("big", INT32_MAX);
  // 2147483647 exceeds the short limit of 32767. A plain narrowing cast would give -1 here, so the
  // default 3 shows that the range is checked.
  EXPECT_EQ(SecurityPlayerPrefs::GetShort("big", 3), 3);
  SecurityPlayerPrefs::SetLong("huge", INT64_MAX);
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("huge", 4), 4);
  SecurityPlayerPrefs::SetString("B", " tRuE ");
  // Letter case and surrounding spaces are ignored when a boolean is parsed. The keys "b" and "B"
  // remain separate entries.
  EXPECT_TRUE(SecurityPlayerPrefs::GetBool("B", false));
  SecurityPlayerPrefs::SetString("u", "h\xC3\xA9llo \xE4\xB8\x96");
  EXPECT_EQ(SecurityPlayerPrefs::GetString("u"), "h\xC3\xA9llo \xE4\xB8\x96");
}

// A key never written, an empty value and a deleted key all lead to the caller's default. That
// default may itself be nullopt, which lets a caller tell a missing string from a real one.
TEST_F(SecurityPlayerPrefsTest, MissingAndEmptyReadAsDefault) {
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("never", 9), 9);
  EXPECT_EQ(SecurityPlayerPrefs::GetString("never", std::nullopt), std::nullopt);
  SecurityPlayerPrefs::SetString("empty", "");
  EXPECT_EQ(SecurityPlayerPrefs::GetString("empty", "d"), "d");
  SecurityPlayerPrefs::SetInt("gone", 1);
  SecurityPlayerPrefs::DeleteKey("gone");
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("gone", 2), 2);
}

// A read must yield either the original value or the default, never altered text. The lambda
// overwrites the same entry each time, so every check stands alone.
TEST_F(SecurityPlayerPrefsTest, TamperedEntriesReadAsMissing) {
  const Entry token = Entries().front();
  auto readWith = [&](const std::string& stored) {
    engine::PlayerPrefs::SetString(token.storeKey, stored);
    return SecurityPlayerPrefs::GetString(token.key, "missing");
  };
  // Proves that the untouched entry reads correctly; without this, the "missing" results below
  // could have another cause.
  ASSERT_EQ(readWith(token.storeValue), token.value);

  // Every single Base64 character replaced by another one of the alphabet.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < token.storeValue.size(); ++i) {
    // Padding characters are skipped because they carry no data.
    if (token.storeValue[i] == '=') continue;
    std::string changed = token.storeValue;
    // An 'A' turns into 'B' and anything else into 'A', so the character really changes at each
    // position.
    changed[i] = changed[i] == 'A' ? 'B' : 'A';
    EXPECT_EQ(readWith(changed), "missing") << i;
  }
  // A bad digest: value enciphered with a digest of another text.
  const std::string wrongDigest = SecurityPlayerPrefs::Encrypt(token.value + SecurityPlayerPrefs::MakeHash("other"));
  EXPECT_EQ(readWith(wrongDigest), "missing");
  // Upper-case digest digits do not match either.
  std::string upper = SecurityPlayerPrefs::MakeHash(token.value);
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(readWith(SecurityPlayerPrefs::Encrypt(token.value + upper)), "missing");
  // A plain text shorter than a digest.
  EXPECT_EQ(readWith(SecurityPlayerPrefs::Encrypt(std::string("0123456789abcdef0123456789abcde"))), "missing");
  // Not Base64 at all, a truncated cipher text, and bare garbage.
  EXPECT_EQ(readWith("***not base64***"), "missing");
  // Twenty-four Base64 characters decode to 18 bytes, so this text is well formed but cut short.
  EXPECT_EQ(readWith(token.storeValue.substr(0, 24)), "missing");
  // Valid Base64 again, but only three bytes long.
  EXPECT_EQ(readWith("QUJD"), "missing");
  EXPECT_EQ(readWith(""), "missing");
  // The entry stays in place.
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(token.storeKey));
  // Plain (not enciphered) typed entries under the hashed key read as missing.
  engine::PlayerPrefs::SetInt(token.storeKey, 5);
  // An integer stored directly by the lower layer has no enciphered text to check, so it too gives
  // the default.
  EXPECT_EQ(SecurityPlayerPrefs::GetString(token.key, "missing"), "missing");
}

// Replacing the key material changes the key suffix as well as the cipher, so the earlier entry is
// no longer found under its name. Any derived values held from the old material must be replaced
// too.
TEST_F(SecurityPlayerPrefsTest, OtherKeyMaterialReadsNothing) {
  SecurityPlayerPrefs::SetString("k", "v");
  SecurityKeyMaterial other = SecurityKeyMaterial::FromBuild();
  SecurityPlayerPrefs::SetKeyMaterialForTests(other);
  EXPECT_EQ(SecurityPlayerPrefs::GetString("k", "none"), "none");
}

// The key "PASSWORD" is a special case: writes are ignored, and a read removes whatever is stored
// there. The hashed key is computed by hand so the lower layer can be inspected directly.
TEST_F(SecurityPlayerPrefsTest, PasswordIsNeverStored) {
  const std::string storeKey = SecurityPlayerPrefs::MakeHash(std::string("PASSWORD") + SecurityPlayerPrefs::SaltForKey());
  SecurityPlayerPrefs::SetString("PASSWORD", "hunter2");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(storeKey));
  EXPECT_EQ(SecurityPlayerPrefs::GetString("PASSWORD", "none"), "none");
  // An entry written by an older build is dropped unread.
  engine::PlayerPrefs::SetString(storeKey, SecurityPlayerPrefs::Encrypt(std::string("hunter2") + SecurityPlayerPrefs::MakeHash("hunter2")));
  EXPECT_EQ(SecurityPlayerPrefs::GetString("PASSWORD", "none"), "none");
  // The removal is a side effect of GetString. Entries that merely fail their digest check are
  // left in place instead.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(storeKey));
  // The other account entries are kept.
  SecurityPlayerPrefs::SetString("ID_TOKEN", "tok");
  SecurityPlayerPrefs::SetString("GUEST_LOGIN_ID", "g1");
  EXPECT_EQ(SecurityPlayerPrefs::GetString("ID_TOKEN"), "tok");
  EXPECT_EQ(SecurityPlayerPrefs::GetString("GUEST_LOGIN_ID"), "g1");
}

// DeleteAll clears the whole underlying store, so settings written in plain form through
// engine::PlayerPrefs go with the enciphered ones. Callers cannot use it to drop only their own
// entries.
TEST_F(SecurityPlayerPrefsTest, DeleteAllRemovesPlainSettingsToo) {
  engine::PlayerPrefs::SetString("VORN.common.sound.bgm", "1");
  SecurityPlayerPrefs::SetInt("x", 1);
  SecurityPlayerPrefs::DeleteAll();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("VORN.common.sound.bgm"));
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("x", 0), 0);
}

// Resetting discards the fixture's material, so the first write has to derive from the build's
// own. The final comparison shows that the fixture's suffix is no longer in use.
TEST_F(SecurityPlayerPrefsTest, BuildKeyMaterialDerivesOnFirstUse) {
  SecurityPlayerPrefs::ResetForTests();
  SecurityPlayerPrefs::SetString("k", "value");
  EXPECT_EQ(SecurityPlayerPrefs::GetString("k"), "value");
  EXPECT_NE(SecurityPlayerPrefs::SaltForKey(), Material().at("saltForKey"));
}

// Runs the same plain and golden pair through the path, stream, file and memory forms, which must
// agree byte for byte.
TEST_F(SecurityPlayerPrefsTest, FilesHoldOnlyTheCipherText) {
  const std::string plain = ReadFixture("framework/prefs/manifest.plain");
  const std::string golden = ReadFixture("framework/prefs/manifest.enc");
  const auto enc = FileSecurity::Encrypt(FixturePath("framework/prefs/manifest.plain"));
  ASSERT_TRUE(enc);
  EXPECT_EQ(std::string(enc->begin(), enc->end()), golden);
  const auto dec = FileSecurity::Decrypt(FixturePath("framework/prefs/manifest.enc"));
  ASSERT_TRUE(dec);
  EXPECT_EQ(std::string(dec->begin(), dec->end()), plain);

  // Streams read from their current position.
  std::istringstream stream("XX" + plain);
  // Skips the two leading characters; the result matches the golden bytes only if encryption
  // starts at the current position and does not rewind.
  stream.seekg(2);
  const auto fromStream = FileSecurity::Encrypt(stream);
  EXPECT_EQ(std::string(fromStream.begin(), fromStream.end()), golden);

  // Nothing here creates "sub/dir", so EncryptToFile has to make the missing parent directories.
  const std::string out = dir_ / "sub/dir/out.enc";
  FileSecurity::EncryptToFile(FixturePath("framework/prefs/manifest.plain"), out);
  EXPECT_EQ(ReadFixture("framework/prefs/manifest.enc"), golden);
  // Binary mode keeps line-ending translation on Windows from changing the bytes under comparison.
  std::ifstream written(out, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), golden);

  const std::string roundTrip = dir_ / "plain.json";
  FileSecurity::DecryptToFile(out, roundTrip);
  std::ifstream back(roundTrip, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), plain);

  auto memory = FileSecurity::DecryptToMemoryStream(out);
  ASSERT_TRUE(memory);
  EXPECT_EQ(memory->str(), plain);
  ASSERT_TRUE(FileSecurity::EncryptToMemoryStream(roundTrip));
}

// Failure is reported by an empty optional or a null stream, and the file forms leave no output
// behind.
TEST_F(SecurityPlayerPrefsTest, MissingOrDamagedFilesGiveNothing) {
  const std::string missing = dir_ / "missing.bin";
  const std::string out = dir_ / "out.bin";
  EXPECT_FALSE(FileSecurity::Encrypt(missing));
  EXPECT_FALSE(FileSecurity::Decrypt(missing));
  EXPECT_EQ(FileSecurity::EncryptToMemoryStream(missing), nullptr);
  FileSecurity::EncryptToFile(missing, out);
  EXPECT_FALSE(std::filesystem::exists(out));

  const std::string damaged = dir_ / "damaged.enc";
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // Decrypt opens the file.
  std::ofstream(damaged, std::ios::binary) << "this is not cipher text";
  EXPECT_FALSE(FileSecurity::Decrypt(damaged));
  FileSecurity::DecryptToFile(damaged, out);
  // The failed encryption above made no output either, so this file would exist only if the failed
  // decryption had created it.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(FileSecurity::DecryptToMemoryStream(damaged), nullptr);
  const std::vector<uint8_t> empty;
  // Empty input is an error, not an empty plain text.
  EXPECT_FALSE(FileSecurity::Decrypt(std::span<const uint8_t>(empty)));
}
