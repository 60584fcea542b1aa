#pragma once
// The end of a replayed arena match: victory or defeat, the tier's rewards,
// and the report, lobby, replay and leave buttons.
#include <array>
#include <vector>

#include "arena_sim/AiDefine.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIItemIcon;

class UIEntry_ArenaHud_Result : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ArenaHud_Result, Arvelin::UIEntry)

 public:
  using eTeamSideType = AiArenaLib::eTeamSideType;
  static constexpr size_t kRewardIcons = 2;
  // The least frames between two taken taps of the report, and of the lobby
  // and leave buttons.
  static constexpr int kReportTapFrames = 30;
  static constexpr int kLeaveTapFrames = 60;

  static void DeclareFields(engine::WidgetFields<UIEntry_ArenaHud_Result>& f);
  // [winner side, play time (s), round winners (may be none), skipped].
  void Setup(const engine::AnyArgs& args_) override;
  void SetButtonInteraction(bool active);
  eTeamSideType WinnerTeamType() const { return _winnerTeamType; }
  const std::vector<eTeamSideType>& WinnerTeams() const { return _winnerTeams; }

  engine::Ref<engine::RectTransform> _victory;
  engine::Ref<engine::RectTransform> _defeat;
  engine::Ref<Arvelin::UIButton> _btnContributed;
  engine::Ref<Arvelin::UIButton> _btnLobby;
  engine::Ref<Arvelin::UIButton> _btnRematching;
  engine::Ref<Arvelin::UIButton> _btnExit;
  std::array<engine::Ref<UIItemIcon>, kRewardIcons> _uiItemList;

 protected:
  engine::Routine Start() override;

 private:
  // True when the tap is the first of its run of `frames` frames.
  static bool Throttle(int64_t& lastFrame, int frames);
  void ClickContributed();
  void ClickLobby();
  void ClickRematching();
  void ClickExit();

  eTeamSideType _winnerTeamType = eTeamSideType::Home;
  std::vector<eTeamSideType> _winnerTeams;
  int64_t _contributedFrame = -1000000;
  int64_t _lobbyFrame = -1000000;
  int64_t _exitFrame = -1000000;
};

}  // namespace VORN
