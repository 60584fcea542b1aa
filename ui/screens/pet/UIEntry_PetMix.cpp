/*
 * Fills mixing slots with copies of owned pets of one grade and sends them off to be merged into
 * new pets. Setup clears the slots, fills the gauges and builds the pet list; a tap on a list row
 * adds one copy to a slot, a release button takes the top copy out, and the action button either
 * fills the slots by itself or sends the request. Two slot sets exist, and PetMixSet picks one by
 * grade. The registered grade, the total of copies, the slot stacks and the use counts on the list
 * rows describe the same state, so a change to one has to reach the others. The reply to a request
 * starts the cutscene, refreshes the gauges and resets the tab.
 */
#include "ui/screens/pet/UIEntry_PetMix.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "runtime/Format.h"
#include "shell/CutsceneManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "tables/gen/cPetSyntheticTable.h"
#include "tables/gen/cRandomboxCubeTable.h"
#include "tables/gen/cRandomboxOutputTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/pet/PetRules.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "ui/screens/shop/ShopRules.h"
#include "ui/screens/shop/UIPopup_CashShop_Probability.h"

namespace VORN {

namespace pet_mix_types {
VORN_REGISTER_TYPE(UIEntry_PetMix)
}  // namespace pet_mix_types

namespace pet_local_UIEntry_PetMix {

// The action button wears this label while no grade is registered, which is when a press runs the
// automatic fill; kMixLabel replaces it once the slots hold a grade.
constexpr const char* kAutoLabel = "UI_PET_SYNTHETIC_AUTO_REGISTRATION";
constexpr const char* kMixLabel = "UI_PET_SYNTHETIC_BUTTON";
// Animator state for an empty slot, and for a pet whose grade has no effect of its own.
constexpr const char* kNormalFrame = "Fx_Grade_01_Normal";
// Far above what one synthesis draws.
constexpr int64_t kMaxDrawnPets = 1000;

// Null is accepted here and in MixText, so callers can pass a widget the layout does not have
// without testing it first.
void MixShow(engine::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}

void MixText(Arvelin::UITextTMP* t, const std::string& text) {
  if (t) t->SetText(text);
}

// Null while there is no DataManager; callers then skip the pet work instead of failing.
cPetData* MixPets() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->PetData() : nullptr;
}

void MixMessage(std::string_view key) {
  Utils::Popups().OpenMessagePanel(TableManager::GetLocalizeString(key), std::nullopt);
}

// Copies one slot may take, from the system value table. A missing table or key gives 0, which
// goes on unchanged to PetMixSlotsFull and PetAutoRegister.
int32_t MixLimitPerSlot() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32("PET_SYNTHETIC_AUTO_REGISTRATION_LIMIT_COUNT", 0) : 0;
}

// A pet without a table row gets grade 0, so it can still be passed along in the automatic fill's
// row list.
int32_t MixGradeOf(int64_t petIdx) {
  auto basic = detail::Row(TableManager::petBasicTable(), petIdx);
  return basic ? static_cast<int32_t>(basic->PET_GRADE_TYPE) : 0;
}

// The first cube of the box's group.
std::shared_ptr<tbl::cRandomboxCubeTable_Record> FirstCube(int64_t cubeGroup) {
  std::shared_ptr<tbl::cRandomboxCubeTable_Record> found;
  // The callback cannot end the walk, so the test on found keeps the first match and lets later
  // cubes of the group pass. Null comes back when no cube belongs to the group.
  detail::ForEachRow(TableManager::randomboxCubeTable(), [&](const auto& r) {
    if (!found && r->CUBE_GROUP_INDEX == cubeGroup) found = r;
  });
  return found;
}

void PlayFrame(const engine::Ref<engine::Animator>& anim, const std::string& state) {
  if (engine::Animator* a = anim.Get()) a->Play(state, 0, 0.0f);
}

}  // namespace pet_local_UIEntry_PetMix
using namespace pet_local_UIEntry_PetMix;

// The backgrounds, icons, blinds, counts and release buttons of a set sit under that set's view,
// which is why ShowSet can swap a whole set by toggling the two views.
void UIEntry_PetMix::DeclareFields(engine::WidgetFields<UIEntry_PetMix>& f) {
  using E = UIEntry_PetMix;
  f.Field("_txtPossibleMixCnt", &E::_txtPossibleMixCnt);
  f.Field("_sliderSlotEquip", &E::_sliderSlotEquip);
  f.Field("_objMixView_1", &E::_objMixView_1);
  f.Field("_objMixView_1/_imgBgs_1", &E::_imgBgs_1);
  f.Field("_objMixView_1/_imgPetIcons_1", &E::_imgPetIcons_1);
  f.Field("_objMixView_1/_imgBlinds_1", &E::_imgBlinds_1);
  f.Field("_objMixView_1/_txtEquipCnt_1", &E::_txtEquipCnt_1);
  f.Field("_objMixView_1/_btnReleases_1", &E::_btnReleases_1);
  f.Field("_objMixView_2", &E::_objMixView_2);
  f.Field("_objMixView_2/_imgBgs_2", &E::_imgBgs_2);
  f.Field("_objMixView_2/_imgPetIcons_2", &E::_imgPetIcons_2);
  f.Field("_objMixView_2/_imgBlinds_2", &E::_imgBlinds_2);
  f.Field("_objMixView_2/_txtEquipCnt_2", &E::_txtEquipCnt_2);
  f.Field("_objMixView_2/_btnReleases_2", &E::_btnReleases_2);
  f.Field("_gaugeSliders", &E::_gaugeSliders);
  f.Field("_txtCurGauges", &E::_txtCurGauges);
  f.Field("_btnAction", &E::_btnAction);
  f.Field("_btnAction/_imgActionBlind", &E::_imgActionBlind);
  f.Field("_btnAction/_txtActionBtnName", &E::_txtActionBtnName);
  f.Field("_btnReset", &E::_btnReset);
  f.Field("_btnFilter", &E::_btnFilter);
  f.Field("_txtPetCnt", &E::_txtPetCnt);
  LoopListField(f, "_scrollRect", &E::_scrollRect,
                {.cell = "UISlot_PetIconMix", .size = {1000.0f, 130.0f}, .spacing = 10.0f});
  f.Field("_tfProbability", &E::_tfProbability);
  f.Field("_tfProbability/_txtProbability", &E::_txtProbability);
  f.Field("_btnProbabilityDetail", &E::_btnProbabilityDetail);
  f.Field("_btnRareMixProbability", &E::_btnRareMixProbability);
  f.Field("_btnEpicMixProbability", &E::_btnEpicMixProbability);
  f.Field("_btnLegendaryMixProbability", &E::_btnLegendaryMixProbability);
}

void UIEntry_PetMix::Awake() {
  Arvelin::UIEntry::Awake();
  // One stack of pet indexes per icon. These must have their size before a tap arrives, because
  // UpdateIconSlotInfo and ReleaseIcon drop an index past the end without a word.
  _slotEquipIdxs_1.assign(_imgPetIcons_1.size(), {});
  _slotEquipIdxs_2.assign(_imgPetIcons_2.size(), {});
  const auto anims = [](const auto& frames, std::vector<engine::Ref<engine::Animator>>& out) {
    out.clear();
    // A missing frame still adds an empty reference, so animator k stays paired with background k.
    for (const auto& frame : frames) out.emplace_back(frame ? frame->template GetComponent<engine::Animator>() : nullptr);
  };
  anims(_imgBgs_1, _animBGs_1);
  anims(_imgBgs_2, _animBGs_2);
  // The listeners hold a checked reference, not a bare this, so a click that comes after the tab
  // is gone does nothing.
  engine::Ref<UIEntry_PetMix> self(this);
  const auto on = [self](Arvelin::UIButton* button, std::function<void(UIEntry_PetMix&)> act) {
    if (button) button->onClick().AddListener([self, act] {
      if (self) act(*self);
    });
  };
  on(_btnAction.Get(), [](UIEntry_PetMix& e) { e.OnClickAction(); });
  on(_btnReset.Get(), [](UIEntry_PetMix& e) { e.OnClickResetBtn(); });
  on(_btnFilter.Get(), [](UIEntry_PetMix& e) { e.OpenFilter(); });
  // k is captured by value, so each button keeps its own slot number after the loop ends.
  for (size_t k = 0; k < _btnReleases_1.size(); ++k)
    on(_btnReleases_1[k].Get(), [k](UIEntry_PetMix& e) { e.OnClickReleaseIconBtn1(static_cast<int32_t>(k)); });
  for (size_t k = 0; k < _btnReleases_2.size(); ++k)
    on(_btnReleases_2[k].Get(), [k](UIEntry_PetMix& e) { e.OnClickReleaseIconBtn2(static_cast<int32_t>(k)); });
  const auto guarantee = static_cast<int32_t>(shop::eProbabilityType::PET_MIX_GUARATEE);
  // The grade is read at the moment of the click, so this button follows the registered pets,
  // while the three buttons below are tied to fixed grades.
  on(_btnProbabilityDetail.Get(), [](UIEntry_PetMix& e) {
    e.OpenProbability(e._curEquipPetGradeType, static_cast<int32_t>(shop::eProbabilityType::NONE));
  });
  on(_btnRareMixProbability.Get(), [](UIEntry_PetMix& e) { e.OpenProbability(eNetGradeType::RARE, guarantee); });
  on(_btnEpicMixProbability.Get(), [](UIEntry_PetMix& e) { e.OpenProbability(eNetGradeType::EPIC, guarantee); });
  on(_btnLegendaryMixProbability.Get(),
     [](UIEntry_PetMix& e) { e.OpenProbability(eNetGradeType::LEGENDARY, guarantee); });
}

// Gathers one set's widgets as plain pointers so the other methods can handle both sets with the
// same code. 0 selects the first set and any other number the second. The result is a snapshot:
// changing its vectors does not change the tab's fields.
UIEntry_PetMix::MixSet UIEntry_PetMix::Set(int set) const {
  MixSet s;
  const auto take = [](const auto& arr, auto& out) {
    for (const auto& r : arr) out.push_back(r.Get());
  };
  if (set == 0) {
    take(_imgBgs_1, s.bgs);
    take(_imgPetIcons_1, s.icons);
    take(_imgBlinds_1, s.blinds);
    take(_txtEquipCnt_1, s.counts);
    s.anims = _animBGs_1;
    s.view = _objMixView_1.Get();
  } else {
    take(_imgBgs_2, s.bgs);
    take(_imgPetIcons_2, s.icons);
    take(_imgBlinds_2, s.blinds);
    take(_txtEquipCnt_2, s.counts);
    s.anims = _animBGs_2;
    s.view = _objMixView_2.Get();
  }
  // Pads the animators up to the slot count, so anims[k] may be indexed wherever icons[k] may,
  // even if Awake has not filled them yet.
  s.anims.resize(s.size());
  return s;
}

// Exactly one view is on for 0 or 1. The slot contents are not touched, so callers fill or clear
// them separately.
void UIEntry_PetMix::ShowSet(int set) {
  MixShow(_objMixView_1.Get(), set == 0);
  MixShow(_objMixView_2.Get(), set == 1);
}

void UIEntry_PetMix::SetLabel(std::string_view key) { MixText(_txtActionBtnName.Get(), TableManager::GetLocalizeString(key)); }

void UIEntry_PetMix::ShowOdds(bool show) {
  MixShow(_tfProbability.Get(), show);
  MixShow(_btnProbabilityDetail.Get(), show);
}

// Brings the tab to its opening state and ignores its arguments. The slots are emptied before the
// list is built, since the rows take their use counts from whatever the slots hold at that time.
void UIEntry_PetMix::Setup(const engine::AnyArgs&) {
  _totalSlotEquipCnt = 0;
  if (_sliderSlotEquip) {
    _sliderSlotEquip->SetValueWithoutNotify(0.0f);
    _sliderSlotEquip->SetMaxValue(static_cast<float>(_imgPetIcons_1.size()));
  }
  SetLabel(kAutoLabel);
  _curEquipPetGradeType = eNetGradeType::NONE;
  MixText(_txtPossibleMixCnt.Get(), "");
  ShowOdds(false);
  const std::array<Arvelin::UIButton*, kGauges> guarantees{_btnRareMixProbability.Get(), _btnEpicMixProbability.Get(),
                                                           _btnLegendaryMixProbability.Get()};
  for (size_t i = 0; i < kGauges; ++i) {
    // Index 0 asks for grade value 3, index 1 for 4 and so on. A grade without a synthesis row
    // loses both its gauge and its guarantee button, and UpdateGaugeData later reads that hidden
    // state.
    const bool has = static_cast<bool>(
        detail::Row(TableManager::petSyntheticTable(), static_cast<eNetGradeType>(static_cast<int32_t>(i) + 3)));
    MixShow(_gaugeSliders[i].Get(), has);
    MixShow(guarantees[i], has);
  }
  ResetView();
  UpdateGaugeData();
  if (cPetData* pets = MixPets()) SetupPetIconScroll(pets->MixTapFilterOption());
}

// Empties both sets and forgets the registered grade. It leaves the list rows and the odds alone,
// so a caller must rebuild the list and hide the odds itself, as Setup and OnClickResetBtn do.
void UIEntry_PetMix::ResetView() {
  if (_sliderSlotEquip) _sliderSlotEquip->SetValueWithoutNotify(0.0f);
  MixText(_txtPossibleMixCnt.Get(), "0");
  _totalSlotEquipCnt = 0;
  SetLabel(kAutoLabel);
  _curEquipPetGradeType = eNetGradeType::NONE;
  for (int set = 0; set < 2; ++set) {
    MixSet s = Set(set);
    for (size_t k = 0; k < s.size(); ++k) {
      MixShow(s.icons[k], false);
      PlayFrame(s.anims[k], kNormalFrame);
      MixText(s.counts[k], "");
      MixShow(s.blinds[k], false);
    }
    // The stacks are cleared along with the widgets; otherwise CopiesInSlots would go on counting
    // pets that are no longer shown.
    for (auto& slot : Equip(set)) slot.clear();
  }
  ShowSet(0);
}

// Reads each gauge through a chain: synthesis row of the grade, its random box, the first cube of
// the box's group, and then the player's points for that cube.
void UIEntry_PetMix::UpdateGaugeData() {
  struct Gauge {
    eNetGradeType grade;
    const char* key;
  };
  static constexpr Gauge kGaugeKeys[kGauges] = {{eNetGradeType::RARE, "UI_PET_SYNTHETIC_RARE_COUNT"},
                                                {eNetGradeType::EPIC, "UI_PET_SYNTHETIC_EPIC_COUNT"},
                                                {eNetGradeType::LEGENDARY, "UI_PET_SYNTHETIC_LEGENDARY_COUNT"}};
  DataManager* dm = DataManager::inst();
  for (size_t i = 0; i < kGauges; ++i) {
    Arvelin::UISlider* slider = _gaugeSliders[i].Get();
    // For the second gauge onward, a hidden slider ends the whole update, so this has to run after
    // Setup has decided which sliders are shown.
    if (i > 0 && slider && !slider->gameObject()->activeSelf()) return;
    int32_t max = 0;
    int32_t cur = 0;
    auto synthetic = detail::Row(TableManager::petSyntheticTable(), kGaugeKeys[i].grade);
    // Without a synthesis row the first gauge carries on and shows 0 of 0, while the later ones
    // are skipped and keep their old text.
    if (!synthetic) {
      MyDebug::LogErrorFormat("Not Found petSyntheticTable Key {0}", {EnumText(kGaugeKeys[i].grade)});
      if (i > 0) continue;
    } else if (auto box = detail::Row(TableManager::randomboxTable(), synthetic->RESULT_INDEX)) {
      if (auto cube = FirstCube(box->CUBE_GROUP_INDEX)) {
        // The gauge is full one draw before the guaranteed count: a GUARATEE_COUNT of 10 gives a
        // maximum of 9. A box whose group has no cube leaves both numbers at 0.
        max = cube->GUARATEE_COUNT - 1;
        cur = dm ? dm->GetRandomBoxPoint(cube->CUBE_INDEX) : 0;
      }
    } else {
      MyDebug::LogErrorFormat("Not Found randomboxTable Key : {0}", {synthetic->RESULT_INDEX});
      continue;
    }
    if (slider) {
      slider->SetMaxValue(static_cast<float>(max));
      slider->SetValueWithoutNotify(static_cast<float>(cur));
    }
    MixText(_txtCurGauges[i].Get(), TableManager::GetLocalizeString(kGaugeKeys[i].key, {cur, max}));
  }
}

// Gives the parameters stored in a list row, shared and not copied, so a caller that changes
// useMixCnt changes the row itself and then refreshes the cells. Null means no list, an index out
// of range, an empty row or a row holding another type.
std::shared_ptr<cUISlot_MixPetDataParams> UIEntry_PetMix::RowAt(int32_t at) const {
  if (!_scrollRect || at < 0) return nullptr;
  // ItemSetupArgList is called on a non-const list, so the cast is needed in this const method;
  // the list is only read here.
  auto& rows = const_cast<UILoopHorizontalScrollRect*>(_scrollRect.Get())->ItemSetupArgList();
  if (static_cast<size_t>(at) >= rows.size() || rows[at].empty()) return nullptr;
  std::shared_ptr<cUISlot_MixPetDataParams> params;
  rows[at][0].TryGet(params);
  return params;
}

// Searches from the front, and finds nothing when the current filter leaves the pet out of the
// list.
std::shared_ptr<cUISlot_MixPetDataParams> UIEntry_PetMix::RowOfPet(int64_t petIdx_) const {
  if (!_scrollRect) return nullptr;
  const auto count = static_cast<int32_t>(const_cast<UILoopHorizontalScrollRect*>(_scrollRect.Get())->ItemSetupArgList().size());
  for (int32_t i = 0; i < count; ++i)
    if (auto row = RowAt(i); row && row->petIdx == petIdx_) return row;
  return nullptr;
}

// Counts over both sets. With slots holding 7, 7 and 7, 9, pet 7 gives 3 and pet 9 gives 1.
int32_t UIEntry_PetMix::CopiesInSlots(int64_t petIdx_) const {
  int32_t n = 0;
  for (const auto* set : {&_slotEquipIdxs_1, &_slotEquipIdxs_2})
    for (const auto& slot : *set) n += static_cast<int32_t>(std::count(slot.begin(), slot.end(), petIdx_));
  return n;
}

// Rebuilds the list for a filter without touching the slots, so registered copies survive a change
// of filter.
void UIEntry_PetMix::SetupPetIconScroll(cPetData::sFilterOption option_) {
  cPetData* pets = MixPets();
  std::vector<PetListKey> keys;
  const auto gradeBits = static_cast<int32_t>(option_.gradeType);
  if (pets)
    for (const auto& e : pets->HavePetDatas()) {
      auto basic = detail::Row(TableManager::petBasicTable(), e.key);
      if (!basic) {
        MyDebug::LogErrorFormat("Not Found petBasicTable Key : {0}", {e.key});
        continue;
      }
      const int32_t grade = static_cast<int32_t>(basic->PET_GRADE_TYPE);
      // A pet is listed from its second copy on, and only if its grade's bit is set in the filter.
      // A pet with one copy never becomes a row, so the automatic fill cannot pick it either.
      if (!e.value || e.value->OverlapCnt() < 2 || (PetGradeFilterBit(grade) & gradeBits) == 0) continue;
      keys.push_back({e.key, true, grade});
    }
  // The text compares all owned pets with all pets in the table, so neither number moves with the
  // filter or the two-copy rule.
  int32_t all = 0;
  detail::ForEachRow(TableManager::petBasicTable(), [&](const auto&) { ++all; });
  MixText(_txtPetCnt.Get(),
          runtime::Format("{0}/{1}", {pets ? static_cast<int32_t>(pets->HavePetDatas().Count()) : 0, all}));
  if (keys.empty()) {
    // The blind is more than decoration: OnClickAction reads its active state as the sign that the
    // list has no pet to mix.
    MixShow(_imgActionBlind.Get(), true);
    if (_scrollRect) _scrollRect->Clear();
    return;
  }
  MixShow(_imgActionBlind.Get(), false);
  // Sorting comes before the rows are made because slotIdx below is the position in the sorted
  // order, and OnClickPetSlot uses it to find the row again.
  SortPetKeys(keys);
  const std::vector<int64_t> fresh = pets ? pets->NewPetIdxs() : std::vector<int64_t>{};
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(keys.size());
  engine::Ref<UIEntry_PetMix> self(this);
  for (size_t i = 0; i < keys.size(); ++i) {
    auto params = std::make_shared<cUISlot_MixPetDataParams>(keys[i].petIdx);
    params->isNewPet = std::find(fresh.begin(), fresh.end(), keys[i].petIdx) != fresh.end();
    params->slotIdx = static_cast<int32_t>(i);
    // Copies already in the slots stay counted on their rows across a rebuild.
    params->useMixCnt = CopiesInSlots(keys[i].petIdx);
    params->isSelect = params->useMixCnt > 0;
    params->onClickFunc = [self](int32_t slot, int64_t pet) { return self && self->OnClickPetSlot(slot, pet); };
    rows.push_back(UILoopScrollRect::Row{engine::Any(params)});
  }
  if (_scrollRect) _scrollRect->InitItemSetupArguments(rows, 0);
}

// Compares grades by their numeric value, so the order of the table rows does not matter. An empty
// table gives NONE.
eNetGradeType UIEntry_PetMix::GetHighestMixGradeType() {
  eNetGradeType highest = eNetGradeType::NONE;
  detail::ForEachRow(TableManager::petSyntheticTable(), [&](const auto& r) {
    if (static_cast<int32_t>(r->GRADE) > static_cast<int32_t>(highest)) highest = r->GRADE;
  });
  return highest;
}

// Adds one copy of the tapped pet to a slot and tells the row whether it was taken. The table,
// grade and capacity checks come before any change, so a tap they refuse leaves the slots, totals
// and label as they were.
bool UIEntry_PetMix::OnClickPetSlot(int32_t slotIdx_, int64_t petIdx_) {
  auto basic = detail::Row(TableManager::petBasicTable(), petIdx_);
  if (!basic) {
    MyDebug::LogErrorFormat("Not Found petBasicTable Key : {0}", {petIdx_});
    return false;
  }
  const int32_t grade = static_cast<int32_t>(basic->PET_GRADE_TYPE);
  if (grade > static_cast<int32_t>(GetHighestMixGradeType())) {
    MixMessage("ERRMSG_PET_SYNTHETIC_NOT_MATCH_GRADE");
    return false;
  }
  // The first copy fixes the grade, and until the slots are empty again a pet of another grade is
  // refused.
  const bool registered = _curEquipPetGradeType != eNetGradeType::NONE;
  if (registered && static_cast<int32_t>(_curEquipPetGradeType) != grade) {
    MixMessage("ERRMSG_PET_NOT_SAME_GRADE");
    return false;
  }
  // PetMixSet counts from 1 and the set index from 0, hence the minus one. With nothing registered
  // the capacity is measured on the first set.
  const int capacitySet = registered ? PetMixSet(static_cast<int32_t>(_curEquipPetGradeType)) - 1 : 0;
  if (PetMixSlotsFull(_totalSlotEquipCnt, static_cast<int32_t>(Set(capacitySet).size()), MixLimitPerSlot())) {
    MixMessage("ERRMSG_PET_SYNTHETIC_SLOT_FULL");
    return false;
  }
  if (!registered) SetLabel(kMixLabel);
  const int set = PetMixSet(grade) - 1;
  MixSet s = Set(set);
  if (s.size() == 0) return false;
  // The target is chosen from how many copies each slot holds, so the counts must be taken before
  // the new copy goes in.
  std::vector<int32_t> counts;
  for (const auto& slot : Equip(set)) counts.push_back(static_cast<int32_t>(slot.size()));
  const int32_t target = PetMixTargetSlot(counts);
  // A total that divides evenly by the slot count starts a new round: all slots are covered, then
  // the one about to be filled is uncovered. With 4 slots this happens at totals 0, 4 and 8, while
  // at 5 the blinds stay as they are and just the target is cleared.
  if (_totalSlotEquipCnt % static_cast<int32_t>(s.size()) == 0)
    for (auto* blind : s.blinds) MixShow(blind, true);
  MixShow(s.blinds[target], false);
  // The two sets may differ in slot count, so the maximum follows the set in use.
  if (_sliderSlotEquip) _sliderSlotEquip->SetMaxValue(static_cast<float>(s.size()));
  if (set == 1 && _objMixView_2 && !_objMixView_2->gameObject()->activeSelf())
    for (const auto& anim : s.anims) PlayFrame(anim, kNormalFrame);
  ShowSet(set);
  UpdateIconSlotInfo(set, target, petIdx_);
  // Runs after UpdateIconSlotInfo, which is what stores the grade that the odds are looked up
  // with. Later copies have the same grade, so the odds need working out just for the first one.
  if (_totalSlotEquipCnt == 1) SetProbabilityInfo();
  // The row's use count must rise with the slot's stack; ReleaseIcon lowers it again in the same
  // steps of one.
  if (auto row = RowAt(slotIdx_)) {
    row->isSelect = true;
    ++row->useMixCnt;
  }
  if (_scrollRect) _scrollRect->RefreshCells();
  return true;
}

// Treats a slot as a stack: a pet index of 1 or more is pushed, anything else takes the top copy
// off. The icon shows the top of the stack, and the list rows are left to the callers.
void UIEntry_PetMix::UpdateIconSlotInfo(int set, int32_t slotIdx_, int64_t petIdx_) {
  MixSet s = Set(set);
  auto& slots = Equip(set);
  if (slotIdx_ < 0 || static_cast<size_t>(slotIdx_) >= slots.size()) return;
  auto& slot = slots[slotIdx_];
  if (petIdx_ >= 1) {
    if (slot.empty()) {
      _curEquipPetGradeType = static_cast<eNetGradeType>(MixGradeOf(petIdx_));
      MixShow(s.icons[slotIdx_], true);
    }
    ++_totalSlotEquipCnt;
    if (_sliderSlotEquip) _sliderSlotEquip->SetValueWithoutNotify(static_cast<float>(_totalSlotEquipCnt));
    // Images are loaded again only when the top pet changes. The test has to come before the push,
    // since afterwards the top would be the new pet itself.
    if (slot.empty() || slot.back() != petIdx_) UpdatePetEquipSlot(set, slotIdx_, petIdx_);
    slot.push_back(petIdx_);
  } else if (!slot.empty()) {
    const int64_t removed = slot.back();
    slot.pop_back();
    if (_totalSlotEquipCnt < 1) {
      _curEquipPetGradeType = eNetGradeType::NONE;
    } else {
      --_totalSlotEquipCnt;
      if (_sliderSlotEquip) _sliderSlotEquip->SetValueWithoutNotify(static_cast<float>(_totalSlotEquipCnt));
    }
    if (!slot.empty()) {
      MixShow(s.icons[slotIdx_], true);
      // The copy that is now on top may be another pet, as when 9 is taken off 7, 9; then the icon
      // and frame go back to 7.
      if (slot.back() != removed) UpdatePetEquipSlot(set, slotIdx_, slot.back());
    }
  }
  if (slot.empty()) {
    MixShow(s.icons[slotIdx_], false);
    MixText(s.counts[slotIdx_], "");
    PlayFrame(s.anims[slotIdx_], kNormalFrame);
  } else {
    MixText(s.counts[slotIdx_], runtime::Format("x{0}", {static_cast<int32_t>(slot.size())}));
  }
  // Whole mixes possible, rounded down: 9 copies at a REQUIRE_VALUE of 4 give 2. When the last
  // copy goes, the grade is still set here, so the text becomes 0; ReleaseIcon clears the grade
  // after this call. The test above 0 also prevents a division by zero.
  if (auto synthetic = detail::Row(TableManager::petSyntheticTable(), _curEquipPetGradeType);
      synthetic && synthetic->REQUIRE_VALUE > 0)
    MixText(_txtPossibleMixCnt.Get(), runtime::Format("{0}", {_totalSlotEquipCnt / synthetic->REQUIRE_VALUE}));
}

// Loads the pet's icon and its grade frame. A missing table row is logged and costs only the part
// that needs it, so a pet without a resource row still gets its frame.
void UIEntry_PetMix::UpdatePetEquipSlot(int set, int32_t slotIdx_, int64_t petIdx_) {
  MixSet s = Set(set);
  if (slotIdx_ < 0 || static_cast<size_t>(slotIdx_) >= s.size()) return;
  auto resource = detail::Row(TableManager::petResourceTable(), petIdx_);
  if (!resource) MyDebug::LogErrorFormat("Not Found petResourceTable Key : {0}", {petIdx_});
  auto basic = detail::Row(TableManager::petBasicTable(), petIdx_);
  if (!basic) MyDebug::LogErrorFormat("Not Found petBasicTable Key : {0}", {petIdx_});
  // The loads answer through callbacks, so these references are checked there in case the widget
  // has gone in the meantime.
  engine::Ref<Arvelin::UIImage> icon(s.icons[slotIdx_]);
  engine::Ref<Arvelin::UIImage> frame(s.bgs[slotIdx_]);
  engine::Ref<engine::Animator> anim = s.anims[slotIdx_];
  if (resource) {
    const std::string key(resource->ICON_ASSETKEY.view());
    if (auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(key))) {
      UIManagerSprites::LoadAtlasSprite("UIAtlas_Icon_Pet", asset->ASSET_NAME.str(), [icon](engine::Sprite* sprite) {
        if (icon && sprite) icon->SetSprite(sprite);
      });
    } else {
      MyDebug::LogError("Not Found assetTable Key : " + key);
    }
  }
  const int32_t grade = basic ? static_cast<int32_t>(basic->PET_GRADE_TYPE) : 0;
  // The grade is written with two digits, so grade 3 asks for SPR_Frame_GradeBG_03. Grades 2 to 6
  // play their own effect and others, including the 0 of a missing row, play the normal frame; the
  // effect starts even if no sprite came.
  UIManagerSprites::LoadAtlasSprite("UIAtlas_Icon_Item", runtime::Format("SPR_Frame_GradeBG_{0:00}", {grade}),
                                    [frame, anim, grade](engine::Sprite* sprite) {
                                      if (frame && sprite) frame->SetSprite(sprite);
                                      PlayFrame(anim, grade >= 2 && grade <= 6 ? PetGradeEffectState(grade) : kNormalFrame);
                                    });
}

// Takes the top copy out of one slot. The row is lowered first, because the top of the stack names
// the pet and UpdateIconSlotInfo removes it.
void UIEntry_PetMix::ReleaseIcon(int set, int32_t iconSlotIdx_) {
  auto& slots = Equip(set);
  if (iconSlotIdx_ < 0 || static_cast<size_t>(iconSlotIdx_) >= slots.size() || slots[iconSlotIdx_].empty()) return;
  // Looked up by pet: a filter change may have rebuilt or dropped the row.
  if (auto row = RowOfPet(slots[iconSlotIdx_].back())) {
    // Held at 0 so that a row can never show a negative use count.
    row->useMixCnt = std::max(row->useMixCnt - 1, 0);
    if (row->useMixCnt == 0) row->isSelect = false;
  }
  if (_scrollRect) _scrollRect->RefreshCells();
  UpdateIconSlotInfo(set, iconSlotIdx_, -1);
  MixSet s = Set(set);
  MixShow(s.blinds[iconSlotIdx_], true);
  // The last copy is out, so the tab accepts any mixable grade again, the button returns to
  // automatic fill and the first set comes back into view.
  if (_totalSlotEquipCnt < 1) {
    _curEquipPetGradeType = eNetGradeType::NONE;
    SetLabel(kAutoLabel);
    ShowOdds(false);
    if (set == 1) {
      if (_sliderSlotEquip) _sliderSlotEquip->SetMaxValue(static_cast<float>(_imgPetIcons_1.size()));
      ShowSet(0);
    }
  }
  // On a full round no slot is covered. With 4 slots, going from 5 copies to 4 clears all blinds,
  // while going from 4 to 3 leaves the released slot covered. A total of 0 also counts as even.
  if (s.size() > 0 && _totalSlotEquipCnt % static_cast<int32_t>(s.size()) == 0)
    for (auto* blind : s.blinds) MixShow(blind, false);
}

// One button with two jobs: a registered grade means the slots hold pets to send, and no grade
// means they still have to be filled.
void UIEntry_PetMix::OnClickAction() {
  if (_imgActionBlind && _imgActionBlind->gameObject()->activeSelf()) {
    MixMessage("ERRMSG_PET_SYNTHETIC_NOT_HAVE_PET");
    return;
  }
  if (_curEquipPetGradeType != eNetGradeType::NONE)
    OnClickMixBtn();
  else
    OnClickPetAutoEquip();
}

// Fills the slots from the rows now in the list, so the current filter limits the choice.
// PetAutoRegister decides the grade and the copies, and this method applies the result to the
// slots, widgets and rows.
void UIEntry_PetMix::OnClickPetAutoEquip() {
  std::vector<PetMixRow> rows;
  if (_scrollRect) {
    const auto count = static_cast<int32_t>(_scrollRect->ItemSetupArgList().size());
    cPetData* pets = MixPets();
    for (int32_t i = 0; i < count; ++i) {
      auto row = RowAt(i);
      if (!row) {
        MyDebug::LogErrorFormat("Not Found _scrollRect.Data idx: {0}", {i});
        continue;
      }
      // A pet that is no longer among the owned ones stays in the input with 0 copies.
      int32_t owned = 0;
      if (pets)
        if (const auto* have = pets->HavePetDatas().Find(row->petIdx); have && *have) owned = (*have)->OverlapCnt();
      rows.push_back({row->petIdx, MixGradeOf(row->petIdx), owned});
    }
  }
  const auto slotsOf = [this](int32_t grade) { return static_cast<int32_t>(Set(PetMixSet(grade) - 1).size()); };
  const PetAutoRegistration picked =
      PetAutoRegister(rows, slotsOf, MixLimitPerSlot(), static_cast<int32_t>(_imgPetIcons_1.size()));
  // Grade 0 is the answer for nothing suitable. This and the next check leave before any slot is
  // written.
  if (picked.grade == 0) {
    MixMessage("ERRMSG_PET_SYNTHETIC_NOT_HAVE_PET");
    _curEquipPetGradeType = eNetGradeType::NONE;
    return;
  }
  if (picked.grade > static_cast<int32_t>(GetHighestMixGradeType())) {
    MixMessage("ERRMSG_PET_SYNTHETIC_NOT_MATCH_GRADE");
    _curEquipPetGradeType = eNetGradeType::NONE;
    return;
  }
  _curEquipPetGradeType = static_cast<eNetGradeType>(picked.grade);
  SetLabel(kMixLabel);
  const int set = PetMixSet(picked.grade) - 1;
  // The size of the first slot stands for all of them, so the result must hold equally filled
  // slots. With 4 slots of 3 copies the total is 12 and the possible count shown is 3.
  const auto perSlot = picked.slots.empty() ? size_t{0} : picked.slots[0].size();
  _totalSlotEquipCnt = static_cast<int32_t>(perSlot * picked.slots.size());
  if (_sliderSlotEquip) _sliderSlotEquip->SetValueWithoutNotify(static_cast<float>(_totalSlotEquipCnt));
  MixText(_txtPossibleMixCnt.Get(), runtime::Format("{0}", {static_cast<int32_t>(perSlot)}));
  ShowSet(set);
  MixSet s = Set(set);
  auto& slots = Equip(set);
  // Bounded by both sizes, since the picked slots and the tab's own slots come from different
  // places.
  for (size_t k = 0; k < picked.slots.size() && k < slots.size(); ++k) {
    slots[k] = picked.slots[k];
    MixText(s.counts[k], runtime::Format("x{0}", {static_cast<int32_t>(perSlot)}));
    MixShow(s.icons[k], true);
    if (!slots[k].empty()) UpdatePetEquipSlot(set, static_cast<int32_t>(k), slots[k].back());
  }
  // The rows count the copies now in the slots: otherwise taps could add
  // copies the player does not have.
  if (_scrollRect) {
    const auto count = static_cast<int32_t>(_scrollRect->ItemSetupArgList().size());
    for (int32_t i = 0; i < count; ++i)
      if (auto row = RowAt(i)) {
        // The count is recomputed from the slots, not added to, so it is right whatever the row
        // held before.
        row->useMixCnt = CopiesInSlots(row->petIdx);
        row->isSelect = row->useMixCnt > 0;
      }
    _scrollRect->RefreshCells();
  }
  SetProbabilityInfo();
}

// Checks the slots, turns them into one record per pet and count, and sends them through the pet
// window. The slots stay filled until the reply arrives.
void UIEntry_PetMix::OnClickMixBtn() {
  if (_curEquipPetGradeType == eNetGradeType::NONE) return;
  auto synthetic = detail::Row(TableManager::petSyntheticTable(), _curEquipPetGradeType);
  if (!synthetic) {
    MyDebug::LogErrorFormat("Not Found petSyntheticTable Key : {0}", {EnumText(_curEquipPetGradeType)});
    return;
  }
  const int set = PetMixSet(static_cast<int32_t>(_curEquipPetGradeType)) - 1;
  const auto& slots = Equip(set);
  // Number of mixes to ask for. 12 copies at a REQUIRE_VALUE of 4 give 3; a value of 0 or less
  // gives 0 and ends in the message below.
  const int32_t n = synthetic->REQUIRE_VALUE > 0 ? _totalSlotEquipCnt / synthetic->REQUIRE_VALUE : 0;
  // The total alone is not enough, because each mix needs a copy from every slot. Four slots
  // holding 3, 3, 1, 1 total 8 and give n = 2, yet the last two slots are short and the request is
  // refused.
  const bool short_ = std::any_of(slots.begin(), slots.end(),
                                  [n](const auto& slot) { return static_cast<int64_t>(slot.size()) < n; });
  if (n <= 0 || short_) {
    MixMessage("ERRMSG_PET_SYNTHETIC_NOT_REGISTRATION_PET");
    return;
  }
  std::vector<std::shared_ptr<NetPacket::sNetPetBaseInfoT>> records;
  for (const auto& [pet, count] : PetMixRequest(slots, n)) {
    auto info = std::make_shared<NetPacket::sNetPetBaseInfoT>();
    info->PetIdx = pet;
    info->StackCount = count;
    records.push_back(std::move(info));
  }
  auto* panel = UIManager::GetWindow<UIPanel_PetMain>();
  if (!panel) return;
  engine::Ref<UIEntry_PetMix> self(this);
  // The reply may come after the tab is gone, so self is tested before the tab is touched; the
  // cutscene does not depend on it and is shown either way.
  panel->SendPkt_PetMix(std::move(records), [self](std::shared_ptr<NetPacket::C2S::sNetRecv_PetSyntheticT> reply,
                                                   UIPanel_PetMain::WaitHide hide) {
    std::vector<int64_t> items;
    for (const auto& result : reply->ResultList.Items()) {
      if (!result) continue;
      if (!detail::Row(TableManager::itemFunctionTable(), result->PetItemIdx)) {
        MyDebug::LogErrorFormat("Not Found itemFunctionTable Key : {0}", {result->PetItemIdx});
        continue;
      }
      // At least once; a count past what a draw can show is cut, not allocated.
      const int64_t room = kMaxDrawnPets - static_cast<int64_t>(items.size());
      // Keeps the clamp below valid, as its lower bound of 1 must not exceed room. With 998 items
      // listed, a count of 5 meets a room of 2 and adds 2; the next result then ends the loop.
      if (room < 1) break;
      const auto times = std::clamp<int64_t>(result->PetItemCnt, 1, room);
      items.insert(items.end(), static_cast<size_t>(times), result->PetItemIdx);
    }
    CutsceneManager::ShowGachaCutScene(std::move(items), eRandomBoxSceneType::PET, nullptr, std::move(hide));
    if (!self) return;
    // The gauges are read again before the reset, since the reset rebuilds the list and slots but
    // does not touch the gauges.
    self->UpdateGaugeData();
    self->OnClickResetBtn();
  });
}

// The slots are cleared before the list is rebuilt, so the new rows start with a use count of 0.
// The stored filter stays in force.
void UIEntry_PetMix::OnClickResetBtn() {
  ResetView();
  if (cPetData* pets = MixPets()) SetupPetIconScroll(pets->MixTapFilterOption());
  ShowOdds(false);
}

// Works out the chances for the registered grade, so _curEquipPetGradeType must be set before the
// call. With no grade, synthesis row or box, the odds are hidden.
void UIEntry_PetMix::SetProbabilityInfo() {
  const eNetGradeType grade = _curEquipPetGradeType;
  auto synthetic = grade == eNetGradeType::NONE ? nullptr : detail::Row(TableManager::petSyntheticTable(), grade);
  auto box = synthetic ? detail::Row(TableManager::randomboxTable(), synthetic->RESULT_INDEX) : nullptr;
  if (grade != eNetGradeType::NONE && !synthetic)
    MyDebug::LogErrorFormat("Not Found petSyntheticTable Key : {0}", {EnumText(grade)});
  if (synthetic && !box) MyDebug::LogErrorFormat("Not Found randomboxTable Key : {0}", {synthetic->RESULT_INDEX});
  if (!box) {
    ShowOdds(false);
    return;
  }
  ShowOdds(true);
  std::vector<PetMixOutput> outputs;
  if (auto cube = FirstCube(box->CUBE_GROUP_INDEX))
    detail::ForEachRow(TableManager::randomboxOutputTable(), [&](const auto& r) {
      // Counts the cube's ordinary outputs; rows with a GUARATEE_COUNT other than 0 are left out
      // of the sums.
      if (r->OUTPUT_GROUP_INDEX != cube->OUTPUT_GROUP_INDEX || r->GUARATEE_COUNT != 0) return;
      auto item = detail::Row(TableManager::itemBasicTable(), r->OUTPUT_INDEX);
      if (!item) MyDebug::LogErrorFormat("Not Found itemBasicTable Key : {0}", {r->OUTPUT_INDEX});
      // An output without an item row is kept with grade 0, so its rate still reaches
      // SumPetMixOdds.
      outputs.push_back({r->OUTPUT_RATE, item ? static_cast<int32_t>(item->ITEM_GRADE_TYPE) : 0});
    });
  const int32_t g = static_cast<int32_t>(grade);
  const auto keys = PetMixOddsKeys(g);
  if (!keys) return;
  // A mix is described by two chances, staying at the grade or going one up; for grade 3 the text
  // covers grades 3 and 4, each in its own item grade color.
  const PetMixOdds odds = SumPetMixOdds(outputs, g);
  const auto hex = [](int32_t gradeValue) {
    return engine::ColorUtility::ToHtmlStringRGB(Extensions::GetItemGradeColor(static_cast<eNetGradeType>(gradeValue)));
  };
  MixText(_txtProbability.Get(),
          PetMixOddsText(hex(g), TableManager::GetLocalizeString(keys->first), odds.same, hex(g + 1),
                         TableManager::GetLocalizeString(keys->second), odds.up));
}

void UIEntry_PetMix::OpenProbability(eNetGradeType grade_, int32_t probabilityType_) {
  auto synthetic = detail::Row(TableManager::petSyntheticTable(), grade_);
  if (!synthetic) {
    MyDebug::LogErrorFormat("Not Found petSyntheticTable Key : {0}", {EnumText(_curEquipPetGradeType)});
    return;
  }
  // RESULT_INDEX keys randomboxTable in the other methods and itemFunctionTable here, whose
  // ITEM_INDEX leads to the item row the popup is given. If either row is missing, the popup does
  // not open.
  auto function = detail::Row(TableManager::itemFunctionTable(), synthetic->RESULT_INDEX);
  auto item = function ? detail::Row(TableManager::itemBasicTable(), function->ITEM_INDEX) : nullptr;
  if (!item) return;
  UIManager::OpenWindow<UIPopup_CashShop_Probability>(
      engine::AnyList{item, static_cast<shop::eProbabilityType>(probabilityType_)});
}

void UIEntry_PetMix::OpenFilter() {
  cPetData* pets = MixPets();
  if (!pets) return;
  engine::Ref<UIEntry_PetMix> self(this);
  // The callback is given the popup's own OnApply type before it goes into the argument list; a
  // bare lambda there would be stored under its own unnamed type.
  UIPopup_PetFilter::OnApply apply = [self](cPetData::sFilterOption option) {
    if (self) self->UpdateFilterOption(option);
  };
  UIManager::OpenWindow<UIPopup_PetFilter>(engine::AnyList{true, pets->MixTapFilterOption(), apply});
}

void UIEntry_PetMix::UpdateFilterOption(cPetData::sFilterOption option_) {
  // Stored with the pet data, not in the tab, so Setup and the reset button rebuild the list with
  // the same choice.
  if (cPetData* pets = MixPets()) pets->MixTapFilterOption() = option_;
  SetupPetIconScroll(option_);
}

// Destroys the list's game object and nothing else of the tab.
void UIEntry_PetMix::Destroy() {
  if (_scrollRect) engine::Object::Destroy(_scrollRect->gameObject());
}

// --- Template ----------------------------------------------------------------------------------------------

UIEntry_PetMix* BuildPetMixAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject& go = *t.Child(path);
  const bool wasActive = go.activeSelf();
  // Switched off while the parts are placed and the frames get their animators. Awake collects
  // those animators with GetComponent, so they have to be there before it runs; the earlier active
  // state is put back at the end.
  go.SetActive(false);
  auto* e = t.Widget<UIEntry_PetMix>(path);
  const auto place = [](engine::Component* c, float x, float y, float w, float h) {
    if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
      rt->SetSizeDelta({w, h});
      rt->SetAnchoredPosition({x, y});
    }
  };
  const auto slots = [&](auto& bgs, auto& icons, auto& blinds, auto& counts, auto& releases) {
    for (size_t k = 0; k < icons.size(); ++k) {
      // Slots stand 200 apart, so four of them lie at -300, -100, 100 and 300.
      const float x = -300.0f + 200.0f * static_cast<float>(k);
      // Background, icon and blind share one position and size, so the blind covers the whole
      // slot.
      for (engine::Component* c : std::initializer_list<engine::Component*>{bgs[k].Get(), icons[k].Get(), blinds[k].Get()})
        place(c, x, 100.0f, 120.0f, 120.0f);
      place(counts[k].Get(), x, 20.0f, 120.0f, 30.0f);
      // Half a step right of and above the slot's center, which puts the release button at the
      // corner of the 120 wide frame.
      place(releases[k].Get(), x + 50.0f, 150.0f, 40.0f, 40.0f);
      // The grade effect plays on each frame.
      if (bgs[k]) bgs[k]->gameObject()->template AddComponent<engine::Animator>();
      // Slots start empty and uncovered, matching what ResetView sets.
      MixShow(icons[k].Get(), false);
      MixShow(blinds[k].Get(), false);
    }
  };
  slots(e->_imgBgs_1, e->_imgPetIcons_1, e->_imgBlinds_1, e->_txtEquipCnt_1, e->_btnReleases_1);
  slots(e->_imgBgs_2, e->_imgPetIcons_2, e->_imgBlinds_2, e->_txtEquipCnt_2, e->_btnReleases_2);
  MixShow(e->_objMixView_2.Get(), false);
  place(e->_scrollRect.Get(), 0.0f, -280.0f, 1000.0f, 130.0f);
  place(e->_btnAction.Get(), 450.0f, -150.0f, 200.0f, 60.0f);
  place(e->_btnReset.Get(), 450.0f, -80.0f, 120.0f, 50.0f);
  place(e->_btnFilter.Get(), 540.0f, -280.0f, 80.0f, 60.0f);
  // The gauges stack downward 60 apart, at 250, 190 and 130.
  for (size_t i = 0; i < e->_gaugeSliders.size(); ++i) place(e->_gaugeSliders[i].Get(), -450.0f, 250.0f - 60.0f * i, 200.0f, 30.0f);
  go.SetActive(wasActive);
  return e;
}

}  // namespace VORN
