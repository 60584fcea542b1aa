#pragma once
// The tool start panel: its asset tester button replaces the init scene by
// the asset tester's; its battle simulator button does nothing.
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN::Tool {

class UIPanel_ToolInitMain final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_ToolInitMain, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_ToolInitMain>& f);
  void OnClickBtn_AssetTester();
  void OnClickBtn_BattleSimulator() {}

  engine::Ref<Arvelin::UIButton> _btnAssetTester;
  engine::Ref<Arvelin::UIButton> _btnBattleSimulator;
};

// The tool build's scenes ("TOOL_00_Init", "TOOL_03_AssetTester",
// "TOOL_02_BattleSimulator") and the templates its start needs ("TOOL_UI",
// the start panel), the asset tester's screen, test world class and camera
// rig, the battle simulator's screen, and the scenes opened by name (the
// design tool package, the guild mark viewer, the arena and AI simulators,
// the minimap test, the reactive samples).
void RegisterToolBuild();

}  // namespace VORN::Tool
