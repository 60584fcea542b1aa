#include "engine/TypeInfo.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

struct Entry {
  const TypeInfo* type;
  TypeRegistry::Factory factory;
};

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, Entry> byName;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();  // used from static initialisers
  return *registry;
}

}  // namespace

std::vector<const TypeInfo*> TypeInfo::Chain() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->parent) chain.push_back(t);
  return chain;
}

void TypeRegistry::Register(const TypeInfo& type, Factory factory) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto& entry = r.byName[type.name];
  entry.type = &type;
  if (factory || !entry.factory) entry.factory = factory;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : it->second.type;
}

TypeRegistry::Factory TypeRegistry::FindFactory(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : it->second.factory;
}

}  // namespace engine
