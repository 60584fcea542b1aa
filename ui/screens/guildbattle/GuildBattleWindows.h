#pragma once
// The guild battle's windows as the battle map opens and closes them: the
// ready window (with how it was opened), the result window and the observer
// window. Their screens are not built yet: each is an empty window of its
// kind that opens, shows and closes through the window manager.
#include <cstdint>

#include "framework/UIWindow.h"

namespace VORN {

class UIPanel_GuildBattleReady final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_GuildBattleReady, Arvelin::UIPanel)

 public:
  enum class eOpenType : int32_t { NONE = 0, READY_GUILDBATTLE = 1, PLAY_GUILDBATTLE = 2 };

  void Open(engine::AnyArgs args_) override;
  eOpenType OpenType() const { return _openType; }

 private:
  eOpenType _openType = eOpenType::NONE;
};

class UIPanel_GuildBattleResult final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_GuildBattleResult, Arvelin::UIPanel)
};

class UIPanel_Observe final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_Observe, Arvelin::UIPanel)
};

// Their window templates and those of the built guild battle screens, for
// the client's boot.
void RegisterGuildBattleWindowTemplates();

}  // namespace VORN
