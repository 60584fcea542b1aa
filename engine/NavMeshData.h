#pragma once
// A navigation mesh placed in a scene: the key of a tile-set asset in the
// catalogue. The mesh loads when the component is first enabled (or its key
// changes while enabled) and joins the mesh set after the meshes loaded
// before it; it answers queries while enabled and leaves the set when
// destroyed. An empty key names nothing yet. A key the catalogue does not hold, or bytes that are no valid
// tile set, leave the scene without this mesh, with an error logged.
#include <memory>
#include <string>

#include "engine/Behaviour.h"

namespace engine {

namespace navigation {
class TiledMesh;
}

class NavMeshData : public Behaviour {
  VORN_ENGINE_TYPE(NavMeshData, Behaviour)

 public:
  NavMeshData();
  ~NavMeshData() override;

  const std::string& assetKey() const { return assetKey_; }
  void SetAssetKey(std::string key);
  // Whether the tile set is loaded (whatever the enabled state).
  bool hasMesh() const { return static_cast<bool>(mesh_); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Load();
  void Drop();

  std::string assetKey_;
  std::unique_ptr<navigation::TiledMesh> mesh_;
  bool tried_ = false;
};

}  // namespace engine
