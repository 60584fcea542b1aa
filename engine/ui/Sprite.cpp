#include "engine/ui/Sprite.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"

namespace engine {

Sprite::Sprite(std::string name, std::string atlasName, Vector2 size)
    : Object(std::move(name)), atlasName_(std::move(atlasName)), size_(size) {}

SpriteAtlas::SpriteAtlas(std::string name) : Object(std::move(name)) {}

SpriteAtlas::~SpriteAtlas() = default;

Sprite* SpriteAtlas::Add(std::string spriteName, Vector2 size) {
  sprites_.push_back(std::make_unique<Sprite>(std::move(spriteName), name(), size));
  return sprites_.back().get();
}

Sprite* SpriteAtlas::GetSprite(const std::string& spriteName) const {
  for (const auto& s : sprites_) {
    if (s->name() == spriteName) return s.get();
  }
  return nullptr;
}

void SpriteAtlas::Register(std::string key, std::vector<std::string> spriteNames, Vector2 size) {
  std::string name = key;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  AssetCatalogue::RegisterAsset(std::move(key), [name, spriteNames = std::move(spriteNames), size] {
    auto atlas = std::make_unique<SpriteAtlas>(name);
    for (const auto& s : spriteNames) atlas->Add(s, size);
    return std::unique_ptr<Object>(std::move(atlas));
  });
}

void Sprite::SetTexture(std::unique_ptr<Texture2D> texture) { texture_ = std::move(texture); }

Texture::Texture(std::string name, int width, int height) : Object(std::move(name)), width_(width), height_(height) {}

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Texture(std::move(name), std::max(width, 0), std::max(height, 0)), rgba_(std::move(rgba)) {}

Color Texture2D::GetPixel(int x, int y) const {
  if (width() <= 0 || height() <= 0) return Color(0, 0, 0, 0);
  x = std::clamp(x, 0, width() - 1);
  y = std::clamp(y, 0, height() - 1);
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4;
  if (at + 4 > rgba_.size()) return Color(0, 0, 0, 0);
  constexpr float kUnit = 1.0f / 255.0f;
  return Color(rgba_[at] * kUnit, rgba_[at + 1] * kUnit, rgba_[at + 2] * kUnit, rgba_[at + 3] * kUnit);
}

Font::Font(std::string name) : Object(std::move(name)) {}

}  // namespace engine
