/*
 * Fills the pane that describes an item set: a row for each slot type with its members' names,
 * then lines for the set effects. Setup reads the set index and worn items from positional
 * arguments, groups the set's members and hands each group to a row as a SetItemInfo. It then
 * walks the effect steps and writes their abilities through SetSubText_Ability. Rows are destroyed
 * and rebuilt for a new set, while effect lines stay in _txtSubs to be reused or hidden. The
 * templates registered at the end supply the objects that are cloned here.
 */
#include "ui/screens/items/tooltip/UIEntry_SetItemTooltip.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "shell/UISettings.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemSetEffectTable.h"
#include "ui/screens/items/ItemScreenArgs.h"

namespace VORN {

namespace set_item_tooltip_types {
VORN_REGISTER_TYPE(UIItemSetEffectAbilityDesc)
VORN_REGISTER_TYPE(UISlot_SetItemInfo)
VORN_REGISTER_TYPE(UIEntry_SetItemTooltip)
}  // namespace set_item_tooltip_types

namespace {
// These names serve both as registration keys and as asset names to load, so the two uses must
// stay the same.
constexpr const char* kSetMemberRow = "UISlot_SetItemInfo";
constexpr const char* kSetMemberName = "UISlot_SetItemInfo/Name";
constexpr const char* kSetEffectLine = "UIItemSetEffectAbilityDesc";
engine::GameObject* LineTemplate() { return static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kSetEffectLine)); }
std::string SetTooltipLoc(std::string_view key) { return TableManager::GetLocalizeString(key, {}); }
}  // namespace

// Switches the line on first, because Setup hides lines left over from a longer list and the same
// objects are used again.
void UIItemSetEffectAbilityDesc::SetAbility(eNetAbilityType type, float value, int32_t step, bool reached) {
  gameObject()->SetActive(true);
  const engine::Color& colour =
      reached ? UISettings::SET_ITEM_TOOLTIP_COLOR_EQUIPED_ABILITY() : UISettings::SET_ITEM_TOOLTIP_COLOR_NO_EQUIP_ABILITY();
  if (_setIndex) {
    // A step of 0 blanks the number. Setup passes it for the second and third ability of a record,
    // and the empty text also replaces whatever the reused line showed before.
    _setIndex->SetText(step >= 1 ? TableManager::GetLocalizeString("UI_POPUP_ITEM_SET_NUMBER", {step}) : std::string());
    _setIndex->SetColor(colour);
  }
  if (_desc) {
    const std::string key = std::string("UI_ITEM_MINER_ABILITY_") + EnumNameeNetAbilityType(type);
    _desc->SetText(TableManager::GetLocalizeString(key, {value}));
    _desc->SetColor(colour);
  }
}

// ---- A member row.

void UISlot_SetItemInfo::ReleaseData() {
  // Stop a pending load before clearing the image, or its callback could put the old sprite back
  // afterwards.
  if (_CoImgLoader) UIManagerSprites::StopLoadAtlasSprite(_CoImgLoader);
  _CoImgLoader.reset();
  if (_MarkImg) _MarkImg->SetSprite(nullptr);
  for (auto& line : _lines)
    if (line) engine::Object::DestroyImmediate(line->gameObject());
  _lines.clear();
}

void UISlot_SetItemInfo::OnDestroy() {
  ReleaseData();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_SetItemInfo::Setup(const engine::AnyArgs& args_) {
  Setup(items::ArgOr(args_, 0, SetItemInfo{}));
}

void UISlot_SetItemInfo::Setup(const SetItemInfo& info) {
  // Clearing first lets a row be set up again without stacking new names under the old ones.
  ReleaseData();
  engine::Ref<UISlot_SetItemInfo> self(this);
  // The load may finish after the row is gone, hence the check on self. The callback drops the
  // handle so that ReleaseData won't try to stop a load that has ended.
  _CoImgLoader = UIManagerSprites::LoadAtlasSprite("UIAtlas_Common_HUD", info._ImgAssetName, [self](engine::Sprite* s) {
    if (!self) return;
    self->_CoImgLoader.reset();
    if (self->_MarkImg) self->_MarkImg->SetSprite(s);
  });
  // Without a prototype or root the row still gets its icon, but no names.
  if (!_ItemNamePrototype || !_SetItemNameRoot) return;
  for (size_t i = 0; i < info._SetItemNameList.size(); ++i) {
    engine::GameObject* go = engine::GameObject::Instantiate(_ItemNamePrototype.Get(), _SetItemNameRoot->transform());
    if (!go) continue;
    go->SetActive(true);
    auto* line = go->GetComponent<Arvelin::UITextTMP>();
    line->SetText(SetTooltipLoc(info._SetItemNameList[i]));
    // At most one name gets the worn colour: with three names and _EquipIndex 1, the second. A
    // negative index matches none.
    line->SetColor(static_cast<int32_t>(i) == info._EquipIndex ? UISettings::SET_ITEM_TOOLTIP_COLOR_EQUIPED()
                                                               : UISettings::SET_ITEM_TOOLTIP_COLOR_NO_EQUIP());
    _lines.emplace_back(line);
  }
}

// The pointers are borrowed from the row; ReleaseData destroys the lines behind them, so don't
// keep them across another Setup.
std::vector<Arvelin::UITextTMP*> UISlot_SetItemInfo::NameLines() const {
  std::vector<Arvelin::UITextTMP*> out;
  for (const auto& line : _lines)
    if (line) out.push_back(line.Get());
  return out;
}

// ---- The entry.

void UIEntry_SetItemTooltip::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_SetItemTooltip> self(this);
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), [self] {
      if (self) self->Hide();
    });
}

// Rows are emptied before they are destroyed, which stops their icon loads. If OnDestroy then
// calls ReleaseData again, it finds no handle and no lines left.
void UIEntry_SetItemTooltip::ReleaseRows() {
  for (auto& row : _lstSetItemDatas) {
    if (!row) continue;
    row->ReleaseData();
    engine::Object::DestroyImmediate(row->gameObject());
  }
  _lstSetItemDatas.clear();
}

void UIEntry_SetItemTooltip::Hide() {
  // Effect lines are not released here; they wait in _txtSubs for the next Setup.
  ReleaseRows();
  Arvelin::UIEntry::Hide();
}

void UIEntry_SetItemTooltip::Setup(const engine::AnyArgs& args_) {
  using Mode = IItemTooltipWindow::SubTooltipMode;
  // A missing mode falls back to Upgrade and is ignored like any mode but Set. This comes before
  // ReleaseRows, so such a call leaves the present rows alone.
  if (items::ArgOr(args_, 0, Mode::Upgrade) != Mode::Set) return;
  const int64_t setIndex = items::ArgOr(args_, 1, int64_t{0});
  const auto worn = items::ArgOr(args_, 2, std::vector<std::shared_ptr<cItemData>>{});
  ReleaseRows();
  const auto* members = TableManager::itemSetUniqueEffectList().Find(setIndex);
  if (!members) return;
  // Grouped by slot type, in the order of each group's first member.
  std::vector<std::pair<eNetItemSubType, std::vector<std::shared_ptr<tbl::cItemBasicTable_Record>>>> groups;
  // Members of type weapon, ring, weapon give two groups: weapon with two names, then ring with
  // one. The number of groups later limits the effect steps.
  for (const auto& member : *members) {
    if (!member) continue;
    auto at = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == member->ITEM_TYPE_02; });
    if (at == groups.end()) {
      groups.push_back({member->ITEM_TYPE_02, {}});
      // push_back may move the vector's storage, so the iterator has to be taken anew.
      at = groups.end() - 1;
    }
    at->second.push_back(member);
  }
  if (_subGroup) _subGroup->gameObject()->SetActive(true);
  if (_txtTitle) _txtTitle->SetText(SetTooltipLoc("UI_POPUP_ITEM_SET_TITLE"));
  if (_txtSubTitle) _txtSubTitle->SetText(SetTooltipLoc("UI_POPUP_ITEM_SET_EFFECT_TITLE"));
  for (const auto& group : groups) {
    const eNetItemSubType type = group.first;
    const auto& items = group.second;
    if (!_SetItemInfoPrototype || !_resizeHandleMain) break;
    UISlot_SetItemInfo::SetItemInfo info;
    for (size_t i = 0; i < items.size(); ++i) {
      info._SetItemNameList.push_back(items[i]->ITEM_NAME_STRKEY.str());
      // A worn item counts as this member if its index equals either the member's own index or its
      // connected one. Null entries are skipped.
      const bool isWorn = std::any_of(worn.begin(), worn.end(), [&](const auto& w) {
        return w && (w->Index() == items[i]->ITEM_INDEX || w->Index() == items[i]->ITEM_CONNECT_INDEX);
      });
      // The first worn member in the group wins; later matches don't move the highlight.
      if (isWorn && info._EquipIndex < 0) info._EquipIndex = static_cast<int32_t>(i);
    }
    info._ImgAssetName = kEmptyIcon;
    // There is no break, so the last icon entry for a type decides. A type without an entry keeps
    // kEmptyIcon.
    for (const auto& icon : _lstSetItemIconDatas)
      if (icon.ItemType == type) info._ImgAssetName = icon._AssetName;
    engine::GameObject* go = engine::GameObject::Instantiate(_SetItemInfoPrototype.Get(), _resizeHandleMain->transform());
    // Leaves just the row loop; the effect lines below are still filled.
    if (!go) break;
    go->SetActive(true);
    auto* row = go->GetComponent<UISlot_SetItemInfo>();
    row->Setup(info);
    _lstSetItemDatas.emplace_back(row);
  }
  int32_t line = 0;
  const auto* effects = TableManager::itemSetEffectTable();
  for (int32_t step = 1; step <= static_cast<int32_t>(groups.size()); ++step) {
    const auto record = detail::Row(effects, tbl::cItemSetEffectTable_Key(setIndex, step));
    if (!record) continue;
    // Compares with the length of the worn list, not with the highlighted rows. With three groups
    // and two worn items, steps 1 and 2 are reached and step 3 is not.
    const bool reached = step <= static_cast<int32_t>(worn.size());
    const std::pair<eNetAbilityType, int64_t> abilities[] = {{record->SET_ABILITY_TYPE_01, record->SET_ABILITY_VALUE_01},
                                                              {record->SET_ABILITY_TYPE_02, record->SET_ABILITY_VALUE_02},
                                                              {record->SET_ABILITY_TYPE_03, record->SET_ABILITY_VALUE_03}};
    for (size_t i = 0; i < 3; ++i) {
      if (abilities[i].first == eNetAbilityType::NONE) continue;
      line = SetSubText_Ability(line, abilities[i].first, static_cast<float>(abilities[i].second), i == 0 ? step : 0, reached);
    }
  }
  // Hides what a longer set left behind: with five lines present and three written, indexes 3 and
  // 4 go dark.
  for (size_t i = static_cast<size_t>(line); i < _txtSubs.size(); ++i)
    if (_txtSubs[i]) _txtSubs[i]->gameObject()->SetActive(false);
}

// Returns the next free index, or the same index if no line could be written. As the index grows
// by one at a time from 0, it never passes the end of _txtSubs by more than one, and a single
// append is enough.
int32_t UIEntry_SetItemTooltip::SetSubText_Ability(int32_t line, eNetAbilityType type, float value, int32_t step,
                                                   bool reached) {
  if (_txtSubs.empty() || !_txtSubs.front()) return line;
  if (static_cast<size_t>(line) >= _txtSubs.size()) {
    UIItemSetEffectAbilityDesc* last = _txtSubs.back().Get();
    // A copy of the first line: the line's template again.
    engine::GameObject* go = engine::GameObject::Instantiate(LineTemplate(), last->transform()->parent());
    if (!go) return line;
    // Places the copy directly after the last line, so that the order on screen follows the order
    // in _txtSubs.
    go->transform()->SetSiblingIndex(last->transform()->GetSiblingIndex() + 1);
    _txtSubs.emplace_back(go->GetComponent<UIItemSetEffectAbilityDesc>());
  }
  _txtSubs[line]->SetAbility(type, value, step, reached);
  return line + 1;
}

UIEntry_SetItemTooltip* BuildSetItemTooltipAt(engine::TemplateContext& t, const std::string& path) {
  auto* entry = t.Child(path)->AddComponent<UIEntry_SetItemTooltip>();
  entry->_btnClose = t.Widget<Arvelin::UIButton>(path + "/_btnClose");
  entry->_txtTitle = t.Widget<Arvelin::UITextTMP>(path + "/_txtTitle");
  entry->_layoutGroup = t.Child(path)->AddComponent<engine::VerticalLayoutGroup>();
  entry->_resizeHandleMain = t.Widget<engine::RectTransform>(path + "/_resizeHandleMain");
  entry->_subGroup = t.Widget<engine::RectTransform>(path + "/_subGroup");
  entry->_txtSubTitle = t.Widget<Arvelin::UITextTMP>(path + "/_subGroup/_txtSubTitle");
  // Seeds _txtSubs with its first line. SetSubText_Ability needs one to find the parent for
  // further copies, and writes nothing while the list is empty.
  if (engine::GameObject* line = engine::GameObject::Instantiate(LineTemplate(), t.Child(path + "/_subGroup/_txtSubs")->transform()))
    entry->_txtSubs.emplace_back(line->GetComponent<UIItemSetEffectAbilityDesc>());
  entry->_SetItemInfoPrototype = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kSetMemberRow));
  entry->_lstSetItemIconDatas = {{eNetItemSubType::WEAPON, "SPR_Icon_Empty_Weapon_Weapon"},
                                 {eNetItemSubType::ARMOR, "SPR_Icon_Empty_Armor"},
                                 {eNetItemSubType::RING, "SPR_Icon_Empty_Ring"}};
  return entry;
}

void RegisterSetItemTooltipTemplates() {
  engine::Templates::Register(std::string(kSetMemberName), [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({300.0f, 30.0f});
    t.root().AddComponent<Arvelin::UITextTMP>();
  });
  engine::Templates::Register(std::string(kSetMemberRow), [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({300.0f, 60.0f});
    auto* row = t.root().AddComponent<UISlot_SetItemInfo>();
    row->_MarkImg = t.Widget<Arvelin::UIImage>("_MarkImg");
    row->_SetItemNameRoot = t.Widget<engine::RectTransform>("_SetItemNameRoot");
    // The row template loads the name template as it is built, so that name must be available by
    // then.
    row->_ItemNamePrototype = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kSetMemberName));
  });
  engine::Templates::Register(std::string(kSetEffectLine), [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({300.0f, 30.0f});
    auto* desc = t.root().AddComponent<UIItemSetEffectAbilityDesc>();
    desc->_setIndex = t.Widget<Arvelin::UITextTMP>("_setIndex");
    desc->_desc = t.Widget<Arvelin::UITextTMP>("_desc");
  });
}

}  // namespace VORN
