/*
 * Shows the text of a string key on a label and moves a text that is wider than its frame. A
 * marquee label takes its own rectangle as the content and its parent's as the frame, has the
 * layout rebuilt, compares the two widths and only then starts a scroll or cycle routine. The
 * routine's handle is kept in _cache, which is stopped before a restart. In cycle style the
 * original makes one copy of itself; the two point at each other through _otherMoveText, and
 * _originObj tells which of them may place the other.
 */
#include "ui/framework/UITextTMPEx.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Templates.h"
#include "tables/TableManager.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cStringTable.h"

namespace VORN {

namespace {

// MakeCycleText appends this to the copy's name and SetOtherText looks for it, so the name is how
// an existing copy is recognised.
constexpr std::string_view kCycleCopy = "CycleCopy";

}  // namespace

void UITextTMPEx::SetText(std::string text) {
  _stringKey.clear();
  SetShownText(std::move(text));
}

// The key is stored without going through SetText, which would clear it again.
void UITextTMPEx::SetStringKey(std::string key) {
  _stringKey = std::move(key);
  SetShownText(_stringKey.empty() ? std::string() : KeyText(true));
}

// With formatted set, the lookup goes through TableManager's own functions; otherwise the table is
// asked directly, and the key itself is returned while that table is not there.
std::string UITextTMPEx::KeyText(bool formatted) const {
  const bool patch = _stringTableType == eStringTableType::PatchStringTable;
  if (formatted) {
    return patch ? TableManager::GetLocalizeString(_stringKey) : TableManager::GetClientLocalizeString(_stringKey);
  }
  if (patch) {
    const cStringTable* table = TableManager::stringTable();
    return table ? table->GetLocalizeString(_stringKey) : _stringKey;
  }
  const cClientStringTable* table = TableManager::clientStringTable();
  return table ? table->GetLocalizeString(_stringKey) : _stringKey;
}

// The flag is set even when the key is empty. A key given later still shows, because SetStringKey
// writes the text itself.
void UITextTMPEx::UpdateText() {
  if (_isChange) return;
  _isChange = true;
  if (!_stringKey.empty()) SetShownText(KeyText(false));
}

// Clearing the flag makes the lookup run again, for a label whose key has already been applied
// once.
void UITextTMPEx::UpdateTextForce() {
  _isChange = false;
  UpdateText();
}

void UITextTMPEx::OnEnable() {
  UpdateText();
  Arvelin::UITextTMP::OnEnable();
}

// The marquee.

UITextTMPMove* BuildScrollingLabel(engine::TemplateContext& t, const std::string& framePath, const std::string& path,
                                   engine::Vector2 frameSize, float speed, float startDelay, float resetInterval) {
  engine::GameObject* frame = t.Child(framePath);
  if (auto* rt = frame->GetComponent<engine::RectTransform>()) {
    if (frameSize.x <= 0.0f) {
      rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
      rt->SetSizeDelta({0.0f, frameSize.y});
    } else {
      rt->SetSizeDelta(frameSize);
    }
    // The content's reset x is measured from the frame's pivot: on the left edge, a long text
    // starts there. The frame itself stays where it was.
    const engine::Vector2 at = rt->anchoredPosition();
    // A frame 200 wide with its pivot at 0.5 gives a shift of (0 - 0.5) * 200 = -100, which is
    // where its left edge lies from the old pivot. A stretched frame has a size delta of 0 in x,
    // so its shift is 0. The position and pivot must be read before SetPivot changes them.
    const float shift = (0.0f - rt->pivot().x) * rt->sizeDelta().x;
    rt->SetPivot({0.0f, rt->pivot().y});
    rt->SetAnchoredPosition({at.x + shift, at.y});
  }
  auto* label = t.Widget<UITextTMPMove>(framePath + "/" + path);
  label->_textType = UITextTMPMove::eTextType::SCROLL;
  label->_scrollSpeed = speed;
  label->_scrollStartDelay = startDelay;
  label->_resetInterval = resetInterval;
  if (engine::RectTransform* rt = label->rectTransform()) {
    rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rt->SetPivot({0.0f, 0.5f});
  }
  return label;
}

void UITextTMPMove::Awake() {
  UITextTMPEx::Awake();
  FindRects();
  engine::GameObject* go = gameObject();
  _contentSizeFitter = go->GetComponent<engine::ContentSizeFitter>();
  if (!_contentSizeFitter) _contentSizeFitter = go->AddComponent<engine::ContentSizeFitter>();
  // The fitter makes the rectangle as wide as the text wants to be. IsWiderThanFrame depends on
  // this: with a fixed width it would not notice a long text.
  _contentSizeFitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
}

// Looks up only what is still missing, so it can be called repeatedly. False means that the label
// or its parent has no rectangle to measure.
bool UITextTMPMove::FindRects() {
  if (!_rtmContentRect) _rtmContentRect = engine::RectOf(this);
  if (!_rtmViewRect && _rtmContentRect) _rtmViewRect = _rtmContentRect->parentRect();
  return _rtmContentRect && _rtmViewRect;
}

void UITextTMPMove::OnEnable() {
  UITextTMPEx::OnEnable();
  // The waits are rebuilt before SetScroll, because the scroll routine it starts awaits them. A
  // delay changed while the label is enabled therefore counts from the next enable.
  _contentScrollStartDelayCache = engine::WaitForSeconds{_scrollStartDelay};
  _contentRectResetIntervalCache = engine::WaitForSeconds{_resetInterval};
  SetScroll();
}

void UITextTMPMove::OnDisable() {
  // A deactivated object ends its routines itself; the next enable restarts them.
  if (!isActiveAndEnabled()) return;
  UITextTMPEx::OnDisable();
  StopNameScroll();
}

// Makes the copy that CycleRoutine may already be waiting for, then shows or hides it by the
// measured width.
engine::Routine UITextTMPMove::Start() {
  SetOtherText();
  if (_originObj && _otherMoveText && FindRects()) PlaceCopy(IsWiderThanFrame());
  co_return;
}

// A text exactly as wide as its frame stands still. A true result also means that both rectangles
// exist, which lets callers use them unchecked.
bool UITextTMPMove::IsWiderThanFrame() const {
  return _rtmContentRect && _rtmViewRect && _rtmContentRect->rect().width > _rtmViewRect->rect().width;
}

// Shown: just behind the text; hidden: at the frame's right edge.
void UITextTMPMove::PlaceCopy(bool show) {
  UITextTMPMove* copy = _otherMoveText.Get();
  if (!copy) return;
  engine::Transform* tm = copy->transform();
  const float y = tm->localPosition().y;
  if (show) {
    copy->gameObject()->SetActive(true);
    // A text 300 wide puts its copy at x = 330, leaving the gap of 30 between them.
    tm->SetLocalPosition({_rtmContentRect->rect().width + CYCLE_GAP, y, 0.0f});
  } else {
    copy->gameObject()->SetActive(false);
    tm->SetLocalPosition({_rtmViewRect->rect().width, y, 0.0f});
  }
}

// Does nothing on a copy, whose place is set by its original and by its own cycle routine.
void UITextTMPMove::ResetContentPosition() {
  if (!_originObj || !_rtmContentRect) return;
  _rtmContentRect->SetAnchoredPosition({0.0f, 0.0f});
  if (!IsWiderThanFrame()) return;
  engine::Transform* tm = transform();
  const engine::Vector3 at = tm->localPosition();
  // Lines up the left edges of text and frame when both have the same pivot x. For a text of 300
  // in a frame of 200, a pivot of 0.5 gives x = 50, so the text begins at 50 - 150 = -100, the
  // frame's left edge; a pivot of 0 gives x = 0.
  const float x = (_rtmContentRect->rect().width - _rtmViewRect->rect().width) * _rtmContentRect->pivot().x;
  tm->SetLocalPosition({x, at.y, at.z});
}

void UITextTMPMove::UpdateText(const std::string& text) {
  SetText(text);
  UITextTMPMove* copy = _otherMoveText.Get();
  if (_originObj && _textType == eTextType::CYCLE && copy) copy->SetText(text);
  if (!FindRects()) return;
  // The width is read straight afterwards, so the layout cannot wait for its regular pass: the old
  // text's width would decide.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_rtmContentRect.Get());
  ResetContentPosition();
  if (copy && IsWiderThanFrame()) PlaceCopy(true);
}

void UITextTMPMove::StopNameScroll() {
  if (_cache.IsRunning()) StopRoutine(_cache);
  // Dropping the handle makes IsMoving false.
  _cache = {};
}

// Restarts the marquee from its first position. It needs an object active in the hierarchy;
// OnEnable calls it again when that comes later.
void UITextTMPMove::SetScroll() {
  if (!gameObject()->activeInHierarchy()) return;
  FindRects();
  if (_rtmContentRect) engine::LayoutRebuilder::MarkLayoutForRebuild(_rtmContentRect.Get());
  ResetContentPosition();
  StopNameScroll();
  // Null on a copy, so a copy never rewrites or moves its original.
  UITextTMPMove* copy = _originObj ? _otherMoveText.Get() : nullptr;
  switch (_textType) {
    case eTextType::CYCLE: {
      if (copy) {
        copy->SetShownText(text());
        copy->SetColor(color());
        // Nudged so the copy's layout refreshes.
        if (engine::RectTransform* r = engine::RectOf(copy)) {
          const engine::Vector2 size = r->sizeDelta();
          r->SetSizeDelta({size.x, size.y + 1.0f});
          r->SetSizeDelta(size);
        }
      }
      // The rebuild marked above may still be pending, so the layout is forced here before the
      // widths are compared.
      if (_rtmContentRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_rtmContentRect.Get());
      if (IsWiderThanFrame()) {
        if (copy) PlaceCopy(true);
        if (!_cache.IsRunning()) _cache = StartRoutine(CycleRoutine());
      } else if (copy) {
        PlaceCopy(false);
      }
      break;
    }
    case eTextType::SCROLL:
      if (IsWiderThanFrame()) _cache = StartRoutine(ScrollRoutine());
      break;
    case eTextType::NONE:
      break;
  }
}

void UITextTMPMove::OnRectTransformDimensionsChange() {
  if (!gameObject()->activeInHierarchy() || !_rtmContentRect || !_rtmViewRect) return;
  engine::LayoutRebuilder::MarkLayoutForRebuild(_rtmContentRect.Get());
  ResetContentPosition();
  StopNameScroll();
  // From here on the steps follow SetScroll, but the copy's text and colour are left alone, since
  // only the size has changed.
  UITextTMPMove* copy = _originObj ? _otherMoveText.Get() : nullptr;
  if (_textType == eTextType::CYCLE) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_rtmContentRect.Get());
    if (!IsWiderThanFrame()) {
      if (copy) PlaceCopy(false);
      return;
    }
    if (copy) {
      const float y = copy->transform()->localPosition().y;
      copy->transform()->SetLocalPosition({_rtmContentRect->rect().width + CYCLE_GAP, y, 0.0f});
    }
    if (!_cache.IsRunning()) _cache = StartRoutine(CycleRoutine());
  } else if (_textType == eTextType::SCROLL && IsWiderThanFrame()) {
    _cache = StartRoutine(ScrollRoutine());
  }
}

void UITextTMPMove::SetOtherText() {
  // Only an original in cycle style that has no partner yet gets a copy.
  if (_textType != eTextType::CYCLE || !_originObj || _otherMoveText) return;
  engine::Transform* parent = transform()->parent();
  if (parent) {
    std::vector<UITextTMPMove*> siblings;
    parent->gameObject()->GetComponentsInChildren(siblings, false);
    for (UITextTMPMove* label : siblings) {
      // The search also returns labels deeper in the tree; those are passed over, so only this
      // label and its direct siblings count.
      if (label->transform()->parent() != parent && label != this) continue;
      if (label->gameObject()->name().find(kCycleCopy) != std::string::npos) return;
    }
  }
  MakeCycleText(this);
}

UITextTMPMove* UITextTMPMove::MakeCycleText(UITextTMPMove* source) {
  if (!source) return nullptr;
  engine::GameObject* go = engine::GameObject::Create(source->gameObject()->name() + std::string(kCycleCopy));
  // Filled while inactive, so its hooks see a copy's settings.
  go->SetActive(false);
  engine::Transform* parent = source->transform()->parent();
  go->transform()->SetParent(parent, false);
  engine::RectTransform* rect = engine::EnsureRectTransform(go);
  auto* copy = go->AddComponent<UITextTMPMove>();
  // Set before the object is activated: as an original, the copy would make a copy of its own in
  // Start.
  copy->_originObj = false;
  copy->_textType = source->_textType;
  copy->SetFont(source->font());
  copy->SetFontSize(source->fontSize());
  copy->SetColor(source->color());
  copy->SetAlignment(source->alignment());
  copy->SetSupportRichText(source->supportRichText());
  copy->_scrollSpeed = source->_scrollSpeed;
  copy->_scrollStartDelay = source->_scrollStartDelay;
  copy->_resetInterval = source->_resetInterval;
  copy->_isThresholdRight = source->_isThresholdRight;
  copy->SetShownText(source->text());
  // Each needs the other, since whichever leaves the frame first goes behind its partner.
  copy->_otherMoveText = source;
  source->_otherMoveText = copy;
  if (engine::RectTransform* from = engine::RectOf(source)) {
    rect->SetAnchors(from->anchorMin(), from->anchorMax());
    rect->SetPivot(from->pivot());
    // Width 0 is only a beginning; the copy's own size fitter sets it from the text.
    rect->SetSizeDelta({0.0f, from->sizeDelta().y});
    go->transform()->SetLocalScale(source->transform()->localScale());
  }
  // A provisional place: when Start has the copy made, PlaceCopy moves it directly afterwards.
  rect->SetAnchoredPosition({220.0f, 0.0f});
  go->SetActive(true);
  return copy;
}

// Each pass returns the text to its start, waits, runs it left up to the threshold and waits
// again. The canvas is checked once per pass, and a label that had none at the start scrolls
// without that check.
engine::Routine UITextTMPMove::ScrollRoutine() {
  engine::Ref<engine::Canvas> canvas = gameObject()->GetComponentInParent<engine::Canvas>(true);
  const bool hadCanvas = static_cast<bool>(canvas);
  for (;;) {
    if (hadCanvas && (!canvas || !canvas->isActiveAndEnabled())) {
      // The handle is cleared because the routine ends itself here. The marquee then rests until
      // SetScroll or a size change starts it again.
      _cache = {};
      co_return;
    }
    ResetContentPosition();
    co_await _contentScrollStartDelayCache;
    // The rectangles may have gone during the wait.
    if (!_rtmViewRect || !_rtmContentRect) co_return;
    const auto frame = _rtmViewRect->GetWorldCorners();
    // Corner 2 is the top right and corner 0 the bottom left. At a world scale of 1, a text of 300
    // in a frame of 200 runs 100 units to bring its end to the right edge, or 300 to leave past
    // the left one; at speed 30 that takes about 3.3 s or 10 s.
    const float threshold = _isThresholdRight ? frame[2].x : frame[0].x;
    while (_rtmContentRect->GetWorldCorners()[2].x > threshold) {
      engine::Transform* tm = transform();
      engine::Vector3 at = tm->position();
      at.x -= _scrollSpeed * engine::Time::deltaTime();
      tm->SetPosition(at);
      co_await engine::NextFrame{};
    }
    co_await _contentRectResetIntervalCache;
  }
}

// The original and its copy each run this routine and move only themselves, at the same speed,
// which keeps the gap between them.
engine::Routine UITextTMPMove::CycleRoutine() {
  while (!_otherMoveText) co_await engine::NextFrame{};
  for (;;) {
    engine::Transform* tm = transform();
    engine::Vector3 at = tm->localPosition();
    at.x -= CYCLE_SPEED * engine::Time::deltaTime();
    const float width = _rtmContentRect ? _rtmContentRect->rect().width : 0.0f;
    // With left pivots and texts of 300, a label passes out at x = -300 while its twin stands at
    // 30. It then jumps to 30 + 300 + 30 = 360, which is 30 behind the twin's end at 330.
    if (UITextTMPMove* twin = _otherMoveText.Get(); twin && width + at.x < 0.0f) {
      const float twinWidth = twin->_rtmContentRect ? twin->_rtmContentRect->rect().width : 0.0f;
      at = {twin->transform()->localPosition().x + twinWidth + CYCLE_GAP, at.y, 0.0f};
    }
    tm->SetLocalPosition(at);
    co_await engine::NextFrame{};
  }
}

}  // namespace VORN
