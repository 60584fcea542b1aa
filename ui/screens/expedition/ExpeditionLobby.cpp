/*
 * Runs the expedition screens: a lobby of ship cards, the details of one ship, the crew popup, and
 * the panel that hosts the first two and sends the requests. Voyages live in the shared model,
 * which views read and reply handlers change; the panel keeps the ship list, and a ship is passed
 * on as a position in it. Each voyage stores a single countdown handle, so a view taking over the
 * display disposes the previous timer first. Replies can arrive after a view has closed, so
 * callbacks hold a Ref and look the model up again.
 */
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Expedition_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/GameServices.h"
#include "framework/BaseAssetManager.h"
#include "shell/Consts.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "tables/gen/cAssetTable.h"
#include "shell/SystemSettingDocument.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cConditionTypeTable.h"
#include "tables/gen/cExpeditionConditionTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cRandomboxCubeTable.h"
#include "tables/gen/cRandomboxOutputTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "state/DataManager.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cCompleteSlotTable.h"
#include "tables/gen/cExpeditionBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/expedition/ExpeditionMarket.h"
#include "ui/screens/expedition/ExpeditionRules.h"
#include "ui/screens/expedition/ExpeditionWindows.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace expedition_window_types {
VORN_REGISTER_TYPE(UISlot_ExpeditionShipCard)
VORN_REGISTER_TYPE(UISlot_ExpeditionCharacterIcon)
VORN_REGISTER_TYPE(UIEntry_ExpeditionLobby)
VORN_REGISTER_TYPE(UIEntry_ExpeditionShipInfo)
VORN_REGISTER_TYPE(UIPopup_ExpeditionSelect)
VORN_REGISTER_TYPE(UIPanel_ExpeditionMain)
}  // namespace expedition_window_types

namespace {

namespace C2S = NetPacket::C2S;

std::string ExpLoc(std::string_view key) { return TableManager::GetLocalizeString(key); }
std::string ExpLoc(std::string_view key, std::initializer_list<runtime::FormatArg> args) {
  return TableManager::GetLocalizeString(key, args);
}

// Null while there is no DataManager, so callers test the result. Callbacks call this again
// instead of capturing the pointer, because a reply or a timer tick may come much later.
cExpeditionData* ExpModel() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->ExpeditionData() : nullptr;
}

cExpeditionBasicTable::RecordPtr ExpShipRow(int64_t idx, int64_t key) {
  return models::Row(TableManager::expeditionBasicTable(), idx, key);
}

// Seconds since the Unix epoch in UTC by the device's clock. The fraction is kept because callers
// subtract this from a completion time and treat less than one second left as finished.
double ExpNowUnix() {
  return static_cast<double>(runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) /
         static_cast<double>(runtime::TimeSpan::TicksPerSecond);
}

std::string ExpResetTimeText() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetString("SYSTEM_RESET_TIME", std::string()) : std::string();
}

void ExpShowMessage(std::string text) {
  Utils::Popups().OpenMessagePanel(std::move(text), std::nullopt);
}

// Gives the panel only while it is shown. Cards use this so that a late tap or a finished
// countdown does nothing once the panel has been closed, even if the window object still exists.
UIPanel_ExpeditionMain* ExpOpenPanel() {
  auto* panel = UIManager::GetWindow<UIPanel_ExpeditionMain>();
  return panel && panel->IsShow() ? panel : nullptr;
}

template <class C>
void ExpShowPart(const engine::Ref<C>& part, bool shown) {
  // A missing part is skipped, so a layout may leave it out. Switching the game object rather than
  // the component hides the part's children too.
  if (part) part->gameObject()->SetActive(shown);
}

void ExpSetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

// A result code decides; a refusal is shown and ends the reply there.
bool ExpRefused(const std::string& name, eNetResultType result) {
  MyDebug::LogNet(runtime::Format("{0} Result : {1}", {name, static_cast<int32_t>(result)}));
  // True tells the caller to stop: the error is already on screen. The reply handlers test this
  // before they touch the model or run their callback, so a refused request leaves both alone.
  if (result == eNetResultType::SUCCESS) return false;
  Utils::OpenErrorMsg(result);
  return true;
}

// A locked ship's message key and text, none when open.
struct sExpLock {
  // lockText goes on the card's face, refusal into the message shown on a tap. For a level or
  // quest requirement both are filled even when the ship is open, so test `locked` and not whether
  // a text is empty.
  bool locked = false;
  std::string lockText;
  std::string refusal;
};
// Works out the lock from the row's requirement. A required level of 10 is locked at family level
// 9 and open at 10. Without a DataManager a ship with a level or quest requirement counts as
// locked.
sExpLock ExpLockOf(const cExpeditionBasicTable::Record& row) {
  sExpLock lock;
  DataManager* dm = DataManager::inst();
  switch (row.REQUIRE_TYPE) {
    case eNetExpeditionRequireType::FAMILY_LEVEL:
      lock.locked = !dm || dm->FamilyLevel() < row.REQUIRE_VALUE;
      lock.lockText = ExpLoc("UI_EXPEDITION_REQUIRE_FAMILY_LEVEL", {row.REQUIRE_VALUE});
      lock.refusal = ExpLoc("ERRMSG_EXPEDITION_NOT_OPEN_FAMILY_LEVEL", {row.REQUIRE_VALUE});
      break;
    case eNetExpeditionRequireType::QUEST: {
      lock.locked = !dm || !dm->IsHasClearQuest(row.REQUIRE_VALUE);
      // A missing quest row only leaves the title blank in the two texts; the lock itself comes
      // from the cleared-quest test above.
      const auto quest = models::Row(TableManager::questBasicTable(), row.REQUIRE_VALUE);
      const std::string title = quest ? ExpLoc(quest->QUEST_TITLE) : std::string();
      lock.lockText = ExpLoc("UI_EXPEDITION_REQUIRE_QUEST", {title});
      lock.refusal = ExpLoc("ERRMSG_EXPEDITION_NOT_OPEN_QUEST", {title});
      break;
    }
    // A new requirement type needs a case here and one in IsOpenCard, since the two decide
    // separately.
    default:
      break;
  }
  return lock;
}

// The ship as a single sprite and the background as the sub-sprite of its
// sheet named after the sheet with `suffix`, both through the asset table.
void ExpLoadPictures(engine::Behaviour& owner, const std::string& shipKey, const std::string& backKey,
                     const std::string& suffix, const engine::Ref<engine::Image>& ship, const engine::Ref<engine::Image>& back) {
  const auto assetOf = [](const std::string& key) {
    const auto row = key.empty() ? nullptr : models::Row(TableManager::assetTable(), key);
    return row ? std::string(row->ASSET_NAME.str()) : std::string();
  };
  // An empty key or a missing asset row gives an empty name, which skips that load and leaves the
  // picture already shown. With a sheet called Sea and the suffix "_List", the sub-sprite asked
  // for is Sea_List.
  const std::string shipName = assetOf(shipKey), backName = assetOf(backKey);
  if (ship && !shipName.empty())
    owner.StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(shipName, [ship](engine::Sprite* s) {
      // The image may be destroyed while the load runs, so the copied Ref is tested again here. A
      // null sprite leaves the present picture in place.
      if (ship && s) ship->SetSprite(s);
    }));
  if (back && !backName.empty())
    owner.StartRoutine(Arvelin::BaseAssetManager::LoadSubSpriteAsync(backName, backName + suffix, [back](engine::Sprite* s) {
      if (back && s) back->SetSprite(s);
    }));
}

}  // namespace


// ---- Ship card ---------------------------------------------------------------------

void UISlot_ExpeditionShipCard::DeclareFields(engine::WidgetFields<UISlot_ExpeditionShipCard>& f) {
  f.Field("_btnSelect", &UISlot_ExpeditionShipCard::_btnSelect);
  f.Field("_imgBG", &UISlot_ExpeditionShipCard::_imgBG);
  f.Field("_imgShip", &UISlot_ExpeditionShipCard::_imgShip);
  f.Field("_imgGradeStars", &UISlot_ExpeditionShipCard::_imgGradeStars);
  f.Field("_txtCardName", &UISlot_ExpeditionShipCard::_txtCardName);
  f.Field("_objDispatch", &UISlot_ExpeditionShipCard::_objDispatch);
  // The slash puts the notice under _objDispatch, so hiding that object hides the notice with it.
  // The lock text below works the same way.
  f.Field("_objDispatch/_txtDispatchNotice", &UISlot_ExpeditionShipCard::_txtDispatchNotice);
  f.Field("_objLock", &UISlot_ExpeditionShipCard::_objLock);
  f.Field("_objLock/_txtLockNotice", &UISlot_ExpeditionShipCard::_txtLockNotice);
}

void UISlot_ExpeditionShipCard::Awake() {
  Arvelin::UISlot::Awake();
  // Listeners hold a Ref, not `this`: a tap handled after the card is destroyed then finds nothing
  // and stops.
  engine::Ref<UISlot_ExpeditionShipCard> self(this);
  if (_btnSelect) {
    _btnSelect->onClick().AddListener([self] {
      if (!self || !self->_hasRecord) return;
      const auto* panel = ExpOpenPanel();
      // The card remembers only its position and looks the ship up again in the panel's present
      // list. With the panel closed that list is empty, and the range test below ends the tap.
      const auto& ships = panel ? panel->ShipDatas() : std::vector<cExpeditionData::sShipData>{};
      if (self->_slotDataIdx < 0 || static_cast<size_t>(self->_slotDataIdx) >= ships.size()) return;
      const auto& ship = ships[static_cast<size_t>(self->_slotDataIdx)];
      const auto row = ExpShipRow(ship.expeditionIdx, ship.expeditionKey);
      if (!row) return;
      // Worked out again at the tap rather than kept from Setup, because the player's level or
      // quests may have changed since the card was filled.
      const sExpLock lock = ExpLockOf(*row);
      if (lock.locked) {
        ExpShowMessage(lock.refusal);
        return;
      }
      // A second lookup, because the pointer above is to const and OnClickShipCard changes the
      // panel.
      if (auto* open = ExpOpenPanel()) open->OnClickShipCard(self->_slotDataIdx);
    });
  }
}

// A card that is hidden or taken back by the list stops answering taps until Setup finds a table
// row for it again.
void UISlot_ExpeditionShipCard::OnDisable() {
  Arvelin::UISlot::OnDisable();
  _hasRecord = false;
}

void UISlot_ExpeditionShipCard::OnDestroy() {
  _hasRecord = false;
  Arvelin::UISlot::OnDestroy();
}

// Fills the card from the row FillCards builds: [ship, position, completion callback]. With fewer
// than three values, or a wrong type in the first two, the card stays as it was. A ship without a
// table row keeps the former contents on screen but no longer answers taps.
void UISlot_ExpeditionShipCard::Setup(const engine::AnyArgs& args_) {
  cExpeditionData::sShipData ship;
  int32_t position = 0;
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(ship) || !(*args_)[1].TryGet(position)) return;
  (*args_)[2].TryGet(_completeFunc);
  _slotDataIdx = position;
  const auto row = ExpShipRow(ship.expeditionIdx, ship.expeditionKey);
  _hasRecord = static_cast<bool>(row);
  if (!row) return;
  ExpSetText(_txtCardName, ExpLoc(row->SHIP_NAME));
  const sExpLock lock = ExpLockOf(*row);
  ExpShowPart(_objLock, lock.locked);
  ExpSetText(_txtLockNotice, lock.locked ? lock.lockText : std::string());
  // The first pair of pictures serves a ship at home and one whose voyage is over; the second pair
  // replaces it below only while time is left.
  std::string shipKey = row->SHIP_ASSETKEY_01;
  std::string backKey = row->BACK_ASSETKEY_01;

  cExpeditionData* model = ExpModel();
  const int32_t slot = model ? model->GetDispatchSlotIdx(ship) : -1;
  // Find gives a pointer to the stored pointer, so both levels are tested: the slot may be absent,
  // or present and empty. A negative slot number means the ship is not out.
  auto* dispatch = slot >= 0 ? model->DispatchShipDatas().Find(static_cast<int8_t>(slot)) : nullptr;
  if (!dispatch || !*dispatch) {
    ExpShowPart(_objDispatch, false);
  } else {
    ExpShowPart(_objDispatch, true);
    auto& d = **dispatch;
    const double left = d.completeUnixTime - ExpNowUnix();
    // Less than a second counts as finished, since the countdown shows whole seconds and would
    // have no number to print. With 0.6 s left the card reads as complete; with 1.0 s it still
    // starts a timer.
    if (left < 1.0) {
      ExpSetText(_txtDispatchNotice, ExpLoc("UI_EXPEDITION_COMPLETION"));
    } else {
      shipKey = row->SHIP_ASSETKEY_02;
      backKey = row->BACK_ASSETKEY_02;
      // Taken from the clock on each Setup and afterwards only lowered by the ticks, so any drift
      // of the timer is dropped when the card is filled again.
      d.remainTimeSec = left;
      UpdateTimerText(runtime::TimeSpan::FromSeconds(left));
      // The details view uses this same handle. If the earlier timer ran on, two subscriptions
      // would each take a second off remainTimeSec, and the time shown would fall twice as fast.
      d.viewInfoDisposable.Dispose();
      engine::Ref<UISlot_ExpeditionShipCard> self(this);
      // The timer keeps the slot key, not a reference to `d`: the entry can be removed while the
      // timer runs, by a cancel or a received reward, and is therefore looked up on each tick.
      const auto key = static_cast<int8_t>(slot);
      // The countdown lives with this card; the model keeps the handle so
      // the next view that shows the ship can take it over.
      d.viewInfoDisposable = rx::AddTo(rx::Interval(1.0f, rx::TimeKind::Unscaled).Subscribe([self, key](const int64_t&) {
        cExpeditionData* m = ExpModel();
        auto* found = m ? m->DispatchShipDatas().Find(key) : nullptr;
        if (!self || !found || !*found) return;
        (*found)->remainTimeSec -= 1.0;
        self->UpdateTimerText(runtime::TimeSpan::FromSeconds((*found)->remainTimeSec));
      }), gameObject());
      d.completeFunc = [self] {
        if (self) self->OnComplete();
      };
    }
  }
  // The loads run as routines of this card, so an inactive card starts none. Cards use the
  // background's "_List" sub-sprite, the details view its "_BG" one.
  if (gameObject()->activeInHierarchy()) ExpLoadPictures(*this, shipKey, backKey, "_List", _imgShip, _imgBG);
  // A STAR_VALUE of 3 shows stars 0, 1 and 2. The rest are hidden explicitly because a reused card
  // may still carry another ship's stars.
  for (size_t i = 0; i < _imgGradeStars.size(); ++i) ExpShowPart(_imgGradeStars[i], static_cast<int32_t>(i) < row->STAR_VALUE);
}

// Reached through the voyage's completeFunc. It changes the notice and tells the lobby; the
// pictures stay those of a ship under way until the next Setup.
void UISlot_ExpeditionShipCard::OnComplete() {
  if (!ExpOpenPanel()) return;
  ExpSetText(_txtDispatchNotice, ExpLoc("UI_EXPEDITION_COMPLETION"));
  // Copied before the call, so the function stays alive even if running it fills this card again
  // and replaces _completeFunc.
  if (auto f = _completeFunc) f();
}

// Picks the text by the largest unit that is not zero. 3725 s is 1 h 2 min 5 s and takes the text
// with three numbers, 125 s gives 2 and 5, and 45 s gives 45 alone. Below one second just the
// progress line is left.
void UISlot_ExpeditionShipCard::UpdateTimerText(runtime::TimeSpan left) {
  std::string text = ExpLoc("UI_EXPEDITION_PROGRESS");
  if (left.Hours() >= 1)
    text += "\n" + ExpLoc("UI_EXPEDITION_REMAIN_TIME", {left.Hours(), left.Minutes(), left.Seconds()});
  else if (left.Minutes() >= 1)
    text += "\n" + ExpLoc("UI_EXPEDITION_REMAIN_TIME_01", {left.Minutes(), left.Seconds()});
  else if (left.Seconds() >= 1)
    text += "\n" + ExpLoc("UI_EXPEDITION_REMAIN_TIME_02", {left.Seconds()});
  ExpSetText(_txtDispatchNotice, std::move(text));
}

// ---- Lobby ---------------------------------------------------------------------------

void UIEntry_ExpeditionLobby::DeclareFields(engine::WidgetFields<UIEntry_ExpeditionLobby>& f) {
  f.Field("_tglTaps", &UIEntry_ExpeditionLobby::_tglTaps);
  f.Field("_txtDispatchCnt", &UIEntry_ExpeditionLobby::_txtDispatchCnt);
  f.Field("_btnDispatchAddCnt", &UIEntry_ExpeditionLobby::_btnDispatchAddCnt);
  LoopListField(f, "_shipCards", &UIEntry_ExpeditionLobby::_shipCards, {"UISlot_ExpeditionShipCard", {900.0f, 400.0f}});
  f.Field("_txtNotice", &UIEntry_ExpeditionLobby::_txtNotice);
  f.Field("_btnAllReceive", &UIEntry_ExpeditionLobby::_btnAllReceive);
  f.Field("_btnAllReceive/_imgReceiveBtnBlind", &UIEntry_ExpeditionLobby::_imgReceiveBtnBlind);
}

void UIEntry_ExpeditionLobby::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ExpeditionLobby> self(this);
  for (size_t i = 0; i < _tglTaps.size(); ++i) {
    if (!_tglTaps[i]) continue;
    // A tab is shown if at least one ship row has a category equal to the tab's index. The table
    // is walked once for each tab, here in Awake and not on each opening.
    bool any = false;
    models::ForEachRow(TableManager::expeditionBasicTable(), [&](const auto& row) {
      if (static_cast<size_t>(row->EXPEDITION_CATEGORY) == i) any = true;
    });
    _tglTaps[i]->gameObject()->SetActive(any);
    const auto tap = static_cast<int32_t>(i);
    _tglTaps[i]->onValueChanged().AddListener([self, tap](bool on) {
      if (self) self->OnClickTaps(tap, on);
    });
  }
  if (_btnDispatchAddCnt)
    _btnDispatchAddCnt->onClick().AddListener([self] {
      if (self) self->BuyTicket();
    });
  if (_btnAllReceive)
    _btnAllReceive->onClick().AddListener([self] {
      if (self) self->ReceiveAll();
    });
}

void UIEntry_ExpeditionLobby::Setup(const engine::AnyArgs&) {
  if (auto& first = _tglTaps[0]) {
    // A toggle notifies its listeners when its value changes, so setting a tab that is already on
    // would leave the cards unfilled. In that case OnClickTaps is called by hand; otherwise the
    // change itself calls it.
    if (first->isOn()) {
      first->SetIsOnWithoutNotify(true);
      OnClickTaps(0, true);
    } else {
      first->SetIsOn(true);
    }
  }
  // Called for its effect on the receive button; the returned slots are not needed here.
  CheckCompleteExpedition();
  cExpeditionData* model = ExpModel();
  // The model's counts are used as long as they are marked up to date. The panel's Open clears
  // that mark once the reset time has passed, and the reply to the request below sets it again.
  if (model && model->IsUpdateTicketCnt()) {
    UpdateDispatchCnt();
  } else if (auto* panel = UIManager::GetWindow<UIPanel_ExpeditionMain>()) {
    engine::Ref<UIEntry_ExpeditionLobby> self(this);
    panel->SendPkt_ExpeditionTicketInfo([self] {
      if (self) self->UpdateDispatchCnt();
    });
  }
}

// The handles belong to the model's entries, so this ends whatever countdown is stored there, not
// just one started by a card. Call it before another view starts its own timer, or that one is
// ended as well.
void UIEntry_ExpeditionLobby::Hide() {
  // Hiding the lobby ends the cards' countdowns.
  if (cExpeditionData* model = ExpModel())
    for (const auto& [slot, d] : model->DispatchShipDatas())
      if (d) {
        d->viewInfoDisposable.Dispose();
        d->viewInfoDisposable = {};
      }
  Arvelin::UIEntry::Hide();
  gameObject()->SetActive(false);
}

void UIEntry_ExpeditionLobby::OnClickTaps(int32_t tap, bool on) {
  // A toggle also reports being switched off. Ignoring that keeps a change of tabs from being
  // handled twice. Reply handlers call this method with the current tab to refill it.
  if (!on) return;
  if (tap == 1) {
    _curTap = 1;
    return;
  }
  if (tap != 0) return;
  _curTap = 0;
  // The reset instant is shown as the player's local hour in two digits: midnight UTC reads "09"
  // at UTC+9. If no instant can be worked out, the notice keeps its text.
  if (const auto reset = expedition::ResetInstant(runtime::DateTime::UtcNow(), ExpResetTimeText()))
    ExpSetText(_txtNotice, ExpLoc("UI_EXPEDITION_NOTI_01", {reset->ToLocalTime().ToString("HH")}));
  FillCards();
}

// Refills the cards and leaves the selected tab and the ticket count as they are.
void UIEntry_ExpeditionLobby::ResetInfo() { FillCards(); }

// Requests the ship list and builds the card rows when the reply comes, so the present cards stay
// on screen until then. Each row carries its position in the panel's list, which is how a tapped
// card later finds its ship.
void UIEntry_ExpeditionLobby::FillCards() {
  auto* panel = UIManager::GetWindow<UIPanel_ExpeditionMain>();
  if (!panel) return;
  engine::Ref<UIEntry_ExpeditionLobby> self(this);
  panel->SendPkt_ExpeditionListInfo([self](const std::vector<cExpeditionData::sShipData>& ships) {
    if (!self || !self->_shipCards) return;
    std::vector<UILoopScrollRect::Row> rows;
    rows.reserve(ships.size());
    // One callback serves all rows: the first card whose voyage ends takes the blind off the
    // receive button, so the player can collect without reopening the lobby.
    const std::function<void()> onComplete = [self] {
      if (self && self->_imgReceiveBtnBlind) self->_imgReceiveBtnBlind->SetEnabled(false);
    };
    for (size_t i = 0; i < ships.size(); ++i)
      rows.push_back(UILoopScrollRect::Row{engine::Any(ships[i]), engine::Any(static_cast<int32_t>(i)), engine::Any(onComplete)});
    self->_shipCards->InitItemSetupArguments(rows, 0);
  });
}

// Reports and shows the same answer: the slots finished by the clock are returned, and the blind
// is on exactly when there are none. ReceiveAll reads the blind as its first test, so the two must
// not drift apart.
std::vector<int8_t> UIEntry_ExpeditionLobby::CheckCompleteExpedition() {
  cExpeditionData* model = ExpModel();
  std::vector<int8_t> slots = model ? expedition::CompletedSlots(model->DispatchShipDatas(), ExpNowUnix()) : std::vector<int8_t>{};
  if (_imgReceiveBtnBlind) _imgReceiveBtnBlind->SetEnabled(slots.empty());
  return slots;
}

void UIEntry_ExpeditionLobby::UpdateDispatchCnt() {
  cExpeditionData* model = ExpModel();
  if (!model) return;
  ExpSetText(_txtDispatchCnt, ExpLoc("UI_EXPEDITION_ONE_DAY_COMPLETE_SLOT_VALUE", {model->HaveTicketCnt(), model->TotalTicketCnt()}));
}

void UIEntry_ExpeditionLobby::BuyTicket() {
  cExpeditionData* model = ExpModel();
  const auto* slots = TableManager::completeSlotTable();
  if (!model || !slots || !slots->Records()) return;
  // The total ticket count also tells which purchase comes next. With a total of 3, the row whose
  // COMPLETE_SLOT_INDEX is 4 holds the price; once the total equals the number of rows, nothing is
  // left to buy and a dialog says so.
  const int32_t n = model->TotalTicketCnt();
  if (n == static_cast<int32_t>(slots->Records()->Count())) {
    auto params = std::make_shared<cDialogSetupParams>();
    params->title = ExpLoc("UI_POPUP_EXPEDITION_NOTI_TITLE");
    params->contents = ExpLoc("UI_POPUP_EXPEDITION_COMPLETE_SLOT_NOT_BUY");
    params->buttonType = eDialogButtonType::MiddleButton;
    params->buttonTexts = {ExpLoc("UI_OK_BUTTON")};
    params->onClickAction = [](eDialogButtonType) { UIManager::CloseWindow<UIPopup_Common>(false); };
    UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
    return;
  }
  cCompleteSlotTable::RecordPtr row;
  models::ForEachRow(slots, [&](const auto& r) {
    // The walk goes through the whole table, so testing `row` keeps the first match. If none is
    // found, no popup opens.
    if (!row && r->COMPLETE_SLOT_INDEX == n + 1) row = r;
  });
  if (!row) return;
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = ExpLoc("UI_POPUP_EXPEDITION_NOTI_TITLE");
  args->contents = ExpLoc("UI_POPUP_EXPEDITION_COMPLETE_SLOT_BUY");
  args->currencies.Add(static_cast<int64_t>(row->COST_TYPE), static_cast<int64_t>(row->COST_VALUE));
  engine::Ref<UIEntry_ExpeditionLobby> self(this);
  // Copied out as plain values, so the callback can use them after this method has returned
  // without holding the table row.
  const eNetCurrencyType costType = row->COST_TYPE;
  const int64_t cost = row->COST_VALUE;
  args->onClickAction = [self, costType, cost](bool ok) {
    UIManager::CloseWindow<UIPopup_Common_Cost>(false);
    DataManager* dm = DataManager::inst();
    if (!ok || !self || !dm) return;
    // The balance is read when the player confirms, as it may have changed while the popup was
    // open. With a cost of 300 and 120 in hand, the shortfall passed to the top-up window is 180.
    if (dm->GetCurrencyCount(costType) < cost) {
      // The shortfall of the row's own currency: only FESO has a top-up.
      const int64_t shortfall = runtime::WrapSub(cost, dm->GetCurrencyCount(costType));
      if (costType == eNetCurrencyType::FESO || costType == eNetCurrencyType::FESO_CHARGED ||
          costType == eNetCurrencyType::FESO_FREE) {
        UIManager::OpenWindow<UIPopup_CashShop_Feso>(engine::AnyList{engine::Any(shortfall)});
      } else {
        Utils::OpenMsg("MSG_CASH_SHOP_SHORTAGE_FAIL", {runtime::FormatArg(Extensions::ToLocalizeString(costType))});
      }
      return;
    }
    auto* panel = UIManager::GetWindow<UIPanel_ExpeditionMain>();
    if (!panel) return;
    panel->SendPkt_AddExpeditionCount([self](std::shared_ptr<C2S::sNetRecv_ExpeditionTicketBuyT> reply) {
      cExpeditionData* m = ExpModel();
      if (!m || !reply || !reply->ExpeditionTicketInfo) return;
      // Both counts are taken from the reply instead of being raised here, so the display follows
      // the server.
      m->SetHaveTicketCnt(reply->ExpeditionTicketInfo->TicketCnt);
      m->SetBuyTicketCnt(reply->ExpeditionTicketInfo->UsePayTickatCnt);
      if (self) self->UpdateDispatchCnt();
    });
  };
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

void UIEntry_ExpeditionLobby::ReceiveAll() {
  // The blind being on stands for "nothing to receive". It is an image whose enabled state carries
  // meaning, so do not switch it for looks alone.
  if (_imgReceiveBtnBlind && _imgReceiveBtnBlind->enabled()) {
    ExpShowMessage(ExpLoc("ERRMSG_EXPEDITION_NO_ALL_RECEIVE"));
    return;
  }
  cExpeditionData* model = ExpModel();
  auto* panel = UIManager::GetWindow<UIPanel_ExpeditionMain>();
  if (!model || !panel) return;
  // Taken afresh, since another voyage may have ended after the blind was last set. It comes after
  // the test above because the call sets the blind again.
  const std::vector<int8_t> slots = CheckCompleteExpedition();
  std::vector<int64_t> idxs, keys;
  std::vector<std::vector<uint64_t>> crews;
  // Ships and crews are copied out before the request: the entries are removed when the reply
  // comes, while the result window still needs to know who sailed where. The three lists stay
  // parallel, so index i is the same voyage in each of them and in `slots`.
  for (int8_t slot : slots) {
    const auto& d = model->DispatchShipDatas().At(slot);
    idxs.push_back(d->shipData.expeditionIdx);
    keys.push_back(d->shipData.expeditionKey);
    crews.push_back(d->crewCharUids);
  }
  engine::Ref<UIEntry_ExpeditionLobby> self(this);
  // Several finished voyages go out as one request and open the window for many results; exactly
  // one uses the single request and window. With none, nothing is sent.
  if (slots.size() > 1) {
    panel->SendPkt_AllReceiveExpeditionReward(slots, [self, slots, idxs, keys, crews](const ExpeditionResults& results) {
      if (!self) return;
      if (self->_imgReceiveBtnBlind) self->_imgReceiveBtnBlind->SetEnabled(true);
      // The entries have to go before OnClickTaps, because the new ship list is built from the
      // server's list and the model's voyages together. Left in place, they would make the
      // received ships look as if they were still out.
      if (cExpeditionData* m = ExpModel())
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) m->DispatchShipDatas().Remove(*it);
      self->OnClickTaps(self->_curTap, true);
      UIManager::OpenWindow<UIPopup_ExpeditionRewards>(
          engine::AnyList{engine::Any(results), engine::Any(idxs), engine::Any(keys), engine::Any(crews)});
    });
  } else if (slots.size() == 1) {
    const int8_t slot = slots.front();
    panel->SendPkt_CompleteDispatchExpedition(slot, [self, slot, idx = idxs.front(), key = keys.front(),
                                                     crew = crews.front()](const ExpeditionResults& results) {
      if (!self) return;
      const auto row = ExpShipRow(idx, key);
      if (self->_imgReceiveBtnBlind) self->_imgReceiveBtnBlind->SetEnabled(true);
      UIManager::OpenWindow<UIPopup_ExpeditionReward>(engine::AnyList{engine::Any(results), engine::Any(row), engine::Any(crew)});
      // Removed before the refill for the same reason as in the branch for several voyages.
      if (cExpeditionData* m = ExpModel()) m->DispatchShipDatas().Remove(slot);
      self->OnClickTaps(self->_curTap, true);
    });
  }
}

// ---- Hero icon ------------------------------------------------------------------

void UISlot_ExpeditionCharacterIcon::DeclareFields(engine::WidgetFields<UISlot_ExpeditionCharacterIcon>& f) {
  using S = UISlot_ExpeditionCharacterIcon;
  f.Field("_imgBackground", &S::_imgBackground);
  f.Field("_objCharIcon", &S::_objCharIcon);
  f.Field("_objCharIcon/_imgCharacter", &S::_imgCharacter);
  f.Field("_objCharIcon/_imgJobIcon", &S::_imgJobIcon);
  f.Field("_objCharIcon/_txtLevel", &S::_txtLevel);
  f.Field("_imgRegistried", &S::_imgRegistried);
  f.Field("_imgNewIcon", &S::_imgNewIcon);
  f.Field("_imgShadow", &S::_imgShadow);
  f.Field("_imgShadow/_txtShadowNotice", &S::_txtShadowNotice);
  f.Field("_goSelected", &S::_goSelected);
  f.Field("_btnSelected", &S::_btnSelected);
}

void UISlot_ExpeditionCharacterIcon::Setup(const engine::AnyArgs& args_) {
  // The base runs first because CharData() is read below. A row of four or more values is a crew
  // slot or an entry of the crew popup's list, with the fourth value telling which; there the hero
  // is covered while away. A shorter row belongs to a condition's hero list, where heroes the
  // player does not own are covered too.
  UISlot_CharacterIcon::Setup(args_);
  ExpShowPart(_imgShadow, true);
  if (!_imgShadow) return;
  const cExpeditionData* model = ExpModel();
  DataManager* dm = DataManager::inst();
  const auto& hero = CharData();
  if (args_ && args_->size() > 3) {
    (*args_)[3].TryGet(_isDispatchChar);
    ExpShowPart(_imgShadow, hero && model && model->IsDispatchChar(hero->Uid()));
    return;
  }
  // A condition's heroes: the owned and free plain, the owned and away
  // covered with the notice, the others covered.
  const bool owned = hero && dm && dm->HasCharacter(hero->TableIndex());
  // Heroes of a condition list are made from table rows and have no id of their own, so they are
  // looked up by table index here and not by id as above.
  const bool away = hero && model && model->IsDispatchChar(hero->TableIndex());
  ExpShowPart(_imgShadow, !owned || away);
  ExpShowPart(_txtShadowNotice, owned && away);
}

// A covered hero is unavailable and the tap only brings up the message. Otherwise a tap on a crew
// slot asks the popup to release its hero and a tap in the hero list asks it to add him. With the
// popup closed, as for the crew icons in the details view, just the base handler runs.
void UISlot_ExpeditionCharacterIcon::OnClick_Selected() {
  if (_imgShadow && _imgShadow->gameObject()->activeSelf()) {
    ExpShowMessage(ExpLoc("ERRMSG_EXPEDITION_ANOTHER_USE"));
    return;
  }
  auto* popup = UIManager::GetWindow<UIPopup_ExpeditionSelect>();
  // A freed member slot still names the hero it showed, who may sit in
  // another slot by now: it holds nobody to release.
  const bool emptyMember = _isDispatchChar && !IsShowCharIcon();
  if (popup && popup->IsShow() && !emptyMember) popup->UpdateDispatchMember(!_isDispatchChar, CharData());
  UISlot_CharacterIcon::OnClick_Selected();
}

// Cover and picture are set apart. A usable but empty crew slot has neither, Active(false, false);
// a slot beyond the ship's crew limit is covered, Active(true, false); a taken one shows its
// picture, Active(false, true).
void UISlot_ExpeditionCharacterIcon::Active(bool showCover, bool showPicture) {
  ActiveCharIcon(showPicture);
  ExpShowPart(_imgShadow, showCover);
}

void UISlot_ExpeditionCharacterIcon::ActiveCharIcon(bool shown) { ExpShowPart(_objCharIcon, shown); }

// This is how a crew slot is known to be taken. activeSelf is used, so the answer does not depend
// on the popup itself being visible. An icon without a cover image reports false.
bool UISlot_ExpeditionCharacterIcon::IsShowCharIcon() const {
  return _imgShadow && _objCharIcon && _objCharIcon->gameObject()->activeSelf();
}

// ---- Ship details ----------------------------------------------------------

namespace {

// For example, 20 and 80 give "20~80".
std::string ExpSafetyText(int64_t low, int64_t high) { return runtime::Format("{0}~{1}", {low, high}); }

// A condition's hero table column against the condition's type.
bool ExpHeroMatches(const tbl::cCharacterBasicTable_Record& hero, const tbl::cConditionTypeTable_Record& c) {
  using T = cConditionTypeTable;
  // The category picks the hero's column, and the condition type is converted to that column's own
  // enum before comparing. A category not listed matches no hero.
  switch (c.CONDITION_CATEGORY_TYPE) {
    case eNetConditionCategoryType::JOB_TYPE: return hero.JOB_TYPE == T::ConvertConditionToJobType(c.CONDITION_TYPE);
    case eNetConditionCategoryType::GENDER_TYPE: return hero.GENDER_TYPE == T::ConvertConditionToGenderType(c.CONDITION_TYPE);
    case eNetConditionCategoryType::KEY_WORD_01: return hero.KEY_WORD_01 == T::ConvertConditionToKeyword1(c.CONDITION_TYPE);
    case eNetConditionCategoryType::KEY_WORD_02: return hero.KEY_WORD_02 == T::ConvertConditionToKeyword2(c.CONDITION_TYPE);
    case eNetConditionCategoryType::KEY_WORD_03: return hero.KEY_WORD_03 == T::ConvertConditionToKeyword3(c.CONDITION_TYPE);
    case eNetConditionCategoryType::KEY_WORD_04: return hero.KEY_WORD_04 == T::ConvertConditionToKeyword4(c.CONDITION_TYPE);
    default: return false;
  }
}

// The possible rewards of a ship: the box's output rows, each item once, the
// higher grade then the higher index first, counted "0~most".
void ExpFillRewards(UILoopHorizontalScrollRect* list, const cExpeditionBasicTable::Record& row) {
  if (!list) return;
  std::vector<std::shared_ptr<const tbl::cRandomboxOutputTable_Record>> rewards;
  // The ship names a box, the box a cube group, and each cube of that group an output group whose
  // rows are the items. With no box row the list is still filled, with nothing, so the previous
  // ship's rewards disappear.
  if (const auto box = models::Row(TableManager::randomboxTable(), row.RANDOM_ITEM_INDEX)) {
    models::ForEachRow(TableManager::randomboxCubeTable(), [&](const auto& cube) {
      if (cube->CUBE_GROUP_INDEX != box->CUBE_GROUP_INDEX) return;
      models::ForEachRow(TableManager::randomboxOutputTable(), [&](const auto& out) {
        if (out->OUTPUT_GROUP_INDEX != cube->CUBE_INDEX) return;
        // The first row of an item is kept, and the count shown further down comes from that row.
        if (std::none_of(rewards.begin(), rewards.end(), [&](const auto& r) { return r->OUTPUT_INDEX == out->OUTPUT_INDEX; }))
          rewards.push_back(out);
      });
    });
  }
  // An item missing from the table gets grade 0, so it can still be sorted.
  const auto grade = [](int64_t item) {
    const auto r = models::Row(TableManager::itemBasicTable(), item);
    return r ? static_cast<int32_t>(r->ITEM_GRADE_TYPE) : 0;
  };
  std::stable_sort(rewards.begin(), rewards.end(), [&](const auto& a, const auto& b) {
    // A grade 3 item 10, a grade 2 item 50 and a grade 2 item 40 come out in that order. Equal in
    // both keys cannot happen, as each item appears once.
    const int32_t ga = grade(a->OUTPUT_INDEX), gb = grade(b->OUTPUT_INDEX);
    return ga != gb ? ga > gb : a->OUTPUT_INDEX > b->OUTPUT_INDEX;
  });
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(rewards.size());
  for (const auto& r : rewards) rows.push_back(UILoopScrollRect::Row{engine::Any(std::make_shared<cItemData>(r->OUTPUT_INDEX))});
  list->InitItemSetupArguments(rows, 0);
  // The counts are written straight onto the cells after filling, because the rows carry only the
  // item. `at` moves on for active item cells alone, which pairs the first such cell with the
  // first reward. A VALUE_MAX of 5 with the ship's MAX_VALUE of 20 reads "0~100".
  size_t at = 0;
  for (const auto& slot : list->ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
    if (!cell || !cell->gameObject()->activeSelf() || at >= rewards.size()) continue;
    cell->SetCount(runtime::Format("0~{0}", {runtime::WrapMul(int64_t{rewards[at]->VALUE_MAX}, row.MAX_VALUE)}));
    ++at;
  }
}

// A condition slot's icon by the condition's category, and its name.
void ExpWriteConditionSlot(const engine::Ref<engine::Image>& mark, const engine::Ref<engine::Text>& name,
                           const tbl::cConditionTypeTable_Record& condition) {
  const char* atlas = nullptr;
  const char* form = nullptr;
  // The category picks both the atlas and the pattern of the sprite's name. With a category not
  // listed, both stay null, no sprite is requested and the image keeps what it showed.
  switch (condition.CONDITION_CATEGORY_TYPE) {
    case eNetConditionCategoryType::JOB_TYPE:
      atlas = Consts::Temp::UIATLAS_ICON_JOB;
      form = "SPR_Icon_Job_{0}";
      break;
    case eNetConditionCategoryType::GENDER_TYPE:
    case eNetConditionCategoryType::KEY_WORD_01:
    case eNetConditionCategoryType::KEY_WORD_02:
    case eNetConditionCategoryType::KEY_WORD_03:
    case eNetConditionCategoryType::KEY_WORD_04:
      atlas = Consts::Temp::UIATLAS_ICON_EXPEDITION;
      form = "SPR_Icon_Expedition_{0}";
      break;
    default:
      break;
  }
  const auto spriteName = expedition::UpperFirstChar(EnumText(condition.CONDITION_TYPE));
  engine::Ref<engine::Image> shown = mark;
  if (atlas && spriteName && shown)
    UIManagerSprites::LoadSprite(atlas, runtime::Format(form, {*spriteName}), [shown](engine::Sprite* s) {
      if (shown && s) shown->SetSprite(s);
    });
  // Written even when there is no icon to load, so the slot at least names its condition.
  ExpSetText(name, condition.NAME_STRKEY.empty() ? std::string() : ExpLoc(condition.NAME_STRKEY));
}

// The heroes meeting a condition, in the common list popup.
void ExpOpenConditionHeroes(const tbl::cConditionTypeTable_Record& condition) {
  std::vector<engine::AnyList> rows;
  // A row holds the hero alone. With fewer than four values, the hero icon draws its owned and
  // away marks rather than those of a crew slot.
  for (auto& hero : UIEntry_ExpeditionShipInfo::FindChars(condition)) rows.push_back(engine::AnyList{engine::Any(std::move(hero))});
  UIManager::OpenWindow<UIPopup_Common_UISlot>(engine::AnyList{
      engine::Any(UIPopup_Common_UISlot::eSlotType::EXPEDITION),
      engine::Any(condition.NAME_STRKEY.empty() ? std::string() : ExpLoc(condition.NAME_STRKEY)), engine::Any(rows)});
}

// The condition parts of slot n under a group of its own, so that hiding
// the group hides the slot.
template <class V>
void ExpGroupConditionSlots(engine::TemplateContext& t, const std::string& groupPath, V& view) {
  for (size_t n = 0; n < view._txtConditionName.size(); ++n) {
    // The methods that fill the conditions find this group as the parent of the name text and
    // switch it on or off, so all three parts of a slot have to be under the same one. The second
    // argument of SetParent keeps a part's local placement.
    engine::Transform* group = t.Child(groupPath + "/Slot" + std::to_string(n))->transform();
    for (engine::Component* part : std::initializer_list<engine::Component*>{
             view._txtConditionName[n].Get(), view._imgConditionMark[n].Get(), view._btnConditionMenu[n].Get()})
      if (part) part->transform()->SetParent(group, false);
  }
}

}  // namespace

void UIEntry_ExpeditionShipInfo::DeclareFields(engine::WidgetFields<UIEntry_ExpeditionShipInfo>& f) {
  using E = UIEntry_ExpeditionShipInfo;
  f.Field("_imgBG", &E::_imgBG);
  f.Field("_imgShip", &E::_imgShip);
  f.Field("_txtShipName", &E::_txtShipName);
  f.Field("_btnOpenStatus", &E::_btnOpenStatus);
  f.Field("_objStatus", &E::_objStatus);
  f.Field("_objStatus/_btnCloseStatus", &E::_btnCloseStatus);
  f.Field("_objStatus/_txtShipStatus", &E::_txtShipStatus);
  f.Field("_objStatus/_txtShipStatusVals", &E::_txtShipStatusVals);
  f.Field("_btnPrev", &E::_btnPrev);
  f.Field("_btnNext", &E::_btnNext);
  f.Field("_txtDestinationName", &E::_txtDestinationName);
  f.Field("_imgDestination", &E::_imgDestination);
  f.Field("_txtCompleteTime", &E::_txtCompleteTime);
  f.Field("_imgGrades", &E::_imgGrades);
  f.Field("_conditionGroupTF", &E::_conditionGroupTF);
  f.Field("_conditionGroupTF/_txtConditionName", &E::_txtConditionName);
  f.Field("_conditionGroupTF/_imgConditionMark", &E::_imgConditionMark);
  f.Field("_conditionGroupTF/_btnConditionMenu", &E::_btnConditionMenu);
  f.Field("_txtContent", &E::_txtContent);
  f.Field("_rewardGroupTF", &E::_rewardGroupTF);
  LoopListField(f, "_rewardGroupTF/_rewardItems", &E::_rewardItems, {"UISlot_ItemIcon", {700.0f, 120.0f}});
  f.Field("_btnDispatch", &E::_btnDispatch);
  f.Field("_btnReturn", &E::_btnReturn);
  f.Field("_btnComplete", &E::_btnComplete);
  f.Field("_btnComplete/_txtComplete", &E::_txtComplete);
  f.Field("_objDispatchInfo", &E::_objDispatchInfo);
  f.Field("_objDispatchInfo/_txtDispatchNotice", &E::_txtDispatchNotice);
}

// The view is part of the panel's template, so its path there is put in front of the group's own
// path.
void UIEntry_ExpeditionShipInfo::GroupConditionSlots(engine::TemplateContext& t, const std::string& path,
                                                     UIEntry_ExpeditionShipInfo& view) {
  ExpGroupConditionSlots(t, path + "/_conditionGroupTF", view);
}

void UIEntry_ExpeditionShipInfo::BuildCrewIcons(engine::TemplateContext& t, const std::string& path,
                                                UIEntry_ExpeditionShipInfo& view) {
  // Icons are named by their index. ExpeditionShipState gives icon i to crew member i and hides
  // the icons left over.
  for (size_t i = 0; i < kCrew; ++i)
    view._dispatchChars[i] =
        t.Widget<UISlot_ExpeditionCharacterIcon>(path + "/_objDispatchInfo/_dispatchChars/" + std::to_string(i));
}

// Shows the ship at `position` of the given list. All arguments are tested before a member
// changes, so a bad call leaves the present ship on view. The view keeps its own copy of the list,
// and the previous and next buttons move within that copy even if the panel has fetched a new one.
void UIEntry_ExpeditionShipInfo::Setup(const engine::AnyArgs& args_) {
  std::vector<cExpeditionData::sShipData> ships;
  int32_t position = 0;
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(ships) || !(*args_)[1].TryGet(position)) return;
  if (position < 0 || static_cast<size_t>(position) >= ships.size()) return;
  _shipDatas = std::move(ships);
  _curDataIdx = position;
  _ship = _shipDatas[static_cast<size_t>(position)];
  // These two belong to the ship shown before. They are reset before the row is looked up, so that
  // leaving early below does not apply them to the new ship.
  _isComplete = false;
  ExpSetText(_txtContent, ExpLoc("UI_EXPEDITION_COMPULSORY_CONDITION_NONE"));
  _dispatchDataIdx = -1;
  const auto row = ExpShipRow(_ship.expeditionIdx, _ship.expeditionKey);
  if (!row) return;
  SetupRewards(*row);
  ExpSetText(_txtShipName, ExpLoc(row->SHIP_NAME));
  ExpSetText(_txtDestinationName, ExpLoc(row->DESTINATION_NAME));
  ExpSetText(_txtCompleteTime, expedition::DurationText(row->EXPEDITION_TIME));
  const std::array<std::pair<const char*, std::string>, kStatusRows> rows{{
      {"UI_EXPEDITION_SHIP_INFO_01", ExpSafetyText(row->MIN_CHA_COUNT, row->MAX_CHA_COUNT)},
      {"UI_EXPEDITION_SHIP_INFO_02", std::string()},
      {"UI_EXPEDITION_SHIP_INFO_03", ExpSafetyText(row->MIN_VALUE, row->MAX_VALUE)},
      {"UI_EXPEDITION_SHIP_INFO_04", ExpLoc("UI_EXPEDITION_SHIP_SPEED_" + EnumText(row->SPEED_TYPE))},
  }};
  for (size_t i = 0; i < kStatusRows; ++i) {
    ExpSetText(_txtShipStatus[i], ExpLoc(rows[i].first));
    // Row 1 gets only its label here: its value depends on the crew and is written by WriteSafety.
    if (i != 1) ExpSetText(_txtShipStatusVals[i], rows[i].second);
  }
  for (size_t i = 0; i < _imgGrades.size(); ++i) ExpShowPart(_imgGrades[i], static_cast<int32_t>(i) < row->STAR_VALUE);
  ExpShowPart(_objStatus, false);
  engine::Ref<engine::Image> picture = _imgDestination;
  if (picture && !row->DESTINATION_ASSETKEY.empty())
    UIManagerSprites::LoadSprite(
        Consts::Temp::UIATLAS_CONTENT_EXPEDITION, row->DESTINATION_ASSETKEY,
        [picture](engine::Sprite* s) {
          if (picture && s) picture->SetSprite(s);
        },
        true);
  // Needs the list and position set above. The state comes last, because it reads the ship and
  // decides on texts, buttons, pictures and the countdown.
  CheckUpSwitchBtnInfo();
  SetupDetailInfo();
  ExpeditionShipState();
}

void UIEntry_ExpeditionShipInfo::SetupRewards(const cExpeditionBasicTable::Record& row) {
  ExpFillRewards(_rewardItems.Get(), row);
}

// Decides which ships the previous and next buttons can reach. Without a table row or a
// DataManager the answer is false, even for a ship that requires nothing.
bool UIEntry_ExpeditionShipInfo::IsOpenCard(int64_t expeditionIdx, int64_t expeditionKey) {
  const auto row = ExpShipRow(expeditionIdx, expeditionKey);
  DataManager* dm = DataManager::inst();
  if (!row || !dm) return false;
  switch (row->REQUIRE_TYPE) {
    case eNetExpeditionRequireType::NONE: return true;
    case eNetExpeditionRequireType::FAMILY_LEVEL: return dm->FamilyLevel() >= row->REQUIRE_VALUE;
    case eNetExpeditionRequireType::QUEST: return dm->IsHasClearQuest(row->REQUIRE_VALUE);
    default: return false;
  }
}

// Looks outward from the current ship for the nearest open one on either side; -1 means there is
// none and hides the button. With ships 0, 2 and 5 open and 2 on view, previous becomes 0 and next
// becomes 5.
void UIEntry_ExpeditionShipInfo::CheckUpSwitchBtnInfo() {
  _prevIdx = -1;
  _nextIdx = -1;
  for (int32_t i = _curDataIdx - 1; i >= 0 && _prevIdx < 0; --i) {
    const auto& s = _shipDatas[static_cast<size_t>(i)];
    if (IsOpenCard(s.expeditionIdx, s.expeditionKey)) _prevIdx = i;
  }
  for (int32_t i = _curDataIdx + 1; static_cast<size_t>(i) < _shipDatas.size() && _nextIdx < 0; ++i) {
    const auto& s = _shipDatas[static_cast<size_t>(i)];
    if (IsOpenCard(s.expeditionIdx, s.expeditionKey)) _nextIdx = i;
  }
  ExpShowPart(_btnPrev, _prevIdx >= 0);
  ExpShowPart(_btnNext, _nextIdx >= 0);
}

void UIEntry_ExpeditionShipInfo::StepTo(int32_t position) {
  if (position < 0) return;
  // Has to come before Setup, which replaces the stored slot. Otherwise the old ship's timer would
  // run on and write its remaining time into the view of the new one.
  ClearDisposable();
  // The list is copied into the arguments, so Setup can move that copy over _shipDatas.
  Setup(engine::AnyList{engine::Any(_shipDatas), engine::Any(position)});
}

void UIEntry_ExpeditionShipInfo::SetupDetailInfo() {
  const auto row = ExpShipRow(_ship.expeditionIdx, _ship.expeditionKey);
  // The row is found by the ship type's condition group together with the condition key this ship
  // came with. If it is missing, the three keys below become 0, all slots are hidden and the text
  // for no condition is shown.
  const auto conditions = row ? models::Row(TableManager::expeditionConditionTable(), row->CONDITION_INDEX, _ship.conditionKey) : nullptr;
  const std::array<int64_t, kConditions> keys{conditions ? conditions->COMPULSORY_CONDITION_01 : 0,
                                              conditions ? conditions->COMPULSORY_CONDITION_02 : 0,
                                              conditions ? conditions->COMPULSORY_CONDITION_03 : 0};
  bool any = false;
  for (size_t n = 0; n < kConditions; ++n) {
    // Null for an unused slot, which also keeps OnClickCharMenu from opening a list for it.
    _conditionRecords[n] = keys[n] >= 1 ? models::Row(TableManager::conditionTypeTable(), keys[n]) : nullptr;
    engine::Transform* group = _txtConditionName[n] ? _txtConditionName[n]->transform()->parent() : nullptr;
    if (group) group->gameObject()->SetActive(keys[n] >= 1);
    if (keys[n] < 1) continue;
    any = true;
    if (_conditionRecords[n]) SetupConditionSlotInfo(n, *_conditionRecords[n]);
  }
  ExpShowPart(_txtContent, !any);
}

void UIEntry_ExpeditionShipInfo::SetupConditionSlotInfo(size_t slot, const tbl::cConditionTypeTable_Record& condition) {
  ExpWriteConditionSlot(_imgConditionMark[slot], _txtConditionName[slot], condition);
}

// Lists every hero of the table who meets the condition, owned or not, except those the settings
// hide. The heroes returned are made for display with id 0, which is why the crew popup refuses to
// add one of them.
std::vector<std::shared_ptr<cCharacterData>> UIEntry_ExpeditionShipInfo::FindChars(const tbl::cConditionTypeTable_Record& condition) {
  DataManager* dm = DataManager::inst();
  const cExpeditionData* model = ExpModel();
  const auto& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  // The away set is taken once, not inside the order.
  std::vector<std::pair<expedition::sConditionHero, int64_t>> heroes;
  models::ForEachRow(TableManager::characterBasicTable(), [&](const auto& row) {
    if (std::find(hidden.begin(), hidden.end(), row->CHARACTER_INDEX) != hidden.end()) return;
    if (!ExpHeroMatches(*row, condition)) return;
    expedition::sConditionHero h;
    h.owned = dm && dm->HasCharacter(row->CHARACTER_INDEX);
    h.dispatched = model && model->IsDispatchChar(row->CHARACTER_INDEX);
    h.characterIndex = row->CHARACTER_INDEX;
    heroes.emplace_back(h, row->CHARACTER_INDEX);
  });
  // Stable, so heroes the order treats as equal keep their place in the table.
  std::stable_sort(heroes.begin(), heroes.end(),
                   [](const auto& a, const auto& b) { return expedition::ConditionHeroBefore(a.first, b.first); });
  std::vector<std::shared_ptr<cCharacterData>> out;
  out.reserve(heroes.size());
  for (const auto& [h, index] : heroes) out.push_back(cCharacterData::Make(0, 1, index));
  return out;
}

void UIEntry_ExpeditionShipInfo::OnClickCharMenu(size_t slot) {
  if (slot < kConditions && _conditionRecords[slot]) ExpOpenConditionHeroes(*_conditionRecords[slot]);
}

void UIEntry_ExpeditionShipInfo::WriteSafety(const cExpeditionBasicTable::Record& row, const cExpeditionData::cDispatchData* dispatch) {
  // The low end starts at the ship's guaranteed value; with a voyage each crew member's
  // contribution is added and the sum is capped at the high end. A guarantee of 20, contributions
  // of 15 and 30 and a maximum of 60 make 65, shown as "60~60". A ship at home shows just the
  // guarantee.
  const int64_t guarantee = expedition::DetailGaugeValue(row.GUARANTEE_DEFENSE_PROB);
  const int64_t most = expedition::DetailGaugeValue(row.MAX_DEFENSE_PROB);
  int64_t low = guarantee;
  if (dispatch) {
    if (DataManager* dm = DataManager::inst())
      for (uint64_t uid : dispatch->crewCharUids)
        if (const auto hero = dm->GetHaveCharacterData(uid))
          low = runtime::WrapAdd(low, expedition::Contribution(hero->GetBattlePower(0), row.NECESSITY_POWER_VALUE));
    low = std::min(most, low);
  }
  ExpSetText(_txtShipStatusVals[1], ExpSafetyText(low, most));
}

// Reads _isComplete, so set that first. Under way, the return and complete buttons are both shown;
// once finished, return goes and the complete button serves to receive the reward.
void UIEntry_ExpeditionShipInfo::ButtonActive(bool dispatched) {
  ExpShowPart(_btnDispatch, !dispatched);
  ExpShowPart(_btnReturn, dispatched && !_isComplete);
  ExpShowPart(_btnComplete, dispatched);
}

// Brings the view in line with the model for a ship at home, finished or under way. It runs at the
// end of Setup and again after replies that change the voyage, so each of the three cases must set
// all the parts the others touch.
void UIEntry_ExpeditionShipInfo::ExpeditionShipState() {
  cExpeditionData* model = ExpModel();
  // The slot is kept because ClearDisposable needs it later to find the entry whose timer and
  // callback belong to this view; -1 stands for a ship at home.
  _dispatchDataIdx = static_cast<int8_t>(model ? model->GetDispatchSlotIdx(_ship) : -1);
  auto* found = model && _dispatchDataIdx >= 0 ? model->DispatchShipDatas().Find(_dispatchDataIdx) : nullptr;
  const auto row = ExpShipRow(_ship.expeditionIdx, _ship.expeditionKey);
  if (row) WriteSafety(*row, found && *found ? found->get() : nullptr);
  // A ship under way shows its second pictures; at home, its first.
  const auto pictures = [this, &row](bool away) {
    if (row && gameObject()->activeInHierarchy())
      ExpLoadPictures(*this, away ? row->SHIP_ASSETKEY_02 : row->SHIP_ASSETKEY_01,
                      away ? row->BACK_ASSETKEY_02 : row->BACK_ASSETKEY_01, "_BG", _imgShip, _imgBG);
  };
  if (!found || !*found) {
    _isComplete = false;
    ExpShowPart(_objDispatchInfo, false);
    ButtonActive(false);
    pictures(false);
    return;
  }
  ExpShowPart(_objDispatchInfo, true);
  auto& d = **found;
  DataManager* dm = DataManager::inst();
  for (size_t i = 0; i < _dispatchChars.size(); ++i) {
    const auto& icon = _dispatchChars[i];
    // Example: with two crew members, icons 0 and 1 are filled and shown, the others hidden. The
    // fourth value, true, marks the icon as a crew slot.
    const bool crew = i < d.crewCharUids.size();
    ExpShowPart(icon, crew);
    if (crew && icon)
      icon->Setup(engine::AnyList{engine::Any(dm ? dm->GetHaveCharacterData(d.crewCharUids[i]) : nullptr), engine::Any(),
                                  engine::Any(), engine::Any(true)});
  }
  const double left = d.completeUnixTime - ExpNowUnix();
  // Already over: CompleteDispatch sets the texts and buttons, and no timer is started.
  if (left < 1.0) {
    CompleteDispatch();
    pictures(false);
    return;
  }
  _isComplete = false;
  ExpSetText(_txtComplete, ExpLoc("UI_POPUP_EXPEDITION_IMMEDIATE_COMPLETION"));
  d.remainTimeSec = left;
  engine::Ref<UIEntry_ExpeditionShipInfo> self(this);
  // A callback separate from the card's completeFunc, so registering this view does not displace
  // the card.
  d.completeViewFunc = [self] {
    if (self) self->CompleteDispatch();
  };
  // Takes the voyage's timer over from whichever view started it last.
  d.viewInfoDisposable.Dispose();
  const int8_t key = _dispatchDataIdx;
  d.viewInfoDisposable = rx::AddTo(rx::Interval(1.0f, rx::TimeKind::Unscaled).Subscribe([self, key](const int64_t&) {
    cExpeditionData* m = ExpModel();
    auto* slot = m ? m->DispatchShipDatas().Find(key) : nullptr;
    if (!self || !slot || !*slot) return;
    (*slot)->remainTimeSec -= 1.0;
    self->UpdateTimer(runtime::TimeSpan::FromSeconds((*slot)->remainTimeSec));
  }), gameObject());
  // The first tick comes a second later, so the text is written at once. The call also sets the
  // price that a tap on the complete button offers.
  UpdateTimer(runtime::TimeSpan::FromSeconds(left));
  ButtonActive(true);
  pictures(true);
}

// Writes the remaining time and, in the same step, the price of finishing at once, so the price
// changes as the voyage goes on. It is worked out from the total seconds left, a time unit and a
// cost from the system values; values missing from the table are passed on as 0.
void UIEntry_ExpeditionShipInfo::UpdateTimer(runtime::TimeSpan left) {
  const auto* values = TableManager::systemValueTable();
  const int64_t unitMs = values ? values->TryGetInt64("EXPEDITION_IMMEDIATE_COMPLETION_TIME", 0) : 0;
  const int64_t cost = values ? values->TryGetInt64("EXPEDITION_IMMEDIATE_COMPLETION_COST", 0) : 0;
  _immediateCost = expedition::ImmediateCost(left.TotalSeconds(), unitMs, cost);
  _remainTime = expedition::RemainTimeText(left);
  ExpSetText(_txtDispatchNotice, ExpLoc("UI_EXPEDITION_PROGRESS") + "\n" + ExpLoc("UI_EXPEDITION_REMAIN_TIME_02", {_remainTime}));
}

// Called by ExpeditionShipState for a voyage already over and through completeViewFunc for one
// that ends while on view. It changes texts and buttons; the voyage stays in the model until its
// reward is received.
void UIEntry_ExpeditionShipInfo::CompleteDispatch() {
  ExpSetText(_txtDispatchNotice, ExpLoc("UI_EXPEDITION_COMPLETION"));
  ExpSetText(_txtComplete, ExpLoc("UI_EXPEDITION_RECEIVE_BUTTON"));
  _isComplete = true;
  ButtonActive(true);
}

// One button with two uses: it receives the reward of a finished voyage and otherwise offers to
// finish the voyage at once for FESO.
void UIEntry_ExpeditionShipInfo::OnClickComplete() {
  auto* panel = UIManager::GetWindow<UIPanel_ExpeditionMain>();
  cExpeditionData* model = ExpModel();
  if (!panel || !model) return;
  const int32_t slot = model->GetDispatchSlotIdx(_ship);
  if (slot < 0) return;
  engine::Ref<UIEntry_ExpeditionShipInfo> self(this);
  if (_isComplete) {
    // Copied, since the view may show another ship by the time the reply arrives.
    const cExpeditionData::sShipData ship = _ship;
    panel->SendPkt_CompleteDispatchExpedition(slot, [self, slot, ship](const ExpeditionResults& results) {
      cExpeditionData* m = ExpModel();
      if (!self || !m) return;
      // The crew is copied out here because the entry is removed a few lines below.
      const auto* d = m->DispatchShipDatas().Find(static_cast<int8_t>(slot));
      const std::vector<uint64_t> crew = d && *d ? (*d)->crewCharUids : std::vector<uint64_t>{};
      UIManager::OpenWindow<UIPopup_ExpeditionReward>(
          engine::AnyList{engine::Any(results), engine::Any(ExpShipRow(ship.expeditionIdx, ship.expeditionKey)), engine::Any(crew)});
      // Done whether or not the view still shows this ship, so that the next look at the model
      // finds it at home.
      m->DispatchShipDatas().Remove(static_cast<int8_t>(slot));
      // No waiting window covers the request: the player may have left the
      // view or stepped to another ship, and stepping back then would close
      // the result or the panel instead.
      const bool stillShown = self->gameObject()->activeInHierarchy() &&
                              self->_ship.expeditionIdx == ship.expeditionIdx &&
                              self->_ship.expeditionKey == ship.expeditionKey;
      if (!stillShown) {
        auto* open = UIManager::GetWindow<UIPanel_ExpeditionMain>();
        UIEntry_ExpeditionLobby* lobby = open ? open->_lobbyView.Get() : nullptr;
        // The lobby is in front and its cards were filled before the reward came, so they are
        // filled again.
        if (lobby && lobby->gameObject()->activeInHierarchy()) lobby->OnClickTaps(lobby->CurTap(), true);
        return;
      }
      const auto* values = TableManager::systemValueTable();
      const int32_t stay = values ? values->TryGetInt32("EXPEDITION_DESTINATION_VALUE", 0) : 0;
      // Positions below the value stay on the ship, now drawn as being at home; the others go back
      // to the lobby. With a value of 5, positions 0 to 4 stay. If the value is missing it is 0,
      // and every position goes back.
      if (self->_curDataIdx < stay) {
        self->SetupDetailInfo();
        self->ExpeditionShipState();
      } else if (auto* open = UIManager::GetWindow<UIPanel_ExpeditionMain>()) {
        open->Back(std::nullopt);
      }
    });
    return;
  }
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = ExpLoc("UI_IMMEDIATE_COMPLETION_POPUP_EXPEDITION_TITLE");
  args->contents = ExpLoc("UI_IMMEDIATE_COMPLETION_POPUP_EXPEDITION_INFO_01") + "\n" +
                   ExpLoc("UI_IMMEDIATE_COMPLETION_POPUP_EXPEDITION_INFO_02") + "\n" +
                   ExpLoc("UI_IMMEDIATE_COMPLETION_POPUP_EXPEDITION_INFO_03", {_remainTime});
  args->currencies.Add(static_cast<int64_t>(eNetCurrencyType::FESO), _immediateCost);
  args->onClickAction = [self, slot](bool ok) {
    UIManager::CloseWindow<UIPopup_Common_Cost>(false);
    DataManager* dm = DataManager::inst();
    auto* open = UIManager::GetWindow<UIPanel_ExpeditionMain>();
    if (!ok || !self || !dm || !open) return;
    // The price of this moment, not of the popup's opening.
    const int64_t price = self->_immediateCost;
    const int64_t feso = dm->GetCurrencyCount(eNetCurrencyType::FESO);
    if (feso < price) {
      UIManager::OpenWindow<UIPopup_CashShop_Feso>(engine::AnyList{engine::Any(int64_t{runtime::WrapSub(price, feso)})});
      return;
    }
    open->SendPkt_ImmediateDispatchExpedition(slot, [self, slot] {
      cExpeditionData* m = ExpModel();
      auto* d = m ? m->DispatchShipDatas().Find(static_cast<int8_t>(slot)) : nullptr;
      // The entry is updated even if the view is gone. It comes before the redraw because
      // ExpeditionShipState reads that entry.
      if (d && *d) (*d)->CompleteExpedition();
      if (!self) return;
      self->SetupDetailInfo();
      self->ExpeditionShipState();
    });
  };
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

void UIEntry_ExpeditionShipInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_ExpeditionShipInfo> self(this);
  if (_btnOpenStatus)
    _btnOpenStatus->onClick().AddListener([self] {
      if (self) ExpShowPart(self->_objStatus, true);
    });
  if (_btnCloseStatus)
    _btnCloseStatus->onClick().AddListener([self] {
      if (self) ExpShowPart(self->_objStatus, false);
    });
  if (_btnPrev)
    _btnPrev->onClick().AddListener([self] {
      if (self) self->StepTo(self->_prevIdx);
    });
  if (_btnNext)
    _btnNext->onClick().AddListener([self] {
      if (self) self->StepTo(self->_nextIdx);
    });
  for (size_t n = 0; n < kConditions; ++n)
    if (_btnConditionMenu[n])
      _btnConditionMenu[n]->onClick().AddListener([self, n] {
        if (self) self->OnClickCharMenu(n);
      });
  if (_btnDispatch)
    _btnDispatch->onClick().AddListener([self] {
      if (!self) return;
      // The crew popup calls this once the new voyage is in the model, and the view then switches
      // to the countdown.
      const std::function<void()> shown = [self] {
        if (!self) return;
        self->ExpeditionShipState();
      };
      UIManager::OpenWindow<UIPopup_ExpeditionSelect>(engine::AnyList{engine::Any(self->_ship), engine::Any(shown)});
    });
  if (_btnComplete)
    _btnComplete->onClick().AddListener([self] {
      if (self) self->OnClickComplete();
    });
  if (_btnReturn)
    _btnReturn->onClick().AddListener([self] {
      if (!self) return;
      auto params = std::make_shared<cDialogSetupParams>();
      params->title = ExpLoc("UI_POPUP_EXPEDITION_NOTI_TITLE");
      params->contents = ExpLoc("UI_POPUP_EXPEDITION_CANCEL_NOTI");
      // Left cancels and right confirms; the texts below are given in that order. The callback
      // acts on the right button alone.
      params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
      params->buttonTexts = {ExpLoc("UI_CANCEL_BUTTON"), ExpLoc("UI_OK_BUTTON")};
      params->onClickAction = [self](eDialogButtonType pressed) {
        UIManager::CloseWindow<UIPopup_Common>(false);
        cExpeditionData* model = ExpModel();
        auto* panel = UIManager::GetWindow<UIPanel_ExpeditionMain>();
        if (pressed != eDialogButtonType::RightButton || !self || !model || !panel) return;
        // Looked up when the player confirms, not when the dialog opens, as the ship may no longer
        // be out by then.
        const int32_t slot = model->GetDispatchSlotIdx(self->_ship);
        if (slot < 0) return;
        panel->SendPkt_CancelDispatchExpedition(slot, [self, slot] {
          cExpeditionData* m = ExpModel();
          if (!m) return;
          // The entry is cleared while it can still be reached through the map and only then
          // removed. The redraw afterwards finds no voyage and shows the ship at home.
          if (auto* d = m->DispatchShipDatas().Find(static_cast<int8_t>(slot)); d && *d) (*d)->ClearData();
          m->DispatchShipDatas().Remove(static_cast<int8_t>(slot));
          if (!self) return;
          self->SetupDetailInfo();
          self->ExpeditionShipState();
        });
      };
      UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
    });
}

// Detaches the view from the voyage it shows. It goes by the slot stored at the last
// ExpeditionShipState, and calling it again or for a ship at home does nothing harmful: the entry
// is either found and emptied or not found. The card's completeFunc is left alone.
void UIEntry_ExpeditionShipInfo::ClearDisposable() {
  cExpeditionData* model = ExpModel();
  auto* d = model && _dispatchDataIdx >= 0 ? model->DispatchShipDatas().Find(_dispatchDataIdx) : nullptr;
  if (!d || !*d) return;
  (*d)->completeViewFunc = nullptr;
  (*d)->viewInfoDisposable.Dispose();
  (*d)->viewInfoDisposable = {};
}

void UIEntry_ExpeditionShipInfo::Hide() {
  ClearDisposable();
  Arvelin::UIEntry::Hide();
  gameObject()->SetActive(false);
}

// ---- Panel ---------------------------------------------------------------------------------

namespace {
}  // namespace

void UIPanel_ExpeditionMain::DeclareFields(engine::WidgetFields<UIPanel_ExpeditionMain>& f) {
  f.Field("_btnBack", &UIPanel_ExpeditionMain::_btnBack);
  f.Field("_btnNotice", &UIPanel_ExpeditionMain::_btnNotice);
  f.Field("_btnHome", &UIPanel_ExpeditionMain::_btnHome);
  f.Field("_lobbyView", &UIPanel_ExpeditionMain::_lobbyView);
  f.Field("_shipInfoView", &UIPanel_ExpeditionMain::_shipInfoView);
}

const engine::Ref<UILoopHorizontalScrollRect>& UIPanel_ExpeditionMain::ShipCardScrollRect() const {
  // The method returns a reference, so it needs an object that outlives the call; a temporary
  // empty Ref would be gone before the caller could read it.
  static const engine::Ref<UILoopHorizontalScrollRect> none;
  return _lobbyView ? _lobbyView->ShipCardScrollRect() : none;
}
engine::RectTransform* UIPanel_ExpeditionMain::ConditionGroupTF() const {
  return _shipInfoView ? _shipInfoView->ConditionGroupTF() : nullptr;
}
engine::RectTransform* UIPanel_ExpeditionMain::RewardGroupTF() const {
  return _shipInfoView ? _shipInfoView->RewardGroupTF() : nullptr;
}
const engine::Ref<Arvelin::UIButton>& UIPanel_ExpeditionMain::BtnDispatch() const {
  static const engine::Ref<Arvelin::UIButton> none;
  return _shipInfoView ? _shipInfoView->BtnDispatch() : none;
}

void UIPanel_ExpeditionMain::Awake() {
  UIPanel_Active::Awake();
  engine::Ref<UIPanel_ExpeditionMain> self(this);
  if (_btnBack)
    _btnBack->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  if (_btnHome) _btnHome->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  // The details view starts hidden. Open, Back and Close tell by its activeSelf which of the two
  // views is in front.
  if (_shipInfoView) _shipInfoView->gameObject()->SetActive(false);
}

void UIPanel_ExpeditionMain::OnDestroy() {
  _disposable.Dispose();
  UIPanel_Active::OnDestroy();
}

void UIPanel_ExpeditionMain::Show() { UIPanel_Active::Show(); }

// Opens on the lobby and arranges for the reset. If the reset is still ahead, a timer asks for new
// ticket counts when it comes; if it has passed, the counts are marked as out of date so that the
// lobby's Setup asks for them.
VORN_OPEN_SHAPE(UIPanel_ExpeditionMain, Args<>)
void UIPanel_ExpeditionMain::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(std::move(args_));
  cExpeditionData* model = ExpModel();
  if (!model) return;
  const double untilReset = static_cast<double>(model->ResetUnixTime()) - ExpNowUnix();
  // Drops the timer of an earlier opening, which would otherwise fire as well and send the request
  // twice. With a reset 600 s ahead, the new timer runs 600 s in unscaled time.
  _disposable.Dispose();
  if (untilReset > 0) {
    engine::Ref<UIPanel_ExpeditionMain> self(this);
    _disposable = rx::MainThreadScheduler::Instance().Schedule(static_cast<float>(untilReset), rx::TimeKind::Unscaled, [self] {
      if (!self) return;
      // The timer has fired, so its handle is let go before the request is sent.
      self->_disposable = {};
      self->SendPkt_ExpeditionTicketInfo([self] {
        if (self && self->_lobbyView && self->_lobbyView->gameObject()->activeSelf()) self->_lobbyView->ResetInfo();
      });
    });
  } else {
    // Has to happen before the lobby's Setup below, which requests the counts only when this mark
    // is off.
    model->SetIsUpdateTicketCnt(false);
    if (_lobbyView) _lobbyView->ResetInfo();
  }
  // Hiding the details also ends its countdown, so the cards can start their own.
  if (_shipInfoView && _shipInfoView->gameObject()->activeSelf()) _shipInfoView->Hide();
  // Crew lists, gauges and defence ranges read the heroes' battle power, so it is brought up to
  // date before they are shown.
  if (DataManager* dm = DataManager::inst()) dm->RefreshHaveAllCharBattlePower();
  GameServices::Sound().PlaySE("SE_UI_EXPEDITION_ENTER");
  if (_lobbyView) {
    _lobbyView->gameObject()->SetActive(true);
    _lobbyView->Setup(std::nullopt);
  }
}

void UIPanel_ExpeditionMain::ToLobby() {
  // First the details let go of their timer, then the lobby's Setup asks for the list and the
  // cards start theirs.
  if (_shipInfoView) _shipInfoView->Hide();
  if (_lobbyView) {
    _lobbyView->gameObject()->SetActive(true);
    _lobbyView->Setup(std::nullopt);
  }
}

void UIPanel_ExpeditionMain::Back(engine::AnyArgs args_) {
  // From the details one step back leads to the lobby, and the arguments are not used. From the
  // lobby the base class takes over.
  if (_shipInfoView && _shipInfoView->gameObject()->activeSelf()) {
    ToLobby();
    return;
  }
  UIPanel_Active::Back(std::move(args_));
}

void UIPanel_ExpeditionMain::Close(engine::AnyArgs args_) {
  UIPanel_Active::Close(std::move(args_));
  ClearData();
  if (_shipInfoView && _shipInfoView->gameObject()->activeSelf()) ToLobby();
  DataManager* dm = DataManager::inst();
  cExpeditionData* model = ExpModel();
  if (!dm || !model) return;
  // One finished voyage is enough to show the alarm on the main panel; it is taken off only after
  // the whole map has been looked through without finding one.
  for (const auto& [slot, d] : model->DispatchShipDatas()) {
    if (d && d->remainTimeSec < 1) {
      dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::EXPEDITION);
      return;
    }
  }
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::EXPEDITION);
}

void UIPanel_ExpeditionMain::ClearData() {
  _disposable.Dispose();
  _disposable = {};
  _shipDatas.clear();
  // Also drops the details view's completion callback, which the loop below does not touch.
  if (_shipInfoView) _shipInfoView->ClearDisposable();
  if (cExpeditionData* model = ExpModel())
    for (const auto& [slot, d] : model->DispatchShipDatas())
      if (d) {
        d->viewInfoDisposable.Dispose();
        d->viewInfoDisposable = {};
      }
}

void UIPanel_ExpeditionMain::OnClickShipCard(int32_t position) {
  // The order matters: the lobby's Hide ends all stored countdowns, and would end the one the
  // details view is about to start if it came later.
  if (_lobbyView) _lobbyView->Hide();
  if (!_shipInfoView) return;
  // Active before Setup, since the details load their pictures only while active in the hierarchy.
  _shipInfoView->gameObject()->SetActive(true);
  _shipInfoView->Show();
  _shipInfoView->Setup(engine::AnyList{engine::Any(_shipDatas), engine::Any(position)});
}

// ---- Requests ---------------------------------------------------------------------------------

void UIPanel_ExpeditionMain::SendPkt_ExpeditionTicketInfo(std::function<void()> callback) {
  MyDebug::LogNet("SendPkt_ExpeditionTicketInfo");
  cExpeditionData* model = ExpModel();
  if (!model) return;
  NetworkManager::inst().SendExpeditionTicketInfo(
      model->ExpeditionTicketInfo(), [callback = std::move(callback)](std::shared_ptr<C2S::sNetRecv_ExpeditionTicketInfoT> reply) {
        cExpeditionData* m = ExpModel();
        if (!reply || !m) return;
        const auto& info = reply->ExpeditionTicketInfo;
        MyDebug::LogNet(runtime::Format("SendPkt_ExpeditionTicketInfo // Result : , FreeCnt : {0} , PayCnt : {1}",
                                        {info ? info->TicketCnt : 0, info ? info->UsePayTickatCnt : 0}));
        // Set only when a reply arrives. Without one the counts stay marked as out of date, the
        // callback does not run, and the lobby's next Setup asks again.
        m->SetIsUpdateTicketCnt(true);
        if (info) m->SetExpeditionTicketInfo(info);
        if (callback) callback();
      });
}

void UIPanel_ExpeditionMain::SendPkt_ExpeditionListInfo(
    std::function<void(const std::vector<cExpeditionData::sShipData>&)> callback) {
  MyDebug::LogNet("SendPkt_ExpeditionListInfo");
  engine::Ref<UIPanel_ExpeditionMain> self(this);
  NetworkManager::inst().SendHttp_ExpeditionList(
      [self, callback = std::move(callback)](const NetPacket::NetList<std::shared_ptr<NetPacket::sNetExpeditionKeyT>>& list) {
        cExpeditionData* m = ExpModel();
        if (!self || !m) return;
        // Replaced before the callback runs, so the positions handed to the new cards match this
        // list. The callback gets a reference to the panel's own vector, which the next reply
        // overwrites; copy what has to last.
        self->_shipDatas = expedition::BuildShipList(list.ToVector(), m->DispatchShipDatas());
        if (callback) callback(self->_shipDatas);
      });
}

void UIPanel_ExpeditionMain::SendPkt_AddExpeditionCount(
    std::function<void(std::shared_ptr<C2S::sNetRecv_ExpeditionTicketBuyT>)> callback) {
  MyDebug::LogNet("SendPkt_AddExpeditionCount");
  NetworkManager::inst().SendExpeditionTicketBuy([callback = std::move(callback)](std::shared_ptr<C2S::sNetRecv_ExpeditionTicketBuyT> reply) {
    // The null test comes first because the result is read from the reply. The other requests that
    // return a result begin in the same way.
    if (!reply || ExpRefused("SendPkt_AddExpeditionCount", reply->Result)) return;
    if (callback) callback(reply);
  });
}

void UIPanel_ExpeditionMain::SendPkt_DispatchExpedition(
    int64_t idx, int64_t key, const std::vector<uint64_t>& charUids,
    std::function<void(std::shared_ptr<C2S::sNetRecv_ExpeditionDispatchT>)> callback) {
  MyDebug::LogNet("SendPkt_DispatchExpedition");
  // A ship is identified to the server by its group index and key together.
  auto tableKey = std::make_shared<NetPacket::sNetTableKeyT>();
  tableKey->GroupIdx = idx;
  tableKey->GroupKey = key;
  NetPacket::NetList<uint64_t> uids;
  for (uint64_t uid : charUids) uids.push_back(uid);
  NetworkManager::inst().SendExpeditionDispatch(
      std::move(tableKey), std::move(uids), [callback = std::move(callback)](std::shared_ptr<C2S::sNetRecv_ExpeditionDispatchT> reply) {
        if (!reply || ExpRefused("SendPkt_DispatchExpedition", reply->Result)) return;
        // Stored before the callback, which can then read the new counts from the model.
        if (cExpeditionData* m = ExpModel(); m && reply->ExpeditionTicketInfo) m->SetExpeditionTicketInfo(reply->ExpeditionTicketInfo);
        GameServices::Sound().PlaySE("SE_UI_EXPEDITION_START");
        if (callback) callback(reply);
      });
}

void UIPanel_ExpeditionMain::SendPkt_CancelDispatchExpedition(int32_t slotIdx, std::function<void()> callback) {
  MyDebug::LogNet("SendPkt_CancelDispatchExpedition");
  // The slot travels in 8 bits; a wider value wraps as the runtime's cast does.
  const auto slot = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(slotIdx)));
  NetworkManager::inst().SendExpeditionDispatchCancel(
      slot, [callback = std::move(callback)](std::shared_ptr<C2S::sNetRecv_ExpeditionDispatchCancelT> reply) {
        if (!reply || ExpRefused("SendPkt_CancelDispatchExpedition", reply->Result)) return;
        if (cExpeditionData* m = ExpModel(); m && reply->ExpeditionTicketInfo) m->SetExpeditionTicketInfo(reply->ExpeditionTicketInfo);
        if (callback) callback();
      });
}

void UIPanel_ExpeditionMain::SendPkt_ImmediateDispatchExpedition(int32_t slotIdx, std::function<void()> callback) {
  MyDebug::LogNet("SendPkt_ImmediateDispatchExpedition");
  // Keeps the low 8 bits, as the cancel request does: 3 stays 3, 200 becomes -56 and 257 becomes
  // 1.
  const auto slot = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(slotIdx)));
  NetworkManager::inst().SendExpeditionInstantComplete(
      slot, [callback = std::move(callback)](std::shared_ptr<C2S::sNetRecv_ExpeditionInstantCompleteT> reply) {
        if (!reply || ExpRefused("SendPkt_ImmediateDispatchExpedition", reply->Result)) return;
        if (callback) callback();
      });
}

// Shared by the single and the joint receipt, which differ in the name logged, the slots and the
// sound. `sound` is held as a bare pointer until the reply arrives, so pass a string literal or
// another text that lives that long.
void UIPanel_ExpeditionMain::Complete(const std::string& name, const std::vector<int8_t>& slots, const char* sound,
                                      std::function<void(const ExpeditionResults&)> callback) {
  MyDebug::LogNet(name);
  NetPacket::NetList<int8_t> list;
  for (int8_t s : slots) list.push_back(s);
  NetworkManager::inst().SendExpeditionComplete(
      std::move(list), [name, sound, callback = std::move(callback)](std::shared_ptr<C2S::sNetRecv_ExpeditionCompleteT> reply) {
        // A missing reply is turned into an empty list, so that it takes the same path as a reply
        // without results.
        const ExpeditionResults results = reply ? reply->ResultInfos.ToVector() : ExpeditionResults{};
        // No result at all is a failure the player sees, never a silent success.
        if (ExpRefused(name, expedition::CompletionResult(results))) return;
        GameServices::Sound().PlaySE(sound);
        if (callback) callback(results);
      });
}

void UIPanel_ExpeditionMain::SendPkt_CompleteDispatchExpedition(int32_t slotIdx,
                                                                std::function<void(const ExpeditionResults&)> callback) {
  const auto slot = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(slotIdx)));
  Complete("SendPkt_CompleteDispatchExpedition", {slot}, "SE_UI_EXPEDITION_RESULT_01", std::move(callback));
}

void UIPanel_ExpeditionMain::SendPkt_AllReceiveExpeditionReward(const std::vector<int8_t>& datas,
                                                                std::function<void(const ExpeditionResults&)> callback) {
  Complete("SendPkt_AllReceiveExpeditionReward", datas, "SE_UI_EXPEDITION_RESULT_02", std::move(callback));
}

// ---- Crew popup ---------------------------------------------------------------------------------

namespace {

// A hero's names as the crew conditions are named: job, gender, four keywords.
std::vector<std::string> ExpHeroNames(int64_t characterIndex) {
  const auto row = models::Row(TableManager::characterBasicTable(), characterIndex);
  // A hero without a table row has no names and therefore covers no condition. SetupConditionInfo
  // makes the conditions' names with EnumText too, so text is compared with text.
  if (!row) return {};
  return {EnumText(row->JOB_TYPE),    EnumText(row->GENDER_TYPE), EnumText(row->KEY_WORD_01),
          EnumText(row->KEY_WORD_02), EnumText(row->KEY_WORD_03), EnumText(row->KEY_WORD_04)};
}

// The popup's hero list rows: [hero, none, none, not a member slot].
std::vector<UILoopScrollRect::Row> ExpHeroRows(const std::vector<std::shared_ptr<cCharacterData>>& heroes) {
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(heroes.size());
  // The false in fourth place makes a tap on the icon add the hero instead of releasing him.
  for (const auto& h : heroes) rows.push_back(UILoopScrollRect::Row{engine::Any(h), engine::Any(), engine::Any(), engine::Any(false)});
  return rows;
}

}  // namespace

void UIPopup_ExpeditionSelect::DeclareFields(engine::WidgetFields<UIPopup_ExpeditionSelect>& f) {
  using P = UIPopup_ExpeditionSelect;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnAllRelease", &P::_btnAllRelease);
  f.Field("_btnAutoOrganize", &P::_btnAutoOrganize);
  f.Field("_btnDispatch", &P::_btnDispatch);
  f.Field("_groupHeroSlotTF", &P::_groupHeroSlotTF);
  LoopListField(f, "_haveChars", &P::_haveChars, {"UISlot_ExpeditionCharacterIcon", {700.0f, 400.0f}});
  f.Field("_txtDestination", &P::_txtDestination);
  f.Field("_txtDestinationName", &P::_txtDestinationName);
  f.Field("_imgDestination", &P::_imgDestination);
  f.Field("_txtCompleteTime", &P::_txtCompleteTime);
  f.Field("_imgGrades", &P::_imgGrades);
  f.Field("_conditionGroup/_txtConditionName", &P::_txtConditionName);
  f.Field("_conditionGroup/_imgConditionMark", &P::_imgConditionMark);
  f.Field("_conditionGroup/_btnConditionMenu", &P::_btnConditionMenu);
  f.Field("_txtContent", &P::_txtContent);
  f.Field("_rateGauge/_defRateSlider", &P::_defRateSlider);
  f.Field("_rateGauge/_txtDefRate", &P::_txtDefRate);
  LoopListField(f, "_rewardItems", &P::_rewardItems, {"UISlot_ItemIcon", {700.0f, 120.0f}});
}

// All kMembers slots are made once with the template; Open then covers those above the limit of
// the ship at hand.
void UIPopup_ExpeditionSelect::BuildParts(engine::TemplateContext& t, UIPopup_ExpeditionSelect& w) {
  ExpGroupConditionSlots(t, "_conditionGroup", w);
  for (size_t i = 0; i < kMembers; ++i)
    w._dispatchMemberChars[i] = t.Widget<UISlot_ExpeditionCharacterIcon>("_groupHeroSlotTF/" + std::to_string(i));
}

void UIPopup_ExpeditionSelect::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_ExpeditionSelect> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  if (_btnAllRelease)
    _btnAllRelease->onClick().AddListener([self] {
      // With nobody chosen there is nothing to release, and the hero list is not rebuilt for
      // nothing.
      if (self && !self->_selectCharUids.empty()) self->SelectCharAllRelease();
    });
  if (_btnAutoOrganize)
    _btnAutoOrganize->onClick().AddListener([self] {
      if (self) self->AutoOrganize();
    });
  if (_btnDispatch)
    _btnDispatch->onClick().AddListener([self] {
      if (self) self->Dispatch();
    });
  for (size_t n = 0; n < kConditions; ++n)
    if (_btnConditionMenu[n])
      _btnConditionMenu[n]->onClick().AddListener([self, n] {
        if (self) self->OnClickCharMenu(n);
      });
  // The rates behind the gauge are integers, so the slider moves in whole steps.
  if (_defRateSlider) _defRateSlider->SetWholeNumbers(true);
}

VORN_OPEN_SHAPE(UIPopup_ExpeditionSelect, Opt<cExpeditionData::sShipData>, Opt<std::function<void()>>)
void UIPopup_ExpeditionSelect::Open(engine::AnyArgs args_) {
  // Cleared before the arguments are read, so an opening without them does not go on with the last
  // ship or call the last callback.
  _shipData = {};
  _onDispatchFunc = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_shipData);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_onDispatchFunc);
  Arvelin::UIPopup::Open(std::move(args_));
  const auto row = ExpShipRow(_shipData.expeditionIdx, _shipData.expeditionKey);
  // Cleared before the row is tested, because _conditionTypes grows by appending and would
  // otherwise carry names over from the previous ship.
  _conditionRecords = {};
  _conditionTypes.clear();
  if (!row) {
    _selectCharUids.clear();
    return;
  }
  ExpFillRewards(_rewardItems.Get(), *row);
  ExpSetText(_txtCompleteTime, expedition::DurationText(row->EXPEDITION_TIME));
  _gaugeMax = expedition::SelectGaugeValue(row->MAX_DEFENSE_PROB);
  if (_defRateSlider) {
    // The range is set before any value: a slider clamps its value to the range, and the one set
    // through SelectCharAllRelease below must meet this ship's limits.
    _defRateSlider->SetMinValue(0.0f);
    _defRateSlider->SetMaxValue(static_cast<float>(_gaugeMax));
  }
  ExpSetText(_txtDestinationName, ExpLoc(row->DESTINATION_NAME));
  for (size_t i = 0; i < _imgGrades.size(); ++i) ExpShowPart(_imgGrades[i], static_cast<int32_t>(i) < row->STAR_VALUE);
  for (size_t i = 0; i < _dispatchMemberChars.size(); ++i)
    if (const auto& slot = _dispatchMemberChars[i]) {
      // With MAX_CHA_COUNT 3, slots 0 to 2 are usable and the rest are covered. The pictures
      // switched on here are hidden again by SelectCharAllRelease.
      const bool usable = static_cast<int32_t>(i) < row->MAX_CHA_COUNT;
      slot->Active(!usable, usable);
    }
  // Before SelectCharAllRelease, which sorts the heroes partly by whether they meet one of these
  // conditions.
  SetupConditionInfo(_shipData.conditionKey, *row);
  SelectCharAllRelease();
  engine::Ref<engine::Image> picture = _imgDestination;
  if (picture && !row->DESTINATION_ASSETKEY.empty())
    UIManagerSprites::LoadSprite(
        Consts::Temp::UIATLAS_CONTENT_EXPEDITION, row->DESTINATION_ASSETKEY,
        [picture](engine::Sprite* s) {
          if (picture && s) picture->SetSprite(s);
        },
        true);
}

// Fills two lists with different uses: _conditionRecords keeps its place by slot, with null for an
// unused one, for the display and the hero lists; _conditionTypes holds the names the crew has to
// cover.
void UIPopup_ExpeditionSelect::SetupConditionInfo(int64_t conditionKey, const cExpeditionBasicTable::Record& row) {
  const auto conditions = models::Row(TableManager::expeditionConditionTable(), row.CONDITION_INDEX, conditionKey);
  const std::array<int64_t, kConditions> keys{conditions ? conditions->COMPULSORY_CONDITION_01 : 0,
                                              conditions ? conditions->COMPULSORY_CONDITION_02 : 0,
                                              conditions ? conditions->COMPULSORY_CONDITION_03 : 0};
  bool any = false;
  for (size_t n = 0; n < kConditions; ++n) {
    _conditionRecords[n] = keys[n] >= 1 ? models::Row(TableManager::conditionTypeTable(), keys[n]) : nullptr;
    engine::Transform* group = _txtConditionName[n] ? _txtConditionName[n]->transform()->parent() : nullptr;
    if (group) group->gameObject()->SetActive(_conditionRecords[n] != nullptr);
    if (!_conditionRecords[n]) continue;
    any = true;
    const auto& condition = *_conditionRecords[n];
    const std::string name = EnumText(condition.CONDITION_TYPE);
    // A name is taken once, so two slots with the same condition count as one when coverage is
    // compared with this list's size.
    if (std::find(_conditionTypes.begin(), _conditionTypes.end(), name) == _conditionTypes.end()) _conditionTypes.push_back(name);
    ExpWriteConditionSlot(_imgConditionMark[n], _txtConditionName[n], condition);
  }
  ExpShowPart(_txtContent, !any);
}

void UIPopup_ExpeditionSelect::OnClickCharMenu(size_t slot) {
  if (slot < kConditions && _conditionRecords[slot]) ExpOpenConditionHeroes(*_conditionRecords[slot]);
}

void UIPopup_ExpeditionSelect::WriteDefRate() {
  // Only the figure shown is cut. A total of 130 with a maximum of 100 reads as 100 of 100, while
  // _totalDefRate stays 130.
  const float shown = static_cast<float>(std::min<int64_t>(_gaugeMax, _totalDefRate));
  ExpSetText(_txtDefRate, runtime::Format("{0}/{1}", {shown, static_cast<float>(_gaugeMax)}));
}

void UIPopup_ExpeditionSelect::ChangeDefSliderValue(int64_t change) {
  // The total is kept beyond the maximum on purpose of arithmetic: with a maximum of 100, 90 plus
  // 30 is 120, and releasing that hero gives 90 again. Had the total been cut to 100, the release
  // would leave 70.
  _totalDefRate = runtime::WrapAdd(_totalDefRate, change);
  if (_defRateSlider) _defRateSlider->SetValue(static_cast<float>(_totalDefRate));
  WriteDefRate();
}

// Returns to an empty crew: the gauge falls back to the ship's guaranteed value and the slots lose
// their pictures, though they still hold their last hero's data. The hero list is left to the
// callers, SelectCharAllRelease and AutoOrganize, which fill it differently.
void UIPopup_ExpeditionSelect::ReleaseAllSelectChars() {
  const auto row = ExpShipRow(_shipData.expeditionIdx, _shipData.expeditionKey);
  _totalDefRate = row ? expedition::SelectGaugeValue(row->GUARANTEE_DEFENSE_PROB) : 0;
  if (_defRateSlider) _defRateSlider->SetValue(static_cast<float>(_totalDefRate));
  WriteDefRate();
  _selectCharUids.clear();
  for (const auto& slot : _dispatchMemberChars)
    if (slot) slot->ActiveCharIcon(false);
}

bool UIPopup_ExpeditionSelect::IsChosen(uint64_t uid) const {
  return std::find(_selectCharUids.begin(), _selectCharUids.end(), uid) != _selectCharUids.end();
}

// True as soon as one condition is met; null records of unused slots are skipped. It serves the
// sorting, while IsIncludeContidion collects which conditions are covered.
bool UIPopup_ExpeditionSelect::IsInclusionCondition(const cCharacterData& hero) const {
  const auto row = models::Row(TableManager::characterBasicTable(), hero.TableIndex());
  if (!row) return false;
  return std::any_of(_conditionRecords.begin(), _conditionRecords.end(),
                     [&](const auto& c) { return c && ExpHeroMatches(*row, *c); });
}

// The index list is handed on from hero to hero and gathers what they cover together. Callers
// compare its size with that of _conditionTypes to see whether anything is still open.
bool UIPopup_ExpeditionSelect::IsIncludeContidion(std::vector<size_t>& includeConditionIdxs, const cCharacterData& hero) const {
  return expedition::CoverConditionNames(_conditionTypes, ExpHeroNames(hero.TableIndex()), includeConditionIdxs);
}

int32_t UIPopup_ExpeditionSelect::IncludeConditionCnt() const {
  DataManager* dm = DataManager::inst();
  // One list for the whole crew, so a condition met by several heroes is meant to count once. Ids
  // that no longer lead to an owned hero are passed over.
  std::vector<size_t> covered;
  for (uint64_t uid : _selectCharUids)
    if (const auto hero = dm ? dm->GetHaveCharacterData(uid) : nullptr) IsIncludeContidion(covered, *hero);
  return static_cast<int32_t>(covered.size());
}

// Asks whether the conditions can be covered at all: first by the chosen crew, then with the help
// of heroes still in the list who are not away. With no conditions the answer is true at once,
// since both sizes are 0.
bool UIPopup_ExpeditionSelect::IsHaveConditionChar() const {
  DataManager* dm = DataManager::inst();
  const cExpeditionData* model = ExpModel();
  std::vector<size_t> covered;
  for (uint64_t uid : _selectCharUids)
    if (const auto hero = dm ? dm->GetHaveCharacterData(uid) : nullptr) IsIncludeContidion(covered, *hero);
  if (covered.size() == _conditionTypes.size()) return true;
  if (!_haveChars) return false;
  const auto& rows = _haveChars->ItemSetupArgList();
  // Reads the heroes back from the list's own row arguments, where the first value is the hero,
  // going from the end of the order to its start. A row that holds no hero is skipped.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    std::shared_ptr<cCharacterData> hero;
    if (it->empty() || !(*it)[0].TryGet(hero) || !hero) continue;
    if (model && model->IsDispatchChar(hero->Uid())) continue;
    IsIncludeContidion(covered, *hero);
    if (covered.size() == _conditionTypes.size()) return true;
  }
  return false;
}

// Gives a newly ordered list of all owned heroes. Those away or already chosen are included;
// callers that do not want the chosen ones take them out.
std::vector<std::shared_ptr<cCharacterData>> UIPopup_ExpeditionSelect::SortedHaveChars() const {
  DataManager* dm = DataManager::inst();
  const cExpeditionData* model = ExpModel();
  std::vector<std::pair<expedition::sOwnedHero, std::shared_ptr<cCharacterData>>> heroes;
  if (dm)
    for (const auto& [uid, hero] : dm->HaveCharacterDatas()) {
      if (!hero) continue;
      // The away and covering flags are taken once, not inside the order.
      expedition::sOwnedHero h;
      h.dispatched = model && model->IsDispatchChar(hero->Uid());
      h.coversCondition = IsInclusionCondition(*hero);
      h.battlePower = hero->BattlePower();
      h.characterIndex = hero->TableIndex();
      heroes.emplace_back(h, hero);
    }
  // Works on the flags gathered above, so the comparison makes no lookups; heroes that compare
  // equal keep the order they had in the player's collection.
  std::stable_sort(heroes.begin(), heroes.end(),
                   [](const auto& a, const auto& b) { return expedition::OwnedHeroBefore(a.first, b.first); });
  std::vector<std::shared_ptr<cCharacterData>> out;
  out.reserve(heroes.size());
  for (auto& [h, hero] : heroes) out.push_back(std::move(hero));
  return out;
}

void UIPopup_ExpeditionSelect::FillHaveChars(const std::vector<std::shared_ptr<cCharacterData>>& heroes) {
  if (_haveChars) _haveChars->InitItemSetupArguments(ExpHeroRows(heroes), 0);
}

void UIPopup_ExpeditionSelect::SelectCharAllRelease() {
  ReleaseAllSelectChars();
  FillHaveChars(SortedHaveChars());
}

// Adds or releases one hero and keeps three things in step: the chosen ids, the slot pictures and
// the gauge. Adding someone already chosen or releasing someone who is not changes none of them.
// The hero list is then rebuilt without the chosen, unless `isAuto` is set.
void UIPopup_ExpeditionSelect::UpdateDispatchMember(bool add, const std::shared_ptr<cCharacterData>& hero, bool isAuto) {
  const auto row = ExpShipRow(_shipData.expeditionIdx, _shipData.expeditionKey);
  if (!hero || !row) return;
  const uint64_t uid = hero->Uid();
  // A condition list's hero is a table row (id 0), not one the player can send.
  DataManager* dm = DataManager::inst();
  if (add && !(dm && dm->IsUserCharacter(uid))) return;
  if (add && !IsChosen(uid)) {
    if (static_cast<int32_t>(_selectCharUids.size()) >= row->MAX_CHA_COUNT) {
      ExpShowMessage(ExpLoc("ERRMSG_EXPEDITION_MAX_COUNT_CHA"));
      return;
    }
    // The first slot without a picture, not the slot numbered by crew size, because a release
    // leaves a gap: with slots 0, 1 and 2 taken and 1 released, the next hero goes to 1. Usable
    // slots come before the covered ones, and the limit test above has made sure of room.
    const auto free = std::find_if(_dispatchMemberChars.begin(), _dispatchMemberChars.end(),
                                   [](const auto& slot) { return slot && !slot->IsShowCharIcon(); });
    _selectCharUids.push_back(uid);
    if (free != _dispatchMemberChars.end()) {
      (*free)->Active(false, true);
      (*free)->Setup(engine::AnyList{engine::Any(hero), engine::Any(), engine::Any(), engine::Any(true)});
    }
    ChangeDefSliderValue(expedition::Contribution(hero->BattlePower(), row->NECESSITY_POWER_VALUE));
  } else if (!add && IsChosen(uid)) {
    // Only slots showing a picture are compared, since an emptied slot still holds the id of its
    // last hero.
    for (const auto& slot : _dispatchMemberChars)
      if (slot && slot->IsShowCharIcon() && slot->Uid() == uid) {
        slot->Active(false, false);
        break;
      }
    _selectCharUids.erase(std::find(_selectCharUids.begin(), _selectCharUids.end(), uid));
    // The same formula as for adding, with the power negated to turn the change round. It takes
    // the erased hero from `hero`, not from his slot, which is already empty.
    ChangeDefSliderValue(expedition::Contribution(runtime::WrapNeg(hero->BattlePower()), row->NECESSITY_POWER_VALUE));
  }
  // AutoOrganize adds several heroes in a row and fills the list once itself when it is done.
  if (isAuto) return;
  std::vector<std::shared_ptr<cCharacterData>> left;
  for (auto& h : SortedHaveChars())
    if (!IsChosen(h->Uid())) left.push_back(std::move(h));
  FillHaveChars(left);
}

void UIPopup_ExpeditionSelect::AutoOrganize() {
  const auto row = ExpShipRow(_shipData.expeditionIdx, _shipData.expeditionKey);
  if (!row) return;
  if (static_cast<int32_t>(_selectCharUids.size()) >= row->MAX_CHA_COUNT) {
    ExpShowMessage(ExpLoc("ERRMSG_EXPEDITION_MAX_COUNT_CHA"));
    return;
  }
  // Tested before anything is released, because the check reads the present crew and the rows of
  // the hero list. On a refusal the player's own choice is still in place.
  if (!_conditionTypes.empty() && !IsHaveConditionChar()) {
    ExpShowMessage(ExpLoc("ERRMSG_EXPEDITION_NONE_CONDITION_CHA"));
    return;
  }
  // Starts from an empty crew, so heroes picked by hand are not kept as such.
  ReleaseAllSelectChars();
  const auto heroes = SortedHaveChars();
  const cExpeditionData* model = ExpModel();
  // Without conditions a single hero is added: the first in the sorted order who is not away.
  if (_conditionTypes.empty()) {
    for (const auto& h : heroes)
      if (!model || !model->IsDispatchChar(h->TableIndex())) {
        UpdateDispatchMember(true, h, true);
        break;
      }
  } else {
    std::vector<size_t> covered;
    for (const auto& h : heroes) {
      // Stops once every condition is covered, so the crew may stay smaller than the ship allows.
      if (covered.size() == _conditionTypes.size()) break;
      if (IsIncludeContidion(covered, *h) && !(model && model->IsDispatchChar(h->Uid()))) UpdateDispatchMember(true, h, true);
    }
  }
  std::vector<std::shared_ptr<cCharacterData>> left;
  // Reuses the order taken above, which a change of crew does not affect, instead of sorting
  // again.
  for (const auto& h : heroes)
    if (!IsChosen(h->Uid())) left.push_back(h);
  FillHaveChars(left);
}

void UIPopup_ExpeditionSelect::Dispatch() {
  const auto row = ExpShipRow(_shipData.expeditionIdx, _shipData.expeditionKey);
  cExpeditionData* model = ExpModel();
  auto* panel = UIManager::GetWindow<UIPanel_ExpeditionMain>();
  if (!row || !model || !panel) return;
  // Gathers the figures the rules need and lets DispatchRefusal judge them. It gives the key of a
  // message when the voyage may not start, and nothing when it may.
  expedition::sDispatchCheck check;
  check.chosen = static_cast<int32_t>(_selectCharUids.size());
  check.minChosen = row->MIN_CHA_COUNT;
  check.haveTickets = model->HaveTicketCnt();
  check.conditionCount = static_cast<int32_t>(_conditionTypes.size());
  check.coveredConditions = IncludeConditionCnt();
  if (const auto refusal = expedition::DispatchRefusal(check)) {
    ExpShowMessage(ExpLoc(*refusal));
    return;
  }
  engine::Ref<UIPopup_ExpeditionSelect> self(this);
  // Ship and crew are copied, as the player may change the choice or open the popup for another
  // ship before the reply arrives. The voyage stored below has to be the one that was sent.
  const cExpeditionData::sShipData ship = _shipData;
  const std::vector<uint64_t> crew = _selectCharUids;
  panel->SendPkt_DispatchExpedition(
      ship.expeditionIdx, ship.expeditionKey, crew, [self, ship, crew](std::shared_ptr<C2S::sNetRecv_ExpeditionDispatchT> reply) {
        cExpeditionData* m = ExpModel();
        if (!m || !reply) return;
        NetPacket::sNetTableKeyT tableKey;
        tableKey.GroupIdx = ship.expeditionIdx;
        tableKey.GroupKey = ship.expeditionKey;
        NetPacket::sNetTableKeyT conditionKey;
        if (reply->ConditionKey) conditionKey = *reply->ConditionKey;
        // Stored before the callback below, which redraws the details from the model and would
        // otherwise still find the ship at home. It is also stored when the popup is gone, since
        // the server has accepted the voyage.
        if (auto d = cExpeditionData::cDispatchData::New(tableKey, conditionKey, crew)) expedition::StoreDispatch(*m, reply->Slot, std::move(d));
        if (!self) return;
        // Copied first, so the function outlives the call even if _onDispatchFunc is replaced
        // while it runs.
        if (auto f = self->_onDispatchFunc) f();
        // No waiting window covers the request: a popup the player closed
        // meanwhile is not there to go back from (Back would close the panel).
        if (self->IsShow()) self->Back(std::nullopt);
      });
}

// ---- Templates ----------------------------------------------------------------------------------------

namespace {

// A loop list steps its cells by their preferred size.
void SizeListCell(engine::TemplateContext& t, engine::Vector2 size) {
  // The rectangle and the preferred size are given the same values, so a cell is drawn as large as
  // the step the list makes for it.
  engine::EnsureRectTransform(&t.root())->SetSizeDelta(size);
  auto* le = t.root().AddComponent<engine::LayoutElement>();
  le->preferredWidth = size.x;
  le->preferredHeight = size.y;
}

}  // namespace

void RegisterExpeditionTemplates() {
  engine::Templates::RegisterDefault<UISlot_ExpeditionShipCard>(
      [](engine::TemplateContext& t) {
        // A card of its own width in the horizontal list.
        SizeListCell(t, {160.0f, 360.0f});
      },
      [](engine::TemplateContext&, UISlot_ExpeditionShipCard& card) {
        // The card's face is drawn under its button, which takes a tap anywhere on the card.
        if (Arvelin::UIButton* select = card._btnSelect.Get()) {
          if (auto* rt = engine::RectOf(select)) rt->StretchToParent();
          select->transform()->SetAsLastSibling();
        }
      });
  // A hero of its own height in the lists, not every hero on one spot.
  engine::Templates::RegisterDefault<UISlot_ExpeditionCharacterIcon>(
      [](engine::TemplateContext& t) { SizeListCell(t, {80.0f, 80.0f}); });
  RegisterWindowTemplate<UIPanel_ExpeditionMain>([](engine::TemplateContext& t, UIPanel_ExpeditionMain& w) {
    // The condition slots are regrouped and the crew icons made before the grid layout runs, so
    // that it meets the finished tree. The crew popup below keeps the same order.
    if (w._shipInfoView) {
      UIEntry_ExpeditionShipInfo::GroupConditionSlots(t, "_shipInfoView", *w._shipInfoView);
      UIEntry_ExpeditionShipInfo::BuildCrewIcons(t, "_shipInfoView", *w._shipInfoView);
    }
    LayOutPartsOnGrid(w.transform());
    if (w._lobbyView && w._lobbyView->ShipCardScrollRect())
      KeepLeftEdgeOnScreen(w._lobbyView->ShipCardScrollRect()->transform(), w.transform());
    // The tabs are one choice.
    if (w._lobbyView) BuildTabSet(*w._lobbyView->gameObject(), w._lobbyView->_tglTaps, std::nullopt);
  });
  RegisterWindowTemplate<UIPopup_ExpeditionSelect>([](engine::TemplateContext& t, UIPopup_ExpeditionSelect& w) {
    UIPopup_ExpeditionSelect::BuildParts(t, w);
    LayOutPartsOnGrid(w.transform());
    // Side by side the two wide lists would overlap, the rewards over the
    // heroes: the rewards go above the heroes, both on screen.
    if (auto* rewards = w._rewardItems ? engine::RectOf(w._rewardItems.Get()) : nullptr)
      rewards->SetAnchoredPosition({0.0f, 120.0f});
    // With the declared heights of 120 and 400, the half heights add up to 260. The two offsets
    // put the positions 270 apart, so for lists placed by their centres from one anchor a gap of
    // 10 is left.
    if (auto* heroes = w._haveChars ? engine::RectOf(w._haveChars.Get()) : nullptr)
      heroes->SetAnchoredPosition({0.0f, -150.0f});
  });
  RegisterExpeditionResultTemplates();
  RegisterExpeditionMarketTemplates();
}

}  // namespace VORN
