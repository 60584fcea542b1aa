#include "apps/vorn-client/ClientBoot.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "apps/vorn-client/ClientSeams.h"
#include "apps/vorn-client/Player.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Route.h"
#include "engine/content/SceneContent.h"
#include "engine/ui/Sprite.h"
#include "engine/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "world/manager/WorldClasses.h"
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include "net/http/NetHttpLoginClient.h"
#include "runtime/Utf8.h"
#include "net/tcp/NetworkManager.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundSeams.h"
#include "shell/GameMain.h"
#include "shell/GameScenes.h"
#include "shell/GameServices.h"
#include "shell/SceneManager.h"
#include "shell/Utils.h"
#include "startup/BarrackRoad.h"
#include "startup/PlatformManager.h"
#include "startup/SignInRegistration.h"
#include "startup/StartupServices.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/models/cGuildData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/framework/UIServices.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/ScreenTemplates.h"
#include "ui/tutorial/TutorialProgress.h"
#include "world/manager/WorldSeams.h"

namespace vorn::client {

namespace {

Player* g_player = nullptr;
LineSink g_sink;

void Print(const std::string& line) {
  if (g_sink) g_sink(line);
}

std::string Pad2(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

// The progress a person starting the client wants to see.
class ConsoleProgress final : public VORN::IGameProgress {
 public:
  void OnManagerStep(int step, std::string_view name, bool built) override {
    Print("vorn: step " + Pad2(step) + "  " + std::string(name) + (built ? "" : "  (not built)"));
  }
  void OnSceneReached(std::string_view sceneName) override {
    Print("vorn: scene " + std::string(sceneName));
    if (g_player) g_player->OnScene(std::string(sceneName));
  }
  void OnWaiting(std::string_view what) override {
    Print("vorn: waiting: " + std::string(what));
  }
};

// The open dialog window of a kind, none when it is not open.
const engine::GameObject* DialogObject(VORN::eDialogWindow window) {
  const char* name = window == VORN::eDialogWindow::EndGame   ? "UIPopup_EndGame"
                     : window == VORN::eDialogWindow::Consent ? "UIPopup_Common_Consent"
                                                              : "UIPopup_Common";
  // A closed window keeps its object: only an open one is the dialog answered.
  if (!VORN::UIManager::HasOpenWindow(name)) return nullptr;
  const auto* open = VORN::UIManager::GetWindow(name);
  return open ? open->gameObject() : nullptr;
}

// Messages and dialogs go to the window layer and to the console.
class ConsolePopups final : public VORN::UIPopupServices {
 public:
  using UIPopupServices::UIPopupServices;
  void OpenMessagePanel(const std::string& text, std::optional<bool> isAutoClose) override {
    OpenKeyedMessagePanel({}, text, isAutoClose);
  }
  void OpenKeyedMessagePanel(std::string_view key, const std::string& text, std::optional<bool> isAutoClose) override {
    Print("vorn: message: " + text);
    if (g_player) g_player->OnMessage(text, key);
    UIPopupServices::OpenMessagePanel(text, isAutoClose);
  }
  void OpenDialog(VORN::eDialogWindow window, VORN::DialogSetup setup) override {
    Print("vorn: dialog: " + setup.title + ": " + setup.contents);
    if (g_player) {
      // The player answers as the dialog's button would: OK where there is one.
      auto click = setup.onClickAction;
      const auto buttons = setup.buttonType;
      const int right = static_cast<int>(VORN::eDialogButtonType::RightButton);
      const VORN::eDialogButtonType pressed = (static_cast<int>(buttons) & right) != 0
                                                  ? VORN::eDialogButtonType::RightButton
                                                  : VORN::eDialogButtonType::MiddleButton;
      g_player->OnDialog(setup.contents, setup.contentsKey, [click, pressed, window] {
        // As a press on the dialog's button: what it sets going is the dialog's.
        const engine::route::Scope press(engine::route::PressRoute(DialogObject(window)));
        if (click) click(pressed);
      });
    }
    UIPopupServices::OpenDialog(window, std::move(setup));
  }
};

// The popups' questions to the tables, and the store page the platform's.
class AppPopupBackEnd final : public VORN::UITablePopupBackEnd {
 public:
  void AppUpdate() override { VORN::PlatformManager::AppUpdate(); }
};

// The network layer as the main object drives it.
class AppNetwork final : public VORN::IGameNetwork {
 public:
  void Initialize(engine::Behaviour* driver) override {
    VORN::NetworkManager::inst().Initialize(VORN::DataManager::inst(), driver);
    // Tutorial progress is kept by the web-API server, one save at a time.
    VORN::TutorialProgress::Install(VORN::TutorialProgress::OverNetwork());
  }
  void Update() override {
    VORN::NetworkManager::inst().Pump();
    // A save that failed goes again once the game connection is back.
    const VORN::NetTcpClient* game = VORN::NetworkManager::inst().GetNetClient(VORN::eNetServerType::GAME);
    const bool connected = game && game->IsConnect();
    if (connected && !gameConnected_)
      if (auto progress = VORN::TutorialProgress::Installed()) progress->OnReconnected();
    gameConnected_ = connected;
  }
  void OnApplicationPause(bool pause) override { VORN::NetworkManager::inst().OnApplicationPause(pause); }
  bool gameConnected_ = false;
  void OnApplicationQuit() override { VORN::NetworkManager::inst().OnApplicationQuit(); }
  void AllDisconnect() override { VORN::NetworkManager::inst().AllDisconnect(); }
  bool SetLoginAddress(const std::string& address, int32_t port) override {
    return VORN::NetworkManager::inst().HttpLogin().SetAddress(address, port, "application/octet-stream");
  }
  // The craft screens count against these limits; the data manager asks for
  // its own family and keeps what comes back.
  // The field entry's guild view: its reply goes to the guild model.
  void SendHttp_GuildData(uint64_t guildUid) override {
    VORN::NetworkManager::inst().SendHttp_GuildData(
        guildUid, [](const std::shared_ptr<VORN::NetPacket::sNetApiGuildViewInfoT>& info) {
          if (auto* dm = VORN::DataManager::inst()) dm->GuildData().Apply(info.get());
        });
  }
  void SendCraftLimitInfo(uint64_t /*familyUid*/, std::function<void()> onApplied) override {
    auto* dm = VORN::DataManager::inst();
    if (!dm) return;
    dm->SendPkt_CraftLimitInfo([onApplied = std::move(onApplied)](bool applied) {
      if (applied && onApplied) onApplied();
    });
  }
};

// NetworkManager::SendToStartScene's scene request.
class AppNetScenes final : public VORN::INetSceneManager {
 public:
  void OpenStartScene(bool showLoadingScreen) override {
    if (VORN::SceneManager* scenes = VORN::SceneManager::inst()) {
      scenes->OpenScene(VORN::eSceneType::GAME_01_START, showLoadingScreen);
    }
  }
};

// The rest of a content key under `prefix` ("Templates/"), when it names no
// deeper folder; empty otherwise.
std::string NameUnder(std::string_view prefix, const std::string& fileKey) {
  if (fileKey.size() <= prefix.size() || fileKey.compare(0, prefix.size(), prefix) != 0) return {};
  std::string name = fileKey.substr(prefix.size());
  return name.find('/') == std::string::npos ? name : std::string();
}

// A controller document under "Controllers/" is the animator controller (or
// override) named by the rest of its key, as its "kind" says.
void RegisterContentController(const std::string& fileKey, const std::filesystem::path& file) {
  const std::string name = NameUnder("Controllers/", fileKey);
  if (name.empty()) return;
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object() && doc.value("kind", "") == "AnimatorOverrideController") {
    engine::AnimatorOverrideController::RegisterJson(name, std::move(text));
  } else {
    // A refused document fails its load, naming the fault.
    engine::AnimatorController::RegisterJson(name, std::move(text));
  }
}

// A document under "Atlases/" is the sprite atlas named by the rest of its
// key, with the sprites its "sprites" list names.
void RegisterContentAtlas(const std::string& fileKey, const std::filesystem::path& file) {
  const std::string name = NameUnder("Atlases/", fileKey);
  if (name.empty()) return;
  std::ifstream in(file, std::ios::binary);
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> sprites;
  if (doc.is_object() && doc.contains("sprites") && doc["sprites"].is_array())
    for (const auto& sprite : doc["sprites"])
      if (sprite.is_string()) sprites.push_back(sprite.get<std::string>());
  if (sprites.empty()) {
    engine::Log::Error("atlas " + fileKey + ": no \"sprites\" list of names");
    return;
  }
  engine::SpriteAtlas::Register(name, std::move(sprites));
}

// A document under "Sprites/" is the lone picture named by the rest of its
// key: what the screens load by name alone (page pictures, portraits,
// banners), which no atlas answers.
void RegisterContentSprite(const std::string& fileKey) {
  const std::string name = NameUnder("Sprites/", fileKey);
  if (name.empty()) return;
  engine::AssetCatalogue::RegisterAsset(name, [name] { return std::make_unique<engine::Sprite>(name, std::string()); });
}

// A document under "Textures/" is the texture named by the rest of its key,
// of the "width" and "height" it gives (a map's baked light maps).
void RegisterContentTexture(const std::string& fileKey, const std::filesystem::path& file) {
  const std::string name = NameUnder("Textures/", fileKey);
  if (name.empty()) return;
  std::ifstream in(file, std::ios::binary);
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  constexpr int64_t kMaxSide = 16384;
  auto side = [&doc](const char* key) -> int {
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_number_integer()) return 0;
    const int64_t v = doc[key].get<int64_t>();
    return v >= 1 && v <= kMaxSide ? static_cast<int>(v) : 0;
  };
  const int width = side("width"), height = side("height");
  if (width == 0 || height == 0) {
    engine::Log::Error("texture " + fileKey + ": no \"width\" and \"height\" of 1 to 16384");
    return;
  }
  engine::AssetCatalogue::RegisterAsset(
      name, [name, width, height] { return std::make_unique<engine::Texture>(name, width, height); });
}

// A document under "Materials/" is the material named by the rest of its key:
// the "shader" it names (found when the material is first loaded, so after
// the boot registered its shaders) and, when given, its "color" as four
// numbers from 0 to 1.
void RegisterContentMaterial(const std::string& fileKey, const std::filesystem::path& file) {
  const std::string name = NameUnder("Materials/", fileKey);
  if (name.empty()) return;
  std::ifstream in(file, std::ios::binary);
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object() || !doc.contains("shader") || !doc["shader"].is_string() ||
      doc["shader"].get<std::string>().empty()) {
    engine::Log::Error("material " + fileKey + ": no \"shader\" name");
    return;
  }
  const std::string shader = doc["shader"].get<std::string>();
  std::optional<engine::Color> color;
  if (doc.contains("color")) {
    const auto& c = doc["color"];
    bool ok = c.is_array() && c.size() == 4;
    for (size_t i = 0; ok && i < 4; ++i) ok = c[i].is_number() && c[i].get<double>() >= 0.0 && c[i].get<double>() <= 1.0;
    if (!ok) {
      engine::Log::Error("material " + fileKey + ": \"color\" is no four numbers from 0 to 1");
      return;
    }
    color = engine::Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>());
  }
  // Scenery drawn in instanced batches needs materials that allow it.
  const bool instancing = doc.contains("instancing") && doc["instancing"].is_boolean() && doc["instancing"].get<bool>();
  engine::AssetCatalogue::RegisterAsset(name, [name, shader, color, instancing]() -> std::unique_ptr<engine::Object> {
    engine::Shader* found = engine::Shader::Find(shader);
    if (!found) {
      engine::Log::Error("material " + name + ": no shader " + runtime::QuotedText(shader));
      return nullptr;
    }
    auto material = std::make_unique<engine::Material>(found, name);
    if (color) material->SetColor("_Color", *color);
    material->SetEnableInstancing(instancing);
    return material;
  });
}

// A document under "Meshes/" is the static mesh named by the rest of its key:
// its "vertices" ([x, y, z] each) and its "triangles" (three vertex indexes
// each), one sub-mesh; the scenery's mesh holders name it.
void RegisterContentMesh(const std::string& fileKey, const std::filesystem::path& file) {
  const std::string name = NameUnder("Meshes/", fileKey);
  if (name.empty()) return;
  constexpr size_t kMaxVertices = 65536, kMaxIndices = 3 * 65536;
  std::ifstream in(file, std::ios::binary);
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  const auto fail = [&fileKey](const std::string& why) { engine::Log::Error("mesh " + fileKey + ": " + why); };
  if (!doc.is_object() || !doc.contains("vertices") || !doc["vertices"].is_array() || !doc.contains("triangles") ||
      !doc["triangles"].is_array())
    return fail("no \"vertices\" and \"triangles\" lists");
  const auto& vs = doc["vertices"];
  const auto& ts = doc["triangles"];
  if (vs.empty() || vs.size() > kMaxVertices) return fail("1 to 65536 vertices");
  if (ts.empty() || ts.size() > kMaxIndices || ts.size() % 3 != 0) return fail("a whole number of triangles");
  std::vector<engine::Vector3> vertices;
  for (const auto& v : vs) {
    bool ok = v.is_array() && v.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number() && std::isfinite(v[i].get<double>()) &&
                                              std::abs(v[i].get<double>()) <= 1e6;
    if (!ok) return fail("a vertex is no [x, y, z] of numbers within a million");
    vertices.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  }
  std::vector<int32_t> indices;
  for (const auto& t : ts) {
    if (!t.is_number_integer() || t.get<int64_t>() < 0 || t.get<int64_t>() >= static_cast<int64_t>(vertices.size()))
      return fail("a triangle names no vertex");
    indices.push_back(static_cast<int32_t>(t.get<int64_t>()));
  }
  engine::AssetCatalogue::RegisterAsset(name, [name, vertices, indices]() -> std::unique_ptr<engine::Object> {
    auto mesh = std::make_unique<engine::Mesh>(name);
    if (!mesh->SetVertices(vertices) || !mesh->SetTriangles(indices)) return nullptr;
    return mesh;
  });
}

// A document under "Sounds/" is the sound clip named by the rest of its key,
// of the "length" in seconds it gives: the music and effects the tables name.
void RegisterContentSound(const std::string& fileKey, const std::filesystem::path& file) {
  const std::string name = NameUnder("Sounds/", fileKey);
  if (name.empty()) return;
  std::ifstream in(file, std::ios::binary);
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  constexpr double kMaxSeconds = 24.0 * 3600.0;
  const double length = doc.is_object() && doc.contains("length") && doc["length"].is_number() ? doc["length"].get<double>() : 0.0;
  if (!(length > 0.0 && length <= kMaxSeconds)) {
    engine::Log::Error("sound " + fileKey + ": no \"length\" of more than 0 and at most a day in seconds");
    return;
  }
  engine::AudioClip::Register(name, static_cast<float>(length));
}

}  // namespace

int RegisterContentFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  VORN::RegisterSceneComponentTypes();
  std::error_code ec;
  int count = 0;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    fs::path relative = fs::relative(it->path(), folder, ec);
    if (ec) continue;
    fs::path key = relative;
    key.replace_extension();
    if (!engine::AssetCatalogue::RegisterFile(key.generic_string(), relative.generic_string())) continue;
    ++count;
    engine::SceneContent::RegisterTemplate(key.generic_string());
    RegisterContentController(key.generic_string(), it->path());
    RegisterContentAtlas(key.generic_string(), it->path());
    RegisterContentSprite(key.generic_string());
    RegisterContentTexture(key.generic_string(), it->path());
    RegisterContentMaterial(key.generic_string(), it->path());
    RegisterContentSound(key.generic_string(), it->path());
    RegisterContentMesh(key.generic_string(), it->path());
  }
  return count;
}

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Boot(Player* player, LineSink sink) {
  g_player = player;
  g_sink = std::move(sink);
  auto netScenes = std::make_shared<AppNetScenes>();
  VORN::NetServices net{nullptr, netScenes.get()};
  net.world = &VORN::NetWorldManager();
  AddStateNetServices(net);
  VORN::NetworkManager::inst().SetServices(net);
  VORN::GameServices services;
  services.network = std::make_shared<AppNetwork>();
  services.clientState = VORN::MakeClientStateService();
  services.progress = std::make_shared<ConsoleProgress>();
  services.analytics = MakeGameAnalytics();
  services.windows = std::make_shared<VORN::BarrackGameWindows>();
  services.startup = std::make_shared<VORN::StartupGame>();
  services.sound = VORN::MakeGameSound();
  VORN::RegisterSoundManager();
  VORN::InputManager::Register();
  // The world manager's worlds, the barrack hall among them.
  services.worlds = std::make_shared<VORN::WorldGameWorlds>();
  VORN::RegisterSceneComponentTypes();
  VORN::RegisterWorldLayer();
  VORN::InstallStartupServices();
  VORN::RegisterUIManager([netScenes](VORN::UIManager& ui) {
    VORN::NetServices withUI = VORN::NetworkManager::inst().Services();
    withUI.ui = &ui;
    withUI.scenes = netScenes.get();
    withUI.world = &VORN::NetWorldManager();
    VORN::NetworkManager::inst().SetServices(withUI);
  });
  VORN::RegisterRunMainTemplates();
  VORN::RegisterScreenTemplates();
  VORN::GameServices::Set(services);
  VORN::Utils::SetPopupServices(std::make_shared<ConsolePopups>(std::make_shared<AppPopupBackEnd>()));
  InstallClientSeams();
  VORN::Experimental::RegisterSignInManagers();
  VORN::RegisterGameScenes();
  engine::SceneManager::LoadScene(VORN::SceneManager::SCENE_NAMES[0]);
}

void Shutdown() {
  engine::Engine::Reset();
  VORN::GameServices::Reset();
  VORN::NetworkManager::inst().SetServices({});
  VORN::Utils::SetPopupServices(nullptr);
  UninstallClientSeams();
  g_player = nullptr;
  g_sink = nullptr;
}

}  // namespace vorn::client
