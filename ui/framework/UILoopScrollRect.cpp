/*
 * Shows a long list of rows with a small set of live cells, which are taken from a pool, set up
 * with a row's arguments and handed back once they lie well outside the view. The rows stand in
 * _itemSetupArgList, the half-open window from viewStartIndex to viewEndIndex tells which of them
 * have cells, and _viewItemList holds those cells in window order. Row edits change the rows
 * first, then totalCount, then the cells through RefillCells or RefreshCells. Drags, wheel,
 * scrollbars and inertia move the content's anchored position and then call UpdateBounds, which
 * measures view and content in the view's space and asks UpdateItems for cell changes;
 * RecycleAlongAxis holds the recycling pass itself. OnDestroy releases the pool, so it must be the
 * last step of the life cycle.
 */
#include "ui/framework/UILoopScrollRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PlacementWatch.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "shell/Consts.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIRectTransformResizeHandle.h"

namespace VORN {

using engine::Bounds;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Compared with squared lengths, so it stands for a distance of 1e-5: 1e-5 times 1e-5 is 1e-10.
constexpr float kEqualSqr = 1e-10f;

// LateUpdate uses this to tell whether the scrollbars and listeners need news, so rounding noise
// between two measurements must not count as a change.
bool Same(const Bounds& a, const Bounds& b) {
  return (a.center - b.center).sqrMagnitude() < kEqualSqr && (a.extents - b.extents).sqrMagnitude() < kEqualSqr;
}

bool IsZero(const Vector2& v) { return v.sqrMagnitude() < kEqualSqr; }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// A partly filled line counts as a whole one: 7 items at 3 per row give 3 lines, 0 items give 0.
// perRow must not be zero, which contentConstraintCount sees to.
int CeilLines(int items, int perRow) {
  return static_cast<int>(std::ceil(static_cast<float>(items) / static_cast<float>(perRow)));
}

// A list's content bounds as last derived and what they were derived from:
// a still list asks for them every frame, and each derivation walks the
// view's chain once a corner. One entry a list that derived any, dropped
// when the list goes.
struct KeptContentBounds {
  engine::Ref<RectTransform> view;
  engine::Ref<RectTransform> content;
  std::array<Vector3, 4> localCorners{};
  // The engine's count of ended watches when the bounds were stored. Any other count later makes
  // the entry stale.
  uint64_t watchesEnded = 0;
  Bounds bounds;
  // True only when both placement watches were granted; otherwise a move could go unnoticed and
  // GetBounds has to measure again.
  bool kept = false;
};
// The map is never deleted, so a list destroyed while the program exits can still erase its entry.
// There is no lock: lists must be used from one thread.
std::unordered_map<const UILoopScrollRect*, KeptContentBounds>& KeptBoundsOfLists() {
  static auto* kept = new std::unordered_map<const UILoopScrollRect*, KeptContentBounds>();
  return *kept;
}

}  // namespace

// The pool is made here and reset in OnDestroy, so code that can run after that has to test the
// pointer.
UILoopScrollRect::UILoopScrollRect() : _objectPool(std::make_unique<UIObjectPool>()) {}

// Entries are keyed by address. Left behind, this one could be found by a later list created at
// the same address.
UILoopScrollRect::~UILoopScrollRect() { KeptBoundsOfLists().erase(this); }

// Returns true after logging when the list was already destroyed, and the caller then leaves at
// once. The argument is only the place name printed in the log.
bool UILoopScrollRect::RefusedAfterDestroy(const char* where) const {
  if (!isCallDestroyState) return false;
  // The pool is gone, so the name slot stays empty.
  MyDebug::LogError(std::string(where) + " isCallDestroyState : " + (_objectPool ? _objectPool->Name() : std::string()));
  return true;
}

// ---------------------------------------------------------------- derived values

int UILoopScrollRect::contentConstraintCount() {
  if (!m_ContentConstraintCountInit) {
    m_ContentConstraintCountInit = true;
    m_ContentConstraintCount = 1;
    if (RectTransform* c = m_Content.Get()) {
      if (auto* grid = c->GetComponent<engine::GridLayoutGroup>()) m_ContentConstraintCount = grid->constraintCount;
    }
    // A grid without columns would divide by zero everywhere below.
    if (m_ContentConstraintCount < 1) m_ContentConstraintCount = 1;
  }
  return m_ContentConstraintCount;
}

// Reads the layout group once. The four paddings and m_GridLayout are filled only as a side effect
// of this call, so it has to run before they are read. Like the constraint count, the result is
// kept from the first call on.
float UILoopScrollRect::contentSpacing() {
  if (m_ContentSpaceInit) return m_ContentSpacing;
  m_ContentSpaceInit = true;
  RectTransform* c = m_Content.Get();
  if (!c) return m_ContentSpacing;
  if (auto* group = c->GetComponent<engine::HorizontalOrVerticalLayoutGroup>()) {
    m_ContentSpacing = group->spacing;
    m_ContentLeftPadding = static_cast<float>(group->padding.left);
    m_ContentRightPadding = static_cast<float>(group->padding.right);
    m_ContentTopPadding = static_cast<float>(group->padding.top);
    m_ContentBottomPadding = static_cast<float>(group->padding.bottom);
  }
  // Runs after the plain layout group, so a grid's values win if both are found. fabs removes
  // whatever sign GetDimension gives the spacing.
  if (auto* grid = c->GetComponent<engine::GridLayoutGroup>()) {
    m_GridLayout = grid;
    m_ContentSpacing = std::fabs(GetDimension(grid->spacing));
    m_ContentLeftPadding = static_cast<float>(grid->padding.left);
    m_ContentRightPadding = static_cast<float>(grid->padding.right);
    m_ContentTopPadding = static_cast<float>(grid->padding.top);
    m_ContentBottomPadding = static_cast<float>(grid->padding.bottom);
  }
  return m_ContentSpacing;
}

// Lines hidden before the window: a start index of 6 with 3 cells per line gives 2.
int UILoopScrollRect::StartLine() { return CeilLines(viewStartIndex, contentConstraintCount()); }
// Lines the window covers, a partial last one included: indexes 6 to 13 with 3 per line are 7
// cells, so 3 lines.
int UILoopScrollRect::CurrentLines() { return CeilLines(viewEndIndex - viewStartIndex, contentConstraintCount()); }
int UILoopScrollRect::TotalLines() { return CeilLines(totalCount, contentConstraintCount()); }

// ---------------------------------------------------------------- rows

void UILoopScrollRect::InitItemSetupArguments(const std::vector<Row>& rows, int offset) {
  InitItemSetupArguments(std::vector<Row>(rows), offset);
}

// The order matters: _inited must be set first because ClearCells does nothing without it, and
// ClearCells must run before the count is taken because it sets totalCount to 0. RefillCells then
// builds the window from the new rows.
void UILoopScrollRect::InitItemSetupArguments(std::vector<Row>&& rows, int offset) {
  if (RefusedAfterDestroy("InitItemSetupArguments Line.291")) return;
  _inited = true;
  ClearCells();
  _itemSetupArgList = std::move(rows);
  totalCount = static_cast<int>(_itemSetupArgList.size());
  RefillCells(offset, false);
}

void UILoopScrollRect::InitItemSetupArguments(std::function<void()> itemArgAddFunc, const std::vector<Row>& rows,
                                              int offset) {
  InitItemSetupArguments(std::move(itemArgAddFunc), std::vector<Row>(rows), offset);
}

void UILoopScrollRect::InitItemSetupArguments(std::function<void()> itemArgAddFunc, std::vector<Row>&& rows,
                                              int offset) {
  if (RefusedAfterDestroy("InitItemSetupArguments Line.213")) return;
  // Kept for RecycleAlongAxis, which calls it when the view is pulled past the last row.
  _itemArgAddFunc = std::move(itemArgAddFunc);
  _inited = true;
  ClearCells();
  _itemSetupArgList = std::move(rows);
  totalCount = static_cast<int>(_itemSetupArgList.size());
  RefillCells(offset, false);
}

// Replaces the rows but keeps the scroll position: the window stays where it is, as far as the new
// rows reach, and its cells are set up again.
void UILoopScrollRect::RefreshItemSetupArguments(const std::vector<Row>& rows) {
  if (RefusedAfterDestroy("RefreshItemSetupArguments Line.232")) return;
  _inited = true;
  _itemSetupArgList = rows;
  totalCount = static_cast<int>(_itemSetupArgList.size());
  RefreshCells();
  RectTransform* c = m_Content.Get();
  // RefreshCells only reuses existing cells, so a partial last line stays partial even when more
  // rows came in. With 3 per line, 7 cells and 12 rows, 7 % 3 is 1 and AddItemAtEnd adds the 2
  // missing cells.
  if (c && c->transform()->childCount() % contentConstraintCount() != 0) AddItemAtEnd();
}

// For rows changed in place: counts them again and sets up the shown cells from the current
// values.
void UILoopScrollRect::RefreshItemSetupArguments() {
  if (RefusedAfterDestroy("RefreshItemSetupArguments Line.257")) return;
  totalCount = static_cast<int>(_itemSetupArgList.size());
  RefreshCells();
}

void UILoopScrollRect::AddItemArguments(const std::vector<Row>& rows) {
  if (RefusedAfterDestroy("AddItemArguments Line.309")) return;
  StopMovement();
  // While this is set, drags, wheel input and the paging form of RecycleAlongAxis are held back.
  _waitItemArg = true;
  _itemSetupArgList.insert(_itemSetupArgList.end(), rows.begin(), rows.end());
  totalCount = static_cast<int>(_itemSetupArgList.size());
  RefreshCells();
}

// Removes rows from the front and appends others while the window indexes stay put, without
// stopping a drag or inertia. A kept row moves up by the dropped number, and so does its cell,
// which need not be set up again. With 5 cells shown and 2 dropped, the cells of old rows 2, 3 and
// 4 now stand for rows 0, 1 and 2, and only the first two cells get new arguments.
void UILoopScrollRect::DropFrontAndAddItemArguments(int dropped, std::vector<Row>&& rows) {
  if (RefusedAfterDestroy("DropFrontAndAddItemArguments")) return;
  // Checked before anything changes, so a throw leaves the rows untouched. Dropping exactly all
  // rows is allowed.
  if (dropped < 0 || dropped > static_cast<int>(_itemSetupArgList.size())) {
    throw std::out_of_range("DropFrontAndAddItemArguments: " + std::to_string(dropped) + " rows dropped of " +
                            std::to_string(_itemSetupArgList.size()));
  }
  _itemSetupArgList.erase(_itemSetupArgList.begin(), _itemSetupArgList.begin() + dropped);
  _itemSetupArgList.insert(_itemSetupArgList.end(), std::make_move_iterator(rows.begin()),
                           std::make_move_iterator(rows.end()));
  totalCount = static_cast<int>(_itemSetupArgList.size());
  const int shown = static_cast<int>(_viewItemList.size());
  // A cell that died or has no rectangle cannot hand over its place, so the quick path below is
  // not open to it.
  const bool cellsMissing = std::any_of(_viewItemList.begin(), _viewItemList.end(),
                                        [](const engine::Ref<Arvelin::UISlot>& s) { return !s || !engine::RectOf(s.Get()); });
  // A view reaching past the rows steps back, and a drop as long as the view
  // leaves no cell to keep: both set every cell up again.
  if (dropped >= shown || totalCount < viewEndIndex || cellsMissing || !m_Content ||
      m_Content->transform()->childCount() != shown) {
    RefreshCells();
    return;
  }
  if (dropped > 0) {
    // Where each shown place sits, to hand to the cell that takes it over.
    struct Place {
      Vector2 anchorMin, anchorMax, pivot, size, position;
    };
    const auto placeOf = [](const RectTransform* rt) {
      return Place{rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->sizeDelta(), rt->anchoredPosition()};
    };
    // Taken before the rotation and the Setup calls: afterwards position i belongs to another
    // cell, and Setup may have changed its size.
    std::vector<Place> places;
    places.reserve(static_cast<size_t>(shown));
    for (const auto& cell : _viewItemList) places.push_back(placeOf(engine::RectOf(cell.Get())));
    // The cells of the dropped rows take the rows after the kept ones, in
    // sibling order too, since the layout places the children in that order.
    std::rotate(_viewItemList.begin(), _viewItemList.begin() + dropped, _viewItemList.end());
    // After the rotation, cells A B C D E with 2 dropped stand as C D E A B, so this starts at 3.
    // Moving A and then B to the end gives the children the same order. The row index is in range
    // because totalCount was checked against viewEndIndex above.
    for (int i = shown - dropped; i < shown; ++i) {
      Arvelin::UISlot* slot = _viewItemList[static_cast<size_t>(i)].Get();
      slot->SetAsLastSibling();
      slot->Setup(_itemSetupArgList[static_cast<size_t>(viewStartIndex + i)]);
    }
    // While every place keeps its size the layout would put each cell where
    // the place's former cell was: moved there directly, without laying out
    // the content again. A size that changed needs the layout.
    bool sizesKept = true;
    for (int i = 0; i < shown && sizesKept; ++i) {
      const Place now = placeOf(engine::RectOf(_viewItemList[static_cast<size_t>(i)].Get()));
      const Place& was = places[static_cast<size_t>(i)];
      // Exactly: the engine's vector equality forgives small differences.
      const auto same = [](const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; };
      sizesKept = same(now.anchorMin, was.anchorMin) && same(now.anchorMax, was.anchorMax) &&
                  same(now.pivot, was.pivot) && same(now.size, was.size);
    }
    if (sizesKept) {
      for (int i = 0; i < shown; ++i)
        engine::RectOf(_viewItemList[static_cast<size_t>(i)].Get())
            ->SetAnchoredPosition(places[static_cast<size_t>(i)].position);
    } else {
      MarkContentForLayout();
    }
  }
  // Runs also when nothing was dropped, so that appended rows can get cells where the view has
  // room.
  UpdateBounds(true);
}

void UILoopScrollRect::AddItemArgument(const Row& row) {
  if (RefusedAfterDestroy("AddItemArgument Line.325")) return;
  StopMovement();
  _itemSetupArgList.push_back(row);
  totalCount = static_cast<int>(_itemSetupArgList.size());
  RefreshCells();
}

// The index is checked before anything changes. Rows behind the removed one move up by one, so the
// shown cells are all set up again.
void UILoopScrollRect::RemoveArgument(int index) {
  if (RefusedAfterDestroy("RemoveArgument Line.340")) return;
  if (index < 0 || index >= static_cast<int>(_itemSetupArgList.size())) {
    throw std::out_of_range("RemoveArgument: index " + std::to_string(index) + " outside the rows");
  }
  StopMovement();
  _itemSetupArgList.erase(_itemSetupArgList.begin() + index);
  totalCount = static_cast<int>(_itemSetupArgList.size());
  RefreshCells();
}

void UILoopScrollRect::RemoveArguments(int index, int count) {
  const int size = static_cast<int>(_itemSetupArgList.size());
  // The test uses size - index rather than index + count, which could overflow, and it relies on
  // index <= size having been tested before it. Of 10 rows, 3 can go from index 7 but not 4.
  if (index < 0 || count < 0 || index > size || count > size - index) {
    throw std::out_of_range("RemoveArguments: " + std::to_string(count) + " rows from " + std::to_string(index) +
                            " outside the rows");
  }
  StopMovement();
  _itemSetupArgList.erase(_itemSetupArgList.begin() + index, _itemSetupArgList.begin() + index + count);
  totalCount = static_cast<int>(_itemSetupArgList.size());
  RefreshCells();
}

void UILoopScrollRect::Clear() {
  // Comes first so the cells go back to the pool. It returns early on a list that was not set up
  // yet, hence the count is reset again below.
  ClearCells();
  _itemSetupArgList.clear();
  totalCount = 0;
}

// ---------------------------------------------------------------- cells

Arvelin::UISlot* UILoopScrollRect::TakeCell(int itemIndex) {
  // A refill from an offset the list does not hold takes no cell.
  if (!_objectPool || itemIndex < 0 || static_cast<size_t>(itemIndex) >= _itemSetupArgList.size()) return nullptr;
  // An empty result ends the caller's adding loop, just as an index outside the rows does.
  engine::GameObject* go = _objectPool->DispenseObject();
  if (!go) return nullptr;
  auto* slot = go->GetComponent<Arvelin::UISlot>();
  if (!slot) {
    MyDebug::LogError("UILoopScrollRect: the cell template '" + go->name() + "' carries no UISlot");
    // Handed back so that the object is not left outside both the pool and the content.
    _objectPool->ReturnObject(go);
    return nullptr;
  }
  // Callers check m_Content beforehand. The cell joins the content and becomes active before
  // Setup, so Setup runs on a live cell in its final parent.
  go->transform()->SetParent(m_Content->transform(), false);
  go->SetActive(true);
  MarkContentForLayout();
  slot->Setup(_itemSetupArgList[static_cast<size_t>(itemIndex)]);
  return slot;
}

// Moves the content together with the drag start and the previous position, so a line added or
// removed at the start is not taken for motion. If content and previous position both go from 100
// to 140, the speed estimate still sees a difference of 0. The content must exist.
void UILoopScrollRect::ShiftContent(const Vector2& v) {
  RectTransform* c = m_Content.Get();
  c->SetAnchoredPosition(c->anchoredPosition() + v);
  m_ContentStartPosition += v;
  m_PrevPosition += v;
}

void UILoopScrollRect::MarkContentForLayout() {
  if (RectTransform* c = m_Content.Get()) engine::LayoutRebuilder::MarkLayoutForRebuild(c);
}

// Inside a running layout pass only the content is laid out, since updating all canvases from
// there would enter the pass again.
void UILoopScrollRect::ApplyContentLayout() {
  if (engine::CanvasUpdateRegistry::IsRebuildingLayout()) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content.Get());
  } else {
    engine::Canvas::ForceUpdateCanvases();
  }
}

// Sets the content's length along the scroll axis and puts it back to position 0 there, leaving
// the other axis alone. The drag start is read again to match the new position.
void UILoopScrollRect::SetAxisOfContent(float size) {
  RectTransform* c = m_Content.Get();
  const int axis = ScrollAxis();
  Vector2 sd = c->sizeDelta();
  sd[axis] = size;
  c->SetSizeDelta(sd);
  Vector2 ap = c->anchoredPosition();
  ap[axis] = 0.0f;
  c->SetAnchoredPosition(ap);
  m_ContentStartPosition = c->anchoredPosition();
}

// A speed under 1e-5 counts as rest. The two delete methods use this to keep the lines at the
// list's ends while it moves.
bool UILoopScrollRect::IsMoving() const { return m_Dragging || m_Velocity.sqrMagnitude() >= kEqualSqr; }

// Completes the last line if it is partial, otherwise adds a new one, and returns the length
// gained along the axis. With 3 per line and 7 cells shown it adds 2 cells and returns 0, since
// the line was already measured. A result of 0 therefore does not prove that no cell was added.
float UILoopScrollRect::AddItemAtEnd() {
  if (totalCount == 0 || viewEndIndex >= totalCount) return 0.0f;
  if (RefusedAfterDestroy("AddItemAtEnd Line.823")) return 0.0f;
  if (!m_Content) return 0.0f;
  const int c = contentConstraintCount();
  // Cells awaiting return at the end of the pass are no part of the last row.
  const int shown = m_Content->transform()->childCount() - static_cast<int>(_deletedItemPool.size());
  const int k = shown % c;
  float size = 0.0f;
  for (int i = 0; i < c - k; ++i) {
    Arvelin::UISlot* slot = TakeCell(viewEndIndex);
    if (!slot) break;
    slot->SetSiblingIndex(viewEndIndex);
    _viewItemList.emplace_back(slot);
    if (k == 0) size = std::max(GetSize(slot->GetComponent<RectTransform>()), size);
    // Raised cell by cell, so the window still matches _viewItemList when the loop ends early.
    ++viewEndIndex;
    if (viewEndIndex >= totalCount) break;
  }
  // RecycleAlongAxis deletes a line only when the content reaches further than this past the view.
  // At 1.5 lines a fresh line is not deleted right away: lines of 40 give 60. The value only grows
  // here.
  threshold = std::max(threshold, size * 1.5f);
  const float f = EndShiftFactor();
  // DeleteItemAtEnd applies the same condition with the opposite sign, so adding a line and
  // deleting it again cancel out.
  if (isReverseDirection || f > 0.0f) ShiftContent(GetVector(size) * -f);
  return size;
}

// Adds one whole line before the window and returns its length. It needs a full line of indexes in
// front: with 3 per line, a start of 3 becomes 0, while a start of 2 adds nothing. The refills
// round the start to a multiple of the line length for this reason.
float UILoopScrollRect::AddItemAtStart() {
  const int c = contentConstraintCount();
  if (totalCount == 0 || viewStartIndex - c < 0) return 0.0f;
  if (RefusedAfterDestroy("AddItemAtStart Line.732")) return 0.0f;
  if (!m_Content) return 0.0f;
  float size = 0.0f;
  for (int i = 0; i < c; ++i) {
    // Lowered before the cell is taken, because the start index is part of the window while the
    // end index is not.
    --viewStartIndex;
    Arvelin::UISlot* slot = TakeCell(viewStartIndex);
    if (!slot) break;
    slot->SetAsFirstSibling();
    _viewItemList.insert(_viewItemList.begin(), engine::Ref<Arvelin::UISlot>(slot));
    size = std::max(GetSize(slot->GetComponent<RectTransform>()), size);
  }
  threshold = std::max(threshold, size * 1.5f);
  const float f = StartShiftFactor();
  if (!isReverseDirection || f > 0.0f) ShiftContent(GetVector(size) * f);
  return size;
}

// Takes the last line out of the window and returns its length. The cells only move to
// _deletedItemPool and remain children of the content, so the caller has to finish with
// ClearDeletedItemPool.
float UILoopScrollRect::DeleteItemAtEnd() {
  const int c = contentConstraintCount();
  // Rows near the top stay while the list moves.
  if (IsMoving() && totalCount >= 0 && viewStartIndex < c) return 0.0f;
  engine::Transform* ct = m_Content ? m_Content->transform() : nullptr;
  if (!Arvelin::Extensions::ExistsChild(ct)) return 0.0f;
  float size = 0.0f;
  for (int i = 0; i < c && !_viewItemList.empty(); ++i) {
    auto* last = ct->GetChild(ct->childCount() - 1)->gameObject()->GetComponent<RectTransform>();
    size = std::max(GetSize(last), size);
    _deletedItemPool.push_back(_viewItemList.back());
    _viewItemList.pop_back();
    --viewEndIndex;
    // Stops at a line boundary, so a partial last line goes alone: with 3 per line and an end
    // index of 8, two cells leave and the end becomes 6.
    if (viewEndIndex % c == 0) break;
  }
  const float f = EndShiftFactor();
  if (isReverseDirection || f > 0.0f) ShiftContent(GetVector(size) * f);
  return size;
}

// The counterpart for the first line. It takes a full line of cells, which keeps viewStartIndex a
// multiple of the line length if it was one before.
float UILoopScrollRect::DeleteItemAtStart() {
  const int c = contentConstraintCount();
  // While the list moves, the first line stays once the window is within one line of the last row:
  // with 20 rows and 1 per line, from an end index of 19 on.
  if (IsMoving() && totalCount >= 0 && viewEndIndex >= totalCount - c) return 0.0f;
  engine::Transform* ct = m_Content ? m_Content->transform() : nullptr;
  if (!Arvelin::Extensions::ExistsChild(ct)) return 0.0f;
  float size = 0.0f;
  for (int i = 0; i < c && !_viewItemList.empty(); ++i) {
    auto* first = ct->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    size = std::max(GetSize(first), size);
    _deletedItemPool.push_back(_viewItemList.front());
    _viewItemList.erase(_viewItemList.begin());
    ++viewStartIndex;
  }
  const float f = StartShiftFactor();
  if (!isReverseDirection || f > 0.0f) ShiftContent(GetVector(size) * -f);
  return size;
}

// Only moves references from one list to the other; the window indexes are left to the caller. The
// count may exceed the cells held, as when the refills pass the number of children.
void UILoopScrollRect::PushToDeletedItemPool(bool fromStart, int count) {
  for (int i = 0; i < count && !_viewItemList.empty(); ++i) {
    if (fromStart) {
      _deletedItemPool.push_back(_viewItemList.front());
      _viewItemList.erase(_viewItemList.begin());
    } else {
      _deletedItemPool.push_back(_viewItemList.back());
      _viewItemList.pop_back();
    }
  }
}

void UILoopScrollRect::ClearDeletedItemPool() {
  if (RefusedAfterDestroy("ClearDeletedItemPool Line.983")) return;
  // Marked only when something leaves, so a pass without deletions causes no layout work.
  if (!_deletedItemPool.empty()) MarkContentForLayout();
  while (!_deletedItemPool.empty()) {
    engine::Ref<Arvelin::UISlot> slot = _deletedItemPool.back();
    _deletedItemPool.pop_back();
    // A cell destroyed in the meantime has nothing to return and is skipped.
    if (Arvelin::UISlot* s = slot.Get()) _objectPool->ReturnObject(s->gameObject());
  }
}

void UILoopScrollRect::ClearCells() {
  // Before the first setup the content may still hold cells placed in the editor, which stay until
  // Awake or the first Init call.
  if (!_inited) return;
  if (RefusedAfterDestroy("ClearCells Line.378")) return;
  viewStartIndex = 0;
  viewEndIndex = 0;
  totalCount = 0;
  _refillAfterWake = false;
  // These lists hold references only. The objects go back in the loop over the children below,
  // which covers shown and waiting cells alike, so none is returned twice.
  _viewItemList.clear();
  _deletedItemPool.clear();
  RectTransform* c = m_Content.Get();
  if (!c) return;
  engine::Transform* ct = c->transform();
  // Walks backwards, so a child leaving the content does not shift the indexes still to be
  // visited.
  for (int i = ct->childCount() - 1; i >= 0; --i) _objectPool->ReturnObject(ct->GetChild(i));
  MarkContentForLayout();
  SetAxisOfContent(0.0f);
}

// Builds the window anew from an offset: the old cells are set aside, lines are added until the
// view's length is covered, and then the old cells are returned. New cells are taken before the
// old ones go back, so for a moment both sets exist. A view of 300 with lines of 80 and no margin
// gets 4 lines, 320 in all.
void UILoopScrollRect::RefillCells(int offset, bool fillViewRect) {
  if (!m_Content || !_objectPool) return;
  StopMovement();
  const int c = contentConstraintCount();
  // A reversed list counts its offset from the end and fills towards the start. With 3 per line,
  // an index of 7 is rounded to (7 / 3) * 3 = 6 below.
  viewStartIndex = isReverseDirection ? totalCount - offset : offset;
  // Toward zero, also for negative indexes of reversed lists.
  if (totalCount >= 0 && viewStartIndex % c != 0) viewStartIndex = (viewStartIndex / c) * c;
  viewEndIndex = viewStartIndex;
  PushToDeletedItemPool(isReverseDirection, m_Content->transform()->childCount());
  const float L = std::fabs(GetDimension(viewRect()->rect().size()));
  // The margin counts as covered length, so it also becomes part of the content size set at the
  // end.
  float filled = isReverseDirection ? StartMargin() : EndMargin();
  bool added = false;
  float lastSize = 0.0f;
  while (L > filled) {
    const float size = isReverseDirection ? AddItemAtStart() : AddItemAtEnd();
    if (size <= 0.0f) {
      // The rows ran out before the view was full, so the refill starts again further forward.
      // With a view of 300, 160 filled and lines of 80, (300 - 160) / 80 gives 1 line back.
      // Passing false makes this happen at most once, and lastSize is above zero because a line
      // was added.
      if (added && fillViewRect) {
        const int back = static_cast<int>((L - filled) / lastSize);
        const int newOffset = std::max(0, offset - back);
        if (newOffset != offset) {
          RefillCells(newOffset, false);
          return;
        }
      }
      break;
    }
    added = true;
    lastSize = size;
    filled += size;
    if (filled >= L) break;
  }
  SetAxisOfContent(filled);
  ClearDeletedItemPool();
  UpdateBounds(true);
  UpdateScrollbars(Vector2::zero());
}

// Fills from the far end: the window starts empty at totalCount - offset, or at the offset for a
// reversed list, and grows backwards until the view is full. If those rows do not suffice, the
// second loop adds lines on the other side.
void UILoopScrollRect::RefillCellsFromEnd(int offset, bool alignStart) {
  if (!m_Content || !_objectPool) return;
  StopMovement();
  const int c = contentConstraintCount();
  const int s = isReverseDirection ? offset : totalCount - offset;
  viewStartIndex = viewEndIndex = s;
  if (totalCount >= 0 && s % c != 0) viewStartIndex = (s / c) * c;
  PushToDeletedItemPool(!isReverseDirection, m_Content->transform()->childCount());
  const float L = std::fabs(GetDimension(viewRect()->rect().size()));
  float filled = 0.0f;
  // A view without length takes no cells at all.
  if (L != 0.0f) {
    while (true) {
      const float size = isReverseDirection ? AddItemAtEnd() : AddItemAtStart();
      if (size <= 0.0f) break;
      filled += size;
      if (filled >= L) break;
    }
    while (filled < L) {
      const float size = isReverseDirection ? AddItemAtStart() : AddItemAtEnd();
      if (size <= 0.0f) break;
      filled += size;
    }
  }
  // The part of the filled length that does not fit. Moving the content by it puts the last line
  // at the view's far edge: 4 lines of 80 in a view of 300 give 20, applied as +20 for a vertical
  // list and -20 for a horizontal one, with the sign turned for reversed lists. alignStart leaves
  // it at 0.
  const float excess = (filled < L || alignStart) ? 0.0f : filled - L;
  RectTransform* content = m_Content.Get();
  const int axis = ScrollAxis();
  Vector2 sd = content->sizeDelta();
  sd[axis] = filled;
  content->SetSizeDelta(sd);
  Vector2 ap = content->anchoredPosition();
  float along = direction == LoopScrollRectDirection::Vertical ? excess : -excess;
  if (isReverseDirection) along = -along;
  ap[axis] = along;
  content->SetAnchoredPosition(ap);
  m_ContentStartPosition = content->anchoredPosition();
  ClearDeletedItemPool();
  UpdateScrollbars(Vector2::zero());
}

// Sets up the existing cells again from the current rows without returning to the start, hands
// back the surplus ones and then lets UpdateBounds make further changes.
void UILoopScrollRect::RefreshCells() {
  const int c = contentConstraintCount();
  if (totalCount < viewEndIndex) {
    // When the rows no longer reach the window's end, the window steps back by whole lines. With 1
    // per line, 8 rows and a window from 5 to 10, it becomes 5 + (8 - 10) = 3, and the 5 cells
    // show rows 3 to 7.
    viewStartIndex = std::max(0, viewStartIndex + (totalCount / c - viewEndIndex / c) * c);
  }
  viewEndIndex = viewStartIndex;
  for (size_t i = 0; i < _viewItemList.size() && viewEndIndex < totalCount; ++i) {
    if (Arvelin::UISlot* slot = _viewItemList[i].Get()) slot->Setup(_itemSetupArgList[static_cast<size_t>(viewEndIndex)]);
    // Counted for a dead cell too, so that position i in _viewItemList keeps standing for row
    // viewStartIndex + i.
    ++viewEndIndex;
  }
  // Cells beyond the last row: with 2 rows and 5 cells, the last 3 leave.
  PushToDeletedItemPool(false, static_cast<int>(_viewItemList.size()) - (viewEndIndex - viewStartIndex));
  ClearDeletedItemPool();
  UpdateBounds(true);
}

// Returns the cell of a row and scrolls there first if it is out of view. With no move time the
// refill is done within the call and the cell comes back at once. During an animated scroll the
// result is null and the caller has to ask again later.
Arvelin::UISlot* UILoopScrollRect::GetItemFromIndex(int index, float moveTime) {
  if (!IsValidIndex(index)) return nullptr;
  if (!IsIndexInViewRange(index)) {
    ScrollToCell(index, moveTime);
    // The cell is not known until the animation ends.
    if (isScrollingToCell() || !IsIndexInViewRange(index)) return nullptr;
  }
  // The window start maps to position 0, so row 8 with a start of 6 is the third cell. The size is
  // tested as well, since the list can be shorter than the window.
  const size_t at = static_cast<size_t>(index - viewStartIndex);
  return at < _viewItemList.size() ? _viewItemList[at].Get() : nullptr;
}

// Lines that cover the view, judged by the first shown cell and without spacing: a view of 300
// with cells of 80 gives 4. It is 0 when there is no cell to measure.
int UILoopScrollRect::GetViewCount() {
  if (_viewItemList.empty() || !_viewItemList.front()) return 0;
  const float size = GetSize(_viewItemList.front()->GetComponent<RectTransform>());
  if (size <= 0.0f) return 0;
  return static_cast<int>(std::ceil(std::fabs(GetDimension(viewRect()->rect().size())) / size));
}

// ---------------------------------------------------------------- life cycle

void UILoopScrollRect::Awake() {
  if (_awoken) return;
  _awoken = true;
  _inited = true;
  // The first wake pools the cells placed in the editor. Rows a screen handed
  // over while the list's object was still inactive stay, and are shown once
  // the woken hierarchy has its sizes (the first late update).
  ClearCells();
  // ClearCells has just set the count to 0, so it is taken again from the rows that stayed.
  if (!_itemSetupArgList.empty()) {
    totalCount = static_cast<int>(_itemSetupArgList.size());
    _refillAfterWake = true;
  }
}

// Registering makes the next canvas update call Rebuild, which takes the first valid measurements
// and sets m_HasRebuiltLayout.
void UILoopScrollRect::OnEnable() {
  AddScrollbarListeners();
  engine::CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

// Undoes OnEnable and drops the speed, so the list does not glide on when it is shown again.
// Clearing m_HasRebuiltLayout makes the next use wait for a fresh layout.
void UILoopScrollRect::OnDisable() {
  engine::CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  RemoveScrollbarListeners();
  m_HasRebuiltLayout = false;
  m_Tracker.Clear();
  m_Velocity = Vector2::zero();
  if (RectTransform* rt = rectTransform()) engine::LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// The resize callback goes first, so a late size change no longer reaches the list. The pooled
// objects are destroyed before the pool itself is released, and the flag set at the end makes
// RefusedAfterDestroy turn later calls away.
void UILoopScrollRect::OnDestroy() {
  if (UIRectTransformResizeHandle* handle = m_ResizeHandle.Get()) handle->onRectTransformDimensionsChange = nullptr;
  if (_objectPool) _objectPool->DestroyObjects();
  _objectPool.reset();
  _viewItemList.clear();
  _itemSetupArgList.clear();
  _deletedItemPool.clear();
  _itemArgAddFunc = nullptr;
  isCallDestroyState = true;
}

RectTransform* UILoopScrollRect::rectTransform() {
  if (!_rectTransform) _rectTransform = engine::RectOf(this);
  return _rectTransform.Get();
}

// Resolves the view once, as the viewport or else the list's own rectangle, and attaches the
// resize handle at that moment. Clearing m_ViewRect is what makes the next call choose again.
RectTransform* UILoopScrollRect::viewRect() {
  if (!m_ViewRect) {
    m_ViewRect = m_Viewport ? m_Viewport.Get() : rectTransform();
    EnsureResizeHandle();
  }
  return m_ViewRect.Get();
}

// The old viewport's handle must lose its callback, otherwise its size changes would still refresh
// this list. The new handle is attached by the next viewRect call.
void UILoopScrollRect::SetViewport(RectTransform* rt) {
  if (UIRectTransformResizeHandle* handle = m_ResizeHandle.Get()) handle->onRectTransformDimensionsChange = nullptr;
  m_Viewport = rt;
  m_ViewRect = nullptr;
  SetDirtyCaching();
}

void UILoopScrollRect::EnsureResizeHandle() {
  RectTransform* view = m_ViewRect.Get();
  if (!view) return;
  engine::GameObject* go = view->gameObject();
  auto* handle = go->GetComponent<UIRectTransformResizeHandle>();
  if (!handle) handle = go->AddComponent<UIRectTransformResizeHandle>();
  // The handle sits on the view's object, which can outlive the list, so the callback holds a
  // checked reference instead of the bare pointer.
  handle->onRectTransformDimensionsChange = [self = engine::Ref<UILoopScrollRect>(this)] {
    if (UILoopScrollRect* list = self.Get()) list->OnRectTransformChange();
  };
  handle->delayTime = Consts::TIME_SPAN_50_MSEC;
  m_ResizeHandle = handle;
}

// A hidden list is skipped. RefreshCells ends in UpdateBounds, where a view that has grown can be
// given more cells.
void UILoopScrollRect::OnRectTransformChange() {
  if (gameObject() && gameObject()->activeInHierarchy()) RefreshCells();
}

// Also requires a living content, which is why input methods that passed this test use m_Content
// without another check.
bool UILoopScrollRect::IsActive() const { return isActiveAndEnabled() && m_Content.IsAlive(); }

// ---------------------------------------------------------------- bounds

Bounds UILoopScrollRect::CornersToBounds() {
  engine::Transform* view = viewRect()->transform();
  // The limits start turned around, so the first corner sets both. The caller must have put world
  // corners into m_Corners. Depth is dropped, since the list is measured in the view's plane.
  Vector3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0.0f);
  Vector3 hi(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(), 0.0f);
  for (Vector3& corner : m_Corners) {
    const Vector3 p = view->InverseTransformPoint(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0.0f};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0.0f};
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  return b;
}

// The content's bounds in the view's local space, taken from the kept entry while its inputs are
// unchanged and measured afresh otherwise.
Bounds UILoopScrollRect::GetBounds() {
  RectTransform* c = m_Content.Get();
  if (!c) return Bounds();
  RectTransform* view = viewRect();
  // The same rectangle under the same placements gives the same bits, so the
  // kept bounds stand until a corner or a watched placement changes.
  const std::array<Vector3, 4> local = c->GetLocalCorners();
  KeptContentBounds& kept = KeptBoundsOfLists()[this];
  // The corners are compared bit by bit, stricter than any tolerance: a harmless difference costs
  // only one more measurement.
  if (view && kept.kept && kept.watchesEnded == engine::PlacementWatchesEnded() && kept.content.Get() == c &&
      kept.view.Get() == view && std::memcmp(&kept.localCorners, &local, sizeof local) == 0 &&
      engine::PlacementWatched(c->transform()) && engine::PlacementWatched(view->transform()))
    return kept.bounds;
  // The world corners from the local ones, as RectTransform::GetWorldCorners
  // carries them up the chain, without measuring the rectangle again.
  m_Corners = local;
  // Climbs from the content to the root, applying scale, then rotation, then position at each
  // level. The order cannot be changed without moving the corners.
  for (const engine::Transform* t = c->transform(); t; t = t->parent())
    for (Vector3& corner : m_Corners)
      corner = t->localRotation() * Vector3::Scale(t->localScale(), corner) + t->localPosition();
  const Bounds bounds = CornersToBounds();
  // If either placement cannot be watched, the entry is stored but not served, and the next call
  // measures again.
  kept.kept = engine::WatchPlacement(c->transform()) && engine::WatchPlacement(view->transform());
  kept.view = view;
  kept.content = c;
  kept.localCorners = local;
  // Read after the watches were asked for, so those that ended up to this point do not void the
  // new entry.
  kept.watchesEnded = engine::PlacementWatchesEnded();
  kept.bounds = bounds;
  return bounds;
}

// The bounds of one shown row in the view's space. It finds the cell by its place among the
// children, which therefore have to follow the window order. Rows without a cell give empty
// bounds.
Bounds UILoopScrollRect::GetBounds4Item(int index) {
  RectTransform* c = m_Content.Get();
  if (!c) return Bounds();
  const int at = index - viewStartIndex;
  engine::Transform* ct = c->transform();
  if (at < 0 || at >= ct->childCount()) return Bounds();
  auto* item = ct->GetChild(at)->gameObject()->GetComponent<RectTransform>();
  if (!item) return Bounds();
  m_Corners = item->GetWorldCorners();
  return CornersToBounds();
}

// Takes both bounds in the view's local space, where they can be compared directly. The content is
// not widened to the view here, unlike in UpdateBounds.
void UILoopScrollRect::RecomputeBounds() {
  const engine::Rect r = viewRect()->rect();
  m_ViewBounds = Bounds(Vector3(r.center().x, r.center().y, 0.0f), Vector3(r.width, r.height, 0.0f));
  m_ContentBounds = GetBounds();
}

void UILoopScrollRect::UpdateBounds(bool updateItems) {
  RecomputeBounds();
  RectTransform* c = m_Content.Get();
  if (!c) return;
  // With updateItems false the call only measures and no cell comes or goes. After a change the
  // new cells have no valid place until the layout has run, so the content is laid out and
  // measured again.
  if (updateItems && UpdateItems(m_ViewBounds, m_ContentBounds)) {
    ApplyContentLayout();
    m_ContentBounds = GetBounds();
  }
  // Content smaller than the view is treated as filling it.
  Vector3 size = m_ContentBounds.size();
  Vector3 center = m_ContentBounds.center;
  const Vector3 excess = m_ViewBounds.size() - size;
  const Vector2 pivot = c->pivot();
  // The pivot decides to which side the content is widened. With a view from -100 to 100, content
  // from -100 to 20 and pivot 0, the excess is 80 and the centre moves from -40 to 0, so the
  // bounds cover the view exactly. CalculateOffset then finds no gap to close.
  if (excess.x > 0.0f) {
    center.x -= excess.x * (pivot.x - 0.5f);
    size.x = m_ViewBounds.size().x;
  }
  if (excess.y > 0.0f) {
    center.y -= excess.y * (pivot.y - 0.5f);
    size.y = m_ViewBounds.size().y;
  }
  m_ContentBounds.center = center;
  m_ContentBounds.size(size);
}

// False tells UpdateBounds that no cell changed, so it skips the layout and the second
// measurement.
bool UILoopScrollRect::UpdateItems(const Bounds&, const Bounds&) { return false; }

// Brings the window in line with the view along the scroll axis and returns whether cells changed.
// It first jumps over lines if view and content no longer overlap, then deletes lines far outside
// the view, then adds the missing ones. C is a copy because the jump moves it.
bool UILoopScrollRect::RecycleAlongAxis(const Bounds& V, Bounds C, bool pagesAndWaits) {
  if (pagesAndWaits && _waitItemArg) return false;
  const Span v = SpanOf(V);
  Span cs = SpanOf(C);
  // In both spans lo is the start side and hi the end side. These two flags mean that no shown
  // cell is left in view, as after a long jump by the scrollbar.
  const bool pastEnd = v.lo > cs.hi;
  const bool pastStart = v.hi < cs.lo;
  // An elastic pull beyond either end.
  if ((pastEnd && viewEndIndex == totalCount) || (pastStart && viewStartIndex == 0)) return false;
  const int c = contentConstraintCount();
  const float spacing = contentSpacing();
  const int axis = ScrollAxis();
  if ((pastEnd || pastStart) && viewStartIndex < viewEndIndex) {
    const float size = C.size()[axis];
    const int lines = CurrentLines();
    // The spacing lies only between lines: 4 lines with a length of 430 and a spacing of 10 give
    // (430 - 30) / 4 = 100.
    const float rowSize = (size - spacing * static_cast<float>(lines - 1)) / static_cast<float>(lines);
    RectTransform* content = m_Content.Get();
    float skipped = 0.0f;
    if (pastEnd) {
      // The last start that still leaves a window as long as the present one: 100 rows with 10
      // shown give 90. -1 stands for no limit when totalCount is negative.
      const int furthest = totalCount < 0 ? -1 : (std::max(0, totalCount - (viewEndIndex - viewStartIndex)) / c) * c;
      PushToDeletedItemPool(true, static_cast<int>(_viewItemList.size()));
      viewStartIndex = viewEndIndex;
      // Whole lines inside the gap: a gap of 350 with lines of 100 and a spacing of 10 gives 3.
      int n = static_cast<int>(std::floor((v.lo - cs.hi) / (rowSize + spacing)));
      if (furthest != -1 && viewStartIndex + n * c > furthest) {
        // Can turn negative and pull the start back. With 100 rows and a window from 85 to 95, the
        // limit is 90 and the start was set to 95, so n is -5 and the window starts at 90.
        n = static_cast<int>(std::floor(static_cast<float>(furthest - viewStartIndex) / static_cast<float>(c)));
      }
      viewStartIndex += n * c;
      if (totalCount >= 0) viewStartIndex = std::max(viewStartIndex, 0);
      viewEndIndex = viewStartIndex;
      skipped = static_cast<float>(n) * (rowSize + spacing);
      content->SetAnchoredPosition(content->anchoredPosition() -
                                   GetVector(isReverseDirection ? skipped : skipped + size));
      // Moves the bounds to the point where the next line begins: half the old length leads from
      // the centre to the old end, and the skipped lines lie beyond it.
      C.center -= Vector3(GetVector(size / 2.0f + skipped).x, GetVector(size / 2.0f + skipped).y, 0.0f);
    } else {
      PushToDeletedItemPool(false, static_cast<int>(_viewItemList.size()));
      viewEndIndex = viewStartIndex;
      int n = static_cast<int>(std::floor((cs.lo - v.hi) / (rowSize + spacing)));
      // The jump towards the start must not pass row 0: from a start of 4 with 1 per line, a gap
      // of 6 lines is cut to 4.
      if (totalCount >= 0 && viewStartIndex - n * c < 0) {
        n = static_cast<int>(std::floor(static_cast<float>(viewStartIndex) / static_cast<float>(c)));
      }
      viewStartIndex -= n * c;
      if (totalCount >= 0) viewStartIndex = std::max(viewStartIndex, 0);
      viewEndIndex = viewStartIndex;
      skipped = static_cast<float>(n) * (rowSize + spacing);
      content->SetAnchoredPosition(content->anchoredPosition() +
                                   GetVector(isReverseDirection ? skipped + size : skipped));
      C.center += Vector3(GetVector(size / 2.0f + skipped).x, GetVector(size / 2.0f + skipped).y, 0.0f);
    }
    // With no length left, the loops below treat the content as empty at this point and fill the
    // view from there. The old cells are returned first, so the pool can hand them out again for
    // the new rows.
    C.size(Vector3::zero());
    ClearDeletedItemPool();
    cs = SpanOf(C);
  }

  bool changed = false;
  const float startMargin = StartMargin();
  const float endMargin = EndMargin();
  // The content is not measured again until the layout has run, so m keeps the length removed or
  // added so far and corrects the old span. Every step has to return a length above zero or the
  // loop ends.
  const auto repeat = [&](auto&& holds, auto&& step) {
    float m = 0.0f;
    while (holds(m)) {
      const float size = step();
      if (size <= 0.0f) break;
      changed = true;
      m += size;
    }
  };
  // With a view end of 300, a content end of 500, a threshold of 60 and no margin, 300 < 440
  // deletes a line of 80 and 300 < 360 another. 300 < 280 fails, and the content still reaches 40
  // past the view.
  repeat([&](float m) { return v.hi < cs.hi - threshold - endMargin - m; }, [&] { return DeleteItemAtEnd(); });
  repeat([&](float m) { return v.lo > cs.lo + threshold + startMargin + m; }, [&] { return DeleteItemAtStart(); });
  // Asks for more rows once the last one has its cell and the view is pulled past the content's
  // end by 0.08 of its length, 40 for a view of 500. The request repeats on each pass while this
  // holds; a handler that calls AddItemArguments sets _waitItemArg and so ends it.
  if (pagesAndWaits && viewEndIndex == totalCount && _itemArgAddFunc &&
      v.hi > cs.hi - endMargin + 0.08f * (v.hi - v.lo)) {
    _itemArgAddFunc();
  }
  // Completing a partial last row adds no size but must not end the filling.
  for (float m = 0.0f; v.hi > cs.hi - endMargin + m;) {
    const int before = viewEndIndex;
    const float size = AddItemAtEnd();
    if (viewEndIndex != before) changed = true;
    if (size <= 0.0f) {
      if (viewEndIndex != before) continue;
      break;
    }
    m += size;
  }
  repeat([&](float m) { return v.lo < cs.lo + startMargin - m; }, [&] { return AddItemAtStart(); });
  // Only now do the deleted cells leave the content, because the delete methods measured them as
  // its children during the pass.
  if (changed) ClearDeletedItemPool();
  return changed;
}

// ---------------------------------------------------------------- motion

void UILoopScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = m_Content.Get();
  if (!c) return;
  const Vector2 current = c->anchoredPosition();
  // An axis the list does not scroll keeps its place, whatever position was asked for.
  if (!m_Horizontal) position.x = current.x;
  if (!m_Vertical) position.y = current.y;
  // The length is squared, so moves below about 0.03 are dropped and spare a recycling pass.
  if ((position - current).sqrMagnitude() > 0.001f) {
    c->SetAnchoredPosition(position);
    UpdateBounds(true);
  }
}

void UILoopScrollRect::StopMovement() {
  m_Dragging = false;
  m_Velocity = Vector2::zero();
}

// Returns the correction that brings the content back to the view's edge if it were moved by
// delta. With a view from 0 to 300 and content from 0 to 800, a delta of 50 gives -50 and a delta
// of -550 gives 50. It reads the stored bounds, so UpdateBounds has to come first, and it leaves
// its results in the members offset, min and max.
Vector2 UILoopScrollRect::CalculateOffset(const Vector2& delta) {
  offset = Vector2::zero();
  if (m_MovementType == MovementType::Unrestricted) return offset;
  if (m_MovementType == MovementType::Clamped) {
    // More items wait beyond the edge being approached.
    if (totalCount < 0) return offset;
    const float d = GetDimension(delta);
    if (d < 0.0f && viewStartIndex > 0) return offset;
    if (d > 0.0f && viewEndIndex < totalCount) return offset;
  }
  const Vector3 cmin = m_ContentBounds.min(), cmax = m_ContentBounds.max();
  const Vector3 vmin = m_ViewBounds.min(), vmax = m_ViewBounds.max();
  min = {cmin.x, cmin.y};
  max = {cmax.x, cmax.y};
  min += delta;
  max += delta;
  if (m_Horizontal) {
    if (min.x > vmin.x) {
      offset.x = vmin.x - min.x;
    } else if (max.x < vmax.x) {
      offset.x = vmax.x - max.x;
    }
  }
  if (m_Vertical) {
    if (max.y < vmax.y) {
      offset.y = vmax.y - max.y;
    } else if (min.y > vmin.y) {
      offset.y = vmin.y - min.y;
    }
  }
  return offset;
}

// The visible stretch for a pull past the edge. It grows more and more slowly and stays below
// viewSize: in a view of 300, a pull of 100 gives about 46 and a pull of 300 about 106. viewSize
// must not be zero.
float UILoopScrollRect::RubberDelta(float overStretching, float viewSize) {
  const float sign = overStretching >= 0.0f ? 1.0f : -1.0f;
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// Touching a gliding list stops it, even if no drag follows.
void UILoopScrollRect::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  m_Velocity = Vector2::zero();
}

void UILoopScrollRect::OnBeginDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  if (UIManager::IsOpenedTutorialUI() || !IsActive() || _waitItemArg) return;
  UpdateBounds(false);
  m_PointerStartLocalCursor = Vector2::zero();
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                   eventData.pressEventCamera(),
                                                                   m_PointerStartLocalCursor);
  // Forms a pair with the start cursor above: OnDrag works out every position from these two, so
  // they must be taken at the same moment.
  m_ContentStartPosition = m_Content->anchoredPosition();
  m_Dragging = true;
}

void UILoopScrollRect::OnDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  if (_ignoreDrag || _waitItemArg || UIManager::IsOpenedTutorialUI() || !IsActive()) return;
  Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                        eventData.pressEventCamera(), local)) {
    return;
  }
  OnDrag(local);
}

void UILoopScrollRect::OnDrag(const Vector2& localCursor) {
  if (!m_Content) return;
  UpdateBounds(false);
  // Counted from the drag's start instead of adding up steps, so errors do not pile up.
  // ShiftContent moves the start value along when lines come or go during the drag.
  Vector2 position = m_ContentStartPosition + (localCursor - m_PointerStartLocalCursor);
  const Vector2 correction = CalculateOffset(position - m_Content->anchoredPosition());
  position += correction;
  // The position was just put back on the edge; an elastic list lets it out again by the damped
  // amount. A correction of -100 in a view of 300 moves it about 46 times rubberScale past the
  // edge.
  if (m_MovementType == MovementType::Elastic) {
    const Vector3 viewSize = m_ViewBounds.size();
    if (correction.x != 0.0f) position.x -= rubberScale * RubberDelta(correction.x, viewSize.x);
    if (correction.y != 0.0f) position.y -= rubberScale * RubberDelta(correction.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void UILoopScrollRect::OnEndDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  // The speed estimated during the drag is kept, and LateUpdate glides on with it.
  m_Dragging = false;
}

void UILoopScrollRect::OnScroll(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  if (!IsActive() || _waitItemArg) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds(false);
  Vector2 delta = eventData.scrollDelta;
  delta.y *= -1.0f;
  if (m_Vertical && !m_Horizontal) {
    // A list with one axis follows the stronger of both wheel directions, so sideways wheel input
    // scrolls a vertical list too: (5, -2) becomes (0, 5).
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (m_Horizontal && !m_Vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  const Vector2 anchored = m_Content->anchoredPosition();
  Vector2 position = anchored + delta * m_ScrollSensitivity;
  // The other movement types may go past the edge here; an elastic list is pulled back by
  // LateUpdate.
  if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - anchored);
  SetContentAnchoredPosition(position);
  UpdateBounds(false);
}

// Takes the step along the list's only axis and, unlike the pointer version, does not turn its
// sign. A list that scrolls both ways does not move.
void UILoopScrollRect::OnScroll(float delta) {
  if (!IsActive() || _waitItemArg) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds(false);
  const Vector2 anchored = m_Content->anchoredPosition();
  Vector2 position = anchored;
  if (m_Vertical && !m_Horizontal) position.y += delta * m_ScrollSensitivity;
  if (m_Horizontal && !m_Vertical) position.x += delta * m_ScrollSensitivity;
  if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - anchored);
  SetContentAnchoredPosition(position);
  UpdateBounds(false);
}

// The step for each frame: a refill left over from Awake, fresh measurements, then spring or glide
// while nobody drags, or a speed estimate while someone does. Scrollbars and listeners come last,
// so they see the final position.
void UILoopScrollRect::LateUpdate() {
  if (_refillAfterWake) {
    _refillAfterWake = false;
    RefillCells(0, false);
  }
  RectTransform* c = m_Content.Get();
  if (!c) return;
  EnsureLayoutHasRebuilt();
  UpdateScrollbarVisibility();
  UpdateBounds(false);
  // Unscaled time lets the list move even while the game's time is slowed or stopped.
  deltaTime = engine::Time::unscaledDeltaTime();
  const Vector2 frameOffset = CalculateOffset(Vector2::zero());
  if (!m_Dragging && (!IsZero(frameOffset) || !IsZero(m_Velocity))) {
    const Vector2 anchored = c->anchoredPosition();
    Vector2 position = anchored;
    for (int axis = 0; axis < 2; ++axis) {
      // Past an edge the spring replaces the glide on that axis. SmoothDamp changes the speed
      // passed to it, so the value is written back for the next frame.
      if (m_MovementType == MovementType::Elastic && frameOffset[axis] != 0.0f) {
        float speed = m_Velocity[axis];
        position[axis] = engine::Mathf::SmoothDamp(anchored[axis], anchored[axis] + frameOffset[axis], speed,
                                                   m_Elasticity, engine::Mathf::Infinity, deltaTime);
        m_Velocity[axis] = speed;
      } else if (m_Inertia) {
        // The power makes the slowdown independent of the frame rate: at a rate of 0.25, two
        // frames of half a second give 0.5 * 0.5, the same as one frame of a second. The cut below
        // 1 is needed because the product alone would not reach zero soon.
        m_Velocity[axis] *= std::pow(m_DecelerationRate, deltaTime);
        if (std::fabs(m_Velocity[axis]) < 1.0f) m_Velocity[axis] = 0.0f;
        position[axis] += m_Velocity[axis] * deltaTime;
      } else {
        m_Velocity[axis] = 0.0f;
      }
    }
    if (!IsZero(m_Velocity)) {
      if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - anchored);
      SetContentAnchoredPosition(position);
    }
  }
  // A frame without time gives no speed estimate.
  if (m_Dragging && m_Inertia && deltaTime > 0.0f) {
    const Vector2 newVelocity = (c->anchoredPosition() - m_PrevPosition) / deltaTime;
    // A single jerky frame counts only in part: at 0.02 seconds the weight is 0.2. From 0.1
    // seconds on, the new value replaces the old one.
    m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, Clamp01(deltaTime * 10.0f));
  }
  if (!Same(m_ViewBounds, m_PrevViewBounds) || !Same(m_ContentBounds, m_PrevContentBounds) ||
      !IsZero(c->anchoredPosition() - m_PrevPosition)) {
    UpdateScrollbars(frameOffset);
    // The position is worked out only if someone listens, since reading it measures the bounds
    // again.
    if (m_OnValueChanged.GetListenerCount() + m_OnValueChanged.GetPersistentEventCount() > 0) {
      m_OnValueChanged.Invoke(normalizedPosition());
    }
    UpdatePrevData();
  }
}

// Must follow everything that compares with the previous frame, or the speed estimate and the
// change test would see no difference.
void UILoopScrollRect::UpdatePrevData() {
  m_PrevPosition = m_Content ? m_Content->anchoredPosition() : Vector2::zero();
  m_PrevViewBounds = m_ViewBounds;
  m_PrevContentBounds = m_ContentBounds;
}

// ---------------------------------------------------------------- normalised positions

float UILoopScrollRect::ReadNormalized(int axis) {
  UpdateBounds(false);
  // With no cell there is no line to measure, so the middle is reported.
  if (totalCount < 1 || viewEndIndex <= viewStartIndex) return 0.5f;
  const float spacing = contentSpacing();
  const int lines = CurrentLines();
  const int all = TotalLines();
  const float rowSize =
      (m_ContentBounds.size()[axis] - spacing * static_cast<float>(lines - 1)) / static_cast<float>(lines);
  // An estimate that takes every line to be as long as the average shown one: 20 lines of 100 with
  // a spacing of 10 give 2000 + 190 = 2190.
  const float total = rowSize * static_cast<float>(all) + spacing * static_cast<float>(all - 1);
  const float viewLength = m_ViewBounds.size()[axis];
  if (axis == 0) {
    // Where the whole list would begin if the hidden lines had cells. With a content edge at -50
    // and 3 hidden lines of 110 it is -380; a view of 500 starting at 0 then reads 380 / (2190 -
    // 500), about 0.22.
    const float start = m_ContentBounds.min().x - (rowSize + spacing) * static_cast<float>(StartLine());
    if (total <= viewLength) return m_ViewBounds.min().x > start ? 1.0f : 0.0f;
    return (m_ViewBounds.min().x - start) / (total - viewLength);
  }
  // The vertical list starts at the top and y grows upwards, so the signs are turned and 0 stands
  // for the top. A list shorter than the view has no range to divide by and reports 0 or 1.
  const float start = m_ContentBounds.max().y + (rowSize + spacing) * static_cast<float>(StartLine());
  if (total <= viewLength) return start > m_ViewBounds.max().y ? 1.0f : 0.0f;
  return (start - m_ViewBounds.max().y) / (total - viewLength);
}

float UILoopScrollRect::horizontalNormalizedPosition() { return ReadNormalized(0); }
float UILoopScrollRect::verticalNormalizedPosition() { return ReadNormalized(1); }

// The reverse of ReadNormalized, built on the same estimate: it works out where the content must
// lie for the given value and moves it there. With the start at -380, the view at 0 and a range of
// 1690, a value of 0.5 moves the content by 380 - 845 = -465.
void UILoopScrollRect::SetNormalizedPosition(float value, int axis) {
  if (totalCount <= 0 || viewEndIndex <= viewStartIndex || !m_Content) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds(false);
  const float spacing = contentSpacing();
  const int lines = CurrentLines();
  const int all = TotalLines();
  const float rowSize =
      (m_ContentBounds.size()[axis] - spacing * static_cast<float>(lines - 1)) / static_cast<float>(lines);
  const float total = rowSize * static_cast<float>(all) + spacing * static_cast<float>(all - 1);
  const float viewLength = m_ViewBounds.size()[axis];
  engine::Transform* t = m_Content->transform();
  Vector3 local = t->localPosition();
  float target;
  if (axis == 0) {
    const float start = m_ContentBounds.min().x - (rowSize + spacing) * static_cast<float>(StartLine());
    target = local.x + m_ViewBounds.min().x - value * (total - viewLength) - start;
  } else {
    const float start = m_ContentBounds.max().y + (rowSize + spacing) * static_cast<float>(StartLine());
    target = local.y - (start - value * (total - viewLength) - m_ViewBounds.max().y);
  }
  // Smaller differences are left alone, so writing back a value just read does not set off another
  // recycling pass. The speed is cleared, since a glide would carry the list away from the chosen
  // place.
  if (std::fabs(local[axis] - target) > 0.01f) {
    local[axis] = target;
    t->SetLocalPosition(local);
    m_Velocity[axis] = 0.0f;
    UpdateBounds(true);
  }
}

// ---------------------------------------------------------------- scroll to an item

void UILoopScrollRect::ScrollToCell(int index, float moveTime, std::function<void()> onScrollFinished) {
  // An index outside the rows is dropped without calling onScrollFinished.
  if (index < 0 || index >= totalCount) return;
  // Ends a scroll still under way. Its finish callback is not called, because only the routine's
  // last step does that.
  StopAllRoutines();
  // A view showing no cell has no row size to set a speed from.
  const bool animate = moveTime > 0.0f && gameObject()->activeInHierarchy() && !_viewItemList.empty() &&
                       _viewItemList.front().IsAlive();
  if (animate) {
    _scrollRoutine = StartRoutine(ScrollToCellRoutine(index, moveTime, std::move(onScrollFinished)));
    return;
  }
  // Without an animation the row becomes the first of a new window, and the callback runs before
  // this call returns.
  RefillCells(index, false);
  if (onScrollFinished) onScrollFinished();
}

engine::Routine UILoopScrollRect::ScrollToCellRoutine(int index, float moveTime,
                                                      std::function<void()> onScrollFinished) {
  const float cellSize = GetSize(_viewItemList.front()->GetComponent<RectTransform>());
  // The distance from the present position to the row, counted in cells from the window's start,
  // over the time allowed. With cells of 100, row 12, a start of 2 and a position of 50, it is
  // 950; in half a second that is a speed of 1900.
  const float speed =
      (cellSize * static_cast<float>(index - viewStartIndex) - GetDimension(m_Content->anchoredPosition())) / moveTime;
  float timeLeft = moveTime;
  while (true) {
    const float remaining = timeLeft;
    const float dt = engine::Time::deltaTime();
    timeLeft -= dt;
    // The last step covers only the time that was left, so the whole way is speed times moveTime
    // whatever the frame rate. For 0.5 seconds and frames of 0.2, the steps last 0.2, 0.2 and 0.1.
    const float d = timeLeft > 0.0f ? dt * speed : remaining * speed;
    threshold = std::max(threshold, 1.5f * d);
    if (RectTransform* c = m_Content.Get()) {
      const Vector2 step = GetVector(d);
      c->SetAnchoredPosition(c->anchoredPosition() + step);
      // Both reference values move along, so the step is not read as drag speed.
      m_PrevPosition += step;
      m_ContentStartPosition += step;
      UpdateBounds(true);
    }
    if (timeLeft <= 0.0f) {
      // Motion and stored values are settled before the callback runs, so it finds the list at
      // rest.
      StopMovement();
      UpdatePrevData();
      if (onScrollFinished) onScrollFinished();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// When the content's rectangle reaches lower than the view's, lifts the content by the difference:
// -800 against -500 puts it at y 300. The other two coordinates become 0.
void UILoopScrollRect::UpdateScrollPos() {
  RectTransform* c = m_Content.Get();
  if (!c) return;
  const float contentY = c->rect().y;
  const float viewY = viewRect()->rect().y;
  if (contentY < viewY) c->transform()->SetLocalPosition({0.0f, std::fabs(contentY - viewY), 0.0f});
}

// ---------------------------------------------------------------- scrollbars

void UILoopScrollRect::AddScrollbarListeners() {
  // A listener id of 0 means not registered, so a repeated call adds no second one. The callbacks
  // hold the bare pointer to the list, hence OnDisable has to remove them.
  if (engine::Scrollbar* h = m_HorizontalScrollbar.Get(); h && m_HorizontalListener == 0) {
    m_HorizontalListener = h->onValueChanged().AddListener([this](float v) { SetHorizontalNormalizedPosition(v); });
  }
  if (engine::Scrollbar* v = m_VerticalScrollbar.Get(); v && m_VerticalListener == 0) {
    m_VerticalListener = v->onValueChanged().AddListener([this](float x) { SetVerticalNormalizedPosition(x); });
  }
}

void UILoopScrollRect::RemoveScrollbarListeners() {
  if (engine::Scrollbar* h = m_HorizontalScrollbar.Get(); h && m_HorizontalListener != 0) {
    h->onValueChanged().RemoveListener(m_HorizontalListener);
  }
  if (engine::Scrollbar* v = m_VerticalScrollbar.Get(); v && m_VerticalListener != 0) {
    v->onValueChanged().RemoveListener(m_VerticalListener);
  }
  // Reset even if the bar is gone, otherwise the next OnEnable would take the list as already
  // registered.
  m_HorizontalListener = 0;
  m_VerticalListener = 0;
}

void UILoopScrollRect::SetHorizontalScrollbar(engine::Scrollbar* scrollbar) {
  if (engine::Scrollbar* old = m_HorizontalScrollbar.Get(); old && m_HorizontalListener != 0) {
    old->onValueChanged().RemoveListener(m_HorizontalListener);
  }
  m_HorizontalListener = 0;
  m_HorizontalScrollbar = scrollbar;
  // A list that is not active leaves the registration to its next OnEnable. The old bar was
  // released above, since it would otherwise keep moving this list.
  if (scrollbar && isActiveAndEnabled()) {
    m_HorizontalListener =
        scrollbar->onValueChanged().AddListener([this](float v) { SetHorizontalNormalizedPosition(v); });
  }
  SetDirtyCaching();
}

void UILoopScrollRect::SetVerticalScrollbar(engine::Scrollbar* scrollbar) {
  if (engine::Scrollbar* old = m_VerticalScrollbar.Get(); old && m_VerticalListener != 0) {
    old->onValueChanged().RemoveListener(m_VerticalListener);
  }
  m_VerticalListener = 0;
  m_VerticalScrollbar = scrollbar;
  if (scrollbar && isActiveAndEnabled()) {
    m_VerticalListener = scrollbar->onValueChanged().AddListener([this](float v) { SetVerticalNormalizedPosition(v); });
  }
  SetDirtyCaching();
}

// Whether the view makes room for a bar is decided in Rebuild's first phase, so the list must
// register for it again and not just be laid out.
void UILoopScrollRect::SetHorizontalScrollbarVisibility(ScrollbarVisibility v) {
  m_HorizontalScrollbarVisibility = v;
  SetDirtyCaching();
}
void UILoopScrollRect::SetVerticalScrollbarVisibility(ScrollbarVisibility v) {
  m_VerticalScrollbarVisibility = v;
  SetDirtyCaching();
}
// The spacing is read during the layout itself, so marking the layout is enough.
void UILoopScrollRect::SetHorizontalScrollbarSpacing(float v) {
  m_HorizontalScrollbarSpacing = v;
  SetDirty();
}
void UILoopScrollRect::SetVerticalScrollbarSpacing(float v) {
  m_VerticalScrollbarSpacing = v;
  SetDirty();
}

// The margin of 0.01 keeps rounding from switching a bar on and off when content and view are
// equally long, as they are after UpdateBounds widened short content.
bool UILoopScrollRect::hScrollingNeeded() const { return m_ContentBounds.size().x > m_ViewBounds.size().x + 0.01f; }
bool UILoopScrollRect::vScrollingNeeded() const { return m_ContentBounds.size().y > m_ViewBounds.size().y + 0.01f; }

// The part of the whole list that is in view, as the handle's length: a view of 500 out of 2190
// gives about 0.23. A pull past the edge shortens it, so an offset of 60 leaves 440 / 2190, about
// 0.2. Without rows or length the handle fills the bar.
float UILoopScrollRect::ScrollbarSize(int axis, const Vector2& barOffset) {
  const float contentLength = m_ContentBounds.size()[axis];
  if (contentLength <= 0.0f || totalCount <= 0) return 1.0f;
  const int lines = CurrentLines();
  // No row shown: nothing to measure a row by.
  if (lines <= 0) return 1.0f;
  const int all = TotalLines();
  const float spacing = contentSpacing();
  const float rowSize = (contentLength - spacing * static_cast<float>(lines - 1)) / static_cast<float>(lines);
  const float total = rowSize * static_cast<float>(all) + spacing * static_cast<float>(all - 1);
  // Written as a negation so that a value that is not a number also ends here.
  if (!(total > 0.0f)) return 1.0f;
  return Clamp01((m_ViewBounds.size()[axis] - std::fabs(barOffset[axis])) / total);
}

void UILoopScrollRect::UpdateScrollbars(const Vector2& barOffset) {
  if (engine::Scrollbar* h = m_HorizontalScrollbar.Get()) {
    h->SetSize(ScrollbarSize(0, barOffset));
    // Set without notice, because the bar's listener would turn the value back into a scroll
    // position and move the content.
    h->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (engine::Scrollbar* v = m_VerticalScrollbar.Get()) {
    v->SetSize(ScrollbarSize(1, barOffset));
    v->SetValueWithoutNotify(verticalNormalizedPosition());
  }
}

// Bars set to permanent are left alone; the others are switched only when their state differs from
// what is needed.
void UILoopScrollRect::UpdateScrollbarVisibility() {
  if (engine::Scrollbar* v = m_VerticalScrollbar.Get();
      v && m_VerticalScrollbarVisibility != ScrollbarVisibility::Permanent &&
      v->gameObject()->activeSelf() != vScrollingNeeded()) {
    v->gameObject()->SetActive(vScrollingNeeded());
  }
  if (engine::Scrollbar* h = m_HorizontalScrollbar.Get();
      h && m_HorizontalScrollbarVisibility != ScrollbarVisibility::Permanent &&
      h->gameObject()->activeSelf() != hScrollingNeeded()) {
    h->gameObject()->SetActive(hScrollingNeeded());
  }
}

// ---------------------------------------------------------------- layout pass

void UILoopScrollRect::SetDirty() {
  if (!IsActive()) return;
  engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void UILoopScrollRect::SetDirtyCaching() {
  if (!IsActive()) return;
  // Registering brings Rebuild back, which reads the bars' rectangles and the expand flags again.
  engine::CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
  engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Before the first Rebuild the sizes are not valid, so the canvases are updated at once. Inside a
// layout pass this is skipped, as it would enter the pass again.
void UILoopScrollRect::EnsureLayoutHasRebuilt() {
  if (!m_HasRebuiltLayout && !engine::CanvasUpdateRegistry::IsRebuildingLayout()) {
    engine::Canvas::ForceUpdateCanvases();
  }
}

// Runs on both sides of the layout: before it, the bars' rectangles, sizes and expand flags are
// gathered for the SetLayout methods; after it, the finished sizes are measured and stored as the
// previous values.
void UILoopScrollRect::Rebuild(engine::CanvasUpdate phase) {
  if (phase == engine::CanvasUpdate::Prelayout) {
    m_HorizontalScrollbarRect = engine::RectOf(m_HorizontalScrollbar.Get());
    m_VerticalScrollbarRect = engine::RectOf(m_VerticalScrollbar.Get());
    engine::Transform* own = transform();
    RectTransform* view = viewRect();
    const bool viewIsChild = view && view->transform()->parent() == own;
    RectTransform* hRect = m_HorizontalScrollbarRect.Get();
    RectTransform* vRect = m_VerticalScrollbarRect.Get();
    const bool hIsChild = !hRect || hRect->transform()->parent() == own;
    const bool vIsChild = !vRect || vRect->transform()->parent() == own;
    // The view can only make room for bars that share its parent, since their sizes are taken off
    // in the parent's space. A missing bar does not stand in the way of the other one.
    const bool allAreChildren = viewIsChild && hIsChild && vIsChild;
    m_HSliderExpand = allAreChildren && hRect &&
                      m_HorizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_VSliderExpand =
        allAreChildren && vRect && m_VerticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_HSliderHeight = hRect ? hRect->rect().height : 0.0f;
    m_VSliderWidth = vRect ? vRect->rect().width : 0.0f;
  } else if (phase == engine::CanvasUpdate::PostLayout) {
    UpdateBounds(false);
    UpdateScrollbars(Vector2::zero());
    UpdatePrevData();
    m_HasRebuiltLayout = true;
  }
}

// Stretches the view over its whole parent, then takes off room for each bar that proves
// necessary. After each change the bounds are taken again, because the next test depends on them.
void UILoopScrollRect::SetLayoutHorizontal() {
  m_Tracker.Clear();
  RectTransform* view = viewRect();
  if (!view) return;
  if (m_HSliderExpand || m_VSliderExpand) {
    m_Tracker.Add(this, view,
                  engine::DrivenTransformProperties::Anchors | engine::DrivenTransformProperties::SizeDelta |
                      engine::DrivenTransformProperties::AnchoredPosition);
    view->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    view->SetSizeDelta(Vector2::zero());
    view->SetAnchoredPosition(Vector2::zero());
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content.Get());
    RecomputeBounds();
  }
  if (m_VSliderExpand && vScrollingNeeded()) {
    // The view is stretched by its anchors, so a negative size delta is the room given up: a bar
    // width of 20 and a spacing of 4 give -24.
    view->SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->sizeDelta().y});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content.Get());
    RecomputeBounds();
  }
  if (m_HSliderExpand && hScrollingNeeded()) {
    view->SetSizeDelta({view->sizeDelta().x, -(m_HSliderHeight + m_HorizontalScrollbarSpacing)});
    RecomputeBounds();
  }
  // The horizontal bar may have taken the height that made the vertical one unnecessary: content
  // of 490 fits into 500 but not into 480. An x of exactly 0 shows that no room was taken for the
  // vertical bar yet.
  if (m_VSliderExpand && vScrollingNeeded() && view->sizeDelta().x == 0.0f && view->sizeDelta().y < 0.0f) {
    view->SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->sizeDelta().y});
  }
}

// Each bar is stretched along its side and shortened by the other bar's thickness when that one is
// needed, so the two do not overlap in the corner. This is why the horizontal bar depends on the
// vertical flag and the other way round.
void UILoopScrollRect::UpdateScrollbarLayout() {
  if (RectTransform* h = m_HorizontalScrollbarRect.Get(); m_VSliderExpand && h) {
    m_Tracker.Add(this, h,
                  engine::DrivenTransformProperties::AnchorMinX | engine::DrivenTransformProperties::AnchorMaxX |
                      engine::DrivenTransformProperties::SizeDeltaX |
                      engine::DrivenTransformProperties::AnchoredPositionX);
    h->SetAnchors({0.0f, h->anchorMin().y}, {1.0f, h->anchorMax().y});
    h->SetAnchoredPosition({0.0f, h->anchoredPosition().y});
    const float x = vScrollingNeeded() ? -(m_VSliderWidth + m_VerticalScrollbarSpacing) : 0.0f;
    h->SetSizeDelta({x, h->sizeDelta().y});
  }
  if (RectTransform* v = m_VerticalScrollbarRect.Get(); m_HSliderExpand && v) {
    m_Tracker.Add(this, v,
                  engine::DrivenTransformProperties::AnchorMinY | engine::DrivenTransformProperties::AnchorMaxY |
                      engine::DrivenTransformProperties::SizeDeltaY |
                      engine::DrivenTransformProperties::AnchoredPositionY);
    v->SetAnchors({v->anchorMin().x, 0.0f}, {v->anchorMax().x, 1.0f});
    v->SetAnchoredPosition({v->anchoredPosition().x, 0.0f});
    const float y = hScrollingNeeded() ? -(m_HSliderHeight + m_HorizontalScrollbarSpacing) : 0.0f;
    v->SetSizeDelta({v->sizeDelta().x, y});
  }
}

// Runs after SetLayoutHorizontal and relies on its bounds to tell which bars are needed. The
// bounds are taken once more at the end for the view's final size.
void UILoopScrollRect::SetLayoutVertical() {
  UpdateScrollbarLayout();
  if (viewRect()) RecomputeBounds();
}

}  // namespace VORN
