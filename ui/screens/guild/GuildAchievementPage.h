/*
 * Declares the list cell and the tab that feeds it. The tab owns the progress list and passes each
 * cell a shared entry and a refresh action, and a cell calls that action after a reward so the tab
 * can recount.
 */
#pragma once
// The lobby's achievements tab: the guild's stepped goals with their
// rewards, one step or all reached steps received at once, and the overall
// completion rate with its one completion reward.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/screens/guild/GuildPages.h"

namespace VORN {

namespace NetPacket {
// Declared only, which is enough for the shared pointers below; code that reads the entry's
// members must include the record's full definition.
struct sNetGuildAchievementT;
}

class UISlot_GuildAchievementScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildAchievementScrollItem, Arvelin::UISlot)

 public:
  using Progress = std::shared_ptr<NetPacket::sNetGuildAchievementT>;
  static void DeclareFields(engine::WidgetFields<UISlot_GuildAchievementScrollItem>& f);
  // [list position, progress entry, refresh action]; none re-shows the held data.
  void Setup(const engine::AnyArgs& args_) override;
  void OnClickReceive();
  // The score as shown for the current step, which need not equal the raw score of the progress
  // entry.
  int64_t ProgressScore() const { return _progressScore; }

  engine::Ref<engine::Text> _txtStageCnt;
  engine::Ref<engine::Text> _txtContentName;
  engine::Ref<engine::Text> _txtProgressCnt;
  engine::Ref<engine::Slider> _gaugeSlider;
  engine::Ref<engine::Image> _imgRewardPointIcon;
  engine::Ref<engine::Text> _txtRewardPointCnt;
  engine::Ref<engine::Image> _imgRewardItemIcon;
  engine::Ref<engine::Text> _txtRewardItemCnt;
  engine::Ref<engine::Text> _txtProgressState;
  engine::Ref<Arvelin::UIButton> _btnRewardReceive;
  engine::Ref<engine::Image> _imgReceiveBlind;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Position in the tab's list. The model's reward entry for this cell is at this position plus
  // one.
  int32_t _idx = 0;
  Progress _progressData;
  std::function<void()> _onUpdateDataFunc;
  int64_t _progressScore = 0;
};

class UIEntry_GuildAchievement : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildAchievement, UIEntry_GuildPage)

 public:
  using Progress = UISlot_GuildAchievementScrollItem::Progress;
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildAchievement>& f);
  void Setup(const engine::AnyArgs& args_) override;
  // Redraws from held data without a request; does nothing before the first progress list has
  // arrived.
  void UpdateData();
  void ClearDatas();
  void ClearData() override { ClearDatas(); }
  void OnClickReward();
  void OnClickAllReceive();
  void OnClickRewardIcon();
  const std::optional<std::vector<Progress>>& ProgressDatas() const { return _progressDatas; }
  // Received steps divided by required steps: 1.0 means complete, and larger values are possible.
  double Rate() const { return _rate; }

  engine::Ref<engine::Text> _txtRate;
  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::Image> _imgRewardIcon;
  engine::Ref<Arvelin::UIButton> _btnRewardItemIcon;
  engine::Ref<engine::Text> _txtRewardCnt;
  engine::Ref<UIButtonColor> _btnReward;
  engine::Ref<engine::Image> _imgBlindComplete;
  engine::Ref<UIButtonColor> _btnAllReceive;
  engine::Ref<UILoopHorizontalScrollRect> _scrollRect;

 protected:
  void Awake() override;

 private:
  void OnProgressList(std::span<const Progress> list);

  // Unset means not yet fetched, which makes Setup send the request; an empty list counts as
  // fetched. Entries stand in the order of the table's first steps.
  std::optional<std::vector<Progress>> _progressDatas;
  double _rate = 0;
};

}  // namespace VORN
