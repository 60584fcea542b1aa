/*
 * Runs the limited-time dungeon lobby: a list of stage rows, a pane with the details of the
 * selected stage, and the lobby that joins them. The lobby loads the group's record and stages,
 * gives each row the shared currentKey and a callback, and selects the first stage. A tap reaches
 * the lobby's OnClick_Selected, which writes the key, so that the rows update their marks, and
 * passes the stage to the pane. SetUI stores the cost, remaining time and drops that OnClickEnter
 * and the drop popups use later. Opening hours are kept in UTC and shifted to the device's zone
 * for rows and the service zone for the pane.
 */
#include "ui/screens/dungeon/UIEntry_DemonicLobby.h"

#include <algorithm>
#include <set>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "framework/UIToggle.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBossSpawnTable.h"
#include "tables/gen/cDropTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cWaypointTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonLobbyRules.h"
#include "ui/screens/dungeon/DungeonModeTables.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"

namespace VORN {

namespace dungeon_demonic_types {
VORN_REGISTER_TYPE(UISlot_DemonicItem)
VORN_REGISTER_TYPE(UIDemonicLobbyInfo)
VORN_REGISTER_TYPE(UIEntry_DemonicLobby)
}  // namespace dungeon_demonic_types

namespace dungeon_local_UIEntry_DemonicLobby {

// Hours to add to UTC; 0, which is UTC itself, when there is no system value table.
int32_t DemonicServiceZone() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32("SERVICE_TIME_ZONE", 0) : 0;
}
// A window's text: its start and end hour of the day.
std::string DemonicWindowText(double start, int32_t keep) {
  // Hours past 24 wrap into the next day, while 24 itself stays 24. A start of 22 kept for 4 hours
  // reads 22 to 2; a start of 29 kept for 2 reads 5 to 7.
  const double from = start > 24.0 ? start - 24.0 : start;
  const double to = start + keep > 24.0 ? start - 24.0 + keep : start + keep;
  return dungeon_ui::Localized("UI_TIME_SETTING", {from, to});
}

}  // namespace dungeon_local_UIEntry_DemonicLobby
using namespace dungeon_local_UIEntry_DemonicLobby;

// --- A stage row ------------------------------------------------------------------------------

void UISlot_DemonicItem::DeclareFields(engine::WidgetFields<UISlot_DemonicItem>& f) {
  using S = UISlot_DemonicItem;
  f.Field("_bossIcon", &S::_bossIcon);
  f.Field("_stageName", &S::_stageName);
  f.Field("_disabled", &S::_disabled);
  f.Field("_disableDesc", &S::_disableDesc);
  f.Field("_selected", &S::_selected);
  f.Field("_btn", &S::_btn);
  f.Field("_group_days", &S::_group_days);
  f.Field("_dayTime", &S::_dayTime);
}

void UISlot_DemonicItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_DemonicItem> self(this);
  // Bound once. The handler reads onClick and _table at the tap, so a row that is set up again for
  // another stage needs no new listener.
  dungeon_ui::Click(_btn.Get(), [self] {
    if (self && self->onClick && self->_table) self->onClick(self->_table);
  });
}

void UISlot_DemonicItem::OnDestroy() {
  // Ends the key subscription and the icon load, so that neither goes on working for a row that is
  // gone.
  StopSubScribe();
  StopRoutine(_iconLoad);
}

void UISlot_DemonicItem::StopSubScribe() { _disposable.Dispose(); }

void UISlot_DemonicItem::OnClick_Selected(const StageRecord& table_) {
  if (onClick) onClick(table_);
}

void UISlot_DemonicItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  // Read in the order the lobbies pack them: stage, shared key holder, callback.
  _table = Extensions::ParseParameter<StageRecord>(args_, at, nullptr);
  _currentKey = Extensions::ParseParameter<std::shared_ptr<StageKeyHolder>>(args_, at, nullptr);
  onClick = Extensions::ParseParameter<std::function<void(const StageRecord&)>>(args_, at, nullptr);
  // Comes before the early return, so a row reused without a stage also stops listening to its
  // former key holder.
  StopSubScribe();
  if (!_table) return;
  if (_currentKey) {
    engine::Ref<UISlot_DemonicItem> self(this);
    // Each row compares the announced key with its own. The matching one shows its mark and
    // reports its stage through onClick, so a change of the key alone is enough to select a stage;
    // the others take their mark away.
    _disposable = _currentKey->Subscribe([self](const int64_t& key) {
      if (!self || !self->_table) return;
      const bool mine = key == self->_table->MAP_LIMIT_KEY;
      dungeon_ui::Show(self->_selected.Get(), mine);
      if (mine) self->OnClick_Selected(self->_table);
    });
  }
  // A local pointer keeps this record alive and unchanged through the step, even if _table is
  // replaced meanwhile.
  const StageRecord stage = _table;
  LobbyStep("UISlot_DemonicItem.Setup", [&] {
    const auto waypoint =
        TableAt(TableManager::waypointTable(), stage->WAYPOINT_INDEX.empty() ? int64_t{0} : stage->WAYPOINT_INDEX[0]);
    // The first boss that spawns on the stage's map gives the row its picture; a map without one
    // hides the icon.
    const auto boss = TableManager::bossSpawnTable()
                          ? TableManager::bossSpawnTable()->Find([&](const auto& r) { return r && r->MAP_INDEX == waypoint->MAP_INDEX; })
                          : nullptr;
    dungeon_ui::Show(_bossIcon.Get(), boss != nullptr);
    if (boss && _bossIcon) {
      engine::Ref<engine::Image> icon = _bossIcon;
      // A load still running for the previous stage is stopped, or its sprite could arrive late
      // and replace the new one.
      StopRoutine(_iconLoad);
      _iconLoad = UIManagerSprites::LoadMonsterIcon(boss->MONSTER_INDEX, [icon](engine::Sprite* sprite) {
        if (icon) icon->SetSprite(sprite);
      });
    }
    const auto map = TableAt(TableManager::mapBasicTable(), waypoint->MAP_INDEX);
    // Must follow the boss lookup, because it hides the icon on these maps even when a boss was
    // found.
    if (map->AREA_TYPE == eNetAreaType::ZONE_LIMIT && map->PARTY_TYPE == ePartyType::NORMAL)
      dungeon_ui::Show(_bossIcon.Get(), false);
    dungeon_ui::Label(_stageName.Get(), dungeon_ui::Localized(map->MAP_TITLE_STRKEY.str()));
    // Forgets the quest of the stage this row showed before; only the QUEST case sets it again.
    _questTable.reset();
    // The kind of requirement returned picks the lock text. Any kind not listed leaves the row
    // unlocked.
    switch (stage->IsRequire()) {
      case eNetMapLimitKeyRequireType::BATTLE_POWER:
        dungeon_ui::Show(_disabled.Get(), true);
        dungeon_ui::Label(_disableDesc.Get(), dungeon_ui::Localized("UI_MAP_REQUIRE_BATTLE_POWER") + "\n" + dungeon_ui::Grouped(stage->REQUIRE_VALUE));
        break;
      case eNetMapLimitKeyRequireType::FAMILY_LEVEL:
        dungeon_ui::Show(_disabled.Get(), true);
        dungeon_ui::Label(_disableDesc.Get(), dungeon_ui::Localized("UI_VEVIRURE_NOT_OPEN_TEXT", {stage->REQUIRE_VALUE}));
        break;
      case eNetMapLimitKeyRequireType::QUEST:
        _questTable = detail::Row(TableManager::questBasicTable(), stage->REQUIRE_VALUE);
        dungeon_ui::Show(_disabled.Get(), true);
        dungeon_ui::Label(_disableDesc.Get(),
                          dungeon_ui::Localized("UI_DUNGEON_PARTYDUNGEON_NOT_OPEN_TEXT", {dungeon_ui::Localized(_questTable ? _questTable->QUEST_TITLE.str() : "")}));
        break;
      default: dungeon_ui::Show(_disabled.Get(), false); break;
    }
    // Has to come after the switch: SetupDays reads from the lock's visibility whether the row is
    // locked.
    SetupDays(*stage);
  });
}

void UISlot_DemonicItem::SetupDays(const tbl::cMapLimitKeyTable_Record& stage) {
  if (!_group_days) return;
  // Hidden by default, so locked rows and groups that are not bound to weekdays show no day marks.
  dungeon_ui::Show(_group_days.Get(), false);
  if (dungeon_ui::IsShown(_disabled.Get())) return;
  // The row shows the device's hours, the pane the service zone's.
  const int32_t offset = DeviceOffsetHours(runtime::DateTime::Now() - runtime::DateTime::UtcNow());
  // Not wrapped at 24: hour 20 with an offset of 9 gives 29. WeekdayMarks gets the value as it is,
  // and DemonicWindowText wraps it to 5 for the text.
  const double start1 = double{1.0} * offset + stage.OPEN_TIME_01;
  const double start2 = double{1.0} * offset + stage.OPEN_TIME_02;
  // A second opening hour below 1 means that the stage has a single window.
  const bool second = stage.OPEN_TIME_02 >= 1;
  auto& toggles = _group_days->_ToggleControl;
  // Clears the marks a reused row still has from its former stage, without setting off the
  // toggles' listeners.
  for (auto& t : toggles)
    if (t) t->SetIsOnWithoutNotify(false);
  const auto group = detail::Row(TableManager::mapLimitTable(), stage.MAP_LIMIT_INDEX);
  if (group && group->MAP_LIMIT_TYPE == eNetMapLimitType::DAY_OF_WEEK) {
    const WeekdaySet marks = WeekdayMarks(StageWeekdayFlags(stage), start1, start2, second);
    // Toggles and marks share the same weekday index; the loop stops at the shorter of the two.
    for (size_t d = 0; d < marks.size() && d < toggles.size(); ++d)
      if (marks[d] && toggles[d]) toggles[d]->SetIsOnWithoutNotify(true);
    // The marks were set without events, so the colours are refreshed by this call once all of
    // them stand.
    _group_days->ChangeColorChildObject();
    dungeon_ui::Show(_group_days.Get(), true);
  }
  std::string text = DemonicWindowText(start1, stage.KEEP_HOUR_01);
  if (second) text += ", " + DemonicWindowText(start2, stage.KEEP_HOUR_02);
  dungeon_ui::Label(_dayTime.Get(), std::move(text));
}

// --- The stage pane ----------------------------------------------------------------------------

void UIDemonicLobbyInfo::DeclareFields(engine::WidgetFields<UIDemonicLobbyInfo>& f) {
  using I = UIDemonicLobbyInfo;
  f.Field("_title", &I::_title);
  f.Field("_content", &I::_content);
  f.Field("_requireTitle", &I::_requireTitle);
  f.Field("_requireValue", &I::_requireValue);
  f.Field("_encouragePower", &I::_encouragePower);
  f.Field("_userBattlePower", &I::_userBattlePower);
  f.Field("_limitTime", &I::_limitTime);
  f.Field("_costValue", &I::_costValue);
  f.Field("_parentReward", &I::_parentReward);
  f.Field("_parentRareReward", &I::_parentRareReward);
  f.Field("_rewardItems", &I::_rewardItems);
  f.Field("_rareRewardItems", &I::_rareRewardItems);
  f.Field("_rewardDetailBtn", &I::_rewardDetailBtn);
  f.Field("_rareRewardDetailBtn", &I::_rareRewardDetailBtn);
  f.Field("_enterBtn", &I::_enterBtn);
}

void UIDemonicLobbyInfo::Awake() {
  engine::Ref<UIDemonicLobbyInfo> self(this);
  // The list is picked at the tap, so the popup gets the drops that the latest SetUI collected.
  const auto drops = [self](UIPopup_DungeonDrop::REWARD_DROP_TYPE type) {
    if (!self) return;
    UIManager::OpenWindow<UIPopup_DungeonDrop>(engine::AnyList{
        type, type == UIPopup_DungeonDrop::REWARD_DROP_TYPE::BASIC ? self->_normalDropList : self->_rareDropList});
  };
  dungeon_ui::Click(_rewardDetailBtn.Get(), [drops] { drops(UIPopup_DungeonDrop::REWARD_DROP_TYPE::BASIC); });
  dungeon_ui::Click(_rareRewardDetailBtn.Get(), [drops] { drops(UIPopup_DungeonDrop::REWARD_DROP_TYPE::MAJOR); });
  dungeon_ui::Click(_enterBtn.Get(), [self] {
    if (self) self->OnClickEnter();
  });
}

void UIDemonicLobbyInfo::SetUI(const StageRecord& table_) {
  if (!table_) return;
  // Remembered for OnClickEnter, which has no stage passed to it.
  _currentTable = table_;
  const auto& stage = *table_;
  LobbyStep("UIDemonicLobbyInfo.SetUI", [&] {
    dungeon_ui::Label(_content.Get(), dungeon_ui::Localized(stage.LIMIT_MAP_KEY_DESC.str()));
    // Shows the condition the stage carries, by REQUIRE_TYPE, whereas the button below goes by
    // IsRequire. Kinds other than these two, quests among them, leave title and value empty.
    const auto requireKey = [&]() -> const char* {
      switch (stage.REQUIRE_TYPE) {
        case eNetMapLimitKeyRequireType::FAMILY_LEVEL: return "UI_MAP_REQUIRE_FAMILY_LEVEL";
        case eNetMapLimitKeyRequireType::BATTLE_POWER: return "UI_MAP_REQUIRE_BATTLE_POWER";
        default: return nullptr;
      }
    }();
    if (_requireTitle) {
      if (requireKey)
        _requireTitle->SetStringKey(requireKey);
      else
        _requireTitle->SetText("");
    }
    dungeon_ui::Label(_requireValue.Get(), requireKey ? dungeon_ui::Grouped(stage.REQUIRE_VALUE) : std::string());
    dungeon_ui::Label(_encouragePower.Get(), dungeon_ui::Grouped(stage.ENCOURAGE_POWER));
    const int64_t team = LobbyTeamPower();
    dungeon_ui::Label(_userBattlePower.Get(), dungeon_ui::Localized(PowerGapKey(team, stage.ENCOURAGE_POWER), {dungeon_ui::Grouped(team)}));
    // Cleared before the lookup, so that a stage without a record does not keep the time of the
    // one before. OnClickEnter then skips its time check.
    _limitTimeInfo.reset();
    if (DataManager* dm = DataManager::inst()) dm->MapLimitTimeInfoList().TryGetValue(stage.MAP_LIMIT_INDEX, _limitTimeInfo);
    dungeon_ui::Label(_limitTime.Get(), _limitTimeInfo ? _limitTimeInfo->ToSting() : std::string());
    const auto waypoint =
        TableAt(TableManager::waypointTable(), stage.WAYPOINT_INDEX.empty() ? int64_t{0} : stage.WAYPOINT_INDEX[0]);
    // Kept for the currency check in OnClickEnter.
    _cost = waypoint->PRICE_VALUE;
    dungeon_ui::Label(_costValue.Get(), runtime::Format("{0:###,##0}", {_cost}));
    const auto map = TableAt(TableManager::mapBasicTable(), waypoint->MAP_INDEX);
    dungeon_ui::Label(_title.Get(), dungeon_ui::Localized(map->MAP_TITLE_STRKEY.str()));
    // Fills both drop lists, so it must run before SetRewardItems reads the normal one.
    GetCustomDropTableOfMap(waypoint->MAP_INDEX);
    if (stage.LIMIT_MAP_DROP_ON) SetRewardItems(_normalDropList, _rewardItems);
    dungeon_ui::Show(_parentReward.Get(), stage.LIMIT_MAP_DROP_ON);
    // The rare row stays hidden whatever the stage; its drops are still collected for the popup
    // behind _rareRewardDetailBtn.
    dungeon_ui::Show(_parentRareReward.Get(), false);
    // The open look; the server still decides entry.
    _isOnDayList = {};
    bool disabled = stage.IsRequire() != eNetMapLimitKeyRequireType::NONE;
    const auto& group = _parent ? _parent->MainTable() : nullptr;
    // In a weekday group the opening time alone decides the look, replacing the requirement result
    // above. OnClickEnter still checks the requirement first.
    if (group && group->MAP_LIMIT_TYPE == eNetMapLimitType::DAY_OF_WEEK) {
      const int32_t zone = DemonicServiceZone();
      _isOnDayList = WeekdayMarks(StageWeekdayFlags(stage), double{1.0} * zone + stage.OPEN_TIME_01,
                                  double{1.0} * zone + stage.OPEN_TIME_02, stage.OPEN_TIME_02 >= 1);
      // Takes the table's hours unshifted and the zone separately, unlike WeekdayMarks above,
      // whose start hours already include the zone.
      disabled = !IsStageOpenAt(StageWeekdayFlags(stage), zone, {stage.OPEN_TIME_01, stage.KEEP_HOUR_01},
                                {stage.OPEN_TIME_02, stage.KEEP_HOUR_02}, runtime::DateTime::UtcNow());
    }
    if (_enterBtn) _enterBtn->SetIsDisabledState(disabled);
  });
}

bool UIDemonicLobbyInfo::GetCustomDropTableOfMap(int64_t mapIndex) {
  // Both lists are emptied first, so that the drops of two stages never mix. The result is always
  // true, and SetUI does not use it.
  _normalDropList.clear();
  _rareDropList.clear();
  CollectMapDrops(mapIndex, _normalDropList, &_rareDropList);
  return true;
}

void UIDemonicLobbyInfo::SetRewardItems(const std::vector<int64_t>& dropIndexes_,
                                        std::array<engine::Ref<UIItemIcon>, kIcons>& uISlot_) {
  std::vector<int64_t> items;
  // The whole drop table is walked for each index, because several rows can share one DROP_INDEX.
  // Rows with no items to show are passed over.
  for (const int64_t drop : dropIndexes_)
    detail::ForEachRow(TableManager::dropTable(), [&](const std::shared_ptr<tbl::cDropTable_Record>& r) {
      if (!r || r->DROP_INDEX != drop || r->SHOW_ITEM_COUNT <= 0) return;
      const int64_t shown[] = {r->DROP_ITEM_INDEX_01, r->DROP_ITEM_INDEX_02, r->DROP_ITEM_INDEX_03, r->DROP_ITEM_INDEX_04,
                               r->DROP_ITEM_INDEX_05, r->DROP_ITEM_INDEX_06, r->DROP_ITEM_INDEX_07, r->DROP_ITEM_INDEX_08,
                               r->DROP_ITEM_INDEX_09, r->DROP_ITEM_INDEX_10};
      // SHOW_ITEM_COUNT says how many of the leading columns are shown, held to the ten there are:
      // 3 takes the columns 01 to 03, and 12 takes all ten.
      const size_t count = std::min<size_t>(static_cast<size_t>(r->SHOW_ITEM_COUNT), std::size(shown));
      // An item that several drops share is kept once, at the place where it was first met.
      for (size_t i = 0; i < count; ++i)
        if (std::find(items.begin(), items.end(), shown[i]) == items.end()) items.push_back(shown[i]);
    });
  std::vector<std::shared_ptr<tbl::cItemBasicTable_Record>> records;
  for (const int64_t index : items) {
    const auto item = detail::Row(TableManager::itemBasicTable(), index);
    // Indexes without an item record fall out here, as do monster pieces, so the icons close up
    // without gaps.
    if (item && item->ITEM_TYPE_02 != eNetItemSubType::MONSTER_PIECE) records.push_back(item);
  }
  // Lower grades come first, and the stable sort keeps items of equal grade in drop order: grades
  // 3, 1, 3 become 1, 3, 3 with the two 3s in their old order.
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a->ITEM_GRADE_TYPE < b->ITEM_GRADE_TYPE; });
  // Items beyond the last icon are not shown, and icons beyond the last item are hidden, so none
  // remain from the previous stage.
  for (size_t i = 0; i < uISlot_.size(); ++i) {
    UIItemIcon* icon = uISlot_[i].Get();
    if (!icon) continue;
    if (i < records.size()) {
      icon->Set(records[i], 0, false, nullptr);
      dungeon_ui::Show(icon, true);
    } else {
      dungeon_ui::Show(icon, false);
    }
  }
}

void UIDemonicLobbyInfo::OnClickEnter() {
  if (!_currentTable) return;
  const auto& stage = *_currentTable;
  // The requirement is checked first and, if it is not met, ends the attempt before cost, time and
  // opening hours are looked at.
  if (ShowStageRequirement(stage)) return;
  DataManager* dm = DataManager::inst();
  if (dm && dm->GetCurrencyCount(eNetCurrencyType::VIS) < _cost) {
    Utils::OpenMsg("ERRMSG_HAVE_NOT_VIS");
    return;
  }
  // Less than one second left is refused: 999 fails and 1000 passes. A stage without a time record
  // is not held back here.
  if (_limitTimeInfo && _limitTimeInfo->TotalLimitTime() < 1000) {
    Utils::OpenMsg("ERRMSG_LIMIT_MAP_TIME_LACK");
    return;
  }
  const auto& group = _parent ? _parent->MainTable() : nullptr;
  // The disabled state counts only for weekday groups, where SetUI took it from the opening hours.
  // In other groups it comes from the requirement, which was already dealt with above.
  if (group && group->MAP_LIMIT_TYPE == eNetMapLimitType::DAY_OF_WEEK && _enterBtn && _enterBtn->IsDisabledState()) {
    Utils::OpenMsg("UI_DEADMAN_NOT_OPEN_TIME");
    return;
  }
  MoveIntoStage(stage);
}

// --- The lobby -------------------------------------------------------------------------------------

void UIEntry_DemonicLobby::DeclareFields(engine::WidgetFields<UIEntry_DemonicLobby>& f) {
  using E = UIEntry_DemonicLobby;
  f.Field("_BG", &E::_BG);
  f.Field("_info", &E::_info);
  LoopListField(f, "_scrollRect", &E::_scrollRect, {"UISlot_DemonicItem", {500.0f, 520.0f}});
}

void UIEntry_DemonicLobby::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _panel = Extensions::ParseParameter<UIPanel_Dungeon*>(args_, at, nullptr);
  if (!_panel) return;
  // The pane gets its lobby before any stage is selected, because SetUI reads the group's limit
  // type through it.
  if (_info) _info->Setup(this);
  currentKey->SetValue(1);
  const int64_t group = _panel->TableIndex();
  LobbyStep("UIEntry_DemonicLobby.Setup", [&] {
    // Must be set before the first selection below; the pane's SetUI and OnClickEnter both ask for
    // it through MainTable.
    _mainTable = TableAt(TableManager::mapLimitTable(), group);
    SwapLobbyBackground(*this, *_mainTable, _currentBGAssetKey, _BG);
    const auto stages = MapLimitStages(group);
    engine::Ref<UIEntry_DemonicLobby> self(this);
    const std::function<void(const StageRecord&)> select = [self](const StageRecord& r) {
      if (self) self->OnClick_Selected(r);
    };
    std::vector<engine::AnyList> rows;
    for (const auto& stage : stages) rows.push_back(engine::AnyList{stage, currentKey, select});
    if (_scrollRect) _scrollRect->InitItemSetupArguments(rows, 0);
    // Fills the pane at once with the first stage. A group without stages leaves the pane as it
    // was.
    if (!stages.empty()) OnClick_Selected(stages.front());
  });
}

void UIEntry_DemonicLobby::OnClick_Selected(const StageRecord& table_) {
  if (!table_) return;
  // The rows hear of the new key before the pane is filled, and the matching row calls back into
  // this method with the same stage.
  currentKey->SetValue(table_->MAP_LIMIT_KEY);
  if (_info) _info->SetUI(table_);
}

void UIEntry_DemonicLobby::Close() {
  UIEntry_DungeonLobbyBase::Close();
  // The sprite is taken off the image before its asset is released, and the emptied key keeps a
  // repeated Close from releasing it twice.
  if (_BG) _BG->SetSprite(nullptr);
  if (!_currentBGAssetKey.empty()) UIManager::ReleaseAsset(_currentBGAssetKey, true);
  _currentBGAssetKey.clear();
}

// --- Templates -------------------------------------------------------------------------------------

void RegisterDemonicLobbyTemplates() {
  engine::Templates::RegisterDefault<UISlot_DemonicItem>(
      [](engine::TemplateContext& t) { SizeCell(t, 500.0f, 100.0f); },
      [](engine::TemplateContext& t, UISlot_DemonicItem& row) {
        Place(row._btn.Get(), 0.0f, 0.0f, 500.0f, 100.0f);
        // The row's tap covers its pictures and marks.
        if (row._btn) row._btn->transform()->SetAsLastSibling();
        // The seven toggles are added in the order 0 to 6, the weekday index by which SetupDays
        // marks them.
        if (ZiredToggle* days = row._group_days.Get())
          for (int d = 0; d < 7; ++d)
            days->_ToggleControl.emplace_back(t.Widget<Arvelin::UIToggle>("_group_days/" + std::to_string(d)));
      });
}

void BuildDemonicLobbyParts(UIEntry_DemonicLobby& lobby) {
  Place(lobby._scrollRect.Get(), -300.0f, -20.0f, 500.0f, 520.0f);
  // The pane's own widgets can be placed only when the template has a pane; the list does not
  // depend on it.
  if (UIDemonicLobbyInfo* info = lobby._info.Get()) {
    Place(info, 300.0f, 0.0f, 600.0f, 560.0f);
    Place(info->_rewardDetailBtn.Get(), 200.0f, -120.0f, 80.0f, 40.0f);
    Place(info->_rareRewardDetailBtn.Get(), 200.0f, -200.0f, 80.0f, 40.0f);
    Place(info->_enterBtn.Get(), 0.0f, -250.0f, 200.0f, 60.0f);
  }
}

}  // namespace VORN
