/*
 * Tracks a two-guild event: which guild is on which side, its member count, and the families and
 * pawns held for it. The start packet fills both sides, sets the end time and then enrols the
 * pawns DataManager already holds; afterwards AddMember and RemoveMember keep the lists in step as
 * pawns come and go. IsEnded gates the score update and both member calls, so they do nothing
 * before a start packet or after Clear. A pawn reaches its side through its guild uid, then its
 * family uid, then its pawn id.
 */
#include "state/models/cGvGEventData.h"

#include <utility>

#include "messages/c2s/Event_records.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

constexpr int32_t kGvGEventDefaultSeconds = 600;

// Overwrites a side completely, including the families left from an earlier event, so a second
// start packet needs no Clear before it. A missing name becomes empty text.
void GvGEventTeam(cGvGEventData::cData& team, uint64_t uid, const std::optional<std::string>& name, int32_t mark,
                  int32_t count) {
  team.Uid = uid;
  team.Name = name.value_or("");
  team.Mark = mark;
  team.MemberCount = count;
  team.MemberInfos.Clear();
}

}  // namespace

// ---- One guild ---------------------------------------------------------------------

void cGvGEventData::cData::AddMembers(const std::shared_ptr<cBasePawnData>& pawn) {
  if (!pawn) return;
  // A family already listed gains the pawn under its existing record, so Num and FamilyName stay
  // as the first pawn set them.
  if (auto* member = MemberInfos.Find(pawn->FamilyUid()); member && *member) {
    // Absent, or a different pawn object under that id: this one stands.
    (*member)->Members.Set(pawn->PawnId(), std::weak_ptr<cBasePawnData>(pawn));
    return;
  }
  auto member = std::make_shared<cMemberInfo>();
  // Counted before the insertion below: the first family gets 1, the second 2.
  member->Num = MemberInfos.Count() + 1;
  member->FamilyUid = pawn->FamilyUid();
  member->FamilyName = pawn->GetName();
  member->Members.Add(pawn->PawnId(), std::weak_ptr<cBasePawnData>(pawn));
  MemberInfos.Set(pawn->FamilyUid(), std::move(member));
}

void cGvGEventData::cData::RemoveMembers(const cBasePawnData& pawn) {
  auto* member = MemberInfos.Find(pawn.FamilyUid());
  if (!member || !*member) return;
  (*member)->Members.Remove(pawn.PawnId());
  // A family lives as long as it has pawn entries. Count sees entries, not living pawns, so one
  // whose weak pointer has expired still holds the family until it is removed by id.
  if ((*member)->Members.Count() == 0) MemberInfos.Remove(pawn.FamilyUid());
}

void cGvGEventData::cData::Clear() {
  Uid = 0;
  Name.clear();
  Mark = 0;
  MemberCount = 0;
  MemberInfos.Clear();
}

// ---- The event -----------------------------------------------------------------------

void cGvGEventData::Set(const NetPacket::C2S::sNetRecv_NtfyEventGvGStartT& recvPkt) {
  GvGEventTeam(Blue, recvPkt.GuildUid1, recvPkt.GuildName1, recvPkt.GuildMark1, recvPkt.GuildMemberCount1);
  GvGEventTeam(Red, recvPkt.GuildUid2, recvPkt.GuildName2, recvPkt.GuildMark2, recvPkt.GuildMemberCount2);
  const auto* values = TableManager::systemValueTable();
  const int32_t seconds = values ? values->TryGetInt32("GVG_EVENT_END_TIME", kGvGEventDefaultSeconds)
                                 : kGvGEventDefaultSeconds;
  // Falls 600 seconds after the packet is handled when the system value is absent.
  EndTime = runtime::DateTime::UtcNow().AddSeconds(static_cast<double>(seconds));
  IsEnded = false;

  // Uids and IsEnded are already set here, so without a DataManager the event still runs, with
  // empty member lists.
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const uint64_t ownGuild = dm->GuildData().Uid();
  cData* own = ownGuild == Blue.Uid ? &Blue : ownGuild == Red.Uid ? &Red : nullptr;
  // The player's own pawns are placed by the guild uid in DataManager, not by one read from each
  // pawn.
  if (own)
    for (const auto& pawn : dm->UserPawnDatas())
      if (pawn && !pawn->IsCharacterEmpty()) own->AddMembers(pawn);
  // Pawns still waiting to appear are enrolled too. One present in both collections ends up as a
  // single entry, since AddMembers stores by pawn id.
  for (const auto* pawns : {&dm->OtherPawnDatas(), &dm->WaitAppearOtherPawnDatas()})
    for (const auto& [id, pawn] : *pawns)
      if (pawn)
        if (cData* team = TeamOf(pawn->GuildUid())) team->AddMembers(pawn);
}

void cGvGEventData::Set(const NetPacket::C2S::sNetRecv_NtfyEventGvGScoreT& recvPkt) {
  if (IsEnded) return;
  (Blue.Uid == recvPkt.GuildUid ? Blue : Red).MemberCount = recvPkt.GuildMemberCount;
}

void cGvGEventData::AddMember(const std::shared_ptr<cBasePawnData>& pawn, bool isEvent) {
  if (IsEnded || !pawn) return;
  cData* team = TeamOf(pawn->GuildUid());
  if (!team) return;
  team->AddMembers(pawn);
  // Raised after the list has changed, so a handler that reads the team already finds the pawn in
  // it.
  if (isEvent)
    if (auto* bus = EventManager::inst())
      bus->OnGvgUpdateAddPawnEvent(pawn->GuildUid(), pawn->FamilyUid(), pawn->PawnId());
}

void cGvGEventData::RemoveMember(const std::shared_ptr<cBasePawnData>& pawn, bool isEvent) {
  if (IsEnded || !pawn) return;
  // The pawn must still carry the guild uid it was added under, or its team is not found and its
  // entry stays.
  cData* team = TeamOf(pawn->GuildUid());
  if (!team) return;
  team->RemoveMembers(*pawn);
  if (isEvent)
    if (auto* bus = EventManager::inst())
      bus->OnGvgUpdateRemovePawnEvent(pawn->GuildUid(), pawn->FamilyUid(), pawn->PawnId());
}

void cGvGEventData::Clear() {
  Blue.Clear();
  Red.Clear();
  IsEnded = true;
}

// After Clear both Uids are 0, so a guild uid of 0 would match Blue; AddMember and RemoveMember
// test IsEnded before they come here.
cGvGEventData::cData* cGvGEventData::TeamOf(uint64_t guildUid) {
  if (Blue.Uid == guildUid) return &Blue;
  if (Red.Uid == guildUid) return &Red;
  return nullptr;
}

}  // namespace VORN
