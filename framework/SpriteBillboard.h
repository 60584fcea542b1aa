#pragma once
// A billboard that draws a picture: the base of the quest, gadget and
// party-leader marks. Its sprite component is the one on its object.
#include "engine/Ref.h"
#include "framework/CameraControl.h"

namespace engine {
class SpriteRenderer;
class Sprite;
}  // namespace engine

namespace Arvelin {

class SpriteBillboard : public BillboardControl {
  VORN_ENGINE_TYPE(SpriteBillboard, BillboardControl)

 public:
  // The sprite component, made on first use.
  engine::SpriteRenderer* SpriteRenderer();
  void SetSprite(engine::Sprite* sprite);
};

}  // namespace Arvelin
