#pragma once
// The formation of one arena deck: the list of the table's formations, the
// passive-skill effects of the chosen one at the player's level and the
// next, the next level's price; the set button writes the formation into the
// deck, the level button sends the level-up. Every close destroys the popup.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/Enums_generated.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UICurrency;
class UILoopVerticalScrollRect;

class UISlot_PvpFormationItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PvpFormationItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PvpFormationItem>& f);
  // [formation index (Int64)].
  void Setup(const engine::AnyArgs& args_) override;
  Arvelin::UIToggle* Toggle() const { return _clickBtn.Get(); }
  int64_t Index() const { return _index; }

  engine::Ref<Arvelin::UIImage> _formationIcon;
  engine::Ref<Arvelin::UITextTMP> _levelText;
  engine::Ref<Arvelin::UIImage> _checkIcon;
  engine::Ref<engine::RectTransform> _selectedFx;
  engine::Ref<Arvelin::UIToggle> _clickBtn;

 protected:
  void Awake() override;

 private:
  int64_t _index = 0;
};

class UIPopup_PvPFormation : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PvPFormation, Arvelin::UIPopup)

 public:
  static constexpr size_t kAbilityTexts = 3;
  // One effect panel: its object, the level and a text per passive skill.
  struct ArenaInfo {
    engine::Ref<engine::RectTransform> parent;
    engine::Ref<Arvelin::UITextTMP> level;
    std::vector<engine::Ref<Arvelin::UITextTMP>> abilityText;
  };
  using FormationRecord = std::shared_ptr<tbl::cArenaFormationTable_Record>;

  static void DeclareFields(engine::WidgetFields<UIPopup_PvPFormation>& f);
  // [team index (int), formation index (Int64)]; more closes the popup.
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void SetUp();
  void SendFormationLevelUp(int64_t formationIndex);
  void ClickSetting();
  int64_t SelectedIndex() const { return selectedIndex; }
  void Select(int64_t formationIndex);
  bool IsLevelUpInFlight() const { return _levelUpInFlight; }

  engine::Ref<UITextTMPEx> _formationNameTxt;
  engine::Ref<UICurrency> _costui;
  engine::Ref<UILoopVerticalScrollRect> _verticalScrollRect;
  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<Arvelin::UIButton> _settingBtn;
  engine::Ref<Arvelin::UIButton> _levelBtn;
  ArenaInfo _currentInfo;
  ArenaInfo _nextInfo;

 protected:
  void Awake() override;

 private:
  // Selects the opening's formation among the rows shown.
  engine::Routine SelectOpened(int64_t formation);
  void WriteEffects(ArenaInfo& info, const FormationRecord& current, int32_t level, bool next, bool open);
  void RefreshRows();

  int _index = 0;
  int64_t selectedIndex = 0;
  // Formation → its records by level, keys in the order they first appear.
  std::map<int64_t, std::vector<FormationRecord>> tableDatasDic;
  std::vector<int64_t> _formationOrder;
  eNetCurrencyType _costItem = eNetCurrencyType::VIS;
  bool _levelUpInFlight = false;
};

void RegisterArenaFormationTemplates();

}  // namespace VORN
