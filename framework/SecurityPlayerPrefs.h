#pragma once
// Small named values in the engine's preference store, in a form that shows
// neither key names nor values: each key becomes an MD5 digest, each value is
// enciphered (AES-256-CBC) together with its own digest, and an entry whose
// digest no longer matches, or that cannot be deciphered or decoded, reads as
// missing. The key material comes from the build settings.
//
// The account password is never kept: writes under "PASSWORD" store nothing
// (and remove an entry an older build left), reads of it find nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Utility {

struct SecurityKeyMaterial {
  std::string keySuffixPassphrase;
  std::string cipherPassphrase;
  std::array<uint8_t, 8> salt{};

  // The values of this build.
  static SecurityKeyMaterial FromBuild();
};

class SecurityPlayerPrefs {
 public:
  static constexpr int keySize = 256;
  static constexpr int blockSize = 128;
  static constexpr int _hashLen = 32;
  // The key under which nothing is ever stored.
  static constexpr const char* kRefusedKey = "PASSWORD";

  static void SetString(const std::string& key, const std::string& value);
  static void SetBool(const std::string& key, bool value);
  static void SetShort(const std::string& key, int16_t value);
  static void SetInt(const std::string& key, int32_t value);
  static void SetLong(const std::string& key, int64_t value);
  static void SetFloat(const std::string& key, float value);

  // The default when the entry is missing, empty, fails a check or does not
  // parse as the type. GetString's default may be null.
  static std::optional<std::string> GetString(const std::string& key,
                                              const std::optional<std::string>& defaultValue);
  static std::string GetString(const std::string& key, const char* defaultValue = "");
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static int16_t GetShort(const std::string& key, int16_t defaultValue = 0);
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);

  static void DeleteKey(const std::string& key);
  // Deletes every entry of the engine store, plain settings included.
  static void DeleteAll();
  static void Save();

  static void SetSecurityValue(const std::string& key, const std::string& value);
  // "" when missing or failing any check.
  static std::string GetSecurityValue(const std::string& key);
  // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
  static std::string MakeHash(const std::string& original);

  // AES-256-CBC with PKCS#7 under the store's key and IV. Encrypt lets cipher
  // errors through; Decrypt answers nothing on any failure.
  static std::vector<uint8_t> Encrypt(std::span<const uint8_t> bytesToBeEncrypted);
  static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> bytesToBeDecrypted);
  // Base64 of the cipher text of the UTF-8 bytes; and back, "" on any failure
  // (text that is not Base64 included).
  static std::string Encrypt(const std::string& input);
  static std::string Decrypt(const std::string& input);

  // The store key suffix, as derived (24 Base64 characters).
  static const std::string& SaltForKey();

  // The derived cipher key and IV, for checks with outside tools (tests).
  static std::pair<std::vector<uint8_t>, std::vector<uint8_t>> CipherKeyAndIvForTests();
  // Tests: derive from other key material, or back to the build's.
  static void SetKeyMaterialForTests(const SecurityKeyMaterial& material);
  static void ResetForTests();
};

namespace detail {
// The value of a stored text (Base64 cipher text of value + digest), or ""
// when any check fails.
std::string OpenStoredValue(const std::string& stored);
}  // namespace detail

}  // namespace Utility
