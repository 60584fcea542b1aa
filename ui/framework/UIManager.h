#pragma once
// The game's window manager. Windows are opened by class with an argument
// list, one opening at a time (requests made meanwhile wait in order), made
// from their template on first use and kept until destroyed. Panels hide the
// panel they cover and show it again when they close; the back history holds
// one back action per entry; clear-outs run before scene changes. The state
// is process-wide and the operations are class-level; routines run on the
// manager's object. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Any.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "framework/BaseUIManager.h"
#include "net/tcp/NetServices.h"
#include "rx/Disposable.h"
#include "shell/Cameras.h"
#include "shell/Utils.h"
#include "shell/WindowSteps.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIWindowKinds.h"

namespace VORN::uidetail {
// A window class's name for log lines, "null" for none.
inline const char* NameOf(const engine::TypeInfo* type) { return type ? type->name : "null"; }
}  // namespace VORN::uidetail

namespace VORN {

// The field screen's menu (UIPanel_RunMain implements it).
class IRunMainMenu {
 public:
  virtual ~IRunMainMenu() = default;
  virtual bool IsOpenDropMenu() = 0;
  virtual void DisplayMainMenu(bool isShow, bool isRightHudShow) = 0;
  virtual void SetTopAreaActive(bool isActive) = 0;
};

enum class ePanelBtnType : int32_t;

// The field screen as the modes and the client state reach it
// (UIPanel_RunMain implements it).
class IRunMainPanel {
 public:
  virtual ~IRunMainPanel() = default;
  // Runs at every map entry; the caller runs it to its end.
  virtual engine::Routine Setup() = 0;
  virtual void NoticeAreaName(int64_t mapIndex) = 0;
  virtual void HideTimeLimitCount() = 0;
  // A menu button's red dot.
  virtual void SetAlarmMark(ePanelBtnType button, bool show) = 0;
};

// The cut-scene skip panel's button (UIPanel_CutSceneSkip implements it).
class ICutSceneSkip {
 public:
  virtual ~ICutSceneSkip() = default;
  virtual void OnClick_Skip() = 0;
};

// What the window manager reads of the client state and of screens of later
// layers; they register their answers with UIManager::SetSeams. The defaults
// are a client without tutorial data, with the auction data in, no pending
// collection growth and no guild-battle HUD.
class IUIManagerSeams {
 public:
  virtual ~IUIManagerSeams() = default;
  // DataManager::IsInitTutorialData.
  virtual bool IsInitTutorialData() { return false; }
  // DataManager::IsTutorialState for a tutorial entry's first argument.
  virtual bool IsTutorialState(const engine::Any& /*saveType*/) { return false; }
  // cAuctionData::IsRecvPkt.
  virtual bool IsAuctionRecvPkt() { return true; }
  // cCollectionData::AchieveAbilityValues: collection id to ability totals,
  // in table order, handed over and emptied (the tick takes them once).
  virtual runtime::Dictionary<int64_t, Utils::StatMap> TakeAchieveAbilityValues() { return {}; }
  // UIPopup_GvGHUD::IsOpenedUI.
  virtual bool IsGvGHUDOpened() { return false; }
};

class UIManager : public Arvelin::BaseUIManager, public INetUIManager, public UIManagerSprites {
  VORN_ENGINE_TYPE(UIManager, Arvelin::BaseUIManager)

 public:
  using UIWindow = Arvelin::UIWindow;

  // The class names the manager knows windows of later layers by.
  static constexpr std::string_view _runMainType = "UIPanel_RunMain";
  static constexpr std::string_view kStartMain = "UIPanel_StartMain";
  static constexpr std::string_view kLoadingMain = "UIPanel_LoadingMain";
  static constexpr std::string_view kFloating = "UISystem_Floating";
  static constexpr std::string_view kWaitForReceive = "UISystem_WaitForReceive";
  static constexpr std::string_view kReconnect = "UISystem_Reconnect";
  static constexpr std::string_view kMessagePanel = "UISystem_MessagePanel";
  static constexpr std::string_view kEndGame = "UIPopup_EndGame";
  static constexpr std::string_view kGvGHUD = "UIPopup_GvGHUD";
  static constexpr std::string_view kCutSceneSkip = "UIPanel_CutSceneSkip";
  static constexpr std::string_view kAuctionMain = "UIPanel_AuctionMain";
  static constexpr std::string_view kCollectionGrowAchieve = "UIPopup_CollectionGrowAchieve";

  // The framework's UI manager when it is a UIManager.
  static UIManager* inst();

  static void SetSeams(std::shared_ptr<IUIManagerSeams> seams);
  static IUIManagerSeams& Seams();

  // ---- Opening.
  template <class T>
  static void OpenWindow(engine::AnyArgs args_ = std::nullopt) {
    OpenWindow(&T::StaticType(), std::move(args_));
  }
  static void OpenWindow(WindowType type_, engine::AnyArgs args_);
  template <class T>
  static engine::Routine OpenWindowAsync(engine::AnyArgs args_ = std::nullopt) {
    return OpenWindowAsync(&T::StaticType(), std::move(args_));
  }
  static engine::Routine OpenWindowAsync(WindowType type_, engine::AnyArgs args_);
  template <class T>
  static engine::Routine CreateWindowAsync(engine::AnyArgs args_ = std::nullopt) {
    return CreateWindowAsync(&T::StaticType(), std::move(args_));
  }
  static engine::Routine CreateWindowAsync(WindowType type_, engine::AnyArgs args_);
  template <class T>
  static engine::Routine LoadWindowAsync(engine::AnyArgs args_ = std::nullopt) {
    return LoadWindowAsync(&T::StaticType(), std::move(args_));
  }
  static engine::Routine LoadWindowAsync(WindowType type_, engine::AnyArgs args_);
  template <class T>
  static engine::Routine PostCreateWindow(engine::AnyArgs args_ = std::nullopt) {
    return CreateWindowAsync(&T::StaticType(), std::move(args_));
  }
  template <class T>
  static void OpenPrevWindow(engine::AnyArgs args_ = std::nullopt) {
    OpenPrevWindow(&T::StaticType(), std::move(args_));
  }
  static void OpenPrevWindow(WindowType type_, engine::AnyArgs args_);
  template <class T>
  static void OpenWindowWithCloseAllWindow(engine::AnyArgs args_ = std::nullopt) {
    CloseWindowToHome(false);
    OpenWindow<T>(std::move(args_));
  }
  // One opening for every caller that waits for T; each caller hears of the
  // window once. When it could not be opened the first caller hears nothing
  // and the others hear of none.
  template <class T>
  static void WaitForOpenWindow(std::function<void(T*)> actAssign_) {
    StartCor(WaitForOpenWindowAsync<T>(std::move(actAssign_)));
  }
  template <class T>
  static engine::Routine WaitForOpenWindowAsync(std::function<void(T*)> actAssign_) {
    return VORN::WaitForOpenWindowAsync<T>(Adapter(), U()._waitForOpenPopupDataDic, std::move(actAssign_));
  }

  // ---- Closing and clearing.
  template <class T>
  static void CloseAllWindowType(bool isDestroy_) {
    CloseAllWindowType(&T::StaticType(), isDestroy_);
  }
  static void CloseAllWindowType(WindowType kind_, bool isDestroy_);
  static void CloseWindowToHome(bool isDestroy_);
  static void DestroyWindows(WindowType exceptWindow_ = nullptr);

  // ---- Queries.
  template <class T>
  static T* GetWindow() {
    return dynamic_cast<T*>(GetLoadedWindow(&T::StaticType()));
  }
  static UIWindow* GetWindow(WindowType type_) { return GetLoadedWindow(type_); }
  // The registered window whose class has this name.
  static UIWindow* GetWindow(std::string_view className_);
  template <class T>
  static bool HasWindow() {
    return GetLoadedWindow(&T::StaticType()) != nullptr;
  }
  template <class T>
  static bool HasOpenWindow() {
    return HasOpenWindow(&T::StaticType());
  }
  static bool HasOpenWindow(WindowType type_);
  static bool HasOpenWindow(std::string_view className_);
  static WindowType GetLastWindowType();
  template <class T>
  static bool IsLastWindow() {
    return IsLastWindow(&T::StaticType());
  }
  static bool IsLastWindow(WindowType type_);
  // 1 when the last panel within the last 20 history entries is T, 0 when it
  // is another panel, -1 when there is none.
  template <class T>
  static int IsLastPanelWindow() {
    return IsLastPanelWindow(&T::StaticType());
  }
  static int IsLastPanelWindow(WindowType type_);
  static WindowType CurOpeningWindowType() { return U()._curOpeningWindowType; }
  // The class of this name: a registered window's, else the type registry's;
  // a stand-in identity of `kind` when this build lacks it, so that requests for it queue, log and fail as a missing
  // template does.
  static WindowType ResolveWindowType(std::string_view className_, const engine::TypeInfo& kind_);
  static bool IsRunMain(WindowType type_);
  static bool IsNamed(WindowType type_, std::string_view className_);

  // ---- Start-up.
  engine::Routine Initialize() override;
  static engine::Routine PreCreateUIs();
  static engine::Routine PostCreateUIs();
  void Terminate() override {}
  static engine::Transform* WindowRoot() { return U()._tmWindowRoot.Get(); }
  static UICamera* UICameraMain() { return U()._camUIMain.Get(); }

  // ---- Back key and UI-effect queue.
  struct EventData {
    WindowType type = nullptr;
    engine::AnyArgs args;
    std::function<void()> open;
    std::function<void()> close;
  };
  template <class T>
  static void SetUIEffectEvent(engine::AnyArgs args_ = std::nullopt) {
    SetUIEffectEvent(&T::StaticType(), std::move(args_));
  }
  static void SetUIEffectEvent(WindowType type_, engine::AnyArgs args_);
  template <class T>
  static void OpenUIEffectWindow(engine::AnyArgs args_ = std::nullopt) {
    OpenUIEffectWindow(&T::StaticType(), std::move(args_));
  }
  template <class T>
  static void CloseUIEffectWindow(bool isDestroy_, engine::AnyArgs args_ = std::nullopt) {
    CloseUIEffectWindow(&T::StaticType(), isDestroy_, std::move(args_));
  }
  static void OpenUIEffectWindow(WindowType type_, engine::AnyArgs args_);
  static void CloseUIEffectWindow(WindowType type_, bool isDestroy_, engine::AnyArgs args_);
  static void RemoveUIEffectEvent();
  static void UpdateUIEffectEvent();
  static bool IsUIEffectEvent(WindowType type_);
  static bool HasUIEffectEvent() { return !U()._queue.empty(); }
  static void Clear() { U()._queue.clear(); }
  static void UpdateBackButton();
  static bool IsUsedUIEffectEvent() { return U()._isUsedUIEffectEvent; }
  static void SetIsUsedUIEffectEvent(bool value_);
  static bool IsStopedUIEffectEvent() { return U()._isStopedUIEffectEvent; }
  static void SetIsStopedUIEffectEvent(bool value_) { U()._isStopedUIEffectEvent = value_; }
  static bool IsOpenedTutorialUI() { return U()._isOpenedTutorialUI; }
  static void SetIsOpenedTutorialUI(bool value_) { U()._isOpenedTutorialUI = value_; }
  static const std::deque<EventData>& EffectQueue() { return U()._queue; }
  static const std::optional<EventData>& CurEventData() { return U()._curEventData; }
  // One 0.1 s tick: the queue served once, pending collection growth queued.
  static void TickUIEffect();

  // ---- Window layer.
  static void ShowCanvas();
  static void HideCanvas();
  static bool IsShowCanvas();
  static float CanvasAlpha();
  static void FadeCanvas(eUICanvasFadeType fadeType_, float fadeTime_);
  static void DelayFadeCanvas(float time_, eUICanvasFadeType fadeType_);
  static bool IsEnableWindowType(WindowType type_);
  static void SetWindowGraphicRaycaster(WindowType type_, bool isEnable_);
  static void SetAllWindowGraphicRaycaster(bool isEnable_);
  static uint64_t AllTouchesOffCount() { return U()._allTouchesOffCount; }
  static void AppendUI(UIWindow* window_);
  static engine::RoutineHandle StartCor(engine::Routine routine_);
  static void StopCor(engine::RoutineHandle handle_);
  template <class T>
  static engine::RoutineHandle LoadAsset(std::string key_, std::function<void(T*)> callback_) {
    return StartCor(Arvelin::BaseAssetManager::LoadAsset<T>(std::move(key_), std::move(callback_)));
  }
  template <class T>
  static engine::RoutineHandle LoadAsset(std::string key_, std::function<void(T*, const std::string&)> callback_) {
    return StartCor(Arvelin::BaseAssetManager::LoadAsset<T>(std::move(key_), std::move(callback_)));
  }
  static void ReleaseAsset(std::string_view key_, bool immediate_);
  void StartUpdateGCCollect();
  void StopUpdateGCCollect();
  bool isUpdateGCCollect() const { return _isUpdateGCCollect; }
  static inline bool _IsWaitChannelMove = false;

  // ---- INetUIManager.
  INetWindow* GetWindow(eNetWindow window) override;
  void OpenWindow(eNetWindow window) override;
  void OpenWindow(eNetWindow window, eNetServerType type, const std::string& host, int32_t port) override;
  void CloseWindow(eNetWindow window) override;
  void CloseWindowsForStartScene() override;
  void OpenWaitForReceive(bool showImmediately, bool reconnect, float shownSeconds) override;
  void OpenUIPopUp_WebServerDisconnect(const std::string& url, Types::eWebServerType kind, int32_t resultKind,
                                       int32_t status, const std::string& error,
                                       std::function<void()> onClose) override;

  using BaseUIManager::CloseWindow;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct UIState {
    engine::Ref<engine::Transform> _tmWindowRoot;
    engine::Ref<engine::CanvasGroup> _windowCanvasGroup;
    engine::Ref<UICamera> _camUIMain;
    WindowType _curOpeningWindowType = nullptr;
    WaitOpenPopupDataDic _waitForOpenPopupDataDic;
    std::deque<EventData> _queue;
    std::optional<EventData> _curEventData;
    bool _isUsedUIEffectEvent = false;
    bool _isStopedUIEffectEvent = false;
    bool _isOpenedTutorialUI = false;
    // Counts each switch of every window's touches off, so an open routine
    // ending later knows its own switch-off was overtaken.
    uint64_t _allTouchesOffCount = 0;
    std::shared_ptr<IUIManagerSeams> seams;
  };
  static UIState& U();

  // What the shell's window steps need of the manager.
  struct WindowsAdapter {
    template <class T>
    T* Loaded() {
      return dynamic_cast<T*>(GetLoadedWindow(&T::StaticType()));
    }
    template <class T>
    engine::Routine OpenWindowAsync() {
      return UIManager::OpenWindowAsync(&T::StaticType(), std::nullopt);
    }
  };
  static WindowsAdapter& Adapter();

  // Makes, loads, initialises and registers the window; `out` is the window
  // made (none when the template is missing or the window went away).
  static engine::Routine CreateFromTemplate(WindowType type_, engine::AnyArgs args_, bool logDuplicate_,
                                            engine::Ref<UIWindow>& out_);
  // Hides the windows over the history's last panel (that panel too), for a
  // panel opening over them.
  static void Hide(UIWindow* next_);
  static void ServeOneWaitingLogged();
  // Runs every waiting close and drops every waiting open.
  static void DrainWaiting();
  static bool IsKind(WindowType type_, const engine::TypeInfo& kind_) { return type_ && type_->IsA(kind_); }
  static bool IsPanelType(WindowType type_) { return IsKind(type_, Arvelin::UIPanel::StaticType()); }
  static void QueueCollectionGrowth();

  bool _isUpdateGCCollect = false;
  engine::RoutineHandle collectGC;
  rx::Disposable _effectTick;
};

}  // namespace VORN
