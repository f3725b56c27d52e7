#pragma once
// Headless queries and pointer gestures for tests: find a widget by path, read its state, and
// click or drag it by injecting pointer events at its screen centre (each step runs a frame).
#include <string>
#include <string_view>

#include "engine/base/Vector2.h"
#include "engine/scene/GameObject.h"

namespace engine {

class EventSystem;
class World;

class UiTestDriver {
 public:
  explicit UiTestDriver(World& world) : world(world) {}

  // "Canvas/Panel/Play" from the roots of the loaded scenes, inactive objects included.
  GameObject* Find(std::string_view path) const;
  template <class T>
  T* Get(std::string_view path) const {
    GameObject* g = Find(path);
    return g ? g->GetComponent<T>() : nullptr;
  }

  // The text of a Text on the object or below it; empty when none.
  std::string TextOf(std::string_view path) const;
  // Active in the hierarchy, alpha above 0 and not clipped away by its masks.
  bool IsVisible(std::string_view path) const;
  // Canvas groups × the graphic's own alpha (1 without a graphic); 0 for a missing object.
  float EffectiveAlpha(std::string_view path) const;
  float FillAmount(std::string_view path) const;
  // Screen point (origin bottom left) of the rectangle's centre.
  Vector2 ScreenCenter(std::string_view path) const;

  // Presses and releases over the object; true when it was the topmost object (or under it).
  bool Click(std::string_view path, int pointerId = -1);
  // Presses at the centre, moves by `delta` in `steps` frames, releases.
  void Drag(std::string_view path, const Vector2& delta, int steps = 5, int pointerId = -1);
  void Back();
  void Type(std::string_view utf8);
  void Frames(int count = 1);

  // The current event system, made (without device input) when there is none.
  EventSystem& Events();

 private:
  World& world;
};

}  // namespace engine
