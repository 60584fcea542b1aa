/*
 * Carries exact bytes over a verified TLS connection to the loopback address and cuts HTTP replies
 * out of what comes back. The constructor completes the handshake or throws, so the other methods
 * start from an established session. Read and WaitClosed both draw through Fill, which appends
 * decrypted bytes to data_. Whatever follows a reply stays there for the next Read, so replies
 * sent back to back come out in order.
 */
#include "tests/peers/RawTlsClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vorn::test {

namespace {
SSL* S(void* p) { return static_cast<SSL*>(p); }
}  // namespace

RawTlsClient::RawTlsClient(uint16_t port, const std::string& caPem) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  ctx_ = ctx;
  BIO* bio = BIO_new_mem_buf(caPem.data(), static_cast<int>(caPem.size()));
  X509* ca = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!ca) throw std::runtime_error("bad CA");
  // The store takes its own reference, so ca can be freed right after.
  X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), ca);
  X509_free(ca);
  // An OpenSSL client goes on with an unverified certificate by default; this makes the handshake
  // fail instead.
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);

  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    throw std::runtime_error("connect failed");
  }
  // Set before the handshake, so that a silent peer cannot block SSL_connect, or a later read or
  // write, for good.
  timeval tv{5, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  SSL* ssl = SSL_new(ctx);
  ssl_ = ssl;
  SSL_set_fd(ssl, fd_);
  // Chaining to the CA is not enough: the certificate must also be issued for 127.0.0.1.
  SSL_set1_host(ssl, "127.0.0.1");
  if (SSL_connect(ssl) != 1) {
    ERR_clear_error();
    throw std::runtime_error("TLS handshake refused");
  }
}

RawTlsClient::~RawTlsClient() {
  if (ssl_) SSL_free(S(ssl_));
  // SSL_set_fd leaves the descriptor with the caller, so SSL_free does not close it.
  if (fd_ >= 0) ::close(fd_);
  SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

bool RawTlsClient::Send(const std::string& bytes) {
  // SSL_write is not meant for zero bytes, so an empty string counts as sent.
  return bytes.empty() || SSL_write(S(ssl_), bytes.data(), static_cast<int>(bytes.size())) ==
                              static_cast<int>(bytes.size());
}

bool RawTlsClient::Fill(std::chrono::steady_clock::time_point deadline) {
  char buf[65536];
  while (std::chrono::steady_clock::now() < deadline) {
    // Bytes that OpenSSL has already decrypted do not show in poll, so the socket is waited on
    // only when none are pending. The 20 ms slices keep the deadline checked.
    if (SSL_pending(S(ssl_)) == 0) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) == 0) continue;
    }
    int n = SSL_read(S(ssl_), buf, sizeof buf);
    if (n > 0) {
      data_.append(buf, static_cast<size_t>(n));
      return true;
    }
    ERR_clear_error();
    return false;
  }
  return false;
}

std::optional<RawReply> RawTlsClient::Read(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  size_t end;
  while ((end = data_.find("\r\n\r\n")) == std::string::npos) {
    if (!Fill(deadline)) return std::nullopt;
  }
  RawReply reply;
  std::string head = data_.substr(0, end);
  // In "HTTP/1.1 404 Not Found" the code is the three characters from offset 9.
  reply.status = std::atoi(head.substr(9, 3).c_str());
  size_t pos = head.find("\r\n");
  while (pos != std::string::npos && pos < head.size()) {
    pos += 2;
    size_t next = head.find("\r\n", pos);
    std::string line = head.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      reply.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
    }
    pos = next;
  }
  data_.erase(0, end + 4);
  // An interim 100 has no body; the final reply follows it, with the full timeout again.
  if (reply.status == 100) return Read(timeout);
  size_t length = std::stoul(reply.headers.count("content-length") ? reply.headers["content-length"] : "0");
  while (data_.size() < length) {
    if (!Fill(deadline)) return std::nullopt;
  }
  reply.body = data_.substr(0, length);
  data_.erase(0, length);
  return reply;
}

bool RawTlsClient::WaitClosed(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    size_t before = data_.size();
    // Fill returns false for a close and for a spent deadline alike; time left over tells that it
    // was a close.
    if (!Fill(deadline)) return std::chrono::steady_clock::now() < deadline;
    if (data_.size() == before) return true;
  }
  return false;
}

}  // namespace vorn::test
