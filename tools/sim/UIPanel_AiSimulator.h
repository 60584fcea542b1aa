#pragma once
// The AI simulator's window: a list of heroes for each team (home on the
// left, away on the right), an entry per team slot naming its hero with a
// remove button, and the start button of the battle.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "arena_sim/AiDefine.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {
class UILoopScrollRect;
}

namespace VORN::Tool {

class UIEntry_AiSimulator_CharacterInfo final : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AiSimulator_CharacterInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_AiSimulator_CharacterInfo>& f);
  // [character index]; an index without a character hides the entry.
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UITextTMP> _txtCharacterName;
  engine::Ref<Arvelin::UIButton> _btnRemove;
  AiArenaLib::eTeamSideType _team = AiArenaLib::eTeamSideType::Home;
  int32_t _slot = 0;  // counted from 1
  int64_t _characterIndex = 0;

 protected:
  engine::Routine Start() override;
};

class UISlot_AiSimulator_CharacterName final : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_AiSimulator_CharacterName, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_AiSimulator_CharacterName>& f);
  // [team, character index]; an index without a character hides the row.
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterName;
  AiArenaLib::eTeamSideType _team = AiArenaLib::eTeamSideType::Home;
  int64_t _characterIndex = 0;

 protected:
  engine::Routine Start() override;
};

class UIPanel_AiSimulator final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_AiSimulator, Arvelin::UIPanel)

 public:
  static constexpr int32_t kSlots = 3;
  static void DeclareFields(engine::WidgetFields<UIPanel_AiSimulator>& f);
  void Init(engine::AnyArgs args_) override;
  void SetupCharacterInfo(AiArenaLib::eTeamSideType teamTag, int32_t slot, int64_t tableIndex);
  void RemoveCharacterInfo(AiArenaLib::eTeamSideType teamTag, int32_t slot);
  const std::vector<int64_t>& CharacterIndexs() const { return _characterIndexs; }

  engine::Ref<Arvelin::UIButton> _btnLeftCharacterList;
  engine::Ref<Arvelin::UIButton> _btnRightCharacterList;
  engine::Ref<Arvelin::UIButton> _btnStart;
  engine::Ref<UILoopScrollRect> _leftCharacterScroll;
  engine::Ref<UILoopScrollRect> _rightCharacterScroll;
  std::array<engine::Ref<UIEntry_AiSimulator_CharacterInfo>, kSlots> _leftCharacterInfos;
  std::array<engine::Ref<UIEntry_AiSimulator_CharacterInfo>, kSlots> _rightCharacterInfos;
  std::vector<int64_t> _characterIndexs;

 protected:
  engine::Routine Start() override;

 private:
  void ToggleList(AiArenaLib::eTeamSideType team);
};

// The window's template with its lists, their rows and its six entries.
void RegisterAiSimulatorTemplates();
// The parts a copy of the window lacks, its entries' parts included.
std::vector<std::string> MissingAiSimulatorParts(const UIPanel_AiSimulator& w);

}  // namespace VORN::Tool
