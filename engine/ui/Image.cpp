/*
 * Answers size and name queries from the graphic source currently shown, giving empty strings or
 * zero sizes when there is none, and tests screen points against a mask's rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

std::string Image::spriteAtlasName() const {
  Sprite* s = overrideSprite();
  return s ? s->atlasName() : std::string();
}

std::string Image::spriteName() const {
  Sprite* s = overrideSprite();
  return s ? s->name() : std::string();
}

float Image::preferredWidth() const {
  Sprite* s = overrideSprite();
  return s ? s->size().x : 0.0f;
}

float Image::preferredHeight() const {
  Sprite* s = overrideSprite();
  return s ? s->size().y : 0.0f;
}

float RawImage::preferredWidth() const {
  Texture* t = texture();
  // The UV rectangle scales the size: a 256-wide texture with a uv width of 0.5 prefers 128.
  return t ? static_cast<float>(t->width()) * uvRect_.width : 0.0f;
}

float RawImage::preferredHeight() const {
  Texture* t = texture();
  return t ? static_cast<float>(t->height()) * uvRect_.height : 0.0f;
}

bool Mask::Contains(const Vector2& screenPoint) const {
  if (!isActiveAndEnabled()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(RectOf(this), screenPoint);
}

}  // namespace engine
