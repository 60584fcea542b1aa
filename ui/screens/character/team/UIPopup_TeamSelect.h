#pragma once
// The picker a team slot opens: heroes (or the team's pet), a preview of
// the choice, and apply handing the choice back through the opener's
// callback. It decides nothing about the team: the slot and the team panel
// accept or refuse the choice.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "state/cPetData.h"

namespace engine {
template <class T>
class WidgetFields;
class RectTransform;
}  // namespace engine

namespace VORN {

class cCharacterData;
class cPetPawnData;
class UICharaterList_Vertical;
class UILoopVerticalScrollRect;
class UISlot_TeamCharacter;
class UISlot_TeamPet;
enum class ePawnType : int32_t;

class UIPopup_TeamSelect : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_TeamSelect, Arvelin::UIPopup)

 public:
  using Hero = std::shared_ptr<cCharacterData>;
  using Pet = std::shared_ptr<cPetPawnData>;

  static void DeclareFields(engine::WidgetFields<UIPopup_TeamSelect>& f);

  // [PLAYER or PET, the slot's hero or pet, apply callback, hero mode:
  // optional eOpenDeckType::GVG or a limit group (int64)].
  void Open(engine::AnyArgs args_) override;
  void OnClickApply();
  UICharaterList_Vertical* CharacterList() const { return _characterList.Get(); }
  Arvelin::UIButton* BtnApply() const { return _btnApply.Get(); }
  const Hero& charData() const { return _charData; }
  const Pet& petData() const { return _petData; }
  UILoopVerticalScrollRect* PetList() const { return _petList.Get(); }
  int32_t CurSlotPetIdx() const { return _curSlotPetIdx; }

  // Drops, in place, every pet whose grade bit lies outside the mask (a pet
  // of no known grade stays); the same list.
  static std::vector<int64_t>& ShowPetIconList(eGradeFilterType mask, std::vector<int64_t>& list);
  // Owned first, then the lower grade, then the lower index.
  static int PetIconCompare(int64_t x, int64_t y);
  void UpdateFilterOption(cPetData::sFilterOption option);
  void SetupPetIconScroll(cPetData::sFilterOption option);
  void OnClickPetSlot(int32_t cell, int64_t petIdx);

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnApply;
  engine::Ref<Arvelin::UIButton> _btnCharacterFilter;
  engine::Ref<Arvelin::UIButton> _btnPetFilter;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UITextTMP> _txtEmptyPawn;
  engine::Ref<Arvelin::UITextTMP> _txtPetCount;
  engine::Ref<engine::RectTransform> _tfCharacterGroup;
  engine::Ref<engine::RectTransform> _tfPetGroup;
  engine::Ref<UICharaterList_Vertical> _characterList;
  engine::Ref<UISlot_TeamCharacter> _slotCharacter;
  engine::Ref<UILoopVerticalScrollRect> _petList;
  engine::Ref<UISlot_TeamPet> _slotPet;

 protected:
  void Awake() override;

 private:
  void OnHeroClicked(Hero hero);
  void OpenPetFilter();
  void ShowPetCells(const std::vector<int64_t>& pets, bool markNew);

  ePawnType _pawnType{};
  std::function<void(Hero)> _applyCharacter;
  std::function<void(Pet)> _applyPet;
  std::function<void(int32_t, int64_t)> _slotAction;
  Hero _charData;
  Pet _petData;
  int32_t _curSlotPetIdx = 0;
};

void RegisterTeamSelectTemplate();

}  // namespace VORN
