#pragma once
// The craft window: recipe tabs, the recipe list, the recipe detail with its
// materials and count gauge, the craft request and its reply, and the
// bookmarks saved on close.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "runtime/DateTime.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
}

namespace VORN {

class UISlot_ItemIcon;
class UIButtonColor;
class cItemData;
struct LoadSpriteData;

namespace NetPacket::C2S {
struct sNetRecv_ItemCraftT;
}

enum class eCraftHistoryType : int32_t { NONE = 0, NEWSELECT = 1, ADD = 2, REMOVE = 3 };

// Holds the timed-action queue paused for one craft request: the queue runs
// again when the last holder lets go (reply, error, time-out, lost
// connection, the result popup closing), whichever comes first.
class CraftActionPause {
 public:
  CraftActionPause();
  ~CraftActionPause();
  CraftActionPause(const CraftActionPause&) = delete;
  CraftActionPause& operator=(const CraftActionPause&) = delete;
  // How many pauses are held now (tests, the census).
  static int32_t Held();
};


class UIEntry_CraftInfoItem : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CraftInfoItem, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CraftInfoItem>& f);
  // [0] item index, [1] optional count text.
  void Setup(const engine::AnyArgs& args_) override;
  int64_t ItemIndex() const;

  engine::Ref<UITextTMPEx> _txtItemName;
  engine::Ref<Arvelin::UIButton> _imgItemIcon;
  engine::Ref<UITextTMPEx> _txtItemCnt;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<cItemData> _itemData;
  std::shared_ptr<LoadSpriteData> _iconLoad;
};

class UIEntry_CraftLimitInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CraftLimitInfo, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CraftLimitInfo>& f);
  // [0] the cCraftTable record.
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<UITextTMPEx> _txtLimitTime;
  engine::Ref<UITextTMPEx> _txtResetInfo;
};

class UISlot_CraftMaterialItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CraftMaterialItem, Arvelin::UISlot)
 public:
  using Selected = std::map<int32_t, std::vector<uint64_t>>;
  static void DeclareFields(engine::WidgetFields<UISlot_CraftMaterialItem>& f);
  // [0] row index, [1] MaterialData, [2] the panel's chosen equipment.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateMaterialCnt(int32_t row, int64_t first, int64_t second, int32_t step, int64_t needed, Selected& selected);
  void UpdateMaterialCnt(int64_t first, int64_t second, int64_t needed);
  bool IsHaveMaterial() const { return _isHaveMaterial; }
  int64_t ItemIdx() const { return _itemIdx; }

  engine::Ref<UISlot_ItemIcon> _slotItem;
  engine::Ref<UITextTMPEx> _txtSlotItemRefine;
  engine::Ref<Arvelin::UIButton> _btnItemCraft;
  engine::Ref<UITextTMPEx> _txtCount;

 protected:
  void Awake() override;

 private:
  int64_t _itemIdx = 0;
  bool _isHaveMaterial = false;
};

class UIEntry_CraftInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CraftInfo, Arvelin::UIEntry)
 public:
  static constexpr size_t kMaterialRows = 7;
  static void DeclareFields(engine::WidgetFields<UIEntry_CraftInfo>& f);
  // [0] craft index, [1] optional eCraftHistoryType.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void UpdateInfo();
  void UpdateCraftMaterialCnt(int64_t craftCnt);
  static int64_t GetCraftResultItemIdx(int64_t craftIdx);

  bool IsShowHistory() const { return !_historyItemIdxs.empty(); }
  const std::vector<int64_t>& HistoryItemIdxs() const { return _historyItemIdxs; }
  UISlot_CraftMaterialItem::Selected& SelectedEquipItemUids() { return *_selectedEquipItemUids; }
  Arvelin::UISlider* CraftGauge() const { return _craftGauge.Get(); }
  int64_t CurSelectCraftIdx() const { return _curSelectCraftIdx; }
  int64_t CraftItemTotalCnt(int64_t craftIdx) const;
  // A tap on a history row: the craft screen goes back to its recipe.
  void OnClickHistorySlot(int64_t itemIdx);

  engine::Ref<UILoopVerticalScrollRect> _historySlots;
  engine::Ref<UIEntry_CraftInfoItem> _singleGoods;
  // 0: the SUCCESS result, 1: the GREAT result.
  engine::Ref<UIEntry_CraftInfoItem> _doubleGoods0, _doubleGoods1;
  std::array<engine::Ref<UIEntry_CraftInfoItem>, 2> _doubleGoods;
  engine::Ref<UITextTMPEx> _txtDescription;
  engine::Ref<UITextTMPEx> _txtCraftCost;
  engine::Ref<engine::RectTransform> _itemListParent;
  engine::Ref<UISlot_CraftMaterialItem> _material0, _material1, _material2, _material3, _material4, _material5,
      _material6;
  std::array<engine::Ref<UISlot_CraftMaterialItem>, kMaterialRows> _materials;
  static engine::Ref<UISlot_CraftMaterialItem> UIEntry_CraftInfo::*MaterialMember(size_t i);
  engine::Ref<Arvelin::UISlider> _craftGauge;
  engine::Ref<UITextTMPEx> _txtCraftCnt;
  engine::Ref<UIEntry_CraftLimitInfo> _limitInfo;
  engine::Ref<Arvelin::UIButton> _btnCraftAdd;
  engine::Ref<Arvelin::UIButton> _btnCraftMin;

 protected:
  void Awake() override;

 private:
  void ShowMaterialItemList(const tbl::cCraftTable_Record& record);
  void UpdateCraftMaterialCnt(const tbl::cCraftTable_Record& record, int64_t n);
  void RefillHistory();

  int64_t _curSelectCraftIdx = 0;
  int64_t _prevSelectCraftIdx = 0;
  std::vector<int64_t> _historyItemIdxs;
  // All zero: an empty slot.
  std::array<MaterialData, kMaterialRows> _materialDatas{EmptyMaterial(), EmptyMaterial(), EmptyMaterial(),
                                                         EmptyMaterial(), EmptyMaterial(), EmptyMaterial(),
                                                         EmptyMaterial()};
  std::shared_ptr<UISlot_CraftMaterialItem::Selected> _selectedEquipItemUids =
      std::make_shared<UISlot_CraftMaterialItem::Selected>();
  static MaterialData EmptyMaterial() { return MaterialData(0, 0, 0); }
  static bool IsEmpty(const MaterialData& d) { return d.index_1 == 0 && d.index_2 == 0; }
};

class UIEntry_CraftTapToggle : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CraftTapToggle, Arvelin::UIEntry)
 public:
  enum class eTapType : int32_t { MAIN = 0, SUB = 1 };
  using ListCallback = std::function<void(std::vector<std::shared_ptr<tbl::cCraftTable_Record>>, bool)>;
  using MainCallback = std::function<void(eCraftMainType, bool)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_CraftTapToggle>& f);
  void Setup(const engine::AnyArgs&) override {}
  // A main tab listing its own records (WEAPON, EVENT).
  void InitList(eCraftMainType main, ListCallback onList);
  // A main tab with sub-tabs, or the bookmark tab.
  void InitMain(eCraftMainType main, MainCallback onMain);
  void InitSub(eCraftMainType main, eNetItemSubType sub, ListCallback onList);

  bool ToggleClick() const;
  // On a tab already on: raises its change again so its list is rebuilt.
  void SetToggleClick(bool on);
  void SetToggleNotify(bool on);
  eNetItemSubType SubTapType() const { return _subTapType; }
  eCraftMainType MainType() const { return _mainType; }

  engine::Ref<Arvelin::UIToggle> _tglTapType;
  engine::Ref<UITextTMPEx> _txtTapName;

 private:
  void Listen(std::function<void(bool)> onChange);
  eNetItemSubType _subTapType = eNetItemSubType::NONE;
  eCraftMainType _mainType = eCraftMainType::NONE;
};

class UISlot_CraftItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CraftItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CraftItem>& f);
  // [0] craft index, [1] selected.
  void Setup(const engine::AnyArgs& args_) override;
  int64_t CraftIdx() const { return _craftIdx; }
  int64_t CraftMaxCnt() const { return _craftMaxCnt; }
  const std::shared_ptr<cItemData>& ItemData() const { return _itemData; }
  Arvelin::UIButton* BtnCraftItem() const { return _btnCraftItem.Get(); }

  engine::Ref<Arvelin::UIToggle> _tglBookMark;
  engine::Ref<UISlot_ItemIcon> _slotItem;
  engine::Ref<Arvelin::UIButton> _btnCraftItem;
  engine::Ref<UITextTMPEx> _txtItemName;
  engine::Ref<UITextTMPEx> _txtItemLimit;
  engine::Ref<Arvelin::UIImage> _imgSelect;
  engine::Ref<Arvelin::UIImage> _imgBlind;

 protected:
  void Awake() override;

 private:
  void OnBookMark(bool on);
  int64_t _craftIdx = 0;
  int64_t _craftMaxCnt = 0;
  bool _isReady = false;
  std::shared_ptr<cItemData> _itemData;
};

class UIPanel_CraftMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_CraftMain, Arvelin::UIPanel)
 public:
  using Records = std::vector<std::shared_ptr<tbl::cCraftTable_Record>>;
  static constexpr size_t kTabGroups = 7;  // WEAPON .. EVENT, then the bookmarks
  // Seconds the timed actions stay paused for a craft reply.
  static inline float ReplyTimeout = 10.0f;
  static void DeclareFields(engine::WidgetFields<UIPanel_CraftMain>& f);
  // [0] optional: a craft index, else an item index.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  void SelectCraftItem(int64_t craftIdx, eCraftHistoryType historyType);
  void FindHistoryCraftSlot(int64_t itemIdx);
  void SelectCraftMaterialItem(int64_t materialIdx);
  void FindTogglelTap(int64_t itemIdx);
  static int64_t FindCraftMaterialItem(const tbl::cItemBasicTable_Record& item, int64_t itemIdx);
  void UpdateItemList();
  void UpdateItemList(Records records, bool isClick);
  void UpdateBookMarkItemList(eCraftMainType type, bool isClick);
  void ActiveSubTap(eCraftMainType type, bool isClick);
  void OnClickCraft();
  void SendPkt_CraftItem(int64_t craftIdx);
  void SendPkt_SaveBookmark(std::string bookmarkIdxStr);
  // The result popup runs it while it opens.
  void RefreshAfterCraft();

  // Possible crafts of a recipe now (the list's sort variant without a cap).
  static int64_t PossableCraftCnt(const tbl::cCraftTable_Record& record, int32_t use);
  static bool IsDeadlineDate(const tbl::cCraftTable_Record& record);
  static runtime::DateTime GetResetTime(int64_t craftIdx);
  // The records of a main type, or of a sub type (ETC: no guild recipes),
  // that pass the date test, in table order.
  static Records RecordsOf(eCraftMainType main);
  static Records RecordsOfSub(eNetItemSubType sub, bool etc);

  UISlot_CraftItem* GetViewCraftSlot(int64_t craftIdx) const;
  int32_t GetScrollSlotIdx(int64_t craftIdx) const;
  // The recipe list's shown rows from that row on.
  void RefillCells(int32_t offset) {
    if (_itemScrollRect) _itemScrollRect->RefillCells(offset);
  }
  const std::vector<int64_t>& ListRows() const { return _rowCraftIdxs; }
  int64_t SelectItemCraftIdx() const { return _selectItemCraftIdx; }
  UIEntry_CraftTapToggle* TglWeaponMainTap() const { return _tglMainTaps[0].Get(); }
  UIEntry_CraftTapToggle* MainTap(eCraftMainType t) const;
  const std::vector<engine::Ref<UIEntry_CraftTapToggle>>& SubTaps(eCraftMainType t) const;
  UIButtonColor* BtnCraft() const { return _btnCraft.Get(); }
  Arvelin::UIButton* BtnBack() const { return _btnBack.Get(); }
  std::vector<int64_t>& BookMarks();

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnNotice;
  engine::Ref<Arvelin::UIButton> _btnProbability;
  engine::Ref<UIButtonColor> _btnCraft;
  engine::Ref<engine::RectTransform> _tapGroupParent;
  engine::Ref<engine::RectTransform> _rtTapScrollMask;
  engine::Ref<UILoopVerticalScrollRect> _itemScrollRect;
  engine::Ref<UITextTMPEx> _noticeEmptyStr;
  engine::Ref<UIEntry_CraftInfo> _craftInfo;
  // Built by the window's template: group i's main tab and sub-tab template.
  std::array<engine::Ref<UIEntry_CraftTapToggle>, kTabGroups> _tglMainTaps;
  std::array<engine::Ref<UIEntry_CraftTapToggle>, kTabGroups> _tglSubTemplates;

 protected:
  void Awake() override;

 private:
  void BuildTaps();
  static UIEntry_CraftTapToggle* CopySubTab(const UIEntry_CraftTapToggle& first, size_t k);
  void FillList(const Records& sorted, int32_t from, int64_t selected);
  void RebuildAfterRefusal();
  void OnCraftReply(std::shared_ptr<NetPacket::C2S::sNetRecv_ItemCraftT> reply, int64_t craftIdx, int64_t count);
  void ClickMainAndSub(eCraftMainType main, eNetItemSubType sub);

  eCraftHistoryType _curHistoryType = eCraftHistoryType::NEWSELECT;
  int64_t _findCraftItemIdx = 0;
  int64_t _selectItemCraftIdx = 0;
  std::vector<int64_t> _prevBookMarkIdxs;
  // The last save failed or was refused: the next close sends the list again.
  bool _bookMarkUnsaved = false;
  uint64_t _bookMarkSaves = 0;
  eNetItemSubType _prevSubTap = eNetItemSubType::NONE;
  eCraftMainType _prevMainTap = eCraftMainType::NONE;
  std::map<eCraftMainType, std::vector<engine::Ref<UIEntry_CraftTapToggle>>> _tglSubTaps;
  std::vector<int64_t> _rowCraftIdxs;  // the list's argument rows, in order
  std::shared_ptr<CraftActionPause> _pause;
};

void RegisterCraftWindowTemplates();

}  // namespace VORN
