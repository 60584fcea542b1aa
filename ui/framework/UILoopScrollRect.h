/*
 * Combines the rows, the reused cells, the content's motion and the scrollbars of one scrolling
 * list in a single abstract behaviour. Screens hand rows in through the InitItemSetupArguments
 * overloads, and the cells on show stand for the half-open index range from viewStartIndex to
 * viewEndIndex. Drag, wheel, layout and canvas callbacks arrive on the same object, so they share
 * the content rect, the velocity and the cached bounds. A variant derives from the class and
 * supplies the sizes, margins and spans for its direction, which lets one recycling pass serve
 * both. Padding and grid values are read only after contentSpacing() has run.
 */
#pragma once
// The recycling list behind every list and grid screen. A screen hands it one
// argument row per item; the list keeps only the cells that cover the view
// plus a margin, fills each by passing its item's row to the cell's Setup,
// and reuses cells through its pool as the content scrolls. The content's
// layout group places the cells; the list moves the content (drag with a
// rubber band, inertia, spring back, wheel, normalised positions, timed
// scroll to an item), recycles whole rows at both ends and jumps over many
// rows at once. The variants supply the direction-dependent operations.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Any.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEvent.h"
#include "framework/UIControl.h"
#include "ui/framework/UIObjectPool.h"

namespace VORN {

// Named here only so that m_ResizeHandle can be declared. Source that calls into the handle needs
// the full class definition.
class UIRectTransformResizeHandle;

// These values are not axis indexes: ScrollAxis() turns Vertical (0) into axis 1 and Horizontal
// (1) into axis 0. Casting a direction to an axis would therefore swap x and y.
enum class LoopScrollRectDirection { Vertical = 0, Horizontal = 1 };

class UILoopScrollRect : public engine::Behaviour,
                         public engine::IInitializePotentialDragHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler,
                         public engine::IScrollHandler,
                         public engine::ICanvasElement,
                         public engine::ILayoutElement,
                         public engine::ILayoutGroup,
                         public engine::IRectTransformDimensionsChange {
  VORN_ENGINE_TYPE(UILoopScrollRect, engine::Behaviour)

 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };
  using ScrollRectEvent = engine::UIEvent<engine::Vector2>;
  using Row = engine::AnyList;
  // A template builds the list with its viewport, content and cell.
  static constexpr bool kNeedsTemplateParts = true;

  UILoopScrollRect();
  ~UILoopScrollRect() override;

  // ---- Rows and cells ----
  UIObjectPool* objectPool() const { return _objectPool.get(); }
  // Upper bound for IsValidIndex: with 5, the indexes 0 to 4 are valid and 5 is not, and with 0 or
  // a negative value no index is. It is a separate field from the stored rows, so writing it
  // neither adds nor removes any.
  int totalCount = 0;
  bool isReverseDirection = false;
  float threshold = 0.0f;
  // The first shown index is included and viewEndIndex is excluded. With 10 and 25,
  // IsIndexInViewRange accepts 10 and 24 but rejects 25, and equal values mean that nothing is in
  // view.
  int viewStartIndex = 0;
  int viewEndIndex = 0;
  LoopScrollRectDirection direction = LoopScrollRectDirection::Horizontal;

  int contentConstraintCount();
  float contentSpacing();
  int StartLine();
  int CurrentLines();
  int TotalLines();
  // Gives access to the list's own rows, not a copy. Adding or erasing through this reference
  // leaves totalCount, the view range and the cells as they were; the methods that take rows are
  // the way to change them together.
  std::vector<Row>& ItemSetupArgList() { return _itemSetupArgList; }
  const std::vector<engine::Ref<Arvelin::UISlot>>& ViewItemList() const { return _viewItemList; }

  void InitItemSetupArguments(const std::vector<Row>& rows, int offset = 0);
  void InitItemSetupArguments(std::function<void()> itemArgAddFunc, const std::vector<Row>& rows, int offset = 0);
  // Taking the rows spares a copy of each when a screen hands thousands over.
  void InitItemSetupArguments(std::vector<Row>&& rows, int offset = 0);
  // Treat the vector as used up after the call: its contents may have been moved out, so refill it
  // before reading it again.
  void InitItemSetupArguments(std::function<void()> itemArgAddFunc, std::vector<Row>&& rows, int offset = 0);
  // Convenience for cells whose setup takes a single argument. Items that need several arguments
  // have to be passed as ready-made rows.
  template <class T>
  void InitItemSetupArguments(const std::vector<T>& items, int offset = 0) {
    // Tested before the conversion, so a refused call copies no items and leaves the current rows
    // alone.
    if (RefusedAfterDestroy("InitItemSetupArguments Line.270")) return;
    std::vector<Row> rows;
    rows.reserve(items.size());
    // Each item is wrapped as a row with one argument, so 3 items give 3 rows of length 1, in the
    // same order.
    for (const T& item : items) rows.push_back(Row{engine::Any(item)});
    // The argument is now a vector of Row, for which the plain overload beats this template, so
    // the call does not recurse. The local vector dies on return, so the list cannot keep a
    // reference to it.
    InitItemSetupArguments(rows, offset);
  }
  void RefreshItemSetupArguments(const std::vector<Row>& rows);
  void RefreshItemSetupArguments();
  void AddItemArguments(const std::vector<Row>& rows);
  // Drops `dropped` rows at the front and appends `rows` under a still view:
  // a shown cell whose row only moved up keeps its setup and moves with it,
  // so only the cells of rows new to the view are set up. Throws
  // std::out_of_range when fewer rows are held than dropped.
  void DropFrontAndAddItemArguments(int dropped, std::vector<Row>&& rows);
  void AddItemArgument(const Row& row);
  // Indexes outside the rows throw std::out_of_range.
  void RemoveArgument(int index);
  void RemoveArguments(int index, int count);
  // Clears the waiting flag and does nothing else. New rows have to come in through a separate
  // call such as AddItemArguments.
  void CompleteAddItem() { _waitItemArg = false; }
  bool IsWaitingForItems() const { return _waitItemArg; }
  void Clear();
  void ClearCells();
  void RefillCells(int offset = 0, bool fillViewRect = false);
  void RefillCellsFromEnd(int offset = 0, bool alignStart = false);
  void RefreshCells();
  // None for an invalid index, and none while an animated scroll to it runs.
  Arvelin::UISlot* GetItemFromIndex(int index, float moveTime = 0.0f);
  bool IsValidIndex(int index) const { return index >= 0 && totalCount >= 0 && index < totalCount; }
  // Validity is tested first, so an index at or past totalCount is rejected even while the view
  // range still covers it.
  bool IsIndexInViewRange(int index) const {
    return IsValidIndex(index) && viewStartIndex <= index && index < viewEndIndex;
  }
  int GetViewCount();

  // ---- Motion ----
  float rubberScale = 1.0f;
  bool IgnoreDrag() const { return _ignoreDrag; }
  void SetIgnoreDrag(bool v) { _ignoreDrag = v; }
  // Several methods have a parameter called offset, which hides this member inside them; there it
  // is reached as this->offset. In the same way, an unqualified min or max inside the class names
  // the members below, not a function.
  engine::Vector2 offset;
  engine::Vector2 min;
  engine::Vector2 max;

  engine::RectTransform* content() const { return m_Content.Get(); }
  // Replaces the reference and nothing more. The spacing, padding, grid and bounds held for the
  // former content are not reset here, so set the content before they are first read.
  void SetContent(engine::RectTransform* rt) { m_Content = rt; }
  bool horizontal() const { return m_Horizontal; }
  void SetHorizontal(bool v) { m_Horizontal = v; }
  bool vertical() const { return m_Vertical; }
  void SetVertical(bool v) { m_Vertical = v; }
  MovementType movementType() const { return m_MovementType; }
  void SetMovementType(MovementType t) { m_MovementType = t; }
  float elasticity() const { return m_Elasticity; }
  void SetElasticity(float v) { m_Elasticity = v; }
  bool inertia() const { return m_Inertia; }
  void SetInertia(bool v) { m_Inertia = v; }
  float decelerationRate() const { return m_DecelerationRate; }
  void SetDecelerationRate(float v) { m_DecelerationRate = v; }
  float scrollSensitivity() const { return m_ScrollSensitivity; }
  void SetScrollSensitivity(float v) { m_ScrollSensitivity = v; }
  engine::RectTransform* viewport() const { return m_Viewport.Get(); }
  void SetViewport(engine::RectTransform* rt);
  ScrollRectEvent& onValueChanged() { return m_OnValueChanged; }
  engine::Vector2 velocity() const { return m_Velocity; }
  void SetVelocity(const engine::Vector2& v) { m_Velocity = v; }
  bool isDragging() const { return m_Dragging; }
  // Asks the routine handle itself, so there is no separate flag to keep in step when a scroll
  // ends or is stopped.
  bool isScrollingToCell() const { return _scrollRoutine.IsRunning(); }
  engine::RectTransform* viewRect();
  engine::RectTransform* rectTransform();
  // Refers to the cached member, whose value changes when the bounds are next computed. Copy it to
  // compare the view before and after a move.
  const engine::Bounds& viewBounds() const { return m_ViewBounds; }
  const engine::Bounds& contentBounds() const { return m_ContentBounds; }

  bool IsActive() const;
  void UpdateBounds(bool updateItems = false);
  engine::Bounds GetBounds();
  engine::Bounds GetBounds4Item(int index);
  void SetContentAnchoredPosition(engine::Vector2 position);
  void StopMovement();
  engine::Vector2 CalculateOffset(const engine::Vector2& delta);
  // Being static, it sees neither rubberScale nor the current bounds. The caller has to pass the
  // view size and apply any scale itself.
  static float RubberDelta(float overStretching, float viewSize);

  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnDrag(const engine::Vector2& localCursor);
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnScroll(engine::PointerEventData& eventData) override;
  void OnScroll(float delta);

  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  engine::Vector2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  // Moves x first and y second as two separate steps, so the y step starts from the content as the
  // x step left it. For (0.25, 1) the calls are (0.25, axis 0) and then (1, axis 1).
  void SetNormalizedPosition(const engine::Vector2& value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
  }

  void ScrollToCell(int index, float moveTime, std::function<void()> onScrollFinished = {});
  void UpdateScrollPos();
  void OnRectTransformChange();

  // ---- Scrollbars and layout ----
  engine::Scrollbar* horizontalScrollbar() const { return m_HorizontalScrollbar.Get(); }
  void SetHorizontalScrollbar(engine::Scrollbar* scrollbar);
  engine::Scrollbar* verticalScrollbar() const { return m_VerticalScrollbar.Get(); }
  void SetVerticalScrollbar(engine::Scrollbar* scrollbar);
  ScrollbarVisibility horizontalScrollbarVisibility() const { return m_HorizontalScrollbarVisibility; }
  void SetHorizontalScrollbarVisibility(ScrollbarVisibility v);
  ScrollbarVisibility verticalScrollbarVisibility() const { return m_VerticalScrollbarVisibility; }
  void SetVerticalScrollbarVisibility(ScrollbarVisibility v);
  float horizontalScrollbarSpacing() const { return m_HorizontalScrollbarSpacing; }
  void SetHorizontalScrollbarSpacing(float v);
  float verticalScrollbarSpacing() const { return m_VerticalScrollbarSpacing; }
  void SetVerticalScrollbarSpacing(float v);
  // flexibleWidth() returns this value as it is. A write to the field does not by itself ask for a
  // new layout pass.
  float flexibleWidthValue = -1.0f;

  void SetDirty();
  void SetDirtyCaching();
  void EnsureLayoutHasRebuilt();
  void UpdateScrollbars(const engine::Vector2& offset);
  void UpdateScrollbarVisibility();
  void UpdatePrevData();
  bool hScrollingNeeded() const;
  bool vScrollingNeeded() const;
  bool hasRebuiltLayout() const { return m_HasRebuiltLayout; }

  void Rebuild(engine::CanvasUpdate phase) override;
  // Both input passes are empty because the list measures nothing in them; the flexible width is a
  // preset field, not a sum over cells.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float flexibleWidth() const override { return flexibleWidthValue; }
  int layoutPriority() const override { return -1; }
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  // A size change only marks the list dirty. OnRectTransformChange is a different method despite
  // the similar name, and is not called from here.
  void OnRectTransformDimensionsChange() override { SetDirty(); }

  // ---- Direction-dependent operations ----
  virtual float GetDimension(const engine::Vector2& v) const = 0;
  // Pure virtual like its neighbours, so the constructor and destructor of this class must not
  // reach it: the variant's part of the object does not exist at those times.
  virtual engine::Vector2 GetVector(float value) const = 0;
  virtual float GetSize(engine::RectTransform* item) = 0;

 protected:
  // A variant that overrides one of these five callbacks replaces the list's own step, so it has
  // to call the base version too.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // The recycling pass (added or removed cells); the base does nothing.
  virtual bool UpdateItems(const engine::Bounds& viewBounds, const engine::Bounds& contentBounds);
  virtual float StartMargin() = 0;
  virtual float EndMargin() = 0;
  virtual float StartShiftFactor() = 0;
  virtual float EndShiftFactor() = 0;
  // The scroll axis (0 x, 1 y).
  int ScrollAxis() const { return direction == LoopScrollRectDirection::Vertical ? 1 : 0; }

  // The variants' shared pass. Spans run toward the end of the list
  // (downwards for a vertical list, rightwards for a horizontal one).
  struct Span {
    // lo is the edge nearer the start of the list and hi the edge nearer its end, in both
    // directions. The shared pass can then compare edges without asking which way the list runs.
    float lo, hi;
  };
  virtual Span SpanOf(const engine::Bounds& b) const = 0;
  // V is only read, while C is taken by value: the pass can adjust its copy as rows come and go
  // without altering the caller's bounds.
  bool RecycleAlongAxis(const engine::Bounds& V, engine::Bounds C, bool pagesAndWaits);

  float AddItemAtStart();
  float AddItemAtEnd();
  float DeleteItemAtStart();
  float DeleteItemAtEnd();
  void PushToDeletedItemPool(bool fromStart, int count);
  void ClearDeletedItemPool();

  // Read with contentSpacing.
  engine::GridLayoutGroup* gridLayout() { return contentSpacing(), m_GridLayout.Get(); }
  // The comma operator runs contentSpacing() first, drops its result and then reads the field.
  // Reading the field directly could give its initial 0 if nothing has asked for the spacing yet.
  // The other padding accessors and gridLayout() follow the same pattern.
  float leftPadding() { return contentSpacing(), m_ContentLeftPadding; }
  float rightPadding() { return contentSpacing(), m_ContentRightPadding; }
  float topPadding() { return contentSpacing(), m_ContentTopPadding; }
  float bottomPadding() { return contentSpacing(), m_ContentBottomPadding; }

  engine::Ref<engine::RectTransform> m_Content;
  // Independent of direction: ScrollAxis() looks at direction alone, so switching either flag does
  // not change the axis it reports.
  bool m_Horizontal = true;
  bool m_Vertical = true;

 private:
  // True means the caller must return at once without touching the list, as the template
  // InitItemSetupArguments does.
  bool RefusedAfterDestroy(const char* where) const;
  Arvelin::UISlot* TakeCell(int itemIndex);
  void ShiftContent(const engine::Vector2& v);
  void MarkContentForLayout();
  void ApplyContentLayout();
  void SetAxisOfContent(float size);
  bool IsMoving() const;
  float ReadNormalized(int axis);
  // The axis is 0 for x and 1 for y. Keeping this overload private means outside callers go
  // through the public setters, which pass only those two values.
  void SetNormalizedPosition(float value, int axis);
  // The parameters are taken by value because the routine goes on after the call that started it
  // has returned; a reference to the caller's callback could dangle by then.
  engine::Routine ScrollToCellRoutine(int index, float moveTime, std::function<void()> onScrollFinished);
  void EnsureResizeHandle();
  void RecomputeBounds();
  void AddScrollbarListeners();
  void RemoveScrollbarListeners();
  void UpdateScrollbarLayout();
  float ScrollbarSize(int axis, const engine::Vector2& offset);
  engine::Bounds CornersToBounds();

  // The list owns the pool. objectPool() only lends the pointer, so callers must not delete it or
  // keep it beyond the list's life.
  std::unique_ptr<UIObjectPool> _objectPool;
  engine::Ref<engine::RectTransform> _rectTransform;
  bool m_ContentSpaceInit = false;
  float m_ContentSpacing = 0.0f;
  float m_ContentLeftPadding = 0.0f;
  float m_ContentRightPadding = 0.0f;
  float m_ContentTopPadding = 0.0f;
  float m_ContentBottomPadding = 0.0f;
  engine::Ref<engine::GridLayoutGroup> m_GridLayout;
  bool m_ContentConstraintCountInit = false;
  int m_ContentConstraintCount = 1;
  std::vector<engine::Ref<Arvelin::UISlot>> _viewItemList;
  std::vector<engine::Ref<Arvelin::UISlot>> _deletedItemPool;
  std::vector<Row> _itemSetupArgList;
  bool _waitItemArg = false;
  // Held beyond the call that supplied it, so whatever it captures by reference has to live as
  // long as it is stored here.
  std::function<void()> _itemArgAddFunc;
  bool _inited = false;
  bool _awoken = false;
  bool _refillAfterWake = false;
  bool isCallDestroyState = false;

  bool _ignoreDrag = false;
  MovementType m_MovementType = MovementType::Elastic;
  float m_Elasticity = 0.1f;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.135f;
  float m_ScrollSensitivity = 1.0f;
  engine::Ref<engine::RectTransform> m_Viewport;
  ScrollRectEvent m_OnValueChanged;
  engine::Vector2 m_PointerStartLocalCursor;
  engine::Vector2 m_ContentStartPosition;
  engine::Ref<UIRectTransformResizeHandle> m_ResizeHandle;
  engine::Ref<engine::RectTransform> m_ViewRect;
  engine::Bounds m_ContentBounds;
  engine::Bounds m_ViewBounds;
  engine::Vector2 m_Velocity;
  bool m_Dragging = false;
  engine::Vector2 m_PrevPosition;
  engine::Bounds m_PrevContentBounds;
  engine::Bounds m_PrevViewBounds;
  float deltaTime = 0.0f;
  engine::RoutineHandle _scrollRoutine;

  engine::Ref<engine::Scrollbar> m_HorizontalScrollbar;
  engine::Ref<engine::Scrollbar> m_VerticalScrollbar;
  int m_HorizontalListener = 0;
  int m_VerticalListener = 0;
  ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  float m_HorizontalScrollbarSpacing = 0.0f;
  float m_VerticalScrollbarSpacing = 0.0f;
  bool m_HasRebuiltLayout = false;
  bool m_HSliderExpand = false;
  bool m_VSliderExpand = false;
  float m_HSliderHeight = 0.0f;
  float m_VSliderWidth = 0.0f;
  engine::Ref<engine::RectTransform> m_HorizontalScrollbarRect;
  engine::Ref<engine::RectTransform> m_VerticalScrollbarRect;
  engine::DrivenRectTransformTracker m_Tracker;
  // Shared buffer for CornersToBounds(), which takes no argument. Fill all four corners right
  // before calling it, since a later fill overwrites the earlier one.
  std::array<engine::Vector3, 4> m_Corners{};
};

}  // namespace VORN
