#pragma once
// A map as the scene moves need it: its kind, music and the world and map
// scene names its record names through the asset table; and the scene a
// reconnecting map move leads to.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/Vector3.h"
#include "tables/gen/Enums.h"

namespace VORN {

struct MapScenes {
  int64_t mapIndex = 0;
  eNetAreaType areaType = eNetAreaType::NONE;
  int64_t soundIndex = 0;
  std::string worldName;
  std::string mapName;

  // None when the map table lacks the map. A scene key missing from the asset
  // table gives an empty name (the world manager then opens nothing).
  static std::optional<MapScenes> Find(int64_t mapIndex);
};

// What a reconnecting map move does once the map has changed.
enum class eMapMoveScene {
  None,           // no scene: a map the table lacks, or an instance map while in an instance
  InstanceScene,  // GAME_04_INSTANCE with the map index
  InPlace,        // the run mode's in-place world move
  RunScene,       // GAME_03_RUN with the map index
};
eMapMoveScene ChooseReconnectMoveScene(int64_t destMapIndex);

// Carries the choice out: stops the music before an instance, and moves in
// place to the leader's stored position, or to the server's when the
// leader's is the zero vector.
eMapMoveScene ReconnectMoveMapScene(int64_t destMapIndex, engine::Vector3 serverPosition, float serverDirection);

}  // namespace VORN
