#pragma once
// Application services without a window system: addresses the game asks the
// platform to open are recorded (newest last, bounded) instead of opened.
#include <deque>
#include <string>

namespace engine {

class Application {
 public:
  static void OpenURL(std::string url);
  static const std::deque<std::string>& OpenedURLs();
  static constexpr size_t kOpenedURLsKept = 64;
};

}  // namespace engine
