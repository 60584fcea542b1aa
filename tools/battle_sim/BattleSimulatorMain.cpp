/*
 * Puts the battle simulator on its feet and answers its screen and debug keys: it builds the scene
 * objects, loads the world, and then creates heroes, monsters and pets on request. Start must get
 * through the world load before monsters and then windows are made, and it rechecks that the
 * object still lives after each wait. A hero request marks its slot busy, runs CreateCharacter,
 * and ends either in OnCharacterReady, which binds the data and redraws the screen, or in a
 * timeout error. The monster fight is handed to the BattleSimulatorMonsterAI object, while monster
 * rows are read here only to check that a kind exists. The name filter works on the index lists
 * that Start fills.
 */
#include "tools/battle_sim/BattleSimulatorMain.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "pawns/kinds/PlayerPawn.h"
#include "runtime/Text.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "shell/BuffData.h"
#include "tools/battle_sim/BattleSimulation.h"
#include "tools/battle_sim/UIPanel_BattleSimulatorMain.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"

namespace VORN {
VORN_REGISTER_TYPE(WORLD_BattleSimulator_01)
}

namespace VORN::Tool {

VORN_REGISTER_TYPE(BattleSimulatorMain)

namespace {

// The one shared slot behind inst(). It is empty until an Awake fills it and again after that
// object's OnDestroy, so callers of inst() must expect null.
engine::Ref<BattleSimulatorMain>& Instance() {
  static engine::Ref<BattleSimulatorMain> inst;
  return inst;
}

constexpr int32_t kGameSettings = 128;

// Looks the name up in the table of the given kind. An empty result can mean a missing row, an
// unhandled type or a text that is itself empty, which is why HasName exists beside it.
std::string NameOf(ePawnType type, int64_t index) {
  switch (type) {
    case ePawnType::PLAYER:
      if (const auto r = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(index)))
        return TableManager::GetLocalizeString(r->CHARACTER_NAME_STRKEY.view());
      break;
    case ePawnType::MONSTER:
      if (const auto r = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(index)))
        return TableManager::GetLocalizeString(r->MONSTER_NAME_STRKEY.view());
      break;
    case ePawnType::PET:
      if (const auto r = detail::Row(TableManager::petResourceTable(), tbl::cPetResourceTable_Key(index)))
        return TableManager::GetLocalizeString(r->PET_NAME_STRKEY.view());
      break;
    default:
      break;
  }
  return {};
}

// Tests for the row and not for its text, so an entry whose localized name is empty still counts
// as present. The tables must stay the same as those NameOf reads, or the filter would drop or
// admit the wrong entries.
bool HasName(ePawnType type, int64_t index) {
  switch (type) {
    case ePawnType::PLAYER:
      return detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(index)) != nullptr;
    case ePawnType::MONSTER:
      return detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(index)) != nullptr;
    case ePawnType::PET:
      return detail::Row(TableManager::petResourceTable(), tbl::cPetResourceTable_Key(index)) != nullptr;
    default:
      return false;
  }
}

UIPanel_BattleSimulatorMain* Screen() { return UIManager::GetWindow<UIPanel_BattleSimulatorMain>(); }

}  // namespace

BattleSimulatorMain* BattleSimulatorMain::inst() { return Instance().Get(); }

void BattleSimulatorMain::BuildScene() {
  // Two rows in front of the heroes' start at the origin, the first point in
  // the middle; made out of name order, as a scene's objects may come.
  struct Point {
    const char* name;
    engine::Vector3 position;
  };
  static constexpr Point kPoints[] = {
      {"SpawnPoint_09", {6, 0, 16}},  {"SpawnPoint_05", {8, 0, 12}},  {"SpawnPoint_01", {0, 0, 12}},
      {"SpawnPoint_07", {2, 0, 16}},  {"SpawnPoint_03", {4, 0, 12}},  {"SpawnPoint_02", {-4, 0, 12}},
      {"SpawnPoint_08", {-6, 0, 16}}, {"SpawnPoint_04", {-8, 0, 12}}, {"SpawnPoint_06", {-2, 0, 16}},
  };
  // Adding or removing a point without changing kSpawnPoints stops the build here.
  static_assert(std::size(kPoints) == kSpawnPoints);
  for (const Point& p : kPoints) {
    engine::GameObject* point = engine::GameObject::Create(p.name);
    point->transform()->SetPosition(p.position);
    point->AddComponent<BattleSimulatorMonsterController>();
  }
  // The monster AI is made first because its pointer is handed to the main component on the next
  // line; Start and the monster calls reach it through MonsterAI().
  auto* ai = engine::GameObject::Create("BattleSimulatorMonsterAI")->AddComponent<BattleSimulatorMonsterAI>();
  engine::GameObject::Create("BattleSimulatorMain")->AddComponent<BattleSimulatorMain>()->SetMonsterAI(ai);
}

void BattleSimulatorMain::Awake() {
  BaseSimulator::Awake();
  // The first instance to wake keeps the slot; a second one runs without replacing it.
  if (!Instance()) Instance() = engine::Ref<BattleSimulatorMain>(this);
}

void BattleSimulatorMain::OnDestroy() {
  // Only the registered instance clears the slot, so destroying a duplicate leaves inst() working.
  if (Instance().Get() == this) Instance() = {};
}

engine::Routine BattleSimulatorMain::Start() {
  // The routine can be suspended for many frames and the object destroyed meanwhile. Each wait is
  // therefore followed by a test of this reference before a member is touched.
  engine::Ref<BattleSimulatorMain> self(this);
  co_await BaseSimulator::Start();
  if (!self) co_return;
  co_await LoadBattleSimulatorWorld();
  if (!self) co_return;
  // Without a zone nothing later can stand anywhere, so start-up ends here with no monsters,
  // windows or hero.
  if (!WorldManager::curZoneWorld()) {
    ShowError(std::string("BattleSimulatorMain : the world ") + kWorld + " with map " + kMap + " did not open");
    co_return;
  }
  if (DataManager* dm = DataManager::inst()) dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  if (BattleSimulatorMonsterAI* ai = MonsterAI()) {
    ai->Init();
    ai->CreateMonster(kFirstMonster);
  }
  // Appear and buff events flow at once, as in a field the server has settled.
  if (auto* bus = EventManager::inst()) {
    bus->SetIsAppearEventObservable(true);
    bus->SetIsBuffItemEventObservable(true);
  }
  co_await UIManager::PostCreateUIs();
  if (!self) co_return;
  co_await UIManager::OpenWindowAsync<UIPanel_BattleSimulatorMain>();
  if (!self) co_return;
  BattleMonsterKind kind;
  // A missing row is only reported at this point and start-up goes on to the hero and the lists,
  // unlike SetMonster, which refuses the kind.
  if (const std::string error = ReadBattleMonsterKind(kFirstMonster, kind); !error.empty()) ShowError(error);
  // Without its row there is no leader to stand, and the developer is told so.
  if (!CharacterUidLink().contains(kFirstHero))
    ShowError("BattleSimulatorMain : the leader hero " + std::to_string(kFirstHero) +
              " has no row in CharacterBasicTable");
  else
    SetCharacter(kFirstHero);
  std::vector<std::pair<std::string, int64_t>> monsters;
  detail::ForEachRow(TableManager::monsterBasicTable(), [&](const auto& r) {
    monsters.emplace_back(TableManager::GetLocalizeString(r->MONSTER_NAME_STRKEY.view()), r->MONSTER_INDEX);
  });
  // Names are needed just for the ordering and are dropped afterwards. Monsters sharing a name
  // keep their table order, so the list comes out the same on each run; pets below are left in
  // table order.
  std::stable_sort(monsters.begin(), monsters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& m : monsters) _monsterTableIndexs.push_back(m.second);
  detail::ForEachRow(TableManager::petBasicTable(), [&](const auto& r) { _petTableIndexs.push_back(r->PET_INDEX); });
  // The tool's fights run under fixed game settings, whatever the developer's client had.
  if (DataManager* dm = DataManager::inst())
    dm->OptionData().SetConfigDataCategory(eOptionCategory::GAMESETTING, kGameSettings);
}

void BattleSimulatorMain::Update() {
  // A reserved stance change is taken at once, as the server would answer
  // the hero pawn's request out of a fight.
  for (const auto& data : PawnDatas()) {
    if (!data || !data->HasReservationStanceChange()) continue;
    // The stance is set before the event is raised, because the event carries the current stance
    // row and would otherwise announce the old one.
    data->SetupStanceIndex(data->GetChangeReservationStanceIndex());
    if (auto* bus = EventManager::inst()) bus->OnPawnChangeStance(data->PawnId(), data->CurStanceBasicTableRecord());
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::F7)) BuffEveryMonster();
  if (engine::Input::GetKeyDown(engine::KeyCode::C)) RentHero();
}

void BattleSimulatorMain::BuffEveryMonster() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Adding a buff raises events: the list is taken first.
  std::vector<std::shared_ptr<cMonsterPawnData>> monsters;
  // Entries under pawn id 0 and entries without data are skipped. The shared pointers also keep
  // each monster's data alive if a buff event removes it from the map.
  for (const auto& [pawnId, data] : dm->MonsterPawnDatas())
    if (pawnId != 0 && data) monsters.push_back(data);
  for (const auto& data : monsters) {
    sBuffData buff;
    ApplyBuff(buff, 1, 1, kDebugBuffSkill, kDebugBuffAbility, 0.0f, 0, kDebugBuffMs, eBuffPassiveType::NONE);
    data->AddBuff(buff, false, 0);
  }
}

void BattleSimulatorMain::ShowError(const std::string& text) {
  MyDebug::LogError(text);
  UIManager::OpenWindow<UISystem_MessagePanel>(engine::AnyList{engine::Any(text)});
}

// A slot outside 0 to kSlots - 1 reads as not creating, so the caller need not check the range
// first.
bool BattleSimulatorMain::IsCreating(int32_t slot) const {
  return slot >= 0 && slot < kSlots && _creating[static_cast<size_t>(slot)];
}

// The -1 stands for no costume chosen; OnCharacterReady then takes the one in the hero's own table
// row.
void BattleSimulatorMain::SetCharacter(int64_t charTableIndex) { SetCharacter(charTableIndex, -1); }

// Starts a hero in the currently selected slot. The request is dropped silently when the slot is
// out of range, is already creating, or the hero has no uid. The slot number is copied here, so
// selecting another slot during the load does not redirect the hero.
void BattleSimulatorMain::SetCharacter(int64_t charTableIndex, int64_t costumeIndex) {
  const int32_t slot = _curCreateSlotIndex;
  if (slot < 0 || slot >= kSlots || _creating[static_cast<size_t>(slot)]) return;
  const auto uid = CharacterUidLink().find(charTableIndex);
  if (uid == CharacterUidLink().end()) return;
  // Set before the routine starts: if the hero were ready at once, setting it afterwards would
  // overwrite the cleared flag and leave the slot locked.
  _creating[static_cast<size_t>(slot)] = true;
  StartRoutine(CreateCharacter(slot, uid->second, charTableIndex, costumeIndex));
}

engine::Routine BattleSimulatorMain::LoadBattleSimulatorWorld() { co_await LoadWorld(kWorld, kMap); }

// Asks for the pawn, then waits until the callback reports it ready, the deadline passes or this
// object is gone. Success is finished inside the callback; the code after the wait handles failure
// alone.
engine::Routine BattleSimulatorMain::CreateCharacter(int32_t slot, uint64_t uid, int64_t charTableIndex,
                                                     int64_t costumeIndex) {
  engine::Ref<BattleSimulatorMain> self(this);
  // Shared between the callback and the wait, since the callback may still be held by the loader
  // after this routine has ended.
  auto ready = std::make_shared<bool>(false);
  auto onReady = [self, ready, slot, uid, charTableIndex, costumeIndex](PlayerPawn*) {
    *ready = true;
    if (self) self->OnCharacterReady(slot, uid, charTableIndex, costumeIndex);
  };
  co_await CreatePlayerPawn(slot, uid, charTableIndex, costumeIndex, engine::Vector3::zero(), std::move(onReady));
  if (!self) co_return;
  // The model may land on a later frame, or never (a costume without a model).
  const float deadline = engine::Time::time() + kCreateSeconds;
  // The lost-object test comes first so that the wait ends instead of running on to the deadline
  // for a destroyed simulator.
  const engine::WaitUntil waited{[self, ready, deadline] {
    return !self || *ready || engine::Time::time() >= deadline;
  }};
  co_await waited;
  // When ready is set, OnCharacterReady has already freed the slot, so only a timeout gets past
  // this line to free it and report.
  if (!self || *ready) co_return;
  _creating[static_cast<size_t>(slot)] = false;
  ShowError("BattleSimulatorMain : the hero " + std::to_string(charTableIndex) + " could not be made for slot " +
            std::to_string(slot));
}

// Frees the slot, then ties the new pawn data to the owned hero and settles its costumes before
// the screen is redrawn from them.
void BattleSimulatorMain::OnCharacterReady(int32_t slot, uint64_t uid, int64_t charTableIndex, int64_t costumeIndex) {
  _creating[static_cast<size_t>(slot)] = false;
  if (const auto& data = PawnDataAt(slot)) {
    // The screen's costume rows and skill checks read the owned hero through the slot.
    data->SetBindingCharacter(uid);
    const auto hero = data->CharacterData();
    const auto record =
        detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(charTableIndex));
    // The owned hero's costume is changed only by an explicit choice, and 0 counts as one because
    // the test is for 0 or above.
    if (costumeIndex >= 0 && hero) hero->SetClothesCostumeIndex(costumeIndex);
    if (record) {
      // With costumeIndex -1 the row's CLO_COSTUME_INDEX is used; with 0 or more, that value
      // itself. The weapon costume has no such choice and follows the owned hero, or the row when
      // there is no hero.
      data->SetClothesCostumeIndex(costumeIndex >= 0 ? costumeIndex : record->CLO_COSTUME_INDEX);
      data->SetWeaponCostumeIndex(hero ? hero->WeaponCostumeIndex() : record->WPN_COSTUME_INDEX);
    }
  }
  RefreshScreen();
}

void BattleSimulatorMain::RemoveCharacter(int32_t slot) {
  BaseSimulator::RemoveCharacter(slot);
  // The screen hides the emptied slot's control itself.
  if (PawnDataAt(slot)) RefreshScreen();
}

PlayerPawn* BattleSimulatorMain::GetPlayerPawn() const { return PlayerPawnAt(_curCreateSlotIndex); }

// Hands over the whole slot list as a copy, entries without data included. Nothing happens while
// the window is not there, so it may be called at any time.
void BattleSimulatorMain::RefreshScreen() {
  if (auto* screen = Screen()) {
    std::vector<std::shared_ptr<cUserPawnData>> datas(PawnDatas().begin(), PawnDatas().end());
    screen->Setup(datas);
  }
}

void BattleSimulatorMain::SetMonster(int64_t monsterTableIndex) {
  // A kind without its rows could not fight: it is refused, and said.
  BattleMonsterKind kind;
  // An empty error text means success. The filled kind is thrown away; only the index goes on to
  // the AI.
  if (const std::string error = ReadBattleMonsterKind(monsterTableIndex, kind); !error.empty()) {
    ShowError(error);
    return;
  }
  if (BattleSimulatorMonsterAI* ai = MonsterAI()) ai->CreateMonster(monsterTableIndex);
}

void BattleSimulatorMain::RefreshMonsterAIMode(bool isAIMode) {
  if (BattleSimulatorMonsterAI* ai = MonsterAI()) ai->RefreshMonsterAIMode(isAIMode);
}

// Needs a zone, a leader that is a player pawn with its state, and the data manager. Otherwise it
// returns without a word and the remembered pet index stays as it was.
void BattleSimulatorMain::SetPet(int64_t petTableIndex) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  auto* leader = zone ? dynamic_cast<PlayerPawn*>(zone->GetLeaderPawn()) : nullptr;
  DataManager* dm = DataManager::inst();
  if (!leader || !leader->StateView() || !dm) return;
  _petIndex = petTableIndex;
  // The game's pet path stands the pawn behind the leader.
  dm->AppearPetPawn(0, petTableIndex, leader->StateView());
}

PlayerPawn* BattleSimulatorMain::RentedHeroAt(size_t i) const {
  return i < _rentedHeroes.size() ? _rentedHeroes[i].Get() : nullptr;
}

void BattleSimulatorMain::RentHero() {
  // Rents still waiting for an answer count against the limit too. With one place left and one
  // rent in flight, a further key press is refused, so late answers cannot push the total over.
  if (_rentedHeroes.size() + _rentsAnswering >= kMaxRentedHeroes) {
    MyDebug::LogError("BattleSimulatorMain.RentHero : rent refused, " + std::to_string(kMaxRentedHeroes) +
                      " rented heroes stand");
    return;
  }
  ++_rentsAnswering;
  engine::Ref<BattleSimulatorMain> self(this);
  ZonePawnOps::Get().RentPlayerPawn(kFirstHero, 0, transform(), [self](BasePawn* rented) {
    // The pawn may arrive after the simulator is gone. It then has no owner to keep it and must go
    // back, or it would stay rented.
    if (!self) {
      if (rented) ZonePawnOps::Get().ReturnPawn(rented);
      return;
    }
    // Lowered for failed answers as well as good ones; otherwise each failure would use up a place
    // for good.
    --self->_rentsAnswering;
    // The cast gives null both for a failed rent and for a pawn of another kind, and only the
    // latter has something to return.
    auto* pawn = dynamic_cast<PlayerPawn*>(rented);
    if (!pawn) {
      MyDebug::LogError("BattleSimulatorMain.RentHero : RentPawn fail : tableIndex = " + std::to_string(kFirstHero));
      if (rented) ZonePawnOps::Get().ReturnPawn(rented);
      return;
    }
    pawn->Init({});
    self->_rentedHeroes.emplace_back(pawn);
  });
}

// Rebuilds the list of choices for one pawn type, keeping the order of the source list. A type
// without a list leaves the previous choices in place, and an empty filter takes the whole source.
void BattleSimulatorMain::RefreshCurPawnTypeTableIndex(ePawnType pawnType, const std::string& filterText) {
  const std::vector<int64_t>* source = pawnType == ePawnType::PLAYER    ? &CharacterTableIndexs()
                                       : pawnType == ePawnType::MONSTER ? &_monsterTableIndexs
                                       : pawnType == ePawnType::PET     ? &_petTableIndexs
                                                                        : nullptr;
  if (!source) return;
  if (filterText.empty()) {
    _curPawnTypeTableIndexs = *source;
    return;
  }
  _curPawnTypeTableIndexs.clear();
  for (const int64_t index : *source) {
    if (!HasName(pawnType, index)) continue;
    const std::string name = NameOf(pawnType, index);
    const std::array<std::string, 1> one = {name};
    // The plain substring search is tried first and is case sensitive; the initial-consonant
    // search runs only when it fails. The name is wrapped in a one-element array because that
    // search takes a span of texts.
    if (name.find(filterText) != std::string::npos || ChoSungFind(filterText, one) > 0)
      _curPawnTypeTableIndexs.push_back(index);
  }
}

// Returns how many of the texts match the initial sounds in the filter. Characters that yield no
// initial sound are left out of the pattern and do not make the search fail, so only the remaining
// consonants decide the match.
int32_t BattleSimulatorMain::ChoSungFind(const std::string& filterText, std::span<const std::string> texts) {
  std::vector<char16_t> consonants;
  for (const char16_t c : runtime::Utf8ToUtf16(filterText))
    if (const auto initial = Utils::GetInitialSound(c)) consonants.push_back(*initial);
  // No consonant typed finds nothing: the name search already had its turn.
  if (consonants.empty()) return 0;
  return static_cast<int32_t>(Utils::FindTextByInitials(consonants, texts).size());
}

}  // namespace VORN::Tool
