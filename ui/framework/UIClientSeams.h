#pragma once
// The built UI's answers to what the lower layers ask of it, and the window
// manager's own questions to the client state. InstallUISeams registers them
// all; the HUD and the screens add their answers here as they land.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/AssetServices.h"
#include "shell/CutsceneServices.h"
#include "shell/PopupServices.h"
#include "state/StateServices.h"
#include "state/models/ModelServices.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIManager.h"

namespace VORN {

// The window manager's questions, answered by DataManager and its models.
class UIManagerStateSeams final : public IUIManagerSeams {
 public:
  bool IsInitTutorialData() override;
  bool IsTutorialState(const engine::Any& saveType) override;
  bool IsAuctionRecvPkt() override;
  runtime::Dictionary<int64_t, Utils::StatMap> TakeAchieveAbilityValues() override;
  bool IsGvGHUDOpened() override;
};

// The cut-scene manager's windows and the window layer's transparency. The
// skip, draw-box and pet reward windows are reached by class name: they open
// once their templates are registered. The skip window gets (kind, character
// index, skip action), the draw-box window (items, product, whether its cards
// show), the pet reward the pets of the drawn pet items.
class UICutsceneServices final : public CutsceneServices {
 public:
  engine::Routine LoadCutSceneSkip(eCutSceneType type) override;
  engine::Routine LoadGachaBox(std::vector<int64_t> list_, ShopRecord gachaInfo_) override;
  void HideCanvas() override;
  void ShowCanvas() override;
  bool IsOpeningWindow() override;
  void OpenCutSceneSkip(eCutSceneType type, int64_t charIndex_, std::function<bool()> skip_) override;
  void CloseCutSceneSkip() override;
  bool IsGachaBoxLoaded() override;
  void OpenGachaBox(const std::vector<int64_t>& list_, const ShopRecord& gachaInfo_, bool show_) override;
  engine::Routine LoadPetReward() override;
  bool IsPetRewardLoaded() override;
  void OpenPetReward(const std::vector<int64_t>& itemIndexes) override;
};

// The asset manager's loads run on the window manager's object; the photo-zone
// registry is the world manager's, handed in by the world layer (neutral
// until then).
class UIAssetServices final : public AssetServices {
 public:
  explicit UIAssetServices(std::shared_ptr<AssetServices> photoZones = nullptr) : photoZones_(std::move(photoZones)) {}
  bool StartOnWindowManager(engine::Routine& routine) override;
  engine::Component* PhotoZone() override { return photoZones_ ? photoZones_->PhotoZone() : nullptr; }
  void SetPhotoZone(engine::Component* photoZone) override {
    if (photoZones_) photoZones_->SetPhotoZone(photoZone);
  }
  const std::shared_ptr<AssetServices>& photoZones() const { return photoZones_; }

 private:
  std::shared_ptr<AssetServices> photoZones_;
};

// What the client state asks of the windows. Windows of later layers are
// reached by class name, so each works once its template is registered.
class UIStateUI final : public IStateUI {
 public:
  bool HasRunMain() override;
  void SetRunMainAlarmMark(ePanelBtnType button, bool show) override;
  bool IsOpenedTutorialUI() override;
  bool IsUIEffectEvent(std::string_view windowType) override;
  void SetTutorialUIEffectEvent(std::string_view windowType, Types::eTutorialSaveType saveType,
                                engine::AnyArgs extra = {}) override;
  void OpenTutorialUIEffectWindow(std::string_view windowType, Types::eTutorialSaveType saveType) override;
  void SetIsStopedUIEffectEvent(bool value) override;
  bool IsAuctionMainShown() override;
  std::shared_ptr<tbl::cItemCollectionTable_Record> ShownCollectionBookRecord() override;
  void RefreshAutoExtractUI(bool isActive) override;
  void OpenDecompositionReward(std::span<const std::shared_ptr<NetPacket::sNetItemInfo_BaseT>> list) override;
  void OpenFamilyBattlePowerReward(std::span<const int64_t> steps) override;
  // The guild battle's ready room in the given open mode.
  void OpenGuildBattleReady(int32_t openType) override;
  void OpenCharacterPowerUpgrade(int32_t oldPower, int32_t newPower,
                                 const runtime::Dictionary<int32_t, float>& difference) override;
  bool IsRunMainCreated() override;
  bool IsRunMainShown() override;
  bool IsScoutingScreenOpen() override;
  // The low-HP warning UISystem_Emergency.
  bool IsEmergencyOverlayShown() override;
  void OpenEmergencyOverlay() override;
  void HideEmergencyOverlay() override;
  // The death screen UIPanel_Emergency over the home window.
  void OpenEmergencyPanel(const std::optional<EmergencyTypeData>& type) override;
  void ShowShopGachaCutScene(const NetPacket::C2S::sNetRecv_ShopBuyT& reply, eRandomBoxSceneType scene,
                             const tbl::cShopBasicTable_Record& record) override;
  void ShowGachaCutScene(const std::vector<int64_t>& itemIndexes, eRandomBoxSceneType scene) override;
  // UIPopup_Toast_Rewad_Mini with the text, and the items' icons when there are any.
  void OpenRewardToast(const std::string& text, const std::vector<std::shared_ptr<cItemData>>& items) override;
  bool IsWindowOpen(std::string_view className) override;
  void CloseWindow(std::string_view className) override;
  // The pet screen's hatching mark, whenever that screen exists.
  void SetPetHatchAlarm(bool value) override;
  void SetIsWaitChannelMove(bool value) override;
  // UIPopup_CashShop_Feso with the shortfall.
  void OpenCashShopFeso(int64_t shortfall) override;
  // The count popup as a use, through the opener its screen registers with
  // its template (none before: nothing opens).
  void OpenNpcShopTradeUse(std::shared_ptr<cItemData> item, std::function<void()> action,
                           int64_t limitMapIndex) override;
  using NpcShopTradeUseOpener = std::function<void(std::shared_ptr<cItemData>, std::function<void()>, int64_t)>;
  static void SetNpcShopTradeUseOpener(NpcShopTradeUseOpener opener);
  // The outlaw notice, through the sink its screen registers with its
  // template (none before: nothing shows).
  void AddBaronNotice(bool isEnter, const std::string& familyName, int32_t level) override;
  using BaronNoticeSink = std::function<void(bool, const std::string&, int32_t)>;
  static void SetBaronNoticeSink(BaronNoticeSink sink);
};

// The content models' windows, by class name.
class UIModelWindows final : public IModelWindows {
 public:
  void OpenWindow(std::string_view windowClass, engine::AnyArgs args) override;
  void CloseWindow(std::string_view windowClass, bool isDestroy) override;
  void CloseWindowToHome() override;
  bool HasOpenWindow(std::string_view windowClass) override;
  bool IsWindowShown(std::string_view windowClass) override;
  // The guild lobby's tax page, through the clearer its screen registers
  // with its template (none before: nothing to clear).
  void ClearGuildTaxMemberInfo() override;
  static void SetGuildTaxClearer(std::function<void()> clearer);
  void RefeshCommonUISlot(const std::vector<std::shared_ptr<cItemData>>& items) override;
  bool RefreshGuildStorage(std::function<void(const GuildStorageList*)> onList) override;
};

// The message popups' questions to the tables: system values, an item's
// name and whether the shop is open. The store page is the platform's.
class UITablePopupBackEnd : public PopupServices {
 public:
  bool CheckCashShopOpen() override;
  std::optional<int32_t> SystemValueInt(std::string_view key) override;
  std::optional<std::string> SystemValueText(std::string_view key) override;
  std::optional<std::string> ItemName(int64_t itemIndex) override;
};

// The item icons' event rewards, answered by the event model.
ItemWidgetSeams EventItemWidgetSeams();

// Registers every answer above with its seam: the window manager's, the
// cut-scene and asset managers', the client state's windows and the content
// models' windows, and the item icons' event rewards. The state's other
// services (world, sound, device, analytics) are left as they are.
void InstallUISeams();
// Puts every seam InstallUISeams set back on its neutral default.
void UninstallUISeams();

}  // namespace VORN
