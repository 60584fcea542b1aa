// The two side-server wrappers that do not send their parameters as they
// come (net/requests/HttpRequests.rows has the others), and the ending the
// wrappers share for a reply that does not decode.
#include "messages/c2au/Auction_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/http/NetHttpClient.h"
#include "net/requests/HttpCompletion.h"
#include "net/tcp/NetworkManager.h"
#include "framework/MyDebug.h"
#include "shell/Utils.h"

namespace VORN {

void EndUndecodedHttp(const char* label) {
  MyDebug::LogError(std::string("Request ") + label + ": the reply does not decode; the request ends as failed");
  Utils::OpenHttpErrorCode({200, false, eWebServerType::WEB});
}

void NetworkManager::SendHttp_GuildBattleInfo(
    uint64_t guildUid_, uint64_t UserUid_,
    std::function<void(const std::optional<NetPacket::C2WB::sNetRecv_GuildBattleInfoT>&)> onAction_,
    OnHttpFail onFail_) {
  // The record form: this request carries no token.
  NetPacket::C2WB::sNetSend_GuildBattleInfoT net;
  net.UserUid = UserUid_;
  net.GuildUid = guildUid_;
  Http().SendGuildBattleInfo(
      std::move(net),
      HttpCompletion("SendHttp_GuildBattleInfo",
                     HandWhole<NetPacket::C2WB::sNetRecv_GuildBattleInfoT>(std::move(onAction_)), onFail_),
      HttpFailure("SendHttp_GuildBattleInfo", onFail_));
}

void NetworkManager::SendHttp_AuctionRepresentListBuyItem(
    int64_t itemIdx_, eNetAuctionCategoryType auctionCategoryType_, eNetItemType itemType_,
    std::function<void(const std::optional<NetPacket::C2AU::sNetRecv_AuctionRepresentListByItemIdxT>&)> onAction_,
    OnHttpFail onFail_) {
  // The screen names the item first; the request wants its type first.
  HttpAuction().SendAuctionRepresentListByItemIdx(
      itemType_, auctionCategoryType_, itemIdx_,
      HttpCompletion("SendHttp_AuctionRepresentListBuyItem",
                     HandWhole<NetPacket::C2AU::sNetRecv_AuctionRepresentListByItemIdxT>(std::move(onAction_)),
                     onFail_),
      HttpFailure("SendHttp_AuctionRepresentListBuyItem", onFail_));
}

}  // namespace VORN
