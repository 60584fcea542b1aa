/*
 * Maps short class names to their type descriptions and factories, in one process-wide table that
 * registrars fill and lookups by name read. Each access to the table holds its mutex, and lookups
 * hand out plain pointers or copies, so nothing refers into the table once the lock is released.
 * Registering also notes the names claimed by two different descriptions.
 */
#include "engine/TypeInfo.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/RegistrationCensus.h"

namespace engine {
namespace {

struct TypeEntry {
  const TypeInfo* type;
  TypeRegistry::Factory factory;
};

// Looked up by a view without making a string: the HUD asks per hit.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

struct Registry {
  std::mutex mutex;
  // The transparent hash and std::equal_to<> are both needed for find to take a string_view.
  std::unordered_map<std::string, TypeEntry, NameHash, std::equal_to<>> byName;
  std::vector<std::string> clashes;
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
  // A name not seen before gets an entry with both pointers null, which is how the next test knows
  // a first registration.
  auto& entry = r.byName[type.name];
  if (entry.type && entry.type != &type &&
      std::find(r.clashes.begin(), r.clashes.end(), type.name) == r.clashes.end())
    r.clashes.emplace_back(type.name);
  entry.type = &type;
  // A later registration without a factory keeps the one already there; one with a factory
  // replaces it.
  if (factory || !entry.factory) entry.factory = factory;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second.type;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<const TypeInfo*> out;
  out.reserve(r.byName.size());
  for (const auto& [name, entry] : r.byName) out.push_back(entry.type);
  return out;
}

TypeRegistry::Factory TypeRegistry::FindFactory(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second.factory;
}

std::vector<std::string> registration::TypeNameClashes() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.clashes;
}

}  // namespace engine
