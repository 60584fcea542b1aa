#pragma once
// Images: a sprite from an atlas (Image) or a whole texture (RawImage),
// tinted by the graphic's colour.
#include <string>

#include "engine/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
  VORN_ENGINE_TYPE(Image, Graphic)

 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  Sprite* sprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }
  Sprite* overrideSprite() const { return overrideSprite_ ? overrideSprite_.Get() : sprite_.Get(); }
  void SetOverrideSprite(Sprite* sprite) { overrideSprite_ = sprite; }
  // The shown sprite's atlas and name; empty when there is none.
  std::string spriteAtlasName() const;
  std::string spriteName() const;
  // The readable texture of the shown sprite, or none.
  Texture2D* mainTexture() const {
    Sprite* shown = overrideSprite();
    return shown ? shown->texture() : nullptr;
  }

  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }

  // The sprite's size (none: 0).
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  Ref<Sprite> sprite_;
  Ref<Sprite> overrideSprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

class RawImage : public Graphic {
  VORN_ENGINE_TYPE(RawImage, Graphic)

 public:
  Texture* texture() const { return texture_.Get(); }
  void SetTexture(Texture* texture) { texture_ = texture; }
  const Rect& uvRect() const { return uvRect_; }
  void SetUvRect(const Rect& rect) { uvRect_ = rect; }
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  Ref<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

// Clips the hits (and, drawn, the look) of everything below it to its own
// rectangle.
class Mask : public Behaviour {
  VORN_ENGINE_TYPE(Mask, Behaviour)

 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }
  // Whether a screen point lies inside the mask (always while it is off).
  bool Contains(const Vector2& screenPoint) const;

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
