#pragma once
// The guild battle lobby: the season's dates, the registration window and
// the battle time or the matching outcome, the participation button (a
// leader or sub-leader registers or cancels inside the registration window;
// every member goes to the ready room once matched), the reward list and the
// tournament bracket. It asks the server at most once every 5 s however
// often it opens.
#include <cstdint>

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_GuildBattleResultInfo;

class UIEntry_GuildBattleLobbyInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildBattleLobbyInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildBattleLobbyInfo>& f);
  // [usable]: false while a refresh is out (the buttons then take no taps).
  void Setup(const engine::AnyArgs& args_) override;
  void SetParticipationBtnText(bool isLeaderOrSubLeader);
  void OnClickParticipationBtn();

  engine::Ref<engine::Text> _txtSeasonDate;
  engine::Ref<engine::Text> _txtRegistDate;
  engine::Ref<engine::Text> _txtBattleDate;
  engine::Ref<Arvelin::UIButton> _btnParticipation;
  engine::Ref<engine::Text> _txtParticipationBtn;
  engine::Ref<Arvelin::UIButton> _btnRewardInfo;
  engine::Ref<Arvelin::UIButton> _btnTournamnent;

 protected:
  void Awake() override;

 private:
  void AskParticipation(bool registered);
};

class UIPanel_GuildBattleLobby : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_GuildBattleLobby, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_GuildBattleLobby>& f);
  void Open(engine::AnyArgs args_) override;
  bool IsThrottled() const { return !_RecvGuildBattleInfoIntervalDispose.IsDisposed(); }

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<UIEntry_GuildBattleLobbyInfo> _info;
  engine::Ref<UIEntry_GuildBattleResultInfo> _result;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RefreshResult();

  rx::Disposable _RecvGuildBattleInfoIntervalDispose;
};

void RegisterGuildBattleLobbyTemplates();

}  // namespace VORN
