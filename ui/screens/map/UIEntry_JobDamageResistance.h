#pragma once
// The zone map's box on how the shown map's monsters treat each hero job (an
// arrow up or down with one to three steps, and a sentence when asked for)
// and the penalty the map puts on entering heroes of some jobs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "tables/gen/Enums.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISlot_JobDamageResistanceItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_JobDamageResistanceItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_JobDamageResistanceItem>& f);
  // [0] the job (eJobType), [1] the rate (float, 1 neutral), [2] show the sentence.
  void Setup(const engine::AnyArgs& args_) override;
  static std::string GetDesc(eJobType type, float rate);
  static std::string GetJobName(eJobType type);

  engine::Ref<engine::Image> _cross;
  engine::Ref<engine::Text> _txt;
  engine::Ref<engine::Text> _desc;
};

class UISlot_MapEntryAbilityItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_MapEntryAbilityItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_MapEntryAbilityItem>& f);
  // [0] the map index.
  void Setup(const engine::AnyArgs& args_) override;
  void SetApplyJob(engine::GameObject* obj, eJobType jobType);

  engine::Ref<engine::Image> _fighter;
  engine::Ref<engine::Image> _wizard;
  engine::Ref<engine::Image> _scout;
  engine::Ref<engine::Image> _musketeer;
  engine::Ref<engine::Image> _warlock;
  engine::Ref<engine::Text> _txtDetail;

 private:
  std::vector<int32_t> _applyJobIndexs;
  std::string _applyJob;
};

class UIEntry_JobDamageResistance : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_JobDamageResistance, Arvelin::UIEntry)

 public:
  // One cell per job, from FIGHTER.
  static constexpr size_t kJobCount = 5;
  static void DeclareFields(engine::WidgetFields<UIEntry_JobDamageResistance>& f);
  // [0] the map index.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateUI();
  void OnChange_Check(bool x_);

  engine::Ref<Arvelin::UIToggle> _check;
  std::array<engine::Ref<UISlot_JobDamageResistanceItem>, kJobCount> _list;
  engine::Ref<UISlot_MapEntryAbilityItem> _mapEntryAbility;

 protected:
  void Awake() override;

 private:
  int64_t _mapIndex = 0;
};

void RegisterJobDamageTemplates();

}  // namespace VORN
