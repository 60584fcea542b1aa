// The field's high-rate messages: the move list read in place and the
// batched update verified and unpacked, 200 entries each, with the heap
// allocations of one iteration counted.
#include <benchmark/benchmark.h>

#include "bench/messages/MessageBench.h"

#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"

namespace bench_messages_field {

namespace {

using vorn::bench::Allocations;
using vorn::bench::Framed;

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

// Each call makes a new object, so entries do not share positions. Z steps through -40 to -56, and
// the direction stays within 0 to 359: i = 10 gives 370 % 360 = 10.
std::shared_ptr<sNetPositionT> Position(int i) {
  auto p = std::make_shared<sNetPositionT>();
  p->X = 100.0f + static_cast<float>(i);
  p->Y = 2.5f;
  p->Z = -40.0f - static_cast<float>(i % 17);
  p->Direction = static_cast<float>((i * 37) % 360);
  return p;
}

std::vector<uint8_t> MoveList(int n) {
  sNetRecv_NtfyMoveListT r;
  for (int i = 0; i < n; ++i) {
    auto m = std::make_shared<sNetMoveInfoT>();
    m->ActorId = 5000 + i;
    // Even entries carry a character uid and odd ones a table index, never both, so a 200-entry
    // list holds 100 of each kind.
    if (i % 2 == 0) {
      m->CharUid = 900000000000ull + static_cast<uint64_t>(i);
    } else {
      m->TableIdx = 30000 + i;
    }
    m->Pos = Position(i);
    m->Speed = 4.5f;
    m->ActorStateType = VORN::eNetActorStateType::IDLE_MOVE;
    r.List.push_back(m);
  }
  return EncodeToVector(r);
}

// Shared by the bare and the framed benchmark. The payload is a view that owns nothing, so the
// caller has to keep the buffer alive until this returns.
void ReadMoves(benchmark::State& state, std::span<const uint8_t> payload) {
  double sum = 0;
  // Were this read placed after the count is taken, that growth would be charged to the timed
  // loop.
  ReadNtfyMoveList(payload, [&](const MoveValues& m) { sum += m.X; });  // the per-thread copy grows once
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const ListRead r = ReadNtfyMoveList(payload, [&](const MoveValues& m) { sum += m.X + m.Z; });
    benchmark::DoNotOptimize(r.handed);
  }
  benchmark::DoNotOptimize(sum);
  Allocations(state, before);
  state.SetLabel(std::to_string(payload.size()) + " bytes");
}

void BM_VerifyReadNtfyMoveList200(benchmark::State& state) {
  const auto bytes = MoveList(200);
  ReadMoves(state, bytes);
}
BENCHMARK(BM_VerifyReadNtfyMoveList200);

// The same 200 moves as in the benchmark above, read through a Framed payload, so the two times
// show what that placement costs. framed has to outlive the span it gives out.
void BM_VerifyReadNtfyMoveList200InFrame(benchmark::State& state) {
  const Framed framed(MoveList(200));
  ReadMoves(state, framed.payload());
}
BENCHMARK(BM_VerifyReadNtfyMoveList200InFrame);

void BM_VerifyReadNtfyDisappearList200InFrame(benchmark::State& state) {
  sNetRecv_NtfyDisappearListT r;
  for (int i = 0; i < 200; ++i) r.DisappearList.push_back(5000 + i);
  const Framed framed(EncodeToVector(r));
  int64_t sum = 0;
  // As in ReadMoves, one read goes ahead of the count. The callback adds to sum by reference and
  // sum is used after the loop, which keeps the reads from being dropped.
  ReadNtfyDisappearList(framed.payload(), [&](int32_t id) { sum += id; });
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    ReadNtfyDisappearList(framed.payload(), [&](int32_t id) { sum += id; });
  }
  benchmark::DoNotOptimize(sum);
  Allocations(state, before);
}
BENCHMARK(BM_VerifyReadNtfyDisappearList200InFrame);

std::shared_ptr<sNetBuffInfoT> Buff(int i) {
  auto b = std::make_shared<sNetBuffInfoT>();
  b->SkillBaseInfo = std::make_shared<sNetSkillBaseT>();
  b->SkillBaseInfo->Idx = 7000 + i;
  b->SkillBaseInfo->Level = 3;
  b->CasterActorId = 5000 + i;
  b->BuffId = i;
  b->AbliltyIdx = 10001;
  b->Value = 12.5f;
  b->RemainTime = 3000;
  b->Hp = 800;
  b->MaxHp = 1000;
  return b;
}

std::shared_ptr<sNetCastingSkillInfoT> Casting(int i) {
  auto c = std::make_shared<sNetCastingSkillInfoT>();
  c->CastActorId = 5000 + i;
  c->TableIdx = 30000 + i;
  c->SkillIdx = 7000 + i % 9;
  c->SkillLevel = 2;
  c->StartPos = Position(i);
  // The end point is the position of the next index, so a cast with i = 4 starts at X 104 and ends
  // at X 105.
  c->EndPos = Position(i + 1);
  c->ComboNo = 1;
  c->ComboUseCnt = 1;
  c->TargetActorId = 4001;
  return c;
}

// A fight's mix: moves, HP and SP updates, buffs, casts and their outcomes.
std::vector<uint8_t> PacketInfo(int n) {
  sNetRecv_NtfyPacketInfoT r;
  for (int i = 0; i < n; ++i) {
    auto e = std::make_shared<sNetPacketInfoT>();
    // The six kinds take turns, so 200 entries make 33 full rounds and two more: 34 moves, 34 HP
    // updates and 33 of each other kind.
    switch (i % 6) {
      case 0: {
        // RecvPid names the kind and the matching member holds its data. The two have to be set
        // together, here and in the cases below, while the members of the other kinds stay unset.
        e->RecvPid = VORN::eNetPacketInfoType::MOVE;
        e->Move = std::make_shared<sNetMoveInfoT>();
        e->Move->ActorId = 5000 + i;
        e->Move->TableIdx = 30000 + i;
        e->Move->Pos = Position(i);
        e->Move->Speed = 4.5f;
        break;
      }
      case 1: {
        e->RecvPid = VORN::eNetPacketInfoType::UPDATE_HP;
        e->UpdateHp = std::make_shared<sNetUpdateHpInfoT>();
        e->UpdateHp->ActorId = 5000 + i;
        // With 200 entries the highest index to reach this case is 199, which gives 501, so the HP
        // stays above zero and below MaxHp.
        e->UpdateHp->Hp = 700 - i;
        e->UpdateHp->MaxHp = 1000;
        break;
      }
      case 2: {
        e->RecvPid = VORN::eNetPacketInfoType::UPDATE_SP;
        e->UpdateSp = std::make_shared<sNetUpdateSpInfoT>();
        e->UpdateSp->ActorId = 5000 + i;
        e->UpdateSp->Sp = 40;
        e->UpdateSp->MaxSp = 100;
        break;
      }
      case 3: {
        e->RecvPid = VORN::eNetPacketInfoType::UPDATE_BUFF;
        e->UpdateBuff = std::make_shared<sNetUpdateBuffInfoT>();
        e->UpdateBuff->ActorId = 5000 + i;
        e->UpdateBuff->BuffInfoList = {Buff(i)};
        // The first index to get here is 3, so i - 1 stays positive: entry 9 adds buff 9 and
        // removes buff 8.
        e->UpdateBuff->DelBuffList = {i - 1};
        break;
      }
      case 4: {
        e->RecvPid = VORN::eNetPacketInfoType::CASTING_SKILL;
        e->CastingSkill = Casting(i);
        break;
      }
      // Remainder 5 is the one value left, so no entry goes out without data.
      default: {
        e->RecvPid = VORN::eNetPacketInfoType::CAST_SKILL;
        e->CastSkill = std::make_shared<sNetCastSkillInfoT>();
        e->CastSkill->CastActorId = 5000 + i;
        e->CastSkill->UseSkill = std::make_shared<sNetUseSkillInfoT>();
        e->CastSkill->UseSkill->Idx = 7000;
        e->CastSkill->UseSkill->Level = 2;
        e->CastSkill->CurrHp = 900;
        e->CastSkill->CurrSp = 30;
        for (int t = 0; t < 2; ++t) {
          auto target = std::make_shared<sNetTargetInfoT>();
          target->ActorId = 4001 + t;
          target->Hp = 500;
          target->MaxHp = 1000;
          target->Damage = 120;
          target->ChangeHp = 120;
          target->AttackResultBitFlag = 8;
          e->CastSkill->TargetActerList.push_back(target);
        }
        break;
      }
    }
    r.List.push_back(e);
  }
  return EncodeToVector(r);
}

// The payload is built ahead of the count but no decode is run there, so whatever a first decode
// sets up is averaged into the figure. Each record is released within its iteration, and that time
// counts.
void BM_VerifyUnpackNtfyPacketInfo200InFrame(benchmark::State& state) {
  const Framed framed(PacketInfo(200));
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    auto rec = Decode<sNetRecv_NtfyPacketInfo>(framed.payload());
    benchmark::DoNotOptimize(rec.get());
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(framed.payload().size()) + " bytes");
}
BENCHMARK(BM_VerifyUnpackNtfyPacketInfo200InFrame);

}  // namespace

}  // namespace bench_messages_field
