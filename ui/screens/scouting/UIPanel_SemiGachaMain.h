/*
 * Declares the scouting panel and the two cell types that fill its lists. The panel holds one data
 * vector and one scroll per list, with _curShowListType telling which list is current, and
 * ShowList takes the type to show. A city cell is set up from a boxed sMapSlotData, a hero cell
 * from a cCharSlotData that pairs an offer row with an action. Table rows are shared between panel
 * and cells through shared_ptr, so a cell keeps its row alive by itself.
 */
#pragma once
// Hero scouting's entry: the cities that offer heroes, then the heroes one
// city offers. A hero tap takes the player to the scouting room (or to the
// dress room for a hero already owned).
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UILoopScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace tbl {
// Forward declarations are enough here because the rows are held through shared_ptr. Code that
// reads a column needs the full generated record type.
struct cShopBasicTable_Record;
struct cMapBasicTable_Record;
}  // namespace tbl

using ShopRows = std::vector<std::shared_ptr<tbl::cShopBasicTable_Record>>;

class UIPanel_SemiGachaMain : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_SemiGachaMain, UIPanel_Active)

 public:
  enum class eShowListType { Map = 0, Character = 1 };

  struct sMapSlotData {
    // The default is already a named city, so the city alone does not tell whether a record was
    // filled; a null table record does.
    eCityType _cityType = eCityType::VADIDUZADA;
    std::shared_ptr<tbl::cMapBasicTable_Record> _mapBasicTableRecrod;
    // Starts at 0, which differs from SELECT_LOCK_QUEST_INDEX (-1), so a freshly built record does
    // not read as a city that is not open. Whoever fills the record has to set the lock.
    int64_t _lockQuestIndex = 0;
    ShopRows _shopBasicTableRecords;
  };

  class cCharSlotData {
   public:
    std::shared_ptr<tbl::cShopBasicTable_Record> _shopBasicTableRecord;
    // Empty by default, and calling an empty std::function throws, so test it first.
    std::function<void()> _act;
  };

  // The lock value of a city that is not open.
  static constexpr int64_t SELECT_LOCK_QUEST_INDEX = -1;

  static void DeclareFields(engine::WidgetFields<UIPanel_SemiGachaMain>& f);
  // One record per city that has offers, in city order.
  static std::vector<sMapSlotData> BuildMapSlotData();

  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void ShowList(eShowListType type);
  // Adds nothing to ShowList, so a change there applies under both names.
  void OpenShowList(eShowListType type) { ShowList(type); }
  // The first live city (hero) cell without its lock cover, for the tutorial.
  Arvelin::UISlot* GetActiveViewMapSlot() const;
  Arvelin::UISlot* GetActiveViewHeroSlot() const;

  eShowListType CurShowListType() const { return _curShowListType; }
  // The reference points into the panel: it ends with the panel, and its elements go when the
  // vector is refilled. Copy what must last longer.
  const std::vector<sMapSlotData>& MapScrollInitArgs() const { return _mapScrollInitArgs; }
  bool IsLoadingWorld() const { return _isLoadingWorld; }

  engine::Ref<UILoopScrollRect> _mapScroll;
  engine::Ref<UILoopScrollRect> _charScroll;
  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void OnHeroTap(const std::shared_ptr<tbl::cShopBasicTable_Record>& row);
  void BackOneList();

  eShowListType _curShowListType = eShowListType::Map;
  std::vector<sMapSlotData> _mapScrollInitArgs;
  ShopRows _charScrollInitArgs;
  bool _isLoadingWorld = false;
  bool _isOpenPanel = false;
  rx::Disposable _mapSelect;
};

class UISlot_SemiGachaSelectMap : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_SemiGachaSelectMap, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_SemiGachaSelectMap>& f);
  // [0] the boxed sMapSlotData.
  void Setup(const engine::AnyArgs& args_) override;
  Arvelin::UIButton* BtnSelect() const { return _btnSelect.Get(); }
  bool IsDisabled() const;
  const UIPanel_SemiGachaMain::sMapSlotData& MapSlotData() const { return _mapSlotData; }

  engine::Ref<engine::RectTransform> _content;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<engine::Image> _imgCity;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtDesc;
  engine::Ref<engine::Text> _txtCount;
  engine::Ref<engine::Slider> _sldCount;
  engine::Ref<engine::RectTransform> _disable;
  engine::Ref<engine::Text> _txtDisable;

 protected:
  engine::Routine Start() override;

 private:
  // A copy of the record held by value: the vector of offers is the cell's own, while the table
  // rows in it stay shared with the panel.
  UIPanel_SemiGachaMain::sMapSlotData _mapSlotData;
  // A single handle, so the cell can track one image load at a time.
  engine::RoutineHandle _corMapImgLoad;
};

class UISlot_SemiGachaSelectHero : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_SemiGachaSelectHero, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_SemiGachaSelectHero>& f);
  // [0] a cCharSlotData.
  void Setup(const engine::AnyArgs& args_) override;
  Arvelin::UIButton* BtnSelect() const { return _btnSelect.Get(); }
  bool IsDisabled() const;
  int64_t CharacterIndex() const { return _characterIndex; }

  engine::Ref<engine::RectTransform> _content;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<engine::Image> _imgPortrait;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Image> _imgJob;
  engine::Ref<engine::RectTransform> _has;
  engine::Ref<engine::RectTransform> _disable;
  engine::Ref<engine::Text> _txtDisable;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadHeroImages(int64_t characterIndex);
  // The row is taken by value on purpose: a coroutine copies its parameters into its frame, so the
  // row stays alive across each suspension. A const reference could dangle once the caller has
  // returned.
  engine::Routine LoadOfferImages(std::shared_ptr<tbl::cShopBasicTable_Record> row);

  std::shared_ptr<tbl::cShopBasicTable_Record> _shopBasicTableRecord;
  int64_t _characterIndex = 0;
  engine::RoutineHandle _corCharacterImgLoad;
  std::function<void()> _selectAct;
};

// Leaving scouting with every party hero fallen shows the death screen.
void OpenScoutingDeathScreen();

// Separate from RegisterScoutingPurchaseTemplates, which registers the friend and payment popups;
// the whole scouting flow needs both calls.
void RegisterScoutingTemplates();

}  // namespace VORN
