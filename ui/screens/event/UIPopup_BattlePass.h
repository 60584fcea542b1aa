#pragma once
// The battle pass window: a tab per pass the player has and the selected
// pass's page: the step rewards of its three tracks with the gauge, claim
// all, the paid tracks' purchases and the steps bought ahead, and the
// missions that earn pass points.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "state/models/cBattlePass.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/event/EventPages.h"

namespace engine {
template <class T>
class WidgetFields;
class Slider;
class TemplateContext;
}  // namespace engine

namespace VORN {

namespace tbl {
struct cShopBasicTable_Record;
}

namespace passui {
// The step list's position for step reached `s` of `count` steps.
float ScrollPosition(int32_t count, int32_t s);
// The gauge of pass `pass` at total points `p` and step reached `s`: its
// text, and the maximum and value when the gauge is set (32-bit arithmetic).
struct Gauge {
  std::string text;
  bool set = false;
  float max = 0.0f;
  float value = 0.0f;
};
Gauge StepGauge(int64_t pass, int32_t p, int32_t s, int32_t lastStep);
// Missions done for today go after the others; the rest keep what the
// runtime's sort leaves.
int32_t SortMission(const cBattlePassMissionInfo& a, const cBattlePassMissionInfo& b);
}  // namespace passui

using PassSelection = std::shared_ptr<rx::ReactiveProperty<int64_t>>;

class UISlot_BattlePassToggleTab : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BattlePassToggleTab, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BattlePassToggleTab>& f);
  // [pass index, the window's selection, the tab action].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI(int64_t passIdx);
  int64_t PassIndex() const { return _battlePassIndex; }

  engine::Ref<Arvelin::UITextTMP> _txtBattlePassName;
  engine::Ref<Arvelin::UIToggle> _tglBattlePassSetup;
  engine::Ref<Arvelin::UIImage> _redDot;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  PassSelection _selectIdx;
  std::function<void(int64_t)> _actBattlePassSet;
  int64_t _battlePassIndex = 0;
  rx::Disposable _disposeSelect;
  bool _tglReady = false;
};

class UISlot_BattlePassItemIcon : public UISlot_ItemIcon {
  VORN_ENGINE_TYPE(UISlot_BattlePassItemIcon, UISlot_ItemIcon)

 public:
  // [track, the step's reward info, action taking a pass index].
  void Setup(const engine::AnyArgs& args_) override;
  void RewardPkt(bool selected, const std::shared_ptr<cItemData>& item);

  engine::Ref<engine::GameObject> _objLock;
  engine::Ref<engine::GameObject> _objComplete;

 protected:
  void OnDestroy() override;

 private:
  void Marks(bool complete, bool lock, bool effect);

  eNetBattlePassType _type = eNetBattlePassType::NONE;
  int64_t _passIdx = 0;
  int32_t _step = 0;
  std::function<void(int64_t)> _rewardAct;
};

class UISlot_BattlePassReward : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BattlePassReward, Arvelin::UISlot)

 public:
  // [the step's reward info, action taking a pass index].
  void Setup(const engine::AnyArgs& args_) override;
  void SendPkt_NextStep();
  void RewardAct();
  int32_t PassStep() const { return _passStep; }

  engine::Ref<UISlot_BattlePassItemIcon> _itemIconNormal;
  engine::Ref<UISlot_BattlePassItemIcon> _itemIconPremium;
  engine::Ref<UISlot_BattlePassItemIcon> _itemIconPremiumPlus;
  engine::Ref<Arvelin::UIButton> _btnNextStep;
  engine::Ref<Arvelin::UITextTMP> _btnNextStepCost;
  engine::Ref<engine::GameObject> _objNextStep;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<engine::GameObject> _objLevel;
  engine::Ref<Arvelin::UITextTMP> _txtLevelOff;
  engine::Ref<engine::GameObject> _objLevelOff;

 protected:
  void Awake() override;

 private:
  bool _isOpenDay = false;
  int64_t _passIndex = 0;
  int32_t _passStep = 0;
};

class UIEntry_BattlePassReward : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_BattlePassReward, Arvelin::UIEntry)

 public:
  // [pass index].
  void Setup(const engine::AnyArgs& args_) override;
  void SetSlotUI();
  void RefreshUI();
  void RewardAct(int64_t passIdx);
  void BuyPremium();
  void BuyPremiumPlus();
  const std::shared_ptr<tbl::cShopBasicTable_Record>& PremiumShopBasic() const { return _premiumShopBasic; }
  const std::shared_ptr<tbl::cShopBasicTable_Record>& PremiumPlusShopBasic() const { return _premiumPlusShopBasic; }

  engine::Ref<Arvelin::UIButton> _btnRewardAll;
  engine::Ref<Arvelin::UITextTMP> _txtRewardAll;
  engine::Ref<Arvelin::UIButton> _btnBuyPremium;
  engine::Ref<Arvelin::UITextTMP> _txtPremiumBuy;
  engine::Ref<Arvelin::UITextTMP> _txtPremiumePrice;
  engine::Ref<Arvelin::UIImage> _imgPrice;
  engine::Ref<Arvelin::UIButton> _btnBuyPremiumPlus;
  engine::Ref<Arvelin::UITextTMP> _txtPremiumPlusBuy;
  engine::Ref<engine::Slider> _sldStep;
  engine::Ref<Arvelin::UITextTMP> _txtGaugeCount;
  engine::Ref<Arvelin::UITextTMP> _txtCurStep;
  engine::Ref<UISlot_BattlePassReward> _slotLastReward;
  engine::Ref<UILoopHorizontalScrollRect> _loopScroll;

 protected:
  void Awake() override;

 private:
  void FillSlots(bool keepPosition);
  void ClaimAllLook(bool able);
  const cBattlePass::RewardMap* Steps() const;

  std::shared_ptr<tbl::cShopBasicTable_Record> _premiumShopBasic;
  std::shared_ptr<tbl::cShopBasicTable_Record> _premiumPlusShopBasic;
  int64_t _battlePassIndex = 0;
  UIManagerSprites::Request _priceIcon;
};

class UISlot_BattlePassMission : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BattlePassMission, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BattlePassMission>& f);
  // [mission info].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtLimit;
  engine::Ref<Arvelin::UITextTMP> _txtDailyCount;
  engine::Ref<Arvelin::UITextTMP> _txtPoint;
  engine::Ref<engine::Slider> _sldGauge;
  engine::Ref<Arvelin::UITextTMP> _txtSliderPoint;
  engine::Ref<Arvelin::UIImage> _imgBlind;
};

class UIEntry_BattlePassMission : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_BattlePassMission, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_BattlePassMission>& f);
  // [pass index].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<UILoopVerticalScrollRect> _loopScroll;
};

class UIEntry_BattlePass : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_BattlePass, Arvelin::UIEntry)

 public:
  // [pass index].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIToggle> _tglBattlePass;
  engine::Ref<Arvelin::UIToggle> _tglMisssion;
  engine::Ref<Arvelin::UITextTMP> _txtSeaseon;
  engine::Ref<Arvelin::UITextTMP> _txtDesc;
  engine::Ref<Arvelin::UITextTMP> _txtEventPeriod;
  engine::Ref<Arvelin::UIImage> _imgBg;
  engine::Ref<UIEntry_BattlePassReward> _entryPassReward;
  engine::Ref<UIEntry_BattlePassMission> _entryPassMission;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int64_t _battlePassIdx = 0;
  bool _isTglReady = false;
  eventui::PagePicture _background;
};

class UIPopup_BattlePass : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_BattlePass, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_BattlePass>& f);
  static void RegisterTemplate();

  void Open(engine::AnyArgs args_) override;
  void SelectTab(int64_t passIdx);
  int64_t SelectIdx() const { return _selectIdx->Value(); }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UIEntry_BattlePass> _entryBattlePass;
  engine::Ref<UILoopVerticalScrollRect> _scrollTab;

 protected:
  engine::Routine Start() override;

 private:
  PassSelection _selectIdx = std::make_shared<rx::ReactiveProperty<int64_t>>(0);
};

namespace passui {
// A step cell at `path` with its three track icons and marks, and its parts
// under the context's root.
UISlot_BattlePassReward* BuildStepCell(engine::TemplateContext& t, const std::string& path);
void BuildStepCellParts(engine::TemplateContext& t, UISlot_BattlePassReward& cell);
}  // namespace passui

}  // namespace VORN
