#pragma once
// The chat window's log list: a loop list of line cells that follows the
// newest line while the player is at the bottom, and keeps the view where
// the player scrolled up to.
#include <cstdint>
#include <deque>

#include "engine/Any.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/chat/ChatRules.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_ChatScroll : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ChatScroll, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ChatScroll>& f);

  // [0] chat::Lines (oldest first), [1] bool isOpen.
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(const chat::Lines& lines, bool isOpen);
  void Setup(const chat::LineRefs& lines, bool isOpen);
  void CheckChatLoad(int32_t row);
  // Ends the follow timer and the clamp.
  using Arvelin::UIEntry::Init;
  void Init();

  bool IsBottomScroll() const { return _isBottomScroll; }
  bool IsChatLoadComplete() const { return _isChatloadComplete; }
  int32_t LogCount() const { return _logCount; }
  bool TimersRunning() const { return static_cast<bool>(_observeChat); }

  engine::Ref<UILoopVerticalScrollRect> _loopScroll;
  engine::Ref<engine::RectTransform> _scrollRect;
  engine::Ref<Arvelin::UIButton> _btnNewChatAlarm;
  engine::Ref<engine::Text> _txtNewChatAlarm;
  engine::Ref<engine::RectTransform> _handle;
  engine::Ref<engine::RectTransform> _mask;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void MoveToNewest();
  engine::Routine WaitBottom();

  // The lines the list's rows show (oldest first), the rows' form and the
  // number of the newest numbered row, whose cell reports the load done. A
  // new line that only extends them adds its row instead of remaking all.
  enum class RowForm { None, Plain, Numbered };
  std::deque<sChatPrintInfo> _rowLines;  // dropped at the front as the log's ring turns
  RowForm _rowForm = RowForm::None;
  int32_t _newestRow = 0;
  engine::Any _loadedArg;

  rx::Disposable _observeChat;
  rx::Disposable _scrollControl;
  engine::RoutineHandle _cor;
  int32_t _logCount = 0;
  bool _isChatloadComplete = false;
  bool _isBottomScroll = true;
  bool _isOpen = false;
};

}  // namespace VORN
