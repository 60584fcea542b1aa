/*
 * Finds the sprite component on the billboard's own object at each call, adding one if there is
 * none; without an object SetSprite does nothing.
 */
#include "framework/SpriteBillboard.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace Arvelin {

engine::SpriteRenderer* SpriteBillboard::SpriteRenderer() {
  engine::GameObject* go = gameObject();
  if (!go) return nullptr;
  auto* renderer = go->GetComponent<engine::SpriteRenderer>();
  return renderer ? renderer : go->AddComponent<engine::SpriteRenderer>();
}

void SpriteBillboard::SetSprite(engine::Sprite* sprite) {
  if (engine::SpriteRenderer* renderer = SpriteRenderer()) renderer->SetSprite(sprite);
}

}  // namespace Arvelin
