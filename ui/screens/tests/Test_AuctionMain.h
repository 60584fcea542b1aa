#pragma once
// The auction request test panel of developer builds: thirteen buttons send
// the auction requests one by one with the typed inputs and log the replies.
// The auction-server requests go through a client of its own, so that the
// game's auction client keeps its server and the player's later requests
// never reach the test server.
#if VORN_DEVELOPER_BUILD
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN::NetPacket {
class NetHttpAuctionClient;
}

namespace VORN::Tool {

class Test_AuctionMain final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(Test_AuctionMain, Arvelin::UIPanel)

 public:
  Test_AuctionMain();
  ~Test_AuctionMain() override;

  static void DeclareFields(engine::WidgetFields<Test_AuctionMain>& f);
  // The request of button 0 to 12.
  void SendPkt(int index);
  // Logs the reading of the sample item text.
  void JsonTest();
  // The test map's scene is the active one while the panel is open.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  uint64_t auctionUid() const { return _auctionUid; }
  const NetPacket::NetHttpAuctionClient& testAuctionClient() const { return *_testAuction; }

  engine::Ref<Arvelin::UIButton> btnBack;
  engine::Ref<Arvelin::UIButton> btnHome;
  engine::Ref<Arvelin::UIInputFieldTMP> txtUidVal;
  engine::Ref<Arvelin::UIInputFieldTMP> txtIndexVal;
  engine::Ref<Arvelin::UIInputFieldTMP> txtCountVal;
  engine::Ref<Arvelin::UIInputFieldTMP> txtAuctionUidVal;
  engine::Ref<Arvelin::UIInputFieldTMP> txtBtnCntVal;
  // The template sets the first; the panel copies it for the others.
  std::vector<engine::Ref<Arvelin::UIButton>> btnClickList;
  // Settings of the template: the test auction server.
  std::string testAuctionHost;
  int32_t testAuctionPort = 0;

 protected:
  void Awake() override;

 private:
  void ShowTestMap();

  std::unique_ptr<NetPacket::NetHttpAuctionClient> _testAuction;
  uint64_t _auctionUid = 0;
  bool _isOpen = false;
  bool _isLoadingMap = false;
};

void RegisterAuctionTestTemplates();

}  // namespace VORN::Tool
#endif
