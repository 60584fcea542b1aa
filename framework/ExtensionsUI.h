#pragma once
// Arvelin::Extensions, UI part: canvas-aware showing of UI rectangles,
// canvases and raycasters, pivot moves that keep the on-screen place, and
// the event, sprite and colour helpers of the widgets.
#include <cstdint>
#include <functional>

#include "engine/GameObject.h"
#include "engine/math/Vector2.h"
#include "framework/ExtensionsObjects.h"

namespace engine {
class Button;
class Canvas;
class Dropdown;
class Graphic;
class Image;
class RectTransform;
class Toggle;
}  // namespace engine

namespace Arvelin::Extensions {

// Show and Hide of a rectangle are declared with the other overloads in
// ExtensionsObjects.h.

// Adds a canvas and a raycaster where missing, new ones enabled as the flag
// says; existing ones keep their state. Returns the canvas.
engine::Canvas* AttachCanvas(engine::GameObject* go, bool enable);
// Adds what is missing and enables (or disables) both.
void ShowCanvas(engine::GameObject* go);
void HideCanvas(engine::GameObject* go);

// Moves the pivot while the rectangle stays where it is on screen.
void SetPivot(engine::RectTransform* rect, const engine::Vector2& pivot);

// Replaces the code-added click listeners by the action (editor-set ones
// stay); nothing when the button or the action is null.
void SetEvent(engine::Button* button, const std::function<void()>& action);
void SetEventWithParameter(engine::Button* button, std::function<void()> bound);
template <class T>
void SetEvent(engine::Button* button, const std::function<void(T)>& action, T parameter) {
  if (!action) return;
  SetEventWithParameter(button, [action, parameter] { action(parameter); });
}
void SetEvent(engine::Dropdown* dropdown, const std::function<void(int32_t)>& action);
void AddEvent(engine::Toggle* toggle, const std::function<void(bool)>& action);
void SetEvent(engine::Toggle* toggle, const std::function<void(bool)>& action);
// Sets it on; its listeners hear the change.
void TurnOn(engine::Toggle* toggle);
// Clears the sprite; nothing for a null image.
void Null(engine::Image* image);
// Each byte divided by 255 (images and text labels).
void SetColor(engine::Graphic* graphic, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace Arvelin::Extensions
