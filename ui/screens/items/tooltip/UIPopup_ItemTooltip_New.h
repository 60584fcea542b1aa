#pragma once
// The item tooltip: one item in detail in a main pane, optionally beside the
// item a hero wears in the same slot, with the item's actions in the main
// pane's button group. Opened by class name from every screen that shows
// items, with [item, mode, hero, ...] (see Open).
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltip_New.h"

namespace engine {
class TemplateContext;
}

namespace VORN {

class UIPopup_ItemTooltip_New : public Arvelin::UIPopup, public IItemTooltipWindow {
  VORN_ENGINE_TYPE(UIPopup_ItemTooltip_New, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ItemTooltip_New>& f);

  void Open(engine::AnyArgs args_) override;
  void OpenSubTooltip(SubTooltipMode mode, engine::AnyList args) override;
  void OnClick_Close();
  void OnClick_Compare(std::shared_ptr<cItemData> itemData_);
  void OnClick_CloseCompare();

  bool IsOpenComparePopup() const;
  UIEntry_ItemTooltip_New* Info() const { return _info.Get(); }
  UIEntry_ItemTooltip_New* CompareInfo() const { return _compareInfo.Get(); }
  eInventoryMode Mode() const { return _mode; }

  engine::Ref<Arvelin::UIButton> _backgroundBtn;
  engine::Ref<Arvelin::UIButton> _btnEquipChange;
  engine::Ref<UIEntry_ItemTooltip_New> _info;
  engine::Ref<UIEntry_ItemTooltip_New> _compareInfo;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void SetRectTransform(bool flag);
  engine::Routine PlaceAfterTwoFrames(float x, bool background);
  void PlaceMain(float x);

  eInventoryMode _mode = eInventoryMode::Tooltip;
  std::shared_ptr<cItemData> _itemData;
  std::shared_ptr<cCharacterData> _charInfo;
  std::shared_ptr<const tbl::cShopBasicTable_Record> _shopTable;
  int64_t _shopIdx = 0;
  std::function<void()> eqipChangeAct;
  engine::RoutineHandle _placement;
};

// Every window, entry and cell of the item tooltip, the inventory window and
// their popups, registered at the client's boot.
void RegisterItemScreenTemplates();
// A tooltip pane with its groups, built under `path` of another window.
UIEntry_ItemTooltip_New* BuildItemTooltipPane(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
