/*
 * Runs the arena's season popups: the greeting that leads on to the tutorial, the notice of a tier
 * change, and two views of the season's rewards. Their content comes from the tier and season
 * reward tables, looked up by the tier's index, which is either the model's current step, an
 * opening argument or a row's argument. Work that has to follow a popup hangs on its Back
 * override, after the base class has handled it, so the close buttons of those popups go through
 * Back. The reward popups close by window type instead.
 */
#include "ui/screens/arena/ArenaSeasonPopups.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "runtime/Format.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonRewardTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace VORN {

namespace arena_season_types {
VORN_REGISTER_TYPE(UIPopup_PvPSeason)
VORN_REGISTER_TYPE(UIPopup_PvPRankUP)
VORN_REGISTER_TYPE(UIPopup_PVPReward)
VORN_OPEN_SHAPE(UIPopup_PVPReward, Opt<eBattleTYPE>)
VORN_REGISTER_TYPE(UISlot_PvPRankRewardListItem)
VORN_REGISTER_TYPE(UIPvPRankRewardList)
VORN_REGISTER_TYPE(UIPopup_PvPRankReward)
VORN_OPEN_SHAPE(UIPopup_PvPRankReward, Args<>)
}  // namespace arena_season_types

namespace {

using TM = TableManager;

// The tier row's two pictures; an empty number key is loaded as it stands.
void TierPictures(const tbl::cArenaRankTierTable_Record& tier, const engine::Ref<Arvelin::UIImage>& icon,
                  const engine::Ref<Arvelin::UIImage>& number) {
  arena_ui::TierSprite(icon, tier.RANK_ICON_ASSETKEY);
  arena_ui::TierSprite(number, tier.RANK_NUM_ICON_ASSETKEY);
}

// The picture changes only when a sprite arrives and the image is still alive; until then, or if
// the load yields nothing, the old one stays.
void ItemPicture(const engine::Ref<Arvelin::UIImage>& image, int64_t item) {
  engine::Ref<Arvelin::UIImage> target = image;
  UIManagerSprites::LoadItemIcon(item, [target](engine::Sprite* s) {
    if (target && s) target->SetSprite(s);
  });
}

}  // namespace

// ---- Season greeting ------------------------------------------------------------------------

void UIPopup_PvPSeason::DeclareFields(engine::WidgetFields<UIPopup_PvPSeason>& f) {
  f.Field("_skipBtn", &UIPopup_PvPSeason::_skipBtn);
  f.Field("_rankIcon", &UIPopup_PvPSeason::_rankIcon);
  f.Field("_rankClassValueIcon", &UIPopup_PvPSeason::_rankClassValueIcon);
  f.Field("_rankText", &UIPopup_PvPSeason::_rankText);
}

void UIPopup_PvPSeason::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_PvPSeason> self(this);
  arena_ui::OnClick(_skipBtn.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
}

VORN_OPEN_SHAPE(UIPopup_PvPSeason, Args<>)
void UIPopup_PvPSeason::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  const cArenaData* arena = arena_ui::Model();
  // The step's number is the row key of the tier table. Without a model or a row the name is
  // blanked, while the pictures stay as they are.
  const auto tier = arena ? detail::Row(TM::arenaRankTable(), static_cast<int64_t>(arena->RankStep)) : nullptr;
  if (tier) TierPictures(*tier, _rankIcon, _rankClassValueIcon);
  if (_rankText) _rankText->SetText(tier ? TM::GetLocalizeString(tier->RANK_NAME_STRKEY) : std::string());
}

void UIPopup_PvPSeason::Back(engine::AnyArgs args_) {
  Arvelin::UIPopup::Back(std::move(args_));
  // Runs after the base Back, and the skip button calls Back too, so skipping the greeting still
  // leads to the tutorial.
  if (cArenaData* arena = arena_ui::Model()) arena->OpenArenaTutorial();
}

// ---- Tier change ----------------------------------------------------------------------------

void UIPopup_PvPRankUP::DeclareFields(engine::WidgetFields<UIPopup_PvPRankUP>& f) {
  f.Field("_closeBtn", &UIPopup_PvPRankUP::_closeBtn);
  f.Field("_rankIcon", &UIPopup_PvPRankUP::_rankIcon);
  f.Field("_rankGuideText", &UIPopup_PvPRankUP::_rankGuideText);
  f.Field("_popupTitleText", &UIPopup_PvPRankUP::_popupTitleText);
  f.Field("_rankClassValueIcon", &UIPopup_PvPRankUP::_rankClassValueIcon);
}

void UIPopup_PvPRankUP::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_PvPRankUP> self(this);
  arena_ui::OnClick(_closeBtn.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
}

// Two forms are accepted: no arguments, or the tier step, the direction and an action to run after
// Back.
VORN_OPEN_SHAPE(UIPopup_PvPRankUP, OneOf<Args<>, Args<eNetArenaRankStep, bool, std::function<void()>>>)
void UIPopup_PvPRankUP::Open(engine::AnyArgs args_) {
  eNetArenaRankStep step{};
  bool isUp = false;
  std::function<void()> action;
  // Read before the base Open, because args_ is moved into it and must not be used afterwards. It
  // is all or nothing: a step and a direction without an action count as not taken, and the texts
  // and pictures are not updated.
  const bool taken = args_ && args_->size() >= 3 && (*args_)[0].TryGet(step) && (*args_)[1].TryGet(isUp) &&
                     (*args_)[2].TryGet(action);
  Arvelin::UIPopup::Open(std::move(args_));
  if (!taken) {
    // An action kept from an opening that was closed without Back must not run now.
    _callBackAction = nullptr;
    return;
  }
  _callBackAction = std::move(action);
  UIUpdate(step, isUp);
}

// The flag chooses only the wording; the name and pictures are those of the given step in both
// directions.
void UIPopup_PvPRankUP::UIUpdate(eNetArenaRankStep step, bool isUp) {
  if (_popupTitleText)
    _popupTitleText->SetText(TM::GetLocalizeString(isUp ? "UI_PVP_RESULT_RANK_UP" : "UI_PVP_RESULT_RANK_DOWN"));
  if (_rankGuideText)
    _rankGuideText->SetText(TM::GetLocalizeString(EnumText(step)) +
                            TM::GetLocalizeString(isUp ? "UI_PVP_RESULT_RANK_UP_STR" : "UI_PVP_RESULT_RANK_DOWN_STR"));
  // A step without a table row keeps the previous pictures, though the texts above have changed by
  // then.
  if (const auto tier = detail::Row(TM::arenaRankTable(), static_cast<int64_t>(step)))
    TierPictures(*tier, _rankIcon, _rankClassValueIcon);
}

void UIPopup_PvPRankUP::Back(engine::AnyArgs args_) {
  Arvelin::UIPopup::Back(std::move(args_));
  // The action is moved out and the member cleared before the call, so it runs at most once per
  // opening. If the action opens this popup again, the new action it stores is not wiped on
  // return. The explicit null is needed because a moved-from std::function has no guaranteed
  // content.
  auto action = std::move(_callBackAction);
  _callBackAction = nullptr;
  if (action) action();
}

// ---- Season rewards on the guild battle reward popup ----------------------------------------

void UIPopup_PVPReward::Awake() {
  UIPopup_GuildBattleReward::Awake();
  // Closes the window under its own type, not that of the guild battle popup it derives from.
  arena_ui::OnClick(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_PVPReward>(false); });
}

void UIPopup_PVPReward::PVPBattleInit() {
  arena_ui::ShowPart(_Tgls[static_cast<size_t>(GuildBattleTglType::RANK)].Get(), false);
  arena_ui::ShowPart(_Tgls[static_cast<size_t>(GuildBattleTglType::TIER)].Get(), true);
  // The arena has no tax rewards.
  arena_ui::ShowPart(_Tgls[static_cast<size_t>(GuildBattleTglType::TAX)].Get(), false);
  // The toggle is switched without telling its listeners, so the list has to be filled by the call
  // that follows.
  if (_ToggleGroup) _ToggleGroup->SetIsOnWithoutNotify(static_cast<int>(GuildBattleTglType::TIER), true);
  SetRewardList(eRewardConditionType::TIER);
}

// ---- The second reward list -----------------------------------------------------------------

void UISlot_PvPRankRewardListItem::DeclareFields(engine::WidgetFields<UISlot_PvPRankRewardListItem>& f) {
  using S = UISlot_PvPRankRewardListItem;
  f.Field("_icon", &S::_icon);
  f.Field("_classIcon", &S::_classIcon);
  f.Field("_class", &S::_class);
  f.Field("_point", &S::_point);
  f.Field("_rewardCurrencyIcon", &S::_rewardCurrencyIcon);
  f.Field("_rewardCurrencyValue", &S::_rewardCurrencyValue);
  f.Field("_rewardIcon", &S::_rewardIcon);
  f.Field("_rewardItemTooltipBtn", &S::_rewardItemTooltipBtn);
}

void UISlot_PvPRankRewardListItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PvPRankRewardListItem> self(this);
  arena_ui::OnClick(_rewardItemTooltipBtn.Get(), [self] {
    // The item is read at the click, so a row that was set up again opens the tooltip of its
    // present reward. Values below 1 mean the row has none.
    if (!self || self->_tooltipItem < 1) return;
    const auto item = detail::Row(TM::itemBasicTable(), self->_tooltipItem);
    // The row itself is not used further; the lookup only keeps the tooltip from opening for an
    // item the table does not know.
    if (!item) return;
    UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
        engine::AnyList{engine::Any(std::make_shared<cItemData>(self->_tooltipItem)), engine::Any(eInventoryMode::Tooltip)});
  });
}

void UISlot_PvPRankRewardListItem::Setup(const engine::AnyArgs& args_) {
  int64_t k = 0;
  // The argument has to be held as an int64_t, the type UIPvPRankRewardList passes; anything else
  // leaves the row unchanged.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(k)) return;
  _rankIndex = k;
  // The same index is the key of the tier table here and of the season reward table below. The two
  // lookups are independent, so a missing tier does not keep the rewards from showing.
  if (const auto tier = detail::Row(TM::arenaRankTable(), k)) {
    arena_ui::TierSprite(_icon, tier->RANK_ICON_ASSETKEY);
    if (tier->RANK_NUM_ICON_ASSETKEY.empty()) {
      arena_ui::ShowPart(_classIcon.Get(), false);
    } else {
      // A row set up earlier for a tier without a number has this image hidden, so it is shown
      // again.
      arena_ui::ShowPart(_classIcon.Get(), true);
      arena_ui::TierSprite(_classIcon, tier->RANK_NUM_ICON_ASSETKEY);
    }
    arena_ui::Label(_class.Get(), TM::GetLocalizeString(tier->RANK_NAME_STRKEY));
    // A tier judged by ranking states the last position that belongs to it; other tiers state the
    // fewest points they need. N0 groups the digits without decimals, so 1500 reads 1,500.
    arena_ui::Label(_point.Get(), tier->RANK_JUDGE_TYPE == eNetArenaRankJudgeType::USER_RANKING
                                      ? TM::GetLocalizeString("UI_PVP_SEASON_USER_RANKING1",
                                                              {runtime::Format("{0:N0}", {tier->RANKING_MAX_VALUE})})
                                      : TM::GetLocalizeString("UI_PVP_SEASON_GRADE_POINT",
                                                              {runtime::Format("{0:N0}", {tier->RANK_MIN_VALUE})}));
  }
  const auto reward = detail::Row(TM::arenaSeasonRewardTable(), k);
  if (!reward) return;
  const std::array<std::pair<int64_t, int32_t>, kCurrencies> currencies{
      {{reward->REWARD_ITEM_IDX_01, reward->REWARD_VALUE_01}, {reward->REWARD_ITEM_IDX_02, reward->REWARD_VALUE_02}}};
  // The first two rewards are shown as a picture with a shortened or grouped amount beside it;
  // only the third gets a full item icon and a tooltip.
  for (size_t i = 0; i < kCurrencies; ++i) {
    ItemPicture(_rewardCurrencyIcon[i], currencies[i].first);
    arena_ui::Label(_rewardCurrencyValue[i].Get(), Arvelin::Extensions::ToStringMoney(currencies[i].second));
  }
  // No third reward: the stored item is cleared together with the icon and the button, so the
  // click handler cannot find the item of an earlier setup.
  if (reward->REWARD_ITEM_IDX_03 < 1) {
    _tooltipItem = 0;
    arena_ui::ShowPart(_rewardIcon.Get(), false);
    if (_rewardItemTooltipBtn) _rewardItemTooltipBtn->SetInteractable(false);
    return;
  }
  // Stored before the button is switched on, so an active button has its item ready.
  _tooltipItem = reward->REWARD_ITEM_IDX_03;
  arena_ui::ShowPart(_rewardIcon.Get(), true);
  if (_rewardIcon)
    _rewardIcon->Setup(engine::AnyList{engine::Any(reward->REWARD_ITEM_IDX_03), engine::Any(reward->REWARD_VALUE_03)});
  if (_rewardItemTooltipBtn) _rewardItemTooltipBtn->SetInteractable(true);
}

engine::Routine UIPvPRankRewardList::Start() {
  std::vector<int64_t> ranks;
  // The rows follow the reward table, not the tier table, so a tier without season rewards gets no
  // row. Only the index is passed on; each row looks up its own data in Setup.
  detail::ForEachRow(TM::arenaSeasonRewardTable(), [&](const auto& r) { ranks.push_back(r->RANK_INDEX); });
  InitItemSetupArguments(ranks);
  co_return;
}

void UIPopup_PvPRankReward::DeclareFields(engine::WidgetFields<UIPopup_PvPRankReward>& f) {
  f.Field("_closeBtn", &UIPopup_PvPRankReward::_closeBtn);
  // The row is given by its type name as a string, so this text has to change along with the class
  // if that is renamed.
  LoopListField(f, "_rewardList", &UIPopup_PvPRankReward::_rewardList,
                {"UISlot_PvPRankRewardListItem", {900.0f, 400.0f}, LoopScrollRectDirection::Horizontal});
}

engine::Routine UIPopup_PvPRankReward::Start() {
  // The window is found by its type, so the handler captures nothing and cannot hold a stale
  // popup.
  arena_ui::OnClick(_closeBtn.Get(), [] { UIManager::CloseWindow<UIPopup_PvPRankReward>(false); });
  co_return;
}

// ---- Templates ------------------------------------------------------------------------------

void RegisterArenaSeasonTemplates() {
  // The season reward popup is built from the guild battle reward parts, so that window's
  // templates are registered along with the arena's own.
  RegisterGuildBattleRewardTemplates();
  RegisterWindowTemplate<UIPopup_PvPSeason>([](engine::TemplateContext&, UIPopup_PvPSeason& w) {
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UIPopup_PvPRankUP>([](engine::TemplateContext&, UIPopup_PvPRankUP& w) {
    LayOutPartsOnGrid(w.transform());
  });
  // Uses the guild battle builder instead of the plain grid, because this popup inherits that
  // window's toggles, close button and list, which Awake and PVPBattleInit rely on.
  RegisterWindowTemplate<UIPopup_PVPReward>(
      [](engine::TemplateContext&, UIPopup_PVPReward& w) { BuildGuildBattleRewardParts(w); });
  arena_ui::RegisterRow<UISlot_PvPRankRewardListItem>(220.0f, 400.0f);
  RegisterWindowTemplate<UIPopup_PvPRankReward>([](engine::TemplateContext&, UIPopup_PvPRankReward& w) {
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
