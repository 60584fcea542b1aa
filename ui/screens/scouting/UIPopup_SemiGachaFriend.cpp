/*
 * Carries a scouting purchase from the payment choice to the server's answer. The payment popup
 * closes itself and then runs the callback of the chosen side. The friend popup lists candidate
 * heroes in Open, gives each cell an action that leads back to SelectCharIndex, and on confirm
 * closes, switches the caller's buttons off and sends the request. The reply reaches OnShopBuy
 * after the window has closed, so the callbacks, the offer row and the chosen hero set while it
 * was open must survive Close.
 */
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Shop_records.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/core/BasePawn.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterCreationTable.h"
#include "tables/gen/cPersuasionTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cShopSemiGachaTable.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace scouting_purchase_types {
VORN_REGISTER_TYPE(UIPopup_SemiGachaBuyConfirm)
VORN_REGISTER_TYPE(UIPopup_SemiGachaFriend)
VORN_REGISTER_TYPE(UISlot_SemiGachaFriend)
}  // namespace scouting_purchase_types

namespace {

using ShopRow = std::shared_ptr<tbl::cShopBasicTable_Record>;

// Null is accepted, so a layout may leave a part out without each caller having to test for it.
void ShowPart(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// The sprite arrives through a callback, when the image may already be gone. The lambda therefore
// holds its own Ref and tests it again, and a null sprite leaves the present picture in place.
void LoadCurrencyIcon(const engine::Ref<engine::Image>& image, int64_t itemIndex) {
  if (!image) return;
  UIManagerSprites::LoadItemIcon(itemIndex, [image](engine::Sprite* s) {
    if (image && s) image->SetSprite(s);
  });
}

// The leader as the zone world stands it; the client state's leader where
// no zone world is up.
int64_t LeaderIndex() {
  // A zone that is up but has no leader pawn also falls through to the client state. The result is
  // 0 when neither source knows a leader, and Open tests for that value.
  if (ZoneWorld* zone = WorldManager::curZoneWorld())
    if (BasePawn* leader = zone->GetLeaderPawn()) return leader->GetTableIndex();
  const DataManager* dm = DataManager::inst();
  const auto leader = dm ? dm->LeaderCharData() : nullptr;
  return leader ? leader->TableIndex() : 0;
}

// Without a DataManager no hero counts as owned, which leaves the cells covered and not
// selectable.
bool OwnsHero(int64_t index) {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  const auto& owned = dm->HaveCharacterIndexs();
  return std::find(owned.begin(), owned.end(), index) != owned.end();
}

}  // namespace

// ---- The payment choice.

bool UIPopup_SemiGachaBuyConfirm::sBuyConfirmPopupData::IsDefault() const {
  // True only while each field is unset; a record with nothing but a left price of "100" is
  // already worth showing. Open relies on this to recognise a missing argument, which it replaces
  // with a default record. A new field in the record has to be tested here too.
  return _titleStrKey.empty() && _contentStrKey.empty() && _leftCurrencyTableIndex == 0 && _leftName.empty() &&
         _leftPrice.empty() && !_leftCallback && _rightCurrencyTableIndex == 0 && _rightName.empty() &&
         _rightPrice.empty() && !_rightCallback;
}

void UIPopup_SemiGachaBuyConfirm::DeclareFields(engine::WidgetFields<UIPopup_SemiGachaBuyConfirm>& f) {
  using P = UIPopup_SemiGachaBuyConfirm;
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_txtContent", &P::_txtContent);
  f.Field("_btnLeftButton", &P::_btnLeftButton);
  // The icon, name and price sit below their button in the hierarchy, so they move with it and the
  // template has to place only the button.
  f.Field("_btnLeftButton/_imgLeftCurrency", &P::_imgLeftCurrency);
  f.Field("_btnLeftButton/_txtLeftName", &P::_txtLeftName);
  f.Field("_btnLeftButton/_txtLeftPrice", &P::_txtLeftPrice);
  f.Field("_btnRightButton", &P::_btnRightButton);
  f.Field("_btnRightButton/_imgRightCurrency", &P::_imgRightCurrency);
  f.Field("_btnRightButton/_txtRightName", &P::_txtRightName);
  f.Field("_btnRightButton/_txtRightPrice", &P::_txtRightPrice);
  f.Field("_btnClose", &P::_btnClose);
}

engine::Routine UIPopup_SemiGachaBuyConfirm::Start() {
  engine::Ref<UIPopup_SemiGachaBuyConfirm> self(this);
  auto pick = [self](bool left) {
    if (!self) return;
    // The callback is copied out before the window closes. It may open this popup again, and Open
    // overwrites _buyConfirmData, which would destroy the function while it is still running.
    auto act = left ? self->_buyConfirmData._leftCallback : self->_buyConfirmData._rightCallback;
    // Closing comes before the callback because this call names no window: a window the callback
    // had opened first could be the one that gets closed.
    Arvelin::BaseUIManager::CloseWindow(false);
    if (act) act();
  };
  if (_btnLeftButton) _btnLeftButton->onClick().AddListener([pick] { pick(true); });
  if (_btnRightButton) _btnRightButton->onClick().AddListener([pick] { pick(false); });
  if (_btnClose) _btnClose->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow(false); });
  co_return;
}

VORN_OPEN_SHAPE(UIPopup_SemiGachaBuyConfirm, Opt<sBuyConfirmPopupData>)
void UIPopup_SemiGachaBuyConfirm::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int at = 0;
  _buyConfirmData = Extensions::ParseParameter(args_, at, sBuyConfirmPopupData{});
  // With nothing to offer, the popup closes again at once and leaves its labels and icons as they
  // were.
  if (_buyConfirmData.IsDefault()) {
    UIManager::CloseWindow<UIPopup_SemiGachaBuyConfirm>(false);
    return;
  }
  // Only the title has a fallback, a literal text that is not localized. The content key goes to
  // the lookup as it is.
  SetLabel(_txtTitle, _buyConfirmData._titleStrKey.empty()
                         ? std::string("Trade")
                         : TableManager::GetLocalizeString(_buyConfirmData._titleStrKey));
  SetLabel(_txtContent, TableManager::GetLocalizeString(_buyConfirmData._contentStrKey));
  LoadCurrencyIcon(_imgLeftCurrency, _buyConfirmData._leftCurrencyTableIndex);
  LoadCurrencyIcon(_imgRightCurrency, _buyConfirmData._rightCurrencyTableIndex);
  // Names and prices are shown exactly as given, unlike the two string keys above. The caller has
  // to localize and format them.
  SetLabel(_txtLeftName, _buyConfirmData._leftName);
  SetLabel(_txtLeftPrice, _buyConfirmData._leftPrice);
  SetLabel(_txtRightName, _buyConfirmData._rightName);
  SetLabel(_txtRightPrice, _buyConfirmData._rightPrice);
}

// ---- The friend popup.

void UIPopup_SemiGachaFriend::DeclareFields(engine::WidgetFields<UIPopup_SemiGachaFriend>& f) {
  using P = UIPopup_SemiGachaFriend;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnConfirm", &P::_btnConfirm);
  f.Field("_btnCancel", &P::_btnCancel);
  // The cell type is given as a string, so renaming the class means changing this name as well.
  LoopListField(f, "_scroll", &P::_scroll, {"UISlot_SemiGachaFriend", {800.0f, 400.0f}});
}

engine::Routine UIPopup_SemiGachaFriend::Start() {
  engine::Ref<UIPopup_SemiGachaFriend> self(this);
  auto close = [] { UIManager::CloseWindow<UIPopup_SemiGachaFriend>(false); };
  if (_btnClose) _btnClose->onClick().AddListener(close);
  if (_btnCancel) _btnCancel->onClick().AddListener(close);
  if (_btnConfirm)
    _btnConfirm->onClick().AddListener([self, close] {
      if (!self) return;
      // Closing gives the buttons back; the purchase takes them again.
      close();
      // Close only calls _act and does not clear it, so it is still set here. The caller sees
      // _act(true) from closing and then _act(false), which leaves its buttons off while the
      // request is under way.
      if (self->_act) self->_act(false);
      self->SendPkt_ShopBuy();
    });
  co_return;
}

void UIPopup_SemiGachaFriend::OnDestroy() {
  *_alive = false;
  Arvelin::UIPopup::OnDestroy();
}

VORN_OPEN_SHAPE(UIPopup_SemiGachaFriend,
                Opt<eNetPriceFixBuyType>, Opt<ShopRow>, Opt<Anything>, Opt<int32_t>, Opt<std::function<void(bool, int64_t)>>, Opt<std::function<void(int64_t)>>, Opt<std::function<void(bool)>>)
void UIPopup_SemiGachaFriend::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  using E = Extensions;
  // Arguments are read by position and position 2 is passed over, so adding or moving one means
  // changing these numbers, the open shape and each caller together. A missing purchase kind
  // becomes NONE, and missing callbacks stay empty, which is why each is tested before it is
  // called.
  _buyType = E::ParameterAt(args_, 0, eNetPriceFixBuyType::NONE);
  _shopBasicTableRecord = E::ParameterAt<ShopRow>(args_, 1);
  const int32_t step = E::ParameterAt<int32_t>(args_, 3);
  _persuadeAct = E::ParameterAt<std::function<void(bool, int64_t)>>(args_, 4);
  _selectPersuadePawn = E::ParameterAt<std::function<void(int64_t)>>(args_, 5);
  _act = E::ParameterAt<std::function<void(bool)>>(args_, 6);
  // The popup can be opened more than once. A hero left over from the last opening would otherwise
  // go out with the next purchase, although Setup has hidden the cell's mark.
  _selectCharIndex = 0;
  _imgPrevSelect = nullptr;

  std::vector<sGachaFriend> cells;
  if (_shopBasicTableRecord) {
    const int64_t product = _shopBasicTableRecord->PRODUCT_INDEX;
    // Related heroes come first, in table order, and the leader is added last. A relation index of
    // 0 names no hero and is skipped.
    detail::ForEachRow(TableManager::persuasionTable(), [&](const auto& r) {
      if (r && r->PRODUCT_INDEX == product && r->RELATION_CHARACTER_INDEX != 0)
        cells.push_back({r->RELATION_CHARACTER_INDEX, true});
    });
  }
  // A missing leader is logged but does not stop the popup: the related heroes are still listed.
  if (const int64_t leader = LeaderIndex(); leader != 0)
    cells.push_back({leader, false});
  else
    MyDebug::LogError("UIPopup_SemiGachaFriend: no leader to list");

  engine::Ref<UIPopup_SemiGachaFriend> self(this);
  UISlot_SemiGachaFriend::SelectAct select = [self](int64_t index, engine::Image* mark) {
    if (self) self->SelectCharIndex(index, mark);
  };
  std::vector<UILoopScrollRect::Row> rows;
  // The order of this list is the contract with UISlot_SemiGachaFriend::Setup, which reads cell,
  // offer row, purchase kind, step and select action at positions 0 to 4.
  for (const sGachaFriend& cell : cells)
    rows.push_back(engine::AnyList{engine::Any(cell), engine::Any(_shopBasicTableRecord), engine::Any(_buyType),
                                   engine::Any(step), engine::Any(select)});
  if (_scroll) _scroll->InitItemSetupArguments(rows, 0);
}

// Runs for a cancel and for a confirm alike, so the buttons come back in both cases; the confirm
// handler then switches them off again. The callbacks stay stored because the reply still needs
// them.
void UIPopup_SemiGachaFriend::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(args_);
  if (_act) _act(true);
}

// Walks the scroll's view items in order and returns the first one that is shown and whose hero is
// owned. Null is a normal result, for example when the player owns none of the listed heroes.
Arvelin::UISlot* UIPopup_SemiGachaFriend::GetActiveViewFriendSlot() const {
  if (!_scroll) return nullptr;
  for (const auto& cell : _scroll->ViewItemList()) {
    auto* slot = dynamic_cast<UISlot_SemiGachaFriend*>(cell.Get());
    if (slot && slot->gameObject()->activeInHierarchy() && !slot->IsDisabled()) return slot;
  }
  return nullptr;
}

// Works as a toggle. From no choice, a tap on hero 101 stores 101 and lights its mark; a second
// tap stores 0 and hides it; a tap on 102 instead hides the mark of 101 and lights that of 102.
// The callback at the end gets the tapped index even when the choice was cleared, so its receiver
// has to toggle in step.
void UIPopup_SemiGachaFriend::SelectCharIndex(int64_t charIndex, engine::Image* selectMark) {
  if (_selectCharIndex == charIndex) {
    _selectCharIndex = 0;
    if (_imgPrevSelect) _imgPrevSelect->gameObject()->SetActive(false);
    _imgPrevSelect = nullptr;
  } else {
    _selectCharIndex = charIndex;
    // The old mark must go dark before the pointer to it is replaced, or two cells would look
    // chosen.
    if (_imgPrevSelect) _imgPrevSelect->gameObject()->SetActive(false);
    _imgPrevSelect = selectMark;
    if (_imgPrevSelect) _imgPrevSelect->gameObject()->SetActive(true);
  }
  // The hall hears of every tap, a cleared choice too.
  if (_selectPersuadePawn) _selectPersuadePawn(charIndex);
}

void UIPopup_SemiGachaFriend::SendPkt_ShopBuy() {
  if (!_shopBasicTableRecord) return;
  const ShopRow& row = _shopBasicTableRecord;
  // The reply may come after the popup is gone. The handler holds only a weak_ptr and a Ref, so it
  // does not prolong the popup's life, and it drops the reply if either has lapsed.
  std::weak_ptr<bool> alive = _alive;
  engine::Ref<UIPopup_SemiGachaFriend> self(this);
  auto onReply = [alive, self](std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT> reply) {
    if (alive.expired() || !self) return;
    self->OnShopBuy(reply);
  };
  NetworkManager& nm = NetworkManager::inst();
  // Without a connection no reply would ever come, so a FAIL reply is made up and sent through
  // OnShopBuy. The buttons are given back and the error is shown by the same path as for a refusal
  // from the server.
  if (!nm.isConnectToGameServer()) {
    auto refused = std::make_shared<NetPacket::C2S::sNetRecv_ShopBuyT>();
    refused->Result = eNetResultType::FAIL;
    refused->ProductIdx = row->PRODUCT_INDEX;
    OnShopBuy(refused);
    return;
  }
  // _selectCharIndex is 0 when no hero was picked. That does not hold the request back: a
  // companion is optional on this side.
  nm.SendShopBuy(eNetShopType::SEMI_GACHA, row->SHOP_INDEX, row->PRODUCT_INDEX, row->PRODUCT_SUB_KEY, 1, _buyType, {},
                 _selectCharIndex, std::move(onReply));
  MyDebug::LogNet("SendPkt_ShopBuy : SEMI_GACHA");
}

// Sorts the answer into three outcomes: success, a failed persuasion attempt, and a refusal. The
// first two go to _persuadeAct with the chosen hero and leave _act alone; a refusal goes to _act
// and an error message. A null reply counts as FAIL with product 0.
void UIPopup_SemiGachaFriend::OnShopBuy(const std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT>& reply) {
  const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
  const int64_t product = reply ? reply->ProductIdx : 0;
  if (result == eNetResultType::SUCCESS) {
    if (_persuadeAct) _persuadeAct(true, _selectCharIndex);
    MyDebug::LogNet(runtime::Format("RecvPkt_ShopBuy (SUCCESS) : SEMI_GACHA : productIdx: {0}", {product}));
    return;
  }
  // A lost roll is a regular outcome of the purchase, not an error, so it starts the hall's scene
  // with false and shows no message.
  if (result == eNetResultType::SEMIGACHA_STEP_PROB) {
    if (_persuadeAct) _persuadeAct(false, _selectCharIndex);
    // A ticket attempt does not use up a paid step.
    if (_buyType != eNetPriceFixBuyType::PERSUASION_TICKET && _shopBasicTableRecord)
      if (DataManager* dm = DataManager::inst()) dm->AddSemiGachaStep(_shopBasicTableRecord->PRODUCT_INDEX);
    return;
  }
  // The confirm handler switched the buttons off and no scene follows a refusal, so they have to
  // be given back here.
  if (_act) _act(true);
  MyDebug::LogErrorFormat("RecvPkt_ShopBuy ({0}) : SEMI_GACHA : productIdx: {1}",
                          {EnumNameeNetResultType(result), product});
  // The player learns why the purchase did not go through.
  Utils::OpenErrorMsg(result);
}

// ---- A friend cell.

void UISlot_SemiGachaFriend::DeclareFields(engine::WidgetFields<UISlot_SemiGachaFriend>& f) {
  using S = UISlot_SemiGachaFriend;
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_btnEquip", &S::_btnEquip);
  f.Field("_btnSelect/_imgCharacter", &S::_imgCharacter);
  f.Field("_btnSelect/_imgSelect", &S::_imgSelect);
  f.Field("_objDisable", &S::_objDisable);
  f.Field("_txtCharacter", &S::_txtCharacter);
  f.Field("_txtOption", &S::_txtOption);
}

// The cover is the only record of the state; Setup switches it. activeSelf ignores hidden parents,
// so the answer stays the same while the list itself is hidden. A cell without a cover counts as
// enabled.
bool UISlot_SemiGachaFriend::IsDisabled() const { return _objDisable && _objDisable->gameObject()->activeSelf(); }

engine::Routine UISlot_SemiGachaFriend::Start() {
  engine::Ref<UISlot_SemiGachaFriend> self(this);
  if (_btnSelect) {
    // Clearing first leaves one listener on the button. With two, a single tap would choose the
    // hero and at once clear the choice again.
    _btnSelect->onClick().RemoveAllListeners();
    _btnSelect->onClick().AddListener([self] {
      // The index and action are read at the time of the tap, so this one listener stays right
      // after a later Setup has given the cell another hero.
      if (self && self->_selectAct) self->_selectAct(self->_charIndex, self->_imgSelect.Get());
    });
  }
  if (_btnEquip)
    _btnEquip->onClick().AddListener([self] {
      if (self) UIManager::OpenWindow<UIPopup_Common_Scroll>(engine::AnyList{engine::Any(self->_itemList)});
    });
  co_return;
}

// A cell can be set up again for another hero, so everything the last one left behind is reset
// first: the mark, the item list and the option text. The cell then takes one of two forms, a
// related hero with its bonuses or a plain one with the basic rate.
void UISlot_SemiGachaFriend::Setup(const engine::AnyArgs& args_) {
  using E = Extensions;
  _isSelect = false;
  ShowPart(_imgSelect.Get(), false);
  _itemList.clear();
  SetLabel(_txtOption, {});
  const auto cell = E::ParameterAt(args_, 0, UIPopup_SemiGachaFriend::sGachaFriend{});
  const auto row = E::ParameterAt<ShopRow>(args_, 1);
  const auto buyType = E::ParameterAt(args_, 2, eNetPriceFixBuyType::NONE);
  const int32_t step = E::ParameterAt<int32_t>(args_, 3);
  // An absent action leaves the one from an earlier Setup in place.
  if (auto select = E::ParameterAt<SelectAct>(args_, 4)) _selectAct = std::move(select);
  _charIndex = cell._charIndex;

  engine::Ref<UISlot_SemiGachaFriend> self(this);
  UIManagerSprites::LoadPCPortrait(_charIndex, [self](engine::Sprite* s) {
    if (self && s && self->_imgCharacter) self->_imgCharacter->SetSprite(s);
  });
  // A hero without a table row is logged and shown with an empty name; the rest of the cell is
  // still filled.
  const auto hero = detail::Row(TableManager::characterBasicTable(), _charIndex);
  if (!hero) MyDebug::LogErrorFormat("UISlot_SemiGachaFriend: no hero row {0}", {_charIndex});
  SetLabel(_txtCharacter, hero ? TableManager::GetLocalizeString(hero->CHARACTER_NAME_STRKEY.view()) : std::string());

  const bool feso = buyType == eNetPriceFixBuyType::CONFIRMATION_FESO;
  // The relation is looked up by product and hero together. The leader's cell never looks, and a
  // related hero whose row is not found takes the plain form as well.
  const auto relation =
      cell._isFriend && row ? detail::Row(TableManager::persuasionTable(), row->PRODUCT_INDEX, _charIndex) : nullptr;
  if (relation) {
    std::string option;
    if (relation->START_LEVEL >= 1)
      option += TableManager::GetLocalizeString("UI_PERSUATION_HERO_START_LEVEL", {relation->START_LEVEL}) + "\n";
    // The table stores the rate in ten-thousandths: 2500 is passed to the text as 0.25. The line
    // is left out for a CONFIRMATION_FESO purchase, as is the basic rate in the other branch.
    if (relation->ADDITIONAL_RATE >= 1 && !feso)
      option += TableManager::GetLocalizeString("UI_PERSUATION_HERO_ADDITIONAL_RATE",
                                                {static_cast<double>(relation->ADDITIONAL_RATE) * 0.0001}) +
                "\n";
    if (relation->CREATION_INDEX >= 1) {
      option += TableManager::GetLocalizeString("UI_PERSUATION_HERO_CREATION_ITEM");
      // Unused item columns hold 0 and are skipped. If the creation row itself is missing, the
      // text and the equip button still appear, with an empty item list behind them.
      if (const auto creation = detail::Row(TableManager::characterCreationTable(), relation->CREATION_INDEX)) {
        for (const int64_t item : {creation->ITEM_INDEX_01, creation->ITEM_INDEX_02, creation->ITEM_INDEX_03,
                                   creation->ITEM_INDEX_04, creation->ITEM_INDEX_05, creation->ITEM_INDEX_06,
                                   creation->ITEM_INDEX_07, creation->ITEM_INDEX_08, creation->ITEM_INDEX_09})
          if (item != 0) _itemList.push_back(std::make_shared<cItemData>(item));
      }
    }
    ShowPart(_btnEquip.Get(), relation->CREATION_INDEX >= 1);
    SetLabel(_txtOption, option);
  } else {
    std::string rate;
    // A step of 0 is looked up as step 1, so a player with no attempts yet sees the first step's
    // rate; step 3 is looked up as 3. No lookup is made for CONFIRMATION_FESO or without an offer
    // row, and the rate then stays empty.
    const auto stepRow = row && !feso ? detail::Row(TableManager::shopSemiGachaTable(), row->SHOP_RANDOM_INDEX,
                                                    step == 0 ? 1 : step)
                                      : nullptr;
    if (stepRow)
      rate = TableManager::GetLocalizeString("UI_PERSUATION_HERO_BASIC_RATE",
                                             {static_cast<float>(stepRow->RANDOM_RATE) * 0.0001f});
    SetLabel(_txtOption, TableManager::GetLocalizeString("UI_PERSUASION_NOT_FUNCTION") + "\n" + rate);
    ShowPart(_btnEquip.Get(), false);
  }

  const bool owned = OwnsHero(_charIndex);
  // Cover and button follow the same flag. The cover is what IsDisabled reads and the button is
  // what blocks the tap, so they have to change together.
  ShowPart(_objDisable.Get(), !owned);
  if (_btnSelect) _btnSelect->SetInteractable(owned);
}

void RegisterScoutingPurchaseTemplates() {
  // The row's equip and select buttons side by side; its labels show only.
  engine::Templates::RegisterDefault<UISlot_SemiGachaFriend>({}, [](engine::TemplateContext&, UISlot_SemiGachaFriend& c) {
    LayOutPartsInCell(c.transform());
    LetTapsThroughMarks(c.transform());
  });
  RegisterWindowTemplate<UIPopup_SemiGachaFriend>([](engine::TemplateContext&, UIPopup_SemiGachaFriend& w) {
    CloseInCorner(w._btnClose.Get());
    AnswersAtFoot({w._btnCancel.Get(), w._btnConfirm.Get()});
  });
  RegisterWindowTemplate<UIPopup_SemiGachaBuyConfirm>([](engine::TemplateContext&, UIPopup_SemiGachaBuyConfirm& popup) {
    // The title and the question above, the two prices side by side below, the close in the corner.
    if (popup._txtTitle) PlaceInParent(popup._txtTitle->transform(), {0.0f, 150.0f}, {500.0f, 40.0f});
    if (popup._txtContent) PlaceInParent(popup._txtContent->transform(), {0.0f, 60.0f}, {500.0f, 100.0f});
    // With positions taken as centres, the left button spans x from -240 to -20 and the right one
    // from 20 to 240, a gap of 40. Both reach up to y -50, below the content text, which ends at
    // 10.
    if (popup._btnLeftButton) PlaceInParent(popup._btnLeftButton->transform(), {-130.0f, -90.0f}, {220.0f, 80.0f});
    if (popup._btnRightButton) PlaceInParent(popup._btnRightButton->transform(), {130.0f, -90.0f}, {220.0f, 80.0f});
    CloseInCorner(popup._btnClose.Get());
  });
}

}  // namespace VORN
