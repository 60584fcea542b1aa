#include "ui/screens/dungeon/DungeonTemplates.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace VORN {

namespace {
// The icon's parts under `prefix` ("" for the root, else "path/").
void BuildItemIconParts(engine::TemplateContext& t, UIItemIcon& icon, const std::string& prefix) {
  icon._imgBackground = t.Widget<Arvelin::UIImage>(prefix + "_imgBackground");
  icon._imgItem = t.Widget<Arvelin::UIImage>(prefix + "_imgItem");
  icon._txtValue = t.Widget<Arvelin::UITextTMP>(prefix + "_txtValue");
  icon._toolipBtn = t.Widget<Arvelin::UIButton>(prefix + "_toolipBtn");
  icon._tfAreaComplete = t.Child(prefix + "_tfAreaComplete");
  icon._tfAreaComplete->SetActive(false);
  icon._fxReward = t.Child(prefix + "_fxReward");
  icon._fxReward->SetActive(false);
}
}  // namespace

UIItemIcon* ItemIconAt(engine::TemplateContext& t, const std::string& path) {
  auto* icon = t.Child(path)->AddComponent<UIItemIcon>();
  BuildItemIconParts(t, *icon, path + "/");
  return icon;
}

void BuildItemIconParts(UIItemIcon& icon) {
  engine::TemplateContext sub("UIItemIcon", *icon.gameObject());
  BuildItemIconParts(sub, icon, "");
}

std::function<UIItemIcon*(engine::TemplateContext&, const std::string&)> ItemIconField() {
  return [](engine::TemplateContext& t, const std::string& path) { return ItemIconAt(t, path); };
}

void BuildCurrencyParts(UICurrency* currency) {
  if (!currency) return;
  engine::TemplateContext sub("UICurrency", *currency->gameObject());
  currency->_text = sub.Widget<Arvelin::UITextTMP>("_text");
  currency->_icon = sub.Widget<Arvelin::UIImage>("_icon");
  currency->_IconRTF = currency->_icon->rectTransform();
}

void BuildItemSlotParts(UISlot_ItemIcon& icon) {
  engine::TemplateContext sub("UISlot_ItemIcon", *icon.gameObject());
  icon._imgIcon = sub.Widget<Arvelin::UIImage>("_imgIcon");
  icon._imgGradeBG = sub.Widget<Arvelin::UIImage>("_imgGradeBG");
  icon._txtCount = sub.Widget<Arvelin::UITextTMP>("_txtCount");
}

void BuildRewardIconParts(UISlot_RewardIcon& icon) {
  BuildItemSlotParts(icon);
  engine::TemplateContext sub("UISlot_RewardIcon", *icon.gameObject());
  icon._complete = sub.Child("_complete");
  icon._complete->SetActive(false);
}

void Place(engine::Component* c, float x, float y, float width, float height) {
  if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
    rt->SetSizeDelta({width, height});
    rt->SetAnchoredPosition({x, y});
  }
}

void SizeCell(engine::TemplateContext& t, float width, float height) {
  engine::EnsureRectTransform(&t.root())->SetSizeDelta({width, height});
  auto* le = t.root().AddComponent<engine::LayoutElement>();
  le->preferredWidth = width;
  le->preferredHeight = height;
}

void RegisterDungeonItemCell() {
  engine::Templates::Register(std::string(kDungeonRewardItemCell), [](engine::TemplateContext& t) {
    SizeCell(t, 120.0f, 120.0f);
    BuildItemIconParts(t, *t.root().AddComponent<UIItemIcon>(), "");
  });
}

}  // namespace VORN
