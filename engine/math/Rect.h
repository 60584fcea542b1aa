#pragma once
// 2D rectangle from a minimum corner (x, y) and a size. Property setters are
// overloads of the getter: r.xMin(5) moves the left edge and keeps the right.
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect zero() { return {}; }
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  Vector2 position() const { return {x, y}; }
  void position(const Vector2& p) { x = p.x; y = p.y; }
  Vector2 size() const { return {width, height}; }
  void size(const Vector2& s) { width = s.x; height = s.y; }
  Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  void center(const Vector2& c) { x = c.x - width / 2.0f; y = c.y - height / 2.0f; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }

  float xMin() const { return x; }
  void xMin(float v) { float oldMax = xMax(); x = v; width = oldMax - x; }
  float yMin() const { return y; }
  void yMin(float v) { float oldMax = yMax(); y = v; height = oldMax - y; }
  float xMax() const { return width + x; }
  void xMax(float v) { width = v - x; }
  float yMax() const { return height + y; }
  void yMax(float v) { height = v - y; }

  void Set(float nx, float ny, float w, float h) { x = nx; y = ny; width = w; height = h; }

  // Min edges inside, max edges outside. With allowInverse, a negative width
  // or height is first turned round.
  bool Contains(const Vector2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  bool Contains(const Vector2& p, bool allowInverse) const {
    return allowInverse ? OrderMinMax(*this).Contains(p) : Contains(p);
  }
  // Open overlap: touching edges do not overlap.
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  bool Overlaps(const Rect& o, bool allowInverse) const {
    return allowInverse ? OrderMinMax(*this).Overlaps(OrderMinMax(o)) : Overlaps(o);
  }

  static Rect OrderMinMax(Rect r) {
    if (r.xMin() > r.xMax()) { float t = r.xMin(); r.xMin(r.xMax()); r.xMax(t); }
    if (r.yMin() > r.yMax()) { float t = r.yMin(); r.yMin(r.yMax()); r.yMax(t); }
    return r;
  }
};

// Exact comparison.
inline bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

}  // namespace engine
