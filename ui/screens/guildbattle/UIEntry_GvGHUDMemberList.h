#pragma once
// The HUD's member list of a guild battle: per side a list of families, each
// row with its number, name and a HP icon per hero.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIControl.h"
#include "state/models/cGvGEventData.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
}  // namespace engine

namespace VORN {

class cBasePawnData;

class UIEntry_CharHPIcon : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharHPIcon, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CharHPIcon>& f);
  // [std::shared_ptr<cBasePawnData>]; none hides the icon.
  void Setup(const engine::AnyArgs& args_) override;
  int64_t CurCharIdx() const { return curCharIdx; }

  engine::Ref<engine::Image> _imgFace;
  engine::Ref<engine::Slider> _sldHpBar;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<cBasePawnData> _data;
  int64_t curCharIdx = 0;
  engine::RoutineHandle _faceLoad;
};

class UISlot_GvGHUDMemberListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GvGHUDMemberListItem, Arvelin::UISlot)

 public:
  static constexpr size_t kHeroes = 3;
  static void DeclareFields(engine::WidgetFields<UISlot_GvGHUDMemberListItem>& f);
  // [std::shared_ptr<cGvGEventData::cMemberInfo>].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Text> _txtNumber;
  engine::Ref<engine::Text> _txtName;
  std::array<engine::Ref<UIEntry_CharHPIcon>, kHeroes> _icons;

 private:
  std::shared_ptr<cGvGEventData::cMemberInfo> _info;
};

class UIEntry_GvGHUDMemberList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GvGHUDMemberList, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GvGHUDMemberList>& f);
  // Nothing gives the lists rows yet.
  void Setup(const engine::AnyArgs&) override {}

  engine::Ref<UILoopVerticalScrollRect> _blue;
  engine::Ref<UILoopVerticalScrollRect> _red;
};

void RegisterGvGHUDMemberListTemplates();

}  // namespace VORN
