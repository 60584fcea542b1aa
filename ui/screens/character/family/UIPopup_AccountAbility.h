#pragma once
// One family ability of the tree: the level chosen for it in the shown
// preset, checked against the step before it and the family's points, and
// written into the ability panel's working copy (the server hears of it
// when the panel saves the preset).
#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/NetList.h"
#include "runtime/Dictionary.h"
#include "tables/gen/TableForward.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
}  // namespace engine

namespace VORN {

class UISlot_AbilityIcon;
class UITextTMPEx;
namespace NetPacket {
struct sNetFamilyAbilityInfoT;
struct sNetFamilyAbilityPresetInfoT;
}  // namespace NetPacket

// Opened by the ability tree's step icons.
class UIPopup_AccountAbility : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_AccountAbility, Arvelin::UIPopup)

 public:
  using Entries = NetPacket::NetList<std::shared_ptr<NetPacket::sNetFamilyAbilityInfoT>>;
  static void DeclareFields(engine::WidgetFields<UIPopup_AccountAbility>& f);
  static void DeclareParts(engine::TemplateParts<UIPopup_AccountAbility>& p);

  // [ability record, working preset (shared, edited in place)].
  void Open(engine::AnyArgs args_) override;
  // The preset's list of the ability's category; none without a preset.
  Entries* GetAbilityInfoList() const;
  // The list's entry at the ability's step, or none.
  std::shared_ptr<NetPacket::sNetFamilyAbilityInfoT> GetAbilityInfo() const;
  void SetPointLevel();
  void OnClick_Apply();
  void OnClick_Minus();
  void OnClick_Plus();

  int32_t totalLevel() const { return _curLevel + _addLevel; }
  int32_t curLevel() const { return _curLevel; }
  int32_t point() const { return _point; }
  bool isEnoughPrevLevel() const { return _isEnoughPrevLevel; }

  engine::Ref<UISlot_AbilityIcon> _icon;
  engine::Ref<UITextTMPEx> _txtName;
  engine::Ref<UITextTMPEx> _txtNotice;
  engine::Ref<UITextTMPEx> _txtContents;
  engine::Ref<UITextTMPEx> _txtPoint;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnMinus;
  engine::Ref<Arvelin::UIButton> _btnPlus;
  engine::Ref<Arvelin::UIButton> _btnLevelUp;

 protected:
  engine::Routine Start() override;

 private:
  int32_t MaxLevel() const { return static_cast<int32_t>(_levelTables.Count()); }
  std::shared_ptr<tbl::cFamilyAbilityLevelTable_Record> LevelRow(int32_t level) const;
  // The level's point cost; 0 without a record.
  int32_t RequirePoint(int32_t level) const;

  int32_t _curLevel = 0;
  int32_t _addLevel = 0;
  int32_t _point = 0;
  std::shared_ptr<const tbl::cFamilyAbilityTable_Record> _table;
  std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT> _presetInfo;
  std::shared_ptr<NetPacket::sNetFamilyAbilityInfoT> _info;
  runtime::Dictionary<int16_t, std::shared_ptr<tbl::cFamilyAbilityLevelTable_Record>> _levelTables;
  bool _isEnoughPrevLevel = true;
};

void RegisterAccountAbilityTemplates();

}  // namespace VORN
