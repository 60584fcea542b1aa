/*
 * Runs the dress room window: it keeps the picked hero, the open category, the previewed clothes
 * and weapon, and the stance, and passes them to the costume list, the ability summary and the 3D
 * stage. Open fills this state from the hero's worn or default costumes; after that, hero slots,
 * tabs, stance toggles and card events each change part of it and push the result to the stage.
 * Clothes and weapon previews are stored apart, so switching tabs brings back the other one. Hero
 * models load over time, so a hero change is refused while one is pending and the weapon is
 * attached by a routine that waits for the model. A purchase is sent from here, and its answer
 * goes back to the costume list.
 */
#include "ui/screens/character/costume/UIPanel_DressRoom.h"

#include <string>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Shop_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/CostumeIndexes.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/character/costume/UIEntry_CostumeAbilityInfo.h"
#include "ui/screens/character/costume/UIEntry_CostumeInfo.h"
#include "world/manager/WorldManager.h"
#include "world/zone/SideMaps.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_DressRoom)

using TM = TableManager;

namespace dressroom {

// Returns null when the table has no such hero; callers test the row before reading costume or
// stance columns.
std::shared_ptr<tbl::cCharacterBasicTable_Record> HeroRow(int64_t index) {
  return detail::Row(TM::characterBasicTable(), index);
}

void SetLabel(const engine::Ref<Arvelin::UITextTMP>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void SetUsable(engine::Selectable* s, bool on) {
  if (s) s->SetInteractable(on);
}

// The owned hero of that kind, or none.
std::shared_ptr<cCharacterData> OwnedOfIndex(int64_t index) {
  std::shared_ptr<cCharacterData> hero;
  DataManager* dm = DataManager::inst();
  if (!dm || !dm->TryGetCharacterData(index, hero)) return nullptr;
  return hero;
}

}  // namespace dressroom


// A slash in a name marks nesting, as with the label under a tab under "_tabs". "_tabs" and
// "_tfStanceTglGroup" are also used as names in DeclareParts and RegisterDressRoomTemplates, so a
// rename has to be made in all three places.
void UIPanel_DressRoom::DeclareFields(engine::WidgetFields<UIPanel_DressRoom>& f) {
  using P = UIPanel_DressRoom;
  f.Field("_backBtn", &P::_backBtn);
  f.Field("_homeBtn", &P::_homeBtn);
  f.Field("_tglHideUI", &P::_tglHideUI);
  f.Field("_tglHideUI/_hideUIStr", &P::_hideUIStr);
  f.Field("_tabs/_tglChangeType_Clothes", &P::_tglChangeType_Clothes);
  f.Field("_tabs/_tglChangeType_Clothes/_txtTglCostume_Clothes", &P::_txtTglCostume_Clothes);
  f.Field("_tabs/_tglChangeType_Weapon", &P::_tglChangeType_Weapon);
  f.Field("_tabs/_tglChangeType_Weapon/_txtTglCostume_Weapon", &P::_txtTglCostume_Weapon);
  f.Field("_tfStanceTglGroup", &P::_tfStanceTglGroup);
  f.Field("_tfStanceTglGroup/_tglCharacterStance01", &P::_tglCharacterStance01);
  f.Field("_tfStanceTglGroup/_tglCharacterStance01/_imgStance01", &P::_imgStance01);
  f.Field("_tfStanceTglGroup/_tglCharacterStance02", &P::_tglCharacterStance02);
  f.Field("_tfStanceTglGroup/_tglCharacterStance02/_imgStance02", &P::_imgStance02);
  f.Field("_btnScout", &P::_btnScout);
}

// These members are assigned by hand in RegisterDressRoomTemplates. The last two are the colour
// keepers added to the tab and stance holder objects, which is why they carry the holders' names.
void UIPanel_DressRoom::DeclareParts(engine::TemplateParts<UIPanel_DressRoom>& p) {
  p.Part("entryCharacterList", &UIPanel_DressRoom::entryCharacterList);
  p.Part("_costumeInfo", &UIPanel_DressRoom::_costumeInfo);
  p.Part("_costumeAbilityInfo", &UIPanel_DressRoom::_costumeAbilityInfo);
  p.Part("_costumeInfoPopup", &UIPanel_DressRoom::_costumeInfoPopup);
  p.Part("_tabs", &UIPanel_DressRoom::_tabZired);
  p.Part("_tfStanceTglGroup", &UIPanel_DressRoom::_stanceZired);
}

MAP_DressRoom_01* UIPanel_DressRoom::DressWorld() const { return _dressWorld.Get(); }

void UIPanel_DressRoom::Awake() {
  UIPanel_CharacterListBase::Awake();
  dressroom::SetLabel(_txtTglCostume_Clothes, TM::GetLocalizeString("UI_DRESSROOM_COSTUME_CLOTHES_BUTTON"));
  dressroom::SetLabel(_txtTglCostume_Weapon, TM::GetLocalizeString("UI_DRESSROOM_COSTUME_WEAPON_BUTTON"));
}

void UIPanel_DressRoom::OnDestroy() {
  // The click subscription made in Start is dropped before the base tears down, so a card event
  // published later no longer reaches this panel.
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  UIPanel_CharacterListBase::OnDestroy();
}

engine::Routine UIPanel_DressRoom::Start() {
  co_await UIPanel_CharacterListBase::Start();
  engine::Ref<UIPanel_DressRoom> self(this);
  // Builds a tab listener from a member function. Switching tabs changes two toggles, one off and
  // one on; the `value` test lets only the one turned on act. `_isReady` holds back changes that
  // arrive before the first Open has reset the state.
  const auto on = [self](void (UIPanel_DressRoom::*act)()) {
    return [self, act](bool value) {
      if (self && self->_isReady && value) (self.Get()->*act)();
    };
  };
  if (_tglChangeType_Clothes) _tglChangeType_Clothes->onValueChanged().AddListener(on(&UIPanel_DressRoom::OnClothesTab));
  if (_tglChangeType_Weapon) _tglChangeType_Weapon->onValueChanged().AddListener(on(&UIPanel_DressRoom::OnWeaponTab));
  if (_tglCharacterStance01)
    _tglCharacterStance01->onValueChanged().AddListener([self](bool value) {
      // The stance index is read when the toggle fires, not when the listener is added, so the
      // same listener serves whichever hero is selected by then.
      if (self && self->_isReady && value) self->ChangeStance(self->_stanceIndex01);
    });
  if (_tglCharacterStance02)
    _tglCharacterStance02->onValueChanged().AddListener([self](bool value) {
      if (self && self->_isReady && value) self->ChangeStance(self->_stanceIndex02);
    });
  if (_tglHideUI)
    _tglHideUI->onValueChanged().AddListener([self](bool value) {
      // Unlike the tabs, this toggle passes on both values: on hides the interface, off brings it
      // back.
      if (self && self->_isReady) self->SetHideUI(value);
    });
  if (_backBtn)
    _backBtn->onClick().AddListener([self] {
      if (self && self->_isReady) self->LeaveToField(false);
    });
  if (_homeBtn)
    _homeBtn->onClick().AddListener([self] {
      if (self && self->_isReady) self->LeaveToField(true);
    });
  if (_btnScout)
    _btnScout->onClick().AddListener([self] {
      if (self && self->_isReady) self->OpenScoutScene();
    });
  // Cards do not call the panel directly. A tap arrives as an event carrying the hero and costume,
  // and OnClickCostumeCard turns it into a preview.
  _subscriptions.push_back(EventManager::OnEventAsObservable<cDressRoomCostumeCardClickEvent>(
                               eEventType::DRESSROOM_CLICK_COSTUMECARD)
                               .Subscribe([self](const std::shared_ptr<cDressRoomCostumeCardClickEvent>& e) {
                                 if (self && e) self->OnClickCostumeCard(e->_charIndex, e->_costumeIndex);
                               }));
}

VORN_OPEN_SHAPE(UIPanel_DressRoom, Opt<int64_t>, Opt<std::function<void()>>)
void UIPanel_DressRoom::Open(engine::AnyArgs args_) {
  int64_t hero = 0;
  std::function<void()> action;
  // Both arguments are optional: [0] is the hero index and [1] a callback run once the panel is
  // filled. They are read here because `args_` is moved into the base call at the end. Without
  // arguments the hero stays 0.
  if (args_) {
    if (args_->size() > 0) (*args_)[0].TryGet(hero);
    if (args_->size() > 1) (*args_)[1].TryGet(action);
  }
  _curSelectCharacterIndex = hero;
  HideHeroInfo();
  if (!_dressWorld)
    if (WorldManager* wm = WorldManager::inst()) _dressWorld = wm->DressRoom();
  ActiveUI(true);
  // Clears what an earlier opening left behind. A stance of 0 means none has been chosen yet,
  // which OnWeaponTab later reads as a request for the hero's first stance. A uid of 0 stands for
  // a hero the player does not own.
  _curSelectCostumeIndex = 0;
  _curCharUid = 0;
  _stanceIndex01 = _stanceIndex02 = _curStanceIndex = 0;
  if (MAP_DressRoom_01* map = _dressWorld.Get()) map->GetDressRoomUIGraphic();
  // The window opens on clothes whatever tab was open last. The stance toggles belong to the
  // weapon tab, so they are hidden, and the tabs are set without notifying so that the tab
  // handlers do not run in the middle of the setup.
  _curCostumeCategory = eNetCostumeType::CLOTHES;
  if (_tfStanceTglGroup) _tfStanceTglGroup->gameObject()->SetActive(false);
  if (_tglChangeType_Clothes) _tglChangeType_Clothes->SetIsOnWithoutNotify(true);
  if (_tglChangeType_Weapon) _tglChangeType_Weapon->SetIsOnWithoutNotify(false);
  if (_tabZired) _tabZired->InitToggleColor();
  dressroom::SetLabel(_hideUIStr, TM::GetLocalizeString("UI_DRESSROOM_UI_HIDE_BUTTON"));
  _isReady = true;

  const auto row = dressroom::HeroRow(hero);
  // An unknown hero ends the opening here: the lists stay unfilled, the callback is not run and
  // the base Open is not reached.
  if (!row) {
    MyDebug::LogErrorFormat("UIPanel_DressRoom : no hero record for {0}", {hero});
    return;
  }
  // An owned hero starts from the costumes it wears, another from the defaults in its table row.
  // In the second case `_curCharUid` keeps its 0, and SetupAbilityInfo then shows first-tier
  // stats.
  if (const auto owned = dressroom::OwnedOfIndex(hero)) {
    _curSelectCostumeIndex_Clothes = owned->ClothesCostumeIndex();
    _curSelectCostumeIndex_Weapon = owned->WeaponCostumeIndex();
    _curCharUid = owned->Uid();
  } else {
    _curSelectCostumeIndex_Clothes = row->CLO_COSTUME_INDEX;
    _curSelectCostumeIndex_Weapon = row->WPN_COSTUME_INDEX;
  }
  if (UIEntry_CostumeInfo* list = _costumeInfo.Get())
    list->Setup(engine::AnyList{engine::Any(hero), engine::Any(_curCostumeCategory),
                                engine::Any(_curSelectCostumeIndex_Clothes)});
  _curSelectItemIndex = CostumeIndexes::ItemOfCostume(_curSelectCostumeIndex);
  // The stance indexes must be in place before LoadStanceImage, which reads them to choose the
  // icons and to decide whether the second toggle is shown.
  _stanceIndex01 = row->STANCE_INDEX01;
  _stanceIndex02 = row->STANCE_INDEX02;
  LoadStanceImage();
  RefreshScoutBtn();
  SetupAbilityInfo();
  if (action) action();
  UIPanel_CharacterListBase::Open(std::move(args_));
}

void UIPanel_DressRoom::Close(engine::AnyArgs args_) {
  _curSelectCharacterIndex = 0;
  HideHeroInfo();
  UIPanel_CharacterListBase::Close(std::move(args_));
}

void UIPanel_DressRoom::Show() {
  UIPanel_CharacterListBase::Show();
  if (_imgBackground) _imgBackground->SetEnabled(false);
  ActiveUI(true);
}

void UIPanel_DressRoom::Back(engine::AnyArgs args_) {
  // ActiveUI(false) clears this flag, so leaving is refused while the switch to the scout scene is
  // under way.
  if (!_isAbleBack) return;
  // A hidden interface is restored before leaving. The toggle is changed silently, so its listener
  // does not run and SetHideUI is called once, directly.
  if (_isHide) {
    if (_tglHideUI) _tglHideUI->SetIsOnWithoutNotify(false);
    SetHideUI(false);
  }
  if (WorldManager* wm = WorldManager::inst()) wm->CloseDressRoom(true, false);
  UIPanel_CharacterListBase::Back(std::move(args_));
}

// Builds one slot for each default hero in the table, owned or not; a missing table gives an empty
// list. The list also receives `_curSelectCharacterIndex`, which Open sets before it calls the
// base.
void UIPanel_DressRoom::InitCharacterList() {
  UIEntry_CharacterList* list = entryCharacterList.Get();
  if (!list) return;
  engine::Ref<UIPanel_DressRoom> self(this);
  auto params = std::make_shared<UIEntry_CharacterList::cCharacterListSetupParams>();
  for (int64_t index : TM::characterBasicTable() ? TM::characterBasicTable()->DefaultCharacterIndecies()
                                                 : std::vector<int64_t>{}) {
    // Stays 0 when no owned entry has this index. SelectPlayerCharacterSlot reads the slot's uid
    // to tell an owned hero from one that is only being looked at.
    uint64_t uid = 0;
    for (const auto& info : OwnCharacterInfos())
      if (info.index == index) uid = info.Uid;
    auto r = std::make_shared<UISlot_PlayerCharacter::cPlayerChracterSetupParams>();
    r->characterIndex = index;
    r->characterUid = uid;
    r->isClickable = true;
    r->characterSlotSyncData = std::make_shared<cCharacterSlotSyncData>(index, uid, 0);
    // The slot's click comes back to the panel here. The captured Ref is tested first, since the
    // slot data may outlive the panel.
    r->characterSlotSyncData->actClick = [self](UISlot_PlayerCharacter* slot, int64_t i, const std::string&) {
      if (self) self->SelectPlayerCharacterSlot(slot, i);
    };
    params->slotInitDatas.push_back(std::move(r));
  }
  list->Setup(engine::AnyList{engine::Any(params), false, true, _curSelectCharacterIndex});
}

// Tells whether the stage is still building what the current tab needs. On the clothes tab that is
// the hero model; on the weapon tab it is the weapon too. Without a stage nothing is pending, so
// heroes can still be picked.
bool UIPanel_DressRoom::IsModelPending() const {
  const MAP_DressRoom_01* map = _dressWorld.Get();
  if (!map) return false;
  if (!map->CreateChar()) return true;
  // A stage that could not rent the hero has no weapon to wait for.
  return _curCostumeCategory == eNetCostumeType::WEAPON && !map->CreateWeapon() && map->CurChar();
}

// Switches the whole window to another hero: state first, then the costume list, then the stage. A
// tap on the hero already shown, or one made while a model is pending, changes nothing, so two
// hero loads are not started on top of each other.
void UIPanel_DressRoom::SelectPlayerCharacterSlot(UISlot_CharacterBase* slot, int64_t characterIndex) {
  if (characterIndex == _curSelectCharacterIndex || IsModelPending()) return;
  UIPanel_CharacterListBase::SelectPlayerCharacterSlot(slot, characterIndex);
  if (auto* picked = dynamic_cast<UISlot_PlayerCharacter*>(slot)) picked->SetDetailIcon(false);
  _stanceIndex01 = _stanceIndex02 = _curStanceIndex = 0;
  // Reset before the lookups below, so a hero with neither owned data nor a table row ends with 0
  // here and not with the previous hero's costumes.
  _curSelectCostumeIndex = _curSelectCostumeIndex_Clothes = _curSelectCostumeIndex_Weapon = 0;
  _curSelectCharacterIndex = characterIndex;
  _curCharUid = slot ? slot->CharacterUid() : 0;
  HideHeroInfo();
  RefreshScoutBtn();
  const auto row = dressroom::HeroRow(characterIndex);
  DataManager* dm = DataManager::inst();
  if (const auto owned = dm && _curCharUid ? dm->GetHaveCharacterData(_curCharUid) : nullptr) {
    _curSelectCostumeIndex_Clothes = owned->ClothesCostumeIndex();
    _curSelectCostumeIndex_Weapon = owned->WeaponCostumeIndex();
  } else if (row) {
    _curSelectCostumeIndex_Clothes = row->CLO_COSTUME_INDEX;
    _curSelectCostumeIndex_Weapon = row->WPN_COSTUME_INDEX;
  }
  if (row) {
    _stanceIndex01 = row->STANCE_INDEX01;
    _stanceIndex02 = row->STANCE_INDEX02;
  }
  // On the weapon tab the new hero takes its first stance at once. On the clothes tab the stance
  // stays 0, so the model is made unarmed and OnWeaponTab picks the stance when that tab is
  // opened.
  if (_curCostumeCategory == eNetCostumeType::WEAPON) _curStanceIndex = _stanceIndex01;
  const bool clothes = _curCostumeCategory == eNetCostumeType::CLOTHES;
  if (UIEntry_CostumeInfo* list = _costumeInfo.Get())
    list->Setup(engine::AnyList{engine::Any(characterIndex), engine::Any(_curCostumeCategory),
                                engine::Any(clothes ? _curSelectCostumeIndex_Clothes : _curSelectCostumeIndex_Weapon)});
  _curSelectItemIndex = CostumeIndexes::ItemOfCostume(_curSelectCostumeIndex);
  if (MAP_DressRoom_01* map = _dressWorld.Get())
    map->CreateCharacterPawn(characterIndex, _curSelectCostumeIndex_Clothes, _curStanceIndex);
  LoadStanceImage();
  SetupAbilityInfo();
  // CreateCharacterPawn is given the clothes and stance but no weapon. The routine waits for the
  // model and then attaches the weapon if the weapon tab is open.
  StartRoutine(WaitNewCharacter());
}

// Locks or unlocks the buttons, tabs and stance toggles together with Back. Absent widgets are
// skipped by SetUsable.
void UIPanel_DressRoom::ActiveUI(bool active) {
  for (engine::Selectable* s : std::initializer_list<engine::Selectable*>{
           _backBtn.Get(), _homeBtn.Get(), _tglChangeType_Clothes.Get(), _tglChangeType_Weapon.Get(),
           _tglCharacterStance01.Get(), _tglCharacterStance02.Get(), _tglHideUI.Get()})
    dressroom::SetUsable(s, active);
  _isAbleBack = active;
}

// Does nothing when clothes are already open, or when there is no stage or its hero model is not
// ready. `_curStanceIndex` is left alone although the model is disarmed: a player who chose the
// second stance, looked at clothes and returned to weapons gets the second stance again.
void UIPanel_DressRoom::OnClothesTab() {
  MAP_DressRoom_01* map = _dressWorld.Get();
  // A stage that could not rent the hero has no model to wait for.
  if (_curCostumeCategory == eNetCostumeType::CLOTHES || !map || !map->CreateChar()) return;
  if (_tfStanceTglGroup) _tfStanceTglGroup->gameObject()->SetActive(false);
  _curCostumeCategory = eNetCostumeType::CLOTHES;
  if (UIEntry_CostumeInfo* list = _costumeInfo.Get())
    list->Setup(engine::AnyList{engine::Any(_curSelectCharacterIndex), engine::Any(eNetCostumeType::CLOTHES),
                                engine::Any(_curSelectCostumeIndex_Clothes)});
  _curSelectCostumeIndex = _curSelectCostumeIndex_Clothes;
  _curSelectItemIndex = CostumeIndexes::ItemOfCostume(_curSelectCostumeIndex);
  // The model drops its weapon and stands unarmed.
  map->ChangeCharcaterStance(0, _curSelectCostumeIndex_Clothes);
}

void UIPanel_DressRoom::OnWeaponTab() {
  if (_curCostumeCategory == eNetCostumeType::WEAPON) return;
  _curCostumeCategory = eNetCostumeType::WEAPON;
  if (UIEntry_CostumeInfo* list = _costumeInfo.Get())
    list->Setup(engine::AnyList{engine::Any(_curSelectCharacterIndex), engine::Any(eNetCostumeType::WEAPON),
                                engine::Any(_curSelectCostumeIndex_Weapon)});
  _curSelectCostumeIndex = _curSelectCostumeIndex_Weapon;
  _curSelectItemIndex = CostumeIndexes::ItemOfCostume(_curSelectCostumeIndex);
  if (_tfStanceTglGroup) _tfStanceTglGroup->gameObject()->SetActive(true);
  // True on the first visit to the weapon tab after Open, or after a hero was picked on the
  // clothes tab. The toggles are set silently because ChangeStance is called directly below; a
  // notified change would run it twice.
  if (_curStanceIndex == 0) {
    _curStanceIndex = _stanceIndex01;
    if (_tglCharacterStance01) _tglCharacterStance01->SetIsOnWithoutNotify(true);
    if (_tglCharacterStance02) _tglCharacterStance02->SetIsOnWithoutNotify(false);
  }
  ChangeStance(_curStanceIndex);
}

// Poses the model first, in the previewed clothes, and then hands it the previewed weapon for that
// stance. Both previews are kept when the stance changes.
void UIPanel_DressRoom::ChangeStance(int64_t stance) {
  _curStanceIndex = stance;
  MAP_DressRoom_01* map = _dressWorld.Get();
  if (!map) return;
  map->ChangeCharcaterStance(stance, _curSelectCostumeIndex_Clothes);
  map->SetupWeapon(_curSelectCostumeIndex_Weapon, stance);
}

// Previews a tapped card. Nothing is sent to the server; the costume is stored under the open
// category, so it is still the preview after a visit to the other tab. Clothes rebuild the hero
// model with stance 0, while a weapon is set on the existing model in the current stance.
void UIPanel_DressRoom::OnClickCostumeCard(int64_t characterIndex, int64_t costumeIndex) {
  _curSelectCostumeIndex = costumeIndex;
  _curSelectItemIndex = CostumeIndexes::ItemOfCostume(costumeIndex);
  MAP_DressRoom_01* map = _dressWorld.Get();
  if (_curCostumeCategory == eNetCostumeType::CLOTHES) {
    _curSelectCostumeIndex_Clothes = costumeIndex;
    if (map) map->CreateCharacterPawn(characterIndex, costumeIndex, 0);
  } else if (_curCostumeCategory == eNetCostumeType::WEAPON) {
    _curSelectCostumeIndex_Weapon = costumeIndex;
    if (map) map->SetupWeapon(costumeIndex, _curStanceIndex);
  }
}

void UIPanel_DressRoom::LoadStanceImage() {
  // Each call takes a new number, and an icon that arrives for an older number is dropped. Say
  // hero A's second icon is still loading when hero B, who has one stance, is picked: without the
  // check it would land on B's panel and switch the second toggle on.
  const uint64_t generation = ++_stanceIconGeneration;
  engine::Ref<UIPanel_DressRoom> self(this);
  const auto into = [self, generation](engine::Ref<Arvelin::UIImage> UIPanel_DressRoom::*image, bool reveal) {
    return [self, generation, image, reveal](engine::Sprite* sprite) {
      if (!self || self->_stanceIconGeneration != generation) return;
      if (Arvelin::UIImage* target = (self.Get()->*image).Get()) target->SetSprite(sprite);
      if (reveal && self->_tglCharacterStance02) self->_tglCharacterStance02->gameObject()->SetActive(true);
    };
  };
  UIManagerSprites::LoadStanceIcon(_stanceIndex01, into(&UIPanel_DressRoom::_imgStance01, false));
  // The second toggle needs an index above 0, a row in the stance table and a use type of "VIEW".
  // If one of these fails, the toggle is hidden and its icon is not requested.
  const auto second = _stanceIndex02 > 0 ? detail::Row(TM::stanceBasicTable(), _stanceIndex02) : nullptr;
  const bool shown = second && second->STANCE_USE_TYPE.view() == "VIEW";
  if (_tglCharacterStance02) _tglCharacterStance02->gameObject()->SetActive(shown);
  if (shown) UIManagerSprites::LoadStanceIcon(_stanceIndex02, into(&UIPanel_DressRoom::_imgStance02, true));
}

void UIPanel_DressRoom::RefreshScoutBtn() {
  DataManager* dm = DataManager::inst();
  // Needs a real hero index, a map that is not an instance, and a hero who can be scouted. Missing
  // game data hides the button.
  const bool shown = _curSelectCharacterIndex >= 1 && dm && !dm->IsCurInstanceMap() &&
                     dm->IsPossibleScoutChar(_curSelectCharacterIndex);
  if (_btnScout) _btnScout->gameObject()->SetActive(shown);
}

void UIPanel_DressRoom::OpenScoutScene() {
  DataManager* dm = DataManager::inst();
  WorldManager* wm = WorldManager::inst();
  // Scouting is checked again on the click, because the button's visibility was worked out
  // earlier, when the hero was picked.
  if (_curSelectCharacterIndex == 0 || !dm || !wm || !dm->IsPossibleScoutChar(_curSelectCharacterIndex)) return;
  // The controls and Back stay locked until the callback runs, so the player cannot leave or
  // switch tabs halfway. The background is shown for the same stretch and switched off before the
  // dress room is closed.
  ActiveUI(false);
  if (_imgBackground) _imgBackground->SetEnabled(true);
  engine::Ref<UIPanel_DressRoom> self(this);
  wm->OpenScoutWorld(_curSelectCharacterIndex, [self] {
    if (!self) return;
    if (self->_imgBackground) self->_imgBackground->SetEnabled(false);
    if (WorldManager* w = WorldManager::inst()) w->CloseDressRoom(false, true);
    self->ActiveUI(true);
  });
}

void UIPanel_DressRoom::SetHideUI(bool hide) {
  // The label names what the next press will do: with the interface hidden it offers to display
  // it, otherwise to hide it.
  dressroom::SetLabel(_hideUIStr, TM::GetLocalizeString(hide ? "UI_DRESSROOM_UI_DISPLAY_BUTTON" : "UI_DRESSROOM_UI_HIDE_BUTTON"));
  _isHide = hide;
  // The parts are gathered in RegisterDressRoomTemplates. The back and home buttons are not among
  // them, so they remain on screen with the interface hidden.
  for (const auto& part : _contensUIArr)
    if (part) part->gameObject()->SetActive(!hide);
}

void UIPanel_DressRoom::LeaveToField(bool home) {
  if (WorldManager* wm = WorldManager::inst()) wm->CloseDressRoom(true, true);
  if (home) UIManager::CloseWindowToHome(false);
}

void UIPanel_DressRoom::SetupAbilityInfo() {
  UIEntry_CostumeAbilityInfo* info = _costumeAbilityInfo.Get();
  const auto row = dressroom::HeroRow(_curSelectCharacterIndex);
  if (!info || !row) return;
  // An owned hero shows its tier's stats, another hero its first tier's.
  const auto owned = _curCharUid ? DataManager::inst()->GetHaveCharacterData(_curCharUid) : nullptr;
  auto level = owned ? owned->CharacterLevelTableRecord() : nullptr;
  // Also the fallback for an owned hero whose level record is missing, so ownership alone does not
  // decide which row is shown.
  if (!level) level = detail::Row(TM::characterLevelTable(), _curSelectCharacterIndex, eNetCharTierType::NOVICE);
  info->Show();
  info->Setup(engine::AnyList{engine::Any(level), engine::Any(row)});
}

void UIPanel_DressRoom::ShowHeroInfo(int64_t characterIndex) {
  UIEntry_CostumeInfoPopup* info = _costumeInfoPopup.Get();
  if (!info || characterIndex <= 0) return;
  info->Show();
  info->Setup(engine::AnyList{engine::Any(characterIndex)});
}

// Called on open, on close and on a hero change, so the popup does not stay up with the previous
// hero's details.
void UIPanel_DressRoom::HideHeroInfo() {
  if (UIEntry_CostumeInfoPopup* info = _costumeInfoPopup.Get(); info && info->gameObject()->activeSelf()) info->Hide();
}

engine::Routine UIPanel_DressRoom::WaitNewCharacter() {
  engine::Ref<UIPanel_DressRoom> self(this);
  engine::Ref<MAP_DressRoom_01> map = _dressWorld;
  if (!map) co_return;
  co_await map->WaitUntilChar();
  // Everything is tested again after the wait, since the panel or stage may be gone and the player
  // may have moved to the clothes tab. The weapon and stance are read from the members now, so a
  // weapon card tapped during the wait is the one attached.
  if (!self || !map || _curCostumeCategory != eNetCostumeType::WEAPON) co_return;
  if (_tglCharacterStance01) _tglCharacterStance01->SetIsOnWithoutNotify(true);
  if (_tglCharacterStance02) _tglCharacterStance02->SetIsOnWithoutNotify(false);
  if (_stanceZired) _stanceZired->InitToggleColor();
  map->SetupWeapon(_curSelectCostumeIndex_Weapon, _curStanceIndex);
}

void UIPanel_DressRoom::SendPkt_CostumeBuy(const std::shared_ptr<tbl::cShopBasicTable_Record>& record,
                                           eNetPriceFixBuyType buyType) {
  if (!record) return;
  // What is bought is fixed now: a card tapped while the answer is on its
  // way must not become the one marked owned.
  const int64_t hero = _curSelectCharacterIndex;
  const uint64_t uid = _curCharUid;
  const int64_t costume = _curSelectCostumeIndex;
  const eNetCostumeType category = _curCostumeCategory;
  // The costume that the sold item grants, taken from the item's function row. It is used for the
  // purchase event; without a row the event carries 0.
  const auto function = detail::Row(TM::itemFunctionTable(), record->ITEM_INDEX);
  const int64_t granted = function ? function->ITEM_FUNCTION_VALUE_01 : 0;
  engine::Ref<UIPanel_DressRoom> self(this);
  NetworkManager::inst().SendShopBuy(
      eNetShopType::COSTUME, record->SHOP_INDEX, record->PRODUCT_INDEX, record->PRODUCT_SUB_KEY, 1, buyType, {}, 0,
      [self, record, hero, uid, costume, category, granted](std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT> reply) {
        if (!self) return;
        // A missing reply counts as a failure, and the product index for the log then comes from
        // the request.
        const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
        const int64_t product = reply ? reply->ProductIdx : record->PRODUCT_INDEX;
        // Too few of the price item gets a notice of its own; other failures share the general
        // error message. Both paths return before the costume is applied.
        if (result == eNetResultType::NOT_ENOUGH_ITEM_COUNT) {
          Costume::OpenNotice("ERRMSG_HAVE_NOT_VIS");
          return;
        }
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          MyDebug::LogErrorFormat("RecvPkt_ShopBuy ({0}) : SEMI_GACHA : productIdx: {1}",
                                  {EnumNameeNetResultType(result), product});
          return;
        }
        if (UIEntry_CostumeInfo* list = self->_costumeInfo.Get()) {
          // Uses the values fixed when the request was sent, while the button text below follows
          // the card previewed now. If costume A is bought and B is tapped before the answer, A is
          // put on the hero and the button describes B.
          list->ApplyCostume(hero, uid, costume, category);
          // An owned hero's button would otherwise wait for the wear answer,
          // and keep offering the purchase when that is refused.
          list->SetupUITextInfo(self->_curSelectCostumeIndex);
        }
        if (EventManager* bus = EventManager::inst()) bus->OnDressRoomBuyCostumeEvent(granted);
        Utils::Popups().OpenMessagePanel(TM::GetLocalizeString("MSG_DRESSROOM_COSTUME_PURCHASE"), std::nullopt);
        MyDebug::LogNet(runtime::Format("RecvPkt_ShopBuy (SUCCESS) : SEMI_GACHA : productIdx: {0}", {product}));
      });
  MyDebug::LogNet("SendPkt_ShopBuy : COSTUME");
}

// --- Template -------------------------------------------------------------------------------

void RegisterDressRoomTemplates() {
  RegisterWindowTemplate<UIPanel_DressRoom>([](engine::TemplateContext& t, UIPanel_DressRoom& p) {
    // A null component is accepted and skipped, so optional widgets can be passed without a test.
    const auto place = [](engine::Component* c, engine::Vector2 at, engine::Vector2 size) {
      auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr;
      if (!rt) return;
      rt->SetSizeDelta(size);
      rt->SetAnchoredPosition(at);
    };
    // The hero cards run along the bottom; the costume cards stand on the right.
    auto* list = t.Widget<UIEntry_CharacterList>("entryCharacterList");
    place(list, {0, -290}, {1280, 140});
    UIEntry_CharacterList::LayOutHeader(*list);
    // The cards past the screen's edge wait behind the view's edge until scrolled to.
    if (engine::GameObject* view = t.Child("entryCharacterList/_scrollRect/Viewport"))
      if (!view->GetComponent<engine::Mask>()) view->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
    p.entryCharacterList = list;
    auto* costumes = t.Widget<UIEntry_CostumeInfo>("_costumeInfo");
    // Above the hero cards, whose top edge and magnifiers its foot covered.
    // Its foot clear of the hero list's header, whose filter its view covered.
    place(costumes, {420, 110}, {420, 500});
    // The cards' list above the state button, whose centre its view covered.
    place(costumes->_scrollRect.Get(), {0, 30}, {420, 440});
    // With centred pivots the button spans -245 to -195 and the card list, 440 high around 30,
    // spans -190 to 250. That leaves 5 units between them and fills the 500-high entry, so
    // enlarging either one makes them overlap or overflow.
    place(costumes->_costumeStateBtn.Get(), {0, -220}, {200, 50});
    if (auto* label = engine::RectOf(costumes->CostumeBtnLabel())) label->StretchToParent();
    p._costumeInfo = costumes;
    auto* summary = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_CostumeAbilityInfo"));
    // If the asset cannot be loaded, no copy is made and the member stays empty; SetupAbilityInfo
    // then returns early. The copy takes the name listed in DeclareParts.
    if (engine::GameObject* copy = summary ? engine::GameObject::Instantiate(summary, t.root().transform()) : nullptr) {
      copy->SetName("_costumeAbilityInfo");
      place(copy->GetComponent<engine::Transform>(), {-420, 60}, {400, 400});
      p._costumeAbilityInfo = copy->GetComponent<UIEntry_CostumeAbilityInfo>();
    }
    // The cards' hero information, over the rest and hidden until asked.
    auto* heroInfo = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_CostumeInfoPopup"));
    if (engine::GameObject* copy = heroInfo ? engine::GameObject::Instantiate(heroInfo, t.root().transform()) : nullptr) {
      copy->SetName("_costumeInfoPopup");
      place(copy->GetComponent<engine::Transform>(), {0, 20}, {760, 560});
      // Starts inactive; ShowHeroInfo brings it up and HideHeroInfo acts only on an active popup.
      copy->SetActive(false);
      p._costumeInfoPopup = copy->GetComponent<UIEntry_CostumeInfoPopup>();
    }
    // One tab and one stance on at a time, each group recoloured by its keeper.
    const auto group = [&](const std::string& path, std::initializer_list<Arvelin::UIToggle*> toggles) {
      engine::GameObject* holder = t.Child(path);
      BuildTabSet(*holder, std::vector<engine::Toggle*>(toggles.begin(), toggles.end()), std::nullopt);
      auto* zired = holder->AddComponent<ZiredToggle>();
      for (Arvelin::UIToggle* toggle : toggles) {
        if (!toggle) continue;
        auto* part = toggle->gameObject()->AddComponent<ToggleComponent>();
        if (engine::Graphic* background = toggle->targetGraphic()) part->_childUI.emplace_back(background);
        zired->SetZiredComponent(toggle, part);
      }
      return zired;
    };
    p._tabZired = group("_tabs", {p._tglChangeType_Clothes.Get(), p._tglChangeType_Weapon.Get()});
    p._stanceZired = group("_tfStanceTglGroup", {p._tglCharacterStance01.Get(), p._tglCharacterStance02.Get()});
    // Lays the six controls out in a row 110 apart: the first at x -560, the second at -450, the
    // last at -10. The counter advances even for an absent widget, so the others keep their
    // places.
    int i = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             p._backBtn.Get(), p._homeBtn.Get(), p._tglHideUI.Get(), p._tglChangeType_Clothes.Get(),
             p._tglChangeType_Weapon.Get(), p._btnScout.Get()})
      place(c, {-560.0f + 110.0f * static_cast<float>(i++), 320.0f}, {100, 40});
    place(p._tfStanceTglGroup.Get(), {120, 250}, {220, 60});
    place(p._tglCharacterStance01.Get(), {-55, 0}, {100, 50});
    place(p._tglCharacterStance02.Get(), {55, 0}, {100, 50});
    // The hide toggle keeps itself and the stage; the rest goes.
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             list, costumes, p._costumeAbilityInfo.Get(), p._tglChangeType_Clothes.Get(),
             p._tglChangeType_Weapon.Get(), p._tfStanceTglGroup.Get(), p._btnScout.Get()})
      if (c) p._contensUIArr.emplace_back(engine::EnsureRectTransform(c->gameObject()));
  });
}

}  // namespace VORN
