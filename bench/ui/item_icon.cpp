// One recycled item cell set up for another item, its icon and grade frame
// already in the sprite cache: what every list of items pays per cell. The
// heap allocations per Setup are counted; the cells' owner keeps each
// argument list in the form Setup reads, so handing one over copies nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TextAsset.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "shell/AssetManager.h"
#include "tests/support/AllocationCounter.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace bench_ui_item_icon {

namespace {

// Adds no behaviour of its own; it is the component AttachSpriteHost needs, and spares the scene a
// whole UIManager.
class ItemIconHost : public engine::Behaviour {
  VORN_ENGINE_TYPE(ItemIconHost, engine::Behaviour)
};

// Swaps in the given rows and aborts if they do not parse, since a benchmark on empty tables would
// still print a time.
template <class T>
void ItemIconRows(T* table, std::string_view json) {
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  if (!table->Parse(&text)) std::abort();
}

// Makes a named child with a rect transform and the widget T. The engine owns the result, and the
// caller only stores the pointer in the slot.
template <class T>
T* ItemIconPart(const char* name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  engine::EnsureRectTransform(go);
  return go->AddComponent<T>();
}

// Builds the engine, tables, atlas and one slot on construction and resets them on destruction, so
// it must outlive each use of the slot.
struct ItemIconScene {
  // Owned by its game object and gone after Engine::Reset.
  VORN::UISlot_ItemIcon* slot = nullptr;
  std::vector<engine::AnyArgs> rows;  // a potion stack and a refined sword, in turn

  ItemIconScene() {
    engine::Engine::Reset();
    VORN::TableManager::ResetForTests();
    auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    assets->StartRoutine(assets->Initialize());
    VORN::UIManagerSprites::AttachSpriteHost(engine::GameObject::Create("UIManager")->AddComponent<ItemIconHost>());
    // Holds the two item icons and the grade frames under the names looked up later. The factory
    // builds a new atlas when it is run, not at registration.
    engine::AssetCatalogue::RegisterAsset(VORN::Consts::Temp::UIATLAS_ICON_ITEM, [] {
      auto atlas = std::make_unique<engine::SpriteAtlas>(VORN::Consts::Temp::UIATLAS_ICON_ITEM);
      for (const char* name : {"ICON_Potion_Red_Large", "ICON_Sword_Long_Iron", "SPR_Frame_GradeBG_01",
                               "SPR_Frame_GradeBG_02", "SPR_Frame_GradeBG_03"})
        atlas->Add(name);
      return atlas;
    });
    // Comes after RegisterAsset, so that the refreshed locators can take in the atlas.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    VORN::DataManager::ResetForTests();
    VORN::DataManager::inst()->Initialize(engine::GameObject::Create("GAME_MAIN"));
    // The three tables form a chain that ends in the atlas: item 100 has icon key ICON_SWORD,
    // whose asset name is ICON_Sword_Long_Iron. A break in any link leaves the cell without its
    // icon.
    ItemIconRows(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":100,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON","ITEM_GRADE_TYPE":"RARE"},
      {"ITEM_INDEX":200,"ITEM_TYPE_01":"CONSUME","ITEM_GRADE_TYPE":"NORMAL"}])");
    ItemIconRows(VORN::TableManager::itemResourceTable(), R"([
      {"ITEM_INDEX":100,"ITEM_ICON_ASSETKEY":"ICON_SWORD"},
      {"ITEM_INDEX":200,"ITEM_ICON_ASSETKEY":"ICON_POTION"}])");
    ItemIconRows(VORN::TableManager::assetTable(), R"([
      {"ASSETKEY":"ICON_SWORD","ASSET_NAME":"ICON_Sword_Long_Iron"},
      {"ASSETKEY":"ICON_POTION","ASSET_NAME":"ICON_Potion_Red_Large"}])");

    engine::GameObject* go = engine::GameObject::Create("Slot");
    engine::EnsureRectTransform(go);
    // Kept inactive until the parts below are assigned, so the slot becomes active with its
    // widgets in place.
    go->SetActive(false);
    slot = go->AddComponent<VORN::UISlot_ItemIcon>();
    engine::Transform* t = go->transform();
    slot->_imgIcon = ItemIconPart<Arvelin::UIImage>("_imgIcon", t);
    slot->_imgGradeBG = ItemIconPart<Arvelin::UIImage>("_imgGradeBG", t);
    slot->_txtCount = ItemIconPart<Arvelin::UITextTMP>("_txtCount", t);
    slot->_imgLock = ItemIconPart<Arvelin::UIImage>("_imgLock", t);
    slot->_imgCommonShadow = ItemIconPart<Arvelin::UIImage>("_imgCommonShadow", t);
    slot->_imgCooltimeShadow = ItemIconPart<Arvelin::UIImage>("_imgCooltimeShadow", t);
    slot->_imgEnchantIcon = ItemIconPart<Arvelin::UIImage>("_imgEnchantIcon", t);
    slot->_imgPeriodCooltime = ItemIconPart<Arvelin::UIImage>("_imgPeriodCooltime", t);
    slot->_btnSelect = ItemIconPart<Arvelin::UIButton>("_btnSelect", t);
    go->SetActive(true);

    // Each row is a one-element argument list that owns its item data, built once here so that the
    // timed loop creates neither.
    rows.push_back(engine::AnyList{engine::Any(std::make_shared<VORN::cItemData>(1, 200, 1234567))});
    rows.push_back(engine::AnyList{engine::Any(VORN::cItemData::WithRefine(100, 2, 3))});
    // Both items once, and the frames that load the atlas: the cache is warm.
    for (const auto& row : rows) slot->Setup(row);
    // Sprites load over several frames, so the scene ticks until nothing is being served, for 30
    // frames at most, then runs three more to settle.
    for (int i = 0; i < 30 && VORN::UIManagerSprites::IsServing(); ++i) engine::Engine::Tick(1.0f / 60.0f);
    engine::Engine::RunFrames(3, 1.0f / 60.0f);
  }
  ~ItemIconScene() {
    engine::Engine::Reset();
    VORN::DataManager::ResetForTests();
    VORN::TableManager::ResetForTests();
  }
};

// Times Setup alone, with no engine tick in the loop.
void BM_ItemIconSetupWarm(benchmark::State& state) {
  ItemIconScene scene;
  size_t i = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    // The low bit of the counter alternates between rows 0 and 1, so each call changes the item
    // and never repeats the one just shown.
    scene.slot->Setup(scene.rows[i++ & 1]);  // a warm cache answers at once
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  // Averaged over the iterations the library chose; the scene's own allocations lie before the
  // first reading.
  state.counters["allocs/Setup"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // Reads 1 when the cell ended with a sprite; a 0 means the timing was taken without an icon.
  state.counters["icon set"] = scene.slot->_imgIcon->sprite() ? 1 : 0;
}
BENCHMARK(BM_ItemIconSetupWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_item_icon
