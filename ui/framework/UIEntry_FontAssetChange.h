#pragma once
// The font switcher: lists the offered fonts, applies the chosen one to every
// label it can find (keeping outline and shadow looks through the matching
// material of the new font), makes later labels take it, and remembers the
// choice until the next start.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UITextTMPEx;

struct sFontMaterial {
  std::string fontOutLine;
  std::string fontShadowBold;
  std::string fontShadowLight;
};

struct FontAssetItem {
  engine::Ref<engine::Font> fontAsset;
  engine::Ref<engine::Font> fontTTF;
  sFontMaterial fontMaterials;
};

// The world-space rich-text label: takes the chosen font when made.
class UITextMeshPro : public engine::Text {
  VORN_ENGINE_TYPE(UITextMeshPro, engine::Text)

 public:
  bool IsKeepFontAsset() const { return _isKeepFontAsset; }
  void SetIsKeepFontAsset(bool keep) { _isKeepFontAsset = keep; }

 protected:
  void Awake() override;

 private:
  bool _isKeepFontAsset = false;
};

class UIEntry_FontAsset : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_FontAsset, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_FontAsset>& f);
  void Setup(const engine::AnyArgs&) override {}

  engine::Ref<engine::Font> _fontAsset;
  engine::Ref<engine::Font> _fontTTF;
  engine::Ref<UITextTMPEx> _fontName;
  engine::Ref<Arvelin::UIToggle> _tgl_ChangeFont;
  engine::Ref<Arvelin::UIImage> _img_selected;
  int _fontIndex = 0;

 protected:
  void Awake() override;
};

class UIEntry_FontAssetChange : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_FontAssetChange, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs&) override {}
  // The first font on the labels under `target`'s root and every world and plain label.
  void ChangeFont(engine::GameObject* target);
  const FontAssetItem* GetFirstFontAsset() const;
  const std::vector<engine::Ref<UIEntry_FontAsset>>& Entries() const { return _entryList; }

  std::vector<FontAssetItem> _fontAssetList;
  engine::Ref<engine::RectTransform> _fontList;
  // The row template (an object made from the row's template); without one
  // each row is put together here.
  engine::Ref<UIEntry_FontAsset> _fontEntry;
  engine::Ref<Arvelin::UIToggle> _tgl;
  static constexpr const char* _outLine = "OutLine";
  static constexpr const char* _shadowBold = "ShadowBold";
  static constexpr const char* _shadowLight = "ShadowLight";
  static constexpr float kRowHeight = 40.0f;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  UIEntry_FontAsset* MakeRow(const FontAssetItem& item, int index);
  void OnRowChanged(UIEntry_FontAsset* row, bool on);
  void Apply(engine::Transform* root, const FontAssetItem& item, engine::Font* asset, engine::Font* plain);
  static std::string MaterialFor(const std::string& current, const sFontMaterial& m);

  std::vector<engine::Ref<UIEntry_FontAsset>> _entryList;
  // The labels found at the last change.
  std::vector<engine::Ref<Arvelin::UITextTMP>> _textTMPObjects;
  std::vector<engine::Ref<UITextMeshPro>> _textMeshProObjects;
  std::vector<engine::Ref<Arvelin::UIText>> _textObjects;
  int _configIndex = 0;
};

// The row's template: its toggle on the row, the name label and the
// selection image.
void RegisterFontRowTemplate();

}  // namespace VORN
