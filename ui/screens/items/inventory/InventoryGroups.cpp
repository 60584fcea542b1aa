/*
 * Runs the three side parts of the inventory window: the pane with a hero's worn items, the
 * command bar under the bag, and the bar shown while items are chosen for decomposition. In each
 * part Awake binds buttons and listeners once, while Setup brings the data and callbacks from an
 * untyped argument list and may replace them later. The equipment pane keeps one current hero, and
 * its switches, events and Setup all end in Refresh, which redraws the places from that hero. The
 * command bar turns the plans of AutoEquip into requests and flips its equip button between
 * putting on and taking off in their callbacks.
 */
#include "ui/screens/items/inventory/InventoryGroups.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "state/cItemData.h"
#include "state/StateServices.h"
#include "state/cUserPawnData.h"
#include "state/cCostumeData.h"
#include "shell/EventManager.h"
#include "ui/screens/items/inventory/AutoEquip.h"
#include "ui/framework/UIManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "shell/Utils.h"
#include "shell/PopupServices.h"
#include "framework/MyDebug.h"
#include "framework/BaseAssetManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"

namespace VORN {

namespace {

using items::ArgOr;
using items::PanelMessage;

// An unassigned button is skipped, so a template may leave one out without the Awake methods
// failing.
void BindButton(const engine::Ref<Arvelin::UIButton>& button, std::function<void()> action) {
  if (button) Arvelin::Extensions::SetEvent(button.Get(), std::move(action));
}

}  // namespace

// ---- Equipment pane.

void UIEntry_InventoryGroupWeapon::DeclareFields(engine::WidgetFields<UIEntry_InventoryGroupWeapon>& f) {
  f.Field("_btnActiveBackCostume", &UIEntry_InventoryGroupWeapon::_btnActiveBackCostume);
  f.Field("_btnInActiveBackCostume", &UIEntry_InventoryGroupWeapon::_btnInActiveBackCostume);
  f.Field("_btnGoCharactermanager", &UIEntry_InventoryGroupWeapon::_btnGoCharactermanager);
  f.Field("_tglCharacters", &UIEntry_InventoryGroupWeapon::_tglCharacters);
  // One hero of the team is shown at a time.
  TabSetField(f, "_tglCharacters", &UIEntry_InventoryGroupWeapon::_tabSet, 3, 0);
  f.Field("_imgTglCharacters", &UIEntry_InventoryGroupWeapon::_imgTglCharacters);
  f.Field("_imgCurWeaponCharacter", &UIEntry_InventoryGroupWeapon::_imgCurWeaponCharacter);
}

// The net enum is numbered one higher than the place index: place 0 gives net value 1, and place 5
// gives 6. A negative index, or one from Max up, gives NONE instead of an undefined slot.
eNetEquipType UIEntry_InventoryGroupWeapon::GetNetEquipType(eEquipType equipType) {
  const auto v = static_cast<int32_t>(equipType);
  return v >= 0 && v < static_cast<int32_t>(eEquipType::Max) ? static_cast<eNetEquipType>(v + 1) : eNetEquipType::NONE;
}

// The handlers hold an engine Ref to the pane and test it before use, since events and clicks may
// arrive after the pane is gone. The subscriptions are kept in `_subscriptions` so that OnDestroy
// can end them.
void UIEntry_InventoryGroupWeapon::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_InventoryGroupWeapon> self(this);
  _subscriptions.push_back(EventManager::OnEventAsObservable<cUserCharEquipDataEvent>(
                               eEventType::USER_CHARACTER_EQUIP_DATA_UPDATE)
                               .Subscribe([self](const std::shared_ptr<cUserCharEquipDataEvent>& e) {
                                 // Changes of another hero and of a hidden pane are ignored. A
                                 // refresh from here passes no selection, so the redraw clears the
                                 // selected marks.
                                 if (self && e && self->IsShow() && self->_charInfo &&
                                     e->_charUid == self->_charInfo->Uid())
                                   self->Refresh(nullptr);
                               }));
  _subscriptions.push_back(EventManager::OnEventAsObservable(eEventType::ITEM_REFRESH).Subscribe([self](const auto&) {
    if (self && self->IsShow()) self->Refresh(nullptr);
  }));
  BindButton(_btnGoCharactermanager, [self] {
    if (!self) return;
    const auto tooltip = UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType());
    // The tooltip is closed before the hero screen opens, so that it does not stay open over the
    // new screen.
    if (UIManager::HasOpenWindow(tooltip)) UIManager::CloseWindow(false, tooltip, std::nullopt);
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_CharacterManage_New", Arvelin::UIPanel::StaticType()),
                          engine::AnyList{engine::Any(self->_charInfo), engine::Any(UIEntry_CharacterInfo::TYPE::Equip),
                                          engine::Any(UIEntry_CharacterInfo::eSubOpenType::SkillLevelUp)});
  });
  BindButton(_btnActiveBackCostume, [self] {
    if (self) self->SetBackCostume(false);
  });
  BindButton(_btnInActiveBackCostume, [self] {
    if (self) self->SetBackCostume(true);
  });
  // Switch k stands for team member k, so `k` is captured by value and checked against the team,
  // which may be shorter than the row of switches. Only the switch turning on acts; the one
  // turning off at the same change is ignored. The pane is redrawn first, and the owner's
  // `_tglAction` hears of the new hero last.
  for (size_t k = 0; k < _tglCharacters.size(); ++k) {
    if (!_tglCharacters[k]) continue;
    _tglCharacters[k]->onValueChanged().AddListener([self, k](bool on) {
      if (!self || !on || self->_myTeamList.size() <= k || !self->IsShow()) return;
      auto hero = self->_myTeamList[k];
      if (hero) self->LoadInventoryCharacterImg(hero->TableIndex());
      self->SetCharInfo(hero, nullptr, false);
      if (self->_tglAction) self->_tglAction(hero);
    });
  }
  if (_arcaneSlot) {
    // The arcane place needs a result of exactly 1 and stays hidden without the table. The auto
    // extract button in the command bar tests differently: there only -1 hides it.
    const auto* open = TableManager::contentsOpenTable();
    _arcaneSlot->SetActive(open && open->IsOpenContents(eContentsType::ARCANE) == 1);
  }
}

// Subscriptions end before the hero and callbacks are dropped, so no event reaches a half-cleared
// pane. Clearing the callbacks also releases whatever the owner captured in them.
void UIEntry_InventoryGroupWeapon::OnDestroy() {
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  _charInfo.reset();
  _myTeamList.clear();
  onSelectItem = nullptr;
  _tglAction = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// Takes [mode, hero, select callback, team, switch callback]. The mode and select callback are
// stored before SetCharInfo because its Refresh hands both to the item slots; set later, the slots
// would carry the old ones until the next redraw.
void UIEntry_InventoryGroupWeapon::Setup(const engine::AnyArgs& args_) {
  _mode = ArgOr(args_, 0, eInventoryMode::Tooltip);
  onSelectItem = ArgOr(args_, 2, UISlot_ItemIcon::SelectCallback{});
  SetCharInfo(ArgOr(args_, 1, std::shared_ptr<cCharacterData>{}), nullptr, false);
  // With fewer than four arguments the team, the switches and the picture are left as they were,
  // and only the worn items are redrawn.
  if (!args_ || args_->size() < 4) return;
  if (_imgCurWeaponCharacter && _charInfo) LoadInventoryCharacterImg(_charInfo->TableIndex());
  _myTeamList = ArgOr(args_, 3, std::vector<std::shared_ptr<cCharacterData>>{});
  _tglAction = ArgOr(args_, 4, HeroAction{});
  for (size_t k = 0; k < _tglCharacters.size(); ++k) {
    const bool shown = k < _myTeamList.size();
    // Switch 0 is never hidden here, even for an empty team. With a team of two, switch 1 is shown
    // and switch 2 hidden.
    if (k > 0 && _tglCharacters[k]) _tglCharacters[k]->gameObject()->SetActive(shown);
    if (!shown || !_imgTglCharacters[k] || !_myTeamList[k]) continue;
    // The face may load after this call has returned, so the callback holds its own Ref to the
    // image and skips one that is gone.
    engine::Ref<Arvelin::UIImage> face = _imgTglCharacters[k];
    UIManagerSprites::LoadPCFaceIcon(_myTeamList[k]->TableIndex(), [face](engine::Sprite* s) {
      if (face && s) face->SetSprite(s);
    });
  }
  if (!_charInfo) return;
  for (size_t k = 0; k < _myTeamList.size() && k < _tglCharacters.size(); ++k)
    if (_myTeamList[k] && _myTeamList[k]->TableIndex() == _charInfo->TableIndex()) {
      // Set without notifying: the listener would otherwise load the picture, redraw the items and
      // call `_tglAction` again for the hero that was just set up. Heroes are matched by table
      // index, and a hero outside the team leaves the switches unchanged.
      if (_tglCharacters[k]) _tglCharacters[k]->SetIsOnWithoutNotify(true);
      break;
    }
}

// Makes `hero` the pane's current one and redraws the items. A null hero is allowed: Refresh then
// hides the places, and the steps below are skipped. `selected` is read only during this call and
// not kept.
void UIEntry_InventoryGroupWeapon::SetCharInfo(std::shared_ptr<cCharacterData> hero,
                                               const std::vector<std::shared_ptr<cItemData>>* selected,
                                               bool isChangeLeader) {
  _charInfo = std::move(hero);
  Refresh(selected);
  if (isChangeLeader && _charInfo)
    for (size_t k = 0; k < _myTeamList.size() && k < _tglCharacters.size(); ++k)
      if (_myTeamList[k] && _myTeamList[k]->TableIndex() == _charInfo->TableIndex()) {
        // This one does notify, so the switch's listener brings the picture and `_tglAction`
        // along. The listener calls back into SetCharInfo with isChangeLeader false, which keeps
        // the two from calling each other without end.
        if (_tglCharacters[k]) _tglCharacters[k]->SetIsOn(true);
        break;
      }
  if (_btnActiveBackCostume && _btnInActiveBackCostume && _charInfo)
    if (auto* dm = DataManager::inst()) ShowBackCostumeButtons(dm->CostumeData().GetBackCostumeVisible(_charInfo->Uid()));
}

// Redraws the places from the current hero's worn items. The index in `_slotEquipItems` is the
// eEquipType value, so the array must keep the enum's order. `selected` may be null, which marks
// nothing.
void UIEntry_InventoryGroupWeapon::Refresh(const std::vector<std::shared_ptr<cItemData>>* selected) {
  if (!_charInfo) {
    HideAllEquipItems();
    return;
  }
  for (size_t i = 0; i < _slotEquipItems.size(); ++i) {
    auto* slot = _slotEquipItems[i].Get();
    if (!slot) continue;
    auto item = _charInfo->GetEquippedItem(GetNetEquipType(static_cast<eEquipType>(i)));
    if (item && !item->ItemBasicTableRecord())
      MyDebug::LogError(runtime::Format("itemData Index = {0} : ItemBasicTableRecord == null", {item->Index()}));
    // An item whose table record is missing has been logged above and is treated as an empty
    // place, so the slot is never set up with an item it cannot look up.
    if (!item || !item->ItemBasicTableRecord()) {
      slot->gameObject()->SetActive(false);
      continue;
    }
    // Items are compared by pointer, not by uid, so the selection must hold the same shared
    // objects that the hero returns.
    const bool isSelected = selected && std::find(selected->begin(), selected->end(), item) != selected->end();
    slot->gameObject()->SetActive(true);
    slot->Setup(engine::AnyList{engine::Any(item), engine::Any(_mode), engine::Any(isSelected), engine::Any(_charInfo),
                                engine::Any(onSelectItem)});
  }
  // A layout over the places closes the gaps of the empty ones.
  if (const auto& first = _slotEquipItems[0])
    if (auto* places = first->transform()->parent())
      if (auto* rt = places->gameObject()->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// The shown hero's large picture, by its resource row's image key.
void UIEntry_InventoryGroupWeapon::LoadInventoryCharacterImg(int64_t charIndex) {
  if (!_imgCurWeaponCharacter) return;
  // The load for the previous hero is stopped first; otherwise, on quick switching, a slow older
  // picture could arrive last and replace the right one. If the new hero has no picture row, the
  // sprite already shown stays.
  StopRoutine(_corCharacterImg);
  const auto res = detail::Row(TableManager::characterResourceTable(), charIndex);
  const auto asset = res ? detail::Row(TableManager::assetTable(), res->IMAGE_ASSETKEY.str()) : nullptr;
  if (!asset) {
    MyDebug::LogErrorFormat("LoadInventoryCharacterImg : no picture of hero {0}", {charIndex});
    return;
  }
  engine::Ref<Arvelin::UIImage> picture = _imgCurWeaponCharacter;
  _corCharacterImg = StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(
      asset->ASSET_NAME.str(), [picture](engine::Sprite* sprite) {
        if (picture && sprite) picture->SetSprite(sprite);
      }));
}

namespace {

// The hero's picture behind the pane and showing only; the worn items in a
// grid over it; the team's switches down the right edge and the back costume
// and the way to the hero screen along the bottom, each where a finger finds
// it whatever the pane's size.
void LayOutWeaponPane(UIEntry_InventoryGroupWeapon& pane, engine::GameObject& places) {
  // Both anchors are set to one point, so the size delta is the part's real size and the position
  // counts from that point of the pane. Missing parts are skipped.
  const auto at = [](engine::Component* part, engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size) {
    auto* rt = part ? part->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
  };
  if (Arvelin::UIImage* picture = pane._imgCurWeaponCharacter.Get()) {
    if (auto* rt = picture->gameObject()->GetComponent<engine::RectTransform>()) rt->StretchToParent();
    // The first sibling is drawn first, which puts the picture behind the rest, and without
    // raycasts it does not catch taps meant for the pane.
    picture->transform()->SetAsFirstSibling();
    picture->SetRaycastTarget(false);
  }
  for (size_t k = 0; k < pane._tglCharacters.size(); ++k) {
    // The switches run downwards in steps of 90: -45, -135, -225. At 80 high that leaves 10
    // between them. The face shares the position and is 70 wide, so a rim of 5 of the switch shows
    // around it.
    const engine::Vector2 pos{-45.0f, -45.0f - 90.0f * static_cast<float>(k)};
    at(pane._tglCharacters[k].Get(), {1.0f, 1.0f}, pos, {80.0f, 80.0f});
    at(pane._imgTglCharacters[k].Get(), {1.0f, 1.0f}, pos, {70.0f, 70.0f});
  }
  at(pane._btnActiveBackCostume.Get(), {0.0f, 0.0f}, {45.0f, 35.0f}, {80.0f, 60.0f});
  at(pane._btnInActiveBackCostume.Get(), {0.0f, 0.0f}, {45.0f, 35.0f}, {80.0f, 60.0f});
  // The two are the faces of one switch on one spot: a hero shows its back costume until its setting says not.
  if (pane._btnInActiveBackCostume) pane._btnInActiveBackCostume->gameObject()->SetActive(false);
  at(pane._btnGoCharactermanager.Get(), {1.0f, 0.0f}, {-45.0f, 35.0f}, {80.0f, 60.0f});
  if (pane._arcaneSlot) at(pane._arcaneSlot->transform(), {0.5f, 0.0f}, {0.0f, 35.0f}, {60.0f, 60.0f});
  // The grid's area leaves out the strips used above. With centred pivots the bottom buttons reach
  // from 5 to 65, under the 70 kept free, and the switches reach 85 in from the right edge, within
  // the 100. Changing a button's size or place means checking these offsets too.
  if (auto* rt = places.GetComponent<engine::RectTransform>()) {
    rt->StretchToParent();
    rt->SetOffsetMin({0.0f, 70.0f});
    rt->SetOffsetMax({-100.0f, 0.0f});
  }
  auto* grid = places.GetComponent<engine::GridLayoutGroup>();
  // A grid already on the object is reused, so it is not given a second layout group.
  if (!grid) grid = places.AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {80.0f, 80.0f};
  grid->spacing = {10.0f, 10.0f};
  LetTapsThroughMarks(pane.transform());
}

}  // namespace

// Builds the pane's template. The item places and the arcane place are assigned here by hand, as
// DeclareFields does not list them. Each place is a copy of the UISlot_ItemIcon asset, stored at
// the index Refresh later reads as eEquipType. The layout runs last because it moves the parts
// assigned before it.
UIEntry_InventoryGroupWeapon* BuildInventoryGroupWeaponAt(engine::TemplateContext& t, const std::string& path) {
  auto* weapon = t.Widget<UIEntry_InventoryGroupWeapon>(path);
  for (size_t i = 0; i < weapon->_slotEquipItems.size(); ++i) {
    auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
    engine::GameObject* slot = engine::GameObject::Instantiate(original, t.Child(path + "/_slotEquipItems")->transform());
    slot->SetName("_slotEquipItems/" + std::to_string(i));
    weapon->_slotEquipItems[i] = slot->GetComponent<UISlot_ItemIcon>();
  }
  weapon->_arcaneSlot = t.Child(path + "/_arcaneSlot");
  LayOutWeaponPane(*weapon, *t.Child(path + "/_slotEquipItems"));
  return weapon;
}

void UIEntry_InventoryGroupWeapon::HideAllEquipItems() {
  for (auto& slot : _slotEquipItems)
    if (slot) slot->gameObject()->SetActive(false);
}

// Exactly one of the two faces shows. The "active" button is visible while the costume is shown,
// and a click on it asks for false; the other does the reverse.
void UIEntry_InventoryGroupWeapon::ShowBackCostumeButtons(bool visible) {
  if (_btnActiveBackCostume) _btnActiveBackCostume->gameObject()->SetActive(visible);
  if (_btnInActiveBackCostume) _btnInActiveBackCostume->gameObject()->SetActive(!visible);
}

// Only a hero with a pawn on the map sends anything.
void UIEntry_InventoryGroupWeapon::SetBackCostume(bool visible) {
  ShowBackCostumeButtons(visible);
  auto* dm = DataManager::inst();
  if (!dm || !_charInfo) return;
  IStateWorld* world = dm->Services().world;
  IStateZoneWorld* zone = world ? world->curZoneWorld() : nullptr;
  if (!zone) return;
  for (IStatePlayerPawn* pawn : zone->UserPawns()) {
    // The pawn is found by table index, while the setting and the request use the hero's uid. The
    // loop ends at the first match, so one pawn is changed and one request sent.
    if (!pawn || pawn->TableIndex() != _charInfo->TableIndex()) continue;
    const uint64_t uid = _charInfo->Uid();
    if (visible) {
      dm->CostumeData().SetBackCostumeVisible(uid, true);
      const auto data = dm->GetUserPawnData(uid);
      // Without pawn data the costume index falls back to 0.
      pawn->SetupBackCostume(data ? data->BackCostumeIndex() : 0);
      dm->CostumeData().SendPkt_CharacterBackCostumeVisible(uid, true);
    } else {
      pawn->ClearBackCostume(false);
      dm->CostumeData().SendPkt_CharacterBackCostumeVisible(uid, false);
      dm->CostumeData().SetBackCostumeVisible(uid, false);
    }
    return;
  }
}

// ---- Command bar.

void UIEntry_InventoryGroupInven::DeclareFields(engine::WidgetFields<UIEntry_InventoryGroupInven>& f) {
  f.Field("_btnExtensionInventory", &UIEntry_InventoryGroupInven::_btnExtensionInventory);
  f.Field("_btnDecomposition", &UIEntry_InventoryGroupInven::_btnDecomposition);
  f.Field("_btnAutoEquip", &UIEntry_InventoryGroupInven::_btnAutoEquip);
  f.Field("_btnAutoEquip/_txtAutoEquip", &UIEntry_InventoryGroupInven::_txtAutoEquip);
  f.Field("_btnQuickSlot", &UIEntry_InventoryGroupInven::_btnQuickSlot);
  f.Field("_btnAutoExtractOption", &UIEntry_InventoryGroupInven::_btnAutoExtractOption);
  f.Field("_entryCapacity", &UIEntry_InventoryGroupInven::_entryCapacity);
  f.Field("_btnAutoExtractOption/_animAutoExtract", &UIEntry_InventoryGroupInven::_animAutoExtract);
}

// The three callback buttons look up their action at the moment of the click, not here. Setup can
// therefore come after Awake and run again with other callbacks, and an empty one makes the button
// do nothing.
void UIEntry_InventoryGroupInven::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_InventoryGroupInven> self(this);
  BindButton(_btnExtensionInventory, [] {
    auto* dm = DataManager::inst();
    const auto* values = TableManager::systemValueTable();
    // Without the table or its value the limit is 0, so the capacity is not below it and the click
    // shows the "full" message instead of opening the expansion popup. At exactly the limit the
    // message appears as well.
    const int64_t full = values ? values->TryGetInt64("INVENTORY_FULL_SPACE", 0) : 0;
    if (dm && dm->inventoryData().MaxCapacity < full)
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ExtensionInventorySlot", Arvelin::UIPopup::StaticType()),
                            std::nullopt);
    else
      PanelMessage("ERRMSG_INVEN_SLOT_EXPANSION_FULL_SPACE");
  });
  BindButton(_btnDecomposition, [self] {
    if (self && self->onClick_Decomposition) self->onClick_Decomposition();
  });
  BindButton(_btnAutoEquip, [self] {
    if (self && self->onClick_AutoEquip) self->onClick_AutoEquip();
  });
  BindButton(_btnQuickSlot, [self] {
    if (self && self->onClick_QuickSlot) self->onClick_QuickSlot();
  });
  if (_btnAutoExtractOption) {
    const auto* open = TableManager::contentsOpenTable();
    const bool listed = open && open->IsOpenContents(eContentsType::AUTO_EXTRACT) != -1;
    _btnAutoExtractOption->gameObject()->SetActive(listed);
    BindButton(_btnAutoExtractOption, [] {
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_OptionExtract", Arvelin::UIPopup::StaticType()),
                            std::nullopt);
    });
  }
}

void UIEntry_InventoryGroupInven::OnDestroy() {
  _charInfo.reset();
  onClick_Decomposition = nullptr;
  onClick_QuickSlot = nullptr;
  onClick_AutoEquip = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// Takes [hero, decomposition callback, quick slot callback, button type, equip callback]; the last
// two are optional, and what happens without them differs.
void UIEntry_InventoryGroupInven::Setup(const engine::AnyArgs& args_) {
  const size_t n = args_ ? args_->size() : 0;
  _charInfo = ArgOr(args_, 0, std::shared_ptr<cCharacterData>{});
  onClick_Decomposition = ArgOr(args_, 1, std::function<void()>{});
  onClick_QuickSlot = ArgOr(args_, 2, std::function<void()>{});
  // A shorter list keeps the current type, so setting the bar up again with three arguments does
  // not lose the state reached by the last equip or take-off.
  if (n >= 4) _autoEquipBtnType = ArgOr(args_, 3, eInvenAutoEquipBtnType::NONE);
  engine::Ref<UIEntry_InventoryGroupInven> self(this);
  // A fifth argument replaces the built-in behaviour entirely, even when it is an empty function:
  // the button is then dead rather than falling back to AutoEquipControl.
  onClick_AutoEquip = n >= 5 ? ArgOr(args_, 4, std::function<void()>{}) : std::function<void()>([self] {
    if (self) self->AutoEquipControl();
  });
  UpdateCapacityString();
  SetText();
  if (auto* dm = DataManager::inst()) RefreshAutoExtractAnim(dm->inventoryData().IsActiveAutoExtract());
}

void UIEntry_InventoryGroupInven::RefreshAutoExtractAnim(bool isActive) {
  // Only the animation component is switched; the object it sits on stays as it is.
  if (_animAutoExtract) _animAutoExtract->SetEnabled(isActive);
}

void UIEntry_InventoryGroupInven::UpdateCapacityString() {
  auto* dm = DataManager::inst();
  if (!_entryCapacity || !dm) return;
  const cInventoryData& bag = dm->inventoryData();
  _entryCapacity->SetText(inventory::CapacityText(bag.Capacity(), bag.MaxCapacity));
}

// For a type other than the two below, such as NONE, the label keeps its present text.
void UIEntry_InventoryGroupInven::SetText() {
  if (!_txtAutoEquip) return;
  if (_autoEquipBtnType == eInvenAutoEquipBtnType::ALL_LIFT_EQUIP)
    _txtAutoEquip->SetText(TableManager::GetLocalizeString("UI_INVEN_ALL_LIFT_EQUIP_BUTTON", {}));
  else if (_autoEquipBtnType == eInvenAutoEquipBtnType::ALL_AUTO_EQUIP)
    _txtAutoEquip->SetText(TableManager::GetLocalizeString("UI_INVEN_AUTOMATIC_INSTALLATION", {}));
}

// Runs the equip button. Only ALL_AUTO_EQUIP puts items on; any other type, NONE included, goes on
// to take the worn items off.
void UIEntry_InventoryGroupInven::AutoEquipControl() {
  if (_autoEquipBtnType == eInvenAutoEquipBtnType::ALL_AUTO_EQUIP) {
    SendPkt_AutoEquipItems();
    return;
  }
  auto* dm = DataManager::inst();
  if (!dm || !_charInfo) return;
  const cInventoryData& bag = dm->inventoryData();
  // Taking off moves items into the bag, so a full bag ends here with a dialog and no request.
  if (bag.CheckFullInventory()) {
    DialogSetup d;
    d.title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP", {});
    d.contents = TableManager::GetLocalizeString("ERRMSG_INVEN_FULL_BAG", {});
    d.contentsKey = "ERRMSG_INVEN_FULL_BAG";
    d.buttonType = eDialogButtonType::MiddleButton;
    d.buttonTexts = {TableManager::GetLocalizeString("UI_OK_BUTTON", {})};
    d.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
    Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
    return;
  }
  // The free places limit how much comes off: with 298 of 300 used, only the first two worn items
  // are listed.
  const auto uids = inventory::PlanUnequipAll(*_charInfo, bag.MaxCapacity - bag.Capacity());
  engine::Ref<UIEntry_InventoryGroupInven> self(this);
  cInventoryData::SendPkt_UnEquipItem(_charInfo->Uid(), uids, [self] {
    if (!self) return;
    // The type changes inside the request's callback rather than at the click, so until that runs
    // a second click still means taking off.
    self->_autoEquipBtnType = eInvenAutoEquipBtnType::ALL_AUTO_EQUIP;
    self->SetText();
  });
}

void UIEntry_InventoryGroupInven::SendPkt_AutoEquipItems() {
  if (!_charInfo) {
    MyDebug::Log("SendPkt_AutoEquipItems _charInfo == null");
    return;
  }
  MyDebug::Log([&] { return runtime::Format("SendPkt_AutoEquipItems {0}", {_charInfo->TableIndex()}); });
  auto* dm = DataManager::inst();
  if (!dm) return;
  // The plan is made anew from the present bag and family level at each click, so nothing has to
  // be kept up to date between clicks.
  const auto plan = inventory::PlanAutoEquip(
      *_charInfo, inventory::FindEquipItemFromTypes(*_charInfo, dm->inventoryData().GetAllInvenItems(), dm->FamilyLevel()));
  // Exchanges for occupied places go out before the items for empty ones. This request is left out
  // when there is nothing to exchange, and it has no callback.
  if (!plan.swap.empty()) cInventoryData::SendPkt_SwapItem(_charInfo->Uid(), plan.swap, nullptr);
  // Sent also with an empty list, as the server expects.
  engine::Ref<UIEntry_InventoryGroupInven> self(this);
  // This callback alone flips the button to taking off. If the request were skipped for an empty
  // list, a plan made only of swaps would leave the button on its old text and type.
  cInventoryData::SendPkt_EquipItem(_charInfo->Uid(), plan.equip, [self] {
    if (!self) return;
    self->_autoEquipBtnType = eInvenAutoEquipBtnType::ALL_LIFT_EQUIP;
    self->SetText();
  });
}

// ---- Decomposition bar.

void UIEntry_InventoryGroupDecomposition::DeclareFields(engine::WidgetFields<UIEntry_InventoryGroupDecomposition>& f) {
  f.Field("_btnDecomposition", &UIEntry_InventoryGroupDecomposition::_btnDecomposition);
  f.Field("_btnCancel", &UIEntry_InventoryGroupDecomposition::_btnCancel);
  f.Field("_tglMultipleSelection", &UIEntry_InventoryGroupDecomposition::_tglMultipleSelection);
  f.Field("_entryCapacity", &UIEntry_InventoryGroupDecomposition::_entryCapacity);
}

void UIEntry_InventoryGroupDecomposition::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_InventoryGroupDecomposition> self(this);
  BindButton(_btnDecomposition, [self] {
    if (self) self->OnClickBtn_Decomposition();
  });
  BindButton(_btnCancel, [self] {
    if (self) self->OnClickBtn_Cancel();
  });
  if (_tglMultipleSelection)
    _tglMultipleSelection->onValueChanged().AddListener([](bool on) {
      // Turning the switch off clears the selection in the bag through the event bus; turning it
      // on does nothing here.
      if (!on)
        if (EventManager* bus = EventManager::inst()) bus->OnClearSelectedInven();
    });
}

// Checks the number of chosen items before passing the click on. A count equal to the limit is
// still allowed: with a limit of 50, 50 pass and 51 show the message. A missing table makes the
// limit 0, which refuses any selection.
void UIEntry_InventoryGroupDecomposition::OnClickBtn_Decomposition() {
  const auto* values = TableManager::systemValueTable();
  const int32_t limit = values ? values->TryGetInt32("EXTRACT_MAX_COUNT", 0) : 0;
  // The cast gives null both when the window is not there and when it has no selection interface;
  // the count check is then skipped and the callback still runs.
  if (auto* w = dynamic_cast<IInventorySelection*>(UIManager::GetWindow(std::string_view("UIPopup_InventoryMain_New"))))
    if (static_cast<int32_t>(w->SelectedCount()) > limit) {
      PanelMessage("MSG_EXTRACT_MAX_COUNT_OVER");
      return;
    }
  if (onClick_Decomposition) onClick_Decomposition();
}

void UIEntry_InventoryGroupDecomposition::OnClickBtn_Cancel() {
  // Without a cancel callback nothing happens at all, so the tooltip stays open too. With one, the
  // owner reacts first and the tooltip closes afterwards.
  if (!onClick_Cancel) return;
  onClick_Cancel();
  UIManager::CloseWindow(false, UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                         std::nullopt);
}

void UIEntry_InventoryGroupDecomposition::UpdateCapacityString() {
  auto* dm = DataManager::inst();
  if (!_entryCapacity || !dm) return;
  _entryCapacity->SetText(inventory::CapacityText(dm->inventoryData().Capacity(), dm->inventoryData().MaxCapacity));
}

// Dropping the callbacks releases what the owner captured in them before the base class finishes
// its own teardown.
void UIEntry_InventoryGroupDecomposition::OnDestroy() {
  onClick_Decomposition = nullptr;
  onClick_Cancel = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_InventoryGroupDecomposition::Setup(const engine::AnyArgs& args_) {
  onClick_Decomposition = ArgOr(args_, 0, std::function<void()>{});
  onClick_Cancel = ArgOr(args_, 1, std::function<void()>{});
  // Each setup starts with multiple selection on. Since the listener acts only on off, this does
  // not clear a selection already made.
  if (_tglMultipleSelection) _tglMultipleSelection->SetIsOn(true);
  UpdateCapacityString();
}

}  // namespace VORN
