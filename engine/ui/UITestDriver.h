#pragma once
// Driving the UI from tests: find a widget by its path from a root object's
// name ("UIPopup_Example(Clone)/Frame/_btnClose"), then click, drag or type
// through the real pointer path (hit testing included) or press it directly.
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputField;

struct UITestDriver {
  // The object at a slash path whose first part names a root object (the
  // first in creation order, inactive ones included); nullptr when missing.
  static GameObject* Find(std::string_view path);
  // The centre of the object's rectangle on the screen.
  static Vector2 ScreenCenter(const GameObject* go);
  // Presses and releases the pointer at the object's centre. Returns whether
  // the topmost graphic there belongs to the object (or lies below it), that
  // is whether the pointer could reach it at all.
  static bool Click(GameObject* go);
  static bool Click(std::string_view path) { return Click(Find(path)); }
  // What a press at the object's centre would land on, without pressing:
  // the topmost graphic's object there (nullptr for none), and whether it
  // belongs to the object.
  struct Landing {
    GameObject* top = nullptr;
    bool reaches = false;
  };
  static Landing LandingOf(GameObject* go);
  // The pointer down at the object's centre through the event system, and
  // later up where it went down: a finger's hold. The down returns whether it
  // reaches the object, as Click does.
  static bool TouchDown(GameObject* go);
  static void TouchUp();
  // The object's slash path from its root, as Find reads it; empty for none.
  static std::string PathOf(const GameObject* go);
  // Sends down, up and click straight to the object's handlers, whatever
  // lies over it (a programmatic press).
  static void Press(GameObject* go);
  // Pointer down at `from`, `steps` moves to `to`, pointer up there. A drag
  // handler hears of it from the first move past the drag threshold on.
  static void Drag(const Vector2& from, const Vector2& to, int steps = 4);
  // Drags from the object's centre by `delta` screen pixels.
  static void Drag(GameObject* go, const Vector2& delta, int steps = 4);
  // The same drag sent straight to the handlers at and above the object,
  // whatever lies over it (a programmatic drag): down, `steps` moves with the
  // drag begun past the threshold, up; a click only when no drag began.
  static void PressDrag(GameObject* go, const Vector2& delta, int steps = 4);
  // Focuses the field (as a press does), puts the caret at the end and types
  // each UTF-16 code unit of `text`.
  static void Type(InputField* field, std::string_view text);
  static void Type(std::string_view path, std::string_view text);

  // The object of a declared widget field under `owner` (the field's path in
  // the default template, "_btnClose" or "_btnAnswers/2"); nullptr when missing.
  static GameObject* Field(const Component* owner, std::string_view field);
  // Pointer down on the object, `seconds` of frames (the unscaled frame time
  // and real time advance together), then up and click: a press and hold.
  static void PressAndHold(GameObject* go, float seconds, float frameSeconds = 1.0f / 60.0f);
  // The same press in two halves, for a caller that plays its own frames
  // while it holds: the pointer goes down on the object, and later up and
  // clicks there.
  static void PointerDown(GameObject* go);
  static void PointerUp(GameObject* go);
  // Flips a toggle as a press does.
  static void Toggle(GameObject* go) { Press(go); }
  // The back key goes down in the next frame, which runs.
  static void Back(float frameSeconds = 1.0f / 60.0f);
  // The text of the object's label (its own or its first child's); empty without one.
  static std::string LabelText(const GameObject* go);
};

}  // namespace engine
