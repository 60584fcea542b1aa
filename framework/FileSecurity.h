#pragma once
// Whole files and streams through the enciphered preferences' cipher: the
// file holds only the AES-256-CBC cipher text (PKCS#7), no header, length,
// digest or Base64.
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace Utility {

class FileSecurity {
 public:
  // The bytes from the stream's current position to its end, enciphered.
  static std::vector<uint8_t> Encrypt(std::istream& _steam);
  // Nothing when the file does not exist.
  static std::optional<std::vector<uint8_t>> Encrypt(const std::string& _inFileName);
  // Writes only when the input exists; creates the output's folder; the
  // output is created or truncated. File-system errors reach the caller.
  static void EncryptToFile(const std::string& _inFileName, const std::string& _outFileName);
  static std::unique_ptr<std::istringstream> EncryptToMemoryStream(const std::string& _inFileName);

  // Nothing when the bytes do not decipher.
  static std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> _value);
  static std::optional<std::vector<uint8_t>> Decrypt(std::istream& _steam);
  // Nothing when the file is missing or does not decipher.
  static std::optional<std::vector<uint8_t>> Decrypt(const std::string& _inFileName);
  // A file that is missing or does not decipher writes no output.
  static void DecryptToFile(const std::string& _inFileName, const std::string& _outFileName);
  static std::unique_ptr<std::istringstream> DecryptToMemoryStream(const std::string& _inFileName);
};

}  // namespace Utility
