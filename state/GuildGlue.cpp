// Saved decks, the guild-battle requests and entry dialogue, and the outlaw
// (baron) notices.
#include <algorithm>

#include "framework/MyDebug.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/DeckRecords_records.h"
#include "messages/common/OutlawRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/StateHelpers.h"
#include "state/cOtherPawnData.h"
#include "tables/TableManager.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;
namespace C2WB = NetPacket::C2WB;

namespace {

// Cast from a bare number like its counterpart for experience, so it has to follow the enum by
// hand. The outlaw state notice sends it with two zeros, as there is no amount to report.
constexpr auto kSavingModePvp = static_cast<UIPanel_SavingMode_eSavingModeEventType>(4);

// Both ends belong to the range: 100, 101 and 102 pass, 99 and 103 do not.
bool IsArenaDeckSlot(int32_t slot) { return slot >= 100 && slot <= 102; }
// The upper end is excluded: 110, 111 and 112 pass, 113 does not. TryFindGuildBattleDeck writes
// the same bounds out in its loop, so the two have to change together.
bool IsGuildBattleDeckSlot(int32_t slot) { return slot >= 110 && slot < 113; }

// An empty place in a deck can carry CharUid 0, so asking for uid 0 may report an empty place as a
// match. Callers should pass the uid of a real hero.
bool DeckHolds(const NetPacket::sNetDeckInfoT& deck, uint64_t charUid) {
  for (const auto& c : deck.CharInfo.Items())
    if (c && c->CharUid == charUid) return true;
  return false;
}

// The leader-slot refusal has a popup of its own; others show their message.
void ShowDeckSaveError(eNetResultType result) {
  if (result == eNetResultType::INVALID_DECK_LEADER_SLOT) {
    DialogSetup setup;
    setup.title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
    setup.contents = TableManager::GetLocalizeString("ERRMSG_NOT_EMPTY_LEADER_SLOT");
    setup.contentsKey = "ERRMSG_NOT_EMPTY_LEADER_SLOT";
    setup.buttonType = eDialogButtonType::MiddleButton;
    setup.buttonTexts = {TableManager::GetLocalizeString("UI_OK_BUTTON")};
    // There is only one button, so the answer is ignored and a click just closes the dialog.
    setup.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
    Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));
    return;
  }
  Utils::OpenErrorMsg(result);
}

}  // namespace

// --- Decks --------------------------------------------------------------------------------

std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>> DataManager::ArenaDeckInfo() const {
  // Decks come in the order in which _teamFreeSetList is walked. The pointers are shared with that
  // list, so a change made through them changes the stored deck.
  std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>> out;
  for (const auto& [slot, deck] : _teamFreeSetList)
    if (deck && IsArenaDeckSlot(slot)) out.push_back(deck);
  return out;
}

// A slot with no stored deck is left out of the result instead of standing in it as null, so the
// index in the vector does not tell the slot.
std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>> DataManager::GuildBattleDeckInfo() const {
  std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>> out;
  for (const auto& [slot, deck] : _teamFreeSetList)
    if (deck && IsGuildBattleDeckSlot(slot)) out.push_back(deck);
  return out;
}

void DataManager::SendPkt_DeckSave(uint8_t slot, std::shared_ptr<NetPacket::sNetDeckSaveInfoT> deck,
                                   OnItemResult onResult) {
  // The reply handler dereferences deck on success, so a null one is replaced by a default record
  // first.
  if (!deck) deck = std::make_shared<NetPacket::sNetDeckSaveInfoT>();
  // The handler keeps the same deck object until the reply arrives. A caller that changes it in
  // the meantime changes what ApplySlotDeck takes over.
  auto onReply = [slot, deck, onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_DeckSaveT> reply) {
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    // The local deck changes only after the server accepted it; on a refusal the previous deck
    // stays as it was.
    if (result != eNetResultType::SUCCESS)
      ShowDeckSaveError(result);
    else if (auto* self = DataManager::inst())
      self->ApplySlotDeck(slot, *deck);
    if (onResult) onResult(result);
  };
  SendOrRefuse<C2S::sNetRecv_DeckSaveT>(
      [&](NetworkManager& nm, auto cb) { nm.SendDeckSave(deck, std::move(cb)); }, std::move(onReply));
}

void DataManager::SendPkt_GuildBattleDeckSave(std::shared_ptr<NetPacket::sNetGuildBattleDeckSaveInfoT> deck,
                                              OnItemResult onResult) {
  if (!deck) deck = std::make_shared<NetPacket::sNetGuildBattleDeckSaveInfoT>();
  auto onReply = [deck, onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_GuildBattleDeckSaveT> reply) {
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    if (result != eNetResultType::SUCCESS) {
      ShowDeckSaveError(result);
    } else if (auto* self = DataManager::inst()) {
      // The guild-battle request has a record type of its own. It is copied into the ordinary save
      // record so that both kinds of save go through ApplySlotDeck.
      NetPacket::sNetDeckSaveInfoT saved;
      saved.Slot = deck->Slot;
      saved.PetIndex = deck->PetIndex;
      saved.LeaderSlot = deck->LeaderSlot;
      // Set to a fixed 0 here instead of being copied from the request's record.
      saved.FormationIndex = 0;
      std::vector<std::shared_ptr<NetPacket::sNetDeckCharInfoT>> chars;
      for (const auto& c : deck->CharInfo.Items()) {
        if (!c) continue;
        auto e = std::make_shared<NetPacket::sNetDeckCharInfoT>();
        e->CharUid = c->CharUid;
        e->SkillStance = c->SkillStance;
        chars.push_back(std::move(e));
      }
      saved.CharInfo = std::move(chars);
      self->ApplySlotDeck(deck->Slot, saved);
    }
    // Called after the deck was applied, so the caller's callback can already read the new deck.
    if (onResult) onResult(result);
  };
  SendOrRefuse<C2S::sNetRecv_GuildBattleDeckSaveT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGuildBattleDeckSave(deck, std::move(cb)); }, std::move(onReply));
}

// Searches from the lowest slot up and stops at the first deck that holds the hero. The place is
// the zero-based index in CharInfo: a hero in the second entry of slot 111 gives deckSlot 111 and
// place 1.
bool DataManager::TryFindGuildBattleDeck(uint64_t charUid, int32_t& deckSlot, int32_t& place) const {
  for (int32_t slot = 110; slot <= 112; ++slot) {
    std::shared_ptr<NetPacket::sNetDeckInfoT> deck;
    if (!_teamFreeSetList.TryGetValue(slot, deck) || !deck) continue;
    const auto& chars = deck->CharInfo.Items();
    for (size_t i = 0; i < chars.size(); ++i)
      if (chars[i] && chars[i]->CharUid == charUid) {
        deckSlot = slot;
        place = static_cast<int32_t>(i);
        return true;
      }
  }
  // Both outputs are written on a miss too, so a caller that reuses its variables does not go on
  // with old values.
  deckSlot = -1;
  place = -1;
  return false;
}

// Zero can stand for "in no deck" because the arena slots start at 100.
bool DataManager::IsArenaDeckChar(uint64_t charUid) const { return ArenaDeckSlotIndex(charUid) != 0; }

// Returns the slot number itself and not a position among the arena decks: a hero in slot 101
// gives 101, not 1.
int32_t DataManager::ArenaDeckSlotIndex(uint64_t charUid) const {
  for (const auto& [slot, deck] : _teamFreeSetList)
    if (deck && IsArenaDeckSlot(slot) && DeckHolds(*deck, charUid)) return slot;
  return 0;
}

// --- Guild-battle requests -----------------------------------------------------------

void DataManager::SendHttp_GuildBattleInfo(bool isOnlyNeedUpdate, std::function<void()> onDone) {
  const uint64_t guild = _guildData->Uid();
  // These early exits do not call onDone either. With isOnlyNeedUpdate set and nothing to update,
  // the caller's next step never runs, so a caller that has to go on passes false, as the entry
  // popup does.
  if (guild == 0 || (isOnlyNeedUpdate && !_guildBattleData->IsNeedUpdate())) return;
  // The completion follows a reply only: what waits for the information
  // (the decks made ready, the entry) must not go on after a failure, which
  // the web client has already reported.
  NetworkManager::inst().SendHttp_GuildBattleInfo(
      guild, FamilyUid(),
      [onDone = std::move(onDone)](const std::optional<C2WB::sNetRecv_GuildBattleInfoT>& reply) {
        if (!reply) {
          MyDebug::LogError("SendHttp_GuildBattleInfo : the reply could not be read");
          return;
        }
        auto* self = DataManager::inst();
        if (!self) return;
        // The reply is only a reference lent to this callback, so a shared copy is made for the
        // guild-battle data to keep. It is stored before the event and onDone, which can then read
        // the new information.
        self->_guildBattleData->RecvHttp_GuildBattleInfo(std::make_shared<C2WB::sNetRecv_GuildBattleInfoT>(*reply));
        if (auto* bus = Bus()) bus->OnCallEvent(eEventType::GUILD_BATTLE_UPDATE_LOBBY_UI);
        if (onDone) onDone();
      },
      {});
}

void DataManager::SendHttp_GuildBattleTarget(std::function<void(std::shared_ptr<C2WB::sNetRecv_GuildBattleTargetT>)> onDone) {
  // Cleared before the request goes out, so the previous target is not taken for the new one while
  // waiting; after a failure it stays cleared.
  _guildBattleData->ClearTargetGuildInfo();
  // As the information: a failure or an unreadable reply completes nothing.
  NetworkManager::inst().SendHttp_GuildBattleTarget(
      _guildData->Uid(),
      [onDone = std::move(onDone)](const std::optional<C2WB::sNetRecv_GuildBattleTargetT>& reply) {
        if (!reply) {
          MyDebug::LogError("SendHttp_GuildBattleTarget : the reply could not be read");
          return;
        }
        auto record = std::make_shared<C2WB::sNetRecv_GuildBattleTargetT>(*reply);
        if (auto* self = DataManager::inst()) self->_guildBattleData->RecvHttp_GuildBattleTarget(record);
        // The record is handed over directly, so the caller does not depend on the stored copy.
        if (onDone) onDone(record);
      },
      {});
}

void DataManager::SendHttp_GuildBattleTournament(
    std::function<void(std::shared_ptr<C2WB::sNetRecv_GuildBattleTournamentListT>)> onDone) {
  // Nothing is cleared beforehand, unlike for the target, so a failed request leaves the
  // tournament data as it was.
  NetworkManager::inst().SendHttp_GuildBattleTournament(
      [onDone = std::move(onDone)](const std::optional<C2WB::sNetRecv_GuildBattleTournamentListT>& reply) {
        if (!reply) {
          MyDebug::LogError("SendHttp_GuildBattleTournament : the reply could not be read");
          return;
        }
        auto record = std::make_shared<C2WB::sNetRecv_GuildBattleTournamentListT>(*reply);
        if (auto* self = DataManager::inst()) self->_guildBattleData->RecvPkt_GuildBattleTournament(record);
        if (onDone) onDone(record);
      },
      {});
}

void DataManager::SendPkt_GuildBattleParticipation(OnItemResult onResult) {
  auto& nm = NetworkManager::inst();
  // One method both registers and cancels, depending on the present state. The state is read once
  // and captured, so the message and the new value match the request that was sent even if the
  // data changes meanwhile. Starting from false, it sends the registration, shows the COMPLETE
  // message and stores true.
  const bool registered = _guildBattleData->IsParticipationRegist();
  auto onReply = [registered, onResult = std::move(onResult)](eNetResultType result) {
    if (result != eNetResultType::SUCCESS) {
      Utils::OpenErrorMsg(result);
    } else if (auto* self = DataManager::inst()) {
      Utils::OpenMsg(registered ? "MSG_GUILDBATTLE_REGIST_GUILD_CANCEL" : "MSG_GUILDBATTLE_REGIST_GUILD_COMPLETE");
      self->_guildBattleData->RecvPkt_GuildBattleParticipation(!registered);
    }
    if (onResult) onResult(result);
  };
  // Without a connection the handler runs at once, so the caller gets FAIL before this method
  // returns and must not count on a later call.
  if (!nm.isConnectToGameServer()) {
    onReply(eNetResultType::FAIL);
    return;
  }
  if (registered) {
    MyDebug::Log("!!! SendGuildBattleRegistCancel");
    // The two requests have different reply types. Each is reduced to its result, with a missing
    // reply counted as FAIL, so that one handler serves both.
    nm.SendGuildBattleRegistCancel([onReply](std::shared_ptr<C2S::sNetRecv_GuildBattleRegistCancelT> reply) {
      onReply(reply ? reply->Result : eNetResultType::FAIL);
    });
  } else {
    MyDebug::Log("!!! SendGuildBattleRegist");
    nm.SendGuildBattleRegist([onReply](std::shared_ptr<C2S::sNetRecv_GuildBattleRegistT> reply) {
      onReply(reply ? reply->Result : eNetResultType::FAIL);
    });
  }
}

// --- Guild-battle entry --------------------------------------------------------------

bool DataManager::CheckGuildBattleEnterCondition() {
  // One of the three is enough to refuse. The message is shown here, so callers only have to stop
  // on false.
  if (IsCurArenaWorld() || IsCurPvEWorld() || IsCurZoneLimit()) {
    Utils::OpenMsg("ERRMSG_GUILD_BATTLE_NO_POPUP_AREA");
    return false;
  }
  return true;
}

void DataManager::OpenGuildBattleReadyPopup() {
  if (!CheckGuildBattleEnterCondition()) return;
  Utils::OpenUIPopUp_CancelOK(TableManager::GetLocalizeString("UI_GUILDBATTLE_POPUP_TEXT"),
                              [](eDialogButtonType answer) {
                                // Closed before the next popup is opened: that one is closed
                                // through the same dialog window, so closing later could take it
                                // down instead.
                                Utils::Popups().CloseDialog(eDialogWindow::Common);
                                auto* self = DataManager::inst();
                                // The left button is the refusal; another answer goes on.
                                if (!self || answer == eDialogButtonType::LeftButton) return;
                                for (const auto& deck : self->GuildBattleDeckInfo()) {
                                  const auto& chars = deck->CharInfo.Items();
                                  // A deck counts as empty when no entry names a hero, and so does
                                  // one without entries, since all_of is true for an empty range.
                                  // One hero is enough to count as filled.
                                  const bool empty = std::all_of(chars.begin(), chars.end(),
                                                                 [](const auto& c) { return !c || c->CharUid == 0; });
                                  if (empty) {
                                    // READY_GUILDBATTLE: the decks are filled first.
                                    if (self->_services.ui) self->_services.ui->OpenGuildBattleReady(1);
                                    return;
                                  }
                                }
                                self->OpenGuildBattleEnterPopup();
                              },
                              "UI_GUILDBATTLE_POPUP_TOP");
}

void DataManager::OpenGuildBattleEnterPopup() {
  Utils::OpenUIPopUp_CancelOK(TableManager::GetLocalizeString("UI_GUILDBATTLE_POPUP_CAUTION_TEXT"),
                              [](eDialogButtonType answer) {
                                auto* self = DataManager::inst();
                                if (self && answer != eDialogButtonType::LeftButton) {
                                  MyDebug::LogNet("SendPkt_InstanceEnter");
                                  // The false forces a new request, so the decision below rests on
                                  // what the server says now and not on information kept from
                                  // earlier.
                                  self->SendHttp_GuildBattleInfo(false, [] {
                                    auto* dm = DataManager::inst();
                                    if (!dm) return;
                                    // An instance uid of 0 means there is no battle to enter; the
                                    // entry request is then left out and only the button state is
                                    // refreshed.
                                    if (dm->_guildBattleData->CurrentGvgInstanceUid() != 0)
                                      dm->EnterGuildBattle();
                                    else if (auto* bus = Bus())
                                      bus->OnCallEvent(eEventType::GUILD_BATTLE_UPDATE_BUTTON_STATE);
                                  });
                                }
                                Utils::Popups().CloseDialog(eDialogWindow::Common);
                              },
                              "UI_GUILDBATTLE_POPUP_TOP");
}

void DataManager::EnterGuildBattle() {
  // Index and difficulty are read once and captured, so the error popup or the instance data
  // refers to the dungeon that was asked for, even if the battle information is renewed before the
  // reply.
  const int64_t index = _guildBattleData->InstanceTableIdx();
  const eNetMapDifficulty difficulty = _guildBattleData->Difficulty();
  auto& nm = NetworkManager::inst();
  nm.SendInstanceEnter(index, difficulty, [index, difficulty](std::shared_ptr<C2S::sNetRecv_InstanceEnterT> reply) {
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    if (result != eNetResultType::SUCCESS) {
      MyDebug::LogErrorFormat("RecvPkt_InstanceEnter ({0})", {EnumNameeNetResultType(result)});
      cInstanceDungeonData::OpenDungeonErrorPopup(index, difficulty, result, false);
    } else {
      MyDebug::LogNet("RecvPkt_InstanceEnter (SUCCESS)");
      if (auto* self = DataManager::inst()) self->_instanceDungeonData->SetInstanceData(index, difficulty);
    }
    // Done after success and failure alike, once the result has been handled, so that no callback
    // stays registered for this packet id.
    NetworkManager::inst().RemoveRecvPairPacketCallback(static_cast<uint32_t>(C2S::eNetRecvPID::InstanceEnter));
  });
}

// --- Outlaw notices -----------------------------------------------------------------------

void DataManager::RecvPkt_NtfyBaronHistoryList(const C2S::sNetRecv_NtfyBaronHistoryListT& pkt) {
  // An empty list is ignored and the known histories are kept; a list with entries replaces them
  // as a whole.
  if (pkt.HistoryList.Items().empty()) return;
  _baronData->histories.Clear();
  // Keyed by the target's uid, the key by which ChangeFamilyName looks up the entry to rename.
  for (const auto& e : pkt.HistoryList.Items())
    if (e) _baronData->histories.Set(e->TargetUserUid, e);
}

void DataManager::RecvPkt_NtfyUpdateBaronLevel(const C2S::sNetRecv_NtfyUpdateBaronLevelT& pkt) {
  // Only the player's own level is kept; a notice about another family changes nothing.
  if (pkt.UserUid == FamilyUid()) _baronData->UpdateBaronLv(pkt.Level);
}

void DataManager::RecvPkt_NtfyUpdateBaronState(const C2S::sNetRecv_NtfyUpdateBaronStateT& pkt) {
  // For the player's own family the state goes to the outlaw data and the influence type to each
  // own pawn. For another family both are written to its shown pawns, found by family uid.
  if (pkt.UserUid == FamilyUid()) {
    _baronData->UpdateBaronState(pkt);
    for (const auto& slot : userPawnDatas)
      if (slot) slot->SetInfluenceType(pkt.InfluenceType);
  } else {
    for (const auto& [id, other] : _otherPawnDatas)
      if (other && other->FamilyUid() == pkt.UserUid) {
        other->SetInfluenceType(pkt.InfluenceType);
        other->SetBaronState(pkt.BaronStateType);
      }
  }
  // Applies to the player and to others alike: a family whose state returns to NONE is taken off
  // the list of attackers. A uid that is not on the list does no harm.
  if (pkt.BaronStateType == eNetBaronStateType::NONE)
    std::erase(_attackMeUserUidList, pkt.UserUid);
  // Sent for own and other families, after the pawns were updated, so that the map icons are
  // redrawn from the new state.
  if (auto* bus = Bus()) {
    bus->OnMinimapPawnIconChange(pkt.UserUid);
    bus->OnBaronUpdateState(pkt.UserUid, pkt.BaronStateType);
    bus->OnSavingModeEvent(kSavingModePvp, 0, 0);
  }
}

}  // namespace VORN
