#pragma once
// The side maps' windows in their least form: the dress-room window is a
// panel whose canvas carries a UI ray caster and a button on the "UI" layer;
// opening it registers it with the window registry and runs the completion
// the dress room hands it, as the screen does once it stands.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/BaseUIManager.h"
#include "framework/UIWindow.h"
#include "tests/world/WorldTestSupport.h"

namespace worldtest {

class UIPanel_DressRoom final : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_DressRoom, Arvelin::UIPanel)
};

// The window registry's own door, for the fake windows.
struct SideMapWindowRegistry : Arvelin::BaseUIManager {
  using Arvelin::BaseUIManager::RegisterWindow;
  using Arvelin::BaseUIManager::UnregisterWindow;
};

class SideMapWindows : public FakeWorldWindows {
 public:
  std::map<std::string, std::vector<engine::AnyArgs>, std::less<>> args;  // per class, in order
  std::vector<std::string> closed;
  // Where the dress-room window's button sits on the screen (pixels).
  engine::Vector2 buttonCenter{1200.0f, 60.0f};
  engine::Vector2 buttonSize{120.0f, 80.0f};
  engine::Ref<UIPanel_DressRoom> dressRoom;

  engine::Routine OpenWindowAsync(std::string className, engine::AnyArgs a) override {
    args[className].push_back(a);
    if (className == "UIPanel_DressRoom") MakeDressRoomWindow();
    co_await FakeWorldWindows::OpenWindowAsync(className, a);
    if (className != "UIPanel_DressRoom" || !a || a->size() < 2) co_return;
    std::function<void()> done;
    if ((*a)[1].TryGet(done) && done) done();
  }
  void CloseWindow(std::string_view className) override {
    closed.emplace_back(className);
    FakeWorldWindows::CloseWindow(className);
  }

  // The button centred on a screen point (the root canvas is centred on the screen).
  void PlaceButton(engine::Vector2 center) {
    engine::Transform* button = dressRoom ? dressRoom->transform()->Find("BtnClose") : nullptr;
    if (!button) return;
    const engine::Vector3 canvasAt = dressRoom->transform()->position();
    button->GetComponent<engine::RectTransform>()->SetAnchoredPosition({center.x - canvasAt.x, center.y - canvasAt.y});
  }

 private:
  void MakeDressRoomWindow() {
    if (dressRoom) return;
    engine::GameObject* root = engine::GameObject::Create("UIPanel_DressRoom");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* canvasGo = root;
    engine::GameObject* button = engine::GameObject::Create("BtnClose");
    button->transform()->SetParent(canvasGo->transform(), false);
    button->SetLayer(engine::LayerMask::NameToLayer("UI"));
    auto* rt = button->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(buttonSize);
    button->AddComponent<engine::Image>();
    dressRoom = root->AddComponent<UIPanel_DressRoom>();
    dressRoom->Show();
    PlaceButton(buttonCenter);
    SideMapWindowRegistry::RegisterWindow(&UIPanel_DressRoom::StaticType(), dressRoom.Get());
  }
};

}  // namespace worldtest
