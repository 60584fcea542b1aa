#pragma once
// The client's main object "GAME_MAIN": made once by the entry point, it
// downloads the patch-verify document (login server and content settings of
// this application version), creates every manager in a fixed order, each
// finishing its initialisation before the next starts, and then drives the
// network layer once per frame and hands it pause, quit and destruction.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "framework/BaseGameMain.h"
#include "runtime/Dictionary.h"
#include "shell/PatchVerifyInfo.h"

namespace engine {
class WebRequest;
}

namespace VORN {

class GameMain final : public Arvelin::BaseGameMain<GameMain> {
  using Base = Arvelin::BaseGameMain<GameMain>;
  VORN_ENGINE_TYPE(GameMain, Base)

 public:
  using PatchVerifyInfos = runtime::Dictionary<std::string, std::shared_ptr<cPatchVerifyInfo>>;
  // The whole patch-verify document as last downloaded; none before a download succeeded.
  static inline std::shared_ptr<PatchVerifyInfos> patchVerifyInfos;

  // A silent verify server is given up after this long.
  static constexpr double kVerifyTimeoutSeconds = 15.0;

  engine::Routine Initialize() override;
  engine::Routine CreateManagers() override;
  void ApplyConfig() override {}

  static engine::Routine DownloadVerifyInfo();
  // The verify address: base, "/", build target, "/verify.json".
  static std::string PatchVerifyInfoUrl();
  // "t=" and the escaped local time of the first call: defeats caches between starts.
  static const std::string& WEB_PARAMETER_SEED();
  static bool WantsToQuit();

  // The manager creation, one row per manager in creation order. A row
  // without `make` is a class that lives above the shell: the client app
  // fills it with a maker, or it is passed as not built.
  enum class eManagerPlace { MainObject, OwnObject, PlainObject };
  struct ManagerStep {
    int step;
    const char* name;
    const char* baseName;
    eManagerPlace place;
    engine::Routine (*make)(GameMain& main);
  };
  static std::span<const ManagerStep> ManagerSteps();

  struct ManagerMaker {
    // Own-object managers: makes the manager's object in the init scene.
    std::function<void()> placeInInitScene;
    // Creates (or finds) the manager and runs its initialisation to its end;
    // `parent` is set for own-object managers.
    std::function<engine::Routine(engine::GameObject* mainObject, engine::Transform* parent)> make;
  };
  static void SetManagerMaker(std::string_view name, ManagerMaker maker);
  static const ManagerMaker* FindManagerMaker(std::string_view name);
  static void ClearManagerMakers();

  // What a maker runs: InitializeManager for a class the maker knows.
  template <class TManager, class TBaseManager>
  static engine::Routine MakeManager(engine::GameObject* mainObject, engine::Transform* parent) {
    return InitializeManager<TManager, TBaseManager>(mainObject, parent);
  }

  // The window manager has been created: popups opened before now were held back.
  static bool IsWindowManagerReady() { return _isWindowManagerReady; }
  static void SetWindowManagerReady();

  // Drops the download results, the makers and the held popups (tests).
  static void ResetForTests();
  // Shortens the verify time-out (tests).
  static void SetVerifyTimeoutForTests(double seconds) { _verifyTimeoutSeconds = seconds; }

 protected:
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pause_) override;
  void OnApplicationQuit() override;

 private:
  template <class TManager, class TBaseManager>
  static engine::Routine OnMainObject(GameMain& main) {
    return InitializeManager<TManager, TBaseManager>(main.gameObject(), nullptr);
  }
  template <class TManager, class TBaseManager>
  static engine::Routine OnOwnObject(GameMain& main) {
    return InitializeManager<TManager, TBaseManager>(main.gameObject(), main.transform());
  }
  static engine::Routine InitDataManager(GameMain& main);
  static engine::Routine InitNetworkManager(GameMain& main);
  static void OpenVerifyFailure(int32_t responseCode, std::string error);
  static void FinishVerifyDownload(engine::WebRequest& request);

  static inline bool _isWindowManagerReady = false;
  static inline double _verifyTimeoutSeconds = kVerifyTimeoutSeconds;
};

}  // namespace VORN
