/*
 * Does the non-template half of pooling: it makes the root object that waiting elements hang
 * under, and parks or releases what the header's return templates hand over. Start makes the root
 * before Initialized runs. While no root is alive, returned elements are released instead of
 * stacked.
 */
#include "shell/BaseFactory.h"

#include "engine/AssetCatalogue.h"
#include "framework/BaseWorldManager.h"
#include "shell/SystemSettingDocument.h"

namespace VORN {

namespace {
BaseFactory::ModelObjectLookup& ModelLookup() {
  static BaseFactory::ModelObjectLookup lookup;
  return lookup;
}
}  // namespace

void BaseFactory::SetModelObjectLookup(ModelObjectLookup lookup) { ModelLookup() = std::move(lookup); }

engine::Transform* BaseFactory::Factory() const {
  engine::GameObject* root = _factoryObj.Get();
  return root ? root->transform() : nullptr;
}

void BaseFactory::CreateFactoryObject(const std::string& factoryName_) {
  // A living root is kept, so a second call changes nothing, even with another name.
  if (_factoryObj.IsAlive()) return;
  pooled_.clear();  // a root that went took its waiting objects with it
  engine::GameObject* root = engine::GameObject::Create(factoryName_);
  _factoryObj = root;
  // Pooled elements live and die with the current world.
  if (Arvelin::WorldControl* world = Arvelin::BaseWorldManager::curWorld()) {
    root->transform()->SetParent(world->transform(), true);
  }
}

int64_t BaseFactory::GetPoolingMaxCount(eFactoryPoolingCountType category_) {
  switch (category_) {
    case eFactoryPoolingCountType::HIGH:
      return SystemSettingDocument::FACTORY_COUNT_HIGH_LIMIT_VALUE();
    case eFactoryPoolingCountType::VERY_HIGH:
      return SystemSettingDocument::FACTORY_COUNT_VERY_HIGH_LIMIT_VALUE();
    default:
      return SystemSettingDocument::FACTORY_COUNT_LIMIT_VALUE();
  }
}

engine::Routine BaseFactory::Start() {
  // The base start finishes first, and the root exists before Initialized, so a derived factory
  // can already pool elements there.
  co_await Arvelin::Control::Start();
  CreateFactoryObject(FactoryName());
  Initialized();
  co_return;
}

engine::GameObject* BaseFactory::ModelObjectOf(engine::Component* element) {
  auto& lookup = ModelLookup();
  return lookup ? lookup(element) : nullptr;
}

// Callers get a stack from StackFor first, which proves the root alive. The recorded id makes a
// second return of the same object a no-op until a rent erases it.
void BaseFactory::Park(engine::GameObject* go) {
  if (go->activeSelf()) go->SetActive(false);
  go->transform()->SetParent(Factory(), true);
  pooled_.emplace(go->GetInstanceID(), engine::Ref<engine::GameObject>(go));
}

void BaseFactory::ForgetGone() {
  pooled_.ForgetGone();
}

void BaseFactory::Release(engine::GameObject* go) {
  if (engine::IsNull(go)) return;
  // An object the catalogue does not take back is destroyed directly.
  if (!engine::AssetCatalogue::ReleaseInstance(go)) engine::Object::Destroy(go);
}

}  // namespace VORN
