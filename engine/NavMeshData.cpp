/*
 * Ties a navigation mesh asset to a component's life: the first enabling with a key loads it and
 * adds it to the shared MeshSet, later enabling and disabling switch it there, and destruction or
 * a new key takes it out. The set is handed a raw pointer to a mesh owned here, so Drop removes it
 * before freeing it.
 */
#include "engine/NavMeshData.h"

#include <span>

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/navigation/MeshSet.h"
#include "engine/navigation/TiledMesh.h"
#include "runtime/Utf8.h"

namespace engine {

NavMeshData::NavMeshData() = default;

NavMeshData::~NavMeshData() { Drop(); }

void NavMeshData::SetAssetKey(std::string key) {
  if (key == assetKey_) return;
  Drop();
  assetKey_ = std::move(key);
  tried_ = false;
  if (isActiveAndEnabled()) OnEnable();
}

void NavMeshData::OnEnable() {
  if (!tried_ && !assetKey_.empty()) Load();
  if (mesh_) navigation::MeshSet::SetEnabled(mesh_.get(), true);
}

void NavMeshData::OnDisable() {
  if (mesh_) navigation::MeshSet::SetEnabled(mesh_.get(), false);
}

void NavMeshData::OnDestroy() { Drop(); }

void NavMeshData::Load() {
  // Set before the attempt, so a missing or refused asset is not tried again on each enabling,
  // only after the key changes.
  tried_ = true;
  Object* asset = AssetCatalogue::LoadAsset(assetKey_);
  if (!asset) {
    Log::Error("navigation mesh " + runtime::QuotedText(assetKey_) +
        " is not in the catalogue: the scene has no navigation mesh");
    return;
  }
  std::string error;
  if (const auto* bytes = dynamic_cast<const TextAsset*>(asset)) {
    mesh_ = navigation::TiledMesh::Load(std::span<const uint8_t>(bytes->bytes()), error);
  } else {
    error = "the asset holds no bytes";
  }
  // The mesh keeps copies of its tiles.
  AssetCatalogue::ReleaseAsset(assetKey_);
  if (!mesh_) {
    Log::Error("navigation mesh " + runtime::QuotedText(assetKey_) + " refused: " + error);
    return;
  }
  navigation::MeshSet::Add(mesh_.get());
}

void NavMeshData::Drop() {
  if (!mesh_) return;
  navigation::MeshSet::Remove(mesh_.get());
  mesh_.reset();
}

}  // namespace engine
