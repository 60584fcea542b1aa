#pragma once
// The notice strips: operator and system notices, and other players' epic
// successes, each from its own queue, one message after the other. An
// IMPORTANT message stands still for one clip; a SYSTEM message scrolls
// across like a ticker, stays at least two seconds and until it has passed,
// then leaves at double speed. While toasts are paused messages queue.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/Animation.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "ui/framework/UIAnimationEvent.h"
#include "ui/framework/UIWindowKinds.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

// The notice push's type (the message schema's; these strips lay out
// IMPORTANT and SYSTEM).
enum class eNetIngameMsgType : int8_t;

template <bool kEpic>
class UINoticeStrip : public UISystem {
 public:
  struct Data {
    eNetIngameMsgType msgType = static_cast<eNetIngameMsgType>(0);
    std::string msg;
  };
  static constexpr float kScrollSpeed = 40.0f;
  static constexpr float kShownSeconds = 2.0f;

  // [text, eNetIngameMsgType].
  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;
  void FinishAni();
  size_t QueuedCount() const { return datas.size(); }
  bool IsFinished() const { return _isFinished; }

  engine::Ref<Arvelin::UIText> msgText;
  engine::Ref<engine::Animation> _aniOpenClose;
  engine::Ref<UIAnimationEvent> _aniEvent;
  engine::Ref<engine::RectTransform> _tfMessagePanel;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void UpdateMessage();
  void SetMessage(const Data& data);
  void SetClipSpeed(float speed);
  void ShowStrip(bool shown);
  void StopRoutines();
  engine::Routine FlowTextMovement(float targetX);
  engine::Routine WaitCloseMessage();

  std::deque<Data> datas;
  engine::RoutineHandle _corMoveText;
  engine::RoutineHandle _corTimerText;
  bool _isFinished = true;
  bool _isCompleteShow = false;
  bool _isReady = false;
  rx::Disposable _pauseObserver;
};

class UISystem_NoticeMessage : public UINoticeStrip<false> {
  using Base = UINoticeStrip<false>;
  VORN_ENGINE_TYPE(UISystem_NoticeMessage, Base)

 public:
  static void DeclareFields(engine::WidgetFields<UISystem_NoticeMessage>& f);
};

class UISystem_GetEpicMessage : public UINoticeStrip<true> {
  using Base = UINoticeStrip<true>;
  VORN_ENGINE_TYPE(UISystem_GetEpicMessage, Base)

 public:
  static void DeclareFields(engine::WidgetFields<UISystem_GetEpicMessage>& f);
  // "MSG_EPIC_ITEM_GET" and "MSG_ITEM_REIN_SUCCESS" with the player's
  // nickname escaped: a name is never read as markup.
  static std::string EpicItemText(std::string_view nickname, std::string_view itemName);
  static std::string RefineSuccessText(std::string_view nickname, std::string_view itemName, int32_t refineValue);
  // IMPORTANT texts on one line: no line breaks, no-break spaces.
  static std::string OneLine(std::string_view text);
};

// The templates of the notice strips; the clip is 3 s long and ends with its finish event.
void RegisterNoticeTemplates();
constexpr float kNoticeClipLength = 3.0f;

}  // namespace VORN
