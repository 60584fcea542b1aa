/*
 * Turns each snapshot of an opponent's deck into plain values in two reads: the basic record,
 * without which the deck stays empty, and the compressed extension, which only adds stances. Each
 * read has its own catch, so a failure costs that deck or its stances and the loop goes on to the
 * next.
 */
#include "ui/screens/arena/ArenaOpponentDecks.h"

#include "arena_sim/ArenaDeckReader.h"
#include <string>

#include "framework/MyDebug.h"
#include "messages/common/ArenaDeckChars.h"
#include "messages/common/ArenaDeckRecords_records.h"

namespace VORN {

std::vector<OpponentDeck> ReadOpponentDecks(const std::vector<std::shared_ptr<NetPacket::sNetWebArenaDeckInfoT>>& decks) {
  std::vector<OpponentDeck> out;
  out.reserve(decks.size());
  for (const auto& web : decks) {
    // Added before anything can fail, so the result at i belongs to the snapshot at i.
    OpponentDeck& deck = out.emplace_back();
    if (!web) continue;
    std::shared_ptr<NetPacket::sNetArenaDeckBasicInfoT> basic;
    try {
      basic = AiArenaLib::ReadDeckBasicInfo(web->DeckBasicInfo.Items());
    } catch (const AiArenaLib::ArenaDeckError& e) {
      MyDebug::LogError(std::string("Arena opponent deck unreadable: ") + e.what());
      continue;
    }
    // Without a readable extension the heroes still show, in stance 0.
    std::vector<std::shared_ptr<NetPacket::sNetArenaCharacterExtInfoT>> ext;
    try {
      ext = NetPacket::ExtInfoByPosition(*basic, *AiArenaLib::ReadDeckExtInfo(web->DeckExtInfoCompress.Items()));
    } catch (const AiArenaLib::ArenaDeckError& e) {
      MyDebug::LogError(std::string("Arena opponent deck extension unreadable: ") + e.what());
    }
    deck.petIndex = basic->PetIndex;
    deck.formationIndex = basic->FormationIndex;
    const auto& chars = basic->Chars.Items();
    for (size_t i = 0; i < chars.size(); ++i) {
      // A null character still takes a place, with uid 0, so later heroes keep their positions.
      OpponentPlace& place = deck.places.emplace_back();
      if (!chars[i]) continue;
      place.uid = chars[i]->Uid;
      place.idx = chars[i]->Idx;
      place.level = chars[i]->Level;
      place.battlePower = chars[i]->BattlePower;
      place.stance = i < ext.size() && ext[i] ? ext[i]->StanceIdx : 0;
    }
  }
  return out;
}

}  // namespace VORN
