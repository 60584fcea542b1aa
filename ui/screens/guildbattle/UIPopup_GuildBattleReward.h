#pragma once
// The season reward popup of the guild battle and of the arena: its tabs, the
// list of reward rows read straight from the tables, and the row that draws
// them. The arena's popup derives from it and starts on its own tab.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "engine/ui/Templates.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

class UIItemIcon;

class UISlot_GuildBattleRewardItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildBattleRewardItem, Arvelin::UISlot)

 public:
  static constexpr size_t kRewardIcons = 5;
  static void DeclareFields(engine::WidgetFields<UISlot_GuildBattleRewardItem>& f);
  // [condition, battle type, record].
  void Setup(const engine::AnyArgs& args_) override;
  void SetArenaRewardItem(const std::shared_ptr<tbl::cArenaSeasonRewardTable_Record>& record);
  void SetGuildBattleItem(const std::shared_ptr<tbl::cGuildBattleSeasonRewardTable_Record>& record);
  void SetBattleTaxItem(const std::shared_ptr<tbl::cTaxRewardTable_Record>& record);

  engine::Ref<Arvelin::UIImage> _icon;
  engine::Ref<Arvelin::UIImage> _classIcon;
  engine::Ref<Arvelin::UITextTMP> _ranking;
  engine::Ref<Arvelin::UITextTMP> _point;
  engine::Ref<Arvelin::UITextTMP> _taxRewardTMP;
  std::array<engine::Ref<UIItemIcon>, kRewardIcons> _rewardIcons;
  eBattleTYPE _type = eBattleTYPE::NONE;
  eRewardConditionType _conditionType = eRewardConditionType::NONE;
  std::shared_ptr<tbl::cArenaSeasonRewardTable_Record> _arenaSeasonRewardRecord;
  std::shared_ptr<tbl::cGuildBattleSeasonRewardTable_Record> _guildBattleRecord;
  std::shared_ptr<tbl::cTaxRewardTable_Record> _TaxRewardTableRecrod;
};

class UIPopup_GuildBattleReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildBattleReward, Arvelin::UIPopup)

 public:
  enum class GuildBattleTglType : int32_t { RANK = 0, TIER = 1, TAX = 2, MAX = 3 };
  static constexpr size_t kTabs = static_cast<size_t>(GuildBattleTglType::MAX);

  static void DeclareFields(engine::WidgetFields<UIPopup_GuildBattleReward>& f) { DeclareRewardFields(f); }
  // The fields of this popup and of the popups derived from it.
  template <class T>
  static void DeclareRewardFields(engine::WidgetFields<T>& f) {
    using P = UIPopup_GuildBattleReward;
    f.Field("_btnClose", &P::_btnClose);
    f.Field("_Tgls", &P::_Tgls);
    // The guild battle opens on its tax rewards.
    TabSetField(f, "_Tgls", &P::_tabSet, kTabs, static_cast<size_t>(GuildBattleTglType::TAX));
    f.Field("_ToggleGroup", &P::_ToggleGroup);
    LoopListField(f, "_scroll", &P::_scroll, {"UISlot_GuildBattleRewardItem", {700.0f, 600.0f}});
  }
  // [battle type]: an eBattleTYPE replaces the kept one.
  void Open(engine::AnyArgs args_) override;
  virtual void PVPBattleInit() {}
  void GuildBattleInit();
  void ClickRankToggle(bool isOn);
  void ClickTierToggle(bool isOn);
  void ClickTaxToggle(bool isOn);
  void SetRewardList(eRewardConditionType condition);
  void SetScrollItem(eRewardConditionType condition, const std::vector<UILoopScrollRect::Row>& rows);
  eBattleTYPE BattleType() const { return _battleType; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  std::array<engine::Ref<Arvelin::UIToggle>, kTabs> _Tgls;
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<ZiredToggle> _ToggleGroup;
  engine::Ref<UILoopVerticalScrollRect> _scroll;

 protected:
  void Awake() override;
  void SelectTab(GuildBattleTglType tab);

  eBattleTYPE _battleType = eBattleTYPE::NONE;
};

// The parts the popup's template (and a derived popup's) builds by hand:
// the tab toggles in the toggle set, every part on the grid.
void BuildGuildBattleRewardParts(UIPopup_GuildBattleReward& w);
void RegisterGuildBattleRewardTemplates();

}  // namespace VORN
