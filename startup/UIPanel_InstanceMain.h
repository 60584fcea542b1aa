#pragma once
// The instance scene's panel: the base window's behaviour only. Nothing
// opens it yet; the dungeon and arena screens stand in its place.
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPanel_InstanceMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_InstanceMain, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_InstanceMain>&) {}
};

}  // namespace VORN
