/*
 * Shows battle notices in a fixed set of reusable rows. An event reaches AddNoticeMessage, which
 * fills a free row at once or queues the notice for MoveGrid, the one routine that shifts the grid
 * and refills a row. Each row runs its own display routine and reports its end through the
 * callback given in Init, which leads to ReturnSlot. A live row sits in either the free or the
 * in-use deque, and the front of the in-use deque is the one filled longest ago. Setup must run
 * first, since it makes the rows.
 */
#include "ui/screens/guildbattle/UIEntry_GuildBattleNoticeMessage.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"

namespace VORN {

namespace guild_battle_notice_types {
VORN_REGISTER_TYPE(UISlot_GuildBattleNoticeMessage)
VORN_REGISTER_TYPE(UIEntry_GuildBattleNoticeMessage)
}  // namespace guild_battle_notice_types

namespace {
constexpr const char* kAppearClip = "GuildBattleNoticeAppear";

// A row made from the row's own template.
UISlot_GuildBattleNoticeMessage* NewRow(engine::Transform* parent) {
  // The template is looked up by the row type's registered name. A missing template, a null parent
  // or a copy without the component gives null, which callers have to check.
  const auto* original = dynamic_cast<const engine::GameObject*>(
      engine::AssetCatalogue::LoadAsset(UISlot_GuildBattleNoticeMessage::StaticType().name));
  engine::GameObject* copy = original && parent ? engine::GameObject::Instantiate(original, parent) : nullptr;
  return copy ? copy->GetComponent<UISlot_GuildBattleNoticeMessage>() : nullptr;
}
}  // namespace

// ---- Row --------------------------------------------------------------------------------------

void UISlot_GuildBattleNoticeMessage::DeclareFields(engine::WidgetFields<UISlot_GuildBattleNoticeMessage>& f) {
  using S = UISlot_GuildBattleNoticeMessage;
  f.Field("_Icon", &S::_Icon);
  f.Field("_txtMessage", &S::_txtMessage);
  f.Field("_MsgAnim", &S::_MsgAnim);
  f.Field("_CanvasGroup", &S::_CanvasGroup);
}

void UISlot_GuildBattleNoticeMessage::Init(std::function<void()> useEnd) {
  // The length stays 0 when there is no animation or default clip, so MessageDirection then goes
  // straight on to the show time.
  _AnimationPlayTime = 0.0f;
  if (_MsgAnim)
    if (const engine::AnimationState* clip = _MsgAnim->defaultState()) _AnimationPlayTime = clip->clip.length;
  _UseEnd = std::move(useEnd);
  HideRow();
}

void UISlot_GuildBattleNoticeMessage::HideRow() { gameObject()->SetActive(false); }

void UISlot_GuildBattleNoticeMessage::OnDisable() {
  Arvelin::UISlot::OnDisable();
  // The display task ends with the object; a load still queued would land
  // on a row that shows another notice by then.
  StopIconLoad();
}

void UISlot_GuildBattleNoticeMessage::StopIconLoad() {
  if (_coIconLoad) UIManagerSprites::StopLoadAtlasSprite(_coIconLoad);
  _coIconLoad.reset();
}

void UISlot_GuildBattleNoticeMessage::SetMesseage(const std::string& text, std::string_view iconName,
                                                  const engine::Color& color) {
  gameObject()->SetActive(true);
  // The row is active from here on, so IsIdle is false, but it stays transparent until
  // MessageDirection starts the clip. Text and icon of the previous notice are thus not seen
  // changing.
  if (_CanvasGroup) _CanvasGroup->SetAlpha(0.0f);
  if (_txtMessage) _txtMessage->SetText(text);
  if (_Icon) {
    _Icon->gameObject()->SetActive(false);
    _Icon->SetColor(color);
  }
  // A load begun for the row's previous notice is dropped first, or its sprite could arrive later
  // and replace the new icon.
  StopIconLoad();
  if (!iconName.empty()) {
    engine::Ref<UISlot_GuildBattleNoticeMessage> self(this);
    _coIconLoad = UIManagerSprites::LoadAtlasSprite(Consts::Temp::UIATLAS_CONTENT_MAPMARK, std::string(iconName),
                                                    [self](engine::Sprite* sprite) {
                                                      if (self) self->SetIcon(sprite);
                                                    });
  }
  // A refilled row may still be showing its old notice. Left running, that routine would fade the
  // new notice early and call _UseEnd in the middle of it.
  if (_coDirection.IsRunning()) StopRoutine(_coDirection);
  _coDirection = StartRoutine(MessageDirection());
}

void UISlot_GuildBattleNoticeMessage::SetIcon(engine::Sprite* sprite) {
  // The request is finished, so it is forgotten here and a later StopIconLoad has nothing to stop.
  // A null sprite leaves the icon hidden, as SetMesseage set it.
  _coIconLoad.reset();
  if (!_Icon) return;
  _Icon->SetSprite(sprite);
  if (sprite) _Icon->gameObject()->SetActive(true);
}

// Runs one notice from appearance to release. With a 0.5 second clip and the default durations it
// takes about 0.5 + 2.0 + 0.5 = 3 seconds. _IsEndAnim turns true right after the clip, and from
// then on MoveGrid may take the row for a waiting notice, even before the fade.
engine::Routine UISlot_GuildBattleNoticeMessage::MessageDirection() {
  _IsEndAnim = false;
  if (_MsgAnim) {
    _MsgAnim->Rewind();
    _MsgAnim->Play();
  }
  if (_CanvasGroup) _CanvasGroup->SetAlpha(1.0f);
  co_await engine::WaitForSeconds{_AnimationPlayTime};
  _IsEndAnim = true;
  co_await engine::WaitForSeconds{_ShowDuration};
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    // After 0.25 of 0.5 seconds the ratio is 0.5 and so is the alpha. A duration of 0 gives a
    // ratio of 1 at once and avoids the division.
    const float ratio = _HideDuration > 0.0f ? std::clamp(elapsed / _HideDuration, 0.0f, 1.0f) : 1.0f;
    if (_CanvasGroup) _CanvasGroup->SetAlpha(1.0f - ratio);
    if (ratio >= 1.0f) break;
    co_await engine::NextFrame{};
  }
  if (_CanvasGroup) _CanvasGroup->SetAlpha(0.0f);
  co_await engine::NextFrame{};
  // This comes last because the callback may deactivate this very row through ReturnSlot.
  if (_UseEnd) _UseEnd();
}

// ---- Stack ------------------------------------------------------------------------------------

void UIEntry_GuildBattleNoticeMessage::DeclareFields(engine::WidgetFields<UIEntry_GuildBattleNoticeMessage>& f) {
  using E = UIEntry_GuildBattleNoticeMessage;
  f.Field("_Grid", &E::_Grid);
  // The prototype is itself made from the row template as a child of _Grid, beside the rows made
  // later; Setup reads its height and then hides it.
  f.Field("_GuildBattleNoticeMessagePrototype", &E::_GuildBattleNoticeMessagePrototype,
          std::function<UISlot_GuildBattleNoticeMessage*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string&) { return NewRow(t.Child("_Grid")->transform()); }));
  f.Field("_GridRectTr", &E::_GridRectTr,
          std::function<engine::RectTransform*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string&) { return t.Child("_Grid")->GetComponent<engine::RectTransform>(); }));
}

void UIEntry_GuildBattleNoticeMessage::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_GuildBattleNoticeMessage> self(this);
  // The subscription is tied to this object by AddTo. Notices that arrive while the strip is
  // inactive are ignored, not queued for later.
  rx::AddTo(EventManager::OnEventAsObservable<cGvgNoticeMessageEvent>(eEventType::GUILD_BATTLE_NOTICE_MESSAGE)
                .Subscribe([self](const std::shared_ptr<cGvgNoticeMessageEvent>& e) {
                  if (self && e && self->isActiveAndEnabled()) self->AddNoticeMessage(e->_NoticeType, e->_Name);
                }),
            this);
}

void UIEntry_GuildBattleNoticeMessage::Setup(const engine::AnyArgs&) {
  _MsgCnt = 0;
  // The move is stopped before its queue is cleared, since MoveGrid reads the queue's front after
  // a wait. Clearing _movingRow lets ReturnSlot free that row again.
  if (_CurPlayMoveCo.IsRunning()) StopRoutine(_CurPlayMoveCo);
  _movingRow = {};
  _WaitMsgData.clear();
  float spacing = _Grid ? _Grid->spacing : 0.0f;
  float height = 0.0f;
  if (_GuildBattleNoticeMessagePrototype) {
    height = _GuildBattleNoticeMessagePrototype->Rect()->sizeDelta().y;
    _GuildBattleNoticeMessagePrototype->gameObject()->SetActive(false);
  }
  // One step of the stack is a row plus the gap: 60 high with a spacing of 4 moves by 64.
  _CellHeight = height + spacing;
  // A window shown for every battle keeps its rows: each opening frees them.
  if (RowCount() == 0) {
    CreateMsg();
    return;
  }
  while (!_GuildBattleUseNoticeMessage.empty()) {
    Row row = _GuildBattleUseNoticeMessage.front();
    _GuildBattleUseNoticeMessage.pop_front();
    if (!row) continue;
    row->HideRow();
    _GuildBattleWaitNoticeMessage.push_back(row);
  }
}

void UIEntry_GuildBattleNoticeMessage::CreateMsg() {
  UISlot_GuildBattleNoticeMessage* prototype = _GuildBattleNoticeMessagePrototype.Get();
  if (!prototype || !_Grid) return;
  for (int i = 0; i < kRows; ++i) {
    // Copies of the template the prototype was made from.
    UISlot_GuildBattleNoticeMessage* row = NewRow(_Grid->transform());
    if (!row) continue;
    engine::Ref<UIEntry_GuildBattleNoticeMessage> self(this);
    engine::Ref<UISlot_GuildBattleNoticeMessage> rowRef(row);
    // Init also hides the row, so each one starts out idle in the free deque. The callback carries
    // the row itself, which lets ReturnSlot find it among those in use.
    row->Init([self, rowRef] {
      if (self) self->ReturnSlot(rowRef.Get());
    });
    _GuildBattleWaitNoticeMessage.push_back(rowRef);
  }
}

std::string UIEntry_GuildBattleNoticeMessage::FindNoticeMessage(NoticeType kind, const std::string& name) {
  const guild_battle::NoticeLook look = guild_battle::FindNoticeLook(kind);
  // A kind without a look gives an empty text here. Only the looks flagged withName put the name
  // into the localized string.
  if (look.textKey.empty()) return {};
  if (look.withName) return TableManager::GetLocalizeString(look.textKey, {runtime::FormatArg(name)});
  return TableManager::GetLocalizeString(look.textKey);
}

std::string_view UIEntry_GuildBattleNoticeMessage::FindNoticeIconName(NoticeType kind) {
  return guild_battle::FindNoticeLook(kind).icon;
}

engine::Color UIEntry_GuildBattleNoticeMessage::FindNoticeIconColor(NoticeType kind) {
  return guild_battle::FindNoticeLook(kind).color;
}

void UIEntry_GuildBattleNoticeMessage::AddNoticeMessage(NoticeType kind, const std::string& name) {
  GuildBattleNoticeMessageData data{_MsgCnt, FindNoticeMessage(kind, name), std::string(FindNoticeIconName(kind)),
                                    FindNoticeIconColor(kind)};
  ++_MsgCnt;
  // A notice also queues when a row is free but others already wait, so it can't overtake them.
  // With all four rows in use, the fifth notice lands here and starts the move; the number is
  // counted up even for a notice that is then dropped.
  if (_GuildBattleWaitNoticeMessage.empty() || !_WaitMsgData.empty()) {
    if (_WaitMsgData.size() >= kMaxWaiting) {
      MyDebug::LogError("UIEntry_GuildBattleNoticeMessage : too many notices waiting, one is dropped");
      return;
    }
    _WaitMsgData.push_back(std::move(data));
    // One running MoveGrid drains the whole queue, so a second is not started; two would compete
    // for _movingRow and the grid's position.
    if (!_CurPlayMoveCo.IsRunning() && gameObject()->activeInHierarchy()) _CurPlayMoveCo = StartRoutine(MoveGrid());
    return;
  }
  Row row = _GuildBattleWaitNoticeMessage.front();
  _GuildBattleWaitNoticeMessage.pop_front();
  _GuildBattleUseNoticeMessage.push_back(row);
  if (row) row->SetMesseage(data._Message, data._IconName, data._PingColor);
}

void UIEntry_GuildBattleNoticeMessage::ReturnSlot(UISlot_GuildBattleNoticeMessage* row) {
  // The row MoveGrid has taken is about to be refilled. Freeing it here would put it in the free
  // deque and hide it while the move still counts on it.
  if (!row || row == _movingRow.Get()) return;
  const auto it = std::find_if(_GuildBattleUseNoticeMessage.begin(), _GuildBattleUseNoticeMessage.end(),
                               [row](const Row& r) { return r.Get() == row; });
  // A row not listed as in use is left alone, so a repeated return can't enter it in the free
  // deque twice.
  if (it == _GuildBattleUseNoticeMessage.end()) return;
  Row freed = *it;
  _GuildBattleUseNoticeMessage.erase(it);
  _GuildBattleWaitNoticeMessage.push_back(freed);
  row->transform()->SetAsLastSibling();
  row->HideRow();
}

UIEntry_GuildBattleNoticeMessage::Row UIEntry_GuildBattleNoticeMessage::TakeRowForWaiting() {
  Row row;
  // A row freed meanwhile carries the notice without waiting on another.
  if (!_GuildBattleWaitNoticeMessage.empty()) {
    row = _GuildBattleWaitNoticeMessage.front();
    _GuildBattleWaitNoticeMessage.pop_front();
  } else if (!_GuildBattleUseNoticeMessage.empty()) {
    row = _GuildBattleUseNoticeMessage.front();
    _GuildBattleUseNoticeMessage.pop_front();
  }
  // The row goes to the back whichever deque it came from, which keeps the front as the next one
  // to reuse. An empty result means no live row was found.
  if (row) _GuildBattleUseNoticeMessage.push_back(row);
  return row;
}

engine::Routine UIEntry_GuildBattleNoticeMessage::MoveGrid() {
  while (!_WaitMsgData.empty()) {
    Row row = TakeRowForWaiting();
    if (!row) break;
    // A row still playing its appearance is waited for, so its notice is seen fully before being
    // replaced; a free row is idle and passes at once.
    _movingRow = row;
    while (row && !row->IsIdle() && !row->IsEndAnim()) co_await engine::NextFrame{};
    // The row may be destroyed during the wait. The notice has not been taken off the queue yet,
    // so the next round tries it with another row.
    if (!row) {
      _movingRow = {};
      continue;
    }
    GuildBattleNoticeMessageData data = std::move(_WaitMsgData.front());
    _WaitMsgData.pop_front();
    engine::Transform* grid = _GridRectTr ? _GridRectTr->transform() : nullptr;
    const engine::Vector3 start = grid ? grid->localPosition() : engine::Vector3{};
    float elapsed = 0.0f;
    while (true) {
      elapsed += engine::Time::deltaTime();
      const float ratio =
          _GridMoveDuration > 0.0f ? std::min(std::max(elapsed / _GridMoveDuration, 0.0f), 1.0f) : 1.0f;
      // With the default 0.3 seconds, 0.15 elapsed gives a ratio of 0.5 and lifts the grid by half
      // a cell. The frame wait comes before the exit test, so the full offset is held for one
      // frame.
      if (grid) grid->SetLocalPosition({start.x, start.y + ratio * _CellHeight, start.z});
      co_await engine::NextFrame{};
      if (ratio >= 1.0f) break;
    }
    // The offset is taken back in the same step that makes the row the last sibling, so the new
    // order of the rows replaces the shift.
    if (grid) grid->SetLocalPosition(start);
    if (row) {
      row->transform()->SetAsLastSibling();
      row->SetMesseage(data._Message, data._IconName, data._PingColor);
    }
    // Cleared only after SetMesseage has restarted the row's display, so that the new notice's end
    // frees the row as usual.
    _movingRow = {};
  }
  _movingRow = {};
}

void RegisterGuildBattleNoticeTemplates() {
  RegisterWindowTemplate<UISlot_GuildBattleNoticeMessage>([](engine::TemplateContext& t, UISlot_GuildBattleNoticeMessage& row) {
    // The second argument is the value used when the template sets none; for both durations it
    // equals the member's own default.
    row._ShowDuration = t.Value("_ShowDuration", 2.0f);
    row._HideDuration = t.Value("_HideDuration", 0.5f);
    engine::AnimationClip clip;
    clip.name = kAppearClip;
    clip.length = t.Value("_MsgAnimLength", 0.5f);
    row._MsgAnim->AddClip(std::move(clip));
    row.Rect()->SetSizeDelta({600.0f, 60.0f});
    // A notice only tells: a tap on it reaches the battle HUD's buttons beneath.
    LetTapsThroughMarks(row.transform());
  });
}

}  // namespace VORN
