#pragma once
// The game's asset manager: the loads that know the game's data (icons and
// portraits through the tables, hero animator controllers, effect, icon and
// photo-zone objects, level-of-detail meshes, cut-scene, world and place
// scenes) and the typed creation of pawns, item units and windows. Every
// operation is a static step routine that the caller runs on an object of
// its own; the manager keeps nothing beyond its base and releases nothing
// by key. Classes of higher layers that it creates (effect and icon
// entries, the photo zone, models) are template arguments.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "framework/CutsceneControl.h"
#include "framework/MapControl.h"
#include "framework/WorldControl.h"
#include "shell/AssetServices.h"
#include "shell/Consts.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

// The kinds of common base template a pawn or item unit starts from.
enum class eCommonBaseAssetType : int32_t { NONE = 0, BACK = 1, MATE = 2, MON = 3, NPC = 4, PC = 5, PET = 6, WPN = 7 };

class AssetManager final : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(AssetManager, Arvelin::BaseAssetManager)

 public:
  using SpriteCallback = std::function<void(engine::Sprite*)>;
  using ControllerCallback = std::function<void(engine::RuntimeAnimatorController*)>;

  AssetManager() = default;
  engine::Routine Initialize() override;
  void Terminate() override;

  static void SetServices(std::shared_ptr<AssetServices> services);
  static AssetServices& Services();
  // Forgets the window manager's fallback use (tests).
  static void ResetForTests();

  // Sprites found through the tables.
  static engine::Routine LoadAssetIcon(std::string spriteAtlasName_, std::string spriteName_, SpriteCallback callback_);
  static engine::Routine LoadPCFaceIcon(int64_t characterIndex_, SpriteCallback callback_);
  static engine::Routine LoadPCPortrait(int64_t characterIndex_, SpriteCallback callback_);
  static engine::Routine LoadStanceIcon(int64_t stanceIndex_, SpriteCallback callback_);
  static engine::Routine LoadStanceIcon(std::shared_ptr<const tbl::cStanceBasicTable_Record> table_,
                                        SpriteCallback callback_);
  static engine::Routine LoadJobIcon(eJobType jobType_, SpriteCallback callback_);
  static engine::Routine LoadJobIcon(int64_t characterIndex_, SpriteCallback callback_, bool isNPC_);
  static engine::Routine LoadTierBg(eNetCharTierType tierType, SpriteCallback callback_);
  static engine::Routine LoadCityImage(std::string assetName_, SpriteCallback callback_);
  static engine::Routine LoadSprite_PawnQuestMark(std::string spriteName_, SpriteCallback callback_);
  static engine::Routine LoadPetPortrait(int64_t tableIndex_, SpriteCallback callback_);
  static engine::Routine LoadPetIcon(int64_t tableIndex_, SpriteCallback callback_);
  static engine::Routine LoadMonsterIcon(int64_t monsterIndex_, SpriteCallback callback_);
  static engine::Routine LoadMonsterPortrait(int64_t monsterIndex_, SpriteCallback callback_);
  static engine::Routine LoadMonsterBackGroundIcon(int64_t monsterIndex_, SpriteCallback callback_);
  static engine::Routine LoadExpeditionBackGround(std::string key_, SpriteCallback callback_);

  // A hero's in-field controller for a costume and stance, and its barrack
  // and lobby controller. A costume index of 0, or a record that the name
  // needs and the tables lack, ends without a callback.
  static engine::Routine LoadAnimatorController(int64_t clothesCostumeIndex_, int64_t stanceIndex_,
                                                ControllerCallback callback_);
  static engine::Routine LoadLobbyAnimatorController(int64_t clothesCostumeIndex_, ControllerCallback callback_);
  // The controller name that the loads ask for; empty when the costume index
  // is 0 or a record that the name needs is missing.
  static std::string AnimatorControllerName(int64_t clothesCostumeIndex_, int64_t stanceIndex_);
  static std::string LobbyAnimatorControllerName(int64_t clothesCostumeIndex_);

  // Objects with a component of the caller's class.
  template <class TFxEntry>
  static engine::Routine CreateFxEntry(std::string assetName_, std::function<void(TFxEntry*)> callback,
                                       engine::Transform* parent_) {
    return CreateEntry<TFxEntry>(std::move(assetName_), std::move(callback), parent_, true);
  }
  template <class TWorldIconEntry>
  static engine::Routine CreateWorldIcon(std::string KeyType_, std::function<void(TWorldIconEntry*)> callback,
                                         engine::Transform* parent_) {
    return CreateEntry<TWorldIconEntry>(std::move(KeyType_), std::move(callback), parent_, false);
  }
  template <class TMovingIconEntry>
  static engine::Routine CreateMovingIcon(std::string KeyType_, std::function<void(TMovingIconEntry*)> callback,
                                          engine::Transform* parent_) {
    return CreateEntry<TMovingIconEntry>(std::move(KeyType_), std::move(callback), parent_, false);
  }
  // The stage of the character screens, made once and kept by the world
  // manager. TPhotoZone has SetStandingInitValue().
  template <class TPhotoZone>
  static engine::Routine CreatePhotoZone(std::function<void(TPhotoZone*)> callback);
  template <class TCustomLODRendererList>
  static engine::Routine CreateMeshAsync(std::string key_, std::function<void(TCustomLODRendererList*)> finishCallBack_,
                                         engine::Transform* tmParent_);

  // Scenes with their root component; a scene whose roots lack it is
  // unloaded again. None of them calls back on a failure.
  static engine::Routine LoadAsync_CutsceneScene(std::string sceneName_, bool isSetActiveScene_, bool isTetrahedralize_,
                                                 std::function<void(Arvelin::CutsceneControl*)> callback);
  static engine::Routine LoadAsync_WorldScene(std::string sceneName_, bool isSetActiveScene_, bool isTetrahedralize_,
                                              std::function<void(Arvelin::WorldControl*)> callback);
  static engine::Routine LoadAsync_PlaceScene(std::string sceneName_, bool isSetActiveScene_, bool isTetrahedralize_,
                                              std::function<void(Arvelin::PlaceEnvironment*)> callback);
  static engine::Routine UnloadAsync_CutsceneScene(Arvelin::SceneInstance sceneInstance_);
  static engine::Routine UnloadAsync_WorldScene(Arvelin::SceneInstance sceneInstance_);
  static engine::Routine UnloadAsync_PlaceScene(Arvelin::SceneInstance sceneInstance_);

  // Typed creation of pawns, item units and windows.
  static std::string GetBaseAssetName(eCommonBaseAssetType baseAssetType_);
  // A pawn shell without a model; ends without a callback when neither the
  // template nor the kind's common base names anything.
  template <class T>
  static engine::Routine CreateBaseCharacterPawnAsync(eCommonBaseAssetType baseAssetType_, std::string baseObjName_,
                                                      std::function<void(T*)> callback,
                                                      engine::Transform* tmParent_, bool instantiateInWorldSpace_,
                                                      bool isUndergroundCreate_);
  // A pawn shell with its skinned model (TBaseModel under "MODEL"). When no
  // shell can be made it tries once more with the dummy model, then hands
  // over none.
  template <class T, class TBaseModel>
  static engine::Routine CreatePawnAsync(eCommonBaseAssetType baseAssetType_, std::string baseObjName_,
                                         std::string modelAssetName_, std::function<void(T*)> callback,
                                         engine::Transform* tmParent_, bool instantiateInWorldSpace_,
                                         bool isUndergroundCreate_) {
    return CreatePawnOnce<T, TBaseModel>(baseAssetType_, std::move(baseObjName_), std::move(modelAssetName_),
                                         std::move(callback), tmParent_, instantiateInWorldSpace_,
                                         isUndergroundCreate_, false);
  }
  // A weapon or back unit on its kind's common base, with its mesh or skin
  // model under "MODEL". Bounded like CreatePawnAsync.
  template <class T>
  static engine::Routine CreateItemUnitAsync(eCommonBaseAssetType baseAssetType_, std::string baseObjName_,
                                             std::string assetName_, std::function<void(T*)> callback,
                                             engine::Transform* tmParent_, bool instantiateInWorldSpace_) {
    return CreateItemUnitOnce<T>(baseAssetType_, std::move(baseObjName_), std::move(assetName_), std::move(callback),
                                 tmParent_, instantiateInWorldSpace_, false);
  }
  // A window's object, from the first catalogue address that ends with the
  // class name; neither initialised nor registered.
  template <class T>
  static engine::Routine CreateUIWindowAsync(std::function<void(T*)> callback) {
    co_await CreateAssetAsync<T>(FindAddressableResourceLocatorKeyInResources(T::StaticType().name), std::move(callback),
                                 nullptr, false, false);
  }
  // The same for a class known at run time: the template's component of that class.
  static engine::Routine CreateUIWindowAsync(const engine::TypeInfo& type, std::function<void(engine::Component*)> callback) {
    co_await CreateAssetAsync<engine::GameObject>(
        FindAddressableResourceLocatorKeyInResources(type.name),
        [&type, &callback](engine::GameObject* go) {
          if (callback) callback(go ? go->GetComponent(type) : nullptr);
        },
        nullptr, false, false);
  }

 private:
  // The face-icon fallback: started on the window manager's object; the
  // caller's routine does not wait for it.
  static void StartFaceIconFallback(SpriteCallback callback_);
  template <class T>
  static engine::Routine LoadSceneWithRoot(std::string sceneName_, bool isSetActiveScene_, bool isTetrahedralize_,
                                           std::function<void(T*)> callback);
  template <class T>
  static engine::Routine CreateEntry(std::string assetName_, std::function<void(T*)> callback,
                                     engine::Transform* parent_, bool isUndergroundCreate_);
  template <class T>
  static T* TakeOrAdd(engine::GameObject* go) {
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }
  template <class T, class TBaseModel>
  static engine::Routine CreatePawnOnce(eCommonBaseAssetType baseAssetType_, std::string baseObjName_,
                                        std::string modelAssetName_, std::function<void(T*)> callback,
                                        engine::Transform* tmParent_, bool instantiateInWorldSpace_,
                                        bool isUndergroundCreate_, bool isRetry);
  template <class T>
  static engine::Routine CreateItemUnitOnce(eCommonBaseAssetType baseAssetType_, std::string baseObjName_,
                                            std::string assetName_, std::function<void(T*)> callback,
                                            engine::Transform* tmParent_, bool instantiateInWorldSpace_,
                                            bool isRetry);
  static std::string TemplateName(eCommonBaseAssetType baseAssetType_, const std::string& baseObjName_) {
    return ContainsAssetKey(baseObjName_) ? baseObjName_ : GetBaseAssetName(baseAssetType_);
  }
};

template <class T>
engine::Routine AssetManager::CreateEntry(std::string assetName_, std::function<void(T*)> callback,
                                          engine::Transform* parent_, bool isUndergroundCreate_) {
  engine::Ref<engine::GameObject> made;
  co_await CreateAssetAsync<engine::GameObject>(std::move(assetName_), [&made](engine::GameObject* go) { made = go; },
                                                parent_, false, isUndergroundCreate_);
  if (callback) callback(made ? made->GetComponent<T>() : nullptr);
}

template <class TPhotoZone>
engine::Routine AssetManager::CreatePhotoZone(std::function<void(TPhotoZone*)> callback) {
  if (engine::Component* kept = Services().PhotoZone()) {
    if (callback) callback(dynamic_cast<TPhotoZone*>(kept));
    co_return;
  }
  engine::Ref<TPhotoZone> made;
  co_await CreateAssetAsync<TPhotoZone>("PhotoZone", [&made](TPhotoZone* zone) { made = zone; });
  if (!made) {
    if (callback) callback(nullptr);
    co_return;
  }
  Services().SetPhotoZone(made.Get());
  made->SetStandingInitValue();
  if (callback) callback(made.Get());
}

template <class TCustomLODRendererList>
engine::Routine AssetManager::CreateMeshAsync(std::string key_,
                                              std::function<void(TCustomLODRendererList*)> finishCallBack_,
                                              engine::Transform* tmParent_) {
  if (!ContainsAssetKey(key_)) {
    if (finishCallBack_) finishCallBack_(nullptr);
    co_return;
  }
  engine::Ref<TCustomLODRendererList> made;
  co_await CreateAssetAsync<TCustomLODRendererList>(
      key_, [&made](TCustomLODRendererList* list) { made = list; }, tmParent_);
  if (made) made->gameObject()->SetName(key_);
  if (finishCallBack_) finishCallBack_(made.Get());
}

template <class T>
engine::Routine AssetManager::LoadSceneWithRoot(std::string sceneName_, bool isSetActiveScene_, bool isTetrahedralize_,
                                                std::function<void(T*)> callback) {
  if (sceneName_.empty()) co_return;
  Arvelin::SceneInstance kept;
  co_await LoadSceneAsync(std::move(sceneName_), engine::LoadSceneMode::Additive, isSetActiveScene_, isTetrahedralize_,
                          [&kept](Arvelin::SceneInstance instance) { kept = std::move(instance); });
  if (!kept.IsValid()) co_return;
  engine::Ref<T> root(Arvelin::BaseSceneManager::GetComponentInRootObject<T>(kept.Scene));
  if (!root) {
    // Nobody would ever unload a scene that was never handed over.
    co_await UnloadSceneAsync(kept);
    co_return;
  }
  root->SetSceneInstance(kept);
  if (callback) callback(root.Get());
}

template <class T>
engine::Routine AssetManager::CreateBaseCharacterPawnAsync(eCommonBaseAssetType baseAssetType_,
                                                           std::string baseObjName_, std::function<void(T*)> callback,
                                                           engine::Transform* tmParent_,
                                                           bool instantiateInWorldSpace_, bool isUndergroundCreate_) {
  std::string name = TemplateName(baseAssetType_, baseObjName_);
  if (name.empty()) co_return;
  engine::Ref<engine::GameObject> made;
  co_await CreateAssetAsync<engine::GameObject>(std::move(name), [&made](engine::GameObject* go) { made = go; },
                                                tmParent_, instantiateInWorldSpace_, isUndergroundCreate_);
  T* pawn = TakeOrAdd<T>(made.Get());
  if (callback) callback(pawn);
}

template <class T, class TBaseModel>
engine::Routine AssetManager::CreatePawnOnce(eCommonBaseAssetType baseAssetType_, std::string baseObjName_,
                                             std::string modelAssetName_, std::function<void(T*)> callback,
                                             engine::Transform* tmParent_, bool instantiateInWorldSpace_,
                                             bool isUndergroundCreate_, bool isRetry) {
  std::string name = TemplateName(baseAssetType_, baseObjName_);
  if (name.empty() || modelAssetName_.empty()) co_return;
  engine::Ref<engine::Transform> parent(tmParent_);
  engine::Ref<engine::GameObject> made;
  co_await CreateAssetAsync<engine::GameObject>(std::move(name), [&made](engine::GameObject* go) { made = go; },
                                                tmParent_, instantiateInWorldSpace_, isUndergroundCreate_);
  engine::Ref<T> pawn;
  if (made) {
    made->SetName(modelAssetName_);
    pawn = TakeOrAdd<T>(made.Get());
  }
  if (!pawn) {
    // The same template again can fail the same way: one retry, then none.
    if (!isRetry) {
      co_await CreatePawnOnce<T, TBaseModel>(baseAssetType_, std::move(baseObjName_), Consts::Temp::CHARACTER_DUMMY_NAME,
                                             [&pawn](T* p) { pawn = p; }, parent.Get(), instantiateInWorldSpace_,
                                             false, true);
    }
    if (callback) callback(pawn.Get());
    co_return;
  }
  engine::Transform* model = pawn->transform()->Find("MODEL");
  if (model && !model->gameObject()->template GetComponentInChildren<TBaseModel>(true)) {
    co_await CreateAssetAsync<TBaseModel>(modelAssetName_ + "_L1_Skin", nullptr, model, instantiateInWorldSpace_,
                                          isUndergroundCreate_);
  }
  if (callback) callback(pawn.Get());
}

template <class T>
engine::Routine AssetManager::CreateItemUnitOnce(eCommonBaseAssetType baseAssetType_, std::string baseObjName_,
                                                 std::string assetName_, std::function<void(T*)> callback,
                                                 engine::Transform* tmParent_, bool instantiateInWorldSpace_,
                                                 bool isRetry) {
  if (assetName_.empty()) assetName_ = Consts::Temp::WEAPON_DUMMY_NAME;
  engine::Ref<engine::Transform> parent(tmParent_);
  engine::Ref<engine::GameObject> made;
  co_await CreateAssetAsync<engine::GameObject>(GetBaseAssetName(baseAssetType_),
                                                [&made](engine::GameObject* go) { made = go; }, tmParent_,
                                                instantiateInWorldSpace_, false);
  engine::Ref<T> unit;
  if (made) {
    made->SetName(baseObjName_);
    unit = TakeOrAdd<T>(made.Get());
  }
  if (!unit) {
    if (!isRetry) {
      co_await CreateItemUnitOnce<T>(baseAssetType_, std::move(baseObjName_), Consts::Temp::WEAPON_DUMMY_NAME,
                                     [&unit](T* u) { unit = u; }, parent.Get(), instantiateInWorldSpace_, true);
    }
    if (callback) callback(unit.Get());
    co_return;
  }
  engine::Ref<engine::Transform> model(unit->transform()->Find("MODEL"));
  if (model) {
    engine::Ref<engine::GameObject> mesh;
    co_await CreateAssetAsync<engine::GameObject>(assetName_ + "_L1_Mesh", [&mesh](engine::GameObject* go) { mesh = go; },
                                                  model.Get(), instantiateInWorldSpace_, false);
    if (!mesh && model) {
      co_await CreateAssetAsync<engine::GameObject>(assetName_ + "_L1_Skin", nullptr, model.Get(),
                                                    instantiateInWorldSpace_, false);
    }
  }
  if (callback) callback(unit.Get());
}

}  // namespace VORN
