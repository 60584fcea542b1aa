/*
 * Keeps the link-buff groups of a battle by id and recycles their records. A new group takes a
 * spare record if there is one; a dissolved group is emptied and goes back to the spares.
 */
#include "arena_sim/AiLinkBuffGroupManager.h"

namespace AiArenaLib {

std::atomic<int32_t> AiLinkBuffGroupManager::m_staticId{0};

namespace {

// Members a spare group makes room for: a team and its summons.
constexpr int32_t kGroupMembers = 8;

}  // namespace

void AiLinkBuffGroupManager::Reserve(int32_t groups) {
  // Only an empty table is replaced, since a new one would drop the registered groups.
  if (m_linkSkillList.Count() == 0) m_linkSkillList = decltype(m_linkSkillList)(groups);
  spare_.reserve(static_cast<size_t>(groups) + spare_.size());
  while (static_cast<int32_t>(spare_.size()) < groups) {
    auto g = std::make_shared<stLinkBuffGroupInfo>();
    g->actorList = runtime::HashSet<AiActor*>(kGroupMembers);
    spare_.push_back(std::move(g));
  }
}

void AiLinkBuffGroupManager::initialize() {
  m_currId = 0;
  // Each record moves to the spares before Clear removes the entries left behind.
  for (auto e : m_linkSkillList) {
    e.value->initialize();
    spare_.push_back(std::move(e.value));
  }
  m_linkSkillList.Clear();
}

// Counting from 0, the first id is 1, which leaves 0 free to mean that no group was made. At
// 2147483647 the counter goes back to 1, and the next id is 2.
int32_t AiLinkBuffGroupManager::getNextId() {
  int32_t expected = 2147483647;
  m_staticId.compare_exchange_strong(expected, 1);
  m_currId = m_staticId.fetch_add(1) + 1;
  return m_currId;
}

int32_t AiLinkBuffGroupManager::createLinkBuffGroup(AiActor* actor) {
  const int32_t id = getNextId();
  if (m_linkSkillList.ContainsKey(id)) return 0;
  std::shared_ptr<stLinkBuffGroupInfo> group;
  if (spare_.empty()) {
    group = std::make_shared<stLinkBuffGroupInfo>();
  } else {
    // An emptied set numbers its places afresh, as a new one does.
    group = std::move(spare_.back());
    spare_.pop_back();
  }
  group->linkBuffGroupId = id;
  m_linkSkillList.Add(id, group);
  group->actorList.Add(actor);
  return id;
}

void AiLinkBuffGroupManager::addActor(int32_t groupId, AiActor* actor) {
  if (!actor) return;
  if (auto* g = m_linkSkillList.Find(groupId)) (*g)->actorList.Add(actor);
}

void AiLinkBuffGroupManager::addActor(stLinkBuffGroupInfo* group, AiActor* actor) {
  if (group) group->actorList.Add(actor);
}

void AiLinkBuffGroupManager::deleteActor(int32_t groupId, AiActor* actor) {
  if (!actor) return;
  auto* g = m_linkSkillList.Find(groupId);
  if (!g) return;
  (*g)->clearActor(actor);
  // The group goes with its last member.
  if ((*g)->actorList.Count() == 0) deleteLink(groupId);
}

void AiLinkBuffGroupManager::deleteLink(int32_t groupId) {
  auto* g = m_linkSkillList.Find(groupId);
  if (!g) return;
  // The record is taken out first because removing the entry ends the use of g.
  std::shared_ptr<stLinkBuffGroupInfo> group = std::move(*g);
  m_linkSkillList.Remove(groupId);
  group->initialize();
  spare_.push_back(std::move(group));
}

stLinkBuffGroupInfo* AiLinkBuffGroupManager::getLinkBuffGroupInfo(int32_t groupId) {
  auto* g = m_linkSkillList.Find(groupId);
  return g ? g->get() : nullptr;
}

}  // namespace AiArenaLib
