/*
 * Shows the pets waiting to be fixed as a horizontal list of cards, where each can be exchanged
 * for another pet, fixed for good or left to its countdown. The tab's Setup turns the model's
 * records into argument rows, and a card's Setup reads a row back in the same order. Card clicks
 * ask through a dialog and send through UIPanel_PetMain; the reply updates the model first and
 * then calls back to the tab, which edits its rows and refreshes the cells. Cards share the record
 * objects with the model, so a countdown writes into the model's own data.
 */
#include "ui/screens/pet/UIEntry_PetFixation.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "runtime/Numbers.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Extensions.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/PetItemRows.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetExchangeTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "tables/gen/cRandomboxCubeTable.h"
#include "tables/gen/cRandomboxOutputTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/pet/PetRules.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetInfo.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/UIPopup_CashShop_Probability.h"

namespace VORN {

namespace pet_fixation_types {
VORN_REGISTER_TYPE(UISlot_PetFixation)
VORN_REGISTER_TYPE(UIEntry_PetFixation)
}  // namespace pet_fixation_types

namespace pet_local_UIEntry_PetFixation {

void FixText(Arvelin::UITextTMP* t, const std::string& text) {
  if (t) t->SetText(text);
}

// The rows of one grade in table order. Callers use a row's position as the exchange number, so
// rows[0] prices the first exchange, rows[1] the second, and the row count is the exchange limit.
std::vector<std::shared_ptr<tbl::cPetExchangeTable_Record>> ExchangeRows(eNetGradeType grade) {
  std::vector<std::shared_ptr<tbl::cPetExchangeTable_Record>> rows;
  detail::ForEachRow(TableManager::petExchangeTable(), [&](const auto& r) {
    if (r->PET_GRADE == grade) rows.push_back(r);
  });
  return rows;
}

// Keeps the first letter and lowers the rest, so a currency text of "GOLD" would give
// "SPR_Icon_Coin_Gold". The cast to unsigned char is needed because tolower is undefined for
// negative values.
std::string FixCoinSprite(eNetCurrencyType currency) {
  std::string name = EnumText(currency);
  for (size_t i = 1; i < name.size(); ++i) name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return "SPR_Icon_Coin_" + name;
}

// A tick is 100 ns, hence the division by 1e7; the fraction of a second is kept.
double FixNowUnix() {
  return static_cast<double>(runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) / 1e7;
}

// Asks a two-button question and runs onOk only for the right button. Title and button captions
// are fixed; the caller supplies the body already localised.
void FixAsk(std::string contents, std::function<void()> onOk) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  params->contents = std::move(contents);
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON"), TableManager::GetLocalizeString("UI_OK_BUTTON")};
  params->onClickAction = [onOk = std::move(onOk)](eDialogButtonType pressed) {
    // Close before running the action: the action may open a window of its own, and closing
    // afterwards could take down a dialog it has just opened.
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (pressed == eDialogButtonType::RightButton && onOk) onOk();
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

}  // namespace pet_local_UIEntry_PetFixation
using namespace pet_local_UIEntry_PetFixation;

// --- The card ----------------------------------------------------------------------------------------------

void UISlot_PetFixation::DeclareFields(engine::WidgetFields<UISlot_PetFixation>& f) {
  using S = UISlot_PetFixation;
  f.Field("_btnPetIcon", &S::_btnPetIcon);
  // The pet picture is a child of the button, which leaves the button's own image free for the
  // grade background.
  f.Field("_btnPetIcon/_imgPetIcon", &S::_imgPetIcon);
  f.Field("_txtPetName", &S::_txtPetName);
  f.Field("_imgCost", &S::_imgCost);
  f.Field("_txtExchangeCost", &S::_txtExchangeCost);
  f.Field("_txtExchangeCnt", &S::_txtExchangeCnt);
  f.Field("_btnExchange", &S::_btnExchange);
  f.Field("_txtFixedTimer", &S::_txtFixedTimer);
  f.Field("_btnFixed", &S::_btnFixed);
  f.Field("_btnProbability", &S::_btnProbability);
}

// Finds the background parts and wires the buttons once per card. The handlers read _petData at
// the time of the click, so a reused card acts on the pet it shows then.
void UISlot_PetFixation::Awake() {
  Arvelin::UISlot::Awake();
  if (_btnPetIcon) {
    // Both components are added to the button by RegisterPetFixationTemplates. Either may be null,
    // and Setup tests them before use.
    _imgBackground = _btnPetIcon->GetComponent<Arvelin::UIImage>();
    _animBackground = _btnPetIcon->GetComponent<engine::Animator>();
  }
  // Listeners hold a Ref and test it first, so a click that outlives the card does nothing.
  engine::Ref<UISlot_PetFixation> self(this);
  const auto on = [self](Arvelin::UIButton* b, void (UISlot_PetFixation::*act)()) {
    if (b) b->onClick().AddListener([self, act] {
      if (self) (self.Get()->*act)();
    });
  };
  on(_btnExchange.Get(), &UISlot_PetFixation::OnClickExchange);
  on(_btnFixed.Get(), &UISlot_PetFixation::OnClickFixed);
  on(_btnProbability.Get(), &UISlot_PetFixation::OnClickProbability);
  if (_btnPetIcon) _btnPetIcon->onClick().AddListener([self] {
    if (self && self->_petData) UIManager::OpenWindow<UIPopup_PetInfo>(engine::AnyList{self->_petData->index});
  });
}

// Stops the ticking of a hidden card. The handle is also emptied, because UpdateTimer takes a set
// handle as a running countdown; the next Setup starts a new one from the clock.
void UISlot_PetFixation::OnDisable() {
  _disposable.Dispose();
  _disposable = {};
  Arvelin::UISlot::OnDisable();
}

// Reads, in this order, the record, the number of the next exchange counted from 1, the callback
// after an exchange and the callback after a fixation. The order must match the rows built in
// UIEntry_PetFixation::Setup.
void UISlot_PetFixation::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _petData = Extensions::ParseParameter<Record>(args_, at, nullptr);
  const int32_t n = Extensions::ParseParameter<int32_t>(args_, at, 1);
  _onChangeFunc = Extensions::ParseParameter<OnPet>(args_, at, nullptr);
  _onFixationFunc = Extensions::ParseParameter<OnPet>(args_, at, nullptr);
  // A reused cell may still be ticking for its previous pet. Clearing _shownTime as well forces
  // the time text to be written even when it equals the old one.
  _disposable.Dispose();
  _disposable = {};
  _shownTime.reset();
  if (!_petData) return;
  auto basic = detail::Row(TableManager::petBasicTable(), _petData->index);
  auto resource = detail::Row(TableManager::petResourceTable(), _petData->index);
  if (!basic || !resource) {
    MyDebug::LogErrorFormat("UISlot_PetFixation.Setup : no pet records for {0}", {_petData->index});
    return;
  }
  const auto rows = ExchangeRows(basic->PET_GRADE_TYPE);
  const auto total = static_cast<int32_t>(rows.size());
  // The next exchange needs a price row of its own: with 5 rows, n = 5 is still allowed and n = 6
  // is not.
  const bool exchangeable = total >= n && basic->EXCHANGE_TYPE;
  // Still pressable in its disabled look: a press says why not.
  _exchangeNormal = exchangeable;
  if (auto* image = _btnExchange ? _btnExchange->GetComponent<engine::Image>() : nullptr)
    image->SetColor(exchangeable ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1});
  // When no exchange is possible the last row's price stays on show: 5 rows and n = 6 give index
  // 4. Without rows the index is -1 and the price is left blank.
  const int32_t priceAt = (exchangeable ? n : total) - 1;
  auto price = priceAt >= 0 && priceAt < total ? rows[priceAt] : nullptr;
  if (!_petData->onCompleteFunc) {
    // The model fixed it on its own: the card goes, and so does its row.
    engine::Ref<UISlot_PetFixation> self(this);
    // The record stores this callback, so a strong pointer captured in it would make the record
    // keep itself alive.
    std::weak_ptr<cPetData::cPetFixationData> weak = _petData;
    // Copied now, because the card may carry another row's callbacks by the time this one runs.
    const OnPet fixed = _onFixationFunc;
    _petData->onCompleteFunc = [self, weak, fixed] {
      const auto record = weak.lock();
      if (!record) return;
      // Cells are reused: only the card still showing the record hides.
      if (UISlot_PetFixation* card = self.Get(); card && card->_petData == record) {
        card->_disposable.Dispose();
        card->_disposable = {};
        card->gameObject()->SetActive(false);
      }
      // Runs even when the card is gone or shows another pet, since the tab still has to drop the
      // row.
      if (fixed) fixed(record->index, record->sequence);
    };
  }
  FixText(_txtPetName.Get(), TableManager::GetLocalizeString(resource->PET_NAME_STRKEY.view()));
  FixText(_txtExchangeCost.Get(), price ? runtime::Format("{0:###,##0}", {price->REQUIRE_CURRENCY_VALUE}) : "");
  // Exchanges left: 5 rows with 2 already used show 3.
  FixText(_txtExchangeCnt.Get(),
          TableManager::GetLocalizeString("UI_PET_EXCHANGE_COUNT", {static_cast<int32_t>(total - _petData->exchangeCnt)}));
  UpdateTimer();
  // The sprite callbacks capture a Ref to the image and test it together with the sprite, as the
  // load may finish after the card is gone or fail to find the sprite.
  engine::Ref<Arvelin::UIImage> cost(_imgCost.Get());
  if (price)
    UIManagerSprites::LoadAtlasSprite("UIAtlas_Icon_Item", FixCoinSprite(price->REQUIRE_CURRENCY_TYPE), [cost](engine::Sprite* s) {
      if (cost && s) cost->SetSprite(s);
    });
  engine::Ref<Arvelin::UIImage> icon(_imgPetIcon.Get());
  UIManagerSprites::LoadAtlasSprite(
      "UIAtlas_Icon_Pet", std::string(resource->ICON_ASSETKEY.view()),
      [icon](engine::Sprite* s) {
        if (icon && s) icon->SetSprite(s);
      },
      true);
  const int32_t grade = static_cast<int32_t>(basic->PET_GRADE_TYPE);
  engine::Ref<Arvelin::UIImage> background = _imgBackground;
  engine::Ref<engine::Animator> anim = _animBackground;
  UIManagerSprites::LoadAtlasSprite("UIAtlas_Icon_Item", runtime::Format("SPR_Frame_GradeBG_{0:00}", {grade}),
                                    [background, anim, grade](engine::Sprite* s) {
                                      if (background && s) background->SetSprite(s);
                                      // Started in this callback, after the frame has been set,
                                      // and also when the frame sprite is missing. Time 0 restarts
                                      // the clip, so a reused card does not continue the effect of
                                      // its previous pet.
                                      if (anim) anim->Play(PetGradeEffectState(grade), 0, 0.0f);
                                    });
}

// Sets the time left from the clock and then lets a one-second tick count it down. The clock is
// read only here, so calling it again corrects any drift of the ticks.
void UISlot_PetFixation::UpdateTimer() {
  if (!_petData) return;
  _petData->remainTimeSec = _petData->fixationUnixTime - FixNowUnix();
  UpdateTimerText(_petData->remainTimeSec);
  // A countdown is already running; a second one would take off two seconds per second.
  if (_disposable) return;
  engine::Ref<UISlot_PetFixation> self(this);
  // Unscaled time keeps the countdown going at normal speed when the game's time scale changes.
  // AddTo ties the subscription to this card.
  _disposable = rx::AddTo(rx::Interval(1.0f, rx::TimeKind::Unscaled).Subscribe([self](int64_t) {
                              if (!self || !self->_petData) return;
                              self->_petData->remainTimeSec -= 1;
                              self->UpdateTimerText(self->_petData->remainTimeSec);
                            }),
                          this);
}

// Called each second but writes only on a visible change: 7199 down to 3600 seconds all read 1
// hour, and 3599 switches to 59 minutes.
void UISlot_PetFixation::UpdateTimerText(double seconds) {
  const PetTimeLeftText text = PetFixationTimeText(seconds);
  if (_shownTime && _shownTime->key == text.key && _shownTime->value == text.value) return;
  _shownTime = text;
  // "{0}" is a plain format for the bare seconds and not a text key, so it must not go through
  // localisation.
  FixText(_txtFixedTimer.Get(), text.key == "{0}" ? runtime::Format("{0}", {text.value})
                                                  : TableManager::GetLocalizeString(text.key, {text.value}));
}

// Finds what to send when the given pet is exchanged. The grade's first exchange row names a
// random box, the box a group of cubes, and each cube a group of outputs; the match is the output
// whose item stands for this pet. For an EXCHANGE draw the output item is returned, otherwise the
// cube's index. No rows, no box or no matching output gives nullopt.
std::optional<int64_t> UISlot_PetFixation::ExchangeTarget(int64_t petIdx, eNetGradeType grade) {
  const auto rows = ExchangeRows(grade);
  auto box = rows.empty() ? nullptr : detail::Row(TableManager::randomboxTable(), rows.front()->RESULT_INDEX);
  if (!box) return std::nullopt;
  std::optional<int64_t> target;
  detail::ForEachRow(TableManager::randomboxCubeTable(), [&](const auto& cube) {
    // The row walk is not cut short after a match, so this test is what keeps the first one found.
    if (target || cube->CUBE_GROUP_INDEX != box->CUBE_GROUP_INDEX) return;
    detail::ForEachRow(TableManager::randomboxOutputTable(), [&](const auto& out) {
      if (target || out->OUTPUT_GROUP_INDEX != cube->OUTPUT_GROUP_INDEX) return;
      if (detail::PetOfPetItem(out->OUTPUT_INDEX) != petIdx) return;
      target = cube->DRAW_TYPE == eRandomBoxDrawType::EXCHANGE ? out->OUTPUT_INDEX : cube->CUBE_INDEX;
    });
  });
  return target;
}

// Checks in turn whether the pet can be exchanged, whether exchanges are left and whether the
// currency suffices, each with its own message, and only then asks for confirmation. The target is
// looked up after the player agrees.
void UISlot_PetFixation::OnClickExchange() {
  if (!_petData) return;
  auto basic = detail::Row(TableManager::petBasicTable(), _petData->index);
  if (!basic || !basic->EXCHANGE_TYPE) {
    Utils::Popups().OpenMessagePanel(TableManager::GetLocalizeString("ERRMSG_PET_EXCHANGE_NOT_MATCH_INDEX"), std::nullopt);
    return;
  }
  const auto rows = ExchangeRows(basic->PET_GRADE_TYPE);
  // exchangeCnt counts the exchanges already made, so it is also the index of the next price:
  // after 2 exchanges rows[2] applies. The negative test must precede the cast, which would turn
  // -1 into a huge index.
  if (_petData->exchangeCnt < 0 || static_cast<size_t>(_petData->exchangeCnt) >= rows.size()) {
    Utils::Popups().OpenMessagePanel(TableManager::GetLocalizeString("ERRMSG_PET_EXCHANGE_COUNT_MAX"), std::nullopt);
    return;
  }
  const auto& price = rows[static_cast<size_t>(_petData->exchangeCnt)];
  DataManager* dm = DataManager::inst();
  // Without a DataManager the balance counts as 0, so a priced exchange stops at the message
  // below.
  const int64_t balance = dm ? dm->GetCurrencyCount(price->REQUIRE_CURRENCY_TYPE) : 0;
  if (balance < price->REQUIRE_CURRENCY_VALUE) {
    // Agreeing here leads to the cash shop, and only if that content is open for the player;
    // otherwise the dialog just closes.
    FixAsk(TableManager::GetLocalizeString("ERRMSG_HAVE_NOT_FESO"), [] {
      const auto* open = TableManager::contentsOpenTable();
      if (open && open->CheckOpenContents(eContentsType::CASH_SHOP))
        UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_CashShopMain", Arvelin::UIPanel::StaticType()),
                              std::nullopt);
    });
    return;
  }
  engine::Ref<UISlot_PetFixation> self(this);
  // The record is held rather than read from the card later, so the answer applies to the pet that
  // was asked about even if the cell is reused while the dialog is open.
  const Record record = _petData;
  const eNetGradeType grade = basic->PET_GRADE_TYPE;
  FixAsk(TableManager::GetLocalizeString("UI_PET_EXCHANGE_TEXT"), [self, record, grade] {
    const auto target = ExchangeTarget(record->index, grade);
    if (!target) {
      Utils::Popups().OpenMessagePanel(TableManager::GetLocalizeString("ERRMSG_PET_EXCHANGE_NOT_MATCH_INDEX"), std::nullopt);
      return;
    }
    auto* panel = UIManager::GetWindow<UIPanel_PetMain>();
    if (!panel) return;
    // The old pair is copied because the reply has to find the fixation entry by it, whatever the
    // record holds by then.
    const int64_t oldIdx = record->index;
    const int32_t oldSeq = record->sequence;
    panel->SendPkt_PetExchange(oldIdx, *target, oldSeq, [self, oldIdx, oldSeq](int64_t item, int32_t seq) {
      const int64_t pet = detail::PetOfPetItem(item);
      // The model must change before the callback: OnChange looks for the row whose record already
      // carries the new pet and sequence. The model is updated even when the card is gone.
      if (DataManager* d = DataManager::inst()) d->PetData().ModifyPetFixationCnt(oldIdx, oldSeq, pet, seq);
      if (self && self->_onChangeFunc) self->_onChangeFunc(pet, seq);
    });
  });
}

void UISlot_PetFixation::OnClickFixed() {
  engine::Ref<UISlot_PetFixation> self(this);
  FixAsk(TableManager::GetLocalizeString("UI_PET_CONFIRMATION_TEXT"), [self] {
    if (self) self->PetFixation();
  });
}

// Sends the fixation of the current pet. Index and sequence are copied first, so the reply refers
// to the pet that was sent and not to the one the card shows later.
void UISlot_PetFixation::PetFixation() {
  auto* panel = UIManager::GetWindow<UIPanel_PetMain>();
  if (!panel || !_petData) return;
  engine::Ref<UISlot_PetFixation> self(this);
  const int64_t index = _petData->index;
  const int32_t sequence = _petData->sequence;
  panel->SendPkt_PetFixed(index, sequence, [self, index, sequence](bool, int64_t, int32_t) {
    // Passes -1 for both new values, where an exchange passes the new pet and its sequence.
    if (DataManager* d = DataManager::inst()) d->PetData().ModifyPetFixationCnt(index, sequence, -1, -1);
    UISlot_PetFixation* card = self.Get();
    if (!card) return;
    card->_disposable.Dispose();
    card->_disposable = {};
    // A card that is hidden by the time the reply comes does not report to the tab.
    if (card->gameObject()->activeInHierarchy() && card->_onFixationFunc) card->_onFixationFunc(index, sequence);
  });
}

// Opens the probability popup for the box behind the grade's first exchange, found by grade and
// sub key 1. If a table row on the way is missing, the click does nothing.
void UISlot_PetFixation::OnClickProbability() {
  if (!_petData) return;
  auto basic = detail::Row(TableManager::petBasicTable(), _petData->index);
  auto first = basic ? detail::Row(TableManager::petExchangeTable(), basic->PET_GRADE_TYPE, int32_t{1}) : nullptr;
  if (!first) return;
  auto box = detail::Row(TableManager::itemBasicTable(), detail::BoxItemOfRandomBox(first->RESULT_INDEX));
  if (!box) return;
  // The pet's own item goes along as the list of exceptions that PET_EXCEPTLIST calls for.
  const std::vector<int64_t> leaveOut{UIPanel_PetMain::PetItemIndex(_petData->index)};
  UIManager::OpenWindow<UIPopup_CashShop_Probability>(
      engine::AnyList{box, shop::eProbabilityType::PET_EXCEPTLIST, leaveOut});
}

// --- The tab -----------------------------------------------------------------------------------------------

void UIEntry_PetFixation::DeclareFields(engine::WidgetFields<UIEntry_PetFixation>& f) {
  using E = UIEntry_PetFixation;
  // The list size is the one BuildPetFixationAt applies again to the rect; the cell name is the
  // slot type registered below.
  LoopListField(f, "_scrollRect", &E::_scrollRect,
                {.cell = "UISlot_PetFixation", .size = {1100.0f, 460.0f}, .spacing = 20.0f});
  f.Field("_btnPercentInfo", &E::_btnPercentInfo);
}

// Rebuilds the list from the model and starts at the first row. Both callbacks are shared by the
// rows and test their Ref, so a late reply does nothing once the tab is gone.
void UIEntry_PetFixation::Setup(const engine::AnyArgs&) {
  DataManager* dm = DataManager::inst();
  if (!dm || !_scrollRect) return;
  engine::Ref<UIEntry_PetFixation> self(this);
  UISlot_PetFixation::OnPet change = [self](int64_t pet, int32_t seq) {
    if (self) self->OnChange(pet, seq);
  };
  UISlot_PetFixation::OnPet fixed = [self](int64_t pet, int32_t seq) {
    if (self) self->OnFixed(pet, seq);
  };
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& record : dm->PetData().HavePetFixationDatas())
    if (record) rows.push_back(UILoopScrollRect::Row{record, runtime::WrapAdd(record->exchangeCnt, 1), change, fixed});
  _scrollRect->InitItemSetupArguments(rows, 0);
}

// Runs after an exchange, with the new pet and sequence. It renews the exchange number in the
// stored arguments, since the cells take their price and button state from there, and then
// refreshes the cells.
void UIEntry_PetFixation::OnChange(int64_t petIdx, int32_t sequence) {
  DataManager* dm = DataManager::inst();
  if (!dm || !_scrollRect) return;
  auto& rows = _scrollRect->ItemSetupArgList();
  const auto& model = dm->PetData().HavePetFixationDatas();
  for (size_t i = 0; i < rows.size(); ++i) {
    UISlot_PetFixation::Record record;
    if (rows[i].empty() || !rows[i][0].TryGet(record) || !record) continue;
    if (record->index != petIdx || record->sequence != sequence) continue;
    if (i < model.size() && model[i]) rows[i][1] = engine::Any(runtime::WrapAdd(model[i]->exchangeCnt, 1));
  }
  _scrollRect->RefreshCells();
}

// Drops one row per call, the first that matches, and then refreshes the cells.
void UIEntry_PetFixation::OnFixed(int64_t petIdx, int32_t sequence) {
  if (!_scrollRect) return;
  auto& rows = _scrollRect->ItemSetupArgList();
  for (size_t i = 0; i < rows.size(); ++i) {
    UISlot_PetFixation::Record record;
    if (rows[i].empty() || !rows[i][0].TryGet(record)) continue;
    // A cleared record (index 0) goes with the fixed one.
    if (!record || (record->index == petIdx && record->sequence == sequence) || record->index == 0) {
      // Removal shifts the rows behind it and changes the list being walked, so the loop has to
      // end here.
      _scrollRect->RemoveArgument(static_cast<int>(i));
      break;
    }
  }
  _scrollRect->RefreshCells();
}

void UIEntry_PetFixation::ClearData() {
  if (_scrollRect) _scrollRect->Clear();
}

// --- Templates ---------------------------------------------------------------------------------------------

UIEntry_PetFixation* BuildPetFixationAt(engine::TemplateContext& t, const std::string& path) {
  // The path must name an existing child, as the result is dereferenced at once.
  engine::GameObject& go = *t.Child(path);
  const bool wasActive = go.activeSelf();
  // Kept inactive while the widget and its list are set up, then put back to its former state, so
  // a tab that was hidden does not appear.
  go.SetActive(false);
  auto* e = t.Widget<UIEntry_PetFixation>(path);
  if (auto* rt = e->_scrollRect ? engine::EnsureRectTransform(e->_scrollRect->gameObject()) : nullptr) {
    rt->SetSizeDelta({1100.0f, 460.0f});
    rt->SetAnchoredPosition({0.0f, -40.0f});
  }
  go.SetActive(wasActive);
  return e;
}

// Registers how a card is built: the first function sizes the empty root, the second places the
// children once the declared fields are there.
void RegisterPetFixationTemplates() {
  engine::Templates::RegisterDefault<UISlot_PetFixation>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({260.0f, 440.0f});
        // The layout element repeats the root's size, so a layout group gives the cell the same
        // 260 by 440.
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = 260.0f;
        le->preferredHeight = 440.0f;
      },
      [](engine::TemplateContext&, UISlot_PetFixation& s) {
        // Stacks the parts in one centred column, varying only the y offset; a part that was not
        // built is skipped.
        const auto place = [](engine::Component* c, float y, float w, float h) {
          if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
            rt->SetSizeDelta({w, h});
            rt->SetAnchoredPosition({0.0f, y});
          }
        };
        // The grade background and its effect sit on the icon button.
        if (s._btnPetIcon) {
          // These have to be added here, because Awake only looks the two components up and does
          // not create them.
          s._btnPetIcon->gameObject()->AddComponent<Arvelin::UIImage>();
          s._btnPetIcon->gameObject()->AddComponent<engine::Animator>();
        }
        place(s._btnPetIcon.Get(), 120.0f, 160.0f, 160.0f);
        place(s._txtPetName.Get(), 20.0f, 240.0f, 40.0f);
        place(s._txtFixedTimer.Get(), -20.0f, 240.0f, 30.0f);
        place(s._txtExchangeCnt.Get(), -60.0f, 240.0f, 30.0f);
        place(s._btnExchange.Get(), -120.0f, 110.0f, 50.0f);
        place(s._btnFixed.Get(), -180.0f, 110.0f, 50.0f);
        place(s._btnProbability.Get(), -230.0f, 40.0f, 40.0f);
      });
}

}  // namespace VORN
