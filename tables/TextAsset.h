#pragma once
// A loaded text asset: the raw bytes of a table file; text() is them decoded.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Arvelin {

class TextAsset {
 public:
  explicit TextAsset(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  static std::shared_ptr<TextAsset> FromText(std::string_view text) {
    return std::make_shared<TextAsset>(std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::span<const uint8_t> bytes() const { return bytes_; }
  // The whole content as text, without a leading byte order mark.
  std::string text() const;
  // A destroyed asset counts as none to the engine's null test.
  void Destroy() { destroyed_ = true; }
  bool IsDestroyed() const { return destroyed_; }

 private:
  std::vector<uint8_t> bytes_;
  bool destroyed_ = false;
};

using TextAssetPtr = std::shared_ptr<TextAsset>;

// The engine's null test: absent or destroyed.
inline bool IsAlive(const TextAssetPtr& asset) { return asset && !asset->IsDestroyed(); }

}  // namespace Arvelin
