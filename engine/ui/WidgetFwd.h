#pragma once
// The widget types a screen's header names without using them whole (its
// fields' table, a handle to a slider), declared without their definitions.
namespace engine {
template <class T>
class WidgetFields;
class Slider;
}  // namespace engine
