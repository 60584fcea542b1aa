#pragma once
// The arena's season popups: the greeting of a season's first entry with the
// starting tier (it leads into the arena tutorial), the tier change after a
// battle, the season rewards by tier on the guild battle reward popup, and a
// second reward list with its rows.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleReward.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIItemIcon;

class UIPopup_PvPSeason : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PvPSeason, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_PvPSeason>& f);
  void Open(engine::AnyArgs args_) override;
  // The ordinary back, then the arena tutorial's offer.
  void Back(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _skipBtn;
  engine::Ref<Arvelin::UIImage> _rankIcon;
  engine::Ref<Arvelin::UIImage> _rankClassValueIcon;
  engine::Ref<UITextTMPEx> _rankText;

 protected:
  void Awake() override;
};

class UIPopup_PvPRankUP : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PvPRankUP, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_PvPRankUP>& f);
  // [new step, promoted, action run on dismissal]; nothing else is taken.
  void Open(engine::AnyArgs args_) override;
  void UIUpdate(eNetArenaRankStep step, bool isUp);
  // The ordinary back, then the kept action once.
  void Back(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<Arvelin::UIImage> _rankIcon;
  engine::Ref<UITextTMPEx> _rankGuideText;
  engine::Ref<UITextTMPEx> _popupTitleText;
  engine::Ref<Arvelin::UIImage> _rankClassValueIcon;
  std::function<void()> _callBackAction;

 protected:
  void Awake() override;
};

class UIPopup_PVPReward : public UIPopup_GuildBattleReward {
  VORN_ENGINE_TYPE(UIPopup_PVPReward, UIPopup_GuildBattleReward)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_PVPReward>& f) { DeclareRewardFields(f); }
  void PVPBattleInit() override;

 protected:
  void Awake() override;
};

class UISlot_PvPRankRewardListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PvPRankRewardListItem, Arvelin::UISlot)

 public:
  static constexpr size_t kCurrencies = 2;
  static void DeclareFields(engine::WidgetFields<UISlot_PvPRankRewardListItem>& f);
  // [rank index (Int64)].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t RankIndex() const { return _rankIndex; }

  engine::Ref<Arvelin::UIImage> _icon;
  engine::Ref<Arvelin::UIImage> _classIcon;
  engine::Ref<Arvelin::UITextTMP> _class;
  engine::Ref<Arvelin::UITextTMP> _point;
  std::array<engine::Ref<Arvelin::UIImage>, kCurrencies> _rewardCurrencyIcon;
  std::array<engine::Ref<Arvelin::UITextTMP>, kCurrencies> _rewardCurrencyValue;
  engine::Ref<UIItemIcon> _rewardIcon;
  engine::Ref<Arvelin::UIButton> _rewardItemTooltipBtn;

 protected:
  void Awake() override;

 private:
  int64_t _rankIndex = 0;
  int64_t _tooltipItem = 0;
};

class UIPvPRankRewardList : public UILoopHorizontalScrollRect {
  VORN_ENGINE_TYPE(UIPvPRankRewardList, UILoopHorizontalScrollRect)

 protected:
  engine::Routine Start() override;
};

class UIPopup_PvPRankReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PvPRankReward, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_PvPRankReward>& f);

  engine::Ref<Arvelin::UIButton> _closeBtn;
  // The list has no window of its own: it sits here.
  engine::Ref<UIPvPRankRewardList> _rewardList;

 protected:
  engine::Routine Start() override;
};

void RegisterArenaSeasonTemplates();

}  // namespace VORN
