#pragma once
// The dungeon screen's list face: the boss, bounty-hunter and weekly tabs
// with their rows. A row tap asks the screen to switch to that dungeon's
// lobby.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
class Image;
}  // namespace engine

namespace VORN {

class UIPanel_Dungeon;
class cMapLimitTimeInfo;
class UIEntry_DungeonList;

// A tower row: its cleared round and admission counts; a tap checks the
// entry and opens the tower lobby.
class UISlot_VevirureListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_VevirureListItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_VevirureListItem>& f);
  // [difficulty -> instance record, list].
  void Setup(const engine::AnyArgs& args_) override;
  bool IsRequireQuest() const;
  bool IsRequireFamilyLevel() const;
  void OnClick();

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _ticketIcon;
  engine::Ref<UITextTMPEx> _round;
  engine::Ref<UITextTMPEx> _ticketValue;
  engine::Ref<UITextTMPEx> _freeTicketValue;
  engine::Ref<UITextTMPEx> _DisabledDesc;
  engine::Ref<engine::RectTransform> _Disabled;
  engine::Ref<Arvelin::UIButton> _btn;
  std::map<eNetMapDifficulty, std::shared_ptr<tbl::cInstanceBasicTable_Record>> arg;
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> _dungeonTable;
  std::shared_ptr<tbl::cQuestBasicTable_Record> questTable;
  UIEntry_DungeonList* _parent = nullptr;
  // Counts the set-ups, so that a sprite asked for an earlier one is dropped;
  // the keys of the pictures asked for last.
  uint32_t _setupSerial = 0;
  std::string _iconKey, _ticketIconKey;

 protected:
  void Awake() override;
};

// A limited-time map group's row: name, reset rule, remaining time, drops and
// time-charge items; a tap checks the entry and opens the group's lobby.
class UISlot_DemonicListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_DemonicListItem, Arvelin::UISlot)
 public:
  static constexpr size_t kRewardIcons = 3;
  static void DeclareFields(engine::WidgetFields<UISlot_DemonicListItem>& f);
  // [64-bit map-limit index, list].
  void Setup(const engine::AnyArgs& args_) override;
  void SetRemainTime();
  void SetChargeItemCount();
  void OnClick();
  void OnClickCharge();

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _iconZoneType;
  engine::Ref<UITextTMPEx> _txtResetDesc;
  engine::Ref<UITextTMPEx> _txtTitle;
  engine::Ref<UITextTMPEx> _txtContents;
  engine::Ref<UITextTMPEx> _txtRemainTime;
  std::array<engine::Ref<engine::Image>, kRewardIcons> _rewardIcons;
  engine::Ref<UITextTMPEx> _textChargeItem;
  engine::Ref<engine::Image> _iconChargeItem;
  engine::Ref<engine::RectTransform> _disabled;
  engine::Ref<UITextTMPEx> _txtDisabled;
  engine::Ref<Arvelin::UIButton> _btn;
  engine::Ref<Arvelin::UIButton> _btnUseChargeItem;
  std::array<engine::Ref<engine::RectTransform>, 1> _botTryCount;

  int64_t _tableIndex = 0;
  UIEntry_DungeonList* _parent = nullptr;
  std::shared_ptr<tbl::cMapLimitTable_Record> _mapLimitTable;
  std::shared_ptr<tbl::cMapLimitKeyTable_Record> _mapLimitKeyTable;
  std::shared_ptr<tbl::cQuestBasicTable_Record> questTable;
  std::shared_ptr<cMapLimitTimeInfo> _limitTimeInfo;
  std::vector<std::shared_ptr<tbl::cItemFunctionTable_Record>> _chargeItems;
  uint32_t _setupSerial = 0;
  std::array<std::string, kRewardIcons> _rewardIconKeys;
  std::string _iconKey, _zoneIconKey, _chargeIconKey;

 protected:
  void Awake() override;
};

class UISlot_DungeonListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_DungeonListItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_DungeonListItem>& f);
  // [cInstanceBasicTable record].
  void Setup(const engine::AnyArgs& args_) override;
  bool IsRequireQuest() const;
  bool IsRequireFamilyLevel() const;
  void OnClick();

  engine::Ref<engine::Image> _icon;
  engine::Ref<UITextTMPEx> _title;
  engine::Ref<UITextTMPEx> _desc;
  engine::Ref<engine::Image> _ticketIcon;
  engine::Ref<UITextTMPEx> _ticketValue;
  engine::Ref<engine::RectTransform> _Disabled;
  engine::Ref<UITextTMPEx> _DisabledDesc;
  engine::Ref<Arvelin::UIButton> _btn;
  std::shared_ptr<tbl::cInstanceBasicTable_Record> _instanceTable;
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> _dungeonTable;
  std::shared_ptr<tbl::cQuestBasicTable_Record> _questTable;
  uint32_t _setupSerial = 0;
  std::string _iconKey, _ticketIconKey;

 protected:
  void Awake() override;
};

class UISlot_BountyHuterListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BountyHuterListItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BountyHuterListItem>& f);
  // [TAB_TYPE, cBountyHunterListTable or cWeeklyListTable record, list].
  void Setup(const engine::AnyArgs& args_) override;
  engine::Ref<UISlot_VevirureListItem> _vevirure;
  engine::Ref<UISlot_DemonicListItem> _demonic;
};

class UIEntry_DungeonList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_DungeonList, Arvelin::UIEntry)
 public:
  enum class TAB_TYPE : int32_t { BOSS = 0, BOUNTY_HUNTER = 1, WEEKLY_DUNGEON = 2 };
  static void DeclareFields(engine::WidgetFields<UIEntry_DungeonList>& f);

  // [panel] or [panel, TAB_TYPE, ...].
  void Setup(const engine::AnyArgs& args_) override;
  void FilteringByBoss();
  void FilteringByBountyHunter();
  void FilteringByWeeklyDungeon();
  void SelectedDungeonIndex(eBountyHuterModeType mode, int64_t tableIndex, eNetMapDifficulty difficulty);
  void Close();
  TAB_TYPE lastSelectedFilter() const { return _lastSelectedFilter; }
  UIPanel_Dungeon* parent() const { return _parent; }

  std::array<engine::Ref<Arvelin::UIToggle>, 3> _tglFilters;
  std::array<engine::Ref<engine::RectTransform>, 1> _iconMarks;
  engine::Ref<UITextTMPEx> _freeCount;
  engine::Ref<engine::RectTransform> _notPlay;
  engine::Ref<UITextTMPEx> _notPlayDesc;
  engine::Ref<UILoopHorizontalScrollRect> _bossScorll;
  engine::Ref<UILoopHorizontalScrollRect> _bountyHunterScorll;
  engine::Ref<Arvelin::UIButton> _btnDailyChars;

 protected:
  void Awake() override;

 private:
  void UpdatePlayHours();
  TAB_TYPE _lastSelectedFilter = TAB_TYPE::BOSS;
  UIPanel_Dungeon* _parent = nullptr;
};

// The instance dungeon record of (index, difficulty), or none.
std::shared_ptr<tbl::cInstanceDungeonTable_Record> FindInstanceDungeon(int64_t index, eNetMapDifficulty difficulty);

// The area types in which the dungeon rows refuse an entry.
bool IsDungeonClosedArea(eNetAreaType area);

}  // namespace VORN
