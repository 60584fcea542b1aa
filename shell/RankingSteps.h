#pragma once
// The family battle-power ranking's requests, step by step. Templates over
// the ranking model, which the content-model layer's cFamilyBattlePowerRank
// forwards to; it holds `_myRank` (a shared line) and `_rankList` (a list of
// shared lines, of its type Line with the fields of one ranking line) and
// answers:
//   SendRankingMyBattlePower(onAnswer), SendRankingBattlePowerList(onAnswer)
//       the web requests; onAnswer gets the reply message, null when it failed
//   SaveCurMyRequestStartupTime(), SaveCurListRequestStartupTime()   30 s from now
//   FamilyName(), GuildUid(), GuildName(), GuildMarkIdx()
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace VORN {

template <class T, class Rank>
void RequestMyRanking(Rank& rank, std::function<void(T*)> callback_) {
  rank.SendRankingMyBattlePower([&rank, callback_ = std::move(callback_)](const auto& message) {
    if (!message) {
      if (callback_) callback_(nullptr);
      return;
    }
    const bool inGuild = rank.GuildUid() != 0;
    auto line = std::make_shared<typename Rank::Line>();
    line->_ranking = message->Rank;
    line->_changeRanking = 0;
    line->_familyName = rank.FamilyName();
    line->_point = message->Battlepower;
    line->_guildMark = inGuild ? rank.GuildMarkIdx() : 0;
    line->_guildName = inGuild ? rank.GuildName() : std::string();
    rank._myRank = line;
    rank.SaveCurMyRequestStartupTime();
    if (callback_) callback_(dynamic_cast<T*>(rank._myRank.get()));
  });
}

template <class T, class Rank>
void RequestRankingList(Rank& rank, std::function<void(std::vector<std::shared_ptr<T>>*)> callback_) {
  rank.SendRankingBattlePowerList([&rank, callback_ = std::move(callback_)](const auto& message) {
    if (!message) {
      if (callback_) callback_(nullptr);
      return;
    }
    rank._rankList.clear();
    for (const auto& entry : message->List) {
      if (!entry) continue;
      auto line = std::make_shared<typename Rank::Line>();
      line->_ranking = entry->Ranking;
      line->_changeRanking = entry->ChangeRanking;
      line->_familyName = entry->FamilyName;
      line->_point = entry->BattlePower;
      line->_guildMark = entry->GuildMark;
      line->_guildName = entry->GuildName;
      rank._rankList.push_back(std::move(line));
    }
    rank.SaveCurListRequestStartupTime();
    if constexpr (std::is_same_v<std::vector<std::shared_ptr<T>>, std::decay_t<decltype(rank._rankList)>>) {
      if (callback_) callback_(&rank._rankList);
    } else if (callback_) {
      callback_(nullptr);
    }
  });
}

}  // namespace VORN
