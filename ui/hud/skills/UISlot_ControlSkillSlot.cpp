/*
 * Drives one skill button: the icon, the covers laid over it, and the press gestures that reserve
 * the skill, open its tooltip or switch its automatic use. Setup binds the slot to a bar and a
 * skill, and later input is judged against that binding. The cover objects double as state: Select
 * and RefreshEnoughSpUI ask whether the lock, reservation or SP cover is active instead of keeping
 * separate flags. Presses come through a relay on the button's object, which stamps the time that
 * both the click handler and Update compare with the hold limit. The cooldown runs as a routine
 * that RefreshCooltimeUI restarts from the times held by CooltimeManager.
 */
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/Extensions.h"
#include "rx/FrameOperators.h"
#include "rx/ObservableTriggers.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cSkillData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSkillLevelTable.h"
#include "ui/framework/UIAlignment.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPointerRelay.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/HudClock.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_ControlSkillSlot)

namespace {

// Looks the pawn up anew on each call, so the slot holds no pawn pointer of its own. The result is
// null without a data manager or a bar, and callers must test it.
std::shared_ptr<cUserPawnData> BarPawnData(const UIEntry_ControlSkill* bar) {
  DataManager* dm = DataManager::inst();
  return dm && bar ? dm->GetUserPawnData(bar->PawnId()) : nullptr;
}

}  // namespace

// Reads the object's own active flag, so a cover still counts as shown while a parent is inactive.
// An unset reference counts as hidden.
bool UISlot_ControlSkillSlot::Shown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* g = go.Get();
  return g && g->activeSelf();
}

// Clears the covers first because a slot can be set up again for another skill. Each argument is
// optional: a missing one leaves the default assigned just above, and without a skill the slot
// hides itself.
void UISlot_ControlSkillSlot::Setup(const engine::AnyArgs& args_) {
  ui::Show(_action, true);
  ui::Show(_lock, false);
  ui::Show(_reservation, false);
  ui::Show(_autoSelect, false);
  ui::Show(_coolTime, false);
  ui::Show(_notEnoughSp, false);
  _isSkillTooltipLoad = false;
  UIEntry_ControlSkill* bar = nullptr;
  _skillData = nullptr;
  _charLevel = 0;
  int32_t curSp = 0;
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(bar);
    if (args_->size() > 1) (*args_)[1].TryGet(_skillData);
    if (args_->size() > 2) (*args_)[2].TryGet(_charLevel);
    if (args_->size() > 3) (*args_)[3].TryGet(curSp);
  }
  // The bar and the skill index must be stored before SetAutoSelect runs below, since it uses both
  // to reach the pawn.
  _controlSkill = bar;
  if (!_skillData || _skillData->TableIndex() == 0) {
    Hide();
    return;
  }
  _skillIndex = _skillData->TableIndex();
  _skillLevelTableRecord = _skillData->SkillLevelTableRecord();
  Show();
  SetLocalPos(engine::Vector3::zero());
  // The callback holds only the image reference and tests it, so it does not depend on the slot
  // when the sprite is delivered.
  engine::Ref<engine::Image> icon = _imgIcon;
  UIManager::LoadSkillIcon(_skillIndex, [icon](engine::Sprite* sprite) {
    if (engine::Image* image = icon.Get()) image->SetSprite(sprite);
  });
  // A locked skill skips restoring automatic use, and so does a pawn that is absent or has no HP
  // left. With a required level of 20, level 19 shows the lock and level 20 does not.
  if (_skillLevelTableRecord && _charLevel < _skillLevelTableRecord->REQUIRE_CHARACTER_LEVEL) {
    ui::Show(_lock, true);
  } else if (std::shared_ptr<cUserPawnData> pawn = BarPawnData(bar); pawn && pawn->Hp() > 0) {
    _isAutoReservation = _skillData->IsAutoUse();
    SetAutoSelect(_isAutoReservation);
  }
  // Comes last because it does nothing once the lock cover is up.
  RefreshEnoughSpUI(curSp);
}

void UISlot_ControlSkillSlot::OnEnable() {
  UISlot::OnEnable();
  // OnEnable runs at every activation, while the watchers and the click listener must be added
  // once. A second listener would call Select twice per tap, reserving the skill and dropping it
  // again.
  if (!_isFirstCall) return;
  _isFirstCall = false;
  // The covers drive the button and the marks as they show and hide.
  auto watch = [this](engine::Ref<engine::GameObject> cover, std::function<void(bool)> apply) {
    if (!cover) return;
    // The subscription is tied to this slot, because the handlers capture it by raw pointer.
    rx::AddTo(rx::ObserveEveryValueChanged<bool>(cover.Get(), [cover] { return Shown(cover); }).Subscribe(std::move(apply)),
              this);
  };
  watch(_coolTime, [this](bool shown) {
    if (engine::Button* b = _btnSelect.Get()) b->SetInteractable(!shown);
  });
  watch(_reservation, [this](bool shown) { _isReservation = shown; });
  watch(_autoSelect, [this](bool shown) { ui::Show(_autoSelectGuide, !shown); });
  if (engine::Button* b = _btnSelect.Get()) {
    // The press reaches the button's object: the relay there times it before the click.
    engine::Ref<UISlot_ControlSkillSlot> self(this);
    UIPressRelay* relay = UIPressRelay::On(b->gameObject());
    relay->onDown = [self](const engine::Vector2& at) {
      if (self) self->OnPointerDown(at);
    };
    relay->onUp = [self](const engine::Vector2& at) {
      if (self) self->OnPointerUp(at);
    };
    // A click counts as a tap only if the press was shorter than the hold limit. Pressed at 10.0
    // and released at 10.4 it selects; released at 11.2 it does not, as Update has opened the
    // tooltip by then.
    b->onClick().AddListener([this] {
      if (HudClock::Realtime() - _pointerDownSec < SKILL_INFO_VIEW_SEC) Select();
    });
  }
}

void UISlot_ControlSkillSlot::Update() {
  // The loaded flag keeps the tooltip from being opened again on every frame of the same hold.
  if (_isPointerDown && !_isSkillTooltipLoad && HudClock::Realtime() - _pointerDownSec > SKILL_INFO_VIEW_SEC)
    OpenTooltip();
}

// The checks run in order of precedence: lock, then SP, then an existing reservation, which a
// second tap drops. The reservation cover goes up only if the bar accepts the skill.
void UISlot_ControlSkillSlot::Select() {
  if (!_skillData || _skillData->TableIndex() == 0) return;
  if (Shown(_lock)) {
    Utils::Popups().OpenMessagePanel(TableManager::GetLocalizeString("ERRMSG_SKILL_NOT_HAVE"), std::nullopt);
    return;
  }
  if (Shown(_notEnoughSp)) {
    Utils::OpenMsg("ERRMSG_NOT_ENOUGH_SKILL_SP");
    return;
  }
  UIEntry_ControlSkill* bar = _controlSkill.Get();
  if (Shown(_reservation)) {
    if (bar) bar->UnuseSkill(_skillIndex);
    ui::Show(_reservation, false);
    return;
  }
  if (bar && bar->UseSkill(_skillIndex, _skillData->Level())) ui::Show(_reservation, true);
}

void UISlot_ControlSkillSlot::ReservationCancel() { ui::Show(_reservation, false); }

void UISlot_ControlSkillSlot::RefreshEnoughSpUI(int32_t curSp) {
  // Leaves the SP cover as it was while the skill is locked or reserved, or when it has no level
  // row.
  if (Shown(_lock) || Shown(_reservation) || !_skillLevelTableRecord) return;
  ui::Show(_notEnoughSp, _skillLevelTableRecord->SPEND_SP >= curSp);
}

// Moves the slot down by the swipe distance while automatic use is on, and passes the flag to the
// pawn. Saving the choice to the configuration is left to OnPointerUp.
void UISlot_ControlSkillSlot::SetAutoSelect(bool on) {
  SetLocalPos(on ? engine::Vector3(0.0f, -SWIPE_PIXELS, 0.0f) : engine::Vector3::zero());
  ui::Show(_autoSelect, on);
  if (std::shared_ptr<cUserPawnData> pawn = BarPawnData(_controlSkill.Get())) pawn->SetSkillAutoUse(_skillIndex, on);
}

void UISlot_ControlSkillSlot::UnlockSetAutoSelect(bool dead) {
  if (engine::Image* icon = _imgIcon.Get())
    icon->SetColor(dead ? UISettings::COLOR_UI_DISABLE() : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// The key is separate for each world, family and skill: world 3, family 42 and skill 1001 give
// "SKILL_AUTO_RESERVATION_3_42_1001".
std::string UISlot_ControlSkillSlot::GetAutoReservationConfigKey() const {
  const DataManager* dm = DataManager::inst();
  return "SKILL_AUTO_RESERVATION_" + std::to_string(dm ? dm->WorldId() : 0) + "_" +
         std::to_string(dm ? dm->FamilyUid() : 0) + "_" + std::to_string(_skillIndex);
}

void UISlot_ControlSkillSlot::RefreshCooltimeUI() {
  // The reservation is dropped even when the slot is inactive; only the countdown needs an active
  // object.
  ui::Show(_reservation, false);
  if (!CachedGameObject()->activeInHierarchy()) return;
  // The old countdown must stop first, or two routines would write the same label and slider.
  StopRoutine(_corCoolDown);
  const UIEntry_ControlSkill* bar = _controlSkill.Get();
  // Cooldowns are looked up by character and skill, so the same skill on two characters counts
  // separately.
  const std::string subKey = std::to_string(bar ? bar->CharUid() : 0) + "_" + std::to_string(_skillIndex);
  if (!CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, subKey)) {
    ui::Show(_coolTime, false);
    return;
  }
  const CooltimeManager::sCooltimeData data = CooltimeManager::GetCooltime(eCooltimeType::USE_SKILL, subKey);
  _corCoolDown = StartRoutine(CoolDown(data._startTime, data._endTime));
}

// Both times are seconds on the real-time clock. The remainder is recomputed from the end time
// each frame rather than summed from frame steps, so slow frames cause no drift.
engine::Routine UISlot_ControlSkillSlot::CoolDown(float start, float end) {
  float remaining = end - static_cast<float>(HudClock::Realtime());
  ui::Show(_coolTime, true);
  if (engine::Text* t = _txtCoolTime.Get()) t->SetText(Arvelin::Extensions::ToStringFloor(remaining));
  if (engine::Slider* s = _sldCoolTime.Get()) s->SetValueWithoutNotify(100.0f);
  // The label changes once a second: it is formatted only then.
  float shownSecond = std::floor(remaining);
  while (true) {
    // Tested before the remainder is refreshed, so the frame that reaches zero still draws, and
    // the cover goes away on the next one. A cooldown already over at the start ends here at once.
    if (!(remaining > 0.0f)) {
      ui::Show(_coolTime, false);
      _isReservation = false;
      co_return;
    }
    remaining = end - static_cast<float>(HudClock::Realtime());
    if (engine::Text* t = _txtCoolTime.Get(); t && std::floor(remaining) != shownSecond) {
      shownSecond = std::floor(remaining);
      std::string label = Arvelin::Extensions::ToStringFloor(remaining);
      if (t->text() != label) t->SetText(std::move(label));
    }
    const float span = end - start;
    // The slider runs from 100 down to 0: with start 10, end 18 and the clock at 12, 6 of 8
    // seconds remain, giving 75. The span test avoids dividing by zero.
    if (engine::Slider* s = _sldCoolTime.Get()) s->SetValueWithoutNotify(span > 0.0f ? remaining / span * 100.0f : 0.0f);
    co_await engine::NextFrame{};
  }
}

void UISlot_ControlSkillSlot::OnPointerDown(const engine::Vector2& screenPosition) {
  _pointerDownSec = HudClock::Realtime();
  _isPointerDown = true;
  _pointerDownPosY = screenPosition.y;
}

void UISlot_ControlSkillSlot::OnPointerUp(const engine::Vector2& screenPosition) {
  _isPointerDown = false;
  _isSkillTooltipLoad = false;
  if (UIManager::HasOpenWindow<UIPopup_SkillTooltip>()) UIManager::CloseWindow<UIPopup_SkillTooltip>(false);
  if (Shown(_lock)) return;
  // Screen y grows upwards, so a downward swipe is negative: 300 to 292 gives -8 and switches
  // automatic use on. A move of exactly 5 either way changes nothing.
  const float dy = screenPosition.y - _pointerDownPosY;
  if (dy > SWIPE_PIXELS) {
    _isAutoReservation = false;
    SetAutoSelect(false);
    ConfigManager::SetInt(eConfigCategoryType::USER, GetAutoReservationConfigKey(), 0);
  } else if (dy < -SWIPE_PIXELS) {
    _isAutoReservation = true;
    SetAutoSelect(true);
    ConfigManager::SetInt(eConfigCategoryType::USER, GetAutoReservationConfigKey(), 1);
  }
  // Runs after every release on an unlocked slot, even without a swipe, and then writes the
  // unchanged flag again.
  if (BarPawnData(_controlSkill.Get()) && _skillData) _skillData->SetSkillAutoUse(_isAutoReservation);
}

void UISlot_ControlSkillSlot::OpenTooltip() {
  _isSkillTooltipLoad = true;
  const engine::Vector3 p = CachedTransform()->position();
  const engine::Transform* pivot = _skillInfoPivot.Get();
  const engine::Vector3 q = pivot ? pivot->position() : p;
  bool left = true;
  if (UICamera* ui = CameraManager::camUIMain(); ui && ui->Camera()) left = ui->Camera()->WorldToViewportPoint(p).x < 0.5f;
  // Mirrors the pivot through the slot's position: vertically in both cases, and horizontally too
  // on the right half of the screen. With the slot at y 100 and the pivot at 160, the anchor lands
  // at 40.
  const engine::Vector3 anchor = left ? engine::Vector3(q.x, 2 * p.y - q.y, q.z)
                                      : engine::Vector3(2 * p.x - q.x, 2 * p.y - q.y, 2 * p.z - q.z);
  const eAlignmentType alignment = left ? eAlignmentType::LowerLeft : eAlignmentType::LowerRight;
  UIManager::OpenWindow<UIPopup_SkillTooltip>(engine::AnyList{engine::Any(_skillIndex),
                                                              engine::Any(static_cast<int16_t>(_skillData ? _skillData->Level() : 0)),
                                                              engine::Any(alignment), engine::Any(anchor)});
}

void UISlot_ControlSkillSlot::DeclareFields(engine::WidgetFields<UISlot_ControlSkillSlot>& f) {
  f.Field("_btnSelect", &UISlot_ControlSkillSlot::_btnSelect);
  f.Field("_imgIcon", &UISlot_ControlSkillSlot::_imgIcon);
  f.Field("_sldCoolTime", &UISlot_ControlSkillSlot::_sldCoolTime);
  f.Field("_txtCoolTime", &UISlot_ControlSkillSlot::_txtCoolTime);
}

}  // namespace VORN
