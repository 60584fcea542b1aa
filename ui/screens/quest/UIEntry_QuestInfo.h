#pragma once
// Everything about one quest: kind, title, place, description, the progress
// of its objectives and its rewards. The quest log, the recruit chain popup
// and the mission screen each hold one.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
class RectTransform;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cQuestData;
class UIItemIcon;

class UIEntry_QuestInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_QuestInfo, Arvelin::UIEntry)
 public:
  static constexpr size_t kObjectiveLines = 5;

  static void DeclareFields(engine::WidgetFields<UIEntry_QuestInfo>& f);
  // The item icons' parts and the groups they sit in, for the windows that
  // hold the entry.
  static void BuildParts(UIEntry_QuestInfo& info);

  // [cQuestData]; nothing changes without one.
  void Setup(const engine::AnyArgs& args_) override;
  // Places one fixed reward at icon `slot` and returns the next free one;
  // the currency and peerage points go to their own texts.
  int32_t SetReward(int32_t slot, int64_t itemIndex, int32_t itemCount);

  engine::Ref<Arvelin::UIImage> _titleIcon;
  engine::Ref<Arvelin::UITextTMP> _Info_strQuestName;
  engine::Ref<Arvelin::UITextTMP> _Info_strQuestSubName;
  engine::Ref<Arvelin::UITextTMP> _Info_strQuestContents;
  std::array<engine::Ref<Arvelin::UITextTMP>, kObjectiveLines> _Info_strMissionTarget;
  engine::Ref<Arvelin::UITextTMP> _Info_strReward_FamilyExp;
  engine::Ref<Arvelin::UITextTMP> _Info_strReward_Exp;
  engine::Ref<Arvelin::UITextTMP> _Info_strReward_Vis;
  engine::Ref<Arvelin::UITextTMP> _Info_strReward_PeeragePoint;
  engine::Ref<UITextTMPEx> _titleRewardItems;
  std::array<engine::Ref<UIItemIcon>, 5> _RewardItems;
  std::array<engine::Ref<UIItemIcon>, 5> _SelectRewardItems;
  std::array<engine::Ref<UIItemIcon>, 2> _RandomRewardItems;
  engine::Ref<engine::RectTransform> _parentRewardItems;
  engine::Ref<engine::RectTransform> _parentSelectRewardItems;
  engine::Ref<engine::RectTransform> _parentRandomRewardItems;

 private:
  std::shared_ptr<cQuestData> _data;
  uint32_t _iconTicket = 0;
};

// The entry nested in a window's template at `path`, with its parts.
UIEntry_QuestInfo* QuestInfoAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
