#pragma once
// The guild craft tab of the lobby and its popups: the guild's craft slots
// (an officer registers a recipe, members put materials in, an officer takes
// the finished item), the recipe list, the material input, the craft history
// and the guild storage. The state lives in the guild model; requests go
// through the lobby.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "runtime/DateTime.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/guild/GuildPages.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

class UISlot_ItemIcon;
class UICountSlider;
class UIEntry_CraftInfoItem;

namespace guild {
// Material n of a recipe (0-based): its item, the common substitute and the
// count the recipe needs. Seven of them; the recipe needs every one whose
// count is above 0.
struct CraftNeed {
  int64_t index = 0;
  int64_t common = 0;
  int64_t count = 0;
};
constexpr size_t kCraftMaterials = 7;
std::array<CraftNeed, kCraftMaterials> CraftNeeds(const tbl::cCraftTable_Record& recipe);
// The materials a slot holding the recipe lists, in the model's order: those
// the recipe needs (count above 0), the sixth and seventh as well.
std::vector<CraftNeed> CraftEntryNeeds(const tbl::cCraftTable_Record& recipe);
// Every listed material put in: entry n of `put` is entry n of `needs`
// (missing: 0).
bool IsCraftComplete(const std::vector<CraftNeed>& needs, const std::vector<int32_t>& put);
// The result count text of a craft: "" for equipment, "n" or "min ~ max";
// empty (logged) without its result or item row.
std::string CraftResultCount(int64_t craftIdx);
// The chosen count split over the main stack first, then the substitute.
struct CraftSplit {
  int64_t main = 0;
  int64_t common = 0;
};
CraftSplit SplitCraftInput(int64_t chosen, int64_t mainHeld, int64_t commonHeld);
// The next daily craft reset after `now`, in Unix seconds: tomorrow (UTC)
// at the reset's time of day, whatever the hour now.
int64_t NextCraftReset(runtime::DateTime now, runtime::TimeSpan timeOfDay);
}  // namespace guild

// One craft slot of the tab.
class UISlot_GuildCraftRegisterScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildCraftRegisterScrollItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildCraftRegisterScrollItem>& f);
  // [running number (int32_t, from 1), slot record (cGuildCraftTable), open (bool)].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateViewInfo();
  static std::string GetNoticeStr(eNetGuildCraftConditionType type);
  static std::string CraftResultCount(int64_t craftIdx) { return guild::CraftResultCount(craftIdx); }
  bool IsCompleteMaterialRegister() const;
  static bool IsHaveMaterial(int64_t craftSlotIdx);
  int64_t CraftSlotIdx() const { return _craftSlotIdx; }
  int64_t CraftIdx() const { return _craftIdx; }
  bool IsComplete() const { return _isCompleteRegister; }

  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnAddItemMark;
  engine::Ref<engine::Text> _txtNotice;
  std::array<engine::Ref<UISlot_ItemIcon>, guild::kCraftMaterials> _materials;
  engine::Ref<UIEntry_CraftInfoItem> _craftGoods;
  engine::Ref<Arvelin::UIButton> _btnClickAction;
  engine::Ref<engine::Text> _txtButtonName;
  engine::Ref<engine::Image> _imgBlind;

 protected:
  void Awake() override;

 private:
  void OnClickRegister();
  void OnClickCancel();
  void OnClickAction();
  bool Shown() const;

  bool _isCompleteRegister = false;
  int64_t _craftSlotIdx = 0;
  int64_t _craftIdx = 0;
};

// The craft tab.
class UIEntry_GuildCraft : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildCraft, UIEntry_GuildPage)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildCraft>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void ClearData() override;
  static bool IsSatisfiedCondition(const tbl::cGuildCraftTable_Record& record);
  void OpenWindowStoragePopup();
  void OnClickHistory();
  void OnClickStorage();
  bool IsGainItem() const { return _isGainItem; }
  const std::vector<std::string>& HistoryDatas() const { return _historyDatas; }

  engine::Ref<UILoopHorizontalScrollRect> _craftItems;
  engine::Ref<engine::Text> _txtNotice;
  engine::Ref<Arvelin::UIButton> _btnCraftHistory;
  engine::Ref<Arvelin::UIButton> _btnOpenStorage;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void ShowPoints();

  bool _isGainItem = false;
  std::vector<std::string> _historyDatas;
};

// One recipe of the list.
class UISlot_GuildCraftScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildCraftScrollItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildCraftScrollItem>& f);
  // [craft slot (int64_t), recipe (cCraftTable)].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t CraftIdx() const { return _craftIdx; }

  engine::Ref<engine::Text> _txtCraftName;
  engine::Ref<engine::Text> _txtCraftLimitCnt;
  engine::Ref<UISlot_ItemIcon> _craftItemIcon;
  std::array<engine::Ref<UISlot_ItemIcon>, guild::kCraftMaterials> _materialItems;
  engine::Ref<Arvelin::UIButton> _btnCraft;
  engine::Ref<engine::Image> _imgBlind;
  engine::Ref<engine::Text> _txtNotice;

 protected:
  void Awake() override;

 private:
  void OnClickCraft();

  int64_t _craftSlotIdx = 0;
  int64_t _craftIdx = 0;
};

// The recipes an officer may register into a slot.
class UIPopup_GuildCraftList : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildCraftList, Arvelin::UIPopup)

 public:
  enum class eType : int32_t { ITEM = 0, SHIP = 1 };
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildCraftList>& f);
  // [craft slot (int64_t)].
  void Open(engine::AnyArgs args_) override;
  void SetScrollUI(eType type);
  static bool IsPossibleCraftLimit(const tbl::cCraftTable_Record& record);
  static bool IsShipCraftData(const tbl::cCraftTable_Record& record);

  engine::Ref<Arvelin::UIToggle> _tglGuildItem;
  engine::Ref<Arvelin::UIToggle> _tglGuildShip;
  engine::Ref<engine::RectTransform> _objToggleParent;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _items;

 protected:
  void Awake() override;

 private:
  bool _isReady = false;
  int64_t _craftSlotIndex = 0;
};

// A member puts materials from the own bag into a slot.
class UIPopup_GuildCraftRegisterMaterial : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildCraftRegisterMaterial, Arvelin::UIPopup)

 public:
  struct sMaterialData {
    int32_t slotOrder = -1;
    uint64_t uid = 0;
    uint64_t commonUid = 0;
    int64_t count = 0;
    int64_t commonCnt = 0;
    void Reset() { *this = sMaterialData{}; }
  };
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildCraftRegisterMaterial>& f);
  // [craft slot (int64_t), recipe (int64_t)].
  void Open(engine::AnyArgs args_) override;
  void UpdateViewInfo();
  void UpdateHaveMaterialItems(int32_t position);
  void UpdateCraftRegisterCnt(int64_t count) { _registCnt = count; }
  void RegisterCraftMaterial();
  void OnSelectMaterial(int32_t position, bool selected);
  void OnClickReset();
  void OnClickRegist();
  int32_t PrevMaterialIdx() const { return _prevMaterialIdx; }
  int64_t RegistCnt() const { return _registCnt; }
  const sMaterialData& MaterialData() const { return _materialData; }

  std::array<engine::Ref<UISlot_ItemIcon>, guild::kCraftMaterials> _materials;
  engine::Ref<engine::Text> _txtSelectItemName;
  engine::Ref<engine::Text> _txtHaveItemCnt;
  engine::Ref<UICountSlider> _sliderInfo;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnRegist;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<tbl::cCraftTable_Record> Recipe() const;
  std::vector<int32_t> PutIn() const;
  void RedrawCounts();
  void Unselect(int32_t position);

  int32_t _prevMaterialIdx = -1;
  // An icon unselected from here calls back too: that call changes nothing.
  bool _unselecting = false;
  int64_t _craftSlotIdx = 0;
  int64_t _craftIdx = 0;
  int64_t _registCnt = 0;
  sMaterialData _materialData;
};

// One line of the craft history.
class UISlot_GuildCraftHistoryScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildCraftHistoryScrollItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildCraftHistoryScrollItem>& f);
  // [line (std::string)].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Text> _txtHistory;
};

class UIPopup_GuildCraftHistory : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildCraftHistory, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildCraftHistory>& f);
  // [lines (std::vector<std::string>)].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<UILoopVerticalScrollRect> _items;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;
};

void RegisterGuildCraftTemplates();

}  // namespace VORN
