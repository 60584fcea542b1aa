#pragma once
// The arena simulator: its scene's mode opens the arena map of an arena mode
// as an instance world, the way the game enters an arena, and offers the
// result panel with its restart button. The two teams' heroes are described
// on the scene's data setter; no fight runs over them here (the arena battle
// simulation runs in the AI simulator and the pvp-sim command).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UIWindow.h"
#include "tables/gen/Enums.h"
#include "tools/sim/BaseSimulator.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {
class PlayerPawn;
class cUserPawnData;
}  // namespace VORN

namespace VORN::Tool {

enum class eTeamTags : int32_t { None = 0, BlueTeam = 1, RedTeam = 2, Max = 3 };
const char* TeamTagName(eTeamTags team);

// One arena hero as the scene describes it.
struct cArenaCharacterData {
  int64_t _characterTableIndex = 0;
  int16_t _level = 0;
  int64_t _stanceIndex = 0;
  std::vector<int64_t> _equipItemIndexs;
};

class ArenaSimulatorDataSetter final : public engine::Behaviour {
  VORN_ENGINE_TYPE(ArenaSimulatorDataSetter, engine::Behaviour)

 public:
  virtual void ArenaDataSetup() {}
  void SetArenaModeIndex(eNetArenaModeType arenaModeType_) { _arenaModeType = arenaModeType_; }
  eNetArenaModeType ArenaModeType() const { return _arenaModeType; }

  std::vector<cArenaCharacterData> _blueTeamCharacters;
  std::vector<cArenaCharacterData> _redTeamCharacters;

 private:
  eNetArenaModeType _arenaModeType = eNetArenaModeType::NONE;
};

class ArenaSimulatorMain final : public BaseSimulator {
  VORN_ENGINE_TYPE(ArenaSimulatorMain, BaseSimulator)

 public:
  static constexpr const char* kScene = "TOOL_ArenaSimulator";

  // The arena simulator created last.
  static ArenaSimulatorMain* inst();

  void Restart();
  engine::Routine CorRestart();
  engine::Routine CreateCharacter(eTeamTags team_, std::shared_ptr<cUserPawnData> pawnData_);
  // True once the instance world is set up.
  bool IsReady() const { return _ready; }

  eNetArenaModeType _arenaModeType = eNetArenaModeType::NORMAL;
  engine::Ref<ArenaSimulatorDataSetter> _arenaSimulatorDataSetter;

 protected:
  void Awake() override;
  void OnDestroy() override;
  engine::Routine Start() override;

 private:
  engine::Routine CreatePvpCharacter();
  std::vector<engine::Ref<PlayerPawn>> _pvpPlayerPawns;
  bool _ready = false;
};

class UIPanel_PvPSimulator final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_PvPSimulator, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_PvPSimulator>& f);
  void Result(eTeamTags winnerTeam_);

  engine::Ref<engine::RectTransform> _resultPanel;
  engine::Ref<engine::Text> _txtResult;
  engine::Ref<engine::Button> _btnRestart;

 protected:
  engine::Routine Start() override;
};

// The simulator's scene and its result panel's template, for the tool's boot.
void RegisterArenaSimulator();

}  // namespace VORN::Tool
