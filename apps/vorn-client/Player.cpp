#include "apps/vorn-client/Player.h"

#include "apps/vorn-client/DayRoad.h"
#include "apps/vorn-client/PressPhases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/HostStall.h"
#include "engine/GameObject.h"
#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/NavMeshAgent.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "presentation/camera/CMPawnCamera.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/sound/SoundManager.h"
#include "shell/CameraManager.h"
#include "shell/Consts.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/floating/UIEntry_FloatingNumbers.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "state/cInventoryData.h"
#include "state/cMonsterPawnData.h"
#include "state/NonItems.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "shell/MapScenes.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"
#include <iterator>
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
  Tap(widget.Get());
}

bool Shown(const Arvelin::UIWindow* window) { return window && window->IsShow(); }

// How far the leader goes from where auto hunting began to count as walking.
constexpr float kWalked = 0.5f;

// The field's stages in order; the portal's come between the reward and the end.
const char* const kFieldStages[] = {"world open", "team placed", "field panel", "music", "camera follows",
                                    "auto-hunt", "monster in sight", "walking", "casting", "hit",
                                    "floating numbers", "target HP", "monster dead", "reward"};
const char* const kPortalStages[] = {"portal walk", "loading window", "map moved", "team arrived", "hunt again",
                                     "second kill"};
constexpr int kFieldCount = static_cast<int>(std::size(kFieldStages));
constexpr int kPortalCount = static_cast<int>(std::size(kPortalStages));

int FieldStageCount(bool throughPortal) { return kFieldCount + (throughPortal ? kPortalCount : 0); }

const char* FieldStageName(int stage, bool throughPortal) {
  if (stage < kFieldCount) return kFieldStages[stage];
  if (throughPortal && stage < kFieldCount + kPortalCount) return kPortalStages[stage - kFieldCount];
  return "field done";
}

// The goods held: where an item the field drops lands.
int64_t Goods(VORN::DataManager& data) {
  int64_t total = 0;
  for (const auto& good : data.inventoryData().GetAllNonInvenItems())
    if (good) total += good->GetCount();
  return total;
}

}  // namespace

void Player::Reach(const std::string& stage, double now, const std::string& detail) {
  if (Reached(stage)) return;
  reached_.push_back(stage);
  stage_ = stage;
  // What the stage itself took, beside the clock: where a slow road spends its time.
  char line[112];
  std::snprintf(line, sizeof line, "vorn: stage %2d  %-16s %7.2f s (+%.2f s)", stages(), stage.c_str(), now,
                now - std::min(now, reachedAt_));
  reachedAt_ = now;
  // The detail is not cut: a stage's long account must still be read whole.
  Print(detail.empty() ? std::string(line) : std::string(line) + "  " + detail);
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

std::string SummaryLine(int stages, double seconds, long frames, double msPerFrame, const std::string& requests) {
  char line[160];
  std::snprintf(line, sizeof line, "vorn: summary: %d stages in %.2f s, %ld frames, engine time %.3f ms per frame",
                stages, seconds, frames, msPerFrame);
  return std::string(line) + "; " + EffectsMadeText() + (requests.empty() ? std::string() : "; requests: " + requests);
}

std::string EffectsMadeText() {
  const auto& record = VORN::FxFactory::MadeRecord();
  int64_t total = 0;
  std::string kinds;
  for (const auto& [kind, count] : record.madeByKind) {
    total += count;
    kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(count);
  }
  return "effects: " + std::to_string(total) + (kinds.empty() ? std::string() : " (" + kinds + ")");
}

std::string EffectsUnmadeText() {
  std::string names;
  for (const std::string& name : VORN::FxFactory::MadeRecord().unmade) names += (names.empty() ? "" : ", ") + name;
  return names;
}

std::string Player::Awaited() const {
  if (day_) return day_->Awaited();
  if (fieldStage_ >= 0) return FieldStageName(fieldStage_, options_.throughPortal);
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

Player::Player(Options options) : options_(std::move(options)) {}

Player::~Player() {
  if (listening_) {
    VORN::BarrackRoad::SetListener({});
    VORN::BarrackRoad::SetTap({});
  }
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
      if (options_.playDay) {
        day_ = std::make_unique<DayRoad>(
            [this](const std::string& stage, double now, const std::string& detail) { Reach(stage, now, detail); });
      } else if (options_.playField) {
        fieldStage_ = 0;
        fieldSince_ = now_;
        fieldStallSince_ = engine::HostStall::Now();
      } else {
        finished_ = true;
      }
      break;
  }
}

bool Player::LookAtIdAccountForms(VORN::Experimental::UIPopup_AuthProviderSelect& providers) {
  using namespace VORN::Experimental;
  if (!options_.lookAtIdAccountForms || sawIdForms_) return false;
  auto* registry = VORN::UIManager::GetWindow<UIPopup_VistoraRegistry>();
  auto* login = VORN::UIManager::GetWindow<UIPopup_VistoraLogin>();
  if (Shown(registry)) {
    sawIdRegistration_ = true;
    if (!Usable(registry->_btnClose)) return false;
    Press(registry->_btnClose);
  } else if (Shown(login)) {
    const auto& button = sawIdRegistration_ ? login->_btnClose : login->_btnRegistry;
    if (!Usable(button)) return false;
    sawIdForms_ = sawIdRegistration_;
    Press(button);
  } else {
    if (!Usable(providers._btnVistora)) return false;
    Press(providers._btnVistora);
  }
  return true;
}

bool Player::SignInWithIdAccount(VORN::Experimental::UIPopup_AuthProviderSelect* providers) {
  using namespace VORN::Experimental;
  if (options_.signIn != Options::SignIn::IdAccount) return false;
  auto* registry = VORN::UIManager::GetWindow<UIPopup_VistoraRegistry>();
  auto* login = VORN::UIManager::GetWindow<UIPopup_VistoraLogin>();
  // A registration leaves the ID form open, its ID the new user's, once the provider choice has gone.
  if (!providers && !Shown(login) && !Shown(registry)) return false;
  if (idSent_) return true;  // the answer is awaited
  if (Shown(registry)) {
    engine::Button* send = registry->_btnRegistry.Get();
    const std::string& password = options_.idPassword;
    if (!idConfirmTyped_) {
      // The confirmation typed but for its last letter first: the form must not take it yet.
      engine::UITestDriver::Type(registry->_inputId.Get(), options_.idAccount);
      engine::UITestDriver::Type(registry->_inputPassword.Get(), password);
      engine::UITestDriver::Type(registry->_inputConfirmPassword.Get(), password.substr(0, password.size() - 1));
      idConfirmTyped_ = true;
      return true;
    }
    if (registry->_inputConfirmPassword->text() != password) {
      if (send && send->IsInteractable()) Fail("the registration takes a confirmation unlike the password");
      engine::UITestDriver::Type(registry->_inputConfirmPassword.Get(), password.substr(password.size() - 1));
      return true;
    }
    if (!Usable(registry->_btnRegistry) || !send->IsInteractable()) return true;
    Reach("ID account registration", now_);
    idRegistered_ = true;
    Press(registry->_btnRegistry);
  } else if (Shown(login)) {
    if (options_.registerIdAccount && !idRegistered_) {
      if (Usable(login->_btnRegistry)) Press(login->_btnRegistry);
      return true;
    }
    if (login->_inputId->text().empty()) engine::UITestDriver::Type(login->_inputId.Get(), options_.idAccount);
    if (login->_inputPassword->text().empty()) engine::UITestDriver::Type(login->_inputPassword.Get(), options_.idPassword);
    if (!Usable(login->_btnLogIn)) return true;
    Reach("provider choice", now_, "ID account");
    idSent_ = true;
    Press(login->_btnLogIn);
  } else if (providers && Usable(providers->_btnVistora)) {
    Press(providers->_btnVistora);
  }
  return true;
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
  using SignIn = Options::SignIn;
  const SignIn kind = options_.signIn;
  const auto& button = kind == SignIn::Google     ? providers._btnGoogle
                       : kind == SignIn::Facebook ? providers._btnFacebook
                                                  : providers._btnGuest;
  const char* name = kind == SignIn::Google ? "Google" : kind == SignIn::Facebook ? "Facebook" : "guest";
  if (!Usable(button)) return Fail(std::string("the provider choice offers no ") + name + " sign-in");
  Reach("provider choice", now, name);
  Press(button);
}

void Player::OnScene(const std::string& scene) {
  if (scene == "GAME_00_Init") Reach("logos", 0);
}

void Player::OnMessage(const std::string& text, std::string_view key) {
  lastShown_ = text;
  if (options_.expected && options_.expected(text)) return;
  // The bag's slot warning is a notice a drop may raise, not a refusal.
  if (key == "ERRMSG_SHORTAGE_BAGSLOT") return;
  // Every other error message on this road reports a refusal or a fault,
  // unless the day's presses wait for an answer the server may refuse.
  if (key.find("ERR") == std::string_view::npos) return;
  if (key == "ERRMSG_NOT_CONNECTED" && day_ && day_->TakeLostReply()) return;
  if (day_ && day_->TakeRefusal(text)) return;
  Fail(text);
}

void Player::OnDialog(const std::string& contents, std::string_view key, std::function<void()> pressOk) {
  lastShown_ = contents;
  if (options_.expected && options_.expected(contents)) return;
  // Told by its key; a dialog made without one still shows an error's key
  // where its table has no text for it.
  if (key.find("ERR") != std::string_view::npos || contents.find("ERRMSG") != std::string::npos) {
    // The day's presses close a refusal's dialog as they go on.
    if (day_ && day_->TakeRefusal(contents)) return;
    return Fail(contents);
  }
  pendingOk_ = std::move(pressOk);
}

bool Player::NoteReconnectWindow(double now) {
  const bool window = Shown(VORN::UIManager::GetWindow<VORN::UISystem_Reconnect>());
  if (window && !lostConnection_) {
    lostConnection_ = true;
    char line[96];
    std::snprintf(line, sizeof line, "vorn: the game connection was lost at %.2f s: reconnecting", now);
    Print(line);
  }
  return window;
}

void Player::StepField(double now) {
  if (fieldStage_ >= FieldStageCount(options_.throughPortal)) {
    LetGoOfKeys();
    Reach("field done", now);
    finished_ = true;
    return;
  }
  // A lost game connection: while the reconnect window stands, or no game
  // connection is up, the reconnect's own time-out bounds the wait; the
  // start scene after it ends the run in the stage it was in.
  const bool window = NoteReconnectWindow(now);
  // The start mode still stands until the field world opens.
  if (fieldStage_ > 0 && Arvelin::BaseMode<VORN::GameMain>::IsCurrentMode<VORN::StartGameMode>())
    return Fail(lostConnection_ ? "the game connection was lost and the reconnect gave up: back to the start scene"
                                : "sent back to the start scene");
  if (fieldStage_ > 0 && (window || !VORN::NetworkManager::inst().isConnectToGameServer())) {
    fieldSince_ = now;
    fieldStallSince_ = engine::HostStall::Now();
    return;
  }
  lostConnection_ = false;
  // The world gets 15 s, each kill 30 s, every other stage 10 s. The reward
  // gets a kill's time too: a first kill that drops nothing leaves it to the
  // next one the hunt makes.
  const bool kill = fieldStage_ == 12 || fieldStage_ == 13 || fieldStage_ == kFieldCount + 5;
  const double limit = fieldStage_ == 0 ? 15.0 : kill ? 30.0 : 10.0;
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::DataManager* data = VORN::DataManager::inst();
  std::string why;  // what the stage still waits for
  std::string detail;  // what the stage's line shows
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
        // Through the input system, as a keyboard sends it: the hot keys
        // are actions of its maps.
        engine::input::InputScript().Key(engine::KeyCode::F, 0.05);
      }
      reached = data && data->UserAutoHunting().Value();
      if (VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>(); panel && !panel->_controlGroupUI) {
        why = "the F key found no control group on the field panel";
      } else {
        why = "the F key did not turn auto hunting on";
      }
      break;
    case 6: {  // a monster stands on the field
      const std::vector<VORN::BasePawn*> monsters = zone ? zone->MonsterPawns() : std::vector<VORN::BasePawn*>{};
      reached = !monsters.empty();
      if (reached) detail = std::to_string(monsters.size()) + " monsters";
      why = "no monster appeared on map " + std::to_string(data ? data->curMapIndex() : 0);
      break;
    }
    case 7: {  // the leader walks the mesh towards its prey
      VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
      const engine::NavMeshAgent* agent = leader ? leader->GetComponent<engine::NavMeshAgent>() : nullptr;
      const float walked = leader ? std::hypot(leader->transform()->position().x - huntFromX_,
                                               leader->transform()->position().z - huntFromZ_)
                                  : 0.0f;
      reached = agent && agent->isOnNavMesh() && walked >= kWalked;
      why = !leader ? "no leader" : !agent || !agent->isOnNavMesh() ? "the leader stands off the mesh"
                                                                    : "the leader did not walk";
      if (leader) {
        char at[96];
        std::snprintf(at, sizeof at, " (state %d at %.2f, %.2f)", static_cast<int>(leader->CurState()),
                      leader->transform()->position().x, leader->transform()->position().z);
        why += at;
      }
      break;
    }
    case 8: {  // the casting notice went and its echo started the attack
      auto* leader = zone ? dynamic_cast<VORN::CharacterPawn*>(zone->GetLeaderPawn()) : nullptr;
      // The echo starts the attack: its clip plays.
      const engine::Animator* animator = leader ? leader->Animator() : nullptr;
      reached = leader && (leader->CurState() == VORN::ePawnState::STATE_SKILL || leader->IsPlayingSkillAnimation() ||
                           (animator && animator->GetBool(VORN::Consts::ANIM_PARAM_HASH_ATTACK)));
      why = "the leader casts nothing";
      break;
    }
    case 9:  // the cast answered: a monster's HP fell in the client's state
      if (data) {
        for (const auto& [id, monster] : data->MonsterPawnDatas()) {
          if (monster && monster->Hp() < monster->HpMax()) {
            targetId_ = id;
            reached = true;
            detail = "monster " + std::to_string(id) + " at " + std::to_string(monster->Hp()) + " of " +
                     std::to_string(monster->HpMax());
            break;
          }
        }
      }
      why = "no monster's HP fell";
      break;
    case 10: {  // a damage number over the target
      const VORN::UISystem_Floating* floating = VORN::UISystem_Floating::Instance();
      // A number out of its pool over the target; one the layer drew and
      // pooled again within the frame still counts as drawn.
      for (VORN::UIEntry_FloatingInfo* entry : floating ? floating->AllEntries() : std::vector<VORN::UIEntry_FloatingInfo*>{})
        reached = reached || (dynamic_cast<VORN::UIEntry_FloatingDamageInfo*>(entry) &&
                              entry->holder != VORN::UIEntry_FloatingInfo::Holder::Pool &&
                              entry->GetTargetpawnId() == targetId_);
      reached = reached || (floating && floating->MadeDamageCount() > 0);
      why = !floating ? "no floating layer"
                      : "no damage number over monster " + std::to_string(targetId_) + " (" +
                            std::to_string(floating->MadeDamageCount()) + " made)";
      break;
    }
    case 11: {  // the target's HP as its entry would show it: fallen, or the target gone
      const auto* monster = data ? data->MonsterPawnDatas().Find(targetId_) : nullptr;
      reached = !monster || !*monster || (*monster)->Hp() < (*monster)->HpMax();
      if (reached && monster && *monster)
        detail = std::to_string((*monster)->Hp()) + " of " + std::to_string((*monster)->HpMax());
      why = "the HP of monster " + std::to_string(targetId_) + " did not fall";
      break;
    }
    case 12: {  // the target falls and leaves the field
      const auto* monster = data ? data->MonsterPawnDatas().Find(targetId_) : nullptr;
      const VORN::BasePawn* pawn = zone ? zone->FindPawnBase(targetId_) : nullptr;
      reached = (!monster || !*monster || (*monster)->Hp() <= 0) && (!pawn || pawn->IsDead());
      why = "monster " + std::to_string(targetId_) + " still stands";
      break;
    }
    case 13:  // a drop reaches the goods
      reached = data && Goods(*data) > goodsBefore_;
      why = "no item reached the goods";
      break;
    default:
      reached = StepPortal(now, why, detail);
      break;
  }
  if (reached) {
    if (fieldStage_ == 5) {
      goodsBefore_ = data ? Goods(*data) : 0;
      if (VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr) {
        huntFromX_ = leader->transform()->position().x;
        huntFromZ_ = leader->transform()->position().z;
      }
    }
    Reach(FieldStageName(fieldStage_, options_.throughPortal), now, detail);
    ++fieldStage_;
    fieldSince_ = now;
    fieldStallSince_ = engine::HostStall::Now();
    return;
  }
  if (now - fieldSince_ > limit) {
    char line[64];
    std::snprintf(line, sizeof line, " after %.0f s", limit);
    Fail(why + line + engine::HostStall::Note(fieldStallSince_));
  }
}

bool Player::SteerToward(float atX, float atZ, float goalX, float goalZ, float near) {
  const float dx = goalX - atX, dz = goalZ - atZ;
  const bool there = std::hypot(dx, dz) <= near;
  // Each look presses toward the goal and lets go of what points away.
  const std::pair<engine::KeyCode, bool> keys[] = {{engine::KeyCode::D, !there && dx > near * 0.5f},
                                                   {engine::KeyCode::A, !there && dx < -near * 0.5f},
                                                   {engine::KeyCode::W, !there && dz > near * 0.5f},
                                                   {engine::KeyCode::S, !there && dz < -near * 0.5f}};
  for (const auto& [key, down] : keys) {
    const auto held = std::find(heldKeys_.begin(), heldKeys_.end(), static_cast<int>(key));
    if (down == (held != heldKeys_.end())) continue;
    if (down) {
      engine::input::InputScript().KeyDown(key);
      heldKeys_.push_back(static_cast<int>(key));
    } else {
      engine::input::InputScript().KeyUp(key);
      heldKeys_.erase(held);
    }
  }
  return there;
}

void Player::LetGoOfKeys() {
  for (int key : heldKeys_) engine::input::InputScript().KeyUp(static_cast<engine::KeyCode>(key));
  heldKeys_.clear();
}

bool Player::StepPortal(double now, std::string& why, std::string& detail) {
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::DataManager* data = VORN::DataManager::inst();
  const int64_t map = data ? data->curMapIndex() : 0;
  const bool loading = Shown(VORN::UIManager::GetWindow<VORN::UIPanel_LoadingMain>());
  VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
  const bool autoOn = data && data->UserAutoHunting().Value();
  // The F key, pressed once a stage, toggles auto hunting.
  auto pressAuto = [&](bool& pressed) {
    if (pressed || now < nextPress_) return;
    pressed = true;
    nextPress_ = now + kPressGap;
    engine::input::InputScript().Key(engine::KeyCode::F, 0.05);
  };
  switch (fieldStage_ - kFieldCount) {
    case 0: {  // auto hunting off, the leader walks into the portal
      if (portalToMap_ == 0 && zone && leader) {
        // The portal shown nearest that leads to another map.
        float best = -1;
        const engine::Vector3 at = leader->transform()->position();
        for (const VORN::sMapPortalInfo& p : zone->MapPortalInfos()) {
          if (p.DestMapIndex == 0 || p.DestMapIndex == map) continue;
          const float d = std::hypot(p.Position.x - at.x, p.Position.z - at.z);
          if (best >= 0 && d >= best) continue;
          best = d;
          portalFromMap_ = map;
          portalToMap_ = p.DestMapIndex;
          portalX_ = p.Position.x;
          portalZ_ = p.Position.z;
          portalRadius_ = p.Radius;
          arrivalX_ = p.DestPosition.x;
          arrivalZ_ = p.DestPosition.z;
        }
      }
      if (portalToMap_ == 0) {
        why = "map " + std::to_string(map) + " shows no portal to another map";
        return false;
      }
      if (autoOn) {
        pressAuto(pressedAutoOff_);
        why = "the F key did not turn auto hunting off";
        return false;
      }
      if (!leader || map != portalFromMap_) {
        why = "no leader on map " + std::to_string(portalFromMap_);
        return loading;
      }
      const engine::Vector3 at = leader->transform()->position();
      SteerToward(at.x, at.z, portalX_, portalZ_, 0.4f);
      char line[128];
      std::snprintf(line, sizeof line, "the leader did not reach the portal at %.1f, %.1f (at %.2f, %.2f)", portalX_,
                    portalZ_, at.x, at.z);
      why = line;
      detail = "to map " + std::to_string(portalToMap_);
      return loading || std::hypot(portalX_ - at.x, portalZ_ - at.z) <= portalRadius_;
    }
    case 1:  // the portal's request taken: the loading window
      if (leader && map == portalFromMap_ && !loading) {
        const engine::Vector3 at = leader->transform()->position();
        SteerToward(at.x, at.z, portalX_, portalZ_, 0.4f);
      }
      if (loading) LetGoOfKeys();
      why = "no loading window after the portal";
      return loading;
    case 2:  // the other map's world stands
      LetGoOfKeys();
      why = "map " + std::to_string(portalToMap_) + " did not open (on map " + std::to_string(map) + ")";
      if (zone && map == portalToMap_ && !loading && !Arvelin::WorldControl::isLoadingWorld) {
        detail = "map " + std::to_string(map);
        return true;
      }
      return false;
    case 3: {  // the team at the portal's arrival
      int team = 0;
      for (int slot = 0; zone && slot < 3; ++slot) team += zone->UserSlotPawn(slot) ? 1 : 0;
      const float off = leader ? std::hypot(leader->transform()->position().x - arrivalX_,
                                            leader->transform()->position().z - arrivalZ_)
                               : -1.0f;
      char line[96];
      std::snprintf(line, sizeof line, "%d of 3 heroes placed, the leader %.2f from the arrival", team, off);
      why = line;
      if (team == 3 && leader && off <= 1.0f) {
        std::snprintf(line, sizeof line, "%.2f from the arrival", off);
        detail = line;
        return true;
      }
      return false;
    }
    case 4:  // the F key again
      if (!autoOn) pressAuto(pressedAutoAgain_);
      why = "the F key did not turn auto hunting on again";
      return autoOn;
    case 5: {  // a monster of this map falls
      if (secondTargetId_ == 0 && data) {
        for (const auto& [id, monster] : data->MonsterPawnDatas())
          if (monster && monster->Hp() < monster->HpMax()) secondTargetId_ = id;
      }
      if (secondTargetId_ == 0) {
        why = "no monster's HP fell on map " + std::to_string(map);
        return false;
      }
      const auto* monster = data ? data->MonsterPawnDatas().Find(secondTargetId_) : nullptr;
      const VORN::BasePawn* pawn = zone ? zone->FindPawnBase(secondTargetId_) : nullptr;
      why = "monster " + std::to_string(secondTargetId_) + " still stands";
      detail = "monster " + std::to_string(secondTargetId_);
      return (!monster || !*monster || (*monster)->Hp() <= 0) && (!pawn || pawn->IsDead());
    }
    default: return true;
  }
}

void Player::Step(double now) {
  if (finished_ || failed()) return;
  if (!PressMisses::Fault().empty()) return Fail(PressMisses::Fault());
  if (day_) {
    // A lost game connection: the day's presses wait while the client
    // reconnects, the stage's limit counted from its end; the reconnect's own
    // time-out bounds the wait, the start scene after it ends the run.
    const bool window = NoteReconnectWindow(now);
    const bool atStart = Arvelin::BaseMode<VORN::GameMain>::IsCurrentMode<VORN::StartGameMode>();
    if (lostConnection_ && atStart)
      return Fail("the game connection was lost and the reconnect gave up: back to the start scene");
    // In an instance the client gives a lost connection up at once, its
    // reconnect window never shown: only the sign-out may end the day there.
    if (atStart && day_->Awaited() != "options")
      return Fail("back to the start scene during the " + day_->Awaited() +
                  " stage: the game connection was lost where the client does not reconnect");
    if (window || (lostConnection_ && !VORN::NetworkManager::inst().isConnectToGameServer())) {
      day_->Hold(now);
      return;
    }
    if (lostConnection_) {
      lostConnection_ = false;
      char line[96];
      std::snprintf(line, sizeof line, "vorn: the game connection is back at %.2f s", now);
      Print(line);
      day_->Reconnected();
    }
    day_->Step(now);
    if (!day_->failure().empty()) return Fail(day_->failure());
    finished_ = day_->done();
    return;
  }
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
    if (now >= nextPress_ && SignInWithIdAccount(nullptr)) {
      nextPress_ = now + kPressGap;
      return;
    }
  } else if (!pressedProvider_ && now >= nextPress_) {
    if (LookAtIdAccountForms(*providers) || SignInWithIdAccount(providers)) {
      nextPress_ = now + kPressGap;
      return;
    }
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
    // The barrack's presses are the road's taps, their misses its own.
    VORN::BarrackRoad::SetTap([](engine::Component* widget) { return Tap(widget); });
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
