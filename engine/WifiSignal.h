#pragma once
// The Wi-Fi signal level that a platform plugin reports beside the battery:
// 0 (weakest) to 9 (strongest), or none where no plugin is there. The plugin
// is not ours; tests and platforms install a source.
#include <functional>
#include <optional>

namespace engine {

class WifiSignal {
 public:
  using Source = std::function<std::optional<int>()>;
  // None without a source; whatever the source says otherwise, unchecked.
  static std::optional<int> Level();
  static bool HasSource();
  static void SetSource(Source source);
  // How often the level was asked (tests).
  static int queries();
};

}  // namespace engine
