/*
 * Fills the dungeon screen's list: boss dungeons in one horizontal scroll, bounty-hunter and
 * weekly rows sharing a second. The list's Setup picks a tab and runs its filter method, which
 * turns table records into argument lists; a row's Setup reads its arguments in the same order and
 * draws either its content or the first entry condition that fails. A click tests the conditions
 * again and then hands the choice to the dungeon panel, directly from boss rows and through the
 * list from the others. Rows are reused while sprite loads are pending, so a set-up raises a
 * serial that late sprites are checked against.
 */
#include "ui/screens/dungeon/UIEntry_DungeonList.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "shell/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "state/NonItems.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/gen/cBountyHunterListTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cDungeonResourceTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cWaypointTable.h"
#include "tables/gen/cWeeklyListTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonSelection.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"

namespace VORN {

namespace dungeon_list_types {
VORN_REGISTER_TYPE(UISlot_VevirureListItem)
VORN_REGISTER_TYPE(UISlot_DemonicListItem)
VORN_REGISTER_TYPE(UISlot_DungeonListItem)
VORN_REGISTER_TYPE(UISlot_BountyHuterListItem)
VORN_REGISTER_TYPE(UIEntry_DungeonList)
}  // namespace dungeon_list_types

namespace dungeon_list {

using TAB = UIEntry_DungeonList::TAB_TYPE;
// The row pictures are loaded from this atlas and the list's Close releases it by the same name,
// so both sides have to keep using the one constant.
constexpr const char* kDungeonAtlas = "UIAtlas_Content_Dungeon";

// A missing contents table counts as closed, as does a result other than 1.
bool IsOpen(eContentsType type) {
  const auto* t = TableManager::contentsOpenTable();
  return t && t->IsOpenContents(type) == 1;
}

// Uses FindAll as a filtered copy: null records are dropped, so callers may dereference what they
// get without a check. A missing table gives an empty list rather than an error.
template <class Table>
std::vector<typename Table::RecordPtr> InTableOrder(const Table* table) {
  std::vector<typename Table::RecordPtr> rows;
  if (table) rows = table->FindAll([](const auto& r) { return r != nullptr; });
  return rows;
}

// Puts an arriving sprite on `image` while `row` still shows the set-up that
// asked for it (rows are recycled while their loads are under way).
template <class Row>
UIManagerSprites::SpriteCallback IntoImage(Row* row, engine::Image* image, bool showOnArrival = false) {
  // The callback holds references it can test on arrival, because the row or its image may have
  // been destroyed while the sprite was loading.
  engine::Ref<Row> self(row);
  engine::Ref<engine::Image> target(image);
  // The serial is copied when the load starts. A load begun under serial 4 that arrives after the
  // row was set up again as 5 is dropped, so a recycled row does not receive the picture of its
  // former record.
  const uint32_t serial = row->_setupSerial;
  return [self, target, serial, showOnArrival](engine::Sprite* sprite) {
    if (!self || !target || self->_setupSerial != serial || !sprite) return;
    target->SetSprite(sprite);
    if (showOnArrival) target->gameObject()->SetActive(true);
  };
}

// Starts a load only for a picture the image does not show yet: rows set up
// again on a refresh keep theirs.
template <class Row>
void LoadRowSprite(Row* row, engine::Image* image, std::string& shownKey, const std::string& key,
                   const std::function<void(UIManagerSprites::SpriteCallback)>& load, bool showOnArrival = false) {
  // An empty key means no picture was asked for: the image and its recorded key stay as they were.
  if (!image || key.empty()) return;
  if (key == shownKey && image->sprite()) {
    // No load will run on this path, so an image that an earlier set-up hid must be shown here.
    // This happens to a reward slot that was hidden and now gets the name it had before.
    if (showOnArrival) image->gameObject()->SetActive(true);
    return;
  }
  shownKey = key;
  load(IntoImage(row, image, showOnArrival));
}

template <class Row>
void LoadDungeonIcon(Row* row, engine::Image* image, std::string& shownKey,
                     const tbl::cDungeonResourceTable_Record* resource) {
  if (!resource) return;
  const std::string key = resource->IMAGE_ASSETKEY_01.str();
  // Holding key by reference works because LoadRowSprite runs this lambda before it returns.
  // Storing the lambda for later would leave it with a dangling reference.
  LoadRowSprite(row, image, shownKey, key, [&key](UIManagerSprites::SpriteCallback done) {
    UIManagerSprites::LoadSprite(kDungeonAtlas, key, std::move(done), true);
  });
}

// The item number as text serves as the shown key. Indexes below 1 stand for no item and start no
// load.
template <class Row>
void LoadItemIconOf(Row* row, engine::Image* image, std::string& shownKey, int64_t item) {
  if (item < 1) return;
  LoadRowSprite(row, image, shownKey, std::to_string(item), [item](UIManagerSprites::SpriteCallback done) {
    UIManagerSprites::LoadItemIcon(item, std::move(done));
  });
}
// Takes a null label, so callers can pass a field's Get() without testing whether the widget
// exists.
void SetLabel(UITextTMPEx* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// A missing quest record becomes a lookup with an empty key, so the locked-row texts can be built
// without a null check at their callers.
std::string QuestTitle(const std::shared_ptr<tbl::cQuestBasicTable_Record>& quest) {
  return TableManager::GetLocalizeString(quest ? std::string(quest->QUEST_TITLE) : std::string());
}

// A dungeon's entry conditions as its rows read them: false without the
// dungeon record.
bool DungeonQuestCleared(const tbl::cInstanceDungeonTable_Record* dungeon) {
  if (!dungeon) return false;
  // An index below 1 means no quest is required. This comes before the data manager is fetched, so
  // such a dungeon passes even when there is no data manager; a required quest fails without one.
  if (dungeon->REQUIRE_QUEST_INDEX_01 < 1) return true;
  DataManager* dm = DataManager::inst();
  return dm && dm->IsHasClearQuest(dungeon->REQUIRE_QUEST_INDEX_01);
}
// Unlike the quest test this has no free pass: without a data manager the level counts as not
// reached, whatever the minimum is.
bool DungeonLevelReached(const tbl::cInstanceDungeonTable_Record* dungeon) {
  DataManager* dm = DataManager::inst();
  return dungeon && dm && dm->FamilyLevel() >= dungeon->REQUIRE_LEVEL_MIN;
}

}  // namespace dungeon_list

using namespace dungeon_list;

// Index and difficulty together form the key, so the same dungeon can have a record for several
// difficulties. The result is null when the table is missing or holds no such pair, and callers
// have to test it.
std::shared_ptr<tbl::cInstanceDungeonTable_Record> FindInstanceDungeon(int64_t index, eNetMapDifficulty difficulty) {
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> row;
  if (const auto* t = TableManager::InstanceDungeonTable()) t->TryGetRecord(index, difficulty, row);
  return row;
}

// Tells whether the map the player stands on rules out entering a dungeon. The rows use it twice,
// to cover themselves in Setup and to refuse the click in OnClick.
bool IsDungeonClosedArea(eNetAreaType area) {
  return area == eNetAreaType::INSTANCE_PVP || area == eNetAreaType::INSTANCE_PVE ||
         area == eNetAreaType::INSTANCE_GVG || area == eNetAreaType::ZONE_LIMIT;
}

// --- Tower rows -------------------------------------------------------------------

void UISlot_VevirureListItem::DeclareFields(engine::WidgetFields<UISlot_VevirureListItem>& f) {
  using S = UISlot_VevirureListItem;
  f.Field("_icon", &S::_icon);
  f.Field("_ticketIcon", &S::_ticketIcon);
  f.Field("_round", &S::_round);
  f.Field("_ticketValue", &S::_ticketValue);
  f.Field("_freeTicketValue", &S::_freeTicketValue);
  f.Field("_DisabledDesc", &S::_DisabledDesc);
  f.Field("_Disabled", &S::_Disabled);
  f.Field("_btn", &S::_btn);
}

void UISlot_VevirureListItem::Awake() {
  Arvelin::UISlot::Awake();
  // The listener captures a testable reference instead of this, so a click delivered after the row
  // is gone does nothing.
  engine::Ref<UISlot_VevirureListItem> self(this);
  if (_btn)
    _btn->onClick().AddListener([self] {
      if (self) self->OnClick();
    });
}

// True means the condition is met, not that one exists. A row without its dungeon record reads as
// not met.
bool UISlot_VevirureListItem::IsRequireQuest() const { return DungeonQuestCleared(_dungeonTable.get()); }
bool UISlot_VevirureListItem::IsRequireFamilyLevel() const { return DungeonLevelReached(_dungeonTable.get()); }

// Expects the map from difficulty to instance record, then the owning list, in the order the
// bounty-hunter row passes them. The conditions are tested as quest, level, then current map, and
// the first that fails decides the text on the cover.
void UISlot_VevirureListItem::Setup(const engine::AnyArgs& args_) {
  int i = 0;
  arg = Extensions::ParseParameter<decltype(arg)>(args_, i, {});
  _parent = Extensions::ParseParameter<UIEntry_DungeonList*>(args_, i, nullptr);
  // The map is sorted by difficulty, so begin() is the lowest one present. With difficulties 1, 2
  // and 3 the row shows, checks and later enters difficulty 1.
  const auto first = arg.empty() ? nullptr : arg.begin()->second;
  _dungeonTable = first ? FindInstanceDungeon(first->INSTANCE_INDEX, first->DIFFICULTY_TYPE) : nullptr;
  // Has to come before the icon loads below: they copy the serial as they start, and a load
  // started under the old number would be thrown away on arrival.
  ++_setupSerial;
  if (_dungeonTable)
    if (const auto* t = TableManager::dungeonResourceTable()) {
      std::shared_ptr<tbl::cDungeonResourceTable_Record> resource;
      if (t->TryGetRecord(tbl::cDungeonResourceTable_Key(_dungeonTable->RESOURCE_INDEX), resource))
        LoadDungeonIcon(this, _icon.Get(), _iconKey, resource.get());
    }
  // Cleared first so that a failed lookup cannot leave the quest title of the record the row
  // showed before.
  questTable.reset();
  if (_dungeonTable)
    if (const auto* q = TableManager::questBasicTable())
      q->TryGetRecord(tbl::cQuestBasicTable_Key(_dungeonTable->REQUIRE_QUEST_INDEX_01), questTable);
  // Ticket icon and texts are emptied up front because just the open branch fills them. A recycled
  // row that is now locked would otherwise keep its old counts.
  ui::Show(_ticketIcon.Get(), false);
  SetLabel(_ticketValue.Get(), "");
  SetLabel(_round.Get(), "");
  SetLabel(_freeTicketValue.Get(), "");
  DataManager* dm = DataManager::inst();
  if (!IsRequireQuest()) {
    ui::Show(_Disabled.Get(), true);
    SetLabel(_DisabledDesc.Get(),
             TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_NOT_OPEN_TEXT", {QuestTitle(questTable)}));
  } else if (!IsRequireFamilyLevel()) {
    ui::Show(_Disabled.Get(), true);
    // Reading _dungeonTable needs no test here: without the record the quest test above already
    // fails, so this branch and those after it have one.
    SetLabel(_DisabledDesc.Get(),
             TableManager::GetLocalizeString("UI_VEVIRURE_NOT_OPEN_TEXT", {_dungeonTable->REQUIRE_LEVEL_MIN}));
  } else if (dm && IsDungeonClosedArea(dm->curMapAreaType())) {
    ui::Show(_Disabled.Get(), true);
    SetLabel(_DisabledDesc.Get(), TableManager::GetLocalizeString("UI_LIMIT_MAP_NOT_USE_CONTENT"));
  } else {
    ui::Show(_Disabled.Get(), false);
    // The dungeon record was looked up through first, so first is non-null whenever this branch
    // runs. With no cleared round the label stays blank from the reset above.
    const int32_t cleared = dm ? dm->GetVevirureRound(first->INSTANCE_INDEX, first->DIFFICULTY_TYPE) : 0;
    if (cleared > 0) SetLabel(_round.Get(), TableManager::GetLocalizeString("UI_VEVIRURE_CLEAR_ROUND", {cleared}));
    SetLabel(_freeTicketValue.Get(),
             TableManager::GetLocalizeString("UI_VEVIRURE_FREE_ADMISSION",
                                             {dm ? dm->GetItemTotalCount(_dungeonTable->TICKET_ITEM_INDEX_01) : 0}));
    ui::Show(_ticketIcon.Get(), true);
    LoadItemIconOf(this, _ticketIcon.Get(), _ticketIconKey, _dungeonTable->TICKET_ITEM_INDEX_02);
    // The two ticket items are shown as one number: 3 of TICKET_ITEM_INDEX_02 and 2 of
    // TICKET_ITEM_INDEX_03 give 5, under the icon of the former. TICKET_ITEM_INDEX_01 is left out,
    // as it has its own label just above.
    const int64_t tickets = dm ? runtime::WrapAdd(dm->GetItemTotalCount(_dungeonTable->TICKET_ITEM_INDEX_02),
                                                  dm->GetItemTotalCount(_dungeonTable->TICKET_ITEM_INDEX_03))
                               : 0;
    SetLabel(_ticketValue.Get(), TableManager::GetLocalizeString("UI_VEVIRURE_ADMISSION_TICKET",
                                                                 {runtime::Format("{0:N0}", {tickets})}));
  }
}

// Tests the same conditions in the same order as Setup, against the current state, since quests,
// level and map may have changed after the row was drawn. The message therefore names the
// condition that fails now.
void UISlot_VevirureListItem::OnClick() {
  if (!IsRequireQuest()) {
    Utils::Popups().OpenMessagePanel(TableManager::GetLocalizeString("ERRMSG_DUNGEON_NOT_OPEN", {QuestTitle(questTable)}), std::nullopt);
    return;
  }
  if (!IsRequireFamilyLevel()) {
    Utils::Popups().OpenMessagePanel(
        TableManager::GetLocalizeString("ERRMSG_DUNGEON_NOT_OPEN_LEVEL", {_dungeonTable->REQUIRE_LEVEL_MIN}), std::nullopt);
    return;
  }
  DataManager* dm = DataManager::inst();
  if (dm && IsDungeonClosedArea(dm->curMapAreaType())) {
    Utils::OpenMsg("ERRMSG_LIMIT_MAP_NOT_USE");
    return;
  }
  // The same lowest-difficulty entry that Setup drew is the one selected, so the row's texts and
  // the dungeon entered belong together.
  const auto first = arg.empty() ? nullptr : arg.begin()->second;
  if (_parent && first)
    _parent->SelectedDungeonIndex(eBountyHuterModeType::VEVIRURE, first->INSTANCE_INDEX, first->DIFFICULTY_TYPE);
}

// --- Limited-time map rows ---------------------------------------------------------

void UISlot_DemonicListItem::DeclareFields(engine::WidgetFields<UISlot_DemonicListItem>& f) {
  using S = UISlot_DemonicListItem;
  f.Field("_icon", &S::_icon);
  f.Field("_iconZoneType", &S::_iconZoneType);
  f.Field("_txtResetDesc", &S::_txtResetDesc);
  f.Field("_txtTitle", &S::_txtTitle);
  f.Field("_txtContents", &S::_txtContents);
  f.Field("_txtRemainTime", &S::_txtRemainTime);
  f.Field("_rewardIcons", &S::_rewardIcons);
  f.Field("_textChargeItem", &S::_textChargeItem);
  f.Field("_iconChargeItem", &S::_iconChargeItem);
  f.Field("_disabled", &S::_disabled);
  f.Field("_txtDisabled", &S::_txtDisabled);
  f.Field("_btn", &S::_btn);
  f.Field("_btnUseChargeItem", &S::_btnUseChargeItem);
  f.Field("_botTryCount", &S::_botTryCount);
}

void UISlot_DemonicListItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_DemonicListItem> self(this);
  if (_btn)
    _btn->onClick().AddListener([self] {
      if (self) self->OnClick();
    });
  if (_btnUseChargeItem)
    _btnUseChargeItem->onClick().AddListener([self] {
      if (self) self->OnClickCharge();
    });
  // Keeps the time and the charge-item count current after an item is used, without setting up the
  // whole row again. AddTo ties the subscription to the row's lifetime.
  rx::AddTo(EventManager::OnEventAsObservable<cItemRefresh>(eEventType::ITEM_REFRESH)
                .Subscribe([self](const std::shared_ptr<cItemRefresh>& e) {
                  UISlot_DemonicListItem* row = self.Get();
                  // Other kinds of item refresh are ignored, as is a row that is not on screen.
                  // activeInHierarchy is also false when a parent is hidden, for example while the
                  // boss scroll is shown instead.
                  if (!row || !e || e->_type != cItemRefresh::eType::Use || !row->gameObject()->activeInHierarchy())
                    return;
                  row->SetRemainTime();
                  row->SetChargeItemCount();
                }),
            this);
}

// Expects the map-limit index, then the owning list. The group's first stage stands for the whole
// group: its requirement decides the cover, its open days the weekly reset text and its first
// waypoint the zone icon.
void UISlot_DemonicListItem::Setup(const engine::AnyArgs& args_) {
  int i = 0;
  _tableIndex = Extensions::ParseParameter<int64_t>(args_, i, 0);
  _parent = Extensions::ParseParameter<UIEntry_DungeonList*>(args_, i, nullptr);
  // Reset before the lookup so that a failed one leaves null. SetRemainTime, OnClickCharge and the
  // last step of OnClick rely on that null to do nothing.
  _mapLimitTable.reset();
  if (const auto* t = TableManager::mapLimitTable()) t->TryGetRecord(tbl::cMapLimitTable_Key(_tableIndex), _mapLimitTable);
  if (!_mapLimitTable) {
    MyDebug::LogError(runtime::Format("!!! Not Find mapLimitTable : {0}", {_tableIndex}));
    return;
  }
  const auto& group = *_mapLimitTable;
  for (auto& tries : _botTryCount) ui::Show(tries.Get(), group.CHARGE_ON);
  _mapLimitKeyTable.reset();
  questTable.reset();
  // Stage numbers start at 1 here, so the key pairs the group's index with 1.
  if (const auto* t = TableManager::mapLimitKeyTable()) t->TryGetRecord(tbl::cMapLimitKeyTable_Key(_tableIndex, 1), _mapLimitKeyTable);
  DataManager* dm = DataManager::inst();
  if (_mapLimitKeyTable) {
    const auto& stage = *_mapLimitKeyTable;
    // The quest is looked up just when REQUIRE_VALUE is a quest index; for a level requirement the
    // same field holds the level shown in the text.
    if (stage.REQUIRE_TYPE == eNetMapLimitKeyRequireType::QUEST)
      if (const auto* q = TableManager::questBasicTable())
        q->TryGetRecord(tbl::cQuestBasicTable_Key(stage.REQUIRE_VALUE), questTable);
    // IsRequire's result is taken as the kind of requirement still unmet. BATTLE_POWER falls to
    // the default branch, so such a row is not covered for it; the refusal comes as a message in
    // OnClick.
    switch (stage.IsRequire()) {
      case eNetMapLimitKeyRequireType::FAMILY_LEVEL:
        ui::Show(_disabled.Get(), true);
        SetLabel(_txtDisabled.Get(), TableManager::GetLocalizeString("UI_VEVIRURE_NOT_OPEN_TEXT", {stage.REQUIRE_VALUE}));
        break;
      case eNetMapLimitKeyRequireType::QUEST:
        ui::Show(_disabled.Get(), true);
        SetLabel(_txtDisabled.Get(),
                 TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_NOT_OPEN_TEXT", {QuestTitle(questTable)}));
        break;
      default:
        if (dm && IsDungeonClosedArea(dm->curMapAreaType())) {
          ui::Show(_disabled.Get(), true);
          SetLabel(_txtDisabled.Get(), TableManager::GetLocalizeString("UI_LIMIT_MAP_NOT_USE_CONTENT"));
        } else {
          ui::Show(_disabled.Get(), false);
        }
        break;
    }
  } else {
    MyDebug::LogError(runtime::Format("!!! Not Find mapLimitKeyTable : {0}, 1", {_tableIndex}));
  }
  // The reset rule, in service time.
  const auto* values = TableManager::systemValueTable();
  const int32_t zone = values ? values->TryGetInt32("SERVICE_TIME_ZONE", 0) : 0;
  // The day and the hour must both be read from the shifted time. With a zone of 9, a reset on
  // Sunday at 20:00 becomes Monday at 05:00, so shifting the hour alone would name the wrong day.
  const auto inService = [zone](runtime::DateTime t) { return t + runtime::TimeSpan::FromHours(zone); };
  // The day's number completes the string key: a day numbered 1 looks up
  // UI_CRAFT_LIMIT_RESET_WEEK_1.
  const auto dayText = [](runtime::DateTime t) {
    return TableManager::GetLocalizeString(
        runtime::Format("UI_CRAFT_LIMIT_RESET_WEEK_{0}", {static_cast<int32_t>(t.DayOfWeek())}));
  };
  switch (group.LIMIT_RESET_TYPE) {
    case eNetMapLimitTimeResetType::WEEK:
      if (group.MAP_LIMIT_TYPE == eNetMapLimitType::WEEKLY_LIMIT) {
        // The weekly group's reset day is its first stage's.
        if (!_mapLimitKeyTable) return;
        const auto& stage = *_mapLimitKeyTable;
        // Listed from Monday to Sunday, so the position found below runs from 0 to 6. With
        // Wednesday and Friday open the loop stops at d = 2; with no open day d stays 0. The order
        // must not change, as the position is handed to SetResetTime.
        const bool days[] = {stage.MON_OPEN, stage.TUE_OPEN, stage.WED_OPEN, stage.THUR_OPEN,
                             stage.FRI_OPEN, stage.SAT_OPEN, stage.SUN_OPEN};
        int32_t d = 0;
        for (int32_t k = 0; k < 7; ++k)
          if (days[k]) {
            d = k;
            break;
          }
        const runtime::DateTime t = inService(Utils::SetResetTime(ePeriodType::WEEKLY, d));
        // A text from the game data that is no format shows as written.
        SetLabel(_txtResetDesc.Get(), TableManager::GetLocalizeString("UI_WEEKLY_LIMIT_NAME", {dayText(t)}));
      } else if (group.MAP_LIMIT_TYPE == eNetMapLimitType::USER_LIMIT_TIME) {
        // The reset day is read from the party dungeon's free-admission setting, so changing that
        // value moves the day shown here as well.
        const int32_t week = values ? values->TryGetInt32("DUNGEON_PARTYDUNGEON_FREE_ADMISSION_RESET_WEEK", 0) : 0;
        const runtime::DateTime t = inService(Utils::SetResetTime(ePeriodType::WEEKLY, week));
        SetLabel(_txtResetDesc.Get(), TableManager::GetLocalizeString("UI_MAP_LIMIT_RESET_TYPE_WEEK",
                                                                      {dayText(t), runtime::Format("{0:00}", {t.Hour()})}));
      }
      break;
    // A daily reset needs no day name, just the hour, padded to two digits: 5 shows as 05.
    case eNetMapLimitTimeResetType::DAY: {
      const runtime::DateTime t = inService(Utils::SetResetTime(ePeriodType::DAILY, 0));
      SetLabel(_txtResetDesc.Get(),
               TableManager::GetLocalizeString("UI_MAP_LIMIT_RESET_TYPE_DAY", {runtime::Format("{0:00}", {t.Hour()})}));
      break;
    }
    // Blanked so that a recycled row does not keep the reset text of a group that had one.
    default: SetLabel(_txtResetDesc.Get(), ""); break;
  }
  SetLabel(_txtTitle.Get(), TableManager::GetLocalizeString(group.LIMIT_MAP_NAME));
  SetLabel(_txtContents.Get(), TableManager::GetLocalizeString(group.LIMIT_MAP_DESC));
  ++_setupSerial;
  // The group's picture and its zone's kind, from the map its first stage's
  // first waypoint leads to.
  if (_mapLimitKeyTable && !_mapLimitKeyTable->WAYPOINT_INDEX.empty()) {
    // Further waypoints are not looked at, so the picture and the zone icon depend on the first
    // one resolving to a map. If either record is missing, the loads below are skipped and an
    // error is logged.
    const int64_t waypointIndex = *_mapLimitKeyTable->WAYPOINT_INDEX.begin();
    std::shared_ptr<tbl::cWaypointTable_Record> waypoint;
    std::shared_ptr<tbl::cMapBasicTable_Record> map;
    if (const auto* t = TableManager::waypointTable()) t->TryGetRecord(tbl::cWaypointTable_Key(waypointIndex), waypoint);
    if (!waypoint) MyDebug::LogError(runtime::Format("!!! Not Find waypointTable : {0}", {waypointIndex}));
    if (waypoint) {
      if (const auto* t = TableManager::mapBasicTable()) t->TryGetRecord(tbl::cMapBasicTable_Key(waypoint->MAP_INDEX), map);
      if (!map) MyDebug::LogError(runtime::Format("!!! Not Find mapBasicTable : {0}", {waypoint->MAP_INDEX}));
    }
    if (waypoint && map) {
      if (!group.LIMIT_MAP_ASSETKEY.empty()) {
        const std::string& key = group.LIMIT_MAP_ASSETKEY.front();
        LoadRowSprite(this, _icon.Get(), _iconKey, key, [&key](UIManagerSprites::SpriteCallback done) {
          UIManagerSprites::LoadSprite(kDungeonAtlas, key, std::move(done), true);
        });
      }
      // These three kinds use the zone icon named by the group's own record; the remaining kinds
      // share the neutral icon.
      const bool marked = map->PK_TYPE == eNetAreaPkType::SAFE || map->PK_TYPE == eNetAreaPkType::FREE_PK ||
                          map->PK_TYPE == eNetAreaPkType::FREE_PK_ALL;
      // This zone is a sprite name and hides the hour offset of the same name declared earlier in
      // the method.
      const std::string zone = marked ? group.LIMIT_MAP_ZONE_ASSETKEY_01.str() : std::string("SPR_Icon_Zone_Neutrality");
      LoadRowSprite(this, _iconZoneType.Get(), _zoneIconKey, zone, [&zone](UIManagerSprites::SpriteCallback done) {
        UIManagerSprites::LoadSprite("UIAtlas_Common_HUD", zone, std::move(done), true);
      });
    }
  }
  for (size_t k = 0; k < _rewardIcons.size(); ++k) {
    // Slots without a name are hidden. With three names for five slots, positions 3 and 4 go dark;
    // an empty name in the middle hides just its own slot. The size test must come first, as it
    // guards the index.
    if (k >= group.MAJOR_DROP_ASSETKEY.size() || group.MAJOR_DROP_ASSETKEY[k].empty()) {
      ui::Show(_rewardIcons[k].Get(), false);
      continue;
    }
    const std::string& name = group.MAJOR_DROP_ASSETKEY[k];
    // The final argument asks for the slot to be shown once its picture is there, since an earlier
    // set-up may have hidden it.
    LoadRowSprite(this, _rewardIcons[k].Get(), _rewardIconKeys[k], name, [&name](UIManagerSprites::SpriteCallback done) {
      UIManagerSprites::LoadAtlasSprite("UIAtlas_Icon_Item", name, std::move(done));
    }, true);
  }
  SetRemainTime();
  // Emptied before the table is consulted, so a missing table leaves the row with no charge items
  // rather than those of its former group.
  _chargeItems.clear();
  if (const auto* functions = TableManager::itemFunctionTable())
    _chargeItems = functions->FindAll([&](const auto& r) {
      return r && r->ITEM_FUNCTION_TYPE == eNetItemFunctionType::LIMIT_MAP_CHARGE &&
             r->ITEM_FUNCTION_VALUE_01 == group.MAP_LIMIT_INDEX;
    });
  if (!_chargeItems.empty()) {
    ui::Show(_iconChargeItem.Get(), true);
    // The icon is that of the first matching item, while the count beside it adds up all of them.
    if (_chargeItems.front())
      LoadItemIconOf(this, _iconChargeItem.Get(), _chargeIconKey, _chargeItems.front()->ITEM_INDEX);
    SetChargeItemCount();
  } else if (_btnUseChargeItem) {
    _btnUseChargeItem->SetIsDisabledState(true);
  }
  if (IsOpen(eContentsType::DUGEON_TIMECHARGE) && _btnUseChargeItem)
    Utils::OpenPopup_DugeonChargeTicket(*_btnUseChargeItem, _tableIndex, nullptr);
}

// Runs from Setup, from the item-refresh handler and after a successful charge, so it works from
// the stored group and index alone. Groups without TIME_ON hide the label.
void UISlot_DemonicListItem::SetRemainTime() {
  if (!_mapLimitTable) return;
  const auto& group = *_mapLimitTable;
  if (!group.TIME_ON) {
    ui::Show(_txtRemainTime.Get(), false);
    return;
  }
  if (group.MAP_LIMIT_TYPE == eNetMapLimitType::WEEKLY_LIMIT || group.MAP_LIMIT_TYPE == eNetMapLimitType::USER_LIMIT_TIME) {
    // Without the server's time the group has its full provision and no
    // charge, so a charge item may still be used on it.
    DataManager* dm = DataManager::inst();
    _limitTimeInfo = dm ? dm->MapLimitTimeInfoOrProvision(_tableIndex, group.RESOURCE_RESET_PROVISION_VALUE)
                        : cMapLimitTimeInfo::New(group.MAP_LIMIT_INDEX, group.RESOURCE_RESET_PROVISION_VALUE, 0);
    SetLabel(_txtRemainTime.Get(), _limitTimeInfo->ToSting());
  } else {
    // Other group types carry no remaining time here: the stored info is dropped and the label
    // stays visible but blank.
    _limitTimeInfo.reset();
    SetLabel(_txtRemainTime.Get(), "");
  }
  ui::Show(_txtRemainTime.Get(), true);
}

// Adds up the owned amounts of the matching items: 2 of one and 3 of another show as x5. A sum
// below 1 also puts the button in its disabled state, which OnClickCharge reads as having nothing
// to use.
void UISlot_DemonicListItem::SetChargeItemCount() {
  DataManager* dm = DataManager::inst();
  int64_t sum = 0;
  for (const auto& item : _chargeItems)
    if (item && dm) sum = runtime::WrapAdd(sum, dm->GetInvenItemTotalCount(item->ITEM_INDEX));
  if (_btnUseChargeItem) _btnUseChargeItem->SetIsDisabledState(sum < 1);
  SetLabel(_textChargeItem.Get(), "x" + runtime::Format("{0:N0}", {sum}));
}

void UISlot_DemonicListItem::OnClickCharge() {
  if (!_mapLimitTable) return;
  // Relies on the state SetChargeItemCount left on the button instead of counting again, so the
  // count has to be refreshed whenever the owned items change.
  if (_btnUseChargeItem && _btnUseChargeItem->IsDisabledState()) {
    Utils::OpenMsg("ERRMSG_HAVE_NOT_LIMIT_MAP_CHARGE");
    return;
  }
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cMapLimitTimeInfo> info;
  if (dm) dm->MapLimitTimeInfoList().TryGetValue(_tableIndex, info);
  // Tested before an item is spent. With a MAX_CHARGE_VALUE of 100, a charged time of 100 is
  // refused and 99 still goes through.
  if (!info || info->ChargeLimitTime >= _mapLimitTable->MAX_CHARGE_VALUE) {
    Utils::OpenMsg(std::string_view("ERRMSG_LIMIT_MAP_MAX_CHARGE"),
                   {TableManager::GetLocalizeString(_mapLimitTable->LIMIT_MAP_NAME)});
    return;
  }
  // One click uses one unit of the first item the player owns, then returns. With amounts of 0 and
  // 2 the first item is skipped and the second is used.
  for (const auto& item : _chargeItems) {
    if (!item || !dm || dm->GetInvenItemTotalCount(item->ITEM_INDEX) <= 0) continue;
    engine::Ref<UISlot_DemonicListItem> self(this);
    // The result arrives later, so the row is tested again before it is touched. Only the time is
    // redrawn here; the item count is redrawn by Setup and the item-refresh handler.
    dm->Check_ItemUse(item->ITEM_INDEX, 1, [self](eNetResultType result) {
      if (self && result == eNetResultType::SUCCESS) self->SetRemainTime();
    }, false);
    return;
  }
}

void UISlot_DemonicListItem::OnClick() {
  // Without a first stage there is no requirement to judge, so the click is ignored without a
  // message.
  if (!_mapLimitKeyTable) return;
  switch (_mapLimitKeyTable->IsRequire()) {
    case eNetMapLimitKeyRequireType::BATTLE_POWER: Utils::OpenMsg("ERRMSG_BATTLE_POWER_LACK"); return;
    case eNetMapLimitKeyRequireType::FAMILY_LEVEL: Utils::OpenMsg("MSG_VEVIRURE_NOT_OPEN"); return;
    case eNetMapLimitKeyRequireType::QUEST:
      Utils::OpenMsg(std::string_view("ERRMSG_DUNGEON_NOT_OPEN"), {QuestTitle(questTable)});
      return;
    default: break;
  }
  DataManager* dm = DataManager::inst();
  if (dm && IsDungeonClosedArea(dm->curMapAreaType())) {
    Utils::OpenMsg("ERRMSG_LIMIT_MAP_NOT_USE");
    return;
  }
  // The mode follows the group's type, not the tab the row sits in. WEEKLY_LIMIT passes NONE, the
  // same mode the weekly tab gives the panel. Map-limit groups are chosen by index alone, hence
  // difficulty NONE.
  if (_mapLimitTable && _parent)
    _parent->SelectedDungeonIndex(_mapLimitTable->MAP_LIMIT_TYPE == eNetMapLimitType::WEEKLY_LIMIT
                                      ? eBountyHuterModeType::NONE
                                      : eBountyHuterModeType::MAP_LIMIT,
                                  _tableIndex, eNetMapDifficulty::NONE);
}

// --- Boss rows -----------------------------------------------------------------

void UISlot_DungeonListItem::DeclareFields(engine::WidgetFields<UISlot_DungeonListItem>& f) {
  using S = UISlot_DungeonListItem;
  f.Field("_icon", &S::_icon);
  f.Field("_title", &S::_title);
  f.Field("_desc", &S::_desc);
  f.Field("_ticketIcon", &S::_ticketIcon);
  f.Field("_ticketValue", &S::_ticketValue);
  f.Field("_Disabled", &S::_Disabled);
  f.Field("_DisabledDesc", &S::_DisabledDesc);
  f.Field("_btn", &S::_btn);
}

void UISlot_DungeonListItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_DungeonListItem> self(this);
  if (_btn)
    _btn->onClick().AddListener([self] {
      if (self) self->OnClick();
    });
}

bool UISlot_DungeonListItem::IsRequireQuest() const { return DungeonQuestCleared(_dungeonTable.get()); }
bool UISlot_DungeonListItem::IsRequireFamilyLevel() const { return DungeonLevelReached(_dungeonTable.get()); }

// Takes one argument, the instance record that FilteringByBoss kept for this dungeon. The text and
// ticket fields are emptied first, and the open branch alone fills the description and ticket
// count.
void UISlot_DungeonListItem::Setup(const engine::AnyArgs& args_) {
  int i = 0;
  _instanceTable = Extensions::ParseParameter<std::shared_ptr<tbl::cInstanceBasicTable_Record>>(args_, i, nullptr);
  _dungeonTable = _instanceTable ? FindInstanceDungeon(_instanceTable->INSTANCE_INDEX, _instanceTable->DIFFICULTY_TYPE)
                                 : nullptr;
  _questTable.reset();
  std::shared_ptr<tbl::cDungeonResourceTable_Record> resource;
  if (_dungeonTable) {
    if (const auto* t = TableManager::dungeonResourceTable())
      t->TryGetRecord(tbl::cDungeonResourceTable_Key(_dungeonTable->RESOURCE_INDEX), resource);
    // A missing resource costs the row its new picture and its description, but does not lock it:
    // the entry conditions come from the dungeon record.
    if (!resource)
      MyDebug::LogError(runtime::Format("UISlot_DungeonListItem.Setup : no dungeon resource {0}",
                                        {_dungeonTable->RESOURCE_INDEX}));
    if (const auto* q = TableManager::questBasicTable())
      q->TryGetRecord(tbl::cQuestBasicTable_Key(_dungeonTable->REQUIRE_QUEST_INDEX_01), _questTable);
  } else if (_instanceTable) {
    // Shown as a row that cannot be entered (its entry checks fail without the
    // record), never with the content of the record it showed before.
    MyDebug::LogError(runtime::Format("UISlot_DungeonListItem.Setup : no dungeon {0} at {1}",
                                      {_instanceTable->INSTANCE_INDEX, EnumNameeNetMapDifficulty(_instanceTable->DIFFICULTY_TYPE)}));
  }
  // Raised even when no dungeon record was found, so a picture still loading for the row's
  // previous record cannot appear on this one.
  ++_setupSerial;
  LoadDungeonIcon(this, _icon.Get(), _iconKey, resource.get());
  // The title comes from the instance record, so a row whose dungeon record is missing still shows
  // its name under the cover.
  SetLabel(_title.Get(), _instanceTable ? TableManager::GetLocalizeString(_instanceTable->TITLE_STRKEY) : "");
  SetLabel(_desc.Get(), "");
  SetLabel(_ticketValue.Get(), "");
  ui::Show(_ticketIcon.Get(), false);
  DataManager* dm = DataManager::inst();
  // The default area is never judged: without a data manager the level test below already fails,
  // so the area test is not reached.
  const eNetAreaType area = dm ? dm->curMapAreaType() : eNetAreaType{};
  if (!IsRequireQuest()) {
    ui::Show(_Disabled.Get(), true);
    SetLabel(_DisabledDesc.Get(),
             TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_NOT_OPEN_TEXT", {QuestTitle(_questTable)}));
  } else if (!IsRequireFamilyLevel()) {
    ui::Show(_Disabled.Get(), true);
    SetLabel(_DisabledDesc.Get(), TableManager::GetLocalizeString("ERRMSG_DUNGEON_NOT_OPEN_LEVEL_TEXT",
                                                                  {_dungeonTable->REQUIRE_LEVEL_MIN}));
  } else if (!IsDungeonClosedArea(area)) {
    ui::Show(_Disabled.Get(), false);
    if (resource) SetLabel(_desc.Get(), TableManager::GetLocalizeString(resource->DESC_STRKEY));
    ui::Show(_ticketIcon.Get(), true);
    LoadItemIconOf(this, _ticketIcon.Get(), _ticketIconKey, _dungeonTable->TICKET_ITEM_INDEX_02);
    const int64_t tickets =
        dm ? dm->GetItemTotalCount(_dungeonTable->TICKET_ITEM_INDEX_02, _dungeonTable->TICKET_ITEM_INDEX_03) : 0;
    SetLabel(_ticketValue.Get(), TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_TICKET",
                                                                 {runtime::Format("{0:N0}", {tickets})}));
  } else {
    ui::Show(_Disabled.Get(), true);
    SetLabel(_DisabledDesc.Get(), TableManager::GetLocalizeString("UI_LIMIT_MAP_NOT_USE_CONTENT"));
  }
}

// Repeats the checks of Setup against the current state. The level message can read _dungeonTable
// because a missing record has already been stopped by the quest test.
void UISlot_DungeonListItem::OnClick() {
  DataManager* dm = DataManager::inst();
  if (!IsRequireQuest()) {
    Utils::OpenMsg(std::string_view("ERRMSG_DUNGEON_NOT_OPEN"), {QuestTitle(_questTable)});
    return;
  }
  if (!IsRequireFamilyLevel()) {
    Utils::OpenMsg(std::string_view("ERRMSG_DUNGEON_NOT_OPEN_LEVEL"), {_dungeonTable->REQUIRE_LEVEL_MIN});
    return;
  }
  if (dm && IsDungeonClosedArea(dm->curMapAreaType())) {
    Utils::OpenMsg("ERRMSG_LIMIT_MAP_NOT_USE");
    return;
  }
  // Boss rows get no list pointer in their arguments, so they look up the open panel and pass it
  // the whole instance record. If the panel is not found the click has no effect.
  if (auto* panel = UIManager::GetWindow<UIPanel_Dungeon>()) panel->SelectedDungeonIndex(_instanceTable);
}

// --- Bounty-hunter and weekly rows ----------------------------------------------

void UISlot_BountyHuterListItem::DeclareFields(engine::WidgetFields<UISlot_BountyHuterListItem>& f) {
  using S = UISlot_BountyHuterListItem;
  // One scroll row holds both a tower row and a map row, each obtained as a widget at its field's
  // path. Setup then shows the one that suits the record.
  f.Field("_vevirure", &S::_vevirure,
          std::function<UISlot_VevirureListItem*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UISlot_VevirureListItem>(path);
              }));
  f.Field("_demonic", &S::_demonic,
          std::function<UISlot_DemonicListItem*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UISlot_DemonicListItem>(path);
              }));
}

// Expects the tab, the record and the owning list. The tab must be read first because it decides
// which type of record follows it.
void UISlot_BountyHuterListItem::Setup(const engine::AnyArgs& args_) {
  int i = 0;
  const TAB tab = Extensions::ParseParameter<TAB>(args_, i, TAB::BOSS);
  if (tab == TAB::WEEKLY_DUNGEON) {
    const auto weekly = Extensions::ParseParameter<std::shared_ptr<tbl::cWeeklyListTable_Record>>(args_, i, nullptr);
    auto* list = Extensions::ParseParameter<UIEntry_DungeonList*>(args_, i, nullptr);
    // Both nested rows are switched on each path: the two tabs share one scroll, so a recycled row
    // may still show the other kind.
    ui::Show(_vevirure.Get(), false);
    ui::Show(_demonic.Get(), true);
    // A missing weekly record passes index 0. The zero is written as int64_t so that the argument
    // has the type the map row's Setup parses.
    if (_demonic) _demonic->Setup(engine::AnyList{weekly ? weekly->MAP_LIMIT_INDEX : int64_t{0}, list});
    return;
  }
  if (tab != TAB::BOUNTY_HUNTER) return;
  const auto row = Extensions::ParseParameter<std::shared_ptr<tbl::cBountyHunterListTable_Record>>(args_, i, nullptr);
  auto* list = Extensions::ParseParameter<UIEntry_DungeonList*>(args_, i, nullptr);
  if (!row) return;
  if (row->MODE == eBountyHuterModeType::VEVIRURE) {
    std::map<eNetMapDifficulty, std::shared_ptr<tbl::cInstanceBasicTable_Record>> byDifficulty;
    // Integer division drops the last four digits, which leaves the number shared by a tower's
    // records. A TABLE_INDEX of 120001 gives 12, so instance indexes from 120000 to 129999 are
    // gathered.
    const int64_t tower = row->TABLE_INDEX / 10000;
    for (const auto& r : InTableOrder(TableManager::instanceBasicTable()))
      if (r->INSTANCE_TYPE == eInstanceType::VEVIRURE && r->INSTANCE_INDEX / 10000 == tower)
        byDifficulty.emplace(r->DIFFICULTY_TYPE, r);
    ui::Show(_demonic.Get(), false);
    ui::Show(_vevirure.Get(), true);
    if (_vevirure) _vevirure->Setup(engine::AnyList{byDifficulty, list});
  } else {
    // In modes other than VEVIRURE, TABLE_INDEX is the index of a map-limit group and goes to the
    // map row as it is.
    ui::Show(_vevirure.Get(), false);
    ui::Show(_demonic.Get(), true);
    if (_demonic) _demonic->Setup(engine::AnyList{row->TABLE_INDEX, list});
  }
}

// --- The list ---------------------------------------------------------------------

void UIEntry_DungeonList::DeclareFields(engine::WidgetFields<UIEntry_DungeonList>& f) {
  using L = UIEntry_DungeonList;
  f.Field("_tglFilters", &L::_tglFilters);
  f.Field("_iconMarks", &L::_iconMarks);
  f.Field("_freeCount", &L::_freeCount);
  f.Field("_notPlay", &L::_notPlay);
  f.Field("_notPlayDesc", &L::_notPlayDesc);
  LoopListField(f, "_bossScorll", &L::_bossScorll,
                {"UISlot_DungeonListItem", {900.0f, 400.0f}, LoopScrollRectDirection::Horizontal});
  LoopListField(f, "_bountyHunterScorll", &L::_bountyHunterScorll,
                {"UISlot_BountyHuterListItem", {900.0f, 400.0f}, LoopScrollRectDirection::Horizontal});
  f.Field("_btnDailyChars", &L::_btnDailyChars);
}

void UIEntry_DungeonList::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_DungeonList> self(this);
  const auto onTab = [&](TAB tab, void (UIEntry_DungeonList::*fill)()) {
    // The tab's number is the toggle's position, so the order of TAB_TYPE and of _tglFilters must
    // agree. Code that writes index 2 means the weekly toggle.
    auto& toggle = _tglFilters[static_cast<size_t>(tab)];
    if (toggle)
      toggle->onValueChanged().AddListener([self, fill](bool on) {
        if (self && on) (self.Get()->*fill)();
      });
  };
  onTab(TAB::BOSS, &UIEntry_DungeonList::FilteringByBoss);
  onTab(TAB::BOUNTY_HUNTER, &UIEntry_DungeonList::FilteringByBountyHunter);
  if (IsOpen(eContentsType::DAILYDUNGEON))
    onTab(TAB::WEEKLY_DUNGEON, &UIEntry_DungeonList::FilteringByWeeklyDungeon);
  else
    ui::Show(_tglFilters[2].Get(), false);
  if (_btnDailyChars)
    _btnDailyChars->onClick().AddListener([] { UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_DungeonDaily", Arvelin::UIPopup::StaticType()), std::nullopt); });
}

// Expects the panel and, when at least three arguments are given, the tab to open as the second.
// With fewer, the tab used last is filled again.
void UIEntry_DungeonList::Setup(const engine::AnyArgs& args_) {
  int i = 0;
  _parent = Extensions::ParseParameter<UIPanel_Dungeon*>(args_, i, nullptr);
  if (args_ && args_->size() >= 3) {
    _lastSelectedFilter = Extensions::ParseParameter<TAB>(args_, i, TAB::BOSS);
    auto& toggle = _tglFilters[static_cast<size_t>(_lastSelectedFilter)];
    if (toggle && !toggle->isOn()) {
      // SetIsOn notifies the listener bound in Awake, which fills the tab. Carrying on from here
      // would fill it a second time.
      toggle->SetIsOn(true);
      return;
    }
  }
  const bool daily = IsOpen(eContentsType::DAILYDUNGEON);
  ui::Show(_tglFilters[2].Get(), daily);
  ui::Show(_btnDailyChars.Get(), _lastSelectedFilter == TAB::WEEKLY_DUNGEON);
  // Set without notifying, because the switch below calls the filter itself. This is also the path
  // for a requested tab whose toggle is already on, where no change would be reported.
  if (auto& toggle = _tglFilters[static_cast<size_t>(_lastSelectedFilter)]) toggle->SetIsOnWithoutNotify(true);
  switch (_lastSelectedFilter) {
    case TAB::BOSS: FilteringByBoss(); break;
    case TAB::BOUNTY_HUNTER: FilteringByBountyHunter(); break;
    case TAB::WEEKLY_DUNGEON: FilteringByWeeklyDungeon(); break;
  }
}

// Builds one row per boss dungeon at its lowest difficulty and, in the same pass, finds out
// whether the player could enter at least one, which the free-ticket mark needs.
void UIEntry_DungeonList::FilteringByBoss() {
  DataManager* dm = DataManager::inst();
  std::vector<std::shared_ptr<tbl::cInstanceBasicTable_Record>> kept;
  bool enterable = false;
  // The mark uses a narrower test than the rows do: ZONE_LIMIT alone clears it, while
  // IsDungeonClosedArea also names the instance areas.
  const bool closedArea = dm && dm->curMapAreaType() == eNetAreaType::ZONE_LIMIT;
  for (const auto& r : InTableOrder(TableManager::instanceBasicTable())) {
    if (r->INSTANCE_TYPE != eInstanceType::BOSS) continue;
    // A lower difficulty replaces the kept record in place, so the order follows the first
    // appearance. Dungeon 7 at difficulty 2, dungeon 8 at 1, then dungeon 7 at 1 gives 7 at 1
    // followed by 8 at 1.
    auto at = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k->INSTANCE_INDEX == r->INSTANCE_INDEX; });
    if (at == kept.end())
      kept.push_back(r);
    else if (r->DIFFICULTY_TYPE < (*at)->DIFFICULTY_TYPE)
      *at = r;
    // Looks at each difficulty, including those not kept as rows, until one passes. The first
    // success settles it and spares the remaining lookups.
    if (!enterable && dm && !closedArea)
      if (const auto d = FindInstanceDungeon(r->INSTANCE_INDEX, r->DIFFICULTY_TYPE))
        enterable = (d->REQUIRE_QUEST_INDEX_01 < 1 || dm->IsHasClearQuest(d->REQUIRE_QUEST_INDEX_01)) &&
                    d->REQUIRE_LEVEL_MIN <= dm->FamilyLevel();
  }
  // With no boss dungeon the weekly tab is filled instead. It records itself as the last tab,
  // which is why BOSS is stored only after this test.
  if (kept.empty()) {
    FilteringByWeeklyDungeon();
    return;
  }
  _lastSelectedFilter = TAB::BOSS;
  if (_parent) _parent->UpdateUICurrency();
  ui::Show(_bountyHunterScorll.Get(), false);
  ui::Show(_btnDailyChars.Get(), false);
  ui::Show(_bossScorll.Get(), true);
  if (_bossScorll) {
    std::vector<engine::AnyList> rows;
    for (const auto& r : kept) rows.push_back(engine::AnyList{r});
    _bossScorll->InitItemSetupArguments(rows);
  }
  const auto first = FindInstanceDungeon(kept.front()->INSTANCE_INDEX, kept.front()->DIFFICULTY_TYPE);
  if (!first) {
    // The table data promises the record: without it there is no ticket to count.
    MyDebug::LogError(runtime::Format("UIEntry_DungeonList.FilteringByBoss : no dungeon {0} at {1}",
                                      {kept.front()->INSTANCE_INDEX, EnumNameeNetMapDifficulty(kept.front()->DIFFICULTY_TYPE)}));
    ui::Show(_iconMarks[0].Get(), false);
    return;
  }
  // Both stay 0 when there is no data manager or the ticket item is not found, so the label reads
  // as none and the mark stays hidden.
  int64_t count = 0, max = 0;
  if (dm)
    if (const auto item = dm->inventoryData().GetNonInvenItem(first->TICKET_ITEM_INDEX_01)) {
      count = item->GetCount();
      max = item->GetMaxCount();
    }
  // The mark needs both a dungeon the player may enter and a free ticket left. The ticket is that
  // of the first row's dungeon and stands for the whole tab.
  ui::Show(_iconMarks[0].Get(), enterable && count > 0);
  SetLabel(_freeCount.Get(), TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_FREE_ADMISSION_01",
                                                             {CappedCount(count), CappedCount(max)}));
  UpdatePlayHours();
}

// Covers the boss tab with a notice outside play hours; the other two tabs hide that notice
// themselves. The settings are compared in UTC and converted to local time only for display.
void UIEntry_DungeonList::UpdatePlayHours() {
  const auto* values = TableManager::systemValueTable();
  const std::string startText = values ? values->TryGetString("DUNGEON_PARTYDUNGEON_PLAY_START_HOURS", "") : "";
  const std::string endText = values ? values->TryGetString("DUNGEON_PARTYDUNGEON_PLAY_END_HOURS", "") : "";
  const auto start = Utils::ReadTimeOfDay(startText);
  const auto end = Utils::ReadTimeOfDay(endText);
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  // Values that do not read as times of day keep the dungeons open.
  const bool closed = start && end && IsOutsidePlayHours(now.TimeOfDay(), *start, *end);
  // A window that never closes (START at or before END) or values that do
  // not read are said once per table load, not on every tab fill.
  static const void* saidFor = nullptr;
  // The text is remembered as well as the table's address, because a reloaded table may land at
  // the same address with different values. Being static, both are shared by all instances of the
  // list.
  static std::string saidText;
  const bool neverCloses = start && end && !(*end < *start);
  // Two empty settings mean no hours were given and are not reported. One empty beside a filled
  // one is, as is text that cannot be read.
  const bool unreadable = (!start || !end) && !(startText.empty() && endText.empty());
  if ((neverCloses || unreadable) && (saidFor != values || saidText != startText + "|" + endText)) {
    saidFor = values;
    saidText = startText + "|" + endText;
    MyDebug::LogError(runtime::Format(neverCloses ? "UIEntry_DungeonList : play hours {0} to {1} never close the dungeons"
                                                  : "UIEntry_DungeonList : play hours \"{0}\" to \"{1}\" do not read",
                                      {startText, endText}));
  }
  ui::Show(_notPlay.Get(), closed);
  // closed can be true only if both times were read, so the dereferences below always have values.
  if (!closed) return;
  const auto local = [&](runtime::TimeSpan at) {
    // The time of day is put on today's UTC date and marked as UTC, since the conversion to local
    // time depends on that mark. For a player at UTC+9, 15:00 shows as 00:00:00.
    const runtime::DateTime utc = runtime::DateTime::SpecifyKind(now.Date() + at, runtime::DateTimeKind::Utc);
    // The long time pattern of the invariant culture.
    return utc.ToLocalTime().ToString("HH:mm:ss");
  };
  SetLabel(_notPlayDesc.Get(),
           TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_NOT_PLAY_HOURS", {local(*start), local(*end)}));
}

// Hands the panel this tab's mode with index 0; a row's click supplies the real index later. Then
// it switches from the boss scroll to the shared one and fills it in table order.
void UIEntry_DungeonList::FilteringByBountyHunter() {
  _lastSelectedFilter = TAB::BOUNTY_HUNTER;
  if (_parent) {
    _parent->SetSelected(eBountyHuterModeType::VEVIRURE, 0, eNetMapDifficulty::NONE);
    _parent->UpdateUICurrency();
  }
  ui::Show(_bossScorll.Get(), false);
  ui::Show(_btnDailyChars.Get(), false);
  ui::Show(_notPlay.Get(), false);
  ui::Show(_bountyHunterScorll.Get(), true);
  if (!_bountyHunterScorll) return;
  std::vector<engine::AnyList> rows;
  // The tab leads each argument list because the shared scroll's rows use it to tell the two
  // record types apart. The list passes itself as a plain pointer, so it must outlive the rows'
  // use of it.
  for (const auto& r : InTableOrder(TableManager::bountyHunterListTable()))
    rows.push_back(engine::AnyList{TAB::BOUNTY_HUNTER, r, this});
  _bountyHunterScorll->InitItemSetupArguments(rows);
}

// Reached from its toggle, from Setup and as the fallback of an empty boss tab, so it sets the
// visibility of both scrolls, the notice and the daily button itself instead of relying on what
// was shown before.
void UIEntry_DungeonList::FilteringByWeeklyDungeon() {
  _lastSelectedFilter = TAB::WEEKLY_DUNGEON;
  if (_parent) {
    _parent->SetSelected(eBountyHuterModeType::NONE, 0, eNetMapDifficulty::NONE);
    _parent->UpdateUICurrency();
  }
  ui::Show(_btnDailyChars.Get(), true);
  ui::Show(_bossScorll.Get(), false);
  ui::Show(_notPlay.Get(), false);
  ui::Show(_bountyHunterScorll.Get(), true);
  if (!_bountyHunterScorll) return;
  std::vector<engine::AnyList> rows;
  for (const auto& r : InTableOrder(TableManager::weeklyListTable()))
    rows.push_back(engine::AnyList{TAB::WEEKLY_DUNGEON, r, this});
  _bountyHunterScorll->InitItemSetupArguments(rows);
}

// Lets the tower and map rows know just the list. Without a panel the choice is dropped.
void UIEntry_DungeonList::SelectedDungeonIndex(eBountyHuterModeType mode, int64_t tableIndex,
                                               eNetMapDifficulty difficulty) {
  if (_parent) _parent->SelectedDungeonIndex(mode, tableIndex, difficulty);
}

// Releases the dungeon atlas alone; the HUD and item atlases that the rows also draw from are not
// released here.
void UIEntry_DungeonList::Close() { UIManager::ReleaseAsset(kDungeonAtlas, true); }

// A row of the horizontal lists: its button covers the row.
template <class TRow>
void RegisterDungeonRow(float width) {
  // The first function sizes the row before its fields exist, the second adjusts the finished row.
  engine::Templates::RegisterDefault<TRow>(
      [width](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({width, 380.0f});
        // The size is given again as a preferred size, because a layout group sizes its children
        // by their layout elements.
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = width;
        le->preferredHeight = 380.0f;
      },
      [](engine::TemplateContext&, TRow& row) {
        // The requires test lets a row type without a _btn member use the same helper: the
        // stretching is then compiled out. A button that is null at run time is skipped too.
        if constexpr (requires { row._btn; })
          if (auto* rt = row._btn ? engine::EnsureRectTransform(row._btn->gameObject()) : nullptr) rt->StretchToParent();
      });
}

// Registers the two row types that the list's scroll fields name. Tower and map rows are not
// registered here, as they sit inside the bounty-hunter row.
void RegisterDungeonListTemplates() {
  RegisterDungeonRow<UISlot_DungeonListItem>(280.0f);
  RegisterDungeonRow<UISlot_BountyHuterListItem>(280.0f);
}

}  // namespace VORN
