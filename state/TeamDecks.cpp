// The hero team between the screens and the map: saved decks, the deck
// exchange that swaps the three heroes and the pet, what every team change
// refreshes, the party model's view of its members in sight and the guild's
// diplomacy lists.
#include "framework/MyDebug.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/DeckRecords_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/cOtherPawnData.h"
#include "state/models/cGuildBattleData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillAbilityTable.h"

namespace VORN {

using NetPacket::C2S::sNetRecv_DeckExchangeT;

// --- Saved decks ---------------------------------------------------------------

void DataManager::ApplySlotDeck(int32_t slot, const NetPacket::sNetDeckSaveInfoT& deck) {
  // The held record is rewritten in place, so whoever shares the pointer sees the new deck. Its
  // name is left as it was.
  if (auto* held = _teamFreeSetList.Find(slot); held && *held) {
    auto& d = **held;
    d.Slot = deck.Slot;
    d.PetIndex = deck.PetIndex;
    d.LeaderSlot = deck.LeaderSlot;
    d.FormationIndex = deck.FormationIndex;
    d.CharInfo = deck.CharInfo;
    return;
  }
  auto fresh = std::make_shared<NetPacket::sNetDeckInfoT>();
  fresh->Slot = deck.Slot;
  fresh->PetIndex = deck.PetIndex;
  fresh->LeaderSlot = deck.LeaderSlot;
  fresh->FormationIndex = deck.FormationIndex;
  fresh->CharInfo = deck.CharInfo;
  // Only a slot without a record gets the default name; slot 2, for example, asks for
  // UI_TEAMSETTING_PRESET_NAME_02.
  fresh->Name = TableManager::GetLocalizeString(runtime::Format("UI_TEAMSETTING_PRESET_NAME_0{0}", {slot}));
  _teamFreeSetList.Set(slot, std::move(fresh));
}

// This record brings a name, so the held one is overwritten too. A null deck changes nothing.
void DataManager::ApplySlotDeck(const std::shared_ptr<NetPacket::sNetDeckInfoT>& deck) {
  if (!deck) return;
  const int32_t slot = deck->Slot;
  if (auto* held = _teamFreeSetList.Find(slot); held && *held) {
    auto& d = **held;
    d.Slot = deck->Slot;
    d.PetIndex = deck->PetIndex;
    d.Name = deck->Name;
    d.LeaderSlot = deck->LeaderSlot;
    d.FormationIndex = deck->FormationIndex;
    d.CharInfo = deck->CharInfo;
    return;
  }
  // The caller's record itself is stored, not a copy, so later rewrites in place reach the
  // caller's pointer as well.
  _teamFreeSetList.Set(slot, deck);
}

// --- Team changes --------------------------------------------------------------

void DataManager::SeatHero(int32_t slot, const std::shared_ptr<cCharacterData>& hero,
                           const NetPacket::sNetCharacterDetailInfoT& detail) {
  auto& data = userPawnDatas[static_cast<size_t>(slot)];
  // The hero's getters answer the table's default look when none is worn. Looks, uid and details
  // are all set before AppearMyPawn, which comes last so that the pawn appears from filled data.
  data->SetWeaponCostumeIndex(hero->WeaponCostumeIndex());
  data->SetClothesCostumeIndex(hero->ClothesCostumeIndex());
  data->SetBindingCharacter(detail.CharUid);
  data->Apply(slot, detail);
  data->AppearMyPawn(false);
}

void DataManager::AfterTeamChange() {
  // Guild battle and party take the new heroes before the events go out, so a listener that reads
  // them finds the new team.
  _guildBattleData->RefreshUserPawnData();
  std::vector<std::shared_ptr<cBasePawnData>> slots(userPawnDatas.begin(), userPawnDatas.end());
  _partyData->RefreshMembers(_familyData->userUid, slots);
  if (auto* bus = EventManager::inst()) {
    bus->OnCallEvent(eEventType::COMMON_CHARACTER_CHANGE);
    bus->OnUserChangeLeaderEvent(leaderSlotIndex, _leaderUid);
  }
  HpDangerousEmergency(false);
}

// The parameters are taken by value because a coroutine can outlive its caller's arguments: reply
// is still read for the pet after the heroes are seated.
engine::Routine DataManager::SetupRecvPkt_ExChangeTeam(std::array<uint64_t, 3> charUids, int32_t leaderSlot,
                                                       std::shared_ptr<const sNetRecv_DeckExchangeT> reply) {
  auto* self = DataManager::inst();
  if (!self || !reply) co_return;
  auto* zone = self->CurZoneWorld();
  const auto& infos = reply->CharInfos;
  size_t next = 0;
  for (int32_t slot = 0; slot < 3; ++slot) {
    // The old pawn goes before its data is replaced. This runs for every slot, so one that ends up
    // empty loses its former hero too.
    if (zone) zone->DisappearMyPawn(slot);
    self->userPawnDatas[static_cast<size_t>(slot)] = std::make_shared<cUserPawnData>();
    if (charUids[static_cast<size_t>(slot)] == 0) continue;
    // The reply's heroes fill the non-empty slots in order, not by slot number.
    if (next >= infos.size()) {
      MyDebug::LogErrorFormat(" Over Count : exChangeCount({0}) < exChangeInfo_.CharInfos.Count({1})",
                              {static_cast<int64_t>(next), static_cast<int64_t>(infos.size())});
      continue;
    }
    // With charUids {11, 0, 33} and two infos, slot 0 takes the first, slot 1 stays empty and slot
    // 2 takes the second. A null info uses up its turn and leaves its slot empty.
    const auto& info = infos[next++];
    if (!info) continue;
    // The hero is looked up by the uid in the reply; charUids only told whether the slot is
    // filled.
    if (const auto hero = self->GetHaveCharacterData(info->CharUid)) {
      self->SeatHero(slot, hero, *info);
    } else {
      MyDebug::LogErrorFormat(" Not find _haveCharacterDatas : charUid = {0}", {info->CharUid});
    }
  }
  // Both leader fields must be set before AfterTeamChange, which sends them in the leader event.
  self->leaderSlotIndex = leaderSlot;
  self->_leaderUid = reply->LeaderUid;
  if (zone) zone->RefreshGroupCameraTarget();
  self->AfterTeamChange();
  co_await self->PetChange(reply->PetIndex);
}

}  // namespace VORN
