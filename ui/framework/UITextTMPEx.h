#pragma once
// Labels that show the localised text of a string key, and the marquee that
// runs a text wider than its frame: a scroll to the end and back, or a cycle
// in which the text and a copy of it follow each other across the frame.
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIWidgets.h"

namespace engine {
class TemplateContext;
}

namespace VORN {

enum class eStringTableType : int { ClientStringTable = 0, PatchStringTable = 1 };

class UITextTMPEx : public Arvelin::UITextTMP {
  VORN_ENGINE_TYPE(UITextTMPEx, Arvelin::UITextTMP)

 public:
  // Setting the text forgets the key, so a later enable keeps the text.
  void SetText(std::string text) override;
  void AssignText(std::string_view text) override { SetText(std::string(text)); }
  const std::string& StringKey() const { return _stringKey; }
  // Stores the key and shows its text at once (empty for an empty key).
  void SetStringKey(std::string key);

  // Applies the key's text the first time only.
  void UpdateText();
  void UpdateTextForce();

  // Editor values.
  eStringTableType _stringTableType = eStringTableType::PatchStringTable;
  std::string _stringKey;

 protected:
  void OnEnable() override;
  // The label's text without touching the key.
  void SetShownText(std::string text) { Arvelin::UITextTMP::SetText(std::move(text)); }
  std::string KeyText(bool formatted) const;

  bool _isChange = false;
  bool _originObj = true;
};

class UITextTMPMove : public UITextTMPEx, public engine::IRectTransformDimensionsChange {
  VORN_ENGINE_TYPE(UITextTMPMove, UITextTMPEx)

 public:
  enum class eTextType : int { NONE = 0, SCROLL = 1, CYCLE = 2 };
  // Gap between the text and its copy in cycle style.
  static constexpr float CYCLE_GAP = 30.0f;
  // Cycle speed, units per second, whatever the scroll speed says.
  static constexpr float CYCLE_SPEED = 10.0f;

  using UITextTMPEx::UpdateText;
  // Sets the text (forgetting the key); in cycle style the copy follows.
  void UpdateText(const std::string& text);
  void SetScroll();
  void StopNameScroll();
  // The copy of a cycle-style label, beside it under the same parent.
  static UITextTMPMove* MakeCycleText(UITextTMPMove* source);
  // Restarts the marquee for the new size.
  void OnRectTransformDimensionsChange() override;

  // Editor values.
  eTextType _textType = eTextType::NONE;
  bool _isThresholdRight = true;
  float _scrollSpeed = 0.0f;
  float _scrollStartDelay = 0.0f;
  float _resetInterval = 0.0f;

  UITextTMPMove* otherMoveText() const { return _otherMoveText.Get(); }
  bool isOriginObj() const { return _originObj; }
  bool IsMoving() const { return _cache.IsRunning(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  engine::Routine Start() override;

 private:
  bool FindRects();
  bool IsWiderThanFrame() const;
  void ResetContentPosition();
  void SetOtherText();
  void PlaceCopy(bool show);
  engine::Routine ScrollRoutine();
  engine::Routine CycleRoutine();

  engine::WaitForSeconds _contentScrollStartDelayCache;
  engine::WaitForSeconds _contentRectResetIntervalCache;
  engine::Ref<engine::RectTransform> _rtmViewRect;
  engine::Ref<engine::RectTransform> _rtmContentRect;
  engine::Ref<engine::ContentSizeFitter> _contentSizeFitter;
  engine::RoutineHandle _cache;
  engine::Ref<UITextTMPMove> _otherMoveText;
};

// A scrolling label at `path` in a template, built in a frame of the given
// size at `framePath` (width 0: the frame stretches across its parent) and
// pinned to the frame's left edge: a text wider than the frame runs to its
// end and back; a shorter one stands still.
UITextTMPMove* BuildScrollingLabel(engine::TemplateContext& t, const std::string& framePath, const std::string& path,
                                   engine::Vector2 frameSize, float speed = 30.0f, float startDelay = 1.0f,
                                   float resetInterval = 1.0f);

}  // namespace VORN
