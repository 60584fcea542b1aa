/*
 * Answers ranking requests from replies the test puts in fields, running the callback before the
 * request returns. The rank line and list are plain state that the fake itself never writes, and
 * the save calls only raise their counters.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

// The battle-power ranking model with scripted web replies (null: the
// request failed) and counted delay restarts.
struct RankLine {
  int32_t _ranking = 0, _changeRanking = 0;
  std::string _familyName;
  int64_t _point = 0;
  int32_t _guildMark = 0;
  std::string _guildName;
};
struct MyRankReply {
  int32_t Rank = 0;
  int64_t Battlepower = 0;
};
struct ListEntry {
  std::string FamilyName;
  int64_t BattlePower = 0;
  std::string GuildName;
  int32_t GuildMark = 0, Ranking = 0, ChangeRanking = 0;
};
struct ListReply {
  // Owned by the reply, which successive requests share: an entry moved out by one receiver is
  // null for the next.
  std::vector<std::unique_ptr<ListEntry>> List;
};

class FakeRank {
 public:
  using Line = RankLine;
  std::shared_ptr<Line> _myRank;
  std::vector<std::shared_ptr<Line>> _rankList;
  std::shared_ptr<MyRankReply> myReply;
  std::shared_ptr<ListReply> listReply;
  int mySaves = 0, listSaves = 0;
  uint64_t guildUid = 0;
  template <class F>
  void SendRankingMyBattlePower(F onAnswer) { onAnswer(myReply); }
  template <class F>
  void SendRankingBattlePowerList(F onAnswer) { onAnswer(listReply); }
  void SaveCurMyRequestStartupTime() { ++mySaves; }
  void SaveCurListRequestStartupTime() { ++listSaves; }
  std::string FamilyName() { return "Family"; }
  uint64_t GuildUid() { return guildUid; }
  std::string GuildName() { return "Guild"; }
  int32_t GuildMarkIdx() { return 33; }
};

}  // namespace shelltest
