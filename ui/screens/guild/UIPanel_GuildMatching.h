#pragma once
// The window of a player without a guild: the guild list, the creation
// form and the player's join requests, with the requests of this road. A
// successful creation or join destroys it and opens the guild lobby.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "messages/common/GuildRecords_generated.h"
#include "messages/common/NetList.h"
#include "rx/Disposable.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/screens/guild/GuildPages.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace NetPacket {
struct sNetApiGuildListT;
struct sNetGuildOptionT;
}  // namespace NetPacket
namespace NetPacket::C2S {
struct sNetRecv_GuildCreateT;
}

class UIPanel_GuildMatching : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_GuildMatching, UIPanel_Active)

 public:
  using GuildRow = std::shared_ptr<NetPacket::sNetApiGuildListT>;
  using GuildRows = NetPacket::NetList<GuildRow>;
  using Uids = std::vector<uint64_t>;

  static void DeclareFields(engine::WidgetFields<UIPanel_GuildMatching>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void ClearData();
  void ResetInfo();

  void SendPkt_JoinRequestUidList(std::function<void(const Uids&)> onDone);
  void SendPkt_JoinRequestList(std::function<void(const GuildRows&)> onDone);
  void SendPkt_GuildList(int32_t offset, std::function<void(const GuildRows&)> onDone);
  void SendPkt_GuildSearch(const std::string& name, std::function<void(const GuildRows&)> onDone);
  // `onFail`: the exchange itself failed (its popup shown), no answer came.
  void SendPkt_CheckOverlap(const std::string& name, std::function<void(bool)> onDone,
                            std::function<void()> onFail = {});
  void SendPkt_CreateGuild(const std::string& name, const NetPacket::sNetGuildOptionT& option,
                           std::function<void(const NetPacket::C2S::sNetRecv_GuildCreateT&)> onDone);
  bool IsValidJoinTime() const;
  void SendPkt_JoinRequest(uint64_t guildUid, std::function<void(uint64_t)> onSuccess);
  void SendPkt_immediatelyJoin(uint64_t guildUid, int32_t password);
  void SendPkt_AutoJoinRequest();
  void SendPkt_CanceljoinRequest(uint64_t guildUid, std::function<void(uint64_t)> onDone);
  void OnClickJoinRequest(uint64_t guildUid);
  void OnClickCancelJoinRequest(uint64_t guildUid);
  void OnUpdateJoinReqDatas(std::vector<GuildRow>& list);
  void OnClickSearch();
  // The end of an admission while the window is on show: the admission
  // owner routes it here, and finishes it itself otherwise.
  void FinishJoin(uint64_t guildUid);

  int32_t TglIdx() const { return _tglIdx; }
  int32_t GuildListMaxCnt() const { return _guildListMaxCnt; }
  const std::optional<Uids>& JoinReqGuildUids() const { return _joinReqGuildUids; }

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnSearch;
  engine::Ref<engine::InputField> _txtField;
  engine::Ref<engine::RectTransform> _tapGroupTF;
  engine::Ref<Arvelin::UIToggle> _tglGuildListTap;
  engine::Ref<engine::RectTransform> _searchObj;
  engine::Ref<UIEntry_GuildList> _guildList;
  engine::Ref<UIEntry_GuildManageMentInfo> _createGuild;
  engine::Ref<UIEntry_JoinRequestList> _joinRequestList;

 protected:
  void Awake() override;

 private:
  void OnTab(int32_t tab, bool isOn);
  void AskJoinRequestUids(bool force);
  void SetupListPage(bool force);
  Arvelin::UIToggle* TabToggle(int32_t tab) const;

  bool _isSendRequest = false;
  bool _isRecvPkt = false;
  // Creating costs and joining is one-time: a tap while the reply is out
  // sends nothing.
  bool _isSendCreate = false;
  bool _isSendJoin = false;
  bool _isSendJoinReq = false;
  int32_t _tglIdx = 0;
  int32_t _guildListMaxCnt = 0;
  std::string _prevTxt;
  std::optional<Uids> _joinReqGuildUids;
};

}  // namespace VORN
