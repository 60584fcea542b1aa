#pragma once
// The totals popup: bonus values in three titled groups, one row a value.
// It serves the hero status tab (a hero's stats by battle-power group) and
// the family ability panel (ability bonuses by ability type).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "runtime/Dictionary.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_StatueDetailinfoItem;

// What the keys of a totals map are.
enum class eTotalAbilityDetailType : int32_t { SkillAbilityDetail = 0, CharacterDetail = 1 };

class UISlot_SkillAbilityDetailGroupItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_SkillAbilityDetailGroupItem, Arvelin::UISlot)

 public:
  using eType = eTotalAbilityDetailType;
  using Values = runtime::Dictionary<int32_t, float>;
  static constexpr const char* ABILITY_DETAIL_FORMAT = "UI_FAMILY_ABILITY_{0}";
  static constexpr const char* CHAR_STAT_FORMAT = "UI_CHARACTER_{0}";

  static void DeclareFields(engine::WidgetFields<UISlot_SkillAbilityDetailGroupItem>& f);
  // [eType, group number (int32), Values (shared)].
  void Setup(const engine::AnyArgs& args_) override;

  // Group titles (localised); any other group gives an empty title.
  static std::string GetSkillAbilityGroupTitle(int32_t group);
  static std::string GetCharStatGroupTitle(int32_t group);
  static std::string GetSkillAbilityValueString(int32_t key, float value);
  static std::string GetCharStatValueString(int32_t key, float value);
  static std::string GetValueString(const std::string& name, float value);

  engine::Ref<Arvelin::UITextTMP> _txtName;
  // The first row is the pattern further rows are copied from.
  std::vector<engine::Ref<UIEntry_StatueDetailinfoItem>> _DetailItems;
  eType _detailType = eType::SkillAbilityDetail;
  int32_t _skillAbilityGroupType = 0;
  int32_t _charStatGroupType = 0;
  Values _list;

 private:
  UIEntry_StatueDetailinfoItem* Row(size_t k);
};

class UIPopup_TotalAbilityDetailInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_TotalAbilityDetailInfo, Arvelin::UIPopup)

 public:
  using eType = eTotalAbilityDetailType;
  using Groups = runtime::Dictionary<int32_t, UISlot_SkillAbilityDetailGroupItem::Values>;
  static constexpr int32_t kGroups = 3;

  static void DeclareFields(engine::WidgetFields<UIPopup_TotalAbilityDetailInfo>& f);
  // [eType, Groups (shared)].
  void Open(engine::AnyArgs args_) override;

  std::vector<engine::Ref<Arvelin::UITextTMP>> _txtTitles;
  std::vector<engine::Ref<UISlot_SkillAbilityDetailGroupItem>> _DetailGroupItems;
  engine::Ref<Arvelin::UIButton> _btnClose;
  eType _type = eType::SkillAbilityDetail;
  Groups _list;

 protected:
  engine::Routine Start() override;
};

void RegisterTotalAbilityDetailTemplates();

}  // namespace VORN
