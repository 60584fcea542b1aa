#pragma once
// Small widget steps the arena windows share.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"

namespace VORN::arena_ui {

inline cArenaData* Model() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->ArenaData() : nullptr;
}
inline void ShowPart(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
inline bool IsShown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
inline void Label(Arvelin::UITextTMP* label, std::string text) {
  if (label) label->SetText(std::move(text));
}
// Replaces the button's listeners by `act`.
inline void OnClick(Arvelin::UIButton* button, std::function<void()> act) {
  if (!button) return;
  button->onClick().RemoveAllListeners();
  button->onClick().AddListener(std::move(act));
}
// A tier picture by asset key from the arena's icon atlas; the image keeps
// its picture when the key has none.
inline void TierSprite(const engine::Ref<Arvelin::UIImage>& image, const std::string& key) {
  engine::Ref<Arvelin::UIImage> target = image;
  UIManagerSprites::LoadSprite(Consts::Temp::UIATLAS_ICON_PVP, key, [target](engine::Sprite* s) {
    if (target && s) target->SetSprite(s);
  }, true);
}
// A list cell's template of a fixed size; `finish` builds the cell's own parts.
template <class TRow>
void RegisterRow(float width, float height, std::function<void(TRow&)> finish = {}) {
  engine::Templates::RegisterDefault<TRow>(
      [width, height](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({width, height});
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = width;
        le->preferredHeight = height;
      },
      [finish](engine::TemplateContext&, TRow& row) {
        if (finish) finish(row);
      });
}

}  // namespace VORN::arena_ui
