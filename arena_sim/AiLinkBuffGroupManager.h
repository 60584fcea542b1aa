#pragma once
// The battle's registry of link-buff groups. Group ids come from one counter
// shared by every registry of the process, reset where a round starts.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/HashSet.h"

namespace AiArenaLib {

class AiActor;

class stLinkBuffGroupInfo {
 public:
  int32_t linkBuffGroupId = 0;
  runtime::HashSet<AiActor*> actorList;
  void initialize() {
    linkBuffGroupId = 0;
    actorList.Clear();
  }
  void clearActor(AiActor* actor) { actorList.Remove(actor); }
};

class AiLinkBuffGroupManager {
 public:
  int32_t m_currId = 0;
  static std::atomic<int32_t> m_staticId;
  runtime::Dictionary<int32_t, std::shared_ptr<stLinkBuffGroupInfo>> m_linkSkillList;

  // Makes room for `groups` registered groups and as many spare group
  // records, so that forming and dissolving groups during a battle takes no
  // allocation until more groups than that live at once.
  void Reserve(int32_t groups);
  void initialize();
  int32_t getNextId();
  int32_t createLinkBuffGroup(AiActor* actor);
  void addActor(int32_t groupId, AiActor* actor);
  void addActor(stLinkBuffGroupInfo* group, AiActor* actor);
  void deleteActor(int32_t groupId, AiActor* actor);
  void deleteLink(int32_t groupId);
  stLinkBuffGroupInfo* getLinkBuffGroupInfo(int32_t groupId);
  // The shared counter back to 0: every round starts it afresh (ArenaRound),
  // so a round's group ids do not depend on what the process played before.
  static void ResetIds() { m_staticId = 0; }
  static void ResetIdsForTests() { ResetIds(); }

 private:
  // Records of unregistered groups, emptied, for the next group.
  std::vector<std::shared_ptr<stLinkBuffGroupInfo>> spare_;
};

}  // namespace AiArenaLib
