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

// Light bake states: the older combined component sets them only when it
// merged (it has renderer infos), the bake-only component always, and the
// newer components skip real-time lights.
TEST_F(FrameworkTest, MapFeatureLightBakeStates) {
  static engine::Texture colour("LM_1_color", 4, 4);
  // Static: the components keep pointing at them until the engine is reset.
  static Arvelin::LightmapRendererState renderer;
  static Arvelin::LightBakingOutput noRenderers, combined, bakeOnly, mixed, realtime;
  renderer = {};
  noRenderers = combined = bakeOnly = mixed = realtime = {};

  GameObject* go = GameObject::Create("features");
  go->SetActive(false);
  auto* idle = go->AddComponent<Arvelin::CustomMapData>();
  idle->_lightInfos = {{&noRenderers, 2, 0}};
  auto* custom = go->AddComponent<Arvelin::CustomMapData>();
  custom->_lightmaps = {&colour};
  custom->_rendererInfos = {{&renderer, 0, {1, 1, 0, 0}}};
  custom->_lightInfos = {{&combined, 1, 2}, {nullptr, 2, 0}};
  auto* bake = go->AddComponent<Arvelin::MapBakeFeature>();
  bake->_lightInfos = {{&bakeOnly, 2, 1}};
  auto* fresh = go->AddComponent<Arvelin::NEW_MapRuntimeFeature>();
  fresh->_lightmapInfos = {{&colour, nullptr, nullptr}};
  fresh->_rendererInfos = {{nullptr, 0, {}}, {&renderer, 0, {0.5f, 0.5f, 0, 0}}};
  fresh->_lightInfos = {{&mixed, Arvelin::LightmapBakeType::Mixed, Arvelin::MixedLightingMode::Shadowmask},
                        {&realtime, Arvelin::LightmapBakeType::Realtime, Arvelin::MixedLightingMode::IndirectOnly}};
  go->SetActive(true);

  EXPECT_FALSE(noRenderers.isBaked);
  EXPECT_TRUE(combined.isBaked);
  EXPECT_EQ(combined.lightmapBakeType, 1);
  EXPECT_EQ(combined.mixedLightingMode, 2);
  EXPECT_EQ(combined.occlusionMaskChannel, 0);
  EXPECT_EQ(combined.probeOcclusionLightIndex, 0);
  EXPECT_TRUE(bakeOnly.isBaked);
  EXPECT_EQ(bakeOnly.lightmapBakeType, 2);
  EXPECT_EQ(bakeOnly.mixedLightingMode, 1);
  EXPECT_TRUE(mixed.isBaked);
  EXPECT_EQ(mixed.lightmapBakeType, 1);
  EXPECT_EQ(mixed.mixedLightingMode, 2);
  EXPECT_FALSE(realtime.isBaked);
  // Both features share the one light map (same colour texture).
  EXPECT_EQ(Arvelin::LightmapSettings::Global().lightmaps.size(), 1u);
  EXPECT_EQ(renderer.lightmapIndex, 0);
  EXPECT_EQ(renderer.lightmapScaleOffset, engine::Vector4(0.5f, 0.5f, 0, 0));
}

class WidgetRunner : public engine::Behaviour {
  VORN_ENGINE_TYPE(WidgetRunner, engine::Behaviour)
};

TEST_F(FrameworkTest, SpriteLoads) {
  engine::SpriteAtlas::Register("Atlas/Icons", {"icon_sword", "icon_sword_big"});
  GameObject* go = GameObject::Create("main");
  auto* assets = go->AddComponent<Assets>();
  auto* runner = go->AddComponent<WidgetRunner>();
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

TEST_F(FrameworkTest, UIParticleKeepsItsRendererAndShowsByItsObject) {
  GameObject* go = GameObject::Create("effect");
  go->SetActive(false);
  auto* renderer = go->AddComponent<engine::ParticleSystemRenderer>();
  auto* particle = go->AddComponent<Arvelin::UIParticle>();
  go->SetActive(true);  // created while inactive: it wakes on activation
  EXPECT_EQ(particle->particleSystemRenderer(), renderer);
  particle->Hide();
  EXPECT_FALSE(go->activeSelf());
  particle->Show();
  EXPECT_TRUE(go->activeSelf());
  auto* bare = GameObject::Create("bare")->AddComponent<Arvelin::UIParticle>();
  EXPECT_EQ(bare->particleSystemRenderer(), nullptr);
}

}  // namespace
}  // namespace frameworktest
