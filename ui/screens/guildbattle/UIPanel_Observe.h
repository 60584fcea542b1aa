#pragma once
// Watching the living team mates once the own heroes have all fallen in a
// guild battle: the watched member's name, up to three of his heroes as face
// slots, the world camera and the listener on the chosen hero, and previous
// and next through the mates. The back key never leaves it.
#include <array>
#include <cstdint>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "state/models/cGuildBattleData.h"
#include "ui/framework/UITabSet.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISlot_ObserveCharSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ObserveCharSlot, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_ObserveCharSlot>& f);
  // [cBasePawnData].
  void Setup(const engine::AnyArgs& args_) override;
  void ReleaseSlot();
  void SetToggle(bool isOn);
  void SelectCharIcon(bool isOn);
  int32_t PawnId() const { return _PawnId; }

  engine::Ref<engine::Image> _CharIcon;
  engine::Ref<Arvelin::UIToggle> _tglIcon;
  engine::Ref<engine::Image> _SelectObj;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int32_t _PawnId = 0;
  engine::RoutineHandle _faceLoad;
};

class UIPanel_Observe : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_Observe, Arvelin::UIPanel)

 public:
  enum class ObserveType : int32_t { Observe_GVG = 0, Observe_GVG_FreeCam = 1 };

  static void DeclareFields(engine::WidgetFields<UIPanel_Observe>& f);
  // [observe type]: kept for the openings without one.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs) override {}
  void InitGvgBattleObserve();
  bool SetObserveUI(const cGuildBattleData::MemberPtr& member);
  void OnClick_NextButton();
  void OnClickPrevButton();
  void ShowCharIcon(int32_t pawnId);
  void HideCharIcon(int32_t pawnId);
  void LeaveObserve();
  uint64_t CurUserUid() const { return _CurUserUid; }
  int32_t CurObserveMemberIndex() const { return _curObserveMemberIndex; }
  // The hero the camera and the listener follow (0 for none).
  static int32_t ObservedPawnId() { return _observedPawnId; }
  static void ResetForTests() { _observedPawnId = 0; }

  engine::Ref<engine::Text> _txtCurrentObserveTargetName;
  engine::Ref<Arvelin::UIButton> _btnPrevious;
  engine::Ref<Arvelin::UIButton> _btnNext;
  engine::Ref<Arvelin::UIButton> _btnBack;
  std::array<engine::Ref<UISlot_ObserveCharSlot>, 3> _ObserveCharSlots;
  engine::Ref<UITabSet> _CharSlotTglGroup;

 protected:
  void Awake() override;

 private:
  friend class UISlot_ObserveCharSlot;
  void Step(bool forward);
  static void Follow(int32_t pawnId);
  static void FollowOwnLeader();

  int32_t _curObserveMemberIndex = 0;
  uint64_t _CurUserUid = 0;
  ObserveType _ObserveType = ObserveType::Observe_GVG;
  static int32_t _observedPawnId;
};

void RegisterGuildBattleObserveTemplates();

}  // namespace VORN
