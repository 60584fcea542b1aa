/*
 * Runs the pet screen's incubation tab: a row of incubators, each locked, empty, counting down or
 * ready to hatch, and a daily registration count. The tab's Setup lists the incubators from the
 * table and gives each cell its index and a callback that raises the count. A cell keeps only the
 * index and looks its record up in the shared pet model when needed, so the model holds the state
 * and the widgets draw it. Registering an egg starts a one-second countdown, and a finished egg is
 * hatched through the main pet panel. The tab keeps a separate timer that clears the count at the
 * daily reset. Both timers are dropped when their widget goes away.
 */
#include "ui/screens/pet/UIEntry_PetIncubation.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cPetIncubationTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/pet/PetRules.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetIncubationInfo.h"

namespace VORN {

namespace pet_incubation_types {
VORN_REGISTER_TYPE(UISlot_PetIncubation)
VORN_REGISTER_TYPE(UIEntry_PetIncubation)
}  // namespace pet_incubation_types

namespace pet_local_UIEntry_PetIncubation {

// Null widgets are ignored here and in IncText, so the state changes below needn't check each
// part.
void IncShow(engine::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}

void IncText(Arvelin::UITextTMP* t, const std::string& text) {
  if (t) t->SetText(text);
}

// Null while there is no DataManager; callers must test the result.
cPetData* IncPets() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->PetData() : nullptr;
}

const cSystemValueTable* IncValues() { return TableManager::systemValueTable(); }

// A tick is 100 nanoseconds, so dividing by 1e7 gives seconds. The fraction is kept, which lets
// remaining times fall between whole seconds.
double IncNowUnix() {
  return static_cast<double>(runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) / 1e7;
}

// Turns a currency name from the settings table into its enum value. A name that matches no member
// gives the enum's zero value.
eNetCurrencyType IncCurrencyNamed(std::string_view name) {
  for (const auto& m : EnumInfo<eNetCurrencyType>::Members())
    if (m.name == name) return static_cast<eNetCurrencyType>(m.value);
  return eNetCurrencyType{};
}

void IncMessage(std::string_view key) {
  Utils::Popups().OpenMessagePanel(TableManager::GetLocalizeString(key), std::nullopt);
}

}  // namespace pet_local_UIEntry_PetIncubation
using namespace pet_local_UIEntry_PetIncubation;

// --- The incubator -------------------------------------------------------------------------------------------

void UISlot_PetIncubation::DeclareFields(engine::WidgetFields<UISlot_PetIncubation>& f) {
  using S = UISlot_PetIncubation;
  f.Field("_imgEggIcon", &S::_imgEggIcon);
  f.Field("_btnTimer", &S::_btnTimer);
  f.Field("_btnTimer/_txtHatchingTimer", &S::_txtHatchingTimer);
  f.Field("_btnSlot", &S::_btnSlot);
  f.Field("_btnSlot/_txtSlotBntName", &S::_txtSlotBntName);
  f.Field("_imgSlotBtnBlind", &S::_imgSlotBtnBlind);
  f.Field("_objLock", &S::_objLock);
  f.Field("_objLock/_txtLockCondition", &S::_txtLockCondition);
}

// Listeners are attached once here, while Setup may run many times on the same cell. They hold a
// Ref that is tested before use, as the cell may be gone when they fire.
void UISlot_PetIncubation::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PetIncubation> self(this);
  if (_btnSlot) _btnSlot->onClick().AddListener([self] {
    if (self) self->OnClickSlot();
  });
  if (_btnTimer) _btnTimer->onClick().AddListener([self] {
    if (self) self->OnClickTimer();
  });
  // A family level that opens this incubator unlocks it where it is shown.
  rx::AddTo(EventManager::OnEventAsObservable<cUserFamilyLevelUpEvent>(eEventType::USER_FAMILY_LEVEL_UP)
                .Subscribe([self](const std::shared_ptr<cUserFamilyLevelUpEvent>&) {
                  // Only a visible cell that still shows its lock, and whose record now exists in
                  // the model, is set up again. Cells that are already open keep their running
                  // countdown.
                  UISlot_PetIncubation* slot = self.Get();
                  if (!slot || !slot->gameObject()->activeInHierarchy() || !slot->_objLock ||
                      !slot->_objLock->gameObject()->activeSelf() || !slot->Data())
                    return;
                  slot->Setup(engine::AnyList{slot->_incubationIdx, slot->_onUpdateHatchingFunc});
                }),
            this);
}

// Stops the countdown of a cell that is switched off. Setup starts it again from the hatch time,
// so the time spent hidden is accounted for.
void UISlot_PetIncubation::OnDisable() {
  _disposable.Dispose();
  Arvelin::UISlot::OnDisable();
}

// The pointer belongs to the model, so callbacks call this again and don't keep it. A null result
// is how the other methods recognise a locked incubator.
cPetData::cPetIncubationData* UISlot_PetIncubation::Data() const {
  cPetData* pets = IncPets();
  if (!pets) return nullptr;
  for (const auto& d : pets->HaveIncubationDatas())
    if (d && d->index == _incubationIdx) return d.get();
  return nullptr;
}

void UISlot_PetIncubation::Setup(const engine::AnyArgs& args_) {
  // The position moves through the arguments, so they must come as the index and then the
  // callback. Missing ones become 0 and an empty callback.
  int at = 0;
  _incubationIdx = Extensions::ParseParameter<int64_t>(args_, at, int64_t{0});
  _onUpdateHatchingFunc = Extensions::ParseParameter<OnUpdateHatching>(args_, at, nullptr);
  IncText(_txtSlotBntName.Get(), TableManager::GetLocalizeString("UI_PET_INCUBATION_REGISTRATION_BUTTON"));
  cPetData::cPetIncubationData* data = Data();
  // No record means locked: the egg and both buttons are hidden, and the lock shows the condition
  // for opening.
  if (!data) {
    // The cell may have been counting down for another incubator before this call.
    _disposable.Dispose();
    IncText(_txtHatchingTimer.Get(), "00:00:00");
    IncShow(_imgEggIcon.Get(), false);
    IncShow(_imgSlotBtnBlind.Get(), true);
    IncShow(_btnSlot.Get(), false);
    IncShow(_btnTimer.Get(), false);
    IncShow(_objLock.Get(), true);
    auto row = detail::Row(TableManager::petIncubationTable(), _incubationIdx, int32_t{1});
    // A missing table row falls back to the family level wording with a value of 0.
    const bool family = !row || row->CONDITION_TYPE_01 == eNetIncubationConditionType::FAMILY_LEVEL;
    IncText(_txtLockCondition.Get(),
            TableManager::GetLocalizeString(family ? "UI_PET_INCUBATION_REQUIRE_NOT_FAMILY_LEVEL"
                                                   : "UI_PET_INCUBATION_REQUIRE_NOT_PEERAGE",
                                            {row ? row->CONDITION_VALUE_01 : int64_t{0}}));
    return;
  }
  // Works from the stored hatch time and the clock, which also corrects any drift from counting
  // ticks.
  data->remainTimeSec = data->hatchUnixTime - IncNowUnix();
  IncShow(_imgSlotBtnBlind.Get(), false);
  IncShow(_btnSlot.Get(), true);
  IncShow(_objLock.Get(), false);
  // An open incubator without an egg shows the registration button and no timer.
  if (data->eggIndex < 1) {
    OnResetInfo();
    return;
  }
  IncText(_txtHatchingTimer.Get(), "00:00:00");
  IncShow(_imgEggIcon.Get(), true);
  IncShow(_btnTimer.Get(), true);
  LoadEggIcon(data->eggIndex);
  // Less than one second counts as finished. The tick and OnClickSlot use the same limit, so the
  // button's text and its action agree.
  if (data->remainTimeSec < 1)
    OnCompleteHatching();
  else
    StartHatchingTimer(*data);
}

void UISlot_PetIncubation::LoadEggIcon(int64_t eggIdx) {
  // Stops the load for an earlier egg, whose icon could otherwise arrive last and stay on show.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  engine::Ref<UISlot_PetIncubation> self(this);
  _iconLoad = UIManagerSprites::LoadItemIcon(eggIdx, [self](engine::Sprite* sprite) {
    if (!self) return;
    self->_iconLoad = {};
    if (self->_imgEggIcon && sprite) self->_imgEggIcon->SetSprite(sprite);
  });
}

void UISlot_PetIncubation::StartHatchingTimer(cPetData::cPetIncubationData& data) {
  // Ends any earlier countdown first, since two running at once would take two seconds off the
  // record per second.
  _disposable.Dispose();
  IncText(_txtHatchingTimer.Get(), PetHmsText(data.remainTimeSec));
  IncText(_txtSlotBntName.Get(), TableManager::GetLocalizeString("UI_PET_INCUBATION_REDUCTION_TIME_TITLE"));
  engine::Ref<UISlot_PetIncubation> self(this);
  // Unscaled time keeps the countdown at real speed when the game is paused or sped up. The record
  // is looked up on each tick, and a tick without one does nothing.
  _disposable = rx::AddTo(rx::Interval(1.0f, rx::TimeKind::Unscaled).Subscribe([self](int64_t) {
                              if (!self) return;
                              cPetData::cPetIncubationData* d = self->Data();
                              if (!d) return;
                              d->remainTimeSec -= 1;
                              // With 59.5 seconds left at the start, the 58th tick leaves 1.5 and
                              // the 59th leaves 0.5, which completes the egg.
                              if (d->remainTimeSec < 1) {
                                self->OnCompleteHatching();
                                return;
                              }
                              // Each tick writes into the label's own storage: no heap call.
                              PetHmsBuffer shown;
                              const std::string_view text = PetHmsChars(d->remainTimeSec, shown);
                              // Leaves the label alone when the text is the same as before.
                              if (Arvelin::UITextTMP* t = self->_txtHatchingTimer.Get(); t && t->text() != text)
                                t->AssignText(text);
                            }),
                          this);
}

// The egg stays visible and the slot button now offers hatching. Hiding the timer button also
// hides the label, which is its child.
void UISlot_PetIncubation::OnCompleteHatching() {
  _disposable.Dispose();
  IncShow(_btnTimer.Get(), false);
  IncText(_txtHatchingTimer.Get(), "00:00:00");
  IncText(_txtSlotBntName.Get(), TableManager::GetLocalizeString("UI_PET_INCUBATION_HATCHING_BUTTON"));
}

// Changes only the widgets. The record's egg must be cleared separately, as the reply in Hatch
// does.
void UISlot_PetIncubation::OnResetInfo() {
  _disposable.Dispose();
  IncShow(_imgEggIcon.Get(), false);
  IncShow(_btnTimer.Get(), false);
  IncText(_txtHatchingTimer.Get(), "00:00:00");
  IncText(_txtSlotBntName.Get(), TableManager::GetLocalizeString("UI_PET_INCUBATION_REGISTRATION_BUTTON"));
}

// One button serves three states: with an egg still counting it offers to shorten the time, with a
// finished egg it hatches, and with no egg it opens registration.
void UISlot_PetIncubation::OnClickSlot() {
  cPetData* pets = IncPets();
  cPetData::cPetIncubationData* data = Data();
  if (!pets || !data) return;
  if (data->eggIndex >= 1) {
    if (data->remainTimeSec >= 1)
      OnClickTimer();
    else
      Hatch();
    return;
  }
  const auto* values = IncValues();
  const int32_t max = values ? values->TryGetInt32("PET_INCUBATION_MAX_COUNT", 0) : 0;
  // The limit applies to registering an egg and not to hatching one. With a limit of 5, a count of
  // 5 is refused; without the settings table the limit is 0 and nothing can be registered.
  if (pets->TodayHatchCnt() >= max) {
    Utils::OpenMsg("ERRMSG_PET_INCUBATION_COUNT_MAX");
    return;
  }
  engine::Ref<UISlot_PetIncubation> self(this);
  // The callback type is spelled out so that the argument carries the popup's own OnHatch type and
  // not a bare lambda.
  UIPopup_PetIncubationInfo::OnHatch registered = [self](int64_t egg) {
    if (self) self->OnRegistered(egg);
  };
  UIManager::OpenWindow<UIPopup_PetIncubationInfo>(engine::AnyList{_incubationIdx, registered});
}

// Runs when the popup reports an egg. The record's hatchUnixTime must already be that of the new
// egg, because the countdown is worked out from it.
void UISlot_PetIncubation::OnRegistered(int64_t eggIdx) {
  cPetData::cPetIncubationData* data = Data();
  if (!data) return;
  IncShow(_imgSlotBtnBlind.Get(), false);
  IncShow(_imgEggIcon.Get(), true);
  IncShow(_btnSlot.Get(), true);
  IncShow(_btnTimer.Get(), true);
  data->remainTimeSec = data->hatchUnixTime - IncNowUnix();
  // Adds this registration to the daily count, which the tab owns and redraws.
  if (_onUpdateHatchingFunc) _onUpdateHatchingFunc(1);
  StartHatchingTimer(*data);
  LoadEggIcon(eggIdx);
}

void UISlot_PetIncubation::Hatch() {
  auto* panel = UIManager::GetWindow<UIPanel_PetMain>();
  if (!panel) return;
  engine::Ref<UISlot_PetIncubation> self(this);
  // Copied so that the reply can update the right record even if the cell no longer exists.
  const int64_t index = _incubationIdx;
  panel->SendPkt_PetHatch(index, [self, index](std::vector<int64_t> pets, UIPanel_PetMain::WaitHide hide) {
    DataManager* dm = DataManager::inst();
    if (dm) {
      // One pass over the records empties the hatched incubator and looks for another finished
      // egg. The menu alarm stays on only if there is one.
      bool anotherReady = false;
      for (const auto& d : dm->PetData().HaveIncubationDatas()) {
        if (!d) continue;
        if (d->index == index) {
          // Emptied before the pass goes on, so this incubator can't count as another one that is
          // ready.
          d->eggIndex = 0;
          d->remainTimeSec = 0;
          d->disposable.Dispose();
          d->disposable = {};
        } else if (d->eggIndex >= 1 && d->remainTimeSec < 1) {
          anotherReady = true;
        }
      }
      dm->PetData().SetIsCompleteHatchAlarm(anotherReady);
      if (anotherReady)
        dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::PET);
      else
        dm->HideRunMainPanelMenuAlarm(ePanelBtnType::PET);
    }
    // Runs whether or not the cell still exists, and passes on both the hatched pets and the
    // panel's wait handle.
    CutsceneManager::ShowGachaCutScene(std::move(pets), eRandomBoxSceneType::PET, nullptr, std::move(hide));
    if (self) self->OnResetInfo();
  });
}

// Offers to finish the egg at once for a price based on the time left. Nothing is sent until the
// player confirms.
void UISlot_PetIncubation::OnClickTimer() {
  cPetData::cPetIncubationData* data = Data();
  const auto* values = IncValues();
  if (!data || !values) return;
  const eNetCurrencyType currency = IncCurrencyNamed(values->TryGetString("PET_REDUCTION_TIME_REQUIRE_TYPE", ""));
  const int64_t price = PetFastHatchPrice(data->remainTimeSec, values->TryGetInt64("PET_REDUCTION_TIME", 1000),
                                          values->TryGetInt32("PET_REDUCTION_TIME_REQUIRE_VALUE", 0));
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = TableManager::GetLocalizeString("UI_PET_INCUBATION_REDUCTION_TIME_TITLE");
  args->contents = TableManager::GetLocalizeString("UI_PET_INCUBATION_REDUCTION_TIME_TEXT");
  args->currencies.Add(static_cast<int64_t>(currency), price);
  engine::Ref<UISlot_PetIncubation> self(this);
  const int64_t index = _incubationIdx;
  // The price and currency are captured, so the balance is checked against the amount the popup
  // shows, even though the countdown goes on meanwhile.
  args->onClickAction = [self, index, currency, price](bool ok) {
    if (!ok) return;
    DataManager* dm = DataManager::inst();
    if (!dm) return;
    // The key names FESO whatever the currency, as the server's own text does.
    if (dm->GetCurrencyCount(currency) < price) {
      IncMessage("ERRMSG_HAVE_NOT_FESO");
      return;
    }
    auto* panel = UIManager::GetWindow<UIPanel_PetMain>();
    if (!panel) return;
    // The model is updated only once the panel calls back, and by index, so it doesn't depend on
    // the cell. The label is touched only if the cell still exists.
    panel->SendPkt_PetHatchFast(index, [self, index] {
      if (DataManager* d = DataManager::inst()) {
        d->PetData().FastHatchingTime(index);
        d->ShowRunMainPanelMenuAlarm(ePanelBtnType::PET);
      }
      if (self) IncText(self->_txtHatchingTimer.Get(), "00:00:00");
    });
  };
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

// --- The tab -----------------------------------------------------------------------------------------------

void UIEntry_PetIncubation::DeclareFields(engine::WidgetFields<UIEntry_PetIncubation>& f) {
  using E = UIEntry_PetIncubation;
  f.Field("_txtHatchLimitCnt", &E::_txtHatchLimitCnt);
  LoopListField(f, "_scrollRect", &E::_scrollRect,
                {.cell = "UISlot_PetIncubation", .size = {1100.0f, 420.0f}, .spacing = 20.0f});
}

// Drops the daily reset timer along with the tab.
void UIEntry_PetIncubation::OnDestroy() {
  ClearData();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_PetIncubation::Setup(const engine::AnyArgs&) {
  // Only rows with a VARIABLE_VALUE of 1 make a cell, so other rows of the same incubator don't
  // add duplicates.
  std::vector<int64_t> slots;
  detail::ForEachRow(TableManager::petIncubationTable(), [&](const auto& r) {
    if (r->VARIABLE_VALUE == 1) slots.push_back(r->PET_INCUBATION_INDEX);
  });
  // A reset timer that is already waiting is kept, so repeated Setup calls don't stack up timers.
  if (cPetData* pets = IncPets(); pets && !_disposable) {
    const double left = static_cast<double>(pets->ResetUnixTime()) - IncNowUnix();
    // Waits for a reset still ahead; one whose time has passed is carried out at once.
    if (left > 0) {
      engine::Ref<UIEntry_PetIncubation> self(this);
      _disposable = rx::Timer(static_cast<float>(left), rx::TimeKind::Unscaled).Subscribe([self](int64_t) {
        if (self) self->ResetDailyCount();
      });
    } else {
      ResetDailyCount();
    }
  }
  // Adding 0 leaves the count as it is and only redraws the label.
  UpdateHatchingCnt(0);
  engine::Ref<UIEntry_PetIncubation> self(this);
  // Declared with the type that the cell's Setup parses, and shared by the rows below.
  UISlot_PetIncubation::OnUpdateHatching count = [self](int32_t add) {
    if (self) self->UpdateHatchingCnt(add);
  };
  std::vector<UILoopScrollRect::Row> rows;
  for (int64_t index : slots) rows.push_back(UILoopScrollRect::Row{engine::Any(index), engine::Any(count)});
  if (_scrollRect) _scrollRect->InitItemSetupArguments(rows, 0);
}

// Clears the count and works out the next reset time. Emptying _disposable lets the next Setup
// start a timer for it; none is started here.
void UIEntry_PetIncubation::ResetDailyCount() {
  _disposable.Dispose();
  _disposable = {};
  cPetData* pets = IncPets();
  if (!pets) return;
  pets->SetTodayHatchCnt(0);
  const auto* values = IncValues();
  pets->SetResetUnixTime(PetNextDailyReset(static_cast<int64_t>(IncNowUnix()),
                                           values ? values->TryGetString("PET_INCUBATION_MAX_COUNT_RESET_TIME", "") : ""));
  UpdateHatchingCnt(0);
}

void UIEntry_PetIncubation::UpdateHatchingCnt(int32_t addCnt) {
  cPetData* pets = IncPets();
  if (!pets) return;
  // The sum wraps on overflow, so it stays defined for any input.
  pets->SetTodayHatchCnt(runtime::WrapAdd(pets->TodayHatchCnt(), addCnt));
  const auto* values = IncValues();
  IncText(_txtHatchLimitCnt.Get(),
          TableManager::GetLocalizeString("UI_PET_INCUBATION_POSSIBILITY_COUNT",
                                          {pets->TodayHatchCnt(), values ? values->TryGetInt32("PET_INCUBATION_MAX_COUNT", 0) : 0}));
}

void UIEntry_PetIncubation::ClearData() {
  _disposable.Dispose();
  _disposable = {};
}

// --- Templates ---------------------------------------------------------------------------------------------

UIEntry_PetIncubation* BuildPetIncubationAt(engine::TemplateContext& t, const std::string& path) {
  // The object is inactive while its parts are built and sized, and then gets back the state it
  // had.
  engine::GameObject& go = *t.Child(path);
  const bool wasActive = go.activeSelf();
  go.SetActive(false);
  auto* e = t.Widget<UIEntry_PetIncubation>(path);
  if (auto* rt = e->_scrollRect ? engine::EnsureRectTransform(e->_scrollRect->gameObject()) : nullptr) {
    rt->SetSizeDelta({1100.0f, 420.0f});
    rt->SetAnchoredPosition({0.0f, -40.0f});
  }
  go.SetActive(wasActive);
  return e;
}

void RegisterPetIncubationTemplates() {
  // The first function sizes the cell, and the second places its parts once they exist.
  engine::Templates::RegisterDefault<UISlot_PetIncubation>([](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({240.0f, 400.0f});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    le->preferredWidth = 240.0f;
    le->preferredHeight = 400.0f;
  }, [](engine::TemplateContext&, UISlot_PetIncubation& s) {
    const auto place = [](engine::Component* c, float y, float w, float h) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({0.0f, y});
      }
    };
    place(s._imgEggIcon.Get(), 40.0f, 160.0f, 160.0f);
    place(s._btnTimer.Get(), -80.0f, 200.0f, 50.0f);
    place(s._btnSlot.Get(), -160.0f, 200.0f, 60.0f);
    // Lies exactly over the slot button, in whose place it is shown while the incubator is locked.
    place(s._imgSlotBtnBlind.Get(), -160.0f, 200.0f, 60.0f);
    place(s._objLock.Get(), 40.0f, 220.0f, 220.0f);
  });
}

}  // namespace VORN
