/*
 * Runs the hero panel: Setup takes a tab and a hero, SetCharIndex hands the hero's data to the
 * sub-entries, and SetType shows the ones the tab needs. A pair of toggles switches between a 2D
 * portrait and a 3D stage, whose pawn is rented through callbacks that may run after the panel has
 * moved on or gone, so they hold weak Refs and check them. Touch handlers are bound while the
 * panel is enabled and turn the stage's pawn as long as a drag that began on the rendered image
 * lasts. BuildCharacterInfoAt wires the parts from a template and hides those the first tab does
 * not use.
 */
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"

#include <string>
#include <utility>

#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputActions.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "presentation/input/BarrackInputManager.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/Consts.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/cSkillData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/equip/UIEntry_CharacterInven.h"
#include "ui/screens/character/growth/UIEntry_CharacterPower.h"
#include "ui/screens/character/growth/UIEntry_CharacterStatus.h"
#include "ui/screens/character/growth/UIEntry_StanceInfo.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"
#include "ui/screens/character/hero/UIEntry_CharacterCenterSkill.h"
#include "ui/screens/items/inventory/InventoryGroups.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PhotoZone.h"
#include "world/zone/ZoneWorld.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace hero_info_types {
VORN_REGISTER_TYPE(UIEntry_CharacterInfo)
}  // namespace hero_info_types

namespace {

// A table that is not there and a key without a record both give null, so callers have one case to
// test.
template <class T>
std::shared_ptr<T> TableRow(const auto* table, const auto& key) {
  std::shared_ptr<T> row;
  if (table) table->TryGetRecord(key, row);
  return row;
}

std::shared_ptr<tbl::cCharacterBasicTable_Record> HeroRow(int64_t index) {
  return TableRow<tbl::cCharacterBasicTable_Record>(TableManager::characterBasicTable(),
                                                     tbl::cCharacterBasicTable_Key(index));
}

// Accepts a null entry, which lets SetType and the click handlers run on a panel that has only
// some of its parts.
void SetShown(Arvelin::UIEntry* entry, bool shown) {
  if (!entry) return;
  if (shown) {
    entry->Show();
  } else {
    entry->Hide();
  }
}

}  // namespace

// The flags are positional, so their order must follow the fields of HeroTabLayout. Types without
// a case give nullopt, on which SetType leaves the entries as they are. The builder uses the same
// table for the panel's first state.
std::optional<HeroTabLayout> UIEntry_CharacterInfo::TabLayout(TYPE type) {
  switch (type) {
    case TYPE::Character: return HeroTabLayout{true, false, true, false, false, false};
    case TYPE::Skill: return HeroTabLayout{false, true, false, false, true, false};
    case TYPE::Equip: return HeroTabLayout{true, false, false, true, false, false};
    default: return std::nullopt;
  }
}

void UIEntry_CharacterInfo::DeclareFields(engine::WidgetFields<UIEntry_CharacterInfo>& f) {
  using E = UIEntry_CharacterInfo;
  f.Field("_imgCharacter", &E::_imgCharacter);
  // OnTouchStart looks for an object of this same name among the raycast hits, so a rename here
  // has to be made there too.
  f.Field("Render_Character", &E::_imgRenderCharacter);
  f.Field("_tgl2DCharacter", &E::_tgl2DCharacter);
  f.Field("_tgl3DCharacter", &E::_tgl3DCharacter);
  f.Field("_hororNameRecttr", &E::_hororNameRecttr);
  f.Field("_hororNameRecttr/_txtCV", &E::_txtCV);
  f.Field("_hororNameRecttr/_btnCV", &E::_btnCV);
}

UIEntry_CharacterInfo::UIEntry_CharacterInfo() = default;
// Defined here, where BarrackInputManager is a complete type, which destroying the owned _controls
// requires.
UIEntry_CharacterInfo::~UIEntry_CharacterInfo() = default;

PhotoZone* UIEntry_CharacterInfo::photoZone() const { return _photoZone.Get(); }

void UIEntry_CharacterInfo::Awake() {
  Arvelin::UIEntry::Awake();
  // The controls must exist before OnEnable, since TouchEnable binds to their actions. They start
  // disabled and are turned on by the 3D view.
  _controls = std::make_unique<BarrackInputManager>();
  _controls->Disable();
}

engine::Routine UIEntry_CharacterInfo::Start() {
  engine::Ref<UIEntry_CharacterInfo> self(this);
  // Only a toggle turned on counts; the one on now applies its view at once.
  if (_tgl2DCharacter) {
    _tgl2DCharacter->onValueChanged().AddListener([self](bool on) {
      if (self && on) self->SetView(false);
    });
    if (_tgl2DCharacter->isOn()) SetView(false);
  }
  if (_tgl3DCharacter) {
    _tgl3DCharacter->onValueChanged().AddListener([self](bool on) {
      if (self && on) self->SetView(true);
    });
    if (_tgl3DCharacter->isOn()) SetView(true);
  }
  if (_btnCV)
    _btnCV->onClick().AddListener([self] {
      if (self) self->PlayVoice();
    });
  // Nothing is awaited; this statement is what makes the function a coroutine, as its return type
  // asks.
  co_return;
}

void UIEntry_CharacterInfo::OnEnable() {
  Arvelin::UIEntry::OnEnable();
  TouchEnable();
}

void UIEntry_CharacterInfo::OnDisable() {
  // Handlers come off before the base class handles the disabling. TouchDisable empties its list,
  // so the second call from OnDestroy finds nothing to remove.
  TouchDisable();
  Arvelin::UIEntry::OnDisable();
}

void UIEntry_CharacterInfo::OnDestroy() {
  TouchDisable();
  if (_imgRenderCharacter) _imgRenderCharacter->SetTexture(nullptr);
  _imgRenderCharacter = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_CharacterInfo::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  const TYPE tab = Extensions::ParseParameter<TYPE>(args_, index, TYPE::None);
  const int64_t hero = Extensions::ParseParameter<int64_t>(args_, index, 0);
  // Judged by the number of arguments and not by the value: a third argument of None still takes
  // the early return below and skips the tutorial step.
  const bool hasSubOpen = args_ && args_->size() > 2;
  const eSubOpenType subOpen = Extensions::ParseParameter<eSubOpenType>(args_, index, eSubOpenType::None);
  _selectedItems.clear();
  // The hero comes first: it sets _charInfo, which the pawn rental and the popups below use, and
  // fills the sub-entries before SetType shows them.
  SetCharIndex(hero);
  SetType(tab);
  ReturnPhotoZonePawn();
  // The set-up gave the stage's pawn back: in the 3D view the hero the host
  // now shows is rented again, for a new hero as for a new tab (whose stance
  // the panel then puts on it).
  if (_isView3D) CreatePhotoZonePawn(hero, _charInfo);
  if (hasSubOpen) {
    if (subOpen == eSubOpenType::CharLevelUP) {
      OpenUI_CharacterLevelUP(_charInfo);
    } else if (subOpen == eSubOpenType::CharPromotion) {
      OpenUI_CharacterPromotion(_charInfo);
    } else if (subOpen == eSubOpenType::SkillLevelUp) {
      // Fills the skill details with the hero's first fitting skill before the level-up popup is
      // opened from them.
      SetupFirstSkillInfo();
      if (auto* skills = dynamic_cast<UIEntry_CharacterManageSkillInfo*>(_charSkillInfo.Get())) skills->OpenUI_SkillLevelUp();
    }
    return;
  }
  DataManager* dm = DataManager::inst();
  if (tab == TYPE::Character && dm) {
    constexpr auto kPromotion = Types::eTutorialSaveType::Promotion;
    const char* kTutorial = "UITutorial_Quest_18_Promotion";
    const auto* quests = TableManager::tutorialRequiredCompleteQuestIndexes().Find(static_cast<int32_t>(kPromotion));
    // Opens the tutorial only if its state is not yet saved, the table lists required quests for
    // it and DataManager reports them as cleared.
    if (!dm->IsTutorialState(kPromotion) && quests && dm->IsHasClearQuest(*quests)) tutorial::OpenAtOnce(kTutorial, kPromotion);
  } else if (tab != TYPE::Character && UIManager::IsOpenedTutorialUI()) {
    // The tutorial belongs to the Character tab, so switching to another tab closes it.
    UIManager::CloseWindow(true, UIManager::ResolveWindowType("UITutorial_Quest_18_Promotion", UITutorial::StaticType()),
                           engine::AnyList{});
  }
}

void UIEntry_CharacterInfo::SetCharIndex(int64_t index) {
  _currentSelectedCharacterIndex = index;
  // The portrait arrives through a routine of its own; the rest of this method does not wait for
  // it.
  StartRoutine(LoadCharImg(index));
  // Cleared before the lookup, so a hero that DataManager does not have leaves null here and not
  // the previous hero's data.
  _charInfo = nullptr;
  if (DataManager* dm = DataManager::inst()) dm->TryGetCharacterData(index, _charInfo);
  if (_charPower) _charPower->Setup(engine::AnyList{engine::Any(_charInfo)});
  if (_charWeapon) {
    // The callbacks are kept by the sub-entry and may be called later, so they hold a weak Ref and
    // do nothing once the panel is gone.
    engine::Ref<UIEntry_CharacterInfo> self(this);
    const UISlot_ItemIcon::SelectCallback onSelect = [self](bool selected, std::shared_ptr<cItemData> item) {
      if (self) self->OnSelectItem(selected, std::move(item));
    };
    _charWeapon->Setup(engine::AnyList{engine::Any(eInventoryMode::Character), engine::Any(_charInfo), engine::Any(onSelect)});
  }
  // A hero without data of its own gets a temporary record built from its index, so the status,
  // stance and skill entries still have something to show. The power, weapon and inventory entries
  // do not use it: the first two receive null and the last is not set up.
  _tempCharInfo = _charInfo ? nullptr : cCharacterData::Make(0, 1, index);
  if (_charStatus) _charStatus->Setup(engine::AnyList{engine::Any(_charInfo ? _charInfo : _tempCharInfo)});
  if (_charStanceInfo) _charStanceInfo->Setup(engine::AnyList{engine::Any(_charInfo ? _charInfo : _tempCharInfo)});
  if (_charInven && _charInfo) _charInven->Setup(engine::AnyList{engine::Any(eInventoryMode::Character), engine::Any(_charInfo)});
  if (_charCenterSkill) {
    engine::Ref<UIEntry_CharacterInfo> self(this);
    const UIEntry_CharacterCenterSkill::OnClickStance onStance = [self](auto stance) {
      if (self) self->OnClick_Stance(std::move(stance));
    };
    const UIEntry_CharacterCenterSkill::OnClickSkill onSkill = [self](std::shared_ptr<cSkillData> skill, bool locked) {
      if (self) self->OnClick_Skill(std::move(skill), locked);
    };
    _charCenterSkill->Setup(engine::AnyList{engine::Any(_charInfo ? _charInfo : _tempCharInfo), engine::Any(onStance),
                                            engine::Any(onSkill)});
  }
  if (const auto row = HeroRow(index)) {
    DataManager* dm = DataManager::inst();
    const bool jp = dm && dm->OptionData().SoundLanguage() == eOptionSoundLanguage::VOICE_JP;
    // With Japanese voices a VC_NAME of "CV_A" is looked up as "CV_A_JP", otherwise as "CV_A". A
    // key the string table lacks falls back to the CV_NAME_NONAME text.
    const std::string key = std::string(row->VC_NAME) + (jp ? "_JP" : "");
    const auto* strings = TableManager::stringTable();
    const bool known = strings && strings->ContainsKey(key);
    if (_txtCV) _txtCV->SetText(TableManager::GetLocalizeString(known ? key : std::string("CV_NAME_NONAME")));
    _charResourceRecord = TableRow<tbl::cCharacterResourceTable_Record>(TableManager::characterResourceTable(),
                                                                         tbl::cCharacterResourceTable_Key(index));
  } else {
    if (_txtCV) _txtCV->SetText(std::string());
    // PlayVoice returns at once on a null record, so the voice button cannot play the previous
    // hero's clips.
    _charResourceRecord = nullptr;
  }
  // The new name can have another width, so the row is laid out again now instead of at the next
  // layout pass.
  if (_hororNameRecttr) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_hororNameRecttr.Get());
}

void UIEntry_CharacterInfo::SetType(TYPE type) {
  // Stored even when the type has no layout, so _type can name a tab for which no entry was shown
  // or hidden.
  _type = type;
  const auto layout = TabLayout(type);
  if (!layout) return;
  SetShown(_charWeapon.Get(), layout->weapon);
  SetShown(_charCenterSkill.Get(), layout->centerSkill);
  SetShown(_charStatus.Get(), layout->status);
  SetShown(_charInven.Get(), layout->inven);
  SetShown(_charStanceInfo.Get(), layout->stanceInfo);
  SetShown(_charSkillInfo.Get(), layout->skillInfo);
}

// Counterpart of OnClick_Skill: the stance rows and the skill details take turns, each click
// showing one and hiding the other. A null stance still swaps them but leaves the rows
// unrefreshed.
void UIEntry_CharacterInfo::OnClick_Stance(std::shared_ptr<const tbl::cStanceBasicTable_Record> stance) {
  SetShown(_charStanceInfo.Get(), true);
  if (auto* group = dynamic_cast<UIEntry_StanceInfoGroup*>(_charStanceInfo.Get()); group && stance)
    group->RefreshStanceUI(stance->STANCE_INDEX);
  SetShown(_charSkillInfo.Get(), false);
}

// The selected flag is ignored and the item alone decides: one opens its tooltip, null clears the
// marks in the weapon pane.
void UIEntry_CharacterInfo::OnSelectItem(bool, std::shared_ptr<cItemData> item) {
  if (item) {
    OpenItemTooltip(std::move(item));
    return;
  }
  if (_charWeapon) _charWeapon->Refresh(nullptr);
}

void UIEntry_CharacterInfo::OpenItemTooltip(std::shared_ptr<cItemData> item) {
  // Copies the pointer before it is moved into the window's arguments below. The list is a member
  // because Refresh receives its address.
  _selectedItems = {item};
  if (_charWeapon) _charWeapon->Refresh(&_selectedItems);
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(std::move(item)), engine::Any(eInventoryMode::Character), engine::Any(_charInfo)});
}

Arvelin::UIButton* UIEntry_CharacterInfo::BtnSkillSlot() const {
  return _charCenterSkill ? _charCenterSkill->GetSkillSlotBtn(0) : nullptr;
}

Arvelin::UIButton* UIEntry_CharacterInfo::BtnSkillLevelUp() const {
  // The entry is held by its base type. The cast gives null for a null entry as well as for one of
  // another type, so a single test covers both.
  const auto* skills = dynamic_cast<const UIEntry_CharacterManageSkillInfo*>(_charSkillInfo.Get());
  return skills ? skills->BtnSkillLevelUp() : nullptr;
}

Arvelin::UIButton* UIEntry_CharacterInfo::BtnCharPromotion() const {
  const auto* status = dynamic_cast<const UIEntry_CharacterStatus*>(_charStatus.Get());
  return status ? status->BtnPromotion() : nullptr;
}

// Shows the details of the first skill that is not a NORMAL attack. For a list of a normal attack,
// skill A and skill B, it picks A; skills without a table row are passed over. If none qualifies,
// the details stay as they were.
void UIEntry_CharacterInfo::SetupFirstSkillInfo() {
  if (!_charInfo || _charInfo->StanceDatas().empty() || _charInfo->SkillIndexs().empty()) return;
  for (int64_t index : _charInfo->SkillIndexs()) {
    const auto skill = TableRow<tbl::cSkillBasicTable_Record>(TableManager::skillBasicTable(), tbl::cSkillBasicTable_Key(index));
    if (!skill || skill->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL) continue;
    if (index == 0) return;
    const auto& first = _charInfo->StanceDatas().front();
    // The lock state comes from the first stance, and a null stance counts as unlocked.
    OnClick_Skill(_charInfo->GetSkillData(index), first && first->IsLock());
    return;
  }
}

void UIEntry_CharacterInfo::OnClick_Skill(std::shared_ptr<cSkillData> skill, bool isSkillLock) {
  SetShown(_charStanceInfo.Get(), false);
  // The details are filled before they are shown. A null skill skips the filling, yet the entry is
  // still shown with what it held.
  if (_charSkillInfo && skill)
    _charSkillInfo->Setup(engine::AnyList{engine::Any(skill->TableIndex()), engine::Any(skill->Level()),
                                          engine::Any(_charInfo), engine::Any(isSkillLock)});
  SetShown(_charSkillInfo.Get(), true);
}

engine::Routine UIEntry_CharacterInfo::LoadCharImg(int64_t index) {
  // The callback holds the image and not the panel, so a portrait that arrives after the image is
  // destroyed is dropped.
  engine::Ref<Arvelin::UIImage> image = _imgCharacter;
  auto showPortrait = [image](engine::Sprite* s) {
    if (image) image->SetSprite(s);
  };
  co_await AssetManager::LoadPCPortrait(index, std::move(showPortrait));
}

void UIEntry_CharacterInfo::SetView(bool view3D) {
  _isView3D = view3D;
  // The portrait and the rendered image are switched as a pair, so one of them is active at a
  // time.
  if (_imgCharacter) _imgCharacter->gameObject()->SetActive(!view3D);
  if (_imgRenderCharacter) _imgRenderCharacter->gameObject()->SetActive(view3D);
  if (view3D) {
    _controls->Enable();
    // The stage comes with the first 3D view and shows this host's hero.
    if (_photoZone) {
      ActivePhotoZone();
    } else {
      CreatePhotoZonePawn(_currentSelectedCharacterIndex, _charInfo);
    }
  } else {
    // Disabling the controls stops drags from reaching the handlers, which themselves stay bound
    // until the panel is disabled.
    _controls->Disable();
    InActivePhtoZone();
  }
}

void UIEntry_CharacterInfo::PlayVoice() {
  if (!_charResourceRecord) return;
  const int32_t pick = engine::Random::Range(1, 5);
  // Picks 2, 3 and 4 choose the voice with that number, and any other pick falls to the first one.
  // A clip entered as "0" is replaced by the first voice below.
  std::string clip = pick == 2   ? std::string(_charResourceRecord->CV_VOICE_02)
                     : pick == 3 ? std::string(_charResourceRecord->CV_VOICE_03)
                     : pick == 4 ? std::string(_charResourceRecord->CV_VOICE_04)
                                 : std::string(_charResourceRecord->CV_VOICE_01);
  if (clip == "0") clip = std::string(_charResourceRecord->CV_VOICE_01);
  GameServices::Sound().PlayVoice(clip, false);
}

// --- The stage ----------------------------------------------------------------------

void UIEntry_CharacterInfo::ActivePhotoZone() {
  PhotoZone* stage = _photoZone.Get();
  if (!stage) return;
  stage->ActivePhotoZone(PhotoZone::ePhotoType::CHARATER);
  // The pawn on the stage goes back before another is rented, because the hero or its costume may
  // have changed while the 2D view was up.
  ReturnPhotoZonePawn();
  if (_charInfo) CreatePhotoZonePawn(_charInfo->TableIndex(), _charInfo);
}

void UIEntry_CharacterInfo::InActivePhtoZone() {
  PhotoZone* stage = _photoZone.Get();
  if (!stage) return;
  stage->InActivePhotoZone();
  // The pawn is returned while the stage is still shown; hiding comes last.
  ReturnPhotoZonePawn();
  stage->Hide();
}

void UIEntry_CharacterInfo::InActivePhotoZoneCamera() {
  PhotoZone* stage = _photoZone.Get();
  if (!stage) return;
  // Unlike InActivePhtoZone, this leaves the pawn on the stage and the stage shown, and only hands
  // the camera over.
  stage->InActivePhotoZone();
  stage->ChangeCameraOtherContents();
}

void UIEntry_CharacterInfo::ReturnPhotoZonePawn() {
  PhotoZone* stage = _photoZone.Get();
  // Without a stage or a pawn there is nothing to return, so Setup can call this in the 2D view
  // too.
  if (!stage || !stage->Pawn()) return;
  stage->transform()->SetLocalRotation(engine::Quaternion::identity());
  stage->ReturnPawn();
}

void UIEntry_CharacterInfo::CreatePhotoZonePawn(int64_t index, const std::shared_ptr<cCharacterData>& hero) {
  _controls->Enable();
  int64_t costume = 0;
  // The hero's data supplies the costume it wears; a hero without data gets the costume from its
  // table row. With neither, no pawn is rented.
  if (hero) {
    costume = hero->ClothesCostumeIndex();
  } else if (const auto row = HeroRow(index)) {
    costume = row->CLO_COSTUME_INDEX;
  } else {
    return;
  }
  engine::Ref<UIEntry_CharacterInfo> self(this);
  // Serves both ways to a stage: called at once with the one WorldManager keeps, or later when a
  // new one has been created. By then the panel may be gone, hence the check.
  auto use = [self, index, costume](PhotoZone* stage) {
    UIEntry_CharacterInfo* host = self.Get();
    if (!host || !stage) return;
    // Must be stored before CreateCharacterPhotoZone, which reads the stage from this member.
    host->_photoZone = stage;
    stage->Show();
    host->CreateCharacterPhotoZone(index, costume);
  };
  if (auto* kept = dynamic_cast<PhotoZone*>(WorldManager::inst() ? WorldManager::inst()->PhotoZone() : nullptr)) {
    use(kept);
    return;
  }
  StartRoutine(AssetManager::CreatePhotoZone<PhotoZone>(std::move(use)));
}

void UIEntry_CharacterInfo::CreateCharacterPhotoZone(int64_t index, int64_t costumeIndex) {
  if (!_is3DCharacterReady) return;
  PhotoZone* stage = _photoZone.Get();
  ZoneWorld* zone = WorldManager::curZoneWorld();
  PawnFactory* factory = zone ? zone->pawnFactory() : nullptr;
  if (!stage || !factory) {
    MyDebug::LogError(runtime::Format("!!! CreateCharacterPhotoZone : RentPawn fail : tableIndex = {0}, costumeIndex = {1}",
                                      {index, costumeIndex}));
    return;
  }
  // Lets one rental run at a time. It has to be cleared before the RentPawn call, since the
  // callback sets it again.
  _is3DCharacterReady = false;
  engine::Ref<UIEntry_CharacterInfo> self(this);
  engine::Ref<PhotoZone> stageRef(stage);
  factory->RentPawn<PlayerPawn>(
      index, costumeIndex, stage->StandingZone(),
      [self, stageRef, index, costumeIndex](PlayerPawn* pawn) {
        UIEntry_CharacterInfo* host = self.Get();
        PhotoZone* stage = stageRef.Get();
        // Set before the checks below, so that a failed or unwanted rental does not block later
        // ones.
        if (host) host->_is3DCharacterReady = true;
        if (!pawn) {
          MyDebug::LogError(runtime::Format(
              "!!! CreateCharacterPhotoZone : RentPawn fail : tableIndex = {0}, costumeIndex = {1}", {index, costumeIndex}));
          return;
        }
        // A pawn for a host or stage that is gone goes back to the pool.
        if (!host || !stage || stage != host->_photoZone.Get()) {
          if (ZoneWorld* z = WorldManager::curZoneWorld(); z && z->pawnFactory()) z->pawnFactory()->ReturnPawn(pawn);
          return;
        }
        pawn->SetupModelLayer(Consts::LAYER_INDEX_CHARACTER);
        pawn->InitModel();
        auto data = std::make_shared<cUserPawnData>();
        // The stage pawn gets a fresh data object carrying just the costume, so the look follows
        // the costume chosen in CreatePhotoZonePawn.
        data->SetClothesCostumeIndex(costumeIndex);
        pawn->ApplyPawnData(data);
        pawn->ApplyTableIndex(index);
        pawn->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
        // A half turn about the vertical axis, so the pawn faces against its parent's forward
        // direction. Drags then add to this rotation.
        pawn->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
        // The stage receives the pawn last, once its layer, model, costume and pose are set, so
        // that it is not given a half-prepared one.
        stage->SetPawn(pawn);
        stage->ActivePhotoZone(PhotoZone::ePhotoType::CHARATER);
      },
      -1);
}

// Takes a weak Ref because the pawn can be returned or destroyed while the animator controller
// loads.
engine::Routine ChangeStagePawnStance(engine::Ref<PlayerPawn> pawn, int64_t clothesCostumeIndex,
                                      int64_t weaponCostumeIndex, int64_t stanceIndex) {
  PlayerPawn* p = pawn.Get();
  PawnModel* model = p ? p->Model() : nullptr;
  if (!model) co_return;
  // The old stance's weapons go before the load starts, so they are not seen in the pawn's hands
  // during the wait.
  model->ClearWeapons();
  engine::Ref<engine::RuntimeAnimatorController> controller;
  // The callback writes to a local by reference, which holds because the coroutine's frame lives
  // on while it awaits the load.
  co_await AssetManager::LoadAnimatorController(clothesCostumeIndex, stanceIndex,
                                                [&controller](engine::RuntimeAnimatorController* c) { controller = c; });
  // Pointers taken before the wait may be stale by now, so pawn and model are both fetched again.
  p = pawn.Get();
  model = p ? p->Model() : nullptr;
  if (!controller || !model) co_return;
  model->SetupAnimatorController(controller.Get());
  // Indexes below 1 mean no stance: the pawn leaves fight mode and its animation is reset. From 1
  // up, the animator's fight parameter is set along with the pawn's own flag.
  if (stanceIndex < 1) {
    p->SetIsFightMode(false);
    p->PlayAnimation(eCharacterAnimation::NONE);
  } else {
    model->SetAnimatorParameterBool(Consts::ANIM_PARAM_HASH_FIGHT, true);
    p->SetIsFightMode(true);
  }
  model->SetupStanceWeapon(stanceIndex, weaponCostumeIndex, 0, "Common", {});
}

engine::Routine UIEntry_CharacterInfo::PhotoZonePawnChangeStance(int64_t stanceIndex) {
  PhotoZone* stage = _photoZone.Get();
  auto* pawn = stage ? dynamic_cast<PlayerPawn*>(stage->Pawn()) : nullptr;
  if (!pawn) co_return;
  int64_t clothes = 0, weapon = 0;
  // The hero's current costumes win. For a hero without data, the ones the pawn already carries
  // are reused, and with neither both stay 0.
  if (_charInfo) {
    clothes = _charInfo->ClothesCostumeIndex();
    weapon = _charInfo->WeaponCostumeIndex();
  } else if (const auto& data = pawn->PawnData()) {
    clothes = data->ClothesCostumeIndex();
    weapon = data->WeaponCostumeIndex();
  }
  co_await ChangeStagePawnStance(engine::Ref<PlayerPawn>(pawn), clothes, weapon, stanceIndex);
}

// --- Touch --------------------------------------------------------------------------

void UIEntry_CharacterInfo::TouchEnable() {
  if (!_controls) {
    MyDebug::LogError("UIEntry_CharacterInfo.TouchEnable : _controls == null");
    return;
  }
  // Removes earlier bindings first, so enabling twice does not make each touch run its handlers
  // twice.
  TouchDisable();
  engine::input::InputAction* contact = _controls->BarrackCharacterRotation().PrimaryContact();
  if (!contact) return;
  engine::Ref<UIEntry_CharacterInfo> self(this);
  using Handler = void (UIEntry_CharacterInfo::*)(const engine::input::CallbackContext&);
  // Wraps a member function so that the action calls it only while the panel exists.
  const auto call = [self](Handler h) {
    return [self, h](const engine::input::CallbackContext& c) {
      if (UIEntry_CharacterInfo* host = self.Get()) (host->*h)(c);
    };
  };
  // The ids are stored in the order started, performed, canceled, and TouchDisable removes them by
  // those positions 0, 1 and 2. Both places must keep the same order.
  touchBindings_.push_back({contact,
                            {contact->started.Add(call(&UIEntry_CharacterInfo::OnTouchStart)),
                             contact->performed.Add(call(&UIEntry_CharacterInfo::OnTouchHold)),
                             contact->canceled.Add(call(&UIEntry_CharacterInfo::OnTouchEnd))}});
}

void UIEntry_CharacterInfo::TouchDisable() {
  if (!_controls) {
    MyDebug::LogError("UIEntry_CharacterInfo.TouchDisable : _controls == null");
    return;
  }
  for (auto& [action, ids] : touchBindings_) {
    action->started.Remove(ids[0]);
    action->performed.Remove(ids[1]);
    action->canceled.Remove(ids[2]);
  }
  touchBindings_.clear();
}

void UIEntry_CharacterInfo::OnTouchStart(const engine::input::CallbackContext&) {
  engine::input::InputAction* position = _controls->BarrackCharacterRotation().PrimaryTouchPosition();
  const engine::Vector2 point = position ? position->ReadValue<engine::Vector2>() : engine::Vector2{};
  // A point of exactly (0, 0) is also what a missing action yields, so it is taken as no position
  // and starts no drag.
  if (point.x == 0.0f && point.y == 0.0f) return;
  _eventDataCurrentPosition.position = point;
  _raycastResults.clear();
  engine::EventSystem::RaycastAll(point, _raycastResults);
  // Searches the whole hit list and not just the topmost hit, so a drag counts even where another
  // element lies over the rendered image.
  for (const auto& hit : _raycastResults)
    if (hit.gameObject && hit.gameObject->name() == "Render_Character") _isRenderTouch = true;
}

void UIEntry_CharacterInfo::OnTouchHold(const engine::input::CallbackContext&) {
  // Needs a touch that began on the image. The running check keeps a second rotation routine from
  // starting, which would turn the pawn twice per frame.
  if (!_isRenderTouch || touchRoutine_.IsRunning()) return;
  touchRoutine_ = StartRoutine(CharacterRotation());
}

void UIEntry_CharacterInfo::OnTouchEnd(const engine::input::CallbackContext&) {
  if (touchRoutine_.IsRunning()) StopRoutine(touchRoutine_);
  touchRoutine_ = {};
  // Reset at the end of each touch, otherwise the next one would turn the pawn wherever it began.
  _isRenderTouch = false;
}

engine::Routine UIEntry_CharacterInfo::CharacterRotation() {
  const float speed = kRotateSpeed;
  // Has no end of its own: it runs until OnTouchEnd stops the routine.
  while (true) {
    // Read anew each frame, because a new Setup can return the pawn in the middle of a drag.
    // Frames without a pawn just pass.
    PhotoZone* stage = _photoZone.Get();
    CharacterPawn* pawn = stage ? stage->Pawn() : nullptr;
    engine::input::InputAction* delta = _controls->BarrackCharacterRotation().PrimaryTouchDelta();
    if (pawn && delta) {
      const float dx = delta->ReadValue<engine::Vector2>().x;
      engine::Transform* tm = pawn->transform();
      // Turns the pawn about its own vertical axis, against the sign of the drag. A delta of 10 in
      // a frame of 0.02 s gives an angle of -0.2 * speed. Multiplying on the right applies the
      // step in the pawn's own space.
      tm->SetRotation(tm->rotation() * engine::Quaternion::Euler(0.0f, -speed * dx * engine::Time::deltaTime(), 0.0f));
    }
    co_await engine::NextFrame{};
  }
}

UIEntry_CharacterInfo* BuildCharacterInfoAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject& go = *t.Child(path);
  const bool wasActive = go.activeSelf();
  // Kept inactive while the parts are wired, so the panel is not enabled with half of its fields
  // set. The earlier state is restored at the end.
  go.SetActive(false);
  auto* info = t.Widget<UIEntry_CharacterInfo>(path);
  info->_charPower = t.Widget<UIEntry_CharacterPower>(path + "/_charPower");
  info->_charWeapon = BuildInventoryGroupWeaponAt(t, path + "/_charWeapon");
  // On the hero screen itself the pane shows one hero: no team switches and
  // no way back to this screen.
  for (auto& toggle : info->_charWeapon->_tglCharacters)
    if (toggle) toggle->gameObject()->SetActive(false);
  if (auto& back = info->_charWeapon->_btnGoCharactermanager) back->gameObject()->SetActive(false);
  info->_charCenterSkill = BuildCharacterCenterSkillAt(t, path + "/_charCenterSkill");
  info->_charStatus = BuildCharacterStatusAt(t, path + "/_charStatus");
  info->_charStanceInfo = BuildStanceInfoGroupAt(t, path + "/_charStanceInfo");
  info->_charSkillInfo = BuildCharacterManageSkillInfoAt(t, path + "/_charSkillInfo");
  info->_charInven = BuildCharacterInvenAt(t, path + "/_charInven");
  // The skill tab shows the stance rows and the skill details beside the
  // skills: each at an edge of its own, so a touch on a skill reaches it and
  // not a row laid over it.
  if (engine::RectTransform* rt = engine::RectOf(info->_charStanceInfo.Get()))
    rt->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Right, 0.0f, 300.0f);
  if (engine::RectTransform* rt = engine::RectOf(info->_charSkillInfo.Get()))
    rt->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 0.0f, 300.0f);
  // The stance rows' and the skill details' labels stretch over the skills and buttons beside them: they show only.
  if (info->_charStanceInfo) LetTapsThroughMarks(info->_charStanceInfo->transform());
  if (info->_charSkillInfo) LetTapsThroughMarks(info->_charSkillInfo->transform());
  // The equipped items in two columns at the left, clear of the status in
  // the middle, each place where a finger finds it.
  if (engine::RectTransform* rt = engine::RectOf(info->_charWeapon.Get())) {
    // The pane is 190 wide, enough for the two columns of the grid below: 2 * 70 + 8 = 148.
    rt->SetAnchoredPosition({-500.0f, 0.0f});
    rt->SetSizeDelta({190.0f, 540.0f});
  }
  // The back costume's switch keeps the bottom of the pane.
  if (engine::GameObject* places = t.Child(path + "/_charWeapon/_slotEquipItems")) {
    if (auto* rt = places->GetComponent<engine::RectTransform>()) {
      rt->StretchToParent();
      // Raises the lower edge by 70, leaving 540 - 70 = 470 of the pane's height to the grid. Six
      // rows need 6 * 70 + 5 * 8 = 460, so twelve places fit.
      rt->SetOffsetMin({0.0f, 70.0f});
    }
    auto* grid = places->GetComponent<engine::GridLayoutGroup>();
    // A grid the template already brought is reused and only its settings are replaced.
    if (!grid) grid = places->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {70.0f, 70.0f};
    grid->spacing = {8.0f, 8.0f};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
  }
  // Built as the character tab shows a hero, the tab the screen opens on:
  // the other tabs' entries wait hidden, and lay over its parts.
  if (const auto layout = UIEntry_CharacterInfo::TabLayout(UIEntry_CharacterInfo::TYPE::Character)) {
    // Uses the table SetType reads, so the built state and a later switch to the Character tab
    // agree. The objects are set active or inactive directly, without going through Show and Hide.
    const std::pair<Arvelin::UIEntry*, bool> entries[] = {
        {info->_charWeapon.Get(), layout->weapon},         {info->_charCenterSkill.Get(), layout->centerSkill},
        {info->_charStatus.Get(), layout->status},         {info->_charInven.Get(), layout->inven},
        {info->_charStanceInfo.Get(), layout->stanceInfo}, {info->_charSkillInfo.Get(), layout->skillInfo}};
    for (const auto& [entry, shown] : entries)
      if (entry) entry->gameObject()->SetActive(shown);
  }
  // The two views form a group: one is on, the 2D portrait at first.
  const bool view3D = t.Value("view3D", false);
  // The index follows the order of the list: 0 is the 2D toggle, 1 the 3D one. Start later reads
  // which of them is on and applies that view.
  BuildTabSet(go, {info->_tgl2DCharacter.Get(), info->_tgl3DCharacter.Get()}, view3D ? 1 : 0);
  go.SetActive(wasActive);
  return info;
}

}  // namespace VORN
