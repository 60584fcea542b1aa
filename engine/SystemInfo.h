#pragma once
// What the device tells about itself. Headless defaults come from the host
// (the OS text) or say "none" (no battery: -1); tests set every value.
#include <optional>
#include <string>

namespace engine {

class SystemInfo {
 public:
  // The device's unique identifier; empty when the device has none.
  static const std::string& deviceUniqueIdentifier();
  static const std::string& graphicsDeviceName();
  // As "<system> <release> / <machine>" on the host.
  static const std::string& operatingSystem();
  // 0 to 1, or -1 when the device has no battery.
  static float batteryLevel();

  struct Values {
    std::optional<std::string> deviceUniqueIdentifier;
    std::optional<std::string> graphicsDeviceName;
    std::optional<std::string> operatingSystem;
    std::optional<float> batteryLevel;
  };
  // Replaces the values given (Engine::Reset goes back to the host's).
  static void Set(const Values& values);
};

}  // namespace engine
