// Sequences of the field pushes the pawns in sight follow (appear, move,
// disappear, casting, cast, buff and HP), each a golden buffer mutated by
// the input; whatever passes the verifier goes to its handler. Actor ids are
// folded into a small range so that the registries meet. Nothing may crash,
// and every registry stays within its bound after every push.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Skill_records.h"
#include "messages/common/Codec.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "messages/common/TableRegistry.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"

namespace {

using namespace VORN;
namespace C2S = NetPacket::C2S;
using TM = TableManager;

// Folded actor ids run from 0 to 47: few enough that later pushes hit actors from earlier ones,
// yet more than the registry bounds of 6 set below, so those bounds can be reached.
constexpr int32_t kIds = 48;
// Must equal _limitOtherPawnCount in the settings JSON in SetUp, as CheckBounds measures the other
// pawns against it.
constexpr int32_t kLimit = 2;

// Clears first so that just the rows passed in remain in the table.
template <class T>
void Rows(T* table, std::string_view json) {
  engine::TextAsset text("fuzz", std::vector<uint8_t>(json.begin(), json.end()));
  table->Clear();
  table->Parse(&text);
}

// Stands in for the field: no user pawns, and a sight range of 1e9, far beyond ordinary positions,
// so that distance seldom keeps a pawn out.
struct Zone final : IStateZoneWorld {
  std::span<IStatePlayerPawn* const> UserPawns() override { return {}; }
  void SetEquipBackCostume(uint64_t) override {}
  float pcSightRange() override { return 1e9f; }
};
// Hands out a pointer to its own member, so the zone lives exactly as long as the world does.
struct World final : IStateWorld {
  Zone zone;
  IStateZoneWorld* curZoneWorld() override { return &zone; }
  void ClearAutoMoveDestination() override {}
};

// Table indexes are folded to 0 to 3 later, and the rows here cover part of that range: monsters 1
// and 2, skill 1, abilities 1 to 3. Pushes therefore name both existing and missing rows.
void SetUp() {
  Rows(TM::monsterBasicTable(), R"([{"MONSTER_INDEX":1,"MONSTER_TYPE":0},{"MONSTER_INDEX":2,"MONSTER_TYPE":2}])");
  Rows(TM::skillBasicTable(), R"([{"SKILL_INDEX":1,"COOL_TIME":1000}])");
  Rows(TM::skillLevelTable(), R"([{"SKILL_INDEX":1,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":1}])");
  Rows(TM::skillAbilityValueTable(), R"([{"SKILL_ABILITYVALUE_INDEX":1,"SKILL_ABILITY_INDEX":1}])");
  Rows(TM::skillAbilityTable(), R"([{"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"DMG","ABILITY_RANGE_TYPE":"TARGET"},
    {"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE":"HEAL"},{"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE":"STUN"}])");
  TM::CreateEnumDictionary();
  // The pawn limit is switched on and kept at 2, so that a few appear pushes are enough to exceed
  // it.
  SystemSettingDocument::SetInst(SystemSettingDocument::Parse(
      R"({"_useLimitOtherPawn":true,"_limitOtherPawnCount":2,"_appearPacketDelayTime":0.1,"_appearPacketMaxAmount":4})"));
}

// The cast to unsigned comes first because % on a negative id would give a negative result. An id
// of -1 becomes 4294967295 and folds to 15.
int32_t Fold(int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) % kIds); }
// Same trick for 64-bit table indexes: -1 folds to 3, and 0 stays 0, an index none of the rows
// above use.
int64_t FoldIndex(int64_t v) { return static_cast<int64_t>(static_cast<uint64_t>(v) % 4); }

// Changes the record in place, so it has to run before the handler sees it. Absent parts are left
// absent.
void FoldActor(NetPacket::sNetActorInfoT& a) {
  if (a.ActorBaseInfo) {
    a.ActorBaseInfo->ActorId = Fold(a.ActorBaseInfo->ActorId);
    a.ActorBaseInfo->TableIdx = FoldIndex(a.ActorBaseInfo->TableIdx);
    // The type is turned into a single bit, one of 1, 2, 4 or 8, so that mutated values still
    // reach the type branches. A value of 6 gives 6 % 4 = 2 and becomes 4.
    a.ActorBaseInfo->Type = static_cast<eNetActorType>(1u << (static_cast<uint32_t>(a.ActorBaseInfo->Type) % 4));
  }
  // Family ids are folded as well, so that different actors can belong to the same family.
  if (a.FamilyInfo) a.FamilyInfo->Uid %= 8;
  for (auto& b : a.BuffList)
    if (b) b->AbliltyIdx = FoldIndex(b->AbliltyIdx);
}

// Folds targets with the same range as casters, so a cast can hit an actor that an earlier push
// brought in.
void FoldTargets(NetPacket::NetList<std::shared_ptr<NetPacket::sNetTargetInfoT>>& list) {
  for (auto& t : list)
    if (t) t->ActorId = Fold(t->ActorId);
}

// The record is passed on as a mutable reference, which the folds below depend on. Bytes that fail
// to decode change nothing.
template <class Table, class F>
void With(std::span<const uint8_t> bytes, F&& f) {
  if (auto r = NetPacket::Decode<Table>(bytes)) f(*r);
}

struct Kind {
  const char* table;
  void (*apply)(std::span<const uint8_t>);
};

// Selected by position from an input byte, so a new order gives stored inputs another meaning.
// Each entry folds ids before calling its handler; an id passed unfolded would rarely meet the
// registries again.
const Kind kKinds[] = {
    {"VORN.NetPacket.C2S.sNetRecv_NtfyAppear",
     [](auto b) {
       With<C2S::sNetRecv_NtfyAppear>(b, [](auto& r) {
         if (r.ActorInfo) FoldActor(*r.ActorInfo);
         // A push without actor info is not filtered: the handler is called with a null pointer in
         // that case.
         DataManager::inst()->RecvPkt_Appear(r.ActorInfo.get(), r.CastingSkillInfo, false);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyMove",
     [](auto b) {
       // Read in place from the verified buffer, as the push handler does;
       // the id fold goes through the values form.
       NetPacket::C2S::MoveValues m;
       if (NetPacket::C2S::ReadNtfyMove(b, m) != NetPacket::C2S::ReadOutcome::Read) return;
       // Ids and the table index are folded, while position, direction and speed go through as
       // read, including odd float values.
       DataManager::inst()->SetupNtfyPkt_Move(Fold(m.ActorId), m.CharUid % 4, FoldIndex(m.TableIdx), m.MoveType,
                                              engine::Vector3(m.X, m.Y, m.Z), m.Direction, m.Speed,
                                              m.CastingSkillInfo);
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyCharacterCostumeUpdate",
     [](auto b) {
       With<C2S::sNetRecv_NtfyCharacterCostumeUpdate>(b, [](auto& r) {
         r.ActorId = Fold(r.ActorId);
         DataManager::inst()->RecvPkt_CharacterCostumeUpdate(r);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyCharacterItemUpdate",
     [](auto b) {
       With<C2S::sNetRecv_NtfyCharacterItemUpdate>(b, [](auto& r) {
         r.ActorId = Fold(r.ActorId);
         DataManager::inst()->RecvPkt_CharacterItemUpdate(r);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyDisappear",
     [](auto b) {
       With<C2S::sNetRecv_NtfyDisappear>(b, [](auto& r) {
         // The flag is bit 8 of the id before folding, so it varies apart from the folded id: 304
         // and 16 both fold to 16, but 304 sets the flag and 16 does not.
         DataManager::inst()->SetupNtfyPkt_Disappear(Fold(r.ActorId), r.CastingSkillInfo, (r.ActorId & 0x100) != 0);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyCastingSkill",
     [](auto b) {
       With<C2S::sNetRecv_NtfyCastingSkill>(b, [](auto& r) {
         // The handler takes a reference, so a push without the info table has to end here.
         if (!r.CastingSkillInfo) return;
         r.CastingSkillInfo->CastActorId = Fold(r.CastingSkillInfo->CastActorId);
         r.CastingSkillInfo->TargetActorId = Fold(r.CastingSkillInfo->TargetActorId);
         r.CastingSkillInfo->SkillIdx = FoldIndex(r.CastingSkillInfo->SkillIdx);
         DataManager::inst()->RecvPkt_NtfyCastingSkill(*r.CastingSkillInfo);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyCastSkill",
     [](auto b) {
       With<C2S::sNetRecv_NtfyCastSkill>(b, [](auto& r) {
         if (!r.Info) return;
         r.Info->CastActorId = Fold(r.Info->CastActorId);
         // The skill part is optional on its own; a cast without it is still delivered.
         if (r.Info->UseSkill) r.Info->UseSkill->Idx = FoldIndex(r.Info->UseSkill->Idx);
         FoldTargets(r.Info->TargetActerList);
         DataManager::inst()->RecvPkt_NtfyCastSkill(*r.Info);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyUpdateBuff",
     [](auto b) {
       With<C2S::sNetRecv_NtfyUpdateBuff>(b, [](auto& r) {
         if (!r.Info) return;
         r.Info->ActorId = Fold(r.Info->ActorId);
         for (auto& buff : r.Info->BuffInfoList)
           if (buff) buff->AbliltyIdx = FoldIndex(buff->AbliltyIdx);
         DataManager::inst()->SetupNtfyPkt_UpdateBuff(*r.Info);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyUpdateHp",
     [](auto b) {
       With<C2S::sNetRecv_NtfyUpdateHp>(b, [](auto& r) {
         if (!r.Info) return;
         r.Info->ActorId = Fold(r.Info->ActorId);
         DataManager::inst()->SetupNtfyPkt_UpdateHp(*r.Info);
       });
     }},
};

// Null means that no registered table has this name; the caller treats that as fatal.
const NetPacket::Samples::TableInfo* InfoOf(const char* name) {
  for (const auto& t : NetPacket::Samples::AllTables())
    if (std::strcmp(t.fullName, name) == 0) return &t;
  return nullptr;
}

// Compares each registry with the bounds the manager itself reports, so these checks follow the
// values set at startup. The last one uses kLimit and tolerates one pawn more, that is 3.
void CheckBounds(const DataManager& dm) {
  const auto b = dm.InSightBounds();
  if (dm.WaitAppearOtherPawnDatas().Count() > b.waitingMax) __builtin_trap();
  if (dm.DisappearOtherPawnDatas().Count() > b.disappearedMax) __builtin_trap();
  if (dm.DisappearMonsterPawnDatas().Count() > b.disappearedMax) __builtin_trap();
  if (static_cast<int32_t>(dm.AppearReqPawnIds().size()) > b.pendingAppearMax) __builtin_trap();
  if (dm.OtherPawnDatas().Count() > kLimit + 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static because the manager gets its address once, in the setup below, and keeps using it for
  // later inputs.
  static World world;
  static const bool ready = [] {
    NetPacket::SetDecodeLogSink([](std::string_view) {});
    engine::Log::SetEnabled(false);
    SetUp();
    DataManager::inst()->Initialize(nullptr);
    DataManager::inst()->SetServices({&world, nullptr, nullptr});
    // Small bounds let a short input fill a registry and test what happens at the edge.
    DataManager::sInSightBounds bounds;
    bounds.waitingMax = 6;
    bounds.disappearedMax = 6;
    bounds.pendingAppearMax = 6;
    DataManager::inst()->SetInSightBounds(bounds);
    return true;
  }();
  (void)ready;
  auto* dm = DataManager::inst();
  // Done once per input and not per push, so the pushes of one input build on each other's state.
  dm->InitializeData();
  // Each push: kind, sample seed, mutation count n, then n (position, xor) triples.
  size_t at = 0;
  // Fewer than 3 bytes left cannot form a push header and are ignored. Empty input just resets the
  // data.
  while (at + 3 <= size) {
    const Kind& kind = kKinds[data[at] % std::size(kKinds)];
    const uint8_t seed = data[at + 1];
    // At most 7 mutations, so one push uses up to 24 bytes and leaves room for more; a byte of 10
    // means 2 mutations.
    const size_t mutations = data[at + 2] % 8;
    at += 3;
    const auto* info = InfoOf(kind.table);
    if (!info) __builtin_trap();
    std::vector<uint8_t> golden = info->packSample(seed);
    // Moves at along with m, so the next push starts right after the last triple used. If the data
    // runs out, the push is applied with fewer mutations.
    for (size_t m = 0; m < mutations && at + 3 <= size; ++m, at += 3) {
      // Guards the modulo below against a size of 0. The triples then stay unread and are taken as
      // the next push.
      if (golden.empty()) break;
      const size_t pos = (static_cast<size_t>(data[at]) << 8 | data[at + 1]) % golden.size();
      golden[pos] ^= data[at + 2];
    }
    kind.apply(golden);
    // Checked after each push, not at the end, so a bound that is exceeded briefly is still caught
    // at the push that caused it.
    CheckBounds(*dm);
  }
  return 0;
}
