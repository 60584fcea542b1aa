/*
 * Shows what a guild reply granted, one cell per reward. Awake gathers the cells already in the
 * popup, and Open tests which reply type it was given, sets the title and message, then goes to
 * ShowCoins for attendance and donation or ShowItems for achievements. Both load each sprite first
 * and call the cell's Setup from the load callback, then hide the cells left over. Cells added for
 * a long list stay in _rewardItems and serve later openings.
 */
#include "ui/screens/guild/UIPopup_GuildReward.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Guild_records.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/guild/GuildRules.h"

namespace VORN {

namespace {

namespace C2S = NetPacket::C2S;

// Groups thousands: 1234567 becomes "1,234,567", and 0 still shows as "0".
std::string RewardMoney(int64_t value) { return runtime::ToString(value, "###,##0"); }
constexpr int64_t kCountCeiling = 99999999;

}  // namespace

void UISlot_GuildRewardItem::DeclareFields(engine::WidgetFields<UISlot_GuildRewardItem>& f) {
  f.Field("_itemIcon", &UISlot_GuildRewardItem::_itemIcon);
  f.Field("_txtCnt", &UISlot_GuildRewardItem::_txtCnt);
  f.Field("_imgGradeBG", &UISlot_GuildRewardItem::_imgGradeBG);
}

// Needs all three values; with fewer, or one of another type, the icon and count stay as they are.
void UISlot_GuildRewardItem::Setup(const engine::AnyArgs& args_) {
  engine::Sprite* sprite = nullptr;
  std::string count;
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(_itemIndex) || !(*args_)[1].TryGet(sprite) ||
      !(*args_)[2].TryGet(count))
    return;
  if (_itemIcon) _itemIcon->SetSprite(sprite);
  if (_txtCnt) _txtCnt->SetText(count);
  _aniGradeBG = _imgGradeBG ? _imgGradeBG->GetComponent<engine::Animator>() : nullptr;
  // Guild coins come with index 0 and have no item row, so they end here with icon and count and
  // no grade background is loaded.
  if (_itemIndex < 1) return;
  const auto item = detail::Row(TableManager::itemBasicTable(), _itemIndex);
  if (!item) {
    MyDebug::LogError("Not Found itemBasicTable Key : " + std::to_string(_itemIndex));
    return;
  }
  engine::Ref<UISlot_GuildRewardItem> self(this);
  // The callback keeps the item row, since it needs the grade animation key once the background
  // arrives. The cell and its image are checked again because either may be gone by then.
  UIManagerSprites::LoadItemGradeBG(item, [self, item](engine::Sprite* s) {
    if (!self || !self->_imgGradeBG) return;
    self->_imgGradeBG->SetSprite(s);
    if (self->_aniGradeBG) self->_aniGradeBG->Play(item->GetGradeAniKey(), 0, 0.0f);
  });
}

void UIPopup_GuildReward::DeclareFields(engine::WidgetFields<UIPopup_GuildReward>& f) {
  f.Field("_txtTitle", &UIPopup_GuildReward::_txtTitle);
  f.Field("_txtMessage", &UIPopup_GuildReward::_txtMessage);
  f.Field("_btnClose", &UIPopup_GuildReward::_btnClose);
  f.Field("_rewardItems/0", &UIPopup_GuildReward::_rewardItem);
}

// The cells are the children of _rewardItem's parent that carry the slot component, the first cell
// included. Other children are skipped, so a position in _rewardItems counts cells, not children.
void UIPopup_GuildReward::Awake() {
  Arvelin::UIPopup::Awake();
  // The template's cells, in their order.
  if (_rewardItem)
    if (engine::Transform* row = _rewardItem->transform()->parent())
      for (int i = 0; i < row->childCount(); ++i)
        if (auto* cell = row->GetChild(i)->gameObject()->GetComponent<UISlot_GuildRewardItem>())
          _rewardItems.emplace_back(cell);
  engine::Ref<UIPopup_GuildReward> self(this);
  if (_btnClose) _btnClose->onClick().AddListener([self] {
    if (self) self->Back(std::nullopt);
  });
}

// Returns null when there is no first cell to stand beside or the copy fails; ShowItems then stops
// adding.
UISlot_GuildRewardItem* UIPopup_GuildReward::AddRewardItem() {
  if (!_rewardItem) return nullptr;
  // Copies come from the cell's own template, beside the first.
  const auto* original = dynamic_cast<const engine::GameObject*>(
      engine::AssetCatalogue::LoadAsset(UISlot_GuildRewardItem::StaticType().name));
  engine::GameObject* copy = engine::GameObject::Instantiate(original, _rewardItem->transform()->parent());
  if (!copy) return nullptr;
  copy->transform()->SetLocalPosition({});
  auto* cell = copy->GetComponent<UISlot_GuildRewardItem>();
  // Kept in the list so that HideFrom and the next ShowItems reach the copy like the cells that
  // were there from the start.
  _rewardItems.emplace_back(cell);
  return cell;
}

// Hides cells from this position to the end; a position at or past the size hides none.
void UIPopup_GuildReward::HideFrom(size_t first) {
  for (size_t i = first; i < _rewardItems.size(); ++i)
    if (auto* cell = _rewardItems[i].Get()) cell->gameObject()->SetActive(false);
}

void UIPopup_GuildReward::ShowCoins(int64_t point, int64_t exp) {
  // The coins take the cells the popup has: no more are added for them.
  const std::pair<const char*, int64_t> coins[] = {{"SPR_Icon_Coin_Guild", point}, {"SPR_Icon_Coin_Exp_Guild", exp}};
  size_t i = 0;
  // Ends on the number of cells handled. With four cells, i stops at 2 and HideFrom turns off the
  // third and fourth; with one cell, only the guild points are shown.
  for (; i < 2 && i < _rewardItems.size(); ++i) {
    engine::Ref<UISlot_GuildRewardItem> cell = _rewardItems[i];
    if (!cell) continue;
    // Turned on again here because an earlier opening with fewer rewards may have hidden it.
    cell->gameObject()->SetActive(true);
    const std::string count = RewardMoney(coins[i].second);
    UIManagerSprites::LoadAtlasSprite(Consts::Temp::UIATLAS_ICON_ITEM, coins[i].first, [cell, count](engine::Sprite* s) {
      if (UISlot_GuildRewardItem* c = cell.Get())
        c->Setup(engine::AnyList{engine::Any(int64_t{0}), engine::Any(s), engine::Any(count)});
    });
  }
  HideFrom(i);
}

void UIPopup_GuildReward::ShowItems(const std::vector<std::pair<int64_t, int64_t>>& rewards, bool moneyForCurrency) {
  size_t i = 0;
  for (const auto& [index, count] : rewards) {
    // Existing cells are used first: with two cells and three rewards, the third reward gets a new
    // one. An empty reward list skips the loop and hides every cell.
    UISlot_GuildRewardItem* slot = i < _rewardItems.size() ? _rewardItems[i].Get() : AddRewardItem();
    if (!slot) break;
    ++i;
    slot->gameObject()->SetActive(true);
    const auto item = detail::Row(TableManager::itemBasicTable(), index);
    // An item with no row is not taken for currency, so its count goes through ToStringItemCount.
    const bool currency = moneyForCurrency && item && item->ITEM_TYPE_01 == eItemType::CURRENCY;
    const std::string text = currency ? RewardMoney(count) : Arvelin::Extensions::ToStringItemCount(count, kCountCeiling);
    engine::Ref<UISlot_GuildRewardItem> cell(slot);
    // A plain copy for the lambda, as a structured binding cannot be captured before C++20.
    const int64_t itemIndex = index;
    UIManagerSprites::LoadItemIcon(index, [cell, itemIndex, text](engine::Sprite* s) {
      if (UISlot_GuildRewardItem* c = cell.Get())
        c->Setup(engine::AnyList{engine::Any(itemIndex), engine::Any(s), engine::Any(text)});
    });
  }
  HideFrom(i);
}

VORN_OPEN_SHAPE(UIPopup_GuildReward,
                Opt<Either<std::shared_ptr<C2S::sNetRecv_GuildAttendanceT>, std::shared_ptr<C2S::sNetRecv_GuildDonationT>, std::shared_ptr<C2S::sNetRecv_GuildAchievementRewardT>, std::shared_ptr<C2S::sNetRecv_GuildAllAchievementRewardT>, std::shared_ptr<C2S::sNetRecv_GuildCompleteAchievementRewardT>>>)
void UIPopup_GuildReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (!args_ || args_->empty()) return;
  auto label = [](const engine::Ref<engine::Text>& t, const char* key) {
    if (t) t->SetText(TableManager::GetLocalizeString(key));
  };
  auto pairs = [](const auto& list) {
    std::vector<std::pair<int64_t, int64_t>> out;
    // Null entries are dropped, so the popup shows no cell for them.
    for (const auto& r : list.Items())
      if (r) out.emplace_back(r->ItemIdx, r->ItemCnt);
    return out;
  };
  const engine::Any& arg = (*args_)[0];
  std::shared_ptr<C2S::sNetRecv_GuildAttendanceT> attendance;
  std::shared_ptr<C2S::sNetRecv_GuildDonationT> donation;
  std::shared_ptr<C2S::sNetRecv_GuildAchievementRewardT> one;
  std::shared_ptr<C2S::sNetRecv_GuildAllAchievementRewardT> all;
  std::shared_ptr<C2S::sNetRecv_GuildCompleteAchievementRewardT> complete;
  // The argument may hold any of five reply types, so each is tried in turn; a pointer of the
  // right type that is null does not count as a match.
  if (arg.TryGet(attendance) && attendance) {
    label(_txtTitle, "UI_GUILD_ATTENDANCE_REWARD");
    label(_txtMessage, "GUILD_ATTENDANCE_REWARD_TEXT");
    ShowCoins(attendance->GuildPoint, attendance->GuildExp);
    return;
  }
  if (arg.TryGet(donation) && donation) {
    label(_txtTitle, "UI_GUILD_DONATION_REWARD");
    label(_txtMessage, "UI_GUILD_DONATION_REWARD_TEXT");
    ShowCoins(donation->GuildPoint, donation->GuildExp);
    return;
  }
  // The three achievement replies share one title and message, so these are set before telling
  // them apart.
  label(_txtTitle, "UI_GUILD_ACHIEVEMENT_REWARD");
  label(_txtMessage, "UI_GUILD_ACHIEVEMENT_REWARD_TEXT");
  if (arg.TryGet(one) && one) {
    ShowItems(pairs(one->Rewards), true);
  } else if (arg.TryGet(all) && all) {
    ShowItems(guild::SumRewards(pairs(all->Rewards)), true);
  } else if (arg.TryGet(complete) && complete) {
    auto first = pairs(complete->Rewards);
    // Shows the first reward alone. A list of three is cut to one, while an empty one stays empty;
    // a plain resize to 1 would add a pair of zeros.
    first.resize(std::min<size_t>(first.size(), 1));
    ShowItems(first, false);
  }
}

}  // namespace VORN
