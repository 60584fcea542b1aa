#pragma once
// An item's name in its grade colour with the stack count behind it, in a
// fixed-width view; a name wider than the view scrolls left, rests, jumps
// back and starts again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "tables/gen/TableForward.h"

namespace VORN {

class UIRectTransformResizeHandle;

class UIEntry_ItemName : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemName, Arvelin::UIEntry)

 public:
  static constexpr int64_t kCountCap = 99999999;
  // The view across the widget's width, the content that scrolls inside it,
  // as wide as its name, and the label on the content.
  static void DeclareFields(engine::WidgetFields<UIEntry_ItemName>& f);

  // [item record or none, count (1), name key or none].
  void Setup(const engine::AnyArgs& args_) override;
  void SetScroll();
  void StopNameScroll();
  void ResetContentPosition();
  bool IsScrolling() const { return _cache.IsRunning(); }
  // The waits every item-name label shares, made from the first one's settings.
  static void ResetSharedWaitsForTests();

  bool _isThresholdRight = true;
  float _scrollSpeed = 0.5f;
  float _scrollStartDelay = 2.0f;
  float _resetInterval = 1.0f;
  engine::Ref<engine::RectTransform> _rtmViewRect;
  engine::Ref<engine::RectTransform> _rtmContentRect;
  engine::Ref<Arvelin::UITextTMP> _txtItemName;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool IsWiderThanView() const;
  engine::Routine ScrollRoutine();

  std::shared_ptr<const tbl::cItemBasicTable_Record> _itemRecrod;
  int64_t _count = 1;
  std::optional<std::string> _nameKey;
  engine::RoutineHandle _cache;
  engine::Ref<UIRectTransformResizeHandle> _handle;
};

}  // namespace VORN
