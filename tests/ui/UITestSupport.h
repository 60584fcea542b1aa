/*
 * Gives each UI test a running window manager and a log of the window hooks it triggers. The
 * fixture resets the global state, registers the templates, installs the popup services and the
 * fake seams, and only then creates the asset manager and the window manager. Test windows wrap a
 * real window kind and append their hooks to one shared list, which a test drains to see the order
 * of events. Time moves only when the test ticks frames, so anything that opens or closes over
 * several frames needs ticks before it is checked. Teardown clears the same global state again.
 */
#pragma once
// The UI tests' fixture: a fresh engine, the window manager made and
// initialised on its own object, the UI templates and the message and dialog
// services registered, and test windows of every kind that log their hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "shell/AssetManager.h"
#include "shell/GameMode.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UISystem_WaitForReceive.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"

namespace uitest {

using Strings = std::vector<std::string>;

// An atlas the client loads by name, holding the named sprites.
inline void RegisterAtlas(const std::string& name, std::vector<std::string> sprites) {
  // The lambda holds copies of the name and the sprite list, because it can run long after this
  // function has returned. Each run builds a new atlas.
  engine::AssetCatalogue::RegisterAsset(name, [name, sprites] {
    auto atlas = std::make_unique<engine::SpriteAtlas>(name);
    for (const auto& s : sprites) atlas->Add(s);
    return atlas;
  });
  // The locators are refreshed after the registration so that the new name can be found.
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
}

// A static local of an inline function is one object for the whole program, so windows and tests
// in different source files share this log.
inline Strings& Hooks() {
  static Strings hooks;
  return hooks;
}
// Swapping with an empty list drains the log, so each call returns just the hooks since the
// previous one.
inline Strings TakeHooks() {
  Strings out;
  out.swap(Hooks());
  return out;
}

// A window of kind TKind that logs "<class>.<hook>".
template <class TKind>
class Logged : public TKind {
 public:
  // Logged at the call, before the returned routine has run. The other hooks log after the kind's
  // own work, so a hook that the kind calls from inside Open, for example, appears before "Open".
  engine::Routine Load(engine::AnyArgs args_) override {
    Log("Load");
    return TKind::Load(args_);
  }
  void Init(engine::AnyArgs args_) override {
    TKind::Init(args_);
    Log("Init");
  }
  void Open(engine::AnyArgs args_) override {
    TKind::Open(args_);
    Log("Open");
  }
  void Show() override {
    TKind::Show();
    Log("Show");
  }
  void Hide() override {
    TKind::Hide();
    Log("Hide");
  }
  void Close(engine::AnyArgs args_) override {
    TKind::Close(args_);
    Log("Close");
  }
  void Final(engine::AnyArgs args_) override {
    TKind::Final(args_);
    Log("Final");
  }
  // -1 stands for a window that has no canvas.
  int SortingOrder() const { return this->Canvas() ? this->Canvas()->sortingOrder() : -1; }

 private:
  // The name comes from the runtime type, so a PanelA logs "PanelA.Open" although the code is
  // shared by all kinds.
  void Log(const char* hook) { Hooks().push_back(std::string(this->GetType().name) + "." + hook); }
};

// Declares a distinct type per window, since the manager finds windows by type. Declaring one is
// not enough: SetUp must also register its template.
#define UITEST_WINDOW(Name, Kind)                       \
  class Name : public Logged<Kind> {                    \
    using Base = Logged<Kind>;                          \
    VORN_ENGINE_TYPE(Name, Base)                        \
  };
UITEST_WINDOW(PanelA, Arvelin::UIPanel)
UITEST_WINDOW(PanelB, Arvelin::UIPanel)
UITEST_WINDOW(PopupP, Arvelin::UIPopup)
UITEST_WINDOW(PopupQ, Arvelin::UIPopup)
UITEST_WINDOW(SystemS, VORN::UISystem)
UITEST_WINDOW(TutorialT, VORN::UITutorial)
UITEST_WINDOW(TutorialU, VORN::UITutorial)
UITEST_WINDOW(UIPanel_StartMain, Arvelin::UIPanel)
UITEST_WINDOW(UIPanel_AuctionMain, Arvelin::UIPanel)
UITEST_WINDOW(UIPopup_GvGHUD, Arvelin::UIPopup)
UITEST_WINDOW(UIPopup_CollectionGrowAchieve, Arvelin::UIPopup)
#undef UITEST_WINDOW

// The field screen with its drop menu.
class UIPanel_RunMain : public Logged<Arvelin::UIPanel>, public VORN::IRunMainMenu {
  using Base = Logged<Arvelin::UIPanel>;
  VORN_ENGINE_TYPE(UIPanel_RunMain, Base)

 public:
  bool dropMenuOpen = false;
  bool IsOpenDropMenu() override { return dropMenuOpen; }
  // Keeps IsOpenDropMenu in step with the last call. The flags are logged as digits: (true, false)
  // gives "UIPanel_RunMain.DisplayMainMenu(1,0)".
  void DisplayMainMenu(bool isShow, bool isRightHudShow) override {
    dropMenuOpen = isShow;
    Hooks().push_back("UIPanel_RunMain.DisplayMainMenu(" + std::to_string(isShow) + "," +
                      std::to_string(isRightHudShow) + ")");
  }
  // Receives each change of the top area when set.
  std::vector<bool>* topArea = nullptr;
  // The vector belongs to the test and has to outlive the calls; while the pointer is null,
  // changes are dropped.
  void SetTopAreaActive(bool isActive) override {
    if (topArea) topArea->push_back(isActive);
  }
};

class UIPanel_CutSceneSkip : public Logged<Arvelin::UIPanel>, public VORN::ICutSceneSkip {
  using Base = Logged<Arvelin::UIPanel>;
  VORN_ENGINE_TYPE(UIPanel_CutSceneSkip, Base)

 public:
  void OnClick_Skip() override { Hooks().push_back("UIPanel_CutSceneSkip.OnClick_Skip"); }
  void Open(engine::AnyArgs args_) override {
    // Copied before the move below hands the arguments on to the base.
    openedWith = args_;
    Base::Open(std::move(args_));
  }
  engine::AnyArgs openedWith;
};

// Answers of the client state and the later screens, set by each test.
class FakeSeams : public VORN::IUIManagerSeams {
 public:
  bool tutorialData = true;
  bool tutorialDone = false;
  bool auctionIn = true;
  bool gvgHud = false;
  runtime::Dictionary<int64_t, VORN::Utils::StatMap> achieve;
  bool IsInitTutorialData() override { return tutorialData; }
  bool IsTutorialState(const engine::Any&) override { return tutorialDone; }
  bool IsAuctionRecvPkt() override { return auctionIn; }
  runtime::Dictionary<int64_t, VORN::Utils::StatMap> TakeAchieveAbilityValues() override {
    // Hands the values over once: the exchange leaves an empty dictionary, so a second take
    // returns nothing.
    return std::exchange(achieve, {});
  }
  bool IsGvGHUDOpened() override { return gvgHud; }
};

template <class T>
void RegisterTestWindow() {
  VORN::RegisterWindowTemplate<T>();
}

class UITest : public ::testing::Test {
 protected:
  // The manager is given this same object, so a test changes the answers by writing to its
  // members, even after SetUp.
  std::shared_ptr<FakeSeams> seams = std::make_shared<FakeSeams>();
  using UIManager = VORN::UIManager;

  void SetUp() override {
    // The resets come first, because everything below is created or registered in the state they
    // clear.
    engine::Engine::Reset();
    engine::Log::Reset();
    VORN::MyDebug::ResetForTests();
    VORN::GameMode::ResetForTests();
    VORN::GameMode::SetIsCompleteLoad(true);
    Arvelin::Utils::App::ResetForTests();
    VORN::TableManager::ResetForTests();
    TakeHooks();
    VORN::RegisterUITemplates();
    RegisterTestWindow<PanelA>();
    RegisterTestWindow<PanelB>();
    RegisterTestWindow<PopupP>();
    RegisterTestWindow<PopupQ>();
    RegisterTestWindow<SystemS>();
    RegisterTestWindow<TutorialT>();
    RegisterTestWindow<TutorialU>();
    RegisterTestWindow<UIPanel_RunMain>();
    RegisterTestWindow<UIPanel_StartMain>();
    RegisterTestWindow<UIPanel_AuctionMain>();
    RegisterTestWindow<UIPanel_CutSceneSkip>();
    RegisterTestWindow<UIPopup_GvGHUD>();
    RegisterTestWindow<UIPopup_CollectionGrowAchieve>();
    VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
    // Services and seams are in place before the manager exists, so its initialisation can already
    // use them.
    UIManager::SetSeams(seams);
    assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    assets->StartRoutine(assets->Initialize());
    engine::GameObject* go = engine::GameObject::Create("UIManager");
    manager = go->AddComponent<UIManager>();
    manager->StartRoutine(manager->Initialize());
    // Both Initialize calls are routines, and these frames let them proceed before the test body
    // starts.
    Tick(3);
    // Drops whatever hooks the start-up logged, so a test sees only its own.
    TakeHooks();
  }
  void TearDown() override {
    // The engine goes before the services and seams, so that objects being torn down still find
    // them.
    engine::Engine::Reset();
    // A sink that captured the fixture must not outlive it.
    engine::Log::Reset();
    VORN::Utils::SetPopupServices(nullptr);
    UIManager::SetSeams(nullptr);
    VORN::GameMode::ResetForTests();
    Arvelin::Utils::App::ResetForTests();
    TakeHooks();
  }

  static constexpr float kDt = 1.0f / 60.0f;
  // One frame is a sixtieth of a second, so Tick(3) advances 0.05 s of engine time.
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kDt); }
  // Opens and lets the opening end.
  template <class T>
  static T* Open(engine::AnyArgs args = std::nullopt) {
    UIManager::OpenWindow<T>(std::move(args));
    Tick(3);
    // Reads the window back from the manager after the ticks, so the result is the manager's
    // current one for this type.
    return UIManager::GetWindow<T>();
  }
  static void PressBack() {
    engine::Input::PressKey(engine::KeyCode::Escape);
    // The key press is acted on only when a frame runs.
    Tick(1);
  }
  // The history by class name, oldest first.
  static Strings History() {
    Strings out;
    for (auto* t : UIManager::OpenedWindowTypes()) out.push_back(t->name);
    return out;
  }
  static std::string Name(const engine::TypeInfo* t) { return t ? t->name : "none"; }

  engine::Ref<VORN::AssetManager> assets;
  engine::Ref<UIManager> manager;
};

}  // namespace uitest
