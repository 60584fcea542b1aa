/*
 * Hands each error line to the installed sink, or stderr, under one mutex.
 */
#include "net/tcp/NetLog.h"

#include <iostream>
#include <mutex>

namespace Arvelin::NetLog {

namespace {
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Sink& Current() {
  static Sink sink;
  return sink;
}
}  // namespace

void SetErrorSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Current() = std::move(sink);
}

void Error(std::string_view line) {
  std::lock_guard lock(SinkMutex());
  if (Current()) {
    // Runs with the mutex held, so a sink must not call Error or SetErrorSink.
    Current()(line);
  } else {
    std::cerr << line << '\n';
  }
}

}  // namespace Arvelin::NetLog
