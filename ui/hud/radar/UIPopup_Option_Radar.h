#pragma once
// The radar's options: automatic search and its cycle, and which players and
// monsters are listed. Every change is saved at once; a new cycle reaches the
// radar at once.
#include <array>
#include <cstdint>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "ui/hud/radar/RadarRules.h"

namespace engine {
class ToggleGroup;
}

namespace VORN {

class UIPopup_Option_Radar : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Option_Radar, Arvelin::UIPopup)

 public:
  static constexpr size_t kPlayerFilters = 8;
  static constexpr size_t kMonsterFilters = 4;
  static constexpr std::array<eRadarSetType, kPlayerFilters> kPlayerFlags = {
      eRadarSetType::ATTACKING, eRadarSetType::REVENGE,      eRadarSetType::BARONWAIT, eRadarSetType::ENEMYGUILD,
      eRadarSetType::BARON,     eRadarSetType::NORMALPLAYER, eRadarSetType::GUILD,     eRadarSetType::FRIEND};
  static constexpr std::array<eRadarSetType, kMonsterFilters> kMonsterFlags = {
      eRadarSetType::NORMALMONSTER, eRadarSetType::ELITEMONSTER, eRadarSetType::BOSSMONSTER,
      eRadarSetType::QUESTMONSTER};

  void Open(engine::AnyArgs args_) override;
  void SetAutoRadarType(eRadarSetType cycle, float seconds);
  static bool CheckHaveRadarType(int32_t flags);
  static void UpdateConfingValue();

  engine::Ref<engine::ToggleGroup> _autoScanToggleGroup;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIToggle> _tglAutoScan_On;
  engine::Ref<Arvelin::UIToggle> _tglAutoScan_Off;
  // 15 s, 30 s, 1 min, 5 min.
  std::array<engine::Ref<Arvelin::UIToggle>, 4> _tglAutoCycle;
  engine::Ref<Arvelin::UIToggle> _tglPlayerPriority_On;
  engine::Ref<Arvelin::UIToggle> _tglPlayerPriority_Off;
  // In the order of kPlayerFlags.
  std::array<engine::Ref<Arvelin::UIToggle>, kPlayerFilters> _tglPlayer;
  engine::Ref<Arvelin::UIToggle> _tglMonsterPriority_On;
  engine::Ref<Arvelin::UIToggle> _tglMonsterPriority_Off;
  // In the order of kMonsterFlags.
  std::array<engine::Ref<Arvelin::UIToggle>, kMonsterFilters> _tglMonster;

  static void RegisterTemplate();

 protected:
  engine::Routine Start() override;

 private:
  void OnAutoScanOn();
  void OnAutoScanOff();
  void OnPlayerPriority(bool on);
  void OnMonsterPriority(bool on);
  bool _isToggleReady = false;
  bool _wired = false;
};

}  // namespace VORN
