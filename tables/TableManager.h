#pragma once
// Owner of all static game data: the two table registries, the item-drop map,
// the loading routines and one typed property per table.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tables/ItemDropInfo.h"
#include "tables/RecordMap.h"
#include "tables/StepRoutine.h"
#include "tables/TableRegistry.h"
#include "tables/gen/TableForward.h"

namespace VORN {

enum class ePatchLoadStatus {
  Success,
  MissingAsset,  // the asset did not arrive (unknown key, failed load)
  EmptyAsset,    // the asset holds no bytes
  ReadError,     // the stream could not be read; the message names table and row
};

struct PatchLoadResult {
  ePatchLoadStatus status = ePatchLoadStatus::MissingAsset;
  std::string message;
  bool ok() const { return status == ePatchLoadStatus::Success; }
};

class TableManager {
 public:
  using ItemDropGroups = Arvelin::RecordMap<eItemDropInfoType, std::vector<cItemDropInfoData>>;
  using ItemDropMap = Arvelin::RecordMap<int64_t, ItemDropGroups>;

  // Registries.
  static std::shared_ptr<TableRegistry> CreateClientTables();
  static std::shared_ptr<TableRegistry> CreatePatchTables();
  static const std::shared_ptr<TableRegistry>& PatchTables();
  static const std::shared_ptr<TableRegistry>& ClientTables();
  static void InitPatchTables();
  static void ClearPatchTables();
  // True after a patch stream was loaded successfully (and, as for any
  // registry, when every registered table reports IsLoaded).
  static bool IsLoadedPatchTables();

  // Loading.
  static Arvelin::StepRoutinePtr LoadClientTables();
  static Arvelin::StepRoutinePtr LoadPatchTables();
  static Arvelin::StepRoutinePtr Load(const std::string& key);
  static PatchLoadResult Load_Table(std::span<const uint8_t> bytes);
  // Merges a file holding only an item-drop section; false when it is missing
  // or cannot be read.
  static bool LoadOnlyItemDropInfo(const std::string& path);
  // The outcome of the latest Load (LoadPatchTables included).
  static const PatchLoadResult& LastPatchLoadResult();

  static ItemDropMap& _itemDropInfoTables();

  // The typed properties: the object registered under each class, or none.
#include "tables/gen/TableManagerProperties.inc"

  // Drops every registry and map; the next use builds them anew.
  static void ResetForTests();

 private:
  static void EnsureInitialized();
  static void ReadItemDropSection(runtime::BinaryReader& reader);
  template <class T>
  static T* PatchTable() {
    EnsureInitialized();
    const auto& r = PatchTables();
    return r ? dynamic_cast<T*>(r->Find(typeid(T))) : nullptr;
  }
  template <class T>
  static T* ClientTable() {
    EnsureInitialized();
    const auto& r = ClientTables();
    return r ? dynamic_cast<T*>(r->Find(typeid(T))) : nullptr;
  }
};

}  // namespace VORN
