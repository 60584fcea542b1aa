// The arena server's history reply as it arrives: the outer buffer, the
// stored battles inside it, their decks and their Brotli round reports are
// all another player's bytes. Whatever decodes becomes battle reports whose
// texts and contribution window are built; nothing may crash, no round may
// decode past its cap, and no entry that fails may become a report.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/Log.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/models/cArenaData.h"

namespace {

using namespace VORN;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    NetPacket::SetDecodeLogSink([](std::string_view) {});
    engine::Log::SetEnabled(false);
    auto* dm = DataManager::inst();
    dm->Initialize(nullptr);
    for (uint64_t uid : {11u, 12u}) {
      auto hero = cCharacterData::New();
      hero->SetUid(uid);
      hero->SetTableIndex(1000 + static_cast<int64_t>(uid));
      dm->HaveCharacterDatas().Set(uid, hero);
    }
    return true;
  }();
  (void)ready;
  const auto reply = NetPacket::Decode<NetPacket::C2ARS::sNetRecv_ArenaHistory>(std::span<const uint8_t>(data, size));
  if (!reply) return 0;
  cArenaData& arena = DataManager::inst()->ArenaData();
  arena.ApplyHistory(*reply);
  if (arena.BattleReports.size() > reply->Historys.size()) __builtin_trap();
  for (const auto& report : arena.BattleReports) {
    if (!report || !report->GetHistoryData()) __builtin_trap();
    (void)report->PlayTimeString();
    arena.OpenBattleReportWindow(*report->GetHistoryData());
  }
  return 0;
}
