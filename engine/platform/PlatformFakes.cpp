/*
 * Plays the outside services from scripts: a task call takes the front outcome off its queue, logs
 * its arguments with that outcome's status, and posts the answer through MainThread. Calls without
 * an answer only log, and some also keep what they were given for a test to look at. Push messages
 * go the other way: a test emits one, and a posted job hands it to the stored handler.
 */
#include "engine/platform/PlatformFakes.h"

#include <algorithm>

#include "engine/MainThread.h"

namespace engine {
namespace {

// An empty queue gives a default TaskResult, whose status is Null. With one outcome queued, the
// first call gets it and the second gets Null.
template <class T>
TaskResult<T> Next(std::deque<TaskResult<T>>& script) {
  if (script.empty()) return {};
  TaskResult<T> next = std::move(script.front());
  script.pop_front();
  return next;
}

// With no callback nothing is posted, though the caller has already used up its scripted outcome.
// The lambda is mutable because it moves the result out, so the job can deliver it only once.
template <class T>
void AnswerNextFrame(std::function<void(TaskResult<T>)> done, TaskResult<T> result) {
  if (!done) return;
  MainThread::Post([done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
}

const char* StatusName(TaskStatus status) {
  switch (status) {
    case TaskStatus::Null: return "Null";
    case TaskStatus::Canceled: return "Canceled";
    case TaskStatus::Faulted: return "Faulted";
    case TaskStatus::Ok: return "Ok";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

}  // namespace

std::vector<std::string> FakeCallLog::Names() const {
  std::vector<std::string> names;
  for (const auto& c : calls_) names.push_back(c.name);
  return names;
}

size_t FakeCallLog::Count(const std::string& name) const {
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const FakeCall& c) { return c.name == name; }));
}

void FakeCallLog::Record(std::string name, std::vector<std::string> args) {
  calls_.push_back({std::move(name), std::move(args)});
}

void GoogleSignInFake::Configure(const GoogleSignInConfiguration& c) {
  configuration = c;
  // The log gets the client id alone; the flags are read from the kept copy.
  Record("Configure", {c.webClientId});
}

void GoogleSignInFake::SignIn(std::function<void(TaskResult<GoogleUser>)> done) {
  auto result = Next(signIns);
  Record("SignIn", {StatusName(result.status)});
  AnswerNextFrame(std::move(done), std::move(result));
}

void GoogleSignInFake::SignOut() { Record("SignOut"); }

void CloudAuthFake::SignInWithProvider(const FederatedProviderData& provider,
                                       std::function<void(TaskResult<CloudUser>)> done) {
  lastProvider = provider;
  auto result = Next(providerSignIns);
  Record("SignInWithProvider", {provider.providerId, StatusName(result.status)});
  AnswerNextFrame(std::move(done), std::move(result));
}

void CloudAuthFake::GetIdToken(bool forceRefresh, std::function<void(TaskResult<std::string>)> done) {
  auto result = Next(idTokens);
  // forceRefresh shows only in the log; the same queue supplies the token either way.
  Record("GetIdToken", {forceRefresh ? "refresh" : "cached", StatusName(result.status)});
  AnswerNextFrame(std::move(done), std::move(result));
}

void CloudAuthFake::SignInWithCustomToken(const std::string& token, std::function<void(TaskResult<CloudUser>)> done) {
  auto result = Next(customTokenSignIns);
  Record("SignInWithCustomToken", {token, StatusName(result.status)});
  AnswerNextFrame(std::move(done), std::move(result));
}

void CloudAuthFake::SignOut() { Record("SignOut"); }

void AttributionFake::Init(const std::string& devKey, const std::string& appId) { Record("Init", {devKey, appId}); }
void AttributionFake::Start() { Record("Start"); }
void AttributionFake::SetCurrencyCode(const std::string& code) { Record("SetCurrencyCode", {code}); }

void AttributionFake::SendEvent(const std::string& name, const EventValues& values) {
  Record("SendEvent", {name});
  // The log holds only the name, so the values have to be read from here.
  events.push_back({name, values});
}

void AttributionFake::SetRequestResponseListener(std::function<void(int32_t)> l) {
  // Tested before the move below, which leaves the parameter in an unspecified state. An empty
  // listener is logged as a removal.
  Record(l ? "SetRequestResponseListener" : "RemoveRequestResponseListener");
  listener = std::move(l);
}

void AppAnalyticsFake::LogEvent(const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& parameters) {
  Record("LogEvent", {name});
  events.push_back({name, parameters});
}

void PushMessagingFake::SetTokenReceived(std::function<void(const std::string&)> handler) {
  Record("SetTokenReceived");
  onToken_ = std::move(handler);
}

void PushMessagingFake::SetMessageReceived(std::function<void(const PushMessage&)> handler) {
  Record("SetMessageReceived");
  onMessage_ = std::move(handler);
}

void PushMessagingFake::SetTokenRegistrationOnInitEnabled(bool enabled) {
  Record("SetTokenRegistrationOnInitEnabled", {enabled ? "true" : "false"});
}

void PushMessagingFake::EmitToken(std::string token) {
  // The job holds a plain pointer to this fake, which must still exist when it runs. A token that
  // finds no handler by then is dropped, not kept for a later one.
  MainThread::Post([this, token = std::move(token)] {
    if (onToken_) onToken_(token);
  });
}

void PushMessagingFake::EmitMessage(PushMessage message) {
  MainThread::Post([this, message = std::move(message)] {
    if (onMessage_) onMessage_(message);
  });
}

void LocalNotificationsFake::Initialize(int32_t presentationOptions, const std::string& channelId,
                                        const std::string& channelName, const std::string& channelDescription) {
  Record("Initialize", {std::to_string(presentationOptions), channelId, channelName, channelDescription});
}

void LocalNotificationsFake::RequestPermission(std::function<void(bool)> answer) {
  bool granted = true;
  // An answer is used up even when no callback is given. With a single false queued, the first
  // request is denied and the second granted.
  if (!permissionAnswers.empty()) {
    granted = permissionAnswers.front();
    permissionAnswers.pop_front();
  }
  Record("RequestPermission");
  if (answer) MainThread::Post([answer = std::move(answer), granted] { answer(granted); });
}

void LocalNotificationsFake::Schedule(const LocalNotification& n) {
  Record("Schedule", {n.title, std::to_string(n.fireTimeUnixSeconds), n.channelId});
  scheduled.push_back(n);
}

void LocalNotificationsFake::CancelAll() {
  Record("CancelAll");
  // Only the pending list is emptied; earlier Schedule entries stay in the log.
  scheduled.clear();
}

}  // namespace engine
