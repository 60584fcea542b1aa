#include "tools/battle_sim/BattleSimulatorMain.h"

#include <algorithm>
#include <array>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/input/InputDevices.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "pawns/kinds/PlayerPawn.h"
#include "runtime/Text.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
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

engine::Ref<BattleSimulatorMain>& Instance() {
  static engine::Ref<BattleSimulatorMain> inst;
  return inst;
}

// The heroes' level-30 HP stands in for their stats: the fight counts hits.
constexpr int32_t kHeroHp = 1000;
constexpr int32_t kDebugBuffMs = 15000;
constexpr int32_t kGameSettings = 128;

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

std::span<const BattleSpawnPoint> BattleSimulatorMain::SpawnPointsOfTheScene() {
  // Nine points in a row in front of the heroes' start at the origin.
  static const std::array<BattleSpawnPoint, 9> points = {{
      {"SpawnPoint_01", {0, 0, 12}},
      {"SpawnPoint_02", {-4, 0, 12}},
      {"SpawnPoint_03", {4, 0, 12}},
      {"SpawnPoint_04", {-8, 0, 12}},
      {"SpawnPoint_05", {8, 0, 12}},
      {"SpawnPoint_06", {-2, 0, 16}},
      {"SpawnPoint_07", {2, 0, 16}},
      {"SpawnPoint_08", {-6, 0, 16}},
      {"SpawnPoint_09", {6, 0, 16}},
  }};
  return points;
}

void BattleSimulatorMain::Awake() {
  BaseSimulator::Awake();
  if (!Instance()) Instance() = engine::Ref<BattleSimulatorMain>(this);
}

void BattleSimulatorMain::OnDestroy() {
  _countChanges.Dispose();
  _attacks.Dispose();
  _simulation.reset();
  if (Instance().Get() == this) Instance() = {};
}

engine::Routine BattleSimulatorMain::Start() {
  engine::Ref<BattleSimulatorMain> self(this);
  co_await BaseSimulator::Start();
  if (!self) co_return;
  co_await LoadWorld(kWorld, kMap);
  if (!self) co_return;
  if (!WorldManager::curZoneWorld()) {
    ShowError(std::string("BattleSimulatorMain : the world ") + kWorld + " with map " + kMap + " did not open");
    co_return;
  }
  if (DataManager* dm = DataManager::inst()) dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  std::vector<std::pair<std::string, int64_t>> monsters;
  detail::ForEachRow(TableManager::monsterBasicTable(), [&](const auto& r) {
    monsters.emplace_back(TableManager::GetLocalizeString(r->MONSTER_NAME_STRKEY.view()), r->MONSTER_INDEX);
  });
  std::stable_sort(monsters.begin(), monsters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& m : monsters) _monsterTableIndexs.push_back(m.second);
  detail::ForEachRow(TableManager::petBasicTable(), [&](const auto& r) { _petTableIndexs.push_back(r->PET_INDEX); });

  BattleScenario scene;
  scene.monster = kFirstMonster;
  scene.count = _monsterCount.Value();
  scene.ai = false;
  scene.heroHp = kHeroHp;
  scene.spawnPoints.assign(SpawnPointsOfTheScene().begin(), SpawnPointsOfTheScene().end());
  BattleMonsterKind kind;
  const std::string error = ReadBattleMonsterKind(kFirstMonster, kind);
  if (!error.empty()) scene.count = 0;
  _simulation = std::make_unique<BattleSimulation>(scene, kind, 1, 1.0f / 60.0f, [this](const std::string& line) {
    if (_trace.size() >= kTraceLines) _trace.erase(_trace.begin());
    _trace.push_back(line);
  });
  // The count's first value spawned with the fight; later ones fill or empty points.
  _countChanges = _monsterCount.Subscribe([this, first = true](const int32_t& n) mutable {
    if (first) {
      first = false;
      return;
    }
    if (!_simulation || !_simulation->Kind().record) return;
    _simulation->SetMonsterCount(n);
    RefreshBossSkillPanel();
  });

  // The screen's attack button: the offline fight's monsters have no pawns,
  // so the leader's basic attack lands on the nearest one here.
  _attacks = EventManager::OnEventAsObservable(eEventType::USER_BATTLE_ATTACK).Subscribe([this](const auto&) {
    if (_simulation && PawnDataAt(0)) _simulation->HeroAttackNearest();
  });

  // Appear and buff events flow at once, as in a field the server has settled.
  if (auto* bus = EventManager::inst()) {
    bus->SetIsAppearEventObservable(true);
    bus->SetIsBuffItemEventObservable(true);
  }
  co_await UIManager::PostCreateUIs();
  if (!self) co_return;
  co_await UIManager::OpenWindowAsync<UIPanel_BattleSimulatorMain>();
  if (!self) co_return;
  if (!error.empty()) ShowError(error);
  SetCharacter(kFirstHero);
  // The tool's fights run under fixed game settings, whatever the developer's client had.
  if (DataManager* dm = DataManager::inst())
    dm->OptionData().SetConfigDataCategory(eOptionCategory::GAMESETTING, kGameSettings);
}

void BattleSimulatorMain::Update() {
  if (!_simulation) return;
  // A reserved stance change is taken at once, as the server would answer
  // the hero pawn's request out of a fight.
  for (const auto& data : PawnDatas()) {
    if (!data || !data->HasReservationStanceChange()) continue;
    data->SetupStanceIndex(data->GetChangeReservationStanceIndex());
    if (auto* bus = EventManager::inst()) bus->OnPawnChangeStance(data->PawnId(), data->CurStanceBasicTableRecord());
  }
  // F7: a 15 s buff on every monster, for the buff displays.
  if (engine::Input::GetKeyDown(engine::KeyCode::F7)) _simulation->BuffEveryMonster(kDebugBuffMs);
  if (engine::Input::GetKeyDown(engine::KeyCode::C)) RentHero();
  // The boss keys on the numeric keypad: 0 fixes the target, 1..9 cast
  // the keys that carry a skill.
  if (_simulation->BossSkillControl()) {
    if (engine::Input::GetKeyDown(engine::KeyCode::Keypad0)) _simulation->FixTarget();
    for (int key = 1; key <= BattleSimulatorBaseBossSkillControl::kPadKeys; ++key) {
      const auto pad = static_cast<engine::KeyCode>(static_cast<int32_t>(engine::KeyCode::Keypad0) + key);
      if (engine::Input::GetKeyDown(pad) && _simulation->BossSkillControl()->IsKeypad(key))
        _simulation->PressBossKey(key, true);
    }
  }
  if (engine::input::InputDevices::IsKeyPressed(engine::KeyCode::LeftControl) &&
      engine::Input::GetKeyDown(engine::KeyCode::Space))
    _simulation->ShowObtainFx();
  if (engine::Input::GetKeyDown(engine::KeyCode::KeypadMinus)) _simulation->KillMonsters();
  _simulation->Step();
}

void BattleSimulatorMain::ShowError(const std::string& text) {
  MyDebug::LogError(text);
  UIManager::OpenWindow<UISystem_MessagePanel>(engine::AnyList{engine::Any(text)});
}

bool BattleSimulatorMain::IsCreating(int32_t slot) const {
  return slot >= 0 && slot < kSlots && _creating[static_cast<size_t>(slot)];
}

void BattleSimulatorMain::SetCharacter(int64_t charTableIndex) { SetCharacter(charTableIndex, -1); }

void BattleSimulatorMain::SetCharacter(int64_t charTableIndex, int64_t costumeIndex) {
  const int32_t slot = _curCreateSlotIndex;
  if (slot < 0 || slot >= kSlots || _creating[static_cast<size_t>(slot)]) return;
  const auto uid = CharacterUidLink().find(charTableIndex);
  if (uid == CharacterUidLink().end()) return;
  _creating[static_cast<size_t>(slot)] = true;
  StartRoutine(CreateCharacter(slot, uid->second, charTableIndex, costumeIndex));
}

engine::Routine BattleSimulatorMain::CreateCharacter(int32_t slot, uint64_t uid, int64_t charTableIndex,
                                                     int64_t costumeIndex) {
  engine::Ref<BattleSimulatorMain> self(this);
  auto ready = std::make_shared<bool>(false);
  co_await CreatePlayerPawn(slot, uid, charTableIndex, costumeIndex, {0, 0, 0},
                            [self, ready, slot, uid, charTableIndex, costumeIndex](PlayerPawn*) {
                              *ready = true;
                              if (self) self->OnCharacterReady(slot, uid, charTableIndex, costumeIndex);
                            });
  if (!self) co_return;
  // The model may land on a later frame, or never (a costume without a model).
  const float deadline = engine::Time::time() + kCreateSeconds;
  co_await engine::WaitUntil{[self, ready, deadline] {
    return !self || *ready || engine::Time::time() >= deadline;
  }};
  if (!self || *ready) co_return;
  _creating[static_cast<size_t>(slot)] = false;
  ShowError("BattleSimulatorMain : the hero " + std::to_string(charTableIndex) + " could not be made for slot " +
            std::to_string(slot));
}

void BattleSimulatorMain::OnCharacterReady(int32_t slot, uint64_t uid, int64_t charTableIndex, int64_t costumeIndex) {
  _creating[static_cast<size_t>(slot)] = false;
  if (const auto& data = PawnDataAt(slot)) {
    // The screen's costume rows and skill checks read the owned hero through the slot.
    data->SetBindingCharacter(uid);
    const auto hero = data->CharacterData();
    const auto record =
        detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(charTableIndex));
    if (costumeIndex >= 0 && hero) hero->SetClothesCostumeIndex(costumeIndex);
    if (record) {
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

void BattleSimulatorMain::RefreshScreen() {
  if (auto* screen = Screen()) {
    std::vector<std::shared_ptr<cUserPawnData>> datas(PawnDatas().begin(), PawnDatas().end());
    screen->Setup(datas);
  }
}

void BattleSimulatorMain::SetMonster(int64_t monsterTableIndex) {
  if (!_simulation) return;
  BattleMonsterKind kind;
  if (const std::string error = ReadBattleMonsterKind(monsterTableIndex, kind); !error.empty()) {
    ShowError(error);
    return;
  }
  if (_simulation->MonsterCount() != _monsterCount.Value()) _simulation->SetMonsterCount(_monsterCount.Value());
  _simulation->SetMonsterKind(kind);
  RefreshBossSkillPanel();
}

// Every monster creation installs new boss keys: the screen's panel follows.
void BattleSimulatorMain::RefreshBossSkillPanel() {
  if (_simulation && _simulation->BossSkillsOffered())
    if (auto* screen = Screen()) screen->RefreshBossSkillControlUI();
}

void BattleSimulatorMain::RefreshMonsterAIMode(bool isAIMode) {
  if (_simulation) _simulation->SetAIMode(isAIMode);
}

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
  if (_rentedHeroes.size() + _rentsAnswering >= kMaxRentedHeroes) {
    MyDebug::LogError("BattleSimulatorMain.RentHero : rent refused, " + std::to_string(kMaxRentedHeroes) +
                      " rented heroes stand");
    return;
  }
  ++_rentsAnswering;
  engine::Ref<BattleSimulatorMain> self(this);
  ZonePawnOps::Get().RentPlayerPawn(kFirstHero, 0, transform(), [self](BasePawn* rented) {
    if (!self) {
      if (rented) ZonePawnOps::Get().ReturnPawn(rented);
      return;
    }
    --self->_rentsAnswering;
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

void BattleSimulatorMain::FixTarget() {
  if (_simulation) _simulation->FixTarget();
}

void BattleSimulatorMain::UseBossSkill(int key) {
  if (_simulation && key >= 1 && key <= BattleSimulatorBaseBossSkillControl::kPadKeys)
    _simulation->PressBossKey(key, false);
}

const BattleSimulatorBaseBossSkillControl* BattleSimulatorMain::BossSkillControl() const {
  return _simulation ? _simulation->BossSkillControl() : nullptr;
}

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
    if (name.find(filterText) != std::string::npos || ChoSungFind(filterText, one) > 0)
      _curPawnTypeTableIndexs.push_back(index);
  }
}

int32_t BattleSimulatorMain::ChoSungFind(const std::string& filterText, std::span<const std::string> texts) {
  std::vector<char16_t> consonants;
  for (const char16_t c : runtime::Utf8ToUtf16(filterText))
    if (const auto initial = Utils::GetInitialSound(c)) consonants.push_back(*initial);
  // No consonant typed finds nothing: the name search already had its turn.
  if (consonants.empty()) return 0;
  return static_cast<int32_t>(Utils::FindTextByInitials(consonants, texts).size());
}

}  // namespace VORN::Tool
