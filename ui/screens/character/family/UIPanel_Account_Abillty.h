#pragma once
// The family ability tree: three category rows of seven steps, eight preset
// tabs over a working copy of the bought presets, and the buy, save, apply,
// reset, rename and totals actions. The model's presets change only with the
// server's replies; the copy is what the player edits.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "messages/common/NetList.h"
#include "runtime/Dictionary.h"
#include "tables/TableManager.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UIActiveWindows.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
class RectTransform;
}  // namespace engine

namespace VORN {

class UISlot_AbilityIcon;
class UITextTMPEx;
class UIButtonColor;
namespace NetPacket {
struct sNetFamilyAbilityInfoT;
struct sNetFamilyAbilityPresetInfoT;
}  // namespace NetPacket

namespace family_ability {
using Preset = NetPacket::sNetFamilyAbilityPresetInfoT;
using PresetPtr = std::shared_ptr<Preset>;
using Entries = NetPacket::NetList<std::shared_ptr<NetPacket::sNetFamilyAbilityInfoT>>;
using Presets = runtime::Dictionary<int16_t, PresetPtr>;
// Stat type to summed bonus, keys in the order first met.
using Totals = runtime::Dictionary<int32_t, float>;

// The localised default name of preset `num` ("…_PRESET_03").
std::string DefaultPresetName(int32_t num);
// A deep copy of `value` into `copy` (made when absent; its lists emptied first).
void CopyPresetInfo(const Preset& value, PresetPtr& copy);
// Same index and level at every place of `a` (a longer `b` is not looked at).
bool CompareAbilityInfos(const Entries& a, const Entries& b);
// Name, points, list lengths, then the three lists.
bool SamePreset(const Preset& a, const Preset& b);
// The bonus of every taken level of one category list, by stat type.
Totals SetSkillAbilityDetailList(const Entries& list);
}  // namespace family_ability

// One step of a category: one to three alternative abilities.
class UIEntry_AbilityStep : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AbilityStep, Arvelin::UIEntry)

 public:
  static constexpr int32_t MaxIconCount = 3;
  // [category (int32), step number (int32), working preset].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClick_AbilityIcon(const std::shared_ptr<const tbl::cFamilyAbilityTable_Record>& record);
  engine::RectTransform* TutorialSlot() const;

  std::array<engine::Ref<UISlot_AbilityIcon>, MaxIconCount> _icon;
  int32_t _type = 0;
  int32_t _index = 0;
  family_ability::PresetPtr _info;
  TableManager::RecordList<tbl::cFamilyAbilityTable_Record> _tables;
};

class UIEntry_AbilityInfoTypeList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AbilityInfoTypeList, Arvelin::UIEntry)

 public:
  static constexpr int32_t MaxStepCount = 7;
  static void DeclareFields(engine::WidgetFields<UIEntry_AbilityInfoTypeList>& f);
  // [category (int32), working preset].
  void Setup(const engine::AnyArgs& args_) override;
  // The category's title with the levels its list holds.
  std::string GetTitle(int32_t category) const;
  static int32_t GetPoint(const family_ability::Entries& list);
  engine::RectTransform* TutorialSlot() const;

  engine::Ref<UITextTMPEx> _title;
  std::array<engine::Ref<UIEntry_AbilityStep>, MaxStepCount> _stepList;
  int32_t _type = 0;
  family_ability::PresetPtr _info;
};

class UIEntry_AbilityInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AbilityInfo, Arvelin::UIEntry)

 public:
  static constexpr int32_t MaxDeckCount = 8;
  static void DeclareFields(engine::WidgetFields<UIEntry_AbilityInfo>& f);

  void Setup(const engine::AnyArgs& args_) override;
  void SetPresetInfos();
  void SetUI(int32_t index);
  void SetUI_Decks();
  void OnChanged_Deck(int32_t index);
  void BuyFamilyAbilityPresetBuy(std::function<void(bool)> onFinish);
  // Saves the shown preset when it differs from the model's; `onFinish`
  // runs once it is saved, or at once when nothing needs saving.
  void CheckFamilyAbilityPresetSave(std::function<void()> onFinish);
  bool ComparePresetInfo(int32_t presetNum) const;
  void OnClick_Rename();
  void OnClick_Reset();
  void OnClick_Select();
  void OnClick_TotalStatus();

  int16_t selectedPresetNum() const { return _selectedPresetNum; }
  const family_ability::Presets& presetInfos() const { return _presetInfos; }
  family_ability::PresetPtr currentPresetInfo() const;
  engine::RectTransform* TutorialSlot() const;
  engine::RectTransform* PointAreaRT() const;

  engine::Ref<Arvelin::UIText> _deckName;
  engine::Ref<Arvelin::UIButton> _btnRename;
  engine::Ref<UITextTMPEx> _pointCount;
  engine::Ref<Arvelin::UIButton> _btnTotalStatus;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnSave;
  engine::Ref<UIButtonColor> _btnSelect;
  std::array<engine::Ref<UIEntry_AbilityInfoTypeList>, 3> _typeList;
  std::array<engine::Ref<Arvelin::UIToggle>, MaxDeckCount> _decks;
  std::array<engine::Ref<Arvelin::UITextTMP>, MaxDeckCount> _deckNames;
  std::array<engine::Ref<engine::GameObject>, MaxDeckCount> _deckLocks;

 protected:
  void Awake() override;

 private:
  void SetPointText();
  void SetSelectLook();
  // Tab of the shown preset on again, without running the switch.
  void RestoreShownTab();
  int32_t PresetRowCount() const;

  int16_t _selectedPresetNum = 1;
  family_ability::Presets _presetInfos;
};

class UIPanel_Account_Abillty : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_Account_Abillty, UIPanel_Active)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_Account_Abillty>& f);
  static void DeclareParts(engine::TemplateParts<UIPanel_Account_Abillty>& p);
  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Close(engine::AnyArgs args_) override;

  engine::RectTransform* TutorialSlot() const { return _info ? _info->TutorialSlot() : nullptr; }
  engine::RectTransform* PointAreaRT() const { return _info ? _info->PointAreaRT() : nullptr; }
  Arvelin::UIButton* BtnStatus() const { return _info ? _info->_btnTotalStatus.Get() : nullptr; }
  Arvelin::UIButton* BtnSelect() const;

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnQuit;
  engine::Ref<Arvelin::UITextTMP> _txtPanelTitle;
  engine::Ref<UIEntry_AbilityInfo> _info;

 protected:
  void Awake() override;
};

void RegisterAccountAbillityTemplates();

}  // namespace VORN
