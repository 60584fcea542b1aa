// Golden buffers of the guild battle's ping push and bracket reply, mutated
// by the input; whatever passes the verifier is applied as the client
// applies it: the ping to the battle model (whose event an open map takes),
// the bracket to the rules every place of the popup draws with. A ping slot
// outside the map's six is never stored, and no place reads past the
// bracket.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/Log.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/Codec.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "messages/common/TableRegistry.h"
#include "rx/MainThreadScheduler.h"
#include "state/DataManager.h"
#include "state/models/cGuildBattleData.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"

namespace {

using namespace VORN;
namespace C2S = NetPacket::C2S;
namespace C2WB = NetPacket::C2WB;

void ApplyPing(std::span<const uint8_t> bytes) {
  const auto ping = NetPacket::Decode<C2S::sNetRecv_NtfyGuildBattlePing>(bytes);
  if (!ping) return;
  auto& game = DataManager::inst()->GuildBattleData().InGameInfo();
  game.NtfyGuildBattlePing(*ping);
  for (const auto& [slot, at] : game.PingInfo()) {
    (void)at;
    if (slot < 0 || slot >= cGuildBattleData::cInGameInfo::PingCount) __builtin_trap();
  }
  (void)game.FindPingCoolTime(ping->Idx);
}

void ApplyBracket(std::span<const uint8_t> bytes) {
  const auto bracket = NetPacket::Decode<C2WB::sNetRecv_GuildBattleTournamentList>(bytes);
  if (!bracket) return;
  const std::vector<std::shared_ptr<NetPacket::sNetGuildBattleTournamentInfoT>> list(bracket->List.begin(),
                                                                                     bracket->List.end());
  const std::vector<uint64_t> guilds = guild_battle::TournamentGuilds(list);
  if (guilds.size() != static_cast<size_t>(guild_battle::kTournamentNodes)) __builtin_trap();
  const runtime::DateTime end(2026, 3, 4, 12, 30, 0);
  for (int32_t node = 0; node < guild_battle::kTournamentNodes; ++node) {
    const int32_t parent = guild_battle::TournamentParent(node);
    if (parent < 0 || parent > node) __builtin_trap();
    const auto marks = guild_battle::TournamentBoxMarks(guilds, node, true);
    if (marks.win && marks.lose) __builtin_trap();
    (void)guild_battle::TournamentStageFinished(&end, node % 5, end.AddDays(node));
  }
}

const char* const kPing = "VORN.NetPacket.C2S.sNetRecv_NtfyGuildBattlePing";
const char* const kBracket = "VORN.NetPacket.C2WB.sNetRecv_GuildBattleTournamentList";

const NetPacket::Samples::TableInfo* InfoOf(const char* name) {
  for (const auto& t : NetPacket::Samples::AllTables())
    if (std::strcmp(t.fullName, name) == 0) return &t;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    NetPacket::SetDecodeLogSink([](std::string_view) {});
    engine::Log::SetEnabled(false);
    DataManager::inst()->Initialize(nullptr);
    return true;
  }();
  (void)ready;
  if (size < 2) return 0;
  rx::MainThreadScheduler::Instance().Reset();
  const bool ping = (data[0] & 1) == 0;
  const auto* info = InfoOf(ping ? kPing : kBracket);
  if (!info) __builtin_trap();
  std::vector<uint8_t> golden = info->packSample(data[1]);
  // The rest of the input mutates the golden buffer: (position, xor) pairs.
  for (size_t i = 2; i + 2 < size; i += 3) {
    if (golden.empty()) break;
    const size_t at = (static_cast<size_t>(data[i]) << 8 | data[i + 1]) % golden.size();
    golden[at] ^= data[i + 2];
  }
  const auto apply = ping ? &ApplyPing : &ApplyBracket;
  apply(golden);
  apply(std::span<const uint8_t>(data + 2, size - 2));
  return 0;
}
