// Map features merging on scene loads, sprite loads and the input field wrapper.
#include "FrameworkTestSupport.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "framework/MapFeatures.h"
#include "framework/UIInputField.h"
#include "framework/UIWidgets.h"

namespace frameworktest {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::SceneManager;

class Assets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(Assets, Arvelin::BaseAssetManager)
};

TEST_F(FrameworkTest, MapFeatureMergesOnCreationAndAgainAfterSceneLoads) {
  static engine::Texture colour("LM_0_color", 4, 4), dir("LM_0_dir", 4, 4);
  static Arvelin::LightmapRendererState renderer;
  renderer = {};
  SceneManager::RegisterScene("MAP_A", [](Scene) {
    auto* feature = GameObject::Create("MAP_A")->AddComponent<Arvelin::CustomMapData>();
    feature->_lightmaps = {&colour};
    feature->_lightmapDirs = {&dir};
    feature->_rendererInfos = {{&renderer, 0, {1, 1, 0, 0}}};
  });
  SceneManager::RegisterScene("Other", [](Scene) {});
  auto& global = Arvelin::LightmapSettings::Global();
  global.lightmaps = {{reinterpret_cast<const engine::Object*>(0x1), nullptr, nullptr}};  // a map already there
  SceneManager::LoadScene("MAP_A", engine::LoadSceneMode::Additive);
  Tick();
  ASSERT_EQ(global.lightmaps.size(), 2u);
  EXPECT_EQ(renderer.lightmapIndex, 1);
  // Another scene changes the global list; the feature re-points its renderer.
  global.lightmaps.insert(global.lightmaps.begin(), {reinterpret_cast<const engine::Object*>(0x2), nullptr, nullptr});
  SceneManager::LoadScene("Other", engine::LoadSceneMode::Additive);
  Tick();
  EXPECT_EQ(global.lightmaps.size(), 3u);  // found by texture, not appended again
  EXPECT_EQ(renderer.lightmapIndex, 2);
  // Disabled: no longer listening.
  engine::Object::FindObjectOfType<Arvelin::CustomMapData>()->SetEnabled(false);
  global.lightmaps.erase(global.lightmaps.begin());
  SceneManager::LoadScene("Other", engine::LoadSceneMode::Additive);
  Tick();
  EXPECT_EQ(renderer.lightmapIndex, 2);
}

class Runner : public engine::Behaviour {
  VORN_ENGINE_TYPE(Runner, engine::Behaviour)
};

TEST_F(FrameworkTest, SpriteLoads) {
  engine::SpriteAtlas::Register("Atlas/Icons", {"icon_sword", "icon_sword_big"});
  GameObject* go = GameObject::Create("main");
  auto* assets = go->AddComponent<Assets>();
  auto* runner = go->AddComponent<Runner>();
  runner->StartRoutine(assets->Initialize());
  auto record = [](const char* what) {
    return [what](engine::Sprite* s) { Record(std::string(what) + "=" + (s ? s->name() : "none")); };
  };
  runner->StartRoutine(Arvelin::BaseAssetManager::LoadAtlasSpriteAsync("Atlas/Icons", "icon_sword", record("atlas")));
  runner->StartRoutine(Arvelin::BaseAssetManager::LoadAtlasSpriteAsync("Atlas/None", "icon_sword", record("unlisted")));
  runner->StartRoutine(Arvelin::BaseAssetManager::LoadSubSpriteAsync("Atlas/Icons", "icon_sword_big", record("sub")));
  runner->StartRoutine(Arvelin::BaseAssetManager::LoadSubSpriteAsync("Atlas/Icons", "icon", record("prefix")));
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"unlisted=none", "atlas=icon_sword", "sub=icon_sword_big", "prefix=none"}));
}

TEST_F(FrameworkTest, InputFieldAtItsLimitReplacesASelection) {
  GameObject* go = GameObject::Create("field");
  go->AddComponent<engine::RectTransform>();
  auto* field = go->AddComponent<Arvelin::UIInputField>();
  field->SetCharacterLimit(3);
  field->SetText("abc");
  field->ProcessCharacter(u'd');  // at the limit, nothing selected: dropped
  EXPECT_EQ(field->text(), "abc");
  field->SetSelection(1, 2);  // "b"
  field->ProcessCharacter(u'x');
  EXPECT_EQ(field->text(), "axc");
  field->ProcessCharacter(static_cast<char16_t>(0xD83D));  // half of a pair
  EXPECT_EQ(field->text(), "axc");
  field->SetReadOnly(true);
  field->SetSelection(0, 3);
  field->ProcessCharacter(u'z');
  EXPECT_EQ(field->text(), "axc");
}

}  // namespace
}  // namespace frameworktest

namespace frameworktest {
namespace {

TEST_F(FrameworkTest, TextLabelsTakeTheChosenFontUnlessTheyKeepTheirOwn) {
  engine::Font chosen("NotoSans");
  Arvelin::UIControl::curFontAsset = &chosen;
  auto* takes = GameObject::Create("takes")->AddComponent<Arvelin::UITextTMP>();
  EXPECT_EQ(takes->font(), &chosen);
  GameObject* keepGo = GameObject::Create("keeps");
  keepGo->SetActive(false);
  auto* keeps = keepGo->AddComponent<Arvelin::UITextTMP>();
  keeps->SetIsKeepFontAsset(true);
  keepGo->SetActive(true);
  EXPECT_EQ(keeps->font(), nullptr);
  Arvelin::UIControl::curFontAsset = nullptr;
}

}  // namespace
}  // namespace frameworktest
