#pragma once
// The set beside the item tooltip: a row per slot type of the set with the
// names of its items (the worn one highlighted) and the set's effects step
// by step, step n drawn as reached once n pieces are worn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "messages/common/Enums_generated.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}

namespace VORN {

class cItemData;

class UIItemSetEffectAbilityDesc : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIItemSetEffectAbilityDesc, engine::Behaviour)

 public:
  void SetAbility(eNetAbilityType type, float value, int32_t step, bool reached);

  engine::Ref<Arvelin::UITextTMP> _setIndex;
  engine::Ref<Arvelin::UITextTMP> _desc;
};

class UISlot_SetItemInfo : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_SetItemInfo, Arvelin::UISlot)

 public:
  struct SetItemInfo {
    int32_t _EquipIndex = -1;
    std::string _ImgAssetName;
    std::vector<std::string> _SetItemNameList;
  };
  // [SetItemInfo].
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(const SetItemInfo& info);
  void ReleaseData();
  std::vector<Arvelin::UITextTMP*> NameLines() const;

  engine::Ref<engine::RectTransform> _SetItemNameRoot;
  // The name line's template.
  engine::Ref<engine::GameObject> _ItemNamePrototype;
  engine::Ref<Arvelin::UIImage> _MarkImg;

 protected:
  void OnDestroy() override;

 private:
  UIManagerSprites::Request _CoImgLoader;
  std::vector<engine::Ref<Arvelin::UITextTMP>> _lines;
};

class UIEntry_SetItemTooltip : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_SetItemTooltip, Arvelin::UIEntry)

 public:
  struct SetItemIconData {
    eNetItemSubType ItemType = eNetItemSubType::NONE;
    std::string _AssetName;
  };
  static constexpr const char* kEmptyIcon = "SPR_Icon_Empty_Weapon_Weapon";

  // [mode, set index (64-bit), worn items of the set].
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  int32_t SetSubText_Ability(int32_t line, eNetAbilityType type, float value, int32_t step, bool reached);
  const std::vector<engine::Ref<UISlot_SetItemInfo>>& Rows() const { return _lstSetItemDatas; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<engine::RectTransform> _subGroup;
  engine::Ref<Arvelin::UITextTMP> _txtSubTitle;
  std::vector<engine::Ref<UIItemSetEffectAbilityDesc>> _txtSubs;
  engine::Ref<engine::VerticalLayoutGroup> _layoutGroup;
  engine::Ref<engine::RectTransform> _resizeHandleMain;
  // The member row's template.
  engine::Ref<engine::GameObject> _SetItemInfoPrototype;
  std::vector<SetItemIconData> _lstSetItemIconDatas;

 protected:
  void Awake() override;

 private:
  void ReleaseRows();

  std::vector<engine::Ref<UISlot_SetItemInfo>> _lstSetItemDatas;
};

// The entry at `path` of a tooltip pane with its first effect line.
UIEntry_SetItemTooltip* BuildSetItemTooltipAt(engine::TemplateContext& t, const std::string& path);
// The templates of the member row, its name line and the effect line.
void RegisterSetItemTooltipTemplates();

}  // namespace VORN
