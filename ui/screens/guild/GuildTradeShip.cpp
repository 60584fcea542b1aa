// The ship view of the trade tab and its passenger cells.
#include "engine/ui/Templates.h"
#include "runtime/Format.h"
#include "runtime/TimeSpan.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/gen/cDestinationTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cTradeShipBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guild/GuildTrade.h"
#include "ui/screens/guild/GuildTradeRules.h"
#include "ui/screens/guild/GuildTradeShared.h"

namespace VORN {

using namespace guildtrade;

// ---- Passengers -------------------------------------------------------------------

void UISlot_GuildTradeJoinMember::DeclareFields(engine::WidgetFields<UISlot_GuildTradeJoinMember>& f) {
  using S = UISlot_GuildTradeJoinMember;
  f.Field("_charParent", &S::_charParent);
  f.Field("_imgCharFace", &S::_imgCharFace);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtName", &S::_txtName);
}

// One cell is one family: its level, its name and the faces of its heroes. Without a family in the
// arguments the cell keeps what it showed.
void UISlot_GuildTradeJoinMember::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cGuildData_cGuildTradeJoinMemberInfo> family;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(family);
  if (!family) return;
  TradeText(_txtLevel.Get(), runtime::Format("Lv.{0}", {family->_level}));
  TradeText(_txtName.Get(), family->_name);
  SetCharFace(family->_charList);
}

void UISlot_GuildTradeJoinMember::SetCharFace(const std::vector<int64_t>& charList) {
  // The list reuses its cells, so faces still loading for the family shown before are stopped, or
  // they could land on this one.
  TradeStopLoads(*this, _loads);
  for (size_t i = 0; i < _charParent.size(); ++i) {
    const bool shown = i < charList.size();
    TradeShow(_charParent[i].Get(), shown);
    if (!shown || !_imgCharFace[i]) continue;
    engine::Ref<engine::Image> face = _imgCharFace[i];
    _loads.push_back(UIManagerSprites::LoadPCFaceIcon(charList[i], [face](engine::Sprite* s) {
      // The icon arrives later, so the image is held by a Ref and tested then. If no sprite came,
      // the face keeps its present one.
      if (face && s) face->SetSprite(s);
    }));
  }
}

void UISlot_GuildTradeJoinMember::OnDestroy() {
  _loads.clear();
  Arvelin::UISlot::OnDestroy();
}

// ---- The ship view ----------------------------------------------------------------

void UIEntry_GuildTradeShip::DeclareFields(engine::WidgetFields<UIEntry_GuildTradeShip>& f) {
  using V = UIEntry_GuildTradeShip;
  f.Field("_txtShipName", &V::_txtShipName);
  f.Field("_txtCountDown", &V::_txtCountDown);
  f.Field("_txtError", &V::_txtError);
  f.Field("_btnCancel", &V::_btnCancel);
  f.Field("_btnBack", &V::_btnBack);
  f.Field("_btnRefair", &V::_btnRefair);
  f.Field("_btnTrade", &V::_btnTrade);
  f.Field("_btnTradeImmediate", &V::_btnTradeImmediate);
  // This text and the cost below are addressed through the button's path, as parts of the button
  // itself.
  f.Field("_btnTradeImmediate/_txtTradeImmediateTax", &V::_txtTradeImmediateTax);
  f.Field("_btnTradeImmediate/_txtImmediateCost", &V::_txtImmediateCost);
  LoopListField(f, "_joinMemberScroll", &V::_joinMemberScroll, {"UISlot_GuildTradeJoinMember", {600, 500}});
  f.Field("_txtJoinMemberCount", &V::_txtJoinMemberCount);
  f.Field<UISlot_GuildTradeField>("_fieldInfo", &V::_fieldInfo, &BuildGuildTradeFieldAt);
}

// Going back needs no instance, as it switches the tab to the pier view without a ship. The other
// listeners test their Ref before acting.
void UIEntry_GuildTradeShip::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_GuildTradeShip> self(this);
  if (_btnBack) _btnBack->onClick().AddListener([] { TradeSwitchView(UIEntry_GuildTrade::eCategoryChange::PIER, nullptr); });
  if (_btnRefair) _btnRefair->onClick().AddListener([self] {
    if (self) self->OnClickRefair();
  });
  if (_btnTrade) _btnTrade->onClick().AddListener([self] {
    if (self) self->OnClickTrade();
  });
  if (_btnTradeImmediate) _btnTradeImmediate->onClick().AddListener([self] {
    if (self) self->OnClickImmediate();
  });
}

// Put away with its tab or the lobby: no countdown or refresh runs unseen.
void UIEntry_GuildTradeShip::OnDisable() {
  StopClock();
  Arvelin::UIEntry::OnDisable();
}

void UIEntry_GuildTradeShip::OnDestroy() {
  StopClock();
  Arvelin::UIEntry::OnDestroy();
}

// Stops both the ticking countdown and a refresh under way. SetUI stops only the timer, because it
// is itself what a refresh calls when it is done.
void UIEntry_GuildTradeShip::StopClock() {
  _clock.StopTimer();
  _clock.StopRefresh(*this);
}

void UIEntry_GuildTradeShip::Hide() {
  Arvelin::UIEntry::Hide();
  gameObject()->SetActive(false);
  StopClock();
}

// Those who may not decide for the ships still see these buttons but cannot press them. Repair and
// back stay open to every member.
void UIEntry_GuildTradeShip::EnableUIFromGuildPosition() {
  const bool decider = TradeIsDecider();
  for (auto* b : {_btnCancel.Get(), _btnTrade.Get(), _btnTradeImmediate.Get()})
    if (b) b->SetInteractable(decider);
}

// Shows a ship in two steps. Everything that depends on the server is hidden first, then two
// requests fill it in: the destination answer brings SetUI and the field, the other one the
// passengers. Each touches its own widgets, so either may arrive first.
void UIEntry_GuildTradeShip::Setup(const engine::AnyArgs& args_) {
  TradeShipPtr ship;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(ship);
  // Only another ship starts the waiting times from the beginning. Opening the same ship again
  // keeps its back-off, so going in and out does not speed up the requests.
  if (ship != _shipData) _clock.ResetBackoff();
  _shipData = std::move(ship);
  StopClock();
  EnableUIFromGuildPosition();
  TradeShow(_btnCancel.Get(), false);
  const auto& record = _shipData ? _shipData->_shipBasicRecord : nullptr;
  TradeText(_txtShipName.Get(), record ? TableManager::GetLocalizeString(record->SHIP_NAME.str()) : std::string());
  TradeShow(_txtCountDown.Get(), false);
  // The error text stands until the destination answer arrives, since SetUI is what hides it. With
  // no ship or no guild it simply stays.
  TradeShow(_txtError.Get(), true);
  TradeShow(_fieldInfo.Get(), false);
  TradeShow(_joinMemberScroll.Get(), false);
  cGuildData* g = TradeGuild();
  if (!_shipData || !g) return;
  engine::Ref<UIEntry_GuildTradeShip> self(this);
  // The ship asked about is kept next to the member, so an answer that comes after the view has
  // moved to another ship is recognized and dropped.
  const TradeShipPtr shown = _shipData;
  g->SendPkt_GuildDestinationInfo(shown, [self, shown] {
    if (!self || self->_shipData != shown) return;
    self->SetUI();
    if (!self->_fieldInfo) return;
    TradeShow(self->_fieldInfo.Get(), true);
    // The field's button opens the boarding popup here, whereas in that popup the same kind of
    // field sends the heroes off.
    UISlot_GuildTradeField::ShipAction confirm = [self](TradeShipPtr s) {
      if (self) self->OpenCharSelectAct(s);
    };
    self->_fieldInfo->Setup(engine::AnyList{engine::Any(shown->_destinationRecord), engine::Any(shown), engine::Any(confirm)});
  });
  g->SendPkt_GuildBoardingPassengerInfo(shown, [self, shown] {
    if (self && self->_shipData == shown) self->ShowPassengers();
  });
}

// Needs `_shipData` to be set, which its caller has checked. The count is of heroes, not families:
// two families with 3 and 2 heroes give two rows and a count of 5, shown against the ship's
// maximum.
void UIEntry_GuildTradeShip::ShowPassengers() {
  int64_t aboard = 0;
  std::vector<engine::AnyList> rows;
  for (const auto& [family, join] : _shipData->_otherChars) {
    if (!join) continue;
    aboard += static_cast<int64_t>(join->_charList.size());
    rows.push_back(engine::AnyList{engine::Any(join)});
  }
  const auto& record = _shipData->_shipBasicRecord;
  TradeText(_txtJoinMemberCount.Get(), TableManager::GetLocalizeString(
                                         "GUILD_TRADE_SHIP_JOIN_DISPATCH", {aboard, record ? record->DISPATCH_MAX_VAULE : 0}));
  TradeShow(_joinMemberScroll.Get(), true);
  if (_joinMemberScroll) _joinMemberScroll->InitItemSetupArguments(rows);
}

// Writes price and countdown of a voyage and returns whether any time is left, which tells SetUI
// and the timer when to ask the server. `_unitMs` and `_unitCost` must have been read before; the
// sailing branch of SetUI does that.
bool UIEntry_GuildTradeShip::WriteSailing() {
  const double remain = RemainSeconds(*_shipData, TradeNow(), 0, 0);
  const auto cost = InstantCost(remain, _unitMs, _unitCost);
  // Without a price (a unit under a second) the button stays away.
  TradeShow(_btnTradeImmediate.Get(), cost.has_value());
  if (cost) {
    // The same string is cleared and filled each second, so the ticking price reuses its storage.
    _costText.clear();
    runtime::AppendValue(_costText, runtime::FormatArg(*cost));
    guildtab::ShowTicking(_txtImmediateCost.Get(), _costText);
  }
  WriteCountdown(remain);
  return remain > 0;
}

void UIEntry_GuildTradeShip::WriteCountdown(double remain) {
  // The patterns are read again only when the ship's state has changed, not on each tick. In the
  // last fraction of a second nothing is written and the label keeps its last text.
  if (_patterns.state != _shipData->_state) _patterns.Read(_shipData->_state);
  if (guildtrade::WriteCountdown(_countdown, _patterns, remain)) guildtab::ShowTicking(_txtCountDown.Get(), _countdown);
}

// Draws the ship by its state and starts the one timer that state needs. When boarding or sailing
// runs out, the server is asked and SetUI runs again on the new state; when the reward time runs
// out, the view returns to the pier.
void UIEntry_GuildTradeShip::SetUI() {
  // Every call may start a new timer below, so the old one goes first; two would otherwise tick
  // side by side.
  _clock.StopTimer();
  TradeShow(_txtError.Get(), false);
  if (!_shipData) return;
  engine::Ref<UIEntry_GuildTradeShip> self(this);
  const auto redraw = [self] {
    if (self) self->SetUI();
  };
  const float tick = static_cast<float>(Consts::TIME_SPAN_1_SEC.TotalSeconds());
  switch (_shipData->_state) {
    case eNetTradeShipStatusType::WAIT_BOARDING: {
      TradeShow(_btnTrade.Get(), TradeIsDecider());
      TradeShow(_btnTradeImmediate.Get(), false);
      _startDelay = TradeStartDelay();
      // Uses `self` without a test, so it may be called only where the view is known to exist:
      // directly below, and in the timer after its own test.
      const auto write = [self] {
        const double remain = RemainSeconds(*self->_shipData, TradeNow(), self->_startDelay, 0);
        self->WriteCountdown(remain);
        return remain > 0;
      };
      // The departure has already passed, so no timer is started and the server is asked at once.
      // If the answer still shows an elapsed time, `redraw` comes back to this point, and the
      // back-off spaces out the repeats.
      if (!write()) {
        SendPkt_ChangeShipInfo(_shipData, redraw);
        return;
      }
      // There is time left again, so the row of fruitless refreshes is over and the next one
      // starts with the shortest wait.
      _clock.ResetBackoff();
      TradeShow(_txtCountDown.Get(), true);
      // Ticks in unscaled time, so a paused or slowed game does not hold up the countdown. The
      // subscription is tied to the game object and ends with it.
      _clock._disposeTime = rx::AddTo(rx::Interval(tick, rx::TimeKind::Unscaled).Subscribe([self, write, redraw](const int64_t&) {
        if (!self || write()) return;
        // Stopped before the request, or each further second until the answer would send another.
        self->_clock.StopTimer();
        self->SendPkt_ChangeShipInfo(self->_shipData, redraw);
      }), gameObject());
      break;
    }
    case eNetTradeShipStatusType::SAILING: {
      TradeShow(_btnTrade.Get(), false);
      TradeShow(_btnTradeImmediate.Get(), true);
      TradeText(_txtTradeImmediateTax.Get(), TableManager::GetLocalizeString("UI_GUILD_TRADE_IMMEDIATE"));
      const auto* values = TableManager::systemValueTable();
      // Read before WriteSailing, which needs both. Without the table or the row the unit is 0,
      // InstantCost gives no price and the button shown above is hidden again.
      _unitMs = values ? values->TryGetInt64("EXPEDITION_IMMEDIATE_COMPLETION_TIME", 0) : 0;
      _unitCost = values ? values->TryGetInt64("EXPEDITION_IMMEDIATE_COMPLETION_COST", 0) : 0;
      if (!WriteSailing()) {
        const TradeShipPtr ship = _shipData;
        // A voyage found already over is refreshed in two steps: the ship first, then its
        // destination, and only then is the view drawn again.
        SendPkt_ChangeShipInfo(ship, [self, ship, redraw] {
          if (cGuildData* g = TradeGuild(); g && self) g->SendPkt_GuildDestinationInfo(ship, redraw);
        });
        return;
      }
      _clock.ResetBackoff();
      TradeShow(_txtCountDown.Get(), true);
      _clock._disposeTime = rx::AddTo(rx::Interval(tick, rx::TimeKind::Unscaled).Subscribe([self, redraw](const int64_t&) {
        if (!self || self->WriteSailing()) return;
        self->_clock.StopTimer();
        self->SendPkt_ChangeShipInfo(self->_shipData, redraw);
      }), gameObject());
      break;
    }
    case eNetTradeShipStatusType::COMPLETE: {
      TradeShow(_btnTrade.Get(), false);
      TradeShow(_btnTradeImmediate.Get(), false);
      _rewardTime = TradeRewardTime();
      // An arrived ship asks the server for nothing. It counts down its reward time and then
      // leaves for the pier view, here at once if the time is already over.
      const double remain = RemainSeconds(*_shipData, TradeNow(), 0, _rewardTime);
      // The free WriteCountdown is called here instead of the member, because its result decides
      // whether to leave. The member would also have read the patterns, so that is done by hand.
      if (_patterns.state != eNetTradeShipStatusType::COMPLETE) _patterns.Read(eNetTradeShipStatusType::COMPLETE);
      if (!guildtrade::WriteCountdown(_countdown, _patterns, remain)) {
        TradeSwitchView(UIEntry_GuildTrade::eCategoryChange::PIER, nullptr);
        return;
      }
      TradeShow(_txtCountDown.Get(), true);
      guildtab::ShowTicking(_txtCountDown.Get(), _countdown);
      _clock._disposeTime = rx::AddTo(rx::Interval(tick, rx::TimeKind::Unscaled).Subscribe([self](const int64_t&) {
        if (!self) return;
        const double left = RemainSeconds(*self->_shipData, TradeNow(), 0, self->_rewardTime);
        if (guildtrade::WriteCountdown(self->_countdown, self->_patterns, left)) {
          guildtab::ShowTicking(self->_txtCountDown.Get(), self->_countdown);
          return;
        }
        self->_clock.StopTimer();
        TradeSwitchView(UIEntry_GuildTrade::eCategoryChange::PIER, nullptr);
      }), gameObject());
      break;
    }
    // A ship in any other state has nothing to show in this view.
    default: TradeSwitchView(UIEntry_GuildTrade::eCategoryChange::PIER, nullptr); break;
  }
}

void UIEntry_GuildTradeShip::SendPkt_ChangeShipInfo(const TradeShipPtr& ship, std::function<void()> done) {
  _clock.StartRefresh(*this, ship, std::move(done));
}

void UIEntry_GuildTradeShip::OpenCharSelectAct(const TradeShipPtr& ship) {
  UIManager::OpenWindow<UIPopup_GuildTradeSelect>(engine::AnyList{engine::Any(ship)});
}

void UIEntry_GuildTradeShip::OnClickTrade() {
  cGuildData* g = TradeGuild();
  // The right to decide is asked again at the click, as it may have changed since Setup set the
  // button.
  if (g && _shipData && TradeIsDecider()) g->SendPkt_TradeShipSailing(_shipData);
}

// Asks before paying. The price is worked out anew from the time left at the click, with the unit
// and cost the sailing branch read, so it can be lower than an earlier label. Without a price no
// popup opens.
void UIEntry_GuildTradeShip::OnClickImmediate() {
  if (!_shipData) return;
  const double remain = RemainSeconds(*_shipData, TradeNow(), 0, 0);
  const auto cost = InstantCost(remain, _unitMs, _unitCost);
  if (!cost) return;
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  args->contents = TableManager::GetLocalizeString("UI_IMMEDIATE_COMPLETION_POPUP_EXPEDITION_INFO_01") + "\n" +
                   TableManager::GetLocalizeString("UI_IMMEDIATE_COMPLETION_POPUP_EXPEDITION_INFO_02") + "\n" +
                   TableManager::GetLocalizeString("UI_IMMEDIATE_COMPLETION_POPUP_EXPEDITION_INFO_03",
                                                   {runtime::TimeSpan::FromSeconds(remain).ToString()});
  args->currencies.Add(static_cast<int64_t>(eNetCurrencyType::FESO), *cost);
  engine::Ref<UIEntry_GuildTradeShip> self(this);
  // The ship is held for the callback, so the confirmation ends the voyage the price was made for
  // even if the view has since changed ship.
  const TradeShipPtr ship = _shipData;
  args->onClickAction = [self, ship](bool ok) {
    // The popup closes on either answer; only a yes goes on to the server.
    UIManager::CloseWindow<UIPopup_Common_Cost>(false);
    cGuildData* g = TradeGuild();
    if (!ok || !g) return;
    // The steps run one after the other: end the voyage, fetch the destination anew, then draw.
    // Drawing earlier would show the ship as it was before.
    g->SendPkt_GuildTradeCompleteImmadiate(ship, [self, ship] {
      if (cGuildData* guild = TradeGuild(); guild && self) guild->SendPkt_GuildDestinationInfo(ship, [self] {
        if (self) self->SetUI();
      });
    });
  };
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

void UIEntry_GuildTradeShip::OnClickRefair() {
  cGuildData* g = TradeGuild();
  if (!_shipData || !g) return;
  TradeSlotPtr pier;
  // The repair popup needs the pier as well as the ship, and the ship knows only its slot number,
  // so the slot is searched for. A ship that lies at no known pier opens nothing.
  for (const auto& slot : g->TradeShipSlotList())
    if (slot && slot->_slotNum == _shipData->_slotIndex) {
      pier = slot;
      break;
    }
  if (!pier) return;
  engine::Ref<UIEntry_GuildTradeShip> self(this);
  // Once the repair reports back, the view is drawn again from the ship's state.
  OpenGuildTradeRepair(_shipData, pier, [self] {
    if (self) self->SetUI();
  });
}

}  // namespace VORN
