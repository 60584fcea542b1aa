#pragma once
// Time-stamped, coloured log lines for the whole client. Log and LogNet
// write only while the visible flag is set, and then only build their line
// (clock read included) after that test; the error forms always write.
// Callable from any thread; the engine log is thread-safe.
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/Format.h"

namespace VORN {

class MyDebug {
 public:
  static constexpr std::string_view kDefaultColor = "#FF00FFFF";

  static void SetVisible(bool isVisible) { visible_.store(isVisible, std::memory_order_relaxed); }
  static bool IsVisible() { return visible_.load(std::memory_order_relaxed); }

  static void Log(std::string_view message, std::string_view color = kDefaultColor) {
    if (!IsVisible()) return;
    WriteLog(message, color);
  }
  static void Log(const char* message, std::string_view color = kDefaultColor) {
    if (!IsVisible()) return;
    WriteLog(message ? std::string_view(message) : std::string_view(), color);
  }
  // The message is made only when the line is written.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&>>>
  static void Log(F&& makeMessage, std::string_view color = kDefaultColor) {
    if (!IsVisible()) return;
    const std::string message = makeMessage();
    WriteLog(message, color);
  }

  static void LogNet(std::string_view message) {
    if (!IsVisible()) return;
    WriteNet(message);
  }
  static void LogNet(const char* message) {
    if (!IsVisible()) return;
    WriteNet(message ? std::string_view(message) : std::string_view());
  }
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&>>>
  static void LogNet(F&& makeMessage) {
    if (!IsVisible()) return;
    const std::string message = makeMessage();
    WriteNet(message);
  }

  static void LogError(std::string_view message);
  static void LogError(const char* message) { LogError(message ? std::string_view(message) : std::string_view()); }
  // The format and its arguments go to the error log without a time stamp.
  static void LogErrorFormat(std::string_view format, std::initializer_list<runtime::FormatArg> args);

  // "HH:mm:ss.ffff" of a local time of day given in 100 ns ticks since
  // midnight; the fraction is truncated.
  static std::string ToLog(int64_t ticksOfDay);

  static void ResetForTests() { SetVisible(false); }

 private:
  static void WriteLog(std::string_view message, std::string_view color);
  static void WriteNet(std::string_view message);
  // The current local time formatted by ToLog.
  static std::string Now();

  static inline std::atomic<bool> visible_{false};
};

}  // namespace VORN
