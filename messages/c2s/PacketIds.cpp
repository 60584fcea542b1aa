/*
 * Answers id questions from two constant tables and one switch, with no state that changes at run
 * time. A request id is looked up by binary search, in the pair table for its reply and in the
 * ignore table for whether it is exempt from waiting; a received id goes through the switch. Both
 * searches rely on ascending numeric ids, so the order is checked while compiling and a misplaced
 * entry stops the build. The two tables are independent: the ignore table is keyed by request, and
 * nothing here compares its entries with the pairs.
 */
#include "messages/c2s/PacketIds.h"

#include <algorithm>
#include <array>

#include "messages/c2s/Ids_generated.h"

namespace VORN::NetPacket::C2S {
namespace {

using S = eNetSendPID;
using R = eNetRecvPID;

// Requests of message groups whose schemas are not written yet stand as
// numbers until their names exist.
constexpr std::array kPairs = {
    PidPair{S::Login, R::Login},
    PidPair{S::CheckAuth, R::CheckAuth},
    PidPair{S::Connect, R::Connect},
    PidPair{S::CharacterCreate, R::CharacterCreate},
    PidPair{S::CharacterDelete, R::CharacterDelete},
    PidPair{S::CharacterSelect, R::CharacterSelect},
    PidPair{S::FamilyCreate, R::FamilyCreate},
    PidPair{S::BarrackInfo, R::BarrackInfo},
    PidPair{S::Reconnect, R::Reconnect},
    PidPair{S::ChangeFamilyNameInBarrack, R::ChangeFamilyNameInBarrack},
    PidPair{S::Move, R::Move},
    PidPair{S::MovePortal, R::MovePortal},
    PidPair{S::MoveZone, R::MoveZone},
    PidPair{S::CharacterInit, R::CharacterInit},
    PidPair{S::OtherCharacterInit, R::OtherCharacterInit},
    PidPair{S::GetAround, R::GetAround},
    PidPair{S::ChangeLeader, R::ChangeLeader},
    PidPair{S::CharacterChange, R::CharacterChange},
    PidPair{S::CharacterExchange, R::CharacterExchange},
    PidPair{S::ReturnCity, R::ReturnCity},
    PidPair{S::AppearRequest, R::AppearRequest},
    PidPair{S::RecoveryDiePenalty, R::RecoveryDiePenalty},
    PidPair{S::MoveChannel, R::MoveChannel},
    PidPair{S::TerrainChannelInfo, R::TerrainChannelInfo},
    PidPair{S::CastSkill, R::CastSkill},
    PidPair{S::Resurrect, R::Resurrect},
    PidPair{S::CastTargetForSummon, R::CastTargetForSummon},
    PidPair{S::ChangeStance, R::ChangeStance},
    PidPair{S::StanceUnlock, R::StanceUnlock},
    PidPair{S::QuestAccept, R::QuestAccept},
    PidPair{S::QuestCancel, R::QuestCancel},
    PidPair{S::QuestReward, R::QuestReward},
    PidPair{S::QuestTalkHistory, R::QuestTalkHistory},
    PidPair{S::RewardChoiceSelect, R::RewardChoiceSelect},
    PidPair{S::StepReward, R::StepReward},
    PidPair{S::EquipList, R::EquipList},
    PidPair{S::InventoryExtension, R::InventoryExtension},
    PidPair{S::ItemUse, R::ItemUse},
    PidPair{S::ItemEquip, R::ItemEquip},
    PidPair{S::ItemUnEquip, R::ItemUnEquip},
    PidPair{S::ItemSwap, R::ItemSwap},
    PidPair{S::ItemDestroy, R::ItemDestroy},
    PidPair{S::ItemLock, R::ItemLock},
    PidPair{S::ItemUseCharacterExp, R::ItemUseCharacterExp},
    PidPair{S::ItemExtract, R::ItemExtract},
    PidPair{S::ItemEnchant, R::ItemEnchant},
    PidPair{S::ItemRefine, R::ItemRefine},
    PidPair{S::ItemCraft, R::ItemCraft},
    PidPair{S::CraftLimitInfo, R::CraftLimitInfo},
    PidPair{S::ItemUpgrade, R::ItemUpgrade},
    PidPair{S::ItemUseRandomBox, R::ItemUseRandomBox},
    PidPair{S::ItemUsePackageBox, R::ItemUsePackageBox},
    PidPair{S::ItemMultiRefine, R::ItemMultiRefine},
    PidPair{S::ItemUseChangeFamilyName, R::ItemUseChangeFamilyName},
    PidPair{S::TimeChargeTicketList, R::TimeChargeTicketList},
    PidPair{S::ShopInfo, R::ShopInfo},
    PidPair{S::ShopBuy, R::ShopBuy},
    PidPair{S::ShopSell, R::ShopSell},
    PidPair{S::SemiGachaStepInit, R::SemiGachaStepInit},
    PidPair{S::RenewShopTimeSale, R::RenewShopTimeSale},
    PidPair{S::ShopUserInfo, R::ShopUserInfo},
    PidPair{S::ShopBuyVisAll, R::ShopBuyVisAll},
    PidPair{S::FamilyDetailInfo, R::FamilyDetailInfo},
    PidPair{S::FamilyBattlePowerReward, R::FamilyBattlePowerReward},
    PidPair{S::FamilyAbilityPresetReset, R::FamilyAbilityPresetReset},
    PidPair{S::FamilyAbilityPresetSave, R::FamilyAbilityPresetSave},
    PidPair{S::FamilyAbilityPresetChange, R::FamilyAbilityPresetChange},
    PidPair{S::FamilyAbilityPresetNameChange, R::FamilyAbilityPresetNameChange},
    PidPair{S::FamilyAbilityPresetBuy, R::FamilyAbilityPresetBuy},
    PidPair{S::PioneerList, R::PioneerList},
    PidPair{S::PioneerStepup, R::PioneerStepup},
    PidPair{S::FamilyNameDuplicateCheck, R::FamilyNameDuplicateCheck},
    PidPair{S::CharacterCostumeUpdate, R::CharacterCostumeUpdate},
    PidPair{S::CharacterPromotion, R::CharacterPromotion},
    PidPair{S::SkillLevelUp, R::SkillLevelUp},
    PidPair{S::PartyCreate, R::PartyCreate},
    PidPair{S::PartyInviteAnswer, R::PartyInviteAnswer},
    PidPair{S::PartyJoin, R::PartyJoin},
    PidPair{S::PartyLeave, R::PartyLeave},
    PidPair{S::PartyChangeLeader, R::PartyChangeLeader},
    PidPair{S::PartyDeport, R::PartyDeport},
    PidPair{S::PartyChangeInstance, R::PartyChangeInstance},
    PidPair{S::PartySummonAnswer, R::PartySummonAnswer},
    PidPair{S::PartyChangeHunt, R::PartyChangeHunt},
    PidPair{S::PartyMoveLeader, R::PartyMoveLeader},
    PidPair{S::PartyList, R::PartyList},
    PidPair{S::PartySearch, R::PartySearch},
    PidPair{S::PartyListEnterOut, R::PartyListEnterOut},
    PidPair{S::InstancePartyList, R::InstancePartyList},
    PidPair{S::InstanceEnter, R::InstanceEnter},
    PidPair{S::InstanceLeave, R::InstanceLeave},
    PidPair{S::VevirureSweep, R::VevirureSweep},
    PidPair{S::InstanceCreate, R::InstanceCreate},
    PidPair{S::GadgetInteractionStart, R::GadgetInteractionStart},
    PidPair{S::GadgetInteractionEnd, R::GadgetInteractionEnd},
    PidPair{S::GadgetImmediateInteraction, R::GadgetImmediateInteraction},
    PidPair{S::MailSend, R::MailSend},
    PidPair{S::MailAttach, R::MailAttach},
    PidPair{S::MailAttachAll, R::MailAttachAll},
    PidPair{S::MailLock, R::MailLock},
    PidPair{S::MailDelete, R::MailDelete},
    PidPair{S::MailDeleteAll, R::MailDeleteAll},
    PidPair{S::GuildCreate, R::GuildCreate},
    PidPair{S::GuildJoin, R::GuildJoin},
    PidPair{S::GuildJoinReq, R::GuildJoinReq},
    PidPair{S::GuildJoinReqCancel, R::GuildJoinReqCancel},
    PidPair{S::GuildLeave, R::GuildLeave},
    PidPair{S::GuildChangeMemberPosition, R::GuildChangeMemberPosition},
    PidPair{S::GuildDeportMember, R::GuildDeportMember},
    PidPair{S::GuildChangeName, R::GuildChangeName},
    PidPair{S::GuildChangeOption, R::GuildChangeOption},
    PidPair{S::GuildAttendance, R::GuildAttendance},
    PidPair{S::GuildDonation, R::GuildDonation},
    PidPair{S::GuildAchievementReward, R::GuildAchievementReward},
    PidPair{S::GuildAllAchievementReward, R::GuildAllAchievementReward},
    PidPair{S::GuildCompleteAchievementReward, R::GuildCompleteAchievementReward},
    PidPair{S::GuildCraftRegist, R::GuildCraftRegist},
    PidPair{S::GuildCraftResourceAdd, R::GuildCraftResourceAdd},
    PidPair{S::GuildCraftResult, R::GuildCraftResult},
    PidPair{S::GuildCraftCancel, R::GuildCraftCancel},
    PidPair{S::GuildDiplomacy, R::GuildDiplomacy},
    PidPair{S::GuildDiplomacyCancel, R::GuildDiplomacyCancel},
    PidPair{S::GuildDiplomacyRequest, R::GuildDiplomacyRequest},
    PidPair{S::GuildDiplomacyResponse, R::GuildDiplomacyResponse},
    PidPair{S::GuildBattleRegist, R::GuildBattleRegist},
    PidPair{S::GuildBattleRegistCancel, R::GuildBattleRegistCancel},
    PidPair{S::GuildBattlePing, R::GuildBattlePing},
    PidPair{S::DockingTradeShip, R::DockingTradeShip},
    PidPair{S::UnDockingTradeShip, R::UnDockingTradeShip},
    PidPair{S::RegistGuildExpedition, R::RegistGuildExpedition},
    PidPair{S::TradeShipBoarding, R::TradeShipBoarding},
    PidPair{S::TradeShipSailing, R::TradeShipSailing},
    PidPair{S::RewardGuildTrade, R::RewardGuildTrade},
    PidPair{S::InstantCompleteGuildTrade, R::InstantCompleteGuildTrade},
    PidPair{S::GuildTradeTicketInfo, R::GuildTradeTicketInfo},
    PidPair{S::GuildTradeTicketCharge, R::GuildTradeTicketCharge},
    PidPair{S::RepairGuildTradeShip, R::RepairGuildTradeShip},
    PidPair{S::UpgradeGuildTradeShip, R::UpgradeGuildTradeShip},
    PidPair{S::GuildDestinationLimitInfo, R::GuildDestinationLimitInfo},
    PidPair{S::MissionRefresh, R::MissionRefresh},
    PidPair{S::ChangeBaronStateWait, R::ChangeBaronStateWait},
    PidPair{S::BaronInfo, R::BaronInfo},
    PidPair{S::BaronHistoryTargetTraceInfo, R::BaronHistoryTargetTraceInfo},
    PidPair{S::BaronHistoryTargetTrace, R::BaronHistoryTargetTrace},
    PidPair{S::MoveTargetTrace, R::MovePortal},
    PidPair{S::BaronLevelList, R::BaronLevelList},
    PidPair{S::BaronLevelTrace, R::BaronLevelTrace},
    PidPair{S::MoveBaronLevelTrace, R::MovePortal},
    PidPair{S::PetConfirm, R::PetConfirm},
    PidPair{S::PetConfirmExchange, R::PetConfirmExchange},
    PidPair{S::PetEquip, R::PetEquip},
    PidPair{S::PetUnEquip, R::PetUnEquip},
    PidPair{S::PetSwap, R::PetSwap},
    PidPair{S::PetIncubationRegist, R::PetIncubationRegist},
    PidPair{S::PetIncubationResult, R::PetIncubationResult},
    PidPair{S::PetSynthetic, R::PetSynthetic},
    PidPair{S::PetIncubationFast, R::PetIncubationFast},
    PidPair{S::AchievementRenew, R::AchievementRenew},
    PidPair{S::AchievementReward, R::AchievementReward},
    PidPair{S::DeckSave, R::DeckSave},
    PidPair{S::DeckNameChange, R::DeckNameChange},
    PidPair{S::DeckExchange, R::DeckExchange},
    PidPair{S::GuildBattleDeckSave, R::GuildBattleDeckSave},
    PidPair{S::EquipSwap, R::EquipSwap},
    PidPair{S::MapLimitLeave, R::MapLimitLeave},
    PidPair{S::ExpeditionDispatch, R::ExpeditionDispatch},
    PidPair{S::ExpeditionDispatchCancel, R::ExpeditionDispatchCancel},
    PidPair{S::ExpeditionInstantComplete, R::ExpeditionInstantComplete},
    PidPair{S::ExpeditionComplete, R::ExpeditionComplete},
    PidPair{S::ExpeditionMarketSell, R::ExpeditionMarketSell},
    PidPair{S::ExpeditionTicketBuy, R::ExpeditionTicketBuy},
    PidPair{S::ExpeditionTicketInfo, R::ExpeditionTicketInfo},
    PidPair{S::ArenaFormationLevelUp, R::ArenaFormationLevelUp},
    PidPair{S::ArenaBattleStart, R::ArenaBattleStart},
    PidPair{S::ArenaRematching, R::ArenaRematching},
    PidPair{S::CollectionItemRegist, R::CollectionItemRegist},
    PidPair{S::CollectionMonsterRegist, R::CollectionMonsterRegist},
    PidPair{S::CollectionMonsterRegistAll, R::CollectionMonsterRegistAll},
    PidPair{S::CollectionPeriodEndDel, R::CollectionPeriodEndDel},
    PidPair{S::CashLockerRecv, R::CashLockerRecv},
    PidPair{S::EventReward, R::EventReward},
    PidPair{S::PaymentRefillList, R::PaymentRefillList},
    PidPair{S::PaymentRefillReward, R::PaymentRefillReward},
    PidPair{S::AuctionRegist, R::AuctionRegist},
    PidPair{S::AuctionUnregist, R::AuctionUnregist},
    PidPair{S::AuctionPurchase, R::AuctionPurchase},
    PidPair{S::AuctionGetProceeds, R::AuctionGetProceeds},
    PidPair{S::AuctionReregist, R::AuctionReregist},
    PidPair{S::ChoiceBoxOpen, R::ChoiceBoxOpen},
    PidPair{S::BattlePassStepUp, R::BattlePassStepUp},
    PidPair{S::BattlePassReward, R::BattlePassReward},
    PidPair{S::BattlePassRewardAll, R::BattlePassRewardAll},
    PidPair{S::AutoExtractOption, R::AutoExtractOption},
    PidPair{S::TaxReawrdGuildMemberList, R::TaxReawrdGuildMemberList},
    PidPair{S::TaxRewardGuildDistribute, R::TaxRewardGuildDistribute},
    PidPair{S::CouponRegister, R::CouponRegister},
    PidPair{S::Ping, R::Ping},
};

// Membership goes by request id, not by reply. MovePortal is listed, while MoveTargetTrace and
// MoveBaronLevelTrace, which the pair table also answers with R::MovePortal, are not, so those two
// still count as waiting requests. Every id here also has a pair above, which means being listed
// does not say that a request has no reply. A new entry goes where its numeric value from
// Ids_generated.h falls, not at the end or by name.
constexpr std::array kIgnorePair = {
    S::Connect,
    S::CharacterSelect,
    S::BarrackInfo,
    S::Reconnect,
    S::Move,
    S::MovePortal,
    S::MoveZone,
    S::CharacterInit,
    S::OtherCharacterInit,
    S::GetAround,
    S::AppearRequest,
    S::CastSkill,
    S::CastTargetForSummon,
    S::QuestTalkHistory,
    S::StepReward,
    S::EquipList,
    S::ItemUse,
    S::CraftLimitInfo,
    S::TimeChargeTicketList,
    S::ShopInfo,
    S::FamilyDetailInfo,
    S::PioneerList,
    S::PartyChangeInstance,
    S::PartySummonAnswer,
    S::PartyChangeHunt,
    S::PartyListEnterOut,
    S::GadgetInteractionStart,
    S::GadgetInteractionEnd,
    S::BaronInfo,
    S::BaronHistoryTargetTraceInfo,
    S::BaronHistoryTargetTrace,
    S::AchievementRenew,
    S::ExpeditionDispatch,
    S::ExpeditionDispatchCancel,
    S::ExpeditionInstantComplete,
    S::ExpeditionComplete,
    S::ExpeditionMarketSell,
    S::ExpeditionTicketBuy,
    S::Ping,
};

// Runs only at compile time, in the assertion below. It compares send ids alone: reply ids need no
// order and may repeat, as R::MovePortal does for three different requests. For that reason the
// table can't be turned round to find one request from a reply.
constexpr bool SortedBySend() {
  // Starts at 1 because each step looks back at i - 1; from 0 the unsigned index would wrap round.
  // A table of one entry has nothing to compare and passes.
  for (size_t i = 1; i < kPairs.size(); ++i) {
    // Strictly less, so a repeated id fails as well as a descending one: sends of 10, 12, 12 pass
    // at the first step and return false at the second, since 12 < 12 does not hold. A request
    // therefore can't have two competing replies.
    if (!(kPairs[i - 1].send < kPairs[i].send)) return false;
  }
  return true;
}
// PairedRecvPid depends on this. In an unsorted table its search could step past an entry that is
// there and report the request as having no reply. The check uses the numeric values, so
// renumbering ids in Ids_generated.h can also trip it; the cure is to move the entries, not to
// loosen the comparison.
static_assert(SortedBySend(), "request ids in order, each once");
// The order binary_search needs in IsIgnorePairPacket. This check is looser than the one above:
// is_sorted accepts equal neighbours, so an id listed twice would still compile. That would not
// change a lookup's answer, but it would show up twice for a caller walking IgnorePairPacketSet.
static_assert(std::is_sorted(kIgnorePair.begin(), kIgnorePair.end()));

}  // namespace

// The span points straight at the constant table, which lives as long as the program, so callers
// may keep it and need not copy. Its length follows the initializer list, because the array's size
// is deduced.
std::span<const PidPair> PairNetPids() { return kPairs; }

// Takes any id value, including one that names no known request; not finding it is an ordinary
// result, not an error. One-way notices end up here as nullopt, so a caller must test the result
// before waiting for a reply.
std::optional<eNetRecvPID> PairedRecvPid(eNetSendPID send) {
  // Finds the first pair whose send id is not below the one asked for. The lambda takes a pair on
  // the left and a bare id on the right, the argument order lower_bound uses, so no dummy PidPair
  // has to be built for the search.
  const auto it = std::lower_bound(kPairs.begin(), kPairs.end(), send,
                                   [](const PidPair& p, eNetSendPID s) { return p.send < s; });
  // lower_bound gives a position, not a match, so both tests are needed, and the end test must
  // come first because end can't be dereferenced. With sends 101, 103 and 106, asking for 104
  // lands on 106, which differs, and asking for 107 lands on end; both give nullopt.
  if (it == kPairs.end() || it->send != send) return std::nullopt;
  return it->recv;
}

// Also a view of constant data that stays valid for the whole run. The ascending order is part of
// what callers get, so they may search it themselves.
std::span<const eNetSendPID> IgnorePairPacketSet() { return kIgnorePair; }

// False means only that the id is not listed. It is also the answer for a one-way notice or an
// unknown id, so it does not prove that a reply will come; PairedRecvPid tells that.
bool IsIgnorePairPacket(eNetSendPID send) {
  return std::binary_search(kIgnorePair.begin(), kIgnorePair.end(), send);
}

// Decides between two ways of delivering a message, so it has to agree with what the handler
// expects: an id listed here reaches its handler as bytes, not as an unpacked record. Adding a
// case means giving that message a reader and a handler that takes bytes in the same change.
bool IsReadInPlace(eNetRecvPID recv) {
  switch (recv) {
    case R::NtfyDisappear:
    // The one reply in the list; the other cases are pushes. Replies to the other movement
    // requests, such as MovePortal and MoveZone, fall to the default.
    case R::Move:
    case R::NtfyMove:
    case R::NtfyDisappearList:
    case R::NtfyMoveList:
    case R::NtfyPacketInfo:
    case R::NtfyAppearList:
      return true;
    // Everything else is unpacked, including id values that have no enumerator. A newly added
    // message therefore takes the unpacking route until it is listed above, and the compiler gives
    // no reminder, since a default covers it.
    default:
      return false;
  }
}

}  // namespace VORN::NetPacket::C2S
