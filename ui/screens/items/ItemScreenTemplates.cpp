// The templates of the item tooltip, the inventory window and the cells and
// tabs they clone, registered at the client's boot.
#include <initializer_list>
#include <utility>

#include "engine/GameObject.h"

#include "engine/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "ui/screens/items/choicebox/UIPopup_ChoiceBox.h"
#include "ui/screens/items/inventory/UIPopup_Decomposition.h"
#include "ui/screens/items/search/UIPopup_Item_Search.h"
#include "ui/screens/items/inventory/UIPopup_ExtensionInventorySlot.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace VORN {

void items::PanelMessage(std::string_view key) {
  Utils::Popups().OpenKeyedMessagePanel(key, TableManager::GetLocalizeString(key, {}), std::nullopt);
}

namespace {

// The action buttons in one row at the foot of the pane, clear of the
// groups above them, so a tap lands on the button it is meant for.
void LayOutButtons(UIEntry_ItemTooltipGroupBtn& group) {
  constexpr float kWidth = 72.0f, kHeight = 48.0f, kGap = 8.0f;
  if (auto* rt = group.gameObject()->GetComponent<engine::RectTransform>()) {
    rt->SetAnchoredPosition({0.0f, -310.0f});
    rt->SetSizeDelta({5 * (kWidth + kGap), kHeight});
  }
  const Arvelin::UIButton* row[] = {group._btnSell.Get(), group._btnRefine.Get(), group._btnEnchant.Get(),
                                    group._btnDelete.Get(), group._btnApply.Get()};
  float x = -2 * (kWidth + kGap);
  for (const Arvelin::UIButton* b : row) {
    if (auto* rt = b ? b->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
      rt->SetAnchoredPosition({x, 0.0f});
      rt->SetSizeDelta({kWidth, kHeight});
    }
    x += kWidth + kGap;
  }
}

UIEntry_ItemTooltip_New* BuildPane(engine::TemplateContext& t, const std::string& path, bool isCompare) {
  auto* pane = t.Widget<UIEntry_ItemTooltip_New>(path);
  pane->_isComparePopup = isCompare;
  const engine::Vector2 size{t.Value("paneWidth", 400.0f), t.Value("paneHeight", 700.0f)};
  if (auto* rt = pane->gameObject()->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(size);
  pane->_groupBasic = t.Widget<UIEntry_ItemTooltipGroupBasic>(path + "/_groupBasic");
  // The grade area takes the width of its text.
  t.Child(path + "/_groupBasic/_rtmAreaGrade")->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  auto* info = t.Child(path + "/_groupInfo")->AddComponent<UIEntry_ItemTooltipGroupInfo>();
  const auto lines = [&](const std::string& name, int count, std::vector<engine::Ref<UISlot_ItemOption>>& out) {
    for (int i = 0; i < count; ++i) {
      const std::string at = path + "/_groupInfo/" + name + "/" + std::to_string(i);
      auto* line = t.Child(at)->AddComponent<UISlot_ItemOption>();
      line->_imgDot = t.Widget<Arvelin::UIImage>(at + "/_imgDot");
      line->_txtItemOption = t.Widget<Arvelin::UITextTMP>(at + "/_txtItemOption");
      line->_btnUpgradeInfo = t.Widget<Arvelin::UIButton>(at + "/_btnUpgradeInfo");
      out.emplace_back(line);
    }
  };
  lines("_slotBasicOptions", t.Value("basicLines", 6), info->_slotBasicOptions);
  lines("_slotUpgradeOptions", t.Value("upgradeLines", 5), info->_slotUpgradeOptions);
  lines("_slotEnchantOptions", t.Value("enchantLines", 4), info->_slotEnchantOptions);
  for (int i = 0; i < 2; ++i) {
    const std::string at = path + "/_groupInfo/_slotArtifactOptions/" + std::to_string(i);
    auto* line = t.Child(at)->AddComponent<UISlot_ItemArtifactOption>();
    line->_imgCharIcon = t.Widget<Arvelin::UIImage>(at + "/_imgCharIcon");
    line->_imgCharSkillIcon = t.Widget<Arvelin::UIImage>(at + "/_imgCharSkillIcon");
    line->_txtCharSkillName = t.Widget<Arvelin::UITextTMP>(at + "/_txtCharSkillName");
    line->_txtSkillOption = t.Widget<Arvelin::UITextTMP>(at + "/_txtSkillOption");
    info->_slotArtifactOptions.emplace_back(line);
  }
  pane->_groupInfo = info;
  pane->_groupRestriction = t.Widget<UIEntry_ItemTooltipGroupRestriction>(path + "/_groupRestriction");
  pane->_groupBtn = t.Widget<UIEntry_ItemTooltipGroupBtn>(path + "/_groupBtn");
  LayOutButtons(*pane->_groupBtn);
  // Built hidden: the item a pane shows decides which of them show, and binds them.
  for (auto* b : {pane->_groupBtn->_btnRefine.Get(), pane->_groupBtn->_btnEnchant.Get(), pane->_groupBtn->_btnApply.Get(),
                  pane->_groupBtn->_btnDelete.Get()})
    if (b) b->gameObject()->SetActive(false);
  pane->_periodEndTime = t.Widget<UIItemPeriodEndTime>(path + "/_periodEndTime");
  pane->_itemDescription = t.Widget<UIEntry_ItemTooltipDescription>(path + "/_itemDescription");
  pane->_groupAuctionPriceInfo = t.Child(path + "/_groupAuctionPriceInfo");
  // The pane's close in its top corner, over the groups: at the pane's centre
  // the set-effect text took its press.
  if (auto* close = engine::RectOf(pane->_closeBtn.Get())) {
    constexpr float kClose = 48.0f;
    close->SetSizeDelta({kClose, kClose});
    close->SetAnchoredPosition({(size.x - kClose) * 0.5f, (size.y - kClose) * 0.5f});
    pane->_closeBtn->transform()->SetAsLastSibling();
  }
  return pane;
}

// The groups of a tooltip pane in bands from its top down to the buttons at
// its foot, and its description and sub tooltip boxes beside it on `side`
// (1 right, -1 left), away from the other pane, so that none covers another.
void LayOutTooltipPane(UIEntry_ItemTooltip_New& pane, float side) {
  const auto band = [](engine::Component* group, engine::Vector2 at, engine::Vector2 size) {
    if (!group) return;
    PlaceInParent(group->transform(), at, size);
    LayOutPartsInCell(group->transform());
    LetTapsThroughMarks(group->transform());
  };
  // The head by hand: the icon on the left with its own button filling it,
  // the name beside it in the room it scrolls in, the lock under the icon.
  if (UIEntry_ItemTooltipGroupBasic* basic = pane._groupBasic.Get()) {
    PlaceInParent(basic->transform(), {-24.0f, 270.0f}, {340.0f, 140.0f});
    LetTapsThroughMarks(basic->transform());
    if (basic->_itemIcon) {
      PlaceInParent(basic->_itemIcon->transform(), {-120.0f, 20.0f}, {80.0f, 80.0f});
      basic->_itemIcon->transform()->SetAsLastSibling();
    }
    if (basic->_entryItemName) PlaceInParent(basic->_entryItemName->transform(), {50.0f, 40.0f}, {240.0f, 40.0f});
    if (basic->_entryLock) PlaceInParent(basic->_entryLock->transform(), {-120.0f, -45.0f}, {40.0f, 40.0f});
  }
  band(pane._periodEndTime.Get(), {0.0f, 185.0f}, {380.0f, 24.0f});
  band(pane._groupInfo.Get(), {0.0f, 40.0f}, {380.0f, 260.0f});
  band(pane._groupSoket.Get(), {0.0f, -110.0f}, {380.0f, 40.0f});
  // The auction group takes the restriction group's place in its mode.
  if (pane._groupAuction) {
    PlaceInParent(pane._groupAuction->transform(), {0.0f, -200.0f}, {380.0f, 110.0f});
    LetTapsThroughMarks(pane._groupAuction->transform());
  }
  if (auto* restriction = pane._groupRestriction.Get()) {
    PlaceInParent(restriction->transform(), {0.0f, -200.0f}, {380.0f, 110.0f});
    LetTapsThroughMarks(restriction->transform());
    if (restriction->_btnItemSetEffect) PlaceInParent(restriction->_btnItemSetEffect->transform(), {0.0f, 30.0f}, {200.0f, 36.0f});
    if (auto* links = restriction->_btnDropInfo ? restriction->_btnDropInfo->transform()->parent() : nullptr) {
      PlaceInParent(links, {0.0f, -25.0f}, {380.0f, 40.0f});
      LayOutPartsInRow(links, {48.0f, 40.0f}, 4.0f, eRowStart::Centred);
    }
  }
  // The boxes a pane's links open, each with its close in its top corner.
  const auto box = [side](engine::Component* entry, engine::Component* close, float y, engine::Vector2 size) {
    if (!entry) return;
    PlaceInParent(entry->transform(), {side * 310.0f, y}, size);
    LetTapsThroughMarks(entry->transform());
    if (close) {
      PlaceInParent(close->transform(), {(size.x - 40.0f) * 0.5f, (size.y - 40.0f) * 0.5f}, {40.0f, 40.0f});
      close->transform()->SetAsLastSibling();
    }
  };
  if (auto* d = pane._itemDescription.Get()) box(d, d->_btnClose.Get(), 120.0f, {200.0f, 220.0f});
  if (auto* s = pane._setItemTooltip.Get()) box(s, s->_btnClose.Get(), -150.0f, {200.0f, 280.0f});
}

void RegisterSubTap() {
  engine::Templates::Register<UIToggle_InventorySubTap>([](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root());
    auto* image = t.root().AddComponent<engine::Image>();
    auto* tap = t.root().AddComponent<UIToggle_InventorySubTap>();
    tap->SetTargetGraphic(image);
    tap->SetGraphic(t.Child("Checkmark")->AddComponent<engine::Image>());
    tap->_tglTap = tap;
    tap->_imgIcon = t.Widget<Arvelin::UIImage>("_imgIcon");
    LetTapsThroughMarks(t.root().transform());
  });
}

}  // namespace

UIEntry_ItemTooltip_New* BuildItemTooltipPane(engine::TemplateContext& t, const std::string& path) {
  return BuildPane(t, path, false);
}

void RegisterItemScreenTemplates() {
  // By name at boot, not statically: test programs keep stand-ins of these
  // names for the widgets that open them.
  engine::TypeRegistry::Register<UIPopup_ItemTooltip_New>();
  engine::TypeRegistry::Register<UIPopup_InventoryMain_New>();
  RegisterDecompositionTemplates();
  RegisterExtensionInventorySlotTemplate();
  RegisterChoiceBoxTemplates();
  RegisterWhereToObtainTemplates();
  RegisterSetItemTooltipTemplates();
  RegisterSubTap();
  RegisterWindowTemplate<UIPopup_ItemTooltip_New>([](engine::TemplateContext& t, UIPopup_ItemTooltip_New& w) {
    // Behind the panes and over the whole screen: a tap beside them closes.
    if (auto* rt = w._backgroundBtn ? w._backgroundBtn->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
      rt->StretchToParent();
      w._backgroundBtn->transform()->SetAsFirstSibling();
    }
    w._info = BuildPane(t, "_info", false);
    w._compareInfo = BuildPane(t, "_compareInfo", true);
    // The panes side by side as a compare shows them, the compare pane on the
    // left; each opening then moves the main pane across by its mode.
    for (auto [pane, x] : {std::pair{w._info.Get(), 220.0f}, std::pair{w._compareInfo.Get(), -220.0f}})
      if (auto* rect = engine::RectOf(pane)) {
        PlaceInParent(pane->transform(), {x, 0.0f}, rect->rect().size());
        LayOutTooltipPane(*pane, x > 0.0f ? 1.0f : -1.0f);
      }
    // The swap button under the main pane's boxes, where it shows beside the compare.
    if (w._btnEquipChange) {
      PlaceInParent(w._btnEquipChange->transform(), {530.0f, -330.0f}, {180.0f, 40.0f});
      w._btnEquipChange->transform()->SetAsLastSibling();
    }
  });
  RegisterWindowTemplate<UIPopup_InventoryMain_New>([](engine::TemplateContext& t, UIPopup_InventoryMain_New& w) {
    engine::GameObject* listGo = t.Child("_groupList");
    auto* list = listGo->AddComponent<UIEntry_InventoryGroupList>();
    engine::TemplateContext sub(std::string(UIEntry_InventoryGroupList::StaticType().name), *listGo);
    UIEntry_InventoryGroupList::BuildTemplate(sub, *list);
    w._groupList = list;
    w._decompositionRect = listGo->GetComponent<engine::RectTransform>();
    // The list block over the window's right half, under its own buttons;
    // each mode sets its bottom.
    w._decompositionRect->SetAnchors({0.5f, 0.0f}, {1.0f, 1.0f});
    w._decompositionRect->SetOffsetMax({-10.0f, -60.0f});
    w._decompositionRect->SetOffsetMin({0.0f, 0.0f});
    w._groupWeapon = BuildInventoryGroupWeaponAt(t, "_groupWeapon");
    // The pane over the left half, clear of the list block and of the panes'
    // row under it.
    PlaceInParent(w._groupWeapon->transform(), {-320.0f, 10.0f}, {600.0f, 540.0f});
    w._quickSlot = BuildInventoryQuickSlotAt(t, "_quickSlot");
    w._groupInven = t.Widget<UIEntry_InventoryGroupInven>("_groupInven");
    w._groupDecomposition = t.Widget<UIEntry_InventoryGroupDecomposition>("_groupDecomposition");
    // The window's own buttons in the top corner, above the list and panes.
    const auto corner = [](const engine::Ref<Arvelin::UIButton>& b, float x) {
      if (auto* rt = b ? b->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
        rt->SetAnchoredPosition({x, 320.0f});
        rt->SetSizeDelta({64.0f, 64.0f});
        b->transform()->SetAsLastSibling();
      }
    };
    corner(w._btnClose, 600.0f);
    corner(w._btnWeaponHidOn, 520.0f);
    corner(w._btnWeaponHidOff, 520.0f);
    // The panes' buttons and capacity counts side by side under the left
    // half, clear of the list block, each where a finger finds it.
    for (engine::Component* pane : std::initializer_list<engine::Component*>{w._groupInven.Get(), w._groupDecomposition.Get()})
      if (pane) {
        PlaceInParent(pane->transform(), {-320.0f, -320.0f}, {600.0f, 50.0f});
        LayOutPartsInRow(pane->transform(), {100.0f, 40.0f}, 6.0f, eRowStart::Centred);
      }
  });
}

}  // namespace VORN
