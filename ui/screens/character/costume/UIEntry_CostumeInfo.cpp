/*
 * Builds the dress room's list of costume cards for one hero and one category, and runs the button
 * that wears or buys the selected costume. The entry's setup turns table rows into card data and
 * hands them to a loop list, and a card shows its price or its owned look. A tap travels over the
 * event bus: the cards use it to keep a single selection, and the entry uses it to refresh the
 * button. The button works on the selection held by the dress room panel, so the panel must know
 * the selected costume before a press. Wearing sends a costume update and changes the hero in its
 * answer; buying goes through a payment popup, and the panel sends the purchase.
 */
#include "ui/screens/character/costume/UIEntry_CostumeInfo.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cCostumeData.h"
#include "state/cInventoryData.h"
#include "tables/CostumeIndexes.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/character/costume/UIPanel_DressRoom.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_CostumeCard)
VORN_REGISTER_TYPE(UIEntry_CostumeInfo)

using TM = TableManager;

namespace costume_list {

std::shared_ptr<tbl::cCostumeBasicTable_Record> CostumeRow(int64_t costume) {
  return detail::Row(TM::costumeBasicTable(), costume);
}

// A key without an asset row gives an empty name, so callers need no null check of their own.
std::string AssetName(const Arvelin::RecordText& key) {
  const auto asset = detail::Row(TM::assetTable(), tbl::cAssetTable_Key(key.str()));
  return asset ? asset->ASSET_NAME.str() : std::string();
}

// Takes a raw pointer so that callers can pass an unset reference's Get() directly; null is
// ignored. It switches the whole object, children included.
void Shown(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

void SetLabel(const engine::Ref<Arvelin::UITextTMP>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// A one-button notice that closes itself.
void Notice(std::string contents) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TM::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  params->contents = std::move(contents);
  params->buttonType = eDialogButtonType::RightButton;
  params->buttonTexts = {TM::GetLocalizeString("UI_OK_BUTTON")};
  params->onClickAction = [](eDialogButtonType) { UIManager::CloseWindow(false); };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

void NoticeKey(std::string_view key) { Notice(TM::GetLocalizeString(key)); }

// Neither the price nor the tickets: an offer to go to the shop.
void OpenMoveShop() {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TM::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  params->contents = TM::GetLocalizeString("UI_MOVE_SHOP");
  // The texts follow the order of the buttons: cancel on the left, OK on the right.
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {TM::GetLocalizeString("UI_CANCEL_BUTTON"), TM::GetLocalizeString("UI_OK_BUTTON")};
  params->onClickAction = [](eDialogButtonType button) {
    // Either button closes the dialog; the shop follows only on the right one.
    UIManager::CloseWindow(false);
    if (button != eDialogButtonType::RightButton) return;
    // If the contents table is absent or the cash shop is not open yet, OK just closes the dialog.
    const auto* open = TM::contentsOpenTable();
    if (open && open->CheckOpenContents(eContentsType::CASH_SHOP)) UIManager::OpenWindow<UIPanel_CashShopMain>();
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

}  // namespace costume_list


// --- Rules ---------------------------------------------------------------------------------

namespace Costume {

// The hero's default costume comes first and the rest follow in the index's order. For example,
// with default 10 and costumes 10, 11 (weapon) and 12, the clothes list is 10, 12. A category
// other than clothes or weapon gives an empty list.
std::vector<sCostumeCardInfo> BuildCards(int64_t characterIndex, eNetCostumeType category, int64_t current) {
  std::vector<sCostumeCardInfo> cards;
  if (category != eNetCostumeType::CLOTHES && category != eNetCostumeType::WEAPON) return cards;
  const auto hero = detail::Row(TM::characterBasicTable(), characterIndex);
  // Without a hero row the default is 0, and the list still opens with a card for costume 0.
  const int64_t fallback = hero ? (category == eNetCostumeType::CLOTHES ? hero->CLO_COSTUME_INDEX : hero->WPN_COSTUME_INDEX)
                                : 0;
  // The default card carries no product, so the card shows no price area for it.
  cards.push_back({characterIndex, fallback, category, nullptr, fallback == current});
  for (const auto& r : CostumeIndexes::CostumesOf(characterIndex)) {
    // The default is already in the list, so it is skipped here to avoid a second card for it.
    if (r->COSTUME_INDEX == fallback || r->COSTUME_TYPE != category) continue;
    const int64_t item = CostumeIndexes::ItemOfCostume(r->COSTUME_INDEX);
    // An item index of 0 means that no item stands for the costume; the card then gets a null
    // product.
    cards.push_back({characterIndex, r->COSTUME_INDEX, category, item ? CostumeIndexes::ProductOfItem(item) : nullptr,
                     r->COSTUME_INDEX == current});
  }
  return cards;
}

// Ownership decides first: wearing matters only for an owned costume, purchasable only for an
// unowned one. An unowned costume that can't be bought keeps the purchase label on a disabled
// button.
ActionState ActionButton(bool owned, bool wearing, bool purchasable) {
  if (owned)
    return wearing ? ActionState{"UI_DRESSROOM_COSTUME_WEARING", false} : ActionState{"UI_DRESSROOM_COSTUME_WEAR", true};
  return {"UI_DRESSROOM_COSTUME_PURCHASE_BUTTON", purchasable};
}

// P is the price, H the held amount of the price item, K the held tickets and N the tickets
// needed. With a currency price of 300, 100 held, 5 tickets and 3 needed, the price fails and the
// tickets pass, so the answer is PAY_TICKETS.
ePayment PaymentChoice(const ProductRow& R, int64_t P, int64_t H, int64_t K, int64_t N) {
  if (!R || P == 0) return ePayment::NONE;
  // A price in an ordinary item can't be replaced by tickets: it is either paid in that item or
  // refused.
  if (!IsCurrencyIndex(R->PRICE_ITEM_INDEX)) return H >= P ? ePayment::PAY_PRICE : ePayment::SHORT_OF_ITEM;
  const bool price = H >= P;
  const bool tickets = K >= N;
  if (price && tickets) return ePayment::CHOOSE;
  if (price) return ePayment::PAY_PRICE;
  if (tickets) return ePayment::PAY_TICKETS;
  return ePayment::MOVE_SHOP;
}

// A ticket value of 0, which is also what the caller passes when the system table is absent,
// returns early because it can't be a divisor.
int64_t TicketNeed(int64_t price, int32_t ticketValue) {
  if (ticketValue == 0) return 0;
  // The one quotient that does not fit.
  if (ticketValue == -1 && price == std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::max();
  // Whole division drops the remainder: a price of 1000 at 300 per ticket gives 3.
  return price / ticketValue;
}

// Membership decides how PaymentChoice treats a price: an index outside this list is an ordinary
// item, with no ticket option and no offer to visit the shop.
bool IsCurrencyIndex(int64_t index) {
  static constexpr int64_t kCurrencies[] = {1, 11, 12, 13, 21, 101, 102, 103, 111, 201, 210, 220, 301, 401};
  return std::find(std::begin(kCurrencies), std::end(kCurrencies), index) != std::end(kCurrencies);
}

// One line takes 36 * 0.85 = 30.6 units, so a two-line name gets 61.2.
float BannerHeight(int32_t lines) { return static_cast<float>(lines) * 36.0f * 0.85f; }

void OpenNotice(std::string_view key) { costume_list::NoticeKey(key); }

}  // namespace Costume

// --- A card --------------------------------------------------------------------------------

void UISlot_CostumeCard::DeclareFields(engine::WidgetFields<UISlot_CostumeCard>& f) {
  using S = UISlot_CostumeCard;
  f.Field("_costumeSelectBtn", &S::_costumeSelectBtn);
  f.Field("_costumeImg", &S::_costumeImg);
  f.Field("_blindImg", &S::_blindImg);
  f.Field("_costumeJob", &S::_costumeJob);
  f.Field("_imgAreaCost", &S::_imgAreaCost);
  // The price icon and value are children of the cost area, so hiding the area hides both.
  f.Field("_imgAreaCost/_imgPriceType", &S::_imgPriceType);
  f.Field("_imgAreaCost/_txtPriceValue", &S::_txtPriceValue);
  f.Field("_imgAreaCostumeName", &S::_imgAreaCostumeName);
  f.Field("_imgAreaCostumeName/_txtCostumeName", &S::_txtCostumeName);
  // The mark's object is not a field itself; Awake reaches it as the parent of this text, so the
  // path must keep that nesting.
  f.Field("_objHasDress/_txtHasDress", &S::_txtHasDress);
  f.Field("_soldItem", &S::_soldItem);
  f.Field("_costumeInfoBtn", &S::_costumeInfoBtn);
}

void UISlot_CostumeCard::Awake() {
  Arvelin::UISlot::Awake();
  if (_txtHasDress) _objHasDress = _txtHasDress->transform()->parent()->gameObject();
  if (engine::Transform* icon = transform()->Find("_newIcon")) _newIcon = icon->gameObject();
  // The callbacks below hold this reference instead of a bare pointer, so they can test whether
  // the card still exists when they run.
  engine::Ref<UISlot_CostumeCard> self(this);
  if (auto* toggle = _costumeSelectBtn.Get())
    toggle->onValueChanged().AddListener([self](bool on) {
      // Changes made while Setup fills the card, or on an inactive card, are not taps and must not
      // reach the bus.
      if (!self || self->_tglStartClickBlock || !self->gameObject()->activeInHierarchy()) return;
      // A selected card stays selected: only another card's selection clears it.
      if (!on) {
        // Set without notifying, or this listener would run again and report a click that only
        // restored the state.
        self->_costumeSelectBtn->SetIsOnWithoutNotify(true);
        return;
      }
      // The card doesn't change the selection elsewhere itself; the cards and the entry's button
      // react to this event.
      if (EventManager* bus = EventManager::inst())
        bus->OnDressRoomClickCostumeCard(self->_characterIndex, self->_costumeIndex);
    });
  if (auto* info = _costumeInfoBtn.Get())
    info->onClick().AddListener([self] {
      // The information reads a hero index: the card's hero, not its costume.
      if (self && self->_costumeSelectBtn && self->_costumeSelectBtn->isOn())
        if (UIPanel_DressRoom* panel = self->Panel()) panel->ShowHeroInfo(self->_characterIndex);
    });
  // Cards act as a radio group through this event: the one whose costume matches turns on and the
  // others turn off. Setting without notifying keeps one click from causing further clicks.
  _subscriptions.push_back(EventManager::OnEventAsObservable<cDressRoomCostumeCardClickEvent>(
                               eEventType::DRESSROOM_CLICK_COSTUMECARD)
                               .Subscribe([self](const std::shared_ptr<cDressRoomCostumeCardClickEvent>& e) {
                                 if (self && e && self->_costumeSelectBtn)
                                   self->_costumeSelectBtn->SetIsOnWithoutNotify(e->_costumeIndex == self->_costumeIndex);
                               }));
  // A purchase updates the matching visible card in place, without rebuilding the list.
  _subscriptions.push_back(
      EventManager::OnEventAsObservable<cDressRoomBuyCostumeEvent>(eEventType::DRESSROOM_BUY_COSTUME)
          .Subscribe([self](const std::shared_ptr<cDressRoomBuyCostumeEvent>& e) {
            if (self && e && e->_costumeIndex == self->_costumeIndex && self->gameObject()->activeInHierarchy())
              self->ShowOwned();
          }));
  // A tab change names the hero and costume to select, and both must match this card.
  _subscriptions.push_back(
      EventManager::OnEventAsObservable<cDressRoomCostumeChangeTabEvent>(eEventType::DRESSROOM_CHANGE_TAB)
          .Subscribe([self](const std::shared_ptr<cDressRoomCostumeChangeTabEvent>& e) {
            if (!self || !e || e->_costumeIndex != self->_costumeIndex || e->_characterIndex != self->_characterIndex ||
                !self->_costumeSelectBtn)
              return;
            // Turning the toggle on runs the listener above, which sends the click. A card that is
            // already on has no change to report, so it sends the click itself; either way the
            // entry's button gets refreshed.
            if (!self->_costumeSelectBtn->isOn()) {
              self->_costumeSelectBtn->SetIsOn(true);
            } else if (EventManager* bus = EventManager::inst()) {
              bus->OnDressRoomClickCostumeCard(self->_characterIndex, self->_costumeIndex);
            }
          }));
}

void UISlot_CostumeCard::OnDestroy() {
  // Ends the bus subscriptions before the base class tears the card down, so no event is delivered
  // to a destroyed card.
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  Arvelin::UISlot::OnDestroy();
}

// Looks the panel up on first use and again once the kept reference has gone empty. The result can
// be null, so callers test it.
UIPanel_DressRoom* UISlot_CostumeCard::Panel() {
  if (!_panelDressRoom) _panelDressRoom = UIManager::GetWindow<UIPanel_DressRoom>();
  return _panelDressRoom.Get();
}

// Reads ownership from the blind picture, not from the costume data: Setup switches it on for an
// unowned costume and ShowOwned switches it off. A card without that picture counts as unowned.
bool UISlot_CostumeCard::IsOwnedLook() const { return _blindImg && !_blindImg->enabled(); }

void UISlot_CostumeCard::Setup(const engine::AnyArgs& args_) {
  // Stays set until the last line, so that no toggle change during the refill is taken for a tap.
  _tglStartClickBlock = true;
  if (_costumeSelectBtn) _costumeSelectBtn->SetIsOnWithoutNotify(false);
  StopNameBanner();
  sCostumeCardInfo info;
  // A missing argument, or one of another type, leaves the default card data in place.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(info);
  _costumeIndex = info.COSTUME_INDEX;
  _characterIndex = info.CHARACTER_INDEX;
  // Sprites load asynchronously and a card can be set up again before they arrive. A load started
  // under generation 1 is dropped once a second setup has made it 2, so an old picture can't land
  // on the new costume.
  const uint64_t generation = ++_generation;
  engine::Ref<UISlot_CostumeCard> self(this);
  // Takes a pointer to the image member, so one guarded callback serves the job, costume and price
  // pictures. The image is looked up only when the sprite arrives.
  const auto into = [self, generation](engine::Ref<Arvelin::UIImage> UISlot_CostumeCard::*image) {
    return [self, generation, image](engine::Sprite* sprite) {
      if (self && self->_generation == generation && (self.Get()->*image)) (self.Get()->*image)->SetSprite(sprite);
    };
  };

  // The job icon belongs to clothes cards; a weapon card must hide it because an earlier setup may
  // have left it showing.
  if (info.COSTUME_TYPE == eNetCostumeType::CLOTHES) {
    UIManagerSprites::LoadJobIcon(info.CHARACTER_INDEX, false, into(&UISlot_CostumeCard::_costumeJob));
    if (_costumeJob) {
      UISettings::inst().ChangeColorFromJob(_costumeJob.Get(), info.CHARACTER_INDEX);
      costume_list::Shown(_costumeJob.Get(), true);
    }
  } else if (info.COSTUME_TYPE == eNetCostumeType::WEAPON) {
    costume_list::Shown(_costumeJob.Get(), false);
  }

  const auto costume = costume_list::CostumeRow(_costumeIndex);
  if (costume)
    StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(costume_list::AssetName(costume->IMAGE_ASSETKEY),
                                                                  into(&UISlot_CostumeCard::_costumeImg)));
  const std::string name = costume ? TM::GetLocalizeString(costume->COSTUME_NAME_STRKEY.view()) : std::string();
  // The label and its banner height are redone only when the name differs from the last one shown.
  if (name != _costumeName) {
    _costumeName = name;
    // The tag turns off automatic wrapping, so line breaks come only from the name's own newlines,
    // which NameBanner counts.
    costume_list::SetLabel(_txtCostumeName, "<nobr>" + name);
    if (gameObject()->activeInHierarchy()) _corName = StartRoutine(NameBanner());
  }

  DataManager* dm = DataManager::inst();
  // Without a DataManager the costume is treated as unowned.
  if (dm && dm->CostumeData().CheckHaveCostume(_costumeIndex)) {
    ShowOwned();
  } else {
    if (_blindImg) _blindImg->SetEnabled(true);
    if (_objHasDress) _objHasDress->SetActive(true);
    const auto& product = info.SHOPBASIC_RECORD;
    // The price area appears only for a product with a nonzero price; without one it is hidden,
    // since an earlier setup may have left it visible.
    if (product && product->PRICE_VALUE != 0) {
      costume_list::Shown(_imgAreaCost.Get(), true);
      UIManagerSprites::LoadItemIcon(product->PRICE_ITEM_INDEX, into(&UISlot_CostumeCard::_imgPriceType));
      costume_list::SetLabel(_txtPriceValue, std::to_string(product->PRICE_VALUE));
    } else {
      costume_list::Shown(_imgAreaCost.Get(), false);
    }
  }
  // The starting selection is set silently, so no click event follows; SetupCostumeList tells the
  // panel about it instead.
  if (info.SELECT && _costumeSelectBtn) _costumeSelectBtn->SetIsOnWithoutNotify(true);
  _tglStartClickBlock = false;
}

// Shared by Setup and the purchase event, so a costume just bought looks the same as one owned
// from the start.
void UISlot_CostumeCard::ShowOwned() {
  costume_list::Shown(_imgAreaCost.Get(), false);
  if (_objHasDress) _objHasDress->SetActive(false);
  HideBlind();
}

void UISlot_CostumeCard::HideBlind() {
  // Disables the picture component and leaves its object active, because IsOwnedLook reads this
  // flag.
  if (_blindImg) _blindImg->SetEnabled(false);
}

void UISlot_CostumeCard::Hide() {
  StopNameBanner();
  Arvelin::UISlot::Hide();
}

void UISlot_CostumeCard::OnClickCard() {
  // Uses the notifying setter, so the call takes the same path as a tap on the card.
  if (_costumeSelectBtn) _costumeSelectBtn->SetIsOn(true);
}

void UISlot_CostumeCard::StopNameBanner() {
  if (_corName.IsRunning()) StopRoutine(_corName);
  // The handle is cleared even when the routine has already ended, so it never refers to a
  // finished run.
  _corName = {};
}

// Sizes the banner behind the name to its number of lines and keeps its width.
engine::Routine UISlot_CostumeCard::NameBanner() {
  engine::Ref<UISlot_CostumeCard> self(this);
  // Waits for the frame to end so the new text is in place before it is read. The card may be
  // destroyed in the meantime, hence the check of self first.
  co_await engine::WaitForEndOfFrame{};
  if (!self || !_txtCostumeName || !_imgAreaCostumeName) co_return;
  const std::string shown = _txtCostumeName->visibleText();
  // Lines are newlines plus one: two newlines make 3 lines and a height of 91.8, and an empty name
  // still counts as one line.
  const auto lines = static_cast<int32_t>(std::count(shown.begin(), shown.end(), '\n')) + 1;
  if (auto* rt = _imgAreaCostumeName->gameObject()->GetComponent<engine::RectTransform>())
    rt->SetSizeDelta({rt->sizeDelta().x, Costume::BannerHeight(lines)});
}

// --- The list and its button ----------------------------------------------------------------

void UIEntry_CostumeInfo::DeclareFields(engine::WidgetFields<UIEntry_CostumeInfo>& f) {
  using E = UIEntry_CostumeInfo;
  f.Field("_costumeStateBtn", &E::_costumeStateBtn);
  f.Field("_costumeStateBtn/_costumeBtn", &E::_costumeBtn);
  LoopListTemplate list;
  list.cell = "UISlot_CostumeCard";
  list.size = {420.0f, 560.0f};
  // Two cells of width 200 take 400 of the list's 420. The cell size has to agree with the 200 by
  // 260 that the card template sets.
  list.gridConstraint = 2;
  list.cellSize = {200.0f, 260.0f};
  LoopListField(f, "_scrollRect", &E::_scrollRect, list);
}

void UIEntry_CostumeInfo::Awake() {
  Arvelin::UIEntry::Awake();
  // Holds -1 until SetupUITextInfo works out the real state.
  _hasCostumeState = static_cast<CostumeState>(-1);
  if (_scrollRect) _cardParent = _scrollRect->transform();
}

void UIEntry_CostumeInfo::OnDestroy() {
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  Arvelin::UIEntry::OnDestroy();
}

// The button and the bus are connected only after the base Start has finished, so earlier presses
// and events have no effect here.
engine::Routine UIEntry_CostumeInfo::Start() {
  co_await Arvelin::UIEntry::Start();
  engine::Ref<UIEntry_CostumeInfo> self(this);
  // Falls back to the first text under the button when the declared path finds none.
  if (!_costumeBtn && _costumeStateBtn) _costumeBtn = _costumeStateBtn->GetComponentInChildren<Arvelin::UITextTMP>();
  if (_costumeStateBtn)
    _costumeStateBtn->onClick().AddListener([self] {
      if (self) self->OnClickCostumeState();
    });
  // A card click refreshes the button for the clicked costume; the subscription below does the
  // same after a costume has been put on.
  _subscriptions.push_back(EventManager::OnEventAsObservable<cDressRoomCostumeCardClickEvent>(
                               eEventType::DRESSROOM_CLICK_COSTUMECARD)
                               .Subscribe([self](const std::shared_ptr<cDressRoomCostumeCardClickEvent>& e) {
                                 if (self && e) self->SetupUITextInfo(e->_costumeIndex);
                               }));
  _subscriptions.push_back(EventManager::OnEventAsObservable<cUserCharacterCostumeUpdateEvent>(
                               eEventType::USER_CHARACTER_COSTUME_UPDATE)
                               .Subscribe([self](const std::shared_ptr<cUserCharacterCostumeUpdateEvent>& e) {
                                 if (self && e) self->SetupUITextInfo(e->_costumeIndex);
                               }));
}

UIPanel_DressRoom* UIEntry_CostumeInfo::Panel() {
  if (!_panel_DressRoom) _panel_DressRoom = UIManager::GetWindow<UIPanel_DressRoom>();
  return _panel_DressRoom.Get();
}

// Expects hero index, category and costume index, in that order. Arguments that are missing or of
// another type keep their defaults, and a category of NONE leaves the list as it was while the
// button is still refreshed.
void UIEntry_CostumeInfo::Setup(const engine::AnyArgs& args_) {
  int64_t hero = 0;
  eNetCostumeType type = eNetCostumeType::NONE;
  int64_t costume = 0;
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(hero);
    if (args_->size() > 1) (*args_)[1].TryGet(type);
    if (args_->size() > 2) (*args_)[2].TryGet(costume);
  }
  _costumeType = type;
  SetupCostumeList(hero, type);
  SetupUITextInfo(costume);
}

void UIEntry_CostumeInfo::SetupCostumeList(int64_t selectCharIdx, eNetCostumeType costumeType) {
  if (costumeType != eNetCostumeType::CLOTHES && costumeType != eNetCostumeType::WEAPON) return;
  UIPanel_DressRoom* panel = Panel();
  // The panel supplies the costume to mark as selected; without a panel it is 0.
  const int64_t current = !panel ? 0
                          : costumeType == eNetCostumeType::CLOTHES ? panel->CurClothesCostumeIdx()
                                                                    : panel->CurWpnCostumeIdx();
  const auto cards = Costume::BuildCards(selectCharIdx, costumeType, current);
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(cards.size());
  for (const auto& card : cards) {
    // Cards show their first selection without sending a click, so the panel must be told here.
    // Otherwise a press on the button would work on an older selection.
    if (card.SELECT && panel) panel->SetCurSelectCostumeIdx(card.COSTUME_INDEX);
    // A row holds a single card value, which the card's Setup reads back as its first argument.
    rows.push_back(UILoopScrollRect::Row{engine::Any(card)});
  }
  if (_scrollRect) _scrollRect->InitItemSetupArguments(rows, 0);
}

// Works out the button's label, its state and whether it can be pressed from the costume data at
// the time of the call. An owned costume without a panel counts as not worn, and a missing costume
// row counts as not for sale.
void UIEntry_CostumeInfo::SetupUITextInfo(int64_t costumeIndex) {
  DataManager* dm = DataManager::inst();
  UIPanel_DressRoom* panel = Panel();
  if (!dm) return;
  const bool owned = dm->CostumeData().CheckHaveCostume(costumeIndex);
  const bool wearing = owned && panel &&
                       dm->CostumeData().CheckWearingCostume(panel->CurCharUid(), costumeIndex, panel->CurCostumeType());
  const auto row = costume_list::CostumeRow(costumeIndex);
  const Costume::ActionState state = Costume::ActionButton(owned, wearing, row && row->COSTUME_PURCHASE_ABLE);
  _hasCostumeState = !owned ? CostumeState::NONE : wearing ? CostumeState::WEARING : CostumeState::HAVE;
  costume_list::SetLabel(_costumeBtn, TM::GetLocalizeString(state.labelKey));
  if (_costumeStateBtn) _costumeStateBtn->SetInteractable(state.interactable);
}

// The checks run in a fixed order: fighting, already worn, owned, then purchase. An owned costume
// therefore never reaches the payment step.
void UIEntry_CostumeInfo::OnClickCostumeState() {
  DataManager* dm = DataManager::inst();
  UIPanel_DressRoom* panel = Panel();
  if (!dm || !panel) return;
  // While any of the player's pawns is fighting, both wearing and buying are refused.
  if (dm->IsMyPawnsAnyFightMode().Value()) {
    costume_list::NoticeKey("ERRMSG_COMBAT_STATE_CHANGE_COSTUME");
    return;
  }
  const int64_t costume = panel->CurSelectCostumeIndex();
  cCostumeData& costumes = dm->CostumeData();
  if (costumes.CheckWearingCostume(panel->CurCharUid(), costume, panel->CurCostumeType())) {
    costume_list::NoticeKey("ERRMSG_DRESSROOM_WEARING");
    return;
  }
  if (costumes.CheckHaveCostume(costume)) {
    std::shared_ptr<cCharacterData> hero;
    // A costume can be owned without its hero, and then there is nobody to put it on.
    if (dm->TryGetCharacterData(panel->CurSelectCharacterIndex(), hero) && hero) {
      ApplyCostume(costume, panel->CurCostumeType());
    } else {
      costume_list::NoticeKey("ERRMSG_NOT_HAVE_HERO");
    }
    return;
  }
  // The product comes from the item selected in the panel; if nothing sells that item, the press
  // does nothing.
  const auto product = CostumeIndexes::ProductOfItem(panel->CurSelectItemIndex());
  if (!product) return;
  CheckCurrency(product, product->PRICE_VALUE);
}

// Chooses the way to pay and opens the matching popup. True means that a popup was opened or
// nothing has to be paid, not that the purchase is done: it is sent later from the popup's
// callback. False means the purchase can't go ahead now.
bool UIEntry_CostumeInfo::CheckCurrency(const Costume::ProductRow& record, int64_t price) {
  DataManager* dm = DataManager::inst();
  if (!record || !dm) return false;
  if (price == 0) return true;
  const int64_t I = record->PRICE_ITEM_INDEX;
  const int64_t H = dm->GetCurrencyCount(I);
  const auto* values = TM::systemValueTable();
  const int64_t T = values ? values->TryGetInt64("COSTUME_REPLACE_TICKET", 0) : 0;
  // At a price of 3000 and a ticket value of 1000, 3 tickets replace the price.
  const int64_t N = Costume::TicketNeed(price, values ? values->TryGetInt32("COSTUME_REPLACE_VALUE", 0) : 0);
  const int64_t K = dm->inventoryData().GetInvenItemCnt(T);
  engine::Ref<UIEntry_CostumeInfo> self(this);
  // Copies the entry reference and the product, because the popup calls back after this method has
  // returned, when the entry may be gone.
  const auto buy = [self, record](eNetPriceFixBuyType type) {
    return [self, record, type] {
      if (self) self->Buy(record, type);
    };
  };
  // Captures by reference, which is valid because it is called only within this method. The
  // callback it stores in the popup holds its own copy of the send action.
  const auto costPopup = [&](int64_t item, int64_t amount, eNetPriceFixBuyType type) {
    auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
    args->title = TM::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
    args->contents = TM::GetLocalizeString("UI_DRESSROOM_COSTUME_PURCHASE");
    args->currencies.Add(item, amount);
    auto send = buy(type);
    args->onClickAction = [send](bool confirmed) {
      if (confirmed) send();
    };
    UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
  };
  switch (Costume::PaymentChoice(record, price, H, K, N)) {
    case Costume::ePayment::NONE:
      return true;
    // Reached only for a price in an ordinary item; a shortage of currency without enough tickets
    // leads to MOVE_SHOP instead.
    case Costume::ePayment::SHORT_OF_ITEM:
      costume_list::NoticeKey("ERRMSG_HAVE_NOT_VIS");
      return false;
    case Costume::ePayment::PAY_PRICE:
      costPopup(I, price, eNetPriceFixBuyType::CONFIRMATION_FESO);
      return true;
    case Costume::ePayment::PAY_TICKETS:
      costPopup(T, N, eNetPriceFixBuyType::REPLACE_TICKET);
      return true;
    // Both ways are affordable, so the player picks: tickets on the left, the product's own price
    // on the right. The buy type bound to each side must match the currency shown there.
    case Costume::ePayment::CHOOSE: {
      UIPopup_SemiGachaBuyConfirm::sBuyConfirmPopupData d;
      d._titleStrKey = "UI_POPUP_DUNGEON_NOTIFICATION_TOP";
      d._contentStrKey = "UI_DRESSROOM_COSTUME_PURCHASE";
      d._leftCurrencyTableIndex = T;
      d._leftName = TM::GetLocalizeString("UI_DRESSROOM_COSTUME_PURCHASE_BUTTON");
      d._leftPrice = runtime::Format("{0:###,##0}", {N});
      d._leftCallback = buy(eNetPriceFixBuyType::REPLACE_TICKET);
      d._rightCurrencyTableIndex = I;
      d._rightName = d._leftName;
      d._rightPrice = std::to_string(record->PRICE_VALUE);
      d._rightCallback = buy(eNetPriceFixBuyType::CONFIRMATION_FESO);
      UIManager::OpenWindow<UIPopup_SemiGachaBuyConfirm>(engine::AnyList{engine::Any(std::move(d))});
      return true;
    }
    case Costume::ePayment::MOVE_SHOP:
      costume_list::OpenMoveShop();
      return false;
  }
  return false;
}

void UIEntry_CostumeInfo::Buy(const Costume::ProductRow& record, eNetPriceFixBuyType type) {
  // The panel sends the purchase; if it has closed by the time the popup is confirmed, nothing is
  // sent.
  if (UIPanel_DressRoom* panel = Panel()) panel->SendPkt_CostumeBuy(record, type);
}

// All three conditions must hold. Evaluation stops at the first that fails, so the player sees one
// notice at most. A null record counts as satisfied.
bool UIEntry_CostumeInfo::CheckSatisfyBuyCostume(const Costume::ProductRow& record) {
  if (!record) return true;
  return CheckSatisfyCondition(record->CONDITION_TYPE_1, record->CONDITION_VALUE_1) &&
         CheckSatisfyCondition(record->CONDITION_TYPE_2, record->CONDITION_VALUE_2) &&
         CheckSatisfyCondition(record->CONDITION_TYPE_3, record->CONDITION_VALUE_3);
}

bool UIEntry_CostumeInfo::CheckSatisfyCondition(eNetShopBuyConditionType type, int64_t value) {
  // Item conditions are the only ones tested here; the other types pass.
  if (type != eNetShopBuyConditionType::ITEM) return true;
  DataManager* dm = DataManager::inst();
  // The item counts whether it lies in the inventory or is equipped on a character.
  if (dm && (dm->inventoryData().IsItemFromTableIndex(value) || dm->IsEquippedItemCharacters(value))) return true;
  const auto item = detail::Row(TM::itemBasicTable(), value);
  const std::string name = item ? TM::GetLocalizeString(item->ITEM_NAME_STRKEY.view()) : std::string();
  costume_list::Notice(TM::GetLocalizeString("ERRMSG_NOT_HAVE_ARTIFACT", {runtime::FormatArg(name)}));
  return false;
}

// Takes hero and wearer from the panel's current selection and passes them to the full form below.
void UIEntry_CostumeInfo::ApplyCostume(int64_t costumeIndex, eNetCostumeType costumeType) {
  UIPanel_DressRoom* panel = Panel();
  if (!panel) return;
  ApplyCostume(panel->CurSelectCharacterIndex(), panel->CurCharUid(), costumeIndex, costumeType);
}

void UIEntry_CostumeInfo::ApplyCostume(int64_t characterIndex, uint64_t charUid, int64_t costumeIndex,
                                       eNetCostumeType costumeType) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // The full form takes the hero explicitly, so it doesn't depend on what the panel has selected
  // at the time.
  cCostumeData& costumes = dm->CostumeData();
  // Reached unowned only from a purchase the server has accepted.
  if (!costumes.CheckHaveCostume(costumeIndex)) costumes.AddHaveCostume(characterIndex, costumeIndex);
  const auto hero = dm->GetHaveCharacterData(charUid);
  if (!hero) {
    // A hero the family does not own wears nothing: only the button changes.
    if (EventManager* bus = EventManager::inst()) bus->OnUserCharacterCostumeUpdate(charUid, costumeType, costumeIndex);
    return;
  }
  // The hero changes on the server's answer, not before it.
  costumes.SendPkt_CostumeUpdate(charUid, costumeType, costumeIndex, [charUid, costumeType, costumeIndex] {
    // The answer comes later, so the callback captures plain values and looks the hero up again
    // instead of holding the earlier one.
    DataManager* data = DataManager::inst();
    const auto wearer = data ? data->GetHaveCharacterData(charUid) : nullptr;
    if (!wearer) return;
    // The hero's index is set before the event goes out, because listeners such as the entry's
    // button read the costume data as soon as they hear it.
    if (costumeType == eNetCostumeType::WEAPON) wearer->SetWeaponCostumeIndex(costumeIndex);
    if (costumeType == eNetCostumeType::CLOTHES) wearer->SetClothesCostumeIndex(costumeIndex);
    if (EventManager* bus = EventManager::inst()) bus->OnUserCharacterCostumeUpdate(charUid, costumeType, costumeIndex);
  });
}

// --- Templates -------------------------------------------------------------------------------

void RegisterCostumeListTemplates() {
  engine::Templates::RegisterDefault<UISlot_CostumeCard>({}, [](engine::TemplateContext& t, UISlot_CostumeCard& card) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({200, 260});
    // The mark starts hidden; the card's Awake finds it by this name.
    t.Child("_newIcon")->SetActive(false);
    // The toggle covers the card; the info button sits in its corner over it.
    if (auto* rt = card._costumeSelectBtn ? card._costumeSelectBtn->gameObject()->GetComponent<engine::RectTransform>()
                                          : nullptr)
      rt->StretchToParent();
    if (auto* rt = card._costumeInfoBtn ? card._costumeInfoBtn->gameObject()->GetComponent<engine::RectTransform>()
                                        : nullptr) {
      rt->SetSizeDelta({40, 40});
      rt->SetAnchoredPosition({70, 100});
    }
    // Its pictures, labels and marks (the sold one too) let a tap through to the toggle.
    LetTapsThroughMarks(card.transform());
    // Without rich text the <nobr> that Setup puts before the name would show as plain characters.
    if (card._txtCostumeName) card._txtCostumeName->SetSupportRichText(true);
  });
  engine::Templates::RegisterDefault<UIEntry_CostumeInfo>();
}

}  // namespace VORN
