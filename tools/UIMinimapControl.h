#pragma once
// The developer scene's margin tool: the developer picks one of the listed
// navigation pictures and presses calculate; the tool prints the four
// picture margins the map table keeps for the zone map's world-to-picture
// transform and marks the four extreme walkable texels. No game code opens
// it.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
class Texture2D;
class Transform;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

// A row of the tool's picture list: its button runs the row's action.
class MinimapTest_Slot : public engine::Behaviour {
  VORN_ENGINE_TYPE(MinimapTest_Slot, engine::Behaviour)

 public:
  static constexpr const char* kTemplate = "MinimapTest_Slot";
  // The row template: a button carrying the name label.
  static void RegisterTemplate();

  void GetName(const std::string& name);
  void GetAction(std::function<void()> action);

  engine::Ref<Arvelin::UIButton> _btn;
  engine::Ref<engine::Text> _txtName;
  std::function<void()> _act;
};

// The minimap test's camera: it stands 4 above and 10 behind the player
// object every frame and keeps its own rotation.
class FollowCamera : public engine::Behaviour {
  VORN_ENGINE_TYPE(FollowCamera, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> player;

 protected:
  void Update() override;
};

// The minimap test's player: the "Horizontal" axis moves it along x and
// "Vertical" along z, `speed` units a second.
class PlayerMove : public engine::Behaviour {
  VORN_ENGINE_TYPE(PlayerMove, engine::Behaviour)

 public:
  float speed = 5.0f;

 protected:
  void Update() override;
};

namespace minimap_margins {

struct Texel {
  int x = 0;
  int y = 0;
  bool operator==(const Texel&) const = default;
};

// The extreme walkable texels of a 256-texel picture and the margins they
// give on its 512-unit scale (two units a texel; picture y grows upwards).
struct Margins {
  Texel left, top, right, bottom;
  float topLeftX = 0, topLeftY = 0, bottomRightX = 0, bottomRightY = 0;
};

// Scans texels (i, j) for i, then j, from 0 to 255; each extreme is the first
// pure black texel met at it. None when the picture has no walkable texel.
std::optional<Margins> Measure(const engine::Texture2D& picture);

}  // namespace minimap_margins

// A plain scene component, not a window.
class UIMinimapControl : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIMinimapControl, engine::Behaviour)

 public:
  // The label texts, equal to their names.
  static constexpr const char* MAP_TOP_LEFT_X = "MAP_TOP_LEFT_X";
  static constexpr const char* MAP_TOP_LEFT_Y = "MAP_TOP_LEFT_Y";
  static constexpr const char* MAP_BOTTOM_RIGHT_X = "MAP_BOTTOM_RIGHT_X";
  static constexpr const char* MAP_BOTTOM_RIGHT_Y = "MAP_BOTTOM_RIGHT_Y";

  // Measures the chosen picture; nothing without one.
  void Calculate();

  std::vector<engine::Ref<engine::Sprite>> _minimapNavList;
  // A template's row: each picture's row is a copy of it under _content.
  engine::Ref<MinimapTest_Slot> _minimapScrollSlot;
  engine::Ref<engine::Image> _imgNavMinimap;
  engine::Ref<Arvelin::UIButton> _btnCalculate;
  engine::Ref<engine::Transform> _content;
  // Left, top, right and bottom.
  std::array<engine::Ref<engine::Transform>, 4> _tfPoint;
  engine::Ref<engine::Text> _txtTopLeft_X;
  engine::Ref<engine::Text> _txtTopLeft_Y;
  engine::Ref<engine::Text> _txtBottomRight_X;
  engine::Ref<engine::Text> _txtBottomRight_Y;
  engine::Ref<engine::Texture2D> _minimapTexture;

 protected:
  engine::Routine Start() override;

 private:
  void Choose(engine::Sprite* picture);
};

// The tool build's scene of the margin tool: the control with its picture,
// result labels, markers and row template, listing the zone maps'
// navigation pictures the asset catalogue holds.
inline constexpr const char* kMinimapTestScene = "TOOL_MinimapTest";
void RegisterMinimapTestScene();

}  // namespace VORN
