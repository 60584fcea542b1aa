#pragma once
// Draws level-of-detail instances from baked data stored with the scene,
// exactly as the live gathering would, without the source objects.
//
// The baked document (a catalogue text named by the component's `data`
// field) is JSON:
//   {"cullingDis": [30, 60, 100],
//    "keys":   [{"keys": [{"mesh": "<mesh key>", "materials": ["<material key>", ""]}]}],
//    "values": [{"list": [{"aabb": {"center": [x, y, z], "extents": [x, y, z]},
//                          "list": [{"lightProbePosList": [[x, y, z]],
//                                    "worldMatrixList": [[16 numbers, column by column]]}]}]}]}
// Meshes and materials are catalogue keys ("" is an empty slot). The bytes
// come with the content, so they are checked: `keys` and `values` of equal
// length, probe and matrix lists of equal length, at most 1,000,000 matrices,
// finite numbers only, every key listed. A document that breaks a rule
// switches the component off with one line naming its object path.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "presentation/rendering/GpuLOD.h"

namespace VORN {

struct BakedInstancing {
  static constexpr size_t kMaxBytes = 256u << 20;
  static constexpr size_t kMaxMatrices = 1000000;
  static constexpr size_t kMaxLevels = 64;
  static constexpr size_t kMaxSlots = 64;

  std::vector<float> cullingDis;
  std::vector<lod::Keys> keys;
  std::vector<lod::Datas> values;

  // The document, or nullopt with `error` naming the first fault. Meshes and
  // materials are looked up in the catalogue, each key loaded once into
  // `loadedKeys` (their uses are the caller's to give back).
  static std::optional<BakedInstancing> Read(std::string_view text, std::vector<std::string>& loadedKeys,
                                             std::string& error);
  // The document of these records; meshes and materials are written by
  // their names, which are their catalogue keys.
  std::string Write() const;
};

class GpuLODDataSceneObjects final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GpuLODDataSceneObjects, engine::Behaviour)

 public:
  GpuLODDataSceneObjects();
  ~GpuLODDataSceneObjects() override;

  engine::Ref<engine::Camera> _camera;
  std::vector<float> _cullingDis{100.0f};
  std::vector<lod::Keys> keys;
  std::vector<lod::Datas> values;
  // The catalogue key of the baked document, read at enable.
  std::string data;
  // Scene documents: the key (read at the first frame when set after enable).
  void SetBakedData(std::string key);

  // The authoring step's copy of a bake: the drawing object takes the
  // baking object's layer and the bake's records.
  void SetData(int layer, std::vector<lod::Keys> keys_, std::vector<lod::Datas> values_,
               std::vector<float> cullingDis_);

  void DrawFrame();
  int32_t _layer = 0;
  const std::vector<float>& sqrCullingDis() const { return _drawer.sqrCullingDis(); }

 protected:
  engine::Routine Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool LoadDocument();
  void ReleaseAssets();
  void StopPump();

  std::string _loaded;  // the key whose document the records hold
  std::vector<std::string> _assetKeys;
  lod::Drawer _drawer;
  int _pump = 0;
};

}  // namespace VORN
