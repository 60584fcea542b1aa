/*
 * Queues notices and plays them one at a time on a strip; one template body serves both windows.
 * Open adds a message and UpdateMessage takes the oldest once nothing is playing. SetMessage lays
 * it out and starts the clip, whose finish event leads through FinishAni back to UpdateMessage,
 * until the queue is empty and the strip hides. _isFinished is the gate between messages, and
 * _isCompleteShow is how the scrolling routine tells the timer routine that the text has passed.
 * The end of a toast pause restarts the chain.
 */
#include "ui/framework/UISystem_NoticeMessage.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "engine/ui/TextLinks.h"
#include "messages/common/ChatRecords_generated.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

namespace notice_types {
VORN_REGISTER_TYPE(UISystem_NoticeMessage)
VORN_OPEN_SHAPE(UISystem_NoticeMessage, Opt<std::string>, Opt<eNetIngameMsgType>)
VORN_REGISTER_TYPE(UISystem_GetEpicMessage)
VORN_OPEN_SHAPE(UISystem_GetEpicMessage, Opt<std::string>, Opt<eNetIngameMsgType>)
}  // namespace notice_types

namespace {

// Without a DataManager toasts count as not paused, so messages still play.
bool ToastsPaused() {
  DataManager* data = DataManager::inst();
  return data && data->IsPauseingToast().Value();
}

template <class T>
void DeclareNoticeFields(engine::WidgetFields<T>& f) {
  // The rect, the Animation and the event receiver are bound to one object, the panel; only the
  // label is a child of it.
  f.Field("_tfMessagePanel", &T::_tfMessagePanel);
  f.Field("_tfMessagePanel/msgText", &T::msgText);
  f.Field("_tfMessagePanel", &T::_aniOpenClose);
  f.Field("_tfMessagePanel", &T::_aniEvent);
}

template <class T>
void AddNoticeClip(engine::TemplateContext& t, T& window) {
  if (engine::Animation* ani = window._aniOpenClose.Get()) {
    const float length = t.Value("clipLength", kNoticeClipLength);
    // The finish event sits at the clip's own length, so a template's "clipLength" moves both
    // together. A SYSTEM message freezes the clip after kShownSeconds, so the length must stay
    // above 2 s to leave something to freeze.
    ani->AddClip({"Notice_OpenClose", length, {{length, "OnFinishEvent"}}});
  }
}

}  // namespace

void UISystem_NoticeMessage::DeclareFields(engine::WidgetFields<UISystem_NoticeMessage>& f) { DeclareNoticeFields(f); }
void UISystem_GetEpicMessage::DeclareFields(engine::WidgetFields<UISystem_GetEpicMessage>& f) {
  DeclareNoticeFields(f);
}

void RegisterNoticeTemplates() {
  RegisterWindowTemplate<UISystem_NoticeMessage>(&AddNoticeClip<UISystem_NoticeMessage>);
  RegisterWindowTemplate<UISystem_GetEpicMessage>(&AddNoticeClip<UISystem_GetEpicMessage>);
}

std::string UISystem_GetEpicMessage::EpicItemText(std::string_view nickname, std::string_view itemName) {
  return TableManager::GetLocalizeString("MSG_EPIC_ITEM_GET",
                                         {engine::TextLinks::Escape(nickname), std::string(itemName)});
}

std::string UISystem_GetEpicMessage::RefineSuccessText(std::string_view nickname, std::string_view itemName,
                                                       int32_t refineValue) {
  return TableManager::GetLocalizeString("MSG_ITEM_REIN_SUCCESS",
                                         {engine::TextLinks::Escape(nickname), std::string(itemName), refineValue});
}

// Drops line breaks without putting a space in their place and turns each space into the two UTF-8
// bytes of a no-break space: "A\nB C" gives "AB", a no-break space, then "C". Other bytes pass
// unchanged, so multi-byte characters survive.
std::string UISystem_GetEpicMessage::OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n' || c == '\r') continue;
    if (c == ' ') {
      out += "\xC2\xA0";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

template <bool kEpic>
void UINoticeStrip<kEpic>::Awake() {
  UISystem::Awake();
  engine::Ref<UINoticeStrip> self(this);
  if (UIAnimationEvent* events = _aniEvent.Get()) events->onFinishEvent = [self] {
    if (self) self->FinishAni();
  };
  if (DataManager* data = DataManager::inst()) {
    _pauseObserver = data->IsPauseingToast().Subscribe([self](const bool& paused) {
      // Before the first Open has finished the queue may still be empty, and UpdateMessage would
      // then hide the window; _isReady keeps such an early notification out.
      if (self && !paused && self->_isReady) self->UpdateMessage();
    });
  }
}

template <bool kEpic>
void UINoticeStrip<kEpic>::OnDestroy() {
  _pauseObserver.Dispose();
  UISystem::OnDestroy();
}

template <bool kEpic>
void UINoticeStrip<kEpic>::ShowStrip(bool shown) {
  if (_tfMessagePanel) _tfMessagePanel->gameObject()->SetActive(shown);
}

template <bool kEpic>
void UINoticeStrip<kEpic>::SetClipSpeed(float speed) {
  if (!_aniOpenClose) return;
  if (engine::AnimationState* s = _aniOpenClose->defaultState()) s->speed = speed;
}

template <bool kEpic>
void UINoticeStrip<kEpic>::StopRoutines() {
  if (_corMoveText.IsRunning()) StopRoutine(_corMoveText);
  if (_corTimerText.IsRunning()) StopRoutine(_corTimerText);
  _corMoveText = {};
  _corTimerText = {};
}

template <bool kEpic>
void UINoticeStrip<kEpic>::Open(engine::AnyArgs args_) {
  UISystem::Open(args_);
  Data data;
  // A missing argument leaves the default of Data: empty text and type 0.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(data.msg);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(data.msgType);
  datas.push_back(std::move(data));
  if (ToastsPaused()) {
    // Opens the gate even if a message was still running, so the end of the pause can take the
    // next one at once.
    _isFinished = true;
    if constexpr (kEpic) ShowStrip(false);
  } else {
    UpdateMessage();
  }
  _isReady = true;
}

template <bool kEpic>
void UINoticeStrip<kEpic>::UpdateMessage() {
  if (datas.empty()) {
    Hide();
    return;
  }
  // A message is still running: the queue stays as it is, and FinishAni calls again when the clip
  // ends.
  if (!_isFinished) return;
  Data next = std::move(datas.front());
  datas.pop_front();
  SetMessage(next);
}

template <bool kEpic>
void UINoticeStrip<kEpic>::FinishAni() {
  _isFinished = true;
  // A SYSTEM message leaves the clip at double speed; the next message must start at normal speed.
  SetClipSpeed(1.0f);
  if (ToastsPaused()) {
    ShowStrip(false);
  } else {
    UpdateMessage();
  }
}

template <bool kEpic>
void UINoticeStrip<kEpic>::SetMessage(const Data& data) {
  ShowStrip(true);
  _isFinished = false;
  _isCompleteShow = false;
  Arvelin::UIText* label = msgText.Get();
  // Only SYSTEM scrolls; every other type takes the standing layout below.
  if (data.msgType == eNetIngameMsgType::SYSTEM) {
    if (label) {
      label->SetText(data.msg);
      if (engine::RectTransform* r = label->rectTransform()) {
        // The label takes its text's width at once.
        r->SetSizeDelta({label->preferredWidth(), r->sizeDelta().y});
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
      }
    }
    // The routines of the message before must end first, or two of them would move the label and
    // change the clip's speed.
    StopRoutines();
    const int screenWidth = engine::Screen::width();
    const float w = label && label->rectTransform() ? label->rectTransform()->rect().width : 0.0f;
    if (label) {
      engine::Transform* tm = label->transform();
      tm->SetLocalPosition({static_cast<float>(screenWidth / 2 - screenWidth / 10), tm->localPosition().y, 0.0f});
    }
    _corTimerText = this->StartRoutine(WaitCloseMessage());
    // The target is half the text plus half the screen left of the centre; FlowTextMovement adds a
    // tenth of the screen back. With a screen of 1000 and a text of 200 the label starts at 400,
    // the target is -600 and the goal is -500: 900 units, or 22.5 s at 40 a second.
    _corMoveText = this->StartRoutine(FlowTextMovement(w / 2 - (w + static_cast<float>(screenWidth) / 2)));
  } else {
    StopRoutines();
    if (label) {
      if constexpr (kEpic) {
        label->SetText(UISystem_GetEpicMessage::OneLine(data.msg));
      } else {
        label->SetText(data.msg);
      }
      label->transform()->SetLocalPosition({0, 0, 0});
    }
  }
  if (_aniOpenClose) {
    _aniOpenClose->Rewind();
    _aniOpenClose->Play();
  }
}

template <bool kEpic>
engine::Routine UINoticeStrip<kEpic>::FlowTextMovement(float targetX) {
  const float offset = static_cast<float>(engine::Screen::width() / 10);
  const float goal = targetX + offset;
  for (;;) {
    Arvelin::UIText* label = msgText.Get();
    if (!label) co_return;
    engine::Transform* tm = label->transform();
    engine::Vector3 at = tm->localPosition();
    const float step = kScrollSpeed * engine::Time::deltaTime();
    // The last step lands exactly on the goal instead of passing it: with 0.2 left and a step of
    // 0.64, x becomes the goal and the test below ends the routine.
    at.x = at.x - goal <= step ? goal : at.x - step;
    tm->SetLocalPosition(at);
    if (at.x <= goal) {
      _isCompleteShow = true;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

template <bool kEpic>
engine::Routine UINoticeStrip<kEpic>::WaitCloseMessage() {
  co_await engine::WaitForSeconds{kShownSeconds};
  // Holds the clip where it stands after two seconds. With the 3 s clip, the remaining second then
  // plays in half a second at double speed.
  SetClipSpeed(0.0f);
  while (!_isCompleteShow) co_await engine::NextFrame{};
  // The rest of the clip, the strip leaving, at double speed.
  SetClipSpeed(2.0f);
}

template <bool kEpic>
void UINoticeStrip<kEpic>::Show() {
  if (this->IsHide()) UISystem::Show();
}

// Opens the gate and resets the clip but keeps the queue, so messages still waiting can be shown
// by a later UpdateMessage.
template <bool kEpic>
void UINoticeStrip<kEpic>::Hide() {
  _isFinished = true;
  _isCompleteShow = false;
  ShowStrip(false);
  UISystem::Hide();
  if (_aniOpenClose) {
    _aniOpenClose->Rewind();
    _aniOpenClose->Stop();
  }
}

// The members are defined in this file and not in the header, so both variants have to be
// instantiated here for other files to link.
template class UINoticeStrip<false>;
template class UINoticeStrip<true>;

}  // namespace VORN
