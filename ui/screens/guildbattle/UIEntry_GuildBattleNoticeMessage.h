#pragma once
// The guild battle HUD's notice strip: a stack of rows, each showing one
// notice (a ping, a structure under attack, the boss's arrival) that plays
// its appearance clip, stays, fades and frees its row. Notices that find no
// free row wait and enter one by one, each pushing the stack up one row.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIControl.h"
#include "state/models/cGuildBattleData.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
class Sprite;
}  // namespace engine

namespace VORN {

class UISlot_GuildBattleNoticeMessage : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildBattleNoticeMessage, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildBattleNoticeMessage>& f);
  void Setup(const engine::AnyArgs&) override {}
  using Arvelin::UISlot::Init;
  // `useEnd` runs when a notice has faded out.
  void Init(std::function<void()> useEnd);
  void SetMesseage(const std::string& text, std::string_view iconName, const engine::Color& color);
  void SetIcon(engine::Sprite* sprite);
  float AnimationPlayTime() const { return _AnimationPlayTime; }
  bool IsEndAnim() const { return _IsEndAnim; }
  // No notice on show (the row is free or its notice has gone).
  bool IsIdle() const { return !gameObject()->activeSelf(); }
  void HideRow();

  engine::Ref<engine::Image> _Icon;
  engine::Ref<engine::Text> _txtMessage;
  engine::Ref<engine::Animation> _MsgAnim;
  engine::Ref<engine::CanvasGroup> _CanvasGroup;
  float _ShowDuration = 2.0f;
  float _HideDuration = 0.5f;

 protected:
  void OnDisable() override;

 private:
  engine::Routine MessageDirection();
  void StopIconLoad();

  UIManagerSprites::Request _coIconLoad;
  engine::RoutineHandle _coDirection;
  bool _IsEndAnim = false;
  float _AnimationPlayTime = 0.0f;
  std::function<void()> _UseEnd;
};

class UIEntry_GuildBattleNoticeMessage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildBattleNoticeMessage, Arvelin::UIEntry)

 public:
  using NoticeType = cGuildBattleData::GuildBattleNoticeType;
  static constexpr int kRows = 4;
  // Notices past this many waiting are dropped (logged): the stack shows one
  // a row's time, so a flood would only ever be shown late.
  static constexpr size_t kMaxWaiting = 32;

  struct GuildBattleNoticeMessageData {
    int32_t _MsgNumber = 0;
    std::string _Message;
    std::string _IconName;
    engine::Color _PingColor{1.0f, 1.0f, 1.0f, 1.0f};
  };

  static void DeclareFields(engine::WidgetFields<UIEntry_GuildBattleNoticeMessage>& f);
  // Resets the stack for a new battle; the rows are made at the first call.
  void Setup(const engine::AnyArgs& args_) override;
  void AddNoticeMessage(NoticeType kind, const std::string& name);
  static std::string FindNoticeMessage(NoticeType kind, const std::string& name);
  static std::string_view FindNoticeIconName(NoticeType kind);
  static engine::Color FindNoticeIconColor(NoticeType kind);

  size_t RowCount() const { return _GuildBattleWaitNoticeMessage.size() + _GuildBattleUseNoticeMessage.size(); }
  size_t FreeRowCount() const { return _GuildBattleWaitNoticeMessage.size(); }
  size_t WaitingCount() const { return _WaitMsgData.size(); }
  bool IsMoving() const { return _CurPlayMoveCo.IsRunning(); }

  engine::Ref<UISlot_GuildBattleNoticeMessage> _GuildBattleNoticeMessagePrototype;
  engine::Ref<engine::VerticalLayoutGroup> _Grid;
  engine::Ref<engine::RectTransform> _GridRectTr;
  float _GridMoveDuration = 0.3f;

 protected:
  void Awake() override;

 private:
  using Row = engine::Ref<UISlot_GuildBattleNoticeMessage>;
  void CreateMsg();
  void ReturnSlot(UISlot_GuildBattleNoticeMessage* row);
  engine::Routine MoveGrid();
  Row TakeRowForWaiting();

  std::deque<Row> _GuildBattleWaitNoticeMessage;
  std::deque<Row> _GuildBattleUseNoticeMessage;
  std::deque<GuildBattleNoticeMessageData> _WaitMsgData;
  engine::RoutineHandle _CurPlayMoveCo;
  // The row the stack move is filling; its own end does not free it.
  Row _movingRow;
  int32_t _MsgCnt = 0;
  float _CellHeight = 0.0f;
};

// The row's template (the strip copies it).
void RegisterGuildBattleNoticeTemplates();

}  // namespace VORN
