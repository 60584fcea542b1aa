#pragma once
// Where one item can be obtained: a tab per kind of source (monsters,
// dungeons, missions, crafting, the arena, NPC shops, the shop,
// decomposition, events, event summons) and a row per source whose button
// leaves for it (the zone map at the place, or that content's screen).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "runtime/DateTime.h"
#include "tables/ItemDropInfo.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace itemsearch {
inline constexpr int kCategoryCount = 10;
// Shown while its start is empty, or its end is empty, or both read as dates
// and, in local time, start <= now <= end; an unreadable date hides it.
bool IsInDate(const cItemDropInfoData& entry, runtime::DateTime nowLocal);
// Whether a category lists all its entries or only its first.
bool ListsAll(eItemDropInfoType category);
}  // namespace itemsearch

class UIPopup_Item_Search : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Item_Search, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_Item_Search>& f);

  // [ignored, item index (64-bit)].
  void Open(engine::AnyArgs args_) override;
  void SetUI(int64_t itemIndex);
  void SetTabCategoryList(int64_t itemIndex);
  void SetSearchTargetList(eItemDropInfoType category);

  int64_t ItemIndex() const { return _itemIndex; }
  const std::map<eItemDropInfoType, std::vector<cItemDropInfoData>>& DropInfos() const { return _dropInfos; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIImage> _imgItemIcon;
  engine::Ref<Arvelin::UITextTMP> _txtItemName;
  std::array<engine::Ref<Arvelin::UIToggle>, itemsearch::kCategoryCount> _tglItemSearchs;
  engine::Ref<UILoopVerticalScrollRect> _loopScroll;
  engine::Ref<engine::RectTransform> _objScroll;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowList(bool on);
  void HideEverything();

  std::map<eItemDropInfoType, std::vector<cItemDropInfoData>> _dropInfos;
  int64_t _itemIndex = 0;
  bool _isTglReady = false;
  UIManagerSprites::Request _iconLoad;
};

class UISlot_Item_Search : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_Item_Search, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_Item_Search>& f);

  // [category, entry, item index].
  void Setup(const engine::AnyArgs& args_) override;
  bool HasAction() const { return static_cast<bool>(_act); }

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIImage> _imgItemDropMark;
  engine::Ref<Arvelin::UITextTMP> _txtContentsName;
  engine::Ref<Arvelin::UITextTMP> _txtTitleName;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Icon(std::string sprite, std::string atlas = "UIAtlas_Common_HUD");
  void SetMonster(const cItemDropInfoData& entry);

  std::function<void()> _act;
  UIManagerSprites::Request _iconLoad;
};

void RegisterWhereToObtainTemplates();

}  // namespace VORN
