/*
 * Builds a row of main tabs with bars of sub tabs under them, and switches which bar shows.
 * BuildTabRow comes first: it fills the tab list that BuildSubTabBars completes and ShowBarOf
 * reads afterwards. The template supplies at most one bar; BuildSubTabBars makes the others where
 * the item filter table asks for them and takes the bar away from a tab without sub filters, so a
 * null _tglZired then means a plain tab. The same table feeds FillSubFilterOrder, which turns a
 * tab and sub tab into the sub-filter types that pass and their sort order.
 */
#include "ui/screens/items/inventory/SubTabBars.h"

#include <algorithm>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemFilterTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

// Only the icon is declared; TglTap() answers the widget itself while _tglTap is unset.
void UIToggle_InventorySubTap::DeclareFields(engine::WidgetFields<UIToggle_InventorySubTap>& f) {
  f.Field("_imgIcon", &UIToggle_InventorySubTap::_imgIcon);
}

namespace items {

namespace {

constexpr const char* kSubTapTemplate = "UIToggle_InventorySubTap";
constexpr engine::Vector2 kTabCell{70.0f, 50.0f}, kSubTabCell{60.0f, 44.0f};
constexpr float kTabGap = 4.0f;

// A bar under the main tab that holds it, starting below the row's first tab.
void PlaceBar(engine::GameObject* bar, float height) {
  auto* rt = engine::EnsureRectTransform(bar);
  const engine::Transform* holder = bar->transform()->parent();
  const auto* tab = holder ? holder->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  const auto* row = holder && holder->parent() ? holder->parent()->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  // The centre of the row's first cell, measured from the row's centre: a row 350 wide gives -175
  // + 35 = -140.
  const float firstTab = row ? -0.5f * row->rect().width + 0.5f * kTabCell.x : 0.0f;
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta({0.0f, height});
  // The bar hangs under a tab, so that tab's own x is taken off again. Vertically the centres lie
  // half a tab, half a bar and the gap apart: a height of 60 gives -0.5 * (50 + 60) - 4 = -59.
  rt->SetAnchoredPosition({firstTab - (tab ? tab->anchoredPosition().x : 0.0f), -0.5f * (kTabCell.y + height) - kTabGap});
}

engine::GameObject* CloneSubTap(engine::Transform* parent) {
  auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kSubTapTemplate));
  if (!original) return nullptr;
  return engine::GameObject::Instantiate(original, parent);
}

// A bar: a toggle group with its template sub tab.
ZiredToggle* MakeBar(engine::GameObject* go) {
  auto* bar = go->AddComponent<ZiredToggle>();
  // Its sub tabs join the set as they are cloned in.
  BuildTabSet(*go, {}, std::nullopt);
  // This clone becomes sub tab 0. BuildSubTabBars finds it again through TemplateSubTap and adds
  // no sub tabs to a bar that lacks it.
  CloneSubTap(go->transform());
  return bar;
}

// Looks at direct children only and answers the first match, which is the template as long as no
// table sub tab has been added before it.
UIToggle_InventorySubTap* TemplateSubTap(engine::GameObject* bar) {
  for (int i = 0; i < bar->transform()->childCount(); ++i)
    if (auto* tap = bar->transform()->GetChild(i)->gameObject()->GetComponent<UIToggle_InventorySubTap>()) return tap;
  return nullptr;
}

// Null records are dropped here, so callers may dereference every entry. Without a table the
// result is empty and no tab keeps a bar.
std::vector<cItemFilterTable::RecordPtr> FilterRecords() {
  const auto* table = TableManager::itemFilterTable();
  if (!table || !table->Records()) return {};
  return table->FindAll([](const cItemFilterTable::RecordPtr& r) { return r != nullptr; });
}

void AddSubTab(cTapToggle& tab, const tbl::cItemFilterTable_Record& record) {
  engine::GameObject* go = CloneSubTap(tab._tglZired->transform());
  auto* tap = go ? go->GetComponent<UIToggle_InventorySubTap>() : nullptr;
  if (!tap) return;
  // Numbers below 10 get a leading zero to match the asset keys: 3 ends the key in "_03", 12 in
  // "_12".
  const std::string number = record.SUB_FILTER_VALUE < 10 ? runtime::Format("0{0}", {record.SUB_FILTER_VALUE})
                                                         : runtime::Format("{0}", {record.SUB_FILTER_VALUE});
  const std::string key = "UI_ICON_INVENTORY_SUB_FILTER_" + EnumText(record.MAIN_FILTER_TYPE) + "_" + number;
  const auto* assets = TableManager::assetTable();
  std::shared_ptr<tbl::cAssetTable_Record> asset;
  if (assets && assets->Records() && assets->TryGetRecord(key, asset) && asset) {
    // The callback holds a Ref and tests it, since the sub tab may be gone by the time the sprite
    // arrives.
    engine::Ref<Arvelin::UIImage> icon = tap->_imgIcon;
    UIManagerSprites::LoadSprite("UIAtlas_Common_HUD", asset->ASSET_NAME, [icon](engine::Sprite* s) {
      if (icon && s) icon->SetSprite(s);
    });
  } else {
    // A missing icon is only logged; the sub tab still joins the bar, so the indices of those
    // after it do not shift.
    MyDebug::LogError("Not Found Asset Key : " + key);
  }
  tap->SetGroup(tab._tglZired->gameObject()->GetComponent<engine::ToggleGroup>());
  auto* component = tap->gameObject()->AddComponent<ToggleComponent>();
  if (tap->_imgIcon) component->_childUI.emplace_back(tap->_imgIcon.Get());
  tab._tglZired->SetZiredComponent(tap->TglTap(), component);
  tap->transform()->SetLocalScale({1, 1, 1});
  tab._tglSubTaps.emplace_back(tap);
}

}  // namespace

void BuildTabRow(engine::TemplateContext& t, std::vector<cTapToggle>& tabs, int count, int barTab,
                 const std::function<eInventoryFilterType(int32_t)>& filterOf) {
  engine::GameObject* row = t.Child("_tglFilters");
  tabs.clear();
  std::vector<engine::Toggle*> mains;
  for (int j = 0; j < count; ++j) {
    cTapToggle tab;
    const std::string path = "_tglFilters/" + std::to_string(j);
    tab._mainTglTap = t.Widget<Arvelin::UIToggle>(path + "/_mainTglTap");
    mains.push_back(tab._mainTglTap.Get());
    tab._filterType = filterOf(j);
    // A barTab outside 0 to count - 1 builds no bar at all. Otherwise the template must hold a
    // "_tglZired" child under that tab.
    if (j == barTab) {
      engine::GameObject* bar = t.Child(path + "/_tglZired");
      bar->GetComponent<engine::RectTransform>()->SetSizeDelta({0.0f, t.Value("barHeight", 60.0f)});
      tab._tglZired = MakeBar(bar);
    }
    tabs.push_back(std::move(tab));
  }
  BuildTabSet(*row, mains, std::nullopt);
  // The tabs side by side along the top of their host, each bar of sub tabs
  // under the row from its first tab rightwards; a mark only shows.
  auto* rowRect = row->GetComponent<engine::RectTransform>();
  rowRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rowRect->SetSizeDelta({kTabCell.x * static_cast<float>(count), kTabCell.y});
  // The row's centre sits 0.5 * 50 + 4 = 29 below the host's top edge, which leaves the 4 unit gap
  // above the tabs.
  rowRect->SetAnchoredPosition({0.0f, -0.5f * kTabCell.y - kTabGap});
  LayOutPartsInRow(row->transform(), kTabCell, kTabGap, eRowStart::Centred);
  // Has to follow the row's sizing and layout, because PlaceBar reads the row's width and the
  // tab's position.
  for (const auto& tab : tabs)
    if (tab._tglZired) PlaceBar(tab._tglZired->gameObject(), t.Value("barHeight", 60.0f));
  LetTapsThroughMarks(row->transform());
}

float BuildSubTabBars(std::vector<cTapToggle>& tabs, const SubTabRules& rules) {
  // Kept apart from the tabs: the loop may clear the owning tab's reference, while this bar's
  // height and parent still serve the bars made for later tabs. With no bar found, none are made
  // and the height stays 0.
  ZiredToggle* found = nullptr;
  for (const auto& tab : tabs)
    if (tab._tglZired) {
      found = tab._tglZired.Get();
      break;
    }
  float height = 0.0f;
  if (found)
    if (auto* rt = found->gameObject()->GetComponent<engine::RectTransform>()) height = rt->rect().height;
  const auto records = FilterRecords();
  for (int32_t j = 0; j < static_cast<int32_t>(tabs.size()); ++j) {
    cTapToggle& tab = tabs[j];
    const eInventoryFilterType barType = rules.barType(j);
    const bool hasSub = std::any_of(records.begin(), records.end(), [barType](const auto& r) {
      return r->MAIN_FILTER_TYPE == barType && r->SUB_FILTER_VALUE == 1;
    });
    if (!hasSub) {
      // A bar without sub filters stays off.
      if (tab._tglZired) tab._tglZired->gameObject()->SetActive(false);
      // Cleared as well as hidden, so that ShowBarOf treats the tab as one without a bar.
      tab._tglZired = nullptr;
      continue;
    }
    if (!tab._tglZired && found && tab._mainTglTap) {
      engine::GameObject* go = engine::GameObject::Create("_tglZired");
      // A made bar hangs beside the found one, not under tab j. PlaceBar reckons from that shared
      // parent, so the bars all start below the row's first tab.
      go->transform()->SetParent(found->transform()->parent(), false);
      engine::EnsureRectTransform(go);
      go->transform()->SetLocalScale({1, 1, 1});
      PlaceBar(go, height);
      tab._tglZired = MakeBar(go);
    }
    if (!tab._tglZired) continue;
    UIToggle_InventorySubTap* first = TemplateSubTap(tab._tglZired->gameObject());
    if (!first) continue;
    first->transform()->SetLocalScale({1, 1, 1});
    tab._tglSubTaps.clear();
    // The template goes in first, so sub tabs from the table take the indices from 1 upwards.
    // Callers pass that index on as the sub-filter number, which relies on the table's numbers
    // running 1, 2, 3 and so on.
    tab._tglSubTaps.emplace_back(first);
    first->SetGroup(tab._tglZired->gameObject()->GetComponent<engine::ToggleGroup>());
    // The first run of the type's records in table order, one sub tab per
    // rising sub-filter number.
    const eInventoryFilterType type = rules.recordType(j);
    bool inRun = false;
    int32_t taken = 0;
    for (const auto& r : records) {
      if (r->MAIN_FILTER_TYPE != type) {
        if (inRun) break;
        continue;
      }
      inRun = true;
      // Skips repeats of a number already taken. Numbers 1, 1, 2, 2, 3 make three sub tabs: the
      // second 1 is below 2, and the second 2 is below 3.
      if (r->SUB_FILTER_VALUE < taken + 1) continue;
      ++taken;
      AddSubTab(tab, *r);
    }
    LayOutPartsInRow(tab._tglZired->transform(), kSubTabCell, kTabGap, eRowStart::First);
    if (rules.onSubTab)
      for (size_t k = 0; k < tab._tglSubTaps.size(); ++k) {
        const int32_t sub = static_cast<int32_t>(k);
        // The callback is copied into each listener, because `rules` may be a temporary that ends
        // with this call. A sub tab going off is ignored; the one going on reports the change.
        tab._tglSubTaps[k]->TglTap()->onValueChanged().AddListener([on = rules.onSubTab, j, sub](bool isOn) {
          if (isOn) on(j, sub);
        });
      }
    tab._tglZired->gameObject()->SetActive(false);
  }
  return height;
}

Arvelin::UIToggle* ShowBarOf(std::vector<cTapToggle>& tabs, int32_t tab) {
  for (auto& t : tabs)
    if (t._tglZired) t._tglZired->gameObject()->SetActive(false);
  if (tab < 0 || tab >= static_cast<int32_t>(tabs.size())) return nullptr;
  cTapToggle& chosen = tabs[tab];
  if (!chosen._tglZired || chosen._tglSubTaps.empty()) return nullptr;
  chosen._tglZired->gameObject()->SetActive(true);
  // Only handed back, not switched on: the caller decides whether turning it on should notify.
  return chosen._tglSubTaps[0]->TglTap();
}

void FillSubFilterOrder(runtime::Dictionary<eInventorySubFilterType, int32_t>& order, eInventoryFilterType filter,
                        int32_t subTab) {
  // Cleared before the table is checked, so a missing table leaves an order that lets no item
  // pass.
  order.Clear();
  const auto* table = TableManager::itemFilterTable();
  if (!table || !table->Records()) return;
  // When several records share a sub-filter type, the first one sets its order value and the rest
  // are ignored.
  for (const auto& r : table->FindAll([&](const cItemFilterTable::RecordPtr& r) {
         return r && r->MAIN_FILTER_TYPE == filter && (subTab == 0 || r->SUB_FILTER_VALUE == subTab);
       }))
    if (!order.ContainsKey(r->SUB_FILTER_TYPE)) order.Add(r->SUB_FILTER_TYPE, r->ITEM_ORDER_VALUE);
}

// The top edge's offset is negative when it lies below the anchor, so an offsetMax y of -120 reads
// as 120. SetTopOffset negates it back and leaves x alone.
float TopOffset(const engine::RectTransform* area) { return area ? -area->offsetMax().y : 0.0f; }

void SetTopOffset(engine::RectTransform* area, float offset) {
  if (area) area->SetOffsetMax({area->offsetMax().x, -offset});
}

}  // namespace items
}  // namespace VORN
