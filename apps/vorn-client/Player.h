#pragma once
// A player for a headless run: presses what a person would on the way from
// the logos to the barrack (OK on the download question and the guest
// notice, start-login, guest or Google, the world list's first row, the
// title touch; for a new account the family's name and the first team; on
// request a sign-out from the title's account popup first), prints each
// stage as it is reached, and ends the run at the barrack main screen, or on
// an error with the stage it failed in. No secret is printed: the lines name
// stages, worlds and queue places only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HostStall.h"
#include "startup/BarrackRoad.h"

namespace VORN::Experimental {
class UIPopup_AuthProviderSelect;
}

namespace vorn::client {

class DayRoad;

// The run's last line: stages, seconds, frames, the engine's time per frame
// and, where known, the requests each server saw ("login 4, game 31").
std::string SummaryLine(int stages, double seconds, long frames, double msPerFrame, const std::string& requests);
// The effects the run made from their templates, by kind ("effects: 12
// (FxEntry_Hit 9, FxEntry_Buff 3)"); and the names the run asked for that
// no template made, separated by ", " (empty: none).
std::string EffectsMadeText();
std::string EffectsUnmadeText();

class Player {
 public:
  struct Options {
    bool toField = false;  // press start at the barrack and go on to the field
    std::function<void(const std::string&)> print;  // each stage line; standard output when none
    std::string familyName = "Fennic";  // typed when the account has no family yet
    // False: the family creation and the first team are left to the caller.
    bool ownBarrack = true;
    // A message the caller provokes and awaits: not a failure of the run.
    std::function<bool(const std::string&)> expected;
    // What is pressed on the provider choice.
    // IdAccount: the ID account's form, typed with `idAccount` and
    // `idPassword`; with `registerIdAccount`, its registration first.
    enum class SignIn { Guest, Google, Facebook, IdAccount };
    SignIn signIn = SignIn::Guest;
    std::string idAccount = "fennic01", idPassword = "harrow-2027";
    bool registerIdAccount = false;
    // At the title, sign out once through the account popup, then sign in
    // again through the provider choice.
    bool signOutAtTitle = false;
    // On the provider choice, first the ID account's sign-in form and, from
    // it, its registration, each closed again, then the sign-in asked for.
    bool lookAtIdAccountForms = false;
    // Past the run scene: the field's stages as a player sees them, each in
    // its limit (the world 15 s, every other 10 s); the run ends at the
    // first stage that does not come, naming it and why.
    bool playField = false;
    // After the kill and its drop: auto hunting off, the leader walked into
    // the nearest portal that leads to another map, the team placed at its
    // arrival there, auto hunting on again and one monster of that map
    // killed, each stage in its limit (the kill 30 s, the others 10 s).
    bool throughPortal = false;
    // Past the run scene: the day's stages (DayRoad), each in its limit;
    // the run ends at "day done" or at the first stage that does not come.
    bool playDay = false;
  };
  explicit Player(Options options);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // One look at the screens per frame; `now` in seconds since the start.
  void Step(double now);
  void OnScene(const std::string& scene);
  // A message shown, with the string-table key of its text when it has one:
  // a key that names an error is a refusal or a fault, whatever its text.
  void OnMessage(const std::string& text, std::string_view key);
  // A question on screen, with the key of its contents when it has one,
  // and the press of its OK (or only) button.
  void OnDialog(const std::string& contents, std::string_view key, std::function<void()> pressOk);

  bool finished() const { return finished_; }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // The next stage every road passes that is not reached yet.
  std::string Awaited() const;
  // The stage last reached, and how many were.
  const std::string& stage() const { return stage_; }
  // The last dialog or message shown, for a run that ends by itself.
  const std::string& lastShown() const { return lastShown_; }
  int stages() const { return static_cast<int>(reached_.size()); }

 private:
  void Reach(const std::string& stage, double now, const std::string& detail = {});
  void Print(const std::string& line) const;
  void Fail(const std::string& reason);
  bool Reached(const std::string& stage) const;
  void OnBarrack(VORN::BarrackRoad::eStage stage);
  // A press on the ID account's forms while they are to be looked at; false
  // when there is none to give.
  bool LookAtIdAccountForms(VORN::Experimental::UIPopup_AuthProviderSelect& providers);
  // The ID account's forms, pressed and typed a look at a time; true while
  // they are what the player works on.
  bool SignInWithIdAccount(VORN::Experimental::UIPopup_AuthProviderSelect* providers);
  void OnProviderChoice(VORN::Experimental::UIPopup_AuthProviderSelect& providers, double now);
  // The reconnect window stands: the loss is printed once, when it first shows.
  bool NoteReconnectWindow(double now);
  void StepField(double now);
  // The portal's stages; true once the last is reached.
  bool StepPortal(double now, std::string& why, std::string& detail);
  // The walking keys held toward `goal` from `at`; true within `near` (let go then).
  bool SteerToward(float atX, float atZ, float goalX, float goalZ, float near);
  void LetGoOfKeys();

  Options options_;
  std::vector<std::string> reached_;
  std::string stage_ = "start";
  double reachedAt_ = 0;  // when the last stage was reached
  std::string failure_;
  std::string lastShown_;
  bool finished_ = false;
  bool signedIn_ = false;
  bool pressedLogin_ = false;
  bool pressedProvider_ = false;  // on the provider choice shown now
  // The ID account's forms: the registration seen, both seen and closed.
  bool sawIdRegistration_ = false, sawIdForms_ = false;
  bool idSent_ = false, idConfirmTyped_ = false, idRegistered_ = false;
  bool pressedAccount_ = false;
  bool signedOut_ = false;
  bool pressedStart_ = false;
  bool pressedBarrackStart_ = false;
  bool pressedCreateFamily_ = false;
  bool pickedTeam_ = false;
  bool listening_ = false;
  double now_ = 0;
  int lastQueue_ = 0;
  double nextPress_ = 0;
  // The field's stages: where the current one started, and what it saw.
  int fieldStage_ = -1;
  double fieldSince_ = 0;
  // The host's stall when the stage began: a limit names only its own.
  engine::HostStall::Mark fieldStallSince_;
  double followedSince_ = -1;
  bool pressedAuto_ = false;
  // The hunt as the player follows it: where auto hunting began, the
  // monster whose HP fell first, and the goods held before the hunt.
  float huntFromX_ = 0, huntFromZ_ = 0;
  int32_t targetId_ = 0;
  int64_t goodsBefore_ = 0;
  bool lostConnection_ = false;  // the reconnect window stood since the connection was last up
  // The portal walked into: its map, where it stands, its radius and the
  // arrival on the map it leads to; the walking keys held.
  int64_t portalFromMap_ = 0, portalToMap_ = 0;
  float portalX_ = 0, portalZ_ = 0, portalRadius_ = 0, arrivalX_ = 0, arrivalZ_ = 0;
  std::vector<int> heldKeys_;
  bool pressedAutoOff_ = false, pressedAutoAgain_ = false;
  int32_t secondTargetId_ = 0;
  std::function<void()> pendingOk_;
  std::unique_ptr<DayRoad> day_;
};

}  // namespace vorn::client
