/*
 * Saves tutorial progress with one request at a time within a session, where the newest words win.
 * Save replaces _latest and queues its callback; SendNow moves the queued callbacks to _sent and
 * calls the transport; OnResult then runs them, or puts them back and schedules a retry. Drop
 * clears this state and fails the callbacks still waiting.
 */
#include "ui/tutorial/TutorialProgress.h"

#include <algorithm>

#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/UpdateManager.h"

namespace VORN {

namespace {
constexpr const char* kRetryKey = "TutorialProgress.Retry";
}

std::shared_ptr<TutorialProgress> TutorialProgress::OverNetwork() {
  return std::make_shared<TutorialProgress>([](std::vector<int32_t> words, Done done) {
    NetworkManager::inst().SendHttp_TutorialSave(std::move(words), done,
                                                  [done](const auto&) { done(eNetResultType::FAIL); });
  });
}

namespace {
std::shared_ptr<TutorialProgress>& Slot() {
  static std::shared_ptr<TutorialProgress> installed;
  return installed;
}
}  // namespace

void TutorialProgress::Install(std::shared_ptr<TutorialProgress> progress) {
  Slot() = std::move(progress);
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const std::shared_ptr<TutorialProgress>& installed = Slot();
  dm->SetTutorialSaveSender(installed ? installed->Sender() : nullptr);
  std::function<void()> dropper;
  // DataManager gets weak pointers only, here and in Sender, so its hooks do not keep a replaced
  // instance alive.
  if (installed) dropper = [weak = std::weak_ptr<TutorialProgress>(installed)] {
    if (auto self = weak.lock()) self->Drop();
  };
  dm->SetTutorialSaveDropper(std::move(dropper));
}

std::shared_ptr<TutorialProgress> TutorialProgress::Installed() { return Slot(); }

DataManager::TutorialSaveSender TutorialProgress::Sender() {
  std::weak_ptr<TutorialProgress> weak = weak_from_this();
  return [weak](std::vector<int32_t> words, Done done) {
    if (auto self = weak.lock()) self->Save(std::move(words), std::move(done));
  };
}

void TutorialProgress::Save(std::vector<int32_t> words, Done done) {
  _latest = std::move(words);
  _pending = true;
  if (done) _waiting.push_back(std::move(done));
  // During a request or a retry wait the words are only stored. If B and C are saved while A is in
  // flight, C alone goes next, and its success answers both.
  if (!_inFlight && !_retryScheduled) SendNow();
}

void TutorialProgress::SendNow() {
  if (!_pending || _inFlight || !_transport) return;
  _pending = false;
  // Set before the transport is called, which may report its result at once.
  _inFlight = true;
  _sent = std::move(_waiting);
  _waiting.clear();
  std::weak_ptr<TutorialProgress> weak = weak_from_this();
  _transport(_latest, [weak, session = _session](eNetResultType result) {
    if (auto self = weak.lock(); self && self->_session == session) self->OnResult(result);
  });
}

void TutorialProgress::OnResult(eNetResultType result) {
  if (!_inFlight) return;
  _inFlight = false;
  if (result != eNetResultType::SUCCESS) {
    MyDebug::LogErrorFormat("RecvHttp_TutorialSave ({0}), again in {1} s",
                            {EnumNameeNetResultType(result), _retryDelay});
    // The words in flight are no newer than the latest: those go next.
    _waiting.insert(_waiting.begin(), std::make_move_iterator(_sent.begin()), std::make_move_iterator(_sent.end()));
    _sent.clear();
    _pending = true;
    ScheduleRetry();
    return;
  }
  _retryDelay = kFirstRetrySeconds;
  // Moved to a local first, since a callback may call Save and start a new request, which refills
  // _sent. SendNow below then returns at once because _inFlight is set.
  std::vector<Done> done = std::move(_sent);
  _sent.clear();
  for (Done& d : done)
    if (d) d(eNetResultType::SUCCESS);
  SendNow();
}

void TutorialProgress::ScheduleRetry() {
  _retryScheduled = true;
  const float delay = _retryDelay;
  // The wait doubles with each failure up to kMaxRetrySeconds; a success or Drop sets it back.
  _retryDelay = std::min(_retryDelay * 2.0f, kMaxRetrySeconds);
  std::weak_ptr<TutorialProgress> weak = weak_from_this();
  UpdateManager::OnDelayCall(std::string(kRetryKey), delay, [weak] {
    if (auto self = weak.lock()) {
      self->_retryScheduled = false;
      self->SendNow();
    }
  });
}

void TutorialProgress::Drop() {
  if (_retryScheduled) UpdateManager::CancelDelayCall(std::string(kRetryKey));
  const bool any = _pending || _inFlight || _retryScheduled;
  // A reply to a request sent before this carries the old number and is ignored.
  ++_session;
  _retryScheduled = false;
  _retryDelay = kFirstRetrySeconds;
  _pending = false;
  _inFlight = false;
  _latest.clear();
  std::vector<Done> dropped = std::move(_sent);
  _sent.clear();
  dropped.insert(dropped.end(), std::make_move_iterator(_waiting.begin()), std::make_move_iterator(_waiting.end()));
  _waiting.clear();
  if (any) MyDebug::Log("TutorialProgress.Drop() >> the signed-out account's unsaved tutorial progress is not sent");
  // Run last, when the state is already reset, so a callback may call Save again.
  for (Done& d : dropped)
    if (d) d(eNetResultType::FAIL);
}

void TutorialProgress::OnReconnected() {
  // Only brings a waiting retry forward; the delay is not reset.
  if (!_retryScheduled) return;
  UpdateManager::CancelDelayCall(std::string(kRetryKey));
  _retryScheduled = false;
  SendNow();
}

}  // namespace VORN
