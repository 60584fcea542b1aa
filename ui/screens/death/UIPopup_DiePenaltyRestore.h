#pragma once
// The heroes' death penalties and their recovery: each penalty with its time
// left, and the selected one bought back with a free ticket of the day or
// paid (VIS, or FESO for a penalty taken as an outlaw). The penalty model
// holds the entries and sends the recovery.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/GrowthRecords_records.h"
#include "rx/Disposable.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UILoopScrollRect;

namespace death_ui {
// The share of a level's experience span a penalty took, in whole percent
// (halves to even); a span of 0 counts as 0.
int64_t PenaltyPercent(int64_t penaltyExp, int64_t levelSpan);
// The time-left label for `seconds` left.
std::string RemainText(int64_t seconds);
}  // namespace death_ui

class UISlot_DiePenaltyRestore_Item : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_DiePenaltyRestore_Item, Arvelin::UISlot)

 public:
  using Entry = NetPacket::sNetDiePenaltyInfoT;
  using SelectAction = std::function<void(const Entry&)>;
  static void DeclareFields(engine::WidgetFields<UISlot_DiePenaltyRestore_Item>& f);
  // [entry (shared), selection callback].
  void Setup(const engine::AnyArgs& args_) override;
  const std::shared_ptr<Entry>& PenaltyInfo() const { return _penaltyInfo; }

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIImage> _imgChar;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtRemainTime;
  engine::Ref<Arvelin::UITextTMP> _txtInfo;
  engine::Ref<engine::RectTransform> _select;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine Cooldown();
  void StartCooldown();

  std::shared_ptr<Entry> _penaltyInfo;
  SelectAction _selectAction;
  engine::RoutineHandle _corCooldown;
  bool _isStartCooldown = false;
  rx::Disposable _selected;
};

class UIPopup_DiePenaltyRestore : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_DiePenaltyRestore, Arvelin::UIPopup)

 public:
  using Entry = NetPacket::sNetDiePenaltyInfoT;
  static void DeclareFields(engine::WidgetFields<UIPopup_DiePenaltyRestore>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Setup();
  void Select(const Entry& entry);
  void TryConfirm(std::function<void()> action);
  const std::shared_ptr<Entry>& CurSelectInfo() const { return _curSelectInfo; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnBuy;
  engine::Ref<Arvelin::UIButton> _btnFree;
  engine::Ref<Arvelin::UITextTMP> _txtPrice;
  engine::Ref<engine::RectTransform> _priceFeso;
  engine::Ref<engine::RectTransform> _priceVis;
  engine::Ref<Arvelin::UITextTMP> _txtInfo;
  engine::Ref<Arvelin::UITextTMP> _txtFreeCount;
  engine::Ref<engine::RectTransform> _warning;
  engine::Ref<UILoopScrollRect> _scrollRect;

 protected:
  engine::Routine Start() override;

 private:
  void HideBuying();
  void Recover(bool isUseFreeTicket);

  std::shared_ptr<Entry> _curSelectInfo;
};

void RegisterDeathScreenTemplates();

}  // namespace VORN
