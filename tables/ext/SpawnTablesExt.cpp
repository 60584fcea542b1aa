/*
 * Fills the monster spawn tables from text assets whose names stand in the map table. Both
 * LoadAsync methods return the same step routine with a different name column. Each step starts
 * one asset load, and the load's callback parses the asset into the table.
 */
#include <functional>
#include <string>
#include <vector>

#include "framework/BaseAssetManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cMonsterSpawnTable.h"

namespace VORN {

namespace {

class MapFilesLoadRoutine final : public engine::IStepRoutine {
 public:
  using Column = Arvelin::RecordText tbl::cMapBasicTable_Record::*;
  MapFilesLoadRoutine(Arvelin::cBaseTable* table, std::function<bool()> hasStore, Column column)
      : table_(table), hasStore_(std::move(hasStore)), column_(column) {}

  bool MoveNext() override {
    // The names are gathered at the first step, not at construction, so the map table must be
    // loaded by then. Without it there are no files and the routine ends at once.
    if (!started_) {
      started_ = true;
      // New is called only when the table has no store yet; an existing one is kept.
      if (!hasStore_()) table_->New();
      if (auto* maps = TableManager::mapBasicTable(); maps && maps->Records())
        for (const auto& e : *maps->Records())
          if (!(e.value.get()->*column_).empty()) files_.push_back((e.value.get()->*column_).str());
    }
    if (next_ >= files_.size()) return false;
    const std::string file = files_[next_++];
    Arvelin::cBaseTable* table = table_;
    // The callback holds the table pointer and its own copy of the file name, so it does not
    // depend on this routine, but the table must outlive the load.
    current_ = engine::StepValue(Arvelin::BaseAssetManager::LoadAssetAsync<engine::TextAsset>(
        file, [table, file](engine::TextAsset* asset) {
          // A failed load leaves the table as it is and has nothing to release.
          if (!asset) return;
          table->IsLoaded(table->Parse(asset));
          Arvelin::BaseAssetManager::ReleaseAsset(file, false);
        }));
    return true;
  }
  const engine::StepValue& Current() const override { return current_; }
  void Reset() override {}
  void Dispose() override {}

 private:
  Arvelin::cBaseTable* table_;
  std::function<bool()> hasStore_;
  Column column_;
  bool started_ = false;
  std::vector<std::string> files_;
  size_t next_ = 0;
  engine::StepValue current_;
};

}  // namespace

Arvelin::StepRoutinePtr cMonsterSpawnTable::LoadAsync() {
  return std::make_shared<MapFilesLoadRoutine>(this, [this] { return Records() != nullptr; }, &tbl::cMapBasicTable_Record::MONSTER_SPAWN_FILENAME);
}

Arvelin::StepRoutinePtr cMonsterSpawnListTable::LoadAsync() {
  return std::make_shared<MapFilesLoadRoutine>(this, [this] { return Records() != nullptr; },
                                               &tbl::cMapBasicTable_Record::MONSTER_SPAWN_LIST_FILENAME);
}

}  // namespace VORN
