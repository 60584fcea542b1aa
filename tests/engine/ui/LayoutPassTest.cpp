// The size-change notice, the layout pass with its phases and the record of
// driven rectangle properties.
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::CanvasUpdate;
using engine::CanvasUpdateRegistry;
using engine::DrivenTransformProperties;
using engine::RectTransform;
using enginetest::Record;
using enginetest::Strings;
using enginetest::TakeEvents;

// Writes to the shared event log that TakeEvents returns and empties, so each check sees only what
// happened since the last one.
class SizeProbe : public engine::Behaviour, public engine::IRectTransformDimensionsChange {
  VORN_ENGINE_TYPE(SizeProbe, engine::Behaviour)

 public:
  void OnRectTransformDimensionsChange() override { Record(gameObject()->name() + ".size"); }
};

// Records the phases it takes part in; `then` runs inside its prelayout.
class PassProbe : public engine::Behaviour, public engine::ICanvasElement, public engine::ILayoutGroup {
  VORN_ENGINE_TYPE(PassProbe, engine::Behaviour)

 public:
  std::function<void()> then;
  void Rebuild(CanvasUpdate phase) override {
    // Indexed by the numeric value of the phase, so the names must stay in the order of the enum
    // and cover each phase that a layout element is sent.
    static const char* names[] = {"pre", "layout", "post"};
    Record(gameObject()->name() + "." + names[static_cast<int>(phase)]);
    if (phase == CanvasUpdate::Prelayout && then) then();
  }
  void LayoutComplete() override { Record(gameObject()->name() + ".complete"); }
  void SetLayoutHorizontal() override { Record(gameObject()->name() + ".h"); }
  void SetLayoutVertical() override { Record(gameObject()->name() + ".v"); }
};

// Reports a preferred height to the group above it.
class TallElement : public engine::Behaviour, public engine::ILayoutElement {
  VORN_ENGINE_TYPE(TallElement, engine::Behaviour)

 public:
  // Counts both axes together: one full layout calculation adds 2.
  int calculated = 0;
  void CalculateLayoutInputHorizontal() override { ++calculated; }
  void CalculateLayoutInputVertical() override { ++calculated; }
  float preferredHeight() const override { return 70.0f; }
};

class LayoutPassTest : public UiTest {
 protected:
  void SetUp() override {
    // The base fixture has to be ready before a canvas can be made in it.
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
  }
  RectTransform* Rect(engine::Component* parent, const std::string& name, Vector2 size = {100, 100}) {
    return MakeRect(parent, name, {640, 360}, size)->GetComponent<RectTransform>();
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(LayoutPassTest, SizeNoticeGoesToTheResizedAndTheirStretchedChildren) {
  RectTransform* panel = Rect(canvas, "Panel");
  RectTransform* stretched = Rect(panel, "Stretched");
  stretched->StretchToParent();
  RectTransform* fixed = Rect(panel, "Fixed");
  for (RectTransform* rt : {panel, stretched, fixed}) rt->gameObject()->AddComponent<SizeProbe>();
  // Throws away whatever the set-up recorded, so that the next check starts from an empty log.
  TakeEvents();

  panel->SetSizeDelta({200, 100});
  EXPECT_EQ(TakeEvents(), (Strings{"Panel.size", "Stretched.size"}));
  panel->SetAnchoredPosition({5, 5});
  panel->SetPivot({0, 0});
  // The panel already has this size since the call above, so setting it again must stay silent.
  panel->SetSizeDelta({200, 100});
  EXPECT_EQ(TakeEvents(), Strings{}) << "moving, re-pivoting or an equal size is no size change";
  // Shifting the upper right corner by 10 while the lower left stays put widens the rectangle from
  // 100 to 110, so this counts as a resize although no size was set directly.
  fixed->SetOffsetMax(fixed->offsetMax() + Vector2(10, 0));
  EXPECT_EQ(TakeEvents(), Strings{"Fixed.size"});

  fixed->GetComponent<SizeProbe>()->SetEnabled(false);
  stretched->gameObject()->SetActive(false);
  // Both muted probes would have had a reason to report: the stretched child follows the panel but
  // is inactive, and the fixed one is resized directly but its probe is disabled.
  panel->SetSizeDelta({300, 300});
  fixed->SetSizeDelta({1, 1});
  EXPECT_EQ(TakeEvents(), Strings{"Panel.size"}) << "disabled handlers and inactive objects hear nothing";
}

TEST_F(LayoutPassTest, APassRunsThePhasesShallowestFirstAfterLateUpdate) {
  RectTransform* outer = Rect(canvas, "Outer");
  RectTransform* inner = Rect(outer, "Inner");
  auto* deep = inner->gameObject()->AddComponent<PassProbe>();
  auto* shallow = outer->gameObject()->AddComponent<PassProbe>();
  // The deeper element is queued first on purpose of the check: the pass must order by depth in
  // the hierarchy, not by registration.
  EXPECT_TRUE(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(deep));
  EXPECT_TRUE(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(shallow));
  EXPECT_FALSE(CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(shallow)) << "queued once";
  bool rebuilding = false;
  shallow->then = [&] {
    rebuilding = CanvasUpdateRegistry::IsRebuildingLayout();
    // Registered during the pass: waits for the next one.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(shallow);
  };
  TakeEvents();
  Tick();
  EXPECT_TRUE(rebuilding);
  // Each phase is finished for both elements before the next one begins. Although the outer one
  // queued itself again during "pre", it appears once per phase here.
  EXPECT_EQ(TakeEvents(), (Strings{"Outer.pre", "Inner.pre", "Outer.layout", "Inner.layout", "Outer.post",
                                   "Inner.post", "Outer.complete", "Inner.complete"}));
  // Without this the callback would queue the element again in every pass. The run below contains
  // the outer element alone, left over from its registration during the previous pass.
  shallow->then = nullptr;
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(TakeEvents(), (Strings{"Outer.pre", "Outer.layout", "Outer.post", "Outer.complete"}));

  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(deep);
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(shallow);
  // Two ways out of the queue: the inner element is taken out by hand, the outer one is destroyed
  // while still queued. The pass must cope with both.
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(deep);
  engine::GameObject::DestroyImmediate(outer->gameObject());
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(TakeEvents(), Strings{}) << "unregistered and destroyed elements are skipped";
}

TEST_F(LayoutPassTest, MarkedRebuildCallsControllersAndElementsInOrder) {
  RectTransform* list = Rect(canvas, "List", {300, 300});
  auto* probe = list->gameObject()->AddComponent<PassProbe>();
  RectTransform* content = Rect(list, "Content", {300, 0});
  auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  // The group may set the cell's height, but does not hand out spare room, so the cell ends at
  // exactly its preferred 70 instead of its initial 10.
  group->childControlHeight = true;
  group->childForceExpandHeight = false;
  auto* fitter = content->gameObject()->AddComponent<engine::ContentSizeFitter>();
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  RectTransform* cell = Rect(content, "Cell", {300, 10});
  auto* tall = cell->gameObject()->AddComponent<TallElement>();
  TakeEvents();

  engine::LayoutRebuilder::MarkLayoutForRebuild(list);
  EXPECT_EQ(TakeEvents(), Strings{}) << "nothing before the pass";
  engine::Canvas::ForceUpdateCanvases();
  // The list was marked through the rebuilder and not registered as a canvas element itself, so
  // its probe sees only the two layout calls, horizontal before vertical, and no phase names.
  EXPECT_EQ(TakeEvents(), (Strings{"List.h", "List.v"}));
  EXPECT_EQ(tall->calculated, 2);
  EXPECT_FLOAT_EQ(cell->rect().height, 70.0f) << "the element's preferred height reached the group";
  // The content started with height 0; the fitter gives it the group's preferred height, which is
  // that of its single cell.
  EXPECT_FLOAT_EQ(content->rect().height, 70.0f);
  (void)probe;
}

TEST_F(LayoutPassTest, TrackerRecordsDrivenPropertiesUntilCleared) {
  RectTransform* a = Rect(canvas, "A");
  RectTransform* b = Rect(canvas, "B");
  {
    engine::DrivenRectTransformTracker tracker;
    tracker.Add(canvas, a, DrivenTransformProperties::Anchors);
    tracker.Add(canvas, a, DrivenTransformProperties::SizeDeltaX);
    tracker.Add(canvas, b, DrivenTransformProperties::AnchoredPosition);
    // Counts rectangles, not Add calls: the two entries for the first one are merged, and their
    // flags are combined.
    EXPECT_EQ(tracker.count(), 2u);
    EXPECT_EQ(a->drivenProperties(), DrivenTransformProperties::Anchors | DrivenTransformProperties::SizeDeltaX);
    EXPECT_EQ(a->drivenByObject(), canvas);
    tracker.Clear();
    EXPECT_EQ(a->drivenProperties(), DrivenTransformProperties::None);
    // Adds a record again after Clear, so that the end of the block has something to release and
    // the check below tests the destructor.
    tracker.Add(canvas, b, DrivenTransformProperties::AnchoredPosition);
  }
  EXPECT_EQ(b->drivenProperties(), DrivenTransformProperties::None) << "a dropped tracker forgets its record";
}

}  // namespace
}  // namespace uitest
