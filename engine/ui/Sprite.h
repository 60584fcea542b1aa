#pragma once
// UI assets, headless: a sprite is a name in an atlas with a size, an atlas
// lists its sprites, a texture has a size, a font has a name. Only a
// readable 2D texture carries pixels (a sprite may be cut from one).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class SpriteAtlas;
class Texture2D;

class Sprite final : public Object {
  VORN_ENGINE_TYPE(Sprite, Object)

 public:
  Sprite(std::string name, std::string atlasName, Vector2 size = {100.0f, 100.0f});
  const std::string& atlasName() const { return atlasName_; }
  // Size in pixels (the image's native size).
  const Vector2& size() const { return size_; }
  // The readable texture the sprite is cut from, or none.
  Texture2D* texture() const { return texture_.get(); }
  void SetTexture(std::unique_ptr<Texture2D> texture);

 private:
  std::string atlasName_;
  Vector2 size_;
  std::unique_ptr<Texture2D> texture_;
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

class Texture : public Object {
  VORN_ENGINE_TYPE(Texture, Object)

 public:
  Texture(std::string name, int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
};

// A texture whose pixels the CPU can read: RGBA bytes, row 0 at the bottom.
class Texture2D final : public Texture {
  VORN_ENGINE_TYPE(Texture2D, Texture)

 public:
  // `rgba` holds width * height * 4 bytes; a shorter array reads as black.
  Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba);
  // Coordinates outside the texture are clamped to its edge texels (clamp
  // wrap mode); an empty texture reads clear black.
  Color GetPixel(int x, int y) const;

 private:
  std::vector<uint8_t> rgba_;
};

class Font final : public Object {
  VORN_ENGINE_TYPE(Font, Object)

 public:
  explicit Font(std::string name);
};

}  // namespace engine
