#pragma once
// What an attendance, a donation or an achievement claim just gave the
// guild, one cell per reward.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISlot_GuildRewardItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildRewardItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildRewardItem>& f);
  // [item index (0 for the guild coins), sprite (engine::Sprite*), count text].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t ItemIndex() const { return _itemIndex; }

  engine::Ref<engine::Image> _itemIcon;
  engine::Ref<engine::Text> _txtCnt;
  engine::Ref<engine::Image> _imgGradeBG;
  engine::Ref<engine::Animator> _aniGradeBG;

 private:
  int64_t _itemIndex = 0;
};

class UIPopup_GuildReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildReward, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildReward>& f);
  // [an attendance, donation or achievement reward reply].
  void Open(engine::AnyArgs args_) override;
  UISlot_GuildRewardItem* AddRewardItem();
  const std::vector<engine::Ref<UISlot_GuildRewardItem>>& RewardItems() const { return _rewardItems; }

  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtMessage;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UISlot_GuildRewardItem> _rewardItem;

 protected:
  void Awake() override;

 private:
  void ShowCoins(int64_t point, int64_t exp);
  // One cell per (item, count), added where the popup has too few; the
  // other cells hidden.
  void ShowItems(const std::vector<std::pair<int64_t, int64_t>>& rewards, bool moneyForCurrency);
  void HideFrom(size_t first);

  std::vector<engine::Ref<UISlot_GuildRewardItem>> _rewardItems;
};

}  // namespace VORN
