#include "ui/screens/guild/UIPopup_GuildReward.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Guild_records.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"

namespace VORN {

namespace {

namespace C2S = NetPacket::C2S;

std::string RewardMoney(int64_t value) { return runtime::ToString(value, "###,##0"); }

}  // namespace

void UISlot_GuildRewardItem::DeclareFields(engine::WidgetFields<UISlot_GuildRewardItem>& f) {
  f.Field("_itemIcon", &UISlot_GuildRewardItem::_itemIcon);
  f.Field("_txtCnt", &UISlot_GuildRewardItem::_txtCnt);
  f.Field("_imgGradeBG", &UISlot_GuildRewardItem::_imgGradeBG);
}

void UISlot_GuildRewardItem::Setup(const engine::AnyArgs& args_) {
  std::string count;
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(_itemIndex) || !(*args_)[1].TryGet(_sprite) ||
      !(*args_)[2].TryGet(count))
    return;
  if (_txtCnt) _txtCnt->SetText(count);
}

void UIPopup_GuildReward::DeclareFields(engine::WidgetFields<UIPopup_GuildReward>& f) {
  f.Field("_txtTitle", &UIPopup_GuildReward::_txtTitle);
  f.Field("_txtMessage", &UIPopup_GuildReward::_txtMessage);
  f.Field("_btnClose", &UIPopup_GuildReward::_btnClose);
  f.Field("_rewardItems/0", &UIPopup_GuildReward::_rewardItem);
}

void UIPopup_GuildReward::Awake() {
  Arvelin::UIPopup::Awake();
  if (_rewardItem) _rewardItems.push_back(_rewardItem);
  engine::Ref<UIPopup_GuildReward> self(this);
  if (_btnClose) _btnClose->onClick().AddListener([self] {
    if (self) self->Back(std::nullopt);
  });
}

UISlot_GuildRewardItem* UIPopup_GuildReward::AddRewardItem() {
  if (!_rewardItem) return nullptr;
  // Copies come from the cell's own template, beside the first.
  const auto* original =
      dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(UISlot_GuildRewardItem::StaticType().name));
  engine::GameObject* copy = engine::GameObject::Instantiate(original, _rewardItem->transform()->parent());
  if (!copy) return nullptr;
  copy->transform()->SetLocalPosition({});
  auto* cell = copy->GetComponent<UISlot_GuildRewardItem>();
  _rewardItems.emplace_back(cell);
  return cell;
}

UISlot_GuildRewardItem* UIPopup_GuildReward::Cell(size_t i) {
  while (_rewardItems.size() <= i)
    if (!AddRewardItem()) return nullptr;
  return _rewardItems[i].Get();
}

void UIPopup_GuildReward::ShowCoins(int64_t point, int64_t exp) {
  const std::pair<const char*, int64_t> coins[] = {{"SPR_Icon_Coin_Guild", point}, {"SPR_Icon_Coin_Exp_Guild", exp}};
  for (size_t i = 0; i < _rewardItems.size() || i < 2; ++i) {
    UISlot_GuildRewardItem* cell = Cell(i);
    if (!cell) return;
    cell->gameObject()->SetActive(i < 2);
    if (i < 2)
      cell->Setup(engine::AnyList{engine::Any(int64_t{0}), engine::Any(std::string(coins[i].first)),
                                  engine::Any(RewardMoney(coins[i].second))});
  }
}

void UIPopup_GuildReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (!args_ || args_->empty()) return;
  auto label = [](const engine::Ref<engine::Text>& t, const char* key) {
    if (t) t->SetText(TableManager::GetLocalizeString(key));
  };
  std::shared_ptr<C2S::sNetRecv_GuildAttendanceT> attendance;
  std::shared_ptr<C2S::sNetRecv_GuildDonationT> donation;
  if ((*args_)[0].TryGet(attendance) && attendance) {
    label(_txtTitle, "UI_GUILD_ATTENDANCE_REWARD");
    label(_txtMessage, "GUILD_ATTENDANCE_REWARD_TEXT");
    ShowCoins(attendance->GuildPoint, attendance->GuildExp);
  } else if ((*args_)[0].TryGet(donation) && donation) {
    label(_txtTitle, "UI_GUILD_DONATION_REWARD");
    label(_txtMessage, "UI_GUILD_DONATION_REWARD_TEXT");
    ShowCoins(donation->GuildPoint, donation->GuildExp);
  }
}

}  // namespace VORN
