/*
 * Runs the pet screen's management tab: a filtered strip of pet icons, details of the picked pet,
 * its 3D model or flat portrait, and the summon button. SetupPetIconScroll builds one shared
 * params object per row; a click on a cell comes back to OnClickPetSlot, which stores _curPetIdx,
 * fills the texts and ends in SetupPetImage. That either rents a pawn for the photo zone or loads
 * a sprite. While a rent is pending _isLoadPet blocks new picks, and _rentSerial separates the
 * current answer from a late one. Init creates the input manager that Setup then enables, so it
 * has to come first.
 */
#include "ui/screens/pet/UIEntry_PetManage.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/InputActions.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PetPawn.h"
#include "pawns/model/PetModel.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "presentation/input/BarrackInputManager.h"
#include "runtime/Format.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/pet/PetRules.h"
#include "ui/screens/pet/PetSkillText.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PhotoZone.h"
#include "world/zone/ZoneWorld.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace pet_manage_types {
VORN_REGISTER_TYPE(UIEntry_PetManage)
}  // namespace pet_manage_types

namespace pet_local_UIEntry_PetManage {

// Null is accepted here and in ManageText, so callers can pass field references without checking
// that the widget was bound.
void ManageShow(engine::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}

void ManageText(Arvelin::UITextTMP* t, const std::string& text) {
  if (t) t->SetText(text);
}

// Points into the DataManager, so look it up again in each call or callback rather than keeping
// it. Null when there is no DataManager.
cPetData* ManagePets() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->PetData() : nullptr;
}

// Owning a pet means having its index as a key in HavePetDatas. Without a DataManager no pet
// counts as owned.
bool ManageOwned(int64_t petIdx) {
  cPetData* pets = ManagePets();
  return pets && pets->HavePetDatas().ContainsKey(petIdx);
}

PawnFactory* ManageFactory() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone ? zone->pawnFactory() : nullptr;
}

// Returns the params object the list itself holds, so a change made through it reaches the cell at
// the next RefreshCells. A negative or too large index, an empty row or a first argument of
// another type gives null, and callers rely on that instead of checking the range themselves.
std::shared_ptr<cUISlot_PetDataParams> ManageRow(const UILoopHorizontalScrollRect* list, int32_t at) {
  if (!list || at < 0) return nullptr;
  auto& rows = const_cast<UILoopHorizontalScrollRect*>(list)->ItemSetupArgList();
  if (static_cast<size_t>(at) >= rows.size() || rows[at].empty()) return nullptr;
  std::shared_ptr<cUISlot_PetDataParams> params;
  rows[at][0].TryGet(params);
  return params;
}

// The right-hand number of the counter: table records marked VIEW, whether owned or not.
int32_t ViewableCount() {
  int32_t n = 0;
  detail::ForEachRow(TableManager::petBasicTable(), [&](const auto& r) {
    if (r->PET_VIEW_TYPE == ePetViewType::VIEW) ++n;
  });
  return n;
}

}  // namespace pet_local_UIEntry_PetManage
using namespace pet_local_UIEntry_PetManage;

// Both are defined here, where BarrackInputManager is a complete type, as a smart pointer needs
// when it destroys its object.
UIEntry_PetManage::UIEntry_PetManage() = default;
UIEntry_PetManage::~UIEntry_PetManage() = default;

// Binds members to child widgets by path, so these strings must match the template's names. The
// skill icon cells are not bound here; BuildPetManageAt assigns them.
void UIEntry_PetManage::DeclareFields(engine::WidgetFields<UIEntry_PetManage>& f) {
  using E = UIEntry_PetManage;
  f.Field("_imgPortrait", &E::_imgPortrait);
  // Hit-tested by name: touches that start on it turn the pet.
  f.Field("Icon_3D_Pet", &E::_rawImg3DTexture);
  f.Field("_tgl2DSwap", &E::_tgl2DSwap);
  f.Field("_tgl3DSwap", &E::_tgl3DSwap);
  f.Field("_txtPetGrade", &E::_txtPetGrade);
  f.Field("_txtPetName", &E::_txtPetName);
  f.Field("_txtPassiveOption", &E::_txtPassiveOption);
  f.Field("_txtActiveOption", &E::_txtActiveOption);
  f.Field("_btnAction", &E::_btnAction);
  f.Field("_btnAction/_txtActionBtn", &E::_txtActionBtn);
  f.Field("_btnAction/_imgActionBlind", &E::_imgActionBlind);
  f.Field("_txtPetCnt", &E::_txtPetCnt);
  f.Field("_btnFilter", &E::_btnFilter);
  LoopListField(f, "_scrollRect", &E::_scrollRect,
                {.cell = "UISlot_PetIcon", .size = {1000.0f, 110.0f}, .spacing = 10.0f});
}

void UIEntry_PetManage::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_PetManage> self(this);
  if (_btnAction) _btnAction->onClick().AddListener([self] {
    if (self) self->OnClickAction();
  });
  if (_btnFilter) _btnFilter->onClick().AddListener([self] {
    if (self) self->OpenFilter();
  });
}

// Handlers come off the input action first. After Destroy the binding list is already empty, so
// running UnbindTouches again does nothing.
void UIEntry_PetManage::OnDestroy() {
  UnbindTouches();
  if (_rawImg3DTexture) _rawImg3DTexture->SetTexture(nullptr);
  _rawImg3DTexture = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// Takes an optional raycaster as the first argument; PrimaryStartTouch uses it to narrow its hits.
// Leaves the tab in its portrait state with input disabled, until Setup switches to 3D.
void UIEntry_PetManage::Init(engine::AnyArgs args_) {
  _pointData = std::make_unique<engine::PointerEventData>();
  _inputMgr = std::make_unique<BarrackInputManager>();
  engine::GraphicRaycaster* raycaster = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(raycaster);
  _graphic = raycaster;
  UnbindTouches();
  if (engine::input::InputAction* contact = _inputMgr->BarrackCameraRotation().PrimaryContact()) {
    engine::Ref<UIEntry_PetManage> self(this);
    using Handler = void (UIEntry_PetManage::*)(const engine::input::CallbackContext&);
    // Wraps a member function as an input callback that looks the entry up on each call, so an
    // event that arrives after the entry is gone is dropped.
    const auto call = [self](Handler h) {
      return [self, h](const engine::input::CallbackContext& c) {
        if (UIEntry_PetManage* host = self.Get()) (host->*h)(c);
      };
    };
    // The ids are stored in the order started, performed, canceled. UnbindTouches removes them by
    // that same position, so both places must change together.
    _touchBindings.push_back({contact,
                              {contact->started.Add(call(&UIEntry_PetManage::PrimaryStartTouch)),
                               contact->performed.Add(call(&UIEntry_PetManage::PrimaryPerformedTouch)),
                               contact->canceled.Add(call(&UIEntry_PetManage::PrimaryEndTouch))}});
  }
  ManageShow(_rawImg3DTexture.Get(), false);
  ManageShow(_imgPortrait.Get(), true);
  _inputMgr->Disable();
  if (_tgl3DSwap) {
    engine::Ref<UIEntry_PetManage> self(this);
    // Runs for both directions. Switching on rents the pawn and opens the 3D view; switching off
    // only starts the portrait load, and the 3D view stays until that load's callback calls
    // ResetManageView.
    _tgl3DSwap->onValueChanged().AddListener([self](bool on) {
      if (!self) return;
      self->SetupPetImage();
      if (on) self->OnClickBtn3D();
    });
  }
}

void UIEntry_PetManage::UnbindTouches() {
  for (auto& [action, ids] : _touchBindings) {
    action->started.Remove(ids[0]);
    action->performed.Remove(ids[1]);
    action->canceled.Remove(ids[2]);
  }
  _touchBindings.clear();
}

// Takes the photo zone as the first argument; without one the zone steps are skipped.
void UIEntry_PetManage::Setup(const engine::AnyArgs& args_) {
  ++_setupCount;
  // Makes a rent still pending from an earlier showing stale, so OnRentPet hands its pawn back.
  // _isLoadPet must be cleared along with it, or the OnClickPetSlot call at the end would be
  // ignored.
  ++_rentSerial;
  _curSlotIdx = 0;
  _isLoadPet = false;
  cPetData* pets = ManagePets();
  _curPetIdx = pets ? pets->EquipPetIdx() : 0;
  PhotoZone* zone = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(zone);
  _petPhotoZone = zone;
  _petPhotoZoneTF = zone ? zone->StandingZone() : nullptr;
  _petCamTf = zone && zone->PetCam() ? zone->PetCam()->transform() : nullptr;
  // Set without notifying, because the toggle's listener would call SetupPetImage before the list
  // and the first pet are settled. OnClickBtn3D is called directly instead.
  if (_tgl3DSwap) _tgl3DSwap->SetIsOnWithoutNotify(true);
  if (_tgl2DSwap) _tgl2DSwap->SetIsOnWithoutNotify(false);
  OnClickBtn3D();
  // Also moves _curSlotIdx to the summoned pet's row if that pet is listed, which the pick at the
  // end depends on.
  if (pets) SetupPetIconScroll(pets->ManageTapFilterOption());
  // The new marks show once, in the list just built.
  if (pets) {
    // Loops over a copy, so the loop stays valid whatever CheckNewPet does to the stored marks. It
    // must follow the list build, which reads those marks into the rows.
    const std::vector<int64_t> shown = pets->NewPetIdxs();
    for (int64_t pet : shown) pets->CheckNewPet(pet);
  }
  CutSceneServices::World().SetSceneFog(false);

  // Picks the pet to open with: the summoned one, else the first listed row, else the first table
  // record if nothing is owned. The last case is a filter that hides every owned pet; then the
  // owned pets are sorted like the list and the front one is taken, which exists because the count
  // was just found not to be zero.
  int64_t first = _curPetIdx;
  if (first <= 0) {
    if (auto row = ManageRow(_scrollRect.Get(), 0)) {
      first = row->petIdx;
    } else if (!pets || pets->HavePetDatas().Count() == 0) {
      detail::ForEachRow(TableManager::petBasicTable(), [&](const auto& r) {
        if (first <= 0) first = r->PET_INDEX;
      });
    } else {
      std::vector<PetListKey> owned;
      for (const auto& e : pets->HavePetDatas()) {
        auto basic = detail::Row(TableManager::petBasicTable(), e.key);
        owned.push_back({e.key, true, basic ? static_cast<int32_t>(basic->PET_GRADE_TYPE) : 0});
      }
      SortPetKeys(owned);
      first = owned.front().petIdx;
    }
  }
  if (first > 0) OnClickPetSlot(_curSlotIdx, first);
}

// The counterpart of ResetManageView: input, photo zone and raw image go on, the portrait goes
// off.
void UIEntry_PetManage::OnClickBtn3D() {
  if (_inputMgr) _inputMgr->Enable();
  if (PhotoZone* zone = _petPhotoZone.Get()) {
    zone->Show();
    zone->ActivePhotoZone(PhotoZone::ePhotoType::PET);
  }
  ManageShow(_rawImg3DTexture.Get(), true);
  ManageShow(_imgPortrait.Get(), false);
}

// Rebuilds the strip for a filter. The owned and grade choices are bit masks, so several can be
// set at once. The counter ignores the filter and is written before the early return, so it stays
// right even when the list is emptied.
void UIEntry_PetManage::SetupPetIconScroll(cPetData::sFilterOption option_) {
  cPetData* pets = ManagePets();
  const auto have = static_cast<int32_t>(option_.haveStateType);
  const bool wantHave = (have & static_cast<int32_t>(eHaveStateFilterType::HAVE)) != 0;
  const bool wantNotHave = (have & static_cast<int32_t>(eHaveStateFilterType::NOTHAVE)) != 0;
  const int32_t ownedCount = pets ? static_cast<int32_t>(pets->HavePetDatas().Count()) : 0;
  const int32_t viewable = ViewableCount();
  ManageText(_txtPetCnt.Get(), runtime::Format("{0}/{1}", {ownedCount, viewable}));
  if (!wantHave && !wantNotHave) {
    if (_scrollRect) _scrollRect->Clear();
    return;
  }
  std::vector<PetListKey> keys;
  const auto gradeBits = static_cast<int32_t>(option_.gradeType);
  // Applies the grade filter: a pet is dropped when its grade's bit is not in the mask.
  const auto add = [&](int64_t petIdx, bool owned) {
    auto basic = detail::Row(TableManager::petBasicTable(), petIdx);
    if (!basic) {
      // Kept: only the grade filter needs the record.
      MyDebug::LogErrorFormat("Not Found petBasicTable Key : {0}", {petIdx});
      keys.push_back({petIdx, owned, 0});
      return;
    }
    const int32_t grade = static_cast<int32_t>(basic->PET_GRADE_TYPE);
    if ((PetGradeFilterBit(grade) & gradeBits) == 0) return;
    keys.push_back({petIdx, owned, grade});
  };
  // With both states wanted the whole catalogue is listed, with only HAVE the owned map, otherwise
  // the catalogue minus the owned pets. PET_VIEW_TYPE is tested just in the two branches that walk
  // the table.
  if (wantHave && wantNotHave) {
    detail::ForEachRow(TableManager::petBasicTable(), [&](const auto& r) {
      if (r->PET_VIEW_TYPE == ePetViewType::VIEW) add(r->PET_INDEX, ManageOwned(r->PET_INDEX));
    });
  } else if (wantHave) {
    if (pets)
      for (const auto& e : pets->HavePetDatas()) add(e.key, true);
  } else {
    detail::ForEachRow(TableManager::petBasicTable(), [&](const auto& r) {
      if (r->PET_VIEW_TYPE == ePetViewType::VIEW && !ManageOwned(r->PET_INDEX)) add(r->PET_INDEX, false);
    });
  }
  SortPetKeys(keys);

  const int64_t summoned = pets ? pets->EquipPetIdx() : 0;
  const std::vector<int64_t> fresh = pets ? pets->NewPetIdxs() : std::vector<int64_t>{};
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(keys.size());
  int32_t summonedPos = -1;
  engine::Ref<UIEntry_PetManage> self(this);
  for (size_t i = 0; i < keys.size(); ++i) {
    auto params = std::make_shared<cUISlot_PetDataParams>(keys[i].petIdx);
    // An index of 0 means no pet is summoned, hence the extra test.
    params->isSelect = keys[i].petIdx == summoned && summoned > 0;
    params->isNewPet = std::find(fresh.begin(), fresh.end(), keys[i].petIdx) != fresh.end();
    // The row's own position, taken after sorting. The cell passes it back on a click and
    // OnClickPetSlot uses it to find the row. If the summoned pet sorts to position 7, its
    // slotIdx, summonedPos and _curSlotIdx are all 7.
    params->slotIdx = static_cast<int32_t>(i);
    params->onClickFunc = [self](int32_t slot, int64_t pet) {
      if (self) self->OnClickPetSlot(slot, pet);
    };
    if (params->isSelect) {
      summonedPos = static_cast<int32_t>(i);
      _curSlotIdx = summonedPos;
    }
    rows.push_back(UILoopScrollRect::Row{engine::Any(params)});
  }
  if (!_scrollRect) return;
  // The start row is worked out from the cells that exist now and the summoned pet's position,
  // which is -1 when that pet is filtered out or there is none.
  const int32_t live = static_cast<int32_t>(_scrollRect->ViewItemList().size());
  _scrollRect->InitItemSetupArguments(rows, PetListStartRow(live, summonedPos, viewable));
}

// ManageTapFilterOption gives a reference, so the assignment stores the choice in the pet data,
// and the next Setup builds its list from it.
void UIEntry_PetManage::UpdateFilterOption(cPetData::sFilterOption option_) {
  if (cPetData* pets = ManagePets()) pets->ManageTapFilterOption() = option_;
  SetupPetIconScroll(option_);
}

void UIEntry_PetManage::OpenFilter() {
  cPetData* pets = ManagePets();
  if (!pets) return;
  engine::Ref<UIEntry_PetManage> self(this);
  UIPopup_PetFilter::OnApply apply = [self](cPetData::sFilterOption option) {
    if (self) self->UpdateFilterOption(option);
  };
  UIManager::OpenWindow<UIPopup_PetFilter>(engine::AnyList{false, pets->ManageTapFilterOption(), apply});
}

void UIEntry_PetManage::RefreshCells() {
  if (_scrollRect) _scrollRect->RefreshCells();
}

// Shows a pet's details and makes it current. Both table records are checked before anything
// changes, so a pick with a missing record leaves the old selection whole. A slot with no row
// behind it is fine, as happens when Setup opens a pet the filter hides.
void UIEntry_PetManage::OnClickPetSlot(int32_t slotIdx_, int64_t petIdx_) {
  if (_isLoadPet) return;
  auto basic = detail::Row(TableManager::petBasicTable(), petIdx_);
  if (!basic) MyDebug::LogErrorFormat("Not Found petBasicTable Key : {0}", {petIdx_});
  auto resource = detail::Row(TableManager::petResourceTable(), petIdx_);
  if (!resource) MyDebug::LogErrorFormat("Not Found petResourceTable Key : {0}", {petIdx_});
  if (!basic || !resource) return;

  _curPetIdx = petIdx_;
  ManageText(_txtPetName.Get(), TableManager::GetLocalizeString(resource->PET_NAME_STRKEY.view()));
  const bool owned = ManageOwned(petIdx_);
  ManageShow(_imgActionBlind.Get(), !owned);
  const auto grade = basic->PET_GRADE_TYPE;
  ManageText(_txtPetGrade.Get(),
             TableManager::GetGradeColorStringFormat(
                 grade, {TableManager::GetLocalizeString(
                            "ITEM_GRADE_" + EnumText(grade))}));
  ManageText(_txtPassiveOption.Get(), "");
  // Every line is cleared since only the first one is filled below; both active skills share that
  // text.
  for (auto& t : _txtActiveOption) ManageText(t.Get(), "");

  // The old mark is cleared before the new one is set, so picking the same slot again ends with it
  // selected. The flags live in the row params and show only after RefreshCells.
  if (auto old = ManageRow(_scrollRect.Get(), _curSlotIdx)) old->isSelect = false;
  if (auto now = ManageRow(_scrollRect.Get(), slotIdx_)) now->isSelect = true;
  _curSlotIdx = slotIdx_;
  RefreshCells();

  const bool isEvent = basic->EVENT_TYPE == eEventPetType::EVENT;
  std::string passive;
  AppendPetSkillLines(passive, basic->PASSIVE_SKILL_INDEX_01, PetSkillLineStyle::ManagePassive, isEvent);
  AppendPetSkillLines(passive, basic->PASSIVE_SKILL_INDEX_02, PetSkillLineStyle::ManagePassive, isEvent);
  ManageText(_txtPassiveOption.Get(), passive);
  std::string active;
  AppendPetSkillLines(active, basic->SKILL_INDEX_01, PetSkillLineStyle::ManageActive, isEvent);
  AppendPetSkillLines(active, basic->SKILL_INDEX_02, PetSkillLineStyle::ManageActive, isEvent);
  ManageText(_txtActiveOption[0].Get(), active);

  // The label goes by the pet pawn data registered in the world under this family's uid. A missing
  // or null entry counts as not summoned.
  bool inWorld = false;
  if (DataManager* dm = DataManager::inst())
    if (const auto* world = dm->WorldPetPawnDatas().Find(dm->FamilyUid()); world && *world)
      inWorld = (*world)->Index() == petIdx_;
  ManageText(_txtActionBtn.Get(),
             TableManager::GetLocalizeString(inWorld ? "UI_PET_CALL_RESCISSION_BUTTON" : "UI_PET_CALL_BUTTON"));

  // Zero means no skill. Dropping the zeros closes the gaps: with only the first passive and the
  // first active set, cells 0 and 1 are shown and the later ones hidden.
  std::vector<int64_t> skills;
  for (int64_t s : {basic->PASSIVE_SKILL_INDEX_01, basic->PASSIVE_SKILL_INDEX_02, basic->SKILL_INDEX_01,
                    basic->SKILL_INDEX_02})
    if (s != 0) skills.push_back(s);
  for (size_t i = 0; i < _slotSkillIcons.size(); ++i) {
    UISlot_SkillIcon* cell = _slotSkillIcons[i].Get();
    if (!cell) continue;
    if (i >= skills.size()) {
      ManageShow(cell, false);
      continue;
    }
    ManageShow(cell, true);
    cell->Setup(engine::AnyList{std::make_shared<cSkillData>(skills[i], int16_t{1}), UISlot_SkillIcon::OnClick{}});
  }
  SetupPetImage();
}

// Gives the shown pawn back to the factory. OnRentPet forces the mesh scale to 1, so the table's
// scale is restored first; otherwise the pawn would go back with the photo zone's size.
void UIEntry_PetManage::ReturnCurPet() {
  PetPawn* pet = _curPetPawn.Get();
  _curPetPawn = nullptr;
  if (!pet) return;
  if (auto resource = detail::Row(TableManager::petResourceTable(), pet->GetTableIndex()))
    if (PetModel* model = pet->Model()) model->SetMeshScale(resource->MESH_SCALE_01);
  if (PawnFactory* factory = ManageFactory()) factory->ReturnPet(pet);
}

// Shows _curPetIdx in whichever view the 3D toggle selects. It does nothing while a rent is
// pending, or when the 3D view already holds that pet.
void UIEntry_PetManage::SetupPetImage() {
  if (_curPetIdx <= 0 || _isLoadPet) return;
  if (_tgl3DSwap && _tgl3DSwap->isOn()) {
    if (PetPawn* pet = _curPetPawn.Get(); pet && pet->GetTableIndex() == _curPetIdx) return;
    ReturnCurPet();
    PawnFactory* factory = ManageFactory();
    const uint32_t serial = ++_rentSerial;
    if (!factory) {
      MyDebug::LogErrorFormat("UIEntry_PetManage.SetupPetImage : no pawn factory for {0}", {_curPetIdx});
      return;
    }
    // The flag and the time-out are set up before RentPet. Should the answer come at once,
    // OnRentPet clears the flag, and setting it afterwards would leave it stuck.
    _isLoadPet = true;
    StartRoutine(RentTimeout(serial));
    engine::Ref<UIEntry_PetManage> self(this);
    factory->RentPet(
        _curPetIdx,
        [self, serial](PetPawn* pawn) {
          // If the entry is gone by now nobody else will take the pawn, so it is returned to the
          // factory here.
          if (UIEntry_PetManage* host = self.Get()) {
            host->OnRentPet(pawn, serial);
          } else if (pawn) {
            if (PawnFactory* f = ManageFactory()) f->ReturnPet(pawn);
          }
        },
        -1);
    return;
  }
  // The portrait needs two lookups, pet to asset key and asset key to asset name. If either fails,
  // the current view is left as it is.
  auto resource = detail::Row(TableManager::petResourceTable(), _curPetIdx);
  if (!resource) {
    MyDebug::LogErrorFormat("Not Found petResourceTable Key : {0}", {_curPetIdx});
    return;
  }
  const std::string key(resource->IMAGE_ASSETKEY.view());
  auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(key));
  if (!asset) {
    MyDebug::LogError("Not Found assetTable Key : " + key);
    return;
  }
  // Stops the load still running for an earlier pick, so its sprite cannot replace the newer one.
  // The callback clears the handle, so a finished load is not stopped later.
  if (_loadPortrait) StopRoutine(_loadPortrait);
  engine::Ref<UIEntry_PetManage> self(this);
  _loadPortrait = StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(asset->ASSET_NAME.str(), [self](engine::Sprite* sprite) {
    if (!self) return;
    self->_loadPortrait = {};
    if (self->_imgPortrait && sprite) self->_imgPortrait->SetSprite(sprite);
    self->ResetManageView();
  }));
}

// Frees the selection when a rent gets no answer; it waits in real time, so game time scale does
// not stretch it. Say rent 5 is answered and rent 6 starts before this wakes: 5 differs from 6 and
// it leaves rent 6 alone. If rent 5 is still pending, the serial moves to 6, so an answer arriving
// later is stale.
engine::Routine UIEntry_PetManage::RentTimeout(uint32_t serial) {
  co_await engine::WaitForSecondsRealtime{static_cast<float>(kRentTimeoutSeconds)};
  if (serial != _rentSerial || !_isLoadPet) co_return;
  MyDebug::LogErrorFormat("UIEntry_PetManage.SetupPetImage : the pet {0} did not come", {_curPetIdx});
  ++_rentSerial;
  _isLoadPet = false;
}

void UIEntry_PetManage::OnRentPet(PetPawn* pawn, uint32_t serial) {
  if (serial != _rentSerial) {
    // Given up or replaced meanwhile.
    if (pawn)
      if (PawnFactory* f = ManageFactory()) f->ReturnPet(pawn);
    return;
  }
  // Cleared before the null test, so a failed rent also allows the next pick.
  _isLoadPet = false;
  if (!pawn) {
    MyDebug::LogErrorFormat("UIEntry_PetManage.SetupPetImage : RentPet fail : {0}", {_curPetIdx});
    return;
  }
  _curPetPawn = pawn;
  auto basic = detail::Row(TableManager::petBasicTable(), _curPetIdx);
  // The table's position, rotation and scale go on the stand, not on the pawn. The pawn's own
  // local transform is reset below, after parenting and Init, so whatever those left is
  // overwritten and the stand alone decides the pose.
  if (engine::Transform* stand = _petPhotoZoneTF.Get()) {
    pawn->transform()->SetParent(stand, true);
    if (basic) {
      stand->SetLocalPosition({basic->POS_3D_X, basic->POS_3D_Y, basic->POS_3D_Z});
      stand->SetLocalRotation(engine::Quaternion::Euler(basic->ROT_3D_X, basic->ROT_3D_Y, basic->ROT_3D_Z));
      stand->SetLocalScale({basic->SCALE_3D_X, basic->SCALE_3D_Y, basic->SCALE_3D_Z});
    }
  }
  // An owned pet uses its real data. A pet not owned gets a temporary record, so it can be
  // previewed too.
  std::shared_ptr<cPetPawnData> data;
  if (cPetData* pets = ManagePets())
    if (const auto* have = pets->HavePetDatas().Find(_curPetIdx); have && *have) data = *have;
  if (!data) data = std::make_shared<cPetPawnData>(_curPetIdx, 0);
  pawn->ApplyPawnData(data);
  pawn->Init(engine::AnyList{true});
  pawn->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  pawn->transform()->SetLocalRotation(engine::Quaternion::identity());
  pawn->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
  // A mesh scale of 1 leaves the size to the stand's SCALE_3D values. ReturnCurPet undoes it.
  if (PetModel* model = pawn->Model()) {
    model->SetMeshScale(1.0f);
    model->SetSkinMeshRendererLightProbes(engine::Renderer::LightProbeUsage::Off);
  }
}

// Decides at touch-down whether this drag may turn the pet; PrimaryPerformedTouch only reads the
// result.
void UIEntry_PetManage::PrimaryStartTouch(const engine::input::CallbackContext&) {
  if (_isLoadPet || !_inputMgr) return;
  _isClickRenderTexture = false;
  engine::input::InputAction* position = _inputMgr->BarrackCameraRotation().PrimaryTouchPosition();
  const engine::Vector2 point = position ? position->ReadValue<engine::Vector2>() : engine::Vector2{};
  if (_pointData) _pointData->position = point;
  _hits.clear();
  engine::EventSystem::RaycastAll(point, _hits);
  // The screen's own raycaster answers when one was handed in: only graphics
  // of the canvases it serves are tested.
  if (engine::GraphicRaycaster* raycaster = _graphic.Get()) {
    // Climbs from the hit graphic's canvas to the nearest one with a raycaster and drops the hit
    // if that is a different one. Hits without a graphic, or with no raycaster above them, are
    // dropped as well.
    std::erase_if(_hits, [raycaster](const engine::RaycastResult& hit) {
      const engine::Graphic* g = hit.graphic.Get();
      for (engine::Canvas* c = g ? g->canvas() : nullptr; c; c = c->parentCanvas())
        if (auto* r = c->GetComponent<engine::GraphicRaycaster>()) return r != raycaster;
      return true;
    });
  }
  // Any hit in the list counts, not just the topmost, so a widget lying over the pet image does
  // not stop the turn.
  for (const auto& hit : _hits)
    if (hit.gameObject && hit.gameObject->name() == "Icon_3D_Pet") _isClickRenderTexture = true;
}

void UIEntry_PetManage::PrimaryPerformedTouch(const engine::input::CallbackContext&) {
  // One rotation routine at a time; a second one would turn the pet twice per frame.
  if (!_isClickRenderTexture || _rotate.IsRunning()) return;
  _rotate = StartRoutine(RotatePet());
}

void UIEntry_PetManage::PrimaryEndTouch(const engine::input::CallbackContext&) {
  _isClickRenderTexture = false;
  // Only the drag's rotation: the rent's time-out runs on this entry too.
  if (_rotate) StopRoutine(_rotate);
  _rotate = {};
}

// Loops until PrimaryEndTouch or StopAllRoutines ends it. The pet and the input action are looked
// up again each frame, since either can go away during a drag.
engine::Routine UIEntry_PetManage::RotatePet() {
  while (true) {
    engine::input::InputAction* delta = _inputMgr ? _inputMgr->BarrackCameraRotation().PrimaryTouchDelta() : nullptr;
    if (PetPawn* pet = _curPetPawn.Get(); pet && delta) {
      const float dx = delta->ReadValue<engine::Vector2>().x;
      engine::Transform* tm = pet->transform();
      // A drag of 10 in a frame of 0.02 seconds turns the pet by -0.2 times _petRotSpeed about Y.
      // Multiplying on the left applies the turn in the stand's axes.
      tm->SetLocalRotation(engine::Quaternion::Euler(0.0f, _petRotSpeed * -dx * engine::Time::deltaTime(), 0.0f) *
                           tm->localRotation());
    }
    co_await engine::NextFrame{};
  }
}

// Writes the same summoned index to each listed row. When pet 7 replaces pet 3, both rows get 7;
// when 7 is released, its row gets 0. Pets not in the list are skipped, because index -1 finds no
// row.
void UIEntry_PetManage::SetSummonOnRows(std::initializer_list<int64_t> petIdxs, int64_t summon) {
  if (!_scrollRect) return;
  for (int64_t pet : petIdxs)
    if (auto row = ManageRow(_scrollRect.Get(), GetScrollSlotIdx(pet))) row->summonPetIdx = summon;
  RefreshCells();
}

// Releases the current pet if it is the summoned one, otherwise summons it. The label, rows and
// world pawn change only in the answer's callback and only on success, so a refused request leaves
// the screen as it was.
void UIEntry_PetManage::OnClickAction() {
  cPetData* pets = ManagePets();
  if (!pets || _curPetIdx <= 0) return;
  if (!ManageOwned(_curPetIdx)) {
    Utils::Popups().OpenMessagePanel(TableManager::GetLocalizeString("ERRMSG_PET_NOT_HAVE"), std::nullopt);
    return;
  }
  engine::Ref<UIEntry_PetManage> self(this);
  const int64_t pet = _curPetIdx;
  // Looked up when the answer arrives rather than captured, as the zone may have changed since the
  // request. Without a leader pawn the callbacks change nothing.
  const auto leader = [] {
    ZoneWorld* zone = WorldManager::curZoneWorld();
    return zone ? zone->LeaderPawn() : nullptr;
  };
  if (pet == pets->EquipPetIdx()) {
    pets->SendPkt_PetRelease(pet, [self, pet, leader](bool ok) {
      DataManager* dm = DataManager::inst();
      if (!ok || !self || !dm || !leader()) return;
      ManageText(self->_txtActionBtn.Get(), TableManager::GetLocalizeString("UI_PET_CALL_BUTTON"));
      self->SetSummonOnRows({pet}, 0);
      dm->DisappearPetPawn(dm->FamilyUid());
    });
    return;
  }
  // Read before the request, since by the time of the answer the equipped index may already be the
  // new pet's; the old row needs its update too.
  const int64_t previous = pets->EquipPetIdx();
  pets->SendPkt_PetSummon(pet, [self, previous, leader](int64_t summoned, bool ok) {
    DataManager* dm = DataManager::inst();
    if (!ok || !self || !dm) return;
    auto* pawn = leader();
    if (!pawn) return;
    ManageText(self->_txtActionBtn.Get(), TableManager::GetLocalizeString("UI_PET_CALL_RESCISSION_BUTTON"));
    self->SetSummonOnRows({previous, summoned}, summoned);
    dm->AppearPetPawn(dm->FamilyUid(), summoned, pawn);
  });
}

// Falls back to the portrait state, returning the pawn before its zone is hidden. Called when a
// portrait load finishes and from ClearData.
void UIEntry_PetManage::ResetManageView() {
  ReturnCurPet();
  ManageShow(_rawImg3DTexture.Get(), false);
  ManageShow(_imgPortrait.Get(), true);
  if (PhotoZone* zone = _petPhotoZone.Get()) {
    zone->InActivePhotoZone();
    zone->Hide();
  }
  if (_inputMgr) _inputMgr->Disable();
}

// Stops the portrait load, the rotation and the rent time-out alike. A stopped time-out can no
// longer clear _isLoadPet; Setup does that on the next showing.
void UIEntry_PetManage::ClearData() {
  ResetManageView();
  StopAllRoutines();
}

void UIEntry_PetManage::Destroy() {
  // The bindings hold plain pointers to the input manager's actions, so they have to be removed
  // before the manager is reset.
  UnbindTouches();
  _inputMgr.reset();
  _pointData.reset();
  if (_rawImg3DTexture) _rawImg3DTexture->SetTexture(nullptr);
  if (_scrollRect) engine::Object::Destroy(_scrollRect->gameObject());
  if (PhotoZone* zone = _petPhotoZone.Get()) {
    if (PetPawn* pet = _curPetPawn.Get())
      if (PetModel* model = pet->Model()) model->SetSkinMeshRendererLightProbes(engine::Renderer::LightProbeUsage::BlendProbes);
    engine::Object::Destroy(zone->gameObject());
    // Both transforms belong to the zone just destroyed.
    _petPhotoZoneTF = nullptr;
    _petCamTf = nullptr;
  }
}

// Only forgets the references and destroys nothing. Afterwards OnClickBtn3D and ResetManageView
// skip their zone steps.
void UIEntry_PetManage::DestroyPhotoZone() {
  _petPhotoZone = nullptr;
  _petPhotoZoneTF = nullptr;
  _petCamTf = nullptr;
}

// Searches every row of the list, on screen or not, and gives -1 when the filter leaves the pet
// out.
int32_t UIEntry_PetManage::GetScrollSlotIdx(int64_t petIdx_) const {
  if (!_scrollRect) return -1;
  const auto& rows = const_cast<UILoopHorizontalScrollRect*>(_scrollRect.Get())->ItemSetupArgList();
  for (size_t i = 0; i < rows.size(); ++i)
    if (auto row = ManageRow(_scrollRect.Get(), static_cast<int32_t>(i)); row && row->petIdx == petIdx_)
      return static_cast<int32_t>(i);
  return -1;
}

// Searches only the live cells, so a pet scrolled out of view gives null even though it has a row.
// Inactive cells are skipped because they may still carry the index of a pet shown earlier.
UISlot_PetIcon* UIEntry_PetManage::GetViewPetSlot(int64_t petIdx_) const {
  if (!_scrollRect) return nullptr;
  for (const auto& cell : _scrollRect->ViewItemList()) {
    auto* slot = dynamic_cast<UISlot_PetIcon*>(cell.Get());
    if (slot && slot->gameObject()->activeSelf() && slot->Index() == petIdx_) return slot;
  }
  return nullptr;
}

void UIEntry_PetManage::ScrollRefillCells(int32_t offset_) {
  if (_scrollRect) _scrollRect->RefillCells(offset_, false);
}

// --- Template ----------------------------------------------------------------------------------------------

UIEntry_PetManage* BuildPetManageAt(engine::TemplateContext& t, const std::string& path) {
  // The child is dereferenced directly, so the path must exist in the template.
  engine::GameObject& go = *t.Child(path);
  const bool wasActive = go.activeSelf();
  // Kept inactive while the widgets are created and bound, since Awake hooks up _btnAction and
  // _btnFilter and needs them in place. The earlier state is restored at the end.
  go.SetActive(false);
  auto* e = t.Widget<UIEntry_PetManage>(path);
  const auto place = [](engine::Component* c, float x, float y, float w, float h) {
    if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
      rt->SetSizeDelta({w, h});
      rt->SetAnchoredPosition({x, y});
    }
  };
  if (auto* rt = engine::EnsureRectTransform(&go)) rt->SetSizeDelta({1280.0f, 720.0f});
  // The portrait and the 3D image share one rectangle because they replace each other.
  place(e->_imgPortrait.Get(), -300.0f, 60.0f, 500.0f, 420.0f);
  place(e->_rawImg3DTexture.Get(), -300.0f, 60.0f, 500.0f, 420.0f);
  place(e->_scrollRect.Get(), 0.0f, -280.0f, 1000.0f, 110.0f);
  place(e->_btnAction.Get(), 400.0f, -180.0f, 200.0f, 60.0f);
  place(e->_btnFilter.Get(), 540.0f, -280.0f, 80.0f, 60.0f);
  place(e->_tgl2DSwap.Get(), -500.0f, 200.0f, 80.0f, 50.0f);
  place(e->_tgl3DSwap.Get(), -410.0f, 200.0f, 80.0f, 50.0f);
  // The 2D and 3D views form one group.
  BuildTabSet(go, {e->_tgl2DSwap.Get(), e->_tgl3DSwap.Get()}, 1);
  // Cells are 80 wide at a step of 90: the first sits at x 150, the second at 240, the third at
  // 330, with 10 between neighbours. OnClickPetSlot fills them in this order.
  for (size_t i = 0; i < e->_slotSkillIcons.size(); ++i) {
    auto* cell = t.Widget<UISlot_SkillIcon>(path + "/_slotSkillIcons/" + std::to_string(i));
    place(cell, 150.0f + 90.0f * static_cast<float>(i), 0.0f, 80.0f, 80.0f);
    e->_slotSkillIcons[i] = cell;
  }
  go.SetActive(wasActive);
  return e;
}

}  // namespace VORN
