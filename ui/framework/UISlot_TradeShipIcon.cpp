/*
 * Fills a list cell from loosely typed arguments and fits it with images that load asynchronously.
 * Setup clears the old state, reads the arguments and calls SetUI, which, given an item, stops
 * earlier loads before it starts new ones. The slot type decides which callback is read, what is
 * drawn and what a tap does. The load callbacks and the click listener hold a Ref to the cell and
 * test it first, since the cell may be gone when they run.
 */
#include "ui/framework/UISlot_TradeShipIcon.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cTradeShipBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace trade_ship_icon_types {
VORN_REGISTER_TYPE(UISlot_TradeShipIcon)
}  // namespace trade_ship_icon_types

namespace {

void TradeShipIconShow(const engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace

void UISlot_TradeShipIcon::DeclareFields(engine::WidgetFields<UISlot_TradeShipIcon>& f) {
  using S = UISlot_TradeShipIcon;
  f.Field("_btnClick", &S::_btnClick);
  f.Field("_imgBG", &S::_imgBG);
  f.Field("_imgShip", &S::_imgShip);
  f.Field("_imgSelect", &S::_imgSelect);
}

void RegisterTradeShipIconTemplate() {
  engine::Templates::RegisterDefault<UISlot_TradeShipIcon>({}, &RowMarksLetTapsThrough<UISlot_TradeShipIcon>);
}

void UISlot_TradeShipIcon::Setup(const engine::AnyArgs& args_) {
  _slotType = eSlotType::ITEM;
  // A short argument list leaves the later fields unread, so they are cleared first; otherwise a
  // second Setup would keep the former row's item or callback.
  _itemData.reset();
  _registSlotData.reset();
  _clickAct = nullptr;
  _clickitemAct = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_slotType);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_itemData);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(_registSlotData);
  if (args_ && args_->size() > 3) {
    // The slot type must be known by now, because it selects the callback type to read. With ITEM
    // neither is read and a tap does nothing.
    if (_slotType == eSlotType::TRADESHIP) (*args_)[3].TryGet(_clickAct);
    if (_slotType == eSlotType::TRADESHIP_REFAIR_KIT) (*args_)[3].TryGet(_clickitemAct);
  }
  TradeShipIconShow(_imgSelect.Get(), false);
  SetUI();
}

void UISlot_TradeShipIcon::StopLoads() {
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad.reset();
  StopRoutine(_backLoad);
  _backLoad = {};
}

void UISlot_TradeShipIcon::SetUI() {
  if (!_itemData) return;
  StopLoads();
  engine::Ref<UISlot_TradeShipIcon> self(this);
  const auto loadIcon = [this, self](const std::shared_ptr<tbl::cItemBasicTable_Record>& record) {
    // The callback drops the request handle, so a later StopLoads does not try to stop a load that
    // has already delivered.
    _iconLoad = UIManagerSprites::LoadItemIcon(record, [self](engine::Sprite* s) {
      if (!self) return;
      self->_iconLoad.reset();
      if (self->_imgShip) self->_imgShip->SetSprite(s);
    });
  };
  const auto record = detail::Row(TableManager::itemBasicTable(), _itemData->Index());
  switch (_slotType) {
    case eSlotType::TRADESHIP_REFAIR_KIT:
      TradeShipIconShow(_imgBG.Get(), false);
      TradeShipIconShow(_imgShip.Get(), record != nullptr);
      if (record) loadIcon(record);
      break;
    case eSlotType::TRADESHIP: {
      TradeShipIconShow(_imgBG.Get(), true);
      TradeShipIconShow(_imgShip.Get(), true);
      auto* dm = DataManager::inst();
      if (!dm || !record) return;
      cGuildData::TradeShipPtr owned;
      for (const auto& ship : dm->GuildData().HaveShipList())
        if (ship && ship->_itemIndex == _itemData->Index()) {
          owned = ship;
          break;
        }
      // A ship the guild does not own keeps what the row showed.
      if (!owned) return;
      // The background needs both the ship's record and its asset row. If either is missing, or
      // the sprite comes back null, the current background stays.
      if (owned->_shipBasicRecord) {
        const auto asset =
            detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(owned->_shipBasicRecord->BACK_ASSETKEY_01.str()));
        if (asset)
          _backLoad = StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(
              asset->ASSET_NAME, [self](engine::Sprite* s) {
                if (self && self->_imgBG && s) self->_imgBG->SetSprite(s);
              }));
      }
      loadIcon(record);
      break;
    }
    default: break;
  }
}

engine::Routine UISlot_TradeShipIcon::Start() {
  if (_btnClick) {
    engine::Ref<UISlot_TradeShipIcon> self(this);
    // The listener reads the members when the tap comes, so one registration serves whatever row
    // Setup filled last.
    _btnClick->onClick().AddListener([self] {
      if (self) self->OnClick();
    });
  }
  co_return;
}

void UISlot_TradeShipIcon::OnClick() {
  if (!_itemData) return;
  if (_slotType == eSlotType::TRADESHIP_REFAIR_KIT) {
    if (_clickitemAct) {
      // Copied before the call, because the handler may disable this cell or set it up again, and
      // both clear the member while the function is still running.
      auto act = _clickitemAct;
      act(_itemData);
    }
    return;
  }
  // The ship callback is not run here; it travels to the popup with the item and the registration
  // slot.
  if (_slotType == eSlotType::TRADESHIP)
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_GuildShip", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(_itemData), engine::Any(_registSlotData), engine::Any(_clickAct)});
}

void UISlot_TradeShipIcon::OnDisable() {
  // A kit row that is enabled again needs a new Setup before its tap has an effect.
  _clickitemAct = nullptr;
  Arvelin::UISlot::OnDisable();
}

void UISlot_TradeShipIcon::OnDestroy() {
  _clickitemAct = nullptr;
  StopLoads();
  Arvelin::UISlot::OnDestroy();
}

}  // namespace VORN
