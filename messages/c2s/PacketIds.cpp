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
    PidPair{S{500}, R{500}},
    PidPair{S{501}, R{501}},
    PidPair{S{503}, R{503}},
    PidPair{S{504}, R{507}},
    PidPair{S{600}, R{803}},
    PidPair{S{601}, R{806}},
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
    PidPair{S{1000}, R{1100}},
    PidPair{S{1003}, R{1101}},
    PidPair{S{1005}, R{1104}},
    PidPair{S{1006}, R{1105}},
    PidPair{S{1007}, R{1106}},
    PidPair{S{1008}, R{1107}},
    PidPair{S{1009}, R{1108}},
    PidPair{S{1010}, R{1110}},
    PidPair{S{1011}, R{1111}},
    PidPair{S::FamilyNameDuplicateCheck, R::FamilyNameDuplicateCheck},
    PidPair{S{1100}, R{1202}},
    PidPair{S{1101}, R{1204}},
    PidPair{S{1102}, R{1205}},
    PidPair{S{1200}, R{1300}},
    PidPair{S{1202}, R{1304}},
    PidPair{S{1203}, R{1305}},
    PidPair{S{1204}, R{1308}},
    PidPair{S{1205}, R{1311}},
    PidPair{S{1206}, R{1313}},
    PidPair{S{1208}, R{1317}},
    PidPair{S{1212}, R{1328}},
    PidPair{S{1213}, R{1320}},
    PidPair{S{1214}, R{1329}},
    PidPair{S{1215}, R{1330}},
    PidPair{S{1216}, R{1331}},
    PidPair{S{1217}, R{1332}},
    PidPair{S{1300}, R{1400}},
    PidPair{S{1302}, R{1402}},
    PidPair{S{1303}, R{1403}},
    PidPair{S{1306}, R{1414}},
    PidPair{S{1307}, R{1416}},
    PidPair{S::GadgetInteractionStart, R::GadgetInteractionStart},
    PidPair{S::GadgetInteractionEnd, R::GadgetInteractionEnd},
    PidPair{S::GadgetImmediateInteraction, R::GadgetImmediateInteraction},
    PidPair{S{1500}, R{1601}},
    PidPair{S{1501}, R{1602}},
    PidPair{S{1502}, R{1603}},
    PidPair{S{1503}, R{1604}},
    PidPair{S{1504}, R{1605}},
    PidPair{S{1505}, R{1606}},
    PidPair{S{1700}, R{1801}},
    PidPair{S{1701}, R{1802}},
    PidPair{S{1702}, R{1803}},
    PidPair{S{1703}, R{1804}},
    PidPair{S{1705}, R{1807}},
    PidPair{S{1706}, R{1810}},
    PidPair{S{1707}, R{1812}},
    PidPair{S{1708}, R{1848}},
    PidPair{S{1709}, R{1849}},
    PidPair{S{1710}, R{1817}},
    PidPair{S{1711}, R{1818}},
    PidPair{S{1712}, R{1819}},
    PidPair{S{1713}, R{1820}},
    PidPair{S{1714}, R{1821}},
    PidPair{S{1716}, R{1822}},
    PidPair{S{1717}, R{1823}},
    PidPair{S{1718}, R{1824}},
    PidPair{S{1719}, R{1825}},
    PidPair{S{1720}, R{1826}},
    PidPair{S{1721}, R{1827}},
    PidPair{S{1722}, R{1828}},
    PidPair{S{1723}, R{1829}},
    PidPair{S{1724}, R{1832}},
    PidPair{S{1725}, R{1833}},
    PidPair{S{1726}, R{1837}},
    PidPair{S{1727}, R{1851}},
    PidPair{S{1728}, R{1852}},
    PidPair{S{1729}, R{1853}},
    PidPair{S{1730}, R{1854}},
    PidPair{S{1731}, R{1855}},
    PidPair{S{1732}, R{1856}},
    PidPair{S{1733}, R{1858}},
    PidPair{S{1734}, R{1859}},
    PidPair{S{1735}, R{1860}},
    PidPair{S{1736}, R{1861}},
    PidPair{S{1737}, R{1862}},
    PidPair{S{1738}, R{1863}},
    PidPair{S{1800}, R{1901}},
    PidPair{S{1900}, R{2000}},
    PidPair{S{1901}, R{2001}},
    PidPair{S{1902}, R{2007}},
    PidPair{S{1903}, R{2008}},
    PidPair{S::MoveTargetTrace, R::MovePortal},
    PidPair{S{1905}, R{2010}},
    PidPair{S{1906}, R{2011}},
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
    PidPair{S{2100}, R{2203}},
    PidPair{S{2101}, R{2204}},
    PidPair{S::DeckSave, R::DeckSave},
    PidPair{S::DeckNameChange, R::DeckNameChange},
    PidPair{S::DeckExchange, R::DeckExchange},
    PidPair{S::GuildBattleDeckSave, R::GuildBattleDeckSave},
    PidPair{S::EquipSwap, R::EquipSwap},
    PidPair{S::MapLimitLeave, R::MapLimitLeave},
    PidPair{S{2500}, R{2700}},
    PidPair{S{2501}, R{2701}},
    PidPair{S{2502}, R{2702}},
    PidPair{S{2503}, R{2703}},
    PidPair{S{2504}, R{2704}},
    PidPair{S{2505}, R{2706}},
    PidPair{S{2506}, R{2707}},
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
    PidPair{S{4000}, R{4000}},
    PidPair{S{4001}, R{4001}},
    PidPair{S{4002}, R{4002}},
    PidPair{S{4003}, R{4003}},
    PidPair{S{4004}, R{4004}},
    PidPair{S::ChoiceBoxOpen, R::ChoiceBoxOpen},
    PidPair{S::BattlePassStepUp, R::BattlePassStepUp},
    PidPair{S::BattlePassReward, R::BattlePassReward},
    PidPair{S::BattlePassRewardAll, R::BattlePassRewardAll},
    PidPair{S::AutoExtractOption, R::AutoExtractOption},
    PidPair{S{4400}, R{4400}},
    PidPair{S{4401}, R{4401}},
    PidPair{S::CouponRegister, R::CouponRegister},
    PidPair{S::Ping, R::Ping},
};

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
    S{504},
    S{601},
    S::EquipList,
    S::ItemUse,
    S::CraftLimitInfo,
    S::TimeChargeTicketList,
    S::ShopInfo,
    S{1000},
    S{1010},
    S{1208},
    S{1212},
    S{1213},
    S{1217},
    S::GadgetInteractionStart,
    S::GadgetInteractionEnd,
    S{1901},
    S{1902},
    S{1903},
    S{2100},
    S{2500},
    S{2501},
    S{2502},
    S{2503},
    S{2504},
    S{2505},
    S::Ping,
};

constexpr bool SortedBySend() {
  for (size_t i = 1; i < kPairs.size(); ++i) {
    if (!(kPairs[i - 1].send < kPairs[i].send)) return false;
  }
  return true;
}
static_assert(SortedBySend(), "request ids in order, each once");
static_assert(std::is_sorted(kIgnorePair.begin(), kIgnorePair.end()));

}  // namespace

std::span<const PidPair> PairNetPids() { return kPairs; }

std::optional<eNetRecvPID> PairedRecvPid(eNetSendPID send) {
  const auto it = std::lower_bound(kPairs.begin(), kPairs.end(), send,
                                   [](const PidPair& p, eNetSendPID s) { return p.send < s; });
  if (it == kPairs.end() || it->send != send) return std::nullopt;
  return it->recv;
}

std::span<const eNetSendPID> IgnorePairPacketSet() { return kIgnorePair; }

bool IsIgnorePairPacket(eNetSendPID send) {
  return std::binary_search(kIgnorePair.begin(), kIgnorePair.end(), send);
}

bool IsReadInPlace(eNetRecvPID recv) {
  switch (recv) {
    case R::NtfyDisappear:
    case R::Move:
    case R::NtfyMove:
    case R::NtfyDisappearList:
    case R::NtfyMoveList:
      return true;
    default:
      return false;
  }
}

}  // namespace VORN::NetPacket::C2S
