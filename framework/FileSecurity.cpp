/*
 * Runs whole files and streams through SecurityPlayerPrefs' cipher, holding all the bytes in
 * memory. Input is collected by ReadRest or ReadFile, passed on as a span, and handed back as
 * bytes, as a stream through AsStream or as a file through WriteFile. An empty optional means
 * there is no result and travels through the chain, while input and output errors are thrown.
 */
#include "framework/FileSecurity.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "framework/SecurityPlayerPrefs.h"

namespace Utility {

namespace {

std::vector<uint8_t> ReadRest(std::istream& stream) {
  std::vector<uint8_t> bytes;
  char buffer[8192];
  // The last, short block makes read fail yet still delivers bytes, which is why gcount is tested
  // too. For 10000 bytes the passes add 8192 and then 1808, and the third finds 0 and stops.
  while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + stream.gcount());
  }
  // End of input also sets the fail bit, so only the bad bit is taken as an error here.
  if (stream.bad()) throw std::runtime_error("read failed");
  return bytes;
}

// A folder gives nothing, just like a missing path. An empty file gives an empty vector, which is
// still a result.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return ReadRest(in);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot create " + path);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing first lets the test below catch errors from bytes that were still buffered.
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Null stands for no result, whereas an empty result gives a stream with nothing in it. The stream
// holds its own copy of the bytes and belongs to the caller.
std::unique_ptr<std::istringstream> AsStream(const std::optional<std::vector<uint8_t>>& bytes) {
  if (!bytes) return nullptr;
  return std::make_unique<std::istringstream>(std::string(bytes->begin(), bytes->end()), std::ios::binary);
}

}  // namespace

std::vector<uint8_t> FileSecurity::Encrypt(std::istream& _steam) {
  // The span views a temporary vector that lives only until this statement ends, so it must not be
  // kept.
  return SecurityPlayerPrefs::Encrypt(std::span<const uint8_t>(ReadRest(_steam)));
}

std::optional<std::vector<uint8_t>> FileSecurity::Encrypt(const std::string& _inFileName) {
  auto plain = ReadFile(_inFileName);
  if (!plain) return std::nullopt;
  return SecurityPlayerPrefs::Encrypt(std::span<const uint8_t>(*plain));
}

void FileSecurity::EncryptToFile(const std::string& _inFileName, const std::string& _outFileName) {
  // The input has been read and closed before the output is opened, so both names may be the same
  // path.
  if (auto bytes = Encrypt(_inFileName)) WriteFile(_outFileName, *bytes);
}

std::unique_ptr<std::istringstream> FileSecurity::EncryptToMemoryStream(const std::string& _inFileName) {
  return AsStream(Encrypt(_inFileName));
}

std::optional<std::vector<uint8_t>> FileSecurity::Decrypt(std::span<const uint8_t> _value) {
  return SecurityPlayerPrefs::Decrypt(_value);
}

std::optional<std::vector<uint8_t>> FileSecurity::Decrypt(std::istream& _steam) {
  const auto cipher = ReadRest(_steam);
  return SecurityPlayerPrefs::Decrypt(std::span<const uint8_t>(cipher));
}

std::optional<std::vector<uint8_t>> FileSecurity::Decrypt(const std::string& _inFileName) {
  auto cipher = ReadFile(_inFileName);
  if (!cipher) return std::nullopt;
  return SecurityPlayerPrefs::Decrypt(std::span<const uint8_t>(*cipher));
}

void FileSecurity::DecryptToFile(const std::string& _inFileName, const std::string& _outFileName) {
  // The output is opened only after deciphering gave a result, so a failure leaves an existing
  // output file as it was.
  if (auto bytes = Decrypt(_inFileName)) WriteFile(_outFileName, *bytes);
}

std::unique_ptr<std::istringstream> FileSecurity::DecryptToMemoryStream(const std::string& _inFileName) {
  return AsStream(Decrypt(_inFileName));
}

}  // namespace Utility
