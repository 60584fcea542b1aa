#include "engine/ui/Sprite.h"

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

Texture::Texture(std::string name, int width, int height) : Object(std::move(name)), width_(width), height_(height) {}

Font::Font(std::string name) : Object(std::move(name)) {}

}  // namespace engine
