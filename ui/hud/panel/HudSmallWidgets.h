#pragma once
// Small widgets of the field screen: the guide button that opens a page of
// the web URL table in the full-screen web view, a hero slot's rising
// gained-experience label, the guild-battle sub-menu entry and the developer
// entry that removes itself.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

namespace guideweb {
// Only an https address whose host is one of `hosts` (exact, any case), with
// no user part.
bool IsAllowedGuideUrl(std::string_view url, const std::vector<std::string>& hosts);
// Opens a URL in the full-screen web view; the client's boot installs it
// (the web view manager is above this layer). None: nothing opens.
using Opener = std::function<void(const std::string& url)>;
void SetOpener(Opener opener);
bool HasOpener();
}  // namespace guideweb

class UIEntry_OpenWebviewButton : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_OpenWebviewButton, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs&) override {}
  engine::Routine OpenGuideWebView();

  std::string _webUrlKey;
  engine::Ref<Arvelin::UIButton> _button;

 protected:
  engine::Routine Start() override;
};

class UISlot_ExpLook : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ExpLook, Arvelin::UISlot)

 public:
  static constexpr float kReturnSeconds = 2.0f;
  using ReturnAct = std::function<void(UISlot_ExpLook*)>;
  // The gained experience (64-bit) and, optionally, the return action.
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Text> _txtExp;
  engine::Ref<engine::Animation> _anim;

 protected:
  void OnDestroy() override;

 private:
  ReturnAct _returnAct;
  rx::Disposable _disposable;
};

class UIEntry_RunMainSubMenuGVG : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RunMainSubMenuGVG, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs&) override {}

  engine::Ref<Arvelin::UIButton> _BtnGvgBattleInfo;
  engine::Ref<Arvelin::UIButton> _BtnGvgMapInfo;
};

class UIEntry_Cheat : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_Cheat, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs&) override {}

 protected:
  void Awake() override;
};

}  // namespace VORN
