// The NPCs of the patch tables: the client state's NPC data of the current
// map, the pawns created near the leader on entry and streamed as it moves.
#include <memory>
#include <string>

#include "engine/Time.h"

#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

constexpr int64_t kFirstDevNpc = 13;
constexpr int64_t kLastDevNpc = 16;
constexpr float kNpcRentSeconds = 10.0f;

// The leader's slot data position; none without it.
std::optional<engine::Vector3> LeaderDataPosition(const DataManager& dm) {
  const int32_t slot = dm.LeaderSlotIndex();
  if (slot < 0 || slot >= 3) return std::nullopt;
  const auto& data = dm.UserPawnDatas()[static_cast<size_t>(slot)];
  // An empty slot holds data without a character.
  if (!data || data->IsCharacterEmpty()) return std::nullopt;
  return data->Position();
}

// One creation at a time; a rent that never answers is given up after a
// while, and the next pass tries again while the NPC is near.
engine::Routine CreateOneNpc(ZoneWorld& world, std::shared_ptr<cNonPlayerPawnData> data) {
  auto done = std::make_shared<bool>(false);
  ZonePawnOps::Get().CreateNpcPawn(world, data, [done] { *done = true; });
  const float deadline = engine::Time::time() + kNpcRentSeconds;
  const engine::WaitUntil waited{[done, deadline] { return *done || engine::Time::time() >= deadline; }};
  co_await waited;
  if (!*done) MyDebug::LogError(runtime::Format("CreateNpcPawnAsync : no answer for NPC {0}", {data->PawnId()}));
}

}  // namespace

int32_t ZoneWorld::NpcPawnId(int64_t npcSpawnIndex) {
  // Truncated to 32 bits, then negated in unsigned arithmetic: INT_MIN stays.
  const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(npcSpawnIndex));
  return static_cast<int32_t>(0u - low);
}

void ZoneWorld::RefreshNpcDatas() {
  if (_corUpdateNpcPawn) StopRoutine(_corUpdateNpcPawn);
  _corUpdateNpcPawn = {};
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const auto* list = TableManager::npcAppearDataDic().Find(dm->curMapIndex());
  if (!list || !*list) return;
  MyDebug::Log(runtime::Format("!!! RefreshNpc({0}) : Count = {1}", {gameObject()->name(), (*list)->size()}));
  dm->ClearNpcPawnDatas();
  const bool dev = ZonePawnOps::Get().IsDevNpcCreate(*this);
  std::vector<std::pair<int32_t, int64_t>> colliding;
  for (const TableManager::sNpcData& npc : **list) {
    if (npc.npcIndex >= kFirstDevNpc && npc.npcIndex <= kLastDevNpc && !dev) continue;
    const int32_t id = NpcPawnId(npc.npcSpawnIndex);
    if (dm->NpcPawnDatas().ContainsKey(id)) colliding.emplace_back(id, npc.npcSpawnIndex);
    dm->AddNpcPawn(id, npc.npcIndex, npc.npcPos, npc.npcDirection);
  }
  // The first of a colliding id stays (spawn indexes equal in their low 32 bits).
  if (!colliding.empty()) {
    std::string names;
    for (const auto& [id, spawn] : colliding) names += " " + std::to_string(spawn) + "->" + std::to_string(id);
    MyDebug::LogError("RefreshNpc : NPC spawn indexes sharing a pawn id, the first kept:" + names);
  }
}

engine::Routine ZoneWorld::CreateNpcPawnAsync() {
  engine::Ref<ZoneWorld> self(this);
  DataManager* dm = DataManager::inst();
  if (!dm) co_return;
  // The pass walks a snapshot: a creation may not change the data under it.
  std::vector<std::shared_ptr<cNonPlayerPawnData>> datas;
  for (const auto& [id, data] : dm->NpcPawnDatas()) datas.push_back(data);
  for (const auto& data : datas) {
    if (!self) co_return;
    const std::optional<engine::Vector3> leader = LeaderDataPosition(*dm);
    if (!leader || Arvelin::Extensions::SqrDistanceToXZ(data->Position(), *leader) > kNpcEntrySqrDistance) continue;
    if (GetNpcPawn(data->PawnId())) continue;
    co_await CreateOneNpc(*this, data);
  }
}

void ZoneWorld::StartAppearNpcPawnAsync() {
  DataManager* dm = DataManager::inst();
  MyDebug::Log(runtime::Format("!!! StartAppearNpcPawnAsync({0}) : NpcPawnDatas.Count = {1}",
                               {gameObject()->name(), dm ? dm->NpcPawnDatas().Count() : 0}));
  if (_corUpdateNpcPawn) StopRoutine(_corUpdateNpcPawn);
  _corUpdateNpcPawn = StartRoutine(AppearNpcPawnAsync());
}

size_t ZoneWorld::StreamNpcs(std::span<const std::shared_ptr<cNonPlayerPawnData>> datas, size_t from) {
  DataManager* dm = DataManager::inst();
  if (!dm) return datas.size();
  for (size_t at = from; at < datas.size(); ++at) {
    const cNonPlayerPawnData& data = *datas[at];
    // Read again for each: the leader walks while pawns are made.
    const std::optional<engine::Vector3> leader = LeaderDataPosition(*dm);
    if (!leader) continue;
    if (Arvelin::Extensions::SqrDistanceToXZ(data.Position(), *leader) > kNpcStreamSqrDistance) {
      if (GetNpcPawn(data.PawnId())) DisappearNpcPawn(data.PawnId());
      continue;
    }
    if (!GetNpcPawn(data.PawnId())) return at;
  }
  return datas.size();
}

engine::Routine ZoneWorld::AppearNpcPawnAsync() {
  DataManager* dm = DataManager::inst();
  if (!dm) co_return;
  MyDebug::Log(runtime::Format("!!! AppearNpcPawnAsync({0}) Start : NpcPawnDatas.Count = {1}",
                               {gameObject()->name(), dm->NpcPawnDatas().Count()}));
  std::vector<std::shared_ptr<cNonPlayerPawnData>> datas;
  for (;;) {
    if (dm->NpcPawnDatas().Count() == 0) {
      MyDebug::Log(runtime::Format("!!! AppearNpcPawnAsync({0}) End : NpcPawnDatas.Count = {1}",
                                   {gameObject()->name(), dm->NpcPawnDatas().Count()}));
      co_return;
    }
    datas.clear();
    for (const auto& [id, data] : dm->NpcPawnDatas()) datas.push_back(data);
    for (size_t at = 0; (at = StreamNpcs(datas, at)) < datas.size(); ++at) co_await CreateOneNpc(*this, datas[at]);
    co_await engine::WaitForSeconds{kNpcStreamSeconds};
  }
}

}  // namespace VORN
