/*
 * Builds log lines and hands them to the engine log. WriteLog, WriteNet and LogError put the local
 * time from Now in brackets before the message; Now turns the clock into ticks of the day, which
 * ToLog prints. LogErrorFormat expands a format instead and adds no time.
 */
#include "framework/MyDebug.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "runtime/Exceptions.h"

namespace VORN {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Takes 0 to 99 only; from 100 on, the tens character would run past '9'.
void Two(std::string& out, int64_t v) {
  out.push_back(static_cast<char>('0' + v / 10));
  out.push_back(static_cast<char>('0' + v % 10));
}

}  // namespace

std::string MyDebug::ToLog(int64_t ticksOfDay) {
  // Folds other counts into one day, so the hours end at 23. The remainder keeps the sign, hence
  // the next step: -1 becomes 863,999,999,999 and prints 23:59:59.9999.
  ticksOfDay %= kTicksPerDay;
  if (ticksOfDay < 0) ticksOfDay += kTicksPerDay;
  const int64_t seconds = ticksOfDay / kTicksPerSecond;
  // A remainder of 1,234,567 ticks gives 1234, printed as .1234.
  const int64_t fraction = ticksOfDay % kTicksPerSecond / 1000;  // four digits, truncated
  std::string out;
  out.reserve(13);
  Two(out, seconds / 3600);
  out.push_back(':');
  Two(out, seconds / 60 % 60);
  out.push_back(':');
  Two(out, seconds % 60);
  out.push_back('.');
  out.push_back(static_cast<char>('0' + fraction / 1000));
  out.push_back(static_cast<char>('0' + fraction / 100 % 10));
  Two(out, fraction % 100);
  return out;
}

std::string MyDebug::Now() {
  using namespace std::chrono;
  const engine::Time::SystemTime instant = engine::Time::UtcNow();
  const engine::LocalTime local = engine::Time::ToLocal(instant);
  const int64_t unixTicks = duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(instant.time_since_epoch()).count();
  // The fraction comes from the same instant as the local time, so both belong to one clock
  // reading. Before 1970 the remainder is negative: -3,000,000 becomes 7,000,000.
  int64_t subSecond = unixTicks % kTicksPerSecond;
  if (subSecond < 0) subSecond += kTicksPerSecond;
  const int64_t ofDay = (static_cast<int64_t>(local.hour) * 3600 + local.minute * 60 + local.second) * kTicksPerSecond + subSecond;
  return ToLog(ofDay);
}

void MyDebug::WriteLog(std::string_view message, std::string_view color) {
  std::string line;
  line.reserve(message.size() + color.size() + 32);
  line.append("<color=").append(color).append(">[").append(Now()).append("] ").append(message).append("</color>");
  engine::Log::Info(line);
}

void MyDebug::WriteNet(std::string_view message) {
  std::string line;
  line.reserve(message.size() + 48);
  line.append("<color=#00FFFFFF>[").append(Now()).append("] ").append(message).append("</color>");
  engine::Log::Info(line);
}

void MyDebug::LogError(std::string_view message) {
  std::string line;
  line.reserve(message.size() + 16);
  line.append("[").append(Now()).append("] ").append(message);
  engine::Log::Error(line);
}

void MyDebug::LogErrorFormat(std::string_view format, std::initializer_list<runtime::FormatArg> args) {
  try {
    engine::Log::Error(runtime::Format(format, args));
  } catch (const runtime::FormatException& e) {
    // A bad format must not take the caller down with it.
    engine::Log::Error(std::string(format) + " (" + e.what() + ")");
  }
}

}  // namespace VORN
