/*
 * Declares the pane's widgets, click handlers and the data it keeps between them. The groups are
 * held as engine references, while the item, hero and shop record are shared pointers, so the pane
 * keeps that data alive as long as it holds it. Setup receives its input as untyped positional
 * arguments, so callers must keep to the order given there.
 */
#pragma once
// One pane of the item tooltip: the main pane or the compare pane beside it.
// A column of groups rebuilt from its item, mode and hero; it refreshes or
// closes when its item changes or goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/items/tooltip/ItemTooltipGroups.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"

namespace VORN {

class UIEntry_ItemTooltip_New : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemTooltip_New, Arvelin::UIEntry)

 public:
  using CompareAction = std::function<void(std::shared_ptr<cItemData>)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_ItemTooltip_New>& f);

  // [mode, item or shop record, hero, close, compare, shop index].
  void Setup(const engine::AnyArgs& args_) override;
  void OnRefrash();
  void SetupItemSubTooltip(IItemTooltipWindow::SubTooltipMode mode, const engine::AnyList& args);
  void OnClick_Compare(std::shared_ptr<cItemData> itemData_);
  void CompareItemPower(bool isShow_, bool compareShown = true);
  void OnClick_Description(std::shared_ptr<cItemData> itemData_);
  // Worn pieces default to an empty list. In UIEntry_SetItemTooltip::Setup, an empty list
  // highlights no member name and leaves all effect steps unreached.
  void OnClick_ItemSetEffect(int64_t tableIndex_, std::vector<std::shared_ptr<cItemData>> worn_ = {});
  void OnClickItemInfoBtn();
  void OnClickPriceInfoBtn();
  void OnClickBtn_Close();

  int64_t ItemIndex() const;
  int64_t ItemCount() const;
  eInventoryMode Mode() const { return _mode; }
  // Returns a reference to the pane's own pointer, not a copy. If the pane takes another item, the
  // reference shows that one, so copy the shared_ptr to hold on to the present item.
  const std::shared_ptr<cItemData>& ItemData() const { return _itemData; }
  const std::shared_ptr<cCharacterData>& CharInfo() const { return _charInfo; }

  bool _isComparePopup = false;
  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<Arvelin::UIImage> _imgGradeBG;
  engine::Ref<UIEntry_ItemTooltipGroupBasic> _groupBasic;
  engine::Ref<UIEntry_ItemTooltipGroupInfo> _groupInfo;
  engine::Ref<UIEntry_ItemTooltipGroupSoket> _groupSoket;
  engine::Ref<UIEntry_ItemTooltipGroupRestriction> _groupRestriction;
  engine::Ref<UIEntry_ItemTooltipGroupAuction> _groupAuction;
  engine::Ref<UIEntry_ItemTooltipGroupBtn> _groupBtn;
  engine::Ref<UIEntry_SetItemTooltip> _setItemTooltip;
  engine::Ref<UIEntry_ItemTooltipDescription> _itemDescription;
  engine::Ref<UIItemPeriodEndTime> _periodEndTime;
  engine::Ref<engine::GameObject> _groupAuctionPriceInfo;

  // Both callbacks start empty, and calling an empty std::function throws, so test them before
  // use.
  std::function<void()> onClose;
  CompareAction onCompare;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetPeriodEndTime(bool useTimer);
  void OnItemRefresh(const std::shared_ptr<cItemData>& item, int32_t kind);

  // None until a mode is assigned; Mode() can therefore return None on a fresh pane.
  eInventoryMode _mode = eInventoryMode::None;
  std::shared_ptr<cItemData> _itemData;
  std::shared_ptr<const tbl::cShopBasicTable_Record> _shopTable;
  std::shared_ptr<cCharacterData> _charInfo;
  int64_t _shopIdx = 0;
  engine::RoutineHandle _corGradeBG;
  rx::Disposable _itemRefresh;
};

}  // namespace VORN
