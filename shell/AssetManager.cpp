/*
 * Turns table indices and asset keys into asset names and hands these to the base manager's
 * loaders for sprites, animator controllers and scenes. Most sprite loads go through
 * LoadFoundSprite, which takes a name finder, an atlas and a rule for a missing name; the
 * character face and portrait loads are written out because they fall back to a shared portrait.
 * Controller names come from a costume's hero and a stance, and an empty name means there is
 * nothing to load. The services and the fallback's use flag are state shared by the whole process.
 */
#include "shell/AssetManager.h"

#include <cctype>

#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

using TM = TableManager;
using T = Consts::Temp;
using PetResource = tbl::cPetResourceTable_Record;
using MonsterResource = tbl::cMonsterResourceTable_Record;

constexpr const char* kLoadFail = "IMG_Temp_LoadFail";
constexpr const char* kUnknownPortrait = "IMG_Portrait_PC_Unknown_01";

struct State {
  std::shared_ptr<AssetServices> services = std::make_shared<AssetServices>();
  // The window manager's counted use of the portrait fallback, taken once.
  bool fallbackUseTaken = false;
};

// Made on first use and never deleted, so it stays valid for callers that run during program exit.
State& Shared() {
  static State* state = new State();
  return *state;
}

// The ASSET_NAME of an asset key; nothing when the asset table lacks it.
std::optional<std::string> AssetName(const std::string& assetKey) {
  auto record = detail::Row(TM::assetTable(), tbl::cAssetTable_Key(assetKey));
  if (!record) return std::nullopt;
  return record->ASSET_NAME;
}

std::string RemoveAll(std::string text, std::string_view what) {
  // The search resumes where the last match was cut out. Removing _01 from A_01_B_01 cuts at 1,
  // giving A_B_01, then at 3, giving A_B. The text to remove must not be empty: an empty one is
  // found at every step and the loop would not end.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// FIGHTER gives Fighter.
std::string JobName(eJobType jobType) {
  std::string name;
  for (const EnumMemberInfo& m : EnumInfo<eJobType>::Members()) {
    if (m.value == static_cast<int64_t>(jobType)) name = std::string(m.name);
  }
  // A value without an enum name becomes its number, so 99 gives "99" and the caller still gets a
  // name to ask for.
  if (name.empty()) return std::to_string(static_cast<int32_t>(jobType));
  for (size_t i = 0; i < name.size(); ++i) {
    // The C character functions take unsigned char values, and a negative char would be outside
    // their range. Only the first letter stays upper case, so a name such as AB_CD becomes Ab_cd.
    const auto c = static_cast<unsigned char>(name[i]);
    name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return name;
}

// The costume's base name: the asset name of its hero's default costume mesh.
std::optional<std::string> CostumeBaseName(int64_t clothesCostumeIndex, std::string* costumeCode) {
  // Walks from the costume to its hero, then to the hero's default costume, and uses that one's
  // mesh. All costumes of a hero thus share one base name, and a missing row on the way gives no
  // name.
  auto costume = detail::Row(TM::costumeBasicTable(), clothesCostumeIndex);
  if (!costume) return std::nullopt;
  auto hero = detail::Row(TM::characterBasicTable(), costume->CHARACTER_INDEX);
  if (!hero) return std::nullopt;
  auto defaultCostume = detail::Row(TM::costumeBasicTable(), hero->CLO_COSTUME_INDEX);
  if (!defaultCostume) return std::nullopt;
  // Written only for a costume other than the default. If a hero's default is costume 10, then
  // costume 10 leaves the text untouched and costume 11 stores its own code.
  if (costumeCode && costume->COSTUME_INDEX != hero->CLO_COSTUME_INDEX) *costumeCode = costume->COSTUME_CODE_01;
  return AssetName(defaultCostume->MESH_ASSETKEY_01);
}

engine::Routine LoadController(std::string name, AssetManager::ControllerCallback callback) {
  // An empty name ends the routine without calling the callback, so a caller must not rely on the
  // callback alone to learn that the load is over.
  if (name.empty()) co_return;
  co_await Arvelin::BaseAssetManager::LoadAssetAsync<engine::RuntimeAnimatorController>(std::move(name),
                                                                                          std::move(callback));
}

// What a sprite load does when the record that names its sprite is missing.
enum class OnMissing { CallbackNone, LoadFail, NoCallback };

// One sprite of the family: the name is found when the routine starts; an
// empty atlas loads a single sprite.
engine::Routine LoadFoundSprite(std::function<std::optional<std::string>()> find, std::string atlas,
                                OnMissing onMissing, AssetManager::SpriteCallback callback) {
  // The OnMissing rule covers only a name that can't be found. When a name is found but its sprite
  // does not load, the outcome is up to the base manager's loader.
  std::optional<std::string> name = find();
  if (!name) {
    if (onMissing == OnMissing::LoadFail) {
      // The failure image is loaded as a single sprite, even when the caller named an atlas.
      co_await Arvelin::BaseAssetManager::LoadSingleSpriteAsync(kLoadFail, std::move(callback));
    } else if (onMissing == OnMissing::CallbackNone && callback) {
      callback(nullptr);
    }
    co_return;
  }
  if (atlas.empty()) {
    co_await Arvelin::BaseAssetManager::LoadSingleSpriteAsync(std::move(*name), std::move(callback));
  } else {
    co_await Arvelin::BaseAssetManager::LoadAtlasSpriteAsync(std::move(atlas), std::move(*name), std::move(callback));
  }
}

// The asset name of a resource record's asset-key column.
template <class Table, class Record = typename Table::Record>
std::function<std::optional<std::string>()> ResourceAsset(Table* (*table)(), int64_t index,
                                                          Arvelin::RecordText Record::*column) {
  // Captures the table's accessor rather than the table, so the table is asked for when the
  // routine runs. The column is a member pointer, which lets one helper serve the icon, portrait
  // and background keys of different record types.
  return [table, index, column]() -> std::optional<std::string> {
    auto resource = detail::Row(table(), index);
    return resource ? AssetName((*resource).*column) : std::nullopt;
  };
}

std::function<std::optional<std::string>()> Named(std::string name) {
  // A name is reported even when it is empty, so the OnMissing rule passed along with this finder
  // never applies.
  return [name = std::move(name)]() -> std::optional<std::string> { return name; };
}

}  // namespace

engine::Routine AssetManager::Initialize() { co_await BaseAssetManager::Initialize(); }

void AssetManager::Terminate() { BaseAssetManager::Terminate(); }

void AssetManager::SetServices(std::shared_ptr<AssetServices> services) {
  // Null puts back a default object, so Services() can dereference without a test. A reference
  // obtained from Services() should not be kept across this call, which may free the object behind
  // it.
  Shared().services = services ? std::move(services) : std::make_shared<AssetServices>();
}

AssetServices& AssetManager::Services() { return *Shared().services; }

// Clears only the use flag; the installed services stay.
void AssetManager::ResetForTests() { Shared().fallbackUseTaken = false; }

void AssetManager::StartFaceIconFallback(SpriteCallback callback_) {
  // One counted use for the process: the sprite stays loaded once it is, and
  // a use per call would never be given back.
  engine::Routine load = Shared().fallbackUseTaken
                             ? LoadSingleSpriteAsync(kUnknownPortrait, std::move(callback_))
                             : LoadAsset<engine::Sprite>(kUnknownPortrait, std::move(callback_));
  // Set once the routine is made, not when the sprite arrives, so a second request during the
  // first load already takes the uncounted path.
  Shared().fallbackUseTaken = true;
  // A false return has to leave the routine intact, because the next line moves it to an
  // AssetManager found in the scene.
  if (Services().StartOnWindowManager(load)) return;
  if (auto* self = engine::Object::FindObjectOfType<AssetManager>()) self->StartRoutine(std::move(load));
}

engine::Routine AssetManager::LoadAssetIcon(std::string spriteAtlasName_, std::string spriteName_,
                                            SpriteCallback callback_) {
  return LoadFoundSprite([key = std::move(spriteName_)] { return AssetName(key); }, std::move(spriteAtlasName_),
                         OnMissing::CallbackNone, std::move(callback_));
}

engine::Routine AssetManager::LoadPCFaceIcon(int64_t characterIndex_, SpriteCallback callback_) {
  // The two kinds of failure differ here: a missing row or asset name gives the callback null,
  // while a name whose sprite doesn't load leads to the fallback portrait.
  auto resource = detail::Row(TM::characterResourceTable(), characterIndex_);
  auto name = resource ? AssetName(resource->ICON_ASSETKEY) : std::nullopt;
  if (!name) {
    if (callback_) callback_(nullptr);
    co_return;
  }
  engine::Ref<engine::Sprite> sprite;
  // The inner callback only stores the result, so callback_ does not see a null before the
  // fallback has had its turn. Capturing the local by reference works because this routine is
  // suspended, with its locals kept, until the load ends.
  co_await LoadAtlasSpriteAsync(T::UIATLAS_ICON_CHARACTER, *name, [&sprite](engine::Sprite* s) { sprite = s; });
  if (!sprite) {
    // The fallback runs as a separate routine, so this one can finish before callback_ has been
    // called.
    StartFaceIconFallback(std::move(callback_));
    co_return;
  }
  if (callback_) callback_(sprite.Get());
}

engine::Routine AssetManager::LoadPCPortrait(int64_t characterIndex_, SpriteCallback callback_) {
  auto resource = detail::Row(TM::characterResourceTable(), characterIndex_);
  auto name = resource ? AssetName(resource->IMAGE_ASSETKEY) : std::nullopt;
  // Unlike the face icon, a missing row or asset name also shows the fallback portrait instead of
  // giving null.
  if (!name) {
    StartFaceIconFallback(std::move(callback_));
    co_return;
  }
  engine::Ref<engine::Sprite> sprite;
  co_await LoadSingleSpriteAsync(*name, [&sprite](engine::Sprite* s) { sprite = s; });
  if (!sprite) {
    StartFaceIconFallback(std::move(callback_));
    co_return;
  }
  if (callback_) callback_(sprite.Get());
}

engine::Routine AssetManager::LoadStanceIcon(int64_t stanceIndex_, SpriteCallback callback_) {
  auto stance = detail::Row(TM::stanceBasicTable(), stanceIndex_);
  // A missing row is answered here with null, the same result the overload below gives for a null
  // record.
  if (!stance) {
    if (callback_) callback_(nullptr);
    co_return;
  }
  co_await LoadStanceIcon(std::shared_ptr<const tbl::cStanceBasicTable_Record>(stance), std::move(callback_));
}

engine::Routine AssetManager::LoadStanceIcon(std::shared_ptr<const tbl::cStanceBasicTable_Record> table_,
                                             SpriteCallback callback_) {
  // The finder holds a share of the record, so it stays alive until the routine starts and the
  // name is made, even if the caller lets go of it.
  return LoadFoundSprite(
      [table_]() -> std::optional<std::string> {
        if (!table_) return std::nullopt;
        return runtime::Format(Consts::CHARACTER_STANCE_ICON_ASSET_NAME_FORMAT, {table_->STANCE_CODE.view()});
      },
      T::UIATLAS_ICON_STANCE, OnMissing::CallbackNone, std::move(callback_));
}

engine::Routine AssetManager::LoadJobIcon(eJobType jobType_, SpriteCallback callback_) {
  // The sprite name is built from the job's enum name with a leading capital, or from its number
  // when it has no name.
  return LoadFoundSprite(
      [jobType_] { return runtime::Format(Consts::CHARACTER_JOB_ICON_ASSET_NAME_FORMAT, {JobName(jobType_)}); },
      T::UIATLAS_ICON_JOB, OnMissing::CallbackNone, std::move(callback_));
}

engine::Routine AssetManager::LoadJobIcon(int64_t characterIndex_, SpriteCallback callback_, bool isNPC_) {
  std::optional<eJobType> job;
  // The index is looked up in one table only: an NPC that isn't found is not searched for among
  // the characters, where the same number could belong to someone else.
  if (isNPC_) {
    if (auto npc = detail::Row(TM::npcBasicTable(), characterIndex_)) job = npc->JOB_TYPE;
  } else if (auto hero = detail::Row(TM::characterBasicTable(), characterIndex_)) {
    job = hero->JOB_TYPE;
  }
  // A missing row shows the failure image here, while the stance icon gives null in the same case.
  if (!job) {
    co_await LoadSingleSpriteAsync(kLoadFail, std::move(callback_));
    co_return;
  }
  co_await LoadJobIcon(*job, std::move(callback_));
}

engine::Routine AssetManager::LoadTierBg(eNetCharTierType tierType, SpriteCallback callback_) {
  return LoadFoundSprite(
      [tierType] { return runtime::Format(Consts::ITEM_BG_ASSET_NAME_FORMAT, {static_cast<int32_t>(tierType) + 1}); },
      T::UIATLAS_ICON_ITEM, OnMissing::CallbackNone, std::move(callback_));
}

engine::Routine AssetManager::LoadCityImage(std::string assetName_, SpriteCallback callback_) {
  return LoadFoundSprite(Named(std::move(assetName_)), T::UIATLAS_CONTENT_DRAFTCITY, OnMissing::CallbackNone,
                         std::move(callback_));
}

engine::Routine AssetManager::LoadSprite_PawnQuestMark(std::string spriteName_, SpriteCallback callback_) {
  return LoadFoundSprite(Named(std::move(spriteName_)), T::UIATLAS_CONTENT_QUESTMARK, OnMissing::CallbackNone,
                         std::move(callback_));
}

engine::Routine AssetManager::LoadPetPortrait(int64_t tableIndex_, SpriteCallback callback_) {
  // The empty atlas makes this a single sprite load. A missing portrait gives null, whereas the
  // pet icon below shows the failure image.
  return LoadFoundSprite(ResourceAsset(&TM::petResourceTable, tableIndex_, &PetResource::IMAGE_ASSETKEY),
                         "", OnMissing::CallbackNone, std::move(callback_));
}

engine::Routine AssetManager::LoadPetIcon(int64_t tableIndex_, SpriteCallback callback_) {
  return LoadFoundSprite(ResourceAsset(&TM::petResourceTable, tableIndex_, &PetResource::ICON_ASSETKEY),
                         T::UIATLAS_ICON_PET, OnMissing::LoadFail, std::move(callback_));
}

engine::Routine AssetManager::LoadMonsterIcon(int64_t monsterIndex_, SpriteCallback callback_) {
  return LoadFoundSprite(ResourceAsset(&TM::monsterResourceTable, monsterIndex_, &MonsterResource::ICON_ASSETKEY),
                         T::UIATLAS_ICON_MONSTER, OnMissing::LoadFail, std::move(callback_));
}

engine::Routine AssetManager::LoadMonsterPortrait(int64_t monsterIndex_, SpriteCallback callback_) {
  // With NoCallback a missing row or key leaves the callback uncalled, so whatever the caller
  // showed before stays. The monster icon shows the failure image instead.
  return LoadFoundSprite(ResourceAsset(&TM::monsterResourceTable, monsterIndex_, &MonsterResource::PORTRAIT_ASSETKEY),
                         T::UIATLAS_ICON_MONSTER, OnMissing::NoCallback, std::move(callback_));
}

engine::Routine AssetManager::LoadMonsterBackGroundIcon(int64_t monsterIndex_, SpriteCallback callback_) {
  return LoadFoundSprite(ResourceAsset(&TM::monsterResourceTable, monsterIndex_, &MonsterResource::BACKGROUND_ASSETKEY),
                         T::UIATLAS_COMMON_FRAME, OnMissing::NoCallback, std::move(callback_));
}

engine::Routine AssetManager::LoadExpeditionBackGround(std::string key_, SpriteCallback callback_) {
  // The key goes through the asset table first, unlike the city image and quest mark loads, which
  // take the sprite name itself.
  return LoadFoundSprite([key = std::move(key_)] { return AssetName(key); }, T::UIATLAS_CONTENT_EXPEDITION,
                         OnMissing::NoCallback, std::move(callback_));
}

std::string AssetManager::AnimatorControllerName(int64_t clothesCostumeIndex_, int64_t stanceIndex_) {
  // Index 0 means no costume. This and the failed lookups below return an empty name, which
  // LoadController takes as nothing to load.
  if (clothesCostumeIndex_ == 0) return {};
  std::string costumeCode;
  auto baseName = CostumeBaseName(clothesCostumeIndex_, &costumeCode);
  if (!baseName) return {};
  std::string stanceCode = "NoWeapon";
  // Stance 0 keeps the NoWeapon code, but any other index must have a row; an unknown stance gives
  // no name rather than the unarmed one.
  if (stanceIndex_ != 0) {
    auto stance = detail::Row(TM::stanceBasicTable(), stanceIndex_);
    if (!stance) return {};
    stanceCode = stance->STANCE_CODE;
  }
  if (!costumeCode.empty()) {
    // The costume's own controller is tried first. Its name uses the base without _01, so Hero_01
    // goes in as Hero, next to the costume code.
    std::string name = runtime::Format(Consts::COSTUME_STANCE_CONTROLLER_ASSET_NAME_FORMAT,
                                       {RemoveAll(*baseName, "_01"), costumeCode, "L1", stanceCode});
    // Used only when the asset catalogue has it. Otherwise the hero's default controller serves,
    // with the base name unchanged, so a costume needs no controller of its own.
    if (ContainsAssetKey(name)) return name;
  }
  return runtime::Format(Consts::CHARACTER_STANCE_CONTROLLER_ASSET_NAME_FORMAT, {*baseName, "L1", stanceCode});
}

std::string AssetManager::LobbyAnimatorControllerName(int64_t clothesCostumeIndex_) {
  if (clothesCostumeIndex_ == 0) return {};
  // No costume code is asked for, so all costumes of a hero share the lobby controller of the
  // default one.
  auto baseName = CostumeBaseName(clothesCostumeIndex_, nullptr);
  if (!baseName) return {};
  return runtime::Format(Consts::CHARACTER_STANCE_CONTROLLER_ASSET_NAME_FORMAT, {*baseName, "L1", "CommonLobby"});
}

// The names are made when the routine starts, not when it is made.
engine::Routine AssetManager::LoadAnimatorController(int64_t clothesCostumeIndex_, int64_t stanceIndex_,
                                                     ControllerCallback callback_) {
  co_await LoadController(AnimatorControllerName(clothesCostumeIndex_, stanceIndex_), std::move(callback_));
}

engine::Routine AssetManager::LoadLobbyAnimatorController(int64_t clothesCostumeIndex_, ControllerCallback callback_) {
  co_await LoadController(LobbyAnimatorControllerName(clothesCostumeIndex_), std::move(callback_));
}

engine::Routine AssetManager::LoadAsync_CutsceneScene(std::string sceneName_, bool isSetActiveScene_,
                                                      bool isTetrahedralize_,
                                                      std::function<void(Arvelin::CutsceneControl*)> callback) {
  // The three scene loaders differ only in the root component type they ask for, which is also
  // what the callback receives.
  return LoadSceneWithRoot<Arvelin::CutsceneControl>(std::move(sceneName_), isSetActiveScene_, isTetrahedralize_,
                                                     std::move(callback));
}

engine::Routine AssetManager::LoadAsync_WorldScene(std::string sceneName_, bool isSetActiveScene_,
                                                   bool isTetrahedralize_,
                                                   std::function<void(Arvelin::WorldControl*)> callback) {
  return LoadSceneWithRoot<Arvelin::WorldControl>(std::move(sceneName_), isSetActiveScene_, isTetrahedralize_,
                                                  std::move(callback));
}

engine::Routine AssetManager::LoadAsync_PlaceScene(std::string sceneName_, bool isSetActiveScene_,
                                                   bool isTetrahedralize_,
                                                   std::function<void(Arvelin::PlaceEnvironment*)> callback) {
  return LoadSceneWithRoot<Arvelin::PlaceEnvironment>(std::move(sceneName_), isSetActiveScene_, isTetrahedralize_,
                                                      std::move(callback));
}

engine::Routine AssetManager::UnloadAsync_CutsceneScene(Arvelin::SceneInstance sceneInstance_) {
  // The instance is moved into the unload routine, so the caller need not keep its own copy while
  // the routine runs.
  return UnloadSceneAsync(std::move(sceneInstance_));
}
engine::Routine AssetManager::UnloadAsync_WorldScene(Arvelin::SceneInstance sceneInstance_) {
  return UnloadSceneAsync(std::move(sceneInstance_));
}
engine::Routine AssetManager::UnloadAsync_PlaceScene(Arvelin::SceneInstance sceneInstance_) {
  return UnloadSceneAsync(std::move(sceneInstance_));
}

std::string AssetManager::GetBaseAssetName(eCommonBaseAssetType baseAssetType_) {
  // There is no default label, so a compiler that warns about unhandled enum members can point out
  // a new type added without a name. NONE and values outside the enum reach the empty result
  // below.
  switch (baseAssetType_) {
    case eCommonBaseAssetType::BACK: return "BACK_CommonBase_00";
    case eCommonBaseAssetType::MATE: return "MATE_CommonBase_00";
    case eCommonBaseAssetType::MON: return "MON_CommonBase_00";
    case eCommonBaseAssetType::NPC: return "NPC_CommonBase_00";
    case eCommonBaseAssetType::PC: return "PC_CommonBase_00";
    case eCommonBaseAssetType::PET: return "PET_CommonBase_00";
    case eCommonBaseAssetType::WPN: return "WPN_CommonBase_00";
    case eCommonBaseAssetType::NONE: break;
  }
  return {};
}

}  // namespace VORN
