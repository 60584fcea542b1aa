#pragma once
// The start-up layer as the shell's start mode reaches it: the start screen
// and a patch system made anew for each patch step, and the login server's
// maintenance request for that patch system.
#include <memory>

#include "shell/GameServices.h"

namespace VORN {

class PatchSystem;
class UIPanel_StartMain;

class StartupGame final : public IGameStartup {
 public:
  StartupGame();
  ~StartupGame() override;
  void StartLogo() override;
  bool IsStartMainOpen() override;
  bool IsStartMainShown() override;
  bool isFinishLoad() override;
  bool IsCompleteLogin() override;
  engine::WaitUntil WaitUntil_CompleteLogin() override;
  engine::WaitUntil WaitUntil_RecvCharacterList() override;
  bool IsCreatedFamily() override;
  bool IsSelectedCharacter() override;
  void SetUI(eStartMainUI face) override;
  void UpdateText_Version() override;
  void UpdateConfigLastSelectLanguage() override;
  void RequestReview() override;
  engine::Routine OpenPatchDialog(int64_t totalSize, int32_t totalCount) override;
  engine::Routine DownloadVerifyInfo() override;
  engine::Routine InitAssetManifest() override;
  engine::Routine CheckDownloadPatch(std::function<void(int64_t size, int32_t count)> done) override;
  void SaveLocalAssetManifestFile() override;

  PatchSystem* patchSystem() const { return _patchSystem.get(); }

 private:
  static UIPanel_StartMain* Panel();
  std::unique_ptr<PatchSystem> _patchSystem;
};

// The maintenance request through the network manager's login client, the
// start screen's template and the makers of the platform managers.
void InstallStartupServices();

}  // namespace VORN
