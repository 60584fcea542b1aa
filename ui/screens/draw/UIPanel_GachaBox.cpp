/*
 * Deals the items of a draw onto cards, plays the turn of each card and swaps the buttons once the
 * last one is open. Open reads the arguments and SetCards hands the items to the cards; a card's
 * OpenCard starts Opening, which reports to the panel's OpenCard, and the count kept there leads
 * to Completion. OpenAll takes the same path, card after card. Cards are used again from one deal
 * to the next, so SetCards and Setup put back the open state, the counts and the buttons.
 * OnClickAgain sets _isReGacha, which Close reads when it decides about the held toasts.
 */
#include "ui/screens/draw/UIPanel_GachaBox.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Shop_records.h"
#include "runtime/Format.h"
#include "presentation/sound/SoundManager.h"
#include "shell/CutsceneManager.h"
#include "shell/GameServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cPetData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

VORN_REGISTER_TYPE(UIGachaCard)
VORN_REGISTER_TYPE(UIPanel_GachaBox)

namespace {

using TM = TableManager;
using shopui::Bind;
using shopui::ShowIf;

// Starts the current map's music again when the result window closes; without game data or a row
// for the map, the music is left as it is.
void PlayMapMusic() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (const auto map = detail::Row(TM::mapBasicTable(), dm->curMapIndex()))
    SoundManager::PlayBGM(map->MAP_SOUND_INDEX, 0.75f, 1.0f);
}

}  // namespace

// ---- A card.

void UIGachaCard::DeclareFields(engine::WidgetFields<UIGachaCard>& f) {
  f.Field("_btn", &UIGachaCard::_btn);
  f.Field("_normalCard", &UIGachaCard::_normalCard);
  f.Field("_rareCard", &UIGachaCard::_rareCard);
  f.Field("_objCardFace", &UIGachaCard::_objCardFace);
  f.Field("_imgItemBG", &UIGachaCard::_imgItemBG);
  f.Field("_imgItemNew", &UIGachaCard::_imgItemNew);
  f.Field("_imgItemIcon", &UIGachaCard::_imgItemIcon);
  f.Field("_txtItemName", &UIGachaCard::_txtItemName);
  f.Field("_psNormalOpen", &UIGachaCard::_psNormalOpen);
  f.Field("_psRareOpen", &UIGachaCard::_psRareOpen);
  f.Field("_psEpicOpen", &UIGachaCard::_psEpicOpen);
  f.Field("_psLegendOpen", &UIGachaCard::_psLegendOpen);
  f.Field("_psCardFace", &UIGachaCard::_psCardFace);
}

// The template binds the fields after the creation hook: the button is
// wired at the first set-up.
void UIGachaCard::Wire() {
  // Setup runs for every deal on the same card, so the flag keeps the button to one binding.
  if (_wired) return;
  _wired = true;
  engine::Ref<UIGachaCard> self(this);
  Bind(_btn.Get(), [self] {
    // A tap counts only on a closed card, and not while "open all" runs, because that routine
    // turns the remaining cards at its own pace.
    if (!self || self->_isOpen) return;
    const UIPanel_GachaBox* panel = self->_panelGachaBox.Get();
    if (panel && panel->IsAllCardOpening()) return;
    self->OpenCard();
  });
}

engine::Image* UIGachaCard::EffectOf(draw::eCardOpenFx fx) const {
  switch (fx) {
    case draw::eCardOpenFx::NORMAL: return _psNormalOpen.Get();
    case draw::eCardOpenFx::RARE: return _psRareOpen.Get();
    case draw::eCardOpenFx::EPIC: return _psEpicOpen.Get();
    case draw::eCardOpenFx::LEGEND: return _psLegendOpen.Get();
  }
  // Reached only by a value outside the four effects; callers then have no effect image to show.
  return nullptr;
}

// Turns the card face down again for a new item. The open flag, the face and the four effects are
// reset before the item's row is read, since the card may still carry the end state of its last
// turn. Without an argument the index is 0.
void UIGachaCard::Setup(const engine::AnyArgs& args_) {
  Wire();
  int64_t index = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(index);
  _itemIndex = index;
  // SetCards names the panel before it calls Setup; the lookup serves a card set up without one.
  if (!_panelGachaBox) _panelGachaBox = UIManager::GetWindow<UIPanel_GachaBox>();
  _isOpen = false;
  ShowIf(_objCardFace.Get(), true);
  for (auto fx : {draw::eCardOpenFx::NORMAL, draw::eCardOpenFx::RARE, draw::eCardOpenFx::EPIC, draw::eCardOpenFx::LEGEND})
    ShowIf(EffectOf(fx), false);
  _table = detail::Row(TM::itemBasicTable(), index);
  // 0 stands for "not a pet item". OpenCard tests it to decide whether the new mark still has to
  // be worked out.
  _petIndex = 0;
  ShowIf(_imgItemNew.Get(), false);
  DataManager* dm = DataManager::inst();
  // A pet item takes its pet from the function table, and its new mark stays off until the card is
  // opened. For other items the inventory decides the mark here.
  if (_table && _table->ITEM_TYPE_02 == eNetItemSubType::PET_COMPLETION) {
    if (const auto function = detail::Row(TM::itemFunctionTable(), index)) _petIndex = function->ITEM_FUNCTION_VALUE_01;
  } else if (dm) {
    ShowIf(_imgItemNew.Get(), dm->inventoryData().SearchNewItem(index));
  }
  if (_table) {
    if (const auto look = draw::CardLookOf(_table->ITEM_GRADE_TYPE)) {
      // One flag drives both backs, so exactly one of the two is switched on: the rare back when
      // rareBack is set, the normal one otherwise.
      ShowIf(_normalCard.Get(), !look->rareBack);
      ShowIf(_rareCard.Get(), look->rareBack);
      ShowIf(_psCardFace.Get(), look->glow);
    }
  }
  // The effects follow the UI's scale.
  const float scale = Arvelin::UIWindow::uiSize > 0.0f ? 1.0f / Arvelin::UIWindow::uiSize : 1.0f;
  // The inverse cancels the UI's own scaling: at a uiSize of 0.8 each effect gets 1 / 0.8 = 1.25.
  // A size of 0 or less would divide badly, so it counts as 1.
  for (auto fx : {draw::eCardOpenFx::NORMAL, draw::eCardOpenFx::RARE, draw::eCardOpenFx::EPIC, draw::eCardOpenFx::LEGEND})
    if (engine::Image* e = EffectOf(fx)) e->transform()->SetLocalScale(engine::Vector3(scale, scale, 0.0f));
  // The sprite may arrive after the card is gone, so the callbacks hold engine references and test
  // them instead of using the card itself. A null sprite leaves the present picture in place.
  engine::Ref<engine::Image> icon(_imgItemIcon.Get());
  engine::Ref<engine::Image> bg(_imgItemBG.Get());
  UIManager::LoadItemIcon(index, [icon](engine::Sprite* s) {
    if (icon && s) icon->SetSprite(s);
  });
  UIManager::LoadItemGradeBG(index, [bg](engine::Sprite* s) {
    if (bg && s) bg->SetSprite(s);
  });
  shopui::Label(_txtItemName.Get(), _table ? TM::GetLocalizeString(_table->ITEM_NAME_STRKEY.str()) : std::string());
}

// The pet's new mark is settled before the routine starts, so it is already right when the face
// goes away. An open card returns at once, which keeps it from being counted twice.
void UIGachaCard::OpenCard() {
  if (_isOpen) return;
  if (_petIndex != 0)
    if (DataManager* dm = DataManager::inst()) ShowIf(_imgItemNew.Get(), dm->PetData().CheckNewPet(_petIndex));
  StartRoutine(Opening());
}

// Marks the card open and counts it before the effect plays, not after. The panel's buttons
// therefore change as soon as the last card starts to turn, while its effect is still running.
engine::Routine UIGachaCard::Opening() {
  engine::Ref<UIGachaCard> self(this);
  _isOpen = true;
  if (UIPanel_GachaBox* panel = _panelGachaBox.Get()) panel->OpenCard(this);
  // An item without a row, or with a grade that has no look, opens with the default look, so the
  // card still turns and still counts.
  const auto look = _table ? draw::CardLookOf(_table->ITEM_GRADE_TYPE) : std::nullopt;
  const draw::CardLook shown = look.value_or(draw::CardLook{});
  ShowIf(EffectOf(shown.fx), true);
  GameServices::Sound().PlaySE(kClickSound);
  co_await engine::WaitForSeconds{shown.waitSeconds};
  // The card can be destroyed during the wait; its members may be touched only after this test.
  if (!self) co_return;
  ShowIf(_objCardFace.Get(), false);
  GameServices::Sound().PlaySE(kBurnSound);
  HideFx();
}

// Lights the glow on closed cards only; a turned card must not get it back.
void UIGachaCard::ShowFx() {
  if (!_isOpen) ShowIf(_psCardFace.Get(), true);
}

void UIGachaCard::HideFx() { ShowIf(_psCardFace.Get(), false); }

// Clears the glow and all four opening effects at once, for a window that is hidden in the middle
// of a turn.
void UIGachaCard::HideFxAll() {
  HideFx();
  for (auto fx : {draw::eCardOpenFx::NORMAL, draw::eCardOpenFx::RARE, draw::eCardOpenFx::EPIC, draw::eCardOpenFx::LEGEND})
    ShowIf(EffectOf(fx), false);
}

// ---- The window.

void UIPanel_GachaBox::DeclareParts(engine::TemplateParts<UIPanel_GachaBox>& p) {
  p.Part("_btnAllOpen", &UIPanel_GachaBox::_btnAllOpen);
  p.Part("_btnQuitGacha", &UIPanel_GachaBox::_btnQuitGacha);
  p.Part("_btnReGacha", &UIPanel_GachaBox::_btnReGacha);
  p.Part("_singleGachaCard", &UIPanel_GachaBox::_singleGachaCard);
  p.Part("_tfGridList11", &UIPanel_GachaBox::_tfGridList11);
  p.Part("_tfGridList1", &UIPanel_GachaBox::_tfGridList1);
  p.Part("_parent", &UIPanel_GachaBox::_parent);
}

// Runs as the last step of the template's build, when the buttons and labels it fills already
// exist. The handlers hold a reference to the window and do nothing once it is gone.
void UIPanel_GachaBox::Wire() {
  shopui::Label(_txtAllOpen.Get(), TM::GetLocalizeString("UI_GACHA_ALL_OPEN_BUTTON"));
  shopui::Label(_txtQuitGacha.Get(), TM::GetLocalizeString("UI_OK_BUTTON"));
  shopui::Label(_txtReGacha.Get(), TM::GetLocalizeString("UI_RESUMMON_BUTTON"));
  engine::Ref<UIPanel_GachaBox> self(this);
  Bind(_btnAllOpen.Get(), [self] {
    if (self) self->OnClickAllOpen();
  });
  Bind(_btnQuitGacha.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
  Bind(_btnReGacha.Get(), [self] {
    if (self) self->OnClickAgain();
  });
}

// Takes over a new result. Without arguments it returns before touching the cards, so the former
// deal stays as it was. A missing second argument means no shop record, and so no draw again; a
// missing third one means the cards show.
VORN_OPEN_SHAPE(UIPanel_GachaBox, Opt<std::vector<int64_t>>, Opt<draw::ShopRecordPtr>, Opt<bool>)
void UIPanel_GachaBox::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  if (!args_ || args_->empty()) return;
  _isReGacha = false;
  // A running OpenAll holds its own copy of the card list, and those same cards are about to be
  // dealt again; left running, it would turn the new ones.
  StopOpenAll();
  _resultItemIdxs.clear();
  (*args_)[0].TryGet(_resultItemIdxs);
  _gachaItem = nullptr;
  if (args_->size() > 1) (*args_)[1].TryGet(_gachaItem);
  bool show = true;
  if (args_->size() > 2) (*args_)[2].TryGet(show);
  SetActiveParent(show);
  SetCards();
}

// Deals _resultItemIdxs onto the cards and brings the buttons back to their first state: "open
// all" shown and enabled, the other two hidden until Completion.
void UIPanel_GachaBox::SetCards() {
  _usingCardList.clear();
  _openAllRan = false;
  _isAllCardOpening = false;
  ShowIf(_btnAllOpen.Get(), true);
  if (_btnAllOpen) _btnAllOpen->SetInteractable(true);
  ShowIf(_btnQuitGacha.Get(), false);
  ShowIf(_btnReGacha.Get(), false);
  _isAlreadyOpenPanel = true;
  const size_t n = _resultItemIdxs.size();
  // The order matters: the card is made active, then told its panel, then set up, since Setup
  // would otherwise look the panel up itself.
  const auto use = [this](UIGachaCard* card, int64_t item) {
    card->gameObject()->SetActive(true);
    card->SetPanel(this);
    card->Setup(engine::AnyList{engine::Any(item)});
    _usingCardList.emplace_back(card);
  };
  // One item uses the single card in its own parent; other counts use the grid. The two parents
  // share the same place, so one is hidden whenever the other shows.
  if (n == 1) {
    ShowIf(_tfGridList1.Get(), true);
    ShowIf(_tfGridList11.Get(), false);
    if (UIGachaCard* single = _singleGachaCard.Get()) use(single, _resultItemIdxs[0]);
  } else {
    ShowIf(_tfGridList1.Get(), false);
    ShowIf(_tfGridList11.Get(), true);
    if (n > _gachaCards.size()) {
      MyDebug::LogError(runtime::Format("UIPanel_GachaBox: {0} items for {1} cards; the grid grows",
                                        {static_cast<int64_t>(n), static_cast<int64_t>(_gachaCards.size())}));
      const auto* card = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIGachaCard"));
      engine::Transform* grid = _tfGridList11 ? _tfGridList11->transform() : transform();
      // With 15 items and 11 cards this makes 4 copies. They stay in _gachaCards, so a later draw
      // of that size finds them ready. The loop ends early when the asset is missing or a copy has
      // no card component.
      while (card && _gachaCards.size() < n) {
        engine::GameObject* copy = engine::GameObject::Instantiate(card, grid);
        UIGachaCard* made = copy ? copy->GetComponent<UIGachaCard>() : nullptr;
        if (!made) break;
        _gachaCards.emplace_back(made);
      }
    }
    // Cards past the count are switched off, as they may still show an earlier, larger draw: 5
    // items use cards 0 to 4 and hide the rest.
    for (size_t i = 0; i < _gachaCards.size(); ++i) {
      UIGachaCard* card = _gachaCards[i].Get();
      if (!card) continue;
      if (i < n)
        use(card, _resultItemIdxs[i]);
      else
        card->gameObject()->SetActive(false);
    }
  }
  _maxCardListCount = static_cast<int32_t>(n);
  _openCardCount = 0;
}

// Counts cards turned by hand and by "open all" alike. In a draw of 11 the first ten calls return
// here, and the eleventh ends the "open all" state and brings the last buttons.
void UIPanel_GachaBox::OpenCard(UIGachaCard*) {
  ++_openCardCount;
  if (_openCardCount < _maxCardListCount) return;
  _isAllCardOpening = false;
  Completion();
}

// Swaps "open all" for the way out. The draw-again button needs a shop record that can still be
// bought at least once; a result opened without a record never offers it.
void UIPanel_GachaBox::Completion() {
  ShowIf(_btnAllOpen.Get(), false);
  ShowIf(_btnQuitGacha.Get(), true);
  ShowIf(_btnReGacha.Get(), _gachaItem && _gachaItem->CanBuyCount() > 0);
}

void UIPanel_GachaBox::OnClickAllOpen() {
  if (_btnAllOpen) _btnAllOpen->SetInteractable(false);
  // Once per deal: _openAllRan stays set after the routine ends, and only SetCards clears it.
  if (_openAllRan) return;
  _openAllRan = true;
  _isAllCardOpening = true;
  _corOpenAll = StartRoutine(OpenAll());
}

// Turns the closed cards one after another, 0.1 seconds apart. Open ones are skipped before the
// wait and cost no time, so 11 cards with 4 already turned take about 0.7 seconds.
engine::Routine UIPanel_GachaBox::OpenAll() {
  engine::Ref<UIPanel_GachaBox> self(this);
  // A copy, because SetCards clears _usingCardList and the loop sleeps between steps; walking the
  // member itself could leave it on a dead iterator.
  const std::vector<engine::Ref<UIGachaCard>> cards = _usingCardList;
  for (const auto& card : cards) {
    if (!card || card->IsOpen()) continue;
    co_await engine::WaitForSeconds{0.1f};
    if (!self) co_return;
    // Tested again, since the card may have gone or been turned during the wait.
    if (card && !card->IsOpen()) card->OpenCard();
  }
  // An empty handle tells AgainOpenAll and StopOpenAll that nothing is running.
  _corOpenAll = {};
}

// Picks "open all" up again after Hide stopped it. Hide drops the routine but leaves
// _isAllCardOpening set, and the new run skips the cards that are already open.
void UIPanel_GachaBox::AgainOpenAll() {
  if (_isAllCardOpening && !_corOpenAll) _corOpenAll = StartRoutine(OpenAll());
}

void UIPanel_GachaBox::StopOpenAll() {
  if (_corOpenAll) StopRoutine(_corOpenAll);
  _corOpenAll = {};
}

void UIPanel_GachaBox::SetActiveParent(bool active) { ShowIf(_parent.Get(), active); }

void UIPanel_GachaBox::ShowCardListFx() {
  for (const auto& card : _usingCardList)
    if (card) card->ShowFx();
}

// Buys the same product once more. The tests run before any state changes, so each early return
// leaves the window as it was.
void UIPanel_GachaBox::OnClickAgain() {
  DataManager* dm = DataManager::inst();
  const draw::ShopRecordPtr product = _gachaItem;
  if (!dm || !product) return;
  if (!dm->IsRecvShopUserInfoData()) {
    Utils::OpenMsg("ERRMSG_TRY_AGAIN");
    return;
  }
  if (product->CanBuyCount() < 1) {
    Utils::OpenMsg("ERRMSG_CASH_SHOP_SOLD_OUT");
    return;
  }
  if (product->CheckConditionsErrorMsg() || product->CheckLackCurrencyErrorMsg()) return;
  if (dm->inventoryData().CheckFullInventory()) {
    Utils::OpenMsg("ERRMSG_INVEN_FULL_BAG");
    return;
  }
  // Both flags are set before the request goes out, so they already hold when the reply comes. The
  // reply puts them back if the purchase was refused.
  dm->ActiveGetItemSound = false;
  _isReGacha = true;
  engine::Ref<UIPanel_GachaBox> self(this);
  dm->SendPkt_ShopBuy(
      *product, 1,
      [self](std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT> reply) {
        if (!self) return;
        if (reply && reply->Result == eNetResultType::SUCCESS) {
          // Close runs with _isReGacha still set and therefore leaves the toasts paused for the
          // draw that follows.
          UIManager::CloseWindow<UIPanel_GachaBox>(false);
          return;
        }
        // Refused: the toasts held for the draw are let go when this closes.
        self->_isReGacha = false;
        if (DataManager* d = DataManager::inst()) d->ActiveGetItemSound = true;
      },
      true);
}

// Stops the visible effects and the opening routine, but keeps the counts and _isAllCardOpening so
// that AgainOpenAll can go on from there.
void UIPanel_GachaBox::Hide() {
  Arvelin::UIPanel::Hide();
  for (const auto& card : _usingCardList)
    if (card) card->HideFxAll();
  StopOpenAll();
}

// Gives back what a draw had held: the item sound, the item notices and the use of random boxes.
// The toasts resume only when no further draw follows.
void UIPanel_GachaBox::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(args_);
  _isAlreadyOpenPanel = false;
  PlayMapMusic();
  if (DataManager* dm = DataManager::inst()) {
    dm->ActiveGetItemSound = true;
    dm->AcquireItemActive = true;
    dm->AbleUseRandomBox = true;
    if (!_isReGacha) dm->IsPauseingToast().SetValue(false);
  }
}

// Frees the use of random boxes here too, for a window destroyed without being closed first.
void UIPanel_GachaBox::OnDestroy() {
  if (DataManager* dm = DataManager::inst()) dm->AbleUseRandomBox = true;
  StopOpenAll();
  Arvelin::UIPanel::OnDestroy();
}

namespace {
// Under the grid's lowest row, in UI units from the screen's centre.
constexpr float kButtonRowY = -300.0f;
constexpr float kButtonGap = 160.0f;
constexpr engine::Vector2 kCardSize{150.0f, 210.0f};
constexpr float kCardGap = 16.0f;
constexpr size_t kCardsInFirstRow = 6;
constexpr float kFirstCardRowY = 130.0f;
}  // namespace

// Registers the card's template before the window's, whose build asks for card widgets.
void UIPanel_GachaBox::RegisterTemplate() {
  engine::Templates::RegisterDefault<UIGachaCard>();
  RegisterWindowTemplate<UIPanel_GachaBox>([](engine::TemplateContext& t, UIPanel_GachaBox& p) {
    p._btnAllOpen = t.Widget<Arvelin::UIButton>("_btnAllOpen");
    p._btnQuitGacha = t.Widget<Arvelin::UIButton>("_btnQuitGacha");
    p._btnReGacha = t.Widget<Arvelin::UIButton>("_btnReGacha");
    p._txtAllOpen = t.Widget<engine::Text>("_btnAllOpen/_txtAllOpen");
    p._txtQuitGacha = t.Widget<engine::Text>("_btnQuitGacha/_txtQuitGacha");
    p._txtReGacha = t.Widget<engine::Text>("_btnReGacha/_txtReGacha");
    // The buttons sit in a row under the cards, the way out and the draw
    // again side by side where "open all" was.
    const std::pair<engine::Component*, float> row[] = {
        {p._btnAllOpen.Get(), 0.0f}, {p._btnQuitGacha.Get(), -kButtonGap}, {p._btnReGacha.Get(), kButtonGap}};
    // "Open all" stands at x 0, the way out at -160 and draw again at 160.
    for (const auto& [button, x] : row)
      if (button) engine::EnsureRectTransform(button->gameObject())->SetAnchoredPosition({x, kButtonRowY});
    p._parent = t.Child("_parent");
    p._tfGridList11 = t.Child("_parent/_tfGridList11");
    p._tfGridList1 = t.Child("_parent/_tfGridList1");
    p._singleGachaCard = t.Widget<UIGachaCard>("_parent/_tfGridList1/_singleGachaCard");
    // The eleven cards in two rows above the buttons, six over five.
    for (size_t i = 0; i < kGridCards; ++i) {
      p._gachaCards.emplace_back(t.Widget<UIGachaCard>("_parent/_tfGridList11/" + std::to_string(i)));
      const size_t row = i < kCardsInFirstRow ? 0 : 1;
      // The first row holds six cards and the second the other 11 - 6 = 5; the row's own count
      // centres it.
      const size_t inRow = row == 0 ? kCardsInFirstRow : kGridCards - kCardsInFirstRow;
      const float col = static_cast<float>(row == 0 ? i : i - kCardsInFirstRow);
      // The step is 150 + 16 = 166. Six cards run from -2.5 * 166 = -415 to 415, and five from -2
      // * 166 = -332 to 332.
      const float x = (col - 0.5f * static_cast<float>(inRow - 1)) * (kCardSize.x + kCardGap);
      // The second row lies one card height and one gap lower: 130 - 210 - 16 = -96.
      const float y = row == 0 ? kFirstCardRowY : kFirstCardRowY - kCardSize.y - kCardGap;
      if (auto* card = p._gachaCards.back().Get())
        engine::EnsureRectTransform(card->gameObject())->SetAnchoredPosition({x, y});
    }
    // The whole card turns; its faces, icon and name only show.
    const auto cardParts = [](UIGachaCard* card) {
      if (!card || !card->_btn) return;
      // The card gets its size first, then the button is stretched over it, so the whole card is
      // the tap area. The other children lie over or beside the button and must let taps pass.
      engine::EnsureRectTransform(card->gameObject())->SetSizeDelta({kCardSize.x, kCardSize.y});
      engine::EnsureRectTransform(card->_btn->gameObject())->StretchToParent();
      for (int i = 0; i < card->transform()->childCount(); ++i)
        if (engine::Transform* part = card->transform()->GetChild(i); part != card->_btn->transform())
          LetTapsThroughMarks(part);
    };
    cardParts(p._singleGachaCard.Get());
    for (const auto& card : p._gachaCards) cardParts(card.Get());
    // The single card and the grid share the middle: a draw's result shows
    // the one its count calls for.
    for (engine::GameObject* grid : {p._tfGridList1.Get(), p._tfGridList11.Get()})
      if (grid) grid->SetActive(false);
    p.Wire();
  });
}

}  // namespace VORN
