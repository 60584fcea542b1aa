#include "arena_sim/AiLinkBuffGroupManager.h"

namespace AiArenaLib {

std::atomic<int32_t> AiLinkBuffGroupManager::m_staticId{0};

void AiLinkBuffGroupManager::initialize() {
  m_currId = 0;
  m_linkSkillList.Clear();
}

int32_t AiLinkBuffGroupManager::getNextId() {
  int32_t expected = 2147483647;
  m_staticId.compare_exchange_strong(expected, 1);
  m_currId = m_staticId.fetch_add(1) + 1;
  return m_currId;
}

int32_t AiLinkBuffGroupManager::createLinkBuffGroup(AiActor* actor) {
  const int32_t id = getNextId();
  if (m_linkSkillList.ContainsKey(id)) return 0;
  auto group = std::make_shared<stLinkBuffGroupInfo>();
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
  (*g)->actorList.Remove(actor);
  if ((*g)->actorList.Count() == 0) deleteLink(groupId);
}

void AiLinkBuffGroupManager::deleteLink(int32_t groupId) { m_linkSkillList.Remove(groupId); }

stLinkBuffGroupInfo* AiLinkBuffGroupManager::getLinkBuffGroupInfo(int32_t groupId) {
  auto* g = m_linkSkillList.Find(groupId);
  return g ? g->get() : nullptr;
}

}  // namespace AiArenaLib
