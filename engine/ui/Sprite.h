#pragma once
// UI assets, headless: a sprite is a name in an atlas with a size, an atlas
// lists its sprites, a texture has a size, a font has a name. They carry no
// pixels.
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/math/Vector2.h"

namespace engine {

class SpriteAtlas;

class Sprite final : public Object {
  VORN_ENGINE_TYPE(Sprite, Object)

 public:
  Sprite(std::string name, std::string atlasName, Vector2 size = {100.0f, 100.0f});
  const std::string& atlasName() const { return atlasName_; }
  // Size in pixels (the image's native size).
  const Vector2& size() const { return size_; }

 private:
  std::string atlasName_;
  Vector2 size_;
};

class SpriteAtlas final : public Object {
  VORN_ENGINE_TYPE(SpriteAtlas, Object)

 public:
  explicit SpriteAtlas(std::string name);
  ~SpriteAtlas() override;
  Sprite* Add(std::string spriteName, Vector2 size = {100.0f, 100.0f});
  // The sprite of that name, or nullptr.
  Sprite* GetSprite(const std::string& spriteName) const;
  int spriteCount() const { return static_cast<int>(sprites_.size()); }

  // Lists an atlas with these sprites under `key` in the asset catalogue;
  // the atlas is named after the key's last path segment.
  static void Register(std::string key, std::vector<std::string> spriteNames, Vector2 size = {100.0f, 100.0f});

 private:
  std::vector<std::unique_ptr<Sprite>> sprites_;
};

class Texture final : public Object {
  VORN_ENGINE_TYPE(Texture, Object)

 public:
  Texture(std::string name, int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
};

class Font final : public Object {
  VORN_ENGINE_TYPE(Font, Object)

 public:
  explicit Font(std::string name);
};

}  // namespace engine
