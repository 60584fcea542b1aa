/*
 * Lists the heroes' death penalties as rows with a running countdown and lets one be selected and
 * recovered. The popup fills the list from the penalty model; a tapped row calls back into the
 * popup's Select, which sets the price and buttons, and announces its id on the event bus so that
 * the rows update their marks. A buy or free button then goes through TryConfirm, which checks
 * level and experience room, and on to Recover, whose reply runs Setup again to rebuild the list
 * from the model. Selection is therefore needed before a recovery, and it is refused while the
 * player is an outlaw.
 */
#include "ui/screens/death/UIPopup_DiePenaltyRestore.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/models/cBaronData.h"
#include "state/models/cPenaltyData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/death/UIPanel_Emergency.h"

namespace VORN {

namespace death_penalty_types {
VORN_REGISTER_TYPE(UIPopup_DiePenaltyRestore)
VORN_REGISTER_TYPE(UISlot_DiePenaltyRestore_Item)
}  // namespace death_penalty_types

namespace {

using TM = TableManager;

// The list field and the row template both use this width, so the two have to change together.
constexpr float kPenaltyRowWidth = 700.0f;
constexpr float kPenaltyRowHeight = 90.0f;
// A hero at this level gets a notice in TryConfirm instead of a recovery.
constexpr int32_t kTopLevel = 200;

// Switches the whole game object, not just the component, and accepts null so that an unbound
// field is skipped.
void DeathShow(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
void DeathLabel(Arvelin::UITextTMP* label, std::string text) {
  if (label) label->SetText(std::move(text));
}
// Clears earlier listeners first, so binding the same button twice still gives one action per tap.
void DeathOnClick(Arvelin::UIButton* button, std::function<void()> act) {
  if (!button) return;
  button->onClick().RemoveAllListeners();
  button->onClick().AddListener(std::move(act));
}

// The level is narrowed to 32 bits for the lookup; a level without a row gives null, which callers
// test.
std::shared_ptr<tbl::cCharacterExpTable_Record> DeathExpRow(int64_t level) {
  return detail::Row(TM::characterExpTable(), static_cast<int32_t>(level));
}

// The experience of one level: its row's total less the row below.
int64_t DeathLevelSpan(int64_t level) {
  // With totals of 300 for the level and 100 for the one below, the span is 200. The lowest level
  // has no row below, so its own total is the span. A missing row gives 0, which PenaltyPercent
  // also accepts.
  const auto row = DeathExpRow(level);
  if (!row) return 0;
  const auto below = DeathExpRow(level - 1);
  return row->CHARACTER_EXP - (below ? below->CHARACTER_EXP : 0);
}

// Gives an empty name when the hero has no basic row.
std::string DeathHeroName(const cCharacterData& hero) {
  const auto basic = detail::Row(TM::characterBasicTable(), hero.TableIndex());
  return basic ? TM::GetLocalizeString(basic->CHARACTER_NAME_STRKEY) : std::string();
}

// Any state other than NONE counts; without a DataManager the answer is false.
bool DeathIsOutlaw() {
  DataManager* dm = DataManager::inst();
  return dm && dm->BaronData().CurBaronState() != eNetBaronStateType::NONE;
}

// Turns UTC ticks into Unix seconds to match the entry's deadline. The result goes negative once
// the deadline has passed, so Cooldown clamps it before display.
int64_t DeathSecondsLeft(const NetPacket::sNetDiePenaltyInfoT& entry) {
  const int64_t now = runtime::DateTime::UtcNow().Ticks() / runtime::TimeSpan::TicksPerSecond -
                      runtime::DateTime::UnixEpochTicks / runtime::TimeSpan::TicksPerSecond;
  // Both are seconds since 1970 well inside 64 bits.
  return entry.ExperioedTime - now;
}

}  // namespace

namespace death_ui {

// A penalty of 25 on a span of 1000 is 2.5 percent and rounds to 2, while 35 is 3.5 and rounds to
// 4. The clamp keeps the conversion to int64_t in range, since casting a double that doesn't fit
// is undefined.
int64_t PenaltyPercent(int64_t penaltyExp, int64_t levelSpan) {
  if (levelSpan == 0) return 0;
  const double p = static_cast<double>(penaltyExp) / static_cast<double>(levelSpan) * 100.0;
  if (!std::isfinite(p)) return 0;
  return static_cast<int64_t>(std::nearbyint(std::clamp(p, -1e12, 1e12)));
}

// Below a minute the label takes zero and the seconds; from 60 up it takes hours and minutes and
// drops the seconds. So 59 gives (0, 59), 60 gives (0, 1) and 3725 gives (1, 2).
std::string RemainText(int64_t seconds) {
  if (seconds < 60)
    return TM::GetLocalizeString("CHARACTER_DIE_EXP_RECOVER_TIME_1", {int64_t{0}, seconds});
  return TM::GetLocalizeString("CHARACTER_DIE_EXP_RECOVER_TIME_0", {seconds / 3600, seconds % 3600 / 60});
}

}  // namespace death_ui

// ---- Slot ------------------------------------------------------------------------------------

void UISlot_DiePenaltyRestore_Item::DeclareFields(engine::WidgetFields<UISlot_DiePenaltyRestore_Item>& f) {
  using S = UISlot_DiePenaltyRestore_Item;
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_imgChar", &S::_imgChar);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtRemainTime", &S::_txtRemainTime);
  f.Field("_txtInfo", &S::_txtInfo);
  f.Field("_select", &S::_select);
}

// Wires the tap and the selection event once for the slot's life. Both lambdas read _penaltyInfo
// when they run, so a slot that Setup fills with another entry needs no new wiring.
void UISlot_DiePenaltyRestore_Item::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_DiePenaltyRestore_Item> self(this);
  DeathOnClick(_btnSelect.Get(), [self] {
    if (!self || !self->_penaltyInfo) return;
    // Copies the entry, so the id sent below is still the tapped one even if the callback refills
    // this slot.
    const Entry entry = *self->_penaltyInfo;
    if (self->_selectAction) self->_selectAction(entry);
    if (EventManager* bus = EventManager::inst()) bus->OnIntArgEvent(eEventType::PENALTY_UI_ITEM_SELECT, entry.DiePenaltyId);
  });
  _selected = EventManager::OnEventAsObservable<cIntArgEvent>(eEventType::PENALTY_UI_ITEM_SELECT)
                  .Subscribe([self](const std::shared_ptr<cIntArgEvent>& e) {
                    // A slot without an entry or hidden in the hierarchy ignores the event and
                    // leaves its mark as it was.
                    if (!self || !e || !self->_penaltyInfo || !self->gameObject()->activeInHierarchy()) return;
                    // The tapped slot gets its mark here too, and the others lose theirs by the
                    // same comparison, so no slot needs to know which one was selected before.
                    DeathShow(self->_select.Get(), e->_intArg == self->_penaltyInfo->DiePenaltyId);
                  });
}

void UISlot_DiePenaltyRestore_Item::OnDestroy() {
  // Ends the bus subscription made in Awake.
  _selected.Dispose();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_DiePenaltyRestore_Item::OnEnable() {
  Arvelin::UISlot::OnEnable();
  // Picks up a countdown that Setup could not start because the slot was inactive. The handle test
  // keeps a second one from starting beside it.
  if (_isStartCooldown && !_corCooldown) StartCooldown();
}

// Refills the slot for a new entry. The mark and the face are hidden before any early return, so
// nothing of the previous entry's selection or portrait shows through.
void UISlot_DiePenaltyRestore_Item::Setup(const engine::AnyArgs& args_) {
  gameObject()->SetActive(true);
  DeathShow(_select.Get(), false);
  DeathShow(_imgChar.Get(), false);
  std::shared_ptr<Entry> entry;
  SelectAction action;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(entry);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(action);
  _penaltyInfo = entry;
  _selectAction = std::move(action);
  // The null entry is already stored, so taps and selection events on this slot do nothing.
  if (!entry) return;
  DataManager* dm = DataManager::inst();
  const auto hero = dm ? dm->GetHaveCharacterData(entry->CharUid) : nullptr;
  const auto row = DeathExpRow(entry->DieLevel);
  if (!hero || !row) return;
  engine::Ref<Arvelin::UIImage> face = _imgChar;
  // The sprite may arrive later, after the slot is gone, hence the checks on the reference. The
  // face stays hidden until there is a sprite to show.
  UIManagerSprites::LoadPCFaceIcon(hero->TableIndex(), [face](engine::Sprite* s) {
    if (!face || !s) return;
    face->SetSprite(s);
    DeathShow(face.Get(), true);
  });
  DeathLabel(_txtLevel.Get(), Arvelin::Extensions::ToStringLevel(entry->DieLevel));
  DeathLabel(_txtName.Get(), DeathHeroName(*hero) + " " +
                               TM::GetLocalizeString(entry->IsBaron ? "CHARACTER_DIE_EXP_STATE_BARON"
                                                                    : "CHARACTER_DIE_EXP_STATE_NORMAL"));
  // Measured against the span of the level the hero died at, not the current level. A result of 0
  // to 4 shows the "less" text without a number; 5 and up show the number.
  const int64_t p = death_ui::PenaltyPercent(entry->PenaltyExp, DeathLevelSpan(entry->DieLevel));
  DeathLabel(_txtInfo.Get(), p < 5 ? TM::GetLocalizeString("CHARACTER_DIE_EXP_RECOVER_LESS")
                                 : TM::GetLocalizeString("CHARACTER_DIE_EXP_RECOVER", {p}));
  // Stops the previous entry's countdown, so that one slot never runs two loops writing the same
  // label.
  if (_corCooldown) StopRoutine(_corCooldown);
  _corCooldown = {};
  _isStartCooldown = true;
  // An inactive slot only keeps the flag set above; OnEnable starts the routine later.
  if (gameObject()->activeInHierarchy()) StartCooldown();
}

void UISlot_DiePenaltyRestore_Item::StartCooldown() { _corCooldown = StartRoutine(Cooldown()); }

// Rewrites the time label once a second until the model no longer accepts the entry, then hides
// the slot. It reads _penaltyInfo afresh on each turn.
engine::Routine UISlot_DiePenaltyRestore_Item::Cooldown() {
  engine::Ref<UISlot_DiePenaltyRestore_Item> self(this);
  while (self && _penaltyInfo) {
    // The model's own deadline ends the slot, as it ends the entry.
    if (!cPenaltyData::IsAddPossible(*_penaltyInfo)) {
      // Cleared before the slot is hidden, so a later OnEnable does not start a countdown for the
      // ended entry.
      _isStartCooldown = false;
      gameObject()->SetActive(false);
      co_return;
    }
    // The model decides when the entry ends, so the label stops at 0 should the clock pass the
    // deadline first.
    DeathLabel(_txtRemainTime.Get(), death_ui::RemainText(std::max<int64_t>(DeathSecondsLeft(*_penaltyInfo), 0)));
    co_await engine::WaitForSeconds{1.0f};
  }
}

// ---- Popup -----------------------------------------------------------------------------------

void UIPopup_DiePenaltyRestore::DeclareFields(engine::WidgetFields<UIPopup_DiePenaltyRestore>& f) {
  using P = UIPopup_DiePenaltyRestore;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnBuy", &P::_btnBuy);
  f.Field("_btnFree", &P::_btnFree);
  f.Field("_txtPrice", &P::_txtPrice);
  f.Field("_priceFeso", &P::_priceFeso);
  f.Field("_priceVis", &P::_priceVis);
  f.Field("_txtInfo", &P::_txtInfo);
  f.Field("_txtFreeCount", &P::_txtFreeCount);
  f.Field("_warning", &P::_warning);
  LoopListField(f, "_scrollRect", &P::_scrollRect, {"UISlot_DiePenaltyRestore_Item", {kPenaltyRowWidth, 400.0f}});
}

// Both recovery buttons pass through TryConfirm and differ only in the flag given to Recover:
// false pays, true spends a free ticket. The inner lambda checks the popup again because a confirm
// dialog can delay it until after the popup is gone.
engine::Routine UIPopup_DiePenaltyRestore::Start() {
  engine::Ref<UIPopup_DiePenaltyRestore> self(this);
  DeathOnClick(_btnClose.Get(), [] { UIManager::CloseWindow(false); });
  DeathOnClick(_btnBuy.Get(), [self] {
    if (self) self->TryConfirm([self] {
      if (self) self->Recover(false);
    });
  });
  DeathOnClick(_btnFree.Get(), [self] {
    if (self) self->TryConfirm([self] {
      if (self) self->Recover(true);
    });
  });
  co_return;
}

VORN_OPEN_SHAPE(UIPopup_DiePenaltyRestore, Args<>)
void UIPopup_DiePenaltyRestore::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  // Drops the cells of an earlier opening before Setup decides between a first fill and a refresh.
  if (_scrollRect) _scrollRect->ClearCells();
  Setup();
}

void UIPopup_DiePenaltyRestore::Close(engine::AnyArgs args_) {
  HideBuying();
  if (_scrollRect) _scrollRect->ClearCells();
  Arvelin::UIPopup::Close(std::move(args_));
}

// Leaves no way to start a recovery from the buttons until Select shows them again.
void UIPopup_DiePenaltyRestore::HideBuying() {
  DeathShow(_btnBuy.Get(), false);
  DeathShow(_btnFree.Get(), false);
  DeathShow(_priceFeso.Get(), false);
  DeathShow(_priceVis.Get(), false);
}

// Runs on opening and again after a recovery. It hides the buying controls first, so the player
// has to pick an entry anew each time.
void UIPopup_DiePenaltyRestore::Setup() {
  HideBuying();
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cPenaltyData& penalties = dm->PenaltyData();
  const std::vector<Entry> entries = penalties.PenaltyInfos();
  DeathLabel(_txtInfo.Get(), TM::GetLocalizeString("CHARACTER_DIE_EXP_RECOVER_DESCRIPTCHARACTER_DIE_EXP_RECOVER_TIME_0", {static_cast<int64_t>(entries.size())}));
  DeathLabel(_txtFreeCount.Get(), TM::GetLocalizeString("CHARACTER_DIE_EXP_RECOVER_BTN_FREE",
                                                      {penalties.GetFreeTicketCount(), penalties.FreeTicketResetCnt()}));
  engine::Ref<UIPopup_DiePenaltyRestore> self(this);
  const UISlot_DiePenaltyRestore_Item::SelectAction select = [self](const Entry& entry) {
    if (self) self->Select(entry);
  };
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(entries.size());
  // The order is what the slot's Setup reads: the shared entry at 0, the callback at 1. Each row
  // owns its copy of the entry, independent of the local vector.
  for (const Entry& e : entries) rows.push_back(UILoopScrollRect::Row{engine::Any(std::make_shared<Entry>(e)), engine::Any(select)});
  if (_scrollRect) {
    // An empty list is set up from the start; one that already has rows, as after a recovery, is
    // refreshed in place.
    if (_scrollRect->totalCount == 0) {
      _scrollRect->InitItemSetupArguments(rows);
    } else {
      _scrollRect->RefreshItemSetupArguments(rows);
    }
  }
  // The warning goes with the refusal in Select: while it shows, tapping a row brings up no
  // buttons.
  DeathShow(_warning.Get(), DeathIsOutlaw());
}

void UIPopup_DiePenaltyRestore::Select(const Entry& entry) {
  if (!DeathExpRow(entry.DieLevel) || DeathIsOutlaw()) return;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const auto row = DeathExpRow(entry.DieLevel);
  // Keeps its own copy, which stays valid when the list rows are rebuilt.
  _curSelectInfo = std::make_shared<Entry>(entry);
  DeathShow(_priceFeso.Get(), false);
  DeathShow(_priceVis.Get(), false);
  const int32_t free = dm->PenaltyData().GetFreeTicketCount();
  // A normal penalty can always be paid for, with the free button beside it when a ticket is left.
  // An outlaw's penalty can be paid for only without tickets: with 2 left only the free button
  // shows, with 0 only the buy button.
  DeathShow(_btnBuy.Get(), !entry.IsBaron || free < 1);
  const int64_t price = entry.IsBaron ? row->CHARACTER_RESTORE_FESO : row->CHARACTER_RESTORE_VIS;
  DeathShow(_btnFree.Get(), free > 0);
  DeathShow(entry.IsBaron ? _priceFeso.Get() : _priceVis.Get(), true);
  DeathLabel(_txtPrice.Get(), Arvelin::Extensions::ToStringMoney(price));
}

// Decides whether the action runs at once, after a confirmation or not at all. It does nothing
// without a selection, a known hero and an experience row.
void UIPopup_DiePenaltyRestore::TryConfirm(std::function<void()> action) {
  DataManager* dm = DataManager::inst();
  if (!dm || !_curSelectInfo) return;
  const auto hero = dm->GetHaveCharacterData(_curSelectInfo->CharUid);
  const auto row = DeathExpRow(_curSelectInfo->DieLevel);
  if (!hero || !row) return;
  DialogSetup s;
  s.title = TM::GetLocalizeString("UI_OPTION_NOTIFICATION_TITLE");
  // The action is dropped here; the dialog's single button only closes it.
  if (hero->Level() == kTopLevel) {
    s.contents = TM::GetLocalizeString("UI_CHARACTER_DIE_POPUP_EXP_DESC_1", {DeathHeroName(*hero)});
    s.buttonTexts = {TM::GetLocalizeString("UI_OK_BUTTON")};
    s.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
    Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
    return;
  }
  // Room is what the hero can still gain before the cap of the tier reached by the best level.
  // With a cap of 1000 and 900 held, room is 100: a CHARACTER_DIE_EXP of 80 or exactly 100 runs
  // the action at once, while 150 asks first.
  const int64_t room = TM::Character::GetCurTierMaxExp(hero->BestLevel()) - hero->Exp();
  if (room >= row->CHARACTER_DIE_EXP) {
    action();
    return;
  }
  s.contents = TM::GetLocalizeString("UI_CHARACTER_DIE_POPUP_EXP_DESC_0");
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  s.buttonTexts = {TM::GetLocalizeString("UI_BTN_STRING_CANCEL"), TM::GetLocalizeString("UI_BTN_STRING_OK")};
  s.onClickAction = [action = std::move(action)](eDialogButtonType button) {
    // Either button closes the dialog, and it closes before the action runs; only the right one
    // goes on.
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (button == eDialogButtonType::RightButton) action();
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

void UIPopup_DiePenaltyRestore::Recover(bool isUseFreeTicket) {
  DataManager* dm = DataManager::inst();
  if (!dm || !_curSelectInfo) return;
  engine::Ref<UIPopup_DiePenaltyRestore> self(this);
  // The list is not touched here; the callback rebuilds it from the model's entries, provided the
  // popup still exists.
  dm->PenaltyData().SendPkt_RecovertyDiePenalty(_curSelectInfo->DiePenaltyId, isUseFreeTicket, [self] {
    if (self) self->Setup();
  });
}

void RegisterDeathScreenTemplates() {
  engine::Templates::RegisterDefault<UISlot_DiePenaltyRestore_Item>([](engine::TemplateContext& t) {
    // The size is given both to the rect and, below, as the preferred size that a layout group
    // reads.
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({kPenaltyRowWidth, kPenaltyRowHeight});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    le->preferredWidth = kPenaltyRowWidth;
    le->preferredHeight = kPenaltyRowHeight;
  }, &RowMarksLetTapsThrough<UISlot_DiePenaltyRestore_Item>);
  RegisterWindowTemplate<UIPopup_DiePenaltyRestore>([](engine::TemplateContext&, UIPopup_DiePenaltyRestore& w) {
    LayOutPartsOnGrid(w.transform());
  });
  // Registers the emergency screens as well, so one call covers both sets of death screens.
  RegisterEmergencyTemplates();
}

}  // namespace VORN
