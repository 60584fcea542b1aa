#pragma once
// Loads cut-scene scenes by name and keeps them registered (in the
// framework base) until they are unloaded; plays, shows and hides them; and
// runs the two draw cut scenes: the box draw and the hero scouting result.
// It reports through callbacks and the client state's two cut-scene flags.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/BaseCutsceneManager.h"
#include "shell/CutsceneServices.h"

namespace VORN::NetPacket::C2S {
struct sNetRecv_ShopBuyT;
struct sNetRecv_NtfyShopBuyT;
}  // namespace VORN::NetPacket::C2S

namespace VORN {

class CutsceneManager final : public Arvelin::BaseCutsceneManager {
  VORN_ENGINE_TYPE(CutsceneManager, Arvelin::BaseCutsceneManager)

 public:
  static constexpr std::string_view kBoxDrawScene = "Gacha_Scene";
  static constexpr std::string_view kScoutResultScene = "CUT_GachaResult_01";
  // A world camera whose fade never reports back is not waited for longer.
  static constexpr float kFadeTimeoutSeconds = 2.0f;

  static void SetServices(std::shared_ptr<CutsceneServices> services);
  static CutsceneServices& Services();

  // The callback runs exactly once: with the registered control, the newly
  // loaded one, or none. A second load of a name while the first is still
  // loading waits for it instead of loading again.
  static engine::Routine LoadCutsceneAsync(std::string cutsceneName_,
                                           std::function<void(Arvelin::CutsceneControl*)> callback);
  static engine::Routine UnloadCutsceneAsync(std::string cutsceneName_);
  static void PlayCutscene(std::string_view cutsceneName_);
  static void ShowScene(std::string_view name_);
  static void HideScene(std::string_view name_);

  static void ShowGachaCutScene(const NetPacket::C2S::sNetRecv_ShopBuyT& recvPkt_, eRandomBoxSceneType sceneType_,
                                ShopRecord gachaInfo_);
  static void ShowGachaCutScene(const NetPacket::C2S::sNetRecv_NtfyShopBuyT& recvPkt_, eRandomBoxSceneType sceneType_,
                                ShopRecord gachaInfo_);
  static void ShowGachaCutScene(std::vector<int64_t> list_, eRandomBoxSceneType sceneType_, ShopRecord gachaInfo_,
                                std::function<void()> openCallFunc);
  // Dropped while a scouting cut scene runs (IsCutSceneStart).
  static void ShowCharacterGachaCutSceneNew(eScoutType scoutType_, int64_t charIndex_, std::function<void()> startAct_,
                                            std::function<void()> endAct_);

  static engine::Routine OpenGacha(std::vector<int64_t> list_, eRandomBoxSceneType sceneType_, ShopRecord gachaInfo_,
                                   std::function<void()> openCallFunc);
  static engine::Routine OpenCharGacha(eScoutType scoutType_, int64_t charIndex_, std::function<void()> startAct_,
                                       std::function<void()> endAct_);

  engine::Routine Initialize() override;
  void Terminate() override {}

  static void ResetForTests();
};

}  // namespace VORN
