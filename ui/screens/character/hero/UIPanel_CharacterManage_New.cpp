/*
 * Keeps three parts of the hero screen in step: the hero list, which holds the selection, the info
 * host, which shows one tab for that hero, and the tab toggles. Open stores the hero, tab and
 * sub-open type; Show sets up the list and applies them through SetTab, so Open has to run first.
 * Later, list clicks go to OnClick_Selected and tab taps to OnTabToggle, and both lead to a new
 * Setup of the info host. Show raises _uiInteractionActive, OnCostume lowers it while the
 * dress-room world loads, and WaitLoadDressRoomAct raises it again.
 */
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PawnKinds.h"
#include "runtime/DateTime.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cCollectionData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"
#include "ui/screens/character/equip/UIEntry_CharacterInven.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "world/manager/WorldManager.h"
#include "world/zone/PhotoZone.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace hero_panel_types {
VORN_REGISTER_TYPE(UIPanel_CharacterManage_New)
}  // namespace hero_panel_types

namespace {

using Kind = UISlot_CharacterItem::TYPE;
constexpr const char* kItemTooltip = "UIPopup_ItemTooltip_New";

// Looks the tooltip up by its window name, so the panel needs no dependency on its class. When
// none is open the call does nothing.
void CloseItemTooltip() {
  if (UIManager::HasOpenWindow(kItemTooltip))
    UIManager::CloseWindow(false, UIManager::ResolveWindowType(kItemTooltip, Arvelin::UIPopup::StaticType()),
                           engine::AnyList{});
}

// Gives null both when the table is not there and when it has no such row, so callers need one
// check only.
std::shared_ptr<tbl::cCharacterBasicTable_Record> HeroRecord(int64_t index) {
  std::shared_ptr<tbl::cCharacterBasicTable_Record> row;
  if (const auto* t = TableManager::characterBasicTable()) t->TryGetRecord(tbl::cCharacterBasicTable_Key(index), row);
  return row;
}

}  // namespace

// _characterList and _charInfo are not bound here; RegisterCharacterManageTemplates fills them.
// Methods of the panel therefore test both for null before use.
void UIPanel_CharacterManage_New::DeclareFields(engine::WidgetFields<UIPanel_CharacterManage_New>& f) {
  using P = UIPanel_CharacterManage_New;
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_tglCharacterTab", &P::_tglCharacterTab);
  f.Field("_tglSkillTab", &P::_tglSkillTab);
  f.Field("_tglEquipTab", &P::_tglEquipTab);
  f.Field("_btnCostume", &P::_btnCostume);
  f.Field("_ziredTgl", &P::_ziredTgl);
  f.Field("_btnScout", &P::_btnScout);
}

void UIPanel_CharacterManage_New::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_CharacterManage_New> self(this);
  // The helper captures self by reference, which is enough because it is called only inside Awake.
  // The listener it adds lives longer, so that one takes its own copies of self and act.
  const auto click = [&self](const engine::Ref<Arvelin::UIButton>& button, std::function<void(UIPanel_CharacterManage_New&)> act) {
    if (button)
      button->onClick().AddListener([self, act] {
        if (self) act(*self.Get());
      });
  };
  click(_btnBack, [](UIPanel_CharacterManage_New& p) {
    // The flag is false until Show runs and again while the dress-room world loads, so a tap in
    // those spans must not close the window.
    if (!p._uiInteractionActive) return;
    CloseItemTooltip();
    UIManager::CloseWindow<UIPanel_CharacterManage_New>(false);
  });
  click(_btnHome, [](UIPanel_CharacterManage_New& p) {
    if (p._uiInteractionActive) UIManager::CloseWindowToHome(false);
  });
  if (_btnCostume)
    _btnCostume->onClick().AddListener([self] {
      if (self) self->OnCostume();
    });
  click(_btnScout, [](UIPanel_CharacterManage_New& p) { p.OnScout(); });
  const std::pair<engine::Ref<Arvelin::UIToggle>*, TYPE> tabs[] = {
      {&_tglCharacterTab, TYPE::Character}, {&_tglSkillTab, TYPE::Skill}, {&_tglEquipTab, TYPE::Equip}};
  for (const auto& [toggle, tab] : tabs)
    if (*toggle)
      (*toggle)->onValueChanged().AddListener([self, tab = tab](bool on) {
        if (self) self->OnTabToggle(tab, on);
      });
  // AddTo ties the subscription to this panel, so it ends together with it.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_CHARACTER_LEVEL_UP).Subscribe([self](const EventManager::Record&) {
              UIPanel_CharacterManage_New* p = self.Get();
              // A level-up can arrive while the panel is hidden or leaving for the dress room; the
              // cells are then left alone.
              if (p && p->gameObject()->activeInHierarchy() && p->_uiInteractionActive && p->_characterList)
                p->_characterList->RefreshCells();
            }),
            this);
}

engine::Routine UIPanel_CharacterManage_New::Load(engine::AnyArgs args_) {
  int index = 0;
  const auto hero = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  // The portrait is awaited ahead of the base Load, so loading does not finish without it. The
  // arguments are moved away on the next line and must not be read after that.
  if (_charInfo && hero) co_await _charInfo->LoadCharImg(hero->TableIndex());
  co_await Arvelin::UIPanel::Load(std::move(args_));
}

// The field's menu and hot key name the tab by its number: they cannot see this screen's types.
VORN_OPEN_SHAPE(UIPanel_CharacterManage_New, Opt<std::shared_ptr<cCharacterData>>, Opt<Either<TYPE, int32_t>>,
                Opt<eSubOpenType>)
void UIPanel_CharacterManage_New::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  _isPanelOpen = true;
  RemoveExpiredCollections();
  const size_t count = args_ ? args_->size() : 0;
  int index = 0;
  const auto hero = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  // With at least one argument the selection is replaced even when no hero could be read from it,
  // which clears it. With no arguments the list keeps the hero it had.
  if (count >= 1 && _characterList) _characterList->SetSelectedChar(hero);
  if (count >= 2) {
    int32_t number = 0;
    // A plain number is tried first; an argument that holds a TYPE fails this test and is read in
    // the else branch.
    if (static_cast<size_t>(index) < count && (*args_)[static_cast<size_t>(index)].TryGet(number)) {
      // TryGet does not move index, so it is advanced by hand. Otherwise the sub-open type below
      // would be looked for in the tab's slot.
      ++index;
      // The number comes from outside and is range-checked before the cast; one below Character or
      // above Equip opens the character tab.
      _currentTab = number >= static_cast<int32_t>(TYPE::Character) && number <= static_cast<int32_t>(TYPE::Equip)
                        ? static_cast<TYPE>(number)
                        : TYPE::Character;
    } else {
      _currentTab = Extensions::ParseParameter<TYPE>(args_, index, TYPE::Character);
    }
    _currentOpenType = Extensions::ParseParameter<eSubOpenType>(args_, index, eSubOpenType::None);
  } else {
    _currentTab = TYPE::Character;
    _currentOpenType = eSubOpenType::None;
  }
  if (_btnCostume) {
    // The button stays interactable even in a PvE world and only takes the disabled state, so that
    // a tap still reaches OnCostume, which explains the refusal with a message.
    _btnCostume->SetInteractable(true);
    DataManager* dm = DataManager::inst();
    _btnCostume->SetIsDisabledState(dm && dm->IsCurPvEWorld());
  }
  if (_ziredTgl) _ziredTgl->InitToggleColor();
  RefreshScoutBtn();
}

void UIPanel_CharacterManage_New::RemoveExpiredCollections() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cCollectionData& collections = dm->CollectionData();
  if (collections.LimitCollectionIdxs().empty()) return;
  const auto* table = TableManager::collectionBasicTable();
  if (!table) return;
  // The device clock decides here, and only what is shown: the server keeps
  // the bonuses it grants.
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  std::vector<std::shared_ptr<tbl::cCollectionBasicTable_Record>> expired;
  for (int64_t idx : collections.LimitCollectionIdxs()) {
    std::shared_ptr<tbl::cCollectionBasicTable_Record> row;
    if (!table->TryGetRecord(tbl::cCollectionBasicTable_Key(idx), row) || !row) {
      MyDebug::LogError(runtime::Format("UIPanel_CharacterManage_New : no collection record {0}", {idx}));
      continue;
    }
    runtime::DateTime end;
    try {
      end = Arvelin::Extensions::ToDateTimeUtc(row->PERIOD_DATE_END);
    } catch (const std::exception& e) {
      // An end date that does not read keeps the bonus.
      MyDebug::LogError(runtime::Format("UIPanel_CharacterManage_New : collection {0} end date \"{1}\" unreadable: {2}",
                                        {idx, std::string(row->PERIOD_DATE_END), std::string(e.what())}));
      continue;
    }
    // The comparison is strict: a collection whose end equals the current moment is kept, and it
    // counts as expired from the next tick on.
    if (!(end < now)) continue;
    // The registration flags are stored under the connect index of the row, not under the
    // collection's own idx.
    const cIntFlag* flags = collections.ItemCollectionRegistedItems().Find(row->COLLECTION_CONNECT_INDEX);
    if (!flags) continue;
    bool all = true;
    // Just a fully registered collection is taken out. With TotalCnt 3 and flags 0 and 1 set, the
    // loop stops after i = 2 with all false and the collection stays. A count of 0 leaves all
    // true.
    for (int32_t i = 0; i < flags->TotalCnt() && all; ++i) all = flags->HasFlag(i);
    if (all) expired.push_back(row);
  }
  // Removal waits until the walk over LimitCollectionIdxs has ended, so it cannot disturb that
  // iteration.
  for (const auto& row : expired) collections.RemoveItemCollectionAbility(*row);
}

void UIPanel_CharacterManage_New::Show() {
  Arvelin::UIPanel::Show();
  _uiInteractionActive = true;
  if (auto* list = _characterList.Get()) {
    engine::Ref<UIPanel_CharacterManage_New> self(this);
    UICharaterList::OnClick click = [self](std::shared_ptr<cCharacterData> hero) {
      if (self) self->OnClick_Selected(std::move(hero));
    };
    // The kind given here has to agree with the one SetTab writes to the list's model for the same
    // tab: Equip for the equipment tab, Normal for the others.
    list->Setup(engine::AnyList{_currentTab == TYPE::Equip ? Kind::Equip : Kind::Normal, click,
                                UICharaterList::OnPointer{}, UICharaterList::OnPointer{}, true});
    // Hands the list its own hero again now that it has been set up, so the choice made in Open is
    // applied to the new setup.
    list->SetSelectedChar(list->SelectedCharData());
  }
  SetTab(_currentTab, _currentOpenType);
  // SetTab returns early when no hero is selected, so the toggle is set here as well to match
  // _currentTab.
  if (Arvelin::UIToggle* toggle = TabToggle(_currentTab)) toggle->SetIsOnWithoutNotify(true);
}

void UIPanel_CharacterManage_New::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(std::move(args_));
  _isPanelOpen = false;
}

// The info host holds its inventory under a more general type, hence the cast. Null means no host,
// no inventory or one of another class.
UIEntry_CharacterInven* UIPanel_CharacterManage_New::CharacterInven() const {
  return _charInfo ? dynamic_cast<UIEntry_CharacterInven*>(_charInfo->_charInven.Get()) : nullptr;
}

void UIPanel_CharacterManage_New::RefreshAutoExtractUI(bool isActive) {
  if (UIEntry_CharacterInven* inven = CharacterInven()) inven->RefreshAutoExtractAnim(isActive);
}

int32_t LoadedCharacterInvenSelectedCount() {
  const auto* w = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  const UIEntry_CharacterInven* inven = w ? w->CharacterInven() : nullptr;
  // The size is capped at INT32_MAX before the cast, so the count cannot turn negative. Without a
  // loaded panel or inventory the answer is 0.
  return inven ? static_cast<int32_t>(std::min<size_t>(inven->SelectedItems().size(), INT32_MAX)) : 0;
}

void SetLoadedCharacterInvenMultiSelect(bool on) {
  const auto* w = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  if (UIEntry_CharacterInven* inven = w ? w->CharacterInven() : nullptr) inven->SetIsMultiOn(on);
}

Arvelin::UIToggle* UIPanel_CharacterManage_New::TabToggle(TYPE tab) const {
  switch (tab) {
    case TYPE::Character: return _tglCharacterTab.Get();
    case TYPE::Skill: return _tglSkillTab.Get();
    case TYPE::Equip: return _tglEquipTab.Get();
    default: return nullptr;
  }
}

void UIPanel_CharacterManage_New::SetTab(TYPE tab, eSubOpenType subOpen) {
  // Without a hero nothing changes, not even _currentTab, so the stored tab keeps describing what
  // the info host was last given.
  if (!currentSelectedCharData()) return;
  _currentTab = tab;
  _currentOpenType = subOpen;
  // Set without notifying, because the change handler is OnTabToggle, which itself calls this
  // method.
  if (Arvelin::UIToggle* toggle = TabToggle(tab)) toggle->SetIsOnWithoutNotify(true);
  // The list follows the tab through its model, so switching between the character and skill tabs
  // leaves its kind at Normal.
  if (_characterList) _characterList->model().Type->SetValue(tab == TYPE::Equip ? Kind::Equip : Kind::Normal);
  CloseItemTooltip();
  if (_charInfo)
    _charInfo->Setup(engine::AnyList{tab, CurrentSelectedCharacterIndex(), subOpen});
}

void UIPanel_CharacterManage_New::OnTabToggle(TYPE tab, bool on) {
  // Changing tabs in the group also reports the toggle that goes off; only the one going on
  // counts. A tap on the tab already shown is dropped, so the info host is not set up twice.
  if (!on || !_uiInteractionActive || _currentTab == tab || !currentSelectedCharData()) return;
  SetTab(tab, eSubOpenType::None);
  // Must follow SetTab, which makes the info host load its hero anew; started earlier, the wait in
  // ChangeStance could end on the previous one. Skill passes false and gets the weapon stance, the
  // other tabs pass true.
  StartRoutine(ChangeStance(tab != TYPE::Skill));
}

void UIPanel_CharacterManage_New::OnClick_Selected(std::shared_ptr<cCharacterData> data) {
  if (!_uiInteractionActive) return;
  int64_t index = data ? data->TableIndex() : 0;
  // Index 0 stands for a click without hero data. The equipment tab refuses it with a message,
  // while the other tabs pass the 0 on to the info host.
  if (index == 0 && _currentTab == TYPE::Equip) {
    Utils::OpenMsg("ERRMSG_HERO_NOT_HAVE");
    return;
  }
  if (_charInfo) _charInfo->Setup(engine::AnyList{_currentTab, index});
  // Reads the hero from the list's selection, not from data, so it depends on the list having
  // taken the new selection by then.
  RefreshScoutBtn();
}

void UIPanel_CharacterManage_New::RefreshScoutBtn() {
  if (!_btnScout) return;
  DataManager* dm = DataManager::inst();
  const auto& hero = currentSelectedCharData();
  // All four conditions are needed, and the order matters: hero and dm are tested before they are
  // dereferenced.
  const bool shown = hero && dm && !dm->IsCurInstanceMap() && dm->IsPossibleScoutChar(hero->TableIndex());
  _btnScout->gameObject()->SetActive(shown);
}

engine::Routine UIPanel_CharacterManage_New::ChangeStance(bool isNoWeaponStance) {
  // The tab switch has the host rent the hero again: wait (bounded) for it.
  const double until = engine::Time::realtimeSinceStartupAsDouble() + kStancePawnWait;
  // After kStancePawnWait (5 seconds) the routine goes on with whatever pawn the stage holds, and
  // the checks below end it if there is none.
  while (_charInfo && !_charInfo->is3DCharacterReady() && engine::Time::realtimeSinceStartupAsDouble() < until)
    co_await engine::NextFrame{};
  WorldManager* wm = WorldManager::inst();
  auto* stage = wm ? dynamic_cast<PhotoZone*>(wm->PhotoZone()) : nullptr;
  auto* pawn = stage ? dynamic_cast<PlayerPawn*>(stage->Pawn()) : nullptr;
  if (!pawn) co_return;
  // Stance 0 is passed for the no-weapon case; otherwise the first stance of the pawn's table row
  // is used, and a missing row leaves the pawn as it is.
  int64_t stance = 0;
  if (!isNoWeaponStance) {
    const auto row = HeroRecord(pawn->TableIndex());
    if (!row) co_return;
    stance = row->STANCE_INDEX01;
  }
  const auto& data = pawn->PawnData();
  // The pawn's present costumes are passed along with the stance; a pawn without data gets 0 for
  // both.
  co_await ChangeStagePawnStance(engine::Ref<PlayerPawn>(pawn), data ? data->ClothesCostumeIndex() : 0,
                                 data ? data->WeaponCostumeIndex() : 0, stance);
}

void UIPanel_CharacterManage_New::OnCostume() {
  if (!_uiInteractionActive || !_btnCostume) return;
  if (_btnCostume->IsDisabledState()) {
    Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
    return;
  }
  const int64_t index = CurrentSelectedCharacterIndex();
  int64_t costume = 0;
  std::shared_ptr<cCharacterData> owned;
  // An owned hero goes in with the costume it wears now. One that is not owned falls back to the
  // costume in its table row, and with neither the dress room is not opened.
  if (DataManager* dm = DataManager::inst(); dm && dm->TryGetCharacterData(index, owned) && owned) {
    costume = owned->ClothesCostumeIndex();
  } else if (const auto row = HeroRecord(index)) {
    costume = row->CLO_COSTUME_INDEX;
  } else {
    return;
  }
  WorldManager* wm = WorldManager::inst();
  if (!wm) return;
  // Lowered only after the last early return, since from here on the callback is what raises it
  // again. An exit after this line would leave the panel deaf to taps.
  _uiInteractionActive = false;
  engine::Ref<UIPanel_CharacterManage_New> self(this);
  wm->OpenDressRoomWorld(index, costume, [self] {
    if (self) self->WaitLoadDressRoomAct();
  });
}

void UIPanel_CharacterManage_New::OnScout() {
  const auto& hero = currentSelectedCharData();
  DataManager* dm = DataManager::inst();
  WorldManager* wm = WorldManager::inst();
  // Checked anew at the tap, as ownership and map can have changed since RefreshScoutBtn last
  // showed the button.
  if (!hero || hero->TableIndex() == 0 || !dm || !wm || dm->HasCharacter(hero->TableIndex()) || dm->IsCurInstanceMap())
    return;
  wm->OpenScoutWorld(hero->TableIndex(), {});
}

const std::shared_ptr<cCharacterData>& UIPanel_CharacterManage_New::currentSelectedCharData() const {
  // The method returns a reference, so the empty case needs an object that outlives the call; a
  // local null pointer would dangle.
  static const std::shared_ptr<cCharacterData> none;
  return _characterList ? _characterList->SelectedCharData() : none;
}

void UIPanel_CharacterManage_New::SetCurrentSelectedCharData(std::shared_ptr<cCharacterData> hero) {
  if (_characterList) _characterList->SetSelectedChar(std::move(hero));
}

int64_t UIPanel_CharacterManage_New::CurrentSelectedCharacterIndex() const {
  const auto& hero = currentSelectedCharData();
  return hero ? hero->TableIndex() : 0;
}

void RegisterCharacterManageTemplates() {
  RegisterWindowTemplate<UIPanel_CharacterManage_New>([](engine::TemplateContext& t, UIPanel_CharacterManage_New& p) {
    p._characterList = BuildHeroListAt<UICharaterList>(t, "_characterList");
    p._charInfo = BuildCharacterInfoAt(t, "_charInfo");
    // The three tabs form a group: one is on at a time.
    BuildTabSet(t.root(), {p._tglCharacterTab.Get(), p._tglSkillTab.Get(), p._tglEquipTab.Get()}, std::nullopt);
    // Apart, so that each part takes its own taps.
    const auto place = [](engine::Component* c, engine::Vector2 at) {
      if (auto* rt = c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr) rt->SetAnchoredPosition(at);
    };
    place(p._characterList.Get(), {0, -300});
    int i = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             p._btnBack.Get(), p._btnHome.Get(), p._tglCharacterTab.Get(), p._tglSkillTab.Get(), p._tglEquipTab.Get(),
             p._btnCostume.Get(), p._btnScout.Get()}) {
      if (auto* rt = c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
        rt->SetSizeDelta({90, 40});
        // i advances only for controls that exist, so a missing one leaves no gap. With all seven
        // present the back button is at -560, home at -460 and scout, with i = 6, at 40; the width
        // of 90 leaves 10 between neighbours.
        rt->SetAnchoredPosition({-560.0f + 100.0f * static_cast<float>(i++), 320.0f});
      }
    }
    if (p._charInfo) {
      auto* info = p._charInfo.Get();
      place(info->_tgl2DCharacter.Get(), {400, 200});
      place(info->_tgl3DCharacter.Get(), {520, 200});
      place(info->_imgRenderCharacter.Get(), {0, 50});
      place(info->_imgCharacter.Get(), {0, 50});
      place(info->_hororNameRecttr.Get(), {400, 100});
      // The equipment tab's bag over the right half between the tabs and the
      // hero list, its list within its area: it covered the list's row and
      // its own tabs.
      auto* inven = dynamic_cast<UIEntry_CharacterInven*>(info->_charInven.Get());
      // A missing inventory or bag skips the placement; the list view is made smaller than the 620
      // by 480 bag so that it fits inside.
      if (UIEntry_InventoryGroupList* bag = inven ? inven->_groupList.Get() : nullptr) {
        PlaceInParent(bag->transform(), {320.0f, 30.0f}, {620.0f, 480.0f});
        if (auto* view = engine::RectOf(bag->_inventoryScrollRect.Get())) view->SetSizeDelta({600.0f, 320.0f});
      }
      // The honour name's voice button stands over the bag's list.
      if (info->_hororNameRecttr) info->_hororNameRecttr->transform()->SetAsLastSibling();
    }
  });
}

}  // namespace VORN
