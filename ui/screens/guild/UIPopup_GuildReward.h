#pragma once
// What an attendance, a donation or an achievement claim just gave the
// guild, one cell per reward.
#include <cstdint>
#include <string>
#include <vector>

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
  // [item index (0 for the guild coins), sprite, count text].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t ItemIndex() const { return _itemIndex; }
  const std::string& SpriteName() const { return _sprite; }

  engine::Ref<engine::Image> _itemIcon;
  engine::Ref<engine::Text> _txtCnt;
  engine::Ref<engine::Image> _imgGradeBG;

 private:
  int64_t _itemIndex = 0;
  std::string _sprite;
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
  // The cells in use, the template's own first.
  void ShowCoins(int64_t point, int64_t exp);
  UISlot_GuildRewardItem* Cell(size_t i);

  std::vector<engine::Ref<UISlot_GuildRewardItem>> _rewardItems;
};

}  // namespace VORN
