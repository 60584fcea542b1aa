#pragma once
// Which recipes an item is a material of, opened from an item tooltip: the
// item, then one row per recipe shown by its result item; a tap opens the
// craft screen on that recipe.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

struct LoadSpriteData;

class UISlot_CraftSearch : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CraftSearch, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CraftSearch>& f);
  // [0] the recipe's SUCCESS result row.
  void Setup(const engine::AnyArgs& args_) override;
  int64_t CraftIdx() const { return _craftIdx; }

  engine::Ref<Arvelin::UIToggle> _tglSelect;
  engine::Ref<Arvelin::UIImage> _imgItemIcon;
  engine::Ref<UITextTMPEx> _txtName;
  engine::Ref<UITextTMPEx> _txtJob;

 protected:
  void Awake() override;

 private:
  void OnSelect(bool on);
  int64_t _craftIdx = 0;
  // Taps count only once the row shows a recipe.
  bool _isTglReady = false;
  std::shared_ptr<LoadSpriteData> _iconLoad;
};

class UIPopup_Material_Search : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Material_Search, Arvelin::UIPopup)
 public:
  using ResultRow = std::shared_ptr<tbl::cCraftResultTable_Record>;
  static void DeclareFields(engine::WidgetFields<UIPopup_Material_Search>& f);
  // [0] item index.
  void Open(engine::AnyArgs args_) override;
  void SetUI(int64_t itemIdx);
  const std::vector<ResultRow>& Rows() const { return _rows; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIImage> _imgItem;
  engine::Ref<UITextTMPEx> _txtItemName;
  engine::Ref<UILoopVerticalScrollRect> _loopScroll;

 protected:
  void Awake() override;

 private:
  std::vector<ResultRow> _rows;
  std::shared_ptr<LoadSpriteData> _iconLoad;
};

// The item's name in its grade colour, "<color=#RRGGBB>name</color>".
std::string CraftSearchItemName(const tbl::cItemBasicTable_Record& item);

void RegisterCraftScreenTemplates();

}  // namespace VORN
