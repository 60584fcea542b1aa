/*
 * Keeps small typed values in the engine's preference store under hashed names and as enciphered
 * text. The typed setters turn a value into text for SetSecurityValue, which adds a digest,
 * encrypts and writes. The getters come back through GetSecurityValue and OpenStoredValue, parse
 * the text and fall back to the caller's default. Names, key and IV all depend on one Derived
 * object, built on first use and kept until it is replaced or reset.
 */
#include "framework/SecurityPlayerPrefs.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/SecurityKeyMaterial.h"
#include "framework/detail/Crypto.h"
#include "framework/detail/NumberParse.h"
#include "runtime/Base64.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf8.h"

namespace Utility {

namespace {

using Arvelin::detail::AsBytes;
using Arvelin::detail::Bytes;

// Part of the stored format: another count gives another suffix, key and IV, so entries already
// written would no longer be found.
constexpr int kIterations = 1000;

struct Derived {
  std::string _saltForKey;
  Bytes keys;
  Bytes iv;
};

// Two separate runs over the same salt. The first gives 128 / 8 = 16 bytes, which Base64 turns
// into the 24 characters of the suffix; the second gives the 48 bytes that are split into key and
// IV.
Derived Derive(const SecurityKeyMaterial& m) {
  Derived d;
  d._saltForKey = runtime::ToBase64(Arvelin::detail::Pbkdf2HmacSha1(
      AsBytes(m.keySuffixPassphrase), m.salt, kIterations, SecurityPlayerPrefs::blockSize / 8));
  // One continuous output: the key is bytes 0-31, the IV bytes 32-47.
  const Bytes stream = Arvelin::detail::Pbkdf2HmacSha1(
      AsBytes(m.cipherPassphrase), m.salt, kIterations,
      SecurityPlayerPrefs::keySize / 8 + SecurityPlayerPrefs::blockSize / 8);
  d.keys.assign(stream.begin(), stream.begin() + SecurityPlayerPrefs::keySize / 8);
  d.iv.assign(stream.begin() + SecurityPlayerPrefs::keySize / 8, stream.end());
  return d;
}

// Empty until State fills it. References handed out by State or SaltForKey end when the slot is
// replaced or reset.
std::unique_ptr<Derived>& Slot() {
  static std::unique_ptr<Derived> derived;
  return derived;
}

const Derived& State() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<Derived>(Derive(SecurityKeyMaterial::FromBuild()));
  return *slot;
}

// The suffix is joined on before hashing, so the entry's name is the digest of both. The same key
// gives the same name as long as the key material stays, which is how a read finds what a write
// stored.
std::string StoreKey(const std::string& key) { return SecurityPlayerPrefs::MakeHash(key + State()._saltForKey); }

// An exact, case-sensitive comparison with the caller's key, before any hashing.
bool Refused(const std::string& key) { return key == SecurityPlayerPrefs::kRefusedKey; }

// A stored text as the type's parser reads it, or nothing.
std::optional<int64_t> ReadInteger(const std::string& key, int64_t min, int64_t max) {
  const std::string text = SecurityPlayerPrefs::GetSecurityValue(key);
  int64_t value = 0;
  // An empty text stands for a missing, refused or damaged entry alike. The bounds are those of
  // the caller's type, so a stored 40000 read by GetShort yields its default, not a wrapped
  // number.
  if (text.empty() || !Arvelin::detail::ParseInteger(text, min, max, value)) return std::nullopt;
  return value;
}

}  // namespace

SecurityKeyMaterial SecurityKeyMaterial::FromBuild() {
  SecurityKeyMaterial m;
  m.keySuffixPassphrase = build::kKeySuffixPassphrase;
  m.cipherPassphrase = build::kCipherPassphrase;
  const std::string_view hex = build::kSaltHex;
  // Expects hexadecimal digits and checks nothing. Setting bit 0x20 folds upper case into lower:
  // 'B' becomes 'b', then 1 + 10 = 11.
  auto nibble = [](char c) {
    return static_cast<uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  };
  // Two digits make one byte, high half first, so the eight bytes need at least 16 digits.
  for (size_t i = 0; i < m.salt.size(); ++i) {
    m.salt[i] = static_cast<uint8_t>((nibble(hex[2 * i]) << 4) | nibble(hex[2 * i + 1]));
  }
  return m;
}

void SecurityPlayerPrefs::SetString(const std::string& key, const std::string& value) {
  SetSecurityValue(key, value);
}
void SecurityPlayerPrefs::SetBool(const std::string& key, bool value) {
  SetSecurityValue(key, value ? "True" : "False");
}
void SecurityPlayerPrefs::SetShort(const std::string& key, int16_t value) {
  SetSecurityValue(key, std::to_string(value));
}
void SecurityPlayerPrefs::SetInt(const std::string& key, int32_t value) {
  SetSecurityValue(key, std::to_string(value));
}
void SecurityPlayerPrefs::SetLong(const std::string& key, int64_t value) {
  SetSecurityValue(key, std::to_string(value));
}
void SecurityPlayerPrefs::SetFloat(const std::string& key, float value) {
  // The round-trip form, so the parser gives back the same float.
  SetSecurityValue(key, runtime::ToString(value, "R"));
}

std::optional<std::string> SecurityPlayerPrefs::GetString(const std::string& key,
                                                          const std::optional<std::string>& defaultValue) {
  std::string value = GetSecurityValue(key);
  // A stored empty string looks the same as a missing entry, so it also reads as the default.
  if (value.empty()) return defaultValue;
  return value;
}

std::string SecurityPlayerPrefs::GetString(const std::string& key, const char* defaultValue) {
  std::string value = GetSecurityValue(key);
  // A null default becomes "", since a std::string must not be built from a null pointer.
  if (value.empty()) return defaultValue ? defaultValue : "";
  return value;
}

bool SecurityPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
  bool value = false;
  const std::string text = GetSecurityValue(key);
  // The && binds tighter than ?:, so the parsed value is returned only when there was text and it
  // parsed.
  return !text.empty() && Arvelin::detail::ParseBool(text, value) ? value : defaultValue;
}

int16_t SecurityPlayerPrefs::GetShort(const std::string& key, int16_t defaultValue) {
  // The cast loses nothing: the parsed number was held to the int16_t bounds and the default
  // already has that type.
  return static_cast<int16_t>(ReadInteger(key, INT16_MIN, INT16_MAX).value_or(defaultValue));
}

int32_t SecurityPlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  return static_cast<int32_t>(ReadInteger(key, INT32_MIN, INT32_MAX).value_or(defaultValue));
}

int64_t SecurityPlayerPrefs::GetLong(const std::string& key, int64_t defaultValue) {
  return ReadInteger(key, INT64_MIN, INT64_MAX).value_or(defaultValue);
}

float SecurityPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  const std::string text = GetSecurityValue(key);
  double value = 0;
  if (text.empty() || !Arvelin::detail::ParseFloating(text, true, value)) return defaultValue;
  // The float parser refuses what rounds beyond the float range (from half an
  // ulp above the largest float).
  if (std::isfinite(value) && std::fabs(value) >= 3.4028235677973366e38) return defaultValue;
  // An infinity or NaN from the parser skips the range test above and is converted as it is.
  return static_cast<float>(value);
}

void SecurityPlayerPrefs::DeleteKey(const std::string& key) { engine::PlayerPrefs::DeleteKey(StoreKey(key)); }

void SecurityPlayerPrefs::DeleteAll() { engine::PlayerPrefs::DeleteAll(); }

void SecurityPlayerPrefs::Save() { engine::PlayerPrefs::Save(); }

void SecurityPlayerPrefs::SetSecurityValue(const std::string& key, const std::string& value) {
  if (Refused(key)) {
    engine::Log::Warning("SecurityPlayerPrefs: the password is not stored");
    DeleteKey(key);
    return;
  }
  // The digest goes behind the plain value before encryption. A 5-byte value becomes 37 bytes, is
  // padded to 48 and ends as 64 Base64 characters.
  engine::PlayerPrefs::SetString(StoreKey(key), Encrypt(value + MakeHash(value)));
}

std::string SecurityPlayerPrefs::GetSecurityValue(const std::string& key) {
  const std::string storeKey = StoreKey(key);
  if (Refused(key)) {
    // An entry an older build wrote goes away unread.
    if (engine::PlayerPrefs::HasKey(storeKey)) engine::PlayerPrefs::DeleteKey(storeKey);
    return {};
  }
  return detail::OpenStoredValue(engine::PlayerPrefs::GetString(storeKey, ""));
}

std::string detail::OpenStoredValue(const std::string& stored) {
  constexpr size_t kHashLen = SecurityPlayerPrefs::_hashLen;
  if (stored.empty()) return {};
  const std::string plain = SecurityPlayerPrefs::Decrypt(stored);
  // Also catches the "" of a failed Decrypt, and keeps the unsigned subtraction below from
  // wrapping. Exactly 32 characters means an empty value.
  if (plain.size() < kHashLen) return {};
  std::string value = plain.substr(0, plain.size() - kHashLen);
  if (SecurityPlayerPrefs::MakeHash(value) != std::string_view(plain).substr(plain.size() - kHashLen)) return {};
  return value;
}

// Serves both entry names and value digests. The 16 digest bytes give 32 characters, the length
// OpenStoredValue cuts off as _hashLen, so the two must change together.
std::string SecurityPlayerPrefs::MakeHash(const std::string& original) {
  return Arvelin::detail::ToHexLower(Arvelin::detail::Md5(AsBytes(original)));
}

std::vector<uint8_t> SecurityPlayerPrefs::Encrypt(std::span<const uint8_t> bytesToBeEncrypted) {
  const Derived& d = State();
  return Arvelin::detail::AesCbcEncrypt(d.keys, d.iv, bytesToBeEncrypted);
}

std::optional<std::vector<uint8_t>> SecurityPlayerPrefs::Decrypt(std::span<const uint8_t> bytesToBeDecrypted) {
  const Derived& d = State();
  return Arvelin::detail::AesCbcDecrypt(d.keys, d.iv, bytesToBeDecrypted);
}

std::string SecurityPlayerPrefs::Encrypt(const std::string& input) {
  return runtime::ToBase64(Encrypt(AsBytes(input)));
}

std::string SecurityPlayerPrefs::Decrypt(const std::string& input) {
  std::vector<uint8_t> cipher;
  try {
    cipher = runtime::FromBase64(input);
  } catch (const runtime::FormatException&) {
    return {};  // a damaged entry reads as missing
  }
  const auto plain = Decrypt(std::span<const uint8_t>(cipher));
  if (!plain) return {};
  // Malformed bytes do not fail here but come out altered, so the text no longer matches its
  // digest in OpenStoredValue and is dropped there.
  return runtime::DecodeUtf8Lossy(*plain);
}

const std::string& SecurityPlayerPrefs::SaltForKey() { return State()._saltForKey; }

std::pair<std::vector<uint8_t>, std::vector<uint8_t>> SecurityPlayerPrefs::CipherKeyAndIvForTests() {
  return {State().keys, State().iv};
}

void SecurityPlayerPrefs::SetKeyMaterialForTests(const SecurityKeyMaterial& material) {
  // Takes effect at once: entries written under the earlier material are not found until that
  // material is set again.
  Slot() = std::make_unique<Derived>(Derive(material));
}

// The next use derives from the build's values again.
void SecurityPlayerPrefs::ResetForTests() { Slot().reset(); }

}  // namespace Utility
