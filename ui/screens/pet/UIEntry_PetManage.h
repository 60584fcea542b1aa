#pragma once
// The pet screen's management tab: the pet list (owned, not owned or both,
// by grade), the chosen pet's name, grade, skill texts and icons, the pet as
// a portrait or as a model on the preview stage that a drag turns, and the
// summon and release of the chosen pet.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "state/cPetData.h"

namespace engine {
class GraphicRaycaster;
class TemplateContext;
class Transform;
template <class T>
class WidgetFields;
namespace input {
class InputAction;
struct CallbackContext;
}  // namespace input
}  // namespace engine

namespace VORN {

class BarrackInputManager;
class PetPawn;
class PhotoZone;
class UILoopHorizontalScrollRect;
class UISlot_PetIcon;
class UISlot_SkillIcon;

class UIEntry_PetManage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PetManage, Arvelin::UIEntry)
 public:
  static constexpr float kPetRotSpeed = 20.0f;
  // A model that has not come by then is given up, so the list answers again.
  static constexpr double kRentTimeoutSeconds = 10.0;
  static constexpr size_t kSkillIcons = 4;

  UIEntry_PetManage();
  ~UIEntry_PetManage() override;
  static void DeclareFields(engine::WidgetFields<UIEntry_PetManage>& f);

  // [the window's graphic raycaster].
  void Init(engine::AnyArgs args_) override;
  // [the preview stage or none].
  void Setup(const engine::AnyArgs& args_) override;

  void OnClickPetSlot(int32_t slotIdx_, int64_t petIdx_);
  void SetupPetIconScroll(cPetData::sFilterOption option_);
  void UpdateFilterOption(cPetData::sFilterOption option_);
  void OnClickBtn3D();
  void SetupPetImage();
  void OnClickAction();
  void OpenFilter();
  void ResetManageView();
  void ClearData();
  void Destroy();
  void DestroyPhotoZone();

  int32_t GetScrollSlotIdx(int64_t petIdx_) const;
  UISlot_PetIcon* GetViewPetSlot(int64_t petIdx_) const;
  void ScrollRefillCells(int32_t offset_);

  Arvelin::UIButton* BtnPetSummon() const { return _btnAction.Get(); }
  PhotoZone* PetPhotoZone() const { return _petPhotoZone.Get(); }
  engine::GraphicRaycaster* Raycaster() const { return _graphic.Get(); }
  PhotoZone* Stage() const { return _petPhotoZone.Get(); }
  int32_t SetupCount() const { return _setupCount; }
  int64_t CurPetIdx() const { return _curPetIdx; }
  int32_t CurSlotIdx() const { return _curSlotIdx; }
  bool IsLoadPet() const { return _isLoadPet; }
  PetPawn* CurPetPawn() const { return _curPetPawn.Get(); }

  engine::Ref<Arvelin::UIImage> _imgPortrait;
  engine::Ref<Arvelin::UIRawImage> _rawImg3DTexture;
  engine::Ref<Arvelin::UIToggle> _tgl2DSwap;
  engine::Ref<Arvelin::UIToggle> _tgl3DSwap;
  engine::Ref<Arvelin::UITextTMP> _txtPetGrade;
  engine::Ref<Arvelin::UITextTMP> _txtPetName;
  engine::Ref<Arvelin::UITextTMP> _txtPassiveOption;
  std::array<engine::Ref<Arvelin::UITextTMP>, 2> _txtActiveOption;
  std::array<engine::Ref<UISlot_SkillIcon>, kSkillIcons> _slotSkillIcons;
  engine::Ref<Arvelin::UITextTMP> _txtActionBtn;
  engine::Ref<Arvelin::UIButton> _btnAction;
  engine::Ref<Arvelin::UIImage> _imgActionBlind;
  engine::Ref<Arvelin::UITextTMP> _txtPetCnt;
  engine::Ref<Arvelin::UIButton> _btnFilter;
  engine::Ref<UILoopHorizontalScrollRect> _scrollRect;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PrimaryStartTouch(const engine::input::CallbackContext& c);
  void PrimaryPerformedTouch(const engine::input::CallbackContext& c);
  void PrimaryEndTouch(const engine::input::CallbackContext& c);
  void UnbindTouches();
  engine::Routine RotatePet();
  engine::Routine RentTimeout(uint32_t serial);
  void OnRentPet(PetPawn* pawn, uint32_t serial);
  void ReturnCurPet();
  void SetSummonOnRows(std::initializer_list<int64_t> petIdxs, int64_t summon);
  void RefreshCells();

  bool _isLoadPet = false;
  bool _isClickRenderTexture = false;
  int32_t _curSlotIdx = 0;
  int64_t _curPetIdx = 0;
  int32_t _setupCount = 0;
  // Each rent and each set-up moves it on: a model that answers a rent
  // given up goes back to the pool.
  uint32_t _rentSerial = 0;
  engine::Ref<PhotoZone> _petPhotoZone;
  engine::Ref<engine::Transform> _petPhotoZoneTF;
  engine::Ref<engine::Transform> _petCamTf;
  engine::Ref<PetPawn> _curPetPawn;
  std::unique_ptr<BarrackInputManager> _inputMgr;
  std::vector<std::pair<engine::input::InputAction*, std::array<int, 3>>> _touchBindings;
  std::unique_ptr<engine::PointerEventData> _pointData;
  std::vector<engine::RaycastResult> _hits;
  engine::Ref<engine::GraphicRaycaster> _graphic;
  float _petRotSpeed = kPetRotSpeed;
  engine::RoutineHandle _rotate;
  engine::RoutineHandle _loadPortrait;
};

// The tab with its list, cells, texts and skill icons.
UIEntry_PetManage* BuildPetManageAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
