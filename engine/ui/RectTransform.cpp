/*
 * Computes UI rectangles from anchors, pivot and size delta, and converts between those values and
 * the Transform's local position. Nothing is cached: sizes and anchored positions are worked out
 * from the parent chain on each call. The setters therefore pass their field writes through
 * ChangeKeepingPositions, which records positions and sizes first, writes, restores the positions
 * and only then notifies size handlers. The driven-property tracker only keeps records on
 * rectangles, and the screen-point helpers at the end test points against the same rect().
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <deque>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/internal/InterfaceCast.h"

namespace engine {

RectTransform::RectTransform() = default;

// Comparing the exact type is enough because RectTransform is final. Destroyed components are
// passed over, so a rectangle added after one was destroyed is still found.
RectTransform* FindRectTransform(const GameObject* go) {
  if (!go) return nullptr;
  // The first component is always the object's Transform: layout passes and
  // every rect() step up the chain ask this, so it is not asked its type.
  for (size_t i = 1; i < go->componentCount(); ++i) {
    Component* c = go->componentAt(i);
    if (&c->GetType() == &RectTransform::StaticType() && !c->IsDestroyed()) return static_cast<RectTransform*>(c);
  }
  return nullptr;
}

RectTransform* RectTransform::parentRect() const {
  Transform* t = transform();
  Transform* p = t ? t->parent() : nullptr;
  return p ? FindRectTransform(p->gameObject()) : nullptr;
}

Vector2 RectTransform::parentSize() const {
  RectTransform* p = parentRect();
  return p ? p->rect().size() : Vector2::zero();
}

// The parent contributes only the share of its size that lies between the anchors. With a parent
// 800 wide, anchors 0 to 1 and a size delta of -20, the width is 780 and, at pivot 0.5, x is -390.
// With equal anchors the parent's size drops out and the size delta is the size. parentSize()
// calls rect() on the parent, so the cost grows with depth.
Rect RectTransform::rect() const {
  const Vector2 ps = parentSize();
  const Vector2 size{ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

// The point between the anchors at the pivot's fraction. For a parent 800 wide with its left edge
// at -400, anchors 0 to 0.5 and pivot 0.5 give the fraction 0.25, so x is -200. It moves with the
// pivot, the anchors and the parent's rectangle, which is why changing any of these shifts
// anchoredPosition() unless the local position is rewritten.
Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return Vector2::zero();
  const Rect pr = p->rect();
  const Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                  anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3& lp = transform()->localPosition();
  const Vector2 ref = AnchorReference();
  return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
  Transform* t = transform();
  const Vector2 ref = AnchorReference();
  // Anchoring is two-dimensional, so the depth is carried over unchanged.
  const float z = t->localPosition().z;
  t->SetLocalPosition({ref.x + position.x, ref.y + position.y, z});
}

namespace {

struct KeptRect {
  RectTransform* rect;
  Vector2 anchored;
  Vector2 size;
};

// The anchored positions that a change of `rt`'s rectangle would move: its
// children's, and further down below children whose size follows their
// parent's (anchors apart).
void CollectAnchored(const RectTransform* rt, std::vector<KeptRect>& out) {
  for (Transform* c : rt->transform()->children()) {
    auto* child = FindRectTransform(c->gameObject());
    // A child without a rectangle ends the walk: the elements under it find no parent rectangle
    // and so measure from zero, whatever changes above.
    if (!child) continue;
    out.push_back({child, child->anchoredPosition(), child->rect().size()});
    const Vector2 a = child->anchorMin(), b = child->anchorMax();
    // With equal anchors on both axes the child's size is its size delta alone, so nothing below
    // it can move.
    if (a.x != b.x || a.y != b.y) CollectAnchored(child, out);
  }
}

// One scratch list per nesting level (a size handler may change rectangles
// in turn), so that steady layout work allocates nothing. A deque: a deeper
// level added by a handler must not move the lists of the levels above it.
std::deque<std::vector<KeptRect>>& KeptRectLevels() {
  static auto* levels = new std::deque<std::vector<KeptRect>>();
  return *levels;
}
// Index of the list the next ChangeKeepingPositions call will use; above zero while a call is
// running.
size_t keptRectDepth = 0;

void NotifyDimensionsChange(RectTransform* rt) {
  GameObject* go = rt->gameObject();
  if (!go || rt->IsDestroyed() || !go->activeInHierarchy()) return;
  // The count is read again on each turn because a handler may add or remove components.
  for (size_t i = 0; i < go->componentCount(); ++i) {
    Component* c = go->componentAt(i);
    if (c->GetType().IsA(Transform::StaticType()) || c->IsDestroyed()) continue;
    auto* handler = detail::InterfaceCast<IRectTransformDimensionsChange>(c);
    if (!handler) continue;
    // A component that is not a Behaviour has no enabled flag to check, so it is always told.
    if (c->GetType().IsA(Behaviour::StaticType()) && !static_cast<Behaviour*>(c)->enabled()) continue;
    handler->OnRectTransformDimensionsChange();
  }
}

}  // namespace

template <class F>
void RectTransform::ChangeKeepingPositions(F&& change) {
  auto& levels = KeptRectLevels();
  if (levels.size() <= keptRectDepth) levels.resize(keptRectDepth + 1);
  std::vector<KeptRect>& below = levels[keptRectDepth];
  below.clear();
  ++keptRectDepth;
  // Gives the level back on every way out, after the notifications: a handler that changes a
  // rectangle must get the next list, not the one still being iterated here.
  struct Leave {
    ~Leave() { --keptRectDepth; }
  } leave;
  // Positions and sizes have to be read before change() runs, since they are derived from the very
  // fields it writes.
  const Vector2 own = anchoredPosition();
  const Vector2 ownSize = rect().size();
  CollectAnchored(this, below);
  change();
  SetAnchoredPosition(own);
  for (auto& k : below) k.rect->SetAnchoredPosition(k.anchored);
  // Handlers run only after every position is restored, so none of them sees a half-moved subtree.
  // A change that leaves the size equal, such as a new pivot, notifies nobody.
  if (!ExactlyEqual(rect().size(), ownSize)) NotifyDimensionsChange(this);
  for (auto& k : below) {
    if (!ExactlyEqual(k.rect->rect().size(), k.size)) NotifyDimensionsChange(k.rect);
  }
}

void RectTransform::SetPivot(const Vector2& pivot) {
  ChangeKeepingPositions([&] { pivot_ = pivot; });
}
void RectTransform::SetAnchorMin(const Vector2& v) {
  ChangeKeepingPositions([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
  ChangeKeepingPositions([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  ChangeKeepingPositions([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetSizeDelta(const Vector2& size) {
  if (ExactlyEqual(size, sizeDelta_)) return;
  ChangeKeepingPositions([&] { sizeDelta_ = size; });
}

// Offset of the lower-left corner from the lower-left anchor; offsetMax is the same for the
// upper-right pair. With size delta 100, pivot 0.5 and anchored position 10 they are -40 and 60.
Vector2 RectTransform::offsetMin() const {
  const Vector2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  const Vector2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1.0f - pivot_.x), ap.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

// Moves one corner and leaves offsetMax where it was. From offsets -40 and 60 at pivot 0.5,
// setting -60 gives an offset of -20: the size delta grows from 100 to 120 and the position goes
// from 10 to 0, so the upper offset is still 60. The new position is applied last because
// ChangeKeepingPositions puts the old one back.
void RectTransform::SetOffsetMin(const Vector2& v) {
  const Vector2 offset = v - offsetMin();
  Vector2 ap = anchoredPosition();
  ap.x += offset.x * (1.0f - pivot_.x);
  ap.y += offset.y * (1.0f - pivot_.y);
  ChangeKeepingPositions([&] { sizeDelta_ = sizeDelta_ - offset; });
  SetAnchoredPosition(ap);
}

// The mirror case: the position moves by the pivot's share. From -40 and 60, setting 80 makes the
// size delta 120 and the position 20, which leaves offsetMin at -40.
void RectTransform::SetOffsetMax(const Vector2& v) {
  const Vector2 offset = v - offsetMax();
  Vector2 ap = anchoredPosition();
  ap.x += offset.x * pivot_.x;
  ap.y += offset.y * pivot_.y;
  ChangeKeepingPositions([&] { sizeDelta_ = sizeDelta_ + offset; });
  SetAnchoredPosition(ap);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Vector2 ps = parentSize();
  Vector2 sd = sizeDelta_;
  // Solves rect() for the size delta. In a parent 800 wide with anchors 0 to 1, a size of 300
  // needs a delta of -500.
  sd[i] = size - ps[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  Vector2 ap = anchoredPosition();
  Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
  amin[axis] = anchor;
  amax[axis] = anchor;
  sd[axis] = size;
  ap[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  // A layout pass sets most children to what they hold: no rectangle below
  // moves then, and walking them is the pass's main cost.
  if (!ExactlyEqual(amin, anchorMin_) || !ExactlyEqual(amax, anchorMax_) || !ExactlyEqual(sd, sizeDelta_)) {
    ChangeKeepingPositions([&] {
      anchorMin_ = amin;
      anchorMax_ = amax;
      sizeDelta_ = sd;
    });
  }
  // Stays outside the condition because the inset or the Transform's position may differ even when
  // anchors and size do not.
  SetAnchoredPosition(ap);
}

void RectTransform::StretchToParent() {
  ChangeKeepingPositions([&] {
    pivot_ = {0.5f, 0.5f};
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    sizeDelta_ = {0.0f, 0.0f};
  });
  // Needed after the change, which has just restored the earlier anchored position. Local z and
  // rotation are left as they are.
  SetAnchoredPosition({0.0f, 0.0f});
  transform()->SetLocalScale(Vector3::one());
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  // One walk up the chain for all four, each step as TransformPoint takes it:
  // the scroll lists ask for their content's corners every frame.
  for (const Transform* t = transform(); t; t = t->parent())
    for (auto& c : corners) c = t->localRotation() * Vector3::Scale(t->localScale(), c) + t->localPosition();
  return corners;
}

DrivenRectTransformTracker::~DrivenRectTransformTracker() { Clear(); }

// Adding the same rectangle again merges the flags into its entry, so count() is the number of
// distinct rectangles. The latest driver replaces the one recorded before.
void DrivenRectTransformTracker::Add(Object* driver, RectTransform* rect, DrivenTransformProperties properties) {
  if (!rect || rect->IsDestroyed()) return;
  rect->drivenProperties_ = rect->drivenProperties_ | properties;
  rect->drivenBy_ = driver;
  for (auto& e : entries_) {
    if (e.rect.Get() == rect) {
      e.properties = e.properties | properties;
      return;
    }
  }
  entries_.push_back({Ref<RectTransform>(rect), properties});
}

void DrivenRectTransformTracker::Clear() {
  for (auto& e : entries_) {
    if (RectTransform* rt = e.rect.Get()) {
      rt->drivenProperties_ = DrivenTransformProperties::None;
      rt->drivenBy_ = nullptr;
    }
  }
  entries_.clear();
}

RectTransform* EnsureRectTransform(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = FindRectTransform(go)) return rt;
  return go->AddComponent<RectTransform>();
}

RectTransform* RectOf(const Component* c) {
  return c ? FindRectTransform(c->gameObject()) : nullptr;
}

}  // namespace engine

namespace engine {

// On failure worldPoint is zero. The plane is endless, so a hit may lie outside the rectangle, and
// a negative distance counts too. For an unrotated element at z 5 the result is (x, y, 5).
bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Vector3& worldPoint) {
  worldPoint = Vector3::zero();
  if (!rect || rect->IsDestroyed()) return false;
  Transform* t = rect->transform();
  const Vector3 normal = t->rotation() * Vector3::forward();
  const Vector3 dir = Vector3::forward();
  const float denom = Vector3::Dot(dir, normal);
  // Edge-on the ray runs along the plane, and the division below would blow up.
  if (std::fabs(denom) < 1e-6f) return false;
  const Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
  const float dist = Vector3::Dot(t->position() - origin, normal) / denom;
  worldPoint = origin + dir * dist;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Vector2& localPoint) {
  localPoint = Vector2::zero();
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
  const Vector3 local = rect->transform()->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint) {
  // A rectangle folded to a line or a point covers no screen point: taking
  // every point back into it would land each on its pivot, inside it.
  if (rect && !rect->IsDestroyed()) {
    // A scale of zero on z is no obstacle, as only x and y span the rectangle. A null or destroyed
    // rectangle falls through to the helper, which returns false.
    const Vector3 scale = rect->transform()->lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
  }
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  return rect->rect().Contains(local);
}

}  // namespace engine
