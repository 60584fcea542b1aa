#pragma once
// The battle-power notices over the field screen: for each of the player's
// heroes whose battle power changed, a slot with the face, the power counting
// from the old to the new value and the difference. Slots start 0.25 s apart,
// each used once per window; when the last one has hidden, the window is
// destroyed so that the next change opens a fresh one.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "framework/UIWidgets.h"
#include "shell/events/EventRecords.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/hud/panel/UIPanel_RunMain.h"

namespace engine {
template <class T>
class WidgetFields;
class Animation;
class CanvasGroup;
}  // namespace engine

namespace VORN {

// Which notice goes to which slot, and when: each of `slots` slots shows one
// notice, in order; a notice arriving while one started less than the gap
// ago waits; notices beyond the slots are dropped.
class NoticeScheduler {
 public:
  static constexpr float kGap = 0.25f;

  explicit NoticeScheduler(int32_t slots = 0) : slots_(slots) {}
  void Reset(int32_t slots);
  // The slot to show `e` in now, or -1 when it waits or is dropped.
  int32_t Push(const cUserCharacterChangeBattlePower& e);
  // The gap after a start has passed: the next waiting notice and its slot,
  // or none (the scheduler is then idle).
  struct Next {
    int32_t slot = -1;
    cUserCharacterChangeBattlePower event;
  };
  std::optional<Next> OnGap();
  bool isPlaying() const { return playing_; }
  int32_t showCount() const { return shown_; }
  size_t waiting() const { return queue_.size(); }
  int32_t dropped() const { return dropped_; }

 private:
  int32_t TakeSlot();

  int32_t slots_ = 0;
  int32_t shown_ = 0;
  int32_t dropped_ = 0;
  bool playing_ = false;
  // Bounded: no more wait than there are slots left.
  std::deque<cUserCharacterChangeBattlePower> queue_;
};

class UISlot_CharacterLevelUp : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CharacterLevelUp, Arvelin::UISlot)

 public:
  // How long the face may take before the slot shows without it.
  static constexpr float kDefaultFaceTimeout = 5.0f;
  static void SetFaceTimeout(float seconds) { faceTimeout_ = seconds; }
  static float FaceTimeout() { return faceTimeout_; }

  static void DeclareFields(engine::WidgetFields<UISlot_CharacterLevelUp>& f);

  // [cUserCharacterChangeBattlePower].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIImage> _imgFace;
  engine::Ref<Arvelin::UITextTMP> _txtCombatPower;
  engine::Ref<Arvelin::UITextTMP> _txtChangePower;
  engine::Ref<engine::Animation> _animation;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<Arvelin::UITextTMP> _txtBattlePoint;
  engine::Ref<Arvelin::UIImage> _imgArrow;
  engine::Color _upColor{0.34f, 1.0f, 0.2f, 1.0f};
  engine::Color _downColor{1.0f, 0.2f, 0.2f, 1.0f};
  engine::Ref<engine::GameObject> _upFx;
  engine::Ref<engine::GameObject> _downFx;
  engine::Vector3 _initCombatPowerScale{0.0f, 1.0f, 1.0f};

 private:
  engine::Routine ShowWhenFaced(int64_t tableIndex, int32_t from, int32_t to);
  void StartCount(int32_t from, int32_t to);

  static inline float faceTimeout_ = kDefaultFaceTimeout;
};

class UISystem_CharacterLevelUpHud : public UISystem, public ICharacterLevelUpHud {
  VORN_ENGINE_TYPE(UISystem_CharacterLevelUpHud, UISystem)

 public:
  static void DeclareFields(engine::WidgetFields<UISystem_CharacterLevelUpHud>& f);

  void Init(engine::AnyArgs args_) override;
  void Push(const cUserCharacterChangeBattlePower& change) override;
  const NoticeScheduler& scheduler() const { return scheduler_; }

  std::vector<engine::Ref<UISlot_CharacterLevelUp>> _slots;

 private:
  void ShowIn(int32_t slot, const cUserCharacterChangeBattlePower& e);
  void OnGap();
  engine::Routine WaitForSlotsAllDisable();

  NoticeScheduler scheduler_;
  engine::RoutineHandle _corWaitForSlotsAllDisable;
  bool endWatchStarted_ = false;
};

// The notice window with "slots" slots (3 by default), each with its clip.
void RegisterCharacterLevelUpHudTemplates();

}  // namespace VORN
