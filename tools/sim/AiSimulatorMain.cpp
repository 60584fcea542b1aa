/*
 * Runs a scene in which rented pawns stand for the heroes of two teams and an AiArena battle
 * drives them. Start opens the world and the panel, subscribes Tick to the frame updates and
 * places one hero a side. CreateCharacter rents a pawn and Place enters it in the team's lists,
 * which OnStart turns into the battle's actors. Tick advances the battle, whose events come back
 * through OnAiEvent and find their pawns by id. Work that finishes on a later frame holds a Ref to
 * the simulator and checks it before touching members.
 */
#include "tools/sim/AiSimulatorMain.h"

#include <algorithm>
#include <cmath>

#include "arena_sim/ArenaRound.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "messages/common/Records_records.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "runtime/Text.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cOtherPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaSeasonTable.h"
#include "tables/gen/cArenaTeamLocation.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tools/sim/UIPanel_AiSimulator.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/ArenaBattleWorld.h"
#include "world/zone/ZonePawnOps.h"

namespace VORN {
VORN_REGISTER_TYPE(WORLD_AISimulator_01)
}

namespace VORN::Tool {

VORN_REGISTER_TYPE(AiSimulatorMain)

using AiArenaLib::eAiEventState;

namespace {

engine::Ref<AiSimulatorMain>& AiInstance() {
  static engine::Ref<AiSimulatorMain> inst;
  return inst;
}

engine::Vector3 ToVector(const AiArenaLib::Vec3& v) { return {v.x, v.y, v.z}; }

// Gives null when the record is not of the type its state suggests; the handlers then do nothing.
template <class E>
const E* As(const AiArenaLib::IAE* record) {
  return dynamic_cast<const E*>(record);
}

}  // namespace

AiSimulatorMain* AiSimulatorMain::inst() { return AiInstance().Get(); }

void AiSimulatorMain::Awake() {
  BaseSimulator::Awake();
  // The first simulator keeps the place; a later one leaves it alone while the first is alive.
  if (!AiInstance()) AiInstance() = engine::Ref<AiSimulatorMain>(this);
}

void AiSimulatorMain::OnDestroy() {
  // The frame subscription ends before the battle is dropped, so no Tick follows into a torn-down
  // simulator.
  _frames.Dispose();
  _main.reset();
  if (AiInstance().Get() == this) AiInstance() = {};
}

// Slots count from 0 here, unlike in RemoveCharacter. Away slot 2 gives 2003 + 200 = 2203.
int32_t AiSimulatorMain::GetPawnId(eTeamSideType team, int32_t slot) {
  return (team == eTeamSideType::Home ? 1003 : 2003) + 100 * slot;
}

engine::Routine AiSimulatorMain::Start() {
  // The object can be destroyed during any of the waits below, so self is tested after each one
  // before a member is used.
  engine::Ref<AiSimulatorMain> self(this);
  co_await BaseSimulator::Start();
  if (!self) co_return;
  co_await LoadWorld(kWorld, kMap);
  if (!self) co_return;
  if (!WorldManager::curZoneWorld()) {
    ShowError(std::string("AiSimulatorMain : the world ") + kWorld + " with map " + kMap + " did not open");
    co_return;
  }
  co_await UIManager::OpenWindowAsync<UIPanel_AiSimulator>();
  if (!self) co_return;
  _aiSimulatorUI = engine::Ref<UIPanel_AiSimulator>(UIManager::GetWindow<UIPanel_AiSimulator>());
  if (DataManager* dm = DataManager::inst()) dm->SetCurMapAreaType(eNetAreaType::INSTANCE_PVP);
  // Frames may arrive before the heroes stand; Tick returns at once until OnStart has made a
  // battle.
  _frames = UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
    if (self) self->Tick();
  });
  co_await CreateCharacter(eTeamSideType::Home, kHomeStartCharacter, kStartLevel, GetPawnId(eTeamSideType::Home, 0));
  if (!self) co_return;
  co_await CreateCharacter(eTeamSideType::Away, kAwayStartCharacter, kStartLevel, GetPawnId(eTeamSideType::Away, 0));
  if (!self) co_return;
  // Tells that the start sequence has run through. A hero whose rent failed or timed out does not
  // hold it back.
  _ready = true;
}

void AiSimulatorMain::Tick() {
  if (!isMainRunning || !_main) return;
  // Time is fed to the driver only while a battle runs, so pauses between battles do not build up
  // ticks. At most one battle step is calculated per client frame.
  if (!_ticks.Advance(engine::Time::deltaTime())) return;
  ++_ticksRun;
  // A true result ends the run but keeps the finished battle, so Main() can still be read until
  // the next OnStart.
  if (_main->CalculateFrame()) isMainRunning = false;
}

void AiSimulatorMain::ShowError(const std::string& text) {
  MyDebug::LogError(text);
  UIManager::OpenWindow<UISystem_MessagePanel>(engine::AnyList{engine::Any(text)});
}

engine::Routine AiSimulatorMain::CreateCharacter(eTeamSideType teamTag, int64_t tableIndex, int32_t level,
                                                 int32_t pawnId) {
  engine::Ref<AiSimulatorMain> self(this);
  Team& team = TeamOf(teamTag);
  // A full team ignores the request without a message. Place checks for a free slot again, because
  // the team may fill up while the rent is pending.
  if (team.pawns.size() >= static_cast<size_t>(kTeamSlots)) co_return;
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!zone) co_return;
  // The rent answers on a later frame (or never, when the pool is gone); an
  // answer after the wait gave up is not placed, since the developer was
  // already told nothing came.
  struct Rent {
    bool answered = false;
    bool expired = false;
  };
  // Shared by the callback and this routine, since either one may outlive the other.
  auto rent = std::make_shared<Rent>();
  ZonePawnOps::Get().RentPlayerPawn(tableIndex, 0, zone->TmCharRoot_OtherPC(),
                                    [self, rent, teamTag, tableIndex, level, pawnId](BasePawn* pawn) {
                                      // Set first on every path, so the wait below ends whether
                                      // the pool brought a pawn or null.
                                      rent->answered = true;
                                      // A pawn that comes too late must still go back to the pool,
                                      // or nobody would own it. A late null needs nothing, and
                                      // only a null in time is reported.
                                      if (pawn && (!self || rent->expired)) {
                                        ZonePawnOps::Get().ReturnPawn(pawn);
                                        return;
                                      }
                                      if (!self || rent->expired) return;
                                      if (!pawn) {
                                        self->ShowError(runtime::Format(
                                            "!!! AISimulatorMain.CreateCharacter : RentPawn fail : tableIndex = {0}, "
                                            "costumeIndex = {1}",
                                            {tableIndex, 0}));
                                        return;
                                      }
                                      self->Place(teamTag, tableIndex, level, pawnId, pawn);
                                    });
  // Measured in engine time: a rent asked for at 12 s is given up at 22 s.
  const float deadline = engine::Time::time() + kRentSeconds;
  const engine::WaitUntil waited{[self, rent, deadline] {
    return !self || rent->answered || engine::Time::time() >= deadline;
  }};
  co_await waited;
  if (self && !rent->answered) {
    rent->expired = true;
    ShowError("!!! AISimulatorMain.CreateCharacter : the pawn pool did not answer for " + std::to_string(tableIndex));
  }
}

// Everything that can fail is checked before the team changes, so a failed placement only hands
// the pawn back and leaves lists and slots as they were.
void AiSimulatorMain::Place(eTeamSideType teamTag, int64_t tableIndex, int32_t level, int32_t pawnId,
                            BasePawn* rented) {
  auto* pawn = dynamic_cast<PlayerPawn*>(rented);
  Team& team = TeamOf(teamTag);
  ZoneWorld* zone = WorldManager::curZoneWorld();
  // A team filled while the rent ran, or no place to stand: the pawn goes back.
  const auto freeSlot = std::find(team.slotPawnIds.begin(), team.slotPawnIds.end(), 0);
  // With no free slot this is 3, one past the last index, so freeSlot is compared with end()
  // before slot is used as an index.
  const int32_t slot = static_cast<int32_t>(freeSlot - team.slotPawnIds.begin());
  // Locations 1 to 3 belong to home and 4 to 6 to away; away slot 1 stands at location 5.
  const int64_t locationKey = teamTag == eTeamSideType::Home ? slot + 1 : slot + 4;
  const auto location = detail::Row(TableManager::arenaTeamLocation(), tbl::cArenaTeamLocation_Key(locationKey));
  const int32_t id = pawnId != 0 ? pawnId : GetPawnId(teamTag, slot);
  auto data = pawn && zone && location && freeSlot != team.slotPawnIds.end()
                  ? CreatePawnData(id, tableIndex, level, {location->POS_X, location->POS_Y, location->POS_Z})
                  : nullptr;
  if (!data) {
    // Only a missing location is reported. A team that filled up, a pawn of another type or an
    // unknown character sends the pawn back silently.
    if (!location && freeSlot != team.slotPawnIds.end())
      ShowError("AISimulatorMain.CreateCharacter : no team location " + std::to_string(locationKey));
    ZonePawnOps::Get().ReturnPawn(rented);
    return;
  }
  data->SetDirection(teamTag == eTeamSideType::Home ? 90.0f : -90.0f);
  team.slotPawnIds[static_cast<size_t>(slot)] = id;
  // An id placed again replaces its earlier pawn and data.
  const bool held = std::any_of(team.pawns.begin(), team.pawns.end(), [id](const auto& e) { return e.first == id; });
  std::erase_if(team.pawns, [id](const auto& e) { return e.first == id; });
  std::erase_if(team.datas, [id](const auto& e) { return e.first == id; });
  // Leaving goes by id alone, so it must come before the new pawn and data are registered under
  // the same id; afterwards it would take the new ones away.
  if (held) Disappear(id);
  team.pawns.emplace_back(id, engine::Ref<PlayerPawn>(pawn));
  team.datas.emplace_back(id, data);
  zone->AddOtherPawn(id, static_cast<CharacterPawn*>(pawn));
  if (DataManager* dm = DataManager::inst()) dm->AddOtherDummyData(data);
  // The data is already known to the world and the data manager when the pawn takes it over and is
  // shown.
  pawn->ApplyPawnData(data);
  pawn->Init({});
  pawn->ShowRenderer();
  if (_aiSimulatorUI) _aiSimulatorUI->SetupCharacterInfo(teamTag, slot, tableIndex);
}

std::shared_ptr<cOtherPawnData> AiSimulatorMain::CreatePawnData(int32_t pawnId, int64_t tableIndex, int32_t level,
                                                                const engine::Vector3& pos) const {
  // An unknown character gives null, which Place treats as a failed placement.
  const auto hero = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(tableIndex));
  if (!hero) return nullptr;
  auto data = cOtherPawnData::New();
  data->ApplyDummyData(static_cast<uint64_t>(pawnId), pawnId, tableIndex, level, 9999, 9999, 0, pos);
  // The second stance is preferred, and the first is used when the second column holds no index of
  // 1 or more.
  data->SetupStanceIndex(hero->STANCE_INDEX02 >= 1 ? hero->STANCE_INDEX02 : hero->STANCE_INDEX01);
  return data;
}

// The client's leave path: the data goes, and the world hands the pawn back
// to its pool and forgets it, so no later event reaches a pooled pawn.
void AiSimulatorMain::Disappear(int32_t pawnId) {
  if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
}

void AiSimulatorMain::RemoveCharacter(eTeamSideType teamTag, int32_t slot) {
  // Turns the slot number into an array index: slot 2 is entry 1. Numbers outside 1 to 3 are
  // ignored.
  const int32_t at = slot - 1;
  if (at < 0 || at >= kTeamSlots) return;
  Team& team = TeamOf(teamTag);
  const int32_t id = team.slotPawnIds[static_cast<size_t>(at)];
  const auto held = std::find_if(team.pawns.begin(), team.pawns.end(), [id](const auto& e) { return e.first == id; });
  // An id of 0 marks a free slot, so removing from an empty one changes nothing.
  if (id == 0 || held == team.pawns.end()) return;
  // Slot and lists are cleared before Disappear, so the team no longer refers to the pawn when the
  // world gives it up. The panel receives the index counted from 0.
  team.slotPawnIds[static_cast<size_t>(at)] = 0;
  team.pawns.erase(held);
  std::erase_if(team.datas, [id](const auto& e) { return e.first == id; });
  Disappear(id);
  if (_aiSimulatorUI) _aiSimulatorUI->RemoveCharacterInfo(teamTag, at);
}

std::string AiSimulatorMain::MakeParamFamily(AiArenaLib::ParamFamily& homeFamily,
                                             AiArenaLib::ParamFamily& awayFamily) const {
  // Stops at the first error. The home family may be filled by then even though away failed, so
  // the caller must use neither after an error.
  for (auto [side, family] : {std::pair{eTeamSideType::Home, &homeFamily}, std::pair{eTeamSideType::Away, &awayFamily}}) {
    // Each actor takes the id of the pawn it stands for, so the battle's
    // events find their pawns.
    std::vector<AiSimulatorActor> actors;
    // The actors follow the order of datas, which is placing order, not slot order: a hero put
    // into a freed slot 0 comes last.
    for (const auto& [id, data] : TeamOf(side).datas)
      actors.push_back({id, data->GetTableIndex(), data->CurStanceTableIndex(), static_cast<int16_t>(data->Level())});
    if (std::string error = MakeParamActors(side, actors, *family); !error.empty()) return error;
  }
  return {};
}

void AiSimulatorMain::OnStart() {
  // With a side empty the call has no effect at all, and a battle already running goes on.
  if (_home.pawns.empty() || _away.pawns.empty()) return;
  // The old battle goes before its random source is replaced below, so it does not outlive the
  // generator it was given. If a later step fails, no battle is left and Tick stays idle.
  _main.reset();
  isMainRunning = false;
  const std::optional<int64_t> total = AiArenaLib::ArenaSeasonPlayTicks(1);
  if (!total) {
    ShowError("AiSimulatorMain : ArenaSeasonTable has no season 1");
    return;
  }
  // Each battle gets a fresh generator with the same fixed seed, so its random sequence does not
  // depend on the battles run before.
  _random = std::make_unique<runtime::Random>(kAiSimulatorSeed);
  AiArenaLib::ParamFamily home, away;
  if (std::string error = MakeParamFamily(home, away); !error.empty()) {
    ShowError("AiSimulatorMain : " + error);
    return;
  }
  engine::Ref<AiSimulatorMain> self(this);
  // The game's arena timing: 0.1 s a tick in 100 ns units, the season's limit.
  _main = std::make_unique<AiArenaLib::AiArena>(*_random, 1000000, *total, home, away,
                                                [self](eAiEventState state, const AiArenaLib::IAE* record) {
                                                  if (self) self->OnAiEvent(state, record);
                                                });
  isMainRunning = true;
}

// The team's own list is tried first. An id it does not hold, or one whose pawn is gone, is looked
// up in the zone, which is not split by team.
CharacterPawn* AiSimulatorMain::GetPawn(eTeamSideType teamTag, int32_t pawnId) const {
  for (const auto& [id, pawn] : TeamOf(teamTag).pawns)
    if (id == pawnId && pawn) return pawn.Get();
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone ? zone->FindPawn(pawnId) : nullptr;
}

// Falls back to the data manager in the same way, and returns null when neither knows the id.
std::shared_ptr<cBasePawnData> AiSimulatorMain::GetPawnData(eTeamSideType teamTag, int32_t pawnId) const {
  for (const auto& [id, data] : TeamOf(teamTag).datas)
    if (id == pawnId) return data;
  std::shared_ptr<cBasePawnData> found;
  if (DataManager* dm = DataManager::inst()) dm->TryGetPawnData(pawnId, found);
  return found;
}

// Returns a copy, so a caller can remove characters while walking through it.
std::vector<int32_t> AiSimulatorMain::TeamPawnIds(eTeamSideType teamTag) const {
  std::vector<int32_t> ids;
  for (const auto& [id, pawn] : TeamOf(teamTag).pawns) ids.push_back(id);
  return ids;
}

void AiSimulatorMain::OnAiEvent(eAiEventState state, const AiArenaLib::IAE* record) {
  // Handled before the null test, so the end of a battle counts even when it comes without a
  // record.
  if (state == eAiEventState::End) {
    isMainRunning = false;
    return;
  }
  if (!record) return;
  const eTeamSideType own = record->TeamSide;
  // Targets are looked up on the opposing side first; the fallback in GetPawn and GetPawnData
  // still finds a target by id outside that team.
  const eTeamSideType other = OtherTeam(own);
  switch (state) {
    case eAiEventState::Sight:
      if (const auto* e = As<AiArenaLib::AESight>(record)) {
        CharacterPawn* actor = GetPawn(own, e->ActorId);
        CharacterPawn* target = GetPawn(other, e->TargetActorId);
        if (actor && target) actor->SetInteractionTarget(target);
      }
      break;
    case eAiEventState::TargetChase:
      // Records without movement are skipped. The facing is the angle in the x/z plane, turned
      // from radians to degrees by 57.29578: a forward of (1, 0, 0) gives 0 and (0, 0, 1) gives
      // 90.
      if (const auto* e = As<AiArenaLib::AETargetChase>(record); e && e->IsMove)
        if (auto data = GetPawnData(own, e->ActorId))
          data->SetPawnPosition(eNetMoveType::NONE, ToVector(e->Position),
                                std::atan2(e->Forward.z, e->Forward.x) * 57.29578f, e->MoveSpeed, {});
      break;
    case eAiEventState::SkillCasting:
      if (const auto* e = As<AiArenaLib::AESkillCasting>(record)) {
        const auto caster = GetPawnData(own, e->ActorId);
        const auto target = GetPawnData(other, e->TargetActorId);
        // Both ends must be known, since the event carries the pawn ids taken from their data.
        if (caster && target)
          if (EventManager* bus = EventManager::inst())
            bus->OnBattleCastingSkillEvent(caster->PawnId(), e->SkillIdx, static_cast<int16_t>(e->SkillLv),
                                           ToVector(e->StartPos), e->StartDir, ToVector(e->EndPos), e->EndDir, 1, 1,
                                           1, target->PawnId());
      }
      break;
    case eAiEventState::SkillCast:
      // The battle's cast is converted to the form of a server notice first, so the data manager
      // handles it like one received from the network.
      if (const auto* e = As<AiArenaLib::AESkillCast>(record))
        if (DataManager* dm = DataManager::inst()) dm->RecvPkt_NtfyCastSkill(*ArenaCastNotice(e->CastInfo));
      break;
    case eAiEventState::Appear:
      if (const auto* e = As<AiArenaLib::AEAppear>(record))
        if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Appear(*e);
      break;
    case eAiEventState::Disappear:
      Disappear(record->ActorId);
      break;
    // States without a case here leave the pawns untouched.
    default:
      break;
  }
}

}  // namespace VORN::Tool
