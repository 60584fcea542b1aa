#pragma once
// The one network I/O thread: every socket of the TCP clients lives on it,
// and every socket completion runs there. Started on first use and kept for
// the life of the process.
namespace boost::asio {
class io_context;
}

namespace Arvelin {

class NetIoThread {
 public:
  static boost::asio::io_context& Context();
  // True on the I/O thread itself.
  static bool IsIoThread();
  // Runs `fn` on the I/O thread and waits for it (never from the I/O thread).
  static void RunAndWait(void (*fn)(void*), void* arg);
};

}  // namespace Arvelin
