/*
 * Wraps libcrypto's digest, key derivation, random and AES-CBC calls in functions that take spans
 * and return owned byte vectors. Both AES entry points go through Run, which reports every failure
 * as an empty optional. Encryption turns that into an exception, while decryption hands it to the
 * caller, who must test it.
 */
#include "framework/detail/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace Arvelin::detail {

namespace {

// Lets unique_ptr free the context on each return path of Run, early failures included.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Picks the AES variant from the key length in bytes; null for other lengths, which Run reports as
// a failure.
const EVP_CIPHER* AesCbc(size_t keySize) {
  switch (keySize) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

Bytes Digest(const EVP_MD* md, std::span<const uint8_t> data) {
  // EVP_Digest writes straight into this buffer, so it needs the full digest length beforehand: 16
  // bytes for MD5, 32 for SHA-256.
  Bytes out(static_cast<size_t>(EVP_MD_get_size(md)));
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr) != 1) {
    throw std::runtime_error("digest failed");
  }
  out.resize(size);
  return out;
}

// Runs one whole-buffer cipher pass; nothing on failure.
std::optional<Bytes> Run(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                         std::span<const uint8_t> input, bool padding) {
  const EVP_CIPHER* cipher = AesCbc(key.size());
  if (!cipher || iv.size() != 16) return std::nullopt;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Must come after the init call and before any data. With padding off, the final call fails
  // unless the input is whole 16-byte blocks.
  EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
  // One spare block, because PKCS#7 adds 1 to 16 bytes: 16 bytes of plain text become 32 of cipher
  // text.
  Bytes out(input.size() + 16);
  int written = 0, final = 0;
  // EVP_CipherUpdate takes an int length, so the input must fit one with room left for the extra
  // block.
  if (input.size() > static_cast<size_t>(INT32_MAX - 32)) return std::nullopt;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  // Writes the padded last block when encrypting, and checks and strips the padding when
  // decrypting, so a wrong key mostly shows up here.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &final) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(written + final));
  return out;
}

}  // namespace

Bytes Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt, int iterations,
                     size_t length) {
  Bytes out(length);
  // An empty span may carry a null pointer; this gives the call a valid address to go with length
  // 0.
  static const char kEmpty = 0;
  if (PKCS5_PBKDF2_HMAC(password.empty() ? &kEmpty : reinterpret_cast<const char*>(password.data()),
                        static_cast<int>(password.size()), salt.empty() ? nullptr : salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                        out.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return out;
}

Bytes Md5(std::span<const uint8_t> data) { return Digest(EVP_md5(), data); }
Bytes Sha256(std::span<const uint8_t> data) { return Digest(EVP_sha256(), data); }

std::string ToHexLower(std::span<const uint8_t> bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // High nibble first, so 0xA5 gives "a5".
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

Bytes AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain,
                    bool padding) {
  auto out = Run(true, key, iv, plain, padding);
  if (!out) throw std::runtime_error("AES-CBC encryption failed (key, IV or block size)");
  return std::move(*out);
}

std::optional<Bytes> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                   std::span<const uint8_t> cipher, bool padding) {
  return Run(false, key, iv, cipher, padding);
}

Bytes RandomBytes(size_t count) {
  Bytes out(count);
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
    throw std::runtime_error("no cryptographic random bytes");
  }
  return out;
}

}  // namespace Arvelin::detail
