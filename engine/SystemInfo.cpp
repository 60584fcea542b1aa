/*
 * Keeps one process-wide record of device values, filled from the host on first use. The getters
 * return references into that record, so Set and an engine reset change what a held reference
 * reads.
 */
#include "engine/SystemInfo.h"

#include <sys/utsname.h>

#include "engine/Engine.h"

namespace engine {

namespace {

struct Info {
  std::string deviceUniqueIdentifier;
  std::string graphicsDeviceName = "Headless";
  std::string operatingSystem;
  float batteryLevel = -1.0f;
};

Info Host() {
  Info info;
  utsname host{};
  // When uname fails, the operating system text stays empty.
  if (uname(&host) == 0) {
    info.operatingSystem = std::string(host.sysname) + " " + host.release + " / " + host.machine;
  }
  return info;
}

Info& I() {
  // Built once and never freed. The hook overwrites the record in place, so its address survives
  // resets.
  static Info* info = [] {
    auto* i = new Info(Host());
    Engine::AddResetHook([i] { *i = Host(); });
    return i;
  }();
  return *info;
}

}  // namespace

const std::string& SystemInfo::deviceUniqueIdentifier() { return I().deviceUniqueIdentifier; }
const std::string& SystemInfo::graphicsDeviceName() { return I().graphicsDeviceName; }
const std::string& SystemInfo::operatingSystem() { return I().operatingSystem; }
float SystemInfo::batteryLevel() { return I().batteryLevel; }

void SystemInfo::Set(const Values& values) {
  Info& i = I();
  // Fields without a value keep what they had, so successive calls add up.
  if (values.deviceUniqueIdentifier) i.deviceUniqueIdentifier = *values.deviceUniqueIdentifier;
  if (values.graphicsDeviceName) i.graphicsDeviceName = *values.graphicsDeviceName;
  if (values.operatingSystem) i.operatingSystem = *values.operatingSystem;
  if (values.batteryLevel) i.batteryLevel = *values.batteryLevel;
}

}  // namespace engine
