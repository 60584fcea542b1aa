#pragma once
// The server merge choice: the player's families on the merged worlds, one
// selectable row each, a confirmation view, and the choice stored on the login
// server. The start screen opens it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "net/http/BaseHttpClient.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace VORN {
namespace NetPacket {
struct sNetSimpleFamilyInfoT;
namespace C2LS {
struct sNetRecv_WorldFamilyInfoT;
}
}  // namespace NetPacket

// The two login requests of the choice; the login server's client by default.
class IServerMergeLogin {
 public:
  using OnResult = NetPacket::BaseHttpClient::OnResult;
  virtual ~IServerMergeLogin() = default;
  virtual void SendWorldFamilyInfo(OnResult onDone) = 0;
  virtual void SendWorldMergeInfoUpsert(uint32_t worldId, OnResult onDone) = 0;
  static IServerMergeLogin& Current();
  // None puts the login server's client back.
  static void Set(std::shared_ptr<IServerMergeLogin> login);
};

using FamilyList = std::vector<std::shared_ptr<NetPacket::sNetSimpleFamilyInfoT>>;

struct cUserData {
  engine::Ref<engine::GameObject> objInfo;
  engine::Ref<Arvelin::UIToggle> toggle;
  engine::Ref<engine::Text> txtLv;
  engine::Ref<engine::Text> txtServerName;
  engine::Ref<engine::Text> txtFamilyName;
  void Show(const NetPacket::sNetSimpleFamilyInfoT& family) const;
};

class UIEntry_ServerMerge : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ServerMerge, Arvelin::UIEntry)

 public:
  // [the world-family reply]
  void Setup(const engine::AnyArgs& args_) override;
  void SetUserInfo(size_t index, const std::shared_ptr<NetPacket::sNetSimpleFamilyInfoT>& family);
  void OnClickFamilyServer(bool on, size_t index, uint32_t worldId);
  void OnClickConfirm();
  uint32_t SelectWorldID() const { return _selectWorldID; }
  bool IsHaveDataUser() const { return _isHaveDataUser; }

  std::vector<cUserData> _userInfos;
  engine::Ref<engine::Text> _txtEmpty;
  engine::Ref<Arvelin::UIButton> _btnConfirm;

 private:
  void SetConfirm(bool enabled);
  bool _isHaveDataUser = false;
  uint32_t _selectWorldID = 0;
  FamilyList _familyDatas;
};

class UIEntry_ServerCheck : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ServerCheck, Arvelin::UIEntry)

 public:
  // [the family list, the world ids]
  void Setup(const engine::AnyArgs& args_) override;
  void SetupCheck(const FamilyList& families, std::vector<uint32_t> worlds);
  const std::vector<uint32_t>& SelectServers() const { return _selectServers; }

  std::vector<cUserData> _userInfos;
  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnConfirm;

 private:
  std::vector<uint32_t> _selectServers;
};

class UIPopup_ServerMerge : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ServerMerge, Arvelin::UIPopup)

 public:
  void Open(engine::AnyArgs args_) override;
  void OnConfirmServerMerge(uint32_t worldId, const FamilyList& families);
  void OnClickCheckViewBack();
  static void OnClickServerMerge(uint32_t worldId);
  // "ServerMerge_" and the account id.
  static std::string MarkerKey();

  engine::Ref<UIEntry_ServerMerge> _serverMerge;
  engine::Ref<UIEntry_ServerCheck> _serverCheck;

  static void RegisterTemplate();
};

// The start screen's hook: the reply opens the pop-up, none closes it.
void OpenServerMergePopup(std::shared_ptr<NetPacket::C2LS::sNetRecv_WorldFamilyInfoT> reply);

}  // namespace VORN
