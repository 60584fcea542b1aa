/*
 * Edits one arena team: its heroes, their stances and its pet. Open copies the team's deck into
 * _characterDataList, _selectedPet and _petIcon; the lists, AutoSet and Clear change those copies,
 * and Apply writes them back and announces it with ARENA_TEAM_CHANGE_UI. A stance is the
 * exception, as OnStance sets it on the shared hero object at once. Update polls the tabs and
 * stance toggles against flags of what it last saw, so code that switches one silently and does
 * the refresh itself must set the flag too. The arena model keeps both filters between uses.
 */
#include "ui/screens/arena/UIPopup_PvpTeamSetting.h"

#include <algorithm>
#include <string>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "runtime/IntroSort.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cPetData.h"
#include "state/cSkillData.h"
#include "state/models/cArenaData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cArenaNotUse.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/ArenaTeamRules.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace arena_team_types {
VORN_REGISTER_TYPE(UIPopup_PvpTeamSetting)
}  // namespace arena_team_types

namespace {

using TM = TableManager;
namespace Team = ArenaTeamRules;

// The elements are shared pointers and Apply writes through one, so a change reaches everyone
// holding that deck. Without a DataManager the vector is empty, and the callers' index checks then
// treat the team as missing.
std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>> TeamDecks() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->ArenaDeckInfo() : std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>>{};
}

// Copies the popup's options into the form the arena model keeps. ListFilterOfArena is its
// reverse: an option added to one must be added to the other, or it is lost when the filter is
// restored.
cArenaData::sHeroFilter ArenaHeroFilterOf(const cFilterOption& o) {
  cArenaData::sHeroFilter f;
  for (const auto& [kind, on] : o.classificationFilterOptions) f.kinds.emplace_back(kind, on);
  for (const auto& [job, on] : o.jobFilterOptions) f.jobs.emplace_back(job, on);
  f.useOwnCharacterTab = o.useOwnCharacterTab;
  f.includeOwnedCharacters = o.includeOwnedCharacters;
  f.includeUnOwnedCharacters = o.includeUnOwnedCharacters;
  f.levelOrder = o.levelOrder;
  f.battlePowerOrder = o.battlePowerOrder;
  f.ascending = o.ascending;
  f.dressroomSort = o.dressroomSort;
  f.isEquipCharacterSorting = o.IsEquipCharacterSorting;
  return f;
}

cFilterOption ListFilterOfArena(const cArenaData::sHeroFilter& f) {
  cFilterOption o;
  o.classificationFilterOptions.Clear();
  for (const auto& [kind, on] : f.kinds) o.classificationFilterOptions.Set(kind, on);
  o.jobFilterOptions.Clear();
  for (const auto& [job, on] : f.jobs) o.jobFilterOptions.Set(job, on);
  o.useOwnCharacterTab = f.useOwnCharacterTab;
  o.includeOwnedCharacters = f.includeOwnedCharacters;
  o.includeUnOwnedCharacters = f.includeUnOwnedCharacters;
  o.levelOrder = f.levelOrder;
  o.battlePowerOrder = f.battlePowerOrder;
  o.ascending = f.ascending;
  o.dressroomSort = f.dressroomSort;
  o.IsEquipCharacterSorting = f.isEquipCharacterSorting;
  return o;
}

std::vector<int64_t> ExcludedHeroes() {
  std::vector<int64_t> out;
  detail::ForEachRow(TM::arenaNotUse(), [&](const auto& r) {
    if (r) out.push_back(r->CHARACTER_INDEX);
  });
  return out;
}

int32_t PetGrade(int64_t pet) {
  const auto r = detail::Row(TM::petBasicTable(), pet);
  return r ? static_cast<int32_t>(r->PET_GRADE_TYPE) : 0;
}

}  // namespace

// ---- Window ---------------------------------------------------------------------------------

void UIPopup_PvpTeamSetting::DeclareFields(engine::WidgetFields<UIPopup_PvpTeamSetting>& f) {
  f.Field("_closeBtn", &UIPopup_PvpTeamSetting::_closeBtn);
  f.Field("_setupBtn", &UIPopup_PvpTeamSetting::_setupBtn);
  f.Field("_autoSetBtn", &UIPopup_PvpTeamSetting::_autoSetBtn);
  f.Field("_clearBtn", &UIPopup_PvpTeamSetting::_clearBtn);
  f.Field("_filterBtn", &UIPopup_PvpTeamSetting::_filterBtn);
  f.Field("_heroTab", &UIPopup_PvpTeamSetting::_heroTab);
  f.Field("_petTab", &UIPopup_PvpTeamSetting::_petTab);
  f.Field("_heroList", &UIPopup_PvpTeamSetting::_heroList,
          std::function<UILoopVerticalScrollRect*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return BuildLoopList<UILoopVerticalScrollRect>(t, path, {"UIPvPPartySlot", {400.0f, 600.0f}});
              }));
  f.Field("_petList", &UIPopup_PvpTeamSetting::_petList,
          std::function<UILoopVerticalScrollRect*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return BuildLoopList<UILoopVerticalScrollRect>(t, path, {"UISlot_PetIcon", {400.0f, 600.0f}});
              }));
  f.Field("_petIcon", &UIPopup_PvpTeamSetting::_petIconEntry, PetIconField());
  f.Field("_deckSlots", &UIPopup_PvpTeamSetting::_deckSlots);
  f.Field("_info/_infoSlot", &UIPopup_PvpTeamSetting::_infoSlot);
  f.Field("_info/_nameText", &UIPopup_PvpTeamSetting::_nameText);
  f.Field("_info/_jobIcon", &UIPopup_PvpTeamSetting::_jobIcon);
  f.Field("_info/_tierText", &UIPopup_PvpTeamSetting::_tierText);
  f.Field("_info/_stanceToggles", &UIPopup_PvpTeamSetting::_stanceToggles);
  TabSetField(f, "_info/_stanceToggles", &UIPopup_PvpTeamSetting::_stanceTabs, 2, 0);
  f.Field("_info/_skills/_skillSlot", &UIPopup_PvpTeamSetting::_skillSlot);
}

void UIPopup_PvpTeamSetting::Awake() {
  Arvelin::UIPopup::Awake();
  _petIcon.icon = _petIconEntry;
  arena_ui::ShowPart(_setupBtn.Get(), false);
  _filterOption.useOwnCharacterTab = false;
  engine::Ref<UIPopup_PvpTeamSetting> self(this);
  arena_ui::OnClick(_closeBtn.Get(), [self] {
    if (!self) return;
    self->Apply();
    UIManager::CloseWindow<UIPopup_PvpTeamSetting>(false);
  });
  arena_ui::OnClick(_setupBtn.Get(), [self] {
    if (self) self->Apply();
  });
  arena_ui::OnClick(_autoSetBtn.Get(), [self] {
    if (self) self->AutoSet();
  });
  arena_ui::OnClick(_clearBtn.Get(), [self] {
    if (self) self->Clear();
  });
  arena_ui::OnClick(_filterBtn.Get(), [self] {
    if (self) self->OpenFilter();
  });
  if (_heroTab) _heroTab->SetIsOnWithoutNotify(false);
  for (auto& slot : _deckSlots)
    if (slot) slot->Setup(nullptr);
  if (_infoSlot) _infoSlot->Setup(nullptr);
  arena_ui::ShowPart(_skillSlot.Get(), false);
}

void UIPopup_PvpTeamSetting::Update() {
  // The tabs and stance toggles are watched once a frame.
  const bool hero = _heroTab && _heroTab->isOn();
  // Acts on a change only, so the list is rebuilt once when the tab comes on and not each frame;
  // switching off just hides it.
  if (hero != _heroTabSeen) {
    _heroTabSeen = hero;
    arena_ui::ShowPart(_heroList.Get(), hero);
    if (hero) UpdateFilterOption(_filterOption);
  }
  const bool pet = _petTab && _petTab->isOn();
  if (pet != _petTabSeen) {
    _petTabSeen = pet;
    arena_ui::ShowPart(_petList.Get(), pet);
    if (pet)
      if (DataManager* dm = DataManager::inst()) UpdateFilterOption(dm->ArenaData().PvpTeamSettingPetFilterOption());
  }
  for (size_t i = 0; i < _stanceToggles.size(); ++i) {
    const bool on = _stanceToggles[i] && _stanceToggles[i]->isOn();
    // Only a toggle coming on counts. Going from stance 0 to 1 changes both flags, but OnStance
    // runs once, for 1.
    if (on != _stanceSeen[i]) {
      _stanceSeen[i] = on;
      if (on) OnStance(i);
    }
  }
}

VORN_OPEN_SHAPE(UIPopup_PvpTeamSetting, Opt<int>)
void UIPopup_PvpTeamSetting::Open(engine::AnyArgs args_) {
  int index = 0;
  // Read before args_ is moved into the base call. Only a single integer argument loads a team;
  // opened any other way, the window keeps the team index it had.
  const bool one = args_ && args_->size() == 1 && (*args_)[0].TryGet(index);
  Arvelin::UIPopup::Open(std::move(args_));
  if (!one) return;
  _teamIndex = index;
  UIRefresh();
}

void UIPopup_PvpTeamSetting::Close(engine::AnyArgs args_) {
  // There is no cancel: closing writes the edits to the deck.
  Apply();
  Arvelin::UIPopup::Close(std::move(args_));
}

// Compares uids, not pointers, so another object for the same hero still counts as chosen.
bool UIPopup_PvpTeamSetting::IsChosen(const Hero& hero) const {
  return hero && std::any_of(_characterDataList.begin(), _characterDataList.end(),
                             [&](const Hero& h) { return h && h->Uid() == hero->Uid(); });
}

void UIPopup_PvpTeamSetting::UIRefresh() {
  DataManager* dm = DataManager::inst();
  const auto decks = TeamDecks();
  if (dm && _teamIndex >= 0 && static_cast<size_t>(_teamIndex) < decks.size() && decks[_teamIndex]) {
    dm->RefreshHaveAllCharBattlePower();
    _characterDataList.clear();
    auto& heroes = dm->HaveCharacterDatas();
    // ChosenHeroes is told which uids are still held; the heroes[uid] lookup relies on it to
    // return no others.
    for (uint64_t uid : Team::ChosenHeroes(*decks[_teamIndex], [&](uint64_t u) { return heroes.ContainsKey(u); }))
      _characterDataList.push_back(heroes[uid]);
    _selectedPet = decks[_teamIndex]->PetIndex;
    if (_selectedPet != 0)
      _petIcon.Show(_selectedPet);
    else
      _petIcon.Hide();
  }
  if (dm)
    if (const auto& kept = dm->ArenaData().PvpTeamSettingFilterOption()) _filterOption = ListFilterOfArena(*kept);
  if (_heroTab) _heroTab->SetIsOnWithoutNotify(true);
  // The flag is set along with the toggle, so Update sees no change and does not build the list
  // again after the call below.
  _heroTabSeen = true;
  arena_ui::ShowPart(_heroList.Get(), true);
  RefreshDeckSlots();
  UpdateFilterOption(_filterOption);
  if (!_characterDataList.empty()) ShowInfo(_characterDataList.front());
}

// Slots mirror _characterDataList by position. With A, B and C chosen, removing A leaves B in slot
// 0, C in slot 1 and slot 2 emptied.
void UIPopup_PvpTeamSetting::RefreshDeckSlots() {
  engine::Ref<UIPopup_PvpTeamSetting> self(this);
  for (size_t i = 0; i < _deckSlots.size(); ++i) {
    auto* slot = _deckSlots[i].Get();
    if (!slot) continue;
    if (i < _characterDataList.size()) {
      slot->Setup(_characterDataList[i], [self](Hero h) {
        if (self) self->OnClickCharacterSlot(std::move(h));
      });
    } else {
      slot->Setup(nullptr);
    }
  }
}

// Stores the filter in the window and the model, rebuilds the hero list from the held heroes and
// returns it in the order shown, which AutoSet uses to pick from the front. Heroes pass the filter
// first, then OfferedHeroes narrows them by the other teams' heroes and the table's excluded
// characters, and the sort comes last.
std::vector<UIPopup_PvpTeamSetting::Hero> UIPopup_PvpTeamSetting::UpdateFilterOption(const cFilterOption& option) {
  _filterOption = option;
  DataManager* dm = DataManager::inst();
  if (!dm) return {};
  dm->ArenaData().PvpTeamSettingFilterOption() = ArenaHeroFilterOf(option);
  // With all four kinds switched on only the job is tested; with any of them off JopFilterComparer
  // decides.
  const bool allKinds = option.Kind(eNetCharacterType::NONE) && option.Kind(eNetCharacterType::NORMAL) &&
                        option.Kind(eNetCharacterType::RECRUIT) && option.Kind(eNetCharacterType::COLLECT);
  std::vector<Team::ListedHero> listed;
  for (const auto& [uid, hero] : dm->HaveCharacterDatas()) {
    if (!hero) continue;
    const auto record = detail::Row(TM::characterBasicTable(), hero->TableIndex());
    if (!record) continue;
    const bool passes = allKinds ? option.Job(record->JOB_TYPE) : JopFilterComparer(option, *record);
    if (passes) listed.push_back({uid, hero->TableIndex()});
  }
  listed = Team::OfferedHeroes(std::move(listed), Team::HeroesOfOtherDecks(TeamDecks(), _teamIndex), ExcludedHeroes());
  std::vector<Hero> heroes;
  for (const auto& h : listed) heroes.push_back(dm->HaveCharacterDatas()[h.uid]);
  const HeroSortInputs in{option.Kind(eNetCharacterType::NONE), option.OrderKind(), option.ascending, true,
                          eCharacterSortType::PVP};
  // A three-way comparison: a negative result puts x first. Being chosen outranks the sort option,
  // so team members that pass the filter head the list.
  runtime::IntroSort(heroes, [&](const Hero& x, const Hero& y) {
    const bool cx = IsChosen(x), cy = IsChosen(y);
    if (cx != cy) return cx ? -1 : 1;
    return CompareHeroes(*x, *y, in);
  });
  if (_heroList) {
    engine::Ref<UIPopup_PvpTeamSetting> self(this);
    UIPvPPartySlot::OnClick click = [self](Hero h) {
      if (self) self->OnClick_Selected(std::move(h));
    };
    std::vector<UILoopScrollRect::Row> rows;
    for (const auto& h : heroes) rows.push_back({engine::Any(h), engine::Any(click), engine::Any(IsChosen(h))});
    _heroList->InitItemSetupArguments(rows, 0);
  }
  return heroes;
}

// Toggles a hero in or out of the team. A full team takes no more, but the tapped hero's details
// are shown all the same; taking a hero out empties the details instead.
void UIPopup_PvpTeamSetting::OnClick_Selected(Hero hero) {
  if (!hero) return;
  UIPvPPartySlot* row = nullptr;
  if (_heroList)
    for (const auto& cell : _heroList->ViewItemList())
      if (auto* slot = dynamic_cast<UIPvPPartySlot*>(cell.Get()); slot && slot->CharData() == hero) row = slot;
  if (IsChosen(hero)) {
    std::erase_if(_characterDataList, [&](const Hero& h) { return h && h->Uid() == hero->Uid(); });
    if (row) row->SetSelected(false);
    ShowInfo(nullptr);
    RefreshDeckSlots();
    return;
  }
  if (_characterDataList.size() < Team::kDeckHeroes) {
    _characterDataList.push_back(hero);
    if (row) row->SetSelected(true);
  }
  ShowInfo(hero);
  RefreshDeckSlots();
}

void UIPopup_PvpTeamSetting::OnClickCharacterSlot(Hero hero) { ShowInfo(std::move(hero)); }

void UIPopup_PvpTeamSetting::ShowInfo(Hero hero) {
  // The slot is set first because OnStance later takes the hero from it; the window has no other
  // record of whose details are shown.
  if (_infoSlot) _infoSlot->Setup(hero);
  ForceChracterInfoUpdate(std::move(hero));
}

// Fills the details for a hero or, given null, clears them. A hero with uid 0 changes nothing
// here. A missing table row or tier gives an empty label rather than an old one.
void UIPopup_PvpTeamSetting::ForceChracterInfoUpdate(Hero hero) {
  if (!hero) {
    arena_ui::ShowPart(_infoSlot.Get(), false);
    arena_ui::Label(_nameText.Get(), "");
    arena_ui::Label(_tierText.Get(), "");
    arena_ui::ShowPart(_jobIcon.Get(), false);
    SetSkillSlotData(nullptr, 0);
    for (auto& t : _stanceToggles)
      if (t) {
        t->SetInteractable(false);
        arena_ui::ShowPart(t.Get(), false);
      }
    return;
  }
  if (hero->Uid() == 0) return;
  arena_ui::ShowPart(_infoSlot.Get(), true);
  const auto record = detail::Row(TM::characterBasicTable(), hero->TableIndex());
  arena_ui::Label(_nameText.Get(), record ? TM::GetLocalizeString(record->CHARACTER_NAME_STRKEY) : std::string());
  arena_ui::ShowPart(_jobIcon.Get(), true);
  engine::Ref<Arvelin::UIImage> job = _jobIcon;
  UIManagerSprites::LoadJobIcon(hero->TableIndex(), false, [job](engine::Sprite* s) {
    if (job && s) job->SetSprite(s);
  });
  const auto tier = arena_ui::TierOf(hero->BestLevel());
  arena_ui::Label(_tierText.Get(), tier ? TM::GetLocalizeString(EnumText(*tier)) : std::string());
  const auto& stances = hero->StanceDatas();
  size_t current = 0;
  for (size_t i = 0; i < _stanceToggles.size(); ++i) {
    auto* toggle = _stanceToggles[i].Get();
    if (!toggle) continue;
    const bool has = i < stances.size() && stances[i];
    // With fewer than two stances just the first toggle is shown, without an unlock test and even
    // if the hero has none. With two or more, each needs to be unlocked: if the second is locked,
    // only toggle 0 can appear.
    const bool shown = stances.size() < 2 ? i == 0 : has && hero->IsUnlockStance(stances[i]->TableIndex());
    arena_ui::ShowPart(toggle, shown);
    toggle->SetInteractable(has && detail::Row(TM::stanceBasicTable(), stances[i]->TableIndex()) != nullptr);
    if (has && stances[i]->TableIndex() == hero->CurStanceIndex()) current = i;
  }
  // The poll would answer the toggle next frame; the rows are rebuilt now.
  for (size_t i = 0; i < _stanceToggles.size(); ++i)
    if (_stanceToggles[i]) _stanceToggles[i]->SetIsOnWithoutNotify(i == current);
  // Matches what the toggles now show, so Update does not call OnStance for this switch: current 1
  // gives {false, true}.
  _stanceSeen = {current == 0, current == 1};
  SetSkillSlotData(hero, hero->CurStanceIndex());
}

// Shows the stance's skills for the hero in the details. The choice is kept only for a hero of the
// team, and it is set on the hero object straight away; Apply then reads it back through
// CurStanceIndex. For other heroes it is a preview.
void UIPopup_PvpTeamSetting::OnStance(size_t i) {
  Hero hero = _infoSlot ? _infoSlot->CharData() : nullptr;
  if (!hero || !_stanceToggles[i] || !_stanceToggles[i]->interactable()) return;
  const auto& stances = hero->StanceDatas();
  if (i >= stances.size() || !stances[i]) return;
  SetSkillSlotData(hero, stances[i]->TableIndex());
  if (IsChosen(hero)) hero->SetStanceIndex(stances[i]->TableIndex());
}

void UIPopup_PvpTeamSetting::SetSkillSlotData(Hero hero, int64_t stanceIndex) {
  const auto destroyCopies = [this] {
    for (auto& row : _skillSlotList)
      if (row) engine::Object::Destroy(row->gameObject());
    _skillSlotList.clear();
  };
  if (!hero || stanceIndex == 0) {
    destroyCopies();
    return;
  }
  const auto stance = detail::Row(TM::stanceBasicTable(), stanceIndex);
  if (!stance || !_skillSlot) return;
  std::vector<int64_t> skills;
  // Unset skills are dropped before numbering: 11, 0, 13, 0 gives two rows, 0 and 1, with no gap.
  for (int64_t s : {stance->SKILL_INDEX_01, stance->SKILL_INDEX_02, stance->SKILL_INDEX_03, stance->SKILL_INDEX_04})
    if (s > 0) skills.push_back(s);
  destroyCopies();
  // The pattern is shown only while it is being copied and hidden again after the loop, so the
  // copies alone are seen.
  arena_ui::ShowPart(_skillSlot.Get(), true);
  for (size_t i = 0; i < skills.size(); ++i) {
    auto* row = arena_ui::CopyCard(_skillSlot.Get());
    if (!row) continue;
    _skillSlotList.emplace_back(row);
    row->Setup(static_cast<int>(i), hero->GetSkillData(skills[i]));
  }
  arena_ui::ShowPart(_skillSlot.Get(), false);
}

// Reorders the rows by their drop-down values; a row without a drop-down counts as
// kSkillOrderNone. SkillRowOrder's result is read as old positions in new order, so {2, 0, 1}
// moves the third row to the front. It has to name each row once, or rows would be lost or
// doubled.
void UIPopup_PvpTeamSetting::SkillSlotListSort() {
  if (_skillSlotList.empty()) return;
  std::vector<int32_t> values;
  for (const auto& row : _skillSlotList)
    values.push_back(row && row->SkillDdropDown() ? row->SkillDdropDown()->value() : Team::kSkillOrderNone);
  std::vector<engine::Ref<UISlot_PvpCharacterSkillSlot>> sorted;
  for (size_t i : Team::SkillRowOrder(values)) sorted.push_back(_skillSlotList[i]);
  _skillSlotList = std::move(sorted);
  for (size_t i = 0; i < _skillSlotList.size(); ++i) {
    auto* row = _skillSlotList[i].Get();
    if (!row) continue;
    row->SetSiblingIndex(static_cast<int>(i));
    row->SetSlotIndex(static_cast<int>(i));
    row->OrderSpriteUpdate();
  }
}

std::vector<int64_t>& UIPopup_PvpTeamSetting::FilterHavePetList(std::vector<int64_t>& pets) {
  const auto used = Team::PetsOfOtherDecks(TeamDecks(), _teamIndex);
  std::erase_if(pets, [&](int64_t p) { return std::find(used.begin(), used.end(), p) != used.end(); });
  return pets;
}

// Collects pet indices for the option without touching the stored filter or the shown rows. HAVE
// alone gives owned pets that no other team uses, NOTHAVE alone the viewable ones not owned, both
// together every viewable one. With neither bit the owned list stays and the grade filter is
// skipped.
std::vector<int64_t> UIPopup_PvpTeamSetting::GetUpdateFilterOptionList(const cPetData::sFilterOption& option) {
  DataManager* dm = DataManager::inst();
  std::vector<int64_t> pets;
  if (!dm) return pets;
  for (const auto& [key, pet] : dm->PetData().HavePetDatas()) pets.push_back(key);
  FilterHavePetList(pets);
  const auto state = static_cast<int32_t>(option.haveStateType);
  const bool have = state & static_cast<int32_t>(eHaveStateFilterType::HAVE);
  const bool notHave = state & static_cast<int32_t>(eHaveStateFilterType::NOTHAVE);
  if (notHave) {
    // The viewable pets of the table, owned or used elsewhere too, or only those not owned.
    pets.clear();
    detail::ForEachRow(TM::petBasicTable(), [&](const auto& row) {
      if (row->PET_VIEW_TYPE != ePetViewType::VIEW) return;
      if (!have && dm->PetData().HavePetDatas().ContainsKey(row->PET_INDEX)) return;
      pets.push_back(row->PET_INDEX);
    });
  }
  if (have || notHave) {
    const auto grades = static_cast<int32_t>(option.gradeType);
    std::erase_if(pets, [&](int64_t p) {
      // A pet goes if its grade flag has a bit outside the chosen ones. With grades 0110, a flag
      // of 0100 leaves 0 and stays, while 1000 leaves 1000 and is removed.
      return (static_cast<int32_t>(DataManager::ConvertFilterGradeType(PetGrade(p))) & ~grades) != 0;
    });
  }
  // The selected pet comes first, then higher grades; equal grades keep their order because the
  // sort is stable. With pet 7 of grade 2 selected, pets 3 and 5, both of grade 4, follow it as 7,
  // 3, 5.
  std::stable_sort(pets.begin(), pets.end(), [&](int64_t a, int64_t b) {
    if ((a == _selectedPet) != (b == _selectedPet)) return _selectedPet != 0 && a == _selectedPet;
    return PetGrade(a) > PetGrade(b);
  });
  return pets;
}

void UIPopup_PvpTeamSetting::UpdateFilterOption(const cPetData::sFilterOption& option) {
  ShowPetRows(GetUpdateFilterOptionList(option));
  if (DataManager* dm = DataManager::inst()) dm->ArenaData().PvpTeamSettingPetFilterOption() = option;
}

void UIPopup_PvpTeamSetting::ShowPetRows(const std::vector<int64_t>& pets) {
  if (!_petList) return;
  engine::Ref<UIPopup_PvpTeamSetting> self(this);
  const std::function<void(int32_t, int64_t)> click = [self](int32_t row, int64_t pet) {
    if (self) self->OnClick_Selected(row, pet);
  };
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(pets.size());
  for (size_t i = 0; i < pets.size(); ++i) {
    // Each row shares its params object with the list, which is how MarkPetRow can change isSelect
    // later without building the rows again.
    auto params = std::make_shared<cUISlot_PetDataParams>();
    params->petIdx = pets[i];
    params->isSelect = _selectedPet != 0 && pets[i] == _selectedPet;
    params->slotIdx = static_cast<int32_t>(i);
    params->onClickFunc = click;
    if (params->isSelect) _curSlotIdx = static_cast<int32_t>(i);
    rows.push_back(UILoopScrollRect::Row{engine::Any(std::move(params))});
  }
  _petList->InitItemSetupArguments(rows, 0);
}

void UIPopup_PvpTeamSetting::OpenFilter() {
  if (_heroTab && _heroTab->isOn()) {
    auto args = std::make_shared<UIPopup_CharacterListFilter::cCharacterListFilterPopupSetupArgs>();
    // The filter popup gets a copy, so the window's options change only when filterFunc is called.
    args->filterOption = std::make_shared<cFilterOption>(_filterOption);
    engine::Ref<UIPopup_PvpTeamSetting> self(this);
    args->filterFunc = [self](std::shared_ptr<cFilterOption> o) {
      if (self && o) self->UpdateFilterOption(*o);
    };
    UIManager::OpenWindow<UIPopup_CharacterListFilter>(engine::AnyList{engine::Any(args)});
    return;
  }
  DataManager* dm = DataManager::inst();
  if (!_petTab || !_petTab->isOn() || !dm) return;
  engine::Ref<UIPopup_PvpTeamSetting> self(this);
  UIPopup_PetFilter::OnApply apply = [self](cPetData::sFilterOption option) {
    if (self) self->UpdateFilterOption(option);
  };
  // Owned pets only: the popup offers no have-state choice here.
  UIManager::OpenWindow<UIPopup_PetFilter>(
      engine::AnyList{true, dm->ArenaData().PvpTeamSettingPetFilterOption(), apply, true});
}

// Tapping the selected pet drops it; tapping another replaces it. _petIcon has to follow
// _selectedPet, because Apply saves the pet the icon shows.
void UIPopup_PvpTeamSetting::OnClick_Selected(int slotIdx, int64_t petIndex) {
  if (petIndex <= 0) {
    _petIcon.Hide();
    return;
  }
  if (petIndex == _selectedPet) {
    _selectedPet = 0;
    _petIcon.Hide();
    MarkPetRow(_curSlotIdx, false);
    return;
  }
  // The old row is unmarked while _curSlotIdx still points at it: going from row 4 to row 1, 4 is
  // cleared, the index becomes 1, then 1 is marked.
  MarkPetRow(_curSlotIdx, false);
  _selectedPet = petIndex;
  _curSlotIdx = slotIdx;
  MarkPetRow(slotIdx, true);
  _petIcon.Show(petIndex);
}

// Sets the mark in the row's params and refreshes the cells, so it also holds for a row that is
// out of view. Negative or too large positions are ignored.
void UIPopup_PvpTeamSetting::MarkPetRow(int slotIdx, bool on) {
  if (!_petList || slotIdx < 0) return;
  const auto& rows = _petList->ItemSetupArgList();
  if (static_cast<size_t>(slotIdx) >= rows.size()) return;
  std::shared_ptr<cUISlot_PetDataParams> params;
  if (!rows[static_cast<size_t>(slotIdx)].empty() && rows[static_cast<size_t>(slotIdx)][0].TryGet(params) && params)
    params->isSelect = on;
  _petList->RefreshCells();
}

void UIPopup_PvpTeamSetting::Clear() {
  _characterDataList.clear();
  _selectedPet = 0;
  _petIcon.Hide();
  ShowInfo(nullptr);
  RefreshDeckSlots();
}

void UIPopup_PvpTeamSetting::AutoSet() {
  // Needed before the lists are built: chosen heroes and the selected pet sort to the front, so an
  // old team would otherwise be picked again ahead of stronger heroes.
  Clear();
  // Highest battle power first. The kind and job choices stay in force, so the team comes from the
  // heroes they let through, and UpdateFilterOption stores the new order as the kept filter.
  _filterOption.levelOrder = false;
  _filterOption.battlePowerOrder = true;
  _filterOption.ascending = false;
  for (const auto& hero : UpdateFilterOption(_filterOption)) {
    if (_characterDataList.size() >= Team::kDeckHeroes) break;
    _characterDataList.push_back(hero);
  }
  // Marks on the rows shown.
  UpdateFilterOption(_filterOption);
  // Draws on owned pets of all grades, whatever the pet filter says. As nothing is selected after
  // Clear, the front one has the highest grade among those no other team uses.
  cPetData::sFilterOption every{eHaveStateFilterType::HAVE, eGradeFilterType::ALL};
  const auto pets = GetUpdateFilterOptionList(every);
  if (!pets.empty() && pets.front() > 0) {
    _selectedPet = pets.front();
    _petIcon.Show(_selectedPet);
  }
  RefreshDeckSlots();
}

// Writes the window's copy to the deck. A team index of -1 ends quietly; any other index without a
// deck brings up an error message.
void UIPopup_PvpTeamSetting::Apply() {
  if (_teamIndex == -1) return;
  const auto decks = TeamDecks();
  if (_teamIndex < 0 || static_cast<size_t>(_teamIndex) >= decks.size() || !decks[_teamIndex]) {
    Utils::OpenErrorMsg(eNetResultType::ARENA_NOT_EXISTS_MY_DECK_INFO);
    return;
  }
  std::vector<Team::ChosenHero> chosen;
  // Stances are read from the heroes now, and the heroes are handed over in the order of
  // _characterDataList, which is also the slot order.
  for (const auto& h : _characterDataList)
    if (h) chosen.push_back({h->Uid(), h->CurStanceIndex()});
  Team::WriteDeck(*decks[_teamIndex], _teamIndex, chosen, _petIcon.Shown());
  // Raised after the deck is written, so listeners that read it find the new team.
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::ARENA_TEAM_CHANGE_UI);
}

// ---- Templates ------------------------------------------------------------------------------

void RegisterArenaTeamTemplates() {
  engine::Templates::RegisterDefault<UIPvPPartySlot>(
      [](engine::TemplateContext& t) {
        // The size is given twice, as the rect's own and as the layout's preference, so the cell
        // asks for 80 by 80 with or without a layout group.
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({80.0f, 80.0f});
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = 80.0f;
        le->preferredHeight = 80.0f;
      },
      {});
  engine::Templates::RegisterDefault<UISlot_PvpCharacterSkillSlot>();
  RegisterWindowTemplate<UIPopup_PvpTeamSetting>([](engine::TemplateContext&, UIPopup_PvpTeamSetting& w) {
    // The hero and pet tabs: one list at a time; the window starts with neither.
    BuildTabSet(*w.gameObject(), {w._heroTab.Get(), w._petTab.Get()}, std::nullopt, true);
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
