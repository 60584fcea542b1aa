#include "messages/c2s/PacketIds.h"

#include <algorithm>
#include <array>

#include "messages/c2s/Ids_generated.h"

namespace VORN::NetPacket::C2S {
namespace {

using S = eNetSendPID;
using R = eNetRecvPID;

constexpr std::array kPairs = {
    // sign-in, barrack and connection control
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
    // field entry, movement, team and channels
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
    // skills, revival and stances
    PidPair{S::CastSkill, R::CastSkill},
    PidPair{S::Resurrect, R::Resurrect},
    PidPair{S::CastTargetForSummon, R::CastTargetForSummon},
    PidPair{S::ChangeStance, R::ChangeStance},
    PidPair{S::StanceUnlock, R::StanceUnlock},
    // barrack name check
    PidPair{S::FamilyNameDuplicateCheck, R::FamilyNameDuplicateCheck},
    // gadgets, outlaw tracing (answered by the portal reply), timed maps
    PidPair{S::GadgetInteractionStart, R::GadgetInteractionStart},
    PidPair{S::GadgetInteractionEnd, R::GadgetInteractionEnd},
    PidPair{S::GadgetImmediateInteraction, R::GadgetImmediateInteraction},
    PidPair{S::MoveTargetTrace, R::MovePortal},
    PidPair{S::MoveBaronLevelTrace, R::MovePortal},
    PidPair{S::MapLimitLeave, R::MapLimitLeave},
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
    S::GadgetInteractionStart,
    S::GadgetInteractionEnd,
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
