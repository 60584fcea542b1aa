#pragma once
// The guild-versus-guild field event: a blue and a red guild with their
// member counts, the families of each whose heroes are in view, and the
// event's end. The network layer only logs the event's pushes for now, so
// the model offers its operations to whatever feeds it; DataManager keeps it
// for the life of the process and never resets it.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"

namespace VORN {

class cBasePawnData;

namespace NetPacket::C2S {
struct sNetRecv_NtfyEventGvGStartT;
struct sNetRecv_NtfyEventGvGScoreT;
}  // namespace NetPacket::C2S

class cGvGEventData {
 public:
  // One family in view.
  class cMemberInfo {
   public:
    // 1 + the number of families the team held when this one came; never
    // renumbered.
    int32_t Num = 0;
    uint64_t FamilyUid = 0;
    std::string FamilyName;
    // By pawn id; the pawn data belongs to DataManager and reads as none
    // once it dropped it.
    runtime::Dictionary<int32_t, std::weak_ptr<cBasePawnData>> Members;
  };

  // One guild.
  class cData {
   public:
    uint64_t Uid = 0;
    std::string Name;
    int32_t Mark = 0;  // packed guild mark
    int32_t MemberCount = 0;
    runtime::Dictionary<uint64_t, std::shared_ptr<cMemberInfo>> MemberInfos;

    void AddMembers(const std::shared_ptr<cBasePawnData>& pawn);
    void RemoveMembers(const cBasePawnData& pawn);
    void Clear();
  };

  cData Blue;
  cData Red;
  runtime::DateTime EndTime;  // UTC; held for readers, it ends nothing itself
  bool IsEnded = true;

  void Set(const NetPacket::C2S::sNetRecv_NtfyEventGvGStartT& recvPkt);
  void Set(const NetPacket::C2S::sNetRecv_NtfyEventGvGScoreT& recvPkt);
  // `isEvent` raises GUILD_BATTLE_UPDATE_ADD_PAWN / _REMOVE_PAWN.
  void AddMember(const std::shared_ptr<cBasePawnData>& pawn, bool isEvent);
  void RemoveMember(const std::shared_ptr<cBasePawnData>& pawn, bool isEvent);
  void Clear();

 private:
  // The team of the guild: Blue first, none for neither.
  cData* TeamOf(uint64_t guildUid);
};

}  // namespace VORN
