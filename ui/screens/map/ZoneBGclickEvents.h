#pragma once
// The tap picker on a map screen's navigation picture: a tap becomes a point
// in the picture's local space. On the map the player is on the point goes
// to the navigation mesh as it is; on any other map it snaps to the nearest
// walkable (pure black) texel on the picture first.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "rx/ReactiveProperty.h"

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

namespace VORN {

// A picked point; equal only when exactly equal, so a tap on the same point
// notifies once and any other point notifies.
struct ZoneMapPoint {
  engine::Vector2 value;
  friend bool operator==(const ZoneMapPoint& a, const ZoneMapPoint& b) { return ExactlyEqual(a.value, b.value); }
};

class ZoneBGclickEvents : public engine::Behaviour, public engine::IPointerClickHandler {
  VORN_ENGINE_TYPE(ZoneBGclickEvents, engine::Behaviour)

 public:
  rx::ReactiveProperty<ZoneMapPoint>& ClickZoneMapPos() { return _clickZoneMapPos; }
  bool UsingNavmesh() const { return _usingNavMesh; }
  void SetUsingNavmesh(bool value) { _usingNavMesh = value; }
  void SetMapImageLoadCheck(bool complete);
  void SetMapIndex(int64_t mapIndex) { _mapIndex = mapIndex; }
  bool ImgLoadComplete() const { return _imgLoadComplete; }

  void OnPointerClick(engine::PointerEventData& eventData) override;
  // The tap at a local point of the picture (the handler after its
  // conversion).
  void PickAt(const engine::Vector2& local);

 private:
  rx::ReactiveProperty<ZoneMapPoint> _clickZoneMapPos;
  engine::Vector2 _clickLocalPos;
  engine::Ref<engine::Texture2D> _colorTexture;
  bool _imgLoadComplete = false;
  bool _usingNavMesh = false;
  int64_t _mapIndex = 0;
};

}  // namespace VORN
