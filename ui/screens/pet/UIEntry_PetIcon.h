#pragma once
// One pet drawn the same way everywhere: grade frame and effect, icon, and
// the summoned, selected, new and blind marks. UISlot_PetIcon is its cell in
// a loop list (clicks report the cell index), UISlot_PetIconMix its cell in
// the synthesis list with the count of spare copies. Screens hand them a
// parameter record as the single element of the argument array.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "messages/common/Enums_generated.h"

namespace engine {
class TemplateContext;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class cPetDataParams {
 public:
  cPetDataParams() = default;
  // Summon mark and blind overlay from the pet model: blind when not owned.
  explicit cPetDataParams(int64_t petIdx_);
  virtual ~cPetDataParams() = default;

  int64_t petIdx = 0;
  int64_t summonPetIdx = 0;
  bool isSelect = false;
  bool isNewPet = false;
  bool isBlind = false;
  std::function<void()> onClickFunc;
};

class cUISlot_PetDataParams : public cPetDataParams {
 public:
  cUISlot_PetDataParams() = default;
  explicit cUISlot_PetDataParams(int64_t petIdx_) : cPetDataParams(petIdx_) {}

  int32_t slotIdx = 0;
  // The guild-battle decks (110 to 112) blind pets set in another of them.
  eNetDeckContentType deckType{};
  std::function<void(int32_t, int64_t)> onClickFunc;
};

class cUISlot_MixPetDataParams : public cPetDataParams {
 public:
  explicit cUISlot_MixPetDataParams(int64_t petIdx_) : cPetDataParams(petIdx_) {}

  int32_t slotIdx = 0;
  int32_t useMixCnt = 0;
  // Accepts the tap or not.
  std::function<bool(int32_t, int64_t)> onClickFunc;
};

class UIEntry_PetIcon : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PetIcon, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PetIcon>& f);
  // [cPetDataParams or a record derived from it]; nothing while hidden.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void SetDefaultImg();
  void SetBlind(bool IsBlind_);
  void InitData();

  int64_t Index() const { return _index; }
  Arvelin::UIButton* BtnSelect() const { return _btnSelect.Get(); }
  bool IsSelect() const { return _isSelect; }
  bool IsLoading() const { return static_cast<bool>(_loadIconImg) || static_cast<bool>(_loadGradeImg); }

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIImage> _imgBG;
  engine::Ref<Arvelin::UIImage> _imgIcon;
  engine::Ref<Arvelin::UIImage> _imgSummonMark;
  engine::Ref<Arvelin::UIImage> _imgBlind;
  engine::Ref<engine::RectTransform> _objSelect;
  engine::Ref<Arvelin::UIImage> _imgNewMark;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StopLoads();

  bool _isSelect = false;
  int64_t _index = 0;
  engine::RoutineHandle _loadIconImg;
  engine::RoutineHandle _loadGradeImg;
  engine::Ref<engine::Animator> _animBG;
  std::function<void()> _onClickFunc;
};

class UISlot_PetIcon : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PetIcon, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PetIcon>& f);
  // [cUISlot_PetDataParams]; any other array goes to the icon as it is.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;

  int64_t Index() const;
  Arvelin::UIButton* BtnSelect() const;
  int32_t SlotIdx() const { return _slotIdx; }

  engine::Ref<UIEntry_PetIcon> _petIcon;

 protected:
  engine::Routine Start() override;

 private:
  int32_t _slotIdx = 0;
  std::function<void(int32_t, int64_t)> _onClickFunc;
};

class UISlot_PetIconMix : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PetIconMix, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PetIconMix>& f);
  // [cUISlot_MixPetDataParams]; any other array goes to the icon as it is.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;

  int64_t Index() const;
  int32_t HaveCnt() const { return _haveCnt; }
  int32_t UseMixCnt() const { return _useMixCnt; }

  engine::Ref<UIEntry_PetIcon> _petIcon;
  engine::Ref<Arvelin::UITextTMP> _txtHaveCnt;

 protected:
  engine::Routine Start() override;

 private:
  void ShowCount();

  int32_t _slotIdx = 0;
  int32_t _haveCnt = 0;
  int32_t _useMixCnt = 0;
  std::function<bool(int32_t, int64_t)> _onClickFunc;
};

// A pet icon field of another widget, built with its own parts.
UIEntry_PetIcon* PetIconAt(engine::TemplateContext& t, const std::string& path);
std::function<UIEntry_PetIcon*(engine::TemplateContext&, const std::string&)> PetIconField();

// The cells' templates, for the loop lists that show pets.
void RegisterPetIconTemplates();

}  // namespace VORN
