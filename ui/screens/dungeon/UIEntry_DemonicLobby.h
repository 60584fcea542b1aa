#pragma once
// The limited-time map lobby: a map-limit group's stages, each row with its
// requirement and (for weekday groups) its open days and hours, and the pane
// of the selected stage with its requirement, powers, remaining time, price,
// drops, open state and the enter button. The stage row also serves the
// daily tab.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/dungeon/DungeonModeRules.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"

namespace engine {
class Image;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class cMapLimitTimeInfo;
class UIEntry_DemonicLobby;

// The key of the selected stage, which the stage rows watch.
using StageKeyHolder = rx::ReactiveProperty<int64_t>;
using StageRecord = std::shared_ptr<tbl::cMapLimitKeyTable_Record>;

class UISlot_DemonicItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_DemonicItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_DemonicItem>& f);
  // [stage record, shared StageKeyHolder, on-select callback].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClick_Selected(const StageRecord& table_);
  void StopSubScribe();

  engine::Ref<engine::Image> _bossIcon;
  engine::Ref<UITextTMPEx> _stageName;
  engine::Ref<engine::RectTransform> _disabled;
  engine::Ref<UITextTMPEx> _disableDesc;
  engine::Ref<engine::RectTransform> _selected;
  engine::Ref<Arvelin::UIButton> _btn;
  engine::Ref<ZiredToggle> _group_days;
  engine::Ref<UITextTMPEx> _dayTime;
  StageRecord _table;
  std::shared_ptr<StageKeyHolder> _currentKey;
  std::shared_ptr<tbl::cQuestBasicTable_Record> _questTable;
  std::function<void(const StageRecord&)> onClick;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetupDays(const tbl::cMapLimitKeyTable_Record& stage);
  rx::Disposable _disposable;
  engine::RoutineHandle _iconLoad;
};

// The selected stage's pane (a plain component of the lobby).
class UIDemonicLobbyInfo : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDemonicLobbyInfo, engine::Behaviour)
 public:
  static constexpr size_t kIcons = 6;
  static void DeclareFields(engine::WidgetFields<UIDemonicLobbyInfo>& f);
  void Setup(UIEntry_DemonicLobby* parent_) { _parent = parent_; }
  void SetUI(const StageRecord& table_);
  bool GetCustomDropTableOfMap(int64_t mapIndex);
  void SetRewardItems(const std::vector<int64_t>& dropIndexes_, std::array<engine::Ref<UIItemIcon>, kIcons>& uISlot_);
  void OnClickEnter();

  engine::Ref<UITextTMPEx> _title;
  engine::Ref<UITextTMPEx> _content;
  engine::Ref<UITextTMPEx> _requireTitle;
  engine::Ref<UITextTMPEx> _requireValue;
  engine::Ref<UITextTMPEx> _encouragePower;
  engine::Ref<UITextTMPEx> _userBattlePower;
  engine::Ref<UITextTMPEx> _limitTime;
  engine::Ref<UITextTMPEx> _costValue;
  engine::Ref<engine::RectTransform> _parentReward;
  engine::Ref<engine::RectTransform> _parentRareReward;
  std::array<engine::Ref<UIItemIcon>, kIcons> _rewardItems;
  std::array<engine::Ref<UIItemIcon>, kIcons> _rareRewardItems;
  engine::Ref<Arvelin::UIButton> _rewardDetailBtn;
  engine::Ref<Arvelin::UIButton> _rareRewardDetailBtn;
  engine::Ref<Arvelin::UIButton> _enterBtn;

  UIEntry_DemonicLobby* _parent = nullptr;
  StageRecord _currentTable;
  std::shared_ptr<cMapLimitTimeInfo> _limitTimeInfo;
  int64_t _cost = 0;
  std::vector<int64_t> _normalDropList;
  std::vector<int64_t> _rareDropList;
  WeekdaySet _isOnDayList{};

 protected:
  void Awake() override;
};

class UIEntry_DemonicLobby : public UIEntry_DungeonLobbyBase {
  VORN_ENGINE_TYPE(UIEntry_DemonicLobby, UIEntry_DungeonLobbyBase)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_DemonicLobby>& f);
  // [panel].
  void Setup(const engine::AnyArgs& args_) override;
  void Close() override;
  void OnClick_Selected(const StageRecord& table_);
  const std::shared_ptr<tbl::cMapLimitTable_Record>& MainTable() const { return _mainTable; }

  engine::Ref<engine::Image> _BG;
  engine::Ref<UIDemonicLobbyInfo> _info;
  engine::Ref<UILoopScrollRect> _scrollRect;
  std::shared_ptr<StageKeyHolder> currentKey = std::make_shared<StageKeyHolder>(1);

 private:
  std::shared_ptr<tbl::cMapLimitTable_Record> _mainTable;
  std::string _currentBGAssetKey;
};

void RegisterDemonicLobbyTemplates();
// The lobby's parts inside the dungeon screen's template.
void BuildDemonicLobbyParts(UIEntry_DemonicLobby& lobby);

}  // namespace VORN
