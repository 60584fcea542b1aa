// The guild-battle pushes as NetworkManager hands them over: each goes to
// the model operation of the same name.
#include <memory>

#include "messages/c2s/GuildActivity_records.h"
#include "net/handlers/PushSeams.h"
#include "state/DataManager.h"
#include "state/models/cGuildBattleData.h"

namespace VORN {

namespace {

namespace GbC2S = NetPacket::C2S;

// Fetches the model afresh for each push instead of keeping a pointer, so nothing here depends on
// when DataManager comes or goes. Without an instance it returns null, and the handlers then drop
// the push.
cGuildBattleData* GuildBattleModel() {
  auto* dm = DataManager::inst();
  return dm ? &dm->GuildBattleData() : nullptr;
}

// Holds no state of its own: each handler finds the model, passes the record on within the same
// call and returns. Nothing is queued, so a push that finds no model has no later effect.
class GuildBattlePushSeam final : public INetPushGuildbattle {
 public:
  void OnNtfyGuildBattleStart(const GbC2S::sNetRecv_NtfyGuildBattleStartT& pkt) override {
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattleStart(pkt);
  }
  void OnNtfyGuildBattleInfo(const GbC2S::sNetRecv_NtfyGuildBattleInfoT& pkt) override {
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattleInfo(pkt);
  }
  // Kill counts and kill lines count only on the battle map.
  void OnNtfyGuildBattleMemberInfoUpdate(const GbC2S::sNetRecv_NtfyGuildBattleMemberInfoUpdateT& pkt) override {
    // The zone test needs DataManager itself, so this handler bypasses GuildBattleModel. A push
    // that arrives in another zone is dropped, not stored for later.
    auto* dm = DataManager::inst();
    if (dm && dm->IsCurZoneGvg()) dm->GuildBattleData().NtfyGuildBattleMemberInfoUpdate(pkt);
  }
  void OnNtfyGuildBattleKillUser(const GbC2S::sNetRecv_NtfyGuildBattleKillUserT& pkt) override {
    auto* dm = DataManager::inst();
    if (dm && dm->IsCurZoneGvg()) dm->GuildBattleData().NtfyGuildBattleKillUser(pkt);
  }
  void OnNtfyGuildBattlePing(const GbC2S::sNetRecv_NtfyGuildBattlePingT& pkt) override {
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattlePing(pkt);
  }
  void OnNtfyGuildBattleAttackedMessage(const GbC2S::sNetRecv_NtfyGuildBattleAttackedMessageT& pkt) override {
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattleAttackedMessage(pkt);
  }
  void OnNtfyGuildBattleResult(const GbC2S::sNetRecv_NtfyGuildBattleResultT& pkt) override {
    // The model takes the result as a shared pointer, while pkt is only borrowed from the caller.
    // The copy gives the model an object that can outlive this call.
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattleResult(std::make_shared<GbC2S::sNetRecv_NtfyGuildBattleResultT>(pkt));
  }
  void OnNtfyGuildBattleDestroyedMessage(const GbC2S::sNetRecv_NtfyGuildBattleDestroyedMessageT& pkt) override {
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattleDestroyedMessage(pkt);
  }
  void OnNtfyGuildBattleUserLeave(const GbC2S::sNetRecv_NtfyGuildBattleUserLeaveT& pkt) override {
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattleUserLeave(pkt);
  }
  void OnNtfyGuildBattleEnd(const GbC2S::sNetRecv_NtfyGuildBattleEndT& pkt) override {
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattleEnd(pkt);
  }
  void OnNtfyGuildBattleUsedDeckList(const GbC2S::sNetRecv_NtfyGuildBattleUsedDeckListT& pkt) override {
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattleUsedDeckList(pkt);
  }
  void OnNtfyGuildBattleCreatedMessage(const GbC2S::sNetRecv_NtfyGuildBattleCreatedMessageT& pkt) override {
    if (auto* m = GuildBattleModel()) m->NtfyGuildBattleCreatedMessage(pkt);
  }
};

}  // namespace

// The seam is built on the first call and lives until the program exits. Callers get a reference
// to that one object and must not delete it.
INetPushGuildbattle& cGuildBattleData::PushSeam() {
  static GuildBattlePushSeam seam;
  return seam;
}

}  // namespace VORN
