// The road from the barrack into the world: the barrack summary, the owned
// heroes, the hero team, the enter-world snapshot, the tutorial flags and the
// requests that follow the first world-scene load.
#include <algorithm>

#include "framework/MyDebug.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/QuestTalkHistory.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/FieldRecords_records.h"
#include "shell/EventManager.h"
#include "messages/c2s/Quest_records.h"
#include "messages/c2wb/BookmarkText.h"
#include "messages/c2wb/Player_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/DeckRecords_records.h"
#include "messages/common/FamilyRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/Utils.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cCostumeData.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"

namespace VORN {

using namespace NetPacket::C2S;
using NetPacket::BaseHttpClient;

// The leader's slot: 1 when it is the second slot's hero, 2 for the third,
// else 0.
void DataManager::SetLeaderSlotFromSlots(uint64_t leader, uint64_t slot2, uint64_t slot3) {
  // The first slot isn't passed in because it is the fallback: a leader found in neither of the
  // other slots gives index 0. The second slot is tested first, so a leader of 0 with an empty
  // second slot gives 1.
  _leaderUid = leader;
  leaderSlotIndex = leader == slot2 ? 1 : leader == slot3 ? 2 : 0;
}

// Ids are given in slot order, and the slot numbered 1 in the packets is index 0 in userPawnDatas.
void DataManager::BindSlots(uint64_t slot1, uint64_t slot2, uint64_t slot3) {
  const uint64_t ids[3] = {slot1, slot2, slot3};
  for (int i = 0; i < 3; ++i) userPawnDatas[i]->SetBindingCharacter(ids[i]);
}

// --- Barrack summary ---------------------------------------------------------

void DataManager::SendBarrackInfo(OnResultType onResult) {
  // Only one completion is held, so a second request made before the reply replaces the first
  // caller's.
  _onBarrackInfoResult = std::move(onResult);
  NetworkManager::inst().SendBarrackInfo([](std::shared_ptr<sNetRecv_BarrackInfoT> reply) {
    if (auto* self = DataManager::inst(); self && reply) self->RecvPkt_BarrackInfo(*reply);
  });
}

void DataManager::RecvPkt_BarrackInfo(const sNetRecv_BarrackInfoT& r) {
  // NOT_FOUND_FAMILY and GOTO_DRESSROOM are accepted along with SUCCESS, so the summary is stored
  // for them too. The completion still gets the raw result and can tell the three apart.
  const bool accepted = r.Result == eNetResultType::SUCCESS || r.Result == eNetResultType::NOT_FOUND_FAMILY ||
                        r.Result == eNetResultType::GOTO_DRESSROOM;
  if (!accepted) {
    MyDebug::LogErrorFormat("ConnectToGameServer RecvPkt_BarrackInfo ({0})", {EnumNameeNetResultType(r.Result)});
  } else {
    _isRecvBarrackInfo = true;
    // Arms SendPkt_OnlyTheFirst again, so the batch goes out once more after each accepted
    // summary.
    _initOnlyTheFirstPkt = false;
    _familyData->userUid = r.UserUid;
    NoteSignedInFamily(r.UserUid);
    _familyData->name = r.FamilyName.value_or("");
    _familyData->level = r.FamilyLevel;
    _familyData->exp = r.FamilyExp;
    SetServerCurrencyCount(eNetCurrencyType::VIS_CHARGED, r.Vis);
    _lastCityMapIndex = r.LastVillageIdx;
    _leaderUid = r.LeaderCharUid;
    // Unlike SetLeaderSlotFromSlots, a leader of 0 picks the second slot here. With leader 0 and
    // heroes 10, 20 and 30 this gives 1, where the helper would give 0.
    leaderSlotIndex = r.LeaderCharUid == 0 || r.LeaderCharUid == r.Slot2CharUid ? 1
                       : r.LeaderCharUid == r.Slot3CharUid                      ? 2
                                                                                : 0;
    BindSlots(r.Slot1CharUid, r.Slot2CharUid, r.Slot3CharUid);
    userPawnDatas[0]->SetBarrackDeadCheck(r.Slot1IsDead);
    userPawnDatas[1]->SetBarrackDeadCheck(r.Slot2IsDead);
    userPawnDatas[2]->SetBarrackDeadCheck(r.Slot3IsDead);
    _bossData->SetupServerStartTimestamp(r.ServerStartTimestamp);
  }
  // Taken out first: the completion may ask for the next summary.
  auto done = std::move(_onBarrackInfoResult);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly before
  // the completion runs.
  _onBarrackInfoResult = nullptr;
  // Runs for refused results as well, so the caller learns of a failure.
  if (done) done(r.Result);
}

void DataManager::RecvtPkt_FamilyCreate(const sNetRecv_FamilyCreateT& r) {
  _familyData->name = r.FamilyName.value_or("");
}

void DataManager::RecvPkt_NtfyCharacterList(const sNetRecv_NtfyCharacterListT& pkt) {
  for (const auto& entry : pkt.CharList) {
    // An empty entry is logged and skipped, and the heroes after it are still created.
    if (!entry) {
      MyDebug::LogError("RecvPkt_NtfyCharacterList : Have not Data");
      continue;
    }
    // The hero's costumes first: its data reads them when it is made.
    _costumeData->GetTotalCostumeList(*entry);
    cCharacterData::Create(_haveCharacterDatas, haveCharacterIndexs, *entry);
  }
}

// --- Hero selection ----------------------------------------------------------

void DataManager::SendPkt_CharacterSelect(OnResultType onResult, NetworkManager* network) {
  // A caller may supply its own connection; otherwise the shared one is used.
  NetworkManager& nm = network ? *network : NetworkManager::inst();
  // The leader's id is read through leaderSlotIndex, not from _leaderUid, so the index has to be
  // right before this is called.
  nm.SendCharacterSelect(userPawnDatas[leaderSlotIndex]->CharUid(), userPawnDatas[0]->CharUid(),
                         userPawnDatas[1]->CharUid(), userPawnDatas[2]->CharUid(),
                         [onResult = std::move(onResult)](std::shared_ptr<sNetRecv_CharacterSelectT> reply) {
                           // The completion is held by the lambda, not by the manager. If the
                           // manager is gone or the reply is null, it isn't called.
                           if (auto* self = DataManager::inst(); self && reply)
                             self->RecvtPkt_CharacterSelect(*reply, onResult);
                         });
}

void DataManager::RecvtPkt_CharacterSelect(const sNetRecv_CharacterSelectT& r, const OnResultType& onResult) {
  // A refused selection leaves the leader and the slots as they were.
  if (r.Result != eNetResultType::SUCCESS) {
    MyDebug::LogErrorFormat("RecvtPkt_CharacterSelect ({0})", {EnumNameeNetResultType(r.Result)});
  } else {
    SetLeaderSlotFromSlots(r.LeaderCharUid, r.Slot2CharUid, r.Slot3CharUid);
    BindSlots(r.Slot1CharUid, r.Slot2CharUid, r.Slot3CharUid);
  }
  if (onResult) onResult(r.Result);
}

// --- Team changes -------------------------------------------------------------

void DataManager::SendPkt_GvgCharacterChange(uint64_t charUid, std::function<void(bool)> onResult) {
  NetPacket::NetList<std::shared_ptr<NetPacket::sNetCharacterChangeInfoT>> changes;
  // Keeps a copy of the requested ids for the reply handler, because the change list itself is
  // moved into the request.
  std::array<uint64_t, 3> uids{};
  for (int16_t slot = 0; slot < 3; ++slot) {
    auto info = std::make_shared<NetPacket::sNetCharacterChangeInfoT>();
    info->Slot = slot;
    // Only the leader's slot gets the hero and the other two are sent as 0. With leaderSlotIndex 1
    // and hero 70 the request is 0, 70, 0, and on success the reply handler empties slots 0 and 2.
    info->DcharUid = slot == leaderSlotIndex ? charUid : 0;
    uids[static_cast<size_t>(slot)] = info->DcharUid;
    changes.push_back(std::move(info));
  }
  NetworkManager::inst().SendCharacterChange(
      std::move(changes), [uids, onResult = std::move(onResult)](std::shared_ptr<sNetRecv_CharacterChangeT> reply) {
        auto* self = DataManager::inst();
        if (!self || !reply) return;
        const bool ok = reply->Result == eNetResultType::SUCCESS;
        // On failure the error is shown and the team stays untouched; the completion then gets
        // false.
        if (!ok) {
          Utils::OpenErrorMsg(reply->Result);
          MyDebug::LogError("RecvtPkt_CharacterChange (DEFAULT)");
        } else {
          self->SetupRecvPkt_TeamReorganization(uids, *reply);
        }
        if (onResult) onResult(ok);
      });
}

void DataManager::SetupRecvPkt_TeamReorganization(const std::array<uint64_t, 3>& charUids,
                                                  const sNetRecv_CharacterChangeT& reply) {
  // There may be no zone. Pawns are then left alone, but the slot data is still updated.
  auto* zone = CurZoneWorld();
  for (int32_t slot = 0; slot < 3; ++slot) {
    // This first pass handles the slots requested as 0: the pawn leaves the map and fresh data
    // takes the place of the old. It runs before any hero from the reply is seated, so the second
    // pass starts from slots already emptied.
    if (charUids[static_cast<size_t>(slot)] != 0) continue;
    if (zone) zone->DisappearMyPawn(slot);
    userPawnDatas[static_cast<size_t>(slot)] = std::make_shared<cUserPawnData>();
  }
  for (const auto& change : reply.Char) {
    // The slot comes from the server and is used as an index into three entries, so anything
    // outside 0 to 2 is skipped.
    if (!change || !change->DetailInfo || change->Slot < 0 || change->Slot > 2) continue;
    const auto& detail = *change->DetailInfo;
    const int32_t slot = change->Slot;
    auto& data = userPawnDatas[static_cast<size_t>(slot)];
    // The reply's detail isn't enough to seat a hero; it must also be among the owned ones. If
    // not, this slot keeps what it had and the others go on.
    const auto hero = GetHaveCharacterData(detail.CharUid);
    if (!hero) {
      MyDebug::LogErrorFormat("SetupRecvPkt_TeamReorganization : Not find _haveCharacterDatas : charUid = {0}",
                              {detail.CharUid});
      continue;
    }
    // The same hero stays on the map as it is.
    if (data->PawnId() != 0 && data->TableIndex() == hero->TableIndex()) continue;
    // A different hero stands in this slot, so its pawn is removed before SeatHero puts the new
    // one there.
    if (data->PawnId() != 0 && zone) zone->DisappearMyPawn(slot);
    data->RefreshPassive();
    SeatHero(slot, hero, detail);
  }
  // The leader is set after the slots are filled, and this and the refresh also run when some
  // entries were skipped.
  SetLeaderUidProperty(reply.LeaderCharUid);
  AfterTeamChange();
}

namespace {
// The latest pet change: only it waits on, so waits never pile up.
uint64_t petChangeSerial = 0;
}  // namespace

// A coroutine that updates the pet data before its first wait, then checks once per frame for the
// leader's pawn and finally swaps the pet's pawn. Members are used directly only before the first
// wait; after that the manager is fetched anew, since it may be gone.
engine::Routine DataManager::PetChange(int64_t petIndex) {
  // The server has equipped the pet: the model takes it at once, only its
  // pawn waits for the leader's, however long (a map still loading).
  _petData->SetEquipPetIndex(petIndex);
  RefreshUserPassive();
  // Each call takes the next serial, and a waiting call ends once its own is no longer the latest:
  // if change 4 is waiting when change 5 starts, 4 stops at its next check and only 5 places a
  // pawn.
  const uint64_t change = ++petChangeSerial;
  // Remembered so that a wait that outlives a change of account doesn't place this pet for the new
  // family.
  const uint64_t family = _familyData->userUid;
  IStatePlayerPawn* leader = nullptr;
  while (true) {
    auto* self = DataManager::inst();
    if (!self) co_return;
    // A later change has the last word; another family signed in has its own pet.
    if (change != petChangeSerial || self->_familyData->userUid != family) co_return;
    auto* zone = self->CurZoneWorld();
    // Looked up again each frame, because both the zone and the leader may change while waiting.
    leader = zone ? zone->LeaderPawn() : nullptr;
    if (leader) break;
    co_await engine::NextFrame{};
  }
  // Nothing is awaited between leaving the loop and the last call, so the manager and the leader
  // just found are still valid here.
  auto* self = DataManager::inst();
  // The old pet's pawn goes first, so the family doesn't have two at once.
  self->DisappearPetPawn(self->_familyData->userUid);
  self->AppearPetPawn(self->_familyData->userUid, petIndex, leader);
}

// --- Enter-world snapshot ----------------------------------------------------

void DataManager::SetupRecvPkt_CharacterInit(const sNetRecv_CharacterInitT& p) {
  // The family id is set first because later steps, such as the pet and tutorial requests, compare
  // against it to notice a change of account.
  _familyData->userUid = p.UserUid;
  NoteSignedInFamily(p.UserUid);
  _familyData->name = p.FamilyName.value_or("");
  _familyData->initDetailInfo = false;

  _guildData->SetUid(p.GuildUid);
  _guildData->SetName(p.GuildName.value_or(""));
  _guildData->SetupMarkIdx(p.GuildMark);
  // Diplomacy requests are asked for even without a guild, but the diplomacy list only when the
  // guild id isn't 0.
  _guildData->SendHttp_GuildDiplomacyRequestList(nullptr);
  if (p.GuildUid != 0) _guildData->SendHttp_GuildDiplomacyList(nullptr, false);

  for (const auto& deck : p.DeckInfos) ApplySlotDeck(deck);

  // A terrain index without a table row leaves the current map information unchanged.
  if (const auto map = detail::Row(TableManager::mapBasicTable(), p.TerrainIdx)) UpdateMapInfos(*map);

  for (const auto& currency : p.CurrencyInfoList)
    if (currency) SetServerCurrencyCount(currency->CurrencyType, currency->CurrencyValue);

  _familyData->abilityPoint = p.FamilyAbilityPoint;
  _familyData->abilityPresetNum = p.FamilyAbilityPresetNum;
  // Emptied first so that presets from an earlier snapshot don't linger among the new ones.
  _familyData->abilityPresetInfos.Clear();
  for (const auto& preset : p.FamilyAbilityInfoList)
    if (preset) _familyData->SetFamilyAbilityInfo(preset);
  // Runs once after the point, the preset number and all presets are in, since the stat is worked
  // out from them together.
  _familyData->UpdateAbilityStat();

  if (!p.CashLockerInfos.empty()) {
    // The alarm is raised whenever the locker list isn't empty, even if each entry in it was
    // already waiting.
    ShowRunMainPanelMenuAlarm(ePanelBtnType::CASHSHOP);
    // An entry already waiting keeps its record.
    for (const auto& locker : p.CashLockerInfos)
      if (locker && !_cashItems.ContainsKey(locker->LockerUid)) _cashItems.Add(locker->LockerUid, locker);
  }

  _inventoryData->Setup(p.MaxInventory);
  _baronData->Apply(p.BaronInfo);

  // Leader and slots are set before the hero details below, which find their slot by the ids bound
  // here.
  SetLeaderSlotFromSlots(p.LeaderCharUid, p.Slot2CharUid, p.Slot3CharUid);
  BindSlots(p.Slot1CharUid, p.Slot2CharUid, p.Slot3CharUid);
  _quickSlotData->Initialize();

  for (const auto& detail : p.Char) {
    if (!detail) continue;
    // A detail goes to the slot holding the same hero id: with 11, 12 and 13 bound, the detail of
    // 12 is applied to index 1. A hero in none of the slots is passed over.
    for (int32_t slot = 0; slot < 3; ++slot)
      if (userPawnDatas[slot]->CharUid() == detail->CharUid) userPawnDatas[slot]->Apply(slot, *detail);
  }
  // Set only after the details have been applied, so code that waits for this flag finds the team
  // filled in.
  isCharacterInitComplete = true;

  // A formation already known keeps its entry.
  auto& formations = _formationData->FormationInfos();
  for (const auto& formation : p.FormationInfos)
    if (formation && !formations.ContainsKey(formation->FormationIdx)) formations.Add(formation->FormationIdx, formation);

  // Without arena information the earlier daily numbers stay.
  if (p.Arenainfo) {
    _arenaData->EarnArenaPointDaily = p.Arenainfo->DailyPoint;
    _arenaData->FesoCount = p.Arenainfo->DailyFesoCnt;
    _arenaData->SetRematchingCnt(p.Arenainfo->DailyRematchCnt);
  }
  _bossData->ClearFieldBossList();
  if (p.AutoExtractInfo)
    _inventoryData->SetLoginAutoExtractData(*p.AutoExtractInfo);
}

// --- Tutorial flags ----------------------------------------------------------

void DataManager::SendPkt_TutorialData() {
  // With no family signed in there is no record to ask for. A successful reply is made up and sent
  // through the normal handler, so the flags count as loaded and no retry is started.
  if (_familyData->userUid == 0) {
    NetPacket::C2WB::sNetRecv_TutorialListT none;
    none.ResultType = eNetResultType::SUCCESS;
    none.Data = {0};
    RecvHttp_TutorialList(none);
    return;
  }
  // The id is copied because the reply may arrive after another family has signed in.
  const uint64_t family = _familyData->userUid;
  NetworkManager::inst().Http().SendTutorialList([family](const BaseHttpClient::PPResult& result) {
    auto* self = DataManager::inst();
    // A record asked for before a sign-in of another family is not its record.
    if (!self || self->_familyData->userUid != family) return;
    const auto reply = result.Get<NetPacket::C2WB::sNetRecv_TutorialListT>();
    if (reply) {
      self->RecvHttp_TutorialList(*reply);
    } else {
      // A reply that can't be read is treated like a failed one and asked for again later.
      self->RetryTutorialList();
    }
  });
}

void DataManager::RecvHttp_TutorialList(const NetPacket::C2WB::sNetRecv_TutorialListT& reply) {
  // A refused reply leaves the local flags alone and schedules another try, so steps done
  // meanwhile aren't lost.
  if (reply.ResultType != eNetResultType::SUCCESS) {
    Utils::OpenErrorMsg(reply.ResultType);
    RetryTutorialList();
    return;
  }
  _tutorialListAttempts = 0;
  // Must be read before the flag is set just below. Only the first record to arrive is merged with
  // local steps; a later one simply replaces the state.
  const bool merging = !_isInitTutorialData;
  // A copy is needed because SetValue overwrites the local flags that the merge compares with.
  const Utility::BitFlag local = _tutorialState;
  _isInitTutorialData = true;
  _tutorialState.SetValue(reply.Data.Items());
  if (merging && !_tutorialUnreported.empty()) {
    // What was done here before the record came goes over it; a step the
    // server already holds is neither sent nor reported again.
    std::vector<Types::eTutorialSaveType> changed;
    for (const Types::eTutorialSaveType type : _tutorialUnreported) {
      const int n = static_cast<int>(type);
      // Say a step was finished here: if the server's flag is off, it is switched on and kept for
      // sending; if it is already on, the two agree and the step is dropped.
      if (_tutorialState.Is(n) == local.Is(n)) continue;
      _tutorialState.SetFlag(n, local.Is(n));
      if (std::find(changed.begin(), changed.end(), type) == changed.end()) changed.push_back(type);
    }
    // Steps the server already knew fall out of the list, and a send follows only if something is
    // left.
    _tutorialUnreported = std::move(changed);
    if (!_tutorialUnreported.empty()) SendTutorialState();
  }
  // The tutorials a quest opens are this account's: the tables built them
  // at start-up from whatever progress the client held then, another
  // account's after a return to the start scene.
  TableManager::SetTurorialRequiredData();
}

void DataManager::RetryTutorialList() {
  // Once a record has been accepted there is nothing to retry.
  if (_isInitTutorialData) return;
  // Until the flags are in no tutorial is offered: ask again, less and less often.
  const float delay = std::min(kTutorialListRetryMaxSeconds, static_cast<float>(1 << std::min(_tutorialListAttempts, 6)));
  // Raised after the delay is computed, so the waits run 1, 2, 4 and so on. The exponent stops at
  // 6, which caps the wait at 64 seconds, or sooner if kTutorialListRetryMaxSeconds is lower.
  ++_tutorialListAttempts;
  // The state is tested again when the delay ends, since a record may have arrived in between.
  UpdateManager::OnDelayCall(std::string("DataManager.TutorialList"), delay, [] {
    if (DataManager* dm = DataManager::inst(); dm && !dm->_isInitTutorialData) dm->SendPkt_TutorialData();
  });
}

// --- First-request batch -----------------------------------------------------

void DataManager::SendPkt_OnlyTheFirst() {
  // Repeated calls do nothing until RecvPkt_BarrackInfo clears the flag. It is set before the
  // first request goes out, so a call made from within one of them can't start the batch twice.
  if (_initOnlyTheFirstPkt) return;
  _initOnlyTheFirstPkt = true;
  auto& nm = NetworkManager::inst();
  _auctionData->SendPkt_SellItemList(false);
  nm.SendQuestTalkHistory([](std::shared_ptr<sNetRecv_QuestTalkHistoryT> reply) {
    if (auto* self = DataManager::inst(); self && reply) self->RecvPkt_QuestTalkHistory(*reply);
  });
  // The list type is captured with each request and handed to the reply handler, which uses it to
  // choose the list to fill.
  for (const auto type : {eNetBookMarkType::COLLECTION_ITEM, eNetBookMarkType::CRAFT}) {
    nm.Http().SendBookMarkList(type, [type](const BaseHttpClient::PPResult& result) {
      auto* self = DataManager::inst();
      const auto reply = result.Get<NetPacket::C2WB::sNetRecv_BookMarkListT>();
      if (self && reply) self->RecvHttp_BookMarkList(type, *reply);
    });
  }
  nm.SendPioneerList([](std::shared_ptr<sNetRecv_PioneerListT> reply) {
    if (auto* self = DataManager::inst(); self && reply) self->RecvPkt_PioneerList(*reply);
  });
  nm.SendTimeChargeTicketList([](std::shared_ptr<sNetRecv_TimeChargeTicketListT> reply) {
    if (auto* self = DataManager::inst(); self && reply) self->_inventoryData->SetupTimeChargeTicketList(*reply);
  });
}

void DataManager::RecvPkt_QuestTalkHistory(const sNetRecv_QuestTalkHistoryT& reply) {
  auto& history = _questDatas->SelectTalkHistoryDatas();
  // The reply replaces the history, so asking again doesn't double the answers.
  history.Clear();
  // One entry at a time so that a second entry of a quest adds to its list;
  // quests keep the reply's order.
  for (const auto& entry : reply.History) {
    if (!entry) continue;
    const std::shared_ptr<NetPacket::sNetQuestTalkHistoryT> one[1] = {entry};
    for (auto& [quest, answers] : ReadTalkHistory(one)) {
      // With entries for quest 5 (answer 1), quest 7 and quest 5 again (answer 2), quest 5 ends up
      // with 1 and 2 and still comes before quest 7.
      if (auto* kept = history.Find(quest)) {
        kept->insert(kept->end(), answers.begin(), answers.end());
      } else {
        history.Add(quest, std::move(answers));
      }
    }
  }
}

void DataManager::RecvHttp_BookMarkList(eNetBookMarkType type, const NetPacket::C2WB::sNetRecv_BookMarkListT& reply) {
  auto numbers = NetPacket::C2WB::ReadBookmarkText(reply.Data);
  // Text that can't be read keeps the bookmarks already held instead of emptying them.
  if (!numbers) return;
  if (type == eNetBookMarkType::COLLECTION_ITEM) _collectionData->ItemBookmarkIdxs() = std::move(*numbers);
  else if (type == eNetBookMarkType::CRAFT) _craftBookMarkIdxs = std::move(*numbers);
}

void DataManager::RecvPkt_PioneerList(const sNetRecv_PioneerListT& reply) {
  for (const auto& entry : reply.List)
    if (entry) _pioneerData->SetData(entry->Idx, entry->Step, false);
  // The total is updated once after all the steps are stored, and the team's battle power is
  // refreshed last so that it can take the new total in.
  _pioneerData->UpdateTotalStat();
  RefreshTeamBattlePower(false);
}

}  // namespace VORN
