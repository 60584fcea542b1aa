// Map features merging on scene loads, sprite loads and the input field wrapper.
#include "FrameworkTestSupport.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/content/SceneDocument.h"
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

// Adds nothing to the base but an engine type of its own, so that it can be added to an object as
// a component.
class Assets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(Assets, Arvelin::BaseAssetManager)
};

TEST_F(FrameworkTest, MapFeatureMergesOnCreationAndAgainAfterSceneLoads) {
  // Static because the feature and the global list keep plain pointers to these objects, which
  // must not dangle when the test function returns.
  static engine::Texture colour("LM_0_color", 4, 4), dir("LM_0_dir", 4, 4);
  static Arvelin::LightmapRendererState renderer;
  // Statics keep their values between runs in one process, so the renderer state is cleared by
  // hand.
  renderer = {};
  SceneManager::RegisterScene("MAP_A", [](Scene) {
    auto* feature = GameObject::Create("MAP_A")->AddComponent<Arvelin::CustomMapData>();
    feature->_lightmaps = {&colour};
    feature->_lightmapDirs = {&dir};
    feature->_rendererInfos = {{&renderer, 0, {1, 1, 0, 0}}};
  });
  SceneManager::RegisterScene("Other", [](Scene) {});
  auto& global = Arvelin::LightmapSettings::Global();
  // The made-up address only fills slot 0. It points at no object, so it may be compared but not
  // read through.
  global.lightmaps = {{reinterpret_cast<const engine::Object*>(0x1), nullptr, nullptr}};  // a map already there
  SceneManager::LoadScene("MAP_A", engine::LoadSceneMode::Additive);
  Tick();
  ASSERT_EQ(global.lightmaps.size(), 2u);
  // The feature's own index 0 is shifted by the one light map that was there before it: 0 + 1 = 1.
  EXPECT_EQ(renderer.lightmapIndex, 1);
  // Another scene changes the global list; the feature re-points its renderer.
  global.lightmaps.insert(global.lightmaps.begin(), {reinterpret_cast<const engine::Object*>(0x2), nullptr, nullptr});
  SceneManager::LoadScene("Other", engine::LoadSceneMode::Additive);
  Tick();
  EXPECT_EQ(global.lightmaps.size(), 3u);  // found by texture, not appended again
  // The insertion at the front moved the feature's texture from slot 1 to slot 2, and the renderer
  // followed when the next scene loaded.
  EXPECT_EQ(renderer.lightmapIndex, 2);
  // Disabled: no longer listening.
  engine::Object::FindObjectOfType<Arvelin::CustomMapData>()->SetEnabled(false);
  // Removing the front entry moves the texture back to slot 1. A feature that still listened would
  // set the index to 1, so the 2 expected below shows that it did not react.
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
  // Inactive while the fields are filled in, because the components do their merging when they
  // wake; on an active object they would wake with empty fields.
  go->SetActive(false);
  auto* idle = go->AddComponent<Arvelin::CustomMapData>();
  // This component has light infos but no renderer infos, so it has nothing to merge and its light
  // stays unbaked.
  idle->_lightInfos = {{&noRenderers, 2, 0}};
  auto* custom = go->AddComponent<Arvelin::CustomMapData>();
  custom->_lightmaps = {&colour};
  custom->_rendererInfos = {{&renderer, 0, {1, 1, 0, 0}}};
  // The second entry has no light and must be passed over without harm to the first.
  custom->_lightInfos = {{&combined, 1, 2}, {nullptr, 2, 0}};
  auto* bake = go->AddComponent<Arvelin::MapBakeFeature>();
  bake->_lightInfos = {{&bakeOnly, 2, 1}};
  auto* fresh = go->AddComponent<Arvelin::NEW_MapRuntimeFeature>();
  fresh->_lightmapInfos = {{&colour, nullptr, nullptr}};
  // The entry with a null renderer is skipped. The other one targets the same renderer as the
  // older component, with a different scale and offset.
  fresh->_rendererInfos = {{nullptr, 0, {}}, {&renderer, 0, {0.5f, 0.5f, 0, 0}}};
  fresh->_lightInfos = {{&mixed, Arvelin::LightmapBakeType::Mixed, Arvelin::MixedLightingMode::Shadowmask},
                        {&realtime, Arvelin::LightmapBakeType::Realtime, Arvelin::MixedLightingMode::IndirectOnly}};
  // Activation wakes all four components, and only now do the fields set above take effect.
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
  // Both features wrote to this renderer. The values are those of the newer component, which was
  // added last, and not the older one's 1,1,0,0.
  EXPECT_EQ(renderer.lightmapScaleOffset, engine::Vector4(0.5f, 0.5f, 0, 0));
}

// The newer feature as a map scene document sets it: renderers and lights by
// path, light maps by key. A path that finds nothing is skipped, a real-time
// light keeps its state, and the renderers' materials are rebound to the
// build's shader of their shader's name.
TEST_F(FrameworkTest, MapFeatureFromASceneDocument) {
  // Makes the map components known by their type names, which the document below relies on to
  // create them.
  Arvelin::RegisterMapFeatureComponents();
  for (const char* key : {"LM_A", "LM_A_dir", "LM_B"})
    engine::AssetCatalogue::RegisterAsset(key, [key] { return std::make_unique<engine::Texture>(key, 4, 4); });
  // Built directly and not registered, so it stands apart from the registered shader of the same
  // name. That difference is what the check for rebinding relies on.
  engine::Shader bundled("Map/Lit", {});
  engine::Material material(&bundled);
  std::string error;
  // Semicolons separate entries. A light map entry has three keys split by commas, and an empty
  // key means no texture; a renderer entry is path, light map index, then scale and offset. GONE
  // matches no child and is dropped, while HILL gets index 1, the LM_B map, because the global
  // list starts empty.
  const auto doc = engine::SceneDocument::Parse(R"({"version": 1, "objects": [{"name": "MAP",
      "components": [{"type": "NEW_MapRuntimeFeature", "fields": {
        "lightmapInfos": "LM_A,LM_A_dir,;LM_B,,",
        "rendererInfos": "GONE|0|1,1,0,0;HILL|1|0.5,0.5,0.25,0",
        "lightInfos": "SUN|1|2;TORCH|4|0"}}],
      "children": [{"name": "HILL", "components": [{"type": "MeshRenderer"}]},
                   {"name": "SUN", "components": [{"type": "Light"}]},
                   {"name": "TORCH", "components": [{"type": "Light"}]}]}]})",
                                                error);
  ASSERT_TRUE(doc) << error;
  // The document and the material are captured by reference, so both must outlive the load, which
  // happens in the tick below. The material is put on HILL as soon as the objects exist, since the
  // feature has to find it there to rebind its shader.
  SceneManager::RegisterScene("MAP_DOC", [&doc, &material](Scene) {
    engine::GameObject* root = doc->Instantiate().front();
    root->transform()->Find("HILL")->gameObject()->GetComponent<engine::Renderer>()->SetSharedMaterial(&material);
  });
  // Registered before the scene loads, because the feature looks the shader up by name while it
  // merges.
  engine::Shader* build = engine::Shader::Register("Map/Lit", {});
  SceneManager::LoadScene("MAP_DOC", engine::LoadSceneMode::Additive);
  Tick();

  const auto& global = Arvelin::LightmapSettings::Global();
  ASSERT_EQ(global.lightmaps.size(), 2u);
  EXPECT_EQ(global.lightmaps[0].lightmapColor->name(), "LM_A");
  EXPECT_EQ(global.lightmaps[0].lightmapDir->name(), "LM_A_dir");
  EXPECT_EQ(global.lightmaps[1].lightmapDir, nullptr);
  EXPECT_EQ(global.lightmapsMode, Arvelin::LightmapsMode::NonDirectional);
  auto* map = engine::Object::FindObjectOfType<Arvelin::NEW_MapRuntimeFeature>();
  ASSERT_NE(map, nullptr);
  auto* hill = map->transform()->Find("HILL")->gameObject()->GetComponent<engine::Renderer>();
  EXPECT_EQ(hill->lightmapIndex(), 1);
  EXPECT_EQ(hill->lightmapScaleOffset(), engine::Vector4(0.5f, 0.5f, 0.25f, 0));
  EXPECT_EQ(material.shader(), build);
  EXPECT_TRUE(map->transform()->Find("SUN")->gameObject()->GetComponent<engine::Light>()->bakingOutput().isBaked);
  EXPECT_FALSE(map->transform()->Find("TORCH")->gameObject()->GetComponent<engine::Light>()->bakingOutput().isBaked);
  // The scene's list keeps the light maps once the map is gone.
  engine::Object::DestroyImmediate(map->gameObject());
  ASSERT_EQ(global.lightmaps.size(), 2u);
  EXPECT_EQ(global.lightmaps[0].lightmapColor->name(), "LM_A");
  // One use of the texture is left after the map is destroyed, and it belongs to the entry in the
  // global list.
  EXPECT_EQ(engine::AssetCatalogue::UseCount("LM_A"), 1);
}

// Malformed content is refused with the field and what is wrong, and leaves
// the feature as it was.
TEST_F(FrameworkTest, MapFeatureContentFormRefusesMalformedText) {
  engine::AssetCatalogue::RegisterAsset("LM_C", [] { return std::make_unique<engine::Texture>("LM_C", 4, 4); });
  // The key exists but names a text, which tests a different refusal from that of NOWHERE, a key
  // that is not registered at all.
  engine::AssetCatalogue::RegisterText("NOT_A_TEXTURE", "text");
  struct Case {
    const char* field;
    const char* text;
    const char* error;
  };
  // Some numbers are well formed but out of range: 99999999999 does not fit a 32-bit integer, and
  // 1e39 is above the largest float, about 3.4e38. They are refused like malformed ones instead of
  // being cut down to fit.
  const Case cases[] = {
      {"rendererInfos", "GROUND|0", "rendererInfos: not 3 fields"},
      {"rendererInfos", "GROUND|x|1,1,0,0", "rendererInfos: not an integer"},
      {"rendererInfos", "GROUND|99999999999|1,1,0,0", "rendererInfos: not an integer"},
      {"rendererInfos", "GROUND|0|1,1,0", "rendererInfos: not 4 fields"},
      {"rendererInfos", "GROUND|0|1,inf,0,0", "rendererInfos: not a finite number"},
      {"rendererInfos", "GROUND|0|1,1e39,0,0", "rendererInfos: not a finite number"},
      {"lightInfos", "SUN|1", "lightInfos: not 3 fields"},
      {"lightmaps", "LM_C;NOWHERE", "lightmaps: no texture"},
      {"lightmaps", "NOT_A_TEXTURE", "lightmaps: no texture"},
      {"lightmapInfos", ",LM_C,", "lightmapInfos: no colour texture"},
      {"lightmapInfos", "LM_C,LM_C", "lightmapInfos: not 3 fields"},
  };
  GameObject* go = GameObject::Create("features");
  go->SetActive(false);
  auto* older = go->AddComponent<Arvelin::CustomMapData>();
  auto* newer = go->AddComponent<Arvelin::NEW_MapBakeFeature>();
  for (const Case& c : cases) {
    try {
      const std::string field = c.field;
      // The field name picks the setter. Only lightmapInfos goes to the newer component; the other
      // three are tried on the older one.
      if (field == "rendererInfos") older->SetRendererInfos(c.text);
      if (field == "lightInfos") older->SetLightInfos(c.text);
      if (field == "lightmaps") older->SetLightmaps(c.text);
      if (field == "lightmapInfos") newer->SetLightmapInfos(c.text);
      // Reached only when the setter did not throw, so text that is wrongly accepted fails the
      // test and the loop goes on to the next case.
      ADD_FAILURE() << c.field << " took " << c.text;
    } catch (const std::invalid_argument& e) {
      // Only the start of the message is compared, so it may go on with more detail after the
      // field and the reason.
      EXPECT_TRUE(std::string(e.what()).starts_with(c.error)) << c.text << ": " << e.what();
    }
  }
  // The text "LM_C;NOWHERE" begins with a valid key, yet the list is empty: one bad entry refuses
  // the whole text and no part of it is stored.
  EXPECT_TRUE(older->_lightmaps.empty());
  EXPECT_TRUE(newer->_lightmapInfos.empty());
  // A refused key takes no use of the catalogue's text.
  EXPECT_EQ(engine::AssetCatalogue::UseCount("NOT_A_TEXTURE"), 0);
}

class WidgetRunner : public engine::Behaviour {
  VORN_ENGINE_TYPE(WidgetRunner, engine::Behaviour)
};

TEST_F(FrameworkTest, SpriteLoads) {
  // One name is the beginning of the other, so a lookup that compared only the start of a name
  // could return the wrong sprite.
  engine::SpriteAtlas::Register("Atlas/Icons", {"icon_sword", "icon_sword_big"});
  GameObject* go = GameObject::Create("main");
  auto* assets = go->AddComponent<Assets>();
  auto* runner = go->AddComponent<WidgetRunner>();
  runner->StartRoutine(assets->Initialize());
  auto record = [](const char* what) {
    // Captures the pointer and not the text, which works because the labels are string literals. A
    // null sprite is recorded as "none".
    return [what](engine::Sprite* s) { Record(std::string(what) + "=" + (s ? s->name() : "none")); };
  };
  runner->StartRoutine(Arvelin::BaseAssetManager::LoadAtlasSpriteAsync("Atlas/Icons", "icon_sword", record("atlas")));
  runner->StartRoutine(Arvelin::BaseAssetManager::LoadAtlasSpriteAsync("Atlas/None", "icon_sword", record("unlisted")));
  runner->StartRoutine(Arvelin::BaseAssetManager::LoadSubSpriteAsync("Atlas/Icons", "icon_sword_big", record("sub")));
  runner->StartRoutine(Arvelin::BaseAssetManager::LoadSubSpriteAsync("Atlas/Icons", "icon", record("prefix")));
  Tick();
  // The unlisted atlas reports first although it was asked for second, so its failure does not
  // wait as the successful loads do. "icon" begins both sprite names but equals neither, so it
  // finds none.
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
  // The selected character goes before the new one counts against the limit: 3 - 1 + 1 = 3, which
  // still fits.
  field->ProcessCharacter(u'x');
  EXPECT_EQ(field->text(), "axc");
  field->ProcessCharacter(static_cast<char16_t>(0xD83D));  // half of a pair
  EXPECT_EQ(field->text(), "axc");
  field->SetReadOnly(true);
  // With the whole text selected the limit would not stop the character, so read-only alone
  // accounts for the unchanged text.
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
  // A shared static that labels read when they wake, so it has to be set before the first label is
  // created.
  Arvelin::UIControl::curFontAsset = &chosen;
  auto* takes = GameObject::Create("takes")->AddComponent<Arvelin::UITextTMP>();
  EXPECT_EQ(takes->font(), &chosen);
  GameObject* keepGo = GameObject::Create("keeps");
  // The keep flag must be set before the label wakes, since waking is when the chosen font is
  // taken. Hence the object stays inactive until the flag is in place.
  keepGo->SetActive(false);
  auto* keeps = keepGo->AddComponent<Arvelin::UITextTMP>();
  keeps->SetIsKeepFontAsset(true);
  keepGo->SetActive(true);
  EXPECT_EQ(keeps->font(), nullptr);
  // The font is a local of this test, so the shared pointer is cleared before it goes out of
  // scope; a later test would otherwise read a dangling pointer.
  Arvelin::UIControl::curFontAsset = nullptr;
}

TEST_F(FrameworkTest, UIParticleKeepsItsRendererAndShowsByItsObject) {
  GameObject* go = GameObject::Create("effect");
  go->SetActive(false);
  // Added before the object is activated, so that the widget finds it on its own object when it
  // wakes.
  auto* renderer = go->AddComponent<engine::ParticleSystemRenderer>();
  auto* particle = go->AddComponent<Arvelin::UIParticle>();
  go->SetActive(true);  // created while inactive: it wakes on activation
  EXPECT_EQ(particle->particleSystemRenderer(), renderer);
  particle->Hide();
  EXPECT_FALSE(go->activeSelf());
  particle->Show();
  EXPECT_TRUE(go->activeSelf());
  auto* bare = GameObject::Create("bare")->AddComponent<Arvelin::UIParticle>();
  // Without a renderer on its object the widget still wakes and reports null, so callers have to
  // check the result.
  EXPECT_EQ(bare->particleSystemRenderer(), nullptr);
}

}  // namespace
}  // namespace frameworktest
