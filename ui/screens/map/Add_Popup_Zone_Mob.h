#pragma once
// The drops of one area of the zone map: the items a hunting ground or a
// field boss can give, as a grid of icons or as rows naming the monsters of
// the area that drop each item. Lists once built stay for the popup's life.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "state/models/cZoneMapData.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/map/ZoneMapRules.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cItemData;
namespace tbl {
struct cItemBasicTable_Record;
}

using ItemInfoList = std::vector<std::shared_ptr<const ItemInfo>>;

// The grid cell; the row cell adds the item's name or its monsters.
class Item_BlockItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(Item_BlockItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<Item_BlockItem>& f);
  // [0] the item (shared ItemInfo).
  void Setup(const engine::AnyArgs& args_) override;
  void PlayGradeAnimation();
  const std::shared_ptr<const ItemInfo>& Info() const { return itemInfo; }
  const std::shared_ptr<cItemData>& ItemData() const { return _itemData; }

  engine::Ref<engine::Image> Icon_BackGround;
  engine::Ref<engine::Image> Icon_InvenItem;
  engine::Ref<Arvelin::UIButton> _btn_tooltip;
  engine::Ref<engine::Animator> _anim;

 protected:
  void OnEnable() override;
  engine::Routine Start() override;
  virtual void SetText() {}
  void loadSprite();

  std::shared_ptr<const ItemInfo> itemInfo;
  std::shared_ptr<cItemData> _itemData;
  std::shared_ptr<const tbl::cItemBasicTable_Record> _record;

 private:
  UIManagerSprites::Request _iconLoad;
  UIManagerSprites::Request _gradeLoad;
};

class Item_ScrollItem : public Item_BlockItem {
  VORN_ENGINE_TYPE(Item_ScrollItem, Item_BlockItem)

 public:
  static void DeclareFields(engine::WidgetFields<Item_ScrollItem>& f);

  engine::Ref<engine::Text> _item_NameText;

 protected:
  void SetText() override;
};

// The two views differ only in their cell.
class UIEntry_BlockLoopList : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(UIEntry_BlockLoopList, UILoopVerticalScrollRect)

 public:
  // [0] the area's items.
  void Setup(const engine::AnyArgs& args_);
  void OrderFromGrade(ItemInfoList itemList_);
};

class UIEntry_ScrollLoopList : public UIEntry_BlockLoopList {
  VORN_ENGINE_TYPE(UIEntry_ScrollLoopList, UIEntry_BlockLoopList)
};

class Add_Popup_Zone_Mob : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(Add_Popup_Zone_Mob, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<Add_Popup_Zone_Mob>& f);
  // [0] the area (SectorInfo).
  void Setup(const engine::AnyArgs& args_) override;
  void setItemData(const SectorInfo& sectorInfo_);
  bool IsBlockStyle() const { return _isBlockStyle; }
  // The lists built so far (by map, area kind and key).
  size_t BuiltLists() const { return _sectorItemData.size(); }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIToggle> _tglBlockList;
  engine::Ref<Arvelin::UIToggle> _tglScrollList;
  engine::Ref<UIEntry_BlockLoopList> _blockLoopList;
  engine::Ref<UIEntry_ScrollLoopList> _scrollLoopList;

 protected:
  engine::Routine Start() override;

 private:
  // Keys of one map's areas may repeat across maps and kinds.
  using AreaKey = std::tuple<int64_t, eSectorType, int64_t>;
  const ItemInfoList& ItemsOf(const SectorInfo& sector);
  void ShowStyle(bool block);

  std::map<AreaKey, ItemInfoList> _sectorItemData;
  std::optional<AreaKey> _storedSpawnGroupIndex;
  std::optional<AreaKey> _keyIndex;
  bool _isBlockStyle = true;
};

void RegisterZoneMobTemplates();

}  // namespace VORN
