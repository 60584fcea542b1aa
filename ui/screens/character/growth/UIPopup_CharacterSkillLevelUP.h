#pragma once
// One skill levelled up: the skill at its current level beside a chosen
// target level, the materials, money and hero level the step needs, the
// buttons previous, next and highest reachable level, and the request. The
// detail panel of the hero info tab opens it and keeps the skill's use order.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "ui/screens/character/growth/GrowthRules.h"

namespace engine {
class RectTransform;
template <class T>
class WidgetFields;
class Dropdown;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cCharacterData;
class cSkillData;
class UISlot_ItemIcon;
namespace tbl {
struct cSkillBasicTable_Record;
struct cSkillLevelTable_Record;
}  // namespace tbl

class UIEntry_CharacterSkillLevelUp : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterSkillLevelUp, Arvelin::UIEntry)

 public:
  static constexpr const char* _SKILL_LEVELUP_SOUNDKEY = "SE_UI_SKILL_REIN";
  static constexpr int kMaterialIcons = 3;
  // One stance of the hero with its skill buttons, parallel arrays by
  // button position.
  struct sStanceUI {
    int64_t _stanceIndex = 0;
    std::vector<std::shared_ptr<cSkillData>> _skillDatas;
    engine::Ref<engine::RectTransform> _layout;
    engine::Ref<Arvelin::UIImage> _imgStance;
    engine::Ref<engine::RectTransform> _stanceLock;
    std::vector<engine::Ref<Arvelin::UIButton>> _btnSelects;
    std::vector<engine::Ref<Arvelin::UIImage>> _imgSkills;
    std::vector<engine::Ref<Arvelin::UITextTMP>> _txtSkills;
    std::vector<engine::Ref<engine::RectTransform>> _select;
    std::vector<engine::Ref<engine::RectTransform>> _locks;
  };
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterSkillLevelUp>& f);

  UIEntry_CharacterSkillLevelUp();
  ~UIEntry_CharacterSkillLevelUp() override;

  // [hero (cCharacterData), skill index (int64), optional close action].
  void Setup(const engine::AnyArgs& args_) override;
  void SetTargetLevel(int32_t level);
  void OnClickMaxLevel();
  void OnClickLevelUp();
  Arvelin::UIButton* BtnClose() const { return _btnClose.Get(); }
  Arvelin::UIButton* BtnSkillLevelUp() const { return _btnSkillLevelUp.Get(); }

  int64_t pktSendSkillIndex() const { return _pktSendSkillIndex; }
  int64_t curSkillIndex() const { return _curSkillIndex; }
  int32_t targetSkillLv() const { return _targetSkillLv; }
  const growth::UpgradeCost& totalRequire() const { return _total; }
  bool isEnoughRequireItem() const { return _isEnoughRequireItem; }

  engine::Ref<Arvelin::UITextTMP> _txtSkillName;
  engine::Ref<Arvelin::UITextTMP> _txtCurSkillLv;
  engine::Ref<Arvelin::UITextTMP> _txtTargetSkillLv;
  engine::Ref<Arvelin::UIButton> _btnPreLv;
  engine::Ref<Arvelin::UIButton> _btnNextLv;
  engine::Ref<Arvelin::UIButton> _btnMaxLv;
  engine::Ref<Arvelin::UITextTMP> _txtCurSkillInfo;
  engine::Ref<Arvelin::UITextTMP> _txtTargetSkillInfo;
  std::vector<engine::Ref<UISlot_ItemIcon>> _requireItemIcons;
  engine::Ref<Arvelin::UITextTMP> _txtRequireVis;
  engine::Ref<Arvelin::UITextTMP> _txtRequireLv;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnSkillLevelUp;
  engine::Ref<Arvelin::UIButton> _btnSkillLevelUpAll;
  engine::Ref<Arvelin::UIImage> _imgSkillLevelUp;
  engine::Ref<Arvelin::UIImage> _imgSkillLevelUpIcon;
  engine::Ref<Arvelin::UITextTMP> _txtSkillLevelUp;
  std::function<void()> onClose;
  std::vector<sStanceUI> _stanceUIs;
  bool isStanceUISettingComplete() const { return _isStanceUISetttingComplete; }

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildStanceRows();
  engine::Routine BuildStanceRow(size_t row);
  void OnClickStanceSkill(size_t row, size_t position);
  void RewriteRowLevels();
  void SelectSkill(const std::shared_ptr<cSkillData>& skill);
  bool FindTargetRows(int32_t level);
  void OnTargetChanged();
  void RefreshTexts();
  void RefreshRequirements();
  growth::UpgradeCost CostOfSpan(int32_t to, bool& complete) const;
  int64_t Owned(const growth::ItemPair& pair) const;
  void OnSkillUpdate();

  std::shared_ptr<cCharacterData> _characterData;
  int64_t _pktSendSkillIndex = 0;
  int64_t _curSkillIndex = 0;
  std::shared_ptr<tbl::cSkillBasicTable_Record> _curSkillBasicTableRecord;
  std::shared_ptr<tbl::cSkillLevelTable_Record> _curSkillLevelTableRecord;
  std::shared_ptr<tbl::cSkillBasicTable_Record> _targetSkillBasicTableRecord;
  std::shared_ptr<tbl::cSkillLevelTable_Record> _targetSkillLevelTableRecord;
  int16_t _curSkillLv = 0;
  int32_t _targetSkillLv = 0;
  growth::UpgradeCost _total;
  bool _isEnoughRequireItem = false;
  bool _isEnoughRequireVis = false;
  bool _isEnoughRequireLv = false;
  rx::Disposable _skillUpdate;
  bool _isStanceUISetttingComplete = false;
  engine::Ref<engine::RectTransform> _skillSelectUI;
  std::vector<engine::RoutineHandle> _rowBuilds;
};

class UIPopup_CharacterSkillLevelUP : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CharacterSkillLevelUP, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CharacterSkillLevelUP>& f);
  // [hero (cCharacterData), skill index (int64)].
  void Open(engine::AnyArgs args_) override;
  void OnClick_Close();
  // What the skill tutorial points at.
  Arvelin::UIButton* BtnSkillLevelUp() const { return _info ? _info->BtnSkillLevelUp() : nullptr; }
  Arvelin::UIButton* BtnClose() const { return _info ? _info->BtnClose() : nullptr; }

  engine::Ref<UIEntry_CharacterSkillLevelUp> _info;

 private:
  std::shared_ptr<cCharacterData> _charInfo;
  int64_t _skillIndex = 0;
};

// The skill detail panel of the hero info tab.
class UIEntry_CharacterManageSkillInfo : public UIEntry_SkillInfoBase {
  VORN_ENGINE_TYPE(UIEntry_CharacterManageSkillInfo, UIEntry_SkillInfoBase)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterManageSkillInfo>& f);
  // [skill index (int64), level (int16), hero (cCharacterData), stance locked (bool)].
  void Setup(const engine::AnyArgs& args_) override;
  void OpenUI_SkillLevelUp();
  Arvelin::UIButton* BtnSkillLevelUp() const { return _btnSkillLevelUp.Get(); }
  bool isSkillLvUpPossible() const { return _isSkillLvUpPossible; }

  engine::Ref<Arvelin::UIButton> _btnSkillLevelUp;
  engine::Ref<Arvelin::UIImage> _imgSkillLevelup;
  engine::Ref<Arvelin::UITextTMP> _txtSkillLevelup;
  engine::Ref<engine::Dropdown> _drpSkillOrder;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool _isSkillLvUpPossible = false;
  bool _isStanceLock = false;
  int _watchedOrder = -1;
  std::shared_ptr<cCharacterData> _charInfo;
  rx::Disposable _skillUpdate;
};

// The costs of reaching skill level `level` (the upgrade row keyed with the
// level row's hero level); none without a row.
std::optional<growth::UpgradeRow> SkillUpgradeRowOf(int64_t level, int64_t requireLevel);
// The held count of a requirement: every stack of both its items.
int64_t SkillPairHeld(const growth::ItemPair& pair);

// The skill detail panel of the hero info tab at `path`.
UIEntry_CharacterManageSkillInfo* BuildCharacterManageSkillInfoAt(engine::TemplateContext& t, const std::string& path);
// The level-up popup with its panel ("materials" icons, 3 by default).
void RegisterSkillLevelUpTemplates();

}  // namespace VORN
