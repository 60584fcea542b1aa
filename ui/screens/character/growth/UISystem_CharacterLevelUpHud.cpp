/*
 * Turns a burst of battle-power changes into notices that start one gap apart, each in a slot of
 * its own. Push asks the scheduler for a slot; ShowIn fills it and books the next OnGap, which
 * takes the following notice from the queue or lets the scheduler go idle. A slot then runs by
 * itself: it waits for the face or the time-out, plays its clip, counts the power and hides. The
 * first Push also starts a watch that destroys the window once no slot is active. Init must come
 * before Push, since it gives the scheduler its slot count.
 */
#include "ui/screens/character/growth/UISystem_CharacterLevelUpHud.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Numbers.h"
#include "rx/ObservableTriggers.h"
#include "shell/Extensions.h"
#include "shell/AssetManager.h"
#include "shell/UpdateManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

namespace growth_hud_types {
VORN_REGISTER_TYPE(UISlot_CharacterLevelUp)
VORN_REGISTER_TYPE(UISystem_CharacterLevelUpHud)
VORN_OPEN_SHAPE(UISystem_CharacterLevelUpHud, Args<>)
}  // namespace growth_hud_types

// --- NoticeScheduler ---------------------------------------------------------------

void NoticeScheduler::Reset(int32_t slots) {
  // A negative count is taken as none, and each later Push then drops its notice.
  slots_ = slots < 0 ? 0 : slots;
  shown_ = 0;
  dropped_ = 0;
  playing_ = false;
  queue_.clear();
}

// Slot numbers only rise until the next Reset: a slot that has already hidden is not handed out
// again.
int32_t NoticeScheduler::TakeSlot() {
  if (shown_ >= slots_) {
    // Past the slots a notice is dropped and nothing more is scheduled:
    // later ones only wait until the window ends.
    ++dropped_;
    return -1;
  }
  return shown_++;
}

int32_t NoticeScheduler::Push(const cUserCharacterChangeBattlePower& e) {
  if (playing_) {
    // Queued notices already have a claim on the slots left. With 3 slots and four notices pushed
    // at once, the first takes slot 0, the second and third wait (0 < 2, then 1 < 2), and the
    // fourth is dropped (2 < 2 fails).
    if (static_cast<int32_t>(queue_.size()) < slots_ - shown_) {
      queue_.push_back(e);
    } else {
      ++dropped_;
    }
    return -1;
  }
  playing_ = true;
  return TakeSlot();
}

std::optional<NoticeScheduler::Next> NoticeScheduler::OnGap() {
  if (queue_.empty()) {
    // Nothing was waiting when the gap ran out, so the next Push may start at once instead of
    // queueing.
    playing_ = false;
    return std::nullopt;
  }
  Next next{-1, queue_.front()};
  queue_.pop_front();
  next.slot = TakeSlot();
  if (next.slot < 0) return std::nullopt;
  return next;
}

// --- UISlot_CharacterLevelUp -----------------------------------------------------------

void UISlot_CharacterLevelUp::DeclareFields(engine::WidgetFields<UISlot_CharacterLevelUp>& f) {
  using S = UISlot_CharacterLevelUp;
  f.Field("_imgFace", &S::_imgFace);
  f.Field("_txtCombatPower", &S::_txtCombatPower);
  f.Field("_txtChangePower", &S::_txtChangePower);
  f.Field("_animation", &S::_animation);
  f.Field("_canvasGroup", &S::_canvasGroup);
  f.Field("_txtBattlePoint", &S::_txtBattlePoint);
  f.Field("_imgArrow", &S::_imgArrow);
}

// Puts the slot in its starting state with the old power as text, then leaves the showing to
// ShowWhenFaced. The alpha and the scale are set before the slot is activated, so it does not
// appear with values left from an earlier state.
void UISlot_CharacterLevelUp::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  const auto e = Extensions::ParseParameter<cUserCharacterChangeBattlePower>(args_, index, {});
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
  if (_txtCombatPower) _txtCombatPower->transform()->SetLocalScale(_initCombatPowerScale);
  gameObject()->SetActive(true);
  const int32_t from = e._preBattlePower, to = e._curBattlePower;
  // An unchanged power counts as up and gets the up text, colour and effect.
  const bool down = to < from;
  if (_txtBattlePoint)
    _txtBattlePoint->SetText(TableManager::GetLocalizeString(down ? "UI_HUD_COMBATPOWER_DOWN" : "UI_HUD_COMBATPOWER_UP"));
  const engine::Color color = down ? _downColor : _upColor;
  if (_txtChangePower) _txtChangePower->SetColor(color);
  if (_imgArrow) {
    _imgArrow->SetColor(color);
    _imgArrow->transform()->SetLocalRotation(down ? engine::Quaternion::Euler(0, 0, 180) : engine::Quaternion::identity());
  }
  if (_upFx) _upFx->SetActive(!down);
  if (_downFx) _downFx->SetActive(down);
  if (_txtCombatPower) _txtCombatPower->SetText(Arvelin::Extensions::ToStringMoney(from));
  // Outside values: the difference wraps rather than overflows.
  const int32_t diff = runtime::WrapSub(to, from);
  // A loss brings its own minus sign and 0 stays bare; a gain needs the plus added. 1200 to 1500
  // gives "+300", 1500 to 1200 gives "-300".
  if (_txtChangePower) _txtChangePower->SetText(diff < 1 ? std::to_string(diff) : "+" + std::to_string(diff));
  StartRoutine(ShowWhenFaced(e._tableIndex, from, to));
}

engine::Routine UISlot_CharacterLevelUp::ShowWhenFaced(int64_t tableIndex, int32_t from, int32_t to) {
  // The face may never come: past the time-out the slot shows without it
  // and counts on. A face that comes later (or to a destroyed slot) is dropped.
  struct Arrival {
    bool done = false;
    engine::Ref<engine::Sprite> face;
  };
  // Shared with the callback by value, so a face that arrives after this routine has ended still
  // writes into live memory.
  auto arrival = std::make_shared<Arrival>();
  StartRoutine(AssetManager::LoadPCFaceIcon(tableIndex, [arrival](engine::Sprite* s) {
    arrival->done = true;
    arrival->face = s;
  }));
  // Real time, so a paused or slowed game clock does not stretch the wait for the face.
  const double deadline = engine::Time::realtimeSinceStartupAsDouble() + faceTimeout_;
  while (!arrival->done && engine::Time::realtimeSinceStartupAsDouble() < deadline) co_await engine::NextFrame{};
  if (!arrival->done)
    MyDebug::LogError(runtime::Format("UISlot_CharacterLevelUp : face icon of {0} did not arrive in {1} s",
                                      {tableIndex, faceTimeout_}));
  if (_imgFace) _imgFace->SetSprite(arrival->done ? arrival->face.Get() : nullptr);
  StartCount(from, to);
  // The hide waits for the clip on a routine: the slot's one delayed call
  // is the count's.
  const float clip = _animation && _animation->defaultState() ? _animation->defaultState()->clip.length : 0.0f;
  // The wait starts together with the clip. Without a clip the length is 0 and the slot hides
  // almost at once, before the count would begin.
  co_await engine::WaitForSeconds{clip};
  gameObject()->SetActive(false);
}

// Plays the clip now and begins the count 1 s later. With the template's default clip of 2.5 s,
// that leaves 1.5 s for counting before ShowWhenFaced hides the slot.
void UISlot_CharacterLevelUp::StartCount(int32_t from, int32_t to) {
  if (_animation) _animation->Play();
  engine::Ref<UISlot_CharacterLevelUp> self(this);
  UpdateManager::OnDelayCall(this, 1.0f, [self, from, to] {
    UISlot_CharacterLevelUp* slot = self.Get();
    // The slot may be gone after the delay, hence the check through the Ref. With equal powers the
    // text set in Setup is already final.
    if (!slot || !slot->_txtCombatPower || from == to) return;
    engine::Ref<Arvelin::UITextTMP> label = slot->_txtCombatPower;
    // The subscription is tied to the label, so it ends with the label and not with the slot's
    // routine.
    rx::AddTo(UpdateManager::OnValueUpdate(label.Get(), static_cast<float>(from), static_cast<float>(to), 1.0f)
                  .Subscribe([label](float v) {
                    if (label) label->SetText(Arvelin::Extensions::ToStringMoney(runtime::FloatToInt32(v)));
                  }),
              label.Get());
  });
}

// --- UISystem_CharacterLevelUpHud --------------------------------------------------------

void UISystem_CharacterLevelUpHud::DeclareFields(engine::WidgetFields<UISystem_CharacterLevelUpHud>&) {}

void UISystem_CharacterLevelUpHud::Init(engine::AnyArgs args_) {
  UISystem::Init(std::move(args_));
  scheduler_.Reset(static_cast<int32_t>(_slots.size()));
  for (const auto& slot : _slots)
    if (slot) slot->gameObject()->SetActive(false);
}

void UISystem_CharacterLevelUpHud::Push(const cUserCharacterChangeBattlePower& change) {
  // The slot has to be active before the watch below first looks, or the watch would find none
  // active and destroy the window straight away.
  if (const int32_t slot = scheduler_.Push(change); slot >= 0) ShowIn(slot, change);
  if (!endWatchStarted_) {
    endWatchStarted_ = true;
    _corWaitForSlotsAllDisable = StartRoutine(WaitForSlotsAllDisable());
  }
}

void UISystem_CharacterLevelUpHud::ShowIn(int32_t slot, const cUserCharacterChangeBattlePower& e) {
  if (auto* s = _slots[static_cast<size_t>(slot)].Get()) s->Setup(engine::AnyList{engine::Any(e)});
  engine::Ref<UISystem_CharacterLevelUpHud> self(this);
  // Booked even when the slot reference is empty: this call is what moves the queue on, and
  // without it the scheduler would stay in its playing state.
  UpdateManager::OnDelayCall(this, NoticeScheduler::kGap, [self] {
    if (auto* hud = self.Get()) hud->OnGap();
  });
}

void UISystem_CharacterLevelUpHud::OnGap() {
  if (auto next = scheduler_.OnGap()) ShowIn(next->slot, next->event);
}

engine::Routine UISystem_CharacterLevelUpHud::WaitForSlotsAllDisable() {
  // Looks at the slots alone. A waiting notice does not hold the window open; the slots still
  // showing do that until its gap has passed.
  const auto anyActive = [this] {
    for (const auto& slot : _slots)
      if (slot && slot->gameObject()->activeSelf()) return true;
    return false;
  };
  while (anyActive()) co_await engine::NextFrame{};
  for (const auto& slot : _slots)
    if (slot) slot->gameObject()->SetActive(false);
  Arvelin::BaseUIManager::DestroyWindow(&UISystem_CharacterLevelUpHud::StaticType());
}

// --- Templates ------------------------------------------------------------------------

namespace {

constexpr float kNoticeClipLength = 2.5f;

}  // namespace

void RegisterCharacterLevelUpHudTemplates() {
  RegisterWindowTemplate<UISystem_CharacterLevelUpHud>([](engine::TemplateContext& t, UISystem_CharacterLevelUpHud& hud) {
    const int slots = t.Value("slots", 3);
    for (int i = 0; i < slots; ++i) {
      auto* slot = t.Widget<UISlot_CharacterLevelUp>("_slots/" + std::to_string(i));
      if (auto* ani = slot->_animation.Get()) ani->AddClip({"Hud_CharacterLevelUp", t.Value("clipLength", kNoticeClipLength), {}, false, {}});
      slot->gameObject()->SetActive(false);
      // The position in _slots is the number the scheduler hands out, so notices fill the slots in
      // the order they are built here.
      hud._slots.emplace_back(slot);
    }
  });
}

}  // namespace VORN
