/*
 * Pairs a manager with one replaceable backend: callers use the manager, which holds an
 * IAnalytics, and AnalyticsID is the implementation that names the events and sends them. The
 * manager repeats the interface's event methods, so a new milestone needs a method in both, an
 * override in AnalyticsID and a forwarding line. Initialize has to run first, because the backend
 * is null until then.
 */
#pragma once
// Player milestones for the install-attribution and app-analytics services:
// each event goes to both under one name with the same text parameters.
// Nothing reaches the game's servers.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Any.h"
#include "framework/ManagerShells.h"
#include "tables/TutorialSaveType.h"

namespace VORN {
using Types::eTutorialSaveType;
}

namespace VORN {

// One entry of the lists given to ResourceGet and ResourceCost. AnalyticsID ignores those lists,
// so these numbers reach neither service.
struct cAnalyticsResourceData {
  std::string itemIndex;
  int64_t changeNum = 0;
  int64_t afterNum = 0;
};

// The owner calls Init before the first event and Destroy at the end; destroying the object does
// not call Destroy by itself.
class IAnalytics {
 public:
  // Virtual because the manager deletes the backend through a pointer to this interface.
  virtual ~IAnalytics() = default;
  virtual void Init() = 0;
  virtual void LoginBefore() = 0;
  virtual void Login() = 0;
  virtual void LogOut() = 0;
  // Takes a pointer so that null can mean an event without parameters; the overload below takes a
  // reference and has no such case.
  virtual void CustomEvent(int32_t sendFlag, const std::string& eventName,
                           const std::map<std::string, std::string>* values) = 0;
  virtual void CustomEvent(int32_t sendFlag, const std::string& eventName,
                           const std::map<std::string, engine::Any>& values) = 0;
  virtual void DataUserSet(bool once, const std::map<std::string, engine::Any>& values) = 0;
  virtual void ResourceGet(const std::vector<cAnalyticsResourceData>& data) = 0;
  virtual void ResourceCost(const std::vector<cAnalyticsResourceData>& data) = 0;
  virtual void CreateFamily() = 0;
  virtual void FamilyLevelUp(int32_t level) = 0;
  virtual void CharacterSelect() = 0;
  virtual void TutorialComplete(eTutorialSaveType type) = 0;
  virtual void Destroy() = 0;
};

class AnalyticsManager final : public Arvelin::BaseAnalyticsManager {
  VORN_ENGINE_TYPE(AnalyticsManager, Arvelin::BaseAnalyticsManager)

 public:
  // Custom text-map events are sent only with this bit of the send flag.
  static constexpr int32_t SEND_FLAG_EVENT = 0x800;

  // Overrides with an empty body accept their event and send nothing, so a call to LogOut or
  // CharacterSelect succeeds without leaving a trace.
  class AnalyticsID final : public IAnalytics {
   public:
    void Init() override;
    void LoginBefore() override { Send("af_start_registration"); }
    void Login() override { Send("af_login"); }
    void LogOut() override {}
    void CustomEvent(int32_t sendFlag, const std::string& eventName,
                     const std::map<std::string, std::string>* values) override;
    // Does nothing whatever the flag, even with SEND_FLAG_EVENT set: only the text-map overload
    // sends.
    void CustomEvent(int32_t, const std::string&, const std::map<std::string, engine::Any>&) override {}
    void DataUserSet(bool, const std::map<std::string, engine::Any>&) override {}
    void ResourceGet(const std::vector<cAnalyticsResourceData>&) override {}
    void ResourceCost(const std::vector<cAnalyticsResourceData>&) override {}
    void CreateFamily() override { Send("character_creation"); }
    void FamilyLevelUp(int32_t level) override;
    void CharacterSelect() override {}
    void TutorialComplete(eTutorialSaveType type) override;
    void Destroy() override;

   private:
    // Clears the reused parameters, adds the given ones, sends to both services.
    void Send(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters = {});

    // Scratch space for Send, holding the last event until the next one. The map goes to
    // attribution with one value per key; the list goes to app analytics in the order given.
    std::map<std::string, std::string> eventValues;
    std::vector<std::pair<std::string, std::string>> _parameters;
  };

  static AnalyticsManager* inst();

  engine::Routine Initialize() override;
  void Terminate() override {}

  void LoginBefore();
  void Login();
  void LogOut();
  void CustomEvent(int32_t sendFlag, const std::string& eventName, const std::map<std::string, std::string>* values);
  void CustomEvent(int32_t sendFlag, const std::string& eventName, const std::map<std::string, engine::Any>& values);
  void DataUserSet(bool once, const std::map<std::string, engine::Any>& values);
  void ResourceGet(const std::vector<cAnalyticsResourceData>& data);
  void ResourceCost(const std::vector<cAnalyticsResourceData>& data);
  void CreateFamily();
  void FamilyLevelUp(int32_t level);
  void CharacterSelect();
  void TutorialComplete(eTutorialSaveType type);

  // Owned here and null until Initialize has run, so code that uses this public field directly
  // must check it, as the forwarding methods do.
  std::unique_ptr<IAnalytics> analytics;

 protected:
  void OnDestroy() override;
};

}  // namespace VORN
