#pragma once
// Many skills of one hero levelled up in one go: the plan of what the
// materials and money pay for, skill by skill in stance order, cells that
// drop a skill from the plan or put it back, and one request per planned
// skill sent at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/screens/character/growth/SkillPlan.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class cCharacterData;
class cSkillData;
class UISlot_ItemIcon;
class UISlot_SkillLevelUpAll;

class UIPopup_CharacterSkillLevelUP_ALL : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CharacterSkillLevelUP_ALL, Arvelin::UIPopup)

 public:
  // Polls of a run, 200 ms apart, before it gives up.
  static constexpr int kWaitPolls = 40;
  static void DeclareFields(engine::WidgetFields<UIPopup_CharacterSkillLevelUP_ALL>& f);

  // [hero (cCharacterData)].
  void Open(engine::AnyArgs args_) override;
  void OnClickAllLevelUp();
  bool IsRunning() const { return _corPacket.IsRunning(); }
  const growth::SkillPlan& plan() const { return _plan; }

  std::vector<engine::Ref<Arvelin::UIImage>> _imgStance;
  std::vector<engine::Ref<Arvelin::UIImage>> _imgStanceLock;
  std::vector<engine::Ref<UISlot_SkillLevelUpAll>> _slotSkills01;
  std::vector<engine::Ref<UISlot_SkillLevelUpAll>> _slotSkills02;
  std::vector<engine::Ref<UISlot_ItemIcon>> _slotRequireItems;
  std::vector<engine::Ref<Arvelin::UITextTMP>> _txtStanceName;
  engine::Ref<Arvelin::UITextTMP> _txtRequireVis;
  engine::Ref<Arvelin::UITextTMP> _txtHasVis;
  engine::Ref<Arvelin::UIButton> _btnAllLevelUp;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  // The counters of one run, shared by its reply handlers.
  struct Run {
    int32_t sent = 0;
    int32_t success = 0;
    int32_t failure = 0;
    bool over = false;
  };
  growth::PlanTables Tables() const;
  std::vector<growth::PlanSkill> PlanningOrder() const;
  growth::PlanSkill PlanEntry(const cSkillData& skill) const;
  bool IsLockedSkill(int64_t skillIndex) const;
  void StopRun();
  void SetSkillSlots();
  void SetSelection();
  void SetTotals();
  void OnClickSlot(UISlot_SkillLevelUpAll* slot, const std::shared_ptr<cSkillData>& skill);
  void SetupSlot(UISlot_SkillLevelUpAll* slot, const std::shared_ptr<cSkillData>& skill);
  engine::Routine SendAll();

  std::shared_ptr<cCharacterData> _charData;
  growth::SkillPlan _plan;
  std::shared_ptr<Run> _run;
  engine::RoutineHandle _corPacket;
  std::vector<engine::RoutineHandle> _iconLoads;
};

// The window with its stance icons, cells and material icons.
void RegisterSkillLevelUpAllTemplates();

}  // namespace VORN
