#pragma once
// The family's battle-power rewards: one cell a threshold of the reward
// table (locked, claimable or claimed), the claim that grants every step
// reached, and the popup that shows what a claim granted.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/ReactiveProperty.h"
#include "tables/gen/TableForward.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
class GameObject;
class TemplateContext;
}  // namespace engine

namespace VORN {

class UIItemIcon;
class UIDragEvent;
class UILoopHorizontalScrollRect;

class UISlot_FamilyPowerReward : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_FamilyPowerReward, Arvelin::UISlot)

 public:
  struct cFamilyPowerRewardSlotSetupArgs {
    int64_t rewardIndex = 0;
    bool isLocked = false;
    bool isReciepted = false;
  };
  // A cell's state: locked below the threshold, claimed at or under the
  // claimed step (both may show), claimable when neither.
  struct State {
    bool locked = false;
    bool claimed = false;
    bool claimable() const { return !locked && !claimed; }
  };
  static State RewardCellState(int64_t battlePower, int64_t claimedStep, int64_t requireValue, int64_t step);

  static void DeclareFields(engine::WidgetFields<UISlot_FamilyPowerReward>& f);
  static void DeclareParts(engine::TemplateParts<UISlot_FamilyPowerReward>& p);
  // [shared cFamilyPowerRewardSlotSetupArgs].
  void Setup(const engine::AnyArgs& args_) override;
  bool IsCurrency() const;

  float _iconPushSec = 0.0f;
  engine::Ref<Arvelin::UITextTMP> _txtStep;
  engine::Ref<Arvelin::UITextTMP> _txtDesc;
  engine::Ref<UIItemIcon> _slotRewardItem;
  engine::Ref<Arvelin::UITextTMP> _txtRewardItemName;
  engine::Ref<engine::GameObject> _goLockArea;
  engine::Ref<engine::GameObject> _goReceiptArea;
  engine::Ref<UIDragEvent> _triggerLock;
  engine::Ref<Arvelin::UIButton> _btnReceipt;
  engine::Ref<Arvelin::UIButton> _btnClick;
  rx::ReactiveProperty<bool> _isLocked{false};
  rx::ReactiveProperty<bool> _isReciepted{false};
  std::shared_ptr<tbl::cRewardTable_Record> _rewardRecord;
  std::shared_ptr<tbl::cItemBasicTable_Record> _rewardItemRecord;
  std::shared_ptr<cFamilyPowerRewardSlotSetupArgs> _setupArgs;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void RefreshClick();
  void OpenItemTooltip();
  void OnClick_Receipt();
  // The currency tooltip opens once a press; a new press may open it again.
  bool _currencyTooltipShown = false;
};

class UIEntry_ReciepFamilyBattlePowerReward : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ReciepFamilyBattlePowerReward, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ReciepFamilyBattlePowerReward>& f);
  // [steps granted (std::vector<int64_t>), close action].
  void Setup(const engine::AnyArgs& args_) override;
  void Show() override;
  void OnClick_Close();

  std::function<void()> onClose;
  engine::Ref<Arvelin::UITextTMP> _txtMessage;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class UIPopup_FamilyBattlePowerReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_FamilyBattlePowerReward, Arvelin::UIPopup)

 public:
  static void DeclareParts(engine::TemplateParts<UIPopup_FamilyBattlePowerReward>& p);
  // [steps granted (std::vector<int64_t>)].
  void Open(engine::AnyArgs args_) override;
  void Hide() override;
  void OnClick_Close();

  engine::Ref<UIEntry_ReciepFamilyBattlePowerReward> _info;

 protected:
  void OnDisable() override;
};

void RegisterFamilyPowerRewardTemplates();

}  // namespace VORN
