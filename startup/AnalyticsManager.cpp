/*
 * Turns the manager's player events into calls on the attribution and app-analytics services
 * reached through PlatformServices. Initialize creates the AnalyticsID and starts attribution; the
 * forwarding methods do nothing until that object exists. Events that AnalyticsID reports end in
 * Send, which hands both services the same values, each in its own container form. Either service
 * may be absent and is then skipped without affecting the other.
 */
#include "startup/AnalyticsManager.h"

#include "engine/Log.h"
#include "engine/platform/PlatformServices.h"
#include "startup/SignInSettings.h"

namespace VORN {

// Only attribution is set up here. The listener goes in before Init and Start, so a response to
// the first request finds it in place.
void AnalyticsManager::AnalyticsID::Init() {
  auto* attribution = engine::PlatformServices::Attribution();
  if (!attribution) return;
  attribution->SetRequestResponseListener(
      [](int32_t status) { engine::Log::Info("AppsFlyer request response: " + std::to_string(status)); });
  const auto& settings = SignInSettings::Current();
  attribution->Init(settings.attributionDevKey, "");
  attribution->Start();
  attribution->SetCurrencyCode(settings.attributionCurrencyCode);
}

void AnalyticsManager::AnalyticsID::Destroy() {
  if (auto* attribution = engine::PlatformServices::Attribution()) attribution->SetRequestResponseListener(nullptr);
}

// Both containers are members reused between events, so calls must not overlap, and without the
// clearing an event would carry the previous one's values. With a repeated key the map keeps the
// last value while the list keeps every pair.
void AnalyticsManager::AnalyticsID::Send(const std::string& name,
                                         const std::vector<std::pair<std::string, std::string>>& parameters) {
  eventValues.clear();
  _parameters.clear();
  for (const auto& [key, value] : parameters) {
    eventValues[key] = value;
    _parameters.emplace_back(key, value);
  }
  if (auto* attribution = engine::PlatformServices::Attribution()) attribution->SendEvent(name, eventValues);
  if (auto* analytics = engine::PlatformServices::AppAnalytics()) analytics->LogEvent(name, _parameters);
}

// A flag of 0x801 contains the 0x800 bit and is sent; 0x400 is dropped. Null values still send the
// event, just without parameters.
void AnalyticsManager::AnalyticsID::CustomEvent(int32_t sendFlag, const std::string& eventName,
                                                const std::map<std::string, std::string>* values) {
  if ((sendFlag & SEND_FLAG_EVENT) == 0) return;
  std::vector<std::pair<std::string, std::string>> parameters;
  if (values) parameters.assign(values->begin(), values->end());
  Send(eventName, parameters);
}

void AnalyticsManager::AnalyticsID::FamilyLevelUp(int32_t level) {
  Send("af_level_achieved", {{"level", std::to_string(level)}});
}

// Other tutorial steps return without an event, which also keeps the null number from being made
// into a string.
void AnalyticsManager::AnalyticsID::TutorialComplete(eTutorialSaveType type) {
  const char* number = nullptr;
  switch (type) {
    case eTutorialSaveType::Start_1st: number = "1st"; break;
    case eTutorialSaveType::Start_2nd: number = "2nd"; break;
    case eTutorialSaveType::Start_3th: number = "3th"; break;
    default: return;
  }
  Send("af_tutorial_completion", {{"Number", number}});
}

// Null when there is no singleton or it is of another class, so callers have to test the result.
AnalyticsManager* AnalyticsManager::inst() {
  return dynamic_cast<AnalyticsManager*>(Arvelin::BaseAnalyticsManager::inst());
}

// Nothing is awaited; co_return is what makes this a coroutine. Events arriving before it has run
// are lost, not queued.
engine::Routine AnalyticsManager::Initialize() {
  analytics = std::make_unique<AnalyticsID>();
  analytics->Init();
  co_return;
}

// The listener is taken off before the base class does its own clean-up.
void AnalyticsManager::OnDestroy() {
  if (analytics) analytics->Destroy();
  BaseAnalyticsManager::OnDestroy();
}

// Expands to a bare if with no else, so use it only as a whole statement, as the methods below do.
#define VORN_FORWARD(call) \
  if (analytics) analytics->call
void AnalyticsManager::LoginBefore() { VORN_FORWARD(LoginBefore()); }
void AnalyticsManager::Login() { VORN_FORWARD(Login()); }
void AnalyticsManager::LogOut() { VORN_FORWARD(LogOut()); }
void AnalyticsManager::CustomEvent(int32_t f, const std::string& n, const std::map<std::string, std::string>* v) {
  VORN_FORWARD(CustomEvent(f, n, v));
}
void AnalyticsManager::CustomEvent(int32_t f, const std::string& n, const std::map<std::string, engine::Any>& v) {
  VORN_FORWARD(CustomEvent(f, n, v));
}
void AnalyticsManager::DataUserSet(bool once, const std::map<std::string, engine::Any>& v) {
  VORN_FORWARD(DataUserSet(once, v));
}
void AnalyticsManager::ResourceGet(const std::vector<cAnalyticsResourceData>& d) { VORN_FORWARD(ResourceGet(d)); }
void AnalyticsManager::ResourceCost(const std::vector<cAnalyticsResourceData>& d) { VORN_FORWARD(ResourceCost(d)); }
void AnalyticsManager::CreateFamily() { VORN_FORWARD(CreateFamily()); }
void AnalyticsManager::FamilyLevelUp(int32_t level) { VORN_FORWARD(FamilyLevelUp(level)); }
void AnalyticsManager::CharacterSelect() { VORN_FORWARD(CharacterSelect()); }
void AnalyticsManager::TutorialComplete(eTutorialSaveType type) { VORN_FORWARD(TutorialComplete(type)); }
#undef VORN_FORWARD

}  // namespace VORN
