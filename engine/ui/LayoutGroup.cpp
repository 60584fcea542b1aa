/*
 * Sizes and places rectangles, one axis at a time. Calculate walks the tree children first, so a
 * group sums up sizes its children have already worked out; Control walks it parents first, so an
 * object has its own size before it places what is below it. Both passes pick components by cached
 * role bits, and sizes are read through LayoutPropertiesOf, which settles competing sources by
 * priority. ForceRebuildLayoutImmediate runs the passes at once, while MarkLayoutForRebuild only
 * finds a root and queues it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MemoCast.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/internal/InterfaceCast.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace engine {

namespace {

// Accepts lo above hi, which std::clamp does not: a v below lo gives lo, and otherwise hi.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// What a component's class is to the layout passes, by the engine's type
// chain (far cheaper than dynamic_cast) and the interfaces it implements.
// The passes ask it of every component of every element several times an
// axis: each class's answer is learnt once, and read once per component.
enum Role : uint16_t {
  kTransform = 1 << 0,
  kBehaviour = 1 << 1,
  kLayoutElementClass = 1 << 2,
  kLayoutGroupClass = 1 << 3,
  kGraphicClass = 1 << 4,
  kFitterClass = 1 << 5,
  kILayoutElement = 1 << 6,
  kILayoutGroup = 1 << 7,
  kILayoutController = 1 << 8,
  kILayoutSelfController = 1 << 9,
};

// The answer depends on the class alone, never on the instance's state, which is what lets RolesOf
// remember it by type. Whether a component is enabled has to be asked separately, through
// TakesPart.
uint16_t LearnRoles(Component* c) {
  const TypeInfo& t = c->GetType();
  uint16_t r = 0;
  if (t.IsA(Transform::StaticType())) r |= kTransform;
  if (t.IsA(Behaviour::StaticType())) r |= kBehaviour;
  if (t.IsA(LayoutElement::StaticType())) r |= kLayoutElementClass;
  if (t.IsA(LayoutGroup::StaticType())) r |= kLayoutGroupClass;
  if (t.IsA(Graphic::StaticType())) r |= kGraphicClass;
  if (t.IsA(ContentSizeFitter::StaticType())) r |= kFitterClass;
  if (detail::InterfaceCast<ILayoutElement>(c)) r |= kILayoutElement;
  if (detail::InterfaceCast<ILayoutGroup>(c)) r |= kILayoutGroup;
  if (detail::InterfaceCast<ILayoutController>(c)) r |= kILayoutController;
  if (detail::InterfaceCast<ILayoutSelfController>(c)) r |= kILayoutSelfController;
  return r;
}

uint16_t RolesOf(Component* c) {
  // When the memo is not ours to use, the static table is neither read nor written and the roles
  // are worked out afresh.
  if (!detail::OwnsCastMemo()) return LearnRoles(c);
  constinit static detail::TypeMemo<uint16_t> memo;
  // Dereferencing gives the dynamic class, so two subclasses of one base get separate entries.
  const std::type_info* type = &typeid(*c);
  if (const auto* known = memo.Find(type)) return known->value;
  const uint16_t roles = LearnRoles(c);
  // Add can yield null; the roles are then still returned, just not remembered.
  if (auto* fresh = memo.Add(type, 256)) fresh->value = roles;
  return roles;
}

// How many cells of a grid fit across `space`, at least one. More than the
// grid's `n` children place as `n` do, so the count stops there: cells of no
// size fit any number.
int CellsThatFit(float space, float cell, float spacing, int n) {
  const int most = std::max(1, n);
  const float step = cell + spacing;
  // The negated test also catches NaN, and it keeps a zero or negative step out of the division
  // below.
  if (!(step > 0.0f)) return most;
  // A row has one gap fewer than it has cells, so one spacing is added to the space: 320 with
  // cells of 100 and gaps of 10 gives 330.001 / 110, so 3. The small extra term keeps rounding
  // from losing a cell that fits exactly.
  const float fit = std::floor((space + spacing + 0.001f) / step);
  if (!(fit >= 1.0f)) return 1;
  // Compared as floats before the cast, because converting a float beyond the range of int is
  // undefined.
  return fit >= static_cast<float>(most) ? most : static_cast<int>(fit);
}

// Components that are not behaviours always take part. The role bit must be tested first, since it
// is what makes the static_cast valid.
bool TakesPart(Component* c, uint16_t roles) {
  return !(roles & kBehaviour) || static_cast<Behaviour*>(c)->isActiveAndEnabled();
}

// The three layout properties of an object in one look at its components:
// for each, the highest priority source with a value of 0 or more wins and
// equal priorities take the largest value (a layout group asks all three of
// every child on each axis, twice a pass).
struct LayoutSizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};

LayoutSizes LayoutPropertiesOf(const RectTransform* rect, int axis) {
  struct Best {
    float value = 0.0f;
    int priority = -1000;
    void Offer(float v, int p) {
      // A negative value means the source has no say on this property, so a lower priority source
      // can still supply it.
      if (v < 0.0f) return;
      if (p > priority) {
        value = v;
        priority = p;
      } else if (p == priority && v > value) {
        value = v;
      }
    }
  };
  Best min, preferred, flexible;
  if (rect && !rect->IsDestroyed()) {
    GameObject* go = rect->gameObject();
    for (size_t i = 0; i < go->componentCount(); ++i) {
      Component* c = go->componentAt(i);
      const uint16_t roles = RolesOf(c);
      if (roles & kTransform) continue;
      if (!TakesPart(c, roles)) continue;
      // The branches are exclusive and run from the specific classes to the general interface. A
      // LayoutElement offers at priority 1 and so beats groups and graphics at 0: its preferred
      // width of 80 wins over an image's 200, but if it is left at -1 the image's 200 counts.
      if (roles & kLayoutElementClass) {
        auto* le = static_cast<LayoutElement*>(c);
        if (le->ignoreLayout) continue;
        min.Offer(axis == 0 ? le->minWidth : le->minHeight, 1);
        preferred.Offer(axis == 0 ? le->preferredWidth : le->preferredHeight, 1);
        flexible.Offer(axis == 0 ? le->flexibleWidth : le->flexibleHeight, 1);
      } else if (roles & kLayoutGroupClass) {
        auto* group = static_cast<LayoutGroup*>(c);
        // These are the results of the group's own CalculateLayoutInput, so Calculate has to have
        // run for this axis first.
        min.Offer(group->minSize(axis), 0);
        preferred.Offer(group->preferredSize(axis), 0);
        flexible.Offer(group->flexibleSize(axis), 0);
      } else if (roles & kGraphicClass) {
        auto* g = static_cast<Graphic*>(c);
        const float pref = axis == 0 ? g->preferredWidth() : g->preferredHeight();
        if (pref < 0.0f) continue;  // draws nothing to measure
        // A graphic can always shrink to nothing, so it offers a minimum of 0 and leaves flexible
        // alone.
        min.Offer(0.0f, 0);
        preferred.Offer(pref, 0);
      } else if (roles & kILayoutElement) {
        auto* e = detail::InterfaceCast<ILayoutElement>(c);
        const int priority = e->layoutPriority();
        min.Offer(axis == 0 ? e->minWidth() : e->minHeight(), priority);
        preferred.Offer(axis == 0 ? e->preferredWidth() : e->preferredHeight(), priority);
        flexible.Offer(axis == 0 ? e->flexibleWidth() : e->flexibleHeight(), priority);
      }
    }
  }
  // Preferred is raised to the minimum, so callers can rely on min <= preferred: a minimum of 50
  // with a preferred 30 returns 50 for both.
  return {min.value, std::max(min.value, preferred.value), flexible.value};
}

// Goes by the interface, so it also finds groups that do not derive from LayoutGroup; disabled
// ones do not count.
bool HasLayoutGroupComponent(const Transform* t) {
  GameObject* go = t->gameObject();
  for (size_t i = 0; i < go->componentCount(); ++i) {
    Component* c = go->componentAt(i);
    const uint16_t roles = RolesOf(c);
    if (!(roles & kTransform) && (roles & kILayoutGroup) && TakesPart(c, roles)) return true;
  }
  return false;
}

bool IgnoresLayout(const RectTransform* rt) {
  LayoutElement* le = nullptr;
  GameObject* go = rt->gameObject();
  // The search stops at the first LayoutElement, and that one alone decides. If it is disabled the
  // object is laid out as usual.
  for (size_t i = 0; i < go->componentCount() && !le; ++i) {
    Component* c = go->componentAt(i);
    if (RolesOf(c) & kLayoutElementClass) le = static_cast<LayoutElement*>(c);
  }
  return le && le->isActiveAndEnabled() && le->ignoreLayout;
}

void Calculate(RectTransform* rt, int axis) {
  for (Transform* c : rt->transform()->children()) {
    if (!c->gameObject()->activeInHierarchy()) continue;
    // A child without a RectTransform ends the walk there: nothing below it is calculated, and
    // Control skips the same subtree.
    if (auto* child = FindRectTransform(c->gameObject())) Calculate(child, axis);
  }
  GameObject* go = rt->gameObject();
  for (size_t i = 0; i < go->componentCount(); ++i) {
    Component* c = go->componentAt(i);
    const uint16_t roles = RolesOf(c);
    if ((roles & kTransform) || !(roles & (kLayoutGroupClass | kILayoutElement)) || !TakesPart(c, roles)) continue;
    // The class bit is tested before the interface, so a group that also implements ILayoutElement
    // is calculated once, through its own entry point.
    if (roles & kLayoutGroupClass) {
      static_cast<LayoutGroup*>(c)->CalculateLayoutInput(axis);
    } else if (roles & kILayoutElement) {
      auto* e = detail::InterfaceCast<ILayoutElement>(c);
      if (axis == 0) {
        e->CalculateLayoutInputHorizontal();
      } else {
        e->CalculateLayoutInputVertical();
      }
    }
  }
}

// A cheap early test that does not look at whether the controller is enabled; Control checks that
// for each component.
bool HasLayoutController(const GameObject* go) {
  for (size_t i = 0; i < go->componentCount(); ++i)
    if (RolesOf(go->componentAt(i)) & (kFitterClass | kLayoutGroupClass | kILayoutController)) return true;
  return false;
}

void Control(RectTransform* rt, int axis) {
  GameObject* go = rt->gameObject();
  // Self controllers size the object before anything places its children.
  // Most elements (labels, icons) control nothing: one look at their roles.
  for (int round = 0; round < 2 && HasLayoutController(go); ++round) {
    for (size_t i = 0; i < go->componentCount(); ++i) {
      Component* c = go->componentAt(i);
      const uint16_t roles = RolesOf(c);
      if ((roles & kTransform) || !TakesPart(c, roles)) continue;
      if (!(roles & (kFitterClass | kLayoutGroupClass | kILayoutController))) continue;
      auto* fitter = (roles & kFitterClass) ? static_cast<ContentSizeFitter*>(c) : nullptr;
      auto* group = fitter || !(roles & kLayoutGroupClass) ? nullptr : static_cast<LayoutGroup*>(c);
      auto* lc = fitter || group ? nullptr : detail::InterfaceCast<ILayoutController>(c);
      const bool self = fitter || (roles & kILayoutSelfController);
      // Round 0 takes the self controllers and round 1 the rest. With a ContentSizeFitter and a
      // group on one object, the fitter therefore sets the size before the group reads it,
      // whatever their order in the component list.
      if (self != (round == 0)) continue;
      if (fitter) {
        fitter->SetLayout(axis);
      } else if (group) {
        group->SetLayout(axis);
      } else {
        if (axis == 0) {
          lc->SetLayoutHorizontal();
        } else {
          lc->SetLayoutVertical();
        }
      }
    }
  }
  // Children come last because the controllers above may just have resized them, and their own
  // groups place content by that size.
  for (Transform* c : rt->transform()->children()) {
    if (!c->gameObject()->activeInHierarchy()) continue;
    if (auto* child = FindRectTransform(c->gameObject())) Control(child, axis);
  }
}

}  // namespace

// Records the current size as the preferred size, reusing a LayoutElement if there is one and
// adding it otherwise. Its other fields are left as they are, and a later resize is not followed
// until this is called again. Returns null when the object has no RectTransform.
LayoutElement* KeepSizeInLayout(GameObject& go) {
  const RectTransform* rect = FindRectTransform(&go);
  if (!rect) return nullptr;
  auto* le = go.GetComponent<LayoutElement>();
  if (!le) le = go.AddComponent<LayoutElement>();
  le->preferredWidth = rect->rect().width;
  le->preferredHeight = rect->rect().height;
  return le;
}

// Each of these three getters scans all the components again; code that needs several properties
// at once should call LayoutPropertiesOf.
float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) { return LayoutPropertiesOf(rect, axis).min; }
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  return LayoutPropertiesOf(rect, axis).preferred;
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return LayoutPropertiesOf(rect, axis).flexible;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root || root->IsDestroyed() || !root->gameObject()) return;
  // Width is calculated and applied before height is even measured. A flexible grid depends on
  // this order: its row count comes from the width that the first round gave it.
  for (int axis = 0; axis < 2; ++axis) {
    Calculate(root, axis);
    Control(root, axis);
  }
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect) return;
  // The outermost layout group or fitter above decides the rebuild's root.
  RectTransform* root = rect;
  for (Transform* t = rect->transform()->parent(); t; t = t->parent()) {
    auto* rt = t->GetComponent<RectTransform>();
    if (!rt) break;
    // The chain of controlling parents must be unbroken. With group A over plain B over group C
    // over the rect, the climb takes C, stops at B and never reaches A. The last test covers
    // groups known only by their interface.
    if (!t->GetComponent<LayoutGroup>() && !t->GetComponent<ContentSizeFitter>() && !HasLayoutGroupComponent(t)) break;
    root = rt;
  }
  CanvasUpdateRegistry::QueueLayoutRoot(root);
}

void LayoutGroup::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(Rect()); }

const std::vector<RectTransform*>& LayoutGroup::Children() const {
  // The group's own buffer is refilled on every call, which saves an allocation but means that the
  // returned reference shows new contents after the next call. Inactive children and those that
  // ignore layout are left out.
  std::vector<RectTransform*>& out = children_;
  out.clear();
  for (Transform* c : transform()->children()) {
    if (!c->gameObject()->activeInHierarchy()) continue;
    auto* rt = FindRectTransform(c->gameObject());
    if (rt && !IgnoresLayout(rt)) out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // The value is read as a cell of a grid three wide, counted row by row: 5 gives 5 % 3 = 2, so
  // 1.0 across, and 5 / 3 = 1, so 0.5 down.
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Takes the content's size without padding and returns where it starts from the left or top edge.
// Width 300, padding 10 on each side and content of 180 leave a surplus of 100; centred, the start
// is 10 + 50 = 60. A negative surplus moves the start back, so oversized centred content spills
// over evenly on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const engine::Rect r = Rect()->rect();
  const float available = axis == 0 ? r.width : r.height;
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
  if (!child) return;
  // Hands the child's sizeDelta back as the size, for children whose size the group does not
  // control.
  const float size = child->sizeDelta()[axis];
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
  if (!child) return;
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  if (!controlSize) {
    min = child->sizeDelta()[axis];
    // An uncontrolled child has equal minimum and preferred sizes, so squeezing the group does not
    // shrink its share.
    preferred = min;
    flexible = 0.0f;
  } else {
    const LayoutSizes sizes = LayoutPropertiesOf(child, axis);
    min = sizes.min;
    preferred = sizes.preferred;
    flexible = sizes.flexible;
  }
  // Applies to uncontrolled children too: their cell grows while they keep their size and are
  // aligned inside it.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
  // True when the axis crosses the stacking direction: axis 0 of a vertical group or axis 1 of a
  // horizontal one. Across it the largest child counts; along it the children add up.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = Children();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // Every child added a spacing, one more than there are gaps. Three children of 50 with spacing
  // 10 and padding 20 give 20 + 180 - 10 = 190. Without children there is nothing to take back.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const engine::Rect r = Rect()->rect();
  const float size = axis == 0 ? r.width : r.height;
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignmentOnAxis = AlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  // Reversing the shared buffer in place does no lasting harm, since each call to Children()
  // rebuilds it in hierarchy order.
  auto& children = const_cast<std::vector<RectTransform*>&>(Children());
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  if (alongOtherAxis) {
    const float innerSize = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      // With an inner size of 200, a minimum of 50 and a preferred 120, the child gets 120, or the
      // full 200 if it is flexible. The minimum holds even when the group is smaller than that.
      const float requiredSpace = Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
      const float startOffset = GetStartOffset(axis, requiredSpace);
      if (controlSize) {
        SetChildAlongAxis(child, axis, startOffset, requiredSpace);
      } else {
        // The child keeps its size and is aligned in its cell: 80 in a cell of 200 at alignment
        // 0.5 moves in by 60.
        const float offsetInCell = (requiredSpace - child->sizeDelta()[axis]) * alignmentOnAxis;
        SetChildAlongAxis(child, axis, startOffset + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0.0f;
  const float surplus = size - preferredSize(axis);
  if (surplus > 0.0f) {
    // Nobody can grow, so the whole run of children is aligned instead. The preferred size already
    // includes the padding, which GetStartOffset adds itself, so it is taken off first.
    if (flexibleSize(axis) == 0.0f) {
      pos = GetStartOffset(axis, preferredSize(axis) -
                                     static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
    } else if (flexibleSize(axis) > 0.0f) {
      // The surplus each unit of flexibility receives: 100 over a total of 4 is 25, so a child
      // with flexible 3 grows by 75.
      itemFlexibleMultiplier = surplus / flexibleSize(axis);
    }
  }
  float minMaxLerp = 0.0f;
  // The test avoids dividing by zero. A size of 150 between a minimum of 100 and a preferred 200
  // gives 0.5, and each child then lands halfway between its own two sizes.
  if (minSize(axis) != preferredSize(axis)) {
    minMaxLerp = Clamp((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)), 0.0f, 1.0f);
  }
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    // Below the preferred total the multiplier is 0 and only the blend acts; above it children
    // start from their preferred size and flexibility shares out the rest.
    const float childSize = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    pos += childSize + spacing;
  }
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  const int n = static_cast<int>(Children().size());
  if (axis == 0) {
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
      // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      minColumns = preferredColumns = constraintCount > 0 ? (n + constraintCount - 1) / constraintCount : 0;
    } else {
      minColumns = 1;
      // Aims for a roughly square grid: 10 children have a root of about 3.16 and so prefer 4
      // columns.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float h = static_cast<float>(padding.horizontal());
    // The last column has no gap after it, so one spacing comes off: 3 columns of 100 with spacing
    // 10 take 330 - 10 = 320 plus padding. The flexible size of -1 is ignored by
    // LayoutPropertiesOf.
    SetLayoutInputForAxis(h + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          h + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1.0f, 0);
    return;
  }
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = constraintCount > 0 ? (n + constraintCount - 1) / constraintCount : 0;
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = constraintCount;
  } else {
    const int cellCountX =
        CellsThatFit(Rect()->rect().width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x, n);
    minRows = (n + cellCountX - 1) / cellCountX;
  }
  const float minSpace =
      static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  // Minimum and preferred are the same here: once the columns are known, the rows need one fixed
  // height.
  SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
  const auto& children = Children();
  const int n = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes first, as the engine does in its horizontal pass.
    for (RectTransform* c : children) {
      c->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
      c->SetSizeDelta(cellSize);
    }
    // Positions on both axes wait for the vertical pass, because the cell counts and the alignment
    // need the final width and height.
    return;
  }
  const engine::Rect r = Rect()->rect();
  const float width = r.width, height = r.height;
  int cellCountX = 1, cellCountY = 1;
  // A count below one places as one does.
  const int count = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = count;
    if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = count;
    if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
  } else {
    cellCountX = CellsThatFit(width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x, n);
    cellCountY = CellsThatFit(height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y, n);
  }
  // The corner's low bit mirrors the columns and its next bit the rows, so a value of 3 mirrors
  // both.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualCellCountX, actualCellCountY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Counts only the cells that the children fill, so that alignment works on the visible block:
    // with room for 5 columns and 3 children, 3 columns are centred, not 5.
    actualCellCountX = std::clamp(cellCountX, 1, std::max(1, n));
    actualCellCountY = std::clamp(cellCountY, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
  } else {
    cellsPerMainAxis = cellCountY;
    actualCellCountY = std::clamp(cellCountY, 1, std::max(1, n));
    actualCellCountX = std::clamp(cellCountX, 1, std::max(1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis));
  }
  const Vector2 requiredSpace{
      static_cast<float>(actualCellCountX) * cellSize.x + static_cast<float>(actualCellCountX - 1) * spacing.x,
      static_cast<float>(actualCellCountY) * cellSize.y + static_cast<float>(actualCellCountY - 1) * spacing.y};
  const Vector2 startOffset{GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y)};
  for (int i = 0; i < n; ++i) {
    int positionX, positionY;
    if (startAxis == Axis::Horizontal) {
      // With 3 cells per row, child 5 lands in column 2 of row 1.
      positionX = i % cellsPerMainAxis;
      positionY = i / cellsPerMainAxis;
    } else {
      positionX = i / cellsPerMainAxis;
      positionY = i % cellsPerMainAxis;
    }
    // Mirrored within the cells in use: of 3 columns, column 0 becomes 2.
    if (cornerX == 1) positionX = actualCellCountX - 1 - positionX;
    if (cornerY == 1) positionY = actualCellCountY - 1 - positionY;
    SetChildAlongAxis(children[i], 0, startOffset.x + (cellSize.x + spacing.x) * static_cast<float>(positionX),
                      cellSize.x);
    SetChildAlongAxis(children[i], 1, startOffset.y + (cellSize.y + spacing.y) * static_cast<float>(positionY),
                      cellSize.y);
  }
}

void ContentSizeFitter::SetLayout(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  RectTransform* rt = RectOf(this);
  if (!rt) return;
  // Asks for the object's own properties, so a group or graphic beside the fitter supplies the
  // size. Modes other than MinSize use the preferred one, and Unconstrained has already returned
  // above.
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
