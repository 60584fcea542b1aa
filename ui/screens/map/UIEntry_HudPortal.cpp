/*
 * Fills a scrolling list with one row per point of a map and keeps it in step with the map picture
 * through events. UIEntry_HudPortal::Setup unpacks its arguments, UpdateItems looks up and orders
 * the points, and SetupItemHud hands each one to a pooled Item_Hud_Portal. A row holds the same
 * shared PortalInfo as the map data, so a tapped icon finds its row by pointer. Choices leave
 * through the PortalSelectAct callback, both from the user's press and from a key selected during
 * setup. Rows are reused from map to map, so each Setup must overwrite what the last one left.
 */
#include "ui/screens/map/UIEntry_HudPortal.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cGadgetResourceTable.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "ui/screens/map/ZoneMapRules.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace point_list_types {
VORN_REGISTER_TYPE(Item_Hud_Portal)
VORN_REGISTER_TYPE(UIEntry_HudPortal)
}  // namespace point_list_types

namespace {

constexpr const char* kMapMarkAtlas = "UIAtlas_Content_MapMark";
constexpr const char* kHudAtlas = "UIAtlas_Common_HUD";

// A point whose gadget has no table row counts as an exchange gadget too; only a row with another
// action type gives false.
bool IsExchangeGadget(const PortalInfo& p) {
  const auto gadget = detail::Row(TableManager::gadgetBasicTable(), p.ObjectIndex);
  return !gadget || gadget->ACTION_TYPE == eGadgetActionType::EXCHANGE;
}

}  // namespace

// ---- A row.

void Item_Hud_Portal::DeclareFields(engine::WidgetFields<Item_Hud_Portal>& f) {
  // The strings are child paths in the row's template, so a renamed child must be renamed here as
  // well.
  f.Field("PortalIcon", &Item_Hud_Portal::PortalIcon);
  f.Field("PortalName", &Item_Hud_Portal::PortalName);
  f.Field("Btn_ChangeWorld", &Item_Hud_Portal::Btn_ChangeWorld);
}

void Item_Hud_Portal::Awake() {
  Arvelin::UISlot::Awake();
  BindToggle();
}

void Item_Hud_Portal::BindToggle() {
  // The toggle on the row object; a template adds it after the row.
  if (_toggleBound) return;
  // With no toggle found yet, _toggleBound stays false, so the call from Setup can try again. Once
  // bound, the flag keeps a second listener from calling _selectAct twice per press.
  if (!tgl) tgl = gameObject()->GetComponent<Arvelin::UIToggle>();
  if (!tgl) return;
  _toggleBound = true;
  engine::Ref<Item_Hud_Portal> self(this);
  tgl->onValueChanged().AddListener([self](bool on) {
    // Three conditions mute the press: no callback, no full Setup yet, or a row emptied by
    // ClearSetup. The code's own changes go through SetIsOnWithoutNotify and do not come this way.
    if (self && self->_selectAct && self->_isTglReady && self->_portalInfo) self->_selectAct(*self->_portalInfo, on);
  });
}

engine::Routine Item_Hud_Portal::Start() {
  engine::Ref<Item_Hud_Portal> self(this);
  if (Btn_ChangeWorld)
    Btn_ChangeWorld->onClick().AddListener([self] {
      // The kind is tested at the click, not when the listener is added, because a pooled row may
      // show a portal now and a shop for the next map.
      if (!self || !self->_portalInfo || self->_portalInfo->OrderValue != WorldEntry_PLACE::ICON_PORTAL) return;
      EventManager::inst()->OnZoneMapChangeMapData(self->_portalInfo->DestMapIndex, eSetupScrollType::NONE, 0);
    });
  rx::AddTo(EventManager::OnEventAsObservable<cZoneMapIconClickEvent>(eEventType::ZONEMAP_PORTALICON_CLICK)
                .Subscribe([self](const std::shared_ptr<cZoneMapIconClickEvent>& e) {
                  // Compares pointers, not ObjectIndex: the row answers only when the event
                  // carries the very PortalInfo object it was set up with.
                  if (!self || !e || !e->_portalInfo || e->_portalInfo != self->_portalInfo) return;
                  // Ticked silently and then reported by hand, so _selectAct runs once, and runs
                  // even if the row was already on.
                  if (self->tgl) self->tgl->SetIsOnWithoutNotify(true);
                  if (self->_selectAct) self->_selectAct(*self->_portalInfo, true);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::ZONEMAP_MAPGROUND_CLICK).Subscribe([self](const auto&) {
    // A tap on bare ground only clears the tick; _selectAct is not told.
    if (self && self->tgl && self->tgl->isOn()) self->tgl->SetIsOnWithoutNotify(false);
  }),
            this);
  co_return;
}

// The old point and callback go first, so a call with missing arguments leaves an inert row
// instead of one still tied to its last point. The selection callback may run before this returns,
// so whoever passes it must be ready for that.
void Item_Hud_Portal::Setup(const engine::AnyArgs& args_) {
  _portalInfo = nullptr;
  int64_t key = 0;
  _selectAct = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_portalInfo);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(key);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(_selectAct);
  if (!_portalInfo) return;
  BindToggle();
  // The group is looked up on the parent object, where the list's _contents field builds it, and a
  // row that already has a group keeps it.
  if (tgl && !tgl->group() && ParentTM())
    if (auto* group = ParentTM()->gameObject()->GetComponent<engine::ToggleGroup>()) tgl->SetGroup(group);
  // A reused row may still be ticked for its former point; the silent reset keeps that from
  // reaching the new callback.
  if (tgl) tgl->SetIsOnWithoutNotify(false);
  if (PortalName) PortalName->SetText(TableManager::GetLocalizeString(_portalInfo->PortalName));
  SetData();
  _isTglReady = true;
  // Key 0 means nothing is preselected. With key 501, the row whose ObjectIndex is 501 ticks
  // itself and calls _selectAct at once with true, while the other rows stay off.
  if (key != 0 && key == _portalInfo->ObjectIndex) {
    if (tgl) tgl->SetIsOnWithoutNotify(true);
    if (_selectAct) _selectAct(*_portalInfo, true);
  }
}

// Picks atlas, sprite name and button state by the point's kind, then requests the sprite. Kinds
// that name no atlas use the map mark one.
void Item_Hud_Portal::SetData() {
  if (!_portalInfo) return;
  engine::Ref<Item_Hud_Portal> self(this);
  // Handed to the loader as a callback, so it checks that the row and its image still exist; a
  // null sprite leaves the present icon.
  const auto put = [self](engine::Sprite* sprite) {
    if (self && self->PortalIcon && sprite) self->PortalIcon->SetSprite(sprite);
  };
  bool button = false;
  const char* atlas = kMapMarkAtlas;
  std::string sprite;
  bool assetKey = false;
  switch (_portalInfo->OrderValue) {
    case WorldEntry_PLACE::ICON_QUEST: sprite = "SPR_Icon_MiniMap_Quest"; break;
    case WorldEntry_PLACE::ICON_CONSUME: atlas = kHudAtlas; sprite = "SPR_Btn_Hud_Posion"; break;
    case WorldEntry_PLACE::ICON_EQUIP: atlas = kHudAtlas; sprite = "SPR_Btn_Hud_EquipShop"; break;
    case WorldEntry_PLACE::ICON_SPECIAL: sprite = "SPR_Icon_MiniMap_Shop"; break;
    case WorldEntry_PLACE::ICON_PORTAL:
      sprite = "SPR_Icon_MiniMap_Potal";
      // The button needs both a destination outside the two instance types and the point's own
      // flag: a portal to "INSTANCE_PVE" shows none even with PortalNextIconActive set.
      button = _portalInfo->DestAreaType != "INSTANCE_PVE" && _portalInfo->DestAreaType != "INSTANCE_PVP" &&
               _portalInfo->PortalNextIconActive;
      break;
    case WorldEntry_PLACE::ICON_GADGET_STATUE: {
      // A statue takes two lookups: ObjectIndex finds the memorial row, whose GADGET_INDEX finds
      // the resource row with the icon. A gathering gadget's ObjectIndex is already the resource
      // key.
      const auto memorial = detail::Row(TableManager::gadgetMemorialTable(), _portalInfo->ObjectIndex);
      const auto resource = memorial ? detail::Row(TableManager::gadgetResourceTable(), memorial->GADGET_INDEX) : nullptr;
      if (resource) sprite = resource->ICON_MINIMAP_ASSETKEY.str();
      // Tells the loader that the string is an asset key from the table, not a sprite name like
      // the literals above.
      assetKey = true;
      break;
    }
    case WorldEntry_PLACE::ICON_GADGET_GATHER: {
      const auto resource = detail::Row(TableManager::gadgetResourceTable(), _portalInfo->ObjectIndex);
      if (resource) sprite = resource->ICON_MINIMAP_ASSETKEY.str();
      assetKey = true;
      break;
    }
    case WorldEntry_PLACE::ICON_WAYPOINT: sprite = "SPR_Icon_MiniMap_Waypoint"; break;
    case WorldEntry_PLACE::ICON_WARP: atlas = kHudAtlas; sprite = "SPR_Btn_Hud_Expedition"; break;
    default:
      return;  // the icon and the button stay
  }
  if (Btn_ChangeWorld) Btn_ChangeWorld->gameObject()->SetActive(button);
  // The name is still empty when a gadget's table row is missing, and then nothing is requested.
  if (!sprite.empty()) UIManager::LoadAtlasSprite(atlas, sprite, put, assetKey);
}

// Dropping the point is enough to silence the row, since the toggle, the button and the icon event
// all test _portalInfo first.
void Item_Hud_Portal::ClearSetup() {
  _portalInfo = nullptr;
  _listNumber = 0;
}

// ---- The list.

void UIEntry_HudPortal::DeclareFields(engine::WidgetFields<UIEntry_HudPortal>& f) {
  f.Field("_scrollRect", &UIEntry_HudPortal::_scrollRect);
  f.Field("_scrollRect/_contents", &UIEntry_HudPortal::_contents,
          std::function<engine::RectTransform*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                // One row at a time is on: the rows join their parent's group.
                auto* contents = t.Widget<engine::RectTransform>(path);
                BuildTabSet(*contents->gameObject(), {}, std::nullopt, true);
                return contents;
              }));
  f.Field("_scrollRect/_contents/_itemPortal", &UIEntry_HudPortal::_itemPortal,
          std::function<Item_Hud_Portal*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                engine::GameObject* go = t.Child(path);
                auto* toggle = t.Widget<Arvelin::UIToggle>(path);
                auto* row = go->AddComponent<Item_Hud_Portal>();
                row->tgl = toggle;
                // A context rooted at the row object lets the same DeclareFields paths serve here
                // and in the row's own template.
                engine::TemplateContext sub("Item_Hud_Portal", *go);
                engine::WidgetFields<Item_Hud_Portal> fields;
                Item_Hud_Portal::DeclareFields(fields);
                fields.Bind(sub, *row);
                // The template row is copied, never shown itself.
                go->SetActive(false);
                return row;
              }));
}

engine::Routine UIEntry_HudPortal::Start() {
  engine::Ref<UIEntry_HudPortal> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cZoneMapIconClickEvent>(eEventType::ZONEMAP_PORTALICON_CLICK)
                .Subscribe([self](const std::shared_ptr<cZoneMapIconClickEvent>& e) {
                  // A list that is switched off ignores the tap and keeps its scroll position.
                  if (self && self->isActiveAndEnabled() && e && e->_portalInfo) self->ScrollTo(*e->_portalInfo);
                }),
            this);
  co_return;
}

void UIEntry_HudPortal::Setup(const engine::AnyArgs& args_) {
  int64_t key = 0;
  PortalSelectAct act;
  mapIndex = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(mapIndex);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(key);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(act);
  UpdateItems(mapIndex, key, act);
}

void UIEntry_HudPortal::UpdateItems(int64_t mapIndex_, int64_t keyIndex_, const PortalSelectAct& selectAct_) {
  DataManager* dm = DataManager::inst();
  const cZoneMapData::PortalList* places = dm ? dm->ZoneMapData().PortalGroupData().Find(mapIndex_) : nullptr;
  // An unknown map gives an empty list, not an early return, so rows left from the previous map
  // are still cleared and hidden.
  const cZoneMapData::PortalList list = places ? zonemap::PointListOrder(*places, &IsExchangeGadget)
                                               : cZoneMapData::PortalList{};
  // Must be set before ScrollTo, which works out its offset from this count.
  activeItemCount = static_cast<int32_t>(list.size());
  SetupItemHud(list, keyIndex_, selectAct_);
  if (keyIndex_ < 1 || !places) return;
  // Searches the unordered list, which is fine because ScrollTo goes by the point's SlotListNumber
  // and not by its place here. The first match wins.
  for (const auto& p : *places)
    if (p && p->ObjectIndex == keyIndex_) {
      ScrollTo(*p);
      break;
    }
}

// The pool grows and never shrinks. With 5 rows and 3 points, rows 0 to 2 are shown and 3 and 4
// hidden; a later map with 7 points adds two copies.
void UIEntry_HudPortal::SetupItemHud(const cZoneMapData::PortalList& portalList_, int64_t keyIndex_,
                                     const PortalSelectAct& selectAct_) {
  engine::Transform* parent = _contents ? _contents->transform() : transform();
  // Rows are copies of the row's own template.
  const auto* original = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("Item_Hud_Portal"));
  while (original && _usingPortal.size() < portalList_.size()) {
    engine::GameObject* copy = engine::GameObject::Instantiate(original, parent);
    auto* row = copy ? copy->GetComponent<Item_Hud_Portal>() : nullptr;
    // Without this break a template lacking the row component would loop for ever, as the pool
    // would never reach the list's size.
    if (!row) break;
    _usingPortal.emplace_back(row);
  }
  // All rows are emptied before any is filled, because a preselected row calls out during its
  // Setup and no other row may still hold an old point then.
  for (const auto& row : _usingPortal)
    if (row) row->ClearSetup();
  for (size_t i = 0; i < _usingPortal.size(); ++i) {
    Item_Hud_Portal* row = _usingPortal[i].Get();
    if (!row) continue;
    if (i < portalList_.size()) {
      row->gameObject()->SetActive(true);
      PlaceRow(*row, i);
      row->Setup(engine::AnyList{engine::Any(portalList_[i]), engine::Any(keyIndex_), engine::Any(selectAct_)});
    } else {
      row->gameObject()->SetActive(false);
    }
  }
}

void UIEntry_HudPortal::PlaceRow(Item_Hud_Portal& row, size_t at) {
  // One under the other from the list's top, at the pitch the scroll formula
  // counts: rows left at one spot all took the same finger.
  if (auto* rect = engine::RectOf(&row)) {
    // Offsets count from the list's middle: up half its height, down half a row, then one pitch
    // per row. With a height of 600, rows of 60 and a pitch of 64, row 2 would sit at 300 - 30 -
    // 128 = 142.
    rect->SetSizeDelta({zonemap::kPointListWidth, zonemap::kPointRowHeight});
    rect->SetAnchoredPosition({0.0f, zonemap::kPointListHeight * 0.5f - zonemap::kPointRowHeight * 0.5f -
                                         static_cast<float>(at) * zonemap::kPointRowPitch});
  }
  // The destination button at the row's end, clear of the row's own press.
  if (auto* change = engine::RectOf(row.Btn_ChangeWorld.Get())) {
    // A square 8 units smaller than the row's height, centred in the last row-height of the width.
    // For a row 400 by 60 it would be 52 wide at x = 170, ending 4 units short of the edge.
    change->SetSizeDelta({zonemap::kPointRowHeight - 8.0f, zonemap::kPointRowHeight - 8.0f});
    change->SetAnchoredPosition({(zonemap::kPointListWidth - zonemap::kPointRowHeight) * 0.5f, 0.0f});
  }
}

void UIEntry_HudPortal::ScrollTo(const PortalInfo& entry) {
  if (_contents) _contents->SetAnchoredPosition({0.0f, zonemap::PointListScrollY(entry.SlotListNumber, activeItemCount)});
}

}  // namespace VORN

namespace VORN {

void RegisterPointListTemplates() {
  engine::Templates::RegisterDefault<Item_Hud_Portal>({}, [](engine::TemplateContext& t, Item_Hud_Portal& row) {
    // The toggle joins the root when the row already exists, so the row's Awake may have found
    // none; setting tgl lets BindToggle in Setup use it directly.
    row.tgl = t.root().AddComponent<Arvelin::UIToggle>();
  });
}

}  // namespace VORN
