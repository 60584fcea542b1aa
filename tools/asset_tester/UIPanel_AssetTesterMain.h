/*
 * Declares a tool window and the cells of its lists, which share one pattern. DeclareFields binds
 * the widget references by path, Setup stores a row's arguments in plain members, and a click
 * handler wired in Awake or Start reads those members later to raise an event. The window keeps
 * the user's choices, such as category, camera and gait, beside the widgets that show them, so a
 * change has to go through the methods that update both.
 */
#pragma once
// The asset tester's only window: the catalogue by category and name, the
// camera mode and target, the gait, the stance and animation lists, the time
// bar, and the weapon and back item controls. Commands leave as the tester's
// events; the presenter's existence events tell it what is shown.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIInputField.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "tools/asset_tester/AssetTesterTypes.h"
#include "ui/framework/UITabSet.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

// Declared only by name, since this header just holds references to it; the source file includes
// the full type.
class UILoopScrollRect;

// The picked animation's list cell.
class UISlot_AssetTesterAnimation final : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AssetTesterAnimation, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AssetTesterAnimation>& f);
  // [animation name].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  // Set by Setup and read at click time, so it is the name sent to be played and not the label's
  // text.
  std::string _animationName;

 protected:
  void Awake() override;
};

namespace Tool {

// A catalogue cell. It is used for all categories, and the stored kind decides whether a click has
// to find a free weapon slot first.
class UISlot_AssetTesterAssetName final : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AssetTesterAssetName, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AssetTesterAssetName>& f);
  // [kind, name].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClick();

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  // NONE until Setup delivers a kind; a click on a cell without one is sent on as NONE.
  eAssetTesterAssetType _assetType = eAssetTesterAssetType::NONE;
  std::string _fileName;

 protected:
  void Awake() override;
};

class UISlot_AssetTesterStance final : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AssetTesterStance, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AssetTesterStance>& f);
  // [controller key].
  void Setup(const engine::AnyArgs& args_) override;
  // The part of the key after its first "L1_", up to the first "_Override" behind it.
  static std::string StanceCodeOf(std::string_view controllerKey);

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  // The full controller key. The label shows just the part that StanceCodeOf cuts out, so the key
  // cannot be rebuilt from it.
  std::string _stanceControllerName;

 protected:
  engine::Routine Start() override;
};

class UISlot_AssetTesterWeaponParent final : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AssetTesterWeaponParent, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AssetTesterWeaponParent>& f);
  // [slot, point name].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  // The slot whose dialog listed this point; -1 until Setup has run.
  int32_t _weaponSlot = -1;
  std::string _weaponParentName;

 protected:
  engine::Routine Start() override;
};

// The time bar's slider: touching it is heard before the value moves.
class UISlider_AssetTesterProgress final : public Arvelin::UISlider {
  VORN_ENGINE_TYPE(UISlider_AssetTesterProgress, Arvelin::UISlider)

 public:
  // May be empty, in which case a touch goes straight to the base slider. The window sets it in
  // Start.
  std::function<void()> onPointerDown;
  void OnPointerDown(engine::PointerEventData& eventData) override;
};

class UIPanel_AssetTesterMain final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_AssetTesterMain, Arvelin::UIPanel)

 public:
  // Shown when weapons or back items are asked for while the current pawn is not a PC.
  static constexpr const char* kNoHeroMessage = "플레이어 캐릭터가 생성되어 있지 않습니다.";
  static constexpr const char* kNoFreeWeaponSlotMessage = "비어있는 무기 슬롯이 없습니다.";

  static void DeclareFields(engine::WidgetFields<UIPanel_AssetTesterMain>& f);
  void Open(engine::AnyArgs args_) override;
  void Init(engine::AnyArgs args_) override;
  // Loads a category into the catalogue. Without refresh, the current category is skipped; empty
  // filters keep all names. A change of category also clears the search box.
  void SelectAssetCategory(eAssetTesterAssetType kind, bool refresh, const std::string& nameFilter,
                           const std::string& weaponFilter);
  // Builds the drop-down from full asset names, not from kinds, and shows it with "All" chosen.
  void SetWeaponFilter(const std::vector<std::string>& names);
  void RefreshPawnController();
  void SetupPawnMoveType(eAssetTesterPawnMoveType gait);
  // Showing one of the two lists hides the other; hiding also drops the cells, so the rows are
  // read anew from the presenter at the next showing.
  void SetActiveStanceScroll(bool show);
  void SetActiveAnimationScroll(bool show);
  // Time and length share one unit, since they become the slider's value and its maximum.
  void RefreshAnimationTime(const std::string& stateName, float time, float length);
  void SetPause(bool flag);
  // The weapon kind of an asset name: between its first and its next "_".
  static std::string WeaponKindOf(std::string_view name);

  engine::Ref<Arvelin::UIButton> _btnAsset;
  engine::Ref<Arvelin::UIButton> _btnCameraMode;
  engine::Ref<Arvelin::UITextTMP> _txtCameraMode;
  std::array<engine::Ref<Arvelin::UIToggle>, 2> _tglCameraMode;
  engine::Ref<UITabSet> _cameraModeTabs;
  // Changed in SwitchCameraMode together with the label and the marker. It also decides whether
  // the pawn controls may show.
  eAssetTesterCameraMode _cameraMode = eAssetTesterCameraMode::FREE;
  engine::Ref<Arvelin::UIButton> _btnCameraTarget;
  engine::Ref<Arvelin::UITextTMP> _txtCameraTarget;
  std::array<engine::Ref<Arvelin::UIToggle>, 2> _tglCameraTarget;
  engine::Ref<UITabSet> _cameraTargetTabs;
  eAssetTesterCameraTarget _cameraTarget = eAssetTesterCameraTarget::HEAD;
  engine::Ref<engine::RectTransform> _assetControl;
  engine::Ref<Arvelin::UIButton> _btnAssetClose;
  engine::Ref<Arvelin::UITextTMP> _txtCurSelectAssetType;
  engine::Ref<Arvelin::UIButton> _btnWorld;
  engine::Ref<Arvelin::UIButton> _btnPc;
  engine::Ref<Arvelin::UIButton> _btnNpc;
  engine::Ref<Arvelin::UIButton> _btnMonster;
  engine::Ref<Arvelin::UIButton> _btnWeapon;
  engine::Ref<Arvelin::UIButton> _btnPet;
  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIInputField> _inputSearchAsset;
  // NONE until a category is loaded, and again after Init.
  eAssetTesterAssetType _curSelectAssetType = eAssetTesterAssetType::NONE;
  engine::Ref<UILoopScrollRect> _assetScroll;
  engine::Ref<engine::RectTransform> _weaponFilter;
  engine::Ref<Arvelin::UIDropdown> _drpWeaponFilter;
  engine::Ref<engine::RectTransform> _pawnController;
  engine::Ref<Arvelin::UIButton> _btnPawnMoveType;
  engine::Ref<Arvelin::UITextTMP> _txtPawnMoveType;
  std::array<engine::Ref<Arvelin::UIToggle>, 3> _tglPawnMoveType;
  engine::Ref<UITabSet> _pawnMoveTypeTabs;
  // Follows the existence events of the PC, MONSTER and PET kinds; the other kinds leave it alone.
  bool _isExistPawn = false;
  eAssetTesterPawnMoveType _pawnMoveType = eAssetTesterPawnMoveType::WALK;
  // These two flags say which gaits CyclePawnMoveType may step to. RUN has no flag, as each kind
  // of pawn handled here can run.
  bool _isWalkPossible = true;
  bool _isSprintPossible = true;
  engine::Ref<Arvelin::UIButton> _btnStanceList;
  engine::Ref<UILoopScrollRect> _stanceScroll;
  engine::Ref<Arvelin::UIButton> _btnAnimationList;
  engine::Ref<UILoopScrollRect> _animationScroll;
  engine::Ref<engine::RectTransform> _animationProgress;
  engine::Ref<Arvelin::UITextTMP> _txtAnimationName;
  engine::Ref<Arvelin::UIButton> _btnAnimationPause;
  engine::Ref<Arvelin::UIImage> _imgAnimationPause;
  engine::Ref<UISlider_AssetTesterProgress> _sldAnimationProgress;
  engine::Ref<Arvelin::UITextTMP> _txtAnimationTime;
  // Indexed by state: 0 while paused, 1 while playing. The entries refer to sprites held in
  // _ownSprites.
  std::array<engine::Ref<engine::Sprite>, 2> _sprAnimationPlaying;
  bool _isPause = false;
  // One button for each weapon slot. The array's size also bounds the slots the dialog accepts, so
  // more slots need a larger array.
  std::array<engine::Ref<Arvelin::UIButton>, 2> _btnWeapons;
  engine::Ref<engine::RectTransform> _weaponSetting;
  engine::Ref<Arvelin::UITextTMP> _txtWeaponNumber;
  engine::Ref<UILoopScrollRect> _weaponParentScroll;
  engine::Ref<Arvelin::UIButton> _btnWeaponDestroy;
  engine::Ref<Arvelin::UIButton> _btnWeaponSettingClose1;
  engine::Ref<Arvelin::UIButton> _btnWeaponSettingClose2;
  engine::Ref<Arvelin::UIButton> _btnDestroyBack;
  // The slot of the last opened weapon dialog; the destroy button acts on it.
  int32_t _curSelectWeaponNumber = 0;
  // The two icons the template's atlas would hold.
  std::array<std::unique_ptr<engine::Sprite>, 2> _ownSprites;

 protected:
  engine::Routine Start() override;
  void Update() override;

 private:
  void OnAssetSelected(eAssetTesterAssetType kind);
  // For weapons intArg is a slot, or the number of slots to address them all.
  void OnExistAsset(eAssetTesterAssetType kind, bool isExist, int32_t intArg);
  void OpenWeaponDialog(int32_t slot);
  void CyclePawnMoveType();
  void SwitchCameraMode();
  void SwitchCameraTarget();
  // Reports the pause flag with the animation's name, the slider's position and its length.
  void SendPauseNotice();
  void ShowPauseIcon();
  void ShowTime(float time, float length);

  // What Update saw last in the search box and the drop-down. Code that sets either widget must
  // set these as well, or the next frame takes it for user input.
  std::string _lastSearchText;
  int _lastWeaponFilterValue = 0;
};

// The templates of the window and its four cells.
void RegisterAssetTesterTemplates();

}  // namespace Tool
}  // namespace VORN
