/*
 * Boots the tool's main object before the ordinary mode start runs, and makes the hooks around
 * scene loading do nothing.
 */
#pragma once
// The developer tool's flavour of the mode object.
#include "framework/BaseToolMain.h"
#include "framework/Mode.h"

namespace Arvelin::Tool {

template <class TMain>
class BaseToolMode : public BaseMode<TMain> {
  using Base = BaseMode<TMain>;
  VORN_ENGINE_TYPE_NAMED(BaseToolMode, Base, "BaseToolMode")

 public:
  engine::Routine OnPreSceneLoadingProc(engine::AnyArgs) override { return {}; }
  engine::Routine OnPostSceneLoadingProc(engine::AnyArgs) override { return {}; }

 protected:
  BaseToolMode() = default;

  engine::Routine Start() override {
    // Finishes at once when the main object is already initialized.
    co_await BaseToolMain<TMain>::StartEntryPoint();
    co_await Base::Start();
  }
};

}  // namespace Arvelin::Tool
