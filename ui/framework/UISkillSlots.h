#pragma once
// The cells of a hero's skills and stances and of the family's abilities: a
// skill with its level, lock and press-and-hold tooltip; a hero's stance,
// locked until unlocked and the tier level reached; the stance bar's button
// (a short tap selects or switches, a hold shows the tooltip); a row of the
// level-up-all list; one family ability in a preset's chain of steps.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "messages/common/NetList.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UIAlignment.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;
class cSkillData;
class cStanceData;
class UITextTMPEx;
namespace NetPacket {
struct sNetFamilyAbilityInfoT;
struct sNetFamilyAbilityPresetInfoT;
}  // namespace NetPacket

class UISlot_SkillIcon : public Arvelin::UISlot, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UISlot_SkillIcon, Arvelin::UISlot)

 public:
  using OnClick = std::function<void(std::shared_ptr<cSkillData>, bool)>;
  static void DeclareFields(engine::WidgetFields<UISlot_SkillIcon>& f);

  // [skill or none, tap callback]; an empty list clears both.
  void Setup(const engine::AnyArgs& args_) override;
  virtual void OnPressStart();
  virtual void OnPressEnd();
  // The frame is on exactly when `skill` is this slot's skill.
  void ClearSelectItem(const std::shared_ptr<cSkillData>& skill);
  void RefreshSkillLock(bool isStanceLock);
  Arvelin::UIButton* GetButton() const { return _btnSkill.Get(); }
  void OnClick_Select();
  void CloseSkillTooltip();

  void OnPointerDown(engine::PointerEventData&) override { OnPressStart(); }
  void OnPointerUp(engine::PointerEventData&) override { OnPressEnd(); }

  engine::Ref<Arvelin::UIImage> _imgSkillIcon;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UIButton> _btnSkill;
  engine::Ref<engine::RectTransform> _select;
  engine::Ref<engine::RectTransform> _skillLock;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine CloseWhenOpened();

  std::shared_ptr<cSkillData> _skillData;
  OnClick _onClick;
  engine::RoutineHandle _disposable;
  UIManagerSprites::Request _iconLoad;
  bool _isOpenSkillTooltip = false;
};

class UISlot_StanceIcon : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_StanceIcon, Arvelin::UISlot)

 public:
  using OnClick = std::function<void(std::shared_ptr<const tbl::cStanceBasicTable_Record>)>;
  static void DeclareFields(engine::WidgetFields<UISlot_StanceIcon>& f);

  // [stance index (64-bit), hero, tap callback].
  void Setup(const engine::AnyArgs& args_) override;
  void Set(int64_t stanceIndex, const std::shared_ptr<cCharacterData>& hero);
  void init();
  void ClearSelectItem(int64_t stanceIndex);
  void OnClick_Select();
  bool IsStanceLock() const;
  Arvelin::UIButton* Btn() const { return _btn.Get(); }

  engine::Ref<Arvelin::UIImage> _imgIcon;
  engine::Ref<Arvelin::UIButton> _btn;
  engine::Ref<engine::RectTransform> _select;
  engine::Ref<engine::RectTransform> _lock;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const tbl::cStanceBasicTable_Record> _table;
  OnClick _onClick;
  engine::RoutineHandle _iconLoad;
};

class UISlot_NewStanceIcon : public Arvelin::UISlot,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UISlot_NewStanceIcon, Arvelin::UISlot)

 public:
  using SelectCallback = std::function<void()>;
  using ChangeStance = std::function<void(int32_t)>;
  static constexpr float kChangeStanceSeconds = 0.5f;  // a press shorter than this switches
  static void DeclareFields(engine::WidgetFields<UISlot_NewStanceIcon>& f);

  // [stance, select callback, tooltip alignment, slot number, change-stance callback].
  void Setup(const engine::AnyArgs& args_) override;
  virtual void OnPressStart();
  virtual void OnPressEnd();
  using Arvelin::UISlot::Init;
  // Clears the press state and the callbacks.
  void Init();
  void SetButtonInteractable(bool on);

  void OnPointerDown(engine::PointerEventData&) override { OnPressStart(); }
  void OnPointerUp(engine::PointerEventData&) override { OnPressEnd(); }

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIImage> _imgStance;
  engine::Ref<engine::RectTransform> _pivot;
  // Template values.
  float _pointerDownSecForShowTooltip = 1.0f;
  eAlignmentType _alignmentType = eAlignmentType::UpperCenter;

 protected:
  engine::Routine Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CloseWhenOpened();

  std::shared_ptr<cStanceData> _stanceData;
  bool _isPointerDown = false;
  float _pointerDownSec = 0.0f;
  bool _isShowStanceTooltip = false;
  SelectCallback _selectCallback;
  engine::RoutineHandle _corWaitUntilTolltipOpen;
  int32_t _slotStanceNum = 0;
  ChangeStance _changeStanceAct;
  engine::RoutineHandle _iconLoad;
};

class UISlot_SkillLevelUpAll : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_SkillLevelUpAll, Arvelin::UISlot)

 public:
  using ClickAct = std::function<void(UISlot_SkillLevelUpAll*, std::shared_ptr<cSkillData>)>;
  static void DeclareFields(engine::WidgetFields<UISlot_SkillLevelUpAll>& f);

  // [skill, reachable level (64-bit), tap callback or none, forced lock].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t GetSkillIndex() const;
  void ActiveSelect(bool on);

  engine::Ref<Arvelin::UIImage> _imgIcon;
  engine::Ref<Arvelin::UIImage> _imgLock;
  engine::Ref<engine::RectTransform> _select;
  engine::Ref<Arvelin::UIButton> _btnClick;
  engine::Ref<Arvelin::UITextTMP> _txtcurLevel;
  engine::Ref<Arvelin::UITextTMP> _txtnextLevel;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<cSkillData> _skillData;
  ClickAct _clickAct;
  UIManagerSprites::Request _iconLoad;
};

class UISlot_AbilityIcon : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AbilityIcon, Arvelin::UISlot)

 public:
  using OnClick = std::function<void(std::shared_ptr<const tbl::cFamilyAbilityTable_Record>)>;
  using Entries = NetPacket::NetList<std::shared_ptr<NetPacket::sNetFamilyAbilityInfoT>>;
  static void DeclareFields(engine::WidgetFields<UISlot_AbilityIcon>& f);

  // [ability record, preset, tap callback].
  void Setup(const engine::AnyArgs& args_) override;
  // The preset's chain of the ability's category; none without a preset.
  const Entries* GetList() const;
  void ClearSelectItem(int64_t abilityIndex);
  void OnClick_Select();
  int32_t MaxLevel() const { return _maxLevel; }

  engine::Ref<engine::RectTransform> _off;
  engine::Ref<engine::RectTransform> _on;
  engine::Ref<Arvelin::UIImage> _imgIcon;
  engine::Ref<UITextTMPEx> _txtLevel;
  engine::Ref<Arvelin::UIButton> _btn;
  engine::Ref<engine::RectTransform> _select;
  engine::Ref<engine::RectTransform> _lock;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetLevelText(int64_t level);

  std::shared_ptr<const tbl::cFamilyAbilityTable_Record> _table;
  std::shared_ptr<const NetPacket::sNetFamilyAbilityPresetInfoT> _info;
  int32_t _maxLevel = 5;
  OnClick _onClick;
  engine::RoutineHandle _iconLoad;
};

// Default templates of the five cells (one child per field).
void RegisterSkillSlotTemplates();

}  // namespace VORN
