// A docked ship's destinations and the destination cell the ship screens
// share.
#include <algorithm>

#include "engine/ui/Templates.h"
#include "runtime/IntroSort.h"
#include "runtime/Format.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cDestinationTable.h"
#include "tables/gen/cTradeShipConditionTypeTable.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/guild/GuildTrade.h"
#include "ui/screens/guild/GuildTradeRules.h"
#include "ui/screens/guild/GuildTradeShared.h"

namespace VORN {

using namespace guildtrade;

namespace {

// Fills the list of destinations for one ship and draws each destination as a cell, which on its
// own also serves other ship screens. The list view asks the guild data for the day's remaining
// departures and builds its rows only when the answer arrives. Each row carries the destination,
// the ship and an action, so a confirm press in a cell runs back to the list view, which checks
// the departures left and asks the player before it sends the request. A cell takes its conditions
// and remaining departures from the guild data, and its names, pictures and rewards from the
// tables. The action lives only while the cell is enabled, so a cell must be set up again after it
// was disabled.
constexpr int64_t kSilverItemIndex = 210;

}  // namespace

// ---- The destination list ---------------------------------------------------------

void UIEntry_GuildTradeField::DeclareFields(engine::WidgetFields<UIEntry_GuildTradeField>& f) {
  using L = UIEntry_GuildTradeField;
  f.Field("_btnBack", &L::_btnBack);
  f.Field("_txtError", &L::_txtError);
  LoopListField(f, "_scroll", &L::_scroll, {"UISlot_GuildTradeField", {1200, 600}});
}

void UIEntry_GuildTradeField::Awake() {
  Arvelin::UIEntry::Awake();
  if (_btnBack) _btnBack->onClick().AddListener([] { TradeSwitchView(UIEntry_GuildTrade::eCategoryChange::PIER, nullptr); });
}

// The list stays hidden behind the error text until the departure counts arrive. Without a guild
// the method stops there and the error text remains.
void UIEntry_GuildTradeField::Setup(const engine::AnyArgs& args_) {
  TradeShipPtr ship;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(ship);
  std::vector<TradeDestinationPtr> destinations;
  detail::ForEachRow(TableManager::destinationTable(), [&](const auto& row) {
    if (row) destinations.push_back(row);
  });
  TradeShow(_scroll.Get(), false);
  TradeShow(_txtError.Get(), true);
  cGuildData* g = TradeGuild();
  if (!g) return;
  engine::Ref<UIEntry_GuildTradeField> self(this);
  // The reply can come after this view is gone, so the callback tests its reference before it
  // touches a widget. It holds its own copies of the ship and the destination list.
  g->SendPkt_GuildDestinationChanceInfo([self, ship, destinations] {
    if (!self) return;
    TradeShow(self->_scroll.Get(), true);
    TradeShow(self->_txtError.Get(), false);
    UISlot_GuildTradeField::DestinationAction go = [self](TradeShipPtr s, TradeDestinationPtr d) {
      if (self) self->GotoField(s, d);
    };
    std::vector<engine::AnyList> rows;
    rows.reserve(destinations.size());
    // The order must match what the cell's Setup reads by position. The empty ship action only
    // fills position 2 so that the destination action lands at position 3; being empty, it is
    // skipped when the button is pressed.
    for (const auto& d : destinations)
      rows.push_back(engine::AnyList{engine::Any(d), engine::Any(ship), engine::Any(UISlot_GuildTradeField::ShipAction{}),
                                     engine::Any(go)});
    if (self->_scroll) self->_scroll->InitItemSetupArguments(rows);
  });
}

// The day's count is read at the press, not when the row was built. A destination with no count
// does nothing, a count of 0 shows the message, and a count of 1 or more goes on to the question.
void UIEntry_GuildTradeField::GotoField(const TradeShipPtr& ship, const TradeDestinationPtr& destination) {
  cGuildData* g = TradeGuild();
  if (!g || !destination) return;
  const int32_t* left = g->GuildDestinationLimitChance().Find(destination->DESTINATION_INDEX);
  if (!left) return;
  if (*left < 1) {
    Utils::OpenMsg("GUILD_TRADE_SHIP_DAY_COUNT_END");
    return;
  }
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TableManager::GetLocalizeString("UI_OPTION_NOTIFICATION_NOTIFICATION_TITLE");
  params->contents = TableManager::GetLocalizeString(
      "GUILD_TRADE_SET_DESTINATION", {TableManager::GetLocalizeString(destination->DESTINATION_NAME.str())});
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON"), TableManager::GetLocalizeString("UI_OK_BUTTON")};
  // Either button closes the dialog, and only the right one, labelled OK, sends the request. The
  // guild is looked up again because it may have gone while the dialog was open; the captured
  // pointers keep the ship and the destination alive until then.
  params->onClickAction = [ship, destination](eDialogButtonType button) {
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (button != eDialogButtonType::RightButton) return;
    if (cGuildData* guild = TradeGuild()) guild->SendPkt_RegistGuildExpedition(ship, destination);
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// ---- The destination cell ---------------------------------------------------------

void UISlot_GuildTradeField::DeclareFields(engine::WidgetFields<UISlot_GuildTradeField>& f) {
  using C = UISlot_GuildTradeField;
  f.Field("_imgField", &C::_imgField);
  f.Field("_txtZoneName", &C::_txtZoneName);
  f.Field("_txtTime", &C::_txtTime);
  f.Field("_imgStars", &C::_imgStars);
  LoopListField(f, "_rewardScroll", &C::_rewardScroll, {"UISlot_ItemIcon", {400, 120}});
  f.Field("_btnConfirm", &C::_btnConfirm);
  f.Field("_btnCharInfo", &C::_btnCharInfo);
  f.Field("_sldStability", &C::_sldStability);
  f.Field("_sldStability/_txtStability", &C::_txtStability);
  f.Field("_txtLimit", &C::_txtLimit);
}

void UISlot_GuildTradeField::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildTradeField> self(this);
  if (_btnConfirm) _btnConfirm->onClick().AddListener([self] {
    if (self) self->OnClickConfirm();
  });
  // The index is captured by value, so each button keeps the number of its own condition after the
  // loop has ended.
  for (size_t i = 0; i < _btnCharInfo.size(); ++i)
    if (_btnCharInfo[i]) _btnCharInfo[i]->onClick().AddListener([self, i] {
      if (self) self->OnClickCharInfo(i);
    });
}

// Dropping the actions also drops whatever they captured, such as the reference to the list view.
// A press on the cell has no effect from here until Setup supplies an action again.
void UISlot_GuildTradeField::OnDisable() {
  _clickAct = nullptr;
  _setDestinationAct = nullptr;
  Arvelin::UISlot::OnDisable();
}

void UISlot_GuildTradeField::OnDestroy() {
  _clickAct = nullptr;
  _setDestinationAct = nullptr;
  Arvelin::UISlot::OnDestroy();
}

// Loop lists reuse cells, so the ship, the ship action and the destination are cleared before the
// arguments are read. A shorter argument list then can't leave those of the previous row in place.
void UISlot_GuildTradeField::Setup(const engine::AnyArgs& args_) {
  const size_t n = args_ ? args_->size() : 0;
  _shipData = nullptr;
  _clickAct = nullptr;
  if (n > 1) (*args_)[1].TryGet(_shipData);
  if (n > 2) (*args_)[2].TryGet(_clickAct);
  if (_shipData && _btnConfirm) {
    const bool aboard = _shipData->_otherChars.ContainsKey(TradeOwnFamily());
    switch (_shipData->_state) {
      case eNetTradeShipStatusType::WAIT_BOARDING:
      // While the ship waits for boarding or has completed its voyage, the button works only for a
      // family that is not aboard. OnClickConfirm makes the same test again, since the passengers
      // can change after this was drawn.
      case eNetTradeShipStatusType::COMPLETE: _btnConfirm->SetInteractable(!aboard); break;
      case eNetTradeShipStatusType::SAILING: _btnConfirm->SetInteractable(false); break;
      default: break;
    }
  }
  if (n > 3) {
    _setDestinationAct = nullptr;
    (*args_)[3].TryGet(_setDestinationAct);
  }
  _destinationData = nullptr;
  if (n > 0) (*args_)[0].TryGet(_destinationData);
  TradeStars(_imgStars, _shipData ? _shipData->_grade : 0);
  std::vector<engine::AnyList> rewards;
  if (_destinationData) {
    const auto& d = *_destinationData;
    TradeText(_txtTime.Get(), TravelTimeText(d.EXPEDITION_TIME));
    TradeText(_txtZoneName.Get(), TableManager::GetLocalizeString(d.DESTINATION_NAME.str()));
    // Loads of the previous destination must stop first, or a late picture could land in a cell
    // that now shows another one. This also has to come before SetConditionUI, which adds its icon
    // loads to the same list.
    TradeStopLoads(*this, _loads);
    if (_imgField) {
      engine::Ref<engine::Image> portrait = _imgField;
      _loads.push_back(UIManagerSprites::LoadExpeditionPortrait(d.DESTINATION_ASSETKEY.str(), [portrait](engine::Sprite* s) {
        if (portrait && s) portrait->SetSprite(s);
      }));
    }
    // Two reward rows are built: silver with its amount as the item count, then the random item
    // with a count of 1.
    rewards.push_back(engine::AnyList{engine::Any(std::make_shared<cItemData>(kSilverItemIndex, int64_t{d.SILVER_VALUE}))});
    rewards.push_back(engine::AnyList{engine::Any(std::make_shared<cItemData>(d.RANDOM_ITEM_INDEX, int64_t{1}))});
    const cGuildData* g = TradeGuild();
    // A missing guild or a destination without a count reads as 0 left. With 2 departures left of
    // 3 a day, the text receives 2 and 3.
    const int32_t* left = g ? g->GuildDestinationLimitChance().Find(d.DESTINATION_INDEX) : nullptr;
    TradeText(_txtLimit.Get(),
            TableManager::GetLocalizeString("GUILD_TRADE_SHIP_DAY_NOT_COUNT", {left ? *left : 0, d.EXPEDITION_DAY_COUNT}));
  }
  // This runs without a destination too; the empty list then clears the rewards of the row shown
  // before.
  if (_rewardScroll) _rewardScroll->InitItemSetupArguments(rewards);
  SetStabilityUI(nullptr);
  SetConditionUI();
}

// Null means no destination, no guild or no conditions for this destination, and each caller
// handles it. Callers look the list up again for each use instead of keeping the pointer.
const std::vector<int64_t>* UISlot_GuildTradeField::Conditions() const {
  const cGuildData* g = TradeGuild();
  if (!_destinationData || !g) return nullptr;
  return g->GuildTradeConditions().Find(_destinationData->DESTINATION_INDEX);
}

// Does nothing without a ship, since the passengers come from it. With 3 reached of 5 needed, the
// bar gets a maximum of 5 and a value of 3, and the text reads 3/5.
void UISlot_GuildTradeField::SetStabilityUI(const std::vector<uint64_t>* picked) {
  if (!_sldStability || !_shipData) return;
  // A lasting empty list lets the choice below yield a reference in both cases, so the conditions
  // are not copied.
  static const std::vector<int64_t> kNone;
  const std::vector<int64_t>* conditions = Conditions();
  const Stability s = ComputeStability(conditions ? *conditions : kNone, *_shipData, TradeOwnFamily(), picked);
  _sldStability->SetMaxValue(static_cast<float>(s.need));
  _sldStability->SetValue(static_cast<float>(s.have));
  TradeText(_txtStability.Get(), runtime::Format("{0}/{1}", {s.have, s.need}));
}

void UISlot_GuildTradeField::SetConditionUI() {
  if (!_destinationData) return;
  const std::vector<int64_t>* conditions = Conditions();
  const size_t count = conditions ? conditions->size() : 0;
  // The cell has a fixed number of condition parts, and those past the end of the list are hidden.
  // With two conditions, parts 0 and 1 show and part 2 is hidden. The index is tested before the
  // list is read, which also covers a null list, as its count is 0.
  for (size_t i = 0; i < _conditions.size(); ++i) {
    auto& c = _conditions[i];
    const auto record = i < count ? detail::Row(TableManager::tradeShipConditionTypeTable(),
                                                cTradeShipConditionTypeTable::Key((*conditions)[i]))
                                  : nullptr;
    const bool shown = i < count;
    TradeShow(c._imgIcon.Get(), shown);
    TradeShow(c._txtJobName.Get(), shown);
    TradeShow(c._btnCharView.Get(), shown);
    if (!record) continue;
    TradeText(c._txtJobName.Get(), TableManager::GetLocalizeString(record->NAME_STRKEY.str()));
    if (c._imgIcon) {
      engine::Ref<engine::Image> icon = c._imgIcon;
      _loads.push_back(UIManagerSprites::LoadExpeditionIcon(record->ICON_IMAGE_ASSETKEY.str(), [icon](engine::Sprite* s) {
        if (icon && s) icon->SetSprite(s);
      }));
    }
  }
}

void UISlot_GuildTradeField::OnClickConfirm() {
  if (!_shipData || _shipData->_otherChars.ContainsKey(TradeOwnFamily())) return;
  if (_clickAct) {
    // The action is copied before the call because it may disable or set up this cell again, which
    // would clear the member while it is still running.
    auto act = _clickAct;
    act(_shipData);
  }
  if (_setDestinationAct) {
    auto act = _setDestinationAct;
    act(_shipData, _destinationData);
  }
}

int32_t UISlot_GuildTradeField::IsFitConditionCount(const tbl::cCharacterBasicTable_Record& hero,
                                                    const std::vector<int64_t>& conditions) {
  return FitConditionCount(hero, conditions);
}

// Without a data manager no hero counts as owned, and without a guild none counts as aboard. Take
// hero 7 owned and ashore, hero 12 owned and aboard, and hero 30 not owned: the order is 7, 12,
// 30. The index decides only when both earlier tests tie.
bool UISlot_GuildTradeField::CompareChars(const tbl::cCharacterBasicTable_Record& a,
                                          const tbl::cCharacterBasicTable_Record& b) {
  DataManager* dm = DataManager::inst();
  const cGuildData* g = TradeGuild();
  const bool ownA = dm && dm->HasCharacter(a.CHARACTER_INDEX);
  const bool ownB = dm && dm->HasCharacter(b.CHARACTER_INDEX);
  if (ownA != ownB) return ownA;
  const bool aboardA = g && g->IsBoardingTradeChar(a.CHARACTER_INDEX);
  const bool aboardB = g && g->IsBoardingTradeChar(b.CHARACTER_INDEX);
  if (aboardA != aboardB) return !aboardA;
  return a.CHARACTER_INDEX > b.CHARACTER_INDEX;
}

std::vector<std::shared_ptr<tbl::cCharacterBasicTable_Record>> UISlot_GuildTradeField::FindChars(
    const tbl::cTradeShipConditionTypeTable_Record& condition) {
  // The list holds this one condition, so a fit count above 0 means that the hero meets it.
  const std::vector<int64_t> one{condition.CONDITION_TYPE_INDEX};
  const auto& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  std::vector<std::shared_ptr<tbl::cCharacterBasicTable_Record>> found;
  detail::ForEachRow(TableManager::characterBasicTable(), [&](const auto& row) {
    if (!row || std::find(hidden.begin(), hidden.end(), row->CHARACTER_INDEX) != hidden.end()) return;
    if (FitConditionCount(*row, one) > 0) found.push_back(row);
  });
  // The runtime's unstable sort: equal heroes keep no defined order.
  runtime::IntroSort(std::span(found), [](const auto& a, const auto& b) -> int {
    // The sort wants a three-way result, so the order is asked in both directions. It gives 0 only
    // when neither hero goes first, which needs equal indexes.
    if (CompareChars(*a, *b)) return -1;
    if (CompareChars(*b, *a)) return 1;
    return 0;
  });
  return found;
}

void UISlot_GuildTradeField::OnClickCharInfo(size_t i) {
  const std::vector<int64_t>* conditions = Conditions();
  // There can be more buttons than conditions, so the index is checked before the list is read.
  if (!conditions || i >= conditions->size()) return;
  const auto record = detail::Row(TableManager::tradeShipConditionTypeTable(),
                                  cTradeShipConditionTypeTable::Key((*conditions)[i]));
  if (!record) return;
  std::vector<engine::AnyList> rows;
  for (const auto& hero : FindChars(*record)) {
    // The popup's cells take hero data rather than table rows, so each row is wrapped in a fresh
    // object with uid 0 and level 1. That way heroes the player doesn't own can be listed too.
    auto data = cCharacterData::New();
    data->SetUid(0);
    data->SetLevel(1);
    data->SetTableIndex(hero->CHARACTER_INDEX);
    rows.push_back(engine::AnyList{engine::Any(data)});
  }
  UIManager::OpenWindow<UIPopup_Common_UISlot>(
      engine::AnyList{engine::Any(UIPopup_Common_UISlot::eSlotType::GUILDTRADE_CHAR),
                      engine::Any(TableManager::GetLocalizeString(record->NAME_STRKEY.str())), engine::Any(rows)});
}

}  // namespace VORN
