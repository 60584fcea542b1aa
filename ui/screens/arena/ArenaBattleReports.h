#pragma once
// The lobby's list of the player's recent arena battles, newest first: a row
// per stored battle with the opponent, the time since, the outcome, points
// and heroes, and two actions: the replay in the arena world and the
// per-round contribution report.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "state/models/cArenaData.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISmallComponents.h"

namespace engine {
class TemplateContext;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UIPvPRankCharSlot;

class UISlot_PvPBattleReportListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PvPBattleReportListItem, Arvelin::UISlot)

 public:
  static constexpr size_t kHeroSlots = 3;
  static void DeclareFields(engine::WidgetFields<UISlot_PvPBattleReportListItem>& f);
  // [cArenaData::BattleReport].
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(std::shared_ptr<cArenaData::BattleReport> info);
  const std::shared_ptr<cArenaData::BattleReport>& Info() const { return _info; }
  // The replay, refused outside a city, while the replay is closed and in a party.
  void ClickReplay();

  engine::Ref<Arvelin::UIImage> _winIcon;
  engine::Ref<Arvelin::UITextTMP> _dayTime;
  engine::Ref<Arvelin::UITextTMP> _versus;
  engine::Ref<Arvelin::UITextTMP> _name;
  engine::Ref<Arvelin::UITextTMP> _power;
  engine::Ref<Arvelin::UITextTMP> _point;
  std::array<engine::Ref<UIPvPRankCharSlot>, kHeroSlots> _slots;
  engine::Ref<UIButtonColor> _rePlayBtn;
  engine::Ref<UIButtonColor> _damageReportBtn;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<cArenaData::BattleReport> _info;
  rx::Disposable _renamed;
};

class UIEntry_PvpBattleReport : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(UIEntry_PvpBattleReport, UILoopVerticalScrollRect)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PvpBattleReport>& f);
  // Asks the model for the history, then shows the list, newest first.
  void Setup(const engine::AnyArgs& args_);

  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<Arvelin::UITextTMP> _desc;

 protected:
  engine::Routine Start() override;

 private:
  std::vector<std::shared_ptr<cArenaData::BattleReport>> _reports;
};

// The list at `path` of a window's template, with its rows' cell and its own parts.
UIEntry_PvpBattleReport* BuildBattleReportList(engine::TemplateContext& t, const std::string& path);
void RegisterArenaReportTemplates();

}  // namespace VORN
