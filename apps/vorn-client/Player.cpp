#include "apps/vorn-client/Player.h"

#include <algorithm>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "framework/WorldControl.h"
#include "presentation/camera/CMPawnCamera.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/sound/SoundManager.h"
#include "shell/CameraManager.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "shell/MapScenes.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"
#include <iterator>
#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "startup/BarrackRoad.h"
#include "startup/SignInPopups.h"
#include "startup/StartMainConnect.h"
#include "startup/StartMainLogin.h"
#include "startup/UIPanel_StartMain.h"
#include "startup/UIPopup_Queue.h"
#include "startup/UIPopup_ServerSelect.h"
#include "state/DataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_WaitForReceive.h"
#include "framework/Mode.h"
#include "net/tcp/NetworkManager.h"
#include "shell/GameMain.h"
#include "shell/StartGameMode.h"

namespace vorn::client {

namespace {

// A press is given a few frames to take effect before the next one.
constexpr double kPressGap = 0.25;

template <class W>
bool Usable(const engine::Ref<W>& widget) {
  W* w = widget.Get();
  return w && w->gameObject()->activeInHierarchy();
}

template <class W>
void Press(const engine::Ref<W>& widget) {
  if (W* w = widget.Get()) engine::UITestDriver::Press(w->gameObject());
}

bool Shown(const Arvelin::UIWindow* window) { return window && window->IsShow(); }

}  // namespace

void Player::Reach(const std::string& stage, double now, const std::string& detail) {
  if (Reached(stage)) return;
  reached_.push_back(stage);
  stage_ = stage;
  char line[160];
  std::snprintf(line, sizeof line, "vorn: stage %2d  %-16s %7.2f s%s%s", stages(), stage.c_str(), now,
                detail.empty() ? "" : "  ", detail.c_str());
  Print(line);
}

void Player::Print(const std::string& line) const {
  if (options_.print) {
    options_.print(line);
    return;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

bool Player::Reached(const std::string& stage) const {
  return std::find(reached_.begin(), reached_.end(), stage) != reached_.end();
}

std::string Player::Awaited() const {
  static const char* const kField[] = {"world open", "team placed", "field panel", "music", "camera follows",
                                       "auto-hunt", "monster in sight"};
  if (fieldStage_ >= 0) return kField[std::min(fieldStage_, static_cast<int>(std::size(kField)) - 1)];
  // The stages every road passes, in order; the others may be skipped.
  static const char* const kRoad[] = {"logos", "patch check", "sign-in", "signed in", "title", "world chosen",
                                      "queue passed", "CheckAuth", "web token", "Connect", "BarrackInfo",
                                      "UIPanel_BarrackMain", "CharacterInit", "snapshot applied", "loading screen",
                                      "run scene requested"};
  for (const char* stage : kRoad) {
    if (!Reached(stage)) return stage;
  }
  return "the end";
}

void Player::Fail(const std::string& reason) {
  if (failed() || finished_) return;
  failure_ = "stage " + Awaited() + " (after " + stage_ + "): " + reason;
}

Player::~Player() {
  if (listening_) VORN::BarrackRoad::SetListener({});
}

void Player::OnBarrack(VORN::BarrackRoad::eStage stage) {
  using Barrack = VORN::BarrackRoad::eStage;
  switch (stage) {
    case Barrack::NONE: break;
    case Barrack::FamilyCreate: Reach("family creation", now_); break;
    case Barrack::StartTeam: Reach("first team", now_); break;
    case Barrack::BarrackMain:
      Reach("UIPanel_BarrackMain", now_);
      if (!options_.toField) finished_ = true;
      break;
    case Barrack::CharacterInitSent: Reach("CharacterInit", now_); break;
    case Barrack::CharacterInitRefused: Fail("CharacterInit refused"); break;
    case Barrack::CharacterInitLost: Fail("CharacterInit lost with the game connection: back to the start scene"); break;
    case Barrack::SnapshotApplied: Reach("snapshot applied", now_); break;
    case Barrack::LoadingScreen: Reach("loading screen", now_); break;
    case Barrack::RunSceneRequested:
      Reach("run scene requested", now_);
      if (options_.playField) {
        fieldStage_ = 0;
        fieldSince_ = now_;
      } else {
        finished_ = true;
      }
      break;
  }
}

void Player::OnProviderChoice(VORN::Experimental::UIPopup_AuthProviderSelect& providers, double now) {
  nextPress_ = now + kPressGap;
  pressedProvider_ = true;
  if (options_.signOutAtTitle && pressedAccount_ && !signedOut_) {
    // The account popup of a signed-in player.
    if (!Usable(providers._btnLogOut)) return Fail("the account popup offers no sign-out");
    signedOut_ = true;
    signedIn_ = false;
    pressedLogin_ = false;
    Press(providers._btnLogOut);
    return;
  }
  const bool google = options_.signIn == Options::SignIn::Google;
  const auto& button = google ? providers._btnGoogle : providers._btnGuest;
  if (!Usable(button)) return Fail(google ? "the provider choice offers no Google sign-in"
                                          : "the provider choice offers no guest sign-in");
  Reach("provider choice", now, google ? "Google" : "guest");
  Press(button);
}

void Player::OnScene(const std::string& scene) {
  if (scene == "GAME_00_Init") Reach("logos", 0);
}

void Player::OnMessage(const std::string& text) {
  lastShown_ = text;
  if (options_.expected && options_.expected(text)) return;
  // Every other message on this road reports a refusal or a fault.
  if (text.find("ERR") != std::string::npos || text.find("Error") != std::string::npos) Fail(text);
}

void Player::OnDialog(const std::string& contents, std::function<void()> pressOk) {
  lastShown_ = contents;
  if (options_.expected && options_.expected(contents)) return;
  if (contents.find("ERRMSG") != std::string::npos) return Fail(contents);
  pendingOk_ = std::move(pressOk);
}

void Player::StepField(double now) {
  static const char* const kStages[] = {"world open", "team placed", "field panel", "music", "camera follows",
                                        "auto-hunt"};
  constexpr int kCount = static_cast<int>(std::size(kStages));
  if (fieldStage_ >= kCount) {
    // The rest of the road (the monster in sight, the walk, the cast, the
    // hit and what follows) waits on screens this build does not have.
    Fail("the field's stages past auto-hunt are not built");
    return;
  }
  // A lost game connection: while the reconnect window stands, or no game
  // connection is up, the reconnect's own time-out bounds the wait; the
  // start scene after it ends the run in the stage it was in.
  const bool window = Shown(VORN::UIManager::GetWindow<VORN::UISystem_Reconnect>());
  if (window && !lostConnection_) {
    lostConnection_ = true;
    char line[96];
    std::snprintf(line, sizeof line, "vorn: the game connection was lost at %.2f s: reconnecting", now);
    Print(line);
  }
  // The start mode still stands until the field world opens.
  if (fieldStage_ > 0 && Arvelin::BaseMode<VORN::GameMain>::IsCurrentMode<VORN::StartGameMode>())
    return Fail(lostConnection_ ? "the game connection was lost and the reconnect gave up: back to the start scene"
                                : "sent back to the start scene");
  if (fieldStage_ > 0 && (window || !VORN::NetworkManager::inst().isConnectToGameServer())) {
    fieldSince_ = now;
    return;
  }
  lostConnection_ = false;
  const double limit = fieldStage_ == 0 ? 15.0 : 10.0;
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::DataManager* data = VORN::DataManager::inst();
  std::string why;  // what the stage still waits for
  bool reached = false;
  switch (fieldStage_) {
    case 0:  // the field world stands, its map loaded
      reached = zone && data && data->curMapIndex() != 0 && !Arvelin::WorldControl::isLoadingWorld &&
                !Shown(VORN::UIManager::GetWindow<VORN::UIPanel_LoadingMain>());
      why = "no field world stands";
      break;
    case 1: {  // the leader and its two mates in their slots
      int team = 0;
      for (int slot = 0; zone && slot < 3; ++slot) team += zone->UserSlotPawn(slot) ? 1 : 0;
      reached = team == 3 && zone->GetLeaderPawn();
      why = std::to_string(team) + " of 3 heroes placed";
      break;
    }
    case 2:
      reached = Shown(VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>());
      why = "UIPanel_RunMain is not shown";
      break;
    case 3: {  // the map's music asked for
      const auto map = data ? VORN::MapScenes::Find(data->curMapIndex()) : std::nullopt;
      const int64_t wanted = map ? map->soundIndex : 0;
      reached = wanted != 0 && VORN::SoundManager::prevSoundIndex() == wanted;
      why = wanted == 0 ? "the map has no music" : "music " + std::to_string(wanted) + " is not playing";
      break;
    }
    case 4: {  // the rig follows the leader, still after a second
      VORN::CMPawnCamera* cam = VORN::CameraManager::IsCamera(VORN::CameraManager::kWorldMain)
                                     ? VORN::CameraManager::camWorldMain()
                                     : nullptr;
      const bool follows = cam && zone && cam->TargetPawn() && static_cast<VORN::BasePawn*>(cam->TargetPawn()) == zone->GetLeaderPawn();
      if (!follows) followedSince_ = -1;
      else if (followedSince_ < 0) followedSince_ = now;
      reached = follows && now - followedSince_ >= 1.0;
      why = follows ? "the camera left the leader" : "the camera does not follow the leader";
      break;
    }
    case 5:  // the F key presses the control group's auto button
      if (!pressedAuto_ && now >= nextPress_) {
        pressedAuto_ = true;
        nextPress_ = now + kPressGap;
        engine::Input::PressKey(engine::KeyCode::F);
      }
      reached = data && data->UserAutoHunting().Value();
      if (VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>(); panel && !panel->_controlGroupUI) {
        why = "the F key found no control group on the field panel";
      } else {
        why = "the F key did not turn auto hunting on";
      }
      break;
    default: break;
  }
  if (reached) {
    Reach(kStages[fieldStage_], now);
    ++fieldStage_;
    fieldSince_ = now;
    return;
  }
  if (now - fieldSince_ > limit) {
    char line[64];
    std::snprintf(line, sizeof line, " after %.0f s", limit);
    Fail(why + line);
  }
}

void Player::Step(double now) {
  if (finished_ || failed()) return;
  if (fieldStage_ >= 0) return StepField(now);
  using VORN::UIManager;
  using Stage = VORN::UIPanel_StartMain::eUiType;

  // A question on screen: the download and the guest notice are agreed to.
  if (pendingOk_ && now >= nextPress_) {
    nextPress_ = now + kPressGap;
    auto press = std::move(pendingOk_);
    pendingOk_ = nullptr;
    press();
    return;
  }
  auto* providers = UIManager::GetWindow<VORN::Experimental::UIPopup_AuthProviderSelect>();
  if (!Shown(providers)) {
    pressedProvider_ = false;
  } else if (!pressedProvider_ && now >= nextPress_) {
    OnProviderChoice(*providers, now);
    return;
  }

  auto* start = UIManager::GetWindow<VORN::UIPanel_StartMain>();
  if (start && start->IsShow()) {
    switch (start->uiType()) {
      case Stage::PATCH_CHECK: Reach("patch check", now); break;
      case Stage::PATCH_IN_PROGRESS: Reach("patch download", now); break;
      case Stage::LOGIN:
        if (signedIn_) return Fail("sent back to the sign-in stage");
        Reach(signedOut_ ? "signed out" : "sign-in", now);
        if (!pressedLogin_ && !start->isBlockLogin() && Usable(start->_btn_StartLogin)) {
          pressedLogin_ = true;
          Press(start->_btn_StartLogin);
        }
        break;
      case Stage::TITLE: break;
      case Stage::NONE: break;
    }
    if (start->IsCompleteLogin() && !signedIn_) {
      signedIn_ = true;
      Reach("signed in", now, std::to_string(start->login()._worldQueueServerList.size()) + " worlds");
    }
    auto& road = start->connect();
    // Signing out: the title's account popup first, then nothing until signed in again.
    const bool signingOut = options_.signOutAtTitle && (!signedOut_ || !signedIn_);
    if (start->uiType() == Stage::TITLE && signingOut) {
      Reach("title", now);
      if (!signedOut_ && !pressedAccount_ && now >= nextPress_) {
        nextPress_ = now + kPressGap;
        if (!Usable(start->_btnAccount)) return Fail("the title offers no account button");
        pressedAccount_ = true;
        Reach("account", now);
        Press(start->_btnAccount);
      }
    } else if (start->uiType() == Stage::TITLE) {
      Reach("title", now);
      auto* list = UIManager::GetWindow<VORN::UIPopup_ServerSelect>();
      // Once a world is chosen the list is someone else's to use.
      if (Shown(list) && !pressedStart_) {
        if (now < nextPress_) return;
        nextPress_ = now + kPressGap;
        if (list->shownWorlds().empty()) return Fail("no world to choose in the world list");
        Reach("world list", now, std::to_string(list->shownWorlds().size()) + " recommended");
        // The first row: the best recommended world.
        auto* scroll = list->_scrollRectServerList.Get();
        std::vector<VORN::UISlot_ServerListItem*> rows;
        if (scroll) rows = scroll->GetComponentsInChildren<VORN::UISlot_ServerListItem>();
        const int32_t first = list->shownWorlds().front().WorldID;
        for (auto* row : rows) {
          if (row->_worldId == first) {
            Press(row->_btnServerListItem);
            return;
          }
        }
        list->ConnectToWorldServer(first);
        return;
      }
      if (!road.IsBlockTouchToStart() && !pressedStart_ && now >= nextPress_ && Usable(start->_btn_TouchScreen)) {
        nextPress_ = now + kPressGap;
        const auto& world = start->login()._worldQueueServerInfo;
        if (world) {
          pressedStart_ = true;
          Reach("world chosen", now, "world " + std::to_string(world->WorldID));
        }
        Press(start->_btn_TouchScreen);
      }
    }
    if (road.IsQueuePolling() && road.CurrentQueueNumber() != lastQueue_) {
      lastQueue_ = road.CurrentQueueNumber();
      char line[64];
      std::snprintf(line, sizeof line, "vorn: queue place %d at %.2f s", lastQueue_, now);
      Print(line);
      Reach("queue", now, "place " + std::to_string(lastQueue_));
    }
    if (road.WaitUntil_PassedWorldQueue()) Reach("queue passed", now);
    if (road.WaitUntil_CompleteCheckAuth()) Reach("CheckAuth", now);
    if (road.WaitUntil_RecvHttpToken()) Reach("web token", now);
    if (road.WaitUntil_CompleteConnect()) Reach("Connect", now);
  }
  auto* data = VORN::DataManager::inst();
  if (data && data->IsRecvBarrackInfo()) Reach("BarrackInfo", now);
  if (!listening_) {
    listening_ = true;
    VORN::BarrackRoad::SetListener([this](VORN::BarrackRoad::eStage stage) { OnBarrack(stage); });
  }
  now_ = now;
  using Barrack = VORN::BarrackRoad::eStage;
  if (options_.ownBarrack && now >= nextPress_) {
    if (VORN::BarrackRoad::Stage() == Barrack::FamilyCreate && !pressedCreateFamily_) {
      nextPress_ = now + kPressGap;
      pressedCreateFamily_ = VORN::BarrackRoad::CreateFamily(options_.familyName);
    } else if (VORN::BarrackRoad::Stage() == Barrack::StartTeam && !pickedTeam_) {
      nextPress_ = now + kPressGap;
      pickedTeam_ = VORN::BarrackRoad::PickFirstTeam();
    }
  }
  if (VORN::BarrackRoad::Stage() == Barrack::BarrackMain) {
    OnBarrack(VORN::BarrackRoad::eStage::BarrackMain);
    if (options_.toField && !pressedBarrackStart_ && now >= nextPress_) {
      nextPress_ = now + kPressGap;
      pressedBarrackStart_ = VORN::BarrackRoad::PressStart();
    }
  }
}

}  // namespace vorn::client
