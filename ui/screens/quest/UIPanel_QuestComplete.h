#pragma once
// The reward board of a finished quest (claimed on confirmation, the next
// quest started after it), of an event's or battle pass's received items and
// of a guild trade; and the banner that shows a newly registered quest on the
// same board for a moment.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "state/models/cQuestDatas.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
class RectTransform;
}  // namespace engine

namespace VORN {

class UILoopHorizontalScrollRect;
namespace NetPacket::C2S {
struct sNetRecv_QuestRewardT;
}

class UISlot_Popup_QuestBoard_Item : public UIItemIcon {
  VORN_ENGINE_TYPE(UISlot_Popup_QuestBoard_Item, UIItemIcon)
 public:
  static constexpr int64_t kCurrencyCountCap = 9999999;
  static constexpr int64_t kItemCountCap = 9999;

  static void DeclareFields(engine::WidgetFields<UISlot_Popup_QuestBoard_Item>& f);
  // [item index (64-bit), count (32-bit)].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateSelectedUI(int32_t value);
  void SetChoiceReward(int32_t value) { choiceRewardListIndex = value; }
  // The item shown; 0 for none.
  int64_t ItemIndex() const { return _shownItem; }

  engine::Ref<Arvelin::UIImage> _Icon_Select;
  engine::Ref<Arvelin::UIButton> _btn;
  // Position among the choice rewards; -1 for a slot that is no choice.
  int32_t choiceRewardListIndex = -1;

 protected:
  engine::Routine Start() override;

 private:
  int64_t _shownItem = 0;
};

class UIEntry_Popup_QuestBoard : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_Popup_QuestBoard, Arvelin::UIEntry)
 public:
  using Slots5 = std::array<engine::Ref<UISlot_Popup_QuestBoard_Item>, 5>;

  static void DeclareFields(engine::WidgetFields<UIEntry_Popup_QuestBoard>& f);
  // QUEST: [kind, cQuestData, title key, contents key, show the claim button];
  // EVENT, GUILDTRADE: [kind, items, title text, contents text].
  void Setup(const engine::AnyArgs& args_) override;
  void SelctedRewardItem(int32_t choiceItemListIndex);
  void OnSelectedRandomRewardItem(int64_t itemIdx, int64_t itemCnt);

  engine::Ref<UITextTMPEx> _QuestTitle;
  engine::Ref<UITextTMPEx> _QuestContent;
  engine::Ref<engine::RectTransform> _parentFamilyExp;
  engine::Ref<engine::RectTransform> _parentCharExp;
  engine::Ref<engine::RectTransform> _parentVis;
  engine::Ref<Arvelin::UITextTMP> _txt_FamilyExp;
  engine::Ref<Arvelin::UITextTMP> _txt_CharExp;
  engine::Ref<Arvelin::UITextTMP> _txt_Vis;
  Slots5 _RewardItems;
  Slots5 _SelectRewardItems;
  std::array<engine::Ref<UISlot_Popup_QuestBoard_Item>, 2> _RandomRewardItems;
  engine::Ref<engine::RectTransform> _parentRewardItems;
  engine::Ref<engine::RectTransform> _parentSelectRewardItems;
  engine::Ref<engine::RectTransform> _parentRandomRewardItems;
  engine::Ref<UILoopHorizontalScrollRect> _loopScroll;
  engine::Ref<Arvelin::UIButton> _Btn_QuestReward;
  std::shared_ptr<cQuestData> Data;

 private:
  void SetupQuest(const engine::AnyList& args);
  void SetupItems(const engine::AnyList& args);
};

class UIPanel_QuestComplete : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_QuestComplete, Arvelin::UIPanel)
 public:
  // One claim in this many seconds of game time.
  static constexpr float kClaimGap = 3.0f;
  // From a successful claim to the next step.
  static constexpr float kNextStepDelay = 0.5f;

  static void DeclareFields(engine::WidgetFields<UIPanel_QuestComplete>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  void SelctedRewardItem(int32_t choiceRewardListIndex);
  void SendPkt_QuestReward();
  void NextStep();
  void OnClickReward();

  eCompletePanel Kind() const { return _completePanel; }
  int32_t ChoiceReward() const { return _choiceReward; }

  engine::Ref<UIEntry_Popup_QuestBoard> _board;
  engine::Ref<engine::RectTransform> _itemGroup;
  engine::Ref<engine::RectTransform> _itemGroupLoopScroll;
  engine::Ref<Arvelin::UIButton> _Btn_QuestReward;
  std::shared_ptr<cQuestData> Data;
  int32_t ActorID = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnRewardReply(const std::shared_ptr<NetPacket::C2S::sNetRecv_QuestRewardT>& reply);
  // The hero a recruit quest's reward gives, when its draw cut scene can play; 0 otherwise.
  int64_t RecruitCutSceneHero() const;

  // Frees the effect popups this panel stopped for its claim, once.
  void ReleaseEffects();

  eCompletePanel _completePanel = eCompletePanel::QUEST;
  rx::Disposable _disposable;
  // Set from the claim until its refusal or next step frees the effect popups.
  bool _effectsStopped = false;
  int32_t _choiceReward = 0;
  float _nextClaimAt = -1.0f;
};

class UIPanel_QuestRegistTalk : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_QuestRegistTalk, Arvelin::UIPanel)
 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_QuestRegistTalk>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  engine::Ref<UIEntry_Popup_QuestBoard> _board;
  std::shared_ptr<cQuestData> Data;

 protected:
  void OnDestroy() override;

 private:
  rx::Disposable _disposable;
};

void RegisterQuestCompleteTemplates();

}  // namespace VORN
