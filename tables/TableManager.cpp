#include "tables/TableManager.h"

#include <fstream>
#include <iterator>

#include "tables/TableAssetSource.h"
#include "tables/TableExceptions.h"

namespace VORN {

namespace {

struct State {
  bool initialized = false;
  std::shared_ptr<TableRegistry> clientTables;
  std::shared_ptr<TableRegistry> patchTables;
  TableManager::ItemDropMap itemDrops;
  bool patchLoaded = false;
  PatchLoadResult last;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void TableManager::EnsureInitialized() {
  State& s = S();
  if (s.initialized) return;
  s.initialized = true;
  s.clientTables = CreateClientTables();
  s.patchTables = CreatePatchTables();
}

void TableManager::ResetForTests() { S() = State{}; }

const std::shared_ptr<TableRegistry>& TableManager::PatchTables() {
  EnsureInitialized();
  return S().patchTables;
}

const std::shared_ptr<TableRegistry>& TableManager::ClientTables() {
  EnsureInitialized();
  return S().clientTables;
}

TableManager::ItemDropMap& TableManager::_itemDropInfoTables() {
  EnsureInitialized();
  return S().itemDrops;
}

const PatchLoadResult& TableManager::LastPatchLoadResult() { return S().last; }

void TableManager::InitPatchTables() {
  EnsureInitialized();
  S().patchTables = CreatePatchTables();
  S().patchLoaded = false;
}

void TableManager::ClearPatchTables() {
  EnsureInitialized();
  State& s = S();
  if (!s.patchTables) return;
  for (const auto& e : *s.patchTables) e.table->Clear();
  s.patchTables->Clear();
  s.patchTables.reset();
  s.patchLoaded = false;
}

bool TableManager::IsLoadedPatchTables() {
  EnsureInitialized();
  State& s = S();
  if (!s.patchTables) return false;
  if (s.patchLoaded) return true;
  for (const auto& e : *s.patchTables)
    if (!e.table->IsLoaded()) return false;
  return true;
}

void TableManager::ReadItemDropSection(runtime::BinaryReader& reader) {
  ItemDropMap& drops = S().itemDrops;
  const int32_t items = reader.ReadInt32();
  for (int32_t i = 0; i < items; ++i) {
    const int64_t itemIndex = reader.ReadInt64();
    const auto* found = drops.Find(itemIndex);
    std::shared_ptr<ItemDropGroups> groups = found ? *found : nullptr;
    if (!groups) {
      groups = std::make_shared<ItemDropGroups>();
      drops.TryAdd(itemIndex, groups);
    }
    const int32_t groupCount = reader.ReadInt32();
    for (int32_t g = 0; g < groupCount; ++g) {
      const auto kind = static_cast<eItemDropInfoType>(reader.ReadInt32());
      const auto* list = groups->Find(kind);
      std::shared_ptr<std::vector<cItemDropInfoData>> entries = list ? *list : nullptr;
      if (!entries) {
        entries = std::make_shared<std::vector<cItemDropInfoData>>();
        groups->TryAdd(kind, entries);
      }
      const int32_t count = reader.ReadInt32();
      // An entry takes at least 4 + 8 + 8 + 1 + 1 bytes.
      if (count > 0) entries->reserve(entries->size() + std::min<size_t>(count, reader.Remaining() / 22));
      for (int32_t n = 0; n < count; ++n) {
        cItemDropInfoData d;
        d.Type = static_cast<eItemDropInfoDataType>(reader.ReadInt32());
        d.value1 = reader.ReadInt64();
        d.value2 = reader.ReadInt64();
        d.startDate = reader.ReadString();
        d.endDate = reader.ReadString();
        entries->push_back(std::move(d));
      }
    }
  }
}

PatchLoadResult TableManager::Load_Table(std::span<const uint8_t> bytes) {
  EnsureInitialized();
  State& s = S();
  s.patchLoaded = false;
  PatchLoadResult result;
  try {
    if (!s.patchTables) s.patchTables = CreatePatchTables();
    runtime::BinaryReader reader(bytes);
    for (const auto& e : *s.patchTables) e.table->Deserializes(reader);
    try {
      ReadItemDropSection(reader);
    } catch (const runtime::Exception& e) {
      throw runtime::Exception(std::string("item-drop section: ") + e.what());
    }
    result.status = ePatchLoadStatus::Success;
    s.patchLoaded = true;
  } catch (const std::bad_alloc&) {
    result.status = ePatchLoadStatus::ReadError;
    result.message = "out of memory while reading the patch tables";
  } catch (const runtime::Exception& e) {
    result.status = ePatchLoadStatus::ReadError;
    result.message = e.what();
  }
  s.last = result;
  return result;
}

bool TableManager::LoadOnlyItemDropInfo(const std::string& path) {
  EnsureInitialized();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    runtime::BinaryReader reader(bytes);
    ReadItemDropSection(reader);
    return true;
  } catch (const runtime::Exception&) {
    return false;
  }
}

namespace {

// The patch load: empties every table (and the item-drop map), asks for the
// asset and reads it in the asset's completion.
class PatchLoadRoutine final : public Arvelin::IStepRoutine {
 public:
  explicit PatchLoadRoutine(std::string key) : key_(std::move(key)) {}
  bool MoveNext() override {
    if (step_ == 0) {
      step_ = -1;
      auto& registry = TableManager::PatchTables();
      if (registry) {
        for (const auto& e : *registry) e.table->Clear();
      } else {
        TableManager::InitPatchTables();
      }
      // A second load must not append every where-to-obtain entry again.
      TableManager::_itemDropInfoTables().Clear();
      S().patchLoaded = false;
      S().last = PatchLoadResult{ePatchLoadStatus::MissingAsset, "the asset \"" + key_ + "\" did not arrive"};
      auto assign = [](Arvelin::TextAssetPtr asset) {
        if (!asset) return;
        if (asset->bytes().empty()) {
          S().last = PatchLoadResult{ePatchLoadStatus::EmptyAsset, "the patch table asset holds no bytes"};
          return;
        }
        TableManager::Load_Table(asset->bytes());
        asset_ = asset;  // the loader keeps the asset loaded
      };
      Arvelin::ITableAssetSource* source = Arvelin::TableAssetSource();
      if (!source) return false;
      current_ = source->LoadAssetAsync(key_, assign);
      step_ = 1;
      return true;
    }
    if (step_ == 1) step_ = -1;
    return false;
  }
  Arvelin::StepRoutinePtr Current() const override { return current_; }

 private:
  static inline Arvelin::TextAssetPtr asset_;
  std::string key_;
  int step_ = 0;
  Arvelin::StepRoutinePtr current_;
};

// Starts every client table's load side by side and ends when all have ended.
class ClientLoadRoutine final : public Arvelin::IStepRoutine {
 public:
  bool MoveNext() override {
    if (!started_) {
      started_ = true;
      auto& registry = S().clientTables;
      if (!registry) registry = TableManager::CreateClientTables();
      for (const auto& e : *registry) driver_.Start(e.table->LoadAsync());
      return !driver_.Idle();
    }
    if (driver_.Idle()) return false;
    driver_.Tick();
    return !driver_.Idle();
  }
  Arvelin::StepRoutinePtr Current() const override { return nullptr; }

 private:
  bool started_ = false;
  Arvelin::StepRoutineDriver driver_;
};

}  // namespace

Arvelin::StepRoutinePtr TableManager::Load(const std::string& key) {
  EnsureInitialized();
  return std::make_shared<PatchLoadRoutine>(key);
}

Arvelin::StepRoutinePtr TableManager::LoadPatchTables() { return Load("PatchTable"); }

Arvelin::StepRoutinePtr TableManager::LoadClientTables() {
  EnsureInitialized();
  return std::make_shared<ClientLoadRoutine>();
}

}  // namespace VORN
