/*
 * Turns a click on a map image into a position published through _clickZoneMapPos. On the current
 * map the point goes out as clicked and _usingNavMesh is set. On another map the texture's pixel
 * under the click must be walkable, or a search over rings around it looks for one that is. Clicks
 * are ignored until the image is reported as loaded.
 */
#include "ui/screens/map/ZoneBGclickEvents.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "state/DataManager.h"
#include "ui/screens/map/ZoneMapRules.h"

namespace VORN {

namespace map_picker_types {
VORN_REGISTER_TYPE(ZoneBGclickEvents)
}  // namespace map_picker_types

void ZoneBGclickEvents::SetMapImageLoadCheck(bool complete) {
  _imgLoadComplete = complete;
  if (!complete) return;
  auto* image = gameObject()->GetComponent<engine::Image>();
  // Taken only on completion, so a new image needs another call with true.
  _colorTexture = image ? image->mainTexture() : nullptr;
}

void ZoneBGclickEvents::OnPointerClick(engine::PointerEventData& eventData) {
  if (!_imgLoadComplete) return;
  auto* rect = gameObject()->GetComponent<engine::RectTransform>();
  engine::Vector2 local;
  if (!rect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, eventData.position,
                                                                                 eventData.pressEventCamera(), local))
    return;
  PickAt(local);
}

void ZoneBGclickEvents::PickAt(const engine::Vector2& local) {
  if (!_imgLoadComplete) return;
  _clickLocalPos = local;
  DataManager* dm = DataManager::inst();
  if (dm && _mapIndex == dm->curMapIndex()) {
    _usingNavMesh = true;
    _clickZoneMapPos.SetValue({local});
    return;
  }
  _usingNavMesh = false;
  const engine::Texture2D* texture = _colorTexture.Get();
  auto* rect = gameObject()->GetComponent<engine::RectTransform>();
  if (!texture || !rect) return;
  const engine::Vector2 size = rect->rect().size();
  const zonemap::Texel at = zonemap::PickTexel(local, size, texture->width(), texture->height());
  if (zonemap::IsWalkable(texture->GetPixel(at.x, at.y))) {
    // Publishes the texel's position, not the exact click.
    _clickZoneMapPos.SetValue({zonemap::TexelToLocal(at, size)});
    return;
  }
  // With no walkable texel found, the last published position stays.
  if (const std::optional<zonemap::Texel> found = zonemap::FindWalkableOnRings(*texture, at))
    _clickZoneMapPos.SetValue({zonemap::TexelToLocal(*found, size)});
}

}  // namespace VORN
