#include "engine/ui/Templates.h"

#include <map>
#include <set>
#include <unordered_map>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Transform.h"

namespace engine {

namespace {

using Overrides = std::map<std::string, std::map<std::string, Any, std::less<>>, std::less<>>;

Overrides& O() {
  static Overrides* overrides = [] {
    auto* o = new Overrides();
    Engine::AddResetHook([o] { o->clear(); });
    return o;
  }();
  return *overrides;
}

}  // namespace

TemplateContext::TemplateContext(std::string key, GameObject& root) : key_(std::move(key)), root_(&root) {
  EnsureRectTransform(root_);
}

const Any* TemplateContext::FindOverride(std::string_view field) const {
  auto& o = O();
  auto it = o.find(key_);
  if (it == o.end()) return nullptr;
  auto f = it->second.find(field);
  return f == it->second.end() ? nullptr : &f->second;
}

GameObject* TemplateContext::Child(std::string_view path) {
  GameObject* at = root_;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) {
      Transform* found = at->transform()->Find(part);
      if (found && found->parent() == at->transform()) {
        at = found->gameObject();
      } else {
        GameObject* child = GameObject::Create(std::string(part));
        child->transform()->SetParent(at->transform(), false);
        EnsureRectTransform(child);
        at = child;
      }
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return at;
}

namespace {
std::map<std::string, TemplateCensus::Check, std::less<>>& CensusChecks();
}  // namespace

void Templates::Register(std::string key, Builder builder) {
  // A default template has put its own check first.
  CensusChecks().try_emplace(key, [](GameObject& copy) { return TemplateCensus::MissingParts(copy); });
  std::string templateKey = key;
  AssetCatalogue::RegisterTemplate(std::move(key), [templateKey, builder = std::move(builder)](GameObject& root) {
    TemplateContext context(templateKey, root);
    builder(context);
  });
}

namespace {
std::map<std::string, TemplateCensus::Check, std::less<>>& CensusChecks() {
  static auto* checks = new std::map<std::string, TemplateCensus::Check, std::less<>>();
  return *checks;
}
}  // namespace

void TemplateCensus::Register(std::string key, Check check) { CensusChecks()[std::move(key)] = std::move(check); }

std::vector<std::pair<std::string, TemplateCensus::Check>> TemplateCensus::All() {
  return {CensusChecks().begin(), CensusChecks().end()};
}

namespace {
struct PartsDeclaration {
  TemplateCensus::PartsCheck missing;
  TemplateCensus::OptionalParts optional;
};
std::unordered_map<const TypeInfo*, PartsDeclaration>& PartsChecks() {
  static auto* checks = new std::unordered_map<const TypeInfo*, PartsDeclaration>();
  return *checks;
}

// The path of `go` from `root`: "" for the root itself.
std::string PathFrom(const GameObject& root, const GameObject& go) {
  std::string path;
  for (const Transform* at = go.transform(); at && at != root.transform(); at = at->parent())
    path = path.empty() ? at->gameObject()->name() : at->gameObject()->name() + "/" + path;
  return path;
}
}  // namespace

void TemplateCensus::RegisterParts(const TypeInfo& type, PartsCheck check, OptionalParts optional) {
  PartsChecks()[&type] = {check, optional};
}

std::vector<std::string> TemplateCensus::MissingParts(const GameObject& copy) {
  std::vector<std::string> out;
  const auto& checks = PartsChecks();
  for (const Component* widget : copy.GetComponentsInChildren<Component>(true)) {
    const std::string path = PathFrom(copy, *widget->gameObject());
    // A subclass that declares its base's parts again names them once, and
    // one it declares optional is not asked of it by its base.
    std::set<std::string> seen;
    for (const TypeInfo* type = &widget->GetType(); type; type = type->parent) {
      auto it = checks.find(type);
      if (it == checks.end()) continue;
      for (const std::string& part : it->second.missing(*widget))
        if (seen.insert(part).second) out.push_back(path.empty() ? part : path + "." + part);
      for (std::string& part : it->second.optional()) seen.insert(std::move(part));
    }
  }
  return out;
}

void Templates::Override(std::string_view key, std::string field, Any value) {
  O()[std::string(key)][std::move(field)] = std::move(value);
}

void Templates::ClearOverrides() { O().clear(); }

namespace detail {

std::string FieldElementName(const std::string& name, size_t index) { return name + "/" + std::to_string(index); }

std::vector<std::string> MissingFields(const std::vector<FieldSlot>& slots, const void* owner) {
  std::vector<std::string> out;
  for (const FieldSlot& slot : slots) {
    if (slot.count == 0) {
      if (!slot.present(owner, slot, 0)) out.push_back(slot.name);
      continue;
    }
    for (size_t i = 0; i < slot.count; ++i)
      if (!slot.present(owner, slot, i)) out.push_back(FieldElementName(slot.name, i));
  }
  return out;
}

void BindFields(const std::vector<FieldSlot>& slots, TemplateContext& t, void* owner) {
  for (const FieldSlot& slot : slots) slot.bind(t, owner, slot);
}

}  // namespace detail

void Templates::DefaultTemplate::operator()(TemplateContext& t) const {
  if (prepare) prepare(t);
  void* owner = add(t);
  bindFields(t, owner);
  if (runFinish) runFinish(finish.get(), t, owner);
}

}  // namespace engine
