#include "apps/vorn-client/ClientSeams.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "net/tcp/NetworkManager.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/CameraRigController.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/input/InputServices.h"
#include "presentation/cutscene/BossCutSceneScripts.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "presentation/sound/SoundSeams.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/QualitySettings.h"
#include "engine/ui/Screen.h"
#include "framework/UIWindow.h"
#include "shell/Cameras.h"
#include "shell/GameMain.h"
#include "startup/OptionAccountSeam.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIInputField.h"
#include "framework/UIWidgets.h"
#include "engine/TypeInfo.h"
#include "pawns/core/PawnModelQuestions.h"
#include "pawns/core/PawnServices.h"
#include "engine/AssetCatalogue.h"
#include "pawns/behaviour/PawnTasks.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/indicators/IndicatorAssets.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/PawnModel.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "framework/BaseAssetManager.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/ClientStateServices.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/Utils.h"
#include "startup/AccountManager.h"
#include "startup/WebViewManager.h"
#include "ui/hud/panel/HudSmallWidgets.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/ScreenInputWindows.h"
#include "ui/screens/draw/UIPanel_GachaShop.h"
#include "ui/screens/options/OptionWindows.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "startup/AnalyticsManager.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/models/ModelServices.h"
#include "state/models/cGuildData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "ui/framework/UIAutoMove.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/tutorial/TutorialProgress.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "world/zone/TransparentObject.h"
#include "world/zone/ZonePawnOps.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIPopup_BuffDetailView.h"
#include "ui/framework/UIPopup_PlayerData.h"
#include "ui/framework/UIServices.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldHud.h"
#include "world/manager/WorldSeams.h"
#include "world/worlds/ArenaBattleWorld.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"

namespace vorn::client {

namespace {

using VORN::DataManager;

// Who owns which hero, the decks, the map and the charge tickets.
// The field screen's distance label reads the world manager's movement.
class WorldAutoMoveAnswer final : public VORN::IAutoMoveWorld {
 public:
  rx::Observable<VORN::AUTO_MOVE_TYPE> isAutoMoveTrigger() override {
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    if (!wm) return _none.AsObservable();
    return wm->AutoMoveTrigger().AsObservable().Select(
        [](const VORN::WorldManager::AUTO_MOVE_TYPE& kind) { return static_cast<VORN::AUTO_MOVE_TYPE>(kind); });
  }
  VORN::AUTO_MOVE_TYPE IsAutoMoveTrigger() override {
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    return wm ? static_cast<VORN::AUTO_MOVE_TYPE>(wm->IsAutoMoveTrigger()) : VORN::AUTO_MOVE_TYPE::None;
  }
  float distance() override {
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    return wm ? wm->Distance() : 0.0f;
  }

 private:
  rx::ReactiveProperty<VORN::AUTO_MOVE_TYPE> _none{VORN::AUTO_MOVE_TYPE::None};
};

// The party and guild channels of the chat.
class StateChatModels final : public VORN::INetChatModels {
 public:
  uint64_t PartyId() const override {
    DataManager* dm = DataManager::inst();
    return dm ? dm->PartyData().PartyId() : 0;
  }
  uint64_t GuildUid() const override {
    DataManager* dm = DataManager::inst();
    return dm ? dm->GuildData().Uid() : 0;
  }
  std::optional<std::string> PartyMemberName(uint64_t familyUid) const override {
    DataManager* dm = DataManager::inst();
    if (!dm) return std::nullopt;
    for (const auto& member : dm->PartyData().PartyMemberInfos())
      if (member && member->_familyUid == familyUid) return member->_familyName;
    return std::nullopt;
  }
};

class StateInstanceDungeon final : public VORN::INetInstanceDungeonData {
 public:
  void OpenDungeonErrorMsg(VORN::eNetResultType result) override {
    VORN::cInstanceDungeonData::OpenDungeonErrorMsg(result);
  }
};

VORN::AnalyticsManager* Analytics() { return VORN::AnalyticsManager::inst(); }

class AppGameAnalytics final : public VORN::IGameAnalytics {
 public:
  void LoginBefore() override {
    if (auto* a = Analytics()) a->LoginBefore();
  }
  void LogOut() override {
    if (auto* a = Analytics()) a->LogOut();
  }
};

class AppStateAnalytics final : public VORN::IStateAnalytics {
 public:
  void TutorialComplete(VORN::Types::eTutorialSaveType step) override {
    if (auto* a = Analytics()) a->TutorialComplete(step);
  }
  void FamilyLevelUp(int32_t level) override {
    if (auto* a = Analytics()) a->FamilyLevelUp(level);
  }
};

// The device side of the options: the engine's screen, texture, frame-rate
// and UI-scale settings, the world camera's anti-aliasing and the asset
// catalogue.
class AppStateDevice final : public VORN::IStateDevice {
 public:
  void SetUISize(float scale) override { Arvelin::UIWindow::uiSize = scale; }
  int32_t OriginalScreenWidth() override { return VORN::GameMain::originalScreenWidth; }
  int32_t OriginalScreenHeight() override { return VORN::GameMain::originalScreenHeight; }
  void SetResolution(int32_t width, int32_t height, bool fullScreen) override {
    engine::Screen::SetResolution(width, height, fullScreen);
  }
  void SetTextureMipmapLimit(int32_t limit) override { engine::QualitySettings::globalTextureMipmapLimit = limit; }
  void SetTargetFrameRate(int32_t fps) override { engine::Engine::SetTargetFrameRate(fps); }
  bool IsCamera(std::string_view name) override { return VORN::CameraManager::IsCamera(name); }
  void SetWorldCameraAntiAliasing(int32_t mode) override {
    auto* camera = VORN::CameraManager::GetCamera<VORN::BaseCamera>(VORN::CameraManager::kWorldMain);
    if (engine::CameraPipelineData* data = camera ? camera->URPCameraData() : nullptr) data->SetAntialiasing(mode);
  }
  bool ContainsAssetKey(std::string_view key) override { return Arvelin::BaseAssetManager::ContainsAssetKey(key); }
};

AppStateDevice& StateDevice() {
  static AppStateDevice device;
  return device;
}

// The window manager's answer to the pawns: whether a window class is open
// with its canvas on (a class this build has no window for is never open).
class UIPawnWindows final : public VORN::IPawnWindows {
 public:
  bool IsEnableWindowType(std::string_view windowClass) override {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(windowClass);
    return type && VORN::UIManager::IsEnableWindowType(type);
  }
  // The quest marks the window manager loaded at start.
  bool TryGetQuestMark(VORN::eQuestType questType, int32_t markType, engine::Sprite*& sprite) override {
    return VORN::UIManagerSprites::TryGetQuestMark(questType, static_cast<VORN::eQuestMarkType>(markType), sprite);
  }
};

UIPawnWindows& PawnWindows() {
  static UIPawnWindows windows;
  return windows;
}

// The floating layer's answer: whether it shows a pawn's name plate.
class UIPawnFloating final : public VORN::IPawnFloating {
 public:
  bool IsLoaded() override { return VORN::UISystem_Floating::Instance() != nullptr; }
  bool HasCharacterFloating(int32_t pawnId) override {
    const VORN::UISystem_Floating* layer = VORN::UISystem_Floating::Instance();
    return layer && layer->HasCharacterFloating(pawnId);
  }
};

UIPawnFloating& PawnFloating() {
  static UIPawnFloating floating;
  return floating;
}

VORN::PawnModelQuestions& PawnQuestions() {
  static VORN::PawnModelQuestions questions;
  return questions;
}

StateChatModels& ChatModels() {
  static StateChatModels models;
  return models;
}

StateInstanceDungeon& InstanceDungeon() {
  static StateInstanceDungeon dungeon;
  return dungeon;
}

// The field camera's fades take the window layer's root canvas with them.
class AppCameraWindows final : public VORN::ICameraWindows {
 public:
  void FadeCanvas(VORN::eUICanvasFadeType fadeType, float seconds) override {
    VORN::UIManager::FadeCanvas(fadeType, seconds);
  }
  void HideCanvas() override { VORN::UIManager::HideCanvas(); }
};

AppCameraWindows& CameraWindows() {
  static AppCameraWindows windows;
  return windows;
}

VORN::ScreenInputWindows& InputWindows() {
  static VORN::ScreenInputWindows windows;
  return windows;
}

AppStateAnalytics& StateAnalytics() {
  static AppStateAnalytics analytics;
  return analytics;
}

// The answering class's name; empty for none or for the interface's own
// neutral stand-in.
template <class Base>
std::string Answerer(const Base* answer) {
  if (!answer || typeid(*answer) == typeid(Base)) return {};
  int status = 0;
  char* readable = abi::__cxa_demangle(typeid(*answer).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : typeid(*answer).name();
  std::free(readable);
  return name;
}
template <class Base>
std::string Answerer(const std::shared_ptr<Base>& answer) {
  return Answerer(answer.get());
}
// A seam of functions answers when every one is set.
template <class... F>
std::string Functions(const char* answerer, const F&... fns) {
  return (static_cast<bool>(fns) && ...) ? answerer : std::string();
}

}  // namespace

void AddStateNetServices(VORN::NetServices& services) {
  services.chatModels = &ChatModels();
  services.instanceDungeon = &InstanceDungeon();
}

std::shared_ptr<VORN::IGameAnalytics> MakeGameAnalytics() { return std::make_shared<AppGameAnalytics>(); }

void InstallClientSeams() {
  VORN::ClientStateServices::Set(VORN::MakeClientStateServices());
  VORN::InstallUISeams();
  if (DataManager* dm = DataManager::inst()) {
    VORN::StateServices services = dm->Services();
    services.analytics = &StateAnalytics();
    services.device = &StateDevice();
    services.world = &VORN::StateWorld();
    services.sound = &VORN::StateSound();
    dm->SetServices(services);
    // The sign-in kind the reconnect sends is the account manager's.
    dm->SetUserTypeSource([] { return VORN::Experimental::AccountManager::UserType(); });
  }
  // The options' account page signs out, links and withdraws through the
  // account manager and the login server.
  VORN::InstallOptionAccount();
  VORN::CameraServices cameras;
  cameras.windows = &CameraWindows();
  cameras.zoneWorld = &VORN::CameraZoneWorld();
  VORN::CameraServices::Set(cameras);
  VORN::CameraRigController::RegisterAsset();
  // The skill-area warnings and target lines the zone world's indicator
  // factory hands out.
  VORN::RegisterIndicatorAssets();
  // The scenery's shaders, and the see-through one it fades with.
  VORN::RegisterSceneryShaders();
  // The task types the pawns' tree assets are made of.
  VORN::RegisterPawnBehaviourTasks();
  // The marks the pawns make over their heads.
  VORN::RegisterPawnMarkAssets();
  // The pawns' model materials, which flash when hit and dissolve in death.
  VORN::RegisterPawnModelShader();
  // The six pawn trees, listed in the catalogue for the pawn factory's load.
  VORN::RegisterPawnBehaviourTrees();
  // The input manager asks the window manager for its windows and the zone
  // world for its instance state; the field HUD registers its own answer.
  VORN::InputServices input = VORN::InputServices::Registered();
  input.windows = &InputWindows();
  input.zoneWorld = &VORN::InputZoneWorld();
  VORN::InputServices::Set(input);
  // The draw cut scenes turn the field world's post-processing off and on.
  VORN::CutSceneServices::SetWorld(&VORN::CutSceneWorld());
  // The draw place and its cut scene reach the draw shop and cut-scene windows.
  VORN::InstallDrawScreenSeams();
  // The boss and portal cut scenes the instance worlds create by class name.
  VORN::RegisterCutSceneTemplates();
  // The buff view reads the arena's actors from the arena world.
  VORN::UIPopup_BuffDetailView::SetArenaBattlePawnSource(
      [](int32_t pawnId, std::shared_ptr<VORN::cBasePawnData>& pawn) {
        auto* arena = dynamic_cast<VORN::WORLD_ArenaBattle_01*>(VORN::WorldManager::curZoneWorld());
        if (!arena) return false;
        arena->TryGetPawnData(pawnId, pawn);
        return true;
      });
  VORN::UIPopup_BuffDetailView::SetBaronPenaltySource([] {
    DataManager* dm = DataManager::inst();
    return dm ? dm->BaronData().BaronPenalty() : std::vector<VORN::sBuffData>{};
  });
  // The pawns answer the content models' pawn questions; they ask the
  // windows whether the power-saving screen is up and the floating layer
  // whether a name plate stands, play their sounds through the sound manager
  // and ask the field camera to follow a new leader.
  VORN::ModelServices models = VORN::ModelServices::Registered();
  models.pawns = &PawnQuestions();
  models.world = &VORN::ModelWorld();
  VORN::ModelServices::Set(models);
  VORN::EventManager::SetPawnServices(std::make_shared<VORN::PawnEventQuestions>());
  VORN::PawnServices pawns = VORN::PawnServices::Registered();
  pawns.windows = &PawnWindows();
  pawns.sound = &VORN::PawnSound();
  pawns.camera = &VORN::CMPawnCamera::PawnSeam();
  pawns.floating = &PawnFloating();
  pawns.world = &VORN::PawnWorld();
  VORN::PawnServices::Set(pawns);
  VORN::InstallZonePawnOps();
  VORN::UIAutoMove::SetWorld(std::make_shared<WorldAutoMoveAnswer>());
  // The HUD's guide buttons open their (allowed) pages in the full-screen web view.
  // The shop's legal guides open in the same view, with an "X" to close it.
  VORN::UIPanel_CashShopMain::SetWebOpener([](const std::string& url) {
    VORN::WebViewToolBarOption option;
    option.doneButtonText = "X";
    VORN::WebViewManager::CreateFullScreenWebView(true, true, option);
    VORN::WebViewManager::LoadWebView([](engine::WebView&) {}, url);
    VORN::WebViewManager::ShowWebView();
  });
  VORN::guideweb::SetOpener([](const std::string& url) {
    VORN::WebViewToolBarOption option;
    option.titleText = "{가이드}";
    VORN::WebViewManager::CreateFullScreenWebView(true, true, option);
    VORN::WebViewManager::LoadWebView(
        [](engine::WebView& view) {
          view.OnPageFinished.push_back([](int, const std::string&) {});
          view.OnPageErrorReceived.push_back([](int, const std::string&) {});
        },
        url);
    VORN::WebViewManager::ShowWebView();
  });
}

void UninstallClientSeams() {
  VORN::CutSceneServices::SetWorld(nullptr);
  VORN::UninstallDrawScreenSeams();
  VORN::guideweb::SetOpener(nullptr);
  VORN::UIPanel_CashShopMain::SetWebOpener(nullptr);
  VORN::UIAutoMove::SetWorld(nullptr);
  VORN::UninstallZonePawnOps();
  VORN::PawnServices::Reset();
  VORN::UninstallUISeams();
  VORN::UninstallOptionAccount();
  VORN::CameraServices::Reset();
  VORN::InputServices::Reset();
  VORN::ClientStateServices::Set(nullptr);
  VORN::UIPopup_BuffDetailView::SetBaronPenaltySource(nullptr);
  VORN::UIPopup_BuffDetailView::SetArenaBattlePawnSource(nullptr);
  if (DataManager* dm = DataManager::inst()) {
    dm->SetServices({});
    dm->SetUserTypeSource(nullptr);
  }
}

std::vector<SeamAnswer> SeamCensus() {
  using namespace VORN;
  std::vector<SeamAnswer> rows;
  auto row = [&rows](std::string seam, std::string answerer) { rows.push_back({std::move(seam), std::move(answerer)}); };

  const GameServices& game = GameServices::Registered();
  row("IGameNetwork", Answerer(game.network));
  row("IClientState", Answerer(game.clientState));
  row("IGameWorlds", Answerer(game.worlds));
  row("IGameWindows", Answerer(game.windows));
  row("IGameStartup", Answerer(game.startup));
  row("IGameSound", Answerer(game.sound));
  row("IGameAnalytics", Answerer(game.analytics));
  row("IGameProgress", Answerer(game.progress));

  NetworkManager& nm = NetworkManager::inst();
  const NetServices& net = nm.Services();
  row("INetUIManager", Answerer(net.ui));
  row("INetSceneManager", Answerer(net.scenes));
  row("INetWorldManager", Answerer(net.world));
  row("INetInstanceDungeonData", Answerer(net.instanceDungeon));
  row("INetChatModels", Answerer(net.chatModels));
  const NetPushServices& push = nm.PushServices();
  row("INetPushState", Answerer(push.state));
  row("INetPushUI", Answerer(push.ui));
  row("INetPushArena", Answerer(push.seams.arena));
  row("INetPushBaron", Answerer(push.seams.baron));
  row("INetPushDataManager", Answerer(push.seams.dataManager));
  row("INetPushEvent", Answerer(push.seams.event));
  row("INetPushGuild", Answerer(push.seams.guild));
  row("INetPushGuildbattle", Answerer(push.seams.guildbattle));
  row("INetPushMaplimit", Answerer(push.seams.maplimit));
  row("INetPushParty", Answerer(push.seams.party));
  row("INetPushQuest", Answerer(push.seams.quest));

  row("TableServices", Answerer(&TableManager::Services()));
  row("EventServices", Answerer(&EventManager::Services()));
  row("EventPawnServices", Answerer(&EventManager::PawnServices()));
  row("CutsceneServices", Answerer(&CutsceneManager::Services()));
  row("AssetServices (window manager)", Answerer(&AssetManager::Services()));
  {
    const auto* assets = dynamic_cast<const UIAssetServices*>(&AssetManager::Services());
    row("AssetServices (photo-zone registry)", assets ? Answerer(assets->photoZones()) : std::string());
  }
  row("ClientStateServices", Answerer(&ClientStateServices::Get()));
  {
    PopupServices& popups = Utils::Popups();
    row("PopupServices (windows)", Answerer(&popups));
    const auto* ui = dynamic_cast<const UIPopupServices*>(&popups);
    row("PopupServices (tables, store)", ui ? Answerer(ui->rest()) : std::string());
  }

  row("IUIManagerSeams", Answerer(&UIManager::Seams()));
  {
    const ItemWidgetSeams& items = ItemWidgetSeams::Get();
    row("ItemWidgetSeams", Functions("cEventData", items.eventType, items.eventReward, items.noDelayReward,
                                     items.setNoDelayReward, items.sendEventReward));
  }
  row("skill cool-down source", Functions("DataManager", UIEntry_SkillInfoBase::HasSkillCooltimeSource()));
  {
    // The trees the pawn factory loads by name.
    bool listed = true;
    for (const char* tree : PawnFactory::kBehaviorTreeAssets) listed = listed && engine::AssetCatalogue::ContainsKey(tree);
    row("pawn behaviour trees", Functions("the pawns' tree assets", listed));
  }
  row("outlaw penalty source", Functions("cBaronData", UIPopup_BuffDetailView::HasBaronPenaltySource()));
  row("arena battle pawn source", Functions("the arena battle world", UIPopup_BuffDetailView::HasArenaBattlePawnSource()));
  row("sign-in kind source",
      Functions("AccountManager", DataManager::inst() && DataManager::inst()->HasUserTypeSource()));
  row("IAutoMoveWorld", Answerer(UIAutoMove::World()));
  row("IWorldHud", Answerer(WorldHudAnswer()));
  row("guide web view opener", Functions("WebViewManager", guideweb::HasOpener()));
  // The tutorial flags go to the web API one save at a time, and a sign-out
  // drops what was not yet stored.
  row("tutorial save sender", Functions("TutorialProgress", TutorialProgress::Installed() && DataManager::inst() &&
                                                                DataManager::inst()->HasTutorialSaveSender() &&
                                                                DataManager::inst()->HasTutorialSaveDropper()));
  row("IPlayerDataWorld", Answerer(&UIPopup_PlayerData::World()));

  const StateServices state = DataManager::inst() ? DataManager::inst()->Services() : StateServices{};
  row("IStateWorld", Answerer(state.world));
  row("IStateUI", Answerer(state.ui));
  row("IStateSound", Answerer(state.sound));
  row("IStateDevice", Answerer(state.device));
  row("IOptionAccount", Answerer(IOptionAccount::inst()));
  row("IStateAnalytics", Answerer(state.analytics));

  row("IModelWindows", Answerer(&ModelServices::Windows()));
  row("IModelWorld", Answerer(&ModelServices::World()));
  row("IModelPawns", Answerer(&ModelServices::Pawns()));

  row("IPawnWorld", Answerer(&PawnServices::World()));
  row("IPawnWindows", Answerer(&PawnServices::Windows()));
  row("IPawnSound", Answerer(&PawnServices::Sound()));
  row("IPawnCamera", Answerer(&PawnServices::Camera()));
  row("IPawnFloating", Answerer(&PawnServices::Floating()));
  row("ICameraZoneWorld", Answerer(&CameraServices::ZoneWorld()));
  row("ZonePawnOps", Answerer(&ZonePawnOps::Get()));
  row("ICameraWindows", Answerer(&CameraServices::Windows()));
  row("IInputWindows", Answerer(&InputServices::Windows()));
  row("IInputHud", Answerer(&InputServices::Hud()));
  row("IInputZoneWorld", Answerer(&InputServices::ZoneWorld()));
  row("ICutSceneWorld", Answerer(&CutSceneServices::World()));
  row("IRecruitDrawWindows", Answerer(&CutSceneServices::RecruitWindows()));
  row("IArenaBattleHud", Answerer(&ArenaBattleHud::Get()));
  // The lobby answers the arena model from its creation; the boot gives it its class and template.
  row("IArenaScreens", Functions("UIPanel_PvPLobby",
                                 engine::TypeRegistry::Find("UIPanel_PvPLobby") == &UIPanel_PvPLobby::StaticType(),
                                 engine::AssetCatalogue::ContainsKey("UIPanel_PvPLobby")));
  return rows;
}

}  // namespace vorn::client
