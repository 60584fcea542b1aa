/*
 * Lists the recipes that use a given item as a material and leads from a tapped row to the craft
 * screen. Control starts in the popup's Open, which hands the item index to SetUI; that looks up
 * the recipes, turns them into SUCCESS result rows and feeds those to the loop list. A list cell
 * receives its row in Setup and keeps the craft index for OnSelect, which closes the popup and
 * opens UIPanel_CraftMain on that recipe. The popup and its cells each hold a handle to their icon
 * load, so a newer icon can replace one still loading.
 */
#include "ui/screens/craft/UIPopup_Material_Search.h"

#include "engine/OpenShape.h"
#include "ui/framework/UIShow.h"
#include "ui/screens/craft/CraftScreenParts.h"
#include "ui/screens/craft/CraftWindows.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cCraftResultTable.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"

namespace VORN {

namespace craft_search_types {
VORN_REGISTER_TYPE(UISlot_CraftSearch)
VORN_REGISTER_TYPE(UIPopup_Material_Search)
}  // namespace craft_search_types

namespace {

// Null when the table is not loaded or the recipe has no SUCCESS row; SetUI drops such recipes.
std::shared_ptr<tbl::cCraftResultTable_Record> SuccessRow(int64_t craftIdx) {
  std::shared_ptr<tbl::cCraftResultTable_Record> row;
  if (const auto* t = TableManager::CraftResultTable(); t && t->Records())
    t->TryGetRecord(craftIdx, eCraftResultType::SUCCESS, row);
  return row;
}

// The test is a category other than NONE. A recipe without a row in the craft table gives false,
// so SetUI still lists it if it has a SUCCESS row.
bool IsGuildRecipe(int64_t craftIdx) {
  std::shared_ptr<tbl::cCraftTable_Record> row;
  const auto* t = TableManager::CraftTable();
  return t && t->Records() && t->TryGetRecord(craftIdx, row) && row && row->CATEGORY != eNetCraftCategoryType::NONE;
}

// Loads an item icon into `target`, dropping the load under way; a load
// that ends after the widget is gone is ignored.
void LoadIcon(std::shared_ptr<LoadSpriteData>& slot, Arvelin::UIImage* image, int64_t item) {
  // Stopping comes before the image check, so a call without an image still cancels the earlier
  // load.
  UIManagerSprites::StopLoadAtlasSprite(slot);
  slot.reset();
  if (!image) return;
  engine::Ref<Arvelin::UIImage> target(image);
  // The callback may run inside LoadItemIcon, before the handle is returned. The shared flag
  // records that, and a request already finished is then not kept in the slot.
  auto done = std::make_shared<bool>(false);
  auto request = UIManagerSprites::LoadItemIcon(item, [target, done](engine::Sprite* sprite) {
    *done = true;
    if (target) target->SetSprite(sprite);
  });
  if (!*done) slot = std::move(request);
}

}  // namespace

std::string CraftSearchItemName(const tbl::cItemBasicTable_Record& item) {
  return "<color=#" + engine::ColorUtility::ToHtmlStringRGB(Extensions::GetItemGradeColor(item)) + ">" +
         TableManager::GetLocalizeString(item.ITEM_NAME_STRKEY.view()) + "</color>";
}

// --- Row -----------------------------------------------------------------------

void UISlot_CraftSearch::DeclareFields(engine::WidgetFields<UISlot_CraftSearch>& f) {
  using S = UISlot_CraftSearch;
  f.Field("_tglSelect", &S::_tglSelect);
  f.Field("_imgItemIcon", &S::_imgItemIcon);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtJob", &S::_txtJob);
}

void UISlot_CraftSearch::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CraftSearch> self(this);
  if (_tglSelect)
    _tglSelect->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnSelect(on);
    });
}

void UISlot_CraftSearch::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<tbl::cCraftResultTable_Record> row;
  // Without a result row the cell stays as it was; one that was never filled keeps ignoring taps,
  // because _isTglReady is still false.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(row) || !row) return;
  _craftIdx = row->CRAFT_INDEX;
  // Reset without notifying, so OnSelect does not run from here. A toggle left on by an earlier
  // recipe would otherwise turn off at the next tap, which OnSelect ignores.
  if (_tglSelect) _tglSelect->SetIsOnWithoutNotify(false);
  if (const auto item = craftparts::ItemRow(row->ITEM_INDEX)) {
    LoadIcon(_iconLoad, _imgItemIcon.Get(), row->ITEM_INDEX);
    if (_txtName) _txtName->SetText(CraftSearchItemName(*item));
    if (_txtJob) {
      // An item with no required job writes an empty string, which clears the job line of a recipe
      // shown earlier in this cell.
      _txtJob->SetText(item->REQUIRE_JOB == eJobType::NONE
                           ? std::string()
                           : TableManager::GetLocalizeString(
                                 "UI_CRAFT_EXCLUSIVE",
                                 {TableManager::GetLocalizeString("JOB_NAME_" + EnumText(item->REQUIRE_JOB))}));
    }
  }
  // Set even when the result item has no table row, since a tap needs just the craft index.
  _isTglReady = true;
}

void UISlot_CraftSearch::OnSelect(bool on) {
  if (!on || !_isTglReady) return;
  // Taken before the windows close: the row belongs to the popup being closed, so its members are
  // not read after that.
  const int64_t craftIdx = _craftIdx;
  if (UIManager::HasOpenWindow("UIPopup_Material_Search")) UIManager::CloseWindow<UIPopup_Material_Search>(false);
  // The tooltip this popup was opened from would otherwise stay over the craft screen.
  if (UIManager::HasOpenWindow("UIPopup_ItemTooltip_New"))
    Arvelin::BaseUIManager::CloseWindowQueued(
        false, UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()));
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_CraftMain", Arvelin::UIPanel::StaticType()),
                        engine::AnyList{engine::Any(craftIdx)});
}

// --- Popup -----------------------------------------------------------------------

void UIPopup_Material_Search::DeclareFields(engine::WidgetFields<UIPopup_Material_Search>& f) {
  using P = UIPopup_Material_Search;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_imgItem", &P::_imgItem);
  f.Field("_txtItemName", &P::_txtItemName);
  LoopListField(f, "_loopScroll", &P::_loopScroll, {"UISlot_CraftSearch"});
}

void UIPopup_Material_Search::Awake() {
  Arvelin::UIPopup::Awake();
  if (_btnClose)
    _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_Material_Search>(false); });
}

VORN_OPEN_SHAPE(UIPopup_Material_Search, Opt<int64_t>)
void UIPopup_Material_Search::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Stays 0 when no index is passed, and SetUI then looks up 0 like any other item.
  int64_t itemIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(itemIdx);
  SetUI(itemIdx);
}

void UIPopup_Material_Search::SetUI(int64_t itemIdx) {
  _rows.clear();
  // A copy: the table-load index is shared and stays as loaded.
  std::vector<int64_t> recipes;
  if (const auto* entry = TableManager::_itemCraftInfoTables().Find(itemIdx)) recipes = *entry;
  // With no recipe the item header is hidden along with the list, and _rows stays empty.
  if (recipes.empty()) {
    ui::Show(_loopScroll.Get(), false);
    ui::Show(_imgItem.Get(), false);
    ui::Show(_txtItemName.Get(), false);
    return;
  }
  if (const auto item = craftparts::ItemRow(itemIdx)) {
    LoadIcon(_iconLoad, _imgItem.Get(), itemIdx);
    if (_txtItemName) _txtItemName->SetText(CraftSearchItemName(*item));
  }
  // Shown explicitly because an earlier call for an item without recipes may have hidden them.
  ui::Show(_loopScroll.Get(), true);
  ui::Show(_imgItem.Get(), true);
  ui::Show(_txtItemName.Get(), true);
  for (const int64_t craftIdx : recipes) {
    auto row = SuccessRow(craftIdx);
    // For recipes 11, 12 and 13, where 12 has no SUCCESS row and 13 has a category, _rows ends up
    // with the row of 11 alone. If all are dropped, the header still shows above an empty list.
    if (!row || IsGuildRecipe(craftIdx)) continue;
    _rows.push_back(std::move(row));
  }
  if (auto* list = _loopScroll.Get()) {
    // The old cells go first, so that none keeps showing a recipe of the previous item.
    list->ClearCells();
    list->InitItemSetupArguments(_rows);
  }
}

void RegisterCraftScreenTemplates() {
  RegisterCraftWindowTemplates();
  // The whole row is its toggle: it lies over the icon and the texts.
  engine::Templates::RegisterDefault<UISlot_CraftSearch>(
      [](engine::TemplateContext& t) {
        // The size is given both to the rect and to the layout element, and the two must agree:
        // the layout element is what a layout group reads.
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({700.0f, 100.0f});
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = 700.0f;
        le->preferredHeight = 100.0f;
      },
      [](engine::TemplateContext&, UISlot_CraftSearch& row) {
        Place(row._imgItemIcon.Get(), -300.0f, 0.0f, 90.0f, 90.0f);
        Place(row._txtName.Get(), -50.0f, 20.0f, 400.0f, 40.0f);
        Place(row._txtJob.Get(), -50.0f, -20.0f, 400.0f, 40.0f);
        if (auto* rt = row._tglSelect ? engine::EnsureRectTransform(row._tglSelect->gameObject()) : nullptr) {
          rt->StretchToParent();
          row._tglSelect->transform()->SetAsLastSibling();
        }
      });
  RegisterWindowTemplate<UIPopup_Material_Search>([](engine::TemplateContext&, UIPopup_Material_Search& p) {
    Place(p._btnClose.Get(), 330.0f, 280.0f, 60.0f, 60.0f);
    Place(p._imgItem.Get(), -300.0f, 200.0f, 100.0f, 100.0f);
    Place(p._txtItemName.Get(), 0.0f, 200.0f, 400.0f, 60.0f);
    // The list is as wide as the row template, 700, so a change to one width calls for the other.
    Place(p._loopScroll.Get(), 0.0f, -100.0f, 700.0f, 420.0f);
  });
}

}  // namespace VORN
