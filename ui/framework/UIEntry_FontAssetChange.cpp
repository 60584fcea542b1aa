/*
 * Builds one toggle row per offered font and restyles the labels when a row is switched on. Waking
 * the switcher makes the rows and then switches on the remembered one, so the saved font is
 * applied through the same path as a player's choice. That path sets the shared current font,
 * which world labels read as they wake, restyles the existing labels, marks the row and saves its
 * index. ChangeFont restyles with the first font but leaves the shared font and the saved index
 * alone.
 */
#include "ui/framework/UIEntry_FontAssetChange.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "shell/ConfigManager.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace font_switcher_types {
VORN_REGISTER_TYPE(UITextMeshPro)
VORN_REGISTER_TYPE(UIEntry_FontAsset)
VORN_REGISTER_TYPE(UIEntry_FontAssetChange)
}  // namespace font_switcher_types

void UITextMeshPro::Awake() {
  engine::Text::Awake();
  engine::Font* chosen = Arvelin::UIControl::curFontAsset.Get();
  // The keep flag is read only here during waking, so setting it later does not undo a font
  // already taken.
  if (!_isKeepFontAsset && chosen && chosen != font()) SetFont(chosen);
}

void UIEntry_FontAsset::DeclareFields(engine::WidgetFields<UIEntry_FontAsset>& f) {
  f.Field("_fontName", &UIEntry_FontAsset::_fontName);
  f.Field("_img_selected", &UIEntry_FontAsset::_img_selected);
}

void RegisterFontRowTemplate() {
  // Puts the toggle on the template's root, where the row's Awake looks for it.
  engine::Templates::RegisterDefault<UIEntry_FontAsset>(
      [](engine::TemplateContext& t) { t.root().AddComponent<Arvelin::UIToggle>(); });
}

void UIEntry_FontAsset::Awake() {
  Arvelin::UIEntry::Awake();
  if (!_tgl_ChangeFont) _tgl_ChangeFont = GetComponent<Arvelin::UIToggle>();
  engine::Transform* parent = transform()->parent();
  // Joining the parent's group makes the rows exclusive, so the row must already be under its list
  // when it wakes.
  if (_tgl_ChangeFont && parent) {
    if (auto* group = parent->gameObject()->GetComponent<engine::ToggleGroup>()) _tgl_ChangeFont->SetGroup(group);
  }
}

// Picks the new font's material by the look named in the old one: a name containing "ShadowBold"
// gives fontShadowBold. The search is case-sensitive and the first match wins. An empty result,
// from no match or an unset material, tells the caller to set no material.
std::string UIEntry_FontAssetChange::MaterialFor(const std::string& current, const sFontMaterial& m) {
  if (current.find(_outLine) != std::string::npos) return m.fontOutLine;
  if (current.find(_shadowBold) != std::string::npos) return m.fontShadowBold;
  if (current.find(_shadowLight) != std::string::npos) return m.fontShadowLight;
  return {};
}

void UIEntry_FontAssetChange::Awake() {
  Arvelin::UIEntry::Awake();
  _configIndex = ConfigManager::GetInt_Common(ConfigManager::Category::TEMP,
                                              ConfigManager::Key::TEMP_LOCAL_LAST_SELECT_FONT, 0);
  // This comes before the rows are made, because each row looks for a ToggleGroup on its parent as
  // it wakes.
  if (_fontList && !_fontList->gameObject()->GetComponent<engine::ToggleGroup>())
    BuildTabSet(*_fontList->gameObject(), {}, std::nullopt);
  for (size_t i = 0; i < _fontAssetList.size(); ++i) MakeRow(_fontAssetList[i], static_cast<int>(i));
  // Runs after every row has its listener, so switching the toggle on reaches OnRowChanged. If the
  // saved index is past the end of a shortened list, no row matches and the labels keep their
  // fonts.
  for (auto& row : _entryList)
    if (row && row->_fontIndex == _configIndex && row->_tgl_ChangeFont) row->_tgl_ChangeFont->SetIsOn(true);
}

UIEntry_FontAsset* UIEntry_FontAssetChange::MakeRow(const FontAssetItem& item, int index) {
  engine::Transform* parent = _fontList ? _fontList->transform() : nullptr;
  UIEntry_FontAsset* row = nullptr;
  engine::GameObject* go = nullptr;
  if (_fontEntry) {
    go = engine::GameObject::Instantiate(_fontEntry->gameObject(), parent);
    row = go ? go->GetComponent<UIEntry_FontAsset>() : nullptr;
    if (!row) return nullptr;
    go->SetActive(false);
    // A template kept inactive gives a copy whose creation hook has not run.
    if (!row->_tgl_ChangeFont) row->_tgl_ChangeFont = go->GetComponent<Arvelin::UIToggle>();
  } else {
    go = engine::GameObject::Create("FontEntry" + std::to_string(index));
    engine::EnsureRectTransform(go);
    // Kept inactive while it is put together, so that the row wakes with its parent and toggle
    // already in place.
    go->SetActive(false);
    if (parent) go->transform()->SetParent(parent, false);
    auto* toggle = go->AddComponent<Arvelin::UIToggle>();
    row = go->AddComponent<UIEntry_FontAsset>();
    row->_tgl_ChangeFont = toggle;
    engine::GameObject* name = engine::GameObject::Create("_fontName");
    name->transform()->SetParent(go->transform(), false);
    row->_fontName = name->AddComponent<UITextTMPEx>();
    engine::GameObject* selected = engine::GameObject::Create("_img_selected");
    selected->transform()->SetParent(go->transform(), false);
    row->_img_selected = selected->AddComponent<Arvelin::UIImage>();
  }
  // Rows are spaced by index: index 2 sits at a local y of 80.
  go->transform()->SetLocalPosition({0.0f, kRowHeight * static_cast<float>(index), 0.0f});
  Arvelin::UIToggle* toggle = row->_tgl_ChangeFont.Get();
  if (!toggle) return nullptr;
  row->_fontAsset = item.fontAsset;
  row->_fontTTF = item.fontTTF;
  row->_fontIndex = index;
  if (row->_fontName && item.fontAsset) row->_fontName->SetText(item.fontAsset->name());
  go->SetActive(true);
  engine::Ref<UIEntry_FontAssetChange> self(this);
  engine::Ref<UIEntry_FontAsset> rowRef(row);
  // Connected last, once the row holds the fonts and index that OnRowChanged reads. The weak check
  // on both ends lets a late change pass without effect.
  toggle->onValueChanged().AddListener([self, rowRef](bool on) {
    if (self && rowRef) self->OnRowChanged(rowRef.Get(), on);
  });
  _entryList.emplace_back(row);
  return row;
}

engine::Routine UIEntry_FontAssetChange::Start() {
  if (_tgl) {
    engine::Ref<UIEntry_FontAssetChange> self(this);
    _tgl->onValueChanged().AddListener([self](bool on) {
      if (self && self->_fontList) self->_fontList->gameObject()->SetActive(on);
    });
  }
  co_return;
}

void UIEntry_FontAssetChange::OnDestroy() {
  _entryList.clear();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_FontAssetChange::Apply(engine::Transform* root, const FontAssetItem& item, engine::Font* asset,
                                    engine::Font* plain) {
  // Only the rich labels depend on root; world and plain labels are searched for everywhere, so a
  // null root still restyles those two kinds.
  std::vector<Arvelin::UITextTMP*> rich;
  if (root) root->gameObject()->GetComponentsInChildren(rich, true);
  const std::vector<UITextMeshPro*> world = engine::Object::FindObjectsOfType<UITextMeshPro>(true);
  const std::vector<Arvelin::UIText*> plainLabels = engine::Object::FindObjectsOfType<Arvelin::UIText>(true);
  _textTMPObjects.assign(rich.begin(), rich.end());
  _textMeshProObjects.assign(world.begin(), world.end());
  _textObjects.assign(plainLabels.begin(), plainLabels.end());
  for (Arvelin::UITextTMP* label : rich) {
    if (label->IsKeepFontAsset()) continue;
    // The name must be read before SetFont, since the look is recognised from the material used
    // with the old font.
    const std::string current = label->materialName();
    label->SetFont(asset);
    if (std::string m = MaterialFor(current, item.fontMaterials); !m.empty()) label->SetMaterialName(m);
  }
  for (UITextMeshPro* label : world) {
    if (label->IsKeepFontAsset()) continue;
    const std::string current = label->materialName();
    label->SetFont(asset);
    if (std::string m = MaterialFor(current, item.fontMaterials); !m.empty()) label->SetMaterialName(m);
  }
  for (Arvelin::UIText* label : plainLabels) {
    // Plain labels show their look in the font's name rather than a material's, and they have no
    // keep flag, so each one found takes the plain font.
    const std::string current = label->font() ? label->font()->name() : std::string();
    label->SetFont(plain);
    if (std::string m = MaterialFor(current, item.fontMaterials); !m.empty()) label->SetMaterialName(m);
  }
}

void UIEntry_FontAssetChange::OnRowChanged(UIEntry_FontAsset* row, bool on) {
  // Switching off only clears the mark; the font stays until another row is switched on.
  if (!on) {
    if (row->_img_selected) row->_img_selected->gameObject()->SetActive(false);
    return;
  }
  Arvelin::UIControl::curFontAsset = row->_fontAsset;
  const FontAssetItem* item = nullptr;
  // The item supplies only the materials, as the fonts come from the row. With the same font
  // listed twice, the later entry's materials are used; with no match, the empty item leaves
  // materials unset.
  for (const FontAssetItem& f : _fontAssetList)
    if (f.fontAsset.Get() == row->_fontAsset.Get()) item = &f;
  static const FontAssetItem kNone;
  Apply(transform()->root(), item ? *item : kNone, row->_fontAsset.Get(), row->_fontTTF.Get());
  if (row->_img_selected) row->_img_selected->gameObject()->SetActive(true);
  // The saved value is a position in _fontAssetList, so reordering that list changes which font is
  // restored.
  ConfigManager::SetInt_Common(ConfigManager::Category::TEMP, ConfigManager::Key::TEMP_LOCAL_LAST_SELECT_FONT,
                               row->_fontIndex);
}

const FontAssetItem* UIEntry_FontAssetChange::GetFirstFontAsset() const {
  // The pointer leads into the list itself and is valid only until the list is changed.
  return _fontAssetList.empty() ? nullptr : &_fontAssetList.front();
}

void UIEntry_FontAssetChange::ChangeFont(engine::GameObject* target) {
  const FontAssetItem* first = GetFirstFontAsset();
  if (!first || !target) return;
  Apply(target->transform()->root(), *first, first->fontAsset.Get(), first->fontTTF.Get());
}

}  // namespace VORN
