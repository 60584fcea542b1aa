#pragma once
// The quest tab of the field screen: the quests being played, one slot each
// with its kind, title, goals and state, and for the tracked quest the live
// distance to its target. A tap tracks the quest and starts the walk there,
// offers a paid waypoint, or opens the quest's talk when it completes
// remotely; a tap on the tracked quest stops it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIControl.h"
#include "tables/gen/Enums.h"

namespace engine {
class Animator;
class Image;
class LayoutElement;
class Text;
class VerticalLayoutGroup;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

class cQuestData;
class UILoopVerticalScrollRect;
class UITextTMPMove;
namespace tbl {
struct cWaypointTable_Record;
}

class UISlot_RunMainSubMainQuestDoing : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_RunMainSubMainQuestDoing, Arvelin::UISlot)

 public:
  static constexpr float kDistanceStep = 0.1f;

  void Setup(const engine::AnyArgs& args_) override;
  void InitUI();
  void UpdateStateUI();
  void UpdateConditionUI();
  void SetWarpBtn();
  void UpdateSelectedQuestUI();
  void SetupUI_DistanceText(bool on);
  void SetupUI_DoingFx(bool on);
  void SetupUI_Indicator(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  void OnClickQuest();
  void OnClickBtn_QuestSlot(bool isWaypoint);
  bool SetAutoMove(const std::shared_ptr<cQuestData>& quest, bool isWaypoint);
  bool OpenPopup_Waypoint(const std::shared_ptr<tbl::cWaypointTable_Record>& waypoint);
  void OnClickWarp();

  Arvelin::UIButton* BtnWarp() const { return _btnWarp.Get(); }
  const std::shared_ptr<cQuestData>& QuestData() const { return _questData; }

  engine::Ref<engine::GameObject> _goBaseBG;
  engine::Ref<engine::GameObject> _goCompleteBG;
  engine::Ref<engine::Image> _imgIndicator;
  engine::Ref<engine::Image> _imgCompleteIndicator;
  engine::Ref<UITextTMPMove> _txtTitle;
  engine::Ref<Arvelin::UIButton> _btnWarp;
  engine::Ref<engine::Text> _txtDistance;
  engine::Ref<engine::GameObject> _goDoingFxGroup;
  std::vector<engine::Ref<engine::GameObject>> _goConditions;
  std::vector<engine::Ref<UITextTMPMove>> _txtConditionValues;
  engine::Ref<engine::Animator> _ani;
  engine::Ref<engine::VerticalLayoutGroup> _layoutGroup;
  engine::Ref<engine::LayoutElement> _layout;
  float _titleSize = 30.0f;
  float _conditionSize = 40.0f;
  engine::Ref<Arvelin::UIButton> _btnSlot;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Subscribe();
  bool IsMine(int64_t questIndex) const;
  bool IsSelected() const;
  bool ActiveAndEnabled() const;
  void PlayState(const char* state, int layer);
  engine::Routine UpdateDistance();

  std::shared_ptr<cQuestData> _questData;
  bool _subscribed = false;
};

class UIEntry_RunMainSubMenuQuest : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RunMainSubMenuQuest, Arvelin::UIEntry)

 public:
  static void RegisterTemplates();

  void Setup(const engine::AnyArgs& args_) override;
  void UpdateQuestList();
  std::vector<std::shared_ptr<cQuestData>> GetQuestList() const;
  void SetUIScrollItem(const std::shared_ptr<cQuestData>& quest);
  UISlot_RunMainSubMainQuestDoing* GetUIScrollItem(const std::shared_ptr<cQuestData>& quest);

  engine::Ref<UILoopVerticalScrollRect> _scrollRect;

 protected:
  void Awake() override;
};

}  // namespace VORN
