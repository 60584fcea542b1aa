/*
 * Fills the arena's tier marks, hero slots and ranking rows from the arena model, and runs the
 * list that holds the rows. The list asks the model for a ranking, and the reply sorts it and
 * hands one record to each row, which passes the heroes of its first deck on to its slots. Rows
 * and slots can be set up again with other data, so they clear what the new data lacks, and a late
 * hero face is checked against the hero now shown. Callbacks hold a Ref to their widget and test
 * it before use.
 */
#include "ui/screens/arena/ArenaRankWidgets.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/models/cGuildBattleData.h"
#include "tables/TableManager.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cGuildBattleSeasonRewardTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/arena/ArenaLobbyRules.h"
#include "ui/screens/arena/ArenaUi.h"

namespace VORN {

namespace arena_rank_types {
VORN_REGISTER_TYPE(UIRankMark)
VORN_REGISTER_TYPE(UIPvPRankCharSlot)
VORN_REGISTER_TYPE(UISlot_PvPRankingListItem)
VORN_REGISTER_TYPE(UIPvPRankingList)
}  // namespace arena_rank_types

namespace {

using TM = TableManager;

// The sprite lands only on the image that asked, while it lives.
void LoadTierSprite(const engine::Ref<Arvelin::UIImage>& image, const std::string& assetKey) {
  if (!image) return;
  engine::Ref<Arvelin::UIImage> target = image;
  UIManagerSprites::LoadSprite(kPvPIconAtlas, assetKey, [target](engine::Sprite* sprite) {
    if (target && sprite) target->SetSprite(sprite);
  }, true);
}

// The tier icon, and its number icon hidden when the tier has none.
void ShowTierIcons(const engine::Ref<Arvelin::UIImage>& icon, const engine::Ref<Arvelin::UIImage>& numberIcon,
                   const tbl::cArenaRankTierTable_Record& tier) {
  LoadTierSprite(icon, tier.RANK_ICON_ASSETKEY);
  if (tier.RANK_NUM_ICON_ASSETKEY.empty()) {
    arena_ui::ShowPart(numberIcon.Get(), false);
  } else {
    // Shown again explicitly, since an earlier setup with a tier that has no number may have
    // hidden it.
    arena_ui::ShowPart(numberIcon.Get(), true);
    LoadTierSprite(numberIcon, tier.RANK_NUM_ICON_ASSETKEY);
  }
}

}  // namespace

// ---- Rank mark ------------------------------------------------------------------------------

void UIRankMark::DeclareFields(engine::WidgetFields<UIRankMark>& f) {
  f.Field("_icon", &UIRankMark::_icon);
  f.Field("_classIcon", &UIRankMark::_classIcon);
  f.Field("_class", &UIRankMark::_class);
  f.Field("_point", &UIRankMark::_point);
}

void UIRankMark::Setup(eBattleTYPE type, int32_t point, uint32_t ranking) {
  if (type == eBattleTYPE::PvP) {
    // Without a matching tier the icons and the name keep what they showed; the points below are
    // written all the same.
    if (const auto tier = cArenaData::GetRankTable(point, ranking)) {
      ShowTierIcons(_icon, _classIcon, *tier);
      arena_ui::Label(_class.Get(), TM::GetLocalizeString(tier->RANK_NAME_STRKEY));
    }
    // The player's own points, whatever standing the mark was set up with.
    const cArenaData* arena = arena_ui::Model();
    arena_ui::Label(_point.Get(), std::to_string(arena ? arena->RankPoint : 0));
    arena_ui::ShowPart(_point.Get(), true);
    return;
  }
  // A guild battle mark has neither a number icon nor points, so both are hidden in case the mark
  // showed an arena standing before. The ranking argument plays no part from here on.
  arena_ui::ShowPart(_classIcon.Get(), false);
  arena_ui::ShowPart(_point.Get(), false);
  DataManager* dm = DataManager::inst();
  const auto tier = dm ? dm->GuildBattleData().GetRankTable(point) : nullptr;
  // Both a missing data manager and points without a tier end here, with a fixed name and the icon
  // left as it is.
  if (!tier) {
    arena_ui::Label(_class.Get(), TM::GetLocalizeString("RANK_NAME_01"));
    return;
  }
  LoadTierSprite(_icon, tier->TIER_ASSETKEY);
  arena_ui::Label(_class.Get(), TM::GetLocalizeString(tier->TIER_NAME_STRKEY));
}

// ---- Hero slot ------------------------------------------------------------------------------

void UIPvPRankCharSlot::DeclareFields(engine::WidgetFields<UIPvPRankCharSlot>& f) {
  f.Field("_icon", &UIPvPRankCharSlot::_icon);
  f.Field("_level", &UIPvPRankCharSlot::_level);
}

void UIPvPRankCharSlot::Setup(const std::shared_ptr<NetPacket::sNetArenaCharacterBasicInfoT>& info) {
  if (!info || info->Idx <= 0) {
    // Index 0 stands for no hero. Resetting it makes a face still loading for the previous hero
    // fail the comparison in the callback below, so it cannot land on the emptied slot.
    _shownIdx = 0;
    arena_ui::ShowPart(_icon.Get(), false);
    arena_ui::Label(_level.Get(), "");
    return;
  }
  arena_ui::ShowPart(_icon.Get(), true);
  engine::Ref<Arvelin::UIImage> target = _icon;
  // A face that arrives after the slot shows another hero is dropped.
  const int64_t idx = info->Idx;
  engine::Ref<UIPvPRankCharSlot> self(this);
  // Set before the load is asked for, so that a callback which runs at once already finds its own
  // index. If the slot goes from hero 101 to hero 205, the late face of 101 finds 205 here and is
  // dropped.
  _shownIdx = idx;
  UIManagerSprites::LoadPCFaceIcon(idx, [self, target, idx](engine::Sprite* sprite) {
    if (self && target && sprite && self->_shownIdx == idx) target->SetSprite(sprite);
  });
  arena_ui::Label(_level.Get(), "LV." + std::to_string(info->Level));
}

// ---- Ranking row ----------------------------------------------------------------------------

void UISlot_PvPRankingListItem::DeclareFields(engine::WidgetFields<UISlot_PvPRankingListItem>& f) {
  f.Field("_rankIcon", &UISlot_PvPRankingListItem::_rankIcon);
  f.Field("_rankClassIcon", &UISlot_PvPRankingListItem::_rankClassIcon);
  f.Field("_rank", &UISlot_PvPRankingListItem::_rank);
  f.Field("_familyName", &UISlot_PvPRankingListItem::_familyName);
  f.Field("_power", &UISlot_PvPRankingListItem::_power);
  f.Field("_slots", &UISlot_PvPRankingListItem::_slots);
  f.Field("_popupBtn", &UISlot_PvPRankingListItem::_popupBtn);
}

void UISlot_PvPRankingListItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PvPRankingListItem> self(this);
  if (_popupBtn)
    _popupBtn->onClick().AddListener([self] {
      // The record is read at the click, not when the listener is added, so the popup opens for
      // whichever ranker the row shows by then.
      if (!self || !self->_info) return;
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_PvPDeckPreview", Arvelin::UIPopup::StaticType()),
                            engine::AnyList{engine::Any(self->_info)});
    });
  _renamed = EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                 .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                   if (!self || !e || !self->_info || !self->gameObject()->activeInHierarchy()) return;
                   // The event is matched by the old name, not by an id. On a match the record
                   // itself is changed first, then the row is set up again from it, so the new
                   // name also passes through the escaping in RankingRow.
                   if (self->_info->FamilyName != e->_prevName) return;
                   self->_info->FamilyName = e->_changeName;
                   // Setup takes the pointer by value, so handing it the row's own _info is sound
                   // although it moves the argument back into that member.
                   self->Setup(self->_info);
                 });
}

void UISlot_PvPRankingListItem::OnDestroy() {
  // The subscription ends before the base class is torn down, so no rename event reaches a row
  // that is going away.
  _renamed.Dispose();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_PvPRankingListItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cArenaData::RankInfo> info;
  // With no arguments info stays null, and the overload below then clears the row's record.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(info);
  Setup(std::move(info));
}

void UISlot_PvPRankingListItem::Setup(std::shared_ptr<cArenaData::RankInfo> info) {
  _info = std::move(info);
  // A null record leaves the texts and icons as they were, but the popup button and the rename
  // handler do nothing from now on, since both test _info.
  if (!_info) return;
  const auto tier = cArenaData::GetRankTable(_info->RankPoint, _info->Ranking);
  if (tier) ShowTierIcons(_rankIcon, _rankClassIcon, *tier);
  // The tier may be null here; RankingRow takes a pointer for that reason, while ShowTierIcons
  // needs a real tier.
  const auto texts = ArenaLobbyRules::RankingRow(*_info, tier.get());
  arena_ui::Label(_rank.Get(), texts.rank);
  arena_ui::Label(_familyName.Get(), texts.familyName);
  arena_ui::Label(_power.Get(), texts.power);
  const std::vector<std::shared_ptr<NetPacket::sNetArenaCharacterBasicInfoT>>* heroes =
      _info->DeckData.empty() ? nullptr : &_info->DeckData.front().CharList;
  // Goes over all slots, not just the heroes: with two heroes the third slot gets null and is
  // emptied of the previous ranker's hero.
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (!_slots[i]) continue;
    _slots[i]->Setup(heroes && i < heroes->size() ? (*heroes)[i] : nullptr);
  }
}

// ---- Ranking list ---------------------------------------------------------------------------

void UIPvPRankingList::DeclareFields(engine::WidgetFields<UIPvPRankingList>& f) {
  f.Field("_tglFilters", &UIPvPRankingList::_tglFilters);
  // The total, tier and friends rankings are one choice; the total first.
  TabSetField(f, "_tglFilters", &UIPvPRankingList::_tabSet, kFilters, 0);
  f.Field("_txtDesc", &UIPvPRankingList::_txtDesc);
  f.Field("_emptyText", &UIPvPRankingList::_emptyText);
}

engine::Routine UIPvPRankingList::Start() {
  const cArenaData* arena = arena_ui::Model();
  // Without a model the text falls back to 600000 ms, which is 10 minutes.
  const int32_t ms = arena ? arena->ARENA_RANKING_INFO_REFRESH_TIME() : 600000;
  arena_ui::Label(_txtDesc.Get(),
           TM::GetLocalizeString("UI_PVP_RANKING_REFRESH_TIME", {ArenaLobbyRules::RankingRefreshMinutes(ms)}));
  co_return;
}

void UIPvPRankingList::Setup() {
  cArenaData* arena = arena_ui::Model();
  if (!arena) return;
  engine::Ref<UIPvPRankingList> self(this);
  // The rows are filled only when the model calls back, by which time the list may be gone. The
  // type is taken from the reply rather than assumed to be the one asked for.
  arena->SendPK_Ranking(cArenaData::RANK_TYPE::Total, [self](cArenaData::RANK_TYPE type) {
    if (self) self->FilteringBy(type);
  });
}

void UIPvPRankingList::FilteringBy(cArenaData::RANK_TYPE type) {
  // Kept before the model is looked up, so TabType() tells the last choice even when there is
  // nothing to show.
  _tabType = type;
  cArenaData* arena = arena_ui::Model();
  if (!arena) return;
  // The sort works on the model's own list, so its order changes for other readers of that list as
  // well.
  InitItemSetupArguments(ArenaLobbyRules::SortedRankings(*arena, type), 0);
}

void ShowTierRewards(std::span<const engine::Ref<UIItemIcon>> icons, const tbl::cArenaRankTierTable_Record& tier,
                     bool win) {
  const std::array<std::pair<int64_t, int64_t>, 2> rewards =
      win ? std::array<std::pair<int64_t, int64_t>, 2>{{{tier.VICTORY_REWARD_INDEX_01, tier.VICTORY_REWARD_INDEX_COUNT_01},
                                                        {tier.VICTORY_REWARD_INDEX_02, tier.VICTORY_REWARD_INDEX_COUNT_02}}}
          : std::array<std::pair<int64_t, int64_t>, 2>{{{tier.DEFEAT_REWARD_INDEX_01, tier.DEFEAT_REWARD_INDEX_COUNT_01},
                                                        {tier.DEFEAT_REWARD_INDEX_02, tier.DEFEAT_REWARD_INDEX_COUNT_02}}};
  for (size_t i = 0; i < rewards.size() && i < icons.size(); ++i) {
    // A reward without an item is skipped and its icon is not touched, which is why the icons must
    // come in hidden. Rewards do not move up: with only the second one set, the second icon shows
    // and the first stays hidden.
    if (rewards[i].first <= 0 || !icons[i]) continue;
    arena_ui::ShowPart(icons[i].Get(), true);
    // The count goes to the icon as 32 bits, as the table's reader narrows it.
    icons[i]->Setup(engine::AnyList{engine::Any(rewards[i].first),
                                    engine::Any(static_cast<int32_t>(static_cast<uint32_t>(rewards[i].second)))});
  }
}

}  // namespace VORN
