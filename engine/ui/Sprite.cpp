#include "engine/ui/Sprite.h"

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

Texture::Texture(std::string name, int width, int height) : Object(std::move(name)), width_(width), height_(height) {}

Font::Font(std::string name) : Object(std::move(name)) {}

}  // namespace engine
