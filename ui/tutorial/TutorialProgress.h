#pragma once
// The family's tutorial flags on their way to the web API. Each save sends
// the whole word list, as the server expects; one save is in flight at a
// time, so the server never applies an older list after a newer one;
// changes made meanwhile ride on the next save with the latest words; a
// failed save is sent again after a growing pause, and at once when the game
// connection comes back.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "state/DataManager.h"

namespace VORN {

class TutorialProgress : public std::enable_shared_from_this<TutorialProgress> {
 public:
  using Done = std::function<void(eNetResultType)>;
  using Transport = std::function<void(std::vector<int32_t>, Done)>;
  static constexpr float kFirstRetrySeconds = 1.0f;
  static constexpr float kMaxRetrySeconds = 60.0f;

  explicit TutorialProgress(Transport transport) : _transport(std::move(transport)) {}
  // The web API's transport through the network manager.
  static std::shared_ptr<TutorialProgress> OverNetwork();

  // The client's own: DataManager sends its flags through it.
  static void Install(std::shared_ptr<TutorialProgress> progress);
  static std::shared_ptr<TutorialProgress> Installed();

  // What DataManager sends its flags through.
  DataManager::TutorialSaveSender Sender();
  void Save(std::vector<int32_t> words, Done done);
  void OnReconnected();
  // At sign-out: nothing waiting or in flight goes, or is retried, under the
  // next sign-in's token; each waiting completion hears a failure.
  void Drop();

  bool InFlight() const { return _inFlight; }
  bool HasPending() const { return _pending; }
  bool IsRetryScheduled() const { return _retryScheduled; }
  float NextRetrySeconds() const { return _retryDelay; }

 private:
  void SendNow();
  void OnResult(eNetResultType result);
  void ScheduleRetry();

  Transport _transport;
  std::vector<int32_t> _latest;
  bool _pending = false;
  bool _inFlight = false;
  bool _retryScheduled = false;
  float _retryDelay = kFirstRetrySeconds;
  uint32_t _session = 0;  // a save's answer counts only in the session it went in
  std::vector<Done> _waiting;  // completions of the changes not yet sent
  std::vector<Done> _sent;     // completions riding on the save in flight
};

}  // namespace VORN
