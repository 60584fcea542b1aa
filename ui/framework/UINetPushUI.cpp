/*
 * Carries out what the network push handlers ask of the screen. Windows are opened, closed and
 * queried through UIManager, while timers, main-thread work, cutscenes and map moves are passed on
 * to the shell and world managers. UINetPushUI keeps no state of its own, so each call looks up
 * the current window or manager afresh. The shop, achievement and pet screens are reached through
 * small interfaces and only while shown. The handlers get to this object once RegisterNetPushUI
 * has placed it in NetworkManager's services.
 */
#include "ui/framework/UINetPushUI.h"

#include <memory>
#include <string_view>
#include <utility>

#include "engine/Any.h"
#include "framework/Utils.h"
#include "net/tcp/NetworkManager.h"
#include "messages/c2s/Shop_records.h"
#include "shell/CutsceneManager.h"
#include "shell/GameServices.h"
#include "shell/MapScenes.h"
#include "shell/MainThreadManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIWindowKinds.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace {

// In the order of ePushWindow: each enumerator is its window's class name.
constexpr std::string_view kNetPushWindowNames[] = {
    "UIPanel_SavingMode", "UIPanel_DungeonReward", "UIPanel_PetMain",
    "UIPanel_RunMain",    "UIPanel_CashShopMain",  "UISystem_WaitForReceive",
};
// Stops the build when the table and the enum differ in length, provided UISystem_WaitForReceive
// stays the last enumerator. A swapped order still compiles and would make IsOpen and Close act on
// the wrong window.
static_assert(std::size(kNetPushWindowNames) == static_cast<size_t>(ePushWindow::UISystem_WaitForReceive) + 1);

std::string_view NetPushWindowName(ePushWindow window) {
  return kNetPushWindowNames[static_cast<size_t>(window)];
}

const engine::TypeInfo* NetPushWindowType(std::string_view className) {
  return UIManager::ResolveWindowType(className, Arvelin::UIPopup::StaticType());
}

}  // namespace

bool UINetPushUI::IsOpen(ePushWindow window) const {
  Arvelin::UIWindow* shown = UIManager::GetWindow(NetPushWindowName(window));
  return shown && shown->IsShow();
}

void UINetPushUI::Close(ePushWindow window) {
  // Nothing is queued for a window that does not exist. Unlike IsOpen, this does not ask whether
  // it is shown, so a hidden one is still queued for closing.
  if (!UIManager::GetWindow(NetPushWindowName(window))) return;
  UIManager::CloseWindowQueued(false, NetPushWindowType(NetPushWindowName(window)));
}

void UINetPushUI::CloseAllTutorials() { UIManager::CloseAllWindowType<UITutorial>(false); }

// The button only queues the close; onClose runs from the dialog's close handler, so it follows
// any hide, not just a click.
void UINetPushUI::OpenTopCommon(const std::string& title, const std::string& text, const std::string& button,
                                std::function<void()> onClose) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = title;
  params->contents = text;
  params->buttonType = eDialogButtonType::MiddleButton;
  params->buttonTexts = {button};
  params->onClickAction = [](eDialogButtonType) { UIManager::CloseWindowQueued(false, &UIPopup_TopCommon::StaticType()); };
  // The dialog calls its close handler at every hide; the caller's runs once.
  auto once = std::make_shared<std::function<void()>>(std::move(onClose));
  // Copying a std::function copies its captures, so the slot is shared: whichever copy of this
  // handler runs first empties it for the others. An empty onClose stops at the same test.
  params->onClosed = [once] {
    if (!*once) return;
    // The slot is cleared before the call, so a hide caused by the callback itself finds it empty
    // and returns. A moved-from std::function has no guaranteed state, hence the explicit null.
    auto run = std::move(*once);
    *once = nullptr;
    run();
  };
  UIManager::OpenWindow(&UIPopup_TopCommon::StaticType(), engine::AnyList{engine::Any(params)});
}

void UINetPushUI::OpenPopupCheck(const std::string& key) { Utils::OpenUIPopup_Check(key); }

void UINetPushUI::OpenErrorMsg(eNetResultType result) { Utils::OpenErrorMsg(result); }

void UINetPushUI::OpenMsg(const std::string& text) { Utils::Popups().OpenMessagePanel(text, std::nullopt); }

void UINetPushUI::OpenNoticeMessage(const std::string& text, eNetIngameMsgType kind) {
  UIManager::OpenWindow(NetPushWindowType("UISystem_NoticeMessage"), engine::AnyList{engine::Any(text), engine::Any(kind)});
}

void UINetPushUI::OpenGetEpicMessage(const std::string& text, eNetIngameMsgType kind) {
  UIManager::OpenWindow(NetPushWindowType("UISystem_GetEpicMessage"), engine::AnyList{engine::Any(text), engine::Any(kind)});
}

void UINetPushUI::ShowToastRewardMini(const std::string& text) {
  // One argument: the toast shows the text with no item row.
  UIManager::OpenWindow(NetPushWindowType("UIPopup_Toast_Rewad_Mini"), engine::AnyList{engine::Any(text)});
}

namespace {

// Gives null when the window is missing, hidden or does not implement Screen, and the callers then
// drop the update. The interfaces do not derive from UIWindow, so the cast has to go through the
// object's runtime type.
template <class Screen>
Screen* ShownScreen(std::string_view className) {
  Arvelin::UIWindow* window = UIManager::GetWindow(className);
  return window && window->IsShow() ? dynamic_cast<Screen*>(window) : nullptr;
}

}  // namespace

void UINetPushUI::CashShopGainCashItem() {
  if (auto* shop = ShownScreen<ICashShopGainCashItem>("UIPanel_CashShopMain")) shop->GainCashItem();
}

void UINetPushUI::AchievementMainUpdatePointInfo() {
  if (auto* screen = ShownScreen<IAchievementPointInfo>("UIPanel_AchievementMain")) screen->UpdatePointInfo();
}

void UINetPushUI::PetMainAcquireAlarm() {
  if (auto* screen = ShownScreen<IPetMainAlarm>("UIPanel_PetMain")) screen->AcquireAlarm();
}

void UINetPushUI::QueueCollectionBookComplete(int64_t heroCollectionIndex, const std::vector<HeroGrowAbility>& sums) {
  UIManager::SetUIEffectEvent(NetPushWindowType("UIPopup_CollectionBookComplete"),
                              engine::AnyList{engine::Any(heroCollectionIndex), engine::Any(sums)});
}

void UINetPushUI::ShowGachaCutScene(int64_t, int32_t sceneType, const NetPacket::C2S::sNetRecv_NtfyShopBuyT& pkt,
                                    std::shared_ptr<const tbl::cShopBasicTable_Record> product) {
  CutsceneManager::ShowGachaCutScene(pkt, static_cast<eRandomBoxSceneType>(sceneType), std::move(product));
}

void UINetPushUI::ReconnectMoveMap(int64_t terrainIdx, const NetPacket::sNetPositionT& pos, uint32_t connectKey,
                                   const NetPacket::sNetServerInfoT& server) {
  // The world manager moves the connection to the named game server and then
  // chooses the scene; without one only the scene is chosen. The same map needs none.
  if (WorldManager* world = WorldManager::inst(); world && WorldManager::curZoneWorld()) {
    world->MoveMap(eMoveMapType::ReconnectMoveMap, terrainIdx, &pos, connectKey, &server);
    // MoveMap has taken over the scene choice; going on would choose it a second time.
    return;
  }
  if (terrainIdx == GameServices::ClientState().curMapIndex()) return;
  // Only the position and facing matter on this path; connectKey and server are used by MoveMap
  // alone.
  ReconnectMoveMapScene(terrainIdx, {pos.X, pos.Y, pos.Z}, pos.Direction);
}

void UINetPushUI::QuitPlayer() { Arvelin::Utils::App::QuitPlayer(); }

void UINetPushUI::DelayCall(float seconds, std::function<void()> fn) {
  // Tied to the update manager's object, so it ends with it.
  UpdateManager::OnDelayCall(seconds, std::move(fn));
}

float UINetPushUI::UserKickWaitTime() const {
  // A document without the setting answers 0, which would quit before the
  // kick's notice could be read: keep the handlers' own wait then.
  const int32_t seconds = SystemSettingDocument::USERKICK_WAITTIME();
  // A setting of 5 gives 5.0 seconds, while 0 or less gives the base class's value. The qualified
  // name is needed: a plain call would come back to this override and never end.
  return seconds > 0 ? static_cast<float>(seconds) : INetPushUI::UserKickWaitTime();
}

void UINetPushUI::QueueMainThread(std::function<void()> fn) { MainThreadManager::GetAction(std::move(fn)); }

void RegisterNetPushUI() {
  // Static because the services keep a bare pointer to it, which must outlast this call.
  static UINetPushUI ui;
  auto& nm = NetworkManager::inst();
  // Works on a local copy of the services: the other entries are carried over as they were, and
  // the new pointer takes effect only through SetPushServices.
  NetPushServices services = nm.PushServices();
  services.ui = &ui;
  nm.SetPushServices(services);
}

}  // namespace VORN
