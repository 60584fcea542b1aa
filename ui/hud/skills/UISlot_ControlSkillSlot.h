#pragma once
// One skill button of a skill bar. A tap reserves or drops the skill through
// the bar, a hold of a second opens the skill's tooltip, and a vertical
// swipe of more than 5 screen pixels switches its automatic use on (down) or
// off (up). Taps and holds are timed on the real-time clock.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"

namespace VORN {

namespace tbl {
struct cSkillLevelTable_Record;
}

class UIEntry_ControlSkill;
class cSkillData;

class UISlot_ControlSkillSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ControlSkillSlot, Arvelin::UISlot)

 public:
  static constexpr double SKILL_INFO_VIEW_SEC = 1.0;
  static constexpr float SWIPE_PIXELS = 5.0f;

  // [0] the owning bar, [1] cSkillData or nothing, [2] best level, [3] current SP.
  void Setup(const engine::AnyArgs& args_) override;
  void Select();
  void ReservationCancel();
  void RefreshCooltimeUI();
  void RefreshEnoughSpUI(int32_t curSp);
  void SetAutoSelect(bool on);
  void UnlockSetAutoSelect(bool dead);
  std::string GetAutoReservationConfigKey() const;
  void OnPointerDown(const engine::Vector2& screenPosition);
  void OnPointerUp(const engine::Vector2& screenPosition);

  int64_t SkillIndex() const { return _skillIndex; }
  bool IsAutoReservation() const { return _isAutoReservation; }
  bool IsReservation() const { return _isReservation; }

  static void DeclareFields(engine::WidgetFields<UISlot_ControlSkillSlot>& f);

  // Template fields.
  engine::Ref<engine::Transform> _skillInfoPivot;
  engine::Ref<engine::Button> _btnSelect;
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::GameObject> _coolTime;
  engine::Ref<engine::Slider> _sldCoolTime;
  engine::Ref<engine::Text> _txtCoolTime;
  engine::Ref<engine::GameObject> _action;
  engine::Ref<engine::GameObject> _autoSelect;
  engine::Ref<engine::GameObject> _autoSelectGuide;
  engine::Ref<engine::GameObject> _reservation;
  engine::Ref<engine::GameObject> _lock;
  engine::Ref<engine::GameObject> _notEnoughSp;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine CoolDown(float start, float end);
  void OpenTooltip();
  static bool Shown(const engine::Ref<engine::GameObject>& go);

  engine::Ref<UIEntry_ControlSkill> _controlSkill;
  int32_t _charLevel = 0;
  int64_t _skillIndex = 0;
  std::shared_ptr<cSkillData> _skillData;
  std::shared_ptr<tbl::cSkillLevelTable_Record> _skillLevelTableRecord;
  double _pointerDownSec = 0.0;
  float _pointerDownPosY = 0.0f;
  bool _isPointerDown = false;
  bool _isSkillTooltipLoad = false;
  bool _isAutoReservation = false;
  bool _isReservation = false;
  engine::RoutineHandle _corCoolDown;
  bool _isFirstCall = true;
};

}  // namespace VORN
