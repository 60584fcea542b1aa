/*
 * Lets the player pick an egg for one incubator and register it once materials, stock and currency
 * suffice. Awake gathers the egg list, and Open turns it into one cell per egg. A click on a cell
 * leads to UpdateHatchingInfo, which finds the incubation row for that incubator and egg and fills
 * in time, price and material cells. Each material cell reports through a callback into
 * _materialsMet, from which the look of the register button is worked out. Registering sends the
 * request through the pet panel, and the reply handler stores the countdown in the pet data.
 */
#include "ui/screens/pet/UIPopup_PetIncubationInfo.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/PetItemRows.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cPetIncubationTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/pet/PetRules.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/shop/UIPopup_CashShop_Probability.h"

namespace VORN {

namespace pet_egg_types {
VORN_REGISTER_TYPE(UISlot_PetEggInfo)
VORN_REGISTER_TYPE(UISlot_PetHatchMaterial)
VORN_REGISTER_TYPE(UIPopup_PetIncubationInfo)
}  // namespace pet_egg_types

namespace pet_local_UIPopup_PetIncubationInfo {

void EggShow(engine::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}

// An index of 0 or less counts as zero stock, so callers can add up a first and a second item
// without checking that the second exists.
int64_t EggStock(int64_t itemIdx) {
  DataManager* dm = DataManager::inst();
  return dm && itemIdx > 0 ? dm->inventoryData().GetInvenItemCnt(itemIdx) : 0;
}

void EggMessage(std::string_view key) {
  Utils::Popups().OpenMessagePanel(TableManager::GetLocalizeString(key), std::nullopt);
}

// Keeps the first letter and lowers the rest, so an enum text of ABC gives SPR_Icon_Coin_Abc. The
// cast to unsigned char is needed because std::tolower is undefined for negative char values.
std::string CoinSprite(eNetCurrencyType currency) {
  std::string name = EnumText(currency);
  for (size_t i = 1; i < name.size(); ++i) name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return "SPR_Icon_Coin_" + name;
}

// The egg's variable value is the second key of the incubation table, next to the incubator index.
// An unknown item gives 0, so the row lookup that follows decides whether the egg can be used.
int32_t EggVariable(int64_t eggIdx) {
  auto item = detail::Row(TableManager::itemBasicTable(), eggIdx);
  return item ? static_cast<int32_t>(item->VARIABLE_VALUE) : 0;
}

// The item's grade animation on the cell.
void PlayGradeAni(engine::Animator* ani, int64_t itemIdx) {
  auto item = detail::Row(TableManager::itemBasicTable(), itemIdx);
  // Played only while the cell is active in the hierarchy, and restarted from time 0 so that a
  // reused cell does not continue the animation of its previous item.
  if (ani && item && ani->gameObject()->activeInHierarchy()) ani->Play(item->GetGradeAniKey(), 0, 0.0f);
}

}  // namespace pet_local_UIPopup_PetIncubationInfo
using namespace pet_local_UIPopup_PetIncubationInfo;

// --- The egg cell -----------------------------------------------------------------------------------------

void UISlot_PetEggInfo::DeclareFields(engine::WidgetFields<UISlot_PetEggInfo>& f) {
  using S = UISlot_PetEggInfo;
  f.Field("_imgEggBG", &S::_imgEggBG);
  f.Field("_aniGradeBG", &S::_aniGradeBG);
  f.Field("_imgEggIcon", &S::_imgEggIcon);
  f.Field("_btnEggIcon", &S::_btnEggIcon);
  f.Field("_txtHaveCnt", &S::_txtHaveCnt);
  f.Field("_imgSelect", &S::_imgSelect);
}

void UISlot_PetEggInfo::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PetEggInfo> self(this);
  if (_btnEggIcon) _btnEggIcon->onClick().AddListener([self] {
    if (!self) return;
    // Passes on the index and count worked out by Setup, so the egg may be the connected item and
    // not the one the row was built with. The popup uses that index for its table lookups and for
    // registration.
    if (self->_onClickFunc) self->_onClickFunc(self->_slotIdx, self->_eggIdx, self->_eggHaveCnt);
    EggShow(self->_imgSelect.Get(), true);
  });
}

// Runs again whenever the list refreshes its cells, so it sets every shown value anew, including
// the select mark. The parse order has to match the rows built in UIPopup_PetIncubationInfo::Open.
void UISlot_PetEggInfo::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _slotIdx = Extensions::ParseParameter<int32_t>(args_, at, 0);
  const int64_t egg = Extensions::ParseParameter<int64_t>(args_, at, int64_t{0});
  const bool selected = Extensions::ParseParameter<bool>(args_, at, false);
  _onClickFunc = Extensions::ParseParameter<OnClick>(args_, at, nullptr);
  EggShow(_imgSelect.Get(), selected);
  _eggIdx = egg;
  _eggHaveCnt = EggStock(egg);
  // A connected item held counts too; with none of the egg itself, it is
  // the one registered.
  if (auto item = detail::Row(TableManager::itemBasicTable(), egg); item && item->ITEM_CONNECT_INDEX > 0) {
    const int64_t connected = EggStock(item->ITEM_CONNECT_INDEX);
    if (connected > 0) {
      // Must be tested before the connected stock is added. With 0 eggs and 3 connected items, the
      // connected index is registered and the count is 3; with 2 and 3, the egg's own index stays
      // and the count is 5.
      if (_eggHaveCnt < 1) _eggIdx = item->ITEM_CONNECT_INDEX;
      _eggHaveCnt += connected;
    }
  }
  if (_txtHaveCnt) _txtHaveCnt->SetText(runtime::Format("x{0}", {_eggHaveCnt}));
  engine::Ref<UISlot_PetEggInfo> self(this);
  // Background, animation and icon follow the egg from the list, even when _eggIdx has switched to
  // the connected item.
  _bgLoad = UIManagerSprites::LoadItemGradeBG(egg, [self](engine::Sprite* s) {
    if (self && self->_imgEggBG && s) self->_imgEggBG->SetSprite(s);
  });
  PlayGradeAni(_aniGradeBG.Get(), egg);
  _iconLoad = UIManagerSprites::LoadItemIcon(egg, [self](engine::Sprite* s) {
    if (self && self->_imgEggIcon && s) self->_imgEggIcon->SetSprite(s);
  });
}

void UISlot_PetEggInfo::Release() { EggShow(_imgSelect.Get(), false); }

// --- The material cell ------------------------------------------------------------------------------------

void UISlot_PetHatchMaterial::DeclareFields(engine::WidgetFields<UISlot_PetHatchMaterial>& f) {
  using S = UISlot_PetHatchMaterial;
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_imgItemGradeBG", &S::_imgItemGradeBG);
  f.Field("_imgItemIcon", &S::_imgItemIcon);
  f.Field("_aniItemGradeBG", &S::_aniItemGradeBG);
  f.Field("_txtItemCntInfo", &S::_txtItemCntInfo);
}

void UISlot_PetHatchMaterial::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PetHatchMaterial> self(this);
  if (_btnSelect) _btnSelect->onClick().AddListener([self] {
    // The tooltip covers the first item only. The index is 0 before Setup and for a material
    // without a first item, and then a press does nothing.
    if (!self || self->_dedicatedItemIdx <= 0) return;
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{std::make_shared<cItemData>(self->_dedicatedItemIdx)});
  });
}

void UISlot_PetHatchMaterial::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _dedicatedItemIdx = Extensions::ParseParameter<int64_t>(args_, at, int64_t{0});
  const int64_t second = Extensions::ParseParameter<int64_t>(args_, at, int64_t{0});
  const int32_t need = Extensions::ParseParameter<int32_t>(args_, at, 0);
  const auto callback = Extensions::ParseParameter<std::function<void(bool)>>(args_, at, nullptr);
  // Either item pays for the material, so their stocks are added. Holding 3 and 4 with 10 needed
  // shows 7/10 in red and reports false.
  const int64_t stock = EggStock(_dedicatedItemIdx) + EggStock(second);
  if (_txtItemCntInfo) {
    _txtItemCntInfo->SetText(runtime::Format("{0}/{1}", {stock, need}));
    _txtItemCntInfo->SetColor(stock < need ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1});
  }
  // Called from inside Setup, so the popup must have sized _materialsMet before the list creates
  // its cells.
  if (callback) callback(stock >= need);
  engine::Ref<UISlot_PetHatchMaterial> self(this);
  _bgLoad = UIManagerSprites::LoadItemGradeBG(_dedicatedItemIdx, [self](engine::Sprite* s) {
    if (self && self->_imgItemGradeBG && s) self->_imgItemGradeBG->SetSprite(s);
  });
  PlayGradeAni(_aniItemGradeBG.Get(), _dedicatedItemIdx);
  _iconLoad = UIManagerSprites::LoadItemIcon(_dedicatedItemIdx, [self](engine::Sprite* s) {
    if (self && self->_imgItemIcon && s) self->_imgItemIcon->SetSprite(s);
  });
}

// --- The popup ----------------------------------------------------------------------------------------------

void UIPopup_PetIncubationInfo::DeclareFields(engine::WidgetFields<UIPopup_PetIncubationInfo>& f) {
  using P = UIPopup_PetIncubationInfo;
  LoopListField(f, "_eggItems", &P::_eggItems,
                {.cell = "UISlot_PetEggInfo", .size = {600.0f, 120.0f}, .spacing = 10.0f});
  f.Field("_txtHatchingTimer", &P::_txtHatchingTimer);
  LoopListField(f, "_scrollRect", &P::_scrollRect,
                {.cell = "UISlot_PetHatchMaterial", .size = {600.0f, 120.0f}, .spacing = 10.0f});
  f.Field("_imgCost", &P::_imgCost);
  f.Field("_txtCost", &P::_txtCost);
  f.Field("_btnRegistration", &P::_btnRegistration);
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnProbability", &P::_btnProbability);
}

void UIPopup_PetIncubationInfo::Awake() {
  Arvelin::UIPopup::Awake();
  // The eggs form one run of bound eggs in the item table.
  bool inRun = false;
  // Grade comes first in the pair so that the default pair order sorts by grade and then by item
  // index.
  std::vector<std::pair<int32_t, int64_t>> eggs;
  if (const auto* items = TableManager::itemBasicTable(); items && items->Records()) {
    // Eggs that are not bound are skipped without ending the run; the first item of another sub
    // type after the run stops the scan. An egg placed after that point in the table would not be
    // listed.
    for (const auto& e : *items->Records()) {
      const auto& r = e.value;
      if (r->ITEM_TYPE_02 == eNetItemSubType::PET_INCUBATION_EGG) {
        inRun = true;
        if (r->BOUND_TYPE == eItemBoundType::BOUND) eggs.emplace_back(static_cast<int32_t>(r->ITEM_GRADE_TYPE), r->ITEM_INDEX);
      } else if (inRun) {
        break;
      }
    }
  }
  // Entries of grade and index (2, 50), (1, 70), (1, 60) come out as 60, 70, 50.
  std::stable_sort(eggs.begin(), eggs.end());
  // Appends without clearing, so the list relies on Awake running once per popup.
  for (const auto& [grade, index] : eggs) _eggItemIdxs.push_back(index);
  engine::Ref<UIPopup_PetIncubationInfo> self(this);
  if (_btnClose) _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_PetIncubationInfo>(false); });
  if (_btnRegistration) _btnRegistration->onClick().AddListener([self] {
    if (self) self->OnClickRegistration();
  });
  if (_btnProbability) _btnProbability->onClick().AddListener([self] {
    if (self) self->OnClickProbability();
  });
}

// Changes only the flag and the tint, never whether the button can be pressed. The flag is stored
// even if the button or its image is missing.
void UIPopup_PetIncubationInfo::SetRegistrationLook(bool normal) {
  _registrationNormal = normal;
  if (auto* image = _btnRegistration ? _btnRegistration->GetComponent<engine::Image>() : nullptr)
    image->SetColor(normal ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1});
}

// Run after each report from a material cell and once at the end of UpdateHatchingInfo. The
// explicit test for an empty list matters because all_of returns true for an empty range.
void UIPopup_PetIncubationInfo::RefreshRegistrationLook() {
  // An egg that asks for no materials is never counted complete.
  _isHaveMaterial = !_materialsMet.empty() &&
                    std::all_of(_materialsMet.begin(), _materialsMet.end(), [](bool met) { return met; });
  auto row = detail::Row(TableManager::petIncubationTable(), _incubationIdx, EggVariable(_curEggIdx));
  DataManager* dm = DataManager::inst();
  // A missing incubation row counts as not affordable; holding exactly the price is enough.
  const bool afford = row && dm && dm->GetCurrencyCount(row->REQUIRE_CURRENCY_TYPE_01) >= row->REQUIRE_CURRENCY_VALUE_01;
  SetRegistrationLook(_isHaveMaterial && _curEggHaveCnt >= 1 && afford);
}

VORN_OPEN_SHAPE(UIPopup_PetIncubationInfo, Opt<int64_t>, Opt<OnHatch>)
void UIPopup_PetIncubationInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int at = 0;
  _incubationIdx = Extensions::ParseParameter<int64_t>(args_, at, int64_t{0});
  _onHatchFunc = Extensions::ParseParameter<OnHatch>(args_, at, nullptr);
  if (_txtHatchingTimer) _txtHatchingTimer->SetText("");
  if (_txtCost) _txtCost->SetText("");
  EggShow(_imgCost.Get(), false);
  _curEggIdx = 0;
  _curEggHaveCnt = 0;
  _isHaveMaterial = false;
  _materialsMet.clear();
  SetRegistrationLook(false);
  // Minus one means no cell is selected. Without this, the first choice after reopening would
  // clear the mark at a position left from the previous showing.
  _selectSlotIdx = -1;
  engine::Ref<UIPopup_PetIncubationInfo> self(this);
  // Declared as OnClick, the type the egg cell asks for when it parses its fourth argument.
  UISlot_PetEggInfo::OnClick choose = [self](int32_t slot, int64_t egg, int64_t have) {
    if (self) self->UpdateHatchingInfo(slot, egg, have);
  };
  // Each row holds position, egg, selected flag and callback. UpdateHatchingInfo later rewrites
  // the flag by its place, element 2, so this order must stay.
  std::vector<UILoopScrollRect::Row> rows;
  for (size_t i = 0; i < _eggItemIdxs.size(); ++i)
    rows.push_back(UILoopScrollRect::Row{static_cast<int32_t>(i), _eggItemIdxs[i], false, choose});
  if (_eggItems) _eggItems->InitItemSetupArguments(rows, 0);
  if (_scrollRect) _scrollRect->Clear();
  EggShow(_btnProbability.Get(), false);
}

// Called by an egg cell's click. It first drops the state of the previous egg, then fills the
// popup from the incubation row, and leaves the button dimmed if there is no row.
void UIPopup_PetIncubationInfo::UpdateHatchingInfo(int32_t selectSlotIdx, int64_t eggIdx, int64_t eggHaveCnt) {
  auto row = detail::Row(TableManager::petIncubationTable(), _incubationIdx, EggVariable(eggIdx));
  // The mark is cleared in the stored row arguments and not on the cell, because a refreshed cell
  // takes its selected state from them.
  if (_eggItems && _selectSlotIdx >= 0 &&
      static_cast<size_t>(_selectSlotIdx) < _eggItems->ItemSetupArgList().size())
    _eggItems->ItemSetupArgList()[_selectSlotIdx][2] = engine::Any(false);
  _isHaveMaterial = false;
  _curEggIdx = eggIdx;
  _curEggHaveCnt = eggHaveCnt;
  SetRegistrationLook(false);
  if (!row) return;
  // The table holds milliseconds and the division drops any fraction: 90500 becomes 90 seconds.
  if (_txtHatchingTimer) _txtHatchingTimer->SetText(PetHmsText(static_cast<double>(row->REQUIRE_TIME / 1000)));
  EggShow(_imgCost.Get(), true);
  engine::Ref<Arvelin::UIImage> cost(_imgCost.Get());
  UIManagerSprites::LoadAtlasSprite("UIAtlas_Icon_Item", CoinSprite(row->REQUIRE_CURRENCY_TYPE_01),
                                    [cost](engine::Sprite* s) {
                                      if (cost && s) cost->SetSprite(s);
                                    });
  // Groups thousands, so 12500 is shown as 12,500 and zero as 0.
  if (_txtCost) _txtCost->SetText(runtime::Format("{0:###,##0}", {row->REQUIRE_CURRENCY_VALUE_01}));
  _selectSlotIdx = selectSlotIdx;
  if (_eggItems && selectSlotIdx >= 0 && static_cast<size_t>(selectSlotIdx) < _eggItems->ItemSetupArgList().size())
    _eggItems->ItemSetupArgList()[selectSlotIdx][2] = engine::Any(true);
  // One refresh is enough here, since both the old and the new selected flag have been written by
  // now.
  if (_eggItems) _eggItems->RefreshCells();

  std::vector<sResourceData> materials;
  // A row offers up to three materials, each with two interchangeable items. A slot is used if
  // either index is positive, so (100, 0, 5) gives a cell and (0, 0, 0) gives none.
  for (const sResourceData& m : {sResourceData{row->REQUIRE_ITEM_INDEX_02_01, row->REQUIRE_ITEM_INDEX_02_02, row->REQUIRE__ITEM_VALUE_02},
                                 sResourceData{row->REQUIRE_ITEM_INDEX_03_01, row->REQUIRE_ITEM_INDEX_03_02, row->REQUIRE__ITEM_VALUE_03},
                                 sResourceData{row->REQUIRE_ITEM_INDEX_04_01, row->REQUIRE_ITEM_INDEX_04_02, row->REQUIRE__ITEM_VALUE_04}})
    if (m.index_1 > 0 || m.index_2 > 0) materials.push_back(m);
  // Cells out of view report nothing: their stock is read here; the cells'
  // reports then overwrite their own position.
  _materialsMet.clear();
  // The vector must have its final size before the list is filled, because the report callback
  // ignores positions beyond its end.
  for (const auto& m : materials) _materialsMet.push_back(EggStock(m.index_1) + EggStock(m.index_2) >= m.needCnt);
  engine::Ref<UIPopup_PetIncubationInfo> self(this);
  std::vector<UILoopScrollRect::Row> rows;
  for (size_t i = 0; i < materials.size(); ++i) {
    // Holds the egg it was made for: a report from a cell of an earlier choice no longer matches
    // _curEggIdx and is dropped, so it cannot overwrite the new egg's result.
    std::function<void(bool)> met = [self, eggIdx, i](bool enough) {
      if (!self || self->_curEggIdx != eggIdx || i >= self->_materialsMet.size()) return;
      self->_materialsMet[i] = enough;
      self->RefreshRegistrationLook();
    };
    // The order and types follow what UISlot_PetHatchMaterial::Setup parses: two item indexes, the
    // count and the callback.
    rows.push_back(UILoopScrollRect::Row{materials[i].index_1, materials[i].index_2, materials[i].needCnt, met});
  }
  if (_scrollRect) _scrollRect->InitItemSetupArguments(rows, 0);
  // Needed even though the cells report by themselves: an egg without materials has no cell to
  // trigger the update.
  RefreshRegistrationLook();
  EggShow(_btnProbability.Get(), true);
}

// Checks materials, egg count and incubation row first, then currency, so a player short of both
// sees the material message. Currency is read again at the press, while materials rely on the flag
// kept by RefreshRegistrationLook.
void UIPopup_PetIncubationInfo::OnClickRegistration() {
  auto row = detail::Row(TableManager::petIncubationTable(), _incubationIdx, EggVariable(_curEggIdx));
  // The button only dims for an egg not held, and stays pressable.
  if (!_isHaveMaterial || _curEggHaveCnt < 1 || !row) {
    EggMessage("ERRMSG_INCUBATION_NOT_ENOUGH_MATERIAL");
    return;
  }
  DataManager* dm = DataManager::inst();
  if (!dm || dm->GetCurrencyCount(row->REQUIRE_CURRENCY_TYPE_01) < row->REQUIRE_CURRENCY_VALUE_01) {
    EggMessage("ERRMSG_HAVE_NOT_VIS");
    return;
  }
  // Everything the reply needs is copied before the popup closes. The reply handler captures these
  // values and not the popup, which may be closed or opened for another incubator by then.
  const int64_t incubation = _incubationIdx;
  const int64_t egg = _curEggIdx;
  const int64_t seconds = row->REQUIRE_TIME / 1000;
  OnHatch done = _onHatchFunc;
  UIManager::CloseWindow<UIPopup_PetIncubationInfo>(false);
  // The request goes through the pet panel; if that window does not exist, the popup has closed
  // and nothing is sent.
  auto* panel = UIManager::GetWindow<UIPanel_PetMain>();
  if (!panel) return;
  panel->SendPkt_PetEggRegistration(incubation, egg, [incubation, egg, seconds, done] {
    DataManager* d = DataManager::inst();
    if (!d) return;
    // The reply carries no end: the client's clock starts the countdown.
    const auto now = (runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) / 10'000'000;
    // Ticks are 100 nanoseconds, so dividing by ten million gives Unix seconds. With now at 1000
    // and 5400 seconds of incubation, the stored end is 6400.
    d->PetData().AddPetEggHatching(cPetData::cPetIncubationData(incubation, egg, static_cast<double>(now + seconds)));
    // Called after the entry is stored, so the caller already finds the new egg in the pet data.
    if (done) done(egg);
  });
}

// Follows the egg to its incubation row, from there to the result box and to that box's item,
// which the probability popup receives. If any link is missing, no window opens.
void UIPopup_PetIncubationInfo::OnClickProbability() {
  if (_curEggIdx <= 0 || !detail::Row(TableManager::itemBasicTable(), _curEggIdx)) return;
  // Looks up incubation index 1, whichever incubator the popup was opened for.
  auto row = detail::Row(TableManager::petIncubationTable(), int64_t{1}, EggVariable(_curEggIdx));
  if (!row) return;
  const int64_t box = detail::BoxItemOfRandomBox(row->RESULT_INDEX);
  auto item = box ? detail::Row(TableManager::itemBasicTable(), box) : nullptr;
  if (item) UIManager::OpenWindow<UIPopup_CashShop_Probability>(engine::AnyList{item});
}

void RegisterPetIncubationInfoTemplates() {
  const auto cell = [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({100.0f, 100.0f});
    // A layout group sizes its children from these preferred values, so they repeat the size set
    // on the rect.
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    le->preferredWidth = 100.0f;
    le->preferredHeight = 100.0f;
  };
  engine::Templates::RegisterDefault<UISlot_PetEggInfo>(cell, &RowMarksLetTapsThrough<UISlot_PetEggInfo>);
  engine::Templates::RegisterDefault<UISlot_PetHatchMaterial>(cell);
  RegisterWindowTemplate<UIPopup_PetIncubationInfo>([](engine::TemplateContext&, UIPopup_PetIncubationInfo& p) {
    const auto place = [](engine::Component* c, float x, float y, float w, float h) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
      }
    };
    // Both lists use the same 600 by 120 that DeclareFields passes to LoopListField; keep them in
    // step.
    place(p._eggItems.Get(), 0.0f, 150.0f, 600.0f, 120.0f);
    place(p._scrollRect.Get(), 0.0f, -50.0f, 600.0f, 120.0f);
    place(p._btnRegistration.Get(), 100.0f, -220.0f, 160.0f, 60.0f);
    place(p._btnClose.Get(), 300.0f, 260.0f, 60.0f, 60.0f);
    place(p._btnProbability.Get(), -100.0f, -220.0f, 160.0f, 60.0f);
  });
}

}  // namespace VORN
