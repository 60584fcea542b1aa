/*
 * Holds the state and widgets of two slot sets, four slots in the first and three in the second,
 * and one body of slot logic for both. Public functions whose names end in 1 or 2 pass a set index
 * to the private ones, which do the work for that set. The pet panel calls Setup whenever it
 * switches to this tab, after the entry has been shown, and Destroy when the panel itself is
 * finalised. The pet lists, the total count and the current grade are shared by all of these
 * functions, and outside readers get them through const getters.
 */
#pragma once
// The pet screen's synthesis tab: spare copies of owned pets of one grade go
// into a set of slots (by hand or by auto registration) and are synthesised;
// the tab shows the odds of the same and the next grade and a guarantee
// gauge per grade. Grades below LEGENDARY use the first set of slots, the
// others the second.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "tables/gen/Enums.h"
#include "state/cPetData.h"

namespace engine {
class RectTransform;
class TemplateContext;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UILoopHorizontalScrollRect;
class cUISlot_MixPetDataParams;

class UIEntry_PetMix : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PetMix, Arvelin::UIEntry)
 public:
  // Slot counts are array sizes fixed at compile time. Each one sizes five widget arrays below, so
  // a changed count needs the same number of widgets in the built tab.
  static constexpr size_t kSlots1 = 4;
  static constexpr size_t kSlots2 = 3;
  // Sizes the sliders and their texts alike; index i in both arrays belongs to the same gauge.
  static constexpr size_t kGauges = 3;

  static void DeclareFields(engine::WidgetFields<UIEntry_PetMix>& f);
  // The arguments are not read.
  void Setup(const engine::AnyArgs& args_) override;
  bool OnClickPetSlot(int32_t slotIdx_, int64_t petIdx_);
  // Names count the sets from 1 but the set index counts from 0: OnClickReleaseIconBtn2(1) becomes
  // ReleaseIcon(1, 1), the second slot of the second set.
  void OnClickReleaseIconBtn1(int32_t iconSlotIdx_) { ReleaseIcon(0, iconSlotIdx_); }
  void OnClickReleaseIconBtn2(int32_t iconSlotIdx_) { ReleaseIcon(1, iconSlotIdx_); }
  void OnClickAction();
  void OnClickPetAutoEquip();
  void OnClickMixBtn();
  void OnClickResetBtn();
  void UpdateFilterOption(cPetData::sFilterOption option_);
  void OpenProbability(eNetGradeType grade_, int32_t probabilityType_);
  void OpenFilter();
  void Destroy();

  void ResetView();
  void UpdateGaugeData();
  void SetupPetIconScroll(cPetData::sFilterOption option_);
  void SetProbabilityInfo();
  static eNetGradeType GetHighestMixGradeType();
  void UpdateIconSlotInfo1(int32_t slotIdx_, int64_t petIdx_) { UpdateIconSlotInfo(0, slotIdx_, petIdx_); }
  void UpdateIconSlotInfo2(int32_t slotIdx_, int64_t petIdx_) { UpdateIconSlotInfo(1, slotIdx_, petIdx_); }
  // Same shift as above: the functions ending in 1 pass set 0 and those ending in 2 pass set 1.
  void UpdatePetEquipSlot1(int32_t slotIdx_, int64_t petIdx_) { UpdatePetEquipSlot(0, slotIdx_, petIdx_); }
  void UpdatePetEquipSlot2(int32_t slotIdx_, int64_t petIdx_) { UpdatePetEquipSlot(1, slotIdx_, petIdx_); }

  int32_t TotalSlotEquipCnt() const { return _totalSlotEquipCnt; }
  eNetGradeType CurEquipPetGradeType() const { return _curEquipPetGradeType; }
  // Set 0 gives the first list and any other value the second, with no range check. The result
  // refers to the live member, so a caller that needs the old contents after a slot change must
  // copy them.
  const std::vector<std::vector<int64_t>>& SlotEquipIdxs(int set) const {
    return set == 0 ? _slotEquipIdxs_1 : _slotEquipIdxs_2;
  }

  engine::Ref<Arvelin::UITextTMP> _txtPossibleMixCnt;
  engine::Ref<Arvelin::UISlider> _sliderSlotEquip;
  engine::Ref<engine::RectTransform> _objMixView_1;
  engine::Ref<engine::RectTransform> _objMixView_2;
  std::array<engine::Ref<Arvelin::UIImage>, kSlots1> _imgBgs_1;
  std::array<engine::Ref<Arvelin::UIImage>, kSlots1> _imgPetIcons_1;
  std::array<engine::Ref<Arvelin::UIImage>, kSlots1> _imgBlinds_1;
  std::array<engine::Ref<Arvelin::UITextTMP>, kSlots1> _txtEquipCnt_1;
  std::array<engine::Ref<Arvelin::UIButton>, kSlots1> _btnReleases_1;
  std::array<engine::Ref<Arvelin::UIImage>, kSlots2> _imgBgs_2;
  std::array<engine::Ref<Arvelin::UIImage>, kSlots2> _imgPetIcons_2;
  std::array<engine::Ref<Arvelin::UIImage>, kSlots2> _imgBlinds_2;
  std::array<engine::Ref<Arvelin::UITextTMP>, kSlots2> _txtEquipCnt_2;
  std::array<engine::Ref<Arvelin::UIButton>, kSlots2> _btnReleases_2;
  std::array<engine::Ref<Arvelin::UISlider>, kGauges> _gaugeSliders;
  std::array<engine::Ref<Arvelin::UITextTMP>, kGauges> _txtCurGauges;
  engine::Ref<Arvelin::UIImage> _imgActionBlind;
  engine::Ref<Arvelin::UIButton> _btnAction;
  engine::Ref<Arvelin::UITextTMP> _txtActionBtnName;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnFilter;
  engine::Ref<Arvelin::UITextTMP> _txtPetCnt;
  engine::Ref<UILoopHorizontalScrollRect> _scrollRect;
  engine::Ref<engine::RectTransform> _tfProbability;
  engine::Ref<Arvelin::UITextTMP> _txtProbability;
  engine::Ref<Arvelin::UIButton> _btnProbabilityDetail;
  engine::Ref<Arvelin::UIButton> _btnRareMixProbability;
  engine::Ref<Arvelin::UIButton> _btnEpicMixProbability;
  engine::Ref<Arvelin::UIButton> _btnLegendaryMixProbability;

 protected:
  void Awake() override;

 private:
  // One set of slots: its widgets in slot order.
  struct MixSet {
    // Plain pointers that own nothing; the Ref members of the entry hold these widgets. Use a
    // MixSet briefly and do not keep it beyond the life of the entry.
    std::vector<Arvelin::UIImage*> bgs, icons, blinds;
    std::vector<Arvelin::UITextTMP*> counts;
    std::vector<engine::Ref<engine::Animator>> anims;
    engine::RectTransform* view = nullptr;
    // The icons stand for the slot count, so the other lists must be as long as this one before
    // they are indexed up to size().
    size_t size() const { return icons.size(); }
  };
  MixSet Set(int set) const;
  // Writable twin of SlotEquipIdxs with the same mapping of the set index; keep the two in step.
  std::vector<std::vector<int64_t>>& Equip(int set) { return set == 0 ? _slotEquipIdxs_1 : _slotEquipIdxs_2; }
  void ShowSet(int set);
  void UpdateIconSlotInfo(int set, int32_t slotIdx_, int64_t petIdx_);
  void UpdatePetEquipSlot(int set, int32_t slotIdx_, int64_t petIdx_);
  void ReleaseIcon(int set, int32_t iconSlotIdx_);
  void ShowOdds(bool show);
  void SetLabel(std::string_view key);
  std::shared_ptr<cUISlot_MixPetDataParams> RowOfPet(int64_t petIdx_) const;
  // Copies of the pet in the slots of both sets.
  int32_t CopiesInSlots(int64_t petIdx_) const;
  std::shared_ptr<cUISlot_MixPetDataParams> RowAt(int32_t at) const;

  int32_t _totalSlotEquipCnt = 0;
  // NONE until a grade is set, matching the total of 0 above.
  eNetGradeType _curEquipPetGradeType = eNetGradeType::NONE;
  std::vector<std::vector<int64_t>> _slotEquipIdxs_1;
  std::vector<std::vector<int64_t>> _slotEquipIdxs_2;
  std::vector<engine::Ref<engine::Animator>> _animBGs_1;
  std::vector<engine::Ref<engine::Animator>> _animBGs_2;
};

// The tab with its slot sets, gauges, list and cells.
UIEntry_PetMix* BuildPetMixAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
