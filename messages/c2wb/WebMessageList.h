#pragma once

// The web server's messages in id order, one X(Name) each: id n is the n-th
// entry, its request table is sNetSend_<Name>, its reply table sNetRecv_<Name>
// (both in VORN::NetPacket::C2WB), and Name is the request's path. The
// schemas' Ids.fbs holds the numbers; WebMessages.cpp checks that the two
// agree.
#define VORN_C2WB_MESSAGES(X) \
  X(Token) \
  X(MailList) \
  X(MailView) \
  X(GuildList) \
  X(GuildMyJoinReqUidList) \
  X(GuildMyJoinReqList) \
  X(GuildSearch) \
  X(GuildView) \
  X(GuildMemberList) \
  X(GuildJoinReqList) \
  X(GuildAchievementList) \
  X(GuildJoinableUid) \
  X(GuildCheckName) \
  X(GuildInstanceList) \
  X(GuildHistoryList) \
  X(GuildInventoryList) \
  X(GuildCraftSlotList) \
  X(GuildCraftSlot) \
  X(GuildInfo) \
  X(GuildDiplomacyList) \
  X(GuildDiplomacyRequestList) \
  X(GuildBattleInfo) \
  X(GuildBattleTarget) \
  X(GuildBattleTournamentList) \
  X(RankingPeerageList) \
  X(RankingMyPeerage) \
  X(RankingBattlePowerList) \
  X(RankingMyBattlePower) \
  X(ExpeditionList) \
  X(ExpeditionMarketList) \
  X(BookMarkList) \
  X(BookMarkSave) \
  X(FcmSubscribe) \
  X(TutorialList) \
  X(TutorialSave) \
  X(HotTimeBuffList) \
  X(EventMonsterDropList) \
  X(BaronRankingList) \
  X(MyBaronRanking) \
  X(TradeShipList) \
  X(TradeShipInfo) \
  X(GuildDockList) \
  X(GuildDockInfo) \
  X(GuildExpeditionConditionList) \
  X(GuildDestinationList) \
  X(GuildDestinationInfo) \
  X(GuildBoardingPassengerList) \
  X(GuildBoardingPassengerInfo)
