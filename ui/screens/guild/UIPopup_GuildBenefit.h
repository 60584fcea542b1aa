#pragma once
// The benefits of each guild level, a level a page, from the guild's own.
#include <cstdint>

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_GuildBenefit : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildBenefit, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildBenefit>& f);
  void Open(engine::AnyArgs args_) override;
  void OnChangePage(int32_t level);
  int32_t CurPage() const { return _curPage; }

  engine::Ref<engine::Text> _txtGuildLv;
  engine::Ref<engine::Text> _txtExpansion;
  engine::Ref<engine::Text> _txtBuff;
  engine::Ref<engine::Text> _txtContent;
  engine::Ref<Arvelin::UIButton> _btnPrev;
  engine::Ref<Arvelin::UIButton> _btnNext;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;

 private:
  int32_t _curPage = 1;
};

// A level's benefit lines as a list entry would show them; no list holds it
// yet, so its set-up shows nothing.
class UIEntry_GuildBenefitItem : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildBenefitItem, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildBenefitItem>& f);
  void Setup(const engine::AnyArgs&) override {}

  engine::Ref<engine::Text> _txtExpansion;
  engine::Ref<engine::Text> _txtBuff;
  engine::Ref<engine::Text> _txtContent;
};

}  // namespace VORN
