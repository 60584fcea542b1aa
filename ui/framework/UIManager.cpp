/*
 * Opens, reopens, hides and clears windows through process-wide static state. OpenWindow starts
 * the open routine at once, or queues the request while _isComplete is false. The routine takes
 * that flag, finds or makes the window, hides what a panel covers, opens and records the window,
 * then frees the flag and serves one waiting request. A recorded window is pushed to
 * _openedWindowTypes and _openedWindowBacks in the same step, so positions match between them.
 * Initialize finds the root and camera that newly made windows are attached to, so it comes before
 * other opens.
 */
#include "ui/framework/UIManager.h"

#include <string>

#include <boost/container/small_vector.hpp>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/Mode.h"
#include "rx/MainThreadScheduler.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "framework/internal/ResetHooks.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "ui/framework/ILoadingSurvivor.h"
#include "ui/framework/WindowOpenRoutes.h"

namespace VORN {

using Arvelin::UIPanel;
using Arvelin::UIPanel_BaseMain;

namespace {

// Limits a walk from the newest history entry backwards; a panel deeper than this is not reached.
constexpr int kHistoryWalk = 20;

using uidetail::NameOf;

std::string ArgCount(const engine::AnyArgs& args) { return args ? std::to_string(args->size()) : "0"; }

// The open routine's hold on the manager: given back however the routine
// ends, so a routine stopped on the way never leaves the manager busy.
struct OpenGate {
  bool held = false;
  // The open windows, inline: an open allocates nothing for them.
  boost::container::small_vector<engine::Ref<Arvelin::UIWindow>, 8> muted;
  // Every window's touches switched off while the routine ran (a tutorial
  // between its steps) stay off: whoever did it switches them back on.
  uint64_t offCount = UIManager::AllTouchesOffCount();
  // Touches come back only if the count is what it was when the gate was built: taken at 4 and now
  // 5, the list is just dropped. Windows destroyed meanwhile are null refs and are skipped.
  void Unmute() {
    if (UIManager::AllTouchesOffCount() == offCount)
      for (auto& w : muted)
        if (w) w->SetCanvasRaycaster(true);
    muted.clear();
  }
};

// The developer tool's modes build their UI root from another template.
bool UnderToolMode() {
  for (Arvelin::Mode* mode : engine::Object::FindObjectsOfType<Arvelin::Mode>(false)) {
    // Climbs the parent chain, so a mode derived from BaseToolMode counts too, at any depth.
    for (const engine::TypeInfo* t = &mode->GetType(); t; t = t->parent)
      if (std::string_view(t->name) == "BaseToolMode") return true;
  }
  return false;
}

}  // namespace

UIManager::UIState& UIManager::U() {
  static UIState state;
  // The reset assigns over the same object, so references handed out by U() stay valid while their
  // contents go back to defaults.
  Arvelin::detail::HookReset<UIState>([] { state = UIState{}; });
  return state;
}

UIManager* UIManager::inst() {
  // The object search runs only when the base reports itself destroyed; if no manager is found
  // then, the base is not asked for an instance.
  if (Arvelin::BaseUIManager::IsDestroy() && !engine::Object::FindObjectOfType<UIManager>()) return nullptr;
  return dynamic_cast<UIManager*>(Arvelin::BaseUIManager::inst());
}

void UIManager::SetSeams(std::shared_ptr<IUIManagerSeams> seams) { U().seams = std::move(seams); }

IUIManagerSeams& UIManager::Seams() {
  static IUIManagerSeams neutral;
  // Before SetSeams is called, or after it is given null, the neutral defaults answer, so callers
  // need no null check.
  return U().seams ? *U().seams : neutral;
}

UIManager::WindowsAdapter& UIManager::Adapter() {
  static WindowsAdapter adapter;
  return adapter;
}

bool UIManager::IsNamed(WindowType type_, std::string_view className_) {
  // A null type matches no name. The match is exact, so a class derived from the named one does
  // not count.
  return type_ && std::string_view(type_->name) == className_;
}

bool UIManager::IsRunMain(WindowType type_) { return IsNamed(type_, _runMainType); }

// ---- Opening.

void UIManager::OpenWindow(WindowType type_, engine::AnyArgs args_) {
  if (!type_ || engine::OpenShapes::Refuses(type_, args_)) return;
  MyDebug::Log([&] { return std::string(type_->name) + " : " + ArgCount(args_); });
  // Happens at request time, even when the open itself then has to wait in the queue.
  if (IsPanelType(type_) && !IsRunMain(type_)) RemoveUIEffectEvent();
  if (S()._isComplete) {
    StartCor(OpenWindowAsync(type_, std::move(args_)));
    return;
  }
  // The caller's route is captured with the arguments because the action runs later, from the end
  // of another operation, where the current route may be a different one.
  S()._waitWindow.push_back(WaitData{type_, args_, true, [type_, args_, route = engine::route::Current()] {
                                        const engine::route::Scope asked(route);
                                        StartCor(OpenWindowAsync(type_, args_));
                                      }});
}

engine::Routine UIManager::CreateFromTemplate(WindowType type_, engine::AnyArgs args_, bool logDuplicate_,
                                              engine::Ref<UIWindow>& out_) {
  // Tested again after the template, Load and Init steps, as the window may be gone by then; each
  // early exit leaves out_ unset.
  engine::Ref<UIWindow> made;
  co_await AssetManager::CreateUIWindowAsync(*type_, [&made](engine::Component* c) {
    made = dynamic_cast<UIWindow*>(c);
  });
  if (!made) co_return;
  co_await made->Load(args_);
  if (!made) co_return;
  made->Init(args_);
  if (!made) co_return;
  LayOutToFillParent(*made);
  Arvelin::Extensions::RemoveCloneSuffix(made->gameObject());
  if (GetLoadedWindow(type_)) {
    if (logDuplicate_) MyDebug::LogError(std::string("_loadedWindows already has item : ") + type_->name);
  } else {
    RegisterWindow(type_, made.Get());
  }
  made->transform()->SetParent(U()._tmWindowRoot.Get(), true);
  made->SetCanvasCamera(U()._camUIMain.Get());
  out_ = made;
}

engine::Routine UIManager::OpenWindowAsync(WindowType type_, engine::AnyArgs args_) {
  if (!type_ || engine::OpenShapes::Refuses(type_, args_)) co_return;
  State& s = S();
  OpenGate gate;
  // Declared after gate, so it is destroyed first, while the gate it refers to still exists. The
  // normal ends clear gate.held beforehand, which makes the destructor do nothing there.
  struct Release {
    OpenGate& gate;
    WindowType type;
    ~Release() {
      if (!gate.held) return;
      // Stopped between the gate and its end.
      S()._isComplete = true;
      if (U()._curOpeningWindowType == type) U()._curOpeningWindowType = nullptr;
      gate.Unmute();
    }
  } release{gate, type_};

  // No open window takes touches while the routine runs.
  for (WindowType t : s._openedWindowTypes) {
    UIWindow* w = GetLoadedWindow(t);
    if (!w || !w->Canvas()) continue;
    auto* raycaster = w->Canvas()->GetComponent<engine::GraphicRaycaster>();
    if (!raycaster) continue;
    raycaster->SetEnabled(false);
    gate.muted.emplace_back(w);
  }
  MyDebug::Log([&] {
    return std::string("UIManager.OpenWindowAsync >> START prev: ") + NameOf(s._prevWindowType) +
           " / cur: " + NameOf(s._curWindowType) + " / next: " + type_->name;
  });
  while (!s._isComplete) co_await engine::NextFrame{};
  s._isComplete = false;
  gate.held = true;
  while (U()._curOpeningWindowType == type_) co_await engine::NextFrame{};

  UIWindow* window = GetLoadedWindow(type_);
  if (!window) {
    // Set here only while the window is being made; reusing a registered window leaves it alone.
    U()._curOpeningWindowType = type_;
    engine::Ref<UIWindow> made;
    co_await CreateFromTemplate(type_, args_, true, made);
    U()._curOpeningWindowType = nullptr;
    // The type may have been registered by another routine during the wait, and the earlier
    // registration wins, so the registry decides which window is opened, not the one just made.
    window = made ? GetLoadedWindow(type_) : nullptr;
    if (!window) {
      MyDebug::Log(std::string("Window Is Null !! Already Destroy or Release Asset ") + type_->name);
      // A failed open must free the flag and serve the queue just as a successful one does, or
      // later requests would wait behind it.
      s._isComplete = true;
      gate.held = false;
      gate.Unmute();
      ServeOneWaitingLogged();
      co_return;
    }
  }
  // Hide, Open and Show run window code that may destroy the window, so this ref is tested again
  // after each of them.
  engine::Ref<UIWindow> live(window);

  // Covering: a panel hides the panel under it, or what stands over that one.
  if (s._curWindowType && IsPanelType(type_)) {
    if (IsPanelType(s._curWindowType)) {
      UIWindow* current = GetLoadedWindow(s._curWindowType);
      if (!current) {
        MyDebug::LogError(std::string("not find _loadedWindows : _curWindowType = ") + s._curWindowType->name);
      } else if (current != window && current->IsShow()) {
        current->Hide();
      }
    } else {
      Hide(window);
    }
  }

  if (live) {
    // The noted route covers Open alone; the scope has ended before Show runs.
    const engine::route::Scope opening(window_routes::NoteOpen(type_));
    live->Open(args_);
  }
  if (live && live->IsHide()) live->Show();

  // System windows, tutorials and the quit dialog stay out of the history.
  if (live && !IsKind(type_, UISystem::StaticType()) && !IsKind(type_, UITutorial::StaticType()) &&
      !IsNamed(type_, kEndGame) && type_ != s._curWindowType) {
    // Only a repeat of the current window is left out. With history [A, B] and B current, opening
    // B adds nothing, while opening A gives [A, B, A].
    s._openedWindowTypes.push_back(type_);
    // The action holds a ref, so it does nothing once the window is destroyed.
    s._openedWindowBacks.push_back([live](engine::AnyArgs a) {
      if (live) live->Back(std::move(a));
    });
    s._prevWindowType = s._curWindowType;
    s._curWindowType = type_;
  }

  // The flag must be free before the next request is served, since that request's routine waits
  // for it. Clearing held as well keeps Release from freeing the flag a second time, under the
  // next open.
  s._isComplete = true;
  gate.held = false;
  gate.Unmute();
  MyDebug::Log([&] {
    return std::string("UIManager.OpenWindowAsync >> END prev: ") + NameOf(s._prevWindowType) +
           " / cur: " + NameOf(s._curWindowType);
  });
  ServeOneWaitingLogged();
}

void UIManager::ServeOneWaitingLogged() {
  State& s = S();
  // front() below needs a non-empty queue. One request is served per call; an open started from it
  // comes back here at its own end.
  if (s._waitWindow.empty()) return;
  MyDebug::Log([&] {
    const WaitData& next = s._waitWindow.front();
    return std::string(next.isOpen ? "UIManager.OpenWindowAsync >> dequeue and call open window action :: "
                                   : "UIManager.OpenWindowAsync >> dequeue and call close window action :: ") +
           NameOf(next.type);
  });
  ServeOneWaiting();
}

// With history [A, b, c], A being the only panel, c, b and A are hidden in that order and the walk
// stops at A. The window about to open is skipped if it is among them.
void UIManager::Hide(UIWindow* next_) {
  State& s = S();
  int walked = 0;
  for (auto it = s._openedWindowTypes.rbegin(); it != s._openedWindowTypes.rend() && walked < kHistoryWalk;
       ++it, ++walked) {
    UIWindow* w = GetLoadedWindow(*it);
    if (w && w != next_ && w->IsShow()) w->Hide();
    if (IsPanelType(*it)) break;
  }
}

// Makes and registers the window without opening it: no history entry and no claim on _isComplete.
// It can therefore overlap an open of the same type, which the registration check in
// CreateFromTemplate has to handle.
engine::Routine UIManager::CreateWindowAsync(WindowType type_, engine::AnyArgs args_) {
  if (!type_ || GetLoadedWindow(type_)) co_return;
  engine::Ref<UIWindow> made;
  co_await CreateFromTemplate(type_, std::move(args_), true, made);
}

// Differs from CreateWindowAsync only in that a type registered during the load is not logged as
// an error.
engine::Routine UIManager::LoadWindowAsync(WindowType type_, engine::AnyArgs args_) {
  if (!type_ || GetLoadedWindow(type_)) co_return;
  engine::Ref<UIWindow> made;
  co_await CreateFromTemplate(type_, std::move(args_), false, made);
}

// Moves an open window to the end of the history instead of adding a second entry. A window not
// loaded or not in the history gets an ordinary open; the current one is opened again in place,
// with the history unchanged.
void UIManager::OpenPrevWindow(WindowType type_, engine::AnyArgs args_) {
  if (engine::OpenShapes::Refuses(type_, args_)) return;
  State& s = S();
  UIWindow* window = GetLoadedWindow(type_);
  if (!window || !HasOpenWindow(type_)) {
    OpenWindow(type_, std::move(args_));
    return;
  }
  engine::Ref<UIWindow> live(window);
  if (type_ == s._curWindowType) {
    const engine::route::Scope opening(window_routes::NoteOpen(type_));
    live->Open(args_);
    if (live && live->IsHide()) live->Show();
    return;
  }
  // The entries taken out: T's first entry and, for a panel, the popups over it.
  std::vector<size_t> taken;
  {
    // With history [A, P, x, y, Q], where P and Q are panels, reopening P takes positions 1, 2 and
    // 3 and stops at Q, leaving [A, Q, P] at the end. If P were a popup, only position 1 would be
    // taken.
    size_t i = 0;
    bool inRun = false;
    for (WindowType t : s._openedWindowTypes) {
      if (!inRun && t == type_) {
        inRun = true;
        taken.push_back(i);
        if (!IsPanelType(type_)) break;
      } else if (inRun) {
        if (IsPanelType(t)) break;
        taken.push_back(i);
      }
      ++i;
    }
  }
  // Closed in history order, then removed from the back so earlier positions stay valid.
  for (size_t pos : taken) {
    if (UIWindow* w = GetLoadedWindow(*std::next(s._openedWindowTypes.begin(), static_cast<std::ptrdiff_t>(pos)))) {
      // Hide may destroy the window, so Close goes through a ref that is tested again.
      engine::Ref<UIWindow> hold(w);
      if (w->IsShow()) w->Hide();
      if (hold) hold->Close(engine::AnyList{});
    }
  }
  for (auto pos = taken.rbegin(); pos != taken.rend(); ++pos) {
    s._openedWindowTypes.erase(std::next(s._openedWindowTypes.begin(), static_cast<std::ptrdiff_t>(*pos)));
    // Keeps the iterator in range should the back list be shorter than the type list.
    if (*pos < s._openedWindowBacks.size()) {
      s._openedWindowBacks.erase(std::next(s._openedWindowBacks.begin(), static_cast<std::ptrdiff_t>(*pos)));
    }
  }
  // The window's own entry was among those just closed, so it may be gone; nothing is appended
  // then.
  if (!live) return;
  {
    const engine::route::Scope opening(window_routes::NoteOpen(type_));
    live->Open(args_);
  }
  if (live && live->IsHide()) live->Show();
  if (!live) return;
  s._openedWindowTypes.push_back(type_);
  s._openedWindowBacks.push_back([live](engine::AnyArgs a) {
    if (live) live->Back(std::move(a));
  });
  s._prevWindowType = s._curWindowType;
  s._curWindowType = type_;
}

// ---- Closing and clearing.

void UIManager::CloseAllWindowType(WindowType kind_, bool isDestroy_) {
  if (!kind_) return;
  for (WindowType t : LoadedWindowTypes()) {
    // IsA takes in every class derived from kind_, while the first test leaves out a window of
    // exactly that class.
    if (t != kind_ && t->IsA(*kind_)) BaseUIManager::CloseWindow(isDestroy_, t, std::nullopt);
  }
}

void UIManager::DrainWaiting() {
  State& s = S();
  std::deque<WaitData> waiting;
  // Swapped out first: a close action that queues a new request then adds to the emptied member,
  // not to the deque being walked, whose iterators it would invalidate.
  waiting.swap(s._waitWindow);
  for (WaitData& w : waiting) {
    if (!w.isOpen && w.waitAction) w.waitAction();
  }
}

void UIManager::CloseWindowToHome(bool isDestroy_) {
  State& s = S();
  s._isClosingWindowToHome = true;
  DrainWaiting();
  // A copy, because closing windows changes the live history during the loop.
  const std::vector<WindowType> history = OpenedWindowTypes();
  bool hasRunMain = false;
  for (WindowType t : history) hasRunMain = hasRunMain || IsRunMain(t);
  if (history.size() >= 2 && hasRunMain) {
    // With [Base, RunMain, a, b], b and then a are closed and the loop stops at RunMain. Without a
    // run-main entry, nothing is closed.
    for (auto it = history.rbegin(); it != history.rend() && !IsRunMain(*it); ++it) {
      // The guild-battle HUD stays, with everything under it.
      if (Seams().IsGvGHUDOpened() && IsNamed(GetLastWindowType(), kGvGHUD)) continue;
      // The last window is read again on each pass, so popups above the HUD are still closed until
      // it is on top.
      BaseUIManager::CloseWindow(isDestroy_, *it, std::nullopt);
    }
  }
  s._isClosingWindowToHome = false;
  // Requests that arrived after the drain are still waiting, so one is served now that the closing
  // flag is down.
  ServeOneWaitingLogged();
}

void UIManager::DestroyWindows(WindowType exceptWindow_) {
  State& s = S();
  s._isClosingWindowToHome = true;
  DrainWaiting();
  for (WindowType t : OpenedWindowTypes()) {
    if (t == &UIPanel_BaseMain::StaticType() || t == exceptWindow_) continue;
    BaseUIManager::CloseWindow(false, t, std::nullopt);
  }

  const std::vector<WindowType> loaded = LoadedWindowTypes();
  int64_t sum = 0;
  for (WindowType t : loaded) {
    if (t == exceptWindow_) continue;
    if (UIWindow* w = GetLoadedWindow(t)) sum += w->OpenWindowCnt();
  }
  // Whole-number average of the open counts. With no exceptWindow_, counts 5, 2 and 1 give 8 / 3 =
  // 2: under the plain count rule the 5 stays and the 2 and 1 are destroyed, as a window must be
  // above the average to stay. The empty test avoids dividing by zero.
  const int64_t average = loaded.empty() ? 0 : sum / static_cast<int64_t>(loaded.size());

  std::vector<WindowType> victims;
  for (WindowType t : loaded) {
    if (t == exceptWindow_ || t == &UIPanel_BaseMain::StaticType() || IsNamed(t, kLoadingMain) ||
        IsNamed(t, kFloating) || IsNamed(t, kWaitForReceive) || IsNamed(t, kMessagePanel) || IsNamed(t, kReconnect)) {
      continue;
    }
    UIWindow* w = GetLoadedWindow(t);
    if (!w) continue;
    if (IsKind(t, UITutorial::StaticType())) {
      // Only the loading's clean-up keeps a window; there a tutorial under
      // way through the move stays.
      const auto* survivor = dynamic_cast<const ILoadingSurvivor*>(w);
      if (!exceptWindow_ || !survivor || !survivor->OutlivesLoading()) victims.push_back(t);
    } else if (IsNamed(t, kStartMain)) {
      victims.push_back(t);
    } else if (w->OpenWindowCnt() > average) {
      // Kept, but the next clear-out judges it from 1 and not from its old total.
      w->SetOpenWindowCnt(1);
    } else {
      victims.push_back(t);
    }
  }
  for (WindowType t : victims) {
    if (IsKind(t, UITutorial::StaticType())) {
      BaseUIManager::CloseWindow(true, t, std::nullopt);
    } else {
      DestroyWindow(t);
    }
  }
  s._isClosingWindowToHome = false;
  // Unlike CloseWindowToHome, requests queued during this clear-out are dropped, not served.
  s._waitWindow.clear();
}

// ---- Queries.

UIManager::UIWindow* UIManager::GetWindow(std::string_view className_) {
  // Walked in place: the HUD asks every hit, and nothing here changes the registry.
  for (const auto& entry : S()._loadedWindows) {
    if (IsNamed(entry.key, className_)) return entry.value.Get();
  }
  return nullptr;
}

bool UIManager::HasOpenWindow(WindowType type_) {
  for (WindowType t : S()._openedWindowTypes)
    if (t == type_) return true;
  return false;
}

bool UIManager::HasOpenWindow(std::string_view className_) {
  for (WindowType t : S()._openedWindowTypes)
    if (IsNamed(t, className_)) return true;
  return false;
}

UIManager::WindowType UIManager::GetLastWindowType() {
  return S()._openedWindowTypes.empty() ? nullptr : S()._openedWindowTypes.back();
}

bool UIManager::IsLastWindow(WindowType type_) {
  // An empty history gives false even for a null type_, unlike comparing with GetLastWindowType().
  return !S()._openedWindowTypes.empty() && S()._openedWindowTypes.back() == type_;
}

// Popups on top are passed over until a panel is met. Compare the result with 1: the -1 for no
// panel would also pass as true in a plain condition.
int UIManager::IsLastPanelWindow(WindowType type_) {
  int walked = 0;
  for (auto it = S()._openedWindowTypes.rbegin(); it != S()._openedWindowTypes.rend() && walked < kHistoryWalk;
       ++it, ++walked) {
    if (IsPanelType(*it)) return *it == type_ ? 1 : 0;
  }
  return -1;
}

// ---- Start-up.

engine::Routine UIManager::Initialize() {
  const bool isTool = UnderToolMode();
  engine::Ref<engine::GameObject> root;
  co_await AssetManager::CreateAssetAsync<engine::GameObject>(
      isTool ? "TOOL_UI" : "GAME_UI", [&root](engine::GameObject* go) { root = go; });
  if (root) {
    Arvelin::Extensions::RemoveCloneSuffix(root.Get());
    // A scene load would otherwise destroy the root together with the windows parented under it.
    engine::Object::DontDestroyOnLoad(root.Get());
    UIState& u = U();
    if (engine::Transform* windows = root->transform()->Find("UI_WINDOW")) {
      u._tmWindowRoot = windows;
      u._windowCanvasGroup = windows->gameObject()->GetComponent<engine::CanvasGroup>();
    }
    if (engine::Transform* cam = root->transform()->Find("UI_CAMERA/CAM_UIMain")) {
      u._camUIMain = cam->gameObject()->GetComponent<UICamera>();
      if (u._camUIMain) CameraManager::SetCamera(CameraManager::kUIMain, u._camUIMain.Get());
    }
  } else {
    MyDebug::LogError(std::string("UIManager: no UI root template ") + (isTool ? "TOOL_UI" : "GAME_UI"));
  }
  // Comes after the lookups above, because a window being made is parented to the window root and
  // given the main UI camera.
  co_await OpenWindowAsync<UIPanel_BaseMain>();
}

engine::Routine UIManager::PreCreateUIs() {
  // A class missing from the type registry is skipped without an error.
  if (const engine::TypeInfo* panel = engine::TypeRegistry::Find(kMessagePanel)) co_await CreateWindowAsync(panel, std::nullopt);
}

engine::Routine UIManager::PostCreateUIs() {
  for (std::string_view name : {kFloating, kWaitForReceive, kReconnect}) {
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find(name)) co_await CreateWindowAsync(type, std::nullopt);
  }
  engine::Routine marks = LoadQuestMarks();
  co_await marks;
}

// ---- The manager object's hooks.

void UIManager::Awake() {
  BaseUIManager::Awake();
  // While this is false, OpenWindow only queues and OpenWindowAsync keeps waiting, so it has to be
  // true before the first open.
  S()._isComplete = true;
  AttachSpriteHost(this);
  // Runs about ten times a second. Ticks are filtered out while the effect queue is stopped, which
  // pauses the queue without emptying it.
  _effectTick = rx::Interval(0.1f).Where([](const int64_t&) { return !IsStopedUIEffectEvent(); }).Subscribe(
      [](const int64_t&) { TickUIEffect(); });
}

void UIManager::Update() { UpdateBackButton(); }

void UIManager::OnDestroy() {
  DetachSpriteHost(this);
  // Ends the subscription made in Awake, so no tick runs on after the manager object is gone.
  _effectTick.Dispose();
  StopUpdateGCCollect();
  BaseUIManager::OnDestroy();
}

}  // namespace VORN
