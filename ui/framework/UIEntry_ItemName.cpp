/*
 * Fills one label from the arguments of Setup and scrolls it in a coroutine while the content is
 * wider than the view. Setup, OnEnable and the resize callback all end in SetScroll, which puts
 * the content back, ends a running routine and starts a new one if the name still does not fit.
 * The handle _cache tells whether a scroll is running. The wait objects are shared between
 * instances, and Awake creates them before a routine can need them.
 */
#include "ui/framework/UIEntry_ItemName.h"

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/Extensions.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIRectTransformResizeHandle.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_ItemName)

namespace {

// Both stay empty until the first Awake, because their lengths come from an instance's settings.
struct SharedNameWaits {
  std::optional<engine::WaitForSeconds> startDelay;
  std::optional<engine::WaitForSeconds> resetInterval;
};

SharedNameWaits& NameWaits() {
  static SharedNameWaits waits;
  return waits;
}

}  // namespace

void UIEntry_ItemName::ResetSharedWaitsForTests() { NameWaits() = {}; }

void UIEntry_ItemName::DeclareFields(engine::WidgetFields<UIEntry_ItemName>& f) {
  using S = UIEntry_ItemName;
  using BuildRect = std::function<engine::RectTransform*(engine::TemplateContext&, const std::string&)>;
  // The placement sizes the widget; the view fills it.
  f.Field("_view", &S::_rtmViewRect, BuildRect([](engine::TemplateContext& t, const std::string& at) {
            engine::RectTransform* view = engine::EnsureRectTransform(t.Child(at));
            view->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
            view->SetSizeDelta({0.0f, 0.0f});
            return view;
          }));
  // The content takes the name's width, so a name wider than the view
  // scrolls instead of being cut.
  f.Field("_view/_content", &S::_rtmContentRect, BuildRect([](engine::TemplateContext& t, const std::string& at) {
            engine::GameObject* content = t.Child(at);
            auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
            // The label keeps its own width instead of being stretched to fill the row.
            row->childForceExpandWidth = false;
            content->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
                engine::ContentSizeFitter::FitMode::PreferredSize;
            return engine::EnsureRectTransform(content);
          }));
  f.Field("_view/_content/_txtItemName", &S::_txtItemName);
}

void UIEntry_ItemName::Awake() {
  Arvelin::UIEntry::Awake();
  SharedNameWaits& waits = NameWaits();
  // The first label to wake fixes the waits for the others: if it has a start delay of 2, a later
  // label set to 5 also waits 2 seconds.
  if (!waits.startDelay) waits.startDelay = engine::WaitForSeconds{_scrollStartDelay};
  if (!waits.resetInterval) waits.resetInterval = engine::WaitForSeconds{_resetInterval};
  if (Arvelin::UITextTMP* label = _txtItemName.Get()) {
    engine::GameObject* go = label->gameObject();
    UIRectTransformResizeHandle* handle = go->GetComponent<UIRectTransformResizeHandle>();
    if (!handle) handle = go->AddComponent<UIRectTransformResizeHandle>();
    engine::Ref<UIEntry_ItemName> self(this);
    // A change in the label's size runs the width test again. The Ref is tested first because the
    // handle sits on another object and may call after this widget has gone.
    handle->onRectTransformDimensionsChange = [self] {
      if (self) self->SetScroll();
    };
    _handle = handle;
  }
}

void UIEntry_ItemName::OnEnable() {
  Arvelin::UIEntry::OnEnable();
  SetScroll();
}

void UIEntry_ItemName::OnDisable() {
  StopNameScroll();
  // The object going inactive has ended the routine already; the content still goes back.
  ResetContentPosition();
  Arvelin::UIEntry::OnDisable();
}

void UIEntry_ItemName::OnDestroy() {
  // Detach from the handle, which belongs to the label's object and may outlive this component.
  if (_handle) _handle->onRectTransformDimensionsChange = nullptr;
  _handle = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_ItemName::Setup(const engine::AnyArgs& args_) {
  // The three values go back to their defaults first, so a reused entry keeps nothing from the
  // previous item when arguments are left out.
  _itemRecrod.reset();
  _count = 1;
  _nameKey.reset();
  if (args_ && !args_->empty()) {
    std::shared_ptr<tbl::cItemBasicTable_Record> record;
    (*args_)[0].TryGet(record);
    _itemRecrod = record;
  }
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_count);
  if (args_ && args_->size() > 2) {
    std::string key;
    if ((*args_)[2].TryGet(key)) _nameKey = key;
  }
  std::string text;
  const std::string count = Arvelin::Extensions::ToStringItemCount(_count, kCountCap);
  // A record with count 1 shows the bare name, and with count 5 the name, a space and the count.
  // Without a record, count 5 shows the count alone and count 1 empties the label.
  if (_itemRecrod) {
    text = _itemRecrod->GetItemName(_nameKey ? Arvelin::NullableString(*_nameKey) : Arvelin::NullableString());
    if (_count > 1) text += " " + count;
  } else if (_count >= 2) {
    text = count;
  }
  if (_txtItemName) _txtItemName->SetText(text);
  SetScroll();
}

bool UIEntry_ItemName::IsWiderThanView() const {
  return _rtmContentRect && _rtmViewRect && _rtmContentRect->rect().width > _rtmViewRect->rect().width;
}

void UIEntry_ItemName::ResetContentPosition() {
  engine::RectTransform* content = _rtmContentRect.Get();
  if (!content) return;
  content->SetAnchoredPosition({0.0f, 0.0f});
  if (!IsWiderThanView()) return;
  engine::Transform* tm = content->transform();
  const engine::Vector3 at = tm->localPosition();
  // Lines up the left edges when both pivots agree. With content 300, view 200 and pivot 0.5, x
  // becomes 50, so the content starts at 50 - 150 = -100, which is also the view's left edge.
  tm->SetLocalPosition({(content->rect().width - _rtmViewRect->rect().width) * content->pivot().x, at.y, at.z});
}

void UIEntry_ItemName::StopNameScroll() {
  if (!_cache.IsRunning()) return;
  StopRoutine(_cache);
  ResetContentPosition();
  _cache = {};
}

void UIEntry_ItemName::SetScroll() {
  if (!isActiveAndEnabled()) return;
  if (_rtmContentRect) engine::LayoutRebuilder::MarkLayoutForRebuild(_rtmContentRect.Get());
  // Needed besides the reset in StopNameScroll, which returns early when no routine is running.
  ResetContentPosition();
  StopNameScroll();
  if (IsWiderThanView()) _cache = StartRoutine(ScrollRoutine());
}

engine::Routine UIEntry_ItemName::ScrollRoutine() {
  SharedNameWaits& waits = NameWaits();
  ResetContentPosition();
  co_await *waits.startDelay;
  for (;;) {
    if (!_rtmViewRect || !_rtmContentRect) co_return;
    const auto view = _rtmViewRect->GetWorldCorners();
    // The lap ends when the content's right edge reaches this world x. With the view at 0..200 and
    // the content at 0..300, the right threshold moves it 100 and shows the end of the name; the
    // left one moves it 300, right out of the view.
    const float threshold = _isThresholdRight ? view[2].x : view[1].x;
    engine::Transform* tm = _rtmContentRect->transform();
    while (_rtmContentRect->GetWorldCorners()[2].x > threshold) {
      engine::Vector3 at = tm->position();
      at.x -= _scrollSpeed * engine::Time::deltaTime();
      tm->SetPosition(at);
      // Leaving here skips one more frame, so the rest period starts as soon as the edge has
      // passed.
      if (_rtmContentRect->GetWorldCorners()[2].x < threshold) break;
      co_await engine::NextFrame{};
    }
    co_await *waits.resetInterval;
    ResetContentPosition();
    co_await *waits.startDelay;
  }
}

}  // namespace VORN
