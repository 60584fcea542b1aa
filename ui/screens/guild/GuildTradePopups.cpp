// The trade tab's popups: a ship's information (and docking it at a pier)
// and the heroes a member puts aboard.
#include <algorithm>
#include "engine/OpenShape.h"

#include "engine/ui/Templates.h"
#include "messages/common/TradeShipRecords_records.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cDestinationTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cTradeShipBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/guild/GuildTrade.h"
#include "ui/screens/guild/GuildTradeRules.h"
#include "ui/screens/guild/GuildTradeShared.h"

namespace VORN {

using namespace guildtrade;

// ---- The ship information popup ---------------------------------------------------

void UIPopup_GuildShip::DeclareFields(engine::WidgetFields<UIPopup_GuildShip>& f) {
  using P = UIPopup_GuildShip;
  // Ties each member to the widget of the same name. Every handler below tests its widget before
  // use, so a layout that lacks one simply loses that part of the popup.
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnEnter", &P::_btnEnter);
  f.Field("_btnUpGrade", &P::_btnUpGrade);
  f.Field("_imgBG", &P::_imgBG);
  f.Field("_imgShip", &P::_imgShip);
  f.Field("_txtShipName", &P::_txtShipName);
  f.Field("_txtdetailTitle", &P::_txtdetailTitle);
  f.Field("_txtdetail", &P::_txtdetail);
  f.Field("_txtdetail2", &P::_txtdetail2);
  f.Field("_txtdetail3", &P::_txtdetail3);
  f.Field("_txtdetail4", &P::_txtdetail4);
  f.Field("_txtDurability", &P::_txtDurability);
  f.Field("_sldDurability", &P::_sldDurability);
}

// The listeners are attached once here. The enter listener holds a Ref to the popup and tests it
// on the click, while closing needs no instance because it goes through UIManager by type.
void UIPopup_GuildShip::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildShip> self(this);
  if (_btnClose) _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_GuildShip>(false); });
  if (_btnEnter) _btnEnter->onClick().AddListener([self] {
    if (self) self->OnClickEnter();
  });
}

void UIPopup_GuildShip::OnDestroy() {
  // The docking callback may hold references to the screen that opened the popup, so it is dropped
  // before the base class tears down.
  _act = nullptr;
  Arvelin::UIPopup::OnDestroy();
}

VORN_OPEN_SHAPE(UIPopup_GuildShip, Opt<std::shared_ptr<cItemData>>, Opt<TradeSlotPtr>, Opt<std::function<void()>>)
void UIPopup_GuildShip::Open(engine::AnyArgs args_) {
  // Arguments are, in order, the ship's item, the pier slot and the callback for docking; later
  // ones may be left out. With the item alone the popup only informs, since SetUI offers the enter
  // button only when slot and callback are both there.
  Arvelin::UIPopup::Open(args_);
  // All three members are emptied first, because TryGet may leave them as they were. Otherwise a
  // popup opened without a slot could still dock at the pier of the previous opening.
  _itemData = nullptr;
  _registSlotData = nullptr;
  _act = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_itemData);
  if (args_ && args_->size() > 1) {
    (*args_)[1].TryGet(_registSlotData);
    if (args_->size() > 2) (*args_)[2].TryGet(_act);
  }
  // The item and the owned ship are matched by uid. When the guild has no ship with that uid,
  // `ship` stays null and SetUI describes the item from the tables instead.
  TradeShipPtr ship;
  if (const cGuildData* g = TradeGuild(); g && _itemData)
    for (const auto& owned : g->HaveShipList())
      if (owned && owned->_uid == _itemData->Uid()) {
        ship = owned;
        break;
      }
  SetUI(ship);
}

// Fills what depends only on the table record, so an owned ship and a mere item share it.
// Durability is left to SetUI, because only an owned ship has a current value.
void UIPopup_GuildShip::ShowRecord(const tbl::cTradeShipBasicTable_Record& record) {
  // Loads of an earlier record are stopped first, so that a sprite arriving late cannot replace
  // the picture of the ship now shown.
  TradeStopLoads(*this, _loads);
  TradeLoadAsset(*this, _loads, record.BACK_ASSETKEY_01.str(), _imgBG.Get());
  TradeLoadAsset(*this, _loads, record.SHIP_ASSETKEY_02.str(), _imgShip.Get());
  TradeText(_txtShipName.Get(), TableManager::GetLocalizeString(record.SHIP_NAME.str()));
  TradeText(_txtdetailTitle.Get(), TableManager::GetLocalizeString("UIPOPUP_TRADE_SHIP_INFO"));
  TradeText(_txtdetail.Get(), TableManager::GetLocalizeString("UIPOPUP_TRADE_SHIP_INFO_SPEED",
                                                            {TableManager::GetLocalizeString(record.SPEED_TYPE.str())}));
  TradeText(_txtdetail2.Get(), TableManager::GetLocalizeString("UIPOPUP_TRADE_SHIP_INFO_FAMILY", {record.FAMILY_DISPATCH_MAX_VAULE}));
  TradeText(_txtdetail3.Get(), TableManager::GetLocalizeString("UIPOPUP_TRADE_SHIP_INFO_DISPATCH", {record.DISPATCH_MAX_VAULE}));
  TradeText(_txtdetail4.Get(), TableManager::GetLocalizeString("UIPOPUP_TRADE_SHIP_INFO_TIME",
                                                             {DiscountMinutesText(record.EXPEDITION_DISCOUNT_TIME)}));
}

// Draws one of two cases. An owned ship shows its present durability against the table's maximum,
// such as "40/100"; without one the item leads to a table record, shown at full durability. Both
// buttons start hidden, so any early return leaves them in a known state.
void UIPopup_GuildShip::SetUI(const TradeShipPtr& ship) {
  TradeShow(_btnEnter.Get(), false);
  TradeShow(_btnUpGrade.Get(), false);
  if (ship) {
    // Decided before the record check, so docking stays on offer for an owned ship even when its
    // table record is absent and the texts cannot be filled.
    TradeShow(_btnEnter.Get(), _registSlotData && _act);
    if (!ship->_shipBasicRecord) return;
    const auto& record = *ship->_shipBasicRecord;
    ShowRecord(record);
    TradeText(_txtDurability.Get(),
            TableManager::GetLocalizeString("UIPOPUP_TRADE_SHIP_INFO_DURABILITY",
                                            {runtime::Format("{0}/{1}", {ship->_durability, record.DURABILITY_VALUE})}));
    TradeShow(_sldDurability.Get(), true);
    if (_sldDurability) {
      _sldDurability->SetMaxValue(static_cast<float>(record.DURABILITY_VALUE));
      _sldDurability->SetValue(static_cast<float>(ship->_durability));
    }
    return;
  }
  // Only the owned case shows the bar. The values set on it further down do not make it visible
  // again.
  TradeShow(_sldDurability.Get(), false);
  if (!_itemData) return;
  // An item does not name its ship directly: its item function row holds the ship's index in
  // ITEM_FUNCTION_VALUE_01, and that index with 1 is the key of the ship row. If either row is
  // absent the popup keeps its texts as they are.
  const auto function = detail::Row(TableManager::itemFunctionTable(), cItemFunctionTable::Key(_itemData->Index()));
  if (!function) return;
  const auto record =
      detail::Row(TableManager::tradeShipBasicTable(), cTradeShipBasicTable::Key(function->ITEM_FUNCTION_VALUE_01, 1));
  if (!record) return;
  ShowRecord(*record);
  TradeText(_txtDurability.Get(), TableManager::GetLocalizeString("UIPOPUP_TRADE_SHIP_INFO_DURABILITY", {record->DURABILITY_VALUE}));
  if (_sldDurability) {
    _sldDurability->SetMaxValue(static_cast<float>(record->DURABILITY_VALUE));
    // A ship that is not owned has no wear of its own, so value and maximum are both the table's
    // durability.
    _sldDurability->SetValue(static_cast<float>(record->DURABILITY_VALUE));
  }
}

// The ship is looked up again at the click instead of being kept from Open, so one that has left
// the guild's list in the meantime sends nothing. Slot and callback go along as Open received
// them.
void UIPopup_GuildShip::OnClickEnter() {
  cGuildData* g = TradeGuild();
  if (!_itemData || !g) return;
  TradeShipPtr ship;
  for (const auto& owned : g->HaveShipList())
    if (owned && owned->_uid == _itemData->Uid()) ship = owned;
  if (ship) g->SendPkt_DockingTradeShip(ship, _registSlotData, _act);
}

// ---- The boarding cells -----------------------------------------------------------

void UISlot_GuildTradeCharacterSlot::DeclareFields(engine::WidgetFields<UISlot_GuildTradeCharacterSlot>& f) {
  using S = UISlot_GuildTradeCharacterSlot;
  f.Field("_imgBackground", &S::_imgBackground);
  f.Field("_imgCharacter", &S::_imgCharacter);
  f.Field("_imgJobIcon", &S::_imgJobIcon);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_imgRegistried", &S::_imgRegistried);
  f.Field("_imgNewIcon", &S::_imgNewIcon);
  f.Field("_imgShadow", &S::_imgShadow);
  f.Field("_goSelected", &S::_goSelected);
  f.Field("_btnSelected", &S::_btnSelected);
  f.Field("_objBlind", &S::_objBlind);
  f.Field("_txtState", &S::_txtState);
}

// Arguments are the hero, a value passed on to the base, the tap callback and, as the fourth,
// whether the hero is picked. The slots filled by SetSlot pass only three, so they count as not
// picked, while the scroll list passes all four.
void UISlot_GuildTradeCharacterSlot::Setup(const engine::AnyArgs& args_) {
  UISlot_CharacterIcon::Setup(args_);
  bool picked = false;
  if (args_ && args_->size() > 3) (*args_)[3].TryGet(picked);
  const auto& hero = CharData();
  const cGuildData* g = TradeGuild();
  DataManager* dm = DataManager::inst();
  // Blind is the starting assumption, and only the last branch lifts it: a hero who is present,
  // not aboard, owned and not picked. The state text appears just for heroes aboard or picked; an
  // empty cell or a hero not owned is blinded without it.
  bool blind = true;
  bool state = false;
  if (!hero) {
  } else if (g && g->IsBoardingTradeChar(hero->TableIndex())) {
    state = true;
  } else if (!dm || !dm->HasCharacter(hero->TableIndex())) {
  } else if (picked) {
    state = true;
  } else {
    blind = false;
  }
  TradeShow(_objBlind.Get(), blind);
  TradeShow(_txtState.Get(), state);
}

// Closes a cell for good, as for places beyond the ship's limit. The colour is set to opaque white
// so the cover shows in full, and the state text is hidden because no hero stands behind it.
void UISlot_GuildTradeCharacterSlot::SlotBlind() {
  TradeShow(_objBlind.Get(), true);
  if (_objBlind) _objBlind->SetColor(engine::Color{1, 1, 1, 1});
  TradeShow(_txtState.Get(), false);
}

// Asks the cover itself and keeps no flag, so Setup and SlotBlind need not agree on one. A cover
// under an inactive parent does not count as blind.
bool UISlot_GuildTradeCharacterSlot::IsBlind() const {
  return _objBlind && _objBlind->enabled() && _objBlind->gameObject()->activeInHierarchy();
}

void UISlot_GuildTradeCharacterSlot::OnClick_Selected() {
  // A blind cell swallows the tap. That is what keeps a hero already picked from being added to
  // the choice a second time, as ClickCharSlot does not look for duplicates.
  if (IsBlind()) return;
  UISlot_CharacterIcon::OnClick_Selected();
}

// ---- The boarding popup -----------------------------------------------------------

void UIPopup_GuildTradeSelect::DeclareFields(engine::WidgetFields<UIPopup_GuildTradeSelect>& f) {
  using P = UIPopup_GuildTradeSelect;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnAutoSet", &P::_btnAutoSet);
  f.Field("_btnRemoveSet", &P::_btnRemoveSet);
  LoopListField(f, "_charScroll", &P::_charScroll, {"UISlot_GuildTradeCharacterSlot", {700, 600}});
  f.Field<UISlot_GuildTradeField>("_slotField", &P::_slotField, &BuildGuildTradeFieldAt);
}

// Closing goes through UIManager; the automatic choice and the clearing act on this popup and
// therefore test the Ref before they run.
void UIPopup_GuildTradeSelect::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildTradeSelect> self(this);
  if (_btnClose) _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_GuildTradeSelect>(false); });
  if (_btnAutoSet) _btnAutoSet->onClick().AddListener([self] {
    if (self) self->SetAutoCharSet();
  });
  if (_btnRemoveSet) _btnRemoveSet->onClick().AddListener([self] {
    if (self) self->RemoveAllSet();
  });
}

// The number of heroes one family may put aboard this ship. Without a ship or its record it is 0,
// and then Open blinds every slot and ClickCharSlot refuses every hero.
int64_t UIPopup_GuildTradeSelect::FamilyLimit() const {
  return _curTradeShip && _curTradeShip->_shipBasicRecord ? _curTradeShip->_shipBasicRecord->FAMILY_DISPATCH_MAX_VAULE : 0;
}

// Null when the player has no hero with this uid or the data manager is not there. Callers either
// test it or hand it on as an empty cell.
UIPopup_GuildTradeSelect::Hero UIPopup_GuildTradeSelect::HeroOf(uint64_t uid) const {
  DataManager* dm = DataManager::inst();
  const auto* found = dm ? dm->HaveCharacterDatas().Find(uid) : nullptr;
  return found ? *found : nullptr;
}

// Puts a hero, or null for an open place, into slot `i`; a tap on the slot takes that hero out
// again. An index past the slots is ignored.
void UIPopup_GuildTradeSelect::SetSlot(size_t i, const Hero& hero) {
  if (i >= _charSlots.size() || !_charSlots[i]) return;
  engine::Ref<UIPopup_GuildTradeSelect> self(this);
  UISlot_CharacterIcon::OnClick remove = [self](std::shared_ptr<cCharacterData> h) {
    if (self) self->ClickRemoveChar(h);
  };
  _charSlots[i]->Setup(engine::AnyList{engine::Any(hero), engine::Any(), engine::Any(remove)});
}

void UIPopup_GuildTradeSelect::ClearSlot(size_t i) {
  if (i < _charSlots.size() && _charSlots[i]) _charSlots[i]->Setup(std::nullopt);
}

// Starts a fresh choice for one ship. Slots, passenger list and destination field are set up
// separately, and the list waits for the server. Without a ship only the reset takes place.
VORN_OPEN_SHAPE(UIPopup_GuildTradeSelect, Opt<TradeShipPtr>)
void UIPopup_GuildTradeSelect::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _registChars.clear();
  // The list stays hidden until the answer to the boarding request brings SetCharacterScroll, so
  // no heroes of an earlier opening are seen in between.
  TradeShow(_charScroll.Get(), false);
  _curTradeShip = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_curTradeShip);
  if (!_curTradeShip) return;
  const int64_t limit = FamilyLimit();
  for (size_t i = 0; i < _charSlots.size(); ++i) {
    // Places below the limit are open and show the family's heroes already on the ship, in order.
    // With a limit of 3, `_myChars` of 2 and 5 slots, slots 0 and 1 show heroes, slot 2 is empty,
    // and 3 and 4 are blinded.
    if (static_cast<int64_t>(i) < limit) {
      SetSlot(i, i < _curTradeShip->_myChars.size() ? HeroOf(_curTradeShip->_myChars[i]) : nullptr);
    } else if (_charSlots[i]) {
      // Setup rewrites both the cover and the state text, so the slot is cleared first and
      // SlotBlind has the last word.
      ClearSlot(i);
      _charSlots[i]->SlotBlind();
    }
  }
  engine::Ref<UIPopup_GuildTradeSelect> self(this);
  if (cGuildData* g = TradeGuild()) g->SendPkt_GuildBoardingPassengetList([self] {
    if (self) self->SetCharacterScroll(true);
  });
  if (_slotField) {
    // The field's confirm button comes back here with its ship, and FieldInfoAct then sends the
    // choice.
    UISlot_GuildTradeField::ShipAction confirm = [self](TradeShipPtr ship) {
      if (self) self->FieldInfoAct(ship);
    };
    _slotField->Setup(engine::AnyList{engine::Any(_curTradeShip->_destinationRecord), engine::Any(_curTradeShip),
                                      engine::Any(confirm)});
  }
}

// Rebuilds the rows from all heroes owned, with the picked mark of each as it stands now. It
// therefore has to run after every change of `_registChars`, or the covers in the list no longer
// match the choice.
void UIPopup_GuildTradeSelect::SetCharacterScroll(bool isInit) {
  DataManager* dm = DataManager::inst();
  const cGuildData* g = TradeGuild();
  if (!dm || !g) return;
  std::vector<Hero> heroes;
  for (const auto& [uid, hero] : dm->HaveCharacterDatas())
    if (hero) heroes.push_back(hero);
  const auto picked = [this](const Hero& h) {
    return std::find(_registChars.begin(), _registChars.end(), h->Uid()) != _registChars.end();
  };
  // Heroes who can still be chosen come first, then those picked, then those aboard a ship. With A
  // aboard, B picked and C free the order is C, B, A. Equal heroes compare as 0 and have no order
  // of their own.
  runtime::IntroSort(std::span(heroes), [g, &picked](const Hero& x, const Hero& y) -> int {
    const bool aboardX = g->IsBoardingTradeChar(x->Uid(), nullptr);
    const bool aboardY = g->IsBoardingTradeChar(y->Uid(), nullptr);
    if (aboardX != aboardY) return aboardX ? 1 : -1;
    const bool pickedX = picked(x);
    const bool pickedY = picked(y);
    if (pickedX != pickedY) return pickedX ? 1 : -1;
    return 0;
  });
  engine::Ref<UIPopup_GuildTradeSelect> self(this);
  UISlot_CharacterIcon::OnClick tap = [self](std::shared_ptr<cCharacterData> h) {
    if (self) self->ClickCharSlot(h);
  };
  std::vector<engine::AnyList> rows;
  rows.reserve(heroes.size());
  for (const auto& h : heroes) rows.push_back(engine::AnyList{engine::Any(h), engine::Any(), engine::Any(tap), engine::Any(picked(h))});
  TradeShow(_charScroll.Get(), true);
  if (!_charScroll) return;
  // The first fill after opening sets the list up; after a pick or a removal the existing list is
  // only refreshed with the new rows.
  if (isInit)
    _charScroll->InitItemSetupArguments(rows);
  else
    _charScroll->RefreshItemSetupArguments(rows);
}

// Adds a tapped hero to the choice. Heroes aboard any ship are ignored silently, a full choice
// gives a message, and only then do slots, stability and list follow.
void UIPopup_GuildTradeSelect::ClickCharSlot(const Hero& hero) {
  const cGuildData* g = TradeGuild();
  if (!hero || !g || g->IsBoardingTradeChar(hero->Uid(), nullptr)) return;
  if (static_cast<int64_t>(_registChars.size()) >= FamilyLimit()) {
    Utils::OpenMsg("UI_POPUP_GUILD_TRADE_DISPATCH_FULL");
    return;
  }
  _registChars.push_back(hero->Uid());
  for (size_t i = 0; i < _charSlots.size(); ++i) {
    if (!_charSlots[i]) continue;
    const uint64_t shown = _charSlots[i]->Uid();
    // Takes the first slot that is empty or already shows this hero. Removing leaves gaps, so with
    // A, empty, C the new hero D lands in the middle slot, while `_registChars` reads A, C, D.
    // Slot order and pick order need not agree.
    if (shown == 0 || shown == hero->Uid()) {
      SetSlot(i, hero);
      break;
    }
  }
  if (_slotField) _slotField->SetStabilityUI(&_registChars);
  SetCharacterScroll(false);
}

// Undoes a pick from the slot's own tap. The slot is found by uid, not by position in
// `_registChars`, and the others stay where they are, leaving a gap for the next pick.
void UIPopup_GuildTradeSelect::ClickRemoveChar(const Hero& hero) {
  if (!hero) return;
  std::erase(_registChars, hero->Uid());
  for (size_t i = 0; i < _charSlots.size(); ++i)
    if (_charSlots[i] && _charSlots[i]->Uid() == hero->Uid()) {
      ClearSlot(i);
      break;
    }
  if (_slotField) _slotField->SetStabilityUI(&_registChars);
  SetCharacterScroll(false);
}

void UIPopup_GuildTradeSelect::RemoveAllSet() {
  // Only the open places are emptied; the blinded ones beyond the limit keep their cover. The
  // limit is held at 0 or above before the cast, since a negative value would become a huge size.
  const size_t n = std::min(_charSlots.size(), static_cast<size_t>(std::max<int64_t>(0, FamilyLimit())));
  for (size_t i = 0; i < n; ++i) ClearSlot(i);
  _registChars.clear();
  if (_slotField) _slotField->SetStabilityUI(&_registChars);
  SetCharacterScroll(false);
}

// How many conditions of this ship's destination the hero meets. Without guild, ship, destination
// or known conditions it is 0, so the automatic choice still works but favours no one.
int32_t UIPopup_GuildTradeSelect::IsFitConditionCount(const tbl::cCharacterBasicTable_Record& hero) const {
  const cGuildData* g = TradeGuild();
  if (!g || !_curTradeShip || !_curTradeShip->_destinationRecord) return 0;
  const auto* conditions = g->GuildTradeConditions().Find(_curTradeShip->_destinationRecord->DESTINATION_INDEX);
  return conditions ? FitConditionCount(hero, *conditions) : 0;
}

// Replaces the choice with the free heroes who meet the most conditions, up to the limit. If no
// hero is free it returns before touching anything, and the present choice stays.
void UIPopup_GuildTradeSelect::SetAutoCharSet() {
  DataManager* dm = DataManager::inst();
  const cGuildData* g = TradeGuild();
  if (!dm || !g || !_curTradeShip) return;
  std::vector<Hero> free;
  for (const auto& [uid, hero] : dm->HaveCharacterDatas())
    if (hero && !g->IsBoardingTradeChar(uid, _curTradeShip)) free.push_back(hero);
  if (free.empty()) return;
  const auto fits = [this](const Hero& h) {
    const auto record = h->CharacterBasicTableRecord();
    return record ? IsFitConditionCount(*record) : 0;
  };
  // Sorts by falling count: with 1 for x and 3 for y the result is 2, which puts y first. A hero
  // without a table record counts as 0 and so goes to the end.
  runtime::IntroSort(std::span(free), [&fits](const Hero& x, const Hero& y) -> int { return fits(y) - fits(x); });
  _registChars.clear();
  // With 5 free heroes and a limit of 3, three are taken. The loop also stops at the number of
  // slots, so no hero is picked whom no slot can show.
  const size_t n = std::min(free.size(), static_cast<size_t>(std::max<int64_t>(0, FamilyLimit())));
  for (size_t i = 0; i < n && i < _charSlots.size(); ++i) {
    SetSlot(i, free[i]);
    _registChars.push_back(free[i]->Uid());
  }
  if (_slotField) _slotField->SetStabilityUI(&_registChars);
  SetCharacterScroll(false);
}

// Sends the boarding once the field confirms. An empty choice is reported before anything else and
// never reaches the server.
void UIPopup_GuildTradeSelect::FieldInfoAct(const TradeShipPtr& ship) {
  if (_registChars.empty()) {
    Utils::OpenMsg("ERRMSG_EXPEDITION_NONE_ORG_CHA");
    return;
  }
  DataManager* dm = DataManager::inst();
  cGuildData* g = TradeGuild();
  if (!dm || !g || !ship) return;
  auto family = std::make_shared<cGuildData_cGuildTradeJoinMemberInfo>();
  family->_level = dm->FamilyLevel();
  family->_name = dm->FamilyName();
  // The choice is kept as hero uids, but the passenger lists carry table indexes, so each uid is
  // looked up here. A uid that no longer finds a hero is left out of those lists.
  for (const uint64_t uid : _registChars)
    if (const Hero hero = HeroOf(uid)) family->_charList.push_back(hero->TableIndex());
  auto passenger = std::make_shared<NetPacket::sNetTradePassengerInfoT>();
  passenger->UserUid = dm->FamilyUid();
  passenger->CharIdxList = family->_charList;
  // Uids and table indexes travel together: `_registChars` names the player's own heroes, while
  // the two records describe the family and its heroes by table index.
  g->SendPkt_TradeShipBoarding(ship, _registChars, passenger, family);
}

}  // namespace VORN
