// The client state as the push handlers of the network layer reach it: the
// operations of DataManager and its models behind the network's seams.
#include "state/NetPushState.h"

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/CashLocker_records.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Mail_records.h"
#include "messages/c2s/Mission_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/c2s/Channel_records.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2s/Pet_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/c2s/Skill_records.h"
#include "messages/c2s/FieldReaders.h"
#include "net/chat/ChatLog.h"
#include "net/tcp/NetDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "state/DataManager.h"
#include "state/NetPushEvents.h"
#include "state/NetPushModels.h"
#include "state/cCostumeData.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "state/cOptionData.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "state/models/cGuildBattleData.h"

namespace VORN {

using namespace NetPacket;
using namespace NetPacket::C2S;

namespace {

// Looked up afresh on each use and not cached, because the instance can be absent. Callers test
// the pointer: a void operation then does nothing, and a query returns its empty value.
DataManager* Dm() { return DataManager::inst(); }

// Reads the UI service from NetworkManager at the time of the call, so a UI set after
// RegisterNetPushState is still found. It can be null, and the callers below test it.
INetPushUI* PushUi() { return NetworkManager::inst().PushServices().ui; }

std::string ItemName(int64_t itemIndex) {
  const auto item = detail::Row(TableManager::itemBasicTable(), itemIndex);
  // An index without a row in the item table gives an empty name, so a message built from it still
  // appears, with a gap where the name would be.
  return item ? TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY) : std::string();
}

// Translates the network layer's own menu enum into the panel's button type, so the push handlers
// need not know the panel's enum. A new ePushMenuAlarm value needs a case here.
ePanelBtnType PanelButton(ePushMenuAlarm menu) {
  switch (menu) {
    case ePushMenuAlarm::COLLECTION: return ePanelBtnType::COLLECTION;
    case ePushMenuAlarm::AUCTION: return ePanelBtnType::AUCTION;
    case ePushMenuAlarm::CASHSHOP: return ePanelBtnType::CASHSHOP;
  }
  // Reached by a value without a case above: its alarm then shows on the general menu button and
  // is not lost.
  return ePanelBtnType::MENU;
}

}  // namespace

// ---- The hand-written handlers' operations.

void NetPushState::RecvPkt_Appear(const sNetActorInfoT& actor, std::shared_ptr<sNetCastingSkillInfoT> casting,
                                  bool preferred) {
  // DataManager takes the actor by address, so the pointer refers to the caller's record and is
  // known to be good only during this call.
  if (auto* dm = Dm()) dm->RecvPkt_Appear(&actor, casting, preferred);
}
void NetPushState::SetupNtfyPkt_Disappear(int32_t actorId, std::shared_ptr<sNetCastingSkillInfoT> casting, bool,
                                          bool removeOnlyData) {
  // The unnamed bool belongs to the interface and is not used. Only removeOnlyData is passed on,
  // so take care not to swap the two when calling this.
  if (auto* dm = Dm()) dm->SetupNtfyPkt_Disappear(actorId, casting, removeOnlyData);
}
void NetPushState::SetupNtfyPkt_Move(const MoveValues& m) {
  if (auto* dm = Dm()) {
    // Gathers the three separate coordinates into one Vector3 and spreads the other values out as
    // arguments. The order here must follow DataManager's parameter list, since several are plain
    // numbers that convert silently.
    dm->SetupNtfyPkt_Move(m.ActorId, m.CharUid, m.TableIdx, m.MoveType, engine::Vector3{m.X, m.Y, m.Z}, m.Direction,
                          m.Speed, m.CastingSkillInfo);
  }
}
void NetPushState::SetupNtfyPkt_UpdateHp(const sNetUpdateHpInfoT& info) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_UpdateHp(info);
}
void NetPushState::SetupNtfyPkt_UpdateSp(const sNetUpdateSpInfoT& info) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_UpdateSp(info);
}
void NetPushState::SetupNtfyPkt_UpdateBuff(const sNetUpdateBuffInfoT& info) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_UpdateBuff(info);
}
void NetPushState::SetupNtfy_SummonSuicide(const sNetSummonSuicideInfoT& info) {
  if (auto* dm = Dm()) dm->SetupNtfy_SummonSuicide(info);
}
void NetPushState::RecvPkt_NtfyCastingSkill(const sNetCastingSkillInfoT& info) {
  if (auto* dm = Dm()) dm->RecvPkt_NtfyCastingSkill(info);
}
void NetPushState::RecvPkt_NtfyCastSkill(const sNetCastSkillInfoT& info) {
  if (auto* dm = Dm()) dm->RecvPkt_NtfyCastSkill(info);
}
uint64_t NetPushState::UserPawnCharUid(int32_t actorId) const {
  std::shared_ptr<cUserPawnData> pawn;
  auto* dm = Dm();
  // The tests run from left to right, so the lookup happens only with a DataManager and the pawn
  // is read only when it was found and is not null. Zero therefore means that no such user pawn is
  // known, and callers should not treat it as a real uid.
  return dm && dm->TryGetUserPawnData(actorId, pawn) && pawn ? pawn->CharUid() : 0;
}
void NetPushState::RecvPkt_NtfyCastingSkillStop(eNetResultType result, uint64_t charUid, int32_t actorId,
                                                int64_t skillIdx, int64_t resultValue) {
  if (auto* dm = Dm()) dm->RecvPkt_NtfyCastingSkillStop(result, charUid, actorId, skillIdx, resultValue);
}

std::string NetPushState::FamilyName() const {
  auto* dm = Dm();
  // An empty name, like the zero from the uid and map queries below, can simply mean that the
  // client state does not exist yet.
  return dm ? dm->FamilyName() : std::string();
}
uint64_t NetPushState::FamilyUid() const {
  auto* dm = Dm();
  return dm ? dm->FamilyUid() : 0;
}
int64_t NetPushState::CurMapIndex() const {
  auto* dm = Dm();
  return dm ? dm->curMapIndex() : 0;
}
int32_t NetPushState::ConnectedChannelServerId() const {
  auto* dm = Dm();
  // The channel info can be missing even when DataManager exists, for instance before a channel
  // has been set, so it is tested before ServerId is read. Both cases give 0.
  return dm && dm->ConnetedChannelServerInfo() ? dm->ConnetedChannelServerInfo()->ServerId : 0;
}
bool NetPushState::CheckRunGame() const {
  auto* dm = Dm();
  // False covers both a game that is not running and a client state that does not exist.
  return dm && dm->CheckRunGame;
}
void NetPushState::SetIsNotUseSaveMode(bool value) {
  if (auto* dm = Dm()) dm->IsNotUseSaveMode = value;
}
void NetPushState::SetPossibleMailSendCount(int32_t count) {
  if (auto* dm = Dm()) dm->PossibleMailSendCount = count;
}
void NetPushState::SetIsPauseingToast(bool value) {
  // Goes through SetValue on a wrapper object, unlike the plain assignments above, so that
  // whatever the wrapper does on a change still happens.
  if (auto* dm = Dm()) dm->IsPauseingToast().SetValue(value);
}
bool NetPushState::CheckHaveOptionSetting(int32_t category, int32_t bit) const {
  auto* dm = Dm();
  // The seam passes the category as an int32_t and the cast does no range check, so the caller has
  // to supply a number that eOptionCategory defines. Without a client state the option counts as
  // off.
  return dm && dm->OptionData().CheckHaveOptionSetting(static_cast<eOptionCategory>(category), bit);
}
void NetPushState::ShowRunMainPanelMenuAlarm(ePushMenuAlarm menu) {
  if (auto* dm = Dm()) dm->ShowRunMainPanelMenuAlarm(PanelButton(menu));
}
void NetPushState::ChangeFamilyName(uint64_t userUid, const std::string& oldName, const std::string& newName,
                                    bool isNtfy) {
  if (auto* dm = Dm()) dm->ChangeFamilyName(userUid, oldName, newName, isNtfy);
}

// Keeps not owned apart from a count of zero: a pet with no entry gives nullopt, while an owned
// pet whose OverlapCnt is 0 gives 0. Callers should test the optional before using the number.
std::optional<int32_t> NetPushState::OwnedPetCount(int64_t petIdx) const {
  auto* dm = Dm();
  if (!dm) return std::nullopt;
  const auto* pet = dm->PetData().HavePetDatas().Find(petIdx);
  // Find returns a pointer to the stored smart pointer, so there are two things that can be null:
  // the slot itself and the pet it holds.
  if (!pet || !*pet) return std::nullopt;
  return (*pet)->OverlapCnt();
}
std::vector<int32_t> NetPushState::PetFixationSequences(int64_t petIdx) const {
  std::vector<int32_t> out;
  auto* dm = Dm();
  if (!dm) return out;
  for (const auto& f : dm->PetData().HavePetFixationDatas()) {
    // Collects the sequence of each fixation of this pet, in stored order. With entries (pet 5,
    // sequence 1), (pet 8, sequence 2) and (pet 5, sequence 3), asking for pet 5 gives 1 and 3.
    // Null entries are skipped, and no match gives an empty list.
    if (f && f->index == petIdx) out.push_back(f->sequence);
  }
  return out;
}
void NetPushState::AddPetFixation(const sNetPetConfirmInfoT& info) {
  // Builds a new fixation object from the packet record, so the model shares ownership of its own
  // object and does not hold on to the packet's.
  if (auto* dm = Dm()) dm->PetData().AddPetFixation(std::make_shared<cPetData::cPetFixationData>(info));
}
void NetPushState::ModifyPetData(bool add, int64_t petIdx, int32_t count) {
  if (auto* dm = Dm()) dm->PetData().ModifyPetData(add, petIdx, count);
}

// Returns copies in the network layer's own type, so a handler can go through the list and call
// RemoveMonsterTimeBuff meanwhile without disturbing the dictionary it came from. Changing a
// returned buff changes nothing in DataManager until SetMonsterTimeBuff is called.
std::vector<std::pair<uint64_t, HotTimeBuff>> NetPushState::MonsterTimeBuffs() const {
  std::vector<std::pair<uint64_t, HotTimeBuff>> out;
  auto* dm = Dm();
  if (!dm) return out;
  // The dictionary's walk order: the push handler takes the first match.
  for (const auto& [uid, entry] : dm->MonsterTimeBuffDic) {
    HotTimeBuff b;
    // Copied one by one because the two types keep their maps in different containers.
    // SetMonsterTimeBuff makes the same conversion the other way round, so a field added to one
    // has to be added to the other or it is lost on the round trip.
    for (const int64_t map : entry.TerrainList) b.TerrainList.push_back(map);
    b.StrKey = entry.StrKey;
    b.StartTimeStamp = entry.StartTimeStamp;
    b.EndTimeStamp = entry.EndTimeStamp;
    // The ability is built by position, so the order atlas, icon, name key, value must match the
    // order of the members in the target struct. A swap among the strings would still compile.
    for (const auto& a : entry.AbilityList) b.AbilityList.push_back({a.UIAtlas, a.IconAssetKey, a.NameStrKey, a.Value});
    // The buff is moved because it is not used again in this pass. The uid stays beside it as the
    // key needed to remove or replace the entry.
    out.emplace_back(uid, std::move(b));
  }
  return out;
}
void NetPushState::RemoveMonsterTimeBuff(uint64_t uid) {
  if (auto* dm = Dm()) dm->MonsterTimeBuffDic.Remove(uid);
}
// Takes the buff by value, so the strings can be moved out of the parameter without touching the
// caller's object, unless the caller chose to move it in.
void NetPushState::SetMonsterTimeBuff(uint64_t uid, HotTimeBuff buff) {
  auto* dm = Dm();
  if (!dm) return;
  HotTimeBuffMapList entry;
  for (const int64_t map : buff.TerrainList) entry.TerrainList.Add(map);
  entry.StrKey = std::move(buff.StrKey);
  entry.StartTimeStamp = buff.StartTimeStamp;
  entry.EndTimeStamp = buff.EndTimeStamp;
  // The loop variable is a non-const reference on purpose: with a const one the moves below would
  // quietly turn into copies.
  for (auto& a : buff.AbilityList)
    entry.AbilityList.push_back({std::move(a.UIAtlas), std::move(a.IconAssetKey), std::move(a.NameStrKey), a.Value});
  // The entry is filled completely before it is stored, so the dictionary never holds a half-built
  // buff under this uid.
  dm->MonsterTimeBuffDic.Set(uid, std::move(entry));
}
void NetPushState::BuyPremiumProduct(int64_t productIdx) {
  if (auto* dm = Dm()) dm->BattlePassData().BuyPremiumProduct(productIdx);
}

// ---- The records handed on whole.

void NetPushState::OnNtfyChannelId(const sNetRecv_NtfyChannelIdT& pkt) {
  // This and most handlers that follow pass the record on unchanged. Without a client state the
  // push is dropped without a log line, and unlike the handlers built on netpush::Guarded, no
  // exception is caught here.
  if (auto* dm = Dm()) dm->RecvPkt_NtfyNtfyChannelId(pkt);
}
void NetPushState::OnNtfyUpdateCharExp(const sNetRecv_NtfyUpdateCharExpT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_UpdateCharExp(pkt);
}
void NetPushState::OnNtfyCharLevelUp(const sNetRecv_NtfyCharLevelUpT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_CharLevelUp(pkt);
}
void NetPushState::OnNtfyCharLevelUpToMe(const sNetRecv_NtfyCharLevelUpToMeT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_CharLevelUpToMe(pkt);
}
void NetPushState::OnNtfyCharacterAcquire(const sNetRecv_NtfyCharacterAcquireT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_CharacterAcquire(pkt);
}
void NetPushState::OnNtfyUpdateFamilyExp(const sNetRecv_NtfyUpdateFamilyExpT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_UpdateFamilyExp(pkt);
}
void NetPushState::OnNtfyFamilyLevelUp(const sNetRecv_NtfyFamilyLevelUpT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_FamilyLevelUp(pkt);
}
void NetPushState::OnNtfyUpdateCurrency(const sNetRecv_NtfyUpdateCurrencyT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_UpdateCurrency(pkt);
}
void NetPushState::OnNtfyFieldBossList(const sNetRecv_NtfyFieldBossListT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_FieldBossList(pkt);
}
void NetPushState::OnNtfyFieldBossSpawn(const sNetRecv_NtfyFieldBossSpawnT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_FieldBossSpawn(pkt);
}
void NetPushState::OnNtfyFieldBossDead(const sNetRecv_NtfyFieldBossDeadT& pkt) {
  if (auto* dm = Dm()) dm->SetupNtfyPkt_FieldBossDead(pkt);
}
void NetPushState::OnNtfyChangeStance(const sNetRecv_NtfyChangeStanceT& pkt) {
  // Logged before the DataManager test, so the line appears even when the push is then dropped.
  NetDebug::LogNet(runtime::Format("RecvPkt_NtfyChangeStance : ActorId: {0}, StanceIdx: {1}", {pkt.ActorId, pkt.StanceIdx}));
  if (auto* dm = Dm()) dm->SetupNtfyPkt_ChangeStance(pkt);
}
void NetPushState::OnNtfyApplyOperationAbility(const sNetRecv_NtfyApplyOperationAbilityT& pkt) {
  if (auto* dm = Dm()) dm->RecvPkt_NtfyApplyOperationAbility(pkt);
}
void NetPushState::OnNtfyInfluenceChange(const sNetRecv_NtfyInfluenceChangeT& pkt) {
  if (auto* dm = Dm()) dm->RecvPkt_NtfyInfluenceChange(pkt);
}
void NetPushState::OnNtfyDiePenaltyList(const sNetRecv_NtfyDiePenaltyListT& pkt) {
  // The penalty is an optional part of the record, so it is tested together with DataManager
  // before it is dereferenced. The info push below uses the same Apply, so both forms update the
  // penalty data in the same way.
  if (auto* dm = Dm(); dm && pkt.DiePenalty) dm->PenaltyData().Apply(*pkt.DiePenalty);
}
void NetPushState::OnNtfyDiePenaltyInfo(const sNetRecv_NtfyDiePenaltyInfoT& pkt) {
  if (auto* dm = Dm(); dm && pkt.DiePenalty) dm->PenaltyData().Apply(*pkt.DiePenalty);
}
void NetPushState::OnNtfyInventoryList(const sNetRecv_NtfyInventoryListT& pkt) {
  if (auto* dm = Dm()) dm->inventoryData().SetupNtfyPkt_InventoryList(pkt);
}
// Filters the list and then hands the rest to the same model call as OnNtfyItemModify. The check
// is made only here: a modify push may change the item index under a uid, a create may not.
void NetPushState::OnNtfyItemCreate(const sNetRecv_NtfyItemCreateT& pkt) {
  auto* dm = Dm();
  if (!dm) return;
  // A create never turns a held item into another one.
  std::vector<std::shared_ptr<NetPacket::sNetItemDetailInfoT>> created;
  for (const auto& entry : pkt.List.Items()) {
    // Looks up the bag item with the same uid. An entry that is null or has no ItemBaseInfo gives
    // no held item, so it skips the check below and is passed on as it came.
    const auto held = entry && entry->ItemBaseInfo ? dm->inventoryData().GetInvenItem(entry->ItemBaseInfo->Uid) : nullptr;
    // Refuses only a real clash. If the bag holds item 7 under uid 50, a create of item 9 with uid
    // 50 is refused, while item 7 with uid 50 goes through as an update. Uid 0 is left out of the
    // check. Testing held first also guarantees that entry and ItemBaseInfo are not null here.
    if (held && entry->ItemBaseInfo->Uid != 0 && held->Index() != entry->ItemBaseInfo->Idx) {
      MyDebug::LogErrorFormat("Item create {0} as item {1}: the bag holds item {2} under that uid; refused",
                              {entry->ItemBaseInfo->Uid, entry->ItemBaseInfo->Idx, held->Index()});
      // Only this entry is dropped; the remaining items of the same push are still handled.
      continue;
    }
    created.push_back(entry);
  }
  // One call for the whole push, made even if each entry was refused, in which case the list is
  // empty.
  dm->inventoryData().SetupNtfyPkt_ItemModify(created);
}
void NetPushState::OnNtfyItemModify(const sNetRecv_NtfyItemModifyT& pkt) {
  if (auto* dm = Dm()) dm->inventoryData().SetupNtfyPkt_ItemModify(pkt.List.Items());
}
void NetPushState::OnNtfyItemDelete(const sNetRecv_NtfyItemDeleteT& pkt) {
  auto* dm = Dm();
  if (!dm) return;
  // Each uid is deleted by its own call through DataManager and not through the inventory model,
  // so anything OnDeleteItem does beyond the bag happens once per item.
  for (uint64_t uid : pkt.List) dm->OnDeleteItem(uid);
}
void NetPushState::OnNtfyTimeChargeTicketInfo(const sNetRecv_NtfyTimeChargeTicketInfoT& pkt) {
  // Hands over a raw pointer that may be null when the push has no Info. The packet keeps
  // ownership, so the pointer must not be assumed to outlive the call.
  if (auto* dm = Dm()) dm->inventoryData().SetupNtfyPkt_NtfyTimeChargeTicketInfo(pkt.Info.get());
}
void NetPushState::OnNtfyAutoExtract(const sNetRecv_NtfyAutoExtractT& pkt) {
  if (auto* dm = Dm()) dm->inventoryData().SetupNtfyPkt_ExtractItemModify(pkt);
}
void NetPushState::OnNtfyRandomBoxGuaranteeCountUpdate(const sNetRecv_NtfyRandomBoxGuaranteeCountUpdateT& pkt) {
  if (auto* dm = Dm()) dm->RecvPkt_RandomBoxGuarateeCountUpdate(pkt);
}
void NetPushState::OnNtfyShopTimeSale(const sNetRecv_NtfyShopTimeSaleT& pkt) {
  if (auto* dm = Dm()) dm->SetupRecvPkt_NtfyShopTimeSale(pkt);
}
void NetPushState::OnNtfyShopUserBuyLimitInfo(const sNetRecv_NtfyShopUserBuyLimitInfoT& pkt) {
  if (auto* dm = Dm()) dm->SetupRecvPkt_NtfyBuyLimitList(pkt);
}
void NetPushState::OnNtfyShopUserSemiGachaStepInfo(const sNetRecv_NtfyShopUserSemiGachaStepInfoT& pkt) {
  if (auto* dm = Dm()) dm->SetupRecvPkt_NtfyShopUserSemiGachaStepInfo(pkt);
}
void NetPushState::OnNtfyShopUserStepUpStepInfo(const sNetRecv_NtfyShopUserStepUpStepInfoT& pkt) {
  if (auto* dm = Dm()) dm->SetupRecvPkt_NtfyShopUserStepUpStepInfo(pkt);
}
void NetPushState::OnNtfyShopUserTimeSaleInfo(const sNetRecv_NtfyShopUserTimeSaleInfoT& pkt) {
  if (auto* dm = Dm()) dm->SetupRecvPkt_NtfyShopUserTimeSaleInfo(pkt);
}
void NetPushState::OnNtfyUserRandomboxGuaranteeInfo(const sNetRecv_NtfyUserRandomboxGuaranteeInfoT& pkt) {
  if (auto* dm = Dm()) dm->SetupRecvPkt_NtfyRandomboxGuaranteeList(pkt);
}
void NetPushState::OnNtfyCostumeList(const sNetRecv_NtfyCostumeListT& pkt) {
  if (auto* dm = Dm()) dm->CostumeData().RecvPkt_NftyCostumeList(pkt);
}
void NetPushState::OnNtfyCostumeAdd(const sNetRecv_NtfyCostumeAddT& pkt) {
  if (auto* dm = Dm()) dm->CostumeData().RecvPkt_NftyCostumeAdd(pkt);
}
void NetPushState::OnNtfyPetInfo(const sNetRecv_NtfyPetInfoT& pkt) {
  if (auto* dm = Dm()) dm->PetData().Apply(pkt);
}
void NetPushState::OnNtfyUpdateBaronState(const sNetRecv_NtfyUpdateBaronStateT& pkt) {
  if (auto* dm = Dm()) dm->RecvPkt_NtfyUpdateBaronState(pkt);
}
void NetPushState::OnNtfyBaronHistoryList(const sNetRecv_NtfyBaronHistoryListT& pkt) {
  if (auto* dm = Dm()) dm->RecvPkt_NtfyBaronHistoryList(pkt);
}
// Another player's looks: the pawn in sight wears the costume or item.
void NetPushState::OnNtfyCharacterCostumeUpdate(const sNetRecv_NtfyCharacterCostumeUpdateT& pkt) {
  if (auto* dm = Dm()) dm->RecvPkt_CharacterCostumeUpdate(pkt);
}
void NetPushState::OnNtfyCharacterItemUpdate(const sNetRecv_NtfyCharacterItemUpdateT& pkt) {
  if (auto* dm = Dm()) dm->RecvPkt_CharacterItemUpdate(pkt);
}
void NetPushState::OnNtfyNonInventoryList(const sNetRecv_NtfyNonInventoryListT& pkt) {
  auto* dm = Dm();
  if (!dm) return;
  for (const auto& entry : pkt.List.Items()) {
    if (!entry) continue;
    // An item the inventory has no non-bag entry for is skipped without a log line. The others are
    // overwritten with the count from the packet, so the push carries totals and not differences:
    // a held 30 and a pushed 20 leave 20.
    if (const auto item = dm->inventoryData().GetNonInvenItem(entry->ItemIdx)) item->Apply(entry->ItemIdx, entry->ItemCnt, 0);
  }
}

void NetPushState::OnNtfyMaxInventoryUpdate(const sNetRecv_NtfyMaxInventoryUpdateT& pkt) {
  auto* dm = Dm();
  if (!dm) return;
  // Done before the event below, so listeners that read the capacity in answer to INVENTORY_UPDATE
  // find the new value.
  dm->inventoryData().UpdateInvenMaxCapacity(pkt.RemainCount);
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
  // The message comes last and depends only on the UI service: with no UI the capacity and the
  // event have still been dealt with.
  if (auto* ui = PushUi()) ui->OpenMsg(TableManager::GetLocalizeString("MSG_INVEN_SLOT_EXPANSION_SUCCESS"));
}

void NetPushState::OnNtfyExchangeInfo(const sNetRecv_NtfyExchangeInfoT& pkt) {
  auto* dm = Dm();
  // Both counts must be at least 1, so a push with a zero or negative amount on either side shows
  // no toast and adds no chat line.
  if (!dm || pkt.ItemCnt < 1 || pkt.ExchangeItemCnt < 1) return;
  // The arguments fill the text by position: the item given and its count, then the item received
  // and its count. Swapping the pairs would turn the message round.
  const std::string text = TableManager::GetLocalizeString(
      "MSG_SUCCESS_EXCHANGE_ITEM",
      {ItemName(pkt.ItemIdx), pkt.ItemCnt, ItemName(pkt.ExchangeItemIdx), pkt.ExchangeItemCnt});
  // The same text goes to a toast and to the system chat. The toast needs the UI service, while
  // the chat line is added even without it.
  if (auto* ui = PushUi()) ui->ShowToastRewardMini(text);
  NetworkManager::inst().AddPushChatLine(eChatType::SYSTEM, dm->FamilyName(), text);
}

void NetPushState::OnNtfyFamilyAbilityPointUpdate(const sNetRecv_NtfyFamilyAbilityPointUpdateT& pkt) {
  auto* dm = Dm();
  if (!dm) return;
  dm->SetFamilyAbilityPoint(pkt.FamilyAbilityPoint);
  // Raised after the points are stored, because the event carries no value and listeners have to
  // read the new total from DataManager.
  if (auto* bus = EventManager::inst()) bus->OnUserFamilyAbilityPointUpdateEvent();
}

void NetPushState::OnNtfyUserPetUpdate(const sNetRecv_NtfyUserPetUpdateT& pkt) {
  // Needs no DataManager: the event brings the user and pet along, and nothing is stored in the
  // client state here.
  if (auto* bus = EventManager::inst()) bus->OnOtherPetUpdateEvent(pkt.UserUid, pkt.PetIdx);
}

void NetPushState::OnNtfyAchievementGroupList(const sNetRecv_NtfyAchievementGroupListT& pkt) {
  // The group list, the achievement list and the combined update all end in overloads of
  // AchievementDataUpdate, chosen by the type of the items passed.
  if (auto* dm = Dm(); dm && pkt.List) dm->AchievementDataUpdate(pkt.List->GroupList.Items());
}

void NetPushState::OnNtfyAchievementList(const sNetRecv_NtfyAchievementListT& pkt) {
  if (auto* dm = Dm(); dm && pkt.List) dm->AchievementDataUpdate(pkt.List->AchievementList.Items());
}

void NetPushState::OnNtfyAchievementUpdate(const sNetRecv_NtfyAchievementUpdateT& pkt) {
  auto* dm = Dm();
  if (!dm || !pkt.List) return;
  // Groups and achievements go in together, and the main achievement window is refreshed
  // afterwards so that its points are worked out from the new data.
  dm->AchievementDataUpdate(pkt.List->GroupList.Items(), pkt.List->AchievementList.Items());
  if (auto* ui = PushUi()) ui->AchievementMainUpdatePointInfo();
}

void NetPushState::OnNtfyCashLockerInfo(const sNetRecv_NtfyCashLockerInfoT& pkt) {
  auto* dm = Dm();
  if (!dm) return;
  auto* ui = PushUi();
  // The text is built inside a lambda, so the formatting is done only if the log calls it.
  MyDebug::Log([&] { return runtime::Format("OnNtfyCashLockerInfo : Result: {0}", {EnumText(pkt.Result)}); });
  // A failed result shows its error and stops here, before the locker info is looked at. Without a
  // UI the failure leaves just the log line above.
  if (pkt.Result != eNetResultType::SUCCESS) {
    if (ui) ui->OpenErrorMsg(pkt.Result);
    return;
  }
  // A success without locker info is logged as an error and changes nothing, which also keeps a
  // null pointer from reaching AddCashItem.
  if (!pkt.CashLockerInfo) {
    MyDebug::LogError("OnNtfyCashLockerInfo : CashLockerInfo == null");
    return;
  }
  // The alarm depends on what AddCashItem returns, so a push that it answers with false does not
  // light the shop button.
  if (dm->AddCashItem(pkt.CashLockerInfo)) dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::CASHSHOP);
  // Independent of the alarm above: an open cash shop is refreshed even when AddCashItem returned
  // false. The item is already stored by then, so the window can show it.
  if (ui && ui->IsOpen(ePushWindow::UIPanel_CashShopMain)) ui->CashShopGainCashItem();
}

void NetPushState::OnNtfyMailListRefresh(const sNetRecv_NtfyMailListRefreshT& pkt) {
  if (auto* bus = EventManager::inst()) bus->OnMailDataUpdate(pkt.MailCategory);
}

void NetPushState::OnNtfyAddBuff(const sNetRecv_NtfyAddBuffT& pkt) {
  auto* dm = Dm();
  std::shared_ptr<cBasePawnData> target;
  // The order of the tests matters: DataManager is checked before it is used, an empty list saves
  // the lookup, and the target is read only after it was found. A push for an actor the client
  // does not know is dropped without a log line.
  if (!dm || pkt.BuffList.empty() || !dm->TryGetPawnData(pkt.TargetActorId, target) || !target) return;
  // Null entries are skipped and the rest are added in packet order, each credited to the same
  // CastActorId.
  for (const auto& buff : pkt.BuffList.Items())
    if (buff) target->AddBuff(*buff, true, pkt.CastActorId);
}

void NetPushState::OnNtfyUpdateBaronLevel(const sNetRecv_NtfyUpdateBaronLevelT& pkt) {
  auto* dm = Dm();
  if (!dm) return;
  // The new level is stored before the notice is shown, so anything the notice reads from
  // DataManager is up to date.
  dm->RecvPkt_NtfyUpdateBaronLevel(pkt);
  // The false marks a level notice; OnNtfyBaronEnterZone passes true to the same method. A missing
  // family name becomes an empty string.
  dm->ShowBaronNoticeUI(false, pkt.FamilyName.value_or(""), pkt.Level);
}

void NetPushState::OnNtfyBaronEnterZone(const sNetRecv_NtfyBaronEnterZoneT& pkt) {
  auto* dm = Dm();
  // The push can arrive with other baron states, and only BARON is announced. Nothing is stored in
  // any case.
  if (!dm || pkt.BaronState != eNetBaronStateType::BARON) return;
  dm->ShowBaronNoticeUI(true, pkt.FamilyName.value_or(""), pkt.BaronLevel);
}

void NetPushState::OnNtfyOnCharacterKilled(const sNetRecv_NtfyOnCharacterKilledT& pkt) {
  auto* dm = Dm();
  if (!dm) return;
  std::string killer = pkt.KillerFamilyName.value_or("");
  // A lawless limited zone keeps the killer unknown.
  if (const auto map = detail::Row(TableManager::mapBasicTable(), dm->curMapIndex());
      map && map->PK_TYPE == eNetAreaPkType::FREE_PK_ALL && map->AREA_TYPE == eNetAreaType::ZONE_LIMIT) {
    // Replaces the name for both uses of the text and needs all three conditions: a row for the
    // current map, PK type FREE_PK_ALL and area type ZONE_LIMIT. On a map that meets just one of
    // the last two, or has no row, the name from the packet stays.
    killer = TableManager::GetLocalizeString("ZONE_LIMIT_UNKNOWN_NAME");
  }
  const std::string text = TableManager::GetLocalizeString("UI_CHATTING_DEAD_PLAYER", {killer, dm->FamilyName()});
  // An empty text gives no chat line, so the player does not see a blank system message.
  if (text.empty()) return;
  NetworkManager::inst().AddPushChatLine(eChatType::SYSTEM, dm->FamilyName(), text);
}

void NetPushState::OnNtfyOtherDeckExchange(const sNetRecv_NtfyOtherDeckExchangeT& pkt) {
  if (auto* dm = Dm()) dm->RecvPkt_NtfyOtherDeckExchange(pkt);
}

void RegisterNetPushState() {
  // A function-local static is built once, on the first call, and lives until the program ends.
  // That is needed because NetworkManager keeps plain pointers to it; a normal local would leave
  // them dangling as soon as this function returned.
  static NetPushState state;
  auto& nm = NetworkManager::inst();
  // Works on a copy of the current services and stores it back at the end. Services set earlier,
  // such as the UI, are kept, and a half-filled set is never visible through NetworkManager.
  NetPushServices services = nm.PushServices();
  services.state = &state;
  // The same object serves as the general state service and as the DataManager seam, so both
  // routes end in the one adapter.
  services.seams.dataManager = &state;
  // The content models' seams: arena, outlaws, guild, map limits, parties,
  // quests, the events with the battle pass, and the guild battle.
  SetNetPushModels(services.seams);
  // These two seams are not among the six that SetNetPushModels fills, so they are set by hand.
  // Like the state above, the objects behind them have to outlive the network layer's use of the
  // pointers.
  services.seams.event = &NetPushEventSeam();
  services.seams.guildbattle = &cGuildBattleData::PushSeam();
  // Until this call the changes exist only in the local copy, so a seam set after it would have no
  // effect.
  nm.SetPushServices(services);
}

}  // namespace VORN
