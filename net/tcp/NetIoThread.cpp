#include "net/tcp/NetIoThread.h"

#include <csignal>
#include <future>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

namespace Arvelin {

namespace {

struct IoThread {
  boost::asio::io_context context{1};
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard{context.get_executor()};
  std::thread thread;
  std::thread::id id;

  IoThread() {
    // A peer that hangs up must not end the process; writes also pass
    // MSG_NOSIGNAL, this covers every other path.
    std::signal(SIGPIPE, SIG_IGN);
    std::promise<std::thread::id> started;
    auto ready = started.get_future();
    thread = std::thread([this, &started] {
      started.set_value(std::this_thread::get_id());
      context.run();
    });
    id = ready.get();
    // Lives as long as the process: clients may be torn down during exit.
    thread.detach();
  }
};

IoThread& Instance() {
  static IoThread* instance = new IoThread();
  return *instance;
}

}  // namespace

boost::asio::io_context& NetIoThread::Context() { return Instance().context; }

bool NetIoThread::IsIoThread() { return std::this_thread::get_id() == Instance().id; }

void NetIoThread::RunAndWait(void (*fn)(void*), void* arg) {
  std::promise<void> done;
  auto finished = done.get_future();
  boost::asio::post(Instance().context, [&] {
    fn(arg);
    done.set_value();
  });
  finished.wait();
}

}  // namespace Arvelin
