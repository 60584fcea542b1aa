/*
 * Draws the season rewards of the guild battle or the arena as a scrolling list. Open keeps the
 * battle type and starts the matching view; after that the tab toggles call SetRewardList, which
 * wraps table records into rows of condition, battle type and record. The scroll list passes such
 * a row to the slot's Setup, which picks one of three painters. Cells are reused between kinds of
 * reward, so the painters hide parts an earlier record may have left showing. Selecting a tab from
 * code is silent, so whoever does it must also fill the list.
 */
#include "ui/screens/guildbattle/UIPopup_GuildBattleReward.h"

#include <string>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "shell/Consts.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonRewardTable.h"
#include "tables/gen/cGuildBattleSeasonRewardTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cPackageBoxTable.h"
#include "tables/gen/cTaxRewardTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/dungeon/DungeonTemplates.h"

namespace VORN {

namespace guild_battle_reward_types {
VORN_REGISTER_TYPE(UISlot_GuildBattleRewardItem)
VORN_REGISTER_TYPE(UIPopup_GuildBattleReward)
}  // namespace guild_battle_reward_types

namespace {

using TM = TableManager;
using ArenaReward = std::shared_ptr<tbl::cArenaSeasonRewardTable_Record>;
using SeasonReward = std::shared_ptr<tbl::cGuildBattleSeasonRewardTable_Record>;
using TaxReward = std::shared_ptr<tbl::cTaxRewardTable_Record>;

// The top tiers are held by one ranking value, not a range.
bool SingleRanking(const tbl::cArenaRankTierTable_Record& tier) {
  // LEGEND splits by index: a tier with RANK_INDEX 28 still shows a range, one with 29 shows a
  // single ranking.
  return tier.RANK_TIER == eNetArenaRankTier::CHAMPION ||
         (tier.RANK_TIER == eNetArenaRankTier::LEGEND && tier.RANK_INDEX > 28);
}

}  // namespace

// ---- Row ------------------------------------------------------------------------------------

void UISlot_GuildBattleRewardItem::DeclareFields(engine::WidgetFields<UISlot_GuildBattleRewardItem>& f) {
  using S = UISlot_GuildBattleRewardItem;
  f.Field("_icon", &S::_icon);
  f.Field("_classIcon", &S::_classIcon);
  f.Field("_ranking", &S::_ranking);
  f.Field("_point", &S::_point);
  f.Field("_taxRewardTMP", &S::_taxRewardTMP);
  f.Field("_rewardIcons", &S::_rewardIcons);
}

void UISlot_GuildBattleRewardItem::Setup(const engine::AnyArgs& args_) {
  // The first two entries are required. The record in the third is checked separately in each
  // branch, so a row without one draws nothing.
  if (!args_ || args_->size() < 2) return;
  (*args_)[0].TryGet(_conditionType);
  (*args_)[1].TryGet(_type);
  if (_type == eBattleTYPE::PvP) {
    // The arena branch returns here whether or not a record was found, so the guild battle casts
    // below never see an arena row.
    ArenaReward record;
    if (args_->size() > 2 && (*args_)[2].TryGet(record) && record) SetArenaRewardItem(record);
    return;
  }
  if (_type != eBattleTYPE::GuildBattle || args_->size() < 3) return;
  // The record's own type picks the painter, not _conditionType: SetRewardList puts RANKING in the
  // first entry for tier rows as well as ranking rows.
  if (SeasonReward season; (*args_)[2].TryGet(season) && season) {
    SetGuildBattleItem(season);
  } else if (TaxReward tax; (*args_)[2].TryGet(tax) && tax) {
    SetBattleTaxItem(tax);
  }
}

void UISlot_GuildBattleRewardItem::SetGuildBattleItem(const SeasonReward& record) {
  _guildBattleRecord = record;
  // One row template draws every kind: a cell that showed a tax amount is
  // refilled here when the tab changes.
  arena_ui::ShowPart(_taxRewardTMP.Get(), false);
  // Only arena tiers use the class icon, so guild battle rows keep it hidden.
  arena_ui::ShowPart(_classIcon.Get(), false);
  // SetBattleTaxItem hides the icon and the point label, so they have to be switched on again for
  // a reused cell.
  arena_ui::ShowPart(_icon.Get(), true);
  arena_ui::ShowPart(_point.Get(), true);
  arena_ui::TierSprite(_icon, record->TIER_ASSETKEY);
  // SetRewardList lets only TIER and RANKING records through to this method, which is why there is
  // no third case.
  if (record->REWARD_TYPE == eRewardConditionType::TIER) {
    arena_ui::Label(_ranking.Get(), TM::GetLocalizeString(record->TIER_NAME_STRKEY));
    arena_ui::Label(_point.Get(), TM::GetLocalizeString(record->TIER_CONDITION_STRKEY));
  } else if (record->REWARD_TYPE == eRewardConditionType::RANKING) {
    // The MAX column is printed first: MAX 2 and MIN 4 read "2~4", while MAX 1 and MIN 1 read just
    // "1".
    const std::string ranks =
        record->CONDITION_RANKING_MIN == record->CONDITION_RANKING_MAX
            ? std::to_string(record->CONDITION_RANKING_MIN)
            : std::to_string(record->CONDITION_RANKING_MAX) + "~" + std::to_string(record->CONDITION_RANKING_MIN);
    arena_ui::Label(_ranking.Get(), TM::GetLocalizeString("UI_GUILDBATTLE_MAIN_RANKING_ANSWER", {ranks}));
    // Clears the tier condition a reused cell may still hold; a ranking row has nothing to say
    // here.
    arena_ui::Label(_point.Get(), "");
  }
  // Hide the icons before the lookup, since the return below would otherwise leave the previous
  // record's rewards on the cell.
  for (auto& icon : _rewardIcons) arena_ui::ShowPart(icon.Get(), false);
  // The reward is found in two steps: SEASON_REWARD_INDEX leads to an item function row, and that
  // row's ITEM_FUNCTION_VALUE_01 is the PACKAGE_BOX_INDEX shared by the box rows to show. A
  // function of another type shows no icons.
  const auto function = detail::Row(TM::itemFunctionTable(), record->SEASON_REWARD_INDEX);
  if (!function || function->ITEM_FUNCTION_TYPE != eNetItemFunctionType::PACKAGE_BOX) return;
  size_t next = 0;
  detail::ForEachRow(TM::packageBoxTable(), [&](const std::shared_ptr<tbl::cPackageBoxTable_Record>& box) {
    // These returns leave the lambda for one box row, not the method.
    if (!box || box->PACKAGE_BOX_INDEX != function->ITEM_FUNCTION_VALUE_01) return;
    // A box with more outputs than the row has icons shows the first ones.
    if (next >= _rewardIcons.size()) return;
    // The position moves on before the null test, so a missing icon uses up its place and that box
    // row is not shown.
    UIItemIcon* icon = _rewardIcons[next++].Get();
    if (!icon) return;
    arena_ui::ShowPart(icon, true);
    icon->Setup(engine::AnyList{engine::Any(box->OUTPUT_INDEX), engine::Any(box->OUTPUT_VALUE)});
  });
}

void UISlot_GuildBattleRewardItem::SetBattleTaxItem(const TaxReward& record) {
  _TaxRewardTableRecrod = record;
  arena_ui::ShowPart(_icon.Get(), false);
  arena_ui::ShowPart(_point.Get(), false);
  arena_ui::ShowPart(_classIcon.Get(), false);
  // A tax row shows its reward as an amount of money in text, so no item icon stays on.
  for (auto& icon : _rewardIcons) arena_ui::ShowPart(icon.Get(), false);
  arena_ui::Label(_ranking.Get(), std::to_string(record->TAX_REWARD_INDEX_KEY));
  if (_taxRewardTMP) {
    arena_ui::ShowPart(_taxRewardTMP.Get(), true);
    arena_ui::Label(_taxRewardTMP.Get(), Arvelin::Extensions::ToStringMoney(record->TAX_REWARD_FESO));
  }
}

void UISlot_GuildBattleRewardItem::SetArenaRewardItem(const ArenaReward& record) {
  _arenaSeasonRewardRecord = record;
  arena_ui::ShowPart(_taxRewardTMP.Get(), false);
  if (const auto tier = detail::Row(TM::arenaRankTable(), record->RANK_INDEX)) {
    arena_ui::TierSprite(_icon, tier->RANK_ICON_ASSETKEY);
    // The number icon is optional: a tier with an empty key hides the class icon instead of
    // keeping the last sprite.
    if (tier->RANK_NUM_ICON_ASSETKEY.empty()) {
      arena_ui::ShowPart(_classIcon.Get(), false);
    } else {
      arena_ui::ShowPart(_classIcon.Get(), true);
      arena_ui::TierSprite(_classIcon, tier->RANK_NUM_ICON_ASSETKEY);
    }
    arena_ui::Label(_ranking.Get(), TM::GetLocalizeString(tier->RANK_NAME_STRKEY));
    // Both ends go through the localized text on their own, so its wording appears twice: 5 and 10
    // give the text for 5, then "~", then the text for 10.
    const auto range = [](const char* key, int32_t low, int32_t high) {
      return TM::GetLocalizeString(key, {Arvelin::Extensions::ToStringStat(low)}) + "~" +
             TM::GetLocalizeString(key, {Arvelin::Extensions::ToStringStat(high)});
    };
    // The judge type decides which columns are read: RANKING_MIN_VALUE and RANKING_MAX_VALUE for a
    // user ranking, RANK_MIN_VALUE and RANK_MAX_VALUE for points.
    if (tier->RANK_JUDGE_TYPE == eNetArenaRankJudgeType::USER_RANKING) {
      arena_ui::Label(_point.Get(), SingleRanking(*tier)
                                        ? TM::GetLocalizeString("UI_PVP_RANK_NOW_RANKING",
                                                                {Arvelin::Extensions::ToStringStat(tier->RANKING_MAX_VALUE)})
                                        : range("UI_PVP_RANK_NOW_RANKING", tier->RANKING_MIN_VALUE, tier->RANKING_MAX_VALUE));
    } else if (tier->RANK_JUDGE_TYPE == eNetArenaRankJudgeType::RANK_POINT) {
      arena_ui::Label(_point.Get(), range("UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_POINT_02", tier->RANK_MIN_VALUE,
                                          tier->RANK_MAX_VALUE));
    }
  }
  for (auto& icon : _rewardIcons) arena_ui::ShowPart(icon.Get(), false);
  size_t next = 0;
  // The table's load gathers the reward pairs, one entry per item.
  for (const auto& reward : record->ARENA_SEASON_REWARDS) {
    // With five icons on the row, a sixth reward and those after it are left out.
    if (next >= _rewardIcons.size()) break;
    UIItemIcon* icon = _rewardIcons[next++].Get();
    if (!icon) continue;
    arena_ui::ShowPart(icon, true);
    icon->Setup(engine::AnyList{engine::Any(reward.key), engine::Any(reward.value)});
  }
}

// ---- Popup ----------------------------------------------------------------------------------

void UIPopup_GuildBattleReward::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildBattleReward> self(this);
  arena_ui::OnClick(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_GuildBattleReward>(false); });
  // Listed in the order of GuildBattleTglType, because the position here is also the toggle's
  // index in _Tgls: 0 rank, 1 tier, 2 tax. Reordering one without the other makes tabs load the
  // wrong list.
  const std::array<void (UIPopup_GuildBattleReward::*)(bool), kTabs> clicks{
      &UIPopup_GuildBattleReward::ClickRankToggle, &UIPopup_GuildBattleReward::ClickTierToggle,
      &UIPopup_GuildBattleReward::ClickTaxToggle};
  for (size_t i = 0; i < kTabs; ++i) {
    if (!_Tgls[i]) continue;
    // The method pointer is copied into the listener, since the clicks array is gone once Awake
    // returns.
    _Tgls[i]->onValueChanged().AddListener([self, click = clicks[i]](bool on) {
      if (self) (self.Get()->*click)(on);
    });
  }
}

VORN_OPEN_SHAPE(UIPopup_GuildBattleReward, Opt<eBattleTYPE>)
void UIPopup_GuildBattleReward::Open(engine::AnyArgs args_) {
  eBattleTYPE type{};
  // Read the type before args_ is moved into the base Open below. Without one, the type from the
  // previous opening or from a derived popup stays in force.
  if (args_ && !args_->empty() && (*args_)[0].TryGet(type)) _battleType = type;
  Arvelin::UIPopup::Open(std::move(args_));
  if (_battleType == eBattleTYPE::GuildBattle) {
    GuildBattleInit();
  } else if (_battleType == eBattleTYPE::PvP) {
    // Does nothing in this class; a derived popup overrides it to choose its tab and fill the
    // list.
    PVPBattleInit();
  }
}

// Moves the toggles without notifying, so no click handler runs and the caller must call
// SetRewardList itself. The tab must be below MAX, because it indexes _Tgls directly when there is
// no toggle group.
void UIPopup_GuildBattleReward::SelectTab(GuildBattleTglType tab) {
  const int index = static_cast<int>(tab);
  for (size_t i = 0; i < kTabs; ++i)
    if (_Tgls[i] && static_cast<int>(i) != index) _Tgls[i]->SetIsOnWithoutNotify(false);
  if (_ToggleGroup) {
    _ToggleGroup->SetIsOnWithoutNotify(index, true);
  } else if (_Tgls[static_cast<size_t>(index)]) {
    _Tgls[static_cast<size_t>(index)]->SetIsOnWithoutNotify(true);
  }
}

void UIPopup_GuildBattleReward::GuildBattleInit() {
  for (auto& tab : _Tgls) arena_ui::ShowPart(tab.Get(), true);
  SelectTab(GuildBattleTglType::TAX);
  SetRewardList(eRewardConditionType::TAX);
}

void UIPopup_GuildBattleReward::ClickRankToggle(bool isOn) {
  // A toggle also reports being switched off. Acting only on the switch to on means a change from
  // tier to rank builds one list, not two.
  if (isOn) SetRewardList(eRewardConditionType::RANKING);
}
void UIPopup_GuildBattleReward::ClickTierToggle(bool isOn) {
  if (isOn) SetRewardList(eRewardConditionType::TIER);
}
void UIPopup_GuildBattleReward::ClickTaxToggle(bool isOn) {
  if (isOn) SetRewardList(eRewardConditionType::TAX);
}

// Collects the rows for one condition in the order the table walk gives them. The arena has a
// single list, so PvP ignores the condition.
void UIPopup_GuildBattleReward::SetRewardList(eRewardConditionType condition) {
  std::vector<UILoopScrollRect::Row> rows;
  switch (_battleType) {
    case eBattleTYPE::PvP:
      detail::ForEachRow(TM::arenaSeasonRewardTable(), [&](const ArenaReward& r) {
        rows.push_back(engine::AnyList{engine::Any(eRewardConditionType::NONE), engine::Any(_battleType), engine::Any(r)});
      });
      break;
    case eBattleTYPE::GuildBattle:
      // Tax rewards come from a table of their own, while ranking and tier share one and are told
      // apart by REWARD_TYPE. Any other condition leaves the rows empty, and the list is then set
      // to empty.
      if (condition == eRewardConditionType::TAX) {
        detail::ForEachRow(TM::taxRewardTable(), [&](const TaxReward& r) {
          rows.push_back(engine::AnyList{engine::Any(eRewardConditionType::TAX), engine::Any(_battleType), engine::Any(r)});
        });
      } else if (condition == eRewardConditionType::RANKING || condition == eRewardConditionType::TIER) {
        detail::ForEachRow(TM::guildBattleSeasonRewardTable(), [&](const SeasonReward& r) {
          if (r && r->REWARD_TYPE == condition)
            rows.push_back(
                engine::AnyList{engine::Any(eRewardConditionType::RANKING), engine::Any(_battleType), engine::Any(r)});
        });
      }
      break;
    case eBattleTYPE::NONE:
      // Without a battle type the error is reported and the list keeps what it had, as
      // SetScrollItem is not reached.
      Utils::OpenErrorMsg(eNetResultType::NO_REWARD);
      return;
  }
  SetScrollItem(condition, rows);
}

void UIPopup_GuildBattleReward::SetScrollItem(eRewardConditionType, const std::vector<UILoopScrollRect::Row>& rows) {
  // The rows need the list's object pool; until it exists they are dropped, not kept for later.
  if (!_scroll || !_scroll->objectPool()) return;
  _scroll->InitItemSetupArguments(rows);
}

void BuildGuildBattleRewardParts(UIPopup_GuildBattleReward& w) {
  // The toggles are added in tab order, because SelectTab passes the tab's index to this group.
  // The loop appends, so it should run once for each popup built.
  if (w._ToggleGroup)
    for (auto& tab : w._Tgls) w._ToggleGroup->_ToggleControl.push_back(tab);
  LayOutPartsOnGrid(w.transform());
}

void RegisterGuildBattleRewardTemplates() {
  // The list field in the header asks for this row by the name "UISlot_GuildBattleRewardItem", so
  // renaming the type means changing that string too.
  arena_ui::RegisterRow<UISlot_GuildBattleRewardItem>(700.0f, 120.0f);
  RegisterWindowTemplate<UIPopup_GuildBattleReward>(
      [](engine::TemplateContext&, UIPopup_GuildBattleReward& w) { BuildGuildBattleRewardParts(w); });
}

}  // namespace VORN
