/*
 * Fetches the family battle-power ranking over HTTP and times how long each answer may be reused.
 * The own entry and the list are requested separately, and each has its own deadline. A reply is
 * written into the ranking DataManager holds when it arrives, then the deadline is moved, and then
 * the caller's callback runs. A reply that cannot be read changes nothing and answers null.
 */
#include "state/models/cRankData.h"


#include "engine/Time.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/RankingRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "shell/RichTextEscape.h"
#include "state/DataManager.h"
#include "state/models/RankRequestStatus.h"
#include "state/models/cGuildData.h"

namespace VORN {

namespace C2WB = NetPacket::C2WB;

namespace {

// The ranking the replies land in: the one DataManager holds now.
cFamilyBattlePowerRank* RankingBattlePower() {
  auto* dm = DataManager::inst();
  return dm ? &dm->RankData().FAMILY_BATTLE_POWER_RANK : nullptr;
}

}  // namespace

// The stored value is the moment the hold ends, not the moment of the request. A reply at 100
// seconds stores 130, and a new request is due only after 130.
bool cBaseRank::IsPastMyRequestDelay() const { return engine::Time::realtimeSinceStartup() > _preMyRequestStartupTime; }

bool cBaseRank::IsPastListRequestDelay() const {
  return engine::Time::realtimeSinceStartup() > _preListRequestStartupTime;
}

void cBaseRank::SaveCurMyRequestStartupTime() {
  _preMyRequestStartupTime = engine::Time::realtimeSinceStartup() + REQUEST_DELAY_TIME;
}

void cBaseRank::SaveCurListRequestStartupTime() {
  _preListRequestStartupTime = engine::Time::realtimeSinceStartup() + REQUEST_DELAY_TIME;
}

void cFamilyBattlePowerRank::Init() {
  // Unranked until asked; the request moments stay, the missing data asks.
  _myRank = std::make_shared<cBaseRankItemData>();
  _rankList.clear();
}

void cFamilyBattlePowerRank::RequestMyItem(std::function<void(const ItemPtr&)> done) {
  auto [onAction, onFail] = rank_requests::AnswerBothWays(
      [done = std::move(done)](const NetPacket::BaseHttpClient::PPResult& result) {
        auto* rank = RankingBattlePower();
        const auto reply = result.Get<C2WB::sNetRecv_RankingMyBattlePowerT>();
        // An unreadable reply keeps the entry held.
        if (!rank || !reply) {
          if (done) done(nullptr);
          return;
        }
        // A new object replaces the old entry, so one already handed to a screen keeps its values.
        // The names are filled in from the local family and guild data.
        auto item = std::make_shared<cBaseRankItemData>();
        item->_ranking = static_cast<int32_t>(reply->Rank);
        item->_point = reply->Battlepower;
        if (auto* dm = DataManager::inst()) {
          item->_familyName = EscapeRichText(dm->FamilyName());
          const cGuildData& guild = dm->GuildData();
          // Uid 0 stands for no guild, which leaves the guild name empty and the mark at 0.
          if (guild.Uid() != 0) {
            item->_guildName = EscapeRichText(guild.Name());
            item->_guildMark = guild.MarkData().markIdx;
          }
        }
        rank->_myRank = std::move(item);
        // The hold starts with a readable reply, so a failed request does not delay the next one.
        // A rank of 0 still counts as no data, and the next call asks again whatever the deadline
        // says.
        rank->SaveCurMyRequestStartupTime();
        if (done) done(rank->_myRank);
      });
  NetworkManager::inst().Http().SendRankingMyBattlePower(std::move(onAction), std::move(onFail));
}

void cFamilyBattlePowerRank::RequestItemList(std::function<void(const ItemList*)> done) {
  auto [onAction, onFail] = rank_requests::AnswerBothWays(
      [done = std::move(done)](const NetPacket::BaseHttpClient::PPResult& result) {
        auto* rank = RankingBattlePower();
        const auto reply = result.Get<C2WB::sNetRecv_RankingBattlePowerListT>();
        if (!rank || !reply) {
          if (done) done(nullptr);
          return;
        }
        // The list is refilled in place and the callback receives its address, so a pointer kept
        // from an earlier answer sees the new rows.
        rank->_rankList.clear();
        for (const auto& entry : reply->List.Items()) {
          // Missing rows are skipped, so the list can be shorter than the reply.
          if (!entry) continue;
          auto item = std::make_shared<cBaseRankItemData>();
          item->_ranking = entry->Ranking;
          item->_changeRanking = entry->ChangeRanking;
          item->_familyName = EscapeRichText(entry->FamilyName.value_or(""));
          item->_point = entry->BattlePower;
          item->_guildMark = entry->GuildMark;
          item->_guildName = EscapeRichText(entry->GuildName.value_or(""));
          rank->_rankList.push_back(std::move(item));
        }
        rank->SaveCurListRequestStartupTime();
        if (done) done(&rank->_rankList);
      });
  NetworkManager::inst().Http().SendRankingBattlePowerList(std::move(onAction), std::move(onFail));
}

IRank* cRankData::GetRankClass(eRankCategory category) {
  return category == eRankCategory::FAMILY_BATTLE_POWER ? &FAMILY_BATTLE_POWER_RANK : nullptr;
}

}  // namespace VORN
